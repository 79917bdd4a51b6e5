#pragma once
// Pasted SPICE element lines of resistors (R), inductors (L), capacitors (C) and
// inductor couplings (K) become placed library symbols, one below the other.
#include <string>
#include <vector>

// The text the netlist window's memo holds at first.
std::vector<std::string> InsertNetlistPrompt();

// Places one library symbol per element line, starting right of the schematic box
// (as last computed) and 25 units lower for each element. A line whose first
// character is '*' is a comment; empty lines and lines of other elements are
// skipped. Words (split by SplitLineIntoWords): name, node, node, value; for K:
// name, inductor, inductor, factor. The symbol gets the name, its pins 1 and 2 the
// names "p" + node, and property 1 the value (K: properties 1 to 3 the inductors
// and the factor). A symbol that could not be read (its error is shown) skips the line.
void InsertNetlistLines(const std::vector<std::string>& lines);
