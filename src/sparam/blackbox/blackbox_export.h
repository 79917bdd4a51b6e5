#pragma once
// The equivalent circuit of a black-box fit: each fitted impedance expanded
// into an RC ladder by continued fractions (Cauer), and the ladders written as
// a user symbol whose SPICE lines hold a sub-circuit: a one-port ladder, or a
// T model of a two-port (Z11 - Z12, Z22 - Z12 and Z12 around a centre node).
#include "sparam/blackbox/blackbox_fit.h"

#include <string>
#include <vector>

// Z = Res[n] + 1/(s Cap[n-1] + 1/(Res[n-1] + ... + 1/(s Cap[0] + 1/Res[0]))):
// Res holds n + 1 ohms, Cap n farads (s = j omega).
struct CauerLadder {
    bool Ok = false;
    std::vector<double> Res, Cap;
    std::string Message;  // why the expansion failed
};

// Expands the fit (a0 .. an, b1 .. bn) of order n. Fails, with a message, on a
// leading coefficient that is zero against its polynomial (the expansion would
// divide by it) or an element value that is not finite.
CauerLadder CauerExpandRC(const std::vector<double>& coef, int n);

// The sub-circuit's name for a symbol file: the file name without its folder
// and extension, each character other than a letter, digit or '_' made '_'.
std::string BlackBoxModelName(const std::string& path);

struct BlackBoxSymbol {
    bool Ok = false;
    std::string Text;     // the symbol file
    std::string Message;  // why it was refused
};

// The symbol file of the fits (one per parameter of a one- or two-port) for a
// file at path; dateTime is written on its date lines. Refused when a fit is
// missing or a ladder cannot be built.
BlackBoxSymbol BlackBoxSymbolText(const std::vector<ParameterFit>& fits, int ports, const std::string& path,
                                  const std::string& dateTime);
