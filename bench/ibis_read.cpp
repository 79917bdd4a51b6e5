// Importing a 50,000-line IBIS file (the tables of a real vendor-style file,
// its [End] dropped, repeated) into the component tables, beside a getline pass
// over the same file that reads every word of every line with ParseSpiceReal.
//
// And the import's peak memory on files two and twenty times longer (100,000
// and 1,000,000 lines, every line decoded): the bytes held at once, every
// allocation counted by the replaced operator new, against the file's size.
//
// And the import of a file of 50,000 pins whose models the file never
// defines: all pins naming one model, or each its own (50,000 notices of
// missing models), which must cost about the same.
#include "ibis/reader/ibis_reader.h"
#include "schematic/messages.h"
#include "schematic/spice_names.h"

#include "held_bytes.h"
#include "side_by_side.h"
#include "silent_port.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int TargetLines = 50000;

std::string MakeFile(int targetLines = TargetLines, const char* name = "rudevi_bench_ibis_read.ibs") {
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    std::ifstream in(std::string(RUDEVI_SOURCE_DIR) + "/tests/ibis/data/ibis_v3_2.ibs");
    std::vector<std::string> table;
    for (std::string line; std::getline(in, line);)
        if (!SameFirstChars(line, "[End]", 5)) table.push_back(line);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (int n = 0; n < targetLines;)
        for (const std::string& line : table) {
            if (n++ >= targetLines) break;
            out << line << '\n';
        }
    return path;
}

// The reference: every line through getline, every blank-separated word through ParseSpiceReal.
double GetlineParseSpiceRealPass(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    double sum = 0;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        for (std::string w; words >> w;) {
            double v = 0;
            bool ok = false;
            ParseSpiceReal(w, v, ok, -1e300, 1e300, 0);
            sum += v;
        }
    }
    return sum;
}

void BM_IbisRead50000Lines(benchmark::State& state) {
    static const std::string path = MakeFile();
    SilentPort port;
    UserPort* previous = SetUi(&port);
    IbisDocument doc;
    bench::SideBySide(
        state, bench::FileSize(path),
        [&] {
            ImportIbisCommand(path, doc);
            benchmark::DoNotOptimize(doc.Lines.size());
        },
        [&] { benchmark::DoNotOptimize(GetlineParseSpiceRealPass(path)); });
    SetUi(previous);
}
BENCHMARK(BM_IbisRead50000Lines)->Unit(benchmark::kMillisecond);

void BM_IbisImportPeakMemory(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    const std::string path = MakeFile(lines, lines == 2 * TargetLines ? "rudevi_bench_ibis_100k.ibs" : "rudevi_bench_ibis_long.ibs");
    SilentPort port;
    UserPort* previous = SetUi(&port);
    std::size_t peak = 0;
    for (auto _ : state) {
        IbisDocument doc;
        const std::size_t before = bench::heldBytes.load();
        bench::peakBytes = before;
        ImportIbisCommand(path, doc);
        peak = bench::peakBytes.load() - before;
    }
    SetUi(previous);
    const double fileBytes = static_cast<double>(bench::FileSize(path));
    state.counters["file_MB"] = fileBytes / 1e6;
    state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
    state.counters["peak_per_file"] = static_cast<double>(peak) / fileBytes;
}
BENCHMARK(BM_IbisImportPeakMemory)->Arg(2 * TargetLines)->Arg(20 * TargetLines)->Unit(benchmark::kMillisecond)->Iterations(1);

constexpr int MissingModelPins = 50000;

// A [Pin] list of 50,000 pins whose models are not defined: one model for all,
// or one model per pin.
std::string MakeMissingModelsFile(bool distinct) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              (distinct ? "rudevi_bench_ibis_distinct.ibs" : "rudevi_bench_ibis_one.ibs"))
                                 .string();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "[IBIS Ver] 3.2\n[Component] PINS\n[Pin] signal model\n";
    for (int p = 1; p <= MissingModelPins; ++p)
        out << p << " S" << p << " m" << (distinct ? p : 1) << '\n';
    out << "[End]\n";
    return path;
}

void BM_IbisImport50000PinsOfMissingModels(benchmark::State& state) {
    const bool distinct = state.range(0) != 0;
    const std::string path = MakeMissingModelsFile(distinct);
    SilentPort port;
    UserPort* previous = SetUi(&port);
    std::size_t notices = 0;
    for (auto _ : state) {
        IbisDocument doc;
        ImportIbisCommand(path, doc);
        notices = doc.ModelNotices.size();
    }
    SetUi(previous);
    state.counters["notices"] = static_cast<double>(notices);
    state.SetLabel(distinct ? "a model per pin" : "one model");
}
BENCHMARK(BM_IbisImport50000PinsOfMissingModels)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
