// Near-field scan files: the same bytes through the XML reader and the XY
// reader. A data file the XML names is looked for beside the input.
#include "fuzz_entries.h"
#include "fuzz_support.h"

#include "nearfield/scan/scan_file.h"
#include "nearfield/scan/scan_store.h"
#include "schematic/tables.h"

namespace {

// Puts back only what the readers change: the scan's settings and planes and
// the file state. The planes are emptied where they are (a new set is 3 MB).
void ResetScanState() {
    static const ScanState start = [] {
        ScanState s;
        ScanPlanes unused = std::move(s.Planes);  // the settings without plane storage
        return s;
    }();
    ScanState& s = Scan();
    ScanPlanes planes = std::move(s.Planes);
    for (int plane = 0; plane < ScanPlaneCount; ++plane) planes.Clear(plane);
    s = start;
    s.Planes = std::move(planes);
    ScanFiles() = ScanFileState{};
    Sch().CoreErrorCode = 0;
}

}  // namespace

int FuzzScanFiles(const std::uint8_t* data, std::size_t size) {
    ResetScanState();
    const std::string xml = fuzz::InputFile(data, size, "in.xml");
    fuzz::Read([&] { ReadScanFile(xml, 1); });
    const std::string xy = fuzz::InputFile(data, size, "in.xy");
    fuzz::Read([&] { ReadScanFile(xy, 2); });
    return 0;
}
