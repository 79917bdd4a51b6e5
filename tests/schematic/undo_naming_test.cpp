/*
 * Tests how placed symbols are named automatically, how unique names are made, and how
 * UndoLastAction reverses deletes, additions, moves and copies in the shared schematic state
 * reached through Sch(). Place adds a symbol the way the reader does. It sets the kind and title,
 * adds one pin per listed name, and only then calls AutoNameSymbol, so naming sees the finished
 * symbol. The naming cases restart with InitSchematicUnit so each begins with fresh counters.
 * BuildDeletions leaves wires, symbols, contacts and texts all in state 0, and UndoLastAction must
 * tell them apart by their undelete marks alone.
 */
#include "schematic_fixture.h"

#include "schematic/symbol_kinds.h"
#include "schematic/undo_naming.h"

#include <string>
#include <vector>

namespace {

using UndoNaming = SchematicTest;

// Adds a symbol as the reader does and names it.
struct Placed {
    // The kind constant, which picks the naming family (resistors, voltage sources, user
    // sub-circuits, or none).
    std::int32_t kind;
    // The name handed to AddSymbol before auto-naming, as a file or library would give it.
    std::string name;
    // One pin per entry, placed at x 0 and y 10 times its index.
    std::vector<std::string> pins = {};
    // Copied into Title before naming; in the sub-circuit cases a name equal to the title is
    // renumbered.
    std::string title = "";
};
// Returns the new symbol's index in the 1-based symbol table.
int Place(const Placed& s) {
    std::int32_t err = 0;
    AddSymbol(s.name, err);
    // AddSymbol appends, so the new symbol sits at index SymbolCount.
    const int i = Sch().SymbolCount;
    PlacedSymbol& p = Sch().Symbols[i];
    p.Kind = s.kind;
    p.Title = s.title;
    for (size_t k = 0; k < s.pins.size(); ++k) AddPin(i, 0, static_cast<std::int32_t>(10 * k), '?', s.pins[k], err);
    // Naming runs last so it sees the kind, title and pins set above.
    AutoNameSymbol();
    return i;
}

// In the case with R7 then Res, the named R7 still advances the resistor counter, so the library
// name becomes R2 and not R1.
TEST_F(UndoNaming, InstanceNames) {
    struct Case {
        const char* name;
        std::vector<Placed> placed;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        {"three resistors", {{skResistor, "Res"}, {skResistor, "Res"}, {skResistor, "Res"}}, {"R1", "R2", "R3"}},
        {"resistors and HF resistors count together",
         {{skResistor, "Res"}, {skResistorHF, "rhf"}, {skResistor, "Res"}},
         {"R1", "rhf2", "R3"}},
        {"a named resistor keeps its name and still counts", {{skResistor, "R7"}, {skResistor, "Res"}}, {"R7", "R2"}},
        {"a file read with R1 to R3 numbers the next one R4",
         {{skResistor, "R1"}, {skResistor, "R2"}, {skResistor, "R3"}, {skResistor, "Res"}},
         {"R1", "R2", "R3", "R4"}},
        // The counter stands at 3 after R2, R3 and R4; R4 is taken, so the new one is R5.
        {"a file read with R2 to R4 never gives a second R4",
         {{skResistor, "R2"}, {skResistor, "R3"}, {skResistor, "R4"}, {skResistor, "Res"}, {skResistor, "Res"}},
         {"R2", "R3", "R4", "R5", "R6"}},
        {"a current source's library name is its first name",
         {{skCurrentSource, "I1"}, {skVcis, "Vcis"}, {skCurrentSource, "I1"}},
         {"I1", "I2", "I3"}},
        {"sources of either kind share the voltage counter", {{skVoltageSource, "VSource"}, {skVcvs, "Vcvs"}}, {"V1", "V2"}},
        {"kinds without a family keep their names", {{skNmos, "M1"}, {skNmos, "M1"}}, {"M1", "M1"}},
        // A user sub-circuit keeps the name given to it; its symbol file's own name
        // (the model name), an empty name or another symbol's name is renumbered.
        {"user sub-circuits",
         {{skUserSubcircuit, "amp", {}, "amp"},
          {skUserSubcircuit, "Udrv", {}, "amp"},
          {skUserSubcircuit, "", {}, "amp"},
          {skUserSubcircuit, "X1", {}, "amp"},
          {skUserSubcircuit, "X7", {}, "filter"}},
         {"X1", "Udrv", "X3", "X4", "X7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this reset each case would keep counting from the previous one, and "R1" would
        // never come back.
        InitSchematicUnit();
        std::vector<std::string> names;
        for (const Placed& p : c.placed) names.push_back(Sch().Symbols[Place(p)].SymbolName);
        EXPECT_EQ(names, c.names);
    }
}

// Symbols here are never reset between placements, so each family's counter carries on through the
// test.
TEST_F(UndoNaming, PinNamesAndSideEffects) {
    const int io = Place({skIO, "io", {"io", "x"}});
    EXPECT_EQ(Sch().Symbols[io].SymbolName, "io1");
    // The io pin takes the symbol's new name io1 in place of its own "io".
    EXPECT_EQ(Sch().Symbols[io].Pins[1].Name, "io1");
    const int sine = Place({skSine, "sinus", {"a", "b", "c"}});
    EXPECT_EQ(Sch().Symbols[sine].SymbolName, "sinus1");
    // The third pin "c" is expected as the symbol name sinus1 followed by the pin number 3.
    EXPECT_EQ(Sch().Symbols[sine].Pins[3].Name, "sinus13");
    EXPECT_EQ(Sch().Symbols[sine].PinCount, 3);
    const int light = Place({skLight, "light", {"out"}});
    EXPECT_EQ(Sch().Symbols[light].Pins[1].Name, "out1");
    // Placing a light leaves AnalysisKind at 0, while the rfi symbol below sets it to 1.
    EXPECT_EQ(Sch().AnalysisKind, 0);
    const int rfi = Place({skRfi, "rfi5", {"rfi"}});
    EXPECT_EQ(Sch().Symbols[rfi].SymbolName, "rfi5");
    EXPECT_EQ(Sch().Symbols[rfi].Pins[1].Name, "rfi1");
    EXPECT_EQ(Sch().AnalysisKind, 1);
    // The label remembered from the last node arrow replaces the arrow's title "nc", and its name
    // stays "arrow".
    Sch().LastNodeLabel = "clk";
    const int arrow = Place({skNodeArrow, "arrow", {"p"}, "nc"});
    EXPECT_EQ(Sch().Symbols[arrow].Title, "clk");
    EXPECT_EQ(Sch().Symbols[arrow].SymbolName, "arrow");

    // After both resets the io counter starts again, so the next io is io1 and not io2.
    ResetNamingCounters();
    InitSchematicTables();
    EXPECT_EQ(Sch().Symbols[Place({skIO, "io"})].SymbolName, "io1");
}

TEST_F(UndoNaming, UniqueNames) {
    // skNmos has no naming family, so the four names are kept exactly as given.
    for (const char* n : {"R1", "R2", "12", "ab3c"}) Place({skNmos, n});
    Sch().Symbols[2].Active = 0;  // a deleted symbol's name still counts
    EXPECT_TRUE(SymbolNameInUse("R2"));
    // The lookup is case-sensitive: "r1" does not match "R1".
    EXPECT_FALSE(SymbolNameInUse("r1"));
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"R1", "R3"}, {"12", "Sym_1"}, {"ab3c", "ab1"}, {"free", "free"}, {"r1", "r1"},
    };
    // A taken name keeps its leading letters and takes the lowest free number: R1 and R2 are
    // taken, so R1 gives R3, and "ab3c" gives ab1. An all-digit name gets the Sym_ prefix, and a
    // free name comes back unchanged.
    for (const auto& [name, unique] : cases) EXPECT_EQ(MakeUniqueSymbolName(name), unique) << name;
}

// Items as a delete, a merge and a pick leave them: all in state 0.
struct Drawing {
    // Each field holds an index into its own 1-based table, so several fields share index 1 across
    // the wire, symbol, contact and text tables.
    int earlierWire, mergedWire, deletedWire, pickedWire, deletedSymbol, earlierSymbol, deletedContact, deletedText;
};
Drawing BuildDeletions() {
    std::int32_t err = 0;
    SchematicState& s = Sch();
    for (int i = 0; i < 4; ++i) AddLine(0, 10 * i, 10, 10 * i, err);
    Place({skResistor, "Res", {"a", "b"}});
    Place({skResistor, "Res", {"a", "b"}});
    AddContact(5, 5, err);
    AddText(0, 0, "note", err);
    // Wire 4 is the one UndoOfAPickRevivesNothing zeroes later; here it stays active.
    const Drawing d{1, 2, 3, 4, 1, 2, 1, 1};
    s.Wires[d.earlierWire].State = 0;  // deleted by an earlier delete
    s.Symbols[d.earlierSymbol].Active = 0;
    // Only items given UndeleteMark after this call belong to the last delete. The earlier wire
    // and symbol are zeroed before it and get no mark.
    StartUndeleteRecord();  // the last delete
    s.Wires[d.deletedWire].State = 0;
    s.Wires[d.deletedWire].UndeleteMark = 1;
    s.Symbols[d.deletedSymbol].Active = 0;
    s.Symbols[d.deletedSymbol].UndeleteMark = 1;
    // Pin state 3 is expected to be reset to 1 when the symbol comes back.
    s.Symbols[d.deletedSymbol].Pins[1].State = 3;
    s.Contacts[d.deletedContact].State = 0;
    s.Contacts[d.deletedContact].UndeleteMark = 1;
    s.Texts[d.deletedText].Active = 0;
    // The merged wire is zeroed without a mark, so undelete must leave it deleted.
    s.Wires[d.mergedWire].State = 0;  // absorbed by the merge that follows a delete
    return d;
}

TEST_F(UndoNaming, UndeleteBringsBackOnlyWhatTheLastDeleteRemoved) {
    const Drawing d = BuildDeletions();
    Sch().CircuitExtracted = true;
    UndoLastAction();
    const SchematicState& s = Sch();
    EXPECT_EQ(s.Wires[d.deletedWire].State, 1);
    EXPECT_EQ(s.Symbols[d.deletedSymbol].Active, 1);
    EXPECT_EQ(s.Symbols[d.deletedSymbol].Pins[1].State, 1);
    EXPECT_EQ(s.Contacts[d.deletedContact].State, 1);
    EXPECT_EQ(s.Wires[d.earlierWire].State, 0);
    EXPECT_EQ(s.Wires[d.mergedWire].State, 0);
    EXPECT_EQ(s.Symbols[d.earlierSymbol].Active, 0);
    EXPECT_EQ(s.Texts[d.deletedText].Active, 0);  // texts are not brought back
    // A successful undo clears the action kind, and because the drawing changed the extracted
    // circuit no longer counts.
    EXPECT_EQ(s.LastActionKind, ukNone);
    EXPECT_FALSE(s.CircuitExtracted);

    // With LastActionKind at ukNone there is nothing left to undo.
    UndoLastAction();
    EXPECT_EQ(ui.status[0].back(), "Sorry, no undo available...");
}

TEST_F(UndoNaming, UndoOfAPickRevivesNothing) {
    BuildDeletions();
    // The fresh record drops the marks BuildDeletions set, so wires 1 to 4 and symbol 1 all stay
    // deleted.
    StartUndeleteRecord();  // a pick: the group leaves the drawing unmarked
    Sch().Wires[4].State = 0;
    UndoLastAction();
    for (int w = 1; w <= 4; ++w) EXPECT_EQ(Sch().Wires[w].State, 0) << w;
    EXPECT_EQ(Sch().Symbols[1].Active, 0);
}

TEST_F(UndoNaming, UndoOfAdditionsMovesAndCopies) {
    SchematicState& s = Sch();
    std::int32_t err = 0;
    AddLine(0, 0, 10, 0, err);
    // WireMark records the count before the addition (1), so undoing ukWiresAdded removes only
    // wires 2 and 3.
    s.WireMark = s.WireCount;
    AddLine(0, 10, 10, 10, err);
    AddLine(0, 20, 10, 20, err);
    s.LastActionKind = ukWiresAdded;
    UndoLastAction();
    EXPECT_EQ(s.Wires[1].State, 1);
    EXPECT_EQ(s.Wires[2].State, 0);
    EXPECT_EQ(s.Wires[3].State, 0);

    AddText(0, 0, "a", err);
    AddText(0, 10, "b", err);
    // Only the last text (2) is removed; text 1 stays.
    s.LastActionKind = ukTextAdded;
    UndoLastAction();
    EXPECT_EQ(s.Texts[1].Active, 1);
    EXPECT_EQ(s.Texts[2].Active, 0);

    Place({skResistor, "Res"});
    const int moved = Place({skResistor, "Res", {"a"}});
    // Only the most recent symbol is deactivated; symbol 1 stays active.
    s.LastActionKind = ukSymbolAdded;
    UndoLastAction();
    EXPECT_EQ(s.Symbols[moved].Active, 0);
    EXPECT_EQ(s.Symbols[1].Active, 1);

    // A move by (7, -3) goes back by (10, -5): each part away from zero to a multiple of 5.
    PlacedSymbol& p = s.Symbols[moved];
    p.Active = 1;
    p.GroupMark = 1;
    p.Rect = {20, 20, 30, 30};
    p.Pins[1].X = 20;
    AddContact(40, 40, err);
    s.Contacts[1].GroupMark = 1;
    s.UndoOffset = {7, -3};
    s.LastActionKind = ukGroupMoved;
    UndoLastAction();
    // Trace: x goes 20 - 10 = 10, y goes 20 + 5 = 25. The contact at (40, 40) likewise goes to
    // (30, 45).
    EXPECT_EQ(p.Rect, (IntRect{10, 25, 20, 35}));
    EXPECT_EQ(p.Pins[1].X, 10);
    EXPECT_EQ(s.Contacts[1].X, 30);
    EXPECT_EQ(s.Contacts[1].Y, 45);
    EXPECT_EQ(p.GroupMark, 0);
    // The group mark and offset are cleared after the move back.
    EXPECT_EQ(s.UndoOffset, (IntPoint{0, 0}));

    // Undo of a copy deletes the copies put down and purges them.
    s.Wires[1].GroupMark = 1;
    p.GroupMark = 1;
    s.LastActionKind = ukGroupCopied;
    UndoLastAction();
    // The copy undo deletes the marked wire 1 and symbol 2, then purges them. The tables shrink to
    // no wires and the single symbol R1.
    EXPECT_EQ(s.WireCount, 0);
    EXPECT_EQ(s.SymbolCount, 1);
    EXPECT_EQ(s.Symbols[1].SymbolName, "R1");
}

}  // namespace
