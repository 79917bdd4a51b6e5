// The Smith chart of a plot: the mapping between the reflection plane and the
// pixels, the chart's circles, arcs and labels, and the curves drawn over it.
#include "plot_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct SmithPlot : DrawnPlot {
    SmithPlot() : DrawnPlot(400, 300, 2) {
        g.ModeDisplay = "Smith";
        Redraw();
    }
};

TEST(Graph2DSmith, CentreRadiusAndMappingBothWays) {
    SmithPlot p;
    EXPECT_EQ(p.g.Xc_Smith, 200);
    EXPECT_EQ(p.g.Yc_Smith, 150);
    EXPECT_EQ(p.g.R_smith, 100);
    const struct {
        Point2DType gamma;
        Point2DType pixel;
    } cases[] = {{{0, 0}, {200, 150}}, {{1, 0}, {300, 150}}, {{0, 1}, {200, 50}}, {{-0.5, -0.25}, {150, 175}},
                 {{0.005, 0}, {200, 150}},  // 200.5 rounds to the even 200
                 {{1.5, 0}, {350, 150}}};   // outside the unit circle, not clipped
    for (const auto& c : cases) {
        const Point2DType px = p.g.chgt_repere_Smith(c.gamma);
        EXPECT_EQ(px.x, c.pixel.x);
        EXPECT_EQ(px.y, c.pixel.y);
    }
    const Point2DType centre = p.g.chgt_inv_repere_Smith(200, 150), up = p.g.chgt_inv_repere_Smith(200, 50);
    EXPECT_EQ(centre.x, 0);
    EXPECT_EQ(centre.y, 0);
    EXPECT_EQ(up.x, 0);
    EXPECT_EQ(up.y, 1);
    EXPECT_DOUBLE_EQ(p.g.chgt_inv_repere_Smith(175, 190).x, -0.25);
    EXPECT_DOUBLE_EQ(p.g.chgt_inv_repere_Smith(175, 190).y, -0.4);
}

TEST(Graph2DSmith, ChartCirclesArcsAndLabels) {
    SmithPlot p;
    const std::vector<CanvasCall> circles = p.Calls("Ellipse");
    ASSERT_EQ(circles.size(), 6u);
    // Unit circle, then r = 0.2, 0.5, 1, 2, 5: centre r/(r+1), radius 1/(r+1).
    const int want[][4] = {{100, 50, 300, 250},   {133, 67, 300, 233}, {167, 83, 300, 217},
                           {200, 100, 300, 200},  {233, 117, 300, 183}, {267, 133, 300, 167}};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(circles[i].X1, want[i][0]) << i;
        EXPECT_EQ(circles[i].Y1, want[i][1]) << i;
        EXPECT_EQ(circles[i].X2, want[i][2]) << i;
        EXPECT_EQ(circles[i].Y2, want[i][3]) << i;
        EXPECT_EQ(circles[i].Style, PortPenStyle::Dash);
        EXPECT_EQ(circles[i].Brush, DrawnColor(p.g.BackGroundCurveArea));
    }
    const std::vector<CanvasCall> arcs = p.Calls("Arc");
    ASSERT_EQ(arcs.size(), 6u);  // x = -0.5, 0.5, -1, 1, -2, 2
    // x = 1: the circle of centre (1, 1), radius 1; counter-clockwise from its
    // meeting with the unit circle (0, 1) down to 1 + j0.
    const CanvasCall& one = arcs[3];
    EXPECT_EQ(one.X1, 200);
    EXPECT_EQ(one.Y1, -50);
    EXPECT_EQ(one.X2, 400);
    EXPECT_EQ(one.Y2, 150);
    EXPECT_EQ(one.Points[0].x, 200);
    EXPECT_EQ(one.Points[0].y, 50);
    EXPECT_EQ(one.Points[1].x, 300);
    EXPECT_EQ(one.Points[1].y, 150);
    // x = -1 runs the other way: from 1 + j0 to (0, -1).
    EXPECT_EQ(arcs[2].Points[0].x, 300);
    EXPECT_EQ(arcs[2].Points[1].y, 250);
    // x = +-2 meet the unit circle at (0.6, +-0.8); x = -0.5 at (-0.6, -0.8).
    EXPECT_EQ(arcs[5].Points[0].x, 260);
    EXPECT_EQ(arcs[5].Points[0].y, 70);
    EXPECT_EQ(arcs[4].Points[1].y, 230);
    EXPECT_EQ(arcs[0].Points[1].x, 140);
    EXPECT_EQ(arcs[0].Points[1].y, 230);
    const std::vector<std::string> labels = p.box.canvas.Texts();
    const std::vector<std::string> want_labels = {"0", "0.2", "0.5", "1", "2", "5", "-2", "-1", "-0.5", "0.5", "1", "2"};
    ASSERT_GE(labels.size(), want_labels.size());
    EXPECT_EQ(std::vector<std::string>(labels.begin(), labels.begin() + 12), want_labels);
    const std::vector<CanvasCall> t = p.Calls("TextOut");
    EXPECT_EQ(t[0].X1, 100);  // r = 0 at the left end of the axis
    EXPECT_EQ(t[3].X1, 200);  // r = 1 at the centre
    EXPECT_EQ(t[8].X1, 140);  // x = -0.5 at (-0.6, -0.8)
    EXPECT_EQ(t[8].Y1, 230);
}

TEST(Graph2DSmith, CurvesPointsAndBuffers) {
    SmithPlot p;
    const double inf = std::numeric_limits<double>::infinity();
    p.Curve("Simu", {{0, 0}, {0.5, 0}, {inf, 0}, {0, 0.5}});
    p.Curve("Simu", {{0.2, 0.2}});
    p.Curve("Simu", {{0.3, 0.3}, {0.4, 0.4}});
    p.g.CourbesSimuProperties(3).CurveVisible = false;
    p.g.PrintMode = true;
    p.g.ShowCurveLegend = false;
    p.Redraw();
    std::vector<CanvasCall> marks;
    for (const CanvasCall& e : p.Calls("Ellipse"))
        if (e.X2 - e.X1 == 4) marks.push_back(e);
    ASSERT_EQ(marks.size(), 4u);  // three finite points of curve 1, one of curve 2
    EXPECT_EQ(marks[0].X1, 198);
    EXPECT_EQ(marks[1].X1, 248);
    EXPECT_EQ(marks[3].X1, 218);
    EXPECT_EQ(marks[0].Style, PortPenStyle::Solid);
    const std::vector<CanvasCall> lines = p.Calls("LineTo");
    ASSERT_EQ(lines.size(), 2u);  // the axis and (0, 0) -> (0.5, 0); the infinite point breaks the line
    EXPECT_EQ(lines[1].X1, 250);
    EXPECT_EQ(lines[1].PenWidth, 2);
    EXPECT_EQ(p.g.ReturnNbPtCourbesDisplay("Simu", 3), 0);  // hidden: its buffer untouched
}

}  // namespace
