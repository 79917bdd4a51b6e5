// A coupled microstrip pair placed on an empty schematic as its test bench,
// driven and terminated there as a user wires it: extracted with no floating
// node, netlisted with its coupling texts, and run by ngspice. The driven line
// carries the step to its far end; the quiet line picks up crosstalk through the
// mutual capacitors and the coupled inductors, and settles back to zero.
#include "interconnect/line_testbench_fixture.h"

#include "spice/rc_schematic.h"
#include "schematic/extraction.h"

#include <algorithm>
#include <cmath>

namespace {

using LineTestbenchNgspice = LineTestbenchTest;

TEST_F(LineTestbenchNgspice, CoupledPairRunsWithCrosstalk) {
    if (!FileExists("/usr/bin/ngspice")) GTEST_SKIP() << "ngspice is not installed";
    rc::CopySymbolLibrary();
    const rlcgLine l = Computed(EdgeCoupledMicrostrip, 0.05);
    const int N = LineCellCount(l, EdgeCoupledMicrostrip);
    ASSERT_GE(N, 2);
    ASSERT_TRUE(Create(l, EdgeCoupledMicrostrip));
    // Line A runs from (x0, 5) to (140, 5), line B from (x0, 60) to (140, 60).
    const int x0 = 90 - 50 * (N - 1);
    const int v = rc::Put(skVoltageSource, x0 - 60, 20);
    rc::Put(skGround, x0 - 60, 45);
    const int rs = rc::Put(skResistor, x0 - 30, 10);
    const int rl = rc::Put(skResistor, 160, 10);
    rc::Put(skGround, 175, 20);
    const int rn = rc::Put(skResistor, x0 - 20, 65);
    rc::Put(skGround, x0 - 25, 70);
    const int rf = rc::Put(skResistor, 140, 65);
    rc::Put(skGround, 155, 70);
    for (int r : {rs, rl, rn, rf}) Sch().Symbols[r].Props[1] = "50";
    rc::MakePulseSource(v, {"0", "1", "0.2", "0.05", "0.05", "100", "200"});
    rc::Wire({x0 - 55, 20}, {x0 - 55, 5});
    rc::Wire({x0 - 55, 5}, {x0 - 30, 5});
    rc::Wire({x0 - 10, 5}, {x0, 5});
    rc::Wire({140, 5}, {160, 5});
    rc::Wire({180, 5}, {180, 20});
    rc::Wire({x0 - 20, 60}, {x0 - 20, 70});
    rc::Wire({160, 60}, {160, 70});
    // Probes on the driven line's far end and on both ends of the quiet line.
    rc::Put(skVoltageProbe, 140, 5);
    rc::Put(skVoltageProbe, x0, 60);
    rc::Put(skVoltageProbe, 140, 60);
    PutText(-200, -100, ".tran 5p 4n");

    ExtractCircuit();
    bool floating = true, noGround = true;
    std::int32_t count = -1;
    CheckFloatingNodes(floating, noGround, count);
    EXPECT_FALSE(floating) << count;
    EXPECT_FALSE(noGround);
    std::int32_t err = 0;
    CheckFloatingLines(err, count);
    EXPECT_EQ(err, 0) << count;

    std::string log;
    const NetlistResult r = WriteAndRunNgspice(&log);
    ASSERT_TRUE(r.Written) << r.Refusal;
    for (int i = 1; i <= N; ++i)
        EXPECT_NE(r.Text.find("K_Interco1_" + Str(i) + " L_Interco1_" + Str(i) + "A L_Interco1_" + Str(i) + "B"),
                  std::string::npos)
            << r.Text;
    const std::vector<std::vector<double>> rows = NgspiceTableRows(JoinPath(Dir(), "run.txt"));
    ASSERT_GT(rows.size(), 100u) << log << r.Text;
    ASSERT_EQ(rows[0].size(), 4u) << r.Text;
    // The driven line ends in 50 ohms after a 50 ohm source: half the step at
    // the end, less the small DC drop along the line.
    EXPECT_NEAR(rows.back()[1], 0.5, 0.01);
    // Nothing arrives before the step has started.
    for (const auto& row : rows) {
        if (row[0] < 0.2e-9) {
            EXPECT_NEAR(row[1], 0, 1e-6) << row[0];
        }
    }
    // Crosstalk on the quiet line: seen at both ends, far below the driven
    // line's level, and gone once the step has settled.
    for (int col : {2, 3}) {
        double peak = 0;
        for (const auto& row : rows) peak = std::max(peak, std::abs(row[static_cast<size_t>(col)]));
        EXPECT_GT(peak, 0.005) << col;
        EXPECT_LT(peak, 0.25) << col;
        EXPECT_NEAR(rows.back()[static_cast<size_t>(col)], 0, 0.005) << col;
    }
}

}  // namespace
