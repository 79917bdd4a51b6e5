/*
 * Computes rounded axes for the reference and mask curves and draws them, or an empty frame, onto
 * a CanvasPort through the own-canvas plot helpers. NiceMaskScale finds the data range of the
 * curves shown and snaps each bound to a multiple of the range's decade taken from fixed tables.
 * MaskFrame turns that scale into the frame used by both DrawMaskGraph and DrawMaskClick.
 * DrawMaskGraph computes its scale itself, so the scale passed to DrawMaskClick must come from
 * NiceMaskScale with the same curves, or the clicked values will not match the picture.
 */
#include "spectrum/susceptibility/mask_plot.h"

#include "plot/own_canvas_plot.h"
#include "util/eng_number.h"
#include "util/rounding.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr TColor Black = 0x000000, White = 0xFFFFFF;
constexpr TColor CurveColors[3] = {0xFF0000, 0x00AA00, 0x0000FF};  // blue, green, red
const char* const CurveNames[3] = {"Reference signal", "Mask lower limit", "Mask upper limit"};

// The decade e with 1 <= |x| / 10^e <= 10.
int Decade(double x) {
    int e = 0;
    const double a = std::fabs(x);
    while (a / std::pow(10.0, e) < 1) --e;
    while (a / std::pow(10.0, e + 1) > 1) ++e;
    return e;
}

// The common decade of a range: a zero minimum counts as -100, a zero maximum as 0.
int RangeDecade(double lo, double hi) {
    // The larger decade wins, so both bounds are scaled by the wider one. Zero is kept out because
    // it has no decade.
    return std::max(lo == 0 ? -100 : Decade(lo), hi == 0 ? 0 : Decade(hi));
}

// The rounded bound: the first entry whose limit the value is below (minimum) or
// at most (maximum) gives the multiple of the decade.
struct Rounding {
    double limit, multiple;
};
double RoundMin(double min, double m, double p, const std::vector<Rounding>& table) {
    // The tables run by rising limit, so the first match gives the tightest multiple at or below
    // the minimum. Past the end of the table, the raw value is kept.
    for (const Rounding& r : table)
        if (m < r.limit) return p * r.multiple;
    return min;
}
double RoundMax(double max, double mm, double p, const std::vector<Rounding>& table) {
    for (const Rounding& r : table)
        if (mm <= r.limit) return p * r.multiple;
    return max;
}

const std::vector<MaskPoint>* Curve(const std::vector<MaskPoint>& ref, const MaskCurves& mask, int i) {
    return i == 0 ? &ref : i == 1 ? &mask.Lower : &mask.Upper;
}

}  // namespace

MaskScale NiceMaskScale(const std::vector<MaskPoint>& ref, const MaskCurves& mask, int curveCount) {
    // These defaults stand when nothing is drawn or the reference is empty.
    double tMin = 0, tMax = 1, vMin = 0, vMax = 1;
    if (curveCount != 0 && !ref.empty()) {
        tMin = ref.front().Time;
        tMax = ref.back().Time;
        vMin = ref.front().Voltage;
        vMax = ref.back().Voltage;
        for (int i = 0; i < curveCount; ++i) {
            for (const MaskPoint& p : *Curve(ref, mask, i)) {
                vMin = std::min(vMin, p.Voltage);
                vMax = std::max(vMax, p.Voltage);
            }
            // A single point has no time span. The range widens by 1 s on each side for each
            // curve, so the rounding below has a width to work on.
            if (ref.size() == 1) {
                tMin -= 1;
                tMax += 1;
            }
        }
    }
    MaskScale s;
    {
        const int e = RangeDecade(tMin, tMax);
        // Worked example: tMin 0 and tMax 3e-6 give e = -6 and p = 1e-6, so m = 0 and mm = 3.
        // RoundMin picks 0 (m < 1), RoundMax picks 5e-6 (mm ≤ 5), r = 5 and StepX = 1e-6.
        const double p = std::pow(10.0, e), m = tMin / p, mm = tMax / p;
        s.XMin = RoundMin(tMin, m, p, {{-5, -10}, {-2, -5}, {-1, -2}, {0, -1}, {1, 0}, {2, 1}, {5, 2}, {10, 5}});
        s.XMax = RoundMax(tMax, mm, p, {{-5, -5}, {-2, -2}, {-1, -1}, {0, 0}, {1, 1}, {2, 2}, {5, 5}, {10, 10}});
        double r = (s.XMax - s.XMin) / p;
        // Equal rounded bounds are pushed 0.5 apart in data units, so the step below is not taken
        // from a zero width.
        if (r == 0) {
            s.XMax += 0.5;
            s.XMin -= 0.5;
            r = (s.XMax - s.XMin) / p;
        }
        // A span of more than ten decade units steps by two units, more than one steps by one
        // unit, and anything narrower steps by a fifth of a unit.
        s.StepX = r > 10 ? 2 * p : r > 1 ? p : 2 * std::pow(10.0, e - 1);
    }
    {
        const int e = RangeDecade(vMin, vMax);
        // The voltage tables add 7 between 5 and 10, giving finer bounds than the time tables.
        const double p = std::pow(10.0, e), m = vMin / p, mm = vMax / p;
        s.YMin = RoundMin(vMin, m, p,
                          {{-7, -10}, {-5, -7}, {-2, -5}, {-1, -2}, {0, -1}, {1, 0}, {2, 1}, {5, 2}, {7, 5}, {10, 7}});
        s.YMax = RoundMax(vMax, mm, p,
                          {{-7, -7}, {-5, -5}, {-2, -2}, {-1, -1}, {0, 0}, {1, 1}, {2, 2}, {5, 5}, {7, 7}, {10, 10}});
        // The voltage step is judged on the unrounded quotients, not on the rounded bounds.
        s.StepY = mm - m < 10 ? p : 2 * p;
    }
    return s;
}

OwnCanvasFrame MaskFrame(const MaskScale& s, int w, int h) { return {w, h, s.XMin, s.XMax, s.YMin, s.YMax}; }

bool DrawMaskGraph(CanvasPort& c, int w, int h, const std::vector<MaskPoint>& ref, const MaskCurves& mask,
                   int curveCount) {
    const bool drawn = curveCount != 0 && !ref.empty();
    const MaskScale s = drawn ? NiceMaskScale(ref, mask, curveCount) : MaskScale{};
    OwnCanvasStyle style;
    style.FontSize = 8;
    style.LegendFromRight = 0;
    style.LegendLeft = 120;
    const OwnCanvasFrame f = MaskFrame(s, w, h);
    // Pen width 2 is left set here, as the drawing path below also leaves it after the legend.
    if (!drawn) {
        // An empty box: the frame alone.
        c.SetPenColor(Black);
        c.SetPenWidth(1);
        c.SetBrushColor(White);
        c.Rectangle(0, 0, w, h);
        c.SetPenWidth(2);
        return true;
    }
    const bool valid = DrawOwnCanvasPlot(c, f, {s.StepX, s.StepY}, {}, style);
    // points is sized before the loop, and each inner vector is filled before its data() goes into
    // curves, so those pointers stay valid. Adding to points afterwards could move them.
    std::vector<std::vector<Point2DType>> points(static_cast<std::size_t>(curveCount));
    std::vector<OwnCanvasCurve> curves;
    for (int i = 0; i < curveCount; ++i) {
        for (const MaskPoint& p : *Curve(ref, mask, i)) points[static_cast<std::size_t>(i)].push_back({p.Time, p.Voltage});
        curves.push_back({points[static_cast<std::size_t>(i)].data(), static_cast<int>(points[static_cast<std::size_t>(i)].size()),
                          CurveColors[i], CurveNames[i]});
    }
    // When the plot kit reports that the frame could not be drawn, the curves are skipped and the
    // problem text is centred instead. The legend is drawn either way.
    if (valid) {
        for (int i = 0; i < curveCount; ++i) {
            c.SetPenColor(CurveColors[i]);
            // The reference is solid at width 2 and marked at its points; the lower limit is
            // dashed and the upper limit dash-dotted, both at width 1.
            c.SetPenWidth(i == 0 ? 2 : 1);
            c.SetPenStyle(i == 0 ? PortPenStyle::Solid : i == 1 ? PortPenStyle::Dash : PortPenStyle::DashDot);
            DrawOwnCanvasCurve(c, f, curves[static_cast<std::size_t>(i)],
                               i == 0 ? OwnCurveForm::MarkedPoints : OwnCurveForm::Polyline);
        }
    } else {
        c.SetFontColor(Black);
        c.TextOut(w / 2 - c.TextWidth(MaskScaleProblemText) / 2, h / 2, MaskScaleProblemText);
    }
    // The legend is written at 12 points, then the font returns to 8 to match style.FontSize.
    c.SetFontSize(12);
    c.SetPenWidth(2);
    DrawOwnCanvasLegend(c, f, curves, style);
    c.SetFontSize(8);
    return valid;
}

void DrawMaskClick(CanvasPort& c, int w, int h, const MaskScale& s, int x, int y) {
    // The click is mapped back through the same frame the graph used.
    const Point2DType p = OwnCanvasPixelToData(MaskFrame(s, w, h), {static_cast<double>(x), static_cast<double>(y)});
    const double t = p.x, v = p.y;
    c.SetPenColor(Black);
    c.SetPenWidth(1);
    c.SetPenStyle(PortPenStyle::Solid);
    c.Ellipse(x - 3, y - 3, x + 3, y + 3);
    const std::string text = "(" + FormatEngValue(t, 2) + " ; " + FormatEngValue(v, 2) + ")";
    // The label sits 65 pixels left of the click when there is room. It goes 5 pixels below the
    // click, or 5 above when the click is within 15 pixels of the bottom.
    c.TextOut(x > 65 ? x - 65 : x, y < h - 15 ? y + 5 : y - 5, text);
}
