/*
 * Tests the netlist editor's free functions against a recording fixture: the analysis templates
 * and output-control blocks built per simulator, the prompt text, saving with an overwrite
 * question, saving followed by a simulator start, the choice of program and arguments by simulator
 * and launch mode, and importing. The fixture's ui object records message boxes with their text,
 * caption and flags, and ui.Answer sets the reply a box returns, so refused and accepted
 * overwrites can be driven from the test. Process starts go through FakeLauncher, which records
 * each request instead of starting anything and reports success or failure as told.
 */
#include "spice_fixture.h"

#include "spice/run/simulator_run.h"
#include "util/errors.h"

namespace {

using NetlistEditorTest = SpiceTest;
using Lines = std::vector<std::string>;

// Concatenates the groups in order, so each expected block is built from the shared head, analysis
// and script or save pieces.
Lines Join(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// A starter that records what it was asked to start.
struct FakeLauncher {
    // Value every start reports; setting it false makes the run look as if the simulator could not
    // be started.
    bool starts = true;
    // One entry per start request, in call order: the program and its argument list.
    std::vector<std::pair<std::string, Lines>> started;
    SimulatorProcessStarter Starter() {
        // The lambda captures this, so the launcher must outlive any starter it hands out; the
        // completion callback is accepted and ignored.
        return [this](const SimulatorProcessRequest& r, std::function<void(int)>) {
            started.emplace_back(r.Program, r.Arguments);
            return starts;
        };
    }
};

// WinSPICE and Ngspice get the temperature head, the analysis template and a .control script;
// LTSPICE gets the same head and analysis followed by a .save block; an unknown simulator number
// gets no lines at all.
TEST_F(NetlistEditorTest, TemplatesForEachSimulatorAndAnalysis) {
    const Lines dc = {"*DC Simulation:",
                      "*Syntax () = optional: .DC V1_Start V1_Stop V1_Step (V2_Start V2_Stop V2_Step)",
                      ".DC V1 0 5 0.1"};
    const Lines ac = {"*AC Simulation:", "*Syntax : .AC Sweep_Type (LIN/LOG/OCT) Nb_Step Freq_Start Freq_Stop",
                      ".AC LIN 100 1MEG 1G"};
    const Lines tran = {"*Transient simulation:",
                        "*Syntax () = optional: .tran Time_Step Time_Stop (Time_Start) (Time_Step_Max) (UIC)",
                        ".tran 1n 100n"};
    const Lines head = {"* Simulation control:", ".TEMP 25"};
    // The print target is the netlist path with its .cir ending swapped for .txt:
    // /work/nets/amp.cir gives /work/nets/amp.txt.
    const Lines script = {"*",
                          ".control",
                          "run",
                          "set nobreak",
                          "set width=512",
                          "*",
                          "*Display and export results",
                          "*Export syntax: print V(node) I(source)  > File name",
                          "print V(1) > /work/nets/amp.txt",
                          "*Display syntax: plot V(node) I(source)",
                          "plot V(1)",
                          "echo **********************",
                          "echo Simulation completed",
                          "echo **********************",
                          ".endc",
                          ".END"};
    const Lines save = {"*Export results", "*Export syntax: .save V(node) I(source)", ".save V(1)", ".END"};
    // The empty entry pairs with analysis item -1, which has no template, so the head is followed
    // directly by the script or save block.
    const Lines analyses[] = {dc, ac, tran, {}};
    const int analysisItems[] = {naDC, naAC, naTran, -1};
    for (int a = 0; a < 4; ++a) {
        SCOPED_TRACE(analysisItems[a]);
        EXPECT_EQ(AnalysisTemplateLines(analysisItems[a]), analyses[a]);
        for (int sim : {nsWinSPICE, nsNgspice})
            EXPECT_EQ(OutputControlLines(sim, analysisItems[a], "/work/nets/amp.cir", 25.0),
                      Join({head, analyses[a], script}));
        EXPECT_EQ(OutputControlLines(nsLTSPICE, analysisItems[a], "/work/nets/amp.cir", 25.0),
                  Join({head, analyses[a], save}));
        EXPECT_TRUE(OutputControlLines(-1, analysisItems[a], "/work/nets/amp.cir", 25.0).empty());
    }
    // Two head lines, three transient lines and four save lines make nine.
    EXPECT_EQ(OutputControlLines(nsLTSPICE, naTran, "x.cir", 25.0).size(), 9u);
}

// Index 1 is the .TEMP line and index 13 the print line of the Ngspice transient block: two head
// lines, three analysis lines and eight script lines come before it.
TEST_F(NetlistEditorTest, PrintLineAndTemperature) {
    struct Case {
        const char* file;
        double temperature;
        const char* print;
        const char* temp;
    };
    // Temperatures are written without trailing zeros (25.0 gives 25, 27 gives 27) and keep real
    // decimals such as -40.5; an empty file name leaves only the .txt ending.
    const Case cases[] = {
        {"D:\\nets\\amp.cir", 25.0, "print V(1) > D:\\nets\\amp.txt", ".TEMP 25"},
        {"amp.net", -40.5, "print V(1) > amp.txt", ".TEMP -40.5"},
        {"a.cir", 27, "print V(1) > a.cir.txt", ".TEMP 27"},  // five characters keep their extension
        {"", 25.0, "print V(1) > .txt", ".TEMP 25"},
        // A file name with line breaks opens no command line in the control block.
        {"x\nshell touch pwned\n.net", 25.0, "print V(1) > x shell touch pwned .txt", ".TEMP 25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Lines l = OutputControlLines(nsNgspice, naTran, c.file, c.temperature);
        EXPECT_EQ(l[1], c.temp);
        EXPECT_EQ(l[13], c.print);
    }
}

TEST_F(NetlistEditorTest, PromptText) {
    EXPECT_EQ(EditNetlistPrompt(), (Lines{"* Add circuit name ate the first line (with comment symbol *)", "*"}));
}

// SaveNetlist refuses an empty name with a warning, writes a new file without asking, asks before
// replacing an existing one and throws when the folder is missing.
TEST_F(NetlistEditorTest, SaveAsksBeforeReplacingAndWritesWhole) {
    const std::string path = Dir() + "/amp.cir";
    const Lines text = {"* amp", "R1 1 0 1k", ".END"};

    EXPECT_FALSE(SaveNetlist("", text));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "The file name of the netlist has not been defined.");
    EXPECT_EQ(ui.boxes[0].caption, "Warning");
    EXPECT_EQ(ui.boxes[0].flags, MB_OKCANCEL | MB_ICONQUESTION);

    // Clearing the recorded boxes lets each step check its own box at index 0.
    ui.Clear();
    EXPECT_TRUE(SaveNetlist(path, text));
    EXPECT_TRUE(ui.boxes.empty());
    // Every line, the last one included, is followed by a single newline.
    EXPECT_EQ(ReadBytes(path), "* amp\nR1 1 0 1k\n.END\n");
    // A successful save records the path as the editor's current file.
    EXPECT_EQ(NetlistEditor().EditedNetlistFile, path);

    // The file exists now, so the next save asks; the cancel reply makes it return false and leave
    // the old bytes.
    ui.Answer(IDCANCEL);
    EXPECT_FALSE(SaveNetlist(path, {"changed"}));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "This file already exist. Will you overwrite it?");
    EXPECT_EQ(ReadBytes(path), "* amp\nR1 1 0 1k\n.END\n");

    ui.Answer(IDOK);
    EXPECT_TRUE(SaveNetlist(path, {"changed"}));
    EXPECT_EQ(ReadBytes(path), "changed\n");

    // A write into a folder that does not exist throws instead of returning false.
    EXPECT_THROW(SaveNetlist(Dir() + "/no/such/folder/x.cir", text), InOutError);
}

TEST_F(NetlistEditorTest, RunStartsTheSimulatorOnlyOnTheSavedText) {
    // Fields in order: simulator name, WinSPICE path, LTSPICE path, ngspice path, launch mode.
    SimSettings() = {SimNgspice, "", "", "/usr/bin/ngspice", lmBatch};
    const std::string path = Dir() + "/amp.cir";
    FakeLauncher launcher;

    // No file name: the warning, and nothing runs.
    EXPECT_FALSE(SaveAndRunNetlist("", {"x"}, launcher.Starter()));
    EXPECT_TRUE(launcher.started.empty());

    EXPECT_TRUE(SaveAndRunNetlist(path, {"* first"}, launcher.Starter()));
    ASSERT_EQ(launcher.started.size(), 1u);
    // Ngspice in batch mode gets -b followed by the saved netlist path.
    EXPECT_EQ(launcher.started[0], (std::pair<std::string, Lines>{"/usr/bin/ngspice", {"-b", path}}));

    // A refused overwrite leaves the older file on disk: the simulator does not run on it.
    ui.Answer(IDCANCEL);
    EXPECT_FALSE(SaveAndRunNetlist(path, {"* second"}, launcher.Starter()));
    EXPECT_EQ(launcher.started.size(), 1u);
    EXPECT_EQ(ReadBytes(path), "* first\n");

    // A save that fails runs nothing either.
    EXPECT_THROW(SaveAndRunNetlist(Dir() + "/missing/amp.cir", {"x"}, launcher.Starter()), InOutError);
    EXPECT_EQ(launcher.started.size(), 1u);
}

// Interactive mode passes -i, batch mode -b, and LTSPICE also gets -ascii. Manual mode, an unknown
// mode number and a simulator name that does not match exactly start nothing and show no box. A
// missing path or a failed start shows a box whose caption and icon follow the mode: Warning with
// a question icon when interactive, Error with an error icon in batch.
TEST_F(NetlistEditorTest, RunRulesByLaunchModeAndSimulator) {
    const std::string netlist = "D:\\Work\\Amp.cir";
    struct Case {
        const char* simulator;
        int mode;
        bool pathsSet;
        bool starts;
        const char* program;  // nullptr: nothing started
        Lines args;
        const char* box;  // nullptr: no box
        const char* caption;
        unsigned flags;
    };
    const unsigned warn = MB_OKCANCEL | MB_ICONQUESTION, err = MB_OKCANCEL | MB_ICONERROR;
    const Case cases[] = {
        {SimLTSpice, lmInteractive, true, true, "C:\\LTC\\XVIIx64.exe", {"-i", netlist, "-ascii"}, nullptr, "", 0},
        {SimLTSpice, lmBatch, true, true, "C:\\LTC\\XVIIx64.exe", {"-b", netlist, "-ascii"}, nullptr, "", 0},
        {SimWinSpice, lmInteractive, true, true, "/opt/WinSpice/wspice3", {"-i", netlist}, nullptr, "", 0},
        {SimNgspice, lmBatch, true, true, "/usr/bin/ngspice", {"-b", netlist}, nullptr, "", 0},
        {SimNgspice, lmManual, true, true, nullptr, {}, nullptr, "", 0},
        {SimNgspice, 5, true, true, nullptr, {}, nullptr, "", 0},
        {"ngspice", lmBatch, true, true, nullptr, {}, nullptr, "", 0},
        {SimLTSpice, lmInteractive, false, true, nullptr, {},
         "LTSPICE simulator path is not defined ! Go in File/Simulator/Configurations to define it ! ", "Warning",
         warn},
        {SimNgspice, lmBatch, false, true, nullptr, {},
         "Ngspice simulator path is not defined ! Go in File/Simulator/Configurations to define it ! ", "Error", err},
        {SimWinSpice, lmInteractive, true, false, "/opt/WinSpice/wspice3", {"-i", netlist},
         "WinSPICE simulation has not been done for an unknown reason ! Please verify the access path of WinSPICE. ",
         "Warning", warn},
        {SimWinSpice, lmBatch, true, false, "/opt/WinSpice/wspice3", {"-b", netlist},
         "WinSPICE simulation has not been done for an unknown reason ! Please verify the access path of WinSPICE. ",
         "Error", err},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.simulator) + " " + std::to_string(c.mode));
        ui.Clear();
        if (c.pathsSet)
            SimSettings() = {c.simulator, "/opt/WinSpice/wspice3", "C:\\LTC\\XVIIx64.exe", "/usr/bin/ngspice", c.mode};
        else
            SimSettings() = {c.simulator, "", "", "", c.mode};
        FakeLauncher launcher;
        launcher.starts = c.starts;
        // The result is true only when a program was picked and the launcher reported a start.
        EXPECT_EQ(RunSimulator(netlist, Dir(), launcher.Starter()), c.program && c.starts);
        if (c.program) {
            ASSERT_EQ(launcher.started.size(), 1u);
            EXPECT_EQ(launcher.started[0].first, c.program);
            EXPECT_EQ(launcher.started[0].second, c.args);
        } else {
            EXPECT_TRUE(launcher.started.empty());
        }
        if (c.box) {
            ASSERT_EQ(ui.boxes.size(), 1u);
            EXPECT_EQ(ui.boxes[0].text, c.box);
            EXPECT_EQ(ui.boxes[0].caption, c.caption);
            EXPECT_EQ(ui.boxes[0].flags, c.flags);
        } else {
            EXPECT_TRUE(ui.boxes.empty());
        }
    }
}

// Import warns on an empty name and on a missing file and leaves the target lines untouched in
// both cases.
TEST_F(NetlistEditorTest, Import) {
    Lines lines = {"kept"};
    EXPECT_FALSE(ImportNetlist("", lines));
    EXPECT_FALSE(ImportNetlist(Dir() + "/none.cir", lines));
    // The name is kept as the edited file even though the file was not found.
    EXPECT_EQ(NetlistEditor().EditedNetlistFile, Dir() + "/none.cir");
    EXPECT_EQ(lines, Lines{"kept"});
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[0].text, "The file name of the netlist to import has not been defined.");
    EXPECT_EQ(ui.boxes[1].text, "The file " + Dir() + "/none.cir does not exist !");
    EXPECT_EQ(ui.boxes[1].caption, "Warning");

    // The file on disk has uppercase letters and CRLF line endings.
    const std::string path = WriteFile("Filter.CIR", "* filter\r\nC1 1 0 1p\r\n");
    EXPECT_TRUE(ImportNetlist(Dir() + "/filter.cir", lines));  // another case of letters is found
    // Imported lines replace the old content, with the carriage returns removed.
    EXPECT_EQ(lines, (Lines{"* filter", "C1 1 0 1p"}));
}

}  // namespace
