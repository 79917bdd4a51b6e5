#include "package/extraction/inductance_solver.h"

#include "package/extraction/exact_integrals.h"
#include "package/extraction/pair_kernel.h"
#include "package/extraction/segment_body.h"
#include "util/eng_number.h"
#include "util/rounding.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>
#include <cmath>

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
// integrated exactly.
constexpr double kNearFactor = 2;

double Dot3(double ax, double ay, double az, double bx, double by, double bz) { return ax * bx + ay * by + az * bz; }

// The exact integrals already taken, by the sizes and offset of the two boxes
// (to 1e-9 mm): the filaments of a segment lie on a regular grid, so most
// pairs repeat one another.
class BoxPairCache {
public:
    double Get(double aw, double at, double al, double bw, double bt, double bl, double E, double P, double l3) {
        const std::array<std::int64_t, 9> key{Q(aw), Q(at), Q(al), Q(bw), Q(bt), Q(bl), Q(E), Q(P), Q(l3)};
        const auto it = map_.find(key);
        if (it != map_.end()) return it->second;
        const double v = BoxPairIntegral(aw, at, al, bw, bt, bl, E, P, l3);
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

// The exact 1/r integral of filaments a and b (mm^5), b's centre at zb (its
// image's when mirrored): NaN when their boxes are not parallel.
double ExactPair(const InductanceMesh& m, int a, int b, bool mirrored, double zb, BoxPairCache& cache) {
    const double s = mirrored ? -1 : 1;
    const double uxb = m.ux[b], uyb = m.uy[b], uzb = s * m.uz[b];
    const double wxb = m.wax[b], wyb = m.way[b], wzb = s * m.waz[b];
    const double txb = m.tax[b], tyb = m.tay[b], tzb = s * m.taz[b];
    const double txa = m.tax[a], tya = m.tay[a], tza = m.taz[a];
    const double wxa = m.wax[a], wya = m.way[a], wza = m.waz[a];
    constexpr double kParallel = 1 - 1e-9;
    if (std::fabs(Dot3(m.ux[a], m.uy[a], m.uz[a], uxb, uyb, uzb)) < kParallel) return NAN;
    double bw = 0, bt = 0;  // b's sizes along a's width and thickness
    if (std::fabs(Dot3(wxa, wya, wza, wxb, wyb, wzb)) > kParallel &&
        std::fabs(Dot3(txa, tya, tza, txb, tyb, tzb)) > kParallel) {
        bw = m.dw[b];
        bt = m.dt[b];
    } else if (std::fabs(Dot3(wxa, wya, wza, txb, tyb, tzb)) > kParallel &&
               std::fabs(Dot3(txa, tya, tza, wxb, wyb, wzb)) > kParallel) {
        bw = m.dt[b];
        bt = m.dw[b];
    } else {
        return NAN;
    }
    const double dx = m.x[b] - m.x[a], dy = m.y[b] - m.y[a], dz = zb - m.z[a];
    const double X = Dot3(dx, dy, dz, wxa, wya, wza), Y = Dot3(dx, dy, dz, txa, tya, tza),
                 Z = Dot3(dx, dy, dz, m.ux[a], m.uy[a], m.uz[a]);
    const double aw = m.dw[a], at = m.dt[a], al = m.dl[a], bl = m.dl[b];
    return cache.Get(aw, at, al, bw, bt, bl, X - bw / 2 + aw / 2, Y - bt / 2 + at / 2, Z - bl / 2 + al / 2);
}

double Size(const InductanceMesh& m, int k) { return std::max(m.dl[k], std::max(m.dw[k], m.dt[k])); }

// The extent of a lead's filaments in the plane, widened by its largest size.
struct Box {
    double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300, size = 0;
};
Box LeadBox(const InductanceMesh& m, int i) {
    Box b;
    for (int k = m.First[i]; k < m.First[i + 1]; ++k) {
        b.x0 = std::min(b.x0, m.x[k]);
        b.x1 = std::max(b.x1, m.x[k]);
        b.y0 = std::min(b.y0, m.y[k]);
        b.y1 = std::max(b.y1, m.y[k]);
        b.size = std::max(b.size, Size(m, k));
    }
    return b;
}
bool Near(const Box& a, const Box& b) {
    const double reach = kNearFactor * std::max(a.size, b.size) + a.size + b.size;
    return a.x0 - reach < b.x1 && b.x0 - reach < a.x1 && a.y0 - reach < b.y1 && b.y0 - reach < a.y1;
}

PairPoints Points(const InductanceMesh& m) {
    return {m.x.data(), m.y.data(), m.z.data(), m.w.data(), m.ux.data(), m.uy.data(), m.uz.data()};
}
}  // namespace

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
struct NearPairs {
    const InductanceMesh& m;
    std::vector<double> size;
    std::vector<RunBox> runs;
    BoxPairCache cache;
    explicit NearPairs(const InductanceMesh& mesh) : m(mesh), size(mesh.x.size()) {
        for (std::size_t k = 0; k < size.size(); ++k) size[k] = std::max(m.dl[k], std::max(m.dw[k], m.dt[k]));
        runs = RunBoxes(m.x.data(), m.y.data(), m.z.data(), size);
    }

    // What the exact integrals of the filament pairs of leads i and j close
    // together (or close to the other's image) add to the centre-point sum.
    double Correction(int i, int j, bool ground, double groundHeight) {
        const double least = ground ? m.MinFilamentSize / 10 : 0;
        const double twoH = 2 * groundHeight;
        long double total = 0;
        // A lead's own pairs once, counted for both orders (the integrals are symmetric).
        ForNearRuns(runs, m.First[i], m.First[i + 1], m.First[j], m.First[j + 1], kNearFactor, ground, twoH,
                    [&](int a, int b) {
                        if (i != j) {
                            total += Pair(a, b, ground, least, twoH);
                        } else if (b >= a) {
                            total += (b > a ? 2 : 1) * Pair(a, b, ground, least, twoH);
                        }
                    });
        return static_cast<double>(total);
    }

    double Pair(int a, int b, bool ground, double least, double twoH) {
        const double reach = kNearFactor * std::max(size[a], size[b]);
        const double dx = m.x[b] - m.x[a], dy = m.y[b] - m.y[a], dz = m.z[b] - m.z[a];
        const double D2 = dx * dx + dy * dy + dz * dz;
        const bool apart = D2 > least * least;  // what the centre-point sum took
        const double zi = -m.z[b] - twoH, sz = zi - m.z[a];
        const double Di2 = dx * dx + dy * dy + sz * sz;
        const bool near = D2 < reach * reach, imageNear = ground && (Di2 < reach * reach || !apart);
        if (!near && !imageNear) return 0;
        const double inv = 1 / (m.section[a] * m.section[b]);
        double total = 0;
        if (near) {
            const double p = Dot3(m.ux[a], m.uy[a], m.uz[a], m.ux[b], m.uy[b], m.uz[b]);
            const double exact = ExactPair(m, a, b, false, m.z[b], cache);
            if (!std::isnan(exact)) total += p * exact * inv - (apart && D2 > 0 ? p * m.w[a] * m.w[b] / std::sqrt(D2) : 0);
        }
        if (imageNear) {
            // The image current runs the other way along the plane, the same way across it.
            const double pi = Dot3(m.ux[a], m.uy[a], m.uz[a], -m.ux[b], -m.uy[b], m.uz[b]);
            const double exact = ExactPair(m, a, b, true, zi, cache);
            if (!std::isnan(exact)) total += pi * exact * inv - (apart ? pi * m.w[a] * m.w[b] / std::sqrt(Di2) : 0);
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
    std::vector<Box> boxes(static_cast<std::size_t>(n) + 1);
    for (int i = 1; i <= n; ++i) boxes[i] = LeadBox(mesh, i);
    NearPairs nearPairs(mesh);
    std::vector<double> diag(mesh.x.size());
    for (std::size_t k = 0; k < diag.size(); ++k)
        diag[k] = std::sqrt(mesh.dl[k] * mesh.dl[k] + mesh.dw[k] * mesh.dw[k] + mesh.dt[k] * mesh.dt[k]);
    const FarField far(Points(mesh), mesh.CellFirst, mesh.SegmentFirst, diag);
    const double least = ground ? mesh.MinFilamentSize / 10 : 0, twoH = 2 * groundHeight;
    int done = 0;
    for (int i = 1; i <= n; ++i)
        for (int j = i; j <= n; ++j) {
            // The centre-point sum (between cells for segments far apart), with
            // the filaments close together (or close to the other's image)
            // integrated exactly.
            double sum = 0;
            for (int s = mesh.LeadSegment[i]; s < mesh.LeadSegment[i + 1]; ++s)
                for (int t = mesh.LeadSegment[j]; t < mesh.LeadSegment[j + 1]; ++t)
                    sum += ground ? far.Sum<true, true>(s, t, least * least, twoH) : far.Sum<false, true>(s, t, 0.0, 0.0);
            matrix[i][j] = sum;
            if (Near(boxes[i], boxes[j])) matrix[i][j] += nearPairs.Correction(i, j, ground, groundHeight);
            if (progress) progress(++done, pairs);
        }
}
