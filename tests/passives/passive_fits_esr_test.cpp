// The ESR fits of capacitors: loss cells made by the model are fitted back.
#include "passives/passive_model.h"
#include "passives/passive_fit_values.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// The ESR fits: a measured capacitor with loss cells made by the model.
TEST(PassiveFitsEsr, LossCellsComeBack) {
    // The cells function sets the loss cells that produce the measurement, fit runs the fit under
    // test, and count points to the cell count that fit fills.
    struct Case {
        const char* what;
        ComposantType kind;
        std::function<void(Passive&)> cells;
        std::function<bool(Passive&)> fit;
        int Passive::*count;
        double R0;  // the series resistance of the measured part
    };
    // In the "cells only" case R0 is 0, so the tolerance on R0 shrinks to 1e-12.
    const std::vector<Case> cases = {
        {"aluminium, falling ESR", ComposantType::AluCapa,
         [](Passive& p) {
             p.NbESR_RC_Cells = 1, p.RCesr_n[1] = 0.5, p.Cesr_n[1] = 1e-3;
         },
         [](Passive& p) { return p.FitAluCapaModel_SimpleHF_ESR_R_RC(); }, &Passive::NbESR_RC_Cells, 0.02},
        {"aluminium, cells only", ComposantType::AluCapa,
         [](Passive& p) { p.NbESR_RC_Cells = 1, p.RCesr_n[1] = 0.5, p.Cesr_n[1] = 1e-3; },
         [](Passive& p) { return p.FitAluCapaModel_SimpleHF_ESR_RC(); }, &Passive::NbESR_RC_Cells, 0},
        {"ceramic, falling inductance", ComposantType::CeramicCapa,
         [](Passive& p) { p.NbESR_RL_Cells = 1, p.RLesr_n[1] = 0.3, p.Lesr_n[1] = 2e-9; },
         [](Passive& p) { return p.FitCeramicCapaModel_SimpleHF_ESR(); }, &Passive::NbESR_RL_Cells, 0.02},
    };
    for (const Case& c : cases) {
        auto p = CreatePassive(true);
        p->CompoType = c.kind;
        p->ModelCompoType = ModeleComposantType::SimpleHF_ESR;
        p->NbFreq = 1000;
        p->FillFreqVector(10, 1e9, false);
        // Designated initializers leave the differential-mode values at their Known defaults.
        SetValues(*p, {.R0 = c.R0, .L0 = 1e-9, .C0 = 1e-6});
        c.cells(*p);
        ASSERT_TRUE(p->LaunchCalculModele(1, p->NbFreq));
        // The measurement is copied from the simulation, so the fit works on data the model can
        // match exactly.
        for (int i = 1; i <= p->NbFreq; ++i) p->Zmes[i] = p->Zsimu[i];
        p->Meas_loaded = true;
        p->ComputeZModule("Meas", 2);
        // Both counts are cleared so that the fit has to find the cells itself; otherwise the
        // check that at least one cell exists would pass on the preset cells.
        p->NbESR_RC_Cells = p->NbESR_RL_Cells = 0;
        const bool fitted = c.fit(*p);
        ASSERT_TRUE(fitted) << c.what << ": " << p->MessageStatusFitting;
        EXPECT_GE((*p).*c.count, 1) << c.what;
        // A positive product means each fitted cell has a nonzero R and C of the same sign.
        for (int m = 1; m <= p->NbESR_RC_Cells; ++m) EXPECT_GT(p->RCesr_n[m] * p->Cesr_n[m], 0) << c.what;
        for (int m = 1; m <= p->NbESR_RL_Cells; ++m) EXPECT_GT(p->RLesr_n[m] * p->Lesr_n[m], 0) << c.what;
        // The tolerance is 5 % of R0: for 0.02 the result must lie within 0.001.
        EXPECT_NEAR(p->R0, c.R0, 0.05 * c.R0 + 1e-12) << c.what;
        // The model is recomputed with the fitted values so that Erreur_RMS_rel compares it with
        // the copied measurement.
        ASSERT_TRUE(p->LaunchCalculModele(1, p->NbFreq));
        EXPECT_LT(p->Erreur_RMS_rel, 0.01) << c.what;
    }
}

}  // namespace
