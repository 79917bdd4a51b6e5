#pragma once
// Process-wide state of the netlist tools that several windows share, in one
// place so a test can reset it, and the service of the main window that the
// tools call after they changed the schematic.
#include "spice/netlist/netlist_options.h"

#include <functional>
#include <string>
#include <vector>

// The library every schematic falls back on, relative to the start folder.
constexpr const char* DefaultLibFileName = "lib/spice.lib";

struct SpiceGlobals {
    std::string NetlistName = "out.cir";       // the file every netlist writer creates
    std::string LibFileName = DefaultLibFileName;  // the SPICE library of the schematic
    std::string ScriptFileName = "script.txt";
    double SimulationTemperature = 25.0;       // degrees Celsius, the ".TEMP" line

    // The "Generate Spice File" window: its controls, the file name of its last
    // refresh, and whether that refresh found an impedance probe.
    NetlistOptions Options;
    std::string SavedCurrentFileName;
    bool HasImpedanceProbe = false;

    // Sweep requests that the susceptibility and parametric windows make for the
    // next netlist; the ordinary simulation commands clear them.
    bool RfiSweepRequested = false;
    std::string RfiSweepMode = "Manual";  // "Manual", "Auto" or "List"
    bool ParamSweepRequested = false;

    // The susceptibility window's frequency plan for a sweep ("Auto" or "List")
    // and the length of each simulated point, read by the netlist writer.
    double RfiFreqMin = 1e6, RfiFreqMax = 1e8;  // Hz
    std::vector<double> RfiFreqs;               // Hz; RfiFreqCount is its size (at most 100)
    double RfiLength = 1.0;                     // microseconds (mode 0) or periods (mode 1)
    int RfiLengthMode = 0;
    std::vector<double> RfiListLengths, RfiListStartVoltages, RfiListEndVoltages;  // "List", per frequency
    std::string RfiSweepFileName;               // the last result file a sweep script named
};

SpiceGlobals& Spice();
void ResetSpiceGlobals();

// Services of the main window that the tools call after they inserted into the
// schematic. Unset hooks do nothing.
struct SpiceToolHooks {
    std::function<void()> ResetToSelectMode;  // the canvas back to select mode
};
SpiceToolHooks& SpiceHooks();

// Calls the hook when set.
void CallResetToSelectMode();
