// The near-field scan map: a full redraw of one display plane (151 x 151 cells,
// every cell with data) into the retained picture of a 700 x 700 map, with the
// whole grid in view and at the start zoom of 1.7; and the memory of the
// simulated maps after one opening of the window and after ten.
#include "nearfield/scan/scan_display.h"
#include "nearfield/scan/scan_store.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <unistd.h>

namespace {

void FillPlane(int plane) {
    ScanPlanes& p = Scan().Planes;
    for (int ix = 0; ix <= ScanGridLast; ++ix)
        for (int iy = 0; iy <= ScanGridLast; ++iy) p.At(ix, iy, plane) = -80 + 100.0 * (ix + iy) / 300;
}

void FullPlaneRedraw(benchmark::State& state, double zoom) {
    FillPlane(1);
    ScanViewState& v = ScanView();
    v.ScaleX = v.ScaleY = 700.0 / 150;
    v.ZoomX = v.ZoomY = zoom;
    ScanImage image;
    for (auto _ : state) {
        RenderScanPlane(Scan().Planes, 1, 700, 700, image);
        benchmark::DoNotOptimize(image.Pixels.data());
    }
    state.counters["cells_per_s"] =
        benchmark::Counter(static_cast<double>(ScanGridSize) * ScanGridSize, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_FullPlaneRedraw_WholeGrid(benchmark::State& state) { FullPlaneRedraw(state, 1.0); }
void BM_FullPlaneRedraw_StartZoom(benchmark::State& state) { FullPlaneRedraw(state, 1.7); }

// Resident memory of the process in bytes.
double ResidentBytes() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// Each opening asks the store for its maps, as the window's refresh does.
void BM_StoreMemory(benchmark::State& state) {
    double afterOne = 0, afterTen = 0, rssOne = 0, rssTen = 0;
    for (auto _ : state) {
        for (int opening = 1; opening <= 10; ++opening) {
            benchmark::DoNotOptimize(&SimulatedMaps());
            if (opening == 1) afterOne = static_cast<double>(SimulatedMapsBytes()), rssOne = ResidentBytes();
        }
        afterTen = static_cast<double>(SimulatedMapsBytes());
        rssTen = ResidentBytes();
    }
    state.counters["maps_MB_after_1"] = afterOne / 1e6;
    state.counters["maps_MB_after_10"] = afterTen / 1e6;
    state.counters["rss_MB_after_1"] = rssOne / 1e6;
    state.counters["rss_MB_after_10"] = rssTen / 1e6;
    state.counters["allocations"] = SimulatedMapsAllocations();
}

}  // namespace

BENCHMARK(BM_FullPlaneRedraw_WholeGrid)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullPlaneRedraw_StartZoom)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreMemory)->Iterations(1);
