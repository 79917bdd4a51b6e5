// A curve of one point and axes of one value, and the numbers an axis writes,
// on each plot of the kit (Graph2D and the own-canvas plot), on recording
// canvases: the lone point is marked inside the frame, an axis writes all its
// numbers in one notation, and numbers stand clear of the curve area.
#include "plot_fixture.h"

#include "plot/axis_scale.h"
#include "plot/number_format.h"
#include "plot/own_canvas_plot.h"
#include "util/recording_canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// A lone value gets a window around it: inside, at most four fifths up from
// the window's end at 0, so neither its point nor its constant curve sits on
// the frame.
TEST(OnePoint, AxisOfOneValueHoldsItInside) {
    const struct {
        bool linear;
        double v;
    } cases[] = {
        {true, 0.7},   {true, 0.999},  {true, 1.94},  {true, -1.94}, {true, 4.99}, {true, 9.9},
        {true, 1e-15}, {true, -8e-16}, {true, 5e-9},  {true, 1e9},   {true, 0},    {false, 1e9},
        {false, 0.999}, {false, 1},    {false, 75e9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.v) + (c.linear ? " linear" : " log"));
        const AxisScale s = c.linear ? AutoLinearAxis(c.v, c.v) : AutoLogAxis(c.v, c.v);
        ASSERT_LT(s.WindowMin, s.WindowMax);
        const double at = AxisFraction(c.v, s.WindowMin, s.WindowMax, c.linear);
        EXPECT_GE(at, 0.2);
        EXPECT_LE(at, 0.8);
    }
}

// The mark of a lone point in pixels: its centre and how far it reaches.
struct Mark {
    double x = 0, y = 0, r = 0;
};

// The one mark a redraw draws, from an ellipse, a rectangle or a polygon.
std::vector<Mark> Marks(const RecordingCanvas& c) {
    std::vector<Mark> marks;
    for (const CanvasCall& e : c.Calls)
        if (e.Op == "Ellipse" || e.Op == "Rectangle")
            marks.push_back({(e.X1 + e.X2) / 2.0, (e.Y1 + e.Y2) / 2.0, std::fabs(e.X2 - e.X1) / 2.0});
    return marks;
}

// Graph2D: a curve of one point, its points not marked, shows as a mark of its
// form inside the curve area, clear of the frame, on linear and log axes; the
// window is that of the automatic axes.
TEST(OnePoint, Graph2DMarksALonePointInsideTheFrame) {
    const struct {
        const char* what;
        Point2DType p;
        bool xLin, yLin;
        const char* form;
    } cases[] = {
        {"one frequency, |S21| in dB", {1e9, -1.94}, false, true, "Ellipse"},
        {"one frequency, |S11| just below 1", {1e9, 0.999}, true, true, "Carre"},
        {"one sample of 1 fV", {5e-9, 1e-15}, true, true, "Ellipse"},
        {"one sample at 0", {0, 0}, true, true, "Ellipse"},
        {"log on both axes", {2e6, 0.5}, false, false, "Ellipse"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DrawnPlot p;
        p.g.ModeDisplay = "Freq";
        p.Curve("Meas", {c.p});
        CourbeProperties& look = p.g.CourbesMeasProperties(1);
        look.PointVisible = false;
        look.PointForm = c.form;
        look.RayonPoint = 1;
        p.g.X_axis_Lin = c.xLin;
        p.g.Y_axis_Lin = c.yLin;
        p.g.ShowCurveLegend = false;
        p.Redraw();
        ASSERT_FALSE(p.g.ScaleXPb || p.g.ScaleYPb || p.g.LogXPb || p.g.LogYPb);
        // The first rectangle is the curve area's frame.
        std::vector<Mark> marks = Marks(p.box.canvas);
        ASSERT_EQ(marks.size(), 2u);
        const Mark m = marks[1];
        const PortPoint at = p.Px(c.p);
        EXPECT_NEAR(m.x, at.x, 1);
        EXPECT_NEAR(m.y, at.y, 1);
        EXPECT_GE(m.r, 3);
        const double left = p.g.Curve_Area_Start.x, right = left + p.g.Curve_Area_Width;
        const double bottom = p.g.Screen_Height - p.g.Curve_Area_Start.y, top = bottom - p.g.Curve_Area_Height;
        EXPECT_GT(m.x - m.r, left);
        EXPECT_LT(m.x + m.r, right);
        EXPECT_GT(m.y - m.r, top);
        EXPECT_LT(m.y + m.r, bottom);
    }
}

// The own-canvas plot: a curve of one point in each form but bars is a dot of
// its colour inside the window that the automatic axes give it.
TEST(OnePoint, OwnCanvasPlotDotsALonePointInsideTheFrame) {
    const OwnCurveForm forms[] = {OwnCurveForm::Polyline, OwnCurveForm::FoldedTraces, OwnCurveForm::MarkedPoints,
                                  OwnCurveForm::MarkedSquares};
    const Point2DType points[] = {{5e-9, 0.7}, {5e-9, 1e-15}, {0, 0}, {2e-6, -0.999}};
    constexpr TColor red = 0x0000FF;
    for (const Point2DType& pt : points)
        for (const OwnCurveForm form : forms) {
            SCOPED_TRACE(std::to_string(pt.x) + " " + std::to_string(pt.y) + " form " +
                         std::to_string(static_cast<int>(form)));
            const OwnCanvasAxis x = OwnCanvasAutoAxis(pt.x, pt.x), y = OwnCanvasAutoAxis(pt.y, pt.y);
            const OwnCanvasFrame f{700, 600, x.Min, x.Max, y.Min, y.Max};
            RecordingCanvas c;
            OwnCanvasStyle style;
            style.Form = form;
            ASSERT_TRUE(DrawOwnCanvasPlot(c, f, {x.Step, y.Step}, {{&pt, 1, red, "", 0}}, style));
            std::vector<CanvasCall> dots;
            for (const CanvasCall& e : c.Only("Ellipse"))
                if (e.Brush == red) dots.push_back(e);
            ASSERT_EQ(dots.size(), 1u);
            EXPECT_EQ(dots[0].Pen, red);
            const Point2DType at = OwnCanvasDataToPixel(f, pt);
            EXPECT_EQ(dots[0].X1, at.x - 3);
            EXPECT_EQ(dots[0].Y2, at.y + 3);
            EXPECT_GT(dots[0].X1, OwnCanvasMargin);
            EXPECT_LT(dots[0].X2, f.Width - OwnCanvasMargin);
            EXPECT_GT(dots[0].Y1, OwnCanvasMargin);
            EXPECT_LT(dots[0].Y2, f.Height - OwnCanvasMargin);
        }
    // Outside the window a lone point draws nothing.
    RecordingCanvas c;
    const Point2DType far{5, 5};
    DrawOwnCanvasCurve(c, OwnCanvasFrame{}, {&far, 1, red, "", 0}, OwnCurveForm::Polyline);
    EXPECT_TRUE(c.Calls.empty());
}

// Which notation a number text is in: 'E' (scientific), 'L' (a scale letter),
// 'P' (plain digits); "0" is any.
char Notation(const std::string& t) {
    if (t.find('E') != std::string::npos) return 'E';
    if (t.find_first_of("TGMkmunpf") != std::string::npos) return 'L';
    return 'P';
}

// Every number of an axis is in one notation, decided once for the axis, and
// reads as its value; the own-canvas plot and Graph2D alike.
TEST(OnePoint, AnAxisWritesAllItsNumbersInOneNotation) {
    const struct {
        const char* what;
        double lo, hi, step;
        const char* format;  // Graph2D's number format
    } cases[] = {
        {"a signal of 1 fV", -1e-15, 1e-15, 2e-16, "suffix_2"},
        {"below 1 fV", 0, 5e-16, 1e-16, "suffix_2"},
        {"volts", -0.8, 1.2, 0.2, "suffix_2"},
        {"100 ns", 0, 100e-9, 20e-9, "suffix_2"},
        {"1E20 in %f", 0, 1e20, 2e19, "%f"},
        {"1E-20 in %.2f", 0, 1e-20, 2e-21, "%.2f"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::vector<std::string>> axes;
        // The own-canvas plot's y numbers (its own engineering format) ...
        if (std::string(c.format) == "suffix_2") {
            const OwnCanvasFrame f{700, 600, 0, 1, c.lo, c.hi};
            std::vector<std::string> texts;
            for (const auto& [v, t] : OwnCanvasAxisLabels(f, {0.2, c.step}, {}, false)) texts.push_back(t);
            axes.push_back(texts);
        }
        // ... and Graph2D's in the axis's format.
        const AxisScale s{c.lo, c.hi, c.lo, c.hi, c.step};
        const std::vector<double> values = AxisLabelValues(s, true);
        axes.push_back(AxisLabelTexts(values, c.format, true));
        for (const std::vector<std::string>& texts : axes) {
            ASSERT_GE(texts.size(), 5u);
            char notation = 0;
            for (const std::string& t : texts) {
                SCOPED_TRACE(t);
                EXPECT_LE(t.size(), 10u);
                if (t == "0") continue;
                if (notation == 0) notation = Notation(t);
                EXPECT_EQ(Notation(t), notation);
            }
        }
    }
}

// The own-canvas plot with its numbers outside: the margins are as wide as
// the numbers, which stand left of and under the curve area, each centred on
// its line, never over the area; the mouse reads the same frame. A long axis
// title ends inside the canvas.
TEST(OnePoint, OwnCanvasNumbersOutsideStandClearOfTheCurveArea) {
    const struct {
        double xmin, xmax, ymin, ymax, stepX, stepY;
    } cases[] = {
        {0, 100e-9, -1e-15, 1e-15, 20e-9, 2e-16},
        {0, 100e-9, 0, 5e-16, 20e-9, 1e-16},
        {-1, 1, -80000, 80000, 0.5, 20000},
        {0, 1e-8, 0, 1, 1e-9, 0.1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ymax);
        RecordingCanvas canvas;
        OwnCanvasStyle style;
        style.XTitle = "Amplitude (V or A)";
        const OwnCanvasGrid grid{c.stepX, c.stepY};
        const OwnCanvasFrame f =
            OwnCanvasFitLabels(canvas, {700, 600, c.xmin, c.xmax, c.ymin, c.ymax}, grid, style);
        ASSERT_TRUE(f.LabelsOutside);
        canvas.Calls.clear();
        DrawOwnCanvasGrid(canvas, f, grid, style);
        const int areaLeft = f.Left, areaBottom = f.Height - f.Bottom;
        std::vector<std::string> labels;
        for (const bool xAxis : {true, false})
            for (const auto& [v, t] : OwnCanvasAxisLabels(f, grid, style, xAxis)) labels.push_back(t);
        int written = 0;
        for (const CanvasCall& t : canvas.Only("TextOut")) {
            if (t.Text.empty()) continue;
            if (t.Text == style.XTitle) {
                EXPECT_LE(t.X1 + canvas.TextWidth(t.Text), f.Width) << "the title runs off the canvas";
                continue;
            }
            ++written;
            const int w = canvas.TextWidth(t.Text), h = canvas.TextHeight(t.Text);
            const bool leftOf = t.X1 + w <= areaLeft && t.X1 >= 0;
            const bool under = t.Y1 >= areaBottom && t.Y1 + h <= f.Height;
            EXPECT_TRUE(leftOf || under) << t.Text << " at " << t.X1 << ", " << t.Y1;
        }
        EXPECT_GE(written, 8);
        // Each curve-area corner maps to the window's corner and back.
        const Point2DType corner = OwnCanvasDataToPixel(f, {c.xmin, c.ymin});
        EXPECT_EQ(corner.x, areaLeft);
        EXPECT_EQ(corner.y, areaBottom);
        const Point2DType back = OwnCanvasPixelToData(f, corner);
        EXPECT_NEAR(back.x, c.xmin, 1e-9 * (c.xmax - c.xmin));
        EXPECT_NEAR(back.y, c.ymin, 1e-9 * (c.ymax - c.ymin));
    }
}

}  // namespace
