// The "Ibis Interface" window: a refreshed window, a grid-named vendor file
// shown in its pin and model grids (pictured), the pin selection lines of the
// memo, and the main window's ways to it, which offer to save a modified
// schematic before an IBIS file is opened.
#include "../../../mainwindow/gui/startup_fixture.h"

#include "ibis/reader/D_Ibis.h"
#include "ibis/D_Windows.h"
#include "ibis/reader/ibis_tables.h"
#include "mainwindow/D_Symbols.h"
#include "mainwindow/Frame.h"
#include "platform/window_registry.h"
#include "schematic/messages.h"
#include "schematic/schematic_file.h"
#include "schematic/wire_edit.h"

#include "util/path_names.h"

#include <QTimer>
#include <deque>
#include <fstream>
#include <gtest/gtest.h>

namespace {

std::string Fixture(const std::string& name) { return std::string(RUDEVI_SOURCE_DIR) + "/tests/ibis/data/" + name; }

std::vector<std::string> Row(const plat::StringGrid* g, int row) {
    std::vector<std::string> cells;
    for (int c = 0; c < g->ColCount(); ++c) cells.push_back(g->Cells(c, row));
    return cells;
}

class IbisWindowTest : public testkit::WindowTest {
protected:
    void SetUp() override { ::ResetIbisData(w.Doc); }
    TFormIbis w;
};

TEST_F(IbisWindowTest, RefreshEmptiesTheWindow) {
    Ibis().FileName = "old.ibs";
    w.UpdateOptions();
    w.Show();
    EXPECT_EQ(w.Caption(), "IBIS Interface - old.ibs");
    EXPECT_EQ(w.EditComponent->Text(), "unknown");
    EXPECT_EQ(w.EditManufacturer->Text(), "unknown");
    EXPECT_EQ(w.LabelIbisVersion->Caption(), "unknown");
    EXPECT_EQ(w.EditR->Text(), "0");
    EXPECT_EQ(w.StringIO->RowCount(), 1);
    EXPECT_EQ(Row(w.StringIO, 0), (std::vector<std::string>{"N°", "Name", "Model", "R", "L", "C"}));
    EXPECT_EQ(Row(w.StringModel, 0),
              (std::vector<std::string>{"Model", "Type", "C_comp", "PullUp", "PullDown", "Power_Clamp", "Gnd_Clamp",
                                        "Rising", "Falling", "Supply", "Calls"}));
    EXPECT_EQ(w.ComboFamily->Items().ToVector(), std::vector<std::string>{"*"});
    EXPECT_EQ(w.ComboPins2->Items().ToVector(), std::vector<std::string>{"(none)"});
    EXPECT_TRUE(w.CheckXY->Checked());
    EXPECT_TRUE(w.sbPu->Down());
    EXPECT_FALSE(plat::WantedVisible(w.ComboDie));
}

TEST_F(IbisWindowTest, GridNamedFileFillsTheGridsAndIsPictured) {
    w.UpdateOptions();
    ASSERT_TRUE(w.ImportIbisCommand(Fixture("ibis_v5_1.ibs")));
    w.Show();
    EXPECT_EQ(w.Caption(), "IBIS Interface - ibis_v5_1.ibs");
    // The component's name, never the last character of a later "[Composite Current]".
    EXPECT_EQ(w.EditComponent->Text(), "Virtual");
    EXPECT_EQ(w.LabelIbisVersion->Caption(), "Ibis version: 5.1");
    EXPECT_EQ(w.EditR->Text(), "246m");
    EXPECT_EQ(w.EditL->Text(), "1.49nH");
    EXPECT_EQ(w.EditC->Text(), "0.40pF");
    EXPECT_EQ(w.EditVoltage->Text(), "1.4..1.4 V");
    // Pins without their own R, L, C take the package's.
    ASSERT_EQ(w.StringIO->RowCount(), 5);
    EXPECT_EQ(Row(w.StringIO, 1), (std::vector<std::string>{"A1", "VSS", "GND", "246m", "1.49nH", "0.40pF"}));
    EXPECT_EQ(Row(w.StringIO, 4), (std::vector<std::string>{"B2", "DQ0", "DQ", "214m", "1.05nH", "0.39pF"}));
    ASSERT_EQ(w.StringModel->RowCount(), 4);
    EXPECT_EQ(Row(w.StringModel, 1), (std::vector<std::string>{"AC40", "Output", "", " 31mA", " 29mA", " 55mA",
                                                                " 27mA", "(5)", "(5)", "1.35 V", "0"}));
    EXPECT_EQ(Row(w.StringModel, 3), (std::vector<std::string>{"DQ40_ODT40", "I/O", "1.36pF", " 26mA", " 30mA",
                                                                "  4mA", "  7mA", "0.54ns", "0.20ns", "1.35 V", "0"}));
    EXPECT_EQ(w.ComboPins->Items().ToVector(), (std::vector<std::string>{"VSS(A1)", "VDD(A2)", "A0(B1)", "DQ0(B2)"}));
    EXPECT_EQ(w.ComboSupply->Items().ToVector(), (std::vector<std::string>{"GND_VSS", "POWER_VDD"}));
    EXPECT_EQ(w.ComboFamily->Items().ToVector(),
              (std::vector<std::string>{"*", "all power", "all gnd", "all input", "all output", "all io", "all nc",
                                        "+GND_VSS", "+POWER_VDD"}));
    EXPECT_EQ(w.ComboPins2->Items().ToVector(),
              (std::vector<std::string>{"(none)", "VSS(A1)", "VDD(A2)", "A0(B1)", "DQ0(B2)"}));
    EXPECT_EQ(w.MemoIbis->Lines()[0], "[model call] GND");
    EXPECT_EQ(w.RichEditIbis->Lines()[0], "[IBIS Ver]      5.1");
    EXPECT_EQ(w.PageControlIbis->ActivePage(), w.TabIO);

    // A pin row selects its pin and names its model; the model's type decides the
    // pull-up/pull-down check.
    ASSERT_TRUE(w.StringIO->MoveTo(1, 3));
    EXPECT_EQ(w.ComboPins->Text(), "A0(B1)");
    EXPECT_EQ(w.LabelModel->Caption(), "Model : AC");
    EXPECT_EQ(w.MemoIbis->Lines().ToVector().back(), "> Select pin \"A0\"");
    testkit::SelectComboItem(w.ComboPins, 2);
    EXPECT_TRUE(w.CheckMos->isEnabled());
    testkit::SelectComboItem(w.ComboPins, 0);
    EXPECT_FALSE(w.CheckMos->isEnabled());
    w.UpdateRLCList("Q");
    EXPECT_EQ(w.MemoIbis->Lines().ToVector().back(), "> pin \"Q\" not found in list");
    testkit::SelectTab(w.PageControlIbis, 0);
    testkit::GrabToPng(&w, "ibis_io");
    testkit::SelectTab(w.PageControlIbis, 1);
    testkit::GrabToPng(&w, "ibis_models");
    testkit::SelectTab(w.PageControlIbis, 2);
    testkit::GrabToPng(&w, "ibis_infos");
}

// The main window's ways to the window: an opened .ibs file is read and the
// window shown, the schematic renamed after it; unsaved edits are offered for
// saving first, and "Cancel" opens nothing.
class IbisFromMainWindow : public StartupTest {};

// Presses "OK" once the window runs modally (checked every few milliseconds).
void CloseWhenModal(TFormIbis& w, bool& shown, int triesLeft = 2000) {
    QTimer::singleShot(5, &w, [&w, &shown, triesLeft] {
        if (w.InModal()) {
            shown = true;
            testkit::Click(w.sbOk);
        } else if (triesLeft > 0) {
            CloseWhenModal(w, shown, triesLeft - 1);
        }
    });
}

TEST_F(IbisFromMainWindow, OpenOffersToSaveThenReadsAndShowsTheFile) {
    InitSchematicUnit();
    RegisterIbisWindows();
    Tmdiframe frame;
    TFormIbis w;
    ::ResetIbisData(w.Doc);
    plat::Registry().Set("FormIbis", &w);
    std::vector<std::string> questions;
    std::deque<int> answers;  // 1 yes, 0 no, -1 cancel
    LifeHooks().ShowConfirm = [&](const std::string& line1, const std::string&, bool) {
        questions.push_back(line1);
        Lifecycle().ConfirmAnswer = !answers.empty() && answers.front() == 1;
        if (!answers.empty() && answers.front() < 0) Lifecycle().ConfirmCancelled = true;
        if (!answers.empty()) answers.pop_front();
    };
    frame.Show();
    const std::string file = Fixture("ibis_v5_1.ibs");
    Sch().SchematicModified = true;

    // "Load Ibis file" with unsaved edits: the save offer comes first.
    answers = {-1};
    frame.mnuLoadIbisClick();
    ASSERT_EQ(questions, std::vector<std::string>{"Warning: schematics modified."});
    EXPECT_EQ(w.StringIO->RowCount(), 1);

    answers = {0};
    ui.dialogs.AnswerFile(file, 3);
    bool shownModally = false;
    CloseWhenModal(w, shownModally);
    frame.mnuLoadIbisClick();
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_TRUE(shownModally);
    EXPECT_EQ(w.StringIO->Cells(0, 4), "B2");
    EXPECT_EQ(Ibis().FileName, "ibis_v5_1.ibs");
    EXPECT_EQ(Sch().CurrentFileName, ReplaceExtension(file, ".SCH"));

    // The tool button with a file loaded shows the window without asking for one.
    shownModally = false;
    CloseWhenModal(w, shownModally);
    frame.Tool("sbIbis")->Click();
    EXPECT_TRUE(shownModally);
    EXPECT_TRUE(ui.dialogs.fileAnswers.empty());
    LifeHooks().ShowConfirm = nullptr;
    IbisEntries() = {};
    plat::Registry().Set("FormIbis", nullptr);
}

TEST_F(IbisFromMainWindow, OpeningASchematicReadsTheFileItsIbisTextNames) {
    InitSchematicUnit();
    RegisterIbisWindows();
    TFormIbis w;
    ::ResetIbisData(w.Doc);
    plat::Registry().Set("FormIbis", &w);
    auto item = std::make_unique<SchematicText>();
    item->Text = ".ibis " + Fixture("ibis_v5_1.ibs");
    Sch().Texts.Put(++Sch().TextCount, std::move(item));
    const std::string sch = Dir() + "/withibis.sch";
    WriteSchematicFile(sch);
    ClearSchematic();
    Tmdiframe frame;
    frame.Show();
    ui.dialogs.AnswerFile(sch, 1);
    frame.mnureadClick();
    EXPECT_EQ(Sch().CurrentFileName, sch);
    EXPECT_EQ(w.StringIO->Cells(1, 3), "A0");
    EXPECT_EQ(Ibis().FileName, "ibis_v5_1.ibs");
    IbisEntries() = {};
    plat::Registry().Set("FormIbis", nullptr);
}

// "Load Ibis file" and the [ibs] tool button (no file loaded yet) behave the
// same: the schematic takes the IBIS file's name, and the title bar shows the
// name the next save uses. A file that cannot be read renames nothing.
TEST_F(IbisFromMainWindow, BothWaysNameTheSchematicAfterTheFileInTheTitle) {
    const std::string file = Fixture("ibis_v5_1.ibs");
    const std::string renamed = ReplaceExtension(file, ".SCH");
    const std::string before = Dir() + "/before.sch";
    const std::string scan = Dir() + "/scan.ibs";
    {
        std::ofstream(scan) << "<?xml version=\"1.0\"?>\n<EmissionScan>\n</EmissionScan>\n";
    }
    const struct {
        const char* way;
        std::string file;
        std::string name;  // the schematic's name after
    } cases[] = {{"Load Ibis file", file, renamed}, {"[ibs]", file, renamed},
                 {"Load Ibis file", scan, before},  {"[ibs]", scan, before}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.way) + " " + c.file);
        InitSchematicUnit();
        RegisterIbisWindows();
        TFormIbis w;
        ::ResetIbisData(w.Doc);
        Ibis().FileName.clear();  // no file loaded: the tool button asks for one
        plat::Registry().Set("FormIbis", &w);
        Tmdiframe frame;
        frame.Show();
        SetCurrentFileName(before);
        ui.dialogs.AnswerFile(c.file, 3);
        bool shown = false;
        CloseWhenModal(w, shown, 200);
        if (std::string(c.way) == "[ibs]")
            frame.Tool("sbIbis")->Click();
        else
            frame.mnuLoadIbisClick();
        EXPECT_EQ(Sch().CurrentFileName, c.name);
        EXPECT_EQ(frame.Caption(), "rudevi - " + c.name);
        EXPECT_EQ(shown, c.name == renamed);
        EXPECT_TRUE(ui.dialogs.fileAnswers.empty());
        testkit::Pump(20);
        IbisEntries() = {};
        plat::Registry().Set("FormIbis", nullptr);
    }
}

}  // namespace
