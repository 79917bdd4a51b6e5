// The ageing graphs: bounds of a spectrum, the grid lines and labels of the
// decade and linear frequency axes, pixels both ways, the checks and where a
// read-out goes.
#include "ageing/ageing_extraction.h"
#include "ageing/ageing_graph.h"

#include "util/recording_canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// The labels of the vertical grid lines: texts written 15 pixels above the
// bottom of the plot area.
std::vector<std::string> FrequencyLabels(const RecordingCanvas& c, int h) {
    std::vector<std::string> labels;
    for (const CanvasCall& call : c.Calls)
        if (call.Op == "TextOut" && call.Y1 == h - 10 - 15) labels.push_back(call.Text);
    return labels;
}

TEST(AgeingGraph, SpectrumBoundsAndFrequencyGrid) {
    const std::vector<MeasPoint> spectrum = {{1.5e6, 12}, {4e8, 87}, {8e8, 40}};
    const AgeingExtent e = CurvesExtent({&spectrum});
    const AgeingBounds b = DecadeBounds(e);
    EXPECT_DOUBLE_EQ(b.Fmin, 1e6);
    EXPECT_DOUBLE_EQ(b.Fmax, 1e9);
    EXPECT_DOUBLE_EQ(b.Amin, 10);
    EXPECT_DOUBLE_EQ(b.Amax, 100);
    const int w = 1000, h = 600;
    struct Case {
        bool log;
        std::vector<std::string> labels;
    } cases[] = {{true, {"1.00E+6", "1.00E+7", "1.00E+8", "1.00E+9"}},
                 {false, {"1.00E+6", "2.01E+8", "4.01E+8", "6.00E+8", "8.00E+8"}}};
    for (const Case& c : cases) {
        RecordingCanvas canvas;
        DrawAgeingGraph(canvas, w, h, b, c.log, {{spectrum, "dut1", false}}, true);
        EXPECT_EQ(FrequencyLabels(canvas, h), c.labels) << c.log;
    }
    // An extracted curve: a circle on its first point, squares on the others and
    // in its legend entry, which follows the raw curves'.
    RecordingCanvas canvas;
    DrawAgeingGraph(canvas, w, h, b, true, {{spectrum, "dut1", false}, {spectrum, "dut1_envelop", true}}, true);
    int squares = 0;
    for (const CanvasCall& call : canvas.Calls)
        if (call.Op == "Rectangle" && call.X2 - call.X1 == 6 && call.Y2 - call.Y1 == 6) ++squares;
    EXPECT_EQ(squares, 2 + 1);
    const auto name = std::find_if(canvas.Calls.begin(), canvas.Calls.end(),
                                   [](const CanvasCall& c) { return c.Text == "dut1_envelop"; });
    ASSERT_NE(name, canvas.Calls.end());
    EXPECT_EQ(name->X1, w - 500);
    EXPECT_EQ(name->Y1, 20 * 2 + 2);
    // One curve of a single point is widened by 1 Hz on each side.
    const std::vector<MeasPoint> one = {{5e6, 3}};
    const AgeingExtent single = CurvesExtent({&one});
    EXPECT_DOUBLE_EQ(single.Fmin, 5e6 - 1);
    EXPECT_DOUBLE_EQ(single.Fmax, 5e6 + 1);
}

TEST(AgeingGraph, PixelsChecksAndReadOut) {
    const AgeingBounds b{1e6, 1e9, 0, 100};
    const PortPoint p = AgeingDataToPixel(b, true, 1020, 620, {1e7, 50});
    EXPECT_EQ(p.x, 10 + 1000 / 3);
    EXPECT_EQ(p.y, 310);
    const MeasPoint back = AgeingPixelToData(b, true, 1020, 620, 510, 310);
    EXPECT_NEAR(back.x, std::pow(10.0, 7.5), 1e-3);
    EXPECT_DOUBLE_EQ(back.y, 50);

    const AgeingExtent data{1e6, 2e6, 0, 1};
    EXPECT_EQ(CheckAgeingGraph({0, 1e9, 0, 1}, true, data), AgeingGraphCheck::LogOfNegative);
    EXPECT_EQ(CheckAgeingGraph({0, 1e9, 0, 1}, false, data), AgeingGraphCheck::Ok);
    EXPECT_EQ(CheckAgeingGraph({1e6, 1e9, 5, 5}, false, data), AgeingGraphCheck::ScaleProblem);
    EXPECT_EQ(CheckAgeingGraph({1e6, 1e9, 0, 5}, false, {2e6, 2e6, 0, 1}), AgeingGraphCheck::ScaleProblem);
    EXPECT_EQ(AgeingGraphCheckText(AgeingGraphCheck::LogOfNegative), "Log of a negative number");

    struct Place {
        int x, y, px, py;
    } places[] = {{30, 100, 40, 115}, {500, 100, 435, 115}, {980, 590, 895, 585}};
    for (const Place& q : places) {
        const PortPoint at = AgeingReadOutPlace(q.x, q.y, 1000, 600);
        EXPECT_EQ(at.x, q.px) << q.x;
        EXPECT_EQ(at.y, q.py) << q.x;
    }
    EXPECT_EQ(AgeingReadOutText({1.5e8, 12.25}), "(1.50E+8 ; 12.25)");
    EXPECT_EQ(AgeingCurveColour(1), 0x0000FFu);
    EXPECT_EQ(AgeingCurveColour(4), 0x0FB0FFu);
}

}  // namespace
