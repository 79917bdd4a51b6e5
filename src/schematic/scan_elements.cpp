/*
 * Lists the symbols treated as scan elements and builds the signal expressions and print-file
 * names that the netlist writer and the result reader share. Inductor names depend on counting
 * active inductors in table order, so ScanCurrentSignal and ScanChargeSignal take their names from
 * InductorElementName.
 */
#include "schematic/scan_elements.h"

#include "schematic/spice_names.h"
#include "schematic/symbol_kinds.h"
#include "schematic/tables.h"

#include <algorithm>

namespace {

// For example, "res.txt" gives "res"; a text shorter than four characters gives an empty string.
std::string WithoutLast4(const std::string& s) { return s.substr(0, s.size() >= 4 ? s.size() - 4 : 0); }

}  // namespace

std::string InductorElementName(int slot) {
    const SchematicState& st = Sch();
    int counter = 0;
    // The count runs over slots 1..slot and includes the slot's own inductor. For example, with
    // inductors in slots 2 and 5, slot 5 gives counter 2. A slot beyond SymbolCount counts every
    // active inductor.
    for (const auto& [i, s] : ActiveRecords(st.Symbols, std::min(slot, st.SymbolCount)))
        if (s.Kind == skInductor) ++counter;
    // A slot outside 1..SymbolCount passes an empty instance name to CountedElementName.
    const PlacedSymbol* inductor = slot >= 1 && slot <= st.SymbolCount ? st.Symbols.Get(slot) : nullptr;
    return CountedElementName('L', inductor ? inductor->SymbolName : std::string(), counter);
}

std::vector<ScanElement> ScanElementList() {
    std::vector<ScanElement> list;
    const SchematicState& st = Sch();
    for (const auto& [i, s] : ActiveRecords(st.Symbols, st.SymbolCount))
        if (s.Kind == skInductor && s.Props[2] == "scan" && list.size() < MaxScanElements)
            list.push_back({i, false, s.SymbolName});
    for (const auto& [i, s] : ActiveRecords(st.Symbols, st.SymbolCount))
        if (s.Kind == skInterco && list.size() < MaxScanElements) list.push_back({i, true, s.SymbolName});
    return list;
}

std::string ScanCurrentSignal(const ScanElement& e) {
    return "I(" + (e.Interconnect ? NetlistName("L_" + e.Name) : InductorElementName(e.Slot)) + ")";
}

std::string ScanChargeSignal(const ScanElement& e) {
    if (e.Interconnect) return "I(" + NetlistName("Vout_" + e.Name) + ")-I(" + NetlistName("Vin_" + e.Name) + ")";
    const std::string i = "I(" + InductorElementName(e.Slot) + ")";
    // For an inductor the expression subtracts its current from itself, so it names a signal whose
    // value is always zero.
    return i + "-" + i;
}

std::string ScanCompanionFile(const std::string& first, int j) {
    // For example, first = "scan.txt" with j = 3 gives "scan_2.txt"; a j of 1 or less, including 0
    // or a negative j, returns first.
    return j <= 1 ? first : WithoutLast4(first) + "_" + std::to_string(j - 1) + ".txt";
}

std::string ScanCurrentFile(const std::string& resultFile) { return WithoutLast4(resultFile) + "_I.txt"; }
std::string ScanChargeFile(const std::string& resultFile) { return WithoutLast4(resultFile) + "_Q.txt"; }

// For example, n = 30 gives (30 + 29) / 30 = 1 file, and n = 31 gives 2.
int ScanFileCount(int n) { return n <= 0 ? 0 : (n + ScanSignalsPerFile - 1) / ScanSignalsPerFile; }
