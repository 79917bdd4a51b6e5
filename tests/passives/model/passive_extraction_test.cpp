// The one-parameter search of the fits and the plateau extractions.
#include "passives/model/passive_model.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A resistor of 1.2 ohm measured from 1 kHz to 1 MHz, the model starting at 1 ohm.
std::unique_ptr<Passive> Resistor12() {
    auto p = CreatePassive(true);
    p->NbFreq = 100;
    p->FillFreqVector(1e3, 1e6, false);
    p->R0 = 1.2;
    EXPECT_TRUE(p->LaunchCalculModele(1, 100));
    for (int i = 1; i <= 100; ++i) p->Zmes[i] = p->Zsimu[i];
    p->Meas_loaded = true;
    p->ComputeZModule("Meas", 2);
    p->R0 = 1;
    return p;
}

TEST(PassiveExtraction, DichotomyOnA12OhmResistor) {
    // The first move (0.95) worsens: 0.9975 next, then upwards by 5 %.
    const std::pair<int, double> lastTrials[] = {{1, 1}, {2, 0.95}, {3, 0.9975}, {4, 0.9975 * 1.05},
                                                {5, 0.9975 * 1.05 * 1.05}};
    for (const auto& [passes, last] : lastTrials) {
        auto p = Resistor12();
        p->OptimizParamDichotomie("R0", 1, passes, 1, 100, false);
        EXPECT_NEAR(p->R0, last, 1e-12) << passes;
    }
    auto p = Resistor12();
    const double best = p->OptimizParamDichotomie("R0", 1, 25, 1, 100, true);
    EXPECT_NEAR(best, 1.2, 0.01);
    EXPECT_EQ(p->R0, best);
    ASSERT_EQ(p->NbDebugLines, 2);
    EXPECT_EQ(p->DebugResultLines[1].rfind("Optimum found at step #", 0), 0u);
    EXPECT_EQ(p->DebugResultLines[2].rfind("Error RMS (%) =", 0), 0u);
    // An error that the parameter does not change: 25 trials tie, the first wins,
    // the last trial's value stays without the update.
    p = Resistor12();
    EXPECT_EQ(p->OptimizParamDichotomie("C3", 2e-9, 100, 1, 100, false), 2e-9);
    EXPECT_NEAR(p->C_n[3], 2e-9 * std::pow(0.95, 24), 1e-20);
    p->OptimizParamDichotomie("C3", 2e-9, 100, 1, 100, true);
    EXPECT_EQ(p->C_n[3], 2e-9);
}

TEST(PassiveExtraction, PlateausOfFlatCurves) {
    auto p = CreatePassive(false);
    p->NbFreq = 200;
    p->FillFreqVector(1e5, 1e8, false);
    for (int i = 1; i <= 200; ++i) {
        p->Zliss_abs[i] = 1.2;
        p->Zliss_im[i] = -1 / (p->Puls[i] * 47e-9);
        p->Zliss_dm_im[i] = p->Puls[i] * 3.3e-6;
    }
    EXPECT_NEAR(p->ExtractResistorFromZre(1, 150, true, false), 1.2, 1e-12);
    EXPECT_NEAR(p->R0, 1.2, 1e-12);
    EXPECT_EQ(p->ind_Fres_min, 10);  // found at the first comparison
    EXPECT_EQ(p->ind_Fres_max, 148);  // extended 10 points at a time
    EXPECT_NEAR(p->ExtractCapaFromZimag(20, 120, true, false), 47e-9, 1e-20);
    EXPECT_NEAR(p->C0, 47e-9, 1e-20);
    EXPECT_LE(p->ind_Fcapa_min, 10);
    EXPECT_NEAR(p->ExtractInducDMFromZimag(1, 200, false, false), 3.3e-6, 1e-18);
    EXPECT_EQ(p->L0DM, 1e-9);  // no update asked
    EXPECT_EQ(p->ind_Finduc_dm_max, 183);  // the band is the last window compared
}

TEST(PassiveExtraction, NoPlateau) {
    auto p = CreatePassive(false);
    p->NbFreq = 200;
    p->FillFreqVector(1e5, 1e8, false);
    for (int i = 1; i <= 200; ++i) {
        p->Zliss_abs[i] = i * i;
        p->Zliss_im[i] = -1 / (p->Puls[i] * 1e-9 * i * i);
    }
    p->C0 = 5e-9;
    EXPECT_EQ(p->ExtractCapaFromZimag(1, 200, true, true), 0);
    EXPECT_EQ(p->C0, 0);
    for (int i = 1; i <= 200; ++i) p->Zliss_im[i] = p->Puls[i] * 1e-9 * i * i;
    EXPECT_EQ(p->ExtractInducFromZimag(1, 200, true, true), 0);
    EXPECT_EQ(p->L0, 1e-9);  // unchanged
    EXPECT_EQ(p->ExtractResistorFromZre(1, 200, true, false), 0);
    EXPECT_EQ(p->R0, 0);
    // Bands too narrow for two windows.
    for (int i = 1; i <= 200; ++i) p->Zliss_im[i] = -1 / (p->Puls[i] * 1e-9);
    EXPECT_EQ(p->ExtractCapaFromZimag(100, 117, false, false), 0);
    EXPECT_EQ(p->ExtractInducFromZimag(1, 18, false, false), 0);
    EXPECT_EQ(p->ExtractResistorFromZre(50, 50, false, false), 0);
}

}  // namespace
