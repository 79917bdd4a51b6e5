#pragma once
// The entry functions of the readers' fuzz targets, one per family of files.
// Each takes the bytes of one input, hands them to every reader of its family
// (as a file where the reader reads files) and returns 0. A refusal the program
// reports through its own exceptions (RudeviError and its kinds) is an answer,
// not a fault; anything else -- a crash, a sanitizer report, another exception,
// an endless loop -- is a finding.
//
// The same functions serve two builds: the libFuzzer programs (clang,
// AddressSanitizer and UBSan, -DRUDEVI_FUZZ=ON), and the replay of every seed
// and every input that once failed in the ordinary test suite.
#include <cstddef>
#include <cstdint>

int FuzzResultFiles(const std::uint8_t* data, std::size_t size);
int FuzzSParamFiles(const std::uint8_t* data, std::size_t size);
int FuzzMeasurementTables(const std::uint8_t* data, std::size_t size);
int FuzzPlaneFiles(const std::uint8_t* data, std::size_t size);
int FuzzSpcFiles(const std::uint8_t* data, std::size_t size);
int FuzzParFiles(const std::uint8_t* data, std::size_t size);
int FuzzWaveformEquation(const std::uint8_t* data, std::size_t size);
int FuzzSusceptibilityAndLibraryFiles(const std::uint8_t* data, std::size_t size);
int FuzzGeoFiles(const std::uint8_t* data, std::size_t size);
int FuzzIbisFiles(const std::uint8_t* data, std::size_t size);
int FuzzScanFiles(const std::uint8_t* data, std::size_t size);
int FuzzBallMapFiles(const std::uint8_t* data, std::size_t size);
int FuzzStackedPackageFiles(const std::uint8_t* data, std::size_t size);
int FuzzAgeingSeries(const std::uint8_t* data, std::size_t size);
int FuzzImmunityFrequencyLists(const std::uint8_t* data, std::size_t size);
int FuzzLoopFields(const std::uint8_t* data, std::size_t size);
int FuzzIbisPackage(const std::uint8_t* data, std::size_t size);
int FuzzPackageSolvers(const std::uint8_t* data, std::size_t size);
int FuzzDipoleCurrents(const std::uint8_t* data, std::size_t size);

// A family: its name (the folder of its corpus under tests/fuzz/corpus/ and the
// name of its fuzz program, fuzz_<name>) and its entry.
struct FuzzFamily {
    const char* Name;
    int (*Entry)(const std::uint8_t* data, std::size_t size);
};
inline constexpr FuzzFamily FuzzFamilies[] = {
    {"result_files", FuzzResultFiles},
    {"sparam_files", FuzzSParamFiles},
    {"measurement_tables", FuzzMeasurementTables},
    {"plane_files", FuzzPlaneFiles},
    {"spc_files", FuzzSpcFiles},
    {"par_files", FuzzParFiles},
    {"waveform_equation", FuzzWaveformEquation},
    {"susceptibility_library_files", FuzzSusceptibilityAndLibraryFiles},
    {"geo_files", FuzzGeoFiles},
    {"ibis_files", FuzzIbisFiles},
    {"scan_files", FuzzScanFiles},
    {"ball_map_files", FuzzBallMapFiles},
    {"stacked_package_files", FuzzStackedPackageFiles},
    {"ageing_series", FuzzAgeingSeries},
    {"immunity_frequency_lists", FuzzImmunityFrequencyLists},
    {"loop_fields", FuzzLoopFields},
    {"ibis_package", FuzzIbisPackage},
    {"package_solvers", FuzzPackageSolvers},
    {"dipole_currents", FuzzDipoleCurrents},
};
