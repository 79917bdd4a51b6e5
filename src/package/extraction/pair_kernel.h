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

#include <algorithm>
#include <cmath>
#include <vector>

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

// The points of both solvers in runs of kRun (by index): the extent of each
// run's centres and its largest element size, so that the near pairs (closer
// than a few element sizes) are looked for only between runs that may hold one.
inline constexpr int kRun = 32;
struct RunBox {
    double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300}, size = 0;
};
inline std::vector<RunBox> RunBoxes(const double* x, const double* y, const double* z, const std::vector<double>& size) {
    const int n = static_cast<int>(size.size());
    std::vector<RunBox> boxes(static_cast<std::size_t>((n + kRun - 1) / kRun));
    for (int k = 0; k < n; ++k) {
        RunBox& b = boxes[static_cast<std::size_t>(k / kRun)];
        const double p[3] = {x[k], y[k], z[k]};
        for (int d = 0; d < 3; ++d) {
            b.lo[d] = std::min(b.lo[d], p[d]);
            b.hi[d] = std::max(b.hi[d], p[d]);
        }
        b.size = std::max(b.size, size[k]);
    }
    return boxes;
}
// Whether an element of run a may lie within factor times the larger size of
// one of run b, or (with a ground plane) of its image in z = -twoH/2.
inline bool RunsNear(const RunBox& a, const RunBox& b, double factor, bool ground, double twoH) {
    const auto gap = [](double lo1, double hi1, double lo2, double hi2) {
        return std::max(0.0, std::max(lo1 - hi2, lo2 - hi1));
    };
    const double reach = factor * std::max(a.size, b.size);
    const double gx = gap(a.lo[0], a.hi[0], b.lo[0], b.hi[0]), gy = gap(a.lo[1], a.hi[1], b.lo[1], b.hi[1]);
    const double gz = gap(a.lo[2], a.hi[2], b.lo[2], b.hi[2]);
    if (gx * gx + gy * gy + gz * gz < reach * reach) return true;
    const double gi = gap(a.lo[2], a.hi[2], -b.hi[2] - twoH, -b.lo[2] - twoH);
    return ground && gx * gx + gy * gy + gi * gi < reach * reach;
}
// Calls pair(a, b) for every a of [a0, a1) and b of [b0, b1) whose runs are near.
template <class Pair>
void ForNearRuns(const std::vector<RunBox>& runs, int a0, int a1, int b0, int b1, double factor, bool ground,
                 double twoH, Pair pair) {
    for (int ra = a0; ra < a1; ra += kRun - ra % kRun)
        for (int rb = b0; rb < b1; rb += kRun - rb % kRun) {
            if (!RunsNear(runs[static_cast<std::size_t>(ra / kRun)], runs[static_cast<std::size_t>(rb / kRun)], factor,
                          ground, twoH))
                continue;
            const int ea = std::min(a1, ra - ra % kRun + kRun), eb = std::min(b1, rb - rb % kRun + kRun);
            for (int a = ra; a < ea; ++a)
                for (int b = rb; b < eb; ++b) pair(a, b);
        }
}
