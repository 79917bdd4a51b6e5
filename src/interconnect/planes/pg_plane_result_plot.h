#pragma once
// The result side of the power-ground plane window in plain C++: the target
// impedance template, the capacitance or inductance read off a point of an
// impedance curve with its trend line, and the colour text of the curve table.
#include "util/points.h"
#include "util/types.h"

#include <array>
#include <string>

// The target impedance as two points (flat from fmin to fmax) or, with a
// cut-off, three: flat up to ft0, then rising with frequency up to fmax.
struct PGTargetProfile {
    int count = 0;
    std::array<double, 3> F{}, Z{};
};
PGTargetProfile PGComputeTargetProfile(bool withCutOff, double fmin, double fmax, double zt0, double ft0);

// The capacitance 1 / (2 pi f z) or the inductance z / (2 pi f) of an
// impedance z at f, and three points of its impedance line at xmin, f and xmax.
struct PGExtraction {
    double Value = 0;
    std::array<Point2DType, 3> Trend{};
};
PGExtraction PGExtractLC(bool capacitance, double f, double z, double xmin, double xmax);

// "0x" and a colour (red in the lowest byte) in at least four upper-case
// hexadecimal digits: red gives 0x00FF.
std::string PGCurveColorText(plat::TColor color);
