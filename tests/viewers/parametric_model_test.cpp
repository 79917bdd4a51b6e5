// The parametric viewer's logic: the profile as the sweep writer writes it, the
// lookup of combinations, automatic bounds, grid labels and the saved table.
#include "common/test_folder.h"
#include "sweep_fixture.h"
#include "spice/parametric/parametric_values.h"
#include "util/eng_number.h"
#include "util/file_io.h"
#include "viewers/parametric_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Two parameters: R1 linear by count (1k .. 3k, 3 values), C1 logarithmic by
// decade (1n .. 100n, 1 per decade), written by the sweep writer.
ParametricState TwoParameterSweep() {
    ParametricState st;
    // Parameters go into slots 1 and 2 of SweepParams, matching this count of 2.
    st.ParamSweepCount = 2;
    // Three values by count from 1k to 3k give 1000, 2000 and 3000, as the round trip below
    // expects.
    SetSweepParameter(st, 1, "R1", "resistance", SweepLinNb, 1e3, 3e3, 3);
    // One value per decade from 1n to 100n gives three values; the test checks only their count
    // and the last one.
    SetSweepParameter(st, 2, "C1", "capacitance", SweepLogDec, 1e-9, 1e-7, 1);
    return st;
}

// Each test writes its profile lines to rc.par in a fresh folder and reads that file back, so the
// viewer's reader sees exactly the text that was written.
class ParametricProfile : public ::testing::Test {
protected:
    TestFolder dir{"parprofile"};
    std::string Write(const std::vector<std::string>& lines) {
        const std::string path = dir.Path() + "/rc.par";
        WriteTextLinesAtomic(path, lines);
        return path;
    }
};

TEST_F(ParametricProfile, RoundTripsTheSweepWriter) {
    const ParametricState st = TwoParameterSweep();
    // ParFileLines produces the profile for rc.sch and the analysis and ReadViewerParFile parses
    // it, so the whole write-then-read path is exercised.
    const ParSweepFile par = ReadViewerParFile(Write(ParFileLines(st, dir.Path() + "/rc.sch", ".TRAN 1u 1m")));
    ASSERT_EQ(par.NbParam, 2);
    // Only the analysis keyword is kept, in the case it was written in; the file-limit test shows
    // the same for ".ac".
    EXPECT_EQ(par.SimuAnalysis, ".TRAN");
    // Each caption joins the component name and the parameter name with " / ".
    EXPECT_EQ(par.Params[0].Caption, "R1 / resistance");
    EXPECT_EQ(par.Params[1].Caption, "C1 / capacitance");
    // Values are held as text printed by FloatToStrDot, so 1e3 reads back as "1000".
    EXPECT_EQ(par.Params[0].Values, (std::vector<std::string>{"1000", "2000", "3000"}));
    ASSERT_EQ(par.Params[1].Values.size(), 3u);
    EXPECT_EQ(par.Params[1].Values.back(), FloatToStrDot(1e-7));
    // Three values by three values give nine combinations, one result file each.
    ASSERT_EQ(par.Simu.size(), 9u);
    // Every pair of listed values finds its own file.
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) {
            // FindCombination takes one value text per parameter, in parameter order, and returns
            // an index into Simu or -1.
            const int k = FindCombination(par, {par.Params[0].Values[a], par.Params[1].Values[b]});
            ASSERT_GE(k, 0) << a << " " << b;
            // Result files carry the schematic's name, then each parameter's name with the 1-based
            // index of its value, so a = 1, b = 2 expects rc_R1_2_C1_3.txt.
            EXPECT_EQ(par.Simu[k].FileName, dir.Path() + "/rc_R1_" + std::to_string(a + 1) + "_C1_" +
                                                std::to_string(b + 1) + ".txt");
        }
    // The legend is the signal name followed by caption=value and a space for each parameter, in
    // parameter order.
    const std::string legend = CurveLegend("v(2)", par, {"2000", par.Params[1].Values[1]});
    EXPECT_EQ(legend, "v(2) R1 / resistance=2000 C1 / capacitance=" + par.Params[1].Values[1] + " ");
    // A value off in its last digit, or not in the sweep at all, finds nothing.
    EXPECT_EQ(FindCombination(par, {"2000.0000000001", par.Params[1].Values[0]}), -1);
    EXPECT_EQ(FindCombination(par, {"4000", par.Params[1].Values[0]}), -1);
}

// Logarithmic sweeps over picofarads, written by the sweep writer and read by
// the viewer: its lists come from the profile's bounds as written, so each
// listed value finds its combination and every result file is reachable.
TEST_F(ParametricProfile, EveryFileOfALogSweepIsReachable) {
    // Each case gives the log sweep's bounds and points per decade, the entries the viewer's list
    // must start with, and its last entry.
    struct Case {
        double start, stop, perDecade;
        std::vector<std::string> first;  // the list's first entries
        std::string last;
    };
    // In these cases the list starts at the decade at or below the start and ends at the decade at
    // or above the stop: 2p .. 200p lists 1E-12 first and 1E-9 last; at 10 per decade the second
    // entry is 1E-12 times 10 to the power 0.1.
    const Case cases[] = {
        {1e-12, 1e-10, 1, {"1E-12", "1E-11", "1E-10"}, "1E-10"},
        {2e-12, 2e-10, 1, {"1E-12", "1E-11", "1E-10"}, "1E-9"},
        {1e-12, 1e-10, 10, {"1E-12", FloatToStrDot(1e-12 * std::pow(10.0L, 0.1L))}, "1E-10"},
        {2e-12, 2e-10, 3, {"1E-12"}, "1E-9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " .. " << c.stop << " by " << c.perDecade);
        ParametricState st;
        st.ParamSweepCount = 2;
        // The log sweep is the first parameter, so it becomes Params[0] in the viewer and supplies
        // the first value of each lookup.
        SetSweepParameter(st, 1, "C1", "capacitance", SweepLogDec, c.start, c.stop, c.perDecade);
        SetSweepParameter(st, 2, "R1", "resistance", SweepLinNb, 1e3, 2e3, 2);
        const ParSweepFile par = ReadViewerParFile(Write(ParFileLines(st, dir.Path() + "/rc.sch", ".tran 1n 1u")));
        ASSERT_EQ(par.NbParam, 2);
        // The writer keeps its values from value[1] on, NbVal of them; this list must be that same
        // sequence, which is why every lookup below can succeed.
        const std::vector<std::string>& list = par.Params[0].Values;
        ASSERT_GE(list.size(), c.first.size());
        EXPECT_EQ(std::vector<std::string>(list.begin(), list.begin() + c.first.size()), c.first);
        EXPECT_EQ(list.back(), c.last);
        // The lists hold what the writer swept, and the choice the window opens on is found.
        EXPECT_EQ(list, std::vector<std::string>(st.SweepParams[1].value.begin() + 1,
                                                 st.SweepParams[1].value.begin() + 1 + st.SweepParams[1].NbVal));
        // The first C1 value with R1 at 1000 is combination 0, the choice the window opens on.
        EXPECT_EQ(FindCombination(par, {list[0], "1000"}), 0);
        // Marking each index found shows that the value lists, crossed with R1's two values, reach
        // every result file with none left out.
        std::vector<bool> reached(par.Simu.size());
        for (const std::string& v : list)
            for (const char* r : {"1000", "2000"}) {
                const int k = FindCombination(par, {v, r});
                ASSERT_GE(k, 0) << v << " " << r;
                reached[k] = true;
            }
        EXPECT_EQ(std::count(reached.begin(), reached.end(), true), static_cast<long>(par.Simu.size()));
    }
}

// Each case gives a sweep type, its bounds and its count, step or per-decade value, and the list
// the viewer must compute; a start equal to the stop with a count of 1 gives one value, and a type
// not handled here gives an empty list.
TEST(ParametricValues, ListsEachSweepType) {
    struct Case {
        const char* type;
        double start, stop, value;
        std::vector<std::string> values;
    };
    const Case cases[] = {
        {SweepLinNb, 1e-6, 5e-6, 5, {"1E-6", "2E-6", "3E-6", "4E-6", "5E-6"}},
        {SweepLinStep, 1e-6, 5e-6, 1e-6, {"1E-6", "2E-6", "3E-6", "4E-6", "5E-6"}},
        {SweepLogDec, 1, 1000, 1, {"1", "10", "100", "1000"}},
        {SweepLinNb, 7, 7, 1, {"7"}},
        {"Random Sweep - Nb", 1, 2, 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        std::vector<std::string> want;
        // Expected values go through ParseEngValue and FloatToStrDot so they match the viewer's
        // printing: "1E-6" is compared as FloatToStrDot(1e-6).
        for (const std::string& v : c.values) want.push_back(FloatToStrDot(ParseEngValue(v)));
        EXPECT_EQ(ViewerSweepValues(c.type, c.start, c.stop, c.value), want);
    }
}

TEST_F(ParametricProfile, RefusesMoreThanFiveParametersAndStopsAtAThousandFiles) {
    // A minimal profile of two header lines, the parameter count and the analysis, then one PARAM
    // and SWEEP pair per parameter; six pairs exceed the limit.
    std::vector<std::string> lines = {"From", "Assoc", "NBPARAM(6)", "SIMU(.tran 1n 1u)"};
    for (int k = 0; k < 6; ++k) lines.insert(lines.end(), {"PARAM(R1;r)", "SWEEP(1;2;Lin Sweep - Nb;2)"});
    const ParSweepFile six = ReadViewerParFile(Write(lines));
    // Past five parameters nothing is read and Refusal holds TooManyParamsMessage.
    EXPECT_EQ(six.NbParam, 0);
    EXPECT_EQ(six.Refusal, TooManyParamsMessage);

    lines = {"From", "Assoc", "NBPARAM(1)", "SIMU(.ac dec 10 1 1k)", "PARAM(R1;r)", "SWEEP(1;2;Lin Sweep - Nb;2)"};
    // 1001 file lines are offered; only the first 1000, f0 .. f999, are kept, and TooManyFiles
    // flags the cut.
    for (int i = 0; i < 1001; ++i) lines.push_back("FILEPARAM(1;f" + std::to_string(i) + ".txt)");
    const ParSweepFile many = ReadViewerParFile(Write(lines));
    EXPECT_EQ(many.SimuAnalysis, ".ac");
    EXPECT_EQ(many.Simu.size(), 1000u);
    EXPECT_TRUE(many.TooManyFiles);
    EXPECT_EQ(many.Simu.back().FileName, "f999.txt");
}

// The minimum is rounded down and the maximum up (never cutting data off).
TEST(ParametricPlot, AutomaticBoundsEncloseTheData) {
    struct Case {
        double lo, hi, min, max;
    };
    // 3.2 .. 7.6 gives 3 .. 10 and mirrors to -10 .. -3 for negative data; a flat value v gets v
    // plus or minus 10 % of |v|, so 2 gives 1.8 .. 2.2 and -5 gives -5.5 .. -4.5; a flat zero gets
    // -1 .. 1.
    const Case cases[] = {{3.2, 7.6, 3, 10},   {-0.25, 0.25, -0.3, 0.3}, {2, 2, 1.8, 2.2},   {0, 0, -1, 1},
                          {-7.6, -3.2, -10, -3}, {0.3, 0.3, 0.27, 0.33},  {0, 0.63, 0, 1},    {-5, -5, -5.5, -4.5}};
    for (const Case& c : cases) {
        const AxisBounds b = ParamAutoBounds(c.lo, c.hi);
        EXPECT_NEAR(b.Min, c.min, 1e-12) << c.lo << " " << c.hi;
        EXPECT_NEAR(b.Max, c.max, 1e-12) << c.lo << " " << c.hi;
        // Whatever the table expects, the bounds must enclose the data.
        EXPECT_LE(b.Min, c.lo);
        EXPECT_GE(b.Max, c.hi);
    }
}

TEST(ParametricPlot, GridValuesAndLabels) {
    // The Y grid between -1 and 1.5 with the fourth argument set, each value turned into its
    // label; the second label comes out empty.
    const std::vector<double> y = ParamGridValues(-1, 1.5, false, true);
    std::vector<std::string> labels;
    for (double v : y) labels.push_back(ParamYLabel(v));
    EXPECT_EQ(labels, (std::vector<std::string>{"-0.5", "", "0.5", "1", "1.5"}));
    // A linear grid from 0 to 10 stops at 8, short of the maximum, while the log grid from 1 to
    // 1000 gives each decade up to and including 1000.
    EXPECT_EQ(ParamGridValues(0, 10, false, false), (std::vector<double>{0, 2, 4, 6, 8}));
    EXPECT_EQ(ParamGridValues(1, 1000, true, false), (std::vector<double>{1, 10, 100, 1000}));
    // Y labels use engineering prefixes and the X label a mantissa and exponent; the readout
    // prints x with two decimals and y as a label, and is empty for a y of 0.
    EXPECT_EQ(ParamYLabel(0.0047), "4.7m");
    EXPECT_EQ(ParamYLabel(3.3e-9), "3.3n");
    EXPECT_EQ(ParamXLabel(0.00125), "1.25E-3");
    EXPECT_EQ(ParamReadoutText({2e-3, 0.5}), "(2.00E-3 ; 0.5)");
    EXPECT_EQ(ParamReadoutText({2e-3, 0}), "");
}

TEST(ParametricPlot, ColoursCycleOverTwenty) {
    // Colour indices cycle over 20 entries: 21 gives colour 1 and 40 gives colour 20.
    EXPECT_EQ(ParamCurveColor(1), 0x0000FFu);
    EXPECT_EQ(ParamCurveColor(21), ParamCurveColor(1));
    EXPECT_EQ(ParamCurveColor(40), ParamCurveColor(20));
}

// A file read whole gives its counts; one holding more points than were read
// says where the curves stop and where the file does, in the analysis's unit.
TEST(ParametricPlot, ReadStatusSaysWhereTheCurvesStop) {
    // NaN marks a file end that is not known, and its status then leaves out the "of" part.
    const double unknown = std::nan("");
    const struct {
        const char* analysis;
        bool leftOut;
        double lastRead, fileEnd;
        int points;
        const char* status;
    } cases[] = {
        {".tran", false, 1e-5, unknown, 3, "r.txt read: 2 variables, 3 points."},
        {".tran", true, 2.58e-6, 1e-5, 50000, "r.txt read to 2.58 us of 10 us: the first 50,000 points, 2 variables."},
        {".ac", true, 1.25e6, 2e9, 1234567,
         "r.txt read to 1.25 MHz of 2 GHz: the first 1,234,567 points, 2 variables."},
        {".dc", true, -0.5, 3.3, 999, "r.txt read to -0.5 V of 3.3 V: the first 999 points, 2 variables."},
        {".op", true, 12, 40, 1000, "r.txt read to 12 of 40: the first 1,000 points, 2 variables."},
        // A last row still being written: where the file ends is not known.
        {".tran", true, 2.5e-6, unknown, 50000, "r.txt read to 2.5 us: the first 50,000 points, 2 variables."},
    };
    for (const auto& c : cases) {
        SimResult r;
        r.Status = ResultStatus::Read;
        // Only the number of times and the last one matter: the number gives the points, printed
        // with commas between thousands, and the last time gives where the curves stop.
        r.Time.assign(static_cast<std::size_t>(c.points), 0.0);
        r.Time.back() = c.lastRead;
        // Two signals read as "2 variables".
        r.Signals.resize(2);
        r.PointsLeftOut = c.leftOut;
        r.FileEndTime = c.fileEnd;
        // The unit follows the analysis: seconds for .tran, hertz for .ac, volts for .dc and none
        // for .op.
        EXPECT_EQ(ParamReadStatus("r.txt", r, c.analysis), c.status);
    }
}

TEST(ParametricPlot, SavedTableOfTwoAcCurves) {
    // Two curves sharing the x values 10 and 100; each saved row holds x and then each curve's y,
    // separated by spaces.
    const std::vector<SavedCurve> curves = {{"a R1 / r=1 ", {{10, 1}, {100, 0.5}}}, {"a R1 / r=2 ", {{10, 2}, {100, 1.5}}}};
    // The table opens with the schematic path and a blank line; its heading names the x column by
    // analysis, Freq for .ac, then each curve by its legend, joined with "; ".
    EXPECT_EQ(ParamSavedLines("/x/rc.sch", ".ac", curves),
              (std::vector<std::string>{"!Extracted from simulation file : /x/rc.sch", "",
                                        "Freq; a R1 / r=1 ; a R1 / r=2 ", "10 1 2", "100 0.5 1.5"}));
    // Upper-case analyses pick the heading too: .TRAN gives Time and .DC gives Voltage.
    EXPECT_EQ(ParamSavedLines("s", ".TRAN", {})[2], "Time");
    EXPECT_EQ(ParamSavedLines("s", ".DC", {})[2], "Voltage");
}

}  // namespace
