/*
 * Builds the radiated-emission window in four layout passes and runs its single-point computation
 * and its sweep. ReadFields gathers the edits' texts into an REFields. The refusal checks of
 * re_compute judge those texts before anything changes, then REComputePoint fills the result
 * edits, or RERunSweep fills sweep_, whose points become the plot's curve. UpdateOptions must run
 * before Compute, Plot or Save do any work, because it creates line_ and graph_. CloseRE releases
 * both again and sets closed_, so a second close does nothing.
 */
#include "radiated/emission/D_RadEmission.h"

#include "interconnect/lines/D_LineTool.h"
#include "plot/Graph2D.h"
#include "plot/ui/D_Graph2D.h"
#include "plot/ui/frequency_plot_kit.h"
#include "platform/form_builder.h"
#include "radiated/immunity/ri_state.h"
#include "util/eng_number.h"
#include "util/file_io.h"
#include "util/text_words.h"
#include "util/ui_port.h"

#include <algorithm>

namespace {

// Name of the one curve the sweep draws; it is removed before each new sweep and on close.
constexpr const char* kSimu = "Simu";

}  // namespace

// line_ and graph_ stay null until UpdateOptions, and closed_ starts true. Until then Compute and
// Plot return at once, and a close does nothing. Every close of the window goes through CloseRE.
TFormRE::TFormRE() : Form(nullptr, "FormRE") {
    SetCaption("Radiated emission (far field)");
    SetPosition(plat::FormPosition::MainFormCenter);
    SetClientSize(1100, 772);
    BuildLine();
    BuildExcitation();
    BuildResult();
    BuildSweep();
    OnClose = [this](plat::CloseAction&) { CloseRE(); };
}

// side_ drops its graph first: graph_ is declared after side_, so it is destroyed before side_.
TFormRE::~TFormRE() {
    side_->Attach(nullptr);
}

void TFormRE::BuildLine() {
    plat::FormBuilder b(this);
    Label2 = b.AddLabel("Label2", "Line type:", {8, 8, 80, 18});
    PageLine = b.Add<plat::PageControl>("PageLine", {8, 28, 440, 214});
    TabSheetMicrostrip = new plat::TabSheet(PageLine, "TabSheetMicrostrip", "Microstrip");
    b.On(TabSheetMicrostrip);
    // Each row binds a member edit by reference, so the loop fills the form's pointers; mm adds a
    // "mm" unit label.
    const struct {
        plat::Edit*& edit;
        const char* name;
        const char* caption;
        bool mm;
    } rows[] = {{EditWmicro, "EditWmicro", "Width (w): ", true},   {EditTmicro, "EditTmicro", "Thickness (t): ", true},
                {EditHmicro, "EditHmicro", "Heigth (h): ", true},  {EditLMicro, "EditLMicro", "Length (L):", true},
                {EditEpsr, "EditEpsr", "Dielectic perm:", false}};
    int y = 8;
    for (const auto& r : rows) {
        // Drops the "Edit" prefix: "EditWmicro" gives "Wmicro", hence "LabelWmicro" and
        // "LabelMmWmicro".
        const std::string n = std::string(r.name).substr(4);
        r.edit = b.AddLabelledEdit("Label" + n, r.caption, 6, r.name, {120, y, 80, 24});
        if (r.mm) b.AddLabel("LabelMm" + n, "mm", {206, y + 4, 30, 18});
        // Rows lie 30 pixels apart: y = 8, 38, 68, 98, 128.
        y += 30;
    }
    ImageMicrostrip = AddCrossSection(TabSheetMicrostrip, "ImageMicrostrip", Microstrip, 250, 8, 176, 150);

    b.On(this);
    RadioGroupModelMicrostrip = b.Add<plat::RadioGroup>("RadioGroupModelMicrostrip", "Model", {456, 8, 220, 70});
    for (const char* item : {"Simple model (worst-case)", "Leone model"}) RadioGroupModelMicrostrip->Items().Add(item);
    // Only item 1 selects the Leone model; any other index, including none selected, falls back to
    // the simple model 0.
    RadioGroupModelMicrostrip->OnClick = [this] {
        UpdateInterfaceMicrostripModel(RadioGroupModelMicrostrip->ItemIndex() == 1 ? 1 : 0);
    };
    // Only Theta and Phi keep their label pointers, so UpdateInterfaceMicrostripModel can hide
    // those labels together with their edits.
    const struct {
        plat::Label** label;
        plat::Edit*& edit;
        const char* name;
        const char* caption;
        const char* text;
    } params[] = {{nullptr, EditFreq, "Freq", "Frequency (Hz): ", "100M"},
                  {nullptr, EditR, "R", "Distance obs. point (m): ", "3"},
                  {&LabelTheta, EditTheta, "Theta", "Theta (°) (0° - 90°): ", "0"},
                  {&LabelPhi, EditPhi, "Phi", "Phi (°) (0° - 360°): ", "0"}};
    // Rows at y = 90, 120, 150, 180; the Compute button at 212 sits just below the last one.
    y = 90;
    for (const auto& p : params) {
        plat::Label* l = b.AddLabel(std::string("Label") + p.name, p.caption, {456, y + 4, 176, 18});
        if (p.label) *p.label = l;
        p.edit = b.AddEdit(std::string("Edit") + p.name, {600, y, 80, 24}, p.text);
        y += 30;
    }
    sbCompute = b.AddSpeedButton("sbCompute", "Compute", {456, 212, 110, 30}, [this] { sbComputeClick(); });
    sbClose = b.AddSpeedButton("sbClose", "Close", {982, 212, 110, 30}, [this] { sbCloseClick(); });
}

void TFormRE::BuildExcitation() {
    plat::FormBuilder b(this);
    PageControlElectric = b.Add<plat::PageControl>("PageControlElectric", {8, 250, 712, 220});
    TabExcSimple = new plat::TabSheet(PageControlElectric, "TabExcSimple", "Electrical conditions:");
    TabExcModelLeone = new plat::TabSheet(PageControlElectric, "TabExcModelLeone", "Electrical conditions:");
    b.On(TabExcSimple);
    LabelCurrentExc = b.AddLabel("LabelCurrentExc", "Current (dBuA)", {6, 14, 110, 18});
    EditExcCurrent = b.AddEdit("EditExcCurrent", {120, 10, 90, 24});
    RadioGroupUnitCurrent = b.Add<plat::RadioGroup>("RadioGroupUnitCurrent", "Current unit", {230, 4, 150, 64});
    for (const char* item : {"A", "dBuA"}) RadioGroupUnitCurrent->Items().Add(item);
    RadioGroupUnitCurrent->OnClick = [this] { RadioGroupUnitCurrentClick(); };

    b.On(TabExcModelLeone);
    b.AddLabel("LabelExcVoltage", "Excitation (x=-L/2):", {6, 10, 130, 18});
    EditExcVoltage = b.AddEdit("EditExcVoltage", {142, 6, 80, 24});
    b.AddLabel("LabelExcVoltageUnit", "Excitation voltage (V)", {230, 10, 150, 18});
    b.AddLabel("LabelTerminalLoads", "Terminal loads:", {6, 40, 120, 18});
    loads_.Build(b, 6, 68);
    // The load editor builds both combo boxes; the form's members only alias them.
    ComboBoxLoad1 = loads_.Combo[0], ComboBoxLoad2 = loads_.Combo[1];
}

void TFormRE::BuildResult() {
    plat::FormBuilder b(this);
    RadioGroupFieldUnit = b.Add<plat::RadioGroup>("RadioGroupFieldUnit", "Field unit", {700, 8, 190, 70});
    for (const char* item : {"V/m", "dBuV/m"}) RadioGroupFieldUnit->Items().Add(item);
    RadioGroupFieldUnit->OnClick = [this] { RadioGroupFieldUnitClick(); };
    LabelEfieldResult = b.AddLabel("LabelEfieldResult", "dBuV/m", {700, 94, 130, 18});
    EditEFieldResult = b.AddEdit("EditEFieldResult", {840, 90, 110, 24});
    const struct {
        plat::Edit*& edit;
        const char* name;
        const char* caption;
    } chars[] = {{EditZc, "EditZc", "Zc (ohms)"},
                 {Edit_eps_eff, "Edit_eps_eff", "eps_eff"},
                 {EditF_lambda_4, "EditF_lambda_4", "F(λ/4) (MHz)"}};
    int y = 120;
    for (const auto& c : chars) {
        // c.name + 4 skips "Edit": "EditZc" gives "LabelZc", "Edit_eps_eff" gives "Label_eps_eff".
        c.edit = b.AddLabelledEdit(std::string("Label") + (c.name + 4), c.caption, 700, c.name, {840, y, 110, 24});
        y += 30;
    }
    // The four results are written only by the code, never typed.
    for (plat::Edit* e : {EditEFieldResult, EditZc, Edit_eps_eff, EditF_lambda_4}) e->SetReadOnly(true);
}

void TFormRE::BuildSweep() {
    plat::FormBuilder b(this);
    b.AddLabel("LabelParamSweep", "Sweep parameter", {8, 480, 120, 18});
    ComboBoxParamSweep = b.Add<plat::ComboBox>("ComboBoxParamSweep", {8, 500, 210, 24});
    ComboBoxParamSweep->SetStyle(plat::ComboStyle::DropDownList);
    for (const char* item : {"Frequency (Hz)", "Theta (°)", "Phi (°)"}) ComboBoxParamSweep->Items().Add(item);
    ComboBoxParamSweep->SetItemIndex(0);
    EditParamMin = b.AddLabelledEdit("LabelParamMin", "Min. value", 8, "EditParamMin", {128, 532, 90, 24}, "100M");
    EditParamMax = b.AddLabelledEdit("LabelParamMax", "Max. value", 8, "EditParamMax", {128, 562, 90, 24}, "1G");
    EditParamNbPts =
        b.AddLabelledEdit("LabelParamNbPts", "Nb of pts (<100)", 8, "EditParamNbPts", {128, 592, 90, 24}, "31");
    sbPlotParamAnalysis =
        b.AddSpeedButton("sbPlotParamAnalysis", "Plot", {8, 626, 100, 30}, [this] { LaunchParamAnalysis(); });
    sbSaveParamAnalysis =
        b.AddSpeedButton("sbSaveParamAnalysis", "Save", {118, 626, 100, 30}, [this] { sbSaveParamAnalysisClick(); });
    LabelErrorParam = b.AddLabel("LabelErrorParam", "Error !", {8, 666, 100, 18});
    LabelErrorParam->SetFontColor(plat::clRed);
    LabelErrorParam->SetVisible(false);
    SaveDialogRE.DefaultExt = "*.txt";
    SaveDialogRE.FileName = "*.txt";
    SaveDialogRE.Filter = "Text File (*.txt)|*.txt";

    PaintBoxGraph = b.Add<plat::PaintBox>("PaintBoxGraph", {236, 480, 856, 250});
    PaintBoxGraph->SetColor(plat::clWhite);
    // side_ is made once for the paint box and kept for the window's life; each opening attaches a
    // new graph to it.
    side_ = std::make_unique<D_Graph2D>(*PaintBoxGraph);
    // The buttons fetch the graph through a callback at click time, so they see whichever graph_
    // is current, or null after CloseRE.
    plotButtons_.Build(b, 236, 738, [this] { return graph_.get(); });
    sbLinX = plotButtons_.sbLinX, sbLogX = plotButtons_.sbLogX;
    sbLinY = plotButtons_.sbLinY, sbLogY = plotButtons_.sbLogY;
    sbRedrawS = plotButtons_.sbRedrawS, sbzoomin = plotButtons_.sbzoomin;
    sbzoomout = plotButtons_.sbzoomout, sbZoomCustom = plotButtons_.sbZoomCustom;
    LabelXgraph = b.AddLabel("LabelXgraph", "", {640, 743, 200, 18});
    LabelYgraph = b.AddLabel("LabelYgraph", "", {850, 743, 240, 18});
}

void TFormRE::SetPlotDefaults() {
    Graph2D& g = *graph_;
    SetToolPlotDefaults(g, "suffix_1", "suffix_2");
}

// Clears closed_ and resultValid_, so closing works again and the field unit switch converts
// nothing until a new result exists.
void TFormRE::UpdateOptions() {
    closed_ = false;
    resultValid_ = false;
    PageLine->SetActivePage(TabSheetMicrostrip);
    // The Leone model is selected and its tabs, angles and loads are shown.
    RadioGroupModelMicrostrip->SetItemIndex(1);
    UpdateInterfaceMicrostripModel(1);
    // The unit first: its switch converts the field's text.
    RadioGroupUnitCurrent->SetItemIndex(1);
    const std::pair<plat::Edit*, const char*> texts[] = {{EditWmicro, "1"},    {EditHmicro, "1.6"},
                                                         {EditTmicro, "0.035"}, {EditLMicro, "50"},
                                                         {EditEpsr, "4.5"},     {EditExcCurrent, "0"},
                                                         {EditExcVoltage, "1"}};
    for (const auto& [e, t] : texts) e->SetText(t);
    LabelCurrentExc->SetCaption("Current (dBuA)");
    loads_.SetDefaults();
    RadioGroupFieldUnit->SetItemIndex(1);
    LabelEfieldResult->SetCaption("dBuV/m");
    for (plat::Edit* e : {EditEFieldResult, EditZc, Edit_eps_eff, EditF_lambda_4}) e->SetText("");
    // A new line replaces the previous opening's line; only the microstrip type is used here.
    line_ = std::make_unique<rlcgLine>();
    line_->LineType = Microstrip;
    LabelErrorParam->SetVisible(false);

    // Detached first, so side_ never points at the old graph while it is destroyed by the
    // assignment below.
    side_->Attach(nullptr);
    graph_ = std::make_unique<Graph2D>(side_.get(), 1);
    side_->Attach(graph_.get());
    SetPlotDefaults();
    graph_->UpdateGraph();
    // The second callback copies the cursor's position texts into the two labels under the plot.
    ConnectPlotMouse(PaintBoxGraph, *graph_, [] {}, [this] {
        LabelXgraph->SetCaption("X = " + graph_->Curseur.PositionTextX);
        LabelYgraph->SetCaption("Y = " + graph_->Curseur.PositionTextY);
    });
    LabelXgraph->SetCaption("");
    LabelYgraph->SetCaption("");
    plotButtons_.Reset();
    graph_->inhib_zoom_action();
}

void TFormRE::UpdateInterfaceMicrostripModel(int NumModel) {
    // Any other number leaves the window as it is.
    if (NumModel != 0 && NumModel != 1) return;
    const bool leone = NumModel == 1;
    TabExcSimple->SetTabVisible(!leone);
    TabExcModelLeone->SetTabVisible(leone);
    PageControlElectric->SetActivePage(leone ? TabExcModelLeone : TabExcSimple);
    // Only the Leone model reads the angles; the simple model takes them as 0.
    for (QWidget* w : std::initializer_list<QWidget*>{LabelTheta, LabelPhi, EditTheta, EditPhi}) w->setVisible(leone);
}

// Switches the caption and converts the typed value to the new unit, so the same current stays
// shown.
void TFormRE::RadioGroupUnitCurrentClick() {
    const bool db = RadioGroupUnitCurrent->ItemIndex() == 1;
    LabelCurrentExc->SetCaption(db ? "Current (dBuA)" : "Current (A)");
    const std::string x = EditExcCurrent->Text();
    EditExcCurrent->SetText(db ? CurrentToDbText(x) : CurrentToAmpText(x));
}

void TFormRE::RadioGroupFieldUnitClick() {
    const bool db = RadioGroupFieldUnit->ItemIndex() == 1;
    LabelEfieldResult->SetCaption(db ? "E-field (dBµV/m):" : "E-field (V/m):");
    // Without a valid result only the caption changes: an empty or stale text is left unconverted.
    if (!resultValid_) return;
    // The conversions of the current switch hold for any level in dBµ.
    const std::string x = EditEFieldResult->Text();
    EditEFieldResult->SetText(db ? CurrentToDbText(x) : CurrentToAmpText(x));
}

// Only collects texts; nothing is checked or parsed here. Model is 1 only for item 1 of the model
// group.
REFields TFormRE::ReadFields() const {
    REFields f;
    f.W = EditWmicro->Text(), f.T = EditTmicro->Text(), f.H = EditHmicro->Text(), f.L = EditLMicro->Text();
    f.Epsr = EditEpsr->Text();
    f.Freq = EditFreq->Text(), f.R = EditR->Text(), f.Theta = EditTheta->Text(), f.Phi = EditPhi->Text();
    f.Current = EditExcCurrent->Text(), f.Voltage = EditExcVoltage->Text();
    f.Model = RadioGroupModelMicrostrip->ItemIndex() == 1 ? 1 : 0;
    f.CurrentDb = RadioGroupUnitCurrent->ItemIndex() == 1;
    f.FieldDb = RadioGroupFieldUnit->ItemIndex() == 1;
    loads_.Read(f.LoadIndex, f.LoadValues);
    return f;
}

void TFormRE::sbComputeClick() {
    if (!line_) return;
    const REFields f = ReadFields();
    // The first refused field is reported and the compute stops before the line or any result edit
    // changes.
    if (const std::string refused = REFieldsRefusal(f); !refused.empty()) {
        RIMessage(refused, "Error");
        return;
    }
    // Cleared first, so a failed extraction leaves the result marked invalid while the edits are
    // rewritten.
    resultValid_ = false;
    const REPoint p = REComputePoint(*line_, f);
    // The line's Zc, eps_eff and quarter-wave frequency are shown even when the extraction fails;
    // the frequency is shown in MHz, e.g. 1.5e9 Hz as 1.5k.
    EditZc->SetText(FormatEngValue(p.Zc, 2));
    Edit_eps_eff->SetText(FormatEngValue(p.EpsEff, 2));
    EditF_lambda_4->SetText(FormatEngValue(p.FQuarter * 1e-6, 2));
    EditEFieldResult->SetText(p.Ok ? p.Text : "");
    resultValid_ = p.Ok;
}

void TFormRE::LaunchParamAnalysis() {
    if (!line_ || !graph_) return;
    // A field that cannot be used stops the sweep before anything changes: the
    // plot keeps its curve and "Save" the table it was drawn from.
    const REFields f = ReadFields();
    // An index of -1 (nothing chosen) sweeps the frequency, kind 0.
    const int kind = std::max(ComboBoxParamSweep->ItemIndex(), 0);
    if (const std::string refused =
            RESweepRefusal(f, kind, EditParamMin->Text(), EditParamMax->Text(), EditParamNbPts->Text());
        !refused.empty()) {
        RIMessage(refused, "Error");
        return;
    }
    // From here the shown field counts as invalid, so the unit switch leaves it alone if the sweep
    // fails.
    resultValid_ = false;
    const bool ok = RERunSweep(*line_, f, kind, EditParamMin->Text(), EditParamMax->Text(), EditParamNbPts->Text(),
                               sweep_);
    // A failed sweep keeps the drawn curve, shows the error label and sets plotError_, which makes
    // Save refuse.
    if (!ok) {
        EditEFieldResult->SetText("");
        LabelErrorParam->SetVisible(true);
        plotError_ = true;
        return;
    }
    resultValid_ = true;
    Graph2D& g = *graph_;
    g.RemoveAllCourbe(kSimu);
    g.CreateCourbe(kSimu);
    // Points are 1-based, 1 to N: the display value as x, the result (already in the chosen field
    // unit) as y.
    for (int i = 1; i <= sweep_.N; ++i) g.AddPointSource({sweep_.Display[i], sweep_.Result[i]}, kSimu, 1);
    // Axis labels are set before the window bounds and the redraw use them.
    UpdataSweepParamAnalysisUnit();
    g.SetWindowBornes();
    g.FillGraphVTSimu(1);
    g.RedrawWithDefaultOptions();
    // The paint box repaints to show the new curve.
    PaintBoxGraph->Invalidate();
    plotError_ = false;
    LabelErrorParam->SetVisible(false);
}

void TFormRE::UpdataSweepParamAnalysisUnit() {
    graph_->LabelXAxis = ComboBoxParamSweep->Text();
    graph_->LabelYAxis =
        RadioGroupFieldUnit->ItemIndex() == 1 ? "Electric field (dBµV/m)" : "Electric field (V/m)";
}

void TFormRE::sbSaveParamAnalysisClick() {
    // Saving needs a sweep that succeeded: N is 0 before the first sweep, plotError_ is set after
    // a failed one.
    if (plotError_ || sweep_.N == 0) {
        RIMessage(plotError_ ? "Nothing to save: the last sweep failed." : "Nothing to save: press \"Plot\" to sweep first.",
                  "Error");
        return;
    }
    // An existing file name is kept as typed; any other name gets its extension replaced by
    // ".txt".
    const std::string file = plat::ChooseFileToWrite(SaveDialogRE, [](const std::string& name) {
        return FileExists(name) ? name : StripExtension(name) + ".txt";
    });
    // A cancelled dialog (empty name) or any filter but the first writes nothing.
    if (file.empty() || SaveDialogRE.FilterIndex != 1) return;
    std::string error;
    // An empty return means the file was not written; error then holds the reason shown.
    if (SaveParamAnalysisResult(sweep_, ComboBoxParamSweep->Text(), RadioGroupFieldUnit->ItemIndex() == 1, file,
                                error)
            .empty())
        plat::MessageBox(error, "Error", MB_OK | MB_ICONERROR);
}

// Runs once per opening, guarded by closed_. The mouse handlers are unhooked before graph_ is
// released, since the read-out callback uses graph_. After this Compute and Plot return at once
// until UpdateOptions runs again.
void TFormRE::CloseRE() {
    if (closed_) return;
    if (graph_) {
        graph_->RemoveAllCourbe(kSimu);
        graph_->inhib_zoom_action();
    }
    side_->Attach(nullptr);
    PaintBoxGraph->OnMouseMove = nullptr;
    PaintBoxGraph->OnMouseDown = nullptr;
    PaintBoxGraph->OnMouseUp = nullptr;
    graph_.reset();
    line_.reset();
    closed_ = true;
}

// CloseRE runs first; the OnClose it triggers then finds closed_ set and returns.
void TFormRE::sbCloseClick() {
    CloseRE();
    Close();
}
