// Importing a 50,000-line IBIS file (the tables of a real vendor-style file,
// its [End] dropped, repeated) into the component tables, beside a getline pass
// over the same file that reads every word of every line with ParseSpiceReal.
#include "ibis/reader/ibis_reader.h"
#include "schematic/messages.h"
#include "schematic/spice_names.h"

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

std::string MakeFile() {
    const std::string path = (std::filesystem::temp_directory_path() / "rudevi_bench_ibis_read.ibs").string();
    std::ifstream in(std::string(RUDEVI_SOURCE_DIR) + "/tests/ibis/data/ibis_v3_2.ibs");
    std::vector<std::string> table;
    for (std::string line; std::getline(in, line);)
        if (!SameFirstChars(line, "[End]", 5)) table.push_back(line);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (int n = 0; n < TargetLines;)
        for (const std::string& line : table) {
            if (n++ >= TargetLines) break;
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

}  // namespace
