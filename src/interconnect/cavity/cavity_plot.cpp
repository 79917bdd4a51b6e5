/*
 * Turns the cavity curves into a graph on a CanvasPort. CavityAutoRange takes limits from the
 * data, CavityShownRange rounds them outwards, and CavityCheckScale flags ranges that cannot be
 * drawn. DrawCavityPlot then draws everything through CavityDataToPixel. All of these share one
 * CavityPlot: its Shown range, log flags and size must be set before drawing or mapping. The plot
 * area is inset 10 pixels on every side, so pixel 10 is the low bound and Width - 10 or Height -
 * 10 the high one.
 */
#include "interconnect/cavity/cavity_plot.h"

#include "plot/own_canvas_interaction.h"
#include "util/scalar_math.h"

#include <algorithm>
#include <cmath>

namespace {

// Sixteen curve colours in a fixed order; curves past the sixteenth reuse them from the start.
constexpr TColor CurveColours[] = {0x0000FF, 0x008000, 0xFF0000, 0x0080FF, 0xFF00FF, 0x808000, 0x000080, 0x008080,
                                   0x800080, 0x404040, 0x00C0C0, 0xC000C0, 0x00C000, 0xC00000, 0x0000C0, 0x808080};

// The index wraps modulo the table size, so index 16 gets the first colour again.
TColor Colour(int index) { return CurveColours[static_cast<std::size_t>(index) % std::size(CurveColours)]; }

// Zero counts as positive here, so a zero bound is rounded like a positive one.
int Sign(double v) { return v < 0 ? -1 : 1; }

// The rounded span of a linear y axis and its step (1, 2, 2.5, 5, 10 ladder).
void LinearStep(double span, double& step) {
    // A zero span would have no decade, so it is taken as 1.
    if (span == 0) span = 1;
    const double decade = std::pow(10.0, DecadeExponent(span));
    const double mant = DecadeMantissa(span);
    // The mantissa is rounded up to the ladder. If a span of 37 has mantissa 3.7 in decade 10, it
    // rounds to 5, so r is 50.
    const double rounded = mant >= 5 ? 10 : mant >= 2.5 ? 5 : mant >= 2 ? 2.5 : mant > 1 ? 2 : 1;
    const double r = rounded * decade;
    const double m2 = DecadeMantissa(r), d2 = std::pow(10.0, DecadeExponent(r));
    // The step is picked from the rounded span's own mantissa so that it splits the span into 5 to
    // 10 parts. For r = 50 the mantissa is 5, so the step is 1 times the decade, 10.
    step = (m2 >= 5 ? 1 : m2 >= 2.5 ? 0.5 : m2 >= 2 ? 0.25 : m2 > 1 ? 0.2 : 0.1) * d2;
}

// Three trimmed decimals, used for y labels and the read-out.
std::string Short(double v) { return FormatTrimmedDecimals(v, 3); }

// The top of a linear frequency axis rounded up on the 1, 2.5, 5, 10 ladder of
// its decade, and the grid step: a tenth of the rounded top's 1 .. 10 span.
void FrequencyLadder(double xmax, double& top, double& step) {
    const double decade = std::pow(10.0, DecadeExponent(xmax));
    const double mant = DecadeMantissa(xmax);
    // These thresholds are strict, unlike LinearStep's, so a mantissa of exactly 5 or 2.5 stays
    // where it is.
    const double rounded = mant > 5 ? 10 : mant > 2.5 ? 5 : mant > 1 ? 2.5 : 1;
    top = rounded * decade;
    // Each rung's step is a tenth of its top, so top / step is always 10. An xmax of 3e8 has
    // mantissa 3, so the top is 5e8 and the step 5e7.
    step = (rounded == 10 ? 1 : rounded == 5 ? 0.5 : rounded == 2.5 ? 0.25 : 0.1) * decade;
}

// The grid inside the dashed frame: on a logarithmic axis a dashed line per
// decade with dotted lines at 2 .. 9 times it, on a linear one dotted lines on
// the ladder step; frequencies labelled "0.00E+0" below, values "0.###" at
// the left (the last frequency label kept inside the frame). Lines outside the shown range are not drawn.
void DrawCavityGrid(CanvasPort& port, const CavityPlot& plot) {
    const CavityRange& s = plot.Shown;
    // bottom is the frame's lower edge, matching the frame drawn by DrawCavityPlot.
    const int w = plot.Width, bottom = plot.Height - 10;
    const double xs = s.XMax - s.XMin, ys = s.YMax - s.YMin;
    // The 1e-9-of-span tolerance keeps lines that land on a bound only after rounding.
    const auto inX = [&](double x) { return x >= s.XMin - 1e-9 * xs && x <= s.XMax + 1e-9 * xs; };
    const auto inY = [&](double y) { return y >= s.YMin - 1e-9 * ys && y <= s.YMax + 1e-9 * ys; };
    // Only the x of the mapped point is used; YMax is just a valid y for the mapping.
    const auto px = [&](double x) { return CavityDataToPixel({x, s.YMax}, plot).x; };
    const auto py = [&](double y) { return CavityDataToPixel({s.XMin, y}, plot).y; };
    const auto vertical = [&](double x, PortPenStyle style) {
        port.SetPenStyle(style);
        port.MoveTo(px(x), 10);
        port.LineTo(px(x), bottom);
    };
    const auto horizontal = [&](double y, PortPenStyle style) {
        port.SetPenStyle(style);
        port.MoveTo(10, py(y));
        port.LineTo(w - 10, py(y));
    };
    const auto label = [&](int x, const std::string& text) {
        // The label is pulled left so its right end stays 12 pixels inside the box; this keeps the
        // last frequency label readable.
        port.TextOut(std::min(x, w - 12 - port.TextWidth(text)), bottom - 15, text);
    };
    // The decades of a logarithmic axis from the one at or below lo to the one at or above hi.
    const auto decades = [](double lo, double hi, const auto& each) {
        const double first = FloorDecade(lo, 1), last = CeilDecade(hi, 1);
        // The small tolerance lets the last decade be reached despite rounding in pow.
        for (int k = 0; first * std::pow(10.0, k) <= last * (1 + 1e-9); ++k) each(first * std::pow(10.0, k));
    };
    double top = s.XMax;
    if (plot.XLog) {
        // On a log axis the caption is placed from the decade at or above XMax.
        top = CeilDecade(s.XMax, 1);
        decades(s.XMin, s.XMax, [&](double d) {
            if (inX(d)) {
                vertical(d, PortPenStyle::Dash);
                label(px(d) - 5, ScientificText(d));
            }
            // The minor lines at 2 to 9 times each decade are tested one by one, so partial
            // decades at either end are clipped.
            for (int m = 2; m <= 9; ++m)
                if (inX(m * d)) vertical(m * d, PortPenStyle::Dot);
        });
    } else {
        double step = 1;
        FrequencyLadder(s.XMax, top, step);
        // lines is always 10 here, from the ladder.
        const long lines = std::lround(top / step);
        // The lines start at frequency 0, where a linear shown axis starts. m < lines leaves out
        // the top itself.
        for (long m = 0; m < lines; ++m)
            if (const double x = double(m) * step; inX(x)) {
                vertical(x, PortPenStyle::Dot);
                label(px(x), ScientificText(x));
            }
    }
    if (plot.YLog) {
        decades(s.YMin, s.YMax, [&](double d) {
            if (inY(d)) {
                horizontal(d, PortPenStyle::Dash);
                port.TextOut(12, py(d) + 2, Short(d));
            }
            for (int m = 2; m <= 9; ++m)
                if (inY(m * d)) horizontal(m * d, PortPenStyle::Dot);
        });
    } else {
        double step = 1;
        LinearStep(ys, step);
        // lo snaps YMin down to a step multiple, and the loop starts one step above it. For YMin
        // 0, YMax 100 and step 10, lines are drawn at 10 to 100.
        const double lo = std::floor(s.YMin / step) * step;
        const long lines = std::lround((s.YMax - lo) / step);
        for (long m = 1; m <= lines; ++m)
            if (const double y = lo + double(m) * step; inY(y)) {
                horizontal(y, PortPenStyle::Dot);
                port.TextOut(12, py(y) + 2, Short(y));
            }
    }
    // The caption ends about 74 pixels left of the axis top, clamped to the frame, 35 pixels above
    // the bottom.
    port.TextOut(std::min(px(top), w - 10) - 74, bottom - 35, "Frequency");
}

}  // namespace

CavityRange CavityAutoRange(const CavityCurves& curves) {
    CavityRange r;
    // Only the first curve of each list fixes X. Its first point is taken as the lowest frequency
    // and its last as the highest.
    const CavityCurve* simu = curves.Simu.empty() || curves.Simu[0].Points.empty() ? nullptr : &curves.Simu[0];
    const CavityCurve* meas = curves.Meas.empty() || curves.Meas[0].Points.empty() ? nullptr : &curves.Meas[0];
    // If neither first curve has points, the default range from CavityRange is returned, even when
    // later curves hold points.
    if (!simu && !meas) return r;
    const CavityCurve& first = simu ? *simu : *meas;
    r.XMin = first.Points.front().x;
    r.XMax = first.Points.back().x;
    if (simu && meas) {
        r.XMin = std::min(r.XMin, meas->Points.front().x);
        r.XMax = std::max(r.XMax, meas->Points.back().x);
    }
    // A single frequency gets 1 on each side, so the span never starts at zero.
    if (r.XMin == r.XMax) {
        r.XMin -= 1;
        r.XMax += 1;
    }
    // any marks the first point seen, which seeds both Y bounds. After that, every point of every
    // curve in both lists widens them.
    bool any = false;
    for (const auto* list : {&curves.Simu, &curves.Meas})
        for (const CavityCurve& c : *list)
            for (const Point2DType& p : c.Points) {
                r.YMin = any ? std::min(r.YMin, p.y) : p.y;
                r.YMax = any ? std::max(r.YMax, p.y) : p.y;
                any = true;
            }
    return r;
}

CavityRange CavityShownRange(const CavityRange& a, bool xLog, bool yLog) {
    CavityRange s;
    // A linear frequency axis always starts at 0. The sign of each bound is handed to FloorDecade
    // and CeilDecade with it.
    s.XMin = xLog ? FloorDecade(a.XMin, Sign(a.XMin)) : 0;
    s.XMax = CeilDecade(a.XMax, Sign(a.XMax));
    if (yLog) {
        s.YMin = FloorDecade(a.YMin, Sign(a.YMin));
        s.YMax = CeilDecade(a.YMax, Sign(a.YMax));
    } else {
        double step = 1;
        // Y is rounded outwards to the step of its span. A range of 3 .. 47 has span 44, step 10,
        // and becomes 0 .. 50.
        LinearStep(a.YMax - a.YMin, step);
        s.YMin = std::floor(a.YMin / step) * step;
        s.YMax = std::ceil(a.YMax / step) * step;
    }
    // Degenerate ranges are widened by 0.5 each way so the mapping never divides by zero.
    if (s.XMin == s.XMax) s.XMin -= 0.5, s.XMax += 0.5;
    if (s.YMin == s.YMax) s.YMin -= 0.5, s.YMax += 0.5;
    return s;
}

void CavityCheckScale(CavityPlot& plot) {
    const CavityRange& s = plot.Shown;
    // A log axis needs both bounds positive, since the mapping takes logs of ratios to them.
    plot.BadLogScale = (plot.XLog && (s.XMin <= 0 || s.XMax <= 0)) || (plot.YLog && (s.YMin <= 0 || s.YMax <= 0));
    // The comparisons are negated so that NaN bounds also count as bad.
    plot.BadScale = !(s.XMin < s.XMax) || !(s.YMin < s.YMax) || !(plot.Auto.XMin < plot.Auto.XMax);
}

Point2DType CavityPixelToData(int x, int y, const CavityPlot& plot) {
    // This inverts CavityDataToPixel. Pixel y grows downwards, hence the subtraction from Height -
    // 10. Width and Height must exceed 20. With Width 220, x = 110 gives tx = 0.5, which on a 1e6
    // .. 1e9 log axis is about 3.16e7.
    const double tx = double(x - 10) / (plot.Width - 20), ty = double((plot.Height - 10) - y) / (plot.Height - 20);
    const CavityRange& s = plot.Shown;
    const auto along = [](double lo, double hi, double t, bool log) {
        return log ? lo * std::pow(hi / lo, t) : lo + (hi - lo) * t;
    };
    return {along(s.XMin, s.XMax, tx, plot.XLog), along(s.YMin, s.YMax, ty, plot.YLog)};
}

PortPoint CavityDataToPixel(Point2DType p, const CavityPlot& plot) {
    const CavityRange& s = plot.Shown;
    const auto fraction = [](double lo, double hi, double v, bool log) {
        // On a log axis the fraction comes from the logarithm ratio, so v must have the sign of
        // lo.
        return log ? std::log(v / lo) / std::log(hi / lo) : (v - lo) / (hi - lo);
    };
    const double tx = fraction(s.XMin, s.XMax, p.x, plot.XLog), ty = fraction(s.YMin, s.YMax, p.y, plot.YLog);
    return {static_cast<int>(std::lround(10 + tx * (plot.Width - 20))),
            static_cast<int>(std::lround((plot.Height - 10) - ty * (plot.Height - 20)))};
}

void DrawCavityPlot(CanvasPort& port, const CavityPlot& plot, const CavityCurves& curves) {
    port.SetPenColor(0x000000);
    port.SetPenWidth(1);
    port.SetPenStyle(PortPenStyle::Solid);
    port.SetBrushColor(0xFFFFFF);
    // The white, black-bordered box is drawn in every case, even when nothing else can be.
    port.Rectangle(0, 0, plot.Width, plot.Height);
    port.SetPenWidth(2);
    // With no curves or a flagged scale, only the box is left.
    if ((curves.Simu.empty() && curves.Meas.empty()) || plot.BadLogScale || plot.BadScale) return;
    const int w = plot.Width, h = plot.Height;
    // Axes and grid: dashed frame, dotted lines with their labels.
    port.SetPenWidth(1);
    port.SetPenStyle(PortPenStyle::Dash);
    port.Rectangle(10, 10, w - 10, h - 10);
    port.SetPenStyle(PortPenStyle::Dot);
    port.SetBrushStyle(PortBrushStyle::Clear);
    port.SetFontSize(8);
    port.SetFontColor(0x000000);
    DrawCavityGrid(port, plot);
    port.SetPenStyle(PortPenStyle::Solid);
    // Curves: simulated first, measured after, circles on every point shown.
    const auto drawCurve = [&](const CavityCurve& c, TColor colour) {
        port.SetPenColor(colour);
        port.SetBrushStyle(PortBrushStyle::Clear);
        bool started = false;
        for (const Point2DType& p : c.Points) {
            // Points outside Shown are skipped, not clipped, so the next visible point joins the
            // last visible one.
            if (p.x < plot.Shown.XMin || p.x > plot.Shown.XMax || p.y < plot.Shown.YMin || p.y > plot.Shown.YMax)
                continue;
            const PortPoint q = CavityDataToPixel(p, plot);
            if (started) port.LineTo(q.x, q.y);
            // A 5-by-5 circle marks each drawn point; MoveTo then puts the pen back at its centre
            // for the next segment.
            port.Ellipse(q.x - 2, q.y - 2, q.x + 3, q.y + 3);
            port.MoveTo(q.x, q.y);
            started = true;
        }
    };
    const int simu = static_cast<int>(curves.Simu.size());
    for (int i = 0; i < simu; ++i) drawCurve(curves.Simu[std::size_t(i)], Colour(i));
    // Measured curves take the colours after the simulated ones, so each curve keeps the colour
    // its legend row shows.
    for (std::size_t j = 0; j < curves.Meas.size(); ++j) drawCurve(curves.Meas[j], Colour(simu + int(j)));
    // Legend, its texts on white over the grid.
    port.SetPenWidth(2);
    port.SetBrushColor(0xFFFFFF);
    for (int i = 0; i < simu; ++i) {
        port.SetPenColor(Colour(i));
        // Simulated rows are 20 pixels apart from y = 30. Their names sit 8 pixels above each
        // sample line.
        port.MoveTo(w - 190, 30 + 20 * i);
        port.LineTo(w - 150, 30 + 20 * i);
        port.TextOut(w - 140, 22 + 20 * i, curves.Simu[std::size_t(i)].Name);
    }
    for (int j = 1; j <= int(curves.Meas.size()); ++j) {
        // Measured rows continue straight after the simulated ones, the first at 30 + 20 * simu.
        const int y = 20 * (simu + j) + 10;
        port.SetPenColor(Colour(simu + j - 1));
        port.MoveTo(w - 190, y);
        port.LineTo(w - 150, y);
        port.TextOut(w - 140, y - 8, "Meas. " + curves.Meas[std::size_t(j - 1)].Name);
    }
}

std::string CavityReadoutText(double freq, double value) {
    std::string f;
    // The largest unit not above the frequency is chosen. 2.5e9 Hz and 50 gives "(2.5 GHz ; 50
    // ohm)". Below 1e3, including negatives, no unit is written.
    if (freq >= 1e9)
        f = Short(freq / 1e9) + " GHz";
    else if (freq >= 1e6)
        f = Short(freq / 1e6) + " MHz";
    else if (freq >= 1e3)
        f = Short(freq / 1e3) + " KHz";
    else
        f = Short(freq);
    return "(" + f + " ; " + Short(value) + " ohm)";
}

PortPoint CavityReadoutPosition(int x, int y, int height) {
    // The text goes 65 pixels left of the click when there is room. It goes 5 pixels below the
    // click, or 5 above when within 15 pixels of the bottom.
    return {x > 65 ? x - 65 : x, y < height - 15 ? y + 5 : y - 5};
}
