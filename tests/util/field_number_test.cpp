/*
 * Checks ReadFieldNumber and ReadFieldCount, which parse numbers typed into fields: a value comes
 * back as an optional, and a refusal leaves an error naming the field in double quotes.
 */
#include "util/field_number.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FieldNumber, TakesNumbersAndRefusesWhatOnlyLooksLikeOne) {
    const struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"1.5", true, 1.5},   {"-2", true, -2},     {",5", true, 0.5},   {"4.7k", true, 4700},
        {"1kHz", true, 1000}, {"+.5m", true, 5e-4}, {"nan", false, 0},   {"inf", false, 0},
        {"abc", false, 0},    {"", false, 0},       {"n1", false, 0},    {"1e999", false, 0},
        {" 1", false, 0},     {"-", false, 0},      {"1 2", false, 0},   {"-1e-3", true, -1e-3},
    };
    // Accepted: a leading comma, engineering suffixes and trailing unit text. Refused: nan, inf,
    // out-of-range values, a leading space and a second number.
    for (const auto& c : cases) {
        std::string error;
        const auto value = ReadFieldNumber(c.text, "Max value", error);
        EXPECT_EQ(value.has_value(), c.ok) << c.text;
        if (c.ok && value) {
            EXPECT_DOUBLE_EQ(*value, c.value) << c.text;
        }
        if (!c.ok) {
            EXPECT_NE(error.find("\"Max value\""), std::string::npos) << error;
        }
    }
}

TEST(FieldNumber, CountsAreWholeAndPositive) {
    std::string error;
    EXPECT_EQ(ReadFieldCount("25", "Nb of pts", error), 25);
    // The counts 0, -3, 2.5, empty text and other text are refused, and 2000 is refused because it
    // is above the given maximum of 1000.
    for (const char* bad : {"0", "-3", "2.5", "", "x", "2000"}) {
        error.clear();
        EXPECT_FALSE(ReadFieldCount(bad, "Nb of pts", error, 1000)) << bad;
        EXPECT_NE(error.find("\"Nb of pts\""), std::string::npos) << error;
    }
}

}  // namespace
