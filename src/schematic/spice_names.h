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
