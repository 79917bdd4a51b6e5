// The "Parametric analysis" window: rows refreshed from the schematic, a row
// that cannot be swept refused by name before anything runs, and the profile
// written by "Generate SPICE" read back into the rows of a new refresh.
#include "spice_window_fixture.h"
#include "parametric_rows.h"

#include "schematic/symbol_kinds.h"
#include "spice/D_Parametric.h"
#include "spice/parametric/parametric_values.h"
#include "spice/run/simulator_config.h"
#include "spice/run/spice_globals.h"

using testkit::Click;

namespace {

class ParametricWindow : public SpiceWindowTest {
protected:
    void SetUp() override {
        SpiceWindowTest::SetUp();
        ResetParametricState();
        SimSettings().LaunchMode = lmManual;  // nothing is started
        Sch().CurrentFileName = JoinPath(Dir(), "amp.sch");
        std::int32_t err = 0;
        AddSymbol("R1", err);
        Sch().Symbols[Sch().SymbolCount].Kind = skResistor;
        AddSymbol("V2", err);
        PlacedSymbol& v = Sch().Symbols[Sch().SymbolCount];
        v.Kind = skVoltageSource;
        v.Props[9] = std::string(1, '2');
        for (int k : {4, 6, 7, 8}) v.Props[k] = std::string(1, '0');
        v.Props[5] = std::string(1, '1');
        AddText(0, 0, ".TRAN 1n 1u", err);
    }
    void TearDown() override {
        ResetParametricState();
        SpiceWindowTest::TearDown();
    }
};

TEST_F(ParametricWindow, RefreshOffersTheSchematicsEntries) {
    TFormParam form;
    form.UpdateOptions();
    form.Show();
    EXPECT_EQ(form.EditSPICESimu->Text(), ".TRAN 1n 1u");
    EXPECT_EQ(form.EditSimuProfile->Text(), JoinPath(Dir(), "amp.par"));
    EXPECT_EQ(form.ComboBoxCompo[3]->Items().Text(), "R1\nV2\nVECTOR SIN VOLTAGE-V2\n.Temperature\n");
    EXPECT_EQ(form.ComboBoxParam[3]->Text(), "resistance");
    form.ComboBoxCompo[3]->UserSelect(3);
    EXPECT_EQ(form.ComboBoxParam[3]->Items().Text(), "temperature\n");
    form.ComboBoxSweepType[2]->UserSelect(2);
    EXPECT_EQ(form.LabelSweep[2]->Caption(), "Points/dec");
    EXPECT_EQ(form.LabelSweep[1]->Caption(), "Step");
    ASSERT_FALSE(testkit::GrabToPng(&form, "parametric_window").empty());
}

TEST_F(ParametricWindow, RowThatCannotBeSweptIsRefusedByName) {
    TFormParam form;
    form.UpdateOptions();
    SetRow(form, 1, "R1", "resistance", 1, "1k", "2k", "2");
    SetRow(form, 3, "R1", "resistance", 2, "-1", "100", "10");
    Click(form.sbSPICE);
    EXPECT_EQ(ui.Messages(),
              std::vector<std::string>{
                  "Parameter 3: a logarithmic sweep needs a start and a stop of the same sign, neither of them zero."});
    EXPECT_FALSE(Spice().ParamSweepRequested);
    EXPECT_FALSE(FileExists(JoinPath(Dir(), "amp.par")));
    EXPECT_FALSE(FileExists(JoinPath(Dir(), "amp.cir")));
}

// An empty Start (once swept as 0 and reported as a success), "abc" in a sweep
// field and a Start above its Stop: the box and the window's progress line
// name the row and the field, and nothing runs.
TEST_F(ParametricWindow, RefusedFieldIsNamedByRowAndFieldAndNothingRuns) {
    const struct {
        const char *start, *stop, *sweep, *why;
    } cases[] = {
        {"", "2k", "100", "Parameter 2: the field \"Start\" is empty: give it a number."},
        {"1k", "2k", "abc", "Parameter 2: the field \"Step\" needs a number: \"abc\" is not one."},
        {"800", "100", "100", "Parameter 2: the field \"Start\" (800) lies above the field \"Stop\" (100): the start of a range must not lie above its stop."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        TFormParam form;
        form.UpdateOptions();
        form.Show();
        SetRow(form, 2, "R1", "resistance", 0, c.start, c.stop, c.sweep);
        Click(form.sbSPICE);
        ASSERT_FALSE(ui.Messages().empty());
        EXPECT_EQ(ui.Messages().back(), c.why);
        EXPECT_EQ(ui.dialogs.shown.back().caption, "Error");
        EXPECT_EQ(form.LabelProgress->Caption(), c.why);
        EXPECT_FALSE(Spice().ParamSweepRequested);
        EXPECT_FALSE(FileExists(JoinPath(Dir(), "amp.par")));
        EXPECT_FALSE(FileExists(JoinPath(Dir(), "amp.cir")));
    }
}

// No row enabled: nothing runs, and the window says so rather than counting
// result files of a run that never was.
TEST_F(ParametricWindow, NothingEnabledRunsNothingAndSaysSo) {
    TFormParam form;
    form.UpdateOptions();
    form.Show();
    SetRow(form, 2, "R1", "resistance", 0, "1k", "2k", "100");
    form.CheckBoxEnable[2]->SetChecked(false);
    Click(form.sbSPICE);
    EXPECT_EQ(ui.Messages(), std::vector<std::string>{"No parameter is enabled: nothing was run. Tick \"Enable\" in "
                                                      "a parameter panel first."});
    EXPECT_EQ(form.LabelProgress->Caption(), "No parameter is enabled: nothing was run.");
    EXPECT_EQ(form.LabelProgress->Caption().find("result files written"), std::string::npos);
    EXPECT_FALSE(Spice().ParamSweepRequested);
    EXPECT_FALSE(FileExists(JoinPath(Dir(), "amp.par")));
    EXPECT_FALSE(FileExists(JoinPath(Dir(), "amp.cir")));
    ASSERT_FALSE(testkit::GrabToPng(&form, "parametric_window_nothing_enabled").empty());
}

TEST_F(ParametricWindow, ProfileOfARunReadsBackIntoTheRows) {
    {
        TFormParam form;
        form.UpdateOptions();
        SetRow(form, 1, "R1", "resistance", 1, "1k", "2k", "2");
        SetRow(form, 3, "VECTOR SIN VOLTAGE-V2", "VA", 0, "0.5", "1", "0.5");
        Click(form.sbSPICE);
        EXPECT_TRUE(Spice().ParamSweepRequested);
        EXPECT_EQ(ParamSweep().ParamSweepAnalysis, ".TRAN 1n 1u");
    }
    const std::vector<std::string> lines = ReadTextLines(JoinPath(Dir(), "amp.par"));
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[6], "PARAM(VECTOR SIN VOLTAGE-V2;VA)");
    std::string last = JoinPath(Dir(), "amp");
    last.insert(0, "FILEPARAM(2000;1;");
    last.append("_R1_2_VA_2.txt)");
    EXPECT_EQ(lines[11], last);

    TFormParam again;
    again.UpdateOptions();
    EXPECT_EQ(again.EditSPICESimu->Text(), ".TRAN 1n 1u");
    const bool enabled[] = {false, true, true, false, false, false};
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(again.CheckBoxEnable[n]->Checked(), enabled[n]) << n;
    struct Row {
        const char *compo, *param, *start, *stop, *type, *sweep, *label;
    };
    const Row rows[] = {{"R1", "resistance", "1000", "2000", "Lin Sweep - Nb", "2", "Point number"},
                        {"VECTOR SIN VOLTAGE-V2", "VA", "0.5", "1", "Lin Sweep - Step", "0.5", "Step"}};
    for (int n = 1; n <= 2; ++n) {
        const Row& r = rows[n - 1];
        SCOPED_TRACE(n);
        EXPECT_EQ(again.ComboBoxCompo[n]->Text(), r.compo);
        EXPECT_EQ(again.ComboBoxParam[n]->Text(), r.param);
        EXPECT_EQ(again.EditStart[n]->Text(), r.start);
        EXPECT_EQ(again.EditStop[n]->Text(), r.stop);
        EXPECT_EQ(again.ComboBoxSweepType[n]->Text(), r.type);
        EXPECT_EQ(again.EditSweep[n]->Text(), r.sweep);
        EXPECT_EQ(again.LabelSweep[n]->Caption(), r.label);
    }
}

}  // namespace
