#include "package/extraction/inductance_solver.h"

#include "package/extraction/exact_integrals.h"
#include "package/extraction/pair_kernel.h"
#include "package/extraction/segment_body.h"
#include "util/eng_number.h"
#include "util/rounding.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace {
constexpr double kCos5 = 0.99619469809174553;  // cos(pi/36)

// The counts of a grid while it is worked out, in 64 bits: a segment far
// shorter than its section asks for as many filaments across as the ratio of
// the two (cut back to 20 a cell at the end).
struct WideGrid {
    std::int64_t nW = 2, nT = 2;
    double dW = 0, dT = 0;
};
constexpr std::int64_t kMostFilaments = std::int64_t{1} << 40;  // beyond any grid the loops below could reach

// The smallest count n >= from for which ok(n) holds, ok staying true above
// it: what counting up one by one from `from` gives, found by halving the
// range up to kMostFilaments (its end when no count will do), some 40 trials
// whatever the sizes.
template <class Ok>
std::int64_t SmallestCount(std::int64_t from, Ok ok) {
    if (ok(from)) return from;
    std::int64_t lo = from, hi = kMostFilaments;  // ok(lo) fails; hi is the answer so far
    while (hi - lo > 1) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        (ok(mid) ? hi : lo) = mid;
    }
    return hi;
}

// The aspect loop: the larger filament size is refined until dW/dT lies
// strictly between 1/4 and 4. (Refining the larger one by one crosses the
// bound once, and a step shrinks a size by at most a third, so the other bound
// holds where it stops.)
void Aspect(WideGrid& g, double w, double e) {
    const auto within = [](double r) { return 0.25 < r && r < 4; };
    if (within(g.dW / g.dT)) return;
    if (g.dW > g.dT) {
        const double dT = g.dT;
        g.nW = SmallestCount(g.nW, [&](std::int64_t n) { return w / static_cast<double>(n) / dT < 4; });
        g.dW = w / static_cast<double>(g.nW);
    } else {
        const double dW = g.dW;
        g.nT = SmallestCount(g.nT, [&](std::int64_t n) { return dW / (e / static_cast<double>(n)) > 0.25; });
        g.dT = e / static_cast<double>(g.nT);
    }
}

// The box of the filaments being placed: across its width along wa (dw wide),
// through its thickness along ta (dt thick), dl long.
struct FilamentBox {
    VectorType wa, ta;
    double dl = 0, dw = 0, dt = 0;
};

struct FilamentSink {
    InductanceMesh& m;
    double section;  // of the segment being meshed
    FilamentBox box;
    void Add(double x, double y, double z, const VectorType& u, double weight) {
        m.x.push_back(x);
        m.y.push_back(y);
        m.z.push_back(z);
        m.ux.push_back(u.x);
        m.uy.push_back(u.y);
        m.uz.push_back(u.z);
        m.w.push_back(weight / section);
        m.wax.push_back(box.wa.x);
        m.way.push_back(box.wa.y);
        m.waz.push_back(box.wa.z);
        m.tax.push_back(box.ta.x);
        m.tay.push_back(box.ta.y);
        m.taz.push_back(box.ta.z);
        m.dl.push_back(box.dl);
        m.dw.push_back(box.dw);
        m.dt.push_back(box.dt);
        m.section.push_back(section);
    }
};

// Offsets of filament m of n across a size s, and t across e.
double Offset(int k, double s, int n) { return (2 * k - 1) * s / (2 * n); }

using vec::Cross;
using vec::Plus;

// The filaments of `cells` cells along a straight run from `from` along the
// unit vector u, len long, its section w wide along a and e thick along b
// (tapering from w0 x e0 to w1 x e1), nW x nT filaments each, their current
// along sign u.
struct Run {
    VectorType from, u, a, b;
    double len, w0, w1, e0, e1;
};
void MeshRun(FilamentSink& out, const Run& r, int nW, int nT, int cells, double sign) {
    const double cl = r.len / cells;
    const VectorType current{sign * r.u.x, sign * r.u.y, sign * r.u.z};
    for (int v = 1; v <= cells; ++v) {
        const double f = (v - 0.5) / cells;
        const double w = r.w0 + (r.w1 - r.w0) * f, e = r.e0 + (r.e1 - r.e0) * f;
        out.box = {r.a, r.b, cl, w / nW, e / nT};
        const VectorType c = Plus(r.from, (v - 0.5) * cl, r.u);
        const double weight = w / nW * (e / nT) * cl;
        for (int ti = 1; ti <= nT; ++ti)
            for (int m = 1; m <= nW; ++m) {
                const VectorType p = Plus(Plus(c, Offset(m, w, nW) - w / 2, r.a), Offset(ti, e, nT) - e / 2, r.b);
                out.Add(p.x, p.y, p.z, current, weight);
            }
    }
}

// A segment's filaments, where its body lies (nc cells along it; a bonding
// wire nc along its rise and `refine` in its drop).
void MeshSegment(FilamentSink& out, const LeadSegmentType& t, const SegmentBody& s, int sign,
                 const FilamentGridType& g, int nc, int refine) {
    if (t.typ != Bonding) {
        MeshRun(out, {s.start, s.along, s.a, s.b, s.length, s.sa, s.saEnd, s.sb, s.sbEnd}, g.nW, g.nT, nc, sign);
        return;
    }
    // The wire's path runs from its lower end: the other way from P1 when P1 is higher.
    const BondPath p = BondWirePath(t);
    const double way = t.P1.z > t.P2.z ? -sign : sign;
    MeshRun(out, {p.start, p.rise, p.wa, Cross(p.wa, p.rise), p.riseLength, t.w, t.w, t.e, t.e}, g.nW, g.nT, nc, way);
    MeshRun(out, {Plus(p.start, p.riseLength, p.rise), p.drop, p.wa, Cross(p.wa, p.drop), p.dropLength, t.w, t.w, t.e,
                  t.e},
            g.nW, g.nT, refine, way);
}

// Two filaments closer than this many times the larger filament size are
// integrated exactly (with every other filament pair of their two cells).
constexpr double kNearFactor = 2;

double Dot3(double ax, double ay, double az, double bx, double by, double bz) { return ax * bx + ay * by + az * bz; }

PairPoints Points(const InductanceMesh& m) {
    return {m.x.data(), m.y.data(), m.z.data(), m.w.data(), m.ux.data(), m.uy.data(), m.uz.data()};
}

// ---- The 1/r integral of two boxes at any angle ----
// The relative error the box pair integral is taken to, and the most parts
// its outer box is cut into.
constexpr double kBoxPairTolerance = 1e-4;
constexpr int kMostBoxParts = 4000;

// Gauss-Legendre nodes on [-1, 1] and their weights over 2 (summing to 1), for 1 to 6 points.
constexpr int kMostGauss = 6;
constexpr double kGaussNode[kMostGauss][kMostGauss] = {
    {0},
    {-0.57735026918962576, 0.57735026918962576},
    {-0.77459666924148338, 0, 0.77459666924148338},
    {-0.86113631159405258, -0.33998104358485626, 0.33998104358485626, 0.86113631159405258},
    {-0.90617984593866400, -0.53846931010568309, 0, 0.53846931010568309, 0.90617984593866400},
    {-0.93246951420315203, -0.66120938646626451, -0.23861918608319691, 0.23861918608319691, 0.66120938646626451,
     0.93246951420315203}};
constexpr double kGaussWeight[kMostGauss][kMostGauss] = {
    {1},
    {0.5, 0.5},
    {0.27777777777777778, 0.44444444444444444, 0.27777777777777778},
    {0.17392742256872693, 0.32607257743127307, 0.32607257743127307, 0.17392742256872693},
    {0.11846344252809454, 0.23931433524968324, 0.28444444444444444, 0.23931433524968324, 0.11846344252809454},
    {0.085662246189585173, 0.18038078652406930, 0.23395696728634552, 0.23395696728634552, 0.18038078652406930,
     0.085662246189585173}};

// Coordinates along a box's axes of a point, from the box's centre.
struct Local {
    double v[3];
};
Local ToLocal(const CurrentBox& b, const VectorType& p) {
    const VectorType d = vec::Minus(p, b.centre);
    return {{vec::Dot(d, b.axis[0]), vec::Dot(d, b.axis[1]), vec::Dot(d, b.axis[2])}};
}

// The exact integral of 1/|p - r'| over r' in the box.
double BoxPotential(const CurrentBox& b, const VectorType& p) {
    const Local q = ToLocal(b, p);
    double lo[3], hi[3];
    for (int k = 0; k < 3; ++k) {
        lo[k] = -b.half[k] - q.v[k];
        hi[k] = b.half[k] - q.v[k];
        // A point on a face's plane but for rounding lies on it.
        const double tiny = 1e-13 * (b.half[k] + std::fabs(q.v[k]));
        if (std::fabs(lo[k]) < tiny) lo[k] = 0;
        if (std::fabs(hi[k]) < tiny) hi[k] = 0;
    }
    return CuboidPotential(lo, hi);
}

// The parameter of the ellipse with foci -h and h through the point x + iy:
// a Gauss rule on [-h, h] integrates a function analytic inside that ellipse
// with an error falling as rho^(-2n).
double EllipseRho(double x, double y, double h) {
    const double a = (std::sqrt((x - h) * (x - h) + y * y) + std::sqrt((x + h) * (x + h) + y * y)) / (2 * h);
    return a + std::sqrt(std::max(0.0, a * a - 1));
}

// The least count of Gauss points whose error bound rho^(-2n) lies below the
// inner rule's accuracy (0 when more than kMostGauss would be needed).
constexpr double kInnerRho = 1e-5;
int GaussPointsFor(double rho) {
    const double fall = 1 / (rho * rho);
    double power = fall;
    for (int n = 1; n <= kMostGauss; ++n, power *= fall)
        if (power <= kInnerRho) return n;
    return 0;
}

// The integral of 1/r over one box seen from points of another: exact along
// the box's longest side, by a Gauss rule across it where that holds the
// inner rule's accuracy (the integrand across is analytic but where the point
// would meet the box's lines); otherwise the box's exact potential.
class InnerBox {
public:
    explicit InnerBox(const CurrentBox& b) : b_(b) {
        long_ = 0;
        for (int k = 1; k < 3; ++k)
            if (b.half[k] > b.half[long_]) long_ = k;
        across_[0] = (long_ + 1) % 3;
        across_[1] = (long_ + 2) % 3;
    }
    double At(const VectorType& p) const {
        const Local q = ToLocal(b_, p);
        const int j = across_[0], k = across_[1];
        const double gj = std::max(0.0, std::fabs(q.v[j]) - b_.half[j]);
        const double gk = std::max(0.0, std::fabs(q.v[k]) - b_.half[k]);
        // Across along j the lines come nearest at q_j, gk away (and likewise along k).
        const int nj = b_.half[j] > 0 ? GaussPointsFor(EllipseRho(std::fabs(q.v[j]), gk, b_.half[j])) : 1;
        const int nk = b_.half[k] > 0 ? GaussPointsFor(EllipseRho(std::fabs(q.v[k]), gj, b_.half[k])) : 1;
        if (nj == 0 || nk == 0) return BoxPotential(b_, p);
        const double h = b_.half[long_], a = -h - q.v[long_], e = h - q.v[long_];
        double sum = 0;
        for (int i = 0; i < nj; ++i) {
            const double y = q.v[j] - b_.half[j] * kGaussNode[nj - 1][i];
            for (int l = 0; l < nk; ++l) {
                const double z = q.v[k] - b_.half[k] * kGaussNode[nk - 1][l];
                sum += kGaussWeight[nj - 1][i] * kGaussWeight[nk - 1][l] * LineSegmentPotential(a, e, y * y + z * z);
            }
        }
        return 4 * b_.half[j] * b_.half[k] * sum;
    }

private:
    CurrentBox b_;
    int long_ = 0, across_[2] = {1, 2};
};

// The Genz-Malik rule on a box of three dimensions: degree 7 on 33 points,
// with a rule of degree 5 on 25 of them whose difference estimates the error.
constexpr double kGmLambda2 = 0.35856858280031809;  // sqrt(9/70)
constexpr double kGmLambda4 = 0.94868329805051380;  // sqrt(9/10)
constexpr double kGmLambda5 = 0.68824720161168529;  // sqrt(9/19)
constexpr double kGmRatio = 1.0 / 7;                // (lambda2 / lambda4)²
constexpr double kGmW1 = (12824.0 - 9120.0 * 3 + 400.0 * 9) / 19683.0, kGmW2 = 980.0 / 6561.0,
                 kGmW3 = (1820.0 - 400.0 * 3) / 19683.0, kGmW4 = 200.0 / 19683.0, kGmW5 = 6859.0 / 19683.0 / 8;
constexpr double kGmE1 = (729.0 - 950.0 * 3 + 50.0 * 9) / 729.0, kGmE2 = 245.0 / 486.0,
                 kGmE3 = (265.0 - 100.0 * 3) / 1458.0, kGmE4 = 25.0 / 729.0;

// A part of the outer box: its centre and half sizes in the box's own
// coordinates, the rule's value, its error and the side to halve next.
struct Part {
    double c[3], h[3];
    double value = 0, error = 0;
    int split = 0;
};

// The integral of 1/r over two boxes at any angle: the inner box's potential
// over the outer box by the Genz-Malik rule, the part with the largest error
// halved until the errors add up to less than tol of the value.
class TiltedBoxPair {
public:
    TiltedBoxPair(const CurrentBox& outer, const CurrentBox& inner) : a_(outer), inner_(inner) {}

    double Integrate(double tol, int mostParts) {
        std::vector<Part> heap;
        const double centre[3] = {0, 0, 0};
        heap.push_back(Evaluate(centre, a_.half.data()));
        double value = heap[0].value, error = heap[0].error;
        const auto less = [](const Part& x, const Part& y) { return x.error < y.error; };
        while (error > tol * std::fabs(value) && static_cast<int>(heap.size()) < mostParts) {
            std::pop_heap(heap.begin(), heap.end(), less);
            const Part p = heap.back();
            heap.pop_back();
            double h[3] = {p.h[0], p.h[1], p.h[2]};
            h[p.split] /= 2;
            double c1[3] = {p.c[0], p.c[1], p.c[2]}, c2[3] = {p.c[0], p.c[1], p.c[2]};
            c1[p.split] -= h[p.split];
            c2[p.split] += h[p.split];
            const Part q1 = Evaluate(c1, h), q2 = Evaluate(c2, h);
            value += q1.value + q2.value - p.value;
            error += q1.error + q2.error - p.error;
            for (const Part& q : {q1, q2}) {
                heap.push_back(q);
                std::push_heap(heap.begin(), heap.end(), less);
            }
        }
        // The sum again from the parts, free of the running sum's rounding.
        double total = 0;
        for (const Part& q : heap) total += q.value;
        return total;
    }

private:
    double F(const double c[3], double d0, double d1, double d2) const {
        const VectorType p = vec::Plus(vec::Plus(vec::Plus(a_.centre, c[0] + d0, a_.axis[0]), c[1] + d1, a_.axis[1]),
                                       c[2] + d2, a_.axis[2]);
        return inner_.At(p);
    }
    Part Evaluate(const double c[3], const double h[3]) const {
        Part p;
        for (int k = 0; k < 3; ++k) {
            p.c[k] = c[k];
            p.h[k] = h[k];
        }
        const double f0 = F(c, 0, 0, 0);
        double sum2 = 0, sum3 = 0, sum4 = 0, sum5 = 0, diff[3];
        for (int k = 0; k < 3; ++k) {
            double d2[3] = {0, 0, 0}, d3[3] = {0, 0, 0};
            d2[k] = kGmLambda2 * h[k];
            d3[k] = kGmLambda4 * h[k];
            const double a = F(c, d2[0], d2[1], d2[2]), b = F(c, -d2[0], -d2[1], -d2[2]);
            const double e = F(c, d3[0], d3[1], d3[2]), g = F(c, -d3[0], -d3[1], -d3[2]);
            sum2 += a + b;
            sum3 += e + g;
            // The fourth difference along the side: where the integrand bends most.
            diff[k] = std::fabs(a + b - 2 * f0 - (e + g - 2 * f0) * kGmRatio);
        }
        for (int k = 0; k < 3; ++k)
            for (int l = k + 1; l < 3; ++l)
                for (int sk = -1; sk <= 1; sk += 2)
                    for (int sl = -1; sl <= 1; sl += 2) {
                        double d[3] = {0, 0, 0};
                        d[k] = sk * kGmLambda4 * h[k];
                        d[l] = sl * kGmLambda4 * h[l];
                        sum4 += F(c, d[0], d[1], d[2]);
                    }
        for (int s0 = -1; s0 <= 1; s0 += 2)
            for (int s1 = -1; s1 <= 1; s1 += 2)
                for (int s2 = -1; s2 <= 1; s2 += 2)
                    sum5 += F(c, s0 * kGmLambda5 * h[0], s1 * kGmLambda5 * h[1], s2 * kGmLambda5 * h[2]);
        const double volume = 8 * h[0] * h[1] * h[2];
        p.value = volume * (kGmW1 * f0 + kGmW2 * sum2 + kGmW3 * sum3 + kGmW4 * sum4 + kGmW5 * sum5);
        const double fifth = volume * (kGmE1 * f0 + kGmE2 * sum2 + kGmE3 * sum3 + kGmE4 * sum4);
        p.error = std::fabs(p.value - fifth);
        // Halve the side where the integrand bends most; where it bends alike
        // (within rounding) along every side, the longest.
        int split = 0;
        for (int k = 1; k < 3; ++k)
            if (diff[k] > diff[split]) split = k;
        const double most = diff[split];
        if (!(most > 1e-12 * std::fabs(f0))) {
            split = 0;
            for (int k = 1; k < 3; ++k)
                if (h[k] > h[split]) split = k;
        }
        p.split = split;
        return p;
    }

    CurrentBox a_;
    InnerBox inner_;
};

// Which axis of a lies along each axis of b (-1 where none does, to rounding).
std::array<int, 3> AxesAlong(const CurrentBox& a, const CurrentBox& b) {
    constexpr double kAlong = 1 - 1e-14;
    std::array<int, 3> to{-1, -1, -1};
    for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 3; ++k)
            if (std::fabs(vec::Dot(b.axis[j], a.axis[k])) >= kAlong) to[j] = k;
    return to;
}

// The closed form's arguments for two boxes whose sides lie along each other's:
// a's sides, b's sides along a's axes, and where b starts along them from a's
// lower corner. False when the boxes are turned against each other.
struct AlignedPair {
    double a[3], b[3], lo[3];
};
bool Aligned(const CurrentBox& a, const CurrentBox& b, AlignedPair& out) {
    const std::array<int, 3> to = AxesAlong(a, b);
    if (to[0] < 0 || to[1] < 0 || to[2] < 0 || to[0] == to[1] || to[1] == to[2] || to[0] == to[2]) return false;
    for (int j = 0; j < 3; ++j) out.b[to[j]] = 2 * b.half[j];
    const Local q = ToLocal(a, b.centre);
    for (int k = 0; k < 3; ++k) {
        out.a[k] = 2 * a.half[k];
        out.lo[k] = q.v[k] - out.b[k] / 2 + a.half[k];
    }
    return true;
}

// The integral of two boxes turned against each other: the potential of the
// larger box over the smaller one, where it varies no faster than the
// distance to the larger box's sides.
double TiltedBoxPairIntegral(const CurrentBox& a, const CurrentBox& b) {
    const double sideA = std::max({a.half[0], a.half[1], a.half[2]});
    const double sideB = std::max({b.half[0], b.half[1], b.half[2]});
    return sideA <= sideB ? TiltedBoxPair(a, b).Integrate(kBoxPairTolerance, kMostBoxParts)
                          : TiltedBoxPair(b, a).Integrate(kBoxPairTolerance, kMostBoxParts);
}
}  // namespace

double CurrentBoxPairIntegral(const CurrentBox& a, const CurrentBox& b) {
    AlignedPair p;
    if (Aligned(a, b, p))
        return BoxPairIntegral(p.a[0], p.a[1], p.a[2], p.b[0], p.b[1], p.b[2], p.lo[0], p.lo[1], p.lo[2]);
    return TiltedBoxPairIntegral(a, b);
}

FilamentGridType FilamentGrid(const LeadSegmentType& t) {
    const double w = t.w, e = t.e, L = t.long_line;
    WideGrid g;
    g.dW = w / static_cast<double>(g.nW);
    g.dT = e / static_cast<double>(g.nT);
    if (!(L > g.dW && L > g.dT)) {
        // Each size is refined until it is shorter than the segment.
        g.nW = SmallestCount(g.nW, [&](std::int64_t n) { return w / static_cast<double>(n) < L; });
        g.nT = SmallestCount(g.nT, [&](std::int64_t n) { return e / static_cast<double>(n) < L; });
        g.dW = w / static_cast<double>(g.nW);
        g.dT = e / static_cast<double>(g.nT);
    }
    Aspect(g, w, e);
    FilamentGridType out;
    if (g.nW > MaxFilamentsPerCell || g.nT > MaxFilamentsPerCell || g.nW * g.nT > MaxFilamentsPerCell) {
        // The larger count is cut to 20 over the other, at least 1 (a grid
        // wider than 20 both ways would round it to 0).
        const auto cut = [](std::int64_t other) {
            return std::max<std::int64_t>(1, RoundToInt(static_cast<long double>(MaxFilamentsPerCell) /
                                                        static_cast<long double>(other)));
        };
        if (g.nW > g.nT) {
            g.nW = cut(g.nT);
        } else {
            g.nT = cut(g.nW);
        }
        // Rounding up can still leave one row too many (7 x 3), and the other
        // count may exceed 20 alone: the larger count gives way.
        if (g.nW * g.nT > MaxFilamentsPerCell) {
            if (g.nW >= g.nT) {
                g.nW = std::max<std::int64_t>(1, MaxFilamentsPerCell / g.nT);
            } else {
                g.nT = std::max<std::int64_t>(1, MaxFilamentsPerCell / g.nW);
            }
        }
        g.dW = w / static_cast<double>(g.nW);
        g.dT = e / static_cast<double>(g.nT);
    }
    out.nW = static_cast<int>(g.nW);
    out.nT = static_cast<int>(g.nT);
    out.dW = g.dW;
    out.dT = g.dT;
    return out;
}

int InductanceCellCount(const LeadSegmentType& t, const FilamentGridType& g, bool groundPlane) {
    const double f = groundPlane ? 7 : 5;
    double b = f * std::min(g.dW, g.dT);
    double L = t.long_line;
    if (t.typ == Bonding) {
        b = f * std::max(g.dW, g.dT);
        L /= kCos5;
    } else if (t.typ == Lead) {
        b = 5 * std::max(g.dW, g.dT);
    }
    std::int64_t nc = Round(L / b + 1);
    if (nc == 1) nc = 2;
    // A bonding wire's end cell comes after its regular cells, within the 200.
    const int most = t.typ == Bonding ? MaxCellsPerSegment - 1 : MaxCellsPerSegment;
    if (nc > most) nc = MaxCellsPerSegment - 1;
    return static_cast<int>(nc);
}

InductanceSegmentPlan PlanInductanceSegment(const LeadSegmentType& t, const SegmentBody& body, bool groundPlane) {
    InductanceSegmentPlan plan;
    // A segment of no length carries no current path: it adds nothing.
    if (!(body.length > 0)) return plan;
    // The grid and the cells over the length of the body (a bonding wire's
    // chord, whatever its stored length).
    LeadSegmentType sized = t;
    sized.long_line = body.length;
    plan.meshed = true;
    plan.grid = FilamentGrid(sized);
    plan.cells = InductanceCellCount(sized, plan.grid, groundPlane);
    return plan;
}

std::int64_t InductanceFilamentCount(const PackageState& package, bool groundPlane, int refine) {
    std::int64_t count = 0;
    const std::int64_t r = refine;
    for (int i = 1; i <= package.LeadCount && static_cast<std::size_t>(i) < package.Leads.size(); ++i) {
        const LeadType& lead = package.Leads[i];
        for (int k = 1; k <= lead.nb_tronc && k <= MaxSegmentsPerPin; ++k) {
            const LeadSegmentType& t = lead.tronc_tab[k];
            const InductanceSegmentPlan plan = PlanInductanceSegment(t, SegmentFrame(lead, k), groundPlane);
            if (!plan.meshed) continue;
            // A bonding wire's drop is its last cell (`refine` cells on a finer mesh).
            const std::int64_t cells = (plan.cells + (t.typ == Bonding ? 1 : 0)) * r;
            count += cells * plan.grid.nW * plan.grid.nT * r * r;
        }
    }
    return count;
}

InductanceMesh MeshInductanceCells(PackageState& package, bool groundPlane,
                                   const std::function<void(int, int)>& progress, int refine) {
    const int n = package.LeadCount;
    InductanceMesh m;
    m.First.assign(static_cast<std::size_t>(n) + 2, 0);
    m.LeadSegment.assign(static_cast<std::size_t>(n) + 2, 0);
    for (int i = 1; i <= n; ++i) {
        m.First[i] = static_cast<int>(m.x.size());
        m.LeadSegment[i] = static_cast<int>(m.SegmentFirst.size());
        LeadType& lead = package.Leads[i];
        const std::array<int, MaxSegmentsPerPin + 1> signs = CurrentSigns(lead);
        for (int k = 1; k <= lead.nb_tronc && k <= MaxSegmentsPerPin; ++k) {
            LeadSegmentType& t = lead.tronc_tab[k];
            const SegmentBody body = SegmentFrame(lead, k);
            if (!(t.section > 0 && t.w > 0 && t.e > 0))
                throw ExtractionRefused("Lead " + std::to_string(i) + " (" + lead.name + "), segment " +
                                        std::to_string(k) + " has no section");
            const InductanceSegmentPlan plan = PlanInductanceSegment(t, body, groundPlane);
            if (!plan.meshed) {
                t.nb_cell = t.nb_mailles_per_cell = 0;
                continue;
            }
            FilamentGridType g = plan.grid;
            const int nc = plan.cells;
            t.nb_mailles_per_cell = g.nW * g.nT;
            t.nb_cell = t.typ == Bonding ? nc + 1 : nc;
            g.nW *= refine;
            g.nT *= refine;
            g.dW = t.w / g.nW;
            g.dT = t.e / g.nT;
            m.MinFilamentSize = std::min(m.MinFilamentSize, std::min(g.dW, g.dT));
            FilamentSink out{m, t.section, {}};
            const int first = static_cast<int>(m.x.size());
            MeshSegment(out, t, body, signs[k], g, nc * refine, refine);
            m.SegmentFirst.push_back(first);
            for (int k = first; k < static_cast<int>(m.x.size()); k += g.nW * g.nT) m.CellFirst.push_back(k);
        }
        if (progress) progress(i, n);
    }
    m.First[n + 1] = static_cast<int>(m.x.size());
    m.LeadSegment[n + 1] = static_cast<int>(m.SegmentFirst.size());
    m.SegmentFirst.push_back(static_cast<int>(m.x.size()));
    m.CellFirst.push_back(static_cast<int>(m.x.size()));
    return m;
}

namespace {
// The closed-form integrals already taken, by the sizes and offset of the two
// boxes (to 1e-9 mm): the cells of a segment lie on a regular grid, so most
// parallel pairs repeat one another.
class BoxPairCache {
public:
    double Get(const AlignedPair& p) {
        const std::array<std::int64_t, 9> key{Q(p.a[0]), Q(p.a[1]), Q(p.a[2]), Q(p.b[0]), Q(p.b[1]),
                                              Q(p.b[2]), Q(p.lo[0]), Q(p.lo[1]), Q(p.lo[2])};
        const auto it = map_.find(key);
        if (it != map_.end()) return it->second;
        const double v = BoxPairIntegral(p.a[0], p.a[1], p.a[2], p.b[0], p.b[1], p.b[2], p.lo[0], p.lo[1], p.lo[2]);
        map_.emplace(key, v);
        return v;
    }

private:
    static std::int64_t Q(double v) { return std::llround(v * 1e9); }
    struct Hash {
        std::size_t operator()(const std::array<std::int64_t, 9>& k) const {
            std::size_t h = 0;
            for (std::int64_t v : k) h = h * 1000003u ^ std::hash<std::int64_t>{}(v);
            return h;
        }
    };
    std::unordered_map<std::array<std::int64_t, 9>, double, Hash> map_;
};

// The cells of the mesh as boxes. A cell's filaments tile its section and
// each carries the current its section holds, so the current fills the cell's
// box evenly: the 1/r integral over two cells' boxes is the sum of the
// integrals over all their filament pairs.
struct Cells {
    std::vector<CurrentBox> box;
    std::vector<double> x, y, z;
    std::vector<double> size;    // the largest filament size of the cell
    std::vector<double> radius;  // the farthest filament centre from the cell's centre
    std::vector<int> leadFirst;  // lead i holds the cells leadFirst[i] .. leadFirst[i+1]-1
};
Cells CellsOf(const InductanceMesh& m) {
    Cells c;
    const int cells = static_cast<int>(m.CellFirst.size()) - 1;
    for (int v = 0; v < cells; ++v) {
        const int k0 = m.CellFirst[v], k1 = m.CellFirst[v + 1];
        CurrentBox b;
        b.axis = {VectorType{m.ux[k0], m.uy[k0], m.uz[k0]}, VectorType{m.wax[k0], m.way[k0], m.waz[k0]},
                  VectorType{m.tax[k0], m.tay[k0], m.taz[k0]}};
        double sx = 0, sy = 0, sz = 0;
        for (int k = k0; k < k1; ++k) {
            sx += m.x[k];
            sy += m.y[k];
            sz += m.z[k];
        }
        const double n = k1 - k0;
        b.centre = {sx / n, sy / n, sz / n};
        double across = 0, through = 0, radius = 0;
        for (int k = k0; k < k1; ++k) {
            const VectorType d = vec::Minus({m.x[k], m.y[k], m.z[k]}, b.centre);
            across = std::max(across, std::fabs(vec::Dot(d, b.axis[1])));
            through = std::max(through, std::fabs(vec::Dot(d, b.axis[2])));
            radius = std::max(radius, vec::Norm(d));
        }
        b.half = {m.dl[k0] / 2, across + m.dw[k0] / 2, through + m.dt[k0] / 2};
        c.box.push_back(b);
        c.x.push_back(b.centre.x);
        c.y.push_back(b.centre.y);
        c.z.push_back(b.centre.z);
        c.size.push_back(std::max(m.dl[k0], std::max(m.dw[k0], m.dt[k0])));
        c.radius.push_back(radius);
    }
    const int n = static_cast<int>(m.First.size()) - 2;
    c.leadFirst.assign(static_cast<std::size_t>(n) + 2, cells);
    for (int i = n, v = cells; i >= 1; --i) {
        while (v > 0 && m.CellFirst[v - 1] >= m.First[i]) --v;
        c.leadFirst[i] = v;
    }
    return c;
}

// A box's mirror image in the plane z = -twoH / 2.
CurrentBox Mirrored(const CurrentBox& b, double twoH) {
    CurrentBox m = b;
    m.centre.z = -b.centre.z - twoH;
    for (VectorType& a : m.axis) a.z = -a.z;
    return m;
}

// The extent of a lead's cell centres in the plane, and its largest cell
// reach (filament size or cell radius).
struct Box {
    double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300, size = 0;
};
Box LeadBox(const Cells& c, int i) {
    Box b;
    for (int v = c.leadFirst[i]; v < c.leadFirst[i + 1]; ++v) {
        b.x0 = std::min(b.x0, c.x[v]);
        b.x1 = std::max(b.x1, c.x[v]);
        b.y0 = std::min(b.y0, c.y[v]);
        b.y1 = std::max(b.y1, c.y[v]);
        b.size = std::max(b.size, std::max(c.size[v], c.radius[v]));
    }
    return b;
}
bool Near(const Box& a, const Box& b) {
    const double reach = kNearFactor * std::max(a.size, b.size) + a.size + b.size;
    return a.x0 - reach < b.x1 && b.x0 - reach < a.x1 && a.y0 - reach < b.y1 && b.y0 - reach < a.y1;
}

// What the exact integrals of two cells close together (or of a cell and the
// image of another) add to the centre-point sum. Two cells are close when a
// filament of one lies within kNearFactor filament sizes of one of the other.
struct NearPairs {
    const InductanceMesh& m;
    Cells cells;
    std::vector<RunBox> runs;
    BoxPairCache cache;
    explicit NearPairs(const InductanceMesh& mesh) : m(mesh), cells(CellsOf(mesh)) {
        // Runs of cells are looked at within the larger of their lengths
        // 2 (kNearFactor size + radius): no less than the mean of the two, so
        // no less than the reach of any pair of their cells (Pair below).
        std::vector<double> reach(cells.box.size());
        for (std::size_t v = 0; v < reach.size(); ++v) reach[v] = 2 * (kNearFactor * cells.size[v] + cells.radius[v]);
        runs = RunBoxes(cells.x.data(), cells.y.data(), cells.z.data(), reach);
    }

    double Correction(int i, int j, bool ground, double groundHeight) {
        const double least = ground ? m.MinFilamentSize / 10 : 0;
        const double twoH = 2 * groundHeight;
        long double total = 0;
        // A lead's own pairs once, counted for both orders (the integrals are symmetric).
        ForNearRuns(runs, cells.leadFirst[i], cells.leadFirst[i + 1], cells.leadFirst[j], cells.leadFirst[j + 1], 1.0,
                    ground, twoH, [&](int a, int b) {
                        if (i != j) {
                            total += Pair(a, b, ground, least, twoH);
                        } else if (b >= a) {
                            total += (b > a ? 2 : 1) * Pair(a, b, ground, least, twoH);
                        }
                    });
        return static_cast<double>(total);
    }

    double Exact(const CurrentBox& a, const CurrentBox& b) {
        AlignedPair p;
        if (Aligned(a, b, p)) return cache.Get(p);
        return TiltedBoxPairIntegral(a, b);
    }

    double Pair(int ca, int cb, bool ground, double least, double twoH) {
        const CurrentBox &A = cells.box[static_cast<std::size_t>(ca)], &B = cells.box[static_cast<std::size_t>(cb)];
        const double reach =
            kNearFactor * std::max(cells.size[ca], cells.size[cb]) + cells.radius[ca] + cells.radius[cb];
        const VectorType d = vec::Minus(B.centre, A.centre);
        const double zi = -B.centre.z - twoH, sz = zi - A.centre.z;
        const bool near = vec::Dot(d, d) < reach * reach;
        bool imageNear = ground && d.x * d.x + d.y * d.y + sz * sz < reach * reach;
        if (!near && !imageNear) return 0;
        // The centre-point terms of the filament pairs that the exact values
        // replace: those apart (pairs closer than `least` are left out of the
        // sum, their images too).
        const int a0 = m.CellFirst[ca], a1 = m.CellFirst[ca + 1], b0 = m.CellFirst[cb], b1 = m.CellFirst[cb + 1];
        double direct = 0, image = 0;
        bool together = false;
        for (int a = a0; a < a1; ++a)
            for (int b = b0; b < b1; ++b) {
                const double dx = m.x[b] - m.x[a], dy = m.y[b] - m.y[a], dz = m.z[b] - m.z[a];
                const double D2 = dx * dx + dy * dy + dz * dz;
                if (!(D2 > least * least)) {
                    together = true;
                    continue;
                }
                const double ww = m.w[a] * m.w[b];
                direct += ww / std::sqrt(D2);
                if (ground) {
                    const double si = -m.z[b] - twoH - m.z[a];
                    image += ww / std::sqrt(dx * dx + dy * dy + si * si);
                }
            }
        if (ground && together) imageNear = true;
        const double inv = 1 / (m.section[a0] * m.section[b0]);
        double total = 0;
        const double p = Dot3(m.ux[a0], m.uy[a0], m.uz[a0], m.ux[b0], m.uy[b0], m.uz[b0]);
        if (near && p != 0) total += p * (Exact(A, B) * inv - direct);
        if (imageNear) {
            // The image current runs the other way along the plane, the same way across it.
            const double pi = Dot3(m.ux[a0], m.uy[a0], m.uz[a0], -m.ux[b0], -m.uy[b0], m.uz[b0]);
            if (pi != 0) total += pi * (Exact(A, Mirrored(B, twoH)) * inv - image);
        }
        return total;
    }
};
}  // namespace

double PartialInductanceKernel(const InductanceMesh& mesh, int a, int b, bool ground, double groundHeight) {
    const PairPoints p = Points(mesh);
    const int a0 = mesh.First[a], a1 = mesh.First[a + 1], b0 = mesh.First[b], b1 = mesh.First[b + 1];
    if (!ground) return PairSum<false, true>(p, a0, a1, p, b0, b1, 0.0, 0.0);
    const double least = mesh.MinFilamentSize / 10;
    return PairSum<true, true>(p, a0, a1, p, b0, b1, least * least, 2 * groundHeight);
}

void SolveInductance(PackageState& package, const ExtractionSettings& settings, TDynamicMatrix& matrix,
                     const std::function<void(int, int)>& progress) {
    SolveInductanceRefined(package, settings, matrix, progress, 1);
}

void SolveInductanceRefined(PackageState& package, const ExtractionSettings& settings, TDynamicMatrix& matrix,
                            const std::function<void(int, int)>& progress, int refine) {
    const int n = package.LeadCount;
    const bool ground = settings.groundPlane;
    const double groundHeight = ground ? ParseEngValue(settings.groundHeight) : 0.0;
    const InductanceMesh mesh = MeshInductanceCells(package, ground, progress, refine);
    const int pairs = static_cast<int>(Round(n * (n + 1.0L) / 2));
    NearPairs nearPairs(mesh);
    std::vector<Box> boxes(static_cast<std::size_t>(n) + 1);
    for (int i = 1; i <= n; ++i) boxes[i] = LeadBox(nearPairs.cells, i);
    std::vector<double> diag(mesh.x.size());
    for (std::size_t k = 0; k < diag.size(); ++k)
        diag[k] = std::sqrt(mesh.dl[k] * mesh.dl[k] + mesh.dw[k] * mesh.dw[k] + mesh.dt[k] * mesh.dt[k]);
    const FarField far(Points(mesh), mesh.CellFirst, mesh.SegmentFirst, diag);
    std::vector<double> row, scratch;
    const double least = ground ? mesh.MinFilamentSize / 10 : 0, twoH = 2 * groundHeight;
    int done = 0;
    for (int i = 1; i <= n; ++i)
        for (int j = i; j <= n; ++j) {
            // The centre-point sum (between cells for segments far apart), with
            // the filaments close together (or close to the other's image)
            // integrated exactly.
            double sum = 0;
            const int t0 = mesh.LeadSegment[j], t1 = mesh.LeadSegment[j + 1];
            row.resize(static_cast<std::size_t>(t1 - t0));
            for (int s = mesh.LeadSegment[i]; s < mesh.LeadSegment[i + 1]; ++s) {
                if (ground)
                    far.Row<true, true>(s, t0, t1, least * least, twoH, scratch, row.data());
                else
                    far.Row<false, true>(s, t0, t1, 0.0, 0.0, scratch, row.data());
                for (const double v : row) sum += v;
            }
            matrix[i][j] = sum;
            if (Near(boxes[i], boxes[j])) matrix[i][j] += nearPairs.Correction(i, j, ground, groundHeight);
            if (progress) progress(++done, pairs);
        }
}
