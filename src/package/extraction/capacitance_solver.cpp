#include "package/extraction/capacitance_solver.h"

#include "package/extraction/box_grid.h"
#include "package/extraction/exact_integrals.h"
#include "package/extraction/pair_kernel.h"
#include "package/extraction/segment_body.h"
#include "package/extraction/symmetric_solve.h"
#include "util/eng_number.h"
#include "util/rounding.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <tuple>
#include <vector>

namespace {
constexpr double kMeshFrequency = 3e9;        // Hz
constexpr double kLightSpeed = 3e11;          // mm/s
constexpr double kEps0 = 8.85e-12;            // F/m
constexpr long double kFourPi = 12.566370614359172954L;
// Two panels closer than this many times the larger panel diagonal are
// integrated over Gauss points; closer than about one diagonal, exactly
// (PairIntegral).
constexpr double kNearFactor = 2;
// The charge is free to vary along a segment where the gap to another lead's
// conductor changes along it: a neighbour beginning or ending over or beside
// it, one crossing at any angle, a bend of the neighbour. The segment is cut
// into pieces whose length follows a size function of the position s along
// it, taken from each neighbouring lead within the reach of its pull on the
// charge: kReach section sizes (the geometric mean of the two) and
// kLengthReach of the shorter of the two lengths (the field of a conductor
// keeps its strength over a distance of the order of its length, so that a
// short bar under a long one draws the charge on it from several sections
// away). From each such lead: its gap g(s), the rate r(s) = |g'(s)| at which
// the gap changes, and the width w(s) over which the two face each other:
//   h(s) = kPieceShare max(g, kFinest size) / felt / (1 - g_min / reach),
//   felt = r² / (r + kGentle) x w / (w + g),
// growing by at most kGrowth per unit of length, at most the whole segment
// (and at most kMostPieces pieces a segment).
// Where the gap stays the same (parallel neighbours, a tilt of a hair) h is
// the segment and one piece serves; a gentle change (leads fanning out) is
// felt far less than an abrupt one (a neighbour's end, a crossing), a
// narrow facing (side by side, a thin wire) less than a broad one; the last
// factor lets a neighbour's pull fade to nothing at the reach. A change that
// falls on the segment's own free end (a neighbour ending where it ends) is
// its end, not a change of its neighbourhood: it counts by its distance from
// that end in gaps. The pieces follow the integral of 1/h, J pieces' worth of
// it: a segment is cut where J exceeds 1, into three pieces up to J = 3 (a
// middle one (J - 1) / 2 wide where the neighbours draw the charge most,
// going over to the middle of the integral as J reaches 3), beyond that into
// the ceiling of J, all a whole worth but one, which grows from nothing at
// the middle bound of the pieces one fewer. So a piece comes and goes at no
// width and the bounds move with the geometry; and the charge a neighbour
// draws, as where two leads cross, lies in a piece of its own rather than at
// a bound between two (two halves of a segment crossed at its middle hold it
// no better than one piece). The cells are the segment's own, cut at the
// bounds of the pieces, so that they move on with them too. The unknowns this
// adds to a package stay within kAddedShare of its own plus kAddedLeast:
// beyond that every piece is widened alike, so that the solve stays within
// its time however crowded the leads.
constexpr double kReach = 2.5;
constexpr double kLengthReach = 0.2;
constexpr double kPieceShare = 0.3;
constexpr double kGrowth = 0.5;
constexpr double kFinest = 0.3;
constexpr int kMostPieces = 24;
constexpr double kGentle = 0.2;
constexpr double kAddedShare = 0.2;
constexpr double kAddedLeast = 500;
// A cut bar's two broad faces hold a charge density on each of a few parts
// across their width: at least two (a neighbour facing it offset draws the
// charge to one side), as many as the face is wide over the width a narrower
// neighbour draws its charge to (its own and a gap on either side), at most
// kMostAcross.
constexpr int kLeastAcross = 2;
// The freedom of a cut segment's pieces to hold charge densities of their
// own grows from 0 to 1 as its integral of 1/h grows from one whole worth by
// kFreeingAlong, and that of the parts across a broad face by kFreeingAcross
// (the least freedom kStiffest): unknowns a segment took on at once, all
// free, stepped C up (0.3 % as leads crossing at 1.5 degrees turned to 2).
constexpr double kStiffest = 1e-6;
constexpr double kFreeingAlong = 0.5, kFreeingAcross = 2;
constexpr int kMostAcross = 8;
// A lead goes on straight past a segment's end into a segment within about
// 10 degrees of its direction (cosine kStraightOn), which meets the end within
// kEndSlack (mm): the end is no end of the conductor.
constexpr double kStraightOn = 0.985;
constexpr double kEndSlack = 1e-6;

struct Vec {
    double x = 0, y = 0, z = 0;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator*(double s, Vec a) { return {s * a.x, s * a.y, s * a.z}; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec Cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

// A rectangle panel: centre, unit sides and their lengths.
struct Rect {
    Vec c, e1, e2;
    double s1 = 0, s2 = 0;
};

struct PanelSink {
    CapacitanceMesh& m;
    void Add(const Rect& r) {
        m.x.push_back(r.c.x);
        m.y.push_back(r.c.y);
        m.z.push_back(r.c.z);
        m.area.push_back(r.s1 * r.s2);
        m.e1x.push_back(r.e1.x);
        m.e1y.push_back(r.e1.y);
        m.e1z.push_back(r.e1.z);
        m.s1.push_back(r.s1);
        m.e2x.push_back(r.e2.x);
        m.e2y.push_back(r.e2.y);
        m.e2z.push_back(r.e2.z);
        m.s2.push_back(r.s2);
        m.group.push_back(static_cast<int>(m.GroupFirst.size()) - 1);
    }
    // A group, tied to the sets given (-1: none).
    void NewGroup(std::initializer_list<int> sets = {}) {
        for (int s : sets)
            if (s >= 0) m.Tied[static_cast<std::size_t>(s)].push_back(static_cast<int>(m.GroupFirst.size()));
        m.GroupFirst.push_back(static_cast<int>(m.x.size()));
    }
    // New sets of tied groups at the freedom given: the first one's index,
    // or -1 where the groups are free.
    int NewSets(int count, double freedom) {
        if (!(freedom < 1)) return -1;
        const int first = static_cast<int>(m.Stiffness.size());
        m.Stiffness.resize(m.Stiffness.size() + static_cast<std::size_t>(count),
                           (1 - freedom) / std::max(freedom, kStiffest));
        m.Tied.resize(m.Stiffness.size());
        return first;
    }
    void NewCluster() { m.ClusterFirst.push_back(static_cast<int>(m.x.size())); }
};

// A box cell: centre c on its axis, the axis along `along`, cl long; its
// section spans a (size sa) and b (size sb). The four long faces go into
// faces[0..3], the two spanning b cut in `strips` strips across, the two
// spanning a (the broad faces) in `broadStrips`.
void BoxCell(std::array<std::vector<Rect>, 4>& faces, Vec c, Vec along, double cl, Vec a, double sa, Vec b,
             double sb, int strips, int broadStrips) {
    for (int q = 0; q < strips; ++q) {
        const double tb = -sb / 2 + (q + 0.5) * sb / strips;
        faces[0].push_back({c + (-sa / 2) * a + tb * b, along, b, cl, sb / strips});
        faces[2].push_back({c + (sa / 2) * a + tb * b, along, b, cl, sb / strips});
    }
    for (int q = 0; q < broadStrips; ++q) {
        const double ta = -sa / 2 + (q + 0.5) * sa / broadStrips;
        faces[1].push_back({c + (sb / 2) * b + ta * a, along, a, cl, sa / broadStrips});
        faces[3].push_back({c + (-sb / 2) * b + ta * a, along, a, cl, sa / broadStrips});
    }
}

// The strips across a broad face of a piece whose charge is free on `across`
// parts of it: at least 4, a whole number of them a part.
int BroadStrips(int across) { return across * ((4 + across - 1) / across); }

Vec V(const VectorType& v) { return {v.x, v.y, v.z}; }

// The section of a segment at a point of its axis.
struct Section {
    Vec along, a, b;
    double sa = 0, sb = 0;
};

bool Round(ConnexType typ) { return typ == Ball || typ == Via || typ == Bonding; }

// A cap of m x m panels across the section at point c.
void Cap(PanelSink& out, Vec c, const Section& s, int m) {
    out.NewGroup();
    out.NewCluster();
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < m; ++j)
            out.Add({c + (-s.sa / 2 + (i + 0.5) * s.sa / m) * s.a + (-s.sb / 2 + (j + 0.5) * s.sb / m) * s.b, s.a, s.b,
                     s.sa / m, s.sb / m});
}

// The cells of a piece (fractions from..to of its segment's length): the
// segment's own cells (nc of them) that it covers, cut at its bounds, so that
// the cells move on with the bounds rather than stepping from a count to the
// next (a part of a cell shorter than a millionth of it goes to its neighbour).
std::vector<double> CellBounds(double from, double to, int nc) {
    std::vector<double> bounds{from};
    for (int k = static_cast<int>(std::floor(from * nc)) + 1; k < nc; ++k) {
        const double at = static_cast<double>(k) / nc;
        if (at >= to - 1e-6 / nc) break;
        if (at > from + 1e-6 / nc) bounds.push_back(at);
    }
    bounds.push_back(to);
    return bounds;
}

void MeshSegment(PanelSink& out, LeadSegmentType& t, const SegmentBody& body, const SegmentPieces& pieces,
                 double lambda, int refine) {
    t.nb_cell = CapacitanceCellCount(body.length, lambda);
    const int strips = 4 * refine;
    // A segment that begins to be cut: the unknowns of each of its faces, and
    // the parts across each broad face of a piece, held to one density by a
    // stiffness (1 - freedom) / freedom, from very stiff as the cut begins to
    // none once it is free.
    const bool cut = !pieces.empty() && pieces.front().fine;
    const int faceSets = cut ? out.NewSets(4, pieces.front().freedom) : -1;
    for (const ChargePiece& piece : pieces) {
        const int partSets = piece.Unknowns(t.typ) > 4 ? out.NewSets(2, piece.freedomAcross) : -1;
        const int broad = BroadStrips(piece.across) * refine;
        // (The cells of a piece of whole cells, all of a size, lie at equal
        // steps from its start.)
        const std::vector<double> bounds = CellBounds(piece.from, piece.to, t.nb_cell);
        const auto onGrid = [&](double f) { return std::fabs(f * t.nb_cell - std::round(f * t.nb_cell)) < 1e-6; };
        const int parts = static_cast<int>(bounds.size()) - 1;
        const bool even = onGrid(piece.from) && onGrid(piece.to);
        std::array<std::vector<Rect>, 4> faces;
        for (int u = 0; u < (even ? 1 : parts); ++u) {
            const int cells = (even ? parts : 1) * refine;
            const double from = bounds[u] * body.length,
                         cl = ((even ? piece.to : bounds[u + 1]) - bounds[u]) * body.length / cells;
            for (int v = 1; v <= cells; ++v) {
                const double s = from + (v - 0.5) * cl, f = s / body.length;
                const Vec c = V(body.start) + s * V(body.along);
                BoxCell(faces, c, V(body.along), cl, V(body.a), body.WidthAt(f), V(body.b), body.ThicknessAt(f),
                        strips, broad);
            }
        }
        // The piece's unknowns (ChargePiece::Unknowns): a group for each face
        // and for each part across a broad face of a cut bar, or one for the
        // whole surface of a round segment in one piece.
        const int unknowns = piece.Unknowns(t.typ);
        for (int f : {0, 2, 1, 3}) {
            const int across = unknowns > 4 && (f == 1 || f == 3) ? piece.across : 1;
            const int n = f == 1 || f == 3 ? broad : strips, part = n / across;
            for (int u = 0; u < across; ++u) {
                if (f == 0 || unknowns > 1)
                    out.NewGroup({faceSets < 0 ? -1 : faceSets + f, partSets < 0 || across == 1 ? -1 : partSets + f / 2});
                // A cell's strips of the face (of the part) together.
                for (std::size_t k = 0; k < faces[f].size(); ++k) {
                    const int q = static_cast<int>(k % static_cast<std::size_t>(n));
                    if (q / part != u) continue;
                    if (q == u * part) out.NewCluster();
                    out.Add(faces[f][k]);
                }
            }
        }
    }
}

// Half the extent along the unit vector n of a body's section at the fraction
// f (0..1) of its length.
double HalfExtent(const SegmentBody& body, VectorType n, double f) {
    return (std::fabs(vec::Dot(n, body.a)) * body.WidthAt(f) + std::fabs(vec::Dot(n, body.b)) * body.ThicknessAt(f)) /
           2;
}
double Size(const SegmentBody& body) { return std::max({body.sa, body.saEnd, body.sb, body.sbEnd}); }
// How far a neighbour's pull on a segment's charge reaches: kReach section
// sizes (the geometric mean of the two) and kLengthReach of the shorter length.
double Reach(const SegmentBody& a, const SegmentBody& b) {
    return kReach * std::sqrt(Size(a) * Size(b)) + kLengthReach * std::min(a.length, b.length);
}

// A segment's conductor as its neighbours see it: its body, and how far its
// centre line runs on past its start and its end (0 at an end of the
// conductor; into a segment that goes on straight, as far as anyone looks).
struct Conductor {
    int lead = 0, k = 0;
    SegmentBody body;
    ConnexType typ = LeadRect;
    double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};  // the body's box, widened by its reach
    double widen = 0;
    double past[2] = {0, 0};
};

// The gap between the section of `a` at the length s of its centre line and
// the body of b: the distance from that point to b's centre line (run on past
// b's ends where b's lead goes on straight) less both half extents along it;
// and how wide the two face each other across it (the narrower of their
// sections' extents across the gap, normal to a's centre line); and how wide
// a band of a's width b's section covers (its width over the sine of the
// angle between the two, at most a's width).
struct Facing {
    double gap = 0, width = 0, band = 0;
};
Facing Gap(const Conductor& a, double s, const Conductor& b) {
    const VectorType p = vec::Plus(a.body.start, s, a.body.along);
    const double t = std::clamp(vec::Dot(vec::Minus(p, b.body.start), b.body.along), -b.past[0],
                                b.body.length + b.past[1]);
    const VectorType r = vec::Minus(vec::Plus(b.body.start, t, b.body.along), p);
    const double d = vec::Norm(r), fa = s / a.body.length, fb = std::clamp(t / b.body.length, 0.0, 1.0);
    // (Across the gap and a's centre line, b reaches as far as its length
    // runs that way; the width shrinks to nothing where b lies ahead of a.)
    const VectorType n = d > 0 ? vec::Scale(1 / d, r) : a.body.b, across = vec::Cross(a.body.along, n);
    const double own = 2 * HalfExtent(a.body, across, fa), other = 2 * HalfExtent(b.body, across, fb);
    const double width = std::min(own, other + std::fabs(vec::Dot(across, b.body.along)) * b.body.length);
    const double sine = vec::Norm(vec::Cross(a.body.along, b.body.along));
    const double band = other >= own * sine ? own : other / sine;
    if (!(d > 0)) return {-Size(a.body) - Size(b.body), width, band};
    return {d - HalfExtent(a.body, n, fa) - HalfExtent(b.body, n, fb), width, band};
}
}  // namespace

int ChargePiece::Unknowns(ConnexType typ) const {
    if (!fine) return CapacitanceUnknownsOfSegment(typ);
    return Round(typ) ? 4 : 2 + 2 * across;
}

std::vector<LeadPieces> CapacitancePieces(const PackageState& package, double epsr) {
    const double lambda = CapacitanceMeshWavelength(epsr);
    const int n = package.LeadCount;
    std::vector<Conductor> items;
    for (int i = 1; i <= n; ++i) {
        const LeadType& lead = package.Leads[i];
        const int segments = std::min<int>(lead.nb_tronc, MaxSegmentsPerPin);
        const LeadBodies bodies = LeadSegmentBodies(lead);
        for (int k = 1; k <= segments; ++k) {
            Conductor it{i, k, bodies[k], lead.tronc_tab[k].typ};
            const VectorType e = it.body.End();
            const double reach = (kReach + 1) * Size(it.body) + kLengthReach * it.body.length;
            for (int j = 1; j <= segments; ++j) {
                const SegmentBody& o = bodies[j];
                if (j == k || std::fabs(vec::Dot(o.along, it.body.along)) <= kStraightOn) continue;
                for (int end = 0; end < 2; ++end) {
                    const VectorType at = end == 0 ? it.body.start : e;
                    if (vec::Norm(vec::Minus(o.start, at)) < kEndSlack ||
                        vec::Norm(vec::Minus(o.End(), at)) < kEndSlack)
                        it.past[end] = reach + Size(o);
                }
            }
            const double p0[3] = {it.body.start.x, it.body.start.y, it.body.start.z}, p1[3] = {e.x, e.y, e.z};
            for (int d = 0; d < 3; ++d) {
                it.lo[d] = std::min(p0[d], p1[d]) - reach;
                it.hi[d] = std::max(p0[d], p1[d]) + reach;
            }
            it.widen = reach;
            items.push_back(it);
        }
    }
    // The neighbours of each segment that shape its pieces: other leads'
    // conductors that come within the reach.
    std::vector<std::vector<std::size_t>> near(items.size());
    const auto consider = [&](std::size_t x, std::size_t y) {
        const Conductor &A = items[x], &B = items[y];
        if (A.body.length <= 0 || B.body.length <= 0) return;
        // (No point of b's centre line, run on past its ends, lies nearer a's
        // than the boxes of the two lines; the gap is that less both sizes.)
        const double along[3] = {B.body.along.x, B.body.along.y, B.body.along.z};
        double apart = 0;
        for (int d = 0; d < 3; ++d) {
            const double out = std::max(A.lo[d] - B.hi[d], B.lo[d] - A.hi[d]) + A.widen + B.widen -
                               std::max(B.past[0], B.past[1]) * std::fabs(along[d]);
            if (out > 0) apart += out * out;
        }
        if (std::sqrt(apart) - Size(A.body) - Size(B.body) < Reach(A.body, B.body)) near[x].push_back(y);
    };
    // Pairs whose widened boxes meet, from a grid of the boxes (linear in
    // the boxes and the pairs, whatever the arrangement).
    std::vector<AxisBox> boxes(items.size());
    for (std::size_t x = 0; x < items.size(); ++x) {
        std::copy(items[x].lo, items[x].lo + 3, boxes[x].lo);
        std::copy(items[x].hi, items[x].hi + 3, boxes[x].hi);
    }
    ForMeetingBoxes(boxes, 0, [&](int a, int b) {
        const auto x = static_cast<std::size_t>(a), y = static_cast<std::size_t>(b);
        if (items[x].lead == items[y].lead) return;
        consider(x, y);
        consider(y, x);
    });
    // In lead and segment order, whatever order the grid gives them in (of
    // two segments of a lead at the same gap, the first gives the facing width).
    for (std::vector<std::size_t>& list : near) std::sort(list.begin(), list.end());
    // The size function of segment x on nodes along it, finer than the least
    // gap it follows (as 16 steps along it find it), and its integral of 1/h
    // from the start to each node (empty without neighbours).
    std::vector<double> h, gap, facing, band, nearest;
    // The parts across each broad face of a cut segment.
    std::vector<int> across(items.size(), kLeastAcross);
    const auto integral = [&](std::size_t x, std::vector<double>& sum) {
        const Conductor& A = items[x];
        const double L = A.body.length;
        sum.clear();
        if (near[x].empty() || !(L > 0)) return;
        // (A neighbour's gap lies nowhere below the least of the 16 steps by
        // more than half a step: a lead all of whose segments lie beyond
        // their reach so is passed over.)
        double finest = L;
        nearest.assign(near[x].size(), HUGE_VAL);
        for (std::size_t m = 0; m < near[x].size(); ++m) {
            const double size = std::sqrt(Size(A.body) * Size(items[near[x][m]].body));
            for (int k = 0; k <= 16; ++k) nearest[m] = std::min(nearest[m], Gap(A, k * L / 16, items[near[x][m]]).gap);
            nearest[m] -= L / 32;
            finest = std::min(finest, std::max(nearest[m], kFinest * size));
        }
        const int M = std::clamp(static_cast<int>(std::ceil(2 * L / finest)), 16, 1024);
        const double ds = L / M;
        h.assign(static_cast<std::size_t>(M) + 1, L);
        // (How far the node lies from the segment's own free ends.)
        const auto inside = [&](int k) {
            return std::min(A.past[0] > 0 ? HUGE_VAL : k * ds, A.past[1] > 0 ? HUGE_VAL : (M - k) * ds);
        };
        // Each neighbouring lead's gap is the least of its segments' (a bend
        // of it is no end of it).
        for (std::size_t first = 0, last = 0; first < near[x].size(); first = last) {
            double size = 0, reach = 0;
            bool within = false;
            for (last = first; last < near[x].size() && items[near[x][last]].lead == items[near[x][first]].lead;
                 ++last) {
                size = std::max(size, std::sqrt(Size(A.body) * Size(items[near[x][last]].body)));
                reach = std::max(reach, Reach(A.body, items[near[x][last]].body));
            }
            for (std::size_t m = first; m < last; ++m) within = within || nearest[m] < reach;
            if (!within) continue;
            gap.assign(h.size(), HUGE_VAL);
            facing.assign(h.size(), 0.0);
            band.assign(h.size(), 0.0);
            // (A segment's gap changes over no less than its least gap: it is
            // taken every half of that and drawn straight in between.)
            for (std::size_t m = first; m < last; ++m) {
                const Conductor& B = items[near[x][m]];
                const int stride = std::clamp(static_cast<int>(std::max(nearest[m], 0.0) / (2 * ds)), 1, M);
                Facing f0 = Gap(A, 0, B);
                for (int k0 = 0, k1 = 0; k0 < M; k0 = k1) {
                    k1 = std::min(k0 + stride, M);
                    const Facing f1 = Gap(A, k1 * ds, B);
                    for (int k = k0 == 0 ? 0 : k0 + 1; k <= k1; ++k) {
                        const double t = static_cast<double>(k - k0) / (k1 - k0), u = 1 - t;
                        const double g = u * f0.gap + t * f1.gap;
                        if (g < gap[k])
                            gap[k] = g, facing[k] = u * f0.width + t * f1.width, band[k] = u * f0.band + t * f1.band;
                    }
                    f0 = f1;
                }
            }
            const double least = *std::min_element(gap.begin(), gap.end());
            if (least >= reach) continue;
            const double fade = 1 - std::max(0.0, least) / reach;
            for (int k = 0; k <= M; ++k) {
                const int k0 = std::max(k - 1, 0), k1 = std::min(k + 1, M);
                const double g = std::max(gap[k], kFinest * size);
                const double rate = std::fabs(gap[k1] - gap[k0]) / ((k1 - k0) * ds) * std::min(1.0, inside(k) / g);
                const double felt = rate * rate / (rate + kGentle) * facing[k] / (facing[k] + g);
                if (felt > 0) h[k] = std::min(h[k], kPieceShare * g / felt / fade);
                // (The band a narrower neighbour draws the charge to: its own
                // width and a gap on either side.)
                if (gap[k] < reach) {
                    const double parts = std::ceil(A.body.WidthAt(k * ds / L) / (band[k] + 2 * std::max(gap[k], 0.0)));
                    if (!(parts < kMostAcross)) across[x] = kMostAcross;
                    else across[x] = std::max(across[x], static_cast<int>(parts));
                }
            }
        }
        for (int k = 1; k <= M; ++k) h[k] = std::min(h[k], h[k - 1] + kGrowth * ds);
        for (int k = M - 1; k >= 0; --k) h[k] = std::min(h[k], h[k + 1] + kGrowth * ds);
        sum.assign(h.size(), 0.0);
        for (int k = 1; k <= M; ++k) sum[k] = sum[k - 1] + ds * (1 / h[k - 1] + 1 / h[k]) / 2;
    };
    // The pieces of a segment whose integral is I at the scale c (each piece
    // c wide in it, and never two).
    const auto count = [](double I, double c) {
        const int n = std::clamp(static_cast<int>(std::ceil(I / c * (1 - 1e-9))), 1, kMostPieces);
        return n == 2 ? 3 : n;
    };
    // The unknowns that cutting adds stay within a share of the package's own:
    // where they would not, every piece is widened alike (the scale c).
    std::vector<double> total(items.size(), 0.0), sum;
    std::int64_t own = 0;
    for (std::size_t x = 0; x < items.size(); ++x) {
        integral(x, sum);
        // (Sizes that are no numbers, which the input check refuses, cut nothing.)
        total[x] = sum.empty() || !std::isfinite(sum.back()) ? 0 : sum.back();
        own += CapacitanceUnknownsOfSegment(items[x].typ);
    }
    const auto added = [&](double c) {
        std::int64_t more = 0;
        for (std::size_t x = 0; x < items.size(); ++x)
            if (const int pieces = count(total[x], c); pieces > 1)
                more += pieces * ChargePiece{0, 1, 1, true, across[x]}.Unknowns(items[x].typ) -
                        CapacitanceUnknownsOfSegment(items[x].typ);
        return more;
    };
    const double allowed = kAddedShare * static_cast<double>(own) + kAddedLeast;
    double scale = 1;
    if (added(1) > allowed) {
        double lo = 1, hi = 2;
        while (added(hi) > allowed) hi *= 2;
        for (int step = 0; step < 40; ++step) (added((lo + hi) / 2) > allowed ? lo : hi) = (lo + hi) / 2;
        scale = hi;
    }
    std::vector<LeadPieces> pieces(static_cast<std::size_t>(n) + 1);
    for (std::size_t x = 0; x < items.size(); ++x) {
        const Conductor& A = items[x];
        const double L = A.body.length;
        const int nc = CapacitanceCellCount(L, lambda), pieceCount = count(total[x], scale);
        SegmentPieces& out = pieces[static_cast<std::size_t>(A.lead)][static_cast<std::size_t>(A.k)];
        if (pieceCount == 1) {
            out.push_back({0, 1, nc, false});
            continue;
        }
        // The pieces' bounds along the integral of 1/h (the account above the
        // constants), each piece holding the segment's cells it covers.
        integral(x, sum);
        const int M = static_cast<int>(sum.size()) - 1;
        const double ds = L / M;
        // (Beyond kMostPieces, the pieces share the integral equally.)
        const double J = total[x] / scale, worth = sum[M] / J;
        const int slot = (pieceCount - 1) / 2;
        // (Of three pieces, the middle one lies where the neighbours draw the
        // charge most, the centre of the integral weighted by h^-4, and goes
        // over to the middle of the integral as J grows to 3.)
        double weight = 0, centre = 0;
        for (int k = 0; k <= M; ++k) {
            const double w = std::pow(L / h[k], 4);
            weight += w;
            centre += w * sum[k] / worth;
        }
        const double middle = (J - 1) / 2, at = std::clamp(centre / weight + (J / 2 - centre / weight) * middle,
                                                           middle / 2, J - middle / 2);
        std::vector<double> bounds{0};
        for (int q = 1, k = 0; q < pieceCount; ++q) {
            const double target = J > kMostPieces ? sum[M] * q / pieceCount
                                  : J <= 3                     ? (at + (q == 1 ? -0.5 : 0.5) * middle) * worth
                                  : q <= slot                  ? q * worth
                                                               : (q - 1 + J - (pieceCount - 1)) * worth;
            while (sum[k + 1] < target) ++k;
            bounds.push_back((k + (target - sum[k]) / (sum[k + 1] - sum[k])) * ds);
        }
        bounds.push_back(L);
        const double freedom = std::clamp((J - 1) / kFreeingAlong, 0.0, 1.0),
                     freedomAcross = std::clamp((J - 1) / kFreeingAcross, 0.0, 1.0);
        for (int q = 0; q < pieceCount; ++q)
            out.push_back({bounds[q] / L, bounds[q + 1] / L,
                           static_cast<int>(CellBounds(bounds[q] / L, bounds[q + 1] / L, nc).size()) - 1, true,
                           Round(A.typ) ? 1 : across[x], freedom, freedomAcross});
    }
    return pieces;
}

namespace {
Vec Centre(const CapacitanceMesh& m, int k) { return {m.x[k], m.y[k], m.z[k]}; }
Rect PanelRect(const CapacitanceMesh& m, int k) {
    return {Centre(m, k), {m.e1x[k], m.e1y[k], m.e1z[k]}, {m.e2x[k], m.e2y[k], m.e2z[k]}, m.s1[k], m.s2[k]};
}
// The panel's image in the plane z = -h (twoH = 2h).
Rect Mirror(Rect r, double twoH) {
    r.c.z = -r.c.z - twoH;
    r.e1.z = -r.e1.z;
    r.e2.z = -r.e2.z;
    return r;
}
double Diagonal(const Rect& r) { return std::sqrt(r.s1 * r.s1 + r.s2 * r.s2); }
double Distance(Vec a, Vec b) { return std::sqrt(Dot(a + (-1) * b, a + (-1) * b)); }

// The integral of 1/r over a line from -l/2 to l/2 along x seen from the point
// (x, rho) (rho > 0: its distance from the line).
double LinePotential(double l, double x, double rho) {
    // log((t2 + R2) / (t1 + R1)) over the ends t1 = -l/2 - x, t2 = l/2 - x, with
    // t + R = rho² / (R - t) where t is negative.
    const double t1 = -l / 2 - x, t2 = l / 2 - x, rho2 = rho * rho;
    const double r1 = std::sqrt(t1 * t1 + rho2), r2 = std::sqrt(t2 * t2 + rho2);
    const double s1 = t1 >= 0 ? t1 + r1 : rho2 / (r1 - t1), s2 = t2 >= 0 ? t2 + r2 : rho2 / (r2 - t2);
    return std::log(s2 / s1);
}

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

PairPoints Points(const CapacitanceMesh& m) { return {m.x.data(), m.y.data(), m.z.data(), m.area.data()}; }

// The extent of a lead's panel centres in the plane, and its largest panel diagonal.
struct Box {
    double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300, diag = 0;
};
std::vector<Box> LeadBoxes(const CapacitanceMesh& m, int n) {
    std::vector<Box> boxes(static_cast<std::size_t>(n) + 1);
    for (int i = 1; i <= n; ++i) {
        Box& b = boxes[i];
        for (int k = m.First[i]; k < m.First[i + 1]; ++k) {
            b.x0 = std::min(b.x0, m.x[k]);
            b.x1 = std::max(b.x1, m.x[k]);
            b.y0 = std::min(b.y0, m.y[k]);
            b.y1 = std::max(b.y1, m.y[k]);
            b.diag = std::max(b.diag, std::sqrt(m.s1[k] * m.s1[k] + m.s2[k] * m.s2[k]));
        }
    }
    return boxes;
}
// Whether two leads have panel centres nearer than the reach of the near pairs.
bool Near(const Box& a, const Box& b) {
    const double reach = kNearFactor * std::max(a.diag, b.diag);
    return a.x0 - reach < b.x1 && b.x0 - reach < a.x1 && a.y0 - reach < b.y1 && b.y0 - reach < a.y1;
}
// The permittivity of a lead: its segments' at their heights above the ground
// plane (above the package base without one), weighted by their lateral
// surfaces. A plane takes the lead's field while it lies within half the
// lead's span below it; farther down its image's share of the lead's potential
// falls as span / 2H (H the lead's height above it), and the permittivity goes
// over by that share to the one without a plane, so that C tends smoothly to
// its value without a plane as the plane recedes.
double LeadPermittivity(const LeadType& lead, double epsr, bool ground, double groundHeight) {
    double onPlane = 0, alone = 0, height = 0, surface = 0, span = 0;
    const int segments = std::min<int>(lead.nb_tronc, MaxSegmentsPerPin);
    const LeadBodies bodies = LeadSegmentBodies(lead);
    for (int k = 1; k <= segments; ++k) {
        const SegmentBody& body = bodies[k];
        const double mid = MidHeight(body), lateral = body.Lateral();
        onPlane += lateral * EffectivePermittivity(lead.tronc_tab[k], epsr, mid + groundHeight);
        alone += lateral * EffectivePermittivity(lead.tronc_tab[k], epsr, mid);
        height += lateral * (mid + groundHeight);
        surface += lateral;
        for (int j = 1; j <= segments; ++j)
            for (const VectorType& p : {body.start, body.End()})
                for (const VectorType& q : {bodies[j].start, bodies[j].End()})
                    span = std::max(span, vec::Norm(vec::Minus(p, q)));
    }
    if (!(surface > 0)) return epsr;
    if (!ground) return alone / surface;
    const double H = height / surface, share = H > 0 ? std::min(1.0, span / (2 * H)) : 1.0;
    return (share * onPlane + (1 - share) * alone) / surface;
}
}  // namespace

double CapacitanceMeshWavelength(double epsr) { return kLightSpeed / (std::sqrt(epsr) * kMeshFrequency); }

int CapacitanceUnknownsOfSegment(ConnexType typ) { return Round(typ) ? 1 : 4; }

int CapacitanceCellCount(double length, double lambda) {
    // (A length a rounding short of a whole number of cells, as a segment
    // written at an angle comes out, counts as that number.)
    std::int64_t nc = Trunc(length / (lambda / 100) * (1 + 1e-12));
    if (nc <= 1) nc += 1;
    if (nc > MaxCellsPerSegment) nc = MaxCellsPerSegment - 1;
    return static_cast<int>(nc);
}

CapacitanceMeshPlan PlanCapacitanceMesh(const PackageState& package, double epsr) {
    return {CapacitancePieces(package, epsr)};
}

CapacitanceMesh MeshCapacitancePanels(PackageState& package, double epsr, int refine,
                                      const CapacitanceMeshPlan* plan) {
    const double lambda = CapacitanceMeshWavelength(epsr);
    const int n = package.LeadCount;
    CapacitanceMesh m;
    m.First.assign(static_cast<std::size_t>(n) + 2, 0);
    m.LeadGroup.assign(static_cast<std::size_t>(n) + 2, 0);
    PanelSink out{m};
    const CapacitanceMeshPlan found = plan ? CapacitanceMeshPlan{} : PlanCapacitanceMesh(package, epsr);
    const std::vector<LeadPieces>& pieces = (plan ? *plan : found).pieces;
    for (int i = 1; i <= n; ++i) {
        m.First[i] = static_cast<int>(m.x.size());
        m.LeadGroup[i] = static_cast<int>(m.GroupFirst.size());
        LeadType& lead = package.Leads[i];
        const int segments = std::min<int>(lead.nb_tronc, MaxSegmentsPerPin);
        const LeadBodies bodies = LeadSegmentBodies(lead);
        for (int k = 1; k <= segments; ++k)
            MeshSegment(out, lead.tronc_tab[k], bodies[k],
                        pieces[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)], lambda, refine);
        // The lead's free ends: those that no other segment's end meets.
        for (int k = 1; k <= segments; ++k)
            for (int e = 0; e < 2; ++e) {
                if (!FreeEnd(bodies, segments, k, e)) continue;
                const SegmentBody& b = bodies[k];
                const Section end{V(b.along), V(b.a), V(b.b), e == 0 ? b.sa : b.saEnd, e == 0 ? b.sb : b.sbEnd};
                Cap(out, V(e == 0 ? b.start : b.End()), end, 4 * refine);
            }
    }
    m.First[n + 1] = static_cast<int>(m.x.size());
    m.LeadGroup[n + 1] = static_cast<int>(m.GroupFirst.size());
    m.GroupFirst.push_back(static_cast<int>(m.x.size()));
    m.ClusterFirst.push_back(static_cast<int>(m.x.size()));
    return m;
}

CapacitanceMeshSize CapacitanceMeshCount(const PackageState& package, double epsr, int refine,
                                         const CapacitanceMeshPlan* plan) {
    // What MeshCapacitancePanels makes, lead by lead, from the same pieces.
    const CapacitanceMeshPlan found = plan ? CapacitanceMeshPlan{} : PlanCapacitanceMesh(package, epsr);
    const std::vector<LeadPieces>& pieces = (plan ? *plan : found).pieces;
    const std::int64_t strips = 4 * static_cast<std::int64_t>(refine);
    CapacitanceMeshSize size;
    for (int i = 1; i <= package.LeadCount && static_cast<std::size_t>(i) < package.Leads.size(); ++i) {
        const LeadType& lead = package.Leads[i];
        const int segments = std::min<int>(lead.nb_tronc, MaxSegmentsPerPin);
        const LeadBodies bodies = LeadSegmentBodies(lead);
        for (int k = 1; k <= segments; ++k) {
            for (const ChargePiece& p : pieces[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)]) {
                size.Unknowns += p.Unknowns(lead.tronc_tab[k].typ);
                size.Panels += 2 * (strips + BroadStrips(p.across) * refine) * static_cast<std::int64_t>(p.cells) * refine;
            }
            for (int e = 0; e < 2; ++e)
                if (FreeEnd(bodies, segments, k, e)) {
                    size.Panels += strips * strips;
                    size.Unknowns += 1;
                }
        }
    }
    return size;
}

double EffectivePermittivity(const LeadSegmentType& segment, double epsr, double h) {
    if (!(h > 0)) return epsr;
    const double w = segment.w;
    const double k = 1 - 0.01 * w / h;
    return (epsr + 1) / 2 + (epsr - 1) / 2 * (1 / std::sqrt(1 + 12 * h / w) + 0.04 * k * k);
}

double PotentialKernel(const CapacitanceMesh& mesh, int a, int b, bool ground, double groundHeight) {
    const PairPoints p = Points(mesh);
    const int a0 = mesh.First[a], a1 = mesh.First[a + 1], b0 = mesh.First[b], b1 = mesh.First[b + 1];
    return ground ? PairSum<true, false>(p, a0, a1, p, b0, b1, 0.0, 2 * groundHeight)
                  : PairSum<false, false>(p, a0, a1, p, b0, b1, 0.0, 0.0);
}

namespace {
// The near pairs' own integrals (PairIntegral less the centre value) that a
// solve with the plane keeps for a solve of the same mesh without it, which
// meets the same near pairs in the same order (the pairs near each other,
// among those near each other or the other's image) and reads them back
// rather than integrating them again. They are kept summed over runs of
// consecutive pairs that add to one matrix element, and no more runs than
// `most` (beyond them the second solve integrates its pairs itself), so that
// they take at most half the matrix's memory.
class NearPairs {
public:
    struct Element {
        int g = -1, h = -1;
        bool twice = false;
        bool operator==(const Element& o) const { return g == o.g && h == o.h && twice == o.twice; }
    };
    explicit NearPairs(std::size_t most) : most_(most) {}

    // The start of a solve: with the plane, the runs are kept anew; without
    // it, read back.
    void Start(bool replay) {
        replay_ = replay;
        if (!replay) values_.clear();
        run_ = 0;
        EndLeadPair();
    }
    bool Replaying() const { return replay_; }
    // With the plane: a near pair's own integral v, adding to the element e.
    void Keep(const Element& e, double v) {
        if (!(e == at_)) {
            Close();
            at_ = e;
            open_ = true;
        }
        sum_ += v;
    }
    // Without it: for a near pair adding to e, whether its run was kept, and
    // (on the run's first pair, 0 on the others) the run's kept sum.
    bool Kept(const Element& e, double& v) {
        v = 0;
        if (!(e == at_)) {
            at_ = e;
            kept_ = run_ < values_.size();
            if (kept_) v = values_[run_];
            ++run_;
        }
        return kept_;
    }
    // Runs never go on from one lead pair to the next.
    void EndLeadPair() {
        if (!replay_) Close();
        at_ = {};
    }

private:
    void Close() {
        if (!open_) return;
        if (values_.size() < most_ && values_.size() == run_) values_.push_back(sum_);
        ++run_;
        sum_ = 0;
        open_ = false;
    }
    std::size_t most_;
    std::vector<double> values_;
    std::size_t run_ = 0;
    Element at_;
    double sum_ = 0;
    bool open_ = false, kept_ = false, replay_ = false;
};

// The stiffness that holds the unknowns of a face of a segment being cut (or
// the parts across a broad face of one of its pieces) to one density: for
// the face's unknowns u, v (densities x, areas A, the face's
// area A_f) it adds to the energy mu s sum_u A_u (x_u - xbar)², xbar the
// face's mean density, i.e. mu s (A_u delta_uv - A_u A_v / A_f) to M, where s
// is the face's own scale (its diagonal over its area) and mu its stiffness.
// Very stiff, the face holds one density, as the uncut segment did; at no
// stiffness its unknowns are free.
void HoldFacesTogether(const CapacitanceMesh& mesh, const std::vector<double>& area, SymmetricMatrix& M) {
    // (Each set's scale from the matrix as the integrals left it.)
    std::vector<double> scale(mesh.Tied.size(), 0.0), total(mesh.Tied.size(), 0.0);
    for (std::size_t f = 0; f < mesh.Tied.size(); ++f) {
        double diagonal = 0;
        for (int g : mesh.Tied[f]) {
            total[f] += area[g];
            diagonal += M.Row(g)[g];
        }
        scale[f] = mesh.Stiffness[f] * diagonal / total[f];
    }
    for (std::size_t f = 0; f < mesh.Tied.size(); ++f) {
        const std::vector<int>& u = mesh.Tied[f];
        if (u.size() < 2 || !(scale[f] > 0)) continue;
        for (int g : u)
            for (int h : u) M.Row(g)[h] += scale[f] * ((g == h ? area[g] : 0) - area[g] * area[h] / total[f]);
    }
}

// The capacitance matrix in vacuum (farads, elements 1..n) of the meshed
// package, with the plane's images when ground; progress(done, total) after
// each lead pair, then thousandths(k) of the factorisation's and the
// solutions' work. M: room for the potential matrix (of the mesh's unknowns),
// which becomes its factor. direct, when given: where the near pairs' own
// integrals are kept (with the plane) or read back (without it).
void VacuumCapacitance(const PackageState& package, const CapacitanceMesh& mesh, bool ground, double groundHeight,
                       TDynamicMatrix& c, const std::function<void(int, int)>& progress,
                       const std::function<void(int)>& thousandths, SymmetricMatrix& M, NearPairs* direct = nullptr) {
    const int n = package.LeadCount;
    const int pairs = static_cast<int>(static_cast<std::int64_t>(n) * (n + 1) / 2);
    const int N = M.Size();
    M.Clear();
    const PairPoints pts = Points(mesh);
    const double twoH = 2 * groundHeight;
    const std::vector<Box> boxes = LeadBoxes(mesh, n);
    std::vector<double> diag(mesh.x.size());
    for (std::size_t k = 0; k < diag.size(); ++k) diag[k] = std::sqrt(mesh.s1[k] * mesh.s1[k] + mesh.s2[k] * mesh.s2[k]);
    const std::vector<RunBox> runs = RunBoxes(mesh.x.data(), mesh.y.data(), mesh.z.data(), diag);
    const FarField far(pts, mesh.ClusterFirst, mesh.GroupFirst, diag);
    if (direct) direct->Start(!ground);
    const bool replay = direct && direct->Replaying();
    int done = 0;
    for (int i = 1; i <= n; ++i)
        for (int j = i; j <= n; ++j) {
            // Every unknown of i against each of j at the panel centres ...
            // (a lead's own pairs of unknowns once: the sums are symmetric) ...
            for (int g = mesh.LeadGroup[i]; g < mesh.LeadGroup[i + 1]; ++g)
                for (int h = i == j ? g : mesh.LeadGroup[j]; h < mesh.LeadGroup[j + 1]; ++h) {
                    const double v =
                        ground ? far.Sum<true, false>(g, h, 0.0, twoH) : far.Sum<false, false>(g, h, 0.0, 0.0);
                    M.Row(g)[h] += v;
                    if (i == j && h != g) M.Row(h)[g] += v;
                }
            // ... then the pairs close together (or close to the other's image)
            // put right (a lead's own pairs once, both ways, for both orders).
            if (Near(boxes[i], boxes[j]))
                ForNearRuns(runs, mesh.First[i], mesh.First[i + 1], mesh.First[j], mesh.First[j + 1], kNearFactor,
                            ground, twoH, [&](int a, int b) {
                                if (i == j && b < a) return;
                                const bool twice = i == j && b > a;
                                const double reach = kNearFactor * std::max(diag[a], diag[b]);
                                const double dx = mesh.x[b] - mesh.x[a], dy = mesh.y[b] - mesh.y[a],
                                             dz = mesh.z[b] - mesh.z[a], zi = -mesh.z[b] - twoH - mesh.z[a];
                                const double r2 = dx * dx + dy * dy + dz * dz, ri2 = dx * dx + dy * dy + zi * zi;
                                const bool near = r2 < reach * reach,
                                           imageNear = ground && (ri2 < reach * reach || r2 == 0);
                                if (!near && !imageNear) return;
                                const Rect ra = PanelRect(mesh, a), rb = PanelRect(mesh, b);
                                const double r = std::sqrt(r2), areas = mesh.area[a] * mesh.area[b];
                                const NearPairs::Element e{mesh.group[a], mesh.group[b], twice};
                                double v = 0;
                                if (near && !(replay && direct->Kept(e, v))) {
                                    const double own = PairIntegral(ra, rb, i != j || twice) - (r > 0 ? areas / r : 0);
                                    if (direct && !replay) direct->Keep(e, own);
                                    v += own;
                                }
                                if (imageNear) {
                                    const double image = PairIntegral(ra, Mirror(rb, twoH), i != j || twice);
                                    v -= r > 0 ? image - areas / std::sqrt(ri2) : image;
                                }
                                M.Row(mesh.group[a])[mesh.group[b]] += v;
                                if (twice) M.Row(mesh.group[b])[mesh.group[a]] += v;
                            });
            if (direct) direct->EndLeadPair();
            if (progress) progress(++done, pairs);
        }
    // The sums of a pair of different leads were taken one way only; the self
    // sums both ways (the Gauss points make them differ a little).
    for (int i = 1; i <= n; ++i)
        for (int j = i; j <= n; ++j)
            for (int g = mesh.LeadGroup[i]; g < mesh.LeadGroup[i + 1]; ++g)
                for (int h = mesh.LeadGroup[j]; h < mesh.LeadGroup[j + 1]; ++h) {
                    if (i == j && h < g) continue;
                    const double v = i == j ? (M.Row(g)[h] + M.Row(h)[g]) / 2 : M.Row(g)[h];
                    M.Row(g)[h] = M.Row(h)[g] = v;
                }
    // Lead i at 1 V: the mean potential over each unknown's surface is 1 on i's
    // unknowns, 0 on the others'; the charge of lead j is the sum of its charges.
    std::vector<double> area(static_cast<std::size_t>(N), 0.0);
    for (int g = 0; g < N; ++g)
        for (int k = mesh.GroupFirst[g]; k < mesh.GroupFirst[g + 1]; ++k) area[g] += mesh.area[k];
    HoldFacesTogether(mesh, area, M);
    // The gauge runs over the lead pairs, then anew over the factorisation and
    // the n solutions, in thousandths of their work (N^3/3 for the one, 2 N^2
    // each for the others): a factorisation of ten thousand unknowns takes
    // minutes, where a count of rows would leave it a sliver of the gauge.
    const double factorWork = static_cast<double>(N) * N * N / 3, solveWork = 2.0 * N * N;
    const double allWork = factorWork + n * solveWork;
    const auto solveProgress = [&](double work) {
        if (thousandths) thousandths(static_cast<int>(1000 * work / allWork));
    };
    const auto factorProgress = [&](int row) { solveProgress(static_cast<double>(row) * row * row / 3); };
    if (!CholeskyFactor(M, factorProgress))
        throw SingularPotentialMatrix("The potential matrix is singular (two leads take the same place): no "
                                      "capacitance computed");
    // The leads' solutions kSolveBatch at a time, in one pass over the factor
    // each (a pass a lead read the whole factor from memory n times).
    constexpr int kSolveBatch = 32;
    std::vector<std::vector<double>> rhs;
    for (int i0 = 1; i0 <= n; i0 += kSolveBatch) {
        const int i1 = std::min(n, i0 + kSolveBatch - 1);
        rhs.assign(static_cast<std::size_t>(i1 - i0 + 1), std::vector<double>(static_cast<std::size_t>(N), 0.0));
        for (int i = i0; i <= i1; ++i)
            for (int g = mesh.LeadGroup[i]; g < mesh.LeadGroup[i + 1]; ++g) rhs[static_cast<std::size_t>(i - i0)][g] = area[g];
        CholeskySolve(M, rhs);
        for (int i = i0; i <= i1; ++i) {
            const std::vector<double>& x = rhs[static_cast<std::size_t>(i - i0)];
            for (int j = 1; j <= n; ++j) {
                long double q = 0;
                for (int g = mesh.LeadGroup[j]; g < mesh.LeadGroup[j + 1]; ++g) q += area[g] * x[g];
                // sums in mm³ and areas in mm²: 1e-3 turns mm into m.
                c[i][j] = static_cast<double>(kFourPi * kEps0 * 1e-3L * q);
            }
        }
        solveProgress(factorWork + i1 * solveWork);
    }
}
}  // namespace

void ComputeCapacitanceMatrix(const PackageState& package, const CapacitanceMesh& mesh, double epsr, bool ground,
                              double groundHeight, TDynamicMatrix& c, const std::function<void(int, int)>& progress) {
    const int n = package.LeadCount;
    std::vector<double> eps(static_cast<std::size_t>(n) + 1, epsr), alone = eps;
    bool below = false;  // whether the plane lowers a lead's permittivity
    for (int i = 1; i <= n; ++i) {
        const LeadType& lead = package.Leads[i];
        eps[i] = LeadPermittivity(lead, epsr, ground, groundHeight);
        alone[i] = LeadPermittivity(lead, epsr, false, 0);
        below = below || eps[i] < alone[i];
        if (mesh.Count(i) == 0)
            throw ExtractionRefused("Lead " + std::to_string(i) + " (" + lead.name + ") has no lateral surface");
    }
    // With the plane lowering a permittivity, the package is solved without it
    // too (the second half of the gauge).
    const auto gauge = [&](int from, int share) {
        return [&progress, from, share](int k) {
            if (progress) progress(from + k * share / 1000, 1000);
        };
    };
    TDynamicMatrix c0(static_cast<std::size_t>(n) + 1, std::vector<double>(static_cast<std::size_t>(n) + 1, 0.0));
    // (One matrix serves both solves, its memory taken once; the near pairs'
    // own integrals kept for the second take at most half as much.)
    const int unknowns = static_cast<int>(mesh.GroupFirst.size()) - 1;
    SymmetricMatrix M(unknowns);
    NearPairs direct(static_cast<std::size_t>(unknowns) * static_cast<std::size_t>(unknowns) / 2);
    VacuumCapacitance(package, mesh, ground, groundHeight, c0, progress, gauge(0, below ? 500 : 1000), M,
                      below ? &direct : nullptr);
    if (below) {
        // A grounded plane only adds to a lead's self capacitance, but the
        // microstrip permittivity at its height over the plane lies below the
        // one without it: where the plane's images add less than that takes
        // away, the permittivity is raised so that C keeps its value without
        // a plane. (Lead i's share of it is taken alone, its mutual terms
        // following its self term.)
        TDynamicMatrix free = c0;
        VacuumCapacitance(package, mesh, false, 0, free, {}, gauge(500, 500), M, &direct);
        for (int i = 1; i <= n; ++i)
            if (c0[i][i] > 0) eps[i] = std::max(eps[i], alone[i] * free[i][i] / c0[i][i]);
    }
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) c[i][j] = std::sqrt(eps[i] * eps[j]) * c0[i][j];
}

void InvertPotentialMatrix(const TDynamicMatrix& p, int n, TDynamicMatrix& c) {
    // Rows 1..n of [P | I] in one array, 2n columns from 1.
    const int w = 2 * n + 1;
    std::vector<double> A(static_cast<std::size_t>(n + 1) * w, 0.0);
    const auto at = [&](int r, int col) -> double& { return A[static_cast<std::size_t>(r) * w + col]; };
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) at(i, j) = p[i][j];
        at(i, n + i) = 1;
    }
    for (int j = 1; j <= n; ++j) {
        for (int k = 1; k < j; ++k) {
            const double m = at(j, k);
            for (int col = 1; col <= 2 * n; ++col) at(j, col) -= m * at(k, col);
        }
        const double pivot = at(j, j);
        if (pivot == 0)
            throw SingularPotentialMatrix("The potential matrix is singular (zero pivot at lead " + std::to_string(j) +
                                          "): no capacitance computed");
        if (pivot != 1)
            for (int col = 1; col <= 2 * n; ++col) at(j, col) /= pivot;
    }
    for (int k = 1; k < n; ++k)
        for (int l = k + 1; l <= n; ++l) {
            const double m = at(k, l);
            if (m == 0) continue;
            for (int col = l; col <= 2 * n; ++col) at(k, col) -= m * at(l, col);
        }
    for (int l = 1; l <= n; ++l)
        for (int m = 1; m <= n; ++m) c[l][m] = at(l, m + n);
}

void SolveCapacitance(const CapacitanceInput& in, TDynamicMatrix& matrix,
                      const std::function<void(int, int)>& progress) {
    SolveCapacitanceRefined(in, matrix, progress, 1);
}

void SolveCapacitanceRefined(const CapacitanceInput& in, TDynamicMatrix& matrix,
                             const std::function<void(int, int)>& progress, int refine) {
    PackageState& package = in.package;
    const int n = package.LeadCount;
    const bool ground = in.settings.groundPlane;
    const double groundHeight = ground ? ParseEngValue(in.settings.groundHeight) : 0.0;
    const CapacitanceMesh mesh = MeshCapacitancePanels(package, in.epsr, refine, in.plan);
    if (progress) progress(n, n);
    ComputeCapacitanceMatrix(package, mesh, in.epsr, ground, groundHeight, matrix, progress);
}
