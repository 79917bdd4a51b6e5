/*
 * Plain computations for the plane's result plot: the target impedance points, an L or C value
 * read off one curve point with its three-point trend line, and the hexadecimal label of a curve
 * colour.
 */
#include "interconnect/planes/pg_plane_result_plot.h"

#include <cstdio>
#include <numbers>

PGTargetProfile PGComputeTargetProfile(bool withCutOff, double fmin, double fmax, double zt0, double ft0) {
    PGTargetProfile t;
    if (!withCutOff) {
        t.count = 2;
        // Without a cut-off only the first two entries count; the third stays zero.
        t.F = {fmin, fmax, 0};
        t.Z = {zt0, zt0, 0};
    } else {
        t.count = 3;
        t.F = {fmin, ft0, fmax};
        // Past the cut-off the impedance grows in proportion to frequency: zt0 = 0.1 ohm, ft0 =
        // 1e6 Hz and fmax = 1e8 Hz give 10 ohm at fmax.
        t.Z = {zt0, zt0, zt0 / ft0 * fmax};
    }
    return t;
}

PGExtraction PGExtractLC(bool capacitance, double f, double z, double xmin, double xmax) {
    constexpr double TwoPi = 2 * std::numbers::pi;
    PGExtraction e;
    e.Value = capacitance ? 1 / (TwoPi * f * z) : z / (TwoPi * f);
    const double xs[] = {xmin, f, xmax};
    for (int k = 0; k < 3; ++k)
        e.Trend[std::size_t(k)] = {xs[k], capacitance ? 1 / (TwoPi * xs[k] * e.Value) : TwoPi * xs[k] * e.Value};
    return e;
}

std::string PGCurveColorText(plat::TColor color) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(color));
    return text;
}
