// Reading a Touchstone file of 20 ports and 2001 points (200,000 lines, RI
// pairs, four a line) into the program's network record, beside the plain
// from_chars pass over the same file, and beside scikit-rf's read of it in a
// python3 peer kept running (the two alternate repetition by repetition; ratio
// is the median of the per-pair ratios, ours over the other's).
//
// And the reader's peak memory on a one-port file of 2,000,000 points: the
// bytes held at once during the read (every allocation counted by the
// replaced operator new), when the reader keeps the 4001 points of the
// S-parameter tools and when it keeps them all.
#include "sparam/data/sparam_matrix.h"
#include "sparam/touchstone/touchstone.h"

#include "held_bytes.h"
#include "python_peer.h"
#include "side_by_side.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include <malloc.h>
#include <unistd.h>


namespace {

constexpr int Ports = 20, Points = 2001;

// A file of the temporary folder, removed when the program ends.
std::string TempPath(const std::string& name, int ports) {
    static struct Files {
        std::vector<std::string> paths;
        ~Files() {
            for (const std::string& p : paths) std::filesystem::remove(p);
        }
    } files;
    files.paths.push_back((std::filesystem::temp_directory_path() /
                           (name + "_" + std::to_string(::getpid()) + ".s" + std::to_string(ports) + "p"))
                              .string());
    return files.paths.back();
}

const std::string& FilePath() {
    static const std::string path = [] {
        const std::string p = TempPath("touchstone_read", Ports);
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

// scikit-rf reading the same file, in a python3 peer kept running beside.
bench::PythonPeer& Peer() {
    static bench::PythonPeer peer(
        "import warnings\nwarnings.simplefilter('ignore')\nimport numpy\n"
        "for name, kind in (('complex', complex), ('float', float), ('int', int), ('bool', bool)):\n"
        "    if name not in numpy.__dict__: setattr(numpy, name, kind)\n"
        "import skrf\n"
        // The case answers the number of frequencies read: the peer passes back
        // numbers only, not the network object.
        "cases = {'read': lambda: len(skrf.Network('" + FilePath() + "').f)}\n");
    return peer;
}

void BM_ReadTwentyPortFile(benchmark::State& state) {
    const std::string& path = FilePath();
    const std::int64_t bytes = bench::FileSize(path);
    bench::SideBySide(
        state, bytes,
        [&] { benchmark::DoNotOptimize(ReadTouchstoneNetwork(path, Ports, Points).Values.size()); },
        [&] { benchmark::DoNotOptimize(bench::FromCharsPass(path)); });
}
BENCHMARK(BM_ReadTwentyPortFile)->Unit(benchmark::kMillisecond);

// The same read alternately with scikit-rf's, repetition by repetition.
void BM_ReadTwentyPortFileBesideScikitRf(benchmark::State& state) {
    const std::string& path = FilePath();
    const bench::Pairs pairs = bench::Alternate(
        state, [&] { benchmark::DoNotOptimize(ReadTouchstoneNetwork(path, Ports, Points).Values.size()); },
        [&] {
            const std::vector<double> answer = Peer().Call("read");
            // A peer that read another number of points did not read the same file.
            return answer.size() == 2 && answer[1] == Points ? answer[0] : -1.0;
        });
    bench::ReportPairs(state, pairs, "skrf");
}
BENCHMARK(BM_ReadTwentyPortFileBesideScikitRf)->Unit(benchmark::kMillisecond)->Iterations(5);

constexpr int BigPoints = 2000000;

// A one-port file of 2,000,000 points, RI pairs, frequencies in kHz.
const std::string& BigFilePath() {
    static const std::string path = [] {
        const std::string p = TempPath("touchstone_big", 1);
        std::FILE* out = std::fopen(p.c_str(), "w");
        std::fputs("! one-port of 2000000 points\n# KHZ S RI R 50\n", out);
        for (int f = 1; f <= BigPoints; ++f)
            std::fprintf(out, "%d %.4f %.4f\n", f, 0.5 * std::cos(1e-4 * f), -0.5 * std::sin(1e-4 * f));
        std::fclose(out);
        return p;
    }();
    return path;
}

// Peak bytes held while the reader keeps at most range(0) points.
void BM_PeakMemoryTwoMillionPoints(benchmark::State& state) {
    const std::string& path = BigFilePath();
    const int keep = static_cast<int>(state.range(0));
    std::size_t peak = 0;
    int kept = 0;
    for (auto _ : state) {
        bench::peakBytes = bench::heldBytes.load();
        const std::size_t before = bench::heldBytes.load();
        {
            const TouchstoneNetwork t = ReadTouchstoneNetwork(path, 1, keep);
            kept = t.Points();
        }
        peak = bench::peakBytes.load() - before;
    }
    const double fileBytes = static_cast<double>(bench::FileSize(path));
    // What the kept points take: a frequency and one value of three doubles each.
    const double keptBytes = static_cast<double>(kept) * (sizeof(double) + sizeof(SType));
    state.counters["file_MB"] = fileBytes / 1e6;
    state.counters["kept_points"] = kept;
    state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
    state.counters["peak_per_file"] = static_cast<double>(peak) / fileBytes;
    state.counters["peak_per_kept"] = static_cast<double>(peak) / keptBytes;
}
BENCHMARK(BM_PeakMemoryTwoMillionPoints)->Arg(SParamMatrixMaxFreq)->Arg(BigPoints)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
