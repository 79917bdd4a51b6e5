/*
 * Runs the tick counts and the performance counter on std::chrono::steady_clock in nanoseconds. It
 * formats the date text from the local time unless a source has been set.
 */
#include "util/clock.h"

#include <ctime>

#include <chrono>

namespace {
using Monotonic = std::chrono::steady_clock;

std::int64_t NanosecondsNow() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Monotonic::now().time_since_epoch()).count();
}
}  // namespace

std::uint64_t GetTickCount64() { return static_cast<std::uint64_t>(NanosecondsNow() / 1000000); }

// The cast keeps only the low 32 bits of the 64-bit count, so the value wraps every 2^32
// milliseconds.
std::uint32_t GetTickCount() { return static_cast<std::uint32_t>(GetTickCount64()); }

bool QueryPerformanceFrequency(std::int64_t& frequency) {
    frequency = 1000000000;  // the counter counts nanoseconds
    return true;
}

bool QueryPerformanceCounter(std::int64_t& count) {
    count = NanosecondsNow();
    return true;
}

namespace {
std::function<std::string()>& NowSource() {
    static std::function<std::string()> source;
    return source;
}
}  // namespace

std::string NowDateTimeText() {
    // A set source replaces the real clock entirely. localtime_r fills the local tm, so concurrent
    // calls share no static buffer.
    if (NowSource()) return NowSource()();
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[64];
    std::strftime(buf, sizeof buf, "%d/%m/%Y %H:%M:%S", &tm);
    return buf;
}

void SetNowDateTimeSource(std::function<std::string()> source) { NowSource() = std::move(source); }
