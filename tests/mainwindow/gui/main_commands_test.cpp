// The main window's file commands: open by file type with the save offer,
// save of the current file with its backup, save as, print to a PDF through the
// print view, quit with its questions, and the simulation items' messages.
#include "startup_fixture.h"

#include "../../spice/rc_schematic.h"
#include "mainwindow/D_Palette.h"
#include "mainwindow/D_Symbols.h"
#include "mainwindow/Frame.h"
#include "platform/printer.h"
#include "platform/window_registry.h"
#include "schematic/messages.h"
#include "schematic/schematic_file.h"
#include "schematic/view.h"
#include "spice/run/simulation_command.h"
#include "spice/D_InsertAnalysis.h"
#include "spice/D_InsertIC.h"
#include "spice/D_InsertNetlist.h"
#include "spice/D_Lib.h"
#include "spice/run/spice_globals.h"

#include <deque>
#include <fstream>

namespace {

// Each test starts with StartDir in the test's own folder, a freshly initialised schematic and
// reset simulation state. Every confirmation is recorded in questions and answered from answers in
// order.
class MainCommands : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        Util().StartDir = Dir();
        InitSchematicUnit();
        // Spice globals and the run state are reset so that sweep flags or a run left over from
        // another test cannot change what the simulation items do.
        ResetSpiceGlobals();
        ResetSimulationRun();
        // The confirmation window's questions, answered from a script.
        LifeHooks().ShowConfirm = [this](const std::string& line1, const std::string&, bool) {
            // Only the first line of each question is kept; the tests compare it with the warning
            // or leave question.
            questions.push_back(line1);
            // Once the script is used up, every further question is answered false, which is "No".
            Lifecycle().ConfirmAnswer = !answers.empty() && answers.front();
            if (!answers.empty()) answers.pop_front();
        };
    }
    void TearDown() override {
        // The hook captures this, so it is cleared before the fixture goes away; a later
        // confirmation would otherwise call into a destroyed object.
        LifeHooks().ShowConfirm = nullptr;
        StartupTest::TearDown();
    }
    // A saved RC schematic, the tables emptied again.
    std::string SavedRc(const std::string& name) {
        // The RC drawing is written and the tables are cleared, so the caller has to read it back
        // from disk; after opening it, the tests expect 6 symbols.
        rc::DrawRcLowPass("1k", "10p", ".tran 0.1n 60n");
        const std::string path = JoinPath(Dir(), name);
        WriteSchematicFile(path);
        ClearSchematic();
        return path;
    }
    // The file is read whole in binary mode; a file that does not exist gives an empty string,
    // which the backup case without a .bak relies on.
    static std::string Bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::deque<bool> answers;
    std::vector<std::string> questions;
};

TEST_F(MainCommands, OpenOffersToSaveThenReadsByFileType) {
    Tmdiframe frame;
    // The upper-case extension is saved as is, and the first case expects CurrentFileName to keep
    // that case.
    const std::string amp = SavedRc("Amp.SCH");
    struct Case {
        std::string file;  // empty: the dialog is cancelled
        int symbols;       // after the command
        std::string current;
    };
    const std::string ibis = JoinPath(Dir(), "chip.IBS");
    // The cases run in order on one frame, and each continues from the previous one's state: the
    // cancelled dialog leaves Amp.SCH loaded, and the IBIS file empties the tables and restores
    // the placeholder name.
    const Case cases[] = {
        {amp, 6, amp},                           // the extension's case as opened
        {"", 6, amp},                            // cancelled: the schematic stays
        {ibis, 0, "example.SCH"},                // another window's file: emptied, not read as a schematic
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        if (c.file.empty())
            ui.dialogs.CancelFile();
        else
            ui.dialogs.AnswerFile(c.file);
        // Open is driven here through the menu item, and below through mnureadClick and the open
        // tool's handler.
        testkit::ClickMenuItem(frame.Item("mnuread"));
        EXPECT_EQ(Sch().SymbolCount, c.symbols);
        EXPECT_EQ(Sch().CurrentFileName, c.current);
    }
    // A modified drawing is offered for saving first; "Yes" writes it.
    const std::string amp2 = SavedRc("amp2.sch");
    ui.dialogs.AnswerFile(amp2);
    frame.mnureadClick();
    Sch().SchematicModified = true;
    std::int32_t err = 0;
    AddLine(100, 100, 120, 100, err);
    // One scripted "Yes" answers the save offer before Amp.SCH is read.
    answers = {true};
    questions.clear();
    ui.dialogs.AnswerFile(amp);
    frame.sbfileopenClick();
    // A single question shows that "Yes" to the save offer leads to no further confirmation.
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "Warning: schematics modified.");
    // The added wire's record is found in amp2, so the save wrote to the current file before the
    // new one replaced it.
    EXPECT_NE(Bytes(amp2).find("LIG(100,100,120,100"), std::string::npos) << Bytes(amp2);
    EXPECT_EQ(Sch().CurrentFileName, amp);
}

// Opening, viewing, zooming, looking at a net, the floating check and a
// simulation change nothing the user drew: Open again offers no save.
TEST_F(MainCommands, OpenViewZoomAndSimulateLeaveTheDrawingUnmodified) {
    Tmdiframe frame;
    frame.Show();
    const std::string file = SavedRc("look.sch");
    ui.dialogs.AnswerFile(file);
    testkit::ClickMenuItem(frame.Item("mnuread"));
    ASSERT_EQ(Sch().CurrentFileName, file);
    // ngspice in batch mode is selected, but StartSimulator is replaced, so no process runs and
    // starts counts the launches.
    SimSettings().SimulatorName = SimNgspice;
    SimSettings().NgspicePath = "ngspice";
    SimSettings().LaunchMode = lmBatch;
    int starts = 0;
    SimulationHooks().StartSimulator = [&](const SimulatorProcessRequest&, std::function<void(int)>) {
        ++starts;
        return true;
    };
    // name is captured by value because each closure is stored in actions and runs after item has
    // returned; frame outlives the loop.
    const auto item = [&](const char* name) { return [&frame, name] { testkit::ClickMenuItem(frame.Item(name)); }; };
    const struct {
        const char* what;
        std::function<void()> act;
    } actions[] = {
        {"view all", item("mnuViewAll")},
        {"zoom in", [&] {
             // Both zoom-ins form one action, so the flag is checked only after the second.
             item("mnuZoomIn")();
             item("mnuZoomIn")();
         }},
        {"zoom out", item("mnuZoomOut")},
        {"view net", item("mnuViewInterconnect")},
        {"unselect", item("mnuUnselect")},
        {"floating check", item("mnuCheckFloating")},
        {"simulate", item("mnuStartSpice")},
    };
    for (const auto& a : actions) {
        a.act();
        // The flag is checked after every action, so the first action that set it is the one named
        // in the failure.
        EXPECT_FALSE(Sch().SchematicModified) << a.what;
    }
    // Only "simulate" launches, exactly once, and no action shows a message.
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(ui.Messages().empty());
    questions.clear();
    ui.dialogs.AnswerFile(file);
    testkit::ClickMenuItem(frame.Item("mnuread"));
    // No question at the second Open confirms that the flag stayed false through all the actions.
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(Sch().CurrentFileName, file);
}

// Every edit that changes the drawing marks it modified: New then offers to
// save it before the drawing is emptied.
TEST_F(MainCommands, EveryEditOfTheDrawingIsOfferedForSavingByNew) {
    Tmdiframe frame;
    frame.Show();
    const std::string file = SavedRc("edited.sch");
    const std::string lib = JoinPath(Dir(), "models.lib");
    // The library and initial-condition files exist on disk because the scripted file dialog
    // answers with these paths.
    std::ofstream(lib) << ".model D1 D(IS=1n)\n";
    const std::string ic = JoinPath(Dir(), "start.ic");
    std::ofstream(ic) << "#num_nodes 1\nv(out) 0\n";
    const auto insertAnalysis = [] {
        TFormInsertAnalysis form;
        form.UpdateOptions();
        form.Show();
        // Only the ".AC" prefix of the inserted line is checked by done().
        testkit::SelectTab(form.AnalysisControl, 1);  // ".AC DEC 50 1MEG 1G"
        testkit::Click(form.sbInsertLine);
    };
    const auto insertLibrary = [&] {
        TFormLib form;
        form.UpdateOptions();
        form.Show();
        ui.dialogs.AnswerFile(lib);
        testkit::Click(form.sbNameLib);
        testkit::Click(form.OKBtn);
    };
    const auto insertInitialConditions = [&] {
        TFormInsertIC form;
        form.UpdateOptions();
        form.Show();
        ui.dialogs.AnswerFile(ic);
        testkit::Click(form.sbInsertIC);
        testkit::Click(form.ButtonInsertIC);
    };
    const auto insertNetlist = [] {
        TFormInsertNetlist form;
        form.Show();
        form.MemoNetlist->Lines().Add("R9 out 0 2k2");
        testkit::Click(form.sbInsertNetlist);
    };
    const auto editText = [&] {
        // InputQuery is replaced so that the double-click on the text at world point (1, 70)
        // changes it without a dialog; ClickPoint is in screen coordinates.
        FrameHooks().InputQuery = [](const std::string&, const std::string&, std::string& text) {
            text = ".tran 1n 100n";
            return true;
        };
        Sch().ClickPoint = {WorldToScreenX(1), WorldToScreenY(70)};
        frame.FormDblClick();
    };
    const auto editProperties = [] {
        TFormSymProps form;
        // OK is pressed with nothing changed, yet New must still ask, so done() always returns
        // true.
        FrameGlobals().EditedSymbolIndex = 2;  // R1
        form.UpdateOptions();
        form.Show();
        testkit::Click(form.OKBtn);
    };
    // done() reads the newest entry as Texts[TextCount] or Symbols[SymbolCount]: the tables are
    // indexed from 1, so the count is also the last index.
    const struct {
        const char* what;
        std::function<void()> edit;
        std::function<bool()> done;
    } edits[] = {
        {"analysis line", insertAnalysis, [] { return Sch().Texts[Sch().TextCount].Text.rfind(".AC", 0) == 0; }},
        {"library", insertLibrary, [&] { return Sch().Texts[Sch().TextCount].Text == ".lib " + lib; }},
        {"initial conditions", insertInitialConditions,
         [&] { return Sch().Texts[Sch().TextCount].Text == ".ic " + ic; }},
        {"netlist", insertNetlist, [] { return Sch().Symbols[Sch().SymbolCount].SymbolName == "R9"; }},
        {"text", editText, [] { return Sch().Texts[1].Text == ".tran 1n 100n"; }},
        {"properties", editProperties, [] { return true; }},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.what);
        ui.dialogs.AnswerFile(file);
        // Every edit starts from the file reopened, so the flag is false and earlier edits are
        // gone.
        frame.mnureadClick();
        ASSERT_FALSE(Sch().SchematicModified);
        e.edit();
        ASSERT_TRUE(e.done());
        questions.clear();
        answers = {false};  // "No": the edit is dropped
        // A symbol count of 0 after "No" shows the drawing was emptied without writing the edit.
        testkit::ClickMenuItem(frame.Item("mnunew"));
        EXPECT_EQ(questions, std::vector<std::string>{"Warning: schematics modified."});
        EXPECT_EQ(Sch().SymbolCount, 0);
    }
}

TEST_F(MainCommands, SaveWritesTheCurrentFileAndKeepsThePreviousInTheBackup) {
    Tmdiframe frame;
    // A folder deep enough that the path is far beyond 128 characters.
    const std::string deep = JoinPath(Dir(), std::string(70, 'D') + "/" + std::string(70, 'E'));
    std::filesystem::create_directories(deep);
    const std::string name = JoinPath(deep, "Filter.SCH");
    struct Case {
        bool backupOption;
        bool bakExists;  // a backup of an earlier save is there
    };
    // With the backup on, the file's previous bytes move into Filter.bak and replace "older". With
    // it off, an existing .bak is left alone and a missing one stays missing.
    for (const Case c : {Case{true, true}, Case{true, false}, Case{false, false}}) {
        SCOPED_TRACE(std::to_string(c.backupOption) + std::to_string(c.bakExists));
        const std::string bak = JoinPath(deep, "Filter.bak");
        std::filesystem::remove(bak);
        if (c.bakExists) std::ofstream(bak) << "older";
        std::ofstream(name) << "previous";
        rc::DrawRcLowPass("1k", "10p", ".tran 0.1n 60n");
        // Naming the deep path makes Save write there instead of asking for a name.
        SetCurrentFileName(name);
        Sch().CreateBackupFile = c.backupOption;
        // The status log is cleared so that StatusIndex sees only this save's messages.
        port.status.clear();
        testkit::ClickMenuItem(frame.Item("mnuwrite"));
        // The file now begins with the header, so "previous" was overwritten.
        EXPECT_EQ(Bytes(name).rfind(SchematicFileHeader, 0), 0u);
        EXPECT_EQ(Sch().CurrentFileName, name);
        EXPECT_FALSE(Sch().SchematicModified);
        EXPECT_EQ(Bytes(bak), c.backupOption ? "previous" : (c.bakExists ? "older" : ""));
        // StatusIndex gives -1 when panel 0 never showed the text.
        EXPECT_EQ(StatusIndex(0, "Error when writing .BAK file"), -1);
        EXPECT_GE(StatusIndex(0, "Saved \"" + name + "\""), 0);
        ClearSchematic();
    }
    // Never saved: the name is asked for (Save As), no "example" file appears.
    rc::DrawRcLowPass("1k", "10p", ".tran 0.1n 60n");
    const std::string chosen = JoinPath(Dir(), "named.sch");
    ui.dialogs.AnswerFile(chosen);
    testkit::Click(frame.Tool("sbfilesave"));
    EXPECT_TRUE(FileExists(chosen));
    // Neither form of the placeholder name is written in the folder.
    EXPECT_FALSE(FileExists(JoinPath(Dir(), "example.txt")));
    EXPECT_FALSE(FileExists(JoinPath(Dir(), "example.SCH")));
    EXPECT_EQ(Sch().CurrentFileName, chosen);
    // Save As over an existing file asks first; Cancel keeps both.
    Sch().SchematicModified = true;
    ui.dialogs.AnswerFile(name);
    // Cancel on the overwrite question keeps named.sch as the current file and leaves Filter.SCH
    // as it was.
    ui.dialogs.AnswerMessage(IDCANCEL);
    testkit::ClickMenuItem(frame.Item("mnusave"));
    EXPECT_EQ(ui.Messages().back(), "This file already exist. Will you overwrite it?");
    EXPECT_EQ(Sch().CurrentFileName, chosen);
    ui.dialogs.AnswerFile(name);
    // OK on the same question, this time through mnusaveClick, writes the drawing over Filter.SCH
    // and makes it current.
    ui.dialogs.AnswerMessage(IDOK);
    frame.mnusaveClick();
    EXPECT_EQ(Sch().CurrentFileName, name);
    // A record of the RC drawing in Filter.SCH shows the overwrite happened.
    EXPECT_NE(Bytes(name).find("MODEL 965"), std::string::npos);
}

TEST_F(MainCommands, PrintShowsThePrintViewAndPrintsTheCanvasToPdf) {
    Tmdiframe frame;
    // The frame is given a fixed size so that the canvas has an area to print.
    frame.resize(800, 600);
    frame.Show();
    rc::DrawRcLowPass("1k", "10p", ".tran 0.1n 60n");
    ZoomToFit();
    const std::string pdf = JoinPath(Dir(), "print.pdf");
    int dialogs = 0;
    // The first pass cancels the print dialog and the second confirms it; both enter the print
    // view with the tool panel hidden, but only the confirmed pass writes the PDF.
    for (bool confirmed : {false, true}) {
        // confirmed is captured by value for each pass; dialogs counts how often the print dialog
        // is opened.
        frame.PrintDialog1 = [&, confirmed] {
            ++dialogs;
            plat::ThePrinter().SetOutputFile(pdf);
            return confirmed;
        };
        testkit::ClickMenuItem(frame.Item("mnuprn"));
        EXPECT_EQ(Sch().EditMode, 19);
        EXPECT_FALSE(frame.Panel1->isVisible());
        EXPECT_EQ(FileExists(pdf), confirmed);
        // A click on the canvas leaves the print view.
        CanvasMouseDown(plat::MouseButton::Left, 0, 10, 10);
        CanvasMouseUp(plat::MouseButton::Left, 0, 10, 10);
        EXPECT_TRUE(frame.Panel1->isVisible());
    }
    EXPECT_EQ(dialogs, 2);
    // The file starts with the PDF signature and is over 1000 bytes, so something was drawn into
    // it.
    EXPECT_EQ(Bytes(pdf).rfind("%PDF", 0), 0u);
    EXPECT_GT(Bytes(pdf).size(), 1000u);

    // A PDF that cannot be written says why.
    const std::string under = JoinPath(pdf, "again.pdf");
    // The output path lies under the existing PDF file, so its parent is a file; writing fails and
    // the message names both paths.
    frame.PrintDialog1 = [&] {
        plat::ThePrinter().SetOutputFile(under);
        return true;
    };
    testkit::ClickMenuItem(frame.Item("mnuprn"));
    ASSERT_FALSE(ui.Messages().empty());
    EXPECT_EQ(ui.Messages().back(), "The schematic could not be printed. \"" + under + "\" is not saved: \"" + pdf +
                                        "\" is a file, not a folder.");
    // The printer's output file is reset so that later prints do not go into this folder.
    plat::ThePrinter().SetOutputFile({});
}

// Whatever leaves the print view after a cancelled print brings back the tool
// bar and the palette as they were before it, and the canvas in its colour.
TEST_F(MainCommands, EveryWayOutOfThePrintViewBringsBackTheToolBarAndThePalette) {
    Tmdiframe frame;
    frame.resize(800, 600);
    frame.Show();
    TFormLoglib palette;
    // The palette is registered so the frame can hide and restore it. Forget is declared after it
    // and so destroyed first, which unregisters it even when an ASSERT returns early.
    plat::Registry().Set("FormLoglib", &palette);
    struct Forget {
        ~Forget() { plat::Registry().Set("FormLoglib", nullptr); }
    } forget;
    rc::DrawRcLowPass("1k", "10p", ".tran 0.1n 60n");
    ZoomToFit();
    // A cancelled dialog keeps the print view open without writing a file.
    frame.PrintDialog1 = [] { return false; };  // the print dialog is cancelled
    const auto click = [&](plat::MouseButton button) {
        // The frame's own mouse handlers are called here, unlike CanvasMouseDown in the print
        // test.
        frame.FormMouseDown(button, 0, 10, 10);
        frame.FormMouseUp(button, 0, 10, 10);
    };
    const auto menu = [&](const char* item) { testkit::ClickMenuItem(frame.Item(item)); };
    const struct {
        const char* what;
        std::function<void()> leave;
        bool paletteShown;  // before the print view
    } ways[] = {
        {"a click on the canvas", [&] { click(plat::MouseButton::Left); }, true},
        {"a menu command, then a click", [&] {
             menu("mnuZoomOut");
             click(plat::MouseButton::Left);
         }, true},
        {"a menu command", [&] { menu("mnuViewAll"); }, true},
        {"a symbol colour", [&] { menu("mnuRed"); }, true},
        {"the Esc key", [&] {
             int key = plat::VK_ESCAPE;
             frame.FormKeyDown(key, 0);
         }, true},
        {"the right button", [&] { click(plat::MouseButton::Right); }, true},
        {"a click, the palette closed before", [&] { click(plat::MouseButton::Left); }, false},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        // The palette's visibility is set before each entry, because the previous case restored it
        // to its own value.
        palette.SetVisible(way.paletteShown);
        menu("mnuprn");
        ASSERT_EQ(Sch().EditMode, emPrint);
        EXPECT_FALSE(frame.Panel1->isVisible());
        EXPECT_FALSE(palette.Visible());
        // The print view whitens the canvas; every way out must bring back black.
        EXPECT_EQ(frame.Canvas->Color(), plat::clWhite);
        way.leave();
        EXPECT_NE(Sch().EditMode, emPrint);
        EXPECT_TRUE(frame.Panel1->isVisible());
        EXPECT_TRUE(frame.Tool("sbloglib")->Enabled());
        EXPECT_EQ(palette.Visible(), way.paletteShown);
        EXPECT_EQ(frame.Canvas->Color(), plat::clBlack);
    }
    // The screenshot records the restored tool bar after the last way out.
    EXPECT_FALSE(testkit::GrabToPng(&frame, "main_window_after_print_view").empty());
    palette.Hide();
}

TEST_F(MainCommands, QuitOffersToSaveThenAsksToLeave) {
    struct Case {
        std::deque<bool> answers;  // save?, leave?
        bool saved, closed;
    };
    // The save follows the first answer whatever the second is; only "Yes" to leave hides the
    // frame and frees the schematic.
    const Case cases[] = {
        {{true, true}, true, true},
        {{false, true}, false, true},
        {{true, false}, true, false},
        {{false, false}, false, false},
    };
    const std::string file = SavedRc("quit.sch");
    for (const Case& c : cases) {
        // A new frame is used for each case, because a closed one stays hidden.
        Tmdiframe frame;
        frame.Show();
        ui.dialogs.AnswerFile(file);
        frame.mnureadClick();
        std::int32_t err = 0;
        AddLine(200, 200, 220, 200, err);
        Sch().SchematicModified = true;
        answers = c.answers;
        questions.clear();
        testkit::ClickMenuItem(frame.Item("mnuquit"));
        // Both questions are asked in every case, even when the save is declined.
        EXPECT_EQ(questions, (std::vector<std::string>{"Warning: schematics modified.", "Do you really want to leave me?"}));
        // The added wire's record is in the file only when the save was accepted.
        EXPECT_EQ(Bytes(file).find("LIG(200,200,220,200") != std::string::npos, c.saved);
        EXPECT_EQ(frame.Visible(), !c.closed);
        EXPECT_EQ(Sch().SchematicFreed, c.closed);
        // The file as it was for the next case.
        ClearSchematic();
        // SchematicFreed is cleared and the original file rewritten, so the next case opens an
        // unmodified drawing.
        Sch().SchematicFreed = false;
        rc::DrawRcLowPass("1k", "10p", ".tran 0.1n 60n");
        WriteSchematicFile(file);
        ClearSchematic();
    }
}

TEST_F(MainCommands, SimulationItemsShowTheirMessages) {
    Tmdiframe frame;
    // No ground: the floating warning, from the menu item and the tool button alike.
    rc::CopySymbolLibrary();
    // A single resistor with no ground leaves floating nodes, which triggers the warning.
    rc::Put(skResistor, 0, 0);
    for (const std::function<void()>& click :
         {std::function<void()>([&] { testkit::ClickMenuItem(frame.Item("mnuStartSpice")); }),
          std::function<void()>([&] { testkit::Click(frame.Tool("sbSimul")); })}) {
        // The shown dialogs are cleared so that shown[0] is the one this click opens.
        ui.dialogs.shown.clear();
        // Both sweep flags are raised before each click; the floating warning must clear them.
        Spice().RfiSweepRequested = Spice().ParamSweepRequested = true;
        click();
        ASSERT_EQ(ui.Messages().size(), 1u);
        EXPECT_EQ(ui.Messages()[0], FloatingNodeWarning);
        EXPECT_EQ(ui.dialogs.shown[0].caption, "Warning");
        EXPECT_FALSE(Spice().RfiSweepRequested || Spice().ParamSweepRequested);
    }
    // The status log is cleared so that back() is the check's own final line.
    port.status.clear();
    testkit::ClickMenuItem(frame.Item("mnuCheckFloating"));
    EXPECT_GE(StatusIndex(0, "Verify floating lines..."), 0);
    // The check reports no floating line but appends a warning, and that warning includes the
    // missing ground.
    EXPECT_EQ(port.status.back().second.rfind(
                  "Verification completed. No floating line in this design. Warning : ", 0),
              0u);
    EXPECT_NE(port.status.back().second.find("Warning : No ground node."), std::string::npos);
}

}  // namespace
