// FFTReal, FFTComplex and InverseFFTReal from 2^10 to 2^18 points, each beside
// FFTW doing the same transform (real-to-complex or complex-to-complex, plan made
// once beforehand with FFTW_MEASURE). The two run alternately in one loop, so a
// busy machine slows both alike. Counters: fftw_us, the time of one FFTW
// transform, and ratio, the median of our time divided by FFTW's over the pairs. Our functions keep no plan:
// their time includes the work buffers and the scaling into the
// SignalComplexeRecord.
#include "util/fft.h"

#include "side_by_side.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Runs body and the FFTW plan alternately over the benchmark loop and reports
// our time (the benchmark's own time) against FFTW's.
template <typename Body>
void RunAgainst(benchmark::State& state, const fftw_plan plan, Body body) {
    body();
    fftw_execute(plan);
    bench::Pairs pairs;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        body();
        const auto t1 = Clock::now();
        fftw_execute(plan);
        const auto t2 = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        pairs.Add(std::chrono::duration<double>(t1 - t0).count(), std::chrono::duration<double>(t2 - t1).count());
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["fftw_us"] = pairs.SumReference() / runs * 1e6;
    state.counters["ratio"] = pairs.MedianRatio();
}

std::vector<double> Samples(int N) {
    std::vector<double> x(N + 1);
    for (int i = 1; i <= N; ++i) x[i] = std::sin(0.001 * i * i) + 0.25 * std::cos(0.37 * i) + 0.1;
    return x;
}

// Two FFTW arrays of N complex values (large enough for every kind of
// transform here) and the plan made over them.
struct FftwJob {
    explicit FftwJob(int N) : a(fftw_alloc_complex(N)), b(fftw_alloc_complex(N)) {}
    ~FftwJob() {
        if (plan) fftw_destroy_plan(plan);
        fftw_free(a);
        fftw_free(b);
    }
    FftwJob(const FftwJob&) = delete;
    FftwJob& operator=(const FftwJob&) = delete;

    fftw_complex* a;
    fftw_complex* b;
    fftw_plan plan = nullptr;
};

void CopyBins(const SignalComplexeRecord& from, fftw_complex* to, int count) {
    for (int i = 0; i < count; ++i) {
        to[i][0] = from.Pt[i + 1].Re;
        to[i][1] = from.Pt[i + 1].Im;
    }
}

void BM_FFTReal(benchmark::State& state) {
    const int N = static_cast<int>(state.range(0));
    const std::vector<double> x = Samples(N);
    auto out = std::make_unique<SignalComplexeRecord>();
    FftwJob job(N);
    double* in = reinterpret_cast<double*>(job.a);
    job.plan = fftw_plan_dft_r2c_1d(N, in, job.b, FFTW_MEASURE);
    for (int i = 0; i < N; ++i) in[i] = x[i + 1];
    RunAgainst(state, job.plan, [&] {
        benchmark::DoNotOptimize(FFTReal(N, x, *out));
        benchmark::ClobberMemory();
    });
}

void BM_FFTComplex(benchmark::State& state) {
    const int N = static_cast<int>(state.range(0));
    const std::vector<double> x = Samples(N);
    auto z = std::make_unique<SignalComplexeRecord>();
    auto out = std::make_unique<SignalComplexeRecord>();
    for (int i = 1; i <= N; ++i) z->Pt[i] = {x[i], x[N + 1 - i]};
    FftwJob job(N);
    job.plan = fftw_plan_dft_1d(N, job.a, job.b, FFTW_FORWARD, FFTW_MEASURE);
    CopyBins(*z, job.a, N);
    RunAgainst(state, job.plan, [&] {
        benchmark::DoNotOptimize(FFTComplex(N, *z, *out));
        benchmark::ClobberMemory();
    });
}

// The inverse against FFTW's complex-to-real transform.
void BM_InverseFFTReal(benchmark::State& state) {
    const int N = static_cast<int>(state.range(0));
    const std::vector<double> x = Samples(N);
    auto spec = std::make_unique<SignalComplexeRecord>();
    FFTReal(N, x, *spec);
    std::vector<double> back(N + 1);
    FftwJob job(N);
    job.plan = fftw_plan_dft_c2r_1d(N, job.a, reinterpret_cast<double*>(job.b), FFTW_MEASURE);
    CopyBins(*spec, job.a, N / 2 + 1);
    RunAgainst(state, job.plan, [&] {
        benchmark::DoNotOptimize(InverseFFTReal(N, *spec, back));
        benchmark::ClobberMemory();
    });
}

}  // namespace

BENCHMARK(BM_FFTReal)->RangeMultiplier(2)->Range(1 << 10, 1 << 18)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_FFTComplex)->RangeMultiplier(2)->Range(1 << 10, 1 << 18)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_InverseFFTReal)->RangeMultiplier(2)->Range(1 << 10, 1 << 18)->Unit(benchmark::kMicrosecond)->UseManualTime();
