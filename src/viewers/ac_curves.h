#pragma once
// The curves of the AC analysis window, formed from the complex signals its
// readers give: magnitude (linear or dB) or phase (degrees or radians) of a
// signal, and the transfer function between two signals or between a signal and
// a constant input level.
#include "simresults/ac_file.h"

#include <string>
#include <vector>

enum class AcRepresentation { Magnitude, Phase };

// The format item of the chosen representation: Magnitude 0 "Linear", 1 "dB";
// Phase 0 "Degree", 1 "Radian".
struct AcCurveFormat {
    AcRepresentation Representation = AcRepresentation::Magnitude;
    int Format = 0;
};

// The items of the format list for a representation.
std::vector<std::string> AcFormatItems(AcRepresentation representation);

// The plotted value of one complex value: |z| or 20 log10 |z| (-200 for 0), or
// the argument of z in degrees or radians.
double AcCurveValue(complexe z, AcCurveFormat format);
std::vector<double> AcCurveValues(const std::vector<complexe>& values, AcCurveFormat format);

// The constant input level K of the edit's text: its value when it is a number,
// otherwise 1 with the edit's text put back to "1".
double AcInputConstant(std::string& editText);

struct AcTransferChoice {
    int In = 0;   // signal index, from 0
    int Out = 0;  // signal index, from 0
    bool InputConstant = false;
    std::string ConstantText = "1";  // the edit's text, read with AcInputConstant
    bool OutOverIn = true;           // "out/in"; false: "in/out"
};

// The ratio out/in (or in/out) at every frequency, the input taken as K + j0 when
// the input is constant. A zero denominator gives the infinite or not-a-number
// parts of the complex division.
std::vector<complexe> AcTransferFunction(const AcResult& data, AcTransferChoice& choice);
// The curve's name: numerator first, "/" between; the constant's text stands for
// the input when the input is constant.
std::string AcTransferName(const AcResult& data, const AcTransferChoice& choice);
