#pragma once
// A complex curve (X = j w, Y) approximated by a ratio of two real polynomials
// H(x) = N(x)/D(x): the linearised least-squares fit Y D(x) = N(x) with the
// constant of D fixed at 1 (Levy's method), solved by a Householder QR of a
// system sized to the points and unknowns; then the poles of H (the roots of D)
// and the residue at each pole, and the order scan of the component fits.
#include "passives/fits/polynomial.h"

#include <optional>
#include <vector>

// Points one set holds.
constexpr int RationalMaxPoints = 262144;

class RationalFunction {
public:
    RationalFunction() { InitRational(); }

    void InitRational();
    // Both polynomials emptied, orders 0, the denominator the constant 1.
    void ResetCoefs();
    void ResetResidu();
    // A negative order is ignored; the coefficients are not touched.
    void SetOrdreNum(int MyOrdre);
    void SetOrdreDeno(int MyOrdre);

    // Appends a point; points beyond 262144 are refused (false).
    bool AddMeasToFitPoint(complexe PtX, complexe PtY);
    void ResetMeasToFit();
    // Uniform decimation: floor(NbPt / ratio) points, point j taken at
    // round((j - 1) ratio + 1) (halves to even), kept within 1..NbPt.
    void Precond_DivideNbPt_MeasToFit(double DivideRatio);
    // Runs of points whose modulus and slope stay within 1 %: each run adds its
    // first and last points to the preconditioned set.
    void Precond_MeasToFit();

    complexe Eval_Rational(complexe P0) const;

    // The fit on all points or on the preconditioned ones, then its error terms.
    // False, coefficients unchanged, when the points are missing, M + N + 1 is not
    // below their count, or the system is singular (a diagonal element of R
    // vanishes against its column); false too when the error terms are not
    // finite (the fitted denominator vanishes at a point).
    bool Fit_RationalFunction_on_Curve();
    bool Fit_RationalFunction_on_CurvePrec();
    bool Extract_FittingErrors_Terms();
    bool Extract_FittingErrorsPrec_Terms();

    bool ExtractPoles();
    bool ExtractPolesAndResidus();

    int OrdreNum = 0, OrdreDeno = 0;
    Polynome Num, Deno;
    int NbResiduFound = 0, NbResiduReel = 0, NbResiduComplexe = 0;
    RootList ResidusReel, ResidusComplexe;
    std::vector<complexe> Xmeas, Ymeas;  // indexed from 0: point k is entry k - 1
    int NbPt = 0;
    std::vector<complexe> XmeasPrec, YmeasPrec;
    int NbPtPrec = 0;
    bool MeasLoaded = false, PrecDone = false;
    double Erreur_Abs_Max_Module = 0, Erreur_Abs_Max_Re = 0, Erreur_Abs_Max_Im = 0;
    double Erreur_Rel_Avg_Module = 0, Erreur_Rel_Avg_Re = 0, Erreur_Rel_Avg_Im = 0;

private:
    bool Fit(const std::vector<complexe>& X, const std::vector<complexe>& Y, int P);
    bool Errors(const std::vector<complexe>& X, const std::vector<complexe>& Y, int P);
};

// The variants of the order scan: the numerator order d or d - 1, and what
// complex poles do to an order.
enum class NumeratorOrder { SameAsDenominator, OneBelow };
enum class ComplexPoles { Void, Check, Ignore };

// One order of the scan.
struct RationalCandidate {
    int Order = 0;
    double Error = 0;  // Erreur_Rel_Avg_Module of the fit
    std::vector<double> RealPoles, RealResidues;  // real parts
    std::vector<complexe> ComplexPoleEntries, ComplexResidues;
    double NumConstant = 0, DenoConstant = 1;
    bool Valid = false;
    // The fitted value at x = 0, and (equal orders, real poles) at infinity.
    double ValueAtZero() const { return NumConstant / DenoConstant; }
    double DirectTerm() const;
};

// Decimates the points to about 70, fits orders 1 to 5 and returns the valid
// order of smallest error (the lower order on a tie); none when no order is
// valid or the set holds no point. The function is left with the order-5 fit.
std::optional<RationalCandidate> ScanRationalOrders(RationalFunction& f, NumeratorOrder numerator,
                                                    ComplexPoles complexPoles);
