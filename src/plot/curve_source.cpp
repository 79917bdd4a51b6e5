/*
 * Sets up the curve and point maxima of each family for a capacity format, grows a curve's storage
 * when a point is written, and keeps an incremental record of how far a curve is known to run in x
 * order. SetPoint narrows that record whenever a point changes, and SortedByX resumes comparing
 * from where it stopped, so redrawing an unchanged curve compares no point again.
 */
#include "plot/curve_source.h"

#include <algorithm>

CourbesSource::CourbesSource(bool multi, int maxPtMain, int maxPtTrendSimu, int maxPtTrendMeasMem, bool frequencies)
    : multi_(multi), frequencies_(frequencies) {
    for (CurveFamily f : AllCurveFamilies) {
        const std::size_t i = Index(f);
        maxCourbes_[i] = multi ? FamilySlots(f) : 1;
        switch (f) {
        case CurveFamily::TrendSimu: maxPt_[i] = maxPtTrendSimu; break;
        case CurveFamily::TrendMeas:
        case CurveFamily::TrendMem: maxPt_[i] = maxPtTrendMeasMem; break;
        // Gab curves hold at most 50 points in every format, the smallest one included.
        case CurveFamily::Gab: maxPt_[i] = 50; break;
        default: maxPt_[i] = maxPtMain; break;
        }
    }
}

void CourbesSource::SetPoint(Curve& c, int p, Point2DType pt) {
    const auto pos = static_cast<std::size_t>(p);
    // Storage only grows: writing p = 10 into a curve of 3 points leaves positions 4..9 at (0, 0).
    if (c.Points.size() < pos) {
        // Appending one by one is the common case: grow geometrically, as push_back does.
        if (c.Points.capacity() < pos) c.Points.reserve(std::max(pos, c.Points.capacity() * 2));
        c.Points.resize(pos, Point2DType{0, 0});
    }
    c.Points[pos - 1] = pt;
    // The pairs (p - 1, p) and (p, p + 1) are to be compared again.
    c.OrderChecked = std::min(c.OrderChecked, p - 1);
    // A break at p or later may no longer hold; one before p is kept, since the pair that makes it
    // does not involve p.
    if (c.OrderBreak >= p) c.OrderBreak = 0;
}

bool CourbesSource::SortedByX(const Curve& c) {
    const int n = std::min(c.NbPt, static_cast<int>(c.Points.size()));
    // Everything before a break is in order, so a count below it is sorted.
    if (c.OrderBreak > 0) return c.OrderBreak > n;
    // Resumes at the first pair not compared yet: with OrderChecked = 4 the loop compares point 5
    // with point 4; from 0 or 1 it starts at point 2.
    for (int i = std::max(c.OrderChecked, 1) + 1; i <= n; ++i) {
        if (c.Points[static_cast<std::size_t>(i - 1)].x < c.Points[static_cast<std::size_t>(i - 2)].x) {
            c.OrderBreak = i;
            c.OrderChecked = i - 1;
            return false;
        }
    }
    // max keeps a longer checked run when NbPt has shrunk since it was checked.
    c.OrderChecked = std::max(c.OrderChecked, n);
    return true;
}

std::unique_ptr<CourbesSource> CreateSource(int format) {
    switch (format) {
    case 0: return std::make_unique<Courbes_Multi_Etendu>();
    case 1: return std::make_unique<Courbes_Mono_Etendu>();
    case 2: return std::make_unique<Courbes_Multi_Reduit>();
    case 3: return std::make_unique<Courbes_Mono_Mini>();
    default: return nullptr;
    }
}
