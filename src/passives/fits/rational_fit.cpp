/*
 * Fits a rational function Num(X)/Deno(X) to complex points (X, Y) by linear least squares, then
 * finds the denominator's roots (the poles) and the residues at them. Points are added one by one
 * and may be thinned into a second set by the Precond methods; either set can be fitted. The fit
 * writes the coefficients into the two Polynome members and refreshes the error figures.
 * ScanRationalOrders runs this for denominator orders 1 to 5 on a set thinned to about 70 points,
 * and keeps the valid order with the smallest relative modulus error.
 */
#include "passives/fits/rational_fit.h"

#include "util/matrices.h"
#include "util/random.h"
#include "util/rounding.h"

#include <algorithm>
#include <cmath>

void RationalFunction::InitRational() {
    Num.InitPoly();
    Deno.InitPoly();
    ResetCoefs();
    NbPt = NbPtPrec = 0;
    MeasLoaded = PrecDone = false;
    Xmeas.clear();
    Ymeas.clear();
    XmeasPrec.clear();
    YmeasPrec.clear();
    ResetResidu();
    Erreur_Abs_Max_Module = Erreur_Abs_Max_Re = Erreur_Abs_Max_Im = 0;
    Erreur_Rel_Avg_Module = Erreur_Rel_Avg_Re = Erreur_Rel_Avg_Im = 0;
}

// Leaves the denominator as the constant 1 and the numerator as 0, so Eval_Rational gives 0 until
// a fit runs.
void RationalFunction::ResetCoefs() {
    Num.ResetCoefAndRacines();
    Deno.ResetCoefAndRacines();
    OrdreNum = OrdreDeno = 0;
    Deno.SetCoefPoly(1.0, 0);
    ResetResidu();
}

void RationalFunction::ResetResidu() { NbResiduFound = NbResiduReel = NbResiduComplexe = 0; }

// Negative orders are ignored. The fit's order and the polynomial's Ordre are kept equal, and the
// coefficients are left untouched.
void RationalFunction::SetOrdreNum(int MyOrdre) {
    if (MyOrdre < 0) return;
    OrdreNum = Num.Ordre = MyOrdre;
}

void RationalFunction::SetOrdreDeno(int MyOrdre) {
    if (MyOrdre < 0) return;
    OrdreDeno = Deno.Ordre = MyOrdre;
}

bool RationalFunction::AddMeasToFitPoint(complexe PtX, complexe PtY) {
    // The first point after a reset starts a new list. Once RationalMaxPoints points are held,
    // further points are refused with false.
    if (!MeasLoaded) {
        MeasLoaded = true;
        NbPt = 0;
        Xmeas.clear();
        Ymeas.clear();
    }
    if (NbPt >= RationalMaxPoints) return false;
    Xmeas.push_back(PtX);
    Ymeas.push_back(PtY);
    ++NbPt;
    return true;
}

void RationalFunction::ResetMeasToFit() {
    NbPt = 0;
    // The error figures are cleared only when points were loaded, while the thinned set is always
    // dropped.
    if (MeasLoaded) {
        MeasLoaded = false;
        Xmeas = {};
        Ymeas = {};
        Erreur_Abs_Max_Module = Erreur_Abs_Max_Re = Erreur_Abs_Max_Im = 0;
        Erreur_Rel_Avg_Module = Erreur_Rel_Avg_Re = Erreur_Rel_Avg_Im = 0;
    }
    NbPtPrec = 0;
    XmeasPrec = {};
    YmeasPrec = {};
    PrecDone = false;
}

void RationalFunction::Precond_DivideNbPt_MeasToFit(double DivideRatio) {
    if (!MeasLoaded || NbPt < 1) return;
    PrecDone = true;
    // Keeps floor(NbPt / ratio) points, the j-th taken at index round((j - 1)·ratio + 1). For
    // example, 140 points with ratio 2 give 70 points: 1, 3, 5, ..., 139.
    const long double q = static_cast<long double>(NbPt) / DivideRatio;
    NbPtPrec = static_cast<int>(std::clamp<long double>(std::floor(q), 0, RationalMaxPoints));
    XmeasPrec.resize(static_cast<size_t>(NbPtPrec));
    YmeasPrec.resize(static_cast<size_t>(NbPtPrec));
    for (int j = 1; j <= NbPtPrec; ++j) {
        const auto k = static_cast<int>(std::clamp<std::int64_t>(Round((j - 1) * DivideRatio + 1), 1, NbPt));
        XmeasPrec[static_cast<size_t>(j - 1)] = Xmeas[static_cast<size_t>(k - 1)];
        YmeasPrec[static_cast<size_t>(j - 1)] = Ymeas[static_cast<size_t>(k - 1)];
    }
}

// Thins the points by merging runs along which |Y|, and its slope against the imaginary part of X,
// stay within 1 % of the run's running means. Each run is kept only by its first and last points.
// Points are appended to any set that a previous call already built.
void RationalFunction::Precond_MeasToFit() {
    if (!MeasLoaded) return;
    if (!PrecDone) {
        PrecDone = true;
        NbPtPrec = 0;
        XmeasPrec.clear();
        YmeasPrec.clear();
    }
    auto append = [this](int k) {
        if (NbPtPrec >= RationalMaxPoints) return;
        XmeasPrec.push_back(Xmeas[static_cast<size_t>(k)]);
        YmeasPrec.push_back(Ymeas[static_cast<size_t>(k)]);
        ++NbPtPrec;
    };
    auto mod = [this](int k) { return ComplexAbs(Ymeas[static_cast<size_t>(k)]); };
    auto slope = [&](int a, int b) {
        return (mod(b) - mod(a)) / (Xmeas[static_cast<size_t>(b)].Im - Xmeas[static_cast<size_t>(a)].Im);
    };
    int first = 0, last = -1;  // the run: points first..last (0-based)
    double m = 0, s = 0;
    for (int i = 0; i < NbPt; ++i) {
        const int length = last - first + 1;
        if (length < 2) {
            last = i;
            if (last - first + 1 == 2) {
                m = (mod(first) + mod(last)) * 0.5;
                s = slope(first, last);
            }
            continue;
        }
        // The run's current last point is tested, not point i: its slope from the previous point
        // and its modulus are compared with the means. For example, m = 10 and |Y| = 10.05 differ
        // by 0.5 % and pass.
        const double sk = slope(last - 1, last);
        const double dm = std::fabs((m - mod(last)) / m), ds = std::fabs((s - sk) / s);
        if (dm < 0.01 && ds < 0.01) {
            const double c = length + 1;
            // The tested values enter the running means with weight 1/c, where c is one more than
            // the run's length.
            m = mod(last) / c + m * (c - 1) / c;
            s = sk / c + s * (c - 1) / c;
            last = i;
        } else {
            // A break keeps the run's first and last points and starts a new run at point i.
            append(first);
            append(last);
            first = last = i;
        }
    }
    // Only an empty point list leaves last below first; a single-point final run is appended once.
    if (last < first) return;
    append(first);
    if (last > first) append(last);
}

complexe RationalFunction::Eval_Rational(complexe P0) const {
    return ComplexDiv(Num.Eval_Poly(P0), Deno.Eval_Poly(P0));
}

bool RationalFunction::Fit_RationalFunction_on_Curve() { return MeasLoaded && Fit(Xmeas, Ymeas, NbPt); }
bool RationalFunction::Fit_RationalFunction_on_CurvePrec() {
    return MeasLoaded && PrecDone && Fit(XmeasPrec, YmeasPrec, NbPtPrec);
}
bool RationalFunction::Extract_FittingErrors_Terms() { return MeasLoaded && Errors(Xmeas, Ymeas, NbPt); }
bool RationalFunction::Extract_FittingErrorsPrec_Terms() {
    return MeasLoaded && PrecDone && Errors(XmeasPrec, YmeasPrec, NbPtPrec);
}

// Linearises Y = Num/Deno into Num(s) - Y·(d1·s + ... + dN·s^N) = Y, with the denominator constant
// fixed at 1. The real and imaginary parts of each point become two rows of a column-major matrix,
// which is solved by QR least squares. Unknowns 0..M are the numerator coefficients from the
// constant up, and M+1..M+N are the denominator ones.
bool RationalFunction::Fit(const std::vector<complexe>& X, const std::vector<complexe>& Y, int P) {
    const int M = OrdreNum, N = OrdreDeno, unknowns = M + N + 1;
    // More points than unknowns are needed, and |X[0]| must be positive because it scales the
    // variable.
    if (P < 1 || unknowns >= P) return false;
    const double w0 = ComplexAbs(X[0]);
    if (!(w0 > 0)) return false;
    const int rows = 2 * P;
    std::vector<double> A(static_cast<size_t>(rows) * unknowns), b(static_cast<size_t>(rows));
    for (int i = 0; i < P; ++i) {
        // Dividing by |X[0]| makes s have modulus 1 at the first point, so the powers of s stay
        // near 1 there instead of growing with the order.
        const complexe s = ComplexScale(X[static_cast<size_t>(i)], 1 / w0);
        const complexe y = Y[static_cast<size_t>(i)];
        auto put = [&](int col, complexe v) {
            A[static_cast<size_t>(col) * rows + i] = v.Re;
            A[static_cast<size_t>(col) * rows + P + i] = v.Im;
        };
        for (int k = 0; k <= M; ++k) put(k, ComplexPowInt(s, k));
        for (int k = 1; k <= N; ++k) put(M + k, ComplexScale(ComplexMul(y, ComplexPowInt(s, k)), -1));
        b[static_cast<size_t>(i)] = y.Re;
        b[static_cast<size_t>(P + i)] = y.Im;
    }
    std::vector<double> x;
    if (!LeastSquaresQR(A, b, rows, unknowns, x)) return false;
    // Back to the variable X, then the denominator made monic.
    std::vector<double> num(static_cast<size_t>(M + 1)), den(static_cast<size_t>(N + 1));
    // Undoing the scaling divides coefficient k by w0^k. With w0 = 1e6, a solved 2 for s^1 becomes
    // 2e-6 for X.
    for (int k = 0; k <= M; ++k) num[static_cast<size_t>(k)] = x[static_cast<size_t>(k)] / std::pow(w0, k);
    den[0] = 1;
    for (int k = 1; k <= N; ++k) den[static_cast<size_t>(k)] = x[static_cast<size_t>(M + k)] / std::pow(w0, k);
    // Both polynomials are divided by the top denominator coefficient, which must be finite and
    // nonzero. This keeps the ratio unchanged and makes the denominator monic, which the residue
    // formula needs; the entry is then set to exactly 1.
    const double g = den[static_cast<size_t>(N)];
    if (!(g != 0) || !std::isfinite(g)) return false;
    for (double& v : num) v /= g;
    for (double& v : den) v /= g;
    den[static_cast<size_t>(N)] = 1;
    Num.Ordre = M;
    Deno.Ordre = N;
    // SetCoefPoly takes the power, so the highest powers land first in PolyCoef.
    for (int k = 0; k <= M; ++k) Num.SetCoefPoly(num[static_cast<size_t>(k)], k);
    for (int k = 0; k <= N; ++k) Deno.SetCoefPoly(den[static_cast<size_t>(k)], k);
    return Errors(X, Y, P);
}

bool RationalFunction::Errors(const std::vector<complexe>& X, const std::vector<complexe>& Y, int P) {
    if (P < 1 || OrdreNum + OrdreDeno + 1 >= P) return false;
    double maxMod = 0, maxRe = 0, maxIm = 0, sumMod = 0, sumRe = 0, sumIm = 0;
    for (int i = 0; i < P; ++i) {
        const complexe y = Y[static_cast<size_t>(i)];
        const complexe h = Eval_Rational(X[static_cast<size_t>(i)]);
        const double eRe = std::fabs(y.Re - h.Re), eIm = std::fabs(y.Im - h.Im);
        const double ay = ComplexAbs(y), eMod = std::fabs(ay - ComplexAbs(h));
        // A part that is exactly 0 is left out of its relative sum.
        if (y.Re != 0) sumRe += (eRe / y.Re) * (eRe / y.Re);
        if (y.Im != 0) sumIm += (eIm / y.Im) * (eIm / y.Im);
        if (ay != 0) sumMod += (eMod / ay) * (eMod / ay);
        maxRe = std::max(maxRe, eRe);
        maxIm = std::max(maxIm, eIm);
        maxMod = std::max(maxMod, eMod);
    }
    Erreur_Abs_Max_Module = maxMod;
    Erreur_Abs_Max_Re = maxRe;
    Erreur_Abs_Max_Im = maxIm;
    // Each relative figure is the square root of the sum of squares, divided by P. For example,
    // four points each 10 % off give sqrt(0.04)/4 = 0.05.
    Erreur_Rel_Avg_Module = std::sqrt(sumMod) / P;
    Erreur_Rel_Avg_Re = std::sqrt(sumRe) / P;
    Erreur_Rel_Avg_Im = std::sqrt(sumIm) / P;
    // Returns false when any figure is infinite or NaN.
    return std::isfinite(maxMod + maxRe + maxIm + sumMod + sumRe + sumIm);
}

bool RationalFunction::ExtractPoles() {
    Deno.Find_All_Racines_Polynome();
    return Deno.AllRacinesFound;
}

bool RationalFunction::ExtractPolesAndResidus() {
    // The residue at a simple pole p is Num(p) divided by the product of (p - q) over the other
    // poles. This holds because Fit leaves the denominator monic.
    if (!ExtractPoles()) return false;
    ResetResidu();
    const int M = OrdreNum;
    auto numerator = [&](complexe p) {
        complexe n = MakeComplex(0, 0);
        for (int k = 1; k <= M + 1; ++k) n = ComplexAdd(n, ComplexScale(ComplexPowInt(p, M - k + 1), Num.PolyCoef[k]));
        return n;
    };
    // The product of (p - q) over every other pole entry.
    auto product = [&](complexe p, bool real, int self) {
        complexe q = MakeComplex(1, 0);
        // A real pole skips only its own real entry, and a complex pole only its own complex
        // entry, so its conjugate partner stays in the product.
        for (int i = 1; i <= Deno.NbRacinesReel; ++i)
            if (!real || i != self) q = ComplexMul(q, ComplexSub(p, Deno.RacinesReel[i]));
        for (int i = 1; i <= Deno.NbRacinesComplexe; ++i)
            if (real || i != self) q = ComplexMul(q, ComplexSub(p, Deno.RacinesComplexe[i]));
        return q;
    };
    for (int i = 1; i <= Deno.NbRacinesReel; ++i) {
        const complexe p = Deno.RacinesReel[i];
        ResidusReel[++NbResiduReel] = ComplexDiv(numerator(p), product(p, true, i));
    }
    // Residues are stored in the same order as the poles, so entry i of one list pairs with entry
    // i of the other.
    for (int i = 1; i <= Deno.NbRacinesComplexe; ++i) {
        const complexe p = Deno.RacinesComplexe[i];
        ResidusComplexe[++NbResiduComplexe] = ComplexDiv(numerator(p), product(p, false, i));
    }
    NbResiduFound = NbResiduReel + NbResiduComplexe;
    return true;
}

// Adds r/p for each real pole to ValueAtZero. Since r/(X - p) equals -r/p at X = 0, this removes
// the real-pole terms from the value at zero; complex pole terms are not removed.
double RationalCandidate::DirectTerm() const {
    double d = ValueAtZero();
    for (size_t k = 0; k < RealPoles.size(); ++k) d += RealResidues[k] / RealPoles[k];
    return d;
}

std::optional<RationalCandidate> ScanRationalOrders(RationalFunction& f, NumeratorOrder numerator,
                                                    ComplexPoles complexPoles) {
    if (!f.MeasLoaded || f.NbPt < 1) return std::nullopt;
    // The root searches start from random points; the scan draws them from a
    // fixed seed, so that a fit gives its cells in the same order every time,
    // and hands the program's generator back as it found it.
    struct SeedScope {
        RandomGenerator saved = Rng();
        SeedScope() { SetRandomSeed(0x5eed); }
        ~SeedScope() { Rng() = saved; }
    } seeded;
    // The ratio NbPt / 70 thins the set to about 70 points. For example, 210 points give ratio 3
    // and keep points 1, 4, ..., 208.
    const double ratio = static_cast<double>(f.NbPt) / 70;
    f.Precond_DivideNbPt_MeasToFit(ratio);
    std::optional<RationalCandidate> best;
    double bestError = 0;
    for (int d = 1; d <= 5; ++d) {
        f.SetOrdreDeno(d);
        // With SameAsDenominator the numerator has the same order as the denominator; otherwise it
        // is one lower.
        f.SetOrdreNum(numerator == NumeratorOrder::SameAsDenominator ? d : d - 1);
        RationalCandidate c;
        c.Order = d;
        const bool fitted = f.Fit_RationalFunction_on_CurvePrec();
        c.Error = f.Erreur_Rel_Avg_Module;
        const bool residues = fitted && f.ExtractPolesAndResidus();
        // The constant terms sit at entry order + 1.
        c.NumConstant = f.Num.PolyCoef[f.OrdreNum + 1];
        c.DenoConstant = f.Deno.PolyCoef[f.OrdreDeno + 1];
        c.Valid = residues && f.NbResiduFound >= 1;
        if (residues) {
            for (int i = 1; i <= f.Deno.NbRacinesReel; ++i) {
                const double p = f.Deno.RacinesReel[i].Re, r = f.ResidusReel[i].Re;
                c.RealPoles.push_back(p);
                c.RealResidues.push_back(r);
                // Each real pole must be negative and have a positive residue, or the order is
                // rejected.
                if (!(p < 0 && r > 0)) c.Valid = false;
            }
            for (int i = 1; i <= f.Deno.NbRacinesComplexe; ++i) {
                const complexe p = f.Deno.RacinesComplexe[i], r = f.ResidusComplexe[i];
                c.ComplexPoleEntries.push_back(p);
                c.ComplexResidues.push_back(r);
                // Void rejects any complex pole. Check requires each complex pole to have a
                // negative real part and a positive real residue. Any other setting accepts them.
                if (complexPoles == ComplexPoles::Void) c.Valid = false;
                if (complexPoles == ComplexPoles::Check && !(p.Re < 0 && r.Re > 0)) c.Valid = false;
            }
        }
        // Keeps the valid candidate with the smallest relative modulus error; a bestError of 0
        // means none has been kept yet.
        if (c.Valid && (bestError == 0 || c.Error < bestError)) {
            bestError = c.Error;
            best = c;
        }
    }
    // Returns nullopt when no order from 1 to 5 gives a valid candidate.
    return best;
}
