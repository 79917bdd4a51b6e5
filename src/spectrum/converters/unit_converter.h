#pragma once
// The dB/linear unit converter: a linear value in volts, amperes or watts against
// decibels relative to 1, 1e-3 or 1e-6 of the unit, the decade ladder with the
// decibel value of each decade, and current, voltage and power on an impedance.
// The level conversions are the FFT engine's.
#include "util/canvas_port.h"

#include <string>

enum class LinearUnit { Volt, Ampere, Watt };
// "dB", "dBm" and "dBu": decibels relative to 1, 1e-3 and 1e-6 of the linear unit.
enum class DbReference { Unit, Milli, Micro };

struct ConverterUnits {
    LinearUnit linear = LinearUnit::Volt;
    DbReference db = DbReference::Unit;
};

// "V", "A" or "W".
std::string LinearUnitText(ConverterUnits u);
// "dBV", "dBmV", "dBuV", ... "dBuW".
std::string DbUnitText(ConverterUnits u);
// The formula in use, e.g. "Y=20.log(X.1e3)".
std::string FormulaText(ConverterUnits u);

// Linear to decibels (-200 for x <= 0) and back.
double LinearToDb(ConverterUnits u, double x);
double DbToLinear(ConverterUnits u, double y);

// A ladder value in the exponent form of width 10: a sign position, one digit,
// '.', one digit, 'E', the exponent's sign and four digits (" 1.0E-0006").
std::string LadderValueText(double v);

// The decade ladder on a box of W x H pixels: twelve decades from 1e-6 (on the
// bottom edge) to 1e5, each with its value, a grey tick across a black bar and its
// decibel value in the current units; the two unit texts on top.
void DrawDecadeLadder(CanvasPort& c, int W, int H, ConverterUnits u);

// An impedance read from its field, held within 1e-6 .. 1e6 ohms.
double HoldConverterImpedance(double z);

// Current, voltage and power of the linear value x on z0 ohms, as the two result
// texts ("I=20.000m A", "P=20.000m W" for 1 V on 50 ohms).
struct PowerTexts {
    std::string first, second;
};
PowerTexts PowerOnImpedance(LinearUnit unit, double x, double z0);
