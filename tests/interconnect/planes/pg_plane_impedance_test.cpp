/*
 * Checks the modal impedance computation of the plane against known values. It covers the pair
 * index and adaptive order helpers, the board constants and the frequency sweep, and the refusal
 * of inputs that cannot be computed. It then compares the default board with its static
 * capacitance and first resonance, and the single sum with the double sum. Loads are checked as
 * shunt admittances, with Touchstone loads interpolated by frequency and refused when they do not
 * cover the sweep, and adaptive order is shown to change only transfer impedances.
 */
#include "interconnect/planes/pg_plane.h"
#include "interconnect/planes/pg_plane_impedance.h"

#include "common/test_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <numbers>

namespace {

using cplx = std::complex<double>;

// With bare true this returns the plane's own impedance, and with false the impedance with the
// port loads applied.
cplx Z(const PGPlane& pg, int i, int j, int f, bool bare = true) {
    const complexe z = pg.GetZPG_Compute_Complexe(i, j, f, bare);
    return {z.Re, z.Im};
}

// Initialisation, one of the two sums, then the load response: each step needs the one before and
// stops the chain on failure.
bool Compute(PGPlane& pg, bool single = false) {
    return pg.InitPGResponseComputation() &&
           (single ? pg.ComputePGPlaneResponse_SimpleSum() : pg.ComputePGPlaneResponse_DoubleSum()) &&
           pg.ComputePGPlaneLoadResponse();
}

TEST(PGPlaneImpedance, PairIndexAndAdaptiveOrder) {
    int k = 0;
    for (int i = 1; i <= 3; ++i)
        for (int j = i; j <= 3; ++j) EXPECT_EQ(PGPairIndex(3, i, j), ++k);
    EXPECT_EQ(PGPairIndex(3, 3, 2), PGPairIndex(3, 2, 3));
    // In these cases a small third argument keeps the given maximum order and a larger one gives
    // 10. The last flag moves that point, so 0.003 gives 10 with it set, and a maximum of 7 stays
    // 7.
    EXPECT_EQ(CalculOrderAdaptZ12(0, 0, 0.0003, 0, 50, false), 50);
    EXPECT_EQ(CalculOrderAdaptZ12(0, 0, 0.01, 0, 50, false), 10);
    EXPECT_EQ(CalculOrderAdaptZ12(0, 0, 0.003, 0, 50, true), 10);
    EXPECT_EQ(CalculOrderAdaptZ12(0, 0, 0.0002, 0, 7, true), 7);
}

TEST(PGPlaneImpedance, SweepsAndPlaneConstantsOfTheDefaultBoard) {
    PGPlane pg;
    ASSERT_TRUE(pg.InitPGResponseComputation());
    // The constants follow from the default board. Cplane = 4.5 · ε0 · 0.01 / 0.0004 ≈ 996.1 pF,
    // Lplane = μ0 · 0.0004 ≈ 0.503 nH, and the first resonance c / (2 · 0.1 · √4.5) ≈ 706.6 MHz.
    EXPECT_NEAR(pg.Cplane * 1e12, 996.1, 0.05);
    EXPECT_NEAR(pg.Lplane * 1e9, 0.503, 0.0005);
    EXPECT_NEAR(pg.Fantires / 1e6, 706.6, 0.05);
    // Two decades at 20 points per decade, plus the end point, give 41 points.
    ASSERT_EQ(pg.GetFreqNb(), 41);
    EXPECT_DOUBLE_EQ(pg.GetFreq(1), 1e7);
    EXPECT_NEAR(pg.GetFreq(41), 1e9, 1);
    pg.SetFreqSweepType("Lin");
    // A linear sweep of one point holds Fmin alone.
    pg.SetParamPGPlane("NbF", 1);
    ASSERT_TRUE(pg.InitPGResponseComputation());
    ASSERT_EQ(pg.GetFreqNb(), 1);
    EXPECT_DOUBLE_EQ(pg.GetFreq(1), 1e7);
}

// A logarithmic sweep asking for more than 500 points is computed on 100
// points, its density spread over the range (1e7 .. 1e9 at 400 per decade
// becomes 50 per decade); at most 500 points are computed as asked.
TEST(PGPlaneImpedance, ADenseLogSweepIsClampedToAHundredPoints) {
    const struct {
        double fmin, fmax, perDecade;
        int points, perDecadeAfter;
    } cases[] = {
        {1e7, 1e9, 400, 100, 50}, {1e7, 1e9, 249, 499, 249}, {1e7, 1e9, 250, 100, 50},
        {1e3, 1e10, 100, 100, 14}, {1e7, 1e9, 0, 41, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fmin << " .. " << c.fmax << " at " << c.perDecade);
        PGPlane pg;
        pg.SetParamPGPlane("Fmin", c.fmin);
        pg.SetParamPGPlane("Fmax", c.fmax);
        pg.SetParamPGPlane("NbFreqDec", c.perDecade);
        ASSERT_TRUE(pg.InitPGResponseComputation()) << pg.MessageError;
        ASSERT_EQ(pg.GetFreqNb(), c.points);
        EXPECT_EQ(pg.NbFreqPerDec, c.perDecadeAfter);
        EXPECT_DOUBLE_EQ(pg.GetFreq(1), c.fmin);
        // Consecutive points differ by the ratio 10^(1/density).
        EXPECT_NEAR(pg.GetFreq(2) / pg.GetFreq(1), std::pow(10.0, 1.0 / c.perDecadeAfter), 1e-12);
    }
}

// Inputs that would compute NaN, read past the tables or keep stale points are
// refused with a message.
TEST(PGPlaneImpedance, RefusesInputsItCannotCompute) {
    // Each edit is paired with the message its refusal must leave: a Touchstone sweep without any
    // model, an RLC load with zero capacitance, a negative order, a log sweep starting at 0 or
    // ending at Fmin, and too many linear points.
    const std::vector<std::pair<std::function<void(PGPlane&)>, std::string>> cases = {
        {[](PGPlane& p) { p.SetFreqSweepType("Touchstone"); }, PGSweepTouchstoneMessage},
        {[](PGPlane& p) { p.AddLoad(1, true); p.SetRLCLoad(1, 1, 1, 1e-9, 0); }, PGLoadCapacitanceMessage},
        {[](PGPlane& p) { p.SetModelOrderOnOneAxis("y", -1); }, PGOrderMessage},
        {[](PGPlane& p) { p.SetParamPGPlane("Fmin", 0); }, PGLogSweepMessage},
        {[](PGPlane& p) { p.SetParamPGPlane("Fmax", 1e7); }, PGLogSweepMessage},
        {[](PGPlane& p) { p.SetFreqSweepType("Lin"); p.SetParamPGPlane("NbF", 501); }, PGPointsMessage},
        // A count beyond the int range is not wrapped to a negative one (no point at all).
        {[](PGPlane& p) { p.SetFreqSweepType("Lin"); p.SetParamPGPlane("NbF", 1e12); }, PGPointsMessage},
    };
    for (const auto& [edit, message] : cases) {
        PGPlane pg;
        edit(pg);
        // After a refused initialisation the sum refuses too, and no results are marked valid.
        EXPECT_FALSE(pg.InitPGResponseComputation()) << message;
        EXPECT_EQ(pg.MessageError, message);
        EXPECT_FALSE(pg.ComputePGPlaneResponse_DoubleSum()) << message;
        EXPECT_FALSE(pg.ResultsValid());
    }
}

TEST(PGPlaneImpedance, DefaultBoardMatchesTheStaticCapacitanceAndTheFirstResonance) {
    PGPlane pg;
    ASSERT_TRUE(Compute(pg));
    const double w = 2 * std::numbers::pi * 1e7;
    // At 10 MHz, far below the first resonance, |Z11| · ωC is within 0.3 % of 1, so the plane acts
    // as Cplane alone.
    EXPECT_NEAR(std::abs(Z(pg, 1, 1, 1)) * w * pg.Cplane, 1, 0.003);
    // A corner port at the first cavity resonance.
    PGPlane corner;
    // The port sits half the default 0.5 mm port width inside the corner.
    corner.SetPortPos(1, -0.05 + 0.00025, -0.05 + 0.00025);
    // Initialising first computes Fantires, which then becomes the single point of a linear sweep.
    ASSERT_TRUE(corner.InitPGResponseComputation());
    corner.SetFreqSweepType("Lin");
    corner.SetParamPGPlane("NbF", 1);
    corner.SetParamPGPlane("Fmin", corner.Fantires);
    ASSERT_TRUE(Compute(corner));
    EXPECT_NEAR(std::abs(Z(corner, 1, 1, 1)), 56, 3);
}

TEST(PGPlaneImpedance, SingleAndDoubleSumsAgree) {
    PGPlane pg(3);
    pg.SetPortPos(1, -0.02, 0.01);
    pg.SetPortPos(2, 0.03, -0.025);
    pg.SetPortPos(3, 0.0, 0.04);
    // Two hundred modes on each axis let both sums converge to within 1 % of each other.
    pg.SetModelOrderOnBothAxis(200, 200);
    pg.SetParamPGPlane("NbFreqDec", 5);
    ASSERT_TRUE(Compute(pg));
    PGPlane single = pg;
    ASSERT_TRUE(Compute(single, true));
    for (int f = 1; f <= pg.GetFreqNb(); ++f)
        for (auto [i, j] : {std::pair{1, 2}, {1, 3}, {2, 3}}) {
            const cplx d = Z(pg, i, j, f), s = Z(single, i, j, f);
            EXPECT_NEAR(std::abs(d - s) / std::abs(s), 0, 0.01) << f << " " << i << j << d << s;
            EXPECT_EQ(Z(pg, i, j, f), Z(pg, j, i, f));
        }
}

TEST(PGPlaneImpedance, LoadsAreShuntAdmittancesAtTheirPorts) {
    PGPlane pg(2);
    pg.SetPortPos(2, 0.03, 0.03);
    // Port 2 is neither observed nor loaded, so only one port is computed and the bare and loaded
    // impedances are equal.
    pg.SetPortObserv(2, false);
    pg.SetModelOrderOnBothAxis(20, 20);
    ASSERT_TRUE(Compute(pg));
    EXPECT_EQ(pg.NbPortComputePG(), 1);
    for (int f = 1; f <= pg.GetFreqNb(); ++f) EXPECT_EQ(Z(pg, 1, 1, f, true), Z(pg, 1, 1, f, false));
    pg.AddLoad(2, true);
    // A series load of R = 1, L = 0 and C = 1e3 has admittance y = 1 / (1 − j / (ωC)), close to 1
    // S. The loaded Z22 must then be z / (1 + y·z) and stay below 1 ohm.
    pg.SetRLCLoad(2, 1, 1, 0, 1e3);  // 1 ohm
    ASSERT_TRUE(Compute(pg));
    // The loaded port is computed although it is not observed.
    EXPECT_EQ(pg.NbPortComputePG(), 2);
    EXPECT_EQ(pg.GetZAccess_Obs_Module(1, 1, 3, false), 0);
    for (int f = 1; f <= pg.GetFreqNb(); ++f) {
        EXPECT_LT(std::abs(Z(pg, 2, 2, f, false)), 1);
        const cplx z = Z(pg, 2, 2, f), y = 1.0 / cplx(1, -1 / (2 * std::numbers::pi * pg.GetFreq(f) * 1e3));
        EXPECT_NEAR(std::abs(Z(pg, 2, 2, f, false) - z / (1.0 + y * z)), 0, 1e-9 * std::abs(z));
    }
}

// Touchstone loads are applied at the sweep's frequencies, interpolated between
// the file's points; a file that does not cover the sweep is refused.
TEST(PGPlaneImpedance, TouchstoneLoadsFollowFrequencyNotPointIndex) {
    TestFolder dir("pgtouch");
    const std::string cover = dir.Write("cover.s1p", "# HZ Z RI R 1\n1e6 1 0\n2e9 5 0\n");
    const std::string narrow = dir.Write("narrow.s1p", "# HZ Z RI R 1\n1e8 1 0\n1e9 1 0\n");
    PGPlane pg;
    pg.SetModelOrderOnBothAxis(10, 10);
    pg.AddLoad(1, true);
    pg.SetTouchstoneLoad(1, 1, cover);
    ASSERT_TRUE(Compute(pg)) << pg.MessageError;
    for (int f = 1; f <= pg.GetFreqNb(); ++f) {
        // The file's resistance is interpolated linearly from 1 ohm at 1 MHz to 5 ohm at 2 GHz. At
        // 100 MHz, for example, zl = 1 + 4 · 99e6 / 1999e6 ≈ 1.198.
        const double zl = 1 + 4 * (pg.GetFreq(f) - 1e6) / (2e9 - 1e6);
        const cplx z = Z(pg, 1, 1, f);
        EXPECT_NEAR(std::abs(Z(pg, 1, 1, f, false) - z / (1.0 + z / zl)), 0, 1e-9 * std::abs(z)) << f;
    }
    pg.SetTouchstoneLoad(1, 1, narrow);
    EXPECT_FALSE(pg.InitPGResponseComputation());
    // The narrow file starts at 100 MHz, above the sweep's 10 MHz, so it is refused and the
    // message ends with the file's name.
    EXPECT_EQ(pg.MessageError, std::string(PGTouchstoneRangeMessage) + "narrow.s1p");
    // A logarithmic sweep's last point may overshoot Fmax by up to half a step
    // (1e7 .. 9e8 at 3 per decade ends at 1e9): a file that reaches into that
    // half step covers it with its last value; one that stops short does not.
    PGPlane over;
    over.SetModelOrderOnBothAxis(10, 10);
    over.SetParamPGPlane("Fmax", 9e8);
    over.SetParamPGPlane("NbFreqDec", 3);
    over.AddLoad(1, true);
    over.SetTouchstoneLoad(1, 1, dir.Write("to900M.s1p", "# HZ Z RI R 1\n1e7 2 0\n9e8 4 0\n"));
    ASSERT_TRUE(Compute(over)) << over.MessageError;
    // 1e7 .. 9e8 spans 1.95 decades, about 5.9 steps at 3 per decade. Six steps give 7 points,
    // with the last at 1e9.
    ASSERT_EQ(over.GetFreqNb(), 7);
    EXPECT_NEAR(over.GetFreq(7), 1e9, 1e-3);
    const cplx zl = Z(over, 1, 1, 7);
    // Beyond the file's last point at 900 MHz, the load takes that point's value of 4 ohm.
    EXPECT_NEAR(std::abs(Z(over, 1, 1, 7, false) - zl / (1.0 + zl / 4.0)), 0, 1e-9 * std::abs(zl));
    over.SetTouchstoneLoad(1, 1, dir.Write("to600M.s1p", "# HZ Z RI R 1\n1e7 2 0\n6e8 4 0\n"));
    EXPECT_FALSE(over.InitPGResponseComputation());
    EXPECT_EQ(over.MessageError, std::string(PGTouchstoneRangeMessage) + "to600M.s1p");

    // A Touchstone sweep takes the frequencies of the first model.
    PGPlane sweep;
    sweep.AddLoad(1, true);
    sweep.SetTouchstoneLoad(1, 1, narrow);
    sweep.SetFreqSweepType("Touchstone");
    ASSERT_TRUE(Compute(sweep)) << sweep.MessageError;
    // The narrow model has two points, so the sweep has two, ending at 1 GHz.
    ASSERT_EQ(sweep.GetFreqNb(), 2);
    EXPECT_EQ(sweep.GetFreq(2), 1e9);
}

TEST(PGPlaneImpedance, AdaptiveOrderChangesOnlyTransferImpedances) {
    PGPlane pg(2);
    pg.SetPortPos(2, 0.03, 0.02);
    ASSERT_TRUE(Compute(pg));
    PGPlane adaptive = pg;
    adaptive.SetAdaptativeOrderZ12(true);
    ASSERT_TRUE(Compute(adaptive));
    // Adaptive order leaves the self impedances exactly equal and changes the transfer impedance.
    EXPECT_EQ(Z(adaptive, 1, 1, 5), Z(pg, 1, 1, 5));
    EXPECT_EQ(Z(adaptive, 2, 2, 5), Z(pg, 2, 2, 5));
    EXPECT_NE(Z(adaptive, 1, 2, 5), Z(pg, 1, 2, 5));
}

}  // namespace
