// The swept receiver: its calibration on a tone, the UNCAL verdict, the bounds
// of the sweep, progress and cancel, and the seeded thermal noise.
#include "spectrum/receiver/emi_receiver.h"

#include "util/eng_number.h"
#include "util/errors.h"
#include "util/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace {

// n samples over 0 .. duration of amplitude * sin(2 pi f t).
KeptSignals Tone(int n, double duration, double f, double amplitude = 1.0) {
    KeptSignals kept;
    kept.Signals.resize(1);
    for (int j = 0; j < n; ++j) {
        const double t = duration * j / (n - 1);
        kept.Time.push_back(t);
        kept.Signals[0].push_back(amplitude * std::sin(2 * std::numbers::pi * f * t));
    }
    return kept;
}

ReceiverSettings Sweep(int count, double fmin, double fmax, int rbwItem, int N) {
    ReceiverSettings s;
    s.FrequencyCount = count;
    s.Fmin = fmin;
    s.Fmax = fmax;
    s.RBW = RBWValue(rbwItem);
    s.N = N;
    return s;
}

}  // namespace

TEST(EmiReceiver, RBWItems) {
    const struct {
        int item;
        double hz;
    } cases[] = {{-1, 0}, {0, 1e4}, {1, 2e4}, {2, 3e4}, {3, 5e4}, {4, 1e5}, {5, 3e5}, {6, 1e6}, {7, 3e6}, {8, 1e7}, {9, 0}};
    for (const auto& c : cases) EXPECT_EQ(RBWValue(c.item), c.hz) << c.item;
}

// A 1 V tone at 10 MHz over 10 us, RBW 10 MHz, Blackman weighting: the receiver
// reads the tone's amplitude at its frequency and next to nothing far from it,
// for simulated and measured records, in volts and in dBuV.
TEST(EmiReceiver, OneVoltToneReadsOneVolt) {
    const KeptSignals kept = Tone(4096, 10e-6, 10e6);
    for (const bool simulated : {true, false}) {
        SCOPED_TRACE(simulated ? "simulated" : "measured");
        EmissionSpectrum spectrum;
        ReceiverSpectrum out;
        // 10, 40, 70 and 100 MHz.
        ASSERT_TRUE(ApplyReceiver(spectrum, kept, simulated, 1, Sweep(4, 10e6, 100e6, 8, 4096), false, out));
        EXPECT_EQ(out.Status, ReceiverStatus::Done);
        EXPECT_TRUE(spectrum.TransformDone);
        EXPECT_EQ(spectrum.TransformSize, 4096);
        EXPECT_DOUBLE_EQ(out.Step, 30e6);
        ASSERT_EQ(out.Points.size(), 4u);
        EXPECT_DOUBLE_EQ(out.Points[0].x, 10e6);
        EXPECT_DOUBLE_EQ(out.Points[3].x, 100e6);
        EXPECT_NEAR(out.Points[0].y, 1.0, 0.01);
        for (int k = 1; k < 4; ++k) EXPECT_LT(out.Points[k].y, 1e-3) << out.Points[k].x;
        EXPECT_FALSE(out.Uncal);
        EXPECT_EQ(out.Message, "Receiver display computation = 100%.");
        EXPECT_EQ(FFTDoneMessage(4096, 10e6, 100e6, out.Step),
                  "FFT done on 4096 points. Fmin = 10.000MHz, Fmax = 100.000MHz, freq step = 30.000MHz.");

        ASSERT_TRUE(ApplyReceiver(spectrum, kept, simulated, 1, Sweep(1, 10e6, 50e6, 8, 4096), true, out));
        ASSERT_EQ(out.Points.size(), 1u);  // one frequency: Fmin alone
        EXPECT_EQ(out.Step, 0.0);
        EXPECT_NEAR(out.Points[0].y, 120.0, 0.09);  // 0.01 V of 1 V
    }
}

// The sweep against the receiver written out term by term with plain DFTs, on
// short records with a mean (the band of the first frequency reaches 0 Hz) under
// each weighting window: 32 samples, and 1024, whose filter is made in several
// blocks of samples, the last ones partial.
class EmiReceiverWrittenOut : public testing::TestWithParam<int> {};

TEST_P(EmiReceiverWrittenOut, MatchesTheFilterWrittenOut) {
    using cd = std::complex<double>;
    const int N = GetParam();
    const double T = 1e-6, dt = T / (N - 1), pi = std::numbers::pi;
    KeptSignals kept = Tone(N, T, 7e6);
    for (int j = 0; j < N; ++j) kept.Signals[0][j] += 0.3 + 0.5 * std::cos(2 * pi * 13e6 * kept.Time[j]);
    // e^(-2 pi j r / N) for r < N.
    std::vector<cd> root(N);
    for (int r = 0; r < N; ++r) root[r] = std::polar(1.0, -2 * pi * r / N);
    // Bins 1..N: the mean in bin 1, 2/N of the transform of the rest elsewhere.
    const auto dft = [&](const std::vector<double>& a) {
        double mean = 0;
        for (int n = 1; n <= N; ++n) mean += a[n] / N;
        std::vector<cd> X(N + 1);
        for (int k = 0; k < N; ++k) {
            for (int n = 0; n < N; ++n) X[k + 1] += (a[n + 1] - mean) * root[k * n % N];
            X[k + 1] *= 2.0 / N;
        }
        X[1] += mean;
        return X;
    };
    std::vector<double> blackman(N + 1), hamming(N + 1);
    FillBlackmanWeights(N, blackman);
    FillHammingWeights(N, hamming);
    const std::vector<double> rectangular(N + 1, 1.0);
    const std::vector<double>* weights[] = {&blackman, &hamming, &rectangular};
    const ReceiverSettings s = Sweep(5, 1e6, 21e6, 7, N);  // 1, 6, 11, 16, 21 MHz; RBW 3 MHz
    for (int window = 0; window < 3; ++window) {
        SCOPED_TRACE(window);
        ReceiverSettings sw = s;
        sw.Window = static_cast<SpectrumWindow>(window);
        EmissionSpectrum spectrum;
        ReceiverSpectrum out;
        ASSERT_TRUE(ApplyReceiver(spectrum, kept, true, 1, sw, false, out));
        std::vector<double> x(N + 1);
        for (int i = 1; i <= N; ++i) x[i] = kept.Signals[0][i - 1] * (*weights[window])[i];
        const std::vector<cd> S = dft(x);
        for (int k = 0; k < 5; ++k) {
            const double f = 1e6 + k * 5e6, wH = 2 * pi * (f + 1.5e6), wL = 2 * pi * (f - 1.5e6);
            std::vector<double> h(N + 1);
            for (int n = 0; n < N; ++n) {
                const int m = n - (N / 2 + 1);
                h[n + 1] = m == 0 ? 3e6 * 0.5 * T : (std::sin(m * wH * dt) - std::sin(m * wL * dt)) * (T * 0.25) / (m * pi * dt);
                h[n + 1] *= blackman[n + 1] / 6.3001;
            }
            const std::vector<cd> H = dft(h);
            std::vector<cd> P(N + 1);
            for (int i = 1; i <= N / 2 + 1; ++i) P[i] = H[i] * S[i];
            for (int i = N / 2 + 2; i <= N; ++i) P[i] = std::conj(P[N + 2 - i]);
            double peak = 0;
            for (int n = 0; n < N; ++n) {
                cd sum = 0;
                for (int j = 0; j < N; ++j) sum += P[j + 1] * std::conj(root[j * n % N]);
                peak = std::max(peak, std::abs(0.5 * sum.real()));
            }
            EXPECT_NEAR(out.Points[k].x, f, 1e-6);
            EXPECT_NEAR(out.Points[k].y, 2 * peak + 1e-9, 1e-12) << f;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, EmiReceiverWrittenOut, testing::Values(32, 1024));

// The UNCAL verdict: an RBW below 3 / T of a 10 us record.
TEST(EmiReceiver, UncalBelowThreeOverT) {
    const KeptSignals kept = Tone(1024, 10e-6, 10e6);
    const struct {
        int item;
        bool uncal;
    } cases[] = {{0, true}, {4, true}, {5, false}, {8, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(RBWItems[c.item]);
        EmissionSpectrum spectrum;
        ReceiverSpectrum out;
        ASSERT_TRUE(ApplyReceiver(spectrum, kept, true, 1, Sweep(2, 5e6, 10e6, c.item, 1024), false, out));
        EXPECT_EQ(out.Uncal, c.uncal);
        EXPECT_EQ(out.Message, c.uncal ? "UNCAL Receiver ! RBW is too smaller to ensure a validated result."
                                       : "Receiver display computation = 100%.");
        EXPECT_EQ(out.Points.size(), 2u);  // drawn all the same
    }
}

// The RBW offered for a record: the narrowest item calibrated on its duration,
// the widest when none is; the receiver then draws without the UNCAL warning.
TEST(EmiReceiver, CalibratedRBWItemIsTheNarrowestWithoutUncal) {
    const struct {
        double T;
        int item;
    } cases[] = {{1e-3, 0}, {10e-6, 5}, {9.99e-6, 6}, {500e-9, 8}, {1.03e-6, 7}, {100e-9, 8}, {3e-6, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.T);
        EXPECT_EQ(CalibratedRBWItem(c.T), c.item);
        EXPECT_EQ(RBWCalibrated(RBWValue(c.item), c.T), c.T >= 3e-7);
        if (c.item > 0 && c.T >= 3e-7) {
            EXPECT_FALSE(RBWCalibrated(RBWValue(c.item - 1), c.T));
        }
    }
    const KeptSignals kept = Tone(1024, 10e-6, 10e6);
    EmissionSpectrum spectrum;
    ReceiverSpectrum out;
    ASSERT_TRUE(ApplyReceiver(spectrum, kept, true, 1, Sweep(2, 5e6, 10e6, CalibratedRBWItem(kept.Time.back()), 1024),
                              false, out));
    EXPECT_FALSE(out.Uncal);
}

// Counts outside 1..10000 are refused before the record is touched; the bounds
// themselves run.
TEST(EmiReceiver, SweptFrequencyCountBounds) {
    const KeptSignals kept = Tone(256, 10e-6, 10e6);
    const struct {
        int count;
        bool runs;
    } cases[] = {{-5, false}, {0, false}, {10001, false}, {1000000, false}, {1, true}, {10000, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        EmissionSpectrum spectrum;
        ReceiverSpectrum out;
        out.Points.assign(3, {1, 1});
        int reports = 0;
        const ReceiverObserver observer{[&](int) { ++reports; }, {}};
        EXPECT_EQ(ApplyReceiver(spectrum, kept, true, 1, Sweep(c.count, 1e6, 100e6, 8, 256), false, out, observer),
                  c.runs);
        if (c.runs) {
            EXPECT_EQ(out.Status, ReceiverStatus::Done);
            EXPECT_EQ(static_cast<int>(out.Points.size()), c.count);
            EXPECT_EQ(reports, c.count + 1);
        } else {
            EXPECT_EQ(out.Status, ReceiverStatus::BadFrequencyCount);
            EXPECT_EQ(out.Message, "The number of swept frequencies must be between 1 and 10000.");
            EXPECT_TRUE(out.Points.empty());
            EXPECT_EQ(reports, 0);
            EXPECT_EQ(spectrum.TransformSize, 0);  // nothing resampled
        }
    }
}

TEST(EmiReceiver, SweptFrequencyCountText) {
    EXPECT_EQ(SweptFrequencyCount("100"), 100);
    EXPECT_EQ(SweptFrequencyCount(" 20000 "), 20000);  // read; refused by the sweep
    EXPECT_EQ(SweptFrequencyCount("-3"), -3);
    for (const char* text : {"", "1.5", "1e3", "10k", "abc", "99999999999"})
        EXPECT_THROW(SweptFrequencyCount(text), ConversionError) << text;
}

TEST(EmiReceiver, ProgressAndCancel) {
    const KeptSignals kept = Tone(512, 10e-6, 10e6);
    EmissionSpectrum spectrum;
    ReceiverSpectrum out;
    std::vector<int> percents;
    bool cancel = false;
    const ReceiverObserver observer{[&](int p) {
                                        percents.push_back(p);
                                        if (p >= 30) cancel = true;
                                    },
                                    [&] { return cancel; }};
    EXPECT_FALSE(ApplyReceiver(spectrum, kept, true, 1, Sweep(10, 1e6, 10e6, 8, 512), false, out, observer));
    EXPECT_EQ(out.Status, ReceiverStatus::Cancelled);
    EXPECT_EQ(out.Message, "EMI receiver computation cancelled.");
    EXPECT_TRUE(out.Points.empty());
    EXPECT_EQ(percents, (std::vector<int>{0, 10, 20, 30}));

    // Uncancelled, every frequency reports, rounded to whole percents.
    percents.clear();
    cancel = false;
    ASSERT_TRUE(ApplyReceiver(spectrum, kept, true, 1, Sweep(3, 1e6, 10e6, 8, 512), false, out,
                              {[&](int p) { percents.push_back(p); }, {}}));
    EXPECT_EQ(percents, (std::vector<int>{0, 33, 67, 100}));
    EXPECT_EQ(ReceiverProgressText(67), "Receiver display computation = 67%.");
}

// NF 1 and RBW 50 kHz: uniform noise within +-6.69e-6 V, the same for the same
// seed, and the receiver's noisy sweep repeats with it.
TEST(EmiReceiver, ThermalNoiseIsSeeded) {
    const int n = 20000;
    std::vector<double> a(n + 1, 0.0), b(n + 1, 0.0);
    SetRandomSeed(7);
    AddThermalNoise(a, n, 5e4, 1.0);
    SetRandomSeed(7);
    AddThermalNoise(b, n, 5e4, 1.0);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a[0], 0.0);  // element 0 is not a sample
    const double A = std::sqrt(8.283888e-19 * 5e4) * 6 * std::sqrt(3.0) * std::sqrt(10.0);
    EXPECT_NEAR(A, 6.69e-6, 0.01e-6);
    double lo = 0, hi = 0;
    for (int i = 1; i <= n; ++i) {
        lo = std::min(lo, a[i]);
        hi = std::max(hi, a[i]);
    }
    EXPECT_GE(lo, -A - 1e-12);
    EXPECT_LE(hi, A + 1e-12);
    EXPECT_LT(lo, -0.99 * A);
    EXPECT_GT(hi, 0.99 * A);
    EXPECT_THROW(AddThermalNoise(a, n, 5e4, 1e6), OverflowError);

    const KeptSignals kept = Tone(1024, 10e-6, 10e6, 1e-5);
    ReceiverSettings s = Sweep(5, 1e6, 100e6, 3, 1024);
    s.ThermalNoise = true;
    std::vector<Point2DType> first;
    for (int run = 0; run < 2; ++run) {
        EmissionSpectrum spectrum;
        ReceiverSpectrum out;
        SetRandomSeed(11);
        ASSERT_TRUE(ApplyReceiver(spectrum, kept, true, 1, s, true, out));
        if (run == 0) {
            first = out.Points;
            continue;
        }
        ASSERT_EQ(out.Points.size(), first.size());
        for (std::size_t k = 0; k < first.size(); ++k) EXPECT_EQ(out.Points[k].y, first[k].y);
    }
}

// The fields set after a record of 10 us and 1001 samples is read.
TEST(EmiReceiver, DefaultsFromTheRecord) {
    const ReceiverDefaults opened = ReceiverDefaultsFor(10e-6, 1001, 3);
    EXPECT_EQ(opened.Fmin, "0.1");
    EXPECT_EQ(opened.Fmax, "50");
    EXPECT_EQ(opened.FrequencyCount, "100");
    EXPECT_EQ(opened.MinRBW, "Min. RBW = 300.00kHz");
    EXPECT_EQ(ReceiverDefaultsFor(10e-6, 1001, 1).MinRBW, "Min. RBW = 100.00kHz");
}
