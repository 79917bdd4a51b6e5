/*
 * Turns pasted SPICE element lines into placed library symbols and checks where they land. The
 * fixture writes small symbol files into the test folder. Each test then sets the schematic box
 * that decides the first insert point, calls InsertNetlistLines, and reads the placed symbols, the
 * insert point and the message boxes shown through ui.
 */
#include "spice_fixture.h"

#include "schematic/symbol_kinds.h"
#include "spice/netlist/netlist_insertion.h"

#include <limits>

namespace {

class NetlistInsertion : public SpiceTest {
protected:
    void SetUp() override {
        SpiceTest::SetUp();
        // Two-pin library symbols, and the coupling without pins.
        for (const auto& [file, kind] : std::vector<std::pair<std::string, int>>{
                 {"IEEE/res.SYM", skResistor}, {"IEEE/self.SYM", skInductor}, {"IEEE/capa.SYM", skCapacitor}})
            WriteFile(file, "SYM  #X\nBB(0,-5,20,5)\nMODEL " + std::to_string(kind) +
                                "\nPROP   1 2 3\nPIN(0,0,1,1)a\nPIN(20,0,1,1)b\nFSYM\n");
        // The coupling symbol's box starts at y 0 rather than -5, so its corner lands on the
        // insert point itself, and all three of its properties are taken from the line's words.
        WriteFile("IEEE/mutual.SYM", "SYM  #K\nBB(0,0,10,10)\nMODEL 970\nPROP   L1 L2 1\nFSYM\n");
    }
};

TEST_F(NetlistInsertion, ElementLinesBecomeSymbolsOneBelowTheOther) {
    Sch().SchematicBox = {-15, -15, 70, 70};
    // The voltage source, the comment, the empty line and the starred element give no symbol and
    // no message; the five other lines are placed in order as symbols 1 to 5.
    InsertNetlistLines({
        "* a comment",
        "",
        "V1 in 0 DC 1",
        "R1 in out 1k",
        "l2 out mid 10n",
        "C3 mid 0 4.7p",
        "K1 L2 L3 0.9",
        "Rshort a b",
        "*R9 commented out 5",
    });
    struct Expected {
        int kind;
        const char* name;
        const char* pin1;
        const char* pin2;
        std::vector<std::string> props;
        IntPoint origin;  // the symbol box's corner (0,-5) / (0,0) moved to the insert point
    };
    // x: (70 + 15) div 10 x 10 = 80; y starts at -15 div 10 x 10 = -10 and steps 25.
    const Expected expected[] = {
        {skResistor, "R1", "pin", "pout", {"1k", "2", "3"}, {80, 15 - 5}},
        {skInductor, "l2", "pout", "pmid", {"10n", "2", "3"}, {80, 40 - 5}},
        {skCapacitor, "C3", "pmid", "p0", {"4.7p", "2", "3"}, {80, 65 - 5}},
        {skMutual, "K1", nullptr, nullptr, {"L2", "L3", "0.9"}, {80, 90}},
        {skResistor, "Rshort", "pa", "pb", {"", "2", "3"}, {80, 115 - 5}},
    };
    ASSERT_EQ(Sch().SymbolCount, 5);
    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE(i);
        const Expected& e = expected[i - 1];
        const PlacedSymbol& p = Sch().Symbols[i];
        EXPECT_EQ(p.Kind, e.kind);
        EXPECT_EQ(p.SymbolName, e.name);
        // Each corner is the insert point plus the box offset: R1's point is -10 + 25 = 15, so its
        // corner y is 10.
        EXPECT_EQ((IntPoint{p.Box.x1, p.Box.y1}), e.origin);
        // A value replaces property 1 only; properties 2 and 3 keep the symbol file's text, and
        // Rshort, with no value, gets an empty first property.
        for (int k = 1; k <= 3; ++k) EXPECT_EQ(p.Props[k], e.props[static_cast<size_t>(k - 1)]);
        if (e.pin1) {
            ASSERT_EQ(p.PinCount, 2);
            // Pin names are "p" followed by the line's node word, so in and out become pin and
            // pout.
            EXPECT_EQ(p.Pins[1].Name, e.pin1);
            EXPECT_EQ(p.Pins[2].Name, e.pin2);
        } else {
            EXPECT_EQ(p.PinCount, 0);
        }
    }
    EXPECT_EQ(Sch().WireCount, 0);
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(NetlistInsertion, InsertPointRoundsTowardZeroAndAMissingSymbolSkipsItsLine) {
    std::filesystem::remove(JoinPath(Dir(), "IEEE/capa.SYM"));
    // The x edge -37 plus 15 gives -22, and the y edge is -37; both divide toward zero, giving -20
    // and -30 rather than -30 and -40.
    Sch().SchematicBox = {-40, -37, -37, 10};
    InsertNetlistLines({"C1 a b 1p", "R1 a b 1"});
    // x: (-37 + 15) div 10 x 10 = -20; y: -37 div 10 x 10 = -30; the failed capacitor took a step.
    ASSERT_EQ(Sch().SymbolCount, 1);
    EXPECT_EQ(Sch().Symbols[1].SymbolName, "R1");
    // Two steps of 25 come before R1, because the capacitor line advanced the point before its
    // file failed to read.
    EXPECT_EQ((IntPoint{Sch().Symbols[1].Box.x1, Sch().Symbols[1].Box.y1}), (IntPoint{-20, -30 + 50 - 5}));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Symbol read error of " + Dir() + "/IEEE/capa.SYM");
}

// Whatever box the schematic holds, the insertion point stays in the coordinate
// range; a symbol that cannot be held there is a format error.
TEST_F(NetlistInsertion, InsertPointStaysInTheCoordinateRange) {
    const std::int32_t big = std::numeric_limits<std::int32_t>::max();
    // With the box at the extreme int32 values, x is held at CoordinateLimit and y starts from
    // -CoordinateLimit, moving by 25 for each of the two lines.
    Sch().SchematicBox = {-big - 1, -big - 1, big, big};
    InsertNetlistLines({"R1 a b 1k", "R2 a b 1k"});
    EXPECT_EQ(Sch().SymbolInsertPoint, (IntPoint{CoordinateLimit, -CoordinateLimit + 50}));
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[0].text, "Format error in " + Dir() + "/IEEE/res.SYM");
    // Any symbol that did get placed must have its pins at the clamped x.
    for (int i = 1; i <= Sch().SymbolCount; ++i)
        for (int k = 1; k <= Sch().Symbols[i].PinCount; ++k) EXPECT_EQ(Sch().Symbols[i].Pins[k].X, CoordinateLimit);
}

TEST_F(NetlistInsertion, PromptText) {
    EXPECT_EQ(InsertNetlistPrompt(), (std::vector<std::string>{"*", "* Paste your SPICE netlist below",
                                                                "* and click \"Convert into schematics\"", "*"}));
}

}  // namespace
