/*
 * Gives the smaller and larger of two numbers and the drawing primitives that reach the schematic
 * canvas through one module-wide pointer. SetDrawingCanvas installs a port and returns the one it
 * replaces, and every primitive fetches the port through DrawingCanvas and returns without drawing
 * when it is null. The primitives set pen, brush and font on the port and leave them set. The
 * dotted rubber-band ones put the pen style back to solid, and CanvasCircle restores the pen mode.
 * CanvasCircle checks its corner coordinates for 32-bit overflow before drawing.
 */
#include "util/minmax.h"

#include "util/errors.h"

#include <limits>

namespace {

// The port every primitive draws on; it stays null until SetDrawingCanvas installs one.
CanvasPort* current = nullptr;

// x + d with the 32-bit overflow test.
int Add32(int x, long long d) {
    // Widening first makes the sum exact, so x = 2147483647 with d = 1 gives 2147483648, which
    // fails the range test and throws instead of wrapping round.
    const long long v = static_cast<long long>(x) + d;
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) throw OverflowError();
    return static_cast<int>(v);
}

}  // namespace

CanvasPort* DrawingCanvas() { return current; }

CanvasPort* SetDrawingCanvas(CanvasPort* c) {
    // The replaced port is returned so that a caller can put it back after drawing elsewhere.
    CanvasPort* previous = current;
    current = c;
    return previous;
}

std::int32_t MinInteger(std::int32_t a, std::int32_t b) { return b < a ? b : a; }
std::int32_t MaxInteger(std::int32_t a, std::int32_t b) { return b > a ? b : a; }
// A tie or a NaN in b returns a, so MinReal(1, NaN) is 1 while MinReal(NaN, 1) is NaN; MaxReal
// behaves the same way.
double MinReal(double a, double b) { return b < a ? b : a; }
double MaxReal(double a, double b) { return b > a ? b : a; }

void CanvasLine(int x1, int y1, int x2, int y2) {
    CanvasPort* c = DrawingCanvas();
    if (!c) return;
    c->MoveTo(x1, y1);
    c->LineTo(x2, y2);
}

void CanvasRectOutline(int x1, int y1, int x2, int y2) {
    CanvasPort* c = DrawingCanvas();
    if (!c) return;
    c->MoveTo(x1, y1);
    c->LineTo(x2, y1);
    c->LineTo(x2, y2);
    c->LineTo(x1, y2);
    c->LineTo(x1, y1);
}

void CanvasSolidRect(int x1, int y1, int x2, int y2, TColor colour) {
    CanvasPort* c = DrawingCanvas();
    if (!c) return;
    c->SetBrushColor(colour);
    c->SetPenColor(colour);
    c->SetPenMode(PortPenMode::Copy);
    c->FillRect(x1, y1, x2, y2);
}

void CanvasFillRect(int x1, int y1, int x2, int y2, TColor colour) {
    CanvasPort* c = DrawingCanvas();
    if (!c) return;
    c->SetBrushColor(colour);
    c->FillRect(x1, y1, x2, y2);
}

void CanvasXorDotRect(int x1, int y1, int x2, int y2) {
    CanvasPort* c = DrawingCanvas();
    if (!c) return;
    c->SetPenStyle(PortPenStyle::Dot);
    c->SetBrushColor(plat::clBlack);
    c->SetBrushStyle(PortBrushStyle::Clear);  // after the colour, which would make it solid
    c->SetPenMode(PortPenMode::Xor);
    c->SetPenColor(plat::clWhite);
    // The pen mode, colour and style are set before the outline because CanvasRectOutline draws
    // with whatever pen the port holds.
    CanvasRectOutline(x1, y1, x2, y2);
    c->SetPenStyle(PortPenStyle::Solid);
}

void CanvasNotXorDotLine(int x1, int y1, int x2, int y2) {
    CanvasPort* c = DrawingCanvas();
    if (!c) return;
    c->SetPenStyle(PortPenStyle::Dot);
    c->SetBrushStyle(PortBrushStyle::Clear);
    c->SetPenMode(PortPenMode::NotXor);
    // No pen colour is set here, so the line takes the colour left by the previous primitive.
    CanvasLine(x1, y1, x2, y2);
    c->SetPenStyle(PortPenStyle::Solid);
}

void CanvasText(int x, int y, const std::string& text, TColor colour, bool monochrome) {
    CanvasPort* c = DrawingCanvas();
    if (!c) return;
    if (monochrome) {
        c->SetPenColor(plat::clBlack);
        c->SetFontColor(plat::clBlack);
        c->SetBrushColor(plat::clWhite);
    } else {
        c->SetPenColor(plat::clWhite);
        c->SetFontColor(colour);
        c->SetBrushColor(plat::clBlack);
    }
    c->TextOut(x, y, text);
}

void CanvasCircle(int x, int y, int r) {
    CanvasPort* c = DrawingCanvas();
    if (!c) return;
    // r is negated in 64 bits, so even r = -2147483648 is exact; x = -2147483648 with r = 1 gives
    // -2147483649 and raises OverflowError.
    const int x1 = Add32(x, -static_cast<long long>(r)), y1 = Add32(y, -static_cast<long long>(r));
    const int x2 = Add32(x, r), y2 = Add32(y, r);
    // Saved so that a change Ellipse makes to the pen mode is undone afterwards.
    const PortPenMode mode = c->PenMode();
    c->Ellipse(x1, y1, x2, y2);
    c->SetPenMode(mode);
}
