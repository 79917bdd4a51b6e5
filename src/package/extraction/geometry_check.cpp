#include "package/extraction/geometry_check.h"

#include "package/extraction/box_grid.h"
#include "package/extraction/segment_body.h"
#include "util/eng_number.h"
#include "util/plain_decimal.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {
// Distances below this (mm) count as touching.
constexpr double kTouch = 1e-9;

using namespace vec;

// The body of a segment as a convex solid: the corners of its two end
// sections (a tapered piece narrows between them), the normals of its six
// faces and the directions of its edges.
struct Hull {
    std::array<VectorType, 8> v;
    std::array<VectorType, 6> normal;
    std::array<VectorType, 6> edge;  // across the width, through the thickness, and the four along
    AxisBox box;                     // its extent along x, y and z
};

Hull MakeHull(const SegmentBody& s) {
    Hull h;
    const VectorType end = s.End();
    const double sign[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int k = 0; k < 4; ++k) {
        h.v[k] = Plus(Plus(s.start, sign[k][0] * s.sa / 2, s.a), sign[k][1] * s.sb / 2, s.b);
        h.v[k + 4] = Plus(Plus(end, sign[k][0] * s.saEnd / 2, s.a), sign[k][1] * s.sbEnd / 2, s.b);
    }
    h.edge[0] = s.a;
    h.edge[1] = s.b;
    for (int k = 0; k < 4; ++k) h.edge[2 + k] = Minus(h.v[k + 4], h.v[k]);
    h.normal[0] = s.along;  // the end sections (parallel)
    h.normal[1] = s.along;
    // A long face holds corners k and k+1 of both sections.
    for (int k = 0; k < 4; ++k) h.normal[2 + k] = Cross(Minus(h.v[(k + 1) % 4], h.v[k]), h.edge[2 + k]);
    for (int d = 0; d < 3; ++d) h.box.lo[d] = 1e300, h.box.hi[d] = -1e300;
    for (const VectorType& p : h.v) {
        const double c[3] = {p.x, p.y, p.z};
        for (int d = 0; d < 3; ++d)
            h.box.lo[d] = std::min(h.box.lo[d], c[d]), h.box.hi[d] = std::max(h.box.hi[d], c[d]);
    }
    return h;
}

// Whether two solids overlap or touch: no separating axis among their face
// normals and the cross products of their edges.
bool Meet(const Hull& A, const Hull& B) {
    if (!BoxesMeet(A.box, B.box, kTouch)) return false;
    std::vector<VectorType> axes(A.normal.begin(), A.normal.end());
    axes.insert(axes.end(), B.normal.begin(), B.normal.end());
    for (const VectorType& p : A.edge)
        for (const VectorType& q : B.edge) axes.push_back(Cross(p, q));
    for (const VectorType& axis : axes) {
        const double n = Norm(axis);
        if (!(n > 1e-12)) continue;
        const VectorType u = Scale(1 / n, axis);
        double a0 = 1e300, a1 = -1e300, b0 = 1e300, b1 = -1e300;
        for (const VectorType& p : A.v) a0 = std::min(a0, Dot(p, u)), a1 = std::max(a1, Dot(p, u));
        for (const VectorType& p : B.v) b0 = std::min(b0, Dot(p, u)), b1 = std::max(b1, Dot(p, u));
        if (a1 < b0 - kTouch || b1 < a0 - kTouch) return false;
    }
    return true;
}

std::string Millimetres(double v) { return ValToStr(std::round(v * 1000) / 1000 + 0.0); }
std::string Named(int i, const LeadType& lead) { return "Lead " + std::to_string(i) + " (" + lead.name + ")"; }

int Segments(const LeadType& lead) { return std::min<int>(lead.nb_tronc, MaxSegmentsPerPin); }
}  // namespace

void CheckGroundPlane(const PackageState& package, double groundHeight) {
    const double plane = -groundHeight;
    // The lowest and highest points of each lead, and of all of them.
    std::vector<double> lowest(static_cast<std::size_t>(package.LeadCount) + 1, 1e300),
        highest(static_cast<std::size_t>(package.LeadCount) + 1, -1e300);
    double bottom = 1e300;
    for (int i = 1; i <= package.LeadCount; ++i) {
        const LeadType& lead = package.Leads[i];
        for (int k = 1; k <= Segments(lead); ++k) {
            const Hull h = MakeHull(SegmentFrame(lead, k));
            lowest[i] = std::min(lowest[i], h.box.lo[2]);
            highest[i] = std::max(highest[i], h.box.hi[2]);
        }
        bottom = std::min(bottom, lowest[i]);
    }
    const std::string where = "the ground plane " + Millimetres(std::fabs(groundHeight)) + " mm " +
                              (groundHeight < 0 ? "above" : "below") + " the package base";
    // The height to type: the plane below every lead (a tenth of a millimetre below the lowest).
    const std::string advice = "give a \"Ground plane height (mm)\" above " + Millimetres(-bottom) + ", for example " +
                               Millimetres(std::ceil((-bottom + 0.1) * 100 - 1e-9) / 100) +
                               " (the depth of the plane below the package base); nothing computed";
    for (int i = 1; i <= package.LeadCount; ++i) {
        const LeadType& lead = package.Leads[i];
        if (Segments(lead) < 1) continue;
        std::string what;
        if (highest[i] < plane - kTouch) {
            what = " lies below " + where;
        } else if (lowest[i] < plane - kTouch) {
            what = " is cut by " + where;
        } else if (lowest[i] <= plane + kTouch) {
            what = " touches " + where;
        } else {
            continue;
        }
        throw ExtractionRefused(Named(i, lead) + what + ": " + advice);
    }
}

bool SegmentBodiesMeet(const SegmentBody& a, const SegmentBody& b) { return Meet(MakeHull(a), MakeHull(b)); }

std::optional<LeadsMeeting> FirstLeadsMeeting(const PackageState& package) {
    const int n = package.LeadCount;
    // Every segment's extent, lead by lead in segment order (the solids are
    // made again where two extents meet: those of a hundred thousand leads
    // would hold over a hundred megabytes).
    std::vector<int> firstPiece(static_cast<std::size_t>(n) + 2, 0);  // of each lead, and the end
    const auto firstOf = [&](int i) { return firstPiece[static_cast<std::size_t>(i)]; };
    for (int i = 1; i <= n; ++i) firstPiece[static_cast<std::size_t>(i) + 1] = firstOf(i) + Segments(package.Leads[i]);
    const int count = firstOf(n + 1);
    std::vector<AxisBox> extents(static_cast<std::size_t>(count));
    std::vector<int> leadOf(static_cast<std::size_t>(count));
    for (int i = 1; i <= n; ++i)
        for (int k = 1; k <= Segments(package.Leads[i]); ++k) {
            const int at = firstOf(i) + k - 1;
            extents[static_cast<std::size_t>(at)] = MakeHull(SegmentFrame(package.Leads[i], k)).box;
            leadOf[static_cast<std::size_t>(at)] = i;
        }
    const auto lead = [&](int piece) { return leadOf[static_cast<std::size_t>(piece)]; };
    const auto segment = [&](int piece) { return piece - firstOf(lead(piece)) + 1; };
    const BoxGrid grid(extents, kTouch);
    // A pair of pieces in the order of a search over all pairs: the earlier
    // lead, the later lead, the earlier lead's segment, the later lead's.
    struct Pair {
        int one, other;  // pieces of the earlier and the later lead
    };
    const auto before = [&](const Pair& x, const Pair& y) {
        if (lead(x.one) != lead(y.one)) return lead(x.one) < lead(y.one);
        if (lead(x.other) != lead(y.other)) return lead(x.other) < lead(y.other);
        return x.one != y.one ? x.one < y.one : x.other < y.other;
    };
    // Lead by lead, the pairs its pieces own in the grid (each pair of
    // extents that meet is owned by one of its two pieces), tried in that
    // order until one meets. Once a pair meets, only pairs before it are
    // looked for: those with pieces of leads up to a bound, so that a later
    // lead looks only at the few entries of its cells below that bound (a
    // thousand leads on one spot: the first two meet, and every later lead
    // finds nothing to try).
    std::optional<Pair> best;
    std::vector<Pair> pairs;
    for (int i = 1; i <= n; ++i) {
        // The pieces a pair with lead i may have to come before the best one.
        int bound = count;
        if (best) {
            const int one = lead(best->one), other = lead(best->other);
            bound = i == one ? firstOf(other + 1) : i <= other ? firstOf(one + 1) : firstOf(one);
        }
        if (bound == 0) break;
        pairs.clear();
        for (int a = firstOf(i); a < firstOf(i + 1); ++a)
            grid.VisitOwned(a, 0, bound, [&](int b) {
                if (lead(b) == i) return;
                const Pair p = lead(b) < i ? Pair{b, a} : Pair{a, b};
                if (!best || before(p, *best)) pairs.push_back(p);
            });
        std::sort(pairs.begin(), pairs.end(), before);
        for (const Pair& p : pairs) {
            if (best && !before(p, *best)) break;
            if (Meet(MakeHull(SegmentFrame(package.Leads[lead(p.one)], segment(p.one))),
                     MakeHull(SegmentFrame(package.Leads[lead(p.other)], segment(p.other))))) {
                best = p;
                break;
            }
        }
    }
    if (!best) return std::nullopt;
    return LeadsMeeting{lead(best->one), segment(best->one), lead(best->other), segment(best->other)};
}

void CheckLeadsApart(const PackageState& package) {
    const std::optional<LeadsMeeting> m = FirstLeadsMeeting(package);
    if (!m) return;
    throw ExtractionRefused(Named(m->lead, package.Leads[m->lead]) + " and " +
                            Named(m->otherLead, package.Leads[m->otherLead]).replace(0, 1, "l") +
                            " touch or overlap (segment " + std::to_string(m->segment) + " of the one, segment " +
                            std::to_string(m->otherSegment) +
                            " of the other): they would be one conductor; move them apart; nothing computed");
}

namespace {
// What the generators make of a pin's four segments.
std::string PieceName(const LeadType& lead, int segment) {
    if (segment < 1 || segment >= static_cast<int>(lead.tronc_tab.size())) return "segment " + std::to_string(segment);
    switch (lead.tronc_tab[static_cast<std::size_t>(segment)].typ) {
        case Bonding: return "bonding wire";
        case Via: return "via";
        case Ball: return "ball";
        default: break;
    }
    static const char* const names[] = {"", "foot", "outer lead", "inner lead"};
    return segment <= 3 ? names[segment] : "segment " + std::to_string(segment);
}
}  // namespace

std::string TouchingLeadsWarning(const PackageState& package) {
    const std::optional<LeadsMeeting> m = FirstLeadsMeeting(package);
    if (!m) return {};
    const LeadType &one = package.Leads[static_cast<std::size_t>(m->lead)],
                   &other = package.Leads[static_cast<std::size_t>(m->otherLead)];
    return "Pins " + one.name + " and " + other.name + " touch (the " + PieceName(one, m->segment) + " of the one, the " +
           PieceName(other, m->otherSegment) +
           " of the other): R can be computed, C and L will refuse this model. Change the package, cavity or die "
           "sizes, the pitch or the number of pins so that the leads stand apart.";
}

void CheckSolverGeometry(const PackageState& package, const ExtractionSettings& settings) {
    if (!settings.computeC && !settings.computeL) return;
    CheckLeadsApart(package);
    if (settings.groundPlane) CheckGroundPlane(package, ParseEngValue(settings.groundHeight));
}
