#pragma once
// The results view of the extraction: up to ten curves of the self or mutual
// values of the leads against the pin number, drawn on a 600 x 600 canvas with a
// pin grid, a value grid from 0 to a rounded maximum, a title and a legend; the
// read-out of the point nearest a click; the plotted values as a text table.
#include "package/extraction/extraction.h"
#include "util/canvas_port.h"
#include "util/points.h"

#include <array>
#include <string>
#include <vector>

inline constexpr int MaxResultCurves = 10;
inline constexpr int MaxResultPoints = 500;
inline constexpr int ResultPlotSize = 600;

// The curves shown. The buffer holds 10 x 500 points only while results exist.
struct ResultView {
    std::vector<Point2DType> Curves;  // curve k (1..10), point j (1..500) at (k - 1) * 500 + j - 1
    int CurveCount = 0;
    int PointCount = 0;
    std::array<std::string, MaxResultCurves + 1> Names{};  // 1..10
    Point2DType AxisMin{}, AxisMax{};

    bool Allocated() const { return !Curves.empty(); }
    void Allocate();
    void Release();
    Point2DType& At(int curve, int point) {
        return Curves[static_cast<std::size_t>(curve - 1) * MaxResultPoints + point - 1];
    }
    const Point2DType& At(int curve, int point) const {
        return Curves[static_cast<std::size_t>(curve - 1) * MaxResultPoints + point - 1];
    }
};
ResultView& Results();

// Curve k's colour (k = 1..20).
TColor ResultCurveColor(int k);

// The top of the value axis: p / Trunc(p / x), p the smallest power of ten at or
// above x (10 for x = 1); 1 for x = 0. 37 gives 50, 7 gives 10, 0.3 gives 1/3.
double NiceAxisMaximum(double x);

// The pin ticks of a span d = xmax - xmin: every pin up to 10 pins, otherwise
// the largest count n <= 9 that divides d + 1 into whole steps.
struct PinTicks {
    int Count = 1;
    double Step = 1;
};
PinTicks ResultPinTicks(double span);

// The "Type of coupling" items after a computation, in order.
std::vector<std::string> ResultCouplingTypes(bool l, bool r, bool c);
// The legend of a curve: the type alone for L11, R11 and C11, otherwise the type,
// " with  pin " and the pin item's text up to its first '.'.
std::string ResultCurveName(const std::string& type, const std::string& pinItem);
// The plot's title for a type and the pin item's text.
std::string ResultTitle(const std::string& type, const std::string& pinItem);

// The next curve from the results: the magnitudes of the kind ("L11", "L12",
// "C11" in pF, "C12", "R11") of every lead, for pin p where the kind is mutual.
// False, nothing changed, for an unknown kind, ten curves shown, more than 500
// leads or no buffer.
bool AddResultCurve(ResultView& view, const ExtractionState& results, const std::string& kind, int pin,
                    int leadCount, const std::string& name);

// The plotted range: x over the pins (0..2 for a single pin), y from 0 to the
// nice maximum of the largest value.
void ComputeResultBounds(ResultView& view);

// The empty frame: white, the two axis lines.
void DrawResultFrame(CanvasPort& c);
// The frame, grid with pin names and value labels, title, curves and legend.
void DrawResultPlot(CanvasPort& c, ResultView& view, const std::vector<std::string>& pinNames,
                    const std::string& title);

// The shown point nearest a pixel in value units (the later one on a tie);
// curve 0 when no curve is shown.
struct ResultPointRef {
    int Curve = 0, Point = 0;
};
ResultPointRef NearestResultPoint(const ResultView& view, int px, int py);
// The read-out: a circle round the point and "(x ; y)" beside it.
void DrawResultReadOut(CanvasPort& c, const ResultView& view, ResultPointRef p);

// The saved table: a header naming the geometry file, the column titles with
// their units, an empty line, and one row per lead of "0.000" values.
std::string ResultTableText(const ResultView& view, const std::string& geoFile, int leadCount);
