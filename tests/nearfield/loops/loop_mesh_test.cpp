/*
 * Tests the meshing of current loops into a closed chain of segments, each with a bundle of
 * filaments whose weights add up to the wire section times the segment length. The loop's fields
 * must be set, or LaunchMaillage_Rectangularloop called, before MeshCircularLoop or
 * MeshRectangularLoop reads them. The segments are then rotated and translated, and the tests
 * check the geometry, the above-a-plane test and the disjointness test. Normal finds a loop's
 * orientation from its segments alone.
 */
#include "nearfield/loops/loop_inductance.h"
#include "nearfield/loops/loop_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Radius, wire radius and segment count are set before MeshCircularLoop because it reads them; n
// is the requested bundle size.
std::unique_ptr<Loop_Type> Circle(double R, double Rw, int N, int n) {
    auto l = std::make_unique<Loop_Type>();
    l->Rloop = R;
    l->Rw = Rw;
    l->nbTroncon = N;
    MeshCircularLoop(l.get(), n);
    return l;
}

// Sum of r x d over the segments: along the loop's normal.
Point3DType Normal(const Loop_Type& l) {
    Point3DType s{0, 0, 0};
    for (int i = 0; i < l.nbTroncon; ++i) {
        const auto& t = l.Tronc[static_cast<std::size_t>(i)];
        // Each line adds one component of start × direction; for a loop centred on the origin
        // every term points the same way along the axis.
        s.x += t.start.y * t.direction.z - t.start.z * t.direction.y;
        s.y += t.start.z * t.direction.x - t.start.x * t.direction.z;
        s.z += t.start.x * t.direction.y - t.start.y * t.direction.x;
    }
    // Normalised so it can be compared with the unit vector of the rotation angles.
    const double n = std::sqrt(DotProduct3D(s, s));
    return {s.x / n, s.y / n, s.z / n};
}

}  // namespace

TEST(LoopMesh, BundleSizesAndAreas) {
    struct Case {
        int requested, filaments;
    } cases[] = {{1, 1}, {2, 4}, {3, 9}, {4, 13}, {5, 17}, {6, 21}, {10, 21}, {0, 13}, {-2, 13}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requested);
        auto l = std::make_unique<Loop_Type>();
        l->Wloop = 0.01;
        l->Hloop = 0.01;
        l->Rw = 0.0005;
        l->nbTronconW = l->nbTronconH = 3;
        MeshRectangularLoop(l.get(), c.requested);
        ASSERT_EQ(l->nbMaillesPerTronc, c.filaments);
        const auto& t = l->Tronc[0];
        double area = 0;
        // Weights are area times length, so dividing each by the length and summing gives back the
        // section.
        for (int p = 0; p < c.filaments; ++p) area += t.Maille[static_cast<std::size_t>(p)].weight / t.length;
        EXPECT_NEAR(area, t.section, 1e-18);
        // The bundle is centred on the segment's middle.
        Point3DType mean{0, 0, 0};
        for (int p = 0; p < c.filaments; ++p) {
            mean.x += t.Maille[static_cast<std::size_t>(p)].position.x / c.filaments;
            mean.y += t.Maille[static_cast<std::size_t>(p)].position.y / c.filaments;
            mean.z += t.Maille[static_cast<std::size_t>(p)].position.z / c.filaments;
        }
        EXPECT_NEAR(mean.x, 0.005, 1e-15);
        // The first segment runs up the side x = 0.005 from y = -0.005 and is 0.01/3 long, so its
        // middle lies at -0.005 + 0.01/6.
        EXPECT_NEAR(mean.y, -0.005 + 0.01 / 6, 1e-15);
        EXPECT_NEAR(mean.z, 0, 1e-15);
    }
    // One filament carries the whole section; n = 3 weighs each of its nine alike.
    Loop_Type one;
    // Sizes here are in millimetres; the calculator test shows 10 becoming 0.01.
    LaunchMaillage_Rectangularloop(&one, 10, 10, 0.5, {0, 0, 0}, 0, 0);
    MeshRectangularLoop(&one, 1);
    EXPECT_DOUBLE_EQ(one.Tronc[0].Maille[0].weight, one.Tronc[0].section * one.Tronc[0].length);
    auto three = Circle(0.005, 0.00025, 10, 3);
    // The test expects each weight to scale with the filament's distance from the loop centre.
    for (int p = 1; p < 9; ++p)
        EXPECT_NEAR(three->Tronc[0].Maille[static_cast<std::size_t>(p)].weight /
                        Distance3D(three->Tronc[0].Maille[static_cast<std::size_t>(p)].position, {0, 0, 0}),
                    three->Tronc[0].Maille[0].weight / Distance3D(three->Tronc[0].Maille[0].position, {0, 0, 0}),
                    1e-20);
}

TEST(LoopMesh, CircleSegments) {
    auto l = Circle(0.005, 0.00025, 8, 6);
    ASSERT_EQ(l->Tronc.size(), 8u);
    const auto& t = l->Tronc[1];
    EXPECT_NEAR(t.start.x, 0.005 * std::cos(kPi / 4), 1e-15);
    EXPECT_NEAR(t.end.y, 0.005, 1e-15);
    // Arc length, not chord: 2π·0.005/8 ≈ 3.93e-3.
    EXPECT_NEAR(t.length, 2 * kPi * 0.005 / 8, 1e-15);
    // Segment 1 spans π/4 to π/2, so its middle is at 3π/8 and its tangent is π/2 further on,
    // counter-clockwise.
    EXPECT_NEAR(t.direction.x, std::cos(3 * kPi / 8 + kPi / 2), 1e-15);
    // Zero segments leaves the chain empty.
    EXPECT_EQ(Circle(0.005, 0.00025, 0, 6)->Tronc.size(), 0u);
}

TEST(LoopMesh, RectangleOfTheCalculator) {
    Loop_Type l;
    LaunchMaillage_Rectangularloop(&l, 10, 10, 0.5, {0, 0, 0}, 0, 0);
    EXPECT_EQ(l.nbTronconW, 12);
    EXPECT_EQ(l.nbTronconH, 12);
    ASSERT_EQ(l.nbTroncon, 48);
    EXPECT_NEAR(l.Tronc[0].start.x, 0.005, 1e-15);
    EXPECT_NEAR(l.Tronc[0].start.y, -0.005, 1e-15);
    for (const auto& t : l.Tronc) EXPECT_NEAR(t.length, 0.01 / 12, 1e-15);
    // The last segment ends where the first starts, closing the rectangle.
    EXPECT_NEAR(l.Tronc[47].end.x, 0.005, 1e-15);
    EXPECT_NEAR(l.Tronc[47].end.y, -0.005, 1e-15);
}

// A long thin rectangle: the share of its short sides is below one segment.
// Each side still gets one, so the chain is closed and its inductance is that
// of a loop, not of two loose wires.
TEST(LoopMesh, ThinRectangleKeepsEverySide) {
    Loop_Type l;
    LaunchMaillage_Rectangularloop(&l, 40, 0.5, 0.2, {0, 0, 0}, 0, 0);
    EXPECT_EQ(l.nbTronconH, 1);
    // 2·24 + 2·1 = 50 segments.
    EXPECT_EQ(l.nbTronconW, 24);
    ASSERT_EQ(l.nbTroncon, 50);
    for (int i = 0; i < l.nbTroncon; ++i) {
        const auto& a = l.Tronc[static_cast<std::size_t>(i)];
        // The modulo joins the last segment back to the first.
        const auto& b = l.Tronc[static_cast<std::size_t>((i + 1) % l.nbTroncon)];
        EXPECT_NEAR(Distance3D(a.end, b.start), 0, 1e-15) << i;
    }
    const double L = ComputeLoopInductance(l, false);
    EXPECT_TRUE(std::isfinite(L));
    EXPECT_GT(L, 0);
}

TEST(LoopMesh, Rotation) {
    struct Case {
        double theta, phi;
    } cases[] = {{0, 0}, {kPi / 2, 0}, {kPi / 3, kPi / 4}, {kPi, 0}, {0.2, -2.0}};
    for (const Case& c : cases) {
        auto l = Circle(0.005, 0.00025, 40, 6);
        auto ref = Circle(0.005, 0.00025, 40, 6);
        RotateLoop(l.get(), c.phi, c.theta);
        const Point3DType n = Normal(*l);
        // The normal follows spherical angles: theta from z and phi about z, so theta = π turns it
        // to -z.
        EXPECT_NEAR(n.x, std::sin(c.theta) * std::cos(c.phi), 1e-12);
        EXPECT_NEAR(n.y, std::sin(c.theta) * std::sin(c.phi), 1e-12);
        EXPECT_NEAR(n.z, std::cos(c.theta), 1e-12);
        // Lengths, sections and weights stay; distances to the centre too.
        for (int i = 0; i < 40; ++i) {
            const auto& a = l->Tronc[static_cast<std::size_t>(i)];
            const auto& b = ref->Tronc[static_cast<std::size_t>(i)];
            EXPECT_EQ(a.length, b.length);
            // Index 5 exists because a bundle of 6 holds 21 filaments.
            EXPECT_EQ(a.Maille[5].weight, b.Maille[5].weight);
            EXPECT_NEAR(Distance3D(a.Maille[5].position, {0, 0, 0}), Distance3D(b.Maille[5].position, {0, 0, 0}),
                        1e-15);
        }
    }
    // Theta = pi/2 lays the loop into the plane x = 0.
    auto l = Circle(0.005, 0.00025, 40, 1);
    RotateLoop(l.get(), 0, kPi / 2);
    for (const auto& t : l->Tronc) EXPECT_NEAR(t.start.x, 0, 1e-15);
}

TEST(LoopMesh, Placement) {
    auto l = Circle(0.005, 0.00025, 20, 6);
    TranslateLoop(l.get(), {0.001, 0.002, 0.003});
    EXPECT_NEAR(l->Tronc[0].start.x, 0.006, 1e-15);
    EXPECT_NEAR(l->Tronc[0].start.z, 0.003, 1e-15);
    double lowest = std::numeric_limits<double>::infinity();
    for (const auto& t : l->Tronc)
        for (int p = 0; p < l->nbMaillesPerTronc; ++p)
            lowest = std::min(lowest, t.Maille[static_cast<std::size_t>(p)].position.z);
    // The lowest filament sits 5/6 of the wire radius below the axis: 0.003 - 0.00025·5/6 ≈
    // 0.0027917.
    EXPECT_NEAR(lowest, 0.003 - 0.00025 * 5 / 6, 1e-15);
    EXPECT_TRUE(IsLoopAboveZ(l.get(), lowest));  // tangent counts as above
    // One ulp above the lowest filament already fails, so the comparison is inclusive.
    EXPECT_FALSE(IsLoopAboveZ(l.get(), std::nextafter(lowest, 1.0)));
    Loop_Type empty;
    // A loop without segments has no filament below any plane.
    EXPECT_TRUE(IsLoopAboveZ(&empty, 1.0));

    auto same = Circle(0.005, 0.00025, 20, 6);
    TranslateLoop(same.get(), {0.001, 0.002, 0.003});
    EXPECT_FALSE(AreLoopsDisjoint(l.get(), same.get()));
    TranslateLoop(same.get(), {0, 0, 0.001});
    // Shifted 1 mm in z, the identical loops no longer share a filament.
    EXPECT_TRUE(AreLoopsDisjoint(l.get(), same.get()));
    // Touching at one filament is enough.
    auto touch = Circle(0.005, 0.00025, 20, 6);
    const Point3DType shared = l->Tronc[3].Maille[7].position;
    const Point3DType own = touch->Tronc[0].Maille[0].position;
    TranslateLoop(touch.get(), {shared.x - own.x, shared.y - own.y, shared.z - own.z});
    // Assigned exactly, because the subtraction in the translation may leave rounding error.
    touch->Tronc[0].Maille[0].position = shared;
    EXPECT_FALSE(AreLoopsDisjoint(l.get(), touch.get()));
}
