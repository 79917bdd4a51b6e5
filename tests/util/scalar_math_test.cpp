/*
 * Tests the scalar helpers used for plotting and signal maths: signs, parity, decibels, phase
 * angles, elliptic integrals, decade bounds and the 1, 2, 3, 5 ladder. Most checks are tables, and
 * each row is traced by its input. A sweep over exponents -300 to 300 checks the decade helpers on
 * doubles parsed from text. Concepts at the end fix the argument order of the decade functions at
 * compile time.
 */
#include "util/scalar_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <string>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// IsNegative(-0.0) is false, so a negative zero is treated like zero. INT_MIN + 1 checks the
// parity of the most negative odd int.
TEST(ScalarMath, SignsParityAndDecibels) {
    EXPECT_TRUE(IsPositive(1e-300));
    EXPECT_FALSE(IsPositive(0));
    EXPECT_TRUE(IsNegative(-1e-300));
    EXPECT_FALSE(IsNegative(-0.0));
    EXPECT_TRUE(IsOdd(3));
    EXPECT_TRUE(IsOdd(-3));
    EXPECT_FALSE(IsOdd(-4));
    EXPECT_TRUE(IsOdd(std::numeric_limits<int>::min() + 1));

    // Zero, negative and NaN inputs all give -200 on both scales instead of -inf or NaN. 0.5 gives
    // 10·log10(0.5) = -3.0103 and twice that.
    const struct {
        double x, ten, twenty;
    } cases[] = {
        {0, -200, -200}, {-1, -200, -200}, {kNaN, -200, -200}, {10, 10, 20}, {100, 20, 40}, {0.5, -3.010299956639812, -6.020599913279624},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_DOUBLE_EQ(TenLog10(c.x), c.ten);
        EXPECT_DOUBLE_EQ(TwentyLog10(c.x), c.twenty);
    }
}

// The origin yields pi/2, as if pointing straight up, and the negative x-axis gives +pi.
TEST(ScalarMath, PhaseAngleCoversTheFourQuadrants) {
    const struct {
        double y, x, angle;
    } cases[] = {
        {0, 0, kPi / 2},  {1, 0, kPi / 2},       {-1, 0, -kPi / 2},       {0, -1, kPi},
        {-1, -1, -3 * kPi / 4}, {1, -1, 3 * kPi / 4}, {1, 1, kPi / 4}, {-1, 1, -kPi / 4},
        {-0.0, -1, kPi},  // y = -0 counts as y >= 0: the range ends at +pi
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << ", " << c.x);
        EXPECT_DOUBLE_EQ(PhaseAngle(c.y, c.x), c.angle);
    }
}

// Sinc(0) must be exactly 1, where sin(x)/x would be 0/0. PolarMagnitude gives the absolute value
// of its first argument whatever the angle.
TEST(ScalarMath, SincAndPolarMagnitude) {
    EXPECT_EQ(Sinc(0), 1);
    EXPECT_DOUBLE_EQ(Sinc(kPi / 2), 2 / kPi);
    EXPECT_NEAR(Sinc(kPi), 0, 1e-16);
    EXPECT_DOUBLE_EQ(PolarMagnitude(-3, 30), 3);
    EXPECT_DOUBLE_EQ(PolarMagnitude(2.5, 123.4), 2.5);
}

// The argument is the modulus: K(0.5) = 1.6857. At 0 both integrals equal pi/2; K is infinite at 1
// and NaN beyond it.
TEST(ScalarMath, EllipticIntegralsAndTheirRatio) {
    EXPECT_DOUBLE_EQ(EllipticK(0), kPi / 2);
    EXPECT_DOUBLE_EQ(EllipticE(0), kPi / 2);
    EXPECT_NEAR(EllipticK(0.5), 1.685750354812596, 1e-12);
    EXPECT_NEAR(EllipticE(0.5), 1.467462209339427, 1e-12);
    EXPECT_EQ(EllipticK(1), kInf);
    EXPECT_TRUE(std::isnan(EllipticK(1.5)));
    // The ratio approximates K(p)/K(q) for a modulus and its complement, on both
    // sides of 1/sqrt(2) (each side takes its own argument).
    for (double p : {0.1, 0.3, 0.5, 0.7, 0.72, 0.9, 0.99}) {
        SCOPED_TRACE(p);
        // q is the complementary modulus, so p = 0.7 gives q ≈ 0.714 and p = 0.72 gives q ≈ 0.694,
        // one on each side of 1/sqrt(2).
        const double q = std::sqrt(1 - p * p);
        EXPECT_NEAR(EllipticRatio(p, q), EllipticK(p) / EllipticK(q), 1e-9 * EllipticRatio(p, q));
    }
}

// Mode 1 brackets the magnitude with powers of ten. Mode -1 negates that bracket and swaps its
// ends (250 gives -1000 and -100). Other modes give 0, except that zero maps to 1e-9 and 1 in
// every mode shown.
TEST(ScalarMath, DecadeRounding) {
    const struct {
        double x;
        int mode;
        double floor, ceil;
    } cases[] = {
        {250, 1, 100, 1000},    {250, -1, -1000, -100},   {-250, -1, -1000, -100},
        {0.05, 1, 0.01, 0.1},   {0.05, -1, -0.1, -0.01},  {0.01, 1, 0.01, 0.01},
        {100, 1, 100, 100},     {1, 1, 1, 1},             {1, -1, -10, -1},
        {1000, 1, 1000, 1000},  {5, 0, 0, 0},             {5, 2, 0, 0},
        {0, 1, 1e-9, 1},        {0, 0, 1e-9, 1},          {0, -1, 1e-9, 1},
        {3e-7, 1, 1e-7, 1e-6},  {4.2e12, -1, -1e13, -1e12},
        // Infinite values would never normalise: they are their own decade.
        {kInf, 1, kInf, kInf},  {-kInf, -1, -kInf, -kInf}, {kInf, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " mode " << c.mode);
        EXPECT_DOUBLE_EQ(FloorDecade(c.x, c.mode), c.floor);
        EXPECT_DOUBLE_EQ(CeilDecade(c.x, c.mode), c.ceil);
    }
    EXPECT_TRUE(std::isnan(FloorDecade(kNaN, 1)));
    EXPECT_TRUE(std::isnan(CeilDecade(kNaN, 1)));
}

// Values climb to the next of 1, 2, 3, 5 or 10 times a power of ten, with the sign dropped. The
// factor then multiplies the result: 7 with -1 gives -10, and 1001 goes to 2000, then 4000.
TEST(ScalarMath, NiceRoundUpClimbsTheLadder) {
    const struct {
        double x;
        int factor;
        double result;
    } cases[] = {
        {0.042, 1, 0.05}, {7, -1, -10}, {1, 1, 1},     {0, 1, 0},     {1.2, 1, 2},   {2, 1, 2},
        {2.5, 1, 3},      {3, 1, 3},    {4, 1, 5},     {5.5, 1, 10},  {-30, 1, 30},  {1000, 1, 1000},
        {1001, 2, 4000},  {kInf, 1, kInf},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " factor " << c.factor);
        EXPECT_DOUBLE_EQ(NiceRoundUp(c.x, c.factor), c.result);
    }
}

// The mantissa is the magnitude scaled into [1, 10), so -0.05 gives 5 with exponent -2. Zero gives
// 0 and 0.
TEST(ScalarMath, DecadeMantissaAndExponent) {
    const struct {
        double x, mantissa;
        int exponent;
    } cases[] = {
        {4700, 4.7, 3}, {0.05, 5, -2}, {-0.05, 5, -2}, {0, 0, 0}, {1, 1, 0}, {1000, 1, 3}, {9.99, 9.99, 0}, {1e-300, 1, -300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_DOUBLE_EQ(DecadeMantissa(c.x), c.mantissa);
        EXPECT_EQ(DecadeExponent(c.x), c.exponent);
    }
    EXPECT_EQ(DecadeExponent(kNaN), 0);
}

// The double read from "1e-12" is a power of ten: every decade function keeps
// it (stepping by ten in double precision drifted to 1e-13 and 2e-12), and a
// value on a rung of the 1, 2, 3, 5 ladder stays on it.
TEST(ScalarMath, DecadesOfTheDoublesNearestPowersOfTen) {
    // Parsing decimal text yields the double nearest each power or rung, and the decade functions
    // must land on exactly that value.
    const auto fromText = [](int digit, int e) {
        return std::strtod((std::to_string(digit) + "e" + std::to_string(e)).c_str(), nullptr);
    };
    for (int e = -300; e <= 300; ++e) {
        SCOPED_TRACE(e);
        const double p = fromText(1, e), above = fromText(1, e + 1), below = fromText(1, e - 1);
        EXPECT_EQ(FloorDecade(p, 1), p);
        EXPECT_EQ(CeilDecade(p, 1), p);
        EXPECT_EQ(FloorDecade(-p, -1), -above);
        EXPECT_EQ(CeilDecade(-p, -1), e <= 0 ? -p : -below);
        EXPECT_EQ(DecadeExponent(p), e);
        EXPECT_EQ(DecadeMantissa(p), 1);
        for (int digit : {2, 3, 5}) {
            const double v = fromText(digit, e);
            EXPECT_EQ(FloorDecade(v, 1), p) << digit;
            EXPECT_EQ(CeilDecade(v, 1), above) << digit;
            EXPECT_EQ(DecadeExponent(v), e) << digit;
            EXPECT_EQ(NiceRoundUp(v, 1), v) << digit;
        }
        EXPECT_EQ(NiceRoundUp(p, 1), p);
        // The smallest double above a power of ten leaves the 1 rung and climbs to 2 times that
        // power.
        EXPECT_EQ(NiceRoundUp(std::nextafter(p, kInf), 1), fromText(2, e));
    }
}

TEST(ScalarMath, LinearInterpolate) {
    // Arguments are y1, y2, x1, x2 and x. From (2, 5) to (4, 1) the line gives 3 at x = 3 and -3
    // at x = 6. Equal x1 and x2 divide by zero.
    EXPECT_DOUBLE_EQ(LinearInterpolate(0, 10, 0, 1, 0.25), 2.5);
    EXPECT_DOUBLE_EQ(LinearInterpolate(5, 1, 2, 4, 3), 3);
    EXPECT_DOUBLE_EQ(LinearInterpolate(5, 1, 2, 4, 6), -3);  // beyond the points
    EXPECT_FALSE(std::isfinite(LinearInterpolate(1, 2, 3, 3, 3)));
}

// The value comes first; the mode-first order must not compile, while calls with
// integer values still do.
template <typename A, typename B>
concept CeilCallable = requires(A a, B b) { CeilDecade(a, b); };
template <typename A, typename B>
concept FloorCallable = requires(A a, B b) { FloorDecade(a, b); };
template <typename A, typename B>
concept NiceCallable = requires(A a, B b) { NiceRoundUp(a, b); };
static_assert(CeilCallable<double, int> && CeilCallable<int, int> && !CeilCallable<int, double>);
static_assert(FloorCallable<double, int> && FloorCallable<int, int> && !FloorCallable<int, double>);
static_assert(NiceCallable<double, int> && !NiceCallable<int, double>);
static_assert(requires { CeilDecade(250.0, 1); });

}  // namespace
