#include "package/extraction/capacitance_mesh.h"

#include "package/extraction/box_grid.h"
#include "package/extraction/extraction.h"
#include "package/extraction/panel_pair_integrals.h"
#include "package/extraction/segment_body.h"
#include "util/rounding.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace {
using panels::Rect;
using panels::Vec;
constexpr double kMeshFrequency = 3e9;  // Hz
constexpr double kLightSpeed = 3e11;    // mm/s
// The charge is free to vary along a segment where the gap to another lead's
// conductor changes along it: a neighbour beginning or ending over or beside
// it, one crossing at any angle, a bend of the neighbour. The segment is cut
// into pieces whose length follows a size function of the position s along
// it, taken from each neighbouring lead within the reach of its pull on the
// charge: kReach section sizes (the geometric mean of the two) and
// kLengthReach of the shorter of the two lengths (the field of a conductor
// keeps its strength over a distance of the order of its length, so that a
// short bar under a long one draws the charge on it from several sections
// away), kOverLengthReach where the neighbour at its closest lies over or
// under the segment's broad faces rather than beside them, or the segment is
// a thin bar (its thickness under a quarter of its width): a lead ending over
// another's end, even well aside, draws the charge along its broad faces from
// farther than one beside its narrow sides, and a thin trace's broad faces
// hold its charge whichever side a neighbour lies. From each such lead: its
// gap g(s), the rate r(s) = |g'(s)| at which the gap changes, and the width
// w(s) over which the two face each other (on a bar with a band half the gap
// wide beside it on either side, where the neighbour draws the charge on the
// faces that run away from it):
//   h(s) = kPieceShare max(g, kFinest size) / felt / (1 - g_min / reach),
//   felt = r² / (r + kGentle) x w / (w + g),
// growing by at most kGrowth per unit of length, at most the whole segment
// (and at most kMostPieces pieces a segment).
// Where the gap stays the same (parallel neighbours, a tilt of a hair) h is
// the segment and one piece serves; a gentle change (leads fanning out) is
// felt far less than an abrupt one (a neighbour's end, a crossing), a
// narrow facing (a thin wire) less than a broad one; the last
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
// adds to a lead stay within kAddedShare of its own plus its part of
// kAddedLeast (shared equally by the package's leads): beyond that every piece
// of the lead is widened alike, so that the solve stays within its time and
// memory however crowded the leads. (A cap on the whole package's added
// unknowns coarsened every lead alike where a few crowded ones called for
// many, and mutuals over a plane turned positive.)
constexpr double kReach = 2.5;
constexpr double kLengthReach = 0.2, kOverLengthReach = 0.4;
constexpr double kPieceShare = 0.3;
constexpr double kGrowth = 0.5;
constexpr double kFinest = 0.3;
constexpr int kMostPieces = 24;
constexpr double kGentle = 0.2;
constexpr double kAddedShare = 0.5;
constexpr double kAddedLeast = 1000;
// A cut bar's two broad faces hold a charge density on each of a few parts
// across their width: at least two (a neighbour facing it offset draws the
// charge to one side), as many as the face is wide over the width a narrower
// neighbour draws its charge to (its own and a gap on either side), at most
// kMostAcross; kCloseAcross where a neighbour over or under them comes within
// their width (the charge gathers at both edges and under the neighbour:
// two halves held C11 of a narrow lead crossed close over 2.9 % below the
// mesh refined).
constexpr int kLeastAcross = 2;
// The freedom of a cut segment's pieces to hold charge densities of their
// own grows from 0 to 1 as its integral of 1/h grows from one whole worth by
// kFreeingAlong, and that of the parts across a broad face by kFreeingAcross
// (the least freedom kStiffest): unknowns a segment took on at once, all
// free, stepped C up (0.3 % as leads crossing at 1.5 degrees turned to 2).
constexpr double kStiffest = 1e-6;
constexpr double kFreeingAlong = 0.4, kFreeingAcross = 2;
constexpr int kMostAcross = 8;
constexpr int kCloseAcross = 3;
// A lead goes on straight past a segment's end into a segment within about
// 10 degrees of its direction (cosine kStraightOn), which meets the end within
// kEndSlack (mm): the end is no end of the conductor.
constexpr double kStraightOn = 0.985;
constexpr double kEndSlack = 1e-6;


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
    // (A set for each face and each part across a broad face: the parts are
    // held to one density along the segment by the freedom along it, and
    // across its width by that across.)
    const bool cut = !pieces.empty() && pieces.front().fine;
    const int faceSets = cut ? out.NewSets(4 * kMostAcross, pieces.front().freedom) : -1;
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
                    out.NewGroup({faceSets < 0 ? -1 : faceSets + f * kMostAcross + u,
                                  partSets < 0 || across == 1 ? -1 : partSets + f / 2});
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
// sizes (the geometric mean of the two) and kLengthReach of the shorter length
// (kOverLengthReach for a neighbour over the broad faces, or one of a thin bar).
double Reach(const SegmentBody& a, const SegmentBody& b, bool over) {
    return kReach * std::sqrt(Size(a) * Size(b)) + (over ? kOverLengthReach : kLengthReach) * std::min(a.length, b.length);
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
    double over = 0;  // 1 where b lies over or under a's broad faces rather than beside them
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
    if (!(d > 0)) return {-Size(a.body) - Size(b.body), width, band, 1};
    const double deepA = 2 * HalfExtent(a.body, n, fa), deepB = 2 * HalfExtent(b.body, n, fb);
    const double gap = d - (deepA + deepB) / 2;
    // Beside the faces of a bar that look at each other, the neighbour draws
    // the charge to a band half the gap wide (at most the sections' depth)
    // on either side, on the faces that run away from it: side by side, a
    // thin trace's broad faces hold the charge its narrow sides cannot. (A
    // round segment's surface is one unknown around it.)
    const double beside = Round(a.typ) ? 0.0 : std::min({deepA, deepB, std::max(gap, 0.0)});
    const double over = std::fabs(vec::Dot(n, a.body.b)) > std::fabs(vec::Dot(n, a.body.a)) ? 1 : 0;
    return {gap, width + beside, band, over};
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
            // (The box reaches as far as a neighbour over the broad faces draws.)
            const double look = (kReach + 1) * Size(it.body) + kOverLengthReach * it.body.length;
            for (int d = 0; d < 3; ++d) {
                it.lo[d] = std::min(p0[d], p1[d]) - look;
                it.hi[d] = std::max(p0[d], p1[d]) + look;
            }
            it.widen = look;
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
        if (std::sqrt(apart) - Size(A.body) - Size(B.body) < Reach(A.body, B.body, true)) near[x].push_back(y);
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
    std::vector<double> h, gap, facing, band, over, nearest;
    // The parts across each broad face of a cut segment, and how close a
    // neighbour comes to a segment against the width of its broad faces.
    std::vector<int> across(items.size(), kLeastAcross);
    std::vector<double> closeness(items.size(), 0.0);
    const auto integral = [&](std::size_t x, std::vector<double>& sum) {
        const Conductor& A = items[x];
        const double L = A.body.length;
        sum.clear();
        if (near[x].empty() || !(L > 0)) return;
        const bool thin = !Round(A.typ) && 4 * std::max(A.body.sb, A.body.sbEnd) < std::min(A.body.sa, A.body.saEnd);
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
            double size = 0, reach = 0, reachOver = 0;
            bool within = false;
            for (last = first; last < near[x].size() && items[near[x][last]].lead == items[near[x][first]].lead;
                 ++last) {
                size = std::max(size, std::sqrt(Size(A.body) * Size(items[near[x][last]].body)));
                reach = std::max(reach, Reach(A.body, items[near[x][last]].body, thin));
                reachOver = std::max(reachOver, Reach(A.body, items[near[x][last]].body, true));
            }
            // (Within the longer reach: which one holds is known at the closest.)
            for (std::size_t m = first; m < last; ++m) within = within || nearest[m] < reachOver;
            if (!within) continue;
            gap.assign(h.size(), HUGE_VAL);
            facing.assign(h.size(), 0.0);
            band.assign(h.size(), 0.0);
            over.assign(h.size(), 0.0);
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
                            gap[k] = g, facing[k] = u * f0.width + t * f1.width, band[k] = u * f0.band + t * f1.band,
                            over[k] = u * f0.over + t * f1.over;
                    }
                    f0 = f1;
                }
            }
            const auto closest = std::min_element(gap.begin(), gap.end());
            const double least = *closest;
            // (A neighbour over the broad faces at its closest draws from
            // farther, as any neighbour of a thin bar does.)
            if (over[static_cast<std::size_t>(closest - gap.begin())] > 0.5) reach = reachOver;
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
                    const double width = A.body.WidthAt(k * ds / L);
                    closeness[x] = std::max(closeness[x], std::clamp(2 * (1 - gap[k] / width), 0.0, 1.0));
                    const double parts = std::ceil(width / (band[k] + 2 * std::max(gap[k], 0.0)));
                    if (!(parts < kMostAcross)) across[x] = kMostAcross;
                    else across[x] = std::max(across[x], static_cast<int>(parts));
                    if (gap[k] < width && over[k] > 0.5) across[x] = std::max(across[x], kCloseAcross);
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
    // The unknowns that cutting adds to a lead stay within a share of the
    // lead's own and its part of a fixed number shared by all the leads
    // alike: where they would not, every piece of the lead is widened alike
    // (the lead's scale c). So a lead's mesh follows from its own neighbours,
    // whatever the leads far away call for, and the unknowns stay linear in
    // the leads however crowded they are.
    std::vector<double> total(items.size(), 0.0), sum;
    for (std::size_t x = 0; x < items.size(); ++x) {
        integral(x, sum);
        // (Sizes that are no numbers, which the input check refuses, cut nothing.)
        total[x] = sum.empty() || !std::isfinite(sum.back()) ? 0 : sum.back();
    }
    // A bar in one piece whose neighbour comes closer than the width of its
    // broad faces holds the parts across them too, free to differ as the
    // neighbour comes closer, from none at a gap of that width to all at half
    // of it: side by side, as stacked, the charge gathers at the edge that
    // faces the neighbour.
    const auto Close = [&](std::size_t x) { return !Round(items[x].typ) && closeness[x] > 0; };
    std::vector<double> scales(static_cast<std::size_t>(n) + 1, 1.0);
    for (std::size_t first = 0, last = 0; first < items.size(); first = last) {
        std::int64_t own = 0;
        for (last = first; last < items.size() && items[last].lead == items[first].lead; ++last)
            own += CapacitanceUnknownsOfSegment(items[last].typ);
        const auto added = [&](double c) {
            std::int64_t more = 0;
            for (std::size_t x = first; x < last; ++x)
                if (const int pieces = count(total[x], c); pieces > 1)
                    more += pieces * ChargePiece{0, 1, 1, true, across[x]}.Unknowns(items[x].typ) -
                            CapacitanceUnknownsOfSegment(items[x].typ);
            return more;
        };
        const double allowed = kAddedShare * static_cast<double>(own) + kAddedLeast / n;
        double& scale = scales[static_cast<std::size_t>(items[first].lead)];
        if (added(1) > allowed) {
            double lo = 1, hi = 2;
            while (added(hi) > allowed) hi *= 2;
            for (int step = 0; step < 40; ++step) (added((lo + hi) / 2) > allowed ? lo : hi) = (lo + hi) / 2;
            scale = hi;
        }
    }
    std::vector<LeadPieces> pieces(static_cast<std::size_t>(n) + 1);
    for (std::size_t x = 0; x < items.size(); ++x) {
        const Conductor& A = items[x];
        const double L = A.body.length;
        const double scale = scales[static_cast<std::size_t>(A.lead)];
        const int nc = CapacitanceCellCount(L, lambda), pieceCount = count(total[x], scale);
        SegmentPieces& out = pieces[static_cast<std::size_t>(A.lead)][static_cast<std::size_t>(A.k)];
        if (pieceCount == 1) {
            if (Close(x))
                out.push_back({0, 1, nc, true, across[x], 1, closeness[x]});
            else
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
                     freedomAcross = std::max(closeness[x], std::clamp((J - 1) / kFreeingAcross, 0.0, 1.0));
        for (int q = 0; q < pieceCount; ++q)
            out.push_back({bounds[q] / L, bounds[q + 1] / L,
                           static_cast<int>(CellBounds(bounds[q] / L, bounds[q + 1] / L, nc).size()) - 1, true,
                           Round(A.typ) ? 1 : across[x], freedom, freedomAcross});
    }
    return pieces;
}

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
