#include "nearfield/loops/loop_inductance.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTiny = std::numeric_limits<double>::min();

// The filaments of a loop in flat arrays, each with the direction of its
// segment: the inner sums then run over one long contiguous range, and the
// segment-pair dot product d_i . d_k splits into the three components of d_i
// times sums weighted by the components of d_k.
struct FilamentArrays {
    std::vector<double> x, y, z, w, dx, dy, dz;
    int perSegment = 0;
    int segments = 0;
};

FilamentArrays Flatten(const Loop_Type& loop, int segments) {
    FilamentArrays f;
    f.segments = std::clamp(segments, 0, std::min<int>(loop.nbTroncon, static_cast<int>(loop.Tronc.size())));
    f.perSegment = std::clamp(loop.nbMaillesPerTronc, 0, kLoopMaxFilaments);
    const std::size_t n = static_cast<std::size_t>(f.segments) * static_cast<std::size_t>(f.perSegment);
    for (auto* v : {&f.x, &f.y, &f.z, &f.w, &f.dx, &f.dy, &f.dz}) v->reserve(n);
    for (int i = 0; i < f.segments; ++i) {
        const LoopTronc_Type& t = loop.Tronc[static_cast<std::size_t>(i)];
        for (int p = 0; p < f.perSegment; ++p) {
            const LoopMaille_Type& m = t.Maille[static_cast<std::size_t>(p)];
            f.x.push_back(m.position.x);
            f.y.push_back(m.position.y);
            f.z.push_back(m.position.z);
            f.w.push_back(m.weight);
            f.dx.push_back(t.direction.x);
            f.dy.push_back(t.direction.y);
            f.dz.push_back(t.direction.z);
        }
    }
    return f;
}

// The sums over the filaments q0..q1-1 of b of d_q w_q / |r - r_q|, zero
// distances skipped; with the image, the mirrored filament (x, y, -z) carrying
// (-dx, -dy, dz) is added likewise. Added to sx, sy, sz.
#if defined(__GNUC__) && defined(__x86_64__) && !defined(__clang__)
// Wider vectors where the processor has them, chosen when the program loads.
__attribute__((target_clones("avx2", "default")))
#endif
void InnerSums(const FilamentArrays& b, std::size_t q0, std::size_t q1, double px, double py, double pz, bool image,
               double& sx, double& sy, double& sz) {
    const double* bx = b.x.data();
    const double* by = b.y.data();
    const double* bz = b.z.data();
    const double* bw = b.w.data();
    const double* dx = b.dx.data();
    const double* dy = b.dy.data();
    const double* dz = b.dz.data();
    double ax = 0, ay = 0, az = 0;
#pragma omp simd reduction(+ : ax, ay, az)
    for (std::size_t q = q0; q < q1; ++q) {
        const double ex = px - bx[q], ey = py - by[q], ez = pz - bz[q];
        const double d2 = ex * ex + ey * ey + ez * ez;
        // A filament with itself (distance 0) weighs 0; the root of a positive
        // value and the mask keep the loop free of branches.
        const double r = std::sqrt(std::max(d2, kTiny));
        const double s = bw[q] * static_cast<double>(d2 > 0) / r;
        ax += dx[q] * s;
        ay += dy[q] * s;
        az += dz[q] * s;
    }
    if (image) {
#pragma omp simd reduction(+ : ax, ay, az)
        for (std::size_t q = q0; q < q1; ++q) {
            const double ex = px - bx[q], ey = py - by[q], ez = pz + bz[q];
            const double d2 = ex * ex + ey * ey + ez * ez;
            // A filament with itself (distance 0) weighs 0; the root of a positive
        // value and the mask keep the loop free of branches.
        const double r = std::sqrt(std::max(d2, kTiny));
        const double s = bw[q] * static_cast<double>(d2 > 0) / r;
            ax -= dx[q] * s;
            ay -= dy[q] * s;
            az += dz[q] * s;
        }
    }
    sx += ax;
    sy += ay;
    sz += az;
}

int SegmentsOf(const Loop_Type& a, int firstSegments) {
    return firstSegments > 0 ? std::min(firstSegments, a.nbTroncon) : a.nbTroncon;
}

double Section(const Loop_Type& l) { return l.Tronc.empty() ? 0.0 : l.Tronc.front().section; }

// Segments along a side of a rectangle: the side's share of the segment count,
// at least one (a side without segments leaves the loop open); a share that is
// not a finite number gives one.
int SideSegments(double share) {
    if (!std::isfinite(share) || share < 1) return 1;
    return static_cast<int>(std::min(std::floor(share), double(kLoopMaxSegments)));
}

int CappedMesh(int mesh) { return std::min(mesh, kLoopMaxSegments); }

// One straight piece of the wire's axis: start, unit direction of the current
// and length.
struct AxisSegment {
    Point3DType s{}, u{};
    double l = 0;
};

AxisSegment AxisOf(const LoopTronc_Type& t, bool image) {
    AxisSegment a;
    Point3DType e = t.end;
    a.s = t.start;
    if (image) {
        a.s.z = -a.s.z;
        e.z = -e.z;
    }
    a.l = Distance3D(a.s, e);
    if (a.l > 0) a.u = {(e.x - a.s.x) / a.l, (e.y - a.s.y) / a.l, (e.z - a.s.z) / a.l};
    return a;
}

Point3DType At(const AxisSegment& a, double t) { return {a.s.x + t * a.u.x, a.s.y + t * a.u.y, a.s.z + t * a.u.z}; }

// The integral along segment k of 1 / sqrt(|p - r|^2 + a^2): the distance from
// the axis point p to the wire's surface current, in closed form.
double LineKernel(const Point3DType& p, const AxisSegment& k, double a2) {
    const double dx = p.x - k.s.x, dy = p.y - k.s.y, dz = p.z - k.s.z;
    const double t0 = dx * k.u.x + dy * k.u.y + dz * k.u.z;
    const double rho2 = std::max(dx * dx + dy * dy + dz * dz - t0 * t0, 0.0);
    const double c = std::sqrt(rho2 + a2);
    return std::asinh((k.l - t0) / c) + std::asinh(t0 / c);
}

// Eight-point Gauss-Legendre rule on [-1, 1].
constexpr double kGaussX[4] = {0.1834346424956498, 0.5255324099163290, 0.7966664774136267, 0.9602898564975363};
constexpr double kGaussW[4] = {0.3626837833783620, 0.3137066959683189, 0.2223810344533745, 0.1012285362903763};

double OuterGauss(const AxisSegment& i, double t0, double t1, const AxisSegment& k, double a2) {
    const double h = (t1 - t0) / 2, m = (t0 + t1) / 2;
    double sum = 0;
    for (int g = 0; g < 4; ++g)
        sum += kGaussW[g] * (LineKernel(At(i, m - h * kGaussX[g]), k, a2) + LineKernel(At(i, m + h * kGaussX[g]), k, a2));
    return sum * h;
}

// The double integral over segments i and k of 1 / sqrt(r^2 + a^2). The same
// segment has its closed form; a segment far away takes the midpoint rule of
// the outer integral; one that touches i (a neighbour of the chain) takes
// intervals halving towards the common point down to the wire radius, where
// the integrand changes fastest; the rest take the Gauss rule.
double PairIntegral(const AxisSegment& i, const AxisSegment& k, double a, bool same) {
    const double a2 = a * a;
    if (same) return 2 * (i.l * std::asinh(i.l / a) - std::sqrt(i.l * i.l + a2) + a);
    if (!(i.l > 0) || !(k.l > 0)) return 0;
    const Point3DType ie = At(i, i.l), ke = At(k, k.l);
    const double span = std::max(i.l, k.l);
    const double centres = Distance3D(At(i, i.l / 2), At(k, k.l / 2));
    if (centres > 8 * span) return i.l * LineKernel(At(i, i.l / 2), k, a2);
    const double touch = 1e-9 * span;
    const bool atStart = std::min(Distance3D(i.s, k.s), Distance3D(i.s, ke)) < touch;
    const bool atEnd = std::min(Distance3D(ie, k.s), Distance3D(ie, ke)) < touch;
    if (!atStart && !atEnd) return OuterGauss(i, 0, i.l, k, a2);
    // Interval bounds measured from the common point.
    double sum = 0, far = i.l, near = i.l / 2;
    for (int n = 0; n < 60 && far > a / 8; ++n, far = near, near /= 2)
        sum += atEnd ? OuterGauss(i, i.l - far, i.l - near, k, a2) : OuterGauss(i, near, far, k, a2);
    return sum + (atEnd ? OuterGauss(i, i.l - far, i.l, k, a2) : OuterGauss(i, 0, far, k, a2));
}

double Dot(const Point3DType& a, const Point3DType& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

}  // namespace

double LoopSelfSum(const Loop_Type& loop, bool ground, int firstSegments, const LoopProgress& progress) {
    const int n = std::clamp(loop.nbTroncon, 0, static_cast<int>(loop.Tronc.size()));
    const int rows = firstSegments > 0 ? std::min(firstSegments, n) : n;
    std::vector<AxisSegment> axis, image;
    for (int k = 0; k < n; ++k) {
        axis.push_back(AxisOf(loop.Tronc[static_cast<std::size_t>(k)], false));
        image.push_back(AxisOf(loop.Tronc[static_cast<std::size_t>(k)], true));
    }
    const double a = loop.Rw > 0 ? loop.Rw : kTiny;
    double S = 0;
    for (int i = 0; i < rows; ++i) {
        for (int k = 0; k < n; ++k) {
            const double dot = Dot(axis[static_cast<std::size_t>(i)].u, axis[static_cast<std::size_t>(k)].u);
            if (dot != 0) S += dot * PairIntegral(axis[static_cast<std::size_t>(i)], axis[static_cast<std::size_t>(k)], a, i == k);
            if (!ground) continue;
            // The image of a current element in the plane z = 0 runs along the
            // mirrored segment with the opposite sign.
            const double idot = Dot(axis[static_cast<std::size_t>(i)].u, image[static_cast<std::size_t>(k)].u);
            if (idot != 0)
                S -= idot * PairIntegral(axis[static_cast<std::size_t>(i)], image[static_cast<std::size_t>(k)], a, false);
        }
        if (progress && !progress(double(i + 1) / double(rows))) throw LoopCancelled{};
    }
    return S;
}

double LoopFilamentSum(const Loop_Type& a, const Loop_Type& b, bool ground, int firstSegments,
                       const LoopProgress& progress) {
    const FilamentArrays fa = Flatten(a, SegmentsOf(a, firstSegments));
    const FilamentArrays fb = Flatten(b, b.nbTroncon);
    const std::size_t na = fa.w.size(), nb = fb.w.size();
    // b's filaments in blocks that stay in the first-level cache while every
    // filament of a passes over them.
    constexpr std::size_t kBlock = 512;
    std::vector<double> sx(na, 0.0), sy(na, 0.0), sz(na, 0.0);
    for (std::size_t q0 = 0; q0 < nb; q0 += kBlock) {
        const std::size_t q1 = std::min(nb, q0 + kBlock);
        for (std::size_t p = 0; p < na; ++p) InnerSums(fb, q0, q1, fa.x[p], fa.y[p], fa.z[p], ground, sx[p], sy[p], sz[p]);
        if (progress && !progress(double(q1) / double(nb))) throw LoopCancelled{};
    }
    double S = 0;
    for (std::size_t p = 0; p < na; ++p) S += fa.w[p] * (fa.dx[p] * sx[p] + fa.dy[p] * sy[p] + fa.dz[p] * sz[p]);
    return S;
}

double LoopFilamentSumPlain(const Loop_Type& a, const Loop_Type& b, bool ground, int firstSegments) {
    const int na = SegmentsOf(a, firstSegments), nb = b.nbTroncon;
    double S = 0;
    for (int i = 0; i < na; ++i) {
        const LoopTronc_Type& ti = a.Tronc[static_cast<std::size_t>(i)];
        for (int k = 0; k < nb; ++k) {
            const LoopTronc_Type& tk = b.Tronc[static_cast<std::size_t>(k)];
            const double dot = DotProduct3D(ti.direction, tk.direction);
            const double dotImage =
                DotProduct3D(ti.direction, {-tk.direction.x, -tk.direction.y, tk.direction.z});
            for (int p = 0; p < a.nbMaillesPerTronc; ++p) {
                const LoopMaille_Type& mp = ti.Maille[static_cast<std::size_t>(p)];
                for (int q = 0; q < b.nbMaillesPerTronc; ++q) {
                    const LoopMaille_Type& mq = tk.Maille[static_cast<std::size_t>(q)];
                    const double d = Distance3D(mp.position, mq.position);
                    if (d != 0) S += dot / d * mp.weight * mq.weight;
                    if (!ground) continue;
                    const double di = Distance3D(mp.position, {mq.position.x, mq.position.y, -mq.position.z});
                    if (di != 0) S += dotImage / di * mp.weight * mq.weight;
                }
            }
        }
    }
    return S;
}

double LoopSumToNanohenry(double S, const Loop_Type& a, const Loop_Type& b, double mu0) {
    return S * 1e9 * mu0 / (Section(a) * kLoopFourPi * Section(b));
}

void LaunchMaillage_Circularloop(LoopElement myLoop, double Dloop_mm, double Dw_mm, Point3DType Center,
                                 double myTheta, double myPhi, int) {
    myLoop->Shape = "Circular";
    myLoop->Rloop = Dloop_mm * 0.001 / 2;
    myLoop->Rw = Dw_mm * 0.001 / 2;
    myLoop->nbTroncon = CappedMesh(kLoopCalcCircularMesh);
    MeshCircularLoop(myLoop, 6);
    RotateLoop(myLoop, myPhi, myTheta);
    TranslateLoop(myLoop, Center);
}

void LaunchMaillage_Rectangularloop(LoopElement myLoop, double Wloop_mm, double Hloop_mm, double Dw_mm,
                                    Point3DType Center, double myTheta, double myPhi, int) {
    myLoop->Shape = "Rectangular";
    myLoop->Wloop = Wloop_mm * 0.001;
    myLoop->Hloop = Hloop_mm * 0.001;
    myLoop->Rw = Dw_mm * 0.001 / 2;
    int N = CappedMesh(kLoopCalcRectangularMesh);
    if (N % 2 != 0) ++N;
    const double perimeter = myLoop->Wloop + myLoop->Hloop;
    myLoop->nbTronconW = SideSegments(myLoop->Wloop * 0.5 / perimeter * N);
    myLoop->nbTronconH = SideSegments(myLoop->Hloop * 0.5 / perimeter * N);
    // The floor of one side raised to one segment may take the loop one pair
    // past the cap: the longer side gives it back.
    if (2 * (myLoop->nbTronconW + myLoop->nbTronconH) > kLoopMaxSegments)
        --(myLoop->nbTronconW >= myLoop->nbTronconH ? myLoop->nbTronconW : myLoop->nbTronconH);
    myLoop->nbTroncon = 2 * (myLoop->nbTronconW + myLoop->nbTronconH);
    MeshRectangularLoop(myLoop, 6);
    RotateLoop(myLoop, myPhi, myTheta);
    TranslateLoop(myLoop, Center);
}

double ComputeLoopInductance(const Loop_Type& myLoop, bool GndPlane, const LoopProgress& progress) {
    return LoopSelfSum(myLoop, GndPlane, 0, progress) * 1e9 * kLoopCalcMu0 / kLoopFourPi;
}

double ComputeTwoLoopMutual(const Loop_Type& loop1, const Loop_Type& loop2, bool GndPlane,
                            const LoopProgress& progress) {
    return LoopSumToNanohenry(LoopFilamentSum(loop1, loop2, GndPlane, 0, progress), loop1, loop2, kLoopCalcMu0);
}

void MeshLoopGeometry(LoopElement loop, const LoopGeometry& g) {
    if (g.Rectangular)
        LaunchMaillage_Rectangularloop(loop, g.W_mm, g.H_mm, g.Dw_mm, g.Centre, g.Theta, g.Phi);
    else
        LaunchMaillage_Circularloop(loop, g.W_mm, g.Dw_mm, g.Centre, g.Theta, g.Phi);
}

std::string LoopPlacementError(const Loop_Type& loop1, const Loop_Type& loop2, bool ground) {
    const bool above1 = !ground || IsLoopAboveZ(&loop1, 0);
    const bool above2 = !ground || IsLoopAboveZ(&loop2, 0);
    if (!AreLoopsDisjoint(&loop1, &loop2)) return "The two loops are connected !";
    if (!above1 && !above2) return "Loop1 and Loop2 are not above Gnd plane !";
    if (!above1) return "Loop1 is not above Gnd plane !";
    if (!above2) return "Loop2 is not above Gnd plane !";
    return {};
}

std::string LoopGeometryError(const LoopGeometry& g, int number) {
    const std::string loop = "Loop" + std::to_string(number) + ": ";
    const bool positive = g.W_mm > 0 && std::isfinite(g.W_mm);
    if (!positive) return loop + (g.Rectangular ? "the loop width" : "the loop diameter") + " must be greater than 0 !";
    if (g.Rectangular && !(g.H_mm > 0 && std::isfinite(g.H_mm)))
        return loop + "the loop height must be greater than 0 !";
    const double smallest = g.Rectangular ? std::min(g.W_mm, g.H_mm) : g.W_mm;
    if (!(g.Dw_mm > 0) || !(g.Dw_mm < smallest))
        return loop + "the wire diameter must be greater than 0 and smaller than the loop !";
    return {};
}

TwoLoopResult ComputeTwoLoops(Loop_Type& loop1, Loop_Type& loop2, const LoopGeometry& g1, const LoopGeometry& g2,
                              bool ground, const LoopProgress& progress) {
    TwoLoopResult bad;
    bad.Error = LoopGeometryError(g1, 1);
    if (bad.Error.empty()) bad.Error = LoopGeometryError(g2, 2);
    if (!bad.Error.empty()) return bad;
    MeshLoopGeometry(&loop1, g1);
    MeshLoopGeometry(&loop2, g2);
    TwoLoopResult r;
    r.Error = LoopPlacementError(loop1, loop2, ground);
    if (!r.Error.empty()) return r;
    // The three sums share one progress from 0 to 1.
    const auto part = [&progress](int k) -> LoopProgress {
        if (!progress) return {};
        return [&progress, k](double done) { return progress((k + done) / 3); };
    };
    r.M12 = ComputeTwoLoopMutual(loop1, loop2, ground, part(0));
    r.L11 = ComputeLoopInductance(loop1, ground, part(1));
    r.L22 = ComputeLoopInductance(loop2, ground, part(2));
    return r;
}

LoopModelResult ComputeLoopModel(double D_mm, double Dw_mm, int meshNumber, Loop_Type& table) {
    LoopModelResult r;
    if (meshNumber < 1) {
        r.Error = kLoopMeshNumberError;
        return r;
    }
    if (meshNumber > kLoopMaxSegments) {
        r.Error = kLoopMeshNumberTooLarge;
        return r;
    }
    if (!(D_mm > 0) || !std::isfinite(D_mm)) {
        r.Error = kLoopModelDiameterError;
        return r;
    }
    if (!(Dw_mm > 0) || !(Dw_mm < D_mm)) {
        r.Error = kLoopModelWireError;
        return r;
    }
    const int N = meshNumber;
    table.Shape = "Circular";
    table.Rloop = D_mm * 0.001 / 2;
    table.Rw = Dw_mm * 0.001 / 2;
    table.nbTroncon = N;
    MeshCircularLoop(&table, 4);
    r.Segments = N;
    r.MeshLength_mm = D_mm * kPi / N;
    // Every segment of the circle sees the others as the first one does.
    r.Inductance_nH = LoopSelfSum(table, false, 1) * 1e9 * kLoopModelMu0 / kLoopFourPi * N;
    return r;
}
