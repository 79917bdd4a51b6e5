// What the emission window keeps and shows beside its plot: the buffers held
// from a refresh to the close (reused by a second refresh), the Y-axis titles,
// the data grid headings and the limit's points in the unit on display.
#include "spectrum/emission/emission_display.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Builds a read record with 1 ns steps: a voltage signal of eight sine cycles over n samples and a
// constant 0.5 A current signal.
SimResult Sine(int n) {
    SimResult r;
    r.Status = ResultStatus::Read;
    r.Signals.resize(2);
    r.Signals[0].Name = "v(out)";
    r.Signals[1].Name = "x1";
    r.Signals[1].Kind = SignalKind::Current;
    for (int i = 0; i < n; ++i) {
        r.Time.push_back(i * 1e-9);
        r.Signals[0].Values.push_back(std::sin(2 * M_PI * 8 * i / n));
        r.Signals[1].Values.push_back(0.5);
    }
    return r;
}

TEST(EmissionStore, SecondRefreshReusesTheHeldBuffersAndCloseReleasesThemOnce) {
    EmissionStore store;
    EXPECT_FALSE(store.Held());
    store.Acquire();
    ASSERT_TRUE(store.Held());
    // Acquire reserves room for at least 262144 samples and five signals, more than a two-signal
    // record needs.
    EXPECT_GE(store.Kept().Time.capacity(), 262144u);
    ASSERT_EQ(store.Kept().Signals.size(), 5u);
    // The addresses are kept to prove later that a second Acquire does not reallocate.
    const double* keptTime = store.Kept().Time.data();
    const double* keptSignal5 = store.Kept().Signals[4].data();

    // A computation on a record of two signals, then a second refresh: the
    // same buffers serve, none reserved again.
    ASSERT_TRUE(store.Load(Sine(1030)));
    // Skipping from 0 s keeps all 1030 samples and marks the simulation as loaded.
    ASSERT_TRUE(store.Skip(0));
    EXPECT_TRUE(store.SimuLoaded);
    EXPECT_EQ(store.Kept().Count(), 1030);
    ASSERT_TRUE(store.Spectrum().ApplyFFT(store.Kept(), true, 1, 1024, SpectrumWindow::Rectangular, true, store.Last));
    const double* grid = store.Spectrum().ResampledTime().data();
    const Point2DType* points = store.Last.Points.data();
    // A second Acquire while the store is held leaves the time and signal buffers and the
    // resampled grid where they were.
    store.Acquire();
    EXPECT_EQ(store.Kept().Time.data(), keptTime);
    EXPECT_EQ(store.Kept().Signals[4].data(), keptSignal5);
    EXPECT_EQ(store.Spectrum().ResampledTime().data(), grid);
    // A smaller transform, 512 points, reuses both the grid and the point storage of the first
    // one.
    ASSERT_TRUE(store.Spectrum().ApplyFFT(store.Kept(), true, 1, 512, SpectrumWindow::Rectangular, true, store.Last));
    EXPECT_EQ(store.Spectrum().ResampledTime().data(), grid);
    EXPECT_EQ(store.Last.Points.data(), points);

    // Release drops the reserved capacity, clears SimuLoaded and empties the grid and the
    // simulation.
    store.Release();
    EXPECT_FALSE(store.Held());
    EXPECT_FALSE(store.SimuLoaded);
    EXPECT_EQ(store.Kept().Time.capacity(), 0u);
    EXPECT_TRUE(store.Spectrum().ResampledTime().empty());
    EXPECT_EQ(store.Simu().NbPt(), 0);
    // A second Release leaves the store unheld and changes nothing else.
    store.Release();
    EXPECT_FALSE(store.Held());

    // A failed read leaves nothing loaded.
    store.Acquire();
    // A failed result makes Load return false, and Skip then has nothing to keep.
    EXPECT_FALSE(store.Load(FailedResult(ResultStatus::NotValid, "")));
    EXPECT_FALSE(store.Skip(0));
    EXPECT_FALSE(store.SimuLoaded);
}

TEST(EmissionDisplay, YAxisTitleFollowsTheKindsOfTheSimulatedCurves) {
    const EmissionCurveRecord v{"v(out)", 1, "Spectrum", true, "Voltage"};
    const EmissionCurveRecord i{"x1", 2, "Spectrum", true, "Current"};
    const struct {
        EmissionCurves curves;
        const char *decibel, *linear;
    } cases[] = {
        {{}, "Voltage (dBuV)", "Voltage (V)"},
        {{v, v}, "Voltage (dBuV)", "Voltage (V)"},
        {{i}, "Current (dBuA)", "Current (A)"},
        {{i, v}, "Voltage & Current (dBuV & dB\u00B5A)", "Voltage & Current (V & A)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EmissionYAxisTitle(c.curves, true), c.decibel);
        EXPECT_EQ(EmissionYAxisTitle(c.curves, false), c.linear);
    }
    const struct {
        EmissionCurveRecord curve;
        bool simulated, decibel;
        const char* heading;
    } headings[] = {
        {v, true, true, "v(out)(dB\u00B5V)"}, {v, true, false, "v(out)(V)"},     {i, true, true, "x1 (dB\u00B5A)"},
        {i, true, false, "x1 (A)"},          {i, false, true, "x1 (dB\u00B5V)"}, {v, false, false, "v(out) (V)"},
    };
    // A curve that is not simulated shows the voltage unit whatever its kind, as the x1 rows show.
    for (const auto& h : headings) EXPECT_EQ(EmissionDataHeading(h.curve, h.simulated, h.decibel), h.heading);
    // The text is hexadecimal with a 0x prefix, upper case and at least four digits.
    EXPECT_EQ(EmissionColorText(0xFF), "0x00FF");
    EXPECT_EQ(EmissionColorText(0xFF0000), "0xFF0000");
}

TEST(EmissionDisplay, LimitPointsInTheUnitOnDisplay) {
    const LimitTable& t = BuiltInLimits();
    // Limit 6, category 3, runs from 93 dBuV at 150 kHz down to 49 dBuV at 108 MHz.
    const std::vector<Point2DType> dB = LimitPointsOnDisplay(t, 6, 3, true);
    const std::vector<Point2DType> volts = LimitPointsOnDisplay(t, 6, 3, false);
    ASSERT_EQ(dB.size(), 10u);
    ASSERT_EQ(volts.size(), 10u);
    EXPECT_EQ(dB.front().x, 150e3);
    EXPECT_EQ(dB.front().y, 93);
    EXPECT_EQ(dB.back().x, 108e6);
    EXPECT_EQ(dB.back().y, 49);
    for (std::size_t k = 0; k < dB.size(); ++k) {
        EXPECT_EQ(volts[k].x, dB[k].x);
        // The plot's own conversion of a curve back to dBuV gives the table's level.
        EXPECT_NEAR(20 * std::log10(1e6 * volts[k].y), dB[k].y, 1e-9);
    }
    // 93 dBuV is 10^(93/20) uV, about 44668 uV, that is 44.668 mV.
    EXPECT_NEAR(volts.front().y, 44.668e-3, 1e-6);
}

TEST(EmissionDisplay, TypedTextNamesAnItemOnlyWhenItMatchesExactly) {
    const std::vector<std::string> items = BuiltInLimits().LimitNames();
    // The index is zero-based, so 5 is the sixth name.
    EXPECT_EQ(ItemNamed(items, "CISPR25 (voltage method)"), 5);
    // A match must be exact: a prefix, a change of case or a trailing space names no item.
    for (const char* typed : {"", "CISPR25", "cispr25 (voltage method)", "IEC61967-4 - 1 ohm (BISS) "})
        EXPECT_EQ(ItemNamed(items, typed), -1) << typed;
}

}  // namespace
