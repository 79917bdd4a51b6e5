/*
 * Builds the symbol-properties dialog, with one tab per kind in PropertyTabs. Each slot on a tab
 * becomes a check box, a radio group, a combo list or an edit, optionally on a sub-page;
 * kind-specific tools are added below the slots. tabs_ maps each kind to its sheet and maps each
 * slot to its controls, which Controls finds by label. UpdateOptions shows only the edited
 * symbol's tab and fills it while filling_ is set, so handlers stay passive. UpdateSymbolProps
 * checks and stores the page in front back into the symbol, called by OK. A kind without a tab
 * sees a Standard sheet reading "(none)".
 */
#include "mainwindow/D_Symbols.h"

#include "mainwindow/canvas_state.h"
#include "mainwindow/symbol_calculators.h"
#include "platform/form_builder.h"
#include "schematic/tables.h"
#include "spice/run/spice_globals.h"
#include "util/clock.h"
#include "util/errors.h"
#include "util/file_io.h"

#include <algorithm>

namespace {

// Each slot row is 24 pixels high: a label column, then a field column starting 12 pixels after
// it.
constexpr int RowHeight = 24;
constexpr int LabelWidth = 215;
constexpr int FieldWidth = 170;
// The colour letters stored in a symbol, matched by index to the faces of the five colour buttons.
constexpr char ColourLetters[] = {'g', 'r', 'b', 'p', 'y'};
constexpr plat::TColor ColourFaces[] = {0x0000A000, 0x000000FF, 0x00FF0000, 0x00FF00FF, 0x0000FFFF};

// Controls named after the kind and the slot's label, letters and digits only.
std::string ControlName(const char* prefix, SymbolKindType kind, const std::string& label) {
    // Example: prefix "Edit", kind 3 and label "Value (Ohm):" give "Edit3_ValueOhm".
    std::string name = std::string(prefix) + std::to_string(kind) + "_";
    for (char c : label)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) name += c;
    return name;
}

// A slot gets a combo list instead of an edit when it names a model list, or when it is the switch
// model or one of the two coupled inductors. Those three lists are filled by FillSlots.
bool IsModelList(const PropertySlot& s) {
    const std::string label = s.Label;
    return s.ModelList[0] != '\0' || label == "Switch model:" || label == "L1 :" || label == "L2 :";
}

// The end-point fields of an interconnect; a change to any of them recomputes the length.
bool IsEndPoint(const std::string& label) {
    static const char* const labels[] = {"X start (mm):", "X stop (mm):", "Ystart (mm):",
                                         "Y stop (mm):",  "Z start (mm):", "Z stop (mm):"};
    for (const char* l : labels)
        if (label == l) return true;
    return false;
}

// The inductor's near-field coordinate fields, shown or hidden together with the scan box.
constexpr const char* InductorCoordinates[] = {"X_Start (mm) :", "Y_Start (mm) :", "X_Stop (mm) :",
                                               "Y_Stop (mm) :",  "Altitude (mm):", "Z_Stop (mm) :",
                                               "Width (mm) :"};
constexpr const char* ScanCheck = "Assign [X,Y] coordinates for near-field scanning prediction";
// The prefix of the pin combo's placeholder item. While an item starting with it is chosen, the
// update button stays disabled.
constexpr const char* NoPin = "(no pin";

// The field that takes the focus when a kind's tab comes to the front.
struct FocusOf {
    SymbolKindType Kind;
    const char* Label;
};
// A kind with no entry here gets no focused field when the dialog is shown.
constexpr FocusOf FocusFields[] = {
    {skCapacitor, "Value (F):"},       {skRfi, "Frequency (MHz):"},
    {skNmos, "Channel width (m):"},    {skNmos4, "Channel width (m):"},
    {skPmos, "Channel width (m):"},    {skPmos4, "Channel width (m):"},
    {skResistor, "Value (Ohm):"},      {skInductor, "Value (Henry) :"},
    {skVoltageSource, "Value (V) :"},  {skMutual, "Coupling:"},
    {skInitialConditions, "Initial Condition (V) : "},
    {skBox, "Box width:"},             {skTLine, "Z0 (Ohm)"},
    {skRlc, "R (Ohm):"},               {skLoad, "User's R:"},
    {skInverter, "Pmos width (m):"},   {skVcvs, "Voltage source Gain:"},
    {skCapacitorHF, "Capacitance C0 (F):"}, {skInfo, "Authors :"},
    {skCurrentSource, "I0 (A) :"},
};

// Help lines shown read-only on the non-linear source's tab.
constexpr const char* NonLinearHelp[] = {
    "BXXXXXXX N+ N- V=EXPR",
    "BXXXXXXX N+ N- I=EXPR",
    "",
    "In EXPR, %1, %2..%4 are replaced by the nodes of pins 1 to 4.",
    "",
    "Examples:",
    "V=V(%3)*V(%4)",
    "I=0.5*V(%1,%2)^2",
    "V=2.5*tanh(10*V(%3))",
    "",
    "Functions: abs, acos, acosh, asin, asinh, atan, atanh, cos, cosh, exp,",
    "ln, log, sin, sinh, sqrt, tan, tanh, u (step), uramp.",
};


// The texts, ticks and choices the tabs show before any opening. An opening
// refills those of the symbol's kind; the other pages of a source keep these
// (or what was typed) until the user switches to them. Page "" is the whole tab;
// a list gets Text as its only item (none when empty); a check box is ticked
// by "1"; a radio group takes the item whose caption is Text.
struct InitialText {
    const char* Tab;
    const char* Page;
    const char* Label;
    const char* Text;
};
constexpr const char* Pulse = "Pulse parameters";
constexpr const char* Sine = "Sine Parameters";
constexpr const char* Pwl = "Piece-Wise Linear";
constexpr const char* SignalCheck = "This signal will appear in the simulation";
// Tab, page and label must match a slot exactly, spaces included. An entry with no matching slot
// is skipped.
constexpr InitialText InitialTexts[] = {
    {"Vsource", Pulse, "TD (ns):", "1.0"},
    {"Vsource", Pulse, "TR(ns):", "0.1"},
    {"Vsource", Pulse, "TF(ns):", "0.1"},
    {"Vsource", Pulse, "PW(ns):", "1.0"},
    {"Vsource", Pulse, "Period (ns):", "2.0"},
    {"Vsource", Pulse, "V0 (V) :", "0.0"},
    {"Vsource", Pulse, "V1 (V):", "2.5"},
    {"Vsource", Sine, "VO (V):", "0.0"},
    {"Vsource", Sine, "Va(V):", "1.0"},
    {"Vsource", Sine, "Freq(MHz):", "100"},
    {"Vsource", Sine, "TD (ns):", "0.0"},
    {"Vsource", Sine, "Theta:", "0.0"},
    {"Vsource", Pwl, "Described in file :", "pwl.txt"},
    {"ISource", "", "Value (A) :", "0.0"},
    {"ISource", "", "Amplitude (A):", "1.0"},
    {"ISource", "", "Phase (degree) :", "0.0"},
    {"ISource", Pulse, "TD (ns):", "1.0"},
    {"ISource", Pulse, "TR(ns):", "0.1"},
    {"ISource", Pulse, "TF(ns):", "0.1"},
    {"ISource", Pulse, "PW(ns):", "1.0"},
    {"ISource", Pulse, "Period (ns):", "2.0"},
    {"ISource", Pulse, "I0 (A) :", "1.0m"},
    {"ISource", Pulse, "I1 (A) :", "10.0m"},
    {"ISource", Sine, "IO (A):", "0.0"},
    {"ISource", Sine, "Ia(A):", "1.0m"},
    {"ISource", Sine, "Freq(MHz):", "100"},
    {"ISource", Sine, "Td(ns):", "0.0"},
    {"ISource", Sine, "Theta:", "0.0"},
    {"ISource", Pwl, "Described in file :", "pwl.txt"},
    {"Mos", "", "Mos model:", "MN"},
    {"Bipolar", "", "Bipolar model:", "QMODN"},
    {"Bipolar", "", "Area factor:", "1"},
    {"Diode", "", "Diode model :", "DIOD"},
    {"Rlc", "", "R (Ohm):", "1"},
    {"Rlc", "", "L (nH):", "1"},
    {"Rlc", "", "C (pF):", "1"},
    {"Rlc", "", "Length (mm):", "1"},
    {"Load", "", "User's R:", "100"},
    {"Load", "", "User's C:", "1p"},
    {"Coupler", "", "Z0 (Ohm) :", "50"},
    {"Coupler", "", "Td (ns) :", "0.5"},
    {"Coupler", "", "Show forward wave", "1"},
    {"Coupler", "", "Show Reflected wave", "1"},
    {"Coupler", "", "", "Power"},
    {"S Port", "", "Port Number :", "1"},
    {"S Port", "", "Z0 (Ohm) :", "50"},
    {"S Port", "", "DC voltage (V) :", "0"},
    {"S Port", "", "Enable Port", "1"},
    {"TDR", "", "Rising time (ps):", "100"},
    {"TDR", "", "Pulse width (ns) :", "100"},
    {"TDR", "", "Z0 (Ohm) :", "50"},
    {"TDR", "", "Final voltage (V):", "1"},
    {"TDR", "", "Value displayed", "Voltage Waveform"},
    {"Digital Oscilloscope", "", "Sampling frequency (MHz):", "500"},
    {"Digital Oscilloscope", "", "Delay (ns):", "0.1"},
    {"Digital Oscilloscope", "", "Cut-off Frequency (MHz):", "500"},
    {"Eye Diagram", "", "Port Number:", "1"},
    {"Eye Diagram", "", "Enable Eye Diagram", "1"},
    {"Current Probe", "", SignalCheck, "1"},
    {"Diff. voltage probe", "", SignalCheck, "1"},
    {"Diff. voltage probe", "", "Gain of the probe:", "1"},
    {"CM voltage probe", "", SignalCheck, "1"},
    {"CM voltage probe", "", "Gain of the probe:", "1"},
    {"Voltage ratio probe", "", SignalCheck, "1"},
    {"Voltage ratio probe", "", "Gain of the probe:", "1"},
    {"CM current probe", "", SignalCheck, "0"},
    {"CM current probe", "", "Gain of the probe:", "1"},
    {"DM current probe", "", SignalCheck, "0"},
    {"DM current probe", "", "Gain of the probe:", "1"},
    {"Voltage-controlled switch", "", "Switch model:", ""},
    {"Voltage-controlled switch", "", "Threshold voltage (V):", "0"},
    {"Voltage-controlled switch", "", "Hysteresis voltage (V):", "0"},
    {"Voltage-controlled switch", "", "On-resistance (ohm):", "0"},
    {"Voltage-controlled switch", "", "Off-resistance (ohm):", "0"},
    {"Vurira Line", "", "Line length (mm) : ", "1.0"},
    {"Vurira Line", "", "Model described in file (.data)", "example.data"},
    {"Vurira VProbe", "", "Dump to:", "example.data"},
    {"Vurira VSource", "pulse", "Amplitude (V):", "1.0"},
    {"Vurira VSource", "pulse", "TD (ns):", "1.0"},
    {"Vurira VSource", "pulse", "TR(ns):", "1.0"},
    {"Vurira VSource", "pulse", "PW(ns):", "1.0"},
    {"Vurira VSource", "pulse", "TF(ns):", "1.0"},
    {"Vurira VSource", "double exponent", "AO (V):", "1.0"},
    {"Vurira VSource", "double exponent", "Alpha:", "1.0e-6"},
    {"Vurira VSource", "double exponent", "Beta:", "1.0e-6"},
    {"Vurira VSource", "double exponent", "Thau:", "1.e-9"},
    {"Vurira VSource", "gaussian pulse", "AO (V):", "1.0"},
    {"Vurira VSource", "gaussian pulse", "Thau:", "1.e-9"},
    {"Vurira VSource", "gaussian pulse", "T0:", "1.e-9"},
    {"Vurira VSource", "tabulated source", "Described in file :", "pwl.data"},
    {"Vurira VSource", "Dirac", "AO (V):", "1.0"},
    {"Vurira VSource", "Dirac", "Thau:", "1.e-9"},
};

}  // namespace

// Every tab is built before any tools, because BuildTools starts at each tab's FreeTop and looks
// up slot fields. The initial texts follow once all controls exist. The Standard sheet is added
// after the kind tabs.
TFormSymProps::TFormSymProps() : Form(nullptr, "FormSymProps") {
    SetCaption("Symbol properties");
    SetBorderStyle(plat::BorderStyle::Dialog);
    SetPosition(plat::FormPosition::MainFormCenter);
    SetClientSize(700, 520);

    plat::FormBuilder b(this);
    ParaControl = b.Add<plat::PageControl>("ParaControl", {4, 4, 452, 470});

    auto* group = b.Add<plat::GroupBox>("GroupSymbol", "Symbol parameters", {462, 4, 234, 470});
    b.On(group);
    b.AddLabel("LabelName", "User name:", {8, 20, 70, 18});
    editName = b.AddEdit("editName", {80, 18, 146, 22});
    b.AddLabel("LabelPosition", "Position:", {8, 46, 70, 18});
    EditX = b.AddEdit("EditX", {80, 44, 70, 22});
    EditY = b.AddEdit("EditY", {156, 44, 70, 22});
    LabelDate = b.AddLabel("LabelDate", "Last updated :", {8, 72, 218, 18});
    PinData = b.Add<plat::StringGrid>("PinData", {8, 94, 218, 170});
    PinData->SetColCount(4);
    // Two rows to start with; DrawPinInCell resizes the grid to the symbol's pins.
    PinData->SetRowCount(2);
    PinData->SetFixedRows(1);
    // The pin-number and type columns are fixed columns; name and node follow them.
    PinData->SetFixedCols(2);
    PinData->SetOptions(plat::goEditing);
    const char* headers[] = {"Pin n\xC2\xB0", "Type", "Name", "Node"};
    const int widths[] = {40, 36, 80, 44};
    for (int c = 0; c < 4; ++c) {
        PinData->SetCells(c, 0, headers[c]);
        PinData->SetColWidths(c, widths[c]);
    }
    visiblePin = b.AddCheck("visiblePin", "Show Pin Names", {8, 272, 200, 20});
    visibleProp = b.AddCheck("visibleProp", "Show name and properties", {8, 294, 200, 20});
    visiblePinNumber = b.AddCheck("visiblePinNumber", "Show Pin number", {8, 316, 200, 20});
    b.AddLabel("LabelColour", "Symbol Colour :", {8, 344, 100, 18});
    for (int i = 0; i < 5; ++i) {
        sbColor[i] = b.AddSpeedButton("sbColor" + std::to_string(i + 1), "", {8 + 28 * i, 364, 24, 24});
        // The five colour buttons share group index 2, and the first starts down.
        // UpdateSymbolProps stores the letter of a button that is down.
        sbColor[i]->SetGroupIndex(2);
        sbColor[i]->SetColor(ColourFaces[i]);
    }
    sbColor[0]->SetDown(true);
    LabelModelInfo = b.AddLabel("LabelModelInfo", "", {8, 394, 218, 30});
    LabelModelInfo->SetWordWrap(true);

    b.On(this);
    OKBtn = b.AddButton("OKBtn", "OK", {520, 484, 80, 28}, [this] { OKBtnClick(); });
    OKBtn->SetDefault(true);
    CancelBtn = b.AddButton("CancelBtn", "Cancel", {610, 484, 80, 28});
    CancelBtn->Cancel = true;
    CancelBtn->ModalResult = plat::mrCancel;
    LabelFrequency = b.AddLabel("LabelFrequency", "", {8, 490, 300, 18});

    for (const SymbolPropertyTab& tab : PropertyTabs()) BuildTab(tab);
    for (const SymbolPropertyTab& tab : PropertyTabs()) BuildTools(tab.Kind);
    SetInitialTexts();
    OnShow = [this] { FocusTabField(); };
    standard_ = new plat::TabSheet(ParaControl, "TabStandard", "Standard");
    plat::FormBuilder(standard_).AddLabel("LabelNone", "(none)", {20, 20, 100, 18});
}

// Creates the kind's sheet and, when the tab has pages, a page control placed under the rows that
// sit on the sheet itself. Each slot that is shown gets controls on its sheet or page, stacked by
// a row counter kept per parent. Fixed slots and page selectors get none. Example: three whole-tab
// slots put the pages at y = 8 + 72 = 80, with height 380 - 72 = 308.
void TFormSymProps::BuildTab(const SymbolPropertyTab& tab) {
    KindTab& kt = tabs_[tab.Kind];
    kt.Sheet = new plat::TabSheet(ParaControl, ControlName("Tab", tab.Kind, tab.Tab), tab.Tab);
    std::map<std::string, plat::TabSheet*> pageSheets;
    std::map<QWidget*, int> rows;
    int wholeRows = 0;
    for (const PropertySlot& s : tab.Slots)
        if (s.Page[0] == '\0' && s.Form != SlotForm::Fixed && !s.PageSelector) ++wholeRows;
    if (!tab.Pages.empty()) {
        kt.Pages = plat::FormBuilder(kt.Sheet).Add<plat::PageControl>(
            ControlName("Pages", tab.Kind, tab.Tab), {4, 8 + wholeRows * RowHeight, 436, 380 - wholeRows * RowHeight});
        for (const char* page : tab.Pages)
            pageSheets[page] = new plat::TabSheet(kt.Pages, ControlName("Page", tab.Kind, page), page);
    }
    const SymbolKindType kind = tab.Kind;
    for (const PropertySlot& s : tab.Slots) {
        if (s.Form == SlotForm::Fixed || s.PageSelector) continue;
        // A slot with an empty page goes on the sheet. Any other slot goes on the page whose
        // caption equals its page text.
        QWidget* parent = s.Page[0] == '\0' ? static_cast<QWidget*>(kt.Sheet) : pageSheets[s.Page];
        // A reference into the per-parent counter, so the sheet and each page stack their own
        // slots independently.
        int& row = rows[parent];
        const int y = 8 + row * RowHeight;
        SlotControls c;
        const std::string label = s.Label;
        plat::FormBuilder b(parent);
        if (s.Form == SlotForm::Check) {
            c.Check = b.AddCheck(ControlName("Check", kind, label), label, {8, y, LabelWidth + FieldWidth, 20});
        } else if (s.Form == SlotForm::Choice) {
            // A radio group without a label is named after the slot's meaning.
            c.Choice = b.Add<plat::RadioGroup>(ControlName("Radio", kind, label.empty() ? s.Meaning : label), label,
                                               {});
            for (const SlotChoice& ch : s.Choices) c.Choice->Items().Add(ch.Caption);
            // As many columns as the widest caption leaves room for, and as many
            // rows of the page as the choices then need, so no caption is cut.
            const int width = LabelWidth + FieldWidth;
            int widest = 0;
            for (int k = 0; k < c.Choice->Items().Count(); ++k)
                widest = std::max(widest, c.Choice->ItemButton(k)->sizeHint().width());
            // Example: a 385-pixel row minus 16 leaves 369. With the widest caption 100 pixels
            // wide, 3 columns fit, capped at the number of choices.
            const int fit = std::max(1, (width - 16) / std::max(1, widest));
            c.Choice->SetColumns(std::min(static_cast<int>(s.Choices.size()), fit));
            const int height = std::max(2 * RowHeight - 4, c.Choice->minimumSizeHint().height());
            c.Choice->SetBounds(8, y - 2, width, height);
            // The extra rows the group takes beyond the one added after every slot. At the minimum
            // height of 44, (44 + 4 + 23) / 24 - 1 = 1, so the group spans two rows in all.
            row += (height + 4 + RowHeight - 1) / RowHeight - 1;
        } else {
            if (!label.empty())
                c.Caption = b.AddLabel(ControlName("Label", kind, label), label, {8, y + 3, LabelWidth, 18});
            const std::string fieldName = ControlName("Edit", kind, label.empty() ? s.Meaning : label);
            const plat::Bounds field{LabelWidth + 12, y, FieldWidth, 22};
            if (IsModelList(s)) {
                c.List = b.Add<plat::ComboBox>(fieldName, field);
            } else {
                c.Field = b.AddEdit(fieldName, field);
                // Only editable-field slots can be typed into; every other non-check, non-choice
                // slot gets a read-only edit.
                c.Field->SetReadOnly(s.Form != SlotForm::Field);
                // An end-point field recomputes the interconnect length on each change; the period
                // field refreshes the frequency label.
                if (IsEndPoint(label)) c.Field->OnChange = [this, kind] { UpdateLength(kind); };
                if (label == "Period (ns):") c.Field->OnChange = [this, kind] { UpdateFrequency(kind); };
            }
        }
        // Ticking "Use model parameters" copies the chosen switch model's values from the library
        // into the fields, skipping any value the model lacks. Nothing happens while the dialog
        // fills itself, when the box is being unticked, or when the model list is empty.
        if (c.Check && label == "Use model parameters")
            c.Check->OnClick = [this, kind] {
                SlotControls* use = Controls(kind, "Use model parameters");
                SlotControls* model = Controls(kind, "Switch model:");
                if (filling_ || !use->Check->Checked() || model->List->Items().Count() == 0) return;
                const SwitchModelParams p = ReadSwitchModel(Spice().LibFileName, model->List->Text());
                auto put = [&](const char* l, const std::optional<std::string>& v) {
                    if (v) Controls(kind, l)->Field->SetText(*v);
                };
                put("On-resistance (ohm):", p.Ron);
                put("Off-resistance (ohm):", p.Roff);
                put("Threshold voltage (V):", p.Vt);
                put("Hysteresis voltage (V):", p.Vh);
            };
        // Slots are keyed by their address in the tab description, so any lookup by slot needs
        // that same PropertySlot object.
        kt.Slots[&s] = c;
        ++row;
    }
    // The delay calculator of the lines: its fields are not stored.
    if (kind == skTLine || kind == skCoupler) {
        // Placed 8 pixels under the last row on the sheet. The button writes its delay into the
        // line's delay field. The two calculator fields are reset on each opening and never
        // stored.
        const int y = 8 + rows[kt.Sheet] * RowHeight + 8;
        const char* labels[] = {"Line length (mm) : ", "Epsr : "};
        plat::FormBuilder b(kt.Sheet);
        b.LabelSize = {LabelWidth, 18};
        b.LabelDrop = 3;
        for (int i = 0; i < 2; ++i)
            kt.Extra.push_back(b.AddLabelledEdit(ControlName("Label", kind, labels[i]), labels[i], 8,
                                                 ControlName("Edit", kind, labels[i]),
                                                 {LabelWidth + 12, y + i * RowHeight, FieldWidth, 22}));
        b.AddButton(kind == skTLine ? "sbDelay" : "sbCouplerDelay", "Update delay",
                    {LabelWidth + 12, y + 2 * RowHeight + 4, 120, 26}, [this, kind] {
                        KindTab& t = tabs_[kind];
                        // Epsr is passed first, then the length.
                        const std::string delay = LineDelayText(t.Extra[1]->Text(), t.Extra[0]->Text());
                        Controls(kind, kind == skTLine ? "Delay (ns):" : "Td (ns) :")->Field->SetText(delay);
                    });
        // The two fields and the button take three rows.
        rows[kt.Sheet] += 3;
    }
    // The first free y on the sheet, where BuildTools starts the kind's extra controls.
    kt.FreeTop = 8 + rows[kt.Sheet] * RowHeight + 4;
}

// Returns the edit of the first slot found whose Guard equals the given text, or null when there
// is none.
plat::Edit* TFormSymProps::GuardedField(SymbolKindType kind, const char* guard) {
    for (auto& [slot, c] : tabs_[kind].Slots)
        if (slot->Guard && std::string(slot->Guard) == guard && c.Field) return c.Field;
    return nullptr;
}

// A "..." button at the right of a slot's field.
plat::Button* TFormSymProps::FileButton(SymbolKindType kind, const char* label, const std::string& name) {
    // Placed on the field's parent, 4 pixels to the right of the field, at the field's top and
    // height.
    plat::Edit* field = Controls(kind, label)->Field;
    return plat::FormBuilder(field->parentWidget())
        .Add<plat::Button>(name, "...", {field->Left() + field->Width() + 4, field->Top(), 26, field->Height()});
}

// Adds the controls a kind needs beyond its slots, starting at FreeTop. The slot fields it looks
// up by label must already exist from BuildTab, since the lookups are used directly.
void TFormSymProps::BuildTools(SymbolKindType kind) {
    KindTab& kt = tabs_[kind];
    plat::FormBuilder b(kt.Sheet);
    int y = kt.FreeTop;
    // A chosen file that exists goes into the field beside the button.
    auto chooser = [this](SymbolKindType k, const char* label, const std::string& name, plat::OpenDialog& dialog) {
        plat::Button* b = FileButton(k, label, name);
        plat::Edit* field = Controls(k, label)->Field;
        // The dialog is captured by reference; each one passed in is a member of this window, so
        // it lives as long as the button.
        b->OnClick = [&dialog, field] {
            if (dialog.Execute() && FileExists(dialog.FileName)) field->SetText(dialog.FileName);
        };
        return b;
    };
    switch (kind) {
    case skVoltageSource:
        chooser(kind, "Described in file :", "sbFileVPWL", OpenDialogVPWL);
        break;
    case skALine:
        chooser(kind, "Model described in file (.data)", "sbFileALine", OpenDialogVPWL);
        break;
    case skAVSource:
        chooser(kind, "Described in file :", "sbFileAVTable", OpenDialogVPWL);
        break;
    case skCurrentSource: {
        // For the current source, the file field and its button start disabled and then follow the
        // "PWL in file" box placed one row under the field.
        plat::Button* b = chooser(kind, "Described in file :", "sbFileIPWL", OpenDialogIPWL);
        plat::Edit* field = Controls(kind, "Described in file :")->Field;
        CheckIPwl = plat::FormBuilder(field->parentWidget())
                        .AddCheck("CheckIPwl", "PWL in file ", {8, field->Top() + RowHeight, 200, 20});
        CheckIPwl->OnClick = [this, field, b] {
            field->SetEnabled(CheckIPwl->Checked());
            b->SetEnabled(CheckIPwl->Checked());
        };
        field->SetEnabled(false);
        b->SetEnabled(false);
        break;
    }
    case skBufferOut:
    case skBufferDiffOut:
    case skBufferIn:
    case skBufferDiffIn: {
        // One dialog serves all four buffer kinds. A chosen model file goes into the field, then
        // fills whichever thresholds and package values both the file and this tab have.
        OpenDialogIOModel.Filter = ".sym|*.sym";
        plat::Button* b = FileButton(kind, "I/O model:", "sbSelIOmodel" + std::to_string(kind));
        b->OnClick = [this, kind] {
            if (!OpenDialogIOModel.Execute() || !FileExists(OpenDialogIOModel.FileName)) return;
            Controls(kind, "I/O model:")->Field->SetText(OpenDialogIOModel.FileName);
            const IOModelParams p = ReadIOModelFile(OpenDialogIOModel.FileName);
            auto put = [&](const char* label, const std::optional<std::string>& v) {
                SlotControls* c = Controls(kind, label);
                if (c && v) c->Field->SetText(*v);
            };
            put("High threshold (V):", p.VtHigh);
            put("Low threshold (V):", p.VtLow);
            put("Resistance (ohms):", p.Rpck);
            put("Inductance (H):", p.Lpck);
            put("Capacitance (F):", p.Cpck);
        };
        break;
    }
    case skResistor:
    case skCapacitor: {
        // The model edit guarded by the temperature box is enabled only while that box is ticked.
        plat::CheckBox* check = Controls(kind, "Temperature dependent using model ")->Check;
        plat::Edit* model = GuardedField(kind, "Temperature dependent using model ");
        check->OnClick = [check, model] { model->SetEnabled(check->Checked()); };
        break;
    }
    case skInductor: {
        // The scan box shows or hides the inductor's coordinate fields and tools.
        Controls(kind, ScanCheck)->Check->OnClick = [this] {
            ShowInductorCoordinates(Controls(skInductor, ScanCheck)->Check->Checked());
        };
        RadioGroupZInductance = b.Add<plat::RadioGroup>("RadioGroupZInductance", "Z coordinates", {});
        RadioGroupZInductance->Items().Add("On the plane XY");
        RadioGroupZInductance->Items().Add("Vertical orientation");
        RadioGroupZInductance->SetColumns(2);
        // As tall as its title and its row of choices need, so neither is cut.
        const int zHeight = std::max(44, RadioGroupZInductance->minimumSizeHint().height());
        RadioGroupZInductance->SetBounds(8, y, LabelWidth + FieldWidth, zHeight);
        RadioGroupZInductance->SetItemIndex(0);
        RadioGroupZInductance->OnClick = [this] {
            // Ignored while the dialog fills itself. Otherwise the altitude caption and the
            // end-height field follow the choice.
            if (!filling_) ApplyZOrientation("Z_Start (mm):");
        };
        y += zHeight + 6;
        ComboPins = b.Add<plat::ComboBox>("ComboPins", {8, y, LabelWidth + FieldWidth, 22});
        ComboPins->Items().Add("(no pin)");
        ComboPins->SetItemIndex(0);
        y += RowHeight + 4;
        sbUpdateLandXY = b.AddButton("sbUpdateLandXY", "Update L value and [X,Y]", {8, y, 190, 26});
        sbUpdateLandXY->SetEnabled(false);
        sbExchange = b.AddButton("sbExchange", "<- Exchange ->", {LabelWidth + 12, y, 120, 26});
        // The update button is enabled only for a real pin, not for the placeholder item.
        ComboPins->OnChange = [this] { sbUpdateLandXY->SetEnabled(ComboPins->Text().rfind(NoPin, 0) != 0); };
        // Swaps the start and stop coordinates in X and Y; the heights are left as they are.
        sbExchange->OnClick = [this] {
            auto swap = [this](const char* a, const char* b) {
                plat::Edit* ea = Controls(skInductor, a)->Field;
                plat::Edit* eb = Controls(skInductor, b)->Field;
                const std::string t = ea->Text();
                ea->SetText(eb->Text());
                eb->SetText(t);
            };
            swap("X_Start (mm) :", "X_Stop (mm) :");
            swap("Y_Start (mm) :", "Y_Stop (mm) :");
        };
        sbUpdateLandXY->OnClick = [this] {
            const int n = ComboPins->ItemIndex() + 1;
            // Item 0 is pin 1, so n runs from 1. Outside 1 to 2499, or without a pin lookup,
            // nothing changes. An unknown pin path also changes nothing.
            if (n < 1 || n > 2499 || !PackagePinOf) return;
            const std::optional<PackagePinPath> path = PackagePinOf(n);
            if (!path) return;
            const InductorPackageTexts t = InductorFromPackage(*path, ComboPins->Text());
            auto put = [this](const char* label, const std::string& text) {
                Controls(skInductor, label)->Field->SetText(text);
            };
            put("X_Start (mm) :", t.XStart);
            put("Y_Start (mm) :", t.YStart);
            put("X_Stop (mm) :", t.XStop);
            put("Y_Stop (mm) :", t.YStop);
            editName->SetText(t.Name);
            put("Value (Henry) :", t.Value);
            put("Altitude (mm):", t.Altitude);
        };
        break;
    }
    case skLoad: {
        RadioLoadR = b.Add<plat::RadioButton>("RadioLoadR", "Resistor", {8, y, 100, 20});
        RadioLoadC = b.Add<plat::RadioButton>("RadioLoadC", "Capacitor", {120, y, 100, 20});
        RadioLoadR->SetChecked(true);
        y += RowHeight + 4;
        plat::Edit* r = Controls(kind, "User's R:")->Field;
        plat::Edit* c = Controls(kind, "User's C:")->Field;
        // Typing into one load field selects its radio button and sets the other field to "0.0",
        // so only one of R and C is non-zero.
        r->OnKeyPress = [this, c](char&) {
            RadioLoadR->SetChecked(true);
            c->SetText("0.0");
        };
        c->OnKeyPress = [this, r](char&) {
            RadioLoadC->SetChecked(true);
            r->SetText("0.0");
        };
        const struct {
            const char* Caption;
            const char* R;
            const char* C;
        } presets[] = {{"1pF", "0.0", "1p"}, {"10pF", "0.0", "10p"}, {"50ohm", "50", "0.0"}, {"10K", "10K", "0.0"}};
        int x = 8;
        for (const auto& p : presets) {
            const std::string rText = p.R, cText = p.C;
            b.AddButton(std::string("sbLoad") + p.Caption, p.Caption, {x, y, 64, 26}, [this, r, c, rText, cText] {
                r->SetText(rText);
                c->SetText(cText);
                (rText == "0.0" ? RadioLoadC : RadioLoadR)->SetChecked(true);
            });
            x += 70;
        }
        break;
    }
    case skVoltageProbe:
        // The voltage probe's guarded edit is shown only for the third probe option, index 2, and
        // starts hidden.
        Controls(kind, "Probe Options")->Choice->OnClick = [this] { UpdateDbmField(); };
        GuardedField(kind, "Probe Options")->SetVisible(false);
        break;
    case skBElement:
        MemoBHelp = b.Add<plat::Memo>("MemoBHelp", {8, y, 426, 220});
        MemoBHelp->SetReadOnly(true);
        for (const char* line : NonLinearHelp) MemoBHelp->Lines().Add(line);
        break;
    case skRlc:
    case skInterco:
    case skLossyInterco: {
        // Their computations belong to the interconnect-parameter window: the
        // buttons stay disabled until that window hands its tools over.
        auto* update = b.AddButton("sbUpdateRlc" + std::to_string(kind), "Update R,L,C", {8, y, 140, 26},
                                   [this, kind] { sbUpdateRlcClick(kind); });
        auto* compute = b.AddButton("sbRlcCompute" + std::to_string(kind), "Access to RLC formulations",
                                    {156, y, 200, 26}, [this] { sbRlcComputeClick(); });
        update->SetEnabled(false);
        compute->SetEnabled(false);
        break;
    }
    default:
        break;
    }
}

// For each entry, every tab with that name is searched, so a tab name shared by several kinds
// fills all of them. Each kind of control takes the text in its own way, as the table's comment
// describes.
void TFormSymProps::SetInitialTexts() {
    for (const InitialText& t : InitialTexts)
        for (const SymbolPropertyTab& tab : PropertyTabs()) {
            if (std::string(tab.Tab) != t.Tab) continue;
            SlotControls* c = Controls(tab.Kind, t.Label, t.Page);
            if (!c) continue;
            const std::string text = t.Text;
            if (c->Field) c->Field->SetText(text);
            if (c->Check) c->Check->SetChecked(text == "1");
            if (c->Choice) c->Choice->SetItemIndex(c->Choice->Items().IndexOf(text));
            if (c->List) {
                c->List->Items().Clear();
                if (!text.empty()) {
                    c->List->Items().Add(text);
                    c->List->SetItemIndex(0);
                }
            }
        }
    // The Info tab's date field shows the time the dialog was built.
    Controls(skInfo, "Date :")->Field->SetText(NowDateTimeText());
    // Before any opening the inductor lies on the plane XY: one height, no end height.
    ApplyZOrientation("Z_Start (mm):");
    // Setting the periods ran their change handlers; no source is shown yet.
    LabelFrequency->SetCaption("");
}

// Shows or hides the coordinate fields and inductor tools together. ApplyZOrientation then settles
// the end-height field, which is shown only when the orientation is vertical and scanning is
// ticked.
void TFormSymProps::ShowInductorCoordinates(bool shown) {
    for (const char* l : InductorCoordinates) {
        SlotControls* c = Controls(skInductor, l);
        c->Caption->SetVisible(shown);
        c->Field->SetVisible(shown);
    }
    RadioGroupZInductance->SetVisible(shown);
    ComboPins->SetVisible(shown);
    sbUpdateLandXY->SetVisible(shown);
    sbExchange->SetVisible(shown);
    ApplyZOrientation("Z_Start (mm):");
}

// "On the plane XY": one height, "Altitude (mm):"; vertical: a start and an end height.
void TFormSymProps::ApplyZOrientation(const char* verticalCaption) {
    // Index 1 is the vertical choice. The altitude caption takes the given text only when
    // vertical. The end height is shown only when vertical with the scan box ticked.
    const bool vertical = RadioGroupZInductance->ItemIndex() == 1;
    Controls(skInductor, "Altitude (mm):")->Caption->SetCaption(vertical ? verticalCaption : "Altitude (mm):");
    const bool end = vertical && Controls(skInductor, ScanCheck)->Check->Checked();
    SlotControls* stop = Controls(skInductor, "Z_Stop (mm) :");
    stop->Caption->SetVisible(end);
    stop->Field->SetVisible(end);
}

void TFormSymProps::UpdateDbmField() {
    GuardedField(skVoltageProbe, "Probe Options")
        ->SetVisible(Controls(skVoltageProbe, "Probe Options")->Choice->ItemIndex() == 2);
}

// Returns the edit named by the kind's first FocusFields entry, or null when the kind has none.
plat::Edit* TFormSymProps::FocusFieldOf(SymbolKindType kind) {
    for (const FocusOf& f : FocusFields)
        if (f.Kind == kind) return Controls(kind, f.Label)->Field;
    return nullptr;
}

// Runs each time the dialog is shown. An edited-symbol index outside the schematic's symbols does
// nothing.
void TFormSymProps::FocusTabField() {
    const int index = FrameGlobals().EditedSymbolIndex;
    if (index < 1 || index > Sch().SymbolCount) return;
    const SymbolKindType kind = Sch().Symbols[index].Kind;
    plat::Edit* field = FocusFieldOf(kind);
    if (!field) return;
    // The current source's first level is on the pulse page; elsewhere its frequency is refreshed.
    if (kind == skCurrentSource && !(field->isVisibleTo(this) && field->isEnabled())) {
        UpdateFrequency(kind);
        return;
    }
    SetActiveControl(field);
}

// Matches the label on any page; among slots sharing a label, the first found in the map wins.
// Returns null for a kind without a tab.
TFormSymProps::SlotControls* TFormSymProps::Controls(SymbolKindType kind, const std::string& label) {
    auto t = tabs_.find(kind);
    if (t == tabs_.end()) return nullptr;
    for (auto& [slot, c] : t->second.Slots)
        if (label == slot->Label) return &c;
    return nullptr;
}

// The same lookup, also matching the slot's page. It is needed where one label repeats on several
// pages, as "TD (ns):" does on a voltage source's pulse and sine pages.
TFormSymProps::SlotControls* TFormSymProps::Controls(SymbolKindType kind, const std::string& label,
                                                     const std::string& page) {
    auto t = tabs_.find(kind);
    if (t == tabs_.end()) return nullptr;
    for (auto& [slot, c] : t->second.Slots)
        if (label == slot->Label && page == slot->Page) return &c;
    return nullptr;
}

// A kind without a tab falls back to the Standard sheet.
plat::TabSheet* TFormSymProps::KindSheet(SymbolKindType kind) {
    auto t = tabs_.find(kind);
    return t == tabs_.end() ? standard_ : t->second.Sheet;
}

// Returns empty text when the kind has no pages or none is active.
std::string TFormSymProps::PageInFront(SymbolKindType kind) const {
    auto t = tabs_.find(kind);
    if (t == tabs_.end() || !t->second.Pages || !t->second.Pages->ActivePage()) return "";
    return t->second.Pages->ActivePage()->Caption();
}

// A caption that matches no page leaves the active page unchanged.
void TFormSymProps::SetPageInFront(SymbolKindType kind, const std::string& page) {
    auto t = tabs_.find(kind);
    if (t == tabs_.end() || !t->second.Pages) return;
    for (int i = 0; i < t->second.Pages->PageCount(); ++i)
        if (t->second.Pages->Pages(i)->Caption() == page) t->second.Pages->SetActivePageIndex(i);
}

// Hides every tab, Standard included, so UpdateOptions can then show just the symbol's own.
void TFormSymProps::UnactivateAllPages() {
    for (int i = 0; i < ParaControl->PageCount(); ++i) ParaControl->Pages(i)->SetTabVisible(false);
}

// Rows 1 to PinCount hold pins 1 to PinCount. The type cell shows the pin's single kind character.
void TFormSymProps::DrawPinInCell(int pt) {
    const PlacedSymbol& p = Sch().Symbols[pt];
    PinData->SetRowCount(p.PinCount + 1);
    for (int i = 1; i <= p.PinCount; ++i) {
        const SymbolPin& pin = p.Pins[i];
        PinData->SetCells(0, i, std::to_string(i));
        PinData->SetCells(1, i, std::string(1, pin.PinKind));
        PinData->SetCells(2, i, pin.Name);
        PinData->SetCells(3, i, std::to_string(pin.Node));
    }
}

// The library file is searched at most once per opening, because UpdateOptions clears the flag.
// The path found stays in the Spice state for the lists that follow.
void TFormSymProps::FillModelList(SymbolKindType kind, plat::ComboBox* list) {
    if (!librarySearched_) {
        bool found = false;
        Spice().LibFileName = FindLibFile(DefaultLibFileName, found);
        librarySearched_ = true;
    }
    const ModelListSpec spec = ModelListOf(kind);
    const std::vector<std::string> models = ReadModelList(Spice().LibFileName, spec.Type);
    LabelModelInfo->SetCaption(ModelListLabel(static_cast<int>(models.size()), spec, Spice().LibFileName));
    list->Items().Clear();
    for (const std::string& m : models) list->Items().Add(m);
    // Without any model (no library file, or none of this type) the list offers its fallback item.
    if (models.empty() && spec.Fallback[0] != '\0') list->Items().Add(spec.Fallback);
    // The first item, a model or the fallback, is selected; an empty list gets no selection.
    if (list->Items().Count() > 0) list->SetItemIndex(0);
}

// Only the two interconnect kinds have these six end-point fields; for any other kind this returns
// at once.
void TFormSymProps::UpdateLength(SymbolKindType kind) {
    if (kind != skInterco && kind != skLossyInterco) return;
    auto text = [&](const char* l) { return Controls(kind, l)->Field->Text(); };
    Controls(kind, "Length (mm):")->Field->SetText(IntercoLengthText(text("X start (mm):"), text("X stop (mm):"),
                                                                     text("Ystart (mm):"), text("Y stop (mm):"),
                                                                     text("Z start (mm):"), text("Z stop (mm):")));
}

// A kind without a period field does nothing. For a voltage source the caption changes only when a
// label results, so an unreadable period keeps the previous caption.
void TFormSymProps::UpdateFrequency(SymbolKindType kind) {
    SlotControls* period = Controls(kind, "Period (ns):");
    if (!period) return;
    if (kind == skCurrentSource) {
        LabelFrequency->SetCaption(ISourceFrequencyLabel(period->Field->Text()));
    } else if (auto label = VSourceFrequencyLabel(period->Field->Text())) {
        LabelFrequency->SetCaption(*label);
    }
}

// The page chosen for this symbol comes to the front first, and then each slot is filled according
// to its kind of control. The coupled-inductor lists hold the coupled names: L1 selects the first
// and L2 the last, and any opening text then overrides that.
void TFormSymProps::FillSlots(PlacedSymbol& symbol) {
    const SymbolKindType kind = symbol.Kind;
    KindTab& kt = tabs_[kind];
    SetPageInFront(kind, PageOnOpening(symbol, PageInFront(kind)));
    const std::string now = NowDateTimeText();
    for (auto& [slot, c] : kt.Slots) {
        if (c.Check) {
            c.Check->SetChecked(TickedOnOpening(*slot, SlotText(symbol, *slot)));
        } else if (c.Choice) {
            c.Choice->SetItemIndex(ChoiceOnOpening(*slot, SlotText(symbol, *slot), c.Choice->ItemIndex()));
        } else if (c.List) {
            if (std::string(slot->Label) == "L1 :" || std::string(slot->Label) == "L2 :") {
                c.List->Items().Clear();
                for (const std::string& n : CoupledInductorNames()) c.List->Items().Add(n);
                c.List->SetItemIndex(std::string(slot->Label) == "L1 :" ? 0 : c.List->Items().Count() - 1);
            } else {
                FillModelList(kind, c.List);
            }
            if (auto text = OpeningText(symbol, *slot, now)) c.List->SetText(*text);
        } else if (c.Field) {
            if (auto text = OpeningText(symbol, *slot, now)) c.Field->SetText(*text);
            // A guard-defaulted field is enabled only when the symbol's Props[2] is "1".
            if (slot->Open == OpenRule::DefaultUnlessGuard) c.Field->SetEnabled(symbol.Props[2] == "1");
        }
    }
}

// Kind-specific adjustments made after the slots are filled, still while filling_ is set.
void TFormSymProps::KindActions(PlacedSymbol& symbol) {
    const SymbolKindType kind = symbol.Kind;
    KindTab& kt = tabs_[kind];
    if (kind == skTLine || kind == skCoupler) {
        // The calculator defaults: length 10 for a line or 400 for a coupler, with Epsr 2.2.
        kt.Extra[0]->SetText(kind == skTLine ? "10.0" : "400.0");
        kt.Extra[1]->SetText("2.2");
    }
    if (kind == skInterco || kind == skLossyInterco) UpdateLength(kind);
    if (kind == skCurrentSource || kind == skVoltageSource) UpdateFrequency(kind);
    // The switch's model box starts unticked at each opening, so model values are copied only when
    // the user ticks it.
    if (kind == skSwitch) Controls(kind, "Use model parameters")->Check->SetChecked(false);
    if (kind == skInductor) {
        // A Props[2] of "scan" marks an inductor placed for near-field scanning.
        const bool scan = symbol.Props[2] == "scan";
        ShowInductorCoordinates(scan);
        if (scan) {
            sbUpdateLandXY->SetEnabled(ComboPins->Text().rfind(NoPin, 0) != 0);
            for (int i = 0; i < ComboPins->Items().Count(); ++i)
                if (("L" + ComboPins->Items()[i]).rfind(symbol.SymbolName, 0) == 0) ComboPins->SetItemIndex(i);
            SetInductorScanRect(symbol);
            // Different start and end heights in Props[7] and Props[8] mean the vertical
            // orientation.
            RadioGroupZInductance->SetItemIndex(symbol.Props[7] != symbol.Props[8] ? 1 : 0);
            ApplyZOrientation("Z_start(mm):");
        } else {
            // Without scanning, the start and stop fields show the positions of pins 1 and 2, when
            // the symbol has both.
            if (symbol.PinCount >= 2) {
                Controls(kind, "X_Start (mm) :")->Field->SetText(std::to_string(symbol.Pins[1].X));
                Controls(kind, "Y_Start (mm) :")->Field->SetText(std::to_string(symbol.Pins[1].Y));
                Controls(kind, "X_Stop (mm) :")->Field->SetText(std::to_string(symbol.Pins[2].X));
                Controls(kind, "Y_Stop (mm) :")->Field->SetText(std::to_string(symbol.Pins[2].Y));
            }
            sbUpdateLandXY->SetEnabled(false);
        }
    }
    if (kind == skCurrentSource && PageInFront(kind) == "Piece-Wise Linear") CheckIPwl->SetChecked(true);
    if (kind == skLoad) {
        // Both checks run, so a load with both values non-zero ends with the capacitor selected.
        if (symbol.Props[1] != "0.0") RadioLoadR->SetChecked(true);
        if (symbol.Props[2] != "0.0") RadioLoadC->SetChecked(true);
    }
    if (kind == skVoltageProbe) UpdateDbmField();
}

// Fills the whole dialog for the symbol at EditedSymbolIndex; an index out of range leaves the
// dialog untouched. The pin cells are cleared first, so rows left from a symbol with more pins are
// emptied.
void TFormSymProps::UpdateOptions() {
    const int index = FrameGlobals().EditedSymbolIndex;
    if (index < 1 || index > Sch().SymbolCount) return;
    PlacedSymbol& s = Sch().Symbols[index];
    // The Vis bits are 0x01 for pin names, 0x02 for name and properties, and 0x40 for pin numbers,
    // the same masks UpdateSymbolProps writes.
    visibleProp->SetChecked((s.Vis & 0x02) != 0);
    visiblePin->SetChecked((s.Vis & 0x01) != 0);
    visiblePinNumber->SetChecked((s.Vis & 0x40) != 0);
    LabelDate->SetCaption("Last updated :" + s.Info);
    for (int r = 1; r < PinData->RowCount(); ++r)
        for (int c = 0; c < 4; ++c) PinData->SetCells(c, r, "");
    DrawPinInCell(index);
    editName->SetText(s.SymbolName);
    EditX->SetText(std::to_string(s.TitleX));
    EditY->SetText(std::to_string(s.TitleY));
    SetCaption("Symbol n\xC2\xB0" + std::to_string(index) + " " + s.SymbolName + " properties (" +
               std::to_string(s.Kind) + ")");
    UnactivateAllPages();
    // A fresh opening searches for the library again the next time a model list is filled.
    librarySearched_ = false;
    LabelModelInfo->SetCaption("");
    LabelFrequency->SetCaption("");
    plat::TabSheet* sheet = KindSheet(s.Kind);
    sheet->SetTabVisible(true);
    ParaControl->SetActivePage(sheet);
    if (sheet != standard_) {
        PrepareForOpening(s);
        // filling_ is set only during the filling. If the filling throws, the flag is cleared
        // before the exception passes on.
        filling_ = true;
        try {
            FillSlots(s);
            KindActions(s);
        } catch (...) {
            filling_ = false;
            throw;
        }
        filling_ = false;
    }
    // A colour letter matching none of the five leaves the buttons as they were.
    for (int i = 0; i < 5; ++i)
        if (s.Colour == ColourLetters[i]) sbColor[i]->SetDown(true);
}

// Collects a slot's current value from whichever controls it has. The input is empty when the kind
// or the slot has no controls. A negative radio index reads as 0.
SlotInput TFormSymProps::InputOf(SymbolKindType kind, const PropertySlot& slot) {
    SlotInput in;
    auto t = tabs_.find(kind);
    if (t == tabs_.end()) return in;
    auto c = t->second.Slots.find(&slot);
    if (c == t->second.Slots.end()) return in;
    const SlotControls& sc = c->second;
    if (sc.Field) in.Text = sc.Field->Text();
    // On the plane XY the end height is the start height.
    if (kind == skInductor && std::string(slot.Label) == "Z_Stop (mm) :" && RadioGroupZInductance->ItemIndex() != 1)
        in.Text = Controls(kind, "Altitude (mm):")->Field->Text();
    if (sc.List) in.Text = sc.List->Text();
    if (sc.Check) in.Ticked = sc.Check->Checked();
    if (sc.Choice) in.Choice = sc.Choice->ItemIndex() < 0 ? 0 : sc.Choice->ItemIndex();
    return in;
}

// Pin names from the grid are normalised, written back into the grid and stored, except for Info
// symbols. Slot values are stored only while the kind's own tab is in front, and only those on the
// page in front. All of them are checked before any is stored, so a bad text throws
// ConversionError with the symbol's properties, visibility, colour, name and title untouched.
void TFormSymProps::UpdateSymbolProps(int pt) {
    if (pt < 1 || pt > Sch().SymbolCount) return;
    PlacedSymbol& s = Sch().Symbols[pt];
    if (s.Kind != skInfo) {
        for (int i = 1; i <= s.PinCount; ++i) {
            const std::string name = StoredPinName(PinData->Cells(2, i));
            PinData->SetCells(2, i, name);
            s.Pins[i].Name = ShortText(name);
        }
    }
    const SymbolKindType kind = s.Kind;
    plat::TabSheet* front = ParaControl->ActivePage();
    auto t = tabs_.find(kind);
    if (t != tabs_.end() && front == t->second.Sheet) {
        const std::string page = PageInFront(kind);
        const auto input = [this, kind](const PropertySlot& slot) { return InputOf(kind, slot); };
        // A text that must be an engineering number and is not stops the storing here.
        for (const PropertySlot* slot : SlotsOnPage(kind, page))
            if (!StoredTextValid(*slot, input(*slot).Text)) throw ConversionError(input(*slot).Text);
        StoreSlots(s, page, input);
        // Follow-ups that read the freshly stored properties.
        if (kind == skRfi) Spice().Options.Analysis = RfiAnalysisText(s.Props[4]);
        if (kind == skBox) RebuildBoxOutline(pt);
        if (kind == skNodeArrow) Sch().LastNodeLabel = s.Props[1];
        if (kind == skCurrentSource) UpdateFrequency(kind);
    }
    // Sets or clears one mask bit of the visibility flags.
    auto bit = [&](std::uint16_t mask, bool on) { s.Vis = on ? (s.Vis | mask) : (s.Vis & ~mask); };
    bit(0x01, visiblePin->Checked());
    bit(0x02, visibleProp->Checked());
    bit(0x40, visiblePinNumber->Checked());
    for (int i = 0; i < 5; ++i)
        if (sbColor[i]->Down()) s.Colour = ColourLetters[i];
    s.SymbolName = ShortText(editName->Text());
    // An unreadable coordinate keeps the previous value.
    if (auto x = ReadTitleCoordinate(EditX->Text())) s.TitleX = *x;
    if (auto y = ReadTitleCoordinate(EditY->Text())) s.TitleY = *y;
    Sch().SchematicModified = true;
}

void TFormSymProps::OKBtnClick() {
    const int index = FrameGlobals().EditedSymbolIndex;
    // The window closes whatever the storing raised; the error is then reported.
    SetModalResult(plat::mrOk);
    UpdateSymbolProps(index);
    // Marks the circuit as no longer extracted, since properties may have changed.
    Sch().CircuitExtracted = false;
    Sch().SchematicModified = true;
    // A non-empty typed name is stored once more after the storing.
    if (!editName->Text().empty() && index >= 1 && index <= Sch().SymbolCount)
        Sch().Symbols[index].SymbolName = ShortText(editName->Text());
}

// The RLC buttons of the three line kinds are enabled only when both tools are set; an empty
// function disables them again. The buttons are found by the names BuildTools gave them.
void TFormSymProps::SetInterconnectTools(std::function<LineRlcPerMetre()> perMetre, std::function<void()> show) {
    interconnectRlc_ = std::move(perMetre);
    showInterconnect_ = std::move(show);
    for (SymbolKindType k : {skRlc, skInterco, skLossyInterco})
        for (const char* name : {"sbUpdateRlc", "sbRlcCompute"})
            if (auto* b = findChild<plat::Button*>(plat::ToQ(name + std::to_string(k))))
                b->SetEnabled(interconnectRlc_ && showInterconnect_);
}

// Does nothing without the tool, or when RlcForLength gives no result for the length text. The R
// field has a different label on the Rlc tab.
void TFormSymProps::sbUpdateRlcClick(SymbolKindType kind) {
    if (!interconnectRlc_) return;
    const LineRlcPerMetre perMetre = interconnectRlc_();
    // Each tab's own fields, in the units its properties use; the "Rlc" cell
    // places its C whole at both ends, so it takes half the line's C.
    const std::optional<RlcFieldTexts> t =
        RlcForLength(perMetre, Controls(kind, "Length (mm):")->Field->Text(), kind == skRlc);
    if (!t) return;
    Controls(kind, kind == skRlc ? "R (Ohm):" : "Rdc (Ohm):")->Field->SetText(t->R);
    Controls(kind, "L (nH):")->Field->SetText(t->L);
    Controls(kind, "C (pF):")->Field->SetText(t->C);
}

// Opens the interconnect-parameter window through the handed-over tool, when one is set.
void TFormSymProps::sbRlcComputeClick() {
    if (showInterconnect_) showInterconnect_();
}
