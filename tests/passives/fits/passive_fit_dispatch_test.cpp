// The fit dispatch: each component and model kind runs its own fit procedure.
#include "passives/model/passive_model.h"
#include "passives/passive_fit_values.h"
#include "passives/model/passive_impedance.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace {

using K = ComposantType;
using M = ModeleComposantType;

// A measurement of 600 logarithmic points made by the model of the kind with
// the values v (the ESR and dispersion cells of a fresh model), the model then
// starting from the defaults.
std::unique_ptr<Passive> Measured(K kind, M model, const Known& v, double fmin, double fmax) {
    auto p = CreatePassive(true);
    p->CompoType = kind;
    p->ModelCompoType = model;
    p->NbFreq = 600;
    p->FillFreqVector(fmin, fmax, false);
    SetValues(*p, v);
    EXPECT_TRUE(p->LaunchCalculModele(1, p->NbFreq));
    for (int i = 1; i <= p->NbFreq; ++i) p->Zmes[i] = p->Zsimu[i], p->Zmes_dm[i] = p->Zsimu_dm[i];
    p->Meas_loaded = true;
    p->ComputeZModule("Meas", kind == K::CMC ? 4 : 2);
    SetValues(*p, Known{});
    p->MessageStatusFitting = "before";
    return p;
}

// What a fit leaves that tells one procedure from another.
auto Outcome(const Passive& p) {
    return std::make_tuple(p.R0, p.L0, p.C0, p.Rp0, p.Lmain, p.R0Dm, p.L0DM, p.C0DM, p.Rp0DM, p.NbCellSecond,
                           p.NbCellSecondDM, p.NbESR_RC_Cells, p.NbESR_RL_Cells, p.NbFerrite_RL_Cells,
                           p.NbFerrite_RC_L_Cells, p.ModelCompoType, p.CompoType, p.MessageStatusFitting);
}

// LaunchFitModel on a model-made curve ends exactly as the procedure of its
// kinds called directly on a twin; a pair without a fit returns false and
// changes nothing, its message included.
TEST(PassiveFitDispatch, EachKindRunsItsFit) {
    const Known capa{.R0 = 0.012, .L0 = 0.8e-9, .C0 = 100e-9};
    const Known alu{.R0 = 0.05, .L0 = 12e-9, .C0 = 10e-6};
    const Known induc{.R0 = 0.2, .L0 = 10e-6, .C0 = 2e-12, .Rp0 = 20000};
    const Known bead{.R0 = 0.05, .L0 = 1e-6, .C0 = 1e-12, .Rp0 = 600};
    const Known choke{.R0 = 0.3, .L0 = 1e-3, .C0 = 5e-12, .Rp0 = 30000, .R0Dm = 0.15, .L0DM = 4e-6, .C0DM = 8e-12, .Rp0DM = 20000};
    const Known resistor{.R0 = 100, .L0 = 5e-9, .C0 = 0.2e-12};
    using Fit = std::function<bool(Passive&)>;
    struct Case {
        K kind;
        M model;
        Known values;
        double fmin, fmax;
        Fit direct;  // empty: no fit for the pair
    };
    const std::vector<Case> cases = {
        {K::Resistor, M::SimpleHF, resistor, 1e5, 1e10, [](Passive& p) { return p.FitResistorModel_SimpleHF(); }},
        {K::Resistor, M::MultiResonant, resistor, 1e5, 1e10, {}},
        {K::CeramicCapa, M::SimpleHF, capa, 1e4, 1e9, [](Passive& p) { return p.FitCeramicCapaModel_SimpleHF(); }},
        {K::CeramicCapa, M::MultiResonant, capa, 1e4, 1e9,
         [](Passive& p) { return p.FitCeramicCapaModel_MultiResonant(); }},
        {K::CeramicCapa, M::SimpleHF_ESR, capa, 1e4, 1e9,
         [](Passive& p) { return p.FitCeramicCapaModel_SimpleHF_ESR(); }},
        {K::CeramicCapa, M::SimpleHF_ur_disp, capa, 1e4, 1e9, {}},
        {K::AluCapa, M::SimpleHF, alu, 100, 1e8, [](Passive& p) { return p.FitCeramicCapaModel_SimpleHF(); }},
        {K::AluCapa, M::MultiResonant, alu, 100, 1e8, [](Passive& p) { return p.FitCeramicCapaModel_MultiResonant(); }},
        {K::AluCapa, M::SimpleHF_ESR, alu, 100, 1e8,
         [](Passive& p) { return p.FitAluCapaModel_SimpleHF_ESR_R_RC(); }},
        {K::TantalumCapa, M::SimpleHF, capa, 1e4, 1e9, {}},
        {K::FilmCapa, M::SimpleHF, capa, 1e4, 1e9, {}},
        {K::Inductor, M::SimpleHF, induc, 1e4, 1e9, [](Passive& p) { return p.FitInductorModel_SimpleHF(false); }},
        {K::Inductor, M::MultiResonant, induc, 1e4, 1e9, [](Passive& p) { return p.FitInductorModel_MultiResonant(); }},
        {K::Inductor, M::SimpleHF_ur_disp, induc, 1e4, 1e9, {}},
        {K::FerriteBead, M::SimpleHF, bead, 1e5, 3e9, [](Passive& p) { return p.FitFerriteModel_SimpleHF(); }},
        {K::FerriteBead, M::MultiResonant, bead, 1e5, 3e9,
         [](Passive& p) { return p.FitFerriteModel_MultiResonant(); }},
        {K::FerriteBead, M::SimpleHF_ur_disp, bead, 1e5, 3e9,
         [](Passive& p) { return p.FitFerriteModel_DispersionModel(); }},
        {K::FerriteBead, M::SimpleHF_ESR, bead, 1e5, 3e9, {}},
        {K::CMC, M::SimpleHF, choke, 1e3, 1e9, [](Passive& p) { return p.FitCMCModel_SimpleHF(); }},
        {K::CMC, M::MultiResonant, choke, 1e3, 1e9, [](Passive& p) { return p.FitCMCModel_MultiResonant(); }},
        {K::CMC, M::SimpleHF_ur_disp, choke, 1e3, 1e9, [](Passive& p) { return p.FitCMCModel_DispersionModel(); }},
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(static_cast<int>(c.kind)) + "/" + std::to_string(static_cast<int>(c.model));
        // The curve of a kind without a circuit for the model comes from its simple one.
        const M made = HasEquivalentCircuit(c.kind, c.model) ? c.model : M::SimpleHF;
        auto p = Measured(c.kind, made, c.values, c.fmin, c.fmax);
        auto twin = Measured(c.kind, made, c.values, c.fmin, c.fmax);
        p->ModelCompoType = twin->ModelCompoType = c.model;
        const auto before = Outcome(*p);
        const bool launched = p->LaunchFitModel();
        if (!c.direct) {
            EXPECT_FALSE(launched) << what;
            EXPECT_EQ(Outcome(*p), before) << what;
            EXPECT_EQ(p->MessageStatusFitting, "before") << what;
            continue;
        }
        EXPECT_EQ(launched, c.direct(*twin)) << what;
        EXPECT_EQ(Outcome(*p), Outcome(*twin)) << what;
    }
}

}  // namespace
