// Reading a Touchstone file of 20 ports and 2001 points (200,000 lines, RI
// pairs, four a line) into the program's network record, beside the plain
// from_chars pass over the same file and beside scikit-rf's read of it
// (measured once by python3, median of 3; ratio_skrf = ours / scikit-rf's time).
#include "sparam/touchstone/touchstone.h"

#include "python_peer.h"
#include "side_by_side.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

constexpr int Ports = 20, Points = 2001;

const std::string& FilePath() {
    static const std::string path = [] {
        const std::string p =
            (std::filesystem::temp_directory_path() / ("touchstone_read_" + std::to_string(::getpid()) + ".s20p")).string();
        TouchstoneWriteOptions o;
        o.format = TouchstoneOptions::RI;
        const auto value = [](int f, int k) {
            const double a = 0.5 / (1 + (k % 7)), p = 0.01 * f * (1 + k % 5);
            SType v;
            v.freq = 1e6 * f;
            StoreComplex(v, {a * std::cos(p), a * std::sin(p)});
            return v;
        };
        WriteTextFileAtomic(p, TouchstoneNetworkText(Ports, Points, value, o, {"! 20-port benchmark file"}));
        return p;
    }();
    return path;
}

// Seconds of scikit-rf's read (median of 3); 0 when it cannot be had.
double PeerSeconds() {
    static const double seconds = [] {
        const auto figures = bench::PythonFigures(
            "import timeit, warnings\nwarnings.simplefilter('ignore')\nimport numpy\n"
            "for name, kind in (('complex', complex), ('float', float), ('int', int), ('bool', bool)):\n"
            "    if name not in numpy.__dict__: setattr(numpy, name, kind)\n"
            "import skrf\n"
            "t = sorted(timeit.repeat(lambda: skrf.Network('" + FilePath() + "'), number=1, repeat=3))\n"
            "print('seconds', t[1])\n");
        const auto it = figures.find("seconds");
        return it == figures.end() ? 0.0 : it->second;
    }();
    return seconds;
}

void BM_ReadTwentyPortFile(benchmark::State& state) {
    const std::string& path = FilePath();
    const std::int64_t bytes = bench::FileSize(path);
    bench::SideBySide(
        state, bytes,
        [&] { benchmark::DoNotOptimize(ReadTouchstoneNetwork(path, Ports, Points).Values.size()); },
        [&] { benchmark::DoNotOptimize(bench::FromCharsPass(path)); });
    if (const double peer = PeerSeconds(); peer > 0) {
        state.counters["skrf_MB/s"] = static_cast<double>(bytes) / peer / 1e6;
        state.counters["ratio_skrf"] = static_cast<double>(bytes) / state.counters["MB/s"].value / 1e6 / peer;
    }
}
BENCHMARK(BM_ReadTwentyPortFile)->Unit(benchmark::kMillisecond);

}  // namespace
