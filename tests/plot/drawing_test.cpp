// Drawing of a plot: grid lines and numbers, axis titles, curves clipped at the
// frame, point marks, the legend and the print mode.
#include "plot_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace {

// The grid lines drawn: pen style and the fixed coordinate (x of a vertical line,
// y of a horizontal one), read from the move/line pairs of the grid pass.
struct GridLine {
    // Set by GridLines: true when the move and the line share their x, false when they share their
    // y.
    bool vertical;
    PortPenStyle style;
    // The shared coordinate in pixels; from and to are the two ends along the other axis, in the
    // order the move and the line gave them.
    int at;
    int from, to;
};

// Reads grid lines from the recorded calls. Each MoveTo directly followed by a LineTo drawn with a
// pen that is not solid counts as one grid line, so solid strokes (point marks, samples, curves)
// are left out. A zero-length stroke shares both coordinates and is pushed twice, once in each
// orientation.
std::vector<GridLine> GridLines(const RecordingCanvas& c) {
    std::vector<GridLine> out;
    // Written as i + 1 < size so that an empty call list never wraps the unsigned index.
    for (std::size_t i = 0; i + 1 < c.Calls.size(); ++i) {
        const CanvasCall& m = c.Calls[i];
        const CanvasCall& l = c.Calls[i + 1];
        // The pen style is read from the MoveTo, the half of the pair that starts the stroke.
        if (m.Op != "MoveTo" || l.Op != "LineTo" || m.Style == PortPenStyle::Solid) continue;
        if (m.X1 == l.X1) out.push_back({true, m.Style, m.X1, m.Y1, l.Y1});
        if (m.Y1 == l.Y1) out.push_back({false, m.Style, m.Y1, m.X1, l.X1});
    }
    return out;
}

// With a user window from 0.3 to 7.7, the grid steps run over 0..8, but only the values 1 to 7
// inside the window get lines and numbers.
TEST(Graph2DDrawing, LinearGridInsideAUserWindow) {
    DrawnPlot p;
    p.Curve("Simu", {{0, 0}, {8, 8}});
    p.g.user_change_axis = true;
    p.g.Window_min = {0.3, 0.3};
    p.g.Window_max = {7.7, 7.7};
    p.Redraw();
    // Asserted first because the line and number checks below depend on the grid span being 0..8.
    ASSERT_EQ(p.g.min_quad.x, 0);
    ASSERT_EQ(p.g.max_quad.x, 8);
    const Point2DType top = p.g.chgt_repere_CurveArea({0, 7.7}), bottom = p.g.chgt_repere_CurveArea({0, 0.3});
    std::set<int> xs, ys;
    for (const GridLine& l : GridLines(p.box.canvas)) {
        EXPECT_EQ(l.style, PortPenStyle::Dot);
        if (l.vertical) {
            xs.insert(l.at);
            // Vertical lines start and end on the window's y limits, not on the grid values 0 and
            // 8.
            EXPECT_EQ(l.from, Round(bottom.y));  // clipped to the y window
            EXPECT_EQ(l.to, Round(top.y));
        } else {
            ys.insert(l.at);
        }
    }
    std::set<int> wantX, wantY;
    for (int v = 1; v <= 7; ++v) {
        // Expected x positions truncate the mapped coordinate, while y positions come from the
        // fixture's Px, so the test holds the drawing code to these two roundings.
        wantX.insert(static_cast<int>(Trunc(p.g.chgt_repere_CurveArea({double(v), 1}).x)));
        wantY.insert(p.Px({1, double(v)}).y);
    }
    EXPECT_EQ(xs, wantX);
    EXPECT_EQ(ys, wantY);
    const std::vector<std::string> texts = p.box.canvas.Texts();
    // Each value appears twice, once on the x axis and once on the y axis, both written in the
    // default "%.2f" form.
    for (const char* n : {"1.00", "4.00", "7.00"}) EXPECT_EQ(std::count(texts.begin(), texts.end(), n), 2) << n;
    // 0 and 8 are grid values outside the window, so they get no number.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "0.00"), 0);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "8.00"), 0);
}

// A window from -0.3 to 0.3: the grid value -0.3 + 3 x 0.1 is 5.6E-17 in
// doubles; its number reads 0.
TEST(Graph2DDrawing, GridNumberWhereTheAxisCrossesZeroReadsZero) {
    DrawnPlot p;
    p.Curve("Simu", {{-0.3, -0.7}, {0.3, 0.7}});
    p.g.PoliceXAxis.FormatNb = p.g.PoliceYAxis.FormatNb = "%g";
    p.g.user_change_axis = true;
    p.g.Window_min = {-0.3, -0.7};
    p.g.Window_max = {0.3, 0.7};
    p.Redraw();
    const std::vector<std::string> texts = p.box.canvas.Texts();
    // Both windows cross zero, so "0" is expected once per axis.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "0"), 2);
    for (const std::string& t : texts) EXPECT_EQ(t.find("E-0"), std::string::npos) << t;
}

// A logarithmic x axis from 1 to 1000: the decades 10 and 100 get dashed lines, and the values
// 2..9 times each of 1, 10 and 100 get dotted lines, 24 positions in all.
TEST(Graph2DDrawing, LogarithmicGridDecadesDashedSubDecadesDotted) {
    DrawnPlot p;
    p.g.ModeDisplay = "Freq";
    p.g.PoliceXAxis.FormatNb = "%g";
    p.Curve("Simu", {{1, 1}, {1000, 2}});
    p.g.X_axis_Lin = false;
    p.Redraw();
    // The test needs the window to be exactly the data's decades, so that 1 and 1000 fall on the
    // frame.
    ASSERT_EQ(p.g.Window_min.x, 1);
    ASSERT_EQ(p.g.Window_max.x, 1000);
    std::set<int> dashed, dotted;
    for (const GridLine& l : GridLines(p.box.canvas))
        if (l.vertical) (l.style == PortPenStyle::Dash ? dashed : dotted).insert(l.at);
    auto px = [&](double x) { return p.Px({x, 1}).x; };
    // 1 and 1000 lie on the frame, so only the inner decades are expected dashed.
    EXPECT_EQ(dashed, (std::set<int>{px(10), px(100)}));
    std::set<int> subs;
    for (double d : {1.0, 10.0, 100.0})
        for (int m = 2; m <= 9; ++m) subs.insert(px(m * d));
    EXPECT_EQ(dotted, subs);
    const std::vector<std::string> texts = p.box.canvas.Texts();
    // With "%g" each decade number is written once; the y axis's "%.2f" numbers cannot match these
    // texts.
    for (const char* n : {"1", "10", "100", "1000"})
        EXPECT_EQ(std::count(texts.begin(), texts.end(), n), 1) << n;
    // Sub-decade lines carry no number: 20 is the first of them.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "20"), 0);
}

// The x title is written bold below the curve area, the y title rotated to orientation 900 left of
// it, and every other text, a grid number, below or left of the area.
TEST(Graph2DDrawing, GridNumbersSitBelowAndLeftOfTheCurveArea) {
    DrawnPlot p;
    p.Curve("Simu", {{0, 0}, {8, 8}});
    p.g.LabelXAxis = "Time";
    p.g.LabelYAxis = "Volts";
    p.g.ShowCurveLegend = false;
    p.Redraw();
    // The canvas y grows downward while Curve_Area_Start.y is measured from the bottom, so this is
    // the curve area's lower edge in canvas pixels.
    const double bottom = p.g.Screen_Height - p.g.Curve_Area_Start.y;
    for (const CanvasCall& t : p.Calls("TextOut")) {
        if (t.Text == "Time") {
            EXPECT_GT(t.Y1, bottom);
            EXPECT_TRUE(t.FontStyle & PortFontBold);
        } else if (t.Text == "Volts") {
            EXPECT_LT(t.X1, p.g.Curve_Area_Start.x);
            EXPECT_EQ(t.FontOrientation, 900);
        } else {
            EXPECT_TRUE(t.Y1 >= bottom || t.X1 < p.g.Curve_Area_Start.x) << t.Text;
        }
        // Whole inside the box, the number at the right end of the x axis included.
        EXPECT_GE(t.X1, 0) << t.Text;
        // The right end of each text must stay 2 pixels inside the box's width.
        EXPECT_LE(t.X1 + p.box.canvas.TextWidth(t.Text), p.g.Screen_Width - 2) << t.Text;
        EXPECT_EQ(t.Op, "TextOut");
    }
    // Checks the canvas state after the whole redraw, so a rotated text that left its orientation
    // set would fail here.
    EXPECT_EQ(p.box.canvas.FontOrientation, 0);  // put back after each rotated text
}

// The numbers at the ends of the y axis stay inside the box: the top one does
// not run over its edge, and the bottom one does not run into the first number
// of the x axis in the corner (where "-45.000" covered "1.00").
TEST(Graph2DDrawing, CornerNumbersOfBothAxesStayApartAndInside) {
    // Checked with a linear and with a logarithmic x axis, since the corner numbers differ between
    // them.
    for (const bool logX : {false, true}) {
        SCOPED_TRACE(logX);
        DrawnPlot p;
        // y from -45 to 0 gives wide negative numbers at the lower left corner, next to the first
        // x number.
        p.Curve("Simu", {{1, -45}, {1e5, 0}});
        p.g.X_axis_Lin = !logX;
        p.g.ShowCurveLegend = false;
        p.Redraw();
        const double bottom = p.g.Screen_Height - p.g.Curve_Area_Start.y;
        struct Box {
            int x1, y1, x2, y2;
            std::string text;
        };
        std::vector<Box> xNumbers, yNumbers;
        // Every text box is given the height of "0", as the recording canvas measures it.
        const int h = p.box.canvas.TextHeight("0");
        for (const CanvasCall& t : p.Calls("TextOut")) {
            // Rotated texts are the axis titles; only numbers are boxed.
            if (t.FontOrientation != 0) continue;
            const Box b{t.X1, t.Y1, t.X1 + p.box.canvas.TextWidth(t.Text), t.Y1 + h, t.Text};
            EXPECT_GE(b.y1, 0) << b.text;
            EXPECT_LE(b.y2, p.g.Screen_Height) << b.text;
            (t.Y1 >= bottom ? xNumbers : yNumbers).push_back(b);
        }
        // Both lists need two numbers or more, or the overlap loop below would prove nothing.
        ASSERT_GE(xNumbers.size(), 2u);
        ASSERT_GE(yNumbers.size(), 2u);
        // Strict comparisons: two boxes that only touch on an edge do not count as overlapping.
        for (const Box& x : xNumbers)
            for (const Box& y : yNumbers)
                EXPECT_FALSE(x.x1 < y.x2 && y.x1 < x.x2 && x.y1 < y.y2 && y.y1 < x.y2) << x.text << " and " << y.text;
    }
}

// Long y-axis numbers ("100000000.00" on a logarithmic axis up to 1e8) widen
// their column: each ends left of the curve area instead of running into it.
// Numbers far wider than a column (28 digits of "%f" at 1E20) take the short
// form instead.
TEST(Graph2DDrawing, WideYNumbersWidenTheirColumn) {
    // Cases: a logarithmic and a linear y axis up to 1e8 in "%.2f", and linear axes up to 1e20 and
    // down to 1e-20 in "%f".
    const struct {
        bool logY;
        double low, top;
        const char* format;
    } cases[] = {{true, 1, 1e8, "%.2f"}, {false, 1, 1e8, "%.2f"}, {false, 0, 1e20, "%f"}, {false, 0, 1e-20, "%f"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.top);
        DrawnPlot p;
        p.Curve("Simu", {{0, c.low}, {10, c.top}});
        p.g.Y_axis_Lin = !c.logY;
        p.g.PoliceYAxis.FormatNb = c.format;
        p.g.ShowCurveLegend = false;
        p.Redraw();
        const double bottom = p.g.Screen_Height - p.g.Curve_Area_Start.y;
        int numbers = 0;
        for (const CanvasCall& t : p.Calls("TextOut")) {
            // Skips the rotated title and the x numbers, which sit at or below the area's lower
            // edge.
            if (t.FontOrientation != 0 || t.Y1 >= bottom) continue;
            ++numbers;
            // Each y number must end at or left of the curve area's left edge.
            EXPECT_LE(t.X1 + p.box.canvas.TextWidth(t.Text), p.g.Curve_Area_Start.x) << t.Text;
            EXPECT_GE(t.X1, 0) << t.Text;
        }
        EXPECT_GE(numbers, 2);
    }
}

// A 300 by 200 plot over 0..0.0005: the numbers that are written, sorted by their left end, must
// leave at least one pixel between neighbours.
TEST(Graph2DDrawing, CrowdedXNumbersAreThinnedNeverOverlapped) {
    // Ten grid steps of long numbers on a narrow plot: some numbers are left
    // out, the first stays, and no two written numbers touch.
    DrawnPlot p(300, 200);
    p.Curve("Simu", {{0, 0}, {0.0005, 1}});
    p.g.PoliceXAxis.FormatNb = "suffix_1";
    p.g.ShowCurveLegend = false;
    p.Redraw();
    const double bottom = p.g.Screen_Height - p.g.Curve_Area_Start.y;
    std::vector<std::pair<int, int>> spans;
    for (const CanvasCall& t : p.Calls("TextOut"))
        if (t.Y1 >= bottom && t.FontOrientation == 0) spans.push_back({t.X1, t.X1 + p.box.canvas.TextWidth(t.Text)});
    std::sort(spans.begin(), spans.end());
    ASSERT_GE(spans.size(), 2u);
    // The next number's start must lie strictly right of the previous one's end.
    for (std::size_t i = 1; i < spans.size(); ++i) EXPECT_GT(spans[i].first, spans[i - 1].second) << i;
}

// Frame from x 100 to 500 and y 300 down to 50. In the "gauche" cases the first point is outside
// and the second inside; in "droite" it is the other way round. Example: (200,100) to (300,-100)
// falls 2 in y per 1 in x, so it reaches y 50 at x 225; (150,400) to (250,200) reaches y 300 at x
// 200.
TEST(Graph2DDrawing, FrameIntersection) {
    const Point2DType cmin{100, 300}, cmax{500, 50};
    const struct {
        Point2DType p1, p2;
        const char* dir;
        Point2DType want;
    } cases[] = {
        {{50, 200}, {150, 200}, "gauche", {100, 200}},   // flat, enters on the left
        {{450, 100}, {550, 100}, "droite", {500, 100}},  // flat, leaves on the right
        {{200, 100}, {300, -100}, "droite", {225, 50}},  // rises through the top edge
        {{200, 100}, {300, 500}, "droite", {250, 300}},  // falls through the bottom edge
        {{50, 150}, {150, 250}, "gauche", {100, 200}},   // enters through the left edge
        {{150, 400}, {250, 200}, "gauche", {200, 300}},  // enters through the bottom edge
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dir);
        // Called as a static member; no plot object is needed.
        const Point2DType r = Graph2D::FindIntersectionCadre(c.p1, c.p2, cmin, cmax, c.dir);
        EXPECT_DOUBLE_EQ(r.x, c.want.x);
        EXPECT_DOUBLE_EQ(r.y, c.want.y);
    }
}

// Window 0..10 on both axes: one curve leaves through the top edge, one lies wholly below it, one
// has an infinite middle point.
TEST(Graph2DDrawing, CurvesAreClippedAtTheFrame) {
    DrawnPlot p;
    // 0..10 in both axes; the last point far above the window.
    p.Curve("Simu", {{0, 0}, {4, 4}, {6, 1e6}});
    p.Curve("Simu", {{0, -5}, {10, -6}});  // wholly below
    p.Curve("Simu", {{0, 5}, {5, std::numeric_limits<double>::infinity()}, {10, 5}});
    p.g.user_change_axis = true;
    p.g.Window_min = {0, 0};
    p.g.Window_max = {10, 10};
    p.Redraw();
    std::vector<CanvasCall> lines = p.Calls("Polyline");
    const Point2DType top = p.g.chgt_repere_CurveArea({0, 10});
    ASSERT_EQ(lines.size(), 1u);  // the curve below draws nothing, the infinite point leaves its segments out
    ASSERT_EQ(lines[0].Points.size(), 3u);
    // The second vertex is the data point (4,4), unchanged.
    EXPECT_EQ(lines[0].Points[1].x, p.Px({4, 4}).x);
    EXPECT_EQ(lines[0].Points[2].y, Round(top.y));  // ends on the top edge
    // From (4,4) to (6,1e6) the top at y 10 is reached at about x 4.000012, so the end point lies
    // within one pixel of the vertex before it.
    EXPECT_NEAR(lines[0].Points[2].x, lines[0].Points[1].x, 1.0);
}

// (1,5) to (3,20) leaves through the top near x 1.667; the segment (3,20) to (3,5) comes back in.
// The polyline keeps three points, so it goes from the exit point straight to (3,5), with no
// vertex at (3,10).
TEST(Graph2DDrawing, VerticalSegmentIntoTheWindowGoesOnFromThePen) {
    DrawnPlot p;
    // Up through the top edge, then straight down back into the window.
    p.Curve("Simu", {{1, 5}, {3, 20}, {3, 5}});
    p.g.user_change_axis = true;
    p.g.Window_min = {0, 0};
    p.g.Window_max = {10, 10};
    p.g.ShowCurveLegend = false;
    p.Redraw();
    const std::vector<CanvasCall> lines = p.Calls("Polyline");
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].Points.size(), 3u);
    // The middle vertex is the exit on the top edge.
    EXPECT_EQ(lines[0].Points[1].y, Round(p.g.chgt_repere_CurveArea({0, 10}).y));
    EXPECT_EQ(lines[0].Points[2].x, p.Px({3, 5}).x);
    EXPECT_EQ(lines[0].Points[2].y, p.Px({3, 5}).y);
}

// Marks drawn at (100,50). An unknown form draws an ellipse; radius 0 gives the radius 1 box
// 99..101; "Carre" 4 gives 96..104; "Plus" starts at the top of its vertical stroke; "Croix" and
// "Triangle" reach 3 pixels out for radius 4.
TEST(Graph2DDrawing, PointFormsAndLines) {
    DrawnPlot p;
    RecordingCanvas& c = p.box.canvas;
    const struct {
        const char* form;
        int rayon;
        const char* op;
        int x1, y1, x2, y2;
    } cases[] = {
        {"Ellipse", 3, "Ellipse", 97, 47, 103, 53},
        {"Unknown", 3, "Ellipse", 97, 47, 103, 53},
        {"Ellipse", 0, "Ellipse", 99, 49, 101, 51},  // radius 1 below 2
        {"Carre", 4, "Rectangle", 96, 46, 104, 54},
        {"Plus", 4, "MoveTo", 100, 46, 0, 0},
        {"Croix", 4, "MoveTo", 97, 53, 0, 0},
        {"Triangle", 4, "Polygon", 97, 52, 103, 46},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.form);
        c.Calls.clear();
        // The pen is made dashed first, so the Solid check shows that DrawPoint sets its own
        // style.
        c.SetPenStyle(PortPenStyle::Dash);
        p.g.DrawPoint({100, 50}, k.form, k.rayon, plat::clRed);
        ASSERT_FALSE(c.Calls.empty());
        const CanvasCall& first = c.Calls.front();
        EXPECT_EQ(first.Op, k.op);
        EXPECT_EQ(first.Style, PortPenStyle::Solid);
        EXPECT_EQ(first.Pen, plat::clRed);
        if (first.Op == "Polygon") {
            ASSERT_EQ(first.Points.size(), 3u);
            EXPECT_EQ(first.Points[0].x, k.x1);
            EXPECT_EQ(first.Points[0].y, k.y1);
            EXPECT_EQ(first.Points[1].x, k.x2);
            EXPECT_EQ(first.Points[2].y, k.y2);
        } else {
            EXPECT_EQ(first.X1, k.x1);
            EXPECT_EQ(first.Y1, k.y1);
            if (first.Op != "MoveTo") {
                EXPECT_EQ(first.X2, k.x2);
                EXPECT_EQ(first.Y2, k.y2);
            }
        }
    }
    // Widths 0 and -3 are drawn with width 1; 3 stays 3.
    for (int width : {0, -3, 3}) {
        c.Calls.clear();
        p.g.DrawLine({10.9, 20.7}, {30.2, -40.6}, "Dash", width, plat::clBlue);
        const std::vector<CanvasCall> l = c.Only("LineTo");
        ASSERT_EQ(l.size(), 1u);
        EXPECT_EQ(l[0].PenWidth, width <= 0 ? 1 : width);
        EXPECT_EQ(l[0].Style, PortPenStyle::Dash);
        // Coordinates are truncated toward zero: 30.2 gives 30, -40.6 gives -40 and 10.9 gives 10.
        EXPECT_EQ(l[0].X1, 30);
        EXPECT_EQ(l[0].Y1, -40);
        EXPECT_EQ(c.Only("MoveTo")[0].X1, 10);
    }
}

// A dashed curve with "Plus" marks: the polyline stays dashed while the marks use a solid pen of
// the curve's colour.
TEST(Graph2DDrawing, DashedCurveWithMarksKeepsItsPen) {
    DrawnPlot p;
    p.Curve("Simu", {{0, 0}, {5, 5}, {10, 2}});
    CourbeProperties& look = p.g.CourbesSimuProperties(1);
    look.CurveForm = "psDash";
    look.PointVisible = true;
    look.PointForm = "Plus";
    look.RayonPoint = 3;
    p.g.ShowCurveLegend = false;
    p.g.user_change_axis = true;
    p.g.Window_min = {0, 0};
    p.g.Window_max = {10, 10};
    p.Redraw();
    const std::vector<CanvasCall> lines = p.Calls("Polyline");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Style, PortPenStyle::Dash);
    ASSERT_EQ(lines[0].Points.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // Source points are numbered from 1.
        const Point2DType d = p.g.ReturnPointSource("Simu", 1, i + 1);
        EXPECT_EQ(lines[0].Points[static_cast<std::size_t>(i)].x, p.Px(d).x);
        EXPECT_EQ(lines[0].Points[static_cast<std::size_t>(i)].y, p.Px(d).y);
    }
    // Each point (the last included) carries its "Plus": two strokes of solid pen.
    int marks = 0;
    for (const CanvasCall& l : p.Calls("LineTo"))
        if (l.Pen == DrawnColor(look.Color) && l.Style == PortPenStyle::Solid) ++marks;
    // 3 points times 2 strokes; a mark missing on the last point would give 4.
    EXPECT_EQ(marks, 6);
}

// A single point has no segment, so there is no polyline, only its ellipse.
TEST(Graph2DDrawing, OnePointCurveShowsOnlyItsMark) {
    DrawnPlot p;
    p.Curve("Simu", {{1, 1}});
    p.g.CourbesSimuProperties(1).PointVisible = true;
    p.g.CourbesSimuProperties(1).PointForm = "Ellipse";
    p.g.ShowCurveLegend = false;
    p.Redraw();
    EXPECT_TRUE(p.Calls("Polyline").empty());
    EXPECT_EQ(p.Calls("Ellipse").size(), 1u);
}

TEST(Graph2DDrawing, LegendBoxForTwoCurves) {
    DrawnPlot p;
    p.Curve("Simu", {{0, 0}, {1, 1}});
    p.Curve("Meas", {{0, 1}, {1, 0}});
    p.g.CourbesSimuProperties(1).Name = "V(out)";
    p.g.CourbesMeasProperties(1).Name = "measured";
    p.g.CourbesMeasProperties(1).PointVisible = true;
    p.Redraw();
    const int h = p.g.SizeToHeightInPixels(p.g.PoliceLegend.Size);  // 13 at 96 pixels per inch
    // Two entries of 4 + h each plus 10. Width: 10 + 20 + 4 plus 8 character widths, 8 being the
    // length of "measured", the longer name. With h 13, HL is 44.
    const int HL = 10 + (4 + h) * 2, WL = 10 + 20 + 4 + 8 * p.box.canvas.CharWidth;
    const double right = p.g.Curve_Area_Start.x + p.g.Curve_Area_Width;
    const double top = p.g.Screen_Height - (p.g.Curve_Area_Start.y + p.g.Curve_Area_Height);
    // The default corner is the top right: the box sits 10 pixels in from the area's right and top
    // edges.
    const int L = static_cast<int>(Round(right - 10 - WL)), T = static_cast<int>(Round(top + 10));
    // The curve area's frame is also a rectangle; the legend box is the last one drawn.
    std::vector<CanvasCall> boxes = p.Calls("Rectangle");
    ASSERT_FALSE(boxes.empty());
    const CanvasCall& b = boxes.back();
    EXPECT_EQ(b.X1, L);
    EXPECT_EQ(b.Y1, T);
    EXPECT_EQ(b.X2, L + WL);
    EXPECT_EQ(b.Y2, T + HL);
    std::vector<CanvasCall> names;
    for (const CanvasCall& t : p.Calls("TextOut"))
        if (t.Text == "V(out)" || t.Text == "measured") names.push_back(t);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0].Text, "V(out)");
    // Names start 29 pixels right of the box's left edge and 5 below its top; each further entry
    // is 4 + h lower.
    EXPECT_EQ(names[0].X1, L + 29);
    EXPECT_EQ(names[0].Y1, T + 5);
    EXPECT_EQ(names[1].Y1, T + 5 + 4 + h);
    // Sample line of the second entry, and its point mark in the legend's brush.
    const int y2 = static_cast<int>(Round(names[1].Y1 + h / 2.0));
    bool sample = false;
    for (const CanvasCall& l : p.Calls("LineTo"))
        if (l.X1 == L + 25 && l.Y1 == y2 && l.Pen == DrawnColor(p.g.CourbesMeasProperties(1).Color)) sample = true;
    EXPECT_TRUE(sample);
    p.g.ShowOrHideAllCurve("hide", "Simu");
    p.g.ShowOrHideAllCurve("hide", "Meas");
    p.Redraw();
    // With every curve hidden no legend is drawn.
    EXPECT_EQ(p.Calls("Rectangle").size(), 1u);  // only the curve area
}

// Each corner puts the box 10 pixels in from the two curve area edges it touches; the out-of-range
// position 9 places it like the top right.
TEST(Graph2DDrawing, LegendCorners) {
    const struct {
        PositionOnGraph pos;
        bool left, top;
    } cases[] = {{HautGauche, true, true},
                 {HautDroite, false, true},
                 {BasGauche, true, false},
                 {BasDroite, false, false},
                 {static_cast<PositionOnGraph>(9), false, true}};
    for (const auto& c : cases) {
        DrawnPlot p;
        p.Curve("Simu", {{0, 0}, {1, 1}});
        p.g.CourbesSimuProperties(1).Name = "a";
        p.g.PositionCurveLegend = c.pos;
        p.Redraw();
        const CanvasCall b = p.Calls("Rectangle").back();
        const double left = p.g.Curve_Area_Start.x, right = left + p.g.Curve_Area_Width;
        const double bottom = p.g.Screen_Height - p.g.Curve_Area_Start.y, top = bottom - p.g.Curve_Area_Height;
        EXPECT_EQ(c.left ? b.X1 : b.X2, Round(c.left ? left + 10 : right - 10)) << c.pos;
        EXPECT_EQ(c.top ? b.Y1 : b.Y2, Round(c.top ? top + 10 : bottom - 10)) << c.pos;
    }
}

TEST(Graph2DDrawing, PrintModeSizesAndWidths) {
    DrawnPlot p;
    p.Curve("Simu", {{0, 0}, {1, 1}});
    p.g.CourbesSimuProperties(1).Name = "a";
    p.g.GoInPrintMode();
    EXPECT_TRUE(p.g.InPrintMode());
    // Print mode sets titles and legend to size 12 and axis numbers to size 13.
    EXPECT_EQ(p.g.PoliceLabelXAxis.Size, 12);
    EXPECT_EQ(p.g.PoliceLabelYAxis.Size, 12);
    EXPECT_EQ(p.g.PoliceLegend.Size, 12);
    EXPECT_EQ(p.g.PoliceXAxis.Size, 13);
    EXPECT_EQ(p.g.PoliceYAxis.Size, 13);
    p.Redraw();
    // In print mode the curve's polyline is drawn with width 2.
    EXPECT_EQ(p.Calls("Polyline").at(0).PenWidth, 2);
    bool sampleWidth1 = false;  // the legend sample keeps the curve's width
    for (const CanvasCall& l : p.Calls("LineTo"))
        if (l.Pen == DrawnColor(p.g.CourbesSimuProperties(1).Color)) sampleWidth1 = l.PenWidth == 1;
    EXPECT_TRUE(sampleWidth1);
    for (const CanvasCall& t : p.Calls("TextOut"))
        if (t.Text == "1.00") {
            EXPECT_EQ(t.FontSize, 13);
        }
    p.g.ExitPrintMode();
    EXPECT_FALSE(p.g.InPrintMode());
    for (int s : {p.g.PoliceLabelXAxis.Size, p.g.PoliceLabelYAxis.Size, p.g.PoliceLegend.Size, p.g.PoliceXAxis.Size,
                  p.g.PoliceYAxis.Size})
        EXPECT_EQ(s, 10);
    p.Redraw();
    EXPECT_EQ(p.Calls("Polyline").at(0).PenWidth, 1);
}

// After a zoom, a changed x bound, four x divisions and a second zoom, RedrawWithDefaultOptions
// clears the user window, sets divisions to 1, restores the stored zoom mode and refits x to the
// data's maximum 8.
TEST(Graph2DDrawing, DefaultOptionsRedrawFollowsTheData) {
    DrawnPlot p;
    p.Curve("Simu", {{0, 0}, {8, 8}});
    p.g.activate_zoom_action("ZoomIn");
    p.g.ChangeAxisBound("X", "Max", 2);
    p.g.divideXaxis = 4;
    p.g.activate_zoom_action("ZoomIn");
    p.g.RedrawWithDefaultOptions();
    EXPECT_FALSE(p.g.user_change_axis);
    EXPECT_EQ(p.g.divideXaxis, 1);
    EXPECT_EQ(p.g.Curseur.ZoomMode, p.g.Curseur.ZoomModeMem);
    EXPECT_EQ(p.g.Window_max.x, 8);
}

}  // namespace
