/*
 * Converts a volt, ampere or watt level to decibels against 1, 1e-3 or 1e-6 of that unit and back.
 * It also draws the decade ladder and derives voltage, current and power on an impedance. The
 * reference is carried as a power of ten (0, 3 or 6): LinearToDb picks its scale from it and
 * DbToLinear its offset, using 10 log for power and 20 log otherwise.
 */
#include "spectrum/converters/unit_converter.h"

#include "schematic/spice_names.h"
#include "spectrum/fft/fft_engine.h"
#include "util/eng_number.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The power of ten of the decibel reference (0, 3 or 6).
int ReferenceDecades(DbReference r) {
    return r == DbReference::Unit ? 0 : r == DbReference::Milli ? 3 : 6;
}

bool IsPower(ConverterUnits u) { return u.linear == LinearUnit::Watt; }

}  // namespace

std::string LinearUnitText(ConverterUnits u) {
    switch (u.linear) {
        case LinearUnit::Volt: return "V";
        case LinearUnit::Ampere: return "A";
        case LinearUnit::Watt: break;
    }
    return "W";
}

std::string DbUnitText(ConverterUnits u) {
    static const char* const refs[] = {"dB", "dBm", "dBu"};
    // The DbReference value indexes the prefix, so Micro with Volt gives "dBuV".
    return refs[static_cast<int>(u.db)] + LinearUnitText(u);
}

std::string FormulaText(ConverterUnits u) {
    static const char* const scale[] = {"", ".1e3", ".1e6"};
    return std::string(IsPower(u) ? "Y=10.log(X" : "Y=20.log(X") + scale[static_cast<int>(u.db)] + ")";
}

double LinearToDb(ConverterUnits u, double x) {
    const int d = ReferenceDecades(u.db);
    if (IsPower(u)) {
        static const double wattScale[] = {1e-3, 1.0, 1e3};  // WattToDbm gives dB above 1 mW
        // d / 3 maps 0, 3 and 6 to indices 0, 1 and 2. For 2 W against 1 W, the scale 1e-3 turns 2
        // W into 2e-3 W, which lies 10 log 2, about 3 dB, above 1 mW.
        return WattToDbm(wattScale[d / 3] * x);
    }
    static const double ampScale[] = {1.0, 1e3, 1e6};
    return AmplitudeToDb(ampScale[d / 3] * x);
}

double DbToLinear(ConverterUnits u, double y) {
    const int d = ReferenceDecades(u.db);
    // The reference's offset is removed before converting: 120 dBuV becomes 120 - 20·6 = 0 dB, an
    // amplitude ratio of 1, that is 1 V.
    return IsPower(u) ? DbToPowerRatio(y - 10.0 * d) : DbToAmplitude(y - 20.0 * d);
}

std::string LadderValueText(double v) {
    std::string sign = v < 0 ? "-" : " ";
    double a = std::fabs(v);
    int e = 0;
    double m = 0;
    if (a > 0) {
        e = static_cast<int>(std::floor(std::log10(a)));
        m = a / std::pow(10.0, e);
        // Without this step up, 9.96 would keep e = 0 with a mantissa printing as 10.0; after it,
        // e = 1 and m = 0.996. A zero value skips the block and keeps e = 0 and m = 0.
        if (std::round(m * 10.0) >= 100.0) {  // 9.96 rounds up into the next decade
            ++e;
            m = a / std::pow(10.0, e);
        }
    }
    const std::string digits = std::to_string(std::abs(e));
    return sign + FixedDot(m, 3, 1) + "E" + (e < 0 ? "-" : "+") + std::string(4 - digits.size(), '0') + digits;
}

void DrawDecadeLadder(CanvasPort& c, int W, int H, ConverterUnits u) {
    const int xc = W / 2 + 20;
    c.SetBrushStyle(PortBrushStyle::Solid);
    c.SetBrushColor(plat::clWhite);
    c.FillRect(0, 0, W, H);
    c.SetBrushColor(plat::clBlack);
    c.FillRect(xc - 2, 10, xc + 2, H - 10);
    c.SetBrushColor(plat::clWhite);
    c.SetFontColor(plat::clBlue);
    double v = 1e-6;
    for (int i = 1; i <= 12; ++i, v *= 10.0) {
        // Decade i sits 30 px above the one before: 1e-6 at y = H and 1e5 at y = H - 330.
        const int y = H - 30 * (i - 1);
        c.TextOut(5, y, LadderValueText(v));
        c.SetPenColor(plat::clGray);
        c.MoveTo(xc - 25, y);
        c.LineTo(xc + 25, y);
        c.TextOut(xc + 30, y, FixedDot(LinearToDb(u, v), 5, 1));
    }
    c.TextOut(10, 5, LinearUnitText(u));
    c.TextOut(xc + 40, 5, DbUnitText(u));
}

// 0 becomes 1e-6 and 5e6 becomes 1e6, so a value held here is never zero.
double HoldConverterImpedance(double z) { return std::clamp(z, 1e-6, 1e6); }

PowerTexts PowerOnImpedance(LinearUnit unit, double x, double z0) {
    auto f = [](double v) { return FormatEngValue(v, 3); };
    switch (unit) {
        case LinearUnit::Volt: return {"I=" + f(x / z0) + " A", "P=" + f(x * x / z0) + " W"};
        case LinearUnit::Ampere: return {"U=" + f(x * z0) + " V", "P=" + f(x * x * z0) + " W"};
        case LinearUnit::Watt: break;
    }
    // For power, the magnitude of x goes under the roots; 0.5 W on 50 ohms gives U = sqrt(25) = 5
    // V and I = sqrt(0.01) = 0.1 A.
    return {"U=" + f(std::sqrt(std::fabs(x) * z0)) + " V", "I=" + f(std::sqrt(std::fabs(x) / z0)) + " A"};
}
