/*
 * Draws the black-box window's small plot on a canvas port in two steps. ResolveSmallPlot settles
 * the axes from the curves and the bound edits and stores them back into the SmallPlot.
 * DrawSmallPlot then paints the box and, when the frame allows it, the grid, the curves and the
 * legend. Values map to pixels through DeembedToScreen, using the plot's size and log flags.
 */
#include "sparam/blackbox/small_plotter.h"

#include "plot/own_canvas_interaction.h"
#include "plot/pixel.h"
#include "util/eng_number.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr TColor Black = 0x000000;
constexpr TColor White = 0xFFFFFF;

// TColor holds red in its low byte and blue in bits 16 to 23.
constexpr TColor Rgb(int r, int g, int b) { return static_cast<TColor>(r | (g << 8) | (b << 16)); }

constexpr TColor Colours[20] = {Rgb(255, 0, 0),     Rgb(0, 205, 0),     Rgb(0, 0, 255),    Rgb(255, 176, 15),
                                Rgb(255, 0, 255),   Rgb(0, 255, 255),   Rgb(0, 0, 0),      Rgb(8, 8, 240),
                                Rgb(8, 0, 248),     Rgb(8, 0, 248),     Rgb(170, 170, 170), Rgb(160, 160, 160),
                                Rgb(160, 160, 160), Rgb(160, 10, 160),  Rgb(160, 160, 255), Rgb(10, 160, 10),
                                Rgb(10, 255, 160),  Rgb(255, 160, 160), Rgb(10, 255, 255), Rgb(255, 255, 10)};

int SignOf(double x) { return x > 0 ? 1 : x < 0 ? -1 : 0; }

DeembedGraphView View(const SmallPlot& p, const DeembedAxes& a) { return {p.Width, p.Height, a, p.XLog, p.YLog}; }

PortPoint ToPixel(const DeembedGraphView& v, Point2DType p) {
    const Point2DType s = DeembedToScreen(v, p);
    return {Pixel(s.x), Pixel(s.y)};
}

void Marker(CanvasPort& c, PortPoint p, bool square) {
    if (square) c.Rectangle(p.x - 2, p.y - 2, p.x + 2, p.y + 2);
    else c.Ellipse(p.x - 2, p.y - 2, p.x + 2, p.y + 2);
}

bool Visible(const DeembedAxes& a, Point2DType p) {
    return p.x >= a.Xmin && p.x <= a.Xmax && p.y >= a.Ymin && p.y <= a.Ymax;
}

void DrawGrid(CanvasPort& c, const DeembedGraphView& v) {
    const DeembedAxes& a = v.Axes;
    c.SetPenColor(Black);
    c.SetPenWidth(1);
    c.SetPenStyle(PortPenStyle::Dot);
    c.SetFontColor(Black);
    c.SetBrushStyle(PortBrushStyle::Clear);
    auto decades = [](double lo, double hi) {
        int n = 1;
        // Counts the decade lines from lo up to hi inclusive: 1e6 to 1e9 gives q = 1000, 100, 10
        // and n = 4 lines, at 1e6, 1e7, 1e8 and 1e9. The cap of 400 bounds the loop when the ratio
        // is huge or infinite.
        for (double q = hi / lo; q > 1 && n < 400; q /= 10) ++n;
        return n;
    };
    const int bottom = ToPixel(v, {a.Xmin, a.Ymin}).y;
    auto xLine = [&](double x, int shift) {
        const PortPoint p0 = ToPixel(v, {x, a.Ymin}), p1 = ToPixel(v, {x, a.Ymax});
        c.MoveTo(p0.x, p0.y);
        c.LineTo(p1.x, p1.y);
        // The last label is moved left so that it stays whole inside the box.
        const std::string label = ScientificText(x);
        c.TextOut(std::min(p0.x - shift, v.Width - c.TextWidth(label) - 2), bottom - 15, label);
    };
    auto yLine = [&](double y) {
        const PortPoint p0 = ToPixel(v, {a.Xmin, y}), p1 = ToPixel(v, {a.Xmax, y});
        c.MoveTo(p0.x, p0.y);
        c.LineTo(p1.x, p1.y);
        c.TextOut(10, p0.y + 2, FormatTrimmedDecimals(y, 3));
    };
    // Linear X gets five lines from Xmin in steps of a fifth of the range, with none at Xmax.
    if (v.XLog)
        for (int m = 0, n = decades(a.Xmin, a.Xmax); m < n; ++m) xLine(std::pow(10.0, m) * a.Xmin, 5);
    else
        for (int m = 0; m <= 4; ++m) xLine(a.Xmin + m * (a.Xmax - a.Xmin) / 5, 0);
    // Linear Y gets five lines from one fifth of the range up to Ymax, with none at Ymin.
    if (v.YLog)
        for (int m = 0, n = decades(a.Ymin, a.Ymax); m < n; ++m) yLine(std::pow(10.0, m) * a.Ymin);
    else
        for (int m = 1; m <= 5; ++m) yLine(a.Ymin + m * (a.Ymax - a.Ymin) / 5);
}

}  // namespace

// Wraps any c, negative included, onto 1 .. 20: c = 21 gives Colours[0], c = 0 gives Colours[19]
// and c = -5 gives Colours[14].
TColor SmallPlotColour(int c) { return Colours[((c - 1) % 20 + 20) % 20]; }

std::string PlotBoundText(double v) { return FloatToStrDot(v); }

DeembedAxisTexts PlotBoundTexts(const DeembedAxes& a) {
    return {PlotBoundText(a.Xmin / 1e6), PlotBoundText(a.Xmax / 1e6), PlotBoundText(a.Ymin), PlotBoundText(a.Ymax)};
}

SmallPlotFrame ResolveSmallPlot(SmallPlot& p, const std::vector<PlotCurve>& curves) {
    SmallPlotFrame f;
    std::vector<std::vector<Point2DType>> points;
    for (const PlotCurve& c : curves) points.push_back(c.Points);
    DeembedAxes data;
    // No curves, or a data range DeembedAutoRange cannot give, returns a frame that is not
    // drawable and has no warning, leaving p untouched.
    if (curves.empty() || !DeembedAutoRange(points, data)) return f;
    std::string refused;  // reported when the edit is confirmed, never while painting
    if (p.ManualBounds) {
        const std::optional<DeembedAxes> typed = DeembedReadTypedAxes(p.Edits, refused);
        f.Axes = typed ? *typed : p.Shown;
        // Edits that do not read fall back to the bounds last drawn, and are rewritten with them
        // so that the typed and shown bounds agree.
        if (!typed) p.Edits = PlotBoundTexts(p.Shown);
    } else {
        // Each bound is rounded out to a decade of its own sign, downwards for minima and upwards
        // for maxima.
        f.Axes = {DeembedDecadeBelow(SignOf(data.Xmin), data.Xmin), DeembedDecadeAbove(SignOf(data.Xmax), data.Xmax),
                  DeembedDecadeBelow(SignOf(data.Ymin), data.Ymin), DeembedDecadeAbove(SignOf(data.Ymax), data.Ymax)};
        p.Edits = PlotBoundTexts(f.Axes);
    }
    // Stored before the checks, so refused bounds also become the last drawn.
    p.Shown = f.Axes;
    const DeembedAxes& a = f.Axes;
    // Checked before the scale, so a log axis with a bound at or below zero reports
    // PlotLogMessage.
    if ((p.XLog && (a.Xmin <= 0 || a.Xmax <= 0)) || (p.YLog && (a.Ymin <= 0 || a.Ymax <= 0))) {
        f.Warning = PlotLogMessage;
        return f;
    }
    // Both the axes and the data range must be strictly ordered, so a data range with equal ends
    // gives PlotScaleMessage even under valid manual bounds. The negated comparisons also refuse
    // NaN bounds.
    if (!(a.Xmin < a.Xmax) || !(a.Ymin < a.Ymax) || !(data.Xmin < data.Xmax) || !(data.Ymin < data.Ymax)) {
        f.Warning = PlotScaleMessage;
        return f;
    }
    f.Drawable = true;
    return f;
}

void DrawSmallPlot(CanvasPort& c, const SmallPlot& p, const SmallPlotFrame& f, const std::vector<PlotCurve>& curves) {
    c.SetPenColor(Black);
    c.SetPenWidth(1);
    c.SetPenStyle(PortPenStyle::Solid);
    c.SetBrushColor(White);
    c.Rectangle(0, 0, p.Width, p.Height);
    if (!f.Drawable) return;
    const DeembedGraphView v = View(p, f.Axes);
    DrawGrid(c, v);
    // DrawGrid leaves the pen dotted, and the curves need it solid again.
    c.SetPenStyle(PortPenStyle::Solid);
    for (const PlotCurve& curve : curves) {
        c.SetPenColor(curve.Colour);
        c.SetBrushColor(curve.Colour);
        bool started = false;
        for (const Point2DType& pt : curve.Points) {
            if (!Visible(f.Axes, pt)) continue;  // hidden points do not break the line
            const PortPoint px = ToPixel(v, pt);
            if (started) c.LineTo(px.x, px.y);
            Marker(c, px, curve.Square);
            // The pen goes back onto the point after its marker, so the next visible point's
            // LineTo starts there.
            c.MoveTo(px.x, px.y);
            started = true;
        }
    }
    for (std::size_t k = 0; k < curves.size(); ++k) {
        // Legend rows sit 20 px apart from y = 30. Each is a 40 px line with the curve's marker at
        // its middle and the legend text 10 px to its right.
        const int y = 20 * static_cast<int>(k + 1) + 10;
        c.SetPenColor(curves[k].Colour);
        c.SetBrushColor(curves[k].Colour);
        c.MoveTo(p.Width - 190, y);
        c.LineTo(p.Width - 150, y);
        Marker(c, {p.Width - 170, y}, curves[k].Square);
        c.SetFontColor(Black);
        c.SetBrushStyle(PortBrushStyle::Clear);
        c.TextOut(p.Width - 140, y - 8, curves[k].Legend);
    }
}
