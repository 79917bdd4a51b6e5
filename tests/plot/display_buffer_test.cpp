// Display buffers: the window cut, the copy and the min/max decimation on linear
// and logarithmic axes, and the capacity of every buffer.
#include "plot/Graph2D.h"
#include "plot/resample.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

// A format-0 plot with one "Simu" curve of the given points and the x window [a, b].
struct OneCurve {
    Graph2D g{nullptr, 0};
    OneCurve(const std::vector<Point2DType>& pts, double a, double b, bool linear = true) {
        g.CreateCourbe("Simu");
        for (const Point2DType& p : pts) g.AddPointSource(p, "Simu", 1);
        g.Window_min.x = a;
        g.Window_max.x = b;
        g.X_axis_Lin = linear;
    }
    std::vector<Point2DType> Fill() {
        g.FillGraphVT("Simu", 1);
        std::vector<Point2DType> out;
        for (int i = 1; i <= g.ReturnNbPtCourbesDisplay("Simu", 1); ++i) out.push_back(g.ReturnPointDisplay("Simu", 1, i));
        return out;
    }
};

std::vector<Point2DType> Ramp(int n, double x0 = 1, double dx = 1) {
    std::vector<Point2DType> pts;
    for (int i = 0; i < n; ++i) pts.push_back({x0 + i * dx, double(i)});
    return pts;
}

TEST(DisplayBuffer, WindowCutKeepsOnePointOnEachSide) {
    const struct {
        double a, b;
        std::vector<double> xs;
    } cases[] = {
        {3.5, 6.5, {3, 4, 5, 6, 7}}, {0, 100, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}, {20, 30, {9, 10}},
        {3, 6, {2, 3, 4, 5, 6}},     {-5, 0.5, {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + ".." + std::to_string(c.b));
        OneCurve oc(Ramp(10), c.a, c.b);
        const auto out = oc.Fill();
        std::vector<double> xs;
        for (const auto& p : out) xs.push_back(p.x);
        EXPECT_EQ(xs, c.xs);
    }
    OneCurve empty({}, 0, 1);
    EXPECT_TRUE(empty.Fill().empty());
}

// The literal left and right walks from point 1, to compare the searches with.
WindowSpan WalkSpan(const std::vector<Point2DType>& p, double a, double b) {
    const int n = static_cast<int>(p.size());
    int j = 1;
    while (j < n && p[j - 1].x < a) ++j;
    WindowSpan s;
    s.Start = j == 1 ? 1 : j - 1;
    int i = j;
    while (i < n && p[i - 1].x < b) ++i;
    s.Last = i;
    s.Stop = i == n ? n : i + 1;
    s.Count = i - s.Start + 1;
    return s;
}

TEST(DisplayBuffer, SearchedEdgesMatchTheWalkOnSortedCurves) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-2, 12);
    for (int n : {1, 2, 3, 10, 57}) {
        std::vector<Point2DType> pts = Ramp(n, 0, 10.0 / n);
        pts.push_back(pts.back());  // a repeated x
        for (int t = 0; t < 200; ++t) {
            double a = u(rng), b = u(rng);
            if (t % 10 == 0) a = pts[static_cast<std::size_t>(t) % pts.size()].x;  // exactly on a point
            const WindowSpan want = WalkSpan(pts, a, b);
            const WindowSpan got = FindWindowSpan(pts.data(), static_cast<int>(pts.size()), a, b);
            ASSERT_EQ(got.Start, want.Start) << n << " " << a << " " << b;
            ASSERT_EQ(got.Last, want.Last);
            ASSERT_EQ(got.Stop, want.Stop);
            ASSERT_EQ(got.Count, want.Count);
        }
    }
}

TEST(DisplayBuffer, CopiedUpTo2500ResampledAbove) {
    for (int n : {2500, 2501, 4999}) {
        SCOPED_TRACE(n);
        OneCurve oc(Ramp(n), 0, 1e9);
        const auto out = oc.Fill();
        if (n <= 2500) {
            ASSERT_EQ(out.size(), static_cast<std::size_t>(n));
            EXPECT_EQ(out.back().x, n);
        } else {
            // Each interval holds one or two points of a ramp; the first point is stored
            // twice (alone, then as the first interval's low point).
            EXPECT_LE(out.size(), 5000u);
            EXPECT_EQ(out.front().x, 1);
            EXPECT_EQ(out[1].x, 1);
            EXPECT_EQ(out.back().x, n);
            for (std::size_t i = 1; i < out.size(); ++i) EXPECT_LE(out[i - 1].x, out[i].x);
        }
    }
}

TEST(DisplayBuffer, LinearIntervalsTakeTheCrossingPointTwice) {
    // 2501 points: x = 0..2500 with dX = 2500/2499, so interval m ends at m x dX.
    // Interval 1 holds x = 0, 1 and the crossing point 2 (the edge is 1.0004): low 0
    // and high 2 are stored; point 2 then starts interval 2.
    std::vector<Point2DType> pts;
    for (int i = 0; i <= 2500; ++i) pts.push_back({double(i), i == 1 ? -5.0 : double(i % 7)});
    std::vector<Point2DType> out(5000);
    const int n = ResampleLinX(pts.data(), 2501, 1, 2501, out.data(), 5000);
    ASSERT_GE(n, 5);
    EXPECT_EQ(out[0].x, 0);
    EXPECT_EQ(out[1].x, 1);  // the low point (-5) first, in x order
    EXPECT_EQ(out[1].y, -5);
    EXPECT_EQ(out[2].x, 2);  // the crossing point is the high point of interval 1 ...
    EXPECT_EQ(out[3].x, 2);  // ... and taken again into interval 2
}

TEST(DisplayBuffer, LinearEnvelopeOfASineReachesItsPeaks) {
    std::vector<Point2DType> pts;
    const int n = 100000;
    for (int i = 0; i < n; ++i) pts.push_back({i * 1e-6, std::sin(2 * std::numbers::pi * i / 997.0)});
    OneCurve oc(pts, 0, 1);
    const auto out = oc.Fill();
    double lo = 0, hi = 0;
    for (const auto& p : out) {
        lo = std::min(lo, p.y);
        hi = std::max(hi, p.y);
    }
    double srcLo = 0, srcHi = 0;
    for (const auto& p : pts) {
        srcLo = std::min(srcLo, p.y);
        srcHi = std::max(srcHi, p.y);
    }
    EXPECT_EQ(lo, srcLo);
    EXPECT_EQ(hi, srcHi);
    EXPECT_LE(out.size(), 5000u);
    EXPECT_GT(out.size(), 4900u);
}

TEST(DisplayBuffer, FarPointIsStoredOnceForEveryIntervalItSkips) {
    // 2600 points close together, then one far point: the far point crosses every
    // remaining interval's edge and is stored once per interval.
    std::vector<Point2DType> pts;
    for (int i = 0; i < 2600; ++i) pts.push_back({i * 1e-4, 0});
    pts.push_back({1000, 42});
    std::vector<Point2DType> out(5000);
    const int n = ResampleLinX(pts.data(), 2601, 1, 2601, out.data(), 5000);
    int copies = 0;
    for (int i = 0; i < n; ++i) copies += out[static_cast<std::size_t>(i)].y == 42;
    // The close points lie in interval 1 (edge 0.40 at dX = 1000/2499); the far point
    // closes it as its high point and then fills intervals 2..2499 alone.
    EXPECT_EQ(copies, 2499);
}

TEST(DisplayBuffer, DegenerateRangeStopsAtCapacity) {
    std::vector<Point2DType> pts(3000, Point2DType{5, 1});
    std::vector<Point2DType> out(5000);
    EXPECT_EQ(ResampleLinX(pts.data(), 3000, 1, 3000, out.data(), 5000), 5000);
}

TEST(DisplayBuffer, LogarithmicIntervals) {
    // A constant curve over 1..1e5 Hz, 30001 points evenly spaced on a log axis:
    // one point per non-empty interval (low and high are the same point).
    std::vector<Point2DType> pts;
    for (int i = 0; i <= 30000; ++i) pts.push_back({std::pow(10.0, i / 6000.0), 3});
    OneCurve oc(pts, 1, 1e5, false);
    const auto out = oc.Fill();
    EXPECT_EQ(out.size(), 2501u);  // the first point, then one per interval
    for (const auto& p : out) EXPECT_EQ(p.y, 3);

    // The interval width comes from the window, not from the data: a window of
    // ten decades over data of five covers the data in half the intervals.
    OneCurve wide(pts, 1, 1e10, false);
    const auto half = wide.Fill();
    EXPECT_LE(half.size(), 1252u);
    EXPECT_EQ(half.back().x, pts.back().x);

    // A first point at or below 0 stores nothing after it.
    std::vector<Point2DType> bad = pts;
    bad[0].x = 0;
    std::vector<Point2DType> buf(5000);
    EXPECT_EQ(ResampleLogX(bad.data(), 30001, 1, 30001, 1, 1e5, buf.data(), 5000), 1);
}

TEST(DisplayBuffer, EveryCopyStopsAtTheBufferCapacity) {
    // A Smith display holds 5000 points whatever the source holds.
    Graph2D g(nullptr, 0);
    g.CreateCourbe("Simu");
    for (int p = 1; p <= 6000; ++p) g.AddPointSource({double(p), 0.5}, "Simu", 1);
    g.FillGraphSmith("Simu", 1);
    EXPECT_EQ(g.ReturnNbPtCourbesDisplay("Simu", 1), 5000);
    EXPECT_EQ(g.ReturnPointDisplay("Simu", 1, 5000).x, 5000);
    g.FillGraphHistoSimu(1);
    EXPECT_EQ(g.ReturnNbPtCourbesDisplay("Simu", 1), 5000);
    // A template's display holds 50.
    g.CreateCourbe("Gab");
    for (int p = 1; p <= 60; ++p) g.AddPointSource({double(p), 1}, "Gab", 1);
    g.FillGraphSmith("Gab", 1);
    EXPECT_EQ(g.ReturnNbPtCourbesDisplay("Gab", 1), 50);
    // A resampled range never overruns either.
    std::vector<Point2DType> out(50);
    std::vector<Point2DType> pts = Ramp(4000);
    EXPECT_EQ(ResampleLinX(pts.data(), 4000, 1, 4000, out.data(), 50), 50);
    EXPECT_EQ(ResampleLogX(pts.data(), 4000, 1, 4000, 1, 4000, out.data(), 50), 50);
}

// A closed curve, as an I-V plot draws one: (sin, a cos) of a 50 MHz signal
// sampled every 20 ps (1000 points a turn), n points from t = 0.
std::vector<Point2DType> Loop(int n, double a, double pointsPerTurn = 1000) {
    std::vector<Point2DType> pts;
    for (int k = 0; k < n; ++k) {
        const double w = 2 * std::numbers::pi * k / pointsPerTurn;
        pts.push_back({std::sin(w), a * std::cos(w)});
    }
    return pts;
}

TEST(DisplayBuffer, CurvesNotSortedByXAreDrawnWholeAtAnyLength) {
    const struct {
        int n;
        double a, perTurn;
    } cases[] = {{10000, 0.01, 1000}, {20001, 0.01, 1000}, {100000, 1, 100000}, {2000, 0.01, 1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        const std::vector<Point2DType> pts = Loop(c.n, c.a, c.perTurn);
        OneCurve oc(pts, -1.01, 1.01);
        oc.g.Window_min.y = -1.01 * c.a;
        oc.g.Window_max.y = 1.01 * c.a;
        const std::vector<Point2DType> out = oc.Fill();
        ASSERT_FALSE(oc.g.IsCurveSortedByX("Simu", 1));
        ASSERT_GT(out.size(), 100u);
        ASSERT_LE(out.size(), 5000u);
        // The curve's first and last points, and between them no chord: every
        // drawn segment is short, and every 5 degrees of the turn hold a point.
        EXPECT_EQ(out.front().x, pts.front().x);
        EXPECT_EQ(out.back().y, pts.back().y);
        std::vector<bool> sector(72, false);
        double longest = 0;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double x = out[i].x, y = out[i].y / c.a;
            const double turn = std::atan2(y, x) / (2 * std::numbers::pi) + 0.5;
            sector[std::min<std::size_t>(71, static_cast<std::size_t>(turn * 72))] = true;
            if (i > 0) longest = std::max(longest, std::hypot(x - out[i - 1].x, y - out[i - 1].y / c.a));
        }
        EXPECT_LT(longest, 0.12);
        EXPECT_EQ(std::count(sector.begin(), sector.end(), false), 0);
    }
}

TEST(DisplayBuffer, WindowOfACurveNotSortedByXIsFoundByAScan) {
    // Out and back along x: 0 2 4 2 0 -2 -4 -2 0.
    const std::vector<Point2DType> pts = {{0, 0}, {2, 1}, {4, 2}, {2, 3}, {0, 4}, {-2, 5}, {-4, 6}, {-2, 7}, {0, 8}};
    const struct {
        double a, b;
        int start, last;
    } cases[] = {{3, 5, 2, 4}, {-5, -3, 6, 8}, {-1, 1, 1, 9}, {1, 1.5, 1, 5}, {10, 11, 0, 0}};
    for (const auto& c : cases) {
        const WindowSpan s = FindWindowSpanUnsorted(pts.data(), 9, c.a, c.b);
        EXPECT_EQ(s.Start, c.start) << c.a;
        EXPECT_EQ(s.Last, c.last) << c.a;
        EXPECT_EQ(s.Count, c.start ? c.last - c.start + 1 : 0) << c.a;
    }
    // The order is found once and follows later writes.
    OneCurve oc(Ramp(10), 0, 20);
    EXPECT_TRUE(oc.g.IsCurveSortedByX("Simu", 1));
    oc.g.ChangePointSource({0, 0}, "Simu", 1, 5);
    EXPECT_FALSE(oc.g.IsCurveSortedByX("Simu", 1));
    oc.g.ChangePointSource({5, 0}, "Simu", 1, 5);
    EXPECT_TRUE(oc.g.IsCurveSortedByX("Simu", 1));
}

TEST(DisplayBuffer, RefillFollowsTheDisplayMode) {
    const struct {
        const char* mode;
        int count;
    } cases[] = {{"Time", 5}, {"Freq", 5}, {"Smith", 10}, {"Histo", 0}, {"Other", 0}};
    for (const auto& c : cases) {
        OneCurve oc(Ramp(10), 3.5, 6.5);
        oc.g.ModeDisplay = c.mode;
        oc.g.RefillAllGraph();
        EXPECT_EQ(oc.g.ReturnNbPtCourbesDisplay("Simu", 1), c.count) << c.mode;
    }
}

}  // namespace
