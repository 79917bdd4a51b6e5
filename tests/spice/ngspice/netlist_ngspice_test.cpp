// ngspice runs the netlist written for it: sources of each waveform form, a
// ".plot" text, the printed result file.
#include "../netlist_fixture.h"
#include "common/ngspice_run.h"

#include "schematic/symbol_kinds.h"
#include "util/eng_number.h"
#include "util/text_words.h"


namespace {

using NetlistNgspice = NetlistTest;

TEST_F(NetlistNgspice, SourcesRunAndPrintIntoTheResultFile) {
    WriteFile("ramp.pwl", "+ 0 0\n+ 50n 2\n+ 100n 2\n");
    PlaceAll({{skVoltageSource, "V1", {1, 0},
               {{1, "1"}, {2, "0"}, {3, "0"}, {9, "1"}, {10, "0"}, {4, "10"}, {5, "1"}, {6, "1"}, {7, "20"}, {8, "50"}}},
              {skVoltageSource, "V2", {2, 0},
               {{1, "0"}, {2, "0"}, {3, "0"}, {9, "2"}, {4, "0"}, {5, "1"}, {6, "10"}, {7, "0"}, {8, "0"}}},
              {skVoltageSource, "V3", {3, 0}, {{1, "0"}, {2, "0"}, {3, "0"}, {9, "3"}, {4, "ramp.pwl"}}},
              {skBElement, "Bsum", {1, 2, 4, 0}, {{1, "V=V(%1)+V(%2)"}}}});
    Sch().NodeCount = 4;
    PutText(0, 0, ".tran 1n 100n");
    PutText(0, 10, ".plot V(1) V(3) V(4)");
    const NetlistResult r = WriteAndRunNgspice();
    ASSERT_TRUE(r.Written) << r.Refusal;
    // What counts is what ngspice wrote, not its exit status.
    const SimResult table = ReadNgspiceTable(JoinPath(Dir(), "run.txt"));
    // Columns v(1) v(3) v(4); from 61 to 81 ns the pulse is high (its second
    // period), and the ramp is at 2 from 50 ns on.
    ASSERT_EQ(table.NbSignals(), 3) << table.Message;
    EXPECT_EQ(table.Signals[0].Name, "v(1)");
    EXPECT_EQ(table.Signals[1].Name, "v(3)");
    bool seen = false;
    for (int i = 0; i < table.NbPt(); ++i) {
        const double t = table.Time[i];
        if (t > 63e-9 && t < 79e-9) {
            seen = true;
            EXPECT_NEAR(table.Signals[0].Values[i], 1.0, 1e-6) << t;
            EXPECT_NEAR(table.Signals[1].Values[i], 2.0, 1e-6) << t;
        }
    }
    EXPECT_GT(table.NbPt(), 50);
    EXPECT_TRUE(seen) << ReadBytes(JoinPath(Dir(), "ngspice.log"));
}

}  // namespace
