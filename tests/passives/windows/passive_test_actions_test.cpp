// The developer actions on fixed data: the roots of the fixed polynomial, the
// rational fit of a known function with its poles and residues, the synthetic
// ferrite-bead measurement, and the fixed dispersion model.
#include "passives/windows/passive_test_actions.h"

#include "util/eng_number.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// The numbers of lines first..last.
std::vector<double> Numbers(const std::vector<std::string>& lines, std::size_t first, std::size_t count) {
    std::vector<double> out;
    // Stops at the end of lines, so a short output yields fewer than count values; the tests
    // assert the line count before they index the result.
    for (std::size_t k = first; k < first + count && k < lines.size(); ++k) out.push_back(ParseEngValue(lines[k]));
    return out;
}

TEST(PassiveTestActions, PolynomialRoots) {
    const std::vector<std::string> lines = TestPolyLines();
    ASSERT_GE(lines.size(), 7u);
    ASSERT_EQ(lines[0], "Racines réelles : 3");
    std::vector<double> real = Numbers(lines, 1, 3);
    // Sorted first, so the check does not depend on the order in which the real roots are printed.
    std::sort(real.begin(), real.end());
    const double want[] = {-21.734, 16.692, 108.381};
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(real[static_cast<std::size_t>(k)], want[k], 1e-3);
    ASSERT_EQ(lines[4], "Racines complexes : 2");
    for (std::size_t k : {5u, 6u}) {
        const std::size_t at = lines[k].find(" +j*");
        ASSERT_NE(at, std::string::npos) << lines[k];
        EXPECT_NEAR(ParseEngValue(lines[k].substr(0, at)), -1.669, 1e-3);
        // at + 4 skips the four characters of " +j*".
        EXPECT_NEAR(std::fabs(ParseEngValue(lines[k].substr(at + 4))), 15.860, 1e-3);
    }
}

// Numerator 1, -2 and denominator 1, 0, -1 describe (s - 2) / (s^2 - 1), whose poles are +1 and
// -1.
TEST(PassiveTestActions, RationalFitOfAKnownFunction) {
    const std::vector<std::string> lines = TestRationalLines();
    ASSERT_GE(lines.size(), 16u);
    EXPECT_EQ(lines[0], "Coefs du numérateur par ordre décroissant:");
    const std::vector<double> num = Numbers(lines, 1, 2);
    EXPECT_NEAR(num[0], 1, 1e-6);
    EXPECT_NEAR(num[1], -2, 1e-6);
    EXPECT_EQ(lines[3], "Coefs du dénominateur par ordre décroissant:");
    EXPECT_EQ(lines[4], "1");
    EXPECT_NEAR(ParseEngValue(lines[5]), 0, 1e-6);
    EXPECT_NEAR(ParseEngValue(lines[6]), -1, 1e-6);
    EXPECT_EQ(lines[7], "");
    EXPECT_EQ(lines[8], "Nb pôles réels = 2");
    EXPECT_EQ(lines[11], "Résidus associés aux pôles réels = 2");
    // Each pole with its residue: 1 with -0.5, -1 with 1.5.
    for (int k = 0; k < 2; ++k) {
        // The pole order is not assumed: the sign of each pole picks its expected residue, (1 - 2)
        // / (1 + 1) = -0.5 at s = 1 and (-1 - 2) / (-1 - 1) = 1.5 at s = -1.
        const double pole = ParseEngValue(lines[static_cast<std::size_t>(9 + k)]);
        const std::string& r = lines[static_cast<std::size_t>(12 + k)];
        // Only the real part before " +j* " is parsed; without that marker find gives npos and the
        // whole line is parsed.
        const double residue = ParseEngValue(r.substr(0, r.find(" +j* ")));
        EXPECT_NEAR(std::fabs(pole), 1, 1e-6);
        EXPECT_NEAR(residue, pole > 0 ? -0.5 : 1.5, 1e-6);
    }
    EXPECT_EQ(lines[14], "Nb pôles complexes = 0");
    EXPECT_EQ(lines[15], "Résidus associés aux pôles complexes = 0");
}

TEST(PassiveTestActions, SyntheticFerriteMeasurement) {
    auto p = CreatePassive(false);
    FillDebugMeasurement(*p);
    ASSERT_EQ(p->NbFreq, 401);
    EXPECT_TRUE(p->Meas_loaded);
    EXPECT_TRUE(p->Simu_Loaded);
    EXPECT_EQ(p->ModelCompoType, ModeleComposantType::SimpleHF_ur_disp);
    // Samples the first, middle and last of the 401 one-based indices, each checked to a relative
    // 0.2 %.
    const struct {
        int i;
        double re, im;
    } points[] = {{1, 0.3433, 5.782}, {201, 96.84, 48.19}, {401, 2.721, -19.07}};
    for (const auto& c : points) {
        EXPECT_NEAR(p->Zmes[c.i].Re, c.re, 0.002 * std::fabs(c.re)) << c.i;
        EXPECT_NEAR(p->Zmes[c.i].Im, c.im, 0.002 * std::fabs(c.im)) << c.i;
        // The stored magnitude must agree with the real and imaginary parts at the same point.
        EXPECT_NEAR(p->Zmes_abs[c.i], std::hypot(c.re, c.im), 0.002 * std::hypot(c.re, c.im)) << c.i;
    }
}

}  // namespace
