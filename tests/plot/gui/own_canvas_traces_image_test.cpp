// Folded traces on a real bitmap: the polylines the plot draws leave the same
// pixels as one line per point with the pen lifted where x goes back.
#include "platform/bitmap.h"
#include "platform/canvas_port_adapter.h"
#include "plot/own_canvas_plot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The plain way: a line to every point whose x is past the one before, a move
// to every other.
void DrawPointByPoint(CanvasPort& c, const OwnCanvasFrame& f, const std::vector<Point2DType>& p) {
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Point2DType q = OwnCanvasDataToPixel(f, p[i]);
        if (i > 0 && p[i].x > p[i - 1].x)
            c.LineTo(int(q.x), int(q.y));
        else
            c.MoveTo(int(q.x), int(q.y));
    }
}

TEST(OwnCanvasTracesImage, PolylinesLeaveThePixelsOfOneLinePerPoint) {
    const OwnCanvasFrame f{300, 200, 0, 1, 0, 1};
    // Dense traces (many points on one pixel, also at a trace's end), a trace of
    // two points on one pixel, lone points, x standing still, and traces that
    // leave the canvas.
    std::vector<Point2DType> pts;
    for (int t = 0; t < 12; ++t)
        for (int i = 0; i <= 400; ++i) {
            const double x = i / 400.0;
            pts.push_back({x, 0.5 + 0.45 * std::sin(6 * x + t) * std::exp(-x * t / 6.0)});
        }
    for (int i = 0; i < 30; ++i) pts.push_back({0.9 + i * 1e-5, 0.2});  // ends on one pixel
    pts.insert(pts.end(), {{0.3, 0.3}, {0.3 + 1e-6, 0.3}});              // two points, one pixel
    pts.insert(pts.end(), {{0.6, 0.6}, {0.5, 0.7}, {0.5, 0.1}, {0.55, 0.9}});  // lone and standing
    pts.insert(pts.end(), {{-0.5, -2}, {0.4, 0.5}, {3, 4}, {0.2, 0.5}, {0.8, 0.5}});
    for (int width : {1, 2}) {
        plat::Bitmap plain(f.Width, f.Height), traced(f.Width, f.Height);
        plat::CanvasPortAdapter a(plain.Canvas()), b(traced.Canvas());
        for (CanvasPort* c : {static_cast<CanvasPort*>(&a), static_cast<CanvasPort*>(&b)}) {
            c->SetPenColor(0x0000FF);
            c->SetPenWidth(width);
        }
        DrawPointByPoint(a, f, pts);
        DrawOwnCanvasCurve(b, f, {pts.data(), int(pts.size()), 0x0000FF, "", 0}, OwnCurveForm::FoldedTraces);
        int inked = 0, differ = 0;
        for (int y = 0; y < f.Height; ++y)
            for (int x = 0; x < f.Width; ++x) {
                inked += plain.Canvas().Pixel(x, y) != plat::clWhite;
                differ += plain.Canvas().Pixel(x, y) != traced.Canvas().Pixel(x, y);
            }
        EXPECT_GT(inked, 2000) << "pen " << width;
        EXPECT_EQ(differ, 0) << "pen " << width;
    }
}

}  // namespace
