// A PWL file written by the signal generator drives the voltage source of a
// schematic drawn in code; the simulation command netlists it and runs ngspice,
// and the printed voltage follows the file's points.
#include "mainwindow/ngspice/simulation_road_fixture.h"
#include "spice/rc_schematic.h"
#include "common/ngspice_run.h"

#include "schematic/schematic_lifecycle.h"
#include "spectrum/generators/pwl_signal.h"
#include "spice/D_EditNetlist.h"
#include "spice/run/simulation_command.h"
#include "spice/run/simulator_config.h"
#include "spice/run/spice_globals.h"

#include <chrono>
#include <cmath>

namespace {

using PwlSourceNgspice = SimulationRoadTest;

TEST_F(PwlSourceNgspice, OutputFollowsThePwlPoints) {
    // The triangle of 1 V at 100 MHz, 16 samples of 1 ns: the 4-line file.
    GeneratorFields f;
    GeneratorState st;
    PwlSignal s;
    s.SampleCount = 16;
    RunGenerator(10, f, st, s);
    WriteTextFileAtomic(JoinPath(Dir(), "tri.txt"), PwlFileText(*GeneratorEquationText(10, f), s));

    struct Restore {
        ~Restore() { SimulationHooks() = SimulationCommandHooks{}; }
    } restore;
    SimulationHooks().StartSimulator = LaunchSimulatorProcess;
    SimSettings() = {SimNgspice, "", "", Ngspice, lmBatch};
    Spice().Options.Plot = false;
    // R = 1 ohm into 1 fF: the probed node follows the source within femtoseconds.
    rc::DrawRcLowPass("1", "1f", ".tran 0.1n 16n");
    for (const auto& [k, v] : {std::pair{9, "3"}, {4, "tri.txt"}, {5, "0"}, {6, "0"}, {7, "0"}, {8, "0"}})
        Sch().Symbols[1].Props[k] = v;
    Sch().CurrentFileName = JoinPath(Dir(), "pwl.sch");
    ASSERT_TRUE(StartOrdinarySimulation()) << ReadTextFile(JoinPath(Dir(), "pwl.cir"));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (SimulationRun().Running && std::chrono::steady_clock::now() < deadline) testkit::Pump(20);
    ASSERT_FALSE(SimulationRun().Running);

    const std::string netlist = ReadTextFile(JoinPath(Dir(), "pwl.cir"));
    EXPECT_NE(netlist.find(" PWL\n* PWL description for 1.0000*triangle(100.0000*1e6*t)\n+(0.0NS -1.0000 "),
              std::string::npos)
        << netlist;
    const SimResult table = ReadNgspiceTable(JoinPath(Dir(), "pwl.txt"));
    ASSERT_EQ(table.NbSignals(), 1) << table.Message << ReadTextFile(JoinPath(Dir(), "pwl.log"));
    // The PWL value at t: linear between the points k ns.
    const auto pwl = [&](double t) {
        const int k = std::clamp(static_cast<int>(std::floor(t * 1e9)), 0, 15);
        const double a = s.Points[static_cast<std::size_t>(k)].y, b = s.Points[static_cast<std::size_t>(k + 1)].y;
        return a + (b - a) * (t * 1e9 - k);
    };
    double low = 0, high = 0;
    ASSERT_GT(table.NbPt(), 16);
    for (int i = 0; i < table.NbPt(); ++i) {
        const double t = table.Time[static_cast<std::size_t>(i)];
        const double v = table.Signals[0].Values[static_cast<std::size_t>(i)];
        EXPECT_NEAR(v, pwl(t), 1e-3) << "t = " << t;
        low = std::min(low, v);
        high = std::max(high, v);
    }
    EXPECT_NEAR(low, -1, 1e-3);
    EXPECT_NEAR(high, 1, 1e-3);
}

}  // namespace
