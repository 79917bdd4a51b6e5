/*
 * Tests the matrix and vector routines: the four inverse kinds share one typed test through small
 * trait structs, and the products, element-wise block operations, transposes, QR and allocation
 * failures each have their own tests. The trait structs give every kind one complex view, so a
 * single reference loop and one residual check serve real and complex records alike. Each test
 * puts sentinel values just outside the block an operation should touch, then checks they survive.
 * The last test limits the address space inside a death-test child, so the limit never reaches the
 * main test process.
 */
#include "util/matrices.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Argument orders that later code might write the other way round do not compile.
template <typename M>
concept IdentityTakesMatrixFirst = requires(M m) { MatrixComplexIdentity(m, 2); };
template <typename M>
concept RealIdentityTakesOrderFirst = requires(M m) { MatrixRealIdentity(2, m); };
template <typename V>
concept VectorScaleTakesVectorFirst = requires(V v) { SmallVectorScale(v, complexe{}, v, 2); };
template <typename Z>
concept ScaleTakesRealFirst = requires(Z z) { ComplexScale(2.0, z); };
// The orders these calls accept are the ones used below: MatrixComplexIdentity(2, m),
// MatrixRealIdentity(m, 2), SmallVectorScale(factor, v, w, n) and ComplexScale(z, 2.0); an
// overload that also took the swapped order would fail these asserts at build time.
static_assert(!IdentityTakesMatrixFirst<MatrixComplexRecord>);
static_assert(!RealIdentityTakesOrderFirst<MatrixRealRecord>);
static_assert(!VectorScaleTakesVectorFirst<SmallVectorComplexRecord>);
static_assert(!ScaleTakesRealFirst<complexe>);

// ---- The four inverses, one typed test ----

complexe C(double re, double im = 0) { return complexe{re, im}; }

// Trait for the real large record: Make keeps only the real part and Get wraps each entry as a
// complex with zero imaginary part, so Residual and the expected values can be complex for every
// kind.
struct RealLarge {
    using M = MatrixRealRecord;
    // False makes KnownMatricesAndSingularFlag skip complexOnly cases, whose imaginary parts Make
    // would drop; "imaginary diagonal" would then have a zero diagonal entry and be singular.
    static constexpr bool complex = false;
    static constexpr int randomOrder = 120;
    static bool Inverse(const M& a, M& b, int n) { return MatrixRealInverse(a, b, n, n); }
    static double Make(complexe z) { return z.Re; }
    static complexe Get(const M& m, int i, int j) { return C(m(i, j)); }
};

struct ComplexLarge {
    using M = MatrixComplexRecord;
    static constexpr bool complex = true;
    static constexpr int randomOrder = 120;
    static bool Inverse(const M& a, M& b, int n) { return MatrixComplexInverse(a, b, n, n); }
    static complexe Make(complexe z) { return z; }
    static complexe Get(const M& m, int i, int j) { return m(i, j); }
};

// Inherits complex and Make from ComplexLarge; M, Inverse and Get are declared again because each
// must name this kind's record type.
struct Medium : ComplexLarge {
    using M = MediumMatrixComplexRecord;
    static constexpr int randomOrder = 30;
    static bool Inverse(const M& a, M& b, int n) { return MediumMatrixInverse(a, b, n, n); }
    static complexe Get(const M& m, int i, int j) { return m(i, j); }
};

struct Small : ComplexLarge {
    using M = SmallMatrixComplexRecord;
    static constexpr int randomOrder = 4;
    static bool Inverse(const M& a, M& b, int n) { return SmallMatrixInverse(a, b, n, n); }
    static complexe Get(const M& m, int i, int j) { return m(i, j); }
};

template <typename K>
class MatrixInverse : public ::testing::Test {
protected:
    using M = typename K::M;

    // Reads rowMajor at (i - 1) * n + (j - 1) into the 1-based record; for n = 3, entry (2, 1)
    // comes from index 3.
    static void Fill(M& m, int n, const std::vector<complexe>& rowMajor) {
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) m(i, j) = K::Make(rowMajor[size_t((i - 1) * n + (j - 1))]);
    }

    // Largest modulus of A X - I over the n x n block.
    static double Residual(const M& A, const M& X, int n) {
        double worst = 0;
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) {
                // Starting the sum at -1 on the diagonal makes s end as (A X - I)(i, j), so a
                // perfect inverse leaves zero everywhere.
                complexe s = C(i == j ? -1.0 : 0.0);
                for (int k = 1; k <= n; ++k) s = ComplexAdd(s, ComplexMul(K::Get(A, i, k), K::Get(X, k, j)));
                worst = std::max(worst, ComplexAbs(s));
            }
        return worst;
    }
};

using InverseKinds = ::testing::Types<RealLarge, ComplexLarge, Medium, Small>;
// Each TYPED_TEST below runs once for each of the four kinds in InverseKinds.
TYPED_TEST_SUITE(MatrixInverse, InverseKinds);

struct InverseCase {
    const char* what;
    int n;
    std::vector<complexe> a;
    bool invertible;
    // Row major like a, compared entry by entry within 1e-15.
    std::vector<complexe> inverse;  // empty for singular matrices
    bool complexOnly = false;
};

// Built once, on the first call, and shared by every kind's run.
const std::vector<InverseCase>& InverseCases() {
    static const std::vector<InverseCase> cases = {
        {"identity", 2, {C(1), C(0), C(0), C(1)}, true, {C(1), C(0), C(0), C(1)}},
        {"diagonal", 2, {C(2), C(0), C(0), C(4)}, true, {C(0.5), C(0), C(0), C(0.25)}},
        // Zero leading entries: elimination without row exchanges stops at them.
        {"exchange", 2, {C(0), C(1), C(1), C(0)}, true, {C(0), C(1), C(1), C(0)}},
        {"scaled cyclic permutation", 3,
         {C(0), C(2), C(0), C(0), C(0), C(3), C(4), C(0), C(0)}, true,
         {C(0), C(0), C(0.25), C(0.5), C(0), C(0), C(0), C(1.0 / 3), C(0)}},
        {"three by three", 3,
         {C(2), C(2), C(0), C(1), C(2), C(1), C(0), C(0), C(1)}, true,
         {C(1), C(-1), C(1), C(-0.5), C(1), C(-1), C(0), C(0), C(1)}},
        {"one by one", 1, {C(-8)}, true, {C(-0.125)}},
        {"imaginary diagonal", 2, {C(0, 1), C(0), C(0), C(2, 2)}, true, {C(0, -1), C(0), C(0), C(0.25, -0.25)}, true},
        {"rank one", 2, {C(1), C(2), C(2), C(4)}, false, {}},
        {"zero matrix", 3, std::vector<complexe>(9, C(0)), false, {}},
        {"two equal rows", 3, {C(1), C(2), C(3), C(2), C(4), C(6), C(1), C(1), C(1)}, false, {}},
        {"complex rank one", 2, {C(1, 1), C(2), C(-1, 1), C(0, 2)}, false, {}, true},
    };
    return cases;
}

TYPED_TEST(MatrixInverse, KnownMatricesAndSingularFlag) {
    using K = TypeParam;
    using M = typename K::M;
    for (const InverseCase& c : InverseCases()) {
        if (c.complexOnly && !K::complex) continue;
        auto A = std::make_unique<M>();
        auto X = std::make_unique<M>();
        this->Fill(*A, c.n, c.a);
        (*X)(c.n + 1, 1) = K::Make(C(99));  // outside the block
        const bool ok = K::Inverse(*A, *X, c.n);
        EXPECT_EQ(ok, c.invertible) << c.what;
        for (int i = 1; i <= c.n; ++i)
            for (int j = 1; j <= c.n; ++j) {
                // A singular matrix still gives the all-ones block.
                const complexe want = c.invertible ? c.inverse[size_t((i - 1) * c.n + (j - 1))] : C(1);
                const complexe got = K::Get(*X, i, j);
                EXPECT_NEAR(got.Re, want.Re, 1e-15) << c.what << " [" << i << "," << j << "]";
                EXPECT_NEAR(got.Im, want.Im, 1e-15) << c.what << " [" << i << "," << j << "]";
                // The source matrix must come back unchanged, including after a singular report.
                EXPECT_TRUE(ComplexEqual(K::Get(*A, i, j), c.a[size_t((i - 1) * c.n + (j - 1))])) << "A unchanged";
            }
        EXPECT_EQ(K::Get(*X, c.n + 1, 1).Re, 99) << c.what << ": outside the block";
        // In place: the result may be the matrix itself.
        if (c.invertible) {
            auto B = std::make_unique<M>();
            this->Fill(*B, c.n, c.a);
            // Compared through Residual against the untouched A rather than entry by entry, with
            // the same 1e-15 bound.
            EXPECT_TRUE(K::Inverse(*B, *B, c.n));
            EXPECT_LT(this->Residual(*A, *B, c.n), 1e-15) << c.what << " in place";
        }
    }
}

TYPED_TEST(MatrixInverse, RandomMatricesGiveTheIdentity) {
    using K = TypeParam;
    using M = typename K::M;
    std::mt19937_64 rng(1106);
    std::uniform_real_distribution<double> u(-1, 1);
    // The fourth order is each kind's own larger size: 120 for both large kinds, 30 for medium, 4
    // for small.
    for (int n : {1, 2, 3, K::randomOrder}) {
        for (bool zeroLead : {false, true}) {
            auto A = std::make_unique<M>();
            auto X = std::make_unique<M>();
            for (int i = 1; i <= n; ++i)
                for (int j = 1; j <= n; ++j) (*A)(i, j) = K::Make(C(u(rng), u(rng)));
            // A zero at (1, 1) can only be handled by exchanging rows; for n = 1 it would make the
            // matrix singular, hence the n > 1 guard.
            if (zeroLead && n > 1) (*A)(1, 1) = K::Make(C(0));
            ASSERT_TRUE(K::Inverse(*A, *X, n)) << n;
            // The bound grows with the order: at n = 120 it is 1.2e-8.
            EXPECT_LT(this->Residual(*A, *X, n), 1e-10 * n) << "order " << n << (zeroLead ? ", zero lead" : "");
        }
    }
}

TYPED_TEST(MatrixInverse, OrderAboveTheCapacityIsARangeError) {
    using K = TypeParam;
    using M = typename K::M;
    // A record whose Capacity is 2048 is refused above MaxLargeInverseOrder instead of at its
    // capacity; the other kinds are refused just above their Capacity.
    const int limit = M::Capacity == 2048 ? MaxLargeInverseOrder : M::Capacity;
    auto A = std::make_unique<M>();
    auto X = std::make_unique<M>();
    (*A)(1, 1) = K::Make(C(2));
    EXPECT_THROW((void)K::Inverse(*A, *X, limit + 1), RangeError);
    EXPECT_EQ(K::Get(*X, 1, 1).Re, 0) << "nothing written";
}

// ---- Products ----

template <typename M>
void FillRandom(M& m, int r, int c, std::mt19937_64& rng) {
    std::uniform_real_distribution<double> u(-2, 2);
    for (int i = 1; i <= r; ++i)
        for (int j = 1; j <= c; ++j) m(i, j) = C(u(rng), u(rng));
}

template <typename M>
complexe Dot(const M& A, const M& B, int i, int j, int inner) {
    complexe s = C(0);
    for (int k = 1; k <= inner; ++k) s = ComplexAdd(s, ComplexMul(A(i, k), B(k, j)));
    return s;
}

template <typename M>
void ExpectProduct(const M& A, const M& B, const M& P, int n, const std::string& what) {
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            const complexe want = Dot(A, B, i, j, n);
            // Each part of each entry of P must lie within 1e-12 of the plain sum.
            EXPECT_NEAR(P(i, j).Re, want.Re, 1e-12) << what;
            EXPECT_NEAR(P(i, j).Im, want.Im, 1e-12) << what;
        }
}

TEST(MatrixProduct, ComplexProductsOfEachSize) {
    std::mt19937_64 rng(7);
    {
        auto A = std::make_unique<MatrixComplexRecord>(), B = std::make_unique<MatrixComplexRecord>(),
             P = std::make_unique<MatrixComplexRecord>();
        FillRandom(*A, 40, 40, rng);
        FillRandom(*B, 40, 40, rng);
        MatrixComplexMul(*A, *B, *P, 40, 40);
        ExpectProduct(*A, *B, *P, 40, "large");
    }
    {
        MediumMatrixComplexRecord A, B, keepA, keepB;
        FillRandom(A, 30, 30, rng);
        FillRandom(B, 30, 30, rng);
        // Copies taken before the calls, because each product below overwrites one of its own
        // factors.
        keepA = A;
        keepB = B;
        MediumMatrixMul(A, B, A, 30, 30);  // the product may overwrite a factor
        ExpectProduct(keepA, keepB, A, 30, "medium, C = A");
        // A was overwritten by the first product, so it is restored before B is used as the
        // result.
        A = keepA;
        MediumMatrixMul(A, B, B, 30, 30);
        ExpectProduct(keepA, keepB, B, 30, "medium, C = B");
    }
    {
        SmallMatrixComplexRecord A, B, keepA;
        FillRandom(A, 4, 4, rng);
        FillRandom(B, 4, 4, rng);
        keepA = A;
        SmallMatrixMul(A, B, A, 4, 4);
        ExpectProduct(keepA, B, A, 4, "small, C = A");
    }
}

TEST(MatrixProduct, RealProductNeedsMatchingInnerSizes) {
    auto A = std::make_unique<MatrixRealRecord>(), B = std::make_unique<MatrixRealRecord>(),
         P = std::make_unique<MatrixRealRecord>();
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 4; ++j) {
            (*A)(i, j) = i + j;
            (*B)(i, j) = i - 2.0 * j;
        }
    (*P)(1, 1) = 42;
    // The arguments read as the rows and columns of A, then of B; 2 columns against 3 rows do not
    // match, so P keeps its 42.
    MatrixRealMul(*A, *B, *P, 2, 2, 3, 4);  // 2 columns against 3 rows: nothing happens
    EXPECT_EQ((*P)(1, 1), 42);
    MatrixRealMul(*A, *B, *P, 2, 3, 3, 4);  // (2 x 3) (3 x 4)
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 4; ++j) {
            double want = 0;
            // Integer-valued sums, so exact equality holds; at (1, 1): 2·(-1) + 3·0 + 4·1 = 2.
            for (int k = 1; k <= 3; ++k) want += (i + k) * (k - 2.0 * j);
            EXPECT_EQ((*P)(i, j), want) << i << "," << j;
        }
    // The 2 x 4 product leaves row 3 of the fresh P at zero.
    EXPECT_EQ((*P)(3, 1), 0) << "outside the 2 x 4 result";
}

// ---- Element-wise operations keep to their block ----

TEST(MatrixBlocks, OperationsWriteOnlyTheirBlock) {
    struct Case {
        const char* what;
        std::function<void(SmallMatrixComplexRecord& A, SmallMatrixComplexRecord& B, SmallMatrixComplexRecord& R)> op;
        // R starts at -77 + 77i everywhere; only this rows x cols corner may differ from it
        // afterwards.
        int rows, cols;  // the block written into R
        std::function<complexe(const SmallMatrixComplexRecord& A, const SmallMatrixComplexRecord& B, int i, int j)> want;
    };
    const Case cases[] = {
        {"add", [](auto& A, auto& B, auto& R) { SmallMatrixAdd(A, B, R, 2, 3); }, 2, 3,
         [](auto& A, auto& B, int i, int j) { return ComplexAdd(A(i, j), B(i, j)); }},
        {"sub", [](auto& A, auto& B, auto& R) { SmallMatrixSub(A, B, R, 2, 3); }, 2, 3,
         [](auto& A, auto& B, int i, int j) { return ComplexSub(A(i, j), B(i, j)); }},
        {"scale", [](auto& A, auto&, auto& R) { SmallMatrixScale(A, R, 3, -2.5); }, 3, 3,
         [](auto& A, auto&, int i, int j) { return ComplexScale(A(i, j), -2.5); }},
        {"identity", [](auto&, auto&, auto& R) { SmallMatrixIdentity(2, R); }, 2, 2,
         [](auto&, auto&, int i, int j) { return C(i == j ? 1 : 0); }},
        // Transposing a 2 x 3 block writes a 3 x 2 block, without conjugating.
        {"transpose", [](auto& A, auto&, auto& R) { SmallMatrixTranspose(A, R, 2, 3); }, 3, 2,
         [](auto& A, auto&, int i, int j) { return A(j, i); }},
    };
    std::mt19937_64 rng(11);
    for (const Case& c : cases) {
        SmallMatrixComplexRecord A, B, R;
        FillRandom(A, 4, 4, rng);
        FillRandom(B, 4, 4, rng);
        for (int i = 1; i <= 4; ++i)
            for (int j = 1; j <= 4; ++j) R(i, j) = C(-77, 77);
        c.op(A, B, R);
        for (int i = 1; i <= 4; ++i)
            for (int j = 1; j <= 4; ++j) {
                const bool inside = i <= c.rows && j <= c.cols;
                const complexe want = inside ? c.want(A, B, i, j) : C(-77, 77);
                EXPECT_TRUE(ComplexEqual(R(i, j), want)) << c.what << " [" << i << "," << j << "]";
            }
    }
}

TEST(MatrixBlocks, LargeAndMediumFamilies) {
    auto A = std::make_unique<MatrixComplexRecord>(), B = std::make_unique<MatrixComplexRecord>();
    (*A)(2, 1) = C(1, 2);
    (*B)(2, 1) = C(3, -1);
    (*A)(3, 3) = C(5, 5);
    MatrixComplexAdd(*A, *B, *A, 2, 2);
    // A(2, 1) = (1 + 2i) + (3 - i) = 4 + i; A(3, 3) lies outside the 2 x 2 block and keeps 5 + 5i.
    EXPECT_TRUE(ComplexEqual((*A)(2, 1), C(4, 1)));
    MatrixComplexSub(*A, *B, *B, 2, 2);
    // Result written into B itself: (4 + i) - (3 - i) = 1 + 2i.
    EXPECT_TRUE(ComplexEqual((*B)(2, 1), C(1, 2)));
    MatrixComplexScale(*A, *B, 3, 2);
    // The 3 x 3 scale by 2 reaches (3, 3): (5 + 5i)·2 = 10 + 10i.
    EXPECT_TRUE(ComplexEqual((*B)(3, 3), C(10, 10)));
    MatrixComplexIdentity(2, *A);
    EXPECT_TRUE(ComplexEqual((*A)(1, 1), C(1)));
    EXPECT_TRUE(ComplexEqual((*A)(2, 1), C(0)));
    EXPECT_TRUE(ComplexEqual((*A)(3, 3), C(5, 5)));
    EXPECT_THROW((*A)(2049, 1), RangeError);
    // Indices start at 1, so column 0 is out of range, like row 2049.
    EXPECT_THROW((*A)(1, 0), RangeError);
    EXPECT_THROW(MatrixComplexAdd(*A, *B, *B, 2049, 1), RangeError);

    MediumMatrixComplexRecord M, N;
    M(30, 30) = C(3);
    M(1, 2) = C(0, 1);
    N(1, 2) = C(2, 2);
    // Zeroes only the 29 x 29 corner, so (30, 30) keeps its 3.
    MediumMatrixZero(29, M);
    EXPECT_TRUE(ComplexEqual(M(1, 2), C(0)));
    EXPECT_TRUE(ComplexEqual(M(30, 30), C(3)));
    MediumMatrixIdentity(30, M);
    EXPECT_TRUE(ComplexEqual(M(30, 30), C(1)));
    // M is now the identity, so N(1, 2) = 0 + (2 + 2i) and N(2, 2) = 1 + 0.
    MediumMatrixAdd(M, N, N, 2, 2);
    EXPECT_TRUE(ComplexEqual(N(1, 2), C(2, 2)));
    EXPECT_TRUE(ComplexEqual(N(2, 2), C(1)));
    MediumMatrixSub(N, M, N, 2, 2);
    EXPECT_TRUE(ComplexEqual(N(2, 2), C(0)));
    EXPECT_THROW(MediumMatrixZero(31, M), RangeError);
}

TEST(MatrixBlocks, TransposesInPlace) {
    SmallMatrixComplexRecord S;
    S(1, 2) = C(0, 1);
    S(1, 3) = C(5, -1);
    // The 1 x 3 row becomes a 3 x 1 column in the same record: (1, 2) moves to (2, 1) and (1, 3)
    // to (3, 1).
    SmallMatrixTranspose(S, S, 1, 3);
    EXPECT_TRUE(ComplexEqual(S(2, 1), C(0, 1)));
    EXPECT_TRUE(ComplexEqual(S(3, 1), C(5, -1)));

    auto A = std::make_unique<MatrixRealRecord>();
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 3; ++j) (*A)(i, j) = 10 * i + j;
    MatrixRealTranspose(*A, *A, 2, 3);
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 3; ++j) EXPECT_EQ((*A)(j, i), 10 * i + j);
}

TEST(MatrixBlocks, RealFamily) {
    auto A = std::make_unique<MatrixRealRecord>(), B = std::make_unique<MatrixRealRecord>();
    (*A)(1, 1) = 3;
    (*A)(2, 1) = -4;
    // The second argument counts rows of column 1: over 2 rows, sqrt(9 + 16) = 5; over 1 row, |3|
    // = 3.
    EXPECT_EQ(MatrixRealColumnNorm(*A, 2), 5);
    EXPECT_EQ(MatrixRealColumnNorm(*A, 1), 3);
    MatrixRealCopy(*A, *B, 2, 1);
    MatrixRealScale(*B, *B, 2, 1, 0.5);
    // B(2, 1) = -4 · 0.5 = -2.
    EXPECT_EQ((*B)(2, 1), -2);
    MatrixRealSub(*A, *B, *B, 2, 1);
    // B(1, 1) = 3 - 1.5.
    EXPECT_EQ((*B)(1, 1), 1.5);
    MatrixRealIdentity(*B, 2);
    EXPECT_EQ((*B)(2, 2), 1);
    EXPECT_EQ((*B)(2, 1), 0);
    EXPECT_THROW(MatrixRealIdentity(*B, 2049), RangeError);
}

TEST(MatrixVectors, SmallVectorOperations) {
    SmallVectorComplexRecord a, b, w;
    for (int i = 1; i <= 4; ++i) {
        a(i) = C(i, -i);
        b(i) = C(2 * i, 1);
    }
    SmallVectorAdd(a, b, w, 3);
    // a(3) + b(3) = (3 - 3i) + (6 + i) = 9 - 2i; with n = 3, w(4) keeps the zero of the fresh
    // record.
    EXPECT_TRUE(ComplexEqual(w(3), C(9, -2)));
    EXPECT_TRUE(ComplexEqual(w(4), C(0)));
    SmallVectorSub(a, b, w, 4);
    // a(4) - b(4) = (4 - 4i) - (8 + i) = -4 - 5i.
    EXPECT_TRUE(ComplexEqual(w(4), C(-4, -5)));
    SmallVectorScale(C(0, 1), a, w, 2);
    // i·(2 - 2i) = 2 + 2i.
    EXPECT_TRUE(ComplexEqual(w(2), C(2, 2)));

    SmallMatrixComplexRecord M;
    M(1, 1) = C(1);
    M(1, 2) = C(0, 1);
    M(2, 1) = C(2);
    M(2, 2) = C(1, 1);
    SmallMatrixMulVector(M, a, a, 2, 2);  // the result may replace the vector
    // 1·(1 - i) + i·(2 - 2i) = (1 - i) + (2 + 2i) = 3 + i.
    EXPECT_TRUE(ComplexEqual(a(1), C(1 + 2, -1 + 2)));
    // 2·(1 - i) + (1 + i)(2 - 2i) = (2 - 2i) + 4 = 6 - 2i; a(3) lies outside the 2-row product and
    // keeps 3 - 3i.
    EXPECT_TRUE(ComplexEqual(a(2), C(2 + 4, -2 + 0)));
    EXPECT_TRUE(ComplexEqual(a(3), C(3, -3)));
    EXPECT_THROW(a(5), RangeError);
    EXPECT_THROW(SmallVectorAdd(a, b, w, 5), RangeError);
}

// ---- QR ----

TEST(MatrixQR, FactorsIntoOrthogonalTimesUpperTriangular) {
    struct Case {
        const char* what;
        int r, c;
        // Values are read row major as in Fill; the random cases draw from [-1, 1).
        std::vector<double> a;  // row major; empty: random
    };
    const Case cases[] = {
        {"random tall", 6, 4, {}},
        {"random square", 5, 5, {}},
        {"one by one", 1, 1, {-3}},
        {"identity: every column already on its axis", 3, 3, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
        {"upper triangular", 3, 2, {2, 1, 0, 3, 0, 0}},
        {"negative on its axis", 2, 1, {-2, 0}},
        {"zero column", 3, 2, {0, 1, 0, 2, 0, 3}},
    };
    std::mt19937_64 rng(2);
    std::uniform_real_distribution<double> u(-1, 1);
    for (const Case& c : cases) {
        auto A = std::make_unique<MatrixRealRecord>(), Q = std::make_unique<MatrixRealRecord>(),
             R = std::make_unique<MatrixRealRecord>();
        for (int i = 1; i <= c.r; ++i)
            for (int j = 1; j <= c.c; ++j) (*A)(i, j) = c.a.empty() ? u(rng) : c.a[size_t((i - 1) * c.c + j - 1)];
        (*A)(c.r + 1, 1) = 123;
        (*R)(c.r + 1, 1) = -5;
        // Row r + 1 of A and R holds sentinels that must survive the factoring.
        MatrixRealQR(*A, *Q, *R, c.r, c.c);
        EXPECT_EQ((*A)(c.r + 1, 1), 123) << c.what;
        EXPECT_EQ((*R)(c.r + 1, 1), -5) << c.what << ": outside the block";
        for (int i = 1; i <= c.r; ++i) {
            for (int j = 1; j <= c.r; ++j) {
                double qtq = 0;
                // Column i of the r x r Q dotted with column j must give 1 when i equals j and 0
                // otherwise.
                for (int k = 1; k <= c.r; ++k) qtq += (*Q)(k, i) * (*Q)(k, j);
                EXPECT_NEAR(qtq, i == j ? 1 : 0, 1e-14) << c.what << ": Q orthogonal";
            }
            for (int j = 1; j <= c.c; ++j) {
                double qr = 0;
                for (int k = 1; k <= c.r; ++k) qr += (*Q)(i, k) * (*R)(k, j);
                EXPECT_NEAR(qr, (*A)(i, j), 1e-14) << c.what << ": Q R = A at " << i << "," << j;
                if (i > j) {
                    EXPECT_NEAR((*R)(i, j), 0, 1e-14) << c.what << ": R upper triangular";
                } else if (i == j) {
                    // Zero columns, as in "zero column", may leave a diagonal entry of R at zero,
                    // so only a sign slightly below zero is tolerated.
                    EXPECT_GE((*R)(i, j), -1e-15) << c.what << ": non-negative diagonal";
                }
            }
        }
    }
}

// ---- Allocation failures ----

// The program's size in bytes of address space, from the kernel's view.
long long AddressSpaceInUse() {
    // The first field of statm is the total program size in pages, turned into bytes at 4096 per
    // page; an unreadable file gives 0.
    FILE* f = std::fopen("/proc/self/statm", "r");
    long long pages = 0;
    if (f) {
        if (std::fscanf(f, "%lld", &pages) != 1) pages = 0;
        std::fclose(f);
    }
    return pages * 4096;
}

// Creates large records, then limits the address space and asks for more: the
// exit code tells what happened (0 when both failures were reported cleanly).
int AllocateBeyondTheLimit() {
    MatrixRealRecord A, Q, R;
    A(1, 1) = 1;
    Q(1, 1) = 7;
    // Allows 16 MiB beyond what is mapped now, well below the 64 MiB that each request below
    // needs.
    const rlimit limit{rlim_t(AddressSpaceInUse() + (16ll << 20)), RLIM_INFINITY};
    if (setrlimit(RLIMIT_AS, &limit) != 0) return 4;
    // Exit codes: 1 means QR did not throw, 2 means it threw but changed Q or R, 3 means the big
    // record was allocated, 4 means the limit could not be set.
    int code = 1;
    try {
        MatrixRealQR(A, Q, R, 2048, 2048);  // needs 64 MiB of work areas
    } catch (const OutOfMemoryError&) {
        // R(1, 1) of the fresh record reads zero, so a failed QR must leave both outputs as they
        // were.
        code = Q(1, 1) == 7 && R(1, 1) == 0 ? 0 : 2;
    }
    try {
        // 2048 x 2048 entries of 16 bytes each make 64 MiB, so its allocation must fail under the
        // limit.
        MatrixComplexRecord big;  // 64 MiB
        // Its storage escapes, so that the compiler keeps the allocation (Clang
        // drops an allocation that nothing reads).
        asm volatile("" : : "r"(big.Data()) : "memory");
        code = 3;
    } catch (const OutOfMemoryError&) {
    }
    return code;
}

TEST(MatrixDeathTest, FailedAllocationRaisesOutOfMemoryAndWritesNothing) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address space limit does not mix with the address sanitizer";
#endif
    // The threadsafe style runs the child from a fresh start of the test binary instead of a bare
    // fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // std::_Exit passes the code on without running destructors or exit handlers; the empty
    // pattern accepts any output.
    EXPECT_EXIT(std::_Exit(AllocateBeyondTheLimit()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
