// The emission spectrum of a full record beside the same computation written
// plainly on FFTW and std::complex<double>: 5 signals of 262144 samples at the
// slightly uneven steps a simulator takes, skipped (at 0 s), resampled,
// weighted (Blackman) and transformed at 262144 points, each bin a point
// (frequency, amplitude in dBuV).
//
// The reference skips and resamples the same way, weights with Blackman weights
// made once beforehand (the program keeps its weights between computations
// too), runs an FFTW plan made once beforehand with FFTW_MEASURE and takes each
// amplitude with std::abs. The two run alternately within one loop, so a busy
// machine slows both alike. Counters: ref_ms, the reference's time for the
// five; ratio, our time over the reference's; max_diff_dB, the largest
// difference between the two spectra.
#include "spectrum/emission/emission_spectrum.h"

#include "plain_spectrum.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <complex>

namespace {

constexpr int Points = 262144, Signals = 5;

SimResult Record() {
    SimResult r;
    r.Status = ResultStatus::Read;
    r.Time.resize(Points);
    double t = 0;
    for (int i = 0; i < Points; ++i) {
        r.Time[i] = t;
        t += 1e-10 * (1.0 + 0.2 * std::sin(0.01 * i));
    }
    for (int s = 0; s < Signals; ++s) {
        ResultSignal sig{"v(" + std::to_string(s) + ")", "", SignalKind::Voltage, std::vector<double>(Points)};
        for (int i = 0; i < Points; ++i)
            sig.Values[i] = std::sin(2e7 * (s + 1) * r.Time[i]) + 0.1 * std::cos(3e9 * r.Time[i]);
        r.Signals.push_back(std::move(sig));
    }
    return r;
}

// The spectrum written plainly: arrays from 0, FFTW's unscaled transform with
// the program's scaling applied to each amplitude.
class PlainSpectrum {
public:
    explicit PlainSpectrum(int N)
        : N_(N), x_(fftw_alloc_real(N)), X_(fftw_alloc_complex(N / 2 + 1)), blackman_(bench::PlainBlackman(N)) {
        plan_ = fftw_plan_dft_r2c_1d(N, x_, X_, FFTW_MEASURE);
    }
    ~PlainSpectrum() {
        fftw_destroy_plan(plan_);
        fftw_free(x_);
        fftw_free(X_);
    }
    PlainSpectrum(const PlainSpectrum&) = delete;
    PlainSpectrum& operator=(const PlainSpectrum&) = delete;

    // Keeps the samples from the first one at or after skip, shifted to 0 s.
    void Skip(const SimResult& r, double skip) {
        std::size_t first = 0;
        while (first + 1 < r.Time.size() && r.Time[first] < skip) ++first;
        time_.clear();
        for (std::size_t j = first; j < r.Time.size(); ++j) time_.push_back(r.Time[j] - r.Time[first]);
        signals_.resize(r.Signals.size());
        for (std::size_t k = 0; k < r.Signals.size(); ++k)
            signals_[k].assign(r.Signals[k].Values.begin() + static_cast<std::ptrdiff_t>(first), r.Signals[k].Values.end());
    }

    // The spectrum of kept signal k (from 0) into out: (frequency, dBuV) of
    // bins 1 .. N/2 - 1.
    void Spectrum(std::size_t k, std::vector<Point2DType>& out) {
        const int N = N_;
        const std::vector<double>& t = time_;
        const std::vector<double>& v = signals_[k];
        const std::size_t n = t.size();
        // The grid step follows the record's steps.
        const double T = t.back(), dtAvg = T / static_cast<double>(n - 1);
        double dtMax = 0, sum = 0;
        int counted = 0;
        for (std::size_t i = 1; i < n; ++i) {
            const double d = t[i] - t[i - 1];
            dtMax = std::max(dtMax, d);
            if (d >= 0.8 * dtAvg) sum += d, ++counted;
        }
        double step = T / (N - 1), gain = 1.0;
        if (counted > 0) {
            const double meanStep = sum / counted;
            step = meanStep / dtMax > 0.5 ? dtMax : 2 * dtMax;
            gain = meanStep / dtMax > 0.5 ? 1.0 : 4 * dtMax / meanStep;
        }
        bench::PlainResample(t, v, N, step, blackman_, x_);
        fftw_execute(plan_);
        const auto* X = reinterpret_cast<const std::complex<double>*>(X_);
        const double df = 1.0 / ((N - 1) * step);
        out.clear();
        for (int b = 1; b <= N / 2 - 1; ++b)
            out.push_back({b * df, 20 * std::log10(std::abs(X[b]) * 2.0 / N * gain + 1e-9) + 120});
    }

private:
    int N_;
    double* x_;
    fftw_complex* X_;
    fftw_plan plan_ = nullptr;
    std::vector<double> blackman_, time_;
    std::vector<std::vector<double>> signals_;
};

void BM_EmissionSpectrum(benchmark::State& state) {
    const SimResult record = Record();
    KeptSignals kept;
    EmissionSpectrum spectrum;
    EmissionSpectrum::Spectrum out[Signals];
    PlainSpectrum plain(Points);
    std::vector<Point2DType> spectra[Signals];
    bench::BesideReference(
        state,
        [&] {
            SkipInputData(record, 0.0, kept);
            for (int s = 1; s <= Signals; ++s)
                spectrum.ApplyFFT(kept, true, s, Points, SpectrumWindow::Blackman, true, out[s - 1]);
        },
        [&] {
            plain.Skip(record, 0.0);
            for (int s = 0; s < Signals; ++s) plain.Spectrum(static_cast<std::size_t>(s), spectra[s]);
        },
        [&] {
            double largest = 0;
            for (int s = 0; s < Signals; ++s)
                for (std::size_t b = 0; b < spectra[s].size(); ++b)
                    largest = std::max(largest, std::abs(out[s].Points[b].y - spectra[s][b].y));
            return largest;
        },
        "max_diff_dB");
}

}  // namespace

BENCHMARK(BM_EmissionSpectrum)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
