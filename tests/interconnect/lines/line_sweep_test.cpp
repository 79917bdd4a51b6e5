// Sweeps of one line input and the two text reports: spacing of the points,
// points that the line refuses, and the reports line for line.
#include "interconnect/lines/line_sweep.h"

#include "common/test_folder.h"
#include "util/clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Scans slots 1 to 40 of a one-based name list for an exact match and returns that slot; slot 0 is
// never examined, so 0 is what an absent key yields.
int IndexOf(const std::string* list, const std::string& key) {
    for (int i = 1; i <= 40; ++i)
        if (list[i] == key) return i;
    return 0;
}

// A microstrip with its lists filled and a sweep of `inKey` recording `outKey`.
rlcgLine SweptLine(LineName kind, const char* inKey, const char* outKey, double lo, double hi, int count,
                   bool logarithmic = false) {
    rlcgLine line;
    line.LineType = kind;
    // Both lists are filled for the kind before the chosen slots are looked up, since IndexOf
    // finds a key only in a filled list.
    line.FillListParamIn(kind);
    line.FillListParamOut(kind);
    line.SetParamInChosen(IndexOf(line.ListParamIn, inKey));
    line.SetParamOutChosen(IndexOf(line.ListParamOut, outKey));
    line.SetSweepParamMin(lo);
    line.SetSweepParamMax(hi);
    line.SetSweepParamNbPts(count);
    // Without this call, the points are spaced linearly.
    if (logarithmic) line.SetSweepParamLog();
    return line;
}

struct SpacingCase {
    double lo, hi;
    int count;
    bool logarithmic;
    std::vector<double> x;
};

TEST(LineSweep, PointsStartAtMinimumAndEndAtMaximum) {
    // Linear: 1e-4 to 2e-4 in 3 points steps by (2e-4 - 1e-4) / 2 = 5e-5. Logarithmic: 1e-5 to
    // 1e-3 in 3 points multiplies by (1e-3 / 1e-5)^(1/2) = 10. A single point is the minimum under
    // both spacings.
    const SpacingCase cases[] = {
        {1e-4, 2e-4, 3, false, {1e-4, 1.5e-4, 2e-4}},
        {1e-5, 1e-3, 3, true, {1e-5, 1e-4, 1e-3}},
        {3e-4, 9e-4, 1, false, {3e-4}},
        {3e-4, 9e-4, 1, true, {3e-4}},
    };
    for (const SpacingCase& c : cases) {
        rlcgLine line = SweptLine(Microstrip, "W", "Zc", c.lo, c.hi, c.count, c.logarithmic);
        std::string message;
        ASSERT_TRUE(LaunchParamAnalysis(line, message)) << message;
        for (std::size_t i = 0; i < c.x.size(); ++i) {
            // Results are one-based, hence i + 1, and the tolerance is relative to the expected
            // abscissa.
            EXPECT_NEAR(line.ResuAnalyseParam[i + 1].x, c.x[i], c.x[i] * 1e-12);
            EXPECT_TRUE(std::isfinite(line.ResuAnalyseParam[i + 1].y));
        }
        // Width keeps its nominal 1 mm after the sweep, so each swept value must be set on a copy
        // rather than on this line.
        EXPECT_EQ(line.Width, 1e-3) << "the sweep works on copies";
    }
}

// A refused value marks its point and says so; the points after it are computed
// from their own values again (a latched failure used to repeat the last good
// result for every later point).
TEST(LineSweep, RefusedValueIsMarkedAndLaterPointsAreComputed) {
    // Three linear points from -1e-4 to 1e-3 step by 5.5e-4: -1e-4 (refused), 4.5e-4, and 1e-3,
    // the default width, whose impedance is 19.92207 ohms.
    rlcgLine line = SweptLine(Microstrip, "W", "Zc", -1e-4, 1e-3, 3);
    std::string message;
    // One refused point makes the whole analysis report false, yet the other points are still
    // filled.
    EXPECT_FALSE(LaunchParamAnalysis(line, message));
    EXPECT_NE(message.find("W = -0.0001"), std::string::npos) << message;
    EXPECT_NE(message.find("must be greater than zero"), std::string::npos) << message;
    EXPECT_TRUE(std::isnan(line.ResuAnalyseParam[1].y));
    EXPECT_NEAR(line.ResuAnalyseParam[3].y, 19.92207, 1e-4);
    // The middle point is narrower than 1 mm, so its impedance must lie well above the last one's
    // rather than repeat it.
    EXPECT_GT(line.ResuAnalyseParam[2].y, line.ResuAnalyseParam[3].y + 1.0);
}

// Counts of 101 and 0 fall outside 1 to 100, a logarithmic sweep that starts at 0 does not have
// both ends of the same sign, and the stripline has no model; each must be refused before any
// point is written.
TEST(LineSweep, SettingsThatCannotBeSweptStoreNothing) {
    struct Case {
        LineName kind;
        double lo, hi;
        int count;
        bool logarithmic;
        const char* message;
    } cases[] = {
        {EdgeCoupledStrip, 1e-4, 1e-3, 3, false, "model not available"},
        {Microstrip, 1e-4, 1e-3, 101, false, "between 1 and 100"},
        {Microstrip, 1e-4, 1e-3, 0, false, "between 1 and 100"},
        {Microstrip, 0, 1e-3, 3, true, "same sign"},
    };
    for (const Case& c : cases) {
        rlcgLine line = SweptLine(c.kind, "W", "Zc", c.lo, c.hi, c.count, c.logarithmic);
        // A sentinel in the first result slot shows that a refused setting writes no point at all.
        line.ResuAnalyseParam[1] = {7, 7};
        std::string message;
        EXPECT_FALSE(LaunchParamAnalysis(line, message));
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        EXPECT_EQ(line.ResuAnalyseParam[1].y, 7);
    }
}

class LineReports : public ::testing::Test {
protected:
    // The clock is pinned so the report's date line is fixed; TearDown hands back an empty source.
    void SetUp() override { SetNowDateTimeSource([] { return std::string("14/12/2026 10:20:30"); }); }
    void TearDown() override { SetNowDateTimeSource({}); }
    TestFolder folder_{"line_reports"};
};

// The widths 0.1 mm and 1 mm give the microstrip's known impedances 76.42159
// and 19.92207 ohms.
TEST_F(LineReports, MicrostripWidthSweepReport) {
    // With two points, the sweep gives exactly the minimum and the maximum, 0.1 mm and 1 mm.
    rlcgLine line = SweptLine(Microstrip, "W", "Zc", 1e-4, 1e-3, 2);
    std::string message;
    ASSERT_TRUE(LaunchParamAnalysis(line, message)) << message;
    const std::string path = folder_.Path() + "/sweep.txt";
    ASSERT_TRUE(SaveParamAnalysisResult(line, path, "txt"));
    // The header lists the nominal line rather than the swept values, followed by one row of x, y
    // and a trailing space per point, at fifteen significant digits.
    EXPECT_EQ(TestFolder::Read(path),
              "||Rudevi 2.9 - Extraction of interconnect parameters - Parametric analysis\n"
              "||14/12/2026 10:20:30\n"
              " \n"
              "Nominal geometrical parameters of the line (dimensions in meters):\n"
              "Line type: Microstripline\n"
              "Trace width: 0.001\n"
              "Trace thickness: 3.5E-5\n"
              "Height: 0.00015\n"
              "Trace length: 0.001\n"
              "\tepsr: 4.5\n"
              "\tMetal conductivity: 58000000 S/m\n"
              "\tLoss tangent: 0.01\n"
              "\tFrequency: 100000000 Hz\n"
              " \n"
              "Parametric analysis:\n"
              "Swept input parameter:W\n"
              "Output parameter:Zc\n"
              "Sweep 2 points from 0.0001 to 0.001\n"
              "0.0001 76.4215915103934 \n"
              "0.001 19.9220723264735 \n");
    // Only the txt format is written; an empty or csv format is refused and leaves no file behind.
    EXPECT_FALSE(SaveParamAnalysisResult(line, folder_.Path() + "/other.txt", ""));
    EXPECT_FALSE(SaveParamAnalysisResult(line, folder_.Path() + "/other.csv", "csv"));
    EXPECT_FALSE(FileExists(folder_.Path() + "/other.txt"));
    EXPECT_FALSE(FileExists(folder_.Path() + "/other.csv"));
}

struct ReportCase {
    LineName kind;
    std::vector<std::string> present;  // lines that must stand in the file
    const char* lastLine;
};

TEST_F(LineReports, ComputedParametersByKind) {
    const ReportCase cases[] = {
        {Microstrip, {"Trace width: 0.001", "Zc = 19.9220", "Velocity = "}, "Tp = "},
        {Via,
         {"Via radius: ", "Via height: ", "Via plating thickness: ", "Antipad radius: ", "Plane thickness: "},
         "Skin depth (f = "},
        {EdgeCoupledMicrostrip, {"K = ", "Velocity = ", "Velocity odd mode = ", "Tp_PUL even = "}, "Tp_PUL even = "},
    };
    for (const ReportCase& c : cases) {
        rlcgLine line;
        line.LineType = c.kind;
        line.ExtractRLCGParam(c.kind);
        // The kind's number keeps each case in its own file.
        const std::string path = folder_.Path() + "/param" + std::to_string(c.kind) + ".txt";
        ASSERT_TRUE(SaveComputedParam(line, path, "txt"));
        const std::string text = TestFolder::Read(path);
        // rfind from position 0 matches only at the start, so this checks that the two header
        // lines open the file.
        EXPECT_EQ(text.rfind("||Rudevi 2.9 - Extraction of interconnect parameters\n||14/12/2026 10:20:30\n", 0), 0u);
        for (const std::string& line : c.present) EXPECT_NE(text.find(line), std::string::npos) << line;
        // The file ends in a newline, so searching back from the character before it finds the
        // newline that opens the last line.
        const std::size_t last = text.rfind('\n', text.size() - 2);
        EXPECT_EQ(text.compare(last + 1, std::string(c.lastLine).size(), c.lastLine), 0) << text;
        if (c.kind == EdgeCoupledMicrostrip) {
            // The substring starts at the newline before the K line, so from offset 5 on it holds
            // only the value; a space there would mean a unit follows.
            const std::size_t k = text.find("\nK = ");
            EXPECT_EQ(text.substr(k, text.find('\n', k + 1) - k).find(' ', 5), std::string::npos) << "K has no unit";
        }
    }
}

}  // namespace
