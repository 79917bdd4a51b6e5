// The plot object's drawing: point marks and styled lines, the grid with its
// numbers, the axis titles, the curves clipped at the curve-area frame, the
// legend, and the print mode.
#include "plot/Graph2D.h"
#include "plot/axis_scale.h"
#include "plot/number_format.h"
#include "plot/pixel.h"
#include "util/rounding.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Draws the plot on the CanvasPort from CanvasOrNull: point marks and styled lines, the grid and
// its numbers, the axis titles, the clipped curves and the legend. Each drawing method returns
// without drawing when that canvas is null. Data points reach pixels through chgt_repere_CurveArea
// or DataToCanvas, and are then rounded with Pixel or truncated with PixelTrunc. DisplayCurves
// refills each visible curve's display buffer before DisplayMorceauGraph cuts its segments at the
// frame and sends them to the canvas in runs through PenPath. AxisLabels thins the grid numbers so
// they do not overlap, and PlaceTextQuadrillage drops an x number that would crowd its left
// neighbour. The print mode sets fixed font sizes and a curve width of 2, then redraws.
PortPenStyle LineFormStyle(const std::string& form) {
    if (form == "Dot") return PortPenStyle::Dot;
    if (form == "Dash") return PortPenStyle::Dash;
    return PortPenStyle::Solid;
}

// Lines drawn as runs of joined segments: a move to the point where the run
// stands continues it, so a curve goes to the canvas as a few polylines.
class PenPath {
public:
    explicit PenPath(CanvasPort& c) : c_(c) {}
    // Leaving scope sends the last run. DisplayMorceauGraph relies on this to have the line drawn
    // before the point marks.
    ~PenPath() { Flush(); }
    void MoveTo(PortPoint p) {
        // A move to the point where the run ends keeps the run going, so joined segments become
        // one polyline.
        if (!run_.empty() && run_.back().x == p.x && run_.back().y == p.y) return;
        Flush();
        run_.push_back(p);
    }
    // A line from where the pen stands; the pen stands at its last point.
    void LineTo(PortPoint p) {
        // A LineTo with no open run starts from pen_. That is the end of the previous run, or
        // (0,0) before any run.
        if (run_.empty()) run_.push_back(pen_);
        run_.push_back(p);
        pen_ = p;
    }
    void Flush() {
        // A run holding a single point draws nothing, but its point still becomes the pen
        // position.
        if (run_.size() >= 2) c_.Polyline(run_);
        if (!run_.empty()) pen_ = run_.back();
        run_.clear();
    }

private:
    CanvasPort& c_;
    std::vector<PortPoint> run_;
    PortPoint pen_{0, 0};
};

}  // namespace

void Graph2D::SetPoliceStyle(CanvasPort& myCanvas, const std::string& MyStyle) {
    myCanvas.SetFontStyle(FontStyleBits(MyStyle));
}

void Graph2D::SetCurveStyle(CanvasPort& myCanvas, const std::string& MyStyle) {
    // Any name not listed, psSolid included, gives a solid pen.
    PortPenStyle s = PortPenStyle::Solid;
    if (MyStyle == "psDot") s = PortPenStyle::Dot;
    if (MyStyle == "psDash") s = PortPenStyle::Dash;
    if (MyStyle == "psDashDot") s = PortPenStyle::DashDot;
    if (MyStyle == "psDashDotDot") s = PortPenStyle::DashDotDot;
    if (MyStyle == "psClear") s = PortPenStyle::Clear;
    myCanvas.SetPenStyle(s);
}

void Graph2D::DrawPoint(Point2DType myPoint, const std::string& PointForm, int PointRayon, TColor myColor) {
    CanvasPort* c = CanvasOrNull();
    if (!c || !IsFinitePoint(myPoint)) return;
    c->SetPenStyle(PortPenStyle::Solid);
    c->SetPenColor(DrawnColor(myColor));
    // A radius below 2 is drawn as 1.
    const double r = PointRayon < 2 ? 1 : PointRayon;
    const double x = myPoint.x, y = myPoint.y;
    if (PointForm == "Carre") {
        c->Rectangle(Pixel(x - r), Pixel(y - r), Pixel(x + r), Pixel(y + r));
    } else if (PointForm == "Triangle") {
        // An equilateral triangle inside the circle of radius r, apex up. The base sits r/2 below
        // the centre, and its half-width is r·cos 30°.
        const double cx = r * std::cos(std::numbers::pi / 6), sy = r * std::sin(std::numbers::pi / 6);
        c->Polygon({{Pixel(x - cx), Pixel(y + sy)}, {Pixel(x + cx), Pixel(y + sy)}, {Pixel(x), Pixel(y - r)}});
    } else if (PointForm == "Plus") {
        // The plus is drawn with truncated pixels, while the other forms are rounded.
        c->MoveTo(PixelTrunc(x), PixelTrunc(y - r));
        c->LineTo(PixelTrunc(x), PixelTrunc(y + r));
        c->MoveTo(PixelTrunc(x - r), PixelTrunc(y));
        c->LineTo(PixelTrunc(x + r), PixelTrunc(y));
    } else if (PointForm == "Croix") {
        // The arms run at 45°, so each end is r away from the centre.
        const double d = r * std::numbers::sqrt2 / 2;
        c->MoveTo(Pixel(x - d), Pixel(y + d));
        c->LineTo(Pixel(x + d), Pixel(y - d));
        c->MoveTo(Pixel(x - d), Pixel(y - d));
        c->LineTo(Pixel(x + d), Pixel(y + d));
    } else {
        // Any form name not listed above is drawn as a circle.
        c->Ellipse(Pixel(x - r), Pixel(y - r), Pixel(x + r), Pixel(y + r));
    }
}

void Graph2D::DrawLine(Point2DType myPointStart, Point2DType myPointStop, const std::string& LineForm, int LineWidth,
                       TColor myColor) {
    CanvasPort* c = CanvasOrNull();
    if (!c || !IsFinitePoint(myPointStart) || !IsFinitePoint(myPointStop)) return;
    // Here the names are "Dot" and "Dash", without the "ps" prefix that SetCurveStyle expects.
    c->SetPenStyle(LineFormStyle(LineForm));
    c->SetPenColor(DrawnColor(myColor));
    // A width of zero or less is drawn as 1.
    c->SetPenWidth(LineWidth <= 0 ? 1 : LineWidth);
    c->MoveTo(PixelTrunc(myPointStart.x), PixelTrunc(myPointStart.y));
    c->LineTo(PixelTrunc(myPointStop.x), PixelTrunc(myPointStop.y));
}

void Graph2D::PlaceTextQuadrillage(const std::string& myValue, Point2DType PosQuad, bool XorYaxis,
                                   CanvasPort& myCanvas, const PoliceText& myPolice, double* lastRight) {
    if (!myPolice.Visible) return;
    myCanvas.SetFontSize(myPolice.Size);
    myCanvas.SetFontColor(DrawnColor(myPolice.Couleur));
    SetPoliceStyle(myCanvas, myPolice.Style);
    // b is where the label strip of that axis starts, in window pixels.
    const Point2DType b = chgt_repere_GraphWindow(XorYaxis ? QuadLabelX_Start : QuadLabelY_Start);
    const double tw = myCanvas.TextWidth(myValue);
    const bool horizontal = myPolice.Orientation == Horizontal;
    double left, top;
    if (XorYaxis) {
        // A horizontal x number is centred on its grid line. A vertical one is centred by the
        // strip height, which its rotated text spans.
        left = horizontal ? PosQuad.x - tw / 2 : PosQuad.x - QuadLabelX_Height / 2.0;
        top = horizontal ? b.y - QuadLabelX_Height : b.y - tw;
        // The numbers at the ends of the axis stay whole inside the box, which
        // keeps only a narrow margin right of the curve area, with two pixels
        // to spare at its edge.
        if (horizontal) left = std::max(0.0, std::min(left, Screen_Width - tw - 2));
    } else {
        left = b.x;
        // A y number starts at the strip's left edge. A horizontal one is centred on its line by
        // half the strip height.
        top = horizontal ? PosQuad.y - QuadLabelY_Height / 2.0 : PosQuad.y + QuadLabelY_Width / 2.0;
        // The numbers at the ends of the axis stay whole inside the box and
        // above the row of the x-axis numbers, which starts under the curve area.
        if (horizontal) top = std::max(0.0, std::min(top, Screen_Height - Curve_Area_Start.y - QuadLabelY_Height));
    }
    if (!std::isfinite(left) || !std::isfinite(top)) return;
    // Only horizontal x numbers are checked for crowding. For example, if the last number ended at
    // 100, a number starting at 103 is dropped because 103 < 104.
    if (lastRight && XorYaxis && horizontal) {
        // A gap of about one blank keeps neighbouring numbers apart.
        if (left < *lastRight + 4) return;
        *lastRight = left + tw;
    }
    // The orientation is reset afterwards, so later text is not rotated.
    myCanvas.SetFontOrientation(ReturnAngleOrientation(myPolice.Orientation));
    myCanvas.TextOut(Pixel(left), Pixel(top), myValue);
    myCanvas.SetFontOrientation(0);
}

void Graph2D::DrawQuadrillage() {
    CanvasPort* c = CanvasOrNull();
    if (!c) return;
    c->SetPenColor(plat::clBlack);
    c->SetPenWidth(1);
    // The extent of the lines of one axis along the other, clipped to the window.
    const double y0 = std::max(min_quad.y, Window_min.y), y1 = std::min(max_quad.y, Window_max.y);
    const double x0 = std::max(min_quad.x, Window_min.x), x1 = std::min(max_quad.x, Window_max.x);
    auto inX = [&](double x) { return x >= Window_min.x && x <= Window_max.x; };
    auto inY = [&](double y) { return y >= Window_min.y && y <= Window_max.y; };
    auto vertical = [&](double x, PortPenStyle style, bool truncate) {
        const Point2DType a = chgt_repere_CurveArea({x, y0}), b = chgt_repere_CurveArea({x, y1});
        if (!IsFinitePoint(a) || !IsFinitePoint(b)) return;
        c->SetPenStyle(style);
        c->SetPenColor(plat::clBlack);
        // Linear vertical lines are truncated to their pixel, while every other grid line is
        // rounded.
        const int px = truncate ? PixelTrunc(a.x) : Pixel(a.x);
        c->MoveTo(px, Pixel(a.y));
        c->LineTo(px, Pixel(b.y));
    };
    auto horizontal = [&](double y, PortPenStyle style) {
        const Point2DType a = chgt_repere_CurveArea({x0, y}), b = chgt_repere_CurveArea({x1, y});
        if (!IsFinitePoint(a) || !IsFinitePoint(b)) return;
        c->SetPenStyle(style);
        c->SetPenColor(plat::clBlack);
        c->MoveTo(Pixel(a.x), Pixel(a.y));
        c->LineTo(Pixel(b.x), Pixel(b.y));
    };
    // A far-left start ensures the first x number is never dropped.
    double lastRightX = -1e30;
    for (const auto& [x, text] : AxisLabels(true))
        PlaceTextQuadrillage(text, chgt_repere_CurveArea({x, y0}), true, *c, PoliceXAxis, &lastRightX);
    for (const auto& [y, text] : AxisLabels(false))
        PlaceTextQuadrillage(text, chgt_repere_CurveArea({x0, y}), false, *c, PoliceYAxis);
    // Lines at index 0 and at nb-1 are not drawn.
    const auto edgeX = [&](int k) { return k == 0 || k == nb_quadrX - 1; };
    const auto edgeY = [&](int k) { return k == 0 || k == nb_QuadrY - 1; };

    if (X_axis_Lin) {
        for (int k = 0; k <= nb_quadrX; ++k) {
            const double x = LinearGridValue(min_quad.x, k, delta_X);
            if (!inX(x)) continue;
            if (!edgeX(k)) vertical(x, PortPenStyle::Dot, true);
        }
    } else {
        // Each decade gets a dashed line, and each decade but the last gets dotted lines at 2 to 9
        // times its value. With min_quad.x 1 and nb_quadrX 3, the dashed line is at 10 only (the
        // edge decades 1 and 100 are skipped), and the dotted lines are at 2–9 and 20–90.
        for (int k = 0; k <= nb_quadrX - 1; ++k) {
            const double decade = std::pow(10.0, k) * min_quad.x;
            if (inX(decade)) {
                if (!edgeX(k)) vertical(decade, PortPenStyle::Dash, false);
            }
            if (k == nb_quadrX - 1) continue;
            for (int m = 2; m <= 9; ++m)
                if (const double x = m * decade; inX(x)) vertical(x, PortPenStyle::Dot, false);
        }
    }
    if (Y_axis_Lin) {
        for (int k = 0; k <= nb_QuadrY; ++k) {
            const double y = LinearGridValue(min_quad.y, k, delta_Y);
            if (!inY(y)) continue;
            if (!edgeY(k)) horizontal(y, PortPenStyle::Dot);
        }
    } else {
        for (int k = 0; k <= nb_QuadrY - 1; ++k) {
            const double decade = std::pow(10.0, k) * min_quad.y;
            if (inY(decade)) {
                if (!edgeY(k)) horizontal(decade, PortPenStyle::Dash);
            }
            if (k == nb_QuadrY - 1) continue;
            for (int m = 2; m <= 9; ++m)
                if (const double y = m * decade; inY(y)) horizontal(y, PortPenStyle::Dot);
        }
    }
    c->SetPenStyle(PortPenStyle::Solid);
}

std::vector<std::pair<double, std::string>> Graph2D::AxisLabels(bool xAxis) {
    const bool linear = xAxis ? X_axis_Lin : Y_axis_Lin;
    const AxisScale s = CurrentAxisScale(xAxis);
    const PoliceText& police = xAxis ? PoliceXAxis : PoliceYAxis;
    const std::vector<double> values = AxisLabelValues(s, linear);
    const std::vector<std::string> texts = AxisLabelTexts(values, police.FormatNb, linear);
    std::vector<std::pair<double, std::string>> labels;
    CanvasPort* c = CanvasOrNull();
    // Without a canvas, or with the numbers hidden, every label is kept unthinned.
    if (!c || !police.Visible) {
        for (std::size_t k = 0; k < values.size(); ++k) labels.emplace_back(values[k], texts[k]);
        return labels;
    }
    // Where a number lies along the axis and how far it reaches along it (its
    // width written across a horizontal axis, its height along a vertical one).
    c->SetFontSize(police.Size);
    SetPoliceStyle(*c, police.Style);
    // Text that runs along the axis spans its width there. Otherwise it spans its height. Every
    // span gets 4 pixels of gap.
    const bool across = xAxis == (police.Orientation == Horizontal);
    const auto at = [&](double v) {
        const Point2DType p = chgt_repere_CurveArea({xAxis ? v : Window_min.x, xAxis ? Window_min.y : v});
        return xAxis ? p.x : p.y;
    };
    const auto reach = [&](const std::string& t) { return (across ? c->TextWidth(t) : c->TextHeight(t)) + 4.0; };
    if (linear) {
        double widest = 0;
        for (const std::string& t : texts) widest = std::max(widest, reach(t));
        // pitch is the pixel distance of one grid step.
        const double pitch = std::fabs(at(s.WindowMin + s.Step) - at(s.WindowMin));
        long long every = 1;
        // every takes the values 1, 2, 5, 10, 20, 50 and so on until every·pitch reaches the
        // widest label. With pitch 12 and widest 50, it goes 1, 2, 5 and stops at 5, since 60 ≥
        // 50.
        for (long long decade = 1; pitch > 0 && every * pitch < widest && decade < 1000000000; decade *= 10)
            for (const int d : {1, 2, 5})
                if (every * pitch < widest) every = d * decade;
        if (every * pitch < widest) every *= 10;
        for (std::size_t k = 0; k < values.size(); ++k)
            if (std::llround(values[k] / s.Step) % every == 0) labels.emplace_back(values[k], texts[k]);
        return labels;
    }
    double lastAt = 0, lastHalf = 0;
    for (std::size_t k = 0; k < values.size(); ++k) {
        const double p = at(values[k]), half = reach(texts[k]) / 2;
        // Log labels are kept greedily. A label is dropped when its centre is closer to the last
        // kept label than their two half-spans added together.
        if (!labels.empty() && std::fabs(p - lastAt) < lastHalf + half) continue;
        labels.emplace_back(values[k], texts[k]);
        lastAt = p;
        lastHalf = half;
    }
    return labels;
}

void Graph2D::DisplayAxisLabel() {
    CanvasPort* c = CanvasOrNull();
    if (!c) return;
    auto title = [&](const std::string& text, const PoliceText& style, Point2DType at) {
        c->SetFontSize(style.Size);
        c->SetFontColor(DrawnColor(style.Couleur));
        c->SetFontOrientation(ReturnAngleOrientation(style.Orientation));
        SetPoliceStyle(*c, style.Style);
        c->TextOut(Pixel(at.x), Pixel(at.y), text);
        c->SetFontOrientation(0);
    };
    if (PoliceLabelXAxis.Visible)
        title(LabelXAxis, PoliceLabelXAxis,
              chgt_repere_GraphWindow({LabelX_Area_Start.x, LabelX_Area_Start.y + LabelX_Height}));
    if (PoliceLabelYAxis.Visible) title(LabelYAxis, PoliceLabelYAxis, chgt_repere_GraphWindow(LabelY_Area_Start));
}

void Graph2D::DisplayCurves() {
    CanvasPort* c = CanvasOrNull();
    if (c) {
        c->SetPenWidth(1);
        c->SetPenStyle(PortPenStyle::Solid);
    }
    const bool cartesian = ModeDisplay == "Time" || ModeDisplay == "Freq";
    // In Histo the loop only sets pens: curves are neither refilled nor drawn here.
    if (!cartesian && ModeDisplay != "Histo") return;
    for (CurveFamily f : AllCurveFamilies) {
        const std::string key = FamilyKey(f);
        for (int k = 1; k <= ReturnNbCourbesSource(key); ++k) {
            const CourbeProperties* p = Properties(f, k);
            if (!p || !p->CurveVisible) continue;
            // The refill runs before drawing, so the buffer follows the current window.
            if (cartesian) FillGraphVT(key, k);
            if (c) {
                c->SetPenColor(DrawnColor(p->Color));
                SetCurveStyle(*c, p->CurveForm);
                c->SetPenWidth(PrintMode ? 2 : p->CurveWidth);
            }
            if (cartesian) DisplayMorceauGraph(key, k);
        }
    }
}

Point2DType Graph2D::FindIntersectionCadre(Point2DType P1, Point2DType P2, Point2DType Canvas_min,
                                           Point2DType Canvas_max, const std::string& Direction) {
    // The segment's line is y = a·x + b. The caller sends only segments with distinct x values,
    // and B and C are its crossings with the edges at Canvas_min.y and Canvas_max.y.
    const double a = (P2.y - P1.y) / (P2.x - P1.x);
    const double b = P2.y - a * P2.x;
    const Point2DType B{(Canvas_min.y - b) / a, Canvas_min.y};
    const Point2DType C{(Canvas_max.y - b) / a, Canvas_max.y};
    if (Direction == "gauche") {
        if (a == 0) return {Canvas_min.x, b};
        const Point2DType A{Canvas_min.x, a * Canvas_min.x + b};
        // If either horizontal crossing lies left of the left-edge crossing A, A is returned.
        // Otherwise the crossing with the smaller x is.
        if (B.x < A.x || C.x < A.x) return A;
        return C.x < B.x ? C : B;
    }
    if (Direction == "droite") {
        const Point2DType D{Canvas_max.x, a * Canvas_max.x + b};
        if (a == 0) return D;
        // If either horizontal crossing lies left of the right-edge crossing D, D is returned.
        // Otherwise the crossing with the larger x is. A direction other than "gauche" or "droite"
        // returns P2 unchanged.
        if (D.x < B.x || D.x < C.x) return D;
        return C.x > B.x ? C : B;
    }
    return P2;
}

void Graph2D::DisplayMorceauGraph(const std::string& OriginGraph, int numCourbe) {
    CanvasPort* c = CanvasOrNull();
    const CurveFamily f = FamilyOfKey(OriginGraph);
    const CourbeProperties* props = Properties(f, numCourbe);
    const Point2DType* d = DisplayPoints(OriginGraph, numCourbe);
    const int n = ReturnNbPtCourbesDisplay(OriginGraph, numCourbe);
    if (!c || !props || !d) return;
    // The window corners in pixels are the frame that every segment is cut against.
    const Point2DType cmin = chgt_repere_CurveArea(Window_min), cmax = chgt_repere_CurveArea(Window_max);
    const PlotFrame frame = Frame();
    // Every display point is turned into pixels once, and all the tests below use the result.
    std::vector<Point2DType> px(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) px[static_cast<std::size_t>(i)] = DataToCanvas(frame, d[i]);
    auto inArea = [&](Point2DType p) { return IsFinitePoint(p) && IsCanvasPointInWindow(frame, p); };
    {
        PenPath path(*c);
        for (int i = 1; i < n; ++i) {
            const Point2DType& dp = d[i - 1];
            const Point2DType& dq = d[i];
            // On a log axis, a segment with an end at or below zero is skipped.
            if (!X_axis_Lin && (dp.x <= 0 || dq.x <= 0)) continue;
            if (!Y_axis_Lin && (dp.y <= 0 || dq.y <= 0)) continue;
            const Point2DType P = px[static_cast<std::size_t>(i - 1)], Q = px[static_cast<std::size_t>(i)];
            // Values that have no pixel (an infinite impedance, a log of zero) are left out.
            if (!IsFinitePoint(P) || !IsFinitePoint(Q)) continue;
            // Both ends lie beyond the edge at Window_min.y, or both beyond the edge at
            // Window_max.y, so nothing of the segment shows.
            if ((P.y > cmin.y && Q.y > cmin.y) || (P.y < cmax.y && Q.y < cmax.y)) continue;
            // Wholly left or right of the frame: nothing of it shows.
            if ((P.x < cmin.x && Q.x < cmin.x) || (P.x > cmax.x && Q.x > cmax.x)) continue;
            // The frame cuts the segment from its left end to its right one; a
            // curve not sorted by x runs either way, and is drawn the way it runs.
            // A vertical segment that comes in goes on from the pen.
            if (P.x == Q.x) {
                if (inArea(P)) path.MoveTo(PixelPoint(P));
                if (inArea(Q)) path.LineTo(PixelPoint(Q));
                continue;
            }
            const bool forward = P.x < Q.x;
            const Point2DType L = forward ? P : Q, R = forward ? Q : P;
            // An end outside the frame is replaced by the point where the segment crosses the
            // frame.
            Point2DType from = inArea(L) ? L : FindIntersectionCadre(L, R, cmin, cmax, "gauche");
            Point2DType to = inArea(R) ? R : FindIntersectionCadre(L, R, cmin, cmax, "droite");
            // Swapping back restores the curve's own direction, so the next segment can continue
            // the same run.
            if (!forward) std::swap(from, to);
            path.MoveTo(PixelPoint(from));
            path.LineTo(PixelPoint(to));
        }
    }
    // A curve of one point has no line: it shows as a mark of its own form, at
    // least 3 pixels wide, whether its points are marked or not.
    if (n == 1 && inArea(px[0])) {
        DrawPoint(px[0], props->PointForm, std::max(props->RayonPoint, 3), props->Color);
        return;
    }
    if (!props->PointVisible) return;
    // The marks come after the line, so the line keeps its own pen throughout.
    for (int i = 0; i < n; ++i)
        if (inArea(px[static_cast<std::size_t>(i)]))
            DrawPoint(px[static_cast<std::size_t>(i)], props->PointForm, props->RayonPoint, props->Color);
}

void Graph2D::DisplayLegend() {
    CanvasPort* c = CanvasOrNull();
    if (!c) return;
    int N = 0;
    // N counts the visible curves of every family, one legend row each.
    for (CurveFamily f : AllCurveFamilies) N += ReturnNbCourbesSourceVisible(FamilyKey(f));
    const int h = SizeToHeightInPixels(PoliceLegend.Size);
    // The names are measured in the size and style they are drawn in.
    c->SetFontSize(PoliceLegend.Size);
    SetPoliceStyle(*c, PoliceLegend.Style);
    int widest = 0;
    for (CurveFamily f : AllCurveFamilies)
        for (int k = 1; k <= ReturnNbCourbesSource(FamilyKey(f)); ++k)
            if (const CourbeProperties* p = Properties(f, k); p && p->CurveVisible)
                widest = std::max(widest, c->TextWidth(p->Name));
    // Each row takes h+4 pixels, with 5 pixels of margin top and bottom, so N = 3 and h = 12 give
    // 58. The width adds a 20-pixel line sample and a 4-pixel gap to the widest name and the
    // margins.
    const double HL = 2 * 5 + (2 * 2 + h) * N;
    const double WL = 2 * 5 + 20 + 4 + widest;
    if (!ShowCurveLegend || N == 0) return;
    const double x0 = Curve_Area_Start.x, y0 = Curve_Area_Start.y, W = Curve_Area_Width, H = Curve_Area_Height;
    Point2DType corner;
    switch (PositionCurveLegend) {
    case HautGauche: corner = {x0 + 10, y0 + H - 10 - HL}; break;
    case BasGauche: corner = {x0 + 10, y0 + 10}; break;
    case BasDroite: corner = {x0 + W - 10 - WL, y0 + 10}; break;
    // Any other position puts the legend at the top right. Each corner keeps 10 pixels from the
    // curve area's edges.
    default: corner = {x0 + W - 10 - WL, y0 + H - 10 - HL}; break;
    }
    const Point2DType lb = chgt_repere_GraphWindow(corner);
    const double L = lb.x, Bc = lb.y;
    c->SetBrushColor(DrawnColor(BackGroundLegend));
    c->SetPenColor(plat::clBlack);
    c->SetPenStyle(PortPenStyle::Solid);
    c->SetPenWidth(1);
    c->Rectangle(Pixel(L), Pixel(Bc - HL), Pixel(L + WL), Pixel(Bc));
    int k = 0;
    for (CurveFamily f : AllCurveFamilies) {
        for (int j = 1; j <= ReturnNbCourbesSource(FamilyKey(f)); ++j) {
            const CourbeProperties* p = Properties(f, j);
            if (!p || !p->CurveVisible) continue;
            ++k;
            c->SetFontSize(PoliceLegend.Size);
            SetPoliceStyle(*c, PoliceLegend.Style);
            // Rows run downward from the top. With N = 3 and h = 12, row 1 starts 53 pixels above
            // the bottom edge Bc and row 3 starts 21 above it.
            const double top = Bc - 5 - (N - k + 1) * (4 + h);
            // The name starts at L+29, to the right of the line sample drawn from L+5 to L+25.
            c->TextOut(Pixel(L + 29), Pixel(top), p->Name);
            const int y = Pixel(top + h / 2.0);
            c->SetPenColor(DrawnColor(p->Color));
            SetCurveStyle(*c, p->CurveForm);
            c->SetPenWidth(p->CurveWidth);
            c->MoveTo(Pixel(L + 5), y);
            c->LineTo(Pixel(L + 25), y);
            if (p->PointVisible) DrawPoint({L + 15, static_cast<double>(y)}, p->PointForm, p->RayonPoint, p->Color);
        }
    }
    c->SetPenWidth(1);
    // The brush goes back to the graph background after the legend box is filled.
    c->SetBrushColor(DrawnColor(BackgroundGraph));
}

void Graph2D::GoInPrintMode() {
    PrintMode = true;
    // Print mode sets fixed sizes. Leaving it sets them all to 10, not to the sizes they had
    // before.
    PoliceLabelXAxis.Size = PoliceLabelYAxis.Size = PoliceLegend.Size = 12;
    PoliceXAxis.Size = PoliceYAxis.Size = 13;
    UpdateGraph();
}

void Graph2D::ExitPrintMode() {
    PrintMode = false;
    PoliceLabelXAxis.Size = PoliceLabelYAxis.Size = PoliceLegend.Size = 10;
    PoliceXAxis.Size = PoliceYAxis.Size = 10;
    UpdateGraph();
}
