/*
 * Owns the single schematic state and the growing and shrinking of its 1-based tables. Sch creates
 * the state on first use through InitSchematicUnit, which also sets up the view, the fixed nodes
 * and the library paths. The Add functions append a record at index count+1, report a full table
 * through an error code, and mostly draw the new record at once. FreeSchematic empties every
 * table, while PurgeDeletedItems compacts the tables by filling the holes left by deleted records.
 */
#include "schematic/tables.h"

#include "schematic/drawing.h"
#include "schematic/line_schematic_count.h"
#include "schematic/messages.h"
#include "schematic/view.h"
#include "util/file_io.h"
#include "util/global_state.h"
#include "util/globals.h"

namespace {

// Held in a function-local static, so the program has one state; it stays empty until
// InitSchematicUnit fills it.
std::unique_ptr<SchematicState>& StatePtr() {
    static std::unique_ptr<SchematicState> state;
    return state;
}

// Compacts one table: each hole near the front takes the last active record.
// Returns the number of records moved.
template <class Table, class IsActive>
int PurgeTable(Table& table, std::int32_t& count, IsActive isActive) {
    int moves = 0;
    const int original = count;
    int low = 1;
    int high = count;
    if (count > 1) {
        while (true) {
            // high walks down, releasing dead records, until it reaches the last live one; low
            // walks up to the first hole, and the live record fills it. For
            // live,dead,live,dead,live, record 5 moves to slot 2 and slot 4 is released, leaving
            // count 3 in the order 1, 5, 3, so record order is not kept.
            while (low < high && !isActive(table[high])) {
                table.Release(high);
                --high;
            }
            while (low < high && isActive(table[low])) ++low;
            if (low < high) {
                table.MoveSlot(high, low);
                --high;
                ++moves;
            }
            if (low >= high) break;
        }
    }
    // The loop never tests the last remaining record, so slot 1 is checked here: if it is dead
    // too, the table is empty and the count becomes 0. A count of 0 is left unchanged.
    if (original >= 1 && low == 1 && !isActive(table[1])) {
        table.Release(1);
        low = 0;
    }
    if (original >= 1) count = low;
    return moves;
}

void ReleaseNodeNamesFrom2() {
    SchematicState& s = Sch();
    // Slots 0 and 1 keep vss and vdd from InitSchematicTables.
    for (int i = 2; i <= s.NodeCount && i <= MaxNodeIndex; ++i) s.NodeNames.Release(i);
}

}  // namespace

std::string ShortText(std::string_view text) {
    size_t chars = 0;
    for (size_t k = 0; k < text.size(); ++k) {
        // Bytes of the form 10xxxxxx continue a UTF-8 sequence, so only lead bytes are counted.
        if ((static_cast<unsigned char>(text[k]) & 0xC0) == 0x80) continue;
        // At the 256th character the text is cut just before its lead byte. At most 255 characters
        // are kept and no sequence is split; 300 ASCII letters give the first 255.
        if (++chars > 255) return std::string(text.substr(0, k));
    }
    return std::string(text);
}

SchematicState& Sch() {
    // InitSchematicUnit sets the pointer before it calls anything that uses Sch, so this first
    // call does not recurse.
    if (!StatePtr()) InitSchematicUnit();
    return *StatePtr();
}

SchematicHooks& SchHooks() {
    static SchematicHooks hooks;
    return hooks;
}

namespace {
const GlobalStateReset schematicReset([] {
    InitSchematicUnit();
    SchHooks() = SchematicHooks{};
});
}  // namespace

std::int32_t& LineSchematicCount() {
    static std::int32_t count = 0;
    return count;
}

void InitSchematicUnit() {
    // Set first, because InitSchematicTables below reaches the state through Sch.
    StatePtr() = std::make_unique<SchematicState>();
    LineSchematicCount() = 0;
    SchematicState& s = *StatePtr();
    s.DefaultViewWindow = {-15, -15, 70, 70};
    s.ViewWindow = s.DefaultViewWindow;
    s.SchematicBox = s.DefaultViewWindow;
    s.CanvasRect = {1, 20, 640, 468};
    ComputeViewTransform();
    s.GridStep = 5;
    s.PressScreenPoint = {300, 120};
    s.PressPoint = {0, 0};
    s.CoreErrorCode = 0;
    s.SchematicModified = false;
    s.CircuitExtracted = false;
    InitSchematicTables();
    std::string& start = Util().StartDir;
    if (start.empty()) start = CurrentDir();
    while (start.size() > 1 && (start.back() == '/' || start.back() == '\\')) start.pop_back();
    s.UserSymbolDir = start;
    s.SymbolLibDir = JoinPath(start, "IEEE");
    s.LetterChars.reset();
    for (int c = 'A'; c <= 'Z'; ++c) s.LetterChars.set(static_cast<size_t>(c));
    for (int c = 'a'; c <= 'z'; ++c) s.LetterChars.set(static_cast<size_t>(c));
}

void InitSchematicTables() {
    SchematicState& s = Sch();
    // Node 0 is vss with NodeFlag 1 and node 1 is vdd with NodeFlag 0. With NodeCount at 1,
    // AddNode puts the first added node, with NodeFlag 2, at index 2.
    auto vss = std::make_unique<NodeName>();
    vss->Name = "vss";
    vss->NodeFlag = 1;
    s.NodeNames.Put(0, std::move(vss));
    auto vdd = std::make_unique<NodeName>();
    vdd->Name = "vdd";
    vdd->NodeFlag = 0;
    s.NodeNames.Put(1, std::move(vdd));
    s.NodeCount = 1;
    // Wires, symbols and contacts are reset by count only, and TextCount is left as it stands.
    s.WireCount = 0;
    s.SymbolCount = 0;
    s.ContactCount = 0;
    s.SchematicFreed = false;
}

void ResetEditorState() {
    SchematicState& s = Sch();
    SetCurrentFileName("example.txt");
    s.CurrentFileName = "example.txt";
    s.SchematicModified = false;
    s.SymbolLibDir = JoinPath(Util().StartDir, "IEEE");
    s.WireCount = 0;
    s.ContactCount = 0;
    s.SymbolCount = 0;
    s.TextCount = 0;
}

void AddSymbol(const std::string& name, std::int32_t& err) {
    SchematicState& s = Sch();
    // err takes the codes of symbol_kinds.h: 3 is ecTooManySymbols, and below 1 is pins, 7 is
    // figure lines, 2 is lines, 24 is connectors, 54 is texts and 4 is nodes.
    if (s.SymbolCount >= MaxSymbols) {
        err = 3;
        return;
    }
    auto sym = std::make_unique<PlacedSymbol>();
    sym->SymbolName = name;
    s.Symbols.Put(s.SymbolCount + 1, std::move(sym));
    ++s.SymbolCount;
}

void AddPin(int symbol, std::int32_t x, std::int32_t y, char kind, const std::string& name, std::int32_t& err) {
    PlacedSymbol& sym = Sch().Symbols[symbol];
    // A code already in err makes the call do nothing, so a reader can add a symbol's pins in a
    // row and check err once. The symbol index must still be valid, because the reference is taken
    // first.
    if (err != 0) return;
    if (sym.PinCount >= MaxPinsPerSymbol) {
        err = 1;
        return;
    }
    SymbolPin& pin = sym.Pins[sym.PinCount + 1];
    pin = SymbolPin{};
    pin.Name = name;
    pin.X = x;
    pin.Y = y;
    pin.PinKind = kind;
    ++sym.PinCount;
}

void AddFigureLine(int symbol, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                   std::int32_t& err) {
    PlacedSymbol& sym = Sch().Symbols[symbol];
    if (err != 0) return;
    if (sym.FigureLineCount >= MaxFigureLines) {
        err = 7;
        return;
    }
    sym.FigureLines[sym.FigureLineCount + 1] = SymbolFigureLine{x1, y1, x2, y2};
    ++sym.FigureLineCount;
}

void AddLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t& err) {
    SchematicState& s = Sch();
    // A zero-length wire is dropped without any error.
    if (x1 == x2 && y1 == y2) return;
    if (s.WireCount >= MaxWires) {
        err = 2;
        return;
    }
    auto w = std::make_unique<SchematicWire>();
    w->X1 = x1;
    w->Y1 = y1;
    w->X2 = x2;
    w->Y2 = y2;
    s.Wires.Put(s.WireCount + 1, std::move(w));
    ++s.WireCount;
    DrawWire(s.WireCount);
}

void AddContact(std::int32_t x, std::int32_t y, std::int32_t& err) {
    SchematicState& s = Sch();
    bool present = false;
    for (int i = 1; i <= s.ContactCount; ++i) {
        const SchematicContact& c = s.Contacts[i];
        // Only contacts with a non-zero State count as present, so a deleted contact at the same
        // point does not block a new one.
        if (c.State != 0 && c.X == x && c.Y == y) {
            present = true;
            break;
        }
    }
    AddContactKnown(x, y, present, err);
}

void AddContactKnown(std::int32_t x, std::int32_t y, bool present, std::int32_t& err) {
    SchematicState& s = Sch();
    if (!present) {
        if (s.ContactCount >= MaxContacts) {
            err = 24;
        } else {
            auto c = std::make_unique<SchematicContact>();
            c->X = x;
            c->Y = y;
            s.Contacts.Put(s.ContactCount + 1, std::move(c));
            ++s.ContactCount;
        }
    }
    if (s.ContactCount > 0) DrawContact(s.ContactCount);
}

// A code left by an earlier refused insertion stays in err: a text added after it
// must not hide it from the caller.
void AddText(std::int32_t x, std::int32_t y, const std::string& text, std::int32_t& err) {
    SchematicState& s = Sch();
    // Empty text is dropped, and so is text at the position of an active text; neither sets an
    // error.
    if (text.empty()) return;
    for (int i = 1; i <= s.TextCount; ++i) {
        const SchematicText& t = s.Texts[i];
        if (t.Active == 1 && t.X == x && t.Y == y) return;
    }
    if (s.TextCount >= MaxTexts) {
        err = 54;
        return;
    }
    auto t = std::make_unique<SchematicText>();
    t->X = x;
    t->Y = y;
    t->Text = text;
    s.Texts.Put(s.TextCount + 1, std::move(t));
    ++s.TextCount;
    DrawText(s.TextCount);
}

void AddUserText(std::int32_t x, std::int32_t y, const std::string& text, std::int32_t& err) {
    SchematicState& s = Sch();
    const std::int32_t before = s.TextCount;
    AddText(x, y, text, err);
    // Only a text that is actually inserted marks the schematic modified and the extraction stale.
    if (s.TextCount == before) return;
    s.SchematicModified = true;
    s.CircuitExtracted = false;
}

void AddNode(const std::string& name, std::int32_t& err) {
    SchematicState& s = Sch();
    if (s.NodeCount >= MaxNodeIndex) {
        err = 4;
        return;
    }
    auto n = std::make_unique<NodeName>();
    n->Name = name;
    n->NodeFlag = 2;
    s.NodeNames.Put(s.NodeCount + 1, std::move(n));
    ++s.NodeCount;
}

void FreeSchematic() {
    SchematicState& s = Sch();
    s.Wires.ReleaseAll();
    s.Contacts.ReleaseAll();
    s.Symbols.ReleaseAll();
    s.Texts.ReleaseAll();
    // NodeCount becomes 0, while the vss and vdd records stay in slots 0 and 1.
    ReleaseNodeNamesFrom2();
    s.WireCount = 0;
    s.ContactCount = 0;
    s.SymbolCount = 0;
    s.NodeCount = 0;
    s.TextCount = 0;
    s.SchematicFreed = true;
}

void PurgeDeletedItems() {
    SchematicState& s = Sch();
    // A picked item is out of the drawing but not deleted: it stays.
    const int moves =
        PurgeTable(s.Wires, s.WireCount, [](const SchematicWire& w) { return w.State != 0 || w.Picked != 0; });
    PurgeTable(s.Symbols, s.SymbolCount, [](const PlacedSymbol& p) { return p.Active != 0 || p.Picked != 0; });
    PurgeTable(s.Contacts, s.ContactCount, [](const SchematicContact& c) { return c.State != 0 || c.Picked != 0; });
    PurgeTable(s.Texts, s.TextCount, [](const SchematicText& t) { return t.Active != 0 || t.Picked != 0; });
    if (moves > 0) ShowStatus("Purge " + std::to_string(moves) + " lines...");
    ReleaseNodeNamesFrom2();
    s.NodeCount = 0;
}

void ClearGroupMarks() {
    SchematicState& s = Sch();
    for (int i = 1; i <= s.SymbolCount; ++i) s.Symbols[i].GroupMark = 0;
    for (int i = 1; i <= s.WireCount; ++i) s.Wires[i].GroupMark = 0;
    for (int i = 1; i <= s.ContactCount; ++i) s.Contacts[i].GroupMark = 0;
    for (int i = 1; i <= s.TextCount; ++i) s.Texts[i].GroupMark = 0;
}
