// The cross-section solver at its worst case (eight lines of 99 segments, with
// the ground plane) beside numpy evaluating the same double sums over the same
// meshes, pair of points by pair of points, in a python3 peer kept running: one
// solve of ours and one evaluation of numpy's alternate repetition by
// repetition (ms_per_call, numpy_ms: medians; ratio: the median of the
// per-pair ratios, ours over numpy's); and a 100-point sweep of the strip
// width of the default three-line N-parallel-microstrip case.
#include "interconnect/lines/cross_section_solver.h"
#include "interconnect/lines/rlcg_line.h"

#include "python_peer.h"
#include "side_by_side.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kLines = 8;
constexpr double kFreq = 1e10;  // 99 panel segments on 10 mm at er 4.5
constexpr double kEpsr = 4.5;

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
// filament pairs and the band of the panel pairs (the case "sums"); the
// meshes' file is named in data_path, set before.
const char* kNumpyScript = R"PY(
import struct
import numpy as np
raw = open(data_path, 'rb').read()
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
def sums():
    out = [pair_sum(fil[i], fil[j]) for i in range(n) for j in range(i, n)]
    return out + [pair_sum(pan[i], pan[j]) for i in range(hc) for j in range(i, n - i)]
cases = {'sums': sums}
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

// numpy's side over the worst case's meshes, with our sums to compare its own with.
struct NumpySide {
    std::vector<double> ours;
    std::unique_ptr<bench::PythonPeer> peer;
    double maxRelativeDifference = 0;
};

NumpySide& Numpy() {
    static NumpySide side = [] {
        NumpySide n;
        auto lines = WorstCase();
        auto filaments = std::make_unique<FilamentBuffer>();
        auto panels = std::make_unique<PanelBuffer>();
        MeshLineFilaments(*lines, *filaments, kLines, true);
        const auto folder = std::filesystem::temp_directory_path() / ("rudevi_line_solver_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        const std::string data = (folder / "mesh.bin").string();
        std::vector<double>& ours = n.ours;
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
        n.peer = std::make_unique<bench::PythonPeer>("data_path = '" + data + "'\n" + kNumpyScript);
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);  // the peer has read the file
        return n;
    }();
    return side;
}

// One evaluation of numpy's sums: its seconds (negative when it could not run);
// the difference from ours is kept.
double NumpySums() {
    NumpySide& n = Numpy();
    const std::vector<double> answer = n.peer->Call("sums");
    if (answer.size() != n.ours.size() + 1) return -1;
    for (std::size_t k = 0; k < n.ours.size(); ++k)
        n.maxRelativeDifference = std::max(n.maxRelativeDifference, std::fabs(n.ours[k] / answer[k + 1] - 1));
    return answer[0];
}

void BM_SolverWorstCaseBesideNumpy(benchmark::State& state) {
    MatrixRealRecord L, C;
    std::unique_ptr<LineRecord> lines;
    bool worstCase = true;
    Numpy();
    const bench::Pairs pairs = bench::Alternate(
        state,
        [&] {
            ComputeLineInductances(*lines, kLines, true, L);
            benchmark::DoNotOptimize(ComputeLineCapacitances(*lines, kLines, true, C, kFreq, kEpsr));
            worstCase = worstCase && (*lines)(1).tronc_tab.nb_cell == 99;
        },
        NumpySums, [&] { lines = WorstCase(); });
    if (!worstCase) state.SkipWithError("the worst case is not 99 segments");
    state.counters["ms_per_call"] = 1e3 * pairs.MedianOurs();
    if (pairs.HasReference()) {
        state.counters["numpy_ms"] = 1e3 * pairs.MedianReference();
        state.counters["ratio"] = pairs.MedianRatio();
        state.counters["max_rel_diff"] = Numpy().maxRelativeDifference;
    }
}
BENCHMARK(BM_SolverWorstCaseBesideNumpy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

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
