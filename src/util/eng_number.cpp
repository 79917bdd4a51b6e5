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

// "00" "01" ... "99": the decimal digits of every number below 100.
constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> t{};
    for (std::size_t n = 0; n < 100; ++n) {
        t[2 * n] = static_cast<char>('0' + n / 10);
        t[2 * n + 1] = static_cast<char>('0' + n % 10);
    }
    return t;
}();

using Wide = unsigned __int128;

constexpr int kWidePowers = 22;  // the powers of ten ExactSignificantDigits scales by

Wide WidePowerOfTen(int k) {
    static const std::array<Wide, kWidePowers + 1> table = [] {
        std::array<Wide, kWidePowers + 1> t{};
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

// The weight of fraction digit d at place k, d / SinglePowerOfTen(k), computed
// once with the same long-double division the digit loop would make, so that a
// lookup gives the same bits. Places beyond the table weigh 0 (d / infinity).
constexpr int kFractionPlaces = 48;
long double FractionDigitWeight(int k, int d) {
    static const auto table = [] {
        std::array<std::array<long double, 10>, kFractionPlaces> t{};
        for (int place = 0; place < kFractionPlaces; ++place)
            for (int digit = 0; digit < 10; ++digit)
                t[static_cast<std::size_t>(place)][static_cast<std::size_t>(digit)] =
                    static_cast<long double>(digit) / SinglePowerOfTen(place);
        return t;
    }();
    return k < kFractionPlaces ? table[static_cast<std::size_t>(k)][static_cast<std::size_t>(d)] : 0.0L;
}

// A real as decimal digits: value = 0.d1d2d3... x 10^point, digits without
// leading zeros; no digits means zero.
struct DecimalDigits {
    bool negative = false;
    std::string digits;
    int point = 0;
};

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
        // Groups of eight digits (digits < 10^18) from the right, two digits per
        // step in 32-bit arithmetic, the groups independent of each other.
        constexpr std::uint64_t kGroup = 100000000;
        const std::uint32_t groups[3] = {static_cast<std::uint32_t>(digits % kGroup),
                                         static_cast<std::uint32_t>(digits / kGroup % kGroup),
                                         static_cast<std::uint32_t>(digits / (kGroup * kGroup))};
        int i = significant;
        for (int g = 0; i > 0; ++g) {
            std::uint32_t v = groups[g];
            const int stop = i > 8 ? i - 8 : 0;
            for (; i - 2 >= stop; i -= 2) {
                const std::size_t pair = (v % 100) * 2;
                v /= 100;
                out[i - 2] = kDigitPairs[pair];
                out[i - 1] = kDigitPairs[pair + 1];
            }
            if (i > stop) out[--i] = static_cast<char>('0' + v % 10);
        }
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
    const auto whole = static_cast<std::uint64_t>(x);  // the floor: x is not negative
    const double above = x - static_cast<double>(whole);  // exact below 2^53
    if (std::fabs(above - 0.5) <= 4e-16 * x) return false;
    const std::uint64_t rounded = whole + (above > 0.5 ? 1 : 0);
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

// `magnitude` chooses the band: |value| itself, or a reference's.
std::string EngineeringText(double value, int decimals, char separator, const char* mega, bool shortPath = true,
                            double magnitude = -1) {
    decimals = ClampDecimals(decimals);
    const long double a = magnitude >= 0 ? static_cast<long double>(magnitude) : std::fabs(static_cast<long double>(value));
    if (value == 0 || a == 0) return "0";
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

double ParseEngValue(std::string_view text) {
    const std::size_t n = text.size();
    std::size_t i = 0;
    std::int64_t whole = 0;
    bool negative = false, mark = false, exponentSeen = false, scaleSeen = false;
    double factor = 1;

    // Integer part: a sign may stand anywhere, the last one wins.
    for (; i < n && !mark && !exponentSeen && !scaleSeen; ++i) {
        const char c = text[i];
        if (IsDigit(c)) {  // digits first: the classes below never hold one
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
    long double value = static_cast<long double>(negative ? -whole : whole);

    if (mark) {
        long double fraction = 0;
        int k = 1;
        for (; i < n && !exponentSeen && !scaleSeen; ++i) {
            const char c = text[i];
            if (c == '0') ++k;  // adds +0: the sum stays as it is
            else if (IsDigit(c)) fraction += FractionDigitWeight(k++, c - '0');
            else if (c == 'e' || c == 'E') exponentSeen = true;
            else if (ScaleFactor(c, factor)) scaleSeen = true;
            else ThrowBadCharacter(text, i);
        }
        value = static_cast<long double>(whole) + fraction;
        if (negative) value = -value;
    }

    if (exponentSeen) {
        // Runs to the end of the text; a scale letter here does not end it.
        std::int32_t exponent = 0;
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
        value *= PowerOfTen(exponent);
    }

    if (scaleSeen) value *= factor;
    return static_cast<double>(value);
}

std::string FloatToStrDot(double value) {
    char buf[eng_number_detail::kFloatTextSize];
    return std::string(buf, eng_number_detail::FloatToStrDotChars(value, buf));
}

char* eng_number_detail::FloatToStrDotChars(double value, char* buf) {
    auto put = [&](const char* text) {
        while (*text) *buf++ = *text++;
        return buf;
    };
    if (std::isnan(value)) return put("NAN");
    if (std::isinf(value)) return put(value < 0 ? "-INF" : "INF");
    if (value == 0) return put("0");
    char digits[15];
    const int exponent = eng_number_detail::SignificantDigits(value, 15, digits);
    // The largest doubles round to 1.79769313486232E308, beyond the range of a
    // double, which every reader takes back as an infinity: they are written as
    // the largest text of 15 digits that reads back finite.
    static constexpr char largest[] = "179769313486231";
    if (exponent == 308 && std::memcmp(digits, largest, 15) > 0) std::memcpy(digits, largest, 15);
    int count = 15;
    while (count > 1 && digits[count - 1] == '0') --count;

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
        p = std::to_chars(p, p + 8, exponent).ptr;
    }
    return p;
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

std::string FormatEngValueLike(double value, double reference, int decimals) {
    const double r = std::fabs(reference);
    if (!(r >= 1e-15 && r < 1e115) || !std::isfinite(value)) return FormatEngValue(value, decimals);
    return EngineeringText(value, decimals, DecimalSeparator(), "M", true, r);
}

std::string FormatEngValueTrimmed(double value, int decimals) {
    std::string text = FormatEngValue(value, decimals);
    if (text.find('E') != std::string::npos) return text;
    const std::size_t mark = text.find_first_of(".,");
    if (mark == std::string::npos) return text;
    std::size_t end = text.find_first_not_of("0123456789", mark + 1);
    if (end == std::string::npos) end = text.size();
    std::size_t cut = end;
    while (cut > mark + 1 && text[cut - 1] == '0') --cut;
    if (cut == mark + 1) cut = mark;
    return text.erase(cut, end - cut);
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

std::string FixedDot(double x, int width, int decimals) {
    std::string text;
    if (std::isfinite(x)) {
        char buf[400];
        const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, decimals);
        text.assign(buf, r.ptr);
    } else {
        text = std::isnan(x) ? "NAN" : (x > 0 ? "INF" : "-INF");
    }
    if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
    return text;
}
