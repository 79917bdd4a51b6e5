// Curve visibility and colours, the legend switches, and the string grid that
// keeps a row of texts per curve.
#include "plot_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace {

// Keeps the grid's size, column widths and cells in plain members, so the tests can read back
// exactly what Graph2D wrote through the PlotStringGrid interface.
class TableGrid : public PlotStringGrid {
public:
    int ColCount() const override { return cols; }
    void SetColCount(int n) override { cols = n; }
    int RowCount() const override { return rows; }
    void SetRowCount(int n) override { rows = n; }
    void SetColWidth(int col, int pixels) override { widths[col] = pixels; }
    // Cells are 0-based (column, row) pairs, and a cell never written reads as an empty string
    // rather than failing.
    std::string Cell(int col, int row) const override {
        auto it = cells.find({col, row});
        return it == cells.end() ? std::string() : it->second;
    }
    void SetCell(int col, int row, const std::string& text) override { cells[{col, row}] = text; }

    int cols = 0, rows = 0;
    // Only the columns that were actually set appear here, which lets the test compare the whole
    // map against a single entry.
    std::map<int, int> widths;
    std::map<std::pair<int, int>, std::string> cells;
};

// Curve visibility is checked by its effect on drawing: a hidden curve adds no Polyline, and a
// shown one draws in its chosen colour.
TEST(Graph2DVisibility, ShowHideAndColours) {
    DrawnPlot p;
    p.Curve("Simu", {{0, 0}, {1, 1}});
    EXPECT_TRUE(p.g.IsCurveVisible("Simu", 1));
    p.g.ShowOrHideCurve("Show", "Simu", 1);
    // The lower-case "hide" takes effect. The capitalised "Show" before it is not a recognised
    // action, so it neither shows nor hides the curve.
    p.g.ShowOrHideCurve("hide", "Simu", 1);
    EXPECT_FALSE(p.g.IsCurveVisible("Simu", 1));
    p.g.ShowOrHideCurve("Show", "Simu", 1);  // the action is case-sensitive
    EXPECT_FALSE(p.g.IsCurveVisible("Simu", 1));
    // A family that holds no curves reports its slot as not visible.
    EXPECT_FALSE(p.g.IsCurveVisible("Other", 1));
    // Hiding a whole family reaches the slots not opened yet.
    p.g.ShowOrHideAllCurve("hide", "Meas");
    p.Curve("Meas", {{0, 0}, {1, 1}});
    EXPECT_FALSE(p.g.IsCurveVisible("Meas", 1));
    p.Redraw();
    // Both curves are hidden at this point: the "Simu" one by the "hide" action above, and the
    // "Meas" one by the family-wide hide. No Polyline is drawn.
    EXPECT_TRUE(p.Calls("Polyline").empty());
    p.g.ShowOrHideCurve("show", "Meas", 1);
    p.g.ChangeCurveColor("Meas", 1, plat::clFuchsia);
    EXPECT_EQ(p.g.ReturnCurveColor("Meas", 1), plat::clFuchsia);
    p.Redraw();
    ASSERT_EQ(p.Calls("Polyline").size(), 1u);
    EXPECT_EQ(p.Calls("Polyline")[0].Pen, plat::clFuchsia);
    p.g.CourbesMeasProperties(1).Name = "m";
    p.box.canvas.Calls.clear();
    p.g.ShowOrHideLegend("hide");
    EXPECT_FALSE(p.g.ShowCurveLegend);
    EXPECT_EQ(p.Calls("Rectangle").size(), 1u);  // redrawn, the curve area only
    p.box.canvas.Calls.clear();
    // The position is set while the legend is hidden and is kept once the legend is shown again.
    // The Rectangle count rises from 1 to 3 when the legend returns.
    p.g.SetPositionLegend(BasGauche);
    p.g.ShowOrHideLegend("show");
    EXPECT_EQ(p.g.PositionCurveLegend, BasGauche);
    EXPECT_EQ(p.Calls("Rectangle").size(), 3u);
}

// Graph2D addresses the grid with 1-based (row, column) numbers and writes to the grid's 0-based
// (column, row) cells. Row 1 is a header, followed by one row per curve: first the "Simu" curves,
// then the "Meas" curves.
TEST(Graph2DStringGrid, RowsPerCurveAndLimits) {
    TableGrid grid;
    TestPlotBox box;
    // Giving a grid to the constructor makes it active and sizes it to 4 rows and 5 columns.
    Graph2D g(&box, &grid, 0);
    EXPECT_TRUE(g.StringGridActive);
    EXPECT_EQ(grid.rows, 4);
    EXPECT_EQ(grid.cols, 5);
    // A request for 12 columns is held at 10.
    g.InitStringGrid(4, 12);
    EXPECT_EQ(g.ColNb, 10);
    g.InitStringGrid(1, 3);
    g.SetStringGridCellValue("Name", 1, 1);
    // Row 11 lies outside the grid, so the write is dropped. The 0-based cell (0, 10) behind it
    // stays empty, and reading it back gives "".
    g.SetStringGridCellValue("x", 11, 1);
    EXPECT_EQ(grid.Cell(0, 10), "");
    EXPECT_EQ(g.GetStringGridCellValue(1, 11), "");
    g.SetStringGridColWidth(3, 80);
    g.SetStringGridColWidth(4, 90);
    // Column 3 lands at the 0-based index 2. Column 4 lies past the three columns that
    // InitStringGrid(1, 3) left, so its width is dropped.
    EXPECT_EQ(grid.widths, (std::map<int, int>{{2, 80}}));
    for (int i = 0; i < 3; ++i) g.CreateCourbe("Simu");
    for (int i = 0; i < 2; ++i) g.CreateCourbe("Meas");
    for (int k = 1; k <= 3; ++k)
        for (int c = 1; c <= 3; ++c) g.SetDisplayedCurveProperties("Simu", k, c, "s" + std::to_string(k * 10 + c));
    for (int k = 1; k <= 2; ++k) g.SetDisplayedCurveProperties("Meas", k, 2, "m" + std::to_string(k));
    g.SetDisplayedCurveProperties("Meas", 3, 1, "nothing");  // only two "Meas" curves
    EXPECT_EQ(g.GetDisplayedCurveProperties("Meas", 3, 1), "");
    EXPECT_EQ(g.GetDisplayedCurveProperties("Simu", 1, 11), "");
    // The redraw lays out the rows: 1 header + 3 "Simu" + 2 "Meas" gives 6.
    g.UpdateGraph();
    EXPECT_EQ(g.GetStringGridRowCount(), 6);
    EXPECT_EQ(g.GetStringGridCellValue(1, 1), "Name");  // the header stays
    EXPECT_EQ(g.GetStringGridCellValue(2, 1), "s11");
    EXPECT_EQ(g.GetStringGridCellValue(4, 3), "s33");
    EXPECT_EQ(g.GetStringGridCellValue(5, 2), "m1");
    EXPECT_EQ(g.GetStringGridCellValue(6, 2), "m2");
    // The "Meas" curves had only column 2 set, so their column 1 stays empty.
    EXPECT_EQ(g.GetStringGridCellValue(6, 1), "");
    // Removing a curve moves the texts of the later ones up.
    g.RemoveCourbe("Simu", 1);
    g.UpdateGraph();
    EXPECT_EQ(g.GetStringGridRowCount(), 5);
    EXPECT_EQ(g.GetStringGridCellValue(2, 1), "s21");
    EXPECT_EQ(g.GetStringGridCellValue(4, 2), "m1");
    // The reset also clears the header row that the redraws kept.
    g.ResetStringGridAllCells();
    EXPECT_EQ(g.GetStringGridCellValue(1, 1), "");
}

}  // namespace
