// Runs rudevi-check's num and words commands and compares what they print.
#include <gtest/gtest.h>

#include "run_check.h"

#include <string>
#include <vector>

namespace {

using check_test::DriverRun;
using check_test::RunCheck;

// "0.1" shows that seventeen significant digits are printed. An empty text reads as 0, "1-2"
// prints -12, and 1e400 overflows to inf with no error.
TEST(CheckNum, ParsePrintsSeventeenDigits) {
    const struct {
        const char* text;
        const char* out;
    } cases[] = {
        {"1.5", "1.5\n"}, {"0.1", "0.10000000000000001\n"}, {"4.7k", "4700\n"}, {"", "0\n"},
        {"10MEG", "10000000\n"}, {"1-2", "-12\n"}, {"1e400", "inf\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A good parse writes only to standard output.
        const DriverRun r = RunCheck({"num", "parse", c.text});
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, "");
    }
}

// Each message appears twice: after "error: " on standard output and after "rudevi-check: " on
// standard error. The cases are letters after a number, a leading space, and 2^63, one past the
// largest 64-bit signed integer.
TEST(CheckNum, ParseErrorsGoToBothStreamsWithExitCodeOne) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"1e3kHz", "'H' n'est pas une valeur entière correcte"},
        {" 5", "' ' n'est pas une valeur entière correcte"},
        {"9223372036854775808", "Débordement d'entier"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const DriverRun r = RunCheck({"num", "parse", c.text});
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.out, std::string("error: ") + c.message + "\n");
        EXPECT_EQ(r.err, std::string("rudevi-check: ") + c.message + "\n");
    }
}

// The second argument is the count of decimals. 4700 with 3 gives 4.700k; 5e-16 falls back to E
// notation with a three-digit exponent; 0 prints as a bare 0 whatever the count.
TEST(CheckNum, FormatWritesTheEngineeringText) {
    const struct {
        const char* value;
        const char* decimals;
        const char* out;
    } cases[] = {
        {"4700", "3", "4.700k\n"}, {"-0.05", "3", "-50.000m\n"}, {"5e-16", "3", "5.000E-016\n"},
        {"1u", "2", "1.00u\n"},    {"0", "3", "0\n"},           {"2e12", "1", "2.0T\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const DriverRun r = RunCheck({"num", "format", c.value, c.decimals});
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.out, c.out);
    }
    // A value that does not parse gives code 1, the same as in parse.
    const DriverRun bad = RunCheck({"num", "format", "1x", "3"});
    EXPECT_EQ(bad.code, 1);
    EXPECT_EQ(bad.out, "error: 'x' n'est pas une valeur entière correcte\n");
}

// Usage errors give code 2 and write only to standard error. The cases are wrong argument counts,
// decimals that are not a whole number, an unknown num subcommand, and words with zero or two
// arguments.
TEST(CheckNum, BadUsageExitsTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {"num"}, {"num", "parse"}, {"num", "parse", "1", "2"}, {"num", "format", "1"},
        {"num", "format", "1", "x"}, {"num", "format", "1", "3x"}, {"num", "other", "1"}, {"words"}, {"words", "a", "b"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(testing::PrintToString(args));
        const DriverRun r = RunCheck(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("rudevi-check: "), std::string::npos);
    }
}

// Words are split at spaces, and "f(a, b)" keeps the comma with its word. "a  ;b" gives an empty
// word between a and b, while "a ;b" gives a alone.
TEST(CheckWords, PrintsOneWordALine) {
    const struct {
        const char* line;
        const char* out;
    } cases[] = {
        {"R1 a b", "R1\na\nb\n"}, {"a  ;b", "a\n\nb\n"}, {"f(a, b)", "f(a,\nb\n"}, {"", ""}, {"a ;b", "a\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const DriverRun r = RunCheck({"words", c.line});
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.out, c.out);
    }
}

}  // namespace
