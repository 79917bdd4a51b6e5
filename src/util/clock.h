#pragma once
// Clocks for timing a computation: a millisecond tick count and a
// high-resolution performance counter with its frequency. Both run from an
// arbitrary start on a monotonic clock, so they never step back when the
// wall clock is set.
#include <cstdint>
#include <functional>
#include <string>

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

// The local date and time as the program writes it into file headers,
// "dd/mm/yyyy hh:mm:ss".
std::string NowDateTimeText();
// Replaces the clock behind NowDateTimeText (tests fix the date this way); an
// empty function restores the real clock.
void SetNowDateTimeSource(std::function<std::string()> source);
