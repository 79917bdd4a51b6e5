#include "radiated/immunity/ri_farfield.h"
#include "radiated/immunity/modal2x2.h"
#include "../ri_fixture.h"

#include <cmath>

namespace {

constexpr double Light = 2.999e8;
constexpr double Pi = 3.14159265358979323846;

class FarFieldTest : public RIFixture {};

// Paul's lumped result for a matched line under an end-fire wave: the induced
// voltage at the near end is j omega h L E / c and nothing reaches the far end.
TEST_F(FarFieldTest, LowFrequencyModelOfAMatchedWireGivesOmegaHLEOverC) {
    MatchedAirWire("1", "10", "1000");
    Plan("Lin", "1", "1", "1");
    S().RIModel = 0;
    ASSERT_EQ(Launch_RI_Computation(S(), f_, out_), RIRunResult::Done) << ::testing::PrintToString(Boxes());
    const double w = 2 * Pi * 1e6, h = 0.01, L = 1, E = 100;
    EXPECT_NEAR(S().RIVLoad1Mag[1][1], w * h * L * E / Light, 1e-3 * w * h * L * E / Light);
    EXPECT_LT(S().RIVLoad2Mag[1][1], 1e-3 * S().RIVLoad1Mag[1][1]);
}

// Taylor's exact result for the same line: |V1| = h E |sin k0 L|, up to a
// quarter wavelength, with the far end near zero.
TEST_F(FarFieldTest, ExactModelOfAMatchedWireFollowsHESinK0L) {
    MatchedAirWire("1", "10", "1000");
    const double quarter = Light / 4 / 1.0;  // Hz, L = 1 m
    Plan("Lin", "1", FloatToStrDot(quarter / 1e6), "12");
    ASSERT_EQ(Launch_RI_Computation(S(), f_, out_), RIRunResult::Done) << ::testing::PrintToString(Boxes());
    for (int i = 1; i <= 12; ++i) {
        const double k0 = 2 * Pi * S().RIFreq[i] / Light;
        const double expected = 0.01 * 100 * std::abs(std::sin(k0 * 1.0));
        EXPECT_NEAR(S().RIVLoad1Mag[i][1], expected, 5e-3 * expected) << S().RIFreq[i];
        EXPECT_LT(S().RIVLoad2Mag[i][1], 1e-3 * S().RIVLoad1Mag[i][1]) << S().RIFreq[i];
    }
    EXPECT_EQ(status_.front(), "Start simulation: 12 frequencies.");
    EXPECT_EQ(status_.back(), "Simulation: 100 % done.");
}

TEST_F(FarFieldTest, BoardPenetrationTendsToTwoAtLowFrequencyAndHasOnlyEzAndHy) {
    const complexe one = MakeComplex(1, 0);
    for (double epsr : {1.0, 4.5}) {
        const Matrix3DcomplexType m = Penetr_FarField_Substrat_Leone(one, one, 0.3, epsr, 1.5e-3, 0.5, 2 * Pi * 1e3);
        EXPECT_NEAR(ComplexAbs(m(2, 2)), 2, 1e-6);
        EXPECT_NEAR(ComplexAbs(m(3, 1)), 2 / epsr, 1e-6);
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c <= 2; ++c)
                if (!(r == 3 && c == 1) && !(r == 2 && c == 2)) {
                    EXPECT_EQ(ComplexAbs(m(r, c)), 0);
                }
    }
    // An air board at grazing incidence: the same limit, not 0 / 0.
    const Matrix3DcomplexType g = Penetr_FarField_Substrat_Leone(one, one, Pi / 2, 1, 1.5e-3, 0.5, 2 * Pi * 1e8);
    EXPECT_NEAR(ComplexAbs(g(2, 2)), 2, 1e-6);
    // Normal incidence on an air board: (1 - exp(-2j k0 H)) / (j k0 H), whatever the normalised height.
    const double w = 2 * Pi * 3e9, H = 1e-2, k0 = w / Light;
    const complexe expected =
        ComplexDiv(ComplexSub(one, ComplexExpJ(-2 * k0 * H)), MakeComplex(0, k0 * H));
    for (double nh : {0.5, 0.1}) {
        const complexe ez = Penetr_FarField_Substrat_Leone(one, one, 0, 1, H, nh, w)(3, 1);
        EXPECT_NEAR(ez.Re, expected.Re, 1e-12);
        EXPECT_NEAR(ez.Im, expected.Im, 1e-12);
    }
}

// A wire pair over ground under an end-fire wave is driven in common mode; with
// loads that match both modes, each wire's voltage is the single matched line
// of the even mode, not of the odd one.
TEST_F(FarFieldTest, CommonModeIncidenceOnAPairTravelsAsTheEvenMode) {
    S().RILineType = BifilarGnd;
    f_.dBifGnd = "1", f_.HBifGnd = "10", f_.SBifGnd = "5", f_.LBifGnd = "1000";
    f_.Tan = "0";
    ASSERT_TRUE(GenerateGeometry(S(), f_, out_));
    ASSERT_TRUE(S().RILine->ExtractRLCGParam(BifilarGnd));
    rlcgLine& line = *S().RILine;
    const double Ze = line.Zmodal(2, 2).Re, Zo = line.Zmodal(1, 1).Re;
    ASSERT_GT(std::abs(Ze - Zo), 0.2 * Zo);
    // Each end: Ze from each wire to ground and 2 Ze Zo / (Ze - Zo) between the
    // wires match both modes.
    for (RILoadTable* t : {&S().RILoadMTL1, &S().RILoadMTL2}) {
        t->Rs[1][1] = t->Rs[2][2] = Ze;
        t->Rs[1][2] = 2 * Ze * Zo / (Ze - Zo);
    }
    const double f = 60e6;
    Plan("Lin", "60", "60", "1");
    ASSERT_EQ(Launch_RI_Computation(S(), f_, out_), RIRunResult::Done) << ::testing::PrintToString(Boxes());

    // The single matched line of the even mode, cell by cell.
    const double L = 1, h = 0.01, E = 100, w = 2 * Pi * f, k0 = w / Light;
    const complexe g = line.Gamma_modal(2, 2);
    const double C = line.GetParamOut("C11PUL") + line.GetParamOut("C12PUL");
    const int N = 10;
    const double dx = L / N;
    complexe v1{0, 0}, v2{0, 0};
    for (int j = 1; j <= N; ++j) {
        const double x = -L / 2 + (j - 0.5) * dx, d1 = (j - 0.5) * dx, d2 = L - d1;
        const complexe ph = ComplexExpJ(-k0 * x);
        const complexe Ie = ComplexMul(MakeComplex(0, w * C * h * dx * E), ph);
        const complexe Vh = ComplexMul(MakeComplex(0, -w * 1.2566371e-6 * h * dx * E / 377), ph);
        const complexe ZeIe = ComplexScale(Ie, Ze);
        v1 = ComplexAdd(v1, ComplexMul(ComplexExp(ComplexScale(g, -d1)), ComplexScale(ComplexSub(ZeIe, Vh), 0.5)));
        v2 = ComplexAdd(v2, ComplexMul(ComplexExp(ComplexScale(g, -d2)), ComplexScale(ComplexAdd(ZeIe, Vh), 0.5)));
    }
    for (int k = 1; k <= 2; ++k) {
        EXPECT_NEAR(S().RIVLoad1Mag[1][k], ComplexAbs(v1), 1e-6 * ComplexAbs(v1)) << k;
        EXPECT_NEAR(S().RIVLoad2Mag[1][k], ComplexAbs(v2), 1e-6 * ComplexAbs(v1) + 1e-6 * ComplexAbs(v2)) << k;
    }
}

// The wire phase follows the path difference across the pair: a broadside
// wave whose half path across the pair is a quarter wavelength drives the two
// wires in antiphase.
// A 100 mm microstrip at 1 MHz: the low-frequency model sees the incident
// field the wave's angles give, so it agrees with the exact model at both ends
// for end-fire, broadside and an oblique wave; the worst case keeps the full
// amplitudes with the end-fire sign, so at end-fire it is the low-frequency
// value.
TEST_F(FarFieldTest, MicrostripLowFrequencyAgreesWithTheExactModelAtEveryIncidence) {
    S().RILineType = Microstrip;
    Plan("Lin", "1", "1", "1");
    struct Incidence {
        const char *azimuth, *inclination, *name;
    };
    const Incidence cases[] = {{"0", "90", "end-fire"}, {"90", "90", "broadside"}, {"40", "60", "oblique"}};
    const auto run = [&](int model, const Incidence& c, double v[2]) {
        f_.Azimuth = c.azimuth, f_.Incl = c.inclination;
        S().RIModel = model;
        ASSERT_EQ(Launch_RI_Computation(S(), f_, out_), RIRunResult::Done) << ::testing::PrintToString(Boxes());
        v[0] = S().RIVLoad1Mag[1][1];
        v[1] = S().RIVLoad2Mag[1][1];
    };
    for (const Incidence& c : cases) {
        double lf[2], exact[2];
        run(0, c, lf);
        run(1, c, exact);
        for (int end = 0; end < 2; ++end) {
            ASSERT_GT(exact[end], 0) << c.name;
            EXPECT_NEAR(lf[end], exact[end], 0.01 * exact[end]) << c.name << " end " << end + 1;
        }
    }
    double lf[2], worst[2];
    run(0, cases[0], lf);
    run(2, cases[0], worst);
    EXPECT_NEAR(worst[0], lf[0], 1e-9 * lf[0]);
    EXPECT_NEAR(worst[1], lf[1], 1e-9 * lf[1]);
}

TEST_F(FarFieldTest, PairPhaseIsHalfThePathDifferenceAcrossThePair) {
    EXPECT_DOUBLE_EQ(PairPhase(20, 0.1, 90, 90), 1.0);
    EXPECT_NEAR(PairPhase(20, 0.1, 30, 30), 0.25, 1e-12);
    EXPECT_EQ(PairPhase(20, 0.1, 0, 90), 0);

    S().RILineType = BifilarGnd;
    f_.dBifGnd = "1", f_.HBifGnd = "10", f_.SBifGnd = "50", f_.LBifGnd = "10";
    const double f = Light / (2 * 0.05);  // k0 S / 2 = pi / 2
    Plan("Lin", FloatToStrDot(f / 1e6), "1", "1");
    f_.Azimuth = "90";
    S().RIModel = 0;
    ASSERT_EQ(Launch_RI_Computation(S(), f_, out_), RIRunResult::Done) << ::testing::PrintToString(Boxes());
    const complexe a = S().RIVLoad1[1][1], b = S().RIVLoad1[1][2];
    ASSERT_GT(ComplexAbs(a), 0);
    EXPECT_LT(ComplexAbs(ComplexAdd(a, b)), 1e-9 * ComplexAbs(a));
}

TEST_F(FarFieldTest, CancellingBothCouplingsGivesZeroForEveryLineAndModel) {
    S().CancelE = S().CancelH = true;
    Plan("Lin", "1", "1000", "5");
    for (LineName t : {Microstrip, WireAboveGnd, Bifilar, BifilarGnd})
        for (int model : {0, 1, 2}) {
            S().RILineType = t;
            S().RIModel = model;
            ASSERT_EQ(Launch_RI_Computation(S(), f_, out_), RIRunResult::Done) << t << " " << model;
            for (int i = 1; i <= 5; ++i)
                for (int w = 1; w <= S().RINbWire; ++w)
                    EXPECT_EQ(S().RIVLoad1Mag[i][w] + S().RIVLoad2Mag[i][w], 0) << t << " " << model;
        }
}

// The worst case couples at most a length of lambda / 2 pi: beyond it the
// voltage no longer grows with the line.
TEST_F(FarFieldTest, WorstCaseStopsGrowingPastLambdaOverTwoPi) {
    S().RILineType = WireAboveGnd;
    S().RIModel = 2;
    Plan("Lin", "1000", "1000", "1");  // lambda / 2 pi is about 48 mm in air
    double v[2];
    for (int k = 0; k < 2; ++k) {
        f_.Lwire = k == 0 ? "100" : "200";
        f_.Tan = "0";
        ASSERT_EQ(Launch_RI_Computation(S(), f_, out_), RIRunResult::Done);
        v[k] = S().RIVLoad1Mag[1][1];
    }
    EXPECT_GT(v[0], 0);
    EXPECT_NEAR(v[0], v[1], 1e-9 * v[0]);
}

TEST_F(FarFieldTest, UnsupportedLineAndModelZeroEveryPlottedValue) {
    Plan("Lin", "1", "1000", "3");
    ASSERT_EQ(Launch_RI_Computation(S(), f_, out_), RIRunResult::Done);
    ASSERT_GT(S().RIVLoad1Mag[1][1], 0);
    S().RIModel = 7;
    EXPECT_EQ(Launch_RI_Computation(S(), f_, out_), RIRunResult::Failed);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(S().RIVLoad1Mag[i][1] + S().RIVLoad2Mag[i][1], 0);
    EXPECT_EQ(port_.boxes.back().text, "Error in the field-to-line coupling computation !");
}

TEST_F(FarFieldTest, ACancelledLoopStopsAfterTheFrequencyInHand) {
    Plan("Lin", "1", "1000", "50");
    int polls = 0;
    out_.Cancelled = [&polls] { return ++polls == 3; };
    EXPECT_EQ(Launch_RI_Computation(S(), f_, out_), RIRunResult::Cancelled);
    EXPECT_EQ(polls, 3);
    EXPECT_EQ(status_.back(), "Simulation cancelled.");
    EXPECT_TRUE(port_.boxes.empty());
    EXPECT_EQ(S().RIVLoad1Mag[1][1], 0);
}

TEST(ModalAlgebra, TransformIsItsOwnInverseAndMatchedModalLoadsAreDiagonal) {
    const modal2::Mat I = modal2::Mul(modal2::T(), modal2::TInv());
    EXPECT_NEAR(I.m[0][0].Re, 1, 1e-15);
    EXPECT_NEAR(I.m[0][1].Re, 0, 1e-15);
    const modal2::Mat z = modal2::FromModal(modal2::Diag(MakeComplex(120, 0), MakeComplex(80, 0)));
    EXPECT_NEAR(z.m[0][0].Re, 100, 1e-12);
    EXPECT_NEAR(z.m[0][1].Re, 20, 1e-12);
    const modal2::Mat back = modal2::Mul(modal2::Inverse(z), z);
    EXPECT_NEAR(back.m[1][1].Re, 1, 1e-12);
    EXPECT_NEAR(back.m[1][0].Re, 0, 1e-12);
}

}  // namespace
