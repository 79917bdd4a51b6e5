/*
 * Holds the scan settings and the simulated maps as single objects for the whole run. A reset puts
 * the settings back to their defaults. The maps are built by the first SimulatedMaps call, and a
 * reset only clears their computed flags.
 */
#include "nearfield/scan/scan_store.h"

#include "util/eng_number.h"
#include "util/global_state.h"

#include <memory>

namespace {

ScanState state;
const GlobalStateReset stateReset([] { state = ScanState{}; });

// Held for the whole run: a reset of the program state empties the maps'
// computed flags but keeps their memory.
std::unique_ptr<ScanMaps> maps;
int allocations = 0;
const GlobalStateReset mapsReset([] {
    if (maps) maps->Computed.fill(false);
});

}  // namespace

ScanState& Scan() { return state; }

ScanMaps& SimulatedMaps() {
    // The counter rises only here, so it reads 1 once the maps exist.
    if (!maps) {
        maps = std::make_unique<ScanMaps>();
        ++allocations;
    }
    return *maps;
}

bool SimulatedMapsAllocated() { return maps != nullptr; }

int SimulatedMapsAllocations() { return allocations; }

std::size_t SimulatedMapsBytes() {
    if (!maps) return 0;
    std::size_t bytes = 0;
    // Capacity is what gets counted. Each map holds 151 x 151 x 10 doubles, which is 1,824,080
    // bytes, so the 37 maps total 67,490,960 bytes.
    for (const ScanMap& m : maps->Maps) bytes += m.Bytes();
    return bytes;
}

void ScanPlanes::Clear(int plane) {
    for (int ix = 0; ix <= ScanGridLast; ++ix)
        for (int iy = 0; iy <= ScanGridLast; ++iy) At(ix, iy, plane) = NoDataValue;
}

void ScanPlanes::Copy(int from, int to) {
    for (int ix = 0; ix <= ScanGridLast; ++ix)
        for (int iy = 0; iy <= ScanGridLast; ++iy) At(ix, iy, to) = At(ix, iy, from);
}

std::string MillimetreText(double metres) { return FixedDot(metres * 1000, 4, 2); }
