// Package symbol files (.sym) of the stacked-package viewer: read as the first
// and as the second package, the same bytes then taken as the IBIS pin list
// that gives the leads their types, and the pin table.
#include "fuzz_entries.h"
#include "fuzz_support.h"

#include "ibis/views/sip_package.h"
#include "util/file_io.h"

int FuzzStackedPackageFiles(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> lines = SplitTextLines(fuzz::Text(data, size));
    for (const bool second : {false, true}) {
        SipPackage p;
        fuzz::Read([&] {
            ReadSipPackage(lines, second, p);
            ApplySipPinTypes(lines, p);
            SipPinTable(p);
        });
    }
    return 0;
}
