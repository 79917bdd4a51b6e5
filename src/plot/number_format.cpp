/*
 * Turns numbers into text for the plot: printf-like patterns with a single conversion,
 * engineering-suffix formats, and whole sets of axis labels. Real conversions (f, e, g) are built
 * from digits: ToDigits takes eighteen significant digits, and KeepDigits rounds them half away
 * from zero. Fixed, Scientific or General then lay them out with DecimalSeparator(). FormatOne
 * walks a pattern, ReadConversion parses its one conversion, a converter makes the text, and Pad
 * justifies it. SetNombreFormat picks the path from the format's shape, while AxisLabelTexts
 * widens decimals or switches to a short general form until neighbouring labels differ.
 */
#include "plot/number_format.h"

#include "util/eng_number.h"
#include "util/errors.h"
#include "util/rounding.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

// |v| as significant digits: v = 0.d1 d2 d3 ... x 10^Exp10. No digits for zero.
struct DecimalDigits {
    // Empty for zero. Otherwise eighteen digits from ToDigits, fewer after KeepDigits.
    std::string Digits;
    int Exp10 = 0;
};

DecimalDigits ToDigits(double v) {
    DecimalDigits d;
    v = std::fabs(v);
    if (v == 0) return d;
    // Eighteen significant digits first (the routine works from its extended
    // value), then the rounding the pattern asks for.
    char buf[64];
    // Scientific form with precision 17 gives one digit, the point and 17 more; for example 123.45
    // becomes "1.2345…e+02". Digits drops the point, and Exp10 is the exponent plus one for the
    // 0.d1 d2 form, which is 3 here.
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 17);
    const std::string text(buf, res.ptr);
    const std::size_t e = text.find('e');
    d.Digits = text.substr(0, 1) + text.substr(2, e - 2);
    d.Exp10 = std::stoi(text.substr(e + 1)) + 1;
    return d;
}

// Keeps the first `keep` digits, rounding half away from zero.
void KeepDigits(DecimalDigits& d, int keep) {
    if (d.Digits.empty()) return;
    // A negative keep puts the rounding place above the first digit, so the value rounds to zero.
    if (keep < 0) {
        d.Digits.clear();
        return;
    }
    if (static_cast<std::size_t>(keep) >= d.Digits.size()) return;
    // Only the first dropped digit decides whether to round up.
    const bool up = d.Digits[static_cast<std::size_t>(keep)] >= '5';
    d.Digits.resize(static_cast<std::size_t>(keep));
    if (!up) return;
    // Walks left through trailing nines, turning them to zeros, to carry the increment.
    int i = keep - 1;
    while (i >= 0 && d.Digits[static_cast<std::size_t>(i)] == '9') d.Digits[static_cast<std::size_t>(i--)] = '0';
    if (i >= 0) {
        ++d.Digits[static_cast<std::size_t>(i)];
    } else {
        // Every kept digit was a nine, so a leading 1 is added and Exp10 grows by one. "995" kept
        // to 2 becomes "10" (9.95 to 10). With keep 0 the result is "1", so 0.6 at no decimals
        // becomes 1.
        d.Digits.insert(d.Digits.begin(), '1');
        d.Digits.pop_back();
        if (d.Digits.empty()) d.Digits = "1";
        ++d.Exp10;
    }
}

// Also true for empty digits, so a value rounded to zero prints without a minus sign.
bool AllZero(const DecimalDigits& d) { return d.Digits.find_first_not_of('0') == std::string::npos; }

// Positions past the kept digits read as zeros, which pads fixed and scientific output.
char DigitAt(const DecimalDigits& d, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < d.Digits.size() ? d.Digits[static_cast<std::size_t>(i)] : '0';
}

// Writes at least three exponent digits, with the plus sign only on request. (5, true) gives
// "E+005" and (−3, false) gives "E-003".
std::string Exponent(int e, bool plusSign) {
    std::string digits = std::to_string(std::abs(e));
    while (digits.size() < 3) digits.insert(digits.begin(), '0');
    return std::string("E") + (e < 0 ? "-" : (plusSign ? "+" : "")) + digits;
}

std::string Fixed(double v, int decimals) {
    DecimalDigits d = ToDigits(v);
    // Keeps the integer digits plus the decimals asked for. 3.14159 at 2 decimals keeps "314".
    // −0.001 at 2 keeps nothing and prints a zero with two zero decimals and no sign.
    KeepDigits(d, d.Exp10 + decimals);
    std::string out;
    if (v < 0 && !AllZero(d)) out += '-';
    if (d.Exp10 <= 0 || d.Digits.empty()) {
        out += '0';
    } else {
        for (int i = 0; i < d.Exp10; ++i) out += DigitAt(d, i);
    }
    if (decimals > 0) {
        out += DecimalSeparator();
        for (int k = 0; k < decimals; ++k) out += d.Digits.empty() ? '0' : DigitAt(d, d.Exp10 + k);
    }
    return out;
}

std::string Scientific(double v, int significant) {
    // At least one digit, and the precision counts significant digits, not decimals. 12345 with 3
    // gives 1, separator, 23E+004. Zero gives zeros and E+000.
    if (significant < 1) significant = 1;
    DecimalDigits d = ToDigits(v);
    KeepDigits(d, significant);
    std::string out;
    if (v < 0 && !d.Digits.empty()) out += '-';
    out += DigitAt(d, 0);
    if (significant > 1) {
        out += DecimalSeparator();
        for (int k = 1; k < significant; ++k) out += DigitAt(d, k);
    }
    return out + Exponent(d.Digits.empty() ? 0 : d.Exp10 - 1, true);
}

std::string General(double v, int precision) {
    // Precision outside 1..18 falls back to 15, and trailing zeros are then stripped.
    if (precision < 1 || precision > 18) precision = 15;
    DecimalDigits d = ToDigits(v);
    KeepDigits(d, precision);
    while (!d.Digits.empty() && d.Digits.back() == '0') d.Digits.pop_back();
    if (d.Digits.empty()) return "0";
    std::string out = v < 0 ? "-" : "";
    const int len = static_cast<int>(d.Digits.size());
    // Positional form is used when |v| ≥ 0.0001 and the integer digits fit the precision, so
    // 0.00123 stays 0.00123. Otherwise a mantissa and exponent are written with no plus sign: 1e−5
    // becomes 1E-005, and 1e20 at precision 15 becomes 1E020.
    if (std::fabs(v) >= 0.0001 && d.Exp10 <= precision) {
        if (d.Exp10 <= 0) {
            out += '0';
            out += DecimalSeparator();
            out.append(static_cast<std::size_t>(-d.Exp10), '0');
            out += d.Digits;
        } else {
            for (int i = 0; i < d.Exp10; ++i) out += DigitAt(d, i);
            if (len > d.Exp10) {
                out += DecimalSeparator();
                out += d.Digits.substr(static_cast<std::size_t>(d.Exp10));
            }
        }
        return out;
    }
    out += d.Digits[0];
    if (len > 1) {
        out += DecimalSeparator();
        out += d.Digits.substr(1);
    }
    return out + Exponent(d.Exp10 - 1, false);
}

std::string NonFinite(double v) { return std::isnan(v) ? "NAN" : (v < 0 ? "-INF" : "INF"); }

// A width or precision of −1 means it was not given, and type is stored lower-case.
struct Conversion {
    bool left = false;
    int width = -1;
    int precision = -1;
    char type = 0;
};

// Reads the conversion after a '%' at text[i]; i moves past it.
Conversion ReadConversion(const std::string& pattern, std::size_t& i) {
    Conversion c;
    // Reads a decimal count at i if one is there. With no digits the field stays unset, so "%.f"
    // takes the type's default precision. A count too large for int raises ConversionError.
    auto readNumber = [&](int& into) {
        const char* first = pattern.data() + i;
        const char* last = pattern.data() + pattern.size();
        int value = 0;
        const auto res = std::from_chars(first, last, value);
        if (res.ptr == first) return;
        if (res.ec != std::errc{}) throw ConversionError(pattern);
        into = value;
        i += static_cast<std::size_t>(res.ptr - first);
    };
    if (i < pattern.size() && pattern[i] == '-') {
        c.left = true;
        ++i;
    }
    readNumber(c.width);
    if (i < pattern.size() && pattern[i] == '.') {
        ++i;
        readNumber(c.precision);
    }
    // A pattern that ends before the type letter raises ConversionError.
    if (i >= pattern.size()) throw ConversionError(pattern);
    c.type = static_cast<char>(pattern[i] >= 'A' && pattern[i] <= 'Z' ? pattern[i] - 'A' + 'a' : pattern[i]);
    ++i;
    return c;
}

std::string Pad(std::string text, const Conversion& c) {
    if (c.width > 0 && static_cast<int>(text.size()) < c.width) {
        // Pads with spaces only: after the text for '-', before it otherwise. A text already that
        // wide is kept whole.
        const std::string blanks(static_cast<std::size_t>(c.width) - text.size(), ' ');
        text = c.left ? text + blanks : blanks + text;
    }
    return text;
}

std::string ConvertReal(const std::string& pattern, const Conversion& c, double v) {
    // The type is checked before the value, so a bad type fails even for NaN. Non-finite values
    // ignore precision but are still padded by FormatOne.
    if (c.type != 'f' && c.type != 'e' && c.type != 'g') throw ConversionError(pattern);
    if (!std::isfinite(v)) return NonFinite(v);
    switch (c.type) {
    // Default precision is 2 decimals for f and 15 significant digits for e and g. f and e are
    // capped at 18, and General handles g's range.
    case 'f': return Fixed(v, c.precision < 0 ? 2 : std::min(c.precision, 18));
    case 'e': return Scientific(v, c.precision < 0 ? 15 : std::min(c.precision, 18));
    default: return General(v, c.precision < 0 ? 15 : c.precision);
    }
}

std::string ConvertInteger(const std::string& pattern, const Conversion& c, std::int64_t v) {
    std::string digits;
    const bool negative = v < 0;
    // The magnitude is negated in unsigned arithmetic, so even the most negative int64 has a
    // defined magnitude.
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    char buf[32];
    if (c.type == 'd') {
        digits.assign(buf, std::to_chars(buf, buf + sizeof buf, magnitude).ptr);
    } else if (c.type == 'x') {
        // Hex writes the two's-complement bits of a negative value, upper-case and without a sign.
        digits.assign(buf, std::to_chars(buf, buf + sizeof buf, static_cast<std::uint64_t>(v), 16).ptr);
        for (char& ch : digits) ch = static_cast<char>(ch >= 'a' && ch <= 'f' ? ch - 'a' + 'A' : ch);
    } else {
        throw ConversionError(pattern);
    }
    // Precision pads with leading zeros: "%.4x" of 255 gives 00FF, and "%.3d" of −7 gives −007.
    if (c.precision > static_cast<int>(digits.size()))
        digits.insert(0, static_cast<std::size_t>(c.precision) - digits.size(), '0');
    return (negative && c.type == 'd' ? "-" : "") + digits;
}

template <typename Convert>
std::string FormatOne(const std::string& pattern, Convert convert) {
    std::string out;
    bool used = false;
    for (std::size_t i = 0; i < pattern.size();) {
        if (pattern[i] != '%') {
            out += pattern[i++];
            continue;
        }
        ++i;
        // "%%" writes one percent sign and uses no argument.
        if (i < pattern.size() && pattern[i] == '%') {
            out += '%';
            ++i;
            continue;
        }
        const Conversion c = ReadConversion(pattern, i);
        if (used) throw ConversionError(pattern);  // one argument only
        used = true;
        out += Pad(convert(c), c);
    }
    // A pattern without a conversion yields its literal text, with no number in it.
    return out;
}

}  // namespace

std::string FormatRealWithPattern(const std::string& pattern, double value) {
    return FormatOne(pattern, [&](const Conversion& c) { return ConvertReal(pattern, c, value); });
}

std::string FormatIntegerWithPattern(const std::string& pattern, std::int64_t value) {
    return FormatOne(pattern, [&](const Conversion& c) { return ConvertInteger(pattern, c, value); });
}

std::string SetNombreFormat(double myNb, const std::string& myFormat) {
    // An empty format is treated as "%g".
    if (myFormat.empty()) return FormatRealWithPattern("%g", myNb);
    if (myFormat[0] == '%') {
        // A pattern ending in 'd' takes the value as rounded to an integer by Round.
        if (myFormat.back() == 'd') return FormatIntegerWithPattern(myFormat, Round(myNb));
        return FormatRealWithPattern(myFormat, myNb);
    }
    // "suffix_N" asks FormatEngValue for N decimals, or 2 when the rest is not all digits. An N
    // too large for int raises ConversionError.
    if (myFormat.size() > 6 && myFormat.compare(0, 7, "suffix_") == 0) {
        const std::string rest = myFormat.substr(7);
        int decimals = 2;
        if (IsAllDigits(rest)) {
            const auto res = std::from_chars(rest.data(), rest.data() + rest.size(), decimals);
            if (res.ec != std::errc{}) throw ConversionError(rest);
        }
        return FormatEngValue(myNb, decimals);
    }
    // Any other format longer than six characters falls back to "%g"; shorter ones give an empty
    // text.
    if (myFormat.size() > 6) return FormatRealWithPattern("%g", myNb);
    return {};
}

std::string AxisNumberText(double myNb, const std::string& myFormat, double axisLargest) {
    // Only a "suffix_" format with a digit count and a non-zero axis maximum goes to
    // FormatEngValueLike, which receives the axis's largest magnitude. Everything else is
    // formatted on its own by SetNombreFormat.
    if (axisLargest == 0 || myFormat.size() <= 7 || myFormat.compare(0, 7, "suffix_") != 0 ||
        !IsAllDigits(myFormat.substr(7)))
        return SetNombreFormat(myNb, myFormat);
    int decimals = 2;
    const std::string rest = myFormat.substr(7);
    const auto res = std::from_chars(rest.data(), rest.data() + rest.size(), decimals);
    if (res.ec != std::errc{}) throw ConversionError(rest);
    return FormatEngValueLike(myNb, axisLargest, decimals);
}

namespace {

// The format with `extra` more decimals: "%.3f" -> "%.5f", "suffix_2" ->
// "suffix_4"; a format without a count of decimals stays as it is.
std::string WithMoreDecimals(const std::string& format, int extra) {
    if (extra == 0) return format;
    // A suffix count that is not all digits, or has three or more digits, counts as 2 before extra
    // is added.
    if (format.rfind("suffix_", 0) == 0) {
        const std::string rest = format.substr(7);
        return "suffix_" + std::to_string((IsAllDigits(rest) && rest.size() < 3 ? std::stoi(rest) : 2) + extra);
    }
    const std::size_t percent = format.find('%');
    const std::size_t dot = format.find('.', percent);
    if (percent == std::string::npos || dot == std::string::npos) return format;
    std::size_t end = dot + 1;
    while (end < format.size() && format[end] >= '0' && format[end] <= '9') ++end;
    // Only f and e conversions with at most two precision digits are widened. An empty count means
    // 2 for f and 15 for e, the defaults ConvertReal uses, so "%.f" with extra 1 becomes "%.3f".
    if (end == format.size() || (format[end] != 'f' && format[end] != 'e') || end - dot > 3) return format;
    const int decimals = end == dot + 1 ? (format[end] == 'f' ? 2 : 15) : std::stoi(format.substr(dot + 1, end - dot - 1));
    return format.substr(0, dot + 1) + std::to_string(decimals + extra) + format.substr(end);
}

// The text reads as v: the number reader gives v back from it within a part
// in a million (a text it does not take, "1.00T", does not).
bool ReadsAs(const std::string& text, double v) {
    try {
        // Uses a relative tolerance of one millionth, so for v = 0 the parsed value must be
        // exactly zero.
        return std::fabs(ParseEngValue(text) - v) <= 1e-6 * std::fabs(v);
    } catch (const RudeviError&) {
        return false;
    }
}

// The shortest general text of v, with the decimal separator; beyond six
// characters a mantissa of at most six digits and an exponent: "0.001",
// "100000", "1E7", "2.5E-12".
std::string ShortGeneralText(double v) {
    std::string t = FloatToStrDot(v);
    if (t.size() > 6 && std::isfinite(v) && v != 0) {
        // The 1e-9 nudges the logarithm up so a value at a power of ten takes that exponent. The
        // mantissa is rounded to five decimals, at most six digits: 123456789 gives mantissa
        // 1.23457 and exponent 8.
        const int e = static_cast<int>(std::floor(std::log10(std::fabs(v)) + 1e-9));
        const double m = std::round(v / std::pow(10.0, e) * 1e5) / 1e5;
        t = FloatToStrDot(m) + "E" + std::to_string(e);
    }
    for (char& ch : t)
        if (ch == '.') ch = DecimalSeparator();
    return t;
}

}  // namespace

std::vector<std::string> AxisLabelTexts(const std::vector<double>& values, const std::string& myFormat, bool linear) {
    std::vector<std::string> texts;
    if (!linear) {
        // For non-linear axes each value is formatted on its own. If any text is wider than ten
        // characters or does not read back as its value, every label switches to the short general
        // form.
        bool general = false;
        for (const double v : values) {
            texts.push_back(AxisNumberText(v, myFormat, 0));
            general = general || texts.back().size() > 10 || !ReadsAs(texts.back(), v);
        }
        if (general)  // one style along the axis
            for (std::size_t k = 0; k < values.size(); ++k) texts[k] = ShortGeneralText(values[k]);
        return texts;
    }
    double largest = 0;
    for (const double v : values) largest = std::max(largest, std::fabs(v));
    // For linear axes the format gains up to twelve more decimals until no two neighbours read the
    // same, stopping early once WithMoreDecimals returns the format unchanged. "%.1f" on 1.00,
    // 1.02, 1.04 gives 1.0 three times, so the "%.2f" try stops at 1.00, 1.02, 1.04.
    for (int extra = 0; extra <= 12; ++extra) {
        const std::string format = WithMoreDecimals(myFormat, extra);
        texts.clear();
        for (const double v : values) texts.push_back(AxisNumberText(v, format, largest));
        bool alike = false;
        for (std::size_t k = 1; k < texts.size(); ++k) alike = alike || texts[k] == texts[k - 1];
        if (!alike || (extra > 0 && format == myFormat)) break;
    }
    // Numbers the format writes wider than ten characters (28 digits of "%f"
    // at 1E20), or cannot tell apart ("0.000000" all along at 1E-20), take the
    // short general form, all of the axis alike, when that tells neighbours
    // apart: a label column of the usual width holds them.
    bool alike = false, wide = false;
    for (std::size_t k = 0; k < texts.size(); ++k) {
        wide = wide || texts[k].size() > 10;
        alike = alike || (k > 0 && texts[k] == texts[k - 1]);
    }
    if (wide || alike) {
        std::vector<std::string> shorter;
        for (const double v : values) shorter.push_back(ShortGeneralText(v));
        bool shortAlike = false;
        for (std::size_t k = 1; k < shorter.size(); ++k) shortAlike = shortAlike || shorter[k] == shorter[k - 1];
        // The short form replaces the widened texts only when it separates every pair of
        // neighbours.
        if (!shortAlike) texts = shorter;
    }
    return texts;
}
