#include "spectrum/susceptibility/threshold_extraction.h"

#include "common/test_folder.h"
#include "schematic/symbol_kinds.h"
#include "schematic/tables.h"
#include "spice/run/spice_globals.h"
#include "util/errors.h"
#include "util/file_io.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Row {
    double t, v, fwd, refl;
};

// A result listing as ngspice prints it: 5 header lines, then index, time,
// watched voltage, forward and reflected power.
std::string Listing(const std::vector<Row>& rows) {
    std::string text = "  * amp\n  Transient Analysis\n-----\nIndex   time   v(4)   fwd   refl\n-----\n";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        char line[160];
        std::snprintf(line, sizeof line, "%zu\t%.6e\t%.6e\t%.6e\t%.6e\t\n", i, rows[i].t, rows[i].v, rows[i].fwd,
                      rows[i].refl);
        text += line;
    }
    return text;
}

// Samples every ns of v = k * t (ns), forward 2 W and reflected 0.5 W.
std::vector<Row> Ramp(int n, double voltsPerNs) {
    std::vector<Row> rows;
    for (int i = 0; i < n; ++i) rows.push_back({i * 1e-9, voltsPerNs * i, 2.0, 0.5});
    return rows;
}

void AddCoupler() {
    std::int32_t err = 0;
    AddSymbol("coupler1", err);
    Sch().Symbols[Sch().SymbolCount].Kind = skCoupler;
}

TEST(ThresholdExtraction, FirstFailureFollowsTheCriterionAndTheAfterTime) {
    TestFolder dir("rfi_scan");
    // 0, 0.1, ... 2.0 V, then down again to -1.0 V, one sample per ns.
    std::vector<Row> rows = Ramp(21, 0.1);
    for (int i = 1; i <= 30; ++i) rows.push_back({(20 + i) * 1e-9, 2.0 - 0.1 * i, 0, 0});
    const std::string file = dir.Write("r.txt", Listing(rows));
    const struct {
        FailCriterionType criterion;
        double upper, lower, after;
        bool failed;
        double time, voltage;
    } cases[] = {
        {fcUpperLimit, 0.45, -0.5, 1e-8, true, 11e-9, 1.1},  // the first tested sample is after 10 ns
        {fcUpperLimit, 0.45, -0.5, 0, true, 5e-9, 0.5},
        {fcUpperLimit, -1, -0.5, 0, true, 1e-9, 0.1},        // the first data line is never tested
        {fcUpperLimit, 2.5, -0.5, 0, false, 0, 0},
        {fcLowerLimit, 0.45, -0.5, 0, true, 46e-9, -0.6},
        {fcBothLimits, 1.5, -0.5, 0, true, 16e-9, 1.6},
        {fcBothLimits, 2.5, -0.5, 0, true, 46e-9, -0.6},
        {fcMaskFile, -1, -1, 0, false, 0, 0},                // no mask loaded: never fails
    };
    for (const auto& c : cases) {
        SusceptibilityState& st = Susceptibility();
        st.FailCriterion = c.criterion;
        st.UpperVoltLimit = c.upper;
        st.LowerVoltLimit = c.lower;
        st.RfiAfterTime = c.after;
        const FailureScan scan = ScanForFailure(file);
        EXPECT_EQ(scan.Failed, c.failed) << int(c.criterion) << " " << c.upper;
        EXPECT_NEAR(scan.Time, c.time, 1e-15);
        EXPECT_NEAR(scan.Voltage, c.voltage, 1e-9);
    }
}

TEST(ThresholdExtraction, MaskFailureAgainstTheNearestMaskPoint) {
    TestFolder dir("rfi_mask");
    EXPECT_THROW(LoadMaskFile(dir.Write("bad.txt", "//x\n\n0 -1\n")), RangeError);
    EXPECT_FALSE(Susceptibility().MaskLoaded);
    // Limits +-0.3 V around 0 until 10 ns, then around 1 V.
    LoadMaskFile(dir.Write("mask.txt", "//Limits\n\n0 -0.3 0.3\n5E-9 -0.3 0.3\n1E-8\t0.7\t1.3\n2E-8 0.7 1.3\n"));
    ASSERT_TRUE(Susceptibility().MaskLoaded);
    ASSERT_EQ(Susceptibility().MaskTime.size(), 4u);
    const struct {
        double v, t;
        bool fails;
        int index;
    } samples[] = {
        {0.5, 1e-9, true, 1},   // nearer to point 1
        {0.2, 4e-9, false, 2},
        {0.5, 8e-9, true, 3},   // nearer to point 3 (0.7 .. 1.3)
        {1.0, 9e-9, false, 3},
        {5.0, 25e-9, false, 3}, // beyond the last mask time: no test
    };
    int index = 1;
    for (const auto& s : samples) {
        EXPECT_EQ(MaskFailTest(s.v, s.t, index), s.fails) << s.t;
        EXPECT_EQ(index, s.index) << s.t;
    }
    // The scan against the mask: the step to 1 V comes late.
    std::vector<Row> rows;
    for (int i = 0; i <= 20; ++i) rows.push_back({i * 1e-9, i < 12 ? 0.0 : 1.0, 1, 0});
    Susceptibility().FailCriterion = fcMaskFile;
    Susceptibility().RfiAfterTime = 0;
    const FailureScan scan = ScanForFailure(dir.Write("r.txt", Listing(rows)));
    EXPECT_TRUE(scan.Failed);
    EXPECT_NEAR(scan.Time, 8e-9, 1e-15);
}

TEST(ThresholdExtraction, PowerIsAveragedOverOnePeriodAroundTheFailure) {
    TestFolder dir("rfi_power");
    std::vector<Row> rows;
    for (int i = 0; i <= 100; ++i) rows.push_back({i * 1e-9, 0, i < 50 ? 1.0 : 3.0, 0.25});
    const std::string file = dir.Write("r.txt", Listing(rows));
    const struct {
        double tFail, period, forward, reflected;
    } cases[] = {
        // 10 ns around 30.5 ns, from the sample before 25.5 ns to the last before
        // 35.5 ns: 1 W and 0.25 W, halved.
        {30.5e-9, 10e-9, 0.5, 0.125},
        // Around the step at 49..50 ns: 0.5 * (1 * 4 + 2 * 1 + 3 * 5) / 10.
        {50.5e-9, 10e-9, 0.5 * 2.1, 0.125},
        // Before the start: the integral starts at the first line (10 ns of 1 W over 20 ns).
        {0, 20e-9, 0.5 * 0.5, 0.5 * 0.125},
        // The last half period: the integral ends with the file, divided by the whole period.
        {99.5e-9, 10e-9, 0.5 * 1.8, 0.5 * 0.15},
    };
    for (const auto& c : cases) {
        const PowerAtFailure p = PowerAroundFailure(file, c.tFail, c.period);
        EXPECT_NEAR(p.Forward, c.forward, 1e-12) << c.tFail;
        EXPECT_NEAR(p.Reflected, c.reflected, 1e-12) << c.tFail;
    }
}

TEST(ThresholdExtraction, SweepStopsAtTheFirstMissingResultFileAndLimitsThePower) {
    TestFolder dir("rfi_auto");
    AddCoupler();
    Sch().CurrentFileName = JoinPath(dir.Path(), "amp.sch");
    // 100 MHz: fails at 6 ns with 60 W forward; 200 MHz: missing; 300 MHz: never examined.
    std::vector<Row> hot = Ramp(40, 0.1);
    for (Row& r : hot) r.fwd = 120;
    dir.Write("sweep_RFI_amp1.txt", Listing(hot));
    dir.Write("sweep_RFI_amp3.txt", Listing(Ramp(40, 0.1)));
    const std::string ctl = dir.Write("RFIcontrol_amp.ctl", "FreqNumber(3)\r\n"
                                                            "Freq(100000000;" + dir.Path() + "/sweep_RFI_amp1.txt)\r\n"
                                                            "Freq(200000000;" + dir.Path() + "/sweep_RFI_amp2.txt)\r\n"
                                                            "Freq(300000000;" + dir.Path() + "/sweep_RFI_amp3.txt)\r\n");
    Spice().RfiSweepMode = "Auto";
    RfiExtractionInputs in;
    in.UpperLimit = "0.55";
    in.AfterTime = "5";
    const std::vector<ThresholdLabels> labels = AutoPowerExtraction(ctl, in);
    EXPECT_EQ(Sch().CurrentFileName, JoinPath(dir.Path(), "amp.sch"));
    const SusceptibilityState& st = Susceptibility();
    EXPECT_EQ(st.RfiResultsFound, 1);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].Freq, "Frfi=100 MHz");
    EXPECT_EQ(labels[0].Time, "T=6.00 ns");
    EXPECT_EQ(labels[0].Voltage, "V=0.600 V");
    // 11 ns of 120 W (from the sample at 1 ns to 11 ns) over 10 ns, halved: 66 W,
    // beyond 40 dBm: the threshold stored is 10 W, the labels keep 66 W.
    EXPECT_EQ(labels[0].Power, "Pforw=48.195 dBm (66000.000 mW)");
    EXPECT_EQ(labels[0].Reflected, "Prefl=24.393 dBm (275.000 mW)");
    EXPECT_EQ(labels[0].Transmitted, "Ptrans=48.177 dBm (65725.000 mW)");
    EXPECT_DOUBLE_EQ(st.RfiFwdPower[0], 10.0);
    EXPECT_DOUBLE_EQ(st.RfiFwdPowerLast, 66.0);

    // "Add Forward Power": the threshold at the frequency run, in MHz.
    const ForwardPowerPlot plot = ForwardPowerPoints();
    ASSERT_EQ(plot.Points.size(), 1u);
    EXPECT_EQ(plot.Points[0].freqMHz, 100);
    EXPECT_EQ(plot.Points[0].value, 10.0);
    EXPECT_EQ(plot.Status, "Add power 10.000 W at freq   100 MHz");
}

TEST(ThresholdExtraction, ManualRunExaminesTheSchematicsOwnResult) {
    TestFolder dir("rfi_manual");
    Sch().CurrentFileName = JoinPath(dir.Path(), "amp.sch");
    dir.Write("amp.txt", Listing(Ramp(40, 0.1)));
    RfiExtractionInputs in;
    in.UpperLimit = "1.05";
    in.LowerLimit = "-1";
    in.AfterTime = "0";
    in.FreqRfi = "100";
    // Without a coupler nothing is examined.
    EXPECT_FALSE(ManualPowerExtraction(in).Examined);
    AddCoupler();
    ManualThreshold out = ManualPowerExtraction(in);
    ASSERT_TRUE(out.Examined);
    EXPECT_EQ(out.Labels.Freq, "Frfi=100 MHz");
    EXPECT_EQ(out.Labels.Time, "T=11.00 ns");
    EXPECT_EQ(out.Labels.Power, "Pforw=30.000 dBm (1000.000 mW)");
    EXPECT_NEAR(out.TimeMax, 13.2e-9, 1e-18);
    EXPECT_NEAR(out.FailTime, 11e-9, 1e-18);
    EXPECT_DOUBLE_EQ(out.YMax, 1.2 * 1.05);
    EXPECT_DOUBLE_EQ(out.YMin, -1.2);
    // A power limit of 20 dBm shows 100 mW; a limit never reached gives the power limit.
    in.PowerLimit = "20";
    EXPECT_EQ(ManualPowerExtraction(in).Labels.Power, "Pforw=20.000 dBm (100.000 mW)");
    in.UpperLimit = "9";
    out = ManualPowerExtraction(in);
    EXPECT_FALSE(out.Labels.Failed);
    EXPECT_EQ(out.Labels.Time, "Limit not reached");
    EXPECT_DOUBLE_EQ(Susceptibility().RfiFwdPowerLast, 0.1);
}

}  // namespace
