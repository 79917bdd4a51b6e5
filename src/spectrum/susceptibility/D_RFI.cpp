/*
 * Builds the susceptibility analysis window in code and connects its controls to the sweep
 * planning and threshold extraction routines, sharing state through Spice() and Susceptibility().
 * The constructor lays out three tabs (manual, automatic, list), the simulation length, the run
 * buttons, the failure criterion box and the fail information box. UpdateOptions reloads every
 * field from the shared state before the window is shown. "Generate Spice" checks the edits with
 * RfiSetupRefusal. A manual run is handed over whole; automatic and list runs start the simulator
 * and FollowSweep polls its result files until it ends. "Get Power" extracts thresholds from the
 * results and ShowLabels writes them into the fail information box.
 */
#include "spectrum/susceptibility/D_RFI.h"

#include "platform/application.h"
#include "platform/form_builder.h"
#include "platform/window_registry.h"
#include "schematic/messages.h"
#include "spectrum/susceptibility/D_Mask.h"
#include "spice/D_EditNetlist.h"
#include "spice/D_Spice.h"
#include "spice/run/simulation_command.h"
#include "spice/run/simulation_outcome.h"
#include "spice/run/simulator.h"
#include "spice/run/simulator_config.h"
#include "spice/run/spice_globals.h"
#include "util/file_io.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

#include <cstdio>
#include <initializer_list>

namespace {

// Adds one of the small "+" or "-" step buttons; it only forwards to AddSpeedButton and moves the
// click handler in.
plat::SpeedButton* Arrow(plat::FormBuilder& b, const std::string& name, const char* caption, plat::Bounds at,
                         plat::NotifyEvent click) {
    return b.AddSpeedButton(name, caption, at, std::move(click));
}

// Uses Existing rather than Get, so it hides the FFT window only when one is already registered
// and otherwise does nothing.
void HideFftWindow() {
    if (plat::Form* fft = plat::Registry().Existing("FormFFT")) fft->Hide();
}

}  // namespace

TFormRFI::TFormRFI() : Form(nullptr, "FormRFI") {
    SetCaption("Susceptibility analysis");
    SetBorderStyle(plat::BorderStyle::Dialog);
    // Two columns: wide enough for the whole title, low enough to stay on screen.
    SetClientSize(380, 470);

    // The builder adds each control to the container named by the last On call, so the order of
    // the On calls below decides which tab or group box owns each control.
    plat::FormBuilder b(this);
    PageControlAnalysis = new plat::PageControl(this, "PageControlAnalysis");
    PageControlAnalysis->SetBounds(2, 2, 186, 298);
    PageControlAnalysis->OnChange = [this] { PageControlAnalysisChange(); };
    // Tab creation order fixes the page indices 0 manual, 1 auto and 2 list, which
    // PageControlAnalysisChange and the constructor's last line rely on.
    TabManual = new plat::TabSheet(PageControlAnalysis, "TabManual", "Manual Mode");
    TabAuto = new plat::TabSheet(PageControlAnalysis, "TabAuto", "Automatic Mode");
    TabList = new plat::TabSheet(PageControlAnalysis, "TabList", "List Mode");

    b.On(TabManual);
    GroupBoxRfiSource = b.Add<plat::GroupBox>("GroupBoxRfiSource", "RFI source parameters", {2, 2, 176, 106});
    b.On(GroupBoxRfiSource);
    LabelFreqRfi = b.AddLabel("LabelFreqRfi", "Freq (MHz) :", {6, 20});
    EditFreqRfi = b.AddEdit("EditFreqRfi", {90, 18, 60, 22});
    sbFreqUp = Arrow(b, "sbFreqUp", "+", {152, 18, 18, 11}, [this] { ChangeFreqRfiBy(1); });
    sbFreqDown = Arrow(b, "sbFreqDown", "-", {152, 29, 18, 11}, [this] { ChangeFreqRfiBy(-1); });
    LabelV0Rfi = b.AddLabel("LabelV0Rfi", "Init. Voltage (V):", {6, 50});
    EditV0Rfi = b.AddEdit("EditV0Rfi", {110, 48, 60, 22});
    LabelV1Rfi = b.AddLabel("LabelV1Rfi", "Fin. Voltage (V):", {6, 78});
    EditV1Rfi = b.AddEdit("EditV1Rfi", {110, 76, 60, 22});
    // Goes back from the group box to the tab, so the unit choice sits on the tab below the source
    // group.
    b.On(TabManual);
    RadioGroupUnitManual = b.Add<plat::RadioGroup>("RadioGroupUnitManual", "Unit", {2, 112, 176, 52});
    RadioGroupUnitManual->Items().Add("Voltage");
    RadioGroupUnitManual->Items().Add("Power");
    RadioGroupUnitManual->SetColumns(2);
    // Index 0 is Voltage and 1 is Power; SetupInputs treats index 1 as power and anything else as
    // voltage.
    RadioGroupUnitManual->SetItemIndex(0);
    RadioGroupUnitManual->OnClick = [this] { RadioGroupUnitManualClick(); };

    b.On(TabAuto);
    auto* sweep = b.Add<plat::GroupBox>("GroupBoxFreqSweep", "Frequency sweep", {2, 2, 176, 144});
    b.On(sweep);
    b.AddLabel({}, "Freq Min (MHz)", {6, 20});
    EditFreqMin = b.AddEdit("EditFreqMin", {110, 18, 60, 22});
    b.AddLabel({}, "Freq Max (MHz)", {6, 46});
    EditFreqMax = b.AddEdit("EditFreqMax", {110, 44, 60, 22});
    RadioGroupFreqStep = b.Add<plat::RadioGroup>("RadioGroupFreqStep", "Step", {6, 64, 164, 48});
    RadioGroupFreqStep->Items().Add("Linear");
    RadioGroupFreqStep->Items().Add("Log");
    RadioGroupFreqStep->SetColumns(2);
    RadioGroupFreqStep->SetItemIndex(0);
    RadioGroupFreqStep->OnClick = [this] { RadioGroupFreqStepClick(); };
    LabelStep = b.AddLabel("LabelStep", "Step number", {6, 118});
    EditFreqStep = b.AddEdit("EditFreqStep", {110, 116, 60, 22});
    b.On(TabAuto);
    auto* ampl = b.Add<plat::GroupBox>("GroupBoxAmplSweep", "Amplitude sweep", {2, 146, 176, 124});
    b.On(ampl);
    RadioGroupUnit = b.Add<plat::RadioGroup>("RadioGroupUnit", "Unit", {6, 16, 164, 48});
    RadioGroupUnit->Items().Add("Voltage");
    RadioGroupUnit->Items().Add("Power");
    RadioGroupUnit->SetColumns(2);
    RadioGroupUnit->SetItemIndex(0);
    RadioGroupUnit->OnClick = [this] { RadioGroupUnitClick(); };
    LabelAmplMin = b.AddLabel("LabelAmplMin", "Ampl Min (V)", {6, 70});
    EditAmplMin = b.AddEdit("EditAmplMin", {110, 68, 60, 22});
    LabelAmplMax = b.AddLabel("LabelAmplMax", "Ampl Max (V)", {6, 96});
    EditAmplMax = b.AddEdit("EditAmplMax", {110, 94, 60, 22});

    b.On(TabList);
    b.AddLabel({}, "File name", {6, 8});
    // AddBrowseRow returns the edit and its browse button as a pair, unpacked into the two
    // members.
    std::tie(EditListFile, sbChooseListFile) = b.AddBrowseRow("EditListFile", {6, 26, 140, 22}, "sbChooseListFile",
                                                              {150, 26, 26, 22}, [this] { sbChooseListFileClick(); });

    b.On(this);
    // The item captions are padded with spaces to leave room for the two edits placed over them at
    // x = 80; item 0 is a fixed length in microseconds and item 1 a count of periods.
    RadioLength = b.Add<plat::RadioGroup>("RadioLength", "Simulation length", {2, 302, 186, 62});
    RadioLength->Items().Add("Fixed to                        us");
    RadioLength->Items().Add("Always                         periods");
    RadioLength->SetItemIndex(0);
    b.On(RadioLength);
    // Defaults are 1.0 for the fixed length and 100 periods.
    EditDurationRfi = b.AddEdit("EditDurationRfi", {80, 16, 50, 20}, "1.0");
    EditPeriodsRfi = b.AddEdit("EditPeriodsRfi", {80, 38, 50, 20}, "100");

    b.On(this);
    sbSpiceRfi = b.AddSpeedButton("sbSpiceRfi", "Generate Spice", {2, 368, 82, 26}, [this] { sbSpiceRfiClick(); });
    // No click handler: group index 7 with AllowAllUp makes it a toggle that can also be released,
    // and only its Down state is read when a run starts.
    sbPlot = b.AddSpeedButton("sbPlot", "Plot", {86, 368, 40, 26});
    sbPlot->SetGroupIndex(7);
    sbPlot->SetAllowAllUp(true);
    sbPlot->SetDown(true);
    sbGetPower = b.AddSpeedButton("sbGetPower", "Get Power", {128, 368, 60, 26}, [this] { sbGetPowerClick(); });
    // In the place of "Get Power" while a sweep runs.
    sbCancel = b.AddSpeedButton("sbCancel", "Cancel", {128, 368, 60, 26}, [this] { cancelRequested_ = true; });
    // Hidden until FollowSweep shows it for the length of a sweep.
    sbCancel->SetVisible(false);
    LabelSimuFile = b.AddLabel("LabelSimuFile", "Simulation Control File", {2, 398});
    std::tie(EditSimuFile, SpeedButtonChooseSimuFile) =
        b.AddBrowseRow("EditSimuFile", {2, 414, 154, 22}, "SpeedButtonChooseSimuFile", {160, 414, 28, 22},
                       [this] { SpeedButtonChooseSimuFileClick(); });
    b.AddLabel({}, "Power limit (dBm)", {2, 444});
    EditPowerLimit = b.AddEdit("EditPowerLimit", {104, 442, 42, 22}, "40");
    sbOk = b.AddSpeedButton("sbOk", "OK", {150, 442, 38, 22}, [this] { sbOkClick(); });

    // Added to the form at x = 192, which starts the second column.
    auto* criterion = b.Add<plat::GroupBox>("GroupBoxCriterion", "Failure Criterion", {192, 2, 186, 126});
    b.On(criterion);
    b.AddLabel({}, "Mask Type:", {6, 18});
    // One row per criterion button: the member to fill, its name, caption and hint, and the
    // criterion its click stores.
    const struct {
        plat::SpeedButton** button;
        const char *name, *caption, *hint;
        FailCriterionType criterion;
    } kinds[] = {{&sbMaskUp, "sbMaskUp", "Up", "Upper Mask", fcUpperLimit},
                 {&sbMaskDown, "sbMaskDown", "Low", "Lower Mask", fcLowerLimit},
                 {&sbMaskUpLow, "sbMaskUpLow", "U+L", "Upper and lower Mask", fcBothLimits},
                 {&sbPattern, "sbPattern", "Ref", "Mask from ref. signal", fcMaskFile}};
    // Buttons sit side by side 28 apart, at x = 70, 98, 126 and 154.
    int x = 70;
    for (const auto& k : kinds) {
        // Copied so that each lambda captures its own criterion by value.
        const FailCriterionType c = k.criterion;
        *k.button = b.AddSpeedButton(k.name, k.caption, {x, 14, 28, 22}, [this, c] { sbMaskUpClick(c); });
        (*k.button)->SetHint(k.hint);
        (*k.button)->SetGroupIndex(1);
        x += 28;
    }
    // Up starts down to match the upper limit row, the only limit row shown after UpdateOptions.
    sbMaskUp->SetDown(true);
    LabelVoltage = b.AddLabel("LabelVoltage", "Up. Volt. Limit", {6, 44});
    EditVrfi = b.AddEdit("EditVrfi", {100, 42, 50, 22});
    sbVoltageUp = Arrow(b, "sbVoltageUp", "+", {152, 42, 18, 11}, [this] { ChangeUpperVoltLimit(0.05); });
    sbVoltageDown = Arrow(b, "sbVoltageDown", "-", {152, 53, 18, 11}, [this] { ChangeUpperVoltLimit(-0.05); });
    LabelVoltage2 = b.AddLabel("LabelVoltage2", "Low. Volt. Limit", {6, 70});
    EditVrfi2 = b.AddEdit("EditVrfi2", {100, 68, 50, 22});
    sbVoltageUp2 = Arrow(b, "sbVoltageUp2", "+", {152, 68, 18, 11}, [this] { ChangeLowerVoltLimit(0.05); });
    sbVoltageDown2 = Arrow(b, "sbVoltageDown2", "-", {152, 79, 18, 11}, [this] { ChangeLowerVoltLimit(-0.05); });
    // The pattern row takes the same place as the upper voltage row; ShowCriterionRows shows one
    // of them at a time.
    LabelPattern = b.AddLabel("LabelPattern", "Mask file", {6, 44});
    std::tie(EditPatternFile, sbPatternFile) = b.AddBrowseRow("EditPatternFile", {60, 42, 92, 22}, "sbPatternFile",
                                                              {154, 42, 26, 22}, [this] { sbPatternFileClick(); });
    // Overlaps the lower limit row and is shown only for the mask file criterion.
    sbMask = b.AddSpeedButton("sbMask", "Build Mask", {6, 68, 90, 22}, [this] { sbMaskClick(); });
    b.AddLabel({}, "After time (ns) :", {6, 100});
    EditAfterTime = b.AddEdit("EditAfterTime", {100, 98, 60, 22});

    b.On(this);
    auto* info = b.Add<plat::GroupBox>("GroupBoxFailInfo", "Fail information", {192, 132, 186, 98});
    b.On(info);
    LabelFreq = b.AddLabel("LabelFreq", "(frequency)", {6, 16});
    sbAddPower = b.AddSpeedButton("sbAddPower", "Add Forward Power", {78, 13, 104, 20}, [this] { sbAddPowerClick(); });
    LabelTime = b.AddLabel("LabelTime", "(time)", {6, 34});
    LabelVrfi = b.AddLabel("LabelVrfi", "(voltage)", {96, 34});
    LabelPower = b.AddLabel("LabelPower", "(forward power not found)", {6, 50});
    LabelReflected = b.AddLabel("LabelReflected", "(reflected power not found)", {6, 64});
    LabelTransmitted = b.AddLabel("LabelTransmitted", "(transmitted power not found)", {6, 78});
    LabelReflected->SetFontStyle(false, true);
    LabelTransmitted->SetFontStyle(false, true);

    OpenDialogList.Filter = ".txt|*.txt";
    OpenDialogSimu.Filter = ".ctl|*.ctl";
    OpenDialogPattern.Filter = ".txt|*.txt";
    // Index 1 opens on the automatic tab.
    PageControlAnalysis->SetActivePageIndex(1);
}

// Copies the raw edit text without parsing it. Mode comes from the shared Spice() state, which
// PageControlAnalysisChange keeps in step with the active tab.
RfiSetupInputs TFormRFI::SetupInputs() const {
    RfiSetupInputs in;
    in.Mode = Spice().RfiSweepMode;
    in.FreqRfi = EditFreqRfi->Text();
    in.V0 = EditV0Rfi->Text();
    in.V1 = EditV1Rfi->Text();
    in.ManualPower = RadioGroupUnitManual->ItemIndex() == 1;
    in.FreqMin = EditFreqMin->Text();
    in.FreqMax = EditFreqMax->Text();
    in.FreqStep = EditFreqStep->Text();
    in.LogStep = RadioGroupFreqStep->ItemIndex() == 1;
    in.AutoPower = RadioGroupUnit->ItemIndex() == 1;
    in.AmplMin = EditAmplMin->Text();
    in.AmplMax = EditAmplMax->Text();
    // Any index other than 1, including none selected, counts as the fixed length.
    in.LengthItem = RadioLength->ItemIndex() == 1 ? 1 : 0;
    in.Duration = EditDurationRfi->Text();
    in.Periods = EditPeriodsRfi->Text();
    return in;
}

// Raw text only; the extraction routines parse it.
RfiExtractionInputs TFormRFI::ExtractionInputs() const {
    RfiExtractionInputs in;
    in.PowerLimit = EditPowerLimit->Text();
    in.UpperLimit = EditVrfi->Text();
    in.LowerLimit = EditVrfi2->Text();
    in.AfterTime = EditAfterTime->Text();
    in.FreqRfi = EditFreqRfi->Text();
    return in;
}

void TFormRFI::PlaceBesideFftWindow() {
    // Right of the FFT window, whose plot and its y axis it would otherwise
    // cover; held inside the screen (at its right edge when there is no room).
    int left = 20;
    // Own frame width as a first guess, replaced below when the window is not yet shown.
    int frameWidth = frameGeometry().width();
    if (const plat::Form* fft = plat::Registry().Existing("FormFFT")) {
        left = fft->frameGeometry().right() + 1;
        // Not shown yet, this window has no frame: the FFT window's tells its borders.
        if (!isVisible()) frameWidth = width() + fft->frameGeometry().width() - fft->width();
    }
    // screen() can be null before the window is placed, so the primary screen is used; with
    // neither, left is not clamped.
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        const QRect area = s->availableGeometry();
        // Example: available area 0 to 1919 and a frame 400 wide allow at most 1520; an FFT window
        // ending at 799 gives 800, which stays, while one ending at 1700 gives 1701, clamped to
        // 1520. A frame wider than the screen stops at area.left.
        left = std::max(area.left(), std::min(left, area.right() + 1 - frameWidth));
    }
    SetLeft(left);
}

void TFormRFI::UpdateOptions() {
    // Placed first, before any field is filled.
    PlaceBesideFftWindow();
    LabelTime->SetCaption("(time)");
    LabelPower->SetCaption("(forward power not found)");
    LabelVrfi->SetCaption("(voltage)");
    LabelReflected->SetCaption("(reflected power not found)");
    LabelTransmitted->SetCaption("(transmitted power not found)");
    LabelFreq->SetCaption("(frequency)");
    sbMask->SetVisible(false);
    // The current step choice goes into the refresh, whose result view holds all the texts set
    // below.
    const RfiRefreshView v = RefreshSusceptibility(RadioGroupFreqStep->ItemIndex() == 1);
    const SusceptibilityState& st = Susceptibility();
    EditVrfi->SetText(v.Vrfi);
    // Both limit edits start from the same stored value.
    EditVrfi2->SetText(v.Vrfi);
    // Hides the lower limit and pattern rows and shows the upper limit row, as for the Up
    // criterion.
    for (QWidget* w : std::initializer_list<QWidget*>{LabelVoltage2, EditVrfi2, sbVoltageUp2, sbVoltageDown2,
                                                                  LabelPattern, EditPatternFile, sbPatternFile})
        w->setVisible(false);
    LabelVoltage->SetVisible(true);
    EditVrfi->SetVisible(true);
    sbVoltageUp->SetVisible(true);
    sbVoltageDown->SetVisible(true);
    EditAfterTime->SetText(v.AfterTime);
    (st.FailCriterion == fcLowerLimit ? sbMaskDown : sbMaskUp)->SetDown(true);
    EditV0Rfi->SetText(v.V0);
    EditV1Rfi->SetText(v.V1);
    EditDurationRfi->SetText(v.Duration);
    EditPeriodsRfi->SetText(v.Periods);
    EditFreqRfi->SetText(v.FreqRfi);
    // Source fields are usable only when the shared state says an RFI source is present.
    for (QWidget* w : std::initializer_list<QWidget*>{GroupBoxRfiSource, LabelFreqRfi, LabelV0Rfi,
                                                                  LabelV1Rfi, EditFreqRfi, EditV0Rfi, EditV1Rfi,
                                                                  EditDurationRfi})
        w->setEnabled(st.RfiPresent);
    EditFreqMin->SetText(v.FreqMin);
    EditFreqMax->SetText(v.FreqMax);
    EditFreqStep->SetText(v.FreqStep);
    // The handlers are called to bring the unit labels in line with the radio groups.
    RadioGroupUnitClick();
    RadioGroupUnitManualClick();
    LabelV0Rfi->SetCaption(RadioGroupUnitManual->ItemIndex() == 1 ? "Init. Power (dBm):" : "Init. Voltage (V):");
    EditAmplMin->SetText(v.AmplMin);
    EditAmplMax->SetText(v.AmplMax);
    // The manual tab is hidden here and the automatic tab made active.
    TabManual->SetTabVisible(false);
    PageControlAnalysis->SetActivePage(TabAuto);
    // An empty control file name leaves the edit's current text.
    if (!v.ControlFile.empty()) EditSimuFile->SetText(v.ControlFile);
    RadioGroupFreqStep->SetItemIndex(v.LogStep ? 1 : 0);
    // Called after the index is set so that the step label matches it.
    RadioGroupFreqStepClick();
    TabList->SetTabVisible(true);
    // Any mask loaded earlier is marked as not loaded on every refresh.
    Susceptibility().MaskLoaded = false;
}

void TFormRFI::PageControlAnalysisChange() {
    const int page = PageControlAnalysis->ActivePageIndex();
    // Relies on the tab order: 0 Manual, 1 Auto, anything else List.
    Spice().RfiSweepMode = page == 0 ? "Manual" : page == 1 ? "Auto" : "List";
    // The control file row is shown only for the automatic and list tabs.
    for (QWidget* w : std::initializer_list<QWidget*>{LabelSimuFile, EditSimuFile, SpeedButtonChooseSimuFile})
        w->setVisible(page != 0);
}

void TFormRFI::RadioGroupUnitClick() {
    const bool power = RadioGroupUnit->ItemIndex() == 1;
    LabelAmplMin->SetCaption(power ? "Ampl Min (dBm)" : "Ampl Min (V)");
    LabelAmplMax->SetCaption(power ? "Ampl Max (dBm)" : "Ampl Max (V)");
}

void TFormRFI::RadioGroupFreqStepClick() {
    LabelStep->SetCaption(RadioGroupFreqStep->ItemIndex() == 1 ? "Pts per decade" : "Pts number");
}

void TFormRFI::RadioGroupUnitManualClick() {
    const bool power = RadioGroupUnitManual->ItemIndex() == 1;
    LabelV0Rfi->SetCaption(power ? "Init Power (dBm):" : "Init. Voltage (V):");
    LabelV1Rfi->SetCaption(power ? "Fin. Power (dBm):" : "Fin. Voltage (V):");
}

// ChangeFreqRfi computes the new text from the current text and the direction, +1 or -1.
void TFormRFI::ChangeFreqRfiBy(int sign) { EditFreqRfi->SetText(ChangeFreqRfi(EditFreqRfi->Text(), sign)); }

void TFormRFI::sbSpiceRfiClick() {
    RfiSetupInputs in = SetupInputs();
    // A field that does not read stops the run before anything is written: the
    // control file and the result files of the last run stay.
    if (const std::string refused = RfiSetupRefusal(in); !refused.empty()) {
        ShowStatus(refused);
        ErrorBox(refused + " Nothing is simulated.");
        return;
    }
    // In manual mode the frequency edit is rewritten through ChangeFreqRfi with sign 0 before the
    // run.
    if (in.Mode == "Manual") EditFreqRfi->SetText(ChangeFreqRfi(in.FreqRfi, 0));
    HideFftWindow();
    // The spice window's CheckPlot follows the "Plot" toggle.
    if (auto* spice = plat::Registry().Get<TFormSpice>("FormSpice")) spice->CheckPlot->SetEnabled(sbPlot->Down());
    // A manual run goes through RunSusceptibilitySweep and is not followed here.
    if (in.Mode == "Manual") {
        RunSusceptibilitySweep(in);
        return;
    }
    // The sweep keeps the simulator's process to follow its result files.
    plat::ProcessHandle process;
    std::string log;
    std::vector<ExpectedResult> printed;
    std::vector<std::string> files;
    // The callback fills process, files, log and printed by reference; they are used after it
    // returns. It returns false only when the simulator failed to start.
    const RfiSweepOutcome out =
        RunSusceptibilitySweepWith(in, [&](const SimulatorProcessRequest& request, const SimulatorEndEvent&) {
            // Result files of an earlier sweep go, so that the progress counts this run's only.
            files = SweepResultFilesOfPlan();
            for (const std::string& f : files) std::remove(f.c_str());
            log = request.LogFile;
            printed =
                ExpectedResultsOf(request.Netlist, request.WorkingDir, IsLTspiceName(SimSettings().SimulatorName));
            process = StartSimulatorProcess(request, 0, {});
            return process.State() != plat::ProcessState::FailedToStart;
        });
    if (!out.ControlFile.empty()) EditSimuFile->SetText(out.ControlFile);
    if (!out.Message.empty()) ShowStatus(out.Message);
    // Following happens only when the outcome says the run started.
    if (out.Started) FollowSweep(process, files, log, printed);
}

void TFormRFI::FollowSweep(plat::ProcessHandle& process, const std::vector<std::string>& files, const std::string& log,
                           const std::vector<ExpectedResult>& printed) {
    // Cleared first, so a cancel from an earlier sweep does not stop this one at once.
    cancelRequested_ = false;
    sbCancel->SetVisible(true);
    // Disabled because ProcessMessages below could otherwise start a second run from inside this
    // loop.
    sbSpiceRfi->SetEnabled(false);
    // Counts which of the planned result files exist, e.g. 3 of 10.
    const auto written = [&files] {
        int n = 0;
        for (const std::string& f : files) n += FileExists(f) ? 1 : 0;
        return n;
    };
    const auto progress = [&](int n) {
        return std::to_string(n) + " of " + std::to_string(files.size()) + " result files written";
    };
    // Starts at -1 so the first pass always writes the status line; after that it is rewritten
    // only when the count changes.
    int shown = -1;
    bool cancelled = false;
    while (process.State() == plat::ProcessState::Running) {
        const int n = written();
        if (n != shown) ShowStatus("Susceptibility simulation running: " + progress(shown = n));
        // Lets the window handle events, which is how a Cancel click reaches cancelRequested_.
        plat::ProcessMessages();
        if (cancelRequested_) {
            // Terminates, then waits at most 2000 for the process to end before reporting.
            process.Terminate();
            process.Wait(2000);
            cancelled = true;
            break;
        }
        process.Wait(100);
    }
    // Buttons are restored before either report.
    sbCancel->SetVisible(false);
    sbSpiceRfi->SetEnabled(true);
    const std::string summary = progress(written());
    if (cancelled) {
        ShowStatus("Susceptibility simulation cancelled: " + summary + ".");
        // A cancelled run is not judged.
        return;
    }
    // Judged from the log and the expected results gathered when the process started.
    ReportSimulationOutcome(JudgeSimulation(log, printed), "Susceptibility simulation completed: " + summary + ".");
}

void TFormRFI::sbChooseListFileClick() {
    if (!OpenDialogList.Execute()) return;
    EditListFile->SetText(OpenDialogList.FileName);
    // The edit shows the chosen name before the file is read.
    ReadRfiListFile(OpenDialogList.FileName);
}

void TFormRFI::SpeedButtonChooseSimuFileClick() {
    if (!OpenDialogSimu.Execute()) return;
    EditSimuFile->SetText(OpenDialogSimu.FileName);
    // The control file is loaded right after it is chosen.
    LoadRfiControlFile(OpenDialogSimu.FileName);
}

void TFormRFI::sbPatternFileClick() {
    if (!OpenDialogPattern.Execute()) return;
    EditPatternFile->SetText(OpenDialogPattern.FileName);
    // The name is shown even when the file does not exist; only an existing file is loaded.
    if (FileExists(OpenDialogPattern.FileName)) LoadMaskFile(OpenDialogPattern.FileName);
}

void TFormRFI::sbMaskClick() {
    // The mask window is refreshed and shown modally when the registry returns it.
    if (auto* mask = plat::Registry().Get<TFormMask>("FormMask")) plat::RefreshAndShowModal(*mask);
}

// Example: fcBothLimits shows both limit rows and hides the pattern row; fcMaskFile shows only the
// pattern row and "Build Mask".
void TFormRFI::ShowCriterionRows(FailCriterionType c) {
    const bool upper = c == fcUpperLimit || c == fcBothLimits;
    const bool lower = c == fcLowerLimit || c == fcBothLimits;
    for (QWidget* w : std::initializer_list<QWidget*>{LabelVoltage, EditVrfi, sbVoltageUp, sbVoltageDown})
        w->setVisible(upper);
    for (QWidget* w : std::initializer_list<QWidget*>{LabelVoltage2, EditVrfi2, sbVoltageUp2, sbVoltageDown2})
        w->setVisible(lower);
    for (QWidget* w : std::initializer_list<QWidget*>{LabelPattern, EditPatternFile, sbPatternFile, sbMask})
        w->setVisible(c == fcMaskFile);
}

void TFormRFI::sbMaskUpClick(FailCriterionType criterion) {
    // Stored in the shared state, where the threshold extraction reads it.
    Susceptibility().FailCriterion = criterion;
    ShowCriterionRows(criterion);
    ShowStatus(FailCriterionStatus(criterion));
}

void TFormRFI::ChangeUpperVoltLimit(double step) {
    // StepVoltLimit takes the edit text, a step of +0.05 or -0.05 and the stored limit.
    EditVrfi->SetText(StepVoltLimit(EditVrfi->Text(), step, Susceptibility().UpperVoltLimit));
}

void TFormRFI::ChangeLowerVoltLimit(double step) {
    EditVrfi2->SetText(StepVoltLimit(EditVrfi2->Text(), step, Susceptibility().LowerVoltLimit));
}

void TFormRFI::ShowLabels(const ThresholdLabels& l) {
    // Green when Failed is set, red otherwise.
    const plat::TColor colour = l.Failed ? plat::clGreen : plat::clRed;
    LabelFreq->SetCaption(l.Freq);
    LabelFreq->SetFontColor(colour);
    for (plat::Label* label : {LabelTime, LabelPower, LabelVrfi}) label->SetFontColor(colour);
    LabelTime->SetCaption(l.Time);
    LabelVrfi->SetCaption(l.Voltage);
    LabelPower->SetCaption(l.Power);
    const bool coupler = Susceptibility().CouplerPresent;
    // Reflected and transmitted labels are enabled only with a coupler, and their captions change
    // only for a failure, so otherwise they keep their last text.
    for (plat::Label* label : {LabelReflected, LabelTransmitted}) {
        label->SetEnabled(coupler);
        if (coupler) label->SetFontColor(plat::clGreen);
    }
    if (l.Failed) {
        LabelReflected->SetCaption(l.Reflected);
        LabelTransmitted->SetCaption(l.Transmitted);
    }
}

void TFormRFI::sbGetPowerClick() {
    const RfiExtractionInputs in = ExtractionInputs();
    // Automatic and list modes read the control file, and silently do nothing when it does not
    // exist.
    if (Spice().RfiSweepMode != "Manual") {
        const std::string ctl = EditSimuFile->Text();
        if (!FileExists(ctl)) return;
        const std::vector<ThresholdLabels> labels = AutoPowerExtraction(ctl, in);
        ShowStatus(std::to_string(Spice().RfiFreqs.size()) +
                   " frequency points found for immunity threshold extraction.");
        // Only the last set of labels is shown; the status gives the number of frequencies found.
        if (!labels.empty()) ShowLabels(labels.back());
        return;
    }
    const ManualThreshold out = ManualPowerExtraction(in);
    ShowLabels(out.Labels);
    // The time display is reached only when the service was set.
    if (ShowTimeDisplay) ShowTimeDisplay(out);
}

void TFormRFI::sbAddPowerClick() {
    const ForwardPowerPlot plot = ForwardPowerPoints();
    ShowStatus(plot.Status);
    // The points go to the power display only when that service was set.
    if (AddForwardPower) AddForwardPower(plot);
}

void TFormRFI::sbOkClick() {
    SusceptibilityState& st = Susceptibility();
    // Closing with OK drops the loaded mask and all three of its curves from the shared state.
    st.MaskLoaded = false;
    st.MaskTime.clear();
    st.MaskLower.clear();
    st.MaskUpper.clear();
    Close();
}
