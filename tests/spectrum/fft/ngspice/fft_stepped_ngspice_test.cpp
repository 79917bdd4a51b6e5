// The FFT window's stepped component value: an RC low-pass drawn as a user
// draws it, its capacitor doubled twice, one netlist per value written by the
// netlist writer and run by ngspice; each result has its own corner frequency.
#include "spice/spice_fixture.h"

#include "spice/rc_schematic.h"
#include "common/ngspice_run.h"
#include "spectrum/fft/fft_tools.h"
#include "spice/netlist/netlist_options.h"
#include "spice/run/spice_globals.h"

#include <cmath>
#include <numbers>

namespace {

using SteppedValue = SpiceTest;

// The time constant of the step response in the print table: from the step at
// 10 ns to the first sample at 1 - 1/e of the final 1 V; 0 when never reached.
double TimeConstant(const SimResult& table) {
    for (int i = 0; i < table.NbPt(); ++i)
        if (table.Signals.back().Values[i] >= 1 - std::exp(-1.0)) return table.Time[i] - 10e-9;
    return 0;
}

TEST_F(SteppedValue, EachValueRunsWithItsOwnCornerFrequency) {
    if (!FileExists("/usr/bin/ngspice")) GTEST_SKIP() << "ngspice is not installed";
    rc::DrawRcLowPass("1k", "10p", ".tran 0.1n 150n");
    rc::MakeStepSource(1);
    Sch().CurrentFileName = JoinPath(Dir(), "rc.sch");
    int capacitor = 0;
    for (const ParamEntry& e : ParamEntries())
        if (e.name == "C1") capacitor = e.symbol;
    ASSERT_GT(capacitor, 0);

    std::string value = Sch().Symbols[capacitor].Props[1];
    std::vector<double> corners;
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(value);
        RefreshSpiceOptions(0);
        Spice().Options.Plot = false;  // a batch run has no plot window
        ASSERT_EQ(WriteSteppedNetlist(capacitor, value, JoinPath(Dir(), "rc.cir")), "");
        std::filesystem::remove(JoinPath(Dir(), "rc.txt"));
        const std::string log = RunNgspiceBatch(Dir(), "rc.cir");
        const SimResult table = ReadNgspiceTable(JoinPath(Dir(), "rc.txt"));
        ASSERT_GT(table.NbPt(), 100) << log;
        const double tau = TimeConstant(table);
        const double c = 10e-12 * std::pow(2, step);
        EXPECT_NEAR(tau, 1e3 * c, 1e3 * c * 0.05);
        corners.push_back(1 / (2 * std::numbers::pi * tau));
        value = StepParamValue(value, 2);
    }
    // 15.9, 8.0 and 4.0 MHz.
    EXPECT_NEAR(corners[0], 15.92e6, 0.8e6);
    EXPECT_NEAR(corners[1] / corners[0], 0.5, 0.03);
    EXPECT_NEAR(corners[2] / corners[1], 0.5, 0.03);
}

}  // namespace
