// The waveform equation: values at given times (left-to-right levels, the
// bracketing of signed terms, '$' runs of tokens, the functions and their domain
// guards), the error texts, the accumulators and the length limits.
#include "spectrum/generators/waveform_equation.h"

#include "util/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace {

constexpr double Pi = std::numbers::pi;

// The value of an equation at t, or the error text when preparing fails.
struct Outcome {
    bool ok;
    double value;
    std::string message;
};
Outcome Evaluate(const std::string& equation, double t) {
    WaveformEquation e;
    if (!e.Prepare(equation)) return {false, 0, e.ErrorMessage()};
    return {true, e.EvaluateEquation(t), {}};
}

TEST(WaveformEquation, ValuesAtGivenTimes) {
    const struct {
        const char* equation;
        double t;
        double value;
    } cases[] = {
        // Levels are evaluated left to right; the bracketing of signed terms
        // gives '*' and '/' their precedence.
        {"1+2*3", 0, 7},
        {"1+(2)*3", 0, 9},  // a sign before '(' does not bracket the term
        {"2*3+4*5", 0, 26},
        {"8/2*2", 0, 8},
        {"1-2-3", 0, -4},
        {"2*-3", 0, -1},  // the later operator wins
        {"-t", 3, -3},
        {"2(3)", 0, 5},   // no operator: add
        {"t-", 2, 2},     // a final sign stays alone
        {"t*/1e-9", 2e-9, 2},
        {"1e-9*1e9", 0, 1},  // one number token with its negative exponent
        {"1e+3", 0, 4},      // the token 1E, then +3
        {"1 2", 0, 12},      // the blank moves to the end
        {".", 0, 1},         // a number without digits reads as 1
        {"1e20", 0, 1e16},   // numbers are clamped to 1e16
        {"-1e20", 0, -1e16},
        // Time variables and case.
        {"x+t+now", 1.5, 4.5},
        {"Sin(T)", 0.5, std::sin(0.5)},
        {"sin(t)cos(t)", 0.3, std::sin(0.3) + std::cos(0.3)},
        {"2*pi", 0, 2 * Pi},
        {"p2", 0, 2 * Pi},
        {"0.5*pos*(sin(2*pi*t))", 0.75, 0},
        {"0.5*pos*(sin(2*pi*t))", 0.25, 0.5},
        // Functions and their guards.
        {"log(100)", 0, 2},
        {"ln(0)", 0, 0},
        {"1/0", 0, 0},
        {"2+1/0", 0, 2},  // the bracketed level 1/0 gives 0
        {"exp(60)", 0, std::exp(50.0)},
        {"exp(-60)", 0, std::exp(-50.0)},
        {"cosh(60)", 0, 0},
        {"cosh(1)", 0, std::cosh(1.0)},
        {"tanh(1)", 0, std::tanh(1.0)},
        {"sqrt(-4)", 0, 0},
        {"sqr(3)", 0, 9},
        {"abs(-2)", 0, 2},
        {"arcsin(0.5)", 0, std::asin(0.5)},
        {"arcos(0.5)", 0, std::acos(0.5)},
        {"arcsin(1)", 0, 0},
        {"arctan(1)", 0, Pi / 4},
        {"u(t)", 1, 1},
        {"u(t)", 0, 0},
        {"dirac(t)", 0.00005, 100},
        {"dirac(t)", 0.001, 0},
        {"norm(2)", 2, 0.5 * std::exp(-0.5)},
        {"clock(1)", 2.6, 1},   // round(2.6) = 3
        {"clock(1)", 2.5, 0},   // halves to even
        {"clock(1)", -2.6, -1},  // the remainder takes the quotient's sign
        {"tri(2.2)", 0, 0.8},
        {"tan(0)", 0, 0},
    };
    for (const auto& c : cases) {
        const std::string eq = c.equation;
        const Outcome o = Evaluate(eq, c.t);
        ASSERT_TRUE(o.ok) << eq << ": " << o.message;
        EXPECT_NEAR(o.value, c.value, 1e-12 * std::max(1.0, std::fabs(c.value))) << eq << " at t=" << c.t;
    }
}

TEST(WaveformEquation, SignsInsideABracketedTermStayUnbracketed) {
    // 5-2*(1+2*3): the term after '-' is bracketed whole and the scan resumes
    // after it, so its inner '+' is evaluated left to right: (1+2)*3 = 9.
    EXPECT_DOUBLE_EQ(Evaluate("5-2*(1+2*3)", 0).value, 5 - 2 * 9);
}

TEST(WaveformEquation, PreparedTextAndTokens) {
    WaveformEquation e;
    ASSERT_TRUE(e.Prepare("0.01*sin(2*pi*1e-9 *t)"));
    // One '$' run per token; the blank moved to the end; the sign bracketing leaves
    // the text alone (the '-' is inside 1e-9).
    EXPECT_EQ(e.EquationText, "$$$$*$$$($*$$*$$$$*$) ");
    ASSERT_EQ(e.TokenCount, 6);
    EXPECT_EQ(e.TokenTable[2].Name, "sin");
    EXPECT_EQ(e.TokenTable[2].Kind, 3);
    EXPECT_EQ(e.TokenTable[5].Name, "1e-9");
    EXPECT_DOUBLE_EQ(e.TokenTable[5].Value, 1e-9);
    ASSERT_TRUE(e.Prepare("t*x+t*now-2"));
    EXPECT_EQ(e.EquationText, "$*$+($*$$$)-($)");
}

TEST(WaveformEquation, ErrorTexts) {
    const struct {
        const char* equation;
        const char* message;
    } cases[] = {
        {"t^2", "Unknow character"},
        {"1,5", "Unknow character"},
        {"(t", "Incorrect parenthesis"},
        {"(t^2", "Incorrect parenthesis"},  // 2 replaces 1
        {"foo(t)", "Function or variable \"FOO\" unknown."},
        {"1k", "Function or variable \"1K\" unknown."},
        {"0.1*logic(0.01)", "Function or variable \"LOGIC\" unknown."},
        {"e5+bar+baz", "Function or variable \"BAZ\" unknown."},  // the last unknown name
    };
    for (const auto& c : cases) {
        const Outcome o = Evaluate(c.equation, 0);
        EXPECT_FALSE(o.ok) << c.equation;
        EXPECT_EQ(o.message, c.message) << c.equation;
    }
    // Only the total balance counts.
    EXPECT_TRUE(Evaluate(")t(", 0).ok);
}

TEST(WaveformEquation, LongEquationsAreReportedWhole) {
    std::string tokens64 = "t";
    for (int i = 1; i < 64; ++i) tokens64 += "*t";
    // 65 tokens (129 characters); one number of 129 digits.
    const std::string tokens65 = tokens64 + "*t";
    const std::string long129(129, '1');
    // 85 characters, but the bracketing of its 42 signed terms needs 84 more.
    std::string growing = "t";
    for (int i = 0; i < 42; ++i) growing += "+t";

    EXPECT_TRUE(Evaluate(tokens64, 1).ok);
    for (const std::string& eq : {tokens65, long129, growing}) {
        WaveformEquation e;
        EXPECT_FALSE(e.Prepare(eq)) << eq;
        EXPECT_EQ(e.ErrorMessage(), "equation too long") << eq;
    }
    // The syntax check alone (a bit pattern shown in the field) takes any length.
    WaveformEquation e;
    EXPECT_TRUE(e.Prepare(std::string(300, '1'), false));
}

TEST(WaveformEquation, AccumulatorsRunOverEverySampleAndRun) {
    WaveformEquation e;
    ASSERT_TRUE(e.Prepare("avg(t)+0*rms(t)"));
    EXPECT_DOUBLE_EQ(e.EvaluateEquation(1), 1);
    EXPECT_DOUBLE_EQ(e.EvaluateEquation(3), 2);
    ASSERT_TRUE(e.Prepare("rms(t)"));  // a new run keeps the sums
    EXPECT_DOUBLE_EQ(e.EvaluateEquation(0), std::sqrt((1.0 + 9.0) / 3));
    EXPECT_EQ(e.AvgCount, 2);
    EXPECT_EQ(e.RmsCount, 3);
}

TEST(WaveformEquation, RandomFunctionsRepeatWithTheSeed) {
    const auto draw = [](const std::string& eq) {
        SetRandomSeed(42);
        WaveformEquation e;
        EXPECT_TRUE(e.Prepare(eq));
        std::vector<double> v;
        for (int i = 0; i < 200; ++i) v.push_back(e.EvaluateEquation(i));
        return v;
    };
    for (const char* eq : {"white(2)", "gauss(2)", "random(3)"}) {
        const std::vector<double> a = draw(eq), b = draw(eq);
        EXPECT_EQ(a, b) << eq;
        for (double x : a) {
            if (std::string(eq) == "random(3)") {
                EXPECT_TRUE(x == 0 || x == 1 || x == 2 || x == 3) << x;
            } else if (std::string(eq) == "white(2)") {
                EXPECT_GE(x, -2);
                EXPECT_LT(x, 2);
            } else {
                EXPECT_LE(std::fabs(x), 12);
            }
        }
    }
    EXPECT_EQ(Evaluate("random(-1)", 0).value, 0);  // n = 0
}

TEST(WaveformEquation, AllNumericTexts) {
    const struct {
        const char* text;
        bool numeric;
    } cases[] = {{"", true},     {"12.5", true}, {"1e-9", true}, {"1E5", true}, {"e5", false}, {"-1", false},
                 {"+1", false},  {"1,5", false}, {"1k", false},  {"1-5", false}, {"0", true}};
    for (const auto& c : cases) EXPECT_EQ(AllNumeric(c.text), c.numeric) << c.text;
}

}  // namespace
