/*
 * Stands in for a real canvas and draws nothing: every drawing call goes through Record, which
 * copies the current State, stamps the operation and its coordinates, and adds the pen width and
 * font style and orientation that are kept in separate fields. The new entry is appended to Calls
 * and returned by reference so that the caller can attach points, text or a pixel colour. Only and
 * Texts filter the finished record.
 */
#include "util/recording_canvas.h"

#include "util/rounding.h"

void RecordingCanvas::SetBrushColor(TColor c) {
    State.Brush = c;
    // Setting a brush colour also makes the brush solid, so a fill after an earlier clear style is
    // recorded as Solid.
    State.BrushStyle = PortBrushStyle::Solid;
}

void RecordingCanvas::Polyline(const std::vector<PortPoint>& points) { RecordPoints("Polyline", points); }

void RecordingCanvas::Polygon(const std::vector<PortPoint>& points) { RecordPoints("Polygon", points); }

void RecordingCanvas::RecordPoints(const char* op, const std::vector<PortPoint>& points) {
    CanvasCall& c = Record(op, 0, 0, 0, 0);
    c.Points = points;
    // An empty list leaves all four coordinates at 0; otherwise X1, Y1 hold the first point and
    // X2, Y2 the last.
    if (!points.empty()) {
        c.X1 = points.front().x;
        c.Y1 = points.front().y;
        c.X2 = points.back().x;
        c.Y2 = points.back().y;
    }
}

void RecordingCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    Record("Arc", x1, y1, x2, y2).Points = {{x3, y3}, {x4, y4}};
}

int RecordingCanvas::TextWidth(const std::string& text) const {
    int glyphs = 0;
    for (unsigned char ch : text)
        if ((ch & 0xC0) != 0x80) ++glyphs;  // UTF-8 continuation bytes belong to the glyph before
    // For example "né" is three bytes but two glyphs, so it is 14 pixels wide with CharWidth 7.
    return glyphs * CharWidth;
}

int RecordingCanvas::TextHeight(const std::string&) const {
    // At 12 points and 96 pixels per inch: 12 x 96 / 72 = 16 pixels.
    return RoundToInt(static_cast<long double>(State.FontSize) * Ppi / 72);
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
    // Text and Points are cleared so that each call carries only what its own caller attaches to
    // the returned entry.
    c.Text.clear();
    c.PenWidth = PenWidth;
    c.FontStyle = FontStyle;
    c.FontOrientation = FontOrientation;
    c.Points.clear();
    Calls.push_back(c);
    return Calls.back();
}
