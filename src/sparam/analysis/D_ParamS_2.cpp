// The analysis window's construction, refresh, sources and curve making; the
// display side (modes, axes, cursor, list editing, markers) is in
// D_ParamS_2_display.cpp.
#include "sparam/analysis/D_ParamS_2.h"

#include "platform/form_builder.h"
#include "plot/Graph2D.h"
#include "plot/ui/D_Graph2D.h"
#include "plot/ui/frequency_plot_kit.h"
#include "schematic/tables.h"
#include "spice/run/simulation_command.h"
#include "util/eng_number.h"
#include "util/errors.h"
#include "util/file_io.h"
#include "util/text_words.h"
#include "util/ui_port.h"

namespace {

// The general refusals shown when a request finds no data; NotLoadedText puts the source's own
// refusal in place of the first two when one is kept.
constexpr const char* NoSimuData = "No simulation data have been loaded";
constexpr const char* NoMeasData = "No measurement data have been loaded";
constexpr const char* AbcdTwoPortOnly = "ABCD valid only for 2 port matrix !";
constexpr const char* NoParameterSelected = "Select a parameter of the source.";
// A refresh that finds no source says so rather than "OK".
constexpr const char* NothingLoadedAtRefresh =
    "No simulation/measurement data have been loaded: simulate a schematic with S-parameter ports (.spc) or "
    "choose a Touchstone file (\"...\" of the Meas Data page).";

// Any family other than "Simu", an unknown string included, gets the measurement text.
const char* NoDataMessage(const std::string& family) { return family == "Simu" ? NoSimuData : NoMeasData; }

// The named controls of each source panel, simulation sources first.
using F = TFormParamS2;
// Pointers to members of the form, so one table row can store each control built for a panel into
// the form's named field without a branch per panel.
struct PanelSlots {
    plat::Edit* F::*File;
    plat::SpeedButton* F::*Open;
    plat::ComboBox *F::*Type, *F::*Format, *F::*Param;
    plat::SpeedButton *F::*Add, *F::*Save;
    plat::RichEdit* F::*Comment;
    plat::CheckBox* F::*Noise;
    plat::Edit* F::*StdDev;
};
// Indexed [family][n-1], with row 0 for "Simu" and row 1 for "Meas". The measurement entries have
// null Noise and StdDev because only simulation panels build those controls, and BuildSourcePage
// assigns them only when simu is true.
const PanelSlots PanelSlotTable[2][2] = {
    {{&F::EditFileSimuSource1, &F::sbSimuSource1, &F::ComboBoxTypeSimu1, &F::ComboBoxFormatSimu1,
      &F::ComboBoxSelectParamSimu1, &F::sbAddSimu1, &F::sbSaveSimu1, &F::RichEditCommentSimu1,
      &F::CheckBoxAddNoiseSimu1, &F::EditStdDevNoiseSimu1},
     {&F::EditFileSimuSource2, &F::sbSimuSource2, &F::ComboBoxTypeSimu2, &F::ComboBoxFormatSimu2,
      &F::ComboBoxSelectParamSimu2, &F::sbAddSimu2, &F::sbSaveSimu2, &F::RichEditCommentSimu2,
      &F::CheckBoxAddNoiseSimu2, &F::EditStdDevNoiseSimu2}},
    {{&F::EditFileMeasSource1, &F::sbMeasSource1, &F::ComboBoxTypeMeas1, &F::ComboBoxFormatMeas1,
      &F::ComboBoxSelectParamMeas1, &F::sbAddMeas1, &F::sbSaveMeas1, &F::RichEditCommentMeas1, nullptr, nullptr},
     {&F::EditFileMeasSource2, &F::sbMeasSource2, &F::ComboBoxTypeMeas2, &F::ComboBoxFormatMeas2,
      &F::ComboBoxSelectParamMeas2, &F::sbAddMeasure2, &F::sbSaveMeas2, &F::RichEditCommentMeas2, nullptr, nullptr}}};

// Replaces the items and selects the first one, or -1 for an empty list, so no index is left
// pointing past the end.
void FillCombo(plat::ComboBox* c, const std::vector<std::string>& items) {
    c->Items().Assign(items);
    c->SetItemIndex(items.empty() ? -1 : 0);
}

}  // namespace

// Builds a 350-wide command panel on the right and gives the plot the rest, with a 130-high strip
// under it, then the pages, status box and buttons. The defaults set at the end need every control
// to exist already.
TFormParamS2::TFormParamS2() : Form(nullptr, "FormParamS2") {
    SetCaption("S Parameter Analysis");
    SetPosition(plat::FormPosition::ScreenCenter);
    SetClientSize(934, 661);

    auto* command = new plat::Panel(this, "PanelCommand");
    command->SetWidth(350);
    command->SetAlign(plat::Align::Right);
    auto* left = new plat::Panel(this, "PanelPlot");
    left->SetAlign(plat::Align::Client);
    auto* under = new plat::Panel(left, "PanelUnderPlot");
    under->SetHeight(130);
    under->SetAlign(plat::Align::Bottom);
    PaintBoxParamS = new plat::PaintBox(left, "PaintBoxParamS");
    PaintBoxParamS->SetColor(plat::clWhite);
    PaintBoxParamS->SetAlign(plat::Align::Client);
    // graph_ takes side_'s address, so side_ must exist first; Attach then links the painting side
    // back to the graph.
    side_ = std::make_unique<D_Graph2D>(*PaintBoxParamS);
    graph_ = std::make_unique<Graph2D>(side_.get(), 2);
    side_->Attach(graph_.get());
    // Only the left button drives press and release, while moves are passed on whatever the
    // buttons.
    PaintBoxParamS->OnMouseDown = [this](plat::MouseButton b, plat::ShiftState, int x, int y) {
        if (b == plat::MouseButton::Left) PaintBoxParamSMouseDown(x, y);
    };
    PaintBoxParamS->OnMouseUp = [this](plat::MouseButton b, plat::ShiftState, int x, int y) {
        if (b == plat::MouseButton::Left) PaintBoxParamSMouseUp(x, y);
    };
    PaintBoxParamS->OnMouseMove = [this](plat::ShiftState, int x, int y) { PaintBoxParamSMouseMove(x, y); };

    PageControlParamS = new plat::PageControl(command, "PageControlParamS");
    PageControlParamS->SetBounds(2, 2, 346, 540);
    TabSimuData = new plat::TabSheet(PageControlParamS, "TabSimuData", "Simu Data");
    TabMeasData = new plat::TabSheet(PageControlParamS, "TabMeasData", "Meas Data");
    TabDisplay = new plat::TabSheet(PageControlParamS, "TabDisplay", "Display");
    // Both source pages must be built before the loop at the end, which reaches their panels
    // through PanelOf.
    BuildSourcePage(TabSimuData, "Simu");
    BuildSourcePage(TabMeasData, "Meas");
    BuildDisplayPage(TabDisplay);
    // The later pages come after the three built here, so the first of them has page index 3, the
    // index PageControlParamSChange watches.
    BuildLaterPages();
    PageControlParamS->SetActivePageIndex(0);
    PageControlParamS->OnChange = [this] { PageControlParamSChange(); };

    plat::FormBuilder b(command);
    LabelErrorStatus = b.AddLabel("LabelErrorStatus", "OK", {6, 548});
    RichEditErrorMessage = b.Add<plat::RichEdit>("RichEditErrorMessage", {4, 566, 342, 52});
    RichEditErrorMessage->SetReadOnly(true);
    // A message longer than the box's three lines scrolls rather than being cut.
    RichEditErrorMessage->SetScrollBars(plat::ScrollStyle::Vertical);
    sbClear = b.AddSpeedButton("sbClear", "Clear", {4, 624, 166, 30}, [this] { sbClearClick(); });
    sbClear->SetHint("Clear Spectral Data");
    sbClose = b.AddSpeedButton("sbClose", "Close", {176, 624, 170, 30}, [this] { sbCloseClick(); });
    BuildUnderPlot(under);

    // Each filter is a description and a file pattern separated by '|'.
    OpenDialogSPCfile.Filter = ".spc|*.spc";
    OpenDialogMeas.Filter = "Touchstone file (n <= 4)|*.s*p";
    SaveDialogTouchstone.Filter = "Touchstone file|*.s*p";
    OnResize = [this] { FormResize(); };
    // The same guard as sbCloseClick: after one close has released the sources, a second close
    // does not clear them again.
    OnClose = [this](plat::CloseAction&) {
        if (!ParamSClosed) SParamClose();
    };

    // Memory curves 1 to 5 get greys from dark to light, solid lines, width 2 and points of radius
    // 2; k is 1-based, so mem[k-1] maps it.
    SetDefaultGraphParamS();
    const TColor mem[5] = {plat::RGBColor(75, 75, 75), plat::RGBColor(106, 106, 106), plat::RGBColor(148, 148, 148),
                           plat::RGBColor(172, 172, 172), plat::RGBColor(195, 195, 195)};
    for (int k = 1; k <= 5; ++k) {
        CourbeProperties& c = graph_->CourbesMemProperties(k);
        SetCurveLook(c, mem[k - 1], "psSolid", true, DefaultPointForm(CurveFamily::Mem, k));
        c.CurveWidth = 2;
        c.RayonPoint = 2;
    }
    for (plat::CheckBox* c : {CheckSimu, CheckMeasure, CheckMemo1}) c->SetChecked(true);
    // Both file boxes start empty, so nothing is read from them until a file is chosen or the
    // schematic's result is found. Noise starts off, and "1e-5" repeats the edit's default.
    for (int n = 1; n <= 2; ++n) {
        PanelOf("Simu", n).File->SetText("");
        PanelOf("Meas", n).File->SetText("");
        simuPanel_[n - 1].Noise->SetChecked(false);
        simuPanel_[n - 1].StdDev->SetText("1e-5");
    }
}

// Members are destroyed in reverse order, graph_ before side_, so the link is cut first to leave
// side_ no pointer to a destroyed graph.
TFormParamS2::~TFormParamS2() { side_->Attach(nullptr); }

// Each page gets two group boxes stacked 252 apart, at y 4 and 256. The controls are first kept in
// the Panel, then copied through PanelSlotTable into the form's named fields.
void TFormParamS2::BuildSourcePage(plat::TabSheet* tab, const std::string& family) {
    const bool simu = family == "Simu";
    for (int n = 1; n <= 2; ++n) {
        const std::string s = Str(n);
        Panel& p = PanelOf(family, n);
        plat::FormBuilder b(tab);
        auto* group = b.Add<plat::GroupBox>("GroupBox" + family + s,
                                            (simu ? "Simulation source " : "Measurement source ") + s,
                                            {4, 4 + (n - 1) * 252, 320, 246});
        b.On(group);
        // The lambdas capture family and n by value because they run long after this loop has
        // ended.
        std::tie(p.File, p.Open) = b.AddBrowseRow("EditFile" + family + "Source" + s, {8, 22, 270, 24},
                                                  "sb" + family + "Source" + s, {282, 22, 30, 24},
                                                  [this, family, n] { sbSourceClick(family, n); });
        p.Open->SetHint(simu ? "Select simulation result (.spc file)" : "Select a Touchstone file");
        // The type, format and parameter lists are drop-down lists, so only listed items can be
        // picked.
        const auto combo = [&](const std::string& name, plat::Bounds at) {
            auto* c = new plat::ComboBox(group, name, plat::ComboStyle::DropDownList);
            c->SetBounds(at.x, at.y, at.w, at.h);
            return c;
        };
        b.AddLabel("LabelType" + family + s, "Type", {8, 56});
        p.Type = combo("ComboBoxType" + family + s, {50, 52, 70, 24});
        // Type and format lists are filled once here. The parameter list stays empty until a
        // source is read, because its items depend on the port count.
        FillCombo(p.Type, {SourceTypeNames.begin(), SourceTypeNames.end()});
        p.Type->OnChange = [this, family, n] { ComboBoxTypeChange(family, n); };
        b.AddLabel("LabelFormat" + family + s, "Format", {130, 56});
        p.Format = combo("ComboBoxFormat" + family + s, {182, 52, 130, 24});
        FillCombo(p.Format, {SFormatCaptions.begin(), SFormatCaptions.end()});
        b.AddLabel("LabelParam" + family + s, "Parameter", {8, 88});
        p.Param = combo("ComboBoxSelectParam" + family + s, {80, 84, 70, 24});
        // The second measurement's Add button is named "sbAddMeasure2" rather than following the
        // "sbAdd" + family + n pattern, matching the field the table writes.
        const std::string addName = !simu && n == 2 ? "sbAddMeasure2" : "sbAdd" + family + s;
        p.Add = b.AddSpeedButton(addName, "Add", {160, 83, 72, 26}, [this, family, n] { sbAddClick(family, n); });
        p.Save = b.AddSpeedButton("sbSave" + family + s, "Save", {240, 83, 72, 26}, [this, family, n] { sbSaveClick(family, n); });
        // Measurement summaries are 30 taller, taking the space that simulation panels use for the
        // noise row.
        p.Comment = b.Add<plat::RichEdit>("RichEditComment" + family + s, {8, 116, 304, simu ? 92 : 122});
        p.Comment->SetReadOnly(true);
        if (simu) {
            p.Noise = b.AddCheck("CheckBoxAddNoiseSimu" + s, "Add noise", {8, 214, 100, 22});
            p.Noise->OnClick = [this, n] { CheckBoxAddNoiseSimuClick(n); };
            b.AddLabel("LabelStdDevSimu" + s, "Std dev =", {130, 218});
            p.StdDev = b.AddEdit("EditStdDevNoiseSimu" + s, {200, 214, 90, 24}, "1e-5");
            p.StdDev->OnKeyDown = [this, n](int& key, plat::ShiftState) { EditStdDevNoiseSimuKeyDown(n, key); };
        }
        // Copies every built control into the form's public field, so the other pages and methods
        // reach it by name.
        const PanelSlots& slot = PanelSlotTable[simu ? 0 : 1][n - 1];
        this->*slot.File = p.File;
        this->*slot.Open = p.Open;
        this->*slot.Type = p.Type;
        this->*slot.Format = p.Format;
        this->*slot.Param = p.Param;
        this->*slot.Add = p.Add;
        this->*slot.Save = p.Save;
        this->*slot.Comment = p.Comment;
        if (simu) {
            this->*slot.Noise = p.Noise;
            this->*slot.StdDev = p.StdDev;
        }
    }
}

// Any n other than 2 maps to slot 0, and any family other than "Simu" maps to measurements, so a
// bad argument never indexes out of bounds.
TFormParamS2::Panel& TFormParamS2::PanelOf(const std::string& family, int n) {
    return (family == "Simu" ? simuPanel_ : measPanel_)[n == 2 ? 1 : 0];
}

// Same mapping as PanelOf; it returns a reference so callers set the flag in place.
bool& TFormParamS2::LoadedFlag(const std::string& family, int n) {
    return (family == "Simu" ? simuLoaded_ : measLoaded_)[n == 2 ? 1 : 0];
}

// Unlike PanelOf, an n outside 1..2 falls back to the general text.
std::string TFormParamS2::NotLoadedText(const std::string& family, int n, const std::string& general) {
    if (n != 1 && n != 2) return general;
    const std::string& refusal = (family == "Simu" ? simuRefusal_ : measRefusal_)[n - 1];
    return refusal.empty() ? general : refusal;
}

// Joins the kept refusals with single spaces, in the order Simu 1, Simu 2, Meas 1, Meas 2. For
// example, refusal A for Simu 2 and refusal B for Meas 1 give "A B".
std::string TFormParamS2::NothingLoadedText(const std::string& general) {
    std::string refusals;
    for (const std::string* kept : {simuRefusal_, measRefusal_})
        for (int n = 0; n < 2; ++n)
            if (!kept[n].empty()) refusals += (refusals.empty() ? "" : " ") + kept[n];
    return refusals.empty() ? general : refusals;
}

// Returns null after SParamClose has reset the matrices, until UpdateOptions makes new ones.
SParamMatrix* TFormParamS2::Source(const std::string& family, int n) {
    if (n != 1 && n != 2) return nullptr;
    if (family == "Simu") return simu_[n - 1].get();
    if (family == "Meas") return meas_[n - 1].get();
    return nullptr;
}

// Loaded needs both a live matrix and a successful last read, so a closed window reports false.
bool TFormParamS2::SourceLoaded(const std::string& family, int n) const {
    if ((n != 1 && n != 2) || (family != "Simu" && family != "Meas")) return false;
    return const_cast<TFormParamS2*>(this)->Source(family, n) && (family == "Simu" ? simuLoaded_ : measLoaded_)[n - 1];
}

// ---- refresh, status and closing

void TFormParamS2::FormResize() {
    // The graph recomputes its area from the paint box before the repaint is requested.
    graph_->AdjustPaintBox();
    PaintBoxParamS->Invalidate();
}

void TFormParamS2::SetErrorStatus(bool IsError, const std::string& ErrorMessage) {
    // Any status message ends the marker prompt, so a later click on the plot is not taken as its
    // answer.
    markerPrompt_ = false;
    LabelErrorStatus->SetCaption(IsError ? "Error" : "");
    RichEditErrorMessage->Lines().Clear();
    RichEditErrorMessage->Lines().Add(ErrorMessage);
}

// The fields report through these callbacks: a refusal shows "Error" with its reason, and an
// accepted entry shows its state with a blank label.
FieldStatus TFormParamS2::Fields() {
    return FieldStatus([this](const std::string& why) { SetErrorStatus(true, why); },
                       [this](const std::string& state) { SetErrorStatus(false, state); });
}

// True as soon as any one of the four sources holds data.
bool TFormParamS2::VerifOneSourceLoaded() const {
    for (int n = 1; n <= 2; ++n)
        if (SourceLoaded("Simu", n) || SourceLoaded("Meas", n)) return true;
    return false;
}

// 0 for an unknown or closed source; ParameterListItems then receives 0 as the port count.
int TFormParamS2::ReturnNbPortSource(const std::string& mySource, int numSource) const {
    const SParamMatrix* s = const_cast<TFormParamS2*>(this)->Source(mySource, numSource);
    return s ? s->GetPortNumber() : 0;
}

// Resets the window. All curves go, four empty matrices replace the old ones, and flags and
// refusals are forgotten. Each source whose box names an existing file is read again, then the
// display controls are reset and the later pages are notified.
void TFormParamS2::UpdateOptions() {
    ParamSClosed = false;
    markerPrompt_ = false;
    graph_->RemoveAllCourbe("Simu");
    graph_->RemoveAllCourbe("Meas");
    curves_.Clear("Simu");
    curves_.Clear("Meas");
    for (int n = 1; n <= 2; ++n) {
        // The new matrices replace any earlier ones, so no data read before survives a refresh;
        // the constructor argument differs between the two families.
        simu_[n - 1] = std::make_unique<SParamMatrix>(0);
        meas_[n - 1] = std::make_unique<SParamMatrix>(1);
        simuRefusal_[n - 1].clear();
        measRefusal_[n - 1].clear();
        for (const char* family : {"Simu", "Meas"}) {
            PanelOf(family, n).Param->Items().Clear();
            PanelOf(family, n).Comment->Lines().Clear();
            LoadedFlag(family, n) = false;
        }
    }
    LabelErrorStatus->SetCaption("OK");
    // Read-only but enabled: a disabled box greys its text on its grey ground.
    RichEditErrorMessage->Lines().Clear();

    // Reading at refresh: a failure is listed under the source's prefix.
    const auto readAtRefresh = [this](const std::string& family, int n) {
        // A success clears the status. A failure marks "Error" and replaces the whole box with one
        // prefixed line such as "Meas 2: <reason>".
        const std::string file = PanelOf(family, n).File->Text();
        if (ReadSource(family, n, file)) {
            FillListParam(family, n);
            FillSummary(family, n);
            SetErrorStatus(false, "");
            return;
        }
        LabelErrorStatus->SetCaption("Error");
        RichEditErrorMessage->Lines().Clear();
        RichEditErrorMessage->Lines().Add(family + " " + Str(n) + ": " + Source(family, n)->GetErrorMessage());
    };
    // The simulator result is looked for beside the schematic, with the same base name and a .spc
    // extension, e.g. dir/amp.sch gives dir/amp.spc; only a name longer than four characters is
    // used.
    const std::string current = Sch().CurrentFileName;
    // While the simulator runs, no simulated source is read: a refresh after its
    // end finds the results whole.
    std::string busy;
    if (current.size() > 4) {
        const std::string spc = ExtractDirPart(current) + ExtractBaseName(current, ".sch") + ".spc";
        // A non-empty message from RunStillWriting is shown, and every simulation read below is
        // skipped.
        busy = RunStillWriting(spc);
        if (!busy.empty()) {
            RichEditErrorMessage->Lines().Add(busy);
        } else if (FileExists(spc)) {
            // A result found beside the schematic overwrites whatever box 1 held.
            EditFileSimuSource1->SetText(spc);
            readAtRefresh("Simu", 1);
        }
    }
    // Reached with simuLoaded_[0] false when no result beside the schematic was loaded; box 1's
    // file is then read if it exists.
    if (busy.empty() && !simuLoaded_[0] && FileExists(EditFileSimuSource1->Text())) readAtRefresh("Simu", 1);
    if (busy.empty() && FileExists(EditFileSimuSource2->Text())) readAtRefresh("Simu", 2);
    // Measurement files are read even while the simulator runs, since they do not come from it.
    for (int n = 1; n <= 2; ++n)
        if (FileExists(PanelOf("Meas", n).File->Text())) readAtRefresh("Meas", n);
    // The caption is still "OK" only when no read happened at all, because every read sets it to
    // "" or "Error". The nothing-loaded hint is then shown without the error mark.
    if (busy.empty() && !VerifOneSourceLoaded() && LabelErrorStatus->Caption() == "OK")
        SetErrorStatus(false, NothingLoadedAtRefresh);

    // Display defaults: legend shown at the first position, linear Y, log X and no zoom. The bound
    // pairs are set to {1e6, 0} and {1e10, 2}.
    SelectedCurveRow = SelectedCurveCol = 0;
    ComboBoxPosLegend->SetItemIndex(0);
    CheckBoxShowLegend->SetChecked(true);
    sbLinY->SetDown(true);
    sbLogX->SetDown(true);
    UpdateEditBounds();
    StopZoom();
    for (plat::CheckBox* c : {CheckSimu, CheckMeasure, CheckMemo1}) c->SetChecked(true);
    graph_->Borne_min = {1e6, 0};
    graph_->Borne_max = {1e10, 2};
    for (plat::Edit* e : {EditCursorX, EditCursorY, EditZreSmith, EditZimSmith}) e->SetText("");
    ComboBoxMarker->SetText("");
    Redraw();
    UpdateCursorInfo();
    UpdateListMarker();
    // The hooks run last, after the sources and the display are settled.
    if (OnSourcesChanged) OnSourcesChanged();
    if (OnRefresh) OnRefresh();
}

// Clears curves, zoom and markers but keeps the sources loaded, so curves can be added again
// without reading the files again.
void TFormParamS2::ClearSParam() {
    graph_->RemoveAllCourbe("Simu");
    graph_->RemoveAllCourbe("Meas");
    curves_.Clear("Simu");
    curves_.Clear("Meas");
    StopZoom();
    graph_->RemoveAllMarker();
    UpdateListMarker();
    ComboBoxMarker->SetText("");
    Redraw();
}

// Also releases the matrices. Source then returns null and every source reports not loaded until
// UpdateOptions runs; ParamSClosed blocks a second release.
void TFormParamS2::SParamClose() {
    ClearSParam();
    for (int n = 1; n <= 2; ++n) {
        simu_[n - 1].reset();
        meas_[n - 1].reset();
        LoadedFlag("Simu", n) = LoadedFlag("Meas", n) = false;
        simuRefusal_[n - 1].clear();
        measRefusal_[n - 1].clear();
    }
    ParamSClosed = true;
}

void TFormParamS2::sbCloseClick() {
    if (!ParamSClosed) SParamClose();
    Close();
}

void TFormParamS2::PageControlParamSChange() {
    if (PageControlParamS->ActivePageIndex() == 3 && OnPostProcessingShown) OnPostProcessingShown();
}

// ---- sources

bool TFormParamS2::ReadSource(const std::string& family, int n, const std::string& file) {
    // A null source (closed window, or a bad family or n) gives false without touching the flags
    // or refusals.
    SParamMatrix* s = Source(family, n);
    if (!s) return false;
    bool ok = false;
    // A RudeviError from the reader becomes the matrix's failed status and message, so callers get
    // the reason through GetErrorMessage in both cases.
    try {
        ok = family == "Simu" ? s->readSPCFile(file) : s->ReadTouchstone(file);
    } catch (const RudeviError& e) {
        s->StatusSparam = false;
        s->MessageError = e.what();
    }
    // The flag follows each read, so a failed read of a new file unloads a source that held data.
    LoadedFlag(family, n) = ok;
    // A refused file is named again by every later request of the source,
    // until another file is read into it.
    (family == "Simu" ? simuRefusal_ : measRefusal_)[n == 2 ? 1 : 0] = ok ? "" : s->GetErrorMessage();
    return ok;
}

void TFormParamS2::sbSourceClick(const std::string& family, int n) {
    plat::OpenDialog& dialog = family == "Simu" ? OpenDialogSPCfile : OpenDialogMeas;
    // A cancelled dialog or a missing file leaves the source, its box and its data untouched.
    if (!Source(family, n) || !dialog.Execute() || !FileExists(dialog.FileName)) return;
    // The box takes the chosen name before reading, so it keeps that name even when the read
    // fails.
    PanelOf(family, n).File->SetText(dialog.FileName);
    if (!ReadSource(family, n, dialog.FileName)) {
        SetErrorStatus(true, Source(family, n)->GetErrorMessage());
        return;
    }
    // The hook fires only after a successful read and refill.
    FillListParam(family, n);
    SetErrorStatus(false, "");
    FillSummary(family, n);
    if (OnSourcesChanged) OnSourcesChanged();
}

// Both helpers clear the summary box, then fill it.
void TFormParamS2::FillSummary(const std::string& family, int n) {
    if (family == "Simu")
        ClearRichEditSimuComment(n);
    else
        ClearRichEditTouchstoneMeasComment(n);
}

// Port count and frequency count come first, then one line per port with its name and the real
// part of its characteristic impedance, written with a dot decimal.
void TFormParamS2::ClearRichEditSimuComment(int SourceSimuNum) {
    const SParamMatrix* s = Source("Simu", SourceSimuNum);
    plat::StringList& lines = PanelOf("Simu", SourceSimuNum).Comment->Lines();
    lines.Clear();
    if (!s) return;
    lines.Add("Nb ports:" + Str(s->GetPortNumber()));
    lines.Add("Nb frequency:" + Str(s->GetFreqNb()));
    for (int k = 1; k <= s->GetPortNumber(); ++k)
        lines.Add("Port_" + Str(k) + ": " + s->GetPortName(k) + " - Zc = " +
                  FloatToStrDot(s->GetPortImpedanceCarac(k).Re));
}

// A measurement summary shows the Touchstone header line and its comment lines instead of port
// names.
void TFormParamS2::ClearRichEditTouchstoneMeasComment(int SourceMeasNum) {
    const SParamMatrix* s = Source("Meas", SourceMeasNum);
    plat::StringList& lines = PanelOf("Meas", SourceMeasNum).Comment->Lines();
    lines.Clear();
    if (!s) return;
    lines.Add("Nb ports:" + Str(s->GetPortNumber()));
    lines.Add("Nb frequency:" + Str(s->GetFreqNb()));
    lines.Add(s->Touchstone.HeaderLine);
    for (const std::string& c : s->Touchstone.CommentLines) lines.Add(c);
}

void TFormParamS2::FillListParam(const std::string& family, int SourceNum) {
    if (!SourceLoaded(family, SourceNum)) return;
    // false here; ComboBoxTypeChange passes true when the fourth type is chosen.
    FillCombo(PanelOf(family, SourceNum).Param, ParameterListItems(ReturnNbPortSource(family, SourceNum), false));
}

void TFormParamS2::ComboBoxTypeChange(const std::string& family, int n) {
    Panel& p = PanelOf(family, n);
    const int chosen = p.Param->ItemIndex();
    p.Param->Items().Assign(ParameterListItems(ReturnNbPortSource(family, n), p.Type->ItemIndex() == 3));
    // Keeps the chosen index when the new list still has it. For example, index 5 survives only if
    // the list has at least 6 items; otherwise nothing is selected.
    p.Param->SetItemIndex(chosen < p.Param->Items().Count() ? chosen : -1);
}

void TFormParamS2::ReadStdDev(int n) {
    // The text is parsed in engineering notation and stored on the matrix; nothing happens for a
    // closed source.
    if (SParamMatrix* s = Source("Simu", n)) s->StdDevNoise = ParseEngValue(PanelOf("Simu", n).StdDev->Text());
}

void TFormParamS2::CheckBoxAddNoiseSimuClick(int n) {
    SParamMatrix* s = Source("Simu", n);
    if (!s) return;
    // Reading the std dev on each toggle makes the matrix hold the box's value whenever noise is
    // on.
    s->AddNoise = PanelOf("Simu", n).Noise->Checked();
    ReadStdDev(n);
}

void TFormParamS2::EditStdDevNoiseSimuKeyDown(int n, int key) {
    // Key 13 is Enter; other keys only edit the text.
    if (key == 13) ReadStdDev(n);
}

// Rebuilds the buffer from the core only when needed. Example: the buffer holds single-ended S and
// "Z" is asked, so the core is copied in and converted S to Z. If it already holds single-ended Z,
// it is kept as is.
bool TFormParamS2::PrepareBuffer(SParamMatrix& s, const std::string& type, bool freshNoise) {
    const TypeSParam want = SParamMatrix::ConvertStringToTypeSParam(type);
    // Checked before anything changes, so a refused ABCD request leaves the buffer as it was.
    if (want == TypeSParam::ABCD && s.GetPortNumber() != 2) {
        SetErrorStatus(true, AbcdTwoPortOnly);
        return false;
    }
    // A single-ended curve never reads a buffer left in mixed mode.
    const bool stale = s.GetFormatData() != want || s.ModeParam != TypeMode::SingleEnded;
    // An S request with freshNoise while AddNoise is set rebuilds the buffer even when it is
    // current.
    if (!stale && !(want == TypeSParam::S && freshNoise && s.AddNoise)) return true;
    // S stays as copied from the core; only Z, Y and ABCD are converted from it.
    s.TransferCoreToBufferMatrix();
    if (want == TypeSParam::Z) s.ConvertBufferMatrix_SToZ();
    if (want == TypeSParam::Y) s.ConvertBufferMatrix_SToY();
    if (want == TypeSParam::ABCD) s.ConvertBufferMatrix_SToABCD();
    return true;
}

void TFormParamS2::sbAddClick(const std::string& family, int n) {
    Panel& p = PanelOf(family, n);
    SParamMatrix* s = Source(family, n);
    // The index is clamped to 0..3, so an empty selection (-1) takes the first type.
    const std::string type = SourceTypeNames[static_cast<std::size_t>(std::clamp(p.Type->ItemIndex(), 0, 3))];
    // The std dev is read before the loaded check, so the box's value reaches the matrix even when
    // the add is refused.
    if (family == "Simu") ReadStdDev(n);
    if (!SourceLoaded(family, n)) {
        SetErrorStatus(true, NotLoadedText(family, n, NoDataMessage(family)));
        return;
    }
    if (!PrepareBuffer(*s, type, true)) return;
    int row = 0, col = 0;
    // The list row is passed 1-based; with nothing selected, -1 becomes 0 and is refused as no
    // parameter selected.
    if (!ElementOfListItem(p.Param->ItemIndex() + 1, s->GetPortNumber(), row, col)) {
        SetErrorStatus(true, NoParameterSelected);
        return;
    }
    // Marking the buffer single-ended lets the next PrepareBuffer reuse it instead of rebuilding.
    s->ModeParam = TypeMode::SingleEnded;
    AddCurve(family, n, type, SFormatOfIndex(p.Format->ItemIndex()), row, col, TypeMode::SingleEnded);
}

void TFormParamS2::sbSaveClick(const std::string& family, int n) {
    SParamMatrix* s = Source(family, n);
    if (!SourceLoaded(family, n)) {
        SetErrorStatus(true, NotLoadedText(family, n, NoDataMessage(family)));
        return;
    }
    if (!SaveDialogTouchstone.Execute()) return;
    const std::string chosen = SaveDialogTouchstone.FileName;
    // The existing-file check uses the name derived from the chosen name and the port count, not
    // the chosen name itself.
    if (FileExists(TouchstoneFileName(chosen, s->GetPortNumber())) &&
        plat::MessageBox("This file already exist. Will you overwrite it?", "Warning", MB_OKCANCEL | MB_ICONQUESTION) !=
            IDOK)
        return;
    // The comment lines and formats are set on the source's own matrix, so they stay there after
    // saving: the origin file, the port list, Hz and dB.
    s->ClearCommentLines();
    s->AddCommentLine((family == "Simu" ? "Simulation result from file: " : "Measurement from file: ") +
                      PanelOf(family, n).File->Text());
    s->AddPortListToComment();
    s->Touchstone.FormatFreq = "HZ";
    s->Touchstone.FormatData = "DB";
    std::string failure;
    try {
        if (!s->WriteTouchstone(chosen)) failure = TouchstoneExportError;
    } catch (const RudeviError& e) {
        failure = TouchstoneExportFailure(e);
    }
    // Success clears the status with an empty message; a failure shows the export error marked.
    SetErrorStatus(!failure.empty(), failure);
}

// ---- curves

void TFormParamS2::AddSimuCurve(int SourceNum, const std::string& mySTyp, TypeFormatSParam mySFormat, int indRow,
                                int indCol, TypeMode ParamMode) {
    // The later pages' way in; it goes through the same checks as an Add button.
    AddCurve("Simu", SourceNum, mySTyp, mySFormat, indRow, indCol, ParamMode);
}

void TFormParamS2::AddMeasCurve(int SourceNum, const std::string& mySTyp, TypeFormatSParam mySFormat, int indRow,
                                int indCol, TypeMode ParamMode) {
    AddCurve("Meas", SourceNum, mySTyp, mySFormat, indRow, indCol, ParamMode);
}

void TFormParamS2::AddCurve(const std::string& family, int SourceNum, const std::string& mySTyp,
                            TypeFormatSParam mySFormat, int indRow, int indCol, TypeMode ParamMode) {
    // When neither source of the family is loaded, the text speaks of this source. A full curve
    // list stops the add silently.
    if (!SourceLoaded(family, 1) && !SourceLoaded(family, 2)) {
        SetErrorStatus(true, NotLoadedText(family, SourceNum, NoDataMessage(family)));
        return;
    }
    if (curves_.Full(family)) return;
    SParamMatrix* s = Source(family, SourceNum);
    // Row and column must lie in 1..port count of this very source, so a 2-port source refuses (3,
    // 1).
    if (!SourceLoaded(family, SourceNum) || indRow < 1 || indCol < 1 || indRow > s->GetPortNumber() ||
        indCol > s->GetPortNumber()) {
        SetErrorStatus(true, SourceLoaded(family, SourceNum) ? NoParameterSelected
                                                             : NotLoadedText(family, SourceNum, NoDataMessage(family)));
        return;
    }
    // The graph curve is created first. Its 1-based number q is then the index of the record, the
    // points and the properties, so the record must land at position q in curves_.
    graph_->CreateCourbe(family);
    const int q = graph_->ReturnNbCourbesSource(family);
    SParamCurveRecord r;
    r.Type = mySTyp;
    r.Format = mySFormat;
    r.Mode = ParamMode;
    r.Source = SourceNum;
    r.Row = indRow;
    r.Col = indCol;
    // The record keeps the source's mixed-mode port pairs and the L/C scale as they are at
    // creation.
    for (int k = 0; k < 2; ++k)
        for (int t = 0; t < 2; ++t) r.MixedPairs[k][t] = s->DefPortMixte[k][t];
    r.UnitScale = LCUnitScale;
    r.Color = graph_->ReturnCurveColor(family, q);
    r.Name = SParamCurveName(ParamMode, mySTyp, family, SourceNum, mySFormat, indRow, indCol, s->GetPortNumber(),
                             LCUnitText);
    curves_.Add(family, r);
    FillCurvePoints(family, q, *s);
    graph_->Properties(FamilyOfKey(family), q)->Name = r.Name;
    graph_->ShowOrHideCurve("show", family, q);
    Redraw();
    UpdateEditBounds();
}

void TFormParamS2::FillCurvePoints(const std::string& family, int k, SParamMatrix& s) {
    // Old points are removed first, so a refill replaces the curve rather than extending it.
    const SParamCurveRecord& r = curves_.At(family, k);
    const bool smith = graph_->ModeDisplay == "Smith";
    const bool lc = r.Type == "L" || r.Type == "C";
    graph_->RemovePointSource(family, k);
    for (int i = 1; i <= s.GetFreqNb(); ++i) {
        const double f = s.GetFreqPt(i);
        // Smith points are the core's complex value, each tagged with its frequency. Otherwise x
        // is the frequency and y is the buffer element in the curve's format, or for L and C its
        // real part times LCUnitScale.
        if (smith) {
            const complexe v = s.GetMatrixCoreComplex(i, r.Row, r.Col);
            graph_->AddPointSource({v.Re, v.Im}, family, k);
            graph_->ChangeFreqSmithSource(f, family, k, i);
        } else {
            const complexe v = s.GetMatrixBufferComplex(i, r.Row, r.Col);
            graph_->AddPointSource({f, lc ? v.Re * LCUnitScale : ConvertFormatParam(v, r.Format)}, family, k);
        }
    }
}

void TFormParamS2::sbRemoveCurveClick() {
    std::string family;
    int k = 0;
    // Nothing happens when the selected list row holds no curve.
    if (!curves_.Resolve(SelectedCurveRow, family, k)) return;
    graph_->RemoveCourbe(family, k);
    // Any family other than "Simu" or "Meas" takes the memory curves' property array.
    MoveLooksDown(family == "Simu"   ? graph_->CourbesSimuProperties
                  : family == "Meas" ? graph_->CourbesMeasProperties
                                     : graph_->CourbesMemProperties,
                  k);
    curves_.Remove(family, k);
    Redraw();
}

void TFormParamS2::CheckFamilyClick(const std::string& family, bool show) {
    graph_->ShowOrHideAllCurve(show ? "show" : "hide", family);
    // The records' Visible flags follow the graph, so the list shows the same state.
    for (int k = 1; k <= curves_.Count(family); ++k) curves_.At(family, k).Visible = show;
    Redraw();
}
