/*
 * Writes a modal cavity model as a symbol file: drawing commands for a box with two pins per port,
 * then SPICE lines inside that file. For every mode (m, n) there is a parallel RLC, and every port
 * has a chain of transformer stages, one per mode it couples to. PortFactors tabulates one port's
 * cosine and sinc factors so K(m, n) is a product of table entries. CountModalSymbol predicts the
 * SPICE line and stage counts WriteModalSymbol will produce, using the same Couples test. Every
 * line reaches the sink through NetlistLineText.
 */
#include "interconnect/cavity/modal_symbol.h"

#include "util/eng_number.h"
#include "util/scalar_math.h"
#include "util/line_text.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double Eps0 = 8.854187e-12;
constexpr double Mu0 = 1.2566371e-6;

// The factors of K along each axis of one port, tabulated once: K(m, n) is
// chi_m chi_n cos_m cos_n sinc_m sinc_n, multiplied in that order.
struct PortFactors {
    // Each vector holds orders 0 .. OrderM or 0 .. OrderN, indexed by the mode number.
    std::vector<double> CosM, CosN, SincM, SincN;

    PortFactors(const ModalSymbolPlane& p, const ModalSymbolPort& port) {
        const double pi = std::numbers::pi;
        for (int m = 0; m <= p.OrderM; ++m) {
            CosM.push_back(std::cos(m * pi * port.X / p.Width));
            SincM.push_back(Sinc(m * pi * port.W / (2 * p.Width)));
        }
        for (int n = 0; n <= p.OrderN; ++n) {
            CosN.push_back(std::cos(n * pi * port.Y / p.Length));
            SincN.push_back(Sinc(n * pi * port.W / (2 * p.Length)));
        }
    }
    double K(int m, int n) const {
        // Non-zero orders carry a factor of sqrt2. A port centred at X = Width / 2 gives
        // cos(pi/2), about 6e-17 rather than zero, for m = 1. Only NegligibleCoupling drops such a
        // mode.
        const double chiM = m == 0 ? 1 : std::numbers::sqrt2, chiN = n == 0 ? 1 : std::numbers::sqrt2;
        const auto M = std::size_t(m), N = std::size_t(n);
        return chiM * chiN * CosM[M] * CosN[N] * SincM[M] * SincN[N];
    }
};

// An exact zero never couples, even when the threshold is 0, since 1/K would have no value.
bool Couples(double k, double negligible) { return k != 0 && std::fabs(k) >= negligible; }

std::string ModeName(int m, int n) { return Str(m) + "_" + Str(n); }

}  // namespace

double ModalCoupling(const ModalSymbolPlane& p, const ModalSymbolPort& port, int m, int n) {
    // The orders are cut to m and n so only the factors needed are tabulated.
    ModalSymbolPlane one = p;
    one.OrderM = m;
    one.OrderN = n;
    return PortFactors(one, port).K(m, n);
}

ModalSymbolCount CountModalSymbol(const ModalSymbolPlane& p, const std::vector<ModalSymbolPort>& ports,
                                  const ModalSymbolOptions& options) {
    ModalSymbolCount c;
    // 64-bit so the product of large orders cannot overflow. A negative order counts as no modes.
    const std::int64_t modes = std::int64_t(std::max(p.OrderM + 1, 0)) * std::max(p.OrderN + 1, 0);
    // .subckt, creation, the comment block, "*", the resonators, "*", "*Add
    // Access Port", the ports, "*", ".ends".
    c.SpiceLines = 2 + (options.Comments.empty() ? 0 : 1 + std::int64_t(options.Comments.size())) + 1 +
                   (modes > 0 ? 3 * modes - 2 : 0) + 2 + 2;
    for (const ModalSymbolPort& port : ports) {
        const PortFactors f(p, port);
        for (int m = 0; m <= p.OrderM; ++m)
            for (int n = 0; n <= p.OrderN; ++n) {
                if (Couples(f.K(m, n), options.NegligibleCoupling)) ++c.Stages;
                else ++c.Dropped;
            }
        // One "Access Port" comment per port; each stage adds its three lines below.
        ++c.SpiceLines;
    }
    c.SpiceLines += 3 * c.Stages;
    return c;
}

void WriteModalSymbol(const ModalSymbolPlane& p, const std::vector<ModalSymbolPort>& ports,
                      const std::string& symbolName, const std::string& now, const ModalSymbolOptions& options,
                      const std::function<void(std::string_view)>& sink) {
    // Symbol and port names go out on one line whatever they hold.
    const auto line = [&sink](const std::string& l) { sink(NetlistLineText(l)); };
    const int count = static_cast<int>(ports.size());
    // With 0, 1 or 2 ports t is 0, giving a 40-pixel box. Three ports make t = 1, a 60-pixel box
    // and y3 = 55.
    const int t = (count - 1) / 2;  // truncated toward zero
    const std::string y3 = Str(20 * t + 35);
    for (const std::string& l : {std::string(), "DATE " + now, "SYM  #" + symbolName,
                                 "BB(0,0,40," + Str(20 * t + 40) + ")", "TITLE 10 -2  #" + symbolName,
                                 std::string("MODEL 3000"), "REC(5,5,30," + Str(20 * t + 30) + ")",
                                 std::string("VIS 3")})
        line(l);
    // Port k sits on row (k - 1) / 2, odd ports on the left, even ones on the right.
    const auto rowY = [](int k, int offset) { return Str(20 * ((k - 1) / 2) + offset); };
    for (int k = 1; k <= count; ++k) {
        const std::string x = k % 2 ? "0" : "40";
        line("PIN(" + x + "," + rowY(k, 15) + ",1.0,1.0)" + ports[std::size_t(k - 1)].Name);
        line("PIN(" + x + "," + rowY(k, 25) + ",1.0,1.0)Ref" + Str(k));
    }
    for (int k = 1; k <= count; ++k) {
        // A 5-pixel lead runs from the pin's side to the box edge at x 5 or 35.
        const std::string a = k % 2 ? "0" : "35", b = k % 2 ? "5" : "40";
        for (const int offset : {15, 25}) {
            const std::string y = rowY(k, offset);
            line("LIG(" + a + "," + y + "," + b + "," + y + ")");
        }
    }
    for (const std::string& l : {"LIG(5,5,5," + y3 + ")", std::string("LIG(5,5,35,5)"), "LIG(35,5,35," + y3 + ")",
                                 "LIG(35," + y3 + ",5," + y3 + ")"})
        line(l);

    std::string pins;
    // The names follow the PIN order, each port's pin then its Ref.
    for (int k = 1; k <= count; ++k) pins += " " + ports[std::size_t(k - 1)].Name + " Ref" + Str(k);
    line("SPI .subckt " + symbolName + pins);
    line("SPI * Subcircuit created " + now);
    if (!options.Comments.empty()) {
        line("SPI *");
        for (const std::string& c : options.Comments) line("SPI *" + c);
    }
    line("SPI *");
    // The same parallel-plate capacitance serves every mode.
    const double c0 = p.Epsr * Eps0 * p.Width * p.Length / p.Thick;
    const std::string c0Text = FloatToStrDot(c0);
    for (int m = 0; m <= p.OrderM; ++m)
        for (int n = 0; n <= p.OrderN; ++n) {
            const std::string mode = ModeName(m, n), node = "Node_" + mode;
            line("SPI C" + mode + " " + node + " 0 " + c0Text);
            // Mode (0, 0) has zero frequency, so it gets only its capacitor.
            if (m == 0 && n == 0) continue;
            const double a = m / p.Width, b = n / p.Length;
            const double w = 2 * std::numbers::pi * std::sqrt(a * a + b * b) / (2 * std::sqrt(p.Epsr * Eps0 * Mu0));
            // This equals 1 / (c0 w^2), so the L and c0 of a mode resonate at w.
            const double l = p.Thick / (Eps0 * p.Epsr * p.Width * p.Length * w * w);
            // u is the thickness over the skin depth at w.
            const double u = std::sqrt(w / 2 * Mu0 * p.Cond) * p.Thick;
            // So 1/q = 1/u + TanLoss, combining conductor and dielectric loss.
            const double q = u / (u * p.TanLoss + 1);
            // The parallel resistance that gives the resonator the quality factor q at w.
            const double r = 1 / (w * c0 / q);
            line("SPI L" + mode + " " + node + " 0 " + FloatToStrDot(l));
            line("SPI R" + mode + " " + node + " 0 " + FloatToStrDot(r));
        }
    line("SPI *");
    line("SPI *Add Access Port");
    for (int k = 1; k <= count; ++k) {
        const ModalSymbolPort& port = ports[std::size_t(k - 1)];
        const PortFactors f(p, port);
        const std::string K = Str(k);
        line("SPI *Access Port " + port.Name + " referenced to Ref" + K);
        // The last mode that couples ends the chain at the pin.
        int lastM = 0, lastN = 0;
        for (int m = 0; m <= p.OrderM; ++m)
            for (int n = 0; n <= p.OrderN; ++n)
                if (Couples(f.K(m, n), options.NegligibleCoupling)) lastM = m, lastN = n;
        std::string prev = "Ref" + K;
        for (int m = 0; m <= p.OrderM; ++m)
            for (int n = 0; n <= p.OrderN; ++n) {
                const double coupling = f.K(m, n);
                if (!Couples(coupling, options.NegligibleCoupling)) continue;
                // The stage gain g is 1/K.
                const std::string mode = ModeName(m, n), node = "Node_" + mode, g = FloatToStrDot(1 / coupling);
                // The chain runs in series from the Ref pin: each stage's output node becomes the
                // next one's input, and the last coupled stage ends at the port's pin.
                const std::string next = m == lastM && n == lastN ? port.Name : "N" + mode + "_" + K;
                const std::string fs = "F" + mode + "_" + K, e = "E" + mode + "_" + K, v = "V" + mode + "_" + K + "_s";
                // F injects g times the current through v between next and prev.
                line("SPI " + fs + " " + next + " " + prev + " " + v + " " + g);
                // E drives the sense node with g times the voltage from next to prev.
                line("SPI " + e + " " + node + "_" + K + "_s 0 " + next + " " + prev + " " + g);
                // The 0 V source carries the sense node into the mode's node and senses its
                // current for F.
                line("SPI " + v + " " + node + "_" + K + "_s " + node + " DC 0");
                prev = next;
            }
    }
    line("SPI *");
    line("SPI .ends");
    line("FSYM");
}
