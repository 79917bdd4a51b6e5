/*
 * Turns pasted SPICE element lines into placed library symbols. InsertNetlistLines splits each
 * line through the shared word table, maps its first letter to a symbol kind, inserts that symbol
 * at an insert point that moves down per element, and then fills the new record's name, pin names
 * and value properties. InsertNetlistPrompt gives the memo's starting lines, all of which start
 * with '*' and so are skipped on insertion.
 */
#include "spice/netlist/netlist_insertion.h"

#include "schematic/schematic_file.h"
#include "schematic/symbol_kinds.h"
#include "schematic/tables.h"
#include "util/ascii.h"
#include "util/globals.h"
#include "util/text_words.h"

#include <array>

std::vector<std::string> InsertNetlistPrompt() {
    return {"*", "* Paste your SPICE netlist below", "* and click \"Convert into schematics\"", "*"};
}

namespace {

// Only the first letter decides, in either case; -1 marks any other element, and the caller then
// skips the line.
SymbolKindType KindOfElement(char letter) {
    switch (AsciiUpper(letter)) {
    case 'R': return skResistor;
    case 'L': return skInductor;
    case 'C': return skCapacitor;
    case 'K': return skMutual;
    default: return -1;
    }
}

}  // namespace

void InsertNetlistLines(const std::vector<std::string>& lines) {
    SchematicState& s = Sch();
    // Kept within the coordinate range, whatever box the schematic holds.
    s.SymbolInsertPoint = {ClampCoordinate((std::int64_t{s.SchematicBox.x2} + 15) / 10 * 10),
                           ClampCoordinate(s.SchematicBox.y1 / 10 * 10)};
    for (const std::string& full : lines) {
        const std::string line = ShortText(full);
        if (!line.empty() && line[0] == '*') continue;
        SplitLineIntoWords(line);
        // The words are copied at once: inserting a symbol reads files through the
        // same shared word table.
        std::array<std::string, 5> w;
        for (int k = 1; k <= 4; ++k) w[k] = Util().LineWords[k];
        if (w[1].empty()) continue;
        const SymbolKindType kind = KindOfElement(w[1][0]);
        if (kind < 0) continue;
        // The point moves down 25 before each insert, so the first element already lands 25 below
        // the rounded top of the box.
        s.SymbolInsertPoint.y = ClampCoordinate(std::int64_t{s.SymbolInsertPoint.y} + 25);
        const int before = s.SymbolCount;
        InsertSymbolOfKind(kind, rmInsertAtPoint);
        // An unchanged count means no symbol was added; the last record then belongs to an earlier
        // symbol, so the line is dropped before any field is written.
        if (s.SymbolCount <= before) continue;
        PlacedSymbol& p = s.Symbols[s.SymbolCount];
        if (kind == skMutual) {
            p.Props[1] = w[2];
            p.Props[2] = w[3];
            p.Props[3] = w[4];
        } else {
            p.Props[1] = w[4];
        }
        p.SymbolName = w[1];
        // Node words 2 and 3 become pin names 1 and 2; the pin count bounds the loop, so a symbol
        // with fewer pins gets fewer names.
        for (int k = 1; k <= 2 && k <= p.PinCount; ++k) p.Pins[k].Name = "p" + w[k + 1];
    }
}
