// The FFT window's transform, bin look-up, level and pixel conversions; the
// transform against FFTW at the largest size.
#include "spectrum/fft/fft_engine.h"

#include "util/errors.h"

#include <fftw3.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;

struct WindowCase {
    int window;     // item of the window list
    double factor;  // level of an on-bin sine of amplitude 1
};

class OnBinSine : public ::testing::TestWithParam<WindowCase> {};

// The caller writes samples from index 0 (as the near-field scan does): a cosine
// starting there keeps phase 0, which a transform reading from index 1 would
// shift by 2 pi k / N.
TEST_P(OnBinSine, LevelPhaseAndEmptyBinsAboveHalf) {
    auto d = std::make_unique<FftData>();
    d->comboFFT = 2;  // 1024 points
    UpdateFreqStep(*d);
    d->comboWindow = GetParam().window;
    const int n = 1024, k = 37;
    const double a = 0.5;
    for (int i = 0; i < n; ++i) d->points[i] = 3.0 + a * std::cos(2 * Pi * k * i / n);
    d->points[n] = 1e6;  // past the N samples: not read
    ComputeFFT(*d, 1, 0);
    EXPECT_NEAR(d->energy[0][k], a * GetParam().factor, 1e-12);
    EXPECT_NEAR(d->Phase[0][k], 0.0, 1e-12);
    EXPECT_NEAR(d->energy[0][0], 0.0, 1e-12);  // the mean is removed
    if (GetParam().window == 2) {
        for (int b = 1; b <= n / 2; ++b) EXPECT_NEAR(d->energy[0][b], b == k ? a : 0.0, 1e-12) << b;
    }
    EXPECT_EQ(d->energy[0][n / 2 + 1], NoBinValue);
    EXPECT_EQ(d->energy[0][FftBinLast], NoBinValue);
    EXPECT_EQ(d->energy[1][k], NoBinValue);  // the other plane is untouched

    // The second buffer goes into plane row 1, its phase still into row 0.
    for (int i = 0; i < n; ++i) d->points2[i] = a * std::sin(2 * Pi * k * i / n);
    ComputeFFT(*d, 2, 0);
    EXPECT_NEAR(d->energy[1][k], a * GetParam().factor, 1e-12);
    EXPECT_NEAR(d->Phase[0][k], -Pi / 2, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Windows, OnBinSine,
                         ::testing::Values(WindowCase{0, 0.42 * 2.51}, WindowCase{1, 0.54 * 1.88}, WindowCase{2, 1.0},
                                           WindowCase{7, 1.0}));

TEST(ComputeFFT, ConstantGivesZeroInvalidSizeBecomes256AndOffsetsAreChecked) {
    auto d = std::make_unique<FftData>();
    d->fftSize = 1000;  // not a size of the list
    for (int i = 0; i <= FftSampleLast; ++i) d->points[i] = 0.3;
    ComputeFFT(*d, 1, 10);
    EXPECT_EQ(d->fftSize, 256);
    EXPECT_EQ(d->fftHalfSize, 128);
    for (int b = 0; b <= 128; ++b) EXPECT_NEAR(d->energy[0][b], 0.0, 1e-12) << b;
    EXPECT_EQ(d->energy[0][129], NoBinValue);

    // The last N samples of the buffer are the last that may be read.
    EXPECT_NO_THROW(ComputeFFT(*d, 1, FftSampleLast - 255));
    d->energy[0][5] = 42;
    EXPECT_THROW(ComputeFFT(*d, 1, FftSampleLast - 254), RangeError);
    EXPECT_THROW(ComputeFFT(*d, 1, -1), RangeError);
    EXPECT_EQ(d->energy[0][5], 42);  // nothing written by a failed call
}

TEST(ComputeFFT, LargestBinErrorAgainstFftwBelow1e9Relative) {
    auto d = std::make_unique<FftData>();
    d->comboFFT = 6;
    UpdateFreqStep(*d);
    d->comboWindow = 2;
    const int n = 16384;
    double* in = fftw_alloc_real(n);
    fftw_complex* out = fftw_alloc_complex(n / 2 + 1);
    fftw_plan plan = fftw_plan_dft_r2c_1d(n, in, out, FFTW_ESTIMATE);
    double sum = 0;
    for (int i = 0; i < n; ++i) sum += d->points[i] = std::sin(0.001 * i * i) + 0.25 * std::cos(0.37 * i) + 0.1 * i / n;
    for (int i = 0; i < n; ++i) in[i] = d->points[i] - sum / n;
    fftw_execute(plan);
    ComputeFFT(*d, 1, 0);
    double largest = 0, worst = 0;
    for (int k = 0; k <= n / 2; ++k) largest = std::max(largest, std::hypot(out[k][0], out[k][1]) / (n / 2));
    for (int k = 1; k <= n / 2; ++k)
        worst = std::max(worst, std::fabs(d->energy[0][k] - std::hypot(out[k][0], out[k][1]) / (n / 2)));
    fftw_destroy_plan(plan);
    fftw_free(in);
    fftw_free(out);
    EXPECT_LT(worst / largest, 1e-9);
}

TEST(UpdateFreqStep, SizeHalfStepAndStatusText) {
    struct Case {
        int item, size, half;
        double step;
        const char* text;
    };
    const Case cases[] = {
        {0, 256, 128, 39.0625, "0 points, 0 meas. points, freq step 39.06 MHz"},
        {5, 8192, 4096, 1.220703125, "0 points, 0 meas. points, freq step 1.22 MHz"},
        {6, 16384, 8192, 0.6103515625, "0 points, 0 meas. points, freq step 0.61 MHz"},
    };
    for (const Case& c : cases) {
        auto d = std::make_unique<FftData>();
        d->comboFFT = c.item;
        EXPECT_EQ(UpdateFreqStep(*d), c.text);
        EXPECT_EQ(d->fftSize, c.size);
        EXPECT_EQ(d->fftHalfSize, c.half);
        EXPECT_DOUBLE_EQ(d->freqBase, c.step);
    }
    // An item outside the list leaves the size; the step follows the size kept.
    auto d = std::make_unique<FftData>();
    d->comboFFT = 7;
    d->pointNumber = 12;
    d->point2Number = 3;
    EXPECT_EQ(UpdateFreqStep(*d), "12 points, 3 meas. points, freq step 2.44 MHz");
    EXPECT_EQ(d->fftSize, 4096);
    // The size for a sample count.
    const std::pair<int, int> counts[] = {{16381, 6}, {16380, 5}, {8401, 5}, {4201, 4}, {2501, 3},
                                          {1201, 2},  {601, 1},   {600, 0},  {0, 0}};
    for (auto [count, item] : counts) {
        UpdateComboFFT(*d, count);
        EXPECT_EQ(d->comboFFT, item) << count;
        EXPECT_EQ(d->fftSize, 256 << item);
    }
}

TEST(IOfFreq, HalvesToEvenAndRangeError) {
    auto d = std::make_unique<FftData>();
    d->freqBase = 1.0;
    const std::pair<double, int> cases[] = {{2.5e6, 2}, {3.5e6, 4}, {2.4e6, 2}, {-2.5e6, -2}, {0, 0}, {16384.6e6, 16385}};
    for (auto [f, k] : cases) EXPECT_EQ(iOfFreq(*d, f), k) << f;
    d->freqBase = 1.220703125;
    EXPECT_EQ(iOfFreq(*d, 100e6), 82);
    EXPECT_THROW(iOfFreq(*d, 1e20), RangeError);
    EXPECT_THROW(iOfFreq(*d, std::nan("")), RangeError);
}

// A frequency exactly halfway between two bins of the window's steps gives the
// even bin, over the whole plane (915527.34375 Hz is bin 1.5 of 16384 points).
TEST(IOfFreq, EveryExactHalfBinGivesTheEvenBin) {
    auto d = std::make_unique<FftData>();
    for (double base : {0.6103515625, 1.220703125, 0.6103515625 / 64}) {
        d->freqBase = base;
        for (int k = 0; k <= FftBinLast; ++k) {
            const double hz = (k + 0.5) * base * 1e6;
            ASSERT_EQ(iOfFreq(*d, hz), k % 2 == 0 ? k : k + 1) << base << " " << hz;
        }
    }
}

TEST(LevelConversions, VoltsDecibelsAndFloor) {
    struct Case {
        double (*f)(double);
        double x, expected;
    };
    const Case cases[] = {
        {AmplitudeToDb, 1, 0},         {AmplitudeToDb, 10, 20},     // dBV
        {VoltToDbuV, 1e-6, 0},         {VoltToDbuV, 1, 120},        // dBuV
        {WattToDbm, 0.001, 0},         {WattToDbm, 1.0 / 50, 13.010299956639813},  // 1 V rms on 50 ohm
        {WattToDbm, 0.5 * 0.5 / 50 / 2, 3.979400086720376},                         // 0.5 V peak on 50 ohm
        {ImpedanceToDb, 0.1, 0},       {ImpedanceToDb, 50, 53.979400086720376},
        {DbToAmplitude, 20, 10},       {DbToAmplitude, -6, 0.50118723362727224},
        {DbToPowerRatio, 10, 10},      {DbToPowerRatio, -30, 0.001},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.f(c.x), c.expected, 1e-9) << c.x;
    for (auto f : {AmplitudeToDb, VoltToDbuV, WattToDbm, ImpedanceToDb})
        for (double x : {0.0, -1.0, std::nan("")}) EXPECT_EQ(f(x), NoBinValue);
}

TEST(PlotScale, PixelConversions) {
    FftPlotScale s;
    s.height = 425;  // bottom line 400
    s.yMin = -20;
    s.yScale = 2;
    EXPECT_EQ(s.YToPixel(-20), 400);
    EXPECT_EQ(s.YToPixel(80), 200);
    EXPECT_DOUBLE_EQ(s.PixelToY(200), 80);
    // dBuV in the FFT mode, dB above 0.1 ohm without the yMin term in the Z mode,
    // raw in the AC power mode; kept within 1 .. B - 1.
    EXPECT_EQ(s.PlaneValueToPixel(false, 1.0), 400 - 280);
    EXPECT_EQ(s.PlaneValueToPixel(false, 1e-12), 399);
    EXPECT_EQ(s.PlaneValueToPixel(false, 1e6), 1);
    EXPECT_EQ(s.PlaneValueToPixel(true, 0.0), 360);
    s.mode = modeZ;
    EXPECT_EQ(s.PlaneValueToPixel(false, 1000.0), 400 - 160);
    s.mode = modeDbm;
    EXPECT_EQ(s.PlaneValueToPixel(false, 0.001), 360);
    s.mode = modedBmAC;
    EXPECT_EQ(s.PlaneValueToPixel(false, 0.0), 360);
    EXPECT_THROW(s.YToPixel(1e300), OverflowError);

    s.linearX = false;
    s.freqStart = 1;
    s.freqScale = 100;
    EXPECT_EQ(s.FreqToPixel(0), 0);
    EXPECT_EQ(s.FreqToPixel(1), 0);
    EXPECT_EQ(s.FreqToPixel(std::exp(1.0)), 100);
    EXPECT_NEAR(s.PixelToFreq(100), std::exp(1.0), 1e-12);
    s.linearX = true;
    s.freqScale = 0.1;
    EXPECT_EQ(s.FreqToPixel(1000), 100);
    EXPECT_DOUBLE_EQ(s.PixelToFreq(100), 1000);
}

TEST(FftBuffers, AppendDropsBeyondCapacityAndClears) {
    auto d = std::make_unique<FftData>();
    for (int i = 0; i < 100005; ++i) AddPoint(*d, i);
    EXPECT_EQ(d->pointNumber, 100000);
    EXPECT_EQ(d->points[99999], 99999);
    EXPECT_EQ(d->points[100000], 0);
    for (int i = 0; i < 40005; ++i) AddPointTemp(*d, 1);
    EXPECT_EQ(d->pointsTempNumber, 40000);
    ClearPoints(*d);
    EXPECT_EQ(d->pointNumber, 0);
    EXPECT_EQ(d->points[5], 0);
    d->energy[3][7] = 1;
    ClearEnergy(*d, 3);
    ClearEnergy(*d, 5);
    EXPECT_EQ(d->energy[3][7], NoBinValue);
}

}  // namespace
