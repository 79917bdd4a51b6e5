// Schematic to symbol: the terminal rows, their sorting, the symbol layout, the
// sub-circuit text around the body writer's output and the exact symbol file.
#include "mainwindow/schematic_to_symbol.h"

#include "../schematic/schematic_fixture.h"
#include "schematic/schematic_file.h"
#include "schematic/symbol_kinds.h"
#include "util/recording_canvas.h"
#include "util/text_words.h"

#include <tuple>

namespace {

class SchematicToSymbolTest : public SchematicTest {
protected:
    // Each test starts from default symbol-tool state with no body writer installed, so
    // BuildSubcircuitText runs without a body unless the test installs one.
    void SetUp() override {
        SchematicTest::SetUp();
        ResetSymbolTools();
        SymbolTools().WriteSubcircuitBody = nullptr;
    }
    void TearDown() override {
        // The writer is cleared before the reset because a test's writer captures that test's
        // locals by reference, so it must not stay installed past the test.
        SymbolTools().WriteSubcircuitBody = nullptr;
        ResetSymbolTools();
        SchematicTest::TearDown();
    }
    // A connector symbol of a kind with its one pin at (x, 0) on a node.
    static void AddConnector(int kind, const std::string& name, int x, int node) {
        std::int32_t err = 0;
        // AddSymbol appends at index SymbolCount, so the reference below is to the new symbol;
        // symbols and their pins are counted from 1. The error code is not checked.
        AddSymbol(name, err);
        PlacedSymbol& s = Sch().Symbols[Sch().SymbolCount];
        s.Kind = kind;
        AddPin(Sch().SymbolCount, x, 0, '?', name, err);
        // The node is set by hand to stand for the wire the pin would sit on; the sub-circuit text
        // later lists it as the terminal's node number.
        s.Pins[1].Node = node;
    }
    // Copies the list into a vector, because SortPinRows sorts in place and needs something it can
    // change.
    static std::vector<IoPinRow> Rows(std::initializer_list<IoPinRow> r) { return r; }
};

TEST_F(SchematicToSymbolTest, RowsTakeTheSideOfTheViewHalfAndSortByName) {
    // With this view, B and A at x 10 and 20 fall in the left half, and Z at x 90 falls in the
    // right half.
    Sch().ViewWindow = {0, 0, 100, 100};
    AddConnector(skIO, "B", 10, 1);
    AddConnector(skPadOut, "Z", 90, 2);
    AddConnector(skIO, "A", 20, 3);
    AddConnector(skResistor, "R1", 30, 4);  // not a terminal
    // Rows keep the order in which the connectors were added, and each side numbers its pins in
    // that order: B is left 1, A is left 2 and Z is right 1. The resistor is not a terminal kind
    // and gives no row.
    std::vector<IoPinRow> rows = FillIoPinRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Name + rows[0].Side + rows[0].Position, "BL1");
    EXPECT_EQ(rows[1].Name + rows[1].Side + rows[1].Position, "ZR1");
    EXPECT_EQ(rows[2].Name + rows[2].Side + rows[2].Position, "AL2");

    std::vector<IoPinRow> two = Rows({{"B", "1", "L"}, {"a", "2", "L"}});
    // Mode 0 puts "a" before "B" and mode 1 puts them the other way round. The list is rebuilt
    // between the two calls because the first sort reorders it.
    SortPinRows(two, 0);
    EXPECT_EQ(two[0].Position + two[1].Position, "21");  // increasing: a first
    two = Rows({{"B", "1", "L"}, {"a", "2", "L"}});
    SortPinRows(two, 1);
    EXPECT_EQ(two[0].Position + two[1].Position, "12");
}

TEST_F(SchematicToSymbolTest, LayoutSizesTheBoxByThePinsPerSide) {
    struct Case {
        std::vector<IoPinRow> rows;
        int minWidth;
        IntBox box, body;
        std::vector<std::pair<int, int>> pins;
    };
    const Case cases[] = {
        {{}, 40, {0, 0, 40, 30}, {5, 5, 35, 25}, {}},
        {{{"a", "1", "L"}, {"b", "2", "l"}, {"c", "3", "L"}, {"d", "1", "R"}},
         40, {0, 0, 40, 40}, {5, 5, 35, 35}, {{0, 10}, {0, 20}, {0, 30}, {40, 10}}},
        {{{"t", "2", "T"}}, 40, {0, 0, 40, 30}, {5, 5, 35, 25}, {{25, 0}}},
        {{{"u", "1", "up"}, {"d", "1", "Down"}, {"l", "1", "L"}}, 20,
         {0, 0, 30, 40}, {5, 5, 25, 35}, {{15, 0}, {15, 40}, {0, 10}}},
        // A position that is no number counts as 1; beyond 1000 it is clamped;
        // a side that is none of the letters goes left.
        {{{"x", "abc", "?"}, {"y", "5000", "R"}}, 40, {0, 0, 40, 20}, {5, 5, 35, 15}, {{0, 10}, {40, 10000}}},
    };
    for (const Case& c : cases) {
        // Left and right pins sit at y equal to ten times their position, so positions 1 to 3 give
        // 10, 20 and 30. The body is the box inset by 5 on every side. Side letters are accepted
        // in either case, and also as words such as "up" and "Down".
        const SymbolLayout l = BuildSymbolLayout(c.rows, c.minWidth);
        EXPECT_EQ(l.Box, c.box);
        EXPECT_EQ(l.Body, c.body);
        ASSERT_EQ(l.Pins.size(), c.pins.size());
        // The last case in numbers: "abc" lands at y 10, and 5000 is taken as 1000 and lands at y
        // 10000.
        for (size_t i = 0; i < c.pins.size(); ++i)
            EXPECT_EQ(std::make_pair(int(l.Pins[i].X), int(l.Pins[i].Y)), c.pins[i]) << l.Pins[i].Name;
    }
}

TEST_F(SchematicToSymbolTest, BuffersCapAtTenThousandLinesAndCutLongLines) {
    EXPECT_TRUE(AddSpiTextLine(std::string(300, 'x')));
    // The 300-character line is cut to 255 characters and still counts as added.
    EXPECT_EQ(SymbolTools().SubcircuitLines[0].size(), 255u);
    // A line holding line breaks stays one line of the buffer.
    EXPECT_TRUE(AddSpiTextLine("* from \"x\n.control\r\n\""));
    // Each break character becomes one blank, so "\n" gives one blank and "\r\n" gives two.
    EXPECT_EQ(SymbolTools().SubcircuitLines[1], "* from \"x .control  \"");
    // Two lines are already in, so this loop fills the buffer to exactly MaxSubcircuitLines. The
    // next line is refused and the count stays at the limit.
    for (int i = 3; i <= MaxSubcircuitLines; ++i) ASSERT_TRUE(AddSpiTextLine("l"));
    EXPECT_FALSE(AddSpiTextLine("dropped"));
    EXPECT_EQ(SymbolTools().SubcircuitLineCount, MaxSubcircuitLines);
}

// The two-port schematic: "in" on the left on node 1, "out" on the right on node
// 2; the body comes from the writer through a temporary file, which is removed.
TEST_F(SchematicToSymbolTest, TwoPortSchematicGivesTheExactSymbolFile) {
    // This view makes "in" at x 10 a left terminal and "out" at x 90 a right terminal.
    Sch().ViewWindow = {0, 0, 100, 100};
    Sch().CircuitName = "filter";
    AddConnector(skIO, "in", 10, 1);
    AddConnector(skIO, "out", 90, 2);
    std::string bodyFile;
    // The writer receives a file name chosen by BuildSubcircuitText and records it, so the test
    // can check that the file is in the system temporary folder and is removed afterwards. The
    // body mixes CRLF and LF line ends, and the SPI lines below show both stripped.
    SymbolTools().WriteSubcircuitBody = [&](const std::string& file) {
        bodyFile = file;
        std::ofstream(file) << "* Subcircuit created 01/02/2024 10:20:30\r\n*\nR1 1 2 1k\n";
        return true;
    };
    ASSERT_TRUE(BuildSubcircuitText());
    EXPECT_EQ(ExtractDirPart(bodyFile), ExtractDirPart(std::filesystem::temp_directory_path().string() + "/"));
    EXPECT_FALSE(FileExists(bodyFile));

    std::vector<IoPinRow> rows = FillIoPinRows();
    SortPinRows(rows, 0);
    const SymbolLayout layout = BuildSymbolLayout(rows, SymbolTools().SymbolMinWidth);
    const std::string file = JoinPath(Dir(), "filter.sym");
    // The flag is raised first so the test can see a successful write clear it.
    Sch().SchematicModified = true;
    ASSERT_TRUE(WriteSubcircuitSymbolFile(file, layout, "filter"));
    EXPECT_FALSE(Sch().SchematicModified);
    // One pin per side gives a 40 by 20 box with both pins at y 10. The terminal comments and the
    // ".subckt" line map each name to its node; then come the body lines and ".ends".
    EXPECT_EQ(ReadBytes(file),
              "USER SYMBOL by Rudevi 2.9\n"
              "DATE 01/02/2024 10:20:30\n"
              "SYM  #filter\n"
              "BB(0,0,40,20)\n"
              "TITLE 10 -2  #filter\n"
              "MODEL 3000\n"
              "REC(5,5,30,10)\n"
              "VIS 3\n"
              "PIN(0,10,1.0,1.0)in\n"
              "PIN(40,10,1.0,1.0)out\n"
              "LIG(0,10,5,10)\n"
              "LIG(35,10,40,10)\n"
              "LIG(5,5,5,15)\n"
              "LIG(5,5,35,5)\n"
              "LIG(35,5,35,15)\n"
              "LIG(35,15,5,15)\n"
              "SPI * Subcircuit terminals:\n"
              "SPI * in --> node number 1\n"
              "SPI * out --> node number 2\n"
              "SPI .subckt filter  1 2\n"
              "SPI * Subcircuit created 01/02/2024 10:20:30\n"
              "SPI *\n"
              "SPI R1 1 2 1k\n"
              "SPI .ends\n"
              "FSYM\n");

    // The file reads back as a kind-3000 symbol with its two pins and SPICE lines.
    ParseSchematicFile(file, rmOpen);
    // The two connectors stay, and the symbol read from the file is the third. Its eight SPI lines
    // become its SPICE lines.
    ASSERT_EQ(Sch().SymbolCount, 3);
    const PlacedSymbol& s = Sch().Symbols[3];
    EXPECT_EQ(s.Kind, skUserSubcircuit);
    EXPECT_EQ(s.PinCount, 2);
    EXPECT_EQ(s.SpiceLineCount, 8);
}

TEST_F(SchematicToSymbolTest, WithoutTerminalsOrBodyTheHeaderStandsAlone) {
    Sch().CircuitName = "top";
    // Without a writer the call fails but still leaves the text. Entry 1 is the header, with an
    // empty terminal list that leaves the trailing blank, and entry 2 is the end line.
    EXPECT_FALSE(BuildSubcircuitText());  // no body writer installed
    const SymbolToolState& t = SymbolTools();
    ASSERT_EQ(t.SubcircuitLineCount, 3);
    EXPECT_EQ(t.SubcircuitLines[1], ".subckt top ");
    EXPECT_EQ(t.SubcircuitLines[2], ".ends");
}

TEST_F(SchematicToSymbolTest, AFileThatCannotBeCreatedIsReported) {
    const std::string file = JoinPath(Dir(), "no/such/folder/x.sym");
    // A layout with no pins is enough here. The failure comes from the missing folder and is
    // reported in one message box that names it, and no file is left behind.
    EXPECT_FALSE(WriteSubcircuitSymbolFile(file, BuildSymbolLayout({}, 40), "x"));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Write error in " + file + ": the folder \"" + JoinPath(Dir(), "no/such/folder") +
                                    "\" does not exist");
    EXPECT_FALSE(FileExists(file));
}

TEST_F(SchematicToSymbolTest, PreviewDrawsBodyPinsNamesAndLeads) {
    RecordingCanvas canvas;
    const SymbolLayout l = BuildSymbolLayout({{"in", "1", "L"}, {"top", "1", "T"}}, 40);
    DrawSymbolPreview(canvas, l, 200, 200);  // box (0, 0, 50, 30): 200/70 and 4 pixels a unit
    const auto rects = canvas.Only("Rectangle");
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(std::make_tuple(rects[0].X1, rects[0].Y1, rects[0].X2, rects[0].Y2), std::make_tuple(24, 30, 139, 110));
    EXPECT_EQ(rects[0].Pen, plat::clGreen);
    const auto texts = canvas.Only("TextOut");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(std::make_tuple(texts[0].Text, texts[0].X1, texts[0].Y1), std::make_tuple(std::string("in"), 20, 50));
    EXPECT_EQ(std::make_tuple(texts[1].Text, texts[1].X1, texts[1].Y1), std::make_tuple(std::string("top"), 55, 20));
    const auto squares = canvas.Only("FillRect");
    ASSERT_EQ(squares.size(), 3u);  // the white background, then one square per pin
    // Each pin square is 4 pixels across, here from 10 to 14 and 48 to 52 around (12, 50). The
    // pin's name is written 8 pixels to the right, at (20, 50).
    EXPECT_EQ(std::make_tuple(squares[1].X1, squares[1].Y1, squares[1].X2, squares[1].Y2),
              std::make_tuple(10, 48, 14, 52));
    EXPECT_EQ(squares[1].Brush, plat::clMaroon);
}

}  // namespace
