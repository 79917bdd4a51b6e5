/*
 * Turns each fitted impedance into an RC Cauer ladder and writes the ladders into the text of a
 * user symbol whose SPI lines hold a SPICE sub-circuit. BlackBoxSymbolText first expands every
 * parameter's fit with CauerExpandRC and refuses the whole file at the first fit that is missing
 * or cannot be expanded. Only after that are the symbol header, the pins, the outline and the
 * element lines built. LadderLines writes one ladder between two nodes, and a two-port calls it
 * five times to form a T around PCENTER.
 */
#include "sparam/blackbox/blackbox_export.h"

#include "util/eng_number.h"
#include "util/line_text.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

double LargestOf(const std::vector<double>& v, int upTo) {
    double m = 0;
    for (int i = 0; i <= upTo; ++i) m = std::max(m, std::fabs(v[i]));
    return m;
}

// A divisor the expansion may use: not zero against its polynomial's scale.
bool UsablePivot(double d, double scale) { return std::isfinite(d) && std::fabs(d) > 1e-12 * scale; }

// The ladder lines of one branch.
void LadderLines(std::vector<std::string>& out, const CauerLadder& l, const std::string& start,
                 const std::string& rPrefix, const std::string& cPrefix, const std::string& nodePrefix,
                 const std::string& endName, const std::string& ref, double sign) {
    // Elements go from the outermost inwards. For n = 2 the lines are R3 start-N2 Res[2], C2
    // N2-ref Cap[1], R2 N2-N1 Res[1], C1 N1-ref Cap[0], then endName N1-ref Res[0], matching the
    // nesting of CauerLadder. With no capacitors, only the end resistor from start to ref is
    // written.
    const int n = static_cast<int>(l.Cap.size());
    std::string node = start;
    for (int m = 1; m <= n; ++m) {
        const int i = n - m + 1;
        const std::string place = nodePrefix + Str(i);
        // With sign -1 every value is negated, and since each series and shunt term then changes
        // sign, the ladder's whole impedance is negated.
        out.push_back(rPrefix + Str(i + 1) + " " + node + " " + place + " " + FloatToStrDot(sign * l.Res[i]));
        out.push_back(cPrefix + Str(i) + " " + place + " " + ref + " " + FloatToStrDot(sign * l.Cap[i - 1]));
        node = place;
    }
    out.push_back(endName + " " + node + " " + ref + " " + FloatToStrDot(sign * l.Res[0]));
}

}  // namespace

CauerLadder CauerExpandRC(const std::vector<double>& coef, int n) {
    CauerLadder l;
    if (n < 0 || static_cast<int>(coef.size()) < 2 * n + 1) {
        l.Message = "The fit holds no coefficients of order " + Str(n) + ".";
        return l;
    }
    // P holds the numerator a0 .. an and Q the denominator 1, b1 .. bn. Q[0] stays 1 throughout
    // because the update loop below stops at index 1.
    std::vector<double> P(coef.begin(), coef.begin() + n + 1), Q(n + 1, 1.0);
    for (int i = 1; i <= n; ++i) Q[i] = coef[n + i];
    l.Res.assign(n + 1, 0);
    l.Cap.assign(n, 0);
    const std::string refused = "The fitted model cannot be written as an RC ladder: ";
    // Each step takes off a series resistor, the ratio of the leading coefficients, and then a
    // shunt capacitor, lowering first P's degree and then Q's by one. For n = 1 with a0 = 100, a1
    // = 30 and b1 = 0.5: Res[1] = 60, P[0] becomes 40, Cap[0] = 0.5 / 40 = 0.0125 before scaling,
    // and Res[0] = 40.
    for (int m = n; m >= 1; --m) {
        if (!UsablePivot(Q[m], LargestOf(Q, m))) {
            l.Message = refused + "zero divisor at order " + Str(m) + ".";
            return l;
        }
        const double r = P[m] / Q[m];
        if (!std::isfinite(r)) {
            l.Message = refused + "an element value is not finite.";
            return l;
        }
        l.Res[m] = r;
        for (int i = 0; i < m; ++i) P[i] -= r * Q[i];
        if (!UsablePivot(P[m - 1], LargestOf(P, m - 1))) {
            l.Message = refused + "zero divisor at order " + Str(m) + ".";
            return l;
        }
        const double c = Q[m] / P[m - 1];
        l.Cap[m - 1] = c;
        // Q becomes Q - c s P, dropping its order-m term. Q[0] is untouched because s P has no
        // constant term.
        for (int i = m - 1; i >= 1; --i) Q[i] -= c * P[i - 1];
    }
    l.Res[0] = P[0];
    // The fit's s is j omega / BlackBoxOmegaNorm, so a normalised capacitance c becomes c /
    // BlackBoxOmegaNorm farads; resistances need no scaling.
    for (double& c : l.Cap) c /= BlackBoxOmegaNorm;
    const auto finite = [](double v) { return std::isfinite(v); };
    if (!std::all_of(l.Res.begin(), l.Res.end(), finite) || !std::all_of(l.Cap.begin(), l.Cap.end(), finite)) {
        l.Message = refused + "an element value is not finite.";
        return l;
    }
    l.Ok = true;
    return l;
}

std::string BlackBoxModelName(const std::string& path) {
    // With no separator, find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is
    // kept. A path ending in my-dev.s2p gives my_dev.
    std::string name = path.substr(path.find_last_of("/\\") + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_') ch = '_';
    return name.empty() ? "blackbox" : name;
}

BlackBoxSymbol BlackBoxSymbolText(const std::vector<ParameterFit>& fits, int ports, const std::string& path,
                                  const std::string& dateTime) {
    BlackBoxSymbol out;
    if ((ports != 1 && ports != 2) || static_cast<int>(fits.size()) != ports * ports) {
        out.Message = "There is no fitted model to save.";
        return out;
    }
    std::vector<CauerLadder> ladders;
    for (int k = 1; k <= ports * ports; ++k) {
        const ParameterFit& f = fits[k - 1];
        // A fit never solved gets an empty ladder with Ok false, so it is refused on the same path
        // as a failed expansion, with the parameter's name before the message.
        CauerLadder l = f.Fitted ? CauerExpandRC(f.Coef, f.Order) : CauerLadder{};
        if (!f.Fitted) l.Message = "There is no fitted model to save.";
        if (!l.Ok) {
            out.Message = BlackBoxParamName(k) + ": " + l.Message;
            return out;
        }
        ladders.push_back(std::move(l));
    }
    const std::string model = BlackBoxModelName(path);
    std::vector<std::string> lines = {"USER SYMBOL by Rudevi 2.0.20", "DATE " + dateTime, "SYM  #" + model,
                                      "BB(0,0,40,30)",
                                      // The title names the sub-circuit on the netlist's instance line.
                                      "TITLE 10 -2  #" + model, "MODEL 3000", "REC(5,5,30,20)", "VIS 3"};
    auto add = [&lines](std::initializer_list<const char*> l) { lines.insert(lines.end(), l.begin(), l.end()); };
    if (ports == 1) {
        add({"PIN(0,15,1.0,1.0)IN", "PIN(40,15,1.0,1.0)REF", "LIG(0,15,5,15)", "LIG(35,15,40,15)", "LIG(5,5,5,25)",
             "LIG(5,5,35,5)", "LIG(35,5,35,25)", "LIG(35,25,5,25)"});
        lines.push_back("SPI .subckt " + model + " in ref");
        lines.push_back("SPI * Subcircuit created " + dateTime);
        lines.push_back("SPI *");
        LadderLines(lines, ladders[0], "IN", "SPI R", "SPI C", "N", "SPI R1", "REF", 1);
    } else {
        add({"PIN(0,15,1.0,1.0)IN", "PIN(40,15,1.0,1.0)OUT", "PIN(20,30,1.0,1.0)REF", "LIG(0,15,5,15)",
             "LIG(35,15,40,15)", "LIG(20,30,20,25)", "LIG(5,5,5,25)", "LIG(5,5,35,5)", "LIG(35,5,35,25)",
             "LIG(35,25,5,25)"});
        lines.push_back("SPI .subckt " + model + " IN OUT REF");
        lines.push_back("SPI * Subcircuit created " + dateTime);
        lines.push_back("SPI *");
        add({"SPI **Equivalent model for 2 port device = T model***********************************", "SPI ",
             "SPI **Model of Z1=Z11-Z12", "SPI ", "SPI **Model of Z11"});
        // The T model runs IN to Pintern1 through fit 1's ladder, then Pintern1 to PCENTER through
        // fit 2's ladder negated. OUT reaches PCENTER the same way through fit 4 and fit 2
        // negated, and REF through fit 3. Each branch has its own prefixes, so element and node
        // names do not collide.
        LadderLines(lines, ladders[0], "IN", "SPI RZ1A_", "SPI CZ1A_", "NZ1A_", "SPI RendZ1A", "Pintern1", 1);
        add({"SPI ", "SPI **Model of -Z12"});
        LadderLines(lines, ladders[1], "Pintern1", "SPI RZ1B_", "SPI CZ1B_", "NZ1B_", "SPI RendZ1B", "PCENTER", -1);
        add({"SPI ", "SPI **Model of Z2=Z22-Z12", "SPI ", "SPI **Model of Z22"});
        LadderLines(lines, ladders[3], "OUT", "SPI RZ2A_", "SPI CZ2A_", "NZ2A_", "SPI RendZ2A", "Pintern2", 1);
        add({"SPI ", "SPI **Model of -Z12"});
        LadderLines(lines, ladders[1], "Pintern2", "SPI RZ2B_", "SPI CZ2B_", "NZ2B_", "SPI RendZ2B", "PCENTER", -1);
        add({"SPI ", "SPI **Model of Z3=Z12", "SPI ", "SPI **Model of Z3"});
        LadderLines(lines, ladders[2], "REF", "SPI RZ3_", "SPI CZ3_", "NZ3_", "SPI RendZ3", "PCENTER", 1);
        lines.push_back("SPI ");
        lines.push_back("SPI " + std::string(66, '*'));
    }
    add({"SPI *", "SPI *", "SPI .ends", "FSYM"});
    for (const std::string& l : lines) out.Text += NetlistLineText(l) + "\n";
    out.Ok = true;
    return out;
}
