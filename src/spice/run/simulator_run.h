#pragma once
// Starting the configured simulator on a written netlist, as the simulation
// command, the netlist editor and the parametric sweep all do: by the launch
// mode and the chosen simulator of the settings, the simulator's path as the
// program and an argument vector ("-i" interactive or "-b" batch, the netlist,
// and "-ascii" for LTspice). No shell is involved and nothing is lower-cased.
#include <functional>
#include <string>
#include <vector>

// A simulator start.
struct SimulatorProcessRequest {
    std::string Program;                 // the configured path, as typed
    std::vector<std::string> Arguments;  // "-i"/"-b", the netlist, "-ascii" for LTspice
    std::string WorkingDir;              // the folder it runs in
    std::string LogFile;                 // receives its output and errors
    std::string Netlist;                 // the netlist it runs on (one of the arguments)
};
// Called once, from the event loop, with the exit code when a started simulator
// has ended (it is reaped then).
using SimulatorEndEvent = std::function<void(int exitCode)>;
// The one way a simulator is started: the window layer's start over the
// platform process service (LaunchSimulatorProcess), or a caller's own that
// follows the process itself, or a test's stand-in. True when the program was
// started. onEnd may be empty: RunSimulator gives none, a caller that notes
// the run passes its own.
using SimulatorProcessStarter =
    std::function<bool(const SimulatorProcessRequest& request, SimulatorEndEvent onEnd)>;

// Why the simulator must not start on the request: its log or a result file its
// netlist prints into is a symbolic link or not a regular file (the simulator
// would write through it into another file). The text names the file; empty
// when every output name is free or a regular file.
std::string UnsafeSimulatorOutput(const SimulatorProcessRequest& request);

// Runs the simulator of SimSettings() on the netlist, in workingDir, with its
// output in the log beside the netlist. Launch mode 1 (interactive) and 2
// (batch) start "LTSPICE", "WinSPICE" or "Ngspice"; another mode or another
// simulator name starts nothing. An empty path or a failed start is reported in
// a box captioned "Warning" (question icon) in interactive mode and "Error"
// (error icon) in batch mode, with OK and Cancel. True when the simulator was
// started. A log or result name that UnsafeSimulatorOutput refuses stops the
// run before the start with its text in the status line and in a box (OK).
bool RunSimulator(const std::string& netlistFile, const std::string& workingDir, const SimulatorProcessStarter& start);
