/*
 * Adapts the portable CanvasPort interface to a plat::Canvas that it holds by reference. Most
 * calls forward one to one, and the enum translations are done in the source file. The adapter
 * keeps no state besides the reference. Pen, brush and font settings therefore live on the canvas
 * itself, and anything else drawing on that canvas sees them.
 */
#pragma once
// The logic's drawing surface (CanvasPort) over a window-layer canvas, so that the
// schematic drawing, which links no Qt, draws on paint boxes, bitmaps and pages.
#include "platform/canvas.h"
#include "util/canvas_port.h"

namespace plat {

class CanvasPortAdapter : public CanvasPort {
public:
    // Only a reference is kept, so the canvas must outlive the adapter.
    explicit CanvasPortAdapter(Canvas& canvas) : c_(canvas) {}

    void SetPenColor(TColor c) override { c_.Pen.Color = c; }
    void SetPenWidth(int pixels) override { c_.Pen.Width = pixels; }
    void SetPenStyle(PortPenStyle s) override;
    void SetPenMode(PortPenMode m) override;
    PortPenMode PenMode() const override;
    void SetBrushColor(TColor c) override;
    // Every style other than Clear maps to a solid brush.
    void SetBrushStyle(PortBrushStyle s) override { c_.Brush.Style = s == PortBrushStyle::Clear ? bsClear : bsSolid; }
    void SetFontName(const std::string& name) override { c_.Font.Name = name; }
    void SetFontSize(int points) override { c_.Font.Size = points; }
    void SetFontStyle(unsigned styleBits) override;
    void SetFontColor(TColor c) override { c_.Font.Color = c; }
    // The value is in tenths of a degree, so 900 is a quarter turn.
    void SetFontOrientation(int tenths) override { c_.Font.Orientation = tenths; }
    int PixelsPerInch() const override { return c_.PixelsPerInch(); }

    void MoveTo(int x, int y) override { c_.MoveTo(x, y); }
    void LineTo(int x, int y) override { c_.LineTo(x, y); }
    void Rectangle(int x1, int y1, int x2, int y2) override { c_.Rectangle(x1, y1, x2, y2); }
    // The four corners are packed into a TRect because the canvas's FillRect takes a rectangle.
    void FillRect(int x1, int y1, int x2, int y2) override { c_.FillRect(TRect{x1, y1, x2, y2}); }
    void Ellipse(int x1, int y1, int x2, int y2) override { c_.Ellipse(x1, y1, x2, y2); }
    void Polyline(const std::vector<PortPoint>& points) override;
    void Polygon(const std::vector<PortPoint>& points) override;
    void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override {
        c_.Arc(x1, y1, x2, y2, x3, y3, x4, y4);
    }
    void TextOut(int x, int y, const std::string& text) override { c_.TextOut(x, y, text); }
    void SetPixel(int x, int y, TColor c) override { c_.SetPixel(x, y, c); }
    int TextWidth(const std::string& text) const override { return c_.TextWidth(text); }
    int TextHeight(const std::string& text) const override { return c_.TextHeight(text); }

    // Gives callers the wrapped canvas itself, for operations that CanvasPort has no call for.
    Canvas& Target() { return c_; }

private:
    Canvas& c_;
};

}  // namespace plat
