// A schematic turned into a sub-circuit symbol, placed in a second schematic and
// simulated by ngspice gives the node voltages of the same circuit drawn flat.
// Both netlists come from the writer; the same source and operating-point
// command are added to each.
#include "../netlist_fixture.h"
#include "common/ngspice_run.h"

#include "mainwindow/schematic_to_symbol.h"
#include "schematic/schematic_file.h"
#include "spice/run/spice_globals.h"
#include "spice/netlist/subcircuit_body.h"
#include "util/eng_number.h"
#include "util/text_words.h"


namespace {

class SubcircuitSymbolNgspice : public NetlistTest {
protected:
    void SetUp() override {
        NetlistTest::SetUp();
        if (!FileExists(Ngspice)) GTEST_SKIP() << "ngspice is not installed";
        ResetSymbolTools();
        SymbolTools().WriteSubcircuitBody = WriteSubcircuitBodyFile;
    }
    void TearDown() override {
        ResetSymbolTools();
        NetlistTest::TearDown();
    }

    // The writer's netlist of the tables, its control block and end replaced by
    // a 10 V source on node 1 and an operating point printing nodes 1 and 2.
    std::map<std::string, double> Simulate(const std::string& name) {
        Spice().NetlistName = JoinPath(Dir(), name + ".cir");
        const NetlistResult r = WriteSpiceNetlist(1);
        EXPECT_TRUE(r.Written) << r.Refusal;
        std::string text = NetlistWithoutControl(r.Text);
        text += "VSUP 1 0 DC 10\n.control\nop\nprint v(1) v(2) > " + name + ".txt\n.endc\n.END\n";
        WriteFile(name + ".cir", text);
        RunNgspiceBatch(Dir(), name + ".cir", name + ".log");
        std::map<std::string, double> v;
        const std::string out = JoinPath(Dir(), name + ".txt");
        if (!FileExists(out)) {
            ADD_FAILURE() << text << ReadBytes(JoinPath(Dir(), name + ".log"));
            return v;
        }
        for (const std::string& l : ReadTextLines(out))
            if (WordCount(l) == 3 && NthWord(l, 2) == "=") v[NthWord(l, 1)] = ParseEngValue(NthWord(l, 3));
        return v;
    }
};

TEST_F(SubcircuitSymbolNgspice, SymbolOfASchematicSimulatesLikeTheFlatCircuit) {
    // The divider: "in" on node 1, "out" on node 2, 1k from in to out, 3k to ground.
    Sch().ViewWindow = {-200, -200, 200, 200};
    PlaceAll({{skIO, "in", {1}, {}}, {skIO, "out", {2}, {}},
              {skResistor, "R1", {1, 2}, {{1, "1k"}, {2, "0"}}}, {skResistor, "R2", {2, 0}, {{1, "3k"}, {2, "0"}}}});
    Sch().Symbols[1].Pins[1].X = -100;
    Sch().Symbols[1].Pins[1].Name = "in";
    Sch().Symbols[2].Pins[1].X = 100;
    Sch().Symbols[2].Pins[1].Name = "out";
    Sch().NodeCount = 2;
    Sch().CircuitName = "divider";
    // The last simulation's netlist stays as it was.
    const std::string last = WriteFile("last.cir", "* the last simulation\n");
    Spice().NetlistName = last;
    ASSERT_TRUE(BuildSubcircuitText());
    EXPECT_EQ(ReadBytes(last), "* the last simulation\n");
    EXPECT_EQ(Spice().NetlistName, last);
    std::vector<IoPinRow> rows = FillIoPinRows();
    const std::string sym = JoinPath(Dir(), "divider.sym");
    ASSERT_TRUE(WriteSubcircuitSymbolFile(sym, BuildSymbolLayout(rows, 40), "divider"));

    // The flat circuit with a 6k load on node 2.
    Place({skResistor, "RL", {2, 0}, {{1, "6k"}, {2, "0"}}});
    const auto flat = Simulate("flat");

    // The second schematic: the symbol between nodes 1 and 2, the same load.
    InitSchematicTables();
    ParseSchematicFile(sym, rmOpen);
    ASSERT_EQ(Sch().SymbolCount, 1);
    PlacedSymbol& x = Sch().Symbols[1];
    ASSERT_EQ(x.PinCount, 2);
    x.Pins[1].Node = 1;
    x.Pins[2].Node = 2;
    Place({skResistor, "RL", {2, 0}, {{1, "6k"}, {2, "0"}}});
    Sch().NodeCount = 2;
    const auto hier = Simulate("hier");

    ASSERT_TRUE(flat.count("v(2)") && hier.count("v(2)"));
    EXPECT_NEAR(flat.at("v(2)"), 10.0 * 2 / 3, 1e-6);  // 1k over 3k parallel 6k
    EXPECT_NEAR(hier.at("v(2)"), flat.at("v(2)"), 1e-9);
    EXPECT_NEAR(hier.at("v(1)"), flat.at("v(1)"), 1e-9);
    const std::string hierNet = ReadBytes(JoinPath(Dir(), "hier.cir"));
    EXPECT_NE(hierNet.find(".subckt divider  1 2"), std::string::npos) << hierNet;
}

}  // namespace
