// A full redraw (UpdateGraph) of a format-0 plot holding five "Simu" curves of
// 200000 points, on a 1000 x 700 recording canvas: in automatic mode (the window
// follows the data) and zoomed (a user window on a tenth of the time range).
#include "plot/Graph2D.h"
#include "util/recording_canvas.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

namespace {

class BenchBox : public PlotBox {
public:
    int Width() const override { return 1000; }
    int Height() const override { return 700; }
    CanvasPort& Canvas() override { return canvas; }
    void SetColor(TColor) override {}
    void Defer(std::function<void()> task) override { task(); }
    RecordingCanvas canvas;
};

void Redraw(benchmark::State& state, bool zoomed) {
    BenchBox box;
    Graph2D g(&box, 0);
    for (int k = 1; k <= 5; ++k) {
        g.CreateCourbe("Simu");
        for (int i = 0; i < 200000; ++i)
            g.AddPointSource({i * 1e-10, k * std::sin(2 * std::numbers::pi * 3e6 * i * 1e-10 + k)}, "Simu", k);
    }
    if (zoomed) {
        g.user_change_axis = true;
        g.Window_min = {4e-6, -6};
        g.Window_max = {6e-6, 6};
    }
    for (auto _ : state) {
        box.canvas.Calls.clear();
        g.UpdateGraph();
        benchmark::DoNotOptimize(g.ReturnNbPtCourbesDisplay("Simu", 5));
    }
    state.counters["display"] = g.ReturnNbPtCourbesDisplay("Simu", 1);
}

void BM_Redraw_Automatic(benchmark::State& state) { Redraw(state, false); }
void BM_Redraw_Zoomed(benchmark::State& state) { Redraw(state, true); }
BENCHMARK(BM_Redraw_Automatic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Redraw_Zoomed)->Unit(benchmark::kMillisecond);

}  // namespace
