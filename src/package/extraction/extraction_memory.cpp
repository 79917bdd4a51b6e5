#include "package/extraction/extraction_memory.h"

#include "package/extraction/capacitance_solver.h"
#include "package/extraction/inductance_solver.h"
#include "util/eng_number.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>

namespace {
// The counts below follow the meshes as the solvers build them: the cell counts
// and unknowns come from the solvers' own rules (CapacitanceMeshWavelength,
// CapacitanceCellCount, CapacitanceUnknownsOfSegment, FilamentGrid,
// InductanceCellCount), 16 panels per capacitance cell and per end cap, and a
// lead's two end caps. Meshes may be refined: every count is taken 1.3 times.
constexpr double kMeshMargin = 1.3;
// Bytes of one panel while the capacitance solver runs: its 12 doubles and its
// unknown's index in arrays that grow by doubling (up to twice their size),
// then its size, run box and cluster centre. (A generated 1000-pin QFP took
// about 150 bytes a panel beside its matrix.)
constexpr double kPanelBytes = 240;
// Bytes of one filament while the inductance solver runs: its 17 doubles, grown
// the same way, then its size and diagonal, run and cluster boxes, and the
// near-pair integrals kept. (The same QFP took about 560 bytes a filament.)
constexpr double kFilamentBytes = 600;

// Bytes of one value of a matrix file's text ("12.345" and two blanks, with
// room), taken twice: the text grows by doubling while it is built.
constexpr double kFileBytesPerValue = 2 * 10;

// A matrix of (n+1) x (n+1) doubles held as rows.
double ResultBytes(int n) { return (8.0 * (n + 1) + 24) * (n + 1); }

std::string Size(double bytes) {
    return bytes >= 1e9 ? FixedDot(bytes / 1e9, 1, 1) + " GB" : FixedDot(bytes / 1e6, 1, 0) + " MB";
}
}  // namespace

ExtractionMemoryNeed EstimateExtractionMemory(const PackageState& package, const ExtractionSettings& settings,
                                              double epsr) {
    const int n = package.LeadCount;
    const double lambda = CapacitanceMeshWavelength(epsr);
    double panels = 0, unknowns = 0, filaments = 0;
    for (int i = 1; i <= n; ++i) {
        const LeadType& lead = package.Leads[i];
        const int segments = std::min<int>(lead.nb_tronc, MaxSegmentsPerPin);
        if (segments > 0) {
            panels += 2 * PanelsPerCell;
            unknowns += 2;
        }
        for (int k = 1; k <= segments; ++k) {
            const LeadSegmentType& t = lead.tronc_tab[k];
            if (settings.computeC) {
                panels += static_cast<double>(CapacitanceCellCount(t.long_line, lambda)) * PanelsPerCell;
                unknowns += CapacitanceUnknownsOfSegment(t.typ);
            }
            if (settings.computeL && t.long_line > 0) {
                const FilamentGridType g = FilamentGrid(t);
                const int cells = InductanceCellCount(t, g, settings.groundPlane) + (t.typ == Bonding ? 1 : 0);
                filaments += static_cast<double>(cells) * g.nW * g.nT;
            }
        }
    }
    ExtractionMemoryNeed need;
    double results = 0, phase = 0;
    if (settings.computeC) {
        unknowns = std::ceil(unknowns * kMeshMargin);
        panels = std::ceil(panels * kMeshMargin);
        need.CapacitanceUnknowns = static_cast<std::int64_t>(unknowns);
        need.Panels = static_cast<std::int64_t>(panels);
        results += ResultBytes(n);
        phase = 8 * unknowns * unknowns + kPanelBytes * panels;
    }
    if (settings.computeL) {
        filaments = std::ceil(filaments * kMeshMargin);
        need.Filaments = static_cast<std::int64_t>(filaments);
        results += ResultBytes(n);
        phase = std::max(phase, kFilamentBytes * filaments);
    }
    // The matrix files are written from the results, their text built whole.
    if (settings.computeC || settings.computeL) phase = std::max(phase, kFileBytesPerValue * n * n);
    need.Bytes = static_cast<std::uint64_t>(results + phase);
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
