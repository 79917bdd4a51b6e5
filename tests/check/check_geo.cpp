// geo r FILE [MHZ MS]: reads a package geometry file, computes the lead
// resistances with skin effect (at 100 MHz and 58 MS/m unless given), writes the
// .R file beside FILE and prints "R MIN TYP MAX".
#include "check.h"

#include "package/extraction.h"
#include "package/geo_file.h"

#include <algorithm>
#include <iostream>

namespace {
int GeoR(const CheckArgs& args) {
    if (args.size() != 1 && args.size() != 3) return CheckUsageError("usage: geo r FILE [MHZ MS]");
    PackageState& p = Package();
    if (!ReadGeoFile(args[0], p)) return CheckUsageError("no such file: " + args[0]);
    ExtractionSettings s;
    s.computeR = true;
    if (args.size() == 3) {
        s.freqMHz = args[1];
        s.condMS = args[2];
    }
    ComputePackageParasitics(s, {}, p);
    const auto& r = Extraction().ResistanceVector;
    double lo = std::abs(r[1]), hi = lo, sum = 0;
    for (int i = 1; i <= p.LeadCount; ++i) {
        lo = std::min(lo, std::abs(r[i]));
        hi = std::max(hi, std::abs(r[i]));
        sum += std::abs(r[i]);
    }
    std::cout << "R " << ExactNumber(lo) << " " << ExactNumber(sum / p.LeadCount) << " " << ExactNumber(hi) << "\n";
    return 0;
}

const CheckRegistrar geoR("geo r", "geo r FILE [MHZ MS]", GeoR);
}  // namespace
