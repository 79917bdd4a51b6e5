/*
 * Builds fixed test data for the passive model and turns test results into text lines. Two
 * functions write straight into a Passive. One sets a ferrite-bead dispersion schematic. The other
 * computes a synthetic measured impedance point by point from a lumped RL/RC network. Two more run
 * the polynomial root finder and the rational fit on known inputs and return the results as
 * strings, with numbers written by FloatToStrDot. The last one smooths the measurement, fits it,
 * and copies the fit curves over the smoothed ones. All arrays here are indexed from 1.
 */
#include "passives/windows/passive_test_actions.h"

#include "passives/fits/polynomial.h"
#include "passives/fits/rational_fit.h"
#include "util/eng_number.h"

#include <cmath>
#include <numbers>

void FillTestSchemaModel(Passive& p) {
    p.CompoType = ComposantType::FerriteBead;
    p.ModelCompoType = ModeleComposantType::SimpleHF_ur_disp;
    p.Simu_Loaded = true;
    p.NbFreq = 100;
    p.Freq[1] = 1e6;
    p.Freq[p.NbFreq] = 1e9;
    p.C0 = 4.533e-12;
    p.L0 = 1.53e-6;
    p.R0 = 0.02;
    p.Rp0 = 8192;
    p.NbFerrite_RL_Cells = 2;
    p.R_RLFerrite_n[1] = 100;
    p.L_RLFerrite_n[1] = 5.2e-6;
    p.R_RLFerrite_n[2] = 300;
    p.L_RLFerrite_n[2] = 1e-6;
    p.NbFerrite_RC_L_Cells = 2;
    // Both R//(C+L) cells get the same values.
    for (int k = 1; k <= 2; ++k) {
        p.R_RC_LFerrite_n[k] = 300;
        p.L_RC_LFerrite_n[k] = 3e-6;
        p.C_RC_LFerrite_n[k] = 3e-11;
    }
}

void FillDebugMeasurement(Passive& p) {
    p.NbFreq = 401;
    // The loop below reads Puls as each point's angular frequency, so the grid has to be built
    // before the impedances.
    p.FillFreqVector(1e6, 1e10, false);
    const auto real = [](double r) { return complexe{r, 0}; };
    for (int i = 1; i <= p.NbFreq; ++i) {
        const double w = p.Puls[i];
        // The network is built from the inside out, and each call wraps the previous result, so
        // the order of the calls sets the topology.
        complexe a = ParallelImpedance(InductorImpedance(1.42e-7, w), real(93.77));
        const complexe b = ParallelImpedance(InductorImpedance(2.83e-7, w), real(23.92));
        a = SeriesImpedance(b, a);
        complexe c = SeriesImpedance(CapacitorImpedance(3.75e-9, w), real(23.92));
        c = ParallelImpedance(c, InductorImpedance(4.71e-7, w));
        a = SeriesImpedance(c, a);
        a = ParallelImpedance(CapacitorImpedance(8.2e-13, w), a);
        p.Zmes[i] = SeriesImpedance(a, real(0.105));
    }
    p.Meas_loaded = true;
    // Measured magnitudes are derived from Zmes starting at point 1, once all points are filled.
    p.ComputeZModule("Meas", 1);
    p.CompoType = ComposantType::FerriteBead;
    p.ModelCompoType = ModeleComposantType::SimpleHF_ur_disp;
    p.Simu_Loaded = true;
}

namespace {

// Writes the real part, then the separator, then the imaginary part, with no spacing added beyond
// what the separator holds.
std::string Complex(complexe z, const char* separator) {
    return FloatToStrDot(z.Re) + separator + FloatToStrDot(z.Im);
}

}  // namespace

std::vector<std::string> TestPolyLines() {
    Polynome poly;
    poly.Ordre = 5;
    const double coefs[] = {-1, 100, 1000, -10000, 100000, -10000000};
    // Coefficients are listed from the highest degree down: coefs[k] goes to degree 5-k, so
    // coefs[0] = -1 is the x^5 term and coefs[5] is the constant.
    for (int k = 0; k <= 5; ++k) poly.SetCoefPoly(coefs[k], 5 - k);
    poly.Find_All_Racines_Polynome();
    // When root extraction fails, the result is this single line and no roots are listed.
    if (!poly.AllRacinesFound) return {"Echec extraction racines"};
    std::vector<std::string> lines{"Racines réelles : " + Str(poly.NbRacinesReel)};
    for (int k = 1; k <= poly.NbRacinesReel; ++k) lines.push_back(FloatToStrDot(poly.RacinesReel[k].Re));
    lines.push_back("Racines complexes : " + Str(poly.NbRacinesComplexe));
    for (int k = 1; k <= poly.NbRacinesComplexe; ++k) lines.push_back(Complex(poly.RacinesComplexe[k], " +j*"));
    return lines;
}

std::vector<std::string> TestRationalLines() {
    RationalFunction f;
    f.OrdreNum = 1;
    f.Num.Ordre = 1;
    f.OrdreDeno = 2;
    f.Deno.Ordre = 2;
    const double start = 0.1, end = 10, step = 0.1;
    // The point count is (10 - 0.1) / 0.1 + 1 = 100. lround keeps a quotient such as 98.9999 from
    // truncating to 98.
    const int n = static_cast<int>(std::lround((end - start) / step)) + 1;
    f.ResetMeasToFit();
    for (int i = 1; i <= n; ++i) {
        // s = j·2π·f with f = 0.1 + (i-1)·0.1, so f is 0.1 at i = 1 and 10 at i = 100.
        const complexe s{0, 2 * std::numbers::pi * (start + (i - 1) * step)};
        const complexe num = ComplexSub(s, {2, 0});
        // The s term is scaled by 0, so the denominator evaluates to s^2 - 1.
        const complexe den = ComplexSub(ComplexSub(ComplexPowInt(s, 2), ComplexScale(s, 0)), {1, 0});
        f.AddMeasToFitPoint(s, ComplexDiv(num, den));
    }
    f.Fit_RationalFunction_on_Curve();
    std::vector<std::string> lines{"Coefs du numérateur par ordre décroissant:"};
    // A polynomial of order n has n+1 coefficients, stored at indices 1 to n+1.
    for (int k = 1; k <= f.OrdreNum + 1; ++k) lines.push_back(FloatToStrDot(f.Num.PolyCoef[k]));
    lines.push_back("Coefs du dénominateur par ordre décroissant:");
    for (int k = 1; k <= f.OrdreDeno + 1; ++k) lines.push_back(FloatToStrDot(f.Deno.PolyCoef[k]));
    // When poles and residues cannot be extracted, only the coefficient lines are returned.
    if (!f.ExtractPolesAndResidus()) return lines;
    lines.push_back("");
    lines.push_back("Nb pôles réels = " + Str(f.Deno.NbRacinesReel));
    for (int k = 1; k <= f.Deno.NbRacinesReel; ++k) lines.push_back(FloatToStrDot(f.Deno.RacinesReel[k].Re));
    lines.push_back("Résidus associés aux pôles réels = " + Str(f.Deno.NbRacinesReel));
    for (int k = 1; k <= f.NbResiduReel; ++k) lines.push_back(Complex(f.ResidusReel[k], " +j* "));
    lines.push_back("Nb pôles complexes = " + Str(f.Deno.NbRacinesComplexe));
    for (int k = 1; k <= f.Deno.NbRacinesComplexe; ++k) lines.push_back(Complex(f.Deno.RacinesComplexe[k], " +j* "));
    lines.push_back("Résidus associés aux pôles complexes = " + Str(f.Deno.NbRacinesComplexe));
    for (int k = 1; k <= f.NbResiduComplexe; ++k) lines.push_back(Complex(f.ResidusComplexe[k], " +j* "));
    return lines;
}

void ReplaceSmoothedByRationalFit(Passive& p, int order, int indFreqMax) {
    // The fit works on the smoothed curve, so smoothing has to come first.
    p.SmoothMeasResults(9);
    p.FitPolyOnZsmmoth(order, indFreqMax);
    // The copy is bounded by both NbFreq and PassiveMaxPoints.
    for (int i = 1; i <= std::min(p.NbFreq, PassiveMaxPoints); ++i) {
        p.Zliss_re[i] = p.Zfit_re[i];
        p.Zliss_im[i] = p.Zfit_im[i];
        p.Zliss_abs[i] = p.Zfit_abs[i];
        p.Zliss_phase[i] = p.Zfit_phase[i];
    }
}
