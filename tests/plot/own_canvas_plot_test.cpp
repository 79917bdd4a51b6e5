// The own-canvas plot of the result windows: transforms, automatic axes, grid,
// curves of each form and the legend, on a recording canvas.
#include "plot/own_canvas_plot.h"
#include "util/recording_canvas.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(OwnCanvasPlot, TransformsMapTheWindowInsideTenPixelMarginsAndBack) {
    const OwnCanvasFrame f;  // 700 x 600, window 0..1 on both axes
    struct Case {
        Point2DType data, pixel;
    } cases[] = {{{0, 0}, {10, 590}}, {{1, 1}, {690, 10}}, {{0.5, 0.5}, {350, 300}}, {{0.25, 0.75}, {180, 155}}};
    for (const Case& c : cases) {
        const Point2DType p = OwnCanvasDataToPixel(f, c.data);
        EXPECT_EQ(p.x, c.pixel.x);
        EXPECT_EQ(p.y, c.pixel.y);
        const Point2DType back = OwnCanvasPixelToData(f, c.pixel);
        EXPECT_DOUBLE_EQ(back.x, c.data.x);
        EXPECT_DOUBLE_EQ(back.y, c.data.y);
    }
    // Halves go to the even pixel: 10 + 680 x 0.5/680 = 10.5 -> 10, 11.5 -> 12.
    EXPECT_EQ(OwnCanvasDataToPixel(f, {0.5 / 680, 0}).x, 10);
    EXPECT_EQ(OwnCanvasDataToPixel(f, {1.5 / 680, 0}).x, 12);
}

TEST(OwnCanvasPlot, AutomaticAxisFollowsTheExtentOrFallsBackForAFlatOne) {
    struct Case {
        double lo, hi, min, max, step;
    } cases[] = {
        {0.12, 0.73, 0.1, 0.8, 0.1},  // span 0.61: step 0.1
        {0, 1.5, 0, 1.6, 0.2},        // mantissa 1.5: step 0.2
        {-3, 17, -5, 20, 5},          // mantissa 2: step 5
        {0, 0, -1, 1, 0.5},           // flat at 0
        {3.3, 3.3, 0, 5, 0.5},        // flat: 0 up to the 5 of its decade
        {-3.3, -3.3, -5, 0, 0.5},     // its mirror below 0, which holds the curve
        {0.015, 0.015, 0, 0.02, 0.002},
        {7e-9, 7e-9, 0, 1e-8, 1e-9},
        // 100 ns: the double 1e-7 lies just below its decade, yet it is 1 x 1e-7.
        {0, 100e-9, 0, 100e-9, 20e-9},
        {1e-7, 1e-7, 0, 2e-7, 2e-8},
    };
    for (const Case& c : cases) {
        const OwnCanvasAxis a = OwnCanvasAutoAxis(c.lo, c.hi);
        EXPECT_DOUBLE_EQ(a.Min, c.min) << c.lo << " " << c.hi;
        EXPECT_DOUBLE_EQ(a.Max, c.max) << c.lo << " " << c.hi;
        EXPECT_DOUBLE_EQ(a.Step, c.step) << c.lo << " " << c.hi;
    }
}

TEST(OwnCanvasPlot, GridLinesLabelsAndTitlesSitWhereTheConstantsSay) {
    RecordingCanvas c;
    const OwnCanvasFrame f{700, 600, 0.1, 0.8, 0.1, 0.8};
    OwnCanvasStyle style;
    style.XTitle = "Time (s)";
    style.YTitle = "Amplitude (V or A)";
    DrawOwnCanvasGrid(c, f, {0.1, 0.1}, style);
    // Eight vertical lines (0.1 .. 0.8) and seven horizontal ones (0.2 .. 0.8).
    const auto moves = c.Only("MoveTo");
    ASSERT_EQ(moves.size(), 15u);
    EXPECT_EQ(moves[0].X1, 10);
    EXPECT_EQ(moves[0].Y1, 590);
    EXPECT_EQ(moves[7].X1, 690);
    EXPECT_EQ(moves[8].X1, 10);  // first horizontal line, at 0.2
    EXPECT_EQ(moves[8].Y1, 507);  // 590 - 580/7
    EXPECT_EQ(moves[0].Style, PortPenStyle::Dot);
    const auto texts = c.Only("TextOut");
    ASSERT_EQ(texts.size(), 8u + 1 + 7 + 1);
    EXPECT_EQ(texts[0].Text, "0.10");
    EXPECT_EQ(texts[0].Y1, 590 - 15);
    // The last label would end past the right edge: it ends 2 pixels inside it.
    EXPECT_EQ(texts[7].Text, "0.80");
    EXPECT_EQ(texts[7].X1, 700 - 4 * 7 - 2);
    EXPECT_EQ(texts[8].Text, "Time (s)");
    EXPECT_EQ(texts[8].X1, 690 - 27 - 74);  // 0.8 - 0.04 x 0.7 = 0.772 -> pixel 663
    EXPECT_EQ(texts[9].X1, 10);
    EXPECT_EQ(texts[9].Y1, 509);
    EXPECT_EQ(texts.back().Text, "Amplitude (V or A)");
    EXPECT_EQ(texts.back().X1, 30);
    EXPECT_EQ(texts.back().Y1, 30);

    // The eye diagram draws one more horizontal line above its window.
    RecordingCanvas eye;
    style.YLinesAdjust = 1;
    DrawOwnCanvasGrid(eye, f, {0.1, 0.1}, style);
    EXPECT_EQ(eye.Only("MoveTo").size(), 16u);
}

// Long time labels on a narrow plot ("28.30n" ran into "30.57n"): labels that
// would touch the one before are left out, the first one stays.
TEST(OwnCanvasPlot, CrowdedXLabelsAreThinnedNeverOverlapped) {
    RecordingCanvas c;
    const OwnCanvasFrame f{300, 200, 0, 1, 0, 1};
    OwnCanvasStyle style;
    style.LabelX = [](double x) { return std::to_string(static_cast<int>(x * 100 + 0.5)) + ".30n"; };
    DrawOwnCanvasGrid(c, f, {0.1, 0.5}, style);
    std::vector<std::pair<int, int>> spans;
    for (const CanvasCall& t : c.Only("TextOut"))
        if (t.Y1 == 190 - 15) spans.push_back({t.X1, t.X1 + c.TextWidth(t.Text)});
    ASSERT_GE(spans.size(), 3u);
    EXPECT_EQ(spans.front().first, 10);
    for (std::size_t i = 1; i < spans.size(); ++i) EXPECT_GT(spans[i].first, spans[i - 1].second) << i;
    EXPECT_LE(spans.back().second, 300);
    // Eleven grid lines are drawn all the same.
    EXPECT_EQ(c.Only("MoveTo").size(), 11u + 2);
}

// The eye of a 1 ns bit spans -1.5 .. 1.5 ns in steps of 0.5 ns: the grid value
// at the crossing sums to a residue of 2e-25, which the label wrote as such.
TEST(OwnCanvasPlot, GridValueWhereTheAxisCrossesZeroReadsZero) {
    RecordingCanvas c;
    const OwnCanvasFrame f{1000, 700, -1.5e-9, 1.5e-9, -0.3, 0.3};
    DrawOwnCanvasGrid(c, f, {5e-10, 0.1}, OwnCanvasStyle{});
    const std::vector<std::string> texts = c.Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "0"), 2);  // on both axes
    for (const std::string& t : texts) EXPECT_EQ(t.find("E-"), std::string::npos) << t;
}

TEST(OwnCanvasPlot, LegendEntriesFollowTheCurvesInTheirColours) {
    RecordingCanvas c;
    const std::vector<OwnCanvasCurve> curves = {
        {nullptr, 0, 0x0000FF, "Sim. - v(out)", 0}, {nullptr, 0, 0x008000, "Sim. - v(in)", 0},
        {nullptr, 0, 0xFF0000, "Meas. - Vout", 0}};
    DrawOwnCanvasLegend(c, OwnCanvasFrame{}, curves, OwnCanvasStyle{});
    const auto texts = c.Only("TextOut");
    const auto circles = c.Only("Ellipse");
    ASSERT_EQ(texts.size(), 3u);
    for (int j = 0; j < 3; ++j) {
        const int y = 20 * (j + 1) + 10;
        EXPECT_EQ(texts[j].X1, 520);
        EXPECT_EQ(texts[j].Y1, y - 8);
        EXPECT_EQ(texts[j].Text, curves[j].Name);
        EXPECT_EQ(texts[j].FontColor, curves[j].Color);
        EXPECT_EQ(circles[j].X1, 488);
        EXPECT_EQ(circles[j].Y1, y - 2);
        EXPECT_EQ(circles[j].Pen, curves[j].Color);
    }
    // The parametric viewer's legend starts from the left.
    RecordingCanvas left;
    OwnCanvasStyle param;
    param.LegendFromRight = 0;
    DrawOwnCanvasLegend(left, OwnCanvasFrame{}, curves, param);
    EXPECT_EQ(left.Only("TextOut")[0].X1, 100);
    EXPECT_EQ(left.Only("MoveTo")[0].X1, 50);
}

// A dense curve: every pixel step of the line is drawn, circles only a few
// pixels apart (one per point, 50000, before).
TEST(OwnCanvasPlot, DenseMarkedPointsKeepTheLineAndThinTheCircles) {
    const OwnCanvasFrame f;  // 700 x 600
    std::vector<Point2DType> pts(50000);
    for (std::size_t i = 0; i < pts.size(); ++i) pts[i] = {i / 49999.0, 0.5};
    RecordingCanvas canvas;
    DrawOwnCanvasCurve(canvas, f, {pts.data(), 50000, 0, "", 0}, OwnCurveForm::MarkedPoints);
    EXPECT_EQ(canvas.Only("LineTo").size(), 680u);  // one per pixel column after the first
    const std::size_t circles = canvas.Only("Ellipse").size();
    EXPECT_GE(circles, 680u / 3);
    EXPECT_LE(circles, 680u / 3 + 2);
}

TEST(OwnCanvasPlot, CurveFormsDrawPolylinesBarsTracesAndMarkedPoints) {
    const OwnCanvasFrame f;
    const Point2DType pts[] = {{0, 0}, {0.5, 0.5}, {0.25, 1}, {1, 0.25}};
    struct Case {
        OwnCurveForm form;
        double width;
        const char* op;
        std::size_t count;
    } cases[] = {
        {OwnCurveForm::Polyline, 0, "Polyline", 1},
        {OwnCurveForm::Bars, 0.1, "Rectangle", 3},   // the bar of density 0 is a line
        {OwnCurveForm::Bars, 1e-6, "Rectangle", 0},  // narrower than a pixel: lines
        {OwnCurveForm::FoldedTraces, 0, "Polyline", 2},  // x goes back at the third point
        {OwnCurveForm::MarkedPoints, 0, "Ellipse", 4},
    };
    for (const Case& c : cases) {
        RecordingCanvas canvas;
        DrawOwnCanvasCurve(canvas, f, {pts, 4, 0, "", c.width}, c.form);
        EXPECT_EQ(canvas.Only(c.op).size(), c.count) << c.op;
    }
    // Each trace is one polyline through its pixels; a point on the pixel of the
    // one before it is left out, except where it ends the trace.
    const Point2DType dense[] = {{0, 0}, {0.0001, 0}, {0.5, 0.5}, {0.5001, 0.5}, {0.25, 1}, {1, 0.25}, {1.0001, 0.25}};
    RecordingCanvas traces;
    DrawOwnCanvasCurve(traces, f, {dense, 7, 0, "", 0}, OwnCurveForm::FoldedTraces);
    const auto lines = traces.Only("Polyline");
    ASSERT_EQ(lines.size(), 2u);
    const std::vector<std::vector<std::pair<int, int>>> expected = {{{10, 590}, {350, 300}, {350, 300}},
                                                                   {{180, 10}, {690, 445}, {690, 445}}};
    for (std::size_t k = 0; k < 2; ++k) {
        std::vector<std::pair<int, int>> got;
        for (const PortPoint& q : lines[k].Points) got.emplace_back(q.x, q.y);
        EXPECT_EQ(got, expected[k]) << "trace " << k;
    }
    RecordingCanvas bars;
    DrawOwnCanvasCurve(bars, f, {pts + 1, 1, 0, "", 0.1}, OwnCurveForm::Bars);
    const auto r = bars.Only("Rectangle");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].X1, 316);  // 0.45 -> 316, 0.55 -> 384 (halves to even)
    EXPECT_EQ(r[0].X2, 384);
    EXPECT_EQ(r[0].Y1, 300);
    EXPECT_EQ(r[0].Y2, 590);  // the bar stands on y = 0
    RecordingCanvas thin;
    DrawOwnCanvasCurve(thin, f, {pts + 1, 1, 0, "", 1e-6}, OwnCurveForm::Bars);
    ASSERT_EQ(thin.Only("LineTo").size(), 1u);
    EXPECT_EQ(thin.Only("LineTo")[0].Y1, 300);
}

TEST(OwnCanvasPlot, AnEmptyWindowDrawsOnlyTheFrameAndTheLegend) {
    RecordingCanvas c;
    const Point2DType pts[] = {{0, 0}, {1, 1}};
    const std::vector<OwnCanvasCurve> curves = {{pts, 2, 0x0000FF, "Sim. - a", 0}};
    EXPECT_FALSE(DrawOwnCanvasPlot(c, OwnCanvasFrame{700, 600, 5, 2, 0, 1}, {0.5, 0.5}, curves, OwnCanvasStyle{}));
    EXPECT_EQ(c.Only("Rectangle").size(), 1u);
    EXPECT_TRUE(c.Only("Polyline").empty());
    ASSERT_EQ(c.Only("TextOut").size(), 1u);
    EXPECT_EQ(c.Only("TextOut")[0].Text, "Sim. - a");

    RecordingCanvas ok;
    EXPECT_TRUE(DrawOwnCanvasPlot(ok, OwnCanvasFrame{}, {0.5, 0.5}, curves, OwnCanvasStyle{}));
    ASSERT_EQ(ok.Only("Polyline").size(), 1u);
    EXPECT_EQ(ok.Only("Polyline")[0].Pen, 0x0000FFu);
    EXPECT_EQ(ok.Only("Polyline")[0].Style, PortPenStyle::Solid);
}

}  // namespace
