// The plot object's defaults, its curve families, their limits and refusals.
#include "plot/Graph2D.h"
#include "plot_test_box.h"

#include <gtest/gtest.h>

namespace {

// Family keys as the plot object takes them; keys are case-sensitive.
const char* const kFamilies[] = {"Simu", "Meas", "Mem", "TrendSimu", "TrendMeas", "TrendMem", "Gab"};

TEST(Graph2DDefaults, FreshObjectOfEveryFormat) {
    // Format 7 has no row in the limits table below, yet its defaults are checked like the others.
    for (int format : {0, 1, 2, 3, 7}) {
        SCOPED_TRACE(format);
        TestPlotBox box;
        Graph2D g(&box, format);
        for (const char* f : kFamilies) EXPECT_EQ(g.ReturnNbCourbesSource(f), 0);
        EXPECT_EQ(g.ModeDisplay, "Time");
        EXPECT_TRUE(g.X_axis_Lin && g.Y_axis_Lin);
        EXPECT_EQ(g.PositionCurveLegend, HautDroite);
        for (int m = 1; m <= 5; ++m) {
            // Markers are numbered 1 to 5.
            EXPECT_EQ(g.TabMarker(m).OriginCurve, "None");
            EXPECT_EQ(g.TabMarker(m).MarkerTxtProp.FormatNb2, "%.3f");
        }
        EXPECT_EQ(g.Zcarac_Smith.Re, 50);
        EXPECT_EQ(g.Zcarac_Smith.Im, 0);
        EXPECT_EQ(g.PoliceXAxis.FormatNb, "%.2f");
        EXPECT_EQ(g.PoliceLabelYAxis.Orientation, Vertical);
        EXPECT_EQ(g.PoliceLegend.FormatNb, "%s");
        EXPECT_EQ(g.Curseur.ZoomMode, "DisplayPoint");
        EXPECT_EQ(g.Curseur.PositionTextX, "0");
        EXPECT_EQ(g.Curseur.ArrowCouleur, 255u);
        EXPECT_EQ(g.Window_max_default_Log_Freq.x, 1e9);
        EXPECT_EQ(g.delta_X_default_Freq, 2e8);
        // The constructor's first redraw also set the box's colour.
        EXPECT_EQ(box.color, 0xFFFFFFu);
        // The first redraw drew the empty time plot with its default window.
        EXPECT_EQ(g.Window_min.x, -1);
        EXPECT_EQ(g.Window_max.y, 1);
        EXPECT_EQ(g.nb_quadrX, 5);
    }
}

TEST(Graph2DDefaults, DefaultListsAndResets) {
    TestPlotBox box;
    Graph2D g(&box, 0);
    // Defaults are read per family and per slot, numbered from 1.
    EXPECT_EQ(g.CourbesTrendMemProperties(1).Color, 0x0FFFFF00u);  // kept wider than 24 bits
    EXPECT_EQ(g.CourbesTrendMeasProperties(5).Color, 0xF80008u);
    EXPECT_EQ(g.CourbesGabaritProperties(3).PointForm, "Triangle");
    EXPECT_EQ(g.CourbesMeasProperties(5).PointForm, "Croix");

    g.CourbesSimuProperties(2).Name = "V(out)";
    g.CourbesSimuProperties(2).Color = 0x123456;
    g.CourbesSimuProperties(2).TypeData = "Impedance";
    g.CourbesSimuProperties(2).CurveForm = "psDot";
    // Resets name, colour and curve form, but keeps TypeData.
    g.SetDefaultCourbesParam();
    EXPECT_EQ(g.CourbesSimuProperties(2).Name, "");
    EXPECT_EQ(g.CourbesSimuProperties(2).Color, 0x008000u);
    EXPECT_EQ(g.CourbesSimuProperties(2).CurveForm, "psSolid");
    EXPECT_EQ(g.CourbesSimuProperties(2).TypeData, "Impedance");

    g.ModeDisplay = "Freq";
    // In "Freq" mode the graph area defaults give the x axis an exponent format.
    g.SetDefaultGraphAreaParam();
    EXPECT_EQ(g.PoliceXAxis.FormatNb, "%.2e");
}

TEST(Graph2DDefaults, ColoursWiderThan24BitsAreMaskedWhenDrawn) {
    TestPlotBox box;
    Graph2D g(&box, 0);
    g.BackgroundGraph = 0x0A0A0000;
    g.BackGroundCurveArea = 0x0FFFFF00;
    box.canvas.Calls.clear();
    g.UpdateGraph();
    // Only the low 24 bits reach the canvas: 0x0A0A0000 is drawn as 0x0A0000 and 0x0FFFFF00 as
    // 0xFFFF00.
    EXPECT_EQ(box.canvas.Only("FillRect").at(0).Brush, 0x0A0000u);
    EXPECT_EQ(box.canvas.Only("Rectangle").at(0).Brush, 0xFFFF00u);
    // The stored value keeps its high bits.
    EXPECT_EQ(g.BackgroundGraph, 0x0A0A0000u);
}

// Curve and point limits of each format: {format, family, curves, points}.
TEST(Graph2DCurves, LimitsOfEachFormatAndFamily) {
    const struct {
        int format;
        const char* family;
        int curves;
        int points;
    } cases[] = {
        {0, "Simu", 5, 200000}, {0, "TrendSimu", 5, 4000}, {0, "TrendMem", 5, 500}, {0, "Gab", 3, 50},
        {1, "Meas", 1, 200000}, {1, "Gab", 1, 50},         {2, "Mem", 5, 5000},     {2, "TrendMeas", 5, 500},
        {3, "Simu", 1, 100},    {3, "TrendSimu", 1, 100},  {3, "Gab", 1, 50},       {9, "Simu", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.format) + " " + c.family);
        Graph2D g(nullptr, c.format);
        // Six curves are asked for, more than any format allows, so the count shows the cap.
        for (int i = 0; i < 6; ++i) g.CreateCourbe(c.family);
        EXPECT_EQ(g.ReturnNbCourbesSource(c.family), c.curves);
        const int last = c.curves;
        // One point more than the limit is added; with no curve allowed, as in format 9, curve 1
        // is used.
        for (int p = 1; p <= c.points + 1; ++p) g.AddPointSource({double(p), double(-p)}, c.family, last < 1 ? 1 : last);
        EXPECT_EQ(g.ReturnNbPtCourbesSource(c.family, 1 > last ? 1 : last), c.points);
        if (c.points > 0) {
            EXPECT_EQ(g.ReturnPointSource(c.family, last, c.points).x, c.points);
            // Reading past the stored points gives x 0.
            EXPECT_EQ(g.ReturnPointSource(c.family, last, c.points + 1).x, 0);  // the extra point was dropped
        }
    }
}

TEST(Graph2DCurves, RefusalsAndPositions) {
    Graph2D g(nullptr, 0);
    g.CreateCourbe("Simu");
    // Points sent to a curve that is not open are dropped.
    g.AddPointSource({1, 1}, "Simu", 2);  // curve 2 is not open
    EXPECT_EQ(g.ReturnNbPtCourbesSource("Simu", 2), 0);
    g.CreateCourbe("Simu");
    g.AddPointSource({1, 1}, "Simu", 2);
    EXPECT_EQ(g.ReturnNbPtCourbesSource("Simu", 2), 1);

    for (int p = 1; p <= 3; ++p) g.AddPointSource({double(p), 0}, "Simu", 1);
    // Writing slot 10 of a 3-point curve stores the value but leaves the count at 3.
    g.ChangePointSource({99, 99}, "Simu", 1, 10);
    EXPECT_EQ(g.ReturnNbPtCourbesSource("Simu", 1), 3);
    EXPECT_EQ(g.ReturnPointSource("Simu", 1, 10).x, 99);
    EXPECT_EQ(g.ReturnPointSource("Simu", 1, 9).x, 0);  // never written
    for (int p = 4; p <= 10; ++p) g.AddPointSource({double(p), 7}, "Simu", 1);
    // Adding seven points fills slots 4 to 10, so slot 10 now holds the last point added, x 10.
    EXPECT_EQ(g.ReturnPointSource("Simu", 1, 10).x, 10);  // the seventh point added

    g.ChangePointSource({5, 5}, "Simu", 3, 1);  // closed curve
    EXPECT_EQ(g.ReturnPointSource("Simu", 3, 1).x, 0);

    // An unknown key changes nothing and reads neutral values; keys are case-sensitive.
    g.CreateCourbe("simu");
    g.AddPointSource({1, 1}, "simu", 1);
    EXPECT_EQ(g.ReturnNbCourbesSource("simu"), 0);
    EXPECT_EQ(g.ReturnNbCourbesSource("Simu"), 2);
    EXPECT_EQ(g.GetColorCourbe("simu", 1), 255u);
    EXPECT_EQ(g.GetColorCourbe("Simu", 1), 255u);
    // Curve 1 of "Simu" reads 255 here, and curve 2 reads its own default colour.
    EXPECT_EQ(g.GetColorCourbe("Simu", 2), 0x008000u);

    g.RemoveAllCourbe("Simu");
    g.CreateCourbe("Simu");
    EXPECT_EQ(g.ReturnNbPtCourbesSource("Simu", 1), 0);
    // RemoveAllCourbe sets the counts to zero; a new curve 1 then reads the old point 2 back
    // through ReturnPointSource.
    EXPECT_EQ(g.ReturnPointSource("Simu", 1, 2).x, 2);  // the old points stay in storage
}

TEST(Graph2DCurves, RemoveCourbeClosesTheGap) {
    Graph2D g(nullptr, 0);
    for (int k = 1; k <= 3; ++k) {
        g.CreateCourbe("Meas");
        for (int p = 1; p <= 10 * k; ++p) g.AddPointSource({double(p), double(k)}, "Meas", k);
    }
    g.CourbesMeasProperties(3).Color = 0xABCDEF;
    // Removing curve 2 moves curve 3's 30 points down into slot 2.
    g.RemoveCourbe("Meas", 2);
    EXPECT_EQ(g.ReturnNbCourbesSource("Meas"), 2);
    EXPECT_EQ(g.ReturnNbPtCourbesSource("Meas", 1), 10);
    EXPECT_EQ(g.ReturnNbPtCourbesSource("Meas", 2), 30);
    EXPECT_EQ(g.ReturnPointSource("Meas", 2, 30).y, 3);
    EXPECT_EQ(g.GetColorCourbe("Meas", 2), 0x0FF000u);  // properties stay with their slots
    EXPECT_EQ(g.GetColorCourbe("Meas", 3), 0xABCDEFu);

    // After this, curve 1 still has its 10 points.
    g.RemoveCourbe("Meas", 4);  // above the count: the last curve goes, nothing moves
    EXPECT_EQ(g.ReturnNbCourbesSource("Meas"), 1);
    EXPECT_EQ(g.ReturnNbPtCourbesSource("Meas", 1), 10);
    g.RemoveCourbe("Meas", 1);
    // A second removal on the last curve leaves the count at 0.
    g.RemoveCourbe("Meas", 1);
    EXPECT_EQ(g.ReturnNbCourbesSource("Meas"), 0);
}

TEST(Graph2DCurves, SmithFrequenciesAndVisibleCount) {
    Graph2D reduced(nullptr, 2);
    reduced.CreateCourbe("Gab");
    // Format 2 stores Smith frequencies for "Gab"; an unwritten one reads 0.
    EXPECT_EQ(reduced.ReturnFreqSmithSource("Gab", 1, 4), 0);
    reduced.ChangeFreqSmithSource(1e6, "Gab", 1, 4);
    EXPECT_EQ(reduced.ReturnFreqSmithSource("Gab", 1, 4), 1e6);
    Graph2D mono(nullptr, 1);
    mono.ChangeFreqSmithSource(1e6, "Simu", 1, 4);
    // Format 1 ignores the write, so it still reads 0.
    EXPECT_EQ(mono.ReturnFreqSmithSource("Simu", 1, 4), 0);

    for (int k = 0; k < 3; ++k) reduced.CreateCourbe("Simu");
    reduced.CourbesSimuProperties(2).CurveVisible = false;
    reduced.CourbesSimuProperties(5).CurveVisible = true;  // not open: not counted
    // Three curves are open and one is hidden, giving 2; slot 5 is visible but not open, and an
    // unknown family counts 0.
    EXPECT_EQ(reduced.ReturnNbCourbesSourceVisible("Simu"), 2);
    EXPECT_EQ(reduced.ReturnNbCourbesSourceVisible("Nothing"), 0);
}

}  // namespace
