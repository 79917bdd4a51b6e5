// The ESR fits of capacitors: after the simple fit, the simple elements are
// removed from the smoothed impedance over a band, a rational function of j w
// is fitted to what remains and each real pole with its residue gives one
// parallel cell in series with the others.
#include "passives/model/passive_model.h"
#include "passives/fits/rational_fit.h"
#include "passives/fits/rational_fit_log.h"

#include "util/complex_math.h"
#include "util/eng_number.h"

#include <algorithm>
#include <cmath>

// The opening of the three fits: the preconditions and the simple fit.
bool Passive::EsrSimpleStart(bool aluminium) {
    // Starts the debug log before the preconditions are checked.
    if (DebugMode) InitDebugResultLine();
    // Needs loaded measurements and simulation and at least one frequency. Otherwise it returns
    // false without running the simple fit.
    if (!Meas_loaded || !Simu_Loaded || NbFreq < 1) return false;
    ModelCompoType = ModeleComposantType::SimpleHF;
    // The simple fit runs under the SimpleHF model type. The ESR type is restored afterwards
    // whether or not it succeeded.
    const bool ok = FitCeramicCapaModel_SimpleHF();
    ModelCompoType = ModeleComposantType::SimpleHF_ESR;
    // Only the aluminium fits set a failure message here.
    if (!ok && aluminium) {
        MessageStatusFitting = "No capacitive behaviour found. Fitting failed !";
        if (DebugMode) AddDebugResultLine(MessageStatusFitting);
    }
    return ok;
}

bool Passive::FitCeramicCapaModel_SimpleHF_ESR() {
    if (!EsrSimpleStart(false)) return false;
    const int n = std::min(NbFreq, PassiveMaxPoints);
    // |Re/Im| of the smoothed impedance. The 1e-6 keeps a zero imaginary part from dividing by
    // zero.
    auto ratio = [&](int i) { return std::fabs(Zliss_re[i] / (Zliss_im[i] + 1e-6)); };
    // i1 is the first index from 1 where the ratio reaches 0.3, and j2 is the first after it where
    // the ratio falls back to 0.3 or less. For ratios 0.1, 0.2, 0.5, 0.8, 0.2 at indices 1 to 5,
    // i1 = 3 and j2 = 5. That band is where R0 is searched at the end.
    int i1 = 1;
    while (i1 < n && ratio(i1) < 0.3) ++i1;
    int j2 = i1;
    while (j2 < n && ratio(j2) > 0.3) ++j2;
    NbESR_RC_Cells = 0;
    // When the simple fit's L0 is within 10 % of Lmain, no RL cells are fitted and the R0 search
    // is skipped.
    if (std::fabs(L0 - Lmain) / L0 < 0.1) {
        NbESR_RL_Cells = 0;
        return true;
    }
    RationalFunction f;
    for (int k = indRes; k <= std::min(ind_Finduc_max, n); ++k) {
        const double w = Puls[k];
        // Removes R0 and the capacitor's −1/(wC0) reactance. Dividing by jw below leaves the
        // apparent inductance to be fitted.
        const complexe z = MakeComplex(Zliss_re[k] - R0, Zliss_im[k] + 1 / (w * C0));
        f.AddMeasToFitPoint(MakeComplex(0, w), ComplexDiv(z, MakeComplex(0, w)));
    }
    const auto chosen = ScanRationalOrders(f, NumeratorOrder::SameAsDenominator, ComplexPoles::Void);
    bool ok = chosen.has_value();
    if (ok) {
        NbESR_RL_Cells = static_cast<int>(chosen->RealPoles.size());
        for (int m = 1; m <= NbESR_RL_Cells; ++m) {
            const double pole = chosen->RealPoles[static_cast<size_t>(m - 1)];
            const double residue = chosen->RealResidues[static_cast<size_t>(m - 1)];
            // A real pole p with residue r gives the cell R = r and L = −r/p. For example, p =
            // −1e6 and r = 10 give L = 10 µH.
            RLesr_n[m] = residue;
            Lesr_n[m] = -residue / pole;
        }
        // The direct term of the same-order numerator is the remaining series inductance.
        L0 = chosen->DirectTerm();
    } else {
        FailRationalFit(*this, f, "Inductance dispersion model fitting failed !");
    }
    // R0 is refined over [i1, j2] even when the rational fit failed, but the result still reports
    // that failure.
    R0 = OptimizParamDichotomie("R0", R0, 25, i1, j2, true);
    return ok;
}

bool Passive::FitAluCapaModel_SimpleHF_ESR_R_RC() { return FitAluCapaEsr(true); }
bool Passive::FitAluCapaModel_SimpleHF_ESR_RC() { return FitAluCapaEsr(false); }

bool Passive::FitAluCapaEsr(bool seriesResistance) {
    if (!EsrSimpleStart(true)) return false;
    const int n = std::min(NbFreq, PassiveMaxPoints);
    // The band runs from the first point up to the resonance, capped at the grid.
    const int top = std::min(indRes, n);
    // R0 is zeroed so the rational function carries all the resistance; with a series resistance
    // it is reset to the direct term.
    R0 = 0;
    NbESR_RL_Cells = 0;
    RationalFunction f;
    for (int k = 1; k <= top; ++k) {
        const double w = Puls[k];
        // Removes the simple inductor's wL0 and the capacitor's −1/(wC0) from the imaginary part,
        // leaving the ESR network.
        f.AddMeasToFitPoint(MakeComplex(0, w), MakeComplex(Zliss_re[k], Zliss_im[k] - w * L0 + 1 / (w * C0)));
    }
    const auto chosen =
        seriesResistance ? ScanRationalOrders(f, NumeratorOrder::SameAsDenominator, ComplexPoles::Void)
                         : ScanRationalOrders(f, NumeratorOrder::OneBelow, ComplexPoles::Ignore);
    const bool ok = chosen.has_value();
    if (ok) {
        NbESR_RC_Cells = static_cast<int>(chosen->RealPoles.size());
        for (int m = 1; m <= NbESR_RC_Cells; ++m) {
            const double pole = chosen->RealPoles[static_cast<size_t>(m - 1)];
            // The term r/(s − p) is an R‖C cell with C = 1/r and R = −1/(pC). For r = 1e6 and p =
            // −1e3, this gives C = 1 µF and R = 1000 Ω.
            Cesr_n[m] = 1 / chosen->RealResidues[static_cast<size_t>(m - 1)];
            RCesr_n[m] = -1 / (pole * Cesr_n[m]);
        }
        if (seriesResistance) R0 = chosen->DirectTerm();
    } else {
        FailRationalFit(*this, f, "ESR complex model fitting failed !");
    }
    // The curve of the function as the scan left it, with the simple elements.
    for (int k = 1; k <= n; ++k) {
        const double w = Puls[k];
        // Above the band the curve is left at zero.
        Zsimu[k] = k <= top ? ComplexAdd(ComplexAdd(f.Eval_Rational(MakeComplex(0, w)), CapacitorImpedance(C0, w)),
                                         InductorImpedance(L0, w))
                            : MakeComplex(0, 0);
    }
    // The cells are logged only after a successful fit.
    if (ok && DebugMode) {
        AddDebugResultLine("ESR dispersion model:");
        LogRationalPointCounts(*this, f);
        AddDebugResultLine("Nb de cellules R//C = " + std::to_string(NbESR_RC_Cells));
        for (int m = 1; m <= NbESR_RC_Cells; ++m) {
            AddDebugResultLine("R" + std::to_string(m) + " = " + FloatToStrDot(RCesr_n[m]) + "ohms");
            AddDebugResultLine("C" + std::to_string(m) + " = " + FloatToStrDot(Cesr_n[m] * 1e6) + "µF");
        }
        AddDebugResultLine("");
    }
    return ok;
}
