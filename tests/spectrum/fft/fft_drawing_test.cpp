// The FFT window's frequency plot on a recording canvas: level and frequency
// grids, limit lines, values that are left out, the status text of a known tone;
// the peak and harmonic marking.
#include "spectrum/fft/fft_drawing.h"

#include "util/recording_canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>

namespace {

constexpr int W = 900, H = 525;  // bottom line 500

bool Has(const std::vector<std::string>& texts, const std::string& t) {
    return std::find(texts.begin(), texts.end(), t) != texts.end();
}

std::unique_ptr<FftData> Data(FFTdisplayType mode) {
    auto d = std::make_unique<FftData>();
    d->displayMode = mode;
    UpdateFreqStep(*d);  // 8192 points, 1.22 MHz
    return d;
}

TEST(FreqPlot, LevelGridLabelsPerMode) {
    struct Case {
        FFTdisplayType mode;
        std::vector<std::string> labels;
        double yMin, yMax;
    };
    const Case cases[] = {
        {modeZ, {" 0.10", " 1.00", "10.00", "100.00", " 1.00K", "10.00K", "100.00K"}, 0, 125},
        {modeFFT, {"-20.00", " 0.00", "20.00", "100.00", "120.00"}, -20, 125},
        {modeDbm, {"-20.00", " 0.00", "10.00", "40.00"}, -20, 50},
    };
    for (const Case& c : cases) {
        auto d = Data(c.mode);
        RecordingCanvas canvas;
        const FftFreqDrawing out = DrawFreqData(canvas, *d, FftView{}, W, H, FftPlotScale{});
        for (const std::string& l : c.labels) EXPECT_TRUE(Has(canvas.Texts(), l)) << c.mode << " " << l;
        EXPECT_DOUBLE_EQ(out.scale.yMin, c.yMin);
        EXPECT_DOUBLE_EQ(out.scale.yMax, c.yMax);
        EXPECT_DOUBLE_EQ(out.scale.yScale, 500 / (c.yMax - c.yMin));
    }
}

// Every text of the plot lies inside it, and the level title never covers a
// level number (the impedance plot's "Z(ohm)" stood over "100.00K").
TEST(FreqPlot, TitlesAndNumbersNeitherOverlapNorLeaveThePlot) {
    struct Box {
        int x1, y1, x2, y2;
        std::string text;
    };
    for (FFTdisplayType mode : {modeZ, modeFFT, modeDbm, modedBmAC}) {
        SCOPED_TRACE(mode);
        auto d = Data(mode);
        RecordingCanvas canvas;
        DrawFreqData(canvas, *d, FftView{}, W, H, FftPlotScale{});
        std::vector<Box> numbers, titles;
        for (const CanvasCall& t : canvas.Only("TextOut")) {
            const int h = static_cast<int>(std::lround(t.FontSize * 96 / 72.0));
            const Box b{t.X1, t.Y1, t.X1 + static_cast<int>(t.Text.size()) * canvas.CharWidth, t.Y1 + h, t.Text};
            EXPECT_GE(b.y1, 0) << b.text;
            EXPECT_LE(b.x2, W) << b.text;
            (t.X1 == 0 ? numbers : titles).push_back(b);
        }
        ASSERT_FALSE(numbers.empty());
        ASSERT_FALSE(titles.empty());
        for (const Box& t : titles)
            for (const Box& n : numbers)
                EXPECT_FALSE(t.x1 < n.x2 && n.x1 < t.x2 && t.y1 < n.y2 && n.y1 < t.y2) << t.text << " over " << n.text;
    }
}

TEST(FreqPlot, LogarithmicFrequencyLabels) {
    auto d = Data(modeFFT);
    RecordingCanvas canvas;
    FftPlotScale s;
    s.linearX = false;
    s.freqStart = 1;
    s.freqStop = 10000;
    DrawFreqData(canvas, *d, FftView{}, W, H, s);
    const std::vector<std::string> texts = canvas.Texts();
    for (const char* t : {"   2M", "   3M", "   5M", "  10M", "  20M", "  50M", " 100M", "   1G", "   2G", "   5G"})
        EXPECT_TRUE(Has(texts, t)) << t;
    for (const char* t : {"   4M", "   7M", "  40M"}) EXPECT_FALSE(Has(texts, t)) << t;
    EXPECT_TRUE(Has(texts, "Frequency(Hz)"));
}

// "(E5)": a thick red line at 60 across and a thick one falling from 84 at
// 10 MHz to 44 at 1000 MHz.
TEST(FreqPlot, ClassLimitDrawsLevelAndSlope) {
    auto d = Data(modeFFT);
    FftView v;
    v.checkLimit = true;
    v.limitText = "(E5)";
    v.checkSimu = false;
    RecordingCanvas canvas;
    const FftFreqDrawing out = DrawFreqData(canvas, *d, v, W, H, FftPlotScale{});
    const FftPlotScale& s = out.scale;
    std::vector<std::array<int, 4>> red;
    const std::vector<CanvasCall>& calls = canvas.Calls;
    for (std::size_t i = 1; i < calls.size(); ++i)
        if (calls[i].Op == "LineTo" && calls[i - 1].Op == "MoveTo" && calls[i].Pen == FftRed)
            red.push_back({calls[i - 1].X1, calls[i - 1].Y1, calls[i].X1, calls[i].Y1});
    const int y60 = s.YToPixel(60);
    const std::array<int, 4> slope{s.FreqToPixel(10), s.YToPixel(84), s.FreqToPixel(1000), s.YToPixel(44)};
    EXPECT_NE(std::find(red.begin(), red.end(), std::array<int, 4>{0, y60, W, y60}), red.end());
    EXPECT_NE(std::find(red.begin(), red.end(), std::array<int, 4>{0, y60 - 1, W, y60 - 1}), red.end());
    EXPECT_NE(std::find(red.begin(), red.end(), slope), red.end());
    double level = 0;
    bool thick = false;
    for (auto [text, expected, isThick] : {std::tuple{"(K)", 24.0, true}, std::tuple{"(H)", 42.0, true},
                                           std::tuple{"40", 40.0, false}, std::tuple{"200", 120.0, false}}) {
        HorizontalLimitLevel(text, level, thick);
        EXPECT_EQ(level, expected) << text;
        EXPECT_EQ(thick, isThick) << text;
    }
    EXPECT_FALSE(HorizontalLimitLevel("(Z)", level, thick));
}

// An exact open circuit gives an infinite impedance: that bin draws nothing.
TEST(FreqPlot, NonFiniteLevelsAreLeftOut) {
    auto d = Data(modeZ);
    d->energy[0][3] = 100;
    d->energy[0][4] = std::numeric_limits<double>::infinity();
    d->energy[0][5] = std::nan("");
    d->energy[0][6] = 1000;
    RecordingCanvas canvas;
    FftPlotScale s;
    s.freqStop = 10;
    const FftFreqDrawing out = DrawFreqData(canvas, *d, FftView{}, W, H, s);
    // The curve goes from bin 3 straight to bin 6; nothing is drawn at bins 4 and 5.
    const int x3 = out.scale.FreqToPixel(3 * d->freqBase), x6 = out.scale.FreqToPixel(6 * d->freqBase);
    const int x4 = out.scale.FreqToPixel(4 * d->freqBase), x5 = out.scale.FreqToPixel(5 * d->freqBase);
    const int y3 = out.scale.PlaneValueToPixel(false, 100) + 1, y6 = out.scale.PlaneValueToPixel(false, 1000) + 1;
    bool joined = false;
    const std::vector<CanvasCall>& calls = canvas.Calls;
    for (std::size_t i = 1; i < calls.size(); ++i) {
        if (calls[i].Op != "LineTo" || calls[i].Pen != FftBlack || calls[i].Style != PortPenStyle::Solid) continue;
        const int x = calls[i].X1;
        EXPECT_GT(std::min(std::abs(x - x4), std::abs(x - x5)), 3) << x;
        joined |= calls[i - 1].X1 == x3 && calls[i - 1].Y1 == y3 && x == x6 && calls[i].Y1 == y6;
    }
    EXPECT_TRUE(joined);
}

TEST(FreqPlot, StatusTextOfAKnownTone) {
    auto d = Data(modeFFT);
    d->comboWindow = 2;
    const int k = 82;  // 100.1 MHz
    for (int i = 0; i < 8192; ++i) d->points[i] = 0.1 * std::cos(2 * std::numbers::pi * k * i / 8192);
    ComputeFFT(*d, 1, 0);
    RecordingCanvas canvas;
    const FftFreqDrawing out = DrawFreqData(canvas, *d, FftView{}, W, H, FftPlotScale{});
    EXPECT_EQ(out.status, "At f=100MHz, max is 100.00mV ( 100 dB\u00B5V)");
    EXPECT_NEAR(d->localF0[0], k * d->freqBase, 1e-6);
    EXPECT_EQ(PeakStatusText(2.5, 0.001), "At f=  2MHz, max is 1.00mV (  60 dB\u00B5V)");
}

TEST(Peaks, StrictLocalMaximaAtOrAboveTheThreshold) {
    auto d = Data(modeFFT);
    std::fill(d->energy[1].begin(), d->energy[1].end(), 0.0);
    d->energy[1][10] = 70;   // a peak
    d->energy[1][20] = 80;   // a flat top of two bins: no peak
    d->energy[1][21] = 80;
    d->energy[1][30] = 59;   // below the threshold
    d->energy[1][40] = 60;   // at it
    d->energyHarm[0][5] = 3;
    std::vector<std::pair<std::string, std::string>> rows;
    ASSERT_TRUE(ExtractPeaks(*d, "60", 1, rows));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (std::pair<std::string, std::string>{"12.21", "70.00"}));
    EXPECT_EQ(rows[1].first, "48.83");
    EXPECT_TRUE(d->energyPeak[1][10]);
    EXPECT_FALSE(d->energyPeak[1][20]);
    EXPECT_EQ(d->energyHarm[0][5], 0);
    EXPECT_FALSE(ExtractPeaks(*d, "abc", 1, rows));
    EXPECT_EQ(rows.size(), 2u);
}

// A 10 MHz comb reaches harmonic 128 long before 10 GHz: the marking stops at
// 127, the largest number a mark holds, instead of failing there.
TEST(Harmonics, MarkingStopsAtTheLastHarmonicNumber) {
    auto d = Data(modeFFT);
    std::fill(d->energy[0].begin(), d->energy[0].end(), 0.0);
    for (int h = 1; h <= 400; ++h) d->energy[0][iOfFreq(*d, h * 10e6)] = 100;
    d->activePlane = 0;
    ASSERT_NO_THROW(MarkHarmonics(*d, "10", "50"));
    const std::vector<std::int8_t>& harm = d->energyHarm[0];
    EXPECT_EQ(harm[iOfFreq(*d, 10e6)], 1);
    EXPECT_EQ(harm[iOfFreq(*d, 20e6)], 2);
    EXPECT_EQ(harm[iOfFreq(*d, 30e6)], 3);
    EXPECT_EQ(*std::max_element(harm.begin(), harm.end()), 127);
    EXPECT_EQ(harm[iOfFreq(*d, 1500e6)], 0);  // beyond the reach of harmonic 127: unmarked

    // A threshold that is not a number only clears the marks.
    MarkHarmonics(*d, "10", "x");
    EXPECT_EQ(*std::max_element(harm.begin(), harm.end()), 0);
}

}  // namespace

namespace {

// The waveform mode: level labels with their unit letters, time labels, and the
// simulated samples as blue lines from the second sample on.
TEST(TimePlot, GridLabelsAndTrace) {
    auto d = Data(modeVofT);
    d->dTime = 1e-9;
    for (int i = 0; i < 50; ++i) AddPointTemp(*d, 0), AddPoint(*d, 0.01 * i);
    FftView v;
    v.timeMax = 5e-8;
    FftPlotScale s;
    s.yMin = 0;
    s.yMax = 0.4;
    RecordingCanvas canvas;
    DrawTimeData(canvas, *d, v, W, H, s);
    const std::vector<std::string> texts = canvas.Texts();
    for (const char* t : {"Voltage(V)", "Time(s)", "50.000m", "0.100", "0.01u", "0.04u"}) EXPECT_TRUE(Has(texts, t)) << t;
    EXPECT_DOUBLE_EQ(s.yScale, 500 / 0.4);
    int blue = 0;
    for (const CanvasCall& c : canvas.Calls) blue += c.Op == "LineTo" && c.Pen == FftBlue;
    EXPECT_EQ(blue, 49);
}

// The waveform mode draws the failure criterion: each voltage limit as its value
// in red at x 100 over a dotted line; a loaded mask as green dashed lower and red
// dash-dot upper segments, its failure voltage like a limit, and a dotted line
// at the time after the last sample. Levels outside the plot are not drawn.
TEST(TimePlot, FailureCriterion) {
    auto d = Data(modeVofT);
    d->lastSampleTime = 2e-8;
    const std::vector<double> times{0, 1e-8, 3e-8}, lower{-0.2, -0.1, -0.2}, upper{0.2, 0.3, 0.2};
    struct Case {
        bool upper, lower, mask;
        std::vector<std::string> texts;  // red texts at x 100
    } cases[] = {
        {true, false, false, {"0.400"}},
        {false, true, false, {"-0.300"}},
        {true, true, false, {"0.400", "-0.300"}},
        {false, false, true, {"0.250"}},
    };
    for (const Case& c : cases) {
        FftView v;
        v.checkSimu = false;
        v.timeMax = 5e-8;
        v.criterion.upperLimit = c.upper;
        v.criterion.lowerLimit = c.lower;
        v.criterion.upperVolt = 0.4;
        v.criterion.lowerVolt = -0.3;
        v.criterion.mask = c.mask;
        v.criterion.maskTime = times;
        v.criterion.maskLower = lower;
        v.criterion.maskUpper = upper;
        v.criterion.maskFailVoltage = 0.25;
        FftPlotScale s;
        s.yMin = -0.5;
        s.yMax = 0.5;
        RecordingCanvas canvas;
        DrawTimeData(canvas, *d, v, W, H, s);
        std::vector<std::string> red;
        for (const CanvasCall& t : canvas.Only("TextOut"))
            if (t.X1 == 100 && t.FontColor == FftRed) red.push_back(t.Text);
        EXPECT_EQ(red, c.texts) << c.upper << c.lower << c.mask;
        int green = 0, dashDot = 0, marker = 0;
        const std::vector<CanvasCall>& calls = canvas.Calls;
        for (std::size_t i = 1; i < calls.size(); ++i) {
            if (calls[i].Op != "LineTo" || calls[i - 1].Op != "MoveTo") continue;
            const CanvasCall &from = calls[i - 1], &to = calls[i];
            if (to.Style == PortPenStyle::Dash && to.Pen == FftMaskGreen) {
                ++green;
                if (green == 1) {
                    EXPECT_EQ((std::array{from.X1, from.Y1, to.X1, to.Y1}),
                              (std::array{0, s.YToPixel(-0.2), W / 5, s.YToPixel(-0.1)}));
                }
            }
            dashDot += to.Style == PortPenStyle::DashDot && to.Pen == FftRed;
            marker += to.Style == PortPenStyle::Dot && from.X1 == 2 * W / 5 && to.X1 == from.X1 && to.Y1 == H;
        }
        EXPECT_EQ(green, c.mask ? 2 : 0);
        EXPECT_EQ(dashDot, c.mask ? 2 : 0);
        EXPECT_EQ(marker, c.mask ? 1 : 0);
    }
    // A limit outside the level range, and any criterion outside the waveform mode, draw nothing.
    for (FFTdisplayType mode : {modeVofT, modeFFT}) {
        d->displayMode = mode;
        FftView v;
        v.criterion.upperLimit = true;
        v.criterion.upperVolt = mode == modeVofT ? 2.0 : 0.4;
        FftPlotScale s;
        s.yMin = -0.5;
        s.yMax = 0.5;
        RecordingCanvas canvas;
        DrawTimeData(canvas, *d, v, W, H, s);
        for (const CanvasCall& t : canvas.Only("TextOut")) EXPECT_NE(t.X1, 100) << t.Text;
    }
}

}  // namespace
