// The whole-table passes run on every save and netlist, at the table limits:
// wire merge with contact tidy over 2,500 wires and 512 contacts, and the
// instance-name clash check over 1,024 symbols. Each run starts from the same
// tables (restored outside the timing).
#include "schematic/tables.h"
#include "schematic/wire_merge.h"
#include "spice/netlist/netlist_writer.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Rows and columns of a 50 x 50 grid of pitch 20: wires that continue each
// other, some overlapping halves, points and contacts at junctions and on runs.
void BuildWires() {
    InitSchematicUnit();
    std::int32_t err = 0;
    constexpr int kLines = 50, kPitch = 20;
    int wires = 0, contacts = 0;
    for (int i = 0; wires < MaxWires; ++i) {
        const int line = i % kLines, step = (i / kLines) % kLines, pass = i / (kLines * kLines);
        const int a = step * kPitch, b = a + kPitch + (pass == 0 ? 0 : kPitch / 2), c = line * kPitch;
        if ((i & 1) == 0)
            AddLine(a, c, b, c, err);
        else
            AddLine(c, a, c, b, err);
        ++wires;
        if (i % 5 == 0 && contacts < MaxContacts) AddContact(a, c, err), ++contacts;
    }
}

void BM_MergeOverlappingLines(benchmark::State& state) {
    BuildWires();
    std::vector<SchematicWire> wires;
    std::vector<SchematicContact> contacts;
    for (int i = 1; i <= Sch().WireCount; ++i) wires.push_back(Sch().Wires[i]);
    for (int i = 1; i <= Sch().ContactCount; ++i) contacts.push_back(Sch().Contacts[i]);
    for (auto _ : state) {
        state.PauseTiming();
        for (size_t i = 0; i < wires.size(); ++i) Sch().Wires[int(i) + 1] = wires[i];
        for (size_t i = 0; i < contacts.size(); ++i) Sch().Contacts[int(i) + 1] = contacts[i];
        state.ResumeTiming();
        std::int32_t count = 0;
        MergeOverlappingLines(count);
        benchmark::DoNotOptimize(count);
    }
    state.counters["wires"] = double(wires.size());
    state.counters["contacts"] = double(contacts.size());
}
BENCHMARK(BM_MergeOverlappingLines)->Unit(benchmark::kMillisecond);

void BM_FindDuplicateNames(benchmark::State& state) {
    InitSchematicUnit();
    std::int32_t err = 0;
    for (int i = 0; i < MaxSymbols; ++i) {
        AddSymbol("S", err);
        // Mostly distinct names, one in sixteen repeats an earlier one.
        Sch().Symbols[Sch().SymbolCount].SymbolName = "R" + std::to_string(i % 16 == 0 ? i / 3 : i);
    }
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 1; i <= Sch().SymbolCount; ++i) Sch().Symbols[i].Active = 1;
        state.ResumeTiming();
        benchmark::DoNotOptimize(FindDuplicateNames());
    }
    state.counters["symbols"] = Sch().SymbolCount;
}
BENCHMARK(BM_FindDuplicateNames)->Unit(benchmark::kMillisecond);

}  // namespace
