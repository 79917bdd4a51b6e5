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
    // Second moments of each point's spread about it (for the capacitance: a
    // panel's, s² / 12 along each side), when the sum takes them: xx, yy, zz,
    // xy, xz, yz.
    const double* m[6] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
};

// The axes of each second moment: xx, yy, zz, xy, xz, yz.
inline constexpr int kMomentAxes[6][2] = {{0, 0}, {1, 1}, {2, 2}, {0, 1}, {0, 2}, {1, 2}};

// A point of A as the loops over B hold it.
struct PairSource {
    double x = 0, y = 0, z = 0, ux = 0, uy = 0, uz = 0;
    double m[6] = {0, 0, 0, 0, 0, 0};
};
template <bool Directed, bool Spread>
RUDEVI_VECTOR_LOOP PairSource SourceAt(const PairPoints& A, int a) {
    PairSource s;
    s.x = A.x[a];
    s.y = A.y[a];
    s.z = A.z[a];
    if constexpr (Directed) {
        s.ux = A.ux[a];
        s.uy = A.uy[a];
        s.uz = A.uz[a];
    }
    if constexpr (Spread)
        for (int e = 0; e < 6; ++e) s.m[e] = A.m[e][a];
    return s;
}

// The term of the pair of s and point b of B, less s's weight. minDist2 is
// the square of the distance a pair must exceed; twoH is twice the ground
// plane's depth below z = 0. Spread: 1/r with the first term of the two
// points' spreads, 1/r + (3 R.S.R / r² - tr S) / 2r³ for the vector R between
// them and the sum S of their second moments (the image's mirrored).
template <bool Ground, bool Directed, bool Spread>
RUDEVI_VECTOR_LOOP double PairTerm(const PairSource& s, const PairPoints& B, int b, double minDist2, double twoH) {
    const double dx = B.x[b] - s.x, dy = B.y[b] - s.y, dz = B.z[b] - s.z;
    const double h2 = dx * dx + dy * dy;
    const double r2 = h2 + dz * dz;
    // 1 for a pair apart, 0 otherwise; the distance of a pair left out is
    // raised by 1 so that nothing divides by zero.
    const double apart = static_cast<double>(r2 > minDist2);
    double g = 1.0 / std::sqrt(r2 + (1.0 - apart));
    double sxx = 0, syy = 0, szz = 0, sxy = 0, trace = 0;
    if constexpr (Spread) {
        sxx = s.m[0] + B.m[0][b];
        syy = s.m[1] + B.m[1][b];
        szz = s.m[2] + B.m[2][b];
        sxy = s.m[3] + B.m[3][b];
        trace = sxx + syy + szz;
        const double form = sxx * dx * dx + syy * dy * dy + szz * dz * dz +
                            2 * (sxy * dx * dy + (s.m[4] + B.m[4][b]) * dx * dz + (s.m[5] + B.m[5][b]) * dy * dz);
        const double g2 = g * g;
        g += 0.5 * g * g2 * (3 * form * g2 - trace);
    }
    double gi = 0;
    if constexpr (Ground) {
        const double sz = B.z[b] + s.z + twoH;
        gi = 1.0 / std::sqrt(h2 + sz * sz + (1.0 - apart));
        if constexpr (Spread) {
            // (The image lies at -sz in z from s, its xz and yz moments turned.)
            const double form = sxx * dx * dx + syy * dy * dy + szz * sz * sz +
                                 2 * (sxy * dx * dy - (s.m[4] - B.m[4][b]) * dx * sz - (s.m[5] - B.m[5][b]) * dy * sz);
            const double g2 = gi * gi;
            gi += 0.5 * gi * g2 * (3 * form * g2 - trace);
        }
    }
    if constexpr (Directed) {
        const double along = s.ux * B.ux[b] + s.uy * B.uy[b], across = s.uz * B.uz[b];
        return apart * B.w[b] * ((along + across) * g - (along - across) * gi);
    } else {
        return apart * B.w[b] * (g - gi);
    }
}

// Points a0..a1-1 of A against b0..b1-1 of B, summed.
template <bool Ground, bool Directed, bool Spread = false>
RUDEVI_VECTOR_LOOP double PairSumLoop(PairPoints A, int a0, int a1, PairPoints B, int b0, int b1, double minDist2,
                                      double twoH) {
    double total = 0;
    for (int a = a0; a < a1; ++a) {
        const PairSource s = SourceAt<Directed, Spread>(A, a);
        double sum = 0;
#pragma omp simd reduction(+ : sum)
        for (int b = b0; b < b1; ++b) sum += PairTerm<Ground, Directed, Spread>(s, B, b, minDist2, twoH);
        total += A.w[a] * sum;
    }
    return total;
}

// Points a0..a1-1 of A against each of b0..b1-1 of B: adds point b's sum to
// out[b - b0].
template <bool Ground, bool Directed, bool Spread = false>
RUDEVI_VECTOR_LOOP void PairRowLoop(PairPoints A, int a0, int a1, PairPoints B, int b0, int b1, double minDist2,
                                    double twoH, double* __restrict out) {
    for (int a = a0; a < a1; ++a) {
        const PairSource s = SourceAt<Directed, Spread>(A, a);
        const double wa = A.w[a];
#pragma omp simd
        for (int b = b0; b < b1; ++b) out[b - b0] += wa * PairTerm<Ground, Directed, Spread>(s, B, b, minDist2, twoH);
    }
}

template <bool Ground, bool Directed>
double PairSum(const PairPoints& A, int a0, int a1, const PairPoints& B, int b0, int b1, double minDist2,
               double twoH) {
    if (A.m[0] && B.m[0])
        return RunVectorLoop<PairSumLoop<Ground, Directed, true>>(A, a0, a1, B, b0, b1, minDist2, twoH);
    return RunVectorLoop<PairSumLoop<Ground, Directed>>(A, a0, a1, B, b0, b1, minDist2, twoH);
}

// The points of both solvers in runs of kRun (by index): the extent of each
// run's centres and its largest element size, so that the near pairs (closer
// than a few element sizes) are looked for only between runs that may hold one.
inline constexpr int kRun = 8;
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

// The centre-point sums between blocks of points (a face of a segment, a
// segment) that lie far apart, taken between clusters of points in place of
// the points themselves. A block is made of whole clusters (one cell's strip of
// a face, one cell's filaments); a cluster counts as one point at the weighted
// centre of its points, with their summed weight (and, directed, the direction
// of its first point: a cell's filaments all run one way; with the points'
// second moments, its own: theirs and their spread about its centre). Two
// blocks are far apart when their cluster centres lie kFarFactor times the sum
// of their largest cluster radii apart (kMomentsFarFactor with moments): the
// cluster sum then differs from the point sum by a few parts in ten thousand
// of that pair (the cluster's dipole vanishes about its centre; its
// quadrupole, which falls as (radius / distance)², is kept with the moments),
// and no pair of points comes near enough for the near-pair integrals. With
// far blocks only one cell in sixteen pairs or fewer is summed.
class FarField {
public:
    static constexpr double kFarFactor = 5;
    static constexpr double kMomentsFarFactor = 3;

    // clusterFirst: cluster c holds the points clusterFirst[c]..clusterFirst[c+1]-1
    // (the last entry the point count); blockFirst likewise for the blocks, each
    // starting where a cluster starts. size: each point's extent (its diagonal).
    FarField(const PairPoints& points, const std::vector<int>& clusterFirst, const std::vector<int>& blockFirst,
             const std::vector<double>& size)
        : fine_(points) {
        const int clusters = static_cast<int>(clusterFirst.size()) - 1;
        const bool directed = points.ux != nullptr;
        for (std::vector<double>* v : {&x_, &y_, &z_, &w_}) v->resize(static_cast<std::size_t>(clusters));
        if (directed)
            for (std::vector<double>* v : {&ux_, &uy_, &uz_}) v->resize(static_cast<std::size_t>(clusters));
        const bool spread = points.m[0] != nullptr;
        if (spread)
            for (std::vector<double>& v : m_) v.resize(static_cast<std::size_t>(clusters));
        radius_.resize(static_cast<std::size_t>(clusters));
        for (int c = 0; c < clusters; ++c) {
            double sw = 0, sx = 0, sy = 0, sz = 0;
            for (int k = clusterFirst[c]; k < clusterFirst[c + 1]; ++k) {
                sw += points.w[k];
                sx += points.w[k] * points.x[k];
                sy += points.w[k] * points.y[k];
                sz += points.w[k] * points.z[k];
            }
            x_[c] = sx / sw;
            y_[c] = sy / sw;
            z_[c] = sz / sw;
            w_[c] = sw;
            if (directed) {
                const int k = clusterFirst[c];
                ux_[c] = points.ux[k];
                uy_[c] = points.uy[k];
                uz_[c] = points.uz[k];
            }
            double r = 0;
            for (int k = clusterFirst[c]; k < clusterFirst[c + 1]; ++k) {
                const double dx = points.x[k] - x_[c], dy = points.y[k] - y_[c], dz = points.z[k] - z_[c];
                r = std::max(r, std::sqrt(dx * dx + dy * dy + dz * dz) + size[static_cast<std::size_t>(k)] / 2);
                if (spread) {
                    // The cluster's moments: its points' own and their spread about its centre.
                    const double d[3] = {dx, dy, dz}, q = points.w[k] / sw;
                    for (int e = 0; e < 6; ++e)
                        m_[e][c] += q * (points.m[e][k] + d[kMomentAxes[e][0]] * d[kMomentAxes[e][1]]);
                }
            }
            radius_[c] = r;
        }
        // Each block in pieces of at most kPiece clusters, so that a long
        // slanting segment does not hold its neighbours near by its whole extent.
        const int blocks = static_cast<int>(blockFirst.size()) - 1;
        blockPiece_.assign(static_cast<std::size_t>(blocks) + 1, 0);
        int c = 0;
        for (int b = 0; b < blocks; ++b) {
            blockPiece_[static_cast<std::size_t>(b)] = static_cast<int>(pieces_.size());
            while (c < clusters && clusterFirst[c] < blockFirst[b]) ++c;
            while (c < clusters && clusterFirst[c] < blockFirst[b + 1]) {
                Piece P;
                P.c0 = c;
                P.p0 = clusterFirst[c];
                for (int k = 0; k < kPiece && c < clusters && clusterFirst[c] < blockFirst[b + 1]; ++k, ++c) {
                    const double p[3] = {x_[c], y_[c], z_[c]};
                    for (int d = 0; d < 3; ++d) {
                        P.lo[d] = std::min(P.lo[d], p[d]);
                        P.hi[d] = std::max(P.hi[d], p[d]);
                    }
                    P.radius = std::max(P.radius, radius_[c]);
                }
                P.c1 = c;
                P.p1 = clusterFirst[c];
                pieces_.push_back(P);
            }
        }
        blockPiece_[static_cast<std::size_t>(blocks)] = static_cast<int>(pieces_.size());
    }

    // The centre-point sums (PairSum's terms) of block a with each of the
    // blocks b0..b1-1, into out[b - b0], piece by piece: between clusters
    // where two pieces lie far apart, between their points otherwise. Each
    // piece of a meets all their clusters in one pass, kept in scratch (a pass
    // for every pair of blocks is mostly the setting up of a short loop).
    template <bool Ground, bool Directed>
    void Row(int a, int b0, int b1, double minDist2, double twoH, std::vector<double>& scratch, double* out) const {
        std::fill(out, out + (b1 - b0), 0.0);
        const int p0 = blockPiece_[static_cast<std::size_t>(b0)], p1 = blockPiece_[static_cast<std::size_t>(b1)];
        if (p0 == p1) return;
        const PairPoints c = Clusters<Directed>();
        const int c0 = pieces_[static_cast<std::size_t>(p0)].c0, c1 = pieces_[static_cast<std::size_t>(p1) - 1].c1;
        for (int i = blockPiece_[static_cast<std::size_t>(a)]; i < blockPiece_[static_cast<std::size_t>(a) + 1]; ++i) {
            const Piece& A = pieces_[static_cast<std::size_t>(i)];
            scratch.assign(static_cast<std::size_t>(c1 - c0), 0.0);
            if (c.m[0])
                RunVectorLoop<PairRowLoop<Ground, Directed, true>>(c, A.c0, A.c1, c, c0, c1, minDist2, twoH,
                                                                    scratch.data());
            else
                RunVectorLoop<PairRowLoop<Ground, Directed>>(c, A.c0, A.c1, c, c0, c1, minDist2, twoH, scratch.data());
            for (int b = b0; b < b1; ++b)
                for (int j = blockPiece_[static_cast<std::size_t>(b)]; j < blockPiece_[static_cast<std::size_t>(b) + 1];
                     ++j) {
                    const Piece& B = pieces_[static_cast<std::size_t>(j)];
                    double v = 0;
                    if (Far(A, B))
                        for (int k = B.c0; k < B.c1; ++k) v += scratch[static_cast<std::size_t>(k - c0)];
                    else
                        v = PairSum<Ground, Directed>(fine_, A.p0, A.p1, fine_, B.p0, B.p1, minDist2, twoH);
                    out[b - b0] += v;
                }
        }
    }

private:
    static constexpr int kPiece = 8;
    template <bool Directed>
    PairPoints Clusters() const {
        PairPoints c{x_.data(), y_.data(), z_.data(), w_.data(),
                     Directed ? ux_.data() : nullptr, Directed ? uy_.data() : nullptr,
                     Directed ? uz_.data() : nullptr};
        if (!m_[0].empty())
            for (int e = 0; e < 6; ++e) c.m[e] = m_[e].data();
        return c;
    }
    struct Piece {
        int p0 = 0, p1 = 0, c0 = 0, c1 = 0;
        double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300}, radius = 0;
    };
    bool Far(const Piece& a, const Piece& b) const {
        double gap2 = 0;
        for (int d = 0; d < 3; ++d) {
            const double g = std::max(0.0, std::max(a.lo[d] - b.hi[d], b.lo[d] - a.hi[d]));
            gap2 += g * g;
        }
        const double reach = (m_[0].empty() ? kFarFactor : kMomentsFarFactor) * (a.radius + b.radius);
        return gap2 > reach * reach;
    }

    PairPoints fine_;
    std::vector<double> x_, y_, z_, w_, ux_, uy_, uz_, radius_;
    std::vector<double> m_[6];
    std::vector<Piece> pieces_;
    std::vector<int> blockPiece_;  // block b: pieces blockPiece_[b] .. blockPiece_[b+1]-1
};
