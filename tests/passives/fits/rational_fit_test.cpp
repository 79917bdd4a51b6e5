// Rational fitting: the least-squares fit, decimation, steady-run
// preconditioning, error terms, poles and residues, and the order scan.
#include "passives/fits/rational_fit.h"

#include "util/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>

namespace {

using cplx = std::complex<double>;

// Points X = j w, Y = h(j w), for n angular frequencies logarithmic from w1 to w2.
void AddCurve(RationalFunction& f, int n, double w1, double w2, const std::function<cplx(cplx)>& h) {
    for (int i = 0; i < n; ++i) {
        const double w = w1 * std::pow(w2 / w1, static_cast<double>(i) / (n - 1));
        const cplx y = h(cplx(0, w));
        f.AddMeasToFitPoint(MakeComplex(0, w), MakeComplex(y.real(), y.imag()));
    }
}

TEST(RationalFit, FirstOrderLowPass) {
    SetRandomSeed(3);
    RationalFunction f;
    AddCurve(f, 70, 1e5, 1e8, [](cplx x) { return 1.0 / (1.0 + x * 1e-6); });
    f.SetOrdreNum(0);
    f.SetOrdreDeno(1);
    ASSERT_TRUE(f.Fit_RationalFunction_on_Curve());
    EXPECT_NEAR(f.Num.PolyCoef[1], 1e6, 1e-4);
    EXPECT_EQ(f.Deno.PolyCoef[1], 1);
    EXPECT_NEAR(f.Deno.PolyCoef[2], 1e6, 1e-4);
    EXPECT_LT(f.Erreur_Rel_Avg_Module, 1e-12);
    EXPECT_LT(f.Erreur_Abs_Max_Re, 1e-12);
    ASSERT_TRUE(f.ExtractPolesAndResidus());
    ASSERT_EQ(f.NbResiduReel, 1);
    EXPECT_NEAR(f.Deno.RacinesReel[1].Re, -1e6, 1e-3);
    EXPECT_NEAR(f.ResidusReel[1].Re, 1e6, 1e-3);
    // An order pair with too many unknowns for the points is not fitted.
    RationalFunction few;
    AddCurve(few, 3, 1, 10, [](cplx x) { return 1.0 / (1.0 + x); });
    few.SetOrdreNum(1);
    few.SetOrdreDeno(1);
    EXPECT_FALSE(few.Fit_RationalFunction_on_Curve());
    EXPECT_EQ(few.Deno.PolyCoef[1], 1);  // the coefficients of a fresh denominator stay
    EXPECT_EQ(few.Deno.PolyCoef[2], 0);
    few.SetOrdreNum(-1);
    EXPECT_EQ(few.OrdreNum, 1);
}

// (s - 2)/(s^2 - 1) sampled at s = j 2 pi f, f = 0.1 .. 10: coefficients, the
// poles 1 and -1 and their residues -0.5 and 1.5.
TEST(RationalFit, KnownRatioWithAnUnstablePole) {
    SetRandomSeed(5);
    RationalFunction f;
    f.SetOrdreNum(1);
    f.SetOrdreDeno(2);
    for (int i = 1; i <= 100; ++i) {
        const cplx x(0, 2 * M_PI * (0.1 + (i - 1) * 0.1));
        const cplx y = (x - 2.0) / (x * x - 1.0);
        f.AddMeasToFitPoint(MakeComplex(x.real(), x.imag()), MakeComplex(y.real(), y.imag()));
    }
    ASSERT_TRUE(f.Fit_RationalFunction_on_Curve());
    EXPECT_NEAR(f.Num.PolyCoef[1], 1, 1e-9);
    EXPECT_NEAR(f.Num.PolyCoef[2], -2, 1e-9);
    EXPECT_EQ(f.Deno.PolyCoef[1], 1);
    EXPECT_NEAR(f.Deno.PolyCoef[2], 0, 1e-9);
    EXPECT_NEAR(f.Deno.PolyCoef[3], -1, 1e-9);
    ASSERT_TRUE(f.ExtractPolesAndResidus());
    ASSERT_EQ(f.NbResiduReel, 2);
    EXPECT_EQ(f.NbResiduComplexe, 0);
    for (int k = 1; k <= 2; ++k) {
        const double pole = f.Deno.RacinesReel[k].Re;
        EXPECT_NEAR(std::fabs(pole), 1, 1e-8);
        EXPECT_NEAR(f.ResidusReel[k].Re, pole > 0 ? -0.5 : 1.5, 1e-8);
    }
}

// A rational function of known poles and residues, recovered exactly; then the
// order scan finds its order among 1 to 5.
TEST(RationalFit, PolesResiduesAndTheOrderScan) {
    SetRandomSeed(11);
    const double p1 = -2e5, r1 = 3e5, p2 = -4e7, r2 = 8e8, direct = 2;
    auto h = [&](cplx x) { return direct + r1 / (x - p1) + r2 / (x - p2); };
    RationalFunction f;
    AddCurve(f, 500, 1e4, 1e9, h);
    f.SetOrdreNum(2);
    f.SetOrdreDeno(2);
    ASSERT_TRUE(f.Fit_RationalFunction_on_Curve());
    ASSERT_TRUE(f.ExtractPolesAndResidus());
    ASSERT_EQ(f.NbResiduReel, 2);
    const bool firstIsP1 = std::fabs(f.Deno.RacinesReel[1].Re - p1) < std::fabs(f.Deno.RacinesReel[1].Re - p2);
    const int i1 = firstIsP1 ? 1 : 2, i2 = 3 - i1;
    EXPECT_NEAR(f.Deno.RacinesReel[i1].Re, p1, 1e-6 * -p1);
    EXPECT_NEAR(f.Deno.RacinesReel[i2].Re, p2, 1e-6 * -p2);
    EXPECT_NEAR(f.ResidusReel[i1].Re, r1, 1e-6 * r1);
    EXPECT_NEAR(f.ResidusReel[i2].Re, r2, 1e-6 * r2);

    const std::optional<RationalCandidate> c = ScanRationalOrders(f, NumeratorOrder::SameAsDenominator,
                                                                  ComplexPoles::Void);
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(f.NbPtPrec, 69);  // 500 points decimated by 500/70
    EXPECT_EQ(f.OrdreDeno, 5);  // left with the last order tried
    EXPECT_GE(c->Order, 2);
    EXPECT_LT(c->Error, 1e-9);
    EXPECT_NEAR(c->ValueAtZero(), h(0).real(), 1e-6);
    EXPECT_NEAR(c->DirectTerm(), direct, 1e-5);

    // Positive poles make every order invalid; an empty band chooses nothing.
    RationalFunction unstable;
    AddCurve(unstable, 100, 1e4, 1e8, [](cplx x) { return 1e5 / (x - 1e5); });
    EXPECT_FALSE(ScanRationalOrders(unstable, NumeratorOrder::OneBelow, ComplexPoles::Ignore).has_value());
    RationalFunction empty;
    EXPECT_FALSE(ScanRationalOrders(empty, NumeratorOrder::OneBelow, ComplexPoles::Ignore).has_value());
}

TEST(RationalFit, DecimationPositions) {
    struct Case {
        int points;
        int kept;
        std::vector<int> firstPositions;
        int last;
    };
    const Case cases[] = {
        {500, 69, {1, 8, 15}, 487},
        {2001, 70, {1, 30, 58}, 1973},
        {10, 70, {1, 1, 1}, 10},  // fewer than 70 points: positions repeat and stay within the set
    };
    for (const Case& c : cases) {
        RationalFunction f;
        for (int k = 1; k <= c.points; ++k) f.AddMeasToFitPoint(MakeComplex(0, k), MakeComplex(k, 0));
        f.Precond_DivideNbPt_MeasToFit(c.points / 70.0);
        ASSERT_EQ(f.NbPtPrec, c.kept) << c.points;
        for (size_t j = 0; j < c.firstPositions.size(); ++j) EXPECT_EQ(f.YmeasPrec[j].Re, c.firstPositions[j]);
        EXPECT_EQ(f.YmeasPrec.back().Re, c.last);
    }
}

TEST(RationalFit, SteadyRunsKeepTheirEnds) {
    RationalFunction f;
    // A steady stretch: the run is judged on its last point, so point 5 still
    // joins it; then a steep one.
    const double mods[] = {100, 100.1, 100.2, 100.3, 150, 200, 260};
    for (int k = 0; k < 7; ++k) f.AddMeasToFitPoint(MakeComplex(0, k + 1), MakeComplex(mods[k], 0));
    f.Precond_MeasToFit();
    std::vector<double> kept;
    for (int j = 0; j < f.NbPtPrec; ++j) kept.push_back(f.XmeasPrec[static_cast<size_t>(j)].Im);
    EXPECT_EQ(kept, (std::vector<double>{1, 5, 6, 7}));
}

TEST(RationalFit, ErrorTermsAreTheRootOfTheSumOverThePoints) {
    const double e = 0.01;
    RationalFunction f;
    AddCurve(f, 70, 1e5, 1e8, [&](cplx x) { return (1 + e) / (1.0 + x * 1e-6); });
    f.SetOrdreNum(0);
    f.SetOrdreDeno(1);
    f.Num.SetCoefPoly(1e6, 0);
    f.Deno.SetCoefPoly(1.0, 1);
    f.Deno.SetCoefPoly(1e6, 0);
    ASSERT_TRUE(f.Extract_FittingErrors_Terms());
    EXPECT_NEAR(f.Erreur_Rel_Avg_Module, std::sqrt(70.0) * (e / (1 + e)) / 70, 1e-12);
}

}  // namespace
