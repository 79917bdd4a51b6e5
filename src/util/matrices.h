#pragma once
// Dense real and complex matrices of fixed capacity and their operations. Every
// operation works on the leading block whose size the caller passes and leaves
// the rest of the record untouched; indices run from 1. A size above a record's
// capacity raises RangeError before anything is written; a size below 1 does
// nothing. Work areas are taken from the heap on entry and released on return;
// a failed allocation raises OutOfMemoryError with the result untouched.
//
// The inverses use partial pivoting (row exchanges, the pivot the first entry
// of largest |Re| + |Im| on or below the diagonal), so a matrix with a zero
// leading entry inverts like any other: Gauss-Jordan elimination for the real,
// medium and small matrices, a blocked LU factorisation (util/lu_complex.h)
// for the large complex ones. They return false when the matrix is singular (a
// pivot column that is exactly zero); the n x n result is then filled with ones
// ((1, 0) for complex matrices) as before, so a caller that does not test the
// flag sees what it always saw.
#include "util/complex_math.h"
#include "util/fixed_matrix.h"

#include <vector>

// 2048 x 2048 doubles (32 MiB) and complexe (64 MiB), on the heap.
using MatrixRealRecord = FixedMatrix<double, 2048, true>;
using MatrixComplexRecord = FixedMatrix<complexe, 2048, true>;
using MediumMatrixComplexRecord = FixedMatrix<complexe, 30, false>;
using SmallMatrixComplexRecord = FixedMatrix<complexe, 4, false>;
using SmallVectorComplexRecord = FixedVector<complexe, 4>;

using MatrixComplexElement = MatrixComplexRecord*;
using MediumMatrixComplexElement = MediumMatrixComplexRecord*;
using SmallMatrixComplexElement = SmallMatrixComplexRecord*;

// Largest order the large real and complex inverses accept.
constexpr int MaxLargeInverseOrder = 1024;

// ---- Real matrices ----
void MatrixRealCopy(const MatrixRealRecord& A, MatrixRealRecord& B, int r, int c);
void MatrixRealSub(const MatrixRealRecord& A, const MatrixRealRecord& B, MatrixRealRecord& C, int r, int c);
// C := A B (rA x cB) when cA = rB and rA >= 1; otherwise C is left as it is.
// C must differ from A and B.
void MatrixRealMul(const MatrixRealRecord& A, const MatrixRealRecord& B, MatrixRealRecord& C, int rA, int cA, int rB,
                   int cB);
// B (c x r) := transpose of A (r x c).
void MatrixRealTranspose(const MatrixRealRecord& A, MatrixRealRecord& B, int r, int c);
// B := x A over r x c (B may be A).
void MatrixRealScale(const MatrixRealRecord& A, MatrixRealRecord& B, int r, int c, double x);
// Euclidean norm of column 1 over rows 1..n (a column vector held as n x 1).
double MatrixRealColumnNorm(const MatrixRealRecord& A, int n);
void MatrixRealIdentity(MatrixRealRecord& A, int n);
// Householder QR of A (r rows, c columns, c <= r): A = Q R, Q (r x r)
// orthogonal, R (r x c) upper triangular with a non-negative diagonal. A column
// that already lies along its unit vector is left as it is (no reflection).
// A is not changed; Q and R must differ from each other.
void MatrixRealQR(const MatrixRealRecord& A, MatrixRealRecord& Q, MatrixRealRecord& R, int r, int c);
// Solves min |A x - b| for the m x c matrix A held column by column in a
// (element (i, j) at a[j m + i], c <= m) by Householder reflections applied to a
// and b in place, then back substitution on R. False when a diagonal element of
// R is negligible (at most 1e-13 of its column's norm or 1e-14 of R's largest
// diagonal element: the columns are dependent) or when x is not finite.
bool LeastSquaresQR(std::vector<double>& a, std::vector<double>& b, int m, int c, std::vector<double>& x);
// Ainv := inverse of A (n x n, n <= 1024; r is the row count, equal to n).
// Ainv may be A. False when A is singular.
[[nodiscard]] bool MatrixRealInverse(const MatrixRealRecord& A, MatrixRealRecord& Ainv, int r, int n);

// ---- Complex matrices ----
// Add and Sub: C := A +/- B over r x c; C may be A or B.
void MatrixComplexAdd(const MatrixComplexRecord& A, const MatrixComplexRecord& B, MatrixComplexRecord& C, int r,
                      int c);
void MediumMatrixAdd(const MediumMatrixComplexRecord& A, const MediumMatrixComplexRecord& B,
                     MediumMatrixComplexRecord& C, int r, int c);
void SmallMatrixAdd(const SmallMatrixComplexRecord& A, const SmallMatrixComplexRecord& B,
                    SmallMatrixComplexRecord& C, int r, int c);
void MatrixComplexSub(const MatrixComplexRecord& A, const MatrixComplexRecord& B, MatrixComplexRecord& C, int r,
                      int c);
void MediumMatrixSub(const MediumMatrixComplexRecord& A, const MediumMatrixComplexRecord& B,
                     MediumMatrixComplexRecord& C, int r, int c);
void SmallMatrixSub(const SmallMatrixComplexRecord& A, const SmallMatrixComplexRecord& B,
                    SmallMatrixComplexRecord& C, int r, int c);

// Mul: C[i, j] := sum over k = 1 .. max(r, c) of A[i, k] B[k, j] for i <= r,
// j <= c. The large product writes C directly: C must differ from A and B. The
// medium and small products go through a temporary: C may be A or B.
void MatrixComplexMul(const MatrixComplexRecord& A, const MatrixComplexRecord& B, MatrixComplexRecord& C, int r,
                      int c);
void MediumMatrixMul(const MediumMatrixComplexRecord& A, const MediumMatrixComplexRecord& B,
                     MediumMatrixComplexRecord& C, int r, int c);
void SmallMatrixMul(const SmallMatrixComplexRecord& A, const SmallMatrixComplexRecord& B,
                    SmallMatrixComplexRecord& C, int r, int c);

// Identity and zero of the leading n x n block.
void MatrixComplexIdentity(int n, MatrixComplexRecord& M);
void MediumMatrixIdentity(int n, MediumMatrixComplexRecord& M);
void SmallMatrixIdentity(int n, SmallMatrixComplexRecord& M);
void MediumMatrixZero(int n, MediumMatrixComplexRecord& M);

// B := (x, 0) A over n x n (B may be A).
void MatrixComplexScale(const MatrixComplexRecord& A, MatrixComplexRecord& B, int n, double x);
void SmallMatrixScale(const SmallMatrixComplexRecord& A, SmallMatrixComplexRecord& B, int n, double x);

// B (c x r) := transpose of A (r x c), without conjugation; B may be A.
void SmallMatrixTranspose(const SmallMatrixComplexRecord& A, SmallMatrixComplexRecord& B, int r, int c);

// Ainv := inverse of A (n x n; r is the row count, equal to n). Ainv may be A.
// False when A is singular. The large inverse accepts n <= 1024.
[[nodiscard]] bool MatrixComplexInverse(const MatrixComplexRecord& A, MatrixComplexRecord& Ainv, int r, int n);
[[nodiscard]] bool MediumMatrixInverse(const MediumMatrixComplexRecord& A, MediumMatrixComplexRecord& Ainv, int r,
                                       int n);
[[nodiscard]] bool SmallMatrixInverse(const SmallMatrixComplexRecord& A, SmallMatrixComplexRecord& Ainv, int r,
                                      int n);
// The inverse in place of the n x n block at `a`, rows `stride` elements apart,
// with the same pivoting and the same fill of ones for a singular matrix (then
// false); `pivotRow` is a work area of n ints. Takes no memory of its own, for
// callers that invert one small block per frequency point.
[[nodiscard]] bool ComplexBlockInverse(complexe* a, std::size_t stride, int n, int* pivotRow);

// ---- Small complex vectors (n, r, c <= 4) ----
void SmallVectorAdd(const SmallVectorComplexRecord& a, const SmallVectorComplexRecord& b,
                    SmallVectorComplexRecord& w, int n);
void SmallVectorSub(const SmallVectorComplexRecord& a, const SmallVectorComplexRecord& b,
                    SmallVectorComplexRecord& w, int n);
// w[i] := v[i] s for i = 1..n.
void SmallVectorScale(complexe s, const SmallVectorComplexRecord& v, SmallVectorComplexRecord& w, int n);
// w[i] := sum over j = 1..c of M[i, j] v[j] for i = 1..r; w may be v.
void SmallMatrixMulVector(const SmallMatrixComplexRecord& M, const SmallVectorComplexRecord& v,
                          SmallVectorComplexRecord& w, int r, int c);
