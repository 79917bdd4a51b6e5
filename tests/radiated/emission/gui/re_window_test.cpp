// The radiated-emission window: its menu entry and opening state, one point
// with the Leone model, the unit switches, the frequency sweep with its plot
// and table file, and the release on closing.
#include "radiated/emission/D_RadEmission.h"
#include "radiated/D_Windows.h"
#include "platform/command_table.h"
#include "platform/window_registry.h"
#include "plot/Graph2D.h"
#include "util/eng_number.h"
#include "util/ui_port.h"

#include "testkit/testkit.h"
#include "common/refused_fields.h"
#include "common/test_folder.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

class REWindow : public testkit::WindowTest {
protected:
    void SetUp() override {
        form.UpdateOptions();
        form.Show();
    }
    plat::Edit* Field(const char* name) { return testkit::GetControl<plat::Edit>(&form, name); }
    TFormRE form;
};

TEST(REWindowRegistration, TheToolsMenuItemOpensTheWindow) {
    RegisterRadiatedWindows();
    const plat::Command* c = plat::Commands().Find("mnuRE");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->window, "FormRE");
    plat::Registry().Unregister("FormRE");
    plat::Registry().Unregister("FormRI");
    plat::Commands().Clear();
}

TEST_F(REWindow, OpensOnTheLeoneModelAndComputesOnePoint) {
    EXPECT_EQ(form.Caption(), "Radiated emission (far field)");
    EXPECT_EQ(form.RadioGroupModelMicrostrip->ItemIndex(), 1);
    EXPECT_TRUE(form.TabExcModelLeone->TabVisible());
    EXPECT_FALSE(form.TabExcSimple->TabVisible());
    EXPECT_TRUE(form.EditTheta->isVisibleTo(&form));
    EXPECT_EQ(form.EditLMicro->Text(), "50");
    EXPECT_EQ(Field("EditRp2")->Text(), "1000.00");  // the shared load editor's defaults
    EXPECT_EQ(form.EditEFieldResult->Text(), "");

    testkit::Click(form.sbCompute);
    EXPECT_TRUE(ui.Messages().empty()) << ::testing::PrintToString(ui.Messages());
    const double zc = ParseEngValue(form.EditZc->Text());
    EXPECT_GT(zc, 50);
    EXPECT_LT(zc, 90);
    EXPECT_GT(ParseEngValue(form.Edit_eps_eff->Text()), 3);
    EXPECT_GT(ParseEngValue(form.EditF_lambda_4->Text()), 300);  // MHz, 50 mm on FR4
    const double db = ParseEngValue(form.EditEFieldResult->Text());
    EXPECT_TRUE(std::isfinite(db));
    EXPECT_TRUE(form.ResultValid());

    // The far end's load enters the Leone model: an open end changes the field.
    testkit::SelectComboItem(form.ComboBoxLoad2, 2);  // "C"
    Field("EditCs2")->SetText("0.001");
    EXPECT_FALSE(Field("EditRs2")->Enabled());
    testkit::Click(form.sbCompute);
    EXPECT_NE(form.EditEFieldResult->Text(), FormatFixed(db, 2));

    // The simple model hides the angles and reads the current.
    testkit::Click(form.RadioGroupModelMicrostrip->ItemButton(0));
    EXPECT_FALSE(form.EditTheta->isVisibleTo(&form));
    EXPECT_EQ(form.PageControlElectric->ActivePage(), form.TabExcSimple);
}

TEST_F(REWindow, UnitSwitchesConvertTheCurrentAndAValidResult) {
    testkit::Click(form.RadioGroupUnitCurrent->ItemButton(0));
    EXPECT_EQ(form.LabelCurrentExc->Caption(), "Current (A)");
    EXPECT_EQ(form.EditExcCurrent->Text(), FormatEngValue(1e-6, 3));
    testkit::Click(form.RadioGroupUnitCurrent->ItemButton(1));
    EXPECT_EQ(form.LabelCurrentExc->Caption(), "Current (dBuA)");
    EXPECT_EQ(form.EditExcCurrent->Text(), "0.00");

    // No result yet: only the label changes.
    testkit::Click(form.RadioGroupFieldUnit->ItemButton(0));
    EXPECT_EQ(form.LabelEfieldResult->Caption(), "E-field (V/m):");
    EXPECT_EQ(form.EditEFieldResult->Text(), "");
    testkit::Click(form.sbCompute);
    const double e = ParseEngValue(form.EditEFieldResult->Text());
    testkit::Click(form.RadioGroupFieldUnit->ItemButton(1));
    EXPECT_EQ(form.LabelEfieldResult->Caption(), "E-field (dBµV/m):");
    EXPECT_NEAR(ParseEngValue(form.EditEFieldResult->Text()), 20 * std::log10(e) + 120, 0.01);
}

TEST_F(REWindow, FrequencySweepPlotsEachPointAtItsOwnFrequencyAndSavesTheTable) {
    testkit::Click(form.sbPlotParamAnalysis);
    EXPECT_TRUE(ui.Messages().empty()) << ::testing::PrintToString(ui.Messages());
    const RESweep& s = form.Sweep();
    ASSERT_EQ(s.N, 31);
    EXPECT_DOUBLE_EQ(s.Display[2] - s.Display[1], 30e6);
    EXPECT_FALSE(form.LabelErrorParam->isVisibleTo(&form));
    Graph2D* g = form.Graph();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->LabelXAxis, "Frequency (Hz)");
    EXPECT_EQ(g->LabelYAxis, "Electric field (dBµV/m)");
    // Point 11 is 400 MHz: the one-point result there, with the line and its
    // loads extracted at 400 MHz, is the same.
    form.EditFreq->SetText("400M");
    testkit::Click(form.sbCompute);
    EXPECT_EQ(form.EditEFieldResult->Text(), FormatFixed(s.Result[11], 2));
    EXPECT_GT(s.Result[31], s.Result[1]);
    testkit::Pump(50);
    EXPECT_FALSE(testkit::GrabToPng(&form, "radiated_emission_sweep").empty());

    // A new ".dat" name is written as ".txt"; an existing name is asked about and kept.
    const TestFolder folder("re_window", false);
    const std::filesystem::path dir = folder.Path();
    const std::string dat = (dir / "re_window_sweep.dat").string(), txt = (dir / "re_window_sweep.txt").string();
    std::remove(dat.c_str());
    std::remove(txt.c_str());
    ui.dialogs.AnswerFile(dat);
    testkit::Click(form.sbSaveParamAnalysis);
    ASSERT_TRUE(std::filesystem::exists(txt));
    EXPECT_FALSE(std::filesystem::exists(dat));
    std::ifstream in(txt);
    std::string header, line;
    std::getline(in, header);
    EXPECT_EQ(header, "|Frequency (Hz) | Efield (dBµV/m)");
    int rows = 0;
    double first = 0, value = 0;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        if (++rows == 1) std::sscanf(line.c_str(), "%lf %lf", &first, &value);
    }
    EXPECT_EQ(rows, 31);
    EXPECT_DOUBLE_EQ(first, 100e6);
    EXPECT_DOUBLE_EQ(value, s.Result[1]);
    ui.dialogs.AnswerFile(txt);
    ui.dialogs.AnswerMessage(IDOK);
    testkit::Click(form.sbSaveParamAnalysis);
    EXPECT_EQ(ui.Messages().back(), "This file already exist. Will you overwrite it?");
    std::remove(txt.c_str());

    testkit::Click(form.sbClose);
    EXPECT_EQ(form.Graph(), nullptr);
}

TEST_F(REWindow, AngleSweepOfTheSimpleModelIsFlat) {
    testkit::Click(form.RadioGroupModelMicrostrip->ItemButton(0));
    testkit::SelectComboItem(form.ComboBoxParamSweep, 1);
    form.EditParamMin->SetText("0");
    form.EditParamMax->SetText("90");
    form.EditParamNbPts->SetText("10");
    testkit::Click(form.sbPlotParamAnalysis);
    const RESweep& s = form.Sweep();
    ASSERT_EQ(s.N, 10);
    EXPECT_DOUBLE_EQ(s.Display[10], 90);
    for (int i = 2; i <= s.N; ++i) EXPECT_EQ(s.Result[i], s.Result[1]);
    EXPECT_EQ(form.Graph()->LabelXAxis, "Theta (°)");
    testkit::Pump(50);
    EXPECT_FALSE(testkit::GrabToPng(&form, "radiated_emission_simple_theta").empty());

}

// A field the sweep cannot use is refused naming it (letters read as scale
// suffixes included): the plot keeps its curve, and "Save" the table drawn.
TEST_F(REWindow, SweepRefusesUnusableFieldsAndKeepsItsCurve) {
    testkit::Click(form.sbSaveParamAnalysis);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_NE(ui.Messages().back().find("Plot"), std::string::npos);
    testkit::Click(form.sbPlotParamAnalysis);
    ASSERT_EQ(form.Sweep().N, 31);
    ExpectRefusedInABox(
        ui,
        {{form.EditParamMax, "nan", "Max. value"},
         {form.EditParamMin, "", "Min. value"},
         {form.EditParamMin, "2G", "Min. value"},  // above the maximum
         {form.EditParamNbPts, "0", "Nb of pts (<100)"},
         {form.EditParamNbPts, "-2", "Nb of pts (<100)"},
         {form.EditFreq, "inf", "Frequency (Hz)"},
         {form.EditLMicro, "abc", "Length (L)"}},
        [&] { testkit::Click(form.sbPlotParamAnalysis); },
        [&] {
            EXPECT_EQ(form.Sweep().N, 31);
            EXPECT_EQ(form.Graph()->ReturnNbPtCourbesSource("Simu", 1), 31);
            EXPECT_FALSE(form.LabelErrorParam->isVisibleTo(&form));
        });
    // A sweep of Theta keeps to the field's 0 to 90 degrees.
    testkit::SelectComboItem(form.ComboBoxParamSweep, 1);
    testkit::ReplaceText(form.EditParamMin, "0");
    testkit::ReplaceText(form.EditParamMax, "90");
    ExpectRefusedInABox(
        ui, {{form.EditParamMax, "180", "Max. value"}, {form.EditParamMin, "-10", "Min. value"}},
        [&] { testkit::Click(form.sbPlotParamAnalysis); },
        [&] { EXPECT_EQ(form.Graph()->ReturnNbPtCourbesSource("Simu", 1), 31); });
}

// A field one computation cannot use, after a result is shown: each model
// refuses it in a box naming the field, for one point and for a sweep, and
// the result, its unit switch and the plotted curve stay. An observation point
// at distance 0 and a frequency of 0 have no field; a size or permittivity out
// of the line model's bounds would have been passed over, the line computing
// with the last size it took.
TEST_F(REWindow, UnusableFieldsAreRefusedByNameKeepingTheResult) {
    testkit::Click(form.sbPlotParamAnalysis);
    ASSERT_EQ(form.Sweep().N, 31);
    for (int model : {1, 0}) {
        SCOPED_TRACE(model);
        testkit::Click(form.RadioGroupModelMicrostrip->ItemButton(model));
        testkit::Click(form.sbCompute);
        const std::string shown = form.EditEFieldResult->Text();
        ASSERT_TRUE(form.ResultValid());
        ASSERT_FALSE(shown.empty());
        std::vector<RefusedField> cases = {
            {form.EditR, "0", "Distance obs. point (m)"},  {form.EditR, "-3", "Distance obs. point (m)"},
            {form.EditFreq, "0", "Frequency (Hz)"},        {form.EditFreq, "nan", "Frequency (Hz)"},
            {form.EditWmicro, "0", "Width (w)"},           {form.EditHmicro, "2e9", "Heigth (h)"},
            {form.EditEpsr, "0.5", "Dielectic perm"},
        };
        // The angle from the line's normal enters the Leone model only: beyond
        // 90 degrees it would look from under the ground plane.
        if (model == 1)
            for (const char* theta : {"95", "180", "-1"}) cases.push_back({form.EditTheta, theta, "Theta (\u00b0)"});
        for (const auto& command : {form.sbCompute, form.sbPlotParamAnalysis})
            ExpectRefusedInABox(ui, cases, [&] { testkit::Click(command); }, [&] {
                EXPECT_EQ(form.EditEFieldResult->Text(), shown);
                EXPECT_TRUE(form.ResultValid());
                EXPECT_EQ(form.Graph()->ReturnNbPtCourbesSource("Simu", 1), 31);
                EXPECT_FALSE(form.LabelErrorParam->isVisibleTo(&form));
            });
    }
    EXPECT_EQ(ui.Messages().back(),
              "The field \"Dielectic perm\" needs a number from 1 to 1000: \"0.5\" is not one.");
    testkit::ReplaceText(form.EditR, "0");
    testkit::Click(form.sbCompute);
    EXPECT_EQ(ui.Messages().back(),
              "The field \"Distance obs. point (m)\" needs a number above 0: \"0\" is not one.");
    testkit::ReplaceText(form.EditR, "3");
    // The bounds are written as the fields take them, with scale letters.
    testkit::Click(form.RadioGroupModelMicrostrip->ItemButton(1));
    const struct {
        plat::Edit* edit;
        const char* text;
        const char* why;
    } worded[] = {
        {form.EditWmicro, "0", "The field \"Width (w)\" needs a number from 100u to 1G: \"0\" is not one."},
        {form.EditTheta, "180", "The field \"Theta (\u00b0)\" needs a number from 0 to 90: \"180\" is not one."},
    };
    for (const auto& w : worded) {
        const std::string kept = w.edit->Text();
        testkit::ReplaceText(w.edit, w.text);
        testkit::Click(form.sbCompute);
        EXPECT_EQ(ui.Messages().back(), w.why);
        testkit::ReplaceText(w.edit, kept);
    }
}

}  // namespace
