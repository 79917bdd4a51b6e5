#pragma once
// What the spectrum benchmarks' plain references share: Blackman weights, the
// linear resampling of kept samples onto a uniform grid, weighted, written as
// directly as they are described (arrays from 0), and the side-by-side timing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

namespace bench {

// (0.42 - 0.5 cos(2 pi n / N) + 0.08 cos(4 pi n / N)) 2.51 for n < N.
inline std::vector<double> PlainBlackman(int N) {
    std::vector<double> w(static_cast<std::size_t>(N));
    for (int n = 0; n < N; ++n)
        w[n] = (0.42 - 0.5 * std::cos(2 * std::numbers::pi * n / N) + 0.08 * std::cos(4 * std::numbers::pi * n / N)) * 2.51;
    return w;
}

// x[j] = weight[j] times the samples (t, v) interpolated at j step, 0 past the
// last sample, for j < N; one index walks forward through the samples.
inline void PlainResample(const std::vector<double>& t, const std::vector<double>& v, int N, double step,
                          const std::vector<double>& weight, double* x) {
    std::size_t i = 1;
    for (int j = 0; j < N; ++j) {
        const double tg = j * step;
        while (i < t.size() - 1 && t[i] < tg) ++i;
        double value = 0.0;
        if (t[i] >= tg) {
            const double d = t[i] - t[i - 1];
            value = d == 0.0 ? v[i] : v[i - 1] * (t[i] - tg) / d + v[i] * (tg - t[i - 1]) / d;
        }
        x[j] = value * weight[j];
    }
}

// Runs the program's computation and the reference alternately (a busy machine
// slows both alike); the program's time is the benchmark's manual time. After
// each pair, difference() gives the largest difference between their results,
// reported as the counter diffName (the largest over all pairs), beside ref_ms,
// the reference's time of one run, and ratio, our time over the reference's.
template <typename Ours, typename Reference, typename Difference>
void BesideReference(benchmark::State& state, Ours ours, Reference reference, Difference difference,
                     const char* diffName) {
    using Clock = std::chrono::steady_clock;
    double ourSeconds = 0, referenceSeconds = 0, largest = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        ours();
        const auto t1 = Clock::now();
        reference();
        const auto t2 = Clock::now();
        largest = std::max(largest, difference());
        const double a = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(a);
        ourSeconds += a;
        referenceSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["ref_ms"] = referenceSeconds / static_cast<double>(state.iterations()) * 1e3;
    state.counters["ratio"] = ourSeconds / referenceSeconds;
    state.counters[diffName] = largest;
}

}  // namespace bench
