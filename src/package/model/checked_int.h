#pragma once
// 32-bit integer arithmetic of the package layouts (generated leads, BGA balls
// and bonding wires): hundredths of a millimetre that must not wrap.
#include "util/errors.h"
#include "util/rounding.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace pck {

// A 32-bit signed integer whose sums, differences and products throw
// OverflowError instead of wrapping.
struct I32 {
    std::int32_t v = 0;
    I32() = default;
    I32(std::int32_t value) : v(value) {}  // NOLINT: integers take part in expressions as they are
    double Real() const { return static_cast<double>(v); }
};

inline I32 operator+(I32 a, I32 b) {
    std::int32_t r;
    if (__builtin_add_overflow(a.v, b.v, &r)) throw OverflowError();
    return r;
}
inline I32 operator-(I32 a, I32 b) {
    std::int32_t r;
    if (__builtin_sub_overflow(a.v, b.v, &r)) throw OverflowError();
    return r;
}
inline I32 operator*(I32 a, I32 b) {
    std::int32_t r;
    if (__builtin_mul_overflow(a.v, b.v, &r)) throw OverflowError();
    return r;
}
inline I32 operator-(I32 a) { return I32(0) - a; }

// Integer quotient truncated toward zero; a zero divisor is refused.
inline I32 Div(I32 a, I32 b) {
    if (b.v == 0) throw RangeError();
    if (a.v == std::numeric_limits<std::int32_t>::min() && b.v == -1) throw OverflowError();
    return a.v / b.v;
}

// A real rounded to the nearest integer, halves to even; a quotient by zero or a
// value beyond the 32-bit range is refused.
inline I32 Rnd(double x) {
    if (!std::isfinite(x) || x < -2147483648.5 || x > 2147483647.5) throw RangeError();
    const std::int64_t r = Round(x);
    if (r < std::numeric_limits<std::int32_t>::min() || r > std::numeric_limits<std::int32_t>::max())
        throw RangeError();
    return static_cast<std::int32_t>(r);
}

// A decimal integer with an optional sign; ConversionError otherwise,
// OverflowError beyond 32 bits.
inline std::int32_t DecimalInt(std::string_view text) {
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    std::int32_t v = 0;
    const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    if (r.ec == std::errc::result_out_of_range) throw OverflowError();
    if (digits.empty() || r.ec != std::errc() || r.ptr != digits.data() + digits.size())
        throw ConversionError(std::string(text));
    return v;
}

}  // namespace pck
