/*
 * Defines the complex operations the header declares. Each operation on the double record widens
 * its inputs to long double, combines them there and rounds once through Store. The ComplexExt
 * operations stay in long double throughout. The hyperbolic functions are built on ComplexExp, and
 * the impedance and reflection helpers are built on the basic arithmetic.
 */
#include "util/complex_math.h"

#include "util/scalar_math.h"

#include <cmath>

namespace {

using ext = long double;

// This is the single point where extended results are rounded to double, each part narrowed on its
// own.
complexe Store(ext re, ext im) {
    return complexe{static_cast<double>(re), static_cast<double>(im)};
}

}  // namespace

complexe MakeComplex(double re, double im) { return complexe{re, im}; }

bool ComplexEqual(complexe a, complexe b) { return a.Re == b.Re && a.Im == b.Im; }

bool ComplexNotEqual(complexe a, complexe b) { return a.Re != b.Re || a.Im != b.Im; }

double ComplexRe(complexe z) { return z.Re; }

double ComplexIm(complexe z) { return z.Im; }

complexe ComplexConj(complexe z) { return complexe{z.Re, -z.Im}; }

complexe ComplexAdd(complexe a, complexe b) {
    return Store(ext(a.Re) + b.Re, ext(a.Im) + b.Im);
}

complexe ComplexSub(complexe a, complexe b) {
    return Store(ext(a.Re) - b.Re, ext(a.Im) - b.Im);
}

complexe ComplexScale(complexe z, double x) { return Store(ext(x) * z.Re, ext(x) * z.Im); }

complexe ComplexMul(complexe a, complexe b) {
    // (ac - bd, ad + bc), with every product formed in long double before the subtraction, so the
    // cancellation happens at extended precision.
    return Store(ext(a.Re) * b.Re - ext(a.Im) * b.Im, ext(a.Re) * b.Im + ext(b.Re) * a.Im);
}

complexe ComplexDiv(complexe a, complexe b) {
    // One reciprocal of |b|^2 multiplies both parts. For example, a = (1,0) and b = (0,2) give s =
    // 0.25 and the result (0, -0.5).
    const ext s = 1.0L / (ext(b.Re) * b.Re + ext(b.Im) * b.Im);
    return Store((ext(a.Re) * b.Re + ext(a.Im) * b.Im) * s, (ext(a.Im) * b.Re - ext(a.Re) * b.Im) * s);
}

complexe ComplexInv(complexe z) {
    // Because |z|^2 is rounded to double before dividing, the result need not match
    // ComplexDiv((1,0), z) bit for bit.
    const double d = static_cast<double>(ext(z.Re) * z.Re + ext(z.Im) * z.Im);
    return Store(ext(z.Re) / d, -ext(z.Im) / d);
}

complexe ComplexSqrt(complexe z) {
    const ext m = std::sqrt(ext(z.Re) * z.Re + ext(z.Im) * z.Im);
    // Half-angle form: re = sqrt((|z|+Re)/2) and im = sqrt((|z|-Re)/2), with im taking z.Im's
    // sign. For example, z = (-4,0) gives m = 4, re = 0 and im = +2.
    const ext re = std::sqrt((m + z.Re) / 2);
    ext im = std::sqrt((m - z.Re) / 2);
    if (z.Im < 0) im = -im;
    return Store(re, im);
}

complexe ComplexExpJ(double theta) { return Store(std::cos(ext(theta)), std::sin(ext(theta))); }

complexe ComplexExp(complexe z) {
    // e^(a+ib) = e^a (cos b + i sin b), and the factor e^a is rounded to double before the
    // scaling.
    return ComplexScale(ComplexExpJ(z.Im), static_cast<double>(std::exp(ext(z.Re))));
}

complexe ComplexPowInt(complexe z, int n) {
    complexe r{1.0, 0.0};
    for (int i = 0; i < n; ++i) r = ComplexMul(r, z);
    return r;
}

double ComplexAbs(complexe z) {
    return static_cast<double>(std::sqrt(ext(z.Re) * z.Re + ext(z.Im) * z.Im));
}

double ComplexArg(complexe z) { return PhaseAngle(z.Im, z.Re); }

complexe ComplexCosh(complexe z) {
    return ComplexScale(ComplexAdd(ComplexExp(z), ComplexExp(ComplexScale(z, -1.0))), 0.5);
}

complexe ComplexSinh(complexe z) {
    return ComplexScale(ComplexSub(ComplexExp(z), ComplexExp(ComplexScale(z, -1.0))), 0.5);
}

complexe ComplexTanh(complexe z) {
    const complexe ep = ComplexExp(z);
    const complexe em = ComplexExp(ComplexScale(z, -1.0));
    // (e^z - e^-z)/(e^z + e^-z), with the two exponentials computed once and used in both the
    // numerator and the denominator.
    return ComplexDiv(ComplexSub(ep, em), ComplexAdd(ep, em));
}

complexe ComplexCoth(complexe z) {
    const complexe e2 = ComplexExp(ComplexScale(z, 2.0));
    const complexe num = Store(1.0L + e2.Re, e2.Im);
    const complexe den = Store(ext(e2.Re) - 1.0L + 1e-9L, e2.Im);
    return ComplexDiv(num, den);
}

complexe CapacitorImpedance(double C, double w) {
    // With a nonzero C and w = 0 the division gives an infinite reactance, as the header's masked
    // exceptions allow.
    if (C == 0) return complexe{0.0, 0.0};
    return Store(0.0L, -1.0L / (ext(C) * w));
}

complexe InductorImpedance(double L, double w) { return Store(0.0L, ext(L) * w); }

complexe SeriesImpedance(complexe Z1, complexe Z2) { return ComplexAdd(Z1, Z2); }

complexe ParallelImpedance(complexe Z1, complexe Z2) {
    if (ComplexAbs(Z1) == 0 || ComplexAbs(Z2) == 0) return complexe{0.0, 0.0};
    return ComplexInv(ComplexAdd(ComplexInv(Z1), ComplexInv(Z2)));
}

complexe ImpedanceFromReflection(complexe G, complexe Z0) {
    const complexe one{1.0, 0.0};
    // Z0 (1 + G) / (1 - G). For example, G = (1/3, 0) with Z0 = 50 gives 50 * (4/3) / (2/3) = 100.
    return ComplexDiv(ComplexMul(Z0, ComplexAdd(one, G)), ComplexSub(one, G));
}

complexe ReflectionFromImpedance(complexe Z, complexe Z0) {
    // This inverts ImpedanceFromReflection: Z = 100 with Z0 = 50 gives 50/150 = 1/3.
    return ComplexDiv(ComplexSub(Z, Z0), ComplexAdd(Z, Z0));
}

complexe ImpedanceFromReflection50(complexe G) {
    return ImpedanceFromReflection(G, complexe{50.0, 0.0});
}

complexe ReflectionFromImpedance50(complexe Z) {
    return ReflectionFromImpedance(Z, complexe{50.0, 0.0});
}

ComplexExt MakeComplexExt(long double re, long double im) { return ComplexExt{re, im}; }

long double ComplexExtIm(ComplexExt z) { return z.Im; }

ComplexExt ComplexExtAdd(ComplexExt a, ComplexExt b) { return ComplexExt{a.Re + b.Re, a.Im + b.Im}; }

ComplexExt ComplexExtSub(ComplexExt a, ComplexExt b) { return ComplexExt{a.Re - b.Re, a.Im - b.Im}; }

ComplexExt ComplexExtScale(ComplexExt z, long double x) { return ComplexExt{x * z.Re, x * z.Im}; }

ComplexExt ComplexExtMul(ComplexExt a, ComplexExt b) {
    return ComplexExt{a.Re * b.Re - a.Im * b.Im, a.Re * b.Im + a.Im * b.Re};
}

ComplexExt ComplexExtDiv(ComplexExt a, ComplexExt b) {
    // The same scheme as ComplexDiv, with no rounding to double at any step.
    const ext s = 1.0L / (b.Re * b.Re + b.Im * b.Im);
    return ComplexExt{(a.Re * b.Re + a.Im * b.Im) * s, (a.Im * b.Re - a.Re * b.Im) * s};
}

ComplexExt ComplexExtSqrt(ComplexExt z) {
    const ext m = std::sqrt(z.Re * z.Re + z.Im * z.Im);
    ComplexExt r{std::sqrt((m + z.Re) / 2), std::sqrt((m - z.Re) / 2)};
    if (z.Im < 0) r.Im = -r.Im;
    return r;
}

ComplexExt ComplexExtCos(ComplexExt z) {
    // cos(a+ib) = cos a cosh b - i sin a sinh b, the identity applied directly to the parts.
    return ComplexExt{std::cos(z.Re) * std::cosh(z.Im), -std::sin(z.Re) * std::sinh(z.Im)};
}

ComplexExt ComplexExtSin(ComplexExt z) {
    return ComplexExt{std::sin(z.Re) * std::cosh(z.Im), std::cos(z.Re) * std::sinh(z.Im)};
}
