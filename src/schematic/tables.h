#pragma once
// The schematic being edited: five global tables of fixed capacity (placed
// symbols, wires, contacts, text items, node names) and the editor state of the
// schematic core, all in one struct reached through Sch() so a test can reset it.
// Tables are indexed from 1 (node names from 0). Each table slot owns a separately
// allocated record; deleting only marks a record inactive until the purge.
#include "schematic/shared_files.h"
#include "util/errors.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Capacities.
constexpr int MaxSymbols = 1024;
constexpr int MaxPinsPerSymbol = 3000;
constexpr int MaxFigureLines = 2000;
constexpr int MaxSpiceLines = 1000000;  // storage grows with the text read
constexpr int PropSlotCount = 128;
constexpr int MaxWires = 2500;
constexpr int MaxContacts = 512;
constexpr int MaxTexts = 256;
constexpr int MaxNodeIndex = 2048;  // node names 0..2048

// Record texts hold at most 255 characters: the text cut there (never inside a
// UTF-8 character).
std::string ShortText(std::string_view text);

// Every coordinate of the drawing lies within -CoordinateLimit..CoordinateLimit:
// the file reader refuses a value beyond it, a world point taken from the canvas
// is clamped to it, and an edit that would take an item beyond it is refused.
// Sums and differences of up to three coordinates (a move, a turn about a
// centre, a flip 2c - x, a width) then stay well inside 32 bits.
constexpr std::int32_t CoordinateLimit = 100000000;
constexpr bool CoordinateInRange(std::int64_t v) { return v >= -CoordinateLimit && v <= CoordinateLimit; }
constexpr std::int32_t ClampCoordinate(std::int64_t v) {
    return static_cast<std::int32_t>(v < -CoordinateLimit ? -CoordinateLimit : v > CoordinateLimit ? CoordinateLimit : v);
}
// The status text of an edit refused because it would take an item beyond the range.
constexpr const char* OutsideDrawingText = "Error! Outside the drawing area.";
// Whether the point (x, y) moved by (dx, dy) stays in the coordinate range.
constexpr bool ShiftInRange(std::int64_t x, std::int64_t y, std::int64_t dx, std::int64_t dy) {
    return CoordinateInRange(x + dx) && CoordinateInRange(y + dy);
}

// Corner sentinel of a box that holds nothing yet.
constexpr std::int32_t EmptyBoxLow = 32000;
constexpr std::int32_t EmptyBoxHigh = -32000;

struct IntRect {
    std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool operator==(const IntRect&) const = default;
};

struct IntPoint {
    std::int32_t x = 0, y = 0;
    bool operator==(const IntPoint&) const = default;
};

// Slots First..Last of T with the range test of a fixed array, but storage only
// up to the highest slot written: a slot never written reads as a default T.
template <class T, int Last, int First = 1>
class SlotArray {
public:
    static constexpr int Capacity = Last - First + 1;

    T& operator[](int i) {
        Check(i);
        const size_t k = static_cast<size_t>(i - First);
        if (k >= items_.size()) items_.resize(k + 1);
        return items_[k];
    }
    const T& operator[](int i) const {
        Check(i);
        const size_t k = static_cast<size_t>(i - First);
        if (k >= items_.size()) return Blank();
        return items_[k];
    }
    void Clear() { items_.clear(); }
    bool Empty() const { return items_.empty(); }

private:
    static void Check(int i) {
        if (i < First || i > Last) throw RangeError();
    }
    static const T& Blank() {
        static const T blank{};
        return blank;
    }
    std::vector<T> items_;
};

// Slots First..Last each owning one record or none. Reading a slot without a
// record is a range error (the record pointer would be nil).
template <class T, int Last, int First = 1>
class RecordTable {
public:
    static constexpr int Capacity = Last - First + 1;

    T& operator[](int i) const {
        T* r = Get(i);
        if (!r) throw RangeError();
        return *r;
    }
    // The record in slot i, nullptr when the slot is empty.
    T* Get(int i) const {
        if (i < First || i > Last) throw RangeError();
        return slots_[static_cast<size_t>(i - First)].get();
    }
    void Put(int i, std::unique_ptr<T> record) {
        Get(i);
        slots_[static_cast<size_t>(i - First)] = std::move(record);
    }
    void Release(int i) { Put(i, nullptr); }
    // Moves the record of slot from over slot to; slot from becomes empty.
    void MoveSlot(int from, int to) {
        Get(from);
        Get(to);
        slots_[static_cast<size_t>(to - First)] = std::move(slots_[static_cast<size_t>(from - First)]);
    }
    void ReleaseAll() {
        for (auto& s : slots_) s.reset();
    }

private:
    std::array<std::unique_ptr<T>, static_cast<size_t>(Last - First + 1)> slots_{};
};

// The active records (Active != 0) of slots First..count of a table, in slot
// order, with their slot number; empty slots and inactive records are skipped:
//     for (const auto& [i, symbol] : ActiveRecords(st.Symbols, st.SymbolCount)) ...
template <class T, int Last, int First>
class ActiveRecordRange {
public:
    struct Item {
        int Slot;
        T& Record;
    };
    class iterator {
    public:
        iterator(const RecordTable<T, Last, First>* table, int slot, int count)
            : table_(table), slot_(slot), count_(count) {
            SkipInactive();
        }
        Item operator*() const { return {slot_, *table_->Get(slot_)}; }
        iterator& operator++() {
            ++slot_;
            SkipInactive();
            return *this;
        }
        bool operator!=(const iterator& other) const { return slot_ != other.slot_; }

    private:
        void SkipInactive() {
            for (; slot_ <= count_; ++slot_) {
                const T* r = table_->Get(slot_);
                if (r && r->Active != 0) return;
            }
        }
        const RecordTable<T, Last, First>* table_;
        int slot_, count_;
    };
    ActiveRecordRange(const RecordTable<T, Last, First>& table, int count) : table_(&table), count_(count) {}
    iterator begin() const { return iterator(table_, First, count_); }
    iterator end() const { return iterator(table_, count_ < First ? First : count_ + 1, count_); }

private:
    const RecordTable<T, Last, First>* table_;
    int count_;
};
template <class T, int Last, int First>
ActiveRecordRange<T, Last, First> ActiveRecords(const RecordTable<T, Last, First>& table, int count) {
    return ActiveRecordRange<T, Last, First>(table, count);
}

struct SymbolPin {
    std::string Name;
    std::int32_t X = 0, Y = 0;
    std::int32_t Node = -1;     // node after extraction, -1 none
    std::uint8_t State = 1;     // 1 normal, 2 marked, 3 in error
    char PinKind = '?';         // '+', '-', '3', '?', 'I', 'O' or 'u'
};

struct SymbolFigureLine {
    std::int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

struct PlacedSymbol {
    std::uint8_t Active = 1;  // 1 present, 0 deleted, 2 lonely label, 3 in error
    IntRect Rect{};
    IntRect Box{EmptyBoxLow, EmptyBoxLow, EmptyBoxHigh, EmptyBoxHigh};
    std::string Title;
    std::string SymbolName;
    std::int32_t TitleX = 0, TitleY = 0;
    std::int32_t Kind = 0;  // SymbolKindType
    std::string Info = "no info";
    std::uint16_t Vis = 5;  // bit 0 pin names, bit 1 property values, bit 6 pin numbers
    char Colour = 'g';
    SlotArray<SymbolPin, MaxPinsPerSymbol> Pins;
    std::int32_t PinCount = 0;
    SlotArray<SymbolFigureLine, MaxFigureLines> FigureLines;
    std::int32_t FigureLineCount = 0;
    SlotArray<std::string, MaxSpiceLines> SpiceLines;  // empty until the first SPICE line
    SlotArray<std::string, PropSlotCount> Props;
    std::int32_t SpiceLineCount = 0;
    std::uint8_t GroupMark = 0;
    std::uint8_t UndeleteMark = 0;  // removed by the last delete: its undo brings it back
    std::int32_t ParamSlot = -1;
    // Taken out by a pick (Active 0), never purged: 1 goes back when the group is
    // cancelled, 2 (the moving record of a copy) is dropped then.
    std::uint8_t Picked = 0;
};

struct SchematicWire {
    std::uint8_t State = 1;  // 0 deleted, 1 normal, 2 marked, 3 in error
    std::int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    std::int32_t EndFlags = 0;  // bit 0 first end connected, bit 1 second end
    std::int32_t Node = -1;
    std::uint8_t GroupMark = 0;
    std::uint8_t UndeleteMark = 0;  // removed by the last delete: its undo brings it back
    std::uint8_t Picked = 0;        // taken out by a pick (State 0), as for symbols
};

struct SchematicContact {
    std::int32_t X = 0, Y = 0;
    std::int32_t Node = -1;
    std::uint8_t State = 1;  // 0 deleted, 1 normal, 2 marked, 3 in error
    std::uint8_t GroupMark = 0;
    std::uint8_t UndeleteMark = 0;  // removed by the last delete: its undo brings it back
    std::uint8_t Picked = 0;        // taken out by a pick (State 0), as for symbols
};

struct SchematicText {
    std::int32_t X = 0, Y = 0;
    std::string Text;
    std::uint8_t Active = 1;
    std::uint8_t Command = 0;  // 1 when recognised as a simulator command
    std::uint8_t GroupMark = 0;
    std::uint8_t Picked = 0;  // taken out by a pick (Active 0), as for symbols
};

struct NodeName {
    std::uint8_t Used = 1;
    std::string Name;
    std::uint8_t NodeFlag = 2;  // 1 ground "vss", 0 "vdd", 2 made by extraction
};

// Kinds of the one-step undo record that the core sets.
constexpr int ukNone = 0;
constexpr int ukUndelete = 1;
constexpr int ukWiresAdded = 2;
constexpr int ukTextAdded = 3;
constexpr int ukSymbolAdded = 4;
constexpr int ukGroupMoved = 5;
constexpr int ukGroupCopied = 6;

struct SchematicState {
    RecordTable<PlacedSymbol, MaxSymbols> Symbols;
    std::int32_t SymbolCount = 0;
    RecordTable<SchematicWire, MaxWires> Wires;
    std::int32_t WireCount = 0;
    RecordTable<SchematicContact, MaxContacts> Contacts;
    std::int32_t ContactCount = 0;
    RecordTable<SchematicText, MaxTexts> Texts;
    std::int32_t TextCount = 0;
    RecordTable<NodeName, MaxNodeIndex, 0> NodeNames;
    std::int32_t NodeCount = 0;  // the highest node number in use

    IntRect SchematicBox{-15, -15, 70, 70};
    bool SchematicModified = false;
    bool CircuitExtracted = false;
    std::int32_t CoreErrorCode = 0;
    std::string ErrorSubject;
    std::int32_t LastErrorCode = 0;
    std::string CurrentFileName = "example.txt";
    std::string Caption;        // the main window's caption
    std::string SymbolLibDir;   // StartDir + "/IEEE"
    std::string UserSymbolDir;  // folder of the symbol tools' save dialogs

    IntRect ViewWindow{-15, -15, 70, 70};
    IntRect DefaultViewWindow{-15, -15, 70, 70};
    IntRect CanvasRect{1, 20, 640, 468};
    double ViewScaleX = 1, ViewScaleY = 1, ViewOffsetX = 0, ViewOffsetY = 0;
    bool MonochromeView = false;
    std::int32_t GridStep = 5;
    IntPoint PressPoint{0, 0};          // last mouse press, world units
    IntPoint PressScreenPoint{300, 120};
    IntPoint ClickPoint{0, 0};          // last canvas mouse point, pixels
    IntPoint SymbolInsertPoint{0, 0};   // where reader mode 3 places what it reads
    IntPoint PlacingOutlineSize{0, 0};  // pixels
    bool SchematicFreed = false;
    std::bitset<256> LetterChars;       // 'A'..'Z' and 'a'..'z'
    int LastActionKind = ukNone;        // the editor's one-step undo record

    // Editor settings that the core reads and the windows set.
    std::int32_t EditMode = 0;          // the canvas editing mode (18 net view, 19 print)
    bool DraggingSymbol = false;        // a symbol follows the mouse: only its figure is drawn
    bool AnyAngleAllowed = false;       // "Allow any angle for interconnects"
    bool ShowPinRectangles = true;      // "Show rectangle at symbol pins"
    bool EnlargeSymbolText = false;     // "Enlarge symbol text"
    bool ShowFirstInductorNode = false; // "Show first node of inductance "
    std::uint8_t AnalysisKind = 0;      // 0 none, 1 transient, 2 AC, 3 DC (from the command texts)
    bool SmartLineEditing = true;       // "Smart line editing"
    bool CreateBackupFile = false;      // "Create a backup file (.BAK) before saving the schematic diagram"
    bool DebugMode = false;             // "Debug Mode"
    std::uint32_t ChosenSymbolColour = 255;  // colour of the symbol-colour mode (0x00BBGGRR), red at start
    std::int32_t LineEndKind = 0;       // part of the dragged wire: 1 first end, 2 second end, 3 or 4 whole
    // The outline of a picked group: at most 1000 world segments, no duplicates.
    std::vector<IntRect> GroupOutline;
    // The last selection: the number of items it took and their extent (world units).
    std::int32_t GroupCount = 0;
    IntRect GroupBox{0, 0, 0, 0};

    // Node extraction: nodes made by the running extraction, the circuit's name
    // ("top" until the first extraction) and the running number of "sym" names.
    std::int32_t WireNodeCounter = 0;
    std::string CircuitName = "top";
    std::int32_t CircuitNameNumber = 0;
    // Undo and instance naming: WireCount before the last wire drawing, the offset
    // of the last move, one counter per naming family, the last node label entered.
    std::int32_t WireMark = 0;
    IntPoint UndoOffset{0, 0};
    std::array<std::int32_t, 64> NamingCounters{};
    std::string LastNodeLabel = "V1";
    // The first property of the last inductor and capacitor clicked.
    std::string LastInductanceText, LastCapacitanceText;

    SharedTextIn SchematicInFile;
    SharedTextOut SchematicOutFile;
};

// The state in force. On first use the unit start (InitSchematicUnit) has run.
SchematicState& Sch();
// Unit start: every global of the schematic core back to its start value, the view
// transform computed, the tables set up, StartDir taken from the working directory.
void InitSchematicUnit();
// Node 0 "vss", node 1 "vdd", NodeCount 1, the other tables empty.
void InitSchematicTables();
// The main window's reset: current file name "example.txt", library folder, counts 0.
void ResetEditorState();

// Services the core calls but other parts of the program provide (technology
// defaults, the main window's caption and save
// dialog). Unset hooks do nothing.
struct SchematicHooks {
    // Replaces the technology defaults (ApplyTechnologyDefaults of technology.h) that
    // symbol i receives when a click inserts it (reader mode 1); unset, those apply.
    std::function<void(int)> ApplyTechnologyDefaults;
    std::function<void(const std::string&)> SetCaption;
    // The save dialog: title, default extension, initial name; the chosen name or
    // an empty text when the user cancelled.
    std::function<std::string(const std::string&, const std::string&, const std::string&)> AskSaveFileName;
};
SchematicHooks& SchHooks();

// Insertion and removal. Each insertion tests the capacity first; a full table
// refuses and leaves its code in err (3 symbols, 1 pins, 7 figure lines, 2 wires,
// 24 contacts, 54 texts, 4 nodes).
void AddSymbol(const std::string& name, std::int32_t& err);
void AddPin(int symbol, std::int32_t x, std::int32_t y, char kind, const std::string& name, std::int32_t& err);
void AddFigureLine(int symbol, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t& err);
void AddLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t& err);
void AddContact(std::int32_t x, std::int32_t y, std::int32_t& err);
// AddContact for a caller that knows whether an active contact stands at (x, y).
void AddContactKnown(std::int32_t x, std::int32_t y, bool present, std::int32_t& err);
void AddText(std::int32_t x, std::int32_t y, const std::string& text, std::int32_t& err);
// AddText for a text the user inserts (an analysis line, a library or an
// initial-condition reference): a text added marks the drawing modified, so New,
// Open and Quit offer to save it, and the circuit is extracted anew.
void AddUserText(std::int32_t x, std::int32_t y, const std::string& text, std::int32_t& err);
void AddNode(const std::string& name, std::int32_t& err);
void FreeSchematic();
void PurgeDeletedItems();
void ClearGroupMarks();
