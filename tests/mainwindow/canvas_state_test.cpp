// The canvas editing state machine driven by synthetic mouse, key and drop
// events on a small schematic: a resistor, a vertical wire and a text. The
// outlines are read from a recording canvas.
#include "mainwindow/canvas_state.h"

#include "../schematic/schematic_fixture.h"
#include "schematic/extraction.h"
#include "schematic/schematic_file.h"
#include "schematic/symbol_kinds.h"
#include "schematic/undo_naming.h"
#include "schematic/view.h"
#include "util/recording_canvas.h"

#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

namespace {

using plat::MouseButton;
using Segment = std::tuple<int, int, int, int>;
using Segments = std::set<Segment>;

// The resistor of the scene.
PlacedSymbol& R() { return Sch().Symbols[1]; }

class CanvasStateTest : public SchematicTest {
protected:
    void SetUp() override {
        SchematicTest::SetUp();
        Sch().SymbolLibDir = JoinPath(RUDEVI_SOURCE_DIR, "data/IEEE");
        ResetFrameGlobals();
        FrameHookSet& h = FrameHooks();
        h = FrameHookSet{};
        h.SetToolButtonDown = [this](const std::string& b, bool down) { buttons[b] = down; };
        h.InputQuery = [this](const std::string& caption, const std::string&, std::string& text) {
            asked.push_back(caption + ":" + text);
            if (inputs.empty() || !inputs.front()) {
                if (!inputs.empty()) inputs.pop_front();
                return false;
            }
            text = *inputs.front();
            inputs.pop_front();
            return true;
        };
        h.LeavePrintView = [this] { ++printLeft; };
        h.SetCanvasColor = [this](TColor c) { canvasColour = c; };
        h.ShowSymbolProperties = [this] { propertiesShown.push_back(FrameGlobals().EditedSymbolIndex); };
        h.FocusMainWindow = [this] { ++focused; };
        InstallCanvasServices();
        previousCanvas_ = SetDrawingCanvas(&canvas);
        BuildScene();
    }
    void TearDown() override {
        SetDrawingCanvas(previousCanvas_);
        FrameHooks() = FrameHookSet{};
        ResetFrameGlobals();
        SchematicTest::TearDown();
    }

    // A resistor R1 (20,10)-(40,20) with pins at (20,15) and (40,15), a vertical
    // wire from (55,0) to (55,30) and the text "hello" at (0,50); select mode.
    void BuildScene() {
        InitSchematicUnit();
        Sch().SymbolLibDir = JoinPath(RUDEVI_SOURCE_DIR, "data/IEEE");
        ResetFrameGlobals();
        Sch().SymbolInsertPoint = {20, 20};
        InsertSymbolOfKind(skResistor, rmInsertAtPoint);
        std::int32_t err = 0;
        AddLine(55, 0, 55, 30, err);
        AddText(0, 50, "hello", err);
        Sch().SchematicModified = false;
        Sch().EditMode = emSelect;
        canvas.Calls.clear();
    }

    // Canvas point of a world point.
    static IntPoint C(int wx, int wy) { return {WorldToScreenX(wx), WorldToScreenY(wy)}; }
    void Press(int wx, int wy, MouseButton b = MouseButton::Left, plat::ShiftState s = 0) {
        const IntPoint p = C(wx, wy);
        CanvasMouseDown(b, s, p.x, p.y);
    }
    void Move(int wx, int wy) {
        const IntPoint p = C(wx, wy);
        CanvasMouseMove(0, p.x, p.y);
    }
    void Release(int wx, int wy, MouseButton b = MouseButton::Left) {
        const IntPoint p = C(wx, wy);
        CanvasMouseUp(b, 0, p.x, p.y);
    }
    // A drag as the user makes it: press, a few moves on the way, release.
    void Drag(int x1, int y1, int x2, int y2) {
        Press(x1, y1);
        for (int k = 1; k <= 3; ++k) Move(x1 + (x2 - x1) * k / 3, y1 + (y2 - y1) * k / 3);
        Release(x2, y2);
    }
    int Mode() const { return Sch().EditMode; }

    // What XOR drawing shows on the canvas now: the segments drawn an odd number
    // of times since the canvas was last cleared (a figure drawn twice is gone).
    // Zero-length segments mark nothing and are left out.
    Segments ShownXor() const {
        std::map<Segment, int> count;
        int px = 0, py = 0;
        for (const CanvasCall& c : canvas.Calls) {
            if (c.Op == "FillRect") count.clear();  // a full redraw starts by clearing the canvas
            if (c.Op == "MoveTo") px = c.X1, py = c.Y1;
            if (c.Op != "LineTo") continue;
            const bool xorPen = c.Mode == PortPenMode::Xor || c.Mode == PortPenMode::NotXor;
            if (xorPen && (px != c.X1 || py != c.Y1)) ++count[{px, py, c.X1, c.Y1}];
            px = c.X1, py = c.Y1;
        }
        Segments shown;
        for (const auto& [segment, n] : count)
            if (n % 2 != 0) shown.insert(segment);
        return shown;
    }
    // The four sides of a band rectangle between two canvas points, or its line.
    static Segments Band(IntPoint a, IntPoint b, bool line) {
        if (line) return {{a.x, a.y, b.x, b.y}};
        return {{a.x, a.y, b.x, a.y}, {b.x, a.y, b.x, b.y}, {b.x, b.y, a.x, b.y}, {a.x, b.y, a.x, a.y}};
    }

    RecordingCanvas canvas;
    std::map<std::string, bool> buttons;
    std::deque<std::optional<std::string>> inputs;
    std::vector<std::string> asked;
    std::vector<int> propertiesShown;
    int printLeft = 0, focused = 0;
    std::optional<TColor> canvasColour;

private:
    CanvasPort* previousCanvas_ = nullptr;
};

TEST_F(CanvasStateTest, SelectModeDragsSymbolWireEndAndText) {
    // A symbol follows the mouse in grid steps under an XOR outline.
    Press(30, 15);
    EXPECT_EQ(Mode(), emDragSymbol);
    EXPECT_TRUE(Sch().DraggingSymbol);
    EXPECT_EQ(Sch().LastActionKind, ukGroupMoved);
    Move(40, 15);
    EXPECT_EQ(R().Rect, (IntRect{30, 10, 50, 20}));
    EXPECT_FALSE(FrameGlobals().ShapeErased);
    EXPECT_FALSE(canvas.Only("LineTo").empty());
    Release(40, 25);
    EXPECT_EQ(R().Rect, (IntRect{30, 20, 50, 30}));
    EXPECT_EQ(Mode(), emSelect);
    EXPECT_FALSE(Sch().DraggingSymbol);
    EXPECT_TRUE(FrameGlobals().ShapeErased);
    EXPECT_EQ(buttons["sbselect"], true);

    // A wire end: the wire stays straight.
    Press(55, 0);
    EXPECT_EQ(Mode(), emDragLineEnd);
    EXPECT_EQ(Sch().LineEndKind, 1);
    Move(55, -10);
    Release(55, -10);
    EXPECT_EQ(Mode(), emSelect);
    EXPECT_EQ(Sch().Wires[1].Y1, -10);
    EXPECT_EQ(Sch().Wires[1].Y2, 30);

    // A text moves by the world difference, unsnapped.
    const IntPoint from = C(0, 50), to = C(12, 57);
    CanvasMouseDown(MouseButton::Left, 0, from.x, from.y);
    EXPECT_EQ(Mode(), emDragText);
    CanvasMouseMove(0, to.x, to.y);
    CanvasMouseUp(MouseButton::Left, 0, to.x, to.y);
    EXPECT_EQ(Sch().Texts[1].X, ScreenToWorldX(to.x) - ScreenToWorldX(from.x));
    EXPECT_EQ(Sch().Texts[1].Y, 50 + ScreenToWorldY(to.y) - ScreenToWorldY(from.y));
    EXPECT_EQ(Mode(), emSelect);
    EXPECT_TRUE(ShownXor().empty());
}

// The undo of a symbol drag moves it back by what it really moved, including a
// last step made by the release alone and steps from off-grid mouse points.
TEST_F(CanvasStateTest, UndoOfADraggedSymbolPutsItBack) {
    const IntRect original = R().Rect;
    struct Case {
        std::vector<IntPoint> path;  // world points: press, moves..., release
    };
    const Case cases[] = {
        {{{30, 15}, {40, 15}}},                // release without a move before it
        {{{33, 16}, {42, 16}, {42, 16}}},      // off-grid press: the symbol moves 5, the mouse 9
        {{{30, 15}, {34, 15}, {52, 28}}},
        {{{30, 15}, {30, 15}}},                // no move at all
    };
    for (const Case& c : cases) {
        Sch().EditMode = emSelect;
        Press(c.path.front().x, c.path.front().y);
        for (size_t k = 1; k + 1 < c.path.size(); ++k) Move(c.path[k].x, c.path[k].y);
        Release(c.path.back().x, c.path.back().y);
        UndoLastAction();
        EXPECT_EQ(R().Rect, original) << c.path.front().x << "," << c.path.front().y;
    }
}

TEST_F(CanvasStateTest, IdleModePicksNothing) {
    Sch().EditMode = emIdle;
    Drag(30, 15, 45, 25);
    EXPECT_EQ(R().Rect, (IntRect{20, 10, 40, 20}));
    EXPECT_EQ(Mode(), emIdle);
    EXPECT_FALSE(Sch().DraggingSymbol);
}

TEST_F(CanvasStateTest, TextModeAsksAndPlacesTheText) {
    Sch().EditMode = emText;
    inputs = {std::string("note")};
    Press(0, 35);
    Release(0, 35);
    EXPECT_EQ(asked, (std::vector<std::string>{"Enter label:"}));
    ASSERT_EQ(Sch().TextCount, 2);
    EXPECT_EQ(Sch().Texts[2].Text, "note");
    EXPECT_EQ(Mode(), emSelect);

    Sch().EditMode = emText;
    inputs = {std::nullopt};  // cancelled
    Press(10, 35);
    EXPECT_EQ(Sch().TextCount, 2);
    EXPECT_EQ(Mode(), emSelect);
}

TEST_F(CanvasStateTest, LineModeDrawsWiresAndStays) {
    Sch().EditMode = emLine;
    Drag(0, 0, 0, 20);
    ASSERT_EQ(Sch().WireCount, 2);
    EXPECT_EQ(Sch().Wires[2].X1, 0);
    EXPECT_EQ(Sch().Wires[2].Y2, 20);
    EXPECT_EQ(Mode(), emLine);
    EXPECT_FALSE(FrameGlobals().RubberBandActive);

    // The right button starts a line in any mode, from the press point.
    Sch().EditMode = emConnect;
    Press(10, 0, MouseButton::Right);
    EXPECT_EQ(Mode(), emLine);
    EXPECT_TRUE(buttons["sbline"]);
    EXPECT_EQ(FrameGlobals().Origin, C(10, 0));
    Move(10, 10);
    Release(10, 10, MouseButton::Right);
    EXPECT_EQ(Sch().WireCount, 3);
    EXPECT_TRUE(ShownXor().empty());
}

// Every band starts where the mouse was pressed, also on a symbol: the band on
// the canvas is the band the operation uses, and nothing of an earlier band is
// drawn.
TEST_F(CanvasStateTest, BandOnASymbolStartsAtThePress) {
    const EditModeType modes[] = {emLine,           emDelete, emRotateRight, emRotateLeft, emFlipVertical,
                                  emFlipHorizontal, emMove,   emZoomIn,      emSymbolColor};
    for (EditModeType mode : modes) {
        SCOPED_TRACE(static_cast<int>(mode));
        BuildScene();
        Sch().EditMode = mode;
        FrameGlobals().Origin = C(0, 0);  // an earlier band
        FrameGlobals().MovePt = C(5, 5);
        Press(32, 17);
        EXPECT_EQ(FrameGlobals().Origin, C(32, 17));
        EXPECT_EQ(Sch().PressPoint, (IntPoint{ScreenToWorldX(C(32, 17).x), ScreenToWorldY(C(32, 17).y)}));
        if (mode == emMove) continue;  // on a symbol the move mode drags it instead
        Move(36, 19);
        Move(38, 22);
        EXPECT_EQ(ShownXor(), Band(C(32, 17), C(38, 22), mode == emLine));
        Release(38, 22);
        EXPECT_TRUE(ShownXor().empty());
    }
    // A wire drawn from a press on a symbol starts at the press.
    BuildScene();
    Sch().EditMode = emLine;
    FrameGlobals().Origin = FrameGlobals().MovePt = C(0, 0);
    Drag(30, 15, 30, 40);
    ASSERT_EQ(Sch().WireCount, 2);
    const SchematicWire& w = Sch().Wires[2];
    EXPECT_EQ((IntRect{w.X1, w.Y1, w.X2, w.Y2}), (IntRect{30, 15, 30, 40}));
}

TEST_F(CanvasStateTest, RectangleModesActOnTheItemsInside) {
    struct Case {
        EditModeType mode;
        std::function<void()> prepare;
        std::function<void()> check;
    };
    const Case cases[] = {
        {emDelete, [] {}, [] { EXPECT_EQ(R().Active, 0); }},
        {emRotateRight, [] {},
         [] {
             EXPECT_EQ(R().Rect.x2 - R().Rect.x1, 10);
             EXPECT_EQ(R().Rect.y2 - R().Rect.y1, 20);
         }},
        {emRotateLeft, [] {}, [] { EXPECT_EQ(R().Rect.x2 - R().Rect.x1, 10); }},
        {emFlipVertical, [] {}, [] { EXPECT_EQ(R().Pins[1].X, 40); }},
        {emFlipHorizontal, [] {}, [] { EXPECT_EQ(R().FigureLines[2].Y2, 18); }},
        {emSymbolColor, [] { Sch().ChosenSymbolColour = 65535; },
         [] { EXPECT_EQ(R().Colour, 'y'); }},
        {emZoomIn, [] {},
         [] { EXPECT_NE(Sch().ViewWindow, (IntRect{-15, -15, 70, 70})); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        BuildScene();
        c.prepare();
        Sch().EditMode = c.mode;
        Press(15, 5);
        Move(30, 15);
        Move(45, 25);
        EXPECT_EQ(ShownXor(), Band(C(15, 5), C(45, 25), false));
        Release(45, 25);
        c.check();
        EXPECT_EQ(Mode(), emSelect);
        EXPECT_TRUE(ShownXor().empty());
        EXPECT_EQ(Sch().Wires[1].State, 1);  // the wire is outside
    }
}

TEST_F(CanvasStateTest, DeleteAtAPointAndWithTheDeleteKey) {
    Sch().EditMode = emDelete;
    Press(30, 15);
    Release(30, 15);
    EXPECT_EQ(R().Active, 0);
    // The Delete key deletes at the last mouse point, whatever the mode.
    Sch().EditMode = emIdle;
    Move(55, 0);
    EXPECT_TRUE(CanvasKeyDown(plat::VK_DELETE, 0));
    EXPECT_EQ(Sch().Wires[1].State, 0);
    EXPECT_EQ(Mode(), emSelect);
}

TEST_F(CanvasStateTest, ConnectPasteViewNodeAndPrintModes) {
    Sch().EditMode = emConnect;
    Press(55, 31);
    Release(55, 31);
    ASSERT_EQ(Sch().ContactCount, 1);
    EXPECT_EQ(Sch().Contacts[1].Y, 30);
    EXPECT_EQ(Mode(), emConnect);

    Sch().EditMode = emPaste;
    Drag(15, 5, 45, 25);
    EXPECT_EQ(Sch().SymbolCount, 1);
    EXPECT_EQ(R().Rect, (IntRect{20, 10, 40, 20}));
    EXPECT_EQ(Mode(), emPaste);

    // The net under the mouse (here the resistor's second pin) is highlighted.
    ExtractCircuit();
    Sch().EditMode = emViewNode;
    Press(38, 13);
    Release(38, 13);
    EXPECT_EQ(R().Active, 3);
    EXPECT_EQ(Mode(), emViewNode);

    // Print view, entered as "Print Schema" enters it: monochrome is left
    // first, the print view on the next press.
    Sch().EditMode = emPrint;
    FrameGlobals().PrintViewShown = true;
    Sch().MonochromeView = true;
    Press(0, 0);
    EXPECT_FALSE(Sch().MonochromeView);
    EXPECT_EQ(Mode(), emPrint);
    EXPECT_EQ(printLeft, 0);
    Press(0, 0);
    EXPECT_EQ(Mode(), emSelect);
    EXPECT_EQ(printLeft, 1);
    EXPECT_EQ(canvasColour, std::optional<TColor>(plat::clBlack));
}

TEST_F(CanvasStateTest, CopyAndMoveTakeTheGroupAlong) {
    struct Case {
        EditModeType mode, moving;
        int symbols;  // afterwards
    };
    const Case cases[] = {{emCopy, emCopyMoving, 2}, {emMove, emMoveMoving, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        BuildScene();
        Sch().EditMode = c.mode;
        Drag(15, 5, 45, 25);
        EXPECT_EQ(Mode(), c.moving);
        EXPECT_EQ(FrameGlobals().MoveOrigin, C(45, 25));
        canvas.Calls.clear();
        Move(55, 30);
        Move(65, 45);  // the group outline follows the mouse
        EXPECT_FALSE(canvas.Only("LineTo").empty());
        Release(65, 45);
        EXPECT_EQ(Mode(), emSelect);
        ASSERT_EQ(Sch().SymbolCount, c.symbols);
        std::multiset<std::tuple<int, int, int, int>> rects;
        for (int i = 1; i <= Sch().SymbolCount; ++i) {
            const IntRect& r = Sch().Symbols[i].Rect;
            rects.insert({r.x1, r.y1, r.x2, r.y2});
        }
        std::multiset<std::tuple<int, int, int, int>> expected{{40, 30, 60, 40}};
        if (c.mode == emCopy) expected.insert({20, 10, 40, 20});  // the copy stays
        EXPECT_EQ(rects, expected);
    }
    BuildScene();
    // A move rectangle that picks nothing reports it and returns to select.
    Sch().EditMode = emMove;
    Drag(0, 20, 10, 30);
    EXPECT_EQ(Mode(), emSelect);
    ASSERT_FALSE(ui.boxes.empty());
    EXPECT_EQ(ui.boxes.back().text, "Nothing included in this area.");
}

// In move mode a press on a symbol drags it. A drag that moved it ends as a
// drag in select mode does: no error, the drawing redrawn in full (names and
// values of every symbol) and undone in one step. A press and release that did
// not move it picks it, and the group follows the mouse to the next release.
TEST_F(CanvasStateTest, MoveModeDragsASymbolPressedOn) {
    const struct {
        std::vector<IntPoint> path;  // world points: press, moves..., release
        EditModeType after;
        IntRect rect;  // the resistor's rectangle afterwards
    } cases[] = {
        {{{30, 12}, {36, 19}, {44, 26}, {50, 32}}, emSelect, {40, 30, 60, 40}},  // pressed on the outline
        {{{28, 18}, {23, 13}}, emSelect, {15, 5, 35, 15}},
        {{{30, 12}, {30, 12}}, emMoveMoving, {20, 10, 40, 20}},  // picked, not moved yet
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.back().x);
        BuildScene();
        Sch().EditMode = emMove;
        ui.Clear();
        Press(c.path.front().x, c.path.front().y);
        for (size_t k = 1; k + 1 < c.path.size(); ++k) Move(c.path[k].x, c.path[k].y);
        canvas.Calls.clear();
        Release(c.path.back().x, c.path.back().y);
        EXPECT_EQ(Mode(), c.after);
        EXPECT_FALSE(Sch().DraggingSymbol);
        for (const std::string& status : ui.status[0]) EXPECT_EQ(status.find("Error"), std::string::npos) << status;
        EXPECT_TRUE(ui.boxes.empty());
        if (c.after == emMoveMoving) {
            EXPECT_EQ(Sch().GroupCount, 1);
            Move(40, 22);
            Release(40, 22);
            EXPECT_EQ(R().Rect, (IntRect{30, 20, 50, 30}));
            EXPECT_EQ(Mode(), emSelect);
            continue;
        }
        EXPECT_EQ(R().Rect, c.rect);
        // The redraw of the release shows the symbol with its name and value.
        const std::vector<std::string> texts = canvas.Texts();
        EXPECT_NE(std::find(texts.begin(), texts.end(), R().SymbolName), texts.end());
        EXPECT_FALSE(canvas.Only("LineTo").empty());
        EXPECT_TRUE(ShownXor().empty());
        UndoLastAction();
        EXPECT_EQ(R().Rect, (IntRect{20, 10, 40, 20}));
    }
}

TEST_F(CanvasStateTest, PlaceSymbolModeInsertsAtTheRelease) {
    FrameGlobals().CurrentSymbolFile = JoinPath(Sch().SymbolLibDir, "capa.sym");
    ReadSymbolBox(FrameGlobals().CurrentSymbolFile);
    Sch().EditMode = emPlaceSymbol;
    Move(50, 45);
    Move(60, 50);
    EXPECT_FALSE(FrameGlobals().ShapeErased);
    Press(60, 50);
    Release(60, 50);
    ASSERT_EQ(Sch().SymbolCount, 2);
    EXPECT_EQ(Sch().Symbols[2].Kind, skCapacitor);
    EXPECT_EQ(Sch().Symbols[2].Rect.x2, 60);
    EXPECT_EQ(Sch().Symbols[2].Rect.y2, 50);
    EXPECT_EQ(Mode(), emSelect);
}

TEST_F(CanvasStateTest, DoubleClicks) {
    // On a text: the text is edited and the change is offered for saving.
    Sch().SchematicModified = false;
    Move(0, 50);
    inputs = {std::string("changed")};
    CanvasDblClick();
    EXPECT_EQ(asked, (std::vector<std::string>{"Enter label:hello"}));
    EXPECT_EQ(Sch().Texts[1].Text, "changed");
    EXPECT_TRUE(Sch().SchematicModified);
    EXPECT_EQ(Mode(), emIdle);
    EXPECT_FALSE(buttons["sbselect"]);

    // On a symbol: its properties, and the press that follows drags nothing.
    Sch().EditMode = emSelect;
    Move(30, 15);
    CanvasDblClick();
    EXPECT_EQ(propertiesShown, (std::vector<int>{1}));
    Press(30, 15, MouseButton::Left, plat::ssDouble);
    EXPECT_EQ(Mode(), emSelect);
    EXPECT_FALSE(FrameGlobals().DoubleClickHandled);
    Release(30, 15);

    // Ignored in the rectangle and moving modes.
    Sch().EditMode = emRotateLeft;
    CanvasDblClick();
    EXPECT_EQ(propertiesShown.size(), 1u);
}

TEST_F(CanvasStateTest, ArrowsScrollAndEscapeUnselects) {
    struct Case {
        int key;
        int dx, dy;  // sign of the view's move
    };
    const Case cases[] = {
        {plat::VK_UP, 0, -1}, {plat::VK_DOWN, 0, 1}, {plat::VK_LEFT, -1, 0}, {plat::VK_RIGHT, 1, 0}};
    for (const Case& c : cases) {
        const IntRect before = Sch().ViewWindow;
        EXPECT_TRUE(CanvasKeyDown(c.key, 0));
        const IntRect after = Sch().ViewWindow;
        EXPECT_EQ((after.x1 > before.x1) - (after.x1 < before.x1), c.dx) << c.key;
        EXPECT_EQ((after.y1 > before.y1) - (after.y1 < before.y1), c.dy) << c.key;
    }
    Sch().EditMode = emLine;
    EXPECT_TRUE(CanvasKeyDown(plat::VK_ESCAPE, 0));
    EXPECT_EQ(Mode(), emSelect);
    EXPECT_FALSE(CanvasKeyDown('A', 0));
}

TEST_F(CanvasStateTest, DropFromThePaletteInsertsItsSymbol) {
    FrameState& f = FrameGlobals();
    f.PaletteSymbolKind = skCapacitor;
    ReadSymbolBox(JoinPath(Sch().SymbolLibDir, "capa.sym"));
    const IntPoint p = C(60, 50);
    bool accept = false;
    // A drag from elsewhere changes nothing.
    CanvasDragOver(false, p.x, p.y, accept);
    CanvasDragDrop(false, p.x, p.y);
    EXPECT_TRUE(accept);
    EXPECT_EQ(Sch().SymbolCount, 1);

    f.PaletteDragging = true;
    Sch().EditMode = emLine;
    CanvasDragOver(true, p.x - 10, p.y, accept);
    CanvasDragOver(true, p.x, p.y, accept);
    EXPECT_FALSE(f.ShapeErased);
    CanvasDragDrop(true, p.x, p.y);
    ASSERT_EQ(Sch().SymbolCount, 2);
    EXPECT_EQ(Sch().Symbols[2].Kind, skCapacitor);
    EXPECT_FALSE(f.PaletteDragging);
    EXPECT_EQ(focused, 1);
    EXPECT_EQ(Mode(), emSelect);
    EXPECT_TRUE(f.ShapeErased);
    EXPECT_TRUE(ShownXor().empty());
}

TEST_F(CanvasStateTest, ResizeFitsTheDrawingToTheCanvas) {
    CanvasResize(1000, 700);
    EXPECT_EQ(Sch().CanvasRect.x2, 1000);
    EXPECT_EQ(Sch().CanvasRect.y2, 700);
    EXPECT_NE(Sch().ViewWindow, (IntRect{-15, -15, 70, 70}));
    FrameGlobals().ShapeErased = false;
    CanvasPaint();
    EXPECT_TRUE(FrameGlobals().ShapeErased);
}

}  // namespace
