// The simulation command without windows: the argument vector and folder of a
// start, every message on its road, what stops it, the floating check's status
// text, and the result files of an earlier run that are never taken for new.
#include "netlist_fixture.h"
#include "rc_schematic.h"

#include "schematic/messages.h"
#include "spice/run/simulation_command.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

// Replaces the simulator start and the result window with recording hooks. Each end callback is
// kept rather than called, so a run stays marked running until a test calls ends[i] with an exit
// code.
class SimulationCommand : public NetlistTest {
protected:
    void SetUp() override {
        NetlistTest::SetUp();
        // The run state is reset before the hooks change, so no run left by an earlier test is
        // still marked running.
        ResetSimulationRun();
        SimulationHooks() = SimulationCommandHooks{};
        // Records the request and keeps onEnd uncalled. onStart runs after recording and can write
        // the log and result files as a simulator would. The returned startSucceeds decides
        // whether the start counts as done.
        SimulationHooks().StartSimulator = [this](const SimulatorProcessRequest& r, std::function<void(int)> onEnd) {
            starts.push_back(r);
            ends.push_back(std::move(onEnd));
            if (onStart) onStart(r);
            return startSucceeds;
        };
        // A null run means the window was shown without a written netlist.
        SimulationHooks().ShowSpiceWindow = [this](const NetlistResult* run) {
            ++windowShown;
            lastRunWritten = run != nullptr;
        };
    }
    // The hooks that capture this are cleared first, then the run state is reset and the base
    // fixture torn down, the reverse of SetUp.
    void TearDown() override {
        SimulationHooks() = SimulationCommandHooks{};
        ResetSimulationRun();
        NetlistTest::TearDown();
    }
    // A schematic file name in a folder of the test folder (the folder is created).
    std::string SchematicIn(const std::string& folder, const std::string& name) {
        // create_directories does nothing when the folder exists, so calling this again in a loop
        // is harmless.
        std::filesystem::create_directories(JoinPath(Dir(), folder));
        return JoinPath(JoinPath(Dir(), folder), name);
    }

    // One request per start, in order; tests clear it so index 0 is the start they made.
    std::vector<SimulatorProcessRequest> starts;
    // In the same order as starts: ends[i](code) ends the i-th start.
    std::vector<std::function<void(int)>> ends;
    // Optional; runs inside the start hook before it returns.
    std::function<void(const SimulatorProcessRequest&)> onStart;
    // False makes the start hook report a failed start.
    bool startSucceeds = true;
    int windowShown = 0;
    bool lastRunWritten = false;
};

// The netlist and the log take the schematic's name with the extension replaced, "RC Amp.SCH"
// giving "RC Amp.cir" and "RC Amp.log". The run starts in the schematic's folder. The argument
// vector is the first flag, the netlist, then any second flag: {"-i", "-ascii"} gives {"-i",
// netlist, "-ascii"}.
TEST_F(SimulationCommand, StartsTheSimulatorWithAnArgumentVectorInTheSchematicsFolder) {
    struct Case {
        const char* simulator;
        LaunchModeType mode;
        std::vector<std::string> flags;  // before and after the netlist
    };
    const Case cases[] = {
        {SimNgspice, lmBatch, {"-b"}},
        {SimNgspice, lmInteractive, {"-i"}},
        {SimWinSpice, lmBatch, {"-b"}},
        {SimLTSpice, lmInteractive, {"-i", "-ascii"}},
        {SimLTSpice, lmBatch, {"-b", "-ascii"}},
    };
    // Blanks and capitals in every part: nothing is quoted, split or lower-cased.
    const std::string program = "/Opt/My Simulators/NGSPICE Build/Sim Exe";
    const std::string schematic = SchematicIn("My Work", "RC Amp.SCH");
    // One text line and no symbol is enough for a netlist to be written, as the FileExists check
    // below requires.
    PutText(0, 0, ".plot V(1)");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.simulator) + " " + std::to_string(c.mode));
        // Cleared per case so starts[0] is this case's request.
        starts.clear();
        // All three paths are the same program, so whichever simulator a case picks, its path is
        // program.
        SimSettings() = {c.simulator, program, program, program, c.mode};
        Sch().CurrentFileName = schematic;
        // ASSERT, since starts[0] is read below.
        ASSERT_TRUE(StartOrdinarySimulation());
        ASSERT_EQ(starts.size(), 1u);
        const std::string netlist = SchematicIn("My Work", "RC Amp.cir");
        std::vector<std::string> expected{c.flags[0], netlist};
        if (c.flags.size() > 1) expected.push_back(c.flags[1]);
        EXPECT_EQ(starts[0].Program, program);
        EXPECT_EQ(starts[0].Arguments, expected);
        EXPECT_EQ(starts[0].WorkingDir, JoinPath(Dir(), "My Work"));
        EXPECT_EQ(starts[0].LogFile, SchematicIn("My Work", "RC Amp.log"));
        EXPECT_EQ(Spice().NetlistName, netlist);
        EXPECT_TRUE(FileExists(netlist));
        EXPECT_TRUE(ui.boxes.empty());
    }
}

// Every case returns false. The box caption and flags follow the launch mode: interactive gets a
// Warning with a question icon and batch gets an Error. An unknown simulator always warns and
// writes no netlist, while manual mode writes the netlist but starts nothing and shows no box.
TEST_F(SimulationCommand, ReportsEachFailureInItsBox) {
    struct Case {
        const char* simulator;
        LaunchModeType mode;
        bool emptyPath;
        bool startFails;
        // An empty text means the case expects no box, and the caption and flags are then not
        // checked.
        const char* text;  // empty: no box
        const char* caption;
        unsigned flags;
        bool netlistWritten;
    };
    // A box's flags must equal one of these two sets exactly.
    const unsigned warn = MB_OKCANCEL | MB_ICONQUESTION, error = MB_OKCANCEL | MB_ICONERROR;
    PutText(0, 0, ".plot V(1)");
    const Case cases[] = {
        {SimLTSpice, lmInteractive, true, false,
         "LTSPICE simulator path is not defined ! Go in File/Simulator/Configurations to define it ! ", "Warning",
         warn, true},
        {SimNgspice, lmBatch, true, false,
         "Ngspice simulator path is not defined ! Go in File/Simulator/Configurations to define it ! ", "Error",
         error, true},
        {SimWinSpice, lmInteractive, false, true,
         "WinSPICE simulation has not been done for an unknown reason ! Please verify the access path of WinSPICE. ",
         "Warning", warn, true},
        {SimNgspice, lmBatch, false, true,
         "Ngspice simulation has not been done for an unknown reason ! Please verify the access path of Ngspice. ",
         "Error", error, true},
        {SimLTSpice, lmBatch, false, true,
         "LTSPICE simulation has not been done for an unknown reason ! Please verify the access path of LTSPICE. ",
         "Error", error, true},
        {"Spectre", lmBatch, false, false,
         "Unknown simulator \"Spectre\" ! Go in File/Simulator to choose WinSPICE, LTSPICE or Ngspice ! ", "Warning",
         warn, false},
        {SimNgspice, lmManual, false, false, "", "", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.simulator) + " " + std::to_string(c.mode));
        ui.Clear();
        starts.clear();
        windowShown = 0;
        // Removes the previous case's netlist, so FileExists checks only this case's writing.
        std::filesystem::remove(JoinPath(Dir(), "amp.cir"));
        // The path need not exist: the start hook runs no program.
        const std::string path = c.emptyPath ? "" : "/usr/bin/sim";
        SimSettings() = {c.simulator, path, path, path, c.mode};
        Sch().CurrentFileName = JoinPath(Dir(), "amp.sch");
        // Matters only when the hook is reached; an empty path, an unknown simulator and manual
        // mode stop before it.
        startSucceeds = !c.startFails;
        EXPECT_FALSE(StartOrdinarySimulation());
        // One start attempt when the start fails and none otherwise.
        EXPECT_EQ(starts.size(), c.startFails ? 1u : 0u);
        // Shown once even for the unknown simulator, where no netlist is written.
        EXPECT_EQ(windowShown, 1);  // the window shows what was (or was not) written
        EXPECT_EQ(FileExists(JoinPath(Dir(), "amp.cir")), c.netlistWritten);
        if (*c.text == 0) {
            EXPECT_TRUE(ui.boxes.empty());
            continue;
        }
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].text, c.text);
        EXPECT_EQ(ui.boxes[0].caption, c.caption);
        EXPECT_EQ(ui.boxes[0].flags, c.flags);
        // A start that failed leaves no run behind.
        EXPECT_FALSE(SimulationRun().Running);
    }
}

// The floating check stops the command before any netlist is written: one warning box, no window
// and no start.
TEST_F(SimulationCommand, StopsBeforeTheNetlistOnAFloatingNodeOrAMissingGround) {
    // A resistor on its own: both pins float and nothing is grounded.
    rc::CopySymbolLibrary();
    rc::Put(skResistor, 0, 0);
    Sch().CurrentFileName = JoinPath(Dir(), "float.sch");
    // The chosen simulator's path is set, so a path error cannot be what stops the start.
    SimSettings() = {SimNgspice, "", "", "/usr/bin/ngspice", lmBatch};
    EXPECT_FALSE(StartOrdinarySimulation());
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, FloatingNodeWarning);
    EXPECT_EQ(ui.boxes[0].caption, "Warning");
    EXPECT_EQ(ui.boxes[0].flags, static_cast<unsigned>(MB_OKCANCEL | MB_ICONQUESTION));
    EXPECT_FALSE(FileExists(JoinPath(Dir(), "float.cir")));
    EXPECT_EQ(windowShown, 0);
    EXPECT_TRUE(starts.empty());
}

// A refused netlist leaves the earlier file byte for byte, shows the window with no run and starts
// nothing.
TEST_F(SimulationCommand, ANetlistThatWasNotWrittenIsNotSimulated) {
    rc::DrawRcLowPass("1k", "1n", ".tran 1n 100n");
    // Symbol 1 is V1 here, as the expected message shows.
    Sch().Symbols[1].Props[1] = "";  // V1 without a value: the writer refuses
    const std::string cir = JoinPath(Dir(), "rc.cir");
    // An earlier netlist at the target path; the last check proves a refused write does not
    // truncate it.
    WriteFile("rc.cir", "* an earlier netlist\n");
    Sch().CurrentFileName = JoinPath(Dir(), "rc.sch");
    SimSettings() = {SimNgspice, "", "", "/usr/bin/ngspice", lmBatch};
    EXPECT_FALSE(StartOrdinarySimulation());
    EXPECT_TRUE(starts.empty());
    EXPECT_EQ(windowShown, 1);
    EXPECT_FALSE(lastRunWritten);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Netlist not written: property 1 of V1 is empty");
    EXPECT_EQ(ReadBytes(cir), "* an earlier netlist\n");
}

// Two probes whose names write one vector: the netlist is written and error 9
// names both, but the simulator is not started (it would print one probe's
// values under both names).
TEST_F(SimulationCommand, ANetlistWhereTwoSymbolsWriteOneNameIsNotSimulated) {
    rc::DrawRcLowPass("1k", "1n", ".tran 1n 100n");
    // The second probe goes on pin 1 of symbol 1.
    const IntPoint in = rc::PinAt(1, 1);
    rc::Put(skVoltageProbe, in.x, in.y);  // a second probe, on V1's upper pin
    // Symbols are numbered from 1 up to and including SymbolCount.
    std::vector<int> probes;
    for (int i = 1; i <= Sch().SymbolCount; ++i)
        if (Sch().Symbols[i].Kind == skVoltageProbe) probes.push_back(i);
    ASSERT_EQ(probes.size(), 2u);
    // The probes get the same properties, so only their names differ.
    for (int i : probes) {
        Sch().Symbols[i].Props[1] = "0";  // the voltage itself
        Sch().Symbols[i].Props[2] = "1";
    }
    // "out 1" is written as "out_1", the same name as the other probe, as the expected message
    // shows.
    Sch().Symbols[probes[0]].SymbolName = "out 1";
    Sch().Symbols[probes[1]].SymbolName = "out_1";
    Sch().CurrentFileName = JoinPath(Dir(), "rc.sch");
    SimSettings() = {SimNgspice, "", "", "/usr/bin/ngspice", lmBatch};
    EXPECT_FALSE(StartOrdinarySimulation());
    EXPECT_TRUE(starts.empty());
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "SPICE syntax : two symbols have the same name \"out_1\" (\"out 1\" and \"out_1\")");
    // The netlist is still written even though the start is refused.
    EXPECT_TRUE(FileExists(JoinPath(Dir(), "rc.cir")));
}

// A table as ngspice prints it: the index, the time and one column per signal.
std::string PrintedTableOf(const std::vector<std::string>& signals) {
    // Each signal name is cut to 15 characters and padded to 16. "V(out)" gets 10 blanks, while a
    // 20-character name keeps 15 characters and one blank. The single row gives each signal the
    // value 1.
    std::string header = "Index   time            ", row = "0\t0.000000e+00\t";
    for (const std::string& s : signals) {
        std::string name = s.substr(0, 15);
        name.resize(16, ' ');
        header += name;
        row += "1.000000e+00\t";
    }
    return "\f  * rc\n  Transient Analysis\n-----\n" + header + "\n-----\n" + row + "\n";
}

// Each case ends the run with exit code 1, and the last case still ends well. The verdict
// therefore rests on the log and the result file, not on the exit code.
TEST_F(SimulationCommand, ARunEndsWellOnlyWithDataRowsAndACleanLog) {
    rc::DrawRcLowPass("1k", "1n", ".tran 1n 100n");
    Sch().CurrentFileName = JoinPath(Dir(), "rc.sch");
    SimSettings() = {SimNgspice, "", "", "/usr/bin/ngspice", lmBatch};
    const std::string txt = JoinPath(Dir(), "rc.txt"), log = JoinPath(Dir(), "rc.log");
    // Nothing leaves the old file, Empty overwrites it with zero bytes and Table writes a full
    // table.
    enum Written { Nothing, Empty, Table };
    struct Case {
        Written result;         // what the simulator leaves in its result file
        const char* logText;    // what it says
        ResultFileState after;  // what a result window finds once it ended
        const char* fault;      // in the failure box; nullptr: the run ended well
    };
    const Case cases[] = {
        {Nothing, "", ResultFileState::Stale, "\" was not written by this run: it holds an earlier result."},
        // ngspice refused the analysis and left an empty file over the earlier result.
        {Empty, "ERROR: AC startfreq <= 0\ndoAnalyses: parameter value out of range or the wrong type\n",
         ResultFileState::Ready, "\" holds no data row. The result it held before the run is lost."},
        {Table, "Netlist line no. 3:\nUndefined parameter [abc]\n", ResultFileState::Ready,
         "Undefined parameter [abc]"},
        {Table, "Note: No compatibility mode selected!\nNo. of Data Rows : 1\n", ResultFileState::Ready, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logText);
        // Old content is written before each start, so a run that writes nothing leaves it, and it
        // is judged Stale.
        WriteFile("rc.txt", "  old\n");
        // The pause gives the netlist written at start a later modification time than the old
        // result, even with coarse file times.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Runs inside the start hook after the netlist is written, so it can read the netlist's
        // print command and leave the log and the result before the run ends.
        onStart = [&](const SimulatorProcessRequest& r) {
            std::ofstream(r.LogFile) << c.logText;
            // The table gets exactly the columns the netlist prints.
            const std::vector<PrintCommand> prints = NetlistPrintCommands(ReadTextLines(JoinPath(Dir(), "rc.cir")));
            ASSERT_EQ(prints.size(), 1u);
            if (c.result != Nothing) std::ofstream(txt) << (c.result == Table ? PrintedTableOf(prints[0].Signals) : "");
        };
        ends.clear();
        ui.Clear();
        ASSERT_TRUE(StartOrdinarySimulation());
        EXPECT_EQ(starts.back().LogFile, log);
        EXPECT_EQ(ExpectedResultFiles(), std::vector<std::string>{txt});
        // Before the end callback runs, the file reads as Running whatever it holds.
        EXPECT_EQ(CheckResultFile(txt), ResultFileState::Running);
        EXPECT_NE(ResultFileMessage(ResultFileState::Running, txt).find("still running"), std::string::npos);
        ASSERT_EQ(ends.size(), 1u);
        ends[0](1);
        EXPECT_FALSE(SimulationRun().Running);
        // The exit code is kept after the run ends.
        EXPECT_EQ(SimulationRun().ExitCode, 1);
        EXPECT_EQ(CheckResultFile(txt), c.after);
        // Status panel 0; its last entry is the end message.
        ASSERT_FALSE(ui.status[0].empty());
        if (!c.fault) {
            EXPECT_EQ(ui.status[0].back(), "Simulation ended: \"" + txt + "\" written");
            EXPECT_TRUE(ui.boxes.empty());
            continue;
        }
        // On a fault the status points to the log, and the OK-only error box holds both the fault
        // and the quoted log path.
        EXPECT_EQ(ui.status[0].back(), "Simulation failed: see \"" + log + "\"");
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].caption, "Error");
        EXPECT_EQ(ui.boxes[0].flags, static_cast<unsigned>(MB_OK | MB_ICONERROR));
        EXPECT_NE(ui.boxes[0].text.find(c.fault), std::string::npos) << ui.boxes[0].text;
        EXPECT_NE(ui.boxes[0].text.find("\"" + log + "\""), std::string::npos) << ui.boxes[0].text;
    }
    // The end of an earlier start does not end the later one.
    ends.clear();
    // Two starts in a row: calling the first one's callback leaves the second running, and only
    // ends[1] ends it.
    ASSERT_TRUE(StartOrdinarySimulation());
    ASSERT_TRUE(StartOrdinarySimulation());
    ends[0](0);
    EXPECT_TRUE(SimulationRun().Running);
    ends[1](0);
    EXPECT_FALSE(SimulationRun().Running);
    // A file the last start did not write is what it is.
    EXPECT_EQ(CheckResultFile(JoinPath(Dir(), "other.txt")), ResultFileState::Missing);
    WriteFile("other.txt", "x");
    EXPECT_EQ(CheckResultFile(JoinPath(Dir(), "other.txt")), ResultFileState::Ready);
    // ...unless its netlist was written after it (a run of an earlier session).
    const std::string other = JoinPath(Dir(), "other.txt"), otherNetlist = JoinPath(Dir(), "other.cir");
    WriteFile("other.cir", "* netlist");
    const auto resultTime = std::filesystem::last_write_time(other);
    std::filesystem::last_write_time(otherNetlist, resultTime + std::chrono::seconds(5));
    EXPECT_EQ(CheckResultFile(other), ResultFileState::Stale);
    std::filesystem::last_write_time(otherNetlist, resultTime - std::chrono::seconds(5));
    EXPECT_EQ(CheckResultFile(other), ResultFileState::Ready);
}

// Why a result window cannot read a file: the example result of a drawing never
// saved is named as such; a saved drawing's missing result asks for a run; a
// file that is there says nothing, whatever the drawing's name.
TEST_F(SimulationCommand, ResultFileProblemNamesTheExampleResultOfAnUnsavedDrawing) {
    const std::string example = JoinPath(Dir(), "example.txt"), amp = JoinPath(Dir(), "amp.txt");
    const auto unsaved = [](const std::string& file) {
        return "\"" + file + "\" is the example result of an unsaved drawing: save the schematic first, then run "
               "the simulation.";
    };
    const auto missing = [](const std::string& file) {
        return "The result file \"" + file + "\" does not exist. Run the simulation first.";
    };
    // Each case gives the drawing's name, the file asked about, whether it exists, whether it
    // counts as the unsaved example result, and the expected text. A written file gives an empty
    // text even while it still counts as the example result.
    const struct {
        std::string schematic, file;
        bool written, unsavedResult;
        std::string says;
    } cases[] = {
        {"example.txt", example, false, true, unsaved(example)},
        {"example.SCH", example, false, true, unsaved(example)},
        {"example.txt", "example.txt", false, true, unsaved("example.txt")},
        {"example.txt", example, true, true, ""},
        {JoinPath(Dir(), "amp.sch"), amp, false, false, missing(amp)},
        {JoinPath(Dir(), "amp.sch"), example, false, false, missing(example)},
        {JoinPath(Dir(), "amp.sch"), amp, true, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.schematic + " " + c.file);
        Sch().CurrentFileName = c.schematic;
        // Both files are removed each case, so only c.written decides whether the file exists.
        std::remove(example.c_str());
        std::remove(amp.c_str());
        if (c.written) std::ofstream(c.file) << "x";
        EXPECT_EQ(IsUnsavedDrawingResult(c.file), c.unsavedResult);
        EXPECT_EQ(ResultFileProblem(c.file), c.says);
    }
    // An unknown simulator with no file name gets a message naming that simulator.
    SimSettings().SimulatorName = "Other";
    EXPECT_EQ(ResultFileProblem(""),
              "No result file is known for the simulator \"Other\": choose WinSPICE, LTSPICE or Ngspice in File > "
              "Simulator.");
}

// "Verification completed." is written only when no line floats. Each nonzero count becomes a
// "Warning : N ...(s) floating." part, and a missing ground adds its own warning.
TEST_F(SimulationCommand, FloatingCheckStatusText) {
    struct Case {
        int lines, nodes;
        bool noGround;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, false, "Verification completed. No floating line in this design. No floating node in this design."},
        {2, 3, true, "Warning : 2 line(s) floating. Warning : 3 node(s) floating. Warning : No ground node."},
        {0, 1, true,
         "Verification completed. No floating line in this design. Warning : 1 node(s) floating. Warning : No "
         "ground node."},
    };
    for (const Case& c : cases) EXPECT_EQ(FloatingCheckText(c.lines, c.nodes, c.noGround), c.text);
    // No symbol: nothing is checked or said.
    EXPECT_EQ(CheckFloatingCommand(), "");
    // The RC drawing has nothing floating and has a ground, so its text equals the all-zero case,
    // and it is also put on status panel 0.
    rc::DrawRcLowPass("1k", "1n", ".tran 1n 100n");
    EXPECT_EQ(CheckFloatingCommand(), FloatingCheckText(0, 0, false));
    EXPECT_EQ(ui.status[0].back(), FloatingCheckText(0, 0, false));
}

}  // namespace
