// Node extraction of a schematic filled to the table limits for wires: 1,000
// symbols (resistors in a 40 x 25 grid, with grounds and node labels among them)
// and 2,500 wires (row and column links, stubs at contacts, slanted tails).
#include "schematic/extraction.h"
#include "schematic/symbol_kinds.h"
#include "schematic/tables.h"
#include "schematic/undo_naming.h"
#include "util/ui_port.h"
#include "silent_port.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kColumns = 40, kRows = 25, kPitch = 60;

void BuildSchematic() {
    InitSchematicUnit();
    std::int32_t err = 0;
    for (int i = 0; i < kColumns * kRows; ++i) {
        const int x = (i % kColumns) * kPitch, y = (i / kColumns) * kPitch;
        AddSymbol("S", err);
        const int s = Sch().SymbolCount;
        PlacedSymbol& p = Sch().Symbols[s];
        p.Box = p.Rect = {x - 5, y - 5, x + 25, y + 5};
        if (i % 100 == 0) {
            p.Kind = skGround;
            AddPin(s, x, y, '?', "g", err);
        } else if (i % 100 == 50) {
            p.Kind = skNodeArrow;
            p.Props[1] = NumberedName("n", i % 7);
            AddPin(s, x, y, '?', "a", err);
        } else {
            p.Kind = skResistor;
            AddPin(s, x, y, '?', "a", err);
            AddPin(s, x + 20, y, '?', "b", err);
        }
    }
    int wires = 0;
    auto line = [&](int x1, int y1, int x2, int y2) {
        if (wires < MaxWires) AddLine(x1, y1, x2, y2, err), ++wires;
    };
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c + 1 < kColumns; ++c) line(c * kPitch + 20, r * kPitch, (c + 1) * kPitch, r * kPitch);
    for (int r = 0; r + 1 < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) line(c * kPitch, r * kPitch, c * kPitch, (r + 1) * kPitch);
    for (int i = 0; wires < MaxWires; ++i) {
        const int x = (i % (kColumns - 1)) * kPitch + 40, y = (i / (kColumns - 1)) * kPitch;
        if (i < MaxContacts) {
            line(x, y, x, y + 30);  // a stub joined to the row link at a contact
            AddContact(x, y, err);
        } else {
            line(x, y + 30, x + 10, y + 40);
        }
    }
}

void BM_ExtractCircuit(benchmark::State& state) {
    SilentPort port;
    UserPort* previous = SetUi(&port);
    BuildSchematic();
    for (auto _ : state) {
        ExtractCircuit();
        benchmark::DoNotOptimize(Sch().NodeCount);
    }
    state.counters["symbols"] = Sch().SymbolCount;
    state.counters["wires"] = Sch().WireCount;
    state.counters["nodes"] = Sch().NodeCount;
    SetUi(previous);
}
BENCHMARK(BM_ExtractCircuit)->Unit(benchmark::kMillisecond);

}  // namespace
