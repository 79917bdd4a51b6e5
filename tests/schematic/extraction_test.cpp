/*
 * Tests circuit extraction on small hand-built drawings. Builders add symbols, wires and contacts
 * to the fixture's schematic tables; ExtractCircuit then gives each pin, wire and contact a node
 * number. The tests read back those numbers, the node names, the status lines, and what
 * CheckFloatingLines and CheckFloatingNodes report. Node 0 is the ground net. Other nodes are
 * numbered from 1 in symbol and pin order. The checks must run after an extraction, since they
 * read the nodes it sets.
 */
#include "schematic_fixture.h"

#include "schematic/extraction.h"
#include "schematic/messages.h"
#include "schematic/symbol_kinds.h"
#include "util/path_names.h"
#include "util/recording_canvas.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using Extraction = SchematicTest;

// Builders for small drawings. A symbol's box is its pins' extent widened by 5.
int Sym(std::int32_t kind, std::vector<IntPoint> pins, const std::string& prop1 = "",
        const std::vector<std::string>& pinNames = {}) {
    std::int32_t err = 0;
    AddSymbol("S", err);
    // AddSymbol appends, so the new count is the 1-based index of the symbol just added; Sym
    // returns it, and PinNodes lists symbols in this order.
    const int i = Sch().SymbolCount;
    PlacedSymbol& p = Sch().Symbols[i];
    p.Kind = kind;
    p.Props[1] = prop1;
    IntRect box{EmptyBoxLow, EmptyBoxLow, EmptyBoxHigh, EmptyBoxHigh};
    // Pins beyond pinNames are named p and every pin gets type '?'; min and max grow the box
    // around each pin, so a lone pin at (40,0) gives (35,-5)-(45,5).
    for (size_t k = 0; k < pins.size(); ++k) {
        AddPin(i, pins[k].x, pins[k].y, '?', k < pinNames.size() ? pinNames[k] : "p", err);
        box = {std::min(box.x1, pins[k].x - 5), std::min(box.y1, pins[k].y - 5), std::max(box.x2, pins[k].x + 5),
               std::max(box.y2, pins[k].y + 5)};
    }
    p.Box = box;
    p.Rect = box;
    // err is checked only here, after the symbol and all its pins were added.
    EXPECT_EQ(err, 0);
    return i;
}
// Unlike Sym, Wire and Dot do not check their error codes.
void Wire(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    std::int32_t err = 0;
    AddLine(x1, y1, x2, y2, err);
}
void Dot(std::int32_t x, std::int32_t y) {
    std::int32_t err = 0;
    AddContact(x, y, err);
}

// The node of every pin, symbol by symbol.
std::vector<std::vector<int>> PinNodes() {
    std::vector<std::vector<int>> out;
    // Symbols and pins are 1-based in the tables but the result is 0-based: out[0] holds symbol 1.
    // A pin the extraction could not number reads -1, as in TooManyNodes.
    for (int i = 1; i <= Sch().SymbolCount; ++i) {
        out.emplace_back();
        const PlacedSymbol& p = Sch().Symbols[i];
        for (int k = 1; k <= p.PinCount; ++k) out.back().push_back(p.Pins[k].Node);
    }
    return out;
}

struct Checks {
    std::int32_t lineErr = 0, lines = 0, nodes = 0;
    bool found = false, noGround = false;
};
// Runs both checks after an extraction, lines first, and gathers their outputs into one value the
// cases can compare.
Checks RunChecks() {
    Checks c;
    CheckFloatingLines(c.lineErr, c.lines);
    CheckFloatingNodes(c.found, c.noGround, c.nodes);
    return c;
}

TEST_F(Extraction, Scenarios) {
    struct Case {
        const char* name;
        std::function<void()> build;
        // nodes is the expected PinNodes result; lines and nodesFloating are the expected counts
        // of floating lines and floating nodes.
        std::vector<std::vector<int>> nodes;
        int lines, nodesFloating;
        bool noGround;
    };
    // Probes only mark points: with one pin and no name they never join nets on their own.
    const int probe = skVoltageProbe;  // a one-pin symbol with no naming role
    const std::vector<Case> cases = {
        {"labels of one name share a node, case ignored; a resistor valued a does not join",
         [&] {
             // Ground makes (0,0) node 0. The resistor's far pin starts node 1, which the wire
             // carries to label a. Label A at (100,0) joins it by name, so the second resistor
             // reads {1,0}. The resistor valued a gets node 2, whose single pin is the one
             // floating node.
             Sym(skGround, {{0, 0}});
             Sym(skResistor, {{0, 0}, {20, 0}});
             Wire(20, 0, 40, 0);
             Sym(skNodeArrow, {{40, 0}}, "a");
             Sym(skNodeArrow, {{100, 0}}, "A");
             Wire(100, 0, 120, 0);
             Sym(skResistor, {{120, 0}, {140, 0}});
             Sym(skGround, {{140, 0}});
             Sym(skResistor, {{200, 0}, {220, 0}}, "a");
             Sym(skGround, {{220, 0}});
         },
         {{0}, {0, 1}, {1}, {1}, {1, 0}, {0}, {2, 0}, {0}},
         0, 1, false},
        {"crossing wires without a contact stay apart",
         [&] {
             // Without a contact the horizontal wire is node 1 and the vertical one node 2. Each
             // node has two probes, so nothing floats, and with no ground symbol noGround is set.
             Wire(0, 10, 40, 10);
             Wire(20, 0, 20, 20);
             Sym(probe, {{0, 10}});
             Sym(probe, {{40, 10}});
             Sym(probe, {{20, 0}});
             Sym(probe, {{20, 20}});
         },
         {{1}, {1}, {2}, {2}},
         0, 0, true},
        {"crossing wires with a contact share a node",
         [&] {
             Wire(0, 10, 40, 10);
             Wire(20, 0, 20, 20);
             Dot(20, 10);
             Sym(probe, {{0, 10}});
             Sym(probe, {{40, 10}});
             Sym(probe, {{20, 0}});
             Sym(probe, {{20, 20}});
         },
         {{1}, {1}, {1}, {1}},
         0, 0, true},
        {"a T without a contact is not connected, and its stem floats",
         [&] {
             // The stem's top end (20,10) lies on the bar's middle, which alone does not join
             // them. The stem is the one floating line and its single probe the one floating node.
             Wire(0, 10, 40, 10);
             Wire(20, 10, 20, 30);
             Sym(probe, {{0, 10}});
             Sym(probe, {{40, 10}});
             Sym(probe, {{20, 30}});
         },
         {{1}, {1}, {2}},
         1, 1, true},
        {"a T with a contact is connected",
         [&] {
             Wire(0, 10, 40, 10);
             Wire(20, 10, 20, 30);
             Dot(20, 10);
             Sym(probe, {{0, 10}});
             Sym(probe, {{40, 10}});
             Sym(probe, {{20, 30}});
         },
         {{1}, {1}, {1}},
         0, 0, true},
        {"a wire from a pin to nothing floats, and so does the pin",
         [&] {
             // The wire's far end at (40,0) touches nothing, so it floats, and node 1 holds only
             // the resistor's pin.
             Sym(skGround, {{0, 0}});
             Sym(skResistor, {{0, 0}, {20, 0}});
             Wire(20, 0, 40, 0);
         },
         {{0}, {0, 1}},
         1, 1, false},
        {"a pin no other symbol shares floats",
         [&] {
             Sym(skGround, {{0, 0}});
             Sym(skResistor, {{0, 0}, {20, 0}});
             // The shared pin (20,0) gives node 1 two pins; (40,0) is node 2 with one pin and
             // floats.
             Sym(skResistor, {{20, 0}, {40, 0}});
         },
         {{0}, {0, 1}, {1, 2}},
         0, 1, false},
        {"no ground: an information symbol's pins are not a ground",
         [&] {
             // The two resistors overlap pin for pin, so nodes 1 and 2 each have two pins. The
             // info symbol's pins read 0, yet the run still reports no ground.
             Sym(skResistor, {{0, 0}, {20, 0}});
             Sym(skResistor, {{0, 0}, {20, 0}});
             Sym(skInfo, {{200, 200}, {200, 210}});
         },
         {{1, 2}, {1, 2}, {0, 0}},
         0, 0, true},
        {"a pin 2 units off a slanted wire connects, 3 units off does not",
         [&] {
             // The wire passes y=10 at x=20 and y=15 at x=30. The probe at (20,12) is 2 off and
             // joins node 1; the one at (30,18) is 3 off and alone on node 2, which floats.
             Wire(0, 0, 40, 20);
             Sym(probe, {{0, 0}});
             Sym(probe, {{20, 12}});
             Sym(probe, {{30, 18}});
             Sym(probe, {{40, 20}});
         },
         {{1}, {1}, {2}, {1}},
         0, 1, true},
        // The pin at (20,0) lies on the middle of the long wire and on the end of the
        // short one: the whole drawing is one net, whichever pin is numbered first.
        {"a pin reached through one wire passes its node to the other wires it lies on",
         [&] {
             Sym(probe, {{20, 20}});
             Wire(0, 0, 40, 0);
             Wire(20, 0, 20, 20);
             Sym(probe, {{20, 0}});
             Sym(probe, {{40, 0}});
             Sym(probe, {{0, 0}});
         },
         {{1}, {1}, {1}, {1}},
         0, 0, true},
        // A closed loop of wires is joined at every corner, whatever order the wires
        // are visited in.
        {"a closed loop of wires does not float",
         [&] {
             // The resistor's pin (10,0) lies on the middle of the bottom wire. No wire floats,
             // but node 1 still counts as floating, since that pin is its only pin.
             Wire(0, 0, 20, 0);
             Wire(20, 0, 20, 20);
             Wire(20, 20, 0, 20);
             Wire(0, 20, 0, 0);
             Sym(skResistor, {{10, 0}, {10, -20}});
             Sym(skGround, {{10, -20}});
         },
         {{1, 0}, {0}},
         0, 1, false},
        {"a label touching a pin directly still joins its namesakes",
         [&] {
             // Label x sits directly on a pin and label X is reached through a wire; both are node
             // 1. That node has four pins, so none float.
             Sym(skNodeArrow, {{0, 0}}, "x");
             Sym(skResistor, {{0, 0}, {0, 20}});
             Sym(skGround, {{0, 20}});
             Sym(skResistor, {{100, 0}, {100, 20}});
             Wire(100, 0, 120, 0);
             Sym(skNodeArrow, {{120, 0}}, "X");
             Sym(skGround, {{100, 20}});
         },
         {{1}, {1, 0}, {0}, {1, 0}, {1}, {0}},
         0, 0, false},
        {"a single label on a wire or on a pin names its node and does not float",
         [&] {
             // Labels count as pins here: out and a resistor pin share node 1, in and a resistor
             // pin share node 2, so nothing floats.
             Sym(skGround, {{0, 0}});
             Sym(skResistor, {{0, 0}, {20, 0}});
             Wire(20, 0, 40, 0);
             Sym(skNodeArrow, {{40, 0}}, "out");
             Sym(skResistor, {{100, 0}, {100, 20}});
             Sym(skNodeArrow, {{100, 0}}, "in");
             Sym(skGround, {{100, 20}});
         },
         {{0}, {0, 1}, {1}, {2, 0}, {2}, {0}},
         0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh unit, so node numbers restart at 1 and no earlier drawing
        // leaks in.
        InitSchematicUnit();
        c.build();
        ExtractCircuit();
        EXPECT_EQ(PinNodes(), c.nodes);
        EXPECT_TRUE(Sch().CircuitExtracted);
        const Checks checks = RunChecks();
        EXPECT_EQ(checks.lines, c.lines);
        // CheckFloatingLines reports error code 13 whenever at least one line floats, and 0
        // otherwise.
        EXPECT_EQ(checks.lineErr, c.lines > 0 ? 13 : 0);
        EXPECT_EQ(checks.nodes, c.nodesFloating);
        EXPECT_EQ(checks.found, c.nodesFloating > 0);
        EXPECT_EQ(checks.noGround, c.noGround);
    }
}

TEST_F(Extraction, NodeNamesStatusAndContacts) {
    Sym(skIO, {{0, 0}}, "", {"IN1"});  // numbered first: node 1 takes the port's name
    Wire(0, 0, 20, 0);
    Wire(20, -10, 20, 10);
    // The contact at (20,0) joins the vertical wire to the horizontal one. The port and both
    // resistors' inner pins therefore share node 1.
    Dot(20, 0);
    Sym(skResistor, {{20, 10}, {40, 10}});
    Sym(skGround, {{40, 10}});
    Sym(skResistor, {{20, -10}, {20, -30}});
    ExtractCircuit();
    EXPECT_EQ(PinNodes(), (std::vector<std::vector<int>>{{1}, {1, 0}, {0}, {1, 2}}));
    ASSERT_EQ(Sch().NodeCount, 2);
    // Node 0 is named vss, the port's node takes its pin name, and an unnamed node is named w
    // followed by its number.
    EXPECT_EQ(Sch().NodeNames[0].Name, "vss");
    EXPECT_EQ(Sch().NodeNames[1].Name, "IN1");
    EXPECT_EQ(Sch().NodeNames[2].Name, "w2");
    EXPECT_EQ(Sch().Contacts[1].Node, 1);
    for (int w = 1; w <= 2; ++w) EXPECT_EQ(Sch().Wires[w].EndFlags, 3) << w;
    EXPECT_EQ(ui.status[0], (std::vector<std::string>{"Extraction..", "Circuit extracted, 2 nodes, 4 symbols"}));
    EXPECT_EQ(ui.status[1], (std::vector<std::string>{"Circuit OK"}));
    // With no file name the circuit is called sym plus a counter that each extraction advances;
    // once a file name is set, its base name is used.
    EXPECT_EQ(Sch().CircuitName, "sym1");
    ExtractCircuit();
    EXPECT_EQ(Sch().CircuitName, "sym2");
    Sch().CurrentFileName = "C:\\work\\amp.sch";
    ExtractCircuit();
    EXPECT_EQ(Sch().CircuitName, "amp");
    // After three runs of this drawing the counter reads 2, the node count, not a total over the
    // runs.
    EXPECT_EQ(Sch().WireNodeCounter, 2);
}

TEST_F(Extraction, ANodeLabelNamesItsNode) {
    Sym(skResistor, {{0, 0}, {20, 0}});
    Wire(20, 0, 40, 0);
    Sym(skNodeArrow, {{40, 0}}, "out");
    Sym(skGround, {{0, 0}});
    Sym(skNodeArrow, {{0, 0}}, "gnd");  // the ground node keeps its name
    Sym(skResistor, {{60, 0}, {80, 0}});
    Sym(skNodeArrow, {{80, 0}}, "");  // a label without a name leaves the numbered one
    // Node 1 is named out by the label at the wire's end. The ground at (0,0) keeps vss despite
    // the gnd label. Nodes 2 and 3 are the last resistor's pins; the nameless label on (80,0)
    // leaves node 3 as w3.
    ExtractCircuit();
    ASSERT_EQ(Sch().NodeCount, 3);
    EXPECT_EQ(Sch().NodeNames[0].Name, "vss");
    EXPECT_EQ(Sch().NodeNames[1].Name, "out");
    EXPECT_EQ(Sch().NodeNames[2].Name, "w2");
    EXPECT_EQ(Sch().NodeNames[3].Name, "w3");
}

// A net view or a pin search leaves items highlighted (state 3); the next
// extraction still sees them as present and connected.
TEST_F(Extraction, HighlightedItemsStayConnected) {
    Sym(skResistor, {{0, 0}, {20, 0}});
    Sym(skResistor, {{20, 0}, {40, 0}});
    Wire(40, 0, 60, 0);
    Sym(skGround, {{60, 0}});
    // State 3 on both resistors and the wire still counts as present, so the chain reads {1,2},
    // then {2,0} through the wire to ground.
    for (int i = 1; i <= 2; ++i) Sch().Symbols[i].Active = 3;
    Sch().Wires[1].State = 3;
    ExtractCircuit();
    EXPECT_EQ(PinNodes(), (std::vector<std::vector<int>>{{1, 2}, {2, 0}, {0}}));
}

TEST_F(Extraction, EmptySchematicAndPurge) {
    Wire(0, 0, 10, 0);
    Wire(0, 10, 10, 10);
    // State 0 marks wire 1 as deleted.
    Sch().Wires[1].State = 0;
    ExtractCircuit();
    // With no symbols nothing is extracted, yet the summary message is still posted with zero
    // counts.
    EXPECT_FALSE(Sch().CircuitExtracted);
    EXPECT_EQ(Sch().NodeCount, 0);
    EXPECT_EQ(Sch().WireCount, 1);  // the deleted wire was purged
    EXPECT_EQ(Sch().WireMark, 1);
    EXPECT_EQ(ui.status[0].back(), "Circuit extracted, 0 nodes, 0 symbols");
}

TEST_F(Extraction, FloatingMarksAndTheView) {
    RecordingCanvas canvas;
    DrawingCanvasScope drawing(&canvas);
    Sym(skGround, {{0, 0}});
    Sym(skResistor, {{0, 0}, {20, 0}});
    Wire(20, 0, 40, 0);
    Sym(skNodeArrow, {{300, 0}}, "lonely");
    Sym(skNodeArrow, {{400, 0}}, "other");
    ExtractCircuit();
    std::int32_t err = 0, count = 0;
    CheckFloatingLines(err, count);
    EXPECT_EQ(err, 13);
    EXPECT_EQ(count, 2);  // the wire and only the first lonely label
    // A floating item is marked 2: the wire's State and the first label's Active. The second label
    // is left at 1.
    EXPECT_EQ(Sch().Wires[1].State, 2);
    EXPECT_EQ(Sch().Symbols[3].Active, 2);
    EXPECT_EQ(Sch().Symbols[4].Active, 1);
    // The view is the label's box (295,-5)-(305,5) widened by 80 and 50, then
    // stretched to the whole canvas.
    EXPECT_LE(Sch().ViewWindow.x1, 215);
    EXPECT_GE(Sch().ViewWindow.x2, 385);
    // The recording canvas keeps every text drawn, so the last one is the check's on-screen note.
    EXPECT_EQ(canvas.Texts().back(), "Floating line here");

    // The marked wire is put back to normal by the next extraction.
    ExtractCircuit();
    // A new extraction sets the wire marked 2 back to state 1.
    EXPECT_EQ(Sch().Wires[1].State, 1);

    // noGround starts true, so reading false shows the call wrote it; the ground symbol is
    // present.
    bool found = false, noGround = true;
    CheckFloatingNodes(found, noGround, count);
    EXPECT_TRUE(found);
    EXPECT_FALSE(noGround);
    EXPECT_EQ(canvas.Texts().back(), "Floating node here");
}

TEST_F(Extraction, TooManyNodes) {
    // 700 symbols with 3 lone pins each need 2100 nodes; 2048 can be made.
    for (int i = 0; i < 700; ++i) Sym(skResistor, {{10 * i, 0}, {10 * i, 10}, {10 * i, 20}});
    // Pin k of symbol s gets node 3(s-1)+k. So 3*682+2 = 2048 is symbol 683's pin 2, the last node
    // made; its pin 3 stays -1, and one message box is shown.
    ExtractCircuit();
    EXPECT_EQ(Sch().NodeCount, MaxNodeIndex);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Too many nodes.");
    EXPECT_EQ(Sch().Symbols[683].Pins[2].Node, 2048);
    EXPECT_EQ(Sch().Symbols[683].Pins[3].Node, -1);
}

// A chain of the most wires a schematic holds is one net; the work list keeps the
// stack flat however long the chain.
TEST_F(Extraction, LongWireChain) {
    // Wire i runs from (0 or 10, i) to (10 or 0, i+1), alternating: (0,0)-(10,1), then
    // (10,1)-(0,2). Each wire thus ends where the next starts; the ground sits on the chain's
    // start and the resistor's first pin on its end.
    for (int i = 0; i < MaxWires; ++i) Wire(i % 2 ? 10 : 0, i, i % 2 ? 0 : 10, i + 1);
    Sym(skGround, {{0, 0}});
    Sym(skResistor, {{(MaxWires - 1) % 2 ? 0 : 10, MaxWires}, {100, 100}});
    ExtractCircuit();
    EXPECT_EQ(Sch().Symbols[2].Pins[1].Node, 0);
    // ASSERT stops at the first wrong wire rather than reporting thousands.
    for (int w = 1; w <= MaxWires; ++w) ASSERT_EQ(Sch().Wires[w].Node, 0) << w;
}

TEST_F(Extraction, PathBaseName) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"C:\\dir\\amp.sch", "amp"}, {"dir/amp.v2.sch", "amp.v2"}, {"amp", "amp"},
        {"c:amp.sch", "amp"},        {"dir.v2\\amp", ""},          {"example.txt", "example"},
    };
    for (const auto& [path, base] : cases) EXPECT_EQ(PathBaseName(path), base) << path;
}

}  // namespace
