// The emission window itself: its frame with the plot, the cursor read-out and
// the pages, the plot's defaults, its refreshing before it is shown, its
// clearing and closing, and the ways to the transient and spectrogram windows.
// The pages live in D_Fourier_input, _spectrum, _display and _limit.
#include "spectrum/emission/D_Fourier.h"

#include "platform/form_builder.h"
#include "platform/window_registry.h"
#include "plot/Graph2D.h"
#include "plot/ui/D_Graph2D.h"
#include "plot/ui/frequency_plot_kit.h"
#include "spectrum/emission/D_Fourier_families.h"
#include "spectrum/spectrogram/D_Sonagram.h"
#include "spice/run/simulation_command.h"
#include "spice/run/simulator_config.h"
#include "util/file_io.h"
#include "viewers/D_DDP.h"

#include <algorithm>

using namespace emission_window;

namespace {

// Point shapes for memorised curves 1 to 5, read as PointForms[k - 1] by the constructor;
// memorised curve 3, for example, gets the third grey and "Triangle".
const char* const PointForms[5] = {"Ellipse", "Carre", "Triangle", "Plus", "Croix"};

// The looks of the window's curves: lines of width 2, points of radius 2.
template <int N>
void Widen(FixedVector<CourbeProperties, N>& looks) {
    // The curve looks are numbered from 1, so the loop runs 1..N inclusive and touches every one
    // of the N looks.
    for (int k = 1; k <= N; ++k) {
        looks(k).CurveWidth = 2;
        looks(k).RayonPoint = 2;
    }
}

}  // namespace

// Builds the window in a fixed order: status bar, right-hand control panel, plot, cursor row,
// pages, dialogs, then the defaults. The defaults come last because
// SetDefaultGraphFourierParameters and the combo filling need graph_ and the page controls to
// exist.
TFormFourier::TFormFourier() : Form(nullptr, "FormFourier") {
    SetCaption("Emission vs. Frequency");
    SetPosition(plat::FormPosition::MainFormCenter);
    SetFontName("Tahoma");
    SetClientSize(1035, 662);

    // Panel 0 (750 wide) carries file and field messages; panel 1 carries the mode text that
    // UpdateOptions sets to "FFT mode.".
    StatusFourier = new plat::StatusBar(this, "StatusFourier");
    StatusFourier->SetAlign(plat::Align::Bottom);
    StatusFourier->SetHeight(22);
    StatusFourier->AddPanel(750);
    StatusFourier->AddPanel(100);

    auto* control = new plat::Panel(this, "PanelControlFourier");
    control->SetWidth(300);
    control->SetAlign(plat::Align::Right);
    auto* plotPanel = new plat::Panel(this, "PanelFourier");
    plotPanel->SetAlign(plat::Align::Client);
    PaintBoxFourier = new plat::PaintBox(plotPanel, "PaintBoxFourier");
    PaintBoxFourier->SetColor(plat::clWhite);
    PaintBoxFourier->SetAlign(plat::Align::Client);
    // graph_ draws through side_, and side_ is told about graph_ by Attach. The destructor
    // detaches before the members go, so side_ holds no pointer to a destroyed graph.
    side_ = std::make_unique<D_Graph2D>(*PaintBoxFourier);
    graph_ = std::make_unique<Graph2D>(side_.get(), 0);
    side_->Attach(graph_.get());
    // The Y title is recomputed on every paint because it depends on the simulated records and on
    // DecibelMode, both of which change without a repaint request of their own.
    PaintBoxFourier->OnPaint = [this] {
        UpdateYAxisTitle();
        graph_->UpdateGraph();
    };
    // The first callback refreshes the bound edits after the plot's mouse zooming or panning; the
    // second copies the cursor texts into the read-only cursor edits.
    ConnectPlotMouse(PaintBoxFourier, *graph_, [this] { UpdateEditBounds(); }, [this] {
        EditCursorX->SetText(graph_->Curseur.PositionTextX);
        EditCursorY->SetText(graph_->Curseur.PositionTextY);
    });
    // When no sweep runs, the buffers are released only if not already freed. sbCloseClick and the
    // page-switching buttons call CloseFourier before Close, so this flag stops a second release.
    OnClose = [this](plat::CloseAction& action) {
        // A running sweep is asked to stop; the window closes on the next try.
        if (sweeping_) {
            receiverCancel_ = true;
            action = plat::CloseAction::None;
            return;
        }
        if (!EmissionBuffersFreed) CloseFourier();
    };

    plat::FormBuilder b(control);
    sbClose = b.AddSpeedButton("sbClose", "Close", {226, 6, 68, 28}, [this] { sbCloseClick(); });
    sbClear = b.AddSpeedButton("sbClear", "Clear", {6, 6, 68, 28}, [this] { ClearFourier(); });
    sbClear->SetHint("Clear Spectral Data");
    sbSpecgram = b.AddSpeedButton("sbSpecgram", "Specgram", {78, 6, 72, 28}, [this] { sbSpecgramClick(); });
    sbSpecgram->SetHint(" (time domain evolution of the spectrum)");
    sbVofT = b.AddSpeedButton("sbVofT", "V(t)", {154, 6, 68, 28}, [this] { sbVofTClick(); });
    sbVofT->SetHint("Fourier Transform");
    b.AddLabel("LabelCursor", "Cursor :", {6, 44});
    EditCursorX = b.AddEdit("EditCursorX", {60, 40, 86, 24});
    LabelUnitCursorX = b.AddLabel("LabelUnitCursorX", "Hz", {150, 44});
    EditCursorY = b.AddEdit("EditCursorY", {180, 40, 76, 24});
    LabelUnitCursorY = b.AddLabel("LabelUnitCursorY", "dB\u00B5V", {260, 44});
    // Read-only: they are written only by the mouse callback above.
    for (plat::Edit* e : {EditCursorX, EditCursorY}) e->SetReadOnly(true);
    // Shown over the cursor read-out while the receiver sweeps.
    sbCancelReceiver = b.AddSpeedButton("sbCancelReceiver", "Cancel", {6, 40, 120, 26}, [this] { sbCancelReceiverClick(); });
    sbCancelReceiver->SetVisible(false);

    // Placed at y 72, under the cursor row, so the Cancel button shares that row and not the
    // pages.
    PageControl = new plat::PageControl(control, "PageControl");
    PageControl->SetBounds(2, 72, 296, 560);
    PageControl->SetTabPosition(plat::TabPosition::Left);
    TabInput = new plat::TabSheet(PageControl, "TabInput", "Input data");
    TabFFT = new plat::TabSheet(PageControl, "TabFFT", "FFT Parameters");
    TabDisplay = new plat::TabSheet(PageControl, "TabDisplay", "Display");
    TabSimuData = new plat::TabSheet(PageControl, "TabSimuData", "Simu Data");
    TabMeasData = new plat::TabSheet(PageControl, "TabMeasData", "Meas Data");
    TabLimits = new plat::TabSheet(PageControl, "TabLimits", "Envelops && Limits");
    BuildInputTab();
    BuildFFTTab();
    BuildDisplayTab();
    StringSimuData = new plat::StringGrid(TabSimuData, "StringSimuData");
    StringMeasData = new plat::StringGrid(TabMeasData, "StringMeasData");
    for (plat::StringGrid* g : {StringSimuData, StringMeasData}) {
        g->SetAlign(plat::Align::Client);
        g->SetDefaultRowHeight(20);
    }
    // The data grid of many thousand points is written when its page is shown.
    PageControl->OnChange = [this] {
        if (PageControl->ActivePage() == TabSimuData) UpdateStringSimuData();
        if (PageControl->ActivePage() == TabMeasData) UpdateStringMeasData();
    };
    BuildLimitTab();

    // The meas dialog takes spectrum tables and transient files; saving offers only .tab.
    OpenDialogDataFile.Filter = ".txt|*.txt|.raw|*.raw";
    OpenDialogMeas.Filter = "Spectrum file (*.tab)|*.tab|Transient file (*.tran)|*.tran";
    SaveDialogSpectrum.Filter = "Spectrum file (*.tab)|*.tab";

    // Creation: the plot's defaults, the "Show" boxes, the memorised curves'
    // looks and the limit table with "Show limit" unchecked.
    SetDefaultGraphFourierParameters();
    for (plat::CheckBox* c : {CheckSimu, CheckMeasure, CheckMemo1}) c->SetChecked(true);
    // Five greys from dark to light for memorised curves 1..5, each with its own point shape.
    const TColor greys[5] = {0x4B4B4B, 0x6A6A6A, 0x949494, 0xACACAC, 0xC3C3C3};
    for (int k = 1; k <= 5; ++k)
        SetCurveLook(graph_->CourbesMemProperties(k), greys[k - 1], "psSolid", true, PointForms[k - 1]);
    Widen(graph_->CourbesMemProperties);
    // The first limit and first category start selected, so the limit combos never hold an empty
    // choice.
    for (const std::string& name : BuiltInLimits().LimitNames()) ComboLimit->Items().Add(name);
    ComboLimit->SetItemIndex(0);
    for (const std::string& name : BuiltInLimits().CategoryNames(1)) ComboLimitCat->Items().Add(name);
    ComboLimitCat->SetItemIndex(0);
    // Left unchecked; UpdateOptions copies this state into the limit curve's visibility each time
    // the window is refreshed.
    CheckLimit->SetChecked(false);
}

TFormFourier::~TFormFourier() { side_->Attach(nullptr); }

// Applies the plot defaults and the window's widened looks to simulated, measured and limit
// curves, then the default windows for the current DecibelMode, then a redraw with those options.
void TFormFourier::SetDefaultGraphFourierParameters() {
    Graph2D& g = *graph_;
    SetFrequencyPlotDefaults(g, "Voltage (dBuV)", "%.2f");
    Widen(g.CourbesSimuProperties);
    Widen(g.CourbesMeasProperties);
    Widen(g.CourbesGabaritProperties);
    SetDottedCursor(g);
    SetDefaultWindows();
    g.RedrawWithDefaultOptions();
}

// Lin X runs 0 to 1e10 Hz in 1e9 steps. Lin Y runs -20..60 in steps of 10 in dB mode and 0..10 in
// steps of 1 in volts. Log X starts at 1e6 Hz. It must follow every change of DecibelMode, as
// sbdBClick does.
void TFormFourier::SetDefaultWindows() {
    Graph2D& g = *graph_;
    g.Window_min_default_Lin_Freq = {0, DecibelMode ? -20.0 : 0.0};
    g.Window_max_default_Lin_Freq = {1e10, DecibelMode ? 60.0 : 10.0};
    g.delta_X_default_Freq = 1e9;
    g.delta_Y_default_Freq = DecibelMode ? 10 : 1;
    g.Window_min_default_Log_Freq = {1e6, 0.1};
    g.Window_max_default_Log_Freq = {1e10, DecibelMode ? 60.0 : 10.0};
}

// Resets the window to a fresh state each time it opens. Simulated and measured curves, their
// records and the measured data are cleared, and the memorised curves are kept. The display
// returns to dB with log X and lin Y, and the current schematic's transient result is read again.
void TFormFourier::UpdateOptions() {
    store_.Acquire();
    EditDataSimu->SetText("");
    EditDataMeas->SetText("");
    store_.SimuLoaded = false;
    store_.Spectrum().TransformDone = false;
    // The memorised curves stay; they are shown in dBuV again like every curve.
    if (!DecibelMode) graph_->ConvertAllCourbeSourcedB(true, 20, 1e6);
    graph_->RemoveAllCourbe(Simu);
    graph_->RemoveAllCourbe(Meas);
    simu_.clear();
    meas_.clear();
    measured_ = MeasuredData();
    ComboBoxChooseSignalMeas->Items().Clear();
    ComboBoxChooseResoMeas->Items().Clear();

    FillResoList(FFTSizeList(SignalCapacity));
    EditSkip->SetText("0");
    EditSkipMeas->SetText("0");
    ComboWindow->SetItemIndex(0);
    SetReceiverDefaults();
    StatusFourier->SetPanelText(0, "");
    StatusFourier->SetPanelText(1, "");
    PageControl->SetActivePageIndex(0);
    PageControlFFT->SetActivePageIndex(0);
    StatusFourier->SetPanelText(1, "FFT mode.");
    GroupBoxFFTParamMeas->SetVisible(false);
    GroupBoxReceiverParamMeas->SetVisible(false);

    SelectedCurveRow = 0;
    sbLinY->SetDown(true);
    sbLogX->SetDown(true);
    // Set before SetDefaultGraphFourierParameters, so that SetDefaultWindows picks the dB windows.
    DecibelMode = true;
    sbdB->SetDown(true);
    SetDefaultGraphFourierParameters();
    ShowDecibelTexts();
    LabelUnitCursorX->SetCaption("Hz");
    StopZoom();
    for (plat::CheckBox* c : {CheckSimu, CheckMeasure, CheckMemo1}) c->SetChecked(true);
    RedrawLimit();

    // The file is read only when it is not still being written, is named and exists. Otherwise
    // panel 0 is given the problem text.
    const std::string file = TransientResultFile();
    const std::string busy = ResultStillWritten(file);
    if (!busy.empty()) StatusFourier->SetPanelText(0, busy);
    if (busy.empty() && !file.empty() && FileExists(file)) {
        EditDataSimu->SetText(file);
        // Raw reading is chosen when the configured simulator is LTSpice. SkipSimu runs only after
        // a successful read, and curves are added only when both succeed.
        if (ReadSimuFile(file, SimSettings().SimulatorName == SimLTSpice) && SkipSimu(file)) {
            ShowReceiverDefaults(true, store_.Simu(), 3);
            // One "Simu" curve per signal, stopping at EmissionFamilyCapacity; AddSimu reads the
            // signal from the combo, so the combo is moved first and reset to the first signal
            // afterwards.
            for (int s = 0; s < std::min(store_.SignalCount(), EmissionFamilyCapacity); ++s) {
                ComboBoxChooseSignal->SetItemIndex(s);
                AddSimu();
            }
            ComboBoxChooseSignal->SetItemIndex(0);
        }
    } else {
        StatusFourier->SetPanelText(0, ResultFileProblem(file));
    }
    UpdateEditBounds();
    // Envelope point count starts at 6, limited to 2..10.
    EditNbPtsEnvelop->SetText("6");
    UpDownNbPtsEnv->SetMin(2);
    UpDownNbPtsEnv->SetMax(10);
    UpDownNbPtsEnv->SetPosition(6);
    graph_->CourbesGabaritProperties(1).CurveVisible = CheckLimit->Checked();
    // Marks the buffers as in use, so the next close releases them once.
    EmissionBuffersFreed = false;
    Redraw();
}

// Memorised curves survive a clear; only the simulated and measured curves, with their records,
// go.
void TFormFourier::ClearFourier() {
    graph_->RemoveAllCourbe(Simu);
    graph_->RemoveAllCourbe(Meas);
    simu_.clear();
    meas_.clear();
    StopZoom();
    Redraw();
}

// Curves go before the store is released, and the flag is set last so later close paths skip this.
void TFormFourier::CloseFourier() {
    ClearFourier();
    store_.Release();
    measured_ = MeasuredData();
    EmissionBuffersFreed = true;
}

void TFormFourier::sbCloseClick() {
    if (!EmissionBuffersFreed) CloseFourier();
    Close();
}

// The result file name is taken before the buffers are released and handed to the transient
// window; if no such window is registered, this one still closes.
void TFormFourier::sbVofTClick() {
    const std::string file = TransientResultFile();
    if (!EmissionBuffersFreed) CloseFourier();
    Close();
    if (auto* ddp = plat::Registry().Get<TFormDDP>("FormDDP")) {
        ddp->UpdateOptions(file);
        ddp->Show();
    }
}

void TFormFourier::sbSpecgramClick() {
    if (!EmissionBuffersFreed) CloseFourier();
    Close();
    OpenSpectrogramWindow();
}

// UpdateOptions runs before showing, so the window always opens with the current result file; with
// modal true the call returns only when the window is closed.
void OpenEmissionWindow(bool modal) {
    TFormFourier* w = plat::Registry().Get<TFormFourier>("FormFourier");
    if (!w) return;
    w->UpdateOptions();
    if (modal)
        w->ShowModal();
    else
        w->Show();
}
