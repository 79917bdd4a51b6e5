// Near-field coupling of a dipole probe to a line: the segmentation, the
// agreement of the models where they should agree, and the refused runs.
#include "radiated/immunity/nf_coupling.h"
#include "../ri_fixture.h"

#include <cmath>

namespace {

TEST(NFSegments, OddAndNoLongerThanTheRulesAllow) {
    struct Case {
        double L, epsr, f, d;
    };
    const Case cases[] = {{0.1, 1, 1e6, 0.01},  {0.1, 4.5, 3e9, 0.01}, {0.1, 1, 1e9, 0.001},
                          {0.1, 1, 1e9, 0.01},  {0.3, 2.2, 5e9, 0.5},  {0.01, 1, 1e6, 1e-3}};
    for (const Case& c : cases) {
        const NFSegmentation s = NFSegments(c.L, c.epsr, c.f, c.d);
        ASSERT_TRUE(s.error.empty());
        EXPECT_EQ(s.N % 2, 1);
        EXPECT_FALSE(s.capped);
        EXPECT_NEAR(s.dx * s.N, c.L, 1e-15);
        EXPECT_LE(s.dx, 2.999e8 / (std::sqrt(c.epsr) * c.f) / 20 * (1 + 1e-12));
        EXPECT_LE(s.dx, c.d * (1 + 1e-12));
    }
    // 0.1 m at 1 GHz in air: lambda / 20 = 14.995 mm gives 7; a height of 10 mm
    // asks for 10 segments, which become 11, the sixth centred on x = 0.
    EXPECT_EQ(NFSegments(0.1, 1, 1e9, 0.01).N, 11);
}

TEST(NFSegments, CappedOrRefusedWhereNoCountIsSound) {
    const NFSegmentation close = NFSegments(0.1, 1, 1e6, 1e-9);
    EXPECT_TRUE(close.capped);
    EXPECT_EQ(close.N, NFMaxSegments);
    EXPECT_EQ(NFMaxSegments % 2, 1);
    for (double d : {0.0, std::nan(""), -0.0})
        EXPECT_EQ(NFSegments(0.1, 1, 1e6, d).error, "The dipole must not lie at the height of the line !");
    for (double f : {-1e6, std::nan(""), static_cast<double>(INFINITY)}) EXPECT_FALSE(NFSegments(0.1, 1, f, 0.001).error.empty()) << f;
}

class NFCoupling : public RIFixture {
protected:
    // A run of the window's set-up with the electric (2) or magnetic (1)
    // dipole and the given model.
    RIRunResult Run(int kind, int model) {
        S().RIDisturbance = kind;
        S().RIModel = model;
        return Launch_RI_Computation(S(), f_, out_);
    }
    double V1() { return S().RIVLoad1Mag[1][1]; }
    double V2() { return S().RIVLoad2Mag[1][1]; }
};

// An electrically short line at 1 MHz: lumping the sources at the loads or
// carrying them along the line gives the same voltages.
TEST_F(NFCoupling, LowFrequencyAndExactModelsAgreeOnAShortLine) {
    Plan("Lin", "1", "1", "1");
    for (LineName t : {Microstrip, WireAboveGnd, Bifilar}) {
        for (int kind : {1, 2}) {
            S().RILineType = t;
            f_.Elec.Theta = f_.Mag.Theta = "60";
            f_.Elec.X = f_.Mag.X = "10";
            ASSERT_EQ(Run(kind, 0), RIRunResult::Done) << t;
            const double lf1 = V1(), lf2 = V2();
            ASSERT_EQ(Run(kind, 1), RIRunResult::Done);
            EXPECT_GT(lf1, 0);
            EXPECT_NEAR(V1(), lf1, 0.01 * lf1) << t << " " << kind;
            EXPECT_NEAR(V2(), lf2, 0.01 * lf2) << t << " " << kind;
        }
    }
}

// With both ends matched the exact model is the sum of each segment's source
// voltage carried to the ends by e^(-gamma d) alone.
TEST_F(NFCoupling, MatchedLoadsLeaveOnlyPropagationFactors) {
    MatchedAirWire("1", "2", "300");
    Plan("Lin", "500", "500", "1");
    f_.Elec.Z = "5";
    f_.Elec.Theta = "30";
    ASSERT_EQ(Run(2, 1), RIRunResult::Done);
    rlcgLine& l = *S().RILine;
    const double L = 0.3, H = 0.002, f = 500e6, w = 2 * M_PI * f;
    const NFSegmentation seg = NFSegments(L, 1, f, 0.003);
    const complexe g = l.GetParamComplexOut("Gamma");
    const double Zc = l.GetParamOut("Zc"), C11 = l.GetParamOut("C11PUL");
    NFProbe p(DipoleElecElem);
    p.centre = {0, 0, 0.005};
    p.SetProbeOrientation(M_PI / 6, 0);
    p.SetFrequencyProbe(f);
    p.SetGround(true, 0);
    complexe v1{0, 0}, v2{0, 0};
    for (int k = 1; k <= seg.N; ++k) {
        const double d1 = (k - 0.5) * seg.dx, d2 = L - d1;
        p.SetScanPoint(-L / 2 + d1, 0, H / 2);
        ASSERT_TRUE(p.ComputeFieldDipoleElecElem_noDielec());
        const complexe Is = ComplexMul(MakeComplex(0, w * C11 * H * seg.dx), p.Efield.z);
        const complexe Vs = ComplexMul(MakeComplex(0, w * 1.2566371e-6 * H * seg.dx), p.Hfield.y);
        const complexe Va = ComplexSub(ComplexScale(Is, Zc / 2), ComplexScale(Vs, 0.5));
        const complexe Vb = ComplexAdd(ComplexScale(Is, Zc / 2), ComplexScale(Vs, 0.5));
        v1 = ComplexAdd(v1, ComplexMul(ComplexExp(ComplexScale(g, -d1)), Va));
        v2 = ComplexAdd(v2, ComplexMul(ComplexExp(ComplexScale(g, -d2)), Vb));
    }
    EXPECT_NEAR(S().RIVLoad1[1][1].Re, v1.Re, 1e-6 * ComplexAbs(v1));
    EXPECT_NEAR(S().RIVLoad1[1][1].Im, v1.Im, 1e-6 * ComplexAbs(v1));
    EXPECT_NEAR(S().RIVLoad2[1][1].Re, v2.Re, 1e-6 * ComplexAbs(v2));
    EXPECT_NEAR(S().RIVLoad2[1][1].Im, v2.Im, 1e-6 * ComplexAbs(v2));
}

TEST_F(NFCoupling, BothCancelBoxesGiveZeroVolts) {
    Plan("Lin", "10", "1000", "3");
    S().CancelE = S().CancelH = true;
    for (LineName t : {Microstrip, WireAboveGnd, Bifilar, BifilarGnd})
        for (int model : {0, 1, 2}) {
            S().RILineType = t;
            ASSERT_EQ(Run(2, model), RIRunResult::Done) << t << " " << model;
            for (int i = 1; i <= 3; ++i)
                for (int w = 1; w <= S().RINbWire; ++w) {
                    EXPECT_EQ(S().RIVLoad1Mag[i][w], 0) << t << " " << model;
                    EXPECT_EQ(S().RIVLoad2Mag[i][w], 0) << t << " " << model;
                }
        }
    S().CancelE = false;
    ASSERT_EQ(Run(2, 1), RIRunResult::Done);
    EXPECT_GT(V1(), 0);
}

// The pair over ground: the worst case is the exact model, and the two wires
// see the dipole differently when it sits off the pair's centre.
TEST_F(NFCoupling, PairOverGroundWorstCaseIsTheExactModel) {
    S().RILineType = BifilarGnd;
    Plan("Log", "1", "1000", "4");
    f_.Mag.Y = "3";
    ASSERT_EQ(Run(1, 1), RIRunResult::Done);
    const RIWireMagnitudes exact1 = S().RIVLoad1Mag, exact2 = S().RIVLoad2Mag;
    ASSERT_EQ(Run(1, 2), RIRunResult::Done);
    for (int i = 1; i <= 4; ++i)
        for (int w = 1; w <= 2; ++w) {
            EXPECT_EQ(S().RIVLoad1Mag[i][w], exact1[i][w]);
            EXPECT_EQ(S().RIVLoad2Mag[i][w], exact2[i][w]);
        }
    EXPECT_NE(exact1[1][1], exact1[1][2]);
    ASSERT_EQ(Run(1, 0), RIRunResult::Done);
    EXPECT_GT(S().RIVLoad1Mag[1][1], 0);
}

// A probe computation that fails stops the run with the probe's own message
// instead of going on with the field of the previous point.
TEST_F(NFCoupling, FailedFieldComputationStopsTheRun) {
    Plan("Lin", "1", "10", "2");
    ASSERT_EQ(Run(2, 1), RIRunResult::Done);
    S().RIProbeCentre.z = -0.001;
    EXPECT_FALSE(RI_computation_NF(S(), out_));
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back(), "The probe or the scan point must be above the ground plane ! [Error]");
    EXPECT_EQ(S().RIVLoad1Mag[1][1], 0);
}

TEST_F(NFCoupling, DipoleAtTheLineHeightIsRefusedAndACloseOneCappedWithAWarning) {
    Plan("Lin", "1", "1", "1");
    ASSERT_EQ(Run(2, 1), RIRunResult::Done);
    S().RIProbeCentre.z = S().RILine->GetParamIn("H");
    EXPECT_FALSE(RI_computation_NF(S(), out_));
    EXPECT_EQ(Boxes().back(), "The dipole must not lie at the height of the line ! [Error]");
    S().RIProbeCentre.z += 1e-9;
    EXPECT_TRUE(RI_computation_NF(S(), out_));
    EXPECT_EQ(Boxes().back(),
              "The line is divided into at most 10001 segments: the dipole is too close to the line for the "
              "frequency. [Warning]");
}

TEST_F(NFCoupling, EachFrequencyUsesItsOwnMoment) {
    Plan("Lin", "1", "1", "2");
    ASSERT_EQ(Run(1, 1), RIRunResult::Done);
    S().RIMoment[2] = 3 * S().RIMoment[1];
    ASSERT_TRUE(RI_computation_NF(S(), out_));
    EXPECT_NEAR(S().RIVLoad1Mag[2][1], 3 * S().RIVLoad1Mag[1][1], 1e-12 * S().RIVLoad1Mag[2][1]);
    EXPECT_EQ(status_.back(), "Simulation: 100 % done.");
}

// A stop asked during the loop ends it after the frequency in hand and leaves
// no result.
TEST_F(NFCoupling, AStopEndsTheLoop) {
    Plan("Lin", "1", "100", "20");
    ASSERT_EQ(Run(2, 1), RIRunResult::Done);
    int asked = 0;
    out_.Cancelled = [&asked] { return ++asked == 3; };
    EXPECT_EQ(Run(2, 1), RIRunResult::Cancelled);
    EXPECT_EQ(status_.back(), "Simulation cancelled.");
    EXPECT_EQ(S().RIVLoad1Mag[1][1], 0);
    EXPECT_EQ(asked, 3);
}

}  // namespace
