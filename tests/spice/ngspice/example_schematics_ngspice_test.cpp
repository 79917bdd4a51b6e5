// Each example schematic shipped in data/ opens, passes the floating check and
// simulates in ngspice through the simulation command, as a new user's first
// run does: the result table holds the circuit's response.
#include "../spice_fixture.h"
#include "common/ngspice_run.h"

#include "schematic/messages.h"
#include "schematic/schematic_file.h"
#include "spice/run/simulation_command.h"
#include "spice/run/simulator_config.h"
#include "util/eng_number.h"
#include "util/text_words.h"

#include <cmath>
#include <filesystem>

namespace {

using ExampleSchematicsNgspice = SpiceTest;

TEST_F(ExampleSchematicsNgspice, RcLowPassOpensAndSimulates) {
    // As the run command lays it into the working folder.
    std::filesystem::copy_file(std::filesystem::path(RUDEVI_SOURCE_DIR) / "data/rc_lowpass.sch",
                               std::filesystem::path(Dir()) / "rc_lowpass.sch");
    const std::string schematic = JoinPath(Dir(), "rc_lowpass.sch");
    ParseSchematicFile(schematic, rmOpen);
    SetCurrentFileName(schematic);
    ASSERT_EQ(Sch().SymbolCount, 6);
    EXPECT_EQ(CheckFloatingCommand(),
              "Verification completed. No floating line in this design. No floating node in this design.");

    SimSettings() = {SimNgspice, "", "", "ngspice", lmBatch};
    std::string log;
    const bool started = RunSimulationCommandWith([&](const SimulatorProcessRequest& r, const SimulatorEndEvent&) {
        log = RunNgspiceBatch(r.WorkingDir, r.Netlist);
        return true;
    });
    ASSERT_TRUE(started) << ::testing::PrintToString(ui.boxes.size());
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

}  // namespace
