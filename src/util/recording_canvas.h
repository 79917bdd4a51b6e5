#pragma once
// A canvas that draws nothing and records every drawing call with its coordinates,
// its text and the pen, brush and font in force at that moment. Tests of drawing
// code read the record.
#include "util/canvas_port.h"

#include <string>
#include <vector>

struct CanvasCall {
    std::string Op;  // "MoveTo", "LineTo", "Rectangle", "FillRect", "Ellipse", "Polyline", "Polygon", "Arc", "TextOut", "SetPixel"
    int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;  // a point in X1, Y1 for MoveTo, LineTo, TextOut and SetPixel
    std::vector<PortPoint> Points;  // Polyline's points; Arc's two radial points
    std::string Text;
    TColor Pen = 0, Brush = 0, FontColor = 0, PixelColor = 0;
    PortPenMode Mode = PortPenMode::Copy;
    PortPenStyle Style = PortPenStyle::Solid;
    PortBrushStyle BrushStyle = PortBrushStyle::Solid;
    int FontSize = 0;
    // Pen width and font style and orientation in force (copied from the canvas).
    int PenWidth = 1;
    unsigned FontStyle = 0;
    int FontOrientation = 0;
};

class RecordingCanvas : public CanvasPort {
public:
    std::vector<CanvasCall> Calls;
    // The state in force now.
    CanvasCall State;
    int PenWidth = 1;
    unsigned FontStyle = 0;
    int FontOrientation = 0;
    std::string FontName = "Arial";
    int Ppi = 96;
    // Fixed font metrics: every character is CharWidth pixels wide; a text is
    // round(font size x Ppi / 72) pixels high.
    int CharWidth = 7;

    void SetPenColor(TColor c) override { State.Pen = c; }
    void SetPenWidth(int pixels) override { PenWidth = pixels; }
    void SetPenStyle(PortPenStyle s) override { State.Style = s; }
    void SetPenMode(PortPenMode m) override { State.Mode = m; }
    PortPenMode PenMode() const override { return State.Mode; }
    void SetBrushColor(TColor c) override;
    void SetBrushStyle(PortBrushStyle s) override { State.BrushStyle = s; }
    void SetFontName(const std::string& name) override { FontName = name; }
    void SetFontSize(int points) override { State.FontSize = points; }
    void SetFontStyle(unsigned styleBits) override { FontStyle = styleBits; }
    void SetFontColor(TColor c) override { State.FontColor = c; }
    void SetFontOrientation(int tenths) override { FontOrientation = tenths; }
    int PixelsPerInch() const override { return Ppi; }

    void MoveTo(int x, int y) override { Record("MoveTo", x, y, 0, 0); }
    void LineTo(int x, int y) override { Record("LineTo", x, y, 0, 0); }
    void Rectangle(int x1, int y1, int x2, int y2) override { Record("Rectangle", x1, y1, x2, y2); }
    void FillRect(int x1, int y1, int x2, int y2) override { Record("FillRect", x1, y1, x2, y2); }
    void Ellipse(int x1, int y1, int x2, int y2) override { Record("Ellipse", x1, y1, x2, y2); }
    void Polyline(const std::vector<PortPoint>& points) override;
    void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override;
    void Polygon(const std::vector<PortPoint>& points) override;
    void TextOut(int x, int y, const std::string& text) override;
    void SetPixel(int x, int y, TColor c) override;
    int TextWidth(const std::string& text) const override;
    int TextHeight(const std::string& text) const override;

    // The calls of one operation, in order.
    std::vector<CanvasCall> Only(const std::string& op) const;
    // The texts written, in order.
    std::vector<std::string> Texts() const;

private:
    CanvasCall& Record(const char* op, int x1, int y1, int x2, int y2);
    void RecordPoints(const char* op, const std::vector<PortPoint>& points);
};
