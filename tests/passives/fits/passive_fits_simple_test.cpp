// The simple high-frequency fits: curves made by the model with known values
// are fitted back.
#include "passives/model/passive_model.h"
#include "passives/passive_fit_values.h"
#include "util/ui_port.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <tuple>
#include <vector>

namespace {

// A measurement of 1000 logarithmic points from fmin to fmax made by the model
// itself with the known values; the model then starts from its defaults.
std::unique_ptr<Passive> Measured(ComposantType kind, const Known& v, double fmin, double fmax) {
    auto p = CreatePassive(true);
    p->CompoType = kind;
    p->NbFreq = 1000;
    p->FillFreqVector(fmin, fmax, false);  // logarithmic
    SetValues(*p, v);
    EXPECT_TRUE(p->LaunchCalculModele(1, p->NbFreq));
    for (int i = 1; i <= p->NbFreq; ++i) p->Zmes[i] = p->Zsimu[i], p->Zmes_dm[i] = p->Zsimu_dm[i];
    p->Meas_loaded = true;
    p->ComputeZModule("Meas", kind == ComposantType::CMC ? 4 : 2);
    SetValues(*p, Known{});
    return p;
}

double Error(double got, double want) { return std::fabs(got / want - 1); }

TEST(PassiveFitsSimple, KnownCircuitsComeBack) {
    using K = ComposantType;
    struct Case {
        const char* what;
        K kind;
        Known values;
        double fmin, fmax;
        std::function<bool(Passive&)> fit;
        const char* message;
        // Element, field, relative tolerance: the series resistance of an
        // inductor barely shows in the modulus, so it comes back less closely.
        std::vector<std::tuple<const char*, double Passive::*, double>> checked;
    };
    const auto R0 = &Passive::R0, L0 = &Passive::L0, C0 = &Passive::C0, Rp0 = &Passive::Rp0;
    const std::vector<Case> cases = {
        {"MLCC", K::CeramicCapa, {.R0 = 0.012, .L0 = 0.8e-9, .C0 = 100e-9}, 1e4, 1e9,
         [](Passive& p) { return p.FitCeramicCapaModel_SimpleHF(); }, "Fitting done.",
         {{"C0", C0, 0.02}, {"L0", L0, 0.02}, {"R0", R0, 0.02}}},
        // Its capacitance plateau is found close to the resonance.
        {"small MLCC", K::CeramicCapa, {.R0 = 0.05, .L0 = 0.4e-9, .C0 = 10e-9}, 1e5, 3e9,
         [](Passive& p) { return p.FitCeramicCapaModel_SimpleHF(); }, "Fitting done.",
         {{"C0", C0, 0.02}, {"L0", L0, 0.02}, {"R0", R0, 0.02}}},
        {"aluminium capacitor", K::AluCapa, {.R0 = 0.05, .L0 = 12e-9, .C0 = 10e-6}, 100, 1e8,
         [](Passive& p) { return p.FitCeramicCapaModel_SimpleHF(); }, "Fitting done.",
         {{"C0", C0, 0.02}, {"L0", L0, 0.02}, {"R0", R0, 0.02}}},
        {"inductor", K::Inductor, {.R0 = 0.2, .L0 = 10e-6, .C0 = 2e-12, .Rp0 = 20000}, 1e4, 1e9,
         [](Passive& p) { return p.FitInductorModel_SimpleHF(false); }, "Fitting done.",
         {{"L0", L0, 0.02}, {"C0", C0, 0.02}, {"R0", R0, 0.1}, {"Rp0", Rp0, 0.02}}},
        {"ferrite bead", K::FerriteBead, {.R0 = 0.05, .L0 = 1e-6, .C0 = 1e-12, .Rp0 = 600}, 1e5, 3e9,
         [](Passive& p) { return p.FitFerriteModel_SimpleHF(); }, "Fitting done.", {{"L0", L0, 0.02}}},
        {"resistor", K::Resistor, {.R0 = 100, .L0 = 5e-9, .C0 = 0.2e-12}, 1e5, 1e10,
         [](Passive& p) { return p.FitResistorModel_SimpleHF(); }, "", {{"R0", R0, 0.01}}},
    };
    for (const Case& c : cases) {
        auto p = Measured(c.kind, c.values, c.fmin, c.fmax);
        Passive& q = *p;
        q.MessageStatusFitting.clear();
        const bool fitted = c.fit(q);
        ASSERT_TRUE(fitted) << c.what << ": " << q.MessageStatusFitting;
        EXPECT_EQ(q.MessageStatusFitting, c.message) << c.what;
        auto expected = CreatePassive(false);
        SetValues(*expected, c.values);
        for (const auto& [name, field, tolerance] : c.checked)
            EXPECT_LT(Error(q.*field, (*expected).*field), tolerance) << c.what << " " << name << " " << q.*field;
        // The final error over the whole grid is left in the error terms and the log.
        const double reported = q.Erreur_RMS_rel;
        EXPECT_LT(reported, 0.01) << c.what;
        EXPECT_EQ(q.DebugResultLines[q.NbDebugLines].rfind("Final error RMS (%) =", 0), 0u) << c.what;
        ASSERT_TRUE(q.LaunchCalculModele(1, q.NbFreq));
        EXPECT_EQ(q.Erreur_RMS_rel, reported) << c.what;
    }
}

// The differential-mode winding of a choke is tuned against its own error: the
// DM searches move their parameters to the known values.
TEST(PassiveFitsSimple, ChokeWindingsComeBack) {
    const Known v{.R0 = 0.3, .L0 = 1e-3, .C0 = 5e-12, .Rp0 = 30000, .R0Dm = 0.15, .L0DM = 4e-6, .C0DM = 8e-12, .Rp0DM = 20000};
    auto p = Measured(ComposantType::CMC, v, 1e3, 1e9);
    ASSERT_TRUE(p->FitCMCModel_SimpleHF());
    EXPECT_EQ(p->MessageStatusFitting, "Fitting done on ZDM.");
    const std::tuple<const char*, double, double, double> checked[] = {
        {"L0", p->L0, v.L0, 0.02},        {"Rp0", p->Rp0, v.Rp0, 0.02},    {"L0DM", p->L0DM, v.L0DM, 0.1},
        {"C0DM", p->C0DM, v.C0DM, 0.1},  {"Rp0DM", p->Rp0DM, v.Rp0DM, 0.1},
    };
    for (const auto& [name, got, want, tolerance] : checked) EXPECT_LT(Error(got, want), tolerance) << name << " " << got;
    EXPECT_LT(p->Erreur_dm_RMS_rel, 0.01);
    // A DM search measures the DM error: it moves off a wrong start.
    p->OptimizParamDichotomie("Rp0DM", 15000, 25, 1, p->NbFreq, true);
    EXPECT_GT(p->Rp0DM, 15000 * 1.1);
}

// A value out of range during a fit is repaired, reported in the fit log and
// the fit goes on; no box interrupts it.
TEST(PassiveFitsSimple, OutOfRangeValueIsRepairedInsideAFit) {
    RecordingUserPort ui;
    UserPort* saved = SetUi(&ui);
    auto p = Measured(ComposantType::CeramicCapa, {.R0 = 0.012, .L0 = 0.8e-9, .C0 = 100e-9}, 1e4, 1e9);
    p->ForceC0 = true;
    p->C0 = -1e-9;
    EXPECT_TRUE(p->FitCeramicCapaModel_SimpleHF());
    SetUi(saved);
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(p->C0, 1e-7);
    EXPECT_GT(p->L0, 0);
    bool logged = false;
    for (int i = 1; i <= p->NbDebugLines; ++i) logged |= p->DebugResultLines[i] == passive_messages::NegativeC0;
    EXPECT_TRUE(logged);
    // Outside a fit the check still asks the user.
    p->C0 = -1e-9;
    ui.Clear();
    SetUi(&ui);
    EXPECT_FALSE(p->VerifyModelParams());
    SetUi(saved);
    EXPECT_EQ(ui.boxes.size(), 1u);
}

}  // namespace
