// The dipole model in the near-field scan window: the "Dipole" tab (the dipole
// grid), the "Current" tab (one dipole's current and its spectrum), the result
// file of the simulator, and the spectra of the simulated scan. The logic is in
// dipole_model, dipole_currents and current_plot.
#include "nearfield/scan/D_Scan.h"

#include "nearfield/fields/current_plot.h"
#include "nearfield/fields/dipole_currents.h"
#include "nearfield/fields/dipole_model.h"
#include "platform/dialogs.h"
#include "platform/form_builder.h"
#include "platform/grid.h"
#include "schematic/messages.h"
#include "schematic/scan_elements.h"
#include "schematic/symbol_kinds.h"
#include "schematic/tables.h"
#include "spice/run/simulator_config.h"
#include "util/eng_number.h"
#include "util/field_reader.h"
#include "util/file_io.h"
#include "util/path_names.h"
#include "util/text_words.h"

namespace {

// GridRows holds one header row plus one row per possible scan element.
constexpr int GridCols = 7;
constexpr int GridRows = MaxScanElements + 1;

// Shows what a load did: its status, and a message box when the file was refused.
bool Report(const DipoleLoad& load) {
    // The status is always shown. A message box follows only when the load set a message, that is,
    // when the file was refused.
    ShowScanStatus(load.Status);
    if (!load.Message.empty()) plat::ShowMessage(load.Message);
    return load.Ok;
}

// The last four characters are taken as a dot and a three-letter extension and replaced: "amp.sch"
// gives "amp.txt". Names of four characters or fewer come back unchanged.
std::string WithExtension(const std::string& name, const std::string& ext) {
    return name.size() > 4 ? name.substr(0, name.size() - 4) + ext : name;
}

// Converts the plot's points into platform points, keeping their order for Polyline.
std::vector<plat::TPoint> Points(const std::vector<CurrentPlotPoint>& p) {
    std::vector<plat::TPoint> out;
    out.reserve(p.size());
    for (const CurrentPlotPoint& q : p) out.push_back({q.x, q.y});
    return out;
}

}  // namespace

// Builds the "Dipole" and "Current" tabs and the open dialog for the simulator's result file.
// Filter index 1 of the dialog is text and 2 is raw, the same numbering that SimuFileFilterIndex
// uses.
void TFormScan::BuildDipoleTabs(plat::FormBuilder& b) {
    TabDipole = new plat::TabSheet(PageControlScan, "TabDipole", "Dipole");
    TabCurrent = new plat::TabSheet(PageControlScan, "TabCurrent", "Current");

    b.On(TabDipole);
    LabelInfoNbDipole = b.AddLabel("LabelInfoNbDipole", "No dipoles", {6, 4, 120, 18});
    LabelInfo = b.AddLabel("LabelInfo", "", {130, 4, 150, 18});
    StringDipole = b.Add<plat::StringGrid>("StringDipole", {4, 26, 280, 208});
    StringDipole->SetColCount(GridCols);
    StringDipole->SetRowCount(GridRows);
    StringDipole->SetFixedCols(0);
    // Row 0 is the fixed header, which UpdateDipoleList fills; rows 1 and up are rewritten by
    // DumpDipoleInfo.
    StringDipole->SetFixedRows(1);
    StringDipole->SetDefaultRowHeight(20);
    StringDipole->SetDefaultColWidth(64);

    b.On(TabCurrent);
    ComboInductance = b.Add<plat::ComboBox>("ComboInductance", {4, 4, 150, 24});
    // A different inductance marks the maps stale, so the next display choice recomputes them in
    // ComboComputeChange.
    ComboInductance->OnChange = [this] {
        Scan().ScanComputed = false;
        DrawCurrent(true);
    };
    LabelCurrentInfo = b.AddLabel("LabelCurrentInfo", "", {160, 8, 124, 18});
    PaintCurrent = b.Add<plat::PaintBox>("PaintCurrent", {4, 32, 250, 172});
    PaintCurrent->SetColor(plat::clWhite);
    PaintCurrent->OnPaint = [this] { DrawCurrent(true); };
    TrackCurrent = b.Add<plat::TrackBar>("TrackCurrent", {258, 32, 26, 172});
    TrackCurrent->SetVertical(true);
    TrackCurrent->SetHint("Current scale");
    TrackTime = b.Add<plat::TrackBar>("TrackTime", {4, 206, 250, 26});
    TrackTime->SetHint("Time scale");
    // Both bars run from 0 to 20 and start at 10. DrawCurrent turns each position into a scale
    // through CurrentPlotScale.
    for (plat::TrackBar* t : {TrackCurrent, TrackTime}) {
        t->SetRange(0, 20);
        t->SetPosition(10);
        t->OnChange = [this] { DrawCurrent(true); };
    }

    OpenSimu = std::make_unique<plat::OpenDialog>();
    OpenSimu->Filter = "Text files (*.txt)|*.txt|Raw files (*.raw)|*.raw";
    OpenSimu->DefaultExt = "txt";
}

void TFormScan::UpdateDipoleList() {
    // Only the header row of DipoleGridRows is used here, so the arguments 1, 1 matter only as far
    // as they shape that row.
    for (int c = 0; c < GridCols; ++c) StringDipole->SetCells(c, 0, DipoleGridRows(1, 1)[0][static_cast<std::size_t>(c)]);
    ComboInductance->Items().Clear();
    // The qualified call reaches the free function UpdateDipoleList, not this member, and its
    // names fill the inductance list.
    for (const std::string& name : ::UpdateDipoleList()) ComboInductance->Items().Add(name);
    if (ComboInductance->Items().Count() > 0)
        ComboInductance->SetItemIndex(0);
    else
        ComboInductance->SetText("(no inductance)");
    // The dipole check box is usable and sbMeasured is down exactly when the model has at least
    // one dipole.
    const bool any = Dipoles().DipoleCount() > 0;
    checkDipoles->SetEnabled(any);
    sbMeasured->SetDown(any);
}

// All data rows are blanked first, so rows from a longer earlier list do not remain. The grid is
// then refilled for the selected frequency, whose combo index 0 is frequency 1, at
// DisplayFrequency.
void TFormScan::DumpDipoleInfo() {
    if (Dipoles().DipoleCount() > 0) checkDipoles->SetChecked(true);
    for (int r = 1; r < GridRows; ++r)
        for (int c = 0; c < GridCols; ++c) StringDipole->SetCells(c, r, "");
    const auto rows = DipoleGridRows(ComboFreq->ItemIndex() + 1, Scan().DisplayFrequency);
    for (std::size_t r = 1; r < rows.size(); ++r)
        for (int c = 0; c < GridCols; ++c) StringDipole->SetCells(c, static_cast<int>(r), rows[r][static_cast<std::size_t>(c)]);
    LabelInfo->SetCaption("At f=" + ComboFreq->Text() + " MHz");
    LabelInfoNbDipole->SetCaption(Str(Dipoles().DipoleCount()) + " dipoles");
}

// Filter 2 reads a raw file. Any other filter reads text currents, and only when those succeed are
// the charging currents read too; that second result is reported but does not change the return
// value. The grid and the plot are redrawn either way.
bool TFormScan::LoadSimuFile() {
    const std::string file = EditSimuFile->Text();
    bool ok = false;
    if (SimuFileFilterIndex == 2) {
        ok = Report(LoadCurrentsFromFileRaw(file));
    } else {
        ok = Report(LoadCurrentsFromFileTxt(file));
        if (ok) Report(LoadCurrentsDiffFromFile(file));
    }
    DumpDipoleInfo();
    DrawCurrent(true);
    return ok;
}

// An empty refusal means the skip time was accepted and stored.
bool TFormScan::SkipTimeTaken() {
    const std::string refusal = ReadSkipTime(EditSkipTime->Text());
    if (refusal.empty()) return true;
    ShowScanStatus(refusal);
    plat::ShowMessage(refusal);
    return false;
}

// The sample count is reset before the dialog opens, so cancelling the dialog still leaves no
// currents plotted. The proposed file name and filter follow the configured simulator; any other
// simulator keeps the dialog's last settings.
void TFormScan::LoadSimu() {
    if (computing_ || !SkipTimeTaken()) return;
    Dipoles().CurrentSampleCount = 0;
    const std::string& simulator = SimSettings().SimulatorName;
    if (simulator == SimWinSpice || simulator == SimNgspice) {
        OpenSimu->FileName = WithExtension(Sch().CurrentFileName, ".txt");
        OpenSimu->FilterIndex = 1;
    } else if (simulator == SimLTSpice) {
        OpenSimu->FileName = WithExtension(Sch().CurrentFileName, ".raw");
        OpenSimu->FilterIndex = 2;
    }
    if (!OpenSimu->Execute()) return;
    ShowScanStatus("Select I(t) simulation result");
    EditSimuFile->SetText(OpenSimu->FileName);
    // Every filter index other than 2 is treated as a text file.
    SimuFileFilterIndex = OpenSimu->FilterIndex == 2 ? 2 : 1;
    const char* example = SimuFileFilterIndex == 2 ? "example.raw" : "example.txt";
    // A chosen file whose base name begins with the same nine characters as the example name is
    // only shown in the edit, not read.
    if (SameFirstChars(PathBaseName(OpenSimu->FileName), example, 9)) return;
    // A missing file becomes a schematic error whose subject is the file's name.
    if (!FileExists(OpenSimu->FileName)) {
        Sch().ErrorSubject = OpenSimu->FileName;
        ShowSchematicError(ecSimFileNotFound);
        return;
    }
    LoadSimuFile();
}

// The order matters: the no-dipole case is answered before the skip time is read, and loaded
// currents go straight to the computation without reading the file again.
void TFormScan::sbSimuClick() {
    if (computing_) return;
    // Without a dipole there is nothing to simulate: the status says so in
    // place of whatever an earlier press left there.
    if (Dipoles().DipoleCount() == 0) {
        ShowScanStatus(NoScanElementsStatus);
        DrawScanData();
        return;
    }
    // The skip time is read before anything changes: a refused one keeps the
    // currents and the maps of the last run.
    if (!SkipTimeTaken()) return;
    if (Scan().CurrentsLoaded) {
        DoScanSimu();
        return;
    }
    // The sample count is cleared before the file is tried, so a failed read leaves no stale
    // curve.
    Dipoles().CurrentSampleCount = 0;
    const std::string file = EditSimuFile->Text();
    const char* example = SimuFileFilterIndex == 2 ? "example.raw" : "example.txt";
    const bool readable = FileExists(file) && !SameFirstChars(PathBaseName(file), example, 9);
    // LoadSimuFile reports its own refusals, so only a file that was never read needs the message
    // below.
    if (readable && LoadSimuFile()) {
        DoScanSimu();
        return;
    }
    // A failed load has said why; a file not read says it here.
    if (!readable)
        ShowScanStatus("No currents are loaded from " + Quoted(file) +
                       ": run the simulation, or pick its result file with \"...\".");
    // The map is redrawn even on failure, so it shows the state that is actually left.
    DrawScanData();
}

// Runs only with currents loaded, and only computes while sbSimul is down; otherwise it just
// redraws the map.
void TFormScan::DoScanSimu() {
    if (computing_) return;
    ScanState& s = Scan();
    if (!s.CurrentsLoaded) return;
    if (!sbSimul->Down()) {
        DrawScanData();
        return;
    }
    FieldReader fields;
    const double fmin = fields.Number(EditFreqMin->Text(), "Min. freq (MHz)");
    const double fmax = fields.Number(EditFreqMax->Text(), "Max. freq (MHz)");
    // Ordered adds its refusal to the same reader, so a reversed pair fails the fields.Ok() check
    // below.
    fields.Ordered(fmin, fmax, "Min. freq (MHz)", "Max. freq (MHz)");
    // The count as typed in "Nb Frequency:" or set with its arrows.
    const int count = fields.Count(EditFNb->Text(), "Nb Frequency", ScanFreqMax);
    if (!fields.Ok()) {
        ShowScanStatus(fields.Error());
        plat::ShowMessage(fields.Error());
        return;
    }
    // Frequencies are typed in MHz and stored in Hz: "10" becomes 1e7.
    s.FreqMin = fmin * 1e6;
    s.FreqMax = fmax * 1e6;
    UpDownFNb->SetPosition(count);
    s.FreqCount = count;
    // From 10 to 100 MHz with a count of 4, the step is 30 MHz and the frequencies are 10, 40, 70
    // and 100 MHz. A count of 1 gives a step of 0.
    s.FreqStep = s.FreqCount > 1 ? (s.FreqMax - s.FreqMin) / (s.FreqCount - 1) : 0;
    // A refused plan returns before the combo, the maps and the spectra change.
    const std::string refusal = FrequencyPlanRefusal(s.FreqMin, s.FreqStep, s.FreqCount);
    if (!refusal.empty()) {
        ShowScanStatus(refusal);
        plat::ShowMessage(refusal);
        return;
    }
    ComboFreq->Items().Clear();
    // Entry r shows FreqMin plus (r - 1) steps, in MHz, matching the 1-based index that
    // ComputeAllFrequencies uses.
    for (int r = 1; r <= s.FreqCount; ++r) ComboFreq->Items().Add(FixedDot((s.FreqMin + (r - 1) * s.FreqStep) / 1e6, 4, 3));
    ComboFreq->SetItemIndex(0);
    s.ScanComputed = false;
    // A new plan: the maps of the earlier one hold other frequencies.
    SimulatedMaps().Computed.fill(false);
    sbMeasured->SetDown(false);
    // The run's plan takes the place of an earlier refusal at once, also when
    // neither field is simulated and no progress follows.
    ShowScanStatus("Simulated scan at " + (s.FreqCount == 1 ? ComboFreq->Items()[0] + " MHz"
                                                            : Str(s.FreqCount) + " frequencies, " +
                                                                  ComboFreq->Items()[0] + " to " +
                                                                  ComboFreq->Items()[s.FreqCount - 1] + " MHz"));
    // The spectra must exist before ComputeAllFrequencies copies line r of each into the dipoles.
    ComputeDipoleSpectra();
    const bool all = ComputeAllFrequencies();
    // A cancelled or failed run leaves ScanComputed false, so the next display choice recomputes.
    s.ScanComputed = all;
    s.DisplayFrequency = s.FreqMin;
    ComboFreq->SetItemIndex(0);
    DumpDipoleInfo();
    UpdateScanFreqChange();
    DrawCurrent(true);
}

// With axis true the box is cleared first. When no samples are loaded it stays blank and the info
// label is not updated. The time curve uses the pen for item + 1, and the spectrum is drawn in
// red; both use the current scale A.
void TFormScan::DrawCurrent(bool axis) {
    plat::Canvas& c = PaintCurrent->Canvas();
    const int W = PaintCurrent->width(), H = PaintCurrent->height();
    if (axis) {
        c.Brush.Color = plat::clWhite;
        c.Brush.Style = plat::bsSolid;
        c.FillRect(PaintCurrent->ClientRect());
    }
    const DipoleState& d = Dipoles();
    if (d.CurrentSampleCount == 0) return;
    const double A = CurrentPlotScale(TrackCurrent->Position());
    const double T = CurrentPlotScale(TrackTime->Position());
    const bool grey = sbGrayScale->Down();
    const int item = ComboInductance->ItemIndex();
    // shown is -1 when no inductance is selected or its index has no samples, and then both curves
    // are skipped while the captions are still drawn.
    const int shown = item >= 0 && item < static_cast<int>(d.CurrentSamples.size()) ? item : -1;
    if (shown >= 0) {
        c.Pen.Color = CurrentPlotPen(shown + 1, grey);
        c.Polyline(Points(CurrentTimeCurve(d.CurrentSamples[static_cast<std::size_t>(shown)], d.CurrentSampleCount, W,
                                           H, A, T)));
    }
    c.Brush.Style = plat::bsClear;
    c.Font.Color = grey ? plat::clBlack : plat::clBlue;
    c.TextOut(10, 20, "I(t)-" + ComboInductance->Text());
    LabelCurrentInfo->SetCaption(Str(d.CurrentSampleCount) + " points loaded.");
    if (shown >= 0) {
        c.Pen.Color = plat::clRed;
        c.Polyline(Points(CurrentSpectrumCurve(DipoleCurrentAmplitudes(shown).Amplitude, W, H, A)));
    }
    c.Font.Color = grey ? plat::clBlack : plat::clRed;
    c.TextOut(10, H - 20, "I(f)-" + ComboInductance->Text());
}
