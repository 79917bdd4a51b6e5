/*
 * Holds a real polynomial, with coefficients in a 1-based array from the highest power down, and
 * evaluates it at complex points. Its roots are found one at a time: a secant search from random
 * starts, then each root is classified as real or as a conjugate pair. The root is then divided
 * out, so the next search works on the lower-order quotient. The root lists and counters are
 * shared state that ResetRacines clears and each successful search appends to.
 */
#include "passives/fits/polynomial.h"

#include "util/random.h"

#include <cmath>

void Polynome::InitPoly() {
    cnt_max = 150;
    nb_Repet_max = 6;
    lim_conv = 1e-9;
    ResetCoefAndRacines();
}

void Polynome::ResetCoefAndRacines() {
    ResetRacines();
    Ordre = 0;
    PolyCoef.Fill(0);
}

void Polynome::ResetRacines() {
    AllRacinesFound = false;
    NbRacinesFound = NbRacinesReel = NbRacinesComplexe = 0;
}

// The coefficient goes to entry Ordre - rang + 1. With Ordre 2, x^2 goes to entry 1 and the
// constant to entry 3, so Ordre must be set before the coefficients.
void Polynome::SetCoefPoly(double Coef, int rang) { PolyCoef[Ordre - rang + 1] = Coef; }

ListCoefPoly Polynome::CopyCoefPoly(const ListCoefPoly& CoefSource, int N) {
    ListCoefPoly out;
    for (int k = 1; k <= N + 1; ++k) out[k] = CoefSource[k];
    return out;
}

complexe Polynome::Eval_Poly(complexe P0) const { return Eval_Poly_GivenCoef(PolyCoef, Ordre, P0); }

complexe Polynome::Eval_Poly_GivenCoef(const ListCoefPoly& MesCoefs, int MyOrdre, complexe P0) {
    complexe sum = MakeComplex(0, 0);
    // Each term raises P0 to its own power separately rather than by Horner's scheme.
    for (int k = 1; k <= MyOrdre + 1; ++k)
        sum = ComplexAdd(sum, ComplexScale(ComplexPowInt(P0, MyOrdre - k + 1), MesCoefs[k]));
    return sum;
}

bool Polynome::Find_Racine_Polynome_Secante(const ListCoefPoly& MesCoefs, int MyOrdre) {
    const double u1 = Random(), u2 = Random(), u3 = Random(), u4 = Random();
    complexe x0 = MakeComplex(-200 * u1, -200 * u2);
    complexe x1 = MakeComplex(200 * u3, 200 * u4);
    double d = ComplexAbs(ComplexSub(x1, x0));
    int i = 1;
    while (d > lim_conv && i <= cnt_max) {
        ++i;
        const complexe y0 = Eval_Poly_GivenCoef(MesCoefs, MyOrdre, x0);
        const complexe y1 = Eval_Poly_GivenCoef(MesCoefs, MyOrdre, x1);
        const complexe dy = ComplexSub(y1, y0);
        if (dy.Re == 0 && dy.Im == 0) return false;  // no secant through equal values
        const complexe x2 = ComplexSub(x1, ComplexMul(y1, ComplexDiv(ComplexSub(x1, x0), dy)));
        x0 = x1;
        x1 = x2;
        d = ComplexAbs(ComplexSub(x1, x0));
    }
    // A NaN step also fails here, since it fails d <= lim_conv.
    if (i > cnt_max || !(d <= lim_conv)) return false;
    const complexe r = x1;
    // A root counts as real when its imaginary part is within 1e-7 of its real part, or below 2e-9
    // when the real part is itself that small. For example, 3 + 2e-8i is real.
    const bool real = std::fabs(r.Re) > 2 * lim_conv ? std::fabs(r.Im / r.Re) <= 1e-7 : std::fabs(r.Im) < 2 * lim_conv;
    if (real) {
        RacinesReel[++NbRacinesReel] = r;
        ++NbRacinesFound;
        LastRacineFoundType = RacineType::RacineReelle;
    } else {
        RacinesComplexe[NbRacinesComplexe + 1] = r;
        RacinesComplexe[NbRacinesComplexe + 2] = ComplexConj(r);
        NbRacinesComplexe += 2;
        NbRacinesFound += 2;
        LastRacineFoundType = RacineType::RacineComplexe;
    }
    return true;
}

void Polynome::Find_All_Racines_Polynome() {
    ResetRacines();
    if (Ordre <= 0) return;
    ListCoefPoly w = CopyCoefPoly(PolyCoef, Ordre);
    int m = Ordre;
    bool complete = true;
    while (m > 0 && complete) {
        bool found = false;
        // Each retry starts from new random points. After nb_Repet_max misses the search ends with
        // AllRacinesFound false, keeping the roots found so far.
        for (int attempt = 1; attempt <= nb_Repet_max && !found; ++attempt) found = Find_Racine_Polynome_Secante(w, m);
        if (!found) {
            complete = false;
            break;
        }
        const bool real = LastRacineFoundType == RacineType::RacineReelle;
        // For a complex pair, the root itself sits one entry below its conjugate.
        const complexe root = real ? RacinesReel[NbRacinesReel] : RacinesComplexe[NbRacinesComplexe - 1];
        w = CopyCoefPoly(ReducePolyOrderFromRacine(m, w, root, LastRacineFoundType), m - (real ? 1 : 2));
        m -= real ? 1 : 2;
    }
    NbRacinesFound = NbRacinesReel + NbRacinesComplexe;
    AllRacinesFound = complete;
}

ListCoefPoly Polynome::ReducePolyOrderFromRacine(int OrdrePoly, const ListCoefPoly& a, complexe racine,
                                                 RacineType type) {
    ListCoefPoly b;
    const int n = OrdrePoly;
    const double c = racine.Re;
    b[1] = a[1];
    if (type == RacineType::RacineReelle) {
        // This is synthetic division: x^2 - 3x + 2, stored as (1, -3, 2), divided by the root 1
        // gives b = (1, -2), that is x - 2.
        for (int k = 2; k <= n; ++k) b[k] = c * b[k - 1] + a[k];
        return b;
    }
    const double q = racine.Re * racine.Re + racine.Im * racine.Im;
    if (n > 2) {
        b[2] = 2 * c * b[1] + a[2];
        for (int k = 3; k <= n - 1; ++k) b[k] = 2 * c * b[k - 1] + a[k] - q * b[k - 2];
    }
    return b;
}
