/*
 * Tools the FFT window runs on an FftData and on the global schematic and SPICE state. Plane 3
 * takes an ideal part's impedance, plane 4 is the envelope's scratch buffer, and PlaneToPlane
 * copies one plane's bins, points and axis kind into another. The cursor read-outs turn pixels
 * into time, level, frequency or impedance through FftPlotScale. Saving merges the checked planes
 * into rows keyed by frequency, held in caller-owned storage. The schematic tools edit Sch() and
 * Spice(), and WriteSteppedNetlist runs the line merge, smart edit, extraction and writer in that
 * order.
 */
#include "spectrum/fft/fft_tools.h"

#include "schematic/extraction.h"
#include "schematic/schematic_file.h"
#include "schematic/spice_names.h"
#include "schematic/symbol_kinds.h"
#include "schematic/tables.h"
#include "schematic/wire_edit.h"
#include "schematic/wire_merge.h"
#include "spice/netlist/netlist_writer.h"
#include "spice/run/spice_globals.h"
#include "util/eng_number.h"
#include "util/field_reader.h"
#include "util/file_io.h"
#include "util/text_words.h"
#include "util/rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <tuple>

namespace {

// Turns a frequency in Hz into the angular frequency used in the L and C reactances.
constexpr double TwoPi = 2 * std::numbers::pi;

// The level of a voltage in the largest unit it reaches, as the time read-out
// writes it; empty below a nanovolt.
std::string VoltText(double v) {
    // The sign is kept in the text, but the unit is chosen from the magnitude; for example -0.0042
    // V is below 0.1 and not below 1e-3, so it is written from -4.2 with " mV".
    const double a = std::fabs(v);
    if (a >= 0.1) return FixedDot(v, 4, 3) + " V";
    if (a >= 1e-3) return FixedDot(v * 1e3, 4, 3) + " mV";
    if (a >= 1e-6) return FixedDot(v * 1e6, 4, 3) + " uV";
    if (a >= 1e-9) return FixedDot(v * 1e9, 4, 3) + " nV";
    return "";
}

}  // namespace

std::string IdealDefaultText(IdealPart part) {
    switch (part) {
    case IdealPart::R: return "50.0";
    case IdealPart::L: return "10n";
    default: return "10p";
    }
}

double IdealValue(IdealPart part, const std::string& text) {
    switch (part) {
    case IdealPart::R: return SpiceRealOr(text, 0.001, 1e9, 50);
    case IdealPart::L: return SpiceRealOr(text, 1e-18, 1e-6, 1e-9);
    default: return SpiceRealOr(text, 1e-18, 1e-3, 1e-9);
    }
}

// The value is read once through IdealValue, so a bad text plots the part's default while the
// returned name still shows the text as typed.
std::string PlotIdealImpedance(FftData& d, IdealPart part, const std::string& text) {
    const double v = IdealValue(part, text);
    // The points are cleared because a plane with points is read from them instead of its bins (as
    // FftSaveContent does); without this the new bins would be hidden.
    d.planePoints[3].clear();
    for (int i = 1; i <= FftBinLast; i *= 2) {
        // freqBase is in MHz, so the bin's frequency is scaled to Hz; for instance, a C of 1e-9 F
        // at 1 MHz gives 1 / (2π · 1e6 · 1e-9) ≈ 159 ohms.
        const double f = i * d.freqBase * 1e6;
        d.energy[3][static_cast<std::size_t>(i)] =
            part == IdealPart::R ? v : part == IdealPart::L ? TwoPi * f * v : 1 / (TwoPi * f * v);
    }
    // Indexed by the enum's value, 0 .. 2, matching the order of IdealPart.
    static const char letters[] = {'R', 'L', 'C'};
    return std::string("Z(f) of ") + letters[static_cast<int>(part)] + " " + text;
}

void PlaneToPlane(FftData& d, int from, int to) {
    // An out-of-range plane makes the call a silent no-op, leaving the active plane as it was.
    if (from < 0 || from >= FftPlaneCount || to < 0 || to >= FftPlaneCount) return;
    std::copy_n(d.energy[static_cast<std::size_t>(from)].begin(), 8193, d.energy[static_cast<std::size_t>(to)].begin());
    d.planePoints[static_cast<std::size_t>(to)] = d.planePoints[static_cast<std::size_t>(from)];
    d.planeLinearY[static_cast<std::size_t>(to)] = d.planeLinearY[static_cast<std::size_t>(from)];
    d.activePlane = to;
}

std::string MemoStoreStatus(int activePlane, int memo) {
    if (activePlane == memo) return "";
    const int from = activePlane > 4 ? 0 : activePlane;
    static const char* const toMemo1[] = {"Store simulation to memo", "Store measure to memo", "",
                                          "Store plane 3 to memo", "Store plane 4 to memo"};
    static const char* const toMemo2[] = {"Store simulation to memo2", "Store measure to memo2",
                                          "Store memo to memo2", "", "Store plane 4 to memo2"};
    // Memo 2 reads the first table and any other memo the second; their empty entries sit at the
    // memory's own index, which the check at the top has already handled.
    return (memo == 2 ? toMemo1 : toMemo2)[from];
}

// first gives the earliest checked box in the given order, or the current plane when none is
// checked.
int ActivePlaneAfterCheck(int box, const std::array<bool, 4>& checked, int current) {
    auto first = [&](std::initializer_list<int> order) {
        for (int p : order)
            if (checked[static_cast<std::size_t>(p)]) return p;
        return current;
    };
    switch (box) {
    case 0: return first({0, 1, 2, 3});
    case 1: {
        const int p = checked[1] ? 1 : checked[0] ? 0 : checked[2] ? 2 : current;
        // Memo 2 wins over the measure order, so with box 1 clicked and boxes 1 and 3 checked the
        // result is 3.
        return checked[3] ? 3 : p;
    }
    case 2: return first({2, 0, 1, 3});
    default: return first({3, 0, 1, 2});
    }
}

void ApplyScaleButton(ScaleButton b, PlotRanges& r, const std::string& shiftTimeText) {
    // Taken before the switch from the range as it stands; with yMin 0 and yMax 10, ShiftUp gives
    // 2 .. 12.
    const double fifth = (r.yMax - r.yMin) / 5;
    switch (b) {
    case ScaleButton::ScaleUp: r.scaleEnergy *= 1.4; break;
    case ScaleButton::ScaleDown: r.scaleEnergy /= 1.4; break;
    case ScaleButton::FScaleSmall: r.freqStop /= 1.5; break;
    case ScaleButton::FScaleLarge: r.freqStop *= 1.5; break;
    case ScaleButton::VoltDown: r.yMin /= 1.5, r.yMax /= 1.5; break;
    case ScaleButton::VoltUp: r.yMin *= 1.5, r.yMax *= 1.5; break;
    case ScaleButton::TimeLarge: r.timeMax *= 1.5; break;
    case ScaleButton::TimeSmall: r.timeMax /= 1.5; break;
    case ScaleButton::ShiftUp: r.yMin += fifth, r.yMax += fifth; break;
    case ScaleButton::ShiftDown: r.yMin -= fifth, r.yMax -= fifth; break;
    case ScaleButton::ShiftLeft: r.timeMin -= r.timeMax / 5; break;
    case ScaleButton::ShiftRight: r.timeMin += r.timeMax / 5; break;
    // The field is in ns, hence the 1e-9; a field of "2" moves the shift by 2e-9 s, down for right
    // and up for left.
    case ScaleButton::ShiftTimeRight: r.measTimeShift -= SpiceRealOr(shiftTimeText, -1e6, 1e6, 1) * 1e-9; break;
    case ScaleButton::ShiftTimeLeft: r.measTimeShift += SpiceRealOr(shiftTimeText, -1e6, 1e6, 1) * 1e-9; break;
    case ScaleButton::LogY: r.linearY = false, r.yMin = r.yStartLog, r.yMax = 100; break;
    case ScaleButton::LinY: r.linearY = true, r.yMin = -0.1, r.yMax = 0.1; break;
    }
}

std::optional<double> LevelStartValue(const std::string& text) {
    double v = 0;
    bool ok = false;
    ParseSpiceReal(text, v, ok, -100, 200, 0);
    if (!ok) return std::nullopt;
    return v;
}

std::string FreqGridClickText(const FftData& d, int row) {
    if (row <= 0 || row >= FftBinLast) return {};
    const double e0 = d.energy[0][static_cast<std::size_t>(row)];
    return "Click at " + FixedDot(row * d.freqBase, 4, 1) + " MHz, V=" + FixedDot(e0 * 1000, 5, 3) + " mV (" +
           FixedDot(VoltToDbuV(e0), 3, 1) + " dBuV)";
}

int EnvelopePoints(const std::string& text) { return static_cast<int>(std::lround(SpiceRealOr(text, 1, 5000, 10))); }

void ComputeEnvelope(FftData& d, int plane, int pointsPerDecade, bool linearX, double freqStart) {
    plane = std::clamp(plane, 0, 4);
    pointsPerDecade = std::max(pointsPerDecade, 1);
    std::vector<double>& env = d.energy[4];
    std::fill(env.begin(), env.end(), NoBinValue);
    const std::vector<double>& src = d.energy[static_cast<std::size_t>(plane)];
    auto width = [&](double decade) {
        return std::max(1, RoundToInt(decade / pointsPerDecade / d.freqBase));
    };
    // On a linear axis the window is a fixed share of 8192 bins; on a log axis the first width is
    // taken from the decade above freqStart.
    int w = linearX ? std::max(1, 8192 / pointsPerDecade) : width(freqStart * 10);
    int k = 1;
    do {
        int best = -1;
        // Each window runs from k to k + w inclusive and stays below FftBinLast; the next starts
        // at k + w, so that bin is looked at twice.
        for (int i = k; i <= k + w && i < FftBinLast; ++i)
            if (best < 0 || src[static_cast<std::size_t>(i)] > src[static_cast<std::size_t>(best)]) best = i;
        if (best >= 0) env[static_cast<std::size_t>(best)] = src[static_cast<std::size_t>(best)];
        k += w;
        if (!linearX) {
            const double f = k * d.freqBase;
            // The decade is picked from the frequency in MHz where the next window starts, and
            // anything outside 1 .. 1000 uses 10000; with 10 points per decade and freqBase 0.1, a
            // start at 5 MHz gives round(10 / 10 / 0.1) = 10 bins.
            const double decade = f >= 1 && f <= 10 ? 10 : f > 10 && f <= 100 ? 100 : f > 100 && f <= 1000 ? 1000 : 10000;
            w = width(decade);
        }
    } while (k < FftBinLast);
    // The envelope is left in plane 4 and also copied over the source plane.
    d.energy[static_cast<std::size_t>(plane)] = env;
}

TimeFit AutoFit(const FftData& d) {
    const bool wave = d.displayMode == modeVofT;
    // In the V(t) mode the first buffer is pointsTemp with its own count and dTime; otherwise it
    // is points, sampled on FftSampleStep.
    const std::vector<double>& first = wave ? d.pointsTemp : d.points;
    const int firstCount = wave ? d.pointsTempNumber : d.pointNumber;
    TimeFit f;
    bool any = false;
    auto take = [&](double v) {
        if (!any) f.yMin = f.yMax = v;
        f.yMin = std::min(f.yMin, v);
        f.yMax = std::max(f.yMax, v);
        any = true;
    };
    for (int i = 1; i <= firstCount && i < static_cast<int>(first.size()); ++i) take(first[static_cast<std::size_t>(i)]);
    // points2 is scanned from index 2, the first buffer from index 1; both stop at their count or
    // their size.
    for (int i = 2; i <= d.point2Number && i < static_cast<int>(d.points2.size()); ++i)
        take(d.points2[static_cast<std::size_t>(i)]);
    if (!any) f.yMin = f.yMax = 0;
    // A flat trace still gets a range; with every sample at 2 this gives 2 .. 3, and after the
    // tenth margin 1.9 .. 3.1.
    if (f.yMin >= f.yMax) f.yMax = f.yMin + 1;
    const double margin = std::fabs(f.yMax - f.yMin) / 10;
    f.yMin -= margin;
    f.yMax += margin;
    f.timeMin = 0;
    // At least 200 samples of time span, using the longer of the two counts.
    f.timeMax = std::max({200, firstCount, d.point2Number}) * (wave ? d.dTime : FftSampleStep);
    return f;
}

std::string ManualFit(const std::string& xStart, const std::string& xStop, const std::string& yStart,
                      const std::string& yStop, TimeFit& fit) {
    FieldReader read;
    const struct {
        const std::string& text;
        const char* caption;
    } fields[] = {{xStart, "X start"}, {xStop, "X stop"}, {yStart, "Y start"}, {yStop, "Y stop"}};
    // Each text is first given to the reader with its caption, so any field that does not read
    // stops here with the reader's error.
    for (const auto& f : fields) read.Number(f.text, f.caption);
    if (!read.Ok()) return read.Error();
    // Values past a field's limits read as its default, as they always have.
    const TimeFit typed{SpiceRealOr(xStart, 0, 1, 1e-6), SpiceRealOr(xStop, 0, 1, 1e-6),
                        SpiceRealOr(yStart, -1000, 1000, 0), SpiceRealOr(yStop, 0, 100, 5)};
    // Both ranges are checked before leaving, so one error message can name both pairs; fit is
    // written only once every check has passed.
    for (const auto& [lo, hi, loCaption, hiCaption] :
         {std::tuple{typed.timeMin, typed.timeMax, "X start", "X stop"},
          std::tuple{typed.yMin, typed.yMax, "Y start", "Y stop"}})
        if (!(lo < hi))
            read.Refuse("The field " + Quoted(loCaption) + " (" + FloatToStrDot(lo) + ") is not below the field " +
                        Quoted(hiCaption) + " (" + FloatToStrDot(hi) + "): the range would be empty.");
    if (!read.Ok()) return read.Error();
    fit = typed;
    return {};
}

ReadOut TimeReadOut(const FftPlotScale& s, double timeScale, double timeMin, int x0, int y0, int x1, int y1) {
    ReadOut r;
    const int dx = x1 - x0, dy = y1 - y0;
    // A move of at most 2 pixels in each direction counts as a click; beyond that, the larger of
    // the two moves decides the kind of drag.
    if (std::abs(dx) <= 2 && std::abs(dy) <= 2) {
        // Pixel x over pixels per second plus the start time, in ns and never below 0.
        const double t = std::max((x1 / timeScale + timeMin) * 1e9, 0.0);
        r.text = "At " + FixedDot(t, 4, 3) + "ns, " + VoltText(s.PixelToY(y1));
        r.markX = x1;
        r.markY = y1 - 30;
        r.memoLines.push_back(r.text);
    } else if (std::abs(dy) < std::abs(dx)) {
        // For example, 100 pixels at 1e10 pixels per second is 10 ns, and the second text then
        // gives 1000 / 10 = 100 MHz.
        const double dt = std::abs(dx) / timeScale * 1e9;
        r.text = FixedDot(dt, 4, 3) + "ns";
        r.markX = x0;
        r.markY = y0 - 30;
        r.memoLines.push_back(r.text);
        // A zero-width time difference gets no frequency line, so there is no division by zero.
        if (dt > 0) {
            r.second = "(" + FixedDot(1000 / dt, 4, 1) + "MHz)";
            r.memoLines.push_back(r.second);
        }
    } else {
        r.text = FixedDot(std::abs(dy) / s.yScale, 4, 3) + "V";
        r.markX = x0 + 2;
        r.markY = std::max(y0, y1);
        r.memoLines.push_back(r.text);
    }
    return r;
}

std::optional<CouplerLabels> CouplerDragLabels(const FftData& d, double timeScale, int x) {
    // This also turns away a NaN scale, since the comparison fails.
    if (!(timeScale > 0)) return std::nullopt;
    const double t = std::abs(x) / timeScale;
    // The sample index on the 0.1 ns grid: x 250 at 1e11 pixels per second is 2.5 ns, so sample
    // 25.
    const long long n = std::llround(t / 1e-10);
    // The index must fit the count and both buffers before either buffer is read.
    if (n <= 0 || n > d.pointNumber || n >= static_cast<long long>(d.points.size()) ||
        n >= static_cast<long long>(d.points2.size()))
        return std::nullopt;
    const auto i = static_cast<std::size_t>(n);
    return CouplerLabels{"T=" + FixedDot(t * 1e9, 4, 2) + "ns", "V=" + FixedDot(d.points[i], 4, 3) + " V",
                         "Pinc=" + FixedDot(WattToDbm(d.points2[i]) - 6, 4, 3) + " dBm"};
}

ReadOut FrequencyReadOut(const FftPlotScale& s, bool linearY, int x0, int y0, int x1, int y1) {
    ReadOut r;
    double f = 0, level = 0;
    // The tolerance here is 7 pixels, wider than the time plot's.
    if (std::abs(x0 - x1) <= 7 && std::abs(y0 - y1) <= 7) {
        f = s.PixelToFreq(x1);
        level = s.PixelToY(y1);
        r.markX = x0;
        r.markY = y0;
    } else {
        // A drag reads absolute differences, anchored at the midpoint of the press and release
        // points.
        f = std::fabs(s.PixelToFreq(x1) - s.PixelToFreq(x0));
        level = std::fabs(s.PixelToY(y1) - s.PixelToY(y0));
        r.markX = (x0 + x1) / 2;
        r.markY = (y0 + y1) / 2;
    }
    const bool power = s.mode == modeDbm || s.mode == modedBmAC;
    const std::string unit = power ? (linearY ? "W" : "dBm") : (linearY ? "V" : "dB");
    r.text = FixedDot(f, 3, 1);
    r.second = FixedDot(level, 4, 2) + unit;
    // The frequency from the scale is in MHz, so the memo line writes it times 1e6.
    r.memoLines.push_back(FixedDot(f * 1e6, 4, 1) + " " + r.second);
    return r;
}

ReadOut ImpedanceReadOut(const FftPlotScale& s, IdealPart part, int x, int y, std::string& valueText) {
    ReadOut r;
    // The axis is logarithmic from 0.1 ohm at the plot's bottom edge; each yScale · 8.65 pixels up
    // multiplies the impedance by e.
    const double z = 0.1 * std::exp((s.Bottom() - y) / (s.yScale * 8.65));
    const double f = s.PixelToFreq(x);
    r.text = FixedDot(z, 4, 1) + " ohm, f=" + FixedDot(f, 4, 1) + "MHz";
    r.markX = x;
    r.markY = y - 20;
    r.memoLines.push_back(r.text);
    const double w = TwoPi * f * 1e6;
    // Without the padding, as the value goes on into the schematic.
    valueText = TrimBlanks(part == IdealPart::R   ? FixedDot(z, 4, 1)
                           : part == IdealPart::L ? FixedDot(z / w * 1e9, 4, 1) + "n"
                                                  : FixedDot(1e12 / (w * z), 4, 1) + "p");
    return r;
}

std::string SaveDateText(std::time_t when) {
    std::tm t{};
    // Local time, through the POSIX call that fills the given struct.
    localtime_r(&when, &t);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec);
    return text;
}

std::string SaveUnitText(FFTdisplayType mode) {
    switch (mode) {
    case modeDbm:
    case modedBmAC: return "dBm";
    case modeZ: return "Impedance(Ohm)";
    case modeVofT: return "Voltage(V)";
    default: return "dB\u00B5V";
    }
}

namespace {

// The head shared by the curve table and the memo table, so both start with the same lines.
SpectrumTabContent SaveHead(FFTdisplayType mode, const std::string& created) {
    SpectrumTabContent content;
    content.Created = created;
    content.Source = "Freq (Hz)  " + SaveUnitText(mode) + "  Measurement";
    content.Unit = SaveUnitText(mode);
    content.Measured = true;
    return content;
}

}  // namespace

SpectrumTabContent FftMemoContent(FFTdisplayType mode, const std::string& created, std::vector<std::string> lines) {
    SpectrumTabContent content = SaveHead(mode, created);
    content.FreeLines = std::move(lines);
    return content;
}

SpectrumTabContent FftSaveContent(const FftData& d, const SavedPlanes& planes, const std::string& created,
                                  std::vector<std::vector<Point2DType>>& storage) {
    static const char* const names[] = {"Simulation", "Measure", "Memo1", "Memo2"};
    const bool checked[] = {planes.simu, planes.measure, planes.memo, planes.memo2};
    std::vector<int> shown;
    for (int p = 0; p < 4; ++p)
        if (checked[p]) shown.push_back(p);
    const auto level = [&](int plane, double e) {
        // Only the simulation plane is converted, and only when it holds a value; an empty bin
        // passes through unchanged.
        if (plane != 0 || e <= NoBinValue) return e;
        if (d.displayMode == modeFFT) return VoltToDbuV(e);
        if (d.displayMode == modeDbm) return WattToDbm(e);
        return e;
    };
    // A row per frequency where a shown curve holds a value: the bins of a
    // plane, or the frequencies of a plane held as points; -100 where a curve
    // has nothing at that frequency.
    std::map<double, std::vector<double>> rows;
    const auto put = [&](std::size_t c, double hz, double value) {
        // The map keeps rows in rising frequency and joins curves that share a frequency into one
        // row; a repeated frequency within one curve keeps its last value.
        std::vector<double>& row = rows[hz];
        if (row.empty()) row.assign(shown.size(), -100.0);
        row[c] = level(shown[c], value);
    };
    for (std::size_t c = 0; c < shown.size(); ++c) {
        const std::size_t plane = static_cast<std::size_t>(shown[c]);
        if (!d.planePoints[plane].empty()) {
            for (const FftFreqPoint& q : d.planePoints[plane])
                if (q.value > NoBinValue) put(c, q.freqMHz * 1e6, q.value);
            continue;
        }
        for (int i = 1; i <= d.fftHalfSize && i <= FftBinLast; ++i)
            if (d.energy[plane][static_cast<std::size_t>(i)] > NoBinValue)
                put(c, i * d.freqBase * 1e6, d.energy[plane][static_cast<std::size_t>(i)]);
    }
    // All points are pushed before any span is taken, so later pushes cannot move the memory the
    // spans point to; storage must outlive the returned content.
    storage.assign(shown.size(), {});
    for (const auto& [hz, row] : rows)
        for (std::size_t c = 0; c < shown.size(); ++c) storage[c].push_back({hz, row[c]});
    SpectrumTabContent content = SaveHead(d.displayMode, created);
    for (std::size_t c = 0; c < shown.size(); ++c)
        content.Curves.push_back({names[shown[c]], std::span<const Point2DType>(storage[c])});
    return content;
}

bool SaveFftTable(const std::string& path, const SpectrumTabContent& content,
                  const std::function<bool()>& confirmOverwrite) {
    // With no callback, an existing file is never overwritten.
    if (FileExists(path) && !(confirmOverwrite && confirmOverwrite())) return false;
    WriteSpectrumTabFile(path, content);
    return true;
}

int InsertIdealPart(IdealPart part, const std::string& valueText) {
    SchematicState& s = Sch();
    static const SymbolKindType kinds[] = {skResistor, skInductor, skCapacitor};
    // The point moves 40 units right, clamped to the coordinate range, and its y is reset to 0.
    s.SymbolInsertPoint = {ClampCoordinate(std::int64_t{s.SymbolInsertPoint.x} + 40), 0};
    const int before = s.SymbolCount;
    InsertSymbolOfKind(kinds[static_cast<int>(part)], rmInsertAtPoint);
    // A count that did not grow means the insertion was refused; otherwise the new symbol is taken
    // to be the last index.
    if (s.SymbolCount <= before) return 0;
    s.Symbols[s.SymbolCount].Props[1] = valueText;
    s.LastActionKind = ukSymbolAdded;
    s.SchematicModified = true;
    return s.SymbolCount;
}

std::vector<ParamEntry> ParamEntries() {
    std::vector<ParamEntry> list;
    const SchematicState& s = Sch();
    // One pass per kind, so the list is grouped by kind and ordered by symbol index within each
    // kind.
    for (SymbolKindType kind : {skResistor, skInductor, skCapacitor})
        for (int i = 1; i <= s.SymbolCount; ++i)
            if (s.Symbols[i].Active != 0 && s.Symbols[i].Kind == kind) list.push_back({s.Symbols[i].SymbolName, i});
    return list;
}

std::string StepParamValue(const std::string& text, double coef) {
    char out[40];
    // Text "2" with coef 1.5 gives "3.0000E+00".
    std::snprintf(out, sizeof out, "%10.4E", SpiceRealOr(text, 1e-18, 1e18, 1) * coef);
    return out;
}

std::string WriteSteppedNetlist(int symbol, const std::string& value, const std::string& netlistName) {
    SpiceGlobals& g = Spice();
    // Manual mode with both sweeps off, so the netlist is written for the single stepped value.
    g.RfiSweepMode = "Manual";
    g.RfiSweepRequested = false;
    g.ParamSweepRequested = false;
    g.NetlistName = netlistName;
    SchematicState& s = Sch();
    if (symbol >= 1 && symbol <= s.SymbolCount) s.Symbols[symbol].Props[1] = value;
    std::int32_t merged = 0;
    // Wires are merged and tidied before extraction reads the schematic, and the writer runs only
    // after extraction.
    MergeOverlappingLines(merged);
    SmartEditLines();
    ExtractCircuit();
    const NetlistResult r = WriteSpiceNetlist(1);
    // Empty when written; otherwise the refusal text, or the status when there is no refusal.
    return r.Written ? std::string() : r.Refusal.empty() ? r.Status : r.Refusal;
}
