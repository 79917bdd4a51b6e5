#include "spectrum/emission/D_Fourier.h"

#include "platform/application.h"
#include "platform/form_builder.h"
#include "platform/window_registry.h"
#include "plot/Graph2D.h"
#include "plot/ui/D_Graph2D.h"
#include "plot/ui/frequency_plot_kit.h"
#include "simresults/result_readers.h"
#include "spectrum/spectrogram/D_Sonagram.h"
#include "spice/run/simulation_command.h"
#include "spice/run/simulator_config.h"
#include "util/clock.h"
#include "util/eng_number.h"
#include "util/file_io.h"
#include "util/ui_port.h"
#include "viewers/D_DDP.h"

#include <algorithm>
#include <utility>

namespace {

constexpr const char* Simu = "Simu";
constexpr const char* Meas = "Meas";
constexpr const char* Mem = "Mem";
constexpr const char* Gab = "Gab";
constexpr const char* SkipError = "Error skipping data. No input data loaded !";
constexpr const char* NoCurveMessage = "No curves have been added on the graph. No FFT done.";

const char* const PointForms[5] = {"Ellipse", "Carre", "Triangle", "Plus", "Croix"};

// The looks of the window's curves: lines of width 2, points of radius 2.
template <int N>
void Widen(FixedVector<CourbeProperties, N>& looks) {
    for (int k = 1; k <= N; ++k) {
        looks(k).CurveWidth = 2;
        looks(k).RayonPoint = 2;
    }
}

}  // namespace

TFormFourier::TFormFourier() : Form(nullptr, "FormFourier") {
    SetCaption("Emission vs. Frequency");
    SetPosition(plat::FormPosition::MainFormCenter);
    SetFontName("Tahoma");
    SetClientSize(1035, 662);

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
    side_ = std::make_unique<D_Graph2D>(*PaintBoxFourier);
    graph_ = std::make_unique<Graph2D>(side_.get(), 0);
    side_->Attach(graph_.get());
    PaintBoxFourier->OnPaint = [this] {
        UpdateYAxisTitle();
        graph_->UpdateGraph();
    };
    ConnectPlotMouse(PaintBoxFourier, *graph_, [this] { UpdateEditBounds(); }, [this] {
        EditCursorX->SetText(graph_->Curseur.PositionTextX);
        EditCursorY->SetText(graph_->Curseur.PositionTextY);
    });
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
    for (plat::Edit* e : {EditCursorX, EditCursorY}) e->SetReadOnly(true);
    // Shown over the cursor read-out while the receiver sweeps.
    sbCancelReceiver = b.AddSpeedButton("sbCancelReceiver", "Cancel", {6, 40, 120, 26}, [this] { sbCancelReceiverClick(); });
    sbCancelReceiver->SetVisible(false);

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

    OpenDialogDataFile.Filter = ".txt|*.txt|.raw|*.raw";
    OpenDialogMeas.Filter = "Spectrum file (*.tab)|*.tab|Transient file (*.tran)|*.tran";
    SaveDialogSpectrum.Filter = "Spectrum file (*.tab)|*.tab";

    // Creation: the plot's defaults, the "Show" boxes, the memorised curves'
    // looks and the limit table with "Show limit" unchecked.
    SetDefaultGraphFourierParameters();
    for (plat::CheckBox* c : {CheckSimu, CheckMeasure, CheckMemo1}) c->SetChecked(true);
    const TColor greys[5] = {0x4B4B4B, 0x6A6A6A, 0x949494, 0xACACAC, 0xC3C3C3};
    for (int k = 1; k <= 5; ++k)
        SetCurveLook(graph_->CourbesMemProperties(k), greys[k - 1], "psSolid", true, PointForms[k - 1]);
    Widen(graph_->CourbesMemProperties);
    for (const std::string& name : BuiltInLimits().LimitNames()) ComboLimit->Items().Add(name);
    ComboLimit->SetItemIndex(0);
    for (const std::string& name : BuiltInLimits().CategoryNames(1)) ComboLimitCat->Items().Add(name);
    ComboLimitCat->SetItemIndex(0);
    CheckLimit->SetChecked(false);
}

TFormFourier::~TFormFourier() { side_->Attach(nullptr); }

void TFormFourier::BuildInputTab() {
    plat::FormBuilder b(TabInput);
    struct Group {
        const char *name, *caption;
        int top;
        plat::Edit **file, **skip;
        const char *fileName, *browseName, *comboName, *skipName, *skipButton, *addName, *addCaption, *saveName,
            *saveCaption;
        plat::SpeedButton **browse, **skipClick, **add, **save;
        plat::ComboBox** list;
        std::function<void()> onBrowse, onSkip, onAdd, onSave;
    };
    const Group groups[] = {
        {"GroupBoxSimu", "Simulation input data", 4, &EditDataSimu, &EditSkip, "EditDataSimu", "sbDataSimu",
         "ComboBoxChooseSignal", "EditSkip", "sbSkip", "sbAddSimu", "Add Simu", "sbSaveSimu", "Save Simu", &sbDataSimu,
         &sbSkip, &sbAddSimu, &sbSaveSimu, &ComboBoxChooseSignal, [this] { sbDataSimuClick(); },
         [this] { sbSkipClick(); }, [this] { AddSimu(); }, [this] { sbSaveSimuClick(); }},
        {"GroupBoxMeas", "Measurement input data", 176, &EditDataMeas, &EditSkipMeas, "EditDataMeas", "sbDataMeas",
         "ComboBoxChooseSignalMeas", "EditSkipMeas", "sbSkipMeas", "sbAddMeas", "Add Meas", "sbSaveMeas", "Save Meas",
         &sbDataMeas, &sbSkipMeas, &sbAddMeas, &sbSaveMeas, &ComboBoxChooseSignalMeas, [this] { sbDataMeasClick(); },
         [this] { sbSkipMeasClick(); }, [this] { btnAddMeasureClick(); }, [this] { sbSaveMeasClick(); }},
    };
    for (const Group& g : groups) {
        b.On(TabInput);
        b.On(b.Add<plat::GroupBox>(g.name, g.caption, {4, g.top, 256, 164}));
        *g.file = b.AddEdit(g.fileName, {8, 22, 206, 24});
        *g.browse = b.AddSpeedButton(g.browseName, "...", {218, 22, 30, 24}, g.onBrowse);
        *g.list = new plat::ComboBox(b.Parent(), g.comboName, plat::ComboStyle::DropDownList);
        (*g.list)->SetBounds(8, 54, 240, 26);
        b.AddLabel(std::string("LabelSkip") + g.name, "Skip (ns) : ", {8, 94});
        *g.skip = b.AddEdit(g.skipName, {84, 90, 76, 24}, "0");
        *g.skipClick = b.AddSpeedButton(g.skipButton, "Skip", {166, 90, 82, 24}, g.onSkip);
        *g.add = b.AddSpeedButton(g.addName, g.addCaption, {8, 124, 116, 28}, g.onAdd);
        *g.save = b.AddSpeedButton(g.saveName, g.saveCaption, {132, 124, 116, 28}, g.onSave);
    }
    ComboBoxChooseSignal->OnChange = [] {};
}

void TFormFourier::BuildFFTTab() {
    PageControlFFT = new plat::PageControl(TabFFT, "PageControlFFT");
    PageControlFFT->SetAlign(plat::Align::Client);
    auto* fft = new plat::TabSheet(PageControlFFT, "TabSheetFFT", "FFT");
    auto* receiver = new plat::TabSheet(PageControlFFT, "TabSheetReceiver", "EMI Receiver");

    plat::FormBuilder b(fft);
    b.AddLabel("LabelWindow", "Window :", {8, 12});
    ComboWindow = new plat::ComboBox(fft, "ComboWindow", plat::ComboStyle::DropDownList);
    ComboWindow->SetBounds(80, 8, 150, 26);
    for (const char* w : {"Blackman", "Hamming", "Rectangular"}) ComboWindow->Items().Add(w);
    ComboWindow->SetItemIndex(0);
    ComboWindow->OnChange = [this] { ComboWindowChange(); };
    sbComputeFFT = b.AddSpeedButton("sbComputeFFT", "Compute FFT", {8, 42, 222, 28}, [this] { sbComputeFFTClick(); });
    b.On(b.Add<plat::GroupBox>("GroupBoxFFTParamSimu", "Simulation FFT resolution", {4, 80, 240, 62}));
    ComboBoxChooseReso = new plat::ComboBox(b.Parent(), "ComboBoxChooseReso", plat::ComboStyle::DropDownList);
    ComboBoxChooseReso->SetBounds(8, 24, 150, 26);
    ComboBoxChooseReso->OnChange = [this] { ComboBoxChooseResoChange(); };
    b.On(fft);
    GroupBoxFFTParamMeas = b.Add<plat::GroupBox>("GroupBoxFFTParamMeas", "Measurement FFT resolution", {4, 150, 240, 62});
    ComboBoxChooseResoMeas =
        new plat::ComboBox(GroupBoxFFTParamMeas, "ComboBoxChooseResoMeas", plat::ComboStyle::DropDownList);
    ComboBoxChooseResoMeas->SetBounds(8, 24, 150, 26);
    ComboBoxChooseResoMeas->OnChange = [this] { ComboBoxChooseResoMeasChange(); };
    plat::Label* nf = b.AddLabel("LabelNF", "Noise figure :", {8, 224});
    EditNF = b.AddEdit("EditNF", {100, 220, 60, 24}, "1");
    nf->SetVisible(false);
    EditNF->SetVisible(false);

    b.On(receiver);
    sbReceiver = b.AddSpeedButton("sbReceiver", "Receiver", {8, 8, 120, 28}, [this] { sbReceiverClick(); });
    sbReceiver->SetHint(std::string(ReceiverDetectorHint));
    struct Group {
        const char *name, *caption, *suffix;
        int top;
        plat::GroupBox** box;
        plat::ComboBox** rbw;
        plat::Edit **count, **fmin, **fmax;
        plat::Label** rbwMin;
    };
    const Group groups[] = {{"GroupBoxReceiverParamSimu", "Simulation EMI receiver ", "", 44, &GroupBoxReceiverParamSimu,
                             &ComboBoxRBW, &EditNbFreqEMI, &EditRecFMin, &EditRecFMax, &LabelRBWMin},
                            {"GroupBoxReceiverParamMeas", "Measurement EMI receiver ", "Meas", 270,
                             &GroupBoxReceiverParamMeas, &ComboBoxRBWMeas, &EditNbFreqEMIMeas, &EditRecFminMeas,
                             &EditRecFmaxMeas, &LabelRBWminMeas}};
    for (const Group& g : groups) {
        b.On(receiver);
        *g.box = b.Add<plat::GroupBox>(g.name, g.caption, {4, g.top, 240, 220});
        b.On(*g.box);
        const std::string s = g.suffix;
        b.AddLabel("LabelRBW" + s, "RBW", {8, 28});
        *g.rbw = new plat::ComboBox(*g.box, "ComboBoxRBW" + s, plat::ComboStyle::DropDownList);
        (*g.rbw)->SetBounds(130, 24, 100, 26);
        for (std::string_view r : RBWItems) (*g.rbw)->Items().Add(std::string(r));
        (*g.rbw)->OnChange = [this, simulated = s.empty()] {
            if (simulated)
                ComboBoxRBWChange();
            else
                ComboBoxRBWMeasChange();
        };
        b.AddLabel("LabelNbFreq" + s, "Nb of swept points", {8, 62});
        *g.count = b.AddEdit(s.empty() ? "EditNbFreqEMI" : "EditNbFreqEMIMeas", {130, 58, 100, 24});
        b.AddLabel("LabelFmin" + s, "Fmin (MHz)", {8, 94});
        *g.fmin = b.AddEdit(s.empty() ? "EditRecFMin" : "EditRecFminMeas", {130, 90, 100, 24});
        b.AddLabel("LabelFmax" + s, "Fmax (MHz)", {8, 126});
        *g.fmax = b.AddEdit(s.empty() ? "EditRecFMax" : "EditRecFmaxMeas", {130, 122, 100, 24});
        *g.rbwMin = b.AddLabel(s.empty() ? "LabelRBWMin" : "LabelRBWminMeas", "Min. RBW = ", {8, 156});
        (*g.box)->SetHint(std::string(ReceiverDetectorHint));
    }
    b.On(GroupBoxReceiverParamSimu);
    CheckBoxThermalNoise = b.AddCheck("CheckBoxThermalNoise", "Add thermal noise (300\u00B0K)", {8, 184, 220, 22});
}

void TFormFourier::BuildDisplayTab() {
    plat::FormBuilder b(TabDisplay);
    sbRedrawS = b.AddSpeedButton("sbRedrawS", "Redraw", {4, 4, 62, 26}, [this] {
        graph_->RedrawWithDefaultOptions();
        UpdateEditBounds();
        StopZoom();
        PaintBoxFourier->Invalidate();
    });
    sbMemo1 = b.AddSpeedButton("sbMemo1", "Memo", {70, 4, 60, 26}, [this] { sbMemo1Click(); });
    sbRemoveCurve = b.AddSpeedButton("sbRemoveCurve", "Remove", {134, 4, 60, 26}, [this] { sbRemoveCurveClick(); });
    sbPrintMode = b.AddSpeedButton("sbPrintMode", "Print Mode", {198, 4, 62, 26}, [this] {
        if (graph_->InPrintMode())
            graph_->ExitPrintMode();
        else
            graph_->GoInPrintMode();
        PaintBoxFourier->Invalidate();
    });
    const struct {
        const char *name, *caption, *hint, *operation;
        int x;
        plat::SpeedButton** button;
    } zooms[] = {{"sbzoomin", "Zoom in", "Zoom In (x2)", "ZoomIn", 4, &sbzoomin},
                 {"sbzoomout", "Zoom out", "Zoom Out (/2)", "ZoomOut", 90, &sbzoomout},
                 {"sbZoomCustom", "Zoom area", "Zoom in custom", "ZoomInCustom", 176, &sbZoomCustom}};
    for (const auto& z : zooms) {
        *z.button = b.AddSpeedButton(z.name, z.caption, {z.x, 34, 82, 26});
        (*z.button)->SetHint(z.hint);
        BindZoomButton(*z.button, *graph_, z.operation);
    }
    b.AddLabel("LabelDisplayed", "Displayed curves", {6, 66});
    StringGridDisplay = new plat::StringGrid(TabDisplay, "StringGridDisplay");
    StringGridDisplay->SetBounds(4, 84, 256, 130);
    StringGridDisplay->SetDefaultRowHeight(20);
    StringGridDisplay->OnSelectCell = [this](int col, int row, bool&) { StringGridDisplaySelectCell(col, row); };
    PopupMenuDisplay = new plat::PopupMenu(TabDisplay, "PopupMenuDisplay");
    PopupMenuDisplay->Add("yes", "SelYes", [this] { SelYesClick(); });
    PopupMenuDisplay->Add("no", "SelNo", [this] { SelNoClick(); });

    // The two axis groups: lin/log, the scale buttons, the bound edits.
    const struct {
        const char *name, *caption;
        int top;
        bool x;
        const char *lin, *log, *linHint, *logHint, *larger, *smaller, *largerHint, *smallerHint;
        const char *minLabel, *maxLabel, *minCaption, *maxCaption, *minEdit, *maxEdit;
    } axes[] = {{"GroupXaxis", "X axis parameters", 220, true, "sbLinX", "sbLogX", "X Axis Lin", "X Axis Log",
                 "sbFScaleLarge", "sbFScaleSmall", "Larger X Scale", "Smaller X scale", "LabelXstart", "LabelXstop",
                 "Freq min (Hz):", "Freq max (Hz):", "EditXstart", "EditXstop"},
                {"GroupYaxis", "Y Axis parameters", 326, false, "sbLinY", "sbLogY", "Y Axis Lin", "Y Axis Log",
                 "sbScaleBig", "sbScaleSmall", "Smaller Y Scale", "Larger Y Scale", "LabelYStart", "LabelYStop",
                 "Ampl min (dBuV)", "Ampl max (dBuV)", "EditYStart", "EditYStop"}};
    for (const auto& a : axes) {
        b.On(TabDisplay);
        b.On(b.Add<plat::GroupBox>(a.name, a.caption, {4, a.top, 256, 102}));
        plat::SpeedButton* lin = b.AddSpeedButton(a.lin, "Lin", {8, 20, 44, 24}, [this, x = a.x] {
            graph_->SwitchLinLogAxis("Lin", x ? "X" : "Y");
            UpdateEditBounds();
            PaintBoxFourier->Invalidate();
        });
        plat::SpeedButton* log = b.AddSpeedButton(a.log, "Log", {54, 20, 44, 24}, [this, x = a.x] {
            graph_->SwitchLinLogAxis("Log", x ? "X" : "Y");
            UpdateEditBounds();
            PaintBoxFourier->Invalidate();
        });
        lin->SetHint(a.linHint);
        log->SetHint(a.logHint);
        for (plat::SpeedButton* s : {lin, log}) s->SetGroupIndex(a.x ? 2 : 3);
        (a.x ? sbLinX : sbLinY) = lin;
        (a.x ? sbLogX : sbLogY) = log;
        const auto scale = [this](bool x, bool enlarge) {
            if (enlarge)
                graph_->EnlargeAxisSize(x);
            else
                graph_->ReduceAxisSize(x);
            UpdateEditBounds();
            PaintBoxFourier->Invalidate();
        };
        b.AddSpeedButton(a.larger, "+", {104, 20, 30, 24}, [scale, x = a.x] { scale(x, true); })->SetHint(a.largerHint);
        b.AddSpeedButton(a.smaller, "-", {136, 20, 30, 24}, [scale, x = a.x] { scale(x, false); })
            ->SetHint(a.smallerHint);
        plat::Label* minLabel = b.AddLabel(a.minLabel, a.minCaption, {8, 50});
        plat::Label* maxLabel = b.AddLabel(a.maxLabel, a.maxCaption, {130, 50});
        plat::Edit* minEdit = b.AddEdit(a.minEdit, {8, 68, 116, 24});
        plat::Edit* maxEdit = b.AddEdit(a.maxEdit, {130, 68, 116, 24});
        if (a.x) {
            EditXstart = minEdit;
            EditXstop = maxEdit;
        } else {
            EditYStart = minEdit;
            EditYStop = maxEdit;
            LabelYStart = minLabel;
            LabelYStop = maxLabel;
        }
        for (auto [edit, which] : {std::pair{minEdit, "Min"}, std::pair{maxEdit, "Max"}})
            BindAxisBoundEdit(edit, *graph_, a.x, which, [this] { PaintBoxFourier->Invalidate(); });
    }
    sbdB = b.AddSpeedButton("sbdB", "dB", {200, 20, 46, 24}, [this] { sbdBClick(); });
    sbdB->SetGroupIndex(4);
    sbdB->SetAllowAllUp(true);

    b.On(TabDisplay);
    b.On(b.Add<plat::GroupBox>("GroupShow", "Show", {4, 432, 256, 92}));
    CheckSimu = b.AddCheck("CheckSimu", "Simulation curves", {8, 20, 200, 22});
    CheckMeasure = b.AddCheck("CheckMeasure", "Measurement curves", {8, 42, 200, 22});
    CheckMemo1 = b.AddCheck("CheckMemo1", "Memo curve", {8, 64, 200, 22});
    const std::pair<plat::CheckBox*, const char*> shows[] = {{CheckSimu, Simu}, {CheckMeasure, Meas}, {CheckMemo1, Mem}};
    for (const auto& [check, family] : shows)
        check->OnClick = [this, check = check, family = family] {
            graph_->ShowOrHideAllCurve(check->Checked() ? "show" : "hide", family);
            if (family == Simu) UpdateYAxisTitle();
            PaintBoxFourier->Invalidate();
        };
}

void TFormFourier::BuildLimitTab() {
    plat::FormBuilder b(TabLimits);
    b.On(b.Add<plat::GroupBox>("GroupBoxEnvelop", "Envelop parameters", {4, 4, 256, 96}));
    b.AddLabel("LabelNbPtsEnvelop", "Nb points for envelop extract:", {8, 24});
    EditNbPtsEnvelop = b.AddEdit("EditNbPtsEnvelop", {8, 44, 60, 24}, "6");
    UpDownNbPtsEnv = new plat::UpDown(b.Parent(), "UpDownNbPtsEnv");
    UpDownNbPtsEnv->SetAssociate(EditNbPtsEnvelop);
    sbSaveEnvelop = b.AddSpeedButton("sbSaveEnvelop", "Save Envelop", {120, 44, 120, 26}, [this] { sbSaveEnvelopClick(); });
    sbSaveEnvelop->SetEnabled(false);  // the envelope has no computation

    b.On(TabLimits);
    b.On(b.Add<plat::GroupBox>("GroupBoxLimit", "EMC Limit", {4, 108, 256, 220}));
    CheckLimit = b.AddCheck("CheckLimit", "Show limit", {8, 22, 200, 22});
    CheckLimit->OnClick = [this] { CheckLimitClick(); };
    b.AddLabel("LabelLimit", "Select emission limit:", {8, 52});
    ComboLimit = new plat::ComboBox(b.Parent(), "ComboLimit", plat::ComboStyle::DropDown);
    ComboLimit->SetBounds(8, 70, 240, 26);
    ComboLimit->OnChange = [this] { ComboLimitChange(); };
    b.AddLabel("LabelLimitCat", "Select category:", {8, 104});
    ComboLimitCat = new plat::ComboBox(b.Parent(), "ComboLimitCat", plat::ComboStyle::DropDown);
    ComboLimitCat->SetBounds(8, 122, 240, 26);
    ComboLimitCat->OnChange = [this] { ComboLimitCatChange(); };
    LabelUnitLimit = b.AddLabel("LabelUnitLimit", "Unit: ", {8, 160});
    LabelReceiverLimit = b.AddLabel("LabelReceiverLimit", "", {8, 184});
}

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

void TFormFourier::SetDefaultWindows() {
    Graph2D& g = *graph_;
    g.Window_min_default_Lin_Freq = {0, DecibelMode ? -20.0 : 0.0};
    g.Window_max_default_Lin_Freq = {1e10, DecibelMode ? 60.0 : 10.0};
    g.delta_X_default_Freq = 1e9;
    g.delta_Y_default_Freq = DecibelMode ? 10 : 1;
    g.Window_min_default_Log_Freq = {1e6, 0.1};
    g.Window_max_default_Log_Freq = {1e10, DecibelMode ? 60.0 : 10.0};
}

void TFormFourier::SetReceiverDefaults() {
    const std::pair<plat::Edit*, const char*> texts[] = {{EditRecFMin, "1"},      {EditRecFMax, "1000"},
                                                         {EditNbFreqEMI, "100"},   {EditRecFminMeas, "1"},
                                                         {EditRecFmaxMeas, "10000"}, {EditNbFreqEMIMeas, "100"}};
    for (const auto& [edit, text] : texts) edit->SetText(text);
    ComboBoxRBW->SetItemIndex(3);
    ComboBoxRBWMeas->SetItemIndex(3);
    for (plat::Label* l : {LabelRBWMin, LabelRBWminMeas}) {
        l->SetCaption("Min. RBW = ");
        l->SetVisible(false);
    }
    CheckBoxThermalNoise->SetChecked(true);
}

namespace {

void FillSizes(plat::ComboBox& list, const std::vector<int>& sizes) {
    list.Items().Clear();
    for (int n : sizes) list.Items().Add(Str(n));
    if (!sizes.empty()) list.SetItemIndex(static_cast<int>(sizes.size()) - 1);
}

}  // namespace

void TFormFourier::FillResoList(const std::vector<int>& sizes) { FillSizes(*ComboBoxChooseReso, sizes); }
void TFormFourier::FillResoListMeas(const std::vector<int>& sizes) { FillSizes(*ComboBoxChooseResoMeas, sizes); }

void TFormFourier::ShowReceiverDefaults(bool simulated, const SimResult& record, double minRBWFactor) {
    const ReceiverDefaults d = ReceiverDefaultsFor(record.Time.back(), record.NbPt(), minRBWFactor);
    (simulated ? EditRecFMin : EditRecFminMeas)->SetText(d.Fmin);
    (simulated ? EditRecFMax : EditRecFmaxMeas)->SetText(d.Fmax);
    (simulated ? EditNbFreqEMI : EditNbFreqEMIMeas)->SetText(d.FrequencyCount);
    plat::Label* label = simulated ? LabelRBWMin : LabelRBWminMeas;
    label->SetCaption(d.MinRBW);
    label->SetVisible(true);
}

bool TFormFourier::ReadSimuFile(const std::string& file, bool raw) {
    SimResult r = raw ? ReadTranRawSimuFile(file, SpectrumToolOptions()) : ReadTranTxtSimuFile(file, SpectrumToolOptions());
    ComboBoxChooseReso->Items().Clear();
    ComboBoxChooseSignal->Items().Clear();
    if (r.Read())
        for (const ResultSignal& s : r.Signals) ComboBoxChooseSignal->Items().Add(s.Name);
    if (store_.Load(std::move(r))) return true;
    StatusFourier->SetPanelText(0, file + " not valid. No input data loaded !");
    return false;
}

bool TFormFourier::SkipSimu(const std::string& file) {
    if (!store_.Skip(ParseEngValue(EditSkip->Text()) * 1e-9)) {
        StatusFourier->SetPanelText(0, SkipError);
        return false;
    }
    StatusFourier->SetPanelText(0, EmissionReadText(file, store_.SignalCount(), store_.Kept().Count(), EditSkip->Text()));
    ComboBoxChooseSignal->SetItemIndex(0);
    FillResoList(FFTSizeList(store_.Kept().Count()));
    return true;
}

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
    DecibelMode = true;
    sbdB->SetDown(true);
    SetDefaultGraphFourierParameters();
    ShowDecibelTexts();
    LabelUnitCursorX->SetCaption("Hz");
    StopZoom();
    for (plat::CheckBox* c : {CheckSimu, CheckMeasure, CheckMemo1}) c->SetChecked(true);
    RedrawLimit();

    const std::string file = TransientResultFile();
    const std::string busy = ResultStillWritten(file);
    if (!busy.empty()) StatusFourier->SetPanelText(0, busy);
    if (busy.empty() && !file.empty() && FileExists(file)) {
        EditDataSimu->SetText(file);
        if (ReadSimuFile(file, SimSettings().SimulatorName == SimLTSpice) && SkipSimu(file)) {
            ShowReceiverDefaults(true, store_.Simu(), 3);
            for (int s = 0; s < std::min(store_.SignalCount(), EmissionFamilyCapacity); ++s) {
                ComboBoxChooseSignal->SetItemIndex(s);
                AddSimu();
            }
            ComboBoxChooseSignal->SetItemIndex(0);
        }
    }
    UpdateEditBounds();
    EditNbPtsEnvelop->SetText("6");
    UpDownNbPtsEnv->SetMin(2);
    UpDownNbPtsEnv->SetMax(10);
    UpDownNbPtsEnv->SetPosition(6);
    graph_->CourbesGabaritProperties(1).CurveVisible = CheckLimit->Checked();
    EmissionBuffersFreed = false;
    Redraw();
}

void TFormFourier::sbDataSimuClick() {
    if (!OpenDialogDataFile.Execute()) return;
    const std::string file = OpenDialogDataFile.FileName;
    EditDataSimu->SetText(file);
    if (!ReadSimuFile(file, OpenDialogDataFile.FilterIndex == 2)) return;
    graph_->RemoveAllCourbe(Simu);
    simu_.clear();
    if (SkipSimu(file)) ShowReceiverDefaults(true, store_.Simu(), 1);
    Redraw();
}

void TFormFourier::sbSkipClick() {
    if (!store_.SimuLoaded) {
        StatusFourier->SetPanelText(0, SkipError);
        return;
    }
    SkipSimu(EditDataSimu->Text());
}

bool TFormFourier::ApplyFFT(int signal, int indCourbe, bool newCurve) { return ApplyFFT(Simu, signal, indCourbe, newCurve); }

bool TFormFourier::TimeDataLoaded(bool simulated) const {
    return simulated ? store_.SimuLoaded : measured_.Loaded && measured_.FileKind == MeasFileKind::Tran;
}

const KeptSignals& TFormFourier::KeptOf(bool simulated) const { return simulated ? store_.Kept() : measured_.Kept; }

void TFormFourier::DrawSpectrum(const char* family, int signal, int indCourbe, bool newCurve,
                                const std::vector<Point2DType>& points) {
    if (!newCurve) graph_->RemovePointSource(family, indCourbe);
    for (const Point2DType& p : points) graph_->AddPointSource(p, family, indCourbe);
    if (!newCurve) return;
    EmissionCurves& records = Records(family);
    if (static_cast<int>(records.size()) < indCourbe) records.resize(static_cast<std::size_t>(indCourbe));
    const ResultSignal& rs = (family == Simu ? store_.Simu() : measured_.Waveforms).Signals.at(static_cast<std::size_t>(signal - 1));
    records[static_cast<std::size_t>(indCourbe - 1)] = {rs.Name, signal, "Spectrum", true, SignalKindText(rs.Kind)};
}

bool TFormFourier::ApplyFFT(const std::string& familyName, int signal, int indCourbe, bool newCurve) {
    const bool simulated = familyName == Simu;
    if (!TimeDataLoaded(simulated)) {
        StatusFourier->SetPanelText(0, "No input data loaded !");
        return false;
    }
    const char* family = simulated ? Simu : Meas;
    const int N = static_cast<int>(ParseEngValue((simulated ? ComboBoxChooseReso : ComboBoxChooseResoMeas)->Text()));
    const auto window = static_cast<SpectrumWindow>(std::clamp(ComboWindow->ItemIndex(), 0, 2));
    EmissionSpectrum::Spectrum& s = store_.Last;
    if (!store_.Spectrum().ApplyFFT(KeptOf(simulated), simulated, signal, N, window, DecibelMode, s)) return false;
    (simulated ? LabelRBWMin : LabelRBWminMeas)->SetCaption(MinRBWCaption(s));
    StatusFourier->SetPanelText(0, FFTDoneMessage(N, s));
    DrawSpectrum(family, signal, indCourbe, newCurve, s.Points);
    return true;
}

bool TFormFourier::ApplyReceiver(const std::string& familyName, int signal, int indCourbe, bool newCurve) {
    const bool simulated = familyName == Simu;
    if (!TimeDataLoaded(simulated)) {
        StatusFourier->SetPanelText(0, "No input data loaded !");
        return false;
    }
    const char* family = simulated ? Simu : Meas;
    ReceiverSettings settings;
    settings.FrequencyCount = SweptFrequencyCount((simulated ? EditNbFreqEMI : EditNbFreqEMIMeas)->Text());
    settings.Fmin = ParseEngValue((simulated ? EditRecFMin : EditRecFminMeas)->Text()) * 1e6;
    settings.Fmax = ParseEngValue((simulated ? EditRecFMax : EditRecFmaxMeas)->Text()) * 1e6;
    settings.RBW = RBWValue((simulated ? ComboBoxRBW : ComboBoxRBWMeas)->ItemIndex());
    settings.N = static_cast<int>(ParseEngValue((simulated ? ComboBoxChooseReso : ComboBoxChooseResoMeas)->Text()));
    settings.Window = static_cast<SpectrumWindow>(std::clamp(ComboWindow->ItemIndex(), 0, 2));
    settings.ThermalNoise = simulated && CheckBoxThermalNoise->Checked();
    settings.NoiseFigure = ParseEngValue(EditNF->Text());

    // While the sweep runs the events are served for the progress text and
    // "Cancel"; every control that could change the data waits.
    QWidget* const busy[] = {PageControl, sbClose, sbClear, sbVofT, PaintBoxFourier};
    const auto setBusy = [&](bool on) {
        sweeping_ = on;
        for (QWidget* w : busy) w->setEnabled(!on);
        sbCancelReceiver->SetVisible(on);
        if (on) sbCancelReceiver->BringToFront();
    };
    receiverCancel_ = false;
    setBusy(true);
    ReceiverObserver observer;
    observer.Progress = [this](int percent) {
        StatusFourier->SetPanelText(0, ReceiverProgressText(percent));
        plat::ProcessMessages();
    };
    observer.Cancelled = [this] { return receiverCancel_; };
    bool done = false;
    try {
        done = ::ApplyReceiver(store_.Spectrum(), KeptOf(simulated), simulated, signal, settings, DecibelMode,
                               receiverOut_, observer);
    } catch (...) {
        setBusy(false);
        throw;
    }
    setBusy(false);
    if (!receiverOut_.Message.empty()) StatusFourier->SetPanelText(0, receiverOut_.Message);
    if (!done) return false;
    DrawSpectrum(family, signal, indCourbe, newCurve, receiverOut_.Points);
    return true;
}

void TFormFourier::AddSimu() {
    if (!store_.SimuLoaded) {
        StatusFourier->SetPanelText(0, "No simulation data have been loaded !");
        return;
    }
    if (static_cast<int>(simu_.size()) >= EmissionFamilyCapacity) return;
    const int signal = ComboBoxChooseSignal->ItemIndex() + 1;
    if (signal < 1 || signal > store_.SignalCount()) return;
    if (!AddCurve(Simu, signal)) return;
    const int k = static_cast<int>(simu_.size());
    graph_->CourbesSimuProperties(k).TypeData = simu_[static_cast<std::size_t>(k - 1)].TypeData;
    Redraw();
}

bool TFormFourier::AddCurve(const char* family, int signal) {
    graph_->CreateCourbe(family);
    const int k = graph_->ReturnNbCourbesSource(family);
    const bool receiver = PageControlFFT->ActivePageIndex() == 1;
    const bool ok = receiver ? ApplyReceiver(family, signal, k, true) : ApplyFFT(family, signal, k, true);
    StatusFourier->SetPanelText(1, receiver ? "EMI receiver mode" : "FFT mode");
    EmissionCurves& records = Records(family);
    if (!ok) {
        graph_->RemoveCourbe(family, k);
        if (static_cast<int>(records.size()) >= k) records.erase(records.begin() + (k - 1));
        // A cancelled sweep says so on the status bar.
        if (!(receiver && receiverOut_.Status == ReceiverStatus::Cancelled))
            plat::MessageBox("Problem with FFT or EMI receiver calculation", "Warning", MB_OKCANCEL | MB_ICONQUESTION);
        return false;
    }
    (family == Simu ? graph_->CourbesSimuProperties(k) : graph_->CourbesMeasProperties(k)).Name =
        records[static_cast<std::size_t>(k - 1)].Name;
    graph_->FillGraphVT(family, k);
    return true;
}

bool TFormFourier::Recompute(const std::string& familyName, bool receiver) {
    const char* family = familyName == Simu ? Simu : Meas;
    const EmissionCurves& records = Records(family);
    bool ok = false;
    for (int i = 1; i <= static_cast<int>(records.size()); ++i) {
        const int signal = records[static_cast<std::size_t>(i - 1)].Value;
        ok = receiver ? ApplyReceiver(family, signal, i, false) : ApplyFFT(family, signal, i, false);
        if (!ok && receiver && receiverOut_.Status == ReceiverStatus::Cancelled) break;
        if (!ok) continue;
        plat::ComboBox* list = family == Simu ? ComboBoxChooseSignal : ComboBoxChooseSignalMeas;
        (family == Simu ? graph_->CourbesSimuProperties(i) : graph_->CourbesMeasProperties(i)).Name =
            list->Items()[signal - 1];
        graph_->FillGraphVT(family, i);
    }
    return ok;
}

void TFormFourier::sbComputeFFTClick() {
    if (!store_.SimuLoaded) {
        StatusFourier->SetPanelText(0, "No simulation curves have been loaded !");
    } else if (simu_.empty()) {
        StatusFourier->SetPanelText(0, NoCurveMessage);
    } else {
        const bool ok = Recompute(Simu, false);
        StatusFourier->SetPanelText(1, "FFT mode");
        if (ok) Redraw();
    }
    if (!TimeDataLoaded(false)) {
        StatusFourier->SetPanelText(0, "No measurement curves have been loaded !");
    } else if (meas_.empty()) {
        StatusFourier->SetPanelText(0, NoCurveMessage);
    } else if (Recompute(Meas, false)) {
        Redraw();
    }
}

void TFormFourier::ComboBoxChooseResoChange() {
    if (!store_.SimuLoaded) return;
    if (Recompute(Simu, false)) {
        StatusFourier->SetPanelText(1, "FFT mode");
        Redraw();
    }
}

void TFormFourier::ComboBoxChooseResoMeasChange() {
    if (!TimeDataLoaded(false)) return;
    if (Recompute(Meas, false)) {
        StatusFourier->SetPanelText(1, "FFT mode");
        Redraw();
    }
}

void TFormFourier::ComboWindowChange() {
    if (store_.SimuLoaded) {
        ComboBoxChooseResoChange();
        StatusFourier->SetPanelText(1, "FFT mode");
    }
    if (TimeDataLoaded(false)) {
        ComboBoxChooseResoMeasChange();
        StatusFourier->SetPanelText(1, "FFT mode");
    }
}

void TFormFourier::ReceiverRecompute(bool simulated, bool noCurveMessage) {
    if (!TimeDataLoaded(simulated)) return;
    if (Records(simulated ? Simu : Meas).empty()) {
        if (noCurveMessage) StatusFourier->SetPanelText(0, NoCurveMessage);
        return;
    }
    if (Recompute(simulated ? Simu : Meas, true)) Redraw();
}

void TFormFourier::sbReceiverClick() {
    ReceiverRecompute(true, true);
    if (!(sweeping_ || receiverOut_.Status == ReceiverStatus::Cancelled)) ReceiverRecompute(false, true);
}

void TFormFourier::ComboBoxRBWChange() { ReceiverRecompute(true, false); }
void TFormFourier::ComboBoxRBWMeasChange() { ReceiverRecompute(false, false); }

// ---- the measured data

void TFormFourier::sbDataMeasClick() {
    if (!OpenDialogMeas.Execute()) return;
    const std::string file = OpenDialogMeas.FileName;
    EditDataMeas->SetText(file);
    const MeasFileKind kind = OpenDialogMeas.FilterIndex == 2 ? MeasFileKind::Tran : MeasFileKind::Tab;
    const MeasOpenResult r = OpenMeasurement(measured_, file, kind, EditSkipMeas->Text());
    StatusFourier->SetPanelText(0, r.Message);
    if (r.RemoveMeasCurves) {
        graph_->RemoveAllCourbe(Meas);
        meas_.clear();
    }
    if (r.Loaded) {
        ComboBoxChooseSignalMeas->Items().Clear();
        for (const std::string& name : measured_.SignalNames()) ComboBoxChooseSignalMeas->Items().Add(name);
        ComboBoxChooseSignalMeas->SetItemIndex(0);
        const bool tran = kind == MeasFileKind::Tran;
        GroupBoxFFTParamMeas->SetVisible(tran);
        GroupBoxReceiverParamMeas->SetVisible(tran);
        if (tran) {
            FillResoListMeas(FFTSizeList(measured_.Kept.Count()));
            ShowReceiverDefaults(false, measured_.Waveforms, 1);
        }
    }
    Redraw();
}

void TFormFourier::sbSkipMeasClick() {
    const char* error = "Error skipping meas data. No input meas data loaded !";
    if (!TimeDataLoaded(false)) {
        StatusFourier->SetPanelText(0, error);
        return;
    }
    measured_.Loaded = SkipInputData(measured_.Waveforms, ParseEngValue(EditSkipMeas->Text()) * 1e-9, measured_.Kept);
    if (!measured_.Loaded) {
        StatusFourier->SetPanelText(0, error);
        return;
    }
    StatusFourier->SetPanelText(0, EmissionReadText(EditDataMeas->Text(), measured_.Waveforms.NbSignals(),
                                                    measured_.Kept.Count(), EditSkipMeas->Text()));
    ComboBoxChooseSignalMeas->SetItemIndex(0);
    FillResoListMeas(FFTSizeList(measured_.Kept.Count()));
}

void TFormFourier::btnAddMeasureClick() {
    if (!measured_.Loaded) {
        StatusFourier->SetPanelText(0, "No measurement data have been loaded");
        return;
    }
    if (static_cast<int>(meas_.size()) >= EmissionFamilyCapacity) return;
    const int signal = ComboBoxChooseSignalMeas->ItemIndex() + 1;
    const int count = static_cast<int>(measured_.SignalNames().size());
    if (signal < 1 || signal > count) return;
    if (measured_.FileKind == MeasFileKind::Tran) {
        if (AddCurve(Meas, signal)) Redraw();
        return;
    }
    // A measured spectrum is drawn as it is.
    graph_->CreateCourbe(Meas);
    const int m = graph_->ReturnNbCourbesSource(Meas);
    for (Point2DType p : measured_.Spectra.Spectra[static_cast<std::size_t>(signal - 1)]) {
        if (DecibelMode) p.y = 20 * std::log10(p.y) + 120;
        graph_->AddPointSource(p, Meas, m);
    }
    const std::string& name = measured_.Spectra.Names[static_cast<std::size_t>(signal - 1)];
    meas_.push_back({name, signal, "Spectrum", true, "Voltage"});
    graph_->CourbesMeasProperties(m).Name = name;
    graph_->FillGraphVT(Meas, m);
    Redraw();
}

void TFormFourier::sbSaveSimuClick() { SaveFamily(Simu); }
void TFormFourier::sbSaveMeasClick() { SaveFamily(Meas); }

void TFormFourier::SaveFamily(const std::string& familyName) {
    const bool simulated = familyName == Simu;
    const char* family = simulated ? Simu : Meas;
    if (!(simulated ? store_.SimuLoaded : measured_.Loaded)) {
        StatusFourier->SetPanelText(0, std::string(simulated ? NoSimulationLoadedMessage : NoMeasurementLoadedMessage));
        return;
    }
    if (!SaveDialogSpectrum.Execute()) return;
    const std::string path = SpectrumTabFileName(SaveDialogSpectrum.FileName);
    if (FileExists(path) &&
        plat::MessageBox(std::string(OverwriteQuestion), "Warning", MB_OKCANCEL | MB_ICONQUESTION) != IDOK) {
        StatusFourier->SetPanelText(0, std::string(simulated ? SimulationNotSavedMessage : MeasurementNotSavedMessage));
        return;
    }
    const bool receiver = PageControlFFT->ActivePageIndex() == 1;
    SpectrumSource source = simulated ? (receiver ? SpectrumSource::SimuReceiver : SpectrumSource::SimuFFT)
                                      : (measured_.FileKind == MeasFileKind::Tab
                                             ? SpectrumSource::MeasTable
                                             : (receiver ? SpectrumSource::MeasReceiver : SpectrumSource::MeasFFT));
    SpectrumTabContent content;
    content.Created = NowDateTimeText();
    content.Source = SpectrumSourceLine(source, (simulated ? EditDataSimu : EditDataMeas)->Text());
    content.Decibel = DecibelMode;
    content.Measured = !simulated;
    const EmissionCurves& records = Records(family);
    std::vector<std::vector<Point2DType>> points(records.size());
    for (int k = 1; k <= static_cast<int>(records.size()); ++k) {
        std::vector<Point2DType>& p = points[static_cast<std::size_t>(k - 1)];
        for (int i = 1; i <= graph_->ReturnNbPtCourbesSource(family, k); ++i) p.push_back(graph_->ReturnPointSource(family, k, i));
        content.Curves.push_back({records[static_cast<std::size_t>(k - 1)].Name, p});
    }
    WriteSpectrumTabFile(path, content);
}

EmissionCurves& TFormFourier::Records(const char* family) {
    return family == Simu ? simu_ : family == Meas ? meas_ : mem_;
}

bool TFormFourier::RowCurve(int row, const char*& family, int& k) {
    k = row;
    for (const char* f : {Simu, Meas, Mem}) {
        const int n = static_cast<int>(Records(f).size());
        if (k >= 1 && k <= n) {
            family = f;
            return true;
        }
        k -= n;
    }
    return false;
}

void TFormFourier::sbMemo1Click() {
    const char* family = nullptr;
    int k = 0;
    if (!RowCurve(SelectedCurveRow, family, k) || family == Mem) return;
    if (static_cast<int>(mem_.size()) >= EmissionFamilyCapacity) return;
    graph_->CreateCourbe(Mem);
    const int m = graph_->ReturnNbCourbesSource(Mem);
    const int n = graph_->ReturnNbPtCourbesSource(family, k);
    for (int i = 1; i <= n; ++i) graph_->AddPointSource(graph_->ReturnPointSource(family, k, i), Mem, m);
    graph_->FillGraphVT(Mem, m);
    const std::string name = StringGridDisplay->Cells(0, SelectedCurveRow);
    graph_->CourbesMemProperties(m).Name = "Mem-" + name;
    mem_.push_back({name, m, "Spectrum", true, Records(family)[static_cast<std::size_t>(k - 1)].TypeData});
    Redraw();
}

void TFormFourier::sbRemoveCurveClick() {
    const char* family = nullptr;
    int k = 0;
    if (!RowCurve(SelectedCurveRow, family, k)) return;
    graph_->RemoveCourbe(family, k);
    MoveLooksDown(family == Simu   ? graph_->CourbesSimuProperties
                  : family == Meas ? graph_->CourbesMeasProperties
                                   : graph_->CourbesMemProperties,
                  k);
    EmissionCurves& records = Records(family);
    records.erase(records.begin() + (k - 1));
    Redraw();
}

void TFormFourier::ShowDecibelTexts() {
    LabelYStart->SetCaption(DecibelMode ? "Ampl min (dBuV)" : "Ampl min (V)");
    LabelYStop->SetCaption(DecibelMode ? "Ampl max (dBuV)" : "Ampl max (V)");
    LabelUnitCursorY->SetCaption(DecibelMode ? "dB\u00B5V" : "V");
    for (plat::StringGrid* g : {StringSimuData, StringMeasData}) {
        g->SetCells(0, 0, "Freq (Hz)");
        if (g->ColCount() > 1) g->SetCells(1, 0, DecibelMode ? "Ampl (dBuV)" : "Ampl (V)");
    }
}

void TFormFourier::sbdBClick() {
    DecibelMode = sbdB->Down();
    ShowDecibelTexts();
    graph_->LabelYAxis = DecibelMode ? "Voltage (dB\u00B5V)" : "Voltage (V)";
    SetDefaultWindows();
    graph_->ConvertAllCourbeSourcedB(DecibelMode, 20, DecibelMode ? 1e6 : 1e-6);
    // The plot leaves its limit curve as it is: the limit is drawn again in
    // the unit of the spectra.
    RedrawLimit();
    graph_->RefillAllGraph();
    graph_->ReInit_Axis_Bound();
    Redraw();
    EditYStart->SetText(FormatFixed(graph_->ReturnAxisBound("Y", "Min"), 3));
    EditYStop->SetText(FormatFixed(graph_->ReturnAxisBound("Y", "Max"), 3));
}

void TFormFourier::StopZoom() { ::StopZoom(*graph_, {sbzoomin, sbzoomout, sbZoomCustom}); }

void TFormFourier::ClearFourier() {
    graph_->RemoveAllCourbe(Simu);
    graph_->RemoveAllCourbe(Meas);
    simu_.clear();
    meas_.clear();
    StopZoom();
    Redraw();
}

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

void TFormFourier::StringGridDisplaySelectCell(int col, int row) {
    const char* family = nullptr;
    int k = 0;
    if (!RowCurve(row, family, k)) return;
    SelectedCurveRow = row;
    SelectedCurveCol = col;
    if (col == 2 || col == 3) {
        int x = 0, y = 0;
        plat::MouseCursorPos(x, y);
        PopupMenuDisplay->Popup(x, y);
        return;
    }
    if (col != 4) return;
    plat::ColorDialog dialog;
    dialog.Color = graph_->ReturnCurveColor(family, k);
    if (!dialog.Execute()) return;
    StringGridDisplay->SetCells(4, row, EmissionColorText(dialog.Color));
    graph_->ChangeCurveColor(family, k, dialog.Color);
    PaintBoxFourier->Invalidate();
}

void TFormFourier::SetSelected(const char* word) {
    const char* family = nullptr;
    int k = 0;
    if (!RowCurve(SelectedCurveRow, family, k)) return;
    StringGridDisplay->SetCells(SelectedCurveCol, SelectedCurveRow, word);
    if (SelectedCurveCol == 2) {
        const bool visible = std::string(word) == "yes";
        Records(family)[static_cast<std::size_t>(k - 1)].Visible = visible;
        graph_->ShowOrHideCurve(visible ? "show" : "hide", family, k);
    }
    PaintBoxFourier->Invalidate();
}

void TFormFourier::UpdateEditBounds() { ShowAxisBounds(*graph_, EditXstart, EditXstop, EditYStart, EditYStop); }

void TFormFourier::UpdateYAxisTitle() { graph_->LabelYAxis = EmissionYAxisTitle(simu_, DecibelMode); }

void TFormFourier::UpdateStringGridDisplay() {
    plat::StringGrid& g = *StringGridDisplay;
    g.ClearCells();
    g.SetColCount(5);
    g.SetRowCount(2);
    const int widths[5] = {58, 38, 40, 50, 64};
    const char* headings[5] = {"Curves", "Type", "Visible", "Envelop", "Color"};
    for (int c = 0; c < 5; ++c) {
        g.SetColWidths(c, widths[c]);
        g.SetCells(c, 0, headings[c]);
    }
    int row = 0;
    for (const char* family : {Simu, Meas, Mem}) {
        const EmissionCurves& records = Records(family);
        for (int k = 1; k <= static_cast<int>(records.size()); ++k) {
            const EmissionCurveRecord& r = records[static_cast<std::size_t>(k - 1)];
            ++row;
            g.SetRowCount(row + 1);
            g.SetCells(0, row, family == Mem ? graph_->CourbesMemProperties(k).Name : r.Name);
            g.SetCells(1, row, family);
            g.SetCells(2, row, r.Visible ? "yes" : "no");
            g.SetCells(3, row, r.Form == "Envelop" ? "yes" : "no");
            g.SetCells(4, row, EmissionColorText(graph_->ReturnCurveColor(family, k)));
        }
    }
    if (row == 0) g.SetRowCount(2);
    if (SelectedCurveRow == 0 && row > 0) SelectedCurveRow = 1;
}

void TFormFourier::UpdateStringSimuData() {
    FillDataGrid(*StringSimuData, Simu);
}

void TFormFourier::UpdateStringMeasData() { FillDataGrid(*StringMeasData, Meas); }

void TFormFourier::FillDataGrid(plat::StringGrid& g, const char* family) {
    const EmissionCurves& records = Records(family);
    g.ClearCells();
    const int curves = static_cast<int>(records.size());
    const int n = curves > 0 ? graph_->ReturnNbPtCourbesSource(family, 1) : 0;
    g.SetColCount(curves + 1);
    g.SetRowCount(n + 1);
    g.SetCells(0, 0, "Freq (Hz)");
    for (int k = 1; k <= curves; ++k) {
        g.SetCells(k, 0, EmissionDataHeading(records[static_cast<std::size_t>(k - 1)], family == Simu, DecibelMode));
        const int nk = std::min(n, graph_->ReturnNbPtCourbesSource(family, k));
        for (int i = 1; i <= nk; ++i) {
            const Point2DType p = graph_->ReturnPointSource(family, k, i);
            if (k == 1) g.SetCells(0, i, FormatEngValue(p.x, 3));
            g.SetCells(k, i, FormatEngValue(p.y, 3));
        }
    }
}

void TFormFourier::Redraw() {
    UpdateYAxisTitle();
    graph_->RedrawWithDefaultOptions();
    UpdateStringGridDisplay();
    if (PageControl->ActivePage() == TabSimuData) UpdateStringSimuData();
    if (PageControl->ActivePage() == TabMeasData) UpdateStringMeasData();
    UpdateEditBounds();
    PaintBoxFourier->Invalidate();
}

// ---- the limit

void TFormFourier::RemoveLimitCurve() {
    if (graph_->ReturnNbCourbesSource(Gab) > 0) graph_->RemoveCourbe(Gab, 1);
}

void TFormFourier::UpdateLimitCEM() {
    const LimitRecord& limit = limit_.ChosenLimit();
    LabelUnitLimit->SetCaption(LimitUnitCaption(limit));
    LabelReceiverLimit->SetCaption(limit.Receiver);
    if (!CheckLimit->Checked()) {
        RemoveLimitCurve();
        return;
    }
    if (graph_->ReturnNbCourbesSource(Gab) == 0) graph_->CreateCourbe(Gab);
    // The curve is filled afresh, so that its points are drawn once.
    graph_->RemovePointSource(Gab, 1);
    for (const Point2DType& p : LimitPointsOnDisplay(BuiltInLimits(), limit_.Limit(), limit_.Category(), DecibelMode))
        graph_->AddPointSource(p, Gab, 1);
    graph_->FillGraphVT(Gab, 1);
    graph_->CourbesGabaritProperties(1).Name = limit_.ChosenCategory().Name;
}

void TFormFourier::RedrawLimit() {
    if (graph_->ReturnNbCourbesSource(Gab) > 0 && CheckLimit->Checked()) UpdateLimitCEM();
}

void TFormFourier::CheckLimitClick() {
    UpdateLimitCEM();
    graph_->CourbesGabaritProperties(1).CurveVisible = CheckLimit->Checked();
    Redraw();
}

void TFormFourier::ComboLimitChange() {
    // A typed text that names no limit keeps the chosen limit and its categories.
    if (!limit_.SelectLimit(ItemNamed(BuiltInLimits().LimitNames(), ComboLimit->Text()))) return;
    ComboLimit->SetItemIndex(limit_.Limit() - 1);
    ComboLimitCat->Items().Clear();
    for (const std::string& name : BuiltInLimits().CategoryNames(limit_.Limit())) ComboLimitCat->Items().Add(name);
    ComboLimitCat->SetItemIndex(0);
    RemoveLimitCurve();
    UpdateLimitCEM();
    Redraw();
}

void TFormFourier::ComboLimitCatChange() {
    if (!limit_.SelectCategory(ItemNamed(BuiltInLimits().CategoryNames(limit_.Limit()), ComboLimitCat->Text())))
        return;
    ComboLimitCat->SetItemIndex(limit_.Category() - 1);
    RemoveLimitCurve();
    UpdateLimitCEM();
    Redraw();
}

void OpenEmissionWindow(bool modal) {
    TFormFourier* w = plat::Registry().Get<TFormFourier>("FormFourier");
    if (!w) return;
    w->UpdateOptions();
    if (modal)
        w->ShowModal();
    else
        w->Show();
}
