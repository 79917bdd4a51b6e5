#include "../bar_model.h"
#include "common/test_folder.h"
#include "package/extraction/extraction.h"
#include "package/extraction/inductance_solver.h"
#include "util/file_io.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {
constexpr double kToNanohenry = 0.1;  // mu0 / 4 pi per mm, in nH

LeadSegmentType Bar(double w, double e, double length) {
    LeadSegmentType t;
    t.typ = LeadRect;
    t.w = t.w_end = w;
    t.e = t.e_end = e;
    t.long_line = length;
    t.section = w * e;
    t.dir = {1, 0, 0};
    return t;
}

TEST(InductanceSolver, FilamentGrids) {
    const struct {
        const char* what;
        double w, e, length;
        int nW, nT;
    } cases[] = {
        {"long strip keeps 2 x 2", 0.3, 0.15, 2, 2, 2},
        {"flat strip refined across its width", 1, 0.1, 5, 6, 2},
        {"short strip: filaments shorter than it", 0.2, 0.1, 0.06, 4, 2},
        {"6 x 4 cut back to 5 x 4", 0.6, 0.4, 0.11, 5, 4},
        // Rounding 20 / 3 up gives 7 x 3 = 21: the wider count gives way to 6 x 3.
        {"7 x 3 cut back to 6 x 3", 0.7, 0.3, 0.11, 6, 3},
        // A million filaments each way before the cut: 20 / 1000001 rounds to
        // none through the thickness, which keeps one.
        {"1 m square plate 1 um long: 20 x 1", 1000, 1000, 0.001, 20, 1},
        {"1 m x 10 um sheet: the width cut back", 1000, 0.01, 1, 10, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FilamentGridType g = FilamentGrid(Bar(c.w, c.e, c.length));
        EXPECT_EQ(g.nW, c.nW);
        EXPECT_EQ(g.nT, c.nT);
        EXPECT_LE(g.nW * g.nT, MaxFilamentsPerCell);
        EXPECT_DOUBLE_EQ(g.dW, c.w / c.nW);
        EXPECT_DOUBLE_EQ(g.dT, c.e / c.nT);
    }
}

TEST(InductanceSolver, CellCounts) {
    const double cos5 = std::cos(std::numbers::pi / 36);
    LeadSegmentType bond;
    bond.typ = Bonding;
    const FilamentGridType g{2, 2, 0.01, 0.01};  // cell base 5 x 0.01 mm
    const struct {
        const char* what;
        LeadSegmentType t;
        bool ground;
        int cells;
    } cases[] = {
        {"one cell by the formula gets two", Bar(0.2, 0.2, 0.01), false, 2},
        {"Round(L / b + 1)", Bar(0.2, 0.2, 0.5), false, 11},
        {"factor 7 with the ground plane", Bar(0.2, 0.2, 0.7), true, 11},
        {"past 200 gives 199", Bar(0.2, 0.2, 20), false, 199},
        // 199 regular cells and the end cell: within the 200 (the formula gives 200).
        {"bonding wire at 200", [&] { LeadSegmentType b = bond; b.long_line = 0.05 * 199 * cos5; return b; }(), false, 199},
        {"bonding wire of 150", [&] { LeadSegmentType b = bond; b.long_line = 0.05 * 149 * cos5; return b; }(), false, 150},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(InductanceCellCount(c.t, g, c.ground), c.cells);
    }
}

// A bar's cells and filaments are written back into the model, and a bonding
// wire of 199 cells holds 200 with its end cell.
TEST(InductanceSolver, MeshWritesCountsBack) {
    PackageState p;
    ResetLeads(p, 2);
    AddBar(p, 1, {0, 0, 0.5}, {5, 0, 0.5}, 0.2, 0.1);
    AddBond(p, 2, {0, 1, 0.5}, {40, 1, 0.5}, 0.025);
    const InductanceMesh m = MeshInductanceCells(p, false);
    EXPECT_EQ(p.Leads[1].tronc_tab[1].nb_mailles_per_cell, 4);
    EXPECT_EQ(p.Leads[1].tronc_tab[1].nb_cell, 21);  // Round(5 / (5 x 0.05) + 1)
    EXPECT_EQ(p.Leads[2].tronc_tab[1].nb_cell, 200);
    EXPECT_EQ(m.Count(1), 4 * p.Leads[1].tronc_tab[1].nb_cell);
    EXPECT_EQ(m.Count(2), 4 * 200);
    EXPECT_DOUBLE_EQ(m.MinFilamentSize, 0.0125);
}

// Partial inductances against closed forms: Ruehli's self inductance of a
// rectangular bar, and Grover's mutual inductance of two parallel filaments.
TEST(InductanceSolver, BarsAgainstClosedForms) {
    const double l = 5, w = 0.2, t = 0.1, d = 1;
    PackageState p;
    ResetLeads(p, 2);
    AddBar(p, 1, {0, 0, 0.5}, {l, 0, 0.5}, w, t);
    AddBar(p, 2, {0, d, 0.5}, {l, d, 0.5}, w, t);
    TDynamicMatrix m(3, std::vector<double>(3, 0));
    SolveInductance(p, ExtractionSettings{}, m, {});
    const double self = m[1][1] * kToNanohenry, mutual = m[1][2] * kToNanohenry;
    // mu0 l / 2 pi in nH for l in mm: 0.2 l.
    const double ruehli = 0.2 * l * (std::log(2 * l / (w + t)) + 0.5 + 0.2235 * (w + t) / l);
    const double grover = 0.2 * l * (std::log(l / d + std::sqrt(1 + l * l / (d * d))) - std::sqrt(1 + d * d / (l * l)) + d / l);
    EXPECT_LE(self, ruehli);
    EXPECT_GE(self, 0.85 * ruehli) << self << " against " << ruehli;
    EXPECT_NEAR(mutual, grover, 0.03 * grover) << mutual << " against " << grover;
    EXPECT_DOUBLE_EQ(m[2][2], m[1][1]);
}

// Perpendicular leads do not couple; an image plane lowers the self inductance.
TEST(InductanceSolver, PerpendicularAndGroundPlane) {
    PackageState p;
    ResetLeads(p, 2);
    AddBar(p, 1, {0, 0, 0.5}, {3, 0, 0.5}, 0.2, 0.1);
    AddBar(p, 2, {4, 0, 0.5}, {4, 3, 0.5}, 0.2, 0.1);
    TDynamicMatrix free(3, std::vector<double>(3, 0)), grounded = free;
    SolveInductance(p, ExtractionSettings{}, free, {});
    EXPECT_EQ(free[1][2], 0);
    ExtractionSettings s;
    s.groundPlane = true;
    s.groundHeight = "0";
    SolveInductance(p, s, grounded, {});
    EXPECT_LT(grounded[1][1], 0.8 * free[1][1]);
    EXPECT_GT(grounded[1][1], 0);
}
}  // namespace
