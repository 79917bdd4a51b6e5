#pragma once
// The passive elements of the netlist (resistors, capacitors, inductors, loads,
// couplings, transmission lines, RLC sections and high-frequency component
// models), and the two model generators of the lossy interconnect: a conductor
// whose resistance follows the skin effect and a dielectric with
// frequency-dependent loss.
#include <string>

class NetlistRun;

// The "* Passive elements" section: one walk of the symbol table.
void WritePassiveSection(NetlistRun& run);

// The resistive ladder of a conductor named name between nodes n1 and n2
// (length, thickness and width in mm, fmax in MHz, conductivity in MS/m);
// nodeNb is the last node in use, which is also the previous node of the second
// layer. Returns the last node in use afterwards.
int WriteSPICESkinModel(NetlistRun& run, const std::string& name, int n1, int n2, int nodeNb, double length,
                        double thick, double width, double fmax, double cond);
// The dielectric of a line named name, between its ends nin and nout and the
// reference node nref (fmax in MHz, cdc the line capacitance in pF, tand the
// loss tangent). Returns the last node in use afterwards.
int WriteSPICEDebyeModel(NetlistRun& run, const std::string& name, int nin, int nout, int nref, int nodeNb, double fmax,
                         double cdc, double tand);

// A resistance in milliohms with up to four decimals and '.', trailing zeros dropped.
std::string FormatUpToFourDecimals(double value);
