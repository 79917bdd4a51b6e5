/*
 * Builds the parametric-sweep window and runs a sweep from it. There are five rows of controls in
 * 1-based arrays, each with an Enable box, component and parameter lists, a range and a sweep
 * type. UpdateOptions resets the shared ParametricState, fills the lists from the schematic and
 * loads the profile beside it. "Generate SPICE" reads the enabled rows and has FillSweepRecords
 * check them. It then sets the sweep flags and, in RunSweep, starts the simulator through the main
 * simulation command. It polls the process while counting result files, and it writes the profile
 * afterwards. Close resets the sweep state.
 */
#include "spice/D_Parametric.h"

#include "platform/window_registry.h"

#include "platform/application.h"
#include "platform/form_builder.h"
#include "platform/process.h"
#include "platform/window_registry.h"
#include "spice/D_EditNetlist.h"
#include "schematic/messages.h"
#include "schematic/schematic_lifecycle.h"
#include "schematic/tables.h"
#include "spice/netlist/netlist_options.h"
#include "spice/parametric/parametric_setup.h"
#include "spice/parametric/parametric_values.h"
#include "spice/run/simulator.h"
#include "spice/run/simulator_config.h"
#include "spice/run/simulation_command.h"
#include "spice/run/spice_globals.h"
#include "util/file_io.h"
#include "util/text_words.h"
#include "util/ui_port.h"

#include <cstdio>
#include <sys/types.h>

namespace {

// Each row's sweep combo is filled in this order and index 0 is selected on reset, so SweepLinStep
// is the default type.
const char* const kSweepTypes[] = {SweepLinStep, SweepLinNb, SweepLogDec};
// One text serves both the progress label and the error box.
constexpr const char* NoParameterEnabled = "No parameter is enabled: nothing was run.";

// The caption sits at x 8, four pixels below the control's top so it lines up with the control's
// text. The control is returned for the caller to keep in its row array.
plat::Edit* RowEdit(plat::Panel* p, const std::string& name, const std::string& caption, int top) {
    (new plat::Label(p, {}, caption))->move(8, top + 4);
    auto* e = new plat::Edit(p, name);
    e->SetBounds(84, top, 100, 24);
    return e;
}

plat::ComboBox* RowCombo(plat::Panel* p, const std::string& name, const std::string& caption, int top) {
    (new plat::Label(p, {}, caption))->move(8, top + 4);
    auto* c = new plat::ComboBox(p, name);
    c->SetBounds(72, top, 114, 24);
    return c;
}

// The rows enabled in the window, in order.
std::vector<SweepRowInput> EnabledRows(const TFormParam& w) {
    std::vector<SweepRowInput> rows;
    // Rows run from 1 to MaxSweepParams; slot 0 of each six-slot array is never used.
    for (int n = 1; n <= MaxSweepParams; ++n) {
        if (!w.CheckBoxEnable[n]->Checked()) continue;
        SweepRowInput r;
        r.Row = n;
        r.CompoIndex = w.ComboBoxCompo[n]->ItemIndex();
        r.CompoEntry = w.ComboBoxCompo[n]->Text();
        r.ParamIndex = w.ComboBoxParam[n]->ItemIndex();
        r.ParamName = w.ComboBoxParam[n]->Text();
        // With no selection the sweep type is left at the record's default rather than taken from
        // whatever text the combo shows.
        if (w.ComboBoxSweepType[n]->ItemIndex() >= 0) r.SweepType = w.ComboBoxSweepType[n]->Text();
        r.Start = w.EditStart[n]->Text();
        r.Stop = w.EditStop[n]->Text();
        r.Sweep = w.EditSweep[n]->Text();
        rows.push_back(r);
    }
    return rows;
}

// The result file of every combination, as the netlist names them: the folder
// of the window's result file + the schematic's name less its extension + "_" +
// the combination's suffix + ".txt".
std::vector<std::string> SweepResultFiles() {
    std::vector<std::string> files;
    const ParametricState& st = ParamSweep();
    // Example: an output file /w/out.txt and schematic amp.sch, with a combination suffix S, give
    // /w/ + amp + _S.txt = /w/amp_S.txt, if SweepBaseName removes the extension as the comment
    // above says.
    const std::string base =
        ExtractDirPart(Spice().Options.OutFile) + SweepBaseName(ExtractFileNamePart(Sch().CurrentFileName));
    // The lambda runs once per combination of the ParamSweepCount rows, so the list size is the
    // number of result files expected.
    ForEachCombination(st, st.ParamSweepCount, [&](const std::array<int, MaxSweepParams + 1>& index) {
        files.push_back(base + "_" + CombinationSuffix(st, st.ParamSweepCount, index) + ".txt");
    });
    return files;
}

}  // namespace

TFormParam::TFormParam() : Form(nullptr, "FormParam") {
    SetCaption("Parametric analysis");
    SetBorderStyle(plat::BorderStyle::Dialog);
    SetPosition(plat::FormPosition::MainFormCenter);
    SetClientSize(1008, 468);

    (new plat::Label(this, {}, "Simulation profile"))->move(8, 12);
    EditSimuProfile = new plat::Edit(this, "EditSimuProfile");
    EditSimuProfile->SetBounds(130, 8, 560, 24);
    sbSimuProfile = new plat::SpeedButton(this, "sbSimuProfile", "...");
    sbSimuProfile->SetBounds(696, 8, 32, 24);
    sbSimuProfile->OnClick = [this] { sbSimuProfileClick(); };
    (new plat::Label(this, {}, "SPICE simulation"))->move(8, 44);
    EditSPICESimu = new plat::Edit(this, "EditSPICESimu");
    EditSPICESimu->SetBounds(130, 40, 560, 24);

    for (int n = 1; n <= MaxSweepParams; ++n) BuildRow(n);

    plat::FormBuilder build(this);
    sbSPICE = build.AddSpeedButton("sbSPICE", "Generate SPICE", {8, 420, 140, 34}, [this] { sbSPICEClick(); });
    sbDisplay = build.AddSpeedButton("sbDisplay", "Display Results", {156, 420, 140, 34}, [this] { sbDisplayClick(); });
    sbClose = build.AddSpeedButton("sbClose", "Close", {860, 420, 140, 34}, [this] { sbCloseClick(); });
    // All three main buttons get the same font style.
    for (plat::SpeedButton* b : {sbSPICE, sbDisplay, sbClose}) b->SetFontStyle(true);
    LabelProgress = new plat::Label(this, "LabelProgress", "");
    LabelProgress->SetAutoSize(false);
    LabelProgress->SetBounds(310, 430, 420, 20);
    sbCancel = new plat::SpeedButton(this, "sbCancel", "Cancel");
    sbCancel->SetBounds(740, 424, 100, 28);
    // The click only raises a flag. RunSweep's wait loop lets this click run through
    // ProcessMessages, then sees the flag and terminates the process.
    sbCancel->OnClick = [this] { cancelRequested_ = true; };
    // The button is hidden until a sweep is waiting on the simulator.
    sbCancel->SetVisible(false);

    OpenDialogSimuProfile.Filter = "Parametric simulation profile|*.par";
}

void TFormParam::BuildRow(int n) {
    const std::string k = std::to_string(n);
    auto* p = new plat::Panel(this, "PanelParam" + k);
    // Rows are 192-pixel panels 200 pixels apart from x 8, so row n starts at 8 + 200(n - 1). Row
    // 5 starts at 808 and ends at 1000, inside the 1008-wide client area.
    p->SetBounds(8 + (n - 1) * 200, 76, 192, 330);
    PanelParam[n] = p;
    (new plat::Label(p, {}, "Parameter " + k))->move(8, 6);
    CheckBoxEnable[n] = new plat::CheckBox(p, "CheckBoxEnable" + k, "Enable");
    CheckBoxEnable[n]->SetBounds(8, 30, 120, 22);
    ComboBoxCompo[n] = RowCombo(p, "ComboBoxCompo" + k, "Component", 64);
    // The row is captured by value, so each row's handler refills only its own parameter list.
    ComboBoxCompo[n]->OnChange = [this, n] { ComboBoxCompoChange(n); };
    ComboBoxParam[n] = RowCombo(p, "ComboBoxParam" + k, "Parameter", 100);
    EditStart[n] = RowEdit(p, "EditStart" + k, "Start", 150);
    EditStop[n] = RowEdit(p, "EditStop" + k, "Stop", 186);
    ComboBoxSweepType[n] = RowCombo(p, "ComboBoxSweepType" + k, "Sweep type", 236);
    ComboBoxSweepType[n]->OnChange = [this, n] { ComboBoxSweepTypeChange(n); };
    LabelSweep[n] = new plat::Label(p, "LabelSweep" + k, "Sweep");
    LabelSweep[n]->move(8, 276);
    EditSweep[n] = new plat::Edit(p, "EditSweep" + k);
    EditSweep[n]->SetBounds(84, 272, 100, 24);
}

void TFormParam::UpdateOptions() {
    ParametricState& st = ParamSweep();
    // The shared sweep state is cleared first, so nothing from an earlier opening feeds the next
    // sweep.
    st.SweepParams = {};
    st.ParamSweepCount = 0;
    st.VectorSweepCount = 0;
    EditSimuProfile->SetText("");
    EditSPICESimu->SetText("");
    for (int n = 1; n <= MaxSweepParams; ++n) {
        CheckBoxEnable[n]->SetChecked(false);
        ComboBoxCompo[n]->Items().Clear();
        ComboBoxParam[n]->Items().Clear();
        EditStart[n]->SetText("");
        EditStop[n]->SetText("");
        EditSweep[n]->SetText("");
        ComboBoxSweepType[n]->Items().Clear();
        for (const char* t : kSweepTypes) ComboBoxSweepType[n]->Items().Add(t);
        // Index 0 with the label "Step" is the default a loaded profile can override.
        ComboBoxSweepType[n]->SetItemIndex(0);
        LabelSweep[n]->SetCaption("Step");
    }
    // The name table and component list must exist before the component combos are filled from
    // st.CompoList below.
    FillParamNameTable();
    BuildComponentList();
    for (int n = 1; n <= MaxSweepParams; ++n) {
        for (const std::string& entry : st.CompoList) ComboBoxCompo[n]->Items().Add(entry);
        ComboBoxCompo[n]->SetItemIndex(0);
    }
    // Row 0 refills the parameter list of every row from the component each one now shows.
    FillParamCombos(0);
    EditSPICESimu->SetText(FirstAnalysisText());
    // The profile is looked for under the schematic's base name with ".par"; if it exists it
    // overrides the defaults just set.
    const std::string profile = SweepBaseName(Sch().CurrentFileName) + ".par";
    EditSimuProfile->SetText(profile);
    if (FileExists(profile)) readPARfile(profile);
}

void TFormParam::FillParamCombos(int row) {
    for (int n = 1; n <= MaxSweepParams; ++n) {
        // Row 0 selects every row and any other value only that row. A value outside
        // 1..MaxSweepParams refills none.
        if (row != 0 && row != n) continue;
        plat::ComboBox* c = ComboBoxParam[n];
        c->Items().Clear();
        for (const std::string& name : ParamNamesOfEntry(ComboBoxCompo[n]->Text())) c->Items().Add(name);
        // With no parameter names for the entry, the list is left without a selection.
        c->SetItemIndex(c->Items().Count() > 0 ? 0 : -1);
    }
}

void TFormParam::readPARfile(const std::string& myFileName) {
    // The list size is read once; whether the schematic gave any components decides below how a
    // profile's component entry is matched.
    const int listCount = static_cast<int>(ParamSweep().CompoList.size());
    ParReader reader;
    reader.onCount = [this](int count) {
        ParamSweep().ParamSweepCount = count;
        // Every Enable box is cleared, so only the rows the profile then hands to onRow end up
        // ticked.
        for (int n = 1; n <= MaxSweepParams; ++n) CheckBoxEnable[n]->SetChecked(false);
    };
    reader.onSimulation = [this](const std::string& s) { EditSPICESimu->SetText(s); };
    reader.onRow = [this, listCount](int k, const ParRow& row) {
        CheckBoxEnable[k]->SetChecked(true);
        plat::ComboBox* compo = ComboBoxCompo[k];
        // With a component list, the profile's entry is selected only if it is one of the list's
        // entries, and that row's parameters are refilled from it. With an empty list the entry is
        // added as written and selected.
        if (listCount != 0) {
            const int i = compo->Items().IndexOf(row.compo);
            if (i >= 0 && i < listCount) compo->SetItemIndex(i);
            FillParamCombos(k);
        } else {
            compo->SetItemIndex(compo->Items().Add(row.compo));
        }
        plat::ComboBox* param = ComboBoxParam[k];
        // If the row has parameter names, an unknown profile name leaves the current selection.
        // With none, the profile's name is added so the row still carries it.
        if (param->Items().Count() > 0) {
            const int i = param->Items().IndexOf(row.param);
            if (i >= 0) param->SetItemIndex(i);
        } else {
            param->SetItemIndex(param->Items().Add(row.param));
        }
        EditStart[k]->SetText(row.start);
        EditStop[k]->SetText(row.stop);
        const int t = ComboBoxSweepType[k]->Items().IndexOf(row.sweepType);
        if (t >= 0) ComboBoxSweepType[k]->SetItemIndex(t);
        // The sweep label is refreshed for the loaded type before the sweep value is written into
        // the field.
        ComboBoxSweepTypeChange(k);
        EditSweep[k]->SetText(row.sweep);
    };
    // ReadParFile drives the handlers set above as it reads the file.
    ReadParFile(myFileName, reader);
}

void TFormParam::ComboBoxCompoChange(int row) { FillParamCombos(row); }

void TFormParam::ComboBoxSweepTypeChange(int row) {
    LabelSweep[row]->SetCaption(SweepFieldLabel(ComboBoxSweepType[row]->Text()));
}

void TFormParam::sbSimuProfileClick() {
    if (!OpenDialogSimuProfile.Execute()) return;
    EditSimuProfile->SetText(OpenDialogSimuProfile.FileName);
    // A chosen file that does not exist stays in the field without being read.
    if (FileExists(OpenDialogSimuProfile.FileName)) readPARfile(OpenDialogSimuProfile.FileName);
}

void TFormParam::sbSPICEClick() {
    const std::vector<SweepRowInput> rows = EnabledRows(*this);
    // No row to sweep: nothing runs, and the window says so instead of a count
    // of result files that were never asked for.
    if (rows.empty()) {
        LabelProgress->SetCaption(NoParameterEnabled);
        ErrorBox(std::string(NoParameterEnabled) + " Tick \"Enable\" in a parameter panel first.");
        return;
    }
    // Every row is checked before anything runs.
    const std::string fault = FillSweepRecords(rows);
    if (!fault.empty()) {
        LabelProgress->SetCaption(fault);
        ErrorBox(fault);
        return;
    }
    SpiceGlobals& g = Spice();
    g.RfiSweepMode = "Manual";
    g.RfiSweepRequested = false;
    // These flags mark the run as parametric rather than RFI for the code that reads them;
    // sbCloseClick clears ParamSweepRequested again.
    g.ParamSweepRequested = true;
    const std::string simulation = EditSPICESimu->Text();
    // An empty analysis field falls back to DefaultParamAnalysis for the run, but WriteParFile
    // receives the field as typed, even when it is empty.
    ParamSweep().ParamSweepAnalysis = simulation.empty() ? DefaultParamAnalysis : simulation;
    RunSweep();
    // Both calls run whatever RunSweep's outcome was: completed, failed to start or cancelled.
    RestoreEntryNames(rows);
    WriteParFile(simulation);
}

void TFormParam::RunSweep() {
    ExpectedResults = FoundResults = 0;
    // Counters and both cancel flags are reset, so a cancel from the previous sweep cannot stop
    // this one.
    Cancelled = cancelRequested_ = false;
    const std::string folder = ExtractDirPart(Sch().CurrentFileName);
    const auto inFolder = [&folder](const std::string& f) {
        // Relative names are joined to the schematic's folder. An empty name, an absolute path or
        // an empty folder leave the name as it is.
        return (f.empty() || f[0] == '/' || folder.empty()) ? f : JoinPath(folder, f);
    };
    std::vector<std::string> results;

    // The road of a simulation, as the main window's command takes it; the
    // sweep keeps the process to wait for the end of all its combinations.
    plat::ProcessHandle process;
    std::string log;
    std::vector<ExpectedResult> printed;
    bool started = false;
    {
        KeepModifiedState keep;  // the command's wiring tidy is no edit of the user's
        // The lambda takes the place of the command's own launch: it receives the request,
        // prepares the file lists, starts the process itself and returns false when the start
        // failed.
        started = RunSimulationCommandWith([&](const SimulatorProcessRequest& request, const SimulatorEndEvent&) {
            // Result files of an earlier sweep are removed (the options now name
            // this run's files), so that the progress counts only what this run writes.
            results = SweepResultFiles();
            for (const std::string& f : results) std::remove(inFolder(f).c_str());
            // The expected count is set before the process starts, so the first progress line
            // already shows it.
            ExpectedResults = static_cast<int>(results.size());
            // The simulator's output goes into the log beside the netlist, judged at the end.
            log = request.LogFile;
            printed =
                ExpectedResultsOf(request.Netlist, request.WorkingDir, IsLTspiceName(SimSettings().SimulatorName));
            process = StartSimulatorProcess(request, 0, {});
            // Any state but FailedToStart counts as started, even a process that has already
            // ended; the wait loop below is then skipped.
            return process.State() != plat::ProcessState::FailedToStart;
        });
    }
    // When nothing started, the label and buttons are left as they were.
    if (!started) return;

    // The simulator runs all the combinations in one go: wait for its end,
    // showing how many result files it has written.
    sbCancel->SetVisible(true);
    // Generate is disabled while the nested message loop runs, so a second sweep cannot start from
    // a click during the wait.
    sbSPICE->SetEnabled(false);
    auto countResults = [&] {
        int n = 0;
        // Progress is the number of expected result files that now exist, each looked up in the
        // schematic's folder when relative.
        for (const std::string& f : results) n += FileExists(inFolder(f)) ? 1 : 0;
        return n;
    };
    while (process.State() == plat::ProcessState::Running) {
        FoundResults = countResults();
        LabelProgress->SetCaption("Simulation running: " + std::to_string(FoundResults) + " of " +
                                  std::to_string(ExpectedResults) + " result files written");
        // This keeps the window responsive and lets a Cancel click run; the flag is checked right
        // after it.
        plat::ProcessMessages();
        if (cancelRequested_) {
            process.Terminate();
            // The terminated process gets a bounded wait before the files are counted.
            process.Wait(2000);
            Cancelled = true;
            break;
        }
        // A short wait between polls sets how often the progress line refreshes.
        process.Wait(100);
    }
    sbCancel->SetVisible(false);
    sbSPICE->SetEnabled(true);
    // The count is taken again after the end, since files may appear after the last poll.
    FoundResults = countResults();
    const std::string summary = std::to_string(FoundResults) + " of " + std::to_string(ExpectedResults) +
                                " result files written";
    // A cancelled sweep skips the log judgment and reports only the count.
    if (Cancelled) {
        LabelProgress->SetCaption("Simulation cancelled: " + summary);
        ShowStatus("Parametric simulation cancelled.");
        return;
    }
    // Files written are not enough: the log and the printed columns say whether the sweep ran well.
    const bool well =
        ReportSimulationOutcome(JudgeSimulation(log, printed), "Parametric simulation completed: " + summary + ".");
    LabelProgress->SetCaption((well ? "Simulation completed: " : "Simulation failed: ") + summary);
}

void TFormParam::sbDisplayClick() {
    const std::string profile = ExtractDirPart(Sch().CurrentFileName) + ExtractBaseName(Sch().CurrentFileName, ".sch") +
                                ".par";
    // The results window opens only when the profile beside the schematic exists; otherwise only a
    // status message appears.
    if (!FileExists(profile)) {
        ShowStatus(profile + " can not be opened.");
        return;
    }
    plat::Registry().Open("FormViewParametric");
}

void TFormParam::sbCloseClick() {
    ResetParametricState();
    // Closing through this button resets the sweep state and drops the request flag that
    // sbSPICEClick set.
    Spice().ParamSweepRequested = false;
    Close();
}
