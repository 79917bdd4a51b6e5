/*
 * Draws the de-embedding graph on a CanvasPort and converts between curve values and pixels.
 * DeembedResolveAxes picks the bounds. It uses either the typed edits, checked by
 * DeembedReadAxesFor, or the data range from DeembedAutoRange rounded out with DeembedDecadeBelow
 * and DeembedDecadeAbove, where a linear axis takes AutoLinearAxis's window instead; it then
 * rewrites the edits. DrawDeembedGraph paints the box, then the grid, curves and legend, all
 * placed by DeembedToScreen with the view's Axes, so those Axes are the bounds drawn.
 * DrawDeembedReadOut maps a clicked pixel back with DeembedFromScreen.
 */
#include "sparam/deembed/deembed_graph.h"

#include "plot/axis_scale.h"
#include "plot/own_canvas_interaction.h"
#include "plot/pixel.h"
#include "util/eng_number.h"
#include "util/errors.h"
#include "util/field_reader.h"
#include "util/text_words.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr TColor Black = 0x000000;
constexpr TColor White = 0xFFFFFF;
constexpr TColor CurveColours[] = {0x0000FF, 0x00FF00};  // red, lime (0x00BBGGRR)
// Also stops DecadeCount when hi / lo overflows to infinity, which dividing by 10 would never
// bring down.
constexpr int MaxDecades = 400;  // beyond the range of doubles

// The decade count of a logarithmic axis: 1 plus the divisions by 10 that
// bring hi / lo to 1 or below.
int DecadeCount(double lo, double hi) {
    // Example: lo 1, hi 1000 gives q = 1000, 100, 10 and then 1, so n ends at 4, one line each for
    // 1, 10, 100 and 1000.
    int n = 1;
    for (double q = hi / lo; q > 1 && n < MaxDecades; q /= 10) ++n;
    return n;
}

// The shortest general text of a value with the system's decimal separator.
std::string GeneralText(double v) {
    std::string s = FloatToStrDot(v);
    for (char& ch : s)
        if (ch == '.') ch = DecimalSeparator();
    return s;
}

// NaN gives 0 as well, since both comparisons are false.
int SignOf(double x) { return x > 0 ? 1 : x < 0 ? -1 : 0; }

// A point failing this is not drawn and breaks its curve, so no segment crosses a gap.
bool Placeable(const DeembedGraphView& v, Point2DType p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && (!v.XLog || p.x > 0) && (!v.YLog || p.y > 0);
}

void Line(CanvasPort& c, const DeembedGraphView& v, Point2DType a, Point2DType b) {
    const Point2DType pa = DeembedToScreen(v, a), pb = DeembedToScreen(v, b);
    // Either end may have no finite place, for example a bound of 0 on a logarithmic axis; the
    // segment is then dropped instead of handing Pixel a non-finite value.
    if (!IsFinitePoint(pa) || !IsFinitePoint(pb)) return;
    c.MoveTo(Pixel(pa.x), Pixel(pa.y));
    c.LineTo(Pixel(pb.x), Pixel(pb.y));
}

// The box runs from x - 2 to x + 3, a mark about five pixels wide centred on (x, y).
void Circle(CanvasPort& c, int x, int y) { c.Ellipse(x - 2, y - 2, x + 3, y + 3); }

// The lines of one axis: one at each whole step of a linear axis (the plot
// kit's step of its span, so the numbers are round: 20000, 40000, not
// 20000.008), or a decade line and its eight minor lines per decade (minor
// lines beyond the axis's end are left out). line(value, major) draws one.
template <class LineAt>
void AxisLines(CanvasPort& c, double lo, double hi, bool log, bool linearFromFirst, LineAt line) {
    if (!log) {
        // An empty, reversed or overflowing span draws nothing.
        if (!(hi > lo) || !std::isfinite(hi - lo)) return;
        const double step = LinearGridStep(lo, hi);
        // The first whole step at or above lo: lo 0.3 with step 0.2 gives ceil(1.5) = 2, so 0.4.
        const double first = std::ceil(lo / step) * step;
        for (int k = 0; k <= 100; ++k) {
            const double v = LinearGridValue(first, k, step);
            // The 1e-9 step tolerance keeps a last line that lands on hi after rounding.
            if (v > hi + 1e-9 * step) break;
            // The x axis keeps a line that falls on lo; the y axis leaves it out.
            if (linearFromFirst || v > lo + 1e-9 * step) line(v, true);
        }
        return;
    }
    // A logarithmic axis needs lo above 0.
    if (!(lo > 0 && hi > lo)) return;
    const int n = DecadeCount(lo, hi);
    for (int k = 0; k < n; ++k) {
        // Decades count from lo, not from powers of ten: lo 2 gives lines at 2, 20, 200.
        const double decade = std::pow(10.0, k) * lo;
        line(decade, true);
        c.SetPenStyle(PortPenStyle::Dot);
        for (int j = 2; j <= 9; ++j)
            if (j * decade <= hi * (1 + 1e-12)) line(j * decade, false);
        // The next decade line is drawn dashed; the first one keeps the style the caller set.
        c.SetPenStyle(PortPenStyle::Dash);
    }
}

void DrawGrid(CanvasPort& c, const DeembedGraphView& v) {
    const DeembedAxes& a = v.Axes;
    c.SetPenColor(Black);
    c.SetPenWidth(1);
    c.SetPenStyle(PortPenStyle::Dot);
    c.SetFontColor(Black);
    AxisLines(c, a.Xmin, a.Xmax, v.XLog, true, [&](double x, bool major) {
        Line(c, v, {x, a.Ymin}, {x, a.Ymax});
        if (!major) return;
        const Point2DType p = DeembedToScreen(v, {x, a.Ymin});
        if (!IsFinitePoint(p)) return;
        // The last label is moved left so that it stays whole inside the box.
        const std::string label = ScientificText(x);
        // On a logarithmic axis the label starts 5 pixels left of its line. Every label sits 25
        // pixels above the bottom edge.
        c.TextOut(std::min(Pixel(p.x) - (v.XLog ? 5 : 0), v.Width - c.TextWidth(label) - 2), v.Height - 25, label);
    });
    AxisLines(c, a.Ymin, a.Ymax, v.YLog, false, [&](double y, bool major) {
        Line(c, v, {a.Xmin, y}, {a.Xmax, y});
        if (!major) return;
        const Point2DType p = DeembedToScreen(v, {a.Xmin, y});
        // Y labels sit 10 pixels from the left edge and 2 pixels below their line, with up to
        // three decimals.
        if (IsFinitePoint(p)) c.TextOut(10, Pixel(p.y) + 2, FormatTrimmedDecimals(y, 3));
    });
}

void DrawCurves(CanvasPort& c, const DeembedGraphView& v, const std::vector<std::vector<Point2DType>>& curves) {
    c.SetPenStyle(PortPenStyle::Solid);
    c.SetPenWidth(1);
    // At most two curves are drawn, one per entry of CurveColours.
    for (std::size_t k = 0; k < curves.size() && k < 2; ++k) {
        c.SetPenColor(CurveColours[k]);
        bool joined = false;
        for (const Point2DType& p : curves[k]) {
            if (!Placeable(v, p)) {
                // A point without a place ends the current run, so the next placeable point starts
                // a new one and is not joined to the last.
                joined = false;
                continue;
            }
            const Point2DType s = DeembedToScreen(v, p);
            const int x = Pixel(s.x), y = Pixel(s.y);
            if (joined) c.LineTo(x, y);
            Circle(c, x, y);
            // Sets the start of the next segment to this point, including the first point of a
            // run.
            c.MoveTo(x, y);
            joined = true;
        }
    }
}

void DrawLegend(CanvasPort& c, const DeembedGraphView& v, std::size_t count, bool zParams) {
    // The legend is anchored 100 pixels from the right edge. Rows sit at y = 30 and 50; each has a
    // sample line from l - 50 to l - 10 with a mark at l - 30 and the text at l.
    const int l = v.Width - 100;
    c.SetPenStyle(PortPenStyle::Solid);
    for (std::size_t k = 0; k < count && k < 2; ++k) {
        const int y = 20 * static_cast<int>(k + 1) + 10;
        c.SetPenColor(CurveColours[k]);
        c.MoveTo(l - 50, y);
        c.LineTo(l - 10, y);
        Circle(c, l - 30, y);
        c.SetFontColor(Black);
        c.TextOut(l, y - 8, DeembedLegendText(static_cast<int>(k + 1), zParams));
    }
}

}  // namespace

Point2DType DeembedToScreen(const DeembedGraphView& v, Point2DType p) {
    const DeembedAxes& a = v.Axes;
    const double tx = AxisFraction(p.x, a.Xmin, a.Xmax, !v.XLog), ty = AxisFraction(p.y, a.Ymin, a.Ymax, !v.YLog);
    // The plot area has a 10-pixel margin on each side, and y is flipped. Example with Width 600:
    // tx 0.5 gives 580 · 0.5 + 10 = 300.
    const double x = (v.Width - 20) * tx + 10, y = (v.Height - 10) - (v.Height - 20) * ty;
    // A non-finite result is returned unrounded, so callers can reject it with IsFinitePoint
    // before Pixel sees it.
    if (!std::isfinite(x) || !std::isfinite(y)) return {x, y};
    return {static_cast<double>(Pixel(x)), static_cast<double>(Pixel(y))};
}

Point2DType DeembedFromScreen(const DeembedGraphView& v, Point2DType p) {
    const DeembedAxes& a = v.Axes;
    // This inverts the margins of DeembedToScreen. With Height 500, y 250 gives ty = (490 - 250) /
    // 480 = 0.5.
    const double tx = (p.x - 10) / (v.Width - 20), ty = ((v.Height - 10) - p.y) / (v.Height - 20);
    return {AxisValue(tx, a.Xmin, a.Xmax, !v.XLog), AxisValue(ty, a.Ymin, a.Ymax, !v.YLog)};
}

double DeembedDecadeBelow(int sign, double x) {
    // Zero gets a small positive bound so that a logarithmic axis can still start there.
    if (x == 0) return 1e-9;
    if (!std::isfinite(x)) return x;
    double b = std::fabs(x);
    int n = 0;
    if (b > 1) {
        // Example: 250 divides to 25, 2.5 and 0.25, so n = 3. That gives 100 for a positive sign
        // and -1000 for a negative one.
        for (; b > 1; b /= 10) ++n;
        return sign == -1 ? -std::pow(10.0, n) : std::pow(10.0, n - 1);
    }
    // An exact power of ten falls strictly below: 0.1 goes to 1 and then 10, so n = 2 and the
    // result is 0.01.
    for (; b <= 1; b *= 10) ++n;
    return sign == -1 ? -std::pow(10.0, 1 - n) : std::pow(10.0, -n);
}

double DeembedDecadeAbove(int sign, double x) {
    if (x == 0) return 1;
    if (!std::isfinite(x)) return x;
    double b = std::fabs(x);
    int n = 0;
    if (b > 1) {
        // Example: 250 gives n = 3, so 1000, or -100 for a negative sign. 10 gives n = 1 and stays
        // 10.
        for (; b > 1; b /= 10) ++n;
        return sign == -1 ? -std::pow(10.0, n - 1) : std::pow(10.0, n);
    }
    // Example: 0.25 multiplies once to 2.5, so n = 1 and the result is 10^0 = 1.
    for (; b < 1; b *= 10) ++n;
    return sign == -1 ? -std::pow(10.0, -n) : std::pow(10.0, 1 - n);
}

bool DeembedAutoRange(const std::vector<std::vector<Point2DType>>& curves, DeembedAxes& a) {
    if (curves.empty()) return false;
    const std::vector<Point2DType>& first = curves[0];
    auto finite = [](Point2DType p) { return std::isfinite(p.x) && std::isfinite(p.y); };
    auto from = std::find_if(first.begin(), first.end(), finite);
    auto to = std::find_if(first.rbegin(), first.rend(), finite);
    if (from == first.end()) return false;
    // X comes from the first and last finite points of curve 1 only. Y starts from those two
    // points and then widens over every curve.
    a = {from->x, to->x, std::min(from->y, to->y), std::max(from->y, to->y)};
    for (const std::vector<Point2DType>& curve : curves)
        for (const Point2DType& p : curve) {
            if (!finite(p)) continue;
            a.Ymin = std::min(a.Ymin, p.y);
            a.Ymax = std::max(a.Ymax, p.y);
        }
    if (first.size() == 1) {
        // With one point, Xmin equals Xmax; this widens the range by the curve count on each side,
        // so two curves give ±2 Hz.
        a.Xmin -= static_cast<double>(curves.size());
        a.Xmax += static_cast<double>(curves.size());
    }
    return true;
}

std::optional<DeembedAxes> DeembedReadTypedAxes(const DeembedAxisTexts& e, std::string& error) {
    // FieldReader collects refusals across every check, and Ok and Error are read once at the end.
    FieldReader read;
    const double x0 = read.Number(e.Xmin, "F min (MHz)"), x1 = read.Number(e.Xmax, "F max (MHz)");
    const double y0 = read.Number(e.Ymin, "Y min"), y1 = read.Number(e.Ymax, "Y max");
    read.Ordered(x0, x1, "F min (MHz)", "F max (MHz)");
    read.Ordered(y0, y1, "Y min", "Y max");
    if (!read.Ok()) {
        error = read.Error();
        return std::nullopt;
    }
    // Example: an F min typed as 1.5 becomes 1.5e6 Hz.
    return DeembedAxes{x0 * 1e6, x1 * 1e6, y0, y1};
}

DeembedAxisTexts DeembedAxesTexts(const DeembedAxes& a) {
    return {GeneralText(a.Xmin / 1e6), GeneralText(a.Xmax / 1e6), GeneralText(a.Ymin), GeneralText(a.Ymax)};
}

std::optional<DeembedAxes> DeembedReadAxesFor(const DeembedAxisTexts& e, bool xLog, bool yLog, std::string& error) {
    const std::optional<DeembedAxes> typed = DeembedReadTypedAxes(e, error);
    // A refusal of the plain reading leaves its error in place and stops here.
    if (!typed) return std::nullopt;
    FieldReader read;
    // A bound where its axis can place it.
    const auto bound = [&](double v, const std::string& text, const char* caption, bool log, bool frequency) {
        // On a logarithmic axis the positive check replaces the frequency check, because a bound
        // above 0 is also 0 or more.
        if (log && !(v > 0))
            read.Refuse("The field " + Quoted(caption) + " needs a number above 0 on a logarithmic axis: " +
                        Quoted(TrimBlanks(text)) + " is not one.");
        else if (frequency && v < 0)
            read.Refuse("The field " + Quoted(caption) + " needs a frequency of 0 or more: " +
                        Quoted(TrimBlanks(text)) + " is not one.");
    };
    // One axis: both bounds, then a span (a reversed pair was refused already).
    const auto axis = [&](double lo, double hi, const std::string& loText, const std::string& hiText,
                          const char* loCaption, const char* hiCaption, bool log, bool frequency) {
        bound(lo, loText, loCaption, log, frequency);
        bound(hi, hiText, hiCaption, log, frequency);
        if (lo == hi)
            read.Refuse("The field " + Quoted(loCaption) + " (" + TrimBlanks(loText) + ") equals the field " +
                        Quoted(hiCaption) + ": an axis needs its minimum below its maximum.");
    };
    axis(typed->Xmin, typed->Xmax, e.Xmin, e.Xmax, "F min (MHz)", "F max (MHz)", xLog, true);
    axis(typed->Ymin, typed->Ymax, e.Ymin, e.Ymax, "Y min", "Y max", yLog, false);
    // The typed bounds come back unchanged, with X already in Hz.
    if (read.Ok()) return typed;
    error = read.Error();
    return std::nullopt;
}

bool DeembedResolveAxes(const std::vector<std::vector<Point2DType>>& curves, bool xLog, bool yLog, bool& userAxes,
                        DeembedAxisTexts& edits, DeembedAxes& axes, std::string& refused) {
    // Cleared first so that a message from an earlier call does not survive a success.
    refused.clear();
    if (userAxes) {
        // The typed bounds are read as a confirmed edit reads them; a log box
        // ticked since, or a text changed without Enter, can make them
        // unusable, and the refusal then says so.
        const std::optional<DeembedAxes> typed = DeembedReadAxesFor(edits, xLog, yLog, refused);
        if (typed) {
            axes = *typed;
            return true;
        }
        // Clearing userAxes makes this and later calls range from the data until the user types
        // bounds again.
        userAxes = false;
    }
    DeembedAxes a;
    if (!DeembedAutoRange(curves, a)) return false;
    // Example: y data from 0.03 to 0.8 gives the bounds 0.01 and 1.
    axes = {DeembedDecadeBelow(SignOf(a.Xmin), a.Xmin), DeembedDecadeAbove(SignOf(a.Xmax), a.Xmax),
            DeembedDecadeBelow(SignOf(a.Ymin), a.Ymin), DeembedDecadeAbove(SignOf(a.Ymax), a.Ymax)};
    // A linear axis follows the data, as every automatic linear axis does.
    if (!xLog) {
        // The window is built from the raw data range, not from the decades, so decade rounding
        // only survives on logarithmic axes.
        const AxisScale x = AutoLinearAxis(a.Xmin, a.Xmax);
        axes.Xmin = x.WindowMin;
        axes.Xmax = x.WindowMax;
    }
    if (!yLog) {
        const AxisScale y = AutoLinearAxis(a.Ymin, a.Ymax);
        axes.Ymin = y.WindowMin;
        axes.Ymax = y.WindowMax;
    }
    // The edits are rewritten so they show the bounds actually drawn.
    edits = DeembedAxesTexts(axes);
    return true;
}

std::string DeembedLegendText(int c, bool zParams) {
    // Curve 1 is the measurement; any other number reads as de-embedded.
    return std::string(zParams ? "Z11" : "S11") + (c == 1 ? " embedded" : " deembedded");
}

void DrawDeembedGraph(CanvasPort& c, const DeembedGraphView& v, const std::vector<std::vector<Point2DType>>& curves,
                      bool zParams, bool withAxes) {
    c.SetPenColor(Black);
    c.SetPenWidth(1);
    c.SetPenStyle(PortPenStyle::Solid);
    c.SetBrushColor(White);
    c.Rectangle(0, 0, v.Width, v.Height);
    // The box is painted even when nothing else is, so the previous picture is cleared.
    if (curves.empty() || !withAxes) return;
    // The grid comes first so that the curves and legend are drawn over it.
    DrawGrid(c, v);
    DrawCurves(c, v, curves);
    DrawLegend(c, v, curves.size(), zParams);
}

std::string DeembedReadOutText(Point2DType p) {
    return "(" + ScientificText(p.x) + " ; " + FormatTrimmedDecimals(p.y, 3) + ")";
}

void DrawDeembedReadOut(CanvasPort& c, const DeembedGraphView& v, int X, int Y) {
    c.SetFontColor(Black);
    c.SetBrushColor(White);
    // The clicked pixel is turned back into curve units with the view's current Axes.
    c.TextOut(X - 10, Y - 15, DeembedReadOutText(DeembedFromScreen(v, {static_cast<double>(X), static_cast<double>(Y)})));
}
