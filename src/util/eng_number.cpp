#include "util/eng_number.h"

#include "util/errors.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

char g_decimalSeparator = '.';

// The factor of a scale letter; false for any other character.
bool ScaleFactor(char c, double& factor) {
    switch (c) {
        case 'f': case 'F': factor = 1e-15; return true;
        case 'p': case 'P': factor = 1e-12; return true;
        case 'n': case 'N': factor = 1e-9; return true;
        case 'u': case 'U': factor = 1e-6; return true;
        case 'm': factor = 1e-3; return true;
        case 'k': case 'K': factor = 1e3; return true;
        case 'M': factor = 1e6; return true;
        case 'g': case 'G': factor = 1e9; return true;
        default: return false;
    }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr int kMaxSignificant = 18;

constexpr std::array<std::uint64_t, kMaxSignificant + 1> kPowersOfTen = [] {
    std::array<std::uint64_t, kMaxSignificant + 1> t{};
    std::uint64_t p = 1;
    for (auto& v : t) v = p, p *= 10;
    return t;
}();

using Wide = unsigned __int128;

constexpr int kDoublePowers = 22;  // 10^k is exact in a double up to here

constexpr std::array<double, kDoublePowers + 1> kDoublePowersOfTen = [] {
    std::array<double, kDoublePowers + 1> t{};
    double p = 1;
    for (auto& v : t) v = p, p *= 10;
    return t;
}();

Wide WidePowerOfTen(int k) {
    static const std::array<Wide, kDoublePowers + 1> table = [] {
        std::array<Wide, kDoublePowers + 1> t{};
        Wide p = 1;
        for (auto& v : t) v = p, p *= 10;
        return t;
    }();
    return table[static_cast<std::size_t>(k)];
}


// The whole UTF-8 character that starts at `pos`, for the error message.
std::string CharacterAt(std::string_view text, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t len = 1;
    if (lead >= 0xF0 && lead <= 0xF7) len = 4;
    else if (lead >= 0xE0) len = lead <= 0xEF ? 3 : 1;
    else if (lead >= 0xC0) len = 2;
    return std::string(text.substr(pos, len));
}

[[noreturn]] void ThrowBadCharacter(std::string_view text, std::size_t pos) {
    throw ConversionError(CharacterAt(text, pos));
}

// 10^k rounded to single precision, as the fraction digits are weighted.
const std::array<float, 48>& SinglePowersOfTen() {
    static const std::array<float, 48> table = [] {
        std::array<float, 48> t{};
        for (std::size_t k = 0; k < t.size(); ++k) t[k] = static_cast<float>(std::pow(10.0L, static_cast<long double>(k)));
        return t;
    }();
    return table;
}

// 10^e as std::pow gives it in extended precision; the common exponents come
// from a table of those same results.
long double PowerOfTen(std::int32_t e) {
    constexpr int kLow = -400, kHigh = 400;
    static const std::array<long double, kHigh - kLow + 1> table = [] {
        std::array<long double, kHigh - kLow + 1> t{};
        for (int k = kLow; k <= kHigh; ++k)
            t[static_cast<std::size_t>(k - kLow)] = std::pow(10.0L, static_cast<long double>(k));
        return t;
    }();
    if (e < kLow || e > kHigh) return std::pow(10.0L, static_cast<long double>(e));
    return table[static_cast<std::size_t>(e - kLow)];
}

long double SinglePowerOfTen(int k) {
    const auto& t = SinglePowersOfTen();
    return k < static_cast<int>(t.size()) ? t[static_cast<std::size_t>(k)] : std::numeric_limits<float>::infinity();
}

// A real as decimal digits: value = 0.d1d2d3... x 10^point, digits without
// leading zeros; no digits means zero.
struct DecimalDigits {
    bool negative = false;
    std::string digits;
    int point = 0;
};

// The first `significant` significant digits of the value, correctly rounded,
// trailing zeros dropped.
// The first `significant` (1 to 18) significant digits of |value| for a normal
// double from about 1e-7 to below 1e22 (by significant digits), found exactly
// with integers: |value| = mantissa x 2^binary, times 10^k with k from 0 to 22,
// is a 128-bit integer over a power of two, rounded to nearest. False outside
// that range and at an exact tie, where the caller takes std::to_chars.
bool ExactSignificantDigits(double value, int significant, std::uint64_t& digits, int& exponent) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value) & ~(std::uint64_t{1} << 63);
    const int biased = static_cast<int>(bits >> 52);
    if (biased == 0 || biased == 0x7FF) return false;
    const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const int binary = biased - 1075;
    // floor(log10(|value|)) is this or one more: |value| lies in [2^(binary+52), 2^(binary+53)).
    const int estimate = ((binary + 52) * 78913) >> 18;
    const auto low = static_cast<std::uint64_t>(kPowersOfTen[static_cast<std::size_t>(significant - 1)]);
    const auto high = static_cast<std::uint64_t>(kPowersOfTen[static_cast<std::size_t>(significant)]);
    for (int k = significant - 1 - estimate; k >= significant - 2 - estimate; --k) {
        if (k < 0 || k > 22) return false;
        const Wide product = static_cast<Wide>(mantissa) * WidePowerOfTen(k);
        Wide whole, rest = 0, half = 0;
        if (binary >= 0) {
            if (binary > 10) return false;
            whole = product << binary;
        } else {
            const int shift = -binary;
            if (shift > 127) return false;
            whole = product >> shift;
            rest = product & ((static_cast<Wide>(1) << shift) - 1);
            half = static_cast<Wide>(1) << (shift - 1);
        }
        if (whole >= high) continue;  // the estimate was one short
        if (whole < low) return false;
        if (rest == half && half != 0) return false;
        auto rounded = static_cast<std::uint64_t>(whole) + (rest > half ? 1 : 0);
        exponent = significant - 1 - k;
        if (rounded == high) rounded = low, ++exponent;
        digits = rounded;
        return true;
    }
    return false;
}

}  // namespace

int eng_number_detail::SignificantDigits(double value, int significant, char* out) {
    std::uint64_t digits = 0;
    int exponent = 0;
    if (ExactSignificantDigits(value, significant, digits, exponent)) {
        for (int i = significant - 1; i >= 0; --i) out[i] = static_cast<char>('0' + digits % 10), digits /= 10;
        return exponent;
    }
    char buf[64];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, significant - 1);
    const char* p = buf;
    for (; p < res.ptr && *p != 'e'; ++p)
        if (*p != '.') *out++ = *p;
    if (p < res.ptr) std::from_chars(p[1] == '+' ? p + 2 : p + 1, res.ptr, exponent);
    return exponent;
}

namespace {

// The first `significant` significant digits of the value, correctly rounded,
// trailing zeros dropped.
DecimalDigits ToDigits(long double value, int significant = 18) {
    DecimalDigits d;
    d.negative = std::signbit(value);
    if (value == 0) return d;
    // A value that is a double has the same correctly rounded digits through the
    // much faster double conversion.
    const long double magnitude = std::fabs(value);
    const double narrow = static_cast<double>(magnitude);
    if (static_cast<long double>(narrow) == magnitude) {
        char digits[kMaxSignificant];
        d.point = eng_number_detail::SignificantDigits(narrow, significant, digits) + 1;
        d.digits.assign(digits, static_cast<std::size_t>(significant));
    } else {
        char buf[64];
        const auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, significant - 1);
        const char* p = buf;
        for (; p < res.ptr && *p != 'e'; ++p) {
            if (IsDigit(*p)) d.digits.push_back(*p);
        }
        int exponent = 0;
        if (p < res.ptr) std::from_chars(*(p + 1) == '+' ? p + 2 : p + 1, res.ptr, exponent);
        d.point = exponent + 1;
    }
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

// Keeps `keep` significant digits, rounding the rest half away from zero.
void RoundDigits(DecimalDigits& d, int keep) {
    if (keep >= static_cast<int>(d.digits.size())) return;
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') d.digits[static_cast<std::size_t>(i--)] = '0';
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.point;
        } else {
            ++d.digits[static_cast<std::size_t>(i)];
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
}

char DigitAt(const DecimalDigits& d, int index) {
    return index >= 0 && index < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(index)] : '0';
}

// 'NAN', 'INF', '-INF'; empty for a finite value.
std::string SpecialText(long double value) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    return {};
}

constexpr int kMaxDecimals = 18;

int ClampDecimals(int decimals) { return decimals < 0 ? 0 : (decimals > kMaxDecimals ? kMaxDecimals : decimals); }

// The "%.Nf" form: N decimals, `separator` as decimal mark, halves rounded away
// from zero on the value's first 18 significant digits; no sign on a zero result.
std::string FixedText(long double value, int decimals, char separator) {
    if (auto s = SpecialText(value); !s.empty()) return s;
    decimals = ClampDecimals(decimals);
    DecimalDigits d = ToDigits(value);
    RoundDigits(d, d.point + decimals);
    std::string out;
    if (!d.digits.empty() && d.negative) out.push_back('-');
    if (d.point <= 0) {
        out.push_back('0');
    } else {
        for (int i = 0; i < d.point; ++i) out.push_back(DigitAt(d, i));
    }
    if (decimals > 0) {
        out.push_back(separator);
        for (int j = 0; j < decimals; ++j) out.push_back(DigitAt(d, d.point + j));
    }
    return out;
}

// The "%.Pe" form: P significant digits, then 'E', the exponent's sign and at
// least three exponent digits ('1.500E-020').
std::string ScientificText(long double value, int significant, char separator) {
    if (auto s = SpecialText(value); !s.empty()) return s;
    significant = significant < 1 ? 1 : (significant > kMaxDecimals ? kMaxDecimals : significant);
    DecimalDigits d = ToDigits(value);
    RoundDigits(d, significant);
    std::string out;
    if (!d.digits.empty() && d.negative) out.push_back('-');
    out.push_back(DigitAt(d, 0));
    if (significant > 1) {
        out.push_back(separator);
        for (int i = 1; i < significant; ++i) out.push_back(DigitAt(d, i));
    }
    const int exponent = d.digits.empty() ? 0 : d.point - 1;
    std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    out += exponent < 0 ? "E-" : "E+";
    out += digits;
    return out;
}

// The bands of the engineering writers, largest first: the lower bound of |value|,
// the exact power of ten the value is divided by (upper bands) or multiplied by
// (lower bands), and the letter written (none for mega: the caller's form). The
// bounds are the double constants the scale letters are read with, so that a
// value read as '1u' is written in the micro band.
struct Band {
    double bound;
    long double power;
    bool divide;
    const char* letter;
};
constexpr Band kBands[] = {
    {1e12, 1e12L, true, "T"},   {1e9, 1e9L, true, "G"},    {1e6, 1e6L, true, nullptr}, {1e3, 1e3L, true, "k"},
    {0.1, 1.0L, false, ""},     {1e-3, 1e3L, false, "m"},  {1e-6, 1e6L, false, "u"},   {1e-9, 1e9L, false, "n"},
    {1e-12, 1e12L, false, "p"}, {1e-15, 1e15L, false, "f"},
};

// FixedText of the band's scaled value computed in doubles: the value times
// 10^decimals rounded half away from zero to an integer. The double result lies
// within a few units of 2^-53 of the extended one, and the 18 digits FixedText
// rounds first lie within 5e-18 of it, so unless the product comes that close
// to a half the integer is the one FixedText writes. False where it might not
// be, or where the integer would need more than 15 digits.
bool ShortFixedText(double value, const Band& band, int decimals, char separator, std::string& out) {
    static constexpr double kScale[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    if (decimals >= static_cast<int>(std::size(kScale))) return false;
    const auto power = static_cast<double>(band.power);  // a power of ten a double holds exactly
    const double scaled = band.divide ? value / power : value * power;
    const double x = std::fabs(scaled) * kScale[decimals];
    if (!(x < 1e15)) return false;
    const double floor = std::floor(x);
    const double above = x - floor;  // exact below 2^53
    if (std::fabs(above - 0.5) <= 4e-16 * x) return false;
    const auto rounded = static_cast<std::uint64_t>(floor) + (above > 0.5 ? 1 : 0);
    const auto unit = static_cast<std::uint64_t>(kScale[decimals]);
    char buf[48];
    char* p = buf;
    if (rounded != 0 && std::signbit(scaled)) *p++ = '-';
    p = std::to_chars(p, buf + sizeof buf, rounded / unit).ptr;
    if (decimals > 0) {
        *p++ = separator;
        char digits[24];
        const char* end = std::to_chars(digits, digits + sizeof digits, rounded % unit).ptr;
        const auto count = static_cast<int>(end - digits);
        for (int k = count; k < decimals; ++k) *p++ = '0';
        for (const char* d = digits; d < end; ++d) *p++ = *d;
    }
    out.assign(buf, p);
    return true;
}

std::string EngineeringText(double value, int decimals, char separator, const char* mega, bool shortPath = true) {
    decimals = ClampDecimals(decimals);
    const long double a = std::fabs(static_cast<long double>(value));
    if (a == 0) return "0";
    if (a >= 1e115L) return ScientificText(value, decimals + 1, separator);
    for (const Band& band : kBands) {
        if (a >= band.bound) {
            const char* letter = band.letter ? band.letter : mega;
            std::string out;
            if (shortPath && ShortFixedText(value, band, decimals, separator, out)) return out += letter;
            const long double scaled = band.divide ? value / band.power : value * band.power;
            return FixedText(scaled, decimals, separator) + letter;
        }
    }
    return ScientificText(value, decimals + 1, separator);  // below 1e-15, and NaN
}

bool IsNumberTextWithSign(const std::string& text, char sign) {
    if (text.empty()) return false;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        const char c = text[i];
        if (!(IsDigit(c) || c == '.' || c == ',' || c == sign || c == 'e' || c == 'E')) return false;
    }
    const char last = text.back();
    double factor = 0;
    return IsDigit(last) || last == '.' || last == ',' || ScaleFactor(last, factor);
}

}  // namespace

char DecimalSeparator() { return g_decimalSeparator; }
void SetDecimalSeparator(char separator) { g_decimalSeparator = separator; }

namespace {

// The fraction digits as the reader weighs them, in extended precision: each
// non-zero digit divided by 10^place rounded to single precision, summed from
// the first place on.
long double ExtendedFraction(std::string_view digits) {
    long double fraction = 0;
    int k = 1;
    for (const char c : digits) {
        if (c == '0') ++k;  // adds +0: the sum stays as it is
        else fraction += (c - '0') / SinglePowerOfTen(k++);
    }
    return fraction;
}

// The fraction digits gathered by the scan for the short computation: the
// digits of places 1 to 10 up to the last non-zero one as an integer (those
// weights are exact), the later non-zero digits summed with their weights, and
// how many non-zero digits there are.
struct FractionDigits {
    std::uint64_t head = 0;
    int headPlaces = 0;
    long double tail = 0;
    int tailDigits = 0;
    int nonZero = 0;
};

constexpr int kExactPlaces = 10;  // 10^k is exact in single precision up to here


// 1 / 10^k with 10^k rounded to single precision, for the places after the
// exact ones.
long double SingleReciprocal(int k) {
    static const std::array<long double, 48> table = [] {
        std::array<long double, 48> t{};
        for (std::size_t j = 0; j < t.size(); ++j) t[j] = 1.0L / SinglePowerOfTen(static_cast<int>(j));
        return t;
    }();
    return table[static_cast<std::size_t>(k)];
}

// True when `value`, an extended-precision result known to lie within `margin`
// units in its last place of another, rounds to the same double as that other:
// both are normal doubles and the bits below the double's precision keep
// `margin` units away from the half-way point between two doubles.
bool SameDoubleWithin(long double value, int margin) {
    if constexpr (std::numeric_limits<long double>::digits != 64 || std::numeric_limits<double>::digits != 53) {
        return false;
    } else {
        unsigned char bytes[sizeof(long double)];
        std::memcpy(bytes, &value, sizeof bytes);
        std::uint64_t mantissa = 0;
        std::uint16_t signExponent = 0;
        std::memcpy(&mantissa, bytes, sizeof mantissa);
        std::memcpy(&signExponent, bytes + sizeof mantissa, sizeof signExponent);
        const int exponent = (signExponent & 0x7FFF) - 16383;
        if (exponent < -1021 || exponent > 1022) return false;
        const int below = static_cast<int>(mantissa & 0x7FF);  // the 11 bits the double drops
        return below - 0x400 > margin || 0x400 - below > margin;
    }
}

// Eight ASCII digits at p, and their value.
bool EightDigits(const char* p, std::uint64_t& value) {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    if (((w & 0xF0F0F0F0F0F0F0F0ULL) | (((w + 0x0606060606060606ULL) & 0xF0F0F0F0F0F0F0F0ULL) >> 4)) !=
        0x3333333333333333ULL)
        return false;
    w -= 0x3030303030303030ULL;
    w = w * 10 + (w >> 8);
    w = (((w & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32))) +
         (((w >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32)))) >> 32;
    value = static_cast<std::uint32_t>(w);
    return true;
}

int BitLength(Wide v) {
    const auto high = static_cast<std::uint64_t>(v >> 64);
    return high ? 128 - __builtin_clzll(high) : (v ? 64 - __builtin_clzll(static_cast<std::uint64_t>(v)) : 0);
}

// True when the table's 10^e for -kDoublePowers <= e < 0 is 1 / 10^-e correctly
// rounded to extended precision, as the error bound below assumes.
bool NegativePowersCorrectlyRounded() {
    static const bool exact = [] {
        for (int k = 1; k <= kDoublePowers; ++k)
            if (PowerOfTen(-k) != 1.0L / static_cast<long double>(kDoublePowersOfTen[static_cast<std::size_t>(k)]))
                return false;
        return true;
    }();
    return exact;
}

// The double nearest to digits x 10^exponent (digits below 2^53, |exponent| at
// most 22), when the extended computation gives the same double: its result
// lies within `bound` x 2^-64 of the exact value, so the two agree unless the
// exact value lies that close to a half-way point between two doubles. The
// distance to that point is found exactly with integers.
bool NearestDouble(std::uint64_t digits, int exponent, int bound, double& result) {
    if (exponent >= 0) {
        const Wide exact = static_cast<Wide>(digits) * WidePowerOfTen(exponent);
        const int bits = BitLength(exact);
        if (bits > 53) {
            const int dropped = bits - 53;
            const Wide below = exact & ((static_cast<Wide>(1) << dropped) - 1);
            const Wide half = static_cast<Wide>(1) << (dropped - 1);
            const Wide distance = below > half ? below - half : half - below;
            // distance > bound x 2^(bits - 64), in units of the exact integer
            if (bits >= 64 ? distance <= (static_cast<Wide>(bound) << (bits - 64))
                           : (distance << (64 - bits)) <= static_cast<Wide>(bound))
                return false;
        }
        result = static_cast<double>(digits) * kDoublePowersOfTen[static_cast<std::size_t>(exponent)];
        return true;
    }
    if (!NegativePowersCorrectlyRounded()) return false;
    const int k = -exponent;
    const double quotient = static_cast<double>(digits) / kDoublePowersOfTen[static_cast<std::size_t>(k)];
    // quotient = mantissa x 2^-shift exactly, the mantissa of 53 bits (the
    // quotient is a normal double: it lies between 1e-22 and 2^53).
    const auto bits = std::bit_cast<std::uint64_t>(quotient);
    const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const int shift = 1075 - static_cast<int>(bits >> 52);
    if (shift < 0 || shift > 74) return false;
    // digits / 10^k - quotient = (digits x 2^shift - mantissa x 10^k) / (10^k x 2^shift),
    // and half a unit in the last place is 10^k / 2 in the same measure.
    const Wide power = WidePowerOfTen(k);
    const Wide scaled = static_cast<Wide>(digits) << shift;
    const Wide product = static_cast<Wide>(mantissa) * power;
    const Wide gap = scaled > product ? scaled - product : product - scaled;
    const Wide twice = 2 * gap;
    const Wide distance = twice > power ? twice - power : power - twice;
    // bound x 2^-64 of the value is bound x 2^-64 x mantissa x 10^k in the same
    // measure (times 2); mantissa < 2^53 makes it below bound x 10^k / 2^10.
    if (distance <= ((static_cast<Wide>(bound) * power) >> 10) + 1) return false;
    result = quotient;
    return true;
}

// The common shapes of a number, '-1.25e-3' and '4.7k' (an optional sign,
// digits, an optional mark and fraction, then an exponent or a scale letter or
// neither), read in one pass: at least one non-zero digit, at most 18 integer
// digits and 4 exponent digits; with a fraction, at most 10 places after its
// trailing zeros, and a value that NearestDouble finds (all digits below 2^53
// and a power of ten of at most 22) or, with a scale letter, that keeps away
// from a double's half-way point.
// False for any other text, which the full reader then reads.
bool ReadPlainNumber(std::string_view text, double& result) {
    const char* p = text.data();
    const char* const end = p + text.size();
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+')) negative = *p++ == '-';
    const char* const integer = p;
    std::uint64_t whole = 0, eight = 0;
    while (end - p >= 8 && EightDigits(p, eight)) whole = whole * 100000000 + eight, p += 8;
    if (p - integer > 16) return false;
    for (; p < end && IsDigit(*p); ++p) whole = whole * 10 + static_cast<std::uint64_t>(*p - '0');
    if (p - integer > 18) return false;
    std::uint64_t digits = whole;
    int places = 0;
    if (p < end && (*p == '.' || *p == ',')) {
        const char* const fraction = ++p;
        while (end - p >= 8 && EightDigits(p, eight)) p += 8;
        while (p < end && IsDigit(*p)) ++p;
        const char* last = p;
        while (last > fraction && last[-1] == '0') --last;
        places = static_cast<int>(last - fraction);
        if (places > kExactPlaces) return false;
        std::uint64_t head = 0;
        for (const char* q = fraction; q < last; ++q) head = head * 10 + static_cast<std::uint64_t>(*q - '0');
        if (__builtin_mul_overflow(whole, kPowersOfTen[static_cast<std::size_t>(places)], &digits) ||
            __builtin_add_overflow(digits, head, &digits))
            return false;
    }
    int exponent = 0;
    const bool exponentSeen = p < end && (*p == 'e' || *p == 'E');
    if (exponentSeen) {
        ++p;
        bool exponentNegative = false;
        if (p < end && (*p == '-' || *p == '+')) exponentNegative = *p++ == '-';
        const char* const start = p;
        for (; p < end && IsDigit(*p) && p - start < 4; ++p) exponent = exponent * 10 + (*p - '0');
        if (exponentNegative) exponent = -exponent;
    }
    double factor = 1;
    if (p < end && !exponentSeen && ScaleFactor(*p, factor)) {
        // A scale letter ends the number and what follows it is not read.
        p = end;
    }
    if (p != end || digits == 0) return false;
    if (places == 0 || factor != 1) {
        // No fraction: the integer times the power of ten and the scale, as the
        // full reader computes them. With a fraction and a scale letter, the
        // same from one division, where it rounds as the digit-by-digit sum does.
        auto value = places == 0 ? static_cast<long double>(whole)
                                 : static_cast<long double>(digits) / static_cast<long double>(kPowersOfTen[static_cast<std::size_t>(places)]);
        if (exponent != 0) value *= PowerOfTen(exponent);
        value *= factor;
        if (places > 0 && !SameDoubleWithin(value, 2 * (2 * places + 10))) return false;
        result = static_cast<double>(negative ? -value : value);
        return true;
    }
    if (digits >= (std::uint64_t{1} << 53)) return false;
    const int power = exponent - places;
    if (power < -kDoublePowers || power > kDoublePowers) return false;
    // The extended computation's error as the full reader bounds it, with every
    // fraction place counted as a non-zero digit.
    if (!NearestDouble(digits, power, 2 * (2 * places + 4), result)) return false;
    if (negative) result = -result;
    return true;
}

}  // namespace

double ParseEngValue(std::string_view text) { return eng_number_detail::ParseEngValue(text, true); }

namespace eng_number_detail {

double ParseEngValue(std::string_view text, bool shortPath) {
    double plain = 0;
    if (shortPath && ReadPlainNumber(text, plain)) return plain;
    const std::size_t n = text.size();
    const char* const data = text.data();
    std::size_t i = 0;
    std::int64_t whole = 0;
    bool negative = false, mark = false, exponentSeen = false, scaleSeen = false;
    double factor = 1;

    // Integer part: a sign may stand anywhere, the last one wins.
    for (; i < n && !mark && !exponentSeen && !scaleSeen; ++i) {
        const char c = text[i];
        if (IsDigit(c)) {  // digits first: the classes below never hold one
            std::uint64_t eight = 0;
            if (i + 8 <= n && EightDigits(data + i, eight)) {
                // The value only grows, so it overflows here exactly when one
                // digit at a time would.
                if (__builtin_mul_overflow(whole, 100000000, &whole) ||
                    __builtin_add_overflow(whole, static_cast<std::int64_t>(eight), &whole))
                    throw OverflowError();
                i += 7;
                continue;
            }
            if (__builtin_mul_overflow(whole, 10, &whole) || __builtin_add_overflow(whole, c - '0', &whole))
                throw OverflowError();
        } else if (c == ',' || c == '.') mark = true;
        else if (c == 'e' || c == 'E') exponentSeen = true;
        else if (c == '-') negative = true;
        else if (c == '+') negative = false;
        else if (ScaleFactor(c, factor)) scaleSeen = true;
        else {
            ThrowBadCharacter(text, i);
        }
    }

    // Fraction: a run of digits, then the character that ends it. The digits
    // are kept for the extended sum and gathered for the short ones.
    std::string_view fractionText;
    FractionDigits fraction;
    int places = 0;  // up to the last non-zero digit
    if (mark) {
        const std::size_t begin = i;
        std::uint64_t eight = 0;
        while (i + 8 <= n && EightDigits(data + i, eight)) i += 8;
        while (i < n && IsDigit(text[i])) ++i;
        fractionText = text.substr(begin, i - begin);
        if (i < n) {
            const char c = text[i];
            if (c == 'e' || c == 'E') exponentSeen = true;
            else if (ScaleFactor(c, factor)) scaleSeen = true;
            else ThrowBadCharacter(text, i);
            ++i;
        }
        places = static_cast<int>(fractionText.find_last_not_of('0') + 1);  // npos + 1 is 0
        std::uint64_t head = 0;
        for (int k = 1; k <= places; ++k) {
            const int digit = fractionText[static_cast<std::size_t>(k - 1)] - '0';
            if (k <= kExactPlaces) {
                head = head * 10 + static_cast<std::uint64_t>(digit);
                if (digit != 0) fraction.head = head, fraction.headPlaces = k, ++fraction.nonZero;
            } else if (digit != 0 && k < 48) {
                fraction.tail += digit * SingleReciprocal(k);
                ++fraction.tailDigits, ++fraction.nonZero;
            }
        }
    }

    std::int32_t exponent = 0;
    if (exponentSeen) {
        // Runs to the end of the text; a scale letter here does not end it.
        bool exponentNegative = false;
        for (; i < n; ++i) {
            const char c = text[i];
            if (c == '-') exponentNegative = true;
            else if (c == '+') exponentNegative = false;
            else if (ScaleFactor(c, factor)) scaleSeen = true;
            else if (IsDigit(c)) {
                if (__builtin_mul_overflow(exponent, 10, &exponent) || __builtin_add_overflow(exponent, c - '0', &exponent))
                    throw OverflowError();
            } else {
                ThrowBadCharacter(text, i);
            }
        }
        if (exponentNegative) exponent = -exponent;
    }

    const auto finish = [&](long double value) {
        if (exponentSeen) value *= PowerOfTen(exponent);
        if (scaleSeen) value *= factor;
        return value;
    };

    if (shortPath && fraction.nonZero > 0 && fraction.tailDigits == 0 && !scaleSeen) {
        // All digits as one integer and one power of ten, in doubles. The
        // extended computation's error: a unit of 2^-64 for each division and
        // addition of the fraction, and one each for the integer's addition, the
        // power of ten and its multiplication (doubled for safety).
        std::uint64_t digits = 0;
        const auto scale = kPowersOfTen[static_cast<std::size_t>(fraction.headPlaces)];
        const std::int64_t power = static_cast<std::int64_t>(exponent) - fraction.headPlaces;
        double result = 0;
        if (!__builtin_mul_overflow(static_cast<std::uint64_t>(whole), scale, &digits) &&
            !__builtin_add_overflow(digits, fraction.head, &digits) && digits < (std::uint64_t{1} << 53) &&
            power >= -kDoublePowers && power <= kDoublePowers &&
            NearestDouble(digits, static_cast<int>(power), 2 * (2 * fraction.nonZero + 4), result))
            return negative ? -result : result;
    }

    if (shortPath && fraction.nonZero > 0) {
        // The integer and the fraction with one or two roundings instead of one
        // per digit. Both sums lie within a few units in the last place of the
        // exact one (each of the extended sum's divisions and additions adds at
        // most one unit, those of this sum at most three per later digit and
        // three in all), so when the result keeps away from a double's half-way
        // point by more than both errors, it rounds as the extended one does.
        const std::uint64_t scale = kPowersOfTen[static_cast<std::size_t>(fraction.headPlaces)];
        const auto power = static_cast<long double>(scale);
        long double value;
        std::uint64_t joined = 0;
        if (!__builtin_mul_overflow(static_cast<std::uint64_t>(whole), scale, &joined) &&
            !__builtin_add_overflow(joined, fraction.head, &joined)) {
            value = static_cast<long double>(joined) / power;
        } else {
            value = static_cast<long double>(whole) + static_cast<long double>(fraction.head) / power;
        }
        if (fraction.tailDigits > 0) value += fraction.tail;
        if (negative) value = -value;
        value = finish(value);
        const int margin = 2 * (2 * fraction.nonZero + 3 * fraction.tailDigits + 10);
        if (SameDoubleWithin(value, margin)) return static_cast<double>(value);
    }

    long double value = static_cast<long double>(negative ? -whole : whole);
    if (mark) {
        value = static_cast<long double>(whole) + ExtendedFraction(fractionText);
        if (negative) value = -value;
    }
    return static_cast<double>(finish(value));
}

}  // namespace eng_number_detail

std::string FloatToStrDot(double value) {
    if (auto s = SpecialText(value); !s.empty()) return s;
    if (value == 0) return "0";
    char digits[15];
    const int exponent = eng_number_detail::SignificantDigits(value, 15, digits);
    int count = 15;
    while (count > 1 && digits[count - 1] == '0') --count;

    char buf[48];
    char* p = buf;
    if (value < 0) *p++ = '-';
    if (exponent >= -4 && exponent < 15) {
        if (exponent < 0) {
            *p++ = '0';
            *p++ = '.';
            for (int i = 0; i < -exponent - 1; ++i) *p++ = '0';
            for (int i = 0; i < count; ++i) *p++ = digits[i];
        } else {
            for (int i = 0; i <= exponent; ++i) *p++ = i < count ? digits[i] : '0';
            if (count > exponent + 1) {
                *p++ = '.';
                for (int i = exponent + 1; i < count; ++i) *p++ = digits[i];
            }
        }
    } else {
        *p++ = digits[0];
        if (count > 1) {
            *p++ = '.';
            for (int i = 1; i < count; ++i) *p++ = digits[i];
        }
        *p++ = 'E';
        p = std::to_chars(p, buf + sizeof buf, exponent).ptr;
    }
    return std::string(buf, p);
}

std::string FormatFixed(double value, int decimals) {
    // Special values keep the texts FloatToStrDot gives them: reading 'INF' back
    // would fail and 'NAN' would read as nano.
    if (auto s = SpecialText(value); !s.empty()) return s;
    return FixedText(ParseEngValue(FloatToStrDot(value)), decimals, DecimalSeparator());
}

std::string FormatEngValue(double value, int decimals) {
    return EngineeringText(value, decimals, DecimalSeparator(), "M");
}

std::string eng_number_detail::FormatEngValue(double value, int decimals, bool shortPath) {
    return EngineeringText(value, decimals, DecimalSeparator(), "M", shortPath);
}

std::string FormatSpiceValue(double value, int decimals, const std::string& decimalChar, const std::string& megaForm) {
    if (decimalChar.empty()) throw RangeError();
    const std::string mark = CharacterAt(decimalChar, 0);
    const std::string text = EngineeringText(value, decimals, '.', megaForm == "M" ? "M" : "MEG");
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '.' || c == ',') out += mark;
        else out.push_back(c);
    }
    return out;
}

bool IsAllDigits(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (!IsDigit(c)) return false;
    }
    return true;
}

bool IsNumberTextPlus(const std::string& text) { return IsNumberTextWithSign(text, '+'); }
bool IsNumberTextMinus(const std::string& text) { return IsNumberTextWithSign(text, '-'); }
bool IsNumberText(const std::string& text) { return IsNumberTextPlus(text) || IsNumberTextMinus(text); }
