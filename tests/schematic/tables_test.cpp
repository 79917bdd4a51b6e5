/*
 * Tests the schematic tables: the start state the fixture leaves, what a new symbol record holds,
 * range-checked indexing, each table's capacity and refusal code, pending errors, insertions that
 * add nothing, compaction by PurgeDeletedItems, the reset and free calls, and the ActiveRecords
 * range. Every insertion call shares one in-out error code. Zero lets an insertion go ahead, and a
 * refusal leaves its code there for the caller. Most tests work on the fixture's fresh schematic,
 * while the looped tests call InitSchematicUnit to start each case from empty tables.
 */
#include "schematic_fixture.h"

#include "schematic/tables.h"
#include "util/recording_canvas.h"

#include <functional>
#include <tuple>
#include <vector>

namespace {

using Tables = SchematicTest;

// The view numbers follow from the window and canvas. The window is 70 - (-15) = 85 units wide and
// the canvas is 468 - 20 = 448 pixels high, giving 448/85 on both axes. Each offset is the
// canvas's left or top edge plus 15 window units at that scale, the distance from the window's
// corner at -15 to zero.
TEST_F(Tables, StartState) {
    const SchematicState& s = Sch();
    // NodeCount is 1 even though named entries exist at slots 0 and 1. Only vss carries NodeFlag
    // 1.
    EXPECT_EQ(s.NodeCount, 1);
    EXPECT_EQ(s.NodeNames[0].Name, "vss");
    EXPECT_EQ(s.NodeNames[0].NodeFlag, 1);
    EXPECT_EQ(s.NodeNames[1].Name, "vdd");
    EXPECT_EQ(s.NodeNames[1].NodeFlag, 0);
    EXPECT_EQ(s.SymbolCount + s.WireCount + s.ContactCount + s.TextCount, 0);
    EXPECT_EQ(s.ViewWindow, (IntRect{-15, -15, 70, 70}));
    EXPECT_EQ(s.SchematicBox, (IntRect{-15, -15, 70, 70}));
    EXPECT_EQ(s.CanvasRect, (IntRect{1, 20, 640, 468}));
    EXPECT_DOUBLE_EQ(s.ViewScaleX, 448.0 / 85);
    EXPECT_DOUBLE_EQ(s.ViewScaleY, 448.0 / 85);
    EXPECT_DOUBLE_EQ(s.ViewOffsetX, 1 + 15 * 448.0 / 85);
    EXPECT_DOUBLE_EQ(s.ViewOffsetY, 20 + 15 * 448.0 / 85);
    EXPECT_EQ(s.GridStep, 5);
    EXPECT_EQ(s.PressScreenPoint, (IntPoint{300, 120}));
    EXPECT_EQ(s.PressPoint, (IntPoint{0, 0}));
    EXPECT_EQ(s.CoreErrorCode, 0);
    EXPECT_FALSE(s.SchematicModified);
    EXPECT_FALSE(s.CircuitExtracted);
    EXPECT_FALSE(s.SchematicFreed);
    EXPECT_EQ(s.CurrentFileName, "example.txt");
    EXPECT_EQ(s.SymbolLibDir, Dir() + "/IEEE");
    EXPECT_EQ(s.UserSymbolDir, Dir());
    // 52 letters are a to z and A to Z, with digits excluded.
    EXPECT_EQ(s.LetterChars.count(), 52u);
    EXPECT_TRUE(s.LetterChars.test('a') && s.LetterChars.test('Z') && !s.LetterChars.test('0'));
}

// A new record starts with an inverted Box (x1 32000 greater than x2 -32000) and a zero Rect. Slot
// 128 exists and is empty, so 128 is the top property slot.
TEST_F(Tables, NewSymbolRecord) {
    std::int32_t err = 0;
    AddSymbol("R", err);
    ASSERT_EQ(Sch().SymbolCount, 1);
    const PlacedSymbol& p = Sch().Symbols[1];
    EXPECT_EQ(p.Active, 1);
    EXPECT_EQ(p.SymbolName, "R");
    EXPECT_EQ(p.Rect, (IntRect{0, 0, 0, 0}));
    EXPECT_EQ(p.Box, (IntRect{32000, 32000, -32000, -32000}));
    EXPECT_EQ(p.Kind, 0);
    EXPECT_EQ(p.Info, "no info");
    EXPECT_EQ(p.Vis, 5);
    EXPECT_EQ(p.Colour, 'g');
    EXPECT_EQ(p.PinCount + p.FigureLineCount + p.SpiceLineCount, 0);
    EXPECT_EQ(p.ParamSlot, -1);
    EXPECT_EQ(p.Props[128], "");
    EXPECT_EQ(err, 0);
}

// Props accepts 1 to 128 and Pins 1 to 3000, and anything outside throws RangeError. Table slots
// start at 1, so Wires[0] throws, and Symbols[2] throws while only one record exists. AddPin on an
// absent symbol throws instead of setting the error code.
TEST_F(Tables, IndicesOutsideTheirRangeAreRangeErrors) {
    std::int32_t err = 0;
    AddSymbol("R", err);
    PlacedSymbol& p = Sch().Symbols[1];
    EXPECT_THROW(p.Props[0], RangeError);
    EXPECT_THROW(p.Props[129], RangeError);
    EXPECT_THROW(p.Pins[3001], RangeError);
    EXPECT_THROW(p.SpiceLines[MaxSpiceLines + 1], RangeError);
    EXPECT_NO_THROW(p.Pins[3000]);
    EXPECT_THROW(Sch().Symbols[2], RangeError);  // no record there
    EXPECT_THROW(Sch().Wires[0], RangeError);
    EXPECT_THROW(AddPin(2, 0, 0, '?', "x", err), RangeError);
}

// Every table refuses the insertion after its last slot with its code and keeps its count.
TEST_F(Tables, FullTablesRefuseWithTheirCodes) {
    struct Case {
        const char* table;
        std::function<void(std::int32_t&)> insert;
        std::function<int()> count;
        int capacity;
        int code;
    };
    // A shared counter gives each wire, contact and text its own position. A contact or text at an
    // occupied point adds nothing (see InsertionsThatAddNothing), so without it the count would
    // stall. Each wire runs from (next,0) to (next,5), never zero length.
    int next = 0;
    const std::vector<Case> cases = {
        {"symbols", [](std::int32_t& e) { AddSymbol("S", e); }, [] { return Sch().SymbolCount; }, 1024, 3},
        {"wires", [&](std::int32_t& e) { ++next; AddLine(next, 0, next, 5, e); }, [] { return Sch().WireCount; },
         2500, 2},
        {"contacts", [&](std::int32_t& e) { ++next; AddContact(next, 7, e); }, [] { return Sch().ContactCount; },
         512, 24},
        {"texts", [&](std::int32_t& e) { ++next; AddText(next, 7, "t", e); }, [] { return Sch().TextCount; }, 256,
         54},
        {"nodes", [](std::int32_t& e) { AddNode("n", e); }, [] { return Sch().NodeCount; }, 2048, 4},
        {"pins", [](std::int32_t& e) { AddPin(1, 0, 0, '-', "p", e); }, [] { return Sch().Symbols[1].PinCount; },
         3000, 1},
        {"figure lines", [](std::int32_t& e) { AddFigureLine(1, 0, 0, 1, 1, e); },
         [] { return Sch().Symbols[1].FigureLineCount; }, 2000, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        // Each table starts from fresh tables. The "holder" symbol owns the pins and figure lines,
        // and it also counts as the first of the 1024 symbols. Repeated node names are each added,
        // as the count check shows.
        InitSchematicUnit();
        std::int32_t err = 0;
        AddSymbol("holder", err);
        while (c.count() < c.capacity) {
            const int before = c.count();
            c.insert(err);
            // ASSERT ends the test on the first refused insertion before capacity. Otherwise a
            // count that stops growing would keep the while loop running forever.
            ASSERT_EQ(err, 0);
            ASSERT_EQ(c.count(), before + 1);
        }
        c.insert(err);
        // One insertion past capacity must give the table's own code and leave the count at
        // capacity.
        EXPECT_EQ(err, c.code);
        EXPECT_EQ(c.count(), c.capacity);
    }
}

// With a non-zero code already in err, AddPin and AddFigureLine add nothing and leave the code as
// it was. Once err is 0 the pin is stored with Node -1 and State 1.
TEST_F(Tables, PinsAndFigureLinesWaitWhileAnErrorIsPending) {
    std::int32_t err = 0;
    AddSymbol("R", err);
    err = 2;
    AddPin(1, 1, 2, '+', "a", err);
    AddFigureLine(1, 0, 0, 5, 5, err);
    EXPECT_EQ(Sch().Symbols[1].PinCount, 0);
    EXPECT_EQ(Sch().Symbols[1].FigureLineCount, 0);
    EXPECT_EQ(err, 2);
    err = 0;
    AddPin(1, 1, 2, '+', "a", err);
    const SymbolPin& pin = Sch().Symbols[1].Pins[1];
    EXPECT_EQ(pin.Name, "a");
    EXPECT_EQ(pin.X, 1);
    EXPECT_EQ(pin.Y, 2);
    EXPECT_EQ(pin.PinKind, '+');
    EXPECT_EQ(pin.Node, -1);
    EXPECT_EQ(pin.State, 1);
}

// A code left by an earlier refusal must reach the caller even when texts follow.
TEST_F(Tables, AddTextKeepsAPendingError) {
    // Unlike pins and figure lines, a text is still added while a code is pending, and the code 3
    // is kept.
    std::int32_t err = 3;
    AddText(10, 10, "hello", err);
    EXPECT_EQ(Sch().TextCount, 1);
    EXPECT_EQ(err, 3);
}

// Drawing is captured so the contact dots can be counted. A zero-length wire is not stored. A
// second contact at the same point adds no record but draws the same dot again. An empty text is
// not stored, and a text at an occupied point is refused until the occupant is deleted.
TEST_F(Tables, InsertionsThatAddNothing) {
    RecordingCanvas canvas;
    DrawingCanvasScope drawing(&canvas);
    std::int32_t err = 0;
    AddLine(4, 4, 4, 4, err);
    EXPECT_EQ(Sch().WireCount, 0);
    AddContact(5, 6, err);
    AddContact(5, 6, err);
    EXPECT_EQ(Sch().ContactCount, 1);
    const auto dots = canvas.Only("FillRect");  // the second call redraws the last contact
    ASSERT_EQ(dots.size(), 2u);
    EXPECT_EQ(std::tie(dots[0].X1, dots[0].Y1), std::tie(dots[1].X1, dots[1].Y1));
    AddText(1, 1, "", err);
    AddText(2, 2, "a", err);
    AddText(2, 2, "b", err);
    EXPECT_EQ(Sch().TextCount, 1);
    Sch().Texts[1].Active = 0;
    AddText(2, 2, "c", err);  // a deleted text does not occupy its place
    EXPECT_EQ(Sch().TextCount, 2);
    EXPECT_EQ(err, 0);
}

// Wires are tagged by X1; the purge fills front holes with the last active records.
TEST_F(Tables, PurgeCompactsWithoutKeepingOrder) {
    // Worked cases: for {1,0,1}, slot 3 fills the hole at slot 2, giving {1,3} with 1 move. For
    // {0,1,1}, the last record (tag 3) fills slot 1, giving {3,2}. For {1,0,0,1}, tag 4 fills slot
    // 2 and slot 3 then lies past the new count, so only 1 move.
    struct Case {
        std::vector<int> states;  // 1 present, 0 deleted, in slot order
        std::vector<int> after;   // tags left, in slot order
        int moves;
    };
    const std::vector<Case> cases = {
        {{1, 0, 1}, {1, 3}, 1},
        {{0, 0, 1}, {3}, 1},
        {{0}, {}, 0},
        {{1}, {1}, 0},
        {{0, 1, 1}, {3, 2}, 1},
        {{1, 0, 0, 1}, {1, 4}, 1},
        {{1, 1, 0}, {1, 2}, 0},
        {{0, 0, 0}, {}, 0},
        {{}, {}, 0},
    };
    for (const Case& c : cases) {
        InitSchematicUnit();
        ui.Clear();
        std::int32_t err = 0;
        for (size_t i = 0; i < c.states.size(); ++i) {
            const int tag = static_cast<int>(i) + 1;
            AddLine(tag, 0, tag, 10, err);
            // The State is set after AddLine so deletion is simulated without any delete call. A
            // state of 0 marks the slot as deleted.
            Sch().Wires[tag].State = static_cast<std::uint8_t>(c.states[i]);
        }
        PurgeDeletedItems();
        std::vector<int> tags;
        for (int i = 1; i <= Sch().WireCount; ++i) tags.push_back(Sch().Wires[i].X1);
        EXPECT_EQ(tags, c.after) << ::testing::PrintToString(c.states);
        // The status line "Purge n lines..." appears only when some record moved. A purge that
        // only drops trailing deleted records or changes nothing stays silent.
        if (c.moves > 0) {
            EXPECT_EQ(ui.status[0], (std::vector<std::string>{"Purge " + std::to_string(c.moves) + " lines..."}));
        } else {
            EXPECT_TRUE(ui.status[0].empty());
        }
        // After every purge the node count is 0, while node name slot 0 still reads vss.
        EXPECT_EQ(Sch().NodeCount, 0);
        EXPECT_EQ(Sch().NodeNames[0].Name, "vss");
    }
}

// Each table has one deleted record: symbol 1, contact 2 and text 3. Symbol 3 with Active 2 counts
// as present, so it moves into slot 1. Contact 3 (X 3) moves into slot 2. Text 3 is last, so it is
// dropped and T2 stays in place.
TEST_F(Tables, PurgeCoversSymbolsContactsAndTexts) {
    std::int32_t err = 0;
    for (int i = 1; i <= 3; ++i) {
        AddSymbol("S" + std::to_string(i), err);
        AddContact(i, 0, err);
        AddText(i, 0, "T" + std::to_string(i), err);
    }
    Sch().Symbols[1].Active = 0;
    Sch().Contacts[2].State = 0;
    Sch().Texts[3].Active = 0;
    Sch().Symbols[3].Active = 2;  // a lonely label is present
    PurgeDeletedItems();
    ASSERT_EQ(Sch().SymbolCount, 2);
    EXPECT_EQ(Sch().Symbols[1].SymbolName, "S3");
    EXPECT_EQ(Sch().Symbols[2].SymbolName, "S2");
    ASSERT_EQ(Sch().ContactCount, 2);
    EXPECT_EQ(Sch().Contacts[2].X, 3);
    ASSERT_EQ(Sch().TextCount, 2);
    EXPECT_EQ(Sch().Texts[2].Text, "T2");
}

// ClearGroupMarks zeroes the marks on both symbols and wires. ResetEditorState empties the four
// tables, restores the example file name and caption, posts the editing status line and clears the
// modified flag.
TEST_F(Tables, FreeAndResetEmptyTheTables) {
    std::int32_t err = 0;
    AddSymbol("S", err);
    AddLine(0, 0, 5, 0, err);
    AddContact(1, 1, err);
    AddText(1, 1, "t", err);
    AddNode("w2", err);
    Sch().Symbols[1].GroupMark = 1;
    Sch().Wires[1].GroupMark = 1;
    ClearGroupMarks();
    EXPECT_EQ(Sch().Symbols[1].GroupMark + Sch().Wires[1].GroupMark, 0);

    Sch().SchematicModified = true;
    ResetEditorState();
    EXPECT_EQ(Sch().SymbolCount + Sch().WireCount + Sch().ContactCount + Sch().TextCount, 0);
    EXPECT_EQ(Sch().CurrentFileName, "example.txt");
    EXPECT_EQ(Sch().Caption, "rudevi - example.SCH");
    EXPECT_EQ(ui.status[0].back(), "Editing \"example.SCH\"");
    EXPECT_FALSE(Sch().SchematicModified);

    AddSymbol("S", err);
    // FreeSchematic also zeroes the node count and sets SchematicFreed. Node name slot 0 still
    // reads vss.
    FreeSchematic();
    EXPECT_EQ(Sch().SymbolCount + Sch().NodeCount, 0);
    EXPECT_TRUE(Sch().SchematicFreed);
    EXPECT_EQ(Sch().NodeNames[0].Name, "vss");
    // Get returns nullptr for an empty slot instead of throwing, unlike operator[].
    EXPECT_EQ(Sch().NodeNames.Get(2), nullptr);
}

}  // namespace

// The range over a table's records yields the active ones up to the count, in
// slot order, and never reads past the count.
TEST(ActiveRecords, SkipsEmptySlotsInactiveRecordsAndSlotsPastTheCount) {
    RecordTable<SchematicText, 8> table;
    // ActiveRecords yields any record whose Active is non-zero, so -1 and 3 count while 0 is
    // skipped. Slot 2 has no record at all. With count 6 the range gives slots 1, 4, 5 and 6.
    const int active[] = {1, 0, -1, 3, 1};  // slots 1, 3, 4, 5, 6; slot 2 empty; slot 7 past the count
    const int slots[] = {1, 3, 4, 5, 6};
    for (int k = 0; k < 5; ++k) {
        auto t = std::make_unique<SchematicText>();
        t->Active = active[k];
        t->Text = std::to_string(slots[k]);
        table.Put(slots[k], std::move(t));
    }
    table.Put(7, std::make_unique<SchematicText>());
    // Slot 7 is active but lies past every count tried, so it must never appear.
    table[7].Active = 1;
    struct Case {
        int count;
        std::string expected;  // slot:text of each record given
    };
    const Case cases[] = {{0, ""}, {1, "1:1 "}, {4, "1:1 4:4 "}, {6, "1:1 4:4 5:5 6:6 "}};
    for (const Case& c : cases) {
        std::string seen;
        for (const auto& [i, t] : ActiveRecords(table, c.count)) seen += std::to_string(i) + ":" + t.Text + " ";
        EXPECT_EQ(seen, c.expected) << c.count;
    }
}
