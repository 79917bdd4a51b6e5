// The de-embedding graph: decade rounding, automatic and user bounds, the
// value-pixel mapping, grid lines and labels, curves, legend and read-out.
#include "sparam/deembed/deembed_graph.h"

#include "util/eng_number.h"
#include "util/errors.h"
#include "util/recording_canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

TEST(DeembedGraph, DecadeRounding) {
    struct Case {
        double x, below, above;
    };
    const Case cases[] = {{50, 10, 100},     {10, 1, 10},        {1, 0.1, 10},         {0.05, 0.01, 0.1},
                          {-50, -100, -10},  {0, 1e-9, 1},       {1e6, 1e5, 1e6},      {1e9, 1e8, 1e9},
                          {3, 1, 10},        {80, 10, 100},      {0.8, 0.1, 1},        {-0.5, -1, -0.1},
                          {1234.5, 1e3, 1e4}};
    for (const Case& c : cases) {
        const int sign = c.x > 0 ? 1 : c.x < 0 ? -1 : 0;
        EXPECT_DOUBLE_EQ(DeembedDecadeBelow(sign, c.x), c.below) << c.x;
        EXPECT_DOUBLE_EQ(DeembedDecadeAbove(sign, c.x), c.above) << c.x;
    }
    EXPECT_TRUE(std::isinf(DeembedDecadeAbove(1, INFINITY)));  // returns, no endless loop
    EXPECT_TRUE(std::isnan(DeembedDecadeBelow(0, NAN)));
}

std::vector<Point2DType> Curve(std::vector<Point2DType> p) { return p; }

TEST(DeembedGraph, AutomaticBoundsAndTheirEdits) {
    struct Case {
        const char* what;
        std::vector<std::vector<Point2DType>> curves;
        DeembedAxes want;
        DeembedAxisTexts texts;
    };
    const Case cases[] = {
        // A linear Y axis spans whole steps around the data, as a linear X does.
        {"1 MHz to 1 GHz, 3 to 80 ohms",
         {Curve({{1e6, 3}, {1e7, 80}, {1e9, 20}})},
         {1e5, 1e9, 0, 80},
         {"0.1", "1000", "0", "80"}},
        {"|S11| 0.05 to 0.8 over two curves",
         {Curve({{2e6, 0.3}, {5e6, 0.05}}), Curve({{2e6, 0.8}, {5e6, 0.2}})},
         {1e6, 1e7, 0, 0.8},
         {"1", "10", "0", "0.8"}},
        {"one point, one curve: 1 Hz each side", {Curve({{99, 0.5}})}, {10, 100, 0, 1}, {"1E-5", "0.0001", "0", "1"}},
        {"one point, two curves: 2 Hz each side",
         {Curve({{12, 0.5}}), Curve({{12, 2}})},
         {1, 100, 0.4, 2},
         {"1E-6", "0.0001", "0.4", "2"}},
        {"an infinite impedance is left out", {Curve({{1e3, 5}, {1e4, INFINITY}, {1e5, 20}})}, {100, 1e5, 4, 20},
         {"0.0001", "0.1", "4", "20"}},
    };
    for (const Case& c : cases) {
        bool user = false;
        DeembedAxisTexts texts;
        DeembedAxes a;
        std::string refused;
        ASSERT_TRUE(DeembedResolveAxes(c.curves, true, false, user, texts, a, refused)) << c.what;
        EXPECT_DOUBLE_EQ(a.Xmin, c.want.Xmin) << c.what;
        EXPECT_DOUBLE_EQ(a.Xmax, c.want.Xmax) << c.what;
        EXPECT_DOUBLE_EQ(a.Ymin, c.want.Ymin) << c.what;
        EXPECT_DOUBLE_EQ(a.Ymax, c.want.Ymax) << c.what;
        EXPECT_EQ(texts.Xmin, c.texts.Xmin) << c.what;
        EXPECT_EQ(texts.Xmax, c.texts.Xmax) << c.what;
        EXPECT_EQ(texts.Ymin, c.texts.Ymin) << c.what;
        EXPECT_EQ(texts.Ymax, c.texts.Ymax) << c.what;
    }
    // Nothing to range: no points.
    bool user = false;
    DeembedAxisTexts texts;
    DeembedAxes a;
    std::string refused;
    EXPECT_FALSE(DeembedResolveAxes({Curve({})}, true, false, user, texts, a, refused));
}

TEST(DeembedGraph, LinearFrequencyAxisFollowsTheData) {
    // A W-band measurement, 75 to 110 GHz: a linear axis spans it, a logarithmic one its decades.
    const std::vector<std::vector<Point2DType>> curves{Curve({{75e9, 0.2}, {90e9, 0.3}, {110e9, 0.25}})};
    const struct {
        bool xLog;
        double xmin, xmax;
        const char *tmin, *tmax;
    } cases[] = {{false, 75e9, 110e9, "75000", "110000"}, {true, 1e10, 1e12, "10000", "1000000"}};
    for (const auto& c : cases) {
        bool user = false;
        DeembedAxisTexts texts;
        DeembedAxes a;
        std::string refused;
        ASSERT_TRUE(DeembedResolveAxes(curves, c.xLog, false, user, texts, a, refused));
        EXPECT_DOUBLE_EQ(a.Xmin, c.xmin) << c.xLog;
        EXPECT_DOUBLE_EQ(a.Xmax, c.xmax) << c.xLog;
        EXPECT_EQ(texts.Xmin, c.tmin) << c.xLog;
        EXPECT_EQ(texts.Xmax, c.tmax) << c.xLog;
    }
}

// Typed bounds are drawn as typed, or refused naming the field and why, never
// replaced by the automatic ones without a word. A linear frequency axis may
// start at 0, as its automatic bounds do.
TEST(DeembedGraph, UserBoundsAreDrawnOrRefusedByName) {
    const std::vector<std::vector<Point2DType>> curves{Curve({{1e6, 3}, {1e9, 80}})};
    struct Case {
        DeembedAxisTexts edits;
        bool xLog, yLog;
        std::string why;  // empty: drawn as typed
    };
    const Case cases[] = {
        {{"2", "500", "5", "60"}, true, false, ""},
        {{"0", "1000", "5", "80"}, false, false, ""},     // F min 0 on a linear axis
        {{"0", "1000", "-1", "100"}, false, false, ""},   // a negative Y on a linear axis
        {{" 0 ", "50", "1", "100"}, true, false,
         "The field \"F min (MHz)\" needs a number above 0 on a logarithmic axis: \"0\" is not one."},
        {{"1", "50", "-1", "100"}, false, true,
         "The field \"Y min\" needs a number above 0 on a logarithmic axis: \"-1\" is not one."},
        {{"1", "50", "1", "0"}, false, true,
         "The field \"Y min\" (1) lies above the field \"Y max\" (0): the start of a range must not lie above its stop."},
        {{"-5", "50", "1", "100"}, false, false,
         "The field \"F min (MHz)\" needs a frequency of 0 or more: \"-5\" is not one."},
        {{"100", "50", "1", "100"}, false, false,
         "The field \"F min (MHz)\" (100) lies above the field \"F max (MHz)\" (50): the start of a range must not "
         "lie above its stop."},
        {{"50", "50", "1", "100"}, false, false,
         "The field \"F min (MHz)\" (50) equals the field \"F max (MHz)\": an axis needs its minimum below its "
         "maximum."},
        {{"1", "50", "8", "8"}, false, false,
         "The field \"Y min\" (8) equals the field \"Y max\": an axis needs its minimum below its maximum."},
        {{"1", "50", "x", "8"}, false, false, "The field \"Y min\" needs a number: \"x\" is not one."},
        {{"1", "50", "nan", "8"}, false, false, "The field \"Y min\" needs a number: \"nan\" is not one."},
        {{"", "50", "1", "8"}, false, false, "The field \"F min (MHz)\" is empty: give it a number."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edits.Xmin + " " + c.edits.Xmax + " " + c.edits.Ymin + " " + c.edits.Ymax);
        bool user = true;
        DeembedAxisTexts edits = c.edits;
        DeembedAxes a;
        std::string refused = "left from before";
        ASSERT_TRUE(DeembedResolveAxes(curves, c.xLog, c.yLog, user, edits, a, refused));
        EXPECT_EQ(refused, c.why);
        EXPECT_EQ(user, c.why.empty());
        if (c.why.empty()) {
            EXPECT_DOUBLE_EQ(a.Xmin, ParseEngValue(c.edits.Xmin) * 1e6);
            EXPECT_DOUBLE_EQ(a.Xmax, ParseEngValue(c.edits.Xmax) * 1e6);
            EXPECT_DOUBLE_EQ(a.Ymin, ParseEngValue(c.edits.Ymin));
            EXPECT_DOUBLE_EQ(a.Ymax, ParseEngValue(c.edits.Ymax));
        } else {
            // The automatic bounds, and the edits say so.
            EXPECT_DOUBLE_EQ(a.Xmin, c.xLog ? 1e5 : 0);
            EXPECT_EQ(edits.Xmax, "1000");
        }
    }
}

TEST(DeembedGraph, PixelsAndBack) {
    DeembedGraphView v{600, 500, {1e5, 1e9, 1, 100}, true, true};
    EXPECT_EQ(DeembedToScreen(v, {1e5, 1}).x, 10);
    EXPECT_EQ(DeembedToScreen(v, {1e5, 1}).y, 490);
    EXPECT_EQ(DeembedToScreen(v, {1e9, 100}).x, 590);
    EXPECT_EQ(DeembedToScreen(v, {1e9, 100}).y, 10);
    EXPECT_EQ(DeembedToScreen(v, {1e7, 10}).x, 300);
    EXPECT_EQ(DeembedToScreen(v, {1e7, 10}).y, 250);
    // A click at (10, H - 10) reads out (Xmin ; Ymin), on either kind of axis.
    for (bool log : {false, true}) {
        v.XLog = v.YLog = log;
        const Point2DType p = DeembedFromScreen(v, {10, 490});
        EXPECT_DOUBLE_EQ(p.x, 1e5);
        EXPECT_DOUBLE_EQ(p.y, 1);
        // A pixel comes back to itself.
        const Point2DType q = DeembedToScreen(v, DeembedFromScreen(v, {123, 321}));
        EXPECT_EQ(q.x, 123);
        EXPECT_EQ(q.y, 321);
    }
    // Linear: halves to even.
    v = {30, 30, {0, 1, 0, 1}, false, false};
    EXPECT_EQ(DeembedToScreen(v, {0.25, 0.25}).x, 12);  // 12.5
    EXPECT_EQ(DeembedToScreen(v, {0.75, 0.75}).y, 12);  // 12.5
}

std::vector<int> VerticalLineXs(const RecordingCanvas& c, int top, int bottom, PortPenStyle* firstStyle = nullptr) {
    std::vector<int> xs;
    const std::vector<CanvasCall>& calls = c.Calls;
    for (std::size_t i = 1; i < calls.size(); ++i)
        if (calls[i].Op == "LineTo" && calls[i - 1].Op == "MoveTo" && calls[i].X1 == calls[i - 1].X1 &&
            calls[i - 1].Y1 == bottom && calls[i].Y1 == top && calls[i].Pen == 0) {
            if (firstStyle && xs.empty()) *firstStyle = calls[i].Style;
            xs.push_back(calls[i].X1);
        }
    return xs;
}

TEST(DeembedGraph, GridLinesAndLabels) {
    const std::vector<std::vector<Point2DType>> curves{Curve({{1e5, 2}, {1e9, 50}})};
    // Logarithmic X from 1e5 to 1e9: five decade lines labelled, minor lines
    // only inside the axis.
    RecordingCanvas c;
    DeembedGraphView v{600, 500, {1e5, 1e9, 1, 100}, true, false};
    DrawDeembedGraph(c, v, curves, true, true);
    const std::vector<int> xs = VerticalLineXs(c, 10, 490);
    EXPECT_EQ(xs.size(), 5u + 4 * 8);
    const std::vector<std::string> texts = c.Texts();
    for (const char* label : {"1.00E+5", "1.00E+6", "1.00E+7", "1.00E+8", "1.00E+9"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), label), texts.end()) << label;
    EXPECT_EQ(*std::max_element(xs.begin(), xs.end()), 590);
    // Every label stays whole inside the box, the one of the right end too.
    for (const CanvasCall& t : c.Only("TextOut")) EXPECT_LE(t.X1 + c.TextWidth(t.Text), 600) << t.Text;
    // Linear Y from 1 to 100: a line at each whole step of 10 above Ymin,
    // labelled "0.###" as round numbers, not at fifths of the span (20.8).
    for (const char* label : {"10", "20", "50", "90", "100"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), label), texts.end()) << label;
    for (const char* label : {"1", "20.8"}) EXPECT_EQ(std::find(texts.begin(), texts.end(), label), texts.end()) << label;
    // Linear X from 0 to 1 GHz: a line at each 200 MHz from Xmin, labels at H - 25.
    RecordingCanvas lin;
    v.XLog = false;
    v.Axes.Xmin = 0;
    DrawDeembedGraph(lin, v, curves, true, true);
    EXPECT_EQ(VerticalLineXs(lin, 10, 490), (std::vector<int>{10, 126, 242, 358, 474, 590}));
    const std::vector<CanvasCall> labels = lin.Only("TextOut");
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels[0].Text, "0.00E+0");
    EXPECT_EQ(labels[0].X1, 10);
    EXPECT_EQ(labels[0].Y1, 475);
}

TEST(DeembedGraph, CurvesLegendAndReadOut) {
    SetDecimalSeparator(',');
    const std::vector<std::vector<Point2DType>> curves{Curve({{1e6, 0.5}, {NAN, 1}, {2e6, 0.25}, {3e6, 0.75}}),
                                                       Curve({{1e6, 0.1}, {2e6, 0.2}, {3e6, 0.3}})};
    DeembedGraphView v{600, 500, {0, 4e6, 0, 1}, false, false};
    RecordingCanvas c;
    DrawDeembedGraph(c, v, curves, false, true);
    // Every placeable point marked, in red then lime; the legend's two marks.
    std::vector<TColor> marks;
    for (const CanvasCall& e : c.Only("Ellipse")) marks.push_back(e.Pen);
    EXPECT_EQ(marks, (std::vector<TColor>{0x0000FF, 0x0000FF, 0x0000FF, 0x00FF00, 0x00FF00, 0x00FF00, 0x0000FF,
                                          0x00FF00}));
    const std::vector<std::string> texts = c.Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "S11 embedded"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "S11 deembedded"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "0,2"), texts.end());  // the system's separator
    EXPECT_EQ(DeembedLegendText(2, true), "Z11 deembedded");
    // The read-out of a click at (10, H - 10) and in the middle.
    RecordingCanvas r;
    DrawDeembedReadOut(r, v, 10, 490);
    DrawDeembedReadOut(r, v, 300, 250);
    ASSERT_EQ(r.Only("TextOut").size(), 2u);
    EXPECT_EQ(r.Only("TextOut")[0].Text, "(0,00E+0 ; 0)");
    EXPECT_EQ(r.Only("TextOut")[0].X1, 0);
    EXPECT_EQ(r.Only("TextOut")[0].Y1, 475);
    EXPECT_EQ(r.Only("TextOut")[1].Text, "(2,00E+6 ; 0,5)");
    SetDecimalSeparator('.');
    // Without curves or bounds only the white box is drawn.
    RecordingCanvas empty;
    DrawDeembedGraph(empty, v, {}, false, true);
    ASSERT_EQ(empty.Calls.size(), 1u);
    EXPECT_EQ(empty.Calls[0].Op, "Rectangle");
    EXPECT_EQ(empty.Calls[0].X2, 600);
}

}  // namespace
