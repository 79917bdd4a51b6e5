// Statistics of the transient window's signals: a measured square wave through
// every quantity and its grid rows, rise times of a ramp, the class search and
// its boundaries, flat and empty distributions, and the skip time.
#include "viewers/transient_stats.h"

#include "common/test_folder.h"
#include "simresults/result_readers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// A ".tran" file of 1000 samples, one per ns: 50 low (0 V), 50 high (1 V).
std::string SquareWaveTran(const TestFolder& folder) {
    std::string t = "square\n|t(ns) V (V)\n";
    for (int i = 0; i < 1000; ++i) t += std::to_string(i) + " " + ((i % 100) >= 50 ? "1" : "0") + "\n";
    return folder.Write("square.tran", t);
}

std::vector<Point2DType> Samples(int n, double dt, double (*f)(int)) {
    std::vector<Point2DType> v(n);
    for (int i = 0; i < n; ++i) v[i] = {i * dt, f(i)};
    return v;
}

TEST(TransientStats, MeasuredSquareWaveLevelsEventsAndGridRows) {
    TestFolder folder{"rudevi_stats_"};
    TransientModel m;
    m.Acquire();
    ASSERT_TRUE(m.Load(DDPSourceKind::Meas, ReadTranFile(SquareWaveTran(folder))));
    ComputeCurveStatistics(m.Meas, 0, {});
    const SignalCarac& c = m.Meas.Carac[0];
    EXPECT_NEAR(c.LowLevel, 1.0 / 60, 1e-12);
    EXPECT_NEAR(c.HighLevel, 59.0 / 60, 1e-12);
    EXPECT_NEAR(c.Amplitude, 29.0 / 30, 1e-12);
    EXPECT_EQ(c.PeakToPeak, 1);

    // Rises at 50, 150 ... 950 ns; falls at 100 ... 900; periods edge to edge.
    const std::array<int, 8> counts = {10, 9, 9, 9, 9, 9, 8, 7};
    const std::array<double, 8> values = {1e-9, 1e-9, 100e-9, 1e7, 50, 0, 0, 0};
    for (int q = 1; q <= 8; ++q) {
        SCOPED_TRACE(q);
        ASSERT_EQ(c.NbValues[q - 1], counts[q - 1]);
        for (int k = 0; k < counts[q - 1]; ++k)
            EXPECT_NEAR(m.Meas.TimeStat[0][k].Value[q - 1], values[q - 1],
                        std::max(std::fabs(values[q - 1]) * 1e-9, 1e-18));
        EXPECT_EQ(m.Meas.DDP[q].Distrib[0].Count, counts[q - 1]);
    }
    // The shared time stamp is the start of the period.
    EXPECT_NEAR(m.Meas.TimeStat[0][2].EventTime, 250e-9, 1e-15);

    // Amplitude: 30 classes of 1/30 V, half the samples in the first and last.
    const DDPRecord& a = m.Meas.DDP[0];
    ASSERT_EQ(a.NbClass[0], 30);
    EXPECT_NEAR(a.Pt[0][0].y, 15, 1e-9);
    EXPECT_NEAR(a.Pt[0][29].y, 15, 1e-9);
    EXPECT_EQ(a.Pt[0][1].y, 0);
    EXPECT_NEAR(a.Pt[0][29].x, 59.0 / 60, 1e-12);

    // Flat periods: one class 10 ns wide at 105 ns, all values in it.
    const DDPRecord& p = m.Meas.DDP[3];
    ASSERT_EQ(p.NbClass[0], 1);
    EXPECT_NEAR(p.dClass[0], 10e-9, 1e-18);
    EXPECT_NEAR(p.Pt[0][0].x, 105e-9, 1e-18);
    EXPECT_EQ(p.Pt[0][0].y, 1);

    using Row = std::array<std::string, 5>;
    EXPECT_EQ(StatGridValues(a.Distrib[0]), (Row{"0.500", "0.500", "0", "1.000", "1000"}));
    // The times read from the file carry rounding of 1e-22 s: no exact zero spread.
    const Row period = StatGridValues(p.Distrib[0]);
    EXPECT_EQ((std::array{period[0], period[2], period[3], period[4]}),
              (std::array<std::string, 4>{"100.000n", "100.000n", "100.000n", "9"}));
    EXPECT_LT(p.Distrib[0].StdDev, 1e-20);
}

TEST(TransientStats, RiseTimeOfARampFollowsTheRatio) {
    // 0 V up to 10 ns, then 1 V over 100 ns, sampled every ns.
    const std::vector<Point2DType> ramp =
        Samples(200, 1e-9, [](int i) { return std::clamp((i - 10) / 100.0, 0.0, 1.0); });
    const struct {
        bool ratio2080;
        double rise;
    } cases[] = {{true, 60e-9}, {false, 80e-9}};
    for (const auto& tc : cases) {
        DDPSource src;
        src.VT[0] = ramp;
        src.Carac[0].NbPt = 200;
        ComputeCurveStatistics(src, 0, {0, TypedLevels{0, 1}, tc.ratio2080});
        ASSERT_EQ(src.Carac[0].NbValues[0], 1);
        EXPECT_NEAR(src.TimeStat[0][0].Value[0], tc.rise, 1.01e-9);
        // One rising edge: the periods and jitters hold a single zero.
        for (int q = 3; q <= 8; ++q) {
            EXPECT_EQ(src.Carac[0].NbValues[q - 1], 1);
            EXPECT_EQ(src.TimeStat[0][0].Value[q - 1], 0);
        }
    }
}

TEST(TransientStats, EdgesThatTurnBackAreNotCounted) {
    // Up to 50 % and back below 30 %, then a full pulse: one period edge pair
    // cannot form, and the rise from below 10 % to 50 % and back is no rise.
    const std::vector<double> ys = {0, 0, 0.5, 0.5, 0.2, 0, 0, 1, 1, 0, 0, 1, 1, 0};
    std::vector<Point2DType> s;
    for (size_t i = 0; i < ys.size(); ++i) s.push_back({i * 1e-9, ys[i]});
    DDPSource src;
    src.VT[0] = s;
    src.Carac[0].NbPt = static_cast<int>(s.size());
    ComputeCurveStatistics(src, 0, {0, TypedLevels{0, 1}, false});
    EXPECT_EQ(src.Carac[0].NbValues[0], 2);  // rises at 7 and 11 ns only
    EXPECT_NEAR(src.TimeStat[0][0].EventTime, 7e-9, 1e-18);
    ASSERT_EQ(src.Carac[0].NbValues[2], 1);  // one period: 7 to 11 ns
    EXPECT_NEAR(src.TimeStat[0][0].Value[2], 4e-9, 1e-18);
    EXPECT_NEAR(src.TimeStat[0][0].Value[4], 50, 1e-9);
}

TEST(TransientStats, TimingClassesAndFlatDistributions) {
    std::vector<TimeStatEvent> ev(10);
    for (int i = 0; i < 10; ++i) ev[i].Value[2] = (i + 1) * 1e-9;
    DDPRecord r;
    ExtractDDPTiming(ev, 10, 3, r, 1);
    ASSERT_EQ(r.NbClass[1], 4);
    const double freq[] = {0.3, 0.2, 0.2, 0.3};
    const double pos[] = {2.125e-9, 4.375e-9, 6.625e-9, 8.875e-9};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(r.Pt[1][k].y, freq[k], 1e-12);
        EXPECT_NEAR(r.Pt[1][k].x, pos[k], 1e-18);
    }

    // A constant 2 V signal: one class 0.2 V wide at 2.1 V, density 1.
    const std::vector<Point2DType> flat = Samples(100, 1e-9, [](int) { return 2.0; });
    ExtractDDPAmpl(flat, 100, 0, r, 0);
    ASSERT_EQ(r.NbClass[0], 1);
    EXPECT_NEAR(r.dClass[0], 0.2, 1e-12);
    EXPECT_NEAR(r.Pt[0][0].x, 2.1, 1e-12);
    EXPECT_EQ(r.Pt[0][0].y, 1);
    EXPECT_EQ(r.Distrib[0].Mean, 2);
    EXPECT_EQ(r.Distrib[0].StdDev, 0);

    // The single zero of a quantity without events.
    std::vector<TimeStatEvent> zero(1);
    ExtractDDPTiming(zero, 1, 6, r, 2);
    ASSERT_EQ(r.NbClass[2], 1);
    EXPECT_NEAR(r.Pt[2][0].x, 0.05, 1e-15);
    EXPECT_EQ(r.Pt[2][0].y, 1);
}

TEST(TransientStats, ClassSearchMatchesTheBoundaryComparisons) {
    auto scan = [](double v, double lo, double d, int n) {
        for (int k = 1; k <= n; ++k)
            if (lo + (k - 1) * d <= v && v < lo + k * d) return k;
        return n;
    };
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> u(-3, 3);
    for (int trial = 0; trial < 200; ++trial) {
        const double lo = u(gen), hi = lo + std::fabs(u(gen)) + 1e-6;
        for (int n : {2, 11, 30, 54}) {
            const double d = (hi - lo) / n;
            std::vector<double> vs = {lo, hi, std::nextafter(hi, lo), u(gen), lo - 1, hi + 1};
            // Every boundary and its neighbours.
            for (int k = 0; k <= n; ++k) {
                const double b = lo + k * d;
                vs.insert(vs.end(), {b, std::nextafter(b, -1e9), std::nextafter(b, 1e9)});
            }
            for (double v : vs) ASSERT_EQ(DDPClassOf(v, lo, d, n), scan(v, lo, d, n)) << v << " " << lo << " " << n;
        }
    }
    EXPECT_EQ(DDPClassOf(std::nan(""), 0, 1, 5), 5);
}

TEST(TransientStats, SkipTime) {
    // 100 samples, 0 V before 50 ns and 1 V from 50 ns.
    const std::vector<Point2DType> s = Samples(100, 1e-9, [](int i) { return i < 50 ? 0.0 : 1.0; });
    DDPRecord r;
    ExtractDDPAmpl(s, 100, 50e-9, r, 0);
    EXPECT_EQ(r.Distrib[0].Count, 100);
    EXPECT_EQ(r.Distrib[0].MinValue, 0);
    EXPECT_EQ(r.Distrib[0].Mean, 1);
    EXPECT_EQ(r.Distrib[0].StdDev, 0);
    EXPECT_EQ(r.NbClass[0], 3 * 7);

    // Beyond the last sample: no histogram, nothing counted, no NaN; every
    // timing quantity holds its single zero.
    DDPSource src;
    src.VT[0] = s;
    src.Carac[0].NbPt = 100;
    ComputeCurveStatistics(src, 0, {1e-6, std::nullopt, false});
    EXPECT_EQ(src.DDP[0].NbClass[0], 0);
    EXPECT_EQ(src.DDP[0].Distrib[0].Count, 0);
    EXPECT_FALSE(std::isnan(src.DDP[0].Distrib[0].Mean));
    EXPECT_FALSE(std::isnan(src.Carac[0].LowLevel));
    for (int q = 1; q <= 8; ++q) {
        EXPECT_EQ(src.Carac[0].NbValues[q - 1], 1);
        EXPECT_EQ(src.DDP[q].Distrib[0].Mean, 0);
    }
}

}  // namespace
