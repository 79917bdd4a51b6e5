/*
 * Frequency and waveform displays of simulation results in several modes: FFT, impedance Z(f),
 * power (dBm) and V(t). The constructor builds and wires the controls. Shared state lives in an
 * FftData made on first use by Data(), and free functions of the same names do the work, with
 * these members passing them control values and showing the results. After displayMode changes,
 * UpdateOptions arranges the pages, reloads the result file and redraws. Each drawing goes into
 * the retained image plot_, which paints copy to the paint box and mouse moves overlay with a
 * crosshair.
 */
#include "spectrum/fft/D_FFT.h"

#include "platform/canvas_port_adapter.h"
#include "platform/command_table.h"
#include "platform/form_builder.h"
#include "platform/window_registry.h"
#include "schematic/messages.h"
#include "schematic/symbol_kinds.h"
#include "schematic/tables.h"
#include "schematic/technology.h"
#include "spectrum/fft/D_FFTTools.h"
#include "spectrum/fft/fft_loading.h"
#include "spectrum/susceptibility/D_FFTSusceptibility.h"
#include "spectrum/fft/fft_measurement.h"
#include "spectrum/susceptibility/fft_susceptibility.h"
#include "spice/D_Spice.h"
#include "spice/netlist/netlist_writer.h"
#include "spice/run/simulation_command.h"
#include "util/eng_number.h"
#include "util/text_words.h"

#include <QImage>

#include <algorithm>

namespace {

// A page to create, and where to store its pointer.
struct PageSheet {
    plat::TabSheet** sheet;
    const char *name, *caption;
};

// The pages of a page control, in order.
void AddSheets(plat::PageControl* owner, std::initializer_list<PageSheet> sheets) {
    // Each sheet is created on `owner` and written through its pointer, so the form's members are
    // set in the listed order.
    for (const PageSheet& s : sheets) *s.sheet = new plat::TabSheet(owner, s.name, s.caption);
}

void FillItems(plat::ComboBox* c, const std::vector<std::string>& items, int index) {
    c->Items().Clear();
    for (const std::string& s : items) c->Items().Add(s);
    // Index −1 leaves no item chosen; ComboLimit uses this and then sets its text itself.
    c->SetItemIndex(index);
}

}  // namespace

TFormFFT::TFormFFT() : Form(nullptr, "FormFFT") {
    SetCaption("Fast Fourier Transform");
    SetClientSize(950, 750);

    StatusFFT = new plat::StatusBar(this, "StatusFFT");
    StatusFFT->SetAlign(plat::Align::Bottom);
    StatusFFT->SetHeight(22);
    // Panel 0 names the mode or signal, and panel 1 gets point counts, the frequency step and
    // status texts.
    StatusFFT->AddPanel(300);
    StatusFFT->AddPanel(600);

    PanelCommand = new plat::Panel(this, "PanelCommand");
    PanelCommand->SetWidth(330);
    PanelCommand->SetAlign(plat::Align::Right);
    PanelFFT = new plat::Panel(this, "PanelFFT");
    PanelFFT->SetAlign(plat::Align::Client);
    PaintFFT = new plat::PaintBox(PanelFFT, "PaintFFT");
    PaintFFT->SetColor(plat::clWhite);
    PaintFFT->SetAlign(plat::Align::Client);
    PaintFFT->OnPaint = [this] { PaintFFTPaint(); };
    PaintFFT->OnMouseMove = [this](plat::ShiftState, int x, int y) { PaintFFTMouseMove(x, y); };

    plat::FormBuilder b(PanelCommand);
    b.AddLabel("LabelFile", "SPICE simu:", {6, 10});
    EditFile = b.AddEdit("EditFile", {80, 6, 240, 24}, "out.txt");
    PageControl = b.Add<plat::PageControl>("PageControl", {4, 36, 322, 560});
    AddSheets(PageControl, {{&TabParameters, "TabParameters", "Parameters"}, {&TabDisplay, "TabDisplay", "Display"},
                            {&TabTime, "TabTime", "Time"}, {&TabFreq, "TabFreq", "Freq"},
                            {&TabData, "TabData", "Data"}, {&TabMisc, "TabMisc", "Misc"}});

    b.On(TabParameters);
    PageMode = b.Add<plat::PageControl>("PageMode", {2, 2, 312, 520});
    AddSheets(PageMode, {{&TabFFT, "TabFFT", "FFT"}, {&TabZ, "TabZ", "Z(f)"}, {&TabDbm, "TabDbm", "dBm"},
                         {&TabPeaks, "TabPeaks", "Peaks"}, {&TabVofT, "TabVofT", "V(t)"},
                         {&TabParametric, "TabParametric", "Parametric"}});
    // Going to the Peaks page turns peaks on and refreshes the list.
    PageMode->OnChange = [this] {
        if (PageMode->ActivePage() == TabPeaks) {
            CheckShowPeaks->SetChecked(true);
            ExtractPeaks();
        }
    };

    // Page "FFT": the size, the window, the signal, the skip and the drawing style.
    b.On(TabFFT);
    LabelFFT = b.AddLabel("LabelFFT", "FFT size", {6, 10});
    ComboFFT = new plat::ComboBox(TabFFT, "ComboFFT", plat::ComboStyle::DropDownList);
    ComboFFT->SetBounds(100, 6, 140, 24);
    FillItems(ComboFFT, FftSizeItems(), 5);
    // A new size changes the frequency step. Only the FFT mode recomputes the spectrum; the other
    // modes just redraw.
    ComboFFT->OnChange = [this] {
        UpdateFreqStep();
        if (displayMode == modeFFT) ComputeFFT(1, 0);
        Redraw();
    };
    b.AddLabel("LabelWindow", "Window", {6, 40});
    ComboWindow = new plat::ComboBox(TabFFT, "ComboWindow", plat::ComboStyle::DropDownList);
    ComboWindow->SetBounds(100, 36, 140, 24);
    FillItems(ComboWindow, FftWindowItems(), 0);
    ComboWindow->OnChange = [this] {
        if (displayMode == modeFFT) ComputeFFT(1, 0);
        Redraw();
    };
    LabelNode = b.AddLabel("LabelNode", "Signal", {6, 70});
    LabelFFTSignal = b.AddLabel("LabelFFTSignal", "", {6, 96});
    ComboEval = new plat::ComboBox(TabFFT, "ComboEval");
    ComboEval->SetBounds(100, 66, 200, 24);
    EditSkip = b.AddLabelledEdit("LabelSkip", "Skip (ns) : ", 6, "EditSkip", {100, 120, 80, 24}, "10.0");
    sbSonLigne = b.AddSpeedButton("sbSonLigne", "Lines", {6, 154, 70, 26});
    sbSonBarre = b.AddSpeedButton("sbSonBarre", "Bars", {80, 154, 70, 26});
    // Both buttons get group index 2, and the init-capture keeps each button's own flag for its
    // handler.
    for (auto [button, lines] : {std::pair{sbSonLigne, true}, std::pair{sbSonBarre, false}}) {
        button->SetGroupIndex(2);
        button->OnClick = [this, lines = lines] {
            view_.drawAsLines = lines;
            UpdateFft(true);
        };
    }
    sbSonLigne->SetDown(true);
    GroupEnvelop = b.Add<plat::GroupBox>("GroupEnvelop", "Envelop parameters", {6, 190, 296, 60});
    GroupShiftTime = b.Add<plat::GroupBox>("GroupShiftTime", "Shift Time", {6, 256, 296, 60});
    LabelPoints = b.AddLabel("LabelPoints", "Computing spectrum on", {6, 322});

    // Page "dBm": what the susceptibility display needs, until a sweep has put
    // its powers there.
    b.On(TabDbm);
    // UpdateOptions shows this only in the power modes while no sweep result exists.
    LabelNoSweep = b.AddLabel("LabelNoSweep", NoSweepResultHelp, {6, 10, 296, 120});
    LabelNoSweep->SetAutoSize(false);
    LabelNoSweep->SetWordWrap(true);

    // Page "Peaks".
    b.On(TabPeaks);
    LabelLimit = b.AddLabel("LabelLimit", "Over (dB) :", {6, 10});
    EditLimit = b.AddEdit("EditLimit", {90, 6, 60, 24}, "50");
    EditLimit->OnChange = [this] {
        ExtractPeaks();
        Redraw();
    };
    ComboPeaks = new plat::ComboBox(TabPeaks, "ComboPeaks", plat::ComboStyle::DropDownList);
    ComboPeaks->SetBounds(160, 6, 140, 24);
    FillItems(ComboPeaks, {"Simulation spectrum", "Measurement spectrum", "Memory 1", "Memory 2"}, 0);
    ComboPeaks->OnChange = [this] {
        CheckShowPeaks->SetChecked(true);
        ExtractPeaks();
        Redraw();
    };
    CheckShowPeaks = b.AddCheck("CheckShowPeaks", "Show peaks", {6, 36, 150, 22});
    CheckShowPeaks->OnClick = [this] { Redraw(); };
    StringPeaks = new plat::StringGrid(TabPeaks, "StringPeaks");
    StringPeaks->SetBounds(6, 62, 296, 420);
    StringPeaks->SetColCount(2);
    StringPeaks->SetRowCount(2);
    StringPeaks->SetFixedCols(0);
    StringPeaks->SetFixedRows(1);
    StringPeaks->SetCells(0, 0, "Freq(MHz)");
    StringPeaks->SetCells(1, 0, "Max");
    StringPeaks->OnSelectCell = [this](int, int row, bool&) { StringPeaksClick(row); };

    // Page "Display": curves, limit, level axis, axes kinds.
    b.On(TabDisplay);
    const std::pair<plat::CheckBox**, const char*> checks[] = {
        {&CheckSimu, "Simulation curve"}, {&CheckMeasure, "Measure curve"}, {&CheckMemo, "Memo curve 1"},
        {&CheckMemo2, "Memo curve 2"}, {&CheckLimit, "Limit"}};
    const char* checkNames[] = {"CheckSimu", "CheckMeasure", "CheckMemo", "CheckMemo2", "CheckLimit"};
    // checks and checkNames are parallel arrays of five entries. Each check only redraws, because
    // ReadView reads their states at draw time.
    for (int i = 0; i < 5; ++i) {
        *checks[i].first = b.AddCheck(checkNames[i], checks[i].second, {6, 6 + 26 * i, 160, 22});
        (*checks[i].first)->OnClick = [this] { Redraw(); };
    }
    ComboLimit = new plat::ComboBox(TabDisplay, "ComboLimit");
    ComboLimit->SetBounds(170, 110, 140, 24);
    // No item is chosen; the text "60.0" is the starting limit.
    FillItems(ComboLimit, {"60", "40", "20", "(K)", "(H)", "(E5)", "(G7)", "(A2)", "[FCCA-3m-ClassA]", "[FCCB-3m-ClassB]"},
              -1);
    ComboLimit->SetText("60.0");
    ComboLimit->OnChange = [this] { Redraw(); };
    ComboEnvelop = new plat::ComboBox(TabDisplay, "ComboEnvelop", plat::ComboStyle::DropDownList);
    ComboEnvelop->SetBounds(6, 140, 200, 24);
    FillItems(ComboEnvelop, {"Simulation Curve", "Measure Curve", "Memo Curve 1", "Memo Curve 2"}, 0);
    EditVStartLog = b.AddLabelledEdit("LabelVStartLog", "Level start :", 6, "EditVStartLog", {100, 170, 80, 24},
                                      FixedDot(-20, 3, 2));
    sbLinX = b.AddSpeedButton("sbLinX", "X Axis Lin", {6, 200, 90, 26});
    sbLinY = b.AddSpeedButton("sbLinY", "Y Axis Lin", {100, 200, 90, 26});
    // Each button has its own group with all-up allowed, and the handler reads both Down() states.
    // A click on either one therefore sets the X axis and plane 0's Y axis together, creating the
    // data through Data() if needed.
    for (plat::SpeedButton* s : {sbLinX, sbLinY}) {
        s->SetAllowAllUp(true);
        s->SetGroupIndex(s == sbLinX ? 3 : 4);
        s->OnClick = [this] {
            axis_.linearX = sbLinX->Down();
            Data().planeLinearY[0] = sbLinY->Down();
            Redraw();
        };
    }
    sbLinX->SetDown(true);
    sbAddMeas = b.AddSpeedButton("sbAddMeas", "Add Meas.", {6, 236, 90, 26}, [this] { sbAddMeasClick(); });

    // Page "Time".
    b.On(TabTime);
    EditXStart = b.AddLabelledEdit("LabelXStart", "X start", 6, "EditXStart", {90, 6, 90, 24});
    EditXStop = b.AddLabelledEdit("LabelXStop", "X stop", 6, "EditXStop", {90, 36, 90, 24});
    EditYStart = b.AddLabelledEdit("LabelYStart", "Y start", 6, "EditYStart", {90, 66, 90, 24});
    EditYStop = b.AddLabelledEdit("LabelYStop", "Y stop", 6, "EditYStop", {90, 96, 90, 24});

    // Pages "Freq", "Data", "Misc".
    StringFFT = new plat::StringGrid(TabFreq, "StringFFT");
    StringFFT->SetAlign(plat::Align::Client);
    StringFFT->SetColCount(4);
    StringFFT->SetRowCount(2);
    StringFFT->SetFixedCols(0);
    const char* fftHeads[] = {"F(MHz)", "mV", "dB\u00B5V", "Meas."};
    for (int c = 0; c < 4; ++c) StringFFT->SetCells(c, 0, fftHeads[c]);
    StringTime = new plat::StringGrid(TabData, "StringTime");
    StringTime->SetAlign(plat::Align::Client);
    StringTime->SetColCount(3);
    StringTime->SetFixedCols(0);
    const char* timeHeads[] = {"Time(ns)", "mV(simu)", "mV(meas)"};
    for (int c = 0; c < 3; ++c) StringTime->SetCells(c, 0, timeHeads[c]);
    MemoMisc = new plat::Memo(TabMisc, "MemoMisc");
    MemoMisc->SetAlign(plat::Align::Client);

    // The buttons below the pages.
    b.On(PanelCommand);
    sbMemo = b.AddSpeedButton("sbMemo", "Memo 1", {4, 604, 76, 28});
    sbMemo2 = b.AddSpeedButton("sbMemo2", "Memo 2", {84, 604, 76, 28});
    // sbFFT and sbVofT share one place, and UpdateOptions makes only one of them visible at a
    // time.
    sbFFT = b.AddSpeedButton("sbFFT", "FFT", {164, 604, 76, 28}, [this] { sbFFTClick(); });
    sbVofT = b.AddSpeedButton("sbVofT", "V(t)", {164, 604, 76, 28});
    sbSpecgram = b.AddSpeedButton("sbSpecgram", "Specgram", {244, 604, 80, 28});
    sbClose = b.AddSpeedButton("sbClose", "Close", {244, 640, 80, 28}, [this] { Hide(); });

    OpenMeasure.Filter = MeasurementFilter;
    OpenMeasure.DefaultExt = "*.tab";
    axis_.freqStop = 5000;
    // Built after every control above exists.
    tools_ = std::make_unique<FftToolControls>(*this);
}

TFormFFT::~TFormFFT() = default;

FftData& TFormFFT::Data() {
    // Made on first use so that it starts from the controls' current state: the FFT size index,
    // the Y-axis button, the window tables and the frequency-step status. Every member reaches the
    // data through here.
    if (!data_) {
        data_ = std::make_unique<FftData>();
        data_->comboFFT = ComboFFT->ItemIndex();
        data_->planeLinearY[0] = sbLinY->Down();
        ReadFftSizeFromCombo(*data_);
        FillBlackmanTable(*data_);
        FillHammingTable(*data_);
        StatusFFT->SetPanelText(1, ::UpdateFreqStep(*data_));
    }
    return *data_;
}

std::string TFormFFT::UpdateFreqStep() {
    FftData& d = Data();
    // The combo's index is copied into the data before the step is worked out.
    d.comboFFT = ComboFFT->ItemIndex();
    const std::string text = ::UpdateFreqStep(d);
    StatusFFT->SetPanelText(1, text);
    return text;
}

void TFormFFT::ComputeFFT(int plane, int pointOffset) {
    FftData& d = Data();
    // The window choice is read from its combo at each computation. Callers here pass plane 1 for
    // the simulation and plane 2 for a measured waveform.
    d.comboWindow = ComboWindow->ItemIndex();
    ::ComputeFFT(d, plane, pointOffset);
}

void TFormFFT::PageModeUnivible() {
    // Hides every mode page; UpdateOptions then shows the pages of the current mode.
    for (int i = 0; i < PageMode->PageCount(); ++i) PageMode->Pages(i)->SetTabVisible(false);
}

// Option 0 also clears the second point buffer. Option 1 keeps it, which sbFFTClick relies on to
// keep a measured waveform.
void TFormFFT::UpdateOptions(int option) {
    FftData& d = Data();
    d.displayMode = displayMode;
    const std::string name = ExtractFileNamePart(Sch().CurrentFileName);
    PageModeUnivible();
    // The result file is taken as the schematic's name with ".txt".
    EditFile->SetText(StripExtension(Sch().CurrentFileName) + ".txt");
    CheckSimu->SetChecked(true);
    const std::string quoted = "\"" + view_.signalName + "\"";
    switch (displayMode) {
    case modeZ:
        SetCaption("Circuit " + name + ", Impedance Z(f)");
        StatusFFT->SetPanelText(0, "Impedance Z(f)");
        for (plat::TabSheet* t : {TabZ, TabPeaks}) t->SetTabVisible(true);
        break;
    case modeFFT:
        SetCaption("Circuit " + name + ", FFT of signal " + quoted);
        StatusFFT->SetPanelText(0, "Selected signal:" + view_.signalName);
        for (plat::TabSheet* t : {TabFFT, TabPeaks, TabParametric}) t->SetTabVisible(true);
        break;
    case modeDbm:
    case modedBmAC:
        SetCaption("Circuit " + name + ", susceptibility of signal " + quoted);
        StatusFFT->SetPanelText(0, "Selected signal:" + view_.signalName);
        for (plat::TabSheet* t : {TabDbm, TabPeaks}) t->SetTabVisible(true);
        PageMode->SetActivePage(TabDbm);
        break;
    case modeVofT:
        SetCaption("Circuit " + name + ", waveform of signal " + quoted);
        StatusFFT->SetPanelText(0, "Selected signal:" + view_.signalName);
        TabData->SetTabVisible(true);
        PageControl->SetActivePage(TabTime);
        break;
    }
    // This text may be replaced later by the loading's status or, in the power modes, by the sweep
    // status.
    StatusFFT->SetPanelText(1, std::to_string(d.pointNumber) + " points");
    const NetlistResult& last = LastNetlistResult();
    ComboEval->Items().Clear();
    ComboEval->SetText(last.PrintList);
    for (plat::SpeedButton* s : {sbMemo, sbMemo2, sbVofT, sbSpecgram}) s->SetEnabled(true);
    sbFFT->SetEnabled(false);
    sbFFT->SetVisible(false);
    sbVofT->SetVisible(true);
    LabelPoints->SetVisible(false);
    StringPeaks->SetCells(0, 0, "Freq(MHz)");
    StringPeaks->SetCells(1, 0, "Max");
    // The size combo, the signal labels and the signal combo are shown only in FFT mode.
    const bool fft = displayMode == modeFFT;
    for (QWidget* w : std::initializer_list<QWidget*>{ComboFFT, LabelNode, LabelFFT, LabelFFTSignal, ComboEval})
        w->setVisible(fft);
    GroupShiftTime->SetVisible(displayMode == modeVofT);
    GroupEnvelop->SetVisible(displayMode != modeVofT);
    if (displayMode == modeFFT) StringFFT->SetCells(1, 0, "mV");
    if (displayMode == modeZ || displayMode == modeDbm || displayMode == modedBmAC) {
        sbVofT->SetEnabled(false);
        sbSpecgram->SetEnabled(false);
    }
    if (displayMode == modeZ) {
        StringFFT->SetCells(1, 0, "Ohm");
        OpenMeasure.FilterIndex = 5;
    } else if (displayMode == modeDbm) {
        StringFFT->SetCells(1, 0, "Watt");
        StringFFT->SetCells(2, 0, "dBm");
    } else if (displayMode == modedBmAC) {
        StringFFT->SetCells(1, 0, "dbm");
        StringFFT->SetCells(2, 0, "dBm");
    } else if (displayMode == modeVofT) {
        LabelPoints->SetVisible(true);
        sbMemo->SetEnabled(false);
        sbMemo2->SetEnabled(false);
        sbVofT->SetEnabled(false);
        sbVofT->SetVisible(false);
        sbFFT->SetEnabled(true);
        sbFFT->SetVisible(true);
        OpenMeasure.FilterIndex = 7;
    }

    // Buffers are cleared before loading so nothing from a previous mode remains.
    if (displayMode == modeVofT) ClearPointsTime(d);
    ClearPoints(d);
    if (option == 0) ClearPoints2(d);
    LoadDataFromFile();
    // The spectrum is computed only after the loading, so it is made from the data just read.
    if (displayMode == modeFFT) ComputeFFT(1, 0);
    // The power displays are filled by a susceptibility sweep, never by this
    // refresh: the window says what it needs rather than "0 points".
    // Thresholds already put there stay, and the status says what they are.
    const bool power = displayMode == modeDbm || displayMode == modedBmAC;
    // Plane 0's points hold the sweep thresholds.
    const std::vector<FftFreqPoint>& sweep = d.planePoints[0];
    LabelNoSweep->SetVisible(power && sweep.empty());
    if (power) StatusFFT->SetPanelText(1, sweep.empty() ? NoSweepResultStatus : ForwardPowerShown(sweep));
    Redraw();
    // The edits show the scale set by the drawing just made, so this follows Redraw.
    UpdateScaleInfo();
}

bool TFormFFT::LoadDataFromFile() {
    // The power displays are filled by a susceptibility sweep, never from the file.
    if (displayMode == modeDbm || displayMode == modedBmAC) return false;
    FftData& d = Data();
    d.displayMode = displayMode;
    const NetlistResult& last = LastNetlistResult();
    // A non-empty text means the file is still being written. It is shown instead of loading.
    const std::string busy = ResultStillWritten(EditFile->Text());
    if (!busy.empty()) {
        StatusFFT->SetPanelText(1, busy);
        return false;
    }
    FftLoadRequest request;
    request.fileName = EditFile->Text();
    request.skipText = EditSkip->Text();
    request.probeCount = last.ProbeCount;
    request.couplerPresent = Susceptibility().CouplerPresent;
    // The combo's size goes in with the request; the loading may choose another, which is put back
    // into the combo at the end.
    d.comboFFT = ComboFFT->ItemIndex();
    const FftLoadOutcome out = ::LoadDataFromFile(d, request);
    // Two failures are told apart: the result of an unsaved drawing gets an error box, and any
    // other missing file gets the schematic error naming it.
    if (!out.found && IsUnsavedDrawingResult(out.missingName)) {
        // The result of a drawing never saved is named as such.
        ErrorBox(ResultFileProblem(out.missingName));
        return false;
    }
    if (!out.found) {
        Sch().ErrorSubject = out.missingName;
        ShowSchematicError(ecSimFileNotFound);
        ShowStatus(out.status);
        return false;
    }
    if (out.checkMemo) CheckMemo->SetChecked(true);
    StatusFFT->SetPanelText(1, out.status);
    // Envelope item 0 and curve name 0 take the name the loading reports.
    ComboEnvelop->Items().Put(0, out.envelopName);
    ComboEnvelop->SetItemIndex(0);
    view_.curveNames[0] = out.envelopName;
    ComboFFT->SetItemIndex(d.comboFFT);
    return true;
}

void TFormFFT::sbFFTClick() {
    if (displayMode == modeVofT) {
        // From the waveform to its spectrum: the simulation is loaded again
        // and transformed; the measured waveform in the second buffer stays.
        displayMode = modeFFT;
        UpdateOptions(1);
        // The loading sized the transform for the simulation: a measured
        // waveform's spectrum, made with the size of the measurement, would be
        // drawn against the wrong frequencies. It is made again on this size.
        if (measureIsWaveform) {
            ComputeFFT(2, 0);
            Redraw();
        }
        PageControl->SetActivePage(TabParameters);
        PageMode->SetActivePage(TabFFT);
        return;
    }
    // In the other modes the button reloads and recomputes, then UpdateFft draws.
    LoadDataFromFile();
    if (displayMode == modeFFT) ComputeFFT(1, 0);
    UpdateFft(false);
}

FftView TFormFFT::ReadView() const {
    // A snapshot for one drawing: view_ plus the current states of the checks, the limit text, the
    // supply voltage, the criterion and up to four envelope names.
    FftView v = view_;
    v.checkSimu = CheckSimu->Checked();
    v.checkMeasure = CheckMeasure->Checked();
    v.checkMemo = CheckMemo->Checked();
    v.checkMemo2 = CheckMemo2->Checked();
    v.checkLimit = CheckLimit->Checked();
    v.limitText = ComboLimit->Text();
    v.checkShowPeaks = CheckShowPeaks->Checked();
    v.techVdd = Tech().SupplyVdd;
    v.criterion = TimeCriterionOf(Susceptibility());
    for (int i = 0; i < 4 && i < ComboEnvelop->Items().Count(); ++i) v.curveNames[i] = ComboEnvelop->Items()[i];
    return v;
}

void TFormFFT::Redraw() { UpdateFft(true); }

void TFormFFT::UpdateFft(bool) {
    FftData& d = Data();
    d.displayMode = displayMode;
    // The whole plot is drawn anew into plot_, at least 100 by 100 pixels, and then shown.
    const int w = std::max(PaintFFT->width(), 100), h = std::max(PaintFFT->height(), 100);
    plot_.SetSize(w, h);
    plot_.Fill(plat::clWhite);
    plat::CanvasPortAdapter port(plot_.Canvas());
    ++drawCount_;
    if (displayMode == modeVofT) {
        // In V(t) the scale is the axis settings as they stand; the frequency drawing returns its
        // own scale.
        scale_ = axis_;
        DrawTimeData(port, d, ReadView(), w, h, scale_);
    } else {
        const FftFreqDrawing out = DrawFreqData(port, d, ReadView(), w, h, axis_);
        scale_ = out.scale;
        // The status line dispatches window messages: never from inside a paint.
        if (!out.status.empty() && !painting_) ShowStatus(out.status);
        DumpFreqData();
    }
    ShowPlot();
}

// The retained picture onto the paint box, with nothing drawn over it.
void TFormFFT::ShowPlot() {
    PaintFFT->Picture().Assign(plot_.Image());
    PaintFFT->update();
}

void TFormFFT::PaintFFTPaint() {
    // A new size needs a new drawing; otherwise the retained picture serves.
    if (plot_.Width() != PaintFFT->width() || plot_.Height() != PaintFFT->height()) {
        painting_ = true;
        UpdateFft(true);
        painting_ = false;
    } else {
        ShowPlot();
    }
}

void TFormFFT::PaintFFTMouseMove(int x, int y) {
    // Width 0 means nothing has been drawn yet.
    if (plot_.Width() == 0) return;
    // The clean picture is copied first so the previous crosshair disappears.
    PaintFFT->Picture().Assign(plot_.Image());
    plat::Canvas& c = PaintFFT->Canvas();
    c.Pen.Color = plat::clGray;
    c.MoveTo(x, 0);
    c.LineTo(x, scale_.Bottom());
    c.MoveTo(0, y);
    c.LineTo(plot_.Width(), y);
    // The read-out is in volts for V(t); otherwise it gives the frequency in MHz and the level on
    // the plot's Y scale.
    if (displayMode == modeVofT)
        readOut_ = FixedDot(scale_.PixelToY(y), 5, 3) + " V";
    else
        readOut_ = FixedDot(scale_.PixelToFreq(x), 6, 1) + " MHz, " + FixedDot(scale_.PixelToY(y), 5, 1);
    c.Font.Color = plat::clBlack;
    c.Brush.Color = plat::clWhite;
    c.TextOut(x + 6, std::max(0, y - 18), readOut_);
    PaintFFT->update();
}

void TFormFFT::DumpFreqData() {
    const FftData& d = Data();
    auto cell = [](double v) { return FixedDot(v, 5, 3); };
    // Thresholds of a sweep: a row per frequency run, in watts and dBm.
    const std::vector<FftFreqPoint>& sweep = d.planePoints[0];
    // In the power modes with sweep results, the grid lists the sweep and no bins.
    if (!sweep.empty() && (displayMode == modeDbm || displayMode == modedBmAC)) {
        StringFFT->SetRowCount(static_cast<int>(sweep.size()) + 1);
        StringFFT->SetCells(1, 0, "Watt");
        StringFFT->SetCells(2, 0, "dBm");
        for (std::size_t k = 0; k < sweep.size(); ++k) {
            const int row = static_cast<int>(k) + 1;
            const double w = sweep[k].value;
            StringFFT->SetCells(0, row, FreqPointText(sweep[k].freqMHz));
            StringFFT->SetCells(1, row, cell(w));
            // dBm is shown only for a positive power.
            StringFFT->SetCells(2, row, w > 0 ? cell(WattToDbm(w)) : "");
            StringFFT->SetCells(3, row, "");
        }
        return;
    }
    // Row i holds bin i at i·freqBase, and bin 0 is not listed. Example: freqBase 0.5 gives 0.5,
    // 1.0, 1.5 … in the F(MHz) column.
    StringFFT->SetRowCount(d.fftHalfSize + 1);
    for (int i = 1; i <= d.fftHalfSize; ++i) {
        // energy[0] is the main curve, energy[1] the values of the Meas. column, and energy[2] the
        // second value in dBm AC mode.
        const double e0 = d.energy[0][i], e1 = d.energy[1][i], e2 = d.energy[2][i];
        StringFFT->SetCells(0, i, FixedDot(i * d.freqBase, 4, 1));
        switch (displayMode) {
        case modeFFT:
            StringFFT->SetCells(1, i, cell(e0 * 1000));
            // Bins not above NoBinValue show "." in the dBuV column.
            StringFFT->SetCells(2, i, e0 > NoBinValue ? cell(VoltToDbuV(e0)) : ".");
            break;
        case modeZ:
            StringFFT->SetCells(1, i, e0 > NoBinValue ? cell(e0) : "");
            StringFFT->SetCells(2, i, "");
            break;
        case modeDbm:
            StringFFT->SetCells(1, i, e0 > NoBinValue ? cell(e0) : "");
            if (e0 > NoBinValue) StringFFT->SetCells(2, i, cell(WattToDbm(e0)));
            break;
        case modedBmAC:
            StringFFT->SetCells(1, i, e0 > NoBinValue ? cell(e0) : "");
            StringFFT->SetCells(2, i, e2 > NoBinValue ? cell(e2) : "");
            break;
        default: break;
        }
        // The Meas. cell is written only when a value exists; otherwise it keeps what an earlier
        // dump wrote.
        if (e1 > NoBinValue) StringFFT->SetCells(3, i, cell(e1));
    }
}

void TFormFFT::ReadMeasurement(const std::string& fileName, int kind) {
    FftData& d = Data();
    // kind is the open dialog's filter index, and the outcome decides which curves get checked.
    const MeasurementOutcome out = ReadMeasurementFile(d, fileName, kind);
    ShowStatus(out.openingStatus);
    if (out.checkMeasure) CheckMeasure->SetChecked(true);
    if (out.checkMemo) CheckMemo->SetChecked(true);
    Redraw();
}

void TFormFFT::sbAddMeasClick() {
    FftData& d = Data();
    ShowStatus("Add measure");
    // The flag is reset and plane 1 cleared before the dialog, so a cancelled add still removes
    // the former measurement.
    measureIsWaveform = false;
    ClearEnergy(d, 1);
    if (OpenMeasure.Execute()) {
        // Peaks switch to item 1, the measurement spectrum.
        ComboPeaks->SetItemIndex(1);
        ShowStatus("Load Measurement");
        const std::string name = ExtractFileNamePart(OpenMeasure.FileName);
        plat::StringList& items = ComboEnvelop->Items();
        // The power modes load a forward and a reflected power.
        const bool power = displayMode == modeDbm || displayMode == modedBmAC;
        if (items.Count() > 1) items.Put(1, (power ? "Meas. Fwd. " : "Meas. ") + name);
        if (power && items.Count() > 2) items.Put(2, "Meas. Refl. " + name);
        ComboEnvelop->SetItemIndex(1);
        ReadMeasurement(OpenMeasure.FileName, OpenMeasure.FilterIndex);
        // In V(t) the measured waveform is fitted to the view, the FFT size is set from its point
        // count, and its spectrum is computed in plane 2.
        if (displayMode == modeVofT) {
            // A measured waveform: shown whole, and its spectrum in plane 1.
            tools_->sbAutoFitClick();
            measureIsWaveform = true;
            UpdateComboFFT(d, d.point2Number);
            ComboFFT->SetItemIndex(d.comboFFT);
            ComputeFFT(2, 0);
        } else {
            DumpFreqData();
        }
    }
    // Written even when the dialog was cancelled.
    StatusFFT->SetPanelText(1, "Loaded " + std::to_string(d.measureNumber) + " points from \"" +
                                   OpenMeasure.FileName + "\"");
    ExtractPeaks();
}

void TFormFFT::ExtractPeaks() {
    std::vector<std::pair<std::string, std::string>> rows;
    // Nothing changes when the free function returns false.
    if (!::ExtractPeaks(Data(), EditLimit->Text(), ComboPeaks->ItemIndex(), rows)) return;
    // At least one data row stays under the fixed header, and it is blanked when no peak is found.
    StringPeaks->SetRowCount(static_cast<int>(rows.size()) + 1 > 1 ? static_cast<int>(rows.size()) + 1 : 2);
    if (rows.empty()) {
        StringPeaks->SetCells(0, 1, "");
        StringPeaks->SetCells(1, 1, "");
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        StringPeaks->SetCells(0, static_cast<int>(i) + 1, rows[i].first);
        StringPeaks->SetCells(1, static_cast<int>(i) + 1, rows[i].second);
    }
}

void TFormFFT::StringPeaksClick(int row) {
    // The trimmed frequency text of the clicked row selects the harmonics to mark.
    MarkHarmonics(Data(), TrimBlanks(StringPeaks->Cells(0, row)), EditLimit->Text());
    Redraw();
}

void TFormFFT::ShowLimit(double myTime) {
    if (displayMode != modeVofT || plot_.Width() == 0 || view_.timeMax <= 0) return;
    // Example: timeMin 0, timeMax 100n, width 800 and myTime 25n give x = 200. Times outside the
    // plot draw nothing.
    const int x = static_cast<int>(std::lround((myTime - view_.timeMin) * plot_.Width() / view_.timeMax));
    if (x < 0 || x > plot_.Width()) return;
    plat::CanvasPortAdapter port(plot_.Canvas());
    port.SetPenColor(FftRed);
    port.SetPenStyle(PortPenStyle::Dot);
    port.MoveTo(x, 0);
    // Drawn into plot_, so the line stays until the next full drawing.
    port.LineTo(x, plot_.Height());
    ShowPlot();
}

void TFormFFT::AddPowerAtFreq(double myFreq, double myData) {
    ::AddPowerAtFreq(Data(), myFreq, myData);
    // Redraws at once with the added point.
    UpdateFft(true);
}

void TFormFFT::DumpTimeData() {
    // The grid's current number of data rows is passed in.
    const std::vector<std::array<std::string, 3>> rows = TimeTableRows(Data(), StringTime->RowCount() - 1);
    StringTime->SetRowCount(static_cast<int>(rows.size()) + 1);
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (int c = 0; c < 3; ++c) StringTime->SetCells(c, static_cast<int>(i) + 1, rows[i][c]);
}

void TFormFFT::UpdateScaleInfo() {
    EditYStart->SetText(FixedDot(scale_.yMin, 5, 3));
    EditYStop->SetText(FixedDot(scale_.yMax, 5, 3));
    // Times are shown in nanoseconds with an "n" suffix.
    EditXStart->SetText(FixedDot(view_.timeMin * 1e9, 5, 3) + "n");
    EditXStop->SetText(FixedDot(view_.timeMax * 1e9, 5, 3) + "n");
    EditVStartLog->SetText(FixedDot(view_.yStartLog, 3, 2));
}

void OpenImpedanceWindow(TFormFFT& w) {
    // Impedance mode with option 0 clears both point buffers before the window is shown.
    w.displayMode = modeZ;
    w.UpdateOptions(0);
    w.Show();
}

void ConnectImpedanceButton() {
    // Nothing is wired when the SPICE window does not exist yet. The FFT window is looked up at
    // each press of the button.
    if (auto* spice = plat::Registry().GetExisting<TFormSpice>("FormSpice")) {
        spice->ShowImpedanceWindow = [] {
            if (auto* fft = plat::Registry().Get<TFormFFT>("FormFFT")) OpenImpedanceWindow(*fft);
        };
        ConnectSpiceToFFT(*spice);
        spice->EnableResultButtons();
    }
}
