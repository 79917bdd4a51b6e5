// Min/max helpers and the canvas primitives, observed on a recording canvas.
#include "util/errors.h"
#include "util/minmax.h"
#include "util/recording_canvas.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(MinMax, IntegersAndReals) {
    EXPECT_EQ(MinInteger(3, 3), 3);
    EXPECT_EQ(MinInteger(-4, 2), -4);
    EXPECT_EQ(MaxInteger(-4, 2), 2);
    EXPECT_EQ(MaxReal(-1.5, 2), 2);
    EXPECT_EQ(MinReal(-1.5, 2), -1.5);
}

TEST(CanvasPrimitives, NothingIsDrawnWithoutADrawingCanvas) {
    ASSERT_EQ(DrawingCanvas(), nullptr);
    CanvasLine(0, 0, 5, 5);
    CanvasText(1, 1, "x", plat::clRed, false);
    CanvasCircle(std::numeric_limits<int>::max(), 0, 5);  // no canvas: no arithmetic either
}

TEST(CanvasPrimitives, RubberBandsLeaveTheStateTheySay) {
    RecordingCanvas c;
    DrawingCanvasScope scope(&c);
    c.SetPenColor(plat::clRed);
    CanvasXorDotRect(1, 2, 30, 40);
    ASSERT_EQ(c.Calls.size(), 5u);
    const int xs[] = {1, 30, 30, 1, 1}, ys[] = {2, 2, 40, 40, 2};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(c.Calls[i].Op, i == 0 ? "MoveTo" : "LineTo");
        EXPECT_EQ(c.Calls[i].X1, xs[i]);
        EXPECT_EQ(c.Calls[i].Y1, ys[i]);
        EXPECT_EQ(c.Calls[i].Style, PortPenStyle::Dot);
        EXPECT_EQ(c.Calls[i].Mode, PortPenMode::Xor);
        EXPECT_EQ(c.Calls[i].Pen, plat::clWhite);
    }
    EXPECT_EQ(c.State.Style, PortPenStyle::Solid);
    EXPECT_EQ(c.State.Mode, PortPenMode::Xor);
    EXPECT_EQ(c.State.BrushStyle, PortBrushStyle::Clear);
    EXPECT_EQ(c.State.Brush, plat::clBlack);

    c.Calls.clear();
    c.SetPenColor(plat::clYellow);
    CanvasNotXorDotLine(5, 6, 7, 8);
    ASSERT_EQ(c.Calls.size(), 2u);
    EXPECT_EQ(c.Calls[1].Mode, PortPenMode::NotXor);
    EXPECT_EQ(c.Calls[1].Pen, plat::clYellow);  // the current colour
    EXPECT_EQ(c.Calls[1].Style, PortPenStyle::Dot);
    EXPECT_EQ(c.State.Style, PortPenStyle::Solid);
}

TEST(CanvasPrimitives, RectanglesTextsAndCircles) {
    RecordingCanvas c;
    DrawingCanvasScope scope(&c);
    c.SetPenMode(PortPenMode::Xor);
    CanvasSolidRect(1, 2, 3, 4, plat::clLime);
    c.SetPenColor(plat::clRed);
    CanvasFillRect(5, 6, 7, 8, plat::clBlue);
    const auto fills = c.Only("FillRect");
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[0].Brush, plat::clLime);
    EXPECT_EQ(fills[0].Pen, plat::clLime);
    EXPECT_EQ(fills[0].Mode, PortPenMode::Copy);
    EXPECT_EQ(fills[1].Brush, plat::clBlue);
    EXPECT_EQ(fills[1].Pen, plat::clRed);  // pen untouched

    struct TextCase {
        bool monochrome;
        TColor pen, font, brush;
    };
    for (const TextCase& t : {TextCase{false, plat::clWhite, plat::clRed, plat::clBlack},
                              TextCase{true, plat::clBlack, plat::clBlack, plat::clWhite}}) {
        c.Calls.clear();
        CanvasText(10, 11, "label", plat::clRed, t.monochrome);
        ASSERT_EQ(c.Calls.size(), 1u);
        EXPECT_EQ(c.Calls[0].Text, "label");
        EXPECT_EQ(std::vector<int>({c.Calls[0].X1, c.Calls[0].Y1}), std::vector<int>({10, 11}));
        EXPECT_EQ(c.Calls[0].Pen, t.pen);
        EXPECT_EQ(c.Calls[0].FontColor, t.font);
        EXPECT_EQ(c.Calls[0].Brush, t.brush);
    }

    c.Calls.clear();
    c.SetPenMode(PortPenMode::NotXor);
    CanvasCircle(10, 20, 4);
    ASSERT_EQ(c.Calls.size(), 1u);
    EXPECT_EQ(c.Calls[0].Op, "Ellipse");
    EXPECT_EQ(std::vector<int>({c.Calls[0].X1, c.Calls[0].Y1, c.Calls[0].X2, c.Calls[0].Y2}),
              std::vector<int>({6, 16, 14, 24}));
    EXPECT_EQ(c.State.Mode, PortPenMode::NotXor);
    EXPECT_THROW(CanvasCircle(std::numeric_limits<int>::max() - 2, 0, 5), OverflowError);
    EXPECT_THROW(CanvasCircle(0, std::numeric_limits<int>::min() + 2, 5), OverflowError);
}

}  // namespace
