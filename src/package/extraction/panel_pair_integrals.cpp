#include "package/extraction/panel_pair_integrals.h"

#include "package/extraction/exact_integrals.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace panels {

Rect Mirror(Rect r, double twoH) {
    r.c.z = -r.c.z - twoH;
    r.e1.z = -r.e1.z;
    r.e2.z = -r.e2.z;
    return r;
}
double Diagonal(const Rect& r) { return std::sqrt(r.s1 * r.s1 + r.s2 * r.s2); }
double Distance(Vec a, Vec b) { return std::sqrt(Dot(a + (-1) * b, a + (-1) * b)); }


namespace {
constexpr double kGauss = 0.28867513459481288;  // 1 / (2 sqrt 3): 2-point Gauss nodes on [-1/2, 1/2]

// The integral of 1/r over a strip w wide from -l/2 to l/2 along x seen from
// the point x, y across it and z off its plane, as two lines along it at the
// Gauss points across.
double StripPotential(double l, double w, double x, double y, double z) {
    const double y1 = y - kGauss * w, y2 = y + kGauss * w;
    return w / 2 *
           (LineSegmentPotential(-l / 2 - x, l / 2 - x, y1 * y1 + z * z) +
            LineSegmentPotential(-l / 2 - x, l / 2 - x, y2 * y2 + z * z));
}
}  // namespace

// The integral of 1/r over the panel q seen from the point p. A thin panel
// (one side under a quarter of the other) seen from more than 2.5 times its
// width away is two lines along it (to a few parts in 1e5). (2.5, not a
// whole number: strips lie whole widths apart, and a rounding must not decide.)
double Potential(const Rect& q, Vec p) {
    const Vec d = p + (-1) * q.c;
    const double X = Dot(d, q.e1), Y = Dot(d, q.e2), Z = Dot(d, Cross(q.e1, q.e2));
    if (q.s2 * 4 < q.s1) {
        if (Y * Y + Z * Z > 6.25 * q.s2 * q.s2) return StripPotential(q.s1, q.s2, X, Y, Z);
    } else if (q.s1 * 4 < q.s2) {
        if (X * X + Z * Z > 6.25 * q.s1 * q.s1) return StripPotential(q.s2, q.s1, Y, X, Z);
    }
    return RectanglePotential(-q.s1 / 2 - X, q.s1 / 2 - X, -q.s2 / 2 - Y, q.s2 / 2 - Y, Z);
}

namespace {
// The Gauss points of a panel: two along each side, one across a side less
// than a quarter of the other (panels of a thin lead are up to 40:1).
struct GaussSet {
    std::array<Vec, 4> p;
    int n = 0;
};
GaussSet GaussPoints(const Rect& r) {
    GaussSet g;
    const int n1 = r.s1 * 4 < r.s2 ? 1 : 2, n2 = r.s2 * 4 < r.s1 ? 1 : 2;
    for (int i = 0; i < n1; ++i)
        for (int j = 0; j < n2; ++j) {
            const double t1 = n1 == 1 ? 0 : (i == 0 ? -kGauss : kGauss), t2 = n2 == 1 ? 0 : (j == 0 ? -kGauss : kGauss);
            g.p[g.n++] = r.c + (t1 * r.s1) * r.e1 + (t2 * r.s2) * r.e2;
        }
    return g;
}

// The double integral of 1/r over the panels a and q by their Gauss points.
double PointsPairIntegral(const Rect& a, const GaussSet& ga, const Rect& q) {
    const GaussSet gq = GaussPoints(q);
    double sum = 0;
    for (int i = 0; i < ga.n; ++i)
        for (int j = 0; j < gq.n; ++j) sum += 1 / Distance(ga.p[i], gq.p[j]);
    return a.s1 * a.s2 * q.s1 * q.s2 * sum / (ga.n * gq.n);
}

// The double integral of 1/r over the panels a and q by the exact potential of
// q at the Gauss points of a.
double PotentialPairIntegral(const Rect& a, const GaussSet& ga, const Rect& q) {
    double sum = 0;
    for (int i = 0; i < ga.n; ++i) sum += Potential(q, ga.p[i]);
    return sum * a.s1 * a.s2 / ga.n;
}

// 0 below 0, 1 above 1, and a cubic between with no kink at either end.
double Smoothstep(double t) {
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// How q lies against a when each of its sides runs along one of a's axes (its
// first side, its second, its normal) but for rounding: those axes and the
// cosines of the angles between them. Both sides along a's sides: q lies
// parallel to a; one along a's normal: perpendicular.
struct Alignment {
    int axis1 = 0, axis2 = 1;
    double u = 1, v = 1;
};
std::array<Vec, 3> Axes(const Rect& a) { return {a.e1, a.e2, Cross(a.e1, a.e2)}; }
// (Above this cosine a side is aligned but for rounding: within 1e-6 rad.)
constexpr double kParallelCosine = 1 - 5e-13;
std::optional<Alignment> ExactAlignment(const Rect& a, const Rect& q) {
    const std::array<Vec, 3> axes = Axes(a);
    const auto along = [&](Vec e, int& axis, double& cosine) {
        for (std::size_t k = 0; k < 3; ++k) {
            cosine = Dot(e, axes[k]);
            if (std::fabs(cosine) > kParallelCosine) {
                axis = static_cast<int>(k);
                return true;
            }
        }
        return false;
    };
    Alignment m;
    if (!along(q.e1, m.axis1, m.u) || !along(q.e2, m.axis2, m.v)) return std::nullopt;
    return m;
}

// The panel q turned about its centre to lie with its sides along the axes
// of a nearest them.
Rect Turned(const Rect& a, Rect q, const Alignment& m) {
    const std::array<Vec, 3> axes = Axes(a);
    q.e1 = (m.u < 0 ? -1.0 : 1.0) * axes[static_cast<std::size_t>(m.axis1)];
    q.e2 = (m.v < 0 ? -1.0 : 1.0) * axes[static_cast<std::size_t>(m.axis2)];
    return q;
}

// Integrals of pairs met before, by a key of whole units in which pairs with
// the same integral agree, from a table of Slots slots (a newcomer takes its
// slot over): worked out by `work` from the key itself when the table does
// not hold it, so that the value does not depend on which pair came first.
// (Two hashes of the key tell it from any other.)
template <std::size_t Slots, std::size_t N, class Work>
double Remembered(const std::array<std::int64_t, N>& key, Work work) {
    std::uint64_t h1 = 0x243f6a8885a308d3u, h2 = 0x13198a2e03707344u;
    for (const std::int64_t x : key) {
        h1 = (h1 ^ static_cast<std::uint64_t>(x)) * 0x9e3779b97f4a7c15u;
        h1 ^= h1 >> 29;
        h2 = (h2 + static_cast<std::uint64_t>(x)) * 0xbf58476d1ce4e5b9u;
        h2 ^= h2 >> 31;
    }
    struct Slot {
        std::uint64_t h1 = 0, h2 = 0;
        double value = 0;
    };
    thread_local std::vector<Slot> seen(Slots);
    Slot& slot = seen[(h1 ^ (h2 >> 17)) % Slots];
    if (slot.h1 == h1 && slot.h2 == h2) return slot.value;
    slot = {h1, h2, work(key)};
    return slot.value;
}

// Lengths in whole units of kPairQuantum mm (cosines of kDirectionQuantum),
// rounded half away from nought, and their size alone.
constexpr double kPairQuantum = 1e-10;
constexpr double kDirectionQuantum = 1e-12;
std::int64_t Whole(double v, double quantum) {
    const double u = std::fabs(v) / quantum + 0.5;
    return static_cast<std::int64_t>(v < 0 ? -u : u);
}
std::int64_t Units(double v) { return Whole(std::fabs(v), kPairQuantum); }
double Millimetres(std::int64_t u) { return static_cast<double>(u) * kPairQuantum; }

// The exact double integrals of aligned pairs met lately, by their kind
// (parallel or perpendicular), sides and offsets (in Units, taken to one
// order: a parallel pair's integral is the same for the pair swapped,
// mirrored along an axis, or with both panels' axes swapped; a perpendicular
// one's mirrored along any axis). The panels of a segment repeat along it,
// and so do their pairs (with their images): a pair is worked out once and
// looked up while its neighbours come by, in a table of kRecentPairs slots
// small enough to stay in the cache.
constexpr std::size_t kRecentPairs = 1 << 16;
using PairKey = std::array<std::int64_t, 8>;
// The closed form `exact` of the pair keyed k, from the key's millimetres.
template <class Exact>
double Once(const PairKey& k, Exact exact) {
    return Remembered<kRecentPairs>(k, [&](const PairKey& key) {
        return exact(Millimetres(key[1]), Millimetres(key[2]), Millimetres(key[3]), Millimetres(key[4]),
                     Millimetres(key[5]), Millimetres(key[6]), Millimetres(key[7]));
    });
}
double ParallelRectanglesOnce(double a1, double a2, double b1, double b2, double x, double y, double z) {
    PairKey k{0, Units(a1), Units(a2), Units(b1), Units(b2), Units(x), Units(y), Units(z)};
    if (std::pair{k[3], k[4]} < std::pair{k[1], k[2]}) {
        std::swap(k[1], k[3]);
        std::swap(k[2], k[4]);
    }
    if (std::tuple{k[2], k[1], k[4], k[3]} < std::tuple{k[1], k[2], k[3], k[4]}) {
        std::swap(k[1], k[2]);
        std::swap(k[3], k[4]);
        std::swap(k[5], k[6]);
    }
    return Once(k, ParallelRectanglePairIntegral);
}

// The exact double integral of 1/r over a and a panel p whose sides run along
// a's axes (ExactAlignment): parallel to a, or perpendicular.
double AlignedPairIntegral(const Rect& a, const Rect& p, const Alignment& m) {
    const std::array<Vec, 3> axes = Axes(a);
    const Vec d = p.c + (-1) * a.c;
    // p's side along each of a's axes (0 along the one it has none along).
    double side[3] = {0, 0, 0};
    side[m.axis1] = p.s1;
    side[m.axis2] = p.s2;
    const double along[3] = {Dot(d, axes[0]), Dot(d, axes[1]), Dot(d, axes[2])};
    if (m.axis1 != 2 && m.axis2 != 2)
        return ParallelRectanglesOnce(a.s1, a.s2, side[0], side[1], along[0], along[1], along[2]);
    // Perpendicular: p's plane normal to a's axis `normal`, the other of a's
    // sides running along p too.
    const int normal = side[0] == 0 ? 0 : 1, other = 1 - normal;
    const double as[2] = {a.s1, a.s2};
    PairKey k{1, Units(as[normal]), Units(as[other]), Units(side[other]), Units(side[2]), Units(along[normal]),
              Units(along[other]), Units(along[2])};
    return Once(k, PerpendicularRectanglePairIntegral);
}

// The distance from the point p to the panel q.
double DistanceTo(const Rect& q, Vec p) {
    const Vec d = p + (-1) * q.c;
    const double X = std::max(0.0, std::fabs(Dot(d, q.e1)) - q.s1 / 2),
                 Y = std::max(0.0, std::fabs(Dot(d, q.e2)) - q.s2 / 2), Z = Dot(d, Cross(q.e1, q.e2));
    return std::sqrt(X * X + Y * Y + Z * Z);
}

// How close pairs are integrated, and to what accuracy. A pair whose gap is
// at least kPointsGap times the larger half diagonal takes the Gauss points
// of both panels. A closer one takes the exact potential of the larger panel
// q at the Gauss points of parts of the smaller a: a part is cut in two
// across its longer side until its half diagonal is within kPieceToGap times
// its gap to q, or within kPieceToGap kFinestPiece of a's half diagonal where
// the two touch (the potential of q is bounded there, so that the parts at
// the contact carry little of the error). Against a fine quadrature, over
// crossing, stacked, touching, side by side and perpendicular pairs of
// panels square to 40:1 at any angle, both keep within 1 %.
// Panels whose edges run along each other's, parallel or perpendicular (two
// of one face, a bar's adjacent faces, facing faces, parallel leads, a lead's
// side over a crossing lead's top, and the images of these), take the closed
// form of the pair within D (their larger diagonal), going over to the Gauss
// points by kPointsFrom D. No rule switches with the angle: a pair a hair
// off alignment takes the cut parts, which agree with the closed form within
// their own accuracy (0.16 % for strips side by side, a few parts in 1e5 for
// strips one over the other).
constexpr double kPointsGap = 1.5;
constexpr double kPieceToGap = 2;
constexpr double kFinestPiece = 0.02;
constexpr double kExactTo = 1.0;
constexpr double kPointsFrom = 1.2;

// Whether a part of half diagonal h, its gap to the other panel `gap`, is
// cut further: finest is the least gap a part is cut for. (Sizes that are no
// numbers, which the input check refuses, cut nothing.)
bool CutFurther(double h, double gap, double finest) { return h > kPieceToGap * std::max(gap, finest); }

// The double integral of 1/r over the panels a and q by the exact potential of
// q at the Gauss points of parts of a (the account above).
double CutPairIntegral(const Rect& a, const Rect& q, double finest) {
    const double h = Diagonal(a) / 2;
    if (!CutFurther(h, DistanceTo(q, a.c) - h, finest)) return PotentialPairIntegral(a, GaussPoints(a), q);
    Rect half = a;
    const bool along = a.s1 >= a.s2;
    (along ? half.s1 : half.s2) /= 2;
    const Vec step = ((along ? a.s1 : a.s2) / 4) * (along ? a.e1 : a.e2);
    half.c = a.c + step;
    const double one = CutPairIntegral(half, q, finest);
    half.c = a.c + (-1) * step;
    return one + CutPairIntegral(half, q, finest);
}

// The cut parts' integral of pairs met before in the same arrangement, from a
// table of kCutPairs slots: the leads of a package repeat, turned and
// mirrored, and so do their pairs. The arrangement is q as seen from a,
// reflected across a's planes of symmetry so that its centre lies on the
// positive side of each, each of its sides pointing to the positive side of
// the first of a's axes it does not lie across, the two in order: its
// offsets and sides in Units, its directions in kDirectionQuantum.
constexpr std::size_t kCutPairs = 1 << 17;
double CutPairOnce(const Rect& a, const Rect& q) {
    const std::array<Vec, 3> axes = Axes(a);
    const Vec d = q.c + (-1) * a.c;
    std::array<std::int64_t, 3> c{}, u{}, v{};
    for (std::size_t k = 0; k < 3; ++k) {
        c[k] = Whole(Dot(d, axes[k]), kPairQuantum);
        const std::int64_t side = c[k] < 0 ? -1 : 1;
        c[k] *= side;
        u[k] = side * Whole(Dot(q.e1, axes[k]), kDirectionQuantum);
        v[k] = side * Whole(Dot(q.e2, axes[k]), kDirectionQuantum);
    }
    const auto forward = [](std::array<std::int64_t, 3>& w) {
        for (const std::int64_t x : w)
            if (x != 0) {
                if (x < 0)
                    for (std::int64_t& y : w) y = -y;
                return;
            }
    };
    forward(u);
    forward(v);
    std::int64_t s1 = Units(q.s1), s2 = Units(q.s2);
    if (std::tuple{s2, v} < std::tuple{s1, u}) {
        std::swap(s1, s2);
        std::swap(u, v);
    }
    const std::array<std::int64_t, 13> key{Units(a.s1), Units(a.s2), s1, s2, c[0], c[1], c[2],
                                           u[0], u[1], u[2], v[0], v[1], v[2]};
    return Remembered<kCutPairs>(key, [](const std::array<std::int64_t, 13>& k) {
        const auto direction = [&](std::size_t at) {
            return Vec{static_cast<double>(k[at]) * kDirectionQuantum, static_cast<double>(k[at + 1]) * kDirectionQuantum,
                       static_cast<double>(k[at + 2]) * kDirectionQuantum};
        };
        const Rect A{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, Millimetres(k[0]), Millimetres(k[1])};
        const Rect Q{{Millimetres(k[4]), Millimetres(k[5]), Millimetres(k[6])}, direction(7), direction(10),
                     Millimetres(k[2]), Millimetres(k[3])};
        return CutPairIntegral(A, Q, kFinestPiece * Diagonal(A) / 2);
    });
}
}  // namespace

double MomentPairIntegral(const Rect& a, const Rect& q) {
    const Vec R = q.c + (-1) * a.c;
    const double r2 = Dot(R, R), r = std::sqrt(r2);
    if (!(r > 0)) return 0;
    // 1/|R + u| averaged over u, the difference of a point of q and one of a
    // about their centres: 1/r + tr(H S) / 2, H the Hessian of 1/r at R and S
    // the sum of the two panels' second moments (s² / 12 along each side).
    const double a1 = Dot(R, a.e1), a2 = Dot(R, a.e2), q1 = Dot(R, q.e1), q2 = Dot(R, q.e2);
    const double spread = a.s1 * a.s1 * (3 * a1 * a1 - r2) + a.s2 * a.s2 * (3 * a2 * a2 - r2) +
                          q.s1 * q.s1 * (3 * q1 * q1 - r2) + q.s2 * q.s2 * (3 * q2 * q2 - r2);
    return a.s1 * a.s2 * q.s1 * q.s2 * (1 / r + spread / (24 * r2 * r2 * r));
}

double PairIntegral(const Rect& a, const Rect& q) {
    return PairIntegral(a, q, Distance(a.c, q.c), std::max(Diagonal(a), Diagonal(q)));
}

double PairIntegral(const Rect& first, const Rect& second, double r, double D) {
    // The smaller panel's Gauss points in the other's potential: the same
    // integral whichever comes first, and the better of the two ways.
    const bool inOrder = std::tuple{first.s1 * first.s2, first.c.x, first.c.y, first.c.z, first.s1} <=
                         std::tuple{second.s1 * second.s2, second.c.x, second.c.y, second.c.z, second.s1};
    const Rect& a = inOrder ? first : second;
    const Rect& q = inOrder ? second : first;
    if (r >= kNearFactor * D) return MomentPairIntegral(a, q);
    if (const std::optional<Alignment> m = ExactAlignment(a, q)) {
        const double exact = 1 - Smoothstep((r - kExactTo * D) / ((kPointsFrom - kExactTo) * D));
        const double closed = exact > 0 ? AlignedPairIntegral(a, Turned(a, q, *m), *m) : 0;
        if (exact == 1) return closed;
        return exact * closed + (1 - exact) * PointsPairIntegral(a, GaussPoints(a), q);
    }
    const double ha = Diagonal(a) / 2, hq = Diagonal(q) / 2, points = kPointsGap * std::max(ha, hq);
    if (r - ha - hq >= points) return PointsPairIntegral(a, GaussPoints(a), q);
    const double gap = DistanceTo(q, a.c) - ha;
    if (gap >= points || DistanceTo(a, q.c) - hq >= points) return PointsPairIntegral(a, GaussPoints(a), q);
    // (A panel that needs no cutting: its own Gauss points, as the cut would.)
    if (!CutFurther(ha, gap, kFinestPiece * ha)) return PotentialPairIntegral(a, GaussPoints(a), q);
    return CutPairOnce(a, q);
}

}  // namespace panels
