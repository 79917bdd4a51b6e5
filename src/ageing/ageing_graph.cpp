/*
 * Draws the ageing graphs on a CanvasPort through the plot kit. CurvesExtent measures the curves,
 * DecadeBounds widens that to decades, CheckAgeingGraph vets bounds against the log switch and
 * data, and DrawAgeingGraph paints frame, grid, curves and legend. Every mapping goes through
 * Frame, so drawing and the click read-out share one axis.
 */
#include "ageing/ageing_graph.h"

#include "ageing/ageing_extraction.h"
#include "plot/own_canvas_interaction.h"
#include "plot/own_canvas_plot.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::uint32_t Rgb[20] = {0xFF0000, 0x00CD00, 0x0000FF, 0xFFB00F, 0xFF00FF, 0x00FFFF, 0x000000,
                                   0x0808F0, 0x0800F8, 0x0800F8, 0xAAAAAA, 0xA0A0A0, 0xA0A0A0, 0xA00AA0,
                                   0xA0A0FF, 0x0AA00A, 0x0AFFA0, 0xFFA0A0, 0x0AFFFF, 0xFFFF0A};

// The frame of the plot kit: the frequency axis in decades (log10 f) when asked.
OwnCanvasFrame Frame(const AgeingBounds& b, bool logFreq, int w, int h) {
    OwnCanvasFrame f;
    f.Width = w;
    f.Height = h;
    f.Xmin = logFreq ? std::log10(b.Fmin) : b.Fmin;
    f.Xmax = logFreq ? std::log10(b.Fmax) : b.Fmax;
    f.Ymin = b.Amin;
    f.Ymax = b.Amax;
    return f;
}

}  // namespace

TColor AgeingCurveColour(int k) {
    // The double modulo wraps any k into 0..19: 1 takes the first entry, 0 the last. The first and
    // third bytes are then swapped, so 0x123456 becomes 0x563412.
    const std::uint32_t rgb = Rgb[((k - 1) % 20 + 20) % 20];
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | (rgb >> 16);
}

AgeingExtent CurvesExtent(const std::vector<const std::vector<MeasPoint>*>& curves) {
    AgeingExtent e;
    // No curves or an empty or null first curve gives the all-zero extent, which CheckAgeingGraph
    // rejects as a scale problem.
    if (curves.empty() || !curves[0] || curves[0]->empty()) return e;
    e.Fmin = curves[0]->front().x;
    e.Fmax = curves[0]->back().x;
    e.Amin = e.Amax = curves[0]->front().y;
    bool single = true;
    for (const auto* c : curves) {
        if (!c) continue;
        if (c->size() != 1) single = false;
        for (const MeasPoint& p : *c) {
            if (std::isnan(p.y)) continue;
            e.Amin = std::min(e.Amin, p.y);
            e.Amax = std::max(e.Amax, p.y);
        }
    }
    // Widening by the number of curves, nulls included, lets one-point data pass the Fmin < Fmax
    // check: three curves at 5e6 give 5e6 - 3 to 5e6 + 3.
    if (single) {
        e.Fmin -= static_cast<double>(curves.size());
        e.Fmax += static_cast<double>(curves.size());
    }
    return e;
}

AgeingBounds DecadeBounds(const AgeingExtent& e) {
    // Each end rounds outward by its sign: 150e3, 2.5e6, -12, 40 give 1e5, 1e7, -100, 100.
    return {DecadeBelow(SignOf(e.Fmin), e.Fmin), DecadeAbove(SignOf(e.Fmax), e.Fmax),
            DecadeBelow(SignOf(e.Amin), e.Amin), DecadeAbove(SignOf(e.Amax), e.Amax)};
}

AgeingGraphCheck CheckAgeingGraph(const AgeingBounds& b, bool logFreq, const AgeingExtent& data) {
    // The log test comes first, so a non-positive Fmin on a log axis reports LogOfNegative even if
    // the bounds are also out of order; negated comparisons make NaN fail too.
    if (logFreq && !(b.Fmin > 0 && b.Fmax > 0)) return AgeingGraphCheck::LogOfNegative;
    if (!(b.Fmin < b.Fmax) || !(b.Amin < b.Amax) || !(data.Fmin < data.Fmax)) return AgeingGraphCheck::ScaleProblem;
    return AgeingGraphCheck::Ok;
}

std::string AgeingGraphCheckText(AgeingGraphCheck c) {
    // Ok also yields the scale message, so call this only after a failed check.
    return c == AgeingGraphCheck::LogOfNegative ? "Log of a negative number" : "Scale Problem";
}

PortPoint AgeingDataToPixel(const AgeingBounds& b, bool logFreq, int w, int h, MeasPoint p) {
    // Logged before mapping to match Frame's logged axis.
    if (logFreq) p.x = std::log10(p.x);
    const Point2DType q = OwnCanvasDataToPixel(Frame(b, logFreq, w, h), p);
    return {static_cast<int>(q.x), static_cast<int>(q.y)};
}

MeasPoint AgeingPixelToData(const AgeingBounds& b, bool logFreq, int w, int h, int x, int y) {
    MeasPoint p = OwnCanvasPixelToData(Frame(b, logFreq, w, h), {double(x), double(y)});
    if (logFreq) p.x = std::pow(10.0, p.x);
    return p;
}

void DrawAgeingFrame(CanvasPort& c, int w, int h) {
    c.SetPenStyle(PortPenStyle::Solid);
    c.SetPenColor(plat::clBlack);
    c.SetPenWidth(1);
    c.SetBrushColor(plat::clWhite);
    c.Rectangle(0, 0, w, h);
}

void DrawAgeingGraph(CanvasPort& c, int w, int h, const AgeingBounds& b, bool logFreq,
                     const std::vector<AgeingGraphCurve>& curves, bool legend) {
    DrawAgeingFrame(c, w, h);
    const OwnCanvasFrame f = Frame(b, logFreq, w, h);
    OwnCanvasStyle style;
    style.FontSize = 8;
    style.LegendFromRight = 500;
    OwnCanvasGrid grid;
    grid.StepY = (b.Amax - b.Amin) / 5;
    if (logFreq) {
        // One line per decade from Fmin: as many as divisions of Fmax/Fmin by 10
        // until the quotient is at most 1, plus the first.
        int divisions = 0;
        // Fmin 1e5, Fmax 3e6: 30 divides to 3, then 0.3, so divisions is 2 against a rounded span
        // of 1, adjustment 1. The cap ends the loop for an infinite quotient.
        for (double q = b.Fmax / b.Fmin; q > 1 && divisions < 400; q /= 10) ++divisions;
        grid.StepX = 1;
        style.XLinesAdjust = divisions - static_cast<int>(std::nearbyint(f.Xmax - f.Xmin));
        style.LabelX = [](double v) { return ScientificText(std::pow(10.0, v)); };
    } else {
        grid.StepX = (b.Fmax - b.Fmin) / 5;
        style.XLinesAdjust = -1;
        style.LabelX = [](double v) { return ScientificText(v); };
    }
    style.LabelY = [](double v) { return FormatTrimmedDecimals(v, 2); };
    c.SetFontSize(style.FontSize);
    c.SetFontColor(plat::clBlack);
    c.SetPenColor(plat::clBlack);
    DrawOwnCanvasGrid(c, f, grid, style);
    c.SetPenStyle(PortPenStyle::Solid);
    c.SetPenWidth(1);
    std::vector<OwnCanvasCurve> kit;
    std::vector<std::vector<Point2DType>> pixels;
    // The reservation stops pixels reallocating while kit collects pointers into its rows.
    pixels.reserve(curves.size());
    int raw = 0, extracted = 0;
    for (const AgeingGraphCurve& curve : curves) {
        pixels.emplace_back(curve.Points);
        if (logFreq)
            for (Point2DType& p : pixels.back()) p.x = p.x > 0 ? std::log10(p.x) : NAN;
        OwnCanvasCurve k;
        k.Points = pixels.back().data();
        k.Count = static_cast<int>(pixels.back().size());
        // Raw and extracted curves count separately from 1, so the first of each share a colour
        // and only the squares differ.
        k.Color = AgeingCurveColour(curve.Extracted ? ++extracted : ++raw);
        k.Name = curve.Name;
        k.SquareMark = curve.Extracted;
        c.SetPenColor(k.Color);
        DrawOwnCanvasCurve(c, f, k, curve.Extracted ? OwnCurveForm::MarkedSquares : OwnCurveForm::MarkedPoints);
        kit.push_back(k);
    }
    if (legend) {
        // Raw curves first, then the extracted ones.
        std::stable_partition(kit.begin(), kit.end(), [](const OwnCanvasCurve& k) { return !k.SquareMark; });
        DrawOwnCanvasLegend(c, f, kit, style);
    }
}

std::string AgeingReadOutText(MeasPoint p) {
    return "(" + ScientificText(p.x) + " ; " + FormatTrimmedDecimals(p.y, 3) + ")";
}

PortPoint AgeingReadOutPlace(int x, int y, int w, int h) {
    // With w = 400, h = 300: x 30 writes at 40, 200 at 135, 380 at 295; y 100 at 115, 280 at 275.
    const int px = x > 65 && x <= w - 65 ? x - 65 : (x > w - 65 ? x - 85 : x + 10);
    return {px, y < h - 35 ? y + 15 : y - 5};
}

void DrawAgeingReadOut(CanvasPort& c, int x, int y, int w, int h, MeasPoint p) {
    DrawOwnCanvasClickMark(c, x, y);
    const PortPoint at = AgeingReadOutPlace(x, y, w, h);
    c.SetFontColor(plat::clBlack);
    c.TextOut(at.x, at.y, AgeingReadOutText(p));
}
