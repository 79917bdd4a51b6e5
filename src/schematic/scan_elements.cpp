#include "schematic/scan_elements.h"

#include "schematic/spice_names.h"
#include "schematic/symbol_kinds.h"
#include "schematic/tables.h"

namespace {

std::string WithoutLast4(const std::string& s) { return s.substr(0, s.size() >= 4 ? s.size() - 4 : 0); }

// The inductor's element name as the netlist writes it.
std::string InductorElement(const std::string& name) {
    std::string safe = name;
    MakeSpiceName(safe);
    return safe;
}

}  // namespace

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
    return e.Interconnect ? "I(L_" + e.Name + ")" : "I(" + InductorElement(e.Name) + ")";
}

std::string ScanChargeSignal(const ScanElement& e) {
    if (e.Interconnect) return "I(Vout_" + e.Name + ")-I(Vin_" + e.Name + ")";
    const std::string i = "I(" + InductorElement(e.Name) + ")";
    return i + "-" + i;
}

std::string ScanCompanionFile(const std::string& first, int j) {
    return j <= 1 ? first : WithoutLast4(first) + "_" + std::to_string(j - 1) + ".txt";
}

std::string ScanCurrentFile(const std::string& resultFile) { return WithoutLast4(resultFile) + "_I.txt"; }
std::string ScanChargeFile(const std::string& resultFile) { return WithoutLast4(resultFile) + "_Q.txt"; }

int ScanFileCount(int n) { return n <= 0 ? 0 : (n + ScanSignalsPerFile - 1) / ScanSignalsPerFile; }
