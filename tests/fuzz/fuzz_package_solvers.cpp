// The capacitance and inductance solvers on small package geometry files: the
// file read as the extraction window reads it, then C and L computed, over a
// ground plane and without one. Only models of two leads and three segments at
// the most are solved, so each run stays short; the readers alone see every
// input in geo_files.
#include "fuzz_entries.h"
#include "fuzz_support.h"

#include "package/extraction/extraction.h"
#include "package/model/geo_file.h"

int FuzzPackageSolvers(const std::uint8_t* data, std::size_t size) {
    fuzz::ResetState();
    const std::string path = fuzz::InputFile(data, size, "in.geo");
    for (const bool ground : {false, true}) {
        PackageState p;
        bool read = false;
        fuzz::Read([&] {
            ReadGeoFile(path, p);
            read = true;
        });
        int segments = 0;
        for (int i = 1; i <= p.LeadCount && i < static_cast<int>(p.Leads.size()); ++i) segments += p.Leads[i].nb_tronc;
        if (!read || p.LeadCount < 1 || p.LeadCount > 2 || segments > 3) return 0;
        const ExtractionSettings s{.computeC = true, .computeL = true, .groundPlane = ground, .groundHeight = "-1"};
        fuzz::Read([&] { ComputePackageParasitics(s, {}, p); });
    }
    return 0;
}
