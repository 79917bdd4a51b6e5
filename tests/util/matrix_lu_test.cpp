// The blocked LU behind the large complex inverse, with each inner tile of its
// complex product (the AVX2 + FMA one where the processor has it, and the
// portable one forced): the product against a plain triple loop, the inverse
// against LAPACK (zgetrf + zgetri, one thread) at orders that are not multiples
// of the blocks, and the singular report.
#include "util/lu_complex.h"
#include "util/matrices.h"

#include "matrix_lapack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using Z = std::complex<double>;

Z Std(complexe z) { return {z.Re, z.Im}; }

// Runs each test with one tile and puts the best one back afterwards.
class WithTile : public ::testing::TestWithParam<ComplexProductTile> {
protected:
    void SetUp() override { UseComplexProductTile(GetParam()); }
    void TearDown() override { UseComplexProductTile(ComplexProductTile::Best); }
};

std::string TileName(const ::testing::TestParamInfo<ComplexProductTile>& info) {
    return info.param == ComplexProductTile::Best ? "Best" : "Portable";
}

TEST_P(WithTile, ChoosesTheTileAsked) {
#if defined(__GNUC__) && defined(__x86_64__)
    const bool vector = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
#else
    const bool vector = false;
#endif
    EXPECT_EQ(ComplexProductRunsVectorTile(), GetParam() == ComplexProductTile::Best && vector);
}

// C -= A B against a plain loop, over shapes below, at and across the tile
// (4 x 6) and the cache blocks (96 rows, 256 inner, 3072 columns), with leading
// dimensions wider than the blocks: nothing outside C may change.
TEST_P(WithTile, ProductMatchesAPlainLoop) {
    struct Shape {
        int m, n, k;
    };
    const Shape shapes[] = {{1, 1, 1},   {3, 5, 2},   {4, 6, 256}, {5, 7, 257},
                            {97, 13, 300}, {9, 3077, 3}, {200, 65, 127}};
    std::mt19937_64 rng(3);
    std::uniform_real_distribution<double> u(-1, 1);
    for (const Shape s : shapes) {
        SCOPED_TRACE(std::to_string(s.m) + " x " + std::to_string(s.n) + " x " + std::to_string(s.k));
        const size_t lda = size_t(s.k) + 3, ldb = size_t(s.n) + 1, ldc = size_t(s.n) + 2;
        std::vector<complexe> a(size_t(s.m) * lda), b(size_t(s.k) * ldb), c(size_t(s.m) * ldc);
        for (auto* v : {&a, &b, &c})
            for (complexe& z : *v) z = {u(rng), u(rng)};
        std::vector<complexe> want = c;
        for (int i = 0; i < s.m; ++i)
            for (int j = 0; j < s.n; ++j) {
                Z sum = 0;
                for (int p = 0; p < s.k; ++p) sum += Std(a[i * lda + p]) * Std(b[p * ldb + j]);
                want[i * ldc + j] = {want[i * ldc + j].Re - sum.real(), want[i * ldc + j].Im - sum.imag()};
            }
        ComplexProductSubtract(s.m, s.n, s.k, a.data(), lda, b.data(), ldb, c.data(), ldc,
                               ComplexProductSpace::ForThisThread(s.n));
        double worst = 0;
        for (size_t at = 0; at < c.size(); ++at) {
            if (at % ldc >= size_t(s.n)) {
                EXPECT_TRUE(ComplexEqual(c[at], want[at])) << "outside C at " << at;
                continue;
            }
            worst = std::max(worst, std::abs(Std(c[at]) - Std(want[at])));
        }
        EXPECT_LT(worst, 1e-13 * std::max(1, s.k));
    }
}

// Largest difference over the largest reference magnitude.
double RelativeDifference(const MatrixComplexRecord& X, const std::vector<Z>& columnMajor, int n) {
    double diff = 0, scale = 0;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            const Z want = columnMajor[size_t(j - 1) * n + (i - 1)];
            diff = std::max(diff, std::abs(Std(X(i, j)) - want));
            scale = std::max(scale, std::abs(want));
        }
    return diff / scale;
}

// LAPACK's inverse of the leading n x n block, column-major.
std::vector<Z> LapackInverse(const MatrixComplexRecord& A, int n) {
    std::vector<Z> a(size_t(n) * n);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) a[size_t(j - 1) * n + (i - 1)] = Std(A(i, j));
    lapack::InverseAreas areas(n);
    EXPECT_EQ(lapack::Invert(a.data(), n, areas), 0);
    return a;
}

double LargestModulus(const MatrixComplexRecord& M, int n) {
    double m = 0;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) m = std::max(m, std::abs(Std(M(i, j))));
    return m;
}

// Orders around the recursion's smallest panels (8 columns, 16 rows) and
// beyond, none a power of two but 16 and 64.
TEST_P(WithTile, InverseMatchesLapack) {
    std::mt19937_64 rng(24);
    std::uniform_real_distribution<double> u(-1, 1);
    auto A = std::make_unique<MatrixComplexRecord>();
    auto X = std::make_unique<MatrixComplexRecord>();
    for (int n : {2, 9, 16, 17, 33, 64, 65, 127, 200}) {
        SCOPED_TRACE(n);
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) (*A)(i, j) = {u(rng), u(rng)};
        ASSERT_TRUE(MatrixComplexInverse(*A, *X, n, n));
        EXPECT_LT(RelativeDifference(*X, LapackInverse(*A, n), n), 1e-12);
    }
}

// Nearly singular, but not exactly: tiny pivots are kept and not reported,
// and the result agrees with LAPACK within what the condition allows (the
// relative error of an inverse grows with the condition |A| |inv(A)|).
TEST_P(WithTile, NearlySingularMatricesStillInvert) {
    struct Case {
        const char* what;
        double scale;  // of the whole matrix
        double apart;  // how far row 150 lies from a copy of row 20 (0: not a copy)
    };
    const Case cases[] = {
        {"every entry near 1e-200", 1e-200, 0},
        {"one row a copy of another but for 1e-9", 1, 1e-9},
    };
    const int n = 200;
    std::mt19937_64 rng(2024);
    std::uniform_real_distribution<double> u(-1, 1);
    auto A = std::make_unique<MatrixComplexRecord>();
    auto X = std::make_unique<MatrixComplexRecord>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) (*A)(i, j) = {c.scale * u(rng), c.scale * u(rng)};
        if (c.apart > 0)
            for (int j = 1; j <= n; ++j)
                (*A)(150, j) = {(*A)(20, j).Re + c.apart * u(rng), (*A)(20, j).Im + c.apart * u(rng)};
        ASSERT_TRUE(MatrixComplexInverse(*A, *X, n, n));
        const double condition = LargestModulus(*A, n) * LargestModulus(*X, n) * n;
        EXPECT_LT(RelativeDifference(*X, LapackInverse(*A, n), n), std::max(1e-12, 1e-15 * condition))
            << "condition " << condition;
    }
}

// Exactly singular matrices whose elimination meets an exactly zero pivot
// column: the report and the all-ones result, also when the zero column comes
// deep inside the recursion or at the very last step.
TEST_P(WithTile, SingularMatricesAreReported) {
    struct Case {
        const char* what;
        int n;
        int zeroRow, zeroColumn;  // 0: none
    };
    const Case cases[] = {
        {"first column zero", 65, 0, 1},
        {"column 130 zero", 200, 0, 130},
        {"last column zero", 127, 0, 127},
        {"row 3 zero", 127, 3, 0},
    };
    std::mt19937_64 rng(9);
    std::uniform_real_distribution<double> u(-1, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto A = std::make_unique<MatrixComplexRecord>();
        auto X = std::make_unique<MatrixComplexRecord>();
        for (int i = 1; i <= c.n; ++i)
            for (int j = 1; j <= c.n; ++j)
                if (i != c.zeroRow && j != c.zeroColumn) (*A)(i, j) = {u(rng), u(rng)};
        (*X)(c.n + 1, 1) = {5, 5};
        EXPECT_FALSE(MatrixComplexInverse(*A, *X, c.n, c.n));
        bool ones = true;
        for (int i = 1; i <= c.n; ++i)
            for (int j = 1; j <= c.n; ++j) ones = ones && ComplexEqual((*X)(i, j), complexe{1, 0});
        EXPECT_TRUE(ones);
        EXPECT_TRUE(ComplexEqual((*X)(c.n + 1, 1), complexe{5, 5})) << "outside the block";
        EXPECT_FALSE(MatrixComplexInverse(*A, *A, c.n, c.n)) << "in place";
    }
}

INSTANTIATE_TEST_SUITE_P(Tiles, WithTile, ::testing::Values(ComplexProductTile::Best, ComplexProductTile::Portable),
                         TileName);

}  // namespace
