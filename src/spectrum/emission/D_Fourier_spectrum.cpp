// The emission window's page "FFT Parameters": the spectra of the signals by
// the FFT or by the EMI receiver, with the resolutions, the window and the
// receiver's settings, and every curve of a family computed again.
#include "spectrum/emission/D_Fourier.h"

#include "platform/application.h"
#include "platform/form_builder.h"
#include "plot/Graph2D.h"
#include "spectrum/emission/D_Fourier_families.h"
#include "util/eng_number.h"
#include "util/ui_port.h"

#include <algorithm>

using namespace emission_window;

namespace {

constexpr const char* NoCurveMessage = "No curves have been added on the graph. No FFT done.";

}  // namespace

// Puts a nested page control on the FFT tab. AddCurve and SaveFamily both treat its page index 1
// as the EMI receiver mode. The measurement resolution group is kept as a member so that
// sbDataMeasClick can hide it for tables.
void TFormFourier::BuildFFTTab() {
    PageControlFFT = new plat::PageControl(TabFFT, "PageControlFFT");
    PageControlFFT->SetAlign(plat::Align::Client);
    auto* fft = new plat::TabSheet(PageControlFFT, "TabSheetFFT", "FFT");
    auto* receiver = new plat::TabSheet(PageControlFFT, "TabSheetReceiver", "EMI Receiver");

    plat::FormBuilder b(fft);
    b.AddLabel("LabelWindow", "Window :", {8, 12});
    ComboWindow = new plat::ComboBox(fft, "ComboWindow", plat::ComboStyle::DropDownList);
    ComboWindow->SetBounds(80, 8, 150, 26);
    // The order of these items matters, because ApplyFFT and ApplyReceiver cast the index, clamped
    // to 0..2, to SpectrumWindow.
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
    // These two controls are hidden, but ApplyReceiver still reads EditNF, whose default text is
    // "1".
    plat::Label* nf = b.AddLabel("LabelNF", "Noise figure :", {8, 224});
    EditNF = b.AddEdit("EditNF", {100, 220, 60, 24}, "1");
    nf->SetVisible(false);
    EditNF->SetVisible(false);

    b.On(receiver);
    sbReceiver = b.AddSpeedButton("sbReceiver", "Receiver", {8, 8, 120, 28}, [this] { sbReceiverClick(); });
    sbReceiver->SetHint(std::string(ReceiverDetectorHint));
    // One row per receiver group. The suffix "" or "Meas" builds the control names, and an empty
    // suffix marks the simulated group.
    struct Group {
        const char *name, *caption, *suffix;
        int top;
        plat::GroupBox** box;
        plat::ComboBox** rbw;
        plat::Edit **count, **fmin, **fmax;
        plat::Label** rbwMin;
    };
    // The groups start at 44 and 270 and are 220 high, so the first ends at 264, before the second
    // begins.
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
        // RBWValue turns the index of these items into the resolution bandwidth, so their order
        // must match it.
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
    // The thermal noise box is in the simulated group only; ApplyReceiver ignores it for
    // measurements.
    b.On(GroupBoxReceiverParamSimu);
    CheckBoxThermalNoise = b.AddCheck("CheckBoxThermalNoise", "Add thermal noise (300\u00B0K)", {8, 184, 220, 22});
}

// Sets fixed default texts and RBW item 3 in both groups. The minimum-RBW labels stay hidden until
// ShowReceiverDefaults computes them from a record.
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

// Selects the last size. For example, {256, 512, 1024} selects index 2. An empty list is left with
// no selection. The text written by Str is parsed back by ParseEngValue when the FFT runs.
void FillSizes(plat::ComboBox& list, const std::vector<int>& sizes) {
    list.Items().Clear();
    for (int n : sizes) list.Items().Add(Str(n));
    if (!sizes.empty()) list.SetItemIndex(static_cast<int>(sizes.size()) - 1);
}

}  // namespace

void TFormFourier::FillResoList(const std::vector<int>& sizes) { FillSizes(*ComboBoxChooseReso, sizes); }
void TFormFourier::FillResoListMeas(const std::vector<int>& sizes) { FillSizes(*ComboBoxChooseResoMeas, sizes); }

// Uses the record's last time and its point count, so record.Time must not be empty. The
// calibrated RBW is chosen only when more than one sample is kept.
void TFormFourier::ShowReceiverDefaults(bool simulated, const SimResult& record, double minRBWFactor) {
    const ReceiverDefaults d = ReceiverDefaultsFor(record.Time.back(), record.NbPt(), minRBWFactor);
    (simulated ? EditRecFMin : EditRecFminMeas)->SetText(d.Fmin);
    (simulated ? EditRecFMax : EditRecFmaxMeas)->SetText(d.Fmax);
    (simulated ? EditNbFreqEMI : EditNbFreqEMIMeas)->SetText(d.FrequencyCount);
    plat::Label* label = simulated ? LabelRBWMin : LabelRBWminMeas;
    label->SetCaption(d.MinRBW);
    label->SetVisible(true);
    // The RBW offered is one that is calibrated on the kept record.
    const KeptSignals& kept = KeptOf(simulated);
    if (kept.Count() > 1)
        (simulated ? ComboBoxRBW : ComboBoxRBWMeas)->SetItemIndex(CalibratedRBWItem(kept.Time.back()));
}

// The overload without a family name always computes into the Simu family.
bool TFormFourier::ApplyFFT(int signal, int indCourbe, bool newCurve) { return ApplyFFT(Simu, signal, indCourbe, newCurve); }

// The conditional operator binds more loosely than &&, so the Tran check applies only to the
// measurement. A measured table therefore never counts as time data.
bool TFormFourier::TimeDataLoaded(bool simulated) const {
    return simulated ? store_.SimuLoaded : measured_.Loaded && measured_.FileKind == MeasFileKind::Tran;
}

const KeptSignals& TFormFourier::KeptOf(bool simulated) const { return simulated ? store_.Kept() : measured_.Kept; }

// When newCurve is false, the curve's points are replaced and its record is left alone. When it is
// true, the record list is grown to indCourbe if needed and entry indCourbe-1 is filled from
// signal-1. For example, 2 records and indCourbe 3 give a list of 3. The call to .at throws if the
// signal is out of range.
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

// The FFT size is the resolution combo's text, truncated to an int. The result is written into
// store_.Last, so both families share it and each FFT replaces the previous one.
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

// A field that cannot be read resets receiverOut_ with the FieldRefused status. AddCurve,
// Recompute and sbReceiverClick check that status to stop without a warning box.
bool TFormFourier::ApplyReceiver(const std::string& familyName, int signal, int indCourbe, bool newCurve) {
    const bool simulated = familyName == Simu;
    if (!TimeDataLoaded(simulated)) {
        StatusFourier->SetPanelText(0, "No input data loaded !");
        return false;
    }
    const char* family = simulated ? Simu : Meas;
    ReceiverSettings settings;
    const std::string count = (simulated ? EditNbFreqEMI : EditNbFreqEMIMeas)->Text();
    const std::string fmin = (simulated ? EditRecFMin : EditRecFminMeas)->Text();
    const std::string fmax = (simulated ? EditRecFMax : EditRecFmaxMeas)->Text();
    const std::string refusal = ReadReceiverFields({count, fmin, fmax}, settings);
    if (!refusal.empty()) {
        // The curves keep what they show; the status bar says which field to mend.
        receiverOut_ = {};
        receiverOut_.Status = ReceiverStatus::FieldRefused;
        StatusFourier->SetPanelText(0, refusal + " No receiver curve is computed.");
        return false;
    }
    // Besides the RBW, the receiver takes the FFT size and window from the FFT page, so changing
    // those also changes the receiver curves.
    settings.RBW = RBWValue((simulated ? ComboBoxRBW : ComboBoxRBWMeas)->ItemIndex());
    settings.N = static_cast<int>(ParseEngValue((simulated ? ComboBoxChooseReso : ComboBoxChooseResoMeas)->Text()));
    settings.Window = static_cast<SpectrumWindow>(std::clamp(ComboWindow->ItemIndex(), 0, 2));
    settings.ThermalNoise = simulated && CheckBoxThermalNoise->Checked();
    settings.NoiseFigure = ParseEngValue(EditNF->Text());

    // While the sweep runs the events are served for the progress text and
    // "Cancel"; every control that could change the data waits.
    QWidget* const busy[] = {PageControl, sbClose, sbClear, sbVofT, PaintBoxFourier};
    // sweeping_ is set with the controls, and sbReceiverClick reads it before starting the second
    // family.
    const auto setBusy = [&](bool on) {
        sweeping_ = on;
        for (QWidget* w : busy) w->setEnabled(!on);
        sbCancelReceiver->SetVisible(on);
        if (on) sbCancelReceiver->BringToFront();
    };
    // The cancel flag is cleared before each sweep, so a cancel from an earlier sweep does not
    // stop this one.
    receiverCancel_ = false;
    setBusy(true);
    ReceiverObserver observer;
    observer.Progress = [this](int percent) {
        StatusFourier->SetPanelText(0, ReceiverProgressText(percent));
        // Events are handled inside the sweep so the progress text repaints and the Cancel button
        // can be clicked. The controls in busy are disabled so nothing else can change the data
        // meanwhile.
        plat::ProcessMessages();
    };
    observer.Cancelled = [this] { return receiverCancel_; };
    bool done = false;
    // If the sweep throws, the controls are re-enabled before the exception is passed on.
    try {
        done = ::ApplyReceiver(store_.Spectrum(), KeptOf(simulated), simulated, signal, settings, DecibelMode,
                               receiverOut_, observer);
    } catch (...) {
        setBusy(false);
        throw;
    }
    setBusy(false);
    // The receiver's message is shown whether or not the sweep succeeded.
    if (!receiverOut_.Message.empty()) StatusFourier->SetPanelText(0, receiverOut_.Message);
    if (!done) return false;
    DrawSpectrum(family, signal, indCourbe, newCurve, receiverOut_.Points);
    return true;
}

// After a successful AddCurve, the new record is the last one, so its TypeData is copied to graph
// curve k = simu_.size().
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

// Creates a graph curve and computes into index k with newCurve set. On failure the curve is
// removed, and its record too when DrawSpectrum had already made one. Panel 1 shows the mode even
// on failure.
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
        // A cancelled sweep and a refused field say so on the status bar.
        if (!(receiver && (receiverOut_.Status == ReceiverStatus::Cancelled ||
                           receiverOut_.Status == ReceiverStatus::FieldRefused)))
            plat::MessageBox("Problem with FFT or EMI receiver calculation", "Warning", MB_OKCANCEL | MB_ICONQUESTION);
        return false;
    }
    (family == Simu ? graph_->CourbesSimuProperties(k) : graph_->CourbesMeasProperties(k)).Name =
        records[static_cast<std::size_t>(k - 1)].Name;
    graph_->FillGraphVT(family, k);
    return true;
}

// Recomputes every curve of the family in place, reading each record's signal number. A cancelled
// sweep or a refused field stops the loop; other failures skip that curve. The result is only the
// last curve's outcome, and an empty family gives false, so callers redraw only when the last
// curve succeeded.
bool TFormFourier::Recompute(const std::string& familyName, bool receiver) {
    const char* family = familyName == Simu ? Simu : Meas;
    const EmissionCurves& records = Records(family);
    bool ok = false;
    for (int i = 1; i <= static_cast<int>(records.size()); ++i) {
        const int signal = records[static_cast<std::size_t>(i - 1)].Value;
        ok = receiver ? ApplyReceiver(family, signal, i, false) : ApplyFFT(family, signal, i, false);
        if (!ok && receiver &&
            (receiverOut_.Status == ReceiverStatus::Cancelled || receiverOut_.Status == ReceiverStatus::FieldRefused))
            break;
        if (!ok) continue;
        plat::ComboBox* list = family == Simu ? ComboBoxChooseSignal : ComboBoxChooseSignalMeas;
        (family == Simu ? graph_->CourbesSimuProperties(i) : graph_->CourbesMeasProperties(i)).Name =
            list->Items()[signal - 1];
        graph_->FillGraphVT(family, i);
    }
    return ok;
}

// The two families are handled in turn, and the measurement's message is written second. For
// example, if the simulated curves compute but no measurement is loaded, panel 0 ends on "No
// measurement curves have been loaded !".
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

// Recomputes the FFT of each family whose data are loaded.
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

// Does nothing when the family has no time data. The "no curve" message appears only when the
// Receiver button asked for it; RBW changes stay silent.
void TFormFourier::ReceiverRecompute(bool simulated, bool noCurveMessage) {
    if (!TimeDataLoaded(simulated)) return;
    if (Records(simulated ? Simu : Meas).empty()) {
        if (noCurveMessage) StatusFourier->SetPanelText(0, NoCurveMessage);
        return;
    }
    if (Recompute(simulated ? Simu : Meas, true)) Redraw();
}

// The measured family is not started while a sweep is marked running, or after the simulated sweep
// was cancelled or had a field refused.
void TFormFourier::sbReceiverClick() {
    ReceiverRecompute(true, true);
    // A cancelled sweep or a refused field of the simulated group stays on the status bar.
    if (!(sweeping_ || receiverOut_.Status == ReceiverStatus::Cancelled ||
          receiverOut_.Status == ReceiverStatus::FieldRefused))
        ReceiverRecompute(false, true);
}

// A change of RBW recomputes only its own family's receiver curves.
void TFormFourier::ComboBoxRBWChange() { ReceiverRecompute(true, false); }
void TFormFourier::ComboBoxRBWMeasChange() { ReceiverRecompute(false, false); }
