#include "ibis/reader/ibis_to_schematic.h"

#include "ibis/reader/ibis_tables.h"
#include "schematic/drawing.h"
#include "schematic/rotate_flip.h"
#include "schematic/schematic_file.h"
#include "schematic/spice_names.h"
#include "schematic/symbol_kinds.h"
#include "schematic/tables.h"
#include "schematic/view.h"
#include "util/ascii.h"
#include "util/eng_number.h"
#include "util/global_state.h"
#include "util/text_words.h"

namespace {

std::int32_t gBufferDevices = 0;
const GlobalStateReset gReset([] { gBufferDevices = 0; });

// How far above the wire of a pin's package branch the inductor's label
// starts; the heading of the block stands above that.
constexpr std::int32_t kRlcLabelRise = -20, kRlcHeadingRise = -28;

// The library connector's flag: its length from the pin and its half height.
constexpr std::int32_t kConnectorLength = 15, kConnectorHalfHeight = 4;

// The spacing of the buffer devices of a pin, one column each.
constexpr std::int32_t DeviceColumnStep = 45;

// The device kinds of a buffer, with the label that names and titles them.
enum class BufferDevice { PullDown, PullUp, GndClamp, PowerClamp };

void Wire(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    SchematicState& s = Sch();
    AddLine(x1, y1, x2, y2, s.CoreErrorCode);
}

void Text(std::int32_t x, std::int32_t y, const std::string& text) {
    SchematicState& s = Sch();
    AddText(x, y, text, s.CoreErrorCode);
}

// Places a symbol with its element name and first property.
int PlaceValued(std::int32_t x, std::int32_t y, std::int32_t kind, const std::string& name,
                const std::string& value) {
    const int i = PlaceLibrarySymbolAt(x, y, kind);
    if (i == 0) return 0;
    PlacedSymbol& p = Sch().Symbols[i];
    p.SymbolName = ShortText(name);
    p.Props[1] = ShortText(value);
    return i;
}

// An I/O connector whose first pin, at (x, y), carries the name. The flag is
// turned to point left, off the branch's lead wire and resistor, and the name is
// written under it instead of inside it, where it would cover the flag's outline
// whenever the text is taller than the flag.
int PlaceConnector(std::int32_t x, std::int32_t y, const std::string& name) {
    const int i = PlaceLibrarySymbolAt(x, y, skIO);
    if (i == 0) return 0;
    RotateSymbolRight(i, x, y);
    RotateSymbolRight(i, x, y);
    PlacedSymbol& p = Sch().Symbols[i];
    if (p.PinCount >= 1) p.Pins[1].Name = ShortText(name);
    p.SymbolName = ShortText(name);
    SetShowPinNames(p, false);
    SetShowPropertyText(p, true);
    SetSymbolLabelAt(i, x - kConnectorLength, y + kConnectorHalfHeight);
    return i;
}

// The package branch of a pin: a wire in, R, then C to ground (when asked) at the
// R-L node, then L; the branch ends 50 units right of (x, y). An empty C leaves
// the capacitor (and its ground) out.
void PlacePinRlcChain(std::int32_t x, std::int32_t y, const std::string& name, const std::string& r,
                      const std::string& l, const std::string& c, bool withGround) {
    Wire(x, y, x + 10, y);
    PlaceValued(x + 10, y + 5, skResistor, "R" + name, r);
    // The capacitor's plates hang from the inductor's left end, with its value
    // and name beside them as every capacitor has them; the inductor's stand
    // over its coil (the block's heading stands above them).
    SetSymbolLabelAt(PlaceValued(x + 30, y, skInductor, "L" + name, l), x + 36, y + kRlcLabelRise);
    if (c.empty()) return;
    PlaceValued(x + 25, y, skCapacitor, "C" + name, c);
    if (withGround) PlaceLibrarySymbolAt(x + 25, y + 20, skGround);
}

// A capacitor hanging from a wire that runs 20 units right of (x, y); an empty
// value leaves the capacitor out.
void PlaceCapacitorBranch(std::int32_t x, std::int32_t y, const std::string& value, const std::string& name,
                          bool withGround) {
    Wire(x, y, x + 20, y);
    if (value.empty()) return;
    PlaceValued(x + 5, y, skCapacitor, "C" + name, value);
    if (withGround) PlaceLibrarySymbolAt(x + 5, y + 20, skGround);
}

bool EndsWithEither(const std::string& v, char a, char b) { return !v.empty() && (v.back() == a || v.back() == b); }

bool IsNotAvailable(const std::string& value) { return AsciiUpperCase(TrimBlanks(value)) == "NA"; }

// A value of a pin's circuit as a number text the netlist writes as it stands:
// blanks trimmed, an inductance's unit H dropped, and a capacitance's unit F
// when a scale letter comes before it (1.5pF reads 1.5p; 1f stays femto). False
// when the text is no number; an empty capacitance is one left out.
bool PinNumberText(const std::string& value, char element, std::string& number) {
    number = TrimBlanks(value);
    if (element == 'C' && number.empty()) return true;
    const std::size_t n = number.size();
    const bool scaled = n >= 3 && AsciiUpper(number[n - 2]) != AsciiLower(number[n - 2]);
    if ((element == 'L' && EndsWithEither(number, 'H', 'h')) ||
        (element == 'C' && scaled && EndsWithEither(number, 'F', 'f')))
        number.pop_back();
    return IsNumberText(number);
}

// The value of a package element of a pin for the netlist: an "NA" of the pin
// list takes the package's typical value when the file gives one; without one a
// capacitor is left out (empty) and a series element shorted ("0"). What was
// done is added to the notes. A value that is no number (nor NA) leaves
// `refusal` naming the pin.
std::string PinElementValue(const std::string& value, const std::string& typical, const char* element,
                            const std::string& pin, std::vector<std::string>& notes, std::string& refusal) {
    const std::string name = std::string(element) + "_pin of pin " + pin;
    std::string number;
    if (!IsNotAvailable(value)) {
        if (!PinNumberText(value, element[0], number) && refusal.empty())
            refusal = name + " is \"" + value + "\", not a number: the pin is not converted.";
        return number;
    }
    const std::string head = name + " is NA in the IBIS file: ";
    if (!TrimBlanks(typical).empty() && !IsNotAvailable(typical)) {
        if (!PinNumberText(typical, element[0], number) && refusal.empty())
            refusal = head + "the package's typical value \"" + typical +
                      "\" is not a number either: the pin is not converted.";
        notes.push_back(head + "the package's typical value " + typical + " is used.");
        return number;
    }
    if (element[0] == 'C') {
        notes.push_back(head + "the capacitor is left out.");
        return {};
    }
    notes.push_back(head + (element[0] == 'R' ? "the resistor" : "the inductor") + " is shorted (value 0).");
    return "0";
}

// A node label: labels of one name are one node.
void PlaceNodeArrow(std::int32_t x, std::int32_t y, const std::string& name) {
    const int i = PlaceLibrarySymbolAt(x, y, skNodeArrow);
    if (i == 0) return;
    PlacedSymbol& p = Sch().Symbols[i];
    p.Props[1] = ShortText(name);
    if (p.PinCount >= 1) p.Pins[1].Name = ShortText(name);
}

// A clamp diode or an output transistor of the buffer, with its top pin at (x, y)
// and its bottom pin 20 units below. The library diode has its anode on top: a
// clamp is turned half round so that it conducts only when the pad leaves the
// rails (power clamp: anode on the pad below; ground clamp: cathode on the pad
// above).
void PlaceBufferDevice(std::int32_t x, std::int32_t y, BufferDevice kind, const std::string& value,
                       const std::string& titlePart) {
    const int n = ++gBufferDevices;
    std::string label;
    int i = 0;
    switch (kind) {
    case BufferDevice::PullDown:
        label = "Pulldown";
        i = PlaceValued(x, y, skNmos, "MN" + label, value);
        if (i != 0) Sch().Symbols[i].Props[2] = "0.25U";
        break;
    case BufferDevice::PullUp:
        label = "Pullup";
        i = PlaceValued(x, y, skPmos, "MP" + label, value);
        if (i != 0) Sch().Symbols[i].Props[2] = "0.25U";
        break;
    case BufferDevice::GndClamp:
    case BufferDevice::PowerClamp:
        label = kind == BufferDevice::GndClamp ? "GndClamp" : "PowerClamp";
        i = PlaceValued(x, y, skDiode, "D" + label, value);
        if (i != 0) {
            RotateSymbolRight(i, x, y + 10);
            RotateSymbolRight(i, x, y + 10);
        }
        break;
    }
    if (i == 0) return;
    PlacedSymbol& p = Sch().Symbols[i];
    p.Title = ShortText(label + "_" + titlePart + "_" + Str(n));
    p.Vis = 3;
}

// The top-left of a conversion: the bottom edge of the drawing plus 30.
std::int32_t BelowDrawing(bool roundDown) {
    ComputeSchematicBox();
    const std::int32_t y2 = Sch().SchematicBox.y2;
    return (roundDown ? y2 / 5 * 5 : y2) + 30;
}

}  // namespace

int PlaceLibrarySymbolAt(std::int32_t x, std::int32_t y, std::int32_t kind) {
    SchematicState& s = Sch();
    const int before = s.SymbolCount;
    const IntPoint saved = s.SymbolInsertPoint;
    s.SymbolInsertPoint = {x, y};
    InsertSymbolOfKind(kind, rmInsertAtPoint);
    s.SymbolInsertPoint = saved;
    return s.SymbolCount > before ? s.SymbolCount : 0;
}

void SetSymbolLabelAt(int symbol, std::int32_t x, std::int32_t y) {
    PlacedSymbol* p = Sch().Symbols.Get(symbol);
    if (!p) return;
    p->TitleX = x;
    p->TitleY = y;
}

std::int32_t& IbisBufferDeviceCount() { return gBufferDevices; }

PinToRlcResult ConvertPinToRlc(const PinToRlcRequest& request) {
    if (request.SelectedIndex < 0) return {"Select a pin in the list first.", {}};
    const std::int32_t x0 = 0, y0 = BelowDrawing(true);
    std::vector<std::string> notes;
    const IbisPinRow& row = request.Row;
    const std::string& pin = row[0];
    const std::string& signal = row[1];
    const std::string& model = row[2];
    const std::string titlePart = Str(request.SelectedIndex);

    // The values first: one that is no number places nothing.
    std::string refusal;
    const std::string r = PinElementValue(row[3], request.PackageR, "R", pin, notes, refusal);
    const std::string l = PinElementValue(row[4], request.PackageL, "L", pin, notes, refusal);
    const std::string c = PinElementValue(row[5], request.PackageC, "C", pin, notes, refusal);
    const int m = FindIbisModel(model);
    const IbisModel& mod = Ibis().Models[static_cast<size_t>(m)];
    std::string ccomp;
    if (IsNotAvailable(mod.CComp)) {
        notes.push_back("C_comp of model " + model + " is NA in the IBIS file: the capacitor is left out.");
    } else if (!PinNumberText(mod.CComp, 'C', ccomp) && refusal.empty()) {
        refusal = "C_comp of model " + model + " of pin " + pin + " is \"" + mod.CComp +
                  "\", not a number: the pin is not converted.";
    }
    if (!refusal.empty()) return {refusal, {}};

    Text(x0 + 30, y0 + kRlcHeadingRise, signal + "(" + model + ") - Pin " + pin);
    PlaceConnector(x0, y0, signal);
    PlacePinRlcChain(x0, y0, signal, r, l, c, true);
    // The buffer devices stand side by side between the C_comp branch and the die
    // node labels, one column each, so that their names, sizes and pin names
    // keep clear of one another.
    const bool withModel = m > 0;
    const int devices = (withModel && request.Clamps ? (mod.PowerClamp.Count > 0) + (mod.GndClamp.Count > 0) : 0) +
                        (withModel && request.Transistors ? (mod.Pulldown.Count > 0) + (mod.Pullup.Count > 0) : 0);
    const std::int32_t firstColumn = x0 + 120;
    const std::int32_t xe = devices == 0 ? x0 + 100 : firstColumn + DeviceColumnStep * (devices - 1) + 50;
    Wire(x0 + 60, y0, xe, y0);
    PlaceNodeArrow(xe, y0, signal + "_die");
    PlaceCapacitorBranch(x0 + 50, y0, ccomp, "Ccomp_" + signal, false);
    Wire(x0 + 60, y0 + 20, xe, y0 + 20);
    PlaceNodeArrow(xe, y0 + 20, "vsub");

    // Devices between the pad (y0) and the I/O supply above it (y0 - 20), or the
    // substrate below it (y0 + 20), each in the next free column.
    std::int32_t column = firstColumn - DeviceColumnStep;
    const auto next = [&] {
        column += DeviceColumnStep;
        Wire(x0 + 50, y0, column, y0);
        return column;
    };
    bool upperRail = false;
    const auto upper = [&] {
        Wire(column, y0 - 20, xe, y0 - 20);
        if (!upperRail) PlaceNodeArrow(xe, y0 - 20, "vddio");
        upperRail = true;
    };
    const auto lower = [&] { Wire(x0 + 60, y0 + 20, column, y0 + 20); };
    if (withModel && request.Clamps) {
        if (mod.PowerClamp.Count > 0) {
            PlaceBufferDevice(next(), y0 - 20, BufferDevice::PowerClamp, "CLAMP", titlePart);
            upper();
        }
        if (mod.GndClamp.Count > 0) {
            PlaceBufferDevice(next(), y0, BufferDevice::GndClamp, "CLAMP", titlePart);
            lower();
        }
    }
    if (withModel && request.Transistors) {
        // The pull-down transistor ties the pad to the substrate, the pull-up to the
        // I/O supply.
        if (mod.Pulldown.Count > 0) {
            const std::string w = FixedDot(mod.PulldownCurrent * 1000, 4, 2);
            PlaceBufferDevice(next(), y0, BufferDevice::PullDown, w + "U", w);
            lower();
        }
        if (mod.Pullup.Count > 0) {
            const std::string w = FixedDot(mod.PullupCurrent * 1000, 4, 2);
            PlaceBufferDevice(next(), y0 - 20, BufferDevice::PullUp, w + "U", w);
            upper();
        }
    }
    std::string notice;
    for (const std::string& n : notes) notice += (notice.empty() ? "" : "\n") + n;
    return {{}, notice};
}

std::string ConvertSupplyToRlc(const std::string& supply, const std::string& r, const std::string& l,
                               const std::string& c, const std::vector<IbisPinRow>& pins) {
    if (supply.empty()) return "Choose a supply in the list first.";
    const std::int32_t x0 = 0, y0 = BelowDrawing(false);
    const int connector = PlaceConnector(x0, y0, supply);
    if (connector != 0) Sch().Symbols[connector].Title = ShortText(supply);
    PlacePinRlcChain(x0, y0, supply, r, l, c, true);
    const int k = SupplyPinCount(pins, supply);
    Text(x0, y0 + kRlcHeadingRise, "(" + Str(k) + " pins with model name \"" + supply + "\")");
    MergeParallelValues(k);
    return {};
}

std::string MergedParallelValue(std::int32_t kind, const std::string& value, int k) {
    std::string v = value;
    double x = 0;
    bool ok = false;
    switch (kind) {
    case skCapacitor:
        if (EndsWithEither(v, 'F', 'f')) v.back() = ' ';
        ParseSpiceReal(v, x, ok, 0, 1.0, 1e-12);
        return ok ? FixedDot(k * x * 1e12, 5, 2) + "p" : value + "*" + Str(k);
    case skResistor:
        ParseSpiceReal(v, x, ok, 0, 1e9, 1.0);
        return ok ? FixedDot(x / k, 5, 3) : value + "/" + Str(k);
    case skInductor:
        if (EndsWithEither(v, 'H', 'h')) v.back() = ' ';
        ParseSpiceReal(v, x, ok, 0, 1.0, 1e-9);
        return ok ? FixedDot(x / k * 1e9, 5, 2) + "n" : value + "/" + Str(k);
    default: return value;
    }
}

void MergeParallelValues(int k) {
    SchematicState& s = Sch();
    if (k <= 0 || s.SymbolCount < 4) return;
    for (int i = std::max(1, s.SymbolCount - 4); i <= s.SymbolCount; ++i) {
        PlacedSymbol* p = s.Symbols.Get(i);
        if (!p) continue;
        p->Props[1] = ShortText(MergedParallelValue(p->Kind, p->Props[1], k));
    }
}
