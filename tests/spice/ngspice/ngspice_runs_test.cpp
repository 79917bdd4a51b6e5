// Real ngspice runs: a netlist typed in the editor and run from it, and the comb
// generator library simulated. Each test works in its own temporary folder and
// asserts on the result file that ngspice wrote.
#include "../gui/spice_window_fixture.h"
#include "common/ngspice_run.h"

#include "spice/D_EditNetlist.h"
#include "spice/run/simulation_command.h"
#include "util/eng_number.h"
#include "util/text_words.h"

#include <QTextCursor>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace {

struct Sample {
    double time, value;
};

// Reads ngspice's printed table of one signal ("Index time v(...)" and rows of
// numbers) through the program's reader. Empty while ngspice is still writing
// it (a last line not ended), and when the file does not hold such a table.
std::vector<Sample> ReadPrintedTable(const std::string& path, std::string& header) {
    std::vector<Sample> rows;
    if (!FileExists(path)) return rows;
    const std::string text = ReadTextFile(path);
    if (text.empty() || text.back() != '\n') return rows;
    const SimResult table = ReadNgspiceTable(path);
    if (table.NbSignals() != 1) return rows;
    header = table.Signals[0].Column;
    for (int i = 0; i < table.NbPt(); ++i) {
        const double t = table.Time[i], v = table.Signals[0].Values[i];
        if (!std::isfinite(t) || !std::isfinite(v)) return {};
        rows.push_back({t, v});
    }
    return rows;
}

// Waits until the table reaches the stop time (ngspice runs on after the start).
std::vector<Sample> WaitForTable(const std::string& path, double stopTime, std::string& header) {
    std::vector<Sample> rows;
    for (int i = 0; i < 300; ++i) {
        rows = ReadPrintedTable(path, header);
        if (!rows.empty() && rows.back().time >= stopTime * (1 - 1e-9)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return rows;
}

class NgspiceRun : public SpiceWindowTest {
protected:
    void SetUp() override {
        SpiceWindowTest::SetUp();
        if (!FileExists(Ngspice)) GTEST_SKIP() << "ngspice is not installed";
        SimSettings() = {SimNgspice, "", "", Ngspice, lmBatch};
    }
};

TEST_F(NgspiceRun, NetlistTypedInTheEditorLeavesAResultTable) {
    TFormEditNetlist form;
    form.Show();
    const std::string netlist = Dir() + "/RC_Filter.cir";  // capitals are kept
    testkit::ReplaceText(form.EditFileName, netlist);
    form.MemoNetlist->moveCursor(QTextCursor::End);
    for (const char* line : {"V1 1 0 PULSE(0 1 0 1n 1n 50n 100n)", "R1 1 2 1k", "C1 2 0 10p"}) {
        testkit::PressKey(form.MemoNetlist, plat::VK_RETURN);
        testkit::TypeText(form.MemoNetlist, line);
    }
    testkit::SelectComboItem(form.ComboBoxSimulator, nsNgspice);
    testkit::Click(form.ButtonAddCtrlLine);
    ASSERT_EQ(form.MemoNetlist->Lines()[2], "V1 1 0 PULSE(0 1 0 1n 1n 50n 100n)");
    // ngspice in batch mode has no window to plot in: the template's plot line is a comment.
    const std::vector<std::string> lines = form.MemoNetlist->Lines().ToVector();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "plot V(1)"), 0);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "*plot V(1)"), 1);
    testkit::Click(form.sbLaunchSPICE);
    EXPECT_TRUE(ui.Messages().empty());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (SimulationRun().Running && std::chrono::steady_clock::now() < deadline) testkit::Pump(20);
    ASSERT_FALSE(SimulationRun().Running);
    // The run is judged at its end: a table with rows, and a log without errors.
    EXPECT_TRUE(ui.Messages().empty()) << ui.Messages().front();
    EXPECT_EQ(ui.status.back().second, "Simulation ended: \"" + Dir() + "/RC_Filter.txt\" written");
    EXPECT_TRUE(FileExists(Dir() + "/RC_Filter.log"));

    std::string header;
    const std::vector<Sample> rows = WaitForTable(Dir() + "/RC_Filter.txt", 100e-9, header);
    ASSERT_GE(rows.size(), 50u);
    EXPECT_EQ(header, "v(1)");
    EXPECT_EQ(rows.front().time, 0.0);
    EXPECT_NEAR(rows.back().time, 100e-9, 1e-15);
    double low = 1e9, high = -1e9;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) {
            EXPECT_GT(rows[i].time, rows[i - 1].time);
        }
        low = std::min(low, rows[i].value);
        high = std::max(high, rows[i].value);
    }
    // The pulse source itself: 0 V low, 1 V high.
    EXPECT_NEAR(low, 0.0, 1e-9);
    EXPECT_NEAR(high, 1.0, 1e-9);
}

TEST_F(NgspiceRun, CombLibraryPeaksAtTheSumOfItsHarmonics) {
    struct Case {
        const char* delayNs;
        double peakTime;
    };
    for (const Case& c : {Case{"0", 0.0}, Case{"5", 5e-9}}) {
        SCOPED_TRACE(c.delayNs);
        CombFields f;  // 10 harmonics of 10 V from 10 to 100 MHz
        f.InitialDelay = c.delayNs;
        ASSERT_TRUE(GenerateComb(f));
        ASSERT_TRUE(SaveCombLibrary(Dir() + "/comb.lib", false, "50"));
        const std::string result = Dir() + "/comb_" + c.delayNs + ".txt";
        const std::string netlist = WriteFile("bench.cir", "* comb generator bench\n"
                                                           ".include comb.lib\n"
                                                           "X1 out 0 comb\n"
                                                           "Rload out 0 1Meg\n"
                                                           ".tran 0.01n 200n 0 0.01n\n"
                                                           ".control\n"
                                                           "run\n"
                                                           "set nobreak\n"
                                                           "print V(out) > " +
                                                               result + "\n.endc\n.END\n");
        ASSERT_TRUE(StartSimulatorOn(netlist, LaunchSimulatorProcess));

        std::string header;
        const std::vector<Sample> rows = WaitForTable(result, 200e-9, header);
        ASSERT_GE(rows.size(), 1000u);
        const auto peak = std::max_element(rows.begin(), rows.end(),
                                           [](const Sample& a, const Sample& b) { return a.value < b.value; });
        // Ten cosines of 10 V in phase: 100 V, once per period of 1 / dF = 100 ns.
        EXPECT_NEAR(peak->value, 100.0, 0.5);
        EXPECT_NEAR(std::fmod(peak->time, 100e-9), c.peakTime, 0.05e-9);
        const auto at = [&](double t) {
            return std::min_element(rows.begin(), rows.end(), [t](const Sample& a, const Sample& b) {
                       return std::fabs(a.time - t) < std::fabs(b.time - t);
                   })->value;
        };
        EXPECT_NEAR(at(c.peakTime + 100e-9), 100.0, 0.5);
        // Half a period later the harmonics alternate in sign and cancel.
        EXPECT_NEAR(at(c.peakTime + 50e-9), 0.0, 0.5);
    }
}

}  // namespace
