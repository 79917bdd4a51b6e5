// The multi-resonant fits: capacitors and inductors with secondary cells made by
// the model are fitted back; the cell prefits and the Nelder-Mead refinement.
#include "passives/model/passive_model.h"
#include "passives/passive_fit_values.h"
#include "util/ui_port.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr double Pi = std::numbers::pi;

// The capacitance resonating with L at f.
double Resonant(double f, double L) { return 1 / (4 * Pi * Pi * f * f * L); }

using Cells = std::function<void(Passive&)>;

// A measurement of n logarithmic points made by the multi-resonant model of the
// kind with the cells `cells` sets; the model then starts from the defaults of
// a fresh one.
std::unique_ptr<Passive> Measured(ComposantType kind, const Known& v, const Cells& cells, double fmin, double fmax,
                                  int n) {
    auto p = CreatePassive(true);
    p->CompoType = kind;
    p->ModelCompoType = ModeleComposantType::MultiResonant;
    p->NbFreq = n;
    p->FillFreqVector(fmin, fmax, false);
    SetValues(*p, v);
    cells(*p);
    EXPECT_TRUE(p->LaunchCalculModele(1, p->NbFreq));
    for (int i = 1; i <= p->NbFreq; ++i) p->Zmes[i] = p->Zsimu[i], p->Zmes_dm[i] = p->Zsimu_dm[i];
    p->Meas_loaded = true;
    p->ComputeZModule("Meas", kind == ComposantType::CMC ? 4 : 2);
    const auto fresh = CreatePassive(false);
    SetValues(*p, Known{});
    p->NbCellSecond = p->NbCellSecondDM = 0;
    p->C_n = fresh->C_n, p->L_n = fresh->L_n, p->R_n = fresh->R_n, p->Rp_n = fresh->Rp_n;
    p->C_n_DM = fresh->C_n_DM, p->L_n_DM = fresh->L_n_DM, p->Rp_n_DM = fresh->Rp_n_DM;
    return p;
}

// The RMS over the whole grid of the relative difference of the model's and the
// measured moduli (CM, or DM).
double RelativeRms(Passive& p, bool dm = false) {
    EXPECT_TRUE(p.LaunchCalculModele(1, p.NbFreq));
    double sum = 0;
    for (int i = 1; i <= p.NbFreq; ++i) {
        const double r = (dm ? p.Zsimu_dm_abs[i] / p.Zmes_dm_abs[i] : p.Zsimu_abs[i] / p.Zmes_abs[i]) - 1;
        sum += r * r;
    }
    return std::sqrt(sum / p.NbFreq);
}

double Error(double got, double want) { return std::fabs(got / want - 1); }

// An inductor with five cells whose inductances fall by five from cell to cell,
// each peak above the series resonance before it.
constexpr double InductorL[] = {500e-9, 100e-9, 20e-9, 4e-9, 0.8e-9};
constexpr double InductorPeak[] = {300e6, 1.2e9, 5e9, 20e9, 80e9};
constexpr double InductorRp[] = {2000, 1500, 1000, 800, 600};
void FiveInductorCells(Passive& q) {
    q.NbCellSecond = 5;
    for (int k = 1; k <= 5; ++k)
        q.L_n[k] = InductorL[k - 1], q.C_n[k] = Resonant(InductorPeak[k - 1], InductorL[k - 1]), q.Rp_n[k] = InductorRp[k - 1];
}
const Known InductorPrimary{.R0 = 0.2, .L0 = 10e-6, .C0 = 2e-12, .Rp0 = 20000};

// Known capacitors and inductors come back: every cell with its own secondary
// events within a few per cent, the whole curve within a few per cent, the
// final error in the log, and no box during the fit.
TEST(PassiveFitsMulti, KnownNetworksComeBack) {
    struct Case {
        const char* what;
        ComposantType kind;
        Known primary;
        Cells cells;
        double fmin, fmax;
        std::function<bool(Passive&)> fit;
        int nbCells;
        int checkedCells;  // cells 1..checkedCells have both their events in the band
        double cellTolerance, rms;
    };
    const std::vector<Case> cases = {
        {"two-cell capacitor", ComposantType::CeramicCapa, {.R0 = 0.01, .L0 = 1e-9, .C0 = 100e-9},
         [](Passive& q) {
             q.NbCellSecond = 2;
             q.L_n[1] = 0.2e-9, q.C_n[1] = 1e-9, q.R_n[1] = 0.05;
             q.L_n[2] = 0.05e-9, q.C_n[2] = 0.1e-9, q.R_n[2] = 0.1;
         },
         1e4, 5e9, [](Passive& p) { return p.FitCeramicCapaModel_MultiResonant(); }, 2, 2, 0.05, 0.03},
        {"five-cell inductor", ComposantType::Inductor, InductorPrimary, FiveInductorCells, 1e5, 1e11,
         [](Passive& p) { return p.FitInductorModel_MultiResonant(); }, 5, 4, 0.05, 0.05},
    };
    for (const Case& c : cases) {
        auto made = Measured(c.kind, c.primary, c.cells, c.fmin, c.fmax, 1000);
        auto truth = CreatePassive(false);
        c.cells(*truth);
        RecordingUserPort ui;
        UserPort* saved = SetUi(&ui);
        const bool fitted = c.fit(*made);
        SetUi(saved);
        Passive& p = *made;
        ASSERT_TRUE(fitted) << c.what << ": " << p.MessageStatusFitting;
        EXPECT_TRUE(ui.boxes.empty()) << c.what;
        EXPECT_EQ(p.NbCellSecond, c.nbCells) << c.what;
        for (int k = 1; k <= c.checkedCells; ++k) {
            EXPECT_LT(Error(p.L_n[k], truth->L_n[k]), c.cellTolerance) << c.what << " L" << k << " " << p.L_n[k];
            EXPECT_LT(Error(p.C_n[k], truth->C_n[k]), c.cellTolerance) << c.what << " C" << k << " " << p.C_n[k];
        }
        // The fit ends with the error terms of the whole grid.
        const double reported = p.Erreur_RMS_rel;
        EXPECT_LT(RelativeRms(p), c.rms) << c.what;
        EXPECT_EQ(p.Erreur_RMS_rel, reported) << c.what;
    }
}

// A choke: the CM winding as an inductor, then the DM winding on its own data,
// its cells tuned against the DM modulus.
TEST(PassiveFitsMulti, ChokeWindingsComeBack) {
    const Known v{.R0 = 0.2, .L0 = 10e-6, .C0 = 2e-12, .Rp0 = 20000, .R0Dm = 0.1, .L0DM = 2e-6, .C0DM = 5e-12, .Rp0DM = 8000};
    auto p = Measured(
        ComposantType::CMC, v,
        [](Passive& q) {
            FiveInductorCells(q);
            q.NbCellSecondDM = 2;
            q.L_n_DM[1] = 200e-9, q.C_n_DM[1] = Resonant(400e6, 200e-9), q.Rp_n_DM[1] = 1500;
            q.L_n_DM[2] = 30e-9, q.C_n_DM[2] = Resonant(2e9, 30e-9), q.Rp_n_DM[2] = 900;
        },
        1e5, 1e11, 1000);
    ASSERT_TRUE(p->FitCMCModel_MultiResonant()) << p->MessageStatusFitting;
    EXPECT_EQ(p->NbCellSecond, 5);
    EXPECT_EQ(p->NbCellSecondDM, 2);
    EXPECT_LT(Error(p->L_n_DM[1], 200e-9), 0.05) << p->L_n_DM[1];
    EXPECT_LT(Error(p->Rp_n_DM[1], 1500), 0.1) << p->Rp_n_DM[1];
    EXPECT_LT(RelativeRms(*p), 0.05);
    EXPECT_LT(RelativeRms(*p, true), 0.05);
}

// A capacitor whose curve has no secondary anti-resonance keeps the simple
// fit's model: no cell, result true.
TEST(PassiveFitsMulti, CapacitorWithoutSecondaryEventsIsTheSimpleFit) {
    const Known v{.R0 = 0.012, .L0 = 0.8e-9, .C0 = 100e-9};
    auto p = Measured(ComposantType::CeramicCapa, v, [](Passive&) {}, 1e4, 1e9, 1000);
    auto simple = Measured(ComposantType::CeramicCapa, v, [](Passive&) {}, 1e4, 1e9, 1000);
    simple->ModelCompoType = ModeleComposantType::SimpleHF;
    ASSERT_TRUE(p->FitCeramicCapaModel_MultiResonant());
    ASSERT_TRUE(simple->FitCeramicCapaModel_SimpleHF());
    EXPECT_EQ(p->NbCellSecond, 0);
    EXPECT_EQ(p->ModelCompoType, ModeleComposantType::MultiResonant);
    EXPECT_EQ(p->C0, simple->C0);
    EXPECT_EQ(p->L0, simple->L0);
    EXPECT_EQ(p->R0, simple->R0);
    EXPECT_EQ(p->MessageStatusFitting, simple->MessageStatusFitting);
}

// A model on a 100-point grid whose smoothed modulus is 2 ohms everywhere.
std::unique_ptr<Passive> FlatModel(ComposantType kind) {
    auto p = CreatePassive(true);
    p->CompoType = kind;
    p->ModelCompoType = ModeleComposantType::MultiResonant;
    p->NbFreq = 100;
    p->FillFreqVector(1e6, 1e9, false);
    p->Meas_loaded = p->Simu_Loaded = true;
    for (int i = 1; i <= 100; ++i) p->Zliss_abs[i] = 2;
    return p;
}

// A search whose objective does not depend on its parameters (cell 1 of a model
// without cells): V1 is both best and worst, every reflection lands on V2, the
// search runs out of steps, returns the start and leaves the model at V2.
TEST(PassiveFitsMulti, NelderMeadOnAFlatObjective) {
    auto p = FlatModel(ComposantType::CeramicCapa);
    p->NbCellSecond = 0;
    const Point2DType best = p->Zfit_NelderMead_2params({3e-9, 2e-12}, "L1", "C1", 1, 100, 80, 1e-11, false);
    EXPECT_EQ(best.x, 3e-9);
    EXPECT_EQ(best.y, 2e-12);
    EXPECT_DOUBLE_EQ(p->L_n[1], 1.2 * 3e-9);
    EXPECT_DOUBLE_EQ(p->C_n[1], 0.8 * 2e-12);
    ASSERT_EQ(p->NbDebugLines, 3);
    EXPECT_EQ(p->DebugResultLines[1], "Optim ofL1 C1:");
    EXPECT_EQ(p->DebugResultLines[2], "Optimum Not Found");
    EXPECT_EQ(p->DebugResultLines[3].rfind("Nb step=80, eps=", 0), 0u) << p->DebugResultLines[3];
}

// A cell refinement stores the point the search returned, not the vertex it
// evaluated last; a cell beyond the model's or an empty band changes nothing.
TEST(PassiveFitsMulti, CellRefinementStoresTheBestPoint) {
    auto p = Measured(ComposantType::Inductor, InductorPrimary, FiveInductorCells, 1e5, 1e11, 400);
    p->SmoothMeasResults(9);
    SetValues(*p, InductorPrimary);
    FiveInductorCells(*p);
    p->NbCellSecond = 2;
    const double L1 = p->L_n[1] * 1.3, C1 = p->C_n[1] * 0.8;
    const Point2DType best = p->Zfit_NelderMead_2params({L1, C1}, "L1", "C1", 150, 300, 80, 1e-11, false);
    EXPECT_FALSE(p->L_n[1] == best.x && p->C_n[1] == best.y);
    ASSERT_TRUE(p->Optimiz_RLC_SecondaryCell_Induc(1, 150, 300, 0, L1, C1, false));
    EXPECT_EQ(p->L_n[1], best.x);
    EXPECT_EQ(p->C_n[1], best.y);

    const double before[] = {p->L_n[3], p->C_n[3], p->L_n[1], p->C_n[1]};
    EXPECT_FALSE(p->Optimiz_RLC_SecondaryCell_Induc(3, 150, 300, 0, 1e-9, 1e-12, false));
    EXPECT_FALSE(p->Optimiz_RLC_SecondaryCell_Capa(1, 300, 300, 0, 1e-9, 1e-12));
    EXPECT_FALSE(p->Optimiz_RLC_SecondaryCell_Induc(1, 150, 300, 0, 1e-9, 1e-12, true));  // no DM cell
    const double after[] = {p->L_n[3], p->C_n[3], p->L_n[1], p->C_n[1]};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(after[i], before[i]) << i;
}

// The closed-form cells. A capacitor with two anti-resonances and one
// resonance: cell 2 resonates at four times the last frequency and takes its
// resistance from the anti-resonance modulus; an inductor with one resonance
// and no anti-resonance gets 1e-15 F and the primary Rp0.
TEST(PassiveFitsMulti, CellPrefits) {
    auto c = FlatModel(ComposantType::CeramicCapa);
    c->L0 = 1e-9, c->R0 = 0.01;
    c->NbResoSecond = 1, c->NbAntiResoSecond = 2, c->NbCellSecond = 2;
    c->Fanti_res_n[1] = 100e6, c->Fres_n[1] = 300e6, c->Fanti_res_n[2] = 600e6;
    c->indFanti_res_n[1] = 30, c->indFres_n[1] = 50, c->indFanti_res_n[2] = 70;
    c->Zliss_abs[50] = 0.07, c->Zliss_abs[70] = 4;
    c->Prefit_RLC_SecondaryCell_Capa(1, 2);
    const double C1 = Resonant(100e6, 1e-9), L1 = Resonant(300e6, C1);
    const double Lp = 1e-9 * L1 / (1e-9 + L1), C2 = Resonant(600e6, Lp);
    const double expected[][2] = {{c->C_n[1], C1}, {c->L_n[1], L1}, {c->R_n[1], 0.07}, {c->C_n[2], C2},
                                  {c->L_n[2], Resonant(4e9, C2)}, {c->R_n[2], Lp / C2 / 4 - 0.01}};
    for (const auto& [got, want] : expected) EXPECT_NEAR(got / want, 1, 1e-12) << got;

    auto l = FlatModel(ComposantType::Inductor);
    l->C0 = 2e-12, l->Rp0 = 5000;
    l->NbResoSecond = 1, l->NbAntiResoSecond = 0, l->NbCellSecond = 1;
    l->Fres_n[1] = 200e6;
    l->Prefit_RLC_SecondaryCell_Induc(1, 1);
    EXPECT_EQ(l->C_n[1], 1e-15);
    EXPECT_EQ(l->Rp_n[1], 5000);
    EXPECT_NEAR(l->L_n[1] / Resonant(200e6, 2e-12), 1, 1e-12);
}

// A prefit step that would leave a cell element out of its range clamps it and
// the fit goes on: a branch resistance stops at 0, and the first inductor cell,
// reduced by the inductance of the others, stays above 0 (here the closely
// spaced events make the others' sum larger than the first cell's own).
TEST(PassiveFitsMulti, PrefitKeepsCellsInRange) {
    auto c = FlatModel(ComposantType::CeramicCapa);
    c->L0 = 1e-9, c->R0 = 0.01;
    c->NbResoSecond = 0, c->NbAntiResoSecond = 1, c->NbCellSecond = 1;
    c->Fanti_res_n[1] = 100e6, c->indFanti_res_n[1] = 30;
    c->Zliss_abs[30] = 1e6;  // (Lp / C) / |Z| far below R0
    c->Prefit_RLC_SecondaryCell_Capa(1, 1);
    EXPECT_EQ(c->R_n[1], 0);

    auto l = FlatModel(ComposantType::Inductor);
    l->C0 = 2e-12;
    const double fres[] = {138.15e6, 261.38e6, 508.94e6, 970.29e6, 1944.2e6};
    const double fanti[] = {148.91e6, 298.19e6, 596.40e6, 1192.15e6};
    l->NbResoSecond = 5, l->NbAntiResoSecond = 4, l->NbCellSecond = 5;
    for (int q = 1; q <= 5; ++q) l->Fres_n[q] = fres[q - 1];
    for (int q = 1; q <= 4; ++q) l->Fanti_res_n[q] = fanti[q - 1], l->indFanti_res_n[q] = 10 * q;
    l->Prefit_RLC_SecondaryCell_Induc(1, 5);
    for (int q = 1; q <= 5; ++q) {
        EXPECT_GT(l->L_n[q], 0) << q;
        EXPECT_GT(l->C_n[q], 0) << q;
    }
}

// A Nelder-Mead trial point that leaves the valid range is moved back into it:
// a cell that the measurement does not hold is driven towards a vanishing
// capacitance, and its values stay above 0 throughout.
TEST(PassiveFitsMulti, CellSearchKeepsValuesPositive) {
    auto p = Measured(ComposantType::CeramicCapa, {.R0 = 0.012, .L0 = 0.8e-9, .C0 = 100e-9}, [](Passive&) {}, 1e4,
                      1e9, 400);
    p->SmoothMeasResults(9);
    SetValues(*p, {.R0 = 0.012, .L0 = 0.8e-9, .C0 = 100e-9});
    p->NbCellSecond = 1;
    p->R_n[1] = 0.1;
    ASSERT_TRUE(p->Optimiz_RLC_SecondaryCell_Capa(1, 1, 400, 0.1, 1e-9, 1e-12));
    EXPECT_GT(p->L_n[1], 0);
    EXPECT_GT(p->C_n[1], 0);
    EXPECT_LT(p->C_n[1], 1e-12);
}

}  // namespace
