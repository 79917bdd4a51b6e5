#pragma once
// The dipole model of the near-field scan: one straight current element per scan
// element of the schematic (or per dipole drawn on the map), its geometry, and
// the amplitude and phase of its current and charging current at each of the
// scan's frequencies.
#include "schematic/scan_elements.h"

#include <array>
#include <string>
#include <vector>

// One current element; lengths in metres, angles in radians.
struct ScanDipole {
    double xb = 0, yb = 0, xh = 0, yh = 0, zb = 0, zh = 0;
    double length = 1e-6;  // never below 1e-6
    double phi = 0;        // azimuth: PhaseAngle(yh - yb, xh - xb)
    double theta = 0;      // from +z: PhaseAngle(horizontal extent, zh - zb)
    std::string name;
    double currentAmplitude = 0.001, currentPhase = 0;
    double width = 0;
    double chargeAmplitude = 0, chargePhase = 0;
    double epsEff = 1;
};

// Amplitude (A) and phase (radians) of one spectral line.
struct DipoleLine {
    double Amplitude = 0, Phase = 0;
};
// Per dipole, frequency indices 1..10 (entry 0 unused).
using DipoleSpectrum = std::array<DipoleLine, 11>;

struct DipoleState {
    std::vector<ScanDipole> Table;  // DipoleCount entries, at most MaxScanElements
    // The resampled waveforms of the last load: one row per dipole, each sized to
    // the samples read (0.1 ns apart from SampleStart).
    std::vector<std::vector<double>> CurrentSamples, ChargeSamples;
    int CurrentSampleCount = 0;  // DipoleSampleCount of the last current load
    int ChargeSampleCount = 0;
    // One entry per dipole; filled by the spectra of a simulated scan.
    std::vector<DipoleSpectrum> CurrentSpectrum, ChargeSpectrum;

    int DipoleCount() const { return static_cast<int>(Table.size()); }
};
DipoleState& Dipoles();

// Appends a dipole (coordinates and width in millimetres) unless the table is full.
void AddDipole(const std::string& name, double xb, double yb, double zb, double xh, double yh, double zh,
               double width);

// Rebuilds the table from the schematic's scan elements, their properties read
// as SPICE numbers within +-1e6 mm, and sets the scan's relative permittivity
// (the last interconnect's property 5, or 1). Returns the element names, one per
// dipole, for the inductance list.
std::vector<std::string> UpdateDipoleList();

// The grid of the "Dipole" tab: row 0 the titles, then one row per dipole:
// name, current (mA) at frequency index r, charge per length (pC/m) at
// displayFrequency, xb, yb, xh, yh (mm).
std::vector<std::array<std::string, 7>> DipoleGridRows(int r, double displayFrequency);
