// The package solvers against closed forms and well-known references, all in
// air (epsr 1) unless stated, the ground plane (when chosen) at z = 0.
#include "../../bar_model.h"
#include "package/extraction/capacitance_solver.h"
#include "package/extraction/extraction.h"
#include "package/extraction/inductance_solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <functional>
#include <numbers>
#include <string>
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
        if (c.capacitance) EXPECT_LT(std::fabs(v[2] - v[1]), std::fabs(v[1] - v[0]) + 1e-3 * v[2]) << c.what;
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
