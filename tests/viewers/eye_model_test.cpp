// The eye diagram's logic on hand-written listings and raw files and on
// synthetic waveforms: probe choice, columns, clock, fold, saved file, plot
// window, histograms and indicators.
#include "common/test_folder.h"

#include "plot/own_canvas_plot.h"
#include "util/eng_number.h"
#include "util/file_io.h"
#include "viewers/eye_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace {

// A print table as ngspice writes it, one row per sample, values TAB-ended.
std::string Listing(const std::vector<std::string>& columns, const std::vector<std::vector<double>>& rows) {
    std::string t = "  eye\n  Transient Analysis\n----\nIndex   time            ";
    for (const std::string& c : columns) t += c + std::string(c.size() < 16 ? 16 - c.size() : 1, ' ');
    t += "\n----\n";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        t += std::to_string(i) + "\t" + FloatToStrDot(rows[i][0]) + "\t";
        for (std::size_t k = 1; k < rows[i].size(); ++k) t += FloatToStrDot(rows[i][k]) + "\t";
        t += "\n";
    }
    return t;
}

// The 101-sample case: 1 s steps (exact in binary, so the fold's bounds fall on
// samples), data toggling every 10 samples, clock every 5.
std::vector<std::vector<double>> ToggleRows() {
    std::vector<std::vector<double>> rows;
    for (int i = 0; i <= 100; ++i) rows.push_back({double(i), double((i / 10) % 2), double((i / 5) % 2)});
    return rows;
}

const EyeProbe Probe{"4", "5", ""};

TEST(EyeProbeChoice, FirstEnabledProbeIsUsedAndASecondIsReported) {
    EXPECT_FALSE(ChooseEyeProbe({}).Found);
    const EyeProbeChoice one = ChooseEyeProbe({{"1", "2", ""}});
    EXPECT_TRUE(one.Found);
    EXPECT_TRUE(one.Warning.empty());
    const EyeProbeChoice two = ChooseEyeProbe({{"1", "2", ""}, {"3", "4", ""}});
    ASSERT_TRUE(two.Found);
    EXPECT_EQ(two.Probe.DataNode, "1");
    EXPECT_EQ(two.Probe.ClockNode, "2");
    EXPECT_FALSE(two.Warning.empty());
    EXPECT_EQ(EyeSignalText(two.Probe), "V(1)");
}

TEST(EyeColumns, NodeNamesExpressionsAndCutNames) {
    struct Case {
        const char* column;
        const char* node;
        const char* ref;
        bool match;
    };
    const Case cases[] = {
        {"v(12)", "12", "", true},         {"V(12)", "12", "0", true},
        {"v(120)", "12", "", false},       {"v(1)", "12", "", false},
        {"v(12)-v(3)", "12", "3", true},   {"v(12)", "12", "3", false},   {"V(12)-V(3)", "12", "3", true},
        {"v(12)-v(3)", "12", "", false},   {"v(averylongnode", "averylongnodename", "", true},
        {"v(123456789)-v(", "123456789", "42", true}, {"i(v1)", "v1", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EyeColumnMatches(c.column, c.node, c.ref), c.match) << c.column << " " << c.node << " " << c.ref;
}

class EyeFiles : public ::testing::Test {
protected:
    TestFolder folder{"rudevi_eye_"};
};

TEST_F(EyeFiles, ListingCaseFromSamplesToSavedFileAndPlotWindow) {
    const std::string file = folder.Write("eye.txt", Listing({"v(4)", "v(5)"}, ToggleRows()));
    const EyeSamples s = ReadEyeSamples(file, Probe);
    ASSERT_TRUE(s.Found);
    EXPECT_EQ(s.Count(), 101);  // the last line is a sample too

    const EyeClock clk = ExtractEyeClock(s.Time, s.Clock);
    EXPECT_EQ(clk.Min, 0);
    EXPECT_EQ(clk.Max, 1);
    EXPECT_EQ(clk.Period, 10);
    EXPECT_EQ(EyeClockFrequencyText(clk.Period), " 0.0");  // 0.1 Hz in MHz
    EXPECT_EQ(EyeClockFrequencyText(10e-9), "100.0");
    EXPECT_EQ(EyeClockFrequencyText(200e-9), " 5.0");
    EXPECT_EQ(clk.Edges, (std::vector<double>{15, 25, 35, 45, 55, 65, 75, 85}));

    const EyeFold fold = FoldEye(s.Time, s.Data, clk);
    EXPECT_EQ(fold.Traces, 7);               // the last edge starts no trace
    ASSERT_EQ(fold.Points.size(), 140u);     // 20 points a trace: -5 s .. 14 s
    EXPECT_EQ(fold.Points.front().x, -5);    // sample 10, 5 s before the edge at 15 s
    EXPECT_EQ(fold.Points.front().y, 1);
    EXPECT_EQ(fold.Points[20].x, -5);        // the second trace starts again
    EXPECT_EQ(fold.Points.back().x, 14);     // sample 89, 14 s after the edge at 75 s
    EXPECT_EQ(fold.Points.back().y, 0);

    const std::string text = FoldedEyeFileText("board.sch", fold);
    std::istringstream lines(text);
    std::string l1, l2, l3;
    std::getline(lines, l1);
    std::getline(lines, l2);
    std::getline(lines, l3);
    EXPECT_EQ(l1, "Eye Diagram Extracted from: board.sch");
    EXPECT_EQ(l2, "Number of period: 7");
    EXPECT_EQ(l3, "-5 1");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 142);
    EXPECT_EQ(FoldedEyeFileName(folder.Path() + "/eye.dat"), folder.Path() + "/eye.txt");

    const EyeBounds b = FoldBounds(fold.Points);
    const OwnCanvasAxis x = OwnCanvasAutoAxis(b.Min.x, b.Max.x), y = OwnCanvasAutoAxis(b.Min.y, b.Max.y);
    EXPECT_NEAR(x.Min, -6, 1e-12);
    EXPECT_NEAR(x.Max, 14, 1e-12);
    EXPECT_NEAR(x.Step, 2, 1e-12);
    EXPECT_NEAR(y.Min, 0, 1e-12);
    EXPECT_NEAR(y.Max, 1, 1e-12);
    EXPECT_NEAR(y.Step, 0.2, 1e-12);
}

TEST_F(EyeFiles, ColumnsFoundAmongOthersAndTheLastLineKept) {
    std::vector<std::vector<double>> rows;
    for (const auto& r : ToggleRows()) rows.push_back({r[0], 7, r[1], 9, r[2]});
    // Data and clock are expression columns over the reference, apart.
    const std::string file = folder.Write("cols.txt", Listing({"v(1)", "v(4)-v(2)", "v(3)", "v(5)-v(2)"}, rows));
    const EyeSamples s = ReadEyeSamples(file, {"4", "5", "2"});
    ASSERT_TRUE(s.Found);
    ASSERT_EQ(s.Count(), 101);
    EXPECT_EQ(s.Data[10], 1);
    EXPECT_EQ(s.Clock[5], 1);
    EXPECT_EQ(s.Clock[10], 0);
    EXPECT_FALSE(ReadEyeSamples(file, {"4", "5", ""}).Found);  // no plain v(4)

    // A listing whose last data line is its last line; a single one is no waveform.
    const std::string two = folder.Write("two.txt", Listing({"v(4)", "v(5)"}, {{0, 1, 0}, {1, 0, 1}}));
    const EyeSamples both = ReadEyeSamples(two, Probe);
    ASSERT_TRUE(both.Found);
    EXPECT_EQ(both.Count(), 2);
    EXPECT_EQ(both.Clock[1], 1);
    const EyeSamples one = ReadEyeSamples(folder.Write("one.txt", Listing({"v(4)", "v(5)"}, {{0, 1, 0}})), Probe);
    EXPECT_FALSE(one.Found);
    EXPECT_EQ(one.Refusal, "The waveform holds 1 time point: at least two are needed.");
    EXPECT_FALSE(ReadEyeSamples(folder.Path() + "/none.txt", Probe).Found);
}

TEST_F(EyeFiles, RawFileOfMoreThanTheLimitIsReadUpToIt) {
    const int points = EyeMaxPoints + 1;
    std::string t = "Title: * eye.net\nDate: x\nPlotname: Transient Analysis\nFlags: real forward\n";
    t += "No. Variables: 4\nNo. Points: " + std::to_string(points) + "\nOffset: 0\nCommand: LTspice\n";
    // The clock before the data, among other variables.
    t += "Variables:\n\t0\ttime\ttime\n\t1\tV(5)\tvoltage\n\t2\tI(R1)\tdevice_current\n\t3\tV(4)\tvoltage\nValues:\n";
    t.reserve(t.size() + points * 40);
    for (int p = 0; p < points; ++p)
        t += std::to_string(p) + "\t\t" + std::to_string(p) + "e-12\n\t" + std::to_string((p / 5) % 2) +
             "\n\t0.5\n\t" + std::to_string((p / 10) % 2) + "\n";
    const EyeSamples s = ReadEyeSamples(folder.Write("big.raw", t), Probe);
    ASSERT_TRUE(s.Found);
    EXPECT_EQ(s.Count(), EyeMaxPoints);
    EXPECT_EQ(s.Data[10], 1);
    EXPECT_EQ(s.Clock[5], 1);
    EXPECT_EQ(s.Time.back(), (EyeMaxPoints - 1) * 1e-12);
}

// A square clock of period 10 samples between `low` and `high`.
EyeClock SquareClock(double low, double high) {
    std::vector<double> t, c;
    for (int i = 0; i < 200; ++i) t.push_back(i * 1e-9), c.push_back((i / 5) % 2 ? high : low);
    return ExtractEyeClock(t, c);
}

TEST(EyeClockEdges, FoundWhateverTheLowLevel) {
    const double levels[][2] = {{0, 1}, {-1, 1}, {-3.3, -0.1}, {0.5, 3.3}};
    for (const auto& l : levels) {
        const EyeClock c = SquareClock(l[0], l[1]);
        EXPECT_NEAR(c.Period, 10e-9, 1e-18) << l[0];
        ASSERT_FALSE(c.Edges.empty()) << l[0];
        EXPECT_NEAR(c.Edges.front(), 15e-9, 1e-18) << l[0];
        // From 1 period on, while before 199 - 20 ns: the last edge, 185 ns, is found
        // from 176 ns.
        EXPECT_EQ(c.Edges.size(), 18u) << l[0];
    }
    // Equal times around the second rising edge (printed steps finer than the
    // printed digits) leave the period as measured, not NaN.
    std::vector<double> t, c;
    for (int i = 0; i < 200; ++i) t.push_back(i * 1e-9), c.push_back((i / 5) % 2);
    t[14] = t[15] = t[16] = 15e-9;
    const EyeClock equal = ExtractEyeClock(t, c);
    ASSERT_TRUE(equal.HasPeriod);
    EXPECT_NEAR(equal.Period, 10e-9, 1e-18);
    // A flat clock has no period, no edge, no fold.
    const EyeClock flat = ExtractEyeClock({0, 1e-9, 2e-9}, {1, 1, 1});
    EXPECT_FALSE(flat.HasPeriod);
    EXPECT_TRUE(flat.Edges.empty());
    EXPECT_EQ(FoldEye({0, 1e-9, 2e-9}, {0, 1, 0}, flat).Traces, 0);
}

std::vector<Point2DType> Spread(int n) {
    std::vector<Point2DType> p;
    for (int i = 0; i < n; ++i) p.push_back({double(i), double(i % 7)});
    return p;
}

TEST(EyeHistograms, ClassCountsEqualPointsAndMedianRules) {
    const std::pair<int, int> sizes[] = {{1000, 30}, {100000, 51}, {200000, 54}};
    for (const auto& [n, classes] : sizes) {
        const EyeHistogram h = BuildEyeHistogram(Spread(n), EyeAxis::X);
        EXPECT_EQ(h.ClassCount(), classes) << n;
        int classified = 0;
        for (const auto& c : h.Classes) classified += c.Count;
        EXPECT_EQ(classified, n - 1) << n;  // the point at the maximum falls in no class
        EXPECT_EQ(h.Stat.Count, n);
    }
    const EyeHistogram flat = BuildEyeHistogram(std::vector<Point2DType>(10, {2.0, 0.5}), EyeAxis::Y);
    EXPECT_EQ(flat.Width, 0);
    for (const auto& c : flat.Classes) EXPECT_EQ(c.Count, 0);
    EXPECT_EQ(flat.Stat.Min, 0.5);
    EXPECT_EQ(flat.Stat.Max, 0.5);
    EXPECT_EQ(flat.Stat.Mean, 0.5);
    EXPECT_EQ(flat.Stat.StdDev, 0);
    EXPECT_FALSE(std::isnan(flat.Stat.Median));

    struct MedianCase {
        std::vector<int> counts;
        double median;  // class centres are 1, 2, 3, ...
    };
    const MedianCase cases[] = {
        {{1, 2, 2}, 1.5},  // odd N = 5, m = 3 reached exactly in class 2
        {{2, 2, 1}, 2},    // passed in class 2
        {{2, 2}, 2},       // even N = 4, m = 3
        {{3, 1, 1}, 0.5},  // reached exactly in class 1: half its centre
        {{0, 0, 5}, 3},
    };
    for (const MedianCase& c : cases) {
        EyeHistogram h;
        for (std::size_t k = 0; k < c.counts.size(); ++k) {
            h.Classes.push_back({double(k + 1), c.counts[k], 0, 0});
            h.Stat.Count += c.counts[k];
        }
        EXPECT_EQ(HistogramMedian(h), c.median) << c.counts.size() << " classes, N = " << h.Stat.Count;
    }
}

// Samples of a bit pattern through linear transitions of `ramp` samples, with a
// clock of period `bit` samples rising where each bit starts.
struct Waves {
    std::vector<double> t, d, c;
};
Waves BitWaves(const std::string& bits, int bit, int ramp, double low, double high, double step) {
    Waves w;
    for (std::size_t i = 0; i < bits.size() * bit; ++i) {
        const std::size_t b = i / bit, into = i % bit;
        const double now = bits[b] == '1' ? high : low;
        const double before = b == 0 ? now : (bits[b - 1] == '1' ? high : low);
        const double v = int(into) < ramp ? before + (now - before) * double(into) / ramp : now;
        w.t.push_back(i * step);
        w.d.push_back(v);
        w.c.push_back(into < std::size_t(bit / 2) ? 1.0 : 0.0);
    }
    return w;
}

TEST(EyeIndicatorsOf, NoiselessEyeGivesFullHeightAndInfiniteSnr) {
    const Waves w = BitWaves("0110100111001011010011100101101001110010", 20, 4, 0.2, 1.4, 0.1e-9);
    const EyeClock clk = ExtractEyeClock(w.t, w.c);
    ASSERT_NEAR(clk.Period, 2e-9, 1e-15);
    const EyeFold fold = FoldEye(w.t, w.d, clk);
    ASSERT_GT(fold.Traces, 10);
    const EyeIndicators ind = ComputeEyeIndicators(fold.Points, clk.Period, FoldBounds(fold.Points), w.t, w.d);
    ASSERT_TRUE(ind.CrossingsFound);
    ASSERT_TRUE(ind.LevelsFound);
    EXPECT_NEAR(ind.Level0.Mean, 0.2, 1e-12);
    EXPECT_NEAR(ind.Level1.Mean, 1.4, 1e-12);
    EXPECT_NEAR(ind.Amplitude.Mean, 1.2, 1e-12);
    EXPECT_NEAR(ind.Height.Mean, ind.Amplitude.Mean, 1e-12);
    EXPECT_TRUE(std::isinf(ind.SNR.Mean));
    EXPECT_NEAR(ind.CrossLevel.Mean, 0.8, 1e-9);
    EXPECT_NEAR(ind.Width.Mean, clk.Period, 0.05e-9);
    EXPECT_NEAR(ind.JitterPP.Mean, 0, 1e-15);
    EXPECT_NEAR(ind.RiseTime.Mean, 0.3e-9, 1e-15);  // 10 % to 90 % of a 4-step ramp: steps 1 to 4
    EXPECT_NEAR(ind.FallTime.Mean, 0.3e-9, 1e-15);

    const EyeIndicatorTable table = EyeIndicatorTableOf(ind, clk.Period);
    EXPECT_EQ(table.Status, "");
    EXPECT_EQ(table.Cells[8][0], "SNR");
    EXPECT_EQ(table.Cells[8][1], "infinite");
    EXPECT_EQ(table.Cells[1][1], EyePatternText("0.###", 0.2));
    EXPECT_EQ(table.Cells[4][2], "_");
    for (const auto& row : table.Cells)
        for (const std::string& cell : row) EXPECT_EQ(cell.find("nan"), std::string::npos) << cell;
}

TEST(EyeIndicatorsOf, UndefinedResultsShowClearTexts) {
    // A flat eye: no crossing.
    std::vector<Point2DType> flat;
    for (int i = 0; i < 100; ++i) flat.push_back({(i % 20) * 0.1e-9, 0.7});
    const EyeIndicators none = ComputeEyeIndicators(flat, 1e-9, FoldBounds(flat), {}, {});
    EXPECT_FALSE(none.CrossingsFound);
    const EyeIndicatorTable t = EyeIndicatorTableOf(none, 1e-9);
    EXPECT_EQ(t.Status, "Eye crossings have not been detected !");
    for (int r = 1; r < 12; ++r)
        for (int c = 1; c < 5; ++c) EXPECT_EQ(t.Cells[r][c], "") << r << "," << c;
    EXPECT_EQ(t.Cells[0][0], "Indicator");
    EXPECT_EQ(t.Cells[11][0], "Fall time");

    // The width of 2 ns with a 4 ns period, in engineering text and unit intervals.
    EyeIndicators w;
    w.CrossingsFound = true;
    w.Width.Mean = 2e-9;
    w.CrossLevel.Mean = std::nan("");
    const EyeIndicatorTable wt = EyeIndicatorTableOf(w, 4e-9);
    EXPECT_EQ(wt.Cells[5][1], FormatEngValue(2e-9, 2) + " (" + FormatEngValue(0.5, 2) + "UI)");
    EXPECT_EQ(wt.Cells[5][2], "_");
    EXPECT_EQ(wt.Cells[6][1], "undefined");
    EXPECT_EQ(wt.Status, "Zero and One levels have not been detected !");

    const std::pair<double, const char*> texts[] = {{1.23456, "1.235"}, {2.0, "2"}, {-0.0001, "0"},
                                                    {0.5, "0.5"},       {1.0 / 0.0, "infinite"}};
    for (const auto& [v, s] : texts) EXPECT_EQ(EyePatternText("0.###", v), s) << v;
    EXPECT_EQ(EyePatternText("0.##", 33.333), "33.33");
}

}  // namespace
