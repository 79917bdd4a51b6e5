// The plot object's Smith chart: the pixel mapping of the reflection plane, the
// chart's circles, arcs and labels, and the curves drawn over it.
#include "plot/Graph2D.h"
#include "plot/pixel.h"
#include "util/eng_number.h"
#include "util/rounding.h"

#include <cmath>

// Maps a reflection-plane point (u, v) to a pixel around (Xc_Smith, Yc_Smith), with R_smith pixels
// per unit and v pointing up on screen. With centre (200, 150) and R_smith 100, (0.5, 0.5) maps to
// (250, 100).
Point2DType Graph2D::chgt_repere_Smith(Point2DType myPoint) const {
    const double x = Xc_Smith + static_cast<double>(R_smith) * myPoint.x;
    const double y = Yc_Smith - static_cast<double>(R_smith) * myPoint.y;
    // A point without a pixel keeps its non-finite value, so that it is left out.
    return {std::isfinite(x) ? static_cast<double>(Pixel(x)) : x, std::isfinite(y) ? static_cast<double>(Pixel(y)) : y};
}

// Inverse of chgt_repere_Smith from whole pixels, without rounding. With the centre and radius
// above, (250, 100) gives back (0.5, 0.5).
Point2DType Graph2D::chgt_inv_repere_Smith(int Xpt, int Ypt) const {
    const double r = R_smith;
    return {(Xpt - Xc_Smith) / r, -(Ypt - Yc_Smith) / r};
}

namespace {

// The unrounded pixel of a point (u, v) of the reflection plane.
struct SmithFrame {
    double xc, yc, r;
    double X(double u) const { return xc + r * u; }
    double Y(double v) const { return yc - r * v; }
};

}  // namespace

// The constant-resistance circle for r has centre (r/(r+1), 0) and radius 1/(r+1), drawn through
// its bounding box from unrounded corners. r = 0 gives the unit circle, and r = 1 the circle
// spanning u = 0 to 1. The top edge uses Y(radius) because v grows upwards.
void Graph2D::PlaceSmithCircleConstantResistance(double r) {
    CanvasPort* c = CanvasOrNull();
    if (!c) return;
    const SmithFrame s{static_cast<double>(Xc_Smith), static_cast<double>(Yc_Smith), static_cast<double>(R_smith)};
    const double centre = r / (r + 1), radius = 1 / (r + 1);
    c->Ellipse(Pixel(s.X(centre - radius)), Pixel(s.Y(radius)), Pixel(s.X(centre + radius)), Pixel(s.Y(-radius)));
}

// The constant-reactance arc for x lies on a circle of centre (1, 1/x) and radius 1/|x|. It meets
// the unit circle at (1, 0) and at ((x²−1)/(x²+1), 2x/(x²+1)); for x = 1 that point is (0, 1). x =
// 0 would be a straight line and is not drawn here.
void Graph2D::PlaceSmithArcConstantReactance(double x) {
    CanvasPort* c = CanvasOrNull();
    if (!c || x == 0) return;
    const SmithFrame s{static_cast<double>(Xc_Smith), static_cast<double>(Yc_Smith), static_cast<double>(R_smith)};
    const double radius = 1 / std::abs(x), cv = 1 / x;
    const double gu = (x * x - 1) / (x * x + 1), gv = 2 * x / (x * x + 1);
    const PortPoint one{Pixel(s.X(1)), Pixel(s.Y(0))};
    const PortPoint meet{Pixel(s.X(gu)), Pixel(s.Y(gv))};
    // The canvas's arc runs counter-clockwise on the screen from its first radial
    // point to its second: the part inside the unit circle.
    const PortPoint from = x < 0 ? one : meet, to = x < 0 ? meet : one;
    c->Arc(Pixel(s.X(1 - radius)), Pixel(s.Y(cv + radius)), Pixel(s.X(1 + radius)), Pixel(s.Y(cv - radius)), from.x,
           from.y, to.x, to.y);
}

void Graph2D::PlaceSmithTextCircleConstant(double r) {
    if (CanvasPort* c = CanvasOrNull()) {
        // The label sits at the circle's left crossing of the real axis, centre minus radius =
        // (r−1)/(r+1). That is −1 for r = 0 and 0 for r = 1.
        const Point2DType p = chgt_repere_Smith({(r - 1) / (r + 1), 0});
        c->TextOut(Pixel(p.x), Pixel(p.y), FloatToStrDot(r));
    }
}

void Graph2D::PlaceSmithTextArcConstant(double x) {
    if (CanvasPort* c = CanvasOrNull()) {
        // The label sits where the arc meets the unit circle, the same point
        // PlaceSmithArcConstantReactance computes.
        const Point2DType p = chgt_repere_Smith({(x * x - 1) / (x * x + 1), 2 * x / (x * x + 1)});
        c->TextOut(Pixel(p.x), Pixel(p.y), FloatToStrDot(x));
    }
}

void Graph2D::DrawSmithDiag() {
    CanvasPort* c = CanvasOrNull();
    if (!c) return;
    PlaceSmithCircleConstantResistance(0);  // the unit circle
    for (double r : {0.2, 0.5, 1.0, 2.0, 5.0}) PlaceSmithCircleConstantResistance(r);
    for (double x : {-0.5, 0.5, -1.0, 1.0, -2.0, 2.0}) PlaceSmithArcConstantReactance(x);
    // The real axis from −1 to 1 is the zero-reactance line, which PlaceSmithArcConstantReactance
    // does not draw.
    const Point2DType a = chgt_repere_Smith({-1, 0}), b = chgt_repere_Smith({1, 0});
    c->MoveTo(Pixel(a.x), Pixel(a.y));
    c->LineTo(Pixel(b.x), Pixel(b.y));
    for (double r : {0.0, 0.2, 0.5, 1.0, 2.0, 5.0}) PlaceSmithTextCircleConstant(r);
    for (double x : {-2.0, -1.0, -0.5, 0.5, 1.0, 2.0}) PlaceSmithTextArcConstant(x);
}

void Graph2D::DisplayCurvesSmithDiag() {
    CanvasPort* c = CanvasOrNull();
    if (!c) return;
    // The grid is drawn dashed and black on the curve-area brush. The pen is then set back to
    // solid for the curves.
    c->SetBrushColor(DrawnColor(BackGroundCurveArea));
    c->SetPenWidth(1);
    c->SetPenColor(plat::clBlack);
    c->SetPenStyle(PortPenStyle::Dash);
    DrawSmithDiag();
    c->SetPenWidth(1);
    c->SetPenStyle(PortPenStyle::Solid);
    for (CurveFamily f : AllCurveFamilies) {
        const std::string key = FamilyKey(f);
        for (int k = 1; k <= ReturnNbCourbesSource(key); ++k) {
            const CourbeProperties* p = Properties(f, k);
            if (!p || !p->CurveVisible) continue;
            // FillGraphSmith is called for this curve before its display points and their count
            // are read.
            FillGraphSmith(key, k);
            c->SetPenColor(DrawnColor(p->Color));
            SetCurveStyle(*c, p->CurveForm);
            // Print mode uses a fixed pen width of 2.
            c->SetPenWidth(PrintMode ? 2 : p->CurveWidth);
            const Point2DType* d = DisplayPoints(key, k);
            const int n = ReturnNbPtCourbesDisplay(key, k);
            bool penDown = false;  // a point without a pixel breaks the line
            for (int i = 0; i < n; ++i) {
                const Point2DType q = chgt_repere_Smith(d[i]);
                if (!IsFinitePoint(q)) {
                    penDown = false;
                    continue;
                }
                const int x = Pixel(q.x), y = Pixel(q.y);
                if (penDown)
                    c->LineTo(x, y);
                else
                    c->MoveTo(x, y);
                penDown = true;
                // Each drawn point also gets a small circle of radius 2 pixels.
                c->Ellipse(x - 2, y - 2, x + 2, y + 2);
            }
        }
    }
    // Leaves the pen solid at width 1 and the brush at the graph background for drawing that
    // follows.
    c->SetPenWidth(1);
    c->SetPenStyle(PortPenStyle::Solid);
    c->SetBrushColor(DrawnColor(BackgroundGraph));
}
