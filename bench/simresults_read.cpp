// Reading a transient print table of 200,000 rows and 5 signals in ngspice's
// own layout (about 17 MB: index, time and values, each followed by a TAB), the
// file the transient window reads after a long simulation. Runs beside a plain
// from_chars line loop over the same file (see side_by_side.h).
#include "simresults/result_readers.h"

#include "side_by_side.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using namespace bench;

constexpr int kRows = 200000;
constexpr int kSignals = 5;

std::string BenchFile() {
    return (std::filesystem::temp_directory_path() / ("rudevi_bench_simresults_" + std::to_string(getpid()) + ".txt"))
        .string();
}

// A value as ngspice prints it: 7 significant digits, 6 for a negative one.
void Value(std::string& text, double v) {
    char buf[32];
    const int n = std::snprintf(buf, sizeof buf, v < 0 ? "%.5e\t" : "%.6e\t", v);
    text.append(buf, static_cast<std::size_t>(n));
}

void WriteTable(const std::string& path) {
    const std::string blanks(230, ' ');
    std::string text = blanks + "bench circuit\n" + blanks + "Transient Analysis  Sun Dec 13 19:55:20  2026\n";
    const std::string dashes(512, '-');
    text += dashes + "\nIndex   time            v(in)           v(out)          i(vcurrr1)      v(mid)          "
                     "l1#branch       \n" + dashes + "\n";
    for (int i = 0; i < kRows; ++i) {
        text += std::to_string(i) + "\t";
        const double t = i * 1e-11;
        Value(text, t);
        for (int s = 0; s < kSignals; ++s) Value(text, std::sin(2e8 * t * (s + 1)) * std::pow(10.0, -3 * (s % 3)));
        text += "\n";
    }
    std::ofstream(path, std::ios::binary) << text;
}

void BM_PrintTableRead(benchmark::State& state) {
    const std::string path = BenchFile();
    WriteTable(path);
    double total = 0;
    SideBySide(state, FileSize(path),
               [&] {
                   const SimResult r = ReadTranTxtSimuFile(path);
                   if (r.NbPt() != kRows || r.NbSignals() != kSignals) state.SkipWithError("table not read whole");
                   total += r.Signals[kSignals - 1].Values.back();
               },
               [&] { total += FromCharsPass(path); });
    benchmark::DoNotOptimize(total);
    state.SetItemsProcessed(state.iterations() * kRows);
    std::filesystem::remove(path);
}

}  // namespace

BENCHMARK(BM_PrintTableRead)->Unit(benchmark::kMillisecond);
