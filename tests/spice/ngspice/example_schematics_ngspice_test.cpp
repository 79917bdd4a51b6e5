// Each example schematic shipped in data/ opens, passes the floating check and
// simulates in ngspice through the simulation command, as a new user's first
// run does: the result table holds the circuit's response, in the time domain
// and, with an AC line inserted as the manual tells, in the frequency domain.
#include "../spice_fixture.h"
#include "common/ngspice_run.h"

#include "schematic/messages.h"
#include "schematic/schematic_file.h"
#include "spice/run/simulation_command.h"
#include "spice/run/simulator_config.h"
#include "spice/tools/analysis_insertion.h"
#include "simresults/ac_file.h"
#include "util/complex_math.h"
#include "util/eng_number.h"
#include "util/text_words.h"

#include <cmath>
#include <filesystem>

namespace {

using ExampleSchematicsNgspice = SpiceTest;

// Opens the shipped example as the run command lays it into the working folder.
void OpenExample(const std::string& dir) {
    std::filesystem::copy_file(std::filesystem::path(RUDEVI_SOURCE_DIR) / "data/rc_lowpass.sch",
                               std::filesystem::path(dir) / "rc_lowpass.sch");
    const std::string schematic = JoinPath(dir, "rc_lowpass.sch");
    ParseSchematicFile(schematic, rmOpen);
    SetCurrentFileName(schematic);
}

// The simulation command with ngspice in batch mode; returns its log.
std::string SimulateWithNgspice() {
    SimSettings() = {SimNgspice, "", "", "ngspice", lmBatch};
    std::string log;
    const bool started = RunSimulationCommandWith([&](const SimulatorProcessRequest& r, const SimulatorEndEvent&) {
        log = RunNgspiceBatch(r.WorkingDir, r.Netlist);
        return true;
    });
    EXPECT_TRUE(started);
    return log;
}

TEST_F(ExampleSchematicsNgspice, RcLowPassOpensAndSimulates) {
    OpenExample(Dir());
    ASSERT_EQ(Sch().SymbolCount, 6);
    EXPECT_EQ(CheckFloatingCommand(),
              "Verification completed. No floating line in this design. No floating node in this design.");
    const std::string log = SimulateWithNgspice();
    const std::string result = JoinPath(Dir(), "rc_lowpass.txt");
    ASSERT_TRUE(FileExists(result)) << log;

    // Rows "index time v(out)": 0 before the step at 10 ns, then 1 - exp(-(t - 10.05 ns) / 10 ns).
    const SimResult table = ReadNgspiceTable(result);
    ASSERT_EQ(table.NbSignals(), 1) << table.Message << log;
    for (int i = 0; i < table.NbPt(); ++i) {
        const double t = table.Time[i], v = table.Signals[0].Values[i];
        if (t < 10e-9 || t > 10.1e-9) {
            const double expected = t < 10e-9 ? 0.0 : 1.0 - std::exp(-(t - 10.05e-9) / 10e-9);
            EXPECT_NEAR(v, expected, 0.01) << t;
        }
    }
    EXPECT_GT(table.NbPt(), 100) << log;
    ASSERT_GT(table.NbPt(), 0);
    EXPECT_NEAR(table.Time.back(), 60e-9, 1e-12);
}

// The AC line the analysis window inserts runs in place of the transient line;
// the source's AC amplitude of 1 V gives the low-pass response, 3 dB down at
// 1 / (2 pi R C) = 15.9 MHz.
TEST_F(ExampleSchematicsNgspice, RcLowPassWithAnInsertedAcLineGivesItsFrequencyResponse) {
    OpenExample(Dir());
    AnalysisFields fields;
    const AnalysisLineResult line = CreateAnalysisLine(atAC, fields);
    ASSERT_TRUE(line.Valid) << line.Error;
    EXPECT_EQ(line.Line, ".AC DEC 50 1MEG 1G");
    InsertAnalysisLine(line.Line);
    const std::string log = SimulateWithNgspice();
    const std::string result = JoinPath(Dir(), "rc_lowpass.txt");
    ASSERT_TRUE(FileExists(result)) << log;

    const AcResult ac = ReadACTxtSimuFile(result, {2, 1 << 30});
    ASSERT_TRUE(ac.Ok) << log;
    ASSERT_EQ(ac.NbSignal(), 1) << log;
    ASSERT_GT(ac.Freq.size(), 100u);
    constexpr double corner = 1 / (2 * 3.141592653589793 * 1e3 * 10e-12);
    for (std::size_t i = 0; i < ac.Freq.size(); ++i) {
        const double f = ac.Freq[i];
        EXPECT_NEAR(ComplexAbs(ac.Signals[0].Values[i]), 1 / std::sqrt(1 + (f / corner) * (f / corner)), 1e-3) << f;
    }
}

}  // namespace
