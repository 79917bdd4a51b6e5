/*
 * Writes netlist lines, each beginning "SPI", into SymFile for two lossy subcircuits, which share
 * no state. The skin network cuts a strip into nested layers, one resistor each, with inner layers
 * reached through inductors, so current moves outward as frequency rises. The dielectric network
 * puts a capacitor beside RC branches, one per decade from 1 MHz. Lengths are scaled by 0.001 to
 * metres and Fmax by 1e6 to hertz.
 */
#include "interconnect/lines/skin_networks.h"

#include "util/eng_number.h"

#include <cmath>

namespace {

constexpr double kMu0 = 1.2566371e-6;
// pi mu0 1e6: the skin depth is 1 / sqrt(kSkin Cond f) metres with Cond in MS/m.
constexpr double kSkin = 3.9478418815883822;

bool PositiveFinite(double v) { return std::isfinite(v) && v > 0; }

}  // namespace

// Returns the number of resistors written, or 0 with a message when an input is not positive and
// finite.
int WriteSymSkinModel(std::vector<std::string>& SymFile, const std::string& Name, const std::string& N1,
                      const std::string& N2, double Long, double Thick, double Width, double Fmax, double Cond,
                      std::string& message) {
    message.clear();
    if (!PositiveFinite(Long) || !PositiveFinite(Thick) || !PositiveFinite(Width) || !PositiveFinite(Cond)) {
        message = "The skin-effect network of " + Name +
                  " needs a length, a thickness, a width and a conductivity greater than zero.";
        return 0;
    }
    const double t = Thick * 0.001, h = t / 2, w = Width * 0.001, len = Long * 0.001;
    // fc is where the skin depth equals the half thickness h.
    const double fc = 1 / (kSkin * Cond * h * h);
    const double fTop = 2 * Fmax * 1e6;
    const auto depth = [&](double f) { return 1 / std::sqrt(kSkin * Cond * f); };
    // With d = 0 (the highest frequency below five times fc) the ladder has one
    // layer, at fc: its skin depth is the half thickness, so the layer is the
    // whole section and the line the DC resistance.
    const int d = fc < Fmax * 1e6 ? static_cast<int>(std::floor(std::log10(fTop / fc))) : -1;
    if (d < 0) {
        // Thick x Width is scaled by 1e-6 to square metres; R is written in milliohms, rounded to
        // four decimals.
        const double R = len / (1e6 * Cond * 1e-6 * Thick * Width);
        SymFile.push_back("SPI R_" + Name + "_1 " + N1 + " " + N2 + " " +
                          FloatToStrDot(std::round(R * 1000 * 1e4) / 1e4) + "m");
        return 1;
    }
    // Example: fc = 10 MHz and Fmax = 1000 MHz give fTop / fc = 200, d = 2, n = 5.
    const int n = 2 * d + 1 < 99 ? 2 * d + 1 : 99;
    double f[100] = {}, r[101] = {};
    for (int i = 1; i <= n; ++i)
        f[i] = n > 1 ? std::pow(10.0, std::log10(fc) + (i - 1) * (std::log10(fTop) - std::log10(fc)) / (n - 1)) : fc;
    r[1] = h;
    // Radii fall from r[1] = h to r[n + 1]; fc sets the innermost boundary.
    for (int i = 1; i <= n; ++i) r[n - i + 2] = std::fmax(0.0, h - depth(f[i]));
    r[n + 1] = 0;
    for (int i = 1; i <= n; ++i) {
        // Layer i is the shell between the rectangles of half heights r[i] and r[i + 1].
        const double area = (w - (h - r[i])) * 2 * r[i] - (w - (h - r[i + 1])) * 2 * r[i + 1];
        const double R = len / (1e6 * Cond * area);
        const std::string resistor = "SPI R_" + Name + "_" + Str(i) + " " + N1 + " ";
        if (i == 1) {
            SymFile.push_back(resistor + N2 + " " + FloatToStrDot(R * 1000) + "m");
            continue;
        }
        // Deeper layers hang from inner nodes named 2 to n, each fed through an inductor from the
        // layer above.
        SymFile.push_back(resistor + Str(i) + " " + FloatToStrDot(R * 1000) + "m");
        const double L = kMu0 * (r[i - 1] - r[i]) / (w + r[i - 1]) * len * 1e9;
        SymFile.push_back("SPI L_" + Name + "_" + Str(i) + " " + Str(i) + " " + (i == 2 ? N2 : Str(i - 1)) + " " +
                          FloatToStrDot(L) + "n");
    }
    return n;
}

int WriteSymDielecLossModel(std::vector<std::string>& SymFile, const std::string& Name, const std::string& N1,
                            const std::string& Nref, double Fmax, double CDC, double tand) {
    constexpr double f0 = 1e6, factor = 0.9, twoPi = 2 * 3.14159265358979323846;
    // At or below 1 MHz, or with no loss tangent, only CDC / 2 is written.
    if (!(Fmax * 1e6 > f0 && tand > 0)) {
        SymFile.push_back("SPI C1_" + Name + " " + N1 + " " + Nref + " " + FloatToStrDot(CDC / 2) + "p");
        return 1;
    }
    // Example: Fmax = 1000 MHz gives m = 4, corners at 1, 10, 100 and 1000 MHz.
    const int m = static_cast<int>(std::floor(std::log10(Fmax * 1e6) - std::log10(f0))) + 1;
    const double Cinf = 5e-13 * CDC / (1 + factor * m * tand);
    SymFile.push_back("SPI Cinf_in_" + Name + " " + N1 + " " + Nref + " " + FloatToStrDot(Cinf * 1e12) + "p");
    const double C = 2 * factor * tand * Cinf;
    for (int i = 1; i <= m; ++i) {
        const double omega = twoPi * f0 * std::pow(10.0, i - 1);
        const std::string node = Str(i + 1);
        // R = 1 / (omega C) puts each branch's corner at its decade.
        SymFile.push_back("SPI Rin" + Str(i) + "_" + Name + " " + N1 + " " + node + " " + FloatToStrDot(1 / (omega * C)));
        SymFile.push_back("SPI Cin" + Str(i) + "_" + Name + " " + node + " " + Nref + " " + FloatToStrDot(C * 1e12) + "p");
    }
    return m + 1;
}
