/*
 * Computes the trend curve that is laid beside simulated or measured curves. It builds the sweep
 * frequencies, turns the entered line data into a per-frequency propagation, and evaluates each
 * point. The ideal line gets closed-form S, Z, Y or ABCD values; for a lumped model the caller
 * supplies the load impedance, which becomes S, Y or stays Z. A caller first gets the frequencies,
 * then asks TrendFreqValue or TrendSmithValue at each one, and holds displayed numbers under
 * TrendCeiling. Nothing is stored between calls apart from the model name list.
 */
#include "sparam/analysis/sparam_trend.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr long double TwoPi = 6.283185307179586477L;
// 20 log10(e): decibels per neper.
constexpr double DbPerNeper = 8.685889638065037;
constexpr double Ceiling = 1e6;

complexe One() { return MakeComplex(1, 0); }

// Reflection of `z` against the reference.
complexe Reflection(complexe z, complexe zref) { return ComplexDiv(ComplexSub(z, zref), ComplexAdd(z, zref)); }

// S11 (p 1 or 4) or S21 (p 2 or 3) of a line of impedance zl between two
// references zref, with P = e^-g its propagation over the length.
complexe LineS(complexe zl, complexe zref, complexe g, int param) {
    // Both ends see the same mismatch gl, so S11 = gl(1 - P²) / (1 - gl²P²) and S21 = (1 - gl²)P /
    // (1 - gl²P²). With zl equal to zref, gl is 0, which gives S11 = 0 and S21 = P. Every param
    // other than 2 and 3 takes the S11 branch.
    const complexe gl = Reflection(zl, zref);
    const complexe p = ComplexExp(ComplexScale(g, -1));
    const complexe p2 = ComplexMul(p, p);
    const complexe gl2 = ComplexMul(gl, gl);
    const complexe d = ComplexSub(One(), ComplexMul(gl2, p2));
    if (param == 2 || param == 3) return ComplexDiv(ComplexMul(ComplexSub(One(), gl2), p), d);
    return ComplexDiv(ComplexMul(gl, ComplexSub(One(), p2)), d);
}

// The line's propagation over its length at f: alpha L + j 2 pi f L / Vp.
complexe LinePropagation(const TrendSettings& s, double f) {
    // Example: f = 100 MHz, Vp = 2e8 m/s and Len = 1 m give b·Len = π rad, half a wavelength. When
    // Lossy is false the real part is 0 whatever Alpha holds.
    const double b = static_cast<double>(TwoPi * f) / s.Line.Vp;
    const double al = s.Lossy ? s.Line.Alpha * s.Line.Len : 0;
    return MakeComplex(al, b * s.Line.Len);
}

}  // namespace

const std::vector<std::string>& TrendModelItems() {
    // The list is built once, on the first call. Its last entry, index 13, is the one
    // TrendIdealLineModel names.
    static const std::vector<std::string> items = {
        "R",           "L",           "C",          "RC series",    "RC parallel",   "RL series",     "RL parallel",
        "LC series",   "LC parallel", "RLC series", "RLC_parallel", "RL ser C par ", "RL ser RC par", "Ideal TLine"};
    return items;
}

bool IsTrendIdealLine(int model) { return model == TrendIdealLineModel; }

std::vector<double> TrendFrequencies(const TrendSweep& sweep, bool& limited) {
    // The flag is taken from the unclamped count. A count of 0 or less is clamped to 1, yields
    // only Fmin and is not flagged.
    limited = sweep.Points > TrendMaxPoints;
    const int n = std::clamp(sweep.Points, 1, TrendMaxPoints);
    std::vector<double> f(static_cast<std::size_t>(n));
    if (n == 1) {
        f[0] = sweep.FminHz;
        return f;
    }
    if (sweep.Logarithmic) {
        // Example: 100 points from 1 MHz to 1 GHz give r = 1000^(1/99) ≈ 1.0723, and f[99] lands
        // on 1 GHz.
        const double r = std::pow(sweep.FmaxHz / sweep.FminHz, 1.0 / (n - 1));
        for (int i = 0; i < n; ++i) f[static_cast<std::size_t>(i)] = sweep.FminHz * std::pow(r, i);
    } else {
        // Example: 4 points from 1 MHz to 4 MHz give a 1 MHz step: 1, 2, 3, 4 MHz.
        const double step = (sweep.FmaxHz - sweep.FminHz) / (n - 1);
        for (int i = 0; i < n; ++i) f[static_cast<std::size_t>(i)] = sweep.FminHz + i * step;
    }
    return f;
}

double AttenuationNepers(double dbPerMetre) { return dbPerMetre / DbPerNeper; }

TrendLineValues TrendLineByDelay(double zc, double td, double attenDbPerMetre) {
    TrendLineValues v;
    v.Zc = zc;
    v.Td = td;
    // With Len = 1 and Vp = 1/td, the phase 2πf·Len/Vp equals 2πf·td. Example: td = 5e-9 s gives
    // Vp = 2e8 m/s.
    v.Len = 1;
    v.Vp = 1 / td;
    v.AttenDb = attenDbPerMetre;
    v.Alpha = AttenuationNepers(attenDbPerMetre);
    return v;
}

TrendLineValues TrendLineByVelocity(double zc, double vp, double len, double attenDbPerMetre) {
    // The delay is derived first, then Vp and Len replace the 1 m values. Example: vp = 2e8 and
    // len = 0.5 give Td = 2.5e-9 s, and Alpha then acts over 0.5 m.
    TrendLineValues v = TrendLineByDelay(zc, len / vp, attenDbPerMetre);
    v.Vp = vp;
    v.Len = len;
    return v;
}

complexe IdealLineValue(const TrendSettings& s, double f) {
    const complexe zl = MakeComplex(s.Line.Zc, 0);
    const complexe g = LinePropagation(s, f);
    // Params 2 and 3 (12 and 21) take the transfer forms. In ABCD, 2 gives B = Zc sinh g, 3 gives
    // C = sinh g / Zc, and 1 and 4 both give cosh g, since A equals D for this line.
    const bool through = s.Param == 2 || s.Param == 3;
    switch (s.Type) {
    case TypeSParam::Z:
        return through ? ComplexDiv(zl, ComplexSinh(g)) : ComplexMul(zl, ComplexCoth(g));
    case TypeSParam::Y:
        return through ? ComplexInv(ComplexMul(ComplexScale(zl, -1), ComplexSinh(g)))
                       : ComplexInv(ComplexMul(zl, ComplexTanh(g)));
    case TypeSParam::ABCD:
        if (s.Param == 2) return ComplexMul(zl, ComplexSinh(g));
        if (s.Param == 3) return ComplexDiv(ComplexSinh(g), zl);
        return ComplexCosh(g);
    default: return LineS(zl, MakeComplex(s.Zref, 0), g, s.Param);
    }
}

complexe TrendFreqValue(const TrendSettings& s, double f, complexe load) {
    if (IsTrendIdealLine(s.Model)) return IdealLineValue(s, f);
    switch (s.Type) {
    case TypeSParam::S: {
        const complexe v = Reflection(load, MakeComplex(s.Zref, 0));
        // A load exactly equal to Zref would give 0, which has no finite dB value, so 1e-6 is
        // returned in its place.
        return ComplexAbs(v) == 0 ? MakeComplex(1e-6, 0) : v;
    }
    case TypeSParam::Y: return ComplexInv(load);
    default: return load;  // Z, and ABCD shows the impedance too
    }
}

complexe TrendSmithValue(const TrendSettings& s, double f, complexe load) {
    if (IsTrendIdealLine(s.Model))
        return LineS(MakeComplex(s.Line.Zc, 0), MakeComplex(s.Zref, 0), LinePropagation(s, f), 1);
    return Reflection(load, MakeComplex(s.Zref, 0));
}

double TrendCeiling(double y) { return std::isnan(y) ? Ceiling : std::min(y, Ceiling); }

std::string TrendCurveName(const TrendSettings& s, int n, const std::string& formatName) {
    std::string prefix = "S";
    switch (s.Type) {
    case TypeSParam::Z: prefix = "Z"; break;
    case TypeSParam::Y: prefix = "Y"; break;
    case TypeSParam::ABCD: prefix = s.Model == 0 ? "Z" : "ABCD"; break;
    default: break;
    }
    return prefix + "11-Trend" + std::to_string(n) + "-" + formatName;
}

std::string TrendSmithCurveName(int n) { return "S11-Trend" + std::to_string(n); }
