/*
 * Describes, for each symbol kind, which of a placed symbol's numbered properties, pin names or
 * title a properties-dialog control edits, and how its text is encoded. Small constexpr builders
 * fill PropertySlot records; one slot array per kind is listed in Tabs under that kind. The
 * lookups find a kind's tab and the slots on a page. PrepareForOpening and OpeningText turn stored
 * texts into what the dialog shows. StoreSlots walks the same slots in table order, turning
 * control states from the caller's SlotInputs into texts, so a later slot of the same property
 * overwrites an earlier one.
 */
#include "mainwindow/symbol_slots.h"

#include "schematic/tables.h"
#include "schematic/technology.h"
#include "util/eng_number.h"
#include "util/errors.h"

#include <array>

namespace {

// Builders of table rows.
constexpr PropertySlot F(int prop, const char* label, const char* unit, const char* meaning) {
    // The base row: a plain Field slot on the whole tab with no choices, guard or rules; every
    // other builder starts from it and changes a few members.
    PropertySlot s;
    s.Prop = prop;
    s.Label = label;
    s.Unit = unit;
    s.Meaning = meaning;
    return s;
}
constexpr PropertySlot OnPage(const char* page, PropertySlot s) {
    s.Page = page;
    return s;
}
// A check box; tickedForOther: a text that is neither code shows it ticked.
constexpr PropertySlot Chk(int prop, const char* label, std::span<const SlotChoice> codes, bool tickedForOther,
                           const char* meaning) {
    // Codes must list the ticked code first and the unticked second. OtherChoice 0 makes a
    // non-code text open as ticked, and 1 as unticked.
    PropertySlot s = F(prop, label, "", meaning);
    s.Form = SlotForm::Check;
    s.Choices = codes;
    s.OtherChoice = tickedForOther ? 0 : 1;
    return s;
}
constexpr PropertySlot Pick(int prop, const char* label, std::span<const SlotChoice> items, int other,
                            const char* meaning) {
    // other is the item shown for a text that is no code; -1 keeps the item shown before.
    PropertySlot s = F(prop, label, "", meaning);
    s.Form = SlotForm::Choice;
    s.Choices = items;
    s.OtherChoice = other;
    return s;
}
constexpr PropertySlot PageCode(std::span<const SlotChoice> pages, int other) {
    // Every page selector built here lives in property 9 with an empty label. StoreSlots writes it
    // from the page in front rather than from a control's choice.
    PropertySlot s = Pick(9, "", pages, other, "page in front");
    s.PageSelector = true;
    return s;
}
constexpr PropertySlot Fix(int prop, const char* text, const char* meaning) {
    // The empty label means no GuardOf lookup ever resolves to this slot. StoreSlots writes text
    // whatever the user did.
    PropertySlot s = F(prop, "", "", meaning);
    s.Form = SlotForm::Fixed;
    s.FixedText = text;
    return s;
}
constexpr PropertySlot As(SlotForm form, PropertySlot s) {
    s.Form = form;
    return s;
}
constexpr PropertySlot Opening(OpenRule rule, const char* def, PropertySlot s) {
    s.Open = rule;
    s.Default = def;
    return s;
}
constexpr PropertySlot Guarded(const char* guard, const char* code, bool keep, PropertySlot s) {
    // guard is compared with other slots' Label in the same tab. code is only used when that
    // control is a Choice. keep decides whether an unguarded slot is skipped (true) or emptied
    // (false) on OK.
    s.Guard = guard;
    s.GuardCode = code;
    s.KeepUnlessGuard = keep;
    return s;
}
constexpr PropertySlot Models(const char* list, const char* def, PropertySlot s) {
    // def is also written to Default, so a later Opening() on the same slot would override it.
    s.ModelList = list;
    s.Default = def;
    return s;
}
constexpr PropertySlot Stored(StoreRule rule, PropertySlot s) {
    // Only EngNumber and ZeroWhenBlank change behaviour: StoredTextValid checks the first, and
    // StoreSlots applies the second.
    s.Store = rule;
    return s;
}

// Codes of check boxes: {ticked, unticked}.
constexpr SlotChoice On1Off0[] = {{"1", ""}, {"0", ""}};
// Unlike On1Off0, the unticked code here is "2", so a stored "0" is no code and falls to
// OtherChoice.
constexpr SlotChoice On1Off2[] = {{"1", ""}, {"2", ""}};
// The unticked code is the empty string, so an empty property opens unticked.
constexpr SlotChoice ScanCodes[] = {{"scan", ""}, {"", ""}};
constexpr SlotChoice LossCodes[] = {{"+", ""}, {"-", ""}};
constexpr SlotChoice ModuleCodes[] = {{"m", ""}, {"x", ""}};
constexpr SlotChoice PhaseCodes[] = {{"p", ""}, {"x", ""}};
constexpr SlotChoice RealCodes[] = {{"r", ""}, {"x", ""}};
constexpr SlotChoice ImagCodes[] = {{"i", ""}, {"x", ""}};

// Sources.
constexpr const char* PulsePage = "Pulse parameters";
constexpr const char* SinePage = "Sine Parameters";
constexpr const char* SimplePage = "Simple";
constexpr const char* PwlPage = "Piece-Wise Linear";
// The order of SourcePages is the order the tab shows its pages, which differs from the order of
// the page codes below.
constexpr const char* SourcePages[] = {PulsePage, SinePage, SimplePage, PwlPage};

// Page codes of the voltage source: a text that is no code opens on item 0, the Simple page. In
// its slot table, the whole-tab prop 1 comes before the pulse page's prop 1. With the pulse page
// in front, StoreSlots writes the DC field first, then the V1 field, so V1's text is what stays.
constexpr SlotChoice VsrcPageCodes[] = {{"0", SimplePage}, {"1", PulsePage}, {"2", SinePage}, {"3", PwlPage}};
// The current source uses other codes for the same pages and OtherChoice -1. An unknown code there
// keeps whatever page was in front; its table reuses prop 3 for the DC value, I0 and the sine
// offset.
constexpr SlotChoice IsrcPageCodes[] = {{"1", PulsePage}, {"2", PwlPage}, {"3", SinePage}, {"4", SimplePage}};

// The supply's only property is filled by PrepareForOpening when it is empty.
constexpr PropertySlot SupplySlots[] = {
    Opening(OpenRule::SupplyWhenEmpty, "", F(1, "Value (V) :", "V", "supply voltage")),
};

// In the order OK stores them: on the pulse page "V1 (V):" replaces the DC value.
constexpr PropertySlot VsrcSlots[] = {
    F(1, "Value (V) :", "V", "DC value"),
    F(2, "Amplitude (V):", "V", "AC amplitude"),
    F(3, "Phase (degree) :", "degree", "AC phase"),
    PageCode(VsrcPageCodes, 0),
    OnPage(PulsePage, F(4, "TD (ns):", "ns", "pulse delay")),
    OnPage(PulsePage, F(5, "TR(ns):", "ns", "rise time")),
    OnPage(PulsePage, F(6, "TF(ns):", "ns", "fall time")),
    OnPage(PulsePage, F(7, "PW(ns):", "ns", "pulse width")),
    OnPage(PulsePage, F(8, "Period (ns):", "ns", "period")),
    OnPage(PulsePage, Opening(OpenRule::DefaultWhenBlank, "0.0", F(10, "V0 (V) :", "V", "first pulse level"))),
    OnPage(PulsePage, F(1, "V1 (V):", "V", "second pulse level")),
    OnPage(SinePage, F(4, "VO (V):", "V", "sine offset")),
    OnPage(SinePage, F(5, "Va(V):", "V", "sine amplitude")),
    OnPage(SinePage, F(6, "Freq(MHz):", "MHz", "sine frequency")),
    OnPage(SinePage, F(7, "TD (ns):", "ns", "sine delay")),
    OnPage(SinePage, F(8, "Theta:", "", "damping factor")),
    OnPage(PwlPage, F(4, "Described in file :", "", "PWL file name")),
    OnPage(PwlPage, Fix(5, "0", "unused")),
    OnPage(PwlPage, Fix(6, "0", "unused")),
    OnPage(PwlPage, Fix(7, "0", "unused")),
    OnPage(PwlPage, Fix(8, "0", "unused")),
};

// On the pulse page the first level and on the sine page the offset replace the DC value.
constexpr PropertySlot IsrcSlots[] = {
    F(3, "Value (A) :", "A", "DC value"),
    F(2, "Amplitude (A):", "A", "AC amplitude"),
    F(11, "Phase (degree) :", "degree", "AC phase"),
    PageCode(IsrcPageCodes, -1),
    OnPage(PulsePage, F(1, "I1 (A) :", "A", "second pulse level")),
    OnPage(PulsePage, F(3, "I0 (A) :", "A", "first pulse level")),
    OnPage(PulsePage, F(4, "TD (ns):", "ns", "pulse delay")),
    OnPage(PulsePage, F(5, "TR(ns):", "ns", "rise time")),
    OnPage(PulsePage, F(6, "TF(ns):", "ns", "fall time")),
    OnPage(PulsePage, F(7, "PW(ns):", "ns", "pulse width")),
    OnPage(PulsePage, F(8, "Period (ns):", "ns", "period")),
    OnPage(SinePage, F(1, "Ia(A):", "A", "sine amplitude")),
    OnPage(SinePage, F(3, "IO (A):", "A", "sine offset")),
    OnPage(SinePage, F(4, "Td(ns):", "ns", "sine delay")),
    OnPage(SinePage, F(5, "Theta:", "", "damping factor")),
    OnPage(SinePage, F(8, "Freq(MHz):", "MHz", "sine frequency")),
    OnPage(PwlPage, F(4, "Described in file :", "", "PWL file name")),
};

// Only the DC offset has a store rule: a blank text becomes "0" on OK, while the other fields are
// stored exactly as typed.
constexpr PropertySlot RfiSlots[] = {
    F(1, "Frequency (MHz):", "MHz", "RF frequency"),
    F(2, "Initial RF Voltage (V) :", "V", "RF amplitude at the start"),
    F(3, "Final RF Voltage (V) :", "V", "RF amplitude at the end"),
    F(4, "Duration (us) :", "us", "duration of the ramp"),
    F(5, "Output res. (Ohm):", "Ohm", "output resistance"),
    Stored(StoreRule::ZeroWhenBlank, F(6, "DC offset (V):", "V", "DC offset")),
};

// Shown only: OK stores nothing for this kind.
constexpr const char* AvPulse = "pulse";
constexpr const char* AvDoubleExp = "double exponent";
constexpr const char* AvGauss = "gaussian pulse";
constexpr const char* AvTable = "tabulated source";
constexpr const char* AvDirac = "Dirac";
// Page captions of the ShowOnly source; they double as the Page of its slots below.
constexpr const char* AvPages[] = {AvPulse, AvDoubleExp, AvGauss, AvTable, AvDirac};
constexpr SlotChoice AvPageCodes[] = {{"1", AvPulse}, {"2", AvDoubleExp}, {"3", AvGauss}, {"4", AvTable}, {"5", AvDirac}};
// Combines OnPage with ShowOnly, so StoreSlots skips every such slot and SlotText is only read for
// display.
constexpr PropertySlot Shown(const char* page, PropertySlot s) { return OnPage(page, As(SlotForm::ShowOnly, s)); }
// Property 2 selects the page, not property 9, and the selector is itself ShowOnly. PageOnOpening
// still uses it, but OK never writes it.
constexpr PropertySlot AvPageSlot() {
    PropertySlot s = As(SlotForm::ShowOnly, Pick(2, "", AvPageCodes, -1, "page in front"));
    s.PageSelector = true;
    return s;
}
// Each page reuses props 3 onward with a different meaning. For example, prop 3 is the pulse
// amplitude on one page and the table file name on another.
constexpr PropertySlot AvSourceSlots[] = {
    Shown("", F(1, "Value (ohm) :", "Ohm", "serial resistance")),
    AvPageSlot(),
    Shown(AvPulse, F(3, "Amplitude (V):", "V", "amplitude")),
    Shown(AvPulse, F(4, "TD (ns):", "ns", "delay")),
    Shown(AvPulse, F(5, "TR(ns):", "ns", "rise time")),
    Shown(AvPulse, F(6, "PW(ns):", "ns", "pulse width")),
    Shown(AvPulse, F(7, "TF(ns):", "ns", "fall time")),
    Shown(AvDoubleExp, F(3, "AO (V):", "V", "amplitude")),
    Shown(AvDoubleExp, F(4, "Alpha:", "", "alpha")),
    Shown(AvDoubleExp, F(5, "Beta:", "", "beta")),
    Shown(AvDoubleExp, F(6, "Thau:", "", "time constant")),
    Shown(AvGauss, F(3, "AO (V):", "V", "amplitude")),
    Shown(AvGauss, F(4, "Thau:", "", "time constant")),
    Shown(AvGauss, F(5, "T0:", "", "centre time")),
    Shown(AvTable, F(3, "Described in file :", "", "table file name")),
    Shown(AvDirac, F(3, "AO (V):", "V", "amplitude")),
    Shown(AvDirac, F(4, "Thau:", "", "time constant")),
};

// Controlled and behavioural elements.
constexpr PropertySlot VcvsSlots[] = {F(1, "Voltage source Gain:", "", "voltage gain")};
constexpr PropertySlot VcisSlots[] = {F(1, "Current source transconductance (S):", "S", "transconductance")};
constexpr PropertySlot OpAmpSlots[] = {F(1, "Gain : ", "", "gain")};
// The meaning text says %1 to %4 stand for pin nodes; nothing in this file substitutes them.
constexpr PropertySlot BElementSlots[] = {
    F(1, "Source description: ", "", "V=EXPR or I=EXPR; %1 to %4 stand for the nodes of pins 1 to 4")};
constexpr PropertySlot InitialConditionSlots[] = {F(1, "Initial Condition (V) : ", "V", "initial voltage")};

// Passive components.
constexpr const char* TempModelCheck = "Temperature dependent using model ";
// Prop 3's slot is guarded by the check box whose Label equals TempModelCheck. It opens showing
// "RMODEL" unless that box opens ticked. On OK an unticked box empties prop 3, because keep is
// false.
constexpr PropertySlot ResistorSlots[] = {
    F(1, "Value (Ohm):", "Ohm", "resistance"),
    Chk(2, TempModelCheck, On1Off0, false, "temperature model used"),
    Guarded(TempModelCheck, nullptr, false, Opening(OpenRule::DefaultUnlessGuard, "RMODEL", F(3, "", "", "model name"))),
};
// Same pattern as the resistor, with "CMODEL" as the default model name.
constexpr PropertySlot CapacitorSlots[] = {
    F(1, "Value (F):", "F", "capacitance"),
    Chk(2, TempModelCheck, On1Off0, false, "temperature model used"),
    Guarded(TempModelCheck, nullptr, false, Opening(OpenRule::DefaultUnlessGuard, "CMODEL", F(3, "", "", "model name"))),
};

constexpr const char* ScanCheck = "Assign [X,Y] coordinates for near-field scanning prediction";
// Scan coordinates use keep = true: with the scan box unticked, OK leaves props 3 to 9 as they
// were instead of clearing them.
constexpr PropertySlot Scan(PropertySlot s) { return Guarded(ScanCheck, nullptr, true, s); }
constexpr PropertySlot InductorSlots[] = {
    F(1, "Value (Henry) :", "H", "inductance"),
    Chk(2, ScanCheck, ScanCodes, false, "coordinates for the near-field scan"),
    Scan(F(3, "X_Start (mm) :", "mm", "start x")),
    Scan(F(4, "Y_Start (mm) :", "mm", "start y")),
    Scan(F(5, "X_Stop (mm) :", "mm", "end x")),
    Scan(F(6, "Y_Stop (mm) :", "mm", "end y")),
    // An element new to the scan starts at the scan's first dipole altitude.
    Scan(Opening(OpenRule::DefaultWhenBlank, "1", F(7, "Altitude (mm):", "mm", "start height"))),
    Scan(F(8, "Z_Stop (mm) :", "mm", "end height; the start height on the plane XY")),
    Scan(Opening(OpenRule::DefaultWhenBlankOrZero, "0.5", F(9, "Width (mm) :", "mm", "conductor width"))),
};

// Both coupled-inductor fields leave their control untouched (OpeningText returns nullopt) unless
// the text starts with an uppercase L.
constexpr PropertySlot MutualSlots[] = {
    Opening(OpenRule::OnlyWhenStartsWithL, "", F(1, "L1 :", "", "first coupled inductor")),
    Opening(OpenRule::OnlyWhenStartsWithL, "", F(2, "L2 :", "", "second coupled inductor")),
    F(3, "Coupling:", "", "coupling coefficient"),
};
// Per the meaning texts, a "0.0" value marks the element absent; this file stores the typed text
// without checking it.
constexpr PropertySlot LoadSlots[] = {
    F(1, "User's R:", "Ohm", "load resistance to node 0; \"0.0\" absent"),
    F(2, "User's C:", "F", "load capacitance to node 0; \"0.0\" absent"),
};
constexpr PropertySlot ResistorHFSlots[] = {
    F(1, "Resistance R0 (Ohm):", "Ohm", "resistance"),
    F(2, "Parasitic serial inductance Ls (H):", "H", "serial inductance"),
    F(3, "Parasitic parallel capacitance Cp (F):", "F", "parallel capacitance"),
};
constexpr PropertySlot CapacitorHFSlots[] = {
    F(1, "Parasitic serial resistance Rs (Ohm):", "Ohm", "serial resistance"),
    F(2, "Parasitic serial inductance Ls (H):", "H", "serial inductance"),
    F(3, "Capacitance C0 (F):", "F", "capacitance"),
};
constexpr PropertySlot InductorHFSlots[] = {
    F(1, "Parasitic serial resistance (Ohm):", "Ohm", "serial resistance"),
    F(2, "Inductance L0 (H):", "H", "inductance"),
    F(3, "Parasitic parallel capacitance (F):", "F", "parallel capacitance"),
    F(4, "Parasitic parallel resistance (Ohm):", "Ohm", "parallel resistance"),
};

// Lines and interconnects.
constexpr PropertySlot TLineSlots[] = {
    F(1, "Z0 (Ohm)", "Ohm", "characteristic impedance"),
    F(2, "Delay (ns):", "ns", "delay"),
};
constexpr SlotChoice CouplerModes[] = {{"0", "Power"}, {"1", "Voltage"}};
// Prop 5 opens as "Power" for any text that is not "0" or "1".
constexpr PropertySlot CouplerSlots[] = {
    F(1, "Z0 (Ohm) :", "Ohm", "characteristic impedance"),
    F(2, "Td (ns) :", "ns", "delay"),
    Chk(3, "Show forward wave", On1Off0, false, "forward wave shown"),
    Chk(4, "Show Reflected wave", On1Off0, false, "reflected wave shown"),
    Pick(5, "", CouplerModes, 0, "power or voltage"),
};
constexpr PropertySlot RlcSlots[] = {
    F(1, "R (Ohm):", "Ohm", "resistance"),
    F(2, "L (nH):", "nH", "inductance"),
    F(3, "C (pF):", "pF", "capacitance, placed at both ends"),
    F(4, "Length (mm):", "mm", "length"),
};

// One builder serves both interconnect kinds, so their first 13 rows stay identical.
template <bool Lossy>
constexpr auto IntercoSlots() {
    // In the lossy variant, L and C must parse as engineering numbers before OK stores them; the
    // plain variant stores any text.
    constexpr StoreRule lc = Lossy ? StoreRule::EngNumber : StoreRule::AsTyped;
    // With 17 elements only the first 13 come from this list; the last four start as default slots
    // and are filled below. The length is ReadOnly, so OK writes back the text the field holds.
    // Prop 5 is always written as "1". Prop 13's OffUnlessCode makes PrepareForOpening rewrite any
    // text other than "1" or "0" to "0".
    std::array<PropertySlot, Lossy ? 17 : 13> s{
        F(1, "Rdc (Ohm):", "Ohm", "DC resistance"),
        Stored(lc, F(2, "L (nH):", "nH", "inductance")),
        Stored(lc, F(3, "C (pF):", "pF", "capacitance")),
        As(SlotForm::ReadOnly, F(4, "Length (mm):", "mm", "length computed from the coordinates")),
        Fix(5, "1", "factor of the near-field scan"),
        F(6, "X start (mm):", "mm", "start x"),
        F(7, "X stop (mm):", "mm", "end x"),
        F(8, "Ystart (mm):", "mm", "start y"),
        F(9, "Y stop (mm):", "mm", "end y"),
        F(10, "Z start (mm):", "mm", "start z"),
        F(11, "Z stop (mm):", "mm", "end z"),
        F(12, "Width (mm):", "mm", "width"),
        Opening(OpenRule::OffUnlessCode, "",
                Chk(13, "Allow near field scan computation", On1Off0, false, "near-field scan computed")),
    };
    // Indices 13 to 16 are the array tail left default-initialised above. The thickness is
    // read-only like the length.
    if constexpr (Lossy) {
        s[13] = As(SlotForm::ReadOnly, F(14, "Thickness (mm):", "mm", "thickness"));
        s[14] = F(15, "Conductivity (MS/m)", "MS/m", "conductivity");
        s[15] = F(16, "Loss tangent", "", "loss tangent");
        s[16] = F(17, "Max Frequency (MHz)", "MHz", "maximum frequency");
    }
    return s;
}
// Both arrays are built at compile time and bound to Tabs through their spans.
constexpr auto IntercoSlotArray = IntercoSlots<false>();
constexpr auto LossyIntercoSlotArray = IntercoSlots<true>();

constexpr PropertySlot ALineSlots[] = {
    F(1, "Line length (mm) : ", "mm", "line length"),
    F(2, "Model described in file (.data)", "", "model file name"),
    Chk(3, "Handle line losses", LossCodes, false, "losses handled"),
};

// Semiconductors, switch and buffers.
constexpr PropertySlot NmosSlots[] = {
    F(1, "Channel width (m):", "m", "channel width"),
    F(2, "Channel length (m):", "m", "channel length"),
    Models("NMOS", "MN", F(3, "Mos model:", "", "model name")),
};
// The model list offers PMOS models but falls back to "MN", the same default as the n-channel
// table.
constexpr PropertySlot PmosSlots[] = {
    F(1, "Channel width (m):", "m", "channel width"),
    F(2, "Channel length (m):", "m", "channel length"),
    Models("PMOS", "MN", F(3, "Mos model:", "", "model name")),
};
// The inverter's two model fields have empty defaults, so a library with no model of that type
// offers nothing.
constexpr PropertySlot InverterSlots[] = {
    F(1, "Pmos width (m):", "m", "p-channel width"),
    F(2, "Pmos length (m):", "m", "p-channel length"),
    Models("PMOS", "", F(3, "PMos model:", "", "p-channel model name")),
    F(4, "Nmos width (m):", "m", "n-channel width"),
    F(5, "Nmos length (m):", "m", "n-channel length"),
    Models("NMOS", "", F(6, "NMos model:", "", "n-channel model name")),
};
constexpr PropertySlot MosAlphaSlots[] = {
    F(1, "Channel width (\xC2\xB5m) :", "um", "channel width"),
    F(2, "Channel length (\xC2\xB5m) :", "um", "channel length"),
    F(3, "Threshold voltage (V) :", "V", "threshold voltage"),
    F(4, "Power m:", "", "power m"),
    F(5, "Power n:", "", "power n"),
    F(6, "Linear charac. param K:", "", "linear characteristic parameter K"),
    F(7, "Transcond. param.:", "", "transconductance parameter"),
    F(8, "Lambda:", "", "lambda"),
};
constexpr PropertySlot NpnSlots[] = {
    F(1, "Area factor:", "", "area factor"),
    Models("NPN", "QMODN", F(2, "Bipolar model:", "", "model name")),
};
constexpr PropertySlot PnpSlots[] = {
    F(1, "Area factor:", "", "area factor"),
    Models("PNP", "QMODN", F(2, "Bipolar model:", "", "model name")),
};
// The model field is left as it was on opening unless its text starts with an ASCII letter.
constexpr PropertySlot DiodeSlots[] = {
    Opening(OpenRule::OnlyWhenLetterFirst, "", Models("D", "DIOD", F(1, "Diode model :", "", "model name"))),
};
constexpr const char* SwitchModelCheck = "Use model parameters";
// The check box has prop 0 and pin 0. TickedOnOpening therefore always reports it unticked, and
// StoreSlots never writes it. It still acts as the guard of the model field: when unticked on OK,
// prop 5 is emptied.
constexpr PropertySlot SwitchSlots[] = {
    F(1, "Threshold voltage (V):", "V", "threshold voltage"),
    F(2, "Hysteresis voltage (V):", "V", "hysteresis voltage"),
    F(3, "On-resistance (ohm):", "Ohm", "on-resistance"),
    F(4, "Off-resistance (ohm):", "Ohm", "off-resistance"),
    Chk(0, SwitchModelCheck, On1Off0, false, "model parameters used; not ticked on opening"),
    Guarded(SwitchModelCheck, nullptr, false, F(5, "Switch model:", "", "model name")),
};
constexpr PropertySlot BufferOutSlots[] = {
    F(1, "I/O model:", "", "the model's symbol file name"),
    F(2, "Resistance (ohms):", "Ohm", "package resistance"),
    F(3, "Inductance (H):", "H", "package inductance"),
    F(4, "Capacitance (F):", "F", "package capacitance"),
};
constexpr PropertySlot BufferInSlots[] = {
    F(1, "High threshold (V):", "V", "high threshold"),
    F(2, "I/O model:", "", "the model's symbol file name"),
    F(3, "Low threshold (V):", "V", "low threshold"),
    F(4, "Resistance (ohms):", "Ohm", "package resistance"),
    F(5, "Inductance (H):", "H", "package inductance"),
    F(6, "Capacitance (F):", "F", "package capacitance"),
};
// One-element page lists, so each buffer kind's tab carries its own single page name while sharing
// a slot array.
constexpr const char* BufferOutPage[] = {"Output buffer"};
constexpr const char* BufferDiffOutPage[] = {"Output Diff. buffer"};
constexpr const char* BufferInPage[] = {"Input buffer"};
constexpr const char* BufferDiffInPage[] = {"Input Diff. buffer"};

// Probes, ports and instruments.
constexpr const char* SignalCheck = "This signal will appear in the simulation";
// Doubles as the label of the voltage probe's mode choice, which makes that choice the guard of
// the dBm resistance.
constexpr const char* ProbeOptions = "Probe Options";
constexpr SlotChoice VoltageProbeModes[] = {{"0", "Normal"}, {"1", "dB"}, {"2", "dBm"}};
// The printed-signal box opens ticked for any text other than "1" or "0". Prop 3 is stored only
// when the mode's code is "2" (dBm); otherwise it is kept. When blank it opens as "50".
constexpr PropertySlot VoltageProbeSlots[] = {
    Pick(1, ProbeOptions, VoltageProbeModes, 0, "display: normal, dB or dBm on a fixed resistor"),
    Chk(2, SignalCheck, On1Off0, true, "signal printed"),
    Guarded(ProbeOptions, "2", true,
            Opening(OpenRule::DefaultWhenBlank, "50", F(3, "", "Ohm", "dBm reference resistance"))),
};
// Mode codes start at 1 here, unlike the voltage probe's 0-based codes; an unknown text opens as
// Normal.
constexpr SlotChoice ProbeModes[] = {{"1", "Normal"}, {"2", "dB"}};
// The current probe has the first two.
constexpr PropertySlot ProbeSlots[] = {
    Pick(1, "", ProbeModes, 0, "display: normal or dB"),
    Chk(2, SignalCheck, On1Off2, true, "signal printed"),
    F(3, "Gain of the probe:", "", "gain"),
};
// A dump file text of "?" opens as the symbol's own name.
constexpr PropertySlot AProbeVSlots[] = {
    Chk(1, "Voltage Module", ModuleCodes, false, "module dumped"),
    Chk(2, "Voltage Phase", PhaseCodes, false, "phase dumped"),
    Chk(3, "Voltage Real", RealCodes, false, "real part dumped"),
    Chk(4, "Voltage Imaginary", ImagCodes, false, "imaginary part dumped"),
    Opening(OpenRule::NameWhenQuestion, "", F(5, "Dump to:", "", "dump file name")),
};
constexpr PropertySlot SParamPortSlots[] = {
    F(1, "Z0 (Ohm) :", "Ohm", "reference impedance"),
    F(2, "DC voltage (V) :", "V", "DC voltage"),
    Chk(3, "Enable Port", On1Off0, false, "port enabled"),
    F(4, "Port Number :", "", "port number"),
};
// With OtherChoice -1, an unknown stored code keeps the item shown before.
constexpr SlotChoice TdrValues[] = {{"1", "Voltage Waveform"},
                                    {"2", "Forward Voltage"},
                                    {"3", "Reflected Voltage"},
                                    {"4", "Reflection Coefficient"},
                                    {"5", "Impedance"}};
constexpr PropertySlot TdrSlots[] = {
    F(1, "Z0 (Ohm) :", "Ohm", "impedance"),
    F(2, "Rising time (ps):", "ps", "rise time"),
    F(3, "Pulse width (ns) :", "ns", "pulse width"),
    Pick(4, "Value displayed", TdrValues, -1, "value displayed"),
    F(5, "Final voltage (V):", "V", "final voltage"),
};
constexpr PropertySlot OscilloSlots[] = {
    F(1, "Sampling frequency (MHz):", "MHz", "sampling frequency"),
    F(2, "Delay (ns):", "ns", "delay"),
    F(3, "Cut-off Frequency (MHz):", "MHz", "cut-off frequency"),
    Chk(4, "Enable osciloscope", On1Off0, false, "oscilloscope enabled"),
};
constexpr PropertySlot EyeSlots[] = {
    F(1, "Port Number:", "", "port number"),
    Chk(2, "Enable Eye Diagram", On1Off0, false, "eye diagram enabled"),
};

// Connectors, labels and others.
constexpr PropertySlot ArrowSlots[] = {F(1, "Arrow name: ", "", "node label; arrows with the same name share a node")};
// Clears Prop so SlotText and StoreSlots use the pin's name instead of a property; a pin beyond
// the symbol's PinCount reads as "" and is never written.
constexpr PropertySlot OnPin(int pin, PropertySlot s) {
    s.Prop = 0;
    s.Pin = pin;
    return s;
}
// The connector's name lives in pin 1, while its print flag lives in property 1.
constexpr PropertySlot IOSlots[] = {
    OnPin(1, F(0, "IO Name :", "", "connector name")),
    Chk(1, "This node will appear in the simulation", On1Off0, false, "node printed"),
};
// Every text of the information symbol lives in a pin name, pins 1 to 5; a date text of "<date>"
// opens showing the caller's nowText.
constexpr PropertySlot InfoSlots[] = {
    OnPin(1, F(0, "Authors :", "", "authors")),
    OnPin(2, Opening(OpenRule::NowWhenDateTag, "", F(0, "Date :", "", "date"))),
    OnPin(3, F(0, "Meas. file", "", "measurement file")),
    OnPin(4, F(0, "Project: ", "", "project")),
    OnPin(5, F(0, "Comment:", "", "comment")),
};
constexpr PropertySlot BoxSlots[] = {
    F(1, "Box width:", "world units", "box width"),
    F(2, "Box height:", "world units", "box height"),
};
// Title makes SlotText return the symbol's title, and ShowOnly keeps StoreSlots from writing it.
constexpr PropertySlot SubcircuitTitle() {
    PropertySlot s = As(SlotForm::ShowOnly, F(0, "Model name:", "", "sub-circuit model name"));
    s.Title = true;
    return s;
}
constexpr PropertySlot SubcircuitSlots[] = {SubcircuitTitle()};

using Pages = std::span<const char* const>;
// PropertyTabOf scans this list in order and takes the first entry for a kind. Several kinds share
// one slot array, such as both MOS kinds, or the probes sharing ProbeSlots. The current probe gets
// only its first two slots, so it has no gain field.
constexpr SymbolPropertyTab Tabs[] = {
    {skSupply, "DC Source", {}, SupplySlots},
    {skVoltageSource, "Vsource", SourcePages, VsrcSlots},
    {skCurrentSource, "ISource", SourcePages, IsrcSlots},
    {skRfi, "Rfi", {}, RfiSlots},
    {skAVSource, "Vurira VSource", AvPages, AvSourceSlots},
    {skVcvs, "VcVs", {}, VcvsSlots},
    {skVcis, "VcIs", {}, VcisSlots},
    {skOpAmp, "OpAmp", {}, OpAmpSlots},
    {skBElement, "Non-linear element", {}, BElementSlots},
    {skInitialConditions, "Initial Conditions", {}, InitialConditionSlots},
    {skResistor, "Resistor", {}, ResistorSlots},
    {skCapacitor, "Capa", {}, CapacitorSlots},
    {skInductor, "Inductor", {}, InductorSlots},
    {skMutual, "Inductor Coupling", {}, MutualSlots},
    {skLoad, "Load", {}, LoadSlots},
    {skResistorHF, "R_HF", {}, ResistorHFSlots},
    {skCapacitorHF, "C_HF", {}, CapacitorHFSlots},
    {skInductorHF, "L_HF", {}, InductorHFSlots},
    {skTLine, "TLine", {}, TLineSlots},
    {skCoupler, "Coupler", {}, CouplerSlots},
    {skRlc, "Rlc", {}, RlcSlots},
    {skInterco, "Interconnect", {}, IntercoSlotArray},
    {skLossyInterco, "Lossy Interconnect", {}, LossyIntercoSlotArray},
    {skALine, "Vurira Line", {}, ALineSlots},
    {skNmos, "Mos", {}, NmosSlots},
    {skNmos4, "Mos", {}, NmosSlots},
    {skPmos, "Mos", {}, PmosSlots},
    {skPmos4, "Mos", {}, PmosSlots},
    {skInverter, "Inverter", {}, InverterSlots},
    {skNmosAlpha, "MOS Alpha", {}, MosAlphaSlots},
    {skPmosAlpha, "MOS Alpha", {}, MosAlphaSlots},
    {skNpn, "Bipolar", {}, NpnSlots},
    {skPnp, "Bipolar", {}, PnpSlots},
    {skDiode, "Diode", {}, DiodeSlots},
    {skSwitch, "Voltage-controlled switch", {}, SwitchSlots},
    {skBufferOut, "I/O Buffer", BufferOutPage, BufferOutSlots},
    {skBufferDiffOut, "I/O Buffer", BufferDiffOutPage, BufferOutSlots},
    {skBufferIn, "I/O Buffer", BufferInPage, BufferInSlots},
    {skBufferDiffIn, "I/O Buffer", BufferDiffInPage, BufferInSlots},
    {skVoltageProbe, "Voltage probe", {}, VoltageProbeSlots},
    {skCurrentProbe, "Current Probe", {}, std::span(ProbeSlots).first(2)},
    {skDiffVoltageProbe, "Diff. voltage probe", {}, ProbeSlots},
    {skCommonModeVoltageProbe, "CM voltage probe", {}, ProbeSlots},
    {skVoltageRatioProbe, "Voltage ratio probe", {}, ProbeSlots},
    {skCommonModeCurrentProbe, "CM current probe", {}, ProbeSlots},
    {skDiffModeCurrentProbe, "DM current probe", {}, ProbeSlots},
    {skAProbeV, "Vurira VProbe", {}, AProbeVSlots},
    {skSParamPort, "S Port", {}, SParamPortSlots},
    {skTdr, "TDR", {}, TdrSlots},
    {skDigitalOscillo, "Digital Oscilloscope", {}, OscilloSlots},
    {skEyeDiagram, "Eye Diagram", {}, EyeSlots},
    {skNodeArrow, "Arrow", {}, ArrowSlots},
    {skIO, "Input/Output", {}, IOSlots},
    {skInfo, "Information", {}, InfoSlots},
    {skBox, "Box", {}, BoxSlots},
    {skUserSubcircuit, "Sub-circuit", {}, SubcircuitSlots},
};

// Kind -1 and no slots: SlotsOnPage yields nothing for it, FindSlot gives nullptr, and StoreSlots
// writes nothing.
constexpr SymbolPropertyTab StandardTab{-1, "Standard", {}, {}};

// A null label never matches, so a slot without a Guard has no guard.
bool Matches(const char* a, const std::string& b) { return a && b == a; }

// The control a guarded slot depends on, in the same tab.
const PropertySlot* GuardOf(const SymbolPropertyTab& tab, const PropertySlot& slot) {
    // Searches every slot of the tab, whatever its page, for the first non-Fixed slot other than
    // this one whose Label equals the guard text. nullptr means the slot is stored unguarded.
    if (!slot.Guard) return nullptr;
    for (const PropertySlot& s : tab.Slots)
        if (Matches(slot.Guard, s.Label) && s.Form != SlotForm::Fixed && &s != &slot) return &s;
    return nullptr;
}

// True only for an exact match with one of the slot's codes; a slot without choices has none.
bool IsCode(const PropertySlot& slot, const std::string& text) {
    for (const SlotChoice& c : slot.Choices)
        if (text == c.Code) return true;
    return false;
}

// ASCII letters only; any other byte, including the first byte of a UTF-8 letter, counts as no
// letter.
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

// Linear scan; a kind not in Tabs gets the shared StandardTab, never nullptr.
const SymbolPropertyTab& PropertyTabOf(SymbolKindType kind) {
    for (const SymbolPropertyTab& t : Tabs)
        if (t.Kind == kind) return t;
    return StandardTab;
}

std::span<const SymbolPropertyTab> PropertyTabs() { return Tabs; }

std::vector<const PropertySlot*> SlotsOnPage(SymbolKindType kind, const std::string& page) {
    std::vector<const PropertySlot*> out;
    // A whole-tab slot is always included. A page slot is included only when its Page equals page,
    // so the default "" yields the whole-tab slots alone. Table order is kept, which StoreSlots
    // relies on.
    for (const PropertySlot& s : PropertyTabOf(kind).Slots)
        if (s.Page[0] == '\0' || page == s.Page) out.push_back(&s);
    return out;
}

// A prop of zero or below never matches, so slots held in pin names or the title cannot be found
// this way.
const PropertySlot* FindSlot(SymbolKindType kind, int prop, const std::string& page) {
    // On a page, a slot of that page wins over one of the whole tab.
    const PropertySlot* whole = nullptr;
    for (const PropertySlot* s : SlotsOnPage(kind, page)) {
        if (s->Prop != prop || prop <= 0) continue;
        // For example, with the voltage source's pulse page in front, prop 1 returns the "V1 (V):"
        // slot. On the sine page it returns the whole-tab DC slot.
        if (s->Page[0] != '\0') return s;
        if (!whole) whole = s;
    }
    return whole;
}

const PropertySlot* FindSlotByLabel(SymbolKindType kind, const std::string& label) {
    // Searches all pages of the tab. Unlabelled slots share the empty label, so an empty label
    // returns the first of them.
    for (const PropertySlot& s : PropertyTabOf(kind).Slots)
        if (label == s.Label) return &s;
    return nullptr;
}

bool IsBlankText(const std::string& text) { return text.empty() || text == " "; }

int ChoiceOnOpening(const PropertySlot& slot, const std::string& text, int current) {
    // The index of the first exact code match. For example, the voltage page selector with text
    // "2" gives 2, the sine page. A text matching no code gives OtherChoice, or current when
    // OtherChoice is -1.
    for (size_t i = 0; i < slot.Choices.size(); ++i)
        if (text == slot.Choices[i].Code) return static_cast<int>(i);
    return slot.OtherChoice < 0 ? current : slot.OtherChoice;
}

bool TickedOnOpening(const PropertySlot& slot, const std::string& text) {
    // A check box with no text of its own always opens unticked.
    if (slot.Prop == 0 && slot.Pin == 0) return false;  // a check box with no text of its own
    // Passes 1 as current, so an OtherChoice of -1 would open unticked; only index 0 counts as
    // ticked.
    return ChoiceOnOpening(slot, text, 1) == 0;
}

std::string ChoiceCode(const PropertySlot& slot, int index) {
    // Throws RangeError for an index outside the choices, including -1 and any index on a slot
    // without choices.
    if (index < 0 || static_cast<size_t>(index) >= slot.Choices.size()) throw RangeError();
    return slot.Choices[static_cast<size_t>(index)].Code;
}

// Index 0 is the ticked code and 1 the unticked one; a slot with fewer than two choices throws.
std::string CheckCode(const PropertySlot& slot, bool ticked) { return ChoiceCode(slot, ticked ? 0 : 1); }

std::string PageOnOpening(const PlacedSymbol& symbol, const std::string& current) {
    // Only the first page selector of the kind's tab is consulted.
    for (const PropertySlot& s : PropertyTabOf(symbol.Kind).Slots) {
        if (!s.PageSelector) continue;
        // Passes -1 as current, so -1 comes back only when the text matches no code and
        // OtherChoice is -1. The caller's current page is then returned. For example, a current
        // source with text "9" keeps current, while a voltage source with "9" gives the Simple
        // page.
        const int i = ChoiceOnOpening(s, SlotText(symbol, s), -1);
        return i < 0 ? current : s.Choices[static_cast<size_t>(i)].Caption;
    }
    // Kinds without a page selector, including those with a single fixed page such as the buffers,
    // yield "".
    return "";
}

std::string SlotText(const PlacedSymbol& symbol, const PropertySlot& slot) {
    // The title takes priority, then a pin name, then a property; a slot with none of these reads
    // as "".
    if (slot.Title) return symbol.Title;
    // Pins are indexed by the pin number itself, and a number above PinCount gives "" rather than
    // reading Pins.
    if (slot.Pin > 0) return slot.Pin <= symbol.PinCount ? symbol.Pins[slot.Pin].Name : "";
    if (slot.Prop > 0) return symbol.Props[slot.Prop];
    return "";
}

void PrepareForOpening(PlacedSymbol& symbol) {
    // Only property slots are touched. The writes go into the symbol itself, before any control is
    // filled.
    for (const PropertySlot& s : PropertyTabOf(symbol.Kind).Slots) {
        if (s.Prop <= 0) continue;
        std::string& text = symbol.Props[s.Prop];
        // Only a truly empty text is replaced; a single blank is kept.
        if (s.Open == OpenRule::SupplyWhenEmpty && text.empty()) text = SupplyVoltageText(Tech().SupplyVdd);
        // For example, an interconnect prop 13 holding "yes" becomes "0", while "1" and "0" stay
        // as they are.
        if (s.Open == OpenRule::OffUnlessCode && !IsCode(s, text)) text = CheckCode(s, false);
    }
}

std::optional<std::string> OpeningText(const PlacedSymbol& symbol, const PropertySlot& slot,
                                       const std::string& nowText) {
    // Reads the stored text once; each rule decides between it, a default or nullopt.
    const std::string text = SlotText(symbol, slot);
    switch (slot.Open) {
    case OpenRule::DefaultWhenBlank:
        return IsBlankText(text) ? slot.Default : text;
    case OpenRule::DefaultWhenBlankOrZero:
        return IsBlankText(text) || text == "0" ? slot.Default : text;
    case OpenRule::DefaultUnlessGuard: {
        const PropertySlot* guard = GuardOf(PropertyTabOf(symbol.Kind), slot);
        // Shows the stored text only while the guard control would open ticked. A missing guard or
        // an unticked one gives Default.
        return guard && TickedOnOpening(*guard, SlotText(symbol, *guard)) ? text : slot.Default;
    }
    case OpenRule::OnlyWhenLetterFirst:
        // nullopt tells the caller to leave the control as it was, not to clear it.
        if (text.empty() || !IsLetter(text[0])) return std::nullopt;
        return text;
    case OpenRule::OnlyWhenStartsWithL:
        if (text.empty() || text[0] != 'L') return std::nullopt;
        return text;
    case OpenRule::NameWhenQuestion:
        return text == "?" ? symbol.SymbolName : text;
    case OpenRule::NowWhenDateTag:
        return text == "<date>" ? nowText : text;
    // AsIs, SupplyWhenEmpty and OffUnlessCode show the text unchanged here; the last two already
    // did their work in PrepareForOpening.
    default:
        return text;
    }
}

bool StoredTextValid(const PropertySlot& slot, const std::string& text) {
    // Only EngNumber slots are checked; any text is valid for the others, including an empty one.
    if (slot.Store != StoreRule::EngNumber) return true;
    try {
        ParseEngValue(text);
        return true;
    } catch (const RudeviError&) {
        return false;
    }
}

void StoreSlots(PlacedSymbol& symbol, const std::string& page, const SlotInputs& input) {
    // The tab is fetched once so guards are searched among all of its slots, not only those on the
    // page.
    const SymbolPropertyTab& tab = PropertyTabOf(symbol.Kind);
    for (const PropertySlot* s : SlotsOnPage(symbol.Kind, page)) {
        // Neither ShowOnly slots nor slots with no property and no pin are written. The latter can
        // still act as guards, as the switch's check box does.
        if (s->Form == SlotForm::ShowOnly || (s->Prop == 0 && s->Pin == 0)) continue;
        std::string text;
        switch (s->Form) {
        case SlotForm::Check:
            text = CheckCode(*s, input(*s).Ticked);
            break;
        case SlotForm::Choice:
            // The page in front decides the code, not the control. The first code is the fallback
            // when page matches no caption. For example, a voltage source with the sine page in
            // front stores "2" in prop 9. With page "" it stores "0".
            if (s->PageSelector) {
                text = s->Choices[0].Code;
                for (const SlotChoice& c : s->Choices)
                    if (page == c.Caption) text = c.Code;
            } else {
                // Throws RangeError if the caller reports a choice index outside the slot's items.
                text = ChoiceCode(*s, input(*s).Choice);
            }
            break;
        case SlotForm::Fixed:
            text = s->FixedText;
            break;
        // Field and ReadOnly land here: the control's text as given, apart from the blank-to-"0"
        // rule.
        default:
            text = input(*s).Text;
            if (s->Store == StoreRule::ZeroWhenBlank && IsBlankText(text)) text.assign(1, '0');
            break;
        }
        // The guard is checked after the text is built. input is called again for the guard
        // control, which may be on another page.
        if (const PropertySlot* guard = GuardOf(tab, *s)) {
            const SlotInput g = input(*guard);
            // A Choice guard is on when its chosen item's code equals GuardCode; any other guard
            // is on when ticked.
            const bool on = guard->Form == SlotForm::Choice ? ChoiceCode(*guard, g.Choice) == s->GuardCode : g.Ticked;
            if (!on) {
                // Keeping skips the write entirely, so the symbol keeps its earlier text;
                // otherwise an empty text is stored.
                if (s->KeepUnlessGuard) continue;
                text.clear();
            }
        }
        if (s->Pin > 0) {
            // A pin number beyond the symbol's PinCount is silently not written.
            if (s->Pin <= symbol.PinCount) symbol.Pins[s->Pin].Name = ShortText(text);
        } else {
            // Overwrites whatever an earlier slot of the same property wrote in this loop, so the
            // last slot on the page wins.
            symbol.Props[s->Prop] = ShortText(text);
        }
    }
}
