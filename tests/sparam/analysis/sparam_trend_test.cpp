// The trend curve's sweep, its ideal line (checked against the conversion
// library), the attenuation in nepers, the lumped values, the ceiling and the
// names.
#include "sparam/analysis/sparam_trend.h"

#include "sparam/data/network_conversion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double Pi = 3.14159265358979323846;

// This is plain 20·log10 of the magnitude, with none of the 1e-12 offset used by the display
// formats.
double Db(complexe z) { return 20 * std::log10(ComplexAbs(z)); }

// Param selects the element in row-major order: 1 = 11, 2 = 12, 3 = 21, 4 = 22, as mapped below.
TrendSettings LineTrend(TypeSParam type, int param, const TrendLineValues& line, bool lossy = true) {
    TrendSettings s;
    s.Model = TrendIdealLineModel;
    s.Type = type;
    s.Param = param;
    s.Zref = 50;
    s.Lossy = lossy;
    s.Line = line;
    return s;
}

}  // namespace

// A sweep is made of log flag, start, stop and points. A point count above 4000 is clipped to 4000
// and sets the limited flag. Zero points or one point both give a single frequency at the start.
TEST(SParamTrend, SweepPointsAndLimit) {
    struct Case {
        TrendSweep sweep;
        std::size_t points;
        bool limited;
        double first, last;
    };
    const Case cases[] = {
        {{true, 1e6, 1e9, 100}, 100, false, 1e6, 1e9},
        {{false, 1e6, 1e9, 4}, 4, false, 1e6, 1e9},
        {{true, 1e6, 1e9, 5000}, 4000, true, 1e6, 1e9},
        {{true, 1e6, 1e9, 0}, 1, false, 1e6, 1e6},
        {{false, 2e6, 1e9, 1}, 1, false, 2e6, 2e6},
    };
    for (const Case& c : cases) {
        // The flag starts at the opposite of the expected value, so the test proves
        // TrendFrequencies writes it.
        bool limited = !c.limited;
        const std::vector<double> f = TrendFrequencies(c.sweep, limited);
        ASSERT_EQ(f.size(), c.points) << c.sweep.Points;
        EXPECT_EQ(limited, c.limited) << c.sweep.Points;
        EXPECT_NEAR(f.front(), c.first, c.first * 1e-12) << c.sweep.Points;
        EXPECT_NEAR(f.back(), c.last, c.last * 1e-9) << c.sweep.Points;
    }
    bool limited = false;
    // Four log points over three decades fall on each decade (1e7, 1e8). Four linear points step
    // by (1e9 − 1e6)/3 = 333e6.
    const std::vector<double> log = TrendFrequencies({true, 1e6, 1e9, 4}, limited);
    EXPECT_NEAR(log[1], 1e7, 1e-3);
    EXPECT_NEAR(log[2], 1e8, 1e-2);
    const std::vector<double> lin = TrendFrequencies({false, 1e6, 1e9, 4}, limited);
    EXPECT_NEAR(lin[1], 1e6 + 333e6, 1e-3);
}

// The line's S, Z, Y and ABCD, element by element, are one network: the
// library's conversions of its S give its Z, Y and ABCD.
TEST(SParamTrend, IdealLineParametersAreOneNetwork) {
    // The arguments are a 75 ohm line, 2e8 m/s, 0.3 m and 20 dB/m. Against 50 ohm references it is
    // mismatched, so no element is trivially zero.
    const TrendLineValues line = TrendLineByVelocity(75, 2e8, 0.3, 20);
    const PortReferences refs(2, MakeComplex(50, 0));
    for (const double f : {1e7, 3.3e8, 2.1e9}) {
        PortMatrix s(2), want[3] = {PortMatrix(2), PortMatrix(2), PortMatrix(2)};
        const TypeSParam types[] = {TypeSParam::Z, TypeSParam::Y, TypeSParam::ABCD};
        for (int p = 1; p <= 4; ++p) {
            const int i = p <= 2 ? 1 : 2, j = p % 2 == 1 ? 1 : 2;
            s(i, j) = IdealLineValue(LineTrend(TypeSParam::S, p, line), f);
            for (int k = 0; k < 3; ++k) want[k](i, j) = IdealLineValue(LineTrend(types[k], p, line), f);
        }
        const NetworkKind kinds[] = {NetworkKind::Z, NetworkKind::Y, NetworkKind::ABCD};
        for (int k = 0; k < 3; ++k) {
            PortMatrix got(2);
            ASSERT_TRUE(ConvertNetwork(NetworkKind::S, kinds[k], s, refs, got));
            for (int i = 1; i <= 2; ++i)
                for (int j = 1; j <= 2; ++j) {
                    // The tolerance is relative to each element's size, with a 1e-3 floor so
                    // near-zero elements get a small absolute bound.
                    const double scale = std::max(1e-3, ComplexAbs(want[k](i, j)));
                    EXPECT_NEAR(got(i, j).Re, want[k](i, j).Re, 1e-7 * scale) << f << " kind " << k << " " << i << j;
                    EXPECT_NEAR(got(i, j).Im, want[k](i, j).Im, 1e-7 * scale) << f << " kind " << k << " " << i << j;
                }
        }
    }
}

TEST(SParamTrend, MatchedLosslessLineIsADelay) {
    // This is a matched 50 ohm line with a 5 ns delay. Lossy is off, so the 3 dB attenuation is
    // ignored. S21's phase is -360·f·τ degrees wrapped by remainder into ±180: at 1.7e8 Hz, -306
    // becomes 54.
    const TrendLineValues line = TrendLineByDelay(50, 5e-9, 3);
    for (const double f : {1e6, 3e7, 1.7e8}) {
        const complexe s21 = TrendFreqValue(LineTrend(TypeSParam::S, 3, line, false), f, {});
        EXPECT_NEAR(ComplexAbs(s21), 1, 1e-12) << f;
        const double want = std::remainder(-360 * f * 5e-9, 360.0);
        EXPECT_NEAR(ComplexArg(s21) * 180 / Pi, want, 1e-9) << f;
        EXPECT_NEAR(ComplexAbs(TrendFreqValue(LineTrend(TypeSParam::S, 1, line, false), f, {})), 0, 1e-12) << f;
    }
}

// A matched lossy line loses its attenuation (dB/m) times its length: the
// entered dB go to nepers by dividing by 8.686; given by its delay, the line is
// taken 1 m long.
TEST(SParamTrend, LossyLineLosesItsAttenuationInDecibels) {
    // 8.685889638 dB, which is 20/ln 10, is one neper.
    EXPECT_NEAR(AttenuationNepers(8.685889638065037), 1, 1e-12);
    struct Case {
        TrendLineValues line;
        double wantDb;
    };
    // A line given by its delay counts as 1 m, so 10 dB/m loses 10 dB. By velocity the loss is 0.5
    // m × 10 = 5 dB and 2 m × 0.1 = 0.2 dB. Both S12 and S21 are checked.
    const Case cases[] = {
        {TrendLineByDelay(50, 5e-9, 10), -10},
        {TrendLineByVelocity(50, 2e8, 0.5, 10), -5},
        {TrendLineByVelocity(50, 2e8, 2, 0.1), -0.2},
    };
    for (const Case& c : cases)
        for (const int p : {2, 3}) {
            const complexe s21 = TrendFreqValue(LineTrend(TypeSParam::S, p, c.line), 1e8, {});
            EXPECT_NEAR(Db(s21), c.wantDb, 1e-9) << c.line.Len << " " << c.line.AttenDb;
        }
    const complexe lossless = TrendFreqValue(LineTrend(TypeSParam::S, 3, cases[0].line, false), 1e8, {});
    EXPECT_NEAR(Db(lossless), 0, 1e-12);
}

// With model 1 the settings' value z is used directly. For z = 30+40j, Z and ABCD return z, and Y
// returns 1/z = (30−40j)/2500. S returns (z−50)/(z+50) = (−20+40j)/(80+40j), and params 1 and 3
// agree.
TEST(SParamTrend, LumpedValuesOfEachType) {
    TrendSettings s;
    s.Model = 1;
    s.Zref = 50;
    const complexe z = MakeComplex(30, 40);
    const struct {
        TypeSParam type;
        complexe want;
    } cases[] = {
        {TypeSParam::Z, z},
        {TypeSParam::ABCD, z},
        {TypeSParam::Y, MakeComplex(30.0 / 2500, -40.0 / 2500)},
        {TypeSParam::S, ComplexDiv(MakeComplex(-20, 40), MakeComplex(80, 40))},
    };
    for (const auto& c : cases) {
        s.Type = c.type;
        for (const int p : {1, 3}) {
            s.Param = p;
            const complexe v = TrendFreqValue(s, 1e6, z);
            EXPECT_NEAR(v.Re, c.want.Re, 1e-12) << static_cast<int>(c.type);
            EXPECT_NEAR(v.Im, c.want.Im, 1e-12) << static_cast<int>(c.type);
        }
    }
    // A matched load: S is exactly 0, shown as 1e-6 (-120 dB) against
    // frequency, and as the centre of the Smith chart.
    s.Type = TypeSParam::S;
    const complexe matched = TrendFreqValue(s, 1e6, MakeComplex(50, 0));
    // An exact zero against frequency is shown as 1e-6, which is -120 dB. The Smith value keeps
    // the true zero.
    EXPECT_EQ(matched.Re, 1e-6);
    EXPECT_EQ(matched.Im, 0);
    EXPECT_EQ(ComplexAbs(TrendSmithValue(s, 1e6, MakeComplex(50, 0))), 0);
    const complexe g = TrendSmithValue(s, 1e6, z);
    EXPECT_NEAR(g.Re, cases[3].want.Re, 1e-12);
    EXPECT_NEAR(g.Im, cases[3].want.Im, 1e-12);
}

TEST(SParamTrend, CeilingAndNames) {
    // NaN and anything above 1e6 become 1e6; other values, including -240, pass unchanged.
    EXPECT_EQ(TrendCeiling(std::nan("")), 1e6);
    EXPECT_EQ(TrendCeiling(3e6), 1e6);
    EXPECT_EQ(TrendCeiling(-240), -240);
    EXPECT_EQ(TrendCeiling(1e6), 1e6);

    const struct {
        int model;
        TypeSParam type;
        const char* name;
    } cases[] = {
        {0, TypeSParam::Z, "Z11-Trend1-MagLin"},     {0, TypeSParam::ABCD, "Z11-Trend1-MagLin"},
        {1, TypeSParam::ABCD, "ABCD11-Trend1-MagLin"}, {5, TypeSParam::S, "S11-Trend1-MagLin"},
        {13, TypeSParam::Y, "Y11-Trend1-MagLin"},
    };
    // Model 0 names an ABCD type as Z, while model 1 keeps ABCD. The element part reads 11 for
    // Param 3 in every case.
    for (const auto& c : cases) {
        TrendSettings s;
        s.Model = c.model;
        s.Type = c.type;
        s.Param = 3;
        EXPECT_EQ(TrendCurveName(s, 1, "MagLin"), c.name);
    }
    EXPECT_EQ(TrendSmithCurveName(1), "S11-Trend1");
    EXPECT_EQ(TrendModelItems().size(), 14u);
    // TrendIdealLineModel is the index of "Ideal TLine" among the 14 model items.
    EXPECT_EQ(TrendModelItems()[TrendIdealLineModel], "Ideal TLine");
}
