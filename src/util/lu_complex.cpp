#include "util/lu_complex.h"

#include "util/errors.h"
#include "util/vector_kernel.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <new>

#if RUDEVI_HAS_AVX2_FMA
#include <immintrin.h>
#endif

namespace {

using std::size_t;

// The tile: MR rows by NR columns of C, summed over one block of the inner
// dimension.
constexpr int MR = 4;
constexpr int NR = 6;
// Cache blocks: KC of the inner dimension (a packed slice of B, KC x NR, stays
// in the first-level cache), MC rows of A packed at a time (second level), NC
// columns of B packed at a time (last level).
constexpr int KC = 256;
constexpr int MC = 96;
constexpr int NC = 3072;
static_assert(MC % MR == 0 && NC % NR == 0);

// Below these sizes the recursions stop: panels of this many columns are
// factored column by column, triangles of this many rows solved row by row.
constexpr int PanelWidth = 8;
constexpr int SolveRows = 16;

constexpr complexe Zero{0.0, 0.0};

complexe Mul(complexe a, complexe b) { return complexe{a.Re * b.Re - a.Im * b.Im, a.Re * b.Im + a.Im * b.Re}; }
bool IsZero(complexe a) { return a.Re == 0.0 && a.Im == 0.0; }
double Mag(complexe a) { return std::fabs(a.Re) + std::fabs(a.Im); }
complexe Reciprocal(complexe a) { return ComplexDiv(complexe{1.0, 0.0}, a); }

// Packed A: per slice of MR rows and per k, the MR real parts then the MR
// imaginary parts; rows past m are zeros.
void PackA(const complexe* a, size_t lda, int m, int k, double* out) {
    for (int i0 = 0; i0 < m; i0 += MR) {
        const int rows = std::min(MR, m - i0);
        for (int p = 0; p < k; ++p) {
            for (int r = 0; r < MR; ++r) {
                const complexe v = r < rows ? a[size_t(i0 + r) * lda + size_t(p)] : Zero;
                out[r] = v.Re;
                out[MR + r] = v.Im;
            }
            out += 2 * MR;
        }
    }
}

// Packed B: per slice of NR columns and per k, the NR values as (Re, Im)
// pairs; columns past n are zeros.
void PackB(const complexe* b, size_t ldb, int k, int n, double* out) {
    for (int j0 = 0; j0 < n; j0 += NR) {
        const int cols = std::min(NR, n - j0);
        for (int p = 0; p < k; ++p) {
            const complexe* row = b + size_t(p) * ldb + size_t(j0);
            for (int j = 0; j < NR; ++j) {
                const complexe v = j < cols ? row[j] : Zero;
                out[2 * j] = v.Re;
                out[2 * j + 1] = v.Im;
            }
            out += 2 * NR;
        }
    }
}

// C := C - the tile sums, held column by column (re[j * MR + r]), over the
// rows and columns that lie inside C.
void SubtractTile(const double* re, const double* im, complexe* c, size_t ldc, int rows, int cols) {
    for (int r = 0; r < rows; ++r) {
        complexe* cr = c + size_t(r) * ldc;
        for (int j = 0; j < cols; ++j) {
            cr[j].Re -= re[j * MR + r];
            cr[j].Im -= im[j * MR + r];
        }
    }
}

using Tile = void (*)(int k, const double* pa, const double* pb, complexe* c, size_t ldc, int rows, int cols);

void PortableTile(int k, const double* pa, const double* pb, complexe* c, size_t ldc, int rows, int cols) {
    double re[NR * MR] = {}, im[NR * MR] = {};
    for (int p = 0; p < k; ++p, pa += 2 * MR, pb += 2 * NR)
        for (int j = 0; j < NR; ++j) {
            const double br = pb[2 * j], bi = pb[2 * j + 1];
            for (int r = 0; r < MR; ++r) {
                re[j * MR + r] += pa[r] * br - pa[MR + r] * bi;
                im[j * MR + r] += pa[r] * bi + pa[MR + r] * br;
            }
        }
    SubtractTile(re, im, c, ldc, rows, cols);
}

#if RUDEVI_HAS_AVX2_FMA
RUDEVI_AVX2_FMA_KERNEL __attribute__((always_inline)) inline void StoreColumn(double* re, double* im, int j,
                                                                             __m256d r, __m256d i) {
    _mm256_storeu_pd(re + j * MR, r);
    _mm256_storeu_pd(im + j * MR, i);
}

// Four rows of A as one vector of real parts and one of imaginary parts; each
// value of B broadcast. Twelve accumulators: Re and Im of six columns.
RUDEVI_AVX2_FMA_KERNEL void VectorTile(int k, const double* pa, const double* pb, complexe* c, size_t ldc, int rows,
                                       int cols) {
    __m256d r0 = _mm256_setzero_pd(), r1 = r0, r2 = r0, r3 = r0, r4 = r0, r5 = r0;
    __m256d i0 = r0, i1 = r0, i2 = r0, i3 = r0, i4 = r0, i5 = r0;
    for (int p = 0; p < k; ++p, pa += 2 * MR, pb += 2 * NR) {
        const __m256d ar = _mm256_loadu_pd(pa);
        const __m256d ai = _mm256_loadu_pd(pa + MR);
        __m256d b;
#define RUDEVI_TILE_COLUMN(j, R, I)           \
    b = _mm256_broadcast_sd(pb + 2 * (j));    \
    R = _mm256_fmadd_pd(ar, b, R);            \
    I = _mm256_fmadd_pd(ai, b, I);            \
    b = _mm256_broadcast_sd(pb + 2 * (j) + 1); \
    R = _mm256_fnmadd_pd(ai, b, R);           \
    I = _mm256_fmadd_pd(ar, b, I);
        RUDEVI_TILE_COLUMN(0, r0, i0)
        RUDEVI_TILE_COLUMN(1, r1, i1)
        RUDEVI_TILE_COLUMN(2, r2, i2)
        RUDEVI_TILE_COLUMN(3, r3, i3)
        RUDEVI_TILE_COLUMN(4, r4, i4)
        RUDEVI_TILE_COLUMN(5, r5, i5)
#undef RUDEVI_TILE_COLUMN
    }
    // Stored one by one: an array of the accumulators would keep them in
    // memory inside the loop.
    double re[NR * MR], im[NR * MR];
    StoreColumn(re, im, 0, r0, i0);
    StoreColumn(re, im, 1, r1, i1);
    StoreColumn(re, im, 2, r2, i2);
    StoreColumn(re, im, 3, r3, i3);
    StoreColumn(re, im, 4, r4, i4);
    StoreColumn(re, im, 5, r5, i5);
    SubtractTile(re, im, c, ldc, rows, cols);
}

bool ProcessorHasVectorTile() {
    static const bool has = ProcessorHasAvx2Fma();
    return has;
}
#else
bool ProcessorHasVectorTile() { return false; }
#endif

std::atomic<bool> portableForced{false};

Tile ChosenTile() {
#if RUDEVI_HAS_AVX2_FMA
    if (ComplexProductRunsVectorTile()) return VectorTile;
#endif
    return PortableTile;
}

// The elimination step on two different rows: ri[j] := ri[j] - f rk[j], j < n.
RUDEVI_VECTOR_LOOP void SubtractMultipleLoop(complexe* __restrict ri, const complexe* __restrict rk, complexe f,
                                             size_t n) {
    for (size_t j = 0; j < n; ++j) {
        const complexe b = rk[j];
        ri[j] = complexe{ri[j].Re - (f.Re * b.Re - f.Im * b.Im), ri[j].Im - (f.Re * b.Im + f.Im * b.Re)};
    }
}

RUDEVI_VECTOR_LOOP void ScaleRowLoop(complexe* __restrict row, complexe s, size_t n) {
    for (size_t j = 0; j < n; ++j) row[j] = Mul(row[j], s);
}

void ScaleRow(complexe* __restrict row, complexe s, size_t n) { RunVectorLoop<ScaleRowLoop>(row, s, n); }

// Solves L X = B in place of B (m x w), L unit lower triangular (its diagonal
// and upper part are not read).
void SolveUnitLower(int m, int w, const complexe* l, size_t ldl, complexe* b, size_t ldb,
                    ComplexProductSpace& space) {
    if (m <= SolveRows) {
        for (int i = 1; i < m; ++i)
            for (int p = 0; p < i; ++p) {
                const complexe f = l[size_t(i) * ldl + size_t(p)];
                if (!IsZero(f)) ComplexSubtractMultiple(b + size_t(i) * ldb, b + size_t(p) * ldb, f, size_t(w));
            }
        return;
    }
    const int m1 = m / 2;
    SolveUnitLower(m1, w, l, ldl, b, ldb, space);
    ComplexProductSubtract(m - m1, w, m1, l + size_t(m1) * ldl, ldl, b, ldb, b + size_t(m1) * ldb, ldb, space);
    SolveUnitLower(m - m1, w, l + size_t(m1) * (ldl + 1), ldl, b + size_t(m1) * ldb, ldb, space);
}

// Solves U X = B in place of B (m x w), U upper triangular (its lower part is
// not read).
void SolveUpper(int m, int w, const complexe* u, size_t ldu, complexe* b, size_t ldb, ComplexProductSpace& space) {
    if (m <= SolveRows) {
        for (int i = m - 1; i >= 0; --i) {
            complexe* bi = b + size_t(i) * ldb;
            for (int p = i + 1; p < m; ++p) {
                const complexe f = u[size_t(i) * ldu + size_t(p)];
                if (!IsZero(f)) ComplexSubtractMultiple(bi, b + size_t(p) * ldb, f, size_t(w));
            }
            ScaleRow(bi, Reciprocal(u[size_t(i) * (ldu + 1)]), size_t(w));
        }
        return;
    }
    const int m1 = m / 2;
    SolveUpper(m - m1, w, u + size_t(m1) * (ldu + 1), ldu, b + size_t(m1) * ldb, ldb, space);
    ComplexProductSubtract(m1, w, m - m1, u + size_t(m1), ldu, b + size_t(m1) * ldb, ldb, b, ldb, space);
    SolveUpper(m1, w, u, ldu, b, ldb, space);
}

// X := inverse of L (m x m, unit lower triangular), zeros above the diagonal
// included.
void InvertUnitLower(int m, const complexe* l, size_t ldl, complexe* x, size_t ldx, ComplexProductSpace& space) {
    if (m <= SolveRows) {
        for (int i = 0; i < m; ++i) {
            complexe* xi = x + size_t(i) * ldx;
            std::fill_n(xi, m, Zero);
            xi[i] = complexe{1.0, 0.0};
            for (int p = 0; p < i; ++p) {
                const complexe f = l[size_t(i) * ldl + size_t(p)];
                if (!IsZero(f)) ComplexSubtractMultiple(xi, x + size_t(p) * ldx, f, size_t(p) + 1);
            }
        }
        return;
    }
    const int m1 = m / 2, m2 = m - m1;
    complexe* x21 = x + size_t(m1) * ldx;
    InvertUnitLower(m1, l, ldl, x, ldx, space);
    InvertUnitLower(m2, l + size_t(m1) * (ldl + 1), ldl, x21 + m1, ldx, space);
    for (int i = 0; i < m1; ++i) std::fill_n(x + size_t(i) * ldx + size_t(m1), m2, Zero);
    // X21 = -inv(L22) L21 X11.
    for (int i = 0; i < m2; ++i) std::fill_n(x21 + size_t(i) * ldx, m1, Zero);
    ComplexProductSubtract(m2, m1, m1, l + size_t(m1) * ldl, ldl, x, ldx, x21, ldx, space);
    SolveUnitLower(m2, m1, l + size_t(m1) * (ldl + 1), ldl, x21, ldx, space);
}

// Factors the columns c0 .. c0 + w - 1 on and below the diagonal (the
// columns left of c0 are done, those right of the panel not yet touched):
// halves recursively, so that the update of the right half is one product.
bool FactorColumns(complexe* a, size_t lda, int n, int c0, int w, int* pivotRow, ComplexProductSpace& space) {
    if (w <= PanelWidth) {
        for (int j = c0; j < c0 + w; ++j) {
            int p = j;
            double best = Mag(a[size_t(j) * (lda + 1)]);
            for (int i = j + 1; i < n; ++i) {
                const double m = Mag(a[size_t(i) * lda + size_t(j)]);
                if (m > best) {
                    best = m;
                    p = i;
                }
            }
            if (best == 0.0) return false;
            pivotRow[j] = p;
            complexe* rj = a + size_t(j) * lda;
            if (p != j) std::swap_ranges(rj, rj + n, a + size_t(p) * lda);
            const complexe inv = Reciprocal(rj[j]);
            const size_t rest = size_t(c0 + w - j - 1);
            for (int i = j + 1; i < n; ++i) {
                complexe* ri = a + size_t(i) * lda;
                const complexe f = Mul(ri[j], inv);
                ri[j] = f;
                if (rest > 0 && !IsZero(f)) ComplexSubtractMultiple(ri + j + 1, rj + j + 1, f, rest);
            }
        }
        return true;
    }
    const int w1 = w / 2, w2 = w - w1;
    if (!FactorColumns(a, lda, n, c0, w1, pivotRow, space)) return false;
    const complexe* a11 = a + size_t(c0) * (lda + 1);
    complexe* a12 = a + size_t(c0) * lda + size_t(c0 + w1);
    const complexe* a21 = a11 + size_t(w1) * lda;
    complexe* a22 = a12 + size_t(w1) * lda;
    SolveUnitLower(w1, w2, a11, lda, a12, lda, space);
    ComplexProductSubtract(n - c0 - w1, w2, w1, a21, lda, a12, lda, a22, lda, space);
    return FactorColumns(a, lda, n, c0 + w1, w2, pivotRow, space);
}

}  // namespace

void ComplexSubtractMultiple(complexe* __restrict ri, const complexe* __restrict rk, complexe f, size_t n) {
    RunVectorLoop<SubtractMultipleLoop>(ri, rk, f, n);
}

void UseComplexProductTile(ComplexProductTile tile) { portableForced = tile == ComplexProductTile::Portable; }

bool ComplexProductRunsVectorTile() { return !portableForced && ProcessorHasVectorTile(); }

template <typename T>
T* GrownArea(std::vector<T>& v, size_t count) {
    try {
        if (v.size() < count) v.resize(count);
    } catch (const std::bad_alloc&) {
        throw OutOfMemoryError();
    }
    return v.data();
}

template complexe* GrownArea(std::vector<complexe>&, size_t);
template int* GrownArea(std::vector<int>&, size_t);

ComplexProductSpace& ComplexProductSpace::ForThisThread(int maxColumns) {
    thread_local ComplexProductSpace space;
    const int columns = (std::min(std::max(maxColumns, 1), NC) + NR - 1) / NR * NR;
    if (columns > space.columns_) {
        GrownArea(space.a_, size_t(2) * MC * KC);
        GrownArea(space.b_, size_t(2) * KC * size_t(columns));
        space.columns_ = columns;
    }
    return space;
}

void ComplexProductSubtract(int m, int n, int k, const complexe* a, size_t lda, const complexe* b, size_t ldb,
                            complexe* c, size_t ldc, ComplexProductSpace& space) {
    if (m <= 0 || n <= 0 || k <= 0) return;
    const Tile tile = ChosenTile();
    double* packedA = space.PackedA();
    double* packedB = space.PackedB();
    const int ncMax = space.Columns();
    for (int j0 = 0; j0 < n; j0 += ncMax) {
        const int nc = std::min(ncMax, n - j0);
        for (int p0 = 0; p0 < k; p0 += KC) {
            const int kc = std::min(KC, k - p0);
            PackB(b + size_t(p0) * ldb + size_t(j0), ldb, kc, nc, packedB);
            for (int i0 = 0; i0 < m; i0 += MC) {
                const int mc = std::min(MC, m - i0);
                PackA(a + size_t(i0) * lda + size_t(p0), lda, mc, kc, packedA);
                for (int jr = 0; jr < nc; jr += NR)
                    for (int ir = 0; ir < mc; ir += MR)
                        tile(kc, packedA + size_t(ir) * 2 * size_t(kc), packedB + size_t(jr) * 2 * size_t(kc),
                             c + size_t(i0 + ir) * ldc + size_t(j0 + jr), ldc, std::min(MR, mc - ir),
                             std::min(NR, nc - jr));
            }
        }
    }
}

bool ComplexLuFactor(complexe* a, size_t lda, int n, int* pivotRow, ComplexProductSpace& space) {
    return n < 1 || FactorColumns(a, lda, n, 0, n, pivotRow, space);
}

void ComplexLuInverse(const complexe* lu, size_t lda, int n, const int* pivotRow, complexe* x, size_t ldx,
                      ComplexProductSpace& space) {
    if (n < 1) return;
    // inv(A) = inv(U) inv(L) P: the inverse of L, then U solved against it,
    // then the row exchanges undone as column exchanges, last first.
    InvertUnitLower(n, lu, lda, x, ldx, space);
    SolveUpper(n, n, lu, lda, x, ldx, space);
    for (int i = 0; i < n; ++i) {
        complexe* xi = x + size_t(i) * ldx;
        for (int k = n - 1; k >= 0; --k) std::swap(xi[k], xi[pivotRow[k]]);
    }
}
