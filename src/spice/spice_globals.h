#pragma once
// Process-wide state of the netlist tools that several windows share, in one
// place so a test can reset it, and the service of the main window that the
// tools call after they changed the schematic.
#include <functional>
#include <string>

// The library every schematic falls back on, relative to the start folder.
constexpr const char* DefaultLibFileName = "lib\\spice.lib";

struct SpiceGlobals {
    std::string NetlistName = "out.cir";       // the file every netlist writer creates
    std::string LibFileName = DefaultLibFileName;  // the SPICE library of the schematic
    std::string ScriptFileName = "script.txt";
    double SimulationTemperature = 25.0;       // degrees Celsius, the ".TEMP" line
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
