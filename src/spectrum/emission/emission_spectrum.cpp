/*
 * Turns a transient record into an amplitude spectrum. SkipInputData trims and shifts the record
 * into KeptSignals; Resample puts one kept signal on a uniform 1-based grid whose step
 * SimulatedStep or MeasuredStep chooses, with SimulatedStep also setting ResampleGain. Weights
 * caches the window's weights, and ApplyFFT strings resampling, weighting, FFTReal and the moduli
 * together into a Spectrum. Reserve and Release manage the buffers reused by every call, and the
 * last functions format the resulting status texts.
 */
#include "spectrum/emission/emission_spectrum.h"

#include "util/complex_math.h"
#include "util/eng_number.h"
#include "util/errors.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

bool SkipInputData(const SimResult& data, double skipSeconds, KeptSignals& kept) {
    // Emptied before any test, so a false return leaves kept with no samples.
    kept.Time.clear();
    // Buffers of signals beyond this record's stay (empty) for the next one.
    if (kept.Signals.size() < data.Signals.size()) kept.Signals.resize(data.Signals.size());
    for (auto& s : kept.Signals) s.clear();
    const int n = data.NbPt();
    // The last sample is never a candidate: at least two are kept.
    int first = 0;
    while (first < n - 1 && data.Time[first] < skipSeconds) ++first;
    // Also covers n of 0 or 1, where the loop never runs and 0 >= n - 1.
    if (first >= n - 1) return false;
    const double t0 = data.Time[first];
    for (int j = first; j < n; ++j) kept.Time.push_back(data.Time[j] - t0);
    for (std::size_t k = 0; k < data.Signals.size(); ++k) {
        const std::vector<double>& v = data.Signals[k].Values;
        kept.Signals[k].assign(v.begin() + first, v.begin() + n);
    }
    return true;
}

std::vector<int> FFTSizeList(int keptCount) {
    std::vector<int> sizes;
    if (keptCount < 1) return sizes;
    // k = floor(log2 keptCount). For example, 1000 samples give a bit width of 10 and k = 9, so
    // the sizes are 128, 256 and 512. For 50 samples k = 5 and the only size is 32.
    const int k = static_cast<int>(std::bit_width(static_cast<unsigned>(keptCount))) - 1;
    // Both bounds are capped by k, so fewer than 128 samples give the single size 2^k. Sizes never
    // exceed 2^18, even for larger records.
    for (int e = std::min(k, 7); e <= std::min(k, 18); ++e) sizes.push_back(1 << e);
    return sizes;
}

namespace {

void CheckWeights(int N, std::span<double> w) {
    // The weights are written at w[1..N], so N + 1 elements are needed.
    if (N < 0 || w.size() < static_cast<std::size_t>(N) + 1) throw RangeError();
}

}  // namespace

void FillBlackmanWeights(int N, std::span<double> w) {
    CheckWeights(N, w);
    // The angle step is 2 pi / N over i = 0..N-1, so w[1] is the window's start and the window is
    // not symmetric about the ends.
    const double a = 2 * std::numbers::pi / N;
    for (int i = 0; i < N; ++i) w[i + 1] = (0.42 - 0.5 * std::cos(a * i) + 0.08 * std::cos(2 * a * i)) * 2.51;
}

void FillHammingWeights(int N, std::span<double> w) {
    CheckWeights(N, w);
    const double a = 2 * std::numbers::pi / N;
    for (int i = 0; i < N; ++i) w[i + 1] = (0.54 - 0.46 * std::cos(a * i)) * 1.88;
}

EmissionSpectrum::EmissionSpectrum() = default;
EmissionSpectrum::~EmissionSpectrum() = default;

void EmissionSpectrum::Reserve() {
    for (std::vector<double>* v : {&resampledTime_, &resampledValue_, &weights_})
        v->reserve(static_cast<std::size_t>(SignalCapacity) + 1);
    if (!work_) work_ = std::make_unique<SignalComplexeRecord>();
}

void EmissionSpectrum::Release() {
    for (std::vector<double>* v : {&resampledTime_, &resampledValue_, &weights_}) std::vector<double>().swap(*v);
    work_.reset();
    // The weights vector is now empty, so zeroing the cached size forces Weights to rebuild
    // instead of returning a freed buffer.
    weightsN_ = 0;
}

void EmissionSpectrum::Resample(const KeptSignals& kept, int numSignal, int N, double step, bool presetZero,
                                const double* weight) {
    // Keeps the grid within the capacity that Reserve set aside. numSignal is checked by at(),
    // which throws for a signal past the kept ones.
    if (N < 1 || N > SignalCapacity) throw RangeError();
    const std::vector<double>& v = kept.Signals.at(static_cast<std::size_t>(numSignal) - 1);
    const std::vector<double>& t = kept.Time;
    const std::size_t n = t.size();
    // The buffers only grow, so a smaller N reuses them and leaves higher elements as they were.
    if (resampledTime_.size() < static_cast<std::size_t>(N) + 1) {
        resampledTime_.resize(static_cast<std::size_t>(N) + 1);
        resampledValue_.resize(static_cast<std::size_t>(N) + 1);
    }
    double* time = resampledTime_.data() + 1;  // time[j], value[j] for grid point j
    double* value = resampledValue_.data() + 1;
    // A grid point past the last sample is 0 when preset, else keeps its value;
    // each point is weighted as it is stored.
    const auto store = [&](int j, double x) { value[j] = weight ? x * weight[j + 1] : x; };
    if (n < 2) {
        for (int j = 0; j < N; ++j) {
            time[j] = j * step;
            // With no interval to interpolate, every grid point is either zeroed or keeps what an
            // earlier call left there.
            store(j, presetZero ? 0.0 : value[j]);
        }
        return;
    }
    // One pass: i only moves forward through the kept samples.
    std::size_t i = 1;
    for (int j = 0; j < N; ++j) {
        const double tg = j * step;
        time[j] = tg;
        while (i < n - 1 && t[i] < tg) ++i;
        // Only possible at the last sample, since the loop stops there. Any earlier stop has t[i]
        // >= tg.
        if (t[i] < tg) {  // past the last sample
            store(j, presetZero ? 0.0 : value[j]);
            continue;
        }
        const double d = t[i] - t[i - 1];
        // Linear interpolation between samples i-1 and i. Two samples at the same time take the
        // later value, avoiding a division by zero.
        store(j, d == 0.0 ? v[i] : v[i - 1] * (t[i] - tg) / d + v[i] * (tg - t[i - 1]) / d);
    }
}

double EmissionSpectrum::SimulatedStep(const KeptSignals& kept, int N) {
    const int n = kept.Count();
    const double T = n > 0 ? kept.Time[n - 1] : 0.0;
    // The step a uniform record of the same length and duration would have. Only steps of at least
    // 0.8 times this step enter meanStep.
    const double dtAvg = T / (n - 1);
    double dtMax = 0.0, sum = 0.0;
    int counted = 0;
    for (int i = 1; i < n; ++i) {
        const double d = kept.Time[i] - kept.Time[i - 1];
        dtMax = std::max(dtMax, d);
        if (d >= 0.8 * dtAvg) {
            sum += d;
            ++counted;
        }
    }
    // The fallback step when no step was counted; ResampleGain then keeps its previous value.
    double step = T / (N - 1);
    if (counted > 0) {
        const double meanStep = sum / counted;
        // For example, 18 steps of 1 and one of 3 give T = 21, dtAvg = 21/19 ≈ 1.105 and a
        // threshold of 0.884. All 19 steps count, so meanStep ≈ 1.105 and the ratio is 3 / 1.105 ≈
        // 0.37.
        if (meanStep / dtMax > 0.5) {
            step = dtMax;
            ResampleGain = 1.0;
        } else {
            // A few long steps among many short ones: the grid takes twice the
            // longest step and the spectrum is scaled by 4 dtMax / meanStep.
            step = 2 * dtMax;
            // In that example the step is 6 and the gain is 4 * 3 / 1.105 ≈ 10.86.
            ResampleGain = 4 * dtMax / meanStep;
        }
    }
    return step;
}

void EmissionSpectrum::ResampleSignal(const KeptSignals& kept, int numSignal, int N) {
    Resample(kept, numSignal, N, SimulatedStep(kept, N), true);
}

void EmissionSpectrum::ResampleSignal_AllDuration(const KeptSignals& kept, int numSignal, int N) {
    const double T = kept.Count() > 0 ? kept.Time.back() : 0.0;
    // (N - 1) steps put the last grid point exactly on the last kept time.
    Resample(kept, numSignal, N, T / (N - 1), true);
}

void EmissionSpectrum::ResampleSignalMeas(const KeptSignals& kept, int numSignal, int N) {
    Resample(kept, numSignal, N, MeasuredStep(kept, N), false);
}

double EmissionSpectrum::MeasuredStep(const KeptSignals& kept, int N) {
    const double T = kept.Count() > 0 ? kept.Time.back() : 0.0;
    return T / N;
}

const double* EmissionSpectrum::Weights(SpectrumWindow window, int N) {
    if (window == SpectrumWindow::Rectangular) return nullptr;
    if (weightsKind_ != window || weightsN_ != N) {
        // Grows only, like the grid. The fill then overwrites w[1..N] for the new window and N.
        weights_.resize(std::max(weights_.size(), static_cast<std::size_t>(N) + 1));
        if (window == SpectrumWindow::Blackman)
            FillBlackmanWeights(N, weights_);
        else
            FillHammingWeights(N, weights_);
        weightsKind_ = window;
        weightsN_ = N;
    }
    return weights_.data();
}

void EmissionSpectrum::ApplyWindow(SpectrumWindow window, int N) {
    const double* w = Weights(window, N);
    if (!w) return;
    for (int i = 1; i <= N; ++i) resampledValue_[i] *= w[i];
}

bool EmissionSpectrum::ApplyFFT(const KeptSignals& kept, bool simulated, int numSignal, int N, SpectrumWindow window,
                                bool decibel, Spectrum& out) {
    TransformSize = N;
    // Resampled and weighted in one pass.
    const double* weight = Weights(window, N);
    if (simulated)
        Resample(kept, numSignal, N, SimulatedStep(kept, N), true, weight);
    else
        Resample(kept, numSignal, N, MeasuredStep(kept, N), false, weight);
    // The last grid time, (N - 1) step, so dt equals the resampling step. For example, N = 1024
    // with a 1 ns step gives T = 1.023 µs, df ≈ 977.5 kHz and Fmax = 500 MHz.
    const double T = resampledTime_[N];
    const double dt = T / (N - 1);
    if (!work_) work_ = std::make_unique<SignalComplexeRecord>();
    TransformDone = FFTReal(N, std::span<const double>(resampledValue_.data(), static_cast<std::size_t>(N) + 1), *work_);
    if (!TransformDone) return false;
    out.T = T;
    out.df = 1.0 / T;
    out.Fmax = 1.0 / (2 * dt);
    const double gain = simulated ? ResampleGain : 1.0;
    out.Points.clear();
    // Bins 1 to N/2 - 1, for example 511 points when N is 1024. The reserve uses max() so a small
    // N never gives a negative count.
    out.Points.reserve(static_cast<std::size_t>(std::max(N / 2 - 1, 0)));
    // The moduli in doubles, as the bins are.
    const complexe* bin = work_->Pt.Data();  // bin[i] is bin i + 1
    for (int i = 1; i <= N / 2 - 1; ++i) {
        // The added 1e-9 keeps log10 finite on an empty bin. In decibels it sets a floor of 20
        // log10(1e-9) + 120 = -60.
        double y = ComplexAbsDouble(bin[i]) * gain + 1e-9;
        // 20 log10 of a value in volts plus 120 gives dBuV, since 1 V is 120 dBuV.
        if (decibel) y = 20 * std::log10(y) + 120;
        out.Points.push_back({i * out.df, y});
    }
    return true;
}

std::string FFTDoneMessage(int N, double fmin, double fmax, double step) {
    // The frequencies with a scale letter and '.': a bin width of the transform
    // reads "610.389kHz", not "610388.817675522 Hz".
    const auto hz = [](double f) { return FormatSpiceValue(f, 3, ".", "M") + "Hz"; };
    return "FFT done on " + std::to_string(N) + " points. Fmin = " + hz(fmin) + ", Fmax = " + hz(fmax) +
           ", freq step = " + hz(step) + ".";
}

// A spectrum starts at its first bin, so its bin width serves both as Fmin and as the step.
std::string FFTDoneMessage(int N, const EmissionSpectrum::Spectrum& s) { return FFTDoneMessage(N, s.df, s.Fmax, s.df); }

std::string MinRBWCaption(const EmissionSpectrum::Spectrum& s) {
    // 1 / T is the spectrum's df, the finest frequency resolution the transform can give.
    return "Min. RBW = " + FormatEngValue(1.0 / s.T, 2) + "Hz";
}
