/*
 * Tests the complex helpers in util/complex_math.h against fixed values, seeded random identities,
 * the long double variants, and the agreement between the inline double-precision product and
 * modulus and the extended ones. ExpectPart and ExpectComplex compare each part of a result. Case
 * pairs a deferred call with its expected value and tolerance, so one loop can check a whole table
 * and label each failure.
 */
#include "util/complex_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <utility>

namespace {

constexpr double pi = std::numbers::pi;
constexpr double inf = std::numeric_limits<double>::infinity();

// Non-finite expected parts must match exactly (same infinity, or NaN); finite
// parts within the tolerance.
void ExpectPart(double got, double want, double tol, const std::string& what) {
    // A NaN compares unequal even to itself, so EXPECT_NEAR could never pass here; any NaN in got
    // is accepted, whatever its sign.
    if (std::isnan(want)) {
        EXPECT_TRUE(std::isnan(got)) << what << ": " << got;
    } else if (std::isinf(want)) {
        // EXPECT_NEAR would compute inf - inf, which is NaN, and fail; exact equality accepts the
        // right infinity and rejects the one of opposite sign.
        EXPECT_EQ(got, want) << what;
    } else {
        // With tol 0 this demands exact equality of finite parts, as most table rows do.
        EXPECT_NEAR(got, want, tol) << what;
    }
}

void ExpectComplex(complexe got, complexe want, double tol, const std::string& what) {
    ExpectPart(got.Re, want.Re, tol, what + " (Re)");
    ExpectPart(got.Im, want.Im, tol, what + " (Im)");
}

// f is called only in the checking loop, so a call that misbehaves is reported under its own what
// label.
struct Case {
    const char* what;
    std::function<complexe()> f;
    complexe want;
    double tol;
};

TEST(ComplexMath, KnownValues) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Angular frequency of 1 MHz, about 6.283e6 rad/s: 1 nF gives -1/(w C) = -1/(6.283e6 * 1e-9) ≈
    // -159.15 ohms, and 1 uH gives w L ≈ 6.283 ohms, as the rows below expect.
    const double w = 2 * pi * 1e6;
    const Case cases[] = {
        {"div", [] { return ComplexDiv({1, 2}, {3, 4}); }, {11.0 / 25, 2.0 / 25}, 1e-16},
        {"div by zero is not an error", [] { return ComplexDiv({1, 0}, {0, 0}); }, {nan, nan}, 0},
        {"inv", [] { return ComplexInv({0, 2}); }, {0, -0.5}, 0},
        {"mul", [] { return ComplexMul({1, 2}, {3, 4}); }, {-5, 10}, 0},
        {"sqrt(-4)", [] { return ComplexSqrt({-4, 0}); }, {0, 2}, 0},
        {"sqrt(-4 - 0i): negative zero is not below zero", [] { return ComplexSqrt({-4, -0.0}); }, {0, 2}, 0},
        {"sqrt(3 - 4i)", [] { return ComplexSqrt({3, -4}); }, {2, -1}, 1e-15},
        {"sqrt(3 + 4i)", [] { return ComplexSqrt({3, 4}); }, {2, 1}, 1e-15},
        {"coth(0) stays finite", [] { return ComplexCoth({0, 0}); }, {2e9, 0}, 1},
        {"pow 0", [] { return ComplexPowInt({3, 7}, 0); }, {1, 0}, 0},
        {"pow -3", [] { return ComplexPowInt({3, 7}, -3); }, {1, 0}, 0},
        {"j^3", [] { return ComplexPowInt({0, 1}, 3); }, {0, -1}, 0},
        {"(1+j)^4", [] { return ComplexPowInt({1, 1}, 4); }, {-4, 0}, 0},
        {"exp(j pi)", [] { return ComplexExp({0, pi}); }, {-1, 0}, 1e-15},
        {"exp(1 + j pi/2)", [] { return ComplexExp({1, pi / 2}); }, {0, std::exp(1.0)}, 1e-15},
        {"cosh(j pi/2)", [] { return ComplexCosh({0, pi / 2}); }, {0, 0}, 1e-15},
        {"sinh(j pi/2)", [] { return ComplexSinh({0, pi / 2}); }, {0, 1}, 1e-15},
        {"tanh(1)", [] { return ComplexTanh({1, 0}); }, {std::tanh(1.0), 0}, 1e-15},
        {"C = 0", [w] { return CapacitorImpedance(0, w); }, {0, 0}, 0},
        {"C at w = 0", [] { return CapacitorImpedance(1e-9, 0); }, {0, -inf}, 0},
        {"1 nF at 1 MHz", [w] { return CapacitorImpedance(1e-9, w); }, {0, -159.15494309189535}, 1e-12},
        {"1 uH at 1 MHz", [w] { return InductorImpedance(1e-6, w); }, {0, 6.283185307179586}, 1e-14},
        {"series", [] { return SeriesImpedance({50, 0}, {0, -50}); }, {50, -50}, 0},
        {"parallel with a short", [] { return ParallelImpedance({0, 0}, {50, 0}); }, {0, 0}, 0},
        {"parallel, short second", [] { return ParallelImpedance({50, 10}, {0, 0}); }, {0, 0}, 0},
        {"two equal resistors", [] { return ParallelImpedance({100, 0}, {100, 0}); }, {50, 0}, 1e-13},
        {"R parallel C", [] { return ParallelImpedance({50, 0}, {0, -50}); }, {25, -25}, 1e-13},
        {"matched load", [] { return ReflectionFromImpedance50({50, 0}); }, {0, 0}, 0},
        {"short", [] { return ReflectionFromImpedance50({0, 0}); }, {-1, 0}, 0},
        {"100 ohm", [] { return ReflectionFromImpedance({100, 0}, {50, 0}); }, {1.0 / 3, 0}, 1e-16},
        {"G = 1 gives no number", [] { return ImpedanceFromReflection50({1, 0}); }, {nan, nan}, 0},
        {"G = 0", [] { return ImpedanceFromReflection50({0, 0}); }, {50, 0}, 0},
        {"G = 1/3", [] { return ImpedanceFromReflection50({1.0 / 3, 0}); }, {100, 0}, 1e-12},
        {"G = j, Z0 = 75", [] { return ImpedanceFromReflection({0, 1}, {75, 0}); }, {0, 75}, 1e-13},
    };
    for (const Case& c : cases) ExpectComplex(c.f(), c.want, c.tol, c.what);
}

TEST(ComplexMath, ScalarResults) {
    struct ScalarCase {
        const char* what;
        double got, want;
    };
    const ScalarCase cases[] = {
        {"arg of the origin", ComplexArg({0, 0}), pi / 2},
        {"arg of -1", ComplexArg({-1, 0}), pi},
        {"arg of -j", ComplexArg({0, -1}), -pi / 2},
        {"arg of -1 - j", ComplexArg({-1, -1}), -3 * pi / 4},
        {"abs", ComplexAbs({3, -4}), 5},
        {"re", ComplexRe({3, -4}), 3},
        {"im", ComplexIm({3, -4}), -4},
    };
    // One absolute tolerance of 1e-15 serves every row, since all expected values lie between -4
    // and 5.
    for (const auto& c : cases) EXPECT_NEAR(c.got, c.want, 1e-15) << c.what;

    // next is 1 + 2^-52, the double just above 1, so the equality checks must tell apart values
    // one unit in the last place away; -0.0 and 0.0 compare equal as doubles.
    const double next = std::nextafter(1.0, 2.0);
    EXPECT_TRUE(ComplexEqual({1, 2}, {1, 2}));
    EXPECT_FALSE(ComplexEqual({1, 2}, {next, 2}));
    EXPECT_TRUE(ComplexNotEqual({1, 2}, {1, next}));
    EXPECT_FALSE(ComplexNotEqual({1, -0.0}, {1, 0.0}));
    ExpectComplex(ComplexConj({1, 2}), {1, -2}, 0, "conj");
}

TEST(ComplexMath, IdentitiesOnRandomValues) {
    // The fixed seed makes the 200 draws the same on every run, so a failing input recurs; each
    // part lies in [-3, 3).
    std::mt19937_64 rng(14);
    std::uniform_real_distribution<double> u(-3, 3);
    for (int n = 0; n < 200; ++n) {
        // z0's real part is shifted into [2, 8), so the reference impedance is never near zero.
        const complexe a{u(rng), u(rng)}, b{u(rng), u(rng)}, z0{u(rng) + 5, u(rng)};
        const std::string at = "a = (" + std::to_string(a.Re) + ", " + std::to_string(a.Im) + ")";
        ExpectComplex(ComplexDiv(ComplexMul(a, b), b), a, 1e-13, "a b / b, " + at);
        ExpectComplex(ComplexMul(ComplexInv(a), a), {1, 0}, 1e-14, "a / a, " + at);
        const complexe s = ComplexSqrt(a);
        // The principal square root is expected, the one whose real part is not negative.
        EXPECT_GE(s.Re, 0) << at;
        ExpectComplex(ComplexMul(s, s), a, 1e-14, "sqrt(a)^2, " + at);
        ExpectComplex(ComplexTanh(a), ComplexDiv(ComplexSinh(a), ComplexCosh(a)), 1e-12, "tanh, " + at);
        // The constant in the denominator of coth shifts it by about 1e-9 relative.
        const complexe coth = ComplexCoth(a), exact = ComplexInv(ComplexTanh(a));
        // A bound of 1e-7 relative plus 1e-12 absolute leaves a wide margin over the 1e-9 shift
        // and still passes when the exact value is near zero.
        EXPECT_LT(ComplexAbs(ComplexSub(coth, exact)), 1e-7 * ComplexAbs(exact) + 1e-12) << at;
        ExpectComplex(ComplexPowInt(a, 3), ComplexMul(a, ComplexMul(a, a)), 1e-13, "a^3, " + at);
        ExpectComplex(ReflectionFromImpedance(ImpedanceFromReflection(a, z0), z0), a, 1e-12, "round trip, " + at);
        // Any real argument must give a point on the unit circle.
        EXPECT_NEAR(ComplexAbs(ComplexExpJ(a.Re)), 1, 1e-15) << at;
    }
}

TEST(ComplexMath, ExtendedPrecision) {
    // The square roots here have exact results, so they are compared exactly, the sign of the
    // imaginary part included.
    const ComplexExt s = ComplexExtSqrt(MakeComplexExt(-4, 0));
    EXPECT_EQ(s.Re, 0.0L);
    EXPECT_EQ(s.Im, 2.0L);
    EXPECT_EQ(ComplexExtSqrt(MakeComplexExt(3, -4)).Im, -1.0L);
    EXPECT_EQ(ComplexExtIm(ComplexExtSqrt(MakeComplexExt(-4, -0.0L))), 2.0L);

    // Results carry more than double precision: 1 + 2^-60 survives.
    const long double tiny = std::ldexp(1.0L, -60);
    // 1 + 2^-60 needs 61 significant bits, more than the 53 of a double, so this holds only if
    // long double keeps at least that many.
    const ComplexExt p = ComplexExtMul(MakeComplexExt(1 + tiny, 0), MakeComplexExt(1, 0));
    EXPECT_EQ(p.Re - 1, tiny);
    // (3 + 4j) / (2j) = (3 + 4j)(-2j) / 4 = (8 - 6j) / 4 = 2 - 1.5j.
    const ComplexExt q = ComplexExtDiv(MakeComplexExt(3, 4), MakeComplexExt(0, 2));
    EXPECT_NEAR(static_cast<double>(q.Re), 2, 1e-18);
    EXPECT_NEAR(static_cast<double>(q.Im), -1.5, 1e-18);
    // (1 + 2j) + (3 + 4j) = 4 + 6j, minus 2(1 + j) = 2 + 2j, leaves 2 + 4j, exactly representable.
    const ComplexExt d = ComplexExtSub(ComplexExtAdd(MakeComplexExt(1, 2), MakeComplexExt(3, 4)),
                                       ComplexExtScale(MakeComplexExt(1, 1), 2));
    EXPECT_EQ(d.Re, 2.0L);
    EXPECT_EQ(d.Im, 4.0L);

    // cos and sin of x + jy against cos(z) = (e^jz + e^-jz)/2, checked at a few points.
    for (const auto& [x, y] : {std::pair{0.3L, -1.2L}, std::pair{2.0L, 0.5L}, std::pair{-1.0L, 0.0L}}) {
        const ComplexExt c = ComplexExtCos(MakeComplexExt(x, y));
        const ComplexExt sn = ComplexExtSin(MakeComplexExt(x, y));
        // cos(x + jy) = cos x cosh y - j sin x sinh y, computed in double for reference.
        EXPECT_NEAR(static_cast<double>(c.Re), std::cos(double(x)) * std::cosh(double(y)), 1e-15);
        EXPECT_NEAR(static_cast<double>(c.Im), -std::sin(double(x)) * std::sinh(double(y)), 1e-15);
        // sin^2 + cos^2 = 1 holds for complex arguments too.
        const ComplexExt one = ComplexExtAdd(ComplexExtMul(c, c), ComplexExtMul(sn, sn));
        EXPECT_NEAR(static_cast<double>(one.Re), 1, 1e-15);
        EXPECT_NEAR(static_cast<double>(one.Im), 0, 1e-15);
    }
}

}  // namespace

// The inline double-precision product and modulus agree with the extended ones
// to the last bits, the modulus also where the squares leave the double range
// (it falls back to the extended one there).
TEST(ComplexMath, DoublePrecisionCounterparts) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The list holds zeros of both signs, a denormal, an infinity, a NaN, and pairs whose squares
    // overflow or underflow the double range, such as 1e200 and -3e200 whose squares near 1e400.
    const complexe moduli[] = {{3, -4},          {0, 0},       {-0.0, 0},       {1e200, -3e200}, {1e-200, 2e-200},
                               {4e-320, 0},      {1e160, 1},   {1e-170, 1e-10}, {inf, 1},        {nan, 1},
                               {-1.5e154, 1e154}, {7.25, 1e-9}};
    for (const complexe z : moduli) {
        const std::string at = "(" + std::to_string(z.Re) + ", " + std::to_string(z.Im) + ")";
        // The tolerance is 2e-16 of the expected modulus: zero for the origin, and unused for
        // infinite or NaN results, which ExpectPart compares exactly.
        ExpectPart(ComplexAbsDouble(z), ComplexAbs(z), 2e-16 * ComplexAbs(z), "abs " + at);
    }
    // A seed apart from the identity test's gives other inputs.
    std::mt19937_64 rng(21);
    std::uniform_real_distribution<double> u(-3, 3);
    for (int n = 0; n < 200; ++n) {
        const complexe a{u(rng), u(rng)}, b{u(rng), u(rng)};
        // |a b| = |a| |b|, so the tolerance scales with the size of the product.
        const double size = ComplexAbs(a) * ComplexAbs(b);
        ExpectComplex(ComplexMulDouble(a, b), ComplexMul(a, b), 4e-16 * size, "product");
    }
}
