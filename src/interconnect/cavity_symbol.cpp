/*
 * Builds the text of a cavity-model symbol file. The text has a header, a box whose height grows
 * with the port count, two pins per port, and then a SPICE sub-circuit. In the sub-circuit, every
 * mode (m, n) up to the plate's orders gets a capacitor on its own node, and every mode past (0,
 * 0) also gets a parallel inductor and resistor. Each port then gets a series chain of
 * controlled-source stages, one per mode it couples to, running from its Ref pin to its P pin.
 * Coupling supplies each stage's K, and 1/K is the gain written on that stage's F and E sources.
 */
#include "interconnect/cavity_symbol.h"

#include "util/eng_number.h"
#include "util/scalar_math.h"
#include "util/text_words.h"

#include <cmath>
#include <numbers>

namespace {

// Vacuum permittivity (F/m) and permeability (H/m), used in the mode capacitance, resonance and
// skin-depth terms.
constexpr double Eps0 = 8.854187e-12;
constexpr double Mu0 = 1.2566371e-6;

// Gives the suffix shared by every element and node name of a mode: (1, 2) gives "1_2", so its
// node is "Node_1_2".
std::string ModeName(int m, int n) { return Str(m) + "_" + Str(n); }

// K of port k for mode (m, n).
double Coupling(const CavityParameters& p, const CavityPort& port, int m, int n) {
    // Cosine-mode normalisation: an index of zero weights 1 and any other index weights sqrt 2.
    const double chiM = m == 0 ? 1 : std::numbers::sqrt2, chiN = n == 0 ? 1 : std::numbers::sqrt2;
    const double pi = std::numbers::pi;
    // Multiplies the two cosine mode shapes taken at the port centre by two sinc factors that
    // weight them by the port's side W along each axis.
    return chiM * chiN * std::cos(m * pi * port.X / p.Width) * std::cos(n * pi * port.Y / p.Length) *
           Sinc(m * pi * port.W / (2 * p.Width)) * Sinc(n * pi * port.W / (2 * p.Length));
}

}  // namespace

std::string CavitySymbolFileName(const std::string& chosen) { return StripExtension(chosen) + ".sym"; }

std::string CavitySymbolName(const std::string& fileName) { return ExtractFileNamePart(StripExtension(fileName)); }

std::string CavitySymbolText(const CavityParameters& p, const std::vector<CavityPort>& ports,
                             const std::string& symbolName, const std::string& now) {
    const int count = static_cast<int>(ports.size());
    // Example: three ports give t = 1, so y1 = 35, y2 = 45 and y3 = 55, with a 40 by 60 bounding
    // box. No ports give (0 - 1) / 2 = 0, not -1.
    const int t = (count - 1) / 2;  // truncated toward zero
    const std::string y1 = Str(20 * t + 15), y2 = Str(20 * t + 25), y3 = Str(20 * t + 35);
    std::vector<std::string> lines{"",
                                   "DATE " + now,
                                   "SYM  #" + symbolName,
                                   "BB(0,0,40," + Str(20 * t + 40) + ")",
                                   "TITLE 10 -2  #" + symbolName,
                                   "MODEL 3000",
                                   "REC(5,5,30," + Str(20 * t + 30) + ")",
                                   "VIS 3"};
    for (int k = 1; k <= count; ++k) {
        // Odd-numbered ports sit on the left edge (x 0) and even-numbered ones on the right edge
        // (x 40).
        const std::string x = k % 2 ? "0" : "40";
        lines.push_back("PIN(" + x + "," + y1 + ",1.0,1.0)P" + Str(k));
        lines.push_back("PIN(" + x + "," + y2 + ",1.0,1.0)Ref" + Str(k));
    }
    for (int k = 1; k <= count; ++k) {
        // Each pin gets a 5-unit lead between the box edge (5 or 35) and its side of the symbol.
        const std::string a = k % 2 ? "0" : "35", b = k % 2 ? "5" : "40";
        lines.push_back("LIG(" + a + "," + y1 + "," + b + "," + y1 + ")");
        lines.push_back("LIG(" + a + "," + y2 + "," + b + "," + y2 + ")");
    }
    // The four sides of the body rectangle, from (5, 5) to (35, y3).
    for (const std::string& l : {"LIG(5,5,5," + y3 + ")", std::string("LIG(5,5,35,5)"), "LIG(35,5,35," + y3 + ")",
                                 "LIG(35," + y3 + ",5," + y3 + ")"})
        lines.push_back(l);

    std::string pins;
    for (int k = 1; k <= count; ++k) pins += " P" + Str(k) + " Ref" + Str(k);
    // The sub-circuit's pins are ordered P1 Ref1 P2 Ref2 and so on, the same order as the PIN
    // lines above.
    lines.push_back("SPI .subckt " + symbolName + pins);
    lines.push_back("SPI * Subcircuit created " + now);
    lines.push_back("SPI *");
    // Parallel-plate capacitance of the whole plane, given to every mode's capacitor.
    const double c0 = p.Epsr * Eps0 * p.Width * p.Length / p.Thick;
    for (int m = 0; m <= p.OrderM; ++m)
        for (int n = 0; n <= p.OrderN; ++n) {
            const std::string mode = ModeName(m, n), node = "Node_" + mode;
            lines.push_back("SPI C" + mode + " " + node + " 0 " + FloatToStrDot(c0));
            // Mode (0, 0) is the static mode: its node holds only the capacitor, with no inductor
            // or resistor.
            if (m == 0 && n == 0) continue;
            const double a = m / p.Width, b = n / p.Length;
            // Angular resonance of mode (m, n): pi times sqrt((m/Width)^2 + (n/Length)^2), divided
            // by sqrt(Epsr Eps0 Mu0).
            const double w = 2 * std::numbers::pi * std::sqrt(a * a + b * b) / (2 * std::sqrt(p.Epsr * Eps0 * Mu0));
            // This equals 1 / (c0 w^2), so the mode's L and c0 resonate at w.
            const double l = p.Thick / (Eps0 * p.Epsr * p.Width * p.Length * w * w);
            // Plate thickness divided by the skin depth at w; this acts as the conductor-loss
            // quality factor.
            const double u = std::sqrt(w / 2 * Mu0 * p.Cond) * p.Thick;
            // Combines the conductor and dielectric losses as 1/q = 1/u + TanLoss.
            const double q = u / (u * p.TanLoss + 1);
            // Parallel resistance that gives the resonator the quality factor q: R = q / (w c0).
            const double r = 1 / (w * c0 / q);
            lines.push_back("SPI L" + mode + " " + node + " 0 " + FloatToStrDot(l));
            lines.push_back("SPI R" + mode + " " + node + " 0 " + FloatToStrDot(r));
        }
    lines.push_back("SPI *");
    lines.push_back("SPI *Add Access Port");
    for (int k = 1; k <= count; ++k) {
        const CavityPort& port = ports[std::size_t(k - 1)];
        const std::string K = Str(k);
        lines.push_back("SPI *Access Port P" + K + " referenced to Ref" + K);
        // The last mode with a coupling ends the chain at the pin.
        int lastM = 0, lastN = 0;
        // A first pass finds the last mode with a non-zero K, so that the chain's final stage can
        // end on pin P. If no K is non-zero, lastM and lastN stay (0, 0) and no stage is written.
        for (int m = 0; m <= p.OrderM; ++m)
            for (int n = 0; n <= p.OrderN; ++n)
                if (Coupling(p, port, m, n) != 0) lastM = m, lastN = n;
        // The stages are in series, starting at the Ref pin: each stage starts on the node where
        // the previous one ended, so the port voltage is the sum of the stage voltages.
        std::string prev = "Ref" + K;
        for (int m = 0; m <= p.OrderM; ++m)
            for (int n = 0; n <= p.OrderN; ++n) {
                const double coupling = Coupling(p, port, m, n);
                if (coupling == 0) continue;
                // The gain is 1/K; for example, K = 0.5 gives 2.
                const std::string mode = ModeName(m, n), node = "Node_" + mode, g = FloatToStrDot(1 / coupling);
                // For port 2 and mode (1, 0), the elements are F1_0_2, E1_0_2 and V1_0_2_s, and
                // the intermediate node is N1_0_2.
                const std::string next = m == lastM && n == lastN ? "P" + K : "N" + mode + "_" + K;
                const std::string f = "F" + mode + "_" + K, e = "E" + mode + "_" + K, v = "V" + mode + "_" + K + "_s";
                lines.push_back("SPI " + f + " " + next + " " + prev + " " + v + " " + g);
                // The E source drives the mode node, through the zero-volt V source, with the
                // stage's own voltage scaled by 1/K.
                lines.push_back("SPI " + e + " " + node + "_" + K + "_s 0 " + next + " " + prev + " " + g);
                // The 0 V source only senses the current into the mode node; the F source copies
                // that current, scaled by 1/K, into the stage.
                lines.push_back("SPI " + v + " " + node + "_" + K + "_s " + node + " DC 0");
                prev = next;
            }
    }
    lines.push_back("SPI *");
    lines.push_back("SPI .ends");
    lines.push_back("FSYM");
    // Every line, the last one included, ends with a newline.
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    return text;
}
