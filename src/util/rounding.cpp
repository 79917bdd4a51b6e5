#include "util/rounding.h"

#include <cmath>
#include <limits>

namespace {
constexpr long double kTwo63 = 9223372036854775808.0L;  // 2^63, exact in long double

// Clamps an integral long double to the 64-bit range.
std::int64_t ToInt64(long double whole) {
    if (std::isnan(whole)) return 0;
    if (whole >= kTwo63) return std::numeric_limits<std::int64_t>::max();
    if (whole < -kTwo63) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(whole);
}
}  // namespace

std::int64_t Round(long double x) {
    if (!std::isfinite(x)) return ToInt64(x);
    const long double below = std::floor(x);
    const long double rest = x - below;  // exact: x and its floor lie on the same grid
    long double whole = below;
    if (rest > 0.5L || (rest == 0.5L && std::fmod(below, 2.0L) != 0.0L)) whole = below + 1.0L;
    return ToInt64(whole);
}

std::int64_t Trunc(long double x) {
    if (!std::isfinite(x)) return ToInt64(x);
    return ToInt64(std::trunc(x));
}

namespace {
int ToInt(std::int64_t v) {
    constexpr std::int64_t lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    return static_cast<int>(v < lo ? lo : v > hi ? hi : v);
}
}  // namespace

int RoundToInt(long double x) { return ToInt(Round(x)); }
int TruncToInt(long double x) { return ToInt(Trunc(x)); }
