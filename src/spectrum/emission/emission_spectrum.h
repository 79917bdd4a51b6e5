#pragma once
// From the samples of a transient record to an amplitude spectrum: the initial
// time is skipped, the kept samples are resampled onto a uniform grid, weighted
// by a window and transformed; each bin gives the peak amplitude of its
// frequency in volts (or amperes), or in dBuV.
//
// The grid and the weights are indexed from 1 (element 0 unused), as the
// transform takes them. The buffers live in an EmissionSpectrum for as long as
// its owner keeps it and are reused by every computation.
#include "simresults/sim_result.h"
#include "util/fft.h"
#include "util/points.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

// The weighting windows, by their item index in the window list.
enum class SpectrumWindow { Blackman = 0, Hamming = 1, Rectangular = 2 };

// The samples kept after the skip: the first kept sample is at 0 s. Indices
// from 0; every signal has Count() values.
struct KeptSignals {
    std::vector<double> Time;
    std::vector<std::vector<double>> Signals;
    int Count() const { return static_cast<int>(Time.size()); }
};

// Keeps the samples from the first one (the last excluded) whose time is not
// below skipSeconds, shifted to start at 0 s. False, with kept emptied, when no
// sample qualifies (a record of fewer than two samples among them). The vectors
// of kept keep their capacity; kept holds at least one vector per signal of the
// record (those beyond are left empty).
bool SkipInputData(const SimResult& data, double skipSeconds, KeptSignals& kept);

// The FFT sizes offered for keptCount samples, smallest first (the last is the
// one selected): with k = floor(log2 keptCount), 2^e for e = min(k, 7) .. min(k, 18).
std::vector<int> FFTSizeList(int keptCount);

// Window weights w[1..N] (w[i+1] for i = 0..N-1), scaled so that a sine keeps
// about its amplitude: Blackman times 2.51, Hamming times 1.88. w must hold N + 1.
void FillBlackmanWeights(int N, std::span<double> w);
void FillHammingWeights(int N, std::span<double> w);

class EmissionSpectrum {
public:
    EmissionSpectrum();
    ~EmissionSpectrum();
    EmissionSpectrum(const EmissionSpectrum&) = delete;
    EmissionSpectrum& operator=(const EmissionSpectrum&) = delete;

    // Resamples kept signal numSignal (from 1) to N points for the FFT of
    // simulated data. The grid step follows the record's steps: with dtMax the
    // largest step and meanStep the mean of the steps not below 0.8 times the
    // average step, the step is dtMax (gain 1) when meanStep / dtMax > 0.5,
    // otherwise 2 dtMax with ResampleGain = 4 dtMax / meanStep. Grid times past
    // the last sample are 0 (zero padding).
    void ResampleSignal(const KeptSignals& kept, int numSignal, int N);
    // The same over exactly 0 .. the last kept time (step T / (N - 1));
    // ResampleGain is not touched.
    void ResampleSignal_AllDuration(const KeptSignals& kept, int numSignal, int N);
    // Measured data: step T / N, values not preset to 0; ResampleGain untouched.
    void ResampleSignalMeas(const KeptSignals& kept, int numSignal, int N);

    // Weights ResampledValue[1..N] by the window.
    void ApplyWindow(SpectrumWindow window, int N);

    struct Spectrum {
        double T = 0, df = 0, Fmax = 0;
        // Bins 1 .. N/2 - 1: (i df, modulus times the gain, plus 1e-9), in dBuV
        // (20 log10 + 120) when asked.
        std::vector<Point2DType> Points;
    };
    // Resamples kept signal numSignal, weights it and transforms it at size N;
    // simulated data through ResampleSignal and its gain, measured data through
    // ResampleSignalMeas without gain. Sets TransformSize and TransformDone;
    // false, with out untouched, when the transform fails (N not a power of two).
    bool ApplyFFT(const KeptSignals& kept, bool simulated, int numSignal, int N, SpectrumWindow window,
                  bool decibel, Spectrum& out);

    // Reserves the grid, the weights and the transform area at their full size
    // (kept when already there); Release frees them all.
    void Reserve();
    void Release();

    std::span<const double> ResampledTime() const { return resampledTime_; }
    std::span<const double> ResampledValue() const { return resampledValue_; }
    double ResampleGain = 1.0;
    int TransformSize = 0;
    bool TransformDone = false;

private:
    // Resamples onto j step, j < N, and weights each grid point by weight[j + 1]
    // when weight is given.
    void Resample(const KeptSignals& kept, int numSignal, int N, double step, bool presetZero,
                  const double* weight = nullptr);
    // The grid steps of simulated data (setting ResampleGain) and of measured data.
    double SimulatedStep(const KeptSignals& kept, int N);
    static double MeasuredStep(const KeptSignals& kept, int N);
    // The window's weights w[1..N], made when the window or N changed; null for
    // the rectangular window.
    const double* Weights(SpectrumWindow window, int N);

    std::vector<double> resampledTime_, resampledValue_, weights_;
    SpectrumWindow weightsKind_ = SpectrumWindow::Rectangular;
    int weightsN_ = 0;
    std::unique_ptr<SignalComplexeRecord> work_;
};

// The status text of a done transform: "FFT done on " N " points. Fmin = " fmin
// ", Fmax = " fmax ", freq step = " step ".", each frequency with a scale letter,
// 3 decimals and '.', followed by "Hz"; for a spectrum fmin and step are its df.
std::string FFTDoneMessage(int N, double fmin, double fmax, double step);
std::string FFTDoneMessage(int N, const EmissionSpectrum::Spectrum& s);
// "Min. RBW = " + 1/T with an engineering letter and 2 decimals + "Hz".
std::string MinRBWCaption(const EmissionSpectrum::Spectrum& s);
