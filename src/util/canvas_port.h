#pragma once
// The drawing surface as the logic sees it: a pen, a brush and a font that stay set
// between calls, and the few drawing operations the schematic drawing uses. The
// window layer implements it over its canvas (plat::CanvasPortAdapter); tests use a
// RecordingCanvas. Coordinates are canvas pixels; as on the window layer's canvas,
// the right and bottom edges of rectangles and the end point of a line are not drawn.
// Colours are 0x00BBGGRR numbers, the same as the window layer's TColor.
#include "util/types.h"

#include <string>
#include <vector>

using plat::TColor;

// How the pen combines with the pixels already there (P pen colour, D pixel).
enum class PortPenMode {
    Copy,        // P
    Xor,         // P ^ D
    NotXor,      // ~(P ^ D)
    MaskNotPen,  // ~P & D: clears the pen's colour from what is there
};
enum class PortPenStyle { Solid, Dot, Dash, DashDot, DashDotDot, Clear };
enum class PortBrushStyle { Solid, Clear };

// Font style bits.
constexpr unsigned PortFontBold = 1u << 0;
constexpr unsigned PortFontItalic = 1u << 1;
constexpr unsigned PortFontUnderline = 1u << 2;
constexpr unsigned PortFontStrikeOut = 1u << 3;

struct PortPoint {
    int x = 0;
    int y = 0;
};

class CanvasPort {
public:
    virtual ~CanvasPort() = default;

    virtual void SetPenColor(TColor c) = 0;
    virtual void SetPenWidth(int pixels) = 0;
    virtual void SetPenStyle(PortPenStyle s) = 0;
    virtual void SetPenMode(PortPenMode m) = 0;
    virtual PortPenMode PenMode() const = 0;
    // Setting the brush colour makes a clear brush solid, as on the classic canvas.
    virtual void SetBrushColor(TColor c) = 0;
    virtual void SetBrushStyle(PortBrushStyle s) = 0;
    virtual void SetFontName(const std::string& name) = 0;
    virtual void SetFontSize(int points) = 0;
    virtual void SetFontStyle(unsigned styleBits) = 0;
    virtual void SetFontColor(TColor c) = 0;
    virtual void SetFontOrientation(int tenthsOfDegree) = 0;  // counter-clockwise
    virtual int PixelsPerInch() const = 0;

    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0;
    virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;  // pen outline, brush inside
    virtual void FillRect(int x1, int y1, int x2, int y2) = 0;   // brush only
    virtual void Ellipse(int x1, int y1, int x2, int y2) = 0;    // pen outline, brush inside
    // Lines through the points in order; the last point is not drawn.
    virtual void Polyline(const std::vector<PortPoint>& points) = 0;
    // The part of the ellipse bounded by (x1,y1)-(x2,y2) that runs counter-clockwise
    // from its radial through (x3,y3) to its radial through (x4,y4).
    virtual void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) = 0;
    // A closed figure through the points, outlined with the pen and filled with the
    // brush. A canvas without fills draws the outline only.
    virtual void Polygon(const std::vector<PortPoint>& points) {
        if (points.empty()) return;
        std::vector<PortPoint> closed = points;
        closed.push_back(points.front());
        closed.push_back(points.front());
        Polyline(closed);
    }
    // Text with the top-left corner of its cell at (x, y), on a brush-coloured cell
    // when the brush is solid.
    virtual void TextOut(int x, int y, const std::string& text) = 0;
    virtual void SetPixel(int x, int y, TColor c) = 0;
    // The extent of a text in the current font (its size in points and its style), in pixels.
    virtual int TextWidth(const std::string& text) const = 0;
    virtual int TextHeight(const std::string& text) const = 0;
};

// The canvas the schematic is drawn on (the main window's); nullptr draws nothing.
CanvasPort* DrawingCanvas();
// Makes c the drawing canvas and returns the one it replaces.
CanvasPort* SetDrawingCanvas(CanvasPort* c);

// Makes a canvas the drawing canvas for the life of this object.
class DrawingCanvasScope {
public:
    explicit DrawingCanvasScope(CanvasPort* c) : previous_(SetDrawingCanvas(c)) {}
    ~DrawingCanvasScope() { SetDrawingCanvas(previous_); }
    DrawingCanvasScope(const DrawingCanvasScope&) = delete;
    DrawingCanvasScope& operator=(const DrawingCanvasScope&) = delete;

private:
    CanvasPort* previous_;
};
