#include "spectrum/receiver/emi_receiver.h"

#include "simresults/reader_text.h"
#include "util/complex_math.h"
#include "util/eng_number.h"
#include "util/errors.h"
#include "util/random.h"
#include "util/rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <numbers>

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

// Work arrays of one sweep, indexed from 1 like the transform's.
struct SweepWork {
    explicit SweepWork(int N)
        : x(static_cast<std::size_t>(N) + 1), blackman(static_cast<std::size_t>(N) + 1),
          h(static_cast<std::size_t>(N) + 1), y(static_cast<std::size_t>(N) + 1),
          S(std::make_unique<SignalComplexeRecord>()), H(std::make_unique<SignalComplexeRecord>()),
          P(std::make_unique<SignalComplexeRecord>()) {}
    std::vector<double> x, blackman, h, y;
    std::unique_ptr<SignalComplexeRecord> S, H, P;
};

// The Blackman-weighted impulse response of the ideal band-pass fL..fH into
// h[1..N]: centred on sample c = N/2 + 1 (n = c is element c + 1), each sample
// (sin(m wH dt) - sin(m wL dt)) T / (4 m pi dt) at m = n - c, (fH - fL) T / 2 at
// the centre. The band-pass part is even in m, so each sine pair is computed
// once for m and -m.
void FillBandPass(std::vector<double>& h, const std::vector<double>& blackman, int N, double fL, double fH,
                  double T, double dt) {
    const int c = N / 2 + 1;
    const double wH = 2 * std::numbers::pi * fH, wL = 2 * std::numbers::pi * fL;
    const double scale = T * 0.5 / 2 / (std::numbers::pi * dt);
    // Blackman times 2.51 divided by 2.51 squared: the plain window over 2.51.
    constexpr double weightScale = 1.0 / 6.3001;
    const auto at = [&](int n, double value) { h[n + 1] = value * blackman[n + 1] * weightScale; };
    if (c < N) at(c, (fH - fL) * 0.5 * T);
    for (int m = 1; m <= c; ++m) {
        const double v = (std::sin(m * wH * dt) - std::sin(m * wL * dt)) * scale / m;
        if (c + m < N) at(c + m, v);
        if (c - m >= 0) at(c - m, v);
    }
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
    FillBlackmanWeights(N, w.blackman);
    std::vector<Point2DType> points;
    points.reserve(static_cast<std::size_t>(K));
    const SignalPoints& S = w.S->Pt;
    SignalPoints& H = w.H->Pt;
    SignalPoints& P = w.P->Pt;
    for (int k = 1; k <= K; ++k) {
        if (observer.Cancelled && observer.Cancelled()) return Fail(out, ReceiverStatus::Cancelled, ReceiverCancelledMessage);
        const double f = settings.Fmin + (k - 1) * step;
        FillBandPass(w.h, w.blackman, N, f - settings.RBW / 2, f + settings.RBW / 2, T, dt);
        double level = 0.0;
        if (FFTReal(N, w.h, *w.H)) {
            for (int i = 1; i <= half; ++i) P[i] = ComplexMul(H[i], S[i]);
            for (int i = half + 1; i <= N; ++i) P[i] = ComplexConj(P[N + 2 - i]);
            // The transform's inverse gives bin 1 (the mean) in full; the
            // receiver's calibration counts it at half weight like the others.
            P[1] = ComplexScale(P[1], 0.5);
            if (InverseFFTReal(N, *w.P, w.y)) {
                double peak = 0.0;
                for (int i = 1; i <= N; ++i) peak = std::max(peak, std::abs(w.y[i]));
                level = 2 * peak;
            }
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
