#include "../bar_model.h"
#include "common/test_folder.h"
#include "package/extraction/exact_integrals.h"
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

// The potential of a box of unit density at p built from its six faces (by
// the divergence theorem, half the sum over the faces of the distance of p
// from the face's plane times the face's potential): a way to it apart from
// the solver's.
double PotentialByFaces(const CurrentBox& b, const VectorType& p) {
    const VectorType d{p.x - b.centre.x, p.y - b.centre.y, p.z - b.centre.z};
    double q[3];
    for (int k = 0; k < 3; ++k) q[k] = d.x * b.axis[k].x + d.y * b.axis[k].y + d.z * b.axis[k].z;
    double s = 0;
    for (int k = 0; k < 3; ++k) {
        const int i = (k + 1) % 3, j = (k + 2) % 3;
        for (int side = -1; side <= 1; side += 2) {
            const double h = side * b.half[k] - q[k];
            s += side * h *
                 RectanglePotential(-b.half[i] - q[i], b.half[i] - q[i], -b.half[j] - q[j], b.half[j] - q[j], h);
        }
    }
    return s / 2;
}

// The pair integral by brute force: that potential of b summed over a
// composite 4-point Gauss rule on 8 x 8 x 8 parts of a.
double BoxPairByBruteForce(const CurrentBox& a, const CurrentBox& b) {
    constexpr int kParts = 8;
    constexpr double node[4] = {-0.43056815579702629, -0.16999052179242813, 0.16999052179242813, 0.43056815579702629};
    constexpr double weight[4] = {0.17392742256872693, 0.32607257743127307, 0.32607257743127307, 0.17392742256872693};
    const auto at = [&](int part, int p, int k) { return 2 * a.half[k] * ((part + 0.5 + node[p]) / kParts - 0.5); };
    double sum = 0;
    for (int i = 0; i < kParts * 4; ++i)
        for (int j = 0; j < kParts * 4; ++j)
            for (int k = 0; k < kParts * 4; ++k) {
                const double u = at(i / 4, i % 4, 0), v = at(j / 4, j % 4, 1), w = at(k / 4, k % 4, 2);
                const VectorType x{a.centre.x + u * a.axis[0].x + v * a.axis[1].x + w * a.axis[2].x,
                                   a.centre.y + u * a.axis[0].y + v * a.axis[1].y + w * a.axis[2].y,
                                   a.centre.z + u * a.axis[0].z + v * a.axis[1].z + w * a.axis[2].z};
                sum += weight[i % 4] * weight[j % 4] * weight[k % 4] * PotentialByFaces(b, x);
            }
    return sum * 8 * a.half[0] * a.half[1] * a.half[2] / (kParts * kParts * kParts);
}

// A box l x w x t centred at c, turned by `turn` radians about z (or about y).
CurrentBox TurnedBox(VectorType c, double l, double w, double t, double turn, bool aboutY) {
    const double cs = std::cos(turn), sn = std::sin(turn);
    CurrentBox b;
    b.centre = c;
    if (aboutY) {
        b.axis = {VectorType{cs, 0, sn}, VectorType{0, 1, 0}, VectorType{-sn, 0, cs}};
    } else {
        b.axis = {VectorType{cs, sn, 0}, VectorType{-sn, cs, 0}, VectorType{0, 0, 1}};
    }
    b.half = {l / 2, w / 2, t / 2};
    return b;
}

// The 1/r integral of two cells at any angle, distance and aspect ratio holds
// the brute-force value to 1e-4, the same from either box, and goes over
// without a step where the closed form of aligned boxes takes over.
TEST(InductanceSolver, BoxPairIntegralAtAnyAngle) {
    const struct {
        const char* what;
        double l1, w1, t1, l2, w2, t2;
        VectorType at;
        bool aboutY;
    } cases[] = {
        {"thin lead cells stacked 10 um apart", 0.15, 0.05, 0.01, 0.15, 0.05, 0.01, {0.02, 0.01, 0.02}, false},
        {"bond wire cells side by side", 0.06, 0.0125, 0.0125, 0.06, 0.0125, 0.0125, {0.01, 0.05, 0}, false},
        {"cells end to end at a bend", 0.2, 0.1, 0.05, 0.2, 0.1, 0.05, {0.2, 0, 0}, true},
        {"cells overlapping", 0.2, 0.1, 0.05, 0.2, 0.1, 0.05, {0.05, 0.02, 0.01}, false},
        {"a flat wide cell under a long thin one", 0.5, 0.2, 0.02, 0.3, 0.02, 0.02, {0.05, 0.03, 0.03}, false},
        {"cells two lengths apart", 0.1, 0.03, 0.03, 0.1, 0.03, 0.03, {0.2, 0.05, 0}, false},
        {"a bond wire cell on a lead cell", 0.06, 0.025, 0.025, 0.5, 0.2, 0.1, {-0.2, 0, -0.0625}, true},
    };
    for (const auto& c : cases) {
        const CurrentBox a = TurnedBox({0, 0, 0}, c.l1, c.w1, c.t1, 0, false);
        for (double degrees : {0.0, 0.001, 1.0, 2.0, 3.0, 10.0, 45.0, 90.0}) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(degrees) + " degrees");
            const CurrentBox b = TurnedBox(c.at, c.l2, c.w2, c.t2, degrees * std::numbers::pi / 180, c.aboutY);
            const double v = CurrentBoxPairIntegral(a, b);
            EXPECT_NEAR(v / BoxPairByBruteForce(a, b), 1, 1e-4);
            EXPECT_NEAR(CurrentBoxPairIntegral(b, a) / v, 1, 1e-4);
        }
        // Aligned boxes take the closed form; turned by a hair they do not.
        const CurrentBox aligned = TurnedBox(c.at, c.l2, c.w2, c.t2, 0, c.aboutY),
                         hair = TurnedBox(c.at, c.l2, c.w2, c.t2, 1e-6, c.aboutY);
        EXPECT_NEAR(CurrentBoxPairIntegral(a, hair) / CurrentBoxPairIntegral(a, aligned), 1, 1e-4) << c.what;
    }
}

// Two bars 0.1 x 0.02 mm, their centres 0.03 mm apart in z, the upper one
// moved over its length (across or up, 10 um in 30 to 100 mm and more): the
// mutual inductance lies between those of the upper bar parallel at either
// end's place, below the geometric mean of the self inductances, and the
// matrix is not refused.
TEST(InductanceSolver, TiltedBarLiesBetweenItsParallelBounds) {
    const struct {
        double length;
        VectorType move;  // of the upper bar's far end
        const char* ground;  // the plane's depth, none when null
    } cases[] = {
        {30, {0, 0.01, 0}, nullptr},  {50, {0, 0.01, 0}, nullptr}, {100, {0, 0.01, 0}, nullptr},
        {30, {0, 0.05, 0}, nullptr},  {30, {0, 0, 0.01}, nullptr}, {30, {0, 0.01, 0}, "0.2"},
        {5, {0, 0.3, 0}, "0.1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + " mm, moved " + std::to_string(c.move.y) + " across and " +
                     std::to_string(c.move.z) + " up");
        const auto solve = [&](VectorType from, VectorType to) {
            PackageState p;
            ResetLeads(p, 2);
            AddBar(p, 1, {0, 0, 0.5}, {c.length, 0, 0.5}, 0.1, 0.02);
            AddBar(p, 2, {0, from.y, 0.53 + from.z}, {c.length, to.y, 0.53 + to.z}, 0.1, 0.02);
            ExtractionSettings s;
            s.groundPlane = c.ground != nullptr;
            if (c.ground) s.groundHeight = c.ground;
            TDynamicMatrix m(3, std::vector<double>(3, 0));
            SolveInductance(p, s, m, {});
            m[2][1] = m[1][2];
            return m;
        };
        const TDynamicMatrix tilted = solve({}, c.move), atStart = solve({}, {}), atEnd = solve(c.move, c.move);
        EXPECT_LT(tilted[1][2], atStart[1][2]);
        EXPECT_GT(tilted[1][2], atEnd[1][2]);
        EXPECT_LT(tilted[1][2], std::sqrt(tilted[1][1] * tilted[2][2]));
        EXPECT_EQ(InductanceMatrixProblem(tilted, 2), "");
    }
}
}  // namespace
