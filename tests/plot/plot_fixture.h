#pragma once
// A plot on a recording test box, with helpers that read what a redraw drew.
#include "plot/Graph2D.h"
#include "plot_test_box.h"
#include "util/rounding.h"
#include "util/ui_port.h"

#include <string>
#include <vector>

struct DrawnPlot {
    TestPlotBox box;
    RecordingUserPort ui;
    UserPort* saved = SetUi(&ui);
    Graph2D g;
    explicit DrawnPlot(int w = 600, int h = 400, int format = 0) : box(w, h), g(&box, format) {}
    ~DrawnPlot() { SetUi(saved); }

    // Opens a curve of a family with the given points; returns its number.
    int Curve(const std::string& family, const std::vector<Point2DType>& pts) {
        g.CreateCourbe(family);
        const int k = g.ReturnNbCourbesSource(family);
        for (const Point2DType& p : pts) g.AddPointSource(p, family, k);
        return k;
    }
    // Redraws on a cleared record.
    void Redraw() {
        box.canvas.Calls.clear();
        g.UpdateGraph();
    }
    std::vector<CanvasCall> Calls(const std::string& op) const { return box.canvas.Only(op); }
    // Canvas pixel of a data point, rounded.
    PortPoint Px(Point2DType data) const {
        const Point2DType p = g.chgt_repere_CurveArea(data);
        return {static_cast<int>(Round(p.x)), static_cast<int>(Round(p.y))};
    }
};
