#include "util/recording_canvas.h"

void RecordingCanvas::SetBrushColor(TColor c) {
    State.Brush = c;
    State.BrushStyle = PortBrushStyle::Solid;
}

void RecordingCanvas::TextOut(int x, int y, const std::string& text) { Record("TextOut", x, y, 0, 0).Text = text; }

void RecordingCanvas::SetPixel(int x, int y, TColor c) { Record("SetPixel", x, y, 0, 0).PixelColor = c; }

std::vector<CanvasCall> RecordingCanvas::Only(const std::string& op) const {
    std::vector<CanvasCall> out;
    for (const CanvasCall& c : Calls)
        if (c.Op == op) out.push_back(c);
    return out;
}

std::vector<std::string> RecordingCanvas::Texts() const {
    std::vector<std::string> out;
    for (const CanvasCall& c : Only("TextOut")) out.push_back(c.Text);
    return out;
}

CanvasCall& RecordingCanvas::Record(const char* op, int x1, int y1, int x2, int y2) {
    CanvasCall c = State;
    c.Op = op;
    c.X1 = x1;
    c.Y1 = y1;
    c.X2 = x2;
    c.Y2 = y2;
    c.Text.clear();
    Calls.push_back(c);
    return Calls.back();
}
