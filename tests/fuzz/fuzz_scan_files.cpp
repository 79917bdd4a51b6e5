// Near-field scan files: the same bytes through the XML reader and the XY
// reader. A data file the XML names is looked for beside the input.
#include "fuzz_entries.h"
#include "fuzz_support.h"

#include "nearfield/scan/scan_file.h"

int FuzzScanFiles(const std::uint8_t* data, std::size_t size) {
    fuzz::ResetState();
    const std::string xml = fuzz::InputFile(data, size, "in.xml");
    fuzz::Read([&] { ReadScanFile(xml, 1); });
    const std::string xy = fuzz::InputFile(data, size, "in.xy");
    fuzz::Read([&] { ReadScanFile(xy, 2); });
    return 0;
}
