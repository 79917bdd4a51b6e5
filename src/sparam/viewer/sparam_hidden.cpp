/*
 * Derives curves from simulated sets with complex arithmetic. ComputeImmunity builds four
 * frequency curves from Z elements (1, 2) and (2, 2) against a 50-ohm z0, and ImmunityCurve picks
 * one of them by index. ComputeDiffPair turns the 2 x 2 block of two ports of an S set at one
 * frequency into a reflection and its impedance.
 */
#include "sparam/viewer/sparam_hidden.h"

#include <cmath>

ImmunityCurves ComputeImmunity(const SParamSet& s, const SParamSet& z, double v) {
    ImmunityCurves c;
    const int n = z.Ports();
    // Fewer than 2 ports, or S and Z of different port counts, give four empty curves; otherwise
    // the curves are as long as the shorter set.
    if (n < 2 || s.Ports() != n) return c;
    const complexe z0 = MakeComplex(50, 0);
    for (int f = 1; f <= std::min(s.PointCount(), z.PointCount()); ++f) {
        const double freq = s.At(1, f).freq;
        const complexe z12 = ComplexOfPoint(z.Element(1, 2, f)), z22 = ComplexOfPoint(z.Element(2, 2, f));
        const complexe sum = ComplexAdd(z0, z22);
        // The scale multiplies only the magnitude after conversion, so the phase stays that of t:
        // with v = 2, Pinc's magnitude is multiplied by 4.
        const auto point = [&](complexe t, double scale) {
            SType p{freq, 0, 0};
            StoreComplex(p, t);
            p.mag *= scale;
            return p;
        };
        c.Vinj.push_back(point(ComplexDiv(z22, z12), v));
        c.Vinc.push_back(point(ComplexScale(ComplexDiv(sum, z12), 0.5), v));
        c.Pinc.push_back(point(ComplexScale(ComplexDiv(ComplexPowInt(sum, 2), ComplexMul(z0, ComplexPowInt(z12, 2))), 125), v * v));
        c.EmiTf.push_back(point(ComplexScale(ComplexDiv(ComplexMul(z0, ComplexPowInt(z12, 2)), ComplexPowInt(sum, 2)), 4), 1));
    }
    return c;
}

const std::vector<SType>& ImmunityCurve(const ImmunityCurves& c, int i) {
    switch (i) {
    case 0: return c.Vinj;
    case 1: return c.Vinc;
    case 2: return c.Pinc;
    // Any index other than 0, 1 or 2 returns EmiTf.
    default: return c.EmiTf;
    }
}

void ComputeDiffPair(const SParamSet& s, int f, int a, int b, SType& reflection, SType& impedance) {
    const complexe A = ComplexOfPoint(s.Element(a, a, f)), B = ComplexOfPoint(s.Element(a, b, f));
    const complexe C = ComplexOfPoint(s.Element(b, a, f)), D = ComplexOfPoint(s.Element(b, b, f));
    const complexe one = MakeComplex(1, 0), two = MakeComplex(2, 0);
    const complexe oneMinusAC = ComplexSub(ComplexSub(one, A), C);
    const complexe oneMinusDB = ComplexSub(ComplexSub(one, D), B);
    const complexe num = ComplexAdd(ComplexMul(ComplexSub(ComplexMul(two, A), C), oneMinusDB),
                                    ComplexMul(oneMinusAC, ComplexSub(ComplexAdd(one, D), ComplexMul(two, B))));
    const complexe den = ComplexAdd(ComplexMul(ComplexSub(two, C), oneMinusDB), ComplexMul(oneMinusAC, ComplexAdd(one, D)));
    const complexe g = ComplexDiv(num, den);
    StoreComplex(reflection, g);
    // reflection and impedance keep their freq, as StoreComplex writes only mag and phase; a, b or
    // f outside the set raise RangeError through Element.
    StoreComplex(impedance, ImpedanceFromReflection50(g));
}
