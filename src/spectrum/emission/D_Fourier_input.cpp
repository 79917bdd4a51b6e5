// The emission window's page "Input data": the simulated and the measured
// files read and skipped, measured spectra added as they are, and a family
// saved as a spectrum table.
#include "spectrum/emission/D_Fourier.h"

#include "platform/form_builder.h"
#include "plot/Graph2D.h"
#include "simresults/result_readers.h"
#include "spectrum/emission/D_Fourier_families.h"
#include "util/clock.h"
#include "util/eng_number.h"
#include "util/file_io.h"
#include "util/ui_port.h"

#include <cmath>

using namespace emission_window;

namespace {

constexpr const char* SkipError = "Error skipping data. No input data loaded !";

}  // namespace

// Builds the two "Input data" groups from one table, one row for the simulation and one for the
// measurement. The simulation group sits at top 4 and the measurement group at top 176. Each group
// is 164 high, so the first ends at 168 and the two do not overlap. Each row holds the addresses
// of the member pointers to fill, so one loop sets different members for each group.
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
    // The builder is set back to the tab before each group box is added, because the previous pass
    // left it inside the previous box. The next On then makes the box the parent of the controls
    // that follow.
    for (const Group& g : groups) {
        b.On(TabInput);
        b.On(b.Add<plat::GroupBox>(g.name, g.caption, {4, g.top, 256, 164}));
        *g.file = b.AddEdit(g.fileName, {8, 22, 206, 24});
        *g.browse = b.AddSpeedButton(g.browseName, "...", {218, 22, 30, 24}, g.onBrowse);
        *g.list = new plat::ComboBox(b.Parent(), g.comboName, plat::ComboStyle::DropDownList);
        (*g.list)->SetBounds(8, 54, 240, 26);
        // The group name is added to the label's name so the two labels get different names, for
        // example "LabelSkipGroupBoxSimu".
        b.AddLabel(std::string("LabelSkip") + g.name, "Skip (ns) : ", {8, 94});
        *g.skip = b.AddEdit(g.skipName, {84, 90, 76, 24}, "0");
        *g.skipClick = b.AddSpeedButton(g.skipButton, "Skip", {166, 90, 82, 24}, g.onSkip);
        *g.add = b.AddSpeedButton(g.addName, g.addCaption, {8, 124, 116, 28}, g.onAdd);
        *g.save = b.AddSpeedButton(g.saveName, g.saveCaption, {132, 124, 116, 28}, g.onSave);
    }
    // Picking a signal draws nothing by itself; AddSimu reads the chosen index when "Add Simu" is
    // pressed.
    ComboBoxChooseSignal->OnChange = [] {};
}

// Chooses the raw or the text reader from the raw flag. Both selection lists are cleared before
// the outcome is known, so a file that fails to read leaves them empty. Signal names are listed
// only when the read succeeds. The result is moved into store_, and the status bar names the file
// if the store refuses it.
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

// The skip field is in nanoseconds and is scaled by 1e-9, so "10" becomes 1e-8 s. On success, the
// first signal is selected and the FFT sizes are rebuilt, because skipping changes how many
// samples are kept.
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

// FilterIndex 2 picks the raw reader. If the read fails, the method returns before anything is
// removed, so the old Simu curves stay on the graph. After a good read, the graph curves and the
// simu_ records are cleared together so their counts stay equal. Receiver defaults are shown only
// when the skip also succeeds.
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

// Applies the skip again to the file already loaded. The curves already drawn are neither
// recomputed nor redrawn here.
void TFormFourier::sbSkipClick() {
    if (!store_.SimuLoaded) {
        StatusFourier->SetPanelText(0, SkipError);
        return;
    }
    SkipSimu(EditDataSimu->Text());
}

// ---- the measured data

void TFormFourier::sbDataMeasClick() {
    // FilterIndex 2 means a transient waveform file; any other index means a spectrum table.
    if (!OpenDialogMeas.Execute()) return;
    const std::string file = OpenDialogMeas.FileName;
    EditDataMeas->SetText(file);
    const MeasFileKind kind = OpenDialogMeas.FilterIndex == 2 ? MeasFileKind::Tran : MeasFileKind::Tab;
    const MeasOpenResult r = OpenMeasurement(measured_, file, kind, EditSkipMeas->Text());
    StatusFourier->SetPanelText(0, r.Message);
    // Curves are removed whenever OpenMeasurement asks for it, even if the new file did not load.
    if (r.RemoveMeasCurves) {
        graph_->RemoveAllCourbe(Meas);
        meas_.clear();
    }
    if (r.Loaded) {
        ComboBoxChooseSignalMeas->Items().Clear();
        for (const std::string& name : measured_.SignalNames()) ComboBoxChooseSignalMeas->Items().Add(name);
        ComboBoxChooseSignalMeas->SetItemIndex(0);
        // The FFT and receiver groups apply only to time waveforms, so they are hidden for a
        // table, which already holds spectra.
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

// TimeDataLoaded(false) is true only for a loaded transient file, so skipping is refused for
// tables. A failed skip clears measured_.Loaded, and later adds and computations then refuse too.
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

// The signal number is the combo index plus one. With no item selected the index is -1, which
// gives 0, and the range check then rejects it. A full family returns without a message. A
// transient file goes through AddCurve and is computed; a table's spectrum is copied point by
// point.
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
        // p is a copy, so the table keeps its own values. In decibel mode y = 1 becomes 120 and y
        // = 1e-6 becomes 0.
        if (DecibelMode) p.y = 20 * std::log10(p.y) + 120;
        graph_->AddPointSource(p, Meas, m);
    }
    const std::string& name = measured_.Spectra.Names[static_cast<std::size_t>(signal - 1)];
    // The record keeps the name and the 1-based signal number; SaveFamily reads the name back from
    // it.
    meas_.push_back({name, signal, "Spectrum", true, "Voltage"});
    graph_->CourbesMeasProperties(m).Name = name;
    graph_->FillGraphVT(Meas, m);
    Redraw();
}

void TFormFourier::sbSaveSimuClick() { SaveFamily(Simu); }
void TFormFourier::sbSaveMeasClick() { SaveFamily(Meas); }

// Any family name other than Simu is treated as the measurement. The existence check and the write
// both use the name that SpectrumTabFileName returns, not the raw name from the dialog. Declining
// the overwrite question leaves the file untouched and reports "not saved".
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
    // The source line follows the FFT sub-page shown when saving, where index 1 is the receiver. A
    // measured table is always written as MeasTable.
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
    // Graph curves and points are 1-based. Curve k is read for record k, which relies on the graph
    // and the records being kept in the same order.
    for (int k = 1; k <= static_cast<int>(records.size()); ++k) {
        std::vector<Point2DType>& p = points[static_cast<std::size_t>(k - 1)];
        for (int i = 1; i <= graph_->ReturnNbPtCourbesSource(family, k); ++i) p.push_back(graph_->ReturnPointSource(family, k, i));
        content.Curves.push_back({records[static_cast<std::size_t>(k - 1)].Name, p});
    }
    WriteSpectrumTabFile(path, content);
}
