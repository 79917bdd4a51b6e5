#pragma once
// A line as a user symbol file (".sym", kind 3000): a box symbol with a pin per
// line end and a reference pin, whose SPICE lines hold a ".subckt" of the line
// cut into RLC cells of at most a tenth of a wavelength, with mutual capacitors
// and inductive coupling for coupled lines and, when losses are asked for, the
// skin-effect and dielectric-loss networks inside every cell.
#include "interconnect/lines/rlcg_line.h"

#include <string>
#include <vector>

// True for the kinds whose wavelength is set by eps_eff rather than epsrDielec.
bool UsesEffectivePermittivity(LineName kind);
// True for the kinds that are a pair of coupled conductors.
bool IsCoupledPair(LineName kind);
// A cell value rounded to at most three decimals; under 0.0005 it is 0.
double Rounded(double v);
std::string RoundedText(double v);

// Number of cells of the line: one per started tenth of a wavelength at the
// line's frequency, with the effective permittivity for the kinds that have one.
int LineCellCount(const rlcgLine& line, LineName kind);

// The lines of the symbol file, or none with a message when the kind has no
// model, when it is a via (which has no conductor to cut into cells and would
// give a symbol without a body), or when the loss networks are undefined.
std::vector<std::string> SubcircuitSymbolLines(const rlcgLine& line, LineName kind, const std::string& SymbolName,
                                               std::string& message);

// Writes the symbol file FileName (an existing file is replaced). False, with a
// message and no file written, when SubcircuitSymbolLines refuses the line.
bool CreateSubcircuit(const rlcgLine& line, LineName MyLineType, const std::string& FileName,
                      const std::string& SymbolName, std::string& message);
