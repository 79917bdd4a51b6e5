// The EMI receiver on a full record: a 262144-sample waveform (a 1 V tone and
// its harmonics) swept over 100 frequencies, RBW 50 kHz, Blackman weighting:
// one signal transform and 100 filters, each a forward and an inverse
// transform of 262144 points. Items: swept frequencies.
#include "spectrum/receiver/emi_receiver.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

namespace {

constexpr int Points = 262144;

void BM_EmiReceiverSweep(benchmark::State& state) {
    KeptSignals kept;
    kept.Signals.resize(1);
    for (int j = 0; j < Points; ++j) {
        const double t = 1e-10 * j;
        kept.Time.push_back(t);
        kept.Signals[0].push_back(std::sin(2 * std::numbers::pi * 1e8 * t) + 0.1 * std::sin(2 * std::numbers::pi * 3e8 * t));
    }
    ReceiverSettings s;
    s.FrequencyCount = 100;
    s.Fmin = 1e6;
    s.Fmax = 1e9;
    s.RBW = RBWValue(3);
    s.N = Points;
    EmissionSpectrum spectrum;
    ReceiverSpectrum out;
    double sink = 0;
    for (auto _ : state) {
        ApplyReceiver(spectrum, kept, true, 1, s, true, out);
        sink += out.Points.back().y;
    }
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations() * s.FrequencyCount);
}

}  // namespace

BENCHMARK(BM_EmiReceiverSweep)->Unit(benchmark::kMillisecond);
