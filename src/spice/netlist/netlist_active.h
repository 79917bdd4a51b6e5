#pragma once
// The active devices of the netlist: diodes, MOS and bipolar transistors,
// inverters, switches, user sub-circuit instances and the I/O buffer models
// read from their model files, then the alpha-power-law MOS sub-circuits.
#include <string>
#include <vector>

class NetlistRun;

// The "* Active devices" walk and the built-in sub-circuits it needs.
void WriteActiveSection(NetlistRun& run);

// A buffer model body in the LTspice parameter syntax (".PARAM" without braces
// around expressions but around names, "*DEFINE" as ".PARAM", no default group on
// ".SUBCKT" lines, no braces on sub-circuit calls). A body outside the expected
// form comes back unchanged.
std::string TranslateBufferLineForLTspice(const std::string& body);

// ngspice takes no brace group of parameters on ".SUBCKT" lines or sub-circuit
// calls: "{Rpck = 0.1 Lpck= 1n}" becomes "Rpck=0.1 Lpck=1n". Other lines come
// back unchanged.
std::string UnbraceParameterGroup(const std::string& body);

// The lines of the two alpha-power-law MOS sub-circuits; ngspice takes the
// parameters with their defaults on the ".SUBCKT" lines.
std::vector<std::string> AlphaMosSubcircuits(bool ngspice);
