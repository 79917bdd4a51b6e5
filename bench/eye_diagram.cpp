// The eye diagram's hot paths on 200000 samples: the fold with every indicator,
// and one redraw of 200000 folded points into the retained picture of a
// 1000 x 700 paint box on the offscreen platform.
#include "platform/canvas_port_adapter.h"
#include "platform/paintbox.h"
#include "viewers/eye_model.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// 200000 samples of 20 ps: pseudo-random bits of 4 ns through a first-order
// response with a little noise, and a 250 MHz clock.
struct Waves {
    std::vector<double> t, d, c;
};
Waves MakeWaves() {
    Waves w;
    unsigned lfsr = 0xACE1u;
    double v = 0;
    int bit = 0;
    for (int i = 0; i < EyeMaxPoints; ++i) {
        if (i % 200 == 0) {
            lfsr = (lfsr >> 1) ^ (-(lfsr & 1u) & 0xB400u);
            bit = lfsr & 1u;
        }
        v += (bit - v) * 0.025;
        w.t.push_back(i * 20e-12);
        w.d.push_back(v + 0.01 * std::sin(i * 0.7));
        w.c.push_back(i % 200 < 100 ? 1.0 : 0.0);
    }
    return w;
}

void BM_FoldAndIndicators(benchmark::State& state) {
    const Waves w = MakeWaves();
    std::size_t points = 0;
    for (auto _ : state) {
        const EyeClock clk = ExtractEyeClock(w.t, w.c);
        const EyeFold fold = FoldEye(w.t, w.d, clk);
        const EyeIndicators ind = ComputeEyeIndicators(fold.Points, clk.Period, FoldBounds(fold.Points), w.t, w.d);
        benchmark::DoNotOptimize(ind.Height.Mean);
        points = fold.Points.size();
    }
    state.counters["folded"] = double(points);
}

void BM_Redraw(benchmark::State& state) {
    const Waves w = MakeWaves();
    const EyeClock clk = ExtractEyeClock(w.t, w.c);
    EyeFold fold = FoldEye(w.t, w.d, clk);
    // Fill the buffer to its capacity with further copies of the traces.
    while (fold.Points.size() < EyeMaxPoints) fold.Points.push_back(fold.Points[fold.Points.size() % 1000]);
    plat::PaintBox box(nullptr);
    box.resize(1000, 700);
    plat::CanvasPortAdapter port(box.Canvas());
    const EyeBounds b = FoldBounds(fold.Points);
    const OwnCanvasAxis x = OwnCanvasAutoAxis(b.Min.x, b.Max.x), y = OwnCanvasAutoAxis(b.Min.y, b.Max.y);
    const OwnCanvasFrame frame{1000, 700, x.Min, x.Max, y.Min, y.Max};
    const std::vector<OwnCanvasCurve> curves{
        {fold.Points.data(), static_cast<int>(fold.Points.size()), EyeCurveColors[0], "Sim. - V(4)"}};
    for (auto _ : state) {
        DrawOwnCanvasPlot(port, frame, {x.Step, y.Step}, curves, EyePlotStyle());
        benchmark::DoNotOptimize(box.Picture().Width());
    }
}

BENCHMARK(BM_FoldAndIndicators)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Redraw)->Unit(benchmark::kMillisecond);

}  // namespace

#include "offscreen_main.h"
