// The near field of the dipole model in the scan window: the fields read for a
// computation, the computation of one frequency with its progress and Cancel,
// the display choice that recomputes stale maps, and the model's check boxes.
// The field computation itself is field_compute.
#include "nearfield/scan/D_Scan.h"

#include "nearfield/fields/dipole_model.h"
#include "nearfield/fields/field_compute.h"
#include "platform/form_builder.h"
#include "schematic/spice_names.h"
#include "util/field_reader.h"

namespace {

// Joins the notes with "; " between them and nothing before the first, so {"a", "b"} gives "a; b"
// and an empty list gives an empty string.
std::string JoinNotes(const std::vector<std::string>& notes) {
    std::string out;
    for (const std::string& n : notes) out += (out.empty() ? "" : "; ") + n;
    return out;
}

}  // namespace

// The Cancel button only raises cancelRequested_, which the progress callback in ComputeScan
// reads, so a run stops at its next progress report rather than at once.
void TFormScan::BuildComputeControls(plat::FormBuilder& b) {
    // While a computation runs, "Cancel computation" takes the place of the
    // close button; closing the window then cancels first.
    btnCancelScan = b.AddButton("btnCancelScan", "Cancel computation", {8, 664, 282, 26},
                                [this] { cancelRequested_ = true; });
    // Stays hidden until a Computation shows it in place of sbClose.
    btnCancelScan->Hide();
    checkGroundPlane->OnClick = [this] { CheckBoxGndClick(); };
    checkSimulateH->OnClick = [this] { CheckBoxHsimuClick(); };
    checkSimulateE->OnClick = [this] { CheckBoxEsimuClick(); };
    // During a run the close is refused, the run is asked to stop and closeAfterRun_ is set, so
    // the Computation destructor closes the window once the run has unwound; when idle, canClose
    // is left as the caller set it.
    OnCloseQuery = [this](bool& canClose) {
        if (!computing_) return;
        cancelRequested_ = true;
        closeAfterRun_ = true;
        canClose = false;
    };
}

// A checked ground plane means one image and an unchecked one means none. These handlers only
// write the store and compute nothing.
void TFormScan::CheckBoxGndClick() { Scan().ImageCount = checkGroundPlane->Checked() ? 1 : 0; }
void TFormScan::CheckBoxHsimuClick() { Scan().SimulateH = checkSimulateH->Checked(); }
void TFormScan::CheckBoxEsimuClick() { Scan().SimulateE = checkSimulateE->Checked(); }

// These are the four controls that start a load or a computation or change the displayed
// frequency, so they are switched off together while a run owns the store.
void TFormScan::EnableStoreCommands(bool on) {
    for (QWidget* c : std::initializer_list<QWidget*>{sbSimul, btnAddMeasure, ComboFreq, ComboDisplay})
        c->setEnabled(on);
}

// A scope guard: the flag is set and an earlier cancel request is cleared before the controls
// change, so a fresh run never starts already cancelled.
TFormScan::Computation::Computation(TFormScan& w) : w_(w) {
    w.computing_ = true;
    w.cancelRequested_ = false;
    w.EnableStoreCommands(false);
    w.sbClose->Hide();
    w.btnCancelScan->Show();
}

// Because this runs on every exit from the scope, an early return still restores the controls.
// computing_ is cleared before Close so that the close query accepts this time, and closeAfterRun_
// is reset first so the close is not requested again.
TFormScan::Computation::~Computation() {
    w_.EnableStoreCommands(true);
    w_.btnCancelScan->Hide();
    w_.sbClose->Show();
    w_.computing_ = false;
    if (w_.closeAfterRun_) {
        w_.closeAfterRun_ = false;
        w_.Close();
    }
}

// The option argument is ignored. The simulated button is pressed even when the fields are
// refused. A refusal returns false before ClearEnergy, so neither the store nor the maps change.
bool TFormScan::ComputeScan(int, int FreqInd) {
    ScanState& s = Scan();
    sbSimul->SetDown(true);
    // Once the scan is marked computed, every call returns true at once without reading the
    // fields.
    if (s.ScanComputed) return true;
    FieldReader fields;
    // Clamping turns a typed 0 into 1e-6 mm. Only text that is no number is refused.
    const double scanAlt = std::clamp(fields.Number(EditScanAlt->Text(), "Scan alt. (mm)"), 1e-6, 10000.0);
    const double dipoleAlt = std::clamp(fields.Number(EditDipoleAlt->Text(), "Dipole Altitude (mm)"), 1e-6, 1000.0);
    const double epsr = std::clamp(fields.Number(EditEpsr->Text(), "Dielectric epsr"), 1e-6, 10000.0);
    if (!fields.Ok()) {
        ShowScanStatus(fields.Error());
        return false;
    }
    ClearEnergy(SimulatedPlane);
    // The values are typed in mm and stored in metres: "2" becomes 0.002.
    s.ScanAltitude = scanAlt * 0.001;
    s.DipoleAltitude = dipoleAlt * 0.001;
    s.DielectricEpsr = epsr;
    FieldSettings fs;
    fs.ScanStep = s.ScanStep;
    fs.ScanAltitude = s.ScanAltitude;
    fs.DipoleAltitude = s.DipoleAltitude;
    fs.DielectricEpsr = s.DielectricEpsr;
    fs.ImageCount = s.ImageCount;
    fs.SimulateH = s.SimulateH;
    fs.SimulateE = s.SimulateE;
    fs.ChargesLoaded = s.ChargesLoaded;
    fs.FreqMin = s.FreqMin;
    fs.FreqStep = s.FreqStep;
    // The callback shows each progress text and returns false, which ends the run, once Cancel or
    // a close has raised cancelRequested_.
    const FieldRun run = ComputeFieldMaps(SimulatedMaps(), Dipoles().Table, fs, FreqInd, [this](const std::string& t) {
        ShowScanStatus(t);
        return !cancelRequested_;
    });
    // A failure message always goes to the status line, but only a failure that is not a cancel
    // also opens a message box. Notes are shown only when there is no message.
    if (!run.Message.empty()) {
        ShowScanStatus(run.Message);
        if (!run.Cancelled) plat::ShowMessage(run.Message);
    } else if (!run.Notes.empty()) {
        ShowScanStatus(JoinNotes(run.Notes));
    }
    return run.Ok;
}

void TFormScan::ComboComputeChange() {
    if (computing_) return;
    ScanState& s = Scan();
    // Only stale maps with loaded currents are recomputed here; any other state just refreshes the
    // display.
    if (s.CurrentsLoaded && !s.ScanComputed) {
        // Stale maps: every frequency again from the amplitudes the dipoles hold.
        bool all = true;
        {
            Computation busy(*this);
            // The frequencies of the listed plan: a count changed since
            // without a new simulation has no spectral lines to compute.
            const int listed = std::min(ComboFreq->Items().Count(), std::clamp(s.FreqCount, 1, ScanFreqMax));
            // The loop stops at the first refused or cancelled index, and ScanComputed stays false
            // so a later change tries again.
            for (int r = 1; all && r <= listed; ++r) all = ComputeScan(1, r);
        }
        // The guard has already gone out of scope here, so the controls are enabled again before
        // the store is marked computed.
        if (all) s.ScanComputed = true;
    }
    UpdateScanFreqChange();
}

// For each frequency index r from 1, line r of every dipole's current and charge spectra is copied
// into the dipole table, and then that index is computed. A dipole without a spectrum gets a
// default DipoleLine. The first failed or cancelled index returns false, and the guard restores
// the controls.
bool TFormScan::ComputeAllFrequencies() {
    ScanState& s = Scan();
    DipoleState& d = Dipoles();
    Computation busy(*this);
    for (int r = 1; r <= std::clamp(s.FreqCount, 1, ScanFreqMax); ++r) {
        for (int k = 0; k < d.DipoleCount(); ++k) {
            ScanDipole& p = d.Table[static_cast<std::size_t>(k)];
            const auto at = [&](const std::vector<DipoleSpectrum>& t) {
                // A dipole index beyond the spectrum table falls back to a default DipoleLine
                // rather than reading out of range.
                return static_cast<std::size_t>(k) < t.size() ? t[static_cast<std::size_t>(k)][static_cast<std::size_t>(r)]
                                                              : DipoleLine{};
            };
            p.currentAmplitude = at(d.CurrentSpectrum).Amplitude;
            p.currentPhase = at(d.CurrentSpectrum).Phase;
            p.chargeAmplitude = at(d.ChargeSpectrum).Amplitude;
            p.chargePhase = at(d.ChargeSpectrum).Phase;
        }
        if (!ComputeScan(1, r)) return false;
    }
    return true;
}
