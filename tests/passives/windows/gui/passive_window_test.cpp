// The "Passive component modeling" window: its refresh, the reading of a
// measurement and its curves (a choke's differential-mode curves kept whole),
// the model page computing at its first showing, fitted values that keep the
// model's precision behind the rounded fields, the overwrite question that names
// the file written, and the menu binding.
#include "common/test_folder.h"
#include "testkit/testkit.h"

#include "passives/lc/D_LC_v2.h"
#include "passives/windows/D_Passive.h"
#include "platform/application.h"
#include "platform/menus.h"
#include "passives/D_Windows.h"
#include "platform/command_table.h"
#include "platform/window_registry.h"
#include "plot/Graph2D.h"
#include "util/eng_number.h"
#include "util/file_io.h"
#include "util/text_words.h"

#include <QMenuBar>

#include <cmath>
#include <complex>

namespace {

class PassiveWindowTest : public testkit::WindowTest {
protected:
    void SetUp() override {
        w.resize(1084, 661);
        w.UpdateOptions();
        w.Show();
    }
    // A one-port file of a 1 kohm resistor: S11 = 950 / 1050 at n points.
    std::string ResistorFile(int n) {
        std::string text = "! a resistor\n# Hz S RI R 50\n";
        for (int i = 0; i < n; ++i)
            text += FloatToStrDot(1e5 * std::pow(10.0, 4.0 * i / std::max(n - 1, 1))) + " " +
                    FloatToStrDot(950.0 / 1050) + " 0\n";
        return folder.Write("r1k.s1p", text);
    }
    void Read(const std::string& path) {
        w.EditInputData->SetText(path);
        testkit::Click(w.sbImportMeas);
    }
    int Points(const char* family, int k) { return w.Plot()->ReturnNbPtCourbesSource(family, k); }

    TestFolder folder{"rudevi_pwin_"};
    TFormPassiveModel w;
};

TEST_F(PassiveWindowTest, RefreshReadAndModelPage) {
    EXPECT_EQ(w.ComboBoxSelectComponent->Text(), "Ceramic capacitor");
    EXPECT_FALSE(w.sbFitModel->Enabled());
    EXPECT_EQ(w.EditXstop->Text(), "1000000000");
    EXPECT_FALSE(w.ComboBoxSelectMeas->Visible());
    for (int s = 0; s < 7; ++s) EXPECT_EQ(w.ComponentSheets[static_cast<std::size_t>(s)]->TabVisible(), s == 1);

    // Names that are not read.
    Read(folder.Path() + "/none.s1p");
    EXPECT_EQ(w.StatusPassiveModeling->PanelText(0), folder.Path() + "/none.s1p does not exist.");
    const std::string s3 = folder.Write("a.s3p", "# Hz S RI R 50\n");
    Read(s3);
    EXPECT_EQ(w.StatusPassiveModeling->PanelText(0), s3 + " is not a Touchstone file.");
    EXPECT_EQ(w.Model(), nullptr);

    const std::string r1k = ResistorFile(11);
    Read(r1k);
    ASSERT_NE(w.Model(), nullptr);
    EXPECT_EQ(w.StatusPassiveModeling->PanelText(0), r1k + " read: 11 frequencies.");  // no longer the refusal
    EXPECT_TRUE(w.sbFitModel->Enabled());
    EXPECT_EQ(w.EditNbFreq->Text(), "11");
    EXPECT_EQ(w.EditHeader->Text(), "# Hz S RI R 50");
    EXPECT_EQ(w.RichEditTouchstone->Lines()[0], "! a resistor");
    ASSERT_EQ(Points("Meas", 1), 11);
    EXPECT_NEAR(w.Plot()->ReturnPointSource("Meas", 1, 5).y, 1000, 1e-6);
    EXPECT_NEAR(w.Plot()->ReturnPointSource("Meas", 3, 5).y, 1000, 1e-6);
    EXPECT_EQ(w.Plot()->CourbesMeasProperties(1).Name, "|Zmeas|");
    EXPECT_EQ(w.Plot()->ReturnNbCourbesSource(passive_plot::MeasDM), 0);

    // The first showing of the model page draws the ceramic model of the fields
    // over the measurement; a second change computes nothing more.
    testkit::SelectTab(w.PageControlModel, 1);
    EXPECT_TRUE(w.ModelPageInitialised);
    EXPECT_DOUBLE_EQ(w.Model()->C0, 100e-9);
    EXPECT_DOUBLE_EQ(w.Model()->R0, 0.01);
    ASSERT_EQ(Points("Simu", 1), 11);
    EXPECT_EQ(w.LabelErrorRMS->Caption().rfind("RMS error = ", 0), 0u);
    w.Fields["EditCeramicC0"]->SetText("47");
    testkit::SelectTab(w.PageControlModel, 0);
    EXPECT_DOUBLE_EQ(w.Model()->C0, 100e-9);
    testkit::PressKey(w.Fields["EditCeramicC0"], plat::VK_RETURN);
    EXPECT_DOUBLE_EQ(w.Model()->C0, 47e-9);
}

// scikit-rf's delay short (|S11| = 1 from 75 to 110 GHz): |Z| from 81.5 ohm to
// 8.2E17 ohm on log axes. The x window lies on the data, the Z window over the
// decades of the data with one round number each, and the Z fields show them.
TEST_F(PassiveWindowTest, AxesFitADelayShort) {
    const std::string file = "/usr/lib/python3/dist-packages/skrf/data/delay_short.s1p";
    ASSERT_TRUE(FileExists(file)) << "python3-scikit-rf is not installed";
    Read(file);
    ASSERT_NE(w.Model(), nullptr);
    testkit::Pump();
    Graph2D& g = *w.Plot();
    g.UpdateGraph();
    EXPECT_DOUBLE_EQ(g.Window_min.x, 75e9);
    EXPECT_DOUBLE_EQ(g.Window_max.x, 110e9);
    EXPECT_DOUBLE_EQ(g.Window_min.y, 10);
    EXPECT_DOUBLE_EQ(g.Window_max.y, 1e18);
    EXPECT_EQ(w.EditYStart->Text(), "10");
    EXPECT_EQ(w.EditYStop->Text(), "1E18");
    EXPECT_EQ(w.EditXstart->Text(), "75.000G");
    std::vector<std::string> y;
    for (const auto& [v, text] : g.AxisLabels(false)) y.push_back(text);
    ASSERT_EQ(y.size(), 18u);  // 10 to 1E18, one a decade
    EXPECT_EQ(y.front(), "10");
    EXPECT_EQ(y[4], "100000");
    EXPECT_EQ(y[5], "1E6");
    EXPECT_EQ(y.back(), "1E18");
    EXPECT_EQ(g.AxisLabels(true).size(), 3u);  // 80, 90 and 100 GHz
    testkit::GrabToPng(&w, "passive_window_delay_short");
}

// Both passive windows are taller than the main window: they open with their
// top just below its menu bar, never over it.
TEST(PassiveWindowsPlace, BelowTheMainWindowsMenus) {
    plat::Form* main = plat::App()->MainForm();
    if (!main) {
        main = new plat::Form(nullptr, "FormMainStandIn");
        plat::App()->AdoptForm(main);
    }
    if (!main->MenuBar()) (new plat::MainMenu(main, "MainMenuStandIn"))->Add("File");
    main->SetBounds(40, 30, 640, 480);
    main->Show();
    testkit::Pump();
    const int menuBottom = main->mapToGlobal(QPoint(0, main->MenuBar()->height())).y();
    ASSERT_GT(menuBottom, main->frameGeometry().top());
    TFormPassiveModel passive;
    TFormLCv2 lc;
    for (plat::Form* f : std::initializer_list<plat::Form*>{&passive, &lc}) {
        SCOPED_TRACE(f->Caption());
        f->Show();
        testkit::Pump();
        EXPECT_EQ(f->frameGeometry().top(), menuBottom);
        EXPECT_EQ(f->frameGeometry().left(), main->frameGeometry().left());
        f->Hide();
    }
    main->Hide();
}

// The fields show three decimals in their unit; the model recomputed after a
// fit keeps the values the fit found, not the rounded texts.
TEST_F(PassiveWindowTest, FittedValuesKeepTheirPrecision) {
    testkit::SelectTab(w.PageControlModel, 1);
    ASSERT_NE(w.Model(), nullptr);
    struct Case {
        int component;
        const char* field;
        double Passive::*member;
        double fitted;
        const char* shown;
    };
    const Case cases[] = {
        {0, "EditResistorL0", &Passive::L0, 0.3e-12, "0.000"},
        {1, "EditCeramicC0", &Passive::C0, 98.7654321e-9, "98.765"},
        {4, "EditInductorRs", &Passive::R0, 12.3456789e-3, "12.346"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        w.ComboBoxSelectComponent->SetItemIndex(c.component);
        w.UpdateOngletModele();
        ASSERT_TRUE(w.ComputeZmodel());
        w.Model()->*c.member = c.fitted;
        w.UpdateAffichageParamModeleFit();
        EXPECT_EQ(w.Fields[c.field]->Text(), c.shown);
        ASSERT_TRUE(w.ComputeZmodel());
        EXPECT_DOUBLE_EQ(w.Model()->*c.member, c.fitted);
        // A value the user types replaces it.
        w.Fields[c.field]->SetText("2");
        ASSERT_TRUE(w.ComputeZmodel());
        EXPECT_NE(w.Model()->*c.member, c.fitted);
    }
}

// A model field that is no number is refused by name in the status line: the
// model and its curve stay as they were, "Fit Model" fits nothing, and the
// good value computes again.
TEST_F(PassiveWindowTest, ModelFieldThatIsNoNumberKeepsTheModelAndSaysWhy) {
    Read(ResistorFile(11));
    testkit::SelectTab(w.PageControlModel, 1);
    ASSERT_EQ(Points("Simu", 1), 11);
    const double before = w.Plot()->ReturnPointSource("Simu", 1, 5).y;
    plat::Edit* c0 = w.Fields["EditCeramicC0"];
    const struct {
        const char *text, *status;
    } cases[] = {
        {"nan", "The field \"C0 (nF)\" needs a number: \"nan\" is not one. The model is not computed."},
        {"", "The field \"C0 (nF)\" is empty: give it a number. The model is not computed."},
        {"4 7", "The field \"C0 (nF)\" needs a number: \"4 7\" is not one. The model is not computed."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        c0->SetText(c.text);
        testkit::PressKey(c0, plat::VK_RETURN);
        EXPECT_EQ(w.StatusPassiveModeling->PanelText(0), c.status);
        EXPECT_DOUBLE_EQ(w.Model()->C0, 100e-9);
        EXPECT_DOUBLE_EQ(w.Plot()->ReturnPointSource("Simu", 1, 5).y, before);
        testkit::Click(w.sbFitModel);
        EXPECT_EQ(w.StatusPassiveModeling->PanelText(0), c.status);
        EXPECT_FALSE(w.LabelStatusFit->Visible());
        EXPECT_DOUBLE_EQ(w.Model()->C0, 100e-9);
    }
    EXPECT_TRUE(ui.Messages().empty()) << testing::PrintToString(ui.Messages());
    c0->SetText("47");
    testkit::PressKey(c0, plat::VK_RETURN);
    EXPECT_EQ(w.StatusPassiveModeling->PanelText(0), "");
    EXPECT_DOUBLE_EQ(w.Model()->C0, 47e-9);
}

// "Save .lib file": the question before overwriting names the very file that
// will be written, whether the user chose it or the window gave the new name
// its extension; Cancel writes nothing.
TEST_F(PassiveWindowTest, OverwriteQuestionNamesTheFileWritten) {
    testkit::SelectTab(w.PageControlModel, 1);
    w.EditSubcircuitName->SetText("CAP1");
    const std::string lib = folder.Write("model.lib", "old\n");
    const std::string chosenOld = folder.Write("chosen.txt", "old\n");
    struct Case {
        std::string chosen, written;
        int answer;
        bool asked;
    };
    const Case cases[] = {
        {folder.Path() + "/model.dat", lib, IDCANCEL, true},
        {folder.Path() + "/model.dat", lib, IDOK, true},
        {chosenOld, chosenOld, IDOK, true},
        {folder.Path() + "/fresh.x", folder.Path() + "/fresh.lib", IDOK, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        ui.dialogs.shown.clear();
        ui.dialogs.AnswerFile(c.chosen, 2);
        ui.dialogs.AnswerMessage(c.answer);
        testkit::Click(w.sbSaveLibFile);
        const std::vector<std::string> messages = ui.Messages();
        if (c.asked) {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0], c.written + "\nThis file already exist. Will you overwrite it?");
        } else {
            EXPECT_TRUE(messages.empty());
            ui.dialogs.messageAnswers.clear();
        }
        const std::string text = ReadTextFile(c.written);
        EXPECT_EQ(text.find(".SUBCKT CAP1") != std::string::npos, c.answer == IDOK) << text;
    }
}

// "Save Meas" of a choke asks twice: the second dialog proposes the first
// file's name with "_dm", and a cancelled second dialog writes nothing more.
TEST_F(PassiveWindowTest, ChokeMeasurementSavedInTwoFiles) {
    Read(ResistorFile(11));
    w.ComboBoxSelectComponent->SetItemIndex(6);
    testkit::SelectTab(w.PageControlModel, 1);
    ASSERT_EQ(w.Model()->CompoType, ComposantType::CMC);
    w.ModelLists[6]->UserSelect(2);
    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&w, "passive_window_choke_model").empty());
    testkit::SelectTab(w.PageControlModel, 2);
    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&w, "passive_window_export").empty());
    const std::string meas = folder.Path() + "/meas";
    ui.dialogs.AnswerFile(meas + ".s1p", 1);
    ui.dialogs.AnswerFile(meas + ".s1p_dm", 1);
    testkit::Click(w.sbSaveMeasure);
    ASSERT_EQ(ui.dialogs.shown.size(), 2u);
    EXPECT_EQ(ui.dialogs.shown[0].text, "Save common-mode Z(f) profile in .s1p/.txt file");
    EXPECT_EQ(ui.dialogs.shown[1].text, "Save diff-mode Z(f) profile in .s1p/.txt file");
    EXPECT_EQ(ui.dialogs.shown[1].request.fileName, meas + ".s1p_dm");
    EXPECT_TRUE(FileExists(meas + ".s1p"));
    EXPECT_TRUE(FileExists(meas + ".s1p_dm.s1p"));

    ui.dialogs.shown.clear();
    ui.dialogs.AnswerFile(folder.Path() + "/second.txt", 2);
    ui.dialogs.CancelFile();
    testkit::Click(w.sbSaveMeasure);
    EXPECT_EQ(ui.dialogs.shown.size(), 2u);
    EXPECT_TRUE(FileExists(folder.Path() + "/second.txt"));
    EXPECT_FALSE(FileExists(folder.Path() + "/second.txt_dm.txt"));
}

// A bound typed into an axis field is refused with its message, and the field
// then shows the bound in force.
TEST_F(PassiveWindowTest, AxisBoundsRefusedWithTheirMessage) {
    struct Case {
        plat::Edit* edit;
        std::string text, message;
    };
    const Case cases[] = {
        {w.EditXstart, "0", "Log Scale Problem ! Freq min cannot be negative or equal to 0 !"},
        {w.EditXstart, "1G", "Scale Problem ! Freq min cannot be equal or larger than Freq max !"},
        {w.EditYStop, "-1", "Log Scale Problem ! Z max cannot be negative or equal to 0 !"},
        {w.EditYStart, "20k", "Scale Problem ! Z min cannot be equal or larger than Z max !"},
        {w.EditXstop, "nan", "The field \"Freq max\" needs a number: \"nan\" is not one."},
        {w.EditYStart, "abc", "The field \"Z min\" needs a number: \"abc\" is not one."},
        {w.EditYStop, "", "The field \"Z max\" is empty: give it a number."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        ui.dialogs.shown.clear();
        c.edit->SetText(c.text);
        testkit::PressKey(c.edit, plat::VK_RETURN);
        EXPECT_EQ(ui.Messages(), std::vector<std::string>{c.message});
        EXPECT_NE(c.edit->Text(), c.text);
    }
    // A linear x axis takes 0.
    testkit::Click(w.sbLinX);
    ui.dialogs.shown.clear();
    w.EditXstart->SetText("0");
    testkit::PressKey(w.EditXstart, plat::VK_RETURN);
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(w.Plot()->ReturnAxisBound("X", "Min"), 0);
}

// A choke's differential-mode curves of 2001 points are held whole.
TEST_F(PassiveWindowTest, ChokeCurvesOf2001PointsAreWhole) {
    std::string text = "# Hz S RI R 50\n";
    for (int i = 0; i < 2001; ++i) {
        text += FloatToStrDot(1e5 + 1e3 * i);
        // Lines 1-3 and 2-4 through (0.9, delayed), every other element 0.1.
        const double delay = 0.05 + 1e-3 * i;
        const std::string through = " " + FloatToStrDot(0.9 * std::cos(delay)) + " " +
                                    FloatToStrDot(-0.9 * std::sin(delay));
        for (int r = 1; r <= 4; ++r)
            for (int c = 1; c <= 4; ++c) text += (std::abs(r - c) == 2 ? through : " 0.1 0");
        text += "\n";
    }
    const std::string path = folder.Write("choke.s4p", text);
    testkit::SelectComboItem(w.ComboBoxDeviceTerminal, 1);
    EXPECT_TRUE(w.TabDisplayZdm->TabVisible());
    EXPECT_EQ(w.TabDisplayZ->Caption(), "Zcm(f)");
    Read(path);
    ASSERT_NE(w.Model(), nullptr);
    EXPECT_EQ(w.Model()->NbFreq, 2001);
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(Points(passive_plot::Meas, k), 2001) << k;
        EXPECT_EQ(Points(passive_plot::MeasDM, k), 2001) << k;
    }
    EXPECT_EQ(w.Plot()->CourbesMeasProperties(1).Name, "|Zcm_meas|");
    // Sdd21 = 0.9 exp(-j 0.05) - 0.1 at the first point, Zdm = 4 * 50 (1 - Sdd21) / Sdd21.
    const std::complex<double> sdd21 = 0.9 * std::exp(std::complex<double>(0, -0.05)) - 0.1;
    EXPECT_NEAR(w.Plot()->ReturnPointSource(passive_plot::MeasDM, 1, 1).y, std::abs(200.0 * (1.0 - sdd21) / sdd21),
                1e-6);
    testkit::SelectTab(w.PageControlDisplayZ, 1);
    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&w, "passive_window_choke").empty());
}

// The developer actions stay hidden; run by their handlers they fill the
// window: the synthetic measurement drawn, "Fitting done." whatever the fit
// gave, the root list in the debug box, the smoothed curves replaced by a fit.
TEST_F(PassiveWindowTest, DeveloperActionsAreHiddenAndFillTheWindow) {
    for (QWidget* c : std::initializer_list<QWidget*>{w.Button1, w.ButtonTestPolyFitMeas, w.ButtonTestPoly,
                                                      w.ButtonTestRational, w.ButtonDebug, w.EditIndFreqMax,
                                                      w.EditDebugOrdre})
        EXPECT_FALSE(c->isVisible());
    w.ButtonDebugClick();
    ASSERT_NE(w.Model(), nullptr);
    EXPECT_EQ(Points("Meas", 1), 401);
    EXPECT_EQ(w.LabelStatusFit->Caption(), "Fitting done.");
    EXPECT_TRUE(w.LabelStatusFit->Visible());
    w.ButtonTestPolyClick();
    EXPECT_EQ(w.RichEditDebug->Lines()[0], "Racines réelles : 3");
    w.CheckBoxSmoothMeas->SetChecked(true);
    const double before = w.Plot()->ReturnPointSource("Meas", 1, 100).y;
    w.ButtonTestPolyFitMeasClick();
    EXPECT_EQ(Points("Meas", 1), 401);
    EXPECT_NE(w.Plot()->ReturnPointSource("Meas", 1, 100).y, before);
}

TEST_F(PassiveWindowTest, ToolsMenuItemOpensTheWindow) {
    RegisterPassiveWindows();
    const plat::Command* c = plat::Commands().Find("mnuPassiveModel");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->window, "FormPassiveModel");
    ASSERT_TRUE(plat::Registry().IsRegistered("FormPassiveModel"));
    EXPECT_EQ(plat::Registry().Entry("FormPassiveModel")->places,
              std::vector<plat::StartupPlace>{plat::StartupPlace::PassiveModel});
    plat::Registry().Unregister("FormPassiveModel");
    plat::Registry().Unregister("FormLCv2");
}

}  // namespace
