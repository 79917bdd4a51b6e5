#pragma once
// A demonstration window of the plot engine: three plots side by side, one per
// display mode -- "Time" on linear axes with two curves, "Freq" on a
// logarithmic x axis with a limit template ("Gab"), and "Smith" with a
// reflection curve and two markers. Window tests show it, act on it with the
// mouse and grab it.
#include "platform/paintbox.h"
#include "plot/Graph2D.h"
#include "plot/ui/D_Graph2D.h"

#include <QWidget>

#include <array>
#include <memory>

namespace testkit {

class PlotDemo {
public:
    enum Mode { Time = 0, Freq = 1, Smith = 2 };
    static constexpr int BoxWidth = 440, BoxHeight = 380;

    PlotDemo();
    ~PlotDemo();

    QWidget& Window() { return window_; }
    Graph2D& Plot(Mode m) { return *plots_[m]; }
    plat::PaintBox& Box(Mode m) { return *boxes_[m]; }

private:
    void FillTime(Graph2D& g);
    void FillFreq(Graph2D& g);
    void FillSmith(Graph2D& g);

    QWidget window_;
    std::array<plat::PaintBox*, 3> boxes_{};
    std::array<std::unique_ptr<D_Graph2D>, 3> sides_;
    std::array<std::unique_ptr<Graph2D>, 3> plots_;
};

}  // namespace testkit
