#include "plot/own_canvas_plot.h"

#include "plot/axis_scale.h"
#include "plot/number_format.h"

#include "util/scalar_math.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// Pixels far outside the canvas are held at a distance the canvas's integer
// coordinates still carry.
int ToPixel(double v) {
    constexpr double Limit = 1e6;
    return static_cast<int>(std::clamp(v, -Limit, Limit));
}

PortPoint Pixel(const OwnCanvasFrame& f, Point2DType data) {
    const Point2DType p = OwnCanvasDataToPixel(f, data);
    return {ToPixel(p.x), ToPixel(p.y)};
}

constexpr int LabelGap = 6;  // between a number outside the curve area and its edge

int GridCount(double lo, double hi, double step) {
    const double n = std::nearbyint((hi - lo) / step);
    return std::isfinite(n) ? static_cast<int>(std::clamp(n, -1.0, 10000.0)) : -1;
}

}  // namespace

Point2DType OwnCanvasDataToPixel(const OwnCanvasFrame& f, Point2DType d) {
    const double m = OwnCanvasMargin, left = f.Left, bottom = f.Bottom;
    return {std::nearbyint(left + (f.Width - left - m) * (d.x - f.Xmin) / (f.Xmax - f.Xmin)),
            std::nearbyint((f.Height - bottom) - (f.Height - bottom - m) * (d.y - f.Ymin) / (f.Ymax - f.Ymin))};
}

Point2DType OwnCanvasPixelToData(const OwnCanvasFrame& f, Point2DType p) {
    const double m = OwnCanvasMargin, left = f.Left, bottom = f.Bottom;
    return {f.Xmin + (f.Xmax - f.Xmin) * (p.x - left) / (f.Width - left - m),
            f.Ymin + (f.Ymax - f.Ymin) * ((f.Height - bottom) - p.y) / (f.Height - bottom - m)};
}

double OwnCanvasGridStep(double range) { return LinearGridStep(0, range); }

OwnCanvasAxis OwnCanvasAutoAxis(double lo, double hi) {
    const AxisScale s = AutoLinearAxis(lo, hi);
    return {s.WindowMin, s.WindowMax, s.Step};
}

std::vector<std::pair<double, std::string>> OwnCanvasAxisLabels(const OwnCanvasFrame& f, const OwnCanvasGrid& grid,
                                                                const OwnCanvasStyle& style, bool xAxis) {
    const double lo = xAxis ? f.Xmin : f.Ymin, hi = xAxis ? f.Xmax : f.Ymax, step = xAxis ? grid.StepX : grid.StepY;
    const int n = GridCount(lo, hi, step) + (xAxis ? style.XLinesAdjust : style.YLinesAdjust);
    std::vector<double> values;
    for (int k = xAxis ? 0 : 1; k <= n; ++k) values.push_back(LinearGridValue(lo, k, step));
    const std::function<std::string(double)>& own = xAxis ? style.LabelX : style.LabelY;
    std::vector<std::string> texts;
    if (own) {
        for (const double v : values) texts.push_back(own(v));
    } else {
        texts = AxisLabelTexts(values, "suffix_2", true);
    }
    std::vector<std::pair<double, std::string>> labels;
    for (std::size_t k = 0; k < values.size(); ++k) labels.emplace_back(values[k], texts[k]);
    return labels;
}

OwnCanvasFrame OwnCanvasFitLabels(CanvasPort& c, OwnCanvasFrame f, const OwnCanvasGrid& grid,
                                  const OwnCanvasStyle& style) {
    if (style.FontSize > 0) c.SetFontSize(style.FontSize);
    int widest = 0;
    if (f.Xmin < f.Xmax && f.Ymin < f.Ymax)
        for (const auto& [y, text] : OwnCanvasAxisLabels(f, grid, style, false)) widest = std::max(widest, c.TextWidth(text));
    f.LabelsOutside = true;
    f.Left = std::max(OwnCanvasMargin, widest + 2 * LabelGap);
    f.Bottom = std::max(OwnCanvasMargin, c.TextHeight("0") + 2 * LabelGap);
    return f;
}

void DrawOwnCanvasGrid(CanvasPort& c, const OwnCanvasFrame& f, const OwnCanvasGrid& grid,
                       const OwnCanvasStyle& style, bool labelsOnly) {
    c.SetPenStyle(style.GridPen);
    int lastRight = std::numeric_limits<int>::min() / 2;  // where the last label written ends
    for (const auto& [x, label] : OwnCanvasAxisLabels(f, grid, style, true)) {
        const PortPoint a = Pixel(f, {x, f.Ymin}), b = Pixel(f, {x, f.Ymax});
        if (!labelsOnly) {
            c.MoveTo(a.x, a.y);
            c.LineTo(b.x, b.y);
        }
        // A label that would run past the right edge is moved back inside it; one
        // that would run into the label before it is left out. Outside the curve
        // area it stands centred under its line.
        const int width = c.TextWidth(label);
        const int left = std::max(0, std::min(f.LabelsOutside ? a.x - width / 2 : a.x, f.Width - width - 2));
        if (left < lastRight + 4) continue;
        c.TextOut(left, f.LabelsOutside ? a.y + LabelGap / 2 : a.y - 15, label);
        lastRight = left + width;
    }
    const PortPoint xt =
        Pixel(f, {f.Xmax - 0.04 * (f.Xmax - f.Xmin), f.Ymin + 0.03 * (f.Ymax - f.Ymin)});
    // A long title ("Amplitude (V or A)") is moved left so it ends inside the canvas.
    c.TextOut(std::min(xt.x - 74, f.Width - OwnCanvasMargin - c.TextWidth(style.XTitle)), xt.y - 20, style.XTitle);
    for (const auto& [y, label] : OwnCanvasAxisLabels(f, grid, style, false)) {
        const PortPoint a = Pixel(f, {f.Xmin, y}), b = Pixel(f, {f.Xmax, y});
        if (!labelsOnly) {
            c.MoveTo(a.x, a.y);
            c.LineTo(b.x, b.y);
        }
        // Outside the curve area a number stands right-aligned left of it,
        // centred on its line.
        if (f.LabelsOutside)
            c.TextOut(f.Left - LabelGap - c.TextWidth(label), a.y - c.TextHeight(label) / 2, label);
        else
            c.TextOut(10, a.y + 2, label);
    }
    const PortPoint yt = Pixel(f, {f.Xmin, f.Ymax});
    c.TextOut(yt.x + 20, yt.y + 20, style.YTitle);
}

void DrawOwnCanvasCurve(CanvasPort& c, const OwnCanvasFrame& f, const OwnCanvasCurve& curve, OwnCurveForm form) {
    if (curve.Count <= 0 || !curve.Points) return;
    const Point2DType* p = curve.Points;
    if (curve.Count == 1 && form != OwnCurveForm::Bars) {
        if (!(p[0].x >= f.Xmin && p[0].x <= f.Xmax && p[0].y >= f.Ymin && p[0].y <= f.Ymax)) return;
        const PortPoint q = Pixel(f, p[0]);
        c.SetBrushColor(curve.Color);
        c.Ellipse(q.x - 3, q.y - 3, q.x + 3, q.y + 3);
        c.SetBrushColor(plat::clWhite);
        return;
    }
    switch (form) {
    case OwnCurveForm::Polyline: {
        std::vector<PortPoint> line;
        line.reserve(curve.Count);
        for (int i = 0; i < curve.Count; ++i) line.push_back(Pixel(f, p[i]));
        c.Polyline(line);
        break;
    }
    case OwnCurveForm::Bars:
        for (int i = 0; i < curve.Count; ++i) {
            const double w = curve.ClassWidth;
            const PortPoint a = Pixel(f, {p[i].x - w / 2, 0}), b = Pixel(f, {p[i].x + w / 2, p[i].y});
            if (a.x == b.x || a.y == b.y) {
                c.MoveTo(a.x, a.y);
                c.LineTo(b.x, b.y);
            } else {
                c.Rectangle(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
            }
        }
        break;
    case OwnCurveForm::FoldedTraces: {
        // Each trace (the pen lifts where x goes back) is one polyline. A point on
        // the pixel of the one before it adds a line of no length, which draws
        // nothing the next line does not: it is left out, except at the end of a
        // trace, where that line is the last one.
        std::vector<PortPoint> trace;
        const auto flush = [&] {
            if (trace.size() < 2) return;  // a lone point: the pen only moves
            c.Polyline(trace);
        };
        for (int i = 0; i < curve.Count; ++i) {
            const PortPoint q = Pixel(f, p[i]);
            if (i == 0 || !(p[i].x > p[i - 1].x)) {
                flush();
                trace.assign(1, q);
                continue;
            }
            const bool last = i + 1 == curve.Count || !(p[i + 1].x > p[i].x);
            if (!last && q.x == trace.back().x && q.y == trace.back().y) continue;
            trace.push_back(q);
        }
        flush();
        break;
    }
    case OwnCurveForm::MarkedSquares: {
        bool started = false;
        for (int i = 0; i < curve.Count; ++i) {
            if (!(p[i].x >= f.Xmin && p[i].x <= f.Xmax && p[i].y >= f.Ymin && p[i].y <= f.Ymax)) continue;
            const PortPoint q = Pixel(f, p[i]);
            if (started) {
                c.LineTo(q.x, q.y);
                c.Rectangle(q.x - 3, q.y - 3, q.x + 3, q.y + 3);
            } else {
                c.Ellipse(q.x - 3, q.y - 3, q.x + 3, q.y + 3);
            }
            c.MoveTo(q.x, q.y);
            started = true;
        }
        break;
    }
    case OwnCurveForm::MarkedPoints: {
        // Every visible point is joined (a point on the pixel of the previous
        // one adds nothing); a circle marks a point only when it stands at least
        // MarkSpacing pixels away from the last circle, so dense curves stay
        // readable and quick to draw.
        constexpr int MarkSpacing = 3;
        bool started = false;
        PortPoint pen{}, mark{};
        for (int i = 0; i < curve.Count; ++i) {
            if (!(p[i].x >= f.Xmin && p[i].x <= f.Xmax && p[i].y >= f.Ymin && p[i].y <= f.Ymax)) continue;
            const PortPoint q = Pixel(f, p[i]);
            if (started && q.x == pen.x && q.y == pen.y) continue;
            if (started) c.LineTo(q.x, q.y);
            if (!started || std::abs(q.x - mark.x) >= MarkSpacing || std::abs(q.y - mark.y) >= MarkSpacing) {
                c.Ellipse(q.x - 2, q.y - 2, q.x + 2, q.y + 2);
                mark = q;
            }
            c.MoveTo(q.x, q.y);
            pen = q;
            started = true;
        }
        break;
    }
    }
}

void DrawOwnCanvasLegend(CanvasPort& c, const OwnCanvasFrame& f, const std::vector<OwnCanvasCurve>& curves,
                         const OwnCanvasStyle& style) {
    const int L = style.LegendFromRight != 0 ? f.Width - style.LegendFromRight : style.LegendLeft;
    c.SetPenStyle(PortPenStyle::Solid);
    for (std::size_t j = 1; j <= curves.size(); ++j) {
        const OwnCanvasCurve& curve = curves[j - 1];
        const int y = 20 * static_cast<int>(j) + 10;
        c.SetPenColor(curve.Color);
        c.SetFontColor(curve.Color);
        c.MoveTo(L - 50, y);
        c.LineTo(L - 10, y);
        if (curve.SquareMark)
            c.Rectangle(L - 33, y - 3, L - 27, y + 3);
        else
            c.Ellipse(L - 32, y - 2, L - 28, y + 2);
        c.TextOut(L, y - 8, curve.Name);
    }
    c.SetFontColor(plat::clBlack);
}

bool DrawOwnCanvasPlot(CanvasPort& c, const OwnCanvasFrame& f, const OwnCanvasGrid& grid,
                       const std::vector<OwnCanvasCurve>& curves, const OwnCanvasStyle& style) {
    c.SetPenStyle(PortPenStyle::Solid);
    c.SetPenColor(plat::clBlack);
    c.SetPenWidth(1);
    c.SetBrushColor(plat::clWhite);
    c.Rectangle(0, 0, f.Width, f.Height);
    c.SetPenWidth(2);
    // NaN bounds count as a problem too: nothing could be placed in such a window.
    const bool scaleProblem = !(f.Xmin < f.Xmax) || !(f.Ymin < f.Ymax);
    if (!scaleProblem) {
        if (style.FontSize > 0) c.SetFontSize(style.FontSize);
        c.SetFontColor(plat::clBlack);
        c.SetPenColor(plat::clBlack);
        c.SetPenWidth(1);
        DrawOwnCanvasGrid(c, f, grid, style);
        c.SetPenStyle(PortPenStyle::Solid);
        c.SetPenWidth(style.CurvePenWidth);
        for (const OwnCanvasCurve& curve : curves) {
            c.SetPenColor(curve.Color);
            DrawOwnCanvasCurve(c, f, curve, style.Form);
        }
        // The bars are filled with the canvas brush: the numbers and titles they
        // cover are written again over them.
        if (style.Form == OwnCurveForm::Bars && !curves.empty()) DrawOwnCanvasGrid(c, f, grid, style, true);
    }
    DrawOwnCanvasLegend(c, f, curves, style);
    return !scaleProblem;
}

void DrawOwnCanvasClickMark(CanvasPort& c, int x, int y) {
    c.SetPenColor(plat::clBlack);
    c.SetPenStyle(PortPenStyle::Solid);
    c.Ellipse(x - 3, y - 3, x + 3, y + 3);
}
