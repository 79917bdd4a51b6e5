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
// window opened while the simulator runs can say so.
//
// Plain C++: the windows are reached through SimulationHooks().
#include "spice/netlist_writer.h"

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

// A simulator start as the window layer makes it.
struct SimulatorProcessRequest {
    std::string Program;                 // the configured path, as typed
    std::vector<std::string> Arguments;  // "-i"/"-b", the netlist, "-ascii" for LTspice
    std::string WorkingDir;              // the schematic's folder
};
// Starts the program, waits at most SimulatorWaitMs for it and returns false
// when it could not be started. onEnd is called once, from the event loop, with
// the exit code when the process has ended (it is reaped then).
using SimulatorProcessStarter =
    std::function<bool(const SimulatorProcessRequest& request, std::function<void(int exitCode)> onEnd)>;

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
    std::vector<ResultFileStamp> Results;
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
// Starts the simulator for the command: program, arguments, the netlist and the
// folder to run in; true when it started.
using SimulatorStart = std::function<bool(const std::string& program, const std::vector<std::string>& arguments,
                                          const std::string& netlist, const std::string& workingDir)>;
// The same command with a caller's start, for a caller that follows the process
// itself (the parametric sweep waits for the end of its run).
bool RunSimulationCommandWith(const SimulatorStart& start);
// The ordinary callers (menu item and tool button): no sweep, then the command.
bool StartOrdinarySimulation();

// "Check Floating lines/nodes": merge, tidy, extract; with symbols, the checks
// and their status text (also returned; empty when there is no symbol).
std::string CheckFloatingCommand();
// The status text of the floating checks, cut to 255 characters.
std::string FloatingCheckText(std::int32_t lineCount, std::int32_t nodeCount, bool noGround);

// What a result window finds in a result file.
enum class ResultFileState {
    Missing,  // no such file
    Running,  // the simulator that writes it is still running
    Stale,    // left by an earlier run: the last start did not write it
    Ready,    // complete: written by the last start, or not one of its files
};
ResultFileState CheckResultFile(const std::string& path);
// The text a result window shows for a file that is not Ready; empty for Ready.
std::string ResultFileMessage(ResultFileState state, const std::string& path);

// The end of a started simulator: the run state and the status line.
void SimulatorEnded(int serial, int exitCode);
