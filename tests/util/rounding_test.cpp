/*
 * Checks that Round and Trunc turn long doubles into 64-bit integers, with exact halves going to
 * the even neighbour. NaN gives zero, while infinities and out-of-range values clamp to the type's
 * limits. The int versions are checked the same way against int's limits. Each table row is traced
 * by its value, so a failing case names its input.
 */
#include "util/rounding.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr long double kInf = std::numeric_limits<long double>::infinity();

// 0.49999999999999994 lies just below a half and must round to 0. 4503599627370497 is 2^52 + 1, an
// odd whole number that must come back unchanged by both functions.
TEST(Rounding, RoundHalvesToEvenAndGuardsSpecialValues) {
    const struct {
        long double x;
        std::int64_t round, trunc;
    } cases[] = {
        {2.5L, 2, 2},          {3.5L, 4, 3},        {-2.5L, -2, -2},     {-3.5L, -4, -3},
        {0.5L, 0, 0},          {-0.5L, 0, 0},       {1.5L, 2, 1},        {2.7L, 3, 2},
        {-2.7L, -3, -2},       {0.49999999999999994L, 0, 0},             {4503599627370497.0L, 4503599627370497, 4503599627370497},
        {std::numeric_limits<long double>::quiet_NaN(), 0, 0},
        {kInf, kMax, kMax},    {-kInf, kMin, kMin}, {1e300L, kMax, kMax}, {-1e300L, kMin, kMin},
        {9223372036854775807.5L, kMax, kMax},       // rounds up to 2^63, beyond the range
        {-9223372036854775808.0L, kMin, kMin},
        {-9223372036854775808.5L, kMin, kMin},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.x));
        EXPECT_EQ(Round(c.x), c.round);
        EXPECT_EQ(Trunc(c.x), c.trunc);
    }
}

// Into an int: the int limits beyond its range, never a wrapped count.
TEST(Rounding, IntConversionsSaturate) {
    // 2147483647.6 rounds to 2^31, one past int's maximum, so it saturates just as 1e12 does;
    // 2147483647.4 stays at the maximum without clamping.
    constexpr int kIntMax = std::numeric_limits<int>::max(), kIntMin = std::numeric_limits<int>::min();
    const struct {
        long double x;
        int round, trunc;
    } cases[] = {
        {2.5L, 2, 2},
        {-2.7L, -3, -2},
        {1e12L, kIntMax, kIntMax},  // as a 32-bit count it would wrap to -727379968
        {-1e12L, kIntMin, kIntMin},
        {2147483647.4L, kIntMax, kIntMax},
        {2147483647.6L, kIntMax, kIntMax},
        {kInf, kIntMax, kIntMax},
        {std::numeric_limits<long double>::quiet_NaN(), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.x));
        EXPECT_EQ(RoundToInt(c.x), c.round);
        EXPECT_EQ(TruncToInt(c.x), c.trunc);
    }
}

}  // namespace
