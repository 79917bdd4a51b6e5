#pragma once
// The dedicated waveform generators of the signal generator (operations 9 to 14):
// a pseudo-random bit stream, a triangle, a repeating linear chirp, a cubed
// triangle ("Hershey kiss"), a spread-spectrum frequency modulation with seven
// modulating signals, and periodic triangular pulses of random height. Each
// fills the samples 0..SampleCount of the signal's points from the window's
// field texts, read with ParseEngValue (an empty field reads as 0).
#include "util/points.h"

#include <array>
#include <string>
#include <vector>

// The parameter fields of the generator window, as typed.
struct GeneratorFields {
    std::string Sample = "1000";  // number of samples
    std::string Step = "1.0";     // ns
    std::string Freq = "100.0";   // MHz (bit rate of the PRBS)
    std::string Ampl = "1.0";     // amplitude or high level, V
    std::string T = "0";          // offset, low level or time
    std::string FMod = "1";       // modulating frequency (MHz) or chirp rate (Hz/us)
    std::string ModIndex = "1";   // modulation index or chirp duration (us)
    int Porteuse = 0;             // carrier: 0 "Sinus", 1 "Square"
    int Modulant = 0;             // modulating signal, 0..6
    std::string Equation;         // the equation field (the PRBS bit pattern)
};

// The sampled waveform: points 0..SampleCount (time in s, value in V). The
// point table takes its memory at the first generation and is reused after.
struct PwlSignal {
    static constexpr int MaxSampleCount = 50000;
    std::vector<Point2DType> Points;
    int SampleCount = 0;
    double SampleRate = 0;  // samples per second
    // Makes room for MaxSampleCount + 1 points (once).
    void Reserve();
};

// Generator state that lives for the whole run.
struct GeneratorState {
    static constexpr int MaxBits = 1000;
    std::array<int, MaxBits + 1> BitTable{};  // 1..MaxBits, each 0 or 1
    int BitCount = 0;
    int ModulantPeriod = 0;
    double ModulantLevel = 0;
};

// An integer text as the run time converts it: optional sign and decimal digits;
// anything else throws ConversionError.
int IntegerFieldValue(const std::string& text);

void PrepareBitStream(const GeneratorFields& f, GeneratorState& s);
void BitStreamPoints(const GeneratorFields& f, const GeneratorState& s, PwlSignal& out);
void TrianglePoints(const GeneratorFields& f, PwlSignal& out);
void LinearChirpPoints(const GeneratorFields& f, PwlSignal& out);
void HersheyKissPoints(const GeneratorFields& f, PwlSignal& out);
double EvalModulantSSFM(double myTime, const GeneratorFields& f, GeneratorState& s);
void SSFMPoints(const GeneratorFields& f, GeneratorState& s, PwlSignal& out);
void RandomImpulsePoints(const GeneratorFields& f, PwlSignal& out);
