// The cursor of a plot: read-out placement, vertical measurement, zooms around
// the cursor on linear and logarithmic axes, the dragged rectangle, and the
// nearest-point searches.
#include "plot_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// A plot with one curve and the user window 0..8 on both axes.
struct ZoomPlot : DrawnPlot {
    // The curve goes in first, then the window is fixed and UpdateGraph runs last, so At and Press
    // convert through the 0..8 window.
    ZoomPlot() {
        Curve("Simu", {{0, 0}, {2, 5}, {4, 1}, {8, 8}});
        g.user_change_axis = true;
        g.Window_min = {0, 0};
        g.Window_max = {8, 8};
        g.UpdateGraph();
    }
    // At turns a data point into its screen pixel through the fixture's Px, and Press sends a
    // mouse-down at such a pixel.
    PortPoint At(double x, double y) const { return Px({x, y}); }
    void Press(PortPoint p) { g.MouseDownScreen(p.x, p.y); }
};

// Each ZoomIn press halves the x span and each ZoomOut press doubles it, centred on the cursor.
// Linear: two presses take 8 to 2 around 3, giving 2..4, and one ZoomOut gives 3 ± 8, which is
// -5..11. Log: 1..1000 is three decades, so ZoomIn leaves 1.5 decades around 100
// (10^1.25..10^2.75), and ZoomOut leaves six (0.1..1e5).
TEST(Graph2DZoom, ZoomInAndOutAroundTheCursor) {
    const struct {
        bool linear;
        const char* action;
        int presses;
        double lo, hi;  // x window after
    } cases[] = {
        {true, "ZoomIn", 2, 2, 4},     // span 8 -> 2, centred on x = 3 (the press)
        {true, "ZoomOut", 1, -5, 11},  // span 8 -> 16
        {false, "ZoomIn", 1, std::pow(10.0, 1.25), std::pow(10.0, 2.75)},  // 1..1000: half the decades around 100
        {false, "ZoomOut", 1, 0.1, 1e5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.action) + (c.linear ? " lin" : " log"));
        DrawnPlot p;
        p.Curve("Simu", {{1, 1}, {1000, 8}});
        p.g.user_change_axis = true;
        p.g.X_axis_Lin = c.linear;
        p.g.Window_min = c.linear ? Point2DType{0, 0} : Point2DType{1, 0};
        p.g.Window_max = c.linear ? Point2DType{8, 8} : Point2DType{1000, 8};
        p.g.UpdateGraph();
        const double centre = c.linear ? 3 : 100;
        p.g.activate_zoom_action(c.action);
        EXPECT_EQ(p.g.Curseur.ZoomMode, c.action);
        for (int i = 0; i < c.presses; ++i) {
            // The press lands on the pixel of the centre; the cursor takes that pixel's value.
            const PortPoint at = p.Px({centre, 4});
            p.g.MouseDownScreen(at.x, at.y);
        }
        // The cursor holds the value of the pressed pixel, not the exact centre, so it may be off
        // by up to a pixel's width: 0.05 on the linear axis and about 3 near 100 on the log axis.
        const double cx = p.g.Curseur.Position.x;
        EXPECT_NEAR(cx, centre, c.linear ? 0.05 : 3);
        if (c.linear) {
            EXPECT_NEAR(p.g.Window_max.x - p.g.Window_min.x, c.hi - c.lo, 1e-9);
            EXPECT_NEAR((p.g.Window_max.x + p.g.Window_min.x) / 2, cx, 1e-9);
        } else {
            // On a log axis the check uses the decade count (log10 of max/min) and the geometric
            // mean, which is the centre in log space.
            EXPECT_NEAR(std::log10(p.g.Window_max.x / p.g.Window_min.x), std::log10(c.hi / c.lo), 1e-9);
            EXPECT_NEAR(std::sqrt(p.g.Window_max.x * p.g.Window_min.x), cx, 1e-6 * cx);
        }
        EXPECT_TRUE(p.g.user_change_axis);
        EXPECT_EQ(p.g.Curseur.ZoomMode, c.action);  // stays on
    }
}

// A drag from (2, 6) to (6, 2) sets the window to 2..6 on both axes, so the corners' order does
// not matter. The tolerance of 0.05 allows for pixel rounding. The custom zoom is one-shot: the
// release puts the mode back to DisplayPoint and clears the first-click flag.
TEST(Graph2DZoom, CustomZoomIntoARectangleAndAClick) {
    ZoomPlot p;
    p.g.activate_zoom_action("ZoomInCustom");
    const PortPoint a = p.At(2, 6), b = p.At(6, 2);
    p.Press(a);
    EXPECT_TRUE(p.g.First_click_zoom_custom);
    p.g.MouseUpScreen(b.x, b.y);
    EXPECT_NEAR(p.g.Window_min.x, 2, 0.05);
    EXPECT_NEAR(p.g.Window_max.x, 6, 0.05);
    EXPECT_NEAR(p.g.Window_min.y, 2, 0.05);
    EXPECT_NEAR(p.g.Window_max.y, 6, 0.05);
    EXPECT_EQ(p.g.Curseur.ZoomMode, "DisplayPoint");  // one shot
    EXPECT_FALSE(p.g.First_click_zoom_custom);

    // A click (press and release at one point) changes nothing but ends the action.
    const Point2DType before_min = p.g.Window_min, before_max = p.g.Window_max;
    // A press and release on the same pixel makes no rectangle, so both window corners stay as
    // they were.
    p.g.activate_zoom_action("ZoomInCustom");
    const PortPoint c = p.At(4, 4);
    p.Press(c);
    p.g.MouseUpScreen(c.x, c.y);
    EXPECT_EQ(p.g.Window_min.x, before_min.x);
    EXPECT_EQ(p.g.Window_max.y, before_max.y);
    EXPECT_EQ(p.g.Curseur.ZoomMode, "DisplayPoint");
}

// Seventeen one-pixel diagonal moves: only moves 8 and 16 repaint (FillRect) and draw the dotted
// band, hence two bands.
TEST(Graph2DZoom, RubberBandEveryEighthMove) {
    ZoomPlot p;
    p.g.activate_zoom_action("ZoomInCustom");
    const PortPoint a = p.At(2, 6);
    p.Press(a);
    int bands = 0;
    for (int i = 1; i <= 17; ++i) {
        // Recorded calls are cleared before each move, so Calls sees only that move's drawing.
        p.box.canvas.Calls.clear();
        p.g.MouseMoveScreen(a.x + i, a.y + i);
        const bool redrawn = !p.Calls("FillRect").empty();
        const bool band = !p.Calls("Polyline").empty() && p.Calls("Polyline").back().Style == PortPenStyle::Dot;
        EXPECT_EQ(redrawn, i % 8 == 0) << i;
        EXPECT_EQ(band, i % 8 == 0) << i;
        if (band) {
            ++bands;
            const CanvasCall r = p.Calls("Polyline").back();
            // The band is a closed five-point polyline from the press corner: point 0 is at the
            // press and point 2 is at the current pointer.
            ASSERT_EQ(r.Points.size(), 5u);
            EXPECT_EQ(r.Points[0].x, a.x);
            EXPECT_EQ(r.Points[2].x, a.x + i);
            EXPECT_EQ(r.Points[2].y, a.y + i);
        }
    }
    EXPECT_EQ(bands, 2);
}

// On a Smith chart, asking for ZoomOut does not start it; it only ends the pending ZoomIn, and the
// mode falls back to DisplayPoint.
TEST(Graph2DZoom, ActionsOnASmithChartOnlyEndThePendingOne) {
    DrawnPlot p;
    p.g.activate_zoom_action("ZoomIn");
    p.g.ModeDisplay = "Smith";
    p.g.activate_zoom_action("ZoomOut");
    EXPECT_EQ(p.g.Curseur.ZoomMode, "DisplayPoint");
}

TEST(Graph2DCursor, ReadOutStaysInsideTheCurveArea) {
    ZoomPlot p;
    const double left = p.g.Curve_Area_Start.x, right = left + p.g.Curve_Area_Width;
    // Curve_Area_Start.y counts from the bottom of the screen, so the area's bottom row is
    // Screen_Height minus it, and its top row is that minus the area height.
    const double bottom = p.g.Screen_Height - p.g.Curve_Area_Start.y, top = bottom - p.g.Curve_Area_Height;
    const int mid = static_cast<int>((top + bottom) / 2);
    const struct {
        int x, y;
        const char* where;
    } cases[] = {{static_cast<int>(left) + 1, mid, "left"},
                 {static_cast<int>(right) - 1, mid, "right"},
                 {static_cast<int>((left + right) / 2), static_cast<int>(top) + 1, "top"},
                 {static_cast<int>((left + right) / 2), mid, "middle"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        p.box.canvas.Calls.clear();
        p.g.MouseDownScreen(c.x, c.y);
        const std::vector<CanvasCall> t = p.Calls("TextOut");
        ASSERT_EQ(t.size(), 1u);
        const std::string text = "(" + p.g.Curseur.PositionTextX + ";" + p.g.Curseur.PositionTextY + ")";
        EXPECT_EQ(t[0].Text, text);
        const int w = p.box.canvas.TextWidth(text), h = p.box.canvas.TextHeight(text);
        const std::string where = c.where;
        // The read-out is clamped to start at the area's left edge, ends at the press x on the
        // right, and sits 5 pixels below the top. In the middle, it is centred on the press with
        // its bottom 5 pixels above it.
        if (where == "left") {
            EXPECT_EQ(t[0].X1, left);
        }
        if (where == "right") {
            EXPECT_EQ(t[0].X1 + w, c.x);
        }
        if (where == "top") {
            EXPECT_EQ(t[0].Y1, Round(top + 5));
        }
        if (where == "middle") {
            EXPECT_EQ(t[0].X1, Round(c.x - w / 2.0));
            EXPECT_EQ(t[0].Y1, c.y - 5 - h);
        }
        EXPECT_EQ(p.Calls("Ellipse").size(), 1u);  // the mark
    }
    // Outside the curve area the cursor stays and its mark is drawn where it was.
    const Point2DType before = p.g.Curseur.Position_Graph_Pixel;
    p.box.canvas.Calls.clear();
    // (2, 2) lies outside the curve area: the pixel position is kept, and the mark's box starts 2
    // pixels left of it.
    p.g.MouseDownScreen(2, 2);
    EXPECT_EQ(p.g.Curseur.Position_Graph_Pixel.x, before.x);
    ASSERT_EQ(p.Calls("Ellipse").size(), 1u);
    EXPECT_EQ(p.Calls("Ellipse")[0].X1, before.x - 2);
}

TEST(Graph2DCursor, VerticalMeasurement) {
    ZoomPlot p;
    // ShiftY is set in both ZoomMode and ZoomModeMem. Press at y = 2 and release at y = 6 at the
    // same x: one red dotted line from the press column to the release row, and text reading the
    // difference, 4.
    p.g.Curseur.ZoomMode = p.g.Curseur.ZoomModeMem = "ShiftY";
    const PortPoint a = p.At(3, 2), b = p.At(3, 6);
    p.Press(a);
    p.box.canvas.Calls.clear();
    p.g.MouseUpScreen(b.x, b.y);
    const std::vector<CanvasCall> lines = p.Calls("LineTo");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].X1, a.x);
    EXPECT_EQ(lines[0].Y1, b.y);
    EXPECT_EQ(lines[0].Pen, plat::clRed);
    EXPECT_EQ(lines[0].Style, PortPenStyle::Dot);
    const std::vector<CanvasCall> t = p.Calls("TextOut");
    ASSERT_EQ(t.size(), 1u);
    EXPECT_NEAR(std::stod(t[0].Text), 4, 0.05);
    // One pixel apart: nothing.
    p.Press(a);
    p.box.canvas.Calls.clear();
    // Points only one pixel apart draw nothing at all.
    p.g.MouseUpScreen(a.x, a.y + 1);
    EXPECT_TRUE(p.box.canvas.Calls.empty());
}

// With the cursor at (3.9, 0.5), point 3, (4, 1), is the nearest of (0,0), (2,5), (4,1), (8,8).
// Starting at 0, a reversed range, an end past the point count or a missing curve each return 0.
// The range 4..4 returns 4.
TEST(Graph2DCursor, NearestSourcePoint) {
    ZoomPlot p;
    const PortPoint at = p.At(3.9, 0.5);
    p.g.AcquireCursorPosition(at.x, at.y);
    EXPECT_EQ(p.g.AcquireClosestPointToCursor("Simu", 1, 1, 4), 3);
    EXPECT_EQ(p.g.AcquireClosestXToCursor("Simu", 1, 1, 4), 3);
    EXPECT_EQ(p.g.AcquireClosestPointToCursor("Simu", 1, 0, 4), 0);
    EXPECT_EQ(p.g.AcquireClosestPointToCursor("Simu", 1, 3, 2), 0);
    EXPECT_EQ(p.g.AcquireClosestPointToCursor("Simu", 1, 1, 5), 0);
    EXPECT_EQ(p.g.AcquireClosestPointToCursor("Simu", 2, 1, 4), 0);
    EXPECT_EQ(p.g.AcquireClosestPointToCursor("Simu", 1, 4, 4), 4);
}

// Each probe has a twin with the same x on the other half of the circle, so only a 2-D distance
// picks the right one. The index is 1-based, hence pts[k - 1].
TEST(Graph2DCursor, OnACurveNotSortedByXCursorAndMarkerTakeTheNearestPoint) {
    // A circle of 20000 points from (1, 0) anticlockwise: x alone names two points.
    DrawnPlot p;
    std::vector<Point2DType> pts;
    for (int k = 0; k < 20000; ++k) pts.push_back({std::cos(k * 2 * std::numbers::pi / 20000), std::sin(k * 2 * std::numbers::pi / 20000)});
    p.Curve("Simu", pts);
    p.g.user_change_axis = true;
    p.g.Window_min = {-1.2, -1.2};
    p.g.Window_max = {1.2, 1.2};
    p.g.UpdateGraph();
    p.g.AddMarker();
    for (Point2DType at : {Point2DType{0.02, -1}, Point2DType{-0.6, -0.8}, Point2DType{0.6, 0.8}}) {
        SCOPED_TRACE(at.x);
        const PortPoint px = p.Px(at);
        p.g.AcquireCursorPosition(px.x, px.y);
        const int k = p.g.AcquireClosestXToCursor("Simu", 1, 1, 20000);
        ASSERT_GT(k, 0);
        EXPECT_LT(Distance2D(pts[static_cast<std::size_t>(k - 1)], at), 0.02);
        ASSERT_TRUE(p.g.PlaceMarkerOnSelectedCurve(1, "Simu", 1, {double(px.x), double(px.y)}));
        EXPECT_LT(Distance2D(p.g.TabMarker(1).Position_Marker, at), 0.02);
    }
}

}  // namespace
