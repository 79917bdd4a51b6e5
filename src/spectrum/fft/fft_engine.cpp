/*
 * Implements the FFT window's record and its arithmetic: the constructor makes every sample buffer
 * and the five planes, and the append helpers fill the buffers up to a fixed bound. UpdateComboFFT
 * or UpdateFreqStep turn a size item into fftSize, fftHalfSize and the bin step freqBase, which
 * ComputeFFT and iOfFreq then use. ComputeFFT refills a weight table only when blackmanFor or
 * hammingFor differs from fftSize, so the size can change between calls. The level conversions and
 * the FftPlotScale members map plane values and frequencies to pixels, rounding half to even and
 * raising OverflowError when a pixel leaves the 32-bit range.
 */
#include "spectrum/fft/fft_engine.h"

#include "util/eng_number.h"
#include "util/errors.h"
#include "util/fft.h"
#include "util/rounding.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

// ln 10, so every dB conversion below is 20 ln(x) / Ln10 (or 10 ln(x) / Ln10), which equals 20
// log10(x).
constexpr double Ln10 = 2.30258509299405;

int ToInt32(std::int64_t v) {
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        throw OverflowError();
    return static_cast<int>(v);
}

// A pixel from a real: rounded half to even, an Integer or the overflow error.
int PixelOf(long double x) {
    // NaN maps to pixel 0 rather than an error; values within half a unit outside the 32-bit range
    // reach Round, and ToInt32 throws if rounding lands outside.
    if (std::isnan(x)) return 0;
    if (x < std::numeric_limits<std::int32_t>::min() - 0.5L || x > std::numeric_limits<std::int32_t>::max() + 0.5L)
        throw OverflowError();
    return ToInt32(Round(x));
}

// Filled(last, v) holds indices 0 .. last, so last + 1 elements: Filled(16384, v) has 16385.
std::vector<double> Filled(int last, double value) { return std::vector<double>(static_cast<std::size_t>(last) + 1, value); }

// Size of the item index; 0 for an index outside the list.
int SizeOfItem(int item) { return item >= 0 && item < FftSizeItemCount ? 256 << item : 0; }

// log2 of a valid transform size, 0 for any other size.
int StagesOf(int n) {
    // m = 8 .. 14 gives 256 .. 16384, the sizes of the seven size items.
    for (int m = 8; m <= 14; ++m)
        if (n == 1 << m) return m;
    return 0;
}

// The angle of (x, y) in (-pi, pi] as PhaseAngle gives it (x = 0: pi/2 for
// y >= 0, -pi/2 below; y = 0 or -0 with x < 0: pi), computed in doubles: the
// transform takes one per bin.
double BinPhase(double y, double x) {
    if (x == 0) return y >= 0 ? std::numbers::pi / 2 : -std::numbers::pi / 2;
    if (y == 0) return x > 0 ? 0.0 : std::numbers::pi;
    return std::atan2(y, x);
}

}  // namespace

const std::vector<std::string>& FftSizeItems() {
    // Built once on first call; item i names 256 << i points.
    static const std::vector<std::string> items{"256 points",  "512 points",  "1024 points", "2048 points",
                                                "4096 points", "8192 points", "16384 points"};
    return items;
}

const std::vector<std::string>& FftWindowItems() {
    static const std::vector<std::string> items{"Blackman", "Hamming", "Rectangular"};
    return items;
}

// The work buffer gets FftBinLast + 2 elements, so in[1 .. 16384] fits the largest size.
FftData::FftData()
    : points(Filled(FftSampleLast, 0.0)),
      points2(Filled(FftSampleLast, 0.0)),
      pointsTemp(Filled(FftTempLast, 0.0)),
      blackmanTable(Filled(FftBinLast, 0.0)),
      hammingTable(Filled(FftBinLast, 0.0)),
      work(Filled(FftBinLast + 1, 0.0)),
      spectrum(std::make_unique<SignalComplexeRecord>()) {
    for (int p = 0; p < FftPlaneCount; ++p) {
        energy[p] = Filled(FftBinLast, NoBinValue);
        Phase[p] = Filled(FftBinLast, 0.0);
        energyPeak[p].assign(FftBinLast + 1, 0);
        energyHarm[p].assign(FftBinLast + 1, 0);
    }
}

FftData::~FftData() = default;

void ClearEnergy(FftData& d, int plane) {
    // A plane outside 0 .. 4 is ignored.
    if (plane < 0 || plane >= FftPlaneCount) return;
    std::fill(d.energy[plane].begin(), d.energy[plane].end(), NoBinValue);
    d.planePoints[plane].clear();
}

void ClearPoints(FftData& d) {
    std::fill(d.points.begin(), d.points.end(), 0.0);
    d.pointNumber = 0;
}

void ClearPoints2(FftData& d) {
    std::fill(d.points2.begin(), d.points2.end(), 0.0);
    d.point2Number = 0;
}

void ClearPointsTime(FftData& d) {
    std::fill(d.pointsTemp.begin(), d.pointsTemp.end(), 0.0);
    d.pointsTempNumber = 0;
}

namespace {
void Append(std::vector<double>& buffer, int& count, int last, double v) {
    // Stops once count reaches last, so the last index is never written: points takes at most
    // 100000 samples, at 0 .. 99999.
    if (count >= last) return;
    buffer[static_cast<std::size_t>(count)] = v;
    ++count;
}
}  // namespace

void AddPoint(FftData& d, double v) { Append(d.points, d.pointNumber, FftSampleLast, v); }
void AddPoint2(FftData& d, double v) { Append(d.points2, d.point2Number, FftSampleLast, v); }
void AddPointTemp(FftData& d, double v) { Append(d.pointsTemp, d.pointsTempNumber, FftTempLast, v); }

void FillBlackmanTable(FftData& d) {
    const int n = d.fftSize;
    if (n < 0) return;
    // Entry i is the weight at i/N, scaled by the constant factor; the loop fills at most N + 1
    // entries and never past FftBinLast.
    const long double a = 2.0L * std::numbers::pi_v<long double> / n;
    for (int i = 0; i <= n && i <= FftBinLast; ++i)
        d.blackmanTable[i] = static_cast<double>((0.42L - 0.5L * std::cos(a * i) + 0.08L * std::cos(2 * a * i)) * 2.51L);
    // Recorded so that ComputeFFT refills the table only after fftSize changed.
    d.blackmanFor = n;
}

void FillHammingTable(FftData& d) {
    const int n = d.fftSize;
    if (n < 0) return;
    const long double a = 2.0L * std::numbers::pi_v<long double> / n;
    for (int i = 0; i <= n && i <= FftBinLast; ++i)
        d.hammingTable[i] = static_cast<double>((0.54L - 0.46L * std::cos(a * i)) * 1.88L);
    d.hammingFor = n;
}

void ReadFftSizeFromCombo(FftData& d) {
    const int n = SizeOfItem(d.comboFFT);
    // An item outside 0 .. 6 leaves fftSize and fftHalfSize as they were.
    if (n == 0) return;
    d.fftSize = n;
    d.fftHalfSize = n / 2;
}

std::string UpdateFreqStep(FftData& d) {
    ReadFftSizeFromCombo(d);
    // One bin is 1 / (N × 0.1 ns), in MHz: N = 4096 gives 2.44140625 MHz.
    d.freqBase = 1e-6 / (d.fftSize * 1e-10);
    return std::to_string(d.pointNumber) + " points, " + std::to_string(d.point2Number) +
           " meas. points, freq step " + FixedDot(d.freqBase, 4, 2) + " MHz";
}

std::string UpdateComboFFT(FftData& d, int count) {
    // Thresholds on the sample count: 5000 gives item 4 (4096 points), 16380 gives item 5, and
    // anything above 16380 gives item 6.
    d.comboFFT = count > 16380 ? 6 : count > 8400 ? 5 : count > 4200 ? 4 : count > 2500 ? 3 : count > 1200 ? 2
                                                                                : count > 600 ? 1 : 0;
    return UpdateFreqStep(d);
}

void ComputeFFT(FftData& d, int plane, int pointOffset) {
    // Any size that is not a power of two from 256 to 16384 becomes 256 before the tables and the
    // bound check use it.
    if (StagesOf(d.fftSize) == 0) {
        d.fftSize = 256;
        d.fftHalfSize = 128;
    }
    // The tables depend on N only: each is made again when N changed.
    if (d.blackmanFor != d.fftSize) FillBlackmanTable(d);
    if (d.hammingFor != d.fftSize) FillHammingTable(d);
    const int n = d.fftSize;
    // The last sample read is pointOffset + N - 1: with N = 4096, the offset may be at most 95905.
    if (pointOffset < 0 || pointOffset > FftSampleLast - (n - 1)) throw RangeError();
    // Only plane 2 reads points2 into row 1; any other plane value reads points into row 0. The
    // phase always goes to row 0.
    const bool second = plane == 2;
    const double* x = (second ? d.points2 : d.points).data() + pointOffset;
    std::vector<double>& target = d.energy[second ? 1 : 0];
    d.planePoints[second ? 1 : 0].clear();  // the spectrum replaces thresholds held there

    double sum = 0;
    for (int i = 0; i < n; ++i) sum += x[i];
    const double mean = sum / n;
    // Item 0 is Blackman, item 1 Hamming, and any other item applies no weighting.
    const double* w = d.comboWindow == 0 ? d.blackmanTable.data() : d.comboWindow == 1 ? d.hammingTable.data() : nullptr;
    // Index 0 of work stays unused; the samples occupy 1 .. n.
    double* in = d.work.data();  // in[1 .. n], as the transform takes it
    if (w)
        for (int i = 0; i < n; ++i) in[i + 1] = (x[i] - mean) * w[i];
    else
        for (int i = 0; i < n; ++i) in[i + 1] = x[i] - mean;
    FFTReal(n, std::span<const double>(d.work.data(), static_cast<std::size_t>(n) + 1), *d.spectrum);

    // Element k + 1 of the transform is X(k) 2/N; element 1 is the mean c of the
    // weighted samples instead, whose X(0) is N c.
    const complexe* out = d.spectrum->Pt.Data();
    double* level = target.data();
    double* phase = d.Phase[0].data();
    const double dc = out[0].Re;
    level[0] = 2 * std::fabs(dc);
    // The DC phase is 0 for a positive value, pi for a negative one, and pi/2 for zero.
    phase[0] = BinPhase(0.0, dc);
    for (int k = 1; k <= n / 2; ++k) {
        const double re = out[k].Re, im = out[k].Im;
        level[k] = std::sqrt(re * re + im * im);
        phase[k] = BinPhase(im, re);
    }
    // Bins above N/2 are emptied, so a spectrum from an earlier, larger size does not remain: N =
    // 256 empties bins 129 .. 16384.
    std::fill(target.begin() + n / 2 + 1, target.end(), NoBinValue);
}

int iOfFreq(const FftData& d, double myFreq) {
    // The quotient in double precision, as the bins are defined: a frequency
    // halfway between two bins then rounds to the even one (in long double the
    // inexact 1e-6 leaves it a hair below the half).
    const double q = myFreq * 1e-6 / d.freqBase;
    // The negated test also rejects NaN.
    if (!(q >= std::numeric_limits<std::int32_t>::min() - 0.5 && q <= std::numeric_limits<std::int32_t>::max() + 0.5))
        throw RangeError();
    // With freqBase 2.44140625, a frequency of 3.662109375 MHz gives q = 1.5, which rounds to bin
    // 2.
    const std::int64_t k = Round(q);
    if (k < std::numeric_limits<std::int32_t>::min() || k > std::numeric_limits<std::int32_t>::max()) throw RangeError();
    return static_cast<int>(k);
}

double DbToAmplitude(double x) { return std::exp(x * Ln10 / 20); }
double DbToPowerRatio(double x) { return std::exp(x * Ln10 / 10); }
// A value of x <= 0, or NaN, makes the comparison false and yields NoBinValue.
double AmplitudeToDb(double x) { return x > 0 ? 20 * std::log(x) / Ln10 : NoBinValue; }
double VoltToDbuV(double x) { return x > 0 ? 20 * std::log(x / 1e-6) / Ln10 : NoBinValue; }
double ImpedanceToDb(double x) { return x > 0 ? 20 * std::log(10 * x) / Ln10 : NoBinValue; }
double WattToDbm(double x) { return x > 0 ? 10 * std::log(1000 * x) / Ln10 : NoBinValue; }

int FftPlotScale::YToPixel(double y) const {
    // Computed in 64 bits, so subtracting from Bottom cannot overflow before ToInt32 checks the
    // range.
    return ToInt32(static_cast<std::int64_t>(Bottom()) - PixelOf((static_cast<long double>(y) - yMin) * yScale));
}

double FftPlotScale::PixelToY(int pixel) const { return (Bottom() - pixel) / yScale + yMin; }

int FftPlotScale::FreqToPixel(double f) const {
    if (linearX) return PixelOf(static_cast<long double>(f) * freqScale);
    // On a logarithmic axis freqStart maps to pixel 0, and frequencies at or below 1e-10 are
    // pinned to 0.
    if (f <= 1e-10) return 0;
    return PixelOf(std::log(static_cast<long double>(f) / freqStart) * freqScale);
}

double FftPlotScale::PixelToFreq(int pixel) const {
    // A zero scale returns 0 instead of dividing.
    if (freqScale == 0) return 0;
    return linearX ? pixel / freqScale : freqStart * std::exp(pixel / freqScale);
}

int FftPlotScale::PlaneValueToPixel(bool linearY, double x) const {
    const int b = Bottom();
    std::int64_t p;
    // In linear and AC-dBm modes the value is already in axis units; the Z mode below measures
    // from 0 dB rather than from yMin.
    if (linearY || mode == modedBmAC) {
        p = YToPixel(x);
    } else if (x <= 1e-10) {
        // A non-positive value on a logarithmic axis goes to the bottom line, which the clamp then
        // moves to B - 1.
        p = b;
    } else if (mode == modeZ) {
        p = b - static_cast<std::int64_t>(PixelOf(static_cast<long double>(ImpedanceToDb(x)) * yScale));
    } else if (mode == modeDbm) {
        p = b - static_cast<std::int64_t>(PixelOf((static_cast<long double>(WattToDbm(x)) - yMin) * yScale));
    } else {
        p = b - static_cast<std::int64_t>(PixelOf((static_cast<long double>(VoltToDbuV(x)) - yMin) * yScale));
    }
    // Off-scale values are held to 1 .. B - 1, so they stay on the plot's edge.
    return static_cast<int>(std::max<std::int64_t>(1, std::min<std::int64_t>(p, b - 1)));
}
