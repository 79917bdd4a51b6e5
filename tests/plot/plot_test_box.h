#pragma once
// A plot box over a recording canvas for the plot tests: a fixed size, fixed font
// metrics, and the deferred work kept until the test runs it (as the event loop
// would once the paint has ended).
#include "plot/plot_box.h"
#include "util/recording_canvas.h"

#include <functional>
#include <vector>

class TestPlotBox : public PlotBox {
public:
    TestPlotBox(int width = 600, int height = 400) : width_(width), height_(height) {}
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    CanvasPort& Canvas() override { return canvas; }
    void SetColor(TColor c) override { color = c; }
    void Defer(std::function<void()> task) override { deferred.push_back(std::move(task)); }

    // Runs the deferred work; returns how many tasks ran.
    int RunDeferred() {
        std::vector<std::function<void()>> tasks;
        tasks.swap(deferred);
        for (auto& t : tasks) t();
        return static_cast<int>(tasks.size());
    }

    RecordingCanvas canvas;
    TColor color = 0;
    std::vector<std::function<void()>> deferred;

private:
    int width_, height_;
};
