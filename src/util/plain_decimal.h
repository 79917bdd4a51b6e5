#pragma once
// The plain decimal reader of the package and RFI windows' fields, and the
// number-to-text of the same windows.
#include <string>
#include <string_view>

struct StrToValOptions {
    // The fraction's powers of ten 10^k held in single precision (the RFI window)
    // rather than double.
    bool singlePrecisionPowers = false;
    // The integer part accumulated in a 32-bit signed integer, OverflowError past
    // it (the package window); otherwise in a double without a limit.
    bool int32IntegerPart = true;
};

// A plain decimal: characters are read from the first; ',' or '.' ends the
// integer part, where a '-' anywhere makes the value negative (it is skipped);
// every other character of the integer part is one digit (part * 10 + digit);
// the k-th digit after the mark adds digit / 10^k. Any other character (a blank,
// an exponent, a scale letter, a second mark, a '-' after the mark) throws
// ConversionError; an empty text or a lone mark gives 0.
double StrToVal(std::string_view text, StrToValOptions options = {});

// The shortest general text of the value (up to 15 significant digits, "E" form
// for very large or small ones) with '.' whatever the locale: FloatToStrDot.
std::string ValToStr(double value);
