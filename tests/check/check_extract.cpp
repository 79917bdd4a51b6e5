// rudevi-check sch extract IN.sch
// Reads the schematic, extracts its nodes and runs the floating checks. Prints:
//   one line per symbol pin:  symbol-index pin-index node
//   one line per node:        node name            (0 to NodeCount)
//   any message box of the extraction:  box TEXT
// and, when the schematic holds a symbol:
//   lines COUNT code ERR    (floating wires and lonely labels; ERR 13 when any)
//   nodes COUNT             (floating pins)
//   ground yes|no
//   the status text the main window's floating check shows
#include "check.h"

#include "schematic/extraction.h"
#include "schematic/schematic_file.h"
#include "schematic/tables.h"
#include "util/ui_port.h"

#include <iostream>
#include <string>

namespace {

// The main window's wording of the two checks.
std::string FloatingReport(std::int32_t lines, std::int32_t nodes, bool noGround) {
    std::string text = lines > 0 ? "Warning : " + std::to_string(lines) + " line(s) floating."
                                 : std::string("Verification completed. No floating line in this design.");
    text += nodes > 0 ? " Warning : " + std::to_string(nodes) + " node(s) floating."
                      : std::string(" No floating node in this design.");
    if (noGround) text += " Warning : No ground node.";
    return ShortText(text);
}

int Extract(const std::string& in) {
    RecordingUserPort port;
    UserPort* previous = SetUi(&port);
    ParseSchematicFile(in, rmOpen);
    const std::string loaded = port.status[0].empty() ? std::string() : port.status[0].back();
    if (!port.boxes.empty() || loaded.rfind("Error loading ", 0) == 0) {
        SetUi(previous);
        for (const auto& box : port.boxes) std::cerr << "rudevi-check: " << box.text << "\n";
        std::cerr << "rudevi-check: " << loaded << "\n";
        return 1;
    }
    port.Clear();
    ExtractCircuit();
    const SchematicState& s = Sch();
    std::int32_t lineErr = 0, lines = 0, nodes = 0;
    bool found = false, noGround = false;
    const bool check = s.SymbolCount > 0;
    if (check) {
        CheckFloatingLines(lineErr, lines);
        CheckFloatingNodes(found, noGround, nodes);
    }
    SetUi(previous);

    for (int i = 1; i <= s.SymbolCount; ++i) {
        const PlacedSymbol& p = s.Symbols[i];
        for (int k = 1; k <= p.PinCount; ++k) std::cout << i << " " << k << " " << p.Pins[k].Node << "\n";
    }
    for (int n = 0; n <= s.NodeCount; ++n) std::cout << n << " " << s.NodeNames[n].Name << "\n";
    for (const auto& box : port.boxes) std::cout << "box " << box.text << "\n";
    if (check) {
        std::cout << "lines " << lines << " code " << lineErr << "\n";
        std::cout << "nodes " << nodes << "\n";
        std::cout << "ground " << (noGround ? "no" : "yes") << "\n";
        std::cout << FloatingReport(lines, nodes, noGround) << "\n";
    }
    return 0;
}

const CheckRegistrar registrar("sch extract", "sch extract IN", [](const CheckArgs& args) {
    if (args.size() == 1) return Extract(args[0]);
    return CheckUsageError("usage: sch extract IN");
});

}  // namespace
