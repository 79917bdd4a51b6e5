/*
 * Checks the susceptibility mask code with no window involved: how BuildMask widens a reference
 * signal into lower and upper limit curves, how MaskFileText writes them, and how
 * ReadMaskReference reads a reference from a transient listing. BuildMask is compared point by
 * point with LinearMask, a local build that searches every time linearly. The reference checks
 * cover both listings that are rejected by returning false and listings that throw. The last test
 * covers MaskReferenceRefusal, the text that explains why a reference gets no mask, and BuildMask
 * must agree with it.
 */
#include "spectrum/susceptibility/mask_generation.h"

#include "common/test_folder.h"
#include "simresults/sample_checks.h"
#include "util/errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

// The mask as first written: every search linear from point 1.
int LinearFind(const std::vector<MaskPoint>& ref, double t) {
    // Returns the 1-based index of the first point whose time is not below t, or size+1 when every
    // time is below it. For example, times 0, 5e-9 and 1.2e-8 with t = 5e-9 give 2.
    int i = 1;
    while (i <= static_cast<int>(ref.size()) && ref[static_cast<std::size_t>(i - 1)].Time < t) ++i;
    return i;
}
// Both curves start as copies of the reference, so points before the skip keep the reference
// voltage. From the first point at or after the skip (index b), each point takes the lowest and
// highest voltage over the points from iLo to iHi inclusive, widened by marginV.
MaskCurves LinearMask(const std::vector<MaskPoint>& ref, double skip, double marginT, double marginV) {
    MaskCurves m{ref, ref};
    const int n = static_cast<int>(ref.size());
    const int b = LinearFind(ref, skip);
    for (int i = b; i <= n; ++i) {
        const double t = ref[static_cast<std::size_t>(i - 1)].Time;
        const int iLo = skip > t - marginT ? b : LinearFind(ref, t - marginT);
        // iHi is the first point at or past t + marginT, and it is included. In the five-point
        // case with a 1 ns margin, the point at 13 ns finds 20 ns, so 3.1 joins 1.5 and 3.3, and
        // the limits become 1.4 and 3.4.
        const int iHi = t + marginT > ref.back().Time ? n : LinearFind(ref, t + marginT);
        double lo = ref[static_cast<std::size_t>(iLo - 1)].Voltage, hi = lo;
        for (int k = iLo; k <= iHi; ++k) {
            lo = std::min(lo, ref[static_cast<std::size_t>(k - 1)].Voltage);
            hi = std::max(hi, ref[static_cast<std::size_t>(k - 1)].Voltage);
        }
        m.Lower[static_cast<std::size_t>(i - 1)].Voltage = lo - marginV;
        m.Upper[static_cast<std::size_t>(i - 1)].Voltage = hi + marginV;
    }
    return m;
}

// The generator is seeded with 7, so every run sees the same signal. The cases include zero
// margins, a time margin that spans the whole signal, and a late skip.
TEST(MaskGeneration, BisectionGivesTheMaskOfTheLinearSearch) {
    // 2000 points of a noisy ringing step at uneven time steps.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> step(0.05e-9, 0.2e-9), noise(-0.05, 0.05);
    std::vector<MaskPoint> ref;
    double t = 0;
    for (int i = 0; i < 2000; ++i) {
        const double v = t < 20e-9 ? 0 : 3.3 * (1 - std::exp(-(t - 20e-9) / 5e-9) * std::cos(t * 1e9));
        ref.push_back({t, v + noise(random)});
        t += step(random);
    }
    const struct {
        double skip, marginT, marginV;
    } cases[] = {{10e-9, 1e-9, 0.1}, {0, 0.3e-9, 0}, {50e-9, 20e-9, 0.05}, {0, 1e-6, 0.1}, {100e-9, 0, 0.2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.skip);
        MaskCurves mask;
        ASSERT_TRUE(BuildMask(ref, c.skip, c.marginT, c.marginV, mask));
        const MaskCurves expected = LinearMask(ref, c.skip, c.marginT, c.marginV);
        ASSERT_EQ(mask.Lower.size(), ref.size());
        for (std::size_t i = 0; i < ref.size(); ++i) {
            ASSERT_EQ(mask.Lower[i].Time, ref[i].Time);
            ASSERT_EQ(mask.Lower[i].Voltage, expected.Lower[i].Voltage) << i;
            ASSERT_EQ(mask.Upper[i].Voltage, expected.Upper[i].Voltage) << i;
        }
    }
    // t was advanced after the last point was pushed, so that probe lies past the end. Both
    // searches must then return size+1, and they must also agree before the first time and exactly
    // at it.
    for (const double probe : {-1.0, 0.0, 1e-9, 33.3e-9, t, 1.0}) EXPECT_EQ(FindRefTimeIndex(ref, probe), LinearFind(ref, probe));
    // A skip time at or beyond the last point: nothing built.
    MaskCurves none;
    EXPECT_FALSE(BuildMask(ref, ref.back().Time, 1e-9, 0.1, none));
    EXPECT_TRUE(none.Lower.empty());
}

TEST(MaskGeneration, MaskFileOfFivePoints) {
    const std::vector<MaskPoint> ref = {{0, 0}, {5e-9, 0.5}, {1.2e-8, 1.5}, {1.3e-8, 3.3}, {2e-8, 3.1}};
    MaskCurves mask;
    ASSERT_TRUE(BuildMask(ref, 10e-9, 1e-9, 0.1, mask));
    EXPECT_EQ(MaskFileText("ref.txt", ref, mask),
              "//Limits extracted from Ref signal in : ref.txt\n"
              "\n"
              "0 0 0\n"
              "5E-9 0.5 0.5\n"
              "1.2E-8 1.4 3.4\n"
              "1.3E-8 1.4 3.4\n"
              "2E-8 3 3.2\n");
}

TEST(MaskGeneration, ReferenceIsTheFirstSignalOfATransientListing) {
    TestFolder dir("mask_ref");
    const std::string head = "  title\n  Transient Analysis\n------\nIndex   time            v(2)     i(v1)\n------\n";
    const std::string ok =
        dir.Write("ok.txt", head + "0\t0.000000e+00\t1.5e-01\t7\n1\t1.000000e-09\t-2.5m\t7\n2 2e-9   3.3");
    std::vector<MaskPoint> ref;
    ASSERT_TRUE(ReadMaskReference(ok, ref));
    ASSERT_EQ(ref.size(), 3u);
    EXPECT_EQ(ref[1].Time, 1e-9);
    EXPECT_EQ(ref[1].Voltage, -2.5e-3);
    EXPECT_EQ(ref[2].Voltage, 3.3);  // the last column without a separator after it

    // The first header has only one leading space before its title. The second has no "Transient
    // Analysis" line. Both return false and leave ref empty.
    for (const std::string& bad : {std::string(" title\n") + head.substr(8), std::string("  a\n  b\n---\nIdx\n---\n")}) {
        ref.clear();
        EXPECT_FALSE(ReadMaskReference(dir.Write("bad.txt", bad + "0 0 0\n"), ref));
        EXPECT_TRUE(ref.empty());
    }
    EXPECT_FALSE(ReadMaskReference(JoinPath(dir.Path(), "missing.txt"), ref));
    // Unlike the rejected headers, these listings throw. They are a header with no time column, a
    // row followed by an empty line, and a word where a number should be.
    EXPECT_THROW(ReadMaskReference(dir.Write("notime.txt", "  a\n  b\n---\nIndex  v(1)\n---\n0 0 0\n"), ref),
                 RangeError);
    EXPECT_THROW(ReadMaskReference(dir.Write("short.txt", head + "0 0 0\n\n"), ref), RangeError);
    EXPECT_THROW(ReadMaskReference(dir.Write("word.txt", head + "0 0 x\n"), ref), ConversionError);
}

// A reference whose times fall (the first row after the others) or that holds
// a single point: no mask is built around it, whatever the skip; equal
// neighbouring times, as ngspice prints steps finer than its digits, are taken.
TEST(MaskGeneration, ReferenceWhoseTimesDoNotRiseIsRefused) {
    // Each reference is read without error. Only MaskReferenceRefusal and BuildMask reject it, and
    // they must do so for skips of both 0 and 1.15e-9.
    TestFolder dir("mask_times");
    const std::string head = "  title\n  Transient Analysis\n------\nIndex   time            v(2)\n------\n";
    const struct {
        const char* name;
        std::string rows;
        std::string refusal;
    } cases[] = {
        {"falling", "0\t5e-9\t0\t\n1\t1e-9\t1\t\n2\t1.1e-9\t2\t\n3\t1.2e-9\t3\t\n",
         "The reference signal: the time of point 2 (1E-9 s) comes before that of point 1 (5E-9 s); the times must "
         "rise."},
        {"one point", "0\t1e-9\t1\t\n", "The reference signal holds 1 time point: at least two are needed."},
        {"a time printed twice", "0\t0\t0\t\n1\t1e-9\t1\t\n2\t1e-9\t2\t\n3\t2e-9\t1\t\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<MaskPoint> ref;
        ASSERT_TRUE(ReadMaskReference(dir.Write("ref.txt", head + c.rows), ref));
        EXPECT_EQ(MaskReferenceRefusal(ref), c.refusal);
        for (const double skip : {0.0, 1.15e-9}) {
            MaskCurves mask;
            // BuildMask succeeds exactly when the refusal text is empty, and a refused build
            // leaves the lower curve empty.
            EXPECT_EQ(BuildMask(ref, skip, 1e-9, 0.1, mask), c.refusal.empty());
            EXPECT_EQ(mask.Lower.empty(), !c.refusal.empty());
        }
    }
    // A sample that is not finite refuses the file and leaves the reference read before.
    std::vector<MaskPoint> ref = {{0, 1}, {1e-9, 2}};
    EXPECT_THROW(ReadMaskReference(dir.Write("inf.txt", head + "0\t0\t0\t\n1\t1e-9\t1e999\t\n"), ref),
                 SampleValueError);
    // The throw leaves the two points already in ref in place.
    EXPECT_EQ(ref.size(), 2u);
}

}  // namespace
