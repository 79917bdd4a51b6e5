#pragma once
// The drawing surface of paint boxes, bitmaps and printer pages: a pen, a brush
// and a font that stay set between calls, a current pen position, and pixel-exact
// drawing (no antialiasing) so that a figure drawn twice with the XOR pen mode
// leaves the surface exactly as it was. Coordinates are device pixels; right
// and bottom edges of rectangles and the end point of a line are exclusive.
#include "util/types.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QFont;
class QImage;
class QPaintDevice;
class QPainter;
class QRect;
class QRectF;

namespace plat {

struct TPoint {
    int x = 0;
    int y = 0;
};

struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
};

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };

// How the pen (and the brush of closed figures) combines with what is already
// there; P is the pen colour, D the pixel on the surface.
enum TPenMode {
    pmBlack,        // 0
    pmWhite,        // 1
    pmNop,          // D
    pmNot,          // ~D
    pmCopy,         // P
    pmNotCopy,      // ~P
    pmMergePenNot,  // P | ~D
    pmMaskPenNot,   // P & ~D
    pmMergeNotPen,  // ~P | D
    pmMaskNotPen,   // ~P & D
    pmMerge,        // P | D
    pmNotMerge,     // ~(P | D)
    pmMask,         // P & D
    pmNotMask,      // ~(P & D)
    pmXor,          // P ^ D
    pmNotXor,       // ~(P ^ D)
};

enum TBrushStyle { bsSolid, bsClear };

enum TFontStyle : unsigned { fsBold = 1u << 0, fsItalic = 1u << 1, fsUnderline = 1u << 2, fsStrikeOut = 1u << 3 };
using TFontStyles = unsigned;

struct TPen {
    TColor Color = clBlack;
    int Width = 1;  // pixels; 0 draws as 1
    TPenStyle Style = psSolid;
    TPenMode Mode = pmCopy;
};

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
};

struct TFont {
    std::string Name = "MS Sans Serif";
    int Size = 8;  // points, at the canvas's pixels per inch
    TFontStyles Style = 0;
    TColor Color = clBlack;
    int Orientation = 0;  // tenths of a degree, counter-clockwise; 0 or 900
};

// The installed family that stands for a font name of the classic platform
// (Arial, Arial Narrow, Tahoma, MS Sans Serif, Courier New, Times New Roman);
// any other name is returned unchanged.
std::string SubstituteFontFamily(const std::string& name);

// The Qt font of a canvas font at a pixel size (family substituted, no antialiasing).
QFont MakeQtFont(const TFont& font, int pixelSize);

// Colour conversions between TColor (0x00BBGGRR) and Qt's 0xAARRGGBB.
unsigned TColorToRgb(TColor c);
TColor RgbToTColor(unsigned rgb);

// What Pixels() reads outside the surface or on a surface without pixels.
constexpr TColor clPixelInvalid = 0xFFFFFFFF;

class Bitmap;

namespace detail {
struct ClipArea {
    double x0, y0, x1, y1;
};
}  // namespace detail

class Canvas {
public:
    // A canvas over an image: pixels can be read and written, every pen mode works.
    explicit Canvas(QImage* image);
    // A canvas over another device (a printer page): pen modes other than copy
    // draw as copy; Pixels reads clPixelInvalid.
    Canvas(QPaintDevice* device, int pixelsPerInch);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    TPen Pen;
    TBrush Brush;
    TFont Font;

    // Called after every drawing operation (a paint box schedules a screen update).
    std::function<void()> OnChange;
    // Called before the surface is drawn on, read or measured (a paint box sizes
    // its picture there, so a hidden one takes no memory until it is used).
    std::function<void()> OnPrepare;

    // The surface's size in drawing units (device pixels unless scaled).
    int Width() const;
    int Height() const;
    int PixelsPerInch() const { return ppi_; }
    void SetPixelsPerInch(int ppi) { ppi_ = ppi; }
    // Drawing units of scale device pixels each (1: device pixels). A page drawn
    // in screen pixels this way keeps the screen's proportions while lines,
    // circles and letters are rasterised at the device's full resolution; wide
    // strokes then join with round ends. Set PixelsPerInch to match the units.
    void SetScale(double scale);
    double Scale() const { return scale_; }
    // round(points x pixels per inch / 72): the pixel height of a font size.
    int PointsToPixels(int points) const;

    void MoveTo(int x, int y);
    void LineTo(int x, int y);  // the end pixel is not drawn; the pen moves there
    TPoint PenPos() const { return penPos_; }
    void SetPenPos(TPoint p) { penPos_ = p; }
    void Polyline(const std::vector<TPoint>& points);  // the last point is not drawn
    void Polygon(const std::vector<TPoint>& points);   // outlined and filled with the brush

    void Rectangle(int x1, int y1, int x2, int y2);  // pen outline, brush inside
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    void FillRect(const TRect& r);                   // brush only, always copied
    void FrameRect(const TRect& r);                  // one-pixel frame in the brush colour
    void Ellipse(int x1, int y1, int x2, int y2);
    // The part of the ellipse bounded by (x1,y1)-(x2,y2) that runs counter-clockwise
    // from its radial through (x3,y3) to its radial through (x4,y4); the whole
    // ellipse when the two radials coincide.
    void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);

    // Text with the top-left corner of its cell at (x, y), turned by Font.Orientation
    // about that corner; on a brush-coloured cell when the brush is solid. The pen
    // moves to the end of the text.
    void TextOut(int x, int y, const std::string& text);
    int TextWidth(const std::string& text) const;
    int TextHeight(const std::string& text) const;

    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor c);

    // Copies a bitmap or another canvas's image unchanged.
    void Draw(int x, int y, const Bitmap& source);
    void CopyRect(const TRect& dest, const Canvas& source, const TRect& sourceRect);
    void StretchDraw(const TRect& dest, const Bitmap& source);

    // Ends the painter that drawing keeps open, so the image can be read, copied
    // or resized. Drawing opens it again. A printer's canvas ignores this.
    void Flush() const;
    // Starts and ends the painter on any device (a printer's document).
    bool Open();
    void Close();
    // The image under the canvas, flushed; nullptr for a printer.
    const QImage* Image() const;

private:
    // The painter, opened when needed; nullptr when there is nothing to draw on.
    QPainter* Begin() const;
    void Prepare() const;
    void Changed() const;
    detail::ClipArea ClipBox(int penWidth) const;
    void DrawSegment(QPainter& p, const detail::ClipArea& box, TPoint from, TPoint to) const;
    bool PenVisible() const;
    int PenWidth() const;
    void ApplyPen(QPainter& p) const;
    void ApplyFill(QPainter& p) const;
    void ApplyMode(QPainter& p, TPenMode mode) const;
    std::optional<QRect> OutlineRect(int x1, int y1, int x2, int y2, int grow) const;
    QRect FrameAdjusted(QRect r) const;
    // The painter set to copy and the rectangle in QPainter's form; nullptr when nothing shows.
    QPainter* BeginCopy(const TRect& r, int grow, QRect& rect) const;
    std::optional<QRectF> EllipseRect(int x1, int y1, int x2, int y2) const;
    QFont CurrentFont() const;
    void ApplyScale(QPainter& p) const;
    enum class ArcKind { Arc, Pie, Chord };
    void DrawArcShape(ArcKind kind, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void DrawImage(const TRect& dest, const QImage& source, const TRect& sourceRect);

    QImage* image_ = nullptr;
    QPaintDevice* device_ = nullptr;
    int ppi_ = 96;
    double scale_ = 1.0;
    bool persistent_ = false;  // printer: the painter lives from BeginDoc to EndDoc
    mutable std::unique_ptr<QPainter> painter_;
    TPoint penPos_;
};

}  // namespace plat
