// The hidden-mode quantities: immunity from Z12 and Z22 on 50 ohms, scaled by
// the coupled voltage, and "S diff" between two ports.
#include "sparam/viewer/sparam_hidden.h"

#include <gtest/gtest.h>

namespace {

// A resistive two-port of Z = [[60, 40], [40, 70]] at one frequency.
void ResistiveTwoPort(SParamSet& s, SParamSet& z) {
    s.Resize(2, 1);
    z.Resize(2, 1);
    const double values[] = {60, 40, 40, 70};
    for (int k = 1; k <= 4; ++k) {
        s.At(k, 1).freq = 1e6;
        z.At(k, 1) = {1e6, values[k - 1], 0};
    }
}

TEST(SParamHidden, ImmunityOfAResistiveTwoPortScalesWithTheVoltage) {
    SParamSet s, z;
    ResistiveTwoPort(s, z);
    for (double v : {1.0, 2.0}) {
        const ImmunityCurves c = ComputeImmunity(s, z, v);
        ASSERT_EQ(c.Vinj.size(), 1u);
        EXPECT_DOUBLE_EQ(c.Vinj[0].freq, 1e6);
        EXPECT_NEAR(c.Vinj[0].mag, v * 70 / 40, 1e-12);
        EXPECT_NEAR(c.Vinc[0].mag, v * 0.5 * 120 / 40, 1e-12);
        EXPECT_NEAR(c.Pinc[0].mag, v * v * 125 * 120 * 120 / (50 * 40 * 40), 1e-9);
        EXPECT_NEAR(c.EmiTf[0].mag, 4 * 50 * 40.0 * 40 / (120 * 120), 1e-12);
        EXPECT_NEAR(c.Pinc[0].phase, 0, 1e-9);
        EXPECT_EQ(&ImmunityCurve(c, 2), &c.Pinc);
    }
    SParamSet one;
    one.Resize(1, 1);
    EXPECT_TRUE(ComputeImmunity(one, one, 1).Vinj.empty());
}

TEST(SParamHidden, DiffPairOfTwoUncoupledMatchedPorts) {
    SParamSet s;
    s.Resize(4, 1);  // every S = 0
    for (const auto& [a, b] : {std::pair{1, 2}, std::pair{1, 3}, std::pair{4, 2}}) {
        SType g, zd;
        ComputeDiffPair(s, 1, a, b, g, zd);
        EXPECT_NEAR(g.mag, 1.0 / 3, 1e-12);
        EXPECT_NEAR(g.phase, 0, 1e-12);
        EXPECT_NEAR(zd.mag, 100, 1e-9);
        EXPECT_NEAR(zd.phase, 0, 1e-9);
    }
}

}  // namespace
