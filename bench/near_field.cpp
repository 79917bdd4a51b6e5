// The near field of the dipole model: the H and E maps of one frequency over the
// 151 x 151 grid (ground plane on, charges loaded, 1 GHz, epsr 4.3) for 50 and
// 300 dipoles of 5 mm, by the program's computation (on every core and on one)
// and by the plain formulas of the test oracle. The oracle run alternates the
// program's one-thread maps with the oracle's, repetition by repetition (ms and
// oracle_ms: medians; ratio: the median of the per-pair ratios, ours over the
// oracle's), and reports the largest difference from the program's maps
// relative to the map's largest magnitude (max_rel_diff). Before the maps, the
// dipole spectra: 300 currents and 300 charging currents of 16384 samples each,
// read at 10 frequencies.
#include "nearfield/fields/dipole_currents.h"
#include "nearfield/fields/dipole_model.h"
#include "nearfield/fields/field_compute.h"
#include "nearfield/scan/scan_store.h"

#include "../tests/nearfield/field_oracle.h"
#include "side_by_side.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

std::vector<ScanDipole> Model(int count) {
    std::vector<ScanDipole> out;
    for (int n = 0; n < count; ++n) {
        ScanDipole d;
        d.xb = (5 + (n * 37) % 140) * 1e-3;
        d.yb = (5 + (n * 53) % 140) * 1e-3;
        d.zb = 1e-3;
        d.phi = (n % 4) * 0.5 * 3.141592653589793;
        d.theta = n % 9 == 4 ? 0 : 3.141592653589793 / 2;
        d.length = 5e-3;
        d.width = 1e-3;
        d.currentAmplitude = 1e-3 * (1 + n % 5);
        d.currentPhase = 0.1 * n;
        d.chargeAmplitude = 1e-4 * (1 + n % 3);
        d.chargePhase = 0.2 * n;
        out.push_back(d);
    }
    return out;
}

FieldSettings Settings(int threads) {
    FieldSettings s;
    s.FreqMin = 1e9;
    s.ImageCount = 1;
    s.SimulateH = s.SimulateE = s.ChargesLoaded = true;
    s.DielectricEpsr = 4.3;
    s.Threads = threads;
    return s;
}

ScanMaps& Maps() {
    static auto m = std::make_unique<ScanMaps>();
    return *m;
}

void BM_FieldMaps(benchmark::State& state, int threads) {
    std::vector<ScanDipole> dipoles = Model(static_cast<int>(state.range(0)));
    const FieldSettings s = Settings(threads);
    for (auto _ : state) {
        const FieldRun run = ComputeFieldMaps(Maps(), dipoles, s, 1);
        if (!run.Ok) state.SkipWithError(run.Message.c_str());
    }
}
void BM_FieldMaps_AllCores(benchmark::State& state) { BM_FieldMaps(state, 0); }
void BM_FieldMaps_OneThread(benchmark::State& state) { BM_FieldMaps(state, 1); }

void BM_FieldMaps_PlainFormulas(benchmark::State& state) {
    std::vector<ScanDipole> dipoles = Model(static_cast<int>(state.range(0)));
    const FieldSettings s = Settings(0);
    const double f = s.FreqMin;
    using cplx = std::complex<double>;
    std::vector<cplx> h(static_cast<std::size_t>(ScanGridSize) * ScanGridSize * 3), e(h.size());
    const FieldSettings oneThread = Settings(1);  // the oracle runs on one
    const bench::Pairs pairs = bench::Alternate(
        state, [&] { ComputeFieldMaps(Maps(), dipoles, oneThread, 1); },
        [&] {
            for (int i = 0; i <= ScanGridLast; ++i)
                for (int j = 0; j <= ScanGridLast; ++j) {
                    const std::size_t at =
                        (static_cast<std::size_t>(i) * ScanGridSize + static_cast<std::size_t>(j)) * 3;
                    oracle::H(dipoles, f, s, i * s.ScanStep, j * s.ScanStep, s.ScanAltitude, &h[at]);
                    oracle::E(dipoles, f, s, i * s.ScanStep, j * s.ScanStep, s.ScanAltitude, &e[at]);
                }
            benchmark::DoNotOptimize(h.data());
            benchmark::DoNotOptimize(e.data());
        });
    bench::ReportPairs(state, pairs, "oracle");
    // The program's maps against these.
    const ScanMaps& m = Maps();
    const ScanMapId hr[3] = {HxReMap, HyReMap, HzReMap}, hi[3] = {HxImMap, HyImMap, HzImMap};
    const ScanMapId er[3] = {ExReMap, EyReMap, EzReMap}, ei[3] = {ExImMap, EyImMap, EzImMap};
    double hMax = 0, eMax = 0, hDiff = 0, eDiff = 0;
    for (int i = 0; i <= ScanGridLast; ++i)
        for (int j = 0; j <= ScanGridLast; ++j) {
            const std::size_t at = (static_cast<std::size_t>(i) * ScanGridSize + static_cast<std::size_t>(j)) * 3;
            hMax = std::max(hMax, m[HtotMap].At(i, j, 1));
            eMax = std::max(eMax, m[EtotMap].At(i, j, 1));
            for (int c = 0; c < 3; ++c) {
                hDiff = std::max(hDiff, std::abs(cplx(m[hr[c]].At(i, j, 1), m[hi[c]].At(i, j, 1)) - h[at + c]));
                eDiff = std::max(eDiff, std::abs(cplx(m[er[c]].At(i, j, 1), m[ei[c]].At(i, j, 1)) - e[at + c]));
            }
        }
    state.counters["max_rel_diff"] = std::max(hDiff / hMax, eDiff / eMax);
    if (!(hDiff <= 1e-12 * hMax && eDiff <= 1e-12 * eMax)) state.SkipWithError("maps differ from the plain formulas");
}

void BM_DipoleSpectra(benchmark::State& state) {
    DipoleState& d = Dipoles();
    d = {};
    const int dipoles = 300;
    for (int k = 0; k < dipoles; ++k) AddDipole("L" + std::to_string(k), 0, 0, 1, 5, 0, 1, 1);
    std::vector<double> wave(MaxDipoleSamples);
    for (int n = 0; n < MaxDipoleSamples; ++n) wave[static_cast<std::size_t>(n)] = std::sin(0.013 * n) + 0.1 * std::cos(0.4 * n);
    d.CurrentSamples.assign(dipoles, wave);
    d.ChargeSamples.assign(dipoles, wave);
    d.CurrentSampleCount = d.ChargeSampleCount = MaxDipoleSamples;
    ScanState& s = Scan();
    s.CurrentsLoaded = s.ChargesLoaded = true;
    s.FreqMin = 10e6;
    s.FreqStep = 110e6;
    s.FreqCount = 10;
    for (auto _ : state) benchmark::DoNotOptimize(ComputeDipoleSpectra());
}

}  // namespace

BENCHMARK(BM_DipoleSpectra)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FieldMaps_AllCores)->Arg(50)->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FieldMaps_OneThread)->Arg(50)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_FieldMaps_PlainFormulas)->Arg(50)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(3);
