#pragma once
// The developer actions of the passive modelling window, which exercise the
// model machinery on fixed data: a fixed ferrite dispersion model to draw, a
// synthetic ferrite-bead measurement to fit, the roots of a fixed polynomial, a
// rational fit of samples of a known function, and a rational fit of the
// smoothed measurement put in the place of the smoothed curves. Numbers in the
// lines are written with '.' as the decimal mark.
#include "passives/model/passive_model.h"

#include <string>
#include <vector>

// The ferrite bead dispersion model with two R//L and two R//(C+L) cells on a
// grid of 100 points of which the first (1 MHz) and the last (1 GHz) are set;
// Simu_Loaded is set and nothing else changes.
void FillTestSchemaModel(Passive& p);

// 401 logarithmic points from 1 MHz to 10 GHz and, as the measurement, a
// ferrite bead of the dispersion kind: 0.105 ohm in series with 0.82 pF across
// the chain of 93.77 ohm // 142 nH, 23.92 ohm // 283 nH and (23.92 ohm + 3.75 nF)
// // 471 nH. The model becomes a ferrite bead with the dispersion model and
// Simu_Loaded is set (no model impedance is computed).
void FillDebugMeasurement(Passive& p);

// The roots of -x^5 + 100x^4 + 1000x^3 - 10000x^2 + 100000x - 10000000.
std::vector<std::string> TestPolyLines();

// A rational fit (numerator order 1, denominator order 2) of (s - 2) / (s^2 - 1)
// sampled at s = j 2 pi f, f = 0.1 to 10 by 0.1: its coefficients, then its poles
// and residues when they are found.
std::vector<std::string> TestRationalLines();

// The smoothed measurement (width 9), then a rational fit of the given order up
// to the given point, whose curves replace the smoothed ones.
void ReplaceSmoothedByRationalFit(Passive& p, int order, int indFreqMax);
