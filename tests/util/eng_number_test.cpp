#include "util/eng_number.h"
#include "util/errors.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Restores the '.' separator whatever a test sets.
class EngNumber : public ::testing::Test {
protected:
    void TearDown() override { SetDecimalSeparator('.'); }
};

TEST_F(EngNumber, ParseReadsNumbersScaleLettersAndExponents) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"", 0},           {"-", 0},          {"+5", 5},          {"1,5", 1.5},      {"1.5", 1.5},
        {".5", 0.5},       {"5.", 5},         {"1e", 1},          {"e5", 0},         {"1e-3", 0.001},
        {"1E-3", 0.001},   {"1e+3", 1000},    {"-1.5e-3", -0.0015}, {"4.7k", 4700},  {"1kHz", 1000},
        {"3.3uF", 3.3e-6}, {"1.5k5", 1500},   {"10meg", 0.01},    {"10MEG", 1e7},    {"2.2u", 2.2e-6},
        {"2.2U", 2.2e-6},  {"1f", 1e-15},     {"1P", 1e-12},      {"7N", 7e-9},      {"3G", 3e9},
        {"1.5e3k", 1.5e6}, {"1-2", -12},      {"-1+2", 12},       {"0.1", 0.1},      {"-0,25m", -0.25e-3},
        // After an exponent the scan runs on: a later letter replaces an earlier
        // one, and digits after a letter still extend the exponent.
        {"1e3kM", 1e9},    {"1e3m4", 1e31},
        {"9223372036854775807", 9223372036854775807.0},
        {"1e400", kInf},   {"1e-400", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(ParseEngValue(c.text), c.value);
    }
}

// Exact results, to the last bit and the sign of zero, and the exact error texts,
// on texts with long fractions, many zeros, extreme exponents and bad characters.
// Each text is also read as a view cut from a longer text, as file readers pass it.
TEST_F(EngNumber, ParseGivesExactBitsAndErrorTexts) {
    const struct {
        const char* text;
        double value;
        const char* error;  // empty when the text reads
    } cases[] = {
        {"0.1", 0x1.999999999999ap-4, ""},
        {"0.3", 0x1.3333333333333p-2, ""},
        {"3.14159265358979323846", 0x1.921fb54442d18p+1, ""},
        {"-1.99990000000000E+001", -0x1.3ffbe76c8b439p+4, ""},
        {"1.00000000000000E+005", 0x1.86ap+16, ""},
        {"0.000000000000000000000000000000000000000000000000001", 0x0p+0, ""},
        {"1.000000000000000000000000000000000000000000000000001", 0x1p+0, ""},
        {"123456789.987654321", 0x1.d6f3457f35ba8p+26, ""},
        {"9.99999999999999999999e-310", 0x0.0b8157268fdafp-1022, ""},
        {"2.2250738585072014e-308", 0x1p-1022, ""},
        {"1.7976931348623157e308", 0x1.fffffffffffffp+1023, ""},
        {"4.9e-324", 0x0.0000000000001p-1022, ""},
        {"1,0000000001k", 0x1.f4000000d6bf9p+9, ""},
        {"-0.0", -0x0p+0, ""},
        {"-0", 0x0p+0, ""},
        {"0.5e-3m", 0x1.0c6f7a0b5ed8dp-21, ""},
        {"12345678901234567", 0x1.5ee2a2eb5a5c4p+53, ""},
        {"1e-5u", 0x1.5fd7fe1796495p-37, ""},
        {"0.999999999999999999", 0x1p+0, ""},
        {"1.5e3k", 0x1.6e36p+20, ""},
        {"1e3m4", 0x1.f8def8808b025p+102, ""},
        {"0.10203040506070809", 0x1.a1eaa24eef19cp-4, ""},
        {"7.00000000000000E-003", 0x1.cac083126e979p-8, ""},
        {"1e0000000000000000000000000000002", 0x1.9p+6, ""},
        {"1.5x", 0, "'x' n'est pas une valeur entière correcte"},
        {"1 2", 0, "' ' n'est pas une valeur entière correcte"},
        {"1µ", 0, "'µ' n'est pas une valeur entière correcte"},
        {"1.2.3", 0, "'.' n'est pas une valeur entière correcte"},
        {"1e-3.5", 0, "'.' n'est pas une valeur entière correcte"},
        {"2147483647e1", 0x1.3ffffffd8p+34, ""},
        {"1e2147483648", 0, "Débordement d'entier"},
        {"99999999999999999999", 0, "Débordement d'entier"},
        {"é", 0, "'é' n'est pas une valeur entière correcte"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = c.text;
        const std::string longer = text + "9e7k";
        for (std::string_view view : {std::string_view(text), std::string_view(longer).substr(0, text.size())}) {
            if (*c.error) {
                try {
                    ParseEngValue(view);
                    ADD_FAILURE() << "no error";
                } catch (const RudeviError& e) {
                    EXPECT_STREQ(e.what(), c.error);
                }
            } else {
                const double v = ParseEngValue(view);
                EXPECT_EQ(std::bit_cast<std::uint64_t>(v), std::bit_cast<std::uint64_t>(c.value)) << v;
            }
        }
    }
}

TEST_F(EngNumber, ParseRejectsTheFirstCharacterItCannotPlace) {
    const struct {
        const char* text;
        const char* character;
    } cases[] = {
        {" 5", " "},   {"5 ", " "},   {"\t1", "\t"},   {"1.5.3", "."}, {"1,5.3", "."}, {"1T", "T"},
        {"1e3kHz", "H"}, {"1.-5", "-"}, {"1e3.5", "."}, {"1eE", "E"},  {"abc", "a"},   {"1x", "x"},
        {"5\xC2\xB5", "\xC2\xB5"},  // a micro sign is reported whole
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            ParseEngValue(c.text);
            ADD_FAILURE() << "no error";
        } catch (const ConversionError& e) {
            EXPECT_EQ(e.Text(), c.character);
            EXPECT_EQ(std::string(e.what()), "'" + std::string(c.character) + "' n'est pas une valeur entière correcte");
        }
    }
}

TEST_F(EngNumber, ParseOverflowsBeyondTheIntegerRanges) {
    for (const char* text : {"9223372036854775808", "-9223372036854775808", "123456789012345678901.5",
                             "1e2147483648", "1e-99999999999"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(ParseEngValue(text), OverflowError);
    }
    EXPECT_EQ(ParseEngValue("1e2147483647"), kInf);
}

TEST_F(EngNumber, FormatEngValueWritesTheBandLetter) {
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {0, 3, "0"},
        {4700, 3, "4.700k"},
        {-0.05, 3, "-50.000m"},
        {0.5, 3, "0.500"},
        {0.1, 3, "0.100"},
        {2e12, 3, "2.000T"},
        {1.5e20, 1, "150000000.0T"},
        {1e6, 2, "1.00M"},
        {3e9, 2, "3.00G"},
        {1e-15, 3, "1.000f"},
        {5e-16, 3, "5.000E-016"},
        {-1.5e-20, 3, "-1.500E-020"},
        {1e115, 3, "1.000E+115"},
        {1e300, 2, "1.00E+300"},
        {5e-16, 0, "5E-016"},
        {4700, 0, "5k"},
        {0.125, 2, "0.13"},       // halves away from zero
        {-0.125, 2, "-0.13"},
        {999.9999, 3, "1000.000"},  // rounding may carry past the band's top
        {kNaN, 3, "NAN"},
        {kInf, 3, "INF"},
        {-kInf, 3, "-INF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatEngValue(c.value, c.decimals), c.text);
    }
}

// The trimmed form drops the zeros that end the decimals, and the separator
// with them, but not those of a whole number or of the scientific form.
TEST_F(EngNumber, FormatEngValueTrimmedDropsTrailingZeros) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {1e-4, "100u"}, {1e9, "1G"},   {2.58e-6, "2.58u"}, {-0.05, "-50m"},     {2500, "2.5k"},
        {0, "0"},       {100, "100"},  {0.5, "0.5"},       {5e-16, "5.000E-016"}, {kNaN, "NAN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatEngValueTrimmed(c.value, 3), c.text);
    }
}

// The writer's computation in doubles gives the texts of the extended one on
// millions of values: random bits, band limits and their neighbours, powers of
// ten, values whose digits end in a half at the written decimals or next to
// it, zeros, denormals, infinities and not-a-number, with '.' and ','.
TEST_F(EngNumber, FormatEngValueShortComputationMatchesTheExtendedOne) {
    std::mt19937_64 rng(1213);
    const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<std::uint64_t>(n)); };
    const double limits[] = {1e12, 1e9, 1e6, 1e3, 0.1, 1e-3, 1e-6, 1e-9, 1e-12, 1e-15, 1e115, 1, 10, 100};
    const auto next = [&]() -> double {
        switch (pick(6)) {
            case 0: return std::bit_cast<double>(rng());
            case 1: {  // a band limit or a power of ten, or a few steps beside it
                double v = limits[pick(static_cast<int>(std::size(limits)))];
                for (int k = pick(7) - 3; k != 0; k += k < 0 ? 1 : -1) v = std::nextafter(v, k < 0 ? 0.0 : HUGE_VAL);
                return v;
            }
            case 2: {  // digits ending in a half, or a step beside it, at some decimals of some band
                const double unit = std::pow(10.0, -pick(8)) * std::pow(10.0, 3 * (pick(10) - 5));
                double v = (static_cast<double>(rng() % 1000000) + 0.5) * unit;
                if (pick(2)) v = std::nextafter(v, pick(2) ? 0.0 : HUGE_VAL);
                return v;
            }
            case 3: {
                static const double specials[] = {0.0, -0.0, 5e-324, 2.2250738585072014e-308, HUGE_VAL, -HUGE_VAL,
                                                   std::numeric_limits<double>::quiet_NaN(), 1.7976931348623157e308};
                return specials[pick(static_cast<int>(std::size(specials)))];
            }
            default:  // a few significant digits in a band, the kind of value tables hold
                return static_cast<double>(rng() % 100000) * std::pow(10.0, pick(40) - 25);
        }
    };
    int mismatches = 0;
    for (int round = 0; round < 2'000'000 && mismatches < 20; ++round) {
        const double v = pick(2) ? next() : -next();
        const int decimals = pick(8) ? pick(7) : pick(22) - 2;
        SetDecimalSeparator(pick(4) ? '.' : ',');
        const std::string fast = eng_number_detail::FormatEngValue(v, decimals, true);
        const std::string extended = eng_number_detail::FormatEngValue(v, decimals, false);
        if (fast != extended) {
            ++mismatches;
            ADD_FAILURE() << std::hexfloat << v << " with " << decimals << ": " << fast << " instead of " << extended;
        }
    }
}

// The significant digits the writers use are those std::to_chars writes, on
// millions of doubles: random bits, powers of ten and their neighbours, exact
// ties in the last kept digit, integers near 2^53, and tiny and huge values.
TEST_F(EngNumber, SignificantDigitsAreThoseOfToChars) {
    std::mt19937_64 rng(53);
    const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<std::uint64_t>(n)); };
    const auto next = [&]() -> double {
        switch (pick(5)) {
            case 0: {
                double v;
                do v = std::bit_cast<double>(rng() >> 1); while (!std::isfinite(v));
                return v;
            }
            case 1: {
                double v = std::pow(10.0, pick(60) - 30);
                for (int k = pick(5) - 2; k != 0; k += k < 0 ? 1 : -1) v = std::nextafter(v, k < 0 ? 0.0 : HUGE_VAL);
                return v;
            }
            case 2: return (static_cast<double>(rng() % 100000) + 0.5) / std::pow(2.0, pick(12));  // ties
            case 3: return static_cast<double>((std::uint64_t{1} << 53) - rng() % 1000) * std::pow(10.0, pick(9) - 4);
            default: return std::ldexp(1.0 + static_cast<double>(rng() % 4096) / 4096, pick(200) - 100);
        }
    };
    int mismatches = 0;
    for (int round = 0; round < 2'000'000 && mismatches < 20; ++round) {
        const double v = next();
        const int significant = 1 + pick(18);
        char buf[64];
        const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, significant - 1);
        const std::string written(buf, res.ptr);
        std::string expected = written.substr(0, written.find('e'));
        std::erase(expected, '.');
        const std::string exponent = std::to_string(std::stoi(written.substr(written.find('e') + 1)));
        char out[18];
        const int e = eng_number_detail::SignificantDigits(v, significant, out);
        const std::string got(out, static_cast<std::size_t>(significant));
        if (got != expected || std::to_string(e) != exponent) {
            ++mismatches;
            ADD_FAILURE() << std::hexfloat << v << " to " << significant << ": " << got << "e" << e << " instead of " << written;
        }
    }
}

TEST_F(EngNumber, FormatEngValueWritesReadPowersOfTenInTheirOwnBand) {
    // 1e-6 and 1e-12 as doubles lie just below the true powers; they still get
    // their own letter.
    const struct {
        const char* text;
        const char* written;
    } cases[] = {
        {"1u", "1.000u"}, {"1p", "1.000p"}, {"1n", "1.000n"}, {"1m", "1.000m"},
        {"1f", "1.000f"}, {"1k", "1.000k"}, {"1M", "1.000M"}, {"1G", "1.000G"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatEngValue(ParseEngValue(c.text), 3), c.written);
    }
}

TEST_F(EngNumber, FormatEngValueTextWithTIsRefusedByTheReader) {
    EXPECT_THROW(ParseEngValue(FormatEngValue(2e12, 3)), ConversionError);
}

TEST_F(EngNumber, FormatSpiceValueWritesMegaAndTheGivenDecimalCharacter) {
    const struct {
        double value;
        int decimals;
        const char* mark;
        const char* mega;
        const char* text;
    } cases[] = {
        {1.5e6, 4, ".", "M", "1.5000M"},
        {1.5e6, 4, ".", "MEG", "1.5000MEG"},
        {1.5e6, 4, ".", "", "1.5000MEG"},
        {1.5e6, 4, ".", "m", "1.5000MEG"},
        {4700, 2, ",", "M", "4,70k"},
        {4700, 2, ",x", "M", "4,70k"},
        {0, 4, ",", "M", "0"},
        {5e-16, 3, ",", "M", "5,000E-016"},
        {2.5e-3, 1, "\xC2\xB7", "M", "2\xC2\xB7" "5m"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatSpiceValue(c.value, c.decimals, c.mark, c.mega), c.text);
    }
    EXPECT_THROW(FormatSpiceValue(1.5e6, 4, "", "M"), RangeError);
}

TEST_F(EngNumber, FloatToStrDotWritesTheShortestGeneralForm) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.1, "0.1"},       {0, "0"},           {-2.5, "-2.5"},          {1234.5, "1234.5"},
        {1e20, "1E20"},     {1e15, "1E15"},     {123456789012345.0, "123456789012345"},
        {1.5e-10, "1.5E-10"}, {1e-300, "1E-300"}, {0.0001, "0.0001"},   {0.00001, "1E-5"},
        {2.0 / 3, "0.666666666666667"},          {0.1 + 0.2, "0.3"},     {-1.25e100, "-1.25E100"},
        {999999999999999.9, "1E15"},
        // The largest doubles would round to 1.79769313486232E308, which reads
        // back as an infinity; the smallest denormal keeps its digits.
        {std::numeric_limits<double>::max(), "1.79769313486231E308"},
        {-std::numeric_limits<double>::max(), "-1.79769313486231E308"},
        {1.797693134862315e308, "1.79769313486231E308"},
        {1.7976931348623e308, "1.7976931348623E308"},
        {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
        {kNaN, "NAN"},      {kInf, "INF"},      {-kInf, "-INF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FloatToStrDot(c.value), c.text);
        // Every finite value's text reads back as a finite number of the same sign.
        if (std::isfinite(c.value)) {
            const double back = ParseEngValue(FloatToStrDot(c.value));
            EXPECT_TRUE(std::isfinite(back));
            EXPECT_EQ(std::signbit(back), std::signbit(c.value));
            if (c.value != 0) EXPECT_NE(back, 0);
        }
    }
}

TEST_F(EngNumber, FormatFixedRoundsAfterTheFifteenDigitRoundTrip) {
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {2.0 / 3, 3, "0.667"},
        {2.5, 0, "3"},
        {-2.5, 0, "-3"},
        {0.125, 2, "0.13"},
        {-0.0001, 3, "0.000"},
        {1e20, 1, "100000000000000000000.0"},
        {1e-7, 2, "0.00"},
        {0.3, 20, "0.299999999999999989"},  // at most 18 decimals of 18 digits
        // Special values keep their texts (read back they would fail or read as nano).
        {kNaN, 2, "NAN"},
        {kInf, 2, "INF"},
        {-kInf, 2, "-INF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatFixed(c.value, c.decimals), c.text);
    }
}

TEST_F(EngNumber, WritersUseTheLocaleSeparatorAndDotWritersDoNot) {
    SetDecimalSeparator(',');
    EXPECT_EQ(FormatEngValue(4700, 3), "4,700k");
    EXPECT_EQ(FormatEngValue(-0.05, 3), "-50,000m");
    EXPECT_EQ(FormatEngValue(5e-16, 3), "5,000E-016");
    EXPECT_EQ(FormatFixed(2.0 / 3, 3), "0,667");
    EXPECT_EQ(FloatToStrDot(0.1), "0.1");
    EXPECT_EQ(FloatToStrDot(1.5e-10), "1.5E-10");
    EXPECT_EQ(FormatSpiceValue(1.5e6, 4, ".", "M"), "1.5000M");
    // What the writer wrote reads back.
    EXPECT_DOUBLE_EQ(ParseEngValue(FormatEngValue(4700, 3)), 4700);
}

TEST_F(EngNumber, SyntaxChecks) {
    const struct {
        const char* text;
        bool allDigits, plus, minus;
    } cases[] = {
        {"", false, false, false},      {"123", true, true, true},      {"12a", false, false, false},
        {"-1.5e-3", false, false, true}, {"-1e+3", false, false, false}, {"+5", false, true, false},
        {"1k", false, true, true},       {"1k5", false, false, false},   {"e5", false, true, true},
        {".", false, true, true},        {",", false, true, true},       {"1.5", false, true, true},
        {"1 ", false, false, false},     {"1T", false, false, false},    {"1e", false, false, false},
        {"--1", false, false, true},     {"1M", false, true, true},      {"1-", false, false, false},
        {"\xD9\xA3", false, false, false},  // a non-ASCII digit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsAllDigits(c.text), c.allDigits);
        EXPECT_EQ(IsNumberTextPlus(c.text), c.plus);
        EXPECT_EQ(IsNumberTextMinus(c.text), c.minus);
        EXPECT_EQ(IsNumberText(c.text), c.plus || c.minus);
    }
}

// The value comes first; the decimals-first order must not compile.
template <typename A, typename B>
concept FormatEngCallable = requires(A a, B b) { FormatEngValue(a, b); };
template <typename A, typename B>
concept FormatFixedCallable = requires(A a, B b) { FormatFixed(a, b); };
static_assert(FormatEngCallable<double, int> && FormatEngCallable<int, int>);
static_assert(!FormatEngCallable<int, double>);
static_assert(FormatFixedCallable<double, int> && !FormatFixedCallable<int, double>);

}  // namespace
