#pragma once
// The netlist tools' process-wide state back to its start, for every test fixture.
#include "spice/parametric/multifreq.h"
#include "spice/tools/netlist_editor.h"
#include "spice/run/simulation_command.h"
#include "spice/run/simulator_config.h"
#include "spice/run/spice_globals.h"

inline void ResetNetlistToolState() {
    ResetSpiceGlobals();
    SpiceHooks() = SpiceToolHooks{};
    ResetSimulatorSettings();
    ResetNetlistEditor();
    ResetMultiFreq();
    ResetSimulationRun();  // an end reported late belongs to no later test
}
