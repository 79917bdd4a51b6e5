#include "spectrum/receiver/emi_receiver.h"

#include "simresults/reader_text.h"
#include "util/complex_math.h"
#include "util/eng_number.h"
#include "util/errors.h"
#include "util/field_reader.h"
#include "util/text_words.h"
#include "util/random.h"
#include "util/rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <numbers>
#include <tuple>

double RBWValue(int itemIndex) {
    static constexpr double Hz[RBWItems.size()] = {1e4, 2e4, 3e4, 5e4, 1e5, 3e5, 1e6, 3e6, 1e7};
    if (itemIndex < 0 || itemIndex >= static_cast<int>(RBWItems.size())) return 0.0;
    return Hz[itemIndex];
}

bool RBWCalibrated(double rbw, double T) {
    // A T a rounding step off its exact value does not tip the verdict at that very bound.
    return rbw * T >= 3.0 * (1 - 1e-12);
}

int CalibratedRBWItem(double T) {
    const int last = static_cast<int>(RBWItems.size()) - 1;
    for (int k = 0; k < last; ++k)
        if (RBWCalibrated(RBWValue(k), T)) return k;
    return last;
}

int SweptFrequencyCount(std::string_view text) { return simresults_detail::CountValue(text); }

std::string ReadReceiverFields(const ReceiverFieldTexts& texts, ReceiverSettings& settings) {
    FieldReader read;
    const int count = read.Count(texts.Count, "Nb of swept points", MaxSweptFrequencies);
    const double fmin = read.Positive(texts.Fmin, "Fmin (MHz)");
    const double fmax = read.Positive(texts.Fmax, "Fmax (MHz)");
    read.Ordered(fmin, fmax, "Fmin (MHz)", "Fmax (MHz)");
    // A frequency in MHz that is finite can still pass what a double holds in hertz.
    for (const auto& [value, text, caption] : {std::tuple{fmin, texts.Fmin, "Fmin (MHz)"},
                                               std::tuple{fmax, texts.Fmax, "Fmax (MHz)"}})
        if (read.Ok() && !std::isfinite(value * 1e6))
            read.Refuse("The field " + Quoted(caption) + " holds " + Quoted(text) + ", which is too large a number.");
    if (!read.Ok()) return read.Error();
    settings.FrequencyCount = count;
    settings.Fmin = fmin * 1e6;
    settings.Fmax = fmax * 1e6;
    return {};
}

std::string ReceiverProgressText(int percent) {
    return "Receiver display computation = " + std::to_string(percent) + "%.";
}

void AddThermalNoise(std::span<double> signal, int N, double B, double nf) {
    if (N < 0 || signal.size() < static_cast<std::size_t>(N) + 1) throw RangeError();
    const double A = std::sqrt(8.283888e-19 * B) * 6 * std::sqrt(3.0) * std::pow(10.0, 0.5) * nf;
    const std::int64_t M = Round(static_cast<long double>(A) * 1e12L);
    if (M > std::numeric_limits<std::int32_t>::max() || M < std::numeric_limits<std::int32_t>::min())
        throw OverflowError();
    const double half = static_cast<double>(M) / 2;
    for (int i = 1; i <= N; ++i) signal[i] += (Random(static_cast<int>(M)) - half) * 2e-12;
}

ReceiverDefaults ReceiverDefaultsFor(double lastTime, int pointCount, double minRBWFactor) {
    return {FloatToStrDot(1.0 / lastTime / 1e6), FloatToStrDot(1.0 / (2 * lastTime / (pointCount - 1)) / 1e6), "100",
            "Min. RBW = " + FormatEngValue(minRBWFactor / lastTime, 2) + "Hz"};
}

namespace {

// Work arrays of one sweep, indexed from 1 like the transform's. Each
// frequency's filtered spectrum P takes the place of the filter's spectrum H,
// and the filtered waveform y that of the impulse response h: fewer arrays
// pass through the processor's caches.
struct SweepWork {
    explicit SweepWork(int N)
        : x(static_cast<std::size_t>(N) + 1), h(static_cast<std::size_t>(N) + 1),
          S(std::make_unique<SignalComplexeRecord>()), H(std::make_unique<SignalComplexeRecord>()) {}
    std::vector<double> x, h;
    std::unique_ptr<SignalComplexeRecord> S, H;
};

// e^(j k theta) for whole k, from the angle k theta formed in extended
// precision: the rounded angle p and what rounding left off, e, give
// sin(p + e) = sin p + e cos p and cos(p + e) = cos p - e sin p to about one
// unit in the last place, however large k is.
void Turn(long double angle, double& re, double& im) {
    const double p = static_cast<double>(angle);
    const double e = static_cast<double>(angle - p);
    const double s = std::sin(p), c = std::cos(p);
    re = c - e * s;
    im = s + e * c;
}

// The Blackman-weighted impulse response of an ideal band-pass filter fL..fH
// of a sweep: centred on sample c = N/2 + 1 (n = c is element c + 1), each
// sample (sin(m wH dt) - sin(m wL dt)) T / (4 m pi dt) at m = n - c, weighted by
// the plain Blackman window over 2.51, and (fH - fL) T / 2 weighted alike at
// the centre. The weights over m, the same for every frequency of the sweep,
// are made once. The band-pass response is even in m, so each sine pair serves
// m and -m. sin(m theta) is the imaginary part of e^(j a theta) e^(j d theta)
// over blocks m = a + d, d < Block: a few sines and cosines per block instead
// of two sines per sample.
class BandPass {
public:
    BandPass(int N, double T, double dt) : N_(N), c_(N / 2 + 1), T_(T), dt_(dt), weight_(static_cast<std::size_t>(N)) {
        std::vector<double> blackman(static_cast<std::size_t>(N) + 1);
        FillBlackmanWeights(N, blackman);
        // Blackman times 2.51 divided by 2.51 squared: the plain window over 2.51.
        constexpr double weightScale = 1.0 / 6.3001;
        const double scale = T * 0.5 / 2 / (std::numbers::pi * dt);
        for (int n = 0; n < N; ++n) {
            const int m = n > c_ ? n - c_ : c_ - n;
            weight_[n] = n == c_ ? blackman[n + 1] * weightScale : scale / m * blackman[n + 1] * weightScale;
        }
    }

    // h[1..N] for the band fL..fH.
    void Fill(std::vector<double>& h, double fL, double fH) const {
        const double wH = 2 * std::numbers::pi * fH, wL = 2 * std::numbers::pi * fL;
        alignas(64) double fineHr[Block], fineHi[Block], fineLr[Block], fineLi[Block], diff[Block];
        for (int d = 0; d < Block; ++d) {
            Turn(static_cast<long double>(d) * wH * dt_, fineHr[d], fineHi[d]);
            Turn(static_cast<long double>(d) * wL * dt_, fineLr[d], fineLi[d]);
        }
        double* out = h.data() + 1;  // out[n] is sample n
        const double* w = weight_.data();
        const int c = c_, N = N_;
        for (int a = 0; a <= c; a += Block) {
            double coarseHr, coarseHi, coarseLr, coarseLi;
            Turn(static_cast<long double>(a) * wH * dt_, coarseHr, coarseHi);
            Turn(static_cast<long double>(a) * wL * dt_, coarseLr, coarseLi);
            const int count = std::min(Block, c + 1 - a);
            for (int d = 0; d < count; ++d)
                diff[d] = (coarseHi * fineHr[d] + coarseHr * fineHi[d]) - (coarseLi * fineLr[d] + coarseLr * fineLi[d]);
            // m = a + d from 1: samples c + m below N and c - m from 0.
            const int first = a == 0 ? 1 : 0;
            const int above = std::min(count, N - c - a);
            for (int d = first; d < above; ++d) out[c + a + d] = diff[d] * w[c + a + d];
            for (int d = first; d < count; ++d) out[c - a - d] = diff[d] * w[c - a - d];
        }
        if (c < N) out[c] = (fH - fL) * 0.5 * T_ * w[c];
    }

private:
    static constexpr int Block = 256;
    int N_, c_;
    double T_, dt_;
    std::vector<double> weight_;  // by sample n from 0
};

// The largest |y[i]|, i < n; 0 for none. Eight running maxima let the loop
// vectorize; a not-a-number sample never wins, as with one running maximum.
double PeakMagnitude(const double* y, int n) {
    double lane[8] = {};
    int i = 0;
    for (; i + 8 <= n; i += 8)
        for (int j = 0; j < 8; ++j) lane[j] = std::max(lane[j], std::abs(y[i + j]));
    for (; i < n; ++i) lane[0] = std::max(lane[0], std::abs(y[i]));
    return *std::max_element(lane, lane + 8);
}

bool Fail(ReceiverSpectrum& out, ReceiverStatus status, std::string_view message) {
    out.Status = status;
    out.Message = std::string(message);
    out.Points.clear();
    return false;
}

}  // namespace

bool ApplyReceiver(EmissionSpectrum& spectrum, const KeptSignals& kept, bool simulated, int numSignal,
                   const ReceiverSettings& settings, bool decibel, ReceiverSpectrum& out,
                   const ReceiverObserver& observer) {
    spectrum.TransformDone = false;
    out.Uncal = false;
    const int K = settings.FrequencyCount;
    // A count beyond the bounds would take one filter per frequency for hours.
    if (K < MinSweptFrequencies || K > MaxSweptFrequencies)
        return Fail(out, ReceiverStatus::BadFrequencyCount, BadFrequencyCountMessage);
    const double step = K >= 2 ? (settings.Fmax - settings.Fmin) / (K - 1) : 0.0;
    const int N = settings.N;
    spectrum.TransformSize = N;

    if (simulated)
        spectrum.ResampleSignal_AllDuration(kept, numSignal, N);
    else
        spectrum.ResampleSignalMeas(kept, numSignal, N);
    spectrum.ApplyWindow(settings.Window, N);
    const std::span<const double> resampled = spectrum.ResampledValue();
    const double T = spectrum.ResampledTime()[N];
    const double dt = T / (N - 1);
    const int half = N / 2 + 1;

    SweepWork w(N);
    std::copy(resampled.begin(), resampled.begin() + N + 1, w.x.begin());
    if (simulated && settings.ThermalNoise) AddThermalNoise(w.x, N, settings.RBW, settings.NoiseFigure);
    spectrum.TransformDone = FFTReal(N, w.x, *w.S);
    if (!spectrum.TransformDone) return Fail(out, ReceiverStatus::TransformFailed, "");

    if (observer.Progress) observer.Progress(0);
    BandPass filter(N, T, dt);
    std::vector<Point2DType> points;
    points.reserve(static_cast<std::size_t>(K));
    const complexe* S = w.S->Pt.Data();  // S[i] is bin i + 1
    complexe* P = w.H->Pt.Data();  // H, then P
    for (int k = 1; k <= K; ++k) {
        if (observer.Cancelled && observer.Cancelled()) return Fail(out, ReceiverStatus::Cancelled, ReceiverCancelledMessage);
        const double f = settings.Fmin + (k - 1) * step;
        filter.Fill(w.h, f - settings.RBW / 2, f + settings.RBW / 2);
        double level = 0.0;
        if (FFTReal(N, w.h, *w.H)) {
            // The product in doubles, as the spectra are, bins 1 .. half; bins
            // half + 1 .. N, the negative frequencies, are its conjugates,
            // stored as each product is made.
            for (int i = 1; i < half - 1; ++i) {
                const complexe p = ComplexMulDouble(P[i], S[i]);
                P[i] = p;
                P[N - i] = {p.Re, -p.Im};
            }
            if (half > 1) P[half - 1] = ComplexMulDouble(P[half - 1], S[half - 1]);
            // The transform's inverse gives bin 1 (the mean) in full; the
            // receiver's calibration counts it at half weight like the others.
            const complexe mean = ComplexMulDouble(P[0], S[0]);
            P[0] = {0.5 * mean.Re, 0.5 * mean.Im};
            if (InverseFFTReal(N, *w.H, w.h)) level = 2 * PeakMagnitude(w.h.data() + 1, N);
        }
        const double y = decibel ? 20 * std::log10(level + 1e-9) + 120 : level + 1e-9;
        points.push_back({f, y});
        if (observer.Progress) observer.Progress(RoundToInt(100.0L * k / K));
    }

    out.Status = ReceiverStatus::Done;
    out.T = T;
    out.Step = step;
    out.Points = std::move(points);
    out.Uncal = !RBWCalibrated(settings.RBW, T);
    out.Message = out.Uncal ? std::string(UncalMessage) : ReceiverProgressText(100);
    return true;
}
