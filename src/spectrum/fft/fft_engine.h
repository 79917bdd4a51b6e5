#pragma once
// The data of the "Fast Fourier Transform" window and its arithmetic core: the
// sample buffers resampled on 0.1 ns, the five spectrum planes of 16385 bins, the
// transform of one buffer into one plane, the transform size and the bin step,
// the bin of a frequency, the level conversions and the pixel conversions of the
// frequency plot.
//
// The near-field scan drives the same transform: it writes its samples into
// `points` from index 0, selects a size, calls UpdateFreqStep and ComputeFFT(1, 0)
// and reads `energy[0]` and `Phase[0]` back. Those shapes stay as they are.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SignalComplexeRecord;

// The display mode of the window; other windows write it and then refresh the window.
enum FFTdisplayType : std::uint8_t { modeFFT = 0, modeZ = 1, modeDbm = 2, modedBmAC = 3, modeVofT = 4 };

inline constexpr int FftSampleLast = 100000;      // points[0 .. 100000]
inline constexpr int FftTempLast = 40000;         // pointsTemp[0 .. 40000]
inline constexpr int FftBinLast = 16384;          // energy[plane][0 .. 16384]
inline constexpr int FftPlaneCount = 5;           // 0 simulation, 1 measurement, 2 and 3 memories, 4 envelope
inline constexpr double NoBinValue = -200.0;      // a bin without value
inline constexpr int FftSizeItemCount = 7;        // "256 points" .. "16384 points"
inline constexpr double FftSampleStep = 1e-10;    // the step every transformed buffer is taken to have

// Item texts of the size selector; item i selects 256 * 2^i points.
const std::vector<std::string>& FftSizeItems();
// Item texts of the weighting window list: 0 Blackman, 1 Hamming, any other none.
const std::vector<std::string>& FftWindowItems();

// The window's record. Every buffer is on the heap and made with the record.
// A value at a frequency of its own, off the bin grid.
struct FftFreqPoint {
    double freqMHz = 0;
    double value = 0;
};

struct FftData {
    FftData();
    ~FftData();
    FftData(const FftData&) = delete;
    FftData& operator=(const FftData&) = delete;

    std::array<double, FftPlaneCount> localF0{};  // per plane, interpolated frequency of the highest bin, MHz
    double memoF0 = 0;
    double scaleEnergy = 0.25;
    std::vector<double> points;   // [0 .. FftSampleLast]
    std::vector<double> points2;  // [0 .. FftSampleLast]
    int pointNumber = 0;
    int point2Number = 0;
    int measureNumber = 0;
    std::array<std::vector<double>, FftPlaneCount> energy;         // [0 .. FftBinLast] each
    std::array<std::vector<std::uint8_t>, FftPlaneCount> energyPeak;  // booleans
    std::array<std::vector<std::int8_t>, FftPlaneCount> energyHarm;   // 0 none, 1 .. 127
    // A curve held at its own frequencies rather than in bins (the thresholds of
    // a susceptibility sweep, one per frequency run), in rising frequency. A
    // plane that holds such points is drawn, listed and saved from them.
    std::array<std::vector<FftFreqPoint>, FftPlaneCount> planePoints;
    double freqBase = 1000.0;  // bin step, MHz
    FFTdisplayType displayMode = modeFFT;
    std::vector<double> pointsTemp;  // [0 .. FftTempLast]
    int pointsTempNumber = 0;
    double dTime = FftSampleStep;
    std::array<std::vector<double>, FftPlaneCount> Phase;  // row 0 only is written

    // Transform state.
    int fftSize = 4096;
    int fftHalfSize = 2048;
    std::vector<double> blackmanTable;  // [0 .. FftBinLast], entries 0 .. N used
    std::vector<double> hammingTable;
    int comboFFT = 5;     // item index of the size selector
    int comboWindow = 0;  // item index of the weighting window list
    std::array<bool, FftPlaneCount> planeLinearY{};
    int activePlane = 0;        // the plane the memory and peak tools act on
    double lastSampleTime = 0;  // seconds, just after the last sample of the last reading

    // Work storage of the transform, kept between calls.
    std::vector<double> work;
    std::unique_ptr<SignalComplexeRecord> spectrum;
    int blackmanFor = 0;  // the size each weight table was last filled for
    int hammingFor = 0;
};

// Bins 0 .. FftBinLast of a plane := NoBinValue, and its points gone, when 0 <= plane <= 4.
void ClearEnergy(FftData& d, int plane);
// Every sample of a buffer := 0 and its count := 0.
void ClearPoints(FftData& d);
void ClearPoints2(FftData& d);
void ClearPointsTime(FftData& d);
// Appends a sample at the index given by the count; beyond index 99999 (39999 for
// the time buffer) the sample is dropped.
void AddPoint(FftData& d, double v);
void AddPoint2(FftData& d, double v);
void AddPointTemp(FftData& d, double v);

// Weight tables for the current fftSize, entries 0 .. N; nothing for a negative N.
void FillBlackmanTable(FftData& d);
void FillHammingTable(FftData& d);

// fftSize and fftHalfSize from the size item (0 .. 6); another item leaves them.
void ReadFftSizeFromCombo(FftData& d);
// Size from the item, freqBase := 10000 / N MHz; returns the status text
// "<pointNumber> points, <point2Number> meas. points, freq step <f> MHz".
std::string UpdateFreqStep(FftData& d);
// The size item for a sample count, then UpdateFreqStep; returns its text.
std::string UpdateComboFFT(FftData& d, int count);

// Transforms N = fftSize samples from index pointOffset of `points` (plane 2:
// `points2`) into energy row 0 (plane 2: row 1): mean removed, weighted by the
// chosen window, |X(k)| / (N/2) for k = 0 .. N/2 and NoBinValue above; the phase
// of every bin into Phase row 0. An invalid size becomes 256. A sample index
// outside 0 .. FftSampleLast raises RangeError before anything is written.
void ComputeFFT(FftData& d, int plane, int pointOffset);

// The bin of a frequency in Hz: myFreq 1e-6 / freqBase rounded half to even;
// RangeError outside the 32-bit range.
int iOfFreq(const FftData& d, double myFreq);

// Level conversions. The logarithms give NoBinValue for x <= 0 and NaN.
double DbToAmplitude(double x);
double DbToPowerRatio(double x);
double AmplitudeToDb(double x);
double VoltToDbuV(double x);
double ImpedanceToDb(double x);  // dB above 0.1 ohm
double WattToDbm(double x);

// The scales of the frequency plot and the conversions between levels or
// frequencies and pixels. B, the bottom line, is the paint box height - 25.
struct FftPlotScale {
    int height = 0;  // paint box height
    double yMin = -0.1, yMax = 0, yScale = 1.0;
    double freqStart = 1.0, freqStop = 10000.0, freqScale = 1.0;  // MHz
    bool linearX = true;
    FFTdisplayType mode = modeFFT;

    int Bottom() const { return height - 25; }
    int YToPixel(double y) const;
    double PixelToY(int pixel) const;
    int FreqToPixel(double fMHz) const;
    // The inverse of FreqToPixel, MHz.
    double PixelToFreq(int pixel) const;
    // A raw plane value placed by the mode's conversion, limited to 1 .. B - 1.
    int PlaneValueToPixel(bool linearY, double x) const;
};
