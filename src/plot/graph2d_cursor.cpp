// The plot object's cursor: the pointer handlers, the read-out, the vertical
// measurement, the zooms around the cursor and into a dragged rectangle, and the
// searches of the source point nearest to the cursor.
#include "plot/Graph2D.h"
#include "plot/pixel.h"
#include "util/rounding.h"

#include <cmath>
#include <limits>

namespace {

// A marker within this many pixels of a press is picked for dragging.
constexpr double kMarkerPickPixels = 7;
// The rubber band of a custom zoom is drawn afresh every this many moves.
constexpr int kRubberBandMoves = 8;

}  // namespace

// Turns pointer events on the plot into cursor actions. Each press, move and release first goes
// through AcquireCursorPosition, which maps the pixel to data coordinates and formats the two
// read-out texts; outside Smith mode, a pixel outside the curve area leaves the previous position
// in place. Marker add mode and marker dragging take precedence over everything else. After them,
// Curseur.ZoomMode chooses the action: show the point, measure the vertical distance between press
// and release, zoom around the cursor, or zoom into a dragged rectangle. That rectangle zoom is
// held by startCursor, stopCursor and First_click_zoom_custom, and inhib_zoom_action puts ZoomMode
// back to ZoomModeMem.
void Graph2D::AcquireCursorPosition(int X, int Y) {
    const Point2DType pixel{static_cast<double>(X), static_cast<double>(Y)};
    if (ModeDisplay == "Smith") {
        Curseur.Position = chgt_inv_repere_Smith(X, Y);
    } else {
        if (!IsPointInCurveArea(pixel)) return;
        Curseur.Position = recup_coord(pixel);
    }
    Curseur.Position_Graph_Pixel = pixel;
    Curseur.PositionTextX = SetNombreFormat(Curseur.Position.x, Curseur.PoliceCurseurX.FormatNb);
    Curseur.PositionTextY = SetNombreFormat(Curseur.Position.y, Curseur.PoliceCurseurY.FormatNb);
}

void Graph2D::MouseDownScreen(int X, int Y) {
    const Point2DType at{static_cast<double>(X), static_cast<double>(Y)};
    // Add mode uses up the press whether or not it succeeds. The new marker is removed again if no
    // curve takes it, and the mode is always switched off.
    if (MarkerAddMode) {
        if (AddMarker()) {
            if (PlaceMarkerOnClosestCurve(NbMarker, at))
                DisplayMarker();
            else
                RemoveMarker(NbMarker);
        }
        MarkerAddMode = false;
        return;
    }
    if (!ActiveCurseur) return;
    AcquireCursorPosition(X, Y);
    const std::string& mode = Curseur.ZoomMode;
    if (mode == "DisplayPoint") {
        DisplayPointcursor();
    } else if (mode == "ShiftY" || mode == "ZoomInCustom") {
        // The press is kept in pixels. ZoomOnCurseur or DisplaydXdYCursor converts it later.
        startCursor = at;
        First_click_zoom_custom = true;
    } else if (mode == "ZoomIn" || mode == "ZoomOut") {
        ZoomOnCurseur(mode);
    } else {
        // Other modes pick a marker to drag. Among the markers within kMarkerPickPixels of the
        // press, the closest one wins, and on a tie the lower number wins. For example, with
        // markers at 3 and 5 pixels, marker one is taken and 5 >= 3 skips the other.
        MarkerMoveMode = false;
        double best = 0;
        for (int m = 1; m <= NbMarker; ++m) {
            const double d = Distance2D(at, TabMarker(m).Coord_Marker);
            // The first marker in range is accepted unconditionally, because MarkerMoveMode is
            // still false when it is met.
            if (d > kMarkerPickPixels || (MarkerMoveMode && d >= best)) continue;
            MarkerMoveMode = true;
            NumSelectMarker = m;
            best = d;
        }
    }
}

void Graph2D::DragMarkerTo(int X, int Y) {
    const MarkerType& m = TabMarker(NumSelectMarker);
    // The marker stays on the curve it was placed on (OriginCurve, OriginNum), whatever curve lies
    // nearer the pointer.
    PlaceMarkerOnSelectedCurve(NumSelectMarker, m.OriginCurve, m.OriginNum,
                               {static_cast<double>(X), static_cast<double>(Y)});
    UpdateGraph();
}

void Graph2D::MouseMoveScreen(int X, int Y) {
    if (MarkerMoveMode) {
        DragMarkerTo(X, Y);
        return;
    }
    if (!ActiveCurseur) return;
    AcquireCursorPosition(X, Y);
    if (Curseur.ZoomMode != "ZoomInCustom" || !First_click_zoom_custom) return;
    // Only every kRubberBandMoves-th move redraws. UpdateGraph wipes the previous band, and the
    // dotted rectangle is then drawn from the press to the pointer.
    if (++cptr_move_zoom < kRubberBandMoves) return;
    UpdateGraph();
    if (CanvasOrNull()) {
        CanvasPort& c = *CanvasOrNull();
        c.SetPenStyle(PortPenStyle::Dot);
        c.SetPenColor(plat::clBlack);
        c.SetPenWidth(1);
        const int sx = PixelTrunc(startCursor.x), sy = PixelTrunc(startCursor.y);
        c.Polyline({{sx, sy}, {X, sy}, {X, Y}, {sx, Y}, {sx, sy}});
        c.SetPenStyle(PortPenStyle::Solid);
    }
    // The counter is reset only after a draw, so the moves in between just update the cursor.
    cptr_move_zoom = 0;
}

void Graph2D::MouseUpScreen(int X, int Y) {
    if (MarkerMoveMode) {
        // The release is the marker's final position, and dragging ends.
        DragMarkerTo(X, Y);
        MarkerMoveMode = false;
        return;
    }
    if (!ActiveCurseur) return;
    AcquireCursorPosition(X, Y);
    const Point2DType at{static_cast<double>(X), static_cast<double>(Y)};
    if (Curseur.ZoomMode == "ShiftY") {
        stopCursor = at;
        DisplaydXdYCursor();
    } else if (Curseur.ZoomMode == "ZoomInCustom") {
        stopCursor = at;
        ZoomOnCurseur("ZoomInCustom");
    }
}

void Graph2D::ZoomOnCurseur(const std::string& ZoomOperation) {
    if (ZoomOperation == "ZoomIn" || ZoomOperation == "ZoomOut") {
        // k is the reciprocal of the ratio, so a ZoomInRatio of 2 halves the span. On a linear
        // axis, the window of 0 to 10 with the cursor at 3 becomes 0.5 to 5.5, centred on the
        // cursor.
        const double k = 1 / (ZoomOperation == "ZoomIn" ? Curseur.ZoomInRatio : Curseur.ZoomOutRatio);
        auto zoom = [k](bool linear, double& a, double& b, double c) {
            if (linear) {
                const double half = (b - a) / 2 * k;
                a = c - half;
                b = c + half;
                return;
            }
            // A log axis is scaled in decibel space (20·log10). For the window 1 to 100 with ratio
            // 2 and the cursor at 10: L gives 0 and 40, so half is 10 and lc is 20. The new window
            // is 10^0.5 ≈ 3.16 to 10^1.5 ≈ 31.6.
            const auto L = [](double v) { return 20 * std::log10(v); };
            const double half = (L(b) - L(a)) / 2 * k;
            const double lc = L(c);
            a = std::pow(10.0, (lc - half) / 20);
            b = std::pow(10.0, (lc + half) / 20);
        };
        zoom(X_axis_Lin, Window_min.x, Window_max.x, Curseur.Position.x);
        zoom(Y_axis_Lin, Window_min.y, Window_max.y, Curseur.Position.y);
        user_change_axis = true;
        UpdateGraph();
        return;
    }
    if (ZoomOperation != "ZoomInCustom") return;
    // Both corners are turned from pixels into data coordinates in place, so after this they no
    // longer hold pixels.
    startCursor = recup_coord(startCursor);
    stopCursor = recup_coord(stopCursor);
    const double x1 = std::min(startCursor.x, stopCursor.x), x2 = std::max(startCursor.x, stopCursor.x);
    const double y1 = std::min(startCursor.y, stopCursor.y), y2 = std::max(startCursor.y, stopCursor.y);
    // A click without a drag gives a flat rectangle. The window is then kept, but the graph is
    // still redrawn and the custom zoom still ends.
    if (x1 != x2 && y1 != y2) {
        Window_min = {x1, y1};
        Window_max = {x2, y2};
        user_change_axis = true;
    }
    UpdateGraph();
    First_click_zoom_custom = false;
    inhib_zoom_action();
}

void Graph2D::activate_zoom_action(const std::string& ZoomOperation) {
    // The reset comes first, so Smith mode or an unknown operation leaves the remembered mode in
    // force.
    inhib_zoom_action();
    if (ModeDisplay == "Smith") return;
    if (ZoomOperation == "ZoomIn" || ZoomOperation == "ZoomOut" || ZoomOperation == "ZoomInCustom")
        Curseur.ZoomMode = ZoomOperation;
}

void Graph2D::inhib_zoom_action() {
    Curseur.ZoomMode = Curseur.ZoomModeMem;
    First_click_zoom_custom = false;
}

Graph2D::Edges Graph2D::CurveAreaEdges() const {
    // Curve_Area_Start.y is counted from the bottom, and this flips it to top-down pixels. With
    // Screen_Height 400, start y 50 and height 300, bottom is 350 and top is 50.
    const double left = Curve_Area_Start.x;
    const double bottom = Screen_Height - Curve_Area_Start.y;
    return {left, bottom - Curve_Area_Height, left + Curve_Area_Width, bottom};
}

void Graph2D::PlaceReadOut(const std::string& text, Point2DType pixel, int gap) {
    CanvasPort& c = *CanvasOrNull();
    const double tw = c.TextWidth(text), th = c.TextHeight(text);
    const Edges e = CurveAreaEdges();
    // The text is centred above the pixel, gap pixels up. The checks that follow shift it back
    // inside the curve area.
    double x = pixel.x - tw / 2, y = pixel.y - gap - th;
    if (x < e.left) x = e.left;
    if (y < e.top) y = e.top + gap;
    // The right-edge check comes after the left one and overrides it. The text is then placed
    // wholly left of the pixel.
    if (pixel.x + tw / 2 > e.right) x = pixel.x - tw;
    if (pixel.y - gap > e.bottom) y = e.bottom - gap - th;
    c.TextOut(Pixel(x), Pixel(y), text);
}

void Graph2D::DisplayPointcursor() {
    if (!Curseur.CursorVisible || !ActiveCurseur || !CanvasOrNull()) return;
    DrawPoint(Curseur.Position_Graph_Pixel, Curseur.CursorForm, Curseur.CursorRayon, Curseur.CursorCouleur);
    if (!Curseur.PositionCursorVisible) return;
    SetPoliceStyle(*CanvasOrNull(), Curseur.PoliceCurseurX.Style);
    PlaceReadOut("(" + Curseur.PositionTextX + ";" + Curseur.PositionTextY + ")", Curseur.Position_Graph_Pixel, 5);
}

void Graph2D::DisplaydXdYCursor() {
    if (!Curseur.ArrowVisible || !ActiveCurseur || !CanvasOrNull()) return;
    // A drag of fewer than 2 vertical pixels draws nothing.
    if (std::abs(stopCursor.y - startCursor.y) < 2) return;
    // The distance is measured in data units, so on a log y axis equal pixel drags give different
    // values.
    const double dy = std::abs(recup_coord(stopCursor).y - recup_coord(startCursor).y);
    const std::string text = SetNombreFormat(dy, Curseur.PoliceCurseurY.FormatNb);
    DrawLine(startCursor, {startCursor.x, stopCursor.y}, Curseur.ArrowForm, Curseur.ArrowWidth, Curseur.ArrowCouleur);
    // Moving the cursor to the middle of the arrow places the read-out there. It also replaces
    // Curseur.Position.
    AcquireCursorPosition(TruncToInt((startCursor.x + stopCursor.x) / 2),
                          TruncToInt((startCursor.y + stopCursor.y) / 2));
    SetPoliceStyle(*CanvasOrNull(), Curseur.PoliceCurseurY.Style);
    PlaceReadOut(text, Curseur.Position_Graph_Pixel, 5);
}

static int ClosestSourcePoint(const Graph2D& g, const std::string& Origin, int indcourbe, int lo, int hi,
                              bool byX) {
    // Indices are 1-based. A range outside the curve, or an empty range, gives 0, which means no
    // point.
    if (indcourbe > g.ReturnNbCourbesSource(Origin) || lo > hi || lo <= 0 ||
        hi > g.ReturnNbPtCourbesSource(Origin, indcourbe))
        return 0;
    // Cursor and points both pass through chgt_repere_CurveArea before distances are taken.
    const Point2DType cursor = g.chgt_repere_CurveArea(g.Curseur.Position);
    int best = 0;
    double bestValue = std::numeric_limits<double>::infinity();
    for (int i = lo; i <= hi; ++i) {
        const Point2DType p = g.chgt_repere_CurveArea(g.ReturnPointSource(Origin, indcourbe, i));
        const double v = byX ? std::abs(p.x - cursor.x) : Distance2D(p, cursor);
        // The strict < keeps the lowest index among equal distances.
        if (best == 0 || v < bestValue) {
            best = i;
            bestValue = v;
        }
    }
    return best;
}

int Graph2D::AcquireClosestPointToCursor(const std::string& Origin, int indcourbe, int ind_min_Pt,
                                         int ind_max_Pt) const {
    return ClosestSourcePoint(*this, Origin, indcourbe, ind_min_Pt, ind_max_Pt, false);
}

int Graph2D::AcquireClosestXToCursor(const std::string& Origin, int indcourbe, int ind_min_Pt, int ind_max_Pt) const {
    const Point2DType c = Curseur.Position;
    // A cursor outside the window finds no point.
    if (c.x < Window_min.x || c.x > Window_max.x || c.y < Window_min.y || c.y > Window_max.y) return 0;
    // The horizontal distance is used only for curves sorted by x. Any other curve, such as a
    // loop, uses the full 2D distance.
    return ClosestSourcePoint(*this, Origin, indcourbe, ind_min_Pt, ind_max_Pt, IsCurveSortedByX(Origin, indcourbe));
}
