// Susceptibility and library files: the list of frequencies, the control file
// of a sweep, the reference listing and the mask file of the failure
// criterion, the scan of a run for its failure; the SPICE libraries whose
// sub-circuits become symbols, their model lists, switch models and I/O
// buffer models.
#include "fuzz_entries.h"
#include "fuzz_support.h"

#include "mainwindow/subckt_from_lib.h"
#include "mainwindow/symbol_calculators.h"
#include "spectrum/susceptibility/mask_generation.h"
#include "spectrum/susceptibility/susceptibility_plan.h"
#include "spectrum/susceptibility/threshold_extraction.h"
#include "util/file_io.h"

int FuzzSusceptibilityAndLibraryFiles(const std::uint8_t* data, std::size_t size) {
    const std::string text = fuzz::Text(data, size);
    const std::string list = fuzz::InputFile(data, size, "freq.lst");
    fuzz::Read([&] { ReadRfiListFile(list); });
    fuzz::Read([&] { ReadRfiControlFile(list); });
    fuzz::Read([&] {
        std::vector<MaskPoint> reference;
        if (ReadMaskReference(list, reference)) {
            MaskCurves mask;
            BuildMask(reference, 0, 1e-9, 0.1, mask);
        }
    });
    fuzz::Read([&] { LoadMaskFile(list); });
    fuzz::Read([&] { ScanForFailure(list); });

    const std::string lib = fuzz::InputFile(data, size, "parts.lib");
    fuzz::Read([&] {
        const SpiceLibrary l = ReadSpiceLibraryLines(SplitTextLines(text));
        for (int k = 1; k <= static_cast<int>(l.Subcircuits.size()) && k <= 8; ++k) {
            ReturnNameSubCircuit(l, k);
            for (int io = 1; io <= ReturnNbIOPadSubCircuit(l, k) + 1 && io <= 8; ++io) ReturnNameIOPadSubCircuit(l, k, io);
        }
    });
    fuzz::Read([&] { ReadModelList(lib, "NMOS"); });
    fuzz::Read([&] { ReadSwitchModel(lib, "sw1"); });
    fuzz::Read([&] { ReadIOModelFile(lib); });
    fuzz::ResetState();
    return 0;
}
