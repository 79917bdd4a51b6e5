// A full redraw of a format-0 plot holding five "Simu" curves of 200000 points
// into the retained picture of a 1000 x 700 paint box, through the window
// layer's canvas on the offscreen platform: the window following the data, and
// zoomed to 1 % of the time span.
#include "platform/paintbox.h"
#include "plot/Graph2D.h"
#include "plot/ui/D_Graph2D.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

namespace {

void Redraw(benchmark::State& state, bool zoomed) {
    plat::PaintBox box(nullptr);
    box.resize(1000, 700);
    D_Graph2D side(box);
    Graph2D g(&side, 0);
    for (int k = 1; k <= 5; ++k) {
        g.CreateCourbe("Simu");
        for (int i = 0; i < 200000; ++i)
            g.AddPointSource({i * 1e-10, k * std::sin(2 * std::numbers::pi * 3e6 * i * 1e-10 + k)}, "Simu", k);
        g.CourbesSimuProperties(k).Name = "V(n" + std::to_string(k) + ")";
    }
    g.LabelXAxis = "Time (s)";
    g.LabelYAxis = "Voltage (V)";
    if (zoomed) {
        g.user_change_axis = true;
        g.Window_min = {10e-6, -6};
        g.Window_max = {10.2e-6, 6};
    }
    for (auto _ : state) {
        g.UpdateGraph();
        benchmark::DoNotOptimize(box.Picture().Width());
    }
    state.counters["display"] = g.ReturnNbPtCourbesDisplay("Simu", 1);
}

void BM_Draw_Full(benchmark::State& state) { Redraw(state, false); }
void BM_Draw_Zoom1Percent(benchmark::State& state) { Redraw(state, true); }
BENCHMARK(BM_Draw_Full)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Draw_Zoom1Percent)->Unit(benchmark::kMillisecond);

}  // namespace

#include "offscreen_main.h"
