#pragma once
// The double sum over two point clouds that both package solvers run: panels
// for the capacitance, current filaments for the inductance. A pair adds
// w_a w_b (u_a . u_b) g(r), with g = 1/r, less 1/r' to the image of b in the
// plane z = -h when there is a ground plane (for currents: the image's current
// runs the other way along the plane and the same way across it, so the image
// term of a vertical current adds); pairs not farther apart than a given
// distance add nothing. The points are kept as separate contiguous arrays
// so that the inner loop runs over them in vector registers.
#include "util/vector_kernel.h"

#include <cmath>

struct PairPoints {
    const double *x, *y, *z, *w;
    const double *ux = nullptr, *uy = nullptr, *uz = nullptr;  // directions, for the inductance
};

// Points a0..a1-1 of A against b0..b1-1 of B. minDist2 is the square of the
// distance a pair must exceed; twoH is twice the ground plane's depth below z = 0.
template <bool Ground, bool Directed>
RUDEVI_VECTOR_LOOP double PairSumLoop(PairPoints A, int a0, int a1, PairPoints B, int b0, int b1, double minDist2,
                                      double twoH) {
    const double* __restrict bx = B.x;
    const double* __restrict by = B.y;
    const double* __restrict bz = B.z;
    const double* __restrict bw = B.w;
    const double* __restrict bux = B.ux;
    const double* __restrict buy = B.uy;
    const double* __restrict buz = B.uz;
    double total = 0;
    for (int a = a0; a < a1; ++a) {
        const double px = A.x[a], py = A.y[a], pz = A.z[a];
        double uxa = 0, uya = 0, uza = 0;
        if constexpr (Directed) {
            uxa = A.ux[a];
            uya = A.uy[a];
            uza = A.uz[a];
        }
        double sum = 0;
#pragma omp simd reduction(+ : sum)
        for (int b = b0; b < b1; ++b) {
            const double dx = bx[b] - px, dy = by[b] - py, dz = bz[b] - pz;
            const double h2 = dx * dx + dy * dy;
            const double r2 = h2 + dz * dz;
            // 1 for a pair apart, 0 otherwise; the distance of a pair left out is
            // raised by 1 so that nothing divides by zero.
            const double apart = static_cast<double>(r2 > minDist2);
            const double g = 1.0 / std::sqrt(r2 + (1.0 - apart));
            double gi = 0;
            if constexpr (Ground) {
                const double sz = bz[b] + pz + twoH;
                gi = 1.0 / std::sqrt(h2 + sz * sz + (1.0 - apart));
            }
            double t;
            if constexpr (Directed) {
                const double along = uxa * bux[b] + uya * buy[b], across = uza * buz[b];
                t = apart * bw[b] * ((along + across) * g - (along - across) * gi);
            } else {
                t = apart * bw[b] * (g - gi);
            }
            sum += t;
        }
        total += A.w[a] * sum;
    }
    return total;
}

template <bool Ground, bool Directed>
double PairSum(const PairPoints& A, int a0, int a1, const PairPoints& B, int b0, int b1, double minDist2,
               double twoH) {
    return RunVectorLoop<PairSumLoop<Ground, Directed>>(A, a0, a1, B, b0, b1, minDist2, twoH);
}
