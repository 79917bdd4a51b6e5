// The black-box window's plotter: bounds from the data or the edits, the scale
// refusals, and how curves are drawn.
#include "sparam/blackbox/small_plotter.h"

#include "util/eng_number.h"
#include "util/recording_canvas.h"

#include <gtest/gtest.h>

namespace {

// Every test curve uses colour 1, so its drawing calls can be picked out by that pen.
PlotCurve Curve(std::vector<Point2DType> pts) { return {std::move(pts), SmallPlotColour(1), false, "S11 Mag (linear)"}; }

TEST(SmallPlotter, BoundsAndTheirRefusals) {
    struct Case {
        const char* name;
        std::vector<Point2DType> pts;
        bool xLog, yLog, manual;
        DeembedAxisTexts edits;
        bool drawable;
        const char* warning;
        DeembedAxisTexts editsAfter;
    };
    // Auto bounds widen to whole decades: y from 0.5 to 50 becomes 0.1 to 100. With log y on
    // negative data the plot is not drawable, yet the edits are still filled in. Flat data makes y
    // a single value, which is a scale problem.
    const Case cases[] = {
        // 1 MHz .. 1 GHz: a decade below the exact 1 MHz; edits written with '.'.
        {"auto", {{1e6, 0.5}, {1e9, 50}}, false, false, false, {}, true, "", {"0.1", "1000", "0.1", "100"}},
        {"negative log", {{1e6, -20}, {1e9, -3}}, false, true, false, {}, false, PlotLogMessage,
         {"0.1", "1000", "-100", "-1"}},
        {"manual", {{1e6, 1}, {1e9, 2}}, true, false, true, {"2.5", "40", "0", "3"}, true, "", {"2.5", "40", "0", "3"}},
        // Edits that do not read as a pair keep the bounds last drawn (here the
        // first ones) and show them; a pair of one value is a scale problem.
        {"reversed", {{1e6, 1}, {1e9, 2}}, false, false, true, {"40", "2.5", "0", "3"}, true, "", {"1", "1000", "0.1", "1"}},
        {"no number", {{1e6, 1}, {1e9, 2}}, false, false, true, {"2.5", "40", "nan", "3"}, true, "",
         {"1", "1000", "0.1", "1"}},
        {"one value", {{1e6, 1}, {1e9, 2}}, false, false, true, {"40", "40", "0", "3"}, false, PlotScaleMessage,
         {"40", "40", "0", "3"}},
        {"flat data", {{1e6, 1}, {1e9, 1}}, false, false, false, {}, false, PlotScaleMessage, {"0.1", "1000", "0.1", "10"}},
    };
    // The ',' separator shows that the edits are written with '.' regardless; it is put back after
    // the cases.
    SetDecimalSeparator(',');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmallPlot p;
        p.XLog = c.xLog;
        p.YLog = c.yLog;
        p.ManualBounds = c.manual;
        if (c.manual) p.Edits = c.edits;
        // ResolveSmallPlot writes the bounds it settles on back into p.Edits, which is what the
        // editsAfter columns check.
        const SmallPlotFrame f = ResolveSmallPlot(p, {Curve(c.pts)});
        EXPECT_EQ(f.Drawable, c.drawable);
        EXPECT_EQ(f.Warning, c.warning);
        EXPECT_EQ(p.Edits.Xmin, c.editsAfter.Xmin);
        EXPECT_EQ(p.Edits.Xmax, c.editsAfter.Xmax);
        EXPECT_EQ(p.Edits.Ymin, c.editsAfter.Ymin);
        EXPECT_EQ(p.Edits.Ymax, c.editsAfter.Ymax);
    }
    SetDecimalSeparator('.');
    SmallPlot none;
    // A plot with no curves has nothing to take bounds from and is not drawable.
    EXPECT_FALSE(ResolveSmallPlot(none, {}).Drawable);
}

TEST(SmallPlotter, HiddenPointsAreSkippedAndVisibleNeighboursJoined) {
    SmallPlot p;
    p.ManualBounds = true;
    // Manual bounds of 1 to 5 MHz and 0 to 10 in y hide point 2 (y 50) and point 4 (y -1).
    p.Edits = {"1", "5", "0", "10"};
    const std::vector<PlotCurve> curves = {Curve({{1e6, 1}, {2e6, 50}, {3e6, 2}, {4e6, -1}, {5e6, 3}})};
    const SmallPlotFrame f = ResolveSmallPlot(p, curves);
    ASSERT_TRUE(f.Drawable);
    RecordingCanvas c;
    DrawSmallPlot(c, p, f, curves);
    std::vector<std::pair<int, int>> joined;
    int markers = 0;
    for (const CanvasCall& call : c.Calls) {
        if (call.Pen != SmallPlotColour(1)) continue;
        // Only pen-1 calls count; a LineTo ending at y 30 is not taken as a join between data
        // points.
        if (call.Op == "LineTo" && call.Y1 != 30) joined.emplace_back(call.X1, call.Y1);
        if (call.Op == "Ellipse") ++markers;
    }
    // Points 1, 3 and 5 are visible: two joins, three markers (and one legend marker).
    const DeembedGraphView v{p.Width, p.Height, f.Axes, false, false};
    const Point2DType third = DeembedToScreen(v, {3e6, 2}), fifth = DeembedToScreen(v, {5e6, 3});
    // The joins run 1 to 3 and 3 to 5, so their end points are the third and fifth points,
    // truncated to int as in the call records.
    EXPECT_EQ(joined, (std::vector<std::pair<int, int>>{{static_cast<int>(third.x), static_cast<int>(third.y)},
                                                        {static_cast<int>(fifth.x), static_cast<int>(fifth.y)}}));
    EXPECT_EQ(markers, 4);
}

// On linear 0 to 5 MHz, x labels fall every 1e6 Hz from 0 to 4e6. On log 0.1 to 1000 MHz there is
// one per decade, 1e5 to 1e9 Hz, so the edits in MHz come out as labels in Hz.
TEST(SmallPlotter, GridLinesOfLinearAndLogAxes) {
    const struct {
        bool xLog;
        DeembedAxisTexts edits;
        std::vector<std::string> xLabels;
    } cases[] = {
        {false, {"0", "5", "0", "1"}, {"0.00E+0", "1.00E+6", "2.00E+6", "3.00E+6", "4.00E+6"}},
        {true, {"0.1", "1000", "0", "1"}, {"1.00E+5", "1.00E+6", "1.00E+7", "1.00E+8", "1.00E+9"}},
    };
    for (const auto& cs : cases) {
        SmallPlot p;
        p.XLog = cs.xLog;
        p.ManualBounds = true;
        p.Edits = cs.edits;
        const std::vector<PlotCurve> curves = {Curve({{1e6, 0.2}, {2e6, 0.4}})};
        const SmallPlotFrame f = ResolveSmallPlot(p, curves);
        ASSERT_TRUE(f.Drawable);
        RecordingCanvas c;
        DrawSmallPlot(c, p, f, curves);
        std::vector<std::string> labels;
        for (const CanvasCall& call : c.Calls)
            if (call.Op == "TextOut" && call.Text.find("E+") != std::string::npos) labels.push_back(call.Text);
        EXPECT_EQ(labels, cs.xLabels);
    }
}

}  // namespace
