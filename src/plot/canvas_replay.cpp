/*
 * Replays a recorded list of drawing calls on any CanvasPort. Each call first restores the whole
 * pen, brush and font state it was recorded with, then dispatches on its operation name to the
 * matching canvas method.
 */
#include "plot/canvas_replay.h"

void ReplayCanvasCalls(CanvasPort& c, const std::vector<CanvasCall>& calls) {
    for (const CanvasCall& k : calls) {
        c.SetPenColor(k.Pen);
        c.SetPenWidth(k.PenWidth);
        c.SetPenStyle(k.Style);
        c.SetPenMode(k.Mode);
        c.SetBrushColor(k.Brush);  // makes the brush solid: its style follows
        c.SetBrushStyle(k.BrushStyle);
        c.SetFontSize(k.FontSize);
        c.SetFontColor(k.FontColor);
        c.SetFontStyle(k.FontStyle);
        c.SetFontOrientation(k.FontOrientation);
        // An unknown operation name, or an Arc without exactly two points (its start and end),
        // draws nothing but still leaves the recorded pen, brush and font set on the canvas.
        const std::string& op = k.Op;
        if (op == "MoveTo")
            c.MoveTo(k.X1, k.Y1);
        else if (op == "LineTo")
            c.LineTo(k.X1, k.Y1);
        else if (op == "Rectangle")
            c.Rectangle(k.X1, k.Y1, k.X2, k.Y2);
        else if (op == "FillRect")
            c.FillRect(k.X1, k.Y1, k.X2, k.Y2);
        else if (op == "Ellipse")
            c.Ellipse(k.X1, k.Y1, k.X2, k.Y2);
        else if (op == "Polyline")
            c.Polyline(k.Points);
        else if (op == "Polygon")
            c.Polygon(k.Points);
        else if (op == "Arc" && k.Points.size() == 2)
            c.Arc(k.X1, k.Y1, k.X2, k.Y2, k.Points[0].x, k.Points[0].y, k.Points[1].x, k.Points[1].y);
        else if (op == "TextOut")
            c.TextOut(k.X1, k.Y1, k.Text);
        else if (op == "SetPixel")
            c.SetPixel(k.X1, k.Y1, k.PixelColor);
    }
}
