// The package extraction's C, L and R on three models: the generated default
// QFP 64 (10 mm body, 0.5 mm pitch, 3 mm cavity; each lead a foot, an outer
// lead, an inner lead and a 25 um bond wire), a generated QFP 208 (28 mm body,
// 10 mm cavity, 5 mm die), and a 400-ball BGA built here
// (20 x 20 balls at 1 mm, each with a via, a track and a bond wire). The 64-lead
// model's pair sums of its first kNumpyRows leads with every lead are timed
// beside numpy's evaluation of the same sums
// (bench/package_solvers_numpy.py in a python3 peer kept running), the two
// alternating repetition by repetition: kernels_ms, numpy_ms (medians) and
// ratio (the median of the per-pair ratios, ours over numpy's). The BGA run
// reports the peak memory.
#include "package/extraction/capacitance_solver.h"
#include "package/extraction/extraction.h"
#include "package/extraction/inductance_solver.h"
#include "package/model/lead_generators.h"

#include "python_peer.h"
#include "side_by_side.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

LeadSegmentType& NewSegment(PackageState& p, int lead, ConnexType typ, VectorType a, VectorType b) {
    LeadType& l = p.Leads[lead];
    LeadSegmentType& t = l.tronc_tab[++l.nb_tronc];
    t.typ = typ;
    t.P1 = a;
    t.P2 = b;
    SetSegmentEnds(t);
    return t;
}

void Strip(PackageState& p, int lead, ConnexType typ, VectorType a, VectorType b, double w, double e) {
    NewSegment(p, lead, typ, a, b);
    LeadType& l = p.Leads[lead];
    SetSegmentWidth(l, l.nb_tronc, w);
    SetSegmentThickness(l, l.nb_tronc, e);
}

void Round(PackageState& p, int lead, ConnexType typ, VectorType a, VectorType b, double d) {
    SetSegmentDiameter(NewSegment(p, lead, typ, a, b), d, p);
}

void Start(PackageState& p, int n, const std::string& geo) {
    p = PackageState{};
    p.Leads.assign(static_cast<std::size_t>(n) + 1, LeadType{});
    p.LeadCount = n;
    p.CurrentGeoFile = geo;
    for (int i = 1; i <= n; ++i) p.Leads[i].name = std::to_string(i);
}

// A quad flat package as "Generate Geo Model" makes it: the window's default
// description (10 mm body, 0.5 mm pitch, 3 mm cavity) with `pins` pins, or the
// 208-pin one on a 28 mm body with a 10 mm cavity.
void Qfp(PackageState& p, int pins, const std::string& geo) {
    p = PackageState{};
    PackageDescription d;
    d.PinCount = pins;
    if (pins > 64) {
        d.PackageWidth = d.PackageLength = 2800;
        d.CavityWidth = d.CavityLength = 1000;
        d.DieWidth = d.DieLength = 500;  // 52 pads a side: the wires 0.1 mm apart
    }
    GeneratePackageModel(d, "bench", p);
    p.CurrentGeoFile = geo;
}

// A BGA of 20 x 20 balls at 1 mm: ball, via through the substrate, a 0.4 mm
// track on its top and a bond wire from the track's end towards the die. (No
// two leads share a piece of conductor: leads in the same place are shorted
// together and have no capacitance between them.)
void Bga(PackageState& p, const std::string& geo) {
    Start(p, 400, geo);
    for (int r = 0; r < 20; ++r)
        for (int c = 0; c < 20; ++c) {
            const int lead = r * 20 + c + 1;
            const double x = c - 9.5, y = r - 9.5, tx = x + 0.4;
            Round(p, lead, Ball, {x, y, -0.25}, {x, y, -0.25}, 0.5);
            Round(p, lead, Via, {x, y, 0}, {x, y, 0.4}, 0.2);
            Strip(p, lead, LeadRect, {x, y, 0.4}, {tx, y, 0.4}, 0.1, 0.02);
            Round(p, lead, Bonding, {tx, y, 0.4}, {tx * 0.8, y * 0.8, 0.7}, 0.025);
        }
}

ExtractionSettings All() {
    ExtractionSettings s;
    s.computeC = s.computeL = s.computeR = true;
    return s;
}

// C, L and R of the package; 1 when the capacitance matrix, computed, was
// refused as unphysical (its text on the error output): L and R then run on
// their own, so that the figures still hold the whole work.
int Extract(PackageState& p, const ExtractionSettings& settings = All()) {
    try {
        ComputePackageParasitics(settings, {}, p);
        return 0;
    } catch (const ExtractionRefused& e) {
        std::fprintf(stderr, "%s\n", e.what());
        ExtractionSettings rest = settings;
        rest.computeC = false;
        ComputePackageParasitics(rest, {}, p);
        return 1;
    }
}

fs::path Folder(const std::string& name) {
    // One folder a process: two runs side by side (before and after a change)
    // must not remove each other's files.
    const fs::path d = fs::temp_directory_path() / ("bench_pkg_" + name + "_" + std::to_string(::getpid()));
    fs::create_directories(d);
    return d;
}

template <class T>
void WriteRaw(const fs::path& file, const std::vector<T>& v) {
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(v.data()),
                                                static_cast<std::streamsize>(v.size() * sizeof(T)));
}

// The leads whose pair sums with every lead are compared with numpy's. (numpy
// holds the distances of a lead pair in full arrays: all 2080 pairs of the
// QFP 64 take it minutes a repetition, where a row takes seconds.)
constexpr int kNumpyRows = 1;

// The pair sums alone (both meshes, the lead pairs i <= j of the first rows
// leads), as the numpy peer computes them.
struct KernelSums {
    double panels = 0, filaments = 0;
};
KernelSums PairSums(PackageState& p, const CapacitanceMesh& cm, const InductanceMesh& lm, int rows) {
    KernelSums s;
    for (int i = 1; i <= std::min(rows, p.LeadCount); ++i)
        for (int j = i; j <= p.LeadCount; ++j) {
            s.panels += PotentialKernel(cm, i, j, false, 0);
            s.filaments += PartialInductanceKernel(lm, i, j, false, 0);
        }
    return s;
}

// numpy's pair sums of the meshes written in a folder: the case "pair_sums"
// returns the sum of the panel sums and of the filament sums.
std::string NumpyScript(const fs::path& folder) {
    return std::string("import importlib.util\n"
                       "spec = importlib.util.spec_from_file_location('package_numpy', '") +
           RUDEVI_PACKAGE_NUMPY +
           "')\nm = importlib.util.module_from_spec(spec)\nspec.loader.exec_module(m)\n"
           "panels, pfirst = m.load('" + folder.string() + "', 'panels', 4)\n"
           "filaments, ffirst = m.load('" + folder.string() + "', 'filaments', 7)\n"
           "def pair_sums():\n"
           "    return [m.pair_sums(panels, pfirst, False, " + std::to_string(kNumpyRows) + ").sum(), "
           "m.pair_sums(filaments, ffirst, True, " + std::to_string(kNumpyRows) + ").sum()]\n"
           "cases = {'pair_sums': pair_sums}\n";
}

double Seconds(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_Bga400PeakMemory(benchmark::State& state) {
    const fs::path d = Folder("bga");
    PackageState p;
    double seconds = 0;
    int refused = 0;
    for (auto _ : state) {
        Bga(p, (d / "bga.geo").string());
        const auto t0 = std::chrono::steady_clock::now();
        refused += Extract(p);
        seconds += Seconds(t0);
    }
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    state.counters["peak_MB"] = static_cast<double>(u.ru_maxrss) / 1024.0;
    state.counters["CLR_s"] = seconds / static_cast<double>(state.iterations());
    state.counters["C_refused"] = refused;
    fs::remove_all(d);
}
BENCHMARK(BM_Bga400PeakMemory)->Unit(benchmark::kSecond)->Iterations(1);

void BM_Qfp64(benchmark::State& state) {
    const fs::path d = Folder("qfp64");
    PackageState p;
    double seconds = 0;
    int refused = 0;
    for (auto _ : state) {
        Qfp(p, 64, (d / "qfp64.geo").string());
        const auto t0 = std::chrono::steady_clock::now();
        refused += Extract(p);
        seconds += Seconds(t0);
    }
    state.counters["CLR_s"] = seconds / static_cast<double>(state.iterations());
    state.counters["C_refused"] = refused;

    // The pair sums alternately with numpy's.
    const CapacitanceMesh cm = MeshCapacitancePanels(p, 4.5);
    const InductanceMesh lm = MeshInductanceCells(p, false);
    std::vector<double> panels, filaments;
    for (std::size_t k = 0; k < cm.x.size(); ++k) panels.insert(panels.end(), {cm.x[k], cm.y[k], cm.z[k], cm.area[k]});
    for (std::size_t k = 0; k < lm.x.size(); ++k)
        filaments.insert(filaments.end(), {lm.x[k], lm.y[k], lm.z[k], lm.ux[k], lm.uy[k], lm.uz[k], lm.w[k]});
    WriteRaw(d / "panels.bin", panels);
    WriteRaw(d / "filaments.bin", filaments);
    WriteRaw(d / "panels_first.bin", std::vector<std::int64_t>(cm.First.begin(), cm.First.end()));
    WriteRaw(d / "filaments_first.bin", std::vector<std::int64_t>(lm.First.begin(), lm.First.end()));
    bench::PythonPeer numpy(NumpyScript(d));
    bench::Pairs pairs;
    KernelSums ours;
    std::vector<double> theirs;
    for (int k = 0; k < 3; ++k) {
        const auto t0 = std::chrono::steady_clock::now();
        ours = PairSums(p, cm, lm, kNumpyRows);
        const double oursSeconds = Seconds(t0);
        theirs = numpy.Call("pair_sums");
        pairs.Add(oursSeconds, theirs.size() == 3 ? theirs[0] : std::nan(""));
    }
    state.counters["kernels_ms"] = 1e3 * pairs.MedianOurs();
    if (pairs.HasReference() && theirs.size() == 3) {
        state.counters["numpy_ms"] = 1e3 * pairs.MedianReference();
        state.counters["ratio"] = pairs.MedianRatio();
        state.counters["panel_sum_rel_diff"] = std::fabs(theirs[1] / ours.panels - 1);
        state.counters["filament_sum_rel_diff"] = std::fabs(theirs[2] / ours.filaments - 1);
    }
    state.counters["panels"] = static_cast<double>(cm.x.size());
    state.counters["filaments"] = static_cast<double>(lm.x.size());
    fs::remove_all(d);
}
BENCHMARK(BM_Qfp64)->Unit(benchmark::kSecond)->Iterations(1);

// The same QFP over a ground plane 0.5 mm below its base, under its moulding:
// the plane lowers the leads' permittivity, so the capacitance is solved with
// and without the plane.
void BM_Qfp64GroundUnderMoulding(benchmark::State& state) {
    const fs::path d = Folder("qfp64g");
    PackageState p;
    ExtractionSettings s = All();
    s.groundPlane = true;
    s.groundHeight = "0.5";
    double seconds = 0;
    int refused = 0;
    for (auto _ : state) {
        Qfp(p, 64, (d / "qfp64.geo").string());
        const auto t0 = std::chrono::steady_clock::now();
        refused += Extract(p, s);
        seconds += Seconds(t0);
    }
    state.counters["CLR_s"] = seconds / static_cast<double>(state.iterations());
    state.counters["C_refused"] = refused;
    fs::remove_all(d);
}
BENCHMARK(BM_Qfp64GroundUnderMoulding)->Unit(benchmark::kSecond)->Iterations(1);

void BM_Qfp208(benchmark::State& state) {
    const fs::path d = Folder("qfp208");
    PackageState p;
    double seconds = 0;
    int refused = 0;
    for (auto _ : state) {
        Qfp(p, 208, (d / "qfp208.geo").string());
        const auto t0 = std::chrono::steady_clock::now();
        refused += Extract(p);
        seconds += Seconds(t0);
    }
    state.counters["CLR_s"] = seconds / static_cast<double>(state.iterations());
    state.counters["C_refused"] = refused;
    fs::remove_all(d);
}
BENCHMARK(BM_Qfp208)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
