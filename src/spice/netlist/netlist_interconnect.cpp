/*
 * Writes the interconnect part of the netlist. Each interconnect becomes a resistor and an
 * inductor between two zero-volt sensor sources, with half its capacitance to ground at each end.
 * Each lossy interconnect gets a skin-effect ladder and a dielectric network from the passive
 * writers, and the run's node counter is set to the node each of them returns. User sub-circuit
 * symbols write their SPICE lines once per title, with Rpar=/Rser= words split into resistors only
 * in the SPICE dialect.
 */
#include "spice/netlist/netlist_interconnect.h"

#include "schematic/scan_elements.h"
#include "schematic/symbol_kinds.h"
#include "schematic/tables.h"
#include "spice/netlist/netlist_elements.h"
#include "spice/netlist/netlist_passives.h"
#include "spice/netlist/netlist_writer.h"
#include "util/ascii.h"
#include "util/eng_number.h"
#include "util/text_words.h"

#include <cmath>
#include <string>

namespace {

// Visits active symbols in record order and passes each record index, so the element lines follow
// the schematic's order.
template <class F>
void ForEachOfKind(SymbolKindType kind, F&& f) {
    const SchematicState& st = Sch();
    for (const auto& [i, s] : ActiveRecords(st.Symbols, st.SymbolCount))
        if (s.Kind == kind) f(i, s);
}

// Near-field scan wanted (property 13 "1"): the line's current goes into the
// lists, under the names its element lines take.
void AddScanCurrents(NetlistRun& run, int index, const PlacedSymbol& s) {
    // Both signal lists are blank-separated and grow by one entry per line; the flag tells the run
    // that scan currents were asked for.
    if (NetlistRun::Prop(s, 13) != "1") return;
    const ScanElement e{index, true, s.SymbolName};
    run.ScanCurrentsWanted = true;
    run.PrintList += ScanCurrentSignal(e) + " ";
    run.ScanCurrentList += ScanChargeSignal(e) + " ";
}

// Vin_ sits between pin 1 and node w and Vout_ between node v and pin 2; both are zero in DC and
// AC, so they only carry the current entering and leaving the line.
void WriteSensors(NetlistRun& run, int index, const PlacedSymbol& s, int w, int v) {
    run.Element(index, "Vin_" + s.SymbolName, " " + NetlistRun::Node(s, 1) + " " + Str(w) + " DC 0 AC 0");
    run.Element(index, "Vout_" + s.SymbolName, " " + Str(v) + " " + NetlistRun::Node(s, 2) + " DC 0 AC 0");
}

void WriteInterconnect(NetlistRun& run, int index, const PlacedSymbol& s) {
    const std::string& name = s.SymbolName;
    run.Next(NetlistFamily::Interconnect);
    run.Line("* ");
    run.Line("* Interconnect " + name);
    // Three fresh nodes: w after the input sensor, r between the resistor and the inductor, v
    // before the output sensor.
    const int r = run.NewNode(), w = run.NewNode(), v = run.NewNode();
    WriteSensors(run, index, s, w, v);
    run.Element(index, "R_" + name, " " + Str(w) + " " + Str(r) + " " + run.Fmt(s, 1));
    run.Element(index, "L_" + name, " " + Str(r) + " " + Str(v) + " " + UnitValue(run, s, 2, "n"));
    // Property 3 is in pF, half of it at each end. A value with its own scale
    // letter is already in farads and gets no second one.
    const std::string p3 = NetlistRun::Prop(s, 3);
    std::string half;
    // Example: "4" gives half of 4 with "p" appended (2 pF); "4p" gives half of the parsed value
    // with no letter; a parameter text becomes "{expr/2}".
    if (IsNumberText(p3))
        half = FloatToStrDot(ParseEngValue(p3) / 2) + (CarriesScaleLetter(p3) ? "" : "p");
    else
        half = "{" + p3 + "/2}";
    run.Element(index, "C1_" + name, " " + Str(w) + " 0 " + half);
    run.Element(index, "C2_" + name, " " + Str(v) + " 0 " + half);
    AddScanCurrents(run, index, s);
}

void WriteLossyInterconnect(NetlistRun& run, int index, const PlacedSymbol& s) {
    const std::string& name = s.SymbolName;
    run.Next(NetlistFamily::Interconnect);
    run.Line("* ");
    run.Line("* Lossy Interconnect " + name);
    const int v = run.NewNode(), w = run.NewNode(), r = run.NewNode();
    WriteSensors(run, index, s, w, v);
    const auto value = [&s](int k) { return ParseEngValue(s.Props[k]); };
    // The length is the Euclidean distance from the differences of the property pairs (7,6), (9,8)
    // and (11,10).
    const double length = std::sqrt(std::pow(value(7) - value(6), 2) + std::pow(value(9) - value(8), 2) +
                                    std::pow(value(11) - value(10), 2));
    // The skin ladder runs from w to r and gets r as its node base; the node it returns becomes
    // NextFreeNode, and the Debye network numbers its own nodes after it.
    run.NextFreeNode = WriteSPICESkinModel(run, name, w, r, r, length, value(14), value(12), value(17), value(15));
    run.Element(index, "L_" + name, " " + Str(r) + " " + Str(v) + " " + UnitValue(run, s, 2, "n"));
    run.NextFreeNode =
        WriteSPICEDebyeModel(run, name, w, v, 0, run.NextFreeNode, value(17), value(3), value(16));
    AddScanCurrents(run, index, s);
}

// Only lower indices are checked, so the first symbol of a title writes the definition and later
// symbols with that title are skipped.
bool TitleSeenBefore(int index, const std::string& title) {
    const SchematicState& st = Sch();
    for (int j = 1; j < index; ++j) {
        const PlacedSymbol* o = st.Symbols.Get(j);
        if (o && o->Title == title) return true;
    }
    return false;
}

// Rpar=/Rser= value of a word, when its first four letters name it; 0 otherwise.
double ParasiticValue(const std::string& word, const char* key) {
    if (word.size() < 4) return 0;
    for (int i = 0; i < 4; ++i)
        if (AsciiUpper(word[i]) != key[i]) return 0;
    const double v = word.size() > 5 ? ParseEngValue(word.substr(5)) : 0.0;
    return v > 0 ? v : 0;
}

}  // namespace

// Lines other than L or C lines with at least five words come back unchanged. When Rpar/Rser words
// repeat, the last positive value wins, and words after the fourth are not written. Example: "L1 a
// b 10n Rser=2" gives "RserL1 a a_b_L1 2" and "L1 a_b_L1 b 10n".
std::vector<std::string> RewriteParasitics(const std::string& line) {
    const std::string t = TrimLeftBlanks(line);
    if (t.empty() || (AsciiUpper(t[0]) != 'L' && AsciiUpper(t[0]) != 'C') || WordCount(t) < 5) return {line};
    const std::string w1 = NthWord(t, 1), w2 = NthWord(t, 2), w3 = NthWord(t, 3), w4 = NthWord(t, 4);
    double rpar = 0, rser = 0;
    for (int k = 5, n = WordCount(t); k <= n; ++k) {
        const std::string w = NthWord(t, k);
        if (const double v = ParasiticValue(w, "RPAR")) rpar = v;
        if (const double v = ParasiticValue(w, "RSER")) rser = v;
    }
    std::vector<std::string> out;
    if (rpar > 0) out.push_back("Rpar" + w1 + " " + w2 + " " + w3 + " " + FloatToStrDot(rpar));
    if (rser > 0) {
        // The inner node carries the element's name: two elements between the same
        // nodes keep their series resistors apart.
        const std::string m = w2 + "_" + w3 + "_" + w1;
        out.push_back("Rser" + w1 + " " + w2 + " " + m + " " + FloatToStrDot(rser));
        out.push_back(w1 + " " + m + " " + w3 + " " + w4);
    } else {
        out.push_back(w1 + " " + w2 + " " + w3 + " " + w4);
    }
    return out;
}

void WriteSubcircuitInstance(NetlistRun& run, int index, const PlacedSymbol& s) {
    run.Next(NetlistFamily::Subcircuit);
    std::string rest = " ";
    // Every pin's node in pin order; the title then names the sub-circuit being called.
    for (int p = 1; p <= s.PinCount; ++p) rest += NetlistRun::Node(s, p) + " ";
    // An instance name that is no sub-circuit call (X) gets the letter, as the
    // other element names do.
    run.Element(index, NetlistRun::Named('X', s.SymbolName), rest + s.Title);
}

void WriteInterconnectSection(NetlistRun& run) {
    // Plain interconnects come first, then lossy ones, then the sub-circuit definitions.
    ForEachOfKind(skInterco, [&](int i, const PlacedSymbol& s) { WriteInterconnect(run, i, s); });
    ForEachOfKind(skLossyInterco, [&](int i, const PlacedSymbol& s) { WriteLossyInterconnect(run, i, s); });
    bool header = false;
    ForEachOfKind(skUserSubcircuit, [&](int i, const PlacedSymbol& s) {
        // The header comes once, before the first sub-circuit symbol, and is left out inside a
        // sub-circuit body.
        if (!header && !run.SubcircuitBody()) {
            run.Line("* Sub-circuit calls");
            run.Line("*");
        }
        header = true;
        // header is set before this test, so a repeated title still counts as the first symbol for
        // the header.
        if (TitleSeenBefore(i, s.Title)) return;
        std::vector<std::string> lines;
        for (int k = 1; k <= s.SpiceLineCount; ++k) {
            const std::string& l = s.SpiceLines[k];
            if (!run.SpiceDialect()) {
                lines.push_back(l);
                continue;
            }
            for (const std::string& r : RewriteParasitics(l)) lines.push_back(r);
        }
        for (const std::string& l : lines)
            if (SimulatorKeywordText(l).rfind(".subckt", 0) == 0 && WordCount(l) >= 2)
                run.Define(DeckName::Subcircuit, i, NthWord(l, 2));
        run.CopyOutsideLines(lines, "sub-circuit " + s.Title);
    });
}
