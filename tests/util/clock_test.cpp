#include "util/clock.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

TEST(Clock, TickCountAndPerformanceCounterMeasureTheSameInterval) {
    std::int64_t frequency = 0;
    ASSERT_TRUE(QueryPerformanceFrequency(frequency));
    ASSERT_GT(frequency, 1000);

    std::int64_t counterStart = 0, counterEnd = 0;
    const std::uint32_t tickStart = GetTickCount();
    const std::uint64_t tick64Start = GetTickCount64();
    ASSERT_TRUE(QueryPerformanceCounter(counterStart));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    ASSERT_TRUE(QueryPerformanceCounter(counterEnd));
    const std::uint32_t tickEnd = GetTickCount();
    const std::uint64_t tick64End = GetTickCount64();

    // The interval is at least the sleep on every clock; the unsigned
    // difference of the 32-bit count is the way callers measure it.
    const double counterMs = static_cast<double>(counterEnd - counterStart) * 1000.0 / static_cast<double>(frequency);
    EXPECT_GE(counterMs, 30.0);
    EXPECT_GE(static_cast<std::uint32_t>(tickEnd - tickStart), 30u);
    EXPECT_GE(tick64End - tick64Start, 30u);
    // The 32-bit count is the low half of the 64-bit one.
    EXPECT_LE(static_cast<std::uint32_t>(GetTickCount() - static_cast<std::uint32_t>(tick64End)), 1000u);
}

TEST(Clock, NeverStepsBack) {
    std::int64_t previous = 0;
    QueryPerformanceCounter(previous);
    std::uint64_t previousTick = GetTickCount64();
    for (int i = 0; i < 10000; ++i) {
        std::int64_t now = 0;
        QueryPerformanceCounter(now);
        ASSERT_GE(now, previous);
        previous = now;
        const std::uint64_t tick = GetTickCount64();
        ASSERT_GE(tick, previousTick);
        previousTick = tick;
    }
}
