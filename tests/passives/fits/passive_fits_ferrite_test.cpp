// The dispersion fit of ferrite beads and chokes: beads made by the model with
// known dispersion cells are fitted back.
#include "passives/model/passive_model.h"
#include "passives/passive_fit_values.h"
#include "util/eng_number.h"
#include "util/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

double Error(double got, double want) { return std::fabs(got / want - 1); }

// A measurement of 1000 logarithmic points from 100 kHz to 3 GHz made by the
// dispersion model with the given cells; the cells are then cleared.
std::unique_ptr<Passive> MeasuredBead(ComposantType kind, const std::function<void(Passive&)>& cells) {
    auto p = CreatePassive(true);
    p->CompoType = kind;
    p->ModelCompoType = ModeleComposantType::SimpleHF_ur_disp;
    p->NbFreq = 1000;
    p->FillFreqVector(1e5, 3e9, false);
    SetValues(*p, {.R0 = 0.05, .C0 = 1e-12, .Rp0 = 2, .R0Dm = 0.1, .L0DM = 2e-6, .C0DM = 3e-12, .Rp0DM = 5000});
    cells(*p);
    EXPECT_TRUE(p->LaunchCalculModele(1, p->NbFreq));
    for (int i = 1; i <= p->NbFreq; ++i) p->Zmes[i] = p->Zsimu[i], p->Zmes_dm[i] = p->Zsimu_dm[i];
    p->Meas_loaded = true;
    p->ComputeZModule("Meas", kind == ComposantType::CMC ? 4 : 2);
    p->NbFerrite_RL_Cells = p->NbFerrite_RC_L_Cells = 0;
    SetValues(*p, Known{});
    return p;
}

// An element of the cell of largest inductance among the R-L cells (or the
// R-C-L cells): the fit may add a cell far smaller than the one it finds, for
// what its estimates of R0 and C0 leave or for the noise of the arithmetic.
double OfDominant(const Passive& p, const CellArray Passive::*element, bool rl) {
    const CellArray& L = rl ? p.L_RLFerrite_n : p.L_RC_LFerrite_n;
    const int count = rl ? p.NbFerrite_RL_Cells : p.NbFerrite_RC_L_Cells;
    int best = 1;
    for (int m = 2; m <= count; ++m)
        if (L[m] > L[best]) best = m;
    return (p.*element)[best];
}
double DebyeR(const Passive& p) { return OfDominant(p, &Passive::R_RLFerrite_n, true); }
double DebyeL(const Passive& p) { return OfDominant(p, &Passive::L_RLFerrite_n, true); }

struct Checked {
    const char* name;
    std::function<double(const Passive&)> got;
    double want;
};

TEST(PassiveFitsFerrite, DispersionCellsComeBack) {
    struct Case {
        const char* what;
        ComposantType kind;
        std::function<void(Passive&)> cells;
        std::function<bool(Passive&)> fit;
        bool forced;  // the user fixes R0 and C0 at their known values
        bool rl, rcl;  // cells of each kind expected
        std::vector<Checked> checked;
    };
    const std::vector<Case> cases = {
        {"Debye bead", ComposantType::FerriteBead,
         [](Passive& p) { p.NbFerrite_RL_Cells = 1, p.R_RLFerrite_n[1] = 500, p.L_RLFerrite_n[1] = 1e-6; },
         [](Passive& p) { return p.FitFerriteModel_DispersionModel(); }, false, true, false,
         {{"R", DebyeR, 500}, {"L", DebyeL, 1e-6}}},
        {"Lorentz bead", ComposantType::FerriteBead,
         [](Passive& p) {
             p.NbFerrite_RC_L_Cells = 1, p.R_RC_LFerrite_n[1] = 20, p.L_RC_LFerrite_n[1] = 1e-6,
             p.C_RC_LFerrite_n[1] = 50e-12;
         },
         [](Passive& p) { return p.FitFerriteModel_DispersionModel(); }, true, false, true,
         {{"R", [](const Passive& p) { return OfDominant(p, &Passive::R_RC_LFerrite_n, false); }, 20},
          {"L", [](const Passive& p) { return OfDominant(p, &Passive::L_RC_LFerrite_n, false); }, 1e-6},
          {"C", [](const Passive& p) { return OfDominant(p, &Passive::C_RC_LFerrite_n, false); }, 50e-12}}},
        {"choke", ComposantType::CMC,
         [](Passive& p) { p.NbFerrite_RL_Cells = 1, p.R_RLFerrite_n[1] = 500, p.L_RLFerrite_n[1] = 1e-6; },
         [](Passive& p) { return p.FitCMCModel_DispersionModel(); }, false, true, false,
         {{"R", DebyeR, 500}, {"L", DebyeL, 1e-6},
          {"L0DM", [](const Passive& p) { return p.L0DM; }, 2e-6}}},
    };
    for (const Case& c : cases) {
        auto p = MeasuredBead(c.kind, c.cells);
        if (c.forced) p->ForceR0 = p->ForceC0 = true, p->R0 = 0.05, p->C0 = 1e-12;
        const bool fitted = c.fit(*p);
        ASSERT_TRUE(fitted) << c.what << ": " << p->MessageStatusFitting;
        EXPECT_EQ(p->CompoType, c.kind) << c.what;
        EXPECT_EQ(p->ModelCompoType, ModeleComposantType::SimpleHF_ur_disp) << c.what;
        EXPECT_EQ(p->NbFerrite_RL_Cells >= 1, c.rl) << c.what;
        EXPECT_EQ(p->NbFerrite_RC_L_Cells >= 1, c.rcl) << c.what;
        for (const Checked& k : c.checked) EXPECT_LT(Error(k.got(*p), k.want), 0.02) << c.what << " " << k.name << " " << k.got(*p);
        ASSERT_TRUE(p->LaunchCalculModele(1, p->NbFreq));
        EXPECT_LT(p->Erreur_RMS_rel, 0.01) << c.what;
    }
}

// Curves without an inductive stretch fail before anything is fitted; a
// missing measurement fails without a message.
TEST(PassiveFitsFerrite, NoInductiveBehaviour) {
    struct Case {
        const char* what;
        int inductiveFrom;  // first index with a positive imaginary part; beyond the grid: none
        bool loaded;
        const char* message;
    };
    const Case cases[] = {
        {"capacitive everywhere", 101, true, "No inductive behaviour found. Fitting failed !"},
        {"inductive at the last point only", 100, true, "No inductive behaviour found. Fitting failed !"},
        {"no measurement", 1, false, "untouched"},
    };
    for (const Case& c : cases) {
        auto p = CreatePassive(true);
        p->CompoType = ComposantType::FerriteBead;
        p->ModelCompoType = ModeleComposantType::SimpleHF_ur_disp;
        p->NbFreq = 100;
        p->FillFreqVector(1e6, 1e9, false);
        for (int i = 1; i <= p->NbFreq; ++i) p->Zmes[i] = MakeComplex(1, i >= c.inductiveFrom ? 50 : -50);
        p->ComputeZModule("Meas", 2);
        p->Meas_loaded = c.loaded;
        p->Simu_Loaded = true;
        p->Rp0 = 123;
        p->NbFerrite_RL_Cells = 2;
        p->MessageStatusFitting = "untouched";
        EXPECT_FALSE(p->FitFerriteModel_DispersionModel()) << c.what;
        EXPECT_EQ(p->MessageStatusFitting, c.message) << c.what;
        EXPECT_EQ(p->Rp0, 123) << c.what;
        EXPECT_EQ(p->NbFerrite_RL_Cells, 2) << c.what;
    }
}

// A parallel resistance fixed by the user is neither cleared nor tuned.
TEST(PassiveFitsFerrite, FixedParallelResistanceStays) {
    auto p = MeasuredBead(ComposantType::FerriteBead, [](Passive& q) {
        q.NbFerrite_RL_Cells = 1, q.R_RLFerrite_n[1] = 500, q.L_RLFerrite_n[1] = 1e-6;
    });
    p->ForceRp0 = true;
    p->Rp0 = 2;  // the bead's own
    ASSERT_TRUE(p->FitFerriteModel_DispersionModel());
    EXPECT_EQ(p->Rp0, 2);
    EXPECT_LT(Error(DebyeL(*p), 1e-6), 0.02);
    // Nothing recomputed the impedance after the scan: up to the resonance it is
    // the fitted function with C0 and without R0, above it 0.
    const int k = p->indRes / 2;
    EXPECT_LT(ComplexAbs(ComplexSub(ComplexAdd(p->Zsimu[k], MakeComplex(p->R0, 0)), p->Zmes[k])),
              0.01 * ComplexAbs(p->Zmes[k]));
    EXPECT_EQ(ComplexAbs(p->Zsimu[p->indRes + 1]), 0);
    EXPECT_EQ(ComplexAbs(p->Zsimu[p->NbFreq]), 0);
    // The log reports the cells
    bool logged = false;
    for (int i = 1; i + 3 < p->NbDebugLines; ++i)
        logged |= p->DebugResultLines[i] == "Ferrite dispersion model:" &&
                  p->DebugResultLines[i + 3] == "Nb de cellules R//L = " + std::to_string(p->NbFerrite_RL_Cells);
    EXPECT_TRUE(logged);
    // and ends with the error of the fitted circuit over the whole grid.
    ASSERT_TRUE(p->LaunchCalculModele(1, p->NbFreq));
    EXPECT_EQ(p->DebugResultLines[p->NbDebugLines], "Final error RMS (%) =" + FormatFixed(100 * p->Erreur_RMS_rel, 2));
}

// The root searches of the fit start from random points: the fit gives the
// same cells in the same order whatever the program's generator holds, and
// leaves the generator as it found it.
TEST(PassiveFitsFerrite, RepeatableWhateverTheGenerator) {
    std::vector<std::vector<double>> runs;
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        auto p = MeasuredBead(ComposantType::FerriteBead, [](Passive& q) {
            q.NbFerrite_RL_Cells = 1, q.R_RLFerrite_n[1] = 500, q.L_RLFerrite_n[1] = 1e-6;
        });
        SetRandomSeed(seed);
        ASSERT_TRUE(p->FitFerriteModel_DispersionModel());
        const double next = Random();
        SetRandomSeed(seed);
        EXPECT_EQ(next, Random()) << seed;
        std::vector<double> cells;
        for (int m = 1; m <= p->NbFerrite_RL_Cells; ++m) cells.push_back(p->R_RLFerrite_n[m]), cells.push_back(p->L_RLFerrite_n[m]);
        runs.push_back(cells);
    }
    ASSERT_GE(runs[0].size(), 4u);  // at least two cells, so that their order shows
    // Equal to the last bit: root searches from other start points end elsewhere
    // within their tolerance.
    EXPECT_EQ(runs[1], runs[0]);
    EXPECT_EQ(runs[2], runs[0]);
}

}  // namespace
