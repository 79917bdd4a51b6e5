/*
 * Places a computed line into the schematic as a chain of cell symbols and checks the tables that
 * result. Each Create call takes a number from a counter that prefixes the cell names (Interco1_,
 * Interco2_) and that ClearSchematic resets. Coupled kinds add a second row of cells, mutual
 * capacitors, wires and K coupling texts. Each cell carries its share of R, L and C and its
 * coordinates in millimetres as properties. Refusals must come with a message, a block that would
 * touch older items moves down whole, and the canvas is redrawn with the cells' own values.
 */
#include "interconnect/line_testbench_fixture.h"

#include "schematic/block_placement.h"
#include "schematic/line_schematic_count.h"
#include "schematic/schematic_file.h"
#include "schematic/view.h"
#include "util/recording_canvas.h"
#include "schematic/schematic_lifecycle.h"
#include "util/ascii.h"
#include "util/text_words.h"

#include <cmath>
#include <functional>
#include <set>

namespace {

TEST_F(LineTestbenchTest, CellsFollowTheLineFromItsStart) {
    struct Case {
        const char* name;
        LineName kind;
        double length;
        std::vector<int> offsets;  // x of each cell's first pin
    };
    // The first pins step 50 units towards smaller x, one cell width each, starting at x 90 on row
    // 5.
    const Case cases[] = {
        // eps_eff 4: a wavelength of 0.15 m, a 1 cm line is one cell.
        {"microstrip", Microstrip, 0.01, {90}},
        // epsrDielec 1: 0.3 m, a 20 cm wire is seven cells.
        {"wire", WireAboveGnd, 0.2, {90, 40, -10, -60, -110, -160, -210}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearSchematic();
        rlcgLine l = Line(c.length);
        if (c.kind == WireAboveGnd) l.epsrDielec = 1;
        // The line runs 40 mm along +x from (10, 0, 2) mm, yet the cells advance by Length rather
        // than stopping at the stop point: the wire's last cell ends at 10 + 200 = 210 mm.
        l.Xstart = 0.01;
        l.Xstop = 0.05;
        l.Ystart = l.Ystop = 0;
        l.Zstart = l.Zstop = 0.002;
        ASSERT_TRUE(Create(l, c.kind));
        const int n = static_cast<int>(c.offsets.size());
        ASSERT_EQ(Sch().SymbolCount, n);
        for (int i = 1; i <= n; ++i) {
            const PlacedSymbol* s = Named("Interco1_" + Str(i));
            ASSERT_NE(s, nullptr) << i;
            EXPECT_EQ(s->Kind, skInterco);
            EXPECT_EQ(s->Pins[1].X, c.offsets[i - 1]);
            EXPECT_EQ(s->Pins[1].Y, 5);
            // Worked for the wire: n = 7, so step = 0.2 / 7 * 1000 = 28.571 mm, and cell 1 spans
            // 10 to 38.571 mm.
            const double step = c.length / n * 1000;
            // R and L per cell are rounded to three decimals: with n = 7, 1000 / 7 = 142.857
            // rounds to 143, giving 0.143, and 10000 / 7 gives 1.429.
            EXPECT_EQ(s->Props[1], FloatToStrDot(std::round(1000.0 / n) / 1000));
            EXPECT_EQ(s->Props[2], FloatToStrDot(std::round(10000.0 / n) / 1000));
            EXPECT_NEAR(ParseEngValue(s->Props[4]), step, 1e-9);
            EXPECT_EQ(s->Props[5], "4");
            EXPECT_NEAR(ParseEngValue(s->Props[6]), 10 + step * (i - 1), 1e-9);
            EXPECT_NEAR(ParseEngValue(s->Props[7]), 10 + step * i, 1e-9);
            EXPECT_NEAR(ParseEngValue(s->Props[8]), 0, 1e-9);
            EXPECT_EQ(s->Props[10], "2");
            EXPECT_EQ(s->Props[12], "0.2");
            EXPECT_EQ(s->Props[13], "0");
            EXPECT_EQ(s->Props[14], "");
        }
        // Placement puts the insertion point back at (0, 0).
        EXPECT_EQ(Sch().SymbolInsertPoint, (IntPoint{0, 0}));
    }
}

TEST_F(LineTestbenchTest, SmallValuesDirectionAndLossyCells) {
    rlcgLine l = Line(0.01);
    l.L11Tot = 0.4e-12;  // 0.0004 nH
    l.IncludeDielecLossModel = true;
    l.Thick = 35e-6;
    l.Cond = 5.8e7;
    l.LossTan = 0.02;
    l.AllowScan = true;
    // Start and stop coincide: the cells run along +y.
    l.Xstop = l.Xstart;
    l.Ystop = l.Ystart;
    ASSERT_TRUE(Create(l, Microstrip));
    const PlacedSymbol* s = Named("Interco1_1");
    ASSERT_NE(s, nullptr);
    // With dielectric loss enabled, the cells become lossy symbols that carry five more
    // properties.
    EXPECT_EQ(s->Kind, skLossyInterco);
    // 0.0004 nH rounds to 0 at three decimals.
    EXPECT_EQ(s->Props[2], "0");
    // A 1 cm line along +y keeps x at Xstart and moves y by 10 mm.
    EXPECT_NEAR(ParseEngValue(s->Props[7]), l.Xstart * 1000, 1e-9);
    EXPECT_NEAR(ParseEngValue(s->Props[9]), l.Ystart * 1000 + 10, 1e-9);
    // A thickness of 35e-6 m shows as 0.035 mm and a conductivity of 5.8e7 S/m as 58, divided by
    // 1e6; the loss tangent is written as given.
    const char* lossy[] = {"1", "0.035", "58", "0.02", "1000"};
    for (int k = 13; k <= 17; ++k) EXPECT_EQ(s->Props[k], lossy[k - 13]) << k;
}

TEST_F(LineTestbenchTest, CoupledPairCellsCapacitorsWiresAndCouplingText) {
    rlcgLine l = Line(0.01);
    // The stop point straight above the start: line B lies towards smaller x.
    l.Xstop = l.Xstart;
    l.Ystop = l.Ystart + 0.01;
    ASSERT_TRUE(Create(l, EdgeCoupledMicrostrip));
    const PlacedSymbol *a = Named("Interco1_1A"), *b = Named("Interco1_1B"), *cm = Named("Cmut1_1");
    ASSERT_TRUE(a && b && cm);
    // Line B is drawn on a lower row (pin y 60) than line A.
    EXPECT_EQ(b->Pins[2].Y, 60);
    EXPECT_EQ(cm->Kind, skCapacitor);
    EXPECT_EQ(cm->Props[1], "0.5p");
    EXPECT_EQ((IntPoint{cm->Pins[1].X, cm->Pins[1].Y}), (IntPoint{140, 35}));
    // Line B's x coordinates (properties 6 and 7) are A's minus 1 mm, while its y coordinates (8
    // and 9) equal A's.
    for (int k : {6, 7}) EXPECT_NEAR(ParseEngValue(b->Props[k]), ParseEngValue(a->Props[k]) - 1, 1e-9) << k;
    for (int k : {8, 9}) EXPECT_NEAR(ParseEngValue(b->Props[k]), ParseEngValue(a->Props[k]), 1e-9) << k;
    ASSERT_EQ(Sch().WireCount, 2);
    // The K text names the inductors of both cells and is placed at (90, 90).
    EXPECT_EQ(TextsStartingWith('K'), std::vector<std::string>{"K_Interco1_1 L_Interco1_1A L_Interco1_1B 0.123"});
    EXPECT_EQ(Sch().Texts[1].X, 90);
    EXPECT_EQ(Sch().Texts[1].Y, 90);
}

TEST_F(LineTestbenchTest, CounterNamesEachCallAndRestartsWithTheSchematic) {
    const rlcgLine l = Line(0.01);
    ASSERT_TRUE(Create(l, Microstrip));
    ASSERT_TRUE(Create(l, Microstrip));
    // The two calls have taken numbers 1 and 2, so the second call's cells are named Interco2_.
    EXPECT_EQ(LineSchematicCount(), 2);
    EXPECT_NE(Named("Interco2_1"), nullptr);
    // Clearing the drawing resets the counter, so the next call starts at Interco1_ again.
    ClearSchematic();
    EXPECT_EQ(LineSchematicCount(), 0);
    ASSERT_TRUE(Create(l, Microstrip));
    EXPECT_NE(Named("Interco1_1"), nullptr);
}

// A single line and then four parallel lines: the literal names of both are
// Interco1_1, and the netlist would hold two R_Interco1_1.
TEST_F(LineTestbenchTest, NamesStayUniqueAcrossCalls) {
    ASSERT_TRUE(Create(Line(0.01), Microstrip));
    const rlcgLine n = Computed(NparallelMicrostrip, 0.05, 4);
    ASSERT_TRUE(Create(n, NparallelMicrostrip));
    ASSERT_TRUE(Create(n, NparallelMicrostrip));
    std::set<std::string> names;
    // Every placed symbol name must be distinct across the three calls.
    for (int i = 1; i <= Sch().SymbolCount; ++i)
        EXPECT_TRUE(names.insert(Sch().Symbols[i].SymbolName).second) << Sch().Symbols[i].SymbolName;
    NetlistResult r = WriteSpiceNetlistTo(JoinPath(Dir(), "bench.cir"), 1);
    ASSERT_TRUE(r.Written) << r.Refusal;
    std::set<std::string> elements;
    std::vector<std::string> couplings;
    for (const std::string& line : SplitTextLines(NetlistWithoutControl(r.Text))) {
        // Comments, dot commands and continuation lines carry no element name.
        if (line.empty() || line[0] == '*' || line[0] == '.' || line[0] == '+') continue;
        const std::string first = line.substr(0, line.find(' '));
        // Names are compared upper-cased because SPICE does not distinguish case.
        EXPECT_TRUE(elements.insert(AsciiUpperCase(first)).second) << first;
        if (first[0] == 'K') couplings.push_back(line);
    }
    // Two calls of three coupled pairs in as many cells each.
    EXPECT_EQ(couplings.size(), 2 * 3 * static_cast<size_t>(LineCellCount(n, NparallelMicrostrip)));
    for (const std::string& k : couplings) {
        // Words 2 and 3 of each K line (one-based) name the coupled inductors, and each must be an
        // element of the netlist.
        SplitLineIntoWords(k);
        for (int w : {2, 3}) EXPECT_TRUE(elements.count(AsciiUpperCase(Util().LineWords[w]))) << k;
    }
}

// A second coupled pair: its coupling texts would land on the first pair's and
// be dropped, leaving its cells uncoupled.
TEST_F(LineTestbenchTest, CouplingTextsMoveOffOccupiedPlaces) {
    const rlcgLine l = Line(0.02);  // two cells
    ASSERT_TRUE(Create(l, EdgeCoupledMicrostrip));
    ASSERT_TRUE(Create(l, EdgeCoupledMicrostrip));
    // The second call's texts carry its own counter number, and all four survive.
    EXPECT_EQ(TextsStartingWith('K'),
              (std::vector<std::string>{"K_Interco1_1 L_Interco1_1A L_Interco1_1B 0.123",
                                        "K_Interco1_2 L_Interco1_2A L_Interco1_2B 0.123",
                                        "K_Interco2_1 L_Interco2_1A L_Interco2_1B 0.123",
                                        "K_Interco2_2 L_Interco2_2A L_Interco2_2B 0.123"}));
    std::set<std::pair<int, int>> places;
    // No two texts of any kind share a place.
    for (int i = 1; i <= Sch().TextCount; ++i)
        EXPECT_TRUE(places.insert({Sch().Texts[i].X, Sch().Texts[i].Y}).second) << Sch().Texts[i].Text;
}

TEST_F(LineTestbenchTest, RefusalsAndFullTablesAreReported) {
    struct Case {
        const char* name;
        LineName kind;
        std::function<void()> prepare;
        const char* says;   // in the message
        int counter;        // LineSchematicCount after the call
    };
    std::int32_t err = 0;
    // Only the stripline is refused before the counter moves; every other refusal comes after the
    // call has taken number 1.
    const Case cases[] = {
        {"edge-coupled stripline", EdgeCoupledStrip, [] {}, ModelNotAvailableMessage, 0},
        {"via", Via, [] {}, "via", 1},
        {"no library symbol", Microstrip,
         [this] { std::filesystem::remove(std::filesystem::path(Dir()) / "IEEE" / "Interco.sym"); }, "Interco",
         1},
        {"symbols full", Microstrip,
         [&err] {
             while (Sch().SymbolCount < MaxSymbols) AddSymbol("X", err);
         },
         "symbols", 1},
        {"wires full", EdgeCoupledMicrostrip,
         [&err] {
             // Rows 10 units apart at x 1000 fill the wire table to its limit.
             for (int i = 0; Sch().WireCount < MaxWires; ++i) AddLine(1000, 10 * i, 1005, 10 * i, err);
         },
         "wires", 1},
        {"texts full", EdgeCoupledMicrostrip,
         [&err] {
             // Rows at x -1000 fill the text table to its limit.
             for (int i = 0; Sch().TextCount < MaxTexts; ++i) AddText(-1000, 10 * i, "t", err);
         },
         "texts", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearSchematic();
        // The library symbol is copied back for each case, because the no-library-symbol case
        // removes it.
        CopyLibrary({"Interco.sym"});
        c.prepare();
        const int symbols = Sch().SymbolCount;
        std::string message;
        EXPECT_FALSE(Create(Line(0.01), c.kind, &message));
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
        EXPECT_EQ(LineSchematicCount(), c.counter);
        // The symbol count is checked as unchanged only for the stripline and the via.
        if (c.counter == 0 || c.kind == Via) {
            EXPECT_EQ(Sch().SymbolCount, symbols);
        }
    }
}

// The cells are placed at the insertion point only where they touch nothing of
// the drawing; otherwise the whole block goes below the drawing's extent, so no
// cell pin joins an older pin or wire. A diagonal wire whose box meets the
// block's while the wire itself passes beside it leaves the block in place.
TEST_F(LineTestbenchTest, CellsNeverLandOnTheDrawing) {
    struct Case {
        const char* name;
        std::function<void()> draw;
        bool moved;
    };
    // The helper resets the insertion point to (0, 0), so Create starts from the default spot.
    const auto capacitorAt = [](int x, int y) {
        Sch().SymbolInsertPoint = {x, y};
        InsertSymbolOfKind(skCapacitor, 3);
        Sch().SymbolInsertPoint = {0, 0};
    };
    const auto wire = [](int x1, int y1, int x2, int y2) {
        std::int32_t err = 0;
        AddLine(x1, y1, x2, y2, err);
    };
    // For the diagonal case, the wire from (100, -200) to (300, 0) is at y = -160 where x = 140,
    // well above the cell row at y 5, although its box spans x 100 to 300 and reaches y 0. The
    // last-pin case shows the one cell's second pin at x 140.
    const Case cases[] = {
        {"empty drawing", [] {}, false},
        {"capacitor on the first cell", [&] { capacitorAt(100, 0); }, true},
        {"wire through the cells", [&] { wire(-300, 5, 300, 5); }, true},
        {"wire ending on the last pin", [&] { wire(140, 5, 140, 80); }, true},
        {"text over the cells", [] {
             std::int32_t err = 0;
             AddText(60, 0, "note", err);
         }, true},
        {"wire far below", [&] { wire(-300, 200, 300, 200); }, false},
        {"capacitor to the right", [&] { capacitorAt(200, 0); }, false},
        {"diagonal wire beside the cells", [&] { wire(100, -200, 300, 0); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearSchematic();
        c.draw();
        // Counts are taken before Create, so the loops below examine only items that were already
        // drawn.
        const TableMark before = MarkTables();
        ComputeSchematicBox();
        const IntRect old = Sch().SchematicBox;
        ASSERT_TRUE(Create(Line(0.01), Microstrip));
        ASSERT_EQ(Sch().SymbolCount, before.Symbols + 1);
        const PlacedSymbol& cell = Sch().Symbols[Sch().SymbolCount];
        if (!c.moved) {
            EXPECT_EQ(cell.Pins[1].X, 90);
            EXPECT_EQ(cell.Pins[1].Y, 5);
            continue;
        }
        // Straight down, clear of everything that was there, on the grid.
        EXPECT_EQ(cell.Pins[1].X, 90);
        // The cell lies below the old extent by at least BlockGap, and its pins stay on the 5-unit
        // grid.
        EXPECT_GE(cell.Box.y1, old.y2 + BlockGap);
        EXPECT_EQ(cell.Pins[1].Y % 5, 0);
        for (int i = 1; i <= before.Symbols; ++i)
            for (int k = 1; k <= Sch().Symbols[i].PinCount; ++k)
                for (int p = 1; p <= cell.PinCount; ++p)
                    EXPECT_FALSE(Sch().Symbols[i].Pins[k].X == cell.Pins[p].X &&
                                 Sch().Symbols[i].Pins[k].Y == cell.Pins[p].Y);
        for (int w = 1; w <= before.Wires; ++w) {
            const SchematicWire& ww = Sch().Wires[w];
            // Every older wire lies wholly above the moved cell.
            EXPECT_LT(std::max(ww.Y1, ww.Y2), cell.Box.y1);
        }
        EXPECT_EQ(Sch().SymbolInsertPoint, (IntPoint{0, 0}));
    }
}

// A coupled pair over an older wire: its cells, capacitors, wires and coupling
// texts move down together, as they lie on an empty drawing.
TEST_F(LineTestbenchTest, ACoupledBlockMovesWhole) {
    const auto pins = [] {
        std::vector<IntPoint> out;
        for (int i = 1; i <= Sch().SymbolCount; ++i)
            for (int k = 1; k <= Sch().Symbols[i].PinCount; ++k)
                out.push_back({Sch().Symbols[i].Pins[k].X, Sch().Symbols[i].Pins[k].Y});
        return out;
    };
    const auto places = [](int firstText, int firstWire) {
        std::vector<IntPoint> out;
        for (int i = firstText; i <= Sch().TextCount; ++i) out.push_back({Sch().Texts[i].X, Sch().Texts[i].Y});
        for (int i = firstWire; i <= Sch().WireCount; ++i) out.push_back({Sch().Wires[i].X1, Sch().Wires[i].Y1});
        return out;
    };
    ASSERT_TRUE(Create(Line(0.02), EdgeCoupledMicrostrip));
    // These are the reference positions, taken from an empty drawing.
    const std::vector<IntPoint> referencePins = pins(), referencePlaces = places(1, 1);

    ClearSchematic();
    std::int32_t err = 0;
    AddLine(-300, 40, 300, 40, err);  // across both lines of the pair
    ASSERT_TRUE(Create(Line(0.02), EdgeCoupledMicrostrip));
    // The shift is measured on the first cell's first pin; with the wire at y 40, it must reach at
    // least 40 + BlockGap.
    const std::int32_t dy = Sch().Symbols[1].Pins[1].Y - referencePins[0].y;
    EXPECT_GE(dy, 40 + BlockGap);
    const auto shifted = [dy](std::vector<IntPoint> v) {
        for (IntPoint& p : v) p.y += dy;
        return v;
    };
    EXPECT_EQ(pins(), shifted(referencePins));
    // Wire 1 is the older one and is left out; the block's texts and wires must equal the
    // reference ones shifted by dy.
    EXPECT_EQ(places(1, 2), shifted(referencePlaces));
    // The older wire itself stays where it was.
    EXPECT_EQ(Sch().Wires[1].Y1, 40);
}

// The drawing is redrawn once the cells carry their values: the last value
// texts on the canvas are the cells' own R, L and C, not the library symbol's.
TEST_F(LineTestbenchTest, CellsAreDrawnWithTheirComputedValues) {
    RecordingCanvas canvas;
    // The scope sends drawing to the recording canvas for the length of the test.
    DrawingCanvasScope scope(&canvas);
    ASSERT_TRUE(Create(Line(0.03), Microstrip));
    ASSERT_EQ(Sch().SymbolCount, 3);
    std::vector<std::string> own, drawn;
    for (int i = 1; i <= 3; ++i) {
        const PlacedSymbol& s = Sch().Symbols[i];
        own.push_back("R=" + s.Props[1] + "ohm  L=" + s.Props[2] + "nH  C=" + s.Props[3] + "pF");
    }
    // Each of the three cells takes a third: 1/3 ohm, 10/3 nH and 4/3 pF, at three decimals.
    EXPECT_EQ(own[0], "R=0.333ohm  L=3.333nH  C=1.333pF");
    for (const CanvasCall& call : canvas.Calls)
        if (call.Op == "TextOut" && call.Text.rfind("R=", 0) == 0) drawn.push_back(call.Text);
    ASSERT_GE(drawn.size(), 3u);
    // Only the last three R= texts are compared, because earlier drawing may show the library
    // symbol's values.
    EXPECT_EQ(std::vector<std::string>(drawn.end() - 3, drawn.end()), own);
}

}  // namespace
