#include "package/extraction/inductance_solver.h"

#include "package/extraction/pair_kernel.h"
#include "util/eng_number.h"
#include "util/rounding.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kCos5 = 0.99619469809174553;  // cos(pi/36)
constexpr double kSin5 = 0.087155742747658174;  // sin(pi/36)
constexpr double kTan5 = 0.087488663525924007;  // tan(pi/36)

// The aspect loop: the larger filament size is refined until dW/dT lies
// strictly between 1/4 and 4.
void Aspect(FilamentGridType& g, double w, double e) {
    while (!(0.25 < g.dW / g.dT && g.dW / g.dT < 4)) {
        if (g.dW > g.dT) {
            g.dW = w / ++g.nW;
        } else {
            g.dT = e / ++g.nT;
        }
    }
}

struct FilamentSink {
    InductanceMesh& m;
    double section;  // of the segment being meshed
    void Add(double x, double y, double z, const VectorType& u, double weight) {
        m.x.push_back(x);
        m.y.push_back(y);
        m.z.push_back(z);
        m.ux.push_back(u.x);
        m.uy.push_back(u.y);
        m.uz.push_back(u.z);
        m.w.push_back(weight / section);
    }
};

// Offsets of filament m of n across a size s, and t across e.
double Offset(int k, double s, int n) { return (2 * k - 1) * s / (2 * n); }

void MeshSegment(FilamentSink& out, const LeadType& lead, LeadSegmentType& t, const FilamentGridType& g, int nc) {
    const double L = t.long_line, cl = L / nc;
    const int nW = g.nW, nT = g.nT;
    const double weight = g.dW * g.dT * cl;
    switch (t.typ) {
    case Lead:
    case LeadRect:
        if (t.typ == LeadRect && t.dir.z != 0) {
            // Vertical: the section turned by the direction of the lead's second segment.
            const double d2x = lead.tronc_tab[2].dir.x, d2y = lead.tronc_tab[2].dir.y;
            const double w = t.w, e = t.e;
            const double x0 = t.P1.x - (w / 2) * d2y - (e / 2) * d2x, y0 = t.P1.y - (w / 2) * d2x - (e / 2) * d2y;
            for (int v = 1; v <= nc; ++v) {
                const double cz = t.P1.z + (v - 0.5) * cl;
                for (int ti = 1; ti <= nT; ++ti)
                    for (int m = 1; m <= nW; ++m) {
                        const double a = Offset(m, w, nW), b = Offset(ti, e, nT);
                        out.Add(x0 + a * d2y + b * d2x, y0 + a * d2x + b * d2y, cz, t.dir, weight);
                    }
            }
            break;
        }
        {
            const double u = ATan(t.dir.y, t.dir.x), su = std::sin(u), cu = std::cos(u);
            for (int v = 1; v <= nc; ++v) {
                double w = t.w, e = t.e, wt = weight;
                if (t.typ == Lead) {
                    w = t.w - (t.w - t.w_end) * (2 * v - 1) / 2 * cl / L;
                    e = t.e - (t.e - t.e_end) * (2 * v - 1) / 2 * cl / L;
                    wt = w * e * cl / (nW * nT);
                }
                const double cx = t.P1.x + cu * (v - 0.5) * cl, cy = t.P1.y + su * (v - 0.5) * cl, cz = t.P1.z;
                const double x0 = cx - su * w / 2, y0 = cy + cu * w / 2, z0 = cz - e / 2;
                for (int ti = 1; ti <= nT; ++ti)
                    for (int m = 1; m <= nW; ++m) {
                        const double a = Offset(m, w, nW), b = Offset(ti, e, nT);
                        out.Add(x0 + su * a, y0 - cu * a, z0 + b, t.dir, wt);
                    }
            }
        }
        break;
    case Ball:
    case Via:
        for (int v = 1; v <= nc; ++v) {
            const double cz = t.P1.z + (v - 0.5) * cl;
            const double x0 = t.P1.x - t.w / 2, y0 = t.P1.y - t.e / 2;
            for (int ti = 1; ti <= nT; ++ti)
                for (int m = 1; m <= nW; ++m)
                    out.Add(x0 + Offset(m, t.w, nW), y0 + Offset(ti, t.e, nT), cz, t.dir, weight);
        }
        break;
    case Bonding: {
        const double u = ATan(t.dir.y, t.dir.x), su = std::sin(u), cu = std::cos(u);
        const double w = t.w, e = t.e;
        for (int v = 1; v <= nc; ++v) {
            const double s = (v - 0.5) * cl;
            const double cx = t.P1.x + kCos5 * cu * s, cy = t.P1.y + kCos5 * su * s, cz = t.P1.z + kSin5 * s;
            const double x0 = cx - su * w / 2 + cu * kSin5 * e / 2, y0 = cy + cu * w / 2 + su * kSin5 * e / 2,
                         z0 = cz - kCos5 * e / 2;
            for (int ti = 1; ti <= nT; ++ti)
                for (int m = 1; m <= nW; ++m) {
                    const double a = Offset(m, w, nW), b = Offset(ti, e, nT);
                    out.Add(x0 + su * a + cu * kSin5 * b, y0 - cu * a + su * kSin5 * b, z0 + kCos5 * b, t.dir,
                            weight);
                }
        }
        // The end cell: a vertical drop of tan 5 deg L at the far end.
        const double cx = t.P1.x + cu * L, cy = t.P1.y + su * L, cz = t.P1.z + kTan5 * L / 2;
        const double x0 = cx - w / 2 - e / 2, y0 = cy - w / 2 - e / 2;
        const VectorType down{0, 0, -1};
        for (int ti = 1; ti <= nT; ++ti)
            for (int m = 1; m <= nW; ++m)
                out.Add(x0 + Offset(m, w, nW), y0 + Offset(ti, e, nT), cz, down, kTan5 * g.dW * g.dT * L);
        break;
    }
    }
}

PairPoints Points(const InductanceMesh& m) {
    return {m.x.data(), m.y.data(), m.z.data(), m.w.data(), m.ux.data(), m.uy.data(), m.uz.data()};
}
}  // namespace

FilamentGridType FilamentGrid(const LeadSegmentType& t) {
    const double w = t.w, e = t.e, L = t.long_line;
    FilamentGridType g;
    g.dW = w / g.nW;
    g.dT = e / g.nT;
    if (L > g.dW && L > g.dT) {
        Aspect(g, w, e);
    } else {
        while (!(g.dW < L && g.dT < L)) {
            if (g.dW >= L) {
                g.dW = w / ++g.nW;
            } else {
                g.dT = e / ++g.nT;
            }
        }
        Aspect(g, w, e);
    }
    if (g.nW * g.nT > MaxFilamentsPerCell) {
        if (g.nW > g.nT) {
            g.nW = RoundToInt(static_cast<long double>(MaxFilamentsPerCell) / g.nT);
        } else {
            g.nT = RoundToInt(static_cast<long double>(MaxFilamentsPerCell) / g.nW);
        }
        // Rounding up can still leave one row too many (7 x 3): the larger count
        // gives way.
        if (g.nW * g.nT > MaxFilamentsPerCell) {
            if (g.nW >= g.nT) {
                g.nW = MaxFilamentsPerCell / g.nT;
            } else {
                g.nT = MaxFilamentsPerCell / g.nW;
            }
        }
        g.dW = w / g.nW;
        g.dT = e / g.nT;
    }
    return g;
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

InductanceMesh MeshInductanceCells(PackageState& package, bool groundPlane,
                                   const std::function<void(int, int)>& progress) {
    const int n = package.LeadCount;
    InductanceMesh m;
    m.First.assign(static_cast<std::size_t>(n) + 2, 0);
    for (int i = 1; i <= n; ++i) {
        m.First[i] = static_cast<int>(m.x.size());
        LeadType& lead = package.Leads[i];
        for (int k = 1; k <= lead.nb_tronc && k <= MaxSegmentsPerPin; ++k) {
            LeadSegmentType& t = lead.tronc_tab[k];
            if (!(t.section > 0 && t.w > 0 && t.e > 0))
                throw ExtractionRefused("Lead " + std::to_string(i) + " (" + lead.name + "), segment " +
                                        std::to_string(k) + " has no section");
            // A segment of no length carries no current path: it adds nothing.
            if (!(t.long_line > 0)) {
                t.nb_cell = t.nb_mailles_per_cell = 0;
                continue;
            }
            const FilamentGridType g = FilamentGrid(t);
            m.MinFilamentSize = std::min(m.MinFilamentSize, std::min(g.dW, g.dT));
            const int nc = InductanceCellCount(t, g, groundPlane);
            t.nb_mailles_per_cell = g.nW * g.nT;
            t.nb_cell = t.typ == Bonding ? nc + 1 : nc;
            FilamentSink out{m, t.section};
            MeshSegment(out, lead, t, g, nc);
        }
        if (progress) progress(i, n);
    }
    m.First[n + 1] = static_cast<int>(m.x.size());
    return m;
}

double PartialInductanceKernel(const InductanceMesh& mesh, int a, int b, bool ground, double groundHeight) {
    const PairPoints p = Points(mesh);
    const int a0 = mesh.First[a], a1 = mesh.First[a + 1], b0 = mesh.First[b], b1 = mesh.First[b + 1];
    if (!ground) return PairSum<false, true>(p, a0, a1, p, b0, b1, 0.0, 0.0);
    const double least = mesh.MinFilamentSize / 10;
    return PairSum<true, true>(p, a0, a1, p, b0, b1, least * least, 2 * groundHeight);
}

void SolveInductance(PackageState& package, const ExtractionSettings& settings, TDynamicMatrix& matrix,
                     const std::function<void(int, int)>& progress) {
    const int n = package.LeadCount;
    const bool ground = settings.groundPlane;
    const double groundHeight = ground ? ParseEngValue(settings.groundHeight) : 0.0;
    const InductanceMesh mesh = MeshInductanceCells(package, ground, progress);
    const int pairs = static_cast<int>(Round(n * (n + 1.0L) / 2));
    int done = 0;
    for (int i = 1; i <= n; ++i)
        for (int j = i; j <= n; ++j) {
            matrix[i][j] = PartialInductanceKernel(mesh, i, j, ground, groundHeight);
            if (progress) progress(++done, pairs);
        }
}
