// The canvas on a bitmap: pen modes, styles, exclusive edges, arcs, text,
// far coordinates and BMP files.
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "util/errors.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

using namespace plat;

namespace {

// Pixels of the image that differ from a colour, inside a rectangle.
int CountNot(const Bitmap& b, TColor background, TRect r) {
    // Scans the half-open rectangle: columns Left to Right - 1 and rows Top to Bottom - 1.
    int n = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            if (b.Canvas().Pixel(x, y) != background) ++n;
    return n;
}

// Bounding box of the pixels unlike the background, with Right and Bottom one past the last such
// pixel; an image with none returns Left and Top at INT_MAX, beyond Right and Bottom.
TRect Extent(const Bitmap& b, TColor background) {
    TRect e{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (b.Canvas().Pixel(x, y) != background) {
                e.Left = std::min(e.Left, x);
                e.Top = std::min(e.Top, y);
                e.Right = std::max(e.Right, x + 1);
                e.Bottom = std::max(e.Bottom, y + 1);
            }
    return e;
}

// Files go under the directory given by RUDEVI_TEST_OUTPUT.
std::string OutputPath(const std::string& name) { return std::string(RUDEVI_TEST_OUTPUT) + "/" + name; }

}  // namespace

TEST(CanvasPenMode, EachModeCombinesPenAndPixelAndSkipsTheEndPixel) {
    // D is the destination colour and P the pen colour; m keeps the 24 colour bits, since ~ also
    // sets the top byte. For pmXor, 0x0F33C6 ^ 0x3C5AA5 gives 0x336963.
    const TColor D = 0x3C5AA5, P = 0x0F33C6;
    const TColor m = 0xFFFFFF;
    const struct {
        TPenMode mode;
        TColor expected;
    } cases[] = {
        {pmBlack, 0},          {pmWhite, m},          {pmNop, D},
        {pmNot, ~D & m},       {pmCopy, P},           {pmNotCopy, ~P & m},
        {pmMergePenNot, (P | ~D) & m}, {pmMaskPenNot, P & ~D & m}, {pmMergeNotPen, (~P | D) & m},
        {pmMaskNotPen, ~P & D & m},    {pmMerge, P | D},           {pmNotMerge, ~(P | D) & m},
        {pmMask, P & D},               {pmNotMask, ~(P & D) & m},  {pmXor, P ^ D},
        {pmNotXor, ~(P ^ D) & m},
    };
    for (const auto& c : cases) {
        Bitmap b(8, 8, D);
        b.Canvas().Pen.Color = P;
        b.Canvas().Pen.Mode = c.mode;
        // A line from x 1 to 5 covers x 1 to 4 only.
        b.Canvas().MoveTo(1, 4);
        b.Canvas().LineTo(5, 4);
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(b.Canvas().Pixel(1, 4), c.expected);
        EXPECT_EQ(b.Canvas().Pixel(4, 4), c.expected);
        EXPECT_EQ(b.Canvas().Pixel(5, 4), D) << "end pixel drawn";
        // Every mode keeps the image's alpha byte at 0xFF.
        EXPECT_EQ(b.Image().pixel(1, 4) >> 24, 0xFFu) << "alpha lost";
        // The pen position still moves to the end point, even though that pixel is not drawn.
        EXPECT_EQ(b.Canvas().PenPos().x, 5);
    }
}

TEST(CanvasPenMode, XorAndNotXorTwiceRestoreTheImageBitForBit) {
    // Figures with dotted and wide pens, filled shapes with outlines and a self-crossing polygon,
    // each drawn twice below.
    const std::function<void(Canvas&)> figures[] = {
        [](Canvas& c) {  // the rubber-band rectangle
            c.Pen.Style = psDot;
            c.Brush.Style = bsClear;
            c.Rectangle(5, 7, 70, 50);
        },
        [](Canvas& c) {
            c.Pen.Style = psDot;
            c.MoveTo(-20, 3);
            c.LineTo(90, 61);
        },
        [](Canvas& c) {
            c.Pen.Width = 3;
            c.Polyline({{2, 2}, {40, 60}, {70, 10}, {10, 30}});
        },
        [](Canvas& c) {
            c.Brush.Color = clRed;
            c.Ellipse(10, 10, 60, 45);
        },
        [](Canvas& c) {
            c.Brush.Color = clLime;
            c.Polygon({{5, 60}, {40, 2}, {75, 60}, {20, 20}});
        },
        [](Canvas& c) { c.Arc(0, 0, 60, 60, 60, 30, 30, 0); },
        [](Canvas& c) {
            c.Brush.Color = clBlue;
            c.Rectangle(3, 3, 33, 23);
        },
    };
    // XOR with white and NOT-XOR with black invert what they cover.
    for (auto [mode, pen] : {std::pair{pmXor, clWhite}, std::pair{pmNotXor, clBlack}}) {
        int i = 0;
        for (const auto& draw : figures) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " figure " << i++);
            Bitmap b(80, 64, clBlack);
            // A gradient background gives nearly every pixel its own colour, so any pixel the
            // second pass leaves wrong shows up in the comparison.
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 80; ++x) b.Canvas().SetPixel(x, y, RGBColor(x * 3, y * 4, (x * y) & 0xFF));
            const QImage before = b.Image().copy();
            b.Canvas().Pen.Color = pen;
            b.Canvas().Pen.Mode = mode;
            draw(b.Canvas());
            // Guards against a figure that draws nothing, which would restore the image trivially.
            ASSERT_FALSE(b.Image() == before) << "nothing drawn";
            // The figures leave their own pen and brush settings behind, so these are reset to a
            // one-pixel solid pen in the same colour and mode and a default brush before the
            // figure draws again.
            b.Canvas().Pen = TPen{pen, 1, psSolid, mode};
            b.Canvas().Brush = TBrush{};
            draw(b.Canvas());
            EXPECT_TRUE(b.Image() == before);
        }
    }
}

TEST(CanvasPenStyle, StylesBreakTheLineAndClearDrawsNothing) {
    const struct {
        TPenStyle style;
        int minPixels, maxPixels;
    } cases[] = {
        {psSolid, 60, 60}, {psInsideFrame, 60, 60}, {psDash, 35, 55}, {psDot, 20, 40},
        {psDashDot, 25, 50}, {psDashDotDot, 25, 50}, {psClear, 0, 0},
    };
    // A line from x 0 to 60 on row 2 touches 60 pixels when solid; the broken styles must leave
    // gaps within the given ranges.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        Bitmap b(70, 5, clWhite);
        b.Canvas().Pen.Style = c.style;
        b.Canvas().MoveTo(0, 2);
        b.Canvas().LineTo(60, 2);
        const int n = CountNot(b, clWhite, {0, 0, 70, 5});
        EXPECT_GE(n, c.minPixels);
        EXPECT_LE(n, c.maxPixels);
        // Rows 0, 1, 3 and 4 stay white: no style widens the one-pixel line.
        EXPECT_EQ(CountNot(b, clWhite, {0, 0, 70, 2}) + CountNot(b, clWhite, {0, 3, 70, 5}), 0);
    }
}

TEST(CanvasShapes, RectanglesKeepRightAndBottomExclusive) {
    Bitmap b(20, 20, clWhite);
    Canvas& c = b.Canvas();
    c.Brush.Color = clRed;
    // With corners (2, 3) and (10, 9), the black outline runs through (2, 3) and (9, 8), the red
    // fill lies inside, and column 10 and row 9 stay untouched.
    c.Rectangle(2, 3, 10, 9);
    EXPECT_EQ(c.Pixel(2, 3), clBlack);
    EXPECT_EQ(c.Pixel(9, 8), clBlack);
    EXPECT_EQ(c.Pixel(5, 5), clRed);
    EXPECT_EQ(c.Pixel(10, 5), clWhite);
    EXPECT_EQ(c.Pixel(5, 9), clWhite);
    EXPECT_EQ(Extent(b, clWhite).Right, 10);

    Bitmap f(20, 20, clWhite);
    f.Canvas().Brush.Color = clBlue;
    // Normalised to x 4 to 11 and y 2 to 5, which makes 8 by 4 = 32 pixels.
    f.Canvas().FillRect({12, 2, 4, 6});  // corners in any order
    EXPECT_EQ(Extent(f, clWhite).Left, 4);
    EXPECT_EQ(Extent(f, clWhite).Right, 12);
    EXPECT_EQ(CountNot(f, clWhite, {0, 0, 20, 20}), 8 * 4);

    Bitmap e(30, 30, clWhite);
    e.Canvas().Brush.Style = bsClear;
    // With a clear brush only the outline is drawn, and its extent is exactly the box, with right
    // and bottom exclusive.
    e.Canvas().Ellipse(5, 5, 25, 15);
    const TRect x = Extent(e, clWhite);
    EXPECT_EQ(x.Left, 5);
    EXPECT_EQ(x.Top, 5);
    EXPECT_EQ(x.Right, 25);
    EXPECT_EQ(x.Bottom, 15);
}

TEST(CanvasShapes, ArcRunsCounterClockwiseFromStartRadialToEndRadial) {
    // Circle of centre (50, 50), radius 40; quadrants as seen on the screen.
    enum Q { UpRight, UpLeft, DownLeft, DownRight };
    // The quadrant boxes leave a 10-pixel band around each axis, so the ends of an arc near a
    // radial are not counted in the neighbouring quadrant.
    const TRect quadrant[] = {{55, 5, 95, 45}, {5, 5, 45, 45}, {5, 55, 45, 95}, {55, 55, 95, 95}};
    // x3, y3 and x4, y4 are points that give the start and end radials from the centre; drawn
    // marks the quadrants the arc must cross.
    const struct {
        int x3, y3, x4, y4;
        bool flipBox;
        bool drawn[4];
    } cases[] = {
        {100, 50, 50, 0, false, {true, false, false, false}},   // east to north
        {50, 0, 100, 50, false, {false, true, true, true}},     // north to east: the long way round
        {0, 50, 50, 100, false, {false, false, true, false}},   // west to south
        {50, 100, 100, 50, true, {false, false, false, true}},  // south to east, box given backwards
        {90, 50, 90, 50, false, {true, true, true, true}},      // one radial: the whole circle
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x3 << "," << c.y3 << " -> " << c.x4 << "," << c.y4);
        Bitmap b(100, 100, clWhite);
        // The box given as (90, 90, 10, 10) must be normalised to the same circle.
        if (c.flipBox)
            b.Canvas().Arc(90, 90, 10, 10, c.x3, c.y3, c.x4, c.y4);
        else
            b.Canvas().Arc(10, 10, 90, 90, c.x3, c.y3, c.x4, c.y4);
        for (int q = UpRight; q <= DownRight; ++q) {
            const int n = CountNot(b, clWhite, quadrant[q]);
            if (c.drawn[q]) {
                // A quarter of a circle of radius 40 is about 63 pixels long, and some of it lies
                // inside the excluded band; more than 30 must remain.
                EXPECT_GT(n, 30) << "quadrant " << q;
            } else {
                EXPECT_EQ(n, 0) << "quadrant " << q;
            }
        }
    }
    // Pie and chord close the figure: the pie's centre is drawn, the chord's is not.
    Bitmap pie(100, 100, clWhite), chord(100, 100, clWhite);
    // Both are drawn as outlines only, so the inside of each figure stays white.
    pie.Canvas().Brush.Style = chord.Canvas().Brush.Style = bsClear;
    // Both run from the east radial to the north radial; the pie adds the two radii to (50, 50),
    // and the chord adds one straight side from (90, 50) to (50, 10).
    pie.Canvas().Pie(10, 10, 90, 90, 100, 50, 50, 0);
    chord.Canvas().Chord(10, 10, 90, 90, 100, 50, 50, 0);
    EXPECT_GT(CountNot(pie, clWhite, {45, 45, 52, 52}), 0);
    EXPECT_EQ(CountNot(chord, clWhite, {45, 45, 52, 52}), 0);
    // That side follows y = x - 40, passing through (70, 30) and (71, 31) inside this box.
    EXPECT_GT(CountNot(chord, clWhite, {66, 30, 72, 36}), 0);  // the chord's straight side
}

TEST(CanvasText, OpaqueTextFillsItsCellTransparentTextDoesNot) {
    // Drawn once with a solid yellow brush behind the text and once with a clear brush.
    for (TBrushStyle style : {bsSolid, bsClear}) {
        SCOPED_TRACE(style);
        Bitmap b(120, 40, clBlue);
        Canvas& c = b.Canvas();
        c.Font.Name = "Arial";
        c.Font.Size = 10;
        c.Font.Color = clWhite;
        c.Brush.Color = clYellow;
        c.Brush.Style = style;
        c.TextOut(10, 5, "Hello");
        // The text cell is TextWidth by TextHeight, measured from the output point.
        const TRect cell{10, 5, 10 + c.TextWidth("Hello"), 5 + c.TextHeight("Hello")};
        int yellow = 0, white = 0, blue = 0;
        for (int y = cell.Top; y < cell.Bottom; ++y)
            for (int x = cell.Left; x < cell.Right; ++x) {
                const TColor p = c.Pixel(x, y);
                yellow += p == clYellow;
                white += p == clWhite;
                blue += p == clBlue;
            }
        EXPECT_GT(white, 10);
        if (style == bsSolid) {
            EXPECT_EQ(blue, 0);
            // Every pixel of the cell is either yellow background or white glyph, so the glyphs
            // carry no blended shades.
            EXPECT_EQ(yellow + white, cell.Width() * cell.Height());
        } else {
            EXPECT_EQ(yellow, 0);
            // The blue background shows through more than the glyphs cover.
            EXPECT_GT(blue, white);
        }
        // Equal counts mean every drawn pixel lies within the cell.
        EXPECT_EQ(CountNot(b, clBlue, {0, 0, 120, 40}), CountNot(b, clBlue, cell)) << "drawn outside the cell";
        // TextOut leaves the pen position at the right edge of the text.
        EXPECT_EQ(c.PenPos().x, cell.Right);
    }
}

TEST(CanvasText, SizesAndRotation) {
    Bitmap b(200, 200, clWhite);
    Canvas& c = b.Canvas();
    c.Font.Name = "Arial";
    c.Font.Size = 10;
    int last = 0;
    // Each string extends the previous one, so its width must grow; while last is 0 the bound is
    // -1, so the empty string and "i" only need a width of at least 0.
    for (const char* t : {"", "i", "iW", "iWm", "iWm 12345"}) {
        const int w = c.TextWidth(t);
        EXPECT_GT(w, last - (last == 0 ? 1 : 0)) << t;
        last = w;
    }
    EXPECT_EQ(c.TextWidth(""), 0);
    const int h10 = c.TextHeight("X");
    c.Font.Size = 20;
    // Doubling the point size must grow the height by at least half.
    EXPECT_GT(c.TextHeight("X"), h10 * 3 / 2);
    // 10 points at 96 pixels per 72 points is 13.3 pixels, rounded to 13.
    EXPECT_EQ(c.PointsToPixels(10), 13);  // 96 pixels per inch

    // Turned a quarter turn anticlockwise about the cell's top-left corner:
    // the text runs upwards from (100, 150) and lies to its right.
    c.Font.Size = 12;
    // Orientation is in tenths of a degree, so 900 is a quarter turn.
    c.Font.Orientation = 900;
    c.Font.Color = clBlack;
    c.Brush.Style = bsClear;
    c.TextOut(100, 150, "Rotated text");
    const TRect e = Extent(b, clWhite);
    // Upright text is wider than it is tall, so a box more than twice as tall as it is wide shows
    // the turn.
    EXPECT_GT(e.Height(), 2 * e.Width());
    EXPECT_GE(e.Left, 100);
    EXPECT_LE(e.Bottom, 151);
    // The text's length, measured unturned, bounds how far above the start row the text may reach.
    EXPECT_GE(e.Top, 150 - c.TextWidth("Rotated text") - 1);
    b.SaveToFile(OutputPath("canvas_rotated_text.png"), ImageFormat::Png);
}

TEST(CanvasFonts, ClassicNamesMapToInstalledFamilies) {
    // Classic names map to installed families regardless of case, and a name with no mapping
    // passes through unchanged.
    EXPECT_EQ(SubstituteFontFamily("Arial"), "Liberation Sans");
    EXPECT_EQ(SubstituteFontFamily("arial narrow"), "Liberation Sans Narrow");
    EXPECT_EQ(SubstituteFontFamily("Courier New"), "Liberation Mono");
    EXPECT_EQ(SubstituteFontFamily("DejaVu Serif"), "DejaVu Serif");
    // Narrow is narrower, a fixed font has equal advances.
    Bitmap b(10, 10);
    Canvas& c = b.Canvas();
    c.Font.Size = 12;
    c.Font.Name = "Arial";
    const int arial = c.TextWidth("Measured text");
    c.Font.Name = "Arial Narrow";
    EXPECT_LT(c.TextWidth("Measured text"), arial);
    c.Font.Name = "Courier New";
    // In a monospaced font the narrow and the wide letters advance equally.
    EXPECT_EQ(c.TextWidth("iiii"), c.TextWidth("WWWW"));
}

TEST(CanvasRange, FarCoordinatesAreClippedNotHarmful) {
    // Coordinates near a billion or at the int limits, whose differences, such as INT_MAX -
    // INT_MIN, do not fit in an int.
    const int big = 1000000000;
    const std::function<void(Canvas&)> calls[] = {
        [&](Canvas& c) { c.MoveTo(-big, 20); c.LineTo(big, 20); },
        [&](Canvas& c) { c.MoveTo(INT_MIN, INT_MIN); c.LineTo(INT_MAX, INT_MAX); },
        [&](Canvas& c) { c.Rectangle(-big, -big, big, big); },
        [&](Canvas& c) { c.Rectangle(INT_MIN, 5, INT_MAX, 10); },
        [&](Canvas& c) { c.FillRect({INT_MIN, INT_MIN, INT_MAX, INT_MAX}); },
        [&](Canvas& c) { c.Ellipse(-big, -big, big, big); },
        [&](Canvas& c) { c.Arc(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, 0, big, -big); },
        [&](Canvas& c) { c.Polygon({{-big, -big}, {big, 0}, {0, big}}); },
        [&](Canvas& c) { c.Polyline({{INT_MIN, 0}, {INT_MAX, 40}, {0, INT_MIN}}); },
        [&](Canvas& c) { c.TextOut(big, -big, "far"); c.TextOut(INT_MAX, 0, "far"); },
        [&](Canvas& c) { c.SetPixel(big, big, clRed); c.Pixel(INT_MIN, 0); },
        [&](Canvas& c) { c.Pen.Width = 5; c.MoveTo(-big, -big); c.LineTo(big, big + 1); },
    };
    int i = 0;
    for (const auto& call : calls) {
        SCOPED_TRACE(i++);
        Bitmap b(60, 60, clWhite);
        b.Canvas().Brush.Color = clGreen;
        // Each call must return without harm on a 60 by 60 image; the size check confirms the
        // bitmap survives.
        call(b.Canvas());
        EXPECT_EQ(b.Width(), 60);
    }
    // The visible part keeps its place: a horizontal line from far left to far
    // right covers its whole row; a far diagonal passes through the middle.
    Bitmap b(60, 60, clWhite);
    b.Canvas().MoveTo(-big, 20);
    b.Canvas().LineTo(big, 20);
    // Clipping keeps the row: all 60 pixels of row 20 are drawn, and the next check shows that
    // nothing else is.
    EXPECT_EQ(CountNot(b, clWhite, {0, 20, 60, 21}), 60);
    EXPECT_EQ(CountNot(b, clWhite, {0, 0, 60, 60}), 60);
    b.Canvas().MoveTo(-big, -big);
    b.Canvas().LineTo(big, big);
    // The far diagonal lies on y = x, so it must still cross the image at (30, 30).
    EXPECT_NE(b.Canvas().Pixel(30, 30), clWhite);
    // Reading outside the image returns clPixelInvalid instead of a colour.
    EXPECT_EQ(b.Canvas().Pixel(0, -1), clPixelInvalid);
}

TEST(BitmapFile, BmpAndPngSaveThenLoadGiveTheSamePixels) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Bitmap b(37, 23, clSkyBlue);  // odd width: BMP rows are padded
    b.Canvas().Pen.Color = clMaroon;
    b.Canvas().MoveTo(0, 0);
    b.Canvas().LineTo(37, 23);
    // A colour with distinct small channel values shows that the round trip keeps each channel
    // exactly and in order.
    b.Canvas().SetPixel(36, 22, RGBColor(1, 2, 3));
    // Each format is saved and loaded back, and the loaded image must equal the original pixel for
    // pixel.
    for (auto [format, name] : {std::pair{ImageFormat::Bmp, "pic.bmp"}, std::pair{ImageFormat::Png, "pic.png"}}) {
        const std::string path = dir.filePath(name).toStdString();
        b.SaveToFile(path, format);
        Bitmap back;
        back.LoadFromFile(path);
        ASSERT_EQ(back.Width(), 37);
        ASSERT_EQ(back.Height(), 23);
        EXPECT_EQ(back.Image(), b.Image()) << name;
    }
    // Saving writes a real BMP; a missing or broken file raises an input/output
    // error and leaves the bitmap as it was.
    QFile f(dir.filePath("pic.bmp"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A BMP file starts with the two bytes "BM".
    EXPECT_EQ(f.read(2), QByteArray("BM"));
    Bitmap keep(3, 3, clRed);
    EXPECT_THROW(keep.LoadFromFile(dir.filePath("none.bmp").toStdString()), InOutError);
    const std::string junk = dir.filePath("junk.bmp").toStdString();
    QFile j(QString::fromStdString(junk));
    ASSERT_TRUE(j.open(QIODevice::WriteOnly));
    // A file with the BMP signature but no valid picture after it.
    j.write("BM not a picture");
    j.close();
    EXPECT_THROW(keep.LoadFromFile(junk), InOutError);
    // The failed load leaves keep with its 3 by 3 red content.
    EXPECT_EQ(keep.Width(), 3);
    EXPECT_EQ(keep.Canvas().Pixel(1, 1), clRed);
}

TEST(BitmapCopy, DrawCopyRectAndStretchDrawCopyPixels) {
    Bitmap src(4, 2, clRed);
    src.Canvas().SetPixel(3, 1, clBlue);
    Bitmap dst(20, 20, clWhite);
    dst.Canvas().Pen.Mode = pmXor;  // copying ignores the pen mode
    // Draw places the 4 by 2 source at (2, 3), covering x 2 to 5 and y 3 to 4; the blue source
    // pixel (3, 1) lands at (5, 4).
    dst.Canvas().Draw(2, 3, src);
    EXPECT_EQ(dst.Canvas().Pixel(2, 3), clRed);
    EXPECT_EQ(dst.Canvas().Pixel(5, 4), clBlue);
    EXPECT_EQ(dst.Canvas().Pixel(6, 4), clWhite);

    // Stretched into 8 by 4, each source pixel becomes 2 by 2: source (3, 1) fills x 16 to 17 and
    // y 12 to 13, and x 18 lies outside.
    dst.Canvas().StretchDraw({10, 10, 18, 14}, src);
    EXPECT_EQ(dst.Canvas().Pixel(10, 10), clRed);
    EXPECT_EQ(dst.Canvas().Pixel(17, 13), clBlue);
    EXPECT_EQ(dst.Canvas().Pixel(18, 13), clWhite);

    // Within one canvas, overlapping: the source is read before it is overwritten.
    dst.Canvas().CopyRect({3, 3, 7, 5}, dst.Canvas(), {2, 3, 6, 5});
    EXPECT_EQ(dst.Canvas().Pixel(3, 3), clRed);
    EXPECT_EQ(dst.Canvas().Pixel(6, 4), clBlue);
}

// Draws one of each primitive, saves the picture to the test output directory, and checks only
// that over 1000 pixels are no longer black.
TEST(CanvasSample, DrawsAPictureOfEveryPrimitive) {
    Bitmap b(320, 200, clBlack);
    Canvas& c = b.Canvas();
    c.Pen.Color = clAqua;
    c.MoveTo(10, 10);
    c.LineTo(150, 10);
    c.Pen.Style = psDash;
    c.MoveTo(10, 20);
    c.LineTo(150, 20);
    c.Pen.Style = psDot;
    c.Brush.Style = bsClear;
    c.Pen.Mode = pmXor;
    c.Pen.Color = clWhite;
    c.Rectangle(10, 30, 150, 90);
    // Resetting the pen drops the dotted XOR setting before the filled shapes are drawn.
    c.Pen = TPen{};
    c.Pen.Color = clLime;
    c.Brush = TBrush{clNavy, bsSolid};
    c.Ellipse(170, 10, 310, 90);
    c.Pen.Color = clYellow;
    c.Arc(20, 100, 120, 190, 120, 145, 70, 100);
    c.Brush.Color = clPurple;
    c.Pie(130, 100, 220, 190, 220, 145, 175, 190);
    c.Polygon({{230, 190}, {270, 100}, {310, 190}});
    c.Font.Name = "Arial";
    c.Font.Size = 10;
    c.Font.Color = clWhite;
    c.Brush.Color = clBlack;
    c.TextOut(20, 60, "TextOut 10 pt");
    c.Font.Orientation = 900;
    c.TextOut(155, 190, "Vertical");
    b.SaveToFile(OutputPath("canvas_sample.png"), ImageFormat::Png);
    EXPECT_GT(CountNot(b, clBlack, {0, 0, 320, 200}), 1000);
}
