#pragma once
// Scan elements placed in the schematic and print tables written as ngspice
// writes them, for the tests of the dipole model.
#include "schematic/symbol_kinds.h"
#include "schematic/tables.h"

#include <cctype>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

inline int Place(SymbolKindType kind, const std::string& name, const std::map<int, std::string>& props, bool active = true) {
    std::int32_t err = 0;
    AddSymbol(name, err);
    PlacedSymbol& s = Sch().Symbols[Sch().SymbolCount];
    s.Kind = kind;
    s.Active = active ? 1 : 0;
    for (const auto& [k, v] : props) s.Props[k] = v;
    return Sch().SymbolCount;
}

// A print table as ngspice writes it: titles in lower case cut to 15
// characters, TAB-ended values.
inline std::string PrintTable(const std::vector<std::string>& titles, const std::vector<double>& time,
                       const std::vector<std::vector<double>>& columns) {
    std::string t = "  circuit\n  Transient Analysis\n------\nIndex   time            ";
    for (std::string s : titles) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        s = s.substr(0, 15);
        t += s + std::string(16 - s.size(), ' ');
    }
    t += "\n------\n";
    char buf[64];
    for (std::size_t i = 0; i < time.size(); ++i) {
        t += std::to_string(i) + "\t";
        std::snprintf(buf, sizeof buf, "%.9e\t", time[i]);
        t += buf;
        for (const auto& c : columns) {
            std::snprintf(buf, sizeof buf, "%.9e\t", c[i]);
            t += buf;
        }
        t += "\n";
    }
    return t;
}

