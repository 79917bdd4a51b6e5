#pragma once
// A dense symmetric positive definite system of the capacitance solver: the
// matrix, its Cholesky factor in place, and the solution for one right-hand
// side. The dot products run in vector registers.
#include "util/vector_kernel.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <vector>

class SymmetricMatrix {
public:
    explicit SymmetricMatrix(int n) : n_(n), a_(static_cast<std::size_t>(n) * n, 0.0) {}
    int Size() const { return n_; }
    void Clear() { std::fill(a_.begin(), a_.end(), 0.0); }
    double* Row(int i) { return a_.data() + static_cast<std::size_t>(i) * n_; }
    const double* Row(int i) const { return a_.data() + static_cast<std::size_t>(i) * n_; }

private:
    int n_;
    std::vector<double> a_;
};

// Sum of x[k] y[k], k < n.
RUDEVI_VECTOR_LOOP double DotLoop(const double* __restrict x, const double* __restrict y, int n) {
    double s = 0;
#pragma omp simd reduction(+ : s)
    for (int k = 0; k < n; ++k) s += x[k] * y[k];
    return s;
}

// The sums of x[k] r_q[k], k < n, for four rows r_q at once (each element of
// x read once for the four), into s[0..3].
RUDEVI_VECTOR_LOOP void Dot4Loop(const double* __restrict r0, const double* __restrict r1,
                                 const double* __restrict r2, const double* __restrict r3,
                                 const double* __restrict x, int n, double* __restrict s) {
    double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
#pragma omp simd reduction(+ : s0, s1, s2, s3)
    for (int k = 0; k < n; ++k) {
        s0 += r0[k] * x[k];
        s1 += r1[k] * x[k];
        s2 += r2[k] * x[k];
        s3 += r3[k] * x[k];
    }
    s[0] = s0;
    s[1] = s1;
    s[2] = s2;
    s[3] = s3;
}

// The lower triangle of m becomes L with m = L L^T (the upper part is left as
// it was), and its transpose the upper one. false when m is not positive definite (to a relative 1e-13).
// rowDone(i) is called every kBlock rows (it may throw to stop). The rows are
// taken kBlock at a time: each earlier row is read once for the whole block
// while it lies in the cache, rather than once for every row, and against four
// rows of the block at a time (the same sums as row by row).
inline bool CholeskyFactor(SymmetricMatrix& m, const std::function<void(int)>& rowDone = {}) {
    constexpr int kBlock = 64;
    const int n = m.Size();
    for (int i0 = 0; i0 < n; i0 += kBlock) {
        if (rowDone) rowDone(i0);
        const int i1 = std::min(n, i0 + kBlock);
        for (int j = 0; j < i0; ++j) {
            const double* rj = m.Row(j);
            int i = i0;
            // (Four rows at a time: each element of row j read once for the four.)
            for (double s[4]; i + 4 <= i1; i += 4) {
                RunVectorLoop<Dot4Loop>(static_cast<const double*>(m.Row(i)), static_cast<const double*>(m.Row(i + 1)),
                                        static_cast<const double*>(m.Row(i + 2)),
                                        static_cast<const double*>(m.Row(i + 3)), rj, j, s);
                for (int q = 0; q < 4; ++q) m.Row(i + q)[j] = (m.Row(i + q)[j] - s[q]) / rj[j];
            }
            for (; i < i1; ++i) {
                double* ri = m.Row(i);
                ri[j] = (ri[j] - RunVectorLoop<DotLoop>(static_cast<const double*>(ri), rj, j)) / rj[j];
            }
        }
        for (int i = i0; i < i1; ++i) {
            double* ri = m.Row(i);
            for (int j = i0; j < i; ++j) {
                const double* rj = m.Row(j);
                ri[j] = (ri[j] - RunVectorLoop<DotLoop>(static_cast<const double*>(ri), rj, j)) / rj[j];
            }
            const double d =
                ri[i] - RunVectorLoop<DotLoop>(static_cast<const double*>(ri), static_cast<const double*>(ri), i);
            if (!(d > 1e-13 * ri[i])) return false;
            ri[i] = std::sqrt(d);
        }
    }
    // L^T into the upper part too, so that the backward pass reads rows.
    for (int i = 0; i < n; ++i)
        for (int k = i + 1; k < n; ++k) m.Row(i)[k] = m.Row(k)[i];
    return true;
}

// Solves L L^T x = b in place of each b of bs, all in one pass over the
// factor: each row of it is read once for all of them while it lies in the
// cache, rather than once for every b (each b gets the same sums, in the same
// order, as alone).
inline void CholeskySolve(const SymmetricMatrix& m, std::vector<std::vector<double>>& bs) {
    const int n = m.Size();
    for (int i = 0; i < n; ++i) {
        const double* row = m.Row(i);
        for (std::vector<double>& b : bs)
            b[i] = (b[i] - RunVectorLoop<DotLoop>(row, static_cast<const double*>(b.data()), i)) / row[i];
    }
    for (int i = n - 1; i >= 0; --i) {
        const double* row = m.Row(i);
        for (std::vector<double>& b : bs)
            b[i] = (b[i] - RunVectorLoop<DotLoop>(row + i + 1, static_cast<const double*>(b.data()) + i + 1, n - i - 1)) /
                   row[i];
    }
}
