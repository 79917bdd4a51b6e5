// The plot object's display buffers, their refill for the visible window, the
// decibel conversion of the source points, and the bound and extreme searches.
#include "plot/Graph2D.h"
#include "plot/resample.h"

#include <algorithm>
#include <cmath>

// Keeps one display buffer per curve family and 1-based slot, filled from the source curves with
// what the current window needs. Curves sorted by x are cut to the x window, unsorted curves are
// thinned per pixel cell, and histogram and Smith curves are copied from the start. Count holds
// the number of valid points, while Points only grows, up to the family's capacity, through
// DisplayStorage. The same code converts source y values to and from decibels in place, and
// searches bounds and extremes over the finite points of visible curves for the axes. An unknown
// family or slot gives 0, a null pointer or the point (0,0).
const Graph2D::DisplayBuffer* Graph2D::Display(CurveFamily f, int k) const {
    // A None family, or a slot outside 1..FamilySlots, gives null. Every caller treats that as an
    // empty curve.
    if (f == CurveFamily::None || k < 1 || k > FamilySlots(f)) return nullptr;
    return &display_[static_cast<std::size_t>(FamilyIndex(f))][static_cast<std::size_t>(k - 1)];
}

Graph2D::DisplayBuffer* Graph2D::Display(CurveFamily f, int k) {
    // The non-const form forwards to the const one, so both share the same checks.
    return const_cast<DisplayBuffer*>(static_cast<const Graph2D*>(this)->Display(f, k));
}

Point2DType* Graph2D::DisplayStorage(DisplayBuffer& d, CurveFamily f) {
    const auto capacity = static_cast<std::size_t>(DisplayCapacity(f));
    // The buffer only ever grows. Points added by the growth are zeroed, and a buffer already at
    // capacity is left as is.
    if (d.Points.size() < capacity) d.Points.resize(capacity, Point2DType{0, 0});
    return d.Points.data();
}

int Graph2D::ReturnNbPtCourbesDisplay(const std::string& Origin, int indCourbe) const {
    const DisplayBuffer* d = Display(FamilyOfKey(Origin), indCourbe);
    // The filled count, not the allocated size, is what callers loop over.
    return d ? d->Count : 0;
}

Point2DType Graph2D::ReturnPointDisplay(const std::string& Origin, int indCourbe, int indPt) const {
    const DisplayBuffer* d = Display(FamilyOfKey(Origin), indCourbe);
    // The index is checked against the allocated size rather than Count. An index between Count
    // and the capacity reads whatever the buffer still holds.
    if (!d || indPt < 1 || static_cast<std::size_t>(indPt) > d->Points.size()) return {0, 0};
    return d->Points[static_cast<std::size_t>(indPt - 1)];
}

const Point2DType* Graph2D::DisplayPoints(const std::string& Origin, int indCourbe) const {
    const DisplayBuffer* d = Display(FamilyOfKey(Origin), indCourbe);
    // An empty buffer also gives null, so the drawing code skips it.
    return d && d->Count > 0 ? d->Points.data() : nullptr;
}

void Graph2D::FillWindow(CurveFamily f, int k, bool linearX) {
    DisplayBuffer* d = Display(f, k);
    const CourbesSource::Curve* c = SlotCurve(f, k);
    if (!d || !c) return;
    // An empty source clears Count, so points left from an earlier fill are not drawn.
    if (c->NbPt <= 0) {
        d->Count = 0;
        return;
    }
    if (CourbesSource::SortedByX(*c)) {
        d->Count = FillDisplayPoints(c->Points.data(), c->NbPt, Window_min.x, Window_max.x, linearX,
                                     DisplayStorage(*d, f), DisplayCapacity(f));
        return;
    }
    // A curve not sorted by x (an I-V loop) is thinned on the curve area's pixels.
    ScreenCells screen{Window_min.x, Window_max.x, Window_min.y, Window_max.y, linearX, Y_axis_Lin,
                       Curve_Area_Width > 0 ? Curve_Area_Width : 2500, Curve_Area_Height > 0 ? Curve_Area_Height : 2500};
    d->Count = FillDisplayPointsInOrder(c->Points.data(), c->NbPt, screen, DisplayStorage(*d, f), DisplayCapacity(f));
}

void Graph2D::FillGraphVT(const std::string& Origin, int indCourbe) {
    FillWindow(FamilyOfKey(Origin), indCourbe, X_axis_Lin);
}

// Simulated curves are always filled as if the x axis were linear, whatever X_axis_Lin says.
void Graph2D::FillGraphVTSimu(int indCourbe) { FillWindow(CurveFamily::Simu, indCourbe, true); }

int Graph2D::ResampleCurveLinX(const std::string& Origin, int indCourbe, int indmin, int indmax) {
    const CurveFamily f = FamilyOfKey(Origin);
    DisplayBuffer* d = Display(f, indCourbe);
    const CourbesSource::Curve* c = SlotCurve(f, indCourbe);
    if (!d || !c) return 0;
    // The resampled count is returned to the caller, and Count is left as it was.
    return ResampleLinX(c->Points.data(), c->NbPt, indmin, indmax, DisplayStorage(*d, f), DisplayCapacity(f));
}

int Graph2D::ResampleCurveLogX(const std::string& Origin, int indCourbe, int indmin, int indmax) {
    const CurveFamily f = FamilyOfKey(Origin);
    DisplayBuffer* d = Display(f, indCourbe);
    const CourbesSource::Curve* c = SlotCurve(f, indCourbe);
    if (!d || !c) return 0;
    return ResampleLogX(c->Points.data(), c->NbPt, indmin, indmax, Window_min.x, Window_max.x, DisplayStorage(*d, f),
                        DisplayCapacity(f));
}

namespace {

// Copies the first points of a curve into its display buffer, up to the buffer's capacity.
int CopyHead(const CourbesSource::Curve& c, Point2DType* out, int capacity) {
    // A negative NbPt copies nothing and returns 0.
    const int n = std::min(c.NbPt, capacity);
    if (n > 0) std::copy(c.Points.begin(), c.Points.begin() + n, out);
    return std::max(n, 0);
}

}  // namespace

void Graph2D::FillGraphHistoSimu(int indCourbe) {
    DisplayBuffer* d = Display(CurveFamily::Simu, indCourbe);
    const CourbesSource::Curve* c = SlotCurve(CurveFamily::Simu, indCourbe);
    if (d && c) d->Count = CopyHead(*c, DisplayStorage(*d, CurveFamily::Simu), DisplayCapacity(CurveFamily::Simu));
}

void Graph2D::FillGraphSmith(const std::string& Origin, int indCourbe) {
    const CurveFamily f = FamilyOfKey(Origin);
    DisplayBuffer* d = Display(f, indCourbe);
    const CourbesSource::Curve* c = SlotCurve(f, indCourbe);
    if (d && c) d->Count = CopyHead(*c, DisplayStorage(*d, f), DisplayCapacity(f));
}

void Graph2D::RefillAllGraph() {
    const bool cartesian = ModeDisplay == "Time" || ModeDisplay == "Freq";
    const bool smith = ModeDisplay == "Smith";
    // Other modes, Histo among them, are not refilled here.
    if (!cartesian && !smith) return;
    for (CurveFamily f : AllCurveFamilies) {
        const std::string key = FamilyKey(f);
        for (int k = 1; k <= ReturnNbCourbesSource(key); ++k) {
            if (cartesian)
                FillGraphVT(key, k);
            else
                FillGraphSmith(key, k);
        }
    }
}

void Graph2D::ConvertCourbeSourcedB(const std::string& Origin, int indCourbe, bool TodB, int TypeLog, double Mult) {
    const CurveFamily f = FamilyOfKey(Origin);
    CourbesSource::Curve* c = OpenCurve(f, indCourbe);
    if (!c) return;
    // A negative multiplier is replaced by 1.
    if (Mult < 0) Mult = 1;
    // TypeLog 10 gives power decibels (10·log10), and any other value gives 20·log10. With K 20
    // and Mult 1, a y of 100 becomes 40, and converting back gives 10^(40/20) = 100.
    const double K = TypeLog == 10 ? 10 : 20;
    const auto n = std::min(static_cast<std::size_t>(std::max(c->NbPt, 0)), c->Points.size());
    for (std::size_t p = 0; p < n; ++p) {
        double& y = c->Points[p].y;
        // Zero or negative values turn into -inf or NaN here. The isfinite checks in the bound and
        // extreme searches pass over them.
        y = TodB ? K * std::log10(Mult * y) : Mult * std::pow(10.0, y / K);
    }
}

void Graph2D::ConvertAllCourbeSourcedB(bool TodB, int TypeLog, double Mult) {
    for (CurveFamily f : AllCurveFamilies) {
        if (f == CurveFamily::Gab) continue;  // the limit templates keep their values
        const std::string key = FamilyKey(f);
        for (int k = 1; k <= ReturnNbCourbesSource(key); ++k) ConvertCourbeSourcedB(key, k, TodB, TypeLog, Mult);
    }
}

void Graph2D::Recherche_Bornes_All_Courbes() {
    const bool histo = ModeDisplay == "Histo";
    if (!histo && ModeDisplay != "Time" && ModeDisplay != "Freq") return;
    // The bounds of what is drawn: the finite points of the visible curves (a
    // hidden curve or an infinite impedance does not widen the axes).
    bool any = false;
    Point2DType lo{}, hi{};
    for (CurveFamily f : AllCurveFamilies) {
        const int count = source_ ? source_->NbCourbes(f) : 0;
        if (count <= 0 || source_->At(f, 1).NbPt <= 0) continue;  // a family whose first curve is empty
        for (int k = 1; k <= count && k <= source_->Slots(f); ++k) {
            const CourbeProperties* look = Properties(f, k);
            if (!look || !look->CurveVisible) continue;
            const CourbesSource::Curve& c = source_->At(f, k);
            const Point2DType* p = c.Points.data();
            const Point2DType* end = p + std::min(static_cast<std::size_t>(std::max(c.NbPt, 0)), c.Points.size());
            for (; p != end; ++p) {
                if (!std::isfinite(p->x) || !std::isfinite(p->y)) continue;
                if (!any) {
                    lo = hi = *p;
                    any = true;
                }
                lo = {std::min(lo.x, p->x), std::min(lo.y, p->y)};
                hi = {std::max(hi.x, p->x), std::max(hi.y, p->y)};
            }
        }
    }
    if (!any) return;
    // Histogram bars rise from zero, so the lower y bound always takes in 0.
    if (histo) lo.y = std::min(lo.y, 0.0);
    Borne_min = lo;
    Borne_max = hi;
    // A single value other than 0 is left as it is: the automatic axes give it
    // a window around it (a lone point at 1 fs inside 0 to 2 fs, not in -1 to
    // 1). A single 0 would take the display's default window, which may have
    // it on its frame: it gets -1 to 1.
    if (Borne_min.x == 0 && Borne_max.x == 0) {
        Borne_min.x = -1;
        Borne_max.x = 1;
    }
    if (Borne_min.y == 0 && Borne_max.y == 0) {
        // In Histo the lower bound stays at 0, so an all-zero histogram gets 0 to 1.
        if (!histo) Borne_min.y = -1;
        Borne_max.y = 1;
    }
}

int Graph2D::IndexOfExtreme(const std::string& Origin, int indCourbe, bool largest) const {
    const CourbesSource::Curve* c = OpenCurve(FamilyOfKey(Origin), indCourbe);
    // A missing or empty curve gives 0. Otherwise the index is 1-based, and with the strict
    // comparison the first of equal extremes wins.
    if (!c || c->NbPt <= 0) return 0;
    int best = 1;
    double bestY = CourbesSource::Point(*c, 1).y;
    for (int p = 2; p <= c->NbPt; ++p) {
        const double y = CourbesSource::Point(*c, p).y;
        if (largest ? y > bestY : y < bestY) {
            bestY = y;
            best = p;
        }
    }
    return best;
}

int Graph2D::ReturnIndPtMaxCourbeSource(const std::string& Origin, int indCourbe) const {
    return IndexOfExtreme(Origin, indCourbe, true);
}

int Graph2D::ReturnIndPtMinCourbeSource(const std::string& Origin, int indCourbe) const {
    return IndexOfExtreme(Origin, indCourbe, false);
}

Point2DType Graph2D::ReturnPtMaxCourbeSource(const std::string& Origin, int indCourbe) const {
    const int i = ReturnIndPtMaxCourbeSource(Origin, indCourbe);
    // With no extreme found, the point (0,0) is returned.
    return i > 0 ? ReturnPointSource(Origin, indCourbe, i) : Point2DType{0, 0};
}

Point2DType Graph2D::ReturnPtMinCourbeSource(const std::string& Origin, int indCourbe) const {
    const int i = ReturnIndPtMinCourbeSource(Origin, indCourbe);
    return i > 0 ? ReturnPointSource(Origin, indCourbe, i) : Point2DType{0, 0};
}

double Graph2D::SearchExtreme(const std::string& Axis, bool largest, bool positiveOnly) const {
    // Any axis name other than "X" or "Y", or no source, gives 0.
    if ((Axis != "X" && Axis != "Y") || !source_) return 0;
    const bool onX = Axis == "X";
    bool found = false;
    double best = 0;
    for (CurveFamily f : AllCurveFamilies) {
        for (int k = 1; k <= source_->NbCourbes(f) && k <= source_->Slots(f); ++k) {
            const CourbeProperties* look = Properties(f, k);
            if (!look || !look->CurveVisible) continue;  // only what is drawn
            const CourbesSource::Curve& c = source_->At(f, k);
            const int n = std::min(c.NbPt, static_cast<int>(c.Points.size()));
            for (int p = 0; p < n; ++p) {
                const double v = onX ? c.Points[static_cast<std::size_t>(p)].x : c.Points[static_cast<std::size_t>(p)].y;
                // With positiveOnly, zero, negative and NaN values are all passed over.
                if (!std::isfinite(v) || (positiveOnly && !(v > 0))) continue;
                if (!found) {
                    best = v;
                    found = true;
                } else if (largest ? v > best : v < best) {
                    best = v;
                }
            }
        }
    }
    // When nothing qualifies the result is 0, the same as a genuine 0.
    return best;
}

double Graph2D::Recherche_min_DisplayedCurves(const std::string& Axis) const { return SearchExtreme(Axis, false, false); }
double Graph2D::Recherche_max_DisplayedCurves(const std::string& Axis) const { return SearchExtreme(Axis, true, false); }
double Graph2D::Recherche_min_Positif_DisplayedCurves(const std::string& Axis) const {
    return SearchExtreme(Axis, false, true);
}
double Graph2D::Recherche_max_Positif_DisplayedCurves(const std::string& Axis) const {
    return SearchExtreme(Axis, true, true);
}
