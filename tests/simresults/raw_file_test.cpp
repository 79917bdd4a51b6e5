// The raw-file reader on hand-written files in the LTspice ASCII layout.
#include "common/test_folder.h"

#include "simresults/result_readers.h"
#include "util/errors.h"

#include <gtest/gtest.h>

namespace {

// A raw file of `variables` variables (time first, then V(n1), I(R2), V(n3) ...)
// holding `held` points while announcing `announced`; value k of point p is p + k/10.
std::string RawFile(int variables, int held, const std::string& announced, const std::string& extra = "") {
    // Four header lines that every case shares. The plot name marks a transient run.
    std::string t = "Title: * test.net\nDate: Sun Dec 13 2026\nPlotname: Transient Analysis\nFlags: real forward\n";
    // The point count is written as given text, so a case can put blanks inside it or announce
    // more points than it holds.
    t += "No. Variables: " + std::to_string(variables) + "\nNo. Points: " + announced + "\n";
    t += "Offset:   0.0000000000000000e+000\nCommand: Linear Technology Corporation LTspice XVII\n";
    // Any extra header lines, such as Backannotation, go just before the variable list.
    t += extra + "Variables:\n\t0\ttime\ttime\n";
    // Odd k gives a voltage V(nk), even k a current I(Rk). With 3 variables this gives V(n1) and
    // I(R2).
    for (int k = 1; k < variables; ++k)
        t += "\t" + std::to_string(k) + (k % 2 ? "\tV(n" : "\tI(R") + std::to_string(k) + ")\t" +
             (k % 2 ? "voltage" : "device_current") + "\n";
    t += "Values:\n";
    // Point p writes its index, two TABs and time p nanoseconds. Then it writes one line per
    // variable holding "p.k", so point 3, variable 2 holds 3.2.
    for (int p = 0; p < held; ++p) {
        t += std::to_string(p) + "\t\t" + std::to_string(p) + ".000000000000000e-009\n";
        for (int k = 1; k < variables; ++k) t += "\t" + std::to_string(p) + "." + std::to_string(k) + "e+000\n";
    }
    return t;
}

class RawReader : public ::testing::Test {
protected:
    TestFolder folder{"rudevi_raw_file_"};
    SimResult Read(const std::string& text, const ReadOptions& options = TransientWindowOptions()) {
        return ReadTranRawSimuFile(folder.Write("t.raw", text), options);
    }
};

// The Backannotation lines must not disturb the header. Sample(1, 3) pairs point 3's time, 3e-9,
// with I(R2)'s value 3.2.
TEST_F(RawReader, SignalsNamesKindsAndSamples) {
    const SimResult r = Read(RawFile(3, 4, "4", "Backannotation: u1 1 2\nBackannotation: u2 3 4\n"));
    ASSERT_TRUE(r.Read()) << r.Message;
    ASSERT_EQ(r.NbSignals(), 2);
    EXPECT_EQ(r.Signals[0].Name, "V(n1)");
    EXPECT_EQ(r.Signals[0].Kind, SignalKind::Voltage);
    EXPECT_EQ(r.Signals[1].Name, "I(R2)");
    EXPECT_EQ(r.Signals[1].Kind, SignalKind::Current);
    ASSERT_EQ(r.NbPt(), 4);
    EXPECT_DOUBLE_EQ(r.Sample(1, 3).x, 3e-9);
    EXPECT_DOUBLE_EQ(r.Sample(1, 3).y, 3.2);
}

TEST_F(RawReader, CountsAndLimits) {
    const struct {
        const char* what;
        int variables, held;
        std::string announced;
        ResultLimits limits;
        int signals, points;
        bool leftOut;  // the file holds points beyond the limit
    } cases[] = {
        // Eight variables: five signals, two value lines of each point skipped.
        {"eight variables", 8, 3, "3", {5, 200000}, 5, 3, false},
        {"time only", 1, 3, "3", {5, 200000}, 0, 3, false},
        {"blanks inside the count", 2, 1024, "  1 024", {5, 200000}, 1, 1024, false},
        {"more points announced than the limit", 2, 6, "6", {5, 4}, 1, 4, true},
        {"as many points as the limit", 2, 4, "4", {5, 4}, 1, 4, false},
        {"more announced than the limit, as many held", 2, 4, "6", {5, 4}, 1, 4, false},
        {"a file cut inside its last point", 4, 5, "5", {5, 200000}, 3, 5, false},
        {"fewer points held than announced", 2, 3, "9", {5, 200000}, 1, 3, false},
    };
    for (const auto& c : cases) {
        std::string text = RawFile(c.variables, c.held, c.announced);
        // The "cut" case adds point 5 with its time and only one of its three values. The expected
        // count of 5 shows the unfinished point is dropped without setting PointsLeftOut.
        if (std::string(c.what).find("cut") != std::string::npos) text += "5\t\t5e-9\n\t5.1\n";
        const SimResult r = Read(text, ReadOptions{c.limits, true});
        ASSERT_TRUE(r.Read()) << c.what;
        EXPECT_EQ(r.NbSignals(), c.signals) << c.what;
        ASSERT_EQ(r.NbPt(), c.points) << c.what;
        EXPECT_EQ(r.PointsLeftOut, c.leftOut) << c.what;
        if (c.signals > 0) {
            // Expected value of the last signal at the last point. For eight variables that is 2 +
            // 5/10 = 2.5, from V(n5) at point 2.
            EXPECT_DOUBLE_EQ(r.Signals.back().Values.back(), c.points - 1 + c.signals / 10.0) << c.what;
        }
    }
}

TEST_F(RawReader, RefusedFiles) {
    const std::string good = RawFile(2, 2, "2");
    // Copies the good two-point file and replaces the first occurrence of `from`, breaking one
    // thing at a time.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    const struct {
        const char* what;
        std::string text;
        ResultStatus status;
    } cases[] = {
        {"no point announced", RawFile(2, 0, "0"), ResultStatus::NoData},
        {"no point held", RawFile(2, 0, "3"), ResultStatus::NoData},
        {"an AC plot", replaced("Plotname: Transient", "Plotname: AC Analysis"), ResultStatus::NotValid},
        {"no title", replaced("Title:", "Titel:"), ResultStatus::NotValid},
        {"an empty point count", replaced("No. Points: 2", "No. Points:  "), ResultStatus::NotValid},
        {"no variable list", replaced("Variables:\n\t0", "Vars:\n\t0"), ResultStatus::NotValid},
        {"frequency first", replaced("\t0\ttime\ttime", "\t0\tfrequency\tfrequency"), ResultStatus::NotValid},
        {"no values line", replaced("Values:", "Data:"), ResultStatus::NotValid},
    };
    // Every refusal gives the same message and no points. Only the status tells NoData from
    // NotValid.
    for (const auto& c : cases) {
        const SimResult r = Read(c.text);
        EXPECT_EQ(r.Status, c.status) << c.what;
        EXPECT_EQ(r.Message, "No transient simulation result file (.txt) found!") << c.what;
        EXPECT_EQ(r.NbPt(), 0) << c.what;
    }
    // A variable count that is not a number throws, unlike the refusals above, which return a
    // status.
    EXPECT_THROW(Read(replaced("No. Variables: 2", "No. Variables: two")), ConversionError);
    EXPECT_EQ(ReadTranRawSimuFile(folder.Path() + "/none.raw").Status, ResultStatus::Missing);
}

// The two-byte mark and a zero byte after each ASCII byte give the UTF-16 little-endian text the
// reader must accept. Names and points come back as in the ASCII file.
TEST_F(RawReader, Utf16File) {
    const std::string ascii = RawFile(2, 3, "3");
    std::string wide = "\xFF\xFE";
    for (char c : ascii) wide += std::string{c, '\0'};
    const SimResult r = Read(wide);
    ASSERT_TRUE(r.Read()) << r.Message;
    EXPECT_EQ(r.Signals[0].Name, "V(n1)");
    EXPECT_EQ(r.NbPt(), 3);
}

}  // namespace
