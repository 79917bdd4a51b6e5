#pragma once
// The dipole currents of the near-field scan: the simulator's current waveforms
// of every dipole read from its result files, resampled on the 0.1 ns grid from
// SampleStart (the first file point at or after each instant), and their
// spectral lines at the scan's frequencies.
#include <string>
#include <vector>

struct SimResult;

constexpr int MaxDipoleSamples = 16384;
constexpr double DipoleSampleStep = 1e-10;
// The highest frequency the 0.1 ns samples resolve.
constexpr double DipoleNyquist = 0.5 / DipoleSampleStep;

// For each grid instant SampleStart + n * 0.1 ns (n = 0, 1, ...) the index of
// the first point of `time` at or after it, while there is one; at most
// MaxDipoleSamples instants.
std::vector<int> ResampleIndices(const std::vector<double>& time, double sampleStart);

// SampleStart from the "Skip I(t) before (ns)" text: a number from 0 to 1e6 ns
// sets it. Any other text leaves it and gives the refusal naming the field
// (empty when the text was taken).
std::string ReadSkipTime(const std::string& text);

// What a load did: Ok, the status text, and a message for the user when the file
// was refused for its contents (empty when missing or read).
struct DipoleLoad {
    bool Ok = false;
    std::string Status;
    std::string Message;
};

// The currents of every dipole from the scan print files of a text result
// (ScanCurrentFile(resultFile) and its companions, 30 columns a file). Each
// column's title must name its dipole's current.
DipoleLoad LoadCurrentsFromFileTxt(const std::string& resultFile);
// The charging currents from ScanChargeFile(resultFile) and its companions.
DipoleLoad LoadCurrentsDiffFromFile(const std::string& resultFile);
// The currents from an LTspice ASCII raw file: its first variables after the
// time are the dipoles' currents, in order, named as the netlist prints them.
DipoleLoad LoadCurrentsFromFileRaw(const std::string& rawFile);

// The refusal of a frequency plan the samples cannot resolve: a frequency at or
// below 0 or above the Nyquist frequency (5 GHz). Empty when every frequency
// FreqMin + (r - 1) * FreqStep, r = 1..count, is within (0, 5 GHz].
std::string FrequencyPlanRefusal(double freqMin, double freqStep, int count);

// The spectra of every dipole's current (and charging current when loaded) at
// the scan's frequencies (Scan().FreqMin, FreqStep, FreqCount), each read at
// exactly its frequency from the whole record (no padding, no nearest line):
// amplitude and phase at the first sample of the tone fitted to the record
// together with a constant, which on whole periods is the record's DFT at
// that frequency. A frequency below half of 1 / the record's duration leaves
// its entries as they were. The dipoles' amplitude fields take the values of
// the last frequency. Returns the refusal of the plan, or empty.
std::string ComputeDipoleSpectra();

// The amplitude spectrum of one dipole's current (lines 0..N/2) and the line
// step in MHz, as the current plot draws it; empty before a load.
struct DipoleAmplitudes {
    std::vector<double> Amplitude;
    double StepMHz = 0;
};
DipoleAmplitudes DipoleCurrentAmplitudes(int dipole);
