// RC ladders expanded from rational fits and the symbol file of the ladders.
#include "sparam/blackbox/blackbox_export.h"

#include "sparam/blackbox_ladder.h"
#include "util/eng_number.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Each piece must end with '\n', so a last line without one is dropped, and empty text gives no
// lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t i; (i = text.find('\n', start)) != std::string::npos; start = i + 1)
        out.push_back(text.substr(start, i - start));
    return out;
}

// The samples run log-spaced from 10 MHz to 10 GHz, 1e7·1000^(i/(points−1)). At least two points
// are needed, since one point divides zero by zero.
std::vector<SType> LadderSamples(const std::vector<double>& res, const std::vector<double>& cap, int points) {
    std::vector<SType> z(points);
    for (int i = 0; i < points; ++i) {
        z[i].freq = 1e7 * std::pow(1000.0, static_cast<double>(i) / (points - 1));
        StoreComplex(z[i], LadderZ(res, cap, z[i].freq));
    }
    return z;
}

// The coefficients for order n are a0..an, then b1..bn. For {3,2,1} the result is Res[0] = a0 −
// a1/b1 = 1 and Res[1] = a1/b1 = 2. For {1,2,1} it is −1 and 2. Cap is checked after scaling by
// BlackBoxOmegaNorm.
TEST(BlackBoxExport, OrderOneExpansions) {
    const struct {
        std::vector<double> coef, res, capNormalised;
    } cases[] = {
        {{3, 2, 1}, {1, 2}, {1}},
        {{1, 2, 1}, {-1, 2}, {-1}},  // negative values are kept as they come
    };
    for (const auto& c : cases) {
        const CauerLadder l = CauerExpandRC(c.coef, 1);
        ASSERT_TRUE(l.Ok) << l.Message;
        EXPECT_EQ(l.Res, c.res);
        ASSERT_EQ(l.Cap.size(), 1u);
        EXPECT_DOUBLE_EQ(l.Cap[0] * BlackBoxOmegaNorm, c.capNormalised[0]);
    }
}

// A known ladder is sampled at 300 points and Levy-fitted with order equal to its capacitor count.
// Expanding the fit must give back every R (n+1 of them) and C to 1e-6 relative.
TEST(BlackBoxExport, KnownRcLadderRoundTripsThroughFitAndExpansion) {
    const struct {
        std::vector<double> res, cap;
    } cases[] = {
        {{50, 20}, {3e-12}},
        {{50, 20, 10}, {2e-12, 5e-12}},
        {{100, 30, 15, 5}, {1e-12, 4e-12, 2e-12}},
    };
    for (const auto& c : cases) {
        const int n = static_cast<int>(c.cap.size());
        SCOPED_TRACE(n);
        const RationalFit fit = FitRationalLevy(LadderSamples(c.res, c.cap, 300), n);
        ASSERT_TRUE(fit.Solved);
        const CauerLadder l = CauerExpandRC(fit.Coef, n);
        ASSERT_TRUE(l.Ok) << l.Message;
        for (int i = 0; i <= n; ++i) EXPECT_NEAR(l.Res[i], c.res[i], 1e-6 * c.res[i]);
        for (int i = 0; i < n; ++i) EXPECT_NEAR(l.Cap[i], c.cap[i], 1e-6 * c.cap[i]);
    }
}

TEST(BlackBoxExport, ZeroDivisorOrNonFiniteValuesRefuseTheSymbol) {
    const double nan = std::nan("");
    const struct {
        std::vector<double> coef;
        int n;
        const char* message;
    } cases[] = {
        // b2 = 0: the leading denominator coefficient.
        {{1, 2, 3, 0.5, 0}, 2, "The fitted model cannot be written as an RC ladder: zero divisor at order 2."},
        // a0 - a1/b1 = 0: the shunt capacitance would divide by zero.
        {{2, 2, 1}, 1, "The fitted model cannot be written as an RC ladder: zero divisor at order 1."},
        {{1, nan, 1}, 1, "The fitted model cannot be written as an RC ladder: an element value is not finite."},
        {{1e308, 1e308, 1e-10}, 1, "The fitted model cannot be written as an RC ladder: an element value is not finite."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CauerExpandRC(c.coef, c.n).Message, c.message);
        // The bad coefficients become the only parameter of a one-port symbol. The error is then
        // prefixed with "S11: ", and no text is produced.
        ParameterFit f;
        f.Fitted = true;
        f.Order = c.n;
        f.Coef = c.coef;
        const BlackBoxSymbol s = BlackBoxSymbolText({f}, 1, "/d/m.sym", "now");
        EXPECT_FALSE(s.Ok);
        EXPECT_EQ(s.Message, std::string("S11: ") + c.message);
        EXPECT_TRUE(s.Text.empty());
    }
    // A default ParameterFit, never fitted, is refused as well.
    EXPECT_FALSE(BlackBoxSymbolText({ParameterFit{}}, 1, "/d/m.sym", "now").Ok);
}

// Fit marks both Fitted and Found, as a completed fit would leave them.
ParameterFit Fit(std::vector<double> coef, int n) {
    ParameterFit f;
    f.Fitted = f.Found = true;
    f.Order = n;
    f.Coef = std::move(coef);
    return f;
}

TEST(BlackBoxExport, OnePortSymbolNamesItsSubcircuit) {
    const CauerLadder want = CauerExpandRC({6, 8, 3, 3, 1}, 2);
    ASSERT_TRUE(want.Ok);
    // The model name is the file stem with spaces and dots turned into '_', giving "my model.v1" →
    // my_model_v1.
    const BlackBoxSymbol s = BlackBoxSymbolText({Fit({6, 8, 3, 3, 1}, 2)}, 1, "/some dir/my model.v1.sym", "D T");
    ASSERT_TRUE(s.Ok) << s.Message;
    const std::vector<std::string> l = Lines(s.Text);
    const std::vector<std::string> head = {"USER SYMBOL by Rudevi 2.0.20", "DATE D T", "SYM  #my_model_v1",
                                           "BB(0,0,40,30)", "TITLE 10 -2  #my_model_v1", "MODEL 3000",
                                           "REC(5,5,30,20)", "VIS 3", "PIN(0,15,1.0,1.0)IN", "PIN(40,15,1.0,1.0)REF"};
    ASSERT_GT(l.size(), head.size());
    EXPECT_EQ(std::vector<std::string>(l.begin(), l.begin() + head.size()), head);
    // The ladder is written from the input down: the highest-index R joins IN to the top node,
    // then each C to REF and R downward, down to R1 into REF.
    const std::vector<std::string> tail = {
        "SPI .subckt my_model_v1 in ref",
        "SPI * Subcircuit created D T",
        "SPI *",
        "SPI R3 IN N2 " + FloatToStrDot(want.Res[2]),
        "SPI C2 N2 REF " + FloatToStrDot(want.Cap[1]),
        "SPI R2 N2 N1 " + FloatToStrDot(want.Res[1]),
        "SPI C1 N1 REF " + FloatToStrDot(want.Cap[0]),
        "SPI R1 N1 REF " + FloatToStrDot(want.Res[0]),
        "SPI *", "SPI *", "SPI .ends", "FSYM"};
    ASSERT_GE(l.size(), tail.size());
    EXPECT_EQ(std::vector<std::string>(l.end() - tail.size(), l.end()), tail);
    EXPECT_EQ(s.Text.find("INF"), std::string::npos);
}

TEST(BlackBoxExport, TwoPortTModelNegatesTheTransferBranchesAndUsesEachOrder) {
    const std::vector<ParameterFit> fits = {Fit({3, 2, 1}, 1), Fit({5, 4, 1}, 1), Fit({7, 6, 1}, 1),
                                            Fit({6, 8, 3, 3, 1}, 2)};
    // The model is named "t", from the path without extension. The four fits give the order used
    // by the parameter numbers below.
    const BlackBoxSymbol s = BlackBoxSymbolText(fits, 2, "t.sym", "D");
    ASSERT_TRUE(s.Ok) << s.Message;
    const std::string& t = s.Text;
    EXPECT_NE(t.find("SPI .subckt t IN OUT REF\n"), std::string::npos);
    // Parameter 2 (Z21 = 4 + ..) negated, twice; parameter 3 for the Z3 branch.
    EXPECT_NE(t.find("SPI RZ1B_2 Pintern1 NZ1B_1 -4\n"), std::string::npos) << t;
    EXPECT_NE(t.find("SPI RZ2B_2 Pintern2 NZ2B_1 -4\n"), std::string::npos);
    EXPECT_NE(t.find("SPI RendZ1B NZ1B_1 PCENTER -1\n"), std::string::npos);
    EXPECT_NE(t.find("SPI RZ3_2 REF NZ3_1 6\n"), std::string::npos);
    EXPECT_NE(t.find("SPI RZ2A_3 OUT NZ2A_2 "), std::string::npos);  // order 2 for Z22
    EXPECT_NE(t.find("SPI RZ1A_2 IN NZ1A_1 2\n"), std::string::npos);
    EXPECT_NE(t.find("SPI " + std::string(66, '*') + "\nSPI *\nSPI *\nSPI .ends\nFSYM\n"), std::string::npos);
}

TEST(BlackBoxExport, ModelNames) {
    // '-' becomes '_', and a name without folder or extension is kept. A bare ".sym" leaf gives
    // "_sym".
    const std::pair<const char*, const char*> cases[] = {
        {"/a/b/ladder.sym", "ladder"}, {"C:\\m\\x-y.sym", "x_y"}, {"plain", "plain"}, {"/a/.sym", "_sym"}};
    for (const auto& [path, name] : cases) EXPECT_EQ(BlackBoxModelName(path), name) << path;
}

}  // namespace
