#pragma once
// The smaller and larger of two numbers, and the drawing primitives of the
// schematic canvas (DrawingCanvas()). The primitives keep no state: they set the
// canvas's pen, brush and font as each says and leave them so. With no drawing
// canvas they draw nothing.
#include "util/canvas_port.h"

#include <cstdint>
#include <string>

std::int32_t MinInteger(std::int32_t a, std::int32_t b);  // a when equal
std::int32_t MaxInteger(std::int32_t a, std::int32_t b);
double MinReal(double a, double b);
double MaxReal(double a, double b);

// A line with the current pen.
void CanvasLine(int x1, int y1, int x2, int y2);
// Four lines with the current pen: (x1,y1) (x2,y1) (x2,y2) (x1,y2) and back.
void CanvasRectOutline(int x1, int y1, int x2, int y2);
// Brush and pen := colour, pen mode copy; fills the rectangle.
void CanvasSolidRect(int x1, int y1, int x2, int y2, TColor colour);
// Brush := colour; fills the rectangle (the pen is untouched).
void CanvasFillRect(int x1, int y1, int x2, int y2, TColor colour);
// Rubber-band rectangle: dotted white XOR pen, clear black brush, the outline;
// then the pen style goes back to solid. Drawn twice it leaves the canvas as it was.
void CanvasXorDotRect(int x1, int y1, int x2, int y2);
// Rubber-band line: dotted NOT-XOR pen of the current colour, clear brush; then
// the pen style goes back to solid.
void CanvasNotXorDotLine(int x1, int y1, int x2, int y2);
// A text with its top-left corner at (x, y): black on white when monochrome
// (whatever colour), else colour on black with a white pen. The schematic's
// MonochromeView is passed by the caller; its texts hold at most 255 characters.
void CanvasText(int x, int y, const std::string& text, TColor colour, bool monochrome);
// The ellipse bounded by (x - r, y - r) and (x + r, y + r) with the current pen and
// brush; the pen mode is kept. Corners beyond 32 bits raise OverflowError.
void CanvasCircle(int x, int y, int r);
