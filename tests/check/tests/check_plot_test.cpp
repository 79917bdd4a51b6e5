// Runs rudevi-check's plot command: number texts and the axis window and grid.
#include <gtest/gtest.h>

#include "run_check.h"

#include <string>
#include <vector>

namespace {

using check_test::DriverRun;
using check_test::RunCheck;

// "lin 0 7.3" widens to 0..8 in steps of 1, which is 9 positions counting both ends. Equal bounds
// 3 and 3 give 0..5. The two extra numbers in the fourth axis case are kept as the window. "Scale
// Problem" texts are printed output, not failures.
TEST(CheckPlot, FormatAndAxis) {
    const struct {
        std::vector<std::string> args;
        const char* out;
    } cases[] = {
        {{"format", "0.3333333333333333", ""}, "0.333333333333333\n"},
        {{"format", "1234.5", "%.2e"}, "1.2E+003\n"},
        {{"format", "0.00005", "%g"}, "5E-005\n"},
        {{"format", "2.6", "%d"}, "3\n"},
        {{"format", "4.7k", "suffix_1"}, "4.7k\n"},
        {{"format", "1", "short"}, "\n"},
        {{"axis", "lin", "0", "7.3"}, "window 0 8 step 1 positions 9\n"},
        {{"axis", "lin", "0", "1.3"}, "window 0 1.4 step 0.2 positions 8\n"},
        {{"axis", "lin", "3", "3"}, "window 0 5 step 0.5 positions 11\n"},
        {{"axis", "lin", "0", "10", "0.3", "7.7"}, "window 0.3 7.7 step 1 positions 9\n"},
        {{"axis", "log", "1", "1000"}, "window 1 1000 step 10 positions 4\n"},
        {{"axis", "log", "-5", "50"}, "window 10 100 step 10 positions 2\n"},
        {{"axis", "lin", "0", "10", "5", "2"}, "Scale Problem\n"},
        {{"axis", "log", "100", "100"}, "window 10 1000 step 10 positions 3\n"},
        {{"axis", "log", "-5", "-1", "0", "10"}, "Scale Problem with Log Scale\n"},
    };
    for (const auto& c : cases) {
        // Each case's arguments follow the plot command word.
        std::vector<std::string> args = {"plot"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const DriverRun r = RunCheck(args);
        // Every case, the scale problems included, exits 0; the expected output names the case
        // that fails.
        EXPECT_EQ(r.code, 0) << c.out;
        EXPECT_EQ(r.out, c.out);
    }
}

// A bound that is not a number, an unknown scale name and a missing format argument are usage
// errors with code 2 and nothing on standard output.
TEST(CheckPlot, BadInputIsAUsageError) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"plot", "axis", "lin", "a", "1"}, {"plot", "axis", "ln", "0", "1"}, {"plot", "format", "1"}}) {
        const DriverRun r = RunCheck(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.out, "");
    }
    // A "%s" format passes the argument count but fails as it runs, so it gives code 1 and an
    // "error: " line.
    const DriverRun bad = RunCheck({"plot", "format", "1", "%s"});
    EXPECT_EQ(bad.code, 1);
    EXPECT_EQ(bad.out.rfind("error: ", 0), 0u);
}

}  // namespace
