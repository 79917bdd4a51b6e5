/*
 * Chooses one fit by component kind, then by model kind, and returns that fit's result. A pair
 * with no fit here returns false without calling anything.
 */
#include "passives/passive_window_fit.h"

bool FitPassiveModel(Passive& p) {
    using K = ComposantType;
    using M = ModeleComposantType;
    const M m = p.ModelCompoType;
    switch (p.CompoType) {
    case K::Resistor: return m == M::SimpleHF && p.FitResistorModel_SimpleHF();
    case K::CeramicCapa:
        if (m == M::SimpleHF) return p.FitCeramicCapaModel_SimpleHF();
        if (m == M::SimpleHF_ESR) return p.FitCeramicCapaModel_SimpleHF_ESR();
        return false;
    case K::AluCapa:
        // An aluminium capacitor's simple model uses the ceramic capacitor's fit; only its ESR
        // model has a fit of its own.
        if (m == M::SimpleHF) return p.FitCeramicCapaModel_SimpleHF();
        if (m == M::SimpleHF_ESR) return p.FitAluCapaModel_SimpleHF_ESR_R_RC();
        return false;
    case K::Inductor: return m == M::SimpleHF && p.FitInductorModel_SimpleHF(false);
    case K::FerriteBead: return m == M::SimpleHF && p.FitFerriteModel_SimpleHF();
    case K::CMC: return m == M::SimpleHF && p.FitCMCModel_SimpleHF();
    case K::TantalumCapa:
    case K::FilmCapa: return false;
    }
    return false;
}
