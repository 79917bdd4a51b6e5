// Runs rudevi-check scan on a small XML scan, an ".izm" copy of it, an XY scan
// and a file that is not there.
#include <gtest/gtest.h>

#include "run_check.h"

namespace {

class CheckScan : public check_test::FolderTest {};

// Two measured points of seven numbers each, on lines ending in CR LF.
const char* const kXml =
    "<EmissionScan><Data><Xstep>1e-3</Xstep><Frequencies><Unit>MHz</Unit><List>100 250.5</List></Frequencies>\r\n"
    "<Measurement><Format>ma</Format><Unit_x>mm</Unit_x><List>\r\n"
    "1 2 0 -40 0 -12.5 90\r\n7 3 0 -20 0 -30 0\r\n</List></Measurement></Data></EmissionScan>\r\n";

TEST_F(CheckScan, PrintsPointsFrequenciesAndEachPlanesMaximum) {
    // MHz values are printed in Hz: 100 becomes 1e+08 and 250.5 becomes 250500000. Each plane line
    // gives its frequency, the largest value and that point's two coordinates; at 100 MHz, -20 at
    // (7,3) beats -40 at (1,2).
    const std::string expected = "points 2\nfrequencies 1e+08 250500000\n1e+08 -20 7 3\n250500000 -12.5 1 2\n";
    // The ".izm" name with the same XML text must give the same output.
    for (const char* name : {"a.xml", "a.izm"}) {
        const auto run = check_test::RunCheck({"scan", Write(name, kXml)});
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.out, expected) << name;
    }
    // The third line "2 2 1m hx 5e7" comes before two rows of two values, which makes 4 points at
    // 5e+07 Hz; the largest value, -1, is reported with 2 1.
    const auto xy = check_test::RunCheck({"scan", Write("b.xy", "t1\nt2\n2 2 1m hx 5e7\n-3 -1\n-2 -9\n")});
    EXPECT_EQ(xy.code, 0) << xy.err;
    EXPECT_EQ(xy.out, "points 4\nfrequencies 5e+07\n5e+07 -1 2 1\n");
}

TEST_F(CheckScan, ReportsTheReadersMessage) {
    const auto missing = check_test::RunCheck({"scan", Folder() + "/none.xml"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.out, "Cannot open " + Folder() + "/none.xml\n");
    // The third line says 2 by 1, and the second value, "x", is not a number. Reader messages here
    // go to standard output.
    const auto bad = check_test::RunCheck({"scan", Write("c.xy", "t1\nt2\n2 1 1m hx 5e7\n-3 x\n")});
    EXPECT_EQ(bad.code, 1);
    EXPECT_EQ(bad.out, "XY file : value 2 is not a number: x\n");
}

}  // namespace
