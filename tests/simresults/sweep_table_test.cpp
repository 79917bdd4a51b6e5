// The print tables of parametric runs and the tabulated measurements.
#include "common/test_folder.h"
#include "simresults/result_readers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const ResultLimits Viewer{16, 50000};

std::string Table(const std::string& header, const std::string& rows) {
    return "  title\n  analysis\n----\nIndex   " + header + "\n----\n" + rows;
}

// Sweep value real (ngspice) or a complex pair (WinSPICE), told per row; the last
// line without its end of line is still a row; complex variables give magnitudes.
TEST(SweepTxtSimuFile, ReadsRealAndComplexSweepValuesPerRow) {
    TestFolder dir("sweeptable");
    struct Case {
        const char* name;
        std::string text;
        std::vector<double> x, v1, v2;
    };
    const Case cases[] = {
        {"ngspice tran, last line kept", Table("time  v(out)  v(in)", "0\t0.0\t1.0\t2.0\t\n1\t1e-3\t3.0\t4.0"),
         {0, 1e-3}, {1, 3}, {2, 4}},
        {"winspice ac pair", Table("frequency  V(2)  V(3)", "0\t1.0e+01,\t0.0e+00\t5\t6\n1\t2.0e+01,\t0.0\t7\t8\n"),
         {10, 20}, {5, 7}, {6, 8}},
        {"ngspice complex variables", Table("frequency  v(out)  v(in)", "0\t1e1\t3,\t-4\t1,\t0\n"), {10}, {5}, {1}},
        {"second block ends the table", Table("v-sweep  a  b", "0 1 2 3\n1 2 4 6\n\f\n  t\n  a\n--\nIndex v-sweep c\n--\n0 1 9\n"),
         {1, 2}, {2, 4}, {3, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SimResult r = ReadSweepTxtSimuFile(dir.Write("r.txt", c.text), Viewer);
        ASSERT_TRUE(r.Read());
        ASSERT_EQ(r.NbSignals(), 2);
        EXPECT_EQ(r.Time, c.x);
        EXPECT_EQ(r.Signals[0].Values, c.v1);
        EXPECT_EQ(r.Signals[1].Values, c.v2);
    }
}

// Rows past the caller's bound are noted with the sweep value of the first
// block's last row, past page breaks and repeated headers, before the next block.
TEST(SweepTxtSimuFile, NotesTheRowsPastTheBoundAndWhereTheyEnd) {
    TestFolder dir("sweeptable");
    const std::string rows = "0\t1\t5\n1\t2\t6\n2\t3\t7\n\f\n  t\n--\nIndex time v\n--\n3\t4\t8\n4\t5.5\t9\n";
    const std::string next = "\f\n  t\n--\nIndex time w\n--\n0\t1\t0\n1\t99\t0\n";
    const struct {
        std::string text;
        int bound;
        bool leftOut;
        double end;  // not a number: none
    } cases[] = {
        {rows, 5, false, std::nan("")},
        {rows, 2, true, 5.5},
        {rows + next, 4, true, 5.5},
        {rows + "5", 2, true, std::nan("")},  // cut after its index
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bound);
        const SimResult r = ReadSweepTxtSimuFile(dir.Write("r.txt", Table("time  v", c.text)), {16, c.bound});
        ASSERT_EQ(r.NbPt(), c.bound);
        EXPECT_EQ(r.PointsLeftOut, c.leftOut);
        if (std::isnan(c.end)) EXPECT_TRUE(std::isnan(r.FileEndTime)) << r.FileEndTime;
        else EXPECT_EQ(r.FileEndTime, c.end);
    }
}

TEST(SweepTxtSimuFile, KeepsSixteenOfTwentyNamesAndTheirValues) {
    TestFolder dir("sweeptable");
    std::string header = "time", row = "0\t1";
    for (int i = 1; i <= 20; ++i) {
        header += " v" + std::to_string(i);
        row += "\t" + std::to_string(i);
    }
    const SimResult r = ReadSweepTxtSimuFile(dir.Write("r.txt", Table(header, row + "\n")), Viewer);
    ASSERT_EQ(r.NbSignals(), 16);
    EXPECT_EQ(r.Signals[15].Name, "v16");
    EXPECT_EQ(r.Signals[15].Values, std::vector<double>{16});
    EXPECT_EQ(ReadSweepTxtSimuFile(dir.Path() + "/none.txt", Viewer).Status, ResultStatus::Missing);
}

// Column names from the last line before the data, "Meas_" + number beyond
// them; the last line is a row; a single-field row makes the table invalid.
TEST(TabFile, NamesColumnsAndKeepsTheLastRow) {
    TestFolder dir("tabfile");
    struct Case {
        const char* name;
        std::string text;
        bool valid;
        std::vector<std::string> names;
        std::vector<double> x, last;
    };
    const Case cases[] = {
        {"header of three titles", "note\nF\tA\tB\n1\t2\t3\n4\t5\t6", true, {"A", "B"}, {1, 4}, {3, 6}},
        {"four fields after three titles", "F\tA\tB\n1\t2\t3\t7\n", true, {"A", "B", "Meas_3"}, {1}, {7}},
        {"no header, tab runs", "1\t\t2\t3\n4\t5\t6\n", true, {"Meas_1", "Meas_2"}, {1, 4}, {3, 6}},
        {"single field row", "F\tA\n1\t2\n3\n", false, {}, {}, {}},
        {"no data line", "F\tA\n", false, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TabTable t = ReadTabFile(dir.Write("m.tab", c.text), Viewer);
        EXPECT_TRUE(t.Found);
        EXPECT_EQ(t.Valid, c.valid);
        EXPECT_EQ(t.Names, c.names);
        EXPECT_EQ(t.X, c.x);
        if (c.valid) {
            EXPECT_EQ(t.Columns.back(), c.last);
        }
    }
}

}  // namespace
