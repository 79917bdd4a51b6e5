// The mouse's state machine on an own-canvas plot: zoom in and out around a
// press, the two corners of a custom zoom with its rubber band moves, and the
// releases that measure or do not; the mark a click leaves.
#include "plot/own_canvas_interaction.h"
#include "util/recording_canvas.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// 20 pixels a unit on both axes: pixel (110, 110) is the point (5, 5).
OwnCanvasFrame Frame() { return {220, 220, 0, 10, 0, 10}; }

TEST(OwnCanvasZoomState, ZoomInAndOutStayOnAndTheirReleasesMeasureNothing) {
    OwnCanvasZoom z;
    OwnCanvasFrame f = Frame();
    z.Choose(OwnCanvasZoomMode::In);
    const OwnCanvasZoom::PressResult r = z.MouseDown(f, 50, 170);
    EXPECT_EQ(r.Kind, OwnCanvasZoom::Press::ZoomedAt);
    EXPECT_DOUBLE_EQ(r.At.x, 2);
    EXPECT_DOUBLE_EQ(r.At.y, 2);
    EXPECT_DOUBLE_EQ(f.Xmin, -0.5);
    EXPECT_DOUBLE_EQ(f.Xmax, 4.5);
    EXPECT_DOUBLE_EQ(f.Ymax, 4.5);
    EXPECT_FALSE(z.MouseUp());
    EXPECT_EQ(z.Mode(), OwnCanvasZoomMode::In);  // until its button is let up

    z.Choose(OwnCanvasZoomMode::Out);
    f = Frame();
    EXPECT_EQ(z.MouseDown(f, 110, 110).Kind, OwnCanvasZoom::Press::ZoomedAt);
    EXPECT_DOUBLE_EQ(f.Xmin, -5);
    EXPECT_DOUBLE_EQ(f.Ymax, 15);
    EXPECT_FALSE(z.MouseMove());  // no rubber band outside a custom zoom

    // No zoom: the press is kept and the release measures from it.
    z.Choose(OwnCanvasZoomMode::None);
    f = Frame();
    EXPECT_EQ(z.MouseDown(f, 30, 40).Kind, OwnCanvasZoom::Press::Measure);
    EXPECT_EQ(f.Xmax, 10);
    EXPECT_EQ(z.PressX(), 30);
    EXPECT_EQ(z.PressY(), 40);
    EXPECT_TRUE(z.MouseUp());
}

TEST(OwnCanvasZoomState, CustomZoomTakesTwoCornersAndItsLastReleaseMeasuresNothing) {
    OwnCanvasZoom z;
    OwnCanvasFrame f = Frame();
    z.Choose(OwnCanvasZoomMode::Custom);
    EXPECT_FALSE(z.MouseMove());  // no corner yet: no rubber band
    EXPECT_EQ(z.MouseDown(f, 150, 70).Kind, OwnCanvasZoom::Press::FirstCorner);
    EXPECT_EQ(f.Xmax, 10);
    ASSERT_TRUE(z.HasFirstCorner());
    EXPECT_DOUBLE_EQ(z.FirstCorner().x, 7);
    EXPECT_FALSE(z.MouseUp());
    // The rubber band on every 8th move.
    for (int i = 1; i <= 16; ++i) EXPECT_EQ(z.MouseMove(), i % 8 == 0) << i;

    const OwnCanvasZoom::PressResult r = z.MouseDown(f, 50, 170);
    EXPECT_EQ(r.Kind, OwnCanvasZoom::Press::ZoomedTo);
    EXPECT_DOUBLE_EQ(f.Xmin, 2);
    EXPECT_DOUBLE_EQ(f.Xmax, 7);
    EXPECT_DOUBLE_EQ(f.Ymin, 2);
    EXPECT_DOUBLE_EQ(f.Ymax, 7);
    EXPECT_EQ(z.Mode(), OwnCanvasZoomMode::None);
    EXPECT_FALSE(z.HasFirstCorner());
    EXPECT_FALSE(z.MouseUp());  // the release of the second corner
    z.MouseDown(f, 60, 60);
    EXPECT_TRUE(z.MouseUp());

    // Two corners on one vertical: no zoom, the mode ends all the same.
    z.Choose(OwnCanvasZoomMode::Custom);
    f = Frame();
    z.MouseDown(f, 50, 50);
    EXPECT_EQ(z.MouseDown(f, 50, 150).Kind, OwnCanvasZoom::Press::NotZoomed);
    EXPECT_EQ(f.Xmin, 0);
    EXPECT_EQ(f.Xmax, 10);
    EXPECT_EQ(z.Mode(), OwnCanvasZoomMode::None);
    EXPECT_TRUE(z.MouseUp());
}

TEST(OwnCanvasZoomState, StopKeepsTheEndOfACustomZoomForItsReleaseResetAndChooseDoNot) {
    const auto zoomedTo = [](OwnCanvasZoom& z) {
        OwnCanvasFrame f = Frame();
        z.Choose(OwnCanvasZoomMode::Custom);
        z.MouseDown(f, 50, 50);
        ASSERT_EQ(z.MouseDown(f, 150, 150).Kind, OwnCanvasZoom::Press::ZoomedTo);
    };
    OwnCanvasZoom z;
    zoomedTo(z);
    z.Stop();
    EXPECT_FALSE(z.MouseUp());
    zoomedTo(z);
    z.Reset();
    EXPECT_TRUE(z.MouseUp());
    zoomedTo(z);
    z.Choose(OwnCanvasZoomMode::None);
    EXPECT_TRUE(z.MouseUp());

    // A first corner is forgotten by Stop and by another button.
    OwnCanvasFrame f = Frame();
    z.Choose(OwnCanvasZoomMode::Custom);
    z.MouseDown(f, 50, 50);
    z.Choose(OwnCanvasZoomMode::Custom);
    EXPECT_FALSE(z.HasFirstCorner());
    EXPECT_EQ(z.MouseDown(f, 150, 150).Kind, OwnCanvasZoom::Press::FirstCorner);
    z.Stop();
    EXPECT_EQ(z.Mode(), OwnCanvasZoomMode::None);
    EXPECT_FALSE(z.HasFirstCorner());
    EXPECT_EQ(z.MouseDown(f, 150, 150).Kind, OwnCanvasZoom::Press::Measure);
}

TEST(OwnCanvasClickMark, ACircleOfThreePixelsInTheSolidBlackPenWithTheCanvasWidthAndBrush) {
    RecordingCanvas c;
    c.SetPenColor(plat::clRed);
    c.SetPenStyle(PortPenStyle::Dot);
    c.SetPenWidth(2);
    c.SetBrushStyle(PortBrushStyle::Clear);
    DrawOwnCanvasClickMark(c, 40, 50);
    ASSERT_EQ(c.Calls.size(), 1u);
    const CanvasCall& e = c.Calls[0];
    EXPECT_EQ(e.Op, "Ellipse");
    EXPECT_EQ(std::vector<int>({e.X1, e.Y1, e.X2, e.Y2}), std::vector<int>({37, 47, 43, 53}));
    EXPECT_EQ(e.Pen, plat::clBlack);
    EXPECT_EQ(e.Style, PortPenStyle::Solid);
    EXPECT_EQ(e.PenWidth, 2);
    EXPECT_EQ(e.BrushStyle, PortBrushStyle::Clear);
}

}  // namespace
