// The conversions of the S-parameter data model at its full size (4001
// points): a 6-port S to Z, a 2-port S to Z on complex references and a
// 4-port to mixed mode, beside scikit-rf's time for the same conversion of the
// same shape (measured once by python3 at start; ratio = ours / scikit-rf's).
#include "sparam/data/sparam_matrix.h"

#include "python_peer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <map>
#include <string>

namespace {

constexpr int Points = SParamMatrixMaxFreq;

// Milliseconds per conversion of scikit-rf (median of 3), by case; empty when
// python3 or scikit-rf is missing.
constexpr const char* PeerScript = R"(
import timeit, warnings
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
for name, f in cases.items():
    t = sorted(timeit.repeat(f, number=1, repeat=3))
    print(name, t[1] * 1000)
)";

const std::map<std::string, double>& PeerMilliseconds() {
    static const std::map<std::string, double> times = bench::PythonFigures(PeerScript);
    return times;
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

// Times `convert` on m and reports milliseconds per run beside scikit-rf's.
template <typename Convert>
void Run(benchmark::State& state, SParamMatrix& m, const char* peerCase, Convert convert) {
    using Clock = std::chrono::steady_clock;
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        convert(m);
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
        benchmark::DoNotOptimize(m.GetMatrixBufferComplex(Points, 1, 1));
    }
    const double ms = 1e3 * seconds / static_cast<double>(state.iterations());
    state.counters["ms"] = ms;
    const auto peer = PeerMilliseconds().find(peerCase);
    if (peer != PeerMilliseconds().end()) {
        state.counters["skrf_ms"] = peer->second;
        state.counters["ratio"] = ms / peer->second;
    }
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
