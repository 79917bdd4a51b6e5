#include "package/extraction/geometry_check.h"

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
    double lo[3], hi[3];             // its extent along x, y and z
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
    for (int d = 0; d < 3; ++d) h.lo[d] = 1e300, h.hi[d] = -1e300;
    for (const VectorType& p : h.v) {
        const double c[3] = {p.x, p.y, p.z};
        for (int d = 0; d < 3; ++d) h.lo[d] = std::min(h.lo[d], c[d]), h.hi[d] = std::max(h.hi[d], c[d]);
    }
    return h;
}

// Whether two extents (a Hull's or a Piece's lo and hi) lie apart.
template <class A, class B>
bool ExtentsApart(const A& a, const B& b) {
    for (int d = 0; d < 3; ++d)
        if (a.hi[d] < b.lo[d] - kTouch || b.hi[d] < a.lo[d] - kTouch) return true;
    return false;
}

// Whether two solids overlap or touch: no separating axis among their face
// normals and the cross products of their edges.
bool Meet(const Hull& A, const Hull& B) {
    if (ExtentsApart(A, B)) return false;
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
            lowest[i] = std::min(lowest[i], h.lo[2]);
            highest[i] = std::max(highest[i], h.hi[2]);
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

namespace {
// One segment's extent and whose segment it is.
struct Piece {
    int lead = 0, segment = 0;
    double lo[3], hi[3];
    bool Finite() const {
        for (int d = 0; d < 3; ++d)
            if (!std::isfinite(lo[d]) || !std::isfinite(hi[d])) return false;
        return true;
    }
};

// A uniform grid over the pieces' extents in the plane: each cell lists the
// pieces whose extent (widened by the touching distance) reaches into it, so
// two pieces whose extents meet share a cell. The cells are about as large as
// the median piece, coarser when the pieces would otherwise fill too many
// cells; a piece whose extent is not finite lies in no cell: it is listed on
// its own and taken as near every piece.
class PieceGrid {
public:
    explicit PieceGrid(const std::vector<Piece>& pieces) : pieces_(pieces) {
        std::vector<double> sizes;
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            if (!pieces[k].Finite()) {
                wild_.push_back(static_cast<int>(k));
                continue;
            }
            const Piece& h = pieces[k];
            x0_ = std::min(x0_, h.lo[0]), x1_ = std::max(x1_, h.hi[0]);
            y0_ = std::min(y0_, h.lo[1]), y1_ = std::max(y1_, h.hi[1]);
            sizes.push_back(std::max(h.hi[0] - h.lo[0], h.hi[1] - h.lo[1]));
        }
        if (sizes.empty()) return;
        x0_ -= 2 * kTouch, y0_ -= 2 * kTouch, x1_ += 2 * kTouch, y1_ += 2 * kTouch;
        const double count = static_cast<double>(sizes.size());
        std::nth_element(sizes.begin(), sizes.begin() + static_cast<std::ptrdiff_t>(sizes.size() / 2), sizes.end());
        const double w = x1_ - x0_, h = y1_ - y0_;
        // At most about as many cells as pieces, and no more along a side.
        cell_ = std::max({sizes[sizes.size() / 2], std::sqrt(w * h / count), std::max(w, h) / (count + 1)});
        if (!(cell_ > 0) || !std::isfinite(cell_)) cell_ = std::max(1.0, std::max(w, h));
        // Pieces far longer than most (long wires across the package) fill
        // many cells each: the cells grow until the lists hold a few entries a piece.
        const double most = 8 * count + 64;
        while (Entries() > most && cell_ < std::max(w, h)) cell_ *= 2;
        nx_ = Cell(x1_, x0_), ny_ = Cell(y1_, y0_);
        first_.assign(static_cast<std::size_t>((nx_ + 1) * (ny_ + 1) + 1), 0);
        ForEachFiniteCell([&](std::int64_t c, int) { ++first_[static_cast<std::size_t>(c) + 1]; });
        for (std::size_t c = 1; c < first_.size(); ++c) first_[c] += first_[c - 1];
        entries_.resize(static_cast<std::size_t>(first_.back()));
        std::vector<std::int64_t> at(first_.begin(), first_.end() - 1);
        ForEachFiniteCell([&](std::int64_t c, int k) {
            std::int64_t& next = at[static_cast<std::size_t>(c)];
            entries_[static_cast<std::size_t>(next++)] = k;
        });
    }

    // The pieces whose extents may meet piece k's (k itself among them, some
    // more than once): those of the cells it reaches into and those kept apart;
    // every piece when k's own extent is not a number.
    void Near(int k, std::vector<int>& out) const {
        out.clear();
        const Piece& p = pieces_[static_cast<std::size_t>(k)];
        if (!p.Finite() || cell_ == 0) {
            for (std::size_t q = 0; q < pieces_.size(); ++q) out.push_back(static_cast<int>(q));
            return;
        }
        out = wild_;
        ForCells(p, [&](std::int64_t c) {
            for (std::int64_t e = first_[static_cast<std::size_t>(c)]; e < first_[static_cast<std::size_t>(c) + 1]; ++e)
                out.push_back(entries_[static_cast<std::size_t>(e)]);
        });
    }

private:
    // The column (row) of a coordinate, from the grid's start.
    std::int64_t Cell(double v, double origin) const {
        const double c = std::floor((v - origin) / cell_);
        return static_cast<std::int64_t>(std::clamp(c, 0.0, 1e15));
    }
    template <class F>
    void ForCells(const Piece& h, F f) const {
        const std::int64_t cx0 = Cell(h.lo[0] - kTouch, x0_), cx1 = std::min(nx_, Cell(h.hi[0] + kTouch, x0_));
        const std::int64_t cy0 = Cell(h.lo[1] - kTouch, y0_), cy1 = std::min(ny_, Cell(h.hi[1] + kTouch, y0_));
        for (std::int64_t cy = cy0; cy <= cy1; ++cy)
            for (std::int64_t cx = cx0; cx <= cx1; ++cx) f(cy * (nx_ + 1) + cx);
    }
    template <class F>
    void ForEachFiniteCell(F f) const {
        for (std::size_t k = 0; k < pieces_.size(); ++k)
            if (pieces_[k].Finite()) ForCells(pieces_[k], [&](std::int64_t c) { f(c, static_cast<int>(k)); });
    }
    // The cell entries the pieces would take at the current cell size.
    double Entries() const {
        double n = 0;
        for (const Piece& p : pieces_) {
            if (!p.Finite()) continue;
            const auto cells = [&](int d, double origin) {
                return std::floor((p.hi[d] + kTouch - origin) / cell_) -
                       std::floor((p.lo[d] - kTouch - origin) / cell_) + 1;
            };
            n += cells(0, x0_) * cells(1, y0_);
        }
        return n;
    }

    const std::vector<Piece>& pieces_;
    std::vector<int> wild_;
    double x0_ = 1e300, x1_ = -1e300, y0_ = 1e300, y1_ = -1e300, cell_ = 0;
    std::int64_t nx_ = 0, ny_ = 0;  // the last column and row
    std::vector<std::int64_t> first_;  // of each cell's entries, and the end
    std::vector<int> entries_;
};
}  // namespace

bool SegmentBodiesMeet(const SegmentBody& a, const SegmentBody& b) { return Meet(MakeHull(a), MakeHull(b)); }

std::optional<LeadsMeeting> FirstLeadsMeeting(const PackageState& package) {
    const int n = package.LeadCount;
    // Every segment's extent, lead by lead in segment order (the solids are
    // made again where two extents meet: those of a hundred thousand leads
    // would hold over a hundred megabytes).
    std::vector<int> firstPiece(static_cast<std::size_t>(n) + 2, 0);  // of each lead, and the end
    const auto firstOf = [&](int i) { return firstPiece[static_cast<std::size_t>(i)]; };
    for (int i = 1; i <= n; ++i) firstPiece[static_cast<std::size_t>(i) + 1] = firstOf(i) + Segments(package.Leads[i]);
    std::vector<Piece> pieces(static_cast<std::size_t>(firstOf(n + 1)));
    const auto piece = [&](int k) -> Piece& { return pieces[static_cast<std::size_t>(k)]; };
    const auto solid = [&](const Piece& p) { return MakeHull(SegmentFrame(package.Leads[p.lead], p.segment)); };
    for (int i = 1; i <= n; ++i)
        for (int k = 1; k <= Segments(package.Leads[i]); ++k) {
            Piece& p = piece(firstOf(i) + k - 1);
            p.lead = i;
            p.segment = k;
            const Hull h = solid(p);
            std::copy(h.lo, h.lo + 3, p.lo);
            std::copy(h.hi, h.hi + 3, p.hi);
        }
    const PieceGrid grid(pieces);
    // Lead by lead, the pieces of later leads whose extents meet one of its
    // own, tried in the order of a search over all pairs (the other lead, the
    // own segment, the other's segment): the first pair that meets is the one
    // that search finds.
    struct Pair {
        int other, own;  // pieces
    };
    std::vector<int> near;
    std::vector<Pair> pairs;
    std::vector<Hull> own;
    for (int i = 1; i <= n; ++i) {
        const int first = firstOf(i), end = firstOf(i + 1);
        pairs.clear();
        for (int a = first; a < end; ++a) {
            grid.Near(a, near);
            std::sort(near.begin(), near.end());
            near.erase(std::unique(near.begin(), near.end()), near.end());
            for (int b : near)
                if (piece(b).lead > i && !ExtentsApart(piece(a), piece(b))) pairs.push_back({b, a});
        }
        if (pairs.empty()) continue;
        std::sort(pairs.begin(), pairs.end(), [&](const Pair& x, const Pair& y) {
            if (piece(x.other).lead != piece(y.other).lead) return piece(x.other).lead < piece(y.other).lead;
            return x.own != y.own ? x.own < y.own : x.other < y.other;
        });
        own.clear();
        for (int a = first; a < end; ++a) own.push_back(solid(piece(a)));
        for (const Pair& pr : pairs) {
            const Piece& q = piece(pr.other);
            if (Meet(own[static_cast<std::size_t>(pr.own - first)], solid(q)))
                return LeadsMeeting{i, pr.own - first + 1, q.lead, q.segment};
        }
    }
    return std::nullopt;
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
