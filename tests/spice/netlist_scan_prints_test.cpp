// The scan prints of a netlist: every scan element's current and charging
// current, in the order of the dipole list, 30 signals a file, whatever probes
// the schematic holds and however many elements there are.
#include "netlist_fixture.h"

#include "schematic/scan_elements.h"
#include "schematic/symbol_kinds.h"
#include "util/text_words.h"

#include <string>
#include <vector>

namespace {

using NetlistScanPrints = NetlistTest;

std::vector<std::string> PrintLines(const std::string& netlist) {
    std::vector<std::string> out;
    for (const std::string& l : SplitTextLines(netlist))
        if (l.rfind("print ", 0) == 0 && l.find("/run_I") != std::string::npos) out.push_back(l);
    for (const std::string& l : SplitTextLines(netlist))
        if (l.rfind("print ", 0) == 0 && l.find("/run_Q") != std::string::npos) out.push_back(l);
    return out;
}

TEST_F(NetlistScanPrints, EveryElementInListOrderThirtyAFile) {
    for (const char* simulator : {"Ngspice", "WinSPICE"}) {
        SCOPED_TRACE(simulator);
        InitSchematicUnit();
        ResetSpiceGlobals();
        SimSettings().SimulatorName = simulator;
        // An interconnect first in the table, its scan box unticked; a lossy one,
        // a probe, then 70 scan inductors.
        PlaceAll({{skInterco, "IC1", {1, 2}, {{1, "0.1"}, {2, "1"}, {3, "1"}, {13, "0"}}},
                  {skLossyInterco, "LI1", {2, 3},
                   {{2, "5"}, {3, "2"}, {6, "0"}, {7, "10"}, {8, "0"}, {9, "0"}, {10, "0"}, {11, "0"}, {12, "0.1"},
                    {14, "0.035"}, {15, "58"}, {16, "0"}, {17, "1"}, {13, "1"}}},
                  {skVoltageProbe, "VP", {1}, {{1, "0"}, {2, "1"}}}});
        for (int k = 1; k <= 70; ++k)
            Place({skInductor, "L" + std::to_string(k), {1, 0}, {{1, "1n"}, {2, "scan"}}});
        Sch().NodeCount = 3;
        Sch().CurrentFileName = JoinPath(Dir(), "run.sch");
        const NetlistResult r = Write(NetlistDialect::Spice);
        ASSERT_TRUE(r.Written) << r.Refusal;
        const std::vector<std::string> lines = PrintLines(r.Text);
        ASSERT_EQ(lines.size(), 6u) << r.Text;
        // "print", 30 signals, the target.
        EXPECT_EQ(WordCount(lines[0]), 1 + 30 + 1);
        EXPECT_EQ(NthWord(lines[0], 2), "I(L1)");
        EXPECT_EQ(NthWord(lines[0], 31), "I(L30)");
        EXPECT_NE(lines[0].find("run_I.txt"), std::string::npos);
        EXPECT_NE(lines[1].find("run_I_1.txt"), std::string::npos);
        EXPECT_NE(lines[2].find("I(L61) "), std::string::npos);
        EXPECT_NE(lines[2].find("I(L_IC1) "), std::string::npos);
        EXPECT_NE(lines[2].find("run_I_2.txt"), std::string::npos);
        EXPECT_EQ(lines[2].find("LI1"), std::string::npos);
        EXPECT_NE(lines[3].find("I(L1)-I(L1) "), std::string::npos);
        EXPECT_NE(lines[5].find("I(Vout_IC1)-I(Vin_IC1) "), std::string::npos);
        EXPECT_NE(lines[5].find("run_Q_2.txt"), std::string::npos);
    }
}

}  // namespace
