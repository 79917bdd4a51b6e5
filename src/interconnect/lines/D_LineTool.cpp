/*
 * Builds the shared half of the interconnect window and runs it: the listing page, the sweep page
 * with its plot and controls, the material presets, the SPICE options and the bottom buttons, plus
 * AddCrossSection, which draws each geometry's picture. A derived form supplies the geometry
 * fields (ReadGeometry), the listing (WriteListing), the model check (PrepareModel) and where epsr
 * and resistivity go (StoreEpsr, StoreResist). Each showing is meant to run ResetShared, which
 * makes a new line and plot, then FinishRefresh, which reads the fields, writes the listing, fills
 * the sweep choices and plots. GenerateGeometry commits fields to line_ only when all of them
 * pass, and most handlers do nothing once sbOkClick has reset line_.
 */
#include "interconnect/lines/D_LineTool.h"

#include "interconnect/lines/interco_listing.h"
#include "interconnect/lines/line_subcircuit.h"
#include "interconnect/lines/line_sweep.h"
#include "interconnect/lines/line_testbench.h"
#include "platform/form_builder.h"
#include "plot/Graph2D.h"
#include "plot/ui/D_Graph2D.h"
#include "plot/ui/frequency_plot_kit.h"
#include "schematic/tables.h"
#include "util/eng_number.h"
#include "util/errors.h"
#include "util/field_reader.h"
#include "util/file_io.h"
#include "util/text_words.h"
#include "util/ui_port.h"

#include <cmath>
#include <limits>

namespace {

// The presets of the material groups, in the order of their buttons.
struct Preset {
    // Object name of the speed button, its caption, and the value its click applies.
    const char* Name;
    const char* Caption;
    double Value;
};
// Relative permittivities; ShowEpsr compares against these exact values to decide which button is
// pressed.
constexpr Preset kDielectrics[] = {
    {"sbAir", "Air", 1.0}, {"sbFr4", "FR4", 4.5}, {"sbPtfe", "PTFE", 2.2}, {"sbSiO2", "SiO2", 4.0},
    {"sbSi3N4", "Si3N4", 7.0}};
// Resistivities in ohm metres; UpdateCond shows them as conductivity in MS/m.
constexpr Preset kMetals[] = {
    {"sbCu", "Copper", 1.72e-8}, {"sbAl", "Alu", 2.77e-8}, {"sbAu", "Gold", 2.2e-8}, {"sbTu", "Tungst", 5.3e-8}};

// Exclusive groups of speed buttons; each has its own index so that pressing a
// button of one never releases a button of another.
enum Group { GeometryGroup = 1, DielectricGroup = 2, MetalGroup = 3, XAxisGroup = 4, YAxisGroup = 5 };

// Name of the one sweep curve, removed and recreated on each plotted sweep.
constexpr const char* kSimu = "Simu";

// Returns the message box's result so that callers can test for IDCANCEL, as the overwrite
// question does.
int Ask(const std::string& text, const std::string& caption) {
    return plat::MessageBox(text, caption, OkCancelNoticeFlags(caption));
}

}  // namespace

// The paint box name comes from the derived form so that each tool's plot has its own object name.
LineToolForm::LineToolForm(const std::string& formName, const std::string& paintBoxName)
    : Form(nullptr, formName) {
    SetCaption("Interconnect Parameters");
    SetPosition(plat::FormPosition::MainFormCenter);
    SetClientSize(1000, 660);

    plat::FormBuilder b(this);
    PageResults = b.Add<plat::PageControl>("PageResults", {490, 8, 502, 596});
    auto* results = new plat::TabSheet(PageResults, "TabLineParam", "Line parameters");
    auto* sweep = new plat::TabSheet(PageResults, "TabSweep", "Parameter sweep");

    RichEditLineParam = new plat::RichEdit(results, "RichEditLineParam");
    RichEditLineParam->SetBounds(4, 4, 488, 556);
    RichEditLineParam->SetReadOnly(true);
    RichEditLineParam->SetScrollBars(plat::ScrollStyle::Both);
    RichEditLineParam->SetWordWrap(false);

    b.On(sweep);
    PaintBoxPlot = b.Add<plat::PaintBox>(paintBoxName, {4, 4, 486, 296});
    PaintBoxPlot->SetColor(plat::clWhite);
    // The plot painter lives as long as the form; ResetShared attaches each new Graph2D to it.
    side_ = std::make_unique<D_Graph2D>(*PaintBoxPlot);
    LabelXgraph = b.AddLabel("LabelXgraph", "", {8, 304, 230, 18});
    LabelYgraph = b.AddLabel("LabelYgraph", "", {250, 304, 230, 18});
    // Why sweep points were not computed, over the whole width and two lines.
    LabelSweep = b.AddLabel("LabelSweep", "", {8, 324, 478, 36});
    LabelSweep->SetAutoSize(false);
    LabelSweep->SetWordWrap(true);
    // Set again once auto-size is off, so the label keeps the full width and two-line height the
    // comment above gives it.
    LabelSweep->SetBounds(8, 324, 478, 36);
    b.AddLabel("LabelParamIn", "In parameter", {8, 370, 90, 18});
    ComboBoxParamIn = b.Add<plat::ComboBox>("ComboBoxParamIn", {100, 366, 150, 24});
    ComboBoxParamIn->SetStyle(plat::ComboStyle::DropDownList);
    b.AddLabel("LabelParamOut", "Out parameter", {8, 400, 90, 18});
    ComboBoxParamOut = b.Add<plat::ComboBox>("ComboBoxParamOut", {100, 396, 150, 24});
    ComboBoxParamOut->SetStyle(plat::ComboStyle::DropDownList);
    // Item 0 is linear and item 1 logarithmic; the click handler maps ItemIndex() == 1 to
    // SetSweepParamLog.
    RadioGroupParamSweepType = b.Add<plat::RadioGroup>("RadioGroupParamSweepType", "Sweep type", {270, 362, 216, 56});
    RadioGroupParamSweepType->Items().Add("Linear");
    RadioGroupParamSweepType->Items().Add("Logarithmic");
    RadioGroupParamSweepType->SetColumns(2);
    RadioGroupParamSweepType->SetItemIndex(0);
    // refreshing_ is raised around FinishRefresh's reset of this choice, so that reset neither
    // touches the line's sweep scale nor starts a sweep from here.
    RadioGroupParamSweepType->OnClick = [this] {
        if (!line_ || refreshing_) return;
        if (RadioGroupParamSweepType->ItemIndex() == 1)
            line_->SetSweepParamLog();
        else
            line_->SetSweepParamLinear();
        LaunchParamAnalysis();
    };
    b.AddLabel("LabelParamMin", "Min. value", {8, 434, 90, 18});
    EditParamMin = b.AddEdit("EditParamMin", {100, 430, 100, 24});
    LabelUnitMinValue = b.AddLabel("LabelUnitMinValue", "", {206, 434, 50, 18});
    b.AddLabel("LabelParamMax", "Max. value", {8, 464, 90, 18});
    EditParamMax = b.AddEdit("EditParamMax", {100, 460, 100, 24});
    LabelUnitMaxValue = b.AddLabel("LabelUnitMaxValue", "", {206, 464, 50, 18});
    b.AddLabel("LabelParamNbPts", "Nb of points", {8, 494, 90, 18});
    EditParamNbPts = b.AddEdit("EditParamNbPts", {100, 490, 100, 24});
    sbPlotParamAnalysis =
        b.AddSpeedButton("sbPlotParamAnalysis", "Plot", {270, 430, 104, 26}, [this] { LaunchParamAnalysis(); });
    sbSaveParamAnalysis =
        b.AddSpeedButton("sbSaveParamAnalysis", "Save", {382, 430, 104, 26}, [this] { sbSaveParamAnalysisClick(); });
    b.AddLabel("LabelXaxis", "X axis", {270, 468, 50, 18});
    sbLinX = b.AddSpeedButton("sbLinX", "X Axis Lin", {322, 464, 80, 24});
    sbLogX = b.AddSpeedButton("sbLogX", "X Axis Log", {406, 464, 80, 24});
    b.AddLabel("LabelYaxis", "Y axis", {270, 498, 50, 18});
    sbLinY = b.AddSpeedButton("sbLinY", "Y Axis Lin", {322, 494, 80, 24});
    sbLogY = b.AddSpeedButton("sbLogY", "Y Axis Log", {406, 494, 80, 24});
    // X and Y toggles sit in separate groups; AxisClick still sets both buttons of a pair itself.
    for (auto* s : {sbLinX, sbLogX}) s->SetGroupIndex(XAxisGroup);
    for (auto* s : {sbLinY, sbLogY}) s->SetGroupIndex(YAxisGroup);
    sbLinX->OnClick = [this] { AxisClick(sbLinX, sbLogX, "Lin", "X"); };
    sbLogX->OnClick = [this] { AxisClick(sbLogX, sbLinX, "Log", "X"); };
    sbLinY->OnClick = [this] { AxisClick(sbLinY, sbLogY, "Lin", "Y"); };
    sbLogY->OnClick = [this] { AxisClick(sbLogY, sbLinY, "Log", "Y"); };

    b.On(this);
    sbApply = b.AddSpeedButton("sbApply", "Line Model", {490, 616, 120, 32}, [this] { sbApplyClick(); });
    sbModel = b.AddSpeedButton("sbModel", "SPICE Model", {618, 616, 120, 32}, [this] { sbModelClick(); });
    sbSaveComputeParam = b.AddSpeedButton("sbSaveComputeParam", "Save Param.", {746, 616, 120, 32},
                                          [this] { sbSaveComputeParamClick(); });
    sbOk = b.AddSpeedButton("sbOk", "Close", {874, 616, 118, 32}, [this] { sbOkClick(); });

    SaveDialogText.Filter = "Text File (*.txt)|*.txt";
    SaveDialogText.DefaultExt = "txt";
    SaveDialogText.FileName = "*.txt";
    SaveDialogText.Options = plat::ofNoChangeDir;
    SaveSymbol.Title = "Save Symbol as";
    SaveSymbol.Filter = "Symbol File (*.sym)|*.sym|All files (*.*)|*.*";
    SaveSymbol.DefaultExt = "sym";
    SaveSymbol.FileName = "default";
    SaveSymbol.Options = plat::ofNoChangeDir;
}

// Detaches the plot from the painter before the members are destroyed, so the painter never refers
// to a freed graph.
LineToolForm::~LineToolForm() { side_->Attach(nullptr); }

int LineToolForm::BuildMaterials(plat::FormBuilder& b, int x, int y) {
    // Lays out one labelled row of preset buttons, 64 px apart, and returns them in preset order.
    // Each click stores the value through the given member function and then reruns the check and
    // listing through sbApplyClick.
    const auto row = [&](const char* caption, const auto& presets, Group group, int top, auto click) {
        b.AddLabel(std::string("Label") + caption, caption, {x, top + 4, 140, 18});
        std::vector<plat::SpeedButton*> buttons;
        int bx = x + 144;
        for (const Preset& p : presets) {
            const double value = p.Value;
            auto* s = b.AddSpeedButton(p.Name, p.Caption, {bx, top, 62, 24}, [this, value, click] {
                (this->*click)(value);
                sbApplyClick();
            });
            s->SetGroupIndex(group);
            buttons.push_back(s);
            bx += 64;
        }
        return buttons;
    };
    // Buttons come back in kDielectrics order, so d[0] is Air and d[4] is Si3N4.
    const auto d = row("Dielectric Properties:", kDielectrics, DielectricGroup, y, &LineToolForm::UpdateEpsr);
    sbAir = d[0], sbFr4 = d[1], sbPtfe = d[2], sbSiO2 = d[3], sbSi3N4 = d[4];
    const auto m = row("Metal Properties:", kMetals, MetalGroup, y + 30, &LineToolForm::UpdateCond);
    sbCu = m[0], sbAl = m[1], sbAu = m[2], sbTu = m[3];
    EditEpsr = b.AddLabelledEdit("LabelEpsr", "Dielectic perm:", x, "EditEpsr", {x + 144, y + 62, 80, 24});
    EditTan = b.AddLabelledEdit("LabelTan", "Loss Tangent:", x + 236, "EditTan", {x + 380, y + 62, 80, 24});
    EditCond = b.AddLabelledEdit("LabelCond", "Conductivity (MS/m):", x, "EditCond", {x + 144, y + 92, 80, 24});
    EditFreq = b.AddLabelledEdit("LabelFreq", "Freq (GHz) :", x + 236, "EditFreq", {x + 380, y + 92, 80, 24});
    // Height the block takes: the last row starts at y + 92 and is 24 high, which gives 116, plus
    // 6 of spacing.
    return 122;
}

int LineToolForm::BuildModelOptions(plat::FormBuilder& b, int x, int y) {
    b.AddLabel("LabelSpiceModel", "SPICE Model Generation:", {x, y, 200, 18});
    CheckBoxLoss = b.AddCheck("CheckBoxLoss", "Include losses", {x, y + 22, 140, 22});
    CheckBoxSubcir = b.AddCheck("CheckBoxSubcir", "Create subcircuit", {x + 300, y + 22, 160, 22});
    CheckBoxSubcir->OnClick = [this] { CheckBoxSubcirClick(); };
    LabelSaveSub = b.AddLabel("LabelSaveSub", "Save subcircuit as :", {x, y + 52, 140, 18});
    EditSaveSub = b.AddEdit("EditSaveSub", {x + 144, y + 48, 280, 24});
    sbEditSaveSub = b.AddSpeedButton("sbEditSaveSub", "...", {x + 430, y + 48, 30, 24}, [this] { sbEditSaveSubClick(); });
    // Height of the block: the last row at y + 48, 24 high, plus 4 of spacing.
    return 76;
}

// Sends the value to the derived form's store first, then shows it with two decimals.
void LineToolForm::UpdateEpsr(double myEpsr) {
    StoreEpsr(myEpsr);
    EditEpsr->SetText(FixedWD(myEpsr, 4, 2));
}

void LineToolForm::UpdateCond(double myResist) {
    StoreResist(myResist);
    // Resistivity becomes conductivity in MS/m: copper's 1.72e-8 gives 1e-6 / 1.72e-8, about
    // 58.14.
    EditCond->SetText(FixedWD(1e-6 / myResist, 4, 2));
}

// Copies the listing's text line by line, in order, for callers that save or reuse it.
std::vector<std::string> LineToolForm::ResultLines() {
    std::vector<std::string> lines;
    for (int i = 0; i < RichEditLineParam->Lines().Count(); ++i) lines.push_back(RichEditLineParam->Lines()[i]);
    return lines;
}

void LineToolForm::ShowResultLines(const std::vector<std::string>& lines) {
    for (const std::string& l : lines) RichEditLineParam->Lines().Add(l);
}

// Starts a showing from scratch. The losses and subcircuit boxes are unchecked, and
// CheckBoxSubcirClick then hides the save row. Copper is pressed, the listing is emptied, and the
// axes go back to linear.
void LineToolForm::ResetShared(LineName kind) {
    ParamError = false;
    CheckBoxLoss->SetChecked(false);
    CheckBoxSubcir->SetChecked(false);
    CheckBoxSubcirClick();
    sbCu->SetDown(true);
    RichEditLineParam->Lines().Clear();
    // Each refresh starts from a new plot and a new line.
    side_->Attach(nullptr);
    graph_ = std::make_unique<Graph2D>(side_.get(), 1);
    side_->Attach(graph_.get());
    // The lambda reads graph_ at each call, so the readouts follow whichever graph is current.
    ChainCursorReadouts(PaintBoxPlot, [this] { return graph_.get(); }, LabelXgraph, LabelYgraph);
    SetDefaultPlot();
    graph_->UpdateGraph();
    LabelXgraph->SetCaption("");
    LabelYgraph->SetCaption("");
    sbLinX->SetDown(true);
    sbLinY->SetDown(true);
    ClearComboBoxParamAnalysis();
    // The old line and all its results are dropped; only LineType is set here, and the fields are
    // read later by GenerateGeometry.
    line_ = std::make_unique<rlcgLine>();
    line_->LineType = kind;
}

// The order matters. The fields are read into the line first. The sweep then returns to linear,
// with the radio reset under refreshing_. The combos and range fields are filled from the line,
// which also sweeps unless the kind is N lines. The listing is written, and a final sweep runs for
// every kind.
void LineToolForm::FinishRefresh() {
    GenerateGeometry();
    line_->SetSweepParamLinear();
    refreshing_ = true;
    RadioGroupParamSweepType->SetItemIndex(0);
    refreshing_ = false;
    UpdateSweepParamAnalysis();
    WriteListing();
    LaunchParamAnalysis();
}

void LineToolForm::ShowEpsr(double epsr) {
    EditEpsr->SetText(FixedWD(epsr, 4, 2));
    // The preset pressed is the one whose value the field shows.
    plat::SpeedButton* const buttons[] = {sbAir, sbFr4, sbPtfe, sbSiO2, sbSi3N4};
    // Exact comparison: a field value equal to no preset leaves every dielectric button up.
    for (std::size_t k = 0; k < std::size(kDielectrics); ++k) buttons[k]->SetDown(kDielectrics[k].Value == epsr);
}

std::string LineToolForm::CaptionOf(const plat::Edit* edit) const {
    // Each field's label is named after it: EditW beside LabelW.
    const std::string name = edit->objectName().toStdString();
    // substr(4) drops "Edit": EditParamMin looks for LabelParamMin. With no such label, the
    // field's own object name is used in messages.
    const auto* label = findChild<plat::Label*>(QString::fromStdString("Label" + name.substr(4)));
    return label ? label->Caption() : name;
}

// Adds one field to the chain under its key, with the field's label caption for messages, the
// allowed range and the scale.
void LineToolForm::Dim(FieldChain& chain, const plat::Edit* edit, const char* key, double lo, double hi,
                       double scale) const {
    chain.Named(edit->Text(), CaptionOf(edit), key, lo, hi, scale);
}

// Resets the plot's options to the tool defaults on the current graph_, which must exist.
void LineToolForm::SetDefaultPlot() { SetToolPlotDefaults(*graph_, "suffix_1", "suffix_1"); }

void LineToolForm::GenerateGeometry() {
    ParamError = false;
    line_->EraseErrorMessage();
    // The fields go into a copy of the line, which replaces the line's inputs
    // only when every field is read and the cross-section can exist: a refused
    // field leaves the line, its listing, its sweep and its SPICE model as the
    // last accepted check left them.
    rlcgLine trial;
    line_->CopyParamGeoElecToClone(trial);
    FieldChain chain(trial);
    // The derived form adds its geometry fields first, then the four shared material fields
    // follow.
    ReadGeometry(chain);
    Dim(chain, EditEpsr, "epsr", 1, 1000, 1);
    Dim(chain, EditTan, "LossTan", 0, 1000, 1);
    // The conductivity field is labelled MS/m and the frequency field GHz; their scales, 1e6 and
    // 1e9, go to the chain with them.
    Dim(chain, EditCond, "Cond", 1, 1000, 1e6);
    Dim(chain, EditFreq, "F", 1e-6, 1e6, 1e9);
    // Checks the cross-section as a whole after the single fields; a failure here also stops the
    // chain.
    chain.CableGeometry();
    if (!chain.Going()) {
        ParamError = true;
        Ask(chain.Message(), "Error");
        return;
    }
    trial.CopyParamGeoElecToClone(*line_);
    // Kept so that sweep messages can name a parameter by its field caption rather than its key
    // (see LaunchParamAnalysis).
    sizeCaptions_ = chain.Captions();
}

// Reruns the check, then rewrites the listing and refills the sweep choices, which replots except
// for N lines.
void LineToolForm::sbApplyClick() {
    if (!line_) return;
    GenerateGeometry();
    // A refused check has said why; the earlier listing stays.
    if (ParamError) return;
    RichEditLineParam->Lines().Clear();
    WriteListing();
    UpdateSweepParamAnalysis();
}

// The save row is shown only while a subcircuit is asked for.
void LineToolForm::CheckBoxSubcirClick() {
    const bool shown = CheckBoxSubcir->Checked();
    for (QWidget* w : std::initializer_list<QWidget*>{LabelSaveSub, EditSaveSub, sbEditSaveSub}) w->setVisible(shown);
}

// PrepareModel returns an empty string when the model can be built, otherwise the reason, shown in
// a box. A single checkbox sets both the conductor and dielectric loss flags.
void LineToolForm::sbModelClick() {
    if (!line_) return;
    const std::string refusal = PrepareModel();
    if (!refusal.empty()) {
        Ask(refusal, "Error");
        return;
    }
    line_->IncludeConductorLossModel = line_->IncludeDielecLossModel = CheckBoxLoss->Checked();
    std::string message;
    bool done = false;
    if (CheckBoxSubcir->Checked()) {
        // The file is the one last set through the dialog (SaveSymbol.FileName), "default" before
        // any choice.
        const std::string fileName = SaveSymbol.FileName;
        // Cancel on the overwrite question leaves the file alone and creates nothing.
        if (FileExists(fileName) && Ask("This file already exist. Will you overwrite it?", "Warning") == IDCANCEL)
            return;
        // The subcircuit takes its name from the file name without the .sym extension.
        done = CreateSubcircuit(*line_, line_->LineType, fileName, ExtractBaseName(fileName, ".sym"), message);
    } else {
        done = CreateSchematic(*line_, line_->LineType, 0.0, 0, message);
    }
    // A failure with an empty message shows nothing.
    if (!done && !message.empty()) Ask(message, "Error");
}

void LineToolForm::sbEditSaveSubClick() {
    // The dialog opens in the user symbol folder and proposes the name typed in the field.
    SaveSymbol.InitialDir = Sch().UserSymbolDir;
    SaveSymbol.FileName = EditSaveSub->Text();
    if (!SaveSymbol.Execute()) return;
    const std::string path = NormalizeSeparators(SaveSymbol.FileName);
    const std::size_t slash = path.rfind('/');
    // With no slash the folder is empty; "lib/sym/a.sym" gives "lib/sym".
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    SaveSymbol.InitialDir = folder;
    // The stored folder is cut to at most 255 characters.
    Sch().UserSymbolDir = folder.substr(0, 255);
    EditSaveSub->SetText(SaveSymbol.FileName);
}

void LineToolForm::sbSaveComputeParamClick() {
    if (!line_ || !SaveDialogText.Execute()) return;
    // "txt" is passed only when the first filter is selected, otherwise an empty extension.
    SaveComputedParam(*line_, SaveDialogText.FileName, SaveDialogText.FilterIndex == 1 ? "txt" : "");
}

void LineToolForm::sbSaveParamAnalysisClick() {
    if (!line_ || !SaveDialogText.Execute()) return;
    SaveParamAnalysisResult(*line_, SaveDialogText.FileName, SaveDialogText.FilterIndex == 1 ? "txt" : "");
}

void LineToolForm::ClearComboBoxParamAnalysis() {
    ComboBoxParamIn->Items().Clear();
    ComboBoxParamOut->Items().Clear();
}

// The line's parameter lists are 1-based while the combo boxes are 0-based, so entries 1 to N go
// in as items 0 to N-1. Selecting item 0 assumes at least one entry.
void LineToolForm::UpdateSweepParamAnalysis() {
    ClearComboBoxParamAnalysis();
    const LineName kind = line_->LineType;
    line_->FillListParamIn(kind);
    line_->FillListParamOut(kind);
    for (int i = 1; i <= line_->ReturnNbParamIn(kind); ++i) ComboBoxParamIn->Items().Add(line_->ListParamIn[i]);
    for (int i = 1; i <= line_->ReturnNbParamOut(kind); ++i) ComboBoxParamOut->Items().Add(line_->ListParamOut[i]);
    ComboBoxParamIn->SetItemIndex(0);
    ComboBoxParamOut->SetItemIndex(0);
    EditParamMin->SetText(FloatToStrDot(line_->ReturnSweepParamMin()));
    EditParamMax->SetText(FloatToStrDot(line_->ReturnSweepParamMax()));
    // The point count is shown through the same number formatter as the range.
    EditParamNbPts->SetText(FloatToStrDot(line_->ReturnSweepParamNbPts()));
    UpdataSweepParamAnalysisUnit();
    // The N parallel lines take long to sweep: their plot waits for "Plot".
    if (kind != NparallelMicrostrip) LaunchParamAnalysis();
}

// With no selection or no plot, nothing changes. Item i names list entry i + 1, so item 0 gives
// ListParamIn[1] and its unit.
void LineToolForm::UpdataSweepParamAnalysisUnit() {
    const int i = ComboBoxParamIn->ItemIndex(), j = ComboBoxParamOut->ItemIndex();
    if (i < 0 || j < 0 || !graph_) return;
    const std::string& unitIn = line_->ListParamInUnit[i + 1];
    LabelUnitMinValue->SetCaption(unitIn);
    LabelUnitMaxValue->SetCaption(unitIn);
    graph_->LabelXAxis = line_->ListParamIn[i + 1] + " (" + unitIn + ")";
    graph_->LabelYAxis = line_->ListParamOut[j + 1] + " (" + line_->ListParamOutUnit[j + 1] + ")";
}

// FieldReader gathers every problem with the range and count before anything is checked. Ordered
// tests lo against hi, and Ok() then decides whether the whole set is refused.
void LineToolForm::LaunchParamAnalysis() {
    if (!line_ || !graph_) return;
    const int i = ComboBoxParamIn->ItemIndex(), j = ComboBoxParamOut->ItemIndex();
    // A range or count that does not read, a minimum above the maximum or more
    // points than the result table holds: refused by name, the curve stays.
    FieldReader read;
    const double lo = read.Number(EditParamMin->Text(), CaptionOf(EditParamMin));
    const double hi = read.Number(EditParamMax->Text(), CaptionOf(EditParamMax));
    read.Ordered(lo, hi, CaptionOf(EditParamMin), CaptionOf(EditParamMax));
    const int count = read.Count(EditParamNbPts->Text(), CaptionOf(EditParamNbPts), 100);
    if (!read.Ok()) {
        Ask(read.Error(), "Error");
        return;
    }
    // No chosen parameter: the range error, before the plot is touched.
    if (i < 0 || j < 0) throw RangeError();
    line_->SetParamInChosen(i + 1);
    line_->SetParamOutChosen(j + 1);
    line_->SetSweepParamMin(lo);
    line_->SetSweepParamMax(hi);
    line_->SetSweepParamNbPts(count);
    // The NaN in the first slot marks "nothing computed". If the sweep fills no points, the test
    // below sees it still there and plots nothing.
    line_->ResuAnalyseParam[1].x = std::numeric_limits<double>::quiet_NaN();
    std::string message;
    // The global function is called, not this member. It turns keys in its messages into field
    // captions through sizeCaptions_.
    const bool done = ::LaunchParamAnalysis(*line_, message, [this](const std::string& key) {
        return CaptionOfKey(sizeCaptions_, key);
    });
    // A completed sweep clears the label; a failed one shows why.
    ReportSweep(done ? std::string() : message);
    // Only the points computed are plotted: a point the model refused (a
    // cross-section that cannot exist) has no value to show.
    std::vector<AnalyseParamPoint> computed;
    // Results are 1-based, up to the point count just set; a non-finite y is left out.
    if (!std::isnan(line_->ResuAnalyseParam[1].x))
        for (int k = 1; k <= line_->ReturnSweepParamNbPts(); ++k)
            if (std::isfinite(line_->ResuAnalyseParam[k].y)) computed.push_back(line_->ResuAnalyseParam[k]);
    // When nothing was computed, the previous curve is left on the plot.
    if (computed.empty()) return;
    // The old curve is removed and a fresh one is made under the same name before the points are
    // added.
    graph_->RemoveCourbe(kSimu, 1);
    graph_->CreateCourbe(kSimu);
    for (const AnalyseParamPoint& p : computed) graph_->AddPointSource({p.x, p.y}, kSimu, 1);
    // The axis labels are refreshed before the window bounds are fitted to the new points, and the
    // plot is then redrawn.
    UpdataSweepParamAnalysisUnit();
    graph_->SetWindowBornes();
    graph_->FillGraphVTSimu(1);
    graph_->RedrawWithDefaultOptions();
    PaintBoxPlot->Invalidate();
}

void LineToolForm::ReportSweep(const std::string& message) { LabelSweep->SetCaption(message); }

// The buttons change even when there is no graph; only the axis switch needs graph_.
void LineToolForm::AxisClick(plat::SpeedButton* pressed, plat::SpeedButton* partner, const char* mode,
                             const char* axis) {
    pressed->SetDown(true);
    partner->SetDown(false);
    if (!graph_) return;
    graph_->SwitchLinLogAxis(mode, axis);
    PaintBoxPlot->Invalidate();
}

// The mouse handler is cleared and graph_ released after the painter detaches. Once line_ is null,
// the other handlers return early until ResetShared runs again.
void LineToolForm::sbOkClick() {
    side_->Attach(nullptr);
    PaintBoxPlot->OnMouseMove = nullptr;
    graph_.reset();
    line_.reset();
    Close();
}

namespace {

constexpr TColor kMetal = 0x2080E0;       // copper
constexpr TColor kDielectric = 0xC0E8C0;  // board
constexpr TColor kPlane = 0x606060;       // reference conductor

// Black outline, solid fill; the shared look of every rectangle in the pictures.
void Fill(plat::Canvas& c, TColor color, int x1, int y1, int x2, int y2) {
    c.Pen.Color = plat::clBlack;
    c.Brush.Color = color;
    c.Brush.Style = plat::bsSolid;
    c.Rectangle(x1, y1, x2, y2);
}

// The +1 on the far edges makes the box 2r + 1 wide, centred on cx, cy.
void Disc(plat::Canvas& c, TColor color, int cx, int cy, int r) {
    c.Pen.Color = plat::clBlack;
    c.Brush.Color = color;
    c.Brush.Style = plat::bsSolid;
    c.Ellipse(cx - r, cy - r, cx + r + 1, cy + r + 1);
}

// A clear brush so the letter does not paint a box over the drawing beneath it.
void Letter(plat::Canvas& c, int x, int y, const std::string& text) {
    c.Brush.Style = plat::bsClear;
    c.Font.Color = plat::clBlack;
    c.TextOut(x, y, text);
}

// Layout in pixels: the ground plane runs from bottom = h - 14 down 8 px, and the board surface
// sits at h / 2. With h = 120 that gives bottom 106 and surface 60. A strip is drawn 8 px tall,
// ending on the y it is given, so it rests on that line.
void DrawCrossSection(plat::Canvas& c, int w, int h, LineName kind) {
    c.Font.Name = "Arial";
    c.Font.Size = 9;
    c.Font.Style = plat::fsBold;
    const int cx = w / 2, bottom = h - 14, board = h / 2;
    const auto ground = [&] { Fill(c, kPlane, 8, bottom, w - 8, bottom + 8); };
    const auto substrate = [&](int top) {
        Fill(c, kDielectric, 8, top, w - 8, bottom);
        ground();
    };
    const auto strip = [&](int x, int width, int top) { Fill(c, kMetal, x, top - 8, x + width, top); };
    const auto heightMark = [&](int x, int top, const char* letter) {
        c.Pen.Color = plat::clBlack;
        c.MoveTo(x, top);
        c.LineTo(x, bottom);
        Letter(c, x + 3, (top + bottom) / 2 - 7, letter);
    };
    switch (kind) {
    case Microstrip:
    case BurriedMicrostrip:
    case CenteredStripline:
    case EdgeCoupledStrip: {
        const bool covered = kind != Microstrip;
        // Microstrip sits on the surface. Stripline and edge-coupled stripline sit 20 px into the
        // board, and the buried strip 22 px, under a dielectric that starts at 18.
        const int stripTop = kind == BurriedMicrostrip ? board + 22 : kind == Microstrip ? board : board + 20;
        substrate(covered ? 18 : board);
        // The upper reference plane fills y 10 to 18, just above the covered dielectric.
        if (kind == CenteredStripline || kind == EdgeCoupledStrip) Fill(c, kPlane, 8, 10, w - 8, 18);
        if (kind == EdgeCoupledStrip) {
            strip(cx - 50, 40, stripTop);
            strip(cx + 10, 40, stripTop);
            Letter(c, cx - 4, stripTop - 24, "s");
        } else {
            strip(cx - 25, 50, stripTop);
        }
        Letter(c, cx - 4, stripTop - 24 - (kind == EdgeCoupledStrip ? 14 : 0), "w");
        Letter(c, cx + 30, stripTop - 12, "t");
        if (kind == BurriedMicrostrip) {
            // A vertical mark from just above the surface down to the buried strip's top, labelled
            // b.
            c.MoveTo(cx + 44, board - 2);
            c.LineTo(cx + 44, stripTop - 8);
            Letter(c, cx + 48, board, "b");
        }
        heightMark(24, covered ? 18 : board, "h");
        break;
    }
    case EdgeCoupledMicrostrip:
    case CoplanarStrip:
    case NparallelMicrostrip: {
        const int count = kind == NparallelMicrostrip ? 3 : 2;
        if (kind != CoplanarStrip) substrate(board);
        else Fill(c, kDielectric, 8, board, w - 8, bottom + 8);
        // Strips are 36 wide at a 48 pitch, centred on cx. Two strips start at cx - 42 and cx + 6,
        // and three at cx - 66, cx - 18 and cx + 30.
        for (int k = 0; k < count; ++k) strip(cx - count * 24 + k * 48 + 6, 36, board);
        Letter(c, cx - count * 24 + 18, board - 24, "w");
        Letter(c, cx - count * 24 + 44, board - 24, "s");
        heightMark(20, board, "h");
        break;
    }
    case CoplanarWaveguide:
    case CoplanarWaveguideGnd:
        if (kind == CoplanarWaveguideGnd) substrate(board);
        else Fill(c, kDielectric, 8, board, w - 8, bottom + 8);
        // The side grounds stop 40 px either side of centre, leaving gaps around the 44-wide
        // centre strip.
        Fill(c, kPlane, 8, board - 8, cx - 40, board);
        Fill(c, kPlane, cx + 40, board - 8, w - 8, board);
        strip(cx - 22, 44, board);
        Letter(c, cx - 4, board - 24, "w");
        Letter(c, cx - 36, board - 24, "g");
        if (kind == CoplanarWaveguideGnd) heightMark(20, board, "h");
        break;
    case Via:
        Fill(c, kDielectric, 8, 18, w - 8, bottom);
        // The buried plane stops 30 px either side of the 24-wide barrel, which shows the antipad
        // gap.
        Fill(c, kPlane, 8, board - 4, cx - 30, board + 4);
        Fill(c, kPlane, cx + 30, board - 4, w - 8, board + 4);
        Fill(c, kMetal, cx - 12, 12, cx + 12, bottom + 6);
        Letter(c, cx + 16, 20, "Rv");
        Letter(c, cx + 34, board + 6, "Ra");
        Letter(c, 20, board - 20, "t");
        break;
    case WireAboveGnd:
    case Bifilar:
    case BifilarGnd:
    case ShieldedPair:
    case Coaxial: {
        if (kind == WireAboveGnd || kind == BifilarGnd) ground();
        const bool shielded = kind == ShieldedPair || kind == Coaxial;
        // Below the two captions of the shield's diameters.
        const int cy = shielded ? h / 2 + 14 : h / 2;
        if (shielded) {
            // The shield's radius fits the height less the caption band. When the height is the
            // limit, the disc spans from y 32 to h - 4, just below the two captions at y 2 and 16.
            // For w = 200 and h = 120, r = 42.
            const int r = std::min(w / 2, (h - 28) / 2) - 4;
            Disc(c, kPlane, cx, cy, r);
            Disc(c, kDielectric, cx, cy, r - 6);
            Letter(c, 2, 2, "D2: shield");
            Letter(c, 2, 16, "D1: insulator");
        }
        if (kind == Coaxial) {
            Disc(c, kMetal, cx, cy, 10);
            Letter(c, cx - 4, cy + 12, "d");
        } else if (kind == WireAboveGnd) {
            Disc(c, kMetal, cx, board - 10, 10);
            Letter(c, cx + 14, board - 24, "d");
            heightMark(cx, board - 10, "h");
        } else {
            // The pair over ground sits just above the board line so that its height mark reaches
            // the plane; otherwise it is centred.
            const int y = kind == BifilarGnd ? board - 10 : cy;
            Disc(c, kMetal, cx - 22, y, 10);
            Disc(c, kMetal, cx + 22, y, 10);
            Letter(c, cx - 4, y - 26, "s");
            Letter(c, cx - 40, y + 12, "d");
            if (kind == BifilarGnd) heightMark(cx + 22, y, "h");
        }
        break;
    }
    }
}

}  // namespace

// The picture is drawn on every paint at the box's current size, for the line kind captured when
// the box was made.
plat::PaintBox* AddCrossSection(QWidget* parent, const std::string& name, LineName kind, int x, int y, int w,
                                int h) {
    auto* box = new plat::PaintBox(parent, name);
    box->SetBounds(x, y, w, h);
    box->SetColor(plat::clWhite);
    box->OnPaint = [box, kind] { DrawCrossSection(box->Canvas(), box->width(), box->height(), kind); };
    return box;
}
