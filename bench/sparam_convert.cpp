// Converting a measured 4-port of 5001 frequencies to Z and to mixed mode, as
// the S-parameter window does after each load.
#include "sparam/data/sparam_convert.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

SParamSet FourPort() {
    SParamSet s;
    s.Resize(4, MaxSParamPoints);
    for (int f = 1; f <= MaxSParamPoints; ++f)
        for (int k = 1; k <= 16; ++k) {
            const bool through = k == 2 || k == 5 || k == 12 || k == 15;
            s.At(k, f) = {1e6 * f, through ? 0.9 : 0.05 + 0.01 * (k % 5), std::fmod(-0.07 * f * k, 360.0) - 180};
        }
    return s;
}

void BM_FourPortToZ(benchmark::State& state) {
    const SParamSet s = FourPort();
    SParamSet z;
    // z is made once and refilled by each conversion. ClobberMemory makes the writes into it count
    // as used, so the work is not dropped.
    for (auto _ : state) {
        benchmark::DoNotOptimize(ConvertSToZ(s, 50, z));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FourPortToZ)->Unit(benchmark::kMillisecond);

void BM_FourPortToZAndMixedMode(benchmark::State& state) {
    const SParamSet s = FourPort();
    SParamSet z, smm, zmm;
    // The three outputs live across iterations, as z does above, so each pass writes into sets
    // that already exist.
    for (auto _ : state) {
        benchmark::DoNotOptimize(ConvertSToZWithMixedMode(s, 50, z, smm, zmm));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FourPortToZAndMixedMode)->Unit(benchmark::kMillisecond);

}  // namespace
