// The transient window's data: display tables (window cut, thinning, moving
// average), curves of both sources with their rows, bounds and buffers.
#include "viewers/transient_model.h"

#include "util/errors.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Table = std::array<Point2DType, DDPMaxDisplayPoints>;

// Samples at i times dt with y = sin(0.01 i), so each sample has its own y and a copied table can
// be told from a thinned one.
std::vector<Point2DType> Ramp(int n, double dt = 1) {
    std::vector<Point2DType> v(n);
    for (int i = 0; i < n; ++i) v[i] = {i * dt, std::sin(i * 0.01)};
    return v;
}

// A read result of `signals` signals of n samples at t = 0, dt, 2 dt ...
SimResult Result(int signals, int n, double dt = 1e-9, double offset = 0) {
    SimResult r;
    r.Status = ResultStatus::Read;
    for (int i = 0; i < n; ++i) r.Time.push_back(i * dt);
    for (int s = 0; s < signals; ++s) {
        ResultSignal sig;
        sig.Name = "v(n" + std::to_string(s + 1) + ")";
        // Signal s takes offset + s + 0.001 i at sample i: with no offset the first signal runs
        // from 0 to 0.029 over 30 samples, which the failed-reload test relies on.
        for (int i = 0; i < n; ++i) sig.Values.push_back(offset + s + 0.001 * i);
        r.Signals.push_back(sig);
    }
    return r;
}

TEST(TransientDisplayTable, TenThousandSamplesThinToTheFirstSampleAtOrAfterEachStep) {
    const std::vector<Point2DType> in = Ramp(10000, 1e-9);
    Table out;
    // The window 0 .. 10 us holds all 10000 samples at 1 ns, more than the table takes, so they
    // are thinned.
    const int n = FillTabGraphAmpl(in, 10000, 0, 1e-5, out);
    ASSERT_EQ(n, DDPMaxDisplayPoints);
    // The marks split the last time into 5001 steps of about 1.9994 ns, so marks 0 .. 5001 fill
    // the table and the final mark falls on the last sample.
    const double step = in.back().x / 5001;
    std::size_t j = 0;
    for (int k = 0; k < n; ++k) {
        // The reference: the first sample at or after mark k.
        while (j < in.size() && in[j].x < k * step) ++j;
        ASSERT_LT(j, in.size());
        EXPECT_EQ(out[k].x, in[j].x) << k;
        EXPECT_EQ(out[k].y, in[j].y) << k;
    }
    // Because the last mark equals the last time, the run's end is in the table.
    EXPECT_EQ(out[n - 1].x, in.back().x);
}

TEST(TransientDisplayTable, UpTo5002SamplesAreCopiedAndMoreAreReduced) {
    struct Case {
        int samples;
        bool copied;
    } cases[] = {{1, true}, {5001, true}, {5002, true}, {5003, false}, {200000, false}};
    // The window 0 .. samples holds every sample; up to 5002 are copied as they are, and from 5003
    // the table is thinned but still ends on the last sample.
    for (const Case& c : cases) {
        const std::vector<Point2DType> in = Ramp(c.samples);
        Table out;
        const int n = FillTabGraphAmpl(in, c.samples, 0, c.samples, out);
        EXPECT_EQ(n, std::min(c.samples, DDPMaxDisplayPoints)) << c.samples;
        EXPECT_EQ(out[0].x, 0) << c.samples;
        if (c.copied) {
            for (int k = 0; k < n; ++k) ASSERT_EQ(out[k].y, in[k].y) << c.samples;
        } else {
            EXPECT_EQ(out[n - 1].x, in.back().x) << c.samples;
        }
    }
    // The cut starts at the first sample at or after the window's start.
    const std::vector<Point2DType> in = Ramp(100);
    Table out;
    // Ramp(100) has x = 0 .. 99; the window 10.5 .. 50 starts at sample 11 and, since the sample
    // at 50 is not the run's last, ends at 49: 39 samples.
    EXPECT_EQ(FillTabGraphAmpl(in, 100, 10.5, 50, out), 39);
    EXPECT_EQ(out[0].x, 11);
    EXPECT_EQ(out[38].x, 49);
}

TEST(TransientDisplayTable, ReductionStopsAtTheWindowsStopAnd5002Points) {
    // 10000 samples, window 0 .. 6000: the stop is sample 6000; the last step mark
    // lies just beyond it, where sample 6002 follows.
    const std::vector<Point2DType> in = Ramp(10000);
    Table out;
    const int n = FillTabGraphAmpl(in, 10000, 0, 6000, out);
    EXPECT_EQ(n, DDPMaxDisplayPoints);
    EXPECT_EQ(out[n - 1].x, 6000);
    // Counted samples end at the array's end as well.
    for (int samples : {5003, 7919, 10000}) {
        const std::vector<Point2DType> v = Ramp(samples, 1e-9);
        // A window of 0 .. 1 s holds these 1 ns runs whole, so the thinned table ends on the
        // array's last sample and stays within its size.
        const int m = FillTabGraphAmpl(v, samples, 0, 1, out);
        EXPECT_LE(m, DDPMaxDisplayPoints) << samples;
        EXPECT_EQ(out[m - 1].x, v.back().x) << samples;
    }
}

TEST(TransientDisplayTable, TheLastSampleIsShownWhenTheWindowHoldsIt) {
    const std::vector<Point2DType> in = Ramp(100);
    // A sample at the window's stop is left out unless it is the run's last: 0 .. 50 ends at 49
    // while 0 .. 99 ends at 99, and a window starting past the last sample gives nothing.
    struct Case {
        double xmin, xmax;
        int count;
        double lastX;
    } cases[] = {{0, 99, 100, 99}, {0, 200, 100, 99}, {50, 99, 50, 99}, {0, 50, 50, 49}, {0, 98.5, 99, 98},
                 {99, 120, 1, 99}, {100, 120, 0, 0}};
    for (const Case& c : cases) {
        Table out;
        const int n = FillTabGraphAmpl(in, 100, c.xmin, c.xmax, out);
        EXPECT_EQ(n, c.count) << c.xmin << " " << c.xmax;
        if (n > 0) {
            EXPECT_EQ(out[n - 1].x, c.lastX) << c.xmin << " " << c.xmax;
        }
    }
}

TEST(TransientDisplayTable, MovingAverageShortensAtTheEndsAndTakesAtLeastOneSample) {
    Table base;
    for (int k = 0; k < 10; ++k) base[k] = {double(k), double(k * k)};
    // Counts of 1 or less leave the data as it is; 4 and 5 both average k-2 .. k+2, shortened at
    // the ends, so t[0] = (0 + 1 + 4) / 3 and t[5] = (9 + 16 + 25 + 36 + 49) / 5 = 27.
    struct Case {
        int n;
        double y0, y5, y9;
    } cases[] = {
        {0, 0, 25, 81},   {-4, 0, 25, 81}, {1, 0, 25, 81},
        {4, 5.0 / 3, 27, (49 + 64 + 81) / 3.0},  // k-2 .. k+2
        {5, 5.0 / 3, 27, (49 + 64 + 81) / 3.0},
    };
    for (const Case& c : cases) {
        Table t = base;
        MovingAverage(t, 10, c.n);
        EXPECT_DOUBLE_EQ(t[0].y, c.y0) << c.n;
        EXPECT_DOUBLE_EQ(t[5].y, c.y5) << c.n;
        EXPECT_DOUBLE_EQ(t[9].y, c.y9) << c.n;
        // Averaging keeps the x values; the last one is checked.
        EXPECT_EQ(t[9].x, 9);
    }
    // The filter count text must be a whole signed integer: a decimal, letters, empty text or a
    // trailing space throw ConversionError.
    EXPECT_EQ(ParseAvgFilterNb("11"), 11);
    EXPECT_EQ(ParseAvgFilterNb("-3"), -3);
    for (const char* bad : {"", "4.5", "x", "3 "}) EXPECT_THROW(ParseAvgFilterNb(bad), ConversionError) << bad;
}

TEST(TransientDisplayTable, TimingEventsAndClassesAreCutToTheWindow) {
    std::vector<TimeStatEvent> events(20);
    for (int i = 0; i < 20; ++i) {
        events[i].EventTime = i;
        events[i].Value[2] = 100 + i;  // quantity 3, the period
    }
    Table out;
    // Quantity 3 reads Value[2]; the window 5 .. 10 takes the events at times 5 to 9, leaving out
    // the one at 10, so the first y is 105.
    EXPECT_EQ(FillTabGraphTimeStat(events, 20, 3, 5, 10, out), 5);
    EXPECT_EQ(out[0].y, 105);
    // Only the events the count names are read.
    EXPECT_EQ(FillTabGraphTimeStat(events, 8, 3, 0, 100, out), 8);
    std::vector<Point2DType> classes = {{1, 0.1}, {2, 0.2}, {3, 0.3}, {4, 0.4}};
    // Classes follow the same cut: 1.5 .. 4 keeps the classes at 2 and 3.
    EXPECT_EQ(FillTabGraphDDP(classes, 4, 1.5, 4, out), 2);
    EXPECT_EQ(out[0].x, 2);
}

class TransientModelTest : public ::testing::Test {
protected:
    // Acquire gives the model its display tables before any load or curve.
    void SetUp() override { m.Acquire(); }
    TransientModel m;
};

TEST_F(TransientModelTest, CurvesTakeRowsInOrderOfAdditionAcrossBothSources) {
    // Three simulated signals of 50 samples and two measured ones of 40; rows are numbered across
    // both sources in the order the curves are added.
    ASSERT_TRUE(m.Load(DDPSourceKind::Simu, Result(3, 50)));
    ASSERT_TRUE(m.Load(DDPSourceKind::Meas, Result(2, 40)));
    m.AddCurve(DDPSourceKind::Simu, 2, "v(n2)");
    m.AddCurve(DDPSourceKind::Meas, 1, "Vout");
    const DDPStatus st = m.AddCurve(DDPSourceKind::Simu, 3, "v(n3)");
    // Each AddCurve reports the chosen signal in Panel0 and the source's sample count in Panel1.
    EXPECT_EQ(st.Panel0, "Select simulation signal: v(n3)");
    EXPECT_EQ(st.Panel1, "Store 50 Points.");
    ASSERT_EQ(m.DisplayedRows(), 3);
    // RowName counts rows from 1 while StatRows is indexed from 0; numCourbe keeps the signal
    // number, 3 for v(n3).
    EXPECT_EQ(m.RowName(1), "Sim. - v(n2)");
    EXPECT_EQ(m.RowName(2), "Meas. - Vout");
    EXPECT_EQ(m.RowName(3), "Sim. - v(n3)");
    EXPECT_EQ(m.StatRows[1].Typ, "Meas");
    EXPECT_EQ(m.StatRows[2].numCourbe, 3);
    // v(n3) is the second simulated curve, so it fills the simulation's display slot 1 although it
    // is row 3.
    EXPECT_EQ(m.Simu.Display->NbPt[1], 50);

    // Removing the simulated curves closes the gap: the measured curve moves up to row 1, and a
    // row past the last gives an empty name.
    EXPECT_EQ(m.RemoveDisplayedCurves(DDPSourceKind::Simu).Panel0, "Simulation curves erased");
    ASSERT_EQ(m.DisplayedRows(), 1);
    EXPECT_EQ(m.RowName(1), "Meas. - Vout");
    EXPECT_EQ(m.StatRows[0].Typ, "Meas");
    EXPECT_EQ(m.RowName(2), "");
    const auto curves = m.PlotCurves();
    ASSERT_EQ(curves.size(), 1u);
    // The remaining measured curve takes its colour from the measurement palette's first entry.
    EXPECT_EQ(curves[0].Color, ColorsMeas[0]);
}

TEST_F(TransientModelTest, ASixthCurveOfASourceIsRefused) {
    ASSERT_TRUE(m.Load(DDPSourceKind::Meas, Result(5, 10)));
    for (int s = 1; s <= 5; ++s) m.AddCurve(DDPSourceKind::Meas, s, "m");
    // A sixth measured curve is refused with the limit in Panel1, and the count stays at 5.
    const DDPStatus st = m.AddCurve(DDPSourceKind::Meas, 1, "Vin");
    EXPECT_EQ(st.Panel0, "Select measurement signal: Vin");
    EXPECT_EQ(st.Panel1, "You cannot display more than 5 measurement curves.");
    EXPECT_EQ(m.Meas.NbDisplayed, 5);
}

TEST_F(TransientModelTest, AFailedReloadTakesTheSourcesCurvesOffThePlot) {
    ASSERT_TRUE(m.Load(DDPSourceKind::Simu, Result(2, 30)));
    ASSERT_TRUE(m.Load(DDPSourceKind::Meas, Result(1, 30, 1e-9, 2)));
    m.AddCurve(DDPSourceKind::Simu, 1, "v(n1)");
    m.AddCurve(DDPSourceKind::Meas, 1, "Vout");
    m.Recherche_Bornes_All_Courbes();
    // Bounds with both sources displayed, kept to compare after the measured source is lost.
    const double ymin = m.CurvesYmin, ymax = m.CurvesYmax;

    // A failed load returns false and empties that source, with no displayed curves and no
    // samples, leaving only the simulated curve on the plot.
    EXPECT_FALSE(m.Load(DDPSourceKind::Meas, FailedResult(ResultStatus::NotValid, "Invalid")));
    EXPECT_EQ(m.Meas.NbDisplayed, 0);
    EXPECT_EQ(m.Meas.NbPt, 0);
    ASSERT_EQ(m.PlotCurves().size(), 1u);
    EXPECT_EQ(m.RowName(1), "Sim. - v(n1)");
    // The bounds come from the simulated curve alone now.
    ASSERT_NO_THROW(m.Recherche_Bornes_All_Courbes());
    // Only v(n1), 0 .. 0.029, counts now; the measured signal with offset 2 lay at 2 .. 2.029.
    EXPECT_DOUBLE_EQ(m.CurvesYmin, 0);
    EXPECT_DOUBLE_EQ(m.CurvesYmax, 0.029);
    EXPECT_NE(ymin, m.CurvesYmin);
    EXPECT_NE(ymax, m.CurvesYmax);

    // With both sources failed nothing is plotted, and a bound search over no curves must not
    // throw.
    EXPECT_FALSE(m.Load(DDPSourceKind::Simu, FailedResult(ResultStatus::Missing, "")));
    EXPECT_TRUE(m.PlotCurves().empty());
    ASSERT_NO_THROW(m.Recherche_Bornes_All_Courbes());
}

TEST_F(TransientModelTest, BoundsInTimeDisplay) {
    // With both sources on the plot the measured curves give the bounds.
    ASSERT_TRUE(m.Load(DDPSourceKind::Simu, Result(1, 100, 1e-9, -5)));
    ASSERT_TRUE(m.Load(DDPSourceKind::Meas, Result(1, 10, 2e-9, 1)));
    m.AddCurve(DDPSourceKind::Simu, 1, "a");
    m.AddCurve(DDPSourceKind::Meas, 1, "b");
    m.Recherche_Bornes_All_Courbes();
    EXPECT_DOUBLE_EQ(m.CurvesXmin, 0);
    EXPECT_DOUBLE_EQ(m.CurvesXmax, 18e-9);
    EXPECT_DOUBLE_EQ(m.CurvesYmin, 1);
    EXPECT_DOUBLE_EQ(m.CurvesYmax, 1.009);
    // The window widened to the simulated curve's 99 ns when the second curve came.
    EXPECT_DOUBLE_EQ(m.GraphXmax, 100e-9);

    // A single sample gets a window around it on both axes: inside, off the
    // frame, on its own scale (not -1 to 1.5 s for a sample at 5 ns).
    const struct {
        double time, value;
        double xmin, xmax, ymin, ymax;
    } samples[] = {
        {5e-9, 0.7, 0, 1e-8, 0, 1},
        {0, 0, -1, 1, -1, 1},
        {2e-6, -1e-15, 0, 5e-6, -2e-15, 0},
    };
    for (const auto& c : samples) {
        SCOPED_TRACE(c.time);
        // A one-sample result from the helper, its time and value then replaced.
        SimResult r = Result(1, 1);
        r.Time = {c.time};
        r.Signals[0].Values = {c.value};
        // A fresh model per case, acquired before loading, so earlier cases leave no bounds
        // behind.
        TransientModel one;
        one.Acquire();
        ASSERT_TRUE(one.Load(DDPSourceKind::Simu, r));
        one.AddCurve(DDPSourceKind::Simu, 1, "a");
        // Bounds from the data, then the graph window from them, then the display tables refilled
        // for that window: the one sample must land in the table.
        one.Recherche_Bornes_All_Courbes();
        one.SetGraphBornes();
        one.ReFillTabGraph();
        // A sample at 5 ns, 0.7 gives 0 .. 10 ns and 0 .. 1; one at 0, 0 gives -1 .. 1 on both
        // axes; one at 2 us, -1e-15 gives 0 .. 5 us and -2e-15 .. 0.
        EXPECT_DOUBLE_EQ(one.GraphXmin, c.xmin);
        EXPECT_DOUBLE_EQ(one.GraphXmax, c.xmax);
        EXPECT_DOUBLE_EQ(one.GraphYmin, c.ymin);
        EXPECT_DOUBLE_EQ(one.GraphYmax, c.ymax);
        EXPECT_EQ(one.Simu.Display->NbPt[0], 1);
    }
}

TEST_F(TransientModelTest, DensityDisplayBoundsIgnoreMeasuredCurves) {
    ASSERT_TRUE(m.Load(DDPSourceKind::Meas, Result(1, 10)));
    m.AddCurve(DDPSourceKind::Meas, 1, "b");
    // In DDP display the bound search keeps the preset X bounds and Y maximum and sets the Y
    // minimum to 0, whatever the measured curve holds.
    m.DisplayModeName = "DDP";
    m.CurvesXmin = 3;
    m.CurvesXmax = 7;
    m.CurvesYmin = -2;
    m.CurvesYmax = 5;
    m.Recherche_Bornes_All_Courbes();
    EXPECT_EQ(m.CurvesXmin, 3);
    EXPECT_EQ(m.CurvesXmax, 7);
    EXPECT_EQ(m.CurvesYmin, 0);
    EXPECT_EQ(m.CurvesYmax, 5);
    // A distribution without classes is not put on the plot.
    EXPECT_EQ(m.AddCurve(DDPSourceKind::Meas, 1, "b").Panel1,
              "The number of class is = 0. Histogram cannot be displayed.");
    // The refused curve is not counted; the one added before the mode changed remains.
    EXPECT_EQ(m.Meas.NbDisplayed, 1);
}

TEST_F(TransientModelTest, BuffersAreReusedByARefreshAndFreedByRelease) {
    ASSERT_TRUE(m.Load(DDPSourceKind::Simu, Result(1, 1000)));
    m.AddCurve(DDPSourceKind::Simu, 1, "a");
    // Addresses of the display table and the first sample buffer, to show that a second Acquire
    // and a reload reuse them.
    const VectorRecord* table = m.Simu.Display.get();
    const Point2DType* samples = m.Simu.VT[0].data();
    // Acquiring again while the buffers are held keeps the same display table and clears the
    // displayed curves.
    m.Acquire();
    EXPECT_EQ(m.Simu.Display.get(), table);
    EXPECT_EQ(m.Simu.NbDisplayed, 0);
    ASSERT_TRUE(m.Load(DDPSourceKind::Simu, Result(1, 1000)));
    // Reloading a result of the same size reuses the sample buffer's storage.
    EXPECT_EQ(m.Simu.VT[0].data(), samples);
    // Release frees both display tables and the sample buffers' capacity and sets BuffersReleased,
    // the flag the transient window test checks once its window has closed.
    m.Release();
    EXPECT_TRUE(m.BuffersReleased);
    EXPECT_EQ(m.Simu.Display, nullptr);
    EXPECT_EQ(m.Meas.Display, nullptr);
    EXPECT_EQ(m.Simu.VT[0].capacity(), 0u);
    // Acquire after Release allocates new tables and clears the flag.
    m.Acquire();
    EXPECT_FALSE(m.BuffersReleased);
    EXPECT_NE(m.Simu.Display, nullptr);
}

}  // namespace
