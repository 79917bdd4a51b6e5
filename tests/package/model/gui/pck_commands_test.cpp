// The model commands of the extraction window ("...", "Import Geo Model",
// "Generate Geo Model", "Modify Geo Model") and the BGA editor's tables,
// driven as a user would with the dialogs scripted.
#include "common/test_folder.h"
#include "testkit/testkit.h"

#include "package/bga/D_BGAModel.h"
#include "package/extraction/D_Pck.h"
#include "package/extraction/extraction_results.h"
#include "package/model/geo_file.h"
#include "platform/guard.h"
#include "util/file_io.h"
#include "util/global_state.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

class PckCommandsTest : public testkit::WindowTest {
protected:
    PckCommandsTest() { ResetAllGlobalState(); }
    TestFolder folder{"pck_commands"};
    TFormPck w;

    std::string Path(const std::string& name) const { return folder.Path() + "/" + name; }
    void SelectType(int index) { testkit::SelectComboItem(w.ComboBoxPckType, index); }
    // Runs the action once the BGA editor's modal loop runs; a loop still open
    // after 10 s fails the test and is ended.
    void WhenModal(std::function<void()> action) {
        TFormBGAModel* editor = &w.BgaEditor();
        auto* poll = new QTimer(editor);
        // Ticks of 10 ms; the action runs at the first tick that finds the loop
        // running, and the poll ends once that loop has ended.
        auto ticks = std::make_shared<int>(0);
        auto ran = std::make_shared<bool>(false);
        QObject::connect(poll, &QTimer::timeout, editor, [editor, poll, action, ticks, ran] {
            if (editor->InModal() && !*ran) {
                *ran = true;
                plat::Guard(action);
            }
            if (++*ticks > 1000 || (*ran && !editor->InModal())) {
                if (editor->InModal()) {
                    ADD_FAILURE() << "the editor is still open";
                    editor->SetModalResult(plat::mrAbort);
                }
                poll->stop();
                poll->deleteLater();
            }
        });
        poll->start(10);
    }
    std::string Status() const { return w.StatusAdvPack->SimpleText(); }
};

TEST_F(PckCommandsTest, GenerateTheDefaultQfpThenImportWhatTheUserChose) {
    w.UpdateOptions();
    w.Show();
    ui.dialogs.AnswerFile(Path("qfp64.geo"));
    testkit::Click(w.sbGenerateModel);
    const std::string text = ReadTextFile(Path("qfp64.geo"));
    size_t at = 0;
    for (const char* line : {"PCKTYPE(QFP)", "NBPIN(64)", "PCKINFO(1000,1000,140)", "DIENB(1)", "DIECENTER(0,0,0)",
                             "DIEWIDTH(500)", "DIELENGTH(500)", "DIEHEIGHT(700)", "PIN(", "END OF GEOMETRY"}) {
        at = text.find(line, at);
        EXPECT_NE(at, std::string::npos) << line;
    }
    EXPECT_EQ(Package().LeadCount, 64);
    EXPECT_EQ(Package().BondRadius, 12);
    EXPECT_EQ(Status(), "QFP package model generated and saved in " + Path("qfp64.geo"));
    EXPECT_TRUE(w.TabViewer->TabVisible());
    EXPECT_TRUE(w.TabCompute->TabVisible());

    // A DIL next, then imported back through "...".
    SelectType(0);
    testkit::ReplaceText(w.EditPinNumber, "16");
    ui.dialogs.AnswerFile(Path("dil16.geo"));
    testkit::Click(w.sbGenerateModel);
    EXPECT_EQ(Package().LeadCount, 16);
    // Its layout lets the first two inner leads touch: the model is kept, and
    // the user is told at once that C and L will refuse it.
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].rfind("Pins 1 and 2 touch (the inner lead of the one, the inner lead of the other): "
                                     "R can be computed, C and L will refuse this model.",
                                     0),
              0u)
        << ui.Messages()[0];
    // Importing with no file chosen yet, or a path typed into the field, does nothing.
    w.EditGeoFile->SetText(Path("qfp64.geo"));
    const std::string before = Status();
    testkit::Click(w.sbImportGeoModel);
    EXPECT_EQ(Status(), before);
    EXPECT_EQ(Package().LeadCount, 16);
    ui.dialogs.AnswerFile(Path("qfp64.geo"));
    testkit::Click(w.SpeedButtonGeoFile);
    EXPECT_EQ(w.EditGeoFile->Text(), Path("qfp64.geo"));
    testkit::Click(w.sbImportGeoModel);
    EXPECT_EQ(Package().LeadCount, 64);
    EXPECT_EQ(Package().PackageType, "QFP");
    EXPECT_EQ(Status(), "QFP package model imported from " + Path("qfp64.geo"));
    // A cancelled "..." keeps the choice.
    ui.dialogs.CancelFile();
    testkit::Click(w.SpeedButtonGeoFile);
    EXPECT_EQ(Package().SelectedGeoFile, Path("qfp64.geo"));
    EXPECT_EQ(ui.Messages().size(), 1u);
}

TEST_F(PckCommandsTest, CancellingTheSaveDialogLeavesTheModelAsItWas) {
    w.UpdateOptions();
    w.Show();
    ui.dialogs.AnswerFile(Path("dil16.geo"));
    SelectType(0);
    testkit::ReplaceText(w.EditPinNumber, "16");
    testkit::Click(w.sbGenerateModel);
    const std::string status = Status();
    // Another description, then the save dialog cancelled.
    SelectType(2);
    testkit::ReplaceText(w.EditPinNumber, "208");
    testkit::ReplaceText(w.EditX, "28");
    ui.dialogs.CancelFile();
    testkit::Click(w.sbGenerateModel);
    const PackageState& p = Package();
    EXPECT_EQ(p.PackageType, "DIL");
    EXPECT_EQ(p.PinCount, 16);
    EXPECT_EQ(p.PackageWidth, 1000);
    EXPECT_EQ(p.LeadCount, 16);
    EXPECT_EQ(p.Leads.size(), 17u);
    EXPECT_EQ(p.Leads[1].nb_tronc, 4);
    EXPECT_EQ(Status(), status);
    EXPECT_FALSE(FileExists(Path("qfp208.geo")));
    // A pin count that is not a whole number is named in the status line and
    // changes nothing either; no file is asked for.
    testkit::ReplaceText(w.EditPinNumber, "20.5");
    const std::size_t asked = ui.dialogs.shown.size();
    testkit::Click(w.sbGenerateModel);
    EXPECT_NE(Status().find("\"Pin count\""), std::string::npos) << Status();
    EXPECT_EQ(ui.dialogs.shown.size(), asked);
    EXPECT_EQ(p.PackageType, "DIL");
}

// A BGA generated through the editor: one layer and the default die, a fan-in
// grid of the 64 pins, the wires placed, saved; then edited again by "Modify
// Geo Model" and saved to a new file, which imports with the same leads.
TEST_F(PckCommandsTest, BgaGeneratedInTheEditorThenModifiedAndSavedWhole) {
    w.UpdateOptions();
    w.Show();
    SelectType(3);
    TFormBGAModel& editor = w.BgaEditor();
    ui.dialogs.AnswerFile(Path("bga64.geo"));
    bool shown = false;
    WhenModal([&] {
        shown = editor.Visible();
        EXPECT_EQ(editor.StringGridDie->Cells(3, 1), "0.7");
        EXPECT_EQ(editor.StringGridDie->Cells(4, 1), "500");
        EXPECT_EQ(editor.StringGridDie->Cells(6, 1), "64");
        EXPECT_EQ(editor.StringGridLayer->Cells(2, 1), "200");  // the pin width in µm
        EXPECT_EQ(editor.LabelFileNote->Caption(), "");
        testkit::Click(editor.ButtonAddLayer);
        testkit::Click(editor.ButtonDefLayer);
        EXPECT_EQ(editor.ComboBoxSelectLayer->Items().Count(), 2);
        testkit::Click(editor.ButtonBallPlace);
        testkit::Click(editor.ButtonBondPlacement);
        EXPECT_EQ(editor.ComboBoxPinList->Items().Count(), 64);
        EXPECT_EQ(editor.ComboBoxPinList->Text(), "A1");
        // A view with OpenGL starts its timer once its surface is first drawn.
        EXPECT_TRUE(testkit::WaitFor([&] {
            return editor.Timer1->Enabled() || !editor.PaintBox3d || !editor.PaintBox3d->Available();
        }, 3000));
        testkit::Click(editor.sbClose);
    });
    testkit::Click(w.sbGenerateModel);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(editor.Visible());
    EXPECT_FALSE(editor.Timer1->Enabled());
    EXPECT_EQ(editor.PaintBox3d, nullptr);  // the view and its context go with the close
    EXPECT_EQ(Status(), "BGA package model generated and saved in " + Path("bga64.geo"));
    PackageState generated = Package();
    ASSERT_EQ(generated.LeadCount, 64);

    // "Modify Geo Model": the file opened in the editor. It holds the dies and
    // the pins but no layer stack and no pad count: those start as a new
    // design's, so that "OK" goes on, and the window says so. One more layer,
    // saved under a new name.
    ui.dialogs.AnswerFile(Path("bga64.geo"));
    ui.dialogs.AnswerFile(Path("bga64_edited.geo"));
    const std::size_t messages = ui.Messages().size();
    WhenModal([&] {
        EXPECT_EQ(editor.ComboBoxPinList->Items().Count(), 64);
        EXPECT_EQ(editor.StringGridDie->Cells(4, 1), "500");
        EXPECT_EQ(editor.StringGridDie->Cells(6, 1), "64");
        EXPECT_EQ(editor.State.BgaLayerCount, 1);
        EXPECT_EQ(editor.StringGridLayer->Cells(2, 1), "200");
        const std::string note = editor.LabelFileNote->Caption();
        EXPECT_NE(note.find("no layer stack and no pad count"), std::string::npos) << note;
        EXPECT_TRUE(plat::WantedVisible(editor.LabelFileNote));
        testkit::GrabToPng(&editor, "bga_editor_reloaded");
        testkit::Click(editor.ButtonAddLayer);
        testkit::Click(editor.ButtonDefLayer);
        EXPECT_EQ(ui.Messages().size(), messages);
        EXPECT_EQ(editor.ComboBoxSelectLayer->Items().Count(), 2);
        EXPECT_EQ(editor.State.BgaPadCount, 64);
        testkit::Click(editor.sbClose);
    });
    testkit::Click(w.sbModifyGeoModel);
    const std::string text = ReadTextFile(Path("bga64_edited.geo"));
    EXPECT_EQ(text.rfind("Package Model Description", 0), 0u);
    EXPECT_NE(text.find("NBPIN(64)"), std::string::npos);
    EXPECT_NE(text.find("DIENB(1)"), std::string::npos);
    EXPECT_NE(text.find("END OF GEOMETRY"), std::string::npos);
    PackageState back;
    ASSERT_TRUE(ReadGeoFile(Path("bga64_edited.geo"), back));
    ASSERT_EQ(back.LeadCount, 64);
    for (int i : {1, 8, 64}) {
        EXPECT_EQ(back.Leads[i].name, generated.Leads[i].name);
        EXPECT_NEAR(back.Leads[i].tronc_tab[1].P1.x, generated.Leads[i].tronc_tab[1].P1.x, 0.005);
    }
    EXPECT_TRUE(w.TabViewer->TabVisible());

    // A cancelled open dialog is reported as a missing file.
    ui.dialogs.CancelFile();
    testkit::Click(w.sbModifyGeoModel);
    ASSERT_FALSE(ui.dialogs.shown.empty());
    EXPECT_EQ(ui.dialogs.shown.back().text, "This file does not exist?");
    EXPECT_EQ(ui.dialogs.shown.back().caption, "Warning");
    EXPECT_EQ(ui.dialogs.shown.back().flags, MB_OKCANCEL | MB_ICONQUESTION);
}

// "Add Layer" takes a row only with numbers that "OK" can read: a field that is
// none, or a track size of 0 or below, is refused by its label and the table
// keeps its rows. "OK" names a cell that it cannot read by its heading and row.
TEST_F(PckCommandsTest, EditorRefusesLayerFieldsAndCellsByName) {
    TFormBGAModel& editor = w.BgaEditor();
    Package().PinWidth = 20;
    Package().PinHeight = 10;
    Package().PinCount = 64;
    Package().DieCount = 1;
    Package().Dies.resize(7);
    editor.UpdateOptions();
    const std::string height = "\"Layer Height from Layer 1 (µm)\"", width = "\"Track width on selected layer (µm)\"",
                      thickness = "\"Track thickness on selected layer (µm)\"";
    const struct {
        plat::Edit* edit;
        std::string text, message;
    } refused[] = {
        {editor.EditLayerH, "abc", "The field " + height + " needs a number: \"abc\" is not one."},
        {editor.EditLayerH, "nan", "The field " + height + " needs a number: \"nan\" is not one."},
        {editor.EditLayerH, "", "The field " + height + " is empty: give it a number."},
        {editor.EditLayerTrackW, "inf", "The field " + width + " needs a number: \"inf\" is not one."},
        {editor.EditLayerTrackW, "1e999", "The field " + width + " holds \"1e999\", which is too large a number."},
        {editor.EditLayerTrackW, "0", "The field " + width + " needs a number above 0: \"0\" is not one."},
        {editor.EditLayerTrackT, "-50", "The field " + thickness + " needs a number above 0: \"-50\" is not one."},
        {editor.EditLayerTrackT, "1e2", "The field " + thickness + " needs a plain decimal number: \"1e2\" is not one."},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.message);
        const std::string kept = c.edit->Text();
        c.edit->SetText(c.text);
        testkit::Click(editor.ButtonAddLayer);
        ASSERT_FALSE(ui.Messages().empty());
        EXPECT_EQ(ui.Messages().back(), c.message);
        EXPECT_EQ(editor.State.BgaLayerCount, 1);
        EXPECT_EQ(editor.StringGridLayer->RowCount(), 2);
        c.edit->SetText(kept);
    }
    // Valid fields work again.
    editor.EditLayerH->SetText("-20.5");
    testkit::Click(editor.ButtonAddLayer);
    EXPECT_EQ(editor.State.BgaLayerCount, 2);
    EXPECT_EQ(editor.StringGridLayer->Cells(1, 2), "-20.5");

    const std::size_t messages = ui.Messages().size();
    editor.StringGridDie->SetCells(6, 1, "");
    testkit::Click(editor.ButtonDefLayer);
    ASSERT_EQ(ui.Messages().size(), messages + 1);
    EXPECT_EQ(ui.Messages().back(), "The field \"Pad Number of Die n°1\" is empty: give it a number.");
    EXPECT_FALSE(editor.State.BgaLayersDefined);
    editor.StringGridDie->SetCells(6, 1, "64");
    testkit::Click(editor.ButtonDefLayer);
    EXPECT_EQ(ui.Messages().size(), messages + 1);
    EXPECT_TRUE(editor.State.BgaLayersDefined);
}

TEST_F(PckCommandsTest, EditorClosedWithoutSavingWritesThePackageLinesOnly) {
    w.UpdateOptions();
    SelectType(3);
    ui.dialogs.AnswerFile(Path("bga_unsaved.geo"));
    TFormBGAModel& editor = w.BgaEditor();
    WhenModal([&] { editor.Close(); });
    testkit::Click(w.sbGenerateModel);
    const std::string text = ReadTextFile(Path("bga_unsaved.geo"));
    EXPECT_NE(text.find("PCKINFO(1000,1000,140)"), std::string::npos);
    EXPECT_EQ(text.find("DIENB"), std::string::npos);
    EXPECT_NE(text.find("END OF GEOMETRY"), std::string::npos);
    EXPECT_FALSE(editor.Timer1->Enabled());
    EXPECT_EQ(editor.PaintBox3d, nullptr);
}

// "Click at" shows the plane position under the pointer as the round number the
// pixel grid gives (-0.08), without the noise of its computation
// (-0.0800000000000001), and never "-0".
TEST_F(PckCommandsTest, EditorClickAtShowsRoundPositions) {
    TFormBGAModel& editor = w.BgaEditor();
    Package().PinCount = 64;
    Package().DieCount = 1;
    Package().Dies.resize(7);
    editor.UpdateOptions();
    for (int x = 0; x < 500; ++x) {
        editor.Panel3DMouseMove({}, x, x);
        for (const std::string& t : {editor.EditXcursor->Text(), editor.EditYcursor->Text()}) {
            const std::size_t dot = t.find('.');
            EXPECT_TRUE(dot == std::string::npos || t.size() - dot <= 5) << x << ": " << t;
            EXPECT_NE(t, "-0") << x;
        }
    }
}

TEST_F(PckCommandsTest, EditorTablesAndTheirBounds) {
    TFormBGAModel& editor = w.BgaEditor();
    Package().PinWidth = 20;
    Package().PinHeight = 10;
    Package().PinCount = 64;
    Package().BallDiameter = 100;
    Package().DieCount = 1;
    Package().Dies.resize(7);
    editor.UpdateOptions();
    EXPECT_EQ(editor.Caption(), "BGA Geometrical Model");
    EXPECT_EQ(editor.PageControl->ActivePage(), editor.TabSheetLayer);
    EXPECT_FALSE(editor.TabSheetDesign->TabVisible());
    EXPECT_EQ(editor.StringGridLayer->Cells(1, 0), "Layer Height (µm)");
    EXPECT_EQ(editor.StringGridLayer->Cells(0, 1), "Layer 1");
    EXPECT_EQ(editor.StringGridLayer->Cells(3, 1), "100");
    EXPECT_EQ(editor.StringGridDie->Cells(0, 1), "Die n°1");
    EXPECT_EQ(editor.StringGridDie->Cells(4, 0), "Length (µm)");
    EXPECT_FALSE(plat::WantedVisible(editor.EditNbIOSide));
    EXPECT_FALSE(plat::WantedVisible(editor.sbValidate));
    // "Remove Layer" with one layer left changes nothing; six layers at most.
    testkit::Click(editor.ButtonRemLayer);
    EXPECT_EQ(editor.State.BgaLayerCount, 1);
    for (int k = 2; k <= 7; ++k) testkit::Click(editor.ButtonAddLayer);
    EXPECT_EQ(editor.State.BgaLayerCount, 6);
    EXPECT_EQ(editor.StringGridLayer->Cells(0, 6), "Layer 6");
    ASSERT_EQ(ui.Messages().size(), 1u);  // the seventh is refused with a message
    testkit::Click(editor.ButtonRemLayer);
    EXPECT_EQ(editor.State.BgaLayerCount, 5);
    // Six dies at most.
    for (int k = 2; k <= 6; ++k) editor.UpDownDieNumber->ClickButton(plat::UpDownButton::Next);
    EXPECT_EQ(Package().DieCount, 6);
    EXPECT_EQ(editor.StringGridDie->Cells(0, 6), "Die n° 6");
    // "OK" twice lists every layer twice.
    editor.UpDownDieNumber->SetPosition(1);
    for (int k = 6; k > 1; --k) editor.UpDownDieNumber->ClickButton(plat::UpDownButton::Prev);
    EXPECT_EQ(Package().DieCount, 1);
    testkit::Click(editor.ButtonDefLayer);
    testkit::Click(editor.ButtonDefLayer);
    EXPECT_EQ(editor.ComboBoxVisibleLayer->Items().Count(), 10);
    EXPECT_EQ(editor.PageControl->ActivePage(), editor.TabSheetDesign);
    // The I/O counts show for the configurations other than "Fan-In".
    testkit::SelectComboItem(editor.ComboBoxIOConf, 1);
    EXPECT_TRUE(plat::WantedVisible(editor.EditNbIOCenter));
    testkit::SelectComboItem(editor.ComboBoxIOConf, 0);
    EXPECT_FALSE(plat::WantedVisible(editor.EditNbIOCenter));

    // A count or size that is no number, or too small, is refused by name and
    // nothing is placed: the balls' grid stays empty, a placing stays open.
    // The counts are read by "Place balls"; a placing opened by its button reads
    // its sizes at "Validate".
    const struct {
        plat::Button* place;  // none: the counts
        plat::Edit* edit;
        std::string text, message;
    } refused[] = {
        {nullptr, editor.EditNbIOSide, "abc",
         "The field \"Number of side IOs\" needs a number: \"abc\" is not one."},
        {nullptr, editor.EditNbIOSideWidth, "0",
         "The field \"Width of side IOs\" needs a whole number of 1 or more: \"0\" is not one."},
        {nullptr, editor.EditNbIOCenter, "-2",
         "The field \"Number of center IOs\" needs a whole number of 0 or more: \"-2\" is not one."},
        {editor.ButtonPlaceLead, editor.EditW, "nan", "The field \"Width (mm)\" needs a number: \"nan\" is not one."},
        {editor.ButtonPlaceLead, editor.EditT, "", "The field \"Thickness (mm)\" is empty: give it a number."},
        {editor.ButtonPlaceBall, editor.EditR, "0",
         "The field \"Diameter (µm)\" needs a number above 0: \"0\" is not one."},
    };
    testkit::SelectComboItem(editor.ComboBoxIOConf, 1);
    for (const auto& c : refused) {
        SCOPED_TRACE(c.message);
        if (c.place) testkit::Click(c.place);
        const std::string kept = c.edit->Text();
        c.edit->SetText(c.text);
        testkit::Click(c.place ? static_cast<QWidget*>(editor.sbValidate) : editor.ButtonBallPlace);
        ASSERT_FALSE(ui.Messages().empty());
        EXPECT_EQ(ui.Messages().back(), c.message);
        EXPECT_EQ(Package().LeadCount, 0);
        EXPECT_EQ(editor.ComboBoxPinList->Items().Count(), 0);
        EXPECT_TRUE(!c.place || plat::WantedVisible(editor.sbValidate));
        c.edit->SetText(kept);
    }
}

}  // namespace
