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
    Sch().CurrentFileName = JoinPath(Dir(), "run.sch");
    RefreshSpiceOptions(0);
    Spice().Options.Plot = false;  // a batch run has no plot window
    const NetlistResult r = WriteSpiceNetlist(1);
    ASSERT_TRUE(r.Written) << r.Refusal;
    // What counts is what ngspice wrote, not its exit status.
    RunNgspiceBatch(Dir(), "run.cir");
    const std::vector<std::string> lines = SplitTextLines(ReadBytes(JoinPath(Dir(), "run.txt")));
    // Rows "index time v(1) v(3) v(4)"; from 61 to 81 ns the pulse is high (its second
    // period), and the ramp is at 2 from 50 ns on.
    int rows = 0;
    bool seen = false;
    for (const auto& l : lines) {
        if (WordCount(l) != 5 || !IsAllDigits(NthWord(l, 1))) continue;
        ++rows;
        const double t = ParseEngValue(NthWord(l, 2));
        if (t > 63e-9 && t < 79e-9) {
            seen = true;
            EXPECT_NEAR(ParseEngValue(NthWord(l, 3)), 1.0, 1e-6) << l;
            EXPECT_NEAR(ParseEngValue(NthWord(l, 4)), 2.0, 1e-6) << l;
        }
    }
    EXPECT_GT(rows, 50);
    EXPECT_TRUE(seen) << ReadBytes(JoinPath(Dir(), "ngspice.log"));
}

}  // namespace
