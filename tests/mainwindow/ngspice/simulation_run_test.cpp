// The road of a simulation end to end, driven through the main window: an RC
// schematic drawn from the symbol library and saved in a test folder is opened
// from the menu, "Generate Spice file" writes the netlist and starts ngspice in
// batch mode, and the result table that ngspice prints is read as the result
// windows read it. The main window and the "Generate Spice File" window are
// grabbed after the run.
#include "simulation_road_fixture.h"

#include "../../spice/rc_schematic.h"
#include "mainwindow/Frame.h"
#include "platform/window_registry.h"
#include "schematic/schematic_file.h"
#include "simresults/result_readers.h"
#include "spice/D_Spice.h"
#include "spice/run/simulation_command.h"
#include "spice/run/spice_globals.h"
#include "util/eng_number.h"
#include "util/text_words.h"

#include <chrono>
#include <cmath>

namespace {

using SimulationRoad = SimulationRoadTest;

TEST_F(SimulationRoad, OpenedRcSchematicRunsInNgspiceAndLeavesItsResultTable) {
    Tmdiframe frame;
    TFormSpice spice;
    plat::Registry().Set("mdiframe", &frame);
    plat::Registry().Set("FormSpice", &spice);
    frame.resize(900, 650);
    frame.Show();

    const std::string schematic = rc::SaveRcStepBench(Dir());
    const std::string folder = JoinPath(Dir(), "RcBench");

    SimSettings() = {SimNgspice, "", "", Ngspice, lmBatch};
    ui.dialogs.AnswerFile(schematic);
    testkit::ClickMenuItem(frame.Item("mnuread"));
    ASSERT_EQ(Sch().CurrentFileName, schematic);
    // "Plot the result" stays ticked as a new user finds it: the batch netlist
    // carries no plot line, so the log holds no error.
    ASSERT_TRUE(spice.CheckPlot->Checked());
    testkit::ClickMenuItem(frame.Item("mnuStartSpice"));
    EXPECT_TRUE(ui.Messages().empty()) << ui.Messages().front();
    EXPECT_TRUE(FileExists(JoinPath(folder, "RC_Filter.cir")));
    EXPECT_TRUE(spice.Visible());
    EXPECT_EQ(SimulationRun().WorkingDir, folder);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (SimulationRun().Running && std::chrono::steady_clock::now() < deadline) testkit::Pump(50);
    ASSERT_FALSE(SimulationRun().Running) << "ngspice did not end";
    const std::string result = JoinPath(folder, "RC_Filter.txt");
    EXPECT_EQ(CheckResultFile(result), ResultFileState::Ready);
    EXPECT_GE(StatusIndex(0, "Simulation ended: \"" + result + "\" written"), 0);
    EXPECT_TRUE(ui.Messages().empty()) << ui.Messages().front();
    // ngspice's output is kept beside the netlist, and a good run logs no error.
    const std::string log = JoinPath(folder, "RC_Filter.log");
    ASSERT_TRUE(FileExists(log));
    EXPECT_EQ(SimulationRun().LogFile, log);
    EXPECT_NE(ReadTextFile(log).find("Circuit:"), std::string::npos);
    EXPECT_EQ(ReadTextFile(log).find("ERROR"), std::string::npos) << ReadTextFile(log);

    // The table as the transient reader takes it: title and analysis lines that
    // begin with two blanks, dashes, "Index" and "time", dashes, then the rows.
    const std::vector<std::string> lines = ReadTextLines(result);
    ASSERT_GT(lines.size(), 100u);
    EXPECT_EQ(lines[0].rfind("  ", 0), 0u);
    EXPECT_EQ(lines[1].rfind("  ", 0), 0u);
    EXPECT_EQ(lines[2].rfind("-", 0), 0u);
    EXPECT_EQ(NthWord(lines[3], 1), "Index");
    EXPECT_EQ(NthWord(lines[3], 2), "time");
    EXPECT_EQ(WordCount(lines[3]), 3);
    EXPECT_EQ(lines[4].rfind("-", 0), 0u);
    // The rows as the transient window's reader takes them.
    const SimResult table = ReadTranTxtSimuFile(result);
    ASSERT_TRUE(table.Read()) << table.Message;
    ASSERT_EQ(table.NbSignals(), 1);
    EXPECT_EQ(table.Signals[0].Column, NthWord(lines[3], 3));
    EXPECT_EQ(table.Signals[0].Kind, SignalKind::Voltage);
    double lastTime = -1;
    for (int i = 0; i < table.NbPt(); ++i) {
        const double t = table.Time[i], v = table.Signals[0].Values[i];
        EXPECT_GT(t, lastTime);
        lastTime = t;
        // Before the step the output rests at 0; after it, 1 - exp(-(t - 10.05 ns) / 10 ns).
        const double expected = t < 10e-9 ? 0.0 : t < 10.1e-9 ? v : 1.0 - std::exp(-(t - 10.05e-9) / 10e-9);
        EXPECT_NEAR(v, expected, 0.01) << t;
    }
    EXPECT_GT(table.NbPt(), 100);
    EXPECT_NEAR(lastTime, 60e-9, 1e-12);

    EXPECT_FALSE(testkit::GrabToPng(&frame, "simulation_main_window_rc").empty());
    EXPECT_FALSE(testkit::GrabToPng(&spice, "simulation_generate_spice_file").empty());
}

}  // namespace
