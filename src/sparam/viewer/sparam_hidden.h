#pragma once
// The extra quantities the S-parameter window offers in hidden mode: the
// immunity of a two-port or more (the voltage injected and the incident voltage
// and power that a coupled voltage needs, and the transfer function from
// incident power to coupled voltage), and "S diff", the reflection and the
// impedance seen between the signal terminals of two ports.
#include "sparam/viewer/sparam_data.h"

#include <string>
#include <vector>

// The four immunity curves, one point per frequency.
struct ImmunityCurves {
    std::vector<SType> Vinj, Vinc, Pinc, EmiTf;
};
// The hidden-mode list items, in order.
inline constexpr const char* ImmunityItems[] = {"Vinj (V)", "Vinc (V)", "Pinc rms (mW)", "EMI Tranf Funct (V/W)"};
inline constexpr const char* SDiffItem = "S diff";

// From Z12 and Z22 of z (two ports or more) for the coupled voltage v, on a
// fixed 50-ohm source: Vinj = v Z22 / Z12, Vinc = v 0.5 (50 + Z22) / Z12,
// Pinc = v^2 125 (50 + Z22)^2 / (50 Z12^2), EmiTf = 4 50 Z12^2 / (50 + Z22)^2.
// Frequencies from s. Fewer than two ports: no points.
ImmunityCurves ComputeImmunity(const SParamSet& s, const SParamSet& z, double v);

// The curve of immunity item i (0 .. 3).
const std::vector<SType>& ImmunityCurve(const ImmunityCurves& c, int i);

// Point f of the pair (a, b) of s (1-based ports, a != b): the reflection G,
// referred to 50 ohms, of the impedance between the two ports' signal
// terminals, and that impedance 50 (1 + G) / (1 - G). freq is left alone.
void ComputeDiffPair(const SParamSet& s, int f, int a, int b, SType& reflection, SType& impedance);
