// rudevi-check scan FILE: a measured near-field scan (XML, ".izm" or XY, by
// its extension) through the scan window's readers: the points read, the
// frequencies of the measured planes (Hz, shortest exact text), then per frequency its plane's
// largest value and the grid point (ix iy) it lies at.
#include "check.h"

#include "nearfield/scan/scan_file.h"
#include "nearfield/scan/scan_store.h"

#include <iostream>

namespace {

bool EndsWithNoCase(const std::string& s, const std::string& lowerEnd) {
    if (s.size() < lowerEnd.size()) return false;
    for (std::size_t i = 0; i < lowerEnd.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - lowerEnd.size() + i])) != lowerEnd[i]) return false;
    return true;
}

int ScanCommand(const std::string& path) {
    const bool xy = EndsWithNoCase(path, ".xy");
    const ScanReadResult r = ReadScanFile(path, xy ? 2 : 1);
    if (!r.Error.empty()) {
        std::cout << r.Error << "\n";
        std::cerr << "rudevi-check: " << r.Error << "\n";
        return 1;
    }
    std::vector<double> freqs;
    if (xy) {
        freqs.push_back(Scan().DisplayFrequency);
    } else {
        const ScanFileState& f = ScanFiles();
        for (double v : f.PriorityListPresent ? f.PriorityFrequencies : f.FileFrequencies)
            freqs.push_back(v * f.FrequencyUnit);
    }
    std::cout << "points " << r.Points << "\nfrequencies";
    for (double f : freqs) std::cout << " " << ExactNumber(f);
    std::cout << "\n";
    const ScanPlanes& planes = Scan().Planes;
    for (std::size_t k = 1; k <= freqs.size() && k <= static_cast<std::size_t>(ScanPlaneLast); ++k) {
        double best = NoDataValue;
        int bx = -1, by = -1;
        for (int ix = 0; ix <= ScanGridLast; ++ix)
            for (int iy = 0; iy <= ScanGridLast; ++iy) {
                const double v = planes.At(ix, iy, static_cast<int>(k));
                if (v != NoDataValue && (bx < 0 || v > best)) {
                    best = v;
                    bx = ix;
                    by = iy;
                }
            }
        std::cout << ExactNumber(freqs[k - 1]);
        if (bx < 0)
            std::cout << " none\n";
        else
            std::cout << " " << ExactNumber(best) << " " << bx << " " << by << "\n";
    }
    return 0;
}

const CheckRegistrar scan("scan", "scan FILE", [](const CheckArgs& args) {
    if (args.size() != 1) return CheckUsageError("usage: scan FILE");
    return ScanCommand(args[0]);
});

}  // namespace
