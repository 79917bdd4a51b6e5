/*
 * Undoes the last editor action and gives newly placed symbols their numbered names.
 * LastActionKind, set elsewhere in the editor, picks the way back: undelete by UndeleteMark, drop
 * wires beyond WireMark, deactivate the last text or symbol, move the group back by UndoOffset, or
 * purge a copied group. StartUndeleteRecord must run before a delete sets its marks. After each
 * undo the kind is cleared, so a second undo only reports that none is available. AutoNameSymbol
 * names the symbol in slot SymbolCount from NamingRules, with one counter per family in
 * NamingCounters and numbers already taken skipped.
 */
#include "schematic/undo_naming.h"

#include "schematic/messages.h"
#include "schematic/symbol_kinds.h"
#include "schematic/tables.h"
#include "schematic/view_commands.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

using i64 = std::int64_t;

// Naming families: kinds of one family share a counter.
enum Family {
    fmIO, fmTLine, fmInterco, fmLossyInterco, fmCapacitor, fmResistor, fmInductor, fmRfi, fmMutual,
    fmCurrentSource, fmVoltageSource, fmBElement, fmSine, fmPwl, fmDiode, fmDisplay, fmPad, fmLight,
    fmSPort, fmTdr, fmOscilloscope, fmEyeDiagram, fmCurrentProbe, fmDiffProbe, fmCMVoltageProbe,
    fmRatioProbe, fmCMCurrentProbe, fmDMCurrentProbe, fmNmosAlpha, fmPmosAlpha, fmNpn, fmPnp,
    fmBufferOut, fmBufferIn, fmBufferDiffOut, fmBufferDiffIn, fmSwitch, fmSubcircuit, FamilyCount
};
// Each family indexes NamingCounters, so the array must have a slot for every family.
static_assert(FamilyCount <= static_cast<int>(std::tuple_size_v<decltype(SchematicState::NamingCounters)>));

// What the renaming does to the pins besides the symbol's name.
enum class PinNaming {
    None,
    Pin1,        // pin 1 named like the library name gets the number too
    Pin1Out,     // pin 1 "out" gets the number
    FirstFour,   // pins 1 to 4 become the new name followed by 1 to 4
    FirstEight,  // pins 1 to 8 likewise
};

struct NamingRule {
    SymbolKindType kind;
    Family family;
    const char* libraryName;  // the name a symbol carries until it is named
    const char* prefix;
    PinNaming pins;
};

// Kinds that share a family share a counter. After "Res" becomes R1, a placed "rhf" advances the
// same counter and becomes rhf2. The same holds for capacitors and capacitor HF, for Vcvs with
// voltage sources and for Vcis with current sources.
constexpr NamingRule NamingRules[] = {
    {skIO, fmIO, "io", "io", PinNaming::Pin1},
    {skTLine, fmTLine, "tl", "tl", PinNaming::None},
    {skRlc, fmTLine, "rlc", "rlc", PinNaming::None},
    {skInterco, fmInterco, "Interco", "Interco", PinNaming::None},
    {skLossyInterco, fmLossyInterco, "LossyInterco", "LossyInterco", PinNaming::None},
    {skCapacitorHF, fmCapacitor, "chf", "chf", PinNaming::None},
    {skResistorHF, fmResistor, "rhf", "rhf", PinNaming::None},
    {skInductorHF, fmInductor, "lhf", "lhf", PinNaming::None},
    {skRfi, fmRfi, "rfi", "rfi", PinNaming::Pin1},
    {skResistor, fmResistor, "Res", "R", PinNaming::None},
    {skCapacitor, fmCapacitor, "Capa", "C", PinNaming::None},
    {skInductor, fmInductor, "Self", "L", PinNaming::None},
    {skMutual, fmMutual, "K", "K", PinNaming::None},
    {skCurrentSource, fmCurrentSource, "I1", "I", PinNaming::None},
    {skVoltageSource, fmVoltageSource, "VSource", "V", PinNaming::None},
    {skVcvs, fmVoltageSource, "Vcvs", "V", PinNaming::None},
    {skVcis, fmCurrentSource, "Vcis", "I", PinNaming::None},
    {skBElement, fmBElement, "B", "B", PinNaming::None},
    {skSine, fmSine, "sinus", "sinus", PinNaming::FirstEight},
    {skPwl, fmPwl, "pwl", "pwl", PinNaming::Pin1},
    {skDiode, fmDiode, "diode", "diode", PinNaming::FirstFour},
    {skDisplay, fmDisplay, "display", "display", PinNaming::FirstEight},
    {skPad, fmPad, "pad", "pad", PinNaming::Pin1},
    {skLight, fmLight, "light", "light", PinNaming::Pin1Out},
    {skSParamPort, fmSPort, "Sport", "Sport", PinNaming::None},
    {skTdr, fmTdr, "TDR", "TDR", PinNaming::None},
    {skDigitalOscillo, fmOscilloscope, "DigOscillo", "DigOscillo", PinNaming::None},
    {skEyeDiagram, fmEyeDiagram, "EyeDiag", "EyeDiag", PinNaming::None},
    {skCurrentProbe, fmCurrentProbe, "ProbeI", "ProbeI", PinNaming::None},
    {skDiffVoltageProbe, fmDiffProbe, "ProbeVdiff", "ProbeVdiff", PinNaming::None},
    {skCommonModeVoltageProbe, fmCMVoltageProbe, "ProbeVCM", "ProbeVCM", PinNaming::None},
    {skVoltageRatioProbe, fmRatioProbe, "ProbeVratio", "ProbeVratio", PinNaming::None},
    {skCommonModeCurrentProbe, fmCMCurrentProbe, "ProbeICM", "ProbeICM", PinNaming::None},
    {skDiffModeCurrentProbe, fmDMCurrentProbe, "ProbeIDM", "ProbeIDM", PinNaming::None},
    {skNmosAlpha, fmNmosAlpha, "MNA", "MNA", PinNaming::None},
    {skPmosAlpha, fmPmosAlpha, "MPA", "MPA", PinNaming::None},
    {skNpn, fmNpn, "QN", "QN", PinNaming::None},
    {skPnp, fmPnp, "QP", "QP", PinNaming::None},
    {skBufferOut, fmBufferOut, "BufferOut", "BufferOut", PinNaming::None},
    {skBufferIn, fmBufferIn, "BufferIn", "BufferIn", PinNaming::None},
    {skBufferDiffOut, fmBufferDiffOut, "BufferDiffOut", "BufferDiffOut", PinNaming::None},
    {skBufferDiffIn, fmBufferDiffIn, "BufferDiffIn", "BufferDiffIn", PinNaming::None},
    {skSwitch, fmSwitch, "S", "S", PinNaming::None},
};

// Whether a symbol slot other than `except` carries the name.
bool NameUsedByOther(const std::string& name, int except) {
    // Scans slots 1..SymbolCount without testing Active, so a deleted record still holding its
    // name counts as a use. Every slot in that range must hold a record.
    const SchematicState& s = Sch();
    for (int i = 1; i <= s.SymbolCount; ++i)
        if (i != except && s.Symbols[i].SymbolName == name) return true;
    return false;
}

// Advances the family's counter and then on past every number whose name
// prefix + number another symbol already has. Returns the number.
std::int32_t NextFreeNumber(Family family, const std::string& prefix, int symbol) {
    // The counter is advanced before testing, so it always ends on the number returned. With the
    // counter at 0 and an R1 already loaded, R1 is found taken and R2 is returned, leaving the
    // counter at 2.
    std::int32_t& counter = Sch().NamingCounters[static_cast<size_t>(family)];
    ++counter;
    while (NameUsedByOther(NumberedName(prefix, counter), symbol)) ++counter;
    return counter;
}

// Rounds the magnitude up to a multiple of 5 and keeps the sign: 7 gives 10, -3 gives -5, 5 stays
// 5 and 0 stays 0. The 64-bit magnitude keeps the negation of the most negative int32 from
// overflowing.
std::int32_t RoundAwayToFive(std::int32_t v) {
    const i64 a = v < 0 ? -static_cast<i64>(v) : v;
    const i64 r = (a + 4) / 5 * 5;
    return static_cast<std::int32_t>(v < 0 ? -r : r);
}

// Shifts the title, both rectangles, every pin and every figure line by the negative offset; the
// SPICE lines and properties hold no coordinates here and are left alone.
void MoveSymbolBack(PlacedSymbol& p, std::int32_t dx, std::int32_t dy) {
    p.TitleX -= dx;
    p.TitleY -= dy;
    p.Rect = {p.Rect.x1 - dx, p.Rect.y1 - dy, p.Rect.x2 - dx, p.Rect.y2 - dy};
    p.Box = {p.Box.x1 - dx, p.Box.y1 - dy, p.Box.x2 - dx, p.Box.y2 - dy};
    for (int k = 1; k <= p.PinCount; ++k) {
        p.Pins[k].X -= dx;
        p.Pins[k].Y -= dy;
    }
    for (int k = 1; k <= p.FigureLineCount; ++k) {
        SymbolFigureLine& f = p.FigureLines[k];
        f = {f.X1 - dx, f.Y1 - dy, f.X2 - dx, f.Y2 - dy};
    }
}

void UndoGroupMove() {
    SchematicState& s = Sch();
    // Both components are rounded away from zero to a multiple of 5 before the group is moved back
    // by them.
    const std::int32_t dx = RoundAwayToFive(s.UndoOffset.x), dy = RoundAwayToFive(s.UndoOffset.y);
    for (int i = 1; i <= s.SymbolCount; ++i)
        if (s.Symbols[i].GroupMark != 0) MoveSymbolBack(s.Symbols[i], dx, dy);
    for (int i = 1; i <= s.WireCount; ++i) {
        SchematicWire& w = s.Wires[i];
        if (w.GroupMark == 0) continue;
        w.X1 -= dx, w.Y1 -= dy, w.X2 -= dx, w.Y2 -= dy;
    }
    for (int i = 1; i <= s.ContactCount; ++i) {
        SchematicContact& c = s.Contacts[i];
        if (c.GroupMark != 0) c.X -= dx, c.Y -= dy;
    }
    for (int i = 1; i <= s.TextCount; ++i) {
        SchematicText& t = s.Texts[i];
        if (t.GroupMark != 0) t.X -= dx, t.Y -= dy;
    }
    // The group marks are cleared once the move is undone, so a later group command starts from no
    // selection.
    ClearGroupMarks();
}

void UndoGroupCopy() {
    SchematicState& s = Sch();
    for (int i = 1; i <= s.SymbolCount; ++i) {
        PlacedSymbol& p = s.Symbols[i];
        // Each copied item is marked deleted and leaves the group.
        if (p.GroupMark != 0) p.Active = 0, p.GroupMark = 0;
    }
    for (int i = 1; i <= s.WireCount; ++i) {
        SchematicWire& w = s.Wires[i];
        if (w.GroupMark != 0) w.State = 0, w.GroupMark = 0;
    }
    for (int i = 1; i <= s.ContactCount; ++i) {
        SchematicContact& c = s.Contacts[i];
        if (c.GroupMark != 0) c.State = 0, c.GroupMark = 0;
    }
    for (int i = 1; i <= s.TextCount; ++i) {
        SchematicText& t = s.Texts[i];
        if (t.GroupMark != 0) t.Active = 0, t.GroupMark = 0;
    }
    // The purge then removes the copied items, together with anything else already inactive.
    PurgeDeletedItems();
}

// Brings back what the last delete removed; nothing deleted before it, no wire a
// merge removed and no picked group. Texts are not brought back.
void Undelete() {
    SchematicState& s = Sch();
    for (int i = 1; i <= s.ContactCount; ++i) {
        SchematicContact& c = s.Contacts[i];
        // Only an item that still carries the mark of the last delete and is still deleted comes
        // back. The mark is cleared on every item, so a second undelete brings back nothing.
        if (c.UndeleteMark != 0 && c.State == 0) c.State = 1;
        c.UndeleteMark = 0;
    }
    for (int i = 1; i <= s.WireCount; ++i) {
        SchematicWire& w = s.Wires[i];
        if (w.UndeleteMark != 0 && w.State == 0) w.State = 1;
        w.UndeleteMark = 0;
    }
    for (int i = 1; i <= s.SymbolCount; ++i) {
        PlacedSymbol& p = s.Symbols[i];
        if (p.UndeleteMark != 0 && p.Active == 0) p.Active = 1;
        p.UndeleteMark = 0;
        // Every pin of every symbol goes back to normal state, which also drops any marked or
        // in-error pin state.
        for (int k = 1; k <= p.PinCount; ++k) p.Pins[k].State = 1;
    }
}

}  // namespace

void StartUndeleteRecord() {
    SchematicState& s = Sch();
    s.LastActionKind = ukUndelete;
    // The marks are cleared so that only items the coming delete marks can be brought back;
    // calling this after the delete would lose them.
    for (int i = 1; i <= s.ContactCount; ++i) s.Contacts[i].UndeleteMark = 0;
    for (int i = 1; i <= s.WireCount; ++i) s.Wires[i].UndeleteMark = 0;
    for (int i = 1; i <= s.SymbolCount; ++i) s.Symbols[i].UndeleteMark = 0;
}

void UndoLastAction() {
    SchematicState& s = Sch();
    switch (s.LastActionKind) {
    case ukUndelete: Undelete(); break;
    case ukWiresAdded:
        // Every wire beyond WireMark, the count before the drawing, is marked deleted. With
        // WireMark 10 and WireCount 13, wires 11 to 13 go; the max keeps the first slot at 1 or
        // above.
        for (int i = std::max(s.WireMark + 1, 1); i <= s.WireCount; ++i) s.Wires[i].State = 0;
        break;
    case ukTextAdded:
        // The added text or symbol is taken to be the one in the last slot.
        if (s.TextCount >= 1) s.Texts[s.TextCount].Active = 0;
        break;
    case ukSymbolAdded:
        if (s.SymbolCount >= 1) s.Symbols[s.SymbolCount].Active = 0;
        break;
    case ukGroupMoved: UndoGroupMove(); break;
    case ukGroupCopied: UndoGroupCopy(); break;
    default: ShowStatus("Sorry, no undo available..."); break;
    }
    // Runs after every case, even when no undo was available: the offset is zeroed, the circuit is
    // no longer marked extracted, the record is emptied and the schematic is redrawn.
    s.UndoOffset = {0, 0};
    s.CircuitExtracted = false;
    s.LastActionKind = ukNone;
    RedrawSchematic();
}

void AutoNameSymbol() {
    SchematicState& s = Sch();
    // Only the most recently added symbol, in slot SymbolCount, is named.
    if (s.SymbolCount < 1) return;
    const int index = s.SymbolCount;
    PlacedSymbol& p = s.Symbols[index];
    if (p.Kind == skNodeArrow) {
        // A node arrow is not numbered: its placeholder title "nc" takes the last node label
        // entered.
        if (p.Title == "nc") p.Title = s.LastNodeLabel;
        return;
    }
    if (p.Kind == skUserSubcircuit) {
        // A subcircuit is renamed when it has no name, when its name equals its title, or when
        // another slot already uses that name. Otherwise the counter still advances, so every
        // placed subcircuit uses up a number.
        const bool rename = p.SymbolName.empty() || p.SymbolName == p.Title || NameUsedByOther(p.SymbolName, index);
        if (rename)
            p.SymbolName = NumberedName("X", NextFreeNumber(fmSubcircuit, "X", index));
        else
            ++s.NamingCounters[fmSubcircuit];
        return;
    }
    for (const NamingRule& rule : NamingRules) {
        if (rule.kind != p.Kind) continue;
        std::int32_t n = 0;
        // Only a symbol still carrying its library name is renamed. A symbol that already has its
        // own name just advances the counter, and that number still serves for the pin naming
        // below.
        const bool rename = p.SymbolName == rule.libraryName;
        if (rename) {
            n = NextFreeNumber(rule.family, rule.prefix, index);
            p.SymbolName = NumberedName(rule.prefix, n);
        } else {
            n = ++s.NamingCounters[static_cast<size_t>(rule.family)];
        }
        // For a pad numbered 3, a pin 1 named "pad" becomes "pad3"; for a light, a pin 1 named
        // "out" becomes "out3".
        if (p.PinCount >= 1 && rule.pins == PinNaming::Pin1 && p.Pins[1].Name == rule.libraryName)
            p.Pins[1].Name = NumberedName(rule.libraryName, n);
        if (p.PinCount >= 1 && rule.pins == PinNaming::Pin1Out && p.Pins[1].Name == "out")
            p.Pins[1].Name = NumberedName("out", n);
        if (rename && (rule.pins == PinNaming::FirstFour || rule.pins == PinNaming::FirstEight)) {
            // Only after a rename: pins 1 up to 4 or 8, capped by PinCount, take the new name plus
            // the pin number. A diode named diode2 gets pins diode21 to diode24.
            const int last = std::min(p.PinCount, rule.pins == PinNaming::FirstFour ? 4 : 8);
            for (int k = 1; k <= last; ++k) p.Pins[k].Name = NumberedName(p.SymbolName, k);
        }
        // Placing an RFI symbol switches the analysis kind to transient.
        if (p.Kind == skRfi) s.AnalysisKind = akTransient;
        return;
    }
}

// Slot 0 never holds a symbol, so every slot is checked.
bool SymbolNameInUse(const std::string& name) { return NameUsedByOther(name, 0); }

std::string MakeUniqueSymbolName(const std::string& name) {
    if (!SymbolNameInUse(name)) return name;
    size_t letters = 0;
    while (letters < name.size() && Sch().LetterChars.test(static_cast<unsigned char>(name[letters]))) ++letters;
    const std::string prefix = letters == 0 ? std::string("Sym_") : name.substr(0, letters);
    // Returns the first of prefix1 to prefix999 that no slot uses. If all are taken, prefix1000 is
    // returned without being tested.
    for (int i = 1; i < 1000; ++i) {
        const std::string candidate = NumberedName(prefix, i);
        if (!SymbolNameInUse(candidate)) return candidate;
    }
    return NumberedName(prefix, 1000);
}

// After this, the next name in each family starts again at 1, though names already in use are
// still skipped.
void ResetNamingCounters() { Sch().NamingCounters.fill(0); }

// Appends n in plain decimal with no padding: ("X", 12) gives "X12".
std::string NumberedName(std::string prefix, long long n) {
    prefix += std::to_string(n);
    return prefix;
}
