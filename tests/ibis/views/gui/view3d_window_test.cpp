// The "3D Package Viewer" window without OpenGL: its refresh from a loaded
// component, the timers, the demo, locating a pin, the palette buttons and the
// die selector (the drawing itself is tested under gl/).
#include "ibis/reader/D_Ibis.h"
#include "ibis/views/D_View3d.h"
#include "ibis/D_Windows.h"
#include "ibis/reader/ibis_reader.h"
#include "ibis/reader/ibis_tables.h"
#include "ibis/reader/package_map_style.h"
#include "platform/command_table.h"
#include "platform/window_registry.h"
#include "plot/color_scale.h"
#include "common/test_folder.h"
#include "testkit/testkit.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Fixture around one viewer window. LoadQfp fills the state that Ibis() returns, so each test that
// needs a component calls it before UpdateOptions.
class View3dWindow : public testkit::WindowTest {
protected:
    TFormView3d w;

    // Eight pins: one GND, one POWER, one NC and five io signals D_1 to D_5. FileName is set after
    // LoadIbis, and the caption reads it from there.
    void LoadQfp() {
        IbisDocument doc;
        doc.Lines = {"[Component] Q8", "[Package Model] qfp8", "|pack_width = 4m", "|pack_height = 4m",
                     "|pack_pitch = 1m", "[Pin] signal model", "1 VSS_1 GND", "2 D_1 io", "3 D_2 io",
                     "4 VDD_1 POWER", "5 D_3 io", "6 D_4 io", "7 D_5 io", "8 N8 NC", "[Model] io",
                     "Model_type I/O", "[End]"};
        LoadIbis(doc);
        Ibis().FileName = "q8.ibs";
    }
};

TEST_F(View3dWindow, RefreshFillsTheListsMemoAndCaption) {
    LoadQfp();
    w.UpdateOptions();
    EXPECT_EQ(w.Caption(), "3D package Viewer - q8.ibs");
    const auto memo = w.MemoInfo->Lines().ToVector();
    ASSERT_GE(memo.size(), 3u);
    EXPECT_EQ(memo.front(), "Ibis information");
    // The memo's last line counts LeadSegments. There are more than eight because a pin gives
    // several segments.
    EXPECT_EQ(memo.back(), "Generated " + std::to_string(View3d().LeadSegments.size()) + " leads");
    EXPECT_GT(View3d().LeadSegments.size(), 8u);
    EXPECT_EQ(w.ComboPins->Items().Count(), 8);
    // Pin entries are signal, underscore, pin number, then padding: signal D_1 on pin 2 gives
    // "D_1_2   ".
    EXPECT_EQ(w.ComboPins->Items()[1], "D_1_2   ");
    EXPECT_EQ(w.ComboFamily->Text(), "*");
    EXPECT_TRUE(w.Timer3d->Enabled());
    testkit::GrabToPng(&w, "view3d_window_offscreen");
}

TEST_F(View3dWindow, BothTimersStopWhenTheWindowGoesAwayHoweverItIsClosed) {
    LoadQfp();
    // The same window is reused, so each pass shows it again and starts the demo before trying
    // another way to close it.
    for (int way = 0; way < 3; ++way) {
        w.UpdateOptions();
        w.Show();
        testkit::Click(w.sbDemo);
        ASSERT_TRUE(w.Timer3d->Enabled());
        ASSERT_TRUE(w.TimerDemo->Enabled());
        if (way == 0) w.Close();
        if (way == 1) w.Hide();
        if (way == 2) testkit::Click(w.sbClose);
        // Pump lets the queued close or hide events run before the timers are checked.
        testkit::Pump();
        EXPECT_FALSE(w.Timer3d->Enabled()) << way;
        EXPECT_FALSE(w.TimerDemo->Enabled()) << way;
        EXPECT_FALSE(w.sbDemo->Down()) << way;
    }
}

TEST_F(View3dWindow, DemoTurnsFiveDegreesATick) {
    // Each row holds the expected Y and X rotation after one more tick. Both rise by 5 a tick,
    // with X staying 5 above Y.
    const float steps[][2] = {{5, 10}, {10, 15}, {15, 20}};
    for (const auto& s : steps) {
        w.TimerDemoTimer();
        EXPECT_FLOAT_EQ(View3d().RotationY, s[0]);
        EXPECT_FLOAT_EQ(View3d().RotationX, s[1]);
    }
}

TEST_F(View3dWindow, LocatingAPinAndRefusingOnePastTheList) {
    LoadQfp();
    w.UpdateOptions();
    // Item 3 is VDD_1 on pin 4, located at column 1, row 4 of the package picture.
    testkit::SelectComboItem(w.ComboPins, 3);
    EXPECT_EQ(w.LabelLocate->Caption(), "Locate \"VDD_1_4   \"");
    EXPECT_EQ(IbisPackagePicture().LocatedPinColumn, 1);
    EXPECT_EQ(IbisPackagePicture().LocatedPinRow, 4);
    // The frame built without OpenGL still sees the located name.
    EXPECT_EQ(View3d().LocatedPinName, "VDD_1_4   ");

    // Fill the list to IbisPinListSize entries so the last index lies past the pin list. The
    // locate is then refused with one message and a bare caption.
    std::vector<std::string> many(IbisPinListSize, "P");
    w.ComboPins->Items().Assign(many);
    testkit::SelectComboItem(w.ComboPins, IbisPinListSize - 1);
    EXPECT_EQ(w.LabelLocate->Caption(), "Locate ");
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0], LocateRefusedText(IbisPinListSize - 1));
}

TEST_F(View3dWindow, ChosenPinsCountInTheSelectLabel) {
    LoadQfp();
    w.UpdateOptions();
    // The prefix "D_" chooses the five D_ signals, and the label counts them.
    w.ComboFamily->SetText("D_");
    w.DrawScene();
    EXPECT_EQ(w.LabelSelect->Caption(), "Select pins (5)");
}

TEST_F(View3dWindow, PaletteButtonsSetTheScanPalette) {
    testkit::Click(w.sbGrayScale);
    EXPECT_TRUE(ScalePalette().GrayDown);
    EXPECT_FALSE(ScalePalette().TemperatureDown);
    testkit::Click(w.sbColorScale);
    EXPECT_FALSE(ScalePalette().GrayDown);
    EXPECT_FALSE(ScalePalette().TemperatureDown);
    testkit::Click(w.sbHotScale);
    EXPECT_TRUE(ScalePalette().TemperatureDown);
}

TEST_F(View3dWindow, FamilyColourFromTheDialog) {
    LoadQfp();
    w.UpdateOptions();
    w.ComboFamily->SetItemIndex(1);
    // The colour answer is queued before the click because the dialog opens during it. The colour
    // is stored at the family combo's index.
    ui.dialogs.AnswerColor(0x00A0B0);
    testkit::Click(w.sbFamilyColor);
    EXPECT_EQ(View3d().FamilyColors[1], 0x00A0B0u);
    EXPECT_EQ(View3d().LastFamilyColor, 0x00A0B0u);
}

// Closes the viewer once it runs modally, noting its caption.
void CloseWhenModal(TFormView3d& w, std::string& caption, int triesLeft) {
    // Retries every 5 ms until the viewer is modal, at most triesLeft times. w and caption are
    // captured by reference, so they must outlive the pending timers.
    QTimer::singleShot(5, &w, [&w, &caption, triesLeft] {
        if (w.InModal()) {
            caption = w.Caption();
            testkit::Click(w.sbClose);
        } else if (triesLeft > 0) {
            CloseWhenModal(w, caption, triesLeft - 1);
        }
    });
}

TEST(View3dWindowEntries, ToolsMenuImportsAFileAndTheIbisButtonShowsTheLoadedOne) {
    testkit::ScriptedUi ui;
    TestFolder folder("view3d");
    const std::string path = folder.Write(
        "b4.ibs", "[Component] B4\n[Package Model] bga\n|pack_width = 4m\n|pack_height = 4m\n"
                  "[Pin] signal model\nA1 VDD POWER\nA2 D1 io\nB1 VSS GND\nB2 D2 io\n"
                  "[Model] io\nModel_type I/O\n[End]\n");
    // Registration fills the command table that mnu3dViewer is looked up in.
    RegisterIbisWindows();
    TFormView3d w;
    TFormIbis ibis;
    // The command finds its windows through the registry. These stack objects are unregistered at
    // the end of the test.
    plat::Registry().Set("FormView3d", &w);
    plat::Registry().Set("FormIbis", &ibis);
    const plat::Command* c = plat::Commands().Find("mnu3dViewer");
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(c->action);

    ui.dialogs.AnswerFile(path);
    std::string caption;
    // The timer is armed before the action because the action blocks while the viewer runs
    // modally.
    CloseWhenModal(w, caption, 2000);
    c->action();
    EXPECT_EQ(caption, "3D package Viewer - b4.ibs");
    EXPECT_EQ(Ibis().PinCount, 4);
    EXPECT_FALSE(w.Timer3d->Enabled());

    // A file that is no IBIS file, or none at all: a message, the viewer stays
    // closed and the loaded component stays.
    const std::string scan = folder.Write("scan.xml", "<?xml version=\"1.0\"?>\n<EmissionScan>\n</EmissionScan>\n");
    for (const std::string& bad : {scan, folder.Path() + "/missing.ibs"}) {
        SCOPED_TRACE(bad);
        const size_t messages = ui.Messages().size();
        ui.dialogs.AnswerFile(bad);
        caption.clear();
        // Only 50 tries here, since the viewer is expected never to open and caption should stay
        // empty.
        CloseWhenModal(w, caption, 50);
        c->action();
        EXPECT_EQ(caption, "");
        ASSERT_EQ(ui.Messages().size(), messages + 1);
        EXPECT_NE(ui.Messages().back().find(bad), std::string::npos);
        EXPECT_EQ(Ibis().PinCount, 4);
        EXPECT_EQ(Ibis().FileName, "b4.ibs");
        // The IBIS window's table keeps the five rows it had after b4.ibs.
        EXPECT_EQ(ibis.StringIO->RowCount(), 5);
    }

    caption.clear();
    // Renaming without reloading shows that the button uses the component already loaded: the
    // caption follows the current FileName.
    Ibis().FileName = "shown.ibs";
    CloseWhenModal(w, caption, 2000);
    testkit::Click(ibis.sbDraw3d);
    EXPECT_EQ(caption, "3D package Viewer - shown.ibs");
    // Clear the entries so no pointer to these stack windows remains after the test.
    plat::Registry().Set("FormView3d", nullptr);
    plat::Registry().Set("FormIbis", nullptr);
}

}  // namespace
