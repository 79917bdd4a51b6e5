#pragma once
// The netlist writer's sub-circuit body (mode 2), written into a file of the
// caller's choice. The main window's schematic-to-symbol tool installs it as its
// body writer (SymbolTools().WriteSubcircuitBody), so SPICE needs nothing above it.
#include <string>

// Writes the body of the current, extracted schematic into fileName; NetlistName,
// the file the simulation command runs, is not touched. False when the writer refused (it has shown why).
bool WriteSubcircuitBodyFile(const std::string& fileName);