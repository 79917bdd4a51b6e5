/*
 * Writes the passive elements of the netlist, plus the two model generators the lossy interconnect
 * uses. WritePassiveSection walks active symbols in record order, writes the header once before
 * the first passive kind and lets WritePassive emit the element lines of each kind. Names and
 * section numbers come from the run's family counters, and inner nodes from NewNode.
 * WriteSPICESkinModel builds a resistor–inductor ladder for the skin effect, WriteSPICEDebyeModel
 * an RC ladder at each end of the line, and both return the last node number they used.
 */
#include "spice/netlist/netlist_passives.h"

#include "schematic/spice_names.h"
#include "schematic/symbol_kinds.h"
#include "schematic/tables.h"
#include "spice/netlist/netlist_elements.h"
#include "spice/netlist/netlist_writer.h"
#include "util/eng_number.h"
#include "util/rounding.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Loads are not among these kinds, so a schematic whose only passives are loads writes their lines
// without the header.
bool TriggersHeader(SymbolKindType kind) {
    switch (kind) {
    case skResistor: case skCapacitor: case skInductor: case skMutual: case skTLine:
    case skRlc: case skCapacitorHF: case skResistorHF: case skInductorHF: return true;
    default: return false;
    }
}

// An element named by the rule for `letter`, counted in its family. The scan
// prints name an inductor's current by the same rule (InductorElementName).
std::string CountedName(NetlistRun& run, NetlistFamily family, char letter, const std::string& name) {
    // run.Next advances the family's counter, and the returned count becomes part of the name.
    return CountedElementName(letter, name, run.Next(family));
}

void WriteWithModel(NetlistRun& run, int index, const PlacedSymbol& s, NetlistFamily family, NetlistFamily withModel,
                    char letter) {
    const std::string name = CountedName(run, family, letter, s.SymbolName);
    std::string rest = " " + NetlistRun::Node(s, 1) + " " + NetlistRun::Node(s, 2) + " " + run.Fmt(s, 1);
    // Property 2 equal to "1" appends the model name from property 3 and also counts the element
    // in its with-model family.
    if (NetlistRun::Prop(s, 2) == "1") {
        rest += " " + NetlistRun::Prop(s, 3);
        run.Next(withModel);
    }
    run.Element(index, name, rest);
}

void WritePassive(NetlistRun& run, int index, const PlacedSymbol& s) {
    using F = NetlistFamily;
    const std::string n1 = NetlistRun::Node(s, 1), n2 = NetlistRun::Node(s, 2);
    switch (s.Kind) {
    case skResistor: WriteWithModel(run, index, s, F::Resistor, F::ResistorWithModel, 'R'); break;
    case skCapacitor: WriteWithModel(run, index, s, F::Capacitor, F::CapacitorWithModel, 'C'); break;
    case skInductor:
        run.Element(index, CountedName(run, F::Inductor, 'L', s.SymbolName), " " + n1 + " " + n2 + " " + run.Fmt(s, 1));
        break;
    case skLoad:
        // A load is a resistor to ground when property 1 is not the text "0.0", otherwise a
        // capacitor when property 2 is not; with both "0.0" no line is written. The comparison is
        // on text, so "0" still gives a resistor.
        if (NetlistRun::Prop(s, 1) != "0.0")
            run.Element(index, CountedName(run, F::Resistor, 'R', s.SymbolName), " " + n1 + " 0 " + run.Fmt(s, 1));
        else if (NetlistRun::Prop(s, 2) != "0.0")
            run.Element(index, CountedName(run, F::Capacitor, 'C', s.SymbolName), " " + n1 + " 0 " + run.Fmt(s, 2));
        break;
    case skMutual: {
        const std::string &p1 = s.Props[1], &p2 = s.Props[2];
        // The two inductors under the names their element lines take.
        if (s.SymbolName.rfind('K', 0) == 0 && p1.rfind('L', 0) == 0 && p2.rfind('L', 0) == 0)
            run.Element(index, s.SymbolName, " " + NetlistName(p1) + " " + NetlistName(p2) + " " + run.Fmt(s, 3));
        break;
    }
    case skTLine:
        run.Element(index, CountedName(run, F::TLine, 'T', s.SymbolName),
                    " " + n1 + " " + n2 + " " + NetlistRun::Node(s, 3) + " " + NetlistRun::Node(s, 4) +
                        " Z0=" + run.Fmt(s, 1) + " TD=" + UnitValue(run, s, 2, "NS"));
        break;
    case skRlc: {
        // One section count names all four elements of the cell (R_g, L_g, C1_g, C2_g); node a
        // joins the resistor and the inductor.
        const std::string g = Str(run.Next(F::Section));
        const std::string a = Str(run.NewNode());
        // The whole capacitance at each end.
        const std::string c = UnitValue(run, s, 3, "p");
        run.Element(index, "R_" + g, " " + n1 + " " + a + " " + run.Fmt(s, 1));
        run.Element(index, "L_" + g, " " + a + " " + n2 + " " + UnitValue(run, s, 2, "n"));
        run.Element(index, "C1_" + g, " " + n1 + " 0 " + c);
        run.Element(index, "C2_" + g, " " + n2 + " 0 " + c);
        break;
    }
    case skCapacitorHF: {
        const std::string g = Str(run.Next(F::Section));
        // R, L and C in series from pin 1 through nodes a and b to pin 2.
        const std::string a = Str(run.NewNode()), b = Str(run.NewNode());
        run.Element(index, "Rhf_" + g, " " + n1 + " " + a + " " + run.Fmt(s, 1));
        run.Element(index, "Lhf_" + g, " " + a + " " + b + " " + run.Fmt(s, 2));
        run.Element(index, "Chf_" + g, " " + b + " " + n2 + " " + run.Fmt(s, 3));
        break;
    }
    case skResistorHF: {
        const std::string g = Str(run.Next(F::Section));
        const std::string a = Str(run.NewNode());
        // R and L in series between the pins through node a, with C straight across both pins.
        run.Element(index, "Rhf_" + g, " " + n1 + " " + a + " " + run.Fmt(s, 1));
        run.Element(index, "Lhf_" + g, " " + a + " " + n2 + " " + run.Fmt(s, 2));
        run.Element(index, "Chf_" + g, " " + n1 + " " + n2 + " " + run.Fmt(s, 3));
        break;
    }
    case skInductorHF: {
        const std::string g = Str(run.Next(F::Section));
        const std::string a = Str(run.NewNode());
        // Rs in series from pin 1 to node a; L, C and the parallel resistor Rp all sit between a
        // and pin 2.
        run.Element(index, "Rshf_" + g, " " + n1 + " " + a + " " + run.Fmt(s, 1));
        run.Element(index, "Lhf_" + g, " " + a + " " + n2 + " " + run.Fmt(s, 2));
        run.Element(index, "Chf_" + g, " " + a + " " + n2 + " " + run.Fmt(s, 3));
        run.Element(index, "Rphf_" + g, " " + a + " " + n2 + " " + run.Fmt(s, 4));
        break;
    }
    default: break;
    }
}

}  // namespace

void WritePassiveSection(NetlistRun& run) {
    const SchematicState& st = Sch();
    bool header = false;
    for (const auto& [i, s] : ActiveRecords(st.Symbols, st.SymbolCount)) {
        // header is set even inside a sub-circuit body, so the test only passes once.
        if (!header && TriggersHeader(s.Kind)) {
            header = true;
            if (!run.SubcircuitBody()) {
                run.Line("* Passive elements");
                run.Line("*");
            }
        }
        // Every active symbol reaches WritePassive; kinds without a case fall to default and write
        // nothing.
        WritePassive(run, i, s);
    }
}

// Four fixed decimals, a comma turned into a dot, then trailing zeros and a lone dot dropped:
// 12.5000 gives "12.5", 3.0000 gives "3", and -0.0000 becomes "-0" and so "0".
std::string FormatUpToFourDecimals(double value) {
    std::string t = FormatFixed(value, 4);
    for (char& c : t)
        if (c == ',') c = '.';
    if (t.find('.') != std::string::npos) {
        while (!t.empty() && t.back() == '0') t.pop_back();
        if (!t.empty() && t.back() == '.') t.pop_back();
    }
    return t == "-0" ? "0" : t;
}

int WriteSPICESkinModel(NetlistRun& run, const std::string& name, int n1, int n2, int nodeNb, double length,
                        double thick, double width, double fmax, double cond) {
    // fs is the frequency at which 1/sqrt(b·f) equals a, so at fs the depth term reaches the half
    // thickness.
    const long double a = thick * 0.001L / 2;
    const long double b = cond * 3.947725328500934L;
    const long double fs = 1 / (a * a * b);
    // When fs is not below fmax·1e6 (a NaN included), one resistor stands for the whole line. It
    // is written as r·1000 with "m", e.g. 0.0025 becomes "2.5m", and nodeNb comes back unchanged.
    if (!(fs < fmax * 1e6L)) {
        const long double r = length * (1 / (cond * 1e6L) * 0.001L) / (width * thick * 1e-6L);
        run.Element(0, "R_" + name + "_1", " " + Str(n1) + " " + Str(n2) + " " +
                                                FormatUpToFourDecimals(static_cast<double>(r * 1000)) + "m");
        return nodeNb;
    }
    // d counts whole decades from fs up to 2·fmax·1e6, and q = 2d+1 layers, capped at 99. Example:
    // fs 1e8 and fmax 1000 give a ratio of 20, so d = 1 and q = 3. This branch has a ratio above
    // 2, so q is at least 1.
    const long double d = std::floor(std::log10(fmax * 2e6L / fs));
    const int q = 2 * d > 98 ? 99 : static_cast<int>(2 * d + 1);
    std::vector<long double> f(q + 2), depth(q + 2);
    // With more than one layer, the frequencies are spaced evenly in log from fs up to 2·fmax·1e6.
    const long double lo = std::log10(fs), hi = std::log10(2e6L * fmax);
    // A single layer sits at fs, where the skin depth is the half thickness.
    for (int i = 1; i <= q; ++i) f[i] = q == 1 ? fs : std::pow(10.0L, lo + (i - 1) * (hi - lo) / (q - 1));
    depth[1] = a;
    // At f[1] = fs the depth term equals a, so depth[q+1] is 0; the depths fall from a at index 1
    // down to 0 at index q+1.
    for (int i = 1; i <= q; ++i) depth[q - i + 2] = a - 1 / std::sqrt(b * f[i]);
    const long double h = width * 0.001L;
    int p = nodeNb;
    for (int i = 1; i <= q; ++i) {
        const long double d1 = depth[i], d2 = depth[i + 1];
        // Layer i is the shell between depths d1 and d2, each term being (h − (a − d))·2d; its
        // resistance uses the same scaling as the single resistor and is written in milli units.
        const long double area = (h - (a - d1)) * 2 * d1 - (h - (a - d2)) * 2 * d2;
        const long double r = length * (1 / (cond * 1e6L * area)) * 0.001L;
        const std::string rs = FloatToStrDot(static_cast<double>(r * 1000)) + "m";
        // The first layer joins n1 and n2 directly. Layer i ≥ 2 uses node nodeNb+i−1, with its
        // resistor from n1 and its inductor down to the previous node, so the chain ends at nodeNb
        // (the lossy interconnect passes n2 as nodeNb).
        if (i == 1) {
            run.Element(0, "R_" + name + "_1", " " + Str(n1) + " " + Str(n2) + " " + rs);
            continue;
        }
        p = nodeNb + i - 1;
        run.Element(0, "R_" + name + "_" + Str(i), " " + Str(n1) + " " + Str(p) + " " + rs);
        const long double l = (depth[i - 1] - depth[i]) * 1.2566e-6L / (h + depth[i - 1]) * (length * 0.001L) * 1e9L;
        run.Element(0, "L_" + name + "_" + Str(i), " " + Str(p) + " " + Str(p - 1) + " " +
                                                        FloatToStrDot(static_cast<double>(l)) + "n");
    }
    // The last inner node used, or nodeNb when there is only one layer.
    return p;
}

int WriteSPICEDebyeModel(NetlistRun& run, const std::string& name, int nin, int nout, int nref, int nodeNb, double fmax,
                         double cdc, double tand) {
    const std::string ref = " " + Str(nref) + " ";
    // Without fmax above 1 (1e6 after scaling) or without a positive tand, each end gets half of
    // cdc in pF; NaN inputs also take this path.
    if (!(fmax * 1e6 > 1e6) || !(tand > 0)) {
        const std::string half = FloatToStrDot(cdc / 2) + "p";
        run.Element(0, "C1_" + name, " " + Str(nin) + ref + half);
        run.Element(0, "C2_" + name, " " + Str(nout) + ref + half);
        return nodeNb;
    }
    // n = floor(log10 fmax) + 1 branches per end: fmax 1000 gives 3 + 1 = 4; more than 100 refuses
    // the run.
    const int n = static_cast<int>(std::floor(std::log10(fmax * 1e6) - std::log10(1e6))) + 1;
    if (n > 100) throw NetlistRefusal("the dielectric of " + name + " needs more than 100 branches");
    constexpr double alpha = 0.9, f0 = 1e6;
    // cdc·5e-13 is half of cdc, taken as pF, in farads; cinf and the branch capacitance dc follow
    // from it, tand, n and alpha, and are written back in pF.
    const double cinf = cdc * 5e-13 / (tand * n * alpha + 1);
    const double dc = tand * 2 * alpha * cinf;
    const std::string cinfText = FloatToStrDot(cinf * 1e12) + "p", dcText = FloatToStrDot(dc * 1e12) + "p";
    int p = nodeNb;
    // The input end uses nodes nodeNb+1..nodeNb+n and the output end nodeNb+n+1..nodeNb+2n, so the
    // function returns nodeNb+2n.
    for (const bool input : {true, false}) {
        const std::string end = Str(input ? nin : nout);
        const std::string side = input ? "in" : "out";
        run.Element(0, "Cinf_" + side + "_" + name, " " + end + ref + cinfText);
        for (int k = 1; k <= n; ++k) {
            p = nodeNb + (input ? 0 : n) + k;
            // Branch k uses omega = 2π·10^(k−1)·f0, so its resistor 1/(omega·dc) puts the branch
            // corner there: k = 1 at f0, each following branch one decade higher.
            const double omega = std::pow(10.0, k - 1) * 2 * M_PI * f0;
            run.Element(0, "R" + side + Str(k) + "_" + name, " " + end + " " + Str(p) + " " + FloatToStrDot(1 / (omega * dc)));
            run.Element(0, "C" + side + Str(k) + "_" + name, " " + Str(p) + ref + dcText);
        }
    }
    return p;
}
