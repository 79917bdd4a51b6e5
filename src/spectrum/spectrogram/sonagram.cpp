/*
 * The arithmetic behind the spectrogram window, free of any control. It covers the FFT size list,
 * two scaled windows, resampling onto a uniform time grid, and a slice-by-bin magnitude matrix
 * filled from half-overlapping transforms. SonagramView carries size, top frequency, scale and
 * amplitude into each stage. RenderSonagram turns the matrix into a colour index per pixel through
 * ComputeSonagramScale, SonagramCellLevel and SonagramColorIndex. The drawing functions work on a
 * CanvasPort, SonagramClick maps a pixel back to time, frequency and level, and the last two
 * prepare the WAV samples and file name.
 */
#include "spectrum/spectrogram/sonagram.h"

#include "plot/axis_scale.h"
#include "plot/color_scale.h"
#include "simresults/sample_checks.h"
#include "util/eng_number.h"
#include "util/errors.h"
#include "util/fft.h"
#include "util/rounding.h"
#include "util/text_words.h"

#include <algorithm>
#include <limits>
#include <cmath>
#include <memory>
#include <numbers>

namespace {

constexpr std::size_t MatrixColumns = SonagramBinLast + 1;

// Row-major: slice 2, bin 5 sits at 2 × MatrixColumns + 5. Any index outside the matrix throws
// RangeError.
std::size_t CellIndex(int slice, int bin) {
    if (slice < 0 || slice > SonagramSliceLast || bin < 0 || bin > SonagramBinLast)
        throw RangeError();
    return static_cast<std::size_t>(slice) * MatrixColumns + static_cast<std::size_t>(bin);
}

// "0.00E-00": two decimals and an exponent of at least two digits, signed only when negative.
std::string ExponentPattern(double x) {
    if (!std::isfinite(x)) return FloatToStrDot(x);
    const bool negative = x < 0;
    double a = std::fabs(x);
    // Zero keeps exponent 0 and mantissa 0, printing 0.00E00.
    int e = a > 0 ? static_cast<int>(std::floor(std::log10(a))) : 0;
    double m = a > 0 ? a / std::pow(10.0, e) : 0;
    // A mantissa that rounds up to 10.00 moves to the next exponent: 0.0009996 gives e -4 and m
    // 9.996, which rounds to 10.00, so it prints 1.00E-03.
    if (std::round(m * 100.0) >= 1000.0) {
        ++e;
        m = a / std::pow(10.0, e);
    }
    std::string digits = std::to_string(std::abs(e));
    // Exponent 5 prints as 05.
    if (digits.size() < 2) digits.insert(0, "0");
    return (negative ? "-" : "") + FormatFixed(m, 2) + "E" + (e < 0 ? "-" : "") + digits;
}

}  // namespace

const std::vector<std::string>& SonagramFftItems() {
    static const std::vector<std::string> items{"8192 points", "4096 points", "2048 points",
                                                "1024 points", "512 points",  "256 points"};
    return items;
}

int SonagramFftSize(int itemIndex) {
    // 0 gives 8192, 4 gives 512 and 5 gives 256; anything outside the list falls back to 512.
    if (itemIndex < 0 || itemIndex > 5) return 512;
    return 8192 >> itemIndex;
}

std::vector<double> SonagramBlackman(int N) {
    std::vector<double> w(static_cast<std::size_t>(N));
    // Periodic form over n / N: w[0] is 2.51 × (0.42 - 0.5 + 0.08) = 0.
    for (int n = 0; n < N; ++n)
        w[n] = 2.51 * (0.42 - 0.5 * std::cos(2 * std::numbers::pi * n / N) + 0.08 * std::cos(4 * std::numbers::pi * n / N));
    return w;
}

std::vector<double> SonagramHamming(int N) {
    std::vector<double> w(static_cast<std::size_t>(N));
    // Periodic like the Blackman weights: w[0] is 1.88 × 0.08 = 0.1504.
    for (int n = 0; n < N; ++n) w[n] = 1.88 * (0.54 - 0.46 * std::cos(2 * std::numbers::pi * n / N));
    return w;
}

Resampled ResampleSignal(const std::vector<double>& time, const std::vector<double>& values, double rate) {
    Resampled r;
    const std::size_t count = std::min(time.size(), values.size());
    // The interpolation steps forward between neighbours of rising times.
    r.Refusal = TimeColumnRefusal(std::span(time).first(count), "The signal");
    // A refused time column returns no samples, with the reason for the caller.
    if (!r.Refusal.empty()) return r;
    const double dt = 1.0 / rate;
    r.Values.reserve(std::min<std::size_t>(SonagramPointLimit, count * 4 + 16));
    // The grid starts at time 0 with the first value, whatever the first printed time.
    r.Values.push_back(values[0]);
    std::size_t i = 1;
    while (i < count) {
        // Grid time of the next sample; the inner loop moves i to the first printed time at or
        // after it. Worked: times 0, 1, 2 with values 0, 10, 20 at rate 2 give 0, 5, 10, 15, 20.
        const double t = static_cast<double>(r.Values.size()) * dt;
        while (i < count && time[i] < t) ++i;
        // No printed time reaches t: the grid ends at the last point.
        if (i >= count) break;
        // Checked only once another sample is due, so Cut means input was left over.
        if (r.Values.size() == SonagramPointLimit) {
            r.Cut = true;
            break;
        }
        const double span = time[i] - time[i - 1];
        // Two points printed at one time (the first two, when the signal starts
        // after the first grid time) have no slope between them.
        r.Values.push_back(span > 0 ? values[i - 1] * (time[i] - t) / span + values[i] * (t - time[i - 1]) / span
                                    : values[i]);
    }
    return r;
}

void SonagramMatrix::Reset() {
    // Sets every cell to SonagramNoValue, allocating the full matrix when needed.
    cells_.assign(static_cast<std::size_t>(SonagramSliceLast + 1) * MatrixColumns, SonagramNoValue);
}

void SonagramMatrix::Release() {
    std::vector<double>().swap(cells_);
}

double SonagramMatrix::At(int slice, int bin) const {
    // Reading an unallocated matrix gives SonagramNoValue without allocating.
    return Allocated() ? cells_[CellIndex(slice, bin)] : SonagramNoValue;
}

double& SonagramMatrix::At(int slice, int bin) {
    // Writing allocates the whole matrix on first use.
    if (!Allocated()) Reset();
    return cells_[CellIndex(slice, bin)];
}

void ComputeSonagram(SonagramMatrix& m, const std::vector<double>& resampled, int N, int windowItem,
                     const std::function<void(int, int)>& progress) {
    m.Reset();
    const int half = RoundToInt(N * 0.5L);
    // Slices start half a transform apart, so neighbours overlap by half. 5000 samples at N 512
    // (half 256) give 19 slices; the last starts at 4608 and is padded with zeros past 4999.
    m.SliceCount = std::min(static_cast<int>(resampled.size()) / half, SonagramSliceLast);
    // Fewer samples than half a transform leave the matrix reset with no slice.
    if (m.SliceCount <= 0) return;
    std::vector<double> weights;
    // Any item but 0 or 1 leaves weights empty, so the samples go in unweighted.
    if (windowItem == 0) weights = SonagramBlackman(N);
    if (windowItem == 1) weights = SonagramHamming(N);
    // The samples are written from index 1, so the vector holds N + 1 values and slot 0 stays at
    // zero.
    std::vector<double> samples(static_cast<std::size_t>(N) + 1);
    auto spectrum = std::make_unique<SignalComplexeRecord>();
    for (int p = 0; p < m.SliceCount; ++p) {
        double sum = 0;
        for (int n = 0; n < N; ++n) {
            const std::size_t at = static_cast<std::size_t>(p) * half + n;
            double x = at < resampled.size() ? resampled[at] : 0.0;
            if (!weights.empty()) x *= weights[n];
            samples[n + 1] = x;
            sum += x;
        }
        FFTReal(N, samples, *spectrum);
        // Bin q reads Pt[q + 1]; bins 1 .. N-1 take the magnitude of their coefficient.
        for (int q = 1; q < N; ++q) {
            const complexe& z = spectrum->Pt[q + 1];
            m.At(p, q) = std::sqrt(z.Re * z.Re + z.Im * z.Im);
        }
        // Bin 0 is the magnitude of the mean of the weighted samples, not a coefficient read from
        // the record.
        m.At(p, 0) = std::fabs(sum / N);
        if (progress) progress(p, m.SliceCount);
    }
}

// FreqMax × 1e-10 × N, rounded: 5e9 Hz at N 512 gives bin 256, and 1e9 Hz gives 51.
int SonagramTopBin(const SonagramView& v) { return RoundToInt(v.FreqMax * 1e-10L * v.N); }

SonagramScale ComputeSonagramScale(const SonagramMatrix& m, const SonagramView& v) {
    // Only computed slices and bins 0 .. B set the scale, so changing the top frequency can change
    // the colours.
    const int B = SonagramTopBin(v);
    SonagramScale s;
    if (!v.LogScale) {
        // The linear top never falls below 1e-6, so an all-zero matrix still divides by a nonzero
        // value.
        s.Top = 1e-6;
        for (int i = 0; i < m.SliceCount; ++i)
            for (int j = 0; j <= B; ++j) s.Top = std::max(s.Top, m.At(i, j));
        return s;
    }
    s.Top = s.Bottom = m.At(0, 0);
    for (int i = 0; i < m.SliceCount; ++i)
        for (int j = 0; j <= B; ++j) {
            const double c = m.At(i, j);
            s.Top = std::max(s.Top, c);
            if (c != 0 && c < s.Bottom) s.Bottom = c;
        }
    // A flat nonzero range is widened by doubling the top, which is 6.02 dB.
    if (s.Top == s.Bottom && s.Top != 0) s.Top *= 2;
    // An all-zero range becomes 1 .. 2 V, that is 120 .. 126.02 dBµV.
    if (s.Top == 0 && s.Bottom == 0) {
        s.Top = 2;
        s.Bottom = 1;
    }
    // Volts to dBµV: 1 mV gives 20 × (-3) + 120 = 60.
    s.Top = 20 * std::log10(s.Top) + 120;
    s.Bottom = 20 * std::log10(s.Bottom) + 120;
    return s;
}

double SonagramCellLevel(double cell, const SonagramScale& s, const SonagramView& v) {
    // At amplitude 5 the top cell maps to 100; amplitude 10 doubles every level and 0 zeroes them.
    if (!v.LogScale) return cell * 100 / s.Top * v.Amplitude / 5;
    return (20 * std::log10(cell) + 120 - s.Bottom) * 100 / (s.Top - s.Bottom) * v.Amplitude / 5;
}

int SonagramColorIndex(double level) {
    // Grows with the natural log of the level: level 100 gives round(92.1) = 92, and level 50
    // gives 78. Any level up to 1, including those clamped to 1e-6, gives 0.
    const auto n = Round(20 * std::log(std::max(level, 1e-6)));
    return ScaleIndex(static_cast<double>(std::max<std::int64_t>(0, n)));
}

// Margins of 30 px left, top and right and 40 px below, where the time labels go.
SonagramFrame SonagramFrameOf(int W, int H) { return SonagramFrame{30, 30, W - 30, H - 40}; }

SonagramPicture RenderSonagram(const SonagramMatrix& m, const SonagramView& v, int W, int H) {
    const SonagramFrame f = SonagramFrameOf(W, H);
    SonagramPicture pic;
    pic.Width = std::max(0, f.x1 - f.x0);
    pic.Height = std::max(0, f.y1 - f.y0);
    pic.Index.assign(static_cast<std::size_t>(pic.Width) * pic.Height, -1);
    const int B = SonagramTopBin(v);
    // A top bin of 0 or an empty frame leaves every pixel at -1.
    if (B <= 0 || pic.Width == 0 || pic.Height == 0) return pic;
    const SonagramScale s = ComputeSonagramScale(m, v);
    // Each slice gets an equal share of the width; rounding and clamping the band edges lets
    // neighbouring slices meet without gaps.
    const double w = static_cast<double>(f.x1 - f.x0) / std::max(m.SliceCount, 1);
    for (int i = 0; i < m.SliceCount; ++i) {
        const int xa = std::clamp(RoundToInt(f.x0 + i * w), f.x0, f.x1);
        const int xb = std::clamp(RoundToInt(f.x0 + (i + 1) * w), f.x0, f.x1);
        for (int j = 0; j <= B; ++j) {
            // Bin j fills upward from its lower edge ya, so bin 0 is at the bottom. Bin B's lower
            // edge falls on the frame top, so it is skipped and bins 0 .. B-1 share the height.
            const int ya = RoundToInt(f.y1 - static_cast<double>(j) / B * (f.y1 - f.y0));
            if (ya <= f.y0) continue;
            const int yb = std::max(f.y0, RoundToInt(f.y1 - static_cast<double>(j + 1) / B * (f.y1 - f.y0)));
            const auto index = static_cast<std::int16_t>(SonagramColorIndex(SonagramCellLevel(m.At(i, j), s, v)));
            for (int y = yb; y < std::min(ya, f.y1); ++y) {
                // Picture rows count from the frame top, hence y - f.y0.
                std::int16_t* row = pic.Index.data() + static_cast<std::size_t>(y - f.y0) * pic.Width;
                std::fill(row + (xa - f.x0), row + (xb - f.x0), index);
            }
        }
    }
    return pic;
}

void DrawSonagramFrame(CanvasPort& c, int W, int H, int sliceCount, const SonagramView& v, TColor menuColor) {
    const SonagramFrame f = SonagramFrameOf(W, H);
    c.SetBrushStyle(PortBrushStyle::Solid);
    c.SetPenStyle(PortPenStyle::Solid);
    c.SetBrushColor(menuColor);
    c.FillRect(0, 0, W, H);
    c.SetPenColor(plat::clBlack);
    // The border lies one pixel outside the map area so it never covers a cell.
    c.MoveTo(f.x0 - 1, f.y0 - 1);
    c.LineTo(f.x1 + 1, f.y0 - 1);
    c.LineTo(f.x1 + 1, f.y1 + 1);
    c.LineTo(f.x0 - 1, f.y1 + 1);
    c.LineTo(f.x0 - 1, f.y0 - 1);
    const double w = static_cast<double>(f.x1 - f.x0) / std::max(sliceCount, 1);
    c.SetPenColor(plat::clGray);
    c.SetFontColor(plat::clBlack);
    for (int i = 0; i < sliceCount; ++i) {
        const int xa = RoundToInt(f.x0 + i * w);
        // Every tenth slice gets a 10 px tick, the others 5 px.
        c.MoveTo(xa, f.y1 + (i % 10 == 0 ? 10 : 5));
        c.LineTo(xa, f.y1);
    }
    // The time in ns at a round step over the time the slices cover, each label
    // centred on its place; one that would run into the label before it or into
    // the axis title is left out.
    const double spanNs = std::max(sliceCount, 1) * RoundToInt(v.N * 0.5L) / SonagramRate * 1e9;
    const double timeStep = LinearGridStep(0, spanNs);
    // Decimals follow the step: 0.5 gives ceil(0.301) = 1, and 0.1 also gives 1, because the 1e-9
    // stops an exact power of ten from rounding up to 2.
    const int decimals = timeStep >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(timeStep) - 1e-9));
    const int titleLeft = f.x1 - 60;
    // Halved so that lastRight + 6 cannot overflow before the first label.
    int lastRight = std::numeric_limits<int>::min() / 2;
    for (int k = 0;; ++k) {
        const double t = LinearGridValue(0, k, timeStep);
        if (t > spanNs * (1 + 1e-9)) break;
        const std::string text = FixedDot(t, 1, decimals);
        const int width = c.TextWidth(text);
        const int left = RoundToInt(f.x0 + t / spanNs * (f.x1 - f.x0)) - width / 2;
        // A skipped label leaves lastRight alone, so the next is measured from the last one drawn.
        if (left < lastRight + 6 || left + width > titleLeft - 6) continue;
        c.TextOut(left, f.y1 + 11, text);
        lastRight = left + width;
    }
    const double perHz = (f.y1 - f.y0) / std::max(v.FreqMax, 1e8);
    // Labels every 0.1 GHz up to a 1 GHz top, and every 0.5 GHz above it: a 5 GHz top gets 11
    // labels, from 0.00 to 5.00.
    const double step = v.FreqMax <= 1e9 ? 1e8 : 5e8;
    c.SetFontColor(plat::clBlack);
    for (int k = 0;; ++k) {
        const double freq = k * step;
        if (freq > v.FreqMax) break;
        const int y = f.y1 - RoundToInt(freq * perHz);
        if (y < f.y0 || y > f.y1) continue;
        // Each label is followed by a short solid tick left of the frame and a dotted line across
        // it.
        c.TextOut(f.x0 - 30, y - 8, FixedDot(freq * 1e-9, 3, 2));
        c.SetPenStyle(PortPenStyle::Solid);
        c.MoveTo(f.x0 - 5, y);
        c.LineTo(f.x0, y);
        c.SetPenStyle(PortPenStyle::Dot);
        c.LineTo(f.x1, y);
    }
    c.SetPenStyle(PortPenStyle::Solid);
    c.TextOut(f.x1 - 60, f.y1 + 24, "Time(ns)");
    c.TextOut(f.x0 - 15, f.y0 - 25, "Freq (GHz)");
}

void DrawSonagramPalette(CanvasPort& c) {
    c.SetBrushStyle(PortBrushStyle::Solid);
    for (int v = 0; v <= 100; ++v) {
        c.SetBrushColor(ValueToScaleColor(v));
        // Value v fills rows 150 - 1.5 (v + 1) to 150 - 1.5 v, rounded, so 0 lies at the bottom of
        // the 150 px box and 100 at its top.
        const int top = 150 - RoundToInt(1.5L * (v + 1));
        const int bottom = 150 - RoundToInt(1.5L * v);
        c.FillRect(0, top, 30, bottom);
    }
}

SonagramReadout SonagramClick(const SonagramMatrix& m, const SonagramView& v, int W, int H, int X, int Y) {
    SonagramReadout r;
    const SonagramFrame f = SonagramFrameOf(W, H);
    // Outside the frame, or with an empty frame, Inside stays false and nothing else is set.
    if (X < f.x0 || X > f.x1 || Y < f.y0 || Y > f.y1 || f.x1 <= f.x0 || f.y1 <= f.y0) return r;
    r.Inside = true;
    const int half = RoundToInt(v.N * 0.5L);
    const double T = m.SliceCount * half / SonagramRate;
    r.Time = static_cast<double>(X - f.x0) / (f.x1 - f.x0) * T;
    // The slice under the click is found by its start time; the bin below uses a width of
    // SonagramRate / N.
    r.Slice = static_cast<int>(std::floor(r.Time / (half / SonagramRate)));
    r.Freq = static_cast<double>(f.y1 - Y) / (f.y1 - f.y0) * v.FreqMax;
    r.Bin = static_cast<int>(std::floor(r.Freq / (SonagramRate / v.N)));
    // Indexes are clamped so an edge click reads an existing cell.
    const double cell = m.At(std::clamp(r.Slice, 0, SonagramSliceLast), std::clamp(r.Bin, 0, SonagramBinLast));
    const std::string level =
        v.LogScale ? FormatFixed(20 * std::log10(cell) + 120, 2) + "dB\u00b5V" : ExponentPattern(cell) + "V";
    r.Text = "(" + FormatEngValue(r.Time, 2) + "s;" + FormatEngValue(r.Freq, 2) + "Hz;" + level + ")";
    return r;
}

std::vector<std::int16_t> SonagramSoundSamples(const std::vector<double>& values, int count, double amplitude) {
    std::vector<std::int16_t> out;
    // A negative count, or one beyond the values, is clamped to what exists.
    const int n = std::clamp(count, 0, static_cast<int>(values.size()));
    out.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        // The product in double precision: 5 x 0.3 is 1.5 there and rounds to 2.
        const double scaled = amplitude * values[i];
        const std::int64_t s = Round(scaled);
        // Out-of-range products saturate: amplitude 5 on 10000 gives 50000, stored as 32767.
        out.push_back(static_cast<std::int16_t>(std::clamp<std::int64_t>(s, -32768, 32767)));
    }
    return out;
}

std::string SonagramWavName(const std::string& currentFileName) {
    // The last extension is dropped and .WAV added, so amp.sch becomes amp.WAV; a name without a
    // dot is kept whole.
    std::string name = ExtractFileNamePart(currentFileName);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot);
    return name + ".WAV";
}
