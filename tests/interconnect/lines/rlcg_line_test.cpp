// The line object's keyed parameter interface: defaults, validation with its
// latch, output keys, lists per kind.
#include "interconnect/lines/rlcg_line.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// A new object already reads its defaults. The loop also shows that each listed key is known:
// GetParamIn answers 0 for an unknown key (see HB below), and every key here reads above zero.
TEST(RlcgLine, NewObjectHoldsTheDefaults) {
    rlcgLine line;
    EXPECT_EQ(line.ReturnNameLine(), "Microstripline");
    EXPECT_EQ(line.Zstart, 150e-6);
    EXPECT_EQ(line.Zstop, 150e-6);
    EXPECT_DOUBLE_EQ(line.Xstop, 0.011);
    EXPECT_EQ(line.Load1.Impedance.Re, 50);
    EXPECT_EQ(line.Load1.Impedance.Im, 0);
    EXPECT_EQ(line.Load1.Refl.Re, 1);  // Zc_se is still 0
    EXPECT_EQ(line.Load2MTL(8, 8).Res_s, 50);
    EXPECT_EQ(line.Load2MTL(8, 8).LoadType, res);
    EXPECT_TRUE(line.StatusrlcgLine);
    EXPECT_EQ(line.ReadErrorMessage(), "");
    for (const char* key : {"W", "T", "H", "Leng", "epsr", "Cond", "LossTan", "F", "N", "InsuDiam"})
        EXPECT_GT(line.GetParamIn(key), 0) << key;
}

// One row of the table below: the key and value given to SetParamIn, whether it must return true,
// and the exact text ReadErrorMessage must hold afterwards (empty when accepted).
struct ValidationCase {
    const char* key;
    double value;
    bool accepted;
    const char* message;
};

// Edge rows: zero width and a NaN width are both accepted and stored. N is refused as a
// non-integer (2.5) before the range 1..8 is checked, and both ends of that range are inclusive.
// epsr 1 and LossTan 1 sit exactly on their accepted bounds.
const ValidationCase kValidation[] = {
    {"W", 0, true, ""},
    {"W", -1e-3, false, "The width (W) of the line must be greater than zero."},
    {"HB", -1, false, "The burried height (B) of the line must be greater than zero."},
    {"ViaPltT", -1, false, "The thickness of the via plating (ViaPltH) must be greater than zero."},
    {"G", -1, false, "The gap (G) between the line and the ref. plane must be greater than zero."},
    {"N", 2.5, false, "The number (N) of conductors must be an integer."},
    {"N", 9, false, "The number (N) of conductors must be defined between 1 and 8."},
    {"N", 0, false, "The number (N) of conductors must be defined between 1 and 8."},
    {"N", 8, true, ""},
    {"epsr", 1, true, ""},
    {"epsr", 0.99, false, "The electric permittivity (epsr) must be greater or equal than 1."},
    {"LossTan", 1, true, ""},
    {"LossTan", 1.0001, false, "The loss tangent (LossTan) must be defined between 0 and 1."},
    {"F", -1, false, "The frequency (Freq) must be greater than zero."},
    {"Capa_p2", -1, false, "The parallel capacitance of the load must be greater than zero."},
    {"BH", 1e-4, false, "The parameter BH is unknown."},
    {"NaNwidth", 0, false, "The parameter NaNwidth is unknown."},
    {"W", std::numeric_limits<double>::quiet_NaN(), true, ""},
};

// Each case uses a fresh object, so the latched status from one refusal cannot make the next case
// fail.
TEST(RlcgLine, SetParamInValidatesAndLatches) {
    for (const ValidationCase& c : kValidation) {
        rlcgLine line;
        // BH can be read but is refused as a key to set, and NaNwidth is unknown. For both, before
        // stays 0, which skips the check that a refused value left the old one in place.
        const double before = c.key == std::string("BH") || c.key == std::string("NaNwidth") ? 0 : line.GetParamIn(c.key);
        EXPECT_EQ(line.SetParamIn(c.key, c.value), c.accepted) << c.key << " " << c.value;
        EXPECT_EQ(line.ReadErrorMessage(), c.message) << c.key;
        if (c.accepted) {
            const double stored = line.GetParamIn(c.key);
            if (std::isnan(c.value)) {
                EXPECT_TRUE(std::isnan(stored));
            } else {
                EXPECT_EQ(stored, c.value) << c.key;
            }
        } else if (before != 0) {
            EXPECT_EQ(line.GetParamIn(c.key), before) << c.key;
        }
    }
}

// A refusal latches StatusrlcgLine. The valid thickness that follows is refused too, Thick keeps
// its 35e-6 default, and the message stays the first one. Only EraseErrorMessage reopens the
// object.
TEST(RlcgLine, StatusLatchesUntilErased) {
    rlcgLine line;
    EXPECT_FALSE(line.SetParamIn("W", -1e-3));
    EXPECT_FALSE(line.SetParamIn("T", 10e-6));
    EXPECT_EQ(line.Thick, 35e-6);
    EXPECT_EQ(line.ReadErrorMessage(), "The width (W) of the line must be greater than zero.");
    line.EraseErrorMessage();
    EXPECT_TRUE(line.SetParamIn("T", 10e-6));
    EXPECT_EQ(line.Thick, 10e-6);
}

// The buried height is set under HB but read only under BH. Reading HB gives 0 and an unknown-key
// message. The load-2 series resistance uses the same Res_s2 key both ways and lands in
// Load2.Res_s.
TEST(RlcgLine, BuriedHeightIsSetUnderHBAndReadUnderBH) {
    rlcgLine line;
    EXPECT_TRUE(line.SetParamIn("HB", 2e-4));
    EXPECT_EQ(line.GetParamIn("BH"), 2e-4);
    EXPECT_EQ(line.GetParamIn("HB"), 0);
    EXPECT_EQ(line.ReadErrorMessage(), "The parameter HB is unknown.");
    line.EraseErrorMessage();
    EXPECT_TRUE(line.SetParamIn("Res_s2", 75));
    EXPECT_EQ(line.Load2.Res_s, 75);
    EXPECT_EQ(line.GetParamIn("Res_s2"), 75);
}

// An unknown output key reads 0 and leaves a message, which must be erased before later reads are
// judged.
TEST(RlcgLine, OutputKeys) {
    rlcgLine line;
    EXPECT_EQ(line.GetParamOut("Zx"), 0);
    EXPECT_EQ(line.ReadErrorMessage(), "The parameter Zx is unknown.");
    line.EraseErrorMessage();

    // After extraction, each keyed read of a scalar, complex or matrix output returns the member
    // it names. The single conductor's Zc matrix entry is Zc_se.
    line.ExtractRLCGParam(Microstrip);
    EXPECT_EQ(line.GetParamOut("Zc"), line.Zc_se);
    EXPECT_EQ(line.GetParamOut("Tp_mod_PUL"), line.TpmodalPUL(1, 1));
    EXPECT_EQ(line.GetParamOut("C12Tot"), line.C12tot);
    EXPECT_EQ(line.GetParamComplexOut("Gamma").Im, line.Gamma_se.Im);
    EXPECT_EQ(line.GetParamMatRealOut("L_PUL", 1, 1), line.L11PUL);
    EXPECT_EQ(line.GetParamMatRealOut("Vp", 1, 1), line.Vp(1, 1));
    EXPECT_EQ(line.GetParamMatComplexOut("Zc_mat", 1, 1).Re, line.Zc_se);
    EXPECT_TRUE(line.StatusrlcgLine);

    // Microstrip has one conductor, so row 2 is out of range. The read gives 0 and a message
    // rather than a value.
    EXPECT_EQ(line.GetParamMatRealOut("L_PUL", 2, 1), 0);
    EXPECT_EQ(line.ReadErrorMessage(), "The row or column index is not correct");
    line.EraseErrorMessage();

    // An output that divided by zero reads 1e18; the matrix reads keep the value.
    line.Zc_se = std::numeric_limits<double>::infinity();
    // Scalar and complex reads replace an infinite part with 1e18 separately for each part: Gamma
    // keeps its imaginary 2. Real matrix reads pass the infinity through.
    EXPECT_EQ(line.GetParamOut("Zc"), 1e18);
    line.Gamma_se = MakeComplex(std::numeric_limits<double>::infinity(), 2);
    EXPECT_EQ(line.GetParamComplexOut("Gamma").Re, 1e18);
    EXPECT_EQ(line.GetParamComplexOut("Gamma").Im, 2);
    line.Vp(1, 1) = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(std::isinf(line.GetParamMatRealOut("Vp", 1, 1)));
}

// For each kind: the input and output counts, the first input name, the last output name, and the
// sweep minimum. The lists are indexed from 1, so the last input sits at index in and is always
// the frequency F, in Hz.
TEST(RlcgLine, ParameterListsPerKind) {
    struct ListCase {
        LineName kind;
        int in, out;
        const char* firstIn;
        const char* lastOut;
        double sweepMin;
    };
    const ListCase cases[] = {
        {Microstrip, 7, 8, "W", "Skin", 1e-4},        {WireAboveGnd, 6, 8, "Diam", "Skin", 5e-5},
        {BurriedMicrostrip, 8, 8, "W", "Skin", 1e-4}, {Via, 9, 8, "ViaR", "Skin", 1e-4},
        {Coaxial, 7, 9, "InDiam", "Loss_PUL", 5e-4},  {Bifilar, 6, 9, "Diam", "Loss_PUL", 5e-5},
        {NparallelMicrostrip, 8, 13, "W", "Skin", 1e-4}, {BifilarGnd, 7, 14, "Diam", "Loss_PUL", 5e-5},
        {ShieldedPair, 8, 14, "Diam", "Loss_PUL", 5e-5}, {CoplanarWaveguideGnd, 8, 8, "W", "Skin", 1e-4},
    };
    for (const ListCase& c : cases) {
        rlcgLine line;
        line.FillListParamIn(c.kind);
        line.FillListParamOut(c.kind);
        EXPECT_EQ(line.ReturnNbParamIn(c.kind), c.in) << int(c.kind);
        EXPECT_EQ(line.ReturnNbParamOut(c.kind), c.out) << int(c.kind);
        EXPECT_EQ(line.ListParamIn[1], c.firstIn);
        EXPECT_EQ(line.ListParamIn[c.in], "F");
        EXPECT_EQ(line.ListParamInUnit[c.in], "Hz");
        EXPECT_EQ(line.ListParamOut[c.out], c.lastOut);
        EXPECT_EQ(line.ReturnSweepParamMin(), c.sweepMin);
        EXPECT_EQ(line.ReturnSweepParamNbPts(), 10);
    }
    // The input and output lists are filled independently, so they may belong to different kinds.
    // In the BifilarGnd outputs, K at index 8 has no unit.
    rlcgLine line;
    line.FillListParamIn(Microstrip);
    line.FillListParamOut(BifilarGnd);
    EXPECT_EQ(line.ListParamOut[8], "K");
    EXPECT_EQ(line.ListParamOutUnit[8], "");
    EXPECT_EQ(line.ListParamOutUnit[14], "dB/m");
    // An unknown kind sets the count to 0 but does not clear the names already in the list.
    line.FillListParamIn(static_cast<LineName>(15));
    EXPECT_EQ(line.NbParamIn, 0);
    EXPECT_EQ(line.ListParamIn[1], "W");  // lists stay as they were
}

// Extracting an unknown kind returns false without latching the status. Naming an unknown kind
// gives an empty string.
TEST(RlcgLine, DispatchNamesAndClone) {
    rlcgLine line;
    EXPECT_FALSE(line.ExtractRLCGParam(static_cast<LineName>(15)));
    EXPECT_TRUE(line.StatusrlcgLine);
    line.LineType = ShieldedPair;
    EXPECT_EQ(line.ReturnNameLine(), "Shielded pair");
    line.LineType = static_cast<LineName>(15);
    EXPECT_EQ(line.ReturnNameLine(), "");

    line.LineType = Coaxial;
    line.SetParamIn("InDiam", 0.3e-3);
    line.SetParamIn("N", 3);
    line.SetGndPlane(true);
    line.Xstart = 5;
    rlcgLine clone;
    // The clone receives the type, diameter, N and ground plane. Its Xstart reads 0.01 rather than
    // the 5 set on the source.
    line.CopyParamGeoElecToClone(clone);
    EXPECT_EQ(clone.LineType, Coaxial);
    EXPECT_EQ(clone.InnerDiam, 0.3e-3);
    EXPECT_EQ(clone.NbCond, 3);
    EXPECT_TRUE(clone.GndPlane);
    EXPECT_EQ(clone.Xstart, 0.01);
}

}  // namespace
