/*
 * Checks the shared generator. SetRandomSeed fixes the sequence and stores the seed in Rng().seed,
 * and Randomize moves to a different seed. Random() returns reals in [0, 1), and Random(n) returns
 * integers from 0 to n-1, with 0 for any n of 1 or less. All tests draw from the one global state,
 * so each sets a seed before drawing.
 */
#include "util/random.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {
std::vector<double> Draw(int count) {
    std::vector<double> values;
    // Even positions draw an integer below 1001 and odd positions a real, so one comparison covers
    // both kinds of output.
    for (int i = 0; i < count; ++i) values.push_back(i % 2 ? Random() : static_cast<double>(Random(1001)));
    return values;
}
}  // namespace

TEST(RandomGenerator, SameSeedGivesSameSequence) {
    SetRandomSeed(12345);
    const auto first = Draw(200);
    SetRandomSeed(12345);
    EXPECT_EQ(Draw(200), first);
    EXPECT_EQ(Rng().seed, 12345u);
    SetRandomSeed(12346);
    EXPECT_NE(Draw(200), first);
}

TEST(RandomGenerator, RandomizeStartsAnotherSequence) {
    SetRandomSeed(7);
    const auto fixed = Draw(20);
    Randomize();
    EXPECT_NE(Rng().seed, 7u);
    EXPECT_NE(Draw(20), fixed);
}

TEST(RandomGenerator, RealsFillTheUnitInterval) {
    SetRandomSeed(1);
    double low = 1.0, high = 0.0, sum = 0.0;
    const int count = 100000;
    for (int i = 0; i < count; ++i) {
        const double r = Random();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
        low = std::min(low, r);
        high = std::max(high, r);
        sum += r;
    }
    // With 100000 draws the extremes come within 0.001 of the interval ends, and the mean lies
    // within 0.01 of 0.5.
    EXPECT_LT(low, 0.001);
    EXPECT_GT(high, 0.999);
    EXPECT_NEAR(sum / count, 0.5, 0.01);
}

TEST(RandomGenerator, IntegersCoverExactlyTheirRange) {
    // Ranges the tools draw from: a coin, three pulse heights, five levels,
    // 0..1000, and the degenerate ranges that must not divide by zero.
    struct Case {
        int n;
        int expectedMax;
    };
    // For n = 0 and n = -4 the only value is 0. For n = 5, values 0..4 each get about 200 of 1000
    // draws.
    const Case cases[] = {{1, 0}, {2, 1}, {3, 2}, {5, 4}, {1001, 1000}, {0, 0}, {-4, 0}};
    SetRandomSeed(99);
    for (const Case& c : cases) {
        std::vector<int> hits(static_cast<size_t>(c.expectedMax) + 1, 0);
        const int draws = 200 * static_cast<int>(hits.size());
        for (int i = 0; i < draws; ++i) {
            const int r = Random(c.n);
            ASSERT_GE(r, 0) << "n=" << c.n;
            ASSERT_LE(r, c.expectedMax) << "n=" << c.n;
            ++hits[static_cast<size_t>(r)];
        }
        for (size_t v = 0; v < hits.size(); ++v) {
            // The 100..300 band allows for random scatter around the expected 200 hits per value.
            EXPECT_GT(hits[v], 100) << "n=" << c.n << " value " << v << " is rarely drawn";
            EXPECT_LT(hits[v], 300) << "n=" << c.n << " value " << v << " is drawn too often";
        }
    }
    // A range near the top of int stays in range.
    for (int i = 0; i < 1000; ++i) {
        // Even for n = 2147483647 the result stays strictly below n.
        const int r = Random(2147483647);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 2147483647);
    }
}
