#pragma once
// The netlist tools' process-wide state back to its start, for every test fixture.
#include "spice/multifreq.h"
#include "spice/netlist_editor.h"
#include "spice/simulation_command.h"
#include "spice/simulator_config.h"
#include "spice/spice_globals.h"

inline void ResetNetlistToolState() {
    ResetSpiceGlobals();
    SpiceHooks() = SpiceToolHooks{};
    ResetSimulatorSettings();
    ResetNetlistEditor();
    ResetMultiFreq();
    ResetSimulationRun();  // an end reported late belongs to no later test
}
