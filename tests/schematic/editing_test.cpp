// Scripted edits on a known schematic (pick, move, copy, rotate, flip, drag,
// draw wires, tidy), saved and compared with expected files; the editing
// operations' rules on small drawings built in the tables.
#include "schematic_fixture.h"

#include "schematic/rotate_flip.h"
#include "schematic/schematic_file.h"
#include "schematic/selection_edit.h"
#include "schematic/symbol_kinds.h"
#include "schematic/undo_naming.h"
#include "schematic/view.h"
#include "schematic/wire_edit.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Two resistors: R1 across the top (pins at (20,25) and (40,25)), R2 upright
// (pins at (65,40) and (65,60)); a loop of wires with a T junction at (65,80),
// a loose contact at (90,10) and a command text.
const char* const kKnown =
    "Rudevi 2.9\n"
    "VERSION 01/01/2024 00:00:00\n"
    "BB(0,0,100,80)\n"
    "SYM  #R1\n"
    "BB(20,20,40,30)\n"
    "TITLE 22 16  #res\n"
    "MODEL 920\n"
    "REC(20,20,20,10,g)\n"
    "VIS 5\n"
    "PIN(20,25,0,0)a\n"
    "PIN(40,25,0,0)b\n"
    "LIG(20,25,22,25)\n"
    "LIG(22,22,38,28)\n"
    "LIG(38,25,40,25)\n"
    "FSYM\n"
    "SYM  #R2\n"
    "BB(60,40,70,60)\n"
    "TITLE 72 48  #res\n"
    "MODEL 920\n"
    "REC(60,40,10,20,g)\n"
    "VIS 5\n"
    "PIN(65,40,0,0)a\n"
    "PIN(65,60,0,0)b\n"
    "LIG(65,40,65,42)\n"
    "LIG(62,42,68,58)\n"
    "LIG(65,58,65,60)\n"
    "FSYM\n"
    "CNC(65 80)\n"
    "CNC(90 10)\n"
    "LIG(0,25,20,25)\n"
    "LIG(40,25,65,25)\n"
    "LIG(65,25,65,40)\n"
    "LIG(65,60,65,80)\n"
    "LIG(0,80,100,80)\n"
    "LIG(0,25,0,80)\n"
    "TEXT 80 0  #.tran 1n 100n\n"
    "FFIG known.sch\n";

// Canvas pixels of world units under the test's view: 4 pixels a unit, origin at (100, 100).
std::int32_t Px(std::int32_t x) { return 100 + 4 * x; }

void UseTestView() {
    SchematicState& s = Sch();
    s.ViewScaleX = s.ViewScaleY = 4;
    s.ViewOffsetX = s.ViewOffsetY = 100;
}

// The rectangle of an area operation, in world units.
void SetRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    Sch().PressPoint = {x1, y1};
    Sch().ClickPoint = {Px(x2), Px(y2)};
}

class Editing : public SchematicTest {
protected:
    void OpenKnown() {
        WriteFile("known.sch", kKnown);
        ParseSchematicFile("known.sch", rmOpen);
        ASSERT_EQ(Sch().SymbolCount, 2);
        ASSERT_EQ(Sch().WireCount, 6);
        UseTestView();
    }
    std::vector<std::string> Saved(const std::string& name) {
        WriteSchematicFile(name);
        return SplitTextLines(ReadBytes(JoinPath(Dir(), name)));
    }
    // A small drawing in the tables: a symbol with a rectangle and pins.
    int Symbol(const std::string& name, std::int32_t kind, IntRect rect, std::vector<IntPoint> pins) {
        std::int32_t err = 0;
        AddSymbol(name, err);
        const int i = Sch().SymbolCount;
        PlacedSymbol& p = Sch().Symbols[i];
        p.Kind = kind;
        p.Rect = p.Box = rect;
        p.TitleX = rect.x1;
        p.TitleY = rect.y1 - 4;
        for (const IntPoint& pin : pins) AddPin(i, pin.x, pin.y, '?', "p", err);
        AddFigureLine(i, rect.x1, rect.y1, rect.x2, rect.y2, err);
        return i;
    }
};

std::vector<IntRect> Wires(bool presentOnly = true) {
    std::vector<IntRect> out;
    for (int i = 1; i <= Sch().WireCount; ++i) {
        const SchematicWire& w = Sch().Wires[i];
        if (!presentOnly || w.State != 0) out.push_back({w.X1, w.Y1, w.X2, w.Y2});
    }
    return out;
}

std::vector<IntPoint> Contacts() {
    std::vector<IntPoint> out;
    for (int i = 1; i <= Sch().ContactCount; ++i) {
        const SchematicContact& c = Sch().Contacts[i];
        if (c.State != 0) out.push_back({c.X, c.Y});
    }
    return out;
}

std::vector<IntPoint> Pins(int symbol) {
    std::vector<IntPoint> out;
    const PlacedSymbol& p = Sch().Symbols[symbol];
    for (int k = 1; k <= p.PinCount; ++k) out.push_back({p.Pins[k].X, p.Pins[k].Y});
    return out;
}

TEST_F(Editing, ScriptedEditsSaveTheExpectedFiles) {
    struct Case {
        const char* name;
        std::function<void()> edit;
    };
    const std::vector<Case> cases = {
        {"pick_move",  // R1 and the wire to its left go up by 10
         [] {
             SetRect(-5, 15, 45, 35);
             SelectInRect(false);
             bool moved = false;
             MoveSelection(0, -10, moved);
             EXPECT_TRUE(moved);
         }},
        {"copy_paste",  // a copy of R2 goes 20 to the right under a new name
         [] {
             SetRect(55, 35, 75, 65);
             SelectInRect(false);
             bool copied = false, moved = false;
             PasteSelection(copied);
             EXPECT_TRUE(copied);
             MoveSelection(20, 0, moved);
         }},
        {"rotate_right", [] {
             SetRect(20, 20, 40, 30);
             RotateSelectionRight();
         }},
        {"flip_click",  // a click inside R2 mirrors it in y about the click
         [] {
             SetRect(65, 50, 65, 50);
             FlipSelection(1);
         }},
        {"drag_symbols",  // horizontal wires stretch with R1; the vertical ones of R2 stay
         [] {
             bool moved = false;
             DragSymbolToGrid(1, Px(30), Px(25), moved, Px(25), Px(35));
             EXPECT_TRUE(moved);
             MoveSymbol(2, 10, 0);
         }},
        {"draw_wire_split",  // a wire from the middle of the left wire: contact, cut
         [] { AddLineAtMouse(Px(0), Px(50), Px(30), Px(51)); }},
        {"delete_and_tidy",  // a click deletes the wire below R2; the loose contacts go
         [] {
             SetRect(64, 59, 64, 59);  // a click: the wire ending at (65,60), not R2
             SelectInRect(true);
             SmartEditLines();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreeSchematic();
        InitSchematicTables();
        OpenKnown();
        c.edit();
        const std::string file = std::string(c.name) + ".sch";
        const std::vector<std::string> actual = Saved(file);
        const std::string expectedPath =
            JoinPath(std::string(RUDEVI_SOURCE_DIR) + "/tests/schematic/data/editing", file);
        // The actual file stays in the output folder for a look when they differ.
        std::ofstream(JoinPath(RUDEVI_TEST_OUTPUT, "editing_" + file), std::ios::binary) << ReadBytes(JoinPath(Dir(), file));
        if (!FileExists(expectedPath)) {
            ADD_FAILURE() << "missing " << expectedPath;
            continue;
        }
        EXPECT_EQ(actual, SplitTextLines(ReadBytes(expectedPath)));
    }
}

// A cancelled move puts every picked item back; a purge while the group is picked
// loses nothing; a cancelled copy leaves the drawing as it was.
TEST_F(Editing, CancelledMovesAndCopiesReturnEveryPickedItem) {
    struct Case {
        const char* name;
        std::function<void()> cancel;
        bool paste;
    };
    const std::vector<Case> cases = {
        {"Esc", [] { UnselectAll(); }, false},
        {"release without offset", [] { bool moved = true; MoveSelection(2, -2, moved); EXPECT_FALSE(moved); }, false},
        {"purge, then Esc", [] { PurgeDeletedItems(); UnselectAll(); }, false},
        {"copy, then Esc", [] { UnselectAll(); }, true},
        {"copy released without offset", [] { bool moved = true; MoveSelection(0, 0, moved); }, true},
        {"saved while still picked", [] {}, false},
        {"saved while a copy is moving", [] {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreeSchematic();
        InitSchematicTables();
        OpenKnown();
        std::vector<std::string> before = Saved("known.sch");
        SetRect(-5, -5, 105, 85);  // everything
        SelectInRect(false);
        EXPECT_GT(Sch().GroupCount, 10);
        EXPECT_TRUE(Wires().empty());
        EXPECT_EQ(Sch().Symbols[1].Active + Sch().Symbols[2].Active, 0);
        if (c.paste) {
            bool copied = false;
            PasteSelection(copied);
            EXPECT_TRUE(copied);
        }
        c.cancel();
        std::vector<std::string> after = Saved("known.sch");
        EXPECT_EQ(Sch().SymbolCount, 2);
        if (c.paste) {  // the duplicates stay, in later slots: the same lines in another order
            std::sort(after.begin(), after.end());
            std::sort(before.begin(), before.end());
        }
        EXPECT_EQ(after, before);
    }
}

// An item deleted before a pick does not come back with the moved group.
TEST_F(Editing, DeletedItemsStayOutOfAPickedGroup) {
    OpenKnown();
    SetRect(55, 35, 75, 65);
    SelectInRect(true);  // R2 deleted
    SetRect(15, 15, 45, 35);
    SelectInRect(false);  // R1 picked
    bool moved = false;
    MoveSelection(0, 10, moved);
    int present = 0;
    for (int i = 1; i <= Sch().SymbolCount; ++i) present += Sch().Symbols[i].Active != 0;
    EXPECT_EQ(present, 1);
    EXPECT_EQ(Sch().Symbols[1].Rect, (IntRect{20, 30, 40, 40}));
}

TEST_F(Editing, PickingByClickAndArea) {
    struct Case {
        const char* name;
        IntRect r;
        bool anyAngle;
        int count;        // items picked
        bool r1, r2;      // which resistors
        std::vector<IntRect> wiresLeft;
    };
    const std::vector<IntRect> all = {{0, 25, 20, 25}, {40, 25, 65, 25}, {65, 25, 65, 40},
                                      {65, 60, 65, 80}, {0, 80, 100, 80}, {0, 25, 0, 80}};
    const std::vector<Case> cases = {
        {"a click on a wire end picks that wire", {1, 79, 1, 79}, false, 2, false, false,
         {{0, 25, 20, 25}, {40, 25, 65, 25}, {65, 25, 65, 40}, {65, 60, 65, 80}}},
        {"a click inside a symbol picks it", {30, 25, 30, 25}, false, 1, true, false, all},
        {"not when any angle is allowed", {30, 25, 30, 25}, true, 0, false, false, all},
        {"a click one unit from the border does not", {21, 28, 21, 28}, false, 0, false, false, all},
        {"an area takes what lies wholly inside", {-1, 20, 41, 30}, false, 2, true, false,
         {{40, 25, 65, 25}, {65, 25, 65, 40}, {65, 60, 65, 80}, {0, 80, 100, 80}, {0, 25, 0, 80}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreeSchematic();
        InitSchematicTables();
        OpenKnown();
        Sch().AnyAngleAllowed = c.anyAngle;
        ui.status[0].clear();
        SetRect(c.r.x1, c.r.y1, c.r.x2, c.r.y2);
        SelectInRect(false);
        EXPECT_EQ(Sch().GroupCount, c.count);
        EXPECT_EQ(Sch().Symbols[1].Active == 0, c.r1);
        EXPECT_EQ(Sch().Symbols[2].Active == 0, c.r2);
        EXPECT_EQ(Wires(), c.wiresLeft);
        if (c.count == 0) {
            ASSERT_FALSE(ui.status[0].empty());
            EXPECT_EQ(ui.status[0].back(), "Error! Nothing include in this area.");
        }
        UnselectAll();
    }
}

TEST_F(Editing, MoveBelowHalfAGridStepLeavesEverythingInPlace) {
    OpenKnown();
    SetRect(15, 15, 45, 35);
    SelectInRect(false);
    bool moved = true;
    MoveSelection(2, 2, moved);
    EXPECT_FALSE(moved);
    EXPECT_EQ(ui.status[0].back(), "");
    EXPECT_EQ(Sch().Symbols[1].Active, 1);
    EXPECT_EQ(Sch().Symbols[1].Rect, (IntRect{20, 20, 40, 30}));
}

// The duplicate keeps the old name where the group was; the copy put down takes
// the first free name of the prefix, with "c" for symbols named after nodes.
TEST_F(Editing, CopiesTakeUniqueNames) {
    struct Case {
        std::int32_t kind;
        const char* name;
        const char* copyName;
        const char* copyPin;  // name of the copy's first pin
    };
    const Case cases[] = {
        {skPad, "pad3", "pad1c", "p"},
        {skResistor, "R2", "R1", "p"},
        {skKeyboard, "kb1", "kb2c", "pc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreeSchematic();
        InitSchematicTables();
        UseTestView();
        Symbol(c.name, c.kind, {0, 0, 10, 10}, {{0, 5}, {10, 5}});
        SetRect(-5, -5, 15, 15);
        SelectInRect(false);
        bool copied = false, moved = false;
        PasteSelection(copied);
        MoveSelection(30, 0, moved);
        ASSERT_EQ(Sch().SymbolCount, 2);
        const PlacedSymbol& original = Sch().Symbols[2];
        const PlacedSymbol& copy = Sch().Symbols[1];
        EXPECT_EQ(original.SymbolName, c.name);
        EXPECT_EQ(original.Rect, (IntRect{0, 0, 10, 10}));
        EXPECT_EQ(copy.SymbolName, c.copyName);
        EXPECT_EQ(copy.Rect, (IntRect{30, 0, 40, 10}));
        EXPECT_EQ(copy.Pins[1].Name, c.copyPin);
        EXPECT_EQ(original.Pins[1].Name, "p");
    }
}

// Four right turns, or a right and a left one, give the symbol back; a point
// rectangle inside a symbol turns it about the nearest grid point.
TEST_F(Editing, RotationsAndFlipsComeBack) {
    struct Case {
        const char* name;
        std::vector<std::function<void()>> steps;
    };
    const std::vector<Case> cases = {
        {"four right turns", {RotateSelectionRight, RotateSelectionRight, RotateSelectionRight, RotateSelectionRight}},
        {"right then left", {RotateSelectionRight, RotateSelectionLeft}},
        {"two flips in x", {[] { FlipSelection(0); }, [] { FlipSelection(0); }}},
        {"two flips in y", {[] { FlipSelection(1); }, [] { FlipSelection(1); }}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreeSchematic();
        InitSchematicTables();
        UseTestView();
        Symbol("R1", skResistor, {10, 0, 30, 10}, {{10, 5}, {30, 5}});
        std::int32_t err = 0;
        AddLine(0, 5, 10, 5, err);  // attached, not wholly inside: stays
        for (const auto& step : c.steps) {
            SetRect(21, 4, 21, 4);  // a click inside, nearest grid point (20, 5)
            step();
            EXPECT_EQ(Wires(), (std::vector<IntRect>{{0, 5, 10, 5}}));
        }
        EXPECT_EQ(Sch().Symbols[1].Rect, (IntRect{10, 0, 30, 10}));
        EXPECT_EQ(Pins(1), (std::vector<IntPoint>{{10, 5}, {30, 5}}));
    }
    // One right turn about (20, 5): the pins stand one above the other.
    SetRect(21, 4, 21, 4);
    RotateSelectionRight();
    EXPECT_EQ(Pins(1), (std::vector<IntPoint>{{20, -5}, {20, 15}}));
    EXPECT_EQ(Sch().Symbols[1].Rect, (IntRect{15, -5, 25, 15}));
    RotateSymbolRight(0, 0, 0);  // outside the table: nothing
    RotateSymbolRight(2, 0, 0);
    EXPECT_EQ(Pins(1), (std::vector<IntPoint>{{20, -5}, {20, 15}}));
}

TEST_F(Editing, ColourRectanglesInEitherDirection) {
    struct Case {
        std::uint32_t colour;
        IntRect canvas;  // world corners, drawn from the first to the second
        char r1, r2;
    };
    const Case cases[] = {
        {255, {-1, -1, 31, 11}, 'r', 'g'},
        {255, {31, 11, -1, -1}, 'r', 'g'},
        {16711680, {55, 25, -1, -1}, 'b', 'b'},
        {8388736, {-1, -1, 55, 25}, 'p', 'p'},
        {123, {-1, -1, 55, 25}, 'g', 'g'},  // not one of the five: unchanged
    };
    for (const Case& c : cases) {
        FreeSchematic();
        InitSchematicTables();
        UseTestView();
        Symbol("R1", skResistor, {10, 0, 30, 10}, {});
        Symbol("R2", skResistor, {40, 0, 50, 20}, {});
        Sch().ChosenSymbolColour = c.colour;
        ColorSymbolsInRect(Px(c.canvas.x1), Px(c.canvas.y1), Px(c.canvas.x2), Px(c.canvas.y2));
        EXPECT_EQ(Sch().Symbols[1].Colour, c.r1) << c.colour;
        EXPECT_EQ(Sch().Symbols[2].Colour, c.r2) << c.colour;
    }
}

TEST_F(Editing, DrawingWires) {
    struct Case {
        const char* name;
        IntRect drag;  // world press and release points
        bool smart;
        std::vector<IntRect> wires;
        std::vector<IntPoint> contacts;
    };
    // Before each drag: a vertical wire (50,0)-(50,40) and symbols at (0..10, 0..10)
    // and (110..120, 30..40).
    const IntRect v{50, 0, 50, 40};
    const std::vector<Case> cases = {
        {"from the middle of a wire: a contact", {50, 20, 70, 20}, false, {v, {50, 20, 70, 20}}, {{50, 20}}},
        {"and with smart editing the wire is cut there", {50, 20, 70, 20}, true,
         {{50, 0, 50, 20}, {50, 20, 70, 20}, {50, 20, 50, 40}}, {{50, 20}}},
        {"a 10 by 10 drag draws at 45 degrees", {60, 0, 70, 10}, false, {v, {60, 0, 70, 10}}, {}},
        {"a 15 by 15 drag draws along x", {60, 0, 75, 15}, false, {v, {60, 0, 75, 0}}, {}},
        {"a longer drag in y draws along y", {60, 0, 70, 25}, false, {v, {60, 0, 60, 25}}, {}},
        {"points off the grid snap", {61, 1, 69, 2}, false, {v, {60, 0, 70, 0}}, {}},
        {"from one symbol to another: three segments", {5, 5, 115, 35}, false,
         {v, {5, 5, 60, 5}, {60, 5, 60, 35}, {60, 35, 115, 35}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreeSchematic();
        InitSchematicTables();
        UseTestView();
        Sch().SmartLineEditing = c.smart;
        Symbol("X1", skResistor, {0, 0, 10, 10}, {});
        Symbol("X2", skResistor, {110, 30, 120, 40}, {});
        std::int32_t err = 0;
        AddLine(v.x1, v.y1, v.x2, v.y2, err);
        AddLineAtMouse(Px(c.drag.x1), Px(c.drag.y1), Px(c.drag.x2), Px(c.drag.y2));
        EXPECT_EQ(Wires(), c.wires);
        EXPECT_EQ(Contacts(), c.contacts);
    }
}

// The mend: a cut whose new piece does not fit the wire table is not made, so
// the wire stays whole; with room, the same cut is made.
TEST_F(Editing, SplitThatDoesNotFitLeavesTheWireWhole) {
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full ? "full table" : "room");
        FreeSchematic();
        InitSchematicTables();
        std::int32_t err = 0;
        AddLine(0, 0, 0, 100, err);   // Q
        AddLine(0, 50, 40, 50, err);  // S ends on Q's middle
        const int fill = full ? MaxWires : MaxWires - 1;
        for (int i = Sch().WireCount; i < fill; ++i) AddLine(1000, 10 * i, 1005, 10 * i, err);
        std::int32_t cuts = -1;
        SplitWiresAtJunctions(cuts);
        const SchematicWire& q = Sch().Wires[1];
        if (full) {
            EXPECT_EQ(cuts, 0);
            EXPECT_EQ((IntRect{q.X1, q.Y1, q.X2, q.Y2}), (IntRect{0, 0, 0, 100}));
        } else {
            EXPECT_EQ(cuts, 1);
            EXPECT_EQ((IntRect{q.X1, q.Y1, q.X2, q.Y2}), (IntRect{0, 0, 0, 50}));
            const SchematicWire& piece = Sch().Wires[MaxWires];
            EXPECT_EQ((IntRect{piece.X1, piece.Y1, piece.X2, piece.Y2}), (IntRect{0, 50, 0, 100}));
        }
    }
}

TEST_F(Editing, SmartEditingCutsRemovesAndAddsContacts) {
    struct Case {
        const char* name;
        std::vector<IntRect> wires;
        std::vector<IntPoint> contacts;
        std::vector<IntRect> wiresAfter;
        std::vector<IntPoint> contactsAfter;
    };
    const std::vector<Case> cases = {
        {"a lone contact goes", {{0, 0, 20, 0}}, {{50, 50}}, {{0, 0, 20, 0}}, {}},
        {"a T is cut and gets a contact", {{0, 0, 20, 0}, {10, 0, 10, 10}}, {},
         {{0, 0, 10, 0}, {10, 0, 10, 10}, {10, 0, 20, 0}}, {{10, 0}}},
        {"an end on a vertical wire, S first", {{10, 10, 20, 10}, {10, 0, 10, 20}}, {},
         {{10, 10, 20, 10}, {10, 10, 10, 20}, {10, 0, 10, 10}}, {{10, 10}}},
        {"a crossing is not a junction", {{0, 10, 20, 10}, {10, 0, 10, 20}}, {},
         {{0, 10, 20, 10}, {10, 0, 10, 20}}, {}},
        {"two ends meeting make no contact", {{0, 0, 10, 0}, {10, 0, 10, 10}}, {}, {{0, 0, 10, 0}, {10, 0, 10, 10}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreeSchematic();
        InitSchematicTables();
        std::int32_t err = 0;
        for (const IntRect& w : c.wires) AddLine(w.x1, w.y1, w.x2, w.y2, err);
        for (const IntPoint& p : c.contacts) AddContact(p.x, p.y, err);
        SmartEditLines();
        EXPECT_EQ(Wires(), c.wiresAfter);
        EXPECT_EQ(Contacts(), c.contactsAfter);
    }
    // Switched off, nothing changes.
    FreeSchematic();
    InitSchematicTables();
    Sch().SmartLineEditing = false;
    std::int32_t err = 0;
    AddLine(0, 0, 20, 0, err);
    AddLine(10, 0, 10, 10, err);
    SmartEditLines();
    EXPECT_EQ(Wires().size(), 2u);
}

TEST_F(Editing, DraggingWireEndsAndTexts) {
    struct Case {
        const char* name;
        int kind;
        IntPoint from, to;  // world points of the drag
        bool anyAngle;
        IntRect wire;       // wire 1 after the drag
        IntRect attached;   // wire 2 after the drag
    };
    // Wire 1 (0,0)-(40,0); wire 2 (40,0)-(40,30) hangs from its second end.
    const std::vector<Case> cases = {
        {"second end up: straight, the attached wire follows in y", 2, {40, 0}, {40, -10}, false,
         {0, 0, 40, 0}, {40, -10, 40, 30}},
        {"second end along: the upright attached wire stays", 2, {40, 0}, {50, 0}, false,
         {0, 0, 50, 0}, {40, 0, 40, 30}},
        {"second end far up: the wire turns upright", 2, {40, 0}, {40, -50}, false, {0, 0, 0, -50}, {40, -50, 40, 30}},
        {"any angle: the end goes where it is dragged", 2, {40, 0}, {45, -10}, true, {0, 0, 45, -10}, {40, -10, 40, 30}},
        {"the whole wire", 4, {20, 0}, {20, 10}, false, {0, 10, 40, 10}, {40, 10, 40, 30}},
        {"less than half a step: nothing", 1, {0, 0}, {2, 2}, false, {0, 0, 40, 0}, {40, 0, 40, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreeSchematic();
        InitSchematicTables();
        UseTestView();
        Sch().AnyAngleAllowed = c.anyAngle;
        Sch().SmartLineEditing = false;
        std::int32_t err = 0;
        AddLine(0, 0, 40, 0, err);
        AddLine(40, 0, 40, 30, err);
        Sch().LineEndKind = c.kind;
        MoveLineEnd(1, Px(c.from.x), Px(c.from.y), Px(c.to.y), Px(c.to.x));
        const SchematicWire& w = Sch().Wires[1];
        const SchematicWire& a = Sch().Wires[2];
        EXPECT_EQ((IntRect{w.X1, w.Y1, w.X2, w.Y2}), c.wire);
        EXPECT_EQ((IntRect{a.X1, a.Y1, a.X2, a.Y2}), c.attached);
    }

    // Texts: a click on a text edits it, elsewhere adds one; a drag moves it unsnapped.
    FreeSchematic();
    InitSchematicTables();
    UseTestView();
    AddTextAtClick(Px(10), Px(10), ".tran 1n 10n");
    ASSERT_EQ(Sch().TextCount, 1);
    EXPECT_EQ(Sch().LastActionKind, ukTextAdded);
    EXPECT_EQ(Sch().Texts[1].Command, 1);
    AddTextAtClick(Px(11), Px(10), "note");
    EXPECT_EQ(Sch().TextCount, 1);
    EXPECT_EQ(Sch().Texts[1].Text, "note");
    EXPECT_EQ(Sch().Texts[1].Command, 0);
    MoveText(1, Px(10), Px(10), Px(13), Px(17));
    EXPECT_EQ((IntPoint{Sch().Texts[1].X, Sch().Texts[1].Y}), (IntPoint{17, 13}));

    // A contact at the click, snapped to the grid; a second one there adds nothing.
    Sch().ClickPoint = {Px(12), Px(18)};
    ConnectAtClick();
    ConnectAtClick();
    EXPECT_EQ(Contacts(), (std::vector<IntPoint>{{10, 20}}));
}

// Whether every point of the tables lies in the coordinate range.
bool AllCoordinatesInRange() {
    const SchematicState& s = Sch();
    bool in = true;
    auto take = [&](std::int32_t x, std::int32_t y) { in = in && CoordinateInRange(x) && CoordinateInRange(y); };
    for (int i = 1; i <= s.SymbolCount; ++i) ForEachSymbolPoint(s.Symbols[i], true, take);
    for (int i = 1; i <= s.WireCount; ++i) {
        take(s.Wires[i].X1, s.Wires[i].Y1);
        take(s.Wires[i].X2, s.Wires[i].Y2);
    }
    for (int i = 1; i <= s.ContactCount; ++i) take(s.Contacts[i].X, s.Contacts[i].Y);
    for (int i = 1; i <= s.TextCount; ++i) take(s.Texts[i].X, s.Texts[i].Y);
    return in;
}

// A drawing at the edges of the coordinate range: loading it, selecting, moving,
// turning, mirroring and inserting beside it either stay in the range or are
// refused as a whole (the sanitizer build halts on any overflow on the way).
TEST_F(Editing, TheLargestCoordinatesSurviveEveryEdit) {
    const std::string L = std::to_string(CoordinateLimit), M = "-" + L, W = std::to_string(2 * CoordinateLimit);
    const std::string box = "BB(" + M + "," + M + "," + L + "," + L + ")\n";
    const std::string path = WriteFile(
        "big.sch", "Rudevi 2.9\n" + box + "SYM  #R1\n" + box + "TITLE " + L + " " + M + "  #res\nMODEL 920\nREC(" + M +
                       "," + M + "," + W + "," + W + ",g)\nVIS 5\nPIN(" + M + ",0,1,0)a\nPIN(" + L + ",0,1,0)b\nLIG(" + M +
                       "," + M + "," + L + "," + L + ")\nFSYM\nCNC(" + L + " " + L + ")\nCNC(" + M + " " + M +
                       ")\nLIG(" + M + "," + L + "," + L + "," + L + ")\nTEXT " + L + " " + L + "  #t\nFFIG big.sch\n");
    ParseSchematicFile(path, rmOpen);
    ASSERT_EQ(ui.status[0].back(), "Loaded " + path);
    const std::int32_t lim = CoordinateLimit;
    const IntRect all{-lim, -lim, lim, lim};
    ASSERT_EQ(Sch().Symbols[1].Rect, all);
    const std::vector<std::string> loaded = Saved("big.sch");
    // A million units a pixel about (300, 300); far pixels clamp to the range.
    SchematicState& s = Sch();
    s.ViewScaleX = s.ViewScaleY = 1e-6;
    s.ViewOffsetX = s.ViewOffsetY = 300;
    auto pick = [&](std::int32_t x, std::int32_t y, std::int32_t px, std::int32_t py) {
        s.PressPoint = {x, y};
        s.ClickPoint = {px, py};
    };

    // A quarter turn of the whole square about its centre fits; back again.
    pick(-lim, -lim, 30000, 30000);
    RotateSelectionRight();
    EXPECT_EQ(Pins(1), (std::vector<IntPoint>{{0, -lim}, {0, lim}}));
    RotateSelectionLeft();
    EXPECT_EQ(Pins(1), (std::vector<IntPoint>{{-lim, 0}, {lim, 0}}));

    // About a click near the right edge inside the symbol, a turn or a mirror
    // would throw it out of the range: refused, nothing moves.
    for (const auto& edit : std::vector<std::function<void()>>{[] { FlipSelection(0); }, RotateSelectionRight,
                                                                RotateSelectionLeft}) {
        ui.Clear();
        pick(lim - 1000000, 0, 399, 300);
        edit();
        EXPECT_EQ(ui.status[0].back(), OutsideDrawingText);
        EXPECT_EQ(Sch().Symbols[1].Rect, all);
    }

    // Everything picked and moved a grid step: refused, the group comes back.
    pick(-lim, -lim, 30000, 30000);
    SelectInRect(false);
    EXPECT_EQ(Sch().GroupCount, 1 + Sch().WireCount + Sch().ContactCount + Sch().TextCount);  // everything
    bool moved = true;
    MoveSelection(5, 0, moved);
    EXPECT_FALSE(moved);
    EXPECT_EQ(ui.status[0].back(), OutsideDrawingText);
    EXPECT_EQ(Sch().Symbols[1].Active, 1);
    DragSymbolToGrid(1, 300, 300, moved, 300, 301);
    EXPECT_FALSE(moved);
    // A text or a whole wire dragged past the edge stays where it is.
    ASSERT_EQ(Sch().TextCount, 1);
    ASSERT_EQ(Sch().WireCount, 1);
    ui.Clear();
    MoveText(1, 300, 300, 301, 301);
    Sch().LineEndKind = 3;
    MoveLineEnd(1, 300, 300, 301, 300);
    EXPECT_EQ(ui.status[0], (std::vector<std::string>{OutsideDrawingText, OutsideDrawingText}));
    EXPECT_EQ(Saved("big.sch"), loaded);

    // Insertions: beside the drawing and at a point on the edge they cannot be
    // held (format error); at a click on the edge the far corner lands there.
    const std::string sym = WriteFile("s.sym", "SYM  #S\nBB(0,0,20,20)\nMODEL 920\nPIN(0,10,1,0)a\nFSYM\n");
    s.SymbolInsertPoint = {lim, lim};
    for (const int mode : {rmInsertRight, rmInsertAtPoint}) {
        ui.Clear();
        ParseSchematicFile(sym, mode);
        ASSERT_EQ(ui.boxes.size(), 1u) << mode;
        EXPECT_EQ(ui.boxes[0].text, "Format error in " + sym);
    }
    ui.Clear();
    s.ClickPoint = {30000, 30000};
    ParseSchematicFile(sym, rmInsertAtClick);
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(Sch().Symbols[Sch().SymbolCount].Box, (IntRect{lim - 20, lim - 20, lim, lim}));
    EXPECT_TRUE(AllCoordinatesInRange());
}

}  // namespace
