// The cross-section solver at its worst case (eight lines of 99 segments, with
// the ground plane) beside numpy evaluating the same double sums over the same
// meshes, pair of points by pair of points; and a 100-point sweep of the strip
// width of the default three-line N-parallel-microstrip case.
#include "interconnect/lines/cross_section_solver.h"
#include "interconnect/lines/rlcg_line.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kLines = 8;
constexpr double kFreq = 1e10;  // 99 panel segments on 10 mm at er 4.5
constexpr double kEpsr = 4.5;
constexpr const char* kPython = "/usr/bin/python3";

// Eight strips 1 mm wide, 35 um thick, 10 mm long, 2 mm apart, 0.15 mm above
// the plane: the filament and the panel meshes both reach 99 segments.
std::unique_ptr<LineRecord> WorstCase() {
    auto lines = std::make_unique<LineRecord>();
    for (int i = 1; i <= kLines; ++i) {
        LineSegmentType& t = (*lines)(i).tronc_tab;
        t.P1 = {0, (i - 1) * 2.0 + 10, 0.0175 + 0.15};
        t.P2 = {10, t.P1.y, t.P1.z};
        t.w = t.w_end = 1;
        t.e = t.e_end = 0.035;
        t.long_line = 10;
        t.section = t.w * t.e;
        t.section_lat = 2 * (t.w + t.e) * t.long_line;
        t.dir = {1, 0, 0};
    }
    return lines;
}

// numpy's side: the sum of w_p w_q (1/R - 1/R') over every pair of points of
// two lines (pairs at distance 0 left out), for the upper triangle of the
// filament pairs and the band of the panel pairs, timed inside python.
const char* kNumpyScript = R"PY(
import sys, time, struct
import numpy as np
raw = open(sys.argv[1], 'rb').read()
n, = struct.unpack_from('<i', raw, 0)
off = 4
def read_sets():
    global off
    sets = []
    for _ in range(n):
        c, = struct.unpack_from('<i', raw, off); off += 4
        a = np.frombuffer(raw, dtype='<f8', count=4 * c, offset=off).reshape(c, 4); off += 32 * c
        sets.append(a)
    return sets
fil = read_sets(); pan = read_sets()
def pair_sum(a, b):
    total = 0.0
    for s in range(0, len(a), 256):
        p = a[s:s + 256]
        dx = b[None, :, 0] - p[:, None, 0]
        dy = b[None, :, 1] - p[:, None, 1]
        dz = b[None, :, 2] - p[:, None, 2]
        sz = b[None, :, 2] + p[:, None, 2]
        h2 = dx * dx + dy * dy
        r2 = h2 + dz * dz
        apart = r2 > 0
        g = np.where(apart, 1.0 / np.sqrt(np.where(apart, r2, 1.0)) - 1.0 / np.sqrt(h2 + sz * sz), 0.0)
        total += float(p[:, 3] @ (g @ b[:, 3]))
    return total
hc = n // 2 if n % 2 == 0 else n // 2 + 1
t0 = time.perf_counter()
sums = [pair_sum(fil[i], fil[j]) for i in range(n) for j in range(i, n)]
sums += [pair_sum(pan[i], pan[j]) for i in range(hc) for j in range(i, n - i)]
t1 = time.perf_counter()
print(t1 - t0)
print(' '.join(repr(s) for s in sums))
)PY";

void WriteSets(std::ofstream& out, const std::array<MeshPoints, MaxSolverLines>& sets) {
    for (int i = 0; i < kLines; ++i) {
        const MeshPoints& m = sets[static_cast<std::size_t>(i)];
        const std::int32_t count = m.segments * m.perSegment;
        out.write(reinterpret_cast<const char*>(&count), 4);
        for (std::int32_t k = 0; k < count; ++k) {
            const double row[4] = {m.x[static_cast<std::size_t>(k)], m.y[static_cast<std::size_t>(k)],
                                   m.z[static_cast<std::size_t>(k)], m.weight[static_cast<std::size_t>(k)]};
            out.write(reinterpret_cast<const char*>(row), sizeof row);
        }
    }
}

struct NumpyRun {
    bool ran = false;
    double seconds = 0;
    double maxRelativeDifference = 0;
};

// Runs numpy over the worst case's meshes and compares its sums with ours.
NumpyRun RunNumpy() {
    NumpyRun run;
    if (!std::filesystem::exists(kPython)) return run;
    auto lines = WorstCase();
    auto filaments = std::make_unique<FilamentBuffer>();
    auto panels = std::make_unique<PanelBuffer>();
    MeshLineFilaments(*lines, *filaments, kLines, true);
    const auto folder = std::filesystem::temp_directory_path() / ("rudevi_line_solver_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string data = (folder / "mesh.bin").string(), script = (folder / "sums.py").string();
    std::vector<double> ours;
    {
        std::ofstream out(data, std::ios::binary);
        const std::int32_t n = kLines;
        out.write(reinterpret_cast<const char*>(&n), 4);
        WriteSets(out, filaments->line);
        for (int i = 1; i <= kLines; ++i)
            for (int j = i; j <= kLines; ++j) {
                const LineSegmentType &a = (*lines)(i).tronc_tab, &b = (*lines)(j).tronc_tab;
                ours.push_back(FilamentInductanceSum(a, b, filaments->line[std::size_t(i - 1)],
                                                     filaments->line[std::size_t(j - 1)], true) *
                               a.section * b.section);
            }
        MeshLinePanels(*lines, *panels, kLines, kFreq, kEpsr);
        WriteSets(out, panels->line);
        const int hc = kLines / 2;
        for (int i = 1; i <= hc; ++i)
            for (int j = i; j <= kLines + 1 - i; ++j)
                ours.push_back(PanelPotentialSum((*lines)(i).tronc_tab, (*lines)(j).tronc_tab,
                                                 panels->line[std::size_t(i - 1)], panels->line[std::size_t(j - 1)],
                                                 true));
    }
    std::ofstream(script) << kNumpyScript;
    const std::string command = std::string(kPython) + " '" + script + "' '" + data + "'";
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        std::string text;
        char buffer[4096];
        while (std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, got);
        if (::pclose(pipe) == 0) {
            std::istringstream in(text);
            in >> run.seconds;
            for (double mine : ours) {
                double theirs = 0;
                if (!(in >> theirs)) return run;
                run.maxRelativeDifference = std::max(run.maxRelativeDifference, std::fabs(mine / theirs - 1));
            }
            run.ran = true;
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return run;
}

void BM_SolverWorstCaseBesideNumpy(benchmark::State& state) {
    MatrixRealRecord L, C;
    double seconds = 0;
    for (auto _ : state) {
        auto lines = WorstCase();
        const auto t0 = std::chrono::steady_clock::now();
        ComputeLineInductances(*lines, kLines, true, L);
        benchmark::DoNotOptimize(ComputeLineCapacitances(*lines, kLines, true, C, kFreq, kEpsr));
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if ((*lines)(1).tronc_tab.nb_cell != 99) state.SkipWithError("the worst case is not 99 segments");
    }
    const double ms = 1e3 * seconds / static_cast<double>(state.iterations());
    state.counters["ms_per_call"] = ms;
    // numpy takes tens of seconds over these sums: it runs once per process.
    static const NumpyRun numpy = RunNumpy();
    if (numpy.ran) {
        state.counters["numpy_ms"] = 1e3 * numpy.seconds;
        state.counters["ratio"] = ms / (1e3 * numpy.seconds);
        state.counters["max_rel_diff"] = numpy.maxRelativeDifference;
    }
}
BENCHMARK(BM_SolverWorstCaseBesideNumpy)->Unit(benchmark::kMillisecond)->UseRealTime();

// The sweep of the default three-line case over its default range of widths.
void BM_SweepDefaultThreeLines(benchmark::State& state) {
    rlcgLine line;
    line.SetParamIn("N", 3);
    line.FillListParamIn(NparallelMicrostrip);
    const double lo = line.ReturnSweepParamMin(), hi = line.ReturnSweepParamMax();
    for (auto _ : state) {
        for (int k = 0; k < 100; ++k) {
            line.SetParamIn("W", lo + (hi - lo) * k / 99);
            line.ExtractRLCGParam(NparallelMicrostrip);
            benchmark::DoNotOptimize(line.GetParamOut("Zc"));
        }
    }
}
BENCHMARK(BM_SweepDefaultThreeLines)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
