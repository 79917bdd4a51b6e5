/*
 * Builds and drives the cavity-model window for a pair of PCB power planes. The user enters the
 * plane and its access ports, computes the model into Results, picks Z, Y or S curves, and may
 * overlay curves read from a Touchstone measurement file. Every button handler edits the shared
 * state (Ports, Results, Measurement, Curves, Plot) and then calls UpdateGraph, which sets the
 * axis range and repaints. Ports hold the port rows already accepted from the grid.
 * CavityPortsValid must be true before a computation runs, and CavityComputed must be true before
 * a save. UpdateOptions clears all this state before the window is shown.
 */
#include "interconnect/cavity/D_Cavity.h"

#include "interconnect/cavity/cavity_files.h"
#include "interconnect/cavity/cavity_symbol.h"
#include "platform/form_builder.h"
#include "sparam/deembed/deembed_graph.h"
#include "util/clock.h"
#include "util/eng_number.h"
#include "util/file_io.h"
#include "util/scalar_math.h"
#include "util/ui_port.h"

#include <cmath>

namespace {

// Width of the left page control and of the measurement group. The paint box starts just right of
// it, at 310, and is 1000 - 300 - 14 = 686 pixels wide.
constexpr int PanelWidth = 300;

// Adds one label and edit row at height y. The label's name drops the first four characters of the
// edit's name, so "EditEpsr" gets "LabelEpsr"; every name passed in starts with "Edit".
plat::Edit* Field(plat::FormBuilder& b, const std::string& name, const std::string& caption, int y,
                  const std::string& text) {
    b.AddLabel("Label" + name.substr(4), caption, {8, y + 4, 130, 18});
    return b.AddEdit(name, {150, y, 110, 24}, text);
}

// A grid cell that is empty or holds a single space counts as unfilled. Any such cell in a stored
// port row makes the ports invalid.
bool IsBlank(const std::string& s) { return s.empty() || s == " "; }

}  // namespace

TFormCavity::TFormCavity() : Form(nullptr, "FormCavity") {
    SetCaption("Cavity Model of PCB Power Planes");
    SetPosition(plat::FormPosition::MainFormCenter);
    SetClientSize(1000, 640);

    plat::FormBuilder b(this);
    PageCavity = new plat::PageControl(this, "PageCavity");
    PageCavity->SetBounds(4, 4, PanelWidth, 330);
    TabCavity = new plat::TabSheet(PageCavity, "TabCavity", "Cavity parameters");
    TabModel = new plat::TabSheet(PageCavity, "TabModel", "Model Parameters");
    TabResults = new plat::TabSheet(PageCavity, "TabResults", "Results");

    // The model's edits, a column on each of the first two pages.
    const CavityTexts defaults;
    // One row per model edit: its page, the member pointer that receives the new edit, its name,
    // its caption and its default text. The texts refer into `defaults`, which outlives the loop.
    const struct {
        plat::TabSheet* page;
        plat::Edit** edit;
        const char *name, *caption;
        const std::string& text;
    } fields[] = {
        {TabCavity, &EditEpsr, "EditEpsr", "epsr", defaults.Epsr},
        {TabCavity, &EditTanLoss, "EditTanLoss", "Loss tangent", defaults.TanLoss},
        {TabCavity, &EditCond, "EditCond", "Conductivity", defaults.Cond},
        {TabCavity, &EditWidth, "EditWidth", "Width (mm)", defaults.Width},
        {TabCavity, &EditLength, "EditLength", "Length (mm)", defaults.Length},
        {TabCavity, &EditThick, "EditThick", "Thickness (mm)", defaults.Thick},
        {TabModel, &EditOrderX, "EditOrderX", "Order m", defaults.OrderM},
        {TabModel, &EditOrderY, "EditOrderY", "Order n", defaults.OrderN},
        {TabModel, &EditFmin, "EditFmin", "Min freq (MHz)", defaults.Fmin},
        {TabModel, &EditFmax, "EditFmax", "Max freq (MHz)", defaults.Fmax},
        {TabModel, &EditFNb, "EditFNb", "Nb Freq/dec", defaults.FNb},
    };
    // y restarts at 6 each time the page changes and steps 28 pixels per row. The six cavity edits
    // therefore end at y = 146, just above the port grid at 176, and the five model edits end at
    // 118, above "Compute Model" at 152.
    int y = 6;
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        if (i > 0 && fields[i].page != fields[i - 1].page) y = 6;
        b.On(fields[i].page);
        *fields[i].edit = Field(b, fields[i].name, fields[i].caption, y, fields[i].text);
        y += 28;
    }
    b.On(TabCavity);
    // Column 0 holds the "Access n" captions; columns 1 to 3 hold X, Y and W in mm. Editing is
    // switched on so that the user types each port into the first free row before pressing "Add
    // access".
    StringGridAccess = b.Add<plat::StringGrid>("StringGridAccess", {4, 176, 284, 84});
    StringGridAccess->SetColCount(4);
    StringGridAccess->SetDefaultColWidth(66);
    StringGridAccess->SetDefaultRowHeight(22);
    StringGridAccess->SetOptions(StringGridAccess->Options() | plat::goEditing);
    sbAddAccess = b.AddSpeedButton("sbAddAccess", "Add access", {4, 266, 90, 26}, [this] { sbAddAccessClick(); });
    sbRemoveAccess =
        b.AddSpeedButton("sbRemoveAccess", "Remove access", {98, 266, 100, 26}, [this] { sbRemoveAccessClick(); });
    sbClearAccess = b.AddSpeedButton("sbClearAccess", "Clear all", {202, 266, 84, 26}, [this] { sbClearAccessClick(); });

    b.On(TabModel);
    sbCompute = b.AddSpeedButton("sbCompute", "Compute Model", {8, 152, 130, 28}, [this] { sbComputeClick(); });
    b.AddLabel("LabelC", "C plane (pF)", {8, 194, 160, 18});
    LabelCPlane = b.AddLabel("LabelCPlane", "", {180, 194, 90, 18});
    b.AddLabel("LabelL", "L plane (nH)", {8, 216, 160, 18});
    LabelLPlane = b.AddLabel("LabelLPlane", "", {180, 216, 90, 18});
    b.AddLabel("LabelF", "1st antires. freq (MHz)", {8, 238, 160, 18});
    LabelAntiRes = b.AddLabel("LabelAntiRes", "", {180, 238, 90, 18});

    b.On(TabResults);
    RadioGroupParameter = b.Add<plat::RadioGroup>("RadioGroupParameter", "Parameter type", {4, 4, 284, 84});
    // The item order Z, Y, S must match the string that Letter indexes, so that index 2 gives 'S'.
    for (const char* item : {"Z parameter", "Y parameter", "S parameter"}) RadioGroupParameter->Items().Add(item);
    RadioGroupParameter->SetItemIndex(0);
    RadioGroupParameter->OnClick = [this] { RadioGroupParameterClick(); };
    b.AddLabel("LabelParam", "Parameter", {8, 98, 80, 18});
    ComboBoxChooseParam = b.Add<plat::ComboBox>("ComboBoxChooseParam", {100, 94, 120, 24});
    b.AddLabel("LabelValue", "Format", {8, 128, 80, 18});
    ComboBoxChooseValue = b.Add<plat::ComboBox>("ComboBoxChooseValue", {100, 124, 160, 24});
    // Drop-down lists allow only listed entries, so each ItemIndex maps onto the parameter and
    // format lists filled in code.
    for (plat::ComboBox* c : {ComboBoxChooseParam, ComboBoxChooseValue}) c->SetStyle(plat::ComboStyle::DropDownList);
    ButtonAddSimu = b.AddSpeedButton("ButtonAddSimu", "Add", {8, 160, 80, 26}, [this] { ButtonAddSimuClick(); });
    SpeedButtonClear =
        b.AddSpeedButton("SpeedButtonClear", "Clear", {96, 160, 80, 26}, [this] { SpeedButtonClearClick(); });
    sbSave = b.AddSpeedButton("sbSave", "Save", {8, 196, 80, 26}, [this] { sbSaveClick(); });
    sbSaveSub = b.AddSpeedButton("sbSaveSub", "SPICE subcircuit", {96, 196, 130, 26}, [this] { sbSaveSubClick(); });

    // The axis boxes: two limit edits and a "Log" box each.
    const auto axisBox = [&](const std::string& axis, const std::string& caption, int x, const std::string& minCaption,
                             const std::string& maxCaption, plat::Edit*& min, plat::Edit*& max,
                             plat::CheckBox*& log, const std::string& logName) {
        // Each axis box is placed on the form itself at y = 338, below the page control, which
        // ends at 334. The builder is pointed back at the form before each box is added.
        b.On(this);
        b.On(b.Add<plat::GroupBox>("Group" + axis + "Axis", caption, {x, 338, 148, 104}));
        b.AddLabel("Label" + axis + "min", minCaption, {6, 22, 70, 18});
        min = b.AddEdit("Edit" + axis + "min", {78, 18, 64, 22});
        b.AddLabel("Label" + axis + "max", maxCaption, {6, 48, 70, 18});
        max = b.AddEdit("Edit" + axis + "max", {78, 44, 64, 22});
        log = b.AddCheck(logName, "Log", {6, 74, 60, 20});
    };
    axisBox("X", "X Axis", 4, "F min (MHz)", "F max (MHz)", EditXmin, EditXmax, CheckBoxXLog, "CheckBoxXLog");
    axisBox("Y", "Y Axis", 156, "Y min", "Y max", EditYmin, EditYmax, CheckBoxYlog, "CheckBoxYlog");
    for (plat::Edit* e : {EditXmin, EditXmax, EditYmin, EditYmax}) {
        // Any change in a bound edit makes UpdateGraph take its bounds from the edits instead of
        // the automatic range.
        e->OnChange = [this] { Plot.ManualBounds = true; };
        e->OnKeyDown = [this](int& key, plat::ShiftState) {
            // Only the Enter key, code 13, confirms the four bounds. Other keys merely edit the
            // text.
            if (key != 13) return;
            // A bound that is empty or no number, or a minimum above its
            // maximum, is refused by name: the edits show the bounds drawn.
            std::string error;
            // All four texts are checked together. On refusal `error` holds the reason and the
            // edits are rewritten from the range now drawn.
            if (!DeembedReadTypedAxes({EditXmin->Text(), EditXmax->Text(), EditYmin->Text(), EditYmax->Text()},
                                      error)) {
                ShowStatus(error);
                WriteAxisEdits();
                return;
            }
            Plot.ManualBounds = true;
            UpdateGraph();
        };
    }
    CheckBoxXLog->OnClick = [this] { CheckBoxXLogClick(); };
    CheckBoxYlog->OnClick = [this] { CheckBoxYlogClick(); };

    b.On(this);
    // The measurement group sits below the axis boxes and is as wide as the left pages.
    auto* meas = b.Add<plat::GroupBox>("GroupMeas", "S Parameter Measurement", {4, 446, PanelWidth, 120});
    b.On(meas);
    EditDataMeas = b.AddEdit("EditDataMeas", {6, 20, 250, 22});
    sbDataMeas = b.AddSpeedButton("sbDataMeas", "...", {260, 20, 30, 22}, [this] { sbDataMeasClick(); });
    b.AddLabel("LabelParamMeas", "S parameter", {6, 52, 80, 18});
    ComboBoxChooseParamMeas = b.Add<plat::ComboBox>("ComboBoxChooseParamMeas", {90, 48, 90, 24});
    b.AddLabel("LabelValueMeas", "Format", {6, 82, 80, 18});
    ComboBoxChooseValueMeas = b.Add<plat::ComboBox>("ComboBoxChooseValueMeas", {90, 78, 130, 24});
    for (plat::ComboBox* c : {ComboBoxChooseParamMeas, ComboBoxChooseValueMeas})
        c->SetStyle(plat::ComboStyle::DropDownList);
    SpeedButtonAddMeas =
        b.AddSpeedButton("SpeedButtonAddMeas", "Add Meas", {224, 78, 70, 24}, [this] { SpeedButtonAddMeasClick(); });

    b.On(this);
    sbRedrawS = b.AddSpeedButton("sbRedrawS", "Redraw", {4, 574, 100, 28}, [this] { sbRedrawSClick(); });
    sbRedrawS->SetHint("Redraw");
    sbClose = b.AddSpeedButton("sbClose", "Close", {200, 574, 100, 28}, [this] { sbCloseClick(); });

    PaintBoxCavity = new plat::PaintBox(this, "PaintBoxCavity");
    PaintBoxCavity->setGeometry(PanelWidth + 10, 4, 1000 - PanelWidth - 14, 600);
    PaintBoxCavity->SetColor(plat::clWhite);
    // All drawing goes through this adapter on the paint box canvas. It lives as long as the
    // window, because the paint handler uses it on every repaint.
    port_ = std::make_unique<plat::CanvasPortAdapter>(PaintBoxCavity->Canvas());
    PaintBoxCavity->OnPaint = [this] {
        // Curves are drawn only in the "Cartesian" mode that UpdateOptions sets. Before that,
        // GraphKind is empty and the axes are drawn with an empty curve set.
        DrawCavityPlot(*port_, Plot, GraphKind == "Cartesian" ? Curves : CavityCurves{});
        port_->SetPenColor(0x000000);
        port_->SetPenWidth(1);
        port_->SetBrushStyle(PortBrushStyle::Clear);
        // Each clicked readout gets a 7-pixel circle around its point and its text at the place
        // CavityReadoutPosition picks from the plot height.
        for (const Readout& r : Readouts) {
            port_->Ellipse(r.x - 3, r.y - 3, r.x + 4, r.y + 4);
            const PortPoint at = CavityReadoutPosition(r.x, r.y, Plot.Height);
            port_->TextOut(at.x, at.y, r.text);
        }
    };
    PaintBoxCavity->OnMouseDown = [this](plat::MouseButton, plat::ShiftState, int x, int y) {
        PaintBoxCavityMouseDown(x, y);
    };
    StatusBarCavity = new plat::StatusBar(this, "StatusBarCavity");
    StatusBarCavity->setGeometry(0, 616, 1000, 24);
    StatusBarCavity->SetSimplePanel(true);
    // The plot size is stored once here as well, so that Plot has the paint box dimensions before
    // the first resize.
    OnResize = [this] { StoreGraphSize(); };
    StoreGraphSize();
    // The pattern "*.s*p" accepts Touchstone names such as "board.s2p" or "board.s4p".
    OpenDialogMeas.Filter = "Touchstone File|*.s*p";
}

// A missing selection (-1) is clamped to 0 and reads as 'Z'. Indices 0, 1 and 2 give 'Z', 'Y' and
// 'S'.
char TFormCavity::Letter() const { return "ZYS"[std::max(RadioGroupParameter->ItemIndex(), 0)]; }

// Both value-kind boxes are filled from the same CavityValueKinds list, with the first kind
// selected.
void TFormCavity::FillValueKinds(plat::ComboBox* box) {
    box->Items().Clear();
    for (const char* k : CavityValueKinds) box->Items().Add(k);
    box->SetItemIndex(0);
}

void TFormCavity::ShowStatus(const std::string& text) { StatusBarCavity->SetSimpleText(text); }

void TFormCavity::StoreGraphSize() {
    Plot.Width = PaintBoxCavity->width();
    Plot.Height = PaintBoxCavity->height();
}

// Resets the grid to a header row plus one empty entry row, with column titles X, Y and W in mm.
// Ports are emptied and marked valid, so an empty port list alone blocks computing. The axis
// bounds return to automatic.
void TFormCavity::UpdateOptions() {
    Results = CavityResults{};
    Measurement = CavityMeasurement{};
    Curves = CavityCurves{};
    CavityComputed = false;
    Ports.clear();
    CavityPortsValid = true;
    ComboBoxChooseParam->Items().Clear();
    ComboBoxChooseParamMeas->Items().Clear();
    EditDataMeas->SetText("");
    FillValueKinds(ComboBoxChooseValue);
    FillValueKinds(ComboBoxChooseValueMeas);
    StringGridAccess->SetRowCount(2);
    StringGridAccess->ClearCells();
    const char* titles[] = {"", "X (mm)", "Y (mm)", "W (mm)"};
    for (int c = 0; c < 4; ++c) StringGridAccess->SetCells(c, 0, titles[c]);
    RadioGroupParameter->SetItemIndex(0);
    PageCavity->SetActivePage(TabCavity);
    StatusBarCavity->SetSimplePanel(true);
    ShowStatus("");
    GraphKind = "Cartesian";
    Plot.ManualBounds = false;
    Readouts.clear();
}

// `row` is the first grid row after the stored ports; with two ports stored, row 3 is read.
// CavityAddAccess checks those three texts against the current plane width and length and appends
// a port when they are accepted. Once the port limit is reached nothing is read. The closing loop
// always runs, so a cell of an earlier port that was cleared afterwards still marks the ports
// invalid.
void TFormCavity::sbAddAccessClick() {
    CavityPortsValid = true;
    CavityComputed = false;
    const int row = static_cast<int>(Ports.size()) + 1;
    if (Ports.size() < CavityMaxPorts) {
        const AccessAddResult r = CavityAddAccess(
            Ports, StringGridAccess->Cells(1, row), StringGridAccess->Cells(2, row), StringGridAccess->Cells(3, row),
            ParseEngValue(EditWidth->Text()), ParseEngValue(EditLength->Text()));
        if (r.Added) {
            StringGridAccess->SetCells(0, row, "Access " + Str(row));
            // After the first port the grid grows to three rows: header, the port, and a fresh
            // entry row.
            if (row <= 1) StringGridAccess->SetRowCount(row + 2);
        }
        CavityPortsValid = r.Valid;
        if (!r.Status.empty()) ShowStatus(r.Status);
    }
    for (int k = 1; k <= int(Ports.size()); ++k)
        for (int c = 1; c <= 3; ++c)
            if (IsBlank(StringGridAccess->Cells(c, k))) CavityPortsValid = false;
}

// Only the last port is removed and its row blanked. The grid shrinks only when the sole port
// goes, so three rows become two again.
void TFormCavity::sbRemoveAccessClick() {
    CavityComputed = false;
    if (Ports.empty()) return;
    const int row = static_cast<int>(Ports.size());
    for (int c = 0; c < 4; ++c) StringGridAccess->SetCells(c, row, "");
    if (row < 2) StringGridAccess->SetRowCount(StringGridAccess->RowCount() - 1);
    Ports.pop_back();
}

// Every row below the header is blanked and the grid returns to header plus one entry row.
// CavityPortsValid is left as it was.
void TFormCavity::sbClearAccessClick() {
    CavityComputed = false;
    for (int r = 1; r < StringGridAccess->RowCount(); ++r)
        for (int c = 0; c < 4; ++c) StringGridAccess->SetCells(c, r, "");
    StringGridAccess->SetRowCount(2);
    Ports.clear();
    ShowStatus(CavityPortsClearedMessage);
}

// Nothing happens without at least one port or while a port row is blank or refused. Old curves
// are cleared and repainted first, so a slow computation shows an empty graph instead of stale
// curves.
void TFormCavity::sbComputeClick() {
    if (Ports.empty() || !CavityPortsValid) return;
    Curves.Clear();
    Results.NbFreq = 0;
    UpdateGraph();
    ShowStatus("Launch model extraction...");
    CavityComputed = false;
    const CavityTexts texts{EditEpsr->Text(),   EditTanLoss->Text(), EditCond->Text(), EditWidth->Text(),
                            EditLength->Text(), EditThick->Text(),   EditOrderX->Text(), EditOrderY->Text(),
                            EditFmin->Text(),   EditFmax->Text(),    EditFNb->Text()};
    const CavityParameters p = ReadCavityParameters(texts);
    // The ports are read again from their rows, the side with its sign.
    std::vector<CavityPort> ports;
    // Grid coordinates are in mm and are converted to metres: "12.5" gives 0.0125. The grid text
    // is read, not the Ports entries, so this reflects what the cells hold now.
    for (int k = 1; k <= int(Ports.size()); ++k)
        ports.push_back({ParseEngValue(StringGridAccess->Cells(1, k)) * 0.001,
                         ParseEngValue(StringGridAccess->Cells(2, k)) * 0.001,
                         ParseEngValue(StringGridAccess->Cells(3, k)) * 0.001});
    ComputeCavity(p, ports, Results);
    // The parameters and ports used are kept apart from the edits, so the subcircuit and the
    // Touchstone port list match the computed model even if the fields are changed later.
    // CavityComputed turns true only after ComputeCavity returns.
    Computed = p;
    ComputedPorts = ports;
    ComboBoxChooseParam->Items().Clear();
    for (const std::string& name : CavitySimuParamNames(Letter(), Results.Ports)) ComboBoxChooseParam->Items().Add(name);
    ComboBoxChooseParam->SetItemIndex(0);
    ShowStatus("Impedance between access ports have been successfully computed.");
    CavityComputed = true;
    const CavityCharacteristics c = PlaneCharacteristics(p);
    LabelCPlane->SetCaption(CharacteristicText(c.CPlane));
    LabelLPlane->SetCaption(CharacteristicText(c.LPlane));
    LabelAntiRes->SetCaption(CharacteristicText(c.AntiResonance));
}

// Switches every listed name and every drawn curve to the chosen parameter type. `rename` keeps
// the previous selection only when that index still exists.
void TFormCavity::RadioGroupParameterClick() {
    const char letter = Letter();
    const auto rename = [](plat::ComboBox* box, const std::vector<std::string>& names) {
        const int selected = box->ItemIndex();
        box->Items().Clear();
        for (const std::string& n : names) box->Items().Add(n);
        if (selected < int(names.size())) box->SetItemIndex(selected);
    };
    rename(ComboBoxChooseParam, CavitySimuParamNames(letter, Results.Ports));
    rename(ComboBoxChooseParamMeas,
           CavityMeasParamNames(letter, static_cast<int>(std::lround(std::sqrt(double(Measurement.Cells))))));
    Curves.SetParameterType(letter, Results, Measurement);
    Plot.ManualBounds = false;
    UpdateGraph();
}

void TFormCavity::ButtonAddSimuClick() {
    Curves.Letter = Letter();
    // The parameter index is passed 1-based (ItemIndex + 1) and the format index 0-based, together
    // with the display texts used to label the curve.
    Curves.AddSimu(Results, ComboBoxChooseParam->ItemIndex() + 1, ComboBoxChooseValue->ItemIndex(),
                   ComboBoxChooseParam->Text(), ComboBoxChooseValue->Text());
    Plot.ManualBounds = false;
    UpdateGraph();
}

void TFormCavity::SpeedButtonClearClick() {
    Curves.Clear();
    UpdateGraph();
}

// The chosen name is shown even when the file does not exist; in that case the old measurement and
// its curves stay. Otherwise measured curves are dropped before the new file is read.
void TFormCavity::sbDataMeasClick() {
    if (!OpenDialogMeas.Execute()) return;
    const std::string name = OpenDialogMeas.FileName;
    EditDataMeas->SetText(name);
    if (!FileExists(name)) return;
    Curves.Meas.clear();
    ComboBoxChooseParamMeas->Items().Clear();
    ReadCavityMeasFile(name, Measurement);
    ShowStatus(CavityMeasStatus(name, Measurement));
    const int n = static_cast<int>(std::lround(std::sqrt(double(Measurement.Cells))));
    // The measured parameter list is always rebuilt with 'Z' names, whatever parameter type is
    // selected.
    for (const std::string& item : CavityMeasParamNames('Z', n)) ComboBoxChooseParamMeas->Items().Add(item);
    ComboBoxChooseParamMeas->SetItemIndex(0);
}

// With nothing selected, ItemIndex is -1 and k is 0, so nothing is added. The axes return to
// automatic only when the first measured curve is added successfully in Cartesian mode; later ones
// keep the bounds shown.
void TFormCavity::SpeedButtonAddMeasClick() {
    const int k = ComboBoxChooseParamMeas->ItemIndex() + 1;
    if (k < 1) return;
    if (GraphKind == "Cartesian" &&
        Curves.AddMeas(Measurement, k, ComboBoxChooseValueMeas->ItemIndex(), ComboBoxChooseParamMeas->Text(),
                       ComboBoxChooseValueMeas->Text()) &&
        Curves.Meas.size() == 1)
        Plot.ManualBounds = false;
    UpdateGraph();
}

CavityRange TFormCavity::ReadAxisEdits() const {
    // Read as a confirmed edit reads them; bounds that do not read (typed but
    // not yet confirmed) leave the bounds last drawn.
    std::string refused;
    const std::optional<DeembedAxes> typed =
        DeembedReadTypedAxes({EditXmin->Text(), EditXmax->Text(), EditYmin->Text(), EditYmax->Text()}, refused);
    if (!typed) return Plot.Shown;
    return {typed->Xmin, typed->Xmax, typed->Ymin, typed->Ymax};
}

// X bounds are divided by 1e6 to appear in MHz, as the axis captions read. Y bounds are written
// unscaled.
void TFormCavity::WriteAxisEdits() {
    // Writing the edits counts as editing them: the limits now shown stay until
    // "Redraw", "Add" or the first measured curve.
    EditXmin->SetText(FloatToStrDot(Plot.Shown.XMin / 1e6));
    EditXmax->SetText(FloatToStrDot(Plot.Shown.XMax / 1e6));
    EditYmin->SetText(FloatToStrDot(Plot.Shown.YMin));
    EditYmax->SetText(FloatToStrDot(Plot.Shown.YMax));
}

// Readouts are dropped because their pixel positions no longer match the redrawn axes. With no
// curves, or outside Cartesian mode, Plot.Shown keeps its previous value and no scale warning is
// raised.
void TFormCavity::UpdateGraph() {
    Readouts.clear();
    Plot.Auto = CavityRange{};
    Plot.XLog = CheckBoxXLog->Checked();
    Plot.YLog = CheckBoxYlog->Checked();
    const bool curves = !Curves.Simu.empty() || !Curves.Meas.empty();
    bool warn = false;
    if (GraphKind == "Cartesian" && curves) {
        Plot.Auto = CavityAutoRange(Curves);
        if (Plot.ManualBounds) {
            // The manual path reads the edits. The automatic path computes the range from
            // Plot.Auto and the log flags, then writes it back into the edits.
            Plot.Shown = ReadAxisEdits();
        } else {
            Plot.Shown = CavityShownRange(Plot.Auto, Plot.XLog, Plot.YLog);
            WriteAxisEdits();
        }
        // CavityCheckScale flags a log axis that cannot be drawn (BadLogScale), which takes
        // priority in the message, or a scale that cannot be drawn (BadScale).
        CavityCheckScale(Plot);
        warn = Plot.BadLogScale || Plot.BadScale;
    }
    PaintBoxCavity->Repaint();
    // The warning comes after the drawing, never from inside it.
    if (warn)
        plat::MessageBox(Plot.BadLogScale ? CavityLogMessage : CavityScaleMessage, "Warning",
                         MB_OKCANCEL | MB_ICONQUESTION);
}

// A click in Cartesian mode converts the pixel to data coordinates through the current Plot, and
// keeps the point and its text until the next UpdateGraph.
void TFormCavity::PaintBoxCavityMouseDown(int x, int y) {
    if (GraphKind != "Cartesian") return;
    const Point2DType d = CavityPixelToData(x, y, Plot);
    Readouts.push_back({x, y, CavityReadoutText(d.x, d.y)});
    PaintBoxCavity->Repaint();
}

// A log axis needs a positive minimum. A minimum of zero or below is replaced by FloorDecade of
// the automatic minimum, whose sign chooses -1 or 1, shown in MHz.
void TFormCavity::CheckBoxXLogClick() {
    Plot.ManualBounds = true;
    if (ReadAxisEdits().XMin <= 0)
        EditXmin->SetText(FloatToStrDot(FloorDecade(Plot.Auto.XMin, Plot.Auto.XMin < 0 ? -1 : 1) / 1e6));
    UpdateGraph();
}

// The same guard as for X, for the Y minimum, without the MHz scaling.
void TFormCavity::CheckBoxYlogClick() {
    Plot.ManualBounds = true;
    if (ReadAxisEdits().YMin <= 0)
        EditYmin->SetText(FloatToStrDot(FloorDecade(Plot.Auto.YMin, Plot.Auto.YMin < 0 ? -1 : 1)));
    UpdateGraph();
}

void TFormCavity::sbRedrawSClick() {
    Plot.ManualBounds = false;
    UpdateGraph();
}

// FilterIndex is reset to 1 so the first filter, the Touchstone one for results, is selected on
// each save.
std::string TFormCavity::ChooseFileToWrite(const std::string& filter,
                                           const std::function<std::string(const std::string&)>& written) {
    SaveDialogCavity.Filter = filter;
    SaveDialogCavity.FilterIndex = 1;
    // "result.txt" chosen for a two-port Touchstone file asks about result.s2p.
    return plat::ChooseFileToWrite(SaveDialogCavity, written);
}

// The port count chooses both the filter and, through CavityResultFileName, the extension. Filter
// 1 writes Touchstone with the computed ports; any other index writes the Z text. The plane sizes
// come from the current edits, not from the computed snapshot.
void TFormCavity::sbSaveClick() {
    if (!CavityComputed) {
        ShowStatus(CavityNoResultsMessage);
        return;
    }
    const int n = Results.Ports;
    const std::string file = ChooseFileToWrite(CavitySaveFilter(n), [&](const std::string& chosen) {
        return CavityResultFileName(chosen, n, SaveDialogCavity.FilterIndex);
    });
    if (file.empty()) return;
    const CavityPlaneTexts plane{EditWidth->Text(), EditLength->Text(), EditThick->Text()};
    WriteTextFileAtomic(file, SaveDialogCavity.FilterIndex == 1 ? CavityTouchstoneText(Results, ComputedPorts, plane)
                                                               : CavityZText(Results, plane));
    ShowStatus("Simulation data saved in " + file);
}

void TFormCavity::sbSaveSubClick() {
    // Without a computed model the circuit has no values to write.
    if (!CavityComputed) {
        plat::MessageBox(CavityNoModelMessage, "Warning", MB_OKCANCEL | MB_ICONQUESTION);
        return;
    }
    // The symbol's name is derived from the file name chosen, and the text carries the current
    // date and time.
    const std::string file = ChooseFileToWrite(CavitySymbolFilter, CavitySymbolFileName);
    if (file.empty()) return;
    WriteTextFileAtomic(file, CavitySymbolText(Computed, ComputedPorts, CavitySymbolName(file), NowDateTimeText()));
    ShowStatus("Subcircuit saved in: " + file);
}

// Results, the measurement and the curves are released before closing. Ports and the grid stay
// until the next UpdateOptions.
void TFormCavity::sbCloseClick() {
    Results = CavityResults{};
    Measurement = CavityMeasurement{};
    Curves = CavityCurves{};
    Close();
}
