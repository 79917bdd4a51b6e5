#include "package/extraction/extraction_memory.h"

#include "package/extraction/capacitance_solver.h"
#include "package/extraction/inductance_solver.h"
#include "util/eng_number.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {
// The counts come from the solvers themselves (CapacitanceMeshCount,
// InductanceFilamentCount): every panel, cap and charge unknown, every
// filament the meshes will hold, in 64 bits. The bytes take them with a
// margin of 1.3 on each count (1.69 on the capacitance matrix), which pays for
// the program itself, the package and the allocator's slack (a generated QFP
// peaked at 0.56 to 0.64 of the estimate, a BGA with 5200 unknowns at 0.6).
// The matrix's margin also pays for the near pairs' integrals a solve over a
// ground plane under a moulding keeps for its second solve, which take at
// most half the matrix's memory.
constexpr double kMeshMargin = 1.3;
// Bytes of one panel while the capacitance solver runs: its 12 doubles and its
// unknown's index in arrays that grow by doubling (up to twice their size),
// then its size, run box and cluster centre, and the second moments of its
// own and of its cluster (12 doubles at most). (A generated 1000-pin QFP took
// about 150 bytes a panel beside its matrix before the moments.)
constexpr double kPanelBytes = 336;
// Bytes of one filament while the inductance solver runs: its 17 doubles, grown
// the same way, then its size and diagonal, run and cluster boxes, and the
// near-pair integrals kept. (The same QFP took about 560 bytes a filament.)
constexpr double kFilamentBytes = 600;

// Bytes of one value of a matrix file's text ("12.345" and two blanks, with
// room), taken twice: the text grows by doubling while it is built.
constexpr double kFileBytesPerValue = 2 * 10;

// A matrix of (n+1) x (n+1) doubles held as rows.
double ResultBytes(int n) { return (8.0 * (n + 1) + 24) * (n + 1); }

// Bytes as a count, the largest one when they do not fit.
std::uint64_t Saturated(double bytes) {
    constexpr double kMost = 18446744073709549568.0;  // the largest double below 2^64
    return bytes < kMost ? static_cast<std::uint64_t>(bytes) : UINT64_MAX;
}

std::string Size(double bytes) {
    return bytes >= 1e9 ? FixedDot(bytes / 1e9, 1, 1) + " GB" : FixedDot(bytes / 1e6, 1, 0) + " MB";
}
}  // namespace

ExtractionMemoryNeed EstimateExtractionMemory(const PackageState& package, const ExtractionSettings& settings,
                                              double epsr, const CapacitanceMeshPlan* plan) {
    const int n = package.LeadCount;
    ExtractionMemoryNeed need;
    double results = 0, phase = 0;
    if (settings.computeC) {
        const CapacitanceMeshSize mesh = CapacitanceMeshCount(package, epsr, 1, plan);
        need.CapacitanceUnknowns = mesh.Unknowns;
        need.Panels = mesh.Panels;
        const double unknowns = kMeshMargin * static_cast<double>(mesh.Unknowns);
        results += ResultBytes(n);
        phase = 8 * unknowns * unknowns + kPanelBytes * kMeshMargin * static_cast<double>(mesh.Panels);
    }
    if (settings.computeL) {
        need.Filaments = InductanceFilamentCount(package, settings.groundPlane);
        results += ResultBytes(n);
        phase = std::max(phase, kFilamentBytes * kMeshMargin * static_cast<double>(need.Filaments));
    }
    // The matrix files are written from the results, their text built whole.
    if (settings.computeC || settings.computeL) phase = std::max(phase, kFileBytesPerValue * n * n);
    need.Bytes = Saturated(results + phase);
    return need;
}

std::uint64_t ExtractionMemoryLimit() {
    const long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || size <= 0) return UINT64_MAX;  // not known: no limit
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(size) / 2;
}

std::string ExtractionMemoryText(const ExtractionMemoryNeed& need, std::uint64_t limit) {
    std::string what;
    if (need.CapacitanceUnknowns > 0)
        what = "a capacitance matrix of " + std::to_string(need.CapacitanceUnknowns) + " unknowns over " +
               std::to_string(need.Panels) + " panels";
    if (need.Filaments > 0) what += (what.empty() ? "" : ", ") + std::to_string(need.Filaments) + " current filaments";
    return "The extraction needs about " + Size(static_cast<double>(need.Bytes)) + " of memory (" + what +
           "), more than the " + Size(static_cast<double>(limit)) +
           " it may take (half of this machine's memory): nothing computed";
}

void CheckExtractionMemory(const ExtractionMemoryNeed& need, std::uint64_t limit) {
    if (need.Bytes > limit) throw ExtractionRefused(ExtractionMemoryText(need, limit));
}
