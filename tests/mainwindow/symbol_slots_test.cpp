/*
 * Checks the per-kind property tables of the symbol properties dialog and the functions that store
 * into or open from them, all without a window. Slots are looked up through PropertyTabOf,
 * FindSlot and FindSlotByLabel, then handed to StoreSlots, the opening functions or
 * StoredTextValid. StoreSlots takes a callback that answers for the dialog's fields, so a test
 * supplies each field's input by label. Symbol builds a filled-in symbol so that every write shows
 * up against its "old" texts. OpeningWritesIntoTheSymbol changes the shared technology settings,
 * so it resets them before and after its cases.
 */
#include "mainwindow/symbol_slots.h"

#include "schematic/tables.h"
#include "schematic/technology.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

// A symbol of the kind whose properties 1..17 hold "old" and whose pins 1..5 are named "pin".
PlacedSymbol Symbol(SymbolKindType kind) {
    PlacedSymbol p;
    p.Kind = kind;
    // OpeningTexts expects this name back from the AProbeV "Dump to:" slot when its property holds
    // "?".
    p.SymbolName = "X7";
    // Every property starts as "old", so WhatOkStores can tell a property StoreSlots left alone
    // from one it wrote, even when the write is an empty string.
    for (int k = 1; k <= 17; ++k) p.Props[k] = "old";
    p.PinCount = 5;
    // Pins carry names so that slots bound to a pin, such as the Info date on pin 2, have a name
    // to overwrite.
    for (int k = 1; k <= 5; ++k) p.Pins[k].Name = "pin";
    return p;
}

TEST(SymbolSlots, EveryTabIsConsistent) {
    // Collects the kinds already seen, so a kind that has two tabs fails on its second insert.
    std::set<SymbolKindType> kinds;
    for (const SymbolPropertyTab& tab : PropertyTabs()) {
        SCOPED_TRACE(tab.Tab);
        EXPECT_TRUE(kinds.insert(tab.Kind).second) << "kind listed twice: " << tab.Kind;
        // Looking a kind up with PropertyTabOf must land on the same tab the list gives, so the
        // two ways of reaching a tab agree.
        EXPECT_EQ(PropertyTabOf(tab.Kind).Tab, std::string(tab.Tab));
        EXPECT_FALSE(tab.Slots.empty());
        // These are the tab's page captions. Both a slot's Page and a page selector's choices must
        // name one of them.
        std::set<std::string> pages(tab.Pages.begin(), tab.Pages.end());
        for (const PropertySlot& s : tab.Slots) {
            SCOPED_TRACE(s.Label);
            // Properties are indexed from 1, as in Symbol. Prop 0 means the slot writes no
            // property, and PropSlotCount itself is still allowed.
            EXPECT_TRUE(s.Prop >= 0 && s.Prop <= PropSlotCount);
            // A slot needs a property, a pin or the title to bind to. Only a check box may have
            // none of the three.
            EXPECT_TRUE(s.Prop > 0 || s.Pin > 0 || s.Title || s.Form == SlotForm::Check);
            // An empty Page passes. Any other Page must be one of the tab's captions.
            EXPECT_TRUE(s.Page[0] == '\0' || pages.count(s.Page)) << s.Page;
            if (s.Form == SlotForm::Check) {
                // A check box has exactly two choices, one for each state.
                EXPECT_EQ(s.Choices.size(), 2u);
            }
            if (s.Form == SlotForm::Choice) {
                EXPECT_GE(s.Choices.size(), 2u);
            }
            if (s.PageSelector) {
                // The choices of a page selector are the captions of the pages it switches to.
                for (const SlotChoice& c : s.Choices) EXPECT_TRUE(pages.count(c.Caption)) << c.Caption;
            }
            if (s.Guard) {
                // A Guard names another slot of the same kind by its label, and that label must
                // resolve.
                EXPECT_NE(FindSlotByLabel(tab.Kind, s.Guard), nullptr) << s.Guard;
            }
        }
    }
}

TEST(SymbolSlots, LabelsAndUnitsByFamily) {
    struct Case {
        SymbolKindType kind;
        const char* page;
        int prop;
        const char* tab;
        const char* label;
        const char* unit;
    };
    // Each case gives a kind, a page ("" for none), a property, the expected tab title, label and
    // unit. The unit can differ from the label's text: the AVSource label reads "(ohm)" with unit
    // "Ohm", and the MOS Alpha label's micro sign comes with unit "um".
    const Case cases[] = {
        {skSupply, "", 1, "DC Source", "Value (V) :", "V"},
        {skVoltageSource, "", 1, "Vsource", "Value (V) :", "V"},
        {skVoltageSource, "Pulse parameters", 1, "Vsource", "V1 (V):", "V"},
        {skVoltageSource, "Sine Parameters", 6, "Vsource", "Freq(MHz):", "MHz"},
        {skVoltageSource, "Piece-Wise Linear", 4, "Vsource", "Described in file :", ""},
        {skCurrentSource, "", 3, "ISource", "Value (A) :", "A"},
        {skCurrentSource, "Sine Parameters", 3, "ISource", "IO (A):", "A"},
        {skCurrentSource, "", 11, "ISource", "Phase (degree) :", "degree"},
        {skRfi, "", 4, "Rfi", "Duration (us) :", "us"},
        {skAVSource, "", 1, "Vurira VSource", "Value (ohm) :", "Ohm"},
        {skVcis, "", 1, "VcIs", "Current source transconductance (S):", "S"},
        {skBElement, "", 1, "Non-linear element", "Source description: ", ""},
        {skCapacitor, "", 1, "Capa", "Value (F):", "F"},
        {skInductor, "", 9, "Inductor", "Width (mm) :", "mm"},
        {skMutual, "", 3, "Inductor Coupling", "Coupling:", ""},
        {skInductorHF, "", 4, "L_HF", "Parasitic parallel resistance (Ohm):", "Ohm"},
        {skTLine, "", 1, "TLine", "Z0 (Ohm)", "Ohm"},
        {skRlc, "", 2, "Rlc", "L (nH):", "nH"},
        {skInterco, "", 8, "Interconnect", "Ystart (mm):", "mm"},
        {skLossyInterco, "", 15, "Lossy Interconnect", "Conductivity (MS/m)", "MS/m"},
        {skNmos4, "", 3, "Mos", "Mos model:", ""},
        {skInverter, "", 4, "Inverter", "Nmos width (m):", "m"},
        {skPmosAlpha, "", 1, "MOS Alpha", "Channel width (\xC2\xB5m) :", "um"},
        {skPnp, "", 2, "Bipolar", "Bipolar model:", ""},
        {skSwitch, "", 5, "Voltage-controlled switch", "Switch model:", ""},
        {skBufferDiffIn, "", 3, "I/O Buffer", "Low threshold (V):", "V"},
        {skCommonModeCurrentProbe, "", 3, "CM current probe", "Gain of the probe:", ""},
        {skTdr, "", 2, "TDR", "Rising time (ps):", "ps"},
        {skDigitalOscillo, "", 4, "Digital Oscilloscope", "Enable osciloscope", ""},
        {skNodeArrow, "", 1, "Arrow", "Arrow name: ", ""},
        {skBox, "", 2, "Box", "Box height:", "world units"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " P" + std::to_string(c.prop) + " " + c.page);
        EXPECT_EQ(PropertyTabOf(c.kind).Tab, std::string(c.tab));
        // The page takes part in the match. Property 1 of a voltage source is "Value (V) :" with
        // no page and "V1 (V):" on the pulse page.
        const PropertySlot* s = FindSlot(c.kind, c.prop, c.page);
        // ASSERT ends the whole test rather than this case, so one missing slot hides the cases
        // after it.
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->Label, std::string(c.label));
        EXPECT_EQ(s->Unit, std::string(c.unit));
    }
    // A null result means the kind has no slot for that property at all.
    EXPECT_EQ(FindSlot(skCurrentProbe, 3), nullptr);  // the current probe has no gain
    EXPECT_EQ(FindSlot(skResistor, 4), nullptr);
    EXPECT_EQ(PropertyTabOf(skBufferDiffOut).Pages[0], std::string("Output Diff. buffer"));
    // The IO name is bound to pin 1 instead of a property, and the Info project to pin 4.
    EXPECT_EQ(FindSlotByLabel(skIO, "IO Name :")->Pin, 1);
    EXPECT_EQ(FindSlotByLabel(skInfo, "Project: ")->Pin, 4);
    EXPECT_TRUE(FindSlotByLabel(skUserSubcircuit, "Model name:")->Title);

    // These kinds fall back to the tab titled Standard, which has no slots at all.
    for (SymbolKindType kind : {skGround, skPwl, skClock, skSine, skButton, skNand2, skResistor90,
                                skNodeArrowDouble, skImpedanceProbe, skMultiplier}) {
        EXPECT_EQ(PropertyTabOf(kind).Tab, std::string("Standard")) << kind;
        EXPECT_TRUE(PropertyTabOf(kind).Slots.empty());
    }
}

// What OK stores. Each field holds its own label, check boxes are not ticked and
// choices are on their first item unless a case says otherwise.
TEST(SymbolSlots, WhatOkStores) {
    struct Case {
        const char* name;
        SymbolKindType kind;
        const char* page;
        std::map<std::string, SlotInput> inputs;  // by label
        std::map<int, std::string> props;         // expected properties ("old": kept)
    };
    // A ticked check box, with empty text and choice 0.
    const SlotInput ticked{"", true, 0};
    // The stored codes are checked as well as texts. For a voltage source, property 9 gets 1 for
    // pulse, 2 for sine, 3 for PWL and 0 for simple. A current source uses 1 for pulse, 3 for
    // sine, 4 for simple and 2 for PWL. An empty or blank RFI offset is stored as "0". An unticked
    // resistor model box stores "0" and clears property 3, while a ticked one stores "1" and takes
    // the unlabelled field's text. Choice 4 of the TDR display stores "5".
    const Case cases[] = {
        {"voltage source, pulse",
         skVoltageSource,
         "Pulse parameters",
         {},
         {{1, "V1 (V):"}, {2, "Amplitude (V):"}, {3, "Phase (degree) :"}, {4, "TD (ns):"}, {8, "Period (ns):"},
          {9, "1"}, {10, "V0 (V) :"}, {11, "old"}}},
        {"voltage source, sine",
         skVoltageSource,
         "Sine Parameters",
         {},
         {{1, "Value (V) :"}, {4, "VO (V):"}, {8, "Theta:"}, {9, "2"}, {10, "old"}}},
        {"voltage source, PWL",
         skVoltageSource,
         "Piece-Wise Linear",
         {},
         {{4, "Described in file :"}, {5, "0"}, {6, "0"}, {7, "0"}, {8, "0"}, {9, "3"}, {10, "old"}}},
        {"voltage source, simple", skVoltageSource, "Simple", {}, {{1, "Value (V) :"}, {4, "old"}, {9, "0"}}},
        {"current source, pulse",
         skCurrentSource,
         "Pulse parameters",
         {},
         {{1, "I1 (A) :"}, {2, "Amplitude (A):"}, {3, "I0 (A) :"}, {6, "TF(ns):"}, {9, "1"}, {11, "Phase (degree) :"}}},
        {"current source, sine",
         skCurrentSource,
         "Sine Parameters",
         {},
         {{1, "Ia(A):"}, {3, "IO (A):"}, {4, "Td(ns):"}, {5, "Theta:"}, {6, "old"}, {7, "old"}, {8, "Freq(MHz):"},
          {9, "3"}}},
        {"current source, simple", skCurrentSource, "Simple", {}, {{1, "old"}, {3, "Value (A) :"}, {9, "4"}}},
        {"current source, PWL", skCurrentSource, "Piece-Wise Linear", {}, {{4, "Described in file :"}, {9, "2"}}},
        {"RFI, empty offset", skRfi, "", {{"DC offset (V):", {"", false, 0}}}, {{6, "0"}}},
        {"RFI, blank offset", skRfi, "", {{"DC offset (V):", {" ", false, 0}}}, {{6, "0"}}},
        {"RFI, offset", skRfi, "", {{"DC offset (V):", {"0.5", false, 0}}}, {{6, "0.5"}}},
        {"resistor without model", skResistor, "", {}, {{1, "Value (Ohm):"}, {2, "0"}, {3, ""}}},
        {"resistor with model",
         skResistor,
         "",
         {{"Temperature dependent using model ", ticked}, {"", {"RT1", false, 0}}},
         {{2, "1"}, {3, "RT1"}}},
        {"inductor, scan cleared", skInductor, "", {}, {{2, ""}, {3, "old"}, {9, "old"}}},
        {"inductor, scan",
         skInductor,
         "",
         {{"Assign [X,Y] coordinates for near-field scanning prediction", ticked}},
         {{2, "scan"}, {3, "X_Start (mm) :"}, {9, "Width (mm) :"}}},
        {"interconnect", skInterco, "", {}, {{4, "Length (mm):"}, {5, "1"}, {13, "0"}, {14, "old"}}},
        {"lossy interconnect", skLossyInterco, "", {}, {{5, "1"}, {14, "Thickness (mm):"}, {17, "Max Frequency (MHz)"}}},
        {"coupler", skCoupler, "", {{"Show Reflected wave", ticked}, {"", {"", false, 1}}}, {{3, "0"}, {4, "1"}, {5, "1"}}},
        {"aline", skALine, "", {{"Handle line losses", ticked}}, {{3, "+"}}},
        {"switch without model", skSwitch, "", {}, {{4, "Off-resistance (ohm):"}, {5, ""}}},
        {"switch with model", skSwitch, "", {{"Use model parameters", ticked}}, {{5, "Switch model:"}}},
        {"voltage probe, disabled", skVoltageProbe, "", {}, {{1, "0"}, {2, "0"}, {3, "old"}}},
        {"voltage probe, dBm",
         skVoltageProbe,
         "",
         {{"Probe Options", {"", false, 2}}, {"", {"75", false, 0}}, {"This signal will appear in the simulation", ticked}},
         {{1, "2"}, {2, "1"}, {3, "75"}}},
        {"current probe, disabled", skCurrentProbe, "", {}, {{1, "1"}, {2, "2"}, {3, "old"}}},
        {"diff probe, dB", skDiffVoltageProbe, "", {{"", {"", false, 1}}}, {{1, "2"}, {2, "2"}, {3, "Gain of the probe:"}}},
        {"aprobev", skAProbeV, "", {{"Voltage Phase", ticked}}, {{1, "x"}, {2, "p"}, {3, "x"}, {5, "Dump to:"}}},
        {"tdr", skTdr, "", {{"Value displayed", {"", false, 4}}}, {{4, "5"}}},
        {"avsource stores nothing", skAVSource, "pulse", {}, {{1, "old"}, {2, "old"}, {3, "old"}}},
        {"sub-circuit stores nothing", skUserSubcircuit, "", {}, {{1, "old"}}},
        {"standard stores nothing", skGround, "", {}, {{1, "old"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlacedSymbol p = Symbol(c.kind);
        // The callback stands in for the dialog and answers each slot by label. By default it
        // returns the slot's own label as text, unticked, on choice 0. Several unlabelled slots of
        // one tab share the "" entry.
        StoreSlots(p, c.page, [&](const PropertySlot& s) {
            const auto it = c.inputs.find(s.Label);
            return it != c.inputs.end() ? it->second : SlotInput{s.Label, false, 0};
        });
        // Only the listed properties are compared. Properties a case does not list are not
        // checked.
        for (const auto& [prop, text] : c.props) EXPECT_EQ(p.Props[prop], text) << "P" << prop;
    }

    PlacedSymbol io = Symbol(skIO);
    // Every IO slot gets "clk" as text and every check box comes back ticked. The name goes to pin
    // 1, and the tick becomes property 1 = "1".
    StoreSlots(io, "", [](const PropertySlot& s) { return SlotInput{"clk", s.Form == SlotForm::Check, 0}; });
    EXPECT_EQ(io.Pins[1].Name, "clk");
    EXPECT_EQ(io.Props[1], "1");
    PlacedSymbol info = Symbol(skInfo);
    // Info slots write pin names, here their own labels, and leave property 1 at "old".
    StoreSlots(info, "", [](const PropertySlot& s) { return SlotInput{s.Label, false, 0}; });
    EXPECT_EQ(info.Pins[2].Name, "Date :");
    EXPECT_EQ(info.Pins[5].Name, "Comment:");
    EXPECT_EQ(info.Props[1], "old");
}

TEST(SymbolSlots, OpeningShowsCodesAndPages) {
    struct PageCase {
        SymbolKindType kind;
        const char* p9;
        const char* current;
        const char* page;
    };
    // Property 9 picks the page, whatever page is current. A voltage source with "1" opens on the
    // pulse page even while the sine page is current, and "7" opens on Simple. A current source
    // with "0" opens on the pulse page. A resistor has no pages, so it gets "".
    const PageCase pages[] = {
        {skVoltageSource, "1", "Sine Parameters", "Pulse parameters"},
        {skVoltageSource, "3", "", "Piece-Wise Linear"},
        {skVoltageSource, "7", "Sine Parameters", "Simple"},
        {skCurrentSource, "2", "", "Piece-Wise Linear"},
        {skCurrentSource, "3", "", "Sine Parameters"},
        {skCurrentSource, "0", "Pulse parameters", "Pulse parameters"},
        {skResistor, "1", "", ""},
    };
    for (const PageCase& c : pages) {
        PlacedSymbol p = Symbol(c.kind);
        p.Props[9] = c.p9;
        EXPECT_EQ(PageOnOpening(p, c.current), c.page) << c.kind << " " << c.p9;
    }

    struct TickCase {
        SymbolKindType kind;
        int prop;
        const char* text;
        bool ticked;
    };
    // Each slot reads its tick from the stored text its own way. The current probe's property 2 is
    // unticked for "2" but ticked for "0" and for an empty text, while the voltage probe's is
    // ticked for "2" and not for "0". The inductor accepts "scan" but not "SCAN".
    const TickCase ticks[] = {
        {skCurrentProbe, 2, "2", false}, {skCurrentProbe, 2, "0", true},  {skCurrentProbe, 2, "", true},
        {skVoltageProbe, 2, "0", false}, {skVoltageProbe, 2, "2", true},  {skResistor, 2, "1", true},
        {skResistor, 2, "x", false},     {skInductor, 2, "scan", true},   {skInductor, 2, "SCAN", false},
        {skSParamPort, 3, "1", true},    {skAProbeV, 4, "i", true},       {skAProbeV, 4, "m", false},
    };
    // FindSlot is dereferenced directly, so every case must name a slot that exists.
    for (const TickCase& c : ticks)
        EXPECT_EQ(TickedOnOpening(*FindSlot(c.kind, c.prop), c.text), c.ticked) << c.kind << " " << c.text;
    // For "1" the switch's model box stays unticked, though the resistor's model box on property 2
    // is ticked for the same text.
    EXPECT_FALSE(TickedOnOpening(*FindSlotByLabel(skSwitch, "Use model parameters"), "1"));

    struct ChoiceCase {
        SymbolKindType kind;
        int prop;
        const char* text;
        int current;
        int shown;
    };
    // The current index matters only for some slots. An unknown "7" on the voltage probe gives 0,
    // while "9" on the TDR keeps the current 2. TDR text "4" shows index 3, which matches
    // WhatOkStores, where choice 4 stores "5".
    const ChoiceCase choices[] = {
        {skVoltageProbe, 1, "2", 0, 2}, {skVoltageProbe, 1, "7", 2, 0}, {skCurrentProbe, 1, "2", 0, 1},
        {skCurrentProbe, 1, "0", 1, 0}, {skCoupler, 5, "x", 1, 0},      {skTdr, 4, "4", 0, 3},
        {skTdr, 4, "9", 2, 2},
    };
    for (const ChoiceCase& c : choices)
        EXPECT_EQ(ChoiceOnOpening(*FindSlot(c.kind, c.prop), c.text, c.current), c.shown) << c.kind << " " << c.text;
}

TEST(SymbolSlots, OpeningTexts) {
    struct Case {
        SymbolKindType kind;
        std::map<int, std::string> props;
        const char* label;
        std::optional<std::string> shown;
    };
    // std::nullopt means OpeningText gives no text for the field. Examples: an empty or blank V0
    // shows "0.0". An inductor width of "0" or "" shows "0.5", while "0.0" is kept as written.
    // "1N4148" and "K1" give no text. "?" shows the symbol name. An untemperature-dependent
    // resistor shows "RMODEL" rather than its stored "RT". An empty probe impedance shows "50".
    const Case cases[] = {
        {skVoltageSource, {{10, ""}}, "V0 (V) :", "0.0"},
        {skVoltageSource, {{10, " "}}, "V0 (V) :", "0.0"},
        {skVoltageSource, {{10, "2"}}, "V0 (V) :", "2"},
        {skInductor, {{9, "0"}}, "Width (mm) :", "0.5"},
        {skInductor, {{9, ""}}, "Width (mm) :", "0.5"},
        {skInductor, {{9, "0.0"}}, "Width (mm) :", "0.0"},
        {skInductor, {{7, ""}}, "Altitude (mm):", "1"},
        {skInductor, {{7, "0"}}, "Altitude (mm):", "0"},
        {skDiode, {{1, "D1N4148"}}, "Diode model :", "D1N4148"},
        {skDiode, {{1, "1N4148"}}, "Diode model :", std::nullopt},
        {skDiode, {{1, ""}}, "Diode model :", std::nullopt},
        {skMutual, {{2, "K1"}}, "L2 :", std::nullopt},
        {skMutual, {{2, "L3"}}, "L2 :", "L3"},
        {skAProbeV, {{5, "?"}}, "Dump to:", "X7"},
        {skResistor, {{2, "0"}, {3, "RT"}}, "", "RMODEL"},
        {skCapacitor, {{2, "1"}, {3, "CT"}}, "", "CT"},
        {skVoltageProbe, {{3, ""}}, "", "50"},
        {skVoltageProbe, {{3, "75"}}, "", "75"},
    };
    for (const Case& c : cases) {
        PlacedSymbol p = Symbol(c.kind);
        for (const auto& [k, v] : c.props) p.Props[k] = v;
        // "now" is passed as the current time text. Only the Info date case uses it, as the check
        // below shows.
        EXPECT_EQ(OpeningText(p, *FindSlotByLabel(c.kind, c.label), "now"), c.shown) << c.kind << " " << c.label;
    }
    PlacedSymbol info = Symbol(skInfo);
    info.Pins[2].Name = "<date>";
    // A date pin holding "<date>" opens showing the time text passed in.
    EXPECT_EQ(OpeningText(info, *FindSlotByLabel(skInfo, "Date :"), "01/02/2024 10:00"), "01/02/2024 10:00");
}

// Opening a supply or an interconnect writes into the symbol, cancelled or not.
TEST(SymbolSlots, OpeningWritesIntoTheSymbol) {
    // Tech() is shared by every test. Resetting it first keeps SupplyVdd the only setting these
    // cases vary.
    ResetTechnology();
    struct Case {
        SymbolKindType kind;
        int prop;
        const char* before;
        double vdd;
        const char* after;
    };
    // An empty supply value takes SupplyVdd, written "1.5" for 1.5 and "12.0" for 12.0, while a
    // set "5" stays. An empty interconnect property 13 becomes "0" and a set "1" stays. The lossy
    // interconnect turns even "yes" into "0". A resistor is left as it was.
    const Case cases[] = {
        {skSupply, 1, "", 1.5, "1.5"},   {skSupply, 1, "", 12.0, "12.0"}, {skSupply, 1, "5", 12.0, "5"},
        {skInterco, 13, "", 1.5, "0"},   {skInterco, 13, "1", 1.5, "1"},  {skLossyInterco, 13, "yes", 1.5, "0"},
        {skResistor, 1, "", 1.5, ""},
    };
    for (const Case& c : cases) {
        Tech().SupplyVdd = c.vdd;
        PlacedSymbol p = Symbol(c.kind);
        p.Props[c.prop] = c.before;
        PrepareForOpening(p);
        EXPECT_EQ(p.Props[c.prop], c.after) << c.kind << " " << c.before;
    }
    // Resetting again leaves the last case's 12.0 V out of later tests.
    ResetTechnology();
}

TEST(SymbolSlots, LossyInterconnectNeedsNumbersForLAndC) {
    const PropertySlot& lossyL = *FindSlot(skLossyInterco, 2);
    // Only the lossy interconnect's L and C must be numbers. A suffix as in "1.5n" passes, but "1
    // p" with a space fails. The plain interconnect's property 2 and the lossy property 15 accept
    // any text.
    EXPECT_TRUE(StoredTextValid(lossyL, "1.5n"));
    EXPECT_FALSE(StoredTextValid(lossyL, "abc"));
    EXPECT_FALSE(StoredTextValid(*FindSlot(skLossyInterco, 3), "1 p"));
    EXPECT_TRUE(StoredTextValid(*FindSlot(skInterco, 2), "abc"));
    EXPECT_TRUE(StoredTextValid(*FindSlot(skLossyInterco, 15), "abc"));
}

}  // namespace
