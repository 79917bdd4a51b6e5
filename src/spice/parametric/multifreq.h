#pragma once
// The comb generator: equally spaced harmonics of equal amplitude, each a sine
// source shifted into a cosine that peaks at the initial delay, written as a SPICE
// library holding one sub-circuit (terminals outP and outM) in which the sources
// stand in series behind an output resistor.
#include <array>
#include <string>
#include <vector>

constexpr int MaxHarmonics = 100;

struct HarmonicRecord {
    double Amplitude = 0;  // V
    double Phase = 0;      // rad
    double Frequency = 0;  // Hz
    double Delay = 0;      // s
};

struct MultiFreqState {
    int HarmonicCount = 0;
    bool GeneratorValid = false;  // the last "Generate Comb" succeeded
    double CombFmin = 0, CombFmax = 0, CombDf = 0;  // Hz
    double CombAmplitude = 0;                       // V
    double CombInitialDelay = 0;                    // s
    std::array<HarmonicRecord, MaxHarmonics + 1> HarmonicTable{};  // used from 1
    bool AddOutputResistor = false;
    double OutputResistance = 0;  // ohm
};
MultiFreqState& MultiFreq();
void ResetMultiFreq();

// The window is opened: no comb yet.
void MultiFreqUpdateOptions();

// The comb fields as the window shows them: frequencies in MHz, amplitude in V,
// delay in ns; harmonicNumber is filled by GenerateComb.
struct CombFields {
    std::string Fmin = "10", Fmax = "100", dF = "10", Amplitude = "10", HarmonicNumber, InitialDelay = "0";
};

// "Generate Comb". Every field must pass IsNumberText; Fmin and dF must be above
// 0, Fmax at least Fmin, and the harmonic count (Fmax - Fmin) / dF + 1, rounded
// half to even, at most 100. All of it is checked before anything changes: on
// failure the box "The comb signal parameters are not valid !" is shown,
// GeneratorValid becomes false and nothing else changes. On success the comb
// values and the table are set, Fmax is moved onto the last harmonic and the
// fields Fmax and HarmonicNumber are rewritten. The amplitude and the delay are
// taken without their sign.
bool GenerateComb(CombFields& fields);

// Fills HarmonicTable[1..HarmonicCount] for the signal type ("Comb"): amplitude
// CombAmplitude, phase -pi/2, frequency Fmin + (i - 1) dF, delay
// phase / (2 pi f) + CombInitialDelay.
void FillTabParamMultiFreq(const std::string& signalType);

// The library text of the present comb; created is the date and time of its header.
std::vector<std::string> CombLibraryLines(const std::string& subcircuitName, const std::string& created);

// "Save .lib file": without a valid comb the box "The parameters of the
// multifrequency generator are not valid !" and false. Otherwise the output
// resistor is taken from the window, and the library is written to the field's
// name less its extension + ".lib", the sub-circuit named after that file. Throws
// InOutError when the file cannot be written.
bool SaveCombLibrary(const std::string& libFileField, bool addOutputResistor, const std::string& resistanceField);
