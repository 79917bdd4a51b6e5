#pragma once
// The passive model handed to circuit simulation: its equivalent circuit as a
// SPICE sub-circuit, written as a user symbol file (.sym, each SPICE line behind
// "SPI ") or as a block of a SPICE library file (.lib).
//
// The sub-circuit reproduces the impedance the model computes, for a choke both
// its common-mode impedance (the two windings side by side) and its
// differential-mode impedance (through one winding and back through the other).
// A choke's series resistances are the mutual-resistance pair r = R0 + R0Dm/4,
// m = R0 - R0Dm/4: R0Dm/2 on each side and, when m is not 0, two current-
// controlled voltage sources per side adding m times the sum of both winding
// currents, which the common mode sees and the differential mode cancels.
#include "passives/model/passive_model.h"

#include <string>
#include <vector>

// A value as the exports write it: scale letters with mega as "MEG", '.' as the
// decimal mark, 4 decimals or more so that at least 6 significant digits stay
// (100 nF "100.0000n", 1 nH "1.00000n", 4.7 mohm "4.70000m", 0 "0").
std::string PassiveSpiceValue(double value);

// The element and coupling lines of the model's sub-circuit, in the order written.
std::vector<std::string> PassiveCircuitLines(const Passive& p);
// The sub-circuit: the ".SUBCKT" line, the element lines and ".ENDS".
std::vector<std::string> PassiveSubcircuit(const Passive& p);

// The first inductor or capacitor of the sub-circuit with a negative value, as
// "name = value"; empty when there is none.
std::string NegativeReactiveElement(const Passive& p);
// The warning shown when a model with such an element is refused.
std::string NegativeElementMessage(const std::string& element);

enum class PinOrientation { TopBottom, LeftRight };
// The geometry lines of the symbol, from its "BB" line to the last figure line.
std::vector<std::string> PinContourSymbolLines(const std::string& name, int NbPorts, PinOrientation orientation);

// The texts the two writers write (the model's name is set to the default name
// of its kind first when it is empty).
std::string PassiveSymbolFileText(Passive& p);
std::string PassiveLibraryText(Passive& p);

// The writers. Nothing is written, and false returned, before a simulated
// impedance exists or when the sub-circuit holds a negative inductance or
// capacitance (shown in a "Warning" box). A file is written whole or not at all;
// appending to a library reads the file and writes it back with the new block
// (a missing file is created). InOutError when the file cannot be written.
bool SaveModelInSymFile(Passive& p, const std::string& FileName);
bool SaveModelInLibFile(Passive& p, const std::string& FileName, bool AddToExisting);
