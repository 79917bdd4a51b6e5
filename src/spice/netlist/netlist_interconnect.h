#pragma once
// The interconnects of the netlist (a line modelled as one RLC cell between two
// zero-volt current sensors), the lossy interconnects (the same cell with a
// skin-effect resistance ladder and a lossy dielectric) and the sub-circuit
// definitions that user symbols carry; and the instance line of a user
// sub-circuit, which the active-device walk writes.
#include <string>
#include <vector>

class NetlistRun;
struct PlacedSymbol;

// The interconnect and lossy-interconnect walks, then the sub-circuit definitions.
void WriteInterconnectSection(NetlistRun& run);

// One SPICE line of a user sub-circuit for the WinSPICE/ngspice dialect: an
// inductor or capacitor line with Rpar=/Rser= words becomes separate resistors
// (the series resistor's inner node is named after the element, so it is its
// own); every other line comes back unchanged.
std::vector<std::string> RewriteParasitics(const std::string& line);

// "X1 4 7 0 filter": the instance line of a user sub-circuit.
void WriteSubcircuitInstance(NetlistRun& run, int index, const PlacedSymbol& s);
