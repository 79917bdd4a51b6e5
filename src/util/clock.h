#pragma once
// Clocks for timing a computation: a millisecond tick count and a
// high-resolution performance counter with its frequency. Both run from an
// arbitrary start on a monotonic clock, so they never step back when the
// wall clock is set.
#include <cstdint>

// Milliseconds since an arbitrary start. The classic 32-bit count: it wraps
// after about 49.7 days, so an interval is computed as the unsigned difference
// end - start, which stays right across one wrap.
std::uint32_t GetTickCount();
// The same count on 64 bits; it does not wrap.
std::uint64_t GetTickCount64();

// Counts of the performance counter per second (fixed for the whole run).
// Always succeeds; returns true and stores the frequency.
bool QueryPerformanceFrequency(std::int64_t& frequency);
// The current value of the performance counter. Always succeeds.
bool QueryPerformanceCounter(std::int64_t& count);
