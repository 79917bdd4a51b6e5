// A redraw of the parametric results plot at its fullest: 16 curves of 50000
// points with point circles, into a 700 x 600 paint box through the window
// layer's canvas on the offscreen platform.
#include "platform/canvas_port_adapter.h"
#include "platform/paintbox.h"
#include "plot/own_canvas_plot.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

void BM_ParametricRedraw16x50000(benchmark::State& state) {
    plat::PaintBox box(nullptr);
    box.resize(700, 600);
    plat::CanvasPortAdapter port(box.Canvas());
    std::vector<std::vector<Point2DType>> data(16, std::vector<Point2DType>(50000));
    std::vector<OwnCanvasCurve> curves;
    for (int k = 0; k < 16; ++k) {
        for (int i = 0; i < 50000; ++i) {
            const double t = i * 1e-9;
            data[k][i] = {t, 1 - std::exp(-t / ((k + 1) * 2e-6)) + 0.01 * std::sin(t * 1e7)};
        }
        curves.push_back({data[k].data(), 50000, static_cast<TColor>(0x101010 * k), "curve " + std::to_string(k), 0});
    }
    OwnCanvasStyle style;
    style.Form = OwnCurveForm::MarkedPoints;
    style.XLinesAdjust = -1;
    style.LegendFromRight = 0;
    const OwnCanvasFrame frame{700, 600, 0, 5e-5, 0, 1.2};
    for (auto _ : state) {
        DrawOwnCanvasPlot(port, frame, {1e-5, 0.24}, curves, style);
        benchmark::DoNotOptimize(box.Picture().Width());
    }
}
BENCHMARK(BM_ParametricRedraw16x50000)->Unit(benchmark::kMillisecond);

}  // namespace

#include "offscreen_main.h"
