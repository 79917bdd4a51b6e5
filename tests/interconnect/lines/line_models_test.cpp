// Worked values of the closed-form line models, the relations between their
// outputs, and the mends: outputs cleared before a model runs, the natural
// logarithm in the conductor loss of wire lines and cables, and the stripline
// that has no model.
#include "interconnect/lines/rlcg_line.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

struct WorkedCase {
    const char* name;
    LineName kind;
    std::vector<std::pair<const char*, double>> inputs;
    std::vector<std::pair<const char*, double>> outputs;  // seven significant digits unless shorter
};

// Tolerance of a value given to `digits` significant digits: half a unit of its last digit.
double HalfUnit(double value, int digits) {
    return 0.5 * std::pow(10.0, std::floor(std::log10(std::fabs(value))) - (digits - 1));
}

int SignificantDigits(double v) {
    // The tables hold values of seven significant digits except where the
    // source gave six ("Zc_se" 78.3664, R11ACTot 1.00043e-3).
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", v);
    std::string s = text;
    const auto e = s.find('e');
    std::string mantissa = s.substr(0, e);
    while (!mantissa.empty() && mantissa.back() == '0') mantissa.pop_back();
    int digits = 0;
    bool leading = true;
    for (char c : mantissa)
        if (c >= '0' && c <= '9') {
            if (c != '0') leading = false;
            if (!leading) ++digits;
        }
    return digits < 7 ? digits : 7;
}

// Conductor loss of the wire lines and the coaxial cable uses the natural
// logarithm its constant 4.58e-5 belongs to (Rs / (2 Z0) in dB, with
// Z0 ~ 60 / sqrt(er) ln(geometry)). The base-2 logarithm made the conductor
// part 31 % too small; the losses below are the natural-logarithm values
// (with log2 they read 0.2573307, 0.352506 and 0.3403484). The cable's
// shield carries its current on its inner surface, the insulator's diameter
// (with the shield's outer diameter its loss read 0.4231008). The bifilar
// pair's loss takes the distance between the wires' centres (with the
// surface spacing in its place it read 0.4055611).
const WorkedCase kWorked[] = {
    {"MicrostripDefaults", Microstrip, {},
     {{"e_eff", 3.795825}, {"Zc", 19.92207}, {"L11PUL", 1.294693e-7}, {"C11PUL", 3.262104e-10},
      {"R11ACPUL", 1.300687}}},
    {"MicrostripNarrow", Microstrip, {{"W", 1e-4}}, {{"e_eff", 3.159255}, {"Zc", 76.42159}}},
    {"BurriedMicrostrip", BurriedMicrostrip, {{"HB", 1e-4}, {"B", 5e-5}}, {{"e_eff", 4.290253}, {"Zc", 13.80432}}},
    {"CenteredStripline", CenteredStripline, {{"W", 2e-4}}, {{"Zc", 70.89537}}},
    {"CoplanarStrip", CoplanarStrip, {{"W", 2e-4}, {"S", 1e-4}}, {{"e_eff", 2.430756}, {"Zc", 127.2225}}},
    {"CoplanarWaveguide", CoplanarWaveguide, {{"W", 3e-4}, {"G", 1e-4}, {"H", 5e-4}},
     {{"e_eff", 3.676828}, {"Zc", 38.82193}}},
    {"CoplanarWaveguideGnd", CoplanarWaveguideGnd, {{"W", 3e-4}, {"G", 1e-4}, {"H", 5e-4}},
     {{"e_eff", 2.823086}, {"Zc", 61.25841}}},
    {"WireAboveGnd", WireAboveGnd, {{"Diam", 5e-4}, {"H", 2e-3}},
     {{"Zc", 78.3664}, {"R11ACPUL", 1.683156}, {"Loss_PUL", 0.2857919}}},
    {"Coaxial", Coaxial, {}, {{"Zc", 36.20522}, {"R11ACPUL", 2.142832}, {"Loss_PUL", 0.4475569}}},
    {"Bifilar", Bifilar, {{"Diam", 5e-4}, {"S", 1e-3}}, {{"Zc", 127.4689}, {"Loss_PUL", 0.3440775}}},
    {"Via", Via, {},
     {{"L11Tot", 2.066338e-11}, {"R11DCTot", 2.152197e-4}, {"R11ACTot", 1.00043e-3}, {"C11Tot", 2.924867e-15}}},
    {"EdgeCoupledKirschningJansen", EdgeCoupledMicrostrip, {{"W", 2e-4}, {"S", 2e-4}, {"H", 2e-4}},
     {{"Zodd", 59.99725}, {"Zeven", 80.14461}, {"Zc", 69.34303}, {"K", 0.182507}, {"e_eff", 2.943635}}},
    {"BifilarGnd", BifilarGnd, {{"Diam", 5e-4}, {"S", 1e-3}, {"H", 2e-3}},
     {{"Zodd", 62.87873}, {"Zeven", 146.1318}, {"K", 0.3983199}}},
    // The model does not use the shield's outer diameter; it only has to lie
    // around the insulator for the cable to exist.
    {"ShieldedPair", ShieldedPair, {{"Diam", 5e-4}, {"S", 1.5e-3}, {"InsuDiam", 4e-3}, {"OutDiam", 5e-3}},
     {{"Zodd", 29.03107}, {"Zeven", 63.82311}, {"Zc", 44.32365}}},
};

class WorkedValues : public testing::TestWithParam<WorkedCase> {};

TEST_P(WorkedValues, ReproduceToTheDigitsGiven) {
    const WorkedCase& c = GetParam();
    rlcgLine line;
    for (const auto& [key, value] : c.inputs) ASSERT_TRUE(line.SetParamIn(key, value)) << key;
    ASSERT_TRUE(line.ExtractRLCGParam(c.kind));
    for (const auto& [key, expected] : c.outputs)
        EXPECT_NEAR(line.GetParamOut(key), expected, HalfUnit(expected, SignificantDigits(expected))) << key;
    EXPECT_TRUE(line.StatusrlcgLine);
}

INSTANTIATE_TEST_SUITE_P(Models, WorkedValues, testing::ValuesIn(kWorked),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LineModels, HammerstadJensenCoupledMicrostrip) {
    rlcgLine line;
    for (const auto& [key, value] : {std::pair{"W", 2e-4}, {"S", 2e-4}, {"H", 2e-4}}) line.SetParamIn(key, value);
    ASSERT_TRUE(line.ComputeEdgeCoupledMicrostrip_Hammerstad());
    EXPECT_NEAR(line.Zodd, 53.85468, 5e-5);
    EXPECT_NEAR(line.Zeven, 64.15549, 5e-5);
    EXPECT_NEAR(line.Zc_se, 70.38014, 5e-5);
    EXPECT_NEAR(line.eps_eff, 3.231097, 5e-7);
    // The dispatch runs the Kirschning-Jansen equations for this kind.
    line.ExtractRLCGParam(EdgeCoupledMicrostrip);
    EXPECT_NEAR(line.Zodd, 59.99725, 5e-5);
}

TEST(LineModels, SingleLineRelations) {
    rlcgLine line;
    ASSERT_TRUE(line.ExtractRLCGParam(Microstrip));
    EXPECT_NEAR(line.L11PUL / line.C11PUL, line.Zc_se * line.Zc_se, 1e-9 * line.Zc_se * line.Zc_se);
    EXPECT_NEAR(line.L11PUL * line.C11PUL, 1.11264995330841e-17 * line.eps_eff, 1e-29);
    // Its propagation constant uses the conductance of its own run.
    const complexe gamma = line.Gamma_se;
    line.GPUL = 123;
    line.ExtractRLCGParam(Microstrip);
    EXPECT_EQ(line.Gamma_se.Re, gamma.Re);

    line.ExtractRLCGParam(CenteredStripline);
    EXPECT_EQ(line.eps_eff, 4.5);
    EXPECT_NEAR(line.Vp(1, 1), 1 / std::sqrt(1.11264995330841e-17 * 4.5), 1e-3);

    rlcgLine cpw;
    cpw.SetParamIn("W", 3e-4);
    cpw.SetParamIn("G", 1e-4);
    cpw.SetParamIn("H", 5e-4);
    cpw.ExtractRLCGParam(CoplanarWaveguide);
    // The velocity follows the thickness-corrected permittivity, not eps_eff.
    EXPECT_GT(cpw.Vp(1, 1), 1 / std::sqrt(1.11264995330841e-17 * cpw.eps_eff));

    rlcgLine coupled;
    coupled.SetParamIn("W", 2e-4);
    coupled.SetParamIn("S", 2e-4);
    coupled.SetParamIn("H", 2e-4);
    coupled.ExtractRLCGParam(EdgeCoupledMicrostrip);
    EXPECT_EQ(coupled.Zdiff, 2 * coupled.Zodd);
    EXPECT_EQ(coupled.Zcommon, coupled.Zeven / 2);
    EXPECT_GE(coupled.C12PUL, 0);
    EXPECT_LE(coupled.Coef_K, 1);
    EXPECT_NEAR(coupled.Vpmodal(1, 1), 3e8 / std::sqrt(coupled.eps_eff), 1e-6);
}

TEST(LineModels, PairVelocitiesAndBifilarConductance) {
    rlcgLine line;
    line.SetParamIn("Diam", 5e-4);
    line.SetParamIn("S", 1e-3);
    line.SetParamIn("H", 2e-3);
    line.ExtractRLCGParam(BifilarGnd);
    EXPECT_NEAR(line.Vpmodal(1, 1), 3e8 / std::sqrt(2.75), 1e-6);
    EXPECT_EQ(line.Vpmodal(2, 2), line.Vpmodal(1, 1));

    line.SetParamIn("S", 1.5e-3);
    line.SetParamIn("InsuDiam", 4e-3);
    line.SetParamIn("OutDiam", 5e-3);
    line.ExtractRLCGParam(ShieldedPair);
    EXPECT_EQ(line.eps_eff, 4.5);
    EXPECT_NEAR(line.Vpmodal(2, 2), 3e8 / std::sqrt(4.5), 1e-6);

    line.SetParamIn("S", 1e-3);
    line.ExtractRLCGParam(Bifilar);
    EXPECT_EQ(line.GPUL, 0);
    EXPECT_NEAR(line.GTot, line.C11PUL * 2 * M_PI * 1e8 * 0.01 * 1e-3, 1e-12 * line.GTot);
    EXPECT_NEAR(line.TpPUL(1, 1) * line.Vp(1, 1), 1, 1e-12);
}

TEST(LineModels, ViaAtPlatingFrequency) {
    rlcgLine line;
    const double fp = 1 / (3.9478418815883825e-6 * 5.8e7 * 30e-6 * 30e-6);
    line.SetParamIn("F", fp);
    line.ExtractRLCGParam(Via);
    EXPECT_NEAR(line.R11ACTot, std::sqrt(2.0) * line.R11DCTot, 1e-15);
}

TEST(LineModels, WireSkinRing) {
    rlcgLine line;
    line.SetParamIn("H", 2e-3);
    const double skin = 1 / std::sqrt(3.947841760435744e-6 * 1e8 * 5.8e7);
    for (const auto& [d, ring] : {std::pair{2 * skin, false}, {2 * skin * 1.001, true}}) {
        line.SetParamIn("Diam", d);
        line.ExtractRLCGParam(WireAboveGnd);
        if (ring) {
            EXPECT_GT(line.R11ACPUL, line.R11DCPUL);
        } else {
            EXPECT_EQ(line.R11ACPUL, line.R11DCPUL);
        }
    }
}

// A model clears every output before it computes: no value of an earlier
// model is reported as its own.
TEST(LineModels, OutputsOfAnEarlierModelAreCleared) {
    rlcgLine line;
    line.ExtractRLCGParam(Microstrip);
    ASSERT_GT(line.GetParamOut("e_eff"), 0);
    for (LineName kind : {WireAboveGnd, Coaxial}) {
        line.ExtractRLCGParam(Microstrip);
        line.ExtractRLCGParam(kind);
        EXPECT_EQ(line.GetParamOut("e_eff"), 0) << int(kind);
    }
    line.SetParamIn("W", 2e-4);
    line.SetParamIn("S", 2e-4);
    line.SetParamIn("H", 2e-4);
    line.ExtractRLCGParam(EdgeCoupledMicrostrip);
    ASSERT_GT(line.GetParamOut("C12PUL"), 0);
    line.ExtractRLCGParam(Via);
    EXPECT_EQ(line.GetParamOut("Zc"), 0);
    EXPECT_EQ(line.GetParamOut("C12PUL"), 0);
}

// The edge-coupled stripline has no model: it reports so and leaves no values.
TEST(LineModels, EdgeCoupledStriplineHasNoModel) {
    rlcgLine line;
    line.ExtractRLCGParam(Microstrip);
    EXPECT_FALSE(line.ExtractRLCGParam(EdgeCoupledStrip));
    EXPECT_FALSE(line.StatusrlcgLine);
    EXPECT_EQ(line.ReadErrorMessage(), "model not available");
    EXPECT_EQ(line.GetParamOut("Zc"), 0);
    EXPECT_EQ(line.GetParamOut("L11PUL"), 0);
    EXPECT_FALSE(LineModelAvailable(EdgeCoupledStrip));
    EXPECT_TRUE(LineModelAvailable(NparallelMicrostrip));
}

TEST(LineModels, LossGrowsWithRootOfFrequencyWithoutDielectricLoss) {
    for (LineName kind : {Coaxial, Bifilar}) {
        rlcgLine line;
        line.SetParamIn("LossTan", 0);
        line.SetParamIn("Diam", 5e-4);
        line.ExtractRLCGParam(kind);
        const double low = line.LossdBPUL;
        line.SetParamIn("F", 4e8);
        line.ExtractRLCGParam(kind);
        EXPECT_NEAR(line.LossdBPUL / low, 2, 1e-12) << int(kind);
    }
}

// The cable's conductor loss is the textbook Rs / (2 eta) (1/a + 1/b) / ln(b/a),
// b the shield's inner radius: the shield's thickness does not enter it.
TEST(LineModels, CoaxialLossFollowsTheShieldInnerDiameter) {
    const double sigma = 5.8e7, er = 2.25, f = 1e9, mu0 = 1.2566370614359173e-6;
    const double eta = 376.730313668 / std::sqrt(er), Rs = std::sqrt(M_PI * f * mu0 / sigma);
    const double nepersToDb = 20 / std::log(10.0);
    struct Geometry {
        double inner, insulator, outer;
    };
    for (const Geometry g : {Geometry{0.5e-3, 1.8e-3, 2e-3}, Geometry{0.5e-3, 1.8e-3, 3e-3},
                             Geometry{0.9e-3, 2.95e-3, 3.2e-3}}) {
        rlcgLine line;
        for (const auto& [key, value] :
             {std::pair{"InDiam", g.inner}, {"InsuDiam", g.insulator}, {"OutDiam", g.outer}, {"Cond", sigma},
              {"epsr", er}, {"F", f}, {"LossTan", 0.0}})
            ASSERT_TRUE(line.SetParamIn(key, value)) << key;
        ASSERT_TRUE(line.ExtractRLCGParam(Coaxial));
        const double a = g.inner / 2, b = g.insulator / 2;
        const double textbook = nepersToDb * Rs / (2 * eta) * (1 / a + 1 / b) / std::log(b / a);
        EXPECT_NEAR(line.LossdBPUL / textbook, 1, 5e-4) << g.outer;  // 4.58e-5 holds three digits
    }
}

// A pair of wires loses Rs / (d eta ln(2 D / d) sqrt(1 - (d / D)^2)), D the
// distance between the centres (the surfaces are S apart, D = S + d): wires
// closer than a diameter have a loss too, and a wide pair is not off by the
// diameter it leaves out.
TEST(LineModels, WirePairLossTakesTheDistanceBetweenCentres) {
    const double sigma = 5.8e7, f = 1e8, d = 5e-4, mu0 = 1.2566370614359173e-6;
    const double Rs = std::sqrt(M_PI * f * mu0 / sigma), eta = 376.730313668;
    const double nepersToDb = 20 / std::log(10.0);
    for (LineName kind : {Bifilar, BifilarGnd})
        for (const double S : {2e-4, 5e-3}) {
            rlcgLine line;
            for (const auto& [key, value] : {std::pair{"Diam", d}, {"S", S}, {"H", 2e-3}, {"epsr", 1.0},
                                             {"Cond", sigma}, {"F", f}, {"LossTan", 0.0}})
                ASSERT_TRUE(line.SetParamIn(key, value)) << key;
            ASSERT_TRUE(line.ExtractRLCGParam(kind));
            const double D = S + d;
            const double textbook = nepersToDb * Rs / (d * eta * std::log(2 * D / d) * std::sqrt(1 - d * d / (D * D)));
            EXPECT_NEAR(line.LossdBPUL / textbook, 1, 5e-4) << int(kind) << " S " << S;  // 4.58e-5: three digits
        }
}

TEST(LineModels, RacRectLimits) {
    const double sigma = 5.8e7, W = 1e-3, T = 35e-6, mu0 = 1.2566370614359173e-6;
    EXPECT_NEAR(rlcgLine::ComputeRACRect(W, T, 2 * M_PI * 1.0, sigma), 1 / (sigma * W * T), 1e-6);
    const double w = 2 * M_PI * 1e11;
    EXPECT_NEAR(rlcgLine::ComputeRACRect(W, T, w, sigma), std::sqrt(w * mu0 / (2 * sigma)) / (2 * W), 1e-9);
}

}  // namespace
