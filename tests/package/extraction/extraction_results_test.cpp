/*
 * Tests the helpers behind the extraction results view: the axis maximum rounding, the pin-axis
 * ticks, curve names and titles, the curve buffer filled from an ExtractionState, its
 * tab-separated table, the plot bounds, and the single-pin plot with its nearest-point read-out.
 * The two tests that print numbers set the decimal separator to '.' first. AddResultCurve needs
 * Allocate to have been called, and ComputeResultBounds and DrawResultPlot read the curves already
 * added.
 */
#include "package/extraction/extraction_results.h"
#include "util/eng_number.h"
#include "util/recording_canvas.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ExtractionResults, NiceAxisMaximum) {
    const struct {
        double x, top;
    } cases[] = {{37, 50}, {7, 10}, {2.5, 2.5}, {0.3, 1.0 / 3}, {0.05, 0.05}, {1, 1}, {0, 1}, {100, 100}, {101, 1000.0 / 9}};
    // The maximum is rounded up to a nice value, not always to a 1, 2 or 5 step: 0.3 gives 1/3 and
    // 101 gives 1000/9, so the tolerance scales with the expected top.
    for (const auto& c : cases) EXPECT_NEAR(NiceAxisMaximum(c.x), c.top, 1e-7 * c.top) << c.x;  // powers of ten in single precision
}

TEST(ExtractionResults, PinTicks) {
    const struct {
        int pins, count;
        double step;
    } cases[] = {{64, 8, 8}, {13, 1, 13}, {10, 10, 1}, {1, 1, 1}, {208, 8, 26}, {100, 5, 20}};
    for (const auto& c : cases) {
        // The argument is the pin count less one: 64 pins pass 63 and expect 8 ticks of step 8,
        // and 208 pins expect 8 ticks of 26.
        const PinTicks t = ResultPinTicks(c.pins - 1);
        EXPECT_EQ(t.Count, c.count) << c.pins;
        EXPECT_EQ(t.Step, c.step) << c.pins;
    }
}

TEST(ExtractionResults, NamesTitlesAndTypes) {
    // The mutual inductance curve carries the pin text, while the self capacitance curve is named
    // by its type alone.
    EXPECT_EQ(ResultCurveName("L12", "5 . 5"), "L12 with  pin 5 ");
    EXPECT_EQ(ResultCurveName("C11", "5 . 5"), "C11");
    EXPECT_EQ(ResultTitle("C12", "3 . A3"), "Mutual Capacitance for pin 3 . A3 (pF)");
    EXPECT_EQ(ResultTitle("R11", ""), "Resistance (ohm)");
    EXPECT_EQ(ResultCouplingTypes(true, true, true), (std::vector<std::string>{"L11", "L12", "R11", "C11", "C12"}));
    EXPECT_EQ(ResultCouplingTypes(false, false, true), (std::vector<std::string>{"C11", "C12"}));
}

ExtractionState ThreeLeads() {
    ExtractionState r;
    // Rows and columns are indexed from 1 and index 0 is unused; the negative entries show that
    // curves keep magnitudes.
    r.InductanceMatrix = {{0, 0, 0, 0}, {0, 2, -0.5, 0.1}, {0, -0.5, 3, 0.2}, {0, 0.1, 0.2, 4}};
    r.CapacitanceMatrix = {{0, 0, 0, 0}, {0, 1e-12, -2e-13, 0}, {0, -2e-13, 2e-12, 0}, {0, 0, 0, 1.5e-12}};
    r.ResistanceVector = {0, 0.01, -0.02, 0.03};
    return r;
}

// Curves hold magnitudes (C in pF); the table has a column per curve in the
// order added and a row per lead.
TEST(ExtractionResults, CurvesAndTheirTable) {
    SetDecimalSeparator('.');
    const ExtractionState r = ThreeLeads();
    ResultView v;
    // Without Allocate there is no buffer, so the curve is refused.
    EXPECT_FALSE(AddResultCurve(v, r, "L11", 1, 3, "L11"));  // no buffer yet
    v.Allocate();
    ASSERT_TRUE(AddResultCurve(v, r, "L12", 2, 3, ResultCurveName("L12", "2 . 2")));
    ASSERT_TRUE(AddResultCurve(v, r, "C11", 1, 3, "C11"));
    ASSERT_TRUE(AddResultCurve(v, r, "R11", 1, 3, "R11"));
    // An unknown type is refused, and the count stays at 3.
    EXPECT_FALSE(AddResultCurve(v, r, "X11", 1, 3, "X11"));
    EXPECT_EQ(v.CurveCount, 3);
    // At(curve, point): curve 1 is row 2 of L, so point 1 is |-0.5| = 0.5; curve 2 point 3 is
    // 1.5e-12 F, which is 1.5 pF.
    EXPECT_EQ(v.At(1, 1).y, 0.5);
    EXPECT_DOUBLE_EQ(v.At(2, 3).y, 1.5);
    EXPECT_EQ(v.At(3, 2).y, 0.02);
    EXPECT_EQ(ResultTableText(v, "/d/pkg.geo", 3),
              "Extracted R,L or C values from /d/pkg.geo\n"
              "Pin Number\tL12 with  pin 2  (nH)\tC11 (pF)\tR11 (ohms)\t\n\n"
              "1\t0.500\t1.000\t0.010\t\n2\t3.000\t2.000\t0.020\t\n3\t0.200\t1.500\t0.030\t\n");
    ComputeResultBounds(v);
    EXPECT_EQ(v.AxisMin.x, 1);
    EXPECT_EQ(v.AxisMax.x, 3);
    // The y bounds span every curve: 0.01 is lead 1's resistance and 3 is L[2][2].
    EXPECT_EQ(v.AxisMin.y, 0.01);
    EXPECT_EQ(v.AxisMax.y, 3);

    // Ten curves at most; more than 500 leads are not plotted.
    while (v.CurveCount < MaxResultCurves) ASSERT_TRUE(AddResultCurve(v, r, "C11", 1, 3, "C11"));
    EXPECT_FALSE(AddResultCurve(v, r, "C11", 1, 3, "C11"));
    ResultView big;
    big.Allocate();
    // More points than MaxResultPoints are refused, and no curve is kept.
    EXPECT_FALSE(AddResultCurve(big, r, "R11", 1, MaxResultPoints + 1, "R11"));
    EXPECT_EQ(big.CurveCount, 0);
}

// A single pin sits in the middle of 0..2 under its name; the read-out takes the
// nearest point and writes it beside it.
TEST(ExtractionResults, SinglePinPlotAndReadOut) {
    SetDecimalSeparator('.');
    ExtractionState r;
    r.ResistanceVector = {0, 0.25};
    ResultView v;
    v.Allocate();
    ASSERT_TRUE(AddResultCurve(v, r, "R11", 1, 1, "R11"));
    RecordingCanvas c;
    // Pin labels are indexed from 1, and entry 0 is unused.
    DrawResultPlot(c, v, {"", "VDD"}, "Resistance (ohm)");
    EXPECT_EQ(v.AxisMin.x, 0);
    // A single point at x = 1 gets the axis 0..2, so it sits in the middle.
    EXPECT_EQ(v.AxisMax.x, 2);
    EXPECT_EQ(v.AxisMax.y, NiceAxisMaximum(0.25));
    const std::vector<CanvasCall> texts = c.Only("TextOut");
    const auto at = [&](const std::string& t) {
        for (const CanvasCall& k : texts)
            if (k.Text == t) return PortPoint{k.X1, k.Y1};
        ADD_FAILURE() << "no text " << t;
        return PortPoint{};
    };
    EXPECT_EQ(at("VDD").x, 302);  // by pin 1, in the middle, above the axis
    EXPECT_LE(at("VDD").y + c.TextHeight("VDD"), 589);
    EXPECT_EQ(at("Package pins").x, 500);
    EXPECT_EQ(at("Resistance (ohm)").y, 30);
    EXPECT_EQ(at("R11").x, 460);  // the legend
    EXPECT_EQ(at("0.25").y, 10);  // the top value line: NiceAxisMaximum(0.25)
    // The read-out takes canvas coordinates near the point drawn at x 302, and it returns curve
    // and point indices from 1.
    const ResultPointRef p = NearestResultPoint(v, 290, 300);
    EXPECT_EQ(p.Curve, 1);
    EXPECT_EQ(p.Point, 1);
}
}  // namespace
