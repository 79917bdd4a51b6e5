// Package geometry files (.geo): both readers, and the lead resistances of
// whatever model they read.
#include "fuzz_entries.h"
#include "fuzz_support.h"

#include "package/extraction/extraction.h"
#include "package/model/geo_file.h"

int FuzzGeoFiles(const std::uint8_t* data, std::size_t size) {
    fuzz::ResetState();
    const std::string path = fuzz::InputFile(data, size, "in.geo");
    PackageState p;
    fuzz::Read([&] { ReadGeoFile(path, p); });
    PackageState q;
    BgaEditorTables tables;
    fuzz::Read([&] { ReadGeoForEditor(path, q, tables); });
    ExtractionSettings s;
    s.computeR = true;
    fuzz::Read([&] { ComputePackageParasitics(s, {}, p); });
    return 0;
}
