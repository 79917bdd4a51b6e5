// The conversions of the S-parameter data model at its full size (4001
// points): a 6-port S to Z, a 2-port S to Z on complex references and a
// 4-port to mixed mode, beside scikit-rf's time for the same conversion of the
// same shape, run by a python3 peer kept running beside: one conversion of
// ours, one of scikit-rf's, repetition by repetition. Counters: ms and skrf_ms
// (medians), ratio (the median of the per-pair ratios, ours over scikit-rf's).
#include "sparam/data/sparam_matrix.h"

#include "python_peer.h"
#include "side_by_side.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

namespace {

constexpr int Points = SParamMatrixMaxFreq;

// scikit-rf's conversions by case; the peer does not run when python3 or
// scikit-rf is missing.
constexpr const char* PeerScript = R"(
import warnings
warnings.simplefilter('ignore')
import numpy
for name, kind in (('complex', complex), ('float', float), ('int', int), ('bool', bool)):
    if name not in numpy.__dict__: setattr(numpy, name, kind)
import skrf
def sample(n):
    return (numpy.random.rand(4001, n, n) - 0.5) * 0.4 + 1j * (numpy.random.rand(4001, n, n) - 0.5) * 0.4
s6, s2, s4 = sample(6), sample(2), sample(4)
z2 = numpy.array([[50 + 10j, 30 - 5j]] * 4001)
def mixed():
    net = skrf.Network(frequency=skrf.Frequency.from_f(range(1, 4002), unit='hz'), s=s4, z0=50)
    net.se2gmm(p=2)
cases = {'six_port_s_to_z': lambda: skrf.s2z(s6, 50), 'two_port_complex_refs': lambda: skrf.s2z(s2, z2),
         'four_port_mixed_mode': mixed}
for f in cases.values():
    f()
)";

bench::PythonPeer& Peer() {
    static bench::PythonPeer peer(PeerScript);
    return peer;
}

SParamMatrix Sample(int ports) {
    SParamMatrix m(0);
    m.SetPortNumber(ports);
    m.SetFreqNb(Points);
    for (int f = 1; f <= Points; ++f) {
        m.SetFreqPt(f, 1e6 * f);
        for (int i = 1; i <= ports; ++i)
            for (int j = 1; j <= ports; ++j) {
                const double a = i == j ? 0.2 : 0.5 / (1 + std::abs(i - j));
                const double p = 1e-3 * f * (i + j) + 0.3 * i;
                m.FillMatrixCoreComplex(f, i, j, {a * std::cos(p), a * std::sin(p)});
            }
    }
    m.TransferCoreToBufferMatrix();
    return m;
}

// Times `convert` on m alternately with scikit-rf's conversion of the case.
template <typename Convert>
void Run(benchmark::State& state, SParamMatrix& m, const char* peerCase, Convert convert) {
    const bench::Pairs pairs = bench::Alternate(
        state,
        [&] {
            convert(m);
            benchmark::DoNotOptimize(m.GetMatrixBufferComplex(Points, 1, 1));
        },
        [&] { return Peer().Seconds(peerCase); });
    bench::ReportPairs(state, pairs, "skrf");
}

void BM_SixPortSToZ(benchmark::State& state) {
    SParamMatrix m = Sample(6);
    Run(state, m, "six_port_s_to_z", [](SParamMatrix& s) { s.ConvertBufferMatrix(TypeSParam::Z); });
}
BENCHMARK(BM_SixPortSToZ)->Unit(benchmark::kMillisecond);

void BM_TwoPortSToZComplexReferences(benchmark::State& state) {
    SParamMatrix m = Sample(2);
    m.SetPortImpedanceCarac(1, {50, 10});
    m.SetPortImpedanceCarac(2, {30, -5});
    Run(state, m, "two_port_complex_refs", [](SParamMatrix& s) { s.ConvertBufferMatrix(TypeSParam::Z); });
}
BENCHMARK(BM_TwoPortSToZComplexReferences)->Unit(benchmark::kMillisecond);

void BM_FourPortMixedMode(benchmark::State& state) {
    SParamMatrix m = Sample(4);
    m.DefineNbPortMixte();
    Run(state, m, "four_port_mixed_mode", [](SParamMatrix& s) {
        s.TransferCoreToBufferMatrix();
        s.ConvertS_SEtoMM();
    });
}
BENCHMARK(BM_FourPortMixedMode)->Unit(benchmark::kMillisecond);

}  // namespace
