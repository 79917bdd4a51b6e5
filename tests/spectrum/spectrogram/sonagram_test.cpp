// The spectrogram's arithmetic: resampling (with the cut at its limit), slice
// counts, a chirp's peaks and colour indices, the zeros past the data, the scale,
// the click read-out's bin and the sound samples.
#include "spectrum/spectrogram/sonagram.h"
#include "util/recording_canvas.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <numbers>

namespace {

// A signal sampled every `step` seconds from 0 to `length`.
struct Signal {
    std::vector<double> time, values;
};
Signal Sampled(double length, double step, const std::function<double(double)>& f) {
    Signal s;
    const int n = static_cast<int>(std::lround(length / step));
    for (int i = 0; i <= n; ++i) {
        s.time.push_back(i * step);
        s.values.push_back(f(i * step));
    }
    return s;
}

// The bin of the strongest cell of a slice, bin 0 left out.
int PeakBin(const SonagramMatrix& m, int slice, int N) {
    int best = 1;
    for (int q = 1; q <= N / 2; ++q)
        if (m.At(slice, q) > m.At(slice, best)) best = q;
    return best;
}

TEST(Sonagram, SliceCountsFollowTheSignalLengthAndTheFftSize) {
    struct Case {
        double length;
        int N;
        int records, slices;
    };
    const Case cases[] = {
        {1e-6, 512, 10001, 39},
        {1e-6, 8192, 10001, 2},
        {1e-6, 256, 10001, 78},
        {10e-9, 512, 101, 0},  // shorter than half a slice: no slice
    };
    for (const Case& c : cases) {
        const Signal s = Sampled(c.length, 1e-9, [](double t) { return std::sin(1e8 * t); });
        const Resampled r = ResampleSignal(s.time, s.values, SonagramRate);
        EXPECT_EQ(static_cast<int>(r.Values.size()), c.records);
        EXPECT_FALSE(r.Cut);
        SonagramMatrix m;
        EXPECT_FALSE(m.Allocated());
        ComputeSonagram(m, r.Values, c.N, 0);
        EXPECT_TRUE(m.Allocated());
        EXPECT_EQ(m.SliceCount, c.slices);
        EXPECT_EQ(m.At(c.slices, 1), SonagramNoValue);
        m.Release();
        EXPECT_FALSE(m.Allocated());
    }
    // Interpolated between the points read.
    const Resampled r = ResampleSignal({0, 1e-9}, {0, 1}, SonagramRate);
    ASSERT_EQ(r.Values.size(), 11u);
    EXPECT_NEAR(r.Values[3], 0.3, 1e-12);
}

TEST(Sonagram, LongSignalIsCutAtTheResamplingLimit) {
    // 25 us: the grid would need 250001 records.
    const Signal s = Sampled(25e-6, 1e-9, [](double t) { return std::sin(2 * std::numbers::pi * 1e8 * t); });
    Resampled r;
    ASSERT_NO_THROW(r = ResampleSignal(s.time, s.values, SonagramRate));
    EXPECT_TRUE(r.Cut);
    EXPECT_EQ(static_cast<int>(r.Values.size()), SonagramPointLimit);
    SonagramMatrix m;
    ComputeSonagram(m, r.Values, 8192, 0);
    EXPECT_EQ(m.SliceCount, 48);
    EXPECT_EQ(PeakBin(m, 47, 8192), 82);  // 100 MHz at 1.22 MHz per bin
}

TEST(Sonagram, SamplesPastTheDataReadZero) {
    // A long computation first, then a short one whose last slice runs past its data.
    SonagramMatrix m;
    const std::vector<double> ones(4000, 1.0);
    ComputeSonagram(m, ones, 512, 2);
    std::vector<double> shortData(300, 1.0);
    ComputeSonagram(m, shortData, 512, 2);
    ASSERT_EQ(m.SliceCount, 1);
    std::vector<double> padded = shortData;
    padded.resize(512, 0.0);
    SonagramMatrix expected;
    ComputeSonagram(expected, padded, 512, 2);
    for (int q = 0; q < 512; ++q) ASSERT_DOUBLE_EQ(m.At(0, q), expected.At(0, q)) << q;
    EXPECT_DOUBLE_EQ(m.At(0, 0), 300.0 / 512);
}

TEST(Sonagram, ChirpPeaksRiseAndTakeTheColourScale) {
    // 200 MHz rising to 1.8 GHz over 2 us.
    const double f0 = 2e8, rate = 8e8 / 1e-6;
    const Signal s = Sampled(2e-6, 0.1e-9, [&](double t) {
        return std::sin(2 * std::numbers::pi * (f0 * t + 0.5 * rate * t * t));
    });
    const Resampled r = ResampleSignal(s.time, s.values, SonagramRate);
    SonagramMatrix m;
    ComputeSonagram(m, r.Values, 1024, 0);
    ASSERT_EQ(m.SliceCount, 39);
    int last = 0;
    for (int p = 0; p < m.SliceCount; ++p) {
        const int peak = PeakBin(m, p, 1024);
        const double centre = (p * 512 + 512) / SonagramRate;
        EXPECT_NEAR(peak * SonagramRate / 1024, f0 + rate * centre, 3 * SonagramRate / 1024) << p;
        EXPECT_GE(peak, last);
        last = peak;
    }
    // Linear scale: the strongest cell is level 100 (colour 92) at amplitude 5,
    // every level doubles at 10, all are index 0 at 0.
    SonagramView v{1024, 5e9, false, 5};
    const SonagramScale sc = ComputeSonagramScale(m, v);
    const int p = 20, peak = PeakBin(m, 20, 1024);
    EXPECT_EQ(SonagramColorIndex(SonagramCellLevel(sc.Top, sc, v)), 92);
    EXPECT_EQ(SonagramColorIndex(SonagramCellLevel(m.At(p, peak + 40), sc, v)), 0);
    v.Amplitude = 10;
    EXPECT_EQ(SonagramColorIndex(SonagramCellLevel(sc.Top, sc, v)), 100);
    EXPECT_EQ(SonagramColorIndex(SonagramCellLevel(0.73 * sc.Top, sc, v)), 100);
    EXPECT_EQ(SonagramColorIndex(SonagramCellLevel(0.71 * sc.Top, sc, v)), 99);
    v.Amplitude = 0;
    EXPECT_EQ(SonagramColorIndex(SonagramCellLevel(sc.Top, sc, v)), 0);

    // The picture: the peak's pixel row in a middle column holds the top colours.
    v.Amplitude = 5;
    const SonagramPicture pic = RenderSonagram(m, v, 30 + 390 + 30, 30 + 512 + 40);
    ASSERT_EQ(pic.Width, 390);
    ASSERT_EQ(pic.Height, 512);
    const int column = p * 10 + 5;
    const int row = 511 - peak;  // one pixel per bin: B = 512
    EXPECT_GE(pic.Index[static_cast<std::size_t>(row) * 390 + column], 85);
    EXPECT_EQ(pic.Index[static_cast<std::size_t>(row - 60) * 390 + column], 0);
}

TEST(Sonagram, LogScaleOfEqualCellsDrawsLevelZero) {
    SonagramMatrix m;
    ComputeSonagram(m, std::vector<double>(512, 0.0), 512, 2);
    for (int q = 0; q <= 256; ++q) m.At(0, q) = 0.5;
    const SonagramView v{512, 5e9, true, 5};
    const SonagramScale s = ComputeSonagramScale(m, v);
    EXPECT_NEAR(s.Top - s.Bottom, 20 * std::log10(2.0), 1e-9);
    EXPECT_NEAR(SonagramCellLevel(0.5, s, v), 0, 1e-9);
}

// The time axis carries round times in ns over the time the slices cover,
// whatever their number (two slices of 8192 points once showed "0.0" alone),
// and its title apart from them.
TEST(Sonagram, TimeAxisIsLabelledAtRoundTimes) {
    const struct {
        int slices, N;
        std::vector<std::string> times;
    } cases[] = {
        {35, 512, {"0", "100", "200", "300", "400", "500", "600", "700", "800"}},  // 896 ns
        {2, 8192, {"0", "100", "200", "300", "400", "500", "600", "700"}},         // 819.2 ns
        {1, 512, {"0", "5", "10", "15", "20"}},                                    // 25.6 ns
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.slices);
        RecordingCanvas c;
        SonagramView v;
        v.N = k.N;
        DrawSonagramFrame(c, 800, 400, k.slices, v, plat::clSilver);
        std::vector<std::string> times;
        int lastRight = 0;
        for (const CanvasCall& t : c.Calls)
            if (t.Op == "TextOut" && t.Y1 == 400 - 40 + 11) {
                times.push_back(t.Text);
                EXPECT_GT(t.X1, lastRight);  // apart from the label before
                lastRight = t.X1 + c.TextWidth(t.Text);
            }
        EXPECT_EQ(times, k.times);
        const auto title = std::find_if(c.Calls.begin(), c.Calls.end(),
                                        [](const CanvasCall& t) { return t.Op == "TextOut" && t.Text == "Time(ns)"; });
        ASSERT_NE(title, c.Calls.end());
        EXPECT_GT(title->X1, lastRight);
    }
}

TEST(Sonagram, ClickReadsTheBinOfSpacingRateOverN) {
    SonagramMatrix m;
    std::vector<double> data(1024);
    for (int n = 0; n < 1024; ++n) data[n] = std::sin(2 * std::numbers::pi * 64 * n / 256.0);
    ComputeSonagram(m, data, 256, 2);
    const SonagramView v{256, 5e9, false, 5};
    // Map 100 x 200 pixels: the middle row is 2.5 GHz, bin 64 of 39.0625 MHz.
    const int W = 160, H = 270;
    const SonagramReadout r = SonagramClick(m, v, W, H, 30 + 50, 30 + 100);
    ASSERT_TRUE(r.Inside);
    EXPECT_EQ(r.Bin, 64);
    EXPECT_DOUBLE_EQ(r.Freq, 2.5e9);
    EXPECT_EQ(r.Slice, 4);
    EXPECT_EQ(r.Text, "(51.20ns;2.50GHz;1.00E00V)");
    EXPECT_FALSE(SonagramClick(m, v, W, H, 29, 100).Inside);
    EXPECT_FALSE(SonagramClick(m, v, W, H, 80, H - 39).Inside);
}

TEST(Sonagram, SoundSamplesAreScaledAndHeld) {
    const std::vector<double> values{0.5, 1.5, -2.5, 10000, -10000, 7};
    EXPECT_EQ(SonagramSoundSamples(values, 5, 5),
              (std::vector<std::int16_t>{2, 8, -12, 32767, -32768}));
    EXPECT_TRUE(SonagramSoundSamples(values, 0, 5).empty());
    // The products are doubles: 5 x 0.3 and 5 x 0.7 are the halves 1.5 and 3.5,
    // which go to the even 2 and 4; 3 x 0.5 is 1.5 exactly.
    EXPECT_EQ(SonagramSoundSamples({0.3, 0.7, -0.3, 0.1}, 4, 5), (std::vector<std::int16_t>{2, 4, -2, 0}));
    EXPECT_EQ(SonagramSoundSamples({0.5, 0.3}, 2, 3), (std::vector<std::int16_t>{2, 1}));
}

}  // namespace
