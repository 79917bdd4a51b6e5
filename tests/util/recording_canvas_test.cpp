// The recording canvas keeps polylines and arcs with their points and measures
// texts with fixed metrics.
#include "util/recording_canvas.h"

#include <gtest/gtest.h>

namespace {

// The pen style set before drawing is stored on each recorded call. The Polyline record takes X1
// and Y2 from its first and last points (1,2 and 5,6). The arc keeps two points, the second being
// (0,5).
TEST(RecordingCanvas, PolylinesArcsAndTextExtent) {
    RecordingCanvas c;
    c.SetPenStyle(PortPenStyle::DashDot);
    c.Polyline({{1, 2}, {3, 4}, {5, 6}});
    c.Arc(0, 0, 10, 10, 10, 5, 0, 5);
    const CanvasCall line = c.Only("Polyline").at(0);
    ASSERT_EQ(line.Points.size(), 3u);
    EXPECT_EQ(line.Points[2].x, 5);
    EXPECT_EQ(line.X1, 1);
    EXPECT_EQ(line.Y2, 6);
    EXPECT_EQ(line.Style, PortPenStyle::DashDot);
    const CanvasCall arc = c.Only("Arc").at(0);
    EXPECT_EQ(arc.X2, 10);
    ASSERT_EQ(arc.Points.size(), 2u);
    EXPECT_EQ(arc.Points[1].y, 5);
    c.TextOut(0, 0, "x");
    EXPECT_TRUE(c.Only("TextOut").at(0).Points.empty());

    // Width is seven pixels per character, counted in characters rather than bytes, so "-3.14" is
    // 35.
    EXPECT_EQ(c.TextWidth("-3.14"), 5 * 7);
    EXPECT_EQ(c.TextWidth("5 \xC2\xB5V"), 4 * 7);  // the micro sign is one character
    const struct {
        int points, ppi, pixels;
    } heights[] = {{10, 96, 13}, {8, 96, 11}, {12, 96, 16}, {9, 96, 12}, {10, 72, 10}};
    // Height is points times ppi/72, rounded to the nearest pixel: 10 pt at 96 ppi is 13.33,
    // giving 13, and 8 pt is 10.67, giving 11.
    for (const auto& h : heights) {
        c.SetFontSize(h.points);
        c.Ppi = h.ppi;
        EXPECT_EQ(c.TextHeight("Ag"), h.pixels) << h.points << " pt at " << h.ppi;
    }
}

}  // namespace
