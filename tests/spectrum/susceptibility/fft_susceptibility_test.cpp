// What the susceptibility tools hand to the FFT window: the power display of
// the schematic's analysis, thresholds in the simulation plane, and the failure
// criterion the waveform mode draws.
#include "spectrum/susceptibility/fft_susceptibility.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

namespace {

TEST(FftSusceptibility, PowerDisplayFollowsTheAnalysis) {
    for (auto [kind, mode] : {std::pair{0, modedBmAC}, std::pair{1, modeDbm}, std::pair{2, modedBmAC},
                              std::pair{3, modedBmAC}})
        EXPECT_EQ(SusceptibilityDisplayMode(static_cast<std::uint8_t>(kind)), mode) << kind;
}

TEST(FftSusceptibility, ThresholdsGoToTheirBinsOfTheSimulationPlane) {
    auto d = std::make_unique<FftData>();
    ForwardPowerPlot plot;
    plot.Bins = {{0, 1.0}, {1, 0.25}, {100, 0.5}, {FftBinLast, 2.0}, {FftBinLast + 1, 3.0}};
    PutForwardPower(*d, plot);
    EXPECT_EQ(d->energy[0][0], NoBinValue);
    EXPECT_EQ(d->energy[0][1], 0.25);
    EXPECT_EQ(d->energy[0][100], 0.5);
    EXPECT_EQ(d->energy[0][FftBinLast], 2.0);
    EXPECT_EQ(d->energy[1][100], NoBinValue);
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
