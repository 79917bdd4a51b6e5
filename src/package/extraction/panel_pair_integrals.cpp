#include "package/extraction/panel_pair_integrals.h"

#include "package/extraction/exact_integrals.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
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
// The integral of 1/r over a line from -l/2 to l/2 along x seen from the point
// (x, rho) (rho > 0: its distance from the line).
double LinePotential(double l, double x, double rho) {
    return LineSegmentPotential(-l / 2 - x, l / 2 - x, rho * rho);
}

}  // namespace

// The integral of 1/r over the panel q seen from the point p. A thin panel
// (one side under a quarter of the other) seen from more than 2.5 times its
// width away is its centre line (to a few parts in a thousand). (2.5, not a
// whole number: strips lie whole widths apart, and a rounding must not decide.)
double Potential(const Rect& q, Vec p) {
    const Vec d = p + (-1) * q.c;
    const double X = Dot(d, q.e1), Y = Dot(d, q.e2), Z = Dot(d, Cross(q.e1, q.e2));
    if (q.s2 * 4 < q.s1) {
        const double rho2 = Y * Y + Z * Z;
        if (rho2 > 6.25 * q.s2 * q.s2) return q.s2 * LinePotential(q.s1, X, std::sqrt(rho2));
    } else if (q.s1 * 4 < q.s2) {
        const double rho2 = X * X + Z * Z;
        if (rho2 > 6.25 * q.s1 * q.s1) return q.s1 * LinePotential(q.s2, Y, std::sqrt(rho2));
    }
    return RectanglePotential(-q.s1 / 2 - X, q.s1 / 2 - X, -q.s2 / 2 - Y, q.s2 / 2 - Y, Z);
}

namespace {
constexpr double kGauss = 0.28867513459481288;  // 1 / (2 sqrt 3): 2-point Gauss nodes on [-1/2, 1/2]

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

// How q lies against a: the axis of a (its first side, its second, its
// normal) that each side of q runs nearest (two different axes), the cosines
// of the angles between them, and the cosine of the larger angle. Both sides
// along a's sides: q lies parallel to a; one along a's normal: perpendicular.
struct Alignment {
    int axis1 = 0, axis2 = 1;
    double u = 1, v = 1, cosine = 1;
};
std::array<Vec, 3> Axes(const Rect& a) { return {a.e1, a.e2, Cross(a.e1, a.e2)}; }
Alignment AlignmentOf(const Rect& a, const Rect& q) {
    const std::array<Vec, 3> axes = Axes(a);
    std::array<double, 3> c1{}, c2{};
    for (std::size_t k = 0; k < 3; ++k) {
        c1[k] = Dot(q.e1, axes[k]);
        c2[k] = Dot(q.e2, axes[k]);
    }
    // The two different axes whose cosines are largest together: each side's
    // nearest, or where both are nearest one axis, the better of either side
    // taking its second nearest.
    const auto at = [](const std::array<double, 3>& c, int k) { return std::fabs(c[static_cast<std::size_t>(k)]); };
    const auto order = [&](const std::array<double, 3>& c, int& first, int& second) {
        first = 0;
        for (int k = 1; k < 3; ++k)
            if (at(c, k) > at(c, first)) first = k;
        second = first == 0 ? 1 : 0;
        for (int k = 0; k < 3; ++k)
            if (k != first && at(c, k) > at(c, second)) second = k;
    };
    int f1 = 0, s1 = 0, f2 = 0, s2 = 0;
    order(c1, f1, s1);
    order(c2, f2, s2);
    Alignment m;
    m.axis1 = f1;
    m.axis2 = f2;
    if (f1 == f2) {
        if (std::min(at(c1, f1), at(c2, s2)) >= std::min(at(c1, s1), at(c2, f2)))
            m.axis2 = s2;
        else
            m.axis1 = s1;
    }
    m.u = c1[static_cast<std::size_t>(m.axis1)];
    m.v = c2[static_cast<std::size_t>(m.axis2)];
    m.cosine = std::min(std::fabs(m.u), std::fabs(m.v));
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

// The exact double integrals of aligned pairs met lately, by their kind
// (parallel or perpendicular), sides and offsets (in units of kPairQuantum
// mm, taken to one order: a parallel pair's integral is the same for the pair
// swapped, mirrored along an axis, or with both panels' axes swapped; a
// perpendicular one's mirrored along any axis). The panels of a segment
// repeat along it, and so do their pairs (with their images): a pair is
// worked out once and looked up while its neighbours come by, in a table of
// kRecentPairs slots small enough to stay in the cache (a newcomer takes its
// slot over). The value is the key's own, so that it does not depend on
// which pair came first.
constexpr double kPairQuantum = 1e-10;
constexpr std::size_t kRecentPairs = 1 << 16;
using PairKey = std::array<std::int64_t, 8>;
std::size_t PairSlot(const PairKey& k) {
    // (A multiply and a fold per value, splitmix64's finish over the whole.)
    std::uint64_t h = 0;
    for (std::int64_t v : k) h = (h ^ static_cast<std::uint64_t>(v)) * 0x9e3779b97f4a7c15u;
    h = (h ^ (h >> 30)) * 0xbf58476d1ce4e5b9u;
    h = (h ^ (h >> 27)) * 0x94d049bb133111ebu;
    h ^= h >> 31;
    return static_cast<std::size_t>(h % kRecentPairs);
}
std::int64_t Units(double v) { return static_cast<std::int64_t>(std::fabs(v) / kPairQuantum + 0.5); }
double Millimetres(std::int64_t u) { return static_cast<double>(u) * kPairQuantum; }
// The integral for the key k, worked out by `exact` from its millimetres when
// the table does not hold it.
template <class Exact>
double Once(const PairKey& k, Exact exact) {
    struct Slot {
        PairKey key{-1, -1, -1, -1, -1, -1, -1, -1};
        double value = 0;
    };
    thread_local std::vector<Slot> recent(kRecentPairs);
    Slot& slot = recent[PairSlot(k)];
    bool same = true;
    for (std::size_t i = 0; i < k.size() && same; ++i) same = slot.key[i] == k[i];
    if (same) return slot.value;
    slot.key = k;
    slot.value = exact(Millimetres(k[1]), Millimetres(k[2]), Millimetres(k[3]), Millimetres(k[4]), Millimetres(k[5]),
                       Millimetres(k[6]), Millimetres(k[7]));
    return slot.value;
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
// a's axes (AlignmentOf): parallel to a, or perpendicular.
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

// The double integral of 1/r over the panels a and q, by the distance r of
// their centres against the larger diagonal D and by how q lies against a.
// Panels whose edges run along each other's, parallel or perpendicular (two
// of one face, a bar's adjacent faces, facing faces, parallel leads, a lead's
// side over a crossing lead's top, and the images of these), are integrated
// exactly within D; from there the Gauss points take over, in full from
// kPointsFrom D. A panel q within kAlignedCosine (of the angle) of such a
// position is taken as the exact value for q turned into it, put right by
// the difference of q's exact potential at a's Gauss points as it lies and
// turned (within 3 degrees this holds to a few parts in a thousand, where
// the Gauss points alone of two strips 0.03 mm apart erred by 4 %); from
// kAlignedCosine to kTurnedCosine (near perpendicular, between their
// Perpendicular twins) it goes over to the rules of panels at larger angles:
// the exact potential of q at the Gauss points of a within D, the Gauss
// points beyond. No distance or angle switches the rule for panels near
// alignment: the exact integrals and the direct and image pairs stay alike
// as the geometry moves.
constexpr double kExactTo = 1.0;
constexpr double kPointsFrom = 1.2;
constexpr double kAlignedCosine = 0.99862953475457383;  // cos 3 degrees
constexpr double kTurnedCosine = 0.99452189536827329;   // cos 6 degrees
// (Near perpendicular, from 2 to 4 degrees: such pairs are many where leads
// fan out, a lead's side against a neighbour's top, and the narrower band
// keeps the solve within its time.)
constexpr double kAlignedPerpendicularCosine = 0.99939082701909576;  // cos 2 degrees
constexpr double kTurnedPerpendicularCosine = 0.99756405025982420;   // cos 4 degrees
// (Above this cosine a panel is parallel but for rounding: within 1e-6 rad.)
constexpr double kParallelCosine = 1 - 5e-13;
// The exact value for q turned to lie along a's axes, put right by the
// difference of q's exact potential at a's Gauss points as it lies and turned.
// (direct: q's potential at a's Gauss points as it lies, PotentialPairIntegral.)
double TurnedPairIntegral(const Rect& a, const GaussSet& ga, const Rect& q, const Alignment& m, double direct) {
    const Rect turned = Turned(a, q, m);
    const double aligned = AlignedPairIntegral(a, turned, m);
    if (m.cosine > kParallelCosine) return aligned;
    return aligned + direct - PotentialPairIntegral(a, ga, turned);
}
}  // namespace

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
    if (r >= kNearFactor * D) return a.s1 * a.s2 * q.s1 * q.s2 / r;
    const Alignment m = AlignmentOf(a, q);
    // (Aligned but for rounding, within D: the closed form alone.)
    const bool exactlyAligned = m.cosine > kParallelCosine;
    if (exactlyAligned && r <= kExactTo * D) return AlignedPairIntegral(a, Turned(a, q, m), m);
    const GaussSet ga = GaussPoints(a);
    const bool perpendicular = m.axis1 == 2 || m.axis2 == 2;
    const double lo = perpendicular ? kTurnedPerpendicularCosine : kTurnedCosine,
                 hi = perpendicular ? kAlignedPerpendicularCosine : kAlignedCosine;
    // The rules of panels at larger angles.
    if (m.cosine <= lo) return r >= D ? PointsPairIntegral(a, ga, q) : PotentialPairIntegral(a, ga, q);
    const double aligned = Smoothstep((m.cosine - lo) / (hi - lo));
    const double exact = 1 - Smoothstep((r - kExactTo * D) / ((kPointsFrom - kExactTo) * D));
    const double points = r >= D ? PointsPairIntegral(a, ga, q) : 0;
    const double direct = exact > 0 && !exactlyAligned ? PotentialPairIntegral(a, ga, q) : 0;
    const double close = exact > 0 ? TurnedPairIntegral(a, ga, q, m, direct) : 0;
    const double near = exact * close + (1 - exact) * points;
    if (aligned == 1) return near;
    return aligned * near + (1 - aligned) * (r >= D ? points : direct);
}

}  // namespace panels
