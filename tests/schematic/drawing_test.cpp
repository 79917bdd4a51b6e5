// Schematic drawing on a recording canvas: what is drawn where, in which colour,
// the value texts beside symbols and the grid of dots.
#include "schematic_fixture.h"

#include "schematic/drawing.h"
#include "schematic/symbol_kinds.h"
#include "schematic/view.h"
#include "util/recording_canvas.h"

#include <cmath>
#include <set>
#include <vector>

namespace {

using namespace plat;

// One world unit is 10 pixels, world (0,0) is pixel (0,0).
class Drawing : public SchematicTest {
protected:
    // The canvas and view rectangles must both be set before ComputeViewTransform, since the
    // transform is derived from them; every pixel expectation below assumes the 10-pixels-per-unit
    // result.
    void SetUp() override {
        SchematicTest::SetUp();
        Sch().CanvasRect = {0, 0, 600, 500};
        Sch().ViewWindow = {0, 0, 50, 50};
        ComputeViewTransform();
        // The recording canvas replaces the current one, and the old one is kept so TearDown can
        // restore it before the base fixture tears down.
        previous_ = SetDrawingCanvas(&canvas);
    }
    void TearDown() override {
        // Teardown runs in the reverse order of SetUp: the canvas goes back before the base
        // fixture is torn down.
        SetDrawingCanvas(previous_);
        SchematicTest::TearDown();
    }
    // A symbol with its title at (tx, ty) and its values shown.
    PlacedSymbol& AddShownSymbol(std::int32_t kind, const std::string& name) {
        std::int32_t err = 0;
        // AddSymbol appends the symbol, so the new one sits at the 1-based slot SymbolCount; err
        // is not checked here.
        AddSymbol(name, err);
        PlacedSymbol& p = Sch().Symbols[Sch().SymbolCount];
        p.Kind = kind;
        // The title at world (10, 20) lands at pixel (100, 200), the origin of the text positions
        // checked in ValuesBesideSymbols.
        p.TitleX = 10;
        p.TitleY = 20;
        // Vis 2 is the property-text bit alone, as DrawAllItemsOrderAndDisplayFlags shows, so
        // values and name are drawn but no pin names or numbers.
        p.Vis = 2;
        return p;
    }
    RecordingCanvas canvas;

private:
    CanvasPort* previous_ = nullptr;
};

TEST_F(Drawing, WiresByViewStateAndMode) {
    struct Case {
        IntRect wire;
        int state;
        bool monochrome, print, draw;
        int lines;  // 0: nothing drawn
        TColor pen;
    };
    // The view spans 0..50 world units. A wire ending exactly on the left edge x = 0 counts as
    // outside, unlike contacts on an edge. States give the pen: 1 aqua, 2 white, 3 red, 0 nothing.
    // Print mode gives black. Draw false gives the MaskNotPen mode, which erases.
    const std::vector<Case> cases = {
        {{-20, 10, 5, 10}, 1, false, false, true, 1, clAqua},  // partly inside the view
        {{-20, 10, -5, 10}, 1, false, false, true, 0, 0},      // wholly to its left
        {{-20, 10, 0, 10}, 1, false, false, true, 0, 0},       // ends on its left edge
        {{10, 60, 20, 50}, 1, false, false, true, 0, 0},       // at or below its bottom
        {{10, 10, 20, 10}, 0, false, false, true, 0, 0},       // deleted
        {{10, 10, 20, 10}, 2, false, false, true, 1, clWhite},
        {{10, 10, 20, 10}, 3, false, false, true, 1, clRed},
        {{10, 10, 20, 10}, 3, true, false, true, 3, clBlack},  // thicker without colour
        {{10, 10, 20, 10}, 3, false, true, true, 1, clBlack},
        {{10, 10, 20, 10}, 1, false, false, false, 1, clAqua},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wire.x1 << "," << c.wire.y1 << " state " << c.state);
        // Each case rebuilds the tables so the wire under test is always wire 1.
        FreeSchematic();
        InitSchematicTables();
        canvas.Calls.clear();
        Sch().MonochromeView = c.monochrome;
        Sch().EditMode = c.print ? EditModePrint : 0;
        std::int32_t err = 0;
        AddLine(c.wire.x1, c.wire.y1, c.wire.x2, c.wire.y2, err);
        // The state is overwritten after AddLine, so the case's value replaces whatever AddLine
        // stored.
        Sch().Wires[1].State = static_cast<std::uint8_t>(c.state);
        // The canvas is cleared after AddLine, so only DrawWireMode's calls are counted.
        canvas.Calls.clear();
        DrawWireMode(1, c.draw);
        const auto lines = canvas.Only("LineTo");
        ASSERT_EQ(lines.size(), static_cast<size_t>(c.lines));
        if (c.lines == 0) continue;
        EXPECT_EQ(lines[0].Pen, c.pen);
        EXPECT_EQ(lines[0].Mode, c.draw ? PortPenMode::Copy : PortPenMode::MaskNotPen);
        // The wire is drawn unclipped from its first end. For the wire (-20,10)-(5,10) the MoveTo
        // goes to x = -200 and the LineTo to x = 50.
        EXPECT_EQ(lines[0].X1, c.wire.x2 * 10);
        EXPECT_EQ(canvas.Calls[0].X1, c.wire.x1 * 10);
        // In monochrome the wire gets two extra strokes, one shifted a pixel in x and one a pixel
        // in y, which makes it look thicker.
        if (c.lines == 3) {
            EXPECT_EQ(lines[1].X1, c.wire.x2 * 10 + 1);
            EXPECT_EQ(lines[2].Y1, c.wire.y2 * 10 + 1);
        }
    }
}

TEST_F(Drawing, ContactsAreSquaresInsideTheViewEdgesIncluded) {
    struct Case {
        IntPoint at;
        int state;
        bool print;
        bool drawn;
        TColor colour;
    };
    // Unlike wires, points on the view's edges are drawn: (50,50) and (0,20) are drawn, while
    // (51,20) and (20,-1) lie one unit outside. State 0 draws nothing.
    const std::vector<Case> cases = {
        {{50, 50}, 1, false, true, clLime},  {{0, 20}, 2, false, true, clWhite},
        {{20, 20}, 3, false, true, clRed},   {{20, 20}, 1, true, true, clBlack},
        {{51, 20}, 1, false, false, 0},      {{20, -1}, 1, false, false, 0},
        {{20, 20}, 0, false, false, 0},
    };
    for (const Case& c : cases) {
        FreeSchematic();
        InitSchematicTables();
        Sch().EditMode = c.print ? EditModePrint : 0;
        std::int32_t err = 0;
        AddContact(c.at.x, c.at.y, err);
        Sch().Contacts[1].State = static_cast<std::uint8_t>(c.state);
        canvas.Calls.clear();
        DrawContact(1);
        const auto fills = canvas.Only("FillRect");
        ASSERT_EQ(fills.size(), c.drawn ? 1u : 0u) << c.at.x << "," << c.at.y;
        if (!c.drawn) continue;
        EXPECT_EQ(fills[0].Brush, c.colour);
        // A contact is a 4-pixel square centred on its point. For example, (50,50) fills 498..502
        // in both axes.
        EXPECT_EQ(std::vector<int>({fills[0].X1, fills[0].Y1, fills[0].X2, fills[0].Y2}),
                  std::vector<int>({c.at.x * 10 - 2, c.at.y * 10 - 2, c.at.x * 10 + 2, c.at.y * 10 + 2}));
    }
}

TEST_F(Drawing, CommandTextsAreYellowOverTwoWhiteCopies) {
    std::int32_t err = 0;
    AddText(3, 4, "note", err);
    AddText(5, 6, ".tran 1n 10n", err);
    // Only text 2 is marked as a command, so text 1 stays a single plain copy.
    Sch().Texts[2].Command = 1;
    struct Case {
        int text;
        bool print;
        std::vector<IntPoint> at;
        std::vector<TColor> fonts;
    };
    // A command text is drawn three times, each copy one pixel further down and right. The yellow
    // copy comes last, so it lies on top. With MonochromeView set, all three copies are black and
    // the background brush is white instead of black.
    const std::vector<Case> cases = {
        {1, false, {{30, 40}}, {clWhite}},
        {2, false, {{50, 60}, {51, 61}, {52, 62}}, {clWhite, clWhite, clYellow}},
        {2, true, {{50, 60}, {51, 61}, {52, 62}}, {clBlack, clBlack, clBlack}},
    };
    for (const Case& c : cases) {
        Sch().MonochromeView = c.print;
        canvas.Calls.clear();
        DrawText(c.text);
        const auto outs = canvas.Only("TextOut");
        ASSERT_EQ(outs.size(), c.at.size());
        for (size_t i = 0; i < outs.size(); ++i) {
            EXPECT_EQ((IntPoint{outs[i].X1, outs[i].Y1}), c.at[i]);
            EXPECT_EQ(outs[i].FontColor, c.fonts[i]);
            EXPECT_EQ(outs[i].Brush, c.print ? clWhite : clBlack);
        }
    }
    // An inactive text produces no canvas calls at all.
    Sch().Texts[1].Active = 0;
    canvas.Calls.clear();
    DrawText(1);
    EXPECT_TRUE(canvas.Calls.empty());
}

TEST_F(Drawing, ValuesBesideSymbols) {
    struct Case {
        std::int32_t kind;
        std::vector<std::pair<int, std::string>> props;
        int analysis;
        std::vector<std::string> texts;
    };
    // The props are slot number and text. For a voltage source, slot 9 picks the waveform, and the
    // value shown also depends on the analysis kind: the sine shows slot 6 as MHz, except under
    // analysis 2 where slot 2 is shown as vac. An unknown waveform "7" gives an empty value text.
    // The MOS model in slot 3 takes the place of the name, and a ground symbol shows only its
    // name.
    const std::vector<Case> cases = {
        {skResistor, {{1, "1k"}}, 0, {"1k", "R1"}},
        {skVoltageSource, {{9, "2"}, {6, "10"}, {2, "3"}}, 0, {"Sin 10 MHz", "R1"}},
        {skVoltageSource, {{9, "2"}, {6, "10"}, {2, "3"}}, 2, {"vac=3", "R1"}},
        {skVoltageSource, {{9, "0"}, {1, "1.5"}}, 1, {"vdc=1.5", "R1"}},
        {skVoltageSource, {{9, "1"}, {8, "20"}}, 0, {"pulse 20n", "R1"}},
        {skVoltageSource, {{9, "3"}, {4, "w.txt"}}, 0, {"Pwl w.txt", "R1"}},
        {skVoltageSource, {{9, "7"}}, 0, {"", "R1"}},
        {skCurrentSource, {{9, "0"}, {1, "2m"}}, 0, {"idc=2m", "R1"}},
        {skCurrentSource, {{9, "2"}, {4, "i.txt"}}, 0, {"pwl i.txt", "R1"}},
        {skNmos, {{1, "2u"}, {2, "0.5u"}, {3, "MN"}}, 0, {"W=2u", "L=0.5u", "MN"}},
        {skInverter, {{1, "4u"}, {4, "2u"}}, 0, {"Wp=4u", "Wn=2u", "R1"}},
        {skNodeArrow, {{1, "out"}}, 0, {"out"}},
        {skVoltageProbe, {{1, "1"}}, 0, {"dB", "R1"}},
        {skVoltageProbe, {{1, "0"}}, 0, {"lin", "R1"}},
        {skTLine, {{1, "50"}, {2, "1"}}, 0, {"Z0=50 TD=1n", "R1"}},
        {skRlc, {{4, "12"}}, 0, {"L=12mm", "R1"}},
        {skInterco, {{1, "0.1"}, {2, "10"}, {3, "2"}}, 0, {"R=0.1ohm  L=10nH  C=2pF", "R1"}},
        {skMutual, {{1, "L1"}, {2, "L2"}, {3, "0.9"}}, 0, {"L1 L2 K=0.9", "R1"}},
        {skCapacitorHF, {{3, "1n"}}, 0, {"1n", "R1"}},
        {skGround, {{1, "x"}}, 0, {"R1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        FreeSchematic();
        InitSchematicTables();
        PlacedSymbol& p = AddShownSymbol(c.kind, "R1");
        // Props are set after AddShownSymbol returns, through the reference into the table.
        for (const auto& [slot, text] : c.props) p.Props[slot] = text;
        Sch().AnalysisKind = static_cast<std::uint8_t>(c.analysis);
        canvas.Calls.clear();
        DrawSymbol(1);
        EXPECT_EQ(canvas.Texts(), c.texts);
    }
    // Positions: the value at (tx, ty + 2z), the name 2z lower; MOS values right of the title.
    const int z = ZoomTextSize();
    FreeSchematic();
    InitSchematicTables();
    AddShownSymbol(skResistor, "R1").Props[1] = "1k";
    canvas.Calls.clear();
    // With z = ZoomTextSize, the value goes 2z below the title at (100, 200) and the name a
    // further 2z below.
    DrawSymbolValues(1);
    auto outs = canvas.Only("TextOut");
    ASSERT_EQ(outs.size(), 2u);
    EXPECT_EQ((IntPoint{outs[0].X1, outs[0].Y1}), (IntPoint{100, 200 + 2 * z}));
    EXPECT_EQ((IntPoint{outs[1].X1, outs[1].Y1}), (IntPoint{100, 200 + 4 * z}));
    // No reset here, so the PMOS symbol takes slot 2. Its three texts start 80 pixels right of the
    // title and 30 pixels above it, and the last text ends on the title's row.
    AddShownSymbol(skPmos, "M1");
    canvas.Calls.clear();
    DrawSymbolValues(2);
    outs = canvas.Only("TextOut");
    ASSERT_EQ(outs.size(), 3u);
    EXPECT_EQ((IntPoint{outs[0].X1, outs[0].Y1}), (IntPoint{180, 170}));
    EXPECT_EQ((IntPoint{outs[2].X1, outs[2].Y1}), (IntPoint{180, 200}));
}

TEST_F(Drawing, SymbolFigurePinsAndLabels) {
    PlacedSymbol& p = AddShownSymbol(skInductor, "L1");
    p.Vis = 1 + 64;  // pin names and numbers, no values
    p.Colour = 'b';
    std::int32_t err = 0;
    AddFigureLine(1, 0, 0, 10, 0, err);
    // A segment of zero length is drawn as a filled ellipse, not a line, hence one LineTo and one
    // Ellipse below.
    AddFigureLine(1, 5, 5, 5, 5, err);  // a dot
    const std::vector<std::pair<char, TColor>> pins = {
        {'+', clRed}, {'-', clBlue}, {'?', clGray}, {'O', clYellow}, {'I', RGBColor(0x60, 0x60, 0xFF)}};
    // All five kinds share the point (10,10), which is pixel (100,100), so their squares coincide;
    // the fill colour comes from the pin kind.
    for (const auto& [kind, colour] : pins) AddPin(1, 10, 10, kind, std::string(1, kind), err);
    AddPin(1, 20, 10, '?', "m", err);
    // Pin states override the kind's colour: state 2 fills white and state 3 fuchsia, which are
    // the last two expected fills.
    p.Pins[6].State = 2;
    AddPin(1, 30, 10, '?', "e", err);
    p.Pins[7].State = 3;
    ASSERT_EQ(err, 0);

    DrawSymbol(1);
    const auto lines = canvas.Only("LineTo");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Pen, RGBColor(0x60, 0x60, 0xFF));
    const auto dots = canvas.Only("Ellipse");
    ASSERT_EQ(dots.size(), 1u);
    // The dot at world (5,5), pixel (50,50), is drawn 20 pixels out on each side.
    EXPECT_EQ(std::vector<int>({dots[0].X1, dots[0].Y1, dots[0].X2, dots[0].Y2}), std::vector<int>({30, 30, 70, 70}));
    EXPECT_EQ(dots[0].Brush, clBlack);

    std::vector<TColor> fills;
    for (const CanvasCall& f : canvas.Only("FillRect")) fills.push_back(f.Brush);
    std::vector<TColor> expected;
    for (const auto& pin : pins) expected.push_back(pin.second);
    expected.push_back(clWhite);
    expected.push_back(clFuchsia);
    EXPECT_EQ(fills, expected);
    const auto squares = canvas.Only("FillRect");
    EXPECT_EQ(std::vector<int>({squares[0].X1, squares[0].Y1, squares[0].X2, squares[0].Y2}),
              std::vector<int>({97, 97, 103, 103}));  // half-size 3 at grid step 5
    EXPECT_EQ(canvas.Texts(), (std::vector<std::string>{"+(1)", "-(2)", "?(3)", "O(4)", "I(5)", "m(6)", "e(7)"}));
    // Pin labels read "name(number)", and the first one starts 5 pixels below the top of its
    // square.
    EXPECT_EQ(canvas.Only("TextOut")[0].Y1, 97 + 5);
    EXPECT_TRUE(canvas.Only("MoveTo").size() == 1u);  // no first-node mark

    // The first node of an inductor is marked when asked for or when it is scanned.
    for (int mode = 0; mode < 2; ++mode) {
        Sch().ShowFirstInductorNode = mode == 0;
        p.Props[2] = mode == 0 ? "" : "scan";
        canvas.Calls.clear();
        DrawSymbol(1);
        const auto moves = canvas.Only("MoveTo");
        ASSERT_EQ(moves.size(), 2u);
        EXPECT_EQ((IntPoint{moves[1].X1, moves[1].Y1}), (IntPoint{95, 95}));
        EXPECT_EQ(canvas.Only("LineTo")[2].X1, 104);
    }

    // Net view: the node numbers, blue for node 0.
    Sch().EditMode = EditModeViewNode;
    // Pin i is given node i-1, so the first pin shows "(0)" in blue and the rest show yellow.
    for (int i = 1; i <= p.PinCount; ++i) p.Pins[i].Node = i - 1;
    canvas.Calls.clear();
    DrawSymbol(1);
    const auto outs = canvas.Only("TextOut");
    ASSERT_EQ(outs.size(), 7u);
    EXPECT_EQ(outs[0].Text, "(0)");
    EXPECT_EQ(outs[0].FontColor, clBlue);
    EXPECT_EQ(outs[1].FontColor, clYellow);

    // Without pin squares, and while dragged only the figure.
    Sch().EditMode = 0;
    // Without pin squares the labels stay. While dragging, only the figure's line is drawn, with
    // no texts.
    Sch().ShowPinRectangles = false;
    canvas.Calls.clear();
    DrawSymbol(1);
    EXPECT_TRUE(canvas.Only("FillRect").empty());
    EXPECT_EQ(canvas.Only("TextOut").size(), 7u);
    Sch().DraggingSymbol = true;
    canvas.Calls.clear();
    DrawSymbol(1);
    EXPECT_TRUE(canvas.Only("TextOut").empty());
    EXPECT_EQ(canvas.Only("LineTo").size(), 1u);

    // Print colours: black figure, white dot, gray pins; in error the figure is gray.
    Sch().DraggingSymbol = false;
    Sch().ShowPinRectangles = true;
    Sch().EditMode = EditModePrint;
    canvas.Calls.clear();
    DrawSymbol(1);
    EXPECT_EQ(canvas.Only("LineTo")[0].Pen, clBlack);
    EXPECT_EQ(canvas.Only("Ellipse")[0].Brush, clWhite);
    EXPECT_EQ(canvas.Only("FillRect")[0].Brush, clGray);
    Sch().EditMode = 0;
    // Active 3 greys the figure, and Active 0 hides the symbol entirely.
    p.Active = 3;
    canvas.Calls.clear();
    DrawSymbol(1);
    EXPECT_EQ(canvas.Only("LineTo")[0].Pen, clGray);
    p.Active = 0;
    canvas.Calls.clear();
    DrawSymbol(1);
    EXPECT_TRUE(canvas.Calls.empty());
}

TEST_F(Drawing, GridSpacingFollowsTheZoom) {
    struct Case {
        double pixelsPerUnit;
        bool anyAngle;
        int step;
    };
    // The step grows as the zoom shrinks: 5 at 1.6 pixels per unit, 10 at 1.2, 25 at 0.7. With any
    // angle allowed, the step drops to 1 only above 5 pixels per unit, so exactly 5 keeps the step
    // at 5.
    const std::vector<Case> cases = {{6, false, 5}, {6, true, 1}, {1.6, false, 5}, {1.2, false, 10},
                                     {0.7, false, 25}, {5.1, true, 1}, {5, true, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pixelsPerUnit);
        Sch().ViewScaleX = Sch().ViewScaleY = c.pixelsPerUnit;
        Sch().ViewOffsetX = Sch().ViewOffsetY = 0.25;
        Sch().AnyAngleAllowed = c.anyAngle;
        canvas.Calls.clear();
        DrawGrid();
        EXPECT_EQ(Sch().GridStep, c.step);
        const auto origin = canvas.Only("FillRect");
        ASSERT_EQ(origin.size(), 1u);
        EXPECT_EQ(origin[0].Brush, clBlue);
        std::set<int> columns;
        std::set<std::pair<int, int>> dots;
        // Every grid dot must lie strictly inside the 600 by 500 canvas, never on its border. The
        // one FillRect is the blue origin mark.
        for (const CanvasCall& px : canvas.Only("SetPixel")) {
            EXPECT_EQ(px.PixelColor, clBlue);
            EXPECT_TRUE(px.X1 > 0 && px.X1 < 600 && px.Y1 > 0 && px.Y1 < 500);
            columns.insert(px.X1);
            dots.insert({px.X1, px.Y1});
        }
        // A dot every step units, and a cross around every tenth one.
        const int x = static_cast<int>(std::lround(c.step * 10 * c.pixelsPerUnit + 0.25));
        const int y = x;
        EXPECT_TRUE(dots.count({x, y}) && dots.count({x - 1, y}) && dots.count({x + 1, y}) && dots.count({x, y + 1}));
        const int one = static_cast<int>(std::lround(c.step * c.pixelsPerUnit + 0.25));
        EXPECT_TRUE(dots.count({one, one}));
        EXPECT_FALSE(dots.count({one - 1, one}));
    }
    // In monochrome nothing is drawn, and GridStep keeps its previous value.
    Sch().MonochromeView = true;
    Sch().GridStep = 7;
    canvas.Calls.clear();
    DrawGrid();
    EXPECT_TRUE(canvas.Calls.empty());
    EXPECT_EQ(Sch().GridStep, 7);
}

TEST_F(Drawing, DrawAllItemsOrderAndDisplayFlags) {
    std::int32_t err = 0;
    AddLine(1, 1, 5, 1, err);
    AddContact(2, 2, err);
    AddText(3, 3, "t", err);
    PlacedSymbol& p = AddShownSymbol(skResistor, "R1");
    AddFigureLine(1, 0, 0, 4, 0, err);
    canvas.Calls.clear();
    DrawAllItems();
    std::vector<std::string> ops;
    for (const CanvasCall& c : canvas.Calls) ops.push_back(c.Op);
    // Texts are drawn first, then contacts, then wires, and symbols last: the symbol's two texts
    // and then its figure line.
    EXPECT_EQ(ops, (std::vector<std::string>{"TextOut", "FillRect", "MoveTo", "LineTo", "TextOut", "TextOut", "MoveTo",
                                             "LineTo"}));

    // Vis 5 is 1 + 4. Setting property text adds 2, clearing pin names removes 1 and setting pin
    // numbers adds 64, while the 4 bit survives, giving 70.
    p.Vis = 5;
    SetShowPropertyText(p, true);
    SetShowPinNames(p, false);
    SetShowPinNumbers(p, true);
    EXPECT_EQ(p.Vis, 4 + 2 + 64);
    EXPECT_TRUE(ShowsPropertyText(p) && ShowsPinNumbers(p) && !ShowsPinNames(p));
    EXPECT_EQ(SymbolColour('p'), RGBColor(0xC0, 0x20, 0xC0));
    EXPECT_EQ(SymbolColour('R'), clRed);
    EXPECT_EQ(SymbolColour('y'), clYellow);
    EXPECT_EQ(SymbolColour('g'), clLime);
}

TEST_F(Drawing, GroupOutlineKeepsAThousandDistinctSegments) {
    // The outline holds at most 1000 segments, so the 1001st is dropped. A repeat of the first
    // segment is also refused as a duplicate.
    for (int i = 0; i < 1001; ++i) AddOutlineSegment(i, 0, i + 1, 0);
    AddOutlineSegment(0, 0, 1, 0);
    ASSERT_EQ(Sch().GroupOutline.size(), 1000u);
    EXPECT_EQ(Sch().GroupOutline.back(), (IntRect{999, 0, 1000, 0}));
    Sch().GroupOutline.clear();
    AddOutlineSegment(1, 2, 3, 4);
    AddOutlineSegment(1, 2, 3, 4);
    // Duplicates are compared with their direction, so the reversed segment is kept as a second
    // one.
    AddOutlineSegment(3, 4, 1, 2);  // the other direction is another segment
    EXPECT_EQ(Sch().GroupOutline.size(), 2u);
}

}  // namespace
