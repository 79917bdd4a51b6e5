// Cuts of the simulated maps: the grid line found by its number on any step,
// dB conversion of magnitudes and phases as they stand, the 16-curve limit,
// the refused quantities, coordinates and frequencies never computed, and the
// decade bounds.
#include "nearfield/scan/nf_cut.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

TEST(NearFieldCut, GridLineFoundByNumberOnAnyStep) {
    struct Case {
        double mm, step;
        int line;
    } cases[] = {
        {5, 0.001, 5},    {5.0000000001, 0.001, 5}, {150, 0.001, 150}, {0, 0.001, 0},  {1.5, 0.0005, 3},
        {75, 0.0005, 150}, {0.3, 0.0001, 3},        {2.5, 0.001, -1},  {151, 0.001, -1}, {-1, 0.001, -1},
        {0.7, 0.0001, 7},  {0.30000000000000004, 0.0001, 3},
    };
    for (const Case& c : cases) EXPECT_EQ(GridLineOfCoordinate(c.mm, c.step), c.line) << c.mm << " on " << c.step;
}

struct CutFixture : ::testing::Test {
    std::unique_ptr<ScanMaps> maps = std::make_unique<ScanMaps>();
    CutState s;
    void SetUp() override {
        maps->Computed[2] = true;
        for (int i = 0; i <= ScanGridLast; ++i)
            for (int j = 0; j <= ScanGridLast; ++j) {
                (*maps)[HzMap].At(i, j, 2) = 1e-3 * (1 + i + 1000 * j);
                (*maps)[HxPhaseMap].At(i, j, 2) = i - j;
            }
    }
};

TEST_F(CutFixture, AlongXAndYWithTitlesAndConversion) {
    ASSERT_EQ(AddCut(s, maps.get(), 0.001, CutAxis::X, 3, "5", 5, 2), CutAddResult::Added);
    const CutCurve& c = s.Curves[0];
    EXPECT_EQ(c.Name, "Hz (dBA/m) along X axis at Y = 5 mm");
    for (int i : {0, 7, 150}) {
        EXPECT_DOUBLE_EQ(c.Points[i].x, i);
        EXPECT_NEAR(c.Points[i].y, 20 * std::log10(1e-3 * (1 + i + 5000)), 1e-9);
    }
    ASSERT_EQ(AddCut(s, maps.get(), 0.0005, CutAxis::Y, 4, "1.5", 1.5, 2), CutAddResult::Added);
    const CutCurve& p = s.Curves[1];
    EXPECT_EQ(p.Name, "Hx ph. (deg.) along Y axis at X = 1.5 mm");
    EXPECT_DOUBLE_EQ(p.Points[10].x, 5);
    EXPECT_DOUBLE_EQ(p.Points[10].y, 3 - 10);  // the phase as stored, line 3
}

TEST_F(CutFixture, SeventeenthCutAndMaplessQuantitiesRefused) {
    // Choices 16..21 name differences that have no map: no titled empty curve.
    for (int q = CutMapQuantities; q < CutQuantityCount; ++q)
        EXPECT_EQ(AddCut(s, maps.get(), 0.001, CutAxis::X, q, "5", 5, 2), CutAddResult::NoMap) << q;
    EXPECT_EQ(AddCut(s, maps.get(), 0.001, CutAxis::X, 0, "2.5", 2.5, 2), CutAddResult::NoLine);
    EXPECT_EQ(AddCut(s, nullptr, 0.001, CutAxis::X, 0, "2", 2, 2), CutAddResult::NoMaps);
    // "Max of all freqs" of a measured scan is the 11th item: no simulated map.
    EXPECT_EQ(AddCut(s, maps.get(), 0.001, CutAxis::X, 0, "2", 2, 11), CutAddResult::NoFrequency);
    // A frequency of the plan whose maps were never computed holds no value.
    EXPECT_EQ(AddCut(s, maps.get(), 0.001, CutAxis::X, 0, "2", 2, 1), CutAddResult::NotComputed);
    EXPECT_TRUE(s.Curves.empty());
    for (int k = 0; k < CutCurveMax; ++k) EXPECT_EQ(AddCut(s, maps.get(), 0.001, CutAxis::X, 3, "1", 1, 2), CutAddResult::Added);
    EXPECT_EQ(AddCut(s, maps.get(), 0.001, CutAxis::X, 3, "1", 1, 2), CutAddResult::Full);
    EXPECT_EQ(s.Curves.size(), 16u);
}

// Outside the computed scan area the maps hold 0: those points have no level,
// and the value axis spans the levels the cut has instead of running down to
// the -1000 dB decade of AmplitudeToDb's -200 floor.
TEST_F(CutFixture, PointsWithoutFieldLeaveTheValueAxisAlone) {
    for (int i = 100; i <= ScanGridLast; ++i) (*maps)[HzMap].At(i, 5, 2) = 0;
    ASSERT_EQ(AddCut(s, maps.get(), 0.001, CutAxis::X, 3, "5", 5, 2), CutAddResult::Added);
    EXPECT_TRUE(std::isnan(s.Curves[0].Points[120].y));
    EXPECT_NEAR(s.Curves[0].Points[7].y, 20 * std::log10(1e-3 * 5008), 1e-9);
    const CutBounds b = AutoCutBounds(s, 0.001);
    EXPECT_DOUBLE_EQ(b.Ymin, 10);
    EXPECT_DOUBLE_EQ(b.Ymax, 100);
}

TEST_F(CutFixture, AutomaticBoundsAreDecadesAndEqualBoundsAreWidened) {
    AddCut(s, maps.get(), 0.001, CutAxis::X, 3, "5", 5, 2);  // about 14 .. 15.2 dB
    CutBounds b = AutoCutBounds(s, 0.001);
    EXPECT_DOUBLE_EQ(b.Xmin, 0);
    EXPECT_DOUBLE_EQ(b.Xmax, 150);
    EXPECT_DOUBLE_EQ(b.Ymin, 10);
    EXPECT_DOUBLE_EQ(b.Ymax, 100);
    // A flat curve of zeros typed as its own bounds would put every point at an
    // infinite pixel; the bounds are moved apart instead.
    b = WidenEqualBounds({0, 0, -60, -60});
    EXPECT_LT(b.Xmin, b.Xmax);
    EXPECT_LT(b.Ymin, b.Ymax);
    EXPECT_TRUE(std::isfinite(b.Xmin) && std::isfinite(b.Ymax));
    b = WidenEqualBounds({0, 150, -60, 10});
    EXPECT_DOUBLE_EQ(b.Ymin, -60);
    EXPECT_DOUBLE_EQ(b.Ymax, 10);
}

}  // namespace
