// Markers of a plot: adding and removing, placing on the nearest curve, the
// pick and drag with the mouse, stepping, minimum and maximum, the read-out
// texts in Cartesian and Smith displays, and their drawing.
#include "plot_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// A "Freq" plot of format 2 (frequencies per point) with one curve of six points.
struct MarkerPlot : DrawnPlot {
    // Point i gets i MHz. The window is fixed at 0 to 8 on both axes through user_change_axis, so
    // the pixels found by Px stay put across redraws.
    MarkerPlot() : DrawnPlot(600, 400, 2) {
        g.ModeDisplay = "Freq";
        Curve("Simu", {{1, 1}, {2, 3}, {3, 2}, {4, 7}, {5, 4}, {6, 5}});
        for (int i = 1; i <= 6; ++i) g.ChangeFreqSmithSource(i * 1e6, "Simu", 1, i);
        g.user_change_axis = true;
        g.Window_min = {0, 0};
        g.Window_max = {8, 8};
        g.UpdateGraph();
    }
    // Adds a marker on the point of the curve nearest to a data point.
    int Place(Point2DType near) {
        g.activate_Marker_action("Add");
        const PortPoint at = Px(near);
        g.MouseDownScreen(at.x, at.y);
        return g.GetNbMarker();
    }
};

TEST(Graph2DMarkers, AddRemoveAndTheFivePlaces) {
    MarkerPlot p;
    for (int i = 1; i <= 5; ++i) EXPECT_TRUE(p.g.AddMarker());
    // The sixth AddMarker is refused: there are five places at most.
    EXPECT_FALSE(p.g.AddMarker());
    EXPECT_EQ(p.g.GetNbMarker(), 5);
    p.g.RemoveAllMarker();
    EXPECT_EQ(p.Place({2, 3}), 1);
    EXPECT_EQ(p.Place({4, 7}), 2);
    EXPECT_EQ(p.Place({6, 5}), 3);
    EXPECT_FALSE(p.g.MarkerAddMode);
    // A copy is taken before removing marker 2, because the marker that was third then moves to
    // place 2 with its point, text and visibility.
    const MarkerType third = p.g.TabMarker(3);
    p.g.RemoveMarker(2);
    EXPECT_EQ(p.g.GetNbMarker(), 2);
    EXPECT_EQ(p.g.TabMarker(2).OriginNumPt, third.OriginNumPt);
    EXPECT_EQ(p.g.TabMarker(2).MarkerTxt, third.MarkerTxt);
    EXPECT_TRUE(p.g.TabMarker(2).MarkerVisible);
    // An index past the count changes nothing.
    p.g.RemoveMarker(7);
    EXPECT_EQ(p.g.GetNbMarker(), 2);
}

TEST(Graph2DMarkers, PressOnHiddenCurvesAddsNothing) {
    MarkerPlot p;
    p.g.ShowOrHideCurve("hide", "Simu", 1);
    p.g.UpdateGraph();
    // A press with the only curve hidden adds no marker, and it still ends add mode.
    EXPECT_EQ(p.Place({2, 3}), 0);
    EXPECT_FALSE(p.g.MarkerAddMode);
}

TEST(Graph2DMarkers, NearestCurveInFamilyOrderOnATie) {
    MarkerPlot p;
    // Meas and Mem share the point (3, 4). On that tie Meas wins, and the marker takes Meas's
    // colour.
    p.Curve("Meas", {{3, 4}});
    p.Curve("Mem", {{3, 4}});
    p.g.UpdateGraph();
    ASSERT_EQ(p.Place({3, 4}), 1);
    EXPECT_EQ(p.g.TabMarker(1).OriginCurve, "Meas");
    EXPECT_EQ(p.g.TabMarker(1).Couleur, p.g.GetColorCourbe("Meas", 1));
}

TEST(Graph2DMarkers, PointsWithoutAPixelAreNotNearest) {
    MarkerPlot p;
    p.g.RemoveAllCourbe("Simu");
    // The NaN point has no pixel, so the press near (5, 5) lands on Meas's (5, 5).
    p.Curve("Simu", {{1, std::nan("")}, {2, 1}});
    p.Curve("Meas", {{5, 5}});
    p.g.UpdateGraph();
    ASSERT_EQ(p.Place({5, 5}), 1);
    EXPECT_EQ(p.g.TabMarker(1).OriginCurve, "Meas");
}

TEST(Graph2DMarkers, CartesianReadOutAndDrawing) {
    MarkerPlot p;
    ASSERT_EQ(p.Place({4, 7}), 1);
    const MarkerType& m = p.g.TabMarker(1);
    EXPECT_EQ(m.OriginNumPt, 4);
    // Both values are shown with three decimals, separated by " ; ".
    EXPECT_EQ(m.MarkerTxt, "4.000 ; 7.000");
    p.Redraw();
    const PortPoint tip = p.Px({4, 7});
    const Point2DType at = m.Coord_Marker;
    bool triangle = false;
    // The triangle is a five-point polyline that starts at the point's pixel. It then goes to (x +
    // 3.5, y - 7) and (x - 3.5, …) from Coord_Marker, rounded, with the pen in DrawnColor of the
    // marker's colour.
    for (const CanvasCall& l : p.Calls("Polyline"))
        if (l.Points.size() == 5 && l.Points[0].x == tip.x && l.Points[0].y == tip.y) {
            triangle = true;
            EXPECT_EQ(l.Points[1].x, Round(at.x + 3.5));
            EXPECT_EQ(l.Points[1].y, Round(at.y - 7));
            EXPECT_EQ(l.Points[2].x, Round(at.x - 3.5));
            EXPECT_EQ(l.Pen, DrawnColor(m.Couleur));
        }
    EXPECT_TRUE(triangle);
    bool text = false;
    for (const CanvasCall& t : p.Calls("TextOut"))
        if (t.Text == m.MarkerTxt) {
            text = true;
            // The text's top is 7 pixels plus its own height above the marker, in italic.
            EXPECT_EQ(t.Y1, Round(at.y - 7 - p.box.canvas.TextHeight(t.Text)));
            EXPECT_TRUE(t.FontStyle & PortFontItalic);
        }
    EXPECT_TRUE(text);
    // Zoomed away the marker is not drawn but stays; zoomed back it shows again.
    p.g.ChangeAxisBound("X", "Max", 3);
    p.Redraw();
    const std::vector<std::string> texts = p.box.canvas.Texts();
    EXPECT_EQ(std::find(texts.begin(), texts.end(), m.MarkerTxt), texts.end());
    EXPECT_EQ(p.g.GetNbMarker(), 1);
}

TEST(Graph2DMarkers, SteppingMovesOnFromThePointReached) {
    MarkerPlot p;
    ASSERT_EQ(p.Place({3, 2}), 1);
    ASSERT_EQ(p.g.TabMarker(1).OriginNumPt, 3);
    const struct {
        int shift, point;
    } steps[] = {{1, 4}, {1, 5}, {-2, 3}, {-10, 1}, {4, 5}, {10, 6}};
    for (const auto& s : steps) {
        p.g.MoveCursorNPosition(1, s.shift);
        EXPECT_EQ(p.g.TabMarker(1).OriginNumPt, s.point) << s.shift;
        EXPECT_EQ(p.g.TabMarker(1).Position_Marker.x, s.point);
    }
    // Max finds y = 7 at point 4 and Min finds y = 1 at point 1. A step from Max moves on from
    // point 4, and "Middle" leaves the marker at point 1.
    p.g.MoveMarkerToMinOrMax(1, "Max");
    EXPECT_EQ(p.g.TabMarker(1).OriginNumPt, 4);
    p.g.MoveCursorNPosition(1, -1);
    EXPECT_EQ(p.g.TabMarker(1).OriginNumPt, 3);
    p.g.MoveMarkerToMinOrMax(1, "Min");
    EXPECT_EQ(p.g.TabMarker(1).OriginNumPt, 1);
    p.g.MoveMarkerToMinOrMax(1, "Middle");
    EXPECT_EQ(p.g.TabMarker(1).OriginNumPt, 1);
}

TEST(Graph2DMarkers, SmithReadOutFollowsTheSteps) {
    DrawnPlot p(400, 300, 2);
    p.Curve("Simu", {{0, 0}, {0.5, 0}, {0, 1}, {-0.2, -0.3}});
    for (int i = 1; i <= 4; ++i) p.g.ChangeFreqSmithSource(i * 1e9, "Simu", 1, i);
    p.g.ModeDisplay = "Smith";
    p.g.UpdateGraph();
    // Set on place 1 before the press, this format prints the frequency with no decimals:
    // 1000000000.
    p.g.TabMarker(1).MarkerTxtProp.FormatNb2 = "%.0f";
    p.g.activate_Marker_action("Add");
    // (200, 150) is the centre of the 400 by 300 box.
    p.g.MouseDownScreen(200, 150);  // the centre: reflection 0
    ASSERT_EQ(p.g.GetNbMarker(), 1);
    EXPECT_EQ(p.g.TabMarker(1).MarkerTxt, "1000000000 ; 50.000+j*0.000");
    const char* texts[] = {"2000000000 ; 150.000+j*0.000", "3000000000 ; 0.000+j*50.000",
                           "4000000000 ; 28.431+j*-19.608"};
    for (const char* want : texts) {
        p.g.MoveCursorNPosition(1, 1);
        EXPECT_EQ(p.g.TabMarker(1).MarkerTxt, want);
    }
    // Point 3 has the highest imaginary part (50). One step back gives point 2, the 150-ohm text.
    p.g.MoveMarkerToMinOrMax(1, "Max");  // the highest imaginary part: point 3
    p.g.MoveCursorNPosition(1, -1);
    EXPECT_EQ(p.g.TabMarker(1).MarkerTxt, texts[0]);
    // Back to a Cartesian display: the point is read again, the text stays.
    p.g.ModeDisplay = "Freq";
    p.g.SwitchMarkerSmithCartesian("Cartesian");
    // Back in Cartesian, the marker reads point 2's x of 0.5 again, while its text is kept.
    EXPECT_EQ(p.g.TabMarker(1).Position_Marker.x, 0.5);
    EXPECT_EQ(p.g.TabMarker(1).MarkerTxt, texts[0]);
}

TEST(Graph2DMarkers, PickWithinSevenPixelsAndDrag) {
    MarkerPlot p;
    ASSERT_EQ(p.Place({3, 2}), 1);
    // With both zoom modes "None", a press is only a marker pick.
    p.g.Curseur.ZoomMode = p.g.Curseur.ZoomModeMem = "None";
    const Point2DType at = p.g.TabMarker(1).Coord_Marker;
    const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
    // Eight pixels off misses the marker, and seven pixels off picks it: the pick reaches seven
    // pixels.
    p.g.MouseDownScreen(x + 8, y);
    EXPECT_FALSE(p.g.MarkerMoveMode);
    p.g.MouseDownScreen(x + 7, y);
    EXPECT_TRUE(p.g.MarkerMoveMode);
    EXPECT_EQ(p.g.NumSelectMarker, 1);
    const PortPoint to = p.Px({5, 4});
    // Dragging to the pixel of (5, 4) moves the marker to point 5. The release ends the move and
    // writes the new text.
    p.g.MouseMoveScreen(to.x, to.y);
    EXPECT_EQ(p.g.TabMarker(1).OriginNumPt, 5);
    p.g.MouseUpScreen(to.x, to.y);
    EXPECT_FALSE(p.g.MarkerMoveMode);
    EXPECT_EQ(p.g.TabMarker(1).MarkerTxt, "5.000 ; 4.000");
}

TEST(Graph2DMarkers, DragOnALongCurveFindsTheNearestSourcePoint) {
    DrawnPlot p;
    std::vector<Point2DType> pts;
    for (int i = 0; i < 60000; ++i) pts.push_back({i * 1e-3, std::sin(i * 1e-3) + 0.3 * std::sin(i * 0.37)});
    p.Curve("Simu", pts);
    p.g.UpdateGraph();
    // The displayed curve has fewer points than the source, so matching the brute-force result
    // shows the marker is placed on source points.
    ASSERT_LT(p.g.ReturnNbPtCourbesDisplay("Simu", 1), 60000);
    p.g.AddMarker();
    for (double x : {1.2345, 17.5, 44.4444, 59.9}) {
        const PortPoint at = p.Px({x, 0.5});
        ASSERT_TRUE(p.g.PlaceMarkerOnSelectedCurve(1, "Simu", 1, {double(at.x), double(at.y)}));
        const Point2DType target = p.g.recup_coord({double(at.x), double(at.y)});
        int best = 1;
        // A plain search for the source point nearest to the pixel's data point. The strict <
        // keeps the lowest index on a tie.
        for (int i = 2; i <= 60000; ++i)
            if (Distance2D(pts[static_cast<std::size_t>(i - 1)], target) <
                Distance2D(pts[static_cast<std::size_t>(best - 1)], target))
                best = i;
        EXPECT_EQ(p.g.TabMarker(1).OriginNumPt, best) << x;
    }
}

}  // namespace
