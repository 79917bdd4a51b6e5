// The choice of the fit procedure by component kind and model kind.
#include "passives/model/passive_model.h"

namespace {

using Fit = bool (*)(Passive&);
using M = ModeleComposantType;

// The fit of a pair, or nullptr where the pair has none. Aluminium capacitors
// share the ceramic simple and multi-resonant fits.
Fit ChooseFit(ComposantType kind, ModeleComposantType model) {
    // Each returned lambda captures nothing, so it converts to the plain function pointer Fit.
    switch (kind) {
    case ComposantType::Resistor:
        // A resistor has only the simple HF fit.
        if (model == M::SimpleHF) return [](Passive& p) { return p.FitResistorModel_SimpleHF(); };
        return nullptr;
    case ComposantType::CeramicCapa:
    // Falls through, so aluminium capacitors take the ceramic cases except the ESR model, which is
    // split below.
    case ComposantType::AluCapa:
        switch (model) {
        case M::SimpleHF:
            return [](Passive& p) { return p.FitCeramicCapaModel_SimpleHF(); };
        case M::MultiResonant:
            return [](Passive& p) { return p.FitCeramicCapaModel_MultiResonant(); };
        case M::SimpleHF_ESR:
            // Aluminium ESR uses the variant with a series resistance (the R_RC form). The RC-only
            // form is not chosen from here.
            if (kind == ComposantType::AluCapa) return [](Passive& p) { return p.FitAluCapaModel_SimpleHF_ESR_R_RC(); };
            return [](Passive& p) { return p.FitCeramicCapaModel_SimpleHF_ESR(); };
        default:
            return nullptr;
        }
    case ComposantType::Inductor:
        // The false argument is passed to the inductor's simple fit unchanged. Its meaning lies in
        // that fit.
        if (model == M::SimpleHF) return [](Passive& p) { return p.FitInductorModel_SimpleHF(false); };
        if (model == M::MultiResonant) return [](Passive& p) { return p.FitInductorModel_MultiResonant(); };
        return nullptr;
    case ComposantType::FerriteBead:
        switch (model) {
        case M::SimpleHF:
            return [](Passive& p) { return p.FitFerriteModel_SimpleHF(); };
        case M::MultiResonant:
            return [](Passive& p) { return p.FitFerriteModel_MultiResonant(); };
        case M::SimpleHF_ur_disp:
            return [](Passive& p) { return p.FitFerriteModel_DispersionModel(); };
        default:
            return nullptr;
        }
    case ComposantType::CMC:
        switch (model) {
        case M::SimpleHF:
            return [](Passive& p) { return p.FitCMCModel_SimpleHF(); };
        case M::MultiResonant:
            return [](Passive& p) { return p.FitCMCModel_MultiResonant(); };
        case M::SimpleHF_ur_disp:
            return [](Passive& p) { return p.FitCMCModel_DispersionModel(); };
        default:
            return nullptr;
        }
    // Every kind not listed above, and any unlisted model of a listed kind, gets no fit.
    default:  // tantalum and film capacitors
        return nullptr;
    }
}

}  // namespace

bool Passive::LaunchFitModel() {
    // When a pair has no fit, the method returns false without touching the object.
    const Fit fit = ChooseFit(CompoType, ModelCompoType);
    return fit && fit(*this);
}
