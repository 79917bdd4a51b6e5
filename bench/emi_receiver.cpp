// The EMI receiver on a full record beside the same receiver written plainly on
// FFTW and std::complex<double>: a 262144-sample waveform (a 1 V tone and its
// harmonic) swept over the default 100 frequencies from 1 to 1000 MHz, RBW
// 50 kHz, Blackman weighting, in dBuV. Each sweep is one signal transform and
// 100 filters, each a filled impulse response, a forward and an inverse
// transform of 262144 points, a product of spectra and a peak.
//
// The reference resamples and weights the same way, makes the filter's weights
// over the samples once per sweep, takes its sines from two phasors turned by
// std::complex<double> products (set again from std::polar every 64 steps),
// multiplies the spectra as std::complex<double> and runs FFTW plans made once
// beforehand with FFTW_MEASURE. The two run alternately within one loop, so a busy machine slows
// both alike. Counters: ref_ms, the reference's time of one sweep; ratio, our
// time over the reference's; max_diff_V, the largest difference between the
// two sweeps' levels in volts (of a 1 V tone). Items: swept frequencies.
#include "spectrum/receiver/emi_receiver.h"

#include "plain_spectrum.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace {

constexpr int Points = 262144;

KeptSignals Record() {
    KeptSignals kept;
    kept.Signals.resize(1);
    for (int j = 0; j < Points; ++j) {
        const double t = 1e-10 * j;
        kept.Time.push_back(t);
        kept.Signals[0].push_back(std::sin(2 * std::numbers::pi * 1e8 * t) + 0.1 * std::sin(2 * std::numbers::pi * 3e8 * t));
    }
    return kept;
}

// The receiver written plainly: arrays from 0, FFTW's unscaled transforms with
// the program's scaling applied at the end.
class PlainReceiver {
public:
    explicit PlainReceiver(int N)
        : N_(N), x_(fftw_alloc_real(N)), h_(fftw_alloc_real(N)), y_(fftw_alloc_real(N)),
          X_(fftw_alloc_complex(N / 2 + 1)), H_(fftw_alloc_complex(N / 2 + 1)), P_(fftw_alloc_complex(N / 2 + 1)) {
        signalPlan_ = fftw_plan_dft_r2c_1d(N, x_, X_, FFTW_MEASURE);
        filterPlan_ = fftw_plan_dft_r2c_1d(N, h_, H_, FFTW_MEASURE);
        inversePlan_ = fftw_plan_dft_c2r_1d(N, P_, y_, FFTW_MEASURE);
    }
    ~PlainReceiver() {
        for (fftw_plan p : {signalPlan_, filterPlan_, inversePlan_}) fftw_destroy_plan(p);
        for (void* p : {static_cast<void*>(x_), static_cast<void*>(h_), static_cast<void*>(y_), static_cast<void*>(X_),
                        static_cast<void*>(H_), static_cast<void*>(P_)})
            fftw_free(p);
    }
    PlainReceiver(const PlainReceiver&) = delete;
    PlainReceiver& operator=(const PlainReceiver&) = delete;

    // The levels in dBuV of the sweep.
    std::vector<double> Sweep(const KeptSignals& kept, const ReceiverSettings& s) {
        const int N = N_;
        const std::vector<double>& t = kept.Time;
        const std::vector<double>& v = kept.Signals[0];
        const double step = t.back() / (N - 1), T = (N - 1) * step, dt = T / (N - 1);
        const std::vector<double> blackman = bench::PlainBlackman(N);
        bench::PlainResample(t, v, N, step, blackman, x_);
        fftw_execute(signalPlan_);
        const auto* X = reinterpret_cast<const std::complex<double>*>(X_);
        const auto* H = reinterpret_cast<const std::complex<double>*>(H_);
        auto* P = reinterpret_cast<std::complex<double>*>(P_);

        // The filter's weights over the samples, the same for every frequency:
        // T / (4 m pi dt) at m = n - c, times the Blackman window over 2.51.
        const int c = N / 2 + 1;
        const double pi = std::numbers::pi;
        std::vector<double> weight(N);
        for (int n = 0; n < N; ++n) weight[n] = blackman[n] / 6.3001 * (n == c ? 1.0 : T * 0.25 / (std::abs(n - c) * pi * dt));
        const double fStep = (s.Fmax - s.Fmin) / (s.FrequencyCount - 1);
        std::vector<double> levels;
        for (int k = 0; k < s.FrequencyCount; ++k) {
            const double f = s.Fmin + k * fStep;
            const double fH = f + s.RBW / 2, fL = f - s.RBW / 2, wH = 2 * pi * fH, wL = 2 * pi * fL;
            // The band-pass impulse response, even about sample c.
            h_[c] = (fH - fL) * 0.5 * T * weight[c];
            const std::complex<double> turnH = std::polar(1.0, wH * dt), turnL = std::polar(1.0, wL * dt);
            std::complex<double> eH = 1.0, eL = 1.0;
            for (int m = 1; m <= c; ++m) {
                if (m % 64 == 0) {
                    eH = std::polar(1.0, m * wH * dt);
                    eL = std::polar(1.0, m * wL * dt);
                } else {
                    eH *= turnH;
                    eL *= turnL;
                }
                const double value = eH.imag() - eL.imag();
                if (c + m < N) h_[c + m] = value * weight[c + m];
                h_[c - m] = value * weight[c - m];
            }
            fftw_execute(filterPlan_);
            for (int b = 0; b <= N / 2; ++b) P[b] = H[b] * X[b];
            P[0] *= 0.25;  // the mean counts at a quarter of the other bins' weight
            fftw_execute(inversePlan_);
            double peak = 0.0;
            for (int n = 0; n < N; ++n) peak = std::max(peak, std::abs(y_[n]));
            const double level = 2 * peak * 2.0 / (static_cast<double>(N) * N);
            levels.push_back(20 * std::log10(level + 1e-9) + 120);
        }
        return levels;
    }

private:
    int N_;
    double *x_, *h_, *y_;
    fftw_complex *X_, *H_, *P_;
    fftw_plan signalPlan_ = nullptr, filterPlan_ = nullptr, inversePlan_ = nullptr;
};

void BM_EmiReceiverSweep(benchmark::State& state) {
    const KeptSignals kept = Record();
    ReceiverSettings s;
    s.FrequencyCount = 100;
    s.Fmin = 1e6;
    s.Fmax = 1e9;
    s.RBW = RBWValue(3);
    s.N = Points;
    EmissionSpectrum spectrum;
    ReceiverSpectrum out;
    PlainReceiver plain(Points);
    std::vector<double> levels;
    const auto volts = [](double dBuV) { return std::pow(10.0, (dBuV - 120) / 20); };
    bench::BesideReference(
        state, [&] { ApplyReceiver(spectrum, kept, true, 1, s, true, out); }, [&] { levels = plain.Sweep(kept, s); },
        [&] {
            double largest = 0;
            for (int k = 0; k < s.FrequencyCount; ++k)
                largest = std::max(largest, std::abs(volts(out.Points[k].y) - volts(levels[k])));
            return largest;
        },
        "max_diff_V");
    state.SetItemsProcessed(state.iterations() * s.FrequencyCount);
}

}  // namespace

BENCHMARK(BM_EmiReceiverSweep)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);
