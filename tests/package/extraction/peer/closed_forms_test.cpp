// The package solvers against closed forms and well-known references, all in
// air (epsr 1) unless stated, the ground plane (when chosen) at z = 0.
#include "../../bar_model.h"
#include "package/extraction/capacitance_solver.h"
#include "package/extraction/extraction.h"
#include "package/extraction/inductance_solver.h"
#include "package/model/lead_generators.h"
#include "cross_section_2d.h"
#include "panel_table.h"
#include "sparam/python_peer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <numbers>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {
constexpr double kEps0 = 8.854187817e-12;   // F/m
constexpr double kLight = 299792458.0;      // m/s
constexpr double kMu0Over2Pi = 2e-7;        // H/m
constexpr double pi = std::numbers::pi;

TDynamicMatrix Square(int n) { return TDynamicMatrix(n + 1, std::vector<double>(n + 1, 0.0)); }

ExtractionSettings Ground(bool on) {
    ExtractionSettings s;
    s.groundPlane = on;
    s.groundHeight = "0";
    return s;
}

// C of lead 1 (F).
double SelfC(PackageState& p, double epsr, bool ground, int refine = 1) {
    TDynamicMatrix c = Square(p.LeadCount);
    SolveCapacitanceRefined(CapacitanceInput{p, epsr, Ground(ground)}, c, {}, refine);
    return c[1][1];
}

// The L matrix (H).
TDynamicMatrix Inductance(PackageState& p, bool ground) {
    TDynamicMatrix l = Square(p.LeadCount);
    SolveInductance(p, Ground(ground), l, {});
    for (int i = 1; i <= p.LeadCount; ++i)
        for (int j = i; j <= p.LeadCount; ++j) l[i][j] *= 1e-7 * 1e-3;  // kernel sums in mm to henries
    return l;
}

// A straight bar along x of length l, width w (along y), thickness e, its axis
// at height z.
void Bar(PackageState& p, int lead, double l, double w, double e, double z, double y = 0) {
    AddBar(p, lead, {0, y, z}, {l, y, z}, w, e);
}

// Ruehli's partial self inductance of a bar long beside its section (mm in, H out).
double RuehliSelf(double l, double w, double e) {
    return kMu0Over2Pi * l * 1e-3 * (std::log(2 * l / (w + e)) + 0.5 + 0.2235 * (w + e) / l);
}
// Grover's mutual inductance of two parallel filaments of length l, d apart.
double GroverMutual(double l, double d) {
    return kMu0Over2Pi * l * 1e-3 * (std::asinh(l / d) - std::sqrt(1 + d * d / (l * l)) + d / l);
}
// Hammerstad and Jensen's microstrip of zero thickness in air: Z0 for W/h >= 1.
double MicrostripZ0(double wOverH) {
    return 120 * pi / (wOverH + 1.393 + 0.667 * std::log(wOverH + 1.444));
}

TEST(PackageClosedForms, Capacitance) {
    struct Case {
        std::string what;
        double l, w, e, z;
        bool ground;
        double reference;
    };
    std::vector<Case> cases;
    // A 0.1 mm square wire 20 mm long with its axis 0.5 mm over ground: a round
    // wire of the square's equivalent radius 0.59 a.
    {
        const double a = 0.1, l = 20, h = 0.5;
        cases.push_back({"wire over ground", l, a, a, h, true, 2 * pi * kEps0 * l * 1e-3 / std::acosh(h / (0.59 * a))});
    }
    // Strips 10 mm long and 5 um thick, 0.1 mm over ground.
    for (double u : {2.0, 5.0, 20.0, 50.0}) {
        const double h = 0.1, t = 0.005, l = 10;
        cases.push_back({"microstrip W/h " + std::to_string(u), l, u * h, t, h + t / 2, true,
                         l * 1e-3 / (kLight * MicrostripZ0(u))});
    }
    // The unit cube: 0.6607 4 pi eps0 a.
    cases.push_back({"cube", 1, 1, 1, 3, false, 0.6607 * 4 * pi * kEps0 * 1e-3});
    for (const Case& c : cases) {
        PackageState p;
        ResetLeads(p, 1);
        Bar(p, 1, c.l, c.w, c.e, c.z);
        const double got = SelfC(p, 1, c.ground);
        std::printf("C %-18s %.4g pF, closed form %.4g pF, ratio %.4f\n", c.what.c_str(), got * 1e12,
                    c.reference * 1e12, got / c.reference);
        EXPECT_NEAR(got / c.reference, 1, 0.05) << c.what;
    }
}

// A dielectric scales the capacitance by the segment's effective permittivity.
TEST(PackageClosedForms, PermittivityScales) {
    PackageState p;
    ResetLeads(p, 1);
    Bar(p, 1, 20, 0.1, 0.1, 0.5);
    const double air = SelfC(p, 1, true);
    const double moulded = SelfC(p, 4.5, true);
    const double eeff = EffectivePermittivity(p.Leads[1].tronc_tab[1], 4.5, 0.5);
    EXPECT_NEAR(moulded / air / eeff, 1, 0.02);
}

// C and L as every cell, panel and filament is cut finer (refine 1, 2 and 4):
// the finest mesh lies no farther from the closed form than the default one
// (within 1 % of it: the closed forms are those of an infinite wire or strip and
// leave out the end effects, which the finer meshes resolve), and the changes
// of C shrink. (The strip's L is taken on a 2 mm strip: a 10 mm one cut four
// times finer holds a quarter of a million filaments.)
TEST(PackageClosedForms, Converges) {
    struct Case {
        std::string what;
        bool capacitance, ground;
        double reference;  // F or H
        std::function<void(PackageState&)> build;
        int i = 1, j = 1;  // the matrix element compared
    };
    const double h = 0.1, wh = 10, t = 0.005;
    const Case cases[] = {
        {"C wire over ground", true, true, 2 * pi * kEps0 * 20e-3 / std::acosh(0.5 / (0.59 * 0.1)),
         [](PackageState& p) { Bar(p, 1, 20, 0.1, 0.1, 0.5); }},
        {"C microstrip W/h 10", true, true, 10e-3 / (kLight * MicrostripZ0(wh)),
         [=](PackageState& p) { Bar(p, 1, 10, wh * h, t, h + t / 2); }},
        {"C unit cube", true, false, 0.6607 * 4 * pi * kEps0 * 1e-3, [](PackageState& p) { Bar(p, 1, 1, 1, 1, 3); }},
        {"L bar self (Ruehli)", false, false, RuehliSelf(5, 0.3, 0.15),
         [](PackageState& p) { Bar(p, 1, 5, 0.3, 0.15, 1); }},
        {"L mutual d 0.3 (Grover)", false, false, GroverMutual(10, 0.3),
         [](PackageState& p) {
             Bar(p, 1, 10, 0.1, 0.1, 1);
             Bar(p, 2, 10, 0.1, 0.1, 1, 0.3);
         },
         1, 2},
        {"L wire over ground", false, true, RuehliSelf(20, 0.1, 0.1) - GroverMutual(20, 1.0),
         [](PackageState& p) { Bar(p, 1, 20, 0.1, 0.1, 0.5); }},
        {"L strip W/h 10", false, true, MicrostripZ0(wh) / kLight * 2e-3,
         [=](PackageState& p) { Bar(p, 1, 2, wh * h, 2 * t, h + t); }},
    };
    const int refines[] = {1, 2, 4};
    std::printf("%-24s %10s %10s %10s %10s\n", "geometry", "refine 1", "refine 2", "refine 4", "closed form");
    for (const Case& c : cases) {
        double v[3];
        for (int k = 0; k < 3; ++k) {
            PackageState p;
            ResetLeads(p, c.j);
            c.build(p);
            TDynamicMatrix m = Square(p.LeadCount);
            if (c.capacitance) {
                SolveCapacitanceRefined(CapacitanceInput{p, 1, Ground(c.ground)}, m, {}, refines[k]);
            } else {
                SolveInductanceRefined(p, Ground(c.ground), m, {}, refines[k]);
                m[c.i][c.j] *= 1e-7 * 1e-3;  // kernel sums in mm to henries
            }
            v[k] = m[c.i][c.j];
        }
        const double scale = c.capacitance ? 1e12 : 1e9;  // pF, nH
        std::printf("%-24s %10.4f %10.4f %10.4f %10.4f\n", c.what.c_str(), v[0] * scale, v[1] * scale, v[2] * scale,
                    c.reference * scale);
        if (c.capacitance) {
            EXPECT_LT(std::fabs(v[2] - v[1]), std::fabs(v[1] - v[0]) + 1e-3 * v[2]) << c.what;
        }
        EXPECT_NEAR(v[0] / v[2], 1, 0.03) << c.what;
        EXPECT_LE(std::fabs(v[2] / c.reference - 1), std::fabs(v[0] / c.reference - 1) + 0.01) << c.what;
    }
}

TEST(PackageClosedForms, Inductance) {
    // Partial self inductance of bars.
    const struct {
        double l, w, e;
    } bars[] = {{20, 0.1, 0.1}, {5, 0.3, 0.15}, {10, 0.5, 0.05}, {3, 0.025, 0.025}};
    for (const auto& b : bars) {
        PackageState p;
        ResetLeads(p, 1);
        Bar(p, 1, b.l, b.w, b.e, 1);
        const double got = Inductance(p, false)[1][1], ref = RuehliSelf(b.l, b.w, b.e);
        std::printf("L self %g x %g x %g: %.4g nH, closed form %.4g nH, ratio %.4f\n", b.l, b.w, b.e, got * 1e9,
                    ref * 1e9, got / ref);
        EXPECT_NEAR(got / ref, 1, 0.05) << b.l << " " << b.w << " " << b.e;
    }
    // Mutual inductance of parallel bars d apart.
    for (double d : {0.3, 1.0, 3.0}) {
        PackageState p;
        ResetLeads(p, 2);
        Bar(p, 1, 10, 0.1, 0.1, 1);
        Bar(p, 2, 10, 0.1, 0.1, 1, d);
        const double got = Inductance(p, false)[1][2], ref = GroverMutual(10, d);
        std::printf("L mutual d %g: %.4g nH, closed form %.4g nH, ratio %.4f\n", d, got * 1e9, ref * 1e9, got / ref);
        EXPECT_NEAR(got / ref, 1, 0.05) << d;
    }
    // A wire over ground: its partial self less the mutual with its image.
    {
        PackageState p;
        ResetLeads(p, 1);
        Bar(p, 1, 20, 0.1, 0.1, 0.5);
        const double got = Inductance(p, true)[1][1], ref = RuehliSelf(20, 0.1, 0.1) - GroverMutual(20, 1.0);
        std::printf("L wire over ground: %.4g nH, closed form %.4g nH, ratio %.4f\n", got * 1e9, ref * 1e9, got / ref);
        EXPECT_NEAR(got / ref, 1, 0.05);
    }
    // Wide strips 0.1 mm over ground: the microstrip's Z0 / c per length.
    for (double u : {5.0, 20.0}) {
        const double h = 0.1, t = 0.01, l = 10;
        PackageState p;
        ResetLeads(p, 1);
        Bar(p, 1, l, u * h, t, h + t / 2);
        const double got = Inductance(p, true)[1][1], ref = MicrostripZ0(u) / kLight * l * 1e-3;
        std::printf("L microstrip W/h %g: %.4g nH, closed form %.4g nH, ratio %.4f\n", u, got * 1e9, ref * 1e9,
                    got / ref);
        EXPECT_NEAR(got / ref, 1, 0.10) << u;
    }
}
}  // namespace

namespace {
// R / R_DC of a round wire, r / delta = x: Re[(z/2) J0(z) / J1(z)], z = (1 - j) x,
// J0 and J1 by their series (in long double, good to x = 30).
double BesselSkinRatio(double x) {
    using Cx = std::complex<long double>;
    const Cx h = Cx(1, -1) * static_cast<long double>(x) / 2.0L, h2 = h * h;
    Cx j0 = 0, j1 = 0, term = 1;  // (-h^2)^m / (m!)^2
    for (int m = 0; m < 200; ++m) {
        j0 += term;
        j1 += term * h / static_cast<long double>(m + 1);
        term *= -h2 / static_cast<long double>((m + 1) * (m + 1));
    }
    return static_cast<double>((h * j0 / j1).real());
}

// R / R_DC of a W x T strip at the skin depth delta (any one unit), from its
// section cut into filaments: fine at the edges (a quarter of the skin depth,
// at most a tenth of the half side), 1.2 times larger each step inwards. All
// filaments see the same voltage drop; per length, each has the resistance
// 1 / (sigma a b) and two filaments the inductance -mu0/(2 pi) ln d (d their
// distance, 0.2235 (a + b) of a filament with itself); a constant in the
// logarithm drops out of the resistance. The current is symmetric about both
// axes of the section: the filaments of a quarter are the unknowns, each
// standing for itself and its three mirror images.
double FilamentSkinRatio(double W, double T, double delta) {
    const auto sizes = [&](double half) {  // from the edge to the centre line
        std::vector<double> s;
        double sum = 0, d = std::min(delta / 4, half / 10);
        for (; sum + d < half; d *= 1.2) s.push_back(d), sum += d;
        for (double& v : s) v *= half / sum;
        return s;
    };
    struct Filament {
        double x, y, a, b;
    };
    std::vector<Filament> fs;
    double x = W / 2;
    for (double a : sizes(W / 2)) {
        double y = T / 2;
        for (double b : sizes(T / 2)) fs.push_back({x - a / 2, y - b / 2, a, b}), y -= b;
        x -= a;
    }
    // sigma (R + j w L) I = sigma V = 1, with w mu0 sigma = 2 / delta^2.
    const int n = static_cast<int>(fs.size());
    std::vector<std::complex<double>> m(static_cast<std::size_t>(n) * n), rhs(n, 1.0);
    const double k = 1 / (pi * delta * delta);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            double l = 0;
            for (double sx : {1.0, -1.0})
                for (double sy : {1.0, -1.0}) {
                    const bool self = i == j && sx > 0 && sy > 0;
                    l -= std::log(self ? 0.2235 * (fs[i].a + fs[i].b)
                                       : std::hypot(fs[i].x - sx * fs[j].x, fs[i].y - sy * fs[j].y));
                }
            m[i * n + j] = {i == j ? 1 / (fs[i].a * fs[i].b) : 0.0, k * l};
        }
    for (int c = 0; c < n; ++c)  // Gauss elimination (the matrix is complex symmetric, its diagonal dominant enough)
        for (int r = c + 1; r < n; ++r) {
            const std::complex<double> f = m[r * n + c] / m[c * n + c];
            for (int j = c; j < n; ++j) m[r * n + j] -= f * m[c * n + j];
            rhs[r] -= f * rhs[c];
        }
    std::complex<double> total = 0;
    for (int r = n - 1; r >= 0; --r) {
        for (int j = r + 1; j < n; ++j) rhs[r] -= m[r * n + j] * rhs[j];
        rhs[r] /= m[r * n + r];
        total += 4.0 * rhs[r];
    }
    return (1.0 / total).real() * W * T;
}

// The resistance of one lead with skin effect against the exact solution of a
// round wire (Bessel) from DC to 10 GHz, within 5 %, and against the 2-D
// filament solution of a 0.2 x 0.1 mm lead, within 20 % (the band of one skin
// depth round the edge leaves out the crowding of the current at the corners).
TEST(PackageClosedForms, SkinResistance) {
    const double sigma = 58e6;
    struct Case {
        std::string what;
        double mhz, tolerance;
        bool wire;
    };
    std::vector<Case> cases;
    for (double f : {0.001, 1.0, 7.6, 10.0, 20.0, 30.0, 50.0, 100.0, 300.0, 1e3, 1e4})
        cases.push_back({"bond wire 24 um", f, 0.05, true});
    for (double f : {1.0, 3.0, 10.0, 30.0, 100.0, 1e3}) cases.push_back({"lead 0.2 x 0.1 mm", f, 0.20, false});
    for (const Case& c : cases) {
        PackageState p;
        ResetLeads(p, 1);
        if (c.wire) {
            AddBond(p, 1, {0, 0, 0.7}, {2, 0, 0.7}, 0.024);
        } else {
            Bar(p, 1, 5, 0.2, 0.1, 0.7);
        }
        const double delta = SkinDepth(c.mhz * 1e6, sigma);
        const double dc = c.wire ? 2e-3 / (sigma * pi * 12e-6 * 12e-6) : 5e-3 / (sigma * 0.2e-3 * 0.1e-3);
        const double reference = dc * (c.wire ? BesselSkinRatio(12e-6 / delta) : FilamentSkinRatio(0.2, 0.1, delta * 1e3));
        const double got = LeadResistance(p.Leads[1], delta, sigma);
        std::printf("R %-18s %8g MHz: %.5g ohm, reference %.5g ohm, ratio %.4f\n", c.what.c_str(), c.mhz, got,
                    reference, got / reference);
        EXPECT_NEAR(got / reference, 1, c.tolerance) << c.what << " at " << c.mhz << " MHz";
    }
}
}  // namespace

namespace {
// A bar for the Neumann integral: from a to b, its section w wide along the
// unit vector wa and e thick along ta.
struct BarBody {
    VectorType a, b, wa, ta;
    double w, e;
};

// The mutual partial inductance (H) of two bars apart: the Neumann integral
// (mu0 / 4 pi) of (u1 . u2) / r over both volumes divided by both sections,
// by Gauss-Legendre points along (16 pieces of 8) and across (3 x 3) each bar.
double NeumannMutual(const BarBody& p, const BarBody& q) {
    static const double node8[] = {-0.4801449282487681, -0.3983332387068134, -0.2627662049581645,
                                   -0.0916622264202300, 0.0916622264202300,  0.2627662049581645,
                                   0.3983332387068134,  0.4801449282487681};
    static const double weight8[] = {0.0506142681451881, 0.1111905172266872, 0.1568533229389436, 0.1813418916891810,
                                     0.1813418916891810, 0.1568533229389436, 0.1111905172266872, 0.0506142681451881};
    static const double node3[] = {-0.3872983346207417, 0, 0.3872983346207417};
    static const double weight3[] = {5.0 / 18, 8.0 / 18, 5.0 / 18};
    struct Point {
        double x, y, z, w;
    };
    const auto points = [&](const BarBody& bar, VectorType& u) {
        const double dx = bar.b.x - bar.a.x, dy = bar.b.y - bar.a.y, dz = bar.b.z - bar.a.z;
        const double l = std::sqrt(dx * dx + dy * dy + dz * dz);
        u = {dx / l, dy / l, dz / l};
        std::vector<Point> out;
        const int pieces = 16;
        for (int k = 0; k < pieces; ++k)
            for (int i = 0; i < 8; ++i) {
                const double s = (k + 0.5 + node8[i]) / pieces;
                for (int m = 0; m < 3; ++m)
                    for (int n = 0; n < 3; ++n) {
                        const double cw = node3[m] * bar.w, ce = node3[n] * bar.e;
                        out.push_back({bar.a.x + s * dx + cw * bar.wa.x + ce * bar.ta.x,
                                       bar.a.y + s * dy + cw * bar.wa.y + ce * bar.ta.y,
                                       bar.a.z + s * dz + cw * bar.wa.z + ce * bar.ta.z,
                                       l / pieces * weight8[i] * weight3[m] * weight3[n]});
                    }
            }
        return out;
    };
    VectorType u, v;
    const std::vector<Point> P = points(p, u), Q = points(q, v);
    double sum = 0;
    for (const Point& a : P)
        for (const Point& b : Q)
            sum += a.w * b.w / std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
    return 1e-7 * 1e-3 * (u.x * v.x + u.y * v.y + u.z * v.z) * sum;
}

// The capacitance (F) of a thin straight wire of radius r from A to B (mm) over
// the ground plane z = 0: n uniform line charges along its axis with their
// opposite images, the potential on the wire's surface set to 1 V at the middle
// of each (the reduced kernel).
double ThinWireC(VectorType A, VectorType B, double r, int n = 200) {
    const double dx = (B.x - A.x) / n, dy = (B.y - A.y) / n, dz = (B.z - A.z) / n;
    const double len = std::sqrt(dx * dx + dy * dy + dz * dz);
    // The integral of 1/d over the piece from s to s + (dx, dy, dz) seen from p,
    // rho added to the distance from its line (0 for the image).
    const auto line = [&](VectorType s, bool image, VectorType p, double rho) {
        const double ux = dx / len, uy = dy / len, uz = (image ? -dz : dz) / len;
        const double qx = p.x - s.x, qy = p.y - s.y, qz = p.z - s.z;
        const double x = qx * ux + qy * uy + qz * uz;
        const double d2 = std::max(0.0, qx * qx + qy * qy + qz * qz - x * x) + rho * rho;
        const double d = std::sqrt(d2);
        return std::asinh((len - x) / d) + std::asinh(x / d);
    };
    std::vector<double> P(static_cast<std::size_t>(n) * n);
    for (int i = 0; i < n; ++i) {
        const VectorType p{A.x + (i + 0.5) * dx, A.y + (i + 0.5) * dy, A.z + (i + 0.5) * dz};
        for (int j = 0; j < n; ++j) {
            const VectorType s{A.x + j * dx, A.y + j * dy, A.z + j * dz}, si{s.x, s.y, -s.z};
            P[static_cast<std::size_t>(i) * n + j] = line(s, false, p, r) - line(si, true, p, 0);
        }
    }
    // The charges by Gaussian elimination (P is well conditioned and diagonally dominant).
    std::vector<double> q(static_cast<std::size_t>(n), 1.0);
    for (int k = 0; k < n; ++k)
        for (int i = k + 1; i < n; ++i) {
            const double m = P[i * n + k] / P[k * n + k];
            for (int j = k; j < n; ++j) P[i * n + j] -= m * P[k * n + j];
            q[i] -= m * q[k];
        }
    double total = 0;
    for (int i = n - 1; i >= 0; --i) {
        double s = q[i];
        for (int j = i + 1; j < n; ++j) s -= P[i * n + j] * q[j];
        q[i] = s / P[i * n + i];
        total += q[i] * len;
    }
    return 4 * pi * kEps0 * 1e-3 * total;
}

// One element (F, or H) of the C or L matrix of a model.
struct Extracted {
    bool capacitance;
    double epsr = 1;
    bool ground = false;
    std::string groundHeight = "0";
    int i = 1, j = 1;
};
// The C or L matrix (F, or H) of a model.
TDynamicMatrix Matrix(const Extracted& x, const std::function<void(PackageState&)>& build, int refine = 1) {
    PackageState p;
    ResetLeads(p, 0);
    build(p);
    ExtractionSettings s = Ground(x.ground);
    s.groundHeight = x.groundHeight;
    TDynamicMatrix m = Square(p.LeadCount);
    if (x.capacitance) {
        SolveCapacitanceRefined(CapacitanceInput{p, x.epsr, s}, m, {}, refine);
    } else {
        SolveInductanceRefined(p, s, m, {}, refine);
        for (auto& row : m)
            for (double& v : row) v *= 1e-7 * 1e-3;  // kernel sums in mm to henries
    }
    return m;
}
double Element(const Extracted& x, const std::function<void(PackageState&)>& build, int refine = 1) {
    return Matrix(x, build, refine)[x.i][x.j];
}

// Leads of `count` leads for a build.
void Leads(PackageState& p, int count) { ResetLeads(p, count); }

// Strips of width w and thickness t, `count` of them at a pitch across y, their
// bottoms `bottom` over the ground plane, l long.
void StripRow(PackageState& p, int count, double w, double t, double pitch, double bottom, double l) {
    Leads(p, count);
    for (int k = 1; k <= count; ++k) AddBar(p, k, {0, (k - 1) * pitch, bottom + t / 2}, {l, (k - 1) * pitch, bottom + t / 2}, w, t);
}
std::vector<cross_section::Conductor> RowSection(int count, double w, double t, double pitch, double bottom) {
    std::vector<cross_section::Conductor> c;
    for (int k = 0; k < count; ++k) c.push_back({k * pitch - w / 2, bottom, w, t});
    return c;
}

// The upper triangle of the matrix (F: C11, C12, C22, ...) of a stored
// geometry's boxes over its ground plane by the 3-D panel method of
// box_panels.py, in numpy, at its mesh level `level` (panels across a gap
// half the gap at level 0, each level sqrt 2 finer); `whole`: centred boxes on
// the grids of their symmetric path, every panel an unknown.
std::vector<double> BoxPanelC(const panel_table::Geometry& g, int level, bool whole = false) {
    std::string args = (whole ? "whole " : "") + std::to_string(level) + " " + g.ground;
    std::istringstream boxes(g.boxesText);
    for (std::string box; std::getline(boxes, box, ';');) args += " " + box;
    ::setenv("OPENBLAS_NUM_THREADS", "1", 0);  // its matrices are small: threads only slow it on a busy machine
    const std::string out = RunPeerPython(RUDEVI_SOURCE_DIR "/tests/package/extraction/peer/box_panels.py", args);
    const int n = g.conductors;
    std::vector<double> c(static_cast<std::size_t>(n * (n + 1) / 2), std::nan(""));
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string tag;
        int a = 0, b = 0;
        double value = 0;
        if (words >> tag >> a >> b >> value && tag == "C" && 1 <= a && a <= b && b <= n)
            c[panel_table::Upper(n, a, b)] = value;
    }
    if (std::any_of(c.begin(), c.end(), [](double v) { return std::isnan(v); }))
        ADD_FAILURE() << "the panel method (python3 with numpy) gave no C matrix:\n" << out;
    return c;
}

// The elements (i, j), i <= j, of n conductors' matrix.
std::vector<std::pair<int, int>> Elements(int n) {
    std::vector<std::pair<int, int>> e;
    for (int i = 1; i <= n; ++i)
        for (int j = i; j <= n; ++j) e.emplace_back(i, j);
    return e;
}

// The stored panel reference of the table's geometry `id`, element (i, j) (F).
std::function<double()> StoredPanelC(const std::string& id, int i, int j) {
    return [=] { return panel_table::Find(id).C(i, j); };
}
}  // namespace

// The 2-D reference against Hammerstad and Jensen's microstrip (a strip of no
// thickness, W/h from 0.5 to 10), which it must match closely to serve as one.
TEST(PackageClosedForms, CrossSectionReference) {
    for (double u : {0.5, 1.0, 2.0, 10.0}) {
        const double c = cross_section::CapacitancePerLength({{0, 0.1, u * 0.1, 0}}, 200)[0][0];
        const double f = 6 + (2 * pi - 6) * std::exp(-std::pow(30.666 / u, 0.7528));
        const double z0 = 60 * std::log(f / u + std::sqrt(1 + 4 / (u * u)));
        std::printf("2-D strip W/h %g: %.5g pF/m, Hammerstad-Jensen %.5g pF/m, ratio %.5f\n", u, c * 1e12,
                    1e12 / (kLight * z0), c * kLight * z0);
        EXPECT_NEAR(c * kLight * z0, 1, 0.002) << u;
    }
}

// Leads in any direction, close neighbours, conductors crossing close and the
// dielectric: every row extracts one element of C or L and compares it with an
// independent reference (Ruehli, the Neumann integral, a 2-D method of moments
// of the cross-section, a thin-wire method of moments, a 3-D panel method of
// boxes) or with the same geometry written another way.
// Rows "per length" take the difference of a 20 mm and a 10 mm model, which the
// ends leave out, against the 2-D cross-section.
TEST(PackageClosedForms, LeadsInAnyDirection) {
    using Build = std::function<void(PackageState&)>;
    using BuildLength = std::function<void(PackageState&, double)>;
    struct Row {
        std::string what;
        Extracted x;
        BuildLength build;   // the model (of length l for rows per length)
        bool perLength;
        std::function<double()> reference;
        double tolerance;    // of the ratio
        int printRefine = 0; // a finer mesh shown beside (0: none)
    };
    const auto fixed = [](Build b) { return [b](PackageState& p, double) { b(p); }; };
    const auto value = [](const Extracted& x, const Build& b) { return [x, b] { return Element(x, b); }; };
    const Extracted C{true}, Cg{true, 1, true}, L{false}, Lg{false, 1, true};
    Extracted M = L;
    M.j = 2;
    Extracted C12 = Cg, C13 = Cg;
    C12.j = 2;
    C13.j = 3;

    const Build vertical = [](PackageState& p) { Leads(p, 1), AddBar(p, 1, {0, 0, 1}, {0, 0, 3}, 0.2, 0.2); };
    const Build downward = [](PackageState& p) { Leads(p, 1), AddBar(p, 1, {0, 0, 3}, {0, 0, 1}, 0.2, 0.2); };
    const Build alongThenDown = [](PackageState& p) {
        Leads(p, 1);
        AddBar(p, 1, {0, 0, 2}, {3, 0, 2}, 0.2, 0.1);
        AddBar(p, 1, {3, 0, 2}, {3, 0, 0.5}, 0.2, 0.1);
    };
    const Build upThenAlong = [](PackageState& p) {
        Leads(p, 1);
        AddBar(p, 1, {3, 0, 0.5}, {3, 0, 2}, 0.2, 0.1);
        AddBar(p, 1, {3, 0, 2}, {0, 0, 2}, 0.2, 0.1);
    };
    const double s2 = std::sqrt(0.5);
    const Build slopedPair = [](PackageState& p) {
        Leads(p, 2);
        AddBar(p, 1, {0, 0, 1}, {3, 0, 1}, 0.2, 0.1);
        AddBar(p, 2, {0, 0.5, 1}, {2, 0.5, 3}, 0.2, 0.1);
    };
    const BarBody flatBody{{0, 0, 1}, {3, 0, 1}, {0, 1, 0}, {0, 0, 1}, 0.2, 0.1};
    const BarBody slopedBody{{0, 0.5, 1}, {2, 0.5, 3}, {0, 1, 0}, {-s2, 0, s2}, 0.2, 0.1};
    // Two strips 0.2 x 0.02 mm, 0.2 mm over ground, 0.1 mm apart; a row of five
    // 0.2 x 0.1 mm leads at a 0.5 mm pitch, 0.25 mm over ground.
    const BuildLength pair = [](PackageState& p, double l) { StripRow(p, 2, 0.2, 0.02, 0.3, 0.2, l); };
    const BuildLength row = [](PackageState& p, double l) { StripRow(p, 5, 0.2, 0.1, 0.5, 0.25, l); };
    const auto pairRef = cross_section::CapacitancePerLength(RowSection(2, 0.2, 0.02, 0.3, 0.2));
    const auto rowRef = cross_section::CapacitancePerLength(RowSection(5, 0.2, 0.1, 0.5, 0.25));
    // A 24 um bond wire 1.41 mm long, level and with one end 1 mm lower; a
    // 25 um wire from 0.7 mm down to 0.1 mm over 2 mm, written either way.
    const double d24 = 0.024, d25 = 0.025;
    const Build level = [=](PackageState& p) { Leads(p, 1), AddBond(p, 1, {0, 0, 1}, {std::sqrt(2.0), 0, 1}, d24); };
    const Build tilted = [=](PackageState& p) { Leads(p, 1), AddBond(p, 1, {0, 0, 2}, {1, 0, 1}, d24); };
    const VectorType die{0, 0, 0.7}, lead{2, 0, 0.1};
    const Build dieToLead = [=](PackageState& p) { Leads(p, 1), AddBond(p, 1, die, lead, d25); };
    const Build leadToDie = [=](PackageState& p) { Leads(p, 1), AddBond(p, 1, lead, die, d25); };
    const double chord = std::hypot(2.0, 0.6);
    const Build levelChord = [=](PackageState& p) { Leads(p, 1), AddBond(p, 1, {0, 0, 1}, {chord, 0, 1}, d25); };
    const double straightBond = ThinWireC(die, lead, 0.59 * d25);
    // A via 1 mm long of 0.3 mm; a ball of 0.3 mm centred 0.25 mm over ground and
    // the solver's cube for it, a square bar placed at the same centre.
    const Build viaDown = [](PackageState& p) { Leads(p, 1), AddRound(p, 1, Via, {0, 0, 1.1}, {0, 0, 0.1}, 0.3); };
    const Build viaUp = [](PackageState& p) { Leads(p, 1), AddRound(p, 1, Via, {0, 0, 0.1}, {0, 0, 1.1}, 0.3); };
    const Build ball = [](PackageState& p) { Leads(p, 1), AddRound(p, 1, Ball, {0, 0, 0.25}, {0, 0, 0.25}, 0.3); };
    const Build cube = [](PackageState& p) { Leads(p, 1), AddBar(p, 1, {-0.15, 0, 0.25}, {0.15, 0, 0.25}, 0.3, 0.3); };
    // A strip 0.7 mm over ground in the moulding, the package base moved 0.5 mm.
    Extracted onBase{true, 4.5, true, "0"}, baseUp{true, 4.5, true, "0.5"};
    const Build onBaseStrip = [](PackageState& p) { Leads(p, 1), AddBar(p, 1, {0, 0, 0.7}, {3, 0, 0.7}, 0.2, 0.1); };
    const Build baseUpStrip = [](PackageState& p) { Leads(p, 1), AddBar(p, 1, {0, 0, 0.2}, {3, 0, 0.2}, 0.2, 0.1); };

    // Two leads crossing at right angles over the middle of each other, 3 mm
    // long, 0.21 x 0.06 mm on the package base and 0.17 x 0.05 mm `gap` above
    // it, the ground plane 0.3 mm below the base; written as one segment each
    // or as six; and a 20 um bond wire 2 mm long passing 30 um over a 0.2 x
    // 0.1 mm lead. References: the 3-D panel method of boxes, stored, at the mesh
    // level within 1 % of its converged figures (the crossing at level 1, the
    // wire, whose sides take fewer panels, at level 2).
    Extracted crossing{true, 1, true, "0.3"};
    Extracted cross11 = crossing, cross12 = crossing, cross22 = crossing;
    cross12.j = 2;
    cross22.i = cross22.j = 2;
    const auto crossingLeads = [](double gap, int pieces) {
        return [=](PackageState& p) {
            Leads(p, 2);
            for (int k = 0; k < pieces; ++k) {
                const double a = -1.5 + 3.0 * k / pieces, b = -1.5 + 3.0 * (k + 1) / pieces;
                AddBar(p, 1, {a, 0, 0.03}, {b, 0, 0.03}, 0.21, 0.06);
                AddBar(p, 2, {0, a, 0.085 + gap}, {0, b, 0.085 + gap}, 0.17, 0.05);
            }
        };
    };
    const auto crossingPanels = [](const char* um, int i, int j) {
        return StoredPanelC(std::string("crossing ") + um + " um", i, j);
    };
    const Build wireOverLead = [](PackageState& p) {
        Leads(p, 2);
        AddBar(p, 1, {-1.5, 0, 0.05}, {1.5, 0, 0.05}, 0.2, 0.1);
        AddBond(p, 2, {0, -1, 0.14}, {0, 1, 0.14}, 0.02);
    };
    const auto wirePanels = [](int i, int j) { return StoredPanelC("wire 30 um over a lead", i, j); };

    // Two leads 3 mm long crossing over the middle of each other at a shallow
    // angle: 0.18 x 0.05 mm on the package base along x and 0.14 x 0.07 mm
    // 50 um above it at the angle, the ground plane 0.45 mm below the base, in
    // air (at 0 degrees one over the other, parallel). Reference: the 3-D panel
    // method of turned boxes at level 0 (within 1.5 % of its converged figures),
    // stored.
    Extracted shallow{true, 1, true, "0.45"};
    const auto shallowLeads = [](double degrees) {
        return [=](PackageState& p) {
            const double a = degrees * pi / 180, c = 1.5 * std::cos(a), s = 1.5 * std::sin(a);
            Leads(p, 2);
            AddBar(p, 1, {-1.5, 0, 0.025}, {1.5, 0, 0.025}, 0.18, 0.05);
            AddBar(p, 2, {-c, -s, 0.135}, {c, s, 0.135}, 0.14, 0.07);
        };
    };
    const auto shallowPanels = [](double degrees, int i, int j) {
        char id[40];
        std::snprintf(id, sizeof id, "shallow %g degrees", degrees);
        return StoredPanelC(id, i, j);
    };

    // The generated SOP 4 with its ground plane far below: L and C tend to their
    // values without a plane (the image's term falls as 1/h), from 150 mm to 10 km
    // (L went to 14 nH at 500 mm and 12876 nH at 5 m, where 4.784 nH is right).
    const Build sop4 = [](PackageState& p) {
        PackageDescription d;
        d.PackageType = "SOP";
        d.PinCount = 4;
        GeneratePackageModel(d, "d", p);
    };
    const auto far = [](Extracted x, const char* mm) {
        x.ground = true;
        x.groundHeight = mm;
        return x;
    };
    // C in the moulding: the plane's permittivity rule gives way to the one without a plane.
    Extracted sopC{true, 4.5}, sopC12{true, 4.5};
    sopC12.j = 2;

    std::vector<Row> rows = {
        {"L vertical bar 2 mm (Ruehli)", L, fixed(vertical), false, [] { return RuehliSelf(2, 0.2, 0.2); }, 0.05, 2},
        {"C bar written downwards, over ground", Cg, fixed(downward), false, value(Cg, vertical), 0.005},
        {"L bar written downwards, over ground", Lg, fixed(downward), false, value(Lg, vertical), 0.005},
        {"L lead along then down (Ruehli sum)", L, fixed(alongThenDown), false,
         [] { return RuehliSelf(3, 0.2, 0.1) + RuehliSelf(1.5, 0.2, 0.1); }, 0.05},
        {"L lead up then along (Ruehli sum)", L, fixed(upThenAlong), false,
         [] { return RuehliSelf(3, 0.2, 0.1) + RuehliSelf(1.5, 0.2, 0.1); }, 0.05},
        {"L lead along then down / up then along", L, fixed(alongThenDown), false, value(L, upThenAlong), 0.005},
        {"L12 45-degree bar beside a flat bar (Neumann)", M, fixed(slopedPair), false,
         [=] { return NeumannMutual(flatBody, slopedBody); }, 0.05},
        {"C12 pair 0.1 mm apart (2-D), per length", C12, pair, true, [=] { return pairRef[0][1]; }, 0.05, 2},
        {"C11 pair 0.1 mm apart (2-D), per length", Cg, pair, true, [=] { return pairRef[0][0]; }, 0.05},
        {"C12 row at 0.5 mm pitch (2-D), per length", C12, row, true, [=] { return rowRef[0][1]; }, 0.05},
        {"C13 row at 0.5 mm pitch (2-D), per length", C13, row, true, [=] { return rowRef[0][2]; }, 0.10},
        {"C strip 0.7 mm over ground, base moved", baseUp, fixed(baseUpStrip), false, value(onBase, onBaseStrip), 1e-4},
        {"L bond one end 1 mm lower / level", L, fixed(tilted), false, value(L, level), 0.005},
        {"C bond die to lead (thin wire)", Cg, fixed(dieToLead), false, [=] { return straightBond; }, 0.05},
        {"C bond lead to die (thin wire)", Cg, fixed(leadToDie), false, [=] { return straightBond; }, 0.05},
        {"L bond die to lead / level", L, fixed(dieToLead), false, value(L, levelChord), 0.005},
        {"L bond lead to die / level", L, fixed(leadToDie), false, value(L, levelChord), 0.005},
        {"C via written downwards / upwards", Cg, fixed(viaDown), false, value(Cg, viaUp), 0.005},
        {"C ball over ground / cube at its centre", Cg, fixed(ball), false, value(Cg, cube), 0.02},
        {"C12 leads crossing 35 um apart (3-D panels)", cross12, fixed(crossingLeads(0.035, 1)), false,
         crossingPanels("35", 1, 2), 0.15},
        {"C11 leads crossing 35 um apart (3-D panels)", cross11, fixed(crossingLeads(0.035, 1)), false,
         crossingPanels("35", 1, 1), 0.05},
        {"C22 leads crossing 35 um apart (3-D panels)", cross22, fixed(crossingLeads(0.035, 1)), false,
         crossingPanels("35", 2, 2), 0.05},
        {"C12 leads crossing 100 um apart (3-D panels)", cross12, fixed(crossingLeads(0.1, 1)), false,
         crossingPanels("100", 1, 2), 0.10},
        {"C11 leads crossing 100 um apart (3-D panels)", cross11, fixed(crossingLeads(0.1, 1)), false,
         crossingPanels("100", 1, 1), 0.05},
        {"C12 leads crossing 300 um apart (3-D panels)", cross12, fixed(crossingLeads(0.3, 1)), false,
         crossingPanels("300", 1, 2), 0.10},
        {"C11 leads crossing 300 um apart (3-D panels)", cross11, fixed(crossingLeads(0.3, 1)), false,
         crossingPanels("300", 1, 1), 0.05},
        {"C12 6-segment leads crossing 35 um apart", cross12, fixed(crossingLeads(0.035, 6)), false,
         crossingPanels("35", 1, 2), 0.15},
        {"C11 6-segment leads crossing 35 um apart", cross11, fixed(crossingLeads(0.035, 6)), false,
         crossingPanels("35", 1, 1), 0.05},
        {"C12 6-segment leads crossing 100 um apart", cross12, fixed(crossingLeads(0.1, 6)), false,
         crossingPanels("100", 1, 2), 0.10},
        {"C12 6-segment leads crossing 300 um apart", cross12, fixed(crossingLeads(0.3, 6)), false,
         crossingPanels("300", 1, 2), 0.10},
        {"C12 bond wire 30 um over a lead (3-D panels)", cross12, fixed(wireOverLead), false, wirePanels(1, 2), 0.15},
        {"C11 lead under a bond wire (3-D panels)", cross11, fixed(wireOverLead), false, wirePanels(1, 1), 0.05},
        {"C22 bond wire 30 um over a lead (3-D panels)", cross22, fixed(wireOverLead), false, wirePanels(2, 2), 0.05},
    };
    for (double degrees : {0.0, 1.0, 3.0, 5.0, 8.0, 9.5, 10.5, 15.0}) {
        const std::string at = std::to_string(degrees).substr(0, std::to_string(degrees).find('.') + 2);
        for (const auto& [i, j, what, tolerance] :
             {std::tuple{1, 1, "C11", 0.05}, std::tuple{1, 2, "C12", 0.10}, std::tuple{2, 2, "C22", 0.05}}) {
            Extracted x = shallow;
            x.i = i;
            x.j = j;
            rows.push_back({std::string(what) + " leads crossing at " + at + " degrees (3-D panels)", x,
                            fixed(shallowLeads(degrees)), false, shallowPanels(degrees, i, j), tolerance});
        }
    }
    for (const char* mm : {"150", "300", "500", "2000", "5000", "10000", "1000000", "10000000"}) {
        const std::string below = std::string(", ground ") + mm + " mm below / none";
        rows.push_back({"L11 SOP 4" + below, far(L, mm), fixed(sop4), false, value(L, sop4), 0.005});
        // The image's term of a mutual is that of a self term, a larger share of it (0.6 % at 150 mm).
        rows.push_back({"L12 SOP 4" + below, far(M, mm), fixed(sop4), false, value(M, sop4), 0.01});
        rows.push_back({"C11 SOP 4" + below, far(sopC, mm), fixed(sop4), false, value(sopC, sop4), 0.005});
        rows.push_back({"C12 SOP 4" + below, far(sopC12, mm), fixed(sop4), false, value(sopC12, sop4), 0.005});
    }
    std::printf("%-48s %12s %12s %12s %8s\n", "geometry", "refine 1", "finer", "reference", "ratio");
    for (const Row& r : rows) {
        const auto extract = [&](int refine) {
            if (!r.perLength) return Element(r.x, [&](PackageState& p) { r.build(p, 0); }, refine);
            const double l20 = Element(r.x, [&](PackageState& p) { r.build(p, 20); }, refine);
            const double l10 = Element(r.x, [&](PackageState& p) { r.build(p, 10); }, refine);
            return (l20 - l10) / 10e-3;  // per metre
        };
        const double got = extract(1), ref = r.reference();
        const double finer = r.printRefine > 0 ? extract(r.printRefine) : std::nan("");
        const double scale = r.x.capacitance ? 1e12 : 1e9;  // pF (pF/m), nH
        std::printf("%-48s %12.4f %12.4f %12.4f %8.4f\n", r.what.c_str(), got * scale, finer * scale, ref * scale,
                    got / ref);
        EXPECT_NEAR(got / ref, 1, r.tolerance) << r.what;
    }
}

// Two or three conductors over a ground plane in air, in any arrangement,
// against the 3-D panel method converged (stored): bars one over the other,
// parallel or within 3 degrees, at any offset along and across; side by side
// on one level at any offset along; crossing one over the other at 0.5 to 85
// degrees anywhere along the lower; a bond wire over a lead; traces of
// unequal lengths on adjacent layers; three bars side by side, one crossing
// over two, three one over another. C_ii within 5 %, C_ij within 10 %, every
// row's ratios (program / reference) printed.
TEST(PackageClosedForms, ConductorsInAnyArrangement) {
    std::printf("%-46s %-9s %s\n", "geometry", "kind", "C11 C12 C22 (three: C11 C12 C13 C22 C23 C33)");
    for (const panel_table::Geometry& g : panel_table::Table()) {
        if (g.reference != "converged") continue;
        const TDynamicMatrix m = Matrix({true, 1, true, g.ground}, [&](PackageState& p) { panel_table::Build(g, p); });
        std::printf("%-46s %-9s", g.id.c_str(), g.kind.c_str());
        for (const auto& [i, j] : Elements(g.conductors)) {
            const double ratio = m[i][j] / g.C(i, j);
            std::printf(" %8.4f", ratio);
            EXPECT_NEAR(ratio, 1, i == j ? 0.05 : 0.10) << "C" << i << j << " " << g.id;
        }
        std::printf("\n");
    }
}

// The mesh checked by its own refinement: with every charge piece cut in two,
// the parts across each broad face doubled and every cell and strip of
// panels cut twice as fine, C11 and C22 move by under 2 % and C12 by under
// 4 % over the whole panel table (at most 1.9 %, a bond wire over a lead whose
// pieces are as many as a segment takes, and 2.7 %, a lead's end over
// another's end and aside; the default mesh lies a little below the refined
// one). (Where a lead crossed close over a narrow one, whose broad faces held
// two parts across, C11 moved 2.9 %; where a lead's end lay over another's end
// and aside, drawing its charge from farther than a neighbour beside it would,
// C12 moved 5.4 %; where the pairs beyond the near reach were taken at their
// centres alone, which err by 2 % between 40:1 panels two diagonals apart,
// C22 moved 2.4 % and C12 4 %.)
TEST(PackageClosedForms, MeshRefinedTwiceMovesTheCapacitanceLittle) {
    std::printf("%-46s %s\n", "geometry (refined / default)", "C11 C12 C22 (three: C11 C12 C13 C22 C23 C33)");
    for (const panel_table::Geometry& g : panel_table::Table()) {
        if (g.reference != "converged") continue;
        PackageState p;
        panel_table::Build(g, p);
        CapacitanceMeshPlan finer = PlanCapacitanceMesh(p, 1);
        for (LeadPieces& lead : finer.pieces)
            for (SegmentPieces& segment : lead) {
                SegmentPieces halves;
                for (const ChargePiece& piece : segment)
                    for (int h = 0; h < 2; ++h) {
                        ChargePiece half = piece;
                        half.from = h == 0 ? piece.from : (piece.from + piece.to) / 2;
                        half.to = h == 0 ? (piece.from + piece.to) / 2 : piece.to;
                        half.cells = std::max(1, piece.cells / 2);
                        half.fine = true;
                        half.across = 2 * piece.across;
                        half.freedom = half.freedomAcross = 1;
                        halves.push_back(half);
                    }
                segment = halves;
            }
        ExtractionSettings s = Ground(true);
        s.groundHeight = g.ground;
        TDynamicMatrix c = Square(g.conductors), refined = Square(g.conductors);
        SolveCapacitance(CapacitanceInput{p, 1, s}, c, {});
        SolveCapacitanceRefined(CapacitanceInput{p, 1, s, &finer}, refined, {}, 2);
        std::printf("%-46s", g.id.c_str());
        for (const auto& [i, j] : Elements(g.conductors)) {
            const double ratio = refined[i][j] / c[i][j];
            std::printf(" %8.4f", ratio);
            EXPECT_NEAR(ratio, 1, i == j ? 0.02 : 0.04) << "C" << i << j << " " << g.id;
        }
        std::printf("\n");
    }
}

// The stored panel references are the panel method's: every converged value is
// its stored levels carried to the limit as box_family.py says, a few
// geometries computed again agree with the stored values (a converged one at
// its coarsest level), and the path of boxes anywhere agrees with the
// symmetric ones. Runs the panel method (under a minute of numpy) under
// the label peer_reference alone, which ./test.sh leaves out unless asked for
// (./test.sh -L peer_reference).
TEST(PackagePanelTable, RecomputedByThePanelMethod) {
    for (const panel_table::Geometry& g : panel_table::Table()) {
        if (g.reference != "converged") continue;
        ASSERT_GE(g.levels.size(), 4u) << g.id;
        for (std::size_t m = 0; m < g.c.size(); ++m) {
            std::vector<double> v;  // the last four levels
            for (auto at = std::prev(g.levels.end(), 4); at != g.levels.end(); ++at) v.push_back(at->second[m]);
            const double d1 = v[1] - v[0], d2 = v[2] - v[1], d3 = v[3] - v[2], r = (d2 + d3) / (d1 + d2);
            const double limit = r >= 0 && r <= 0.9 ? v[3] + d3 * r / (1 - r) : v[3];
            EXPECT_NEAR(g.c[m] / limit, 1, 1e-5) << g.id << " element " << m;
            EXPECT_NEAR(g.ratio[m], r, 1e-3) << g.id << " element " << m;
        }
    }
    for (const char* id :
         {"crossing 35 um", "shallow 8 degrees", "upper from the middle", "beside 3", "crossing 1", "crossing over two 2"}) {
        const panel_table::Geometry& g = panel_table::Find(id);
        const bool converged = g.reference == "converged";
        const int level = converged ? g.levels.begin()->first : std::stoi(g.reference);
        const std::vector<double> stored = converged ? g.levels.begin()->second : g.c;
        const std::vector<double> again = BoxPanelC(g, level);
        for (std::size_t m = 0; m < stored.size(); ++m) EXPECT_NEAR(again[m] / stored[m], 1, 1e-9) << id << " element " << m;
    }
    // The path of boxes anywhere, which keeps no symmetry, gives what the
    // symmetric paths give on their own grids (coarse levels, to be quick).
    for (const auto& [id, level] : {std::pair{"crossing 300 um", -1}, std::pair{"shallow 8 degrees", -2}}) {
        const std::vector<double> symmetric = BoxPanelC(panel_table::Find(id), level);
        const std::vector<double> whole = BoxPanelC(panel_table::Find(id), level, true);
        for (std::size_t m = 0; m < 3; ++m) EXPECT_NEAR(whole[m] / symmetric[m], 1, 1e-9) << id << " element " << m;
    }
}
