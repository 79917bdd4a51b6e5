/*
 * Draws the S parameter chart onto a canvas port: a white frame, then either a Cartesian plot with
 * a dashed and dotted grid and numbered axes or a Smith chart whose grid comes from the plot
 * engine, then a legend. Adjust must run with the paint box size first, because the pixel mapping
 * and the Smith centre and radius read PaintWidth and PaintHeight. Draw is the entry point:
 * DrawCartesian first fills the Data bounds through ComputeDataBounds, then sets the Axis bounds
 * that PlotToScreen, ScreenToPlot, the grid and the cursor read-out all use. Colours come from one
 * running count over simulated then measured curves, so the legend's row k has the colour of the
 * k-th curve drawn. Free helpers build curve points from a set of conversions, name curves and
 * choose grid steps.
 */
#include "sparam/viewer/sparam_chart.h"

#include "plot/Graph2D.h"
#include "plot/axis_scale.h"
#include "plot/number_format.h"
#include "plot/own_canvas_interaction.h"
#include "plot/pixel.h"
#include "util/eng_number.h"
#include "util/rounding.h"
#include "util/scalar_math.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr TColor Black = 0x000000, White = 0xFFFFFF;

// Red, green, blue of the 20 curve colours.
constexpr unsigned char Colors[SParamColorCount][3] = {
    {255, 0, 0},     {0, 205, 0},     {0, 0, 255},     {255, 176, 15},  {255, 0, 255},
    {0, 255, 255},   {0, 0, 0},       {8, 8, 240},     {8, 0, 248},     {8, 0, 248},
    {170, 170, 170}, {160, 160, 160}, {160, 160, 160}, {160, 10, 160},  {160, 160, 255},
    {10, 160, 10},   {10, 255, 160},  {255, 160, 160}, {10, 255, 255},  {255, 255, 10}};

// Zero counts as positive here, giving 1 just as any positive value does.
int SignMode(double v) { return v < 0 ? -1 : 1; }

// Grid and curve loops stop after this many lines: typed bounds far apart
// would otherwise draw millions of lines nobody could see.
constexpr int MaxGridLines = 2000;

// Decades from lo up to hi, both ends included (the grid's line count).
int DecadeCount(double lo, double hi) {
    // Example: lo 1e6, hi 1e9 gives r 1000, divided three times down to 1, so c ends at 4 (lines
    // at 1e6, 1e7, 1e8 and 1e9). A non-finite ratio, as with lo at zero, gives 0, so no decade
    // lines are drawn.
    int c = 1;
    double r = hi / lo;
    if (!std::isfinite(r)) return 0;
    while (r > 1 && c < MaxGridLines) {
        ++c;
        r /= 10;
    }
    return c;
}

// A box over a canvas for the plot engine's Smith chart grid.
class CanvasBox : public PlotBox {
public:
    // SetColor and Defer do nothing, so the engine's colour requests are dropped and deferred work
    // is discarded; the grid is drawn with the pen DrawSmith set beforehand.
    CanvasBox(CanvasPort& c, int w, int h) : c_(c), w_(w), h_(h) {}
    int Width() const override { return w_; }
    int Height() const override { return h_; }
    CanvasPort& Canvas() override { return c_; }
    void SetColor(TColor) override {}
    void Defer(std::function<void()>) override {}

private:
    CanvasPort& c_;
    int w_, h_;
};

// A circle of radius r centred on p, filled with the current brush.
void Mark(CanvasPort& c, PortPoint p, int r) { c.Ellipse(p.x - r, p.y - r, p.x + r, p.y + r); }

}  // namespace

// Index is 1-based and wraps every 20: index 1 and index 21 both give the first entry. The double
// modulo keeps zero and negative indices in range, so index 0 gives the last entry.
TColor SParamCurveColor(int index) {
    const auto& c = Colors[((index - 1) % SParamColorCount + SParamColorCount) % SParamColorCount];
    return plat::RGBColor(c[0], c[1], c[2]);
}

// For S conversions the two parts are joined by a space. For Z the first part's leading letter
// becomes Z, so "S21" and "Mag" give "Z21 Mag". Any other conversion value gives an empty name.
std::string MakeCurveName(const std::string& first, const std::string& second, int conversion) {
    if (conversion == ConvS || conversion == ConvMixedS) return first + " " + second;
    if (conversion == ConvZ || conversion == ConvMixedZ) return "Z" + first.substr(std::min<std::size_t>(1, first.size())) + " " + second;
    return {};
}

// Only the leading letter changes: Z for either Z conversion, S for every other value. An empty
// name becomes just "S" or "Z".
std::string RenameCurve(const std::string& name, int conversion) {
    const bool z = conversion == ConvZ || conversion == ConvMixedZ;
    return (z ? "Z" : "S") + name.substr(std::min<std::size_t>(1, name.size()));
}

// Unknown conversion values fall back to S. The pointer returned may be null when that set was not
// given.
const SParamSet* SParamSets::Of(int conversion) const {
    switch (conversion) {
    case ConvZ: return Z;
    case ConvMixedS: return MixedS;
    case ConvMixedZ: return MixedZ;
    default: return S;
    }
}

// k and f are 1-based. A Smith display ignores the form and reads the Z set, or the mixed Z set
// for mixed conversions, turning each value into a chart point against the reference impedance. A
// Cartesian display takes x from the S set's frequency at the same index and y from ConvertValue.
// Only as many points as the shorter of the two sets are used. A null set, a missing S set, or a k
// beyond either set's parameter count gives no points.
std::vector<Point2DType> SParamCurvePoints(const SParamSets& sets, int k, int form, int conversion,
                                           SParamDisplay display, double reference) {
    std::vector<Point2DType> points;
    const bool smith = display == SParamDisplay::Smith;
    const SParamSet* from = smith ? (conversion >= ConvMixedS ? sets.MixedZ : sets.Z) : sets.Of(conversion);
    if (!from || !sets.S || k < 1 || k > from->ParamCount() || k > sets.S->ParamCount()) return points;
    const int n = std::min(from->PointCount(), sets.S->PointCount());
    points.reserve(static_cast<std::size_t>(n));
    for (int f = 1; f <= n; ++f) {
        const SType& v = from->At(k, f);
        points.push_back(smith ? SmithPoint(v, reference) : Point2DType{sets.S->At(k, f).freq, ConvertValue(v, form)});
    }
    return points;
}

const char* ChartProblemMessage(ChartProblem p) {
    switch (p) {
    case ChartProblem::LogAxis: return LogAxisProblemMessage;
    case ChartProblem::Scale: return ScaleProblemMessage;
    default: return "";
    }
}

// Two stages. The span is first rounded up to 1, 2, 2.5, 5 or 10 times its decade, and that width
// is then cut into about four to ten steps. Example: a span of 11.1 (mantissa 1.11) rounds up to
// 20; mantissa 2 then gives a step of 0.25 × 10 = 2.5.
double SParamNiceStep(double span) {
    const auto rounded = [](double m, int e) {
        const double p = std::pow(10.0, e);
        if (m >= 5) return 10 * p;
        if (m >= 2.5) return 5 * p;
        if (m >= 2) return 2.5 * p;
        if (m > 1) return 2 * p;
        return p;
    };
    const double w = rounded(DecadeMantissa(span), DecadeExponent(span));
    const double m = DecadeMantissa(w);
    const double p = std::pow(10.0, DecadeExponent(w));
    if (m >= 5) return p;
    if (m >= 2.5) return 0.5 * p;
    if (m >= 2) return 0.25 * p;
    if (m > 1) return 0.2 * p;
    return 0.1 * p;
}


// The Smith radius leaves 100 px on each side of the shorter dimension. An 800×600 box gives
// centre (400, 300) and radius 200. A box under 200 px on its shorter side gives a radius of zero
// or less.
void SParamChart::Adjust(int width, int height) {
    PaintWidth = width;
    PaintHeight = height;
    SmithCenterX = width / 2;
    SmithCenterY = height / 2;
    SmithRadius = std::min(width, height) / 2 - 100;
}

// The plot area keeps 10 px margins on every side, and y grows upward. A fraction of 0 maps to
// pixel row PaintHeight-10 and 1 maps to row 10. A non-finite pixel gives no point, and callers
// skip it.
std::optional<PortPoint> SParamChart::PlotToScreen(Point2DType p, bool xLog, bool yLog) const {
    const double u = AxisFraction(p.x, AxisXMin, AxisXMax, !xLog);
    const double v = AxisFraction(p.y, AxisYMin, AxisYMax, !yLog);
    const Point2DType px{(PaintWidth - 20) * u + 10, (PaintHeight - 10) - (PaintHeight - 20) * v};
    if (!IsFinitePoint(px)) return std::nullopt;
    return PixelPoint(px);
}

// Inverse of PlotToScreen's mapping, with no clamping, so a click in the margin gives values
// outside the axis window.
Point2DType SParamChart::ScreenToPlot(int px, int py, bool xLog, bool yLog) const {
    const double u = (px - 10.0) / (PaintWidth - 20);
    const double v = ((PaintHeight - 10.0) - py) / (PaintHeight - 20);
    return {AxisValue(u, AxisXMin, AxisXMax, !xLog), AxisValue(v, AxisYMin, AxisYMax, !yLog)};
}

// One unit of p spans SmithRadius pixels. p.y is added to the row, so a positive p.y lands below
// the centre.
std::optional<PortPoint> SParamChart::SmithToScreen(Point2DType p) const {
    const Point2DType px{SmithCenterX + SmithRadius * p.x, SmithCenterY + SmithRadius * p.y};
    if (!IsFinitePoint(px)) return std::nullopt;
    return PixelPoint(px);
}

// The frame is always cleared. With no curves the call returns at once and leaves the Axis bounds
// from the previous draw. The Smith path never reports a problem. LastCartesianProblem changes
// only on Cartesian draws. The legend is drawn only when there is no problem, so a failed scale
// leaves an empty frame.
ChartProblem SParamChart::Draw(CanvasPort& c, const SParamChartInput& in) {
    c.SetPenColor(Black);
    c.SetPenWidth(1);
    c.SetPenStyle(PortPenStyle::Solid);
    c.SetBrushColor(White);
    c.SetFontColor(Black);
    c.Rectangle(0, 0, PaintWidth, PaintHeight);
    c.SetPenWidth(2);
    const bool curves = (in.Simu && !in.Simu->empty()) || (in.Meas && !in.Meas->empty());
    if (!curves) return ChartProblem::None;
    ChartProblem problem = ChartProblem::None;
    if (in.Display == SParamDisplay::Smith) {
        DrawSmith(c, in);
    } else {
        problem = DrawCartesian(c, in);
        LastCartesianProblem = problem;
    }
    if (problem == ChartProblem::None) DrawLegend(c, in);
    return problem;
}

// The X extent of each kind comes from its first curve alone, taking the first and last points as
// its lowest and highest frequencies. Y takes every finite point of every curve. The call returns
// false unless some finite y and some finite X extent were found. A simulated curve with one point
// widens X by 1 on each side, so a lone 1e6 gives 999999 to 1000001.
bool SParamChart::ComputeDataBounds(const SParamChartInput& in) {
    bool any = false, xSet = false;
    const auto take = [&](const std::vector<SParamCurve>& curves, bool simulated) {
        for (std::size_t i = 0; i < curves.size(); ++i) {
            const std::vector<Point2DType>& pts = curves[i].Points;
            if (i == 0 && !pts.empty()) {
                // The frequency extent of a kind: its first curve's first and last points.
                const double lo = pts.front().x, hi = pts.back().x;
                if (std::isfinite(lo) && std::isfinite(hi)) {
                    DataXMin = xSet ? std::min(DataXMin, lo) : lo;
                    DataXMax = xSet ? std::max(DataXMax, hi) : hi;
                    xSet = true;
                }
            }
            for (const Point2DType& p : pts) {
                if (!std::isfinite(p.y)) continue;
                DataYMin = any ? std::min(DataYMin, p.y) : p.y;
                DataYMax = any ? std::max(DataYMax, p.y) : p.y;
                any = true;
            }
            if (simulated && pts.size() == 1) {
                DataXMin -= 1;
                DataXMax += 1;
            }
        }
    };
    if (in.Simu) take(*in.Simu, true);
    if (in.Meas) take(*in.Meas, false);
    return any && xSet;
}

// Typed bounds are used as given, but the Scale check below still fails when there is no data
// extent. The log check comes first, so a non-positive bound on a log axis reports LogAxis rather
// than Scale. Equal bounds are widened by 0.5 on each side after that check: a Y of 3 to 3 becomes
// 2.5 to 3.5.
ChartProblem SParamChart::DrawCartesian(CanvasPort& c, const SParamChartInput& in) {
    const bool bounds = ComputeDataBounds(in);
    if (in.ManualBounds) {
        AxisXMin = in.XMin;
        AxisXMax = in.XMax;
        AxisYMin = in.YMin;
        AxisYMax = in.YMax;
    } else {
        if (!bounds) return ChartProblem::Scale;
        // A linear axis follows the data (whole grid steps around it); a pair
        // within round-off of one value spans as one value does. A log axis
        // takes the decades that hold the data, and one frequency (or one
        // value) the plot kit's window around it.
        const auto logWindow = [](double lo, double hi, double& min, double& max) {
            // Data that is not positive, or does not spread, gets its decade floor and ceiling
            // instead of the plot kit's log window.
            if (lo > 0 && !IsSpreadPair(lo, hi)) {
                const AxisScale a = AutoLogAxis(lo, hi);
                min = a.WindowMin;
                max = a.WindowMax;
            } else {
                min = FloorDecade(lo, SignMode(lo));
                max = CeilDecade(hi, SignMode(hi));
            }
        };
        if (in.XLog) {
            logWindow(DataXMin, DataXMax, AxisXMin, AxisXMax);
        } else {
            const AxisScale x = AutoLinearAxis(DataXMin, DataXMax);
            AxisXMin = x.WindowMin;
            AxisXMax = x.WindowMax;
        }
        if (in.YLog) {
            logWindow(DataYMin, DataYMax, AxisYMin, AxisYMax);
        } else if (!IsSpreadPair(DataYMin, DataYMax)) {
            const AxisScale y = AutoLinearAxis(DataYMin, DataYMax);
            AxisYMin = y.WindowMin;
            AxisYMax = y.WindowMax;
        } else {
            // Example: Y data from -3.2 to 7.9 has span 11.1 and step 2.5, giving a window from
            // floor(-1.28) × 2.5 = -5 to ceil(3.16) × 2.5 = 10. The grid draws its lines with the
            // same step.
            const double span = DataYMax - DataYMin;
            const double s = SParamNiceStep(span == 0 ? 1 : span);
            AxisYMin = std::floor(DataYMin / s) * s;
            AxisYMax = std::ceil(DataYMax / s) * s;
        }
    }
    // This is tested on the bounds before the 0.5 widening below.
    const bool logProblem = (in.XLog && (AxisXMin <= 0 || AxisXMax <= 0)) || (in.YLog && (AxisYMin <= 0 || AxisYMax <= 0));
    if (AxisXMin == AxisXMax) {
        AxisXMax += 0.5;
        AxisXMin -= 0.5;
    }
    if (AxisYMin == AxisYMax) {
        AxisYMax += 0.5;
        AxisYMin -= 0.5;
    }
    const bool finite = std::isfinite(AxisXMin) && std::isfinite(AxisXMax) && std::isfinite(AxisYMin) &&
                        std::isfinite(AxisYMax);
    if (logProblem) return ChartProblem::LogAxis;
    if (!bounds || !finite || AxisXMin >= AxisXMax || AxisYMin >= AxisYMax || DataXMin > DataXMax)
        return ChartProblem::Scale;

    c.SetPenWidth(1);
    c.SetPenColor(Black);
    c.SetPenStyle(PortPenStyle::Dash);
    DrawCartesianGrid(c, in);
    c.SetPenStyle(PortPenStyle::Solid);
    c.SetPenWidth(in.PrintMode ? 2 : 1);
    c.SetBrushColor(White);
    int color = 0;
    // Points outside the window are skipped, not clipped. started stays true across them, so a
    // curve that leaves the window and comes back is joined by one straight segment.
    for (const auto* kind : {in.Simu, in.Meas}) {
        if (!kind) continue;
        for (const SParamCurve& curve : *kind) {
            c.SetPenColor(SParamCurveColor(++color));
            bool started = false;
            for (const Point2DType& p : curve.Points) {
                if (!(p.x >= AxisXMin && p.x <= AxisXMax && p.y >= AxisYMin && p.y <= AxisYMax)) continue;
                const std::optional<PortPoint> px = PlotToScreen(p, in.XLog, in.YLog);
                if (!px) continue;
                if (started)
                    c.LineTo(px->x, px->y);
                else
                    c.MoveTo(px->x, px->y);
                started = true;
                // On screen each point gets a small circle, and the pen is moved back to the
                // point's centre so the next LineTo starts from the point. Print mode draws bare
                // lines.
                if (curve.Points.size() == 1) {  // a lone point has no line to show it: a dot of its colour
                    c.SetBrushColor(SParamCurveColor(color));
                    Mark(c, *px, 3);
                    c.SetBrushColor(White);
                } else if (!in.PrintMode) {
                    Mark(c, *px, 2);
                    c.MoveTo(px->x, px->y);
                }
            }
        }
    }
    return ChartProblem::None;
}

void SParamChart::DrawCartesianGrid(CanvasPort& c, const SParamChartInput& in) const {
    c.SetFontSize(in.PrintMode ? 14 : 12);
    c.SetFontColor(Black);
    c.SetBrushStyle(PortBrushStyle::Clear);
    // Same mapping as PlotToScreen, without rounding to pixels, so grid ends can lie outside the
    // box.
    const auto pixelOf = [&](double x, double y) {
        const Point2DType u{(PaintWidth - 20) * AxisFraction(x, AxisXMin, AxisXMax, !in.XLog) + 10,
                            (PaintHeight - 10) - (PaintHeight - 20) * AxisFraction(y, AxisYMin, AxisYMax, !in.YLog)};
        return u;
    };
    const auto line = [&](Point2DType a, Point2DType b, bool truncate) {
        if (!IsFinitePoint(a) || !IsFinitePoint(b)) return;
        if (truncate) {
            c.MoveTo(PixelTrunc(a.x), PixelTrunc(a.y));
            c.LineTo(PixelTrunc(b.x), PixelTrunc(b.y));
        } else {
            c.MoveTo(Pixel(a.x), Pixel(a.y));
            c.LineTo(Pixel(b.x), Pixel(b.y));
        }
    };
    const auto text = [&](Point2DType at, int dx, int dy, const std::string& s, bool truncate) {
        if (!IsFinitePoint(at)) return;
        // A number at the right end stays whole inside the box.
        const int x = std::min((truncate ? PixelTrunc(at.x) : Pixel(at.x)) + dx, PaintWidth - c.TextWidth(s) - 2);
        c.TextOut(x, (truncate ? PixelTrunc(at.y) : Pixel(at.y)) + dy, s);
    };

    // The grid's X range and step.
    double xLo = 0, xHi = 0, xStep = 0;
    if (in.XLog) {
        xLo = FloorDecade(AxisXMin, SignMode(AxisXMin));
        xHi = CeilDecade(AxisXMax, SignMode(AxisXMax));
    } else if (AxisXMax > AxisXMin) {
        // Lines at whole steps from the window's left edge on.
        xStep = LinearGridStep(AxisXMin, AxisXMax);
        // The 1e-9 tolerance keeps a bound that is a whole multiple from being skipped because of
        // round-off. With AxisXMin 20 and step 10, the quotient 1.999999999 ceils to 2, so the
        // first line falls at 20.
        xLo = std::ceil(AxisXMin / xStep - 1e-9) * xStep;
        xHi = AxisXMax;
    }
    // The grid's Y range and step.
    double yLo = 0, yHi = 0, yStep = 0;
    if (in.YLog) {
        yLo = FloorDecade(AxisYMin, SignMode(AxisYMin));
        yHi = CeilDecade(AxisYMax, SignMode(AxisYMax));
    } else {
        const double span = AxisYMax - AxisYMin;
        yStep = SParamNiceStep(span == 0 ? 1 : span);
        yLo = std::floor(AxisYMin / yStep) * yStep;
        yHi = std::ceil(AxisYMax / yStep) * yStep;
    }

    // Vertical lines and their labels.
    if (in.XLog) {
        const int n = DecadeCount(xLo, xHi);
        // Each decade gets a dashed, labelled line and dotted lines at 2 to 9 times its value. The
        // dotted lines reach only to AxisYMax, while the dashed ones reach to yHi.
        for (int k = 0; k < n; ++k) {
            const double x = std::pow(10.0, k) * xLo;
            c.SetPenStyle(PortPenStyle::Dash);
            line(pixelOf(x, yLo), pixelOf(x, yHi), true);
            text(pixelOf(x, yLo), -5, -15, MantissaExponentText(x, 2, false), true);
            c.SetPenStyle(PortPenStyle::Dot);
            for (int j = 2; j <= 9; ++j) line(pixelOf(j * x, yLo), pixelOf(j * x, AxisYMax), true);
        }
        c.SetPenStyle(PortPenStyle::Dash);
    } else if (xStep > 0) {
        // The loop stops just short of xHi, so no line is drawn on the right edge of the window.
        for (int k = 0; k < MaxGridLines; ++k) {
            const double x = LinearGridValue(xLo, k, xStep);
            if (x >= xHi - 1e-9 * xStep) break;
            line(pixelOf(x, yLo), pixelOf(x, yHi), true);
            text(pixelOf(x, yLo), 0, -15, MantissaExponentText(x, 2, false), true);
        }
    }
    const Point2DType title = pixelOf(in.XLog || xStep > 0 ? xHi : AxisXMax, yLo);
    if (IsFinitePoint(title))
        // Above the row of frequency labels, not over the last of them.
        c.TextOut(PaintWidth - (in.PrintMode ? 100 : 85), PixelTrunc(title.y) - (in.PrintMode ? 45 : 35), "Frequency");

    // Horizontal lines and their labels.
    const double xa = in.XLog ? xLo : AxisXMin, xb = in.XLog ? xHi : AxisXMax;
    if (in.YLog) {
        const int n = DecadeCount(yLo, yHi);
        for (int k = 0; k < n; ++k) {
            const double y = std::pow(10.0, k) * yLo;
            c.SetPenStyle(PortPenStyle::Dash);
            line(pixelOf(xa, y), pixelOf(xb, y), false);
            const Point2DType at = pixelOf(xa, y);
            if (IsFinitePoint(at)) {
                // The lowest decade's number would fall below the box: it
                // stands above its line and the row of frequency numbers.
                const std::string label = FormatTrimmedDecimals(y, 3);
                const int h = c.TextHeight(label);
                // Example: with a height of 600, a label 14 px tall and a line at row 590, 590 + 2
                // + 14 exceeds 600, so the text goes at row 559.
                const int top = Pixel(at.y) + 2 + h > PaintHeight ? Pixel(at.y) - 17 - h : Pixel(at.y) + 2;
                c.TextOut(10, top, label);
            }
            c.SetPenStyle(PortPenStyle::Dot);
            for (int j = 2; j <= 9; ++j) line(pixelOf(xa, j * y), pixelOf(xb, j * y), false);
        }
        c.SetPenStyle(PortPenStyle::Dash);
    } else {
        // Lines start at k = 1, so the bottom line at yLo gets no line or label. A window from -5
        // to 10 with step 2.5 gives six lines, from -2.5 up to 10.
        const int n = std::min(MaxGridLines, RoundToInt((yHi - yLo) / yStep));
        for (int k = 1; k <= n; ++k) {
            const double y = yLo + k * yStep;
            line(pixelOf(xa, y), pixelOf(xb, y), false);
            const Point2DType at = pixelOf(xa, y);
            if (IsFinitePoint(at)) c.TextOut(10, Pixel(at.y) + 2, FormatTrimmedDecimals(y, 3));
        }
    }
    c.SetBrushStyle(PortBrushStyle::Solid);
}

void SParamChart::DrawSmith(CanvasPort& c, const SParamChartInput& in) const {
    c.SetPenWidth(1);
    c.SetPenColor(Black);
    c.SetPenStyle(PortPenStyle::Dash);
    c.SetBrushStyle(PortBrushStyle::Clear);
    c.SetFontSize(10);
    // The chart's grid is the plot engine's.
    CanvasBox box(c, PaintWidth, PaintHeight);
    // The engine draws into the local box only for this call; MyPaintBox is cleared before the box
    // goes out of scope.
    Graph2D engine(nullptr, 0);
    engine.MyPaintBox = &box;
    engine.Xc_Smith = SmithCenterX;
    engine.Yc_Smith = SmithCenterY;
    engine.R_smith = SmithRadius;
    engine.DrawSmithDiag();
    engine.MyPaintBox = nullptr;
    c.SetBrushStyle(PortBrushStyle::Solid);
    c.SetBrushColor(White);
    c.SetPenWidth(1);
    c.SetPenStyle(PortPenStyle::Solid);
    int color = 0;
    for (const auto* kind : {in.Simu, in.Meas}) {
        if (!kind) continue;
        for (const SParamCurve& curve : *kind) {
            // Curves of frequency pairs are not drawn here, but they still use up a colour, so the
            // legend's colours stay matched.
            c.SetPenColor(SParamCurveColor(++color));
            if (curve.FrequencyPairs) continue;
            bool started = false;  // a point without a pixel breaks the chain
            for (const Point2DType& p : curve.Points) {
                const std::optional<PortPoint> px = SmithToScreen(p);
                if (!px) {
                    // Unlike the Cartesian plot, a point without a pixel breaks the line, so no
                    // segment spans the gap.
                    started = false;
                    continue;
                }
                if (started)
                    c.LineTo(px->x, px->y);
                else
                    c.MoveTo(px->x, px->y);
                started = true;
                Mark(c, *px, 2);
                c.MoveTo(px->x, px->y);
            }
        }
    }
}

// Rows are 20 px apart, starting at y = 30. Each row has a sample line from x 60 to 100 with a dot
// at 80 and the name at 110, raised 8 px to centre on the line. Rows run over both kinds, so they
// share the curves' colour count.
void SParamChart::DrawLegend(CanvasPort& c, const SParamChartInput& in) const {
    c.SetFontColor(Black);
    c.SetBrushColor(White);
    c.SetPenStyle(PortPenStyle::Solid);
    int row = 0;
    for (const auto* kind : {in.Simu, in.Meas}) {
        if (!kind) continue;
        const std::string prefix = kind == in.Simu ? "Simu. " : "Meas. ";
        for (const SParamCurve& curve : *kind) {
            ++row;
            c.SetPenColor(SParamCurveColor(row));
            const int y = 20 * row + 10;
            c.MoveTo(60, y);
            c.LineTo(100, y);
            Mark(c, {80, y}, 2);
            c.SetBrushStyle(PortBrushStyle::Clear);
            c.TextOut(110, y - 8, prefix + curve.Name);
            c.SetBrushStyle(PortBrushStyle::Solid);
        }
    }
}

// The click pixel goes back through ScreenToPlot with the last Axis bounds. x is shown with no
// decimals and y with up to three. The text sits 65 px to the left unless the click is within 65
// px of the left edge, and above the point when the click is within 15 px of the bottom. The text
// written is returned.
std::string SParamChart::DrawCartesianReadOut(CanvasPort& c, int x, int y, bool xLog, bool yLog) const {
    const Point2DType p = ScreenToPlot(x, y, xLog, yLog);
    c.SetPenColor(Black);
    c.SetPenWidth(1);
    c.SetPenStyle(PortPenStyle::Solid);
    Mark(c, {x, y}, 3);
    c.SetFontColor(Black);
    const std::string text = "(" + FormatRealWithPattern("%.0f", p.x) + " ; " + FormatTrimmedDecimals(p.y, 3) + ")";
    c.TextOut(x > 65 ? x - 65 : x, y < PaintHeight - 15 ? y + 5 : y - 5, text);
    return text;
}

// Scans simulated curves, then measured ones, skipping frequency pair curves just as DrawSmith
// does. On equal distance the later point wins, since only a strictly larger distance is skipped.
// The curve and point indices returned are 1-based. No drawable point gives no result.
std::optional<SParamChart::Nearest> SParamChart::NearestSmithPoint(const std::vector<SParamCurve>& simu,
                                                                   const std::vector<SParamCurve>& meas, int x,
                                                                   int y) const {
    std::optional<Nearest> best;
    double bestDistance = 0;
    for (int kind = 0; kind < 2; ++kind) {
        const std::vector<SParamCurve>& curves = kind == 0 ? simu : meas;
        for (std::size_t c = 0; c < curves.size(); ++c) {
            if (curves[c].FrequencyPairs) continue;
            for (std::size_t f = 0; f < curves[c].Points.size(); ++f) {
                const std::optional<PortPoint> px = SmithToScreen(curves[c].Points[f]);
                if (!px) continue;
                const double d = std::hypot(static_cast<double>(x - px->x), static_cast<double>(y - px->y));
                if (best && d > bestDistance) continue;
                bestDistance = d;
                best = Nearest{kind == 1, static_cast<int>(c) + 1, static_cast<int>(f) + 1, *px};
            }
        }
    }
    return best;
}

// Frequency, magnitude and phase come from the record the caller passes, not from the chart's
// points. The text is always placed 65 px left of the mark.
std::string SParamChart::DrawSmithReadOut(CanvasPort& c, PortPoint at, const SType& record) {
    c.SetPenColor(Black);
    c.SetPenWidth(1);
    c.SetPenStyle(PortPenStyle::Solid);
    Mark(c, at, 3);
    c.SetFontColor(Black);
    const std::string text = "(" + MantissaExponentText(record.freq, 2, true) + " ; " +
                             FormatTrimmedDecimals(record.mag, 3) + " ; " + FormatTrimmedDecimals(record.phase, 3) + ")";
    c.TextOut(at.x - 65, at.y + 5, text);
    return text;
}
