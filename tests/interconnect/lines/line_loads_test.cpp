// End loads of a line at 1 MHz: each kind of network, the reflection
// coefficient, the Pi network of two conductors, and the divisions by zero that
// give a message instead of infinite or undefined values.
#include "interconnect/lines/rlcg_line.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A load kind, its series R, C and L, its parallel R, C and L, and the impedance it must give at 1
// MHz.
struct LoadCase {
    ElectricLoadType kind;
    double Rs, Cs, Ls, Rp, Cp, Lp;
    double re, im;  // expected impedance at 1 MHz
};

// Angular frequency at 1 MHz, about 6.283e6 rad/s.
constexpr double kW = 2 * M_PI * 1e6;

// Values of the elements chosen so that every kind reads its own fields only:
// the fields a kind does not read hold values that would change the result.
const LoadCase kLoads[] = {
    {res, 50, 1, 1, 1, 1, 1, 50, 0},
    {induc, 1, 1, 1e-6, 1, 1, 1, 0, kW * 1e-6},
    {capa, 1, 1e-9, 1, 1, 1, 1, 0, -1 / (kW * 1e-9)},
    {RC_ser, 50, 1e-9, 1, 1, 1, 1, 50, -1 / (kW * 1e-9)},
    {RC_par, 1, 1, 1, 1000, 1e-9, 1, 24.704523, -155.223096},
    {RL_ser, 50, 1, 1e-6, 1, 1, 1, 50, kW * 1e-6},
    {RL_par, 1, 1, 1, 10, 1, 1e-6, 10 * 39.4784 / 139.4784, 100 * 6.283185 / 139.4784},
    {LC_ser, 1, 1e-9, 1e-6, 1, 1, 1, 0, kW * 1e-6 - 1 / (kW * 1e-9)},
    {LC_par, 1, 1, 1, 1, 1e-9, 1e-6, 0, 6.541431},
    {RLC_ser, 50, 1e-9, 1e-6, 1, 1, 1, 50, kW * 1e-6 - 1 / (kW * 1e-9)},
    {RLC_par, 1, 1, 1, 1e6, 1e-9, 1e-6, 4.279031e-5, 6.541431},
    {RL_ser_C_par, 50, 1, 1e-6, 1, 1e-9, 1, 48.95732, -9.471115},
    {RL_ser_RC_par, 50, 1, 1e-6, 1000, 1e-9, 1, 46.750078, -8.606965},
};

TEST(LineLoads, ImpedanceOfEachKindAtOneMegahertz) {
    rlcgLine line;
    for (const LoadCase& c : kLoads) {
        LineLoadType load{};
        load.LoadType = c.kind;
        load.Res_s = c.Rs;
        load.Capa_s = c.Cs;
        load.Induc_s = c.Ls;
        load.Res_p = c.Rp;
        load.Capa_p = c.Cp;
        load.Induc_p = c.Lp;
        // The last two arguments are the real and imaginary parts that only Zconstant returns; the
        // other kinds must ignore the 7 and 8.
        const complexe z = line.ComputeLoadImpedance(load, 1e6, 7, 8);
        // The tolerance is relative, 1e-6 of |Z|, with a floor of 1e-6. For example, RC_par with
        // 1000 Ω and 1 nF has ωRC = 6.283, so Z = 1000 (1 - j6.283) / 40.478 = 24.70 - j155.22.
        const double tol = 1e-6 * std::max(1.0, std::hypot(c.re, c.im));
        EXPECT_NEAR(z.Re, c.re, tol) << rlcgLine::ReturnNameLoad(c.kind);
        EXPECT_NEAR(z.Im, c.im, tol) << rlcgLine::ReturnNameLoad(c.kind);
    }
    EXPECT_TRUE(line.StatusrlcgLine);
    LineLoadType constant{};
    constant.LoadType = Zconstant;
    // A constant load gives its two values at any frequency, 0 Hz included.
    for (double f : {0.0, 1e6, 1e9}) {
        const complexe z = line.ComputeLoadImpedance(constant, f, 7, -8);
        EXPECT_EQ(z.Re, 7);
        EXPECT_EQ(z.Im, -8);
    }
    EXPECT_EQ(rlcgLine::ReturnNameLoad(RL_ser_RC_par), "RLserRCpar");
    // A kind past the last one has an empty name.
    EXPECT_EQ(rlcgLine::ReturnNameLoad(static_cast<ElectricLoadType>(14)), "");
}

TEST(LineLoads, UnknownKindAndLoadNumber) {
    rlcgLine line;
    LineLoadType load{};
    load.LoadType = static_cast<ElectricLoadType>(14);
    const complexe z = line.ComputeLoadImpedance(load, 1e6, 1, 1);
    EXPECT_EQ(z.Re, 0);
    EXPECT_FALSE(line.StatusrlcgLine);
    line.EraseErrorMessage();
    // Load numbers run from 1 to 2; asking for 3 returns false and sets no message.
    EXPECT_FALSE(line.SetLoadType(3, capa));
    EXPECT_EQ(line.ReadErrorMessage(), "");
    line.EraseErrorMessage();
    const complexe before = line.Load1.Impedance;
    EXPECT_TRUE(line.ComputeLoadOneWireImpedance(3, 1e6, 0, 0));
    EXPECT_EQ(line.Load1.Impedance.Re, before.Re);
}

TEST(LineLoads, OneWireLoadUsesItsOwnKindAndTheLineImpedance) {
    rlcgLine line;
    // The microstrip computation provides Zc_se, which the reflection below uses.
    line.ExtractRLCGParam(Microstrip);
    ASSERT_TRUE(line.SetLoadType(1, capa));
    ASSERT_TRUE(line.SetParamIn("Capa_s1", 1e-9));
    ASSERT_TRUE(line.SetLoadType(2, RL_ser));
    ASSERT_TRUE(line.SetParamIn("Induc_s2", 1e-6));
    ASSERT_TRUE(line.ComputeLoadOneWireImpedance(2, 1e6, 0, 0));
    // The real part is 50 although Res_s2 is never set, so it comes from the load's initial series
    // resistance.
    EXPECT_EQ(line.Load2.Impedance.Re, 50);
    EXPECT_NEAR(line.Load2.Impedance.Im, kW * 1e-6, 1e-9);
    const complexe Z = line.Load2.Impedance;
    const double Z0 = line.Zc_se;
    // Γ = (Z − Z0) / (Z + Z0), with Z0 the line's real single-ended impedance.
    const complexe expected = ComplexDiv(MakeComplex(Z.Re - Z0, Z.Im), MakeComplex(Z.Re + Z0, Z.Im));
    EXPECT_NEAR(line.Load2.Refl.Re, expected.Re, 1e-15);
    EXPECT_NEAR(line.Load2.Refl.Im, expected.Im, 1e-15);
}

TEST(LineLoads, PiNetworkOfTwoConductors) {
    rlcgLine line;
    line.SetParamIn("N", 2);
    // Only the element between conductors 1 and 2 at end 1 is set, to 100 Ω. With 50 Ω from each
    // conductor to reference, Y = [[0.03, −0.01], [−0.01, 0.03]] and det = 0.0008, so Z11 =
    // 0.03/0.0008 = 37.5 and Z12 = 0.01/0.0008 = 12.5.
    ASSERT_TRUE(line.SetLoadMTL(1, 1, 2, "Res_s", 100));
    ASSERT_TRUE(line.ComputeLoadMTLImpedance(1, 1e6, 0, 0));
    EXPECT_DOUBLE_EQ(line.Load1MTL(1, 1).Impedance.Re, 37.5);
    EXPECT_DOUBLE_EQ(line.Load1MTL(2, 2).Impedance.Re, 37.5);
    EXPECT_DOUBLE_EQ(line.Load1MTL(1, 2).Impedance.Re, 12.5);
    EXPECT_DOUBLE_EQ(line.Load1MTL(2, 1).Impedance.Re, 12.5);
    EXPECT_EQ(line.Load2MTL(1, 1).Impedance.Re, 0);  // the other end untouched

    // A negative series capacitance is rejected with a message and leaves the field at 0.
    EXPECT_FALSE(line.SetLoadMTL(2, 1, 1, "Capa_s", -1));
    EXPECT_EQ(line.ReadErrorMessage(), "The series capacitance of the load must be greater than zero.");
    EXPECT_EQ(line.Load2MTL(1, 1).Capa_s, 0);
    line.EraseErrorMessage();
    // An unknown key and an end number of 3 both return true.
    EXPECT_TRUE(line.SetLoadMTL(2, 1, 1, "Bogus", -1));
    EXPECT_TRUE(line.SetLoadMTL(3, 1, 1, "Res_s", -1));

    // One conductor: its element alone, from conductor to reference.
    line.SetParamIn("N", 1);
    line.Load1MTL(1, 1).LoadType = induc;
    line.SetLoadMTL(1, 1, 1, "Induc_s", 1e-6);
    ASSERT_TRUE(line.ComputeLoadMTLImpedance(1, 1e6, 0, 0));
    EXPECT_NEAR(line.Load1MTL(1, 1).Impedance.Im, kW * 1e-6, 1e-9);
}

// A load that divides by zero reports it instead of returning infinite or
// undefined values.
TEST(LineLoads, DivisionByZeroGivesAMessage) {
    struct ZeroCase {
        ElectricLoadType kind;
        double C, L, Rp, f;
    };
    // Each case makes a term divide by zero: a zero capacitance, a zero inductance, a zero
    // parallel resistance, or, for the capacitor, zero frequency.
    const ZeroCase cases[] = {
        {capa, 0, 1e-6, 50, 1e6},      {capa, 1e-9, 1e-6, 50, 0},  {RC_ser, 0, 1e-6, 50, 1e6},
        {RL_par, 1e-9, 0, 50, 1e6},    {RC_par, 1e-9, 1e-6, 0, 1e6}, {LC_par, 1e-9, 0, 50, 1e6},
        {RLC_ser, 0, 1e-6, 50, 1e6},   {RL_ser_C_par, 0, 1e-6, 50, 1e6},
    };
    for (const ZeroCase& c : cases) {
        rlcgLine line;
        line.SetLoadType(1, c.kind);
        // The same value goes to the series and parallel fields, so whichever field the kind reads
        // is the zero one.
        line.Load1.Capa_s = line.Load1.Capa_p = c.C;
        line.Load1.Induc_s = line.Load1.Induc_p = c.L;
        line.Load1.Res_p = c.Rp;
        const LineLoadType before = line.Load1;
        EXPECT_FALSE(line.ComputeLoadOneWireImpedance(1, c.f, 0, 0)) << int(c.kind) << " " << c.f;
        EXPECT_EQ(line.ReadErrorMessage(), LoadDivisionByZeroMessage);
        // The load keeps the values of its last computation.
        EXPECT_EQ(line.Load1.Impedance.Re, before.Impedance.Re);
        EXPECT_EQ(line.Load1.Impedance.Im, before.Impedance.Im);
        EXPECT_EQ(line.Load1.Refl.Re, before.Refl.Re);
        EXPECT_EQ(line.Load1.Refl.Im, before.Refl.Im);
    }
    rlcgLine pi;
    pi.SetParamIn("N", 2);
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 2; ++j) pi.SetLoadMTL(1, i, j, "Res_s", 0);
    EXPECT_FALSE(pi.ComputeLoadMTLImpedance(1, 1e6, 0, 0));
    EXPECT_EQ(pi.ReadErrorMessage(), LoadDivisionByZeroMessage);
    EXPECT_EQ(pi.Load1MTL(1, 1).Impedance.Re, 0);
}

TEST(LineLoads, SeriesAndParallel) {
    // In series the parts add, (1+2j) + (3−4j) = 4 − 2j; two 100 Ω in parallel give 50 Ω.
    const complexe s = rlcgLine::Put2LoadsInSeries(MakeComplex(1, 2), MakeComplex(3, -4));
    EXPECT_EQ(s.Re, 4);
    EXPECT_EQ(s.Im, -2);
    const complexe p = rlcgLine::Put2LoadsInParallel(MakeComplex(100, 0), MakeComplex(100, 0));
    EXPECT_DOUBLE_EQ(p.Re, 50);
}

}  // namespace
