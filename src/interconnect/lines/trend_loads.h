#pragma once
// The lumped models of the S-parameter window's trend curve, evaluated as end
// load 1 of a line object: the model list's index gives the load kind, the six
// component values are the load's series and parallel R, L and C (the kind
// decides which count).
#include "interconnect/lines/rlcg_line.h"

// The six values of the page "Passives": ohms, henries, farads.
struct TrendComponents {
    double Rs = 50, Ls = 100e-9, Cs = 100e-9;
    double Rp = 1000, Lp = 10e-9, Cp = 100e-12;
};

// The load kind of lumped model 0 .. 12; false for any other index (the ideal
// line, which is not a load).
bool TrendLoadKind(int model, ElectricLoadType& kind);

// Gives the model's kind (unless it is not a lumped model) and the six values
// to load 1 of `line`. False, with the line's message, when a value is refused
// (a negative one); the line's earlier failures are forgotten first.
bool SetTrendLoad(rlcgLine& line, int model, const TrendComponents& values);

// The impedance of load 1 at f; not a number when it cannot be computed (a
// zero capacitance or inductance, a resonant parallel branch).
complexe TrendLoadImpedance(rlcgLine& line, double f);
