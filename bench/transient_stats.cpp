// The statistics of a full transient window: 10 signals (5 simulated, 5
// measured) of 200000 samples each, every distribution and timing quantity.
#include "viewers/transient_stats.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// A clock of 400-sample periods with slow edges, a little noise and drift.
DDPSource MakeSource(int seed) {
    DDPSource src;
    src.NbSignals = DDPMaxSignals;
    src.NbPt = DDPMaxSamples;
    for (int s = 0; s < DDPMaxSignals; ++s) {
        std::vector<Point2DType>& v = src.VT[s];
        v.resize(DDPMaxSamples);
        double y = 0;
        for (int i = 0; i < DDPMaxSamples; ++i) {
            const int target = (i + 37 * (s + seed)) % 400 < 200 ? 1 : 0;
            y += (target - y) * 0.1;
            v[i] = {i * 1e-10, y + 0.02 * std::sin(i * 0.37 + s)};
        }
        src.Carac[s].NbPt = DDPMaxSamples;
    }
    return src;
}

void BM_TenSignalsStatistics(benchmark::State& state) {
    DDPSource simu = MakeSource(0), meas = MakeSource(3);
    for (auto _ : state) {
        for (DDPSource* src : {&simu, &meas})
            for (int c = 0; c < DDPMaxSignals; ++c) ComputeCurveStatistics(*src, c, {});
        benchmark::DoNotOptimize(simu.DDP[8].Distrib[4].Count);
    }
}
BENCHMARK(BM_TenSignalsStatistics)->Unit(benchmark::kMillisecond);

}  // namespace
