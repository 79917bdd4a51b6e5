/*
 * Turns a passive model into SPICE text: BuildCircuit picks a builder by component kind and model
 * type, and each builder appends element lines to a Circuit that also records the first negative
 * inductor or capacitor. PassiveCircuitLines and NegativeReactiveElement each build the circuit
 * afresh, and PassiveSubcircuit wraps the lines in .SUBCKT/.ENDS with the port names. The symbol
 * and library text functions first give the model a name if it has none, then add headers, model
 * detail comments and, for a choke, terminal comments. Each save checks Exportable before building
 * its text, then writes the whole file through WriteTextFileAtomic.
 */
#include "passives/model/passive_export.h"

#include "passives/model/passive_impedance.h"
#include "schematic/schematic_file.h"
#include "util/clock.h"
#include "util/eng_number.h"
#include "util/file_io.h"
#include "util/ui_port.h"
#include "util/line_text.h"

#include <cmath>

// Picks an engineering band and counts the digits before the decimal point. For example, 100 nF
// lands in band 1e-9, scaled 100, 3 digits, 4 decimals; 4.7e-3 lands in band 1e-3, scaled 4.7, 5
// decimals; 0.5 lands in band 1 (0.1 maps to 1), scaled 0.5, 6 decimals. Zero and non-finite
// values keep 4.
std::string PassiveSpiceValue(double value) {
    const double a = std::fabs(value);
    int decimals = 4;
    if (a != 0 && std::isfinite(a)) {
        if (a < 1e-15 || a >= 1e115) {
            decimals = 5;  // the exponent form: decimals + 1 significant digits
        } else {
            static constexpr double bands[] = {1e12, 1e9, 1e6, 1e3, 0.1, 1e-3, 1e-6, 1e-9, 1e-12, 1e-15};
            double band = 1;
            for (double b : bands) {
                if (a >= b) {
                    band = b == 0.1 ? 1 : b;
                    break;
                }
            }
            const double scaled = a / band;
            // The digit count is capped at 3 because the band scaling leaves scaled below 1000.
            const int integerDigits = scaled < 1 ? 0 : scaled < 10 ? 1 : scaled < 100 ? 2 : 3;
            decimals = std::max(4, 6 - integerDigits);
        }
    }
    return FormatSpiceValue(value, decimals, ".", "MEG");
}

namespace {

// The decimal text of an index, used to build node and element names.
std::string N(int k) { return std::to_string(k); }

// The lines of a sub-circuit being built, with the value of every inductor and
// capacitor kept for the check of negative values.
class Circuit {
public:
    void Element(const std::string& name, const std::string& n1, const std::string& n2, double value) {
        lines_.push_back(name + " " + n1 + " " + n2 + " " + PassiveSpiceValue(value));
        // Only the first letter is tested, so names such as Cp1CMA and Lesr2 count while Rcesr
        // does not; only the first negative value is kept.
        if ((name[0] == 'L' || name[0] == 'C') && value < 0 && negative_.empty())
            negative_ = name + " = " + PassiveSpiceValue(value);
    }
    void Line(const std::string& text) { lines_.push_back(text); }
    std::vector<std::string> lines_;
    std::string negative_;
};

// One L-C-R cell of a choke on both sides: the A elements on a1-a2, then the B
// elements on b1-b2, then the coupling of the two inductors with factor k.
void ChokeCell(Circuit& c, const std::string& mode, const std::string& j, const std::string& a1,
               const std::string& a2, const std::string& b1, const std::string& b2, double L, double C, double R,
               const char* k) {
    // An empty j names the main inductor "L0" + mode. For example, mode "CM" and j "2" give
    // L2CMA/L2CMB, Cp2CMA and Rp2CMA, coupled by "KCM2 L2CMA L2CMB 1".
    const std::string l = "L" + (j.empty() ? std::string("0") : j) + mode, cp = "Cp" + j + mode,
                      rp = "Rp" + j + mode;
    c.Element(l + "A", a1, a2, L);
    c.Element(cp + "A", a1, a2, C);
    c.Element(rp + "A", a1, a2, R);
    c.Element(l + "B", b1, b2, L);
    c.Element(cp + "B", b1, b2, C);
    c.Element(rp + "B", b1, b2, R);
    c.Line("K" + mode + j + " " + l + "A " + l + "B " + k);
}

// A common-mode cell, j "" for the main cell: L, C/2 and 2 Rp on each side,
// coupled with 1, so that the windings side by side give L, C and Rp.
void CommonModeCell(Circuit& c, const std::string& j, const std::string& a1, const std::string& a2,
                    const std::string& b1, const std::string& b2, double L, double C, double Rp) {
    ChokeCell(c, "CM", j, a1, a2, b1, b2, L, C / 2, 2 * Rp, "1");
}

// A differential-mode cell: L/4, 2 C and Rp/2 on each side, coupled with -1, so
// that the windings in series give L, C and Rp.
void DifferentialModeCell(Circuit& c, const std::string& j, const std::string& a1, const std::string& a2,
                          const std::string& b1, const std::string& b2, double L, double C, double Rp) {
    ChokeCell(c, "DM", j, a1, a2, b1, b2, L / 4, 2 * C, Rp / 2, "-1");
}

struct ChokeTerminals {
    std::string T1, T2, T3, T4;
};

ChokeTerminals Terminals(const Passive& p) {
    // An empty port name falls back to the defaults "1" to "4".
    auto or_ = [](const std::string& t, const char* d) { return t.empty() ? std::string(d) : t; };
    return {or_(p.Port1A, "1"), or_(p.Port1B, "2"), or_(p.Port2A, "3"), or_(p.Port2B, "4")};
}

// The series resistances of a choke, ending at A1 and B1.
void ChokeSeries(Circuit& c, const Passive& p, const ChokeTerminals& t) {
    // This is the m of the mutual-resistance pair. For example, R0 = 1 and R0Dm = 4 give m = 0, so
    // only the two 2-ohm resistors are written.
    const double mutual = p.R0 - p.R0Dm / 4;
    if (mutual == 0) {
        c.Element("RsA", t.T1, "A1", p.R0Dm / 2);
        c.Element("RsB", t.T2, "B1", p.R0Dm / 2);
        return;
    }
    const std::string m = PassiveSpiceValue(mutual);
    // The zero-volt sources sense each winding's current, and the chained H sources add m·I(VsA)
    // and m·I(VsB) on each side before RsA and RsB.
    c.Line("VsA " + t.T1 + " SA 0");
    c.Line("VsB " + t.T2 + " SB 0");
    c.Line("HAA SA TA VsA " + m);
    c.Line("HAB TA RA VsB " + m);
    c.Line("HBA SB TB VsA " + m);
    c.Line("HBB TB RB VsB " + m);
    c.Element("RsA", "RA", "A1", p.R0Dm / 2);
    c.Element("RsB", "RB", "B1", p.R0Dm / 2);
}

void ChokeCircuit(Circuit& c, const Passive& p) {
    using M = ModeleComposantType;
    const ChokeTerminals t = Terminals(p);
    auto A = [](int k) { return "A" + N(k); };
    auto B = [](int k) { return "B" + N(k); };
    ChokeSeries(c, p, t);
    int next = 1;  // the node where the differential-mode part starts
    // The main common-mode cell runs A1 to A2, and secondary cell j runs A(j+1) to A(j+2). For
    // example, n = 2 uses A1-A2, A2-A3 and A3-A4, and the differential part starts at next = 4.
    if (p.ModelCompoType == M::SimpleHF || p.ModelCompoType == M::MultiResonant) {
        CommonModeCell(c, "", A(1), A(2), B(1), B(2), p.L0, p.C0, p.Rp0);
        const int n = p.ModelCompoType == M::MultiResonant ? p.NbCellSecond : 0;
        for (int j = 1; j <= n; ++j)
            CommonModeCell(c, N(j), A(j + 1), A(j + 2), B(j + 1), B(j + 2), p.L_n[j], p.C_n[j], p.Rp_n[j]);
        next = n + 2;
    } else if (p.ModelCompoType == M::SimpleHF_ur_disp) {
        // The dispersion chain from A1; across it, on each side, 2 Rp0 in series
        // with C0/2.
        const int rl = p.NbFerrite_RL_Cells, rcl = p.NbFerrite_RC_L_Cells;
        // Each RL cell puts L in parallel with 2R per side from A(j) to A(j+1), with the two sides
        // coupled by 1.
        for (int j = 1; j <= rl; ++j) {
            c.Element("L" + N(j) + "CMA", A(j), A(j + 1), p.L_RLFerrite_n[j]);
            c.Element("Rp" + N(j) + "CMA", A(j), A(j + 1), 2 * p.R_RLFerrite_n[j]);
            c.Element("L" + N(j) + "CMB", B(j), B(j + 1), p.L_RLFerrite_n[j]);
            c.Element("Rp" + N(j) + "CMB", B(j), B(j + 1), 2 * p.R_RLFerrite_n[j]);
            c.Line("KCM" + N(j) + " L" + N(j) + "CMA L" + N(j) + "CMB 1");
        }
        // Each RC-L cell puts L across A(k)-A(k+1), in parallel with 2R in series with C/2 through
        // the inner node.
        for (int j = 1; j <= rcl; ++j) {
            const int k = rl + j;
            for (const char* side : {"A", "B"}) {
                const std::string s = side, n1 = s + N(k), n2 = s + N(k + 1), inner = s + "i" + N(k + 1);
                c.Element("L" + N(k) + "CM" + s, n1, n2, p.L_RC_LFerrite_n[j]);
                c.Element("Rp" + N(k) + "CM" + s, n1, inner, 2 * p.R_RC_LFerrite_n[j]);
                c.Element("Cp" + N(k) + "CM" + s, inner, n2, p.C_RC_LFerrite_n[j] / 2);
            }
            c.Line("KCM" + N(k) + " L" + N(k) + "CMA L" + N(k) + "CMB 1");
        }
        next = rl + rcl + 1;
        // With no dispersion cells next is 1 and both ends of the C0 branch would be A1, so the
        // branch is not written.
        if (next > 1) {
            c.Element("RpCMA", A(1), "AC", 2 * p.Rp0);
            c.Element("CpCMA", "AC", A(next), p.C0 / 2);
            c.Element("RpCMB", B(1), "BC", 2 * p.Rp0);
            c.Element("CpCMB", "BC", B(next), p.C0 / 2);
        }
    } else {
        // Other model types keep only the series resistance lines already written.
        return;
    }
    const int m = p.ModelCompoType == M::MultiResonant ? p.NbCellSecondDM : 0;
    // The last differential-mode cell ends on T3/T4. For example, m = 2 and next = 4 give A4-A5,
    // A5-A6 and A6-T3.
    auto endA = [&](int k) { return k == m ? t.T3 : A(next + k + 1); };
    auto endB = [&](int k) { return k == m ? t.T4 : B(next + k + 1); };
    DifferentialModeCell(c, "", A(next), endA(0), B(next), endB(0), p.L0DM, p.C0DM, p.Rp0DM);
    for (int k = 1; k <= m; ++k)
        DifferentialModeCell(c, N(k), A(next + k), endA(k), B(next + k), endB(k), p.L_n_DM[k], p.C_n_DM[k],
                             p.Rp_n_DM[k]);
}

void CapacitorCircuit(Circuit& c, const Passive& p, bool ceramic) {
    using M = ModeleComposantType;
    // A series C-L-R branch from Port1 to Port2, with each secondary cell as another branch in
    // parallel. For example, j = 1 uses nodes 3 and 4: C2 Port1-3, L2 3-4, R2 4-Port2.
    if (p.ModelCompoType == M::SimpleHF || p.ModelCompoType == M::MultiResonant) {
        c.Element("C1", "Port1", "1", p.C0);
        c.Element("L1", "1", "2", p.L0);
        c.Element("R1", "2", "Port2", p.R0);
        if (p.ModelCompoType == M::MultiResonant) {
            for (int j = 1; j <= p.NbCellSecond; ++j) {
                c.Element("C" + N(j + 1), "Port1", N(2 * j + 1), p.C_n[j]);
                c.Element("L" + N(j + 1), N(2 * j + 1), N(2 * j + 2), p.L_n[j]);
                c.Element("R" + N(j + 1), N(2 * j + 2), "Port2", p.R_n[j]);
            }
        }
        return;
    }
    // Only SimpleHF_ESR continues; other model types give no capacitor lines.
    if (p.ModelCompoType != M::SimpleHF_ESR) return;
    const int rl = p.NbESR_RL_Cells, rc = p.NbESR_RC_Cells;
    if (ceramic) {
        c.Element("C0", "Port1", "1", p.C0);
        c.Element("L0", "1", "2", p.L0);
        int node = 2;
        // With rl = 2 this writes L1 2-3, R1 3-5, L2 3-4, R2 4-5, and R0 then starts at node 5.
        if (p.Format_ESR_RL_Cells == FormatESRCells::ladder && rl > 0) {
            // Series L(j) from node j+1 to j+2, shunt R(j) from node j+2 to the
            // ladder's end N+3.
            for (int j = 1; j <= rl; ++j) {
                c.Element("L" + N(j), N(j + 1), N(j + 2), p.Lesr_n[j]);
                c.Element("R" + N(j), N(j + 2), N(rl + 3), p.RLesr_n[j]);
            }
            node = rl + 3;
        } else {
            // In any other format each RL cell is L parallel to R, in series from node to node +
            // 1.
            for (int j = 1; j <= rl; ++j, ++node) {
                c.Element("L" + N(j), N(node), N(node + 1), p.Lesr_n[j]);
                c.Element("R" + N(j), N(node), N(node + 1), p.RLesr_n[j]);
            }
        }
        // For a ceramic part, RC cells are written only in the parallel-cells format.
        if (p.Format_ESR_RC_Cells == FormatESRCells::parallel_cells) {
            for (int j = 1; j <= rc; ++j, ++node) {
                c.Element("Cesr" + N(j), N(node), N(node + 1), p.Cesr_n[j]);
                c.Element("Rcesr" + N(j), N(node), N(node + 1), p.RCesr_n[j]);
            }
        }
        c.Element("R0", N(node), "Port2", p.R0);
        return;
    }
    // For a non-ceramic part the order is C0, the RC cells, the RL cells, then R0 and L0; R0 is
    // left out when it is zero.
    c.Element("C0", "Port1", "1", p.C0);
    int node = 1;
    for (int j = 1; j <= rc; ++j, ++node) {
        c.Element("C" + N(j), N(node), N(node + 1), p.Cesr_n[j]);
        c.Element("R" + N(j), N(node), N(node + 1), p.RCesr_n[j]);
    }
    for (int j = 1; j <= rl; ++j, ++node) {
        c.Element("Lesr" + N(j), N(node), N(node + 1), p.Lesr_n[j]);
        c.Element("Rlesr" + N(j), N(node), N(node + 1), p.RLesr_n[j]);
    }
    if (p.R0 == 0) {
        c.Element("L1", N(node), "Port2", p.L0);
    } else {
        c.Element("R0", N(node), N(node + 1), p.R0);
        c.Element("L1", N(node + 1), "Port2", p.L0);
    }
}

void InductorCircuit(Circuit& c, const Passive& p) {
    using M = ModeleComposantType;
    // A series R0, then L, Cp and Rp all in parallel from node 1 to Port2.
    if (p.ModelCompoType == M::SimpleHF) {
        c.Element("R1", "Port1", "1", p.R0);
        c.Element("L1", "1", "Port2", p.L0);
        c.Element("Cp", "1", "Port2", p.C0);
        c.Element("Rp", "1", "Port2", p.Rp0);
        return;
    }
    if (p.ModelCompoType == M::MultiResonant) {
        const int n = p.NbCellSecond;
        c.Element("R0", "Port1", "1", p.R0);
        // With no secondary cell, the main cell ends directly on Port2.
        const std::string first = n == 0 ? "Port2" : "N0";
        c.Element("L0", "1", first, p.L0);
        c.Element("Cp0", "1", first, p.C0);
        c.Element("Rp0", "1", first, p.Rp0);
        for (int j = 1; j <= n; ++j) {
            const std::string a = "N" + N(j - 1), b = j == n ? "Port2" : "N" + N(j);
            c.Element("L" + N(j), a, b, p.L_n[j]);
            c.Element("C" + N(j), a, b, p.C_n[j]);
            c.Element("Rp" + N(j), a, b, p.Rp_n[j]);
        }
        return;
    }
    // Only a ferrite bead with the dispersion model continues; other combinations give no lines.
    if (p.ModelCompoType != M::SimpleHF_ur_disp || p.CompoType != ComposantType::FerriteBead) return;
    const int rl = p.NbFerrite_RL_Cells, rcl = p.NbFerrite_RC_L_Cells;
    if (rl + rcl == 0) {
        // No dispersion cell: the chain is a short and so is the branch across it.
        c.Element("R0", "Port1", "Port2", p.R0);
        return;
    }
    c.Element("R0", "Port1", "1", p.R0);
    for (int j = 1; j <= rl; ++j) {
        // The last RL cell ends on Port2 only when no RC-L cell follows it.
        const std::string b = j == rl && rcl == 0 ? "Port2" : N(j + 1);
        c.Element("L" + N(j), N(j), b, p.L_RLFerrite_n[j]);
        c.Element("R" + N(j), N(j), b, p.R_RLFerrite_n[j]);
    }
    for (int j = 1; j <= rcl; ++j) {
        const int k = rl + j;
        const std::string b = j == rcl ? "Port2" : N(k + 1);
        c.Element("L" + N(k), N(k), b, p.L_RC_LFerrite_n[j]);
        // The RC-L cell's R and C run in series through node Nj, in parallel with its L.
        c.Element("R" + N(k), N(k), "N" + N(j), p.R_RC_LFerrite_n[j]);
        c.Element("C" + N(k), "N" + N(j), b, p.C_RC_LFerrite_n[j]);
    }
    // Cp0 and Rp0 in series span the whole dispersion chain from node 1 to Port2.
    c.Element("Cp0", "1", "NC", p.C0);
    c.Element("Rp0", "NC", "Port2", p.Rp0);
}

Circuit BuildCircuit(const Passive& p) {
    Circuit c;
    // Kinds with no case here, including TantalumCapa and FilmCapa, give an empty circuit.
    switch (p.CompoType) {
    case ComposantType::Resistor:
        c.Element("R1", "Port1", "1", p.R0);
        c.Element("L1", "1", "Port2", p.L0);
        c.Element("C1", "Port1", "Port2", p.C0);
        break;
    case ComposantType::CeramicCapa:
    case ComposantType::AluCapa:
        CapacitorCircuit(c, p, p.CompoType == ComposantType::CeramicCapa);
        break;
    case ComposantType::Inductor:
    case ComposantType::FerriteBead:
        InductorCircuit(c, p);
        break;
    case ComposantType::CMC:
        ChokeCircuit(c, p);
        break;
    default:
        break;
    }
    return c;
}

std::string ModelName(Passive& p) {
    // This writes the default name into the model, which is why the text functions take a
    // non-const Passive.
    if (p.Name.empty()) p.Name = p.GiveDefaultComponentName();
    return p.Name;
}

// The comment lines naming the choke's terminals.
std::vector<std::string> ChokeConnectionComments(const Passive& p) {
    if (p.CompoType != ComposantType::CMC) return {};
    const ChokeTerminals t = Terminals(p);
    // For example, default terminals give "*1 -Oooo-3" and "*2 -Oooo-4".
    return {"*CMC port connection:", "*" + t.T1 + " -Oooo-" + t.T3, "*" + t.T2 + " -Oooo-" + t.T4};
}

}  // namespace

std::vector<std::string> PassiveCircuitLines(const Passive& p) { return BuildCircuit(p).lines_; }

std::string NegativeReactiveElement(const Passive& p) { return BuildCircuit(p).negative_; }

std::string NegativeElementMessage(const std::string& element) {
    return "The model holds a negative inductance or capacitance (" + element + "): it is not exported.";
}

std::vector<std::string> PassiveSubcircuit(const Passive& p) {
    // p.Name is used as it stands; only the two text functions fill in an empty name first.
    std::string header = ".SUBCKT " + p.Name;
    if (p.CompoType == ComposantType::CMC) {
        const ChokeTerminals t = Terminals(p);
        header += " " + t.T1 + " " + t.T2 + " " + t.T3 + " " + t.T4;
    } else {
        header += " Port1 Port2";
    }
    std::vector<std::string> out{header};
    for (std::string& l : PassiveCircuitLines(p)) out.push_back(std::move(l));
    out.push_back(".ENDS");
    return out;
}

std::vector<std::string> PinContourSymbolLines(const std::string& name, int NbPorts, PinOrientation orientation) {
    // The first side takes the rounded-up half of the pins, and c is the length of the long side.
    // For example, 4 ports give p1 = p2 = 2, c = 20, and pins at 5 and 15.
    const int p1 = NbPorts / 2 + NbPorts % 2, p2 = NbPorts - p1, c = 10 * p1;
    const bool tb = orientation == PinOrientation::TopBottom;
    auto h = [](int i) { return 10 * (i - 1) + 5; };
    auto lig = [](int x1, int y1, int x2, int y2) {
        return "LIG(" + N(x1) + "," + N(y1) + "," + N(x2) + "," + N(y2) + ")";
    };
    auto pin = [](int x, int y, int k) { return "PIN(" + N(x) + "," + N(y) + ",1.0,1.0)Port" + N(k); };
    std::vector<std::string> out;
    out.push_back(tb ? "BB(0,0," + N(c) + ",40)" : "BB(0,0,40," + N(c) + ")");
    out.push_back("TITLE 10 -2  #" + name);
    out.insert(out.end(), {"MODEL 3000", "REC(5,5,30,10)", "VIS 3"});
    for (int i = 1; i <= p1; ++i) out.push_back(tb ? pin(h(i), 0, i) : pin(0, h(i), i));
    for (int j = 1; j <= p2; ++j) out.push_back(tb ? pin(h(j), 40, p1 + j) : pin(40, h(j), p1 + j));
    for (int i = 1; i <= p1; ++i) out.push_back(tb ? lig(h(i), 0, h(i), 5) : lig(0, h(i), 5, h(i)));
    for (int j = 1; j <= p2; ++j) out.push_back(tb ? lig(h(j), 35, h(j), 40) : lig(35, h(j), 40, h(j)));
    // The four lines draw the rectangle outline that the pin stubs attach to, on the sides the
    // orientation chose.
    if (tb) out.insert(out.end(), {lig(0, 5, 0, 35), lig(0, 35, c, 35), lig(c, 35, c, 5), lig(c, 5, 0, 5)});
    else out.insert(out.end(), {lig(5, 0, 5, c), lig(5, c, 35, c), lig(35, 0, 35, c), lig(5, 0, 35, 0)});
    return out;
}

std::string PassiveSymbolFileText(Passive& p) {
    const std::string name = ModelName(p);
    std::string out;
    // Names and the model's detail lines go out on one line whatever they hold.
    auto line = [&out](const std::string& s) { out += NetlistLineText(s) + '\n'; };
    line(UserSymbolFileHeader);
    line("DATE " + NowDateTimeText());
    line("SYM  #" + name);
    const bool choke = p.CompoType == ComposantType::CMC;
    const bool capacitor = p.CompoType == ComposantType::CeramicCapa || p.CompoType == ComposantType::AluCapa ||
                           p.CompoType == ComposantType::TantalumCapa || p.CompoType == ComposantType::FilmCapa;
    // A choke gets 4 pins and every other kind gets 2; capacitors have their pins on top and
    // bottom.
    for (const std::string& l :
         PinContourSymbolLines(name, choke ? 4 : 2, capacitor ? PinOrientation::TopBottom : PinOrientation::LeftRight))
        line(l);
    line("SPI *");
    for (int k = 1; k <= p.NbLineModelDetails; ++k) line("SPI * " + p.ModelDetails[k]);
    for (const std::string& l : ChokeConnectionComments(p)) line("SPI " + l);
    for (const std::string& l : PassiveSubcircuit(p)) line("SPI " + l);
    line("FSYM");
    return out;
}

std::string PassiveLibraryText(Passive& p) {
    const std::string name = ModelName(p);
    // Each library block starts with a blank line and a "* name" comment, so appended blocks stay
    // apart.
    std::string out = "\n* " + NetlistLineText(name) + "\n*\n";
    const auto line = [&out](const std::string& s) { out += NetlistLineText(s) + '\n'; };
    for (int k = 1; k <= p.NbLineModelDetails; ++k) line("* " + p.ModelDetails[k]);
    for (const std::string& l : ChokeConnectionComments(p)) line(l);
    for (const std::string& l : PassiveSubcircuit(p)) line(l);
    return out;
}

namespace {

// Whether the model may be written: a simulated impedance exists and no
// inductor or capacitor is negative (that one is shown).
bool Exportable(const Passive& p) {
    if (!p.Simu_Loaded) return false;
    const std::string negative = NegativeReactiveElement(p);
    if (negative.empty()) return true;
    // The button pressed is not read; the export is refused either way.
    Ui().MessageBox(NegativeElementMessage(negative), "Warning", MB_OKCANCEL | MB_ICONQUESTION);
    return false;
}

}  // namespace

bool SaveModelInSymFile(Passive& p, const std::string& FileName) {
    if (!Exportable(p)) return false;
    WriteTextFileAtomic(FileName, PassiveSymbolFileText(p));
    return true;
}

bool SaveModelInLibFile(Passive& p, const std::string& FileName, bool AddToExisting) {
    if (!Exportable(p)) return false;
    std::string text;
    if (AddToExisting && FileExists(FileName)) {
        text = ReadTextFile(FileName);
        // A trailing newline is added when missing so that the new block starts on a fresh line.
        if (!text.empty() && text.back() != '\n') text += '\n';
    }
    WriteTextFileAtomic(FileName, text + PassiveLibraryText(p));
    return true;
}
