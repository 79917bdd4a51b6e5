#pragma once
// A swept EMI receiver simulated on a kept waveform: for every frequency of the
// sweep the waveform's spectrum is passed through an ideal band-pass filter of
// the resolution bandwidth (RBW) centred there, Blackman-weighted, and the level
// is twice the largest magnitude of the filtered waveform: the peak of its
// envelope (no quasi-peak or average detector). The filtering runs in the
// frequency domain through the program's FFT; optional thermal noise can be
// added to simulated waveforms first.
//
// The receiver works on the buffers of an EmissionSpectrum (its resampling, its
// TransformSize and TransformDone) and reserves its own work arrays for one run
// only, after the settings have been checked.
#include "spectrum/emission/emission_spectrum.h"

#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The RBW list, by item index, and the RBW in hertz of an item; no item
// selected (any index outside the list) gives 0, a filter that passes nothing.
inline constexpr std::array<std::string_view, 9> RBWItems = {
    "10 kHz", "20 kHz", "30 kHz", "50 kHz", "100 kHz", "300 kHz", "1 MHz", "3 MHz", "10 MHz"};
double RBWValue(int itemIndex);
// Whether a receiver of this RBW is calibrated on a record of duration T
// seconds: its filter needs about 3 / T to settle.
bool RBWCalibrated(double rbw, double T);
// The first item of the list that is calibrated on a record of duration T, the
// widest item when none is.
int CalibratedRBWItem(double T);

// Bounds of the number of swept frequencies; a count outside them is refused
// before anything is reserved.
inline constexpr int MinSweptFrequencies = 1;
inline constexpr int MaxSweptFrequencies = 10000;

// The number of swept frequencies typed in its field: a decimal integer (blanks
// around it allowed); any other text throws ConversionError. The bounds are
// checked by ApplyReceiver.
int SweptFrequencyCount(std::string_view text);

// What the detector reads, for the receiver controls' hint.
inline constexpr std::string_view ReceiverDetectorHint =
    "Peak of the envelope of the filtered signal (not a CISPR quasi-peak or average detector)";

struct ReceiverSettings {
    int FrequencyCount = 100;
    double Fmin = 1e6, Fmax = 1e9;  // Hz
    double RBW = 5e4;               // Hz
    int N = SignalCapacity;         // FFT size
    SpectrumWindow Window = SpectrumWindow::Blackman;
    bool ThermalNoise = false;  // simulated data only
    double NoiseFigure = 1.0;
};

// The sweep fields as typed: "Nb of swept points", "Fmin (MHz)" and "Fmax
// (MHz)". The count is a whole number within MinSweptFrequencies ..
// MaxSweptFrequencies, the frequencies are above 0 and Fmin does not lie above
// Fmax. On success the settings take the count and the frequencies in hertz and
// the answer is ""; otherwise the settings are left as they were and the answer
// names the first field refused.
struct ReceiverFieldTexts {
    std::string_view Count, Fmin, Fmax;
};
std::string ReadReceiverFields(const ReceiverFieldTexts& texts, ReceiverSettings& settings);

// How a sweep reports while it runs. Both may be left empty.
struct ReceiverObserver {
    // With the percentage done: 0 before the first frequency, then after each one.
    std::function<void(int percent)> Progress;
    // Asked before each frequency; true ends the sweep with nothing drawn.
    std::function<bool()> Cancelled;
};

enum class ReceiverStatus {
    Done,
    BadFrequencyCount,  // outside MinSweptFrequencies .. MaxSweptFrequencies
    TransformFailed,    // the FFT size is not a power of two
    Cancelled,
    FieldRefused,  // a sweep field did not read: nothing was computed
};

struct ReceiverSpectrum {
    ReceiverStatus Status = ReceiverStatus::TransformFailed;
    double T = 0;     // duration of the resampled record, s
    double Step = 0;  // between swept frequencies, Hz
    // The status text after the run (FFTDoneMessage with the sweep's Fmin, Fmax
    // and Step tells of the signal's transform before it): the progress at 100 %, the UNCAL warning
    // when the RBW is below 3 / T, or why nothing was computed.
    std::string Message;
    bool Uncal = false;
    // (swept frequency, level + 1e-9) in volts, or 20 log10(level + 1e-9) + 120
    // in dBuV; empty unless Done.
    std::vector<Point2DType> Points;
};

inline constexpr std::string_view BadFrequencyCountMessage =
    "The number of swept frequencies must be between 1 and 10000.";
inline constexpr std::string_view ReceiverCancelledMessage = "EMI receiver computation cancelled.";
inline constexpr std::string_view UncalMessage = "UNCAL Receiver ! RBW is too smaller to ensure a validated result.";

// "Receiver display computation = " + percent + "%."
std::string ReceiverProgressText(int percent);

// The receiver spectrum of kept signal numSignal (from 1): resampled over its
// whole duration (simulated) or at the measured step, weighted by the settings'
// window, with thermal noise for simulated data when asked, transformed at size
// N and swept. Sets the spectrum's TransformSize and TransformDone. True when the
// sweep ran to its end (out.Status Done).
bool ApplyReceiver(EmissionSpectrum& spectrum, const KeptSignals& kept, bool simulated, int numSignal,
                   const ReceiverSettings& settings, bool decibel, ReceiverSpectrum& out,
                   const ReceiverObserver& observer = {});

// Adds thermal noise of a receiver of bandwidth B (Hz) and noise figure nf to
// signal[1..N]: uniform within +-A, A = sqrt(8.283888e-19 B) 6 sqrt(3) sqrt(10) nf,
// in steps of 2e-12 V, drawn from the program's generator. OverflowError when
// A * 1e12 does not fit 32 bits.
void AddThermalNoise(std::span<double> signal, int N, double B, double nf);

// The receiver fields set after a record of last time lastTime and pointCount
// samples was read and skipped: Fmin 1 / lastTime and Fmax the Nyquist frequency
// of its mean step, both in MHz, 100 frequencies, and "Min. RBW = " with
// minRBWFactor / lastTime (3 for the record read when the window opens, 1 for
// one opened by the user).
struct ReceiverDefaults {
    std::string Fmin, Fmax, FrequencyCount, MinRBW;
};
ReceiverDefaults ReceiverDefaultsFor(double lastTime, int pointCount, double minRBWFactor);
