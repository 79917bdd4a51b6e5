// The logic's drawing primitives on a real bitmap through the canvas adapter:
// rubber bands drawn twice leave the picture as it was, erasing clears only the
// pen's colour, fills and texts land where they are asked.
#include "platform/bitmap.h"
#include "platform/canvas_port_adapter.h"
#include "util/minmax.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

using namespace plat;

// Members are built in declaration order, which this relies on: port wraps the canvas of the 60 by
// 40 black picture and scope takes port, so the free Canvas drawing calls in the tests land on
// picture.
class CanvasPortAdapterTest : public ::testing::Test {
protected:
    CanvasPortAdapterTest() : picture(60, 40, clBlack), port(picture.Canvas()), scope(&port) {}
    Bitmap picture;
    CanvasPortAdapter port;
    DrawingCanvasScope scope;
};

TEST_F(CanvasPortAdapterTest, RubberBandsDrawnTwiceLeaveThePicture) {
    CanvasSolidRect(10, 10, 30, 20, clLime);
    // A detached copy, so later drawing on picture cannot alter the reference.
    const QImage before = picture.Image().copy();
    // Each pass changes the same pixels, so the second pass undoes the first.
    CanvasXorDotRect(5, 5, 40, 30);
    EXPECT_NE(picture.Image(), before);
    CanvasXorDotRect(5, 5, 40, 30);
    EXPECT_EQ(picture.Image(), before);

    port.SetPenColor(clYellow);
    // With a yellow pen the NOT-XOR line must also cancel itself when drawn twice.
    CanvasNotXorDotLine(0, 15, 50, 15);
    EXPECT_NE(picture.Image(), before);
    CanvasNotXorDotLine(0, 15, 50, 15);
    EXPECT_EQ(picture.Image(), before);
}

TEST_F(CanvasPortAdapterTest, ModesFillsAndCircles) {
    // Covers x and y from 2 to 5.
    CanvasSolidRect(2, 2, 6, 6, clLime);
    EXPECT_EQ(picture.Canvas().Pixel(2, 2), clLime);
    EXPECT_EQ(picture.Canvas().Pixel(5, 5), clLime);
    EXPECT_EQ(picture.Canvas().Pixel(6, 6), clBlack);  // right and bottom edges excluded

    // Erasing clears the pen's colour from what is there.
    port.SetPenColor(clAqua);
    port.SetPenMode(PortPenMode::Copy);
    CanvasLine(0, 20, 50, 20);
    EXPECT_EQ(picture.Canvas().Pixel(10, 20), clAqua);
    port.SetPenMode(PortPenMode::MaskNotPen);
    // MaskNotPen keeps destination AND NOT pen: aqua AND NOT aqua is 0, so the line drawn before
    // turns black.
    CanvasLine(0, 20, 50, 20);
    EXPECT_EQ(picture.Canvas().Pixel(10, 20), clBlack);
    EXPECT_EQ(port.PenMode(), PortPenMode::MaskNotPen);

    port.SetPenMode(PortPenMode::Copy);
    port.SetPenColor(clRed);
    port.SetBrushColor(clBlack);
    // Radius 5 about (40, 10): the red pen lands at x 35 and the black brush fills the centre.
    CanvasCircle(40, 10, 5);
    EXPECT_EQ(picture.Canvas().Pixel(35, 10), clRed);
    EXPECT_EQ(picture.Canvas().Pixel(40, 10), clBlack);

    // (59, 39) is the last pixel of the 60 by 40 picture.
    port.SetPixel(59, 39, clBlue);
    EXPECT_EQ(picture.Canvas().Pixel(59, 39), clBlue);
    // A clear brush fills nothing; setting its colour makes it solid again.
    port.SetBrushStyle(PortBrushStyle::Clear);
    // Pixel (51, 1) lies inside the rectangle, so its colour shows whether anything was filled.
    port.FillRect(50, 0, 55, 5);
    EXPECT_EQ(picture.Canvas().Pixel(51, 1), clBlack);
    port.SetBrushColor(clWhite);
    port.FillRect(50, 0, 55, 5);
    EXPECT_EQ(picture.Canvas().Pixel(51, 1), clWhite);
}

TEST_F(CanvasPortAdapterTest, PenStylesFontStylesPolylinesArcsAndTextExtent) {
    const struct {
        PortPenStyle port;
        TPenStyle canvas;
    } styles[] = {{PortPenStyle::Solid, psSolid},           {PortPenStyle::Dot, psDot},
                  {PortPenStyle::Dash, psDash},             {PortPenStyle::DashDot, psDashDot},
                  {PortPenStyle::DashDotDot, psDashDotDot}, {PortPenStyle::Clear, psClear}};
    // Each port style must map onto the matching style of the canvas pen.
    for (const auto& s : styles) {
        port.SetPenStyle(s.port);
        EXPECT_EQ(picture.Canvas().Pen.Style, s.canvas);
    }
    port.SetFontStyle(PortFontBold | PortFontUnderline | PortFontStrikeOut);
    EXPECT_EQ(picture.Canvas().Font.Style, fsBold | fsUnderline | fsStrikeOut);

    port.SetPenStyle(PortPenStyle::Solid);
    port.SetPenColor(clLime);
    // A horizontal segment along row 30, then a vertical one down column 20.
    port.Polyline({{0, 30}, {20, 30}, {20, 39}});
    EXPECT_EQ(picture.Canvas().Pixel(10, 30), clLime);
    EXPECT_EQ(picture.Canvas().Pixel(20, 35), clLime);
    port.SetPenColor(clRed);
    // The radials point to (50, 30) and (30, 30) from the centre (40, 30), so the top point (40,
    // 20) is drawn and the bottom row stays black.
    port.Arc(30, 20, 50, 40, 50, 30, 30, 30);  // the upper half, right to left
    EXPECT_EQ(picture.Canvas().Pixel(40, 20), clRed);
    EXPECT_EQ(picture.Canvas().Pixel(40, 39), clBlack);

    port.SetFontSize(10);
    port.SetFontStyle(0);
    // The port measures text with the same font as the canvas, so both give the same width and
    // height.
    EXPECT_EQ(port.TextWidth("-3.14"), picture.Canvas().TextWidth("-3.14"));
    EXPECT_GT(port.TextWidth("-3.14"), port.TextWidth("-3"));
    EXPECT_EQ(port.TextHeight("Ag"), picture.Canvas().TextHeight("Ag"));
}

}  // namespace
