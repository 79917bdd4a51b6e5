// The value options, the Smith point, S to Z and back, and the mixed mode.
#include "sparam/data/sparam_convert.h"
#include "util/errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// A set of one frequency point (1 MHz) from its complex matrix, row by row.
SParamSet OnePoint(int n, const std::vector<complexe>& m) {
    // A set of n ports holding one point, its elements addressed 1 to n * n row by row; each
    // element carries its own frequency.
    SParamSet s;
    // n ports and one point.
    s.Resize(n, 1);
    for (int k = 1; k <= n * n; ++k) {
        SType& p = s.At(k, 1);
        p.freq = 1e6;
        StoreComplex(p, m[static_cast<std::size_t>(k - 1)]);
    }
    return s;
}

// The tolerance is absolute, 1e-9, whatever the size of the value.
void ExpectElement(const SParamSet& s, int i, int j, complexe want, const char* what) {
    const complexe got = ComplexOfPoint(s.Element(i, j, 1));
    EXPECT_NEAR(got.Re, want.Re, 1e-9) << what << " " << i << j;
    EXPECT_NEAR(got.Im, want.Im, 1e-9) << what << " " << i << j;
}

TEST(SParamConvert, ValueOptionsOfHalfAtNinetyDegrees) {
    const SType v{1e6, 0.5, 90};
    // For 0.5 at 90 degrees the options 0 to 5 are expected to give 0.5, its dB, 0 and 0.5 (the
    // real and imaginary parts), 90 and pi/2; the dB carries a 1e-9 floor.
    const double want[] = {0.5, 20 * std::log10(0.5 + 1e-9), 0, 0.5, 90, std::numbers::pi / 2};
    for (int option = 0; option < 6; ++option) EXPECT_NEAR(ConvertValue(v, option), want[option], 1e-12) << option;
    // With the extra flag the dB uses 10 log10 instead of 20.
    EXPECT_NEAR(ConvertValue(v, 1, true), 10 * std::log10(0.5 + 1e-9), 1e-12);
    // A zero magnitude hits the floor: 20 log10(1e-9) = -180.
    EXPECT_DOUBLE_EQ(ConvertValue({0, 0, 0}, 1), -180);
    // A negative magnitude reads back as its absolute value.
    EXPECT_DOUBLE_EQ(ConvertValue({0, -2, 0}, 0), 2);
}

TEST(SParamConvert, SmithPoints) {
    struct Case {
        SType z;
        double x, y;
    } cases[] = {{{0, 50, 0}, 0, 0}, {{0, 50, 90}, 0, -1}, {{0, 0, 0}, -1, 0}, {{0, 150, 0}, 0.5, 0}};
    for (const Case& c : cases) {
        const Point2DType p = SmithPoint(c.z, 50);
        EXPECT_NEAR(p.x, c.x, 1e-12) << c.z.mag << " " << c.z.phase;
        EXPECT_NEAR(p.y, c.y, 1e-12) << c.z.mag << " " << c.z.phase;
    }
}

// On reference r, Z = r (1 + s) / (1 - s): 0.5 gives 50 * 1.5 / 0.5 = 150, -1 gives 0 and j gives
// 50 (1 + j) / (1 - j) = j50; each then goes back to s.
TEST(SParamConvert, OnePortReflectionsToImpedances) {
    struct Case {
        complexe s;
        double r;
        complexe z;
    } cases[] = {{{0.5, 0}, 50, {150, 0}}, {{0, 0}, 50, {50, 0}}, {{0, 0}, 75, {75, 0}}, {{-1, 0}, 50, {0, 0}},
                 {{0, 1}, 50, {0, 50}}};
    for (const Case& c : cases) {
        SParamSet z, back;
        const ConversionReport report = ConvertSToZ(OnePoint(1, {c.s}), c.r, z);
        EXPECT_EQ(report.SingularPoints, 0);
        ExpectElement(z, 1, 1, c.z, "Z");
        // The frequency of the point is carried over to Z.
        EXPECT_DOUBLE_EQ(z.At(1, 1).freq, 1e6);
        ConvertZToS(z, c.r, back);
        ExpectElement(back, 1, 1, c.s, "S again");
    }
}

TEST(SParamConvert, ThreePortGoesToZAndBack) {
    // A symmetric three-port, converted at one point to Z and back on 50 ohms.
    const std::vector<complexe> m = {{0.1, 0.2}, {0.5, -0.1}, {0.05, 0},   {0.5, -0.1}, {-0.2, 0.1},
                                     {0.3, 0.3}, {0.05, 0},   {0.3, 0.3},  {0.0, -0.4}};
    SParamSet z, s;
    ConvertSToZ(OnePoint(3, m), 50, z);
    EXPECT_EQ(z.Ports(), 3);
    ConvertZToS(z, 50, s);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) ExpectElement(s, i, j, m[static_cast<std::size_t>((i - 1) * 3 + j - 1)], "S");
}

TEST(SParamConvert, SingularMatrixIsReported) {
    SParamSet s;
    s.Resize(1, 3);
    // The magnitude is 1 at phase 0 only at the second point, where 1 - s = 0 leaves Z without a
    // value.
    for (int f = 1; f <= 3; ++f) s.At(1, f) = {f * 1e6, f == 2 ? 1.0 : 0.5, 0};  // an open circuit at 2 MHz
    SParamSet z;
    const ConversionReport report = ConvertSToZ(s, 50, z);
    EXPECT_EQ(report.SingularPoints, 1);
    // The report counts the singular points and keeps the frequency of the first of them.
    EXPECT_DOUBLE_EQ(report.FirstSingularFreq, 2e6);
    // The points after the singular one are still converted: 0.5 at 3 MHz gives 150.
    EXPECT_NEAR(z.At(1, 3).mag, 150, 1e-9);
}

TEST(SParamConvert, MixedModeOfMatchedTwoPort) {
    // An all-zero S is a matched two-port: Z is 50 on each port and 0 between them.
    SParamSet s = OnePoint(2, {{0, 0}, {0, 0}, {0, 0}, {0, 0}}), z, smm, zmm;
    ConvertSToZ(s, 50, z);
    ASSERT_TRUE(MixedModeConversion(s, z, smm, zmm));
    for (int k = 1; k <= 4; ++k) EXPECT_NEAR(smm.At(k, 1).mag, 0, 1e-12) << k;
    // Zdd = Z11 - Z12 - Z21 + Z22 = 100, and Zcc = (Z11 + Z12 + Z21 + Z22) / 4 = 25.
    ExpectElement(zmm, 1, 1, {100, 0}, "Zdd");
    ExpectElement(zmm, 2, 2, {25, 0}, "Zcc");
    ExpectElement(zmm, 1, 2, {0, 0}, "Zdc");
    ExpectElement(zmm, 2, 1, {0, 0}, "Zcd");
    // The names run row by row over the mixed-mode matrix.
    EXPECT_EQ(MixedModeNames(2), (std::vector<std::string>{"Sdd", "Sdc", "Scd", "Scc"}));
}

// Two matched lines 1-2 and 3-4 with near-end coupling c (S13, S24) and far-end
// coupling d (S14, S23): Sdd11 = -c, Scc11 = c, Sdd21 = t - d, Scc21 = t + d and
// no conversion between the modes.
TEST(SParamConvert, MixedModeOfMatchedCoupledPair) {
    const complexe t{0, -0.9}, c{0.1, 0.05}, d{0.02, -0.03}, o{0, 0};
    // Ports 1-2 and 3-4 are the lines with transmission t; 1-3 and 2-4 carry c, 1-4 and 2-3 carry
    // d. The matrix is symmetric and every port is matched.
    const std::vector<complexe> m = {o, t, c, d, t, o, d, c, c, d, o, t, d, c, t, o};
    SParamSet s = OnePoint(4, m), z, smm, zmm;
    ConvertSToZ(s, 50, z);
    ASSERT_TRUE(MixedModeConversion(s, z, smm, zmm));
    const complexe minusC = ComplexScale(c, -1);
    // The pairs here are (1, 3) and (2, 4), so mixed rows 1 and 2 are differential and rows 3 and
    // 4 common.
    ExpectElement(smm, 1, 1, minusC, "Sdd11");
    ExpectElement(smm, 3, 3, c, "Scc11");
    ExpectElement(smm, 2, 1, ComplexSub(t, d), "Sdd21");
    ExpectElement(smm, 4, 3, ComplexAdd(t, d), "Scc21");
    for (int i = 1; i <= 2; ++i)
        for (int j = 3; j <= 4; ++j) {
            ExpectElement(smm, i, j, o, "Sdc");
            ExpectElement(smm, j, i, o, "Scd");
        }
    // Zdd11 = Z11 - Z13 - Z31 + Z33 and Zcc11 = (Z11 + Z13 + Z31 + Z33) / 4.
    const auto Z = [&](int i, int j) { return ComplexOfPoint(z.Element(i, j, 1)); };
    ExpectElement(zmm, 1, 1, ComplexAdd(ComplexSub(ComplexSub(Z(1, 1), Z(1, 3)), Z(3, 1)), Z(3, 3)), "Zdd11");
    ExpectElement(zmm, 3, 3, ComplexScale(ComplexAdd(ComplexAdd(Z(1, 1), Z(1, 3)), ComplexAdd(Z(3, 1), Z(3, 3))), 0.25),
                  "Zcc11");
    // Row-major naming puts Sdd21 fifth, index 4, after Sdd11 to Sdd14.
    EXPECT_EQ(MixedModeNames(4)[4], "Sdd21");

    // The one-pass conversion of a load gives the same sets.
    SParamSet z1, smm1, zmm1;
    // The one-pass conversion must give the same Z, mixed S and mixed Z as the separate calls
    // above.
    ConvertSToZWithMixedMode(s, 50, z1, smm1, zmm1);
    for (int k = 1; k <= 16; ++k)
        for (const auto& [a, b] : {std::pair{&z, &z1}, std::pair{&smm, &smm1}, std::pair{&zmm, &zmm1}}) {
            const complexe x = ComplexOfPoint(a->At(k, 1)), y = ComplexOfPoint(b->At(k, 1));
            // The tolerance grows with the element's magnitude in the first set.
            EXPECT_NEAR(x.Re, y.Re, 1e-9 * (1 + a->At(k, 1).mag)) << k;
            EXPECT_NEAR(x.Im, y.Im, 1e-9 * (1 + a->At(k, 1).mag)) << k;
        }
}

TEST(SParamConvert, MixedModeLeavesOtherPortCountsAlone) {
    SParamSet s = OnePoint(3, std::vector<complexe>(9, {0, 0})), z, smm, zmm;
    ConvertSToZ(s, 50, z);
    // The one port set beforehand shows below whether the refused conversion wrote to smm.
    smm.Resize(1, 1);
    // Only two and four ports have a mixed mode; three is refused and smm is left as it was.
    EXPECT_FALSE(MixedModeConversion(s, z, smm, zmm));
    EXPECT_EQ(smm.Ports(), 1);
}

TEST(SParamConvert, SetsRefuseMoreThanTheirCapacity) {
    SParamSet s;
    // Seven ports exceed the capacity of a set.
    EXPECT_THROW(s.Resize(7, 1), RangeError);
    EXPECT_THROW(s.Resize(2, MaxSParamPoints + 1), RangeError);
    s.Resize(2, 3);
    // A two-port has elements 1 to 4 only; 5, like a fourth point on a set of three, is refused.
    EXPECT_THROW(s.At(5, 1), RangeError);
    EXPECT_THROW(s.At(1, 4), RangeError);
}

}  // namespace
