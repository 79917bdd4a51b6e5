/*
 * Draws the marks an own-canvas plot's mouse leaves straight on a canvas. The zoom cross and the
 * rubber band only set the pen and stroke lines in pixels. The measurement legs also turn both
 * ends of the drag into data values through the plot's frame, print the differences and return the
 * printed texts so the caller can keep them.
 */
#include "plot/ui/own_canvas_marks.h"

#include <cmath>

void DrawZoomCross(plat::Canvas& c, int X, int Y) {
    c.Pen.Color = plat::clBlack;
    c.Pen.Style = plat::psSolid;
    c.MoveTo(X + 3, Y);
    c.LineTo(X - 3, Y);
    c.MoveTo(X, Y + 3);
    c.LineTo(X, Y - 3);
}

void DrawRubberBand(plat::Canvas& c, Point2DType first, int X, int Y) {
    const int fx = int(first.x), fy = int(first.y);
    c.Pen.Color = plat::clBlack;
    c.Pen.Style = plat::psDot;
    c.MoveTo(fx, fy);
    c.LineTo(X, fy);
    c.LineTo(X, Y);
    c.LineTo(fx, Y);
    c.LineTo(fx, fy);
}

std::vector<std::string> DrawMeasureLegs(plat::Canvas& c, const OwnCanvasFrame& f, int X0, int Y0, int X, int Y,
                                         OwnCanvasGesture g) {
    std::vector<std::string> labels;
    const Point2DType q0 = OwnCanvasPixelToData(f, {double(X0), double(Y0)});
    const Point2DType q1 = OwnCanvasPixelToData(f, {double(X), double(Y)});
    c.Pen.Color = plat::clRed;
    c.Pen.Style = plat::psDot;
    // Each leg circles the drag's start and its own end, joins the two, prints its text at (lx,
    // ly) and records that text; both legs start at (X0, Y0), so a diagonal drag draws an L of two
    // legs.
    auto leg = [&](int x1, int y1, int lx, int ly, const std::string& text) {
        c.Ellipse(X0 - 2, Y0 - 2, X0 + 2, Y0 + 2);
        c.Ellipse(x1 - 2, y1 - 2, x1 + 2, y1 + 2);
        c.MoveTo(X0, Y0);
        c.LineTo(x1, y1);
        c.TextOut(lx, ly, text);
        labels.push_back(text);
    };
    if (g != OwnCanvasGesture::VerticalMeasure)
        leg(X, Y0, (X0 + X) / 2 - 10, Y0 + 5,
            OwnCanvasDxText(std::fabs(q1.x - q0.x), g == OwnCanvasGesture::DiagonalMeasure));
    if (g != OwnCanvasGesture::HorizontalMeasure)
        leg(X0, Y, X0 - 10, (Y0 + Y) / 2 - 15, OwnCanvasDyText(std::fabs(q1.y - q0.y)));
    return labels;
}
