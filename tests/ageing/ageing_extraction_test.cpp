// Harmonic and envelope extraction of the ageing expert: decade bounds, targets
// of one or two fundamentals, the window walk with its threshold, the upper
// envelope and the curves the analysis reads when envelopes differ in length.
#include "ageing/ageing_extraction.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// DecadeBelow and DecadeAbove bracket a value by powers of ten of its sign, as the cases show. A
// value already on a power of ten is its own upper bound, and its lower bound is the decade below:
// 100 gives 10 and 100, 1e6 gives 1e5 and 1e6. Negative values mirror the positive ones: -150
// gives -1000 and -100. Zero gives 1e-9 below and 0 above.
TEST(AgeingDecades, BoundsBelowAndAbove) {
    struct Case {
        double x, below, above;
    } cases[] = {{150, 100, 1000}, {100, 10, 100},    {1, 0.1, 10},     {0.5, 0.1, 1},  {-150, -1000, -100},
                 {0, 1e-9, 0},     {1.5e6, 1e6, 1e7}, {8e8, 1e8, 1e9},  {1e6, 1e5, 1e6}, {12, 10, 100},
                 {87, 10, 100},    {-0.5, -1, -0.1}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(DecadeBelow(SignOf(c.x), c.x), c.below) << c.x;
        EXPECT_DOUBLE_EQ(DecadeAbove(SignOf(c.x), c.x), c.above) << c.x;
    }
    // Infinity passes through DecadeAbove and NaN through DecadeBelow unchanged. A sign argument
    // of 2 or -2, as passed here, gives 0.
    EXPECT_EQ(DecadeAbove(1, INFINITY), INFINITY);
    EXPECT_TRUE(std::isnan(DecadeBelow(1, NAN)));
    EXPECT_EQ(DecadeBelow(2, 5), 0);
    EXPECT_EQ(DecadeAbove(-2, 5), 0);
}

// With the flag true, the multiples of both fundamentals are merged in ascending order and each
// appears once. For 10 and 15 MHz, 30 MHz is both 3×10 and 2×15, so five targets give 10, 15, 20,
// 30, 40 MHz. With the flag false the second fundamental is ignored, and equal fundamentals give
// one series.
TEST(AgeingHarmonics, TargetsOfOneAndTwoFundamentals) {
    EXPECT_EQ(HarmonicTargets(10e6, 15e6, true, 5), (std::vector<double>{10e6, 15e6, 20e6, 30e6, 40e6}));
    EXPECT_EQ(HarmonicTargets(10e6, 15e6, false, 3), (std::vector<double>{10e6, 20e6, 30e6}));
    EXPECT_EQ(HarmonicTargets(15e6, 15e6, true, 2), (std::vector<double>{15e6, 30e6}));
    HarmonicWindow relative{true, 5}, absolute{false, 500};
    // A relative half-width of 5 is 5 % of the target: 50 MHz × 0.05 = 2.5 MHz, so 47.5 MHz is
    // inside (the edge counts) and 47.4 MHz is not.
    EXPECT_TRUE(relative.Contains(50e6, 47.5e6));
    EXPECT_FALSE(relative.Contains(50e6, 47.4e6));
    // The absolute half-width 500 accepts 50.5 MHz and refuses 50.6 MHz around 50 MHz, so it acts
    // here as 500 kHz.
    EXPECT_TRUE(absolute.Contains(50e6, 50.5e6));
    EXPECT_FALSE(absolute.Contains(50e6, 50.6e6));
}

// A spectrum in 1 MHz steps with peaks at the harmonics of 10 MHz.
std::vector<MeasPoint> Comb(double fmax, const std::vector<std::pair<double, double>>& peaks, double skipLo = 0,
                            double skipHi = 0) {
    std::vector<MeasPoint> p;
    // The frequencies are whole multiples of 1e6 reached by adding 1e6, which stay exact in a
    // double, so the equality test against the peak frequencies is reliable.
    for (double f = 1e6; f <= fmax; f += 1e6) {
        // The default 0..0 range skips nothing, since the walk starts at 1 MHz.
        if (f >= skipLo && f <= skipHi) continue;
        double a = 0;
        for (const auto& [pf, pa] : peaks)
            if (f == pf) a = pa;
        p.push_back({f, a});
    }
    return p;
}

// The eight targets 10..80 MHz use ±5 % windows. The walk stops at the first window that holds no
// point, so with 46..54 MHz cut out only 10..40 MHz are kept. A window below the threshold only
// drops its own target: with threshold 10, 20 MHz (amplitude 5) goes but 30..60 MHz stay.
// Amplitude 0 at 70 and 80 MHz still passes threshold 0.
TEST(AgeingHarmonics, WindowWalk) {
    const HarmonicWindow w{true, 5};
    const std::vector<double> targets = HarmonicTargets(10e6, 0, false, 8);
    const std::vector<std::pair<double, double>> peaks = {{10e6, 40}, {20e6, 5}, {30e6, 35}, {40e6, 30},
                                                         {50e6, 33}, {60e6, 31}};
    struct Case {
        const char* what;
        std::vector<MeasPoint> spectrum;
        double threshold;
        int wanted;
        std::vector<double> kept;
    } cases[] = {
        {"every window met", Comb(100e6, peaks), 0, 8, {10e6, 20e6, 30e6, 40e6, 50e6, 60e6, 70e6, 80e6}},
        {"the 50 MHz window holds no point", Comb(100e6, peaks, 46e6, 54e6), 0, 8, {10e6, 20e6, 30e6, 40e6}},
        {"20 MHz below the threshold is dropped", Comb(100e6, peaks), 10, 8, {10e6, 30e6, 40e6, 50e6, 60e6}},
        {"no more than asked", Comb(100e6, peaks), 0, 2, {10e6, 20e6}},
        {"a window open at the last point stays open", Comb(30e6, peaks), 0, 8, {10e6, 20e6}},
    };
    // In the last case the 30 MHz window (28.5..31.5 MHz) reaches past the spectrum's last point
    // at 30 MHz, and 30 MHz is not kept.
    for (const Case& c : cases) EXPECT_EQ(RetainedTargets(c.spectrum, targets, w, c.threshold, c.wanted), c.kept) << c.what;

    // The largest point of each window, the first among equals.
    std::vector<MeasPoint> s = Comb(45e6, {{9e6, 7}, {10e6, 7}, {21e6, 9}});
    // The 10 MHz window (9..11 MHz) holds 9 and 10 MHz, both at 7, and the earlier one wins. In
    // the 20 MHz window, 21 MHz (amplitude 9) is the largest point.
    const std::vector<MeasPoint> h = SampleHarmonics(s, {10e6, 20e6}, HarmonicWindow{false, 1000});
    ASSERT_EQ(h.size(), 2u);
    EXPECT_DOUBLE_EQ(h[0].x, 9e6);
    EXPECT_DOUBLE_EQ(h[1].x, 21e6);
    EXPECT_DOUBLE_EQ(h[1].y, 9);
}

TEST(AgeingHarmonics, UpperEnvelope) {
    const auto pts = [](std::vector<double> a) {
        std::vector<MeasPoint> p;
        for (std::size_t i = 0; i < a.size(); ++i) p.push_back({1e7 * (i + 1), a[i]});
        return p;
    };
    // 30 lies more than 1 below both of its neighbours 45 and 50, so index 2 leaves the envelope.
    EXPECT_EQ(UpperEnvelopeIndices(pts({40, 45, 30, 50}), 4), (std::vector<int>{0, 1, 3}));
    // An excess of exactly 1 does not dominate; neighbours farther than 4 do not count.
    EXPECT_EQ(UpperEnvelopeIndices(pts({31, 30, 31}), 3), (std::vector<int>{0, 1, 2}));
    // The 10 at index 5 has its nearest 50s five places away, beyond the reach of 4, so it stays.
    // Every 0 lies within 4 of a 10 or a 50 and is dropped.
    EXPECT_EQ(UpperEnvelopeIndices(pts({50, 0, 0, 0, 0, 10, 0, 0, 0, 0, 50}), 11),
              (std::vector<int>{0, 5, 10}));
}

// Each sample keeps its own envelope; the analysis and the saved table take the
// harmonics common to the chosen samples and name those left out.
TEST(AgeingHarmonics, EnvelopesOfDifferentLengths) {
    // Both samples peak at 10..40 MHz. The first has 30 at 30 MHz, under its neighbours, so its
    // envelope drops that harmonic. The second has 44 at 30 MHz, and its envelope keeps all four.
    AgeingSets sets;
    sets.BeforeLoaded = true;
    const std::vector<double> amps[] = {{40, 45, 30, 50}, {40, 45, 44, 50}};
    for (int s = 0; s < 2; ++s) {
        AgeingSample sample;
        sample.Name = "dut" + std::to_string(s + 1);
        sample.Present = true;
        for (double f = 1e6; f <= 45e6; f += 1e6) {
            double a = 0;
            for (int k = 1; k <= 4; ++k)
                if (f == k * 10e6) a = amps[s][k - 1];
            sample.Points.push_back({f, a});
        }
        sets.Before.push_back(sample);
    }
    ExtractionParams p;
    p.N = 4;
    p.UpperEnvelope = true;
    const AgeingExtraction e = ExtractHarmonics(sets, p);
    EXPECT_EQ(e.HarmonicCount, 4);
    EXPECT_EQ(e.EnvelopeBefore[0], (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(e.EnvelopeBefore[1], (std::vector<int>{0, 1, 2, 3}));
    // 7 is the sum of the two envelope lengths, 3 + 4.
    EXPECT_EQ(e.EnvelopeCount, 7);
    EXPECT_EQ(ExtractedCurve(e, 1, false).size(), 4u);

    // With both samples chosen, only the harmonics in both envelopes remain (10, 20 and 40 MHz),
    // and the dropped 30 MHz is named in the single note. The file text puts that note after the
    // "***" line and before the column heading.
    const AgeingCurves both = BuildAgeingCurves(sets, e, AgeingSource::Envelope, {0, 1});
    EXPECT_EQ(both.PointCount, 3);
    EXPECT_EQ(both.Freq, (std::vector<double>{10e6, 20e6, 40e6}));
    ASSERT_EQ(both.Notes.size(), 1u);
    EXPECT_EQ(both.Notes[0], "Harmonics left out (not in the envelope of every chosen sample): 3E+7 Hz");
    EXPECT_EQ(HarmonicsFileText("b1.txt", both, true),
              "Envelop of emission spectrum for b1.txt\n***\n" + both.Notes[0] +
                  "\nFreq; Envelop for N samples before/after ageing\n1E+7\t40\t40\n2E+7\t45\t45\n4E+7\t50\t50\n");
    // The second sample alone keeps its four envelope points, and nothing is left out.
    const AgeingCurves second = BuildAgeingCurves(sets, e, AgeingSource::Envelope, {1});
    EXPECT_EQ(second.PointCount, 4);
    EXPECT_TRUE(second.Notes.empty());
}

}  // namespace
