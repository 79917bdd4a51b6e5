// FillGraphVT on a 200000-point curve whose whole range is in the window (the
// decimation to about 5000 display points), beside a plain min/max pass over the
// same points; and on a curve not sorted by x (an I-V loop of 200000 points,
// 20 turns), thinned in its own order. Counters: Mpts/s of source points for
// both, and the ratio of the times (ours over the plain pass).
#include "plot/Graph2D.h"
#include "side_by_side.h"

#include <cmath>
#include <numbers>

namespace {

constexpr int kPoints = 200000;

Point2DType SamplePoint(int i) {
    const double t = i * 1e-9;
    return {t + 1e-9, std::sin(2 * std::numbers::pi * 1e7 * t) + 0.01 * std::sin(0.37 * i * i)};
}

// A loop: (sin, 0.01 cos) of 10000 points a turn.
Point2DType LoopPoint(int i) {
    const double w = 2 * std::numbers::pi * i / 10000;
    return {std::sin(w), 0.01 * std::cos(w)};
}

// The curve of `point` filled for the window from its first to its last x, or
// [-1, 1] x [-0.01, 0.01] for the loop.
template <typename Point>
void FillGraphVTBeside(benchmark::State& state, bool linear, Point point) {
    Graph2D g(nullptr, 0);
    g.CreateCourbe("Simu");
    for (int i = 0; i < kPoints; ++i) g.AddPointSource(point(i), "Simu", 1);
    g.X_axis_Lin = linear;
    const bool loop = !g.IsCurveSortedByX("Simu", 1);
    g.Window_min = loop ? Point2DType{-1, -0.01} : g.ReturnPointSource("Simu", 1, 1);
    g.Window_max = loop ? Point2DType{1, 0.01} : g.ReturnPointSource("Simu", 1, kPoints);
    std::vector<Point2DType> copy;
    for (int i = 1; i <= kPoints; ++i) copy.push_back(g.ReturnPointSource("Simu", 1, i));
    double sink = 0;
    bench::SideBySide(
        state, static_cast<std::int64_t>(kPoints) * static_cast<std::int64_t>(sizeof(Point2DType)),
        [&] {
            g.FillGraphVT("Simu", 1);
            benchmark::DoNotOptimize(g.ReturnNbPtCourbesDisplay("Simu", 1));
        },
        [&] {
            double lo = copy[0].y, hi = copy[0].y, xlo = copy[0].x, xhi = copy[0].x;
            for (const Point2DType& p : copy) {
                lo = std::min(lo, p.y);
                hi = std::max(hi, p.y);
                xlo = std::min(xlo, p.x);
                xhi = std::max(xhi, p.x);
            }
            sink += lo + hi + xlo + xhi;
            benchmark::DoNotOptimize(sink);
        });
    state.counters["Mpts/s"] = state.counters["MB/s"] / sizeof(Point2DType);
    state.counters["ref_Mpts/s"] = state.counters["ref_MB/s"] / sizeof(Point2DType);
    state.counters["display"] = g.ReturnNbPtCourbesDisplay("Simu", 1);
}

void BM_FillGraphVT_Linear(benchmark::State& state) { FillGraphVTBeside(state, true, SamplePoint); }
void BM_FillGraphVT_Log(benchmark::State& state) { FillGraphVTBeside(state, false, SamplePoint); }
void BM_FillGraphVT_Unsorted(benchmark::State& state) { FillGraphVTBeside(state, true, LoopPoint); }
BENCHMARK(BM_FillGraphVT_Linear)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillGraphVT_Unsorted)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillGraphVT_Log)->Unit(benchmark::kMicrosecond);

}  // namespace
