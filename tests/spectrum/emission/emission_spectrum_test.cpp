#include "spectrum/emission/emission_spectrum.h"

#include "util/complex_math.h"
#include "util/eng_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

SimResult Record(const std::vector<double>& time, const std::vector<double>& values) {
    SimResult r;
    r.Status = ResultStatus::Read;
    r.Time = time;
    r.Signals.push_back(ResultSignal{"v(out)", "v(out)", SignalKind::Voltage, values});
    return r;
}

// n samples spaced dt from t0 of amplitude * sin(2 pi k j / period).
SimResult Sine(int n, double dt, double amplitude, int k, int period, double t0 = 0.0) {
    std::vector<double> t(n), v(n);
    for (int j = 0; j < n; ++j) {
        t[j] = t0 + j * dt;
        v[j] = amplitude * std::sin(2 * std::numbers::pi * k * j / period);
    }
    return Record(t, v);
}

}  // namespace

TEST(EmissionSpectrum, SkipKeepsFromTheFirstSampleAtTheSkipTime) {
    const std::vector<double> t = {1e-6, 2e-6, 3e-6, 4e-6};
    const SimResult r = Record(t, {10, 20, 30, 40});
    const struct {
        double skip;
        bool ok;
        std::vector<double> time, values;
    } cases[] = {
        {0.0, true, {0, 1e-6, 2e-6, 3e-6}, {10, 20, 30, 40}},  // shifted to start at 0 s
        {2.5e-6, true, {0, 1e-6}, {30, 40}},
        {3e-6, true, {0, 1e-6}, {30, 40}},  // the last-but-one sample: the last two kept
        {3.5e-6, false, {}, {}},            // only the last sample is at the skip time
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.skip);
        KeptSignals kept;
        EXPECT_EQ(SkipInputData(r, c.skip, kept), c.ok);
        ASSERT_EQ(kept.Count(), static_cast<int>(c.time.size()));
        for (int i = 0; i < kept.Count(); ++i) {
            EXPECT_NEAR(kept.Time[i], c.time[i], 1e-18);
            EXPECT_EQ(kept.Signals[0][i], c.values[i]);
        }
    }
    KeptSignals kept;
    EXPECT_FALSE(SkipInputData(Record({0.0}, {1.0}), 0.0, kept));
}

TEST(EmissionSpectrum, FFTSizeList) {
    const struct {
        int kept;
        int first, last, count;
    } cases[] = {
        {100, 64, 64, 1}, {128, 128, 128, 1}, {5000, 128, 4096, 6}, {262144, 128, 262144, 12}, {300000, 128, 262144, 12},
    };
    for (const auto& c : cases) {
        const std::vector<int> sizes = FFTSizeList(c.kept);
        ASSERT_EQ(static_cast<int>(sizes.size()), c.count) << c.kept;
        EXPECT_EQ(sizes.front(), c.first) << c.kept;
        EXPECT_EQ(sizes.back(), c.last) << c.kept;
        for (std::size_t i = 1; i < sizes.size(); ++i) EXPECT_EQ(sizes[i], 2 * sizes[i - 1]);
    }
}

// The grid step and the gain follow the record's steps.
TEST(EmissionSpectrum, ResamplingGainRule) {
    std::vector<double> uneven = {0.0};
    for (int i = 0; i < 20; ++i) uneven.push_back(uneven.back() + 2.0);
    uneven.push_back(uneven.back() + 10.0);  // 20 steps of 2 and one of 10
    // Average step 50/21: every step counts; mean 50/21 is under half of 10.
    const double mean = 50.0 / 21.0;
    const struct {
        const char* what;
        std::vector<double> time;
        double step, gain;
    } cases[] = {
        {"uniform", {0, 1, 2, 3, 4, 5, 6, 7}, 1.0, 1.0},
        {"one short step", {0, 1, 2, 3, 3.5, 4.5, 5.5}, 1.0, 1.0},
        {"one long step among short ones", uneven, 20.0, 4 * 10.0 / mean},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<double> v(c.time.size());
        for (std::size_t i = 0; i < v.size(); ++i) v[i] = static_cast<double>(i);
        KeptSignals kept;
        ASSERT_TRUE(SkipInputData(Record(c.time, v), 0.0, kept));
        EmissionSpectrum s;
        s.ResampleGain = 7.0;
        s.ResampleSignal(kept, 1, 16);
        EXPECT_DOUBLE_EQ(s.ResampledTime()[2], c.step);
        EXPECT_DOUBLE_EQ(s.ResampleGain, c.gain);
    }
}

TEST(EmissionSpectrum, ResamplingInterpolatesAndPadsWithZeros) {
    KeptSignals kept;
    ASSERT_TRUE(SkipInputData(Record({0, 1, 2, 3}, {0, 10, 20, -10}), 0.0, kept));
    EmissionSpectrum s;
    s.ResampleSignal(kept, 1, 8);  // step 1: samples 1..4 then zeros
    const std::vector<double> full = {0, 10, 20, -10, 0, 0, 0, 0};
    for (int j = 0; j < 8; ++j) EXPECT_DOUBLE_EQ(s.ResampledValue()[j + 1], full[j]) << j;

    s.ResampleSignal_AllDuration(kept, 1, 7);  // step 0.5 over 0..3
    const std::vector<double> half = {0, 5, 10, 15, 20, 5, -10};
    for (int j = 0; j < 7; ++j) EXPECT_NEAR(s.ResampledValue()[j + 1], half[j], 1e-12) << j;

    s.ResampleSignalMeas(kept, 1, 4);  // step 0.75, stopping before 3
    const std::vector<double> meas = {0, 7.5, 15, 12.5};
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(s.ResampledValue()[j + 1], meas[j], 1e-12) << j;
}

TEST(EmissionSpectrum, WeightsAtTheirEnds) {
    std::vector<double> w(9);
    FillBlackmanWeights(8, w);
    EXPECT_NEAR(w[1], 0.0, 1e-15);
    EXPECT_NEAR(w[5], (0.42 + 0.5 + 0.08) * 2.51, 1e-12);
    FillHammingWeights(8, w);
    EXPECT_NEAR(w[1], 0.08 * 1.88, 1e-12);
    EXPECT_NEAR(w[5], 1.0 * 1.88, 1e-12);
}

// A 1024-sample sine on bin k: its level at point k is the amplitude times the
// window's mean weight (0.42 x 2.51, 0.54 x 1.88, 1), in volts or in dBuV.
TEST(EmissionSpectrum, SineOnABinGivesItsLevelWithEachWindow) {
    const int N = 1024, k = 50;
    // A step (about 1 ns) and a start time that shift without rounding, so the
    // record stays exactly uniform.
    const double dt = std::ldexp(1.0, -30);
    const struct {
        SpectrumWindow window;
        double factor;
    } windows[] = {
        {SpectrumWindow::Blackman, 0.42 * 2.51},
        {SpectrumWindow::Hamming, 0.54 * 1.88},
        {SpectrumWindow::Rectangular, 1.0},
    };
    for (const double amplitude : {1.0, 0.02}) {
        KeptSignals kept;
        ASSERT_TRUE(SkipInputData(Sine(N, dt, amplitude, k, N, 8 * dt), 0.0, kept));
        EmissionSpectrum s;
        for (const auto& w : windows) {
            SCOPED_TRACE(static_cast<int>(w.window));
            EmissionSpectrum::Spectrum volts, db;
            ASSERT_TRUE(s.ApplyFFT(kept, true, 1, N, w.window, false, volts));
            ASSERT_TRUE(s.ApplyFFT(kept, true, 1, N, w.window, true, db));
            EXPECT_EQ(s.TransformSize, N);
            EXPECT_DOUBLE_EQ(s.ResampleGain, 1.0);
            ASSERT_EQ(volts.Points.size(), static_cast<std::size_t>(N / 2 - 1));
            EXPECT_DOUBLE_EQ(volts.df, 1.0 / ((N - 1) * dt));
            EXPECT_DOUBLE_EQ(volts.Points.front().x, volts.df);
            EXPECT_DOUBLE_EQ(volts.Points[k - 1].x, k * volts.df);
            EXPECT_NEAR(volts.Points[k - 1].y, amplitude * w.factor + 1e-9, 1e-9);
            EXPECT_NEAR(db.Points[k - 1].y, 20 * std::log10(amplitude * w.factor) + 120, 1e-6);
            // Three bins away the window leaves nothing but the 1e-9 floor (-60 dBuV).
            EXPECT_LT(db.Points[k + 2].y, -50.0);
        }
    }
}

// Simulated spectra carry the resampling gain; measured ones do not.
TEST(EmissionSpectrum, GainAppliesToSimulatedDataOnly) {
    std::vector<double> t = {0.0};
    for (int i = 0; i < 300; ++i) t.push_back(t.back() + 1.0);
    t.push_back(t.back() + 10.0);
    std::vector<double> v(t.size());
    for (std::size_t i = 0; i < t.size(); ++i) v[i] = std::sin(0.3 * t[i]);
    KeptSignals kept;
    ASSERT_TRUE(SkipInputData(Record(t, v), 0.0, kept));
    EmissionSpectrum s;
    EmissionSpectrum::Spectrum simu, meas;
    ASSERT_TRUE(s.ApplyFFT(kept, true, 1, 256, SpectrumWindow::Rectangular, false, simu));
    const double gain = s.ResampleGain;
    ASSERT_GT(gain, 1.0);
    // The same grid as measured data has no gain: resample it alike by hand.
    EmissionSpectrum plain;
    plain.ResampleSignal(kept, 1, 256);
    std::vector<double> grid(plain.ResampledValue().begin(), plain.ResampledValue().end());
    SignalComplexeRecord ref;
    ASSERT_TRUE(FFTReal(256, grid, ref));
    for (int i = 1; i < 127; ++i) EXPECT_NEAR(simu.Points[i - 1].y, ComplexAbs(ref.Pt[i + 1]) * gain + 1e-9, 1e-12);

    ASSERT_TRUE(s.ApplyFFT(kept, false, 1, 256, SpectrumWindow::Rectangular, false, meas));
    EXPECT_DOUBLE_EQ(meas.T, 255 * (t.back() / 256));
}

TEST(EmissionSpectrum, FailsWhenTheSizeIsNotAPowerOfTwo) {
    KeptSignals kept;
    ASSERT_TRUE(SkipInputData(Sine(200, 1e-9, 1.0, 3, 200), 0.0, kept));
    EmissionSpectrum s;
    EmissionSpectrum::Spectrum out;
    out.Points = {{1, 2}};
    EXPECT_FALSE(s.ApplyFFT(kept, true, 1, 200, SpectrumWindow::Hamming, true, out));
    EXPECT_FALSE(s.TransformDone);
    EXPECT_EQ(out.Points.size(), 1u);
}

TEST(EmissionSpectrum, StatusTexts) {
    EmissionSpectrum::Spectrum s;
    s.T = 1023e-9;
    s.df = 0.5e6;
    s.Fmax = 250.5e6;
    EXPECT_EQ(FFTDoneMessage(1024, s),
              "FFT done on 1024 points. Fmin = 500.000kHz, Fmax = 250.500MHz, freq step = 500.000kHz.");
    // A bin width that is no round number reads in a few digits, not fifteen.
    EXPECT_EQ(FFTDoneMessage(16384, 610388.817675522, 4999999999.98904, 66.6666666666667),
              "FFT done on 16384 points. Fmin = 610.389kHz, Fmax = 5.000GHz, freq step = 66.667Hz.");
    EXPECT_EQ(MinRBWCaption(s), "Min. RBW = " + FormatEngValue(1 / 1023e-9, 2) + "Hz");
}
