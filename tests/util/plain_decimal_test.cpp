/*
 * Checks StrToVal, which reads plain decimal text into a double, and ValToStr, which writes a
 * double back as text. StrToVal takes optional StrToValOptions: one flag limits the integer part
 * to 32 bits, the other computes fraction powers of ten in single precision. By default the 32-bit
 * limit applies and the powers are double. The cases cover the accepted forms, the refused ones,
 * overflow, and how the fraction precision shows in the last digits. They also check that output
 * is independent of the decimal separator setting.
 */
#include "util/eng_number.h"
#include "util/errors.h"
#include "util/plain_decimal.h"

#include <gtest/gtest.h>

#include <cfloat>

// The empty string and a lone point both read as 0, and a comma counts as the decimal mark. A
// minus may follow the digits of the integer part, so "3-.5" gives -3.5, and a trailing point is
// allowed.
TEST(PlainDecimal, ReadsDigitsMarksAndMinusAnywhereInTheIntegerPart) {
    const struct {
        const char* text;
        double value;
    } cases[] = {{"", 0},        {".", 0},         {"12.5", 12.5}, {"12,5", 12.5}, {"-3.5", -3.5},
                 {"3-.5", -3.5}, {"007", 7},       {"0.25", 0.25}, {"2147483647", 2147483647.0},
                 {"1.", 1}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(StrToVal(c.text), c.value) << c.text;
}

// Exponents, unit suffixes, spaces at either end, a second mark, a minus after the mark, a plus
// sign and repeated commas all throw ConversionError.
TEST(PlainDecimal, RefusesWhatIsNoPlainDecimal) {
    for (const char* bad : {"1e3", "5m", "2 ", " 2", "1.2.3", "1.-5", "+1", "1,2,3"})
        EXPECT_THROW(StrToVal(bad), ConversionError) << bad;
}

TEST(PlainDecimal, IntegerPartPast32BitsOverflowsUnlessUnlimited) {
    // 2147483648 is one past the int32 maximum, which the default options still accept in the
    // table above.
    EXPECT_THROW(StrToVal("2147483648"), OverflowError);
    EXPECT_THROW(StrToVal("-99999999999.5"), OverflowError);
    EXPECT_DOUBLE_EQ(StrToVal("2147483648", {.singlePrecisionPowers = false, .int32IntegerPart = false}),
                     2147483648.0);
}

TEST(PlainDecimal, FractionPowersInSingleOrDoublePrecision) {
    // 10^k up to 10^10 is exact in a float; 10^11 is not, so the two precisions
    // part from the eleventh decimal on.
    const StrToValOptions single{.singlePrecisionPowers = true, .int32IntegerPart = false};
    const float p11 = 1e11f;
    EXPECT_EQ(StrToVal("0.1"), 0.1);
    EXPECT_EQ(StrToVal("0.1", single), 0.1);
    EXPECT_EQ(StrToVal("0.00000000001"), 1 / 1e11);
    EXPECT_EQ(StrToVal("0.00000000001", single), 1 / static_cast<double>(p11));
    EXPECT_NE(1 / static_cast<double>(p11), 1 / 1e11);
}

TEST(PlainDecimal, ValToStrWritesShortestTextWithAPointWhateverTheSeparator) {
    for (char separator : {'.', ','}) {
        SetDecimalSeparator(separator);
        EXPECT_EQ(ValToStr(0.5), "0.5");
        EXPECT_EQ(ValToStr(1234.5), "1234.5");
        EXPECT_EQ(ValToStr(-2), "-2");
    }
    // Puts the separator back to a point so later tests in the same process do not inherit the
    // comma.
    SetDecimalSeparator('.');
}
