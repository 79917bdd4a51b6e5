// The plot object's markers: placing them on the nearest curve or point,
// dragging and stepping them, their read-out texts and their drawing.
#include "plot/Graph2D.h"
#include "plot/pixel.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Each marker operation that searches a curve looks at the display points first
// when the source holds more than this many points.
constexpr int kDirectSearchPoints = 10000;

}  // namespace

// Maps a curve point to its pixel. The Smith chart's mapping is used when ModeDisplay is exactly
// "Smith", and the curve area's mapping for every other mode.
Point2DType Graph2D::PixelOfPoint(Point2DType p) const {
    return ModeDisplay == "Smith" ? chgt_repere_Smith(p) : chgt_repere_CurveArea(p);
}

bool Graph2D::AddMarker() {
    if (NbMarker >= 5) return false;
    ++NbMarker;
    InitMarker(NbMarker);
    return true;
}

// Hides the entry and detaches it from any curve. "None" is the origin that
// PlaceMarkerOnSelectedCurve treats as no curve.
void Graph2D::ResetMarkerEntry(int NumMarker) {
    MarkerType& m = TabMarker(NumMarker);
    m.MarkerVisible = false;
    m.OriginCurve = "None";
    m.MarkerTxt.clear();
}

void Graph2D::InitMarker(int NumMarker) {
    if (ValidMarker(NumMarker)) ResetMarkerEntry(NumMarker);
}

// Shifts every later entry down one place so the numbering stays contiguous. Removing 2 of 4 moves
// 3 to 2 and 4 to 3, and NbMarker becomes 3.
void Graph2D::RemoveMarker(int NumMarker) {
    if (!ValidMarker(NumMarker)) return;
    for (int m = NumMarker; m < NbMarker; ++m) TabMarker(m) = TabMarker(m + 1);
    --NbMarker;
}

void Graph2D::ShowHideMarker(int NumMarker, bool ShowHide) {
    if (ValidMarker(NumMarker)) TabMarker(NumMarker).MarkerVisible = ShowHide;
}

// Finds the visible curve, over all families, whose display point is nearest the click in pixels.
// It then lets PlaceMarkerOnSelectedCurve settle the marker on a source point of that curve.
bool Graph2D::PlaceMarkerOnClosestCurve(int NumMarker, Point2DType SelectCoord) {
    if (!ValidMarker(NumMarker)) {
        // A number that is not a current marker but still fits the five slots has its entry
        // cleared, so no stale marker survives there.
        if (NumMarker >= 1 && NumMarker <= 5) ResetMarkerEntry(NumMarker);
        return false;
    }
    std::string bestFamily = "None";
    int bestCurve = 0;
    double best = std::numeric_limits<double>::infinity();
    bool any = false;
    for (CurveFamily f : AllCurveFamilies) {
        const std::string key = FamilyKey(f);
        for (int k = 1; k <= ReturnNbCourbesSource(key); ++k) {
            if (!IsCurveVisible(key, k)) continue;
            const Point2DType* d = DisplayPoints(key, k);
            const int n = ReturnNbPtCourbesDisplay(key, k);
            for (int i = 0; i < n; ++i) {
                const double dist = Distance2D(PixelOfPoint(d[i]), SelectCoord);
                // Non-finite distances (points without a pixel) are skipped. After the first
                // candidate only a strictly smaller distance wins, so a tie keeps the curve met
                // first in family and curve order.
                if (!std::isfinite(dist) || (any && !(dist < best))) continue;
                any = true;
                best = dist;
                bestFamily = key;
                bestCurve = k;
            }
        }
    }
    // With no visible finite point, bestFamily stays "None", and the call resets the marker and
    // returns false.
    return PlaceMarkerOnSelectedCurve(NumMarker, bestFamily, bestCurve, SelectCoord);
}

bool Graph2D::PlaceMarkerOnSelectedCurve(int NumMarker, const std::string& OriginCurve, int NumCurve,
                                         Point2DType SelectCoord) {
    const int n = ReturnNbPtCourbesSource(OriginCurve, NumCurve);
    // An origin of "None" or an empty curve clears the marker instead of leaving it on a stale
    // point.
    if (OriginCurve == "None" || n <= 0) {
        ResetMarkerEntry(NumMarker);
        return false;
    }
    // The click is turned back from pixels into the plane the source points are in, so the nearest
    // point is measured there. The Smith inverse takes whole pixels, so the click is rounded
    // first.
    const Point2DType target = ModeDisplay == "Smith"
                                   ? chgt_inv_repere_Smith(Pixel(SelectCoord.x), Pixel(SelectCoord.y))
                                   : recup_coord(SelectCoord);
    // On a long curve the search starts in the display points (a few thousand,
    // each a source point): the nearest of them, at distance r, bounds the
    // answer to the source points within r in x, found by binary search on the
    // sorted source. Dragging a marker so never reads the whole curve per move.
    // A curve not sorted by x is searched whole.
    int lo = 1, hi = n;
    const Point2DType* d = DisplayPoints(OriginCurve, NumCurve);
    const int nd = ReturnNbPtCourbesDisplay(OriginCurve, NumCurve);
    const CourbesSource::Curve* c = OpenCurve(FamilyOfKey(OriginCurve), NumCurve);
    // The window is used only when the source is long, display points exist, and the opened curve
    // holds at least n points sorted by x. Otherwise lo..hi stays the whole curve 1..n.
    if (n > kDirectSearchPoints && d && nd >= 1 && c && static_cast<int>(c->Points.size()) >= n &&
        CourbesSource::SortedByX(*c)) {
        double r = std::numeric_limits<double>::infinity();
        for (int i = 0; i < nd; ++i) r = std::min(r, Distance2D(d[i], target));
        const auto begin = c->Points.begin(), end = begin + n;
        // Example: with sources at x = 0, 1, 2, … and target.x = 100.3 with r = 0.5, first is
        // index 100 (x = 100 ≥ 99.8). Last is index 101 (x = 101 > 100.8), so lo = hi = 101 in
        // 1-based numbering.
        const auto first =
            std::lower_bound(begin, end, target.x - r, [](const Point2DType& p, double x) { return p.x < x; });
        const auto last =
            std::upper_bound(first, end, target.x + r, [](double x, const Point2DType& p) { return x < p.x; });
        // An infinite r (no finite display distance) or an empty window keeps the full range.
        if (std::isfinite(r) && first < last) {
            lo = static_cast<int>(first - begin) + 1;
            hi = static_cast<int>(last - begin);
        }
    }
    // Linear scan over lo..hi with a strict <, so among equally near points the lowest index wins.
    int best = lo;
    double bestDist = Distance2D(ReturnPointSource(OriginCurve, NumCurve, lo), target);
    for (int i = lo + 1; i <= hi; ++i) {
        const double dist = Distance2D(ReturnPointSource(OriginCurve, NumCurve, i), target);
        if (dist < bestDist) {
            bestDist = dist;
            best = i;
        }
    }
    MarkerType& m = TabMarker(NumMarker);
    m.OriginCurve = OriginCurve;
    m.OriginNum = NumCurve;
    m.MarkerVisible = true;
    m.Couleur = GetColorCourbe(OriginCurve, NumCurve);
    // MarkerToPoint reads OriginCurve and OriginNum, so it must come after they are set.
    MarkerToPoint(NumMarker, best);
    return true;
}

// Reads the point from the source by index and derives the pixel and the read-out from it, so
// after this call all three agree for the stored index.
void Graph2D::MarkerToPoint(int NumMarker, int indPt) {
    MarkerType& m = TabMarker(NumMarker);
    m.OriginNumPt = indPt;
    m.Position_Marker = ReturnPointSource(m.OriginCurve, m.OriginNum, indPt);
    m.Coord_Marker = PixelOfPoint(m.Position_Marker);
    SetTxtMarker(NumMarker);
}

void Graph2D::SetTxtMarker(int NumMarker) {
    MarkerType& m = TabMarker(NumMarker);
    const PoliceText& t = m.MarkerTxtProp;
    // The Cartesian read-out is "x ; y", with x in FormatNb2 and y in FormatNb.
    if (ModeDisplay != "Smith") {
        m.MarkerTxt = SetNombreFormat(m.Position_Marker.x, t.FormatNb2) + " ; " +
                      SetNombreFormat(m.Position_Marker.y, t.FormatNb);
        return;
    }
    // In Smith mode the position is a reflection coefficient. The text shows the point's frequency
    // from the source and the impedance it maps to for Zcarac_Smith, as "f ; R+j*X".
    const double f = ReturnFreqSmithSource(m.OriginCurve, m.OriginNum, m.OriginNumPt);
    const complexe z = ImpedanceFromReflection(complexe{m.Position_Marker.x, m.Position_Marker.y}, Zcarac_Smith);
    m.MarkerTxt = SetNombreFormat(f, t.FormatNb2) + " ; " + SetNombreFormat(z.Re, t.FormatNb) + "+j*" +
                  SetNombreFormat(z.Im, t.FormatNb);
}

void Graph2D::DisplayMarker() {
    for (int m = 1; m <= NbMarker; ++m) PlotOneMarker(m);
}

void Graph2D::PlotOneMarker(int NumMarker) {
    MarkerType& m = TabMarker(NumMarker);
    // The pixel is recomputed on every draw from the stored curve position, so it follows any
    // change of mapping since placement. It is updated even when the marker is then not drawn.
    m.Coord_Marker = PixelOfPoint(m.Position_Marker);
    CanvasPort* c = CanvasOrNull();
    // Nothing is drawn without a canvas, for a hidden marker, or for a pixel that is not finite or
    // lies outside the curve area.
    if (!c || !m.MarkerVisible || !IsFinitePoint(m.Coord_Marker) || !IsPointInCurveArea(m.Coord_Marker)) return;
    c->SetPenWidth(1);
    c->SetPenStyle(PortPenStyle::Solid);
    c->SetPenColor(DrawnColor(m.Couleur));
    const double X = m.Coord_Marker.x, Y = m.Coord_Marker.y, s = m.Size;
    const PortPoint tip{Pixel(X), Pixel(Y)};
    // A closed triangle outline: its tip is at the point and its base is at y − s with half-width
    // s/2 on each side. The tip is repeated to close the shape.
    c->Polyline({tip, {Pixel(X + s / 2), Pixel(Y - s)}, {Pixel(X - s / 2), Pixel(Y - s)}, tip, tip});
    SetPoliceStyle(*c, m.MarkerTxtProp.Style);
    PlaceReadOut(m.MarkerTxt, m.Coord_Marker, 7);
}

void Graph2D::activate_Marker_action(const std::string&) {
    // Turns off zoom handling, then sets add mode. The string argument is not read.
    inhib_zoom_action();
    MarkerAddMode = true;
}

void Graph2D::MoveCursorNPosition(int NumMarker, int ShiftPos) {
    if (!ValidMarker(NumMarker)) return;
    const MarkerType& m = TabMarker(NumMarker);
    const int n = ReturnNbPtCourbesSource(m.OriginCurve, m.OriginNum);
    if (n <= 0) return;  // nothing to step along
    // The target index is clamped to the curve. Point 3 shifted by −5 lands on 1, and on a
    // 100-point curve point 98 shifted by +5 lands on 100.
    const int p = std::clamp(m.OriginNumPt + ShiftPos, 1, n);
    // The marker moves on from the point reached, so every step counts.
    MarkerToPoint(NumMarker, p);
    UpdateGraph();
}

void Graph2D::MoveMarkerToMinOrMax(int NumMarker, const std::string& MinOrMax) {
    if (!ValidMarker(NumMarker)) return;
    const MarkerType& m = TabMarker(NumMarker);
    // index stays 0 for any text other than "Max" or "Min". That, or a non-positive index from the
    // source, leaves the marker where it is.
    int index = 0;
    if (MinOrMax == "Max") index = ReturnIndPtMaxCourbeSource(m.OriginCurve, m.OriginNum);
    if (MinOrMax == "Min") index = ReturnIndPtMinCourbeSource(m.OriginCurve, m.OriginNum);
    if (index <= 0) return;
    MarkerToPoint(NumMarker, index);
    UpdateGraph();
}

void Graph2D::SwitchMarkerSmithCartesian(const std::string& NewMode) {
    // Nothing changes when the requested mode is the current one.
    if (NewMode == ModeDisplay) return;
    for (int k = 1; k <= NbMarker; ++k) {
        MarkerType& m = TabMarker(k);
        // Each marker's point is read again from the source by its stored curve and index. Its
        // pixel is recomputed by PixelOfPoint, which follows ModeDisplay as it stands at this
        // call.
        m.Position_Marker = ReturnPointSource(m.OriginCurve, m.OriginNum, m.OriginNumPt);
        m.Coord_Marker = PixelOfPoint(m.Position_Marker);
    }
}
