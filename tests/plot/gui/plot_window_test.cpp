// The plot on a window's paint box: the demonstration window in its three
// display modes, grabbed to PNG files, and the mouse reaching the plot through
// the paint box.
#include "testkit/plot_demo.h"
#include "testkit/testkit.h"
#include "platform/grid.h"
#include "plot/ui/D_PlotStringGrid.h"

#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using testkit::PlotDemo;

// Pixels of a colour in a picture.
int CountColour(const QImage& image, TColor c) {
    // Each pixel is converted with RgbToTColor and compared exactly with c.
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (plat::RgbToTColor(image.pixel(x, y)) == c) ++n;
    return n;
}

TEST(PlotWindow, DemonstrationInEachMode) {
    PlotDemo demo;
    demo.Window().show();
    // Waits until the Smith box's picture has reached BoxWidth, so layout has finished before
    // anything is grabbed. Pump then handles the events still waiting.
    ASSERT_TRUE(testkit::WaitFor([&] { return demo.Box(PlotDemo::Smith).Picture().Width() == PlotDemo::BoxWidth; }));
    testkit::Pump();
    const struct {
        PlotDemo::Mode mode;
        const char* name;
    } modes[] = {{PlotDemo::Time, "plot_demo_time"}, {PlotDemo::Freq, "plot_demo_freq"},
                 {PlotDemo::Smith, "plot_demo_smith"}};
    for (const auto& m : modes) {
        SCOPED_TRACE(m.name);
        Graph2D& g = demo.Plot(m.mode);
        EXPECT_FALSE(testkit::GrabToPng(&demo.Box(m.mode), m.name).empty());
        const QImage shown = demo.Box(m.mode).grab().toImage();
        // Every visible curve left pixels of its colour.
        EXPECT_GT(CountColour(shown, DrawnColor(g.CourbesSimuProperties(1).Color)), 50);
        if (m.mode == PlotDemo::Freq) {
            // Only in the Freq mode is the CourbesGabaritProperties curve 1 checked; it must leave
            // more than 20 pixels.
            EXPECT_GT(CountColour(shown, DrawnColor(g.CourbesGabaritProperties(1).Color)), 20);
        }
    }
    EXPECT_FALSE(testkit::GrabToPng(&demo.Window(), "plot_demo").empty());
    Graph2D& smith = demo.Plot(PlotDemo::Smith);
    ASSERT_EQ(smith.GetNbMarker(), 2);
    // The Smith plot's two markers sit on source points 60 and 150, and the first one's text uses
    // the " ; " separator.
    EXPECT_EQ(smith.TabMarker(1).OriginNumPt, 60);
    EXPECT_EQ(smith.TabMarker(2).OriginNumPt, 150);
    EXPECT_NE(smith.TabMarker(1).MarkerTxt.find(" ; "), std::string::npos);
    EXPECT_EQ(smith.R_smith, static_cast<int>(std::lround(PlotDemo::BoxHeight / 1.5)) - 100);
}

TEST(PlotWindow, MouseZoomsThroughThePaintBox) {
    PlotDemo demo;
    demo.Window().show();
    Graph2D& g = demo.Plot(PlotDemo::Time);
    // Once the curve area has a width, chgt_repere_CurveArea gives real box pixels.
    ASSERT_TRUE(testkit::WaitFor([&] { return g.Curve_Area_Width > 0; }));
    const double span = g.Window_max.x - g.Window_min.x;
    g.activate_zoom_action("ZoomIn");
    // The centre of the x window, at y 0.5, is turned into a box pixel. A ZoomIn click there
    // halves the span, within a tolerance of span × 1e-9.
    const Point2DType centre = g.chgt_repere_CurveArea({(g.Window_min.x + g.Window_max.x) / 2, 0.5});
    const QPoint at(static_cast<int>(centre.x), static_cast<int>(centre.y));
    QTest::mouseClick(&demo.Box(PlotDemo::Time), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_NEAR(g.Window_max.x - g.Window_min.x, span / 2, span * 1e-9);
    // The right button is not the plot's.
    QTest::mouseClick(&demo.Box(PlotDemo::Time), Qt::RightButton, Qt::NoModifier, at);
    EXPECT_NEAR(g.Window_max.x - g.Window_min.x, span / 2, span * 1e-9);
}

TEST(PlotWindow, ScaleMessageWaitsForThePaintToEnd) {
    testkit::ScriptedUi ui;
    PlotDemo demo;
    demo.Window().show();
    Graph2D& g = demo.Plot(PlotDemo::Time);
    ASSERT_TRUE(testkit::WaitFor([&] { return g.Curve_Area_Width > 0; }));
    // A user window with Window_min.x 5 above Window_max.x 1 makes the next redraw meet a scale
    // problem.
    g.user_change_axis = true;
    g.Window_min.x = 5;
    g.Window_max.x = 1;
    demo.Box(PlotDemo::Time).Repaint();  // the redraw meets the problem inside the paint
    // Right after the paint, no message has been shown yet. WaitFor runs the event loop until the
    // "Scale Problem" message arrives.
    EXPECT_TRUE(ui.Messages().empty());
    ASSERT_TRUE(testkit::WaitFor([&] { return !ui.Messages().empty(); }));
    EXPECT_EQ(ui.Messages().front(), "Scale Problem");
}

}  // namespace

namespace {

TEST(PlotWindow, CurveRowsInAWindowStringGrid) {
    QWidget window;
    plat::PaintBox* box = new plat::PaintBox(&window, "Box");
    box->setGeometry(0, 0, 300, 200);
    plat::StringGrid* grid = new plat::StringGrid(&window, "Grid");
    D_Graph2D side(*box);
    D_PlotStringGrid rows(*grid);
    Graph2D g(&side, &rows, 0);
    // Building the Graph2D with the rows object gives the grid 4 rows and 5 columns before any
    // curve exists.
    EXPECT_EQ(grid->RowCount(), 4);
    EXPECT_EQ(grid->ColCount(), 5);
    g.SetStringGridCellValue("Curve", 1, 1);
    g.CreateCourbe("Simu");
    g.CreateCourbe("Meas");
    g.SetDisplayedCurveProperties("Simu", 1, 1, "V(out)");
    g.SetDisplayedCurveProperties("Meas", 1, 5, "file.tran");
    g.UpdateGraph();  // the grid is cleared and written in all ten columns: the missing ones are passed over
    // With two curves the grid is left with 3 rows. The values given at 1-based places show up one
    // lower in Cells: "Curve" at (1, 1) is read at Cells(0, 0), and "file.tran" given 5 is read at
    // Cells(4, 2).
    EXPECT_EQ(grid->RowCount(), 3);
    EXPECT_EQ(grid->Cells(0, 0), "Curve");
    EXPECT_EQ(grid->Cells(0, 1), "V(out)");
    EXPECT_EQ(grid->Cells(4, 2), "file.tran");
}

}  // namespace
