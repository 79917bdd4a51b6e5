// Inversion of complex matrices: a 30 x 30 medium record, and large records
// from order 128 to 1024 (the largest order the large inverse accepts) beside
// OpenBLAS on one thread doing the same (zgetrf then zgetri on a column-major
// copy, timed beforehand). Counters: lapack_ms, the time of one reference
// inverse, and ratio, our time divided by it.
#include "util/matrices.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <complex>
#include <memory>
#include <random>
#include <vector>

extern "C" {
void zgetrf_(const int* m, const int* n, std::complex<double>* a, const int* lda, int* ipiv, int* info);
void zgetri_(const int* n, std::complex<double>* a, const int* lda, const int* ipiv, std::complex<double>* work,
             const int* lwork, int* info);
void openblas_set_num_threads(int);
}

namespace {

using Clock = std::chrono::steady_clock;

template <typename M>
void FillRandom(M& m, int n) {
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) m(i, j) = complexe{u(rng), u(rng)};
}

// Seconds of one LAPACK inverse of the leading n x n block of A.
double LapackSeconds(const MatrixComplexRecord& A, int n) {
    openblas_set_num_threads(1);
    std::vector<std::complex<double>> a(static_cast<size_t>(n) * n), copy;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) a[static_cast<size_t>(j - 1) * n + (i - 1)] = {A(i, j).Re, A(i, j).Im};
    std::vector<int> pivots(n);
    int lwork = 64 * n, info = 0;
    std::vector<std::complex<double>> work(lwork);
    int runs = 0;
    double elapsed = 0;
    const auto start = Clock::now();
    do {
        copy = a;
        zgetrf_(&n, &n, copy.data(), &n, pivots.data(), &info);
        zgetri_(&n, copy.data(), &n, pivots.data(), work.data(), &lwork, &info);
        ++runs;
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    } while (elapsed < 0.5 || runs < 3);
    return elapsed / runs;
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
    const double reference = LapackSeconds(*A, n);
    const auto start = Clock::now();
    for (auto _ : state) {
        benchmark::DoNotOptimize(MatrixComplexInverse(*A, *X, n, n));
        benchmark::ClobberMemory();
    }
    const double ours = std::chrono::duration<double>(Clock::now() - start).count() / state.iterations();
    state.counters["lapack_ms"] = reference * 1e3;
    state.counters["ratio"] = ours / reference;
}
BENCHMARK(BM_MatrixComplexInverse)->Arg(128)->Arg(512)->Arg(1024)->Unit(benchmark::kMillisecond);

}  // namespace
