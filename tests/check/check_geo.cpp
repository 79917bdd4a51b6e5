// geo r FILE [MHZ MS]: reads a package geometry file, computes the lead
// resistances with skin effect (at 100 MHz and 58 MS/m unless given), writes the
// .R file beside FILE and prints "R MIN TYP MAX".
// geo generate qfp|dil|sop PINS OUT.geo: generates the package model from the
// extraction window's default dimensions with PINS pins, writes OUT.geo and
// prints the status line the window shows.
#include "check.h"

#include "package/extraction.h"
#include "package/geo_file.h"
#include "package/lead_generators.h"

#include <algorithm>
#include <charconv>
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

int GeoGenerate(const CheckArgs& args) {
    const char* usage = "usage: geo generate qfp|dil|sop PINS OUT.geo";
    if (args.size() != 3) return CheckUsageError(usage);
    PackageDescription d;
    if (args[0] == "qfp" || args[0] == "dil" || args[0] == "sop") {
        d.PackageType = args[0];
        for (char& ch : d.PackageType) ch = static_cast<char>(ch - 'a' + 'A');
    } else {
        return CheckUsageError(usage);
    }
    const auto [end, ec] = std::from_chars(args[1].data(), args[1].data() + args[1].size(), d.PinCount);
    if (ec != std::errc() || end != args[1].data() + args[1].size() || d.PinCount < 0)
        return CheckUsageError("not a pin count: " + args[1]);
    std::cout << GeneratePackageFile(d, args[2], Package()) << "\n";
    return 0;
}

const CheckRegistrar geoR("geo r", "geo r FILE [MHZ MS]", GeoR);
const CheckRegistrar geoGenerate("geo generate", "geo generate qfp|dil|sop PINS OUT.geo", GeoGenerate);
}  // namespace
