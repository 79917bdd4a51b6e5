// The dipole currents of the near-field scan: the input as the print files of
// two scan inductors' currents and charging currents, and as an ASCII raw
// file, loaded as the scan window loads them, then transformed into the
// dipoles' spectra. A load that is taken must leave finite amplitudes only.
#include "fuzz_entries.h"
#include "fuzz_support.h"

#include "../nearfield/dipole_fixture.h"
#include "nearfield/fields/dipole_currents.h"
#include "nearfield/fields/dipole_model.h"
#include "nearfield/scan/scan_store.h"
#include "schematic/scan_elements.h"

#include <cmath>
#include <cstdlib>

namespace {

// The spectra of a taken load: a sample that is not finite is a finding.
void Transform() {
    Scan().FreqMin = 100e6;
    Scan().FreqStep = 100e6;
    Scan().FreqCount = 3;
    if (!ComputeDipoleSpectra().empty()) return;
    const DipoleState& d = Dipoles();
    for (const auto* spectra : {&d.CurrentSpectrum, &d.ChargeSpectrum})
        for (const DipoleSpectrum& s : *spectra)
            for (const DipoleLine& line : s)
                if (!std::isfinite(line.Amplitude) || !std::isfinite(line.Phase)) std::abort();
    for (int k = 0; k < static_cast<int>(d.CurrentSamples.size()); ++k)
        for (const double a : DipoleCurrentAmplitudes(k).Amplitude)
            if (!std::isfinite(a)) std::abort();
}

}  // namespace

int FuzzDipoleCurrents(const std::uint8_t* data, std::size_t size) {
    fuzz::ResetState();
    Place(skInductor, "L1", {{2, "scan"}});
    Place(skInductor, "L2", {{2, "scan"}});
    UpdateDipoleList();
    const std::string current = fuzz::InputFile(data, size, "run_I.txt");
    fuzz::InputFile(data, size, "run_Q.txt");
    const std::string result = current.substr(0, current.size() - 6) + ".txt";
    fuzz::Read([&] {
        if (LoadCurrentsFromFileTxt(result).Ok) Transform();
    });
    fuzz::Read([&] {
        if (LoadCurrentsDiffFromFile(result).Ok) Transform();
    });
    const std::string raw = fuzz::InputFile(data, size, "run.raw");
    fuzz::Read([&] {
        if (LoadCurrentsFromFileRaw(raw).Ok) Transform();
    });
    return 0;
}
