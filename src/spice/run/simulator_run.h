#pragma once
// Starting the configured simulator on a written netlist, as the simulation
// command and the netlist editor both do: by the launch mode and the chosen
// simulator of the settings, the simulator's path as the program and an argument
// vector ("-i" interactive or "-b" batch, the netlist, and "-ascii" for LTspice).
// No shell is involved and nothing is lower-cased.
#include <functional>
#include <string>
#include <vector>

// Starts a program with its arguments and waits for it a short while (the
// window layer's process start); false when it could not be started.
using SimulatorLauncher =
    std::function<bool(const std::string& program, const std::vector<std::string>& arguments)>;

// A simulator start as the window layer makes it.
struct SimulatorProcessRequest {
    std::string Program;                 // the configured path, as typed
    std::vector<std::string> Arguments;  // "-i"/"-b", the netlist, "-ascii" for LTspice
    std::string WorkingDir;              // the folder it runs in
    std::string LogFile;                 // receives its output and errors
};
// Starts the program with its output and errors in the log, waits a short while
// for it and returns false when it could not be started. onEnd is called once,
// from the event loop, with the exit code when the process has ended (it is
// reaped then).
using SimulatorProcessStarter =
    std::function<bool(const SimulatorProcessRequest& request, std::function<void(int exitCode)> onEnd)>;

// Runs the simulator of SimSettings() on the netlist. Launch mode 1 (interactive)
// and 2 (batch) start "LTSPICE", "WinSPICE" or "Ngspice"; another mode or another
// simulator name starts nothing. An empty path or a failed start is reported in a
// box captioned "Warning" (question icon) in interactive mode and "Error" (error
// icon) in batch mode, with OK and Cancel. True when the simulator was started.
bool RunSimulator(const std::string& netlistFile, const SimulatorLauncher& launch);
