/*
 * Tests the world-to-canvas transforms, grid snapping, scrolling, the schematic bounding box, and
 * hit tests on symbols, pins, texts and wires. The start view from the fixture is the window {-15,
 * -15, 70, 70}, 85 units across. The tests that change ViewWindow call ComputeViewTransform before
 * converting points. With the window {0, 0, 5, 5} that gives 10 pixels a unit and puts world 0 at
 * canvas (1, 20), which the hit tests use to place their clicks. Redraws clear the drawing area
 * from (0, 19) to (640, 468).
 */
#include "schematic_fixture.h"

#include "schematic/view.h"
#include "util/recording_canvas.h"

#include <vector>

namespace {

using View = SchematicTest;

TEST_F(View, TransformsAndGrid) {
    // Start values: scale 448/85, offsets 1 + 15 scale and 20 + 15 scale.
    EXPECT_EQ(WorldToScreenX(0), 80);
    // Trace: the scale is 448 / 85 ≈ 5.27, so the X offset is 1 + 79.06 ≈ 80 and the Y offset is
    // 20 + 79.06 ≈ 99.
    EXPECT_EQ(WorldToScreenY(0), 99);
    // (300 − 80.06) / 5.27 ≈ 41.7 rounds to 42, and (200 − 99.06) / 5.27 ≈ 19.2 gives 19.
    EXPECT_EQ(ScreenToWorldX(300), 42);
    EXPECT_EQ(ScreenToWorldY(200), 19);
    // Results far outside the canvas are clamped to ±32000.
    EXPECT_EQ(WorldToScreenX(100000), 32000);
    EXPECT_EQ(WorldToScreenY(-100000), -32000);
    // Values snap to the nearest multiple of 5, symmetrically about zero: 12 gives 10, 13 gives
    // 15, −3 gives −5.
    for (auto [v, snapped] : std::vector<std::pair<int, int>>{{12, 10}, {13, 15}, {-3, -5}, {0, 0}, {-12, -10}})
        EXPECT_EQ(SnapToGrid(v), snapped) << v;

    Sch().ViewWindow = {0, 0, 5, 100};
    ComputeViewTransform();
    // A 100-unit height sets the scale at 448 / 100, and a 5-by-4 window is expected at 10 pixels
    // a unit.
    EXPECT_DOUBLE_EQ(Sch().ViewScaleX, 448.0 / 100);
    Sch().ViewWindow = {0, 0, 5, 4};
    ComputeViewTransform();
    EXPECT_DOUBLE_EQ(Sch().ViewScaleX, 10);
    EXPECT_EQ(ZoomTextSize(), 12);  // 50 pixels for 5 units
}

TEST_F(View, Scrolling) {
    RecordingCanvas canvas;  // each redraw first clears the whole canvas
    DrawingCanvasScope drawing(&canvas);
    auto redraws = [&] {
        int n = 0;
        // Counts only full clears of the drawing area, one for each redraw.
        for (const CanvasCall& c : canvas.Only("FillRect")) n += c.X1 == 0 && c.Y1 == 19 && c.X2 == 640 && c.Y2 == 468;
        return n;
    };
    struct Case {
        IntRect window;
        bool horizontal;
        int direction;
        IntRect after;
    };
    // Horizontal steps are 10 for a 30-wide window and 20 for a 120-wide one, and the vertical
    // step is 5. Direction 0 scrolls like −1.
    const std::vector<Case> cases = {
        {{0, 0, 30, 30}, true, 1, {10, 0, 40, 30}},
        {{0, 0, 120, 30}, true, -1, {-20, 0, 100, 30}},
        {{0, 0, 30, 30}, false, 1, {0, 5, 30, 35}},
        {{0, 0, 30, 30}, false, 0, {0, -5, 30, 25}},
    };
    for (const Case& c : cases) {
        Sch().ViewWindow = c.window;
        if (c.horizontal)
            ScrollViewX(c.direction);
        else
            ScrollViewY(c.direction);
        EXPECT_EQ(Sch().ViewWindow, c.after);
    }
    // Four scrolls give four redraws.
    EXPECT_EQ(redraws(), 4);
}

TEST_F(View, SchematicBox) {
    ComputeSchematicBox();
    // With nothing drawn, the box is the start window.
    EXPECT_EQ(Sch().SchematicBox, (IntRect{-15, -15, 70, 70}));
    std::int32_t err = 0;
    AddSymbol("S", err);
    ComputeSchematicBox();  // a symbol without a box line counts for nothing
    EXPECT_EQ(Sch().SchematicBox, (IntRect{-15, -15, 70, 70}));
    Sch().Symbols[1].Box = {10, 10, 20, 20};
    AddLine(-5, 15, 0, 15, err);
    AddContact(15, 40, err);
    AddText(30, 0, "t", err);
    AddLine(100, 100, 200, 200, err);
    // The deleted far wire must not stretch the box to 200.
    Sch().Wires[2].State = 0;
    ComputeSchematicBox();
    // The −5 comes from the short wire, the 0 from the text, and the 40 from the contact.
    EXPECT_EQ(Sch().SchematicBox, (IntRect{-5, 0, 70, 40}));
}

TEST_F(View, SymbolHitTests) {
    std::int32_t err = 0;
    AddSymbol("S", err);
    Sch().Symbols[1].Box = {0, 0, 20, 20};
    Sch().ViewWindow = {0, 0, 5, 5};  // 10 pixels a unit, world 0 at canvas (1, 20)
    ComputeViewTransform();
    int s = -1;
    // A point on the box edge is not inside for FindSymbolAt, which then reports 0.
    // FindSymbolBoxAt counts the edge.
    EXPECT_FALSE(FindSymbolAt(1, 20, s));  // on the box edge
    EXPECT_EQ(s, 0);
    EXPECT_TRUE(FindSymbolBoxAt(1, 20, s));
    EXPECT_TRUE(FindSymbolAt(21, 40, s));  // world (2, 2)
    // Canvas (−2, 22) is world (−0.3, 0.2), just outside the box, yet "near" enough.
    EXPECT_TRUE(FindSymbolNear(-2, 22, s));
    EXPECT_FALSE(FindSymbolNear(-3, 0, s));
    Sch().Symbols[1].Box = {20, 20, 0, 0};  // corners in the other order
    // Canvas (101, 120) is world (10, 10); reversed corners still enclose it.
    EXPECT_TRUE(FindSymbolBoxAt(101, 120, s));
    Sch().Symbols[1].Active = 0;
    EXPECT_FALSE(FindSymbolBoxAt(101, 120, s));
}

TEST_F(View, PinAndTextHitTests) {
    std::int32_t err = 0;
    AddSymbol("S", err);
    Sch().Symbols[1].Box = {0, 0, 20, 20};
    AddPin(1, 0, 10, '-', "a", err);
    AddPin(1, 20, 10, '+', "b", err);
    Sch().Symbols[1].Pins[2].Node = 7;
    int sym = 0, node = 0, pin = 0;
    EXPECT_TRUE(FindPinAt(21, 11, sym, node, pin));
    EXPECT_EQ(sym, 1);
    EXPECT_EQ(pin, 2);
    EXPECT_EQ(node, 7);
    // Inside the box but on no pin: the symbol is still reported, and the node is −1.
    EXPECT_FALSE(FindPinAt(10, 10, sym, node, pin));
    EXPECT_EQ(sym, 1);
    EXPECT_EQ(node, -1);

    AddText(50, 50, "abc", err);
    int text = 0;
    const std::int32_t tx = WorldToScreenX(50), ty = WorldToScreenY(50);
    // Eight pixels per character: a hit 8 past the end of "abc", a miss at 14 past.
    EXPECT_TRUE(FindTextAt(tx + 3 * 8 + 8, ty, text));
    EXPECT_EQ(text, 1);
    EXPECT_FALSE(FindTextAt(tx + 3 * 8 + 14, ty, text));
}

TEST_F(View, WireHitTests) {
    std::int32_t err = 0;
    AddLine(0, 0, 0, 50, err);     // vertical
    AddLine(10, 0, 60, 0, err);    // horizontal
    AddLine(10, 10, 50, 50, err);  // slanted
    Sch().ViewWindow = {0, 0, 5, 5};
    ComputeViewTransform();
    // Maps world to canvas at 10 pixels a unit, from the origin at (1, 20).
    auto canvas = [](int x, int y) { return std::pair{1 + 10 * x, 20 + 10 * y}; };
    struct Case {
        int x, y;
        int wire, part;
    };
    // Parts are 1 or 2 within 4 units of the first or second end, 3 along a vertical body, 4 along
    // a horizontal one, and 5 along a slanted one. Bodies hit within 3 units: (30, 3) hits but
    // (30, 33) misses the slant.
    const std::vector<Case> cases = {
        {0, 4, 1, 1},  {4, 0, 1, 1},    {0, 5, 1, 3},  {0, 46, 1, 2}, {3, 30, 1, 3}, {30, 3, 2, 4},
        {64, 0, 2, 2}, {65, 0, 0, 0},   {30, 32, 3, 5}, {30, 33, 0, 0}, {6, 0, 2, 1},
    };
    for (const Case& c : cases) {
        int wire = -1, part = -1;
        const auto [px, py] = canvas(c.x, c.y);
        EXPECT_EQ(FindLineEndAt(px, py, wire, part), c.wire != 0) << c.x << "," << c.y;
        EXPECT_EQ(wire, c.wire) << c.x << "," << c.y;
        EXPECT_EQ(part, c.part) << c.x << "," << c.y;
    }
    int part = 0;
    EXPECT_TRUE(PointOnWire(1, 2, 2, part));
    EXPECT_EQ(part, 1);
    EXPECT_FALSE(PointOnWire(1, 3, 25, part));
    // The rectangle reaches x 60, wire 2's end; starting at 61 it misses.
    EXPECT_TRUE(WireTouchesRect(2, 60, -5, 70, 0));
    EXPECT_FALSE(WireTouchesRect(2, 61, -5, 70, 0));
    EXPECT_TRUE(WireInsideRect(3, 10, 10, 50, 50));
    // Starting the rectangle at x 11 leaves the wire's start (10, 10) outside.
    EXPECT_FALSE(WireInsideRect(3, 11, 10, 50, 50));
    Sch().Wires[3].State = 0;
    // A deleted wire never touches any rectangle.
    EXPECT_FALSE(WireTouchesRect(3, 0, 0, 100, 100));

    std::int32_t x1 = -10, y1 = 10, x2 = 50, y2 = 500;
    EXPECT_TRUE(ClipToCanvas(x1, y1, x2, y2));
    // Each coordinate is clamped into the drawing area x 1..640, y 20..468.
    EXPECT_EQ((IntRect{x1, y1, x2, y2}), (IntRect{1, 20, 50, 468}));
    x1 = 641, x2 = 700;
    // With both x values beyond 640 nothing is left to draw.
    EXPECT_FALSE(ClipToCanvas(x1, y1, x2, y2));
}

}  // namespace
