#pragma once
// The meaning of the 128 property texts of a placed symbol, by kind: which
// property holds which parameter, its unit and encoding, the label and tab under
// which the symbol properties dialog shows it, and when the dialog stores it. The
// dialog, node extraction, the drawing of property values, the near-field scan and
// the netlist writers all read this one table.
#include "schematic/symbol_kinds.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct PlacedSymbol;

// How the dialog edits a slot.
enum class SlotForm {
    Field,     // an edit field or a list of names: stored exactly as typed
    ReadOnly,  // a field the user cannot change: stored back as it was shown
    Check,     // a check box: Codes[0] when ticked, Codes[1] when not
    Choice,    // radio items or the page in front: the code of the chosen item
    Fixed,     // no field: the dialog stores FixedText
    ShowOnly,  // shown, never stored
};

// What the dialog does with the slot's text when it opens.
enum class OpenRule {
    AsIs,
    DefaultWhenBlank,       // Default when the text is empty or a single blank
    DefaultWhenBlankOrZero, // Default when the text is empty, a single blank or "0"
    DefaultUnlessGuard,     // Default (and the field disabled) unless the guard is on
    OnlyWhenLetterFirst,    // shown only when the text begins with A-Z or a-z
    OnlyWhenStartsWithL,    // shown only when the text begins with "L"
    NameWhenQuestion,       // a text "?" shows the symbol's name
    NowWhenDateTag,         // a text "<date>" shows the current date and time
    SupplyWhenEmpty,        // an empty text becomes the technology's supply voltage, in the symbol
    OffUnlessCode,          // a text that is no code becomes the off code, in the symbol
};

// What the dialog does with a field's text when it stores it.
enum class StoreRule {
    AsTyped,
    ZeroWhenBlank,  // "0" when the text is empty or a single blank
    EngNumber,      // must read as an engineering number (the dialog refuses otherwise)
};

struct SlotChoice {
    const char* Code;
    const char* Caption;
};

struct PropertySlot {
    int Prop = 0;          // property 1..128; 0 when the text lives elsewhere or nowhere
    int Pin = 0;           // the text is the name of this pin
    bool Title = false;    // the text is the symbol's title
    const char* Page = ""; // the page of the tab the control is on; "" for the whole tab
    const char* Label = "";
    const char* Unit = "";
    const char* Meaning = "";
    SlotForm Form = SlotForm::Field;
    // Check: {ticked code, unticked code}; Choice: the items in order.
    std::span<const SlotChoice> Choices{};
    // On opening, the item shown for a text that is no code (Check: 0 ticked,
    // 1 unticked); -1 leaves what was shown before.
    int OtherChoice = 0;
    bool PageSelector = false;  // a Choice whose item is the page in front
    // Stored only when the control labelled Guard is ticked (or its item has the
    // code GuardCode); otherwise the slot is emptied or, with KeepUnlessGuard, kept.
    const char* Guard = nullptr;
    const char* GuardCode = nullptr;
    bool KeepUnlessGuard = false;
    const char* FixedText = "";
    OpenRule Open = OpenRule::AsIs;
    const char* Default = "";
    StoreRule Store = StoreRule::AsTyped;
    // The SPICE library models the list offers ("NMOS", "PMOS", "NPN", "PNP", "D"),
    // with Default shown when the library has none.
    const char* ModelList = "";
};

struct SymbolPropertyTab {
    SymbolKindType Kind;
    const char* Tab;
    std::span<const char* const> Pages;  // the pages of the tab, if it has some
    std::span<const PropertySlot> Slots;
};

// The tab of a kind; kinds without parameters get the "Standard" tab, which
// shows "(none)" and has no slot.
const SymbolPropertyTab& PropertyTabOf(SymbolKindType kind);
// Every tab of the table (the "Standard" tab not included).
std::span<const SymbolPropertyTab> PropertyTabs();

// The slots shown on a page (those of the whole tab and those of that page), in order.
std::vector<const PropertySlot*> SlotsOnPage(SymbolKindType kind, const std::string& page = "");
// The first slot of the kind holding property prop, on the page or on the whole tab.
const PropertySlot* FindSlot(SymbolKindType kind, int prop, const std::string& page = "");
// The slot of the kind with that label (first match).
const PropertySlot* FindSlotByLabel(SymbolKindType kind, const std::string& label);

// A text is blank when it is empty or a single blank.
bool IsBlankText(const std::string& text);
// The item a Choice slot shows for a text: the index of its code, else OtherChoice;
// -1 leaves `current`.
int ChoiceOnOpening(const PropertySlot& slot, const std::string& text, int current);
bool TickedOnOpening(const PropertySlot& slot, const std::string& text);
std::string ChoiceCode(const PropertySlot& slot, int index);
std::string CheckCode(const PropertySlot& slot, bool ticked);
// The page a kind's page selector gives for the symbol's text; `current` when it
// names none and the selector leaves the page as it was; "" for a kind without pages.
std::string PageOnOpening(const PlacedSymbol& symbol, const std::string& current = "");

// The text a slot holds in the symbol (property, pin name or title).
std::string SlotText(const PlacedSymbol& symbol, const PropertySlot& slot);
// The writes that opening the dialog makes in the symbol and that stay even when
// the dialog is cancelled (a supply's voltage, an interconnect's scan flag).
void PrepareForOpening(PlacedSymbol& symbol);
// The text a field shows on opening; nullopt when the field keeps what it showed.
// nowText is the current date and time for the information symbol.
std::optional<std::string> OpeningText(const PlacedSymbol& symbol, const PropertySlot& slot,
                                       const std::string& nowText = "");

// What a control holds when OK is pressed.
struct SlotInput {
    std::string Text;   // Field, ReadOnly
    bool Ticked = false;  // Check
    int Choice = 0;     // Choice
};
using SlotInputs = std::function<SlotInput(const PropertySlot&)>;
// False when a field's text breaks its StoreRule (not an engineering number).
bool StoredTextValid(const PropertySlot& slot, const std::string& text);
// Stores what OK stores for the symbol's kind with `page` in front, in the order
// the dialog writes (a later slot of the same property wins). Slots of other pages,
// show-only slots and properties no slot names are left as they are.
void StoreSlots(PlacedSymbol& symbol, const std::string& page, const SlotInputs& input);
