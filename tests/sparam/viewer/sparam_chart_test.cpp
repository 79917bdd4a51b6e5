// The S-parameter window's curves and chart: names, colours, the points of a
// curve for each conversion and display, automatic and typed bounds with their
// grid, the problems that leave only the frame (reported, never shown from the
// drawing), values that are not finite, the Smith chart and the read-outs.
#include "sparam/viewer/sparam_chart.h"

#include "util/recording_canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// NaN and Inf build the non-finite cases below.
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

// Builds a curve from points and a name; the two numbers between them are the same for every curve
// made here.
SParamCurve Curve(std::vector<Point2DType> points, const std::string& name = "S11 Mag (linear)") {
    return {name, 1, 0, std::move(points)};
}

// Keeps the order in which the labels were drawn, so a test can compare the whole sequence.
std::vector<std::string> Texts(const RecordingCanvas& c) {
    std::vector<std::string> t;
    for (const CanvasCall& call : c.Calls)
        if (call.Op == "TextOut") t.push_back(call.Text);
    return t;
}

int Count(const RecordingCanvas& c, const std::string& op) {
    int n = 0;
    for (const CanvasCall& call : c.Calls) n += call.Op == op;
    return n;
}

// Index 20 is the table's last colour. For each of the twenty, i + 20 repeats i, and i + 52
// against i + 12 shows the cycle still holds two periods further on.
TEST(SParamChart, ColoursCycleOverTheTwentyOfTheTable) {
    EXPECT_EQ(SParamCurveColor(1), plat::RGBColor(255, 0, 0));
    EXPECT_EQ(SParamCurveColor(20), plat::RGBColor(255, 255, 10));
    for (int i = 1; i <= 20; ++i) {
        EXPECT_EQ(SParamCurveColor(i + 20), SParamCurveColor(i)) << i;
        EXPECT_EQ(SParamCurveColor(i + 52), SParamCurveColor(i + 12)) << i;
    }
}

// S and mixed-S conversions keep the name, and Z and mixed-Z turn the leading S into Z (S12
// becomes Z12). Conversion 7 gives an empty name, which is not renamed.
TEST(SParamChart, CurveNamesFollowTheConversion) {
    struct Case {
        std::string first, second;
        int conversion;
        std::string name, renamedToS;
    } cases[] = {{"S21", "Mag (dB)", ConvS, "S21 Mag (dB)", "S21 Mag (dB)"},
                 {"S12", "Mag (dB)", ConvZ, "Z12 Mag (dB)", "S12 Mag (dB)"},
                 {"Sdd12", "Phase (degree)", ConvMixedZ, "Zdd12 Phase (degree)", "Sdd12 Phase (degree)"},
                 {"Scc", "Mag (linear)", ConvMixedS, "Scc Mag (linear)", "Scc Mag (linear)"},
                 {"S11", "Mag (linear)", 7, "", ""}};
    for (const Case& c : cases) {
        const std::string name = MakeCurveName(c.first, c.second, c.conversion);
        EXPECT_EQ(name, c.name);
        if (!name.empty()) {
            EXPECT_EQ(RenameCurve(name, ConvS), c.renamedToS);
            EXPECT_EQ(RenameCurve(c.renamedToS, ConvZ)[0], 'Z');
        }
    }
}

TEST(SParamChart, NiceStepRule) {
    // Each expected step is 1, 2.5 or 5 times a power of ten: 0.73 gives 0.1, 15 gives 2.5 and 2.2
    // gives 0.5. The tolerance is relative to the step.
    const std::pair<double, double> cases[] = {{0.73, 0.1}, {3, 1}, {2, 0.5}, {6, 1}, {1, 0.1}, {15, 2.5}, {0.004, 0.001}, {2.2, 0.5}};
    for (const auto& [span, step] : cases) EXPECT_NEAR(SParamNiceStep(span), step, step * 1e-12) << span;
}

TEST(SParamChart, PointsOfACurvePerConversionAndDisplay) {
    // A one-port with S11 = 0.5: 150 ohms on 50.
    SParamSet s, z;
    // One parameter over two points; At takes the parameter first, then the point.
    s.Resize(1, 2);
    s.At(1, 1) = {1e6, 0.5, 0};
    s.At(1, 2) = {2e6, 0, 0};
    // S11 = 0.5 at phase 0 gives Z = 50·(1 + 0.5)/(1 − 0.5) = 150 ohms; the second point, S11 = 0,
    // gives 50.
    ConvertSToZ(s, 50, z);
    // The two null entries leave the mixed-mode conversion asked below without a set.
    const SParamSets sets{&s, &z, nullptr, nullptr};
    const auto mag = SParamCurvePoints(sets, 1, 0, ConvZ, SParamDisplay::Cartesian, 50);
    ASSERT_EQ(mag.size(), 2u);
    EXPECT_DOUBLE_EQ(mag[0].x, 1e6);
    EXPECT_NEAR(mag[0].y, 150, 1e-9);
    // Quantity 1 is the dB magnitude. The expected value adds 1e-9 before the logarithm, so 0.5
    // gives about −6.02 dB, and a zero magnitude would give −180 dB rather than minus infinity.
    const auto db = SParamCurvePoints(sets, 1, 1, ConvS, SParamDisplay::Cartesian, 50);
    EXPECT_NEAR(db[0].y, 20 * std::log10(0.5 + 1e-9), 1e-12);
    // On the Smith chart S and Z both show the reflection; a matched load is the centre.
    const auto smith = SParamCurvePoints(sets, 1, 4, ConvS, SParamDisplay::Smith, 50);
    EXPECT_NEAR(smith[0].x, 0.5, 1e-12);
    EXPECT_NEAR(smith[1].x, 0, 1e-12);
    // A set without the parameter (mixed mode of a one-port) gives no points.
    EXPECT_TRUE(SParamCurvePoints(sets, 1, 0, ConvMixedS, SParamDisplay::Cartesian, 50).empty());
    EXPECT_TRUE(SParamCurvePoints(sets, 2, 0, ConvS, SParamDisplay::Cartesian, 50).empty());
}

TEST(SParamChart, AutomaticBoundsAndGridOfALinearChart) {
    SParamChart chart;
    // The plot box then runs from x 10 to 796 (786 wide) and from y 10 to 668 (658 tall), which
    // the pixel checks below rely on.
    chart.Adjust(806, 678);
    std::vector<SParamCurve> simu{Curve({{1e6, 0.12}, {1e9, 0.5}, {3e9, 0.85}})};
    RecordingCanvas c;
    SParamChartInput in;
    in.Simu = &simu;
    EXPECT_EQ(chart.Draw(c, in), ChartProblem::None);
    EXPECT_DOUBLE_EQ(chart.AxisXMin, 0);
    EXPECT_DOUBLE_EQ(chart.AxisXMax, 3e9);  // the data's range, in whole steps
    // The y data spans 0.85 − 0.12 = 0.73, whose step is 0.1, so the bounds round out to 0.1 and
    // 0.9.
    EXPECT_NEAR(chart.AxisYMin, 0.1, 1e-12);
    EXPECT_NEAR(chart.AxisYMax, 0.9, 1e-12);
    const std::vector<std::string> t = Texts(c);
    // In drawing order: x labels from 0 to 2.5E+9 with none at the 3E+9 end, then the axis title,
    // then y labels from 0.2 to 0.9 with none at the 0.1 bottom, then the legend.
    const std::vector<std::string> want{"0E+0", "5E+8", "1E+9", "1.5E+9", "2E+9", "2.5E+9", "Frequency", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9",
                                        "Simu. S11 Mag (linear)"};
    EXPECT_EQ(t, want);
    // The three points marked, joined, inside the box.
    EXPECT_EQ(Count(c, "Ellipse"), 3 + 1);  // and the legend's mark
    // The first point: x 1 MHz on 0..3 GHz, y 0.12 on 0.1..0.9.
    const auto p = chart.PlotToScreen({1e6, 0.12}, false, false);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->x, static_cast<int>(std::lround(10 + 786 * 1e6 / 3e9)));
    EXPECT_EQ(p->y, static_cast<int>(std::lround(668 - 658 * 0.025)));
    // Screen x 403 is 393 pixels into the 786-wide box, which is half the axis, or 1.5 GHz.
    EXPECT_NEAR(chart.ScreenToPlot(403, 339, false, false).x, (393.0 / 786) * 3e9, 1);
}

TEST(SParamChart, LogarithmicAxesDrawDecadesAndDottedLines) {
    SParamChart chart;
    chart.Adjust(806, 678);
    std::vector<SParamCurve> simu{Curve({{1e6, 0.003}, {3e9, 0.85}})};
    RecordingCanvas c;
    SParamChartInput in;
    in.Simu = &simu;
    // The x data, 1 MHz to 3 GHz, widens to the whole decades 1E+6 to 1E+10; the y data, 0.003 to
    // 0.85, widens to 0.001 to 1.
    in.XLog = in.YLog = true;
    EXPECT_EQ(chart.Draw(c, in), ChartProblem::None);
    EXPECT_DOUBLE_EQ(chart.AxisXMin, 1e6);
    EXPECT_DOUBLE_EQ(chart.AxisXMax, 1e10);
    EXPECT_DOUBLE_EQ(chart.AxisYMin, 1e-3);
    EXPECT_DOUBLE_EQ(chart.AxisYMax, 1);
    const std::vector<std::string> t = Texts(c);
    for (const char* label : {"1E+6", "1E+7", "1E+8", "1E+9", "1E+10", "0.001", "0.01", "0.1", "1"})
        EXPECT_NE(std::find(t.begin(), t.end(), label), t.end()) << label;
    int dotted = 0;
    // Only dotted LineTo calls are counted; the factors 5 and 4 equal the numbers of x and y
    // decade labels checked above.
    for (const CanvasCall& call : c.Calls) dotted += call.Op == "LineTo" && call.Style == PortPenStyle::Dot;
    EXPECT_EQ(dotted, 5 * 8 + 4 * 8);
}

// Problems leave the frame alone and come back as the result: the window
// reports them after the paint.
TEST(SParamChart, ProblemsDrawOnlyTheFrame) {
    // The first case uses typed bounds with a log y axis from 0. The others keep automatic bounds,
    // so the curves' values decide the scale.
    struct Case {
        const char* what;
        std::vector<SParamCurve> meas;
        bool manual, yLog;
        double yMin;
        ChartProblem problem;
    } cases[] = {
        {"log axis from 0", {Curve({{1e6, 0.5}, {1e9, 0.6}})}, true, true, 0, ChartProblem::LogAxis},
        {"no point", {Curve({})}, false, false, 0, ChartProblem::Scale},
        {"no finite value", {Curve({{1e6, NaN}, {1e9, Inf}})}, false, false, 0, ChartProblem::Scale},
    };
    for (const Case& k : cases) {
        SParamChart chart;
        chart.Adjust(600, 500);
        RecordingCanvas c;
        SParamChartInput in;
        in.Meas = &k.meas;
        in.ManualBounds = k.manual;
        in.YLog = k.yLog;
        in.XMin = 1e6;
        in.XMax = 1e9;
        in.YMin = k.yMin;
        in.YMax = 1;
        EXPECT_EQ(chart.Draw(c, in), k.problem) << k.what;
        // Exactly one call remains, the frame's Rectangle.
        ASSERT_EQ(c.Calls.size(), 1u) << k.what;
        EXPECT_EQ(c.Calls[0].Op, "Rectangle");
    }
    EXPECT_STREQ(ChartProblemMessage(ChartProblem::LogAxis), "Log of a negative number");
    EXPECT_STREQ(ChartProblemMessage(ChartProblem::Scale), "Scale Problem");
}

// A value that is not finite has no pixel: it is left out of the bounds and of
// the line, on both displays, and every coordinate drawn stays near the box.
TEST(SParamChart, NonFiniteValuesNeverReachThePixels) {
    for (SParamDisplay display : {SParamDisplay::Cartesian, SParamDisplay::Smith}) {
        SParamChart chart;
        chart.Adjust(600, 500);
        const bool smith = display == SParamDisplay::Smith;
        // The Smith curve holds x and y directly, and only (0.4, 0.1) and (0.3, 0.3) are finite in
        // both. The Cartesian curve has three finite values: 0.2, 0.4 and 0.3.
        std::vector<SParamCurve> simu{smith ? Curve({{NaN, 0.2}, {0.2, NaN}, {-Inf, 0}, {0.4, 0.1}, {0.1, Inf}, {0.3, 0.3}})
                                            : Curve({{1e6, 0.2}, {2e6, NaN}, {3e6, -Inf}, {4e6, 0.4}, {5e6, Inf}, {6e6, 0.3}})};
        RecordingCanvas c;
        SParamChartInput in;
        in.Display = display;
        in.Simu = &simu;
        in.YLog = display == SParamDisplay::Cartesian;
        EXPECT_EQ(chart.Draw(c, in), ChartProblem::None);
        int marks = 0;
        for (const CanvasCall& call : c.Calls) {
            for (int v : {call.X1, call.Y1, call.X2, call.Y2}) EXPECT_LT(std::abs(v), 100000) << call.Op;
            // A data mark is a 4-pixel ellipse in the first curve colour; the legend's mark
            // matches too, hence the + 1.
            marks += call.Op == "Ellipse" && call.X2 - call.X1 == 4 && call.Pen == SParamCurveColor(1);
        }
        EXPECT_EQ(marks, (display == SParamDisplay::Cartesian ? 3 : 2) + 1);
        if (display == SParamDisplay::Cartesian) {
            // The data range is 0.2 to 0.4, so the infinities and the NaN did not enter it.
            EXPECT_NEAR(chart.DataYMin, 0.2, 1e-12);
            EXPECT_NEAR(chart.DataYMax, 0.4, 1e-12);
        }
    }
}

TEST(SParamChart, SmithChartGeometryGridAndCurves) {
    SParamChart chart;
    chart.Adjust(806, 678);
    // The centre is half of 806 and of 678; the unit circle lies 239 pixels around it.
    EXPECT_EQ(chart.SmithCenterX, 403);
    EXPECT_EQ(chart.SmithCenterY, 339);
    EXPECT_EQ(chart.SmithRadius, 239);
    // Matched, open and short.
    std::vector<SParamCurve> simu{Curve({SmithPoint({1, 50, 0}, 50), SmithPoint({2, 1e12, 0}, 50), SmithPoint({3, 0, 0}, 50),
                                         SmithPoint({4, 50, 90}, 50)}),
                                  Curve({{1e6, 0.5}, {2e6, 0.6}}, "Vinj (V) Mag (linear)")};
    simu[1].FrequencyPairs = true;
    RecordingCanvas c;
    SParamChartInput in;
    in.Display = SParamDisplay::Smith;
    in.Simu = &simu;
    EXPECT_EQ(chart.Draw(c, in), ChartProblem::None);
    std::vector<PortPoint> centres;
    for (const CanvasCall& call : c.Calls)
        if (call.Op == "Ellipse" && call.X2 - call.X1 == 4 && call.Pen == SParamCurveColor(1) && call.Y1 != 28)
            centres.push_back({call.X1 + 2, call.Y1 + 2});
    ASSERT_EQ(centres.size(), 4u);
    for (const CanvasCall& call : c.Calls) EXPECT_LT(std::abs(call.X1), 1000) << call.Op;  // nothing far off
    EXPECT_EQ(centres[0].x, 403);
    EXPECT_EQ(centres[0].y, 339);
    EXPECT_EQ(centres[1].x, 403 + 239);
    EXPECT_EQ(centres[2].x, 403 - 239);
    EXPECT_EQ(centres[3].y, 339 - 239);  // inductive: above the axis
    // The grid: outer circle, the circle r = 1 and the labels.
    bool outer = false, rOne = false;
    for (const CanvasCall& call : c.Calls) {
        // The outer circle spans 403 ± 239. The r = 1 circle has centre Γ = 0.5 and radius 0.5, so
        // it spans 403 to 642.
        outer |= call.Op == "Ellipse" && call.X1 == 164 && call.X2 == 642;
        rOne |= call.Op == "Ellipse" && call.X1 == 403 && call.X2 == 642;
    }
    EXPECT_TRUE(outer);
    EXPECT_TRUE(rOne);
    const std::vector<std::string> t = Texts(c);
    for (const char* label : {"0", "0.2", "5", "-2", "2", "Simu. S11 Mag (linear)"})
        EXPECT_NE(std::find(t.begin(), t.end(), label), t.end()) << label;
}

TEST(SParamChart, ReadOuts) {
    SParamChart chart;
    chart.Adjust(600, 500);
    chart.AxisXMin = 0;
    chart.AxisXMax = 1e9;
    chart.AxisYMin = -10;
    chart.AxisYMax = 10;
    // A cursor at x 40 puts the text at 40, while one at x 100 puts it at 35; y 245 gives a text
    // top of 250 in both cases.
    for (const auto& [x, textX] : {std::pair{40, 40}, std::pair{100, 35}}) {
        RecordingCanvas c;
        chart.DrawCartesianReadOut(c, x, 245, false, false);
        ASSERT_EQ(Count(c, "TextOut"), 1);
        EXPECT_EQ(c.Calls.back().X1, textX);
        EXPECT_EQ(c.Calls.back().Y1, 250);
    }
    RecordingCanvas c;
    // The box runs from 10 to 590 and from 10 to 490, so (300, 250) is its middle: 5E+8 on 0..1e9
    // and 0 on −10..10.
    chart.DrawCartesianReadOut(c, 300, 250, false, false);
    EXPECT_EQ(c.Calls.back().Text, "(500000000 ; 0)");
    chart.DrawSmithReadOut(c, {300, 250}, {1e9, 0.12345, -45.5});
    // The frequency keeps two decimals, the magnitude shows three and the phase one.
    EXPECT_EQ(c.Calls.back().Text, "(1.00E+9 ; 0.123 ; -45.5)");
    EXPECT_EQ(c.Calls.back().X1, 235);

    // The nearest Smith point; of equal distances the last visited (a measured one).
    std::vector<SParamCurve> simu{Curve({{0, 0}, {0.5, 0}})}, meas{Curve({{0, 0}})};
    chart.Adjust(600, 500);
    // Cursor (301, 250) is one pixel from the centre, where both first points sit. Curve and point
    // numbers start at 1.
    const auto n = chart.NearestSmithPoint(simu, meas, 301, 250);
    ASSERT_TRUE(n);
    EXPECT_TRUE(n->Measured);
    EXPECT_EQ(n->Curve, 1);
    EXPECT_EQ(n->Point, 1);
    // At x 600 the nearest point is (0.5, 0), point 2 of the simulated curve.
    const auto far = chart.NearestSmithPoint(simu, {}, 600, 250);
    ASSERT_TRUE(far);
    EXPECT_EQ(far->Point, 2);
    // Curves of (frequency, value) pairs have no Smith points.
    meas[0].FrequencyPairs = true;
    EXPECT_FALSE(chart.NearestSmithPoint({}, meas, 301, 250));
    EXPECT_FALSE(chart.NearestSmithPoint({}, {}, 1, 1));
}

TEST(SParamChart, ScientificTexts) {
    const std::tuple<double, bool, const char*> cases[] = {
        {1.5e6, false, "1.5E+6"}, {1e9, true, "1.00E+9"}, {0, false, "0E+0"}, {9.999e-3, false, "1E-2"}, {-2.5e3, true, "-2.50E+3"}};
    for (const auto& [v, keep, text] : cases) EXPECT_EQ(MantissaExponentText(v, 2, keep), text) << v;
}

}  // namespace
