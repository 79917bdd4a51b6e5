// Runs rudevi-check's result command on small result files of each kind.
#include <gtest/gtest.h>

#include "run_check.h"

#include <string>

namespace {

class CheckResult : public check_test::FolderTest {};

// Each signal prints as name, kind and point count. In the .txt case the index and time columns
// are not signals, "l1#branch" prints as I(l1), and the trailing tab adds no column. The .raw time
// variable is not listed either.
TEST_F(CheckResult, PrintsEachSignalThenThePoints) {
    const struct {
        const char* name;
        std::string text;
        std::string out;
    } cases[] = {
        {"run.txt",
         "  title\n  Transient Analysis\n---\nIndex   time            v(out)          i(vcurrr1)      l1#branch\n---\n"
         "0\t0.000000e+00\t1.0e+00\t2.0e-03\t0\t\n1\t1.000000e-09\t1.5e+00\t2.5e-03\t0\t\n",
         "v(out) Voltage 2\ni(vcurrr1) Current 2\nI(l1) Current 2\npoints 2\n"},
        {"run.raw",
         "Title: * run\nDate: today\nPlotname: Transient Analysis\nFlags: real forward\nNo. Variables: 3\n"
         "No. Points: 2\nOffset: 0\nCommand: LTspice\nVariables:\n\t0\ttime\ttime\n\t1\tV(out)\tvoltage\n"
         "\t2\tI(R1)\tdevice_current\nValues:\n0\t\t0\n\t1\n\t2\n1\t\t1e-9\n\t1\n\t2\n",
         "V(out) Voltage 2\nI(R1) Current 2\npoints 2\n"},
        {"scope.tran", "|t(ns) Vin (mV)\n0 1\n1 2\n3 4\n", "Vin Voltage 3\npoints 3\n"},
    };
    for (const auto& c : cases) {
        // Write puts the file in the test's folder under the case's name; the extension selects
        // the kind of file the reader expects.
        const auto run = check_test::RunCheck({"result", Write(c.name, c.text)});
        EXPECT_EQ(run.code, 0) << c.name << run.err;
        EXPECT_EQ(run.out, c.out) << c.name;
    }
}

// Reader messages go to standard error only, with no "rudevi-check: " prefix and an empty standard
// output. The cases are a .txt header with no rows, a .tran file without its "|" header, and a
// .tran file with one point.
TEST_F(CheckResult, ABadFileGivesTheReadersMessage) {
    const struct {
        const char* name;
        std::string text;
        const char* message;
    } cases[] = {
        {"empty.txt", "  title\n  Transient Analysis\n---\nIndex   time            v(out)\n---\n",
         "No transient simulation result file (.txt) found!\n"},
        {"scope.tran", "t v\n0 1\n", "Invalid .tran file ! Verify its syntax.\n"},
        {"one.tran", "|t(ns) v (V)\n0 1\n", "No enough points in the input file to compute the FFT.\n"},
    };
    for (const auto& c : cases) {
        const auto run = check_test::RunCheck({"result", Write(c.name, c.text)});
        EXPECT_EQ(run.code, 1) << c.name;
        EXPECT_EQ(run.out, "") << c.name;
        EXPECT_EQ(run.err, c.message) << c.name;
    }
}

}  // namespace
