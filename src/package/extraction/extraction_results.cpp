/*
 * Keeps one shared view of up to MaxResultCurves result curves in a flat point buffer, fills it
 * curve by curve from the extraction matrices, and draws it onto a CanvasPort. AddResultCurve
 * stores each curve's points as (pin number, magnitude) and sets the shared point count.
 * DrawResultPlot computes the bounds, lets the grid round the value axis up and reset its bottom
 * to 0, and only then maps the curves and legend through a frame built from those bounds.
 * NearestResultPoint and DrawResultReadOut reuse the bounds left by the last draw, and
 * ResultTableText writes the same buffer out as tab-separated rows.
 */
#include "package/extraction/extraction_results.h"

#include "plot/own_canvas_interaction.h"
#include "plot/own_canvas_plot.h"
#include "util/eng_number.h"
#include "util/global_state.h"
#include "util/rounding.h"

#include <algorithm>
#include <cmath>

// One instance is shared by every caller; the reset registered below puts it back to an empty,
// unallocated view.
ResultView& Results() {
    static ResultView view;
    return view;
}

namespace {
// Assigning a default ResultView drops the buffer, so Allocated() is false until Allocate is
// called again.
const GlobalStateReset resultsReset([] { Results() = ResultView{}; });

constexpr int kMargin = OwnCanvasMargin;
// This is also the right end of the x axis, because the canvas is square with the same margin on
// each side.
constexpr int kBase = ResultPlotSize - OwnCanvasMargin;  // the pixel row of y = ymin

OwnCanvasFrame Frame(const ResultView& v) {
    return {ResultPlotSize, ResultPlotSize, v.AxisMin.x, v.AxisMax.x, v.AxisMin.y, v.AxisMax.y};
}

PortPoint Pixel(const OwnCanvasFrame& f, double x, double y) {
    const Point2DType p = OwnCanvasDataToPixel(f, {x, y});
    return {static_cast<int>(p.x), static_cast<int>(p.y)};
}

void Line(CanvasPort& c, PortPoint a, PortPoint b) {
    c.MoveTo(a.x, a.y);
    c.LineTo(b.x, b.y);
}

std::string Name(const std::vector<std::string>& names, int lead) {
    // Pin names are indexed from 1; lead 0 or a lead past the list gives an empty name instead of
    // an out-of-range read.
    return lead >= 1 && lead < static_cast<int>(names.size()) ? names[lead] : std::string();
}

// The pin grid with the names of the pins under it, the value grid with its
// numbers, and the title.
void DrawResultGrid(CanvasPort& c, ResultView& v, const std::vector<std::string>& pinNames, const std::string& title) {
    const PinTicks ticks = ResultPinTicks(v.AxisMax.x - v.AxisMin.x);
    // This changes the view itself: every frame built afterwards, including the one the read-out
    // uses, has the rounded top and a bottom of 0 rather than the smallest value.
    v.AxisMax.y = NiceAxisMaximum(v.AxisMax.y);
    v.AxisMin.y = 0;
    const OwnCanvasFrame f = Frame(v);
    c.SetPenStyle(PortPenStyle::Dot);
    c.SetFontSize(12);
    c.SetFontColor(plat::clBlack);
    c.SetBrushStyle(PortBrushStyle::Clear);
    // A pin's name stands just above the axis, inside the canvas on the right.
    const auto tick = [&](double x, int lead) {
        const PortPoint a = Pixel(f, x, v.AxisMin.y);
        Line(c, a, Pixel(f, x, v.AxisMax.y));
        const std::string name = Name(pinNames, lead);
        // The x position is pulled left so that a long name still ends 2 px inside the right edge.
        c.TextOut(std::min(a.x + 2, ResultPlotSize - c.TextWidth(name) - 2),
                  a.y - std::max(15, c.TextHeight(name) + 1), name);
    };
    if (v.PointCount == 1) {
        // With one pin the x range is 0..2, so half the span is 1, which is the pin's own
        // position.
        tick((v.AxisMax.x - v.AxisMin.x) / 2, 1);
    } else {
        for (int h = 0; h < ticks.Count; ++h) {
            // Ticks start at pin 1. For example, 100 pins give 5 ticks of 20, at pins 1, 21, 41,
            // 61 and 81.
            const double x = h * ticks.Step + 1;
            tick(x, static_cast<int>(x));
        }
    }
    c.TextOut(500, 550, "Package pins");
    for (int h = 1; h <= 10; ++h) {
        // Ten lines are drawn at tenths of the rounded top, e.g. 5, 10 .. 50 for a top of 50; the
        // line at 0 is the axis itself.
        const double y = h * v.AxisMax.y / 10;
        const PortPoint a = Pixel(f, v.AxisMin.x, y);
        Line(c, a, Pixel(f, v.AxisMax.x, y));
        c.TextOut(kMargin + 3, a.y, FormatTrimmedDecimals(y, 3));  // clear of the axis line
    }
    c.TextOut(30, 30, title);
}

// The curves as the legend and the drawing take them.
std::vector<OwnCanvasCurve> Shown(const ResultView& v) {
    std::vector<OwnCanvasCurve> curves;
    for (int k = 1; k <= v.CurveCount; ++k)
        curves.push_back({&v.At(k, 1), v.PointCount, ResultCurveColor(k), v.Names[k], 0});
    return curves;
}
}  // namespace

void ResultView::Allocate() {
    // Every slot is zeroed and the count restarted, so curves from an earlier run are gone.
    Curves.assign(static_cast<std::size_t>(MaxResultCurves) * MaxResultPoints, Point2DType{});
    CurveCount = 0;
}

void ResultView::Release() {
    Curves.clear();
    Curves.shrink_to_fit();
    CurveCount = 0;
}

TColor ResultCurveColor(int k) {
    static const unsigned char rgb[20][3] = {
        {255, 0, 0},     {0, 205, 0},     {0, 0, 255},     {255, 176, 15},  {255, 0, 255},
        {0, 255, 255},   {0, 0, 0},       {8, 8, 240},     {8, 0, 248},     {8, 0, 248},
        {170, 170, 170}, {160, 160, 160}, {160, 160, 160}, {160, 10, 160},  {160, 160, 255},
        {10, 160, 10},   {10, 255, 160},  {255, 160, 160}, {10, 255, 255},  {255, 255, 10},
    };
    // Numbers above 20 wrap to the start of the table; k = 21 takes curve 1's colour.
    const unsigned char* c = rgb[(k - 1) % 20];
    // Red goes in the low byte, green in the next and blue in the third.
    return static_cast<TColor>(c[0] | (c[1] << 8) | (c[2] << 16));
}

double NiceAxisMaximum(double x) {
    // Zero, negative, infinite and NaN maxima all give an axis top of 1.
    if (x == 0 || !std::isfinite(x) || x < 0) return 1;
    int exponent = 0;
    long double s = x;
    if (s <= 1) {
        int multiplications = 0;
        while (s < 1) {
            s *= 10;
            ++multiplications;
        }
        // For example, 0.04 needs two multiplications, so the exponent is -1 and p = 0.1;
        // Trunc(2.5) = 2 then gives a top of 0.05.
        exponent = 1 - multiplications;
    } else {
        while (s > 1) {
            s /= 10;
            ++exponent;
        }
    }
    // The power of ten is held in single precision.
    const float p = static_cast<float>(std::pow(10.0L, exponent));
    // Trunc(p / x) never exceeds p / x, so apart from rounding the top is never below x. For
    // example, 250 gives p = 1000 and Trunc(4) = 4, so the top is 250.
    return static_cast<double>(p / static_cast<long double>(Trunc(p / static_cast<long double>(x))));
}

PinTicks ResultPinTicks(double d) {
    // Up to ten pins (span 9) get one tick per pin.
    if (d + 1 <= 10) return {static_cast<int>(Round(d)) + 1, 1};
    int n = 9;
    double step = (d + 1) / n;
    while (step != std::trunc(step)) step = (d + 1) / --n;
    return {n, step};
}

std::vector<std::string> ResultCouplingTypes(bool l, bool r, bool c) {
    std::vector<std::string> t;
    if (l) t.insert(t.end(), {"L11", "L12"});
    if (r) t.push_back("R11");
    if (c) t.insert(t.end(), {"C11", "C12"});
    return t;
}

std::string ResultCurveName(const std::string& type, const std::string& pinItem) {
    if (type == "L11" || type == "R11" || type == "C11") return type;
    // Without a '.', find returns npos and the whole item is kept. "3.x" with L12 becomes "L12
    // with  pin 3".
    return type + " with  pin " + pinItem.substr(0, pinItem.find('.'));
}

std::string ResultTitle(const std::string& type, const std::string& pinItem) {
    if (type == "L11") return "Self Inductance (nH)";
    if (type == "L12") return "Mutual Inductance for pin " + pinItem + " (nH)";
    if (type == "C11") return "Self Capacitance (pF)";
    if (type == "C12") return "Mutual Capacitance for pin " + pinItem + " (pF)";
    if (type == "R11") return "Resistance (ohm)";
    return {};
}

bool AddResultCurve(ResultView& view, const ExtractionState& r, const std::string& kind, int p, int n,
                    const std::string& name) {
    // Every check runs before CurveCount is raised, so a refused curve leaves the view as it was.
    if (!view.Allocated() || view.CurveCount >= MaxResultCurves || n < 1 || n > MaxResultPoints) return false;
    const auto value = [&](int j) -> double {
        if (kind == "L11") return std::fabs(r.InductanceMatrix[j][j]);
        if (kind == "L12") return std::fabs(r.InductanceMatrix[p][j]);
        if (kind == "C11") return std::fabs(r.CapacitanceMatrix[j][j]) * 1e12;
        if (kind == "C12") return std::fabs(r.CapacitanceMatrix[p][j]) * 1e12;
        // Only R11 reaches this line, because any other kind is refused below before value is
        // called.
        return std::fabs(r.ResistanceVector[j]);
    };
    const bool mutual = kind == "L12" || kind == "C12";
    const bool l = kind == "L11" || kind == "L12", c = kind == "C11" || kind == "C12";
    // The matrices are indexed from 1, so n leads need n + 1 rows.
    const std::size_t need = static_cast<std::size_t>(n) + 1;
    if (l && r.InductanceMatrix.size() < need) return false;
    if (c && r.CapacitanceMatrix.size() < need) return false;
    if (kind == "R11" && r.ResistanceVector.size() < need) return false;
    if (!l && !c && kind != "R11") return false;
    if (mutual && (p < 1 || p > n)) return false;
    const int k = ++view.CurveCount;
    for (int j = 1; j <= n; ++j) view.At(k, j) = {static_cast<double>(j), value(j)};
    // All curves share one point count, taken from the curve added last.
    view.PointCount = n;
    view.Names[k] = name;
    return true;
}

void ComputeResultBounds(ResultView& v) {
    v.AxisMin = v.At(1, 1);
    // x runs over the first curve's pins, 1..PointCount. The caller must have at least one curve.
    v.AxisMax = v.At(1, v.PointCount);
    // The pins run over x; the value range over every point shown.
    v.AxisMin.y = v.AxisMax.y = v.At(1, 1).y;
    for (int k = 1; k <= v.CurveCount; ++k)
        for (int j = 1; j <= v.PointCount; ++j) {
            const double y = v.At(k, j).y;
            if (y < v.AxisMin.y) v.AxisMin.y = y;
            if (y > v.AxisMax.y) v.AxisMax.y = y;
        }
    // A single pin would give an x span of zero; widening the range to 0..2 gives the frame a
    // nonzero width.
    if (v.PointCount == 1) {
        v.AxisMin.x -= 1;
        v.AxisMax.x += 1;
    }
}

void DrawResultFrame(CanvasPort& c) {
    c.SetPenStyle(PortPenStyle::Solid);
    c.SetPenColor(plat::clBlack);
    c.SetPenWidth(1);
    c.SetBrushColor(plat::clWhite);
    c.Rectangle(0, 0, ResultPlotSize, ResultPlotSize);
    c.SetPenWidth(2);
    // The x axis runs along the base row and the y axis runs up the left margin, both kMargin in
    // from the edges.
    Line(c, {kMargin, kBase}, {kBase, kBase});
    Line(c, {kMargin, kBase}, {kMargin, kMargin});
}

void DrawResultPlot(CanvasPort& c, ResultView& v, const std::vector<std::string>& pinNames,
                    const std::string& title) {
    DrawResultFrame(c);
    // An empty view still shows the frame, and its bounds are left untouched.
    if (v.CurveCount < 1) return;
    ComputeResultBounds(v);
    c.SetPenColor(plat::clBlack);
    c.SetPenWidth(1);
    DrawResultGrid(c, v, pinNames, title);
    // This frame is built after the grid, which has just rounded the y range.
    const OwnCanvasFrame f = Frame(v);
    const std::vector<OwnCanvasCurve> curves = Shown(v);
    c.SetPenStyle(PortPenStyle::Solid);
    c.SetPenWidth(2);
    for (const OwnCanvasCurve& curve : curves) {
        c.SetPenColor(curve.Color);
        DrawOwnCanvasCurve(c, f, curve, OwnCurveForm::MarkedPoints);
    }
    OwnCanvasStyle legend;
    legend.LegendFromRight = 0;
    legend.LegendLeft = 460;
    DrawOwnCanvasLegend(c, f, curves, legend);
}

ResultPointRef NearestResultPoint(const ResultView& v, int px, int py) {
    ResultPointRef best;
    if (v.CurveCount < 1) return best;
    // The click is mapped back through the last drawn bounds, so the distance mixes pin steps and
    // value units without scaling.
    const Point2DType at = OwnCanvasPixelToData(Frame(v), {static_cast<double>(px), static_cast<double>(py)});
    double least = 0;
    for (int k = 1; k <= v.CurveCount; ++k)
        for (int j = 1; j <= v.PointCount; ++j) {
            const Point2DType& q = v.At(k, j);
            const double d = std::hypot(at.x - q.x, at.y - q.y);
            // The first point seeds the search; using <= lets a later point at the same distance
            // replace an earlier one.
            if (best.Curve == 0 || d <= least) {
                best = {k, j};
                least = d;
            }
        }
    return best;
}

void DrawResultReadOut(CanvasPort& c, const ResultView& v, ResultPointRef p) {
    if (p.Curve < 1) return;
    const Point2DType& q = v.At(p.Curve, p.Point);
    const PortPoint s = Pixel(Frame(v), q.x, q.y);
    DrawOwnCanvasClickMark(c, s.x, s.y);
    // The label sits 65 px left of the point when there is room, and otherwise starts at the
    // point.
    const int lx = s.x > 65 ? s.x - 65 : s.x;
    // The label goes 5 px below the point, unless that is within 15 px of the bottom, in which
    // case it goes 5 px above.
    const int ly = s.y < 585 ? s.y + 5 : s.y - 5;
    c.SetFontColor(plat::clBlack);
    c.SetBrushColor(plat::clWhite);  // readable over the curves and the grid
    c.TextOut(lx, ly, "(" + FormatTrimmedDecimals(q.x, 0) + " ; " + FormatTrimmedDecimals(q.y, 3) + ")");
}

std::string ResultTableText(const ResultView& v, const std::string& geoFile, int n) {
    std::string out = "Extracted R,L or C values from " + geoFile + "\nPin Number\t";
    for (int k = 1; k <= v.CurveCount; ++k) {
        const std::string kind = v.Names[k].substr(0, 3);
        // The unit comes from the first letter of the name: nH for L, pF for C, and ohms for
        // anything else.
        const char* unit = kind[0] == 'L' ? "(nH)" : kind[0] == 'C' ? "(pF)" : "(ohms)";
        out += v.Names[k] + " " + unit + "\t";
    }
    out += "\n\n";
    // Rows stop at the smaller of n and the shown point count.
    for (int j = 1; j <= n && j <= v.PointCount; ++j) {
        out += std::to_string(j) + "\t";
        for (int k = 1; k <= v.CurveCount; ++k) out += FormatFixed(v.At(k, j).y, 3) + "\t";
        out += "\n";
    }
    return out;
}
