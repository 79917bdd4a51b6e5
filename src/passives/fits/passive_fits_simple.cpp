// The simple high-frequency fits: the primary elements of a resistor,
// capacitor, inductor, ferrite bead or common-mode choke read from the smoothed
// measurement (plateaus, primary resonance) and tuned by the one-parameter search.
#include "passives/model/passive_model.h"
#include "passives/fits/fit_support.h"

#include "util/eng_number.h"

#include <algorithm>
#include <cmath>

using namespace fit_support;

namespace {

// Returns the 1-based index of c[1..n] holding the largest (or smallest) value. On ties the
// standard algorithms give the first such point, so a flat top is located at its low-frequency
// edge. With n of 0 the range is empty and the result is 1.
int FirstIndexOfExtremum(const CourbeZ& c, int n, bool largest) {
    const double* first = &c[1];
    const double* found = largest ? std::max_element(first, first + n) : std::min_element(first, first + n);
    return static_cast<int>(found - first) + 1;
}

}  // namespace

// Fits a resistor model. R0 comes from the resistive plateau of the smoothed real part, and the
// sign of the smoothed imaginary part just above that plateau picks an inductive or a capacitive
// rise. A primary resonance, when one is found, then gives the other reactive element.
bool Passive::FitResistorModel_SimpleHF() {
    FitScope scope(*this);
    if (DebugMode) InitDebugResultLine();
    // The indices are reset before the load check, so a failed call still leaves them at 1.
    indRes = 1;
    indZmin = 1;
    if (!Meas_loaded || !Simu_Loaded || NbFreq < 1) {
        MessageStatusFitting = "No measurement loaded !";
        return false;
    }
    const int n = std::min(NbFreq, PassiveMaxPoints);
    auto search = [&](const char* name, double start, int lo, int hi) {
        OptimizParamDichotomie(name, start, 24, lo, hi, true);
    };
    // Unforced elements are cleared so that a previous fit's values do not carry into this one;
    // forced values are kept as given.
    if (!ForceR0) R0 = 0;
    if (!ForceL0) L0 = 0;
    if (!ForceC0) C0 = 0;
    SmoothMeasResults(SmoothWidth);
    // With a fixed R0 the resistive band still comes from the plateau search.
    ExtractResistorFromZre(1, n, !ForceR0, !ForceR0);
    const bool found = FindPrimaryResonance(ind_Fres_max, n, false);
    // Without a resonance the reactive band runs to the last point; with one it ends at indRes,
    // capped at n.
    const int hi = found ? std::min(indRes, n) : n;
    // R0 must be positive before the reactive steps, because their start values R0/Puls and
    // 1/(Puls·R0) depend on it.
    if (R0 <= 0) {
        MessageStatusFitting = "Fitting failed. Not a resistor.";
        if (DebugMode) AddDebugResultLine(MessageStatusFitting);
        return false;
    }
    const int top = ind_Fres_max;
    // The sign of the mean smoothed imaginary part from top to top + 18 (capped at n) decides the
    // reactive kind. A mean of exactly 0 counts as inductive.
    const bool inductive = MeanValueCurve(Zliss_im, top, std::min(top + 18, n)) >= 0;
    if (DebugMode) {
        AddDebugResultLine("Detect res. behav between " + MHz(Freq[ind_Fres_min]) + " and " + MHz(Freq[top]) + "MHz.");
        AddDebugResultLine("R0 =" + FormatFixed(R0, 2) + "ohms.");
        AddDebugResultLine(std::string(inductive ? "Identify induc. behavior above " : "Identify capa behavior above ") +
                           MHz(Freq[top]) + "MHz");
    }
    if (inductive && !ForceL0) {
        // When the extraction returns 0, L0 is searched instead, starting where Puls·L equals R0
        // at the top of the resistive band. For example, R0 = 50 ohm and Puls[top] = 6.28e7 give
        // 50 / 6.28e7 ≈ 796 nH.
        if (ExtractInducFromZimag(top, hi, true, !found) == 0) search("L0", R0 / Puls[top], top, hi);
    } else if (!inductive && !ForceC0) {
        // Likewise C0 starts where 1/(Puls·C) equals R0: with R0 = 50 and Puls[top] = 6.28e7 that
        // is about 318 pF.
        if (ExtractCapaFromZimag(top, hi, true, !found) == 0) search("C0", 1 / (Puls[top] * R0), top, hi);
    }
    if (DebugMode)
        AddDebugResultLine(inductive ? "L0 =" + FormatFixed(L0 * 1e9, 2) + "nH." : "C0 =" + FormatFixed(C0 * 1e12, 2) + "pF.");
    // With a resonance, the second element is derived from Fres0 and the first. The first is then
    // refined below indRes, and the second from indRes up to the last point. The second is
    // searched even when the first is forced, and the whole step is skipped when the second is
    // forced.
    if (found) {
        if (inductive && !ForceC0) {
            C0 = Resonating(Fres0, L0);
            if (!ForceL0) search("L0", L0, top, indRes);
            search("C0", C0, indRes, n);
        } else if (!inductive && !ForceL0) {
            L0 = Resonating(Fres0, C0);
            if (!ForceC0) search("C0", C0, top, indRes);
            search("L0", L0, indRes, n);
        }
    }
    if (DebugMode) {
        if (found) {
            AddDebugResultLine("Fres0(MHz)=" + MHz(Fres0));
            AddDebugResultLine(inductive ? "C0 =" + FormatFixed(C0 * 1e12, 2) + "pF."
                                         : "L0 =" + FormatFixed(L0 * 1e9, 2) + "nH.");
        } else {
            AddDebugResultLine("No resonance found.");
            AddDebugResultLine(inductive ? "C0 not identified." : "L0 not identified.");
        }
    }
    // R0 is refined last, on the resistive band only, so that its search runs with the reactive
    // elements already in place.
    if (!ForceR0) search("R0", R0, ind_Fres_min, top);
    return ReportFinalError(*this);
}

// Fits a capacitor model. The first point where the smoothed imaginary part turns negative marks
// the capacitive band, and the minimum of smoothed |Z| gives R0. C0 comes from the imaginary part
// up to the resonance, and the inductance from the resonance or from the band above it.
bool Passive::FitCeramicCapaModel_SimpleHF() {
    FitScope scope(*this);
    if (DebugMode) InitDebugResultLine();
    indRes = 1;
    indZmin = 1;
    // An unloaded state does not return at once: the indices are reset and the debug lines written
    // first, and only then does the call return false.
    const bool loaded = Meas_loaded && Simu_Loaded && NbFreq >= 1;
    const int n = std::clamp(NbFreq, 1, PassiveMaxPoints);
    int k = 1;
    bool capacitive = false, found = false, capaFound = false;
    if (loaded) {
        SmoothMeasResults(SmoothWidth);
        while (k < n && Zliss_im[k] >= 0) ++k;
        // k stops at the first point with a negative smoothed imaginary part. Reaching n counts as
        // no capacitive behaviour, even if point n itself is negative.
        capacitive = k < n;
        if (capacitive) {
            indRes = k;
            found = FindPrimaryResonance(k, n, false);
        }
    }
    // Without a resonance the bands end at the last grid point.
    const int res = std::min(indRes, n);
    if (capacitive && !ForceR0) {
        // R0 is read at the minimum of smoothed |Z| over the whole grid, not only near the
        // resonance.
        indZmin = FirstIndexOfExtremum(Zliss_abs, n, false);
        R0 = Zliss_abs[indZmin];
    }
    if (DebugMode) {
        AddDebugResultLine("Detect capa behav at F(MHz)=" + MHz(Freq[k]));
        AddDebugResultLine("Fres0(MHz)=" + MHz(Fres0));
        AddDebugResultLine("Detect min for ESR at F(MHz)=" + MHz(Freq[indZmin]));
    }
    if (!loaded) return false;
    // A forced C0 counts as found; otherwise an extraction result of 0 means failure.
    if (capacitive) capaFound = ForceC0 || ExtractCapaFromZimag(k, res, true, true) != 0;
    if (capaFound && !ForceL0) {
        // For AluCapa the inductance is extracted from the band above the resonance into Lmain,
        // and L0 is left as it is.
        if (CompoType == ComposantType::AluCapa) {
            Lmain = ExtractInducFromZimag(res, n, true, true);
        } else {
            // Without a resonance: four times below what one at the last frequency would give.
            L0 = found ? Resonating(Fres0, C0) : Resonating(2 * Freq[n], C0);
            // The capacitance search measured its trials with the inductance the
            // object held before the fit; on a plateau taken near the resonance
            // that pulls C0, and L0 with it, off by several percent. C0 is searched
            // again with L0 following the resonance until it settles (each pass
            // shrinks the offset by the same factor, below 1).
            for (int pass = 1; found && !ForceC0 && pass <= 10; ++pass) {
                const double before = C0;
                OptimizParamDichotomie("C0", C0, 24, ind_Fcapa_min, ind_Fcapa_max, true);
                L0 = Resonating(Fres0, C0);
                // The loop stops once a pass moves C0 by less than 0.1 %. For example, 100 nF to
                // 100.05 nF is a change of 5e-4 and ends it. Ten passes bound the loop when C0
                // does not settle.
                if (std::fabs(C0 - before) < 1e-3 * before) break;
            }
            Lmain = ExtractInducFromZimag(res, n, false, true);
        }
    }
    const bool ok = capacitive && capaFound;
    // Failure outranks the resonance message; a fit without a resonance still succeeds, with its
    // own message.
    MessageStatusFitting = !ok ? "Fitting failed. Not MLCC." : found ? "Fitting done." : "No resonance detected.";
    // ReportFinalError is reached only when the fit succeeded.
    return ok && ReportFinalError(*this);
}

// Clears the debug lines, then runs the common-mode or single-winding fit.
bool Passive::FitInductorModel_SimpleHF(bool NoisyCurve) {
    FitScope scope(*this);
    if (DebugMode) InitDebugResultLine();
    return FitWinding(NoisyCurve, false);
}

// Does not clear the debug lines, so in a choke fit its lines follow those of the common-mode
// winding.
bool Passive::FitDMInductorModel_SimpleHF(bool NoisyCurve) {
    FitScope scope(*this);
    return FitWinding(NoisyCurve, true);
}

// The inductor fit on the common-mode (or only) data, or on the DM data of a choke.
bool Passive::FitWinding(bool NoisyCurve, bool dm) {
    // Each reference picks the CM or DM member once, so the rest of the fit reads and writes a
    // single set of curves, indices, elements and Force flags.
    const CourbeZ& re = dm ? Zliss_dm_re : Zliss_re;
    const CourbeZ& im = dm ? Zliss_dm_im : Zliss_im;
    const CourbeZ& abs = dm ? Zliss_dm_abs : Zliss_abs;
    const CourbeZ& raw = dm ? Zmes_dm_abs : Zmes_abs;
    int& res = dm ? indResDM : indRes;
    double& fres = dm ? Fres0DM : Fres0;
    int& zmax = dm ? indZmaxDM : indZmax;
    double& r0 = dm ? R0Dm : R0;
    double& l0 = dm ? L0DM : L0;
    double& c0 = dm ? C0DM : C0;
    double& rp0 = dm ? Rp0DM : Rp0;
    const bool forceR0 = dm ? ForceR0DM : ForceR0, forceL0 = dm ? ForceL0DM : ForceL0;
    const bool forceC0 = dm ? ForceC0DM : ForceC0, forceRp0 = dm ? ForceRp0DM : ForceRp0;
    auto extractCapa = [&](int lo, int hi, bool optimise) {
        return dm ? ExtractCapaDMFromZimag(lo, hi, true, optimise) : ExtractCapaFromZimag(lo, hi, true, optimise);
    };
    auto search = [&](const char* name, double start, int lo, int hi) {
        OptimizParamDichotomie(std::string(name) + (dm ? "DM" : ""), start, 25, lo, hi, true);
    };

    res = 1;
    zmax = 1;
    const bool loaded = Meas_loaded && Simu_Loaded && NbFreq >= 1;
    const int n = std::clamp(NbFreq, 1, PassiveMaxPoints);
    int k = 1;
    bool inductive = false, found = false, inducFound = false;
    if (loaded) {
        SmoothMeasResults(SmoothWidth);
        while (k < n && im[k] <= 0) ++k;
        // k stops at the first point with a positive smoothed imaginary part; a scan that reaches
        // n means no inductive band.
        inductive = k < n;
        if (inductive) {
            res = k;
            found = FindPrimaryResonance(k, n, dm);
        }
        if (inductive && found && !forceRp0) {
            // With NoisyCurve the peak is located on the smoothed |Z|, otherwise on the raw
            // measured |Z|. Rp0 is read from the smoothed curve at that index either way.
            zmax = FirstIndexOfExtremum(NoisyCurve ? abs : raw, n, true);
            rp0 = abs[zmax];
        }
    }
    if (DebugMode) {
        AddDebugResultLine((dm ? "Detect DM induc behav at F(MHz)=" : "Detect induc behav at F(MHz)=") + MHz(Freq[k]));
        AddDebugResultLine((dm ? "Fres0_DM(MHz)=" : "Fres0(MHz)=") + MHz(fres));
        AddDebugResultLine((dm ? "Detect max for Rp_DM at F(MHz)=" : "Detect max for Rp at F(MHz)=") + MHz(Freq[zmax]));
    }
    if (!loaded) return false;
    // Without a resonance the bands end at the last grid point.
    const int top = std::min(res, n);
    // The capacitance is extracted above the resonance without optimisation, even when no
    // inductive band was found.
    if (!forceC0) extractCapa(top, n, false);
    if (inductive)
        inducFound = forceL0 || (dm ? ExtractInducDMFromZimag(k, top, true, true)
                                    : ExtractInducFromZimag(k, top, true, true)) != 0;
    if (inductive && found && inducFound && !forceC0) {
        // Only common-mode ferrite beads keep the extracted capacitance, now optimised; every
        // other part takes C0 from the resonance and L0.
        if (!dm && CompoType == ComposantType::FerriteBead) extractCapa(top, n, true);
        else c0 = Resonating(fres, l0);
    }
    if (inductive && !forceR0) {
        const bool reduced = !dm && CompoType != ComposantType::Inductor;
        // R0 is the mean smoothed real part below the inductive band. If that band starts at point
        // 1, the first value is used instead, divided by 5 for CM parts other than a plain
        // inductor. Only inductors and DM windings then refine it.
        r0 = k >= 2 ? MeanValueCurve(re, 1, k) : reduced ? re[1] / 5 : re[1];
        if (dm || CompoType == ComposantType::Inductor) search("R0", r0, 1, top);
    }
    if (inductive && found && !forceRp0 &&
        (dm || CompoType == ComposantType::Inductor || CompoType == ComposantType::CMC)) {
        // The Rp0 band runs from about two thirds to 1.5 times the resonance index: top = 60 gives
        // points 40 to 90, capped at n.
        const int i1 = (2 * top + 2) / 3, i2 = std::min(3 * top / 2, n);
        LaunchCalculModele(i1, i2);
        search("Rp0", rp0, i1, i2);
    }
    const bool ok = inductive && inducFound;
    if (dm)
        MessageStatusFitting = !ok ? "Fitting failed. Not Inductor for ZDM."
                               : found ? "Fitting done on ZDM." : "No resonance detected on ZDM.";
    else
        MessageStatusFitting = !ok ? "Fitting failed. Not Inductor." : found ? "Fitting done." : "No resonance detected.";
    return ok && ReportFinalError(*this);
}

bool Passive::FitFerriteModel_SimpleHF() {
    FitScope scope(*this);
    if (DebugMode) InitDebugResultLine();
    // Runs the inductor fit on the common-mode data; how the bead's capacitance is handled depends
    // on CompoType inside it.
    return FitInductorModel_SimpleHF(false);
}

bool Passive::FitCMCModel_SimpleHF() {
    FitScope scope(*this);
    if (DebugMode) InitDebugResultLine();
    // The DM fit runs only if the common-mode fit succeeded.
    return FitInductorModel_SimpleHF(false) && FitDMInductorModel_SimpleHF(false);
}
