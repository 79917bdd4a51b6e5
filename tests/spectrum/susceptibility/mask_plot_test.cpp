/*
 * Tests how the mask plot gets its axes and what it draws. NiceMaskScale rounds the span of a
 * reference curve, and of any mask limits, out to round axis bounds and grid steps. DrawMaskGraph
 * draws the grid labels, the curves and the legend onto a RecordingCanvas, whose texts and
 * polylines are then checked. Ramp builds the references, and BuildMask turns them into the limit
 * curves that both calls take.
 */
#include "spectrum/susceptibility/mask_plot.h"

#include "util/recording_canvas.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Gives n evenly spaced points from (0, 0) to (tEnd, vEnd), so n must be at least 2. With the
// default of 31 points and tEnd = 30 ns, the points lie 1 ns apart.
std::vector<MaskPoint> Ramp(double tEnd, double vEnd, int n = 31) {
    std::vector<MaskPoint> ref;
    for (int i = 0; i < n; ++i) ref.push_back({tEnd * i / (n - 1), vEnd * i / (n - 1)});
    return ref;
}

TEST(MaskPlot, ScaleRoundsTheRangesOfTheDrawnCurves) {
    const struct {
        double tEnd, vEnd;
        MaskScale scale;
    } cases[] = {
        // 0 to 30 ns between 0 and 3.3 V.
        {30e-9, 3.3, {0, 5e-8, 0, 5, 1e-8, 1}},
        {1e-6, -0.6, {0, 1e-6, -1, 0, 2e-7, 1}},
        {2.5e-3, 12, {0, 5e-3, 0, 20, 1e-3, 10}},
    };
    for (const auto& c : cases) {
        // The negative ramp shows rounding below zero: 0 to -0.6 V becomes -1 to 0 V with a 1 V
        // step.
        const MaskScale s = NiceMaskScale(Ramp(c.tEnd, c.vEnd), {}, 1);
        EXPECT_DOUBLE_EQ(s.XMin, c.scale.XMin) << c.tEnd;
        EXPECT_DOUBLE_EQ(s.XMax, c.scale.XMax) << c.tEnd;
        EXPECT_DOUBLE_EQ(s.YMin, c.scale.YMin) << c.tEnd;
        EXPECT_DOUBLE_EQ(s.YMax, c.scale.YMax) << c.tEnd;
        EXPECT_DOUBLE_EQ(s.StepX, c.scale.StepX) << c.tEnd;
        EXPECT_DOUBLE_EQ(s.StepY, c.scale.StepY) << c.tEnd;
    }
    // The limits widen the voltage range once they are drawn.
    const std::vector<MaskPoint> ref = Ramp(30e-9, 3.3);
    MaskCurves mask;
    // A margin of 2 V around the 0 to 3.3 V ramp spans -2 to 5.3 V, which the scale rounds out to
    // -2 and 7.
    ASSERT_TRUE(BuildMask(ref, 0, 1e-9, 2.0, mask));
    const MaskScale s = NiceMaskScale(ref, mask, 3);
    EXPECT_DOUBLE_EQ(s.YMin, -2);
    EXPECT_DOUBLE_EQ(s.YMax, 7);
}

TEST(MaskPlot, GridCurvesAndLegend) {
    const std::vector<MaskPoint> ref = Ramp(30e-9, 3.3);
    MaskCurves mask;
    ASSERT_TRUE(BuildMask(ref, 10e-9, 1e-9, 0.1, mask));
    RecordingCanvas c;
    // The 620 by 420 canvas leaves a 600 by 400 pixel plot inside 10 pixel margins. The axes run
    // from 0 to 50 ns and from 0 to 5 V.
    ASSERT_TRUE(DrawMaskGraph(c, 620, 420, ref, mask, 3));
    const std::vector<std::string> texts = c.Texts();
    for (const char* t : {"0", "10.00n", "20.00n", "30.00n", "40.00n", "50.00n", "1.00", "5.00", "Reference signal",
                          "Mask lower limit", "Mask upper limit"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << t;
    // A scale that can be drawn must not show the scale problem text.
    EXPECT_EQ(std::find(texts.begin(), texts.end(), MaskScaleProblemText), texts.end());
    // The reference in blue, the lower limit dashed in green, the upper one dash-dotted in red.
    const std::vector<CanvasCall> lines = c.Only("Polyline");
    // Only the two limits are recorded as polylines, the lower one first, so the reference curve
    // is not counted here.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].Pen, 0x00AA00u);
    EXPECT_EQ(lines[0].Style, PortPenStyle::Dash);
    EXPECT_EQ(lines[1].Pen, 0x0000FFu);
    EXPECT_EQ(lines[1].Style, PortPenStyle::DashDot);
    // 10 pixels of margin: the last point of the upper limit, 30 ns and 3.4 V.
    EXPECT_EQ(lines[1].Points.back().x, 10 + 600 * 3 / 5);
    EXPECT_EQ(lines[1].Points.back().y, 410 - 400 * 34 / 50);
}

TEST(MaskPlot, FlatReferenceSaysScaleProblemInThePlot) {
    const std::vector<MaskPoint> ref = Ramp(1e-6, 0.0);
    RecordingCanvas c;
    // A reference whose voltages are all 0 has no span to scale. DrawMaskGraph returns false, yet
    // it still writes the problem text and the legend, and it draws no polyline.
    EXPECT_FALSE(DrawMaskGraph(c, 620, 420, ref, {}, 1));
    const std::vector<std::string> texts = c.Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), MaskScaleProblemText), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Reference signal"), texts.end());
    EXPECT_TRUE(c.Only("Polyline").empty());
}

}  // namespace
