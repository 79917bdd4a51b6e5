#include "package/extraction/capacitance_solver.h"

#include "package/extraction/pair_kernel.h"
#include "util/eng_number.h"
#include "util/rounding.h"

#include <cmath>

namespace {
constexpr double kMeshFrequency = 3e9;        // Hz
constexpr double kLightSpeed = 3e11;          // mm/s
constexpr double kEps0 = 8.85e-12;            // F/m
constexpr long double kFourPi = 12.566370614359172954L;

struct PanelSink {
    CapacitanceMesh& m;
    void Add(double x, double y, double z, double area) {
        m.x.push_back(x);
        m.y.push_back(y);
        m.z.push_back(z);
        m.area.push_back(area);
    }
};

// Offsets of the four strips across a size s: -s/2 + (q - 1/2) s/4.
double Strip(double s, int q) { return -s / 2 + (q - 0.5) * s / 4; }

// A horizontal box along the heading u: its cell v of length cl, width w and
// thickness e, centred on c.
void HorizontalCell(PanelSink& out, double u, VectorType c, double cl, double w, double e) {
    const double su = std::sin(u), cu = std::cos(u);
    for (int q = 1; q <= 4; ++q)
        out.Add(c.x - su * w / 2, c.y + cu * w / 2, c.z - e / 2 + (q - 0.5) * e / 4, cl * e / 4);
    for (int q = 1; q <= 4; ++q) out.Add(c.x + su * Strip(w, q), c.y - cu * Strip(w, q), c.z + e / 2, cl * w / 4);
    for (int q = 1; q <= 4; ++q)
        out.Add(c.x + su * w / 2, c.y - cu * w / 2, c.z + e / 2 - (q - 0.5) * e / 4, cl * e / 4);
    for (int q = 1; q <= 4; ++q) out.Add(c.x + su * Strip(w, q), c.y - cu * Strip(w, q), c.z - e / 2, cl * w / 4);
}

// A vertical lead piece: the faces turned by the heading u of the lead's second
// segment.
void VerticalCell(PanelSink& out, double u, const VectorType& p, double cz, double cl, double w, double e) {
    const double su = std::sin(u), cu = std::cos(u);
    for (int q = 1; q <= 4; ++q)
        out.Add(p.x - cu * e / 2 + su * Strip(w, q), p.y + su * e / 2 + cu * Strip(w, q), cz, cl * w / 4);
    for (int q = 1; q <= 4; ++q)
        out.Add(p.x + su * w / 2 + cu * Strip(e, q), p.y + cu * w / 2 + su * Strip(e, q), cz, cl * e / 4);
    for (int q = 1; q <= 4; ++q)
        out.Add(p.x + cu * e / 2 + su * Strip(w, q), p.y - su * e / 2 + cu * Strip(w, q), cz, cl * w / 4);
    for (int q = 1; q <= 4; ++q)
        out.Add(p.x - su * w / 2 + cu * Strip(e, q), p.y - cu * w / 2 + su * Strip(e, q), cz, cl * e / 4);
}

// A ball or via cell: e along x, w along y.
void RoundCell(PanelSink& out, const VectorType& p, double cz, double cl, double w, double e) {
    for (int q = 1; q <= 4; ++q) out.Add(p.x - e / 2, p.y + Strip(w, q), cz, cl * w / 4);
    for (int q = 1; q <= 4; ++q) out.Add(p.x + Strip(e, q), p.y + w / 2, cz, cl * e / 4);
    for (int q = 1; q <= 4; ++q) out.Add(p.x + e / 2, p.y + Strip(w, q), cz, cl * w / 4);
    for (int q = 1; q <= 4; ++q) out.Add(p.x + Strip(e, q), p.y - w / 2, cz, cl * e / 4);
}

void MeshSegment(PanelSink& out, LeadType& lead, LeadSegmentType& t, double lambda) {
    const int nc = CapacitanceCellCount(t.long_line, lambda);
    t.nb_cell = nc;
    const double L = t.long_line, cl = L / nc;
    const bool vertical = t.typ == LeadRect && t.dir.z != 0;
    for (int v = 1; v <= nc; ++v) {
        const double cz = t.P1.z + (v - 0.5) * cl;
        if (t.typ == Ball || t.typ == Via) {
            RoundCell(out, t.P1, cz, cl, t.w, t.e);
        } else if (vertical) {
            const VectorType& d2 = lead.tronc_tab[2].dir;
            VerticalCell(out, ATan(d2.y, d2.x), t.P1, cz, cl, t.w, t.e);
        } else {
            const double u = ATan(t.dir.y, t.dir.x);
            const VectorType c{t.P1.x + std::cos(u) * (v - 0.5) * cl, t.P1.y + std::sin(u) * (v - 0.5) * cl, t.P1.z};
            double w = t.w, e = t.e;
            if (t.typ == Lead) {
                w = t.w - (t.w - t.w_end) * (2 * v - 1) / 2 * cl / L;
                e = t.e - (t.e - t.e_end) * (2 * v - 1) / 2 * cl / L;
            }
            HorizontalCell(out, u, c, cl, w, e);
        }
    }
}

PairPoints Points(const CapacitanceMesh& m) { return {m.x.data(), m.y.data(), m.z.data(), m.area.data()}; }
}  // namespace

int CapacitanceCellCount(double length, double lambda) {
    std::int64_t nc = Trunc(length / (lambda / 100));
    if (nc <= 1) nc += 1;
    if (nc > MaxCellsPerSegment) nc = MaxCellsPerSegment - 1;
    return static_cast<int>(nc);
}

CapacitanceMesh MeshCapacitancePanels(PackageState& package, double epsr) {
    const double lambda = kLightSpeed / (std::sqrt(epsr) * kMeshFrequency);
    const int n = package.LeadCount;
    CapacitanceMesh m;
    m.First.assign(static_cast<std::size_t>(n) + 2, 0);
    PanelSink out{m};
    for (int i = 1; i <= n; ++i) {
        m.First[i] = static_cast<int>(m.x.size());
        LeadType& lead = package.Leads[i];
        for (int k = 1; k <= lead.nb_tronc && k <= MaxSegmentsPerPin; ++k)
            MeshSegment(out, lead, lead.tronc_tab[k], lambda);
    }
    m.First[n + 1] = static_cast<int>(m.x.size());
    return m;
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

void ComputePotentialCoefficients(const PackageState& package, const CapacitanceMesh& mesh, double epsr, bool ground,
                                  double groundHeight, TDynamicMatrix& p,
                                  const std::function<void(int, int)>& progress) {
    const int n = package.LeadCount;
    const int pairs = static_cast<int>(Round(n * (n + 1.0L) / 2));
    std::vector<double> lateral(static_cast<std::size_t>(n) + 1, 0), eps(static_cast<std::size_t>(n) + 1, 0);
    for (int i = 1; i <= n; ++i) {
        const LeadType& lead = package.Leads[i];
        for (int k = 1; k <= lead.nb_tronc && k <= MaxSegmentsPerPin; ++k) {
            const LeadSegmentType& t = lead.tronc_tab[k];
            lateral[i] += t.section_lat;
            // The lead's permittivity is that of its last segment.
            eps[i] = EffectivePermittivity(t, epsr, t.P1.z);
        }
        if (!(lateral[i] > 0))
            throw ExtractionRefused("Lead " + std::to_string(i) + " (" + lead.name + ") has no lateral surface");
    }
    int done = 0;
    for (int i = 1; i <= n; ++i)
        for (int j = i; j <= n; ++j) {
            const double sum = PotentialKernel(mesh, i, j, ground, groundHeight);
            p[i][j] = static_cast<double>(1000.0L * sum / (kFourPi * eps[i] * kEps0 * lateral[i] * lateral[j]));
            if (progress) progress(++done, pairs);
        }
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
    PackageState& package = in.package;
    const int n = package.LeadCount;
    const bool ground = in.settings.groundPlane;
    const double groundHeight = ground ? ParseEngValue(in.settings.groundHeight) : 0.0;
    const CapacitanceMesh mesh = MeshCapacitancePanels(package, in.epsr);
    if (progress) progress(n, n);
    TDynamicMatrix p(static_cast<std::size_t>(n) + 1, std::vector<double>(static_cast<std::size_t>(n) + 1, 0.0));
    ComputePotentialCoefficients(package, mesh, in.epsr, ground, groundHeight, p, progress);
    for (int i = 2; i <= n; ++i)
        for (int j = 1; j < i; ++j) p[i][j] = p[j][i];
    InvertPotentialMatrix(p, n, matrix);
}
