#pragma once
// The tolerant number reader for values from edit fields and data files, and the
// rewriting of names into identifiers a SPICE netlist accepts.
#include <string>

// Reads a real with an optional sign, '.' or ',' as decimal mark, an E exponent
// and one scale letter (T G K M=milli U N P F A, either case; the sequence MEG is
// mega). Never fails: a text that is not a number gives `def` with ok false, and
// the value is clamped to [minimum, maximum] (ok false when clamped).
void ParseSpiceReal(const std::string& text, double& value, bool& ok, double minimum, double maximum, double def);
// The value ParseSpiceReal gives, when the caller needs no validity flag.
double SpiceRealOr(const std::string& text, double minimum, double maximum, double def);
// b to the power a, the base first: exp(a ln b) for b > 0, else 0.
double RealPower(double b, double a);
// Rewrites the name in place into a SPICE identifier, one that a simulator's
// command line also reads as a plain name (no backquote, variable, quote, glob,
// index or control character).
void MakeSpiceName(std::string& name);

// A name as it stands in a netlist: on an element line, as a node or vector
// name, and in the print commands that name it. MakeSpiceName's rewriting, then
// every character but a letter, a digit or '_' as '_': ngspice reads a byte
// outside ASCII in an element name as '_' (a print of the name as written finds
// no vector), and '-', '.', ':' or '#' in a vector or node name as operators.
// Every name a netlist writer puts on a line goes through this function, so a
// name keeps its column and names the same element wherever it stands.
std::string NetlistName(std::string name);

// The element name of a symbol by the rule for the SPICE letter `letter`: its
// instance name when that begins with the letter (either case), otherwise the
// letter followed by `counter` (the family's instance number), through
// NetlistName.
std::string CountedElementName(char letter, const std::string& name, int counter);
