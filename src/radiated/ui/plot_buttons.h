#pragma once
// The row of plot buttons of the radiated windows: "X axis" Lin/Log, "Y axis"
// Lin/Log, Redraw and the three zoom buttons, each a thin call into the
// window's current plot.
#include "platform/controls.h"
#include "platform/form_builder.h"

#include <functional>

class Graph2D;

class PlotButtonRow {
public:
    // Builds the row at (x, y), 386 pixels wide; graph gives the plot of the
    // current opening (none after closing).
    void Build(plat::FormBuilder& b, int x, int y, std::function<Graph2D*()> graph);
    // Linear axes down, zoom buttons up.
    void Reset();

    plat::SpeedButton *sbLinX = nullptr, *sbLogX = nullptr, *sbLinY = nullptr, *sbLogY = nullptr;
    plat::SpeedButton *sbRedrawS = nullptr, *sbzoomin = nullptr, *sbzoomout = nullptr, *sbZoomCustom = nullptr;

private:
    std::function<Graph2D*()> graph_;
};
