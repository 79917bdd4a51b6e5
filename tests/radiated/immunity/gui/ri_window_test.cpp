// The radiated-immunity window: its opening state, the presets, the load
// editors, a two-wire computation and its plot, and what a user sees of it.
#include "radiated/immunity/D_RadImmun.h"
#include "radiated/D_Windows.h"
#include "platform/command_table.h"
#include "platform/window_registry.h"
#include "plot/Graph2D.h"

#include "common/refused_fields.h"
#include "testkit/testkit.h"
#include "common/test_folder.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <QTimer>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

// Each test starts from a form whose options are loaded and which is then shown.
class RIWindow : public testkit::WindowTest {
protected:
    void SetUp() override {
        form.UpdateOptions();
        form.Show();
    }
    TFormRI form;
};

// The expected texts also fix each field's format: three decimals for sizes, two for most values,
// none for the point count, and a scale letter for the magnetic moment.
TEST_F(RIWindow, OpensOnTheMicrostripWithTheDefaultPlan) {
    EXPECT_EQ(form.Caption(), "Radiated immunity");
    const std::pair<plat::Edit*, const char*> fields[] = {
        {form.EditWmicro, "1.000"}, {form.EditHmicro, "1.500"},  {form.EditTmicro, "0.035"},
        {form.EditLBifGnd, "100.000"}, {form.EditdWire, "2.000"}, {form.EditSBifGnd, "1.000"},
        {form.EditEpsr, "1.00"},    {form.EditCond, "58.14"},    {form.EditTan, "0.01"},
        {form.EditAmplFF, "100.00"}, {form.EditZFF, "377.00"},   {form.EditIncl, "90.00"},
        {form.EditFmin, "1.00"},    {form.EditFmax, "1000.00"},  {form.EditNbF, "30"},
        {form.EditMagMoment, "1.00u"}, {form.EditMz, "2.50"},    {form.EditRp1, "1000.00"},
    };
    // The object name is printed so that a failure names its field.
    for (const auto& [e, text] : fields) EXPECT_EQ(e->Text(), text) << e->objectName().toStdString();
    EXPECT_EQ(form.ComboBoxModel->Text(), "Exact (HF)");
    // The combo text "Exact (HF)" goes with RIModel 1.
    EXPECT_EQ(RadImmun().RIModel, 1);
    EXPECT_FALSE(form.EditFreqList->isVisibleTo(&form));
    EXPECT_TRUE(form.TabLoadOneWire->TabVisible());
    EXPECT_FALSE(form.TabLoadTwoWire->TabVisible());
    // Cells takes the column first and the row second, so (1, 3) is the load kind in row 3.
    EXPECT_EQ(form.StringGridLoad->Cells(1, 3), "res");
    EXPECT_EQ(form.StringGridLoad->Cells(3, 1), "10");
    testkit::Pump(20);
    EXPECT_FALSE(testkit::GrabToPng(&form, "radiated_immunity").empty());
}

TEST_F(RIWindow, PresetsWriteTheirFieldsAndLoadKindsEnableTheirValues) {
    const std::pair<plat::SpeedButton*, const char*> dielectrics[] = {
        {form.sbFr4, "4.50"}, {form.sbPtfe, "2.20"}, {form.sbSi3N4, "7.00"}, {form.sbSiO2, "4.00"}, {form.sbAir, "1.00"}};
    // Each button overwrites the permittivity with two decimals. Air comes last and brings back
    // the default 1.00.
    for (const auto& [b, text] : dielectrics) {
        testkit::Click(b);
        EXPECT_EQ(form.EditEpsr->Text(), text);
    }
    const std::pair<plat::SpeedButton*, const char*> metals[] = {
        {form.sbAl, "36.10"}, {form.sbAu, "45.45"}, {form.sbTu, "18.87"}, {form.sbCu, "58.14"}};
    // Copper comes last and brings back the default conductivity 58.14.
    for (const auto& [b, text] : metals) {
        testkit::Click(b);
        EXPECT_EQ(form.EditCond->Text(), text);
    }
    // "RL ser RC par": Rs, Ls, Rp and Cp; "LC parallel": Lp and Cp.
    const struct {
        int index;
        bool enabled[6];
    } kinds[] = {{12, {true, true, false, true, false, true}}, {8, {false, false, false, false, true, true}}};
    for (const auto& k : kinds) {
        testkit::SelectComboItem(form.ComboBoxLoad1, k.index);
        plat::Edit* fields[6] = {form.EditRs1, form.EditLs1, form.EditCs1, form.EditRp1, form.EditLp1, form.EditCp1};
        for (int i = 0; i < 6; ++i) EXPECT_EQ(fields[i]->Enabled(), k.enabled[i]) << k.index << " " << i;
        // Changing the first load's kind leaves the second load's fields alone.
        EXPECT_TRUE(form.EditRs2->Enabled());
    }
}

// A value typed into the load grid and followed at once by "Compute" counts.
TEST_F(RIWindow, ComputeTakesTheGridValueStillBeingTyped) {
    // Tab 3 is the two-wire line over ground.
    testkit::SelectTab(form.PageWire, 3);
    ASSERT_TRUE(form.TabLoadTwoWire->TabVisible());
    EXPECT_EQ(RadImmun().RILineType, BifilarGnd);
    // The window and the grid are given focus so that editItem opens a live QLineEdit inside the
    // viewport.
    form.activateWindow();
    QTableWidget* grid = form.StringGridLoad;
    grid->setFocus();
    grid->setCurrentCell(1, 2);
    grid->editItem(grid->item(1, 2));
    auto* editor = grid->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // The text is only typed into the open editor and not committed. Compute must read it from
    // there.
    editor->setText("75");
    testkit::Click(form.sbCompute);
    EXPECT_DOUBLE_EQ(RadImmun().RILoadMTL1.Rs[1][1], 75);
    // The editor sat at QTableWidget row 1, column 2, which Cells reads as (2, 1).
    EXPECT_EQ(form.StringGridLoad->Cells(2, 1), "75");
    EXPECT_TRUE(RadImmun().RIResultValid);
}

TEST_F(RIWindow, TwoWireRunPlotsFourNamedCurves) {
    testkit::SelectTab(form.PageWire, 3);
    form.EditSBifGnd->SetText("5.000");
    form.EditHBifGnd->SetText("10.000");
    form.EditdBifGnd->SetText("1.000");
    form.EditAzimuth->SetText("30");
    form.EditIncl->SetText("60");
    form.EditNbF->SetText("60");
    testkit::Click(form.sbCompute);
    EXPECT_TRUE(ui.Messages().empty()) << ::testing::PrintToString(ui.Messages());
    EXPECT_EQ(form.StatusRI->PanelText(0), "Simulation finished correctly.");
    ASSERT_TRUE(RadImmun().RIResultValid);
    Graph2D* g = form.Graph();
    ASSERT_NE(g, nullptr);
    const char* names[4] = {"Load1-wire1", "Load1-wire2", "Load2-wire1", "Load2-wire2"};
    // Curve k follows the load-then-wire order: 1 and 2 for load 1, 3 and 4 for load 2.
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(g->CourbesSimuProperties(k).Name, names[k - 1]);
    // The arrays are 1-based: 60 frequencies by 2 wires.
    for (int i = 1; i <= 60; ++i)
        for (int w = 1; w <= 2; ++w) EXPECT_GT(RadImmun().RIVLoad1Mag[i][w], 0);
    testkit::Pump(50);
    EXPECT_FALSE(testkit::GrabToPng(&form, "radiated_immunity_two_wire").empty());

    // A rejected entry keeps the curves and reports itself.
    form.EditIncl->SetText("95");
    testkit::Click(form.sbCompute);
    EXPECT_EQ(ui.Messages(), std::vector<std::string>{"The inclination must range between 0° and 90° !"});
    EXPECT_EQ(form.StatusRI->PanelText(0), "Erroneous far-field parameter !");
    EXPECT_FALSE(RadImmun().RIResultValid);
}

// A field that is no number, a count of 0 or a plan that runs downwards is
// refused naming the field: the curves and the results they show stay.
TEST_F(RIWindow, FieldsThatCannotBeUsedAreRefusedByNameAndTheCurvesStay) {
    // The default plan has 30 frequencies, so the first run leaves 30 plotted points.
    testkit::Click(form.sbCompute);
    ASSERT_TRUE(RadImmun().RIResultValid);
    ASSERT_EQ(form.Graph()->ReturnNbPtCourbesSource("Simu", 1), 30);
    // Each case pairs a field, a text that cannot be used and the name the box must give. After
    // each refusal the second lambda checks that the earlier result and curve stay.
    ExpectRefusedInABox(
        ui,
        {{form.EditNbF, "0", "Nb of points"},
         {form.EditNbF, "", "Nb of points"},
         {form.EditFmax, "nan", "Max. freq. (MHz)"},
         {form.EditFmin, "2000", "Min. freq. (MHz)"},  // above the maximum
         {form.EditAzimuth, "abc", "Azimuth (0-360°)"},
         {form.EditRs1, "", "Load 1 Rs (ohms)"},
         {form.EditWmicro, "inf", "Width (w)"}},
        [&] { testkit::Click(form.sbCompute); },
        [&] {
            EXPECT_TRUE(RadImmun().RIResultValid);
            EXPECT_EQ(form.Graph()->ReturnNbPtCourbesSource("Simu", 1), 30);
        });
    // A cell of the two-wire load grid is named by its row and column.
    testkit::SelectTab(form.PageWire, 3);
    // Grid column 4, row 3 is reported as "Z12 Cs(pF)".
    form.StringGridLoad->SetCells(4, 3, "x");
    const std::size_t before = ui.Messages().size();
    testkit::Click(form.sbCompute);
    ASSERT_EQ(ui.Messages().size(), before + 1);
    EXPECT_NE(ui.Messages().back().find("\"Z12 Cs(pF)\""), std::string::npos) << ui.Messages().back();
}

TEST_F(RIWindow, PopupTypeChangesTheShownEndAndCloseReleasesOnce) {
    testkit::SelectTab(form.PageWire, 3);
    // Item 1 selects the second end, so the popup's type goes to RILoadMTL2 only.
    testkit::SelectComboItem(form.ComboBoxLoadTwoWires, 1);
    // Cell (1, 3) of the shown end maps to LoadType[1][2].
    form.StringGridLoadSelectCell(1, 3);
    form.PopupMenuLoad->Find("selRLCser")->Click();
    EXPECT_EQ(RadImmun().RILoadMTL2.LoadType[1][2], RLC_ser);
    EXPECT_EQ(RadImmun().RILoadMTL1.LoadType[1][2], res);
    EXPECT_EQ(form.StringGridLoad->Cells(1, 3), "RLCser");
    // Closing marks the run closed and releases both the line and the plot.
    testkit::Click(form.sbClose);
    EXPECT_TRUE(RadImmun().RIClosed);
    EXPECT_EQ(RadImmun().RILine, nullptr);
    EXPECT_EQ(form.Graph(), nullptr);
}

// The window keeps the plan, the wave impedance and the angles of the last run
// for its next opening; amplitude, loads and geometry return to their defaults.
TEST_F(RIWindow, ReopeningShowsTheLastPlanAndAnglesButDefaultAmplitudeAndGeometry) {
    const std::pair<plat::Edit*, const char*> typed[] = {
        {form.EditFmin, "2"}, {form.EditFmax, "300"}, {form.EditNbF, "12"}, {form.EditZFF, "120"},
        {form.EditAzimuth, "30"}, {form.EditIncl, "45"}, {form.EditPolar, "10"}, {form.EditAmplFF, "3"},
        {form.EditWmicro, "2"}, {form.EditRs1, "75"}};
    // Amplitude, width and Rs are typed as well, to show that they are not kept.
    for (const auto& [e, t] : typed) e->SetText(t);
    testkit::Click(form.sbCompute);
    ASSERT_TRUE(RadImmun().RIResultValid) << ::testing::PrintToString(ui.Messages());
    testkit::Click(form.sbClose);
    // Reloading the options acts as the next opening. It also builds the plot again, which closing
    // had released.
    form.UpdateOptions();
    const std::pair<plat::Edit*, const char*> shown[] = {
        {form.EditFmin, "2.00"}, {form.EditFmax, "300.00"}, {form.EditNbF, "12"}, {form.EditZFF, "120.00"},
        {form.EditAzimuth, "30.00"}, {form.EditIncl, "45.00"}, {form.EditPolar, "10.00"},
        {form.EditAmplFF, "100.00"}, {form.EditWmicro, "1.000"}, {form.EditRs1, "50.00"}};
    for (const auto& [e, t] : shown) EXPECT_EQ(e->Text(), t) << e->objectName().toStdString();
    EXPECT_FALSE(RadImmun().RIResultValid);
    EXPECT_NE(form.Graph(), nullptr);
}

// "Close" during a computation stops the frequency loop, then closes the window.
TEST_F(RIWindow, CloseDuringARunStopsItFirst) {
    // The zero-delay timer can only fire when events are processed, so it clicks Close from inside
    // the running frequency loop of Compute.
    form.EditNbF->SetText("500");
    QTimer::singleShot(0, &form, [this] { testkit::Click(form.sbClose); });
    testkit::Click(form.sbCompute);
    EXPECT_FALSE(RadImmun().RIResultValid);
    EXPECT_TRUE(ui.Messages().empty()) << ::testing::PrintToString(ui.Messages());
    EXPECT_TRUE(RadImmun().RIClosed);
    EXPECT_FALSE(form.Visible());
    // The stopped run leaves the first point's magnitude at 0.
    EXPECT_EQ(RadImmun().RIVLoad1Mag[1][1], 0);
}

// A dipole run over the microstrip: the plot's handlers, the result file and
// what a user sees.
TEST_F(RIWindow, ProbeRunPlotsZoomsReadsAndSaves) {
    // Item 2 of the distance selector is the dipole run.
    testkit::SelectComboItem(form.ComboBoxSelDist, 2);
    form.EditElecTheta->SetText("45");
    form.EditNbF->SetText("40");
    // Before any run, Save reports in the status bar that there is no data to save.
    testkit::Click(form.sbSaveResults);
    EXPECT_EQ(form.StatusRI->PanelText(0), "No valid simulation data available !");
    testkit::Click(form.sbCompute);
    EXPECT_TRUE(ui.Messages().empty()) << ::testing::PrintToString(ui.Messages());
    ASSERT_TRUE(RadImmun().RIResultValid);
    Graph2D* g = form.Graph();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->CourbesSimuProperties(1).Name, "Load1");
    EXPECT_GT(RadImmun().RIVLoad2Mag[40][1], RadImmun().RIVLoad2Mag[1][1]);

    // The Lin and Log buttons of an axis exclude each other: pressing Log releases Lin.
    testkit::Click(form.sbLogX);
    EXPECT_FALSE(g->X_axis_Lin);
    EXPECT_FALSE(form.sbLinX->Down());
    testkit::Click(form.sbLogY);
    EXPECT_FALSE(g->Y_axis_Lin);
    testkit::Click(form.sbLinY);
    EXPECT_TRUE(g->Y_axis_Lin);
    // Pressing one zoom button releases another; pressing it again releases it.
    testkit::Click(form.sbzoomout);
    testkit::Click(form.sbzoomin);
    EXPECT_TRUE(form.sbzoomin->Down());
    EXPECT_FALSE(form.sbzoomout->Down());
    testkit::Click(form.sbzoomin);
    EXPECT_FALSE(form.sbzoomin->Down());
    testkit::Click(form.sbZoomCustom);
    // A redraw releases the custom-zoom button.
    testkit::Click(form.sbRedrawS);
    EXPECT_FALSE(form.sbZoomCustom->Down());
    // The point is given in the paint box's own coordinates. Moving there writes the plot's cursor
    // text into the X field.
    const QPoint at(350, 240);
    QMouseEvent move(QEvent::MouseMove, at, form.PaintBoxRI->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(form.PaintBoxRI, &move);
    EXPECT_EQ(form.EditCursorX->Text(), g->Curseur.PositionTextX);
    EXPECT_FALSE(form.EditCursorY->Text().empty());
    testkit::Pump(50);
    EXPECT_FALSE(testkit::GrabToPng(&form, "radiated_immunity_probe").empty());

    const TestFolder folder("ri_window", false);
    const std::string path = JoinPath(folder.Path(), "ri_window_probe.txt");
    std::remove(path.c_str());
    ui.dialogs.AnswerFile(path);
    testkit::Click(form.sbSaveResults);
    EXPECT_EQ(form.StatusRI->PanelText(0), "Simulation data has been saved in " + path + ".");
    std::ifstream in(path);
    std::string line, last;
    int rows = 0;
    // Lines that start with '|' are headers, and the last of them names the columns. Every other
    // line is one frequency, 40 in all.
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        if (line[0] == '|')
            last = line;
        else
            ++rows;
    }
    EXPECT_EQ(rows, 40);
    EXPECT_EQ(last, "||Frequency(Hz) Mag_V_Load1(V) Mag_V_Load2(V)");
    std::remove(path.c_str());

    testkit::Click(form.sbClose);
    form.Close();
    EXPECT_TRUE(RadImmun().RIClosed);
    EXPECT_EQ(form.Graph(), nullptr);
}

TEST(RIWindowRegistration, TheToolsMenuItemOpensTheWindow) {
    RegisterRadiatedWindows();
    const plat::Command* c = plat::Commands().Find("mnuRI");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->window, "FormRI");
    // Only FormRI is unregistered here, and the command table is cleared afterwards.
    plat::Registry().Unregister("FormRI");
    plat::Commands().Clear();
}

TEST_F(RIWindow, ParametricSweepsWriteTheirTableAndPlotAverageAndMaximum) {
    const TestFolder folder("ri_window", false);
    const std::string path = JoinPath(folder.Path(), "ri_window_sweep.txt");
    // Kinds 3 and 4 both ask for a result file. The path is queued with AnswerFile before each
    // Compute.
    for (int kind : {3, 4}) {
        std::remove(path.c_str());
        testkit::SelectComboItem(form.ComboBoxSelDist, kind);
        form.EditNbF->SetText("5");
        form.EditAzimuthStep->SetText("90");
        form.EditX1NF->SetText("10"), form.EditdXNF->SetText("5");
        ui.dialogs.AnswerFile(path);
        testkit::Click(form.sbCompute);
        EXPECT_TRUE(ui.Messages().empty()) << kind << ::testing::PrintToString(ui.Messages());
        ASSERT_TRUE(RadImmun().RIResultValid) << kind;
        ASSERT_TRUE(std::filesystem::exists(path)) << kind;
        std::ifstream in(path);
        std::string line, iterations;
        int rows = 0;
        while (std::getline(in, line)) {
            if (line.rfind("||Total iteration nb", 0) == 0) iterations = line;
            if (!line.empty() && line[0] != '|') ++rows;
        }
        EXPECT_EQ(rows, 5);
        // The iteration line differs by kind: angles for 3, positions for 4.
        EXPECT_EQ(iterations, kind == 3 ? "||Total iteration nb = 3azimuth * 1elevation * 1polarization = 3 Iterations"
                                        : "||Total iteration nb = 3pts/X * 1pts/Y * 1pts/Z = 3 pts");
        // This check relies on the second load's magnitude never being below the first at the last
        // of the 5 points.
        EXPECT_GE(RadImmun().RIVLoad2Mag[5][1], RadImmun().RIVLoad1Mag[5][1]);
        EXPECT_EQ(form.Graph()->CourbesSimuProperties(1).Name, kind == 3 ? "Avg. coupling" : "Load1");
        if (kind == 3) {
            testkit::Pump(50);
            EXPECT_FALSE(testkit::GrabToPng(&form, "radiated_immunity_plane_wave_sweep").empty());
        }
    }
    std::remove(path.c_str());
}

// A sweep whose result-file dialog is cancelled says so once: no second,
// general error box after it.
TEST_F(RIWindow, CancelledResultFileDialogShowsOneBox) {
    // For each kind, exactly one message is added and the result stays not valid.
    for (int kind : {3, 4}) {
        testkit::SelectComboItem(form.ComboBoxSelDist, kind);
        const std::size_t before = ui.Messages().size();
        ui.dialogs.CancelFile();
        testkit::Click(form.sbCompute);
        ASSERT_EQ(ui.Messages().size(), before + 1) << kind << ::testing::PrintToString(ui.Messages());
        EXPECT_EQ(ui.Messages().back(), "A result .txt file must be selected !");
        EXPECT_FALSE(RadImmun().RIResultValid);
    }
}

}  // namespace
