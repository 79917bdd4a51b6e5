#pragma once
// The "R,L,C distribution" plot of the package window: one value per pin of the
// current die (resistance, self inductance, capacitance, mutual inductance or
// mutual capacitance) against the pin number, each point coloured by its pin
// kind, with a fixed-step value grid up to a chosen scale top.
#include "util/canvas_port.h"

#include <string>

enum class PackagePlotValue { Resistance = 0, SelfInductance, Capacitance, MutualInductance, MutualCapacitance };

struct PackagePlotState {
    int Left = 30, Top = 30, Right = 0, Bottom = 0;  // the plot area, set on every drawing
    double YMax = 100;                               // the value at the top edge
    double MaxValue = 0;                             // largest value of the last drawing
    std::string YLabel = "Inductance(nH)";
};

// The grid step for a scale top: the first bound the top is below decides
// (0.1 -> 0.01, 0.2 -> 0.02, 0.5 -> 0.05, 1 -> 0.1, ... 500 -> 50), else 100.
double PackagePlotStep(double yMax);
// The axis title of a value.
std::string PackagePlotLabel(PackagePlotValue value);
// The colour of a point by pin kind (0x00BBGGRR).
TColor PackagePinColor(int pinType);

// Draws the whole plot on a canvas of width x height pixels and updates the state.
void DrawPackagePlot(CanvasPort& c, int width, int height, PackagePlotValue value, PackagePlotState& state);
// "Fit": the scale top 1.2 times the largest value drawn, at least 0.001.
void FitPackagePlot(PackagePlotState& state);
