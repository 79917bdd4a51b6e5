#pragma once
// The line spectrum of a periodic trapezoidal voltage, without simulation: the
// checks of its parameters, one period of the waveform, the modulus |c_k| of
// each complex (two-sided) Fourier coefficient, the spectrum between two
// frequencies in V, dBV or dBuV, the bandwidth report and the saved table.
//
// The levels are two-sided coefficients: a harmonic's amplitude as a one-sided
// spectrum (the FFT windows) shows it is 2 |c_k|, 6 dB higher.
#include "util/points.h"

#include <string>
#include <vector>

// The parameter texts as typed.
struct TrapezTexts {
    std::string Ampl, Offset, Period, Width, Rise, Fall, Points, Fmin, Fmax;
    bool TrEqualTf = true;
};

// The parameters as the last checks stored them.
struct TrapezParams {
    double A = 1, O = 0, T = 1e-7, PW = 4e-8, Tr = 5e-9, Tf = 5e-9;
    bool TrEqualTf = true;
    int N = 1000;
    double Fmin = 1e7, Fmax = 1e9;
};

// The largest number of points of a curve of the plots, and so of waveform
// points and of harmonics.
constexpr int TrapezMaxPoints = 200000;

// Checks the texts in order and stores each value as its check passes; returns
// the message of the first failed check, "" when all pass.
std::string VerifyTrapezParams(const TrapezTexts& texts, TrapezParams& p);

// The waveform at t (one period from 0 to T, 0 outside).
double TrapezWaveform(const TrapezParams& p, double t);
// The N - 1 points of one period, t = 0 .. T - T/(N-1).
std::vector<Point2DType> TrapezPeriodPoints(const TrapezParams& p);
// |c_k|: the mean level for k = 0, else the modulus of the k-th complex Fourier coefficient.
double TrapezHarmonic(const TrapezParams& p, int k);

enum class EnvelopeUnit { V, DBV, DBUV };
EnvelopeUnit EnvelopeUnitOf(int item);  // 0 V, 1 dBV, 2 dBuV
const char* EnvelopeUnitText(EnvelopeUnit u);  // "V", "dBV", "dBuV"
// A level converted from one unit to another.
double ConvertLevel(double y, EnvelopeUnit from, EnvelopeUnit to);

struct TrapezSpectrum {
    std::vector<Point2DType> Points;  // (k f0, level)
    int FirstHarmonic = 1, LastHarmonic = 1;
    // The frequency range held more harmonics than a curve takes: the spectrum
    // stops at the TrapezMaxPoints-th one.
    bool Capped = false;
};
// The harmonics between the stored frequencies, each at least vmin, in a unit.
TrapezSpectrum ComputeTrapezSpectrum(const TrapezParams& p, double vmin, EnvelopeUnit unit);
// The message shown when a spectrum was capped.
std::string CappedSpectrumMessage(const TrapezSpectrum& s, const TrapezParams& p);

// The lines of the bandwidth report; `waveform` is the values of the period's points.
std::vector<std::string> TrapezReport(const TrapezParams& p, const std::vector<double>& waveform);

// The saved spectrum table.
std::string TrapezSpectrumFileText(const TrapezTexts& texts, const std::string& unit,
                                   const std::vector<Point2DType>& points);
