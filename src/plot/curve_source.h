#pragma once
// The source points of a plot's curves: the four capacity formats with their
// curve and point maxima. Storage is taken when points are written: a curve's
// points grow to the highest position written so far, and a position never
// written reads (0, 0). Seventeen plots live for the whole run, so a plot that
// is never filled costs almost nothing.
#include "plot/plot_types.h"

#include <array>
#include <memory>
#include <vector>

class CourbesSource {
public:
    struct Curve {
        std::vector<Point2DType> Points;  // position p at [p - 1]
        std::vector<double> FreqSmith;    // frequency per point (format 2)
        int NbPt = 0;                     // points held
        // What is known of the order of the points by x, so a curve is looked
        // at once, not at every redraw: points 1..OrderChecked run in x order,
        // and OrderBreak (when above 0) is the first point below its predecessor.
        mutable int OrderChecked = 0;
        mutable int OrderBreak = 0;
        // Everything known of the order is forgotten (the points were replaced).
        void ForgetOrder() { OrderChecked = OrderBreak = 0; }
    };

    virtual ~CourbesSource() = default;
    CourbesSource(const CourbesSource&) = delete;
    CourbesSource& operator=(const CourbesSource&) = delete;

    int MaxCourbes(CurveFamily f) const { return maxCourbes_[Index(f)]; }
    int MaxPt(CurveFamily f) const { return maxPt_[Index(f)]; }
    // Curve slots stored: 5 (3 for "Gab") in the five-curve formats, 1 in the
    // one-curve formats (3 for "Gab", of which only the first opens).
    int Slots(CurveFamily f) const { return f == CurveFamily::Gab ? 3 : (multi_ ? 5 : 1); }
    bool KeepsFrequencies() const { return frequencies_; }
    int& NbCourbes(CurveFamily f) { return nbCourbes_[Index(f)]; }
    int NbCourbes(CurveFamily f) const { return nbCourbes_[Index(f)]; }

    // Curve k (from 1) of a family; k within Slots.
    Curve& At(CurveFamily f, int k) { return curves_[Index(f)][static_cast<std::size_t>(k - 1)]; }
    const Curve& At(CurveFamily f, int k) const { return curves_[Index(f)][static_cast<std::size_t>(k - 1)]; }

    // Point p (from 1) of a curve: (0, 0) where nothing was written.
    static Point2DType Point(const Curve& c, int p) {
        return p >= 1 && static_cast<std::size_t>(p) <= c.Points.size() ? c.Points[static_cast<std::size_t>(p - 1)]
                                                                          : Point2DType{0, 0};
    }
    // Writes point p (from 1), growing the storage to hold it.
    static void SetPoint(Curve& c, int p, Point2DType pt);
    // Whether points 1..NbPt run in x order (no x below the one before). Each
    // point is compared once after it was written; a curve drawn again costs nothing.
    static bool SortedByX(const Curve& c);

protected:
    CourbesSource(bool multi, int maxPtMain, int maxPtTrendSimu, int maxPtTrendMeasMem, bool frequencies);

private:
    static std::size_t Index(CurveFamily f) { return static_cast<std::size_t>(FamilyIndex(f)); }

    bool multi_;
    bool frequencies_;
    std::array<int, CurveFamilyCount> maxCourbes_{};
    std::array<int, CurveFamilyCount> maxPt_{};
    std::array<int, CurveFamilyCount> nbCourbes_{};
    std::array<std::array<Curve, 5>, CurveFamilyCount> curves_;
};

// Format 0: five curves per family (three templates), 200000 points.
class Courbes_Multi_Etendu : public CourbesSource {
public:
    Courbes_Multi_Etendu() : CourbesSource(true, 200000, 4000, 500, false) {}
};
// Format 1: one curve per family, 200000 points.
class Courbes_Mono_Etendu : public CourbesSource {
public:
    Courbes_Mono_Etendu() : CourbesSource(false, 200000, 4000, 500, false) {}
};
// Format 2: five curves per family, 5000 points, a frequency per point.
class Courbes_Multi_Reduit : public CourbesSource {
public:
    Courbes_Multi_Reduit() : CourbesSource(true, 5000, 4000, 500, true) {}
};
// Format 3: one curve per family, 100 points.
class Courbes_Mono_Mini : public CourbesSource {
public:
    Courbes_Mono_Mini() : CourbesSource(false, 100, 100, 100, false) {}
};

// The container of a format (0..3); nullptr for any other format.
std::unique_ptr<CourbesSource> CreateSource(int format);
