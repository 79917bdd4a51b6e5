// The passive model's defaults, grid, parameter names and checks.
#include "passives/model/passive_model.h"

#include "util/ui_port.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

// True when SetParamModel accepts a name followed by a value; the static_assert uses it to show
// that the argument order cannot be swapped.
template <typename N, typename V>
concept CanSetParam = requires(Passive& q, N n, V v) { q.SetParamModel(n, v); };

// Captures warning boxes in ui for the duration of each test and restores the previous UI
// afterwards.
class PassiveModel : public ::testing::Test {
protected:
    void SetUp() override { previous_ = SetUi(&ui); }
    void TearDown() override { SetUi(previous_); }
    RecordingUserPort ui;
    std::unique_ptr<Passive> p = CreatePassive(false);

private:
    UserPort* previous_ = nullptr;
};

TEST_F(PassiveModel, FreshObjectHoldsTheDefaults) {
    EXPECT_EQ(p->CompoType, ComposantType::Resistor);
    EXPECT_EQ(p->ModelCompoType, ModeleComposantType::SimpleHF);
    const double primaries[][2] = {{p->C0, 1e-7},   {p->L0, 1e-9},   {p->R0, 0.01},   {p->Rp0, 1e4},
                                   {p->C0DM, 1e-7}, {p->L0DM, 1e-9}, {p->R0Dm, 0.01}, {p->Rp0DM, 1e4}};
    for (const auto& [got, want] : primaries) EXPECT_EQ(got, want);
    EXPECT_EQ(p->C_n[5], 1e-10);
    EXPECT_EQ(p->Rp_n_DM[1], 0);
    EXPECT_EQ(p->Cesr_n[3], 1e-6);
    EXPECT_EQ(p->C_RC_LFerrite_n[2], 1e-11);
    // All cell counts and the grid size start at zero.
    EXPECT_EQ(p->NbCellSecond + p->NbCellSecondDM + p->NbESR_RC_Cells + p->NbESR_RL_Cells + p->NbFerrite_RL_Cells +
                  p->NbFerrite_RC_L_Cells + p->NbFreq,
              0);
    EXPECT_TRUE(p->FreqLinOrLog);
    EXPECT_FALSE(p->Meas_loaded || p->Simu_Loaded);
    // Valid indices run from 1 to 2001; index 0 and anything past 2001 throw.
    EXPECT_THROW(p->Freq[0], RangeError);
    EXPECT_THROW(p->Freq[2002], RangeError);
}

TEST_F(PassiveModel, FrequencyGrid) {
    struct Case {
        int points;
        double fmin, fmax;
        bool linear, ok;
        int count;
        double first, last;
    };
    // Zero points means the full 2001, and 5000 is clamped to 2001. A log grid refuses fmin = 0,
    // and any grid refuses a negative fmin; on refusal the count stays and Freq[1] stays 0. fmin
    // above fmax gives a descending grid.
    const Case cases[] = {
        {1000, 1e5, 1e9, false, true, 1000, 1e5, 1e9}, {0, 1e5, 1e9, false, true, 2001, 1e5, 1e9},
        {5000, 1, 2001, true, true, 2001, 1, 2001},    {11, 0, 10, true, true, 11, 0, 10},
        {11, 0, 10, false, false, 11, 0, 0},           {11, -1, 10, true, false, 11, 0, 0},
        {3, 30, 10, true, true, 3, 30, 10},
    };
    for (const Case& c : cases) {
        p = CreatePassive(false);
        p->NbFreq = c.points;
        EXPECT_EQ(p->FillFreqVector(c.fmin, c.fmax, c.linear), c.ok) << c.points << " " << c.fmin;
        EXPECT_EQ(p->NbFreq, c.count);
        EXPECT_NEAR(p->Freq[1], c.first, 1e-9 * c.first);
        EXPECT_NEAR(p->Freq[c.count], c.last, 1e-9 * c.last);
        EXPECT_DOUBLE_EQ(p->Puls[c.count], 2 * M_PI * p->Freq[c.count]);
    }
    p->NbFreq = 1000;
    p->FillFreqVector(1e5, 1e9, false);
    // Four decades over 999 steps give a constant ratio of 10^(4/999).
    EXPECT_NEAR(p->Freq[2] / p->Freq[1], std::pow(10.0, 4.0 / 999), 1e-12);
    EXPECT_FALSE(p->FreqLinOrLog);
    p->NbFreq = 0;
    EXPECT_FALSE(p->ComputePulsation());
}

TEST_F(PassiveModel, NearestGridIndex) {
    p->NbFreq = 5;
    p->FillFreqVector(10, 50, true);
    // The grid is 10, 20, 30, 40, 50. Ties go to the lower index (15 gives 1, 35 gives 3), and
    // values outside the range clamp to the end points.
    const std::pair<double, int> cases[] = {{0, 1}, {10, 1}, {15, 1}, {15.1, 2}, {24.9, 2}, {35, 3}, {49, 5}, {99, 5}};
    for (const auto& [f, i] : cases) EXPECT_EQ(p->GetIndiceFreq(f), i) << f;
}

TEST_F(PassiveModel, ParametersByName) {
    struct Case {
        const char* name;
        std::function<double&(Passive&)> field;
    };
    // Names are a letter prefix, with DM and ESR or ferrite branch forms, followed by a cell
    // number 1 to 5. Index 0 is valid only for the primary values.
    const Case cases[] = {
        {"C0", [](Passive& q) -> double& { return q.C0; }},
        {"R0DM", [](Passive& q) -> double& { return q.R0Dm; }},
        {"Rp0DM", [](Passive& q) -> double& { return q.Rp0DM; }},
        {"C2", [](Passive& q) -> double& { return q.C_n[2]; }},
        {"CDM5", [](Passive& q) -> double& { return q.C_n_DM[5]; }},
        {"L1", [](Passive& q) -> double& { return q.L_n[1]; }},
        {"LDM3", [](Passive& q) -> double& { return q.L_n_DM[3]; }},
        {"R4", [](Passive& q) -> double& { return q.R_n[4]; }},
        {"RDM2", [](Passive& q) -> double& { return q.R_n_DM[2]; }},
        {"Rp3", [](Passive& q) -> double& { return q.Rp_n[3]; }},
        {"RpDM1", [](Passive& q) -> double& { return q.Rp_n_DM[1]; }},
        {"ESR_RC_R2", [](Passive& q) -> double& { return q.RCesr_n[2]; }},
        {"ESR_RC_C4", [](Passive& q) -> double& { return q.Cesr_n[4]; }},
        {"ESR_RL_R1", [](Passive& q) -> double& { return q.RLesr_n[1]; }},
        {"ESR_RL_L5", [](Passive& q) -> double& { return q.Lesr_n[5]; }},
        {"Ferrite_RL_R2", [](Passive& q) -> double& { return q.R_RLFerrite_n[2]; }},
        {"Ferrite_RL_L1", [](Passive& q) -> double& { return q.L_RLFerrite_n[1]; }},
        {"Ferrite_RCL_R1", [](Passive& q) -> double& { return q.R_RC_LFerrite_n[1]; }},
        {"Ferrite_RCL_L4", [](Passive& q) -> double& { return q.L_RC_LFerrite_n[4]; }},
        {"Ferrite_RCL_C3", [](Passive& q) -> double& { return q.C_RC_LFerrite_n[3]; }},
    };
    for (const Case& c : cases) {
        p = CreatePassive(false);
        p->SetParamModel(c.name, 42.5);
        EXPECT_EQ(c.field(*p), 42.5) << c.name;
    }
    // Refused: too short, not a number, outside 1..5; ignored: no branch.
    for (const char* bad : {"C6", "C0x", "C", "R", "Rp", "L", "CDM", "ESR_RC", "Ferrite", "Ferrite_RCL_C", "Cx1"})
        EXPECT_THROW(p->SetParamModel(bad, 1.0), RangeError) << bad;
    p = CreatePassive(false);
    // An unknown prefix, or an element letter the branch lacks, is silently ignored; the three
    // checked defaults show nothing was written.
    for (const char* none : {"X1", "ESR_RX_R1", "ESR_RC_L1", "Ferrite_RX_R1", "Ferrite_RL_C1"}) p->SetParamModel(none, 7.0);
    EXPECT_EQ(p->RCesr_n[1], 0.1);
    EXPECT_EQ(p->Cesr_n[1], 1e-6);
    EXPECT_EQ(p->R_RLFerrite_n[1], 100);
    static_assert(CanSetParam<const char*, double> && !CanSetParam<double, const char*>);
}

TEST_F(PassiveModel, PrimaryValueChecksRepairTheFirstBadValue) {
    using namespace passive_messages;
    struct Case {
        double Passive::*field;
        double bad, repaired;
        const char* message;  // nullptr: silent, the check passes
    };
    // A negative value is reset to its default with an OK/Cancel warning and the check fails. A
    // zero capacitance is replaced by 1e-18 F silently and the check passes.
    const Case cases[] = {
        {&Passive::C0, -1, 1e-7, NegativeC0},      {&Passive::C0, 0, 1e-18, nullptr},
        {&Passive::L0, -1, 1e-9, NegativeL0},      {&Passive::R0, -1, 0.01, NegativeR0},
        {&Passive::Rp0, -1, 1e4, NegativeRp0},     {&Passive::C0DM, -1, 1e-7, NegativeC0DM},
        {&Passive::C0DM, 0, 1e-18, nullptr},       {&Passive::L0DM, -1, 1e-9, NegativeL0DM},
        {&Passive::R0Dm, -1, 0.01, NegativeR0DM},  {&Passive::Rp0DM, -1, 1e4, NegativeRp0DM},
    };
    for (const Case& c : cases) {
        p = CreatePassive(false);
        ui.Clear();
        (*p).*c.field = c.bad;
        EXPECT_EQ(p->VerifyModelParams(), c.message == nullptr);
        EXPECT_EQ((*p).*c.field, c.repaired);
        ASSERT_EQ(ui.boxes.size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(ui.boxes[0].text, c.message);
            EXPECT_EQ(ui.boxes[0].caption, "Warning");
            EXPECT_EQ(ui.boxes[0].flags, MB_OKCANCEL | MB_ICONQUESTION);
        }
    }
    // A zero capacitance ends the check: the series resistance waits for the next call.
    p = CreatePassive(false);
    ui.Clear();
    p->C0 = 0;
    p->R0 = -1;
    p->L0 = 0;  // a zero inductance passes
    // The first call stops after repairing C0 and returns true, leaving R0 at -1. The second call
    // reaches R0, repairs it and shows the only box.
    EXPECT_TRUE(p->VerifyModelParams());
    EXPECT_EQ(p->R0, -1);
    EXPECT_FALSE(p->VerifyModelParams());
    EXPECT_EQ(p->R0, 0.01);
    EXPECT_EQ(p->L0, 0);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, NegativeR0);
}

TEST_F(PassiveModel, DetailLinesAndDefaultNames) {
    // Details are capped at 10 lines; the eleventh is dropped.
    for (int k = 1; k <= 11; ++k) p->AddModelDetailsLines("line " + std::to_string(k));
    EXPECT_EQ(p->NbLineModelDetails, 10);
    EXPECT_EQ(p->ModelDetails[10], "line 10");
    p->ResetModelDetailsLines();
    EXPECT_EQ(p->NbLineModelDetails, 0);
    // One default name for each ComposantType value 0 to 7, in enum order, spelt as the code
    // returns them.
    const char* names[] = {"ResitorModel", "CeramicCapaModel", "AluCapaModel", "TantalumCapa",
                           "FilmCapa",     "Inductor",         "FerriteBead",  "CMC"};
    for (int k = 0; k < 8; ++k) {
        p->CompoType = static_cast<ComposantType>(k);
        EXPECT_EQ(p->GiveDefaultComponentName(), names[k]);
    }
}

}  // namespace
