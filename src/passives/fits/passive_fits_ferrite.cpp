// The dispersion fit of a ferrite bead (and of the common-mode circuit of a
// choke): after the simple inductor fit, R0 and the admittance of C0 are
// removed from the smoothed impedance up to the resonance, what remains is
// divided by j w, and the apparent inductance L(w) is fitted by a strictly
// proper rational function of j w. Each real pole gives an R-L cell (a Debye
// term of the permeability), each complex pair an R-C-L cell (a Lorentz term).
#include "passives/fits/fit_support.h"
#include "passives/model/passive_model.h"
#include "passives/fits/rational_fit.h"
#include "passives/fits/rational_fit_log.h"

#include "util/complex_math.h"
#include "util/eng_number.h"

#include <algorithm>
#include <cstddef>
#include <memory>

namespace {

// Puts a field back to its value on entry when the scope ends.
template <typename T>
class Restore {
public:
    Restore(T& field, T during) : field_(field), saved_(field) { field_ = during; }
    ~Restore() { field_ = saved_; }
    Restore(const Restore&) = delete;
    Restore& operator=(const Restore&) = delete;

private:
    T& field_;
    T saved_;
};

// The cells of a chosen order: an R-L cell per real pole, an R-C-L cell per
// complex pair read from the pair's first entry.
void StoreCells(Passive& p, const RationalCandidate& c) {
    p.NbFerrite_RL_Cells = static_cast<int>(c.RealPoles.size());
    for (int m = 1; m <= p.NbFerrite_RL_Cells; ++m) {
        const auto i = static_cast<std::size_t>(m - 1);
        p.R_RLFerrite_n[m] = c.RealResidues[i];
        p.L_RLFerrite_n[m] = -p.R_RLFerrite_n[m] / c.RealPoles[i];
    }
    // Entries come in conjugate pairs, the first of a pair before its conjugate.
    p.NbFerrite_RC_L_Cells = static_cast<int>(c.ComplexPoleEntries.size() / 2);
    for (int w = 1; w <= p.NbFerrite_RC_L_Cells; ++w) {
        const auto i = static_cast<std::size_t>(2 * w - 2);
        const complexe pole = c.ComplexPoleEntries[i], r = c.ComplexResidues[i];
        const double modulus2 = pole.Re * pole.Re + pole.Im * pole.Im;
        // Re(r conj(p)) = Re r Re p + Im r Im p.
        const double reRPbar = r.Re * pole.Re + r.Im * pole.Im;
        p.R_RC_LFerrite_n[w] = 2 * r.Re;
        p.L_RC_LFerrite_n[w] = -2 * reRPbar / modulus2;
        p.C_RC_LFerrite_n[w] = 1 / (p.L_RC_LFerrite_n[w] * modulus2);
    }
}

void LogCells(Passive& p, const RationalFunction& f) {
    p.AddDebugResultLine("Ferrite dispersion model:");
    LogRationalPointCounts(p, f);
    p.AddDebugResultLine("Nb de cellules R//L = " + std::to_string(p.NbFerrite_RL_Cells));
    for (int m = 1; m <= p.NbFerrite_RL_Cells; ++m) {
        const std::string n = std::to_string(m);
        p.AddDebugResultLine("R" + n + " = " + FloatToStrDot(p.R_RLFerrite_n[m]) + "ohms");
        p.AddDebugResultLine("L" + n + " = " + FloatToStrDot(p.L_RLFerrite_n[m] * 1e6) + "µH");
    }
    p.AddDebugResultLine("");
    p.AddDebugResultLine("Nb de cellules R-C//L = " + std::to_string(p.NbFerrite_RC_L_Cells));
    for (int w = 1; w <= p.NbFerrite_RC_L_Cells; ++w) {
        const std::string n = std::to_string(w);
        p.AddDebugResultLine("R" + n + " = " + FloatToStrDot(p.R_RC_LFerrite_n[w]) + "ohms");
        p.AddDebugResultLine("L" + n + " = " + FloatToStrDot(p.L_RC_LFerrite_n[w] * 1e6) + "µH");
        p.AddDebugResultLine("C" + n + " = " + FloatToStrDot(p.C_RC_LFerrite_n[w] * 1e9) + "nF");
    }
}

}  // namespace

bool Passive::FitFerriteModel_DispersionModel() {
    FitScope scope(*this);
    if (DebugMode) InitDebugResultLine();
    if (!Meas_loaded || !Simu_Loaded || NbFreq < 1) return false;
    const int n = std::min(NbFreq, PassiveMaxPoints);
    SmoothMeasResults(fit_support::SmoothWidth);
    int s = 1;
    while (s <= n && Zliss_im[s] <= 0) ++s;
    if (!(s < n && Zliss_im[s] > 0)) {
        MessageStatusFitting = "No inductive behaviour found. Fitting failed !";
        if (DebugMode) AddDebugResultLine(MessageStatusFitting);
        return false;
    }
    indRes = s;
    ModelCompoType = ModeleComposantType::SimpleHF;
    FitInductorModel_SimpleHF(false);
    ModelCompoType = ModeleComposantType::SimpleHF_ur_disp;
    if (!ForceRp0) Rp0 = 0;

    // Without a resonance the band ends at the last grid point.
    const int top = std::min(indRes, n);
    RationalFunction f;
    for (int k = s; k <= top; ++k) {
        const double w = Puls[k];
        const complexe y = MakeComplex(Zliss_re[k] - R0, Zliss_im[k]);
        const complexe a = ComplexSub(ComplexDiv(MakeComplex(1, 0), y), MakeComplex(0, w * C0));
        const complexe z = ComplexDiv(MakeComplex(1, 0), a);
        f.AddMeasToFitPoint(MakeComplex(0, w), MakeComplex(z.Im / w, -z.Re / w));
    }
    const auto chosen = ScanRationalOrders(f, NumeratorOrder::OneBelow, ComplexPoles::Check);
    const bool ok = chosen.has_value();
    if (ok) StoreCells(*this, *chosen);
    else FailRationalFit(*this, f, "Ferrite dispersion model fitting failed !");

    // The curve of the function as the scan left it, with C0 and without R0.
    for (int k = s; k <= n; ++k) {
        const complexe jw = MakeComplex(0, Puls[k]);
        Zsimu[k] = k <= top ? ParallelImpedance(ComplexMul(f.Eval_Rational(jw), jw), CapacitorImpedance(C0, Puls[k]))
                            : MakeComplex(0, 0);
    }
    if (!ForceRp0 && ind_Fcapa_max < NbFreq) {
        // With C0 fixed by the user no capacitance band was sought; a fresh
        // object then holds none, and the band starts at the resonance.
        const int from = ind_Fcapa_max >= 1 ? ind_Fcapa_max : top;
        LaunchCalculModele(1, n);
        Rp0 = OptimizParamDichotomie("Rp0", MeanValueCurve(Zliss_re, from, n), 25, from, n, true);
    }
    if (ok && DebugMode) {
        LogCells(*this, f);
        // The final error over the whole grid, computed on a copy so that the
        // curve and the error terms stay those the fit leaves.
        auto whole = std::make_unique<Passive>(*this);
        whole->LaunchCalculModele(1, n);
        AddDebugResultLine("Final error RMS (%) =" + FormatFixed(100 * whole->Erreur_RMS_rel, 2));
    }
    return ok;
}

bool Passive::FitCMCModel_DispersionModel() {
    FitScope scope(*this);
    if (DebugMode) InitDebugResultLine();
    bool ok;
    {
        Restore<ComposantType> bead(CompoType, ComposantType::FerriteBead);
        ok = FitFerriteModel_DispersionModel();
    }
    if (!ok) return false;
    Restore<ModeleComposantType> simple(ModelCompoType, ModeleComposantType::SimpleHF);
    return FitDMInductorModel_SimpleHF(false);
}
