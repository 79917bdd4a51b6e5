// The power-ground plane's impedance computation: 20 ports, 51 x 51 modes and
// 500 frequencies by the double sum (the limit case of the tool); the default
// 41-point logarithmic sweep; and the single sum beside the double sum on the
// same plane, each timed in the same run, with their ratio.
#include "interconnect/planes/pg_plane.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

namespace {

// Ports spread over the board on a fixed pattern (no random placement, so every
// run computes the same plane).
PGPlane Plane(int ports, int points) {
    PGPlane pg(ports);
    for (int p = 1; p <= ports; ++p)
        pg.SetPortPos(p, 0.045 * std::sin(1.7 * p), 0.045 * std::cos(2.3 * p + 0.4));
    if (points > 0) {
        pg.SetFreqSweepType("Lin");
        pg.SetParamPGPlane("NbF", points);
    }
    return pg;
}

double Seconds(PGPlane& pg, bool single) {
    const auto t0 = std::chrono::steady_clock::now();
    const bool ok = pg.InitPGResponseComputation() &&
                    (single ? pg.ComputePGPlaneResponse_SimpleSum() : pg.ComputePGPlaneResponse_DoubleSum()) &&
                    pg.ComputePGPlaneLoadResponse();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(pg.GetZPG_Compute_Complexe(1, 1, 1, false).Re);
    return s;
}

// state.range(0): ports; range(1): points of a linear sweep, 0 for the default
// logarithmic one (41 points).
void BM_PGPlaneDoubleSum(benchmark::State& state) {
    PGPlane pg = Plane(int(state.range(0)), int(state.range(1)));
    double seconds = 0;
    for (auto _ : state) seconds += Seconds(pg, false);
    state.counters["ms"] = seconds * 1e3 / double(state.iterations());
    state.counters["points"] = pg.GetFreqNb();
}
BENCHMARK(BM_PGPlaneDoubleSum)->Args({20, 500})->Args({1, 0})->Args({20, 0})->Unit(benchmark::kMillisecond);

// The single sum and the double sum on the same plane in the same iteration.
void BM_PGPlaneSingleBesideDouble(benchmark::State& state) {
    PGPlane pg = Plane(int(state.range(0)), int(state.range(1)));
    double single = 0, twice = 0;
    for (auto _ : state) {
        single += Seconds(pg, true);
        twice += Seconds(pg, false);
    }
    const double n = double(state.iterations());
    state.counters["single_ms"] = single * 1e3 / n;
    state.counters["double_ms"] = twice * 1e3 / n;
    state.counters["double_over_single"] = single > 0 ? twice / single : 0;
}
BENCHMARK(BM_PGPlaneSingleBesideDouble)->Args({20, 500})->Args({20, 0})->Unit(benchmark::kMillisecond);

}  // namespace
