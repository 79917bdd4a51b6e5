// The ESR fits of capacitors: loss cells made by the model are fitted back.
#include "passives/model/passive_model.h"
#include "passives/passive_fit_values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// A capacitor measured on `points` logarithmic points from fmin to fmax, made
// by the ESR model with the known values and cells; the cells are then cleared.
std::unique_ptr<Passive> MeasuredCapacitor(ComposantType kind, const Known& v, const std::function<void(Passive&)>& cells,
                                           double fmin, double fmax, int points) {
    auto p = CreatePassive(true);
    p->CompoType = kind;
    p->ModelCompoType = ModeleComposantType::SimpleHF_ESR;
    p->NbFreq = points;
    p->FillFreqVector(fmin, fmax, false);
    SetValues(*p, v);
    cells(*p);
    EXPECT_TRUE(p->LaunchCalculModele(1, p->NbFreq));
    for (int i = 1; i <= p->NbFreq; ++i) p->Zmes[i] = p->Zsimu[i];
    p->Meas_loaded = true;
    p->ComputeZModule("Meas", 2);
    p->NbESR_RC_Cells = p->NbESR_RL_Cells = 0;
    return p;
}

// The ESR fits: a measured capacitor with loss cells made by the model.
TEST(PassiveFitsEsr, LossCellsComeBack) {
    struct Case {
        const char* what;
        ComposantType kind;
        std::function<void(Passive&)> cells;
        std::function<bool(Passive&)> fit;
        int Passive::*count;
        double R0;  // the series resistance of the measured part
    };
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
        auto p = MeasuredCapacitor(c.kind, {.R0 = c.R0, .L0 = 1e-9, .C0 = 1e-6}, c.cells, 10, 1e9, 1000);
        const bool fitted = c.fit(*p);
        ASSERT_TRUE(fitted) << c.what << ": " << p->MessageStatusFitting;
        EXPECT_GE((*p).*c.count, 1) << c.what;
        for (int m = 1; m <= p->NbESR_RC_Cells; ++m) EXPECT_GT(p->RCesr_n[m] * p->Cesr_n[m], 0) << c.what;
        for (int m = 1; m <= p->NbESR_RL_Cells; ++m) EXPECT_GT(p->RLesr_n[m] * p->Lesr_n[m], 0) << c.what;
        EXPECT_NEAR(p->R0, c.R0, 0.05 * c.R0 + 1e-12) << c.what;
        ASSERT_TRUE(p->LaunchCalculModele(1, p->NbFreq));
        EXPECT_LT(p->Erreur_RMS_rel, 0.01) << c.what;
    }
}

void NoCells(Passive&) {}

// A ceramic capacitor whose inductance does not fall above the resonance keeps
// the simple fit as it is: no cell of either family, R0 not tuned.
TEST(PassiveFitsEsr, CeramicWithoutDispersionKeepsTheSimpleFit) {
    const Known v{.R0 = 0.012, .L0 = 0.8e-9, .C0 = 100e-9};
    auto simple = MeasuredCapacitor(ComposantType::CeramicCapa, v, NoCells, 1e4, 1e9, 1000);
    simple->ModelCompoType = ModeleComposantType::SimpleHF;
    ASSERT_TRUE(simple->FitCeramicCapaModel_SimpleHF());
    auto p = MeasuredCapacitor(ComposantType::CeramicCapa, v, NoCells, 1e4, 1e9, 1000);
    p->NbESR_RC_Cells = 2, p->NbESR_RL_Cells = 3;
    ASSERT_TRUE(p->FitCeramicCapaModel_SimpleHF_ESR());
    EXPECT_EQ(p->NbESR_RC_Cells, 0);
    EXPECT_EQ(p->NbESR_RL_Cells, 0);
    EXPECT_EQ(p->R0, simple->R0);
    EXPECT_EQ(p->ModelCompoType, ModeleComposantType::SimpleHF_ESR);
}

// Bands that reach the ends of a full 2001-point grid stay inside it (an index
// beyond it raises an error).
TEST(PassiveFitsEsr, BandsAtTheEndsOfTheGrid) {
    // The resonance a few points below the last: the inductance plateau search
    // finds nothing above it, so the band of the inductance curve is empty and
    // the fit fails; R0 is still tuned and the R-L count keeps its value.
    const Known v{.R0 = 0.012, .L0 = 0.8e-9, .C0 = 100e-9};
    auto simple = MeasuredCapacitor(ComposantType::CeramicCapa, v, NoCells, 1e4, 1.8e7, PassiveMaxPoints);
    simple->ModelCompoType = ModeleComposantType::SimpleHF;
    ASSERT_TRUE(simple->FitCeramicCapaModel_SimpleHF());
    auto ceramic = MeasuredCapacitor(ComposantType::CeramicCapa, v, NoCells, 1e4, 1.8e7, PassiveMaxPoints);
    ceramic->NbESR_RL_Cells = 3;
    EXPECT_FALSE(ceramic->FitCeramicCapaModel_SimpleHF_ESR());
    EXPECT_EQ(ceramic->MessageStatusFitting, "Inductance dispersion model fitting failed !");
    EXPECT_EQ(ceramic->NbESR_RL_Cells, 3);
    EXPECT_EQ(ceramic->NbESR_RC_Cells, 0);
    EXPECT_NE(ceramic->R0, simple->R0);

    // No resonance in the grid: the loss band is the whole grid and the curve
    // of the fit covers it.
    auto alu = MeasuredCapacitor(
        ComposantType::AluCapa, {.R0 = 0.05, .L0 = 12e-9, .C0 = 10e-6},
        [](Passive& p) { p.NbESR_RC_Cells = 1, p.RCesr_n[1] = 0.5, p.Cesr_n[1] = 1e-3; }, 10, 1e5, PassiveMaxPoints);
    alu->FitAluCapaModel_SimpleHF_ESR_R_RC();
    EXPECT_EQ(alu->indRes, PassiveMaxPoints + 1);
    EXPECT_GT(ComplexAbs(alu->Zsimu[PassiveMaxPoints]), 0);
}

// A loss band of 6 points (the resonance at the sixth of 60): the orders that
// its points cannot carry are passed over and the series resistance comes back.
TEST(PassiveFitsEsr, ShortLossBand) {
    const Known v{.R0 = 0.05, .L0 = 12e-9, .C0 = 10e-6};
    auto p = MeasuredCapacitor(
        ComposantType::AluCapa, v, [](Passive& q) { q.NbESR_RC_Cells = 1, q.RCesr_n[1] = 0.5, q.Cesr_n[1] = 1e-3; },
        3e5, 1e8, 60);
    // No capacitance plateau fits below the resonance: the user fixes C0.
    p->ForceC0 = true;
    p->C0 = v.C0;
    ASSERT_TRUE(p->FitAluCapaModel_SimpleHF_ESR_R_RC()) << p->MessageStatusFitting;
    EXPECT_EQ(p->indRes, 6);
    ASSERT_GE(p->NbESR_RC_Cells, 1);
    for (int m = 1; m <= p->NbESR_RC_Cells; ++m) EXPECT_GT(std::min(p->RCesr_n[m], p->Cesr_n[m]), 0) << m;
    EXPECT_NEAR(p->R0, v.R0, 0.02 * v.R0);
}

}  // namespace
