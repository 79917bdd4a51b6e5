// Window and grid choice, the redraw's scale checks, the axis commands, the layout
// and the transforms, and the number texts.
#include "plot/Graph2D.h"
#include "plot/axis_scale.h"
#include "plot/number_format.h"
#include "plot/own_canvas_plot.h"
#include "plot_test_box.h"
#include "util/eng_number.h"
#include "util/errors.h"
#include "util/ui_port.h"

#include <gtest/gtest.h>

#include <numbers>
#include <set>
#include <string>
#include <vector>

namespace {

// Wraps ChooseAxisScale with fixed fallbacks: {0.5, -1, 1} for linear axes, {none, 0.1, 10} for
// log ones, with the smallest positive value handed over through a callback.
AxisScale Choose(bool linear, bool user, double lo, double hi, double smallestPositive = 0) {
    const AxisFallback fallback = linear ? AxisFallback{0.5, -1.0, 1.0} : AxisFallback{std::nullopt, 0.1, 10.0};
    return ChooseAxisScale(linear, user, lo, hi, true, fallback, [=] { return smallestPositive; }, AxisScale{});
}

TEST(AxisScale, WindowsAndGrids) {
    const struct {
        bool linear, user;
        double lo, hi, positive;
        double wmin, wmax, gmin, gmax, step;
        int positions;
    } cases[] = {
        // automatic, linear
        {true, false, 0, 7.3, 0, 0, 8, 0, 8, 1, 9},
        {true, false, 0, 2.4, 0, 0, 2.5, 0, 2.5, 0.5, 6},
        {true, false, 0, 1.3, 0, 0, 1.4, 0, 1.4, 0.2, 8},
        {true, false, 3, 3, 0, 0, 5, 0, 5, 0.5, 11},       // flat: 0 to the nice end
        {true, false, -3, -3, 0, -5, 0, -5, 0, 0.5, 11},   // a negative constant: its mirror
        {true, false, 7, 7, 0, 0, 10, 0, 10, 1, 11},
        {true, false, 0, 0, 0, -1, 1, -1, 1, 0.5, 5},      // flat at zero: the defaults
        {true, false, 1 - 7.5e-8, 1 + 7.5e-8, 0, 0, 2, 0, 2, 0.2, 11},  // one value up to round-off
        // automatic, logarithmic
        {false, false, 1, 1000, 0, 1, 1000, 1, 1000, 0, 4},
        {false, false, 2, 300, 0, 1, 1000, 1, 1000, 0, 4},
        {false, false, 0, 50, 0, 1e-9, 100, 1e-9, 100, 0, 12},
        {false, false, -5, 50, 0.5, 0.1, 100, 0.1, 100, 0, 4},  // from the decade of the smallest positive value
        {false, false, 100, 100, 0, 10, 1000, 10, 1000, 0, 3},  // flat: the decades around it
        // user, linear
        {true, true, 0.3, 7.7, 0, 0.3, 7.7, 0, 8, 1, 9},
        {true, true, 3, 3, 0, 3, 3, 0, 5, 0.5, 11},
        {true, true, 0, 0, 0, -1, 1, -1, 1, 0.5, 5},
        // user, logarithmic
        {false, true, 0, 50, 0.2, 0.2, 50, 0.1, 100, 0, 4},
        {false, true, 3, 3000, 0, 3, 3000, 1, 10000, 0, 5},
    };
    // For example, 0..7.3 linear gives window 0..8 with step 1, so 9 grid positions; 0..50
    // logarithmic gives 1e-9..100, one position per decade, 12 in all.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.linear << c.user << " " << c.lo << ".." << c.hi);
        const AxisScale s = Choose(c.linear, c.user, c.lo, c.hi, c.positive);
        EXPECT_DOUBLE_EQ(s.WindowMin, c.wmin);
        EXPECT_DOUBLE_EQ(s.WindowMax, c.wmax);
        EXPECT_DOUBLE_EQ(s.GridMin, c.gmin);
        EXPECT_DOUBLE_EQ(s.GridMax, c.gmax);
        // Log scales are checked by window, grid and position count only; their step isn't
        // compared.
        if (c.linear) {
            EXPECT_DOUBLE_EQ(s.Step, c.step);
        }
        EXPECT_EQ(GridPositionCount(s, c.linear), c.positions);
    }
}

TEST(AxisScale, AutomaticLinearAxesFollowTheirData) {
    const struct {
        double lo, hi, wmin, wmax;
    } cases[] = {
        {75e9, 110e9, 75e9, 110e9},         // a W-band sweep, not 0 to 1 THz
        {10e6, 3e9, 0, 3e9},                //
        {1 - 7.5e-8, 1 + 7.5e-8, 0, 2},     // |S21| = 1 read with round-off: one value
        {-0.3 - 1e-9, -0.3, -0.5, 0},       // a negative one
        {0, 0, -1, 1},                      //
        {0.9999, 1.0001, 0.9999, 1.0001},   // a real spread, however small, is kept
    };
    for (const auto& c : cases) {
        // Keeps a real spread: 75e9..110e9 keeps its own ends, while 10e6..3e9 is small against
        // its top and starts at 0.
        const AxisScale s = AutoLinearAxis(c.lo, c.hi);
        EXPECT_DOUBLE_EQ(s.WindowMin, c.wmin) << c.lo;
        EXPECT_DOUBLE_EQ(s.WindowMax, c.wmax) << c.lo;
        // Ticks a step apart read apart in three decimals.
        EXPECT_GE(s.Step, (c.wmax - c.wmin) / 20) << c.lo;
    }
    // The own-canvas plots take the same rule.
    const OwnCanvasAxis own = OwnCanvasAutoAxis(1 - 7.5e-8, 1 + 7.5e-8);
    // The own-canvas axis over a pair that differs only by round-off must also widen to at least
    // one unit.
    EXPECT_GE(own.Max - own.Min, 1);
}

// Automatic axes over extreme data: the window holds the data (a flat pair off
// the frame, a log window never at or below 0, a sub-decade one on the data),
// and the numbers are one per step or decade, all different, each reading as
// the round grid value it stands for.
TEST(AxisScale, AutomaticAxesFitExtremeData) {
    const struct {
        const char* what;
        bool linear;
        double lo, hi;
        const char* format;
        double wmin, wmax;
        int labels;  // the numbers written
        const char *first, *last;
    } cases[] = {
        {"|Z| of a delay short", false, 81.5, 8.2e17, "%.2f", 10, 1e18, 18, "10", "1E18"},
        {"1e-12 to 1e18", false, 1e-12, 1e18, "suffix_2", 1e-12, 1e18, 31, "1E-12", "1E18"},
        {"a W-band sweep", false, 75e9, 110e9, "suffix_2", 75e9, 110e9, 3, "80.00G", "100.00G"},
        {"|S11| = 1 on a log axis", false, 1 - 1e-12, 1 + 1e-12, "%.2f", 0.1, 10, 3, "0.10", "10.00"},
        {"|S11| = 1", true, 1 - 1e-12, 1 + 1e-12, "%.2f", 0, 2, 11, "0.00", "2.00"},
        {"|S11| just below 1", true, 0.99999999, 0.99999999, "%.2f", 0, 2, 11, "0.00", "2.00"},
        {"a negative constant", true, -3, -3, "%.2f", -5, 0, 11, "-5.00", "0.00"},
        {"+-3 mA", true, -3e-3, 3e-3, "%.3f", -3e-3, 3e-3, 7, "-0.003", "0.003"},
        {"0 to 3 mA in steps of 0.5 mA", true, 0, 3e-3, "%.3f", 0, 3e-3, 7, "0.0000", "0.0030"},
        {"an impedance to 75 kohm", true, 0.01, 75000, "%.2f", 0, 80000, 9, "0.00", "80000.00"},
        {"picoseconds", true, 0, 3e-12, "suffix_2", 0, 3e-12, 7, "0", "3.00p"},
        {"1e18", true, 2e17, 7.3e18, "%g", 0, 8e18, 9, "0", "8E018"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const AxisScale s = Choose(c.linear, false, c.lo, c.hi);
        EXPECT_DOUBLE_EQ(s.WindowMin, c.wmin);
        EXPECT_DOUBLE_EQ(s.WindowMax, c.wmax);
        // IsSpreadPair tells a real spread from one value up to round-off; a real spread must lie
        // inside the window, ends included.
        if (IsSpreadPair(c.lo, c.hi)) {
            EXPECT_LE(s.WindowMin, c.lo);
            EXPECT_GE(s.WindowMax, c.hi);
        } else {  // a constant curve inside the window, not on its frame
            EXPECT_LT(s.WindowMin, std::min(c.lo, 0.99 * c.lo));
            EXPECT_GT(s.WindowMax, std::max(c.hi, 1.01 * c.hi));
        }
        // Values come from the scale and texts from the case's pattern; suffix_2 writes an
        // engineering letter with two decimals, as in 80.00G.
        const std::vector<double> values = AxisLabelValues(s, c.linear);
        const std::vector<std::string> texts = AxisLabelTexts(values, c.format, c.linear);
        ASSERT_EQ(texts.size(), static_cast<std::size_t>(c.labels));
        EXPECT_EQ(texts.front(), c.first);
        EXPECT_EQ(texts.back(), c.last);
        for (std::size_t k = 0; k < texts.size(); ++k) {
            SCOPED_TRACE(texts[k]);
            // Each label is at most ten characters long.
            EXPECT_LE(texts[k].size(), 10u);
            if (k > 0) {
                EXPECT_GT(values[k], values[k - 1]);
                EXPECT_NE(texts[k], texts[k - 1]);
            }
            // Each text read back must match its value to one part in a billion, so no label may
            // stand for a rounded neighbour.
            EXPECT_NEAR(ParseEngValue(texts[k]), values[k], 1e-9 * std::fabs(values[k])) << "a round number";
        }
    }
}

TEST(Graph2DAxes, OneLinearAxisWritesAllItsNumbersWithOneLetter) {
    const struct {
        double lo, hi;
        std::vector<std::string> some;
    } cases[] = {
        {0, 0.14, {"0.08", "0.14", "0.02"}},  // not "80.00m" beside "0.14"
        {0, 1500, {"0.20k", "1.40k"}},        // not "200.00" beside "1.40k"
        {0, 0.05, {"10.00m", "50.00m"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hi);
        TestPlotBox box(600, 400);
        Graph2D g(&box, 0);
        g.CreateCourbe("Simu");
        // Two points span x from 2000 to 3000 and y from lo to hi; the user window below matches
        // them exactly.
        g.AddPointSource({2000, c.lo}, "Simu", 1);
        g.AddPointSource({3000, c.hi}, "Simu", 1);
        g.user_change_axis = true;
        g.Window_min = {2000, c.lo};
        g.Window_max = {3000, c.hi};
        g.PoliceYAxis.FormatNb = "suffix_2";
        g.PoliceXAxis.FormatNb = "%.0f";  // x numbers without a decimal point
        // Drawn twice with the calls cleared in between, so only the second drawing's text calls
        // are checked.
        g.UpdateGraph();
        box.canvas.Calls.clear();
        g.UpdateGraph();
        std::set<std::string> texts;
        for (const CanvasCall& t : box.canvas.Only("TextOut")) texts.insert(t.Text);
        for (const std::string& want : c.some) EXPECT_EQ(texts.count(want), 1u) << want;
        // One letter for every y number, chosen by the top: k from 1000, none from 0.1, m below
        // that, e.g. 0..1500 writes 0.20k.
        const char* letter = c.hi >= 1000 ? "k" : (c.hi >= 0.1 ? "" : "m");
        for (const std::string& t : texts) {
            if (t.find('.') == std::string::npos) continue;  // the x numbers, "0"
            const std::size_t end = t.find_first_not_of("-0123456789.");
            EXPECT_EQ(end == std::string::npos ? "" : t.substr(end), letter) << t;
        }
    }
}

// 1e300 divided by 1e-300 gives far more positions than any count can hold, so the count must
// raise OverflowError.
TEST(AxisScale, GridCountOverflowRaises) {
    AxisScale s;
    s.GridMin = 0;
    s.GridMax = 1e300;
    s.Step = 1e-300;
    EXPECT_THROW(GridPositionCount(s, true), OverflowError);
}

// A plot on a test box with one "Simu" curve through the given points.
struct Plot {
    TestPlotBox box;
    RecordingUserPort ui;
    // Members are built in declaration order, so the recording port is installed before the graph
    // exists, and the destructor puts the old port back.
    UserPort* saved = SetUi(&ui);
    Graph2D g{&box, 0};
    explicit Plot(const std::vector<Point2DType>& pts = {}) {
        if (pts.empty()) return;
        g.CreateCourbe("Simu");
        for (const Point2DType& p : pts) g.AddPointSource(p, "Simu", 1);
    }
    ~Plot() { SetUi(saved); }
};

TEST(Graph2DAxes, ModeDefaultsWhenThereIsNothingToBound) {
    const struct {
        const char* mode;
        bool xLin, yLin;
        Point2DType min, max;
    } cases[] = {
        {"Time", true, true, {-1, -1}, {1, 1}},
        {"Time", true, false, {-1, 0.1}, {1, 10}},
        {"Freq", true, true, {0, 0}, {1e9, 1}},
        {"Freq", false, false, {1e6, 0.1}, {1e9, 10}},
        {"Histo", true, true, {-1, 0}, {1, 1}},
    };
    // With no curve, each display mode falls back to its own default window, and no message box
    // may appear.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        Plot p;
        p.g.ModeDisplay = c.mode;
        p.g.X_axis_Lin = c.xLin;
        p.g.Y_axis_Lin = c.yLin;
        p.g.UpdateGraph();
        EXPECT_EQ(p.g.Window_min.x, c.min.x);
        EXPECT_EQ(p.g.Window_min.y, c.min.y);
        EXPECT_EQ(p.g.Window_max.x, c.max.x);
        EXPECT_EQ(p.g.Window_max.y, c.max.y);
        EXPECT_TRUE(p.ui.boxes.empty());
    }
}

// x values 0, 0.01 and 10 on a log axis with a user window from 0: the minimum is raised to the
// smallest positive x, 0.01, giving 4 grid positions, 0.01 to 10, and no log problem is flagged.
TEST(Graph2DAxes, LogRepairTakesTheSmallestPositiveValue) {
    Plot p({{0, 1}, {0.01, 2}, {10, 3}});
    p.g.X_axis_Lin = false;
    p.g.user_change_axis = true;
    p.g.Window_min = {0, 1};
    p.g.Window_max = {10, 3};
    p.g.UpdateGraph();
    EXPECT_EQ(p.g.Window_min.x, 0.01);
    EXPECT_EQ(p.g.min_quad.x, 0.01);
    EXPECT_EQ(p.g.nb_quadrX, 4);
    EXPECT_FALSE(p.g.LogXPb);

    // In automatic mode a zero minimum gives 1e-9 (the decade below 0), no repair needed.
    Plot a({{0, 1}, {50, 2}});
    a.g.X_axis_Lin = false;
    a.g.UpdateGraph();
    // The zero minimum gives 1e-9, 50 rounds up to the decade 100, and the axis stays automatic.
    EXPECT_EQ(a.g.Window_min.x, 1e-9);
    EXPECT_EQ(a.g.Window_max.x, 100);
    EXPECT_FALSE(a.g.user_change_axis);
}

TEST(Graph2DAxes, ReduceEnlargeLadder) {
    Plot p({{0, 0}, {100, 1}});
    p.g.user_change_axis = true;
    p.g.Window_min = {0, 0};
    p.g.Window_max = {100, 1};
    // Each reduce shrinks the max: 100 to 80 to 64 to 32 to 25.6, factors 0.8, 0.8, 0.5 and 0.8,
    // ending with 2 divisions.
    const double reduces[] = {80, 64, 32, 25.6};
    for (double want : reduces) {
        p.g.ReduceAxisSize(true);
        EXPECT_DOUBLE_EQ(p.g.Window_max.x, want);
    }
    EXPECT_EQ(p.g.divideXaxis, 2);
    // Reset to 100 with one division: enlarging gives 150 (×1.5) with 3 divisions, then 180 (×1.2)
    // with 2.
    p.g.Window_max.x = 100;
    p.g.divideXaxis = 1;
    p.g.EnlargeAxisSize(true);
    EXPECT_EQ(p.g.Window_max.x, 150);
    EXPECT_EQ(p.g.divideXaxis, 3);
    p.g.EnlargeAxisSize(true);
    EXPECT_EQ(p.g.Window_max.x, 180);
    EXPECT_EQ(p.g.divideXaxis, 2);
    // Default options drop the user window and the divisions and go back to the data bound of 100.
    p.g.RedrawWithDefaultOptions();
    EXPECT_EQ(p.g.divideXaxis, 1);
    EXPECT_FALSE(p.g.user_change_axis);
    EXPECT_EQ(p.g.Window_max.x, 100);  // back to the data
}

TEST(Graph2DAxes, AxisCommands) {
    Plot p({{0, 0}, {10, 1}});
    p.g.UpdateGraph();
    const std::size_t before = p.box.canvas.Calls.size();
    p.g.ChangeAxisBound("x", "Min", 3);  // lower-case: nothing at all, no redraw
    EXPECT_EQ(p.box.canvas.Calls.size(), before);
    EXPECT_FALSE(p.g.user_change_axis);
    // Upper-case axis names take effect and mark the window as set by the user.
    p.g.ChangeAxisBound("X", "Min", 3);
    p.g.ChangeAxisBound("Y", "Max", 4);
    p.g.ChangeAxisBound("Y", "Middle", 9);
    EXPECT_TRUE(p.g.user_change_axis);
    EXPECT_EQ(p.g.ReturnAxisBound("X", "Min"), 3);
    EXPECT_EQ(p.g.ReturnAxisBound("Y", "Max"), 4);
    // An unknown axis reads as 0.
    EXPECT_EQ(p.g.ReturnAxisBound("Z", "Max"), 0);
    p.g.SwitchLinLogAxis("Log", "Y");
    EXPECT_FALSE(p.g.Y_axis_Lin);
    // Lower-case y is ignored, so the axis stays logarithmic.
    p.g.SwitchLinLogAxis("Lin", "y");
    EXPECT_FALSE(p.g.Y_axis_Lin);
    p.g.SwitchToLinOrLogMode(true, true);
    EXPECT_TRUE(p.g.Y_axis_Lin);
    // Goes back to the automatic window, whose x minimum is the data's 0.
    p.g.ReInit_Axis_Bound();
    EXPECT_FALSE(p.g.user_change_axis);
    EXPECT_EQ(p.g.Window_min.x, 0);
}

TEST(Graph2DLayout, AreasOfA600By400Box) {
    Plot p;
    p.g.LabelXAxis = "Time (s)";
    p.g.UpdateGraph();
    // Fixed metrics: 7 pixels a character, 10 points = 13 pixels at 96 pixels per inch.
    EXPECT_EQ(p.g.LabelX_Height, 15);
    EXPECT_EQ(p.g.LabelX_Width, 8 * 7 + 2);
    EXPECT_EQ(p.g.LabelY_Height, 15);
    EXPECT_EQ(p.g.QuadLabelX_Height, 15);
    EXPECT_EQ(p.g.QuadLabelY_Height, 16);
    EXPECT_EQ(p.g.QuadLabelY_Width, 5 * 7 + 3);  // "-3.14"
    // The box less two 15-pixel bands and the 38-pixel y numbers, 532 pixels; the height below
    // comes to 356.
    EXPECT_EQ(p.g.Curve_Area_Width, 600 - 15 - 15 - 38);
    EXPECT_EQ(p.g.Curve_Area_Height, 400 - 14 - 15 - 15);
    EXPECT_EQ(p.g.Curve_Area_Start.x, 63);
    EXPECT_EQ(p.g.Curve_Area_Start.y, 39);
    EXPECT_EQ(p.g.LabelX_Area_Start.x, 300);  // round(63 + 266 - 29)
    EXPECT_EQ(p.g.LabelX_Area_Start.y, 3.75);
    EXPECT_EQ(p.g.QuadLabelY_Start.x, 63 - 38 - 2);
    EXPECT_EQ(p.g.QuadLabelX_Start.y, 39 - 15 - 2);
    // The curve area is drawn between its canvas corners.
    const CanvasCall frame = p.box.canvas.Only("Rectangle").back();
    EXPECT_EQ(frame.X1, 63);
    // Canvas y runs downward, so the frame's y values are 400 minus the plot's own.
    EXPECT_EQ(frame.Y1, 400 - 39);
    EXPECT_EQ(frame.X2, 63 + 532);
    EXPECT_EQ(frame.Y2, 400 - 39 - 356);

    // One data point: the window is -1..1 on both axes, so (0, 0.5) lies at the
    // middle in x and three quarters up in y.
    const Point2DType c = p.g.chgt_repere_CurveArea({0, 0.5});
    // Half of the 532-pixel width past the start at 63.
    EXPECT_DOUBLE_EQ(c.x, 63 + 266);
    EXPECT_DOUBLE_EQ(c.y, 400 - (39 + 356 * 0.75));
    const Point2DType back = p.g.recup_coord(c);
    EXPECT_NEAR(back.x, 0, 1e-12);
    EXPECT_NEAR(back.y, 0.5, 1e-12);
    EXPECT_TRUE(p.g.IsPointInCurveArea({63, 400 - 39}));  // the border counts
    EXPECT_FALSE(p.g.IsPointInCurveArea({62, 200}));
    // Only y is flipped: 400 - 30 = 370.
    EXPECT_EQ(p.g.chgt_repere_GraphWindow({10, 30}).y, 370);
    EXPECT_EQ(p.g.ReturnAngleOrientation(Vertical), 900);

    // Titles and numbers turned, or numbers inside the area, change the bands.
    p.g.PoliceLabelYAxis.Orientation = Horizontal;
    p.g.LabelYAxis = "V";
    p.g.QuadLabelXIn = true;
    p.g.UpdateGraph();
    // The horizontal one-letter y title takes 7 + 2 pixels instead of the 15-pixel band, so the
    // width becomes 538.
    EXPECT_EQ(p.g.Curve_Area_Width, 600 - 15 - (7 + 2) - 38);
    // The x numbers inside the area free their 15-pixel band: 400 - 14 - 15 = 371.
    EXPECT_EQ(p.g.Curve_Area_Height, 400 - 14 - 15);
    EXPECT_EQ(p.g.QuadLabelX_Start.y, p.g.Curve_Area_Start.y - 2);
}

TEST(Graph2DLayout, LogarithmicTransform) {
    PlotFrame f;
    f.Start = {10, 20};
    f.Width = 300;
    f.Height = 100;
    f.ScreenHeight = 200;
    f.WindowMin = {1, 1};
    f.WindowMax = {1000, 10};
    f.XLin = false;
    // x 10 is one of three decades between 1 and 1000, so 10 + 300 / 3 = 110; y is linear, and 5.5
    // is halfway from 1 to 10, so 50 of 100 pixels above 20, then flipped in the 200-pixel screen.
    const Point2DType c = DataToCanvas(f, {10, 5.5});
    EXPECT_DOUBLE_EQ(c.x, 110);
    EXPECT_DOUBLE_EQ(c.y, 200 - (20 + 50));
    EXPECT_NEAR(CanvasToData(f, c).x, 10, 1e-12);
}

TEST(NumberFormat, PlatformPatterns) {
    const struct {
        double value;
        const char* format;
        const char* text;
    } cases[] = {
        {1.0 / 3, "", "0.333333333333333"},
        {2.6, "%d", "3"},
        {2.5, "%d", "2"},  // rounded half to even
        {-7.4, "%4d", "  -7"},
        {3, "%.3d", "003"},
        {0.5, "%.2f", "0.50"},
        {0.125, "%.2f", "0.13"},  // half away from zero
        {-0.001, "%.2f", "0.00"},
        {1234.5678, "%3f", "1234.57"},  // a width, not a precision: 2 decimals
        {2.5, "%.0f", "3"},
        {1234.5, "%.2e", "1.2E+003"},
        {-0.000123, "%.3e", "-1.23E-004"},
        {0, "%.2e", "0.0E+000"},
        {1234.5, "%e", "1.23450000000000E+003"},
        {0.00005, "%g", "5E-005"},
        {0.0001, "%g", "0.0001"},
        {1e20, "%g", "1E020"},
        {1.5e-10, "%g", "1.5E-010"},
        {123456, "%g", "123456"},
        {1234567, "%.3g", "1.23E006"},
        {0, "%g", "0"},
        {12.5, "%8.1f", "    12.5"},
        {12.5, "%-8.1fV", "12.5    V"},
        {5, "%.1f%%", "5.0%"},
        {4700, "suffix_3", "4.700k"},
        {0.5, "suffix_", "0.50"},
        {0.5, "suffix_x", "0.50"},
        {0.5, "abcdef", ""},
        {0.5, "abcdefg", "0.5"},
        {0, "suffix_1", "0"},
    };
    // Exponents are written in upper case with three digits, and %.2e keeps two significant
    // digits, so 1234.5 gives 1.2E+003.
    for (const auto& c : cases) EXPECT_EQ(SetNombreFormat(c.value, c.format), c.text) << c.format << " " << c.value;
}

TEST(NumberFormat, SeparatorAndMismatches) {
    // The separator is process-wide, so it is set back to '.' before the mismatch checks and for
    // later tests.
    SetDecimalSeparator(',');
    EXPECT_EQ(SetNombreFormat(0.5, "%.2f"), "0,50");
    EXPECT_EQ(SetNombreFormat(1234.5, "%.2e"), "1,2E+003");
    SetDecimalSeparator('.');
    // A non-numeric conversion, two conversions, a bare % and an unknown letter each raise
    // ConversionError.
    for (const char* bad : {"%s", "%.2x", "%.2f %.2f", "%", "%.2q"})
        EXPECT_THROW(SetNombreFormat(1.5, bad), ConversionError) << bad;
    // A pattern for decimals cannot format an integer, while %x gives upper-case hex.
    EXPECT_THROW(FormatIntegerWithPattern("%.2f", 3), ConversionError);
    EXPECT_EQ(FormatIntegerWithPattern("%x", 255), "FF");
}

}  // namespace
