#pragma once
// The ICEM-CE emission model of an extracted schematic as XML markup (root
// element "Cemodel"): a header, the terminals (leads), a validity domain, the
// passive distribution network (PDN) as a SPICE3 netlist of the resistors,
// capacitors and inductors, and the internal activity (IA) as one pulsed
// current sub-circuit per current source. Everything here is a function of the
// schematic tables (read after ExtractCircuit) and of the header texts the
// window's fields hold; nothing is written to the schematic.
#include "schematic/tables.h"
#include "util/xml_text.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

struct CemlHeader {
    std::string FileName, Version, Author, Dut, Date, ValidVdd, FreqRange, Notes;
};

// The start texts of the header fields: the schematic's file name without its
// folder, version "1.0", the program's author line, the same name as device
// under test, the supply of validity as "0.00" with at least 4 characters, the
// range "1MHz - 3GHz" and the notes placeholder. Date is left empty.
CemlHeader DefaultCemlHeader(const std::string& schematicFile, double vdd);

// The name the save dialog proposes: the file name with its extension replaced
// by ".CEML" (added when it has none).
std::string CemlProposedName(const std::string& fileName);

// The save dialog's filter.
inline constexpr const char* CemlSaveFilter =
    "CEML File (*.CEML)|*.CEML|CIML File (*.CIML)|*.CIML|XML File (*.XML)|*.XML|all files (*.*)|*.*";

// Columns of the symbol grid: "slot - title", instance name, pin names, pin
// nodes, and the export marker ("Ext. term.", "Int. term.", "PDN", "IA").
using CemlGridRow = std::array<std::string, 5>;
inline constexpr int CemlGridMaxRows = 1024;  // the title row included

// The grid rows of symbols 1..SymbolCount that fit under the title row (row i
// holds symbol i, at most 1023 of them); the marker column is left empty.
std::vector<CemlGridRow> CemlSymbolRows(const SchematicState& s);

struct CemlMarkup {
    std::vector<std::string> Lines;
    // The marker of each exported symbol, by its slot.
    std::vector<std::pair<int, std::string>> Markers;
    // Node numbers of the four terminals (0 when missing) and the ground id.
    int EtPo = 0, EtGn = 0, ItPo = 0, ItGn = 0, Ground = 0;
};

// The markup, one text line per entry. Every inserted text is escaped for XML
// (& < > " ') and given as UTF-8 (a byte sequence that is not UTF-8 is read as
// Latin-1; control characters that XML cannot carry are dropped). Ground, node
// 0 of the schematic, is written in the PDN netlist as the node that the PDN
// lead declares as Ground_id (NodeCount + 1).
CemlMarkup BuildCemlMarkup(const SchematicState& s, const CemlHeader& h);

