// The emission spectrum of a full record: 5 signals of 262144 samples at the
// slightly uneven steps a simulator takes, skipped, resampled, weighted
// (Blackman) and transformed at 262144 points, beside FFTW planning
// (FFTW_ESTIMATE) and executing the same five real transforms. Both run in turn
// within one loop. Counters: fftw_ms, FFTW's time for the five, and ratio, our
// time divided by FFTW's.
#include "spectrum/emission/emission_spectrum.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <chrono>
#include <cmath>

namespace {

using Clock = std::chrono::steady_clock;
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

void BM_EmissionSpectrum(benchmark::State& state) {
    const SimResult record = Record();
    KeptSignals kept;
    EmissionSpectrum spectrum;
    EmissionSpectrum::Spectrum out;
    double* in = fftw_alloc_real(Points);
    fftw_complex* bins = fftw_alloc_complex(Points / 2 + 1);
    double ours = 0, theirs = 0, sink = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        SkipInputData(record, 0.0, kept);
        for (int s = 1; s <= Signals; ++s) {
            spectrum.ApplyFFT(kept, true, s, Points, SpectrumWindow::Blackman, true, out);
            sink += out.Points[100].y;
        }
        const auto t1 = Clock::now();
        for (int s = 0; s < Signals; ++s) {
            const fftw_plan plan = fftw_plan_dft_r2c_1d(Points, in, bins, FFTW_ESTIMATE);
            for (int i = 0; i < Points; ++i) in[i] = record.Signals[s].Values[i];
            fftw_execute(plan);
            sink += bins[100][0];
            fftw_destroy_plan(plan);
        }
        const auto t2 = Clock::now();
        const double a = std::chrono::duration<double>(t1 - t0).count();
        const double b = std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(a);
        ours += a;
        theirs += b;
    }
    benchmark::DoNotOptimize(sink);
    fftw_free(in);
    fftw_free(bins);
    const double runs = static_cast<double>(state.iterations());
    state.counters["fftw_ms"] = theirs / runs * 1e3;
    state.counters["ratio"] = ours / theirs;
}

}  // namespace

BENCHMARK(BM_EmissionSpectrum)->Unit(benchmark::kMillisecond)->UseManualTime();
