// What the symbol properties window shows before any opening.
#include "startup_fixture.h"

#include "../symbol_of_kind.h"

#include "mainwindow/D_Symbols.h"
#include "util/clock.h"

namespace {

// Each test builds a symbol properties window on a fresh schematic with a fixed clock, and
// destroys the window before startup teardown.
class SymbolPropsInitial : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        InitSchematicUnit();
        // A fixed clock makes the info symbol's "Date :" field predictable.
        SetNowDateTimeSource([] { return std::string("03/04/2024 10:11:12"); });
        props = std::make_unique<TFormSymProps>();
    }
    void TearDown() override {
        // The window is destroyed before the clock source is cleared and before the startup
        // fixture tears down, so it never outlives them.
        props.reset();
        SetNowDateTimeSource(nullptr);
        StartupTest::TearDown();
    }
    // The text a slot's control shows: a field's or list's text, "1"/"0" for a
    // check box, the caption of the chosen radio item.
    std::string Shown(SymbolKindType kind, const char* page, const char* label) {
        // Controls finds a slot's controls by symbol kind, caption label and tab page, and returns
        // null when there is none.
        TFormSymProps::SlotControls* c = props->Controls(kind, label, page);
        if (!c) return "<no control>";
        if (c->Field) return c->Field->Text();
        // A list shows its text, a "|" and its item count: "MN|1" means it shows MN and holds one
        // item.
        if (c->List) return c->List->Text() + "|" + std::to_string(c->List->Items().Count());
        if (c->Check) return c->Check->Checked() ? "1" : "0";
        // A radio group with no choice (index below 0) shows as an empty string.
        if (c->Choice) return c->Choice->ItemIndex() < 0 ? "" : c->Choice->Items()[c->Choice->ItemIndex()];
        return "<empty>";
    }
    std::unique_ptr<TFormSymProps> props;
};

// The page captions shared by several rows of the case table.
constexpr const char* Pulse = "Pulse parameters";
constexpr const char* Sine = "Sine Parameters";
constexpr const char* Pwl = "Piece-Wise Linear";
constexpr const char* Signal = "This signal will appear in the simulation";

// Every slot listed must show its initial text before any symbol has been opened.
TEST_F(SymbolPropsInitial, FreshWindowShowsTheInitialTextsOfEveryTab) {
    // Each row gives a symbol kind, a tab page, a control's caption label and the text that
    // control must show, in the form Shown produces.
    const struct {
        SymbolKindType kind;
        const char* page;
        const char* label;
        const char* shown;
    } cases[] = {
        {skVoltageSource, Pulse, "TD (ns):", "1.0"},
        {skVoltageSource, Pulse, "TR(ns):", "0.1"},
        {skVoltageSource, Pulse, "TF(ns):", "0.1"},
        {skVoltageSource, Pulse, "PW(ns):", "1.0"},
        {skVoltageSource, Pulse, "Period (ns):", "2.0"},
        {skVoltageSource, Pulse, "V0 (V) :", "0.0"},
        {skVoltageSource, Pulse, "V1 (V):", "2.5"},
        {skVoltageSource, Sine, "VO (V):", "0.0"},
        {skVoltageSource, Sine, "Va(V):", "1.0"},
        {skVoltageSource, Sine, "Freq(MHz):", "100"},
        {skVoltageSource, Sine, "TD (ns):", "0.0"},
        {skVoltageSource, Sine, "Theta:", "0.0"},
        {skVoltageSource, Pwl, "Described in file :", "pwl.txt"},
        {skCurrentSource, "", "Value (A) :", "0.0"},
        {skCurrentSource, "", "Amplitude (A):", "1.0"},
        {skCurrentSource, "", "Phase (degree) :", "0.0"},
        {skCurrentSource, Pulse, "TD (ns):", "1.0"},
        {skCurrentSource, Pulse, "Period (ns):", "2.0"},
        {skCurrentSource, Pulse, "I0 (A) :", "1.0m"},
        {skCurrentSource, Pulse, "I1 (A) :", "10.0m"},
        {skCurrentSource, Sine, "IO (A):", "0.0"},
        {skCurrentSource, Sine, "Ia(A):", "1.0m"},
        {skCurrentSource, Sine, "Freq(MHz):", "100"},
        {skCurrentSource, Sine, "Td(ns):", "0.0"},
        {skCurrentSource, Pwl, "Described in file :", "pwl.txt"},
        {skNmos, "", "Mos model:", "MN|1"},
        {skPmos4, "", "Mos model:", "MN|1"},
        {skNpn, "", "Bipolar model:", "QMODN|1"},
        {skPnp, "", "Area factor:", "1"},
        {skDiode, "", "Diode model :", "DIOD|1"},
        {skRlc, "", "R (Ohm):", "1"},
        {skRlc, "", "Length (mm):", "1"},
        {skLoad, "", "User's R:", "100"},
        {skLoad, "", "User's C:", "1p"},
        {skInfo, "", "Date :", "03/04/2024 10:11:12"},
        {skInfo, "", "Authors :", ""},
        {skCoupler, "", "Z0 (Ohm) :", "50"},
        {skCoupler, "", "Td (ns) :", "0.5"},
        {skCoupler, "", "Show forward wave", "1"},
        {skCoupler, "", "Show Reflected wave", "1"},
        {skCoupler, "", "", "Power"},
        {skSParamPort, "", "Port Number :", "1"},
        {skSParamPort, "", "Z0 (Ohm) :", "50"},
        {skSParamPort, "", "DC voltage (V) :", "0"},
        {skSParamPort, "", "Enable Port", "1"},
        {skTdr, "", "Rising time (ps):", "100"},
        {skTdr, "", "Pulse width (ns) :", "100"},
        {skTdr, "", "Final voltage (V):", "1"},
        {skTdr, "", "Value displayed", "Voltage Waveform"},
        {skDigitalOscillo, "", "Sampling frequency (MHz):", "500"},
        {skDigitalOscillo, "", "Delay (ns):", "0.1"},
        {skDigitalOscillo, "", "Cut-off Frequency (MHz):", "500"},
        {skEyeDiagram, "", "Port Number:", "1"},
        {skEyeDiagram, "", "Enable Eye Diagram", "1"},
        {skCurrentProbe, "", Signal, "1"},
        {skVoltageRatioProbe, "", Signal, "1"},
        {skDiffVoltageProbe, "", "Gain of the probe:", "1"},
        {skCommonModeCurrentProbe, "", Signal, "0"},
        {skDiffModeCurrentProbe, "", Signal, "0"},
        {skDiffModeCurrentProbe, "", "Gain of the probe:", "1"},
        {skSwitch, "", "Switch model:", "|0"},
        {skSwitch, "", "Threshold voltage (V):", "0"},
        {skSwitch, "", "Off-resistance (ohm):", "0"},
        {skALine, "", "Line length (mm) : ", "1.0"},
        {skALine, "", "Model described in file (.data)", "example.data"},
        {skAProbeV, "", "Dump to:", "example.data"},
        {skAVSource, "pulse", "TF(ns):", "1.0"},
        {skAVSource, "double exponent", "Alpha:", "1.0e-6"},
        {skAVSource, "double exponent", "Thau:", "1.e-9"},
        {skAVSource, "gaussian pulse", "T0:", "1.e-9"},
        {skAVSource, "tabulated source", "Described in file :", "pwl.data"},
        {skAVSource, "Dirac", "AO (V):", "1.0"},
    };
    for (const auto& c : cases) {
        // The trace marks each failure with the row's kind, page and label.
        SCOPED_TRACE(std::to_string(c.kind) + " " + c.page + " " + c.label);
        EXPECT_EQ(Shown(c.kind, c.page, c.label), c.shown);
    }
    // The current source's file field and its button wait for "PWL in file ".
    EXPECT_FALSE(props->Controls(skCurrentSource, "Described in file :", Pwl)->Field->Enabled());
    // The inductor: no package pin yet, on the plane XY, one height.
    EXPECT_EQ(props->ComboPins->Text(), "(no pin)");
    // The pin list holds only its "(no pin)" entry.
    EXPECT_EQ(props->ComboPins->Items().Count(), 1);
    // Item 0 of the Z group is the plane XY choice.
    EXPECT_EQ(props->RadioGroupZInductance->ItemIndex(), 0);
    EXPECT_EQ(props->Controls(skInductor, "Altitude (mm):")->Caption->Caption(), "Altitude (mm):");
    // isVisibleTo judges visibility relative to the window, which works although the window is
    // never shown.
    EXPECT_FALSE(props->Controls(skInductor, "Z_Stop (mm) :")->Field->isVisibleTo(props.get()));
    EXPECT_FALSE(props->Controls(skInductor, "Z_Stop (mm) :")->Caption->isVisibleTo(props.get()));
    // The frequency label stays empty until something fills it.
    EXPECT_EQ(props->LabelFrequency->Caption(), "");
}

}  // namespace
