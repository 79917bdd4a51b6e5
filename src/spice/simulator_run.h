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

// The arguments for a netlist: {"-i" or "-b", netlist} and "-ascii" for "LTSPICE".
std::vector<std::string> SimulatorArguments(const std::string& simulatorName, bool batch,
                                            const std::string& netlistFile);

// Runs the simulator of SimSettings() on the netlist. Launch mode 1 (interactive)
// and 2 (batch) start "LTSPICE", "WinSPICE" or "Ngspice"; another mode or another
// simulator name starts nothing. An empty path or a failed start is reported in a
// box captioned "Warning" (question icon) in interactive mode and "Error" (error
// icon) in batch mode, with OK and Cancel. True when the simulator was started.
bool RunSimulator(const std::string& netlistFile, const SimulatorLauncher& launch);
