// The advanced packaging extraction window: its start state, the package-type
// switch, a resistance computation through "Compute", its menu item, and the
// three tabs grabbed as pictures.
#include "common/refused_fields.h"
#include "common/test_folder.h"
#include "testkit/testkit.h"

#include "package/extraction/D_Pck.h"
#include "package/D_Windows.h"
#include "package/extraction/extraction.h"
#include "package/model/geo_file.h"
#include "package/model/lead_generators.h"
#include "platform/command_table.h"
#include "platform/window_registry.h"
#include "util/file_io.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Each test gets a new TFormPck as a fixture member, so visibility set on tabs or fields in one
// test does not carry into the next.
class PckWindowTest : public testkit::WindowTest {
protected:
    TFormPck w;
};

// Checks the window right after UpdateOptions and Show: the generation tab is active, the viewer
// and compute tabs are hidden, the fields hold their default text, and no extraction results are
// flagged yet.
TEST_F(PckWindowTest, StartStateAfterTheRefresh) {
    w.UpdateOptions();
    w.Show();
    EXPECT_EQ(w.Caption(), "Advanced Packaging Extraction");
    EXPECT_EQ(w.PageControlPck->ActivePage(), w.TabGeneration);
    EXPECT_FALSE(w.TabViewer->TabVisible());
    EXPECT_FALSE(w.TabCompute->TabVisible());
    EXPECT_EQ(w.ComboBoxPckType->Text(), "QFP");
    EXPECT_EQ(w.EditPinNumber->Text(), "64");
    EXPECT_EQ(w.EditPckThick->Text(), "1.4");
    EXPECT_EQ(w.Editbonddiam->Text(), "25");
    EXPECT_EQ(w.EditEpsr->Text(), "4.5");
    EXPECT_EQ(w.EditFreq->Text(), "100");
    EXPECT_EQ(w.EditCond->Text(), "58");
    // objectName in the failure message tells which of these controls was unexpectedly visible.
    for (QWidget* hidden : std::initializer_list<QWidget*>{w.EditBalldiam, w.LabelBall, w.EditViadiam, w.LabelVia,
                                                           w.GaugeCompute, w.LabelDieNumber, w.EditNbDie,
                                                           w.UpDownDieNumber, w.sbModifyGeoModel})
        EXPECT_FALSE(plat::WantedVisible(hidden)) << hidden->objectName().toStdString();
    // Column 0 of StringGridMinTypMax holds the quantity headings and row 0 the Min/Typ/Max
    // headings, which is how the compute test reads cells (column, row).
    EXPECT_EQ(w.StringGridMinTypMax->Cells(0, 1), "R (ohms)");
    EXPECT_EQ(w.StringGridMinTypMax->Cells(0, 3), "C (pF)");
    EXPECT_EQ(w.StringGridMinTypMax->Cells(3, 0), "Max");
    EXPECT_EQ(w.LabelXPos->Caption(), "-10");
    EXPECT_EQ(w.LabelTransPos->Caption(), "20");
    EXPECT_FALSE(Extraction().ResultsAvailable);
}

// The steps run in order against one window. "refresh with BGA" follows "BGA again", so
// UpdateOptions runs with BGA still selected and is expected to hide the ball and via fields while
// keeping "Modify Geo Model".
TEST_F(PckWindowTest, PackageTypeSwitch) {
    // After each step: ball and via fields (with labels), "Modify Geo Model", die number.
    const struct {
        const char* step;
        // Otherwise an item index into ComboBoxPckType, picked through SelectComboItem so the
        // change handler fires.
        int select;  // -1: refresh the window instead
        bool ballVia, modify, dieNumber;
    } steps[] = {
        {"BGA", 3, true, true, false},  {"DIL", 0, false, false, false}, {"BGA again", 3, true, true, false},
        {"refresh with BGA", -1, false, true, false}, {"SOP", 1, false, false, false},
    };
    w.UpdateOptions();
    w.Show();
    for (const auto& s : steps) {
        // Adds the step name to every failure reported in this pass of the loop.
        SCOPED_TRACE(s.step);
        if (s.select < 0)
            w.UpdateOptions();
        else
            testkit::SelectComboItem(w.ComboBoxPckType, s.select);
        for (QWidget* c : std::initializer_list<QWidget*>{w.EditBalldiam, w.LabelBall, w.EditViadiam, w.LabelVia})
            EXPECT_EQ(plat::WantedVisible(c), s.ballVia) << c->objectName().toStdString();
        EXPECT_EQ(plat::WantedVisible(w.sbModifyGeoModel), s.modify);
        EXPECT_EQ(plat::WantedVisible(w.EditNbDie), s.dieNumber);
        EXPECT_EQ(plat::WantedVisible(w.UpDownDieNumber), s.dieNumber);
    }
}

// Loads a two-pin SOP model from a CRLF geo file into Package() before the refresh. Pin 1's lead
// runs 100 along x and pin 2's runs 200 along y, with the same width and thickness, so the
// resistances differ by a factor of two.
TEST_F(PckWindowTest, ComputeFillsTheResistanceRowAndTheTabsArePictured) {
    TestFolder dir("pckwin");
    const std::string geo = dir.Write(
        "pkg.geo",
        "Package Model Description\r\nDATE 14/12/2026\r\n\r\nPCKTYPE(SOP)\r\nNBPIN(2)\r\nPCKINFO(500,500,100)\r\n"
        "DIENB(0)\r\nPIN(1)\r\nLEADRECT(0,0,0,100,0,0)\r\nLARG(10)\r\nEPAI(10)\r\n"
        "PIN(2)\r\nLEADRECT(0,0,0,0,200,0)\r\nLARG(10)\r\nEPAI(10)\r\nEND OF GEOMETRY\r\n");
    ASSERT_TRUE(ReadGeoFile(geo, Package()));
    w.UpdateOptions();
    w.Show();
    testkit::GrabToPng(&w, "pck_generation");
    w.TabViewer->SetTabVisible(true);
    w.TabCompute->SetTabVisible(true);
    testkit::SelectTab(w.PageControlPck, 1);
    testkit::GrabToPng(&w, "pck_viewer");
    testkit::SelectTab(w.PageControlPck, 2);
    w.CheckBox_ComputeR->SetChecked(true);
    // Typed through ReplaceText, so Compute reads these values from the fields.
    testkit::ReplaceText(w.EditFreq, "0.001");
    testkit::ReplaceText(w.EditCond, "1");
    testkit::Click(w.sbCompute);
    // 0.1 and 0.2 ohm: the skin depth exceeds the 0.1 mm square section.
    EXPECT_EQ(w.StringGridMinTypMax->Cells(1, 1), "0.100");
    // Typ lies midway between the 0.100 and 0.200 of the two leads.
    EXPECT_EQ(w.StringGridMinTypMax->Cells(2, 1), "0.150");
    EXPECT_EQ(w.StringGridMinTypMax->Cells(3, 1), "0.200");
    // Row 2 stays empty because only R was ticked.
    EXPECT_EQ(w.StringGridMinTypMax->Cells(1, 2), "");
    EXPECT_EQ(w.StatusAdvPack->SimpleText(), "Resistances computed. Results saved in " + dir.Path() + "/pkg.R");
    EXPECT_FALSE(plat::WantedVisible(w.GaugeCompute));
    EXPECT_TRUE(FileExists(dir.Path() + "/pkg.R"));
    testkit::GrabToPng(&w, "pck_compute");

    // A field the command reads that is no number is named in the status line;
    // the results shown stay and "Generate Geo Model" asks for no file.
    const std::size_t asked = ui.dialogs.shown.size();
    // Each refusal must leave the last resistance row in place and open no file dialog; asked is
    // the dialog count taken before any refusal.
    const auto unchanged = [&] {
        EXPECT_EQ(w.StringGridMinTypMax->Cells(3, 1), "0.200");
        EXPECT_EQ(ui.dialogs.shown.size(), asked);
    };
    const auto status = [&] { return w.StatusAdvPack->SimpleText(); };
    // A scale letter or an exponent is a number elsewhere, but these fields are
    // read as plain decimals: refused by name, not by a bare conversion error.
    ExpectRefusedByName({{w.EditFreq, "nan", "Frequency (MHz)"},
                         {w.EditCond, "", "Conductivity (MS)"},
                         {w.EditFreq, "1e2", "Frequency (MHz)"}},
                        [&] { w.sbCompute->Click(); }, status, unchanged);
    // No dielectric has a relative permittivity below 1.
    w.CheckBox_computeC->SetChecked(true);
    ExpectRefusedByName({{w.EditEpsr, "0", "epsr package"},
                         {w.EditEpsr, "-1", "epsr package"},
                         {w.EditEpsr, "0.5", "epsr package"}},
                        [&] { w.sbCompute->Click(); }, status, unchanged);
    // The status line gives the reason as well as the field name.
    EXPECT_NE(status().find("needs a relative permittivity of 1 or more"), std::string::npos) << status();
    testkit::GrabToPng(&w, "pck_epsr_refused");
    w.CheckBox_computeC->SetChecked(false);
    // "64.0" is refused as a pin count, and "10m" is refused even though it carries a scale
    // letter.
    ExpectRefusedByName({{w.EditPinNumber, "0", "Pin count"},
                         {w.EditPitch, "abc", "Pitch (mm)"},
                         {w.EditX, "10m", "Package width (mm)"},
                         {w.EditPinNumber, "64.0", "Pin count"}},
                        [&] { w.sbGenerateModel->Click(); }, status, unchanged);
}

// A generated model's feet stand on the package base: "Compute" with the
// ground plane at the field's default height says which lead touches the plane
// and what height to type, and writes nothing.
TEST_F(PckWindowTest, AGroundPlaneTouchingTheLeadsIsRefusedSayingWhatHeightToGive) {
    TestFolder dir("pckwin");
    // Writes qfp.geo from a default PackageDescription and fills Package() with the generated
    // leads.
    GeneratePackageFile(PackageDescription{}, dir.Path() + "/qfp.geo", Package());
    w.UpdateOptions();
    w.Show();
    w.TabCompute->SetTabVisible(true);
    testkit::SelectTab(w.PageControlPck, 2);
    w.CheckBox_computeC->SetChecked(true);
    w.CheckBoxGND->SetChecked(true);
    // The ground height field starts at 0, which puts the plane at the level where the generated
    // feet stand.
    EXPECT_EQ(w.EditGndHeight->Text(), "0");
    testkit::Click(w.sbCompute);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0],
              "Lead 1 (1) touches the ground plane 0 mm below the package base: give a \"Ground plane height (mm)\" "
              "above 0, for example 0.1 (the depth of the plane below the package base); nothing computed");
    EXPECT_FALSE(FileExists(dir.Path() + "/qfp.C"));
    // After the refusal the window stays ready: no gauge, Compute enabled, and no capacitance
    // file.
    EXPECT_EQ(w.StatusAdvPack->SimpleText(), "Nothing computed");
    EXPECT_FALSE(plat::WantedVisible(w.GaugeCompute));
    EXPECT_TRUE(w.sbCompute->Enabled());
    testkit::GrabToPng(&w, "pck_ground_refused");
}

// Opening through the registry runs the window modally. The single-shot callback runs inside that
// modal loop, so it can observe InModal and must click Close for Open to return.
TEST_F(PckWindowTest, MenuItemRefreshesAndShowsTheWindowModally) {
    RegisterPackageWindows();
    const plat::Command* item = plat::Commands().Find("AdvancedPackageModel1");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->window, "FormPck");
    plat::Registry().Set("FormPck", &w);
    // Made visible first so that a hidden compute tab afterwards shows the menu path refreshed the
    // window.
    w.TabCompute->SetTabVisible(true);
    bool modalAndFresh = false;
    QTimer::singleShot(0, &w, [&] {
        modalAndFresh = w.InModal() && !w.TabCompute->TabVisible();
        testkit::Click(w.sbClose1);
    });
    plat::Registry().Open("FormPck");
    EXPECT_TRUE(modalAndFresh);
    EXPECT_FALSE(w.Visible());
    // Clears the registry entry, the registration and the command table so later tests start
    // without this window or its menu item.
    plat::Registry().Set("FormPck", nullptr);
    plat::Registry().Unregister("FormPck");
    plat::Commands().Clear();
}

}  // namespace
