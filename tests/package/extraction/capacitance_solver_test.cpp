#include "../bar_model.h"
#include "common/test_folder.h"
#include "package/extraction/capacitance_solver.h"
#include "package/extraction/extraction.h"
#include "package/extraction/inductance_solver.h"
#include "package/model/lead_generators.h"
#include "util/file_io.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <numbers>
#include <tuple>

namespace {
constexpr double kEps0 = 8.85e-12;

TDynamicMatrix Square(int n) { return TDynamicMatrix(n + 1, std::vector<double>(n + 1, 0.0)); }

TDynamicMatrix Capacitance(PackageState& p, double epsr, bool ground = false, const char* height = "0") {
    ExtractionSettings s;
    s.groundPlane = ground;
    s.groundHeight = height;
    TDynamicMatrix c = Square(p.LeadCount);
    SolveCapacitance(CapacitanceInput{p, epsr, s}, c, {});
    return c;
}

TEST(CapacitanceSolver, CellCounts) {
    // With epsr 4.5 a cell is lambda / 100 = 100 / sqrt(4.5) / 100 mm, about 0.4714 mm.
    const double lambda = 100 / std::sqrt(4.5);
    const struct {
        double length;
        int cells;
    } cases[] = {{0.3, 1}, {0.6, 2}, {1.0, 2}, {1.5, 3}, {94.0, 199}, {100.0, 199}};
    for (const auto& c : cases) EXPECT_EQ(CapacitanceCellCount(c.length, lambda), c.cells) << c.length;
    // A length a rounding short of three cells (as a segment written at an
    // angle comes out) is three cells.
    EXPECT_EQ(CapacitanceCellCount(std::nextafter(3.0, 0.0), 100), 3);

    PackageState p;
    ResetLeads(p, 1);
    AddBar(p, 1, {0, 0, 0.5}, {1.5, 0, 0.5}, 0.2, 0.1);
    AddBar(p, 1, {1.5, 0, 0.5}, {1.5, 0, 0.8}, 0.2, 0.1);  // vertical, 0.3 mm
    const CapacitanceMesh m = MeshCapacitancePanels(p, 4.5);
    EXPECT_EQ(p.Leads[1].tronc_tab[1].nb_cell, 3);
    EXPECT_EQ(p.Leads[1].tronc_tab[2].nb_cell, 1);
    // Four cells of 16 panels, and a cap of 16 panels at each end of the lead.
    EXPECT_EQ(m.Count(1), 4 * PanelsPerCell + 2 * 16);
    // The panels cover the lateral surface and the two end sections.
    double area = 0;
    for (int k = m.First[1]; k < m.First[2]; ++k) area += m.area[k];
    EXPECT_NEAR(area, p.Leads[1].tronc_tab[1].section_lat + p.Leads[1].tronc_tab[2].section_lat + 2 * 0.2 * 0.1,
                1e-12);
}

// The count taken without meshing is the mesh's own: unknowns and panels, for
// leads apart (one piece a segment), leads crossing close (pieces near the
// crossing, on one segment or on a segment end), a bond wire over a lead and a
// lead in many pieces with free ends between them.
TEST(CapacitanceSolver, CountWithoutMeshingIsTheMeshsOwn) {
    const struct {
        const char* what;
        std::function<void(PackageState&)> build;
        bool refined;  // whether the mesh holds pieces near a crossing
    } cases[] = {
        {"parallel bars",
         [](PackageState& p) {
             ResetLeads(p, 2);
             AddBar(p, 1, {0, 0, 0.5}, {3, 0, 0.5}, 0.2, 0.1);
             AddBar(p, 2, {0, 0.4, 0.5}, {3, 0.4, 0.5}, 0.2, 0.1);
         },
         false},
        {"crossing bars",
         [](PackageState& p) {
             ResetLeads(p, 2);
             AddBar(p, 1, {-1.5, 0, 0.03}, {1.5, 0, 0.03}, 0.21, 0.06);
             AddBar(p, 2, {0, -1.5, 0.12}, {0, 1.5, 0.12}, 0.17, 0.05);
         },
         true},
        {"crossing where segments meet",
         [](PackageState& p) {
             ResetLeads(p, 2);
             for (double a : {-1.5, 0.0}) {
                 AddBar(p, 1, {a, 0, 0.03}, {a + 1.5, 0, 0.03}, 0.21, 0.06);
                 AddBar(p, 2, {0, a, 0.12}, {0, a + 1.5, 0.12}, 0.17, 0.05);
             }
         },
         true},
        {"bars crossing at 5 degrees",
         [](PackageState& p) {
             ResetLeads(p, 2);
             AddBar(p, 1, {-1.5, 0, 0.03}, {1.5, 0, 0.03}, 0.21, 0.06);
             AddBar(p, 2, {-1.5, -0.131, 0.12}, {1.5, 0.131, 0.12}, 0.17, 0.05);
         },
         true},
        {"bond wire over a lead",
         [](PackageState& p) {
             ResetLeads(p, 2);
             AddBar(p, 1, {-1.5, 0, 0.05}, {1.5, 0, 0.05}, 0.2, 0.1);
             AddBond(p, 2, {0, -1, 0.14}, {0, 1, 0.14}, 0.02);
         },
         true},
        {"bond pieces with gaps over a lead",
         [](PackageState& p) {
             ResetLeads(p, 2);
             AddBar(p, 1, {-1.5, 0, 0.05}, {1.5, 0, 0.05}, 0.2, 0.1);
             for (int k = 0; k < 10; ++k) AddBond(p, 2, {0, -0.95 + 0.2 * k, 0.14}, {0, -0.76 + 0.2 * k, 0.14}, 0.02);
         },
         true},
    };
    for (const auto& c : cases) {
        PackageState p;
        c.build(p);
        for (int refine : {1, 2}) {
            const CapacitanceMeshSize count = CapacitanceMeshCount(p, 4.5, refine);
            const CapacitanceMesh m = MeshCapacitancePanels(p, 4.5, refine);
            EXPECT_EQ(count.Unknowns, static_cast<std::int64_t>(m.GroupFirst.size()) - 1) << c.what << refine;
            EXPECT_EQ(count.Panels, static_cast<std::int64_t>(m.x.size())) << c.what << refine;
        }
        bool fine = false;
        for (const LeadPieces& lead : CapacitancePieces(p, 4.5))
            for (const SegmentPieces& segment : lead)
                for (const ChargePiece& piece : segment) fine = fine || piece.fine;
        EXPECT_EQ(fine, c.refined) << c.what;
    }
}

// A single bar in the moulding against the prolate spheroid of the same length
// and section in the same medium: the bar keeps its full section to its ends,
// where the spheroid narrows, and holds a little more charge.
TEST(CapacitanceSolver, BarAgainstProlateSpheroid) {
    const double l = 5, w = 0.2, e = 0.1;
    PackageState p;
    ResetLeads(p, 1);
    AddBar(p, 1, {0, 0, 1}, {l, 0, 1}, w, e);
    const double c = Capacitance(p, 4.5)[1][1];
    const double eps = EffectivePermittivity(p.Leads[1].tronc_tab[1], 4.5, 1) * kEps0;
    const double a = l / 2 * 1e-3, b = std::sqrt(w * e / std::numbers::pi) * 1e-3, f = std::sqrt(a * a - b * b);
    const double spheroid = 4 * std::numbers::pi * eps * f / std::log((a + f) / b);
    EXPECT_GE(c, spheroid);
    EXPECT_LE(c, 1.15 * spheroid) << c << " against " << spheroid;
}

// Three parallel bars: a symmetric matrix, negative couplings, the middle bar
// the most screened; a ground plane below raises the self capacitance.
TEST(CapacitanceSolver, MatrixShapeAndImagePlane) {
    PackageState p;
    ResetLeads(p, 3);
    for (int i = 1; i <= 3; ++i) AddBar(p, i, {0, 0.5 * i, 0.7}, {3, 0.5 * i, 0.7}, 0.2, 0.1);
    const TDynamicMatrix c = Capacitance(p, 4.5);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_GT(c[i][i], 0);
        for (int j = 1; j <= 3; ++j) {
            EXPECT_NEAR(c[i][j], c[j][i], 1e-9 * c[i][i]) << i << "," << j;
            if (i != j) {
                EXPECT_LT(c[i][j], 0) << i << "," << j;
            }
        }
    }
    // The outer bars alike, to the rounding of their (mirrored) panel positions.
    EXPECT_NEAR(c[1][1], c[3][3], 1e-5 * c[1][1]);
    EXPECT_LT(c[2][2] + c[2][1] + c[2][3], c[1][1] + c[1][2] + c[1][3]);  // ground capacitance of the middle bar
    const TDynamicMatrix g = Capacitance(p, 4.5, true, "0");
    EXPECT_GT(g[1][1], c[1][1]);
    const TDynamicMatrix nearer = Capacitance(p, 4.5, true, "-0.5");  // a plane 0.2 mm under the bars
    EXPECT_GT(nearer[1][1], g[1][1]);
}

TEST(CapacitanceSolver, EffectivePermittivity) {
    LeadSegmentType t;
    t.w = 0.2;
    // Hammerstad's narrow strip with the factor 0.01 in the square.
    const double h = 0.7, er = 4.5, k = 1 - 0.01 * 0.2 / h;
    EXPECT_DOUBLE_EQ(EffectivePermittivity(t, er, h),
                     (er + 1) / 2 + (er - 1) / 2 * (1 / std::sqrt(1 + 12 * h / 0.2) + 0.04 * k * k));
    // At the package base (and below it) the segment lies in the moulding.
    EXPECT_DOUBLE_EQ(EffectivePermittivity(t, er, 0), er);
    EXPECT_DOUBLE_EQ(EffectivePermittivity(t, er, -0.3), er);
}

// A lead lying on the package base extracts like any other.
TEST(CapacitanceSolver, SegmentAtHeightZeroExtracts) {
    PackageState p;
    ResetLeads(p, 2);
    AddBar(p, 1, {0, 0, 0}, {2, 0, 0}, 0.2, 0.1);
    AddBar(p, 2, {0, 1, 0.7}, {2, 1, 0.7}, 0.2, 0.1);
    const TDynamicMatrix c = Capacitance(p, 4.5);
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 2; ++j) EXPECT_TRUE(std::isfinite(c[i][j])) << i << "," << j;
    EXPECT_GT(c[1][1], 0);
}

// Two leads on top of each other make the potential matrix singular: the
// solver says so; the computation refuses them before and writes no file.
TEST(CapacitanceSolver, ZeroPivotIsReportedAndWritesNoFile) {
    TestFolder dir("cap");
    PackageState& p = Package();
    ResetLeads(p, 2);
    p.CurrentGeoFile = dir.Path() + "/twin.geo";
    for (int i = 1; i <= 2; ++i) AddBar(p, i, {0, 0, 0.7}, {2, 0, 0.7}, 0.2, 0.1);
    ExtractionSettings s;
    s.computeC = true;
    EXPECT_THROW(Capacitance(p, 4.5), SingularPotentialMatrix);
    EXPECT_THROW(ComputePackageParasitics(s, {}, p), ExtractionRefused);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/twin.C"));
    EXPECT_FALSE(Extraction().ResultsAvailable);

    TDynamicMatrix c = Square(2);
    EXPECT_THROW(InvertPotentialMatrix({{0, 0, 0}, {0, 0, 1}, {0, 1, 0}}, 2, c), SingularPotentialMatrix);
    InvertPotentialMatrix({{0, 0, 0}, {0, 2, 1}, {0, 1, 2}}, 2, c);
    EXPECT_NEAR(c[1][1], 2.0 / 3, 1e-15);
    EXPECT_NEAR(c[1][2], -1.0 / 3, 1e-15);
}

// The capacitance does not depend on an inductance run before it: the first and
// the second "Compute" of the same model agree.
TEST(CapacitanceSolver, SameResultAfterAnInductanceRun) {
    TestFolder dir("cap");
    PackageState& p = Package();
    ResetLeads(p, 2);
    p.CurrentGeoFile = dir.Path() + "/pair.geo";
    AddBar(p, 1, {0, 0, 0.7}, {2, 0, 0.7}, 0.2, 0.1);
    AddBar(p, 2, {0, 0.3, 0.7}, {2, 0.3, 0.7}, 0.2, 0.1);
    ExtractionSettings s;
    s.computeC = true;
    ComputePackageParasitics(s, {}, p);
    const TDynamicMatrix first = Extraction().CapacitanceMatrix;
    const std::string firstFile = ReadTextFile(dir.Path() + "/pair.C");
    s.computeL = true;
    ComputePackageParasitics(s, {}, p);  // C, then L
    s.computeL = false;
    ComputePackageParasitics(s, {}, p);  // C again, after the inductance meshing
    EXPECT_EQ(Extraction().CapacitanceMatrix, first);
    EXPECT_EQ(ReadTextFile(dir.Path() + "/pair.C"), firstFile);
}
}  // namespace

namespace {
// Two leads 3 mm long crossing over the middle of each other at an angle,
// 0.18 x 0.05 mm on the base and 0.14 x 0.07 mm `gap` above it, 0.45 mm over
// ground, in air: their capacitance matrix.
TDynamicMatrix Crossing(double degrees, double gap = 0.05) {
    PackageState p;
    ResetLeads(p, 2);
    const double a = degrees * std::numbers::pi / 180, c = 1.5 * std::cos(a), s = 1.5 * std::sin(a);
    AddBar(p, 1, {-1.5, 0, 0.025}, {1.5, 0, 0.025}, 0.18, 0.05);
    AddBar(p, 2, {-c, -s, 0.085 + gap}, {c, s, 0.085 + gap}, 0.14, 0.07);
    return Capacitance(p, 1, true, "0.45");
}
}  // namespace

// The crossing 50 um apart as the angle falls from 15 degrees to parallel:
// C11 and C12 move steadily (a 3-D reference moves up to 2.4 % a half degree,
// under 0.3 % below 1 degree; no step where a refinement starts or stops,
// once 6 % and 9 % at 10 degrees), and the crossing at a hair's angle is the
// parallel pair.
TEST(CapacitanceSolver, ShallowCrossingsGoOverSmoothlyToParallel) {
    const auto crossing = [](double degrees) { return Crossing(degrees); };
    std::vector<double> angles{15};
    while (angles.back() > 0.25) angles.push_back(angles.back() - 0.5);
    angles.push_back(1e-4);
    angles.push_back(0);
    TDynamicMatrix last = crossing(angles[0]);
    for (std::size_t k = 1; k < angles.size(); ++k) {
        const TDynamicMatrix c = crossing(angles[k]);
        SCOPED_TRACE(angles[k]);
        EXPECT_NEAR(c[1][1] / last[1][1], 1, 0.034);
        EXPECT_NEAR(c[1][2] / last[1][2], 1, 0.034);
        if (angles[k] < 0.5) {
            EXPECT_NEAR(c[1][1] / last[1][1], 1, 0.01);
            EXPECT_NEAR(c[1][2] / last[1][2], 1, 0.01);
        }
        last = c;
    }
}

// The generated QFP 32 in a moulding of epsr 4.5 over a ground plane from
// 0.1 mm to 10 km below: a grounded plane only adds to a lead's self
// capacitance, which never falls below its value without the plane and falls
// towards it as the plane recedes (the moulding's permittivity over the plane
// once took C11 3.5 % below it at 2 mm). From 1 mm down the permittivity over
// the plane takes away more than the images add for every lead, so each self
// capacitance is its value without the plane, to the rounding: the solve
// without the plane that follows the one with it (reading the near pairs'
// integrals that one kept) is the package's own solve without a plane.
TEST(CapacitanceSolver, GroundPlaneUnderAMouldingNeverLowersTheSelfCapacitance) {
    PackageState p;
    PackageDescription d;
    d.PackageType = "QFP";
    d.PinCount = 32;
    GeneratePackageModel(d, "d", p);
    const TDynamicMatrix alone = Capacitance(p, 4.5);
    double last = HUGE_VAL;
    for (const char* mm : {"0.1", "0.5", "1", "2", "5", "100", "10000000"}) {
        SCOPED_TRACE(mm);
        const TDynamicMatrix c = Capacitance(p, 4.5, true, mm);
        for (int i = 1; i <= p.LeadCount; ++i) {
            EXPECT_GE(c[i][i], alone[i][i] * (1 - 1e-12)) << i;
            if (std::atof(mm) >= 1) {
                EXPECT_NEAR(c[i][i] / alone[i][i], 1, 1e-12) << i;
            }
        }
        EXPECT_LE(c[1][1], last * (1 + 1e-12));
        last = c[1][1];
    }
    const double c11alone = alone[1][1];
    // A near plane keeps the microstrip permittivity at the lead's height over it.
    EXPECT_GT(Capacitance(p, 4.5, true, "0.1")[1][1], 1.05 * c11alone);
}

// Every mutual capacitance of a generated package is negative, with or
// without a plane at any depth and permittivity: a lead's mesh is cut where
// its own neighbours call for it, whatever the leads far away need (a cap on
// the unknowns that cutting adds to the whole package once coarsened every
// lead of the QFP 64 alike, and 6 to 12 of its mutuals over a plane turned
// positive).
TEST(CapacitanceSolver, GeneratedPackagesHaveEveryMutualNegative) {
    const struct {
        const char* type;
        int pins;
        int settings;  // how many of the settings below
    } packages[] = {{"QFP", 64, 3}, {"QFP", 32, 1}, {"SOP", 16, 1}, {"DIL", 14, 5}};
    const struct {
        double epsr;
        bool ground;
        const char* height;
    } settings[] = {{1, true, "0.5"}, {4.5, true, "1"}, {3, true, "0.05"}, {4.5, false, "0"}, {4.5, true, "20"}};
    for (const auto& k : packages) {
        PackageState p;
        PackageDescription d;
        d.PackageType = k.type;
        d.PinCount = k.pins;
        GeneratePackageModel(d, "d", p);
        for (int m = 0; m < k.settings; ++m) {
            const auto& s = settings[m];
            SCOPED_TRACE(std::string(k.type) + " " + std::to_string(k.pins) + " eps_r " + std::to_string(s.epsr) +
                         (s.ground ? std::string(" plane at ") + s.height : std::string(" no plane")));
            const TDynamicMatrix c = Capacitance(p, s.epsr, s.ground, s.height);
            int positive = 0;
            for (int i = 1; i <= p.LeadCount; ++i)
                for (int j = i + 1; j <= p.LeadCount; ++j)
                    if (!(c[i][j] < 0)) ++positive;
            EXPECT_EQ(positive, 0);
        }
    }
}

// The same leads crossing at right angles as the gap widens through the reach
// of the refinement (three times the 0.14 mm section): C11 and |C12| fall
// steadily, as a 3-D reference's do (0.1 % and 1.05 % a hundredth of a mm);
// once C11 fell 1.5 % at the reach where |C12| stood still.
TEST(CapacitanceSolver, CrossingRefinementStopsWithoutAStep) {
    TDynamicMatrix last = Crossing(90, 0.38);
    for (double gap = 0.39; gap < 0.465; gap += 0.01) {
        const TDynamicMatrix c = Crossing(90, gap);
        SCOPED_TRACE(gap);
        EXPECT_NEAR(c[1][1] / last[1][1], 1, 0.011);
        EXPECT_GT(c[1][2] / last[1][2], 0.98);
        EXPECT_LT(c[1][2] / last[1][2], 1);
        last = c;
    }
}

namespace {
// A lead 0.1 x 0.02 mm, 2 mm long, 0.1 mm over ground and a second one of the
// same section 0.1 mm above it, 3.2 mm long, starting `from` mm along the first.
TDynamicMatrix Overhang(double from) {
    PackageState p;
    ResetLeads(p, 2);
    AddBar(p, 1, {0, 0, 0.11}, {2, 0, 0.11}, 0.1, 0.02);
    AddBar(p, 2, {from, 0, 0.23}, {from + 3.2, 0, 0.23}, 0.1, 0.02);
    return Capacitance(p, 1, true, "0");
}
// Bars 1.5 x 0.1 x 0.03 mm side by side 0.05 mm apart, the second slid along
// by `by`.
TDynamicMatrix SlidBeside(double by) {
    PackageState p;
    ResetLeads(p, 2);
    AddBar(p, 1, {0, 0, 0.015}, {1.5, 0, 0.015}, 0.1, 0.03);
    AddBar(p, 2, {by, 0.15, 0.015}, {by + 1.5, 0.15, 0.015}, 0.1, 0.03);
    return Capacitance(p, 1, true, "0.2");
}
// A lead 1.5 x 0.08 x 0.05 mm turned by `degrees` about its middle over a
// lead 2 x 0.24 x 0.07 mm, 0.05 mm above it, within its footprint up to about
// 5 degrees (where the panel reference moves C by under 2 % in all), 0.2 mm
// over ground.
TDynamicMatrix TiltedWithin(double degrees) {
    const double t = degrees * std::numbers::pi / 180, c = std::cos(t), s = std::sin(t);
    PackageState p;
    ResetLeads(p, 2);
    AddBar(p, 1, {0, 0, 0.035}, {2, 0, 0.035}, 0.24, 0.07);
    AddBar(p, 2, {1 - 0.75 * c, -0.75 * s, 0.145}, {1 + 0.75 * c, 0.75 * s, 0.145}, 0.08, 0.05);
    return Capacitance(p, 1, true, "0.2");
}
// A 24 um bond wire 2 mm long crossing a 0.2 x 0.1 mm lead 3 mm long at right
// angles `clearance` mm above it, the lead 0.3 mm over ground.
TDynamicMatrix WireOver(double clearance) {
    PackageState p;
    ResetLeads(p, 2);
    AddBar(p, 1, {-1.5, 0, 0.05}, {1.5, 0, 0.05}, 0.2, 0.1);
    AddBond(p, 2, {0, -1, 0.112 + clearance}, {0, 1, 0.112 + clearance}, 0.024);
    return Capacitance(p, 1, true, "0.3");
}
}  // namespace

// Sweeps of one size or angle in small steps: the mesh follows the geometry
// without a step of its own. Every element moves by no more than the most a
// 3-D reference moves over such a step plus 1 % (the crossing at 50 um: 2.4 %
// a half degree), and as the conductors move apart |C12| never grows, nor
// (but across the gap of the right-angled crossing) C11 and C22. A neighbour
// sliding along shifts C12 steadily: the change of one step differs from the
// last one's by under 1 % of C12 (where a neighbour began over another, whose
// charge was uniform along it, C12 came out 20 % low). Across the gap, where
// the upper lead's charge over the crossing went from a piece of its own to
// a bound between two halves, C11 fell 2 % in one step and |C12| then grew.
TEST(CapacitanceSolver, SweepsMoveTheCapacitanceWithoutAStep) {
    // A step moves the conductors apart (which elements never grow), or along
    // each other (C12 shifts steadily), or turns one in place.
    enum class Apart { No, Mutual, All, Turned };
    const struct {
        const char* what;
        std::function<TDynamicMatrix(double)> solve;
        double from, to, step;
        std::array<double, 3> most;  // the most C11, C12 and C22 may move over one step
        Apart apart;
    } sweeps[] = {
        {"crossing angle (degrees)", [](double a) { return Crossing(a); }, 0, 20, 0.5, {0.034, 0.034, 0.034},
         Apart::All},
        // (The panel reference's |C12| falls 18.3 % from 10 to 20 um.)
        {"bond wire clearance (mm)", WireOver, 0.01, 0.1, 0.01, {0.193, 0.193, 0.193}, Apart::All},
        {"neighbour's start along (mm)", Overhang, 0.5, 1.5, 0.01, {0.03, 0.03, 0.03}, Apart::No},
        // (The panel reference moves C11, C12 and C22 at most 5.5, 15.2 and
        // 6.2 % a step up to 0.1 mm, 0.66, 2.9 and 1.05 % beyond; where a cut
        // lead goes back to one piece, C11 and C22 step up by up to 0.3 %.)
        {"gap of the crossing at right angles (mm)", [](double gap) { return Crossing(90, gap); }, 0.02, 0.1, 0.01,
         {0.065, 0.162, 0.072}, Apart::Mutual},
        {"gap of the crossing at right angles (mm)", [](double gap) { return Crossing(90, gap); }, 0.1, 0.6, 0.01,
         {0.0166, 0.039, 0.0205}, Apart::Mutual},
        // (|C12| falls by up to 2.2 % a step as the overlap shrinks.)
        {"slide of a bar side by side (mm)", SlidBeside, 0, 1.2, 0.01, {0.005, 0.025, 0.005}, Apart::No},
        {"tilt within the footprint (degrees)", TiltedWithin, 0, 5, 0.5, {0.01, 0.01, 0.01}, Apart::Turned},
    };
    for (const auto& s : sweeps) {
        SCOPED_TRACE(s.what);
        TDynamicMatrix last = s.solve(s.from);
        double lastShift = std::nan("");
        for (double x = s.from + s.step; x <= s.to + 1e-9; x += s.step) {
            SCOPED_TRACE(x);
            const TDynamicMatrix c = s.solve(x);
            for (const auto& [i, j, most] :
                 {std::tuple{1, 1, s.most[0]}, std::tuple{1, 2, s.most[1]}, std::tuple{2, 2, s.most[2]}}) {
                const double ratio = c[i][j] / last[i][j];
                EXPECT_NEAR(ratio, 1, most) << i << j;
                if (s.apart == Apart::All || (s.apart == Apart::Mutual && i != j)) {
                    EXPECT_LT(ratio, 1) << i << j;
                }
            }
            const double shift = c[1][2] - last[1][2];
            if (s.apart == Apart::No && std::isfinite(lastShift)) {
                EXPECT_NEAR(shift, lastShift, 0.01 * std::fabs(c[1][2]));
            }
            lastShift = shift;
            last = c;
        }
    }
}
