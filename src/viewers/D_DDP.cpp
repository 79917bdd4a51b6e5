/*
 * The transient-analysis window: it builds its own controls, loads a simulation result and a
 * measurement file into `model_`, lists the displayed curves and their statistics in two grids,
 * and draws the plot on its own canvas. `UpdateOptions` resets every control while `refreshing_`
 * is set, so the change handlers stay quiet. It then reads the result file with the reader that
 * fits the simulator and hands the result to `LoadSource`, which fills the signal list. Adding a
 * curve refreshes the grids through `ShowRows` and redraws through `UpdateGraph`. Redraws and
 * refills return early once `model_.BuffersReleased` is set. The FFT and Specgram buttons work
 * only after their windows connect a show function.
 */
#include "viewers/D_DDP.h"

#include "platform/form_builder.h"
#include "plot/own_canvas_interaction.h"
#include "platform/window_registry.h"
#include "schematic/tables.h"
#include "simresults/result_readers.h"
#include "spice/netlist/netlist_writer.h"
#include "spice/run/simulation_command.h"
#include "spice/run/simulator.h"
#include "spice/run/simulator_config.h"
#include "util/eng_number.h"
#include "util/file_io.h"
#include "util/text_words.h"
#include "viewers/D_Windows.h"

#include <QTimer>

#include <cmath>
#include <functional>

namespace {

// Written into status panel 0 by `LoadSource` when a measurement file cannot be loaded.
constexpr const char* NoMeasurementFile = "No transient measurement result file (.tran) found!";

// The ending of a file name that picks its reader: "txt", "TXT" or "Txt" the
// print table, "raw", "RAW" or "Raw" the raw file; any other none.
bool EndsWithOneOf(const std::string& name, std::initializer_list<const char*> endings) {
    // Only the last three characters are compared, so a name shorter than three characters never
    // matches and an ending of another length never equals them; "run.txt" matches "txt",
    // "run.text" matches nothing.
    for (const char* e : endings)
        if (name.size() >= 3 && name.compare(name.size() - 3, 3, e) == 0) return true;
    return false;
}

}  // namespace

// The status bar takes the bottom, the command panel the right 380 pixels and the paint box the
// rest; the paint box paints through `UpdateGraph`.
TFormDDP::TFormDDP() : Form(nullptr, "FormDDP") {
    SetCaption("Transient analysis");
    SetPosition(plat::FormPosition::MainFormCenter);
    SetClientSize(1180, 720);

    StatusBarDDP = new plat::StatusBar(this, "StatusBarDDP");
    StatusBarDDP->SetAlign(plat::Align::Bottom);
    StatusBarDDP->SetHeight(22);
    StatusBarDDP->AddPanel(600, "Selected signal:");
    StatusBarDDP->AddPanel(50, "Store N points");

    PanelDDPcommand = new plat::Panel(this, "PanelDDPcommand");
    PanelDDPcommand->SetWidth(380);
    PanelDDPcommand->SetAlign(plat::Align::Right);
    PanelDDP = new plat::Panel(this, "PanelDDP");
    PanelDDP->SetAlign(plat::Align::Client);
    PaintBoxDDP = new plat::PaintBox(PanelDDP, "PaintBoxDDP");
    PaintBoxDDP->SetColor(plat::clWhite);
    PaintBoxDDP->SetAlign(plat::Align::Client);
    PaintBoxDDP->OnPaint = [this] { UpdateGraph(); };
    // `UpdateGraph` and `Frame` both draw or measure through `port_`, so it is created on the
    // paint box's canvas before the panels are built.
    port_ = std::make_unique<plat::CanvasPortAdapter>(PaintBoxDDP->Canvas());

    // This comes after the paint box exists, because the display tab hands `PaintBoxDDP` to the
    // canvas controls.
    BuildCommandPanel();

    // Filter index 1 is the text table and 2 the raw file; `UpdateOptions` picks 2 when LTspice is
    // the simulator.
    OpenDialogSimu.Filter = ".txt|*.txt|.raw|*.raw";
    SaveDialogDDP.Filter = ".txt|*.txt";
    OpenDialogMeas.Filter = ".tran|*.tran";
}

void TFormDDP::BuildCommandPanel() {
    plat::FormBuilder b(PanelDDPcommand);
    sbSave = b.AddSpeedButton("sbSave", "Save graph", {6, 6, 84, 28}, [this] { sbSaveClick(); });
    SpeedButtonClear =
        b.AddSpeedButton("SpeedButtonClear", "Clear graph", {94, 6, 84, 28}, [this] { SpeedButtonClearClick(); });
    sbFFT = b.AddSpeedButton("sbFFT", "FFT", {182, 6, 50, 28}, [this] { sbFFTClick(); });
    sbSpecgram = b.AddSpeedButton("sbSpecgram", "Specgram", {236, 6, 70, 28}, [this] { sbSpecgramClick(); });
    sbFFT->setToolTip("Fourier Transform");
    // Enabled once the emission window and the spectrogram connect themselves.
    sbFFT->SetEnabled(false);
    sbSpecgram->SetEnabled(false);
    sbClose = b.AddSpeedButton("sbClose", "Close", {310, 6, 64, 28}, [this] { sbCloseClick(); });

    // The command panel's second part, a tab control with its tabs on the left: the parameter tab
    // and the display tab.
    PageControl = new plat::PageControl(PanelDDPcommand, "PageControl");
    PageControl->SetBounds(4, 40, 372, 650);
    PageControl->SetTabPosition(plat::TabPosition::Left);
    TabParam = new plat::TabSheet(PageControl, "TabParam", "Parameters");
    TabDisplay = new plat::TabSheet(PageControl, "TabDisplay", "Display");
    BuildParameterTab();
    BuildDisplayTab();
}

// Builds two file groups, one for the simulation and one for the measurement, each with an edit, a
// browse button, a signal list and an add button. Below them come the curve and statistics grids,
// the memo buttons and the level, ratio and skip settings for the statistics.
void TFormDDP::BuildParameterTab() {
    plat::FormBuilder b(TabParam);
    GroupBoxSimu = b.Add<plat::GroupBox>("GroupBoxSimu", "Simulation Data", {4, 4, 336, 86});
    // Each group is made the builder's target with `On` while its controls are added, and
    // `TabParam` is made the target again before the next group.
    b.On(GroupBoxSimu);
    EditDataSimu = b.AddEdit("EditDataSimu", {8, 22, 286, 24});
    sbDataSimu = b.AddSpeedButton("sbDataSimu", "...", {298, 22, 30, 24}, [this] { sbDataSimuClick(); });
    sbDataSimu->setToolTip("Open simulation file");
    b.AddLabel("LabelSignalSimu", "Signals:", {8, 57});
    // The signal lists are drop-down lists, so only names that `LoadSource` added can be chosen;
    // the chosen index plus one is the signal number passed to the add methods.
    ComboBoxChooseNode = new plat::ComboBox(GroupBoxSimu, "ComboBoxChooseNode", plat::ComboStyle::DropDownList);
    ComboBoxChooseNode->SetBounds(70, 52, 170, 26);
    sbAddSimu = b.AddSpeedButton("sbAddSimu", "Add Simu", {246, 52, 82, 26}, [this] { sbAddSimuClick(); });

    b.On(TabParam);
    GroupBoxMeas = b.Add<plat::GroupBox>("GroupBoxMeas", "Measurement Data", {4, 94, 336, 86});
    b.On(GroupBoxMeas);
    EditDataMeas = b.AddEdit("EditDataMeas", {8, 22, 286, 24});
    sbDataMeas = b.AddSpeedButton("sbDataMeas", "...", {298, 22, 30, 24}, [this] { sbDataMeasClick(); });
    b.AddLabel("LabelSignalMeas", "Signals:", {8, 57});
    ComboBoxChooseMeas = new plat::ComboBox(GroupBoxMeas, "ComboBoxChooseMeas", plat::ComboStyle::DropDownList);
    ComboBoxChooseMeas->SetBounds(70, 52, 170, 26);
    btnAddMeasure = b.AddButton("btnAddMeasure", "Add Meas", {246, 52, 82, 26}, [this] { btnAddMeasureClick(); });

    b.On(TabParam);
    b.AddLabel("Label1", "Displayed curves", {6, 188});
    StringGridDisplay = new plat::StringGrid(TabParam, "StringGridDisplay");
    StringGridDisplay->SetBounds(4, 206, 336, 140);
    b.AddLabel("Label4", "Statistics", {6, 352});
    StringGridStat = new plat::StringGrid(TabParam, "StringGridStat");
    StringGridStat->SetBounds(4, 370, 336, 140);
    for (plat::StringGrid* g : {StringGridDisplay, StringGridStat}) g->SetDefaultRowHeight(20);
    // These three buttons get no click action here; `SayNoMemoCurves` attaches the notice they
    // show.
    sbMem1 = b.AddSpeedButton("sbMem1", "Memo 1", {4, 514, 70, 24});
    sbMem2 = b.AddSpeedButton("sbMem2", "Memo 2", {78, 514, 70, 24});
    sbClear = b.AddSpeedButton("sbClear", "Remove", {152, 514, 70, 24});
    for (plat::SpeedButton* memo : {sbMem1, sbMem2, sbClear}) SayNoMemoCurves(memo);

    b.AddLabel("Label8", "Parameters:", {6, 546});
    b.AddLabel("Label6", "'0' level (V)", {6, 568});
    EditLowLevel = b.AddEdit("EditLowLevel", {90, 564, 70, 24});
    b.AddLabel("Label9", "'1' level (V)", {6, 596});
    EditHighLevel = b.AddEdit("EditHighLevel", {90, 592, 70, 24});
    RadioGroupTrTfRatio = b.Add<plat::RadioGroup>("RadioGroupTrTfRatio", "Ratio Tr/Tf ", {170, 542, 90, 70});
    RadioGroupTrTfRatio->Items().Add("10/90%");
    RadioGroupTrTfRatio->Items().Add("20/80%");
    b.AddLabel("Label2", "Skip (ns):", {266, 546});
    // The skip time is typed in nanoseconds; `StatSettings` multiplies it by 1e-9.
    EditSkip = b.AddEdit("EditSkip", {266, 564, 70, 24}, "0");
    sbRefreshStat = b.AddSpeedButton("sbRefreshStat", "Refresh", {266, 592, 70, 24}, [this] { RefreshStat(); });
    // Picking a ratio recomputes the statistics, but not while `UpdateOptions` resets the index to
    // 0 under `refreshing_`.
    RadioGroupTrTfRatio->OnClick = [this] {
        if (!refreshing_) RefreshStat();
    };
}

// Builds the display mode and quantity choices and two axis groups of scale, shift and bound
// controls. It adds the zoom buttons, wires all of these to the canvas controls and then adds the
// show check boxes, the averaging filter and the print mode.
void TFormDDP::BuildDisplayTab() {
    plat::FormBuilder b(TabDisplay);
    RadioGroupModeDisplay = b.Add<plat::RadioGroup>("RadioGroupModeDisplay", "Display mode", {4, 4, 160, 70});
    RadioGroupModeDisplay->Items().Add("Time domain");
    RadioGroupModeDisplay->Items().Add("Pdf");
    b.AddLabel("Label7", "Quantity to Display", {172, 8});
    ComboBoxQuantity = new plat::ComboBox(TabDisplay, "ComboBoxQuantity", plat::ComboStyle::DropDownList);
    ComboBoxQuantity->SetBounds(172, 28, 160, 26);
    // The order of `DDPQuantityNames` gives the index that `ReadControls` stores in
    // `model_.Quantity`.
    for (const char* q : DDPQuantityNames) ComboBoxQuantity->Items().Add(q);

    // The two axis groups: four scale and shift buttons, then the two bound edits.
    struct AxisButton {
        plat::SpeedButton** button;
        const char *name, *caption, *hint;
    };
    struct AxisGroup {
        const char *name, *caption;
        int top;
        AxisButton buttons[4];
        const char* labels[2][2];
        plat::Edit** edits[2];
        const char* editNames[2];
    };
    // The Y group lists its Max edit before its Min edit, and the X group lists From before To.
    // The screen order of each group's edits follows these lists.
    const AxisGroup groups[] = {
        {"GroupYaxisTime", "Y Axis", 80,
         {{&sbVoltSmall, "sbVoltSmall", "Y -", "Smaller Y Scale"},
          {&sbVoltLarge, "sbVoltLarge", "Y +", "Larger Y Scale"},
          {&sbShiftUp, "sbShiftUp", "Up", "Shift up"},
          {&sbShiftDown, "sbShiftDown", "Down", "Shift bottom"}},
         {{"LabelYFrom", "Max (V) :"}, {"LabelYto", "Min (V) :"}}, {&EditYmax, &EditYmin}, {"EditYmax", "EditYmin"}},
        {"GroupXaxisTime", "X axis", 176,
         {{&sbTimeLarge, "sbTimeLarge", "X +", "Smaller X scale"},
          {&sbTimeSmall, "sbTimeSmall", "X -", "Larger X Scale"},
          {&sbShiftLeft, "sbShiftLeft", "Left", "Shift left"},
          {&sbShiftRight, "sbShiftRight", "Right", "Shift right"}},
         {{"LabelXFrom", "From (s) :"}, {"LabelXStop", "To (s) :"}}, {&EditXmin, &EditXmax}, {"EditXmin", "EditXmax"}},
    };
    // Each group box sits on the tab with its four buttons in a row 44 pixels apart and its two
    // labelled edits 32 pixels apart. For example, the fourth button starts at x = 8 + 44 × 3 =
    // 140.
    for (const AxisGroup& g : groups) {
        b.On(TabDisplay);
        b.On(b.Add<plat::GroupBox>(g.name, g.caption, {4, g.top, 336, 90}));
        for (int i = 0; i < 4; ++i) {
            const AxisButton& bt = g.buttons[i];
            *bt.button = b.AddSpeedButton(bt.name, bt.caption, {8 + 44 * i, 22, 42, 26});
            (*bt.button)->setToolTip(bt.hint);
        }
        for (int i = 0; i < 2; ++i) {
            b.AddLabel(g.labels[i][0], g.labels[i][1], {190, 26 + 32 * i});
            *g.edits[i] = b.AddEdit(g.editNames[i], {250, 22 + 32 * i, 78, 24});
        }
    }

    b.On(TabDisplay);
    b.AddLabel("Label3", "Zoom:", {6, 280});
    sbzoomin = b.AddSpeedButton("sbzoomin", "In", {50, 274, 50, 26});
    sbzoomin->setToolTip("Zoom In (x2)");
    sbzoomout = b.AddSpeedButton("sbzoomout", "Out", {104, 274, 50, 26});
    sbzoomout->setToolTip("Zoom Out (/2)");
    sbZoomCustom = b.AddSpeedButton("sbZoomCustom", "Custom", {158, 274, 60, 26});
    sbZoomCustom->setToolTip("Zoom in custom");
    // This call needs every axis edit, axis button and zoom button already made, so it comes after
    // the zoom buttons and before the rest.
    BuildPlotControls();
    sbAutoFit = b.AddSpeedButton("sbAutoFit", "Auto Fit", {222, 274, 70, 26}, [this] { sbAutoFitClick(); });

    plat::GroupBox* show = b.Add<plat::GroupBox>("GroupDisplay", "Show", {4, 308, 336, 120});
    b.On(show);
    CheckSimu = b.AddCheck("CheckSimu", "Simulation curves", {8, 22, 170, 22});
    CheckMeasure = b.AddCheck("CheckMeasure", "Measurement curves", {8, 46, 170, 22});
    CheckMemo1 = b.AddCheck("CheckMemo1", "Memo curve 1", {8, 70, 170, 22});
    CheckMemo2 = b.AddCheck("CheckMemo2", "Memo curve 2", {8, 94, 170, 22});
    // These four buttons are created only to carry the no-memo notice.
    for (plat::SpeedButton* memo : {b.AddSpeedButton("sbSimuToMemo1", "Simu > Memo 1", {184, 20, 140, 22}),
                                    b.AddSpeedButton("sbSimuToMemo2", "Simu > Memo 2", {184, 44, 140, 22}),
                                    b.AddSpeedButton("sbMeasureToMemo1", "Meas > Memo 1", {184, 68, 140, 22}),
                                    b.AddSpeedButton("sbMeasureToMemo2", "Meas > Memo 2", {184, 92, 140, 22})})
        SayNoMemoCurves(memo);

    b.On(TabDisplay);
    plat::GroupBox* avg = b.Add<plat::GroupBox>("GroupBoxAvg", "Averaging filter", {4, 434, 336, 56});
    b.On(avg);
    CheckBoxAvgFilter = b.AddCheck("CheckBoxAvgFilter", "Enable avg.", {8, 24, 110, 22});
    b.AddLabel("Label5", "Nb samples", {130, 27});
    EditAvgFilterNb = b.AddEdit("EditAvgFilterNb", {210, 22, 60, 24}, "11");

    b.On(TabDisplay);
    sbPrintMode = b.AddSpeedButton("sbPrintMode", "Print Mode", {4, 498, 100, 28}, [this] {
        // Only the model's print flag changes; `UpdateGraph` returns without drawing once the
        // buffers are released.
        model_.PrintModeDDP = !model_.PrintModeDDP;
        UpdateGraph();
    });

    RadioGroupModeDisplay->OnClick = [this] { RadioGroupModeDisplayClick(); };
    ComboBoxQuantity->OnChange = [this] { ComboBoxQuantityChange(); };
    // Ignored during a reset or after release. The controls are read first so that the filter
    // switch and its sample count reach the model before the tables are refilled.
    auto refill = [this] {
        if (refreshing_ || model_.BuffersReleased) return;
        ReadControls();
        model_.ReFillTabGraph();
        UpdateGraph();
    };
    CheckBoxAvgFilter->OnClick = refill;
    EditAvgFilterNb->OnKeyDown = [refill](int& key, plat::ShiftState) {
        // Only Enter (key 13) applies a new sample count; typing alone changes nothing.
        if (key == 13) refill();
    };
}

// The edits and buttons of the plot's window and its mouse, on the model's
// window and ladder steps.
void TFormDDP::BuildPlotControls() {
    // Each axis gets its lower and upper bound edits, its four buttons, the model's scale step
    // that they change, the message for an unreadable bound and the two bound names. The Y axis
    // also passes Min before Max, matching the X axis.
    OwnCanvasControls::Setup s;
    s.Box = PaintBoxDDP;
    s.X = {EditXmin, EditXmax, sbTimeLarge, sbTimeSmall, sbShiftLeft, sbShiftRight, &model_.ScaleStepX,
           "Invalid time.", "From (s)", "To (s)"};
    s.Y = {EditYmin, EditYmax, sbVoltLarge, sbVoltSmall, sbShiftDown, sbShiftUp, &model_.ScaleStepY,
           "Invalid amplitude.", "Min (V)", "Max (V)"};
    s.Zoom = {sbzoomin, sbzoomout, sbZoomCustom};
    s.Frame = [this] { return Frame(); };
    s.SetFrame = [this](const OwnCanvasFrame& f) { SetFrame(f); };
    s.Redraw = [this] { UpdateGraph(); };
    s.UserWindow = [this](bool x, bool y) { UserWindow(x, y); };
    // A typed bound recomputes the grid step of the typed axis only and passes `typed`, so
    // `UserWindow` skips rereading the controls.
    s.BoundTyped = [this](bool x) { UserWindow(x, !x, true); };
    s.Status = OwnCanvasStatusPanels(StatusBarDDP, 0, 1);
    s.ZoomCentreY = [this](double y) {
        // The zoom centre reads as an engineering number in time mode and with three decimals in
        // the probability-density mode.
        return model_.DisplayModeName == "Time" ? FormatEngValue(y, 2) : FormatTrimmedDecimals(y, 3);
    };
    // Only the simulation's shown flag counts here; measurement curves alone do not make the plot
    // count as having curves.
    s.HasCurves = [this] { return model_.Simu.CurvesShown; };
    s.PointText = [](Point2DType p) { return "(" + FormatEngValue(p.x, 3) + " ; " + FormatEngValue(p.y, 3) + ")"; };
    s.ReadOutRightOffset = 5;
    controls_ = std::make_unique<OwnCanvasControls>(std::move(s));
}

// Empty when the configured simulator is not found, which `UpdateOptions` treats as a missing
// result.
std::string TransientResultFile() {
    const std::string& simulator = SimSettings().SimulatorName;
    return FindSimulator(simulator) ? ResultFilePath(Sch().CurrentFileName, simulator) : std::string();
}

// Does nothing when no window is registered under this name. Otherwise the window is refreshed
// before `ShowModal`, so it opens with the file already loaded.
void OpenTransientWindow(const std::string& resultFile) {
    TFormDDP* w = plat::Registry().Get<TFormDDP>("FormDDP");
    if (!w) return;
    w->UpdateOptions(resultFile);
    w->ShowModal();
}

// The memo buttons keep their places, but the window has no memo curves: a
// press says so instead of doing nothing.
void TFormDDP::SayNoMemoCurves(plat::SpeedButton* button) {
    // The button pointer is captured, so each button quotes its own caption in panel 0, and panel
    // 1 is cleared.
    button->OnClick = [this, button] {
        ShowStatus({Quoted(button->Caption()) + ": this window keeps no memo curves.", ""});
    };
}

void TFormDDP::ShowStatus(const DDPStatus& s) {
    StatusBarDDP->SetPanelText(0, s.Panel0);
    StatusBarDDP->SetPanelText(1, s.Panel1);
}

void TFormDDP::ResetLists() {
    // Thirteen rows: a header row and twelve curve rows. The columns take 72 + 5 × 48 = 312 pixels
    // of the grid's 336.
    StringGridStat->SetRowCount(13);
    StringGridStat->SetColCount(6);
    StringGridStat->ClearCells();
    const char* statHeaders[] = {"Signal", "Avg.", "Std dev.", "Min.", "Max.", "Nb."};
    for (int c = 0; c < 6; ++c) StringGridStat->SetCells(c, 0, statHeaders[c]);
    // Six columns inside the grid beside its vertical scroll bar.
    StringGridStat->SetColWidths(0, 72);
    for (int c = 1; c < 6; ++c) StringGridStat->SetColWidths(c, 48);
    StringGridDisplay->SetRowCount(13);
    StringGridDisplay->SetColCount(2);
    StringGridDisplay->ClearCells();
    StringGridDisplay->SetCells(0, 0, "Number");
    StringGridDisplay->SetCells(1, 0, "Name");
    StringGridDisplay->SetColWidths(0, 60);
    StringGridDisplay->SetColWidths(1, 250);
}

void TFormDDP::ShowRows() {
    // The number column is filled only up to the displayed row count, while the name column takes
    // whatever `RowName` gives for each row.
    const int rows = model_.DisplayedRows();
    for (int n = 1; n < StringGridDisplay->RowCount(); ++n) {
        StringGridDisplay->SetCells(0, n, n <= rows ? std::to_string(n) : std::string());
        StringGridDisplay->SetCells(1, n, model_.RowName(n));
    }
    // The value columns of the statistics list are written by its statistics.
    for (int n = 1; n < StringGridStat->RowCount(); ++n) StringGridStat->SetCells(0, n, model_.RowName(n));
    RefreshStringGridStat();
}

// Grid row n shows `rows[n - 1]`, and rows beyond the vector are blanked; with two statistics
// rows, grid rows 3 to 12 are cleared.
void TFormDDP::RefreshStringGridStat() {
    ReadControls();
    const std::vector<std::array<std::string, 5>> rows = StatGridRows(model_);
    for (int n = 1; n < StringGridStat->RowCount(); ++n)
        for (int c = 1; c <= 5; ++c)
            StringGridStat->SetCells(c, n, n <= static_cast<int>(rows.size()) ? rows[n - 1][c - 1] : std::string());
}

void TFormDDP::UpdateOptions(const std::string& myfileName) {
    // The model is acquired and any zoom is stopped and forgotten before the controls are reset.
    model_.Acquire();
    controls_->StopZoom();
    controls_->ForgetZoom();
    // While this is set, the ratio, display-mode, quantity and filter handlers ignore the resets
    // below.
    refreshing_ = true;
    PageControl->SetActivePage(TabParam);
    ShowStatus({});
    ComboBoxChooseNode->Items().Clear();
    ComboBoxChooseMeas->Items().Clear();
    ComboBoxQuantity->SetItemIndex(0);
    RadioGroupModeDisplay->SetItemIndex(0);
    ResetLists();
    for (plat::CheckBox* c : {CheckSimu, CheckMeasure, CheckMemo1, CheckMemo2}) c->SetChecked(true);
    EditSkip->SetText("0");
    EditLowLevel->SetText("");
    EditHighLevel->SetText("");
    RadioGroupTrTfRatio->SetItemIndex(0);
    EditDataSimu->SetText("");
    EditDataMeas->SetText("");
    refreshing_ = false;

    const std::string& simulator = SimSettings().SimulatorName;
    const bool ltspice = simulator == SimLTSpice;
    OpenDialogSimu.FilterIndex = ltspice ? 2 : 1;

    // A file the simulator is still writing, or one an earlier run left, is not
    // taken for the result of the last simulation.
    const ResultFileState state = myfileName.empty() ? ResultFileState::Missing : CheckResultFile(myfileName);
    // This missing-result failure stays unless the file is ready and the simulator is WinSpice,
    // ngspice or LTspice; `LoadSource` then reports it.
    SimResult r = FailedResult(ResultStatus::Missing, NoTransientResultMessage);
    if (state == ResultFileState::Ready) {
        if (simulator == SimWinSpice || simulator == SimNgspice)
            r = ReadTranTxtSimuFile(myfileName);
        else if (ltspice)
            r = ReadTranRawSimuFile(myfileName);
    }
    // Runs even for a failed read, so the grids are redrawn. Panel 0 is then replaced below when
    // the file is running, stale or the result of a drawing never saved.
    LoadSource(DDPSourceKind::Simu, r, myfileName);
    // The result of a drawing never saved is named as such.
    if (state == ResultFileState::Running || state == ResultFileState::Stale ||
        (state == ResultFileState::Missing && IsUnsavedDrawingResult(myfileName)))
        StatusBarDDP->SetPanelText(0, ResultFileProblem(myfileName));

    // A single signal is shown at once as curve 1; with more signals the plot is only redrawn and
    // the user picks one.
    if (model_.Simu.NbSignals == 1)
        AddSimuCurve(1);
    else
        UpdateGraph();
}

// On a failed load the grids are reshown and panel 0 carries the message, with nothing else
// touched. On success the old displayed curves of that source are removed, its statistics
// computed, the file name and signal names listed, and the quantity reset to 0 in both the list
// and the model.
void TFormDDP::LoadSource(DDPSourceKind k, const SimResult& r, const std::string& fileName) {
    const bool simu = k == DDPSourceKind::Simu;
    if (!model_.Load(k, r)) {
        ShowRows();
        StatusBarDDP->SetPanelText(0, simu ? std::string(NoTransientResultMessage) : NoMeasurementFile);
        return;
    }
    RemoveCurves(k);
    ComputeSourceStatistics(model_.Source(k), StatSettings());
    const DDPSource& src = model_.Source(k);
    // Panel 1 carries the number of curves found, passed through `WithCutNote` together with the
    // read result.
    ShowStatus({fileName + " read.", WithCutNote(r, std::to_string(src.NbSignals) + " curves found.")});
    (simu ? EditDataSimu : EditDataMeas)->SetText(fileName);
    plat::ComboBox* combo = simu ? ComboBoxChooseNode : ComboBoxChooseMeas;
    for (const std::string& name : src.SignalNames) combo->Items().Add(name);
    combo->SetItemIndex(0);
    ComboBoxQuantity->SetItemIndex(0);
    model_.Quantity = 0;
}

void TFormDDP::ReadControls() {
    // With no item chosen, `ItemIndex` is -1; it is clamped to the first quantity.
    model_.Quantity = std::max(ComboBoxQuantity->ItemIndex(), 0);
    model_.AvgFilter = CheckBoxAvgFilter->Checked();
    model_.AvgFilterNb = EditAvgFilterNb->Text();
}

// The model decides whether the curve is added. If the displayed count does not change, only a
// non-empty status is shown, and the grids and plot stay as they were.
void TFormDDP::AddCurve(DDPSourceKind k, int numNode) {
    ReadControls();
    plat::ComboBox* combo = k == DDPSourceKind::Simu ? ComboBoxChooseNode : ComboBoxChooseMeas;
    const int before = model_.Source(k).NbDisplayed;
    const DDPStatus s = model_.AddCurve(k, numNode, combo->Text());
    if (!s.Panel0.empty()) ShowStatus(s);
    if (model_.Source(k).NbDisplayed == before) return;
    ShowRows();
    UpdateGraph();
}

void TFormDDP::AddSimuCurve(int numNode) { AddCurve(DDPSourceKind::Simu, numNode); }
void TFormDDP::AddMeasCurve(int numNode) { AddCurve(DDPSourceKind::Meas, numNode); }

// The removal's status is shown last, after the grids and plot are refreshed.
void TFormDDP::RemoveCurves(DDPSourceKind k) {
    const DDPStatus s = model_.RemoveDisplayedCurves(k);
    ShowRows();
    UpdateGraph();
    ShowStatus(s);
}

void TFormDDP::RemoveSimuDisplayedCurves() { RemoveCurves(DDPSourceKind::Simu); }
void TFormDDP::RemoveMeasDisplayedCurves() { RemoveCurves(DDPSourceKind::Meas); }

void TFormDDP::sbAddSimuClick() {
    // List items count from 0 and signal numbers from 1, hence the plus one.
    if (ComboBoxChooseNode->ItemIndex() >= 0) AddSimuCurve(ComboBoxChooseNode->ItemIndex() + 1);
}

void TFormDDP::btnAddMeasureClick() {
    if (ComboBoxChooseMeas->ItemIndex() >= 0) AddMeasCurve(ComboBoxChooseMeas->ItemIndex() + 1);
}

// The ending picks the reader, and any other ending leaves a not-valid failure for `LoadSource` to
// report. The signal list is cleared first, so a failed file leaves it empty.
void TFormDDP::sbDataSimuClick() {
    if (!OpenDialogSimu.Execute() || !FileExists(OpenDialogSimu.FileName)) return;
    const std::string name = OpenDialogSimu.FileName;
    ComboBoxChooseNode->Items().Clear();
    SimResult r = FailedResult(ResultStatus::NotValid, NoTransientResultMessage);
    if (EndsWithOneOf(name, {"txt", "TXT", "Txt"}))
        r = ReadTranTxtSimuFile(name);
    else if (EndsWithOneOf(name, {"raw", "RAW", "Raw"}))
        r = ReadTranRawSimuFile(name);
    EditDataSimu->SetText(name);
    LoadSource(DDPSourceKind::Simu, r, name);
}

// The measurement file is read with `ReadTranFile` whatever its ending.
void TFormDDP::sbDataMeasClick() {
    if (!OpenDialogMeas.Execute() || !FileExists(OpenDialogMeas.FileName)) return;
    const std::string name = OpenDialogMeas.FileName;
    ComboBoxChooseMeas->Items().Clear();
    EditDataMeas->SetText(name);
    LoadSource(DDPSourceKind::Meas, ReadTranFile(name), name);
}

void TFormDDP::sbCloseClick() {
    // The model is released before the window closes.
    model_.Release();
    Close();
}

// An empty function disables the FFT button again.
void TFormDDP::ConnectEmissionWindow(std::function<void()> show) {
    showEmission_ = std::move(show);
    sbFFT->SetEnabled(static_cast<bool>(showEmission_));
}

void TFormDDP::sbFFTClick() {
    if (!showEmission_) return;
    // This window is closed, releasing its model, before the emission window is shown.
    sbCloseClick();
    showEmission_();
}

void TFormDDP::ConnectSpectrogramWindow(std::function<void()> show) {
    showSpectrogram_ = std::move(show);
    sbSpecgram->SetEnabled(static_cast<bool>(showSpectrogram_));
}

void TFormDDP::sbSpecgramClick() {
    if (!showSpectrogram_) return;
    // As with the FFT button, this window closes before the spectrogram is shown.
    sbCloseClick();
    showSpectrogram_();
}

// The bounds of all curves are found first. With user axes, the window comes from the four edits;
// otherwise the automatic bounds are written into them, time in engineering form and amplitude
// with two decimals.
void TFormDDP::UpdateGraph() {
    if (model_.BuffersReleased) return;
    ReadControls();
    model_.Recherche_Bornes_All_Courbes();
    if (model_.UserChangeAxis) {
        model_.GraphXmin = ParseEngValue(EditXmin->Text());
        model_.GraphXmax = ParseEngValue(EditXmax->Text());
        model_.GraphYmin = ParseEngValue(EditYmin->Text());
        model_.GraphYmax = ParseEngValue(EditYmax->Text());
    } else {
        model_.SetGraphBornes();
        EditXmin->SetText(FormatEngValue(model_.GraphXmin, 2));
        EditXmax->SetText(FormatEngValue(model_.GraphXmax, 2));
        EditYmin->SetText(FormatFixed(model_.GraphYmin, 2));
        EditYmax->SetText(FormatFixed(model_.GraphYmax, 2));
    }
    const OwnCanvasFrame frame = Frame();
    const bool drawn = DrawOwnCanvasPlot(*port_, frame, {model_.GridStepX, model_.GridStepY}, model_.PlotCurves(),
                                         model_.PlotStyle());
    if (drawn) return;
    // A failed drawing puts both scale steps back to 1.
    model_.ScaleStepX = model_.ScaleStepY = 1;
    // The message waits until the drawing has ended; once per scale problem.
    if (scaleMessagePending_) return;
    scaleMessagePending_ = true;
    // The message box is queued on a zero-delay timer so it opens after the paint.
    // `scaleMessagePending_` keeps a second failure from queuing another box until the first one
    // runs.
    QTimer::singleShot(0, this, [this] {
        scaleMessagePending_ = false;
        plat::MessageBox("Scale Problem", "Warning", MB_OKCANCEL | MB_ICONQUESTION);
    });
}

DDPStatSettings TFormDDP::StatSettings() const {
    DDPStatSettings s;
    // For example, "5" in the skip edit gives a skip time of 5e-9 seconds.
    s.SkipTime = ParseEngValue(EditSkip->Text()) * 1e-9;
    // Typed levels are used only when both edits hold numbers; otherwise `Levels` keeps its
    // default.
    if (IsNumberText(EditLowLevel->Text()) && IsNumberText(EditHighLevel->Text()))
        s.Levels = TypedLevels{ParseEngValue(EditLowLevel->Text()), ParseEngValue(EditHighLevel->Text())};
    s.Ratio2080 = RadioGroupTrTfRatio->ItemIndex() == 1;
    return s;
}

// For the simulation, the filtered tables are refilled when averaging is on. The displayed curves
// are removed, the statistics recomputed and the chosen signal added again. The measurement
// follows the same steps without the refill or the level write-back.
void TFormDDP::RefreshStat() {
    if (model_.BuffersReleased) return;
    ReadControls();
    const DDPStatSettings settings = StatSettings();
    DDPSource& simu = model_.Simu;
    if (simu.Loaded && simu.NbSignals > 0) {
        if (CheckBoxAvgFilter->Checked()) model_.ReFillTabGraph();
        RemoveSimuDisplayedCurves();
        ComputeSourceStatistics(simu, settings);
        if (ComboBoxChooseNode->ItemIndex() >= 0) AddSimuCurve(ComboBoxChooseNode->ItemIndex() + 1);
        // The levels found for the first signal are written back, so the next refresh uses them as
        // typed levels.
        EditLowLevel->SetText(FormatEngValue(simu.Carac[0].LowLevel, 2));
        EditHighLevel->SetText(FormatEngValue(simu.Carac[0].HighLevel, 2));
    } else {
        StatusBarDDP->SetPanelText(0, std::string(NoTransientResultMessage));
    }
    DDPSource& meas = model_.Meas;
    if (meas.Loaded && meas.NbSignals > 0) {
        RemoveMeasDisplayedCurves();
        ComputeSourceStatistics(meas, settings);
        if (ComboBoxChooseMeas->ItemIndex() >= 0) AddMeasCurve(ComboBoxChooseMeas->ItemIndex() + 1);
    }
}

// A change of display mode or quantity: automatic bounds, every display table
// refilled (measured curves too) and the statistics of the quantity shown.
void TFormDDP::DisplayChanged() {
    if (refreshing_ || model_.BuffersReleased) return;
    ReadControls();
    model_.UserChangeAxis = false;
    // The second choice is stored as "DDP", the first as "Time"; the zoom read-out compares
    // against "Time".
    model_.DisplayModeName = RadioGroupModeDisplay->ItemIndex() == 1 ? "DDP" : "Time";
    model_.Recherche_Bornes_All_Courbes();
    model_.SetGraphBornes();
    model_.ReFillTabGraph();
    RefreshStringGridStat();
    UpdateGraph();
}

void TFormDDP::RadioGroupModeDisplayClick() { DisplayChanged(); }
void TFormDDP::ComboBoxQuantityChange() { DisplayChanged(); }

void TFormDDP::SpeedButtonClearClick() {
    // Both sources' counts and shown flags are cleared before the rows are emptied.
    for (DDPSource* s : {&model_.Simu, &model_.Meas}) {
        s->NbDisplayed = 0;
        s->CurvesShown = false;
    }
    model_.RemoveDisplayedCurves(DDPSourceKind::Simu);  // empties the rows
    controls_->StopZoom();
    ShowRows();
    UpdateGraph();
    ShowStatus({"Simulation and measurement curves erased", ""});
}

void TFormDDP::sbSaveClick() {
    // Said before any file is asked for: there is nothing to write.
    if (model_.DisplayedRows() == 0) {
        ShowStatus({"No curves are displayed. Nothing to save !", ""});
        return;
    }
    if (!SaveDialogDDP.Execute()) return;
    const std::string chosen = SaveDialogDDP.FileName;
    // The overwrite question is asked only when the chosen name already exists, and anything but
    // OK cancels the save.
    if (FileExists(chosen) && plat::MessageBox("This file already exist. Will you overwrite it?", "Warning",
                                               MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    // The chosen name's extension is replaced with ".txt", so "run.dat" is written as "run.txt".
    WriteTextFileAtomic(StripExtension(chosen) + ".txt",
                        DisplayedCurvesText(model_, EditDataSimu->Text(), EditDataMeas->Text()));
}

// The plot's numbers stand left of and under its curve area, in margins as wide
// as they are: the drawing and the mouse share this frame.
OwnCanvasFrame TFormDDP::Frame() const {
    const OwnCanvasFrame f{PaintBoxDDP->width(), PaintBoxDDP->height(), model_.GraphXmin, model_.GraphXmax,
                           model_.GraphYmin, model_.GraphYmax};
    // The fitted frame gives the margins the labels need.
    return OwnCanvasFitLabels(*port_, f, {model_.GridStepX, model_.GridStepY}, model_.PlotStyle());
}

// Only the four bounds are copied; the grid steps are set by `UserWindow`.
void TFormDDP::SetFrame(const OwnCanvasFrame& f) {
    model_.GraphXmin = f.Xmin;
    model_.GraphXmax = f.Xmax;
    model_.GraphYmin = f.Ymin;
    model_.GraphYmax = f.Ymax;
}

// The user's window: grid steps of the changed axes, tables refilled, redrawn.
// A typed bound refills the tables only for the time axis, from the controls as
// last read.
void TFormDDP::UserWindow(bool x, bool y, bool typed) {
    // With this flag set, `UpdateGraph` takes the window from the bound edits until a display
    // change or Auto Fit clears it.
    model_.UserChangeAxis = true;
    if (x) model_.GridStepX = OwnCanvasGridStep(model_.GraphXmax - model_.GraphXmin);
    if (y) model_.GridStepY = OwnCanvasGridStep(model_.GraphYmax - model_.GraphYmin);
    if (!typed) ReadControls();
    // A typed Y bound only redraws; every other change also refills the tables.
    if (!typed || x) model_.ReFillTabGraph();
    UpdateGraph();
}

void TFormDDP::sbAutoFitClick() {
    // The user window is dropped and both scale steps reset. The bounds of all curves are
    // recomputed and the tables refilled, and `UpdateGraph` writes the new bounds into the edits.
    model_.UserChangeAxis = false;
    controls_->StopZoom();
    model_.ScaleStepX = model_.ScaleStepY = 1;
    ReadControls();
    model_.Recherche_Bornes_All_Courbes();
    model_.SetGraphBornes();
    model_.ReFillTabGraph();
    UpdateGraph();
}
