// The trend's lumped models as load 1 of a line: each model's impedance
// against its closed form, a 1 nH series trend, refused values and loads that
// cannot be computed.
#include "interconnect/lines/trend_loads.h"

#include "sparam/analysis/sparam_trend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>

namespace {

using cplx = std::complex<double>;
constexpr double Pi = 3.14159265358979323846;

cplx Par(cplx a, cplx b) { return a * b / (a + b); }

}  // namespace

TEST(TrendLoads, EachModelIsItsNetwork) {
    const TrendComponents c{12, 30e-9, 2e-9, 470, 80e-9, 15e-12};
    const double f = 37e6, w = 2 * Pi * f;
    const cplx Rs = c.Rs, Rp = c.Rp, Ls(0, w * c.Ls), Lp(0, w * c.Lp), Cs(0, -1 / (w * c.Cs)),
               Cp(0, -1 / (w * c.Cp));
    const cplx want[] = {
        Rs,                     // R
        Ls,                     // L
        Cs,                     // C
        Rs + Cs,                // RC series
        Par(Rp, Cp),            // RC parallel
        Rs + Ls,                // RL series
        Par(Rp, Lp),            // RL parallel
        Ls + Cs,                // LC series
        Par(Lp, Cp),            // LC parallel
        Rs + Ls + Cs,           // RLC series
        Par(Par(Rp, Lp), Cp),   // RLC_parallel
        Par(Rs + Ls, Cp),       // RL ser C par
        Par(Rs + Ls, Par(Rp, Cp)),  // RL ser RC par
    };
    rlcgLine line;
    for (int model = 0; model < 13; ++model) {
        ASSERT_TRUE(SetTrendLoad(line, model, c)) << model;
        const complexe z = TrendLoadImpedance(line, f);
        EXPECT_NEAR(z.Re, want[model].real(), 1e-9 * std::abs(want[model])) << TrendModelItems()[model];
        EXPECT_NEAR(z.Im, want[model].imag(), 1e-9 * std::abs(want[model])) << TrendModelItems()[model];
    }
    // The ideal line is no load: load 1 keeps the kind it had.
    ElectricLoadType kind;
    EXPECT_FALSE(TrendLoadKind(TrendIdealLineModel, kind));
    ASSERT_TRUE(SetTrendLoad(line, TrendIdealLineModel, c));
    EXPECT_EQ(line.Load1.LoadType, RL_ser_RC_par);
}

// A 1 nH inductance over the default sweep (100 points, 1 to 1000 MHz): Z is
// j 2 pi f 1e-9 and S its reflection against 50 ohm.
TEST(TrendLoads, OneNanohenrySeriesTrend) {
    rlcgLine line;
    TrendComponents c;
    c.Ls = 1e-9;
    ASSERT_TRUE(SetTrendLoad(line, 1, c));
    bool limited = true;
    const std::vector<double> freq = TrendFrequencies(TrendSweep{}, limited);
    ASSERT_EQ(freq.size(), 100u);
    EXPECT_FALSE(limited);
    TrendSettings z, s;
    z.Model = s.Model = 1;
    z.Type = TypeSParam::Z;
    s.Type = TypeSParam::S;
    for (const double f : freq) {
        const complexe load = TrendLoadImpedance(line, f);
        const double x = 2 * Pi * f * 1e-9;
        const complexe zv = TrendFreqValue(z, f, load);
        EXPECT_NEAR(zv.Re, 0, 1e-15) << f;
        EXPECT_NEAR(zv.Im, x, x * 1e-12) << f;
        const cplx want = (cplx(0, x) - 50.0) / (cplx(0, x) + 50.0);
        const complexe sv = TrendFreqValue(s, f, load);
        EXPECT_NEAR(sv.Re, want.real(), 1e-12) << f;
        EXPECT_NEAR(sv.Im, want.imag(), 1e-12) << f;
    }
    EXPECT_NEAR(TrendLoadImpedance(line, 1e9).Im, 6.283185307, 1e-8);
}

TEST(TrendLoads, RefusedValuesAndImpossibleLoads) {
    rlcgLine line;
    TrendComponents c;
    c.Cs = -1e-12;
    EXPECT_FALSE(SetTrendLoad(line, 2, c));
    EXPECT_FALSE(line.ReadErrorMessage().empty());
    // The refusal does not stick: a good value is taken afterwards.
    c.Cs = 0;
    ASSERT_TRUE(SetTrendLoad(line, 2, c));
    // A zero capacitance cannot be computed: not a number, drawn at the ceiling.
    const complexe z = TrendLoadImpedance(line, 1e6);
    EXPECT_TRUE(std::isnan(z.Re));
    EXPECT_EQ(TrendCeiling(ComplexAbs(z)), 1e6);
    c.Cs = 1e-9;
    ASSERT_TRUE(SetTrendLoad(line, 2, c));
    EXPECT_NEAR(TrendLoadImpedance(line, 1e6).Im, -1 / (2 * Pi * 1e6 * 1e-9), 1e-9);
}
