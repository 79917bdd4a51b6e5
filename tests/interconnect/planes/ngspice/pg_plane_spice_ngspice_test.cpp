// The plane's sub-circuit export with 4 x 4 modes and two ports, driven by a
// 1 A AC current at the first port in ngspice: the voltages ngspice writes at
// both ports are Z11 and Z21, and agree with the modal double sum of the model
// within 0.5 % at the ten frequencies of its sweep.
#include "interconnect/planes/pg_plane_spice.h"

#include "common/ngspice_run.h"
#include "common/test_folder.h"

#include <gtest/gtest.h>

#include <complex>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string SpiceLines(const std::string& symbolFile) {
    std::string text;
    for (const std::string& l : SplitTextLines(ReadTextFile(symbolFile)))
        if (l.rfind("SPI ", 0) == 0) text += l.substr(4) + "\n";
    return text;
}

TEST(PGPlaneSpiceNgspice, TwoPortFourByFourModesMatchesTheModel) {
    if (!FileExists("/usr/bin/ngspice")) GTEST_SKIP() << "ngspice is not installed";
    TestFolder folder("pg_spice_ngspice");
    PGPlane pg(1);
    // The resonators take their losses at their own resonance and the static
    // capacitance none, while the sum takes them at every frequency: on a board
    // of low losses the two agree away from the resonances. A 100 x 80 mm board
    // keeps them (707, 883 and 1131 MHz) away from the sweep's points.
    pg.SetParamPGPlane("Lpcb", 0.08);
    pg.SetParamPGPlane("Tpcb", 0.001);
    pg.SetParamPGPlane("TanD", 1e-4);
    pg.SetParamPGPlane("Cond", 1e10);
    pg.SetPortPos(1, -0.031, -0.012);
    ASSERT_EQ(pg.AddPort("P2", 22, 37, true), "");
    pg.SetModelOrderOnBothAxis(3, 3);
    // The export applies the port-size factor on every mode, the sum only off
    // the first row: a port this small makes both factors 1.
    pg.SetConsiderPortSize(false, 1e-6);
    pg.SetParamPGPlane("Fmin", 1e8);
    pg.SetParamPGPlane("Fmax", 1e9);
    pg.SetParamPGPlane("NbFreqDec", 9);
    ASSERT_TRUE(pg.InitPGResponseComputation() && pg.ComputePGPlaneResponse_DoubleSum()) << pg.MessageError;
    ASSERT_EQ(pg.GetFreqNb(), 10);

    const PGSubcircuitExport r = ExportSPICESubcircuit(pg, folder.Path() + "/plane");
    ASSERT_TRUE(r.Written) << r.Message;
    folder.Write("bench.cir", "* plane driven at P1\n" + SpiceLines(r.FileName) +
                                  "X1 a 0 b 0 plane\n"
                                  "I1 0 a AC 1\n"
                                  // The plane is a capacitor at DC: these give the
                                  // operating point its port voltages.
                                  "Ra a 0 1e12\nRb b 0 1e12\n"
                                  ".control\n"
                                  "ac dec 9 1e8 1e9\n"
                                  "set wr_singlescale\n"
                                  "wrdata z.txt real(v(a)) imag(v(a)) real(v(b)) imag(v(b))\n"
                                  "quit\n.endc\n.end\n");
    const std::string log = RunNgspiceBatch(folder.Path(), "bench.cir");
    ASSERT_TRUE(FileExists(folder.Path() + "/z.txt")) << log;
    std::vector<std::vector<double>> rows;
    for (const std::string& line : SplitTextLines(ReadTextFile(folder.Path() + "/z.txt"))) {
        std::istringstream in(line);
        std::vector<double> row(5);
        if (in >> row[0] >> row[1] >> row[2] >> row[3] >> row[4]) rows.push_back(row);
    }
    ASSERT_EQ(rows.size(), 10u) << log;
    for (int f = 1; f <= 10; ++f) {
        const std::vector<double>& row = rows[std::size_t(f - 1)];
        EXPECT_NEAR(row[0], pg.GetFreq(f), 1e-6 * row[0]);
        for (const int j : {1, 2}) {
            const complexe m = pg.GetZPG_Compute_Complexe(1, j, f, true);
            const std::complex<double> model(m.Re, m.Im), spice(row[std::size_t(2 * j - 1)], row[std::size_t(2 * j)]);
            EXPECT_LT(std::abs(spice - model), 0.005 * std::abs(model))
                << "Z1" << j << " at " << row[0] << " Hz: ngspice " << spice << ", model " << model;
        }
    }
}

}  // namespace
