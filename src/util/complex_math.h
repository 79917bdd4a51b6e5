#pragma once
// Complex numbers of the whole program: the record `complexe` ("complex") with its
// arithmetic, the extended-precision `ComplexExt` of the power-ground plane
// model, the impedances of ideal parts and the conversions between impedance and
// reflection coefficient.
//
// Every operation is a pure function on records passed by value. Intermediate
// results are computed in extended precision (long double) and rounded to double
// only when stored in a `complexe`, except in the inline double-precision
// counterparts made for loops over whole spectra. Nothing tests for a zero
// divisor: floating point exceptions are masked, so a zero divisor gives
// infinite or not-a-number parts that propagate.
#include <cmath>

struct complexe {
    double Re;
    double Im;
};

struct ComplexExt {
    long double Re;
    long double Im;
};

complexe MakeComplex(double re, double im);
bool ComplexEqual(complexe a, complexe b);
bool ComplexNotEqual(complexe a, complexe b);
double ComplexRe(complexe z);
double ComplexIm(complexe z);
complexe ComplexConj(complexe z);
complexe ComplexAdd(complexe a, complexe b);
complexe ComplexSub(complexe a, complexe b);
complexe ComplexScale(complexe z, double x);
complexe ComplexMul(complexe a, complexe b);
// a conj(b) times the reciprocal of |b|^2; (0, 0) as divisor gives infinite or
// not-a-number parts.
complexe ComplexDiv(complexe a, complexe b);
// conj(z) / |z|^2, with |z|^2 rounded to double first.
complexe ComplexInv(complexe z);
// Principal square root; the imaginary part is negative only when z.Im < 0
// (a negative zero counts as not below zero).
complexe ComplexSqrt(complexe z);
complexe ComplexExpJ(double theta);
complexe ComplexExp(complexe z);
// z multiplied n times onto (1, 0); (1, 0) for n <= 0.
complexe ComplexPowInt(complexe z, int n);
double ComplexAbs(complexe z);
// PhaseAngle(Im, Re): radians in (-pi, pi]; the origin gives pi/2.
double ComplexArg(complexe z);
complexe ComplexCosh(complexe z);
complexe ComplexSinh(complexe z);
complexe ComplexTanh(complexe z);
// (1 + e^2z) / (e^2z - 1 + 1e-9): the real constant keeps z = 0 finite (about 2e9).
complexe ComplexCoth(complexe z);

// Impedances and reflection coefficients.
complexe CapacitorImpedance(double C, double w);  // (0, -1 / (C w)); (0, 0) when C = 0
complexe InductorImpedance(double L, double w);   // (0, L w)
complexe SeriesImpedance(complexe Z1, complexe Z2);
// 1 / (1/Z1 + 1/Z2); exactly (0, 0) when either side has modulus 0.
complexe ParallelImpedance(complexe Z1, complexe Z2);
complexe ImpedanceFromReflection50(complexe G);  // 50 (1 + G) / (1 - G)
complexe ReflectionFromImpedance50(complexe Z);  // (Z - 50) / (Z + 50)
complexe ImpedanceFromReflection(complexe G, complexe Z0);
complexe ReflectionFromImpedance(complexe Z, complexe Z0);

// Double precision, inline so that loops over whole arrays vectorize: the
// product with every intermediate rounded to double (the extended ComplexMul can
// differ in the last bit, more under cancellation), and the modulus from the
// squares summed in doubles, within about one unit in the last place of
// ComplexAbs. Where the sum of squares would leave the range in which doubles
// hold it in full (overflow, underflow, zero, not-a-number) the modulus is
// ComplexAbs itself.
inline complexe ComplexMulDouble(complexe a, complexe b) {
    return complexe{a.Re * b.Re - a.Im * b.Im, a.Re * b.Im + a.Im * b.Re};
}
inline double ComplexAbsDouble(complexe z) {
    const double s = z.Re * z.Re + z.Im * z.Im;
    if (s >= 0x1p-968 && s <= 0x1.fffffffffffffp1023) return std::sqrt(s);
    return ComplexAbs(z);
}

// Extended precision.
ComplexExt MakeComplexExt(long double re, long double im);
long double ComplexExtIm(ComplexExt z);
ComplexExt ComplexExtAdd(ComplexExt a, ComplexExt b);
ComplexExt ComplexExtSub(ComplexExt a, ComplexExt b);
ComplexExt ComplexExtScale(ComplexExt z, long double x);
ComplexExt ComplexExtMul(ComplexExt a, ComplexExt b);
ComplexExt ComplexExtDiv(ComplexExt a, ComplexExt b);
ComplexExt ComplexExtSqrt(ComplexExt z);
ComplexExt ComplexExtCos(ComplexExt z);
ComplexExt ComplexExtSin(ComplexExt z);
