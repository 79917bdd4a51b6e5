#include "util/matrices.h"

#include "util/lu_complex.h"
#include "util/vector_kernel.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>
#include <utility>
#include <vector>

namespace {

using ext = long double;
using std::size_t;

// Element arithmetic of the matrix kernels. The complex products are formed in
// double precision: the kernels run n^3 times and the results agree with the
// extended-precision operations of the complex unit to rounding.
template <typename T>
struct Ops;

template <>
struct Ops<double> {
    static double Zero() { return 0.0; }
    static double One() { return 1.0; }
    static double Add(double a, double b) { return a + b; }
    static double Sub(double a, double b) { return a - b; }
    static double Mul(double a, double b) { return a * b; }
    static double Div(double a, double p) { return a / p; }
    static double Mag(double a) { return std::fabs(a); }
    static bool IsZero(double a) { return a == 0.0; }
    static bool IsOne(double a) { return a == 1.0; }
};

template <>
struct Ops<complexe> {
    static complexe Zero() { return complexe{0.0, 0.0}; }
    static complexe One() { return complexe{1.0, 0.0}; }
    static complexe Add(complexe a, complexe b) { return complexe{a.Re + b.Re, a.Im + b.Im}; }
    static complexe Sub(complexe a, complexe b) { return complexe{a.Re - b.Re, a.Im - b.Im}; }
    static complexe Mul(complexe a, complexe b) {
        return complexe{a.Re * b.Re - a.Im * b.Im, a.Re * b.Im + a.Im * b.Re};
    }
    static complexe Div(complexe a, complexe p) { return ComplexDiv(a, p); }
    static double Mag(complexe a) { return std::fabs(a.Re) + std::fabs(a.Im); }
    static bool IsZero(complexe a) { return a.Re == 0.0 && a.Im == 0.0; }
    static bool IsOne(complexe a) { return a.Re == 1.0 && a.Im == 0.0; }
};

template <typename T>
std::vector<T> WorkArea(size_t count) {
    try {
        return std::vector<T>(count);
    } catch (const std::bad_alloc&) {
        throw OutOfMemoryError();
    }
}

// Checks the block sizes against the capacity; true when there is a block to
// work on.
template <typename M>
bool Block(int r, int c) {
    if (r > M::Capacity || c > M::Capacity) throw RangeError();
    return r >= 1 && c >= 1;
}

template <typename M>
constexpr size_t Stride = static_cast<size_t>(M::Capacity);

// C := f(A, B) element by element over r x c; C may be A or B.
template <typename M, typename F>
void Zip(const M& A, const M& B, M& C, int r, int c, F f) {
    if (!Block<M>(r, c)) return;
    const auto* a = A.Data();
    const auto* b = B.Data();
    auto* o = C.Data();
    for (size_t i = 0; i < size_t(r); ++i)
        for (size_t j = 0; j < size_t(c); ++j) {
            const size_t at = i * Stride<M> + j;
            o[at] = f(a[at], b[at]);
        }
}

// C[i, j] := sum over k < inner of A[i, k] B[k, j] for i < r, j < c, summed in
// increasing k. C must not share storage with A or B.
template <typename T>
void MulKernel(const T* A, const T* B, T* C, size_t stride, int r, int c, int inner) {
    using O = Ops<T>;
    for (size_t i = 0; i < size_t(r); ++i) {
        T* ci = C + i * stride;
        for (size_t j = 0; j < size_t(c); ++j) ci[j] = O::Zero();
        for (size_t k = 0; k < size_t(inner); ++k) {
            const T aik = A[i * stride + k];
            const T* bk = B + k * stride;
            for (size_t j = 0; j < size_t(c); ++j) ci[j] = O::Add(ci[j], O::Mul(aik, bk[j]));
        }
    }
}

// Product of the medium and small records: through a temporary, so that C may
// be A or B.
template <typename M>
void MulThroughTemporary(const M& A, const M& B, M& C, int r, int c) {
    if (!Block<M>(r, c)) return;
    M t;
    MulKernel(A.Data(), B.Data(), t.Data(), Stride<M>, r, c, std::max(r, c));
    for (size_t i = 0; i < size_t(r); ++i)
        std::copy_n(t.Data() + i * Stride<M>, c, C.Data() + i * Stride<M>);
}

template <typename M>
void Identity(int n, M& A) {
    using T = typename M::Element;
    if (!Block<M>(n, n)) return;
    for (size_t i = 0; i < size_t(n); ++i)
        for (size_t j = 0; j < size_t(n); ++j) A.Data()[i * Stride<M> + j] = i == j ? Ops<T>::One() : Ops<T>::Zero();
}

// ri[j] := ri[j] - f rk[j] for j < n: the elimination step, on two different rows.
RUDEVI_VECTOR_LOOP void SubtractMultipleLoop(double* __restrict ri, const double* __restrict rk, double f, size_t n) {
    for (size_t j = 0; j < n; ++j) ri[j] = ri[j] - f * rk[j];
}

void SubtractMultiple(double* __restrict ri, const double* __restrict rk, double f, size_t n) {
    RunVectorLoop<SubtractMultipleLoop>(ri, rk, f, n);
}

void SubtractMultiple(complexe* __restrict ri, const complexe* __restrict rk, complexe f, size_t n) {
    ComplexSubtractMultiple(ri, rk, f, n);
}

// Gauss-Jordan inversion in place of the leading n x n block, with partial
// pivoting: the row with the largest entry of the pivot column (on and below
// the diagonal) is exchanged into place, and the column exchanges are undone at
// the end. False, with the block half-worked, when a pivot column is exactly 0.
template <typename T>
bool InvertInPlace(T* a, size_t stride, int n, int* pivotRow) {
    using O = Ops<T>;
    const size_t N = size_t(n);
    for (size_t k = 0; k < N; ++k) {
        size_t p = k;
        double best = O::Mag(a[k * stride + k]);
        for (size_t i = k + 1; i < N; ++i) {
            const double m = O::Mag(a[i * stride + k]);
            if (m > best) {
                best = m;
                p = i;
            }
        }
        if (best == 0.0) return false;
        pivotRow[k] = int(p);
        T* rk = a + k * stride;
        if (p != k) std::swap_ranges(rk, rk + N, a + p * stride);
        const T pivot = rk[k];
        rk[k] = O::One();
        if (!O::IsOne(pivot))
            for (size_t j = 0; j < N; ++j) rk[j] = O::Div(rk[j], pivot);
        for (size_t i = 0; i < N; ++i) {
            if (i == k) continue;
            T* ri = a + i * stride;
            const T f = ri[k];
            if (O::IsZero(f)) continue;
            ri[k] = O::Zero();
            SubtractMultiple(ri, rk, f, N);
        }
    }
    for (size_t k = N; k-- > 0;) {
        const size_t p = size_t(pivotRow[k]);
        if (p == k) continue;
        for (size_t i = 0; i < N; ++i) std::swap(a[i * stride + k], a[i * stride + p]);
    }
    return true;
}

// Checks the order of an inverse; true when there is a block to invert.
template <typename M>
bool InverseOrder(int r, int n, int maxOrder) {
    if (r > M::Capacity || n > maxOrder) throw RangeError();
    return n >= 1;
}

// The result of a singular matrix: the n x n block filled with ones.
template <typename M>
bool Singular(M& Ainv, int n) {
    for (size_t i = 0; i < size_t(n); ++i) std::fill_n(Ainv.Data() + i * Stride<M>, n, Ops<typename M::Element>::One());
    return false;
}

// The simple path, for the real matrices and the medium and small records.
template <typename M>
bool Inverse(const M& A, M& Ainv, int r, int n, int maxOrder) {
    using T = typename M::Element;
    if (!InverseOrder<M>(r, n, maxOrder)) return true;
    T* a = Ainv.Data();
    if (&A != &Ainv)
        for (size_t i = 0; i < size_t(n); ++i) std::copy_n(A.Data() + i * Stride<M>, n, a + i * Stride<M>);
    // The medium and small records keep their pivot rows on the stack: a loop of
    // small inverses (one per frequency) then takes nothing from the heap.
    if constexpr (M::Capacity <= 32) {
        int pivotRow[M::Capacity];
        if (InvertInPlace(a, Stride<M>, n, pivotRow)) return true;
    } else {
        std::vector<int> pivotRow = WorkArea<int>(size_t(n));
        if (InvertInPlace(a, Stride<M>, n, pivotRow.data())) return true;
    }
    return Singular(Ainv, n);
}

// The large complex inverse: LU factors of a packed copy (rows a little longer
// than n, so that they do not fall on the same cache sets), then the inverse
// from them straight into the result. The areas are kept per thread between
// calls (fresh pages cost more than a small inverse) and all taken before the
// result is written.
bool LargeComplexInverse(const MatrixComplexRecord& A, MatrixComplexRecord& Ainv, int r, int n) {
    using M = MatrixComplexRecord;
    if (!InverseOrder<M>(r, n, MaxLargeInverseOrder)) return true;
    thread_local std::vector<complexe> luArea;
    thread_local std::vector<int> pivotArea;
    const size_t N = size_t(n), ld = N + 4;
    complexe* lu = GrownArea(luArea, N * ld);
    int* pivotRow = GrownArea(pivotArea, N);
    ComplexProductSpace& space = ComplexProductSpace::ForThisThread(n);
    for (size_t i = 0; i < N; ++i) std::copy_n(A.Data() + i * Stride<M>, N, lu + i * ld);
    if (!ComplexLuFactor(lu, ld, n, pivotRow, space)) return Singular(Ainv, n);
    ComplexLuInverse(lu, ld, n, pivotRow, Ainv.Data(), Stride<M>, space);
    return true;
}

// B := (x, 0) A over n x n, as the complex product of each element.
template <typename M>
void ComplexScaleBlock(const M& A, M& B, int n, double x) {
    Zip(A, A, B, n, n, [s = complexe{x, 0.0}](complexe a, complexe) { return ComplexMul(s, a); });
}

ext Square(double v) { return ext(v) * v; }

}  // namespace

// ---- Real matrices ----

void MatrixRealCopy(const MatrixRealRecord& A, MatrixRealRecord& B, int r, int c) {
    Zip(A, A, B, r, c, [](double a, double) { return a; });
}

void MatrixRealSub(const MatrixRealRecord& A, const MatrixRealRecord& B, MatrixRealRecord& C, int r, int c) {
    Zip(A, B, C, r, c, Ops<double>::Sub);
}

void MatrixRealMul(const MatrixRealRecord& A, const MatrixRealRecord& B, MatrixRealRecord& C, int rA, int cA, int rB,
                   int cB) {
    if (!Block<MatrixRealRecord>(rA, cA) || !Block<MatrixRealRecord>(rB, cB) || cA != rB) return;
    MulKernel(A.Data(), B.Data(), C.Data(), Stride<MatrixRealRecord>, rA, cB, cA);
}

void MatrixRealTranspose(const MatrixRealRecord& A, MatrixRealRecord& B, int r, int c) {
    if (!Block<MatrixRealRecord>(r, c)) return;
    constexpr size_t S = Stride<MatrixRealRecord>;
    const double* a = A.Data();
    std::vector<double> copy;
    size_t rowStep = S;
    if (&A == &B) {  // transposing in place: read from a copy of the block
        copy = WorkArea<double>(size_t(r) * size_t(c));
        for (size_t i = 0; i < size_t(r); ++i) std::copy_n(A.Data() + i * S, c, copy.data() + i * size_t(c));
        a = copy.data();
        rowStep = size_t(c);
    }
    for (size_t i = 0; i < size_t(r); ++i)
        for (size_t j = 0; j < size_t(c); ++j) B.Data()[j * S + i] = a[i * rowStep + j];
}

void MatrixRealScale(const MatrixRealRecord& A, MatrixRealRecord& B, int r, int c, double x) {
    Zip(A, A, B, r, c, [x](double a, double) { return x * a; });
}

double MatrixRealColumnNorm(const MatrixRealRecord& A, int n) {
    if (!Block<MatrixRealRecord>(n, 1)) return 0.0;
    ext sum = 0;
    for (size_t i = 0; i < size_t(n); ++i) sum += Square(A.Data()[i * Stride<MatrixRealRecord>]);
    return static_cast<double>(std::sqrt(sum));
}

void MatrixRealIdentity(MatrixRealRecord& A, int n) { Identity(n, A); }

void MatrixRealQR(const MatrixRealRecord& A, MatrixRealRecord& Q, MatrixRealRecord& R, int r, int c) {
    if (!Block<MatrixRealRecord>(r, c)) return;
    constexpr size_t S = Stride<MatrixRealRecord>;
    const size_t rows = size_t(r), cols = size_t(c);
    // Working R (r x c), Qt (r x r), the reflection vector and one row of sums.
    std::vector<double> w = WorkArea<double>(rows * cols);
    std::vector<double> qt = WorkArea<double>(rows * rows);
    std::vector<double> v = WorkArea<double>(rows);
    std::vector<ext> dots = WorkArea<ext>(std::max(rows, cols));
    for (size_t i = 0; i < rows; ++i) {
        std::copy_n(A.Data() + i * S, cols, w.data() + i * cols);
        qt[i * rows + i] = 1.0;
    }
    // Applies H = I - (2 / |v|^2) v v^T to the rows i.. of an m-column block.
    const auto reflect = [&](std::vector<double>& m, size_t width, size_t i, ext beta) {
        std::fill_n(dots.begin(), width, 0.0L);
        for (size_t k = i; k < rows; ++k)
            for (size_t j = 0; j < width; ++j) dots[j] += ext(v[k]) * m[k * width + j];
        for (size_t k = i; k < rows; ++k)
            for (size_t j = 0; j < width; ++j)
                m[k * width + j] = static_cast<double>(m[k * width + j] - beta * v[k] * dots[j]);
    };
    for (size_t i = 0; i < std::min(rows, cols); ++i) {
        ext norm2 = 0;
        for (size_t k = i; k < rows; ++k) norm2 += Square(w[k * cols + i]);
        for (size_t k = i; k < rows; ++k) v[k] = w[k * cols + i];
        v[i] = static_cast<double>(ext(v[i]) - std::sqrt(norm2));
        ext vv = 0;
        for (size_t k = i; k < rows; ++k) vv += Square(v[k]);
        if (vv == 0) continue;  // the column already lies along its unit vector
        const ext beta = 2.0L / vv;
        reflect(qt, rows, i, beta);
        reflect(w, cols, i, beta);
    }
    for (size_t i = 0; i < rows; ++i) {
        for (size_t j = 0; j < rows; ++j) Q.Data()[i * S + j] = qt[j * rows + i];
        std::copy_n(w.data() + i * cols, cols, R.Data() + i * S);
    }
}

bool MatrixRealInverse(const MatrixRealRecord& A, MatrixRealRecord& Ainv, int r, int n) {
    return Inverse(A, Ainv, r, n, MaxLargeInverseOrder);
}

// ---- Complex matrices ----

void MatrixComplexAdd(const MatrixComplexRecord& A, const MatrixComplexRecord& B, MatrixComplexRecord& C, int r,
                      int c) {
    Zip(A, B, C, r, c, Ops<complexe>::Add);
}

void MediumMatrixAdd(const MediumMatrixComplexRecord& A, const MediumMatrixComplexRecord& B,
                     MediumMatrixComplexRecord& C, int r, int c) {
    Zip(A, B, C, r, c, Ops<complexe>::Add);
}

void SmallMatrixAdd(const SmallMatrixComplexRecord& A, const SmallMatrixComplexRecord& B,
                    SmallMatrixComplexRecord& C, int r, int c) {
    Zip(A, B, C, r, c, Ops<complexe>::Add);
}

void MatrixComplexSub(const MatrixComplexRecord& A, const MatrixComplexRecord& B, MatrixComplexRecord& C, int r,
                      int c) {
    Zip(A, B, C, r, c, Ops<complexe>::Sub);
}

void MediumMatrixSub(const MediumMatrixComplexRecord& A, const MediumMatrixComplexRecord& B,
                     MediumMatrixComplexRecord& C, int r, int c) {
    Zip(A, B, C, r, c, Ops<complexe>::Sub);
}

void SmallMatrixSub(const SmallMatrixComplexRecord& A, const SmallMatrixComplexRecord& B,
                    SmallMatrixComplexRecord& C, int r, int c) {
    Zip(A, B, C, r, c, Ops<complexe>::Sub);
}

void MatrixComplexMul(const MatrixComplexRecord& A, const MatrixComplexRecord& B, MatrixComplexRecord& C, int r,
                      int c) {
    if (!Block<MatrixComplexRecord>(r, c)) return;
    MulKernel(A.Data(), B.Data(), C.Data(), Stride<MatrixComplexRecord>, r, c, std::max(r, c));
}

void MediumMatrixMul(const MediumMatrixComplexRecord& A, const MediumMatrixComplexRecord& B,
                     MediumMatrixComplexRecord& C, int r, int c) {
    MulThroughTemporary(A, B, C, r, c);
}

void SmallMatrixMul(const SmallMatrixComplexRecord& A, const SmallMatrixComplexRecord& B,
                    SmallMatrixComplexRecord& C, int r, int c) {
    MulThroughTemporary(A, B, C, r, c);
}

void MatrixComplexIdentity(int n, MatrixComplexRecord& M) { Identity(n, M); }

void MediumMatrixIdentity(int n, MediumMatrixComplexRecord& M) { Identity(n, M); }

void SmallMatrixIdentity(int n, SmallMatrixComplexRecord& M) { Identity(n, M); }

void MediumMatrixZero(int n, MediumMatrixComplexRecord& M) {
    Zip(M, M, M, n, n, [](complexe, complexe) { return Ops<complexe>::Zero(); });
}

void MatrixComplexScale(const MatrixComplexRecord& A, MatrixComplexRecord& B, int n, double x) {
    ComplexScaleBlock(A, B, n, x);
}

void SmallMatrixScale(const SmallMatrixComplexRecord& A, SmallMatrixComplexRecord& B, int n, double x) {
    ComplexScaleBlock(A, B, n, x);
}

void SmallMatrixTranspose(const SmallMatrixComplexRecord& A, SmallMatrixComplexRecord& B, int r, int c) {
    if (!Block<SmallMatrixComplexRecord>(r, c)) return;
    const SmallMatrixComplexRecord t = A;
    for (int i = 1; i <= r; ++i)
        for (int j = 1; j <= c; ++j) B(j, i) = t(i, j);
}

bool MatrixComplexInverse(const MatrixComplexRecord& A, MatrixComplexRecord& Ainv, int r, int n) {
    return LargeComplexInverse(A, Ainv, r, n);
}

bool MediumMatrixInverse(const MediumMatrixComplexRecord& A, MediumMatrixComplexRecord& Ainv, int r, int n) {
    return Inverse(A, Ainv, r, n, MediumMatrixComplexRecord::Capacity);
}

bool SmallMatrixInverse(const SmallMatrixComplexRecord& A, SmallMatrixComplexRecord& Ainv, int r, int n) {
    return Inverse(A, Ainv, r, n, SmallMatrixComplexRecord::Capacity);
}

bool ComplexBlockInverse(complexe* a, std::size_t stride, int n, int* pivotRow) {
    if (n < 1 || InvertInPlace(a, stride, n, pivotRow)) return true;
    for (size_t i = 0; i < size_t(n); ++i) std::fill_n(a + i * stride, n, Ops<complexe>::One());
    return false;
}

// ---- Small complex vectors ----

namespace {

template <typename F>
void ZipVector(const SmallVectorComplexRecord& a, const SmallVectorComplexRecord& b, SmallVectorComplexRecord& w,
               int n, F f) {
    if (n > SmallVectorComplexRecord::Capacity) throw RangeError();
    for (int i = 1; i <= n; ++i) w(i) = f(a(i), b(i));
}

}  // namespace

void SmallVectorAdd(const SmallVectorComplexRecord& a, const SmallVectorComplexRecord& b,
                    SmallVectorComplexRecord& w, int n) {
    ZipVector(a, b, w, n, Ops<complexe>::Add);
}

void SmallVectorSub(const SmallVectorComplexRecord& a, const SmallVectorComplexRecord& b,
                    SmallVectorComplexRecord& w, int n) {
    ZipVector(a, b, w, n, Ops<complexe>::Sub);
}

void SmallVectorScale(complexe s, const SmallVectorComplexRecord& v, SmallVectorComplexRecord& w, int n) {
    ZipVector(v, v, w, n, [s](complexe a, complexe) { return ComplexMul(a, s); });
}

void SmallMatrixMulVector(const SmallMatrixComplexRecord& M, const SmallVectorComplexRecord& v,
                          SmallVectorComplexRecord& w, int r, int c) {
    if (!Block<SmallMatrixComplexRecord>(r, c)) return;
    SmallVectorComplexRecord t;
    for (int i = 1; i <= r; ++i) {
        complexe sum{0.0, 0.0};
        for (int j = 1; j <= c; ++j) sum = ComplexAdd(sum, ComplexMul(M(i, j), v(j)));
        t(i) = sum;
    }
    for (int i = 1; i <= r; ++i) w(i) = t(i);
}

bool LeastSquaresQR(std::vector<double>& a, std::vector<double>& b, int m, int c, std::vector<double>& x) {
    x.clear();
    if (c < 1 || c > m) return false;
    std::vector<double> diag(static_cast<std::size_t>(c)), columnNorm(static_cast<std::size_t>(c));
    for (int j = 0; j < c; ++j) {
        double* col = a.data() + static_cast<std::size_t>(j) * static_cast<std::size_t>(m);
        double above = 0, below = 0;  // the column's squared norm above and from the diagonal
        for (int i = 0; i < j; ++i) above += col[i] * col[i];
        for (int i = j; i < m; ++i) below += col[i] * col[i];
        const double norm = std::sqrt(below);
        columnNorm[static_cast<std::size_t>(j)] = std::sqrt(above + below);
        const double alpha = col[j] > 0 ? -norm : norm;
        diag[static_cast<std::size_t>(j)] = alpha;
        if (norm == 0) continue;
        col[j] -= alpha;  // v = column - alpha e_j, kept below the diagonal
        double vv = 0;
        for (int i = j; i < m; ++i) vv += col[i] * col[i];
        if (vv == 0) continue;
        auto reflect = [&](double* y) {
            double d = 0;
            for (int i = j; i < m; ++i) d += col[i] * y[i];
            d = 2 * d / vv;
            for (int i = j; i < m; ++i) y[i] -= d * col[i];
        };
        for (int k = j + 1; k < c; ++k) reflect(a.data() + static_cast<std::size_t>(k) * static_cast<std::size_t>(m));
        reflect(b.data());
    }
    double largest = 0;
    for (double d : diag) largest = std::max(largest, std::fabs(d));
    for (int j = 0; j < c; ++j) {
        const double d = std::fabs(diag[static_cast<std::size_t>(j)]);
        if (!(d > largest * 1e-14) || !(d > 1e-13 * columnNorm[static_cast<std::size_t>(j)])) return false;
    }
    x.assign(static_cast<std::size_t>(c), 0);
    for (int v = c - 1; v >= 0; --v) {
        double sum = b[static_cast<std::size_t>(v)];
        for (int l = v + 1; l < c; ++l)
            sum -= a[static_cast<std::size_t>(l) * static_cast<std::size_t>(m) + static_cast<std::size_t>(v)] *
                   x[static_cast<std::size_t>(l)];
        x[static_cast<std::size_t>(v)] = sum / diag[static_cast<std::size_t>(v)];
    }
    for (double v : x)
        if (!std::isfinite(v)) return false;
    return true;
}
