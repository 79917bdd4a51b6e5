#pragma once
// The netlist writer's sub-circuit body (mode 2) for the symbol tools of the main
// window, written into a file of their choice.
#include <string>

// Writes the body of the current, extracted schematic into fileName; NetlistName
// is left as it was. False when the writer refused (it has shown why).
bool WriteSubcircuitBodyFile(const std::string& fileName);
// Makes it the body writer of the schematic-to-symbol tool (SymbolTools()).
void InstallSubcircuitBodyWriter();
