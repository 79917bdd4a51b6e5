// The cavity model of the default plane (100 mm x 100 mm, 51 x 51 modes, 100
// frequencies) seen from two ports, beside numpy's evaluation of the same modal
// sum (bench/cavity_model_numpy.py in a python3 peer kept running), the two
// alternating repetition by repetition: counters ms, numpy_ms (medians) and
// ratio (the median of the per-pair ratios, ours over numpy's); and the load of
// a measured two-port of 10010 points with its kind conversions.
#include "interconnect/cavity/cavity_files.h"
#include "interconnect/cavity/cavity_model.h"
#include "util/file_io.h"

#include "python_peer.h"
#include "side_by_side.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

void BM_CavityDefaultTwoPorts(benchmark::State& state) {
    const CavityParameters p = ReadCavityParameters(CavityTexts{});
    const std::vector<CavityPort> ports{{0.025, 0.03, 0.001}, {0.07, 0.06, 0.002}};
    CavityResults r;
    static bench::PythonPeer numpy(std::string("import importlib.util\n"
                                               "spec = importlib.util.spec_from_file_location('cavity', '") +
                                   RUDEVI_CAVITY_NUMPY +
                                   "')\nm = importlib.util.module_from_spec(spec)\nspec.loader.exec_module(m)\n"
                                   "ports = [(0.025, 0.03, 0.001), (0.07, 0.06, 0.002)]\n"
                                   "cases = {'cavity': lambda: m.cavity_z(ports)[1][0, 0, 0]}\n");
    const bench::Pairs pairs = bench::Alternate(
        state,
        [&] {
            ComputeCavity(p, ports, r);
            benchmark::DoNotOptimize(r.Z.At(1, 1).Mag);
        },
        [&] { return numpy.Seconds("cavity"); });
    bench::ReportPairs(state, pairs, "numpy");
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
