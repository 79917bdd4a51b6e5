#include "schematic_fixture.h"

#include "schematic/extraction.h"
#include "schematic/selection_edit.h"
#include "schematic/symbol_kinds.h"
#include "schematic/view.h"
#include "schematic/view_commands.h"
#include "util/recording_canvas.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using ViewCommands = SchematicTest;

int AddTwoPin(std::int32_t kind, const std::string& name, IntPoint a, IntPoint b, const std::string& pinA = "a") {
    std::int32_t err = 0;
    AddSymbol(name, err);
    const int i = Sch().SymbolCount;
    PlacedSymbol& p = Sch().Symbols[i];
    p.Kind = kind;
    AddPin(i, a.x, a.y, '?', pinA, err);
    AddPin(i, b.x, b.y, '?', "b", err);
    p.Box = p.Rect = {std::min(a.x, b.x) - 5, std::min(a.y, b.y) - 5, std::max(a.x, b.x) + 5, std::max(a.y, b.y) + 5};
    return i;
}

// The canvas point of a world point under the present view.
void ClickAt(std::int32_t x, std::int32_t y) { Sch().ClickPoint = {WorldToScreenX(x), WorldToScreenY(y)}; }

TEST_F(ViewCommands, CommandTexts) {
    struct Case {
        std::vector<std::string> texts;
        std::vector<int> commands;
        int analysis;
    };
    const std::vector<Case> cases = {
        {{".ac dec 10 1 1G"}, {1}, 2},
        {{".ac", ".TRAN 1n 1u", "hello world"}, {0, 0, 0}, 0},  // too short; upper case
        {{".params x=1", ".scan 1 2 3", ".script go", ".options a"}, {1, 1, 1, 1}, 0},
        {{".tran 1n 10n", ".dc V1 0 1 0.1"}, {1, 1}, 3},  // the last analysis wins
        {{".dc V1 0 1 0.1", ".tran 1n 10n"}, {1, 1}, 1},
    };
    for (const Case& c : cases) {
        InitSchematicUnit();
        std::int32_t err = 0;
        for (size_t i = 0; i < c.texts.size(); ++i) AddText(0, static_cast<std::int32_t>(10 * i), c.texts[i], err);
        ScanCommandTexts();
        std::vector<int> commands;
        for (int i = 1; i <= Sch().TextCount; ++i) commands.push_back(Sch().Texts[i].Command);
        EXPECT_EQ(commands, c.commands) << c.texts[0];
        EXPECT_EQ(Sch().AnalysisKind, c.analysis) << c.texts[0];
    }
    // A deleted text is no command, and a scan without analyses keeps the kind.
    Sch().Texts[1].Active = 0;
    ScanCommandTexts();
    EXPECT_EQ(Sch().Texts[1].Command, 0);
    EXPECT_EQ(Sch().AnalysisKind, 1);
}

TEST_F(ViewCommands, Resonance) {
    struct Case {
        const char *l, *c;
        double hertz;
    };
    const double twoPi = 2 * 3.14159265358979323846;
    const std::vector<Case> cases = {
        {"10n", "10p", 1 / (twoPi * std::sqrt(1e-19))},  // 503.3 MHz: values far below 1 are kept
        {"10nH", "100pF", 1 / (twoPi * std::sqrt(1e-18))},
        {"1u", "1F", 1 / (twoPi * std::sqrt(1e-21))},  // F after a digit is femto
        {"2", "3", 1 / (twoPi * std::sqrt(6.0))},
        {"abc", "10p", 0},
        {"-1u", "10p", 0},
    };
    for (const Case& c : cases) EXPECT_NEAR(ResonanceFromTexts(c.l, c.c), c.hertz, c.hertz * 1e-12) << c.l << " " << c.c;
    Sch().LastInductanceText = "10n";
    Sch().LastCapacitanceText = "10p";
    ShowResonanceFrequency();
    EXPECT_EQ(ui.status[0].back(), "Resonant Frequency : 503.3 MHz with L=10n, C= 10p");
    Sch().LastInductanceText = "";
    ShowResonanceFrequency();
    EXPECT_EQ(ui.status[0].back(), "Resonant Frequency :   0.0 MHz with L=, C= 10p");
}

TEST_F(ViewCommands, Zoom) {
    RecordingCanvas canvas;
    DrawingCanvasScope drawing(&canvas);
    struct Case {
        IntPoint press, release;
        IntRect shown;  // the rectangle asked for (the view then spans the whole canvas)
    };
    const std::vector<Case> cases = {
        {{0, 0}, {40, 30}, {0, 0, 40, 30}},
        {{40, 30}, {0, 0}, {0, 0, 40, 30}},
        {{0, 0}, {10, 50}, {-30, -30, 40, 80}},  // 10 units across: 30 around both points
        {{0, 100}, {5, 0}, {-30, -30, 35, 130}},  // dragged upward: never a mirrored view
    };
    for (const Case& c : cases) {
        Sch().ViewWindow = {-15, -15, 70, 70};
        ComputeViewTransform();
        Sch().PressPoint = c.press;
        ClickAt(c.release.x, c.release.y);
        ZoomView(1);
        const IntRect& v = Sch().ViewWindow;
        EXPECT_EQ(v.x1, c.shown.x1);
        EXPECT_EQ(v.y1, c.shown.y1);
        EXPECT_GE(v.x2, c.shown.x2);
        EXPECT_GE(v.y2, c.shown.y2);
        EXPECT_GT(Sch().ViewScaleX, 0);
    }
    Sch().ViewWindow = {0, 0, 70, 70};
    ComputeViewTransform();
    ZoomView(2);  // one step in: a seventh of the window on each side
    EXPECT_EQ(Sch().ViewWindow.x1, 10);
    EXPECT_EQ(Sch().ViewWindow.y1, 10);
    const IntRect in = Sch().ViewWindow;
    ZoomView(-2);
    EXPECT_EQ(Sch().ViewWindow.x1, in.x1 - (in.x2 - in.x1) / 7);

    std::int32_t err = 0;
    AddLine(100, 200, 300, 250, err);
    ZoomToFit();
    EXPECT_EQ(Sch().ViewWindow.x1, 93);
    EXPECT_EQ(Sch().ViewWindow.y1, 193);
    EXPECT_GE(Sch().ViewWindow.x2, 315);
    // Every view change clears the canvas (black) before drawing.
    EXPECT_EQ(canvas.Only("FillRect").front().Brush, plat::clBlack);
}

class NetView : public ViewCommands {
protected:
    void SetUp() override {
        ViewCommands::SetUp();
        std::int32_t err = 0;
        r1 = AddTwoPin(skResistor, "R1", {0, 0}, {20, 0}, "R1");
        AddLine(20, 0, 40, 0, err);
        r2 = AddTwoPin(skResistor, "R2", {40, 0}, {40, 20});
        AddSymbol("G", err);
        Sch().Symbols[Sch().SymbolCount].Kind = skGround;
        AddPin(Sch().SymbolCount, 40, 20, '?', "g", err);
        ExtractCircuit();
        ui.Clear();
    }
    int r1 = 0, r2 = 0;
};

TEST_F(NetView, ShowsTheNetUnderTheMouse) {
    RecordingCanvas canvas;
    DrawingCanvasScope drawing(&canvas);
    Sch().PressPoint = {15, -5};  // a rectangle round the whole wire
    ClickAt(45, 5);
    ShowNodeAt();
    EXPECT_EQ(ui.status[0].back(), "Node: 2, name \"w2\"");
    EXPECT_EQ(Sch().Wires[1].State, 3);
    EXPECT_EQ(Sch().Symbols[r1].Active, 3);
    EXPECT_EQ(Sch().Symbols[r1].Pins[2].State, 3);
    EXPECT_EQ(Sch().Symbols[r1].Pins[1].State, 1);
    EXPECT_EQ(Sch().Symbols[r2].Pins[1].State, 3);
    EXPECT_EQ(canvas.Texts().front(), "w2");

    // A pin at the rectangle's far corner; the earlier highlight is cleared first.
    Sch().PressPoint = {-2, -2};
    ClickAt(-2, -2);
    ShowNodeAt();
    EXPECT_EQ(ui.status[0].back(), "Node: 1, name \"w1\"");
    EXPECT_EQ(Sch().Wires[1].State, 1);
    EXPECT_EQ(Sch().Symbols[r2].Active, 1);

    int selectMode = 0;  // the main window goes back to select mode as everything is unselected
    SelHooks().ResetToSelectMode = [&] { ++selectMode; };
    Sch().PressPoint = {200, 200};
    ClickAt(200, 200);
    ShowNodeAt();
    EXPECT_EQ(ui.status[0].back(), "Error, no line at this location ...");
    EXPECT_GT(selectMode, 0);
    SelHooks() = SelectionHooks{};

    std::int32_t err = 0;
    AddLine(100, 100, 120, 100, err);  // drawn after the extraction: no node yet
    Sch().PressPoint = {95, 95};
    ClickAt(125, 105);
    ShowNodeAt();
    EXPECT_EQ(ui.status[0].back(), "Node -1 invalid (2)");
}

TEST_F(NetView, AClickAnywhereAlongAWireShowsItsNet) {
    std::int32_t err = 0;
    AddLine(40, 20, 40, 80, err);   // from the ground pin down
    AddLine(20, 0, 60, -40, err);   // slanted, from R1's second pin
    ExtractCircuit();
    const struct {
        IntPoint click;
        const char* status;
    } cases[] = {
        {{30, 0}, "Node: 2, name \"w2\""},   // the middle of a short straight wire
        {{30, 2}, "Node: 2, name \"w2\""},   // within the pick distance
        {{30, -2}, "Node: 2, name \"w2\""},
        {{41, 50}, "Node: 0, name \"vss\""},  // along a long vertical wire
        {{40, -22}, "Node: 2, name \"w2\""},  // beside a slanted wire
        {{30, 3}, "Error, no line at this location ..."},
        {{44, 50}, "Error, no line at this location ..."},
    };
    for (const auto& c : cases) {
        Sch().PressPoint = c.click;
        ClickAt(c.click.x, c.click.y);
        ShowNodeAt();
        EXPECT_EQ(ui.status[0].back(), c.status) << c.click.x << "," << c.click.y;
    }
}

TEST_F(NetView, SearchAndSymbolInfo) {
    SearchPin(" r1 ");
    EXPECT_EQ(ui.status[0].back(), "Name \"R1\" at node 1 in symbol R1 (-5,-5)");
    EXPECT_EQ(Sch().Symbols[r1].Active, 3);
    EXPECT_EQ(Sch().Symbols[r1].Pins[1].State, 3);
    SearchPin("zz");
    EXPECT_EQ(ui.status[0].back(), "zz not found");
    EXPECT_EQ(Sch().Symbols[r1].Active, 1);

    Sch().Symbols[r2].Props[1] = "10k";
    Sch().Symbols[r2].Props[3] = "x";
    ShowSymbolInfo(r2);
    EXPECT_EQ(ui.status[0].back(), "Symbol \"R2\" here, ( 10k x), nodes 2 0.");
    Sch().CircuitExtracted = false;
    ShowSymbolInfo(r2);
    EXPECT_EQ(ui.status[0].back(), "Symbol \"R2\" here, ( 10k x).");
    const size_t shown = ui.status[0].size();
    ShowSymbolInfo(0);
    ShowSymbolInfo(99);
    EXPECT_EQ(ui.status[0].size(), shown);
}

}  // namespace
