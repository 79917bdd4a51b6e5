// The I-V(t) viewer's reading, Start/Stop window and cursor read-outs.
#include "common/test_folder.h"

#include "viewers/ivt_model.h"

#include <gtest/gtest.h>

namespace {

// FindSkipPts reads Start and Stop as nanoseconds against times held in seconds, and returns the
// first index and the count of samples inside the closed range. For example, 0.5 to 3.5 ns keeps
// 1, 2 and 3 ns, giving First 1 and Count 3. A Start past every sample but equal to the last, as
// with 3.5 to 4, still keeps that one sample.
TEST(IVtWindow, PlotsExactlyTheSamplesBetweenStartAndStop) {
    const std::vector<double> t = {0, 1e-9, 2e-9, 3e-9, 4e-9};
    const struct {
        const char *start, *stop;
        int first, count;
    } cases[] = {
        {"0.5", "3.5", 1, 3},  // 1, 2 and 3 ns
        {"1.5", "2.5", 2, 1},  // 2 ns alone
        {"1", "3", 1, 3},      // both ends on samples are kept
        {"0", "4", 0, 5},
        {"3.5", "4", 4, 1},
    };
    for (const auto& c : cases) {
        const IVtWindow w = FindSkipPts(t, c.start, c.stop);
        EXPECT_EQ(w.Fault, "") << c.start << " " << c.stop;
        EXPECT_EQ(w.First, c.first) << c.start << " " << c.stop;
        EXPECT_EQ(w.Count, c.count) << c.start << " " << c.stop;
    }
}

// A pair that cannot be plotted is refused with the reason, never replaced by
// the whole record behind the user's back.
TEST(IVtWindow, RefusedStartStopPairsSayWhy) {
    const std::vector<double> t = {0, 1e-9, 2e-9, 3e-9, 4e-9};
    const struct {
        const char *start, *stop, *fault;
    } cases[] = {
        {"800", "100", "The field \"Start (ns)\" (800) lies above the field \"Stop (ns)\" (100): the start of a range must not lie above its stop."},
        {"", "4", "The field \"Start (ns)\" is empty: give it a number."},
        {"0", "nan", "The field \"Stop (ns)\" needs a number: \"nan\" is not one."},
        {"inf", "4", "The field \"Start (ns)\" needs a number: \"inf\" is not one."},
        {"0", "four", "The field \"Stop (ns)\" needs a number: \"four\" is not one."},
        {"1.2", "1.8", "No sample lies between Start and Stop."},
        {"5", "6", "No sample lies between Start and Stop."},
    };
    // Every refusal leaves Count at 0, including a range that falls between two samples (1.2 to
    // 1.8 ns) or lies wholly past the last one. "inf" is refused like any other text that is not a
    // number.
    for (const auto& c : cases) {
        const IVtWindow w = FindSkipPts(t, c.start, c.stop);
        EXPECT_EQ(w.Fault, c.fault) << c.start << " " << c.stop;
        EXPECT_EQ(w.Count, 0);
    }
}

// Each signal's kind comes from its column name: v(...) gives "Voltage" and i(...) gives
// "Current". Second holds the third column, the current here. A listing with a single signal after
// time is not loaded and reports IVtTooFewSignals.
TEST(IVtRead, ListingKindsAndTooFewSignals) {
    TestFolder folder("rudevi_ivt_");
    const std::string top = "  t\n  Transient Analysis\n----\n";
    const IVtData d = ReadIVtFile(folder.Write(
        "two.txt", top + "Index   time            v(1)            i(vcurrr1)      \n----\n"
                         "0\t0.000000e+00\t1.000000e+00\t2.000000e-03\t\n1\t1.000000e-09\t2.000000e+00\t4.000000e-03\t\n"));
    ASSERT_TRUE(d.Loaded) << d.ReadError;
    EXPECT_EQ(d.Kind[0], "Voltage");
    EXPECT_EQ(d.Kind[1], "Current");
    EXPECT_EQ(d.Time, (std::vector<double>{0, 1e-9}));
    EXPECT_EQ(d.Second, (std::vector<double>{2e-3, 4e-3}));

    const IVtData one = ReadIVtFile(folder.Write(
        "one.txt", top + "Index   time            v(1)            \n----\n0\t0.000000e+00\t1.000000e+00\t\n"));
    EXPECT_FALSE(one.Loaded);
    EXPECT_EQ(one.ReadError, IVtTooFewSignals);
}

// A raw file also takes its kinds from the variable types, so device_current gives "Current".
// First and Second are the first two signals after time, and V(b) and V(c) are not kept.
TEST(IVtRead, RawFileOfFiveVariablesAndTwentyThousandPoints) {
    std::string text =
        "Title: * t\nDate: x\nPlotname: Transient Analysis\nFlags: real\nNo. Variables: 5\nNo. Points: 20000\n"
        "Offset: 0\nCommand: x\nVariables:\n\t0\ttime\ttime\n\t1\tI(D1)\tdevice_current\n\t2\tV(a)\tvoltage\n"
        "\t3\tV(b)\tvoltage\n\t4\tV(c)\tvoltage\nValues:\n";
    for (int p = 0; p < 20000; ++p) {
        const std::string n = std::to_string(p);
        // Each point is written as its index and time on one line, then one tab-led line per
        // variable: I(D1) = p, V(a) = -p, then 7 and 8.
        text += n + "\t" + n + "e-9\n\t" + n + "\n\t-" + n + "\n\t7\n\t8\n";
    }
    TestFolder folder("rudevi_ivt_");
    const IVtData d = ReadIVtFile(folder.Write("big.raw", text));
    ASSERT_TRUE(d.Loaded) << d.ReadError;
    // The read stops at IVtMaxPoints, which is 10000 by the note below, so the last time kept is
    // 9999 ns. PointsLeftOut tells the note to say the file goes on.
    EXPECT_EQ(d.PointCount(), IVtMaxPoints);
    EXPECT_EQ(d.Kind[0], "Current");
    EXPECT_EQ(d.Kind[1], "Voltage");
    EXPECT_DOUBLE_EQ(d.Time.back(), 9999e-9);
    EXPECT_DOUBLE_EQ(d.First.back(), 9999);
    EXPECT_DOUBLE_EQ(d.Second.back(), -9999);
    EXPECT_TRUE(d.PointsLeftOut);
    EXPECT_EQ(IVtBoundNote(d), "The file holds more samples: only its first 10000 (to 9.999us) are read, the later ones are not.");
}

// Index 0 has no earlier sample, so every slope shows "_". At index 1 the step is dt = 1 ns, dv =
// 1 V and di = 1 mA, so V/(di/dt) = 1 / (1e-3 / 1e-9) = 1e-6 and dv/di = 1 / 1e-3 = 1e3.
TEST(IVtCursor, ReadoutsAndSlopes) {
    const std::vector<double> t = {0, 1e-9, 2e-9, 2e-9};
    const std::vector<double> v = {0, 1, 3, 3};
    const std::vector<double> i = {0, 1e-3, 1e-3, 2e-3};
    const IVtReadout first = IVtCursorReadout(t, v, i, 0);
    EXPECT_EQ(first.VdIdt, "V/(di/dt) = _");
    EXPECT_EQ(first.IdVdt, "I/(dv/dt) = _");
    EXPECT_EQ(first.dVdI, "dv/di = _");

    const IVtReadout r = IVtCursorReadout(t, v, i, 1);
    EXPECT_EQ(r.XVt, "1.000ns");
    EXPECT_EQ(r.XIt, "1.000ns");
    EXPECT_EQ(r.YVt, "1.000 V");
    EXPECT_EQ(r.YIt, "0.001 A");
    EXPECT_EQ(r.VdIdt, "1.00uV.s/A");  // 1 V / (1 mA / 1 ns)
    EXPECT_EQ(r.IdVdt, "1.00pA.s/V");  // 1 mA / (1 V / 1 ns)
    EXPECT_EQ(r.dVdI, "1.00kohms");

    // A flat current: V/(di/dt) is v / 1e-6.
    EXPECT_EQ(IVtCursorReadout(t, v, i, 2).VdIdt, "3.00MV.s/A");
    // Equal times: the step is 1e-6 s.
    EXPECT_EQ(IVtCursorReadout(t, v, i, 3).IdVdt, "2.00kA.s/V");

    // The units follow the kinds of the two signals.
    const struct {
        // The same numbers at index 1 are read with other kinds, so only the units change. With
        // two voltages, for example, dv/di is given in V/V.
        const char *vKind, *iKind, *yVt, *yIt, *vdidt, *idvdt, *dvdi;
    } kinds[] = {
        {"Voltage", "Voltage", "1.000 V", "0.001 V", "1.00uV.s/V", "1.00pV.s/V", "1.00kV/V"},
        {"Current", "Voltage", "1.000 A", "0.001 V", "1.00uA.s/V", "1.00pV.s/A", "1.00kA/V"},
    };
    for (const auto& c : kinds) {
        const IVtReadout k = IVtCursorReadout(t, v, i, 1, c.vKind, c.iKind);
        EXPECT_EQ(k.YVt, c.yVt) << c.vKind << " " << c.iKind;
        EXPECT_EQ(k.YIt, c.yIt) << c.vKind << " " << c.iKind;
        EXPECT_EQ(k.VdIdt, c.vdidt) << c.vKind << " " << c.iKind;
        EXPECT_EQ(k.IdVdt, c.idvdt) << c.vKind << " " << c.iKind;
        EXPECT_EQ(k.dVdI, c.dvdi) << c.vKind << " " << c.iKind;
    }
}

}  // namespace
