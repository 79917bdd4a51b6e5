#include "package/extraction/capacitance_solver.h"

#include "package/extraction/panel_pair_integrals.h"
#include "package/extraction/pair_kernel.h"
#include "package/extraction/segment_body.h"
#include "package/extraction/symmetric_solve.h"
#include "util/eng_number.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
using panels::kNearFactor;
using panels::Mirror;
using panels::MomentPairIntegral;
using panels::PairIntegral;
using panels::Rect;
using panels::Vec;
constexpr double kEps0 = 8.85e-12;  // F/m
constexpr long double kFourPi = 12.566370614359172954L;

Vec Centre(const CapacitanceMesh& m, int k) { return {m.x[k], m.y[k], m.z[k]}; }
Rect PanelRect(const CapacitanceMesh& m, int k) {
    return {Centre(m, k), {m.e1x[k], m.e1y[k], m.e1z[k]}, {m.e2x[k], m.e2y[k], m.e2z[k]}, m.s1[k], m.s2[k]};
}
PairPoints Points(const CapacitanceMesh& m) { return {m.x.data(), m.y.data(), m.z.data(), m.area.data()}; }
// Each panel's second moments about its centre (xx, yy, zz, xy, xz, yz):
// s1² / 12 along e1 and s2² / 12 along e2.
struct Moments {
    std::vector<double> m[6];
    explicit Moments(const CapacitanceMesh& mesh) {
        const std::size_t n = mesh.x.size();
        for (std::vector<double>& v : m) v.resize(n);
        for (std::size_t k = 0; k < n; ++k) {
            const double a1 = mesh.s1[k] * mesh.s1[k] / 12, a2 = mesh.s2[k] * mesh.s2[k] / 12;
            const double e1[3] = {mesh.e1x[k], mesh.e1y[k], mesh.e1z[k]}, e2[3] = {mesh.e2x[k], mesh.e2y[k], mesh.e2z[k]};
            for (int e = 0; e < 6; ++e) {
                const int i = kMomentAxes[e][0], j = kMomentAxes[e][1];
                m[e][k] = a1 * e1[i] * e1[j] + a2 * e2[i] * e2[j];
            }
        }
    }
    void Into(PairPoints& p) const {
        for (int e = 0; e < 6; ++e) p.m[e] = m[e].data();
    }
};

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
// consecutive pairs that add to one matrix element, with that element, and
// no more runs than `most` (beyond them the second solve integrates its pairs
// itself), so that they take at most half the matrix's memory. When every run
// was kept, the second solve adds them lead pair by lead pair without looking
// for the near pairs again.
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
        if (!replay) {
            runs_.clear();
            leadPairRuns_.assign(1, 0);
            overflow_ = false;
        }
        run_ = 0;
        leadPair_ = 0;
        at_ = {};
        sum_ = 0;
        open_ = false;
    }
    bool Replaying() const { return replay_; }
    // Whether every run of the solve with the plane was kept.
    bool Whole() const { return !overflow_; }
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
            kept_ = run_ < runs_.size();
            if (kept_) v = runs_[run_].value;
            ++run_;
        }
        return kept_;
    }
    // Without it, every run kept: adds the next lead pair's runs to M, each to
    // its element, in the order they were met.
    void AddLeadPair(SymmetricMatrix& M) {
        for (std::size_t r = leadPairRuns_[leadPair_]; r < leadPairRuns_[leadPair_ + 1]; ++r) {
            const Run& k = runs_[r];
            const bool twice = k.h < 0;
            const int h = twice ? ~k.h : k.h;
            M.Row(k.g)[h] += k.value;
            if (twice) M.Row(h)[k.g] += k.value;
        }
        ++leadPair_;
    }
    // Runs never go on from one lead pair to the next.
    void EndLeadPair() {
        if (!replay_) {
            Close();
            leadPairRuns_.push_back(runs_.size());
        }
        at_ = {};
    }

private:
    // A kept run: its element (h complemented when the sum adds to both
    // halves of the matrix) and its sum.
    struct Run {
        int g = 0, h = 0;
        double value = 0;
    };
    void Close() {
        if (!open_) return;
        if (runs_.size() < most_ && runs_.size() == run_)
            runs_.push_back({at_.g, at_.twice ? ~at_.h : at_.h, sum_});
        else
            overflow_ = true;
        ++run_;
        sum_ = 0;
        open_ = false;
    }
    std::size_t most_;
    std::vector<Run> runs_;
    // Lead pair p's runs: leadPairRuns_[p] .. leadPairRuns_[p+1]-1.
    std::vector<std::size_t> leadPairRuns_;
    std::size_t run_ = 0, leadPair_ = 0;
    Element at_;
    double sum_ = 0;
    bool open_ = false, kept_ = false, replay_ = false, overflow_ = false;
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
    PairPoints pts = Points(mesh);
    const Moments moments(mesh);
    moments.Into(pts);
    const double twoH = 2 * groundHeight;
    const std::vector<Box> boxes = LeadBoxes(mesh, n);
    std::vector<double> diag(mesh.x.size());
    for (std::size_t k = 0; k < diag.size(); ++k) diag[k] = std::sqrt(mesh.s1[k] * mesh.s1[k] + mesh.s2[k] * mesh.s2[k]);
    const std::vector<RunBox> runs = RunBoxes(mesh.x.data(), mesh.y.data(), mesh.z.data(), diag);
    const FarField far(pts, mesh.ClusterFirst, mesh.GroupFirst, diag);
    std::vector<double> row, scratch;
    if (direct) direct->Start(!ground);
    const bool replay = direct && direct->Replaying();
    int done = 0;
    for (int i = 1; i <= n; ++i)
        for (int j = i; j <= n; ++j) {
            // Every unknown of i against each of j at the panel centres ...
            // (a lead's own pairs of unknowns once: the sums are symmetric) ...
            for (int g = mesh.LeadGroup[i]; g < mesh.LeadGroup[i + 1]; ++g) {
                const int h0 = i == j ? g : mesh.LeadGroup[j], h1 = mesh.LeadGroup[j + 1];
                row.resize(static_cast<std::size_t>(h1 - h0));
                if (ground)
                    far.Row<true, false>(g, h0, h1, 0.0, twoH, scratch, row.data());
                else
                    far.Row<false, false>(g, h0, h1, 0.0, 0.0, scratch, row.data());
                for (int h = h0; h < h1; ++h) {
                    const double v = row[static_cast<std::size_t>(h - h0)];
                    M.Row(g)[h] += v;
                    if (i == j && h != g) M.Row(h)[g] += v;
                }
            }
            // ... then the pairs close together (or close to the other's image)
            // put right (a lead's own pairs once, both ways, for both orders).
            if (replay && direct->Whole())
                direct->AddLeadPair(M);
            else if (Near(boxes[i], boxes[j]))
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
                                const double r = std::sqrt(r2);
                                const double D = std::max(diag[a], diag[b]);
                                const NearPairs::Element e{mesh.group[a], mesh.group[b], twice};
                                double v = 0;
                                if (near && !(replay && direct->Kept(e, v))) {
                                    const double own = PairIntegral(ra, rb, r, D) - MomentPairIntegral(ra, rb);
                                    if (direct && !replay) direct->Keep(e, own);
                                    v += own;
                                }
                                if (imageNear) {
                                    const double ri = std::sqrt(ri2);
                                    const Rect image = Mirror(rb, twoH);
                                    const double own = PairIntegral(ra, image, ri, D);
                                    v -= r > 0 ? own - MomentPairIntegral(ra, image) : own;
                                }
                                M.Row(mesh.group[a])[mesh.group[b]] += v;
                                if (twice) M.Row(mesh.group[b])[mesh.group[a]] += v;
                            });
            if (direct) direct->EndLeadPair();
            if (progress) progress(++done, pairs);
        }
    // The sums of a pair of different leads were taken one way only; a lead's
    // own went into both halves (the same sums added in other orders).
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
    // (A kept run takes two matrix elements' room.)
    NearPairs direct(static_cast<std::size_t>(unknowns) * static_cast<std::size_t>(unknowns) / 4);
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
