/*
 * Reads a plain decimal one character at a time. The integer part accumulates either in a checked
 * 32-bit integer or in an unbounded double, as the options choose. Each fraction digit is then
 * added divided by a power of ten that grows in float or in double. ValToStr defers to
 * FloatToStrDot.
 */
#include "util/plain_decimal.h"

#include "util/eng_number.h"
#include "util/errors.h"

#include <cstdint>
#include <limits>

namespace {
int Digit(char c, std::string_view text) {
    if (c < '0' || c > '9') throw ConversionError(std::string(text));
    return c - '0';
}
}  // namespace

double StrToVal(std::string_view text, StrToValOptions options) {
    bool negative = false;
    double wide = 0;         // the integer part without a limit
    std::int32_t part = 0;   // the integer part in 32 bits
    std::size_t i = 0;
    for (; i < text.size() && text[i] != ',' && text[i] != '.'; ++i) {
        if (text[i] == '-') {
            negative = true;
            continue;
        }
        const int d = Digit(text[i], text);
        if (options.int32IntegerPart) {
            // The limit is tested before multiplying, so part * 10 + d never exceeds the maximum:
            // "2147483648" throws on its last digit.
            if (part > (std::numeric_limits<std::int32_t>::max() - d) / 10) throw OverflowError();
            part = part * 10 + d;
        } else {
            wide = wide * 10 + d;
        }
    }
    double value = options.int32IntegerPart ? static_cast<double>(part) : wide;
    float singleScale = 1;
    double doubleScale = 1;
    // The increment skips the mark; with no mark, i moves past the end and no fraction is read.
    for (++i; i < text.size(); ++i) {
        const int d = Digit(text[i], text);
        if (options.singlePrecisionPowers) {
            // The power is rounded to float at each step, so the same digits can add slightly
            // different amounts than on the double path.
            singleScale *= 10;
            value += d / static_cast<double>(singleScale);
        } else {
            doubleScale *= 10;
            value += d / doubleScale;
        }
    }
    return negative ? -value : value;
}

std::string ValToStr(double value) { return FloatToStrDot(value); }
