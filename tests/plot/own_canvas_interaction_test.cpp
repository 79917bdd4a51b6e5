// The interaction rules of the own-canvas plots: scale ladder, shift, zooms,
// the gesture of a press and release, and the read-out texts.
#include "plot/own_canvas_interaction.h"
#include "util/eng_number.h"

#include <gtest/gtest.h>

namespace {

TEST(OwnCanvasLadder, GrowsAndShrinksTheUpperBoundOnly) {
    struct Case {
        bool grow;
        double ranges[3];  // after each of three presses from 0 .. 1 ns, step 1
    };
    // Growing multiplies the upper bound by 1.5, then by 1.2 twice (1e-9, 1.5e-9, 1.8e-9,
    // 2.16e-9); shrinking multiplies it by 0.8 twice, then halves it; the step stays 1 throughout.
    const Case cases[] = {{true, {1.5e-9, 1.8e-9, 2.16e-9}}, {false, {0.8e-9, 0.64e-9, 0.32e-9}}};
    for (const Case& c : cases) {
        double hi = 1e-9;
        int step = 1;
        for (double expected : c.ranges) {
            OwnCanvasLadder(0, hi, step, c.grow);
            EXPECT_NEAR(hi, expected, 1e-21) << c.grow;
        }
        EXPECT_EQ(step, 1) << c.grow;
    }
    double hi = 1;
    int step = 3;
    OwnCanvasLadder(0.9, hi, step, false);  // 1 - 0.5 * 0.1 stays above 0.9
    EXPECT_DOUBLE_EQ(hi, 0.95);
    // With step 7, a grow leaves the bound where it was.
    hi = 1, step = 7;
    OwnCanvasLadder(0, hi, step, true);
    EXPECT_EQ(hi, 1);
}

TEST(OwnCanvasZoom, ShiftZoomAtAndRectangle) {
    double lo = 0, hi = 10;
    // A shift of -1 moves both ends down by 2, a fifth of the span of 10.
    OwnCanvasShift(lo, hi, -1);
    EXPECT_EQ(lo, -2);
    EXPECT_EQ(hi, 8);
    OwnCanvasFrame f{1000, 700, 0, 4, 0, 2};
    // Each axis's span is scaled by the factor around the point: x 0..4 becomes 0..2 and y 0..2
    // becomes 0.5..1.5; the factor 2 below turns x back into -1..3.
    OwnCanvasZoomAt(f, {1, 1}, 0.5);
    EXPECT_EQ(f.Xmin, 0);
    EXPECT_EQ(f.Xmax, 2);
    EXPECT_EQ(f.Ymin, 0.5);
    EXPECT_EQ(f.Ymax, 1.5);
    OwnCanvasZoomAt(f, {1, 1}, 2);
    EXPECT_EQ(f.Xmax, 3);
    // Corners on one vertical are refused and leave the frame as it was; corners in either order
    // span the new window.
    EXPECT_FALSE(OwnCanvasZoomTo(f, {1, 1}, {1, 2}));
    EXPECT_EQ(f.Xmax, 3);
    EXPECT_TRUE(OwnCanvasZoomTo(f, {3, 0}, {1, 2}));
    EXPECT_EQ(f.Xmin, 1);
    EXPECT_EQ(f.Ymax, 2);
}

TEST(OwnCanvasGestures, KindsAndTexts) {
    // A press and release 2 pixels apart is a point read-out; otherwise the larger move decides
    // horizontal, vertical or diagonal.
    EXPECT_EQ(OwnCanvasGestureOf(100, 100, 102, 98), OwnCanvasGesture::PointReadOut);
    EXPECT_EQ(OwnCanvasGestureOf(100, 100, 200, 101), OwnCanvasGesture::HorizontalMeasure);
    EXPECT_EQ(OwnCanvasGestureOf(100, 100, 99, 140), OwnCanvasGesture::VerticalMeasure);
    EXPECT_EQ(OwnCanvasGestureOf(100, 100, 130, 140), OwnCanvasGesture::DiagonalMeasure);

    EXPECT_EQ(OwnCanvasPointText({1.5e-9, 0.25}), "(" + FormatEngValue(1.5e-9, 3) + " ; 0.25)");
    EXPECT_EQ(OwnCanvasDxText(2e-9, false), "(dx = " + FormatEngValue(2e-9, 2) + ")");
    const std::pair<double, const char*> diagonal[] = {
        {1.25e-9, "(dx = 1.25n)"}, {0.5, "(dx = 0.50)"}, {2e-3, "(dx = 2.00m)"},
        {3e-6, "(dx = 3.00u)"},    {4e-12, "(dx = 4.00p)"}, {5e-15, "(dx = 5.00f)"}, {1e-16, "(dx = )"}};
    for (const auto& [dx, text] : diagonal) EXPECT_EQ(OwnCanvasDxText(dx, true), text) << dx;
    const std::pair<double, const char*> dy[] = {
        {4.7e-9, "(dy = 4.70E-9)"}, {1250, "(dy = 1.25E+3)"}, {0.999, "(dy = 9.99E-1)"}, {0.9999, "(dy = 1.00E+0)"}};
    for (const auto& [v, text] : dy) EXPECT_EQ(OwnCanvasDyText(v), text) << v;
    EXPECT_EQ(FormatTrimmedDecimals(1.23456, 3), "1.235");
    // A value that rounds to zero is written "0", not "-0.000".
    EXPECT_EQ(FormatTrimmedDecimals(-0.0001, 3), "0");
    EXPECT_EQ(OwnCanvasGridStep(1.6e-9), 0.2e-9);
}

}  // namespace
