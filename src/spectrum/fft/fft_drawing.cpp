/*
 * Draws the frequency and time plots of the FFT window onto a canvas port, and flags spectrum
 * peaks and harmonics for those plots. DrawFreqData sets the level range and grid from the display
 * mode and builds a linear or logarithmic frequency grid. It then draws the limit lines named by
 * the limit text, each shown plane's curve and the titles, and returns the scale it filled in with
 * a status text. DrawTimeData does the same for voltage against time, adding the criterion levels
 * and mask in the V(t) mode. ExtractPeaks and MarkHarmonics write the energyPeak and energyHarm
 * flags that DrawPlaneCurve labels when peaks are shown.
 */
#include "spectrum/fft/fft_drawing.h"

#include "schematic/spice_names.h"
#include "util/eng_number.h"
#include "util/ascii.h"

#include <algorithm>
#include <cmath>

namespace {

// The canvas with the window's drawing primitives.
class Painter {
public:
    // These settings are the defaults the other methods return to: Title goes back to size 9, and
    // DottedLine and DashedLine go back to a solid pen.
    Painter(CanvasPort& c, TColor grid) : c_(c), grid_(grid) {
        c_.SetFontName("Arial");
        c_.SetFontSize(9);
        c_.SetPenWidth(1);
        c_.SetPenStyle(PortPenStyle::Solid);
    }
    // Pen and brush get the same colour, so the Line, Marker and FillCurrent calls that follow all
    // use it.
    void Color(TColor col) {
        c_.SetPenMode(PortPenMode::Copy);
        c_.SetPenColor(col);
        c_.SetBrushColor(col);
    }
    // This leaves the pen and brush white, so any caller drawing after a Text call must set its
    // colour again; DrawPlaneCurve calls Color once per bin for this reason.
    void Text(int x, int y, TColor col, const std::string& t) {
        Color(FftWhite);
        c_.SetFontColor(col);
        c_.TextOut(x, y, t);
    }
    int Width(const std::string& t) const { return c_.TextWidth(t); }
    void Title(int x, int y, TColor col, const std::string& t) {
        c_.SetFontSize(11);
        Text(x, y, col, t);
        c_.SetFontSize(9);
    }
    void Line(int x1, int y1, int x2, int y2) {
        c_.MoveTo(x1, y1);
        c_.LineTo(x2, y2);
    }
    // The second line one pixel higher makes the line two pixels thick.
    void ThickLine(int x1, int y1, int x2, int y2) {
        Line(x1, y1, x2, y2);
        Line(x1, y1 - 1, x2, y2 - 1);
    }
    // The pen colour is always the grid colour and stays that way afterwards; only the style is
    // restored.
    void DottedLine(int x1, int y1, int x2, int y2) {
        c_.SetPenStyle(PortPenStyle::Dot);
        c_.SetPenColor(grid_);
        Line(x1, y1, x2, y2);
        c_.SetPenStyle(PortPenStyle::Solid);
    }
    // Unlike DottedLine, this keeps the current pen colour.
    void DashedLine(PortPenStyle style, int x1, int y1, int x2, int y2) {
        c_.SetPenStyle(style);
        Line(x1, y1, x2, y2);
        c_.SetPenStyle(PortPenStyle::Solid);
    }
    void FillCurrent(int x1, int y1, int x2, int y2) { c_.FillRect(x1, y1, x2, y2); }
    // The marker of a point of a plane: a square (planes 0 and 3), a diagonal
    // cross (1), a plus (2), none for the others.
    void Marker(int plane, int x, int y) {
        switch (plane) {
        case 0:
        case 3:
            Line(x - 1, y - 1, x - 1, y + 1);
            Line(x - 1, y + 1, x + 1, y + 1);
            Line(x + 1, y + 1, x + 1, y - 1);
            Line(x + 1, y - 1, x - 1, y - 1);
            break;
        case 1:
            Line(x - 2, y - 2, x + 2, y + 2);
            Line(x + 2, y - 2, x - 2, y + 2);
            break;
        case 2:
            Line(x - 2, y, x + 3, y);
            Line(x, y + 2, x, y - 2);
            break;
        default: break;
        }
    }

private:
    CanvasPort& c_;
    TColor grid_;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The result is the ok flag from ParseSpiceReal; value holds whatever that call leaves in it,
// within the given minimum, maximum and default.
bool Read(const std::string& text, double minimum, double maximum, double def, double& value) {
    bool ok = false;
    ParseSpiceReal(text, value, ok, minimum, maximum, def);
    return ok;
}

// A bin at or below NoBinValue, or one that is NaN or infinite, counts as empty and is never
// drawn.
bool HasValue(double e) { return e > NoBinValue && std::isfinite(e); }

// Each plane gets a row 15 pixels apart, 200 pixels from the right edge; for example plane 2 gets
// a 20-pixel line at y 45 and its name at y0 = 40.
void DrawLegend(Painter& p, const FftView& v, int plane, int width) {
    const TColor colour = v.curveColors[plane];
    const int x0 = width - 200, y0 = plane * 15 + 10;
    p.Color(colour);
    p.Line(x0 - 25, y0 + 5, x0 - 5, y0 + 5);
    p.Text(x0, y0, colour, v.curveNames[plane]);
}

// A plane held as points at their own frequencies: each point marked with a
// filled square, joined as lines or drawn as bars.
void DrawPlanePoints(Painter& p, FftData& d, const FftView& v, const FftPlotScale& s, int plane, int width) {
    const std::vector<FftFreqPoint>& points = d.planePoints[plane];
    const int b = s.Bottom();
    bool first = true;
    int px = 0, py = 0;
    const FftFreqPoint* highest = nullptr;
    p.Color(v.curveColors[plane]);
    for (const FftFreqPoint& q : points) {
        if (!HasValue(q.value)) continue;
        const int x = s.FreqToPixel(q.freqMHz);
        // The one-pixel shift down matches the one DrawPlaneCurve uses for bins.
        const int y = s.PlaneValueToPixel(d.planeLinearY[plane], q.value) + 1;
        if (v.drawAsLines && !first) p.Line(px, py, x, y);
        // In bar mode each point gets a two-pixel-wide bar up from the plot bottom.
        if (!v.drawAsLines) {
            p.Line(x, b, x, y);
            p.Line(x + 1, b, x + 1, y);
        }
        p.FillCurrent(x - 2, y - 2, x + 3, y + 3);
        px = x, py = y;
        first = false;
        // Only a strictly larger value replaces the pointer, so on a tie the first point found is
        // kept.
        if (!highest || q.value > highest->value) highest = &q;
    }
    // With no valued point, localF0 keeps its earlier value.
    if (highest) d.localF0[plane] = highest->freqMHz;
    DrawLegend(p, v, plane, width);
}

// A plane with its own points is drawn by DrawPlanePoints instead. Otherwise energy bins 1 to 8192
// are drawn at i * freqBase, and localF0 and, for plane 0, the status are derived from the highest
// bin.
void DrawPlaneCurve(Painter& p, FftData& d, const FftView& v, const FftPlotScale& s, int plane, bool markMax,
                    FftFreqDrawing& out, int width) {
    if (!d.planePoints[plane].empty()) return DrawPlanePoints(p, d, v, s, plane, width);
    const std::vector<double>& e = d.energy[plane];
    const TColor colour = v.curveColors[plane];
    const int b = s.Bottom();
    bool first = true;
    int px = 0, py = 0;
    for (int i = 1; i <= 8192; ++i) {
        const bool has = HasValue(e[i]);
        // Bin 1 is visited even when empty, but first then stays true, so no segment starts from
        // its y of 0.
        if (!has && i != 1) continue;
        const int x = s.FreqToPixel(i * d.freqBase);
        const int y = has ? s.PlaneValueToPixel(d.planeLinearY[plane], e[i]) + 1 : 0;
        if (i == 1) px = x, py = y;
        p.Color(colour);
        // Bins left of the plot draw nothing but still become the previous point, so the first
        // visible segment starts off the plot.
        if (!first && x > 0) {
            if (v.drawAsLines) {
                p.Line(px, py, x, y);
            } else {
                p.Line(x, b, x, y);
                p.Line(x + 1, b, x + 1, y);
            }
            // With markMax, a bin above both neighbours between bins 3 and fftHalfSize - 3 gets a
            // filled square; every other bin gets the plane's marker.
            if (markMax && i > 2 && i < d.fftHalfSize - 2 && e[i] > e[i - 1] && e[i] > e[i + 1])
                p.FillCurrent(x - 2, y - 2, x + 2, y + 2);
            else
                p.Marker(plane, x, y);
            // The level, frequency and harmonic-number labels stack at 15, 30 and 45 pixels above
            // the point.
            if (d.energyPeak[plane][i] && v.checkShowPeaks) {
                p.Text(x - 20, y - 15, FftSilver, FixedDot(e[i], 3, 1));
                p.Text(x - 20, y - 30, FftBlue, FixedDot(i * d.freqBase, 3, 1));
            }
            if (d.energyHarm[plane][i] != 0 && v.checkShowPeaks)
                p.Text(x - 20, y - 45, FftRed, "x" + std::to_string(d.energyHarm[plane][i]));
        }
        if (has) {
            px = x, py = y;
            first = false;
        }
    }
    // The highest bin from 2 on, and its frequency interpolated from its neighbours.
    int m = 2;
    // The search stops at fftHalfSize or where i + 2 would pass FftBinLast, so e[m + 2] stays in
    // range below.
    for (int i = 3; i <= d.fftHalfSize && i + 2 <= FftBinLast; ++i)
        if (e[i] > e[m]) m = i;
    // The offset is (e[m+1] + e[m+2] - e[m-1] - e[m-2]) / (2 e[m]) bins. With m = 10, e[8..12] =
    // 0.2, 0.4, 1, 0.8, 0.4 it is (0.8 + 0.4 - 0.4 - 0.2) / 2 = 0.3, giving 10.3 * freqBase. If no
    // bin beats bin 2, m stays 2 and f0 is 2 * freqBase.
    d.localF0[plane] = m < 3 ? m * d.freqBase : ((e[m + 1] + e[m + 2] - e[m - 1] - e[m - 2]) / (2 * e[m]) + m) * d.freqBase;
    // The status comes only from plane 0 in FFT mode; plane 0 always gets markMax because planes 0
    // and 1 do.
    if (d.displayMode == modeFFT && markMax && plane == 0) out.status = PeakStatusText(d.localF0[plane], e[m]);
    DrawLegend(p, v, plane, width);
}

// A thick red step of an FCC limit from f1 to f2 MHz at a level.
void LimitStep(Painter& p, const FftPlotScale& s, double level, double f1, double f2) {
    p.ThickLine(s.FreqToPixel(f1), s.YToPixel(level), s.FreqToPixel(f2), s.YToPixel(level));
}

// A horizontal level and a sloping or stepped FCC limit are tested separately, so one text can
// draw both kinds.
void DrawLimits(Painter& p, const FftView& v, const FftPlotScale& s, int width) {
    const std::string& t = v.limitText;
    if (!v.checkLimit || t.empty()) return;
    double level = 0;
    bool thick = false;
    if (HorizontalLimitLevel(t, level, thick)) {
        const int y = s.YToPixel(level);
        if (thick) {
            p.Color(FftRed);
            p.ThickLine(0, y, width, y);
        } else {
            p.DottedLine(0, y, width, y);
            p.DottedLine(0, y + 1, width, y + 1);
        }
    }
    // One digit gives n in 1..9 (default 5), two digits n in 1..20 (default 10). With n = 5 the
    // line runs from 84 at 10 MHz to 44 at 1000 MHz.
    if (t.size() >= 3 && IsDigit(t[2])) {
        double n = 0;
        if (t.size() >= 4 && IsDigit(t[3]))
            Read(t.substr(2, 2), 1, 20, 10, n);
        else
            Read(t.substr(2, 1), 1, 9, 5, n);
        const double top = 114 - 6 * n;
        p.Color(FftRed);
        p.ThickLine(s.FreqToPixel(10), s.YToPixel(top), s.FreqToPixel(1000), s.YToPixel(top - 40));
    } else if (t[0] == '[') {
        const std::string u = AsciiUpperCase(t.substr(0, 5));
        const double* levels = nullptr;
        // Each class has one level for each band between the edges 1, 88, 216, 960 and 10000 MHz.
        static const double classA[] = {49, 53.5, 56.5, 59.5}, classB[] = {40, 43.5, 46.5, 53.5};
        if (u == "[FCCA") levels = classA;
        if (u == "[FCCB") levels = classB;
        if (!levels) return;
        static const double edges[] = {1, 88, 216, 960, 10000};
        p.Color(FftRed);
        for (int i = 0; i < 4; ++i) LimitStep(p, s, levels[i], edges[i], edges[i + 1]);
        // Vertical joins at 88, 216 and 960 MHz link the steps into one outline.
        for (int i = 1; i < 4; ++i) {
            const int x = s.FreqToPixel(edges[i]);
            p.Line(x, s.YToPixel(levels[i - 1]), x, s.YToPixel(levels[i]));
        }
    }
}

}  // namespace

// The first bound above r picks the step; for example r = 3 falls below 5 and gets 0.5, and r =
// 0.001 gets 0.0001. Any r of 100 or more gets 20.
double LevelGridStep(double r) {
    static const double below[] = {0.002, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1, 2, 5, 10, 20, 50, 100};
    static const double step[] = {0.0001, 0.0005, 0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1, 2, 5, 10};
    for (int i = 0; i < 15; ++i)
        if (r < below[i]) return step[i];
    return 20;
}

// A "(" followed by a letter from A to O gives a thick line at 84 - 6 * (letter - A): A is 84 and
// O is 0. Any other text is read as a number from -50 to 120 (default 60) and gives a thin line.
bool HorizontalLimitLevel(const std::string& text, double& level, bool& thick) {
    thick = !text.empty() && text[0] == '(';
    if (thick) {
        if (text.size() < 2 || text[1] < 'A' || text[1] > 'O') return false;
        level = 84 - 6 * (text[1] - 'A');
        return true;
    }
    return Read(text, -50, 120, 60, level);
}

// The level is in volts: it is shown in mV and converted to dBµV by VoltToDbuV.
std::string PeakStatusText(double f0MHz, double level) {
    return "At f=" + FixedDot(f0MHz, 3, 0) + "MHz, max is " + FixedDot(level * 1000, 4, 2) + "mV (" +
           FixedDot(VoltToDbuV(level), 4, 0) + " dB\u00B5V)";
}

// scale is taken by value, filled in (height, mode, level range, yScale, freqScale) and returned
// in out.scale. d is written because the curve drawing sets localF0.
FftFreqDrawing DrawFreqData(CanvasPort& c, FftData& d, const FftView& v, int width, int height, FftPlotScale scale) {
    FftFreqDrawing out;
    Painter p(c, v.gridColor);
    FftPlotScale& s = scale;
    s.height = height;
    s.mode = d.displayMode;
    const int b = s.Bottom();
    // Level range and grid.
    double step = 20, z = d.planeLinearY[0] ? 0 : 0.1;
    s.yMin = 0;
    if (d.displayMode == modeZ) {
        s.yMax = d.scaleEnergy * 500;
    } else {
        // The log top is scaleEnergy * 500 in FFT mode and scaleEnergy * 200 in the other power
        // modes; the linear top is techVdd * scaleEnergy.
        s.yMin = d.planeLinearY[0] ? -0.1 : v.yStartLog;
        s.yMax = d.planeLinearY[0] ? v.techVdd * d.scaleEnergy
                                   : d.scaleEnergy * (d.displayMode == modeFFT ? 500 : 200);
        step = LevelGridStep(s.yMax - s.yMin);
    }
    // yScale is in pixels per level unit; for example b = 400 over 0..100 gives 4.
    s.yScale = b / (s.yMax - s.yMin);
    int labelWidth = 0;  // the widest level number, which the titles keep clear of
    // The tiny tolerance keeps a grid line that lands exactly on yMax despite rounding. Lines
    // outside the plot are skipped, but z still advances for them.
    for (int i = 0;; ++i) {
        const double y = s.yMin + i * step;
        if (y > s.yMax + step * 1e-9) break;
        const int py = s.YToPixel(y);
        if (py >= 0 && py <= b) {
            std::string label;
            if (d.displayMode != modeZ)
                label = FixedDot(y, 5, step <= 0.01 ? 3 : 2);
            else if (z < 1000)
                label = FixedDot(z, 5, 2);
            else if (z < 1e6)
                label = FixedDot(z / 1000, 5, 2) + "K";
            else
                label = FixedDot(z * 1e-6, 5, 2) + "M";
            // Above its line, or below it where above would leave the plot.
            p.Text(0, py - 15 >= 0 ? py - 15 : py + 2, FftBlack, label);
            labelWidth = std::max(labelWidth, p.Width(label));
            p.Color(FftWhite);
            p.DottedLine(0, py, width, py);
        }
        if (d.displayMode == modeZ) z = d.planeLinearY[0] ? z + 20 : z * 10;
    }
    // Frequency axis and grid.
    const auto frequencyLine = [&](double f, double fStep, bool label) {
        const int px = s.FreqToPixel(f);
        if (px > 0 && px <= width) {
            if (label)
                p.Text(px - 8, b + 12, FftBlack,
                       fStep >= 1000 ? FixedDot(f / 1000, 4, 0) + "G"
                                     : f < 1 ? FixedDot(f, 3, 1) + "M" : FixedDot(f, 4, 0) + "M");
            p.DottedLine(px, 0, px, b);
        }
        return px;
    };
    if (s.linearX) {
        const double stop = s.freqStop;
        // For example a stop of 3000 MHz gives 500 MHz lines, and 15000 gives 2000 in GHz.
        const double fStep =
            stop < 1000 ? 100 : stop < 2000 ? 200 : stop < 5000 ? 500 : stop < 10000 ? 1000 : stop < 20000 ? 2000 : 5000;
        out.xInGHz = fStep >= 1000;
        s.freqScale = width / s.freqStop;
        for (double f = 0; f < s.freqStop; f += fStep) {
            const int px = frequencyLine(f, fStep, true);
            if (f == 10 || f == 100 || f == 1000) p.DottedLine(px, b, px, b + 5);
        }
    } else {
        // 1 to 9 times each decade from the one of the start on, labelled at 1,
        // 2, 3 and 5; a tick under 10, 100 and 1000 MHz.
        s.freqScale = width / std::log(s.freqStop / s.freqStart);
        // The first decade is the power of ten at or below the start; with a start of 3 MHz the 1
        // and 2 MHz lines fall at or left of pixel 0 and are dropped.
        for (double decade = std::pow(10.0, std::floor(std::log10(s.freqStart))); decade > 0 && decade < s.freqStop;
             decade *= 10)
            for (int m = 1; m <= 9 && m * decade < s.freqStop; ++m) {
                const int px = frequencyLine(m * decade, decade, m <= 5 && m != 4);
                const double f = m * decade;
                if (m == 1 && (f == 10 || f == 100 || f == 1000)) p.DottedLine(px, b, px, b + 5);
            }
    }
    DrawLimits(p, v, s, width);
    // Curves, the simulated and measured ones with their maxima marked.
    const bool shown[4] = {v.checkSimu, v.checkMeasure, v.checkMemo, v.checkMemo2};
    for (int plane = 0; plane < 4; ++plane)
        if (shown[plane]) DrawPlaneCurve(p, d, v, s, plane, plane < 2, out, width);
    // Titles; the level title right of the level numbers, never over them.
    p.Title(width - 140, b - 30, FftBlack, out.xInGHz ? "Frequency(GHz)" : "Frequency(Hz)");
    // The level title starts 12 pixels right of the widest level label, and never left of 10.
    const int tx = std::max(10, labelWidth + 12);
    switch (d.displayMode) {
    case modeFFT:
        p.Title(tx, 20, FftBlack, d.planeLinearY[0] ? "Amplitude(V)" : "Amplitude (dB\u00B5V)");
        p.Text(tx, 40, FftBlack, "FFT of \"" + v.signalName + "\"");
        break;
    case modeZ: p.Title(tx, 20, FftBlack, "Z(ohm)"); break;
    case modeDbm:
    case modedBmAC: p.Title(tx, 20, FftBlack, d.planeLinearY[0] ? "Power (W)" : "Power (dB-milliWatt)"); break;
    default: break;
    }
    out.scale = s;
    return out;
}

namespace {

// A voltage of the criterion: its value in red at the left and a dotted line
// across, when it lies within the plot.
void DrawVoltLevel(Painter& p, const FftPlotScale& s, double volt, int width) {
    // A level outside 0 to the plot bottom draws nothing.
    const int py = s.YToPixel(volt);
    if (py < 0 || py > s.Bottom()) return;
    p.Text(100, py - 15, FftRed, FixedDot(volt, 5, 3));
    p.DottedLine(0, py, width, py);
}

// Mask segments join consecutive points, using only as many points as the shortest of the three
// vectors: the lower bound is green dashed, the upper red dash-dot. The fail voltage level and a
// vertical line at the last sample time follow.
template <typename TimeToPixel>
void DrawTimeCriterion(Painter& p, const FftPlotScale& s, const FftView& v, double lastSampleTime, int width,
                       TimeToPixel timeToPixel) {
    const FftTimeCriterion& c = v.criterion;
    if (c.upperLimit) DrawVoltLevel(p, s, c.upperVolt, width);
    if (c.lowerLimit) DrawVoltLevel(p, s, c.lowerVolt, width);
    if (!c.mask) return;
    const std::size_t n = std::min({c.maskTime.size(), c.maskLower.size(), c.maskUpper.size()});
    for (std::size_t i = 1; i < n; ++i) {
        const int x0 = timeToPixel(c.maskTime[i - 1]), x1 = timeToPixel(c.maskTime[i]);
        p.Color(FftMaskGreen);
        p.DashedLine(PortPenStyle::Dash, x0, s.YToPixel(c.maskLower[i - 1]), x1, s.YToPixel(c.maskLower[i]));
        p.Color(FftRed);
        p.DashedLine(PortPenStyle::DashDot, x0, s.YToPixel(c.maskUpper[i - 1]), x1, s.YToPixel(c.maskUpper[i]));
    }
    DrawVoltLevel(p, s, c.maskFailVoltage, width);
    const int x = timeToPixel(lastSampleTime);
    if (x >= 0 && x <= width) p.DottedLine(x, 0, x, s.height);
}

}  // namespace

// The caller's yMin and yMax are used as given; height and yScale are written back into s.
void DrawTimeData(CanvasPort& c, const FftData& d, const FftView& v, int width, int height, FftPlotScale& s) {
    Painter p(c, v.gridColor);
    s.height = height;
    const int b = s.Bottom();
    const double r = std::fabs(s.yMax - s.yMin);
    // Each step is a tenth of its bound: a span of 0.3 V falls below 0.5 and gets 0.05. A span of
    // 100 or more keeps 50.
    static const double below[] = {1e-4, 2e-4, 5e-4, 1e-3, 2e-3, 5e-3, 0.01, 0.02, 0.05, 0.1,
                                   0.2,  0.5,  1,    2,    5,    10,   20,   50,   100};
    static const double steps[] = {1e-5, 2e-5, 5e-5, 1e-4, 2e-4, 5e-4, 0.001, 0.002, 0.005, 0.01,
                                   0.02, 0.05, 0.1,  0.2,  0.5,  1,    2,     5,     10};
    double step = 50;
    for (int i = 0; i < 19; ++i)
        if (r < below[i]) {
            step = steps[i];
            break;
        }
    // A zero span uses a scale of 1 rather than dividing by zero.
    s.yScale = r > 0 ? b / r : 1;
    p.Text(50, 20, FftBlack, "Voltage(V)");
    // The first line is yMin rounded to the nearest step, which may lie below the plot; such lines
    // are skipped by the pixel test.
    for (double y = std::round(s.yMin / step) * step; y <= s.yMax; y += step) {
        const int py = s.YToPixel(y);
        if (py < 0 || py > b) continue;
        std::string label = FixedDot(y, 5, 3);
        // Only positive values under 0.1 get an m, u or n prefix; negative values and those of 0.1
        // or more stay in plain volts.
        if (y >= 0.001 && y < 0.1) label = FixedDot(y * 1000, 5, 3) + "m";
        else if (y >= 1e-6 && y < 0.001) label = FixedDot(y * 1e6, 5, 3) + "u";
        else if (y >= 1e-9 && y < 1e-6) label = FixedDot(y * 1e9, 5, 3) + "n";
        p.Text(0, py - 15, FftBlack, label);
        p.DottedLine(0, py, width, py);
        if (std::fabs(y) < 1e-5) p.DottedLine(0, py + 1, width, py + 1);
    }
    // Time grid: a tenth of the first 1-2-5 value above the span.
    const double t = v.timeMax;
    double ts = 5e-6;
    bool found = false;
    for (int e = -11; !found && e <= -5; ++e)
        for (double m : {1.0, 2.0, 5.0}) {
            const double limit = m * std::pow(10.0, e);
            if (limit > 2.0001e-5) break;
            if (t < limit) {
                ts = limit / 10;
                found = true;
                break;
            }
        }
    // A span of timeMax fills the width, counted from timeMin.
    const double timeScale = width / t;
    auto timeToPixel = [&](double time) { return static_cast<int>(std::lround((time - v.timeMin) * timeScale)); };
    p.Text(width - 100, b - 30, FftBlack, "Time(s)");
    for (int i = 0; i * ts < t; ++i) {
        const double time = i * ts;
        const int px = timeToPixel(time);
        if (px <= 0 || px > width) continue;
        // The step is a power of ten times 1, 2 or 5: compared with a margin.
        std::string label = ts >= 0.999e-8    ? FixedDot(time * 1e6, 4, 2) + "u"
                            : ts >= 0.999e-9  ? FixedDot(time * 1e9, 4, 0) + "n"
                            : ts >= 0.999e-11 ? FixedDot(time * 1e9, 4, 2) + "n"
                                              : FixedDot(time * 1e12, 4, 0) + "p";
        p.Text(px - 8, b + 12, FftBlack, label);
        p.DottedLine(px, 0, px, b);
    }
    // Samples 1 to count, bounded by the vector size, sit at i * step0 - shift seconds. A
    // non-finite sample is skipped, and the line joins across the gap.
    auto trace = [&](const std::vector<double>& values, int count, TColor col, double step0, double shift) {
        p.Color(col);
        int px = 0, py = 0;
        for (int i = 1; i <= count && i < static_cast<int>(values.size()); ++i) {
            if (!std::isfinite(values[i])) continue;
            const int x = timeToPixel(i * step0 - shift), y = s.YToPixel(values[i]);
            if (i > 1 && x > 0) p.Line(px, py, x, y);
            px = x, py = y;
        }
    };
    if (v.checkSimu) trace(d.points, d.pointsTempNumber, FftBlue, d.dTime, 0);
    // Measured samples are taken as 1e-10 s apart and are moved left by measTimeShift.
    if (v.checkMeasure) trace(d.points2, d.point2Number, FftRed, 1e-10, v.measTimeShift);
    if (d.displayMode == modeVofT) DrawTimeCriterion(p, s, v, d.lastSampleTime, width, timeToPixel);
}

// An unreadable threshold returns false with nothing changed. Otherwise the peak and harmonic
// flags of every plane are cleared for bins 1 to 8191. Then, for a plane from 0 to 3, each bin
// above both neighbours and at or over the threshold is flagged and listed as a frequency and
// level row.
bool ExtractPeaks(FftData& d, const std::string& thresholdText, int plane,
                  std::vector<std::pair<std::string, std::string>>& rows) {
    double threshold = 60;
    if (!Read(thresholdText, -50, 120, 60, threshold)) return false;
    rows.clear();
    for (int p = 0; p < FftPlaneCount; ++p) {
        std::fill(d.energyPeak[p].begin() + 1, d.energyPeak[p].begin() + 8192, 0);
        std::fill(d.energyHarm[p].begin() + 1, d.energyHarm[p].begin() + 8192, 0);
    }
    // Out of range, the flags stay cleared and the rows empty, but the result is still true.
    if (plane < 0 || plane > 3) return true;
    const std::vector<double>& e = d.energy[plane];
    // This reads bins 0 to 8192 of the plane's energy.
    for (int k = 1; k <= 8191; ++k) {
        if (e[k] > e[k - 1] && e[k] > e[k + 1] && e[k] >= threshold) {
            rows.emplace_back(FixedDot(k * d.freqBase, 4, 2), FixedDot(e[k], 4, 2));
            d.energyPeak[plane][k] = 1;
        }
    }
    return true;
}

// Only the active plane's harmonic flags are cleared and set. The fundamental, in MHz, reads from
// 0 to 10000 (default 100), and its bin is flagged 1.
void MarkHarmonics(FftData& d, const std::string& fundamentalText, const std::string& thresholdText) {
    const int plane = std::clamp(d.activePlane, 0, FftPlaneCount - 1);
    std::vector<std::int8_t>& harm = d.energyHarm[plane];
    std::fill(harm.begin() + 1, harm.end(), 0);
    double f = 100, threshold = 60;
    // If either reading fails, the flags stay cleared.
    if (!Read(fundamentalText, 0, 10000, 100, f) || !Read(thresholdText, -50, 120, 60, threshold)) return;
    const int k1 = iOfFreq(d, f * 1e6);
    if (k1 >= 0 && k1 <= FftBinLast) harm[k1] = 1;
    const std::vector<double>& e = d.energy[plane];
    constexpr int LastHarmonic = 127;  // the largest number a mark holds
    double fh = f;
    // Harmonic h searches h bins each side of its bin; for example f = 100 and h = 3 search around
    // 300 MHz from k - 3 to k + 3. Where windows overlap, a later harmonic overwrites the mark.
    // The loop stops at the first harmonic at or over 10000 MHz or outside bins 1 to 8191.
    for (int h = 2; h <= LastHarmonic; ++h) {
        fh += f;
        const int k = iOfFreq(d, fh * 1e6);
        if (!(fh < 10000 && k > 0 && k < 8192)) break;
        for (int j = std::max(1, k - h); j <= k + h && j < FftBinLast; ++j)
            if (e[j] > e[j - 1] && e[j] > e[j + 1] && e[j] >= threshold) harm[j] = static_cast<std::int8_t>(h);
    }
}
