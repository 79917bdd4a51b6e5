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
// q at the Gauss points of a (and of a at those of q when bothWays: the sums
// of two different leads are taken one way only and must not depend on which
// comes first).
double PotentialPairIntegral(const Rect& a, const GaussSet& ga, const Rect& q, bool bothWays) {
    double sum = 0;
    for (int i = 0; i < ga.n; ++i) sum += Potential(q, ga.p[i]);
    sum *= a.s1 * a.s2 / ga.n;
    if (!bothWays) return sum;
    const GaussSet gq = GaussPoints(q);
    double back = 0;
    for (int j = 0; j < gq.n; ++j) back += Potential(a, gq.p[j]);
    return (sum + back * q.s1 * q.s2 / gq.n) / 2;
}

// 0 below 0, 1 above 1, and a cubic between with no kink at either end.
double Smoothstep(double t) {
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// How q lies against a: whether q's first side runs along a's second (and its
// second along a's first), the cosines of the angles between the sides so
// matched, and the cosine of the larger angle.
struct Alignment {
    bool swap = false;
    double u = 1, v = 1, cosine = 1;
};
Alignment AlignmentOf(const Rect& a, const Rect& q) {
    const double c11 = Dot(q.e1, a.e1), c12 = Dot(q.e1, a.e2);
    Alignment m;
    m.swap = std::fabs(c12) > std::fabs(c11);
    m.u = m.swap ? c12 : c11;
    m.v = Dot(q.e2, m.swap ? a.e1 : a.e2);
    m.cosine = std::min(std::fabs(m.u), std::fabs(m.v));
    return m;
}
// The panel q turned about its centre to lie parallel to a with its edges
// along a's (each side of q along the side of a nearest its direction).
Rect TurnedParallel(const Rect& a, Rect q, const Alignment& m) {
    q.e1 = (m.u < 0 ? -1.0 : 1.0) * (m.swap ? a.e2 : a.e1);
    q.e2 = (m.v < 0 ? -1.0 : 1.0) * (m.swap ? a.e1 : a.e2);
    return q;
}

// The exact double integrals of parallel pairs met lately, by their sides and
// offsets (in units of kPairQuantum mm, taken to one order: the integral is
// the same for the pair swapped, mirrored along an axis, or with both panels'
// axes swapped). The panels of a segment repeat along it, and so do their
// pairs (with their images): a pair is worked out once and looked up while
// its neighbours come by, in a table of kRecentPairs slots small enough to
// stay in the cache (a newcomer takes its slot over). The value is the key's
// own, so that it does not depend on which pair came first.
constexpr double kPairQuantum = 1e-10;
constexpr std::size_t kRecentPairs = 1 << 16;
using PairKey = std::array<std::int64_t, 7>;
std::size_t PairSlot(const PairKey& k) {
    // (splitmix64 over the seven values)
    std::uint64_t h = 0;
    for (std::int64_t v : k) {
        h = (h ^ static_cast<std::uint64_t>(v)) + 0x9e3779b97f4a7c15u;
        h = (h ^ (h >> 30)) * 0xbf58476d1ce4e5b9u;
        h = (h ^ (h >> 27)) * 0x94d049bb133111ebu;
        h ^= h >> 31;
    }
    return static_cast<std::size_t>(h % kRecentPairs);
}
double ParallelRectanglesOnce(double a1, double a2, double b1, double b2, double x, double y, double z) {
    const auto units = [](double v) { return static_cast<std::int64_t>(std::llround(std::fabs(v) / kPairQuantum)); };
    PairKey k{units(a1), units(a2), units(b1), units(b2), units(x), units(y), units(z)};
    if (std::pair{k[2], k[3]} < std::pair{k[0], k[1]}) {
        std::swap(k[0], k[2]);
        std::swap(k[1], k[3]);
    }
    if (std::tuple{k[1], k[0], k[3], k[2]} < std::tuple{k[0], k[1], k[2], k[3]}) {
        std::swap(k[0], k[1]);
        std::swap(k[2], k[3]);
        std::swap(k[4], k[5]);
    }
    struct Slot {
        PairKey key{-1, -1, -1, -1, -1, -1, -1};
        double value = 0;
    };
    thread_local std::vector<Slot> recent(kRecentPairs);
    Slot& slot = recent[PairSlot(k)];
    if (slot.key == k) return slot.value;
    const auto mm = [](std::int64_t u) { return static_cast<double>(u) * kPairQuantum; };
    slot.key = k;
    slot.value = ParallelRectanglePairIntegral(mm(k[0]), mm(k[1]), mm(k[2]), mm(k[3]), mm(k[4]), mm(k[5]), mm(k[6]));
    return slot.value;
}

// The exact double integral of 1/r over a and a panel p parallel to it with
// its edges along a's.
double ParallelPairIntegral(const Rect& a, const Rect& p) {
    const Vec d = p.c + (-1) * a.c;
    const bool swap = std::fabs(Dot(p.e1, a.e2)) > std::fabs(Dot(p.e1, a.e1));
    return ParallelRectanglesOnce(a.s1, a.s2, swap ? p.s2 : p.s1, swap ? p.s1 : p.s2, Dot(d, a.e1), Dot(d, a.e2),
                                  Dot(d, Cross(a.e1, a.e2)));
}

// The double integral of 1/r over the panels a and q, by the distance r of
// their centres against the larger diagonal D and by the angle between them.
// Parallel panels with parallel edges (two of one face, facing faces,
// parallel leads and the images of these) are integrated exactly within D;
// from there the Gauss points take over, in full from kPointsFrom D. A panel q
// at a small angle to a is taken as the exact value for q turned parallel,
// put right by the difference of q's exact potential at a's Gauss points as
// it lies and turned; from kAlignedCosine to kTurnedCosine (of the angle) it
// goes over to the rules of panels at larger angles (perpendicular faces):
// the exact potential of q at the Gauss points of a within D, the Gauss
// points beyond. No distance or angle switches the rule for panels near
// parallel: the exact integrals and the direct and image pairs stay alike
// as the geometry moves.
constexpr double kExactTo = 1.0;
constexpr double kPointsFrom = 1.2;
constexpr double kAlignedCosine = 0.99984769515639127;  // cos 1 degree
constexpr double kTurnedCosine = 0.99862953475457383;   // cos 3 degrees
// (Above this cosine a panel is parallel but for rounding: within 1e-6 rad.)
constexpr double kParallelCosine = 1 - 5e-13;
// The exact value for q turned parallel to a, put right by the difference of
// q's exact potential at a's Gauss points as it lies and turned.
double TurnedPairIntegral(const Rect& a, const GaussSet& ga, const Rect& q, const Alignment& m) {
    const Rect turned = TurnedParallel(a, q, m);
    const double parallel = ParallelPairIntegral(a, turned);
    if (m.cosine > kParallelCosine) return parallel;
    return parallel + PotentialPairIntegral(a, ga, q, false) - PotentialPairIntegral(a, ga, turned, false);
}
}  // namespace

double PairIntegral(const Rect& a, const Rect& q, bool bothWays) {
    const double r = Distance(a.c, q.c), D = std::max(Diagonal(a), Diagonal(q));
    if (r >= kNearFactor * D) return a.s1 * a.s2 * q.s1 * q.s2 / r;
    const Alignment m = AlignmentOf(a, q);
    const GaussSet ga = GaussPoints(a);
    // The rules of panels at larger angles.
    if (m.cosine <= kTurnedCosine) return r >= D ? PointsPairIntegral(a, ga, q) : PotentialPairIntegral(a, ga, q, bothWays);
    const double aligned = Smoothstep((m.cosine - kTurnedCosine) / (kAlignedCosine - kTurnedCosine));
    const double exact = 1 - Smoothstep((r - kExactTo * D) / ((kPointsFrom - kExactTo) * D));
    const double points = r >= D ? PointsPairIntegral(a, ga, q) : 0;
    double close = 0;
    if (exact > 0) {
        close = TurnedPairIntegral(a, ga, q, m);
        // (q turned to a and a turned to q differ a little: both ways, the mean.)
        if (bothWays && m.cosine <= kParallelCosine)
            close = (close + TurnedPairIntegral(q, GaussPoints(q), a, AlignmentOf(q, a))) / 2;
    }
    const double near = exact * close + (1 - exact) * points;
    if (aligned == 1) return near;
    return aligned * near + (1 - aligned) * (r >= D ? points : PotentialPairIntegral(a, ga, q, bothWays));
}

}  // namespace panels
