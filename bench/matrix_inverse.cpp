// Inversion of complex matrices: a 30 x 30 medium record and the leading
// 1024 x 1024 block of a large record (the largest order its inverse accepts).
#include "util/matrices.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

template <typename M>
void FillRandom(M& m, int n) {
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) m(i, j) = complexe{u(rng), u(rng)};
}

void BM_MediumMatrixInverse30(benchmark::State& state) {
    MediumMatrixComplexRecord A, X;
    FillRandom(A, 30);
    for (auto _ : state) {
        benchmark::DoNotOptimize(MediumMatrixInverse(A, X, 30, 30));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MediumMatrixInverse30);

void BM_MatrixComplexInverse(benchmark::State& state) {
    const int n = int(state.range(0));
    auto A = std::make_unique<MatrixComplexRecord>();
    auto X = std::make_unique<MatrixComplexRecord>();
    FillRandom(*A, n);
    for (auto _ : state) {
        benchmark::DoNotOptimize(MatrixComplexInverse(*A, *X, n, n));
        benchmark::ClobberMemory();
    }
    // Complex multiply-adds of the elimination (about n^3) per second.
    state.counters["cmacs"] =
        benchmark::Counter(double(n) * n * n, benchmark::Counter::kIsIterationInvariantRate, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_MatrixComplexInverse)->Arg(1024)->Unit(benchmark::kMillisecond);

}  // namespace
