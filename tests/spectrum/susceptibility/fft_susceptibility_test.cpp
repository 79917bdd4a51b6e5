// What the susceptibility tools hand to the FFT window: the power display of
// the schematic's analysis, thresholds in the simulation plane, and the failure
// criterion the waveform mode draws.
#include "spectrum/susceptibility/fft_susceptibility.h"

#include "spectrum/emission/spectrum_table.h"
#include "spectrum/fft/fft_tools.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

namespace {

TEST(FftSusceptibility, PowerDisplayFollowsTheAnalysis) {
    for (auto [kind, mode] : {std::pair{0, modedBmAC}, std::pair{1, modeDbm}, std::pair{2, modedBmAC},
                              std::pair{3, modedBmAC}})
        EXPECT_EQ(SusceptibilityDisplayMode(static_cast<std::uint8_t>(kind)), mode) << kind;
}

// Thresholds of runs that fall within one line of the spectrum (100 and 100.3
// MHz) stay two points at their own frequencies, in the plane and in the saved
// table; what the plane held before goes.
TEST(FftSusceptibility, ThresholdsStayAtTheFrequenciesRun) {
    auto d = std::make_unique<FftData>();
    d->displayMode = modeDbm;
    d->energy[0][40] = 1.0;
    ForwardPowerPlot plot;
    plot.Points = {{1, 0.001}, {3.16227766, 0.01}, {100, 0.1}, {100.3, 1.0}};
    PutForwardPower(*d, plot);
    ASSERT_EQ(d->planePoints[0].size(), 4u);
    EXPECT_EQ(d->planePoints[0][3].freqMHz, 100.3);
    EXPECT_EQ(d->energy[0][40], NoBinValue);
    std::vector<std::vector<Point2DType>> storage;
    const SpectrumTabContent saved = FftSaveContent(*d, SavedPlanes{}, "now", storage);
    ASSERT_EQ(storage.size(), 1u);
    const double hz[] = {1e6, 3162277.66, 100e6, 100.3e6}, dbm[] = {0, 10, 20, 30};
    ASSERT_EQ(storage[0].size(), 4u);
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_NEAR(storage[0][k].x, hz[k], 1e-6) << k;
        EXPECT_NEAR(storage[0][k].y, dbm[k], 1e-9) << k;
    }
    EXPECT_NE(SpectrumTabText(saved).find("\n100300000\t"), std::string::npos) << SpectrumTabText(saved);
    EXPECT_EQ(ForwardPowerShown(plot.Points), "Forward power at threshold: 4 frequencies, 1 to 100.3 MHz");
    EXPECT_EQ(ForwardPowerShown({{3.16227766, 0.01}}), "Forward power at threshold at 3.162278 MHz");
    // A spectrum computed later takes the plane back.
    ComputeFFT(*d, 1, 0);
    EXPECT_TRUE(d->planePoints[0].empty());
}

// The frequency axis after "Add Forward Power": logarithmic, every point inside
// with a margin, one decade at least.
TEST(FftSusceptibility, FrequencyAxisFitsTheThresholds) {
    const std::vector<std::vector<FftFreqPoint>> cases = {
        {{1, 1}, {50.5, 1}, {100, 1}}, {{0.15, 1}, {80, 1}}, {{100, 1}}, {{200, 1}, {210, 1}}};
    for (const std::vector<FftFreqPoint>& points : cases) {
        FftPlotScale axis;
        ASSERT_TRUE(FitFrequencyAxis(points, axis));
        EXPECT_FALSE(axis.linearX);
        EXPECT_LT(axis.freqStart, points.front().freqMHz);
        EXPECT_GT(axis.freqStop, points.back().freqMHz);
        EXPECT_GE(axis.freqStop / axis.freqStart, 10 - 1e-9);
        EXPECT_LE(axis.freqStop / axis.freqStart, 10 * points.back().freqMHz / points.front().freqMHz * 1.5);
    }
    FftPlotScale axis;
    EXPECT_FALSE(FitFrequencyAxis({}, axis));
    EXPECT_TRUE(axis.linearX);
}

// The larger of the new and the old value stays; a bin of 0 or beyond the plane is left out.
TEST(FftSusceptibility, PowerAtAFrequencyKeepsTheLarger) {
    auto d = std::make_unique<FftData>();
    d->freqBase = 1.0;
    for (auto [freq, value, bin, expected] :
         {std::tuple{100e6, 0.5, 100, 0.5}, std::tuple{100e6, 0.25, 100, 0.5}, std::tuple{100e6, 0.75, 100, 0.75},
          std::tuple{16384e6, 2.0, 16384, 2.0}}) {
        AddPowerAtFreq(*d, freq, value);
        EXPECT_EQ(d->energy[0][bin], expected) << freq << " " << value;
    }
    const std::vector<double> before = d->energy[0];
    AddPowerAtFreq(*d, 0.2e6, 1.0);
    AddPowerAtFreq(*d, 16385e6, 1.0);
    EXPECT_EQ(d->energy[0], before);
}

TEST(FftSusceptibility, TimeTableRows) {
    auto d = std::make_unique<FftData>();
    d->dTime = 0.5e-9;
    AddPointTemp(*d, 0.0);
    AddPointTemp(*d, 0.0125);
    AddPoint2(*d, 0.0);
    AddPoint2(*d, -0.002);
    AddPoint2(*d, 1.5);
    auto rows = TimeTableRows(*d, 1);
    // Rows up to the larger count (3); index 0 of the buffers is not shown.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (std::array<std::string, 3>{"0.50", "12.500", "-2.000"}));
    EXPECT_EQ(rows[1], (std::array<std::string, 3>{"1.00", "0.000", "1500.000"}));
    EXPECT_EQ(rows[2], (std::array<std::string, 3>{"1.50", "0.000", "0.000"}));
    EXPECT_EQ(TimeTableRows(*d, 5).size(), 5u);
}

// The limits drawn are those the criterion uses; the mask only when one is loaded.
TEST(FftSusceptibility, CriterionOfTheTimePlot) {
    struct Case {
        FailCriterionType criterion;
        bool loaded, upper, lower, mask;
    } cases[] = {
        {fcUpperLimit, true, true, false, false}, {fcLowerLimit, true, false, true, false},
        {fcBothLimits, true, true, true, false},  {fcMaskFile, false, false, false, false},
        {fcMaskFile, true, false, false, true},
    };
    for (const Case& c : cases) {
        SusceptibilityState st;
        st.FailCriterion = c.criterion;
        st.UpperVoltLimit = 0.7;
        st.LowerVoltLimit = -0.3;
        st.MaskLoaded = c.loaded;
        st.MaskTime = {0, 1e-9};
        st.MaskLower = {-0.1, -0.2};
        st.MaskUpper = {0.1, 0.2};
        st.MaskFailVoltage = 0.15;
        const FftTimeCriterion t = TimeCriterionOf(st);
        EXPECT_EQ(t.upperLimit, c.upper) << int(c.criterion);
        EXPECT_EQ(t.lowerLimit, c.lower) << int(c.criterion);
        EXPECT_EQ(t.mask, c.mask) << int(c.criterion) << c.loaded;
        EXPECT_EQ(t.upperVolt, 0.7);
        EXPECT_EQ(t.lowerVolt, -0.3);
        if (c.mask) {
            EXPECT_EQ(t.maskTime.size(), 2u);
            EXPECT_EQ(t.maskUpper[1], 0.2);
            EXPECT_EQ(t.maskFailVoltage, 0.15);
        }
    }
}

}  // namespace
