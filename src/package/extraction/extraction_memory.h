#pragma once
// The memory a package extraction takes, estimated before anything is meshed
// from the counts of the solvers' unknowns (capacitance panels and charge
// unknowns, inductance filaments), and the limit it must stay within.
#include "package/extraction/extraction.h"

#include <cstdint>
#include <string>

struct ExtractionMemoryNeed {
    std::uint64_t Bytes = 0;                // the estimated peak of the whole run
    std::int64_t CapacitanceUnknowns = 0;   // of the capacitance solver's matrix
    std::int64_t Panels = 0, Filaments = 0;
};

// The estimate for the ticked extractions of the package (epsr: the moulding's
// permittivity, which sets the capacitance cells). The solvers run one after
// the other and free their work when done, and each matrix file's text is
// built whole after its solver: the peak is the largest of these on top of the
// result matrices kept.
// plan: the capacitance mesh's pieces at epsr, when found already.
ExtractionMemoryNeed EstimateExtractionMemory(const PackageState& package, const ExtractionSettings& settings,
                                              double epsr, const CapacitanceMeshPlan* plan = nullptr);

// What an extraction may take: half the machine's memory.
std::uint64_t ExtractionMemoryLimit();

// "The extraction needs about ... of memory ...": the refusal of a need beyond the limit.
std::string ExtractionMemoryText(const ExtractionMemoryNeed& need, std::uint64_t limit);

// Refuses (ExtractionRefused, with ExtractionMemoryText) a need beyond the limit.
void CheckExtractionMemory(const ExtractionMemoryNeed& need, std::uint64_t limit);
