#pragma once
// Dense complex LU factorisation with partial pivoting and the inverse built
// from it, for the large complex matrices. Blocks are row-major with a leading
// dimension `ld` (elements from the start of one row to the start of the next);
// indices run from 0.
//
// The work is arranged so that almost all of it is the product C -= A B, done
// by a packed, cache-blocked routine whose inner tile uses AVX2 and FMA when the
// processor has them and portable code otherwise. Fused multiply-adds round
// once where separate operations round twice, so results agree with the
// portable tile to rounding, not bit for bit.
#include "util/complex_math.h"

#include <cstddef>
#include <vector>

// Which inner tile the complex product runs.
enum class ComplexProductTile { Best, Portable };

// Chooses the tile for the whole process: Best takes AVX2 + FMA when the
// processor has both, Portable always takes the portable tile (tests use it to
// cover processors without AVX2).
void UseComplexProductTile(ComplexProductTile tile);
// True when the product runs the AVX2 + FMA tile.
bool ComplexProductRunsVectorTile();

// Packing areas of the complex product, kept across the many products of one
// factorisation and across calls: taking fresh pages on every call costs more
// than a small inverse. Raises OutOfMemoryError when the areas cannot be had.
class ComplexProductSpace {
public:
    // This thread's areas, grown when needed to serve products of up to
    // maxColumns columns.
    static ComplexProductSpace& ForThisThread(int maxColumns);
    double* PackedA() { return a_.data(); }
    double* PackedB() { return b_.data(); }
    int Columns() const { return columns_; }

private:
    std::vector<double> a_, b_;
    int columns_ = 0;
};

// Grows v to at least count elements, keeping it as it is when it is long
// enough; raises OutOfMemoryError when it cannot grow.
template <typename T>
T* GrownArea(std::vector<T>& v, std::size_t count);

// C (m x n) := C - A (m x k) B (k x n). C must not share storage with A or B.
void ComplexProductSubtract(int m, int n, int k, const complexe* a, std::size_t lda, const complexe* b,
                            std::size_t ldb, complexe* c, std::size_t ldc, ComplexProductSpace& space);

// ri[j] := ri[j] - f rk[j] for j < n, on two different rows.
void ComplexSubtractMultiple(complexe* __restrict ri, const complexe* __restrict rk, complexe f, std::size_t n);

// P A = L U in place over the n x n block: L unit lower triangular below the
// diagonal, U upper triangular on and above it. Column k takes as pivot the
// first row (on or below the diagonal) whose entry has the largest |Re| + |Im|,
// and row k is exchanged with it over the whole row (pivotRow[k] = that row).
// False, with the block half-worked, when every candidate of a pivot column is
// exactly zero: the matrix is singular.
[[nodiscard]] bool ComplexLuFactor(complexe* a, std::size_t lda, int n, int* pivotRow, ComplexProductSpace& space);

// X := inverse of the matrix whose factors and exchanges ComplexLuFactor left
// in lu and pivotRow. X is n x n, must not share storage with lu, and needs no
// initial values. Takes no memory beyond the packing areas, so it cannot fail
// half-way.
void ComplexLuInverse(const complexe* lu, std::size_t lda, int n, const int* pivotRow, complexe* x, std::size_t ldx,
                      ComplexProductSpace& space);
