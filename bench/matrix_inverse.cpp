// Inversion of complex matrices: a 30 x 30 medium record, and large records
// from order 128 to 1024 (the largest order the large inverse accepts) side by
// side with OpenBLAS on one thread doing the same (zgetrf then zgetri on a
// column-major copy, made untimed before each pass). Both run once untimed
// first, so that neither pays for first-touching its work areas. Counters: ms
// and lapack_ms, the time of one inverse each, and ratio, ours over LAPACK's.
#include "util/matrices.h"

#include "../tests/util/matrix_lapack.h"
#include "side_by_side.h"

#include <benchmark/benchmark.h>

#include <complex>
#include <memory>
#include <random>
#include <vector>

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
    const size_t count = size_t(n) * size_t(n);
    std::vector<std::complex<double>> a(count), copy(count);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) a[size_t(j - 1) * size_t(n) + size_t(i - 1)] = {(*A)(i, j).Re, (*A)(i, j).Im};
    lapack::InverseAreas areas(n);
    const auto ours = [&] {
        benchmark::DoNotOptimize(MatrixComplexInverse(*A, *X, n, n));
        benchmark::ClobberMemory();
    };
    const auto reference = [&] {
        benchmark::DoNotOptimize(lapack::Invert(copy.data(), n, areas));
        benchmark::ClobberMemory();
    };
    const auto prepare = [&] { copy = a; };
    prepare();
    ours();
    reference();
    const auto bytes = static_cast<std::int64_t>(count * sizeof(complexe));
    bench::SideBySide(state, bytes, ours, reference, prepare);
    state.counters["ms"] = double(bytes) / state.counters["MB/s"] / 1e3;
    state.counters["lapack_ms"] = double(bytes) / state.counters["ref_MB/s"] / 1e3;
}
BENCHMARK(BM_MatrixComplexInverse)->Arg(128)->Arg(512)->Arg(1024)->Unit(benchmark::kMillisecond);

}  // namespace
