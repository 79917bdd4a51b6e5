// The cross-section solver: mesh counts, the effective permittivity, symmetric
// L and C matrices, a wire over ground against its closed forms, and the
// N-parallel-microstrip model built on it.
#include "interconnect/lines/cross_section_solver.h"
#include "interconnect/lines/rlcg_line.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>

namespace {

// One bar of a x e section, `len` long along x, its centre `h` above z = 0;
// further bars `pitch` apart along y.
std::unique_ptr<LineRecord> Bars(int n, double w, double e, double len, double h, double pitch = 0) {
    auto lines = std::make_unique<LineRecord>();
    for (int i = 1; i <= n; ++i) {
        LineSegmentType& t = (*lines)(i).tronc_tab;
        t.P1 = {0, (i - 1) * pitch, h};
        t.P2 = {len, (i - 1) * pitch, h};
        t.w = t.w_end = w;
        t.e = t.e_end = e;
        t.long_line = len;
        t.section = w * e;
        t.section_lat = 2 * (w + e) * len;
        t.dir = {1, 0, 0};
    }
    return lines;
}

TEST(CrossSectionSolver, MeshCounts) {
    struct MeshCase {
        double len;
        bool ground;
        int segments;
    };
    // s0 = 0.021875 mm without the plane, 0.030625 mm with it; counts above
    // 100 become 99, exactly 100 stays.
    const MeshCase cases[] = {{1, false, 47}, {1, true, 34}, {99 * 0.021875, false, 100}, {100 * 0.021875, false, 99},
                              {0.001, false, 2}};
    for (const MeshCase& c : cases) {
        auto lines = Bars(1, 0.1, 0.035, c.len, 1);
        auto filaments = std::make_unique<FilamentBuffer>();
        MeshLineFilaments(*lines, *filaments, 1, c.ground);
        EXPECT_EQ((*lines)(1).tronc_tab.nb_cell, c.segments) << c.len << " " << c.ground;
        EXPECT_EQ((*lines)(1).tronc_tab.nb_mailles_per_cell, 20);
    }
    struct PanelCase {
        double len, freq;
        int segments;
    };
    const PanelCase panels[] = {{1, 1e9, 7}, {1, 1e8, 2}, {1000, 1e9, 99}};
    for (const PanelCase& c : panels) {
        auto lines = Bars(1, 0.1, 0.035, c.len, 1);
        auto buffer = std::make_unique<PanelBuffer>();
        MeshLinePanels(*lines, *buffer, 1, c.freq, 4.5);
        EXPECT_EQ((*lines)(1).tronc_tab.nb_cell, c.segments) << c.len << " " << c.freq;
    }
}

TEST(CrossSectionSolver, FilamentAndPanelPlacement) {
    // A line along +y: the strips across the width run along x.
    auto lines = Bars(1, 0.1, 0.04, 1, 1);
    (*lines)(1).tronc_tab.dir = {0, 1, 0};
    auto filaments = std::make_unique<FilamentBuffer>();
    MeshLineFilaments(*lines, *filaments, 1, false);
    const int n = (*lines)(1).tronc_tab.nb_cell;
    const double s = 1.0 / n;
    const CurrentFilament first = filaments->Filament(1, 1, 1);
    EXPECT_NEAR(first.Centre.x, -0.04, 1e-12);  // - w/2 + w/10
    EXPECT_NEAR(first.Centre.y, s / 2, 1e-12);
    EXPECT_NEAR(first.Centre.z, 1 - 0.02 + 0.005, 1e-12);
    const CurrentFilament last = filaments->Filament(1, n, 20);
    EXPECT_NEAR(last.Centre.x, 0.04, 1e-12);
    EXPECT_NEAR(last.Centre.y, 1 - s / 2, 1e-12);
    EXPECT_NEAR(last.Centre.z, 1 + 0.015, 1e-12);
    EXPECT_NEAR(last.Weight, 0.02 * 0.01 * s, 1e-15);
    EXPECT_EQ(last.Dir.y, 1);

    auto panels = std::make_unique<PanelBuffer>();
    MeshLinePanels(*lines, *panels, 1, 1e8, 1);
    const ChargePanel side = panels->Panel(1, 1, 1), top = panels->Panel(1, 1, 5), bottom = panels->Panel(1, 2, 16);
    EXPECT_NEAR(side.Centre.x, -0.05, 1e-12);  // left of +y is -x
    EXPECT_NEAR(side.Centre.z, 1 - 0.02 + 0.005, 1e-12);
    EXPECT_NEAR(side.Area, 0.5 * 0.01, 1e-15);
    EXPECT_NEAR(top.Centre.x, -(0.05 - 0.0125), 1e-12);
    EXPECT_NEAR(top.Centre.z, 1.02, 1e-12);
    EXPECT_NEAR(bottom.Centre.x, -(0.05 - 0.0875), 1e-12);
    EXPECT_NEAR(bottom.Centre.y, 0.75, 1e-12);
    EXPECT_NEAR(bottom.Centre.z, 0.98, 1e-12);
    EXPECT_NEAR(bottom.Area, 0.5 * 0.025, 1e-15);
}

// The sums against a plain loop over every pair of filaments and of panels,
// written from the accessors, with and without the image in the plane.
TEST(CrossSectionSolver, SumsMatchThePlainDoubleLoop) {
    const auto g = [](Point3DType p, Point3DType q, bool ground) {
        const double r = Distance3D(p, q);
        if (r == 0) return 0.0;
        return 1 / r - (ground ? 1 / Distance3D(p, {q.x, q.y, -q.z}) : 0.0);
    };
    struct SecondLine {
        double x0, length;  // start along x and length of line 2
    };
    // Same grid, same grid shifted (summed by segment offsets), different
    // grid (summed pair by pair).
    for (const SecondLine& second : {SecondLine{0, 0.2}, {0.03, 0.2}, {0.03, 0.15}})
        for (bool ground : {false, true}) {
            auto lines = Bars(2, 0.1, 0.035, 0.2, 0.2, 0.25);
            (*lines)(2).tronc_tab.P1.x = second.x0;
            (*lines)(2).tronc_tab.long_line = second.length;
            auto filaments = std::make_unique<FilamentBuffer>();
            MeshLineFilaments(*lines, *filaments, 2, ground);
            for (const auto& [i, j] : {std::pair{1, 1}, {1, 2}}) {
                const LineSegmentType& ti = (*lines)(i).tronc_tab;
                const LineSegmentType& tj = (*lines)(j).tronc_tab;
                double plain = 0;
                for (int t = 1; t <= ti.nb_cell; ++t)
                    for (int k = 1; k <= 20; ++k)
                        for (int u = 1; u <= tj.nb_cell; ++u)
                            for (int m = 1; m <= 20; ++m) {
                                const CurrentFilament p = filaments->Filament(i, t, k), q = filaments->Filament(j, u, m);
                                plain += DotProduct3D(p.Dir, q.Dir) * p.Weight * q.Weight * g(p.Centre, q.Centre, ground);
                            }
                plain /= ti.section * tj.section;
                const double sum = FilamentInductanceSum(ti, tj, filaments->line[i - 1], filaments->line[j - 1], ground);
                EXPECT_NEAR(sum, plain, 1e-10 * std::fabs(plain)) << second.length << ground << i << j;
            }
            auto panels = std::make_unique<PanelBuffer>();
            MeshLinePanels(*lines, *panels, 2, 6e10, 1);
            const LineSegmentType &a = (*lines)(1).tronc_tab, &b = (*lines)(2).tronc_tab;
            double plain = 0;
            for (int t = 1; t <= a.nb_cell; ++t)
                for (int k = 1; k <= 16; ++k)
                    for (int u = 1; u <= b.nb_cell; ++u)
                        for (int m = 1; m <= 16; ++m) {
                            const ChargePanel p = panels->Panel(1, t, k), q = panels->Panel(2, u, m);
                            plain += p.Area * q.Area * g(p.Centre, q.Centre, ground);
                        }
            EXPECT_NEAR(PanelPotentialSum(a, b, panels->line[0], panels->line[1], ground), plain, 1e-10 * plain);
        }
}

TEST(CrossSectionSolver, EffectivePermittivity) {
    LineSegmentType t{};
    t.w = 0.1;
    EXPECT_NEAR(LineEffectivePermittivity(t, 0.2175, 4.5), 3.1555, 5e-5);
}

TEST(CrossSectionSolver, SingleLineAndPerpendicularLines) {
    auto lines = Bars(1, 0.1, 0.035, 1, 0.2);
    MatrixRealRecord L, C;
    ComputeLineInductances(*lines, 1, true, L);
    EXPECT_EQ((*lines)(1).tronc_tab.nb_mailles_per_cell, 20);
    ASSERT_TRUE(ComputeLineCapacitances(*lines, 1, true, C, 1e9, 4.5));
    EXPECT_EQ((*lines)(1).tronc_tab.nb_cell, 7);  // the panel mesh's count
    auto panels = std::make_unique<PanelBuffer>();
    MeshLinePanels(*lines, *panels, 1, 1e9, 4.5);
    MatrixRealRecord P;
    ComputeLinePotentials(*lines, *panels, 1, P, 4.5, true);
    EXPECT_NEAR(C(1, 1), 1e15 / P(1, 1), 1e-9 * C(1, 1));
    EXPECT_GT(L(1, 1), 0);
    EXPECT_EQ(L(2, 2), 0);  // nothing beyond row and column N

    // Directions with |cos| <= 0.15 have no mutual inductance.
    auto cross = Bars(2, 0.1, 0.035, 1, 0.2, 2);
    (*cross)(2).tronc_tab.dir = {0.15, std::sqrt(1 - 0.0225), 0};
    ComputeLineInductances(*cross, 2, false, L);
    EXPECT_EQ(L(1, 2), 0);
    EXPECT_EQ(L(2, 1), 0);
    EXPECT_GT(L(2, 2), 0);
}

// L and C of two to eight lines: symmetric, persymmetric where the capacitance
// band was mirrored, positive couplings that fall with distance (for C only to
// the second neighbour: the far coefficients are small differences that the
// coarse panels do not order).
TEST(CrossSectionSolver, MatricesOfParallelLines) {
    for (int n : {2, 3, 5, 8})
        for (bool ground : {false, true}) {
            auto lines = Bars(n, 0.2, 0.035, 2, 0.2175, 0.4);
            MatrixRealRecord L, C;
            ComputeLineInductances(*lines, n, ground, L);
            ASSERT_TRUE(ComputeLineCapacitances(*lines, n, ground, C, 1e9, 4.5));
            for (int i = 1; i <= n; ++i)
                for (int j = 1; j <= n; ++j) {
                    EXPECT_DOUBLE_EQ(L(i, j), L(j, i));
                    EXPECT_NEAR(C(i, j), C(j, i), 1e-9 * C(1, 1));
                    EXPECT_NEAR(C(i, j), C(n + 1 - j, n + 1 - i), 1e-9 * C(1, 1));
                    EXPECT_GT(C(i, j), 0);
                    if (j > i + 1) {
                        EXPECT_LT(L(i, j), L(i, j - 1)) << n << ground << i << j;
                    }
                    if (j == i + 2) {
                        EXPECT_LT(C(i, j), C(i, j - 1)) << n << ground << i << j;
                    }
                }
            // Lines alike: the inductance matrix is persymmetric up to rounding too.
            EXPECT_NEAR(L(1, 1), L(n, n), 1e-9 * L(1, 1));
        }
}

// One bar over ground against the closed forms of a wire over a plane, per
// unit length from two lengths so that the end effects cancel:
// L = mu0 / (2 pi) ln(2 h / GMD) with the square's GMD 0.447 a, and
// C = 2 pi eps0 / acosh(h / r) with its equivalent radius 0.5902 a. The fixed
// 5 x 4 filament and 16-panel meshes skip each filament's and each panel's
// pairing with itself, which puts L 2.5 % below and C 4.6 % above these forms
// for h = 10 a; the bounds hold that and catch a wrong image, unit or scale.
TEST(CrossSectionSolver, WireOverGroundAgainstClosedForms) {
    const double a = 0.1, h = 1, len = 3, freq = 3e11 / (len / 90 * 1000);
    double Lmm[2], Cmm[2];
    for (int k = 0; k < 2; ++k) {
        auto lines = Bars(1, a, a, (k + 1) * len, h);
        MatrixRealRecord L, C;
        ComputeLineInductances(*lines, 1, true, L);
        ASSERT_TRUE(ComputeLineCapacitances(*lines, 1, true, C, freq, 1));
        Lmm[k] = L(1, 1);
        Cmm[k] = C(1, 1);
    }
    const double Lpul = (Lmm[1] - Lmm[0]) / len;  // nH/mm
    const double Cpul = (Cmm[1] - Cmm[0]) / len;  // fF/mm
    const double Lclosed = 0.2 * std::log(2 * h / (0.447 * a));
    const double Cclosed = 1e-3 * 1e15 * 2 * M_PI * 8.854187e-12 / std::acosh(h / (0.5902 * a));
    EXPECT_NEAR(Lpul / Lclosed, 0.975, 0.01);
    EXPECT_NEAR(Cpul / Cclosed, 1.046, 0.01);
}

TEST(NparallelMicrostrip, ReferenceConductorAndMutualValues) {
    struct NCase {
        int n, r;
    };
    for (const NCase& c : {NCase{1, 1}, {2, 1}, {3, 2}, {5, 2}, {7, 4}}) {
        rlcgLine line;
        line.SetParamIn("W", 2e-4);
        line.SetParamIn("S", 2e-4);
        line.SetParamIn("H", 2e-4);
        ASSERT_TRUE(line.SetParamIn("N", c.n));
        ASSERT_TRUE(line.ExtractRLCGParam(NparallelMicrostrip)) << line.ReadErrorMessage();
        EXPECT_EQ(line.L11PUL, line.InducPUL(c.r, c.r)) << c.n;
        EXPECT_EQ(line.C11PUL, line.CapaPUL(c.r, c.r)) << c.n;
        if (c.n == 1) {
            EXPECT_EQ(line.L12PUL, 0);
            EXPECT_EQ(line.C12PUL, 0);
            EXPECT_EQ(line.Coef_K, 0);
        } else {
            EXPECT_EQ(line.L12PUL, line.InducPUL(c.r, c.r + 1)) << c.n;
            EXPECT_EQ(line.C12PUL, line.CapaPUL(c.r, c.r + 1)) << c.n;
            EXPECT_EQ(line.Coef_K, line.L12PUL / line.L11PUL);
        }
        EXPECT_NEAR(line.eps_eff, line.InducPUL(1, 1) * line.CapaPUL(1, 1) / (1.2566370614359173e-6 * 8.854187e-12),
                    1e-9 * line.eps_eff);
        EXPECT_EQ(line.InducTot(1, 1), line.InducPUL(1, 1) * line.Length);
        EXPECT_NEAR(line.Zc_se, std::sqrt(line.L11PUL / (line.C11PUL + line.C12PUL)), 1e-12);
        EXPECT_GT(line.Zc_se, 20);
        EXPECT_LT(line.Zc_se, 200);
    }
}

TEST(NparallelMicrostrip, MatricesPerMetreFromTheSolver) {
    rlcgLine line;
    line.SetParamIn("N", 3);
    line.SetGndPlane(true);
    ASSERT_TRUE(line.ExtractRLCGParam(NparallelMicrostrip));
    auto lines = std::make_unique<LineRecord>();
    // The same cross-section in millimetres, ten widths long.
    for (int i = 1; i <= 3; ++i) {
        LineSegmentType& t = (*lines)(i).tronc_tab;
        t.P1 = {0, (i - 1) * 2.0 + 10, 0.0175 + 0.15};
        t.w = 1;
        t.e = 0.035;
        t.long_line = 10;
        t.section = 0.035;
        t.section_lat = 10 * 2 * 1.035;
        t.dir = {1, 0, 0};
    }
    MatrixRealRecord L, C;
    ComputeLineInductances(*lines, 3, true, L);
    ComputeLineCapacitances(*lines, 3, true, C, 1e8, 4.5);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) {
            EXPECT_NEAR(line.InducPUL(i, j), L(i, j) / 0.01 * 1e-9, 1e-9 * line.InducPUL(1, 1));
            EXPECT_NEAR(line.CapaPUL(i, j), C(i, j) / 0.01 * 1e-15, 1e-9 * line.CapaPUL(1, 1));
        }
    EXPECT_NEAR(line.Coef_K, line.InducPUL(2, 3) / line.InducPUL(2, 2), 1e-12);
}

}  // namespace
