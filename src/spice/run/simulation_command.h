#pragma once
// The simulation command of the main window: from the drawn schematic to a
// running simulator. It merges and tidies the wires, extracts the nodes, stops
// on a floating node or a missing ground, names the netlist after the schematic
// (".cir"), refreshes the "Generate Spice File" options from the schematic,
// writes the netlist for the chosen simulator, shows that window and starts the
// simulator on the netlist in the schematic's folder.
//
// The simulator is started as a program with an argument vector (no shell, no
// change of case) and waited for a short while; it may go on running. Before a
// start the time stamps of the result files it will write are noted, so that a
// result file of an earlier run is never taken for the new one, and a result
// window opened while the simulator runs can say so. The simulator's output goes
// into a log beside the netlist; when it ends, the log and the result files are
// judged (simulation_outcome.h) and a failed run is reported in a box.
//
// Plain C++: the windows are reached through SimulationHooks().
#include "spice/netlist/netlist_writer.h"
#include "spice/run/simulation_outcome.h"
#include "spice/run/simulator_run.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// How long the command waits for a started simulator before it goes on.
constexpr int SimulatorWaitMs = 2000;

// The message of a floating node or a missing ground (caption "Warning").
constexpr const char* FloatingNodeWarning =
    "Warning: Floating Node(s) or lack of ground reference. Check Floating Lines/Nodes. ";

// The window services of the command. Unset hooks: the options are refreshed
// without a window, nothing is shown, and a start fails.
struct SimulationCommandHooks {
    // TFormSpice.UpdateOptions with option 0.
    std::function<void()> RefreshSpiceWindow;
    // Shows the "Generate Spice File" window (not modal) with the run just made;
    // nullptr when no netlist was written.
    std::function<void(const NetlistResult* run)> ShowSpiceWindow;
    SimulatorProcessStarter StartSimulator;
};
SimulationCommandHooks& SimulationHooks();

// One result file of a start: its time stamp before the start.
struct ResultFileStamp {
    std::string Path;
    bool Existed = false;
    std::filesystem::file_time_type Before{};
};

// The last start of the simulator.
struct SimulationRunState {
    int Serial = 0;          // starts made in this run of the program
    bool Running = false;    // the last started simulator has not ended yet
    int ExitCode = -1;       // its exit code once ended
    std::string Simulator;   // SimulatorName at the start
    std::string Netlist;     // the netlist it runs on
    std::string WorkingDir;  // the folder it runs in
    std::string LogFile;     // its output and errors
    std::vector<ResultFileStamp> Results;
    std::vector<ExpectedResult> Printed;  // what its netlist prints, judged at its end
};
SimulationRunState& SimulationRun();
void ResetSimulationRun();

// The netlist of a schematic: its name with the extension ".cir" (never cut).
std::string NetlistNameFor(const std::string& schematicFile);
// The folder a simulator runs in: the schematic's folder as an absolute path
// (the current folder for a name without one).
std::string SimulatorWorkingDir(const std::string& schematicFile);
// The result files a run on the present settings writes: the output file named
// in the netlist (WinSPICE, ngspice) and the file the result windows read.
std::vector<std::string> ExpectedResultFiles();

// The simulation command (mnuSpiceClick): the callers set the sweep variables
// first. Returns true when a simulator was started.
bool RunSimulationCommand();
// The same command with a caller's start, for a caller that follows the process
// itself (the parametric sweep waits for the end of its run): the run is not
// noted and its end not judged here.
bool RunSimulationCommandWith(const SimulatorProcessStarter& start);
// The ordinary callers (menu item and tool button): no sweep, then the command.
bool StartOrdinarySimulation();
// Runs the simulator of the settings (RunSimulator) on a netlist that is already
// written, in the current folder, as the netlist editor does: the start is noted
// and its end judged as the command's. True when the simulator was started.
bool StartSimulatorOn(const std::string& netlistFile, const SimulatorProcessStarter& start);

// "Check Floating lines/nodes": merge, tidy, extract; with symbols, the checks
// and their status text (also returned; empty when there is no symbol).
std::string CheckFloatingCommand();
// The status text of the floating checks, cut to 255 characters.
std::string FloatingCheckText(std::int32_t lineCount, std::int32_t nodeCount, bool noGround);

// What a result window finds in a result file.
enum class ResultFileState {
    Missing,  // no such file
    Running,  // the simulator that writes it is still running
    Stale,    // left by an earlier run: the last start did not write it, or its
              // netlist (same name, ".cir") is newer
    Ready,    // complete: written by the last start, or not one of its files
};
ResultFileState CheckResultFile(const std::string& path);
// The text a result window shows for a file that is not Ready; empty for Ready.
std::string ResultFileMessage(ResultFileState state, const std::string& path);
// Whether the file is the result of a drawing never saved: the schematic still
// has the placeholder name, and the file is named after it ("example.txt").
bool IsUnsavedDrawingResult(const std::string& path);
// Why a result window cannot read the file (empty when it can): the result of a
// drawing never saved is named as such and the user asked to save the schematic
// first; otherwise the text of ResultFileMessage. An empty path is the result of
// a simulator the program does not know.
std::string ResultFileProblem(const std::string& path);
// What a result window shows instead of reading a run's file while the
// simulator that writes it runs (until the process service reports its end);
// empty when the file may be read. Every window that reads a run's files asks
// this first, so none reads a file half written.
std::string ResultStillWritten(const std::string& path);
// The same for a file that names a run's result files (the S-parameter port
// file beside the schematic): the text while the last started simulator runs.
std::string RunStillWriting(const std::string& describingFile);

// The end of a started simulator: the run state, the judgement of its log and
// result files, the status line and, for a failed run, the box.
void SimulatorEnded(int serial, int exitCode);
// Tells the user how a run ended: a run that ended well shows endedStatus in the
// status line (nothing when it is empty); a failed one says so there and shows
// the log's first error lines and the faults of the result files in a box
// captioned "Error". True when the run ended well.
bool ReportSimulationOutcome(const SimulationOutcome& outcome, const std::string& endedStatus);
