#include "spice/run/simulation_command.h"

#include "schematic/extraction.h"
#include "schematic/messages.h"
#include "schematic/schematic_lifecycle.h"
#include "schematic/selection_edit.h"
#include "schematic/tables.h"
#include "schematic/wire_edit.h"
#include "schematic/wire_merge.h"
#include "spice/netlist/netlist_options.h"
#include "spice/run/simulator.h"
#include "spice/run/simulator_config.h"
#include "spice/run/simulator_run.h"
#include "spice/run/spice_globals.h"
#include "util/file_io.h"
#include "util/global_state.h"
#include "util/path_names.h"
#include "util/text_words.h"
#include "util/ui_port.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

SimulationCommandHooks& SimulationHooks() {
    static SimulationCommandHooks hooks;
    return hooks;
}

SimulationRunState& SimulationRun() {
    static SimulationRunState state;
    return state;
}

void ResetSimulationRun() {
    // The count of starts goes on: the end of a start made before the reset is
    // never taken for the end of one made after it.
    const int serial = SimulationRun().Serial;
    SimulationRun() = SimulationRunState{};
    SimulationRun().Serial = serial;
}

namespace {
const GlobalStateReset runReset([] {
    ResetSimulationRun();
    SimulationHooks() = SimulationCommandHooks{};
});
}  // namespace

namespace {

// A path in one comparable form: absolute, '/' separators, no "." or "..".
std::string Canonical(const std::string& path) {
    std::error_code ec;
    const fs::path p = fs::absolute(fs::path(NormalizeSeparators(path)), ec);
    return (ec ? fs::path(NormalizeSeparators(path)) : p).lexically_normal().string();
}

bool Stamp(const std::string& path, fs::file_time_type& time) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return false;
    time = fs::last_write_time(path, ec);
    return !ec;
}

// Merge, tidy and extract, as both commands begin.
void PrepareCircuit() {
    std::int32_t merged = 0;
    MergeOverlappingLines(merged);
    SmartEditLines();
    ExtractCircuit();
}

bool KnownSimulator(const std::string& name) {
    return FindSimulator(name) != nullptr;
}

// Notes the result files' time stamps and what the netlist prints, then starts
// the simulator with its output in the log beside the netlist; its end is judged
// by SimulatorEnded.
bool StartNoted(const SimulatorProcessStarter& starter, SimulatorProcessRequest request,
                const std::vector<std::string>& resultFiles) {
    SimulationRunState& run = SimulationRun();
    std::vector<ResultFileStamp> stamps;
    for (const std::string& f : resultFiles) {
        ResultFileStamp s;
        s.Path = Canonical(f);
        s.Existed = Stamp(s.Path, s.Before);
        stamps.push_back(s);
    }
    if (!starter) return false;
    request.LogFile = Canonical(request.LogFile);
    const int serial = run.Serial + 1;
    // Recorded before the start: an end reported later finds the run in place.
    run.Serial = serial;
    run.Running = true;
    run.ExitCode = -1;
    run.Simulator = SimSettings().SimulatorName;
    run.Netlist = request.Netlist;
    run.WorkingDir = request.WorkingDir;
    run.LogFile = request.LogFile;
    run.Results = stamps;
    run.Printed = ExpectedResultsOf(request.Netlist, request.WorkingDir, IsLTspiceName(run.Simulator));
    const bool started = starter(request, [serial](int exitCode) { SimulatorEnded(serial, exitCode); });
    if (!started && run.Serial == serial) {
        run.Running = false;
        run.Results.clear();  // nothing was started: the files are what they were
        run.Printed.clear();
    }
    return started;
}

bool StartCommandRun(const SimulatorProcessRequest& request, const SimulatorEndEvent&) {
    return StartNoted(SimulationHooks().StartSimulator, request, ExpectedResultFiles());
}

}  // namespace

std::string NetlistNameFor(const std::string& schematicFile) { return ReplaceExtension(schematicFile, ".cir"); }

std::string SimulatorWorkingDir(const std::string& schematicFile) {
    std::string dir = ExtractDirPart(NormalizeSeparators(schematicFile));
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    if (dir.empty()) return CurrentDir();
    return Canonical(dir);
}

std::vector<std::string> ExpectedResultFiles() {
    std::vector<std::string> files;
    const std::string& simulator = SimSettings().SimulatorName;
    const NetlistOptions& o = Spice().Options;
    if (!IsLTspiceName(simulator) && o.Dump && !o.OutFile.empty()) files.push_back(o.OutFile);
    if (KnownSimulator(simulator)) {
        const std::string read = ResultFilePath(Sch().CurrentFileName, simulator);
        if (std::none_of(files.begin(), files.end(),
                         [&](const std::string& f) { return Canonical(f) == Canonical(read); }))
            files.push_back(read);
    }
    return files;
}

bool RunSimulationCommand() { return RunSimulationCommandWith(StartCommandRun); }

bool RunSimulationCommandWith(const SimulatorProcessStarter& start) {
    SchematicState& s = Sch();
    PrepareCircuit();
    bool floating = false, noGround = false;
    if (s.SymbolCount > 0) {
        std::int32_t count = 0;
        CheckFloatingNodes(floating, noGround, count);
    }
    if (floating || noGround) {
        Ui().MessageBox(FloatingNodeWarning, "Warning", MB_OKCANCEL | MB_ICONQUESTION);
        return false;
    }

    SpiceGlobals& g = Spice();
    g.NetlistName = NetlistNameFor(s.CurrentFileName);
    const std::string simulator = SimSettings().SimulatorName;
    const SimulationCommandHooks& hooks = SimulationHooks();
    NetlistResult result;
    const bool known = KnownSimulator(simulator);
    if (known) {
        if (hooks.RefreshSpiceWindow)
            hooks.RefreshSpiceWindow();
        else
            RefreshSpiceOptions(0);
        result = WriteNetlistForSimulator(simulator);
    }
    if (hooks.ShowSpiceWindow) hooks.ShowSpiceWindow(result.Written ? &result : nullptr);
    UnselectAll();
    if (!known) {
        // Nothing was written for a simulator the program does not know: say so
        // rather than leave the user with an older netlist.
        Ui().MessageBox("Unknown simulator \"" + simulator +
                            "\" ! Go in File/Simulator to choose WinSPICE, LTSPICE or Ngspice ! ",
                        "Warning", MB_OKCANCEL | MB_ICONQUESTION);
        return false;
    }
    // A netlist that was not written is not simulated: the file on disk belongs
    // to an earlier run. Nor is one where two symbols write one name (error 9
    // named them): the simulator would take one element, node or vector for
    // both, fail or print one probe's values in the other's column.
    if (!result.Written || !result.DuplicateName.empty()) return false;

    const std::string netlist = Canonical(g.NetlistName);
    const std::string workingDir = SimulatorWorkingDir(s.CurrentFileName);
    return RunSimulator(netlist, workingDir, start);
}

bool StartOrdinarySimulation() {
    SpiceGlobals& g = Spice();
    g.RfiSweepMode = "Manual";
    g.RfiSweepRequested = false;
    g.ParamSweepRequested = false;
    return RunSimulationCommand();
}

bool StartSimulatorOn(const std::string& netlistFile, const SimulatorProcessStarter& start) {
    return RunSimulator(netlistFile, CurrentDir(), [&](const SimulatorProcessRequest& request, const SimulatorEndEvent&) {
        std::vector<std::string> files;
        for (const ExpectedResult& r :
             ExpectedResultsOf(request.Netlist, request.WorkingDir, IsLTspiceName(SimSettings().SimulatorName)))
            files.push_back(r.Path);
        return StartNoted(start, request, files);
    });
}

std::string FloatingCheckText(std::int32_t lineCount, std::int32_t nodeCount, bool noGround) {
    std::string text = lineCount > 0 ? "Warning : " + std::to_string(lineCount) + " line(s) floating."
                                     : "Verification completed. No floating line in this design.";
    text += nodeCount > 0 ? " Warning : " + std::to_string(nodeCount) + " node(s) floating."
                          : " No floating node in this design.";
    if (noGround) text += " Warning : No ground node.";
    if (text.size() > 255) text.resize(255);
    return text;
}

std::string CheckFloatingCommand() {
    PrepareCircuit();
    if (Sch().SymbolCount == 0) return {};
    ShowStatus("Verify floating lines...");
    std::int32_t err = 0, lines = 0, nodes = 0;
    bool floating = false, noGround = false;
    CheckFloatingLines(err, lines);
    CheckFloatingNodes(floating, noGround, nodes);
    const std::string text = FloatingCheckText(lines, nodes, noGround);
    ShowStatus(text);
    return text;
}

ResultFileState CheckResultFile(const std::string& path) {
    const std::string p = Canonical(path);
    fs::file_time_type now{};
    const bool exists = Stamp(p, now);
    const SimulationRunState& run = SimulationRun();
    for (const ResultFileStamp& r : run.Results) {
        if (r.Path != p) continue;
        if (run.Running) return ResultFileState::Running;
        if (!exists) return ResultFileState::Missing;
        return (!r.Existed || now != r.Before) ? ResultFileState::Ready : ResultFileState::Stale;
    }
    if (!exists) return ResultFileState::Missing;
    // Not a file of this session's runs: a netlist of the same name written after
    // it (in an earlier session) means the file holds an earlier run.
    fs::file_time_type netlist{};
    if (Stamp(ReplaceExtension(p, ".cir"), netlist) && netlist > now) return ResultFileState::Stale;
    return ResultFileState::Ready;
}

std::string ResultFileMessage(ResultFileState state, const std::string& path) {
    const std::string name = "\"" + path + "\"";
    switch (state) {
    case ResultFileState::Missing: return "The result file " + name + " does not exist. Run the simulation first.";
    case ResultFileState::Running:
        return "The simulator is still running: the result file " + name + " is not complete yet.";
    case ResultFileState::Stale:
        return "The result file " + name + " was not written by the last simulation: it holds an earlier run.";
    case ResultFileState::Ready: break;
    }
    return {};
}

bool IsUnsavedDrawingResult(const std::string& path) {
    return IsPlaceholderFileName(Sch().CurrentFileName) &&
           StripExtension(ExtractFileNamePart(path)) == StripExtension(PlaceholderFileName);
}

std::string ResultFileProblem(const std::string& path) {
    if (path.empty())
        return "No result file is known for the simulator \"" + SimSettings().SimulatorName +
               "\": choose WinSPICE, LTSPICE or Ngspice in File > Simulator.";
    const ResultFileState state = CheckResultFile(path);
    if (state == ResultFileState::Ready) return {};
    if (state != ResultFileState::Running && IsUnsavedDrawingResult(path))
        return "\"" + path + "\" is the example result of an unsaved drawing: save the schematic first, then run "
               "the simulation.";
    return ResultFileMessage(state, path);
}

std::string ResultStillWritten(const std::string& path) {
    if (path.empty() || CheckResultFile(path) != ResultFileState::Running) return {};
    return ResultFileMessage(ResultFileState::Running, path);
}

std::string RunStillWriting(const std::string& describingFile) {
    if (!SimulationRun().Running) return {};
    return "The simulator is still running: the results that \"" + describingFile + "\" names are not complete yet.";
}

void SimulatorEnded(int serial, int exitCode) {
    SimulationRunState& run = SimulationRun();
    if (serial != run.Serial) return;  // an earlier start; a later one is running
    run.Running = false;
    run.ExitCode = exitCode;
    const SimulationOutcome outcome = JudgeSimulation(run.LogFile, run.Printed);
    // The file named is one the run printed into; a run that printed nothing
    // is judged by its log alone.
    const std::string ended =
        run.Printed.empty() ? "Simulation ended" : "Simulation ended: \"" + run.Printed.front().Path + "\" written";
    ReportSimulationOutcome(outcome, ended);
}

bool ReportSimulationOutcome(const SimulationOutcome& outcome, const std::string& endedStatus) {
    if (outcome.EndedWell()) {
        if (!endedStatus.empty()) ShowStatus(endedStatus);
        return true;
    }
    ShowStatus(SimulationFailureStatus(outcome));
    Ui().MessageBox(SimulationFailureText(outcome), "Error", MB_OK | MB_ICONERROR);
    return false;
}
