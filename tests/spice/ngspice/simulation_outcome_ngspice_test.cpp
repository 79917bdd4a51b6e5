// What ngspice really leaves after a run, judged: its log and print tables for
// netlists that run well, that it refuses, and that lose a printed column; then
// the simulation command on a drawn RC schematic, started as the main window
// starts it, reporting a refused analysis and an undefined parameter with
// ngspice's own line, and a good run as ended; and a parametric sweep judged
// the same way at its end.
#include "../gui/parametric_rows.h"
#include "../gui/spice_window_fixture.h"
#include "../rc_schematic.h"
#include "common/ngspice_run.h"

#include "schematic/schematic_lifecycle.h"
#include "spice/D_EditNetlist.h"
#include "spice/parametric/parametric_values.h"
#include "spice/run/simulation_command.h"
#include "spice/run/simulation_outcome.h"

#include <chrono>
#include <filesystem>

namespace {

class NgspiceOutcome : public SpiceWindowTest {
protected:
    void SetUp() override {
        SpiceWindowTest::SetUp();
        if (!FileExists(Ngspice)) GTEST_SKIP() << "ngspice is not installed";
    }
    void TearDown() override {
        SimulationHooks() = SimulationCommandHooks{};
        SpiceWindowTest::TearDown();
    }
    // Waits (handling events) until the last started simulator has ended and its end was judged.
    bool WaitForTheEnd() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (SimulationRun().Running && std::chrono::steady_clock::now() < deadline) testkit::Pump(20);
        return !SimulationRun().Running;
    }
};

// Every signal of a 40-column AC print: complex and real columns, names cut to
// fit, the print split by ngspice into blocks.
std::string WidePrint() {
    std::string text;
    for (int i = 0; i < 5; ++i)
        text += " v(1) v(2) vdb(2) 2*(V(1)/V(2)) I(Vout_x)-I(V1) db(abs(v(2))+1e-30) outvoltage mag(v(2)) -v(1)";
    return text;
}

TEST_F(NgspiceOutcome, RealOutputIsJudged) {
    const std::string circuit = "V1 1 0 SIN(0 1 10MEG) AC 1\nR1 1 2 1k\nC1 2 0 10p\nVout_x 2 3 0\nR2 3 0 1meg\n";
    struct Case {
        const char* name;
        std::string body;       // elements after the circuit, then the control block's lines
        const char* errorLine;  // among the log's error lines; nullptr: none
        const char* fault;      // in a fault of the result file; nullptr: none
    };
    const Case cases[] = {
        {"good", ".tran 1n 200n\n.control\nrun\nset width=512\nprint V(1) V(2) > good.txt\n", nullptr, nullptr},
        {"refused", ".AC DEC 10 abc 1G\n.control\nrun\nprint V(1) V(2) > refused.txt\n", "ERROR: AC startfreq <= 0",
         "holds no data row"},
        {"param", "R3 3 0 {abc}\n.tran 1n 200n\n.control\nrun\nprint V(1) > param.txt\n", "Undefined parameter [abc]",
         "was not written"},
        // The decibels of a sine: ngspice drops the column of a negative logarithm.
        {"db", ".tran 1n 200n\n.control\nrun\nprint V(2) dB(V(2)+1e-30) db(abs(V(2))+1e-30) > db.txt\n",
         "Error: argument out of range for db", "lacks the printed column dB(V(2)+1e-30)"},
        {"unknown", ".tran 1n 200n\n.control\nrun\nprint nosuch V(2) > unknown.txt\n",
         "Warning from checkvalid: vector nosuch is not available or has zero length.", "unknown.txt\" "},
        {"wide",
         ".ac dec 2 1k 10k\n.control\nrun\nset nobreak\nset width=512\nlet outvoltage=V(2)\nprint" + WidePrint() +
             " > wide.txt\n",
         nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string base = c.name;
        const std::string netlist = WriteFile(
            base + ".cir", "* " + base + "\n" + circuit + c.body + "echo Simulation completed\n.endc\n.END\n");
        const std::vector<ExpectedResult> results = ExpectedResultsOf(netlist, Dir(), false);
        ASSERT_EQ(results.size(), 1u);
        RunNgspiceBatch(Dir(), base + ".cir", base + ".log");
        const std::string log = ReadBytes(Dir() + "/" + base + ".log");
        ASSERT_NE(log.find("Circuit: * " + base), std::string::npos) << log;  // ngspice did run
        const SimulationOutcome o = JudgeSimulation(Dir() + "/" + base + ".log", results);
        if (c.errorLine) {
            EXPECT_NE(std::find(o.ErrorLines.begin(), o.ErrorLines.end(), c.errorLine), o.ErrorLines.end()) << log;
        } else {
            EXPECT_EQ(o.ErrorLines, std::vector<std::string>{}) << log;
        }
        if (c.fault) {
            ASSERT_EQ(o.Faults.size(), 1u) << log;
            EXPECT_NE(o.Faults[0].find(c.fault), std::string::npos) << o.Faults[0];
        } else {
            EXPECT_EQ(o.Faults, std::vector<std::string>{});
        }
        EXPECT_EQ(o.EndedWell(), !c.errorLine && !c.fault);
    }
    // The wide print came in several blocks, and every column was found in them.
    const std::string wide = ReadBytes(Dir() + "/wide.txt");
    EXPECT_GE(std::count(wide.begin(), wide.end(), '\f'), 2);
    EXPECT_EQ(ParsePrintedTable(wide).Columns.size(), 40u);
}

TEST_F(NgspiceOutcome, SimulationCommandReportsWhatNgspiceSays) {
    SimulationHooks().StartSimulator = LaunchSimulatorProcess;
    SimSettings() = {SimNgspice, "", "", Ngspice, lmBatch};
    struct Case {
        const char* analysis;
        const char* resistance;
        const char* ngspiceLine;  // in the failure box; nullptr: the run ends well
    };
    const Case cases[] = {
        {".AC DEC 10 abc 1G", "1k", "ERROR: AC startfreq <= 0"},
        {".tran 0.1n 60n", "{abc}", "Undefined parameter [abc]"},
        {".tran 0.1n 60n", "1k", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.analysis + std::string(" ") + c.resistance);
        ClearSchematic();
        ResetSpiceGlobals();
        ui.dialogs.shown.clear();
        ui.status.clear();
        Spice().Options.Plot = false;  // no plot window in batch mode
        rc::DrawRcLowPass(c.resistance, "10p", c.analysis);
        Sch().CurrentFileName = JoinPath(Dir(), "rc.sch");
        const std::string result = JoinPath(Dir(), "rc.txt"), log = JoinPath(Dir(), "rc.log");
        // The result of an earlier run is there: a failed run must not pass it off as its own.
        WriteFile("rc.txt", "");
        ASSERT_TRUE(StartOrdinarySimulation()) << ReadBytes(JoinPath(Dir(), "rc.cir"));
        ASSERT_TRUE(WaitForTheEnd());
        const std::string logText = ReadBytes(log);
        ASSERT_NE(logText.find("Circuit: *"), std::string::npos) << logText;
        if (!c.ngspiceLine) {
            EXPECT_TRUE(ui.Messages().empty()) << ui.Messages().front();
            EXPECT_EQ(ui.status.back().second, "Simulation ended: \"" + result + "\" written");
            EXPECT_EQ(logText.find("ERROR"), std::string::npos) << logText;
            continue;
        }
        ASSERT_EQ(ui.dialogs.shown.size(), 1u);
        EXPECT_EQ(ui.dialogs.shown[0].caption, "Error");
        const std::string& text = ui.dialogs.shown[0].text;
        EXPECT_NE(text.find(c.ngspiceLine), std::string::npos) << text;
        EXPECT_NE(text.find("\"" + log + "\""), std::string::npos) << text;
        EXPECT_NE(logText.find(c.ngspiceLine), std::string::npos);
        EXPECT_EQ(ui.status.back().second, "Simulation failed: see \"" + log + "\"");
    }
}

// A log or a result file that is a symbolic link, or a result name that is a
// folder, stops the run before ngspice starts: the box names it, and the file a
// link points to keeps its text.
TEST_F(NgspiceOutcome, LinkedLogOrResultStopsTheRun) {
    SimulationHooks().StartSimulator = LaunchSimulatorProcess;
    SimSettings() = {SimNgspice, "", "", Ngspice, lmBatch};
    struct Case {
        const char* name;  // the output name made hostile
        bool folder;       // a folder instead of a link
        const char* hazard;
    };
    const Case cases[] = {
        {"rc.log", false, "is a symbolic link"},
        {"rc.txt", false, "is a symbolic link"},
        {"rc.txt", true, "is not a regular file"},
    };
    const std::string target = WriteFile("elsewhere/target.txt", "precious\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearSchematic();
        ResetSpiceGlobals();
        ui.dialogs.shown.clear();
        Spice().Options.Plot = false;
        rc::DrawRcLowPass("1k", "10p", ".tran 0.1n 60n");
        Sch().CurrentFileName = JoinPath(Dir(), "rc.sch");
        for (const char* f : {"rc.log", "rc.txt"}) std::filesystem::remove_all(JoinPath(Dir(), f));
        const std::string hostile = JoinPath(Dir(), c.name);
        if (c.folder)
            std::filesystem::create_directory(hostile);
        else
            std::filesystem::create_symlink(target, hostile);
        EXPECT_FALSE(StartOrdinarySimulation());
        ASSERT_EQ(ui.dialogs.shown.size(), 1u);
        EXPECT_EQ(ui.dialogs.shown[0].caption, "Error");
        EXPECT_NE(ui.dialogs.shown[0].text.find("\"" + hostile + "\" " + c.hazard), std::string::npos)
            << ui.dialogs.shown[0].text;
        EXPECT_FALSE(SimulationRun().Running);
        EXPECT_EQ(ReadBytes(target), "precious\n");
        // ngspice never ran: it left no log.
        if (std::string(c.name) != "rc.log") {
            EXPECT_FALSE(std::filesystem::exists(JoinPath(Dir(), "rc.log")));
        }
    }
}

TEST_F(NgspiceOutcome, ParametricSweepIsJudgedAtItsEnd) {
    SimSettings() = {SimNgspice, "", "", Ngspice, lmBatch};
    struct Case {
        const char* analysis;
        const char* ngspiceLine;  // in the failure box; nullptr: the sweep ends well
    };
    for (const Case& c : {Case{".AC DEC 10 abc 1G", "ERROR: AC startfreq <= 0"}, Case{".tran 0.1n 60n", nullptr}}) {
        SCOPED_TRACE(c.analysis);
        ClearSchematic();
        ResetSpiceGlobals();
        ResetParametricState();
        ui.dialogs.shown.clear();
        ui.status.clear();
        Spice().Options.Plot = false;
        rc::DrawRcLowPass("1k", "10p", ".tran 0.1n 60n");
        Sch().CurrentFileName = JoinPath(Dir(), "rc.sch");
        std::filesystem::remove(JoinPath(Dir(), "rc.par"));  // the rows of the last sweep would come back
        TFormParam form;
        form.UpdateOptions();
        SetRow(form, 1, "R1", "resistance", 1, "1k", "2k", "2");
        testkit::ReplaceText(form.EditSPICESimu, c.analysis);
        testkit::Click(form.sbSPICE);  // the sweep waits for the end of its run
        const std::string log = JoinPath(Dir(), "rc.log");
        ASSERT_NE(ReadBytes(log).find("Circuit: *"), std::string::npos) << ReadBytes(JoinPath(Dir(), "rc.cir"));
        if (!c.ngspiceLine) {
            EXPECT_TRUE(ui.Messages().empty()) << ui.Messages().front();
            EXPECT_EQ(ui.status.back().second, "Parametric simulation completed: 2 of 2 result files written.");
            EXPECT_EQ(form.LabelProgress->Caption(), "Simulation completed: 2 of 2 result files written");
            continue;
        }
        ASSERT_EQ(ui.dialogs.shown.size(), 1u);
        EXPECT_EQ(ui.dialogs.shown[0].caption, "Error");
        EXPECT_NE(ui.dialogs.shown[0].text.find(c.ngspiceLine), std::string::npos) << ui.dialogs.shown[0].text;
        EXPECT_EQ(ui.status.back().second, "Simulation failed: see \"" + log + "\"");
        EXPECT_EQ(form.LabelProgress->Caption().rfind("Simulation failed: ", 0), 0u);
    }
}

}  // namespace
