// The loop calculator's filament sums beside the plain four-fold loop: the
// three sums of "Compute" at the default mesh (two circular loops of 10 mm,
// 50 segments of 21 filaments, loop 2 at 10 mm, ground plane on), and one
// self-inductance sum of a synthetic loop of 2000 segments of 9 filaments.
// The program's sums and the plain loop's alternate repetition by repetition:
// ms and plain_ms (medians), ratio (the median of the per-pair ratios, ours
// over the plain loop's).
#include "nearfield/loops/loop_inductance.h"

#include "side_by_side.h"

#include <benchmark/benchmark.h>

namespace {

struct DefaultLoops {
    Loop_Type l1, l2;
    DefaultLoops() {
        LaunchMaillage_Circularloop(&l1, 10, 0.5, {0, 0, 0.001}, 0, 0);
        LaunchMaillage_Circularloop(&l2, 10, 0.5, {0, 0, 0.010}, 0, 0);
    }
};

const DefaultLoops& Defaults() {
    static const DefaultLoops d;
    return d;
}

const Loop_Type& Synthetic() {
    static const Loop_Type l = [] {
        Loop_Type s;
        s.Rloop = 0.05;
        s.Rw = 0.00025;
        s.nbTroncon = kLoopMaxSegments;
        MeshCircularLoop(&s, 3);
        return s;
    }();
    return l;
}

template <class Sum>
void ThreeSums(Sum sum) {
    const DefaultLoops& d = Defaults();
    benchmark::DoNotOptimize(sum(d.l1, d.l2));
    benchmark::DoNotOptimize(sum(d.l1, d.l1));
    benchmark::DoNotOptimize(sum(d.l2, d.l2));
}

void BM_DefaultMeshWithGround(benchmark::State& state) {
    const bench::Pairs pairs = bench::Alternate(
        state, [] { ThreeSums([](const Loop_Type& a, const Loop_Type& b) { return LoopFilamentSum(a, b, true); }); },
        [] { ThreeSums([](const Loop_Type& a, const Loop_Type& b) { return LoopFilamentSumPlain(a, b, true); }); });
    bench::ReportPairs(state, pairs, "plain");
    state.counters["pairs"] = 3.0 * 2 * 1050 * 1050;
}

void BM_Synthetic2000Segments(benchmark::State& state) {
    const bench::Pairs pairs = bench::Alternate(
        state, [] { benchmark::DoNotOptimize(LoopFilamentSum(Synthetic(), Synthetic(), false)); },
        [] { benchmark::DoNotOptimize(LoopFilamentSumPlain(Synthetic(), Synthetic(), false)); });
    bench::ReportPairs(state, pairs, "plain");
}

}  // namespace

BENCHMARK(BM_DefaultMeshWithGround)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Synthetic2000Segments)->Unit(benchmark::kMillisecond)->Iterations(3);
