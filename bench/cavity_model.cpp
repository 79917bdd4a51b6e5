// The cavity model of the default plane (100 mm x 100 mm, 51 x 51 modes, 100
// frequencies) seen from two ports, beside numpy's evaluation of the same modal
// sum (bench/cavity_model_numpy.py, timed by itself over 20 runs and read once);
// and the load of a measured two-port of 10010 points with its kind conversions.
#include "interconnect/cavity/cavity_files.h"
#include "interconnect/cavity/cavity_model.h"
#include "util/file_io.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// The numpy reference's median time in milliseconds; 0 when python3 or numpy is missing.
double NumpyMilliseconds() {
    static const double ms = [] {
        const std::string command = std::string("/usr/bin/python3 ") + RUDEVI_CAVITY_NUMPY + " 20 2>/dev/null";
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return 0.0;
        double value = 0;
        if (std::fscanf(pipe, "%lf", &value) != 1) value = 0;
        pclose(pipe);
        return value;
    }();
    return ms;
}

void BM_CavityDefaultTwoPorts(benchmark::State& state) {
    const CavityParameters p = ReadCavityParameters(CavityTexts{});
    const std::vector<CavityPort> ports{{0.025, 0.03, 0.001}, {0.07, 0.06, 0.002}};
    CavityResults r;
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        ComputeCavity(p, ports, r);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        benchmark::DoNotOptimize(r.Z.At(1, 1).Mag);
    }
    const double ours = seconds * 1e3 / static_cast<double>(state.iterations());
    const double numpy = NumpyMilliseconds();
    state.counters["ours_ms"] = ours;
    state.counters["numpy_ms"] = numpy;
    state.counters["numpy_over_ours"] = ours > 0 ? numpy / ours : 0;
}
BENCHMARK(BM_CavityDefaultTwoPorts)->Unit(benchmark::kMillisecond);

void BM_CavityMeasurementLoad(benchmark::State& state) {
    const std::string path = (std::filesystem::temp_directory_path() / "bench_cavity_meas.s2p").string();
    std::string text = "# HZ S RI R 50\n";
    for (int h = 1; h <= CavityMaxPoints; ++h)
        text += std::to_string(1e6 * h) + " 0.5 -0.1 0.01 0.2 0.01 0.2 0.4 -0.3\n";
    WriteTextFileAtomic(path, text);
    CavityMeasurement m;
    for (auto _ : state) {
        ReadCavityMeasFile(path, m);
        benchmark::DoNotOptimize(m.Z.At(4, CavityMaxPoints).Mag);
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_CavityMeasurementLoad)->Unit(benchmark::kMillisecond);

}  // namespace
