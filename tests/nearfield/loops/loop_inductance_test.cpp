/*
 * Checks the loop inductance and sweep code against closed forms and against its own alternative
 * paths: mutual inductance of coaxial circles against Maxwell's formula, self inductance of
 * circles and squares against thin-wire formulas, and the ground plane against an explicit image
 * loop. It also covers the fast filament sum against the plain one, progress and cancellation, and
 * the placement and size messages. The loop model's mesh bounds and convergence are tested, along
 * with the sweep's parameter lists, counts, directions and table. Geometry is given in mm and
 * converted to metres; results are in nH.
 */
#include "nearfield/loops/loop_inductance.h"
#include "nearfield/loops/loop_sweep.h"
#include "util/field_reader.h"

#include "util/eng_number.h"

#include <gtest/gtest.h>
#include <algorithm>

#include <cmath>
#include <memory>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The loop's diameter is d_mm; its centre sits on the z axis at zc_mm, stored in metres. Two such
// loops are coaxial unless a test tilts or moves one.
LoopGeometry Circular(double zc_mm, double d_mm = 10) {
    LoopGeometry g;
    g.W_mm = d_mm;
    g.Centre = {0, 0, zc_mm * 0.001};
    return g;
}

// Maxwell: coaxial circles of radii a and b at the distance d.
double MaxwellMutual_nH(double a, double b, double d) {
    // k is the modulus of the complete elliptic integrals, with lengths in metres. For a = b =
    // 0.005 and d = 0.005, k = sqrt(1e-4 / 1.25e-4) ≈ 0.894. The result in henries is scaled by
    // 1e9 to nH.
    const double k = std::sqrt(4 * a * b / ((a + b) * (a + b) + d * d));
    return kLoopCalcMu0 * std::sqrt(a * b) *
           ((2 / k - k) * std::comp_ellint_1(k) - 2 / k * std::comp_ellint_2(k)) * 1e9;
}

// Loop 2 mirrored in the plane z = 0, currents as its image carries them.
Loop_Type Image(const Loop_Type& l) {
    Loop_Type m = l;
    // Each segment keeps its vertical direction and reverses its horizontal one, and each mesh
    // point's z is negated. The copy m is changed, never the argument.
    for (auto& t : m.Tronc) {
        t.direction = {-t.direction.x, -t.direction.y, t.direction.z};
        for (auto& f : t.Maille) f.position.z = -f.position.z;
    }
    return m;
}

}  // namespace

TEST(LoopInductance, MutualOfCoaxialCirclesFollowsMaxwell) {
    // Both loops have a 10 mm diameter, so the Maxwell radii are 0.005 m. Because the loops are
    // identical, L11 and L22 must agree to three decimals at every spacing.
    for (double d_mm : {5.0, 7.5, 10.0, 15.0}) {
        SCOPED_TRACE(d_mm);
        Loop_Type l1, l2;
        const TwoLoopResult r = ComputeTwoLoops(l1, l2, Circular(0), Circular(d_mm), false);
        ASSERT_TRUE(r.Error.empty());
        const double m = MaxwellMutual_nH(0.005, 0.005, d_mm * 0.001);
        EXPECT_NEAR(r.M12, m, 0.01 * m);
        EXPECT_EQ(FormatFixed(r.L11, 3), FormatFixed(r.L22, 3));
    }
}

TEST(LoopInductance, SelfInductanceOfCircleAndSquare) {
    const double mu0 = kLoopCalcMu0;
    Loop_Type circle;
    LaunchMaillage_Circularloop(&circle, 10, 0.5, {0, 0, 0}, 0, 0);
    const double R = 0.005, a = 0.00025;
    // The reference takes the 10 mm and 0.5 mm passed to the mesher as loop and wire diameters.
    // With R = 5 mm and a = 0.25 mm, ln(160) − 2 ≈ 3.075, giving about 19.3 nH; the tolerance is 5
    // %.
    const double circleRef = mu0 * R * (std::log(8 * R / a) - 2) * 1e9;
    EXPECT_NEAR(ComputeLoopInductance(circle, false), circleRef, 0.05 * circleRef);
    // Grover: a square of side s of a wire of radius a.
    Loop_Type square;
    LaunchMaillage_Rectangularloop(&square, 10, 10, 0.5, {0, 0, 0}, 0, 0);
    const double s = 0.01;
    // With s = 10 mm, ln(40) − 0.774 ≈ 2.915 and 2·mu0·s/π ≈ 8 nH, giving about 23.3 nH.
    const double squareRef = 2 * mu0 * s / kPi * (std::log(s / a) - 0.774) * 1e9;
    EXPECT_NEAR(ComputeLoopInductance(square, false), squareRef, 0.05 * squareRef);
}

TEST(LoopInductance, GroundPlaneIsTheImageLoop) {
    Loop_Type l1, l2;
    // Loop 2 is a tilted, rotated, off-axis rectangle, so the image has to flip both x and y
    // direction components to match the ground-plane result.
    LoopGeometry g1 = Circular(3), g2 = Circular(8);
    g2.Rectangular = true;
    g2.H_mm = 6;
    g2.Theta = 0.4;
    g2.Phi = 0.7;
    g2.Centre.x = 0.002;
    MeshLoopGeometry(&l1, g1);
    MeshLoopGeometry(&l2, g2);
    const Loop_Type image = Image(l2);
    const double withGround = ComputeTwoLoopMutual(l1, l2, true);
    const double sum = ComputeTwoLoopMutual(l1, l2, false) + ComputeTwoLoopMutual(l1, image, false);
    // The ground term must be exactly the mutual with the mirrored loop added to the direct one,
    // to a relative 1e-12.
    EXPECT_NEAR(withGround, sum, 1e-12 * std::abs(sum));
    // A horizontal loop over the plane: its image current runs the other way.
    EXPECT_LT(ComputeLoopInductance(l1, true), ComputeLoopInductance(l1, false));
}

TEST(LoopInductance, FastSumEqualsThePlainLoop) {
    Loop_Type l1, l2;
    LoopGeometry g1 = Circular(2), g2 = Circular(6, 7);
    g1.Theta = 0.3;
    g2.Rectangular = true;
    g2.Phi = 1.1;
    MeshLoopGeometry(&l1, g1);
    MeshLoopGeometry(&l2, g2);
    for (bool ground : {false, true})
        for (int first : {0, 1, 7}) {
            // The pairs cover a mutual sum and the self sums of each loop. Each is tried with and
            // without ground and for first = 0, 1 and 7.
            for (const auto& [a, b] : {std::pair{&l1, &l2}, std::pair{&l1, &l1}, std::pair{&l2, &l2}}) {
                const double plain = LoopFilamentSumPlain(*a, *b, ground, first);
                EXPECT_NEAR(LoopFilamentSum(*a, *b, ground, first), plain, 1e-12 * std::abs(plain));
            }
        }
}

TEST(LoopInductance, LongSumsReportProgressAndStop) {
    Loop_Type l;
    LaunchMaillage_Circularloop(&l, 10, 0.5, {0, 0, 0}, 0, 0);
    double last = 0;
    // The callback must see a non-decreasing fraction; returning true lets the sum go on.
    ComputeLoopInductance(l, false, [&last](double done) {
        EXPECT_GE(done, last);
        last = done;
        return true;
    });
    // The last report must pass half of the work.
    EXPECT_GT(last, 0.5);
    // A callback returning false stops the sum by throwing LoopCancelled.
    EXPECT_THROW(ComputeLoopInductance(l, false, [](double) { return false; }), LoopCancelled);
}

TEST(LoopInductance, PlacementMessages) {
    struct Case {
        double z1, z2;
        bool ground;
        const char* message;
    } cases[] = {
        {0, 0, false, "The two loops are connected !"},
        {0, 0, true, "The two loops are connected !"},
        {0, 10, true, "Loop1 is not above Gnd plane !"},
        {10, 0, true, "Loop2 is not above Gnd plane !"},
        {-5, 0, true, "Loop1 and Loop2 are not above Gnd plane !"},
        {0, 10, false, ""},
        {5, 10, true, ""},
    };
    // Heights are in mm for 10 mm circles. Equal heights are refused as connected whether or not
    // the ground is on; a loop centred at or below z = 0 is refused only with the ground on.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Loop_Type l1, l2;
        const TwoLoopResult r = ComputeTwoLoops(l1, l2, Circular(c.z1), Circular(c.z2), c.ground);
        EXPECT_EQ(r.Error, c.message);
        if (!r.Error.empty()) {
            // On refusal the three results sum to zero, as they do when nothing was computed.
            EXPECT_EQ(r.M12 + r.L11 + r.L22, 0);
        } else {
            EXPECT_GT(r.L11, 0);
        }
    }
}

TEST(LoopModel, OneSegmentTimesNIsTheWholeSum) {
    Loop_Type table;
    // Diameter 2 mm, wire 0.9 mm, 50 segments: the mesh length is π·2/50 ≈ 0.12566 mm.
    const LoopModelResult r = ComputeLoopModel(2, 0.9, 50, table);
    ASSERT_TRUE(r.Error.empty());
    EXPECT_EQ(table.nbMaillesPerTronc, 13);
    EXPECT_NEAR(r.MeshLength_mm, 2 * kPi / 50, 1e-15);
    // The model's inductance must equal the self sum times 1e9·mu0/(4π) with the model's own mu0.
    const double all = LoopSelfSum(table, false) * 1e9 * kLoopModelMu0 / kLoopFourPi;
    EXPECT_NEAR(r.Inductance_nH, all, 1e-9 * all);
    // Its own mu0: one digit fewer than the calculator's.
    EXPECT_NE(kLoopModelMu0, kLoopCalcMu0);
}

// Mesh numbers outside 1..2000 and sizes that give no loop are refused, never
// divided by nor silently changed.
TEST(LoopModel, InputsOutsideTheirRangeAreRefused) {
    struct Case {
        double D, Dw;
        int n;
        const char* error;
    } cases[] = {{2, 0.9, 0, kLoopMeshNumberError},  {2, 0.9, -4, kLoopMeshNumberError},
                 {2, 0.9, 2001, kLoopMeshNumberTooLarge}, {2, 0.9, 5000, kLoopMeshNumberTooLarge},
                 {0, 0.9, 50, kLoopModelDiameterError}, {2, 0, 50, kLoopModelWireError},
                 {2, 3, 50, kLoopModelWireError}};
    for (const Case& c : cases) {
        Loop_Type table;
        // Each refusal leaves Segments at 0 and a finite mesh length. This covers 0 and negative
        // counts, counts above 2000, a zero diameter, and a wire that is zero or wider than the
        // loop (3 mm in 2 mm).
        const LoopModelResult r = ComputeLoopModel(c.D, c.Dw, c.n, table);
        EXPECT_EQ(r.Error, c.error) << c.D << " " << c.Dw << " " << c.n;
        EXPECT_EQ(r.Segments, 0);
        EXPECT_TRUE(std::isfinite(r.MeshLength_mm));
    }
    Loop_Type table;
    // 2000 itself is accepted as the upper bound.
    EXPECT_EQ(ComputeLoopModel(2, 0.9, 2000, table).Segments, 2000);
}

// The self inductance no longer depends on the mesh: a 50 mm loop of 1 mm wire
// against the thin-wire formula from 10 to 2000 segments, and a square against
// its closed form, in both windows' models.
TEST(LoopModel, SelfInductanceConvergesToTheClosedForms) {
    const double R = 0.025, a = 0.0005;
    // R = 25 mm and a = 0.5 mm give ln(400) − 2 ≈ 3.991, about 125 nH.
    const double circle = kLoopModelMu0 * R * (std::log(8 * R / a) - 2) * 1e9;
    double previous = 0;
    for (int n : {10, 50, 200, 2000}) {
        Loop_Type table;
        const LoopModelResult r = ComputeLoopModel(50, 1, n, table);
        ASSERT_TRUE(r.Error.empty());
        EXPECT_NEAR(r.Inductance_nH, circle, 0.05 * circle) << n;
        // From 200 segments on, each result must stay within 1 % of the coarser one before it.
        if (n >= 200) {
            EXPECT_NEAR(r.Inductance_nH, previous, 0.01 * previous) << n;
        }
        previous = r.Inductance_nH;
    }
    EXPECT_NEAR(previous, circle, 0.01 * circle);
    for (double side : {10.0, 50.0}) {
        Loop_Type square;
        LaunchMaillage_Rectangularloop(&square, side, side, 1, {0, 0, 0}, 0, 0);
        const double s = side * 0.001;
        // These squares go through ComputeLoopInductance and so use the calculator's mu0, not the
        // model's.
        const double ref = 2 * kLoopCalcMu0 * s / kPi * (std::log(s / a) - 0.774) * 1e9;
        EXPECT_NEAR(ComputeLoopInductance(square, false), ref, 0.05 * ref) << side;
    }
}

// The calculator refuses a loop that gives no inductance, naming the field.
TEST(LoopInductance, SizesThatGiveNoLoopAreRefusedByName) {
    struct Case {
        bool rectangular;
        double w, h, dw;
        const char* error;
    } cases[] = {{false, 0, 10, 0.5, "Loop2: the loop diameter must be greater than 0 !"},
                 {true, 0, 10, 0.5, "Loop2: the loop width must be greater than 0 !"},
                 {true, 10, -1, 0.5, "Loop2: the loop height must be greater than 0 !"},
                 {false, 10, 10, 0, "Loop2: the wire diameter must be greater than 0 and smaller than the loop !"},
                 {false, 10, 10, 12, "Loop2: the wire diameter must be greater than 0 and smaller than the loop !"}};
    for (const Case& c : cases) {
        LoopGeometry g = Circular(10);
        g.Rectangular = c.rectangular;
        // Only loop 2 gets the bad size, so every message names Loop2. A 12 mm wire in a 10 mm
        // loop is refused like a zero wire.
        g.W_mm = c.w, g.H_mm = c.h, g.Dw_mm = c.dw;
        Loop_Type l1, l2;
        const TwoLoopResult r = ComputeTwoLoops(l1, l2, Circular(0), g, false);
        EXPECT_EQ(r.Error, c.error);
        EXPECT_EQ(r.M12 + r.L11 + r.L22, 0);
    }
}

TEST(LoopSweep, ParameterLists) {
    const auto cc = LoopSweepParameters(false, false);
    // Two circles give 14 parameters and two rectangles 16. The default index names Zc for two
    // circles, Yc when either flag is set, and Xc when both are.
    ASSERT_EQ(cc.size(), 14u);
    EXPECT_EQ(cc[0], "Loop1 Diam. (mm)");
    EXPECT_EQ(cc[1], "Wire1 Diam. (mm)");
    EXPECT_EQ(cc[kLoopSweepDefaultParameter], "Loop2 Zc (mm)");
    EXPECT_EQ(LoopSweepParameters(true, false)[kLoopSweepDefaultParameter], "Loop2 Yc (mm)");
    EXPECT_EQ(LoopSweepParameters(false, true)[kLoopSweepDefaultParameter], "Loop2 Yc (mm)");
    const auto rr = LoopSweepParameters(true, true);
    ASSERT_EQ(rr.size(), 16u);
    EXPECT_EQ(rr[kLoopSweepDefaultParameter], "Loop2 Xc (mm)");
    EXPECT_EQ(rr[7], "Loop1 Phi (\u00b0)");
    // Index 6 belongs to loop 1. Index 7 belongs to loop 2 with the flag false and to loop 1 with
    // it true, matching rr[7] being a Loop1 entry.
    EXPECT_EQ(SweptLoopNumber(6, false), 1);
    EXPECT_EQ(SweptLoopNumber(7, false), 2);
    EXPECT_EQ(SweptLoopNumber(7, true), 1);
    EXPECT_TRUE(IsLoopSweepAngle("Loop2 Theta (\u00b0)"));
    EXPECT_FALSE(IsLoopSweepAngle("Loop2 Zc (mm)"));
    // The count: at most 100 are swept; 0, negative and unreadable counts are refused.
    struct Count {
        const char* text;
        int n;  // 0: refused
    } counts[] = {{"11", 11}, {"1", 1}, {"0", 0}, {"-3", 0}, {"250", 100}, {"100", 100}, {"1e999", 0}, {"2.5", 0}};
    for (const Count& c : counts) {
        FieldReader fields;
        const int n = LoopSweepCount(c.text, fields);
        EXPECT_EQ(fields.Ok(), c.n != 0) << c.text;
        if (c.n != 0) {
            EXPECT_EQ(n, c.n) << c.text;
        }
    }
}

TEST(LoopSweep, DefaultSweepAndItsTable) {
    // From 5 to 15 with 11 points, the step is 1 mm. Each point must match a direct two-loop
    // computation at that height.
    const LoopSweepResult r = RunLoopSweep(Circular(0), Circular(10), false, "Loop2 Zc (mm)", "M12", 5, 15, 11);
    ASSERT_FALSE(r.Failed);
    ASSERT_EQ(r.Np, 11);
    for (int i = 0; i < 11; ++i) {
        EXPECT_DOUBLE_EQ(r.Shown[static_cast<std::size_t>(i)], 5 + i);
        Loop_Type l1, l2;
        const TwoLoopResult one = ComputeTwoLoops(l1, l2, Circular(0), Circular(5 + i), false);
        EXPECT_NEAR(r.Results[static_cast<std::size_t>(i)], one.M12, 1e-9 * one.M12);
    }
    const std::string table = LoopSweepTable("Loop2 Zc (mm)", "M12", r);
    EXPECT_EQ(table.substr(0, table.find('\n') + 1), "|Loop2 Zc (mm) | M12 (nH)\n");
    EXPECT_EQ(table.substr(table.find('\n') + 1, 2), "5 ");
    // The heading plus 11 rows make 12 newlines; the last row starts with the maximum, 15.
    EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 12);
    EXPECT_NE(table.find("\n15 " + FloatToStrDot(r.Results[10]) + "\n"), std::string::npos);
    // Before any sweep: the heading alone.
    EXPECT_EQ(LoopSweepTable("Loop2 Zc (mm)", "M12", LoopSweepResult{}), "|Loop2 Zc (mm) | M12 (nH)\n");
}

TEST(LoopSweep, CountsDirectionsAnglesAndGround) {
    const auto one = RunLoopSweep(Circular(0), Circular(10), false, "Loop2 Zc (mm)", "L22", 7, 9, 1);
    ASSERT_EQ(one.Np, 1);
    // With a single point, the sweep uses the minimum, 7.
    EXPECT_EQ(one.Shown[0], 7);
    // A minimum above the maximum sweeps downward: 12, 10, 8. The larger loop 1 then gives the
    // larger L11.
    const auto down = RunLoopSweep(Circular(0), Circular(10), false, "Loop1 Diam. (mm)", "L11", 12, 8, 3);
    EXPECT_EQ(down.Shown[2], 8);
    EXPECT_GT(down.Results[0], down.Results[2]);
    const auto turn = RunLoopSweep(Circular(0), Circular(10), false, "Loop1 Theta (\u00b0)", "M12", 0, 90, 3);
    EXPECT_DOUBLE_EQ(turn.Shown[2], 90);
    // Angles are shown in degrees and computed in radians. At 90° the coaxial loops are
    // perpendicular and their mutual is nearly zero.
    EXPECT_NEAR(turn.Computation[2], kPi / 2, 1e-15);
    EXPECT_NEAR(turn.Results[2], 0, 1e-3 * turn.Results[0]);  // perpendicular loops

    // With the ground on, loop 1 fixed at z = 0 fails the whole sweep. A swept height that reaches
    // −5 fails it too.
    const auto fixedBelow = RunLoopSweep(Circular(0), Circular(10), true, "Loop2 Zc (mm)", "M12", 5, 15, 11);
    EXPECT_TRUE(fixedBelow.Failed);
    const auto sweptBelow = RunLoopSweep(Circular(5), Circular(10), true, "Loop2 Zc (mm)", "M12", -5, 15, 11);
    EXPECT_TRUE(sweptBelow.Failed);
    // No parameter chosen: the loops as they stand, at every point.
    const auto none = RunLoopSweep(Circular(0), Circular(10), false, "", "M12", 1, 2, 2);
    // With no parameter named, every point computes the same loops.
    EXPECT_EQ(none.Results[0], none.Results[1]);
    const auto above = RunLoopSweep(Circular(5), Circular(10), true, "Loop2 Zc (mm)", "M12", 12, 15, 4);
    EXPECT_FALSE(above.Failed);
}
