#pragma once
// A bare placed symbol of a kind and name, for tests of the properties tools.
#include "schematic/symbol_kinds.h"
#include "schematic/tables.h"

#include <string>

inline int AddSymbolOfKind(SymbolKindType kind, const std::string& name) {
    std::int32_t err = 0;
    AddSymbol(name, err);
    PlacedSymbol& p = Sch().Symbols[Sch().SymbolCount];
    p.Kind = kind;
    p.SymbolName = name;
    return Sch().SymbolCount;
}
