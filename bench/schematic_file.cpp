// Reading and writing a schematic of 1,000 symbols and 2,500 wires (about 540 KB),
// each beside its reference on the same file in the same run: a getline + strtod
// loop over every line for reading, a stream write of the same text and a rename
// for writing. The counters give the throughput in bytes per second; "ratio" is
// the time of the program's path over the reference's.
#include "schematic/schematic_file.h"
#include "schematic/symbol_kinds.h"
#include "schematic/tables.h"
#include "util/clock.h"
#include "util/file_io.h"
#include "util/ui_port.h"
#include "silent_port.h"
#include "side_by_side.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using namespace bench;

constexpr int kColumns = 40, kRows = 25, kPitch = 60;

std::string BenchFile(const char* tag) {
    return (std::filesystem::temp_directory_path() /
            ("rudevi_bench_sch_" + std::string(tag) + std::to_string(getpid()) + ".sch"))
        .string();
}

// Resistors with their titles, values, pictures and SPICE lines, grounds and node
// labels among them, row and column links, stubs at contacts and a few texts.
void BuildSchematic() {
    InitSchematicUnit();
    std::int32_t err = 0;
    for (int i = 0; i < kColumns * kRows; ++i) {
        const int x = (i % kColumns) * kPitch, y = (i / kColumns) * kPitch;
        AddSymbol("R" + std::to_string(i + 1), err);
        const int s = Sch().SymbolCount;
        PlacedSymbol& p = Sch().Symbols[s];
        p.Box = p.Rect = {x - 5, y - 5, x + 25, y + 5};
        p.Title = "R" + std::to_string(i + 1);
        p.TitleX = x;
        p.TitleY = y - 8;
        p.Colour = 'r';
        p.Vis = 3;
        if (i % 100 == 0) {
            p.Kind = skGround;
            AddPin(s, x, y, '-', "g", err);
        } else {
            p.Kind = skResistor;
            p.Props[1] = std::to_string(i % 90 + 10) + "k";
            p.Props[2] = "0.1%";
            AddPin(s, x, y, '-', "a", err);
            AddPin(s, x + 20, y, '+', "b", err);
            for (int k = 0; k < 4; ++k) AddFigureLine(s, x + 5 * k, y - 2, x + 5 * k + 5, y + 2, err);
            p.SpiceLineCount = 1;
            p.SpiceLines[1] = "* tolerance 0.1% tc1=1.5e-4";
        }
    }
    // Each resistor's right pin joined to the next one's left pin along the row,
    // a drop from every pin into a bus under the row, contacts where drops meet it.
    for (int w = 0; w < MaxWires; ++w) {
        const int i = w / 3, x = (i % kColumns) * kPitch, y = (i / kColumns) * kPitch;
        switch (w % 3) {
        case 0: AddLine(x + 20, y, x + kPitch, y, err); break;
        case 1: AddLine(x, y, x, y + 20, err); break;
        default: AddLine(x, y + 20, x + kPitch, y + 20, err); break;
        }
        if (w % 3 == 1 && i < MaxContacts) AddContact(x, y + 20, err);
    }
    for (int i = 0; i < 20; ++i) AddText(i * 100, -40, "* note " + std::to_string(i), err);
}

// Writes the bench schematic once per process and returns its path and size.
const std::string& SchematicPath() {
    static const std::string path = [] {
        SetNowDateTimeSource([] { return std::string("01/01/2026 00:00:00"); });
        BuildSchematic();
        const std::string p = BenchFile("in");
        std::ofstream(p, std::ios::binary) << SchematicFileText(p);
        std::atexit([] { std::filesystem::remove(BenchFile("in")); });
        return p;
    }();
    return path;
}

void BM_SchematicRead(benchmark::State& state, bool fromChars) {
    SilentPort port;
    UserPort* previous = SetUi(&port);
    const std::string& path = SchematicPath();
    double sink = 0;
    SideBySide(
        state, FileSize(path),
        [&] {
            if (!ParseSchematicFile(path, rmOpen)) state.SkipWithError("the schematic did not load");
        },
        [&] { sink += fromChars ? FromCharsPass(path) : GetlineStrtodPass(path); }, [] { InitSchematicUnit(); });
    benchmark::DoNotOptimize(sink);
    state.counters["symbols"] = Sch().SymbolCount;
    state.counters["wires"] = Sch().WireCount;
    SetUi(previous);
}
BENCHMARK_CAPTURE(BM_SchematicRead, vs_getline_strtod, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SchematicRead, vs_from_chars, true)->Unit(benchmark::kMillisecond);

// withMerge: the Save command (wire merge, purge, box, text, file); otherwise the
// text and the file only.
void BM_SchematicWrite(benchmark::State& state, bool withMerge) {
    SilentPort port;
    UserPort* previous = SetUi(&port);
    const std::string& in = SchematicPath();
    InitSchematicUnit();
    ParseSchematicFile(in, rmOpen);
    const std::string out = BenchFile("out"), ref = BenchFile("ref");
    const std::string text = SchematicFileText(out);
    SideBySide(
        state, static_cast<std::int64_t>(text.size()),
        [&] {
            if (withMerge) WriteSchematicFile(out);
            else WriteTextFileAtomic(out, SchematicFileText(out));
        },
        [&] { StreamWriteRename(text, ref); });
    std::filesystem::remove(out);
    std::filesystem::remove(ref);
    SetUi(previous);
}
BENCHMARK_CAPTURE(BM_SchematicWrite, save_with_merge, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SchematicWrite, text_and_file, false)->Unit(benchmark::kMillisecond);

}  // namespace
