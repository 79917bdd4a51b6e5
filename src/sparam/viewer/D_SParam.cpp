/*
 * Loads simulated S parameters from a .spc file and measured ones from a Touchstone file, derives
 * their Z sets and, for two and four ports, mixed-mode sets, and turns a chosen parameter into a
 * curve that chart_ draws on a Cartesian or Smith display. UpdateOptions resets the form and reads
 * the .spc beside the schematic. readSPCFile and LoadMeasurement fill the sets and relabel the
 * parameter lists, and the Add buttons build curves from the sets under the current conversion and
 * display. RadioGroupConversionClick recomputes those curves, and every Redraw ends in
 * UpdateGraph, which draws them. quiet_ mutes the radio and check handlers while the form changes
 * those controls itself, and ManualBounds decides whether the typed axis bounds or the drawn ones
 * rule.
 */
#include "sparam/viewer/D_SParam.h"

#include "platform/form_builder.h"
#include "plot/number_format.h"
#include "schematic/schematic_lifecycle.h"
#include "schematic/tables.h"
#include "sparam/deembed/deembed_graph.h"
#include "sparam/touchstone/touchstone.h"
#include "spice/run/simulation_command.h"
#include "util/eng_number.h"
#include "util/errors.h"
#include "util/field_reader.h"
#include "util/file_io.h"
#include "util/scalar_math.h"
#include "util/text_words.h"
#include "util/ui_port.h"

#include <QTimer>

#include <cmath>
#include <utility>

namespace {

const char* const SimuFilter = ".spc|*.spc";
// The second filter is the Z one: sbDataMeasClick reads FilterIndex 2 as "default parameter Z" for
// a file without an option line.
const char* const MeasFilter = "Touchstone File (S parameters)|*.s*p|Touchstone File (Z parameters)|*.z*p";

int PortsOf(const SParamSet& s) { return s.Ports(); }

// Port numbers follow "S" with no separator, e.g. i = 2, j = 1 gives "S21".
std::string ParameterLabel(int i, int j) { return "S" + Str(i) + Str(j); }

// The labels of an n-port's parameters for a conversion, row by row.
std::vector<std::string> ParameterLabels(int n, int conversion) {
    // Mixed-mode names only for 2 and 4 ports; any other port count keeps the plain labels even in
    // a mixed conversion. Plain labels go row by row, so n = 2 gives S11, S12, S21, S22.
    if ((conversion == ConvMixedS || conversion == ConvMixedZ) && (n == 2 || n == 4)) return MixedModeNames(n);
    std::vector<std::string> labels;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) labels.push_back(ParameterLabel(i, j));
    return labels;
}

// Selects the first option, so a value list is never left without a choice.
void FillValueOptions(plat::ComboBox* combo) {
    combo->Items().Clear();
    for (const char* o : SParamValueOptions) combo->Items().Add(o);
    combo->SetItemIndex(0);
}

// "Save all curves": the x and y of every point of every curve.
void AppendCurves(std::string& text, const std::vector<SParamCurve>& curves, const char* kind) {
    // Each curve gets a heading of kind and its 1-based number, a blank line, then one "x y" line
    // per point in '.' decimals.
    for (std::size_t c = 0; c < curves.size(); ++c) {
        text += "\n" + std::string(kind) + Str(static_cast<int>(c) + 1) + "\n\n";
        for (const Point2DType& p : curves[c].Points) text += FloatToStrDot(p.x) + " " + FloatToStrDot(p.y) + "\n";
    }
}

// The save dialog, then for an existing file the overwrite question; false when
// either is declined.
bool ChooseSaveFile(plat::SaveDialog& dialog, std::string& name) {
    // name is set as soon as the dialog returns, even when the overwrite question is then
    // declined.
    if (!dialog.Execute()) return false;
    name = dialog.FileName;
    return !FileExists(name) || plat::MessageBox("This file already exist. Will you overwrite it?", "Warning",
                                                 MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

}  // namespace

TFormParamS::TFormParamS() : Form(nullptr, "FormParamS") {
    SetCaption("S Parameter Analysis");
    SetPosition(plat::FormPosition::ScreenCenter);
    SetClientSize(1016, 700);

    StatusParamS = new plat::StatusBar(this, "StatusParamS");
    StatusParamS->SetAlign(plat::Align::Bottom);
    StatusParamS->SetHeight(22);
    StatusParamS->SetSimplePanel(true);
    Panel1 = new plat::Panel(this, "Panel1");
    Panel1->SetWidth(208);
    Panel1->SetAlign(plat::Align::Right);
    // The drawing panel takes all the room Panel1 leaves on the right; the paint box fills it.
    auto* drawing = new plat::Panel(this, "PanelParamS");
    drawing->SetAlign(plat::Align::Client);
    PaintBoxParamS = new plat::PaintBox(drawing, "PaintBoxParamS");
    PaintBoxParamS->SetColor(plat::clWhite);
    PaintBoxParamS->SetAlign(plat::Align::Client);
    // Every Repaint (see Redraw) runs UpdateGraph, so each redraw draws every curve afresh.
    PaintBoxParamS->OnPaint = [this] { UpdateGraph(); };
    PaintBoxParamS->OnMouseDown = [this](plat::MouseButton, plat::ShiftState, int x, int y) {
        PaintBoxParamSMouseDown(x, y);
    };
    // The canvas adapter that chart_ draws on, both for the graph and for the mouse read-outs.
    port_ = std::make_unique<plat::CanvasPortAdapter>(PaintBoxParamS->Canvas());

    plat::FormBuilder b(Panel1);
    // Drop-down lists: a choice can only be one of the items, so ItemIndex is -1 or a valid index.
    const auto combo = [&](const std::string& name, plat::Bounds at) {
        auto* c = b.Add<plat::ComboBox>(name, at);
        c->SetStyle(plat::ComboStyle::DropDownList);
        return c;
    };
    // The rows both data groups share: the file and its "..." button, the
    // parameter and value lists; suffix names the controls of the group.
    const auto source = [&](const char* group, const char* caption, int y, int h, const std::string& suffix,
                            const char* hint, std::function<void()> browse, plat::Edit*& edit, plat::SpeedButton*& button,
                            plat::ComboBox*& param, plat::ComboBox*& value) {
        b.On(Panel1);
        b.On(b.Add<plat::GroupBox>(group, caption, {4, y, 200, h}));
        std::tie(edit, button) = b.AddBrowseRow("EditData" + suffix, {8, 20, 156, 22}, "sbData" + suffix,
                                                {168, 20, 26, 22}, std::move(browse));
        button->SetHint(hint);
        b.AddLabel("LabelParam" + suffix, "S parameter", {8, 50, 0, 0});
        // The simulated group's lists keep the names without a suffix; the measured ones end in
        // "Meas".
        param = combo(("ComboBoxChooseParam" + (suffix == "Simu" ? std::string() : suffix)), {84, 46, 110, 22});
        b.AddLabel("LabelValue" + suffix, "Format", {8, 78, 0, 0});
        value = combo(("ComboBoxChooseValue" + (suffix == "Simu" ? std::string() : suffix)), {84, 74, 110, 22});
    };
    source("GroupBoxData", "Simulation Data Source", 2, 166, "Simu", "Select simulation result (.spc file)",
           [this] { sbDataSimuClick(); }, EditDataSimu, sbDataSimu, ComboBoxChooseParam, ComboBoxChooseValue);
    // These controls go into the simulated group, where source left the builder. The port pair and
    // the voltage edit share row 102 and overlap, and ComboBoxChooseParamChange never shows both
    // at once: one needs i == count, the other i > count.
    ComboBoxPortDiffA = combo("ComboBoxPortDiffA", {8, 102, 50, 22});
    ComboBoxPortDiffB = combo("ComboBoxPortDiffB", {62, 102, 50, 22});
    LabelCoupledVoltage = b.AddLabel("LabelCoupledVoltage", "Voltage (V)", {8, 106, 0, 0});
    EditCoupledVoltage = b.AddEdit("EditCoupledVoltage", {84, 102, 60, 22}, "1");
    for (QWidget* w : std::initializer_list<QWidget*>{ComboBoxPortDiffA, ComboBoxPortDiffB, LabelCoupledVoltage,
                                                      EditCoupledVoltage})
        w->hide();
    sbAddSimu = b.AddSpeedButton("sbAddSimu", "Add Simu", {8, 130, 90, 26}, [this] { sbAddSimuClick(); });
    SpeedButton2 = b.AddSpeedButton("SpeedButton2", "Save Simu", {104, 130, 90, 26}, [this] { sbSaveSimuClick(); });
    source("GroupBoxMeas", "S Parameter Measurement", 170, 138, "Meas",
           "Select measurement result file (Touchstone .snp file)", [this] { sbDataMeasClick(); }, EditDataMeas,
           sbDataMeas, ComboBoxChooseParamMeas, ComboBoxChooseValueMeas);
    // The builder is still on the measurement group here, so y 104 is inside it.
    SpeedButtonAddMeas =
        b.AddSpeedButton("SpeedButtonAddMeas", "Add Meas", {8, 104, 90, 26}, [this] { SpeedButtonAddMeasClick(); });
    sbSaveMeasure = b.AddSpeedButton("sbSaveMeasure", "Save Meas", {104, 104, 90, 26}, [this] { sbSaveMeasureClick(); });
    // Display and conversion.
    b.On(Panel1);
    RadioGroupDisplay = b.Add<plat::RadioGroup>("RadioGroupDisplay", "Display", {4, 310, 200, 66});
    RadioGroupDisplay->Items().Add("Cartesian");
    RadioGroupDisplay->Items().Add("Smith Chart");
    // quiet_ is set while UpdateOptions or ShowMixedItems change the selection, so those changes
    // don't fire the handler.
    RadioGroupDisplay->OnClick = [this] {
        if (!quiet_) RadioGroupDisplayClick();
    };
    // Its items come from UpdateOptions and ShowMixedItems.
    RadioGroupConversion = b.Add<plat::RadioGroup>("RadioGroupConversion", "Conversion", {4, 378, 200, 66});
    RadioGroupConversion->OnClick = [this] {
        if (!quiet_) RadioGroupConversionClick();
    };
    // Axes.
    const auto axis = [&](const char* group, const char* caption, int y, const char* minCaption, const char* minName,
                          const char* maxCaption, const char* maxName, const char* logName, plat::Edit*& lo,
                          plat::Edit*& hi, plat::CheckBox*& log) {
        b.On(Panel1);
        auto* g = b.Add<plat::GroupBox>(group, caption, {4, y, 200, 74});
        b.On(g);
        // The size of the labelled edits that follow in both axis groups.
        b.EditSize = {60, 22};
        lo = b.AddLabelledEdit({}, minCaption, 8, minName, {84, 18});
        hi = b.AddLabelledEdit({}, maxCaption, 8, maxName, {84, 44});
        log = b.AddCheck(logName, "Log", {148, 18, 46, 22});
    };
    // X bounds are typed and shown in MHz, while the chart works in hertz: ShowDrawnBounds divides
    // by 1e6.
    axis("GroupBoxXaxis", "X Axis", 446, "F min (MHz)", "EditXmin", "F max (MHz)", "EditXmax", "CheckBoxXLog", EditXmin,
         EditXmax, CheckBoxXLog);
    axis("GroupBoxYaxis", "Y Axis", 522, "Y min", "EditYmin", "Y max", "EditYmax", "CheckBoxYlog", EditYmin, EditYmax,
         CheckBoxYlog);
    CheckBoxXLog->OnClick = [this] {
        if (!quiet_) CheckBoxXLogClick();
    };
    CheckBoxYlog->OnClick = [this] {
        if (!quiet_) CheckBoxYlogClick();
    };
    // A bound that is empty or no number, or a pair running downwards, is
    // refused by name at Enter: the edits show the bounds drawn, which stay.
    // A valid entry after a refusal shows the bound now in force in its place.
    const std::pair<plat::Edit*, const char*> bounds[] = {
        {EditXmin, "F min (MHz)"}, {EditXmax, "F max (MHz)"}, {EditYmin, "Y min"}, {EditYmax, "Y max"}};
    // Enter in any of the four edits reads all four together, since the pair order is checked
    // across them. A refusal puts the error in the status bar and puts the drawn bounds back; a
    // valid entry makes the typed bounds rule and repaints before the accepted field is reported.
    for (const auto& bound : bounds)
        bound.first->OnKeyDown = [this, e = bound.first, name = bound.second](int& key, plat::ShiftState) {
            if (key != plat::VK_RETURN) return;
            const FieldStatus status([this](const std::string& text) { StatusParamS->SetSimpleText(text); });
            std::string error;
            if (!DeembedReadTypedAxes({EditXmin->Text(), EditXmax->Text(), EditYmin->Text(), EditYmax->Text()}, error)) {
                status.Refuse(error);
                ShowDrawnBounds();
                return;
            }
            ManualBounds = true;
            Redraw();
            status.Took(name, e->Text());
        };
    // Buttons.
    b.On(Panel1);
    sbRedrawS = b.AddSpeedButton("sbRedrawS", "Redraw", {4, 600, 98, 24}, [this] { sbRedrawSClick(); });
    SpeedButtonClear = b.AddSpeedButton("SpeedButtonClear", "Clear", {106, 600, 98, 24}, [this] { sbClearClick(); });
    SpeedButtonClear->SetHint("Clear graph");
    sbSaveScreen = b.AddSpeedButton("sbSaveScreen", "Save all curves", {4, 626, 98, 24}, [this] { sbSaveScreenClick(); });
    sbPrintMode = b.AddSpeedButton("sbPrintMode", "Print Mode", {106, 626, 98, 24}, [this] { sbPrintModeClick(); });
    sbClose = b.AddSpeedButton("sbClose", "Close", {4, 652, 200, 24}, [this] { sbCloseClick(); });
    sbClose->SetHint("Close window");

    ComboBoxChooseParam->OnChange = [this] { ComboBoxChooseParamChange(); };
    ComboBoxPortDiffA->OnChange = [this] { ComboBoxPortDiffAChange(); };
    EditCoupledVoltage->OnKeyDown = [this](int& key, plat::ShiftState) { EditCoupledVoltageKeyDown(key); };
    // Only a switch to "Mag (dB)" repaints. Curves already added keep the form they were built
    // with (their Form), so no other choice changes the graph.
    const auto redrawOnDb = [this](plat::ComboBox* c) {
        c->OnChange = [this, c] {
            if (c->Text() == "Mag (dB)") Redraw();
        };
    };
    redrawOnDb(ComboBoxChooseValue);
    redrawOnDb(ComboBoxChooseValueMeas);

    OpenDialogSPCfile.Filter = SimuFilter;
    OpenDialogMeas.Filter = MeasFilter;
    SaveScreen.Filter = "Text|*.txt";
    // Closing frees the sets and curves, so a closed form holds no data memory.
    OnResize = [this] { AdjustPaintBoxParamS(); };
    OnClose = [this](plat::CloseAction&) { ReleaseBuffers(); };
    AdjustPaintBoxParamS();
    // Starting bounds (1 to 1000 MHz, 0.1 to 1.0); they are read only once ManualBounds is set.
    EditXmin->SetText("1.0");
    EditXmax->SetText("1000.0");
    EditYmin->SetText("0.1");
    EditYmax->SetText("1.0");
}

void TFormParamS::AdjustPaintBoxParamS() { chart_.Adjust(PaintBoxParamS->width(), PaintBoxParamS->height()); }

// Repaint paints at once through OnPaint and UpdateGraph.
void TFormParamS::Redraw() { PaintBoxParamS->Repaint(); }

// An unselected group (-1) counts as the first conversion, S.
int TFormParamS::Conversion() const { return std::max(0, RadioGroupConversion->ItemIndex()); }

// Sets and curves go first, so nothing drawn outlives the reset. The conversion list then goes
// back to S and Z only, with quiet_ keeping the handlers from clearing or recomputing curves
// meanwhile.
void TFormParamS::UpdateOptions() {
    ReleaseBuffers();
    ReferenceImpedance = 50;
    CoupledVoltage = 1;
    EditCoupledVoltage->SetText("1");
    EditCoupledVoltage->hide();
    LabelCoupledVoltage->hide();
    ComboBoxPortDiffA->hide();
    ComboBoxPortDiffB->hide();
    ComboBoxChooseParam->Items().Clear();
    ComboBoxChooseParamMeas->Items().Clear();
    EditDataSimu->SetText("");
    EditDataMeas->SetText("");
    StatusParamS->SetSimpleText("");
    SimuMixedAvailable = MeasMixedAvailable = false;
    quiet_ = true;
    RadioGroupConversion->Items().Clear();
    RadioGroupConversion->Items().Add("S");
    RadioGroupConversion->Items().Add("Z");
    RadioGroupConversion->SetColumns(1);
    RadioGroupConversion->SetItemIndex(0);
    RadioGroupDisplay->SetItemIndex(0);
    quiet_ = false;
    // The description file beside the schematic.
    const std::string current = Sch().CurrentFileName;
    // The schematic's folder and base name with ".spc", e.g. "work/amp.sch" gives "work/amp.spc".
    const std::string spc = ExtractDirPart(current) + StripExtension(ExtractFileNamePart(current)) + ".spc";
    // A non-empty text from RunStillWriting is shown in place of reading the file.
    const std::string busy = RunStillWriting(spc);
    if (!busy.empty()) {
        StatusParamS->SetSimpleText(busy);
    } else if (FileExists(spc)) {
        EditDataSimu->SetText(spc);
        readSPCFile(spc);
    }
    // The value lists are filled after the read, so they come back to their first option whether
    // or not a file was found.
    FillValueOptions(ComboBoxChooseValue);
    FillValueOptions(ComboBoxChooseValueMeas);
    DisplayMode = SParamDisplay::Cartesian;
    ManualBounds = false;
    PrintMode = false;
    // With reported_ cleared, the next chart problem is shown even when it repeats the last one.
    reported_.clear();
    Redraw();
}

// Assigning empty sets and calling shrink_to_fit give the memory back rather than only emptying
// the containers. MeasReferenceImpedance is not touched.
void TFormParamS::ReleaseBuffers() {
    for (SParamSet* s : {&SimuS, &SimuZ, &SimuMixedS, &SimuMixedZ, &MeasS, &MeasZ, &MeasMixedS, &MeasMixedZ})
        *s = SParamSet();
    SimuCurves.clear();
    SimuCurves.shrink_to_fit();
    MeasCurves.clear();
    MeasCurves.shrink_to_fit();
    simuNames_.clear();
    Immunity = {};
    DiffPairReflection.clear();
    DiffPairImpedance.clear();
}

// The two mixed items are added when either source offers mixed mode and only S and Z are listed.
// They are removed when neither does and four are listed, and a chosen mixed conversion then falls
// back to S.
void TFormParamS::ShowMixedItems() {
    const bool wanted = SimuMixedAvailable || MeasMixedAvailable;
    plat::StringList& items = RadioGroupConversion->Items();
    quiet_ = true;
    if (wanted && items.Count() == 2) {
        items.Add("Mixed-mode S");
        items.Add("Mixed-mode Z");
        RadioGroupConversion->SetColumns(2);
    } else if (!wanted && items.Count() == 4) {
        const int chosen = RadioGroupConversion->ItemIndex();
        // Deleting index 3 before index 2 keeps the second index valid.
        items.Delete(3);
        items.Delete(2);
        RadioGroupConversion->SetColumns(1);
        RadioGroupConversion->SetItemIndex(chosen >= 2 ? 0 : chosen);
    }
    quiet_ = false;
}

// The mixed sets are emptied before the conversion, so a file of a port count without mixed mode
// keeps none from an earlier file.
void TFormParamS::readSPCFile(const std::string& fileName) {
    SimulatedSParams sim = ReadSpcFile(fileName);
    SimuS = std::move(sim.S);
    ReferenceImpedance = sim.ReferenceImpedance;
    simuNames_ = sim.Names;
    SimuMixedS = SParamSet();
    SimuMixedZ = SParamSet();
    ConvertSToZWithMixedMode(SimuS, ReferenceImpedance, SimuZ, SimuMixedS, SimuMixedZ);
    const int n = PortsOf(SimuS);
    if (n > 1) {
        // The immunity sets follow the voltage in the edit, and are computed only for two ports or
        // more.
        CoupledVoltage = ParseEngValue(EditCoupledVoltage->Text());
        Immunity = ComputeImmunity(SimuS, SimuZ, CoupledVoltage);
    }
    // Mixed mode needs named results and exactly 2 or 4 ports.
    SimuMixedAvailable = !simuNames_.empty() && (n == 2 || n == 4);
    ShowMixedItems();
    LabelParameterLists();
    // The count is that of the names read, which can be below n * n when results are missing.
    StatusParamS->SetSimpleText(fileName + " read: " + Str(static_cast<int>(simuNames_.size())) + " S parameters, " +
                                Str(SimuS.PointCount()) + " frequency points loaded.");
}

void TFormParamS::LabelParameterLists() {
    const int conversion = Conversion();
    // Relabels a list to count labels while keeping its selection in range, e.g. item 5 with 4
    // labels left becomes item 3, and -1 becomes 0.
    const auto relabel = [&](plat::ComboBox* combo, int n, int count) {
        const int chosen = combo->ItemIndex();
        std::vector<std::string> labels = count == 0 ? std::vector<std::string>{} : ParameterLabels(n, conversion);
        labels.resize(static_cast<std::size_t>(count));
        combo->Items().Assign(labels);
        combo->SetItemIndex(count == 0 ? -1 : std::max(0, std::min(chosen, count - 1)));
    };
    // The simulated list names the parameters read (a missing result leaves
    // its name out), relabelled where every parameter was read; then, in hidden
    // mode, "S diff" and the immunity items.
    const int n = PortsOf(SimuS);
    // The labels follow the conversion (mixed names included) only when all n * n parameters were
    // read; otherwise the names stand as read.
    std::vector<std::string> items = SimuParamCount() == n * n && n > 0 ? ParameterLabels(n, conversion) : simuNames_;
    // Hidden items sit after the SimuParamCount parameters. sbAddSimuClick and sbSaveSimuClick
    // find them by their index beyond that count: "S diff" first, then the four immunity items.
    if (n > 1 && !simuNames_.empty()) {
        if (Lifecycle().HiddenSDiff) items.push_back(SDiffItem);
        if (Lifecycle().HiddenImmunity) items.insert(items.end(), std::begin(ImmunityItems), std::end(ImmunityItems));
    }
    const int chosen = ComboBoxChooseParam->ItemIndex();
    ComboBoxChooseParam->Items().Assign(items);
    ComboBoxChooseParam->SetItemIndex(items.empty() ? -1 : std::max(0, std::min(chosen, static_cast<int>(items.size()) - 1)));
    relabel(ComboBoxChooseParamMeas, PortsOf(MeasS), MeasS.ParamCount());
}

void TFormParamS::sbDataSimuClick() {
    if (!OpenDialogSPCfile.Execute()) return;
    const std::string name = OpenDialogSPCfile.FileName;
    EditDataSimu->SetText(name);
    // The edit shows the chosen name even when no file by that name exists, and the earlier data
    // then stay.
    if (!FileExists(name)) return;
    // Old curves and labels go before the read, so no curve of the previous file is left next to
    // the new sets.
    SimuCurves.clear();
    ComboBoxChooseParam->Items().Clear();
    readSPCFile(name);
    Redraw();
}

void TFormParamS::sbDataMeasClick() {
    if (!OpenDialogMeas.Execute()) return;
    const std::string name = OpenDialogMeas.FileName;
    EditDataMeas->SetText(name);
    if (!FileExists(name)) return;
    // The Z filter makes 'Z' the parameter of a file without an option line.
    LoadMeasurement(name, OpenDialogMeas.FilterIndex == 2 ? 'Z' : 'S');
    Redraw();
}

void TFormParamS::LoadMeasurement(const std::string& fileName, char defaultParameter) {
    MeasCurves.clear();
    // All measured sets are emptied first, so a file that is not read leaves nothing from the last
    // one.
    MeasS = MeasZ = MeasMixedS = MeasMixedZ = SParamSet();
    ComboBoxChooseParamMeas->Items().Clear();
    // TouchstonePortCount throws ConversionError for a name without a port count. Only 1 to 4
    // ports are read, so for 5 or 6 the sets stay empty and the status reports 0 parameters.
    const int n = TouchstonePortCount(fileName);
    if (n >= 1 && n <= 4) {
        MeasuredSParams m = MeasuredSets(ReadTouchstone(fileName, n, defaultParameter));
        MeasS = std::move(m.S);
        MeasZ = std::move(m.Z);
        MeasReferenceImpedance = m.ReferenceImpedance;
    }
    // Mixed mode is decided from the name's port count alone and is computed from the measured S
    // and Z sets.
    MeasMixedAvailable = n == 2 || n == 4;
    ShowMixedItems();
    if (MeasMixedAvailable) MixedModeConversion(MeasS, MeasZ, MeasMixedS, MeasMixedZ);
    StatusParamS->SetSimpleText(fileName + " read: " + Str(MeasS.ParamCount()) + " S parameters, " +
                                Str(MeasS.PointCount()) + " frequency points loaded.");
    LabelParameterLists();
}

bool TFormParamS::AddCurve(std::vector<SParamCurve>& curves, SParamCurve curve) {
    // Each list, simulated and measured, holds at most MaxSParamCurves curves; a refused curve
    // leaves the list unchanged.
    if (static_cast<int>(curves.size()) >= MaxSParamCurves) {
        plat::MessageBox(SParamCurveLimitMessage, "Warning", MB_OK | MB_ICONWARNING);
        return false;
    }
    curves.push_back(std::move(curve));
    // The first curve in a list makes the axes fit the data again.
    if (curves.size() == 1) ManualBounds = false;
    return true;
}

bool TFormParamS::ParameterChosen(plat::ComboBox* list, bool simulated) {
    if (list->ItemIndex() >= 0) return true;
    // Three cases: a list with items but none chosen, no simulated data, or no measured data.
    StatusParamS->SetSimpleText(
        list->Items().Count() > 0 ? std::string("Choose an S parameter in the list first.")
        : simulated ? "No simulated S parameters to add: choose a simulation result (.spc file) with \"...\" first."
                    : "No measured S parameters to add: choose a measurement file (Touchstone .snp file) with \"...\" "
                      "first.");
    return false;
}

void TFormParamS::sbAddSimuClick() {
    if (!ParameterChosen(ComboBoxChooseParam, true)) return;
    const int p = ComboBoxChooseParam->ItemIndex() + 1;
    const int form = ComboBoxChooseValue->ItemIndex();
    // p is 1-based. A p beyond the parameters read names a hidden item and is built by
    // HiddenCurve.
    SParamCurve c = p > SimuParamCount()
                        ? HiddenCurve(p, form)
                        : SParamCurve{MakeCurveName(ComboBoxChooseParam->Text(), ComboBoxChooseValue->Text(), Conversion()),
                                      p, form, SParamCurvePoints(SimuSets(), p, form, Conversion(), DisplayMode, ReferenceImpedance)};
    if (AddCurve(SimuCurves, std::move(c))) Redraw();
}

SParamCurve TFormParamS::HiddenCurve(int p, int form) {
    // The fifth member is set, marking the curve as hidden; its points stay empty when the ports
    // or the item are out of range.
    SParamCurve c{{}, p, form, {}, true};
    const int count = SimuParamCount();
    if (p == count + 1) {
        // "S diff" of ports a and b: the reflection (S) or the impedance (Z).
        const int a = ComboBoxPortDiffA->ItemIndex() + 1;
        const int ib = ComboBoxPortDiffB->ItemIndex();
        // List B leaves out port a, so index ib stands for port ib + 1 below a and ib + 2 from a
        // on. With a = 2 and four ports, B holds 1, 3, 4, and ib = 1 gives port 3. An empty B (ib
        // = -1) gives b = 0, refused below.
        const int b = ib + 1 < a ? ib + 1 : ib + 2;
        c.Name = MakeCurveName(ComboBoxChooseParam->Text(), ComboBoxPortDiffA->Text() + " " + ComboBoxPortDiffB->Text(),
                               Conversion());
        const int n = PortsOf(SimuS);
        if (a < 1 || b < 1 || a > n || b > n) return c;
        // One value per point in each member buffer, refilled on every "S diff" curve.
        DiffPairReflection.assign(static_cast<std::size_t>(SimuS.PointCount()), {});
        DiffPairImpedance.assign(static_cast<std::size_t>(SimuS.PointCount()), {});
        // Both Z conversions draw the pair's impedance; the S ones draw its reflection.
        const bool impedance = Conversion() == ConvZ || Conversion() == ConvMixedZ;
        for (int f = 1; f <= SimuS.PointCount(); ++f) {
            SType& g = DiffPairReflection[static_cast<std::size_t>(f - 1)];
            SType& z = DiffPairImpedance[static_cast<std::size_t>(f - 1)];
            g.freq = z.freq = SimuS.At(a, f).freq;
            ComputeDiffPair(SimuS, f, a, b, g, z);
            c.Points.push_back({g.freq, ConvertValue(impedance ? z : g, form)});
        }
        return c;
    }
    // Immunity items are numbered 0 to 3 from the second hidden item on, i.e. p = count + 2 is
    // item 0.
    const int item = p - count - 2;
    c.Name = MakeCurveName(ComboBoxChooseParam->Text(), ComboBoxChooseValue->Text(), Conversion());
    if (item < 0 || item > 3) return c;
    for (const SType& v : ImmunityCurve(Immunity, item)) c.Points.push_back({v.freq, ConvertValue(v, form, item == 2)});
    return c;
}

void TFormParamS::ComboBoxChooseParamChange() {
    const int i = ComboBoxChooseParam->ItemIndex(), count = SimuParamCount();
    // S diff is the item at index count, present only when HiddenSDiff is on; any later index is
    // an immunity item.
    const bool diff = i == count && Lifecycle().HiddenSDiff, immunity = i > count;
    ComboBoxPortDiffA->setVisible(diff);
    ComboBoxPortDiffB->setVisible(diff);
    EditCoupledVoltage->setVisible(immunity);
    LabelCoupledVoltage->setVisible(immunity);
    if (diff) {
        const int n = PortsOf(SimuS);
        ComboBoxPortDiffA->Items().Clear();
        for (int port = 1; port <= n; ++port) ComboBoxPortDiffA->Items().Add(Str(port));
        ComboBoxPortDiffA->SetItemIndex(0);
        // Refills list B to match the port chosen in A.
        ComboBoxPortDiffAChange();
    }
    // Only the voltage is read here; the immunity sets are recomputed from it in
    // EditCoupledVoltageKeyDown and readSPCFile.
    if (immunity) CoupledVoltage = ParseEngValue(EditCoupledVoltage->Text());
}

void TFormParamS::ComboBoxPortDiffAChange() {
    const int a = ComboBoxPortDiffA->ItemIndex() + 1;
    ComboBoxPortDiffB->Items().Clear();
    // List B holds every port except a, in order, with its first entry chosen.
    for (int port = 1; port <= PortsOf(SimuS); ++port)
        if (port != a) ComboBoxPortDiffB->Items().Add(Str(port));
    ComboBoxPortDiffB->SetItemIndex(0);
}

void TFormParamS::EditCoupledVoltageKeyDown(int key) {
    // Acts only on Enter, and only with at least two simulated ports, as readSPCFile does.
    if (key != plat::VK_RETURN || PortsOf(SimuS) < 2) return;
    CoupledVoltage = ParseEngValue(EditCoupledVoltage->Text());
    Immunity = ComputeImmunity(SimuS, SimuZ, CoupledVoltage);
}

void TFormParamS::SpeedButtonAddMeasClick() {
    if (!ParameterChosen(ComboBoxChooseParamMeas, false)) return;
    const int k = ComboBoxChooseParamMeas->ItemIndex() + 1;
    const int form = ComboBoxChooseValueMeas->ItemIndex();
    SParamCurve c{MakeCurveName(ComboBoxChooseParamMeas->Text(), ComboBoxChooseValueMeas->Text(), Conversion()), k,
                  form, SParamCurvePoints(MeasSets(), k, form, Conversion(), DisplayMode, MeasReferenceImpedance)};
    if (AddCurve(MeasCurves, std::move(c))) Redraw();
}

void TFormParamS::RadioGroupConversionClick() {
    // The lists are relabelled first, so the names given below match the new conversion.
    LabelParameterLists();
    const int conversion = Conversion();
    const auto recompute = [&](std::vector<SParamCurve>& curves, const SParamSets& sets, double reference) {
        for (SParamCurve& c : curves) {
            // "S diff" and immunity curves keep their values.
            if (c.Value <= sets.S->ParamCount())
                c.Points = SParamCurvePoints(sets, c.Value, c.Form, conversion, DisplayMode, reference);
            c.Name = RenameCurve(c.Name, conversion);
        }
    };
    recompute(SimuCurves, SimuSets(), ReferenceImpedance);
    recompute(MeasCurves, MeasSets(), MeasReferenceImpedance);
    Redraw();
}

// A display switch drops every curve, since each curve's points were computed for the display in
// force when it was added.
void TFormParamS::RadioGroupDisplayClick() {
    DisplayMode = RadioGroupDisplay->ItemIndex() != 0 ? SParamDisplay::Smith : SParamDisplay::Cartesian;
    SimuCurves.clear();
    MeasCurves.clear();
    Redraw();
}

void TFormParamS::WriteTouchstoneOf(bool simulated) {
    const int conversion = Conversion();
    const SParamSets sets = simulated ? SimuSets() : MeasSets();
    // The set of the conversion in force: a mixed conversion saves the mixed set.
    const SParamSet& set = *sets.Of(conversion);
    const int n = set.Ports();
    // Ports() is 0 for a set never filled.
    if (n == 0) {  // nothing loaded in this form (or the mixed mode of a 3-port)
        StatusParamS->SetSimpleText(std::string(simulated ? "No simulated" : "No measured") +
                                    " S parameters in this form: nothing to save.");
        return;
    }
    // The filter and the saved name follow the port count, e.g. ".s4p" for four ports, for Z data
    // as well.
    SaveDialogTouchstone.Filter = "Touchstone .s" + Str(n) + "p|*.s" + Str(n) + "p";
    std::string chosen;
    if (!ChooseSaveFile(SaveDialogTouchstone, chosen)) return;
    std::vector<std::string> comments{
        (simulated ? "!Extracted from simulation file : " + EditDataSimu->Text()
                   : "!Extracted from measurement file : " + EditDataMeas->Text())};
    if (conversion == ConvMixedS || conversion == ConvMixedZ) comments.push_back("!Mixed-S/Z parameters");
    // Both Z conversions write Z data normalised to the source's reference; the others write S.
    const char parameter = conversion == ConvZ || conversion == ConvMixedZ ? 'Z' : 'S';
    WriteTouchstone(TouchstoneFileName(chosen, n), set, parameter,
                    simulated ? ReferenceImpedance : MeasReferenceImpedance, comments);
}

void TFormParamS::sbSaveSimuClick() {
    // The immunity item from the list index, as HiddenCurve finds it, e.g. with 4 parameters index
    // 6 is item 1. Any other choice saves the Touchstone file.
    const int item = ComboBoxChooseParam->ItemIndex() - SimuParamCount() - 1;
    if (Lifecycle().HiddenImmunity && PortsOf(SimuS) > 1 && item >= 0 && item <= 3)
        WriteImmunity(item);
    else
        WriteTouchstoneOf(true);
}

void TFormParamS::WriteImmunity(int item) {
    SaveDialogTouchstone.Filter = "Text .txt|*.txt";
    std::string name;
    if (!ChooseSaveFile(SaveDialogTouchstone, name)) return;
    std::string text = "!Extracted from simulation file : " + EditDataSimu->Text() +
                       "\n# Immunity extraction from S parameter simulation\n";
    const int form = ComboBoxChooseValue->ItemIndex();
    for (const SType& v : ImmunityCurve(Immunity, item))
        text += FloatToStrDot(v.freq) + " " + FloatToStrDot(ConvertValue(v, form, item == 2)) + "\n";
    WriteTextFileAtomic(name, text);
}

void TFormParamS::sbSaveMeasureClick() { WriteTouchstoneOf(false); }

void TFormParamS::sbSaveScreenClick() {
    if (SimuCurves.empty() && MeasCurves.empty()) {
        StatusParamS->SetSimpleText("No curve is displayed: nothing to save.");
        return;
    }
    std::string name;
    if (!ChooseSaveFile(SaveScreen, name)) return;
    // The text starts with a "!!" line, then the simulated curves before the measured ones.
    std::string text = "!!\n";
    AppendCurves(text, SimuCurves, "Curve simu n\xC2\xB0");
    AppendCurves(text, MeasCurves, "Curve meas n\xC2\xB0");
    WriteTextFileAtomic(name, text);
}

void TFormParamS::CheckBoxXLogClick() {
    ManualBounds = true;
    // A logarithmic axis needs a positive minimum, so a bound at or below 0 is replaced by the
    // data minimum rounded to its decade, in MHz.
    if (TypedOrDrawnBounds().Xmin <= 0)
        EditXmin->SetText(FloatToStrDot(FloorDecade(chart_.DataXMin, chart_.DataXMin < 0 ? -1 : 1) / 1e6));
    Redraw();
}

void TFormParamS::CheckBoxYlogClick() {
    ManualBounds = true;
    if (TypedOrDrawnBounds().Ymin <= 0)
        EditYmin->SetText(FloatToStrDot(FloorDecade(chart_.DataYMin, chart_.DataYMin < 0 ? -1 : 1)));
    Redraw();
}

void TFormParamS::sbRedrawSClick() {
    // Back to bounds fitted to the data.
    ManualBounds = false;
    Redraw();
}

void TFormParamS::sbClearClick() {
    SimuCurves.clear();
    MeasCurves.clear();
    Redraw();
}

void TFormParamS::sbPrintModeClick() {
    PrintMode = !PrintMode;
    Redraw();
}

void TFormParamS::sbCloseClick() { Close(); }

void TFormParamS::Report(const std::string& problem) {
    // Once per change, after the paint: never a modal box from inside it.
    if (problem == reported_) return;
    reported_ = problem;
    if (problem.empty()) return;
    QTimer::singleShot(0, this, [problem] {
        plat::Guard([&] { plat::MessageBox(problem, "Warning", MB_OKCANCEL | MB_ICONQUESTION); });
    });
}

void TFormParamS::UpdateGraph() {
    // The chart takes the box's current size before each draw, as the layout may have changed
    // since the last resize.
    AdjustPaintBoxParamS();  // the box's size as laid out now
    SParamChartInput in;
    in.Display = DisplayMode;
    in.Simu = &SimuCurves;
    in.Meas = &MeasCurves;
    in.ManualBounds = ManualBounds;
    in.XLog = CheckBoxXLog->Checked();
    in.YLog = CheckBoxYlog->Checked();
    in.PrintMode = PrintMode;
    // The typed bounds are read only when they rule; otherwise the chart fits the curves.
    if (ManualBounds) {
        const DeembedAxes typed = TypedOrDrawnBounds();
        in.XMin = typed.Xmin;
        in.XMax = typed.Xmax;
        in.YMin = typed.Ymin;
        in.YMax = typed.Ymax;
    }
    const ChartProblem problem = chart_.Draw(*port_, in);
    const bool curves = !SimuCurves.empty() || !MeasCurves.empty();
    // After a fitted Cartesian draw, the edits show the bounds just drawn.
    if (DisplayMode == SParamDisplay::Cartesian && curves && !ManualBounds) ShowDrawnBounds();
    Report(ChartProblemMessage(problem));
    PaintBoxParamS->update();
}

DeembedAxes TFormParamS::TypedOrDrawnBounds() const {
    // Read as a confirmed edit reads them; typed bounds not yet confirmed that
    // do not read leave those drawn (the refusal is said when they are confirmed).
    std::string refused;
    const std::optional<DeembedAxes> typed =
        DeembedReadTypedAxes({EditXmin->Text(), EditXmax->Text(), EditYmin->Text(), EditYmax->Text()}, refused);
    return typed ? *typed : DeembedAxes{chart_.AxisXMin, chart_.AxisXMax, chart_.AxisYMin, chart_.AxisYMax};
}

void TFormParamS::ShowDrawnBounds() {
    // Six significant digits at most, so a bound fits its edit whole.
    const auto text = [](double v) { return SetNombreFormat(v, "%.6g"); };
    // X bounds back from hertz to MHz for the edits.
    EditXmin->SetText(text(chart_.AxisXMin / 1e6));
    EditXmax->SetText(text(chart_.AxisXMax / 1e6));
    EditYmin->SetText(text(chart_.AxisYMin));
    EditYmax->SetText(text(chart_.AxisYMax));
}

void TFormParamS::PaintBoxParamSMouseDown(int x, int y) {
    if (DisplayMode == SParamDisplay::Cartesian) {
        // The Cartesian read-out is drawn over the current image without a repaint.
        LastReadOut = chart_.DrawCartesianReadOut(*port_, x, y, CheckBoxXLog->Checked(), CheckBoxYlog->Checked());
        PaintBoxParamS->update();
        return;
    }
    const auto nearest = chart_.NearestSmithPoint(SimuCurves, MeasCurves, x, y);
    // The repaint clears any earlier Smith read-out before the new one is drawn.
    Redraw();
    if (!nearest) {
        LastReadOut = chart_.DrawSmithReadOut(*port_, {x, y}, {});
    } else {
        const SParamSets sets = nearest->Measured ? MeasSets() : SimuSets();
        // Curve and point numbers are 1-based.
        const SParamCurve& c = (nearest->Measured ? MeasCurves : SimuCurves)[static_cast<std::size_t>(nearest->Curve - 1)];
        const SParamSet* set = sets.Of(Conversion());
        SType record;
        // The record stays default when the curve's parameter or point lies beyond the set of the
        // current conversion, e.g. a hidden curve.
        if (c.Value <= set->ParamCount() && nearest->Point <= set->PointCount()) record = set->At(c.Value, nearest->Point);
        LastReadOut = chart_.DrawSmithReadOut(*port_, nearest->Pixel, record);
    }
    PaintBoxParamS->update();
}
