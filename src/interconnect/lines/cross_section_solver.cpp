#include "interconnect/lines/cross_section_solver.h"

#include "util/rounding.h"
#include "util/scalar_math.h"
#include "util/vector_kernel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

constexpr double kFourPi = 12.566370614359172;
constexpr double kInductanceScale = 0.10000000306883219;  // 1.2566371 / (4 pi), to nH
constexpr double kPanelEps0 = 8.85e-12;

// Most points one line's mesh holds: 100 segments of 20 filaments.
constexpr int kMaxPoints = 100 * FilamentsPerSegment;
constexpr int kLanes = 8;

// One point p against the points q of b: the sum of wb[q] g(p, q), with g = 1/R,
// minus 1/R' to the image in z = 0 with a ground plane; a pair at distance 0
// adds nothing. The terms are computed first, as a map without branches, which
// vectorises; they are then added in kLanes partial sums (a
// single running sum would not vectorise: its additions cannot be reordered).
template <bool Ground>
inline double PointAgainstPoints(double px, double py, double pz, const double* __restrict bx,
                                 const double* __restrict by, const double* __restrict bz,
                                 const double* __restrict bw, int nb, double* __restrict terms) {
    for (int q = 0; q < nb; ++q) {
        const double dx = bx[q] - px, dy = by[q] - py, dz = bz[q] - pz;
        const double h2 = dx * dx + dy * dy;
        const double r2 = h2 + dz * dz;
        // 1 for a pair apart, 0 for a pair at distance 0, whose distances are
        // then raised by 1 so that nothing divides by zero.
        const double apart = static_cast<double>(r2 > 0);
        double g = 1.0 / std::sqrt(r2 + (1.0 - apart));
        if constexpr (Ground) {
            const double sz = bz[q] + pz;
            g -= 1.0 / std::sqrt(h2 + sz * sz + (1.0 - apart));
        }
        terms[q] = apart * bw[q] * g;
    }
    double lanes[kLanes] = {};
    int q = 0;
    for (; q + kLanes <= nb; q += kLanes)
        for (int l = 0; l < kLanes; ++l) lanes[l] += terms[q + l];
    double sum = 0;
    for (; q < nb; ++q) sum += terms[q];
    for (int l = 0; l < kLanes; ++l) sum += lanes[l];
    return sum;
}

// Sum over p of a and q of b of wa[p] wb[q] g(p, q), b's points shifted by (ox, oy).
RUDEVI_VECTOR_LOOP double WeightedPairSumLoop(const double* __restrict ax, const double* __restrict ay,
                                              const double* __restrict az, const double* __restrict aw, int na,
                                              const double* __restrict bx, const double* __restrict by,
                                              const double* __restrict bz, const double* __restrict bw, int nb,
                                              double ox, double oy, bool ground) {
    double terms[kMaxPoints];
    double total = 0;
    for (int p = 0; p < na; ++p) {
        const double px = ax[p] - ox, py = ay[p] - oy, pz = az[p];
        total += aw[p] * (ground ? PointAgainstPoints<true>(px, py, pz, bx, by, bz, bw, nb, terms)
                                 : PointAgainstPoints<false>(px, py, pz, bx, by, bz, bw, nb, terms));
    }
    return total;
}

double WeightedPairSum(const double* ax, const double* ay, const double* az, const double* aw, int na, const double* bx,
                       const double* by, const double* bz, const double* bw, int nb, double ox, double oy,
                       bool ground) {
    return RunVectorLoop<WeightedPairSumLoop>(ax, ay, az, aw, na, bx, by, bz, bw, nb, ox, oy, ground);
}

// The double sum over two meshes. When both are translates of one segment
// along the same direction with the same segment length and count, a pair of
// segments depends only on the difference of their indices, so the sum over
// n^2 segment pairs is taken as 2n - 1 offsets, each weighted by how often it
// occurs; otherwise every segment pair is summed.
double MeshPairSum(const MeshPoints& a, const MeshPoints& b, int na, int nb, bool ground) {
    const bool translates = na == nb && a.segmentLength == b.segmentLength && a.dir.x == b.dir.x &&
                            a.dir.y == b.dir.y && a.perSegment == b.perSegment;
    if (!translates)
        return WeightedPairSum(a.x.data(), a.y.data(), a.z.data(), a.weight.data(), na * a.perSegment, b.x.data(),
                               b.y.data(), b.z.data(), b.weight.data(), nb * b.perSegment, 0, 0, ground);
    const int k = a.perSegment;
    // Segment centres step by (sx, sy); b's segment t + d against a's segment t
    // is b's first segment shifted by d steps against a's first.
    const double sx = na > 1 ? a.x[static_cast<std::size_t>(k)] - a.x[0] : 0;
    const double sy = na > 1 ? a.y[static_cast<std::size_t>(k)] - a.y[0] : 0;
    double total = 0;
    for (int d = -(na - 1); d <= na - 1; ++d) {
        const double count = na - std::abs(d);
        total += count * WeightedPairSum(a.x.data(), a.y.data(), a.z.data(), a.weight.data(), k, b.x.data(),
                                         b.y.data(), b.z.data(), b.weight.data(), k, d * sx, d * sy, ground);
    }
    return total;
}

struct SegmentFrame {
    double cosT, sinT, s;
    int n;
};

SegmentFrame Frame(const LineSegmentType& t, int n) {
    const double theta = PhaseAngle(t.dir.y, t.dir.x);
    return {std::cos(theta), std::sin(theta), t.long_line / n, n};
}

Point3DType SegmentCentre(const LineSegmentType& t, const SegmentFrame& f, int seg) {
    const double along = (seg - 0.5) * f.s;
    return {t.P1.x + along * f.cosT, t.P1.y + along * f.sinT, t.P1.z};
}

}  // namespace

void MeshPoints::Start(int segmentCount, int pointsPerSegment, double length, Point3DType direction) {
    segments = segmentCount;
    perSegment = pointsPerSegment;
    segmentLength = length;
    dir = direction;
    const auto n = static_cast<std::size_t>(segmentCount * pointsPerSegment);
    x.assign(n, 0);
    y.assign(n, 0);
    z.assign(n, 0);
    weight.assign(n, 0);
}

CurrentFilament FilamentBuffer::Filament(int i, int t, int k) const {
    const MeshPoints& m = line.at(static_cast<std::size_t>(i - 1));
    const auto at = static_cast<std::size_t>((t - 1) * m.perSegment + (k - 1));
    return {{m.x.at(at), m.y.at(at), m.z.at(at)}, m.dir, m.weight.at(at)};
}

ChargePanel PanelBuffer::Panel(int i, int t, int k) const {
    const MeshPoints& m = line.at(static_cast<std::size_t>(i - 1));
    const auto at = static_cast<std::size_t>((t - 1) * m.perSegment + (k - 1));
    return {{m.x.at(at), m.y.at(at), m.z.at(at)}, m.weight.at(at)};
}

void MeshLineFilaments(LineRecord& Lines, FilamentBuffer& Filaments, int N, bool GndPlane) {
    for (int i = 1; i <= N; ++i) {
        LineSegmentType& t = Lines(i).tronc_tab;
        const double dw = t.w / 5, de = t.e / 4;
        const double s0 = (GndPlane ? 7 : 5) * std::min(dw, de) / 2;
        int n = RoundToInt(static_cast<long double>(t.long_line) / s0 + 1);
        if (n == 1) n = 2;
        if (n > 100) n = 99;
        const SegmentFrame f = Frame(t, n);
        MeshPoints& m = Filaments.line[static_cast<std::size_t>(i - 1)];
        m.Start(n, FilamentsPerSegment, f.s, t.dir);
        std::size_t at = 0;
        for (int seg = 1; seg <= n; ++seg) {
            const Point3DType c = SegmentCentre(t, f, seg);
            for (int a = 1; a <= 4; ++a)
                for (int b = 1; b <= 5; ++b, ++at) {
                    m.x[at] = c.x - f.sinT * t.w / 2 + f.sinT * (2 * b - 1) * t.w / 10;
                    m.y[at] = c.y + f.cosT * t.w / 2 - f.cosT * (2 * b - 1) * t.w / 10;
                    m.z[at] = c.z - t.e / 2 + (2 * a - 1) * t.e / 8;
                    m.weight[at] = dw * de * f.s;
                }
        }
        t.nb_cell = n;
        t.nb_mailles_per_cell = FilamentsPerSegment;
    }
}

double FilamentInductanceSum(const LineSegmentType& a, const LineSegmentType& b, const MeshPoints& fa, const MeshPoints& fb,
                             bool GndPlane) {
    // Every filament of a line carries the line's direction: the dot product
    // is one factor of the whole sum.
    const double dot = DotProduct3D(a.dir, b.dir);
    const double sum = MeshPairSum(fa, fb, a.nb_cell, b.nb_cell, GndPlane);
    return dot * sum / (a.section * b.section);
}

void ComputeLineInductances(LineRecord& Lines, int N, bool GndPlane, MatrixRealRecord& L) {
    auto filaments = std::make_unique<FilamentBuffer>();
    MeshLineFilaments(Lines, *filaments, N, GndPlane);
    for (int i = 1; i <= N; ++i)
        for (int j = i; j <= N; ++j) {
            const LineSegmentType& a = Lines(i).tronc_tab;
            const LineSegmentType& b = Lines(j).tronc_tab;
            L(i, j) = 0;
            if (std::fabs(DotProduct3D(a.dir, b.dir)) > 0.15)
                L(i, j) = FilamentInductanceSum(a, b, filaments->line[static_cast<std::size_t>(i - 1)],
                                                filaments->line[static_cast<std::size_t>(j - 1)], GndPlane);
            L(i, j) *= kInductanceScale;
        }
    for (int i = 1; i <= N; ++i)
        for (int j = 1; j < i; ++j) L(i, j) = L(j, i);
}

void MeshLinePanels(LineRecord& Lines, PanelBuffer& Panels, int N, double Freq, double Epsr) {
    const double lambda = 3e11 / (Freq * std::sqrt(Epsr));
    for (int i = 1; i <= N; ++i) {
        LineSegmentType& t = Lines(i).tronc_tab;
        int n = TruncToInt(static_cast<long double>(t.long_line) / (lambda / 1000));
        if (n < 2) n = 2;
        if (n > 100) n = 99;
        const SegmentFrame f = Frame(t, n);
        t.nb_cell = n;
        const double ux = -f.sinT, uy = f.cosT;
        MeshPoints& m = Panels.line[static_cast<std::size_t>(i - 1)];
        m.Start(n, PanelsPerSegment, f.s, t.dir);
        std::size_t at = 0;
        const auto put = [&](const Point3DType& c, double lateral, double z, double area) {
            m.x[at] = c.x + lateral * ux;
            m.y[at] = c.y + lateral * uy;
            m.z[at] = z;
            m.weight[at] = area;
            ++at;
        };
        for (int seg = 1; seg <= n; ++seg) {
            const Point3DType c = SegmentCentre(t, f, seg);
            const double sideArea = f.s * t.e / 4, faceArea = f.s * t.w / 4;
            for (int a = 1; a <= 4; ++a) put(c, t.w / 2, c.z - t.e / 2 + (a - 0.5) * t.e / 4, sideArea);
            for (int a = 1; a <= 4; ++a) put(c, t.w / 2 - (a - 0.5) * t.w / 4, c.z + t.e / 2, faceArea);
            for (int a = 1; a <= 4; ++a) put(c, -t.w / 2, c.z + t.e / 2 - (a - 0.5) * t.e / 4, sideArea);
            for (int a = 1; a <= 4; ++a) put(c, t.w / 2 - (a - 0.5) * t.w / 4, c.z - t.e / 2, faceArea);
        }
    }
}

double PanelPotentialSum(const LineSegmentType& a, const LineSegmentType& b, const MeshPoints& pa, const MeshPoints& pb,
                         bool GndPlane) {
    return MeshPairSum(pa, pb, a.nb_cell, b.nb_cell, GndPlane);
}

double LineEffectivePermittivity(const LineSegmentType& section, double H, double Epsr) {
    const double w = section.w;
    const double narrow = 1 - 0.01 * w / H;
    return (Epsr + 1) / 2 + (Epsr - 1) / 2 * (1 / std::sqrt(1 + 12 * H / w) + 0.04 * narrow * narrow);
}

namespace {
int HalfRows(int N) { return N % 2 == 0 ? N / 2 : N / 2 + 1; }
}  // namespace

void ComputeLinePotentials(const LineRecord& Lines, const PanelBuffer& Panels, int N, MatrixRealRecord& P,
                           double Epsr, bool GndPlane) {
    const double H = Lines(1).tronc_tab.P1.z;
    for (int i = 1; i <= HalfRows(N); ++i) {
        const LineSegmentType& a = Lines(i).tronc_tab;
        const double eeff = LineEffectivePermittivity(a, H, Epsr);
        for (int j = i; j <= N + 1 - i; ++j) {
            const LineSegmentType& b = Lines(j).tronc_tab;
            const double sum = PanelPotentialSum(a, b, Panels.line[static_cast<std::size_t>(i - 1)],
                                                 Panels.line[static_cast<std::size_t>(j - 1)], GndPlane);
            P(i, j) = 1000 * sum / (kFourPi * eeff * kPanelEps0 * a.section_lat * b.section_lat);
        }
    }
}

bool ComputeLineCapacitances(LineRecord& Lines, int N, bool GndPlane, MatrixRealRecord& C, double Freq,
                             double Epsr) {
    auto panels = std::make_unique<PanelBuffer>();
    MeshLinePanels(Lines, *panels, N, Freq, Epsr);
    MatrixRealRecord P;
    ComputeLinePotentials(Lines, *panels, N, P, Epsr, GndPlane);
    const int hc = HalfRows(N);
    for (int i = 1; i <= N; ++i)
        for (int j = i; j <= N; ++j)
            if (i > hc || j > N + 1 - i) P(i, j) = P(N + 1 - j, N + 1 - i);
    for (int i = 1; i <= N; ++i)
        for (int j = 1; j < i; ++j) P(i, j) = P(j, i);
    const bool invertible = MatrixRealInverse(P, C, N, N);
    for (int i = 1; i <= N; ++i)
        for (int j = 1; j <= N; ++j) C(i, j) = std::fabs(C(i, j)) * 1e15;
    return invertible;
}
