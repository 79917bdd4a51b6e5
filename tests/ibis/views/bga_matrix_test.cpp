// The ball map converter: lines split at TABs, the map loaded into the matrix
// (empty fields keep cells, oversize maps refused), the pin lines in column
// order, and those lines loaded back by the IBIS reader.
#include "ibis/views/bga_matrix.h"
#include "ibis/reader/ibis_reader.h"
#include "ibis/reader/ibis_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(BallMap, LinesSplitAtTabsAndAFinalTabOpensNoField) {
    const struct {
        const char* line;
        std::vector<std::string> fields;
    } cases[] = {
        {"VDD\t\tGND", {"VDD", "", "GND"}},
        {"VDD\t\tGND\t", {"VDD", "", "GND"}},
        {"\tA", {"", "A"}},
        {"", {}},
        {"X", {"X"}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitBallMapLine(c.line), c.fields) << c.line;
}

TEST(BallMap, EmptyFieldsKeepTheirCellsAndExtentsOnlyGrow) {
    BgaMatrix m;
    EXPECT_EQ(LoadBallMap(m, {"A\tB\tC\tD", "E\tF"}), "");
    EXPECT_EQ(LoadBallMap(m, {"VDD\t\tGND\t"}), "");
    EXPECT_EQ(m.At(1, 1), "VDD");
    EXPECT_EQ(m.At(2, 1), "B");  // the empty field wrote nothing
    EXPECT_EQ(m.At(3, 1), "GND");
    EXPECT_EQ(m.At(2, 2), "F");
    EXPECT_EQ(m.Columns, 4);
    EXPECT_EQ(m.Rows, 2);  // the number of lines of the longest map
}

TEST(BallMap, ModelNamesFromTheFirstThreeCharacters) {
    const std::pair<const char*, const char*> cases[] = {
        {"NC", "<model>"}, {"A", "<model>"}, {"VDD", "VDD_model"}, {"VSSQ", "VSS_model"}, {"DQ15", "DQ1_model"}};
    for (const auto& [signal, model] : cases) EXPECT_EQ(BgaModelName(signal), model) << signal;
}

TEST(BallMap, PinLinesGoColumnByColumn) {
    BgaMatrix m;
    ASSERT_EQ(LoadBallMap(m, {"a1\ta2\ta3", "b1\tb2\tb3"}), "");
    const std::vector<std::string> want = {"A1 a1 <model>", "B1 b1 <model>", "A2 a2 <model>",
                                           "B2 b2 <model>", "A3 a3 <model>", "B3 b3 <model>"};
    EXPECT_EQ(BgaIbisPinLines(m), want);
}

// A signal is one word of its pin line: blanks and control characters around a
// field are dropped, one inside it refuses the map (it stays as it was).
TEST(BallMap, AFieldHoldingABlankIsRefused) {
    const struct {
        std::vector<std::string> lines;
        std::string refusal;
    } cases[] = {
        {{"VDD\tx 1 2 3"}, "Ball A2 (line 1, field 2) of the ball map holds a blank: \"x 1 2 3\""},
        {{"a", "b\tc\td\v[Model] x"}, "Ball B3 (line 2, field 3) of the ball map holds a blank: \"d [Model] x\""},
        {{"VDD\tDQ\r0"}, "Ball A2 (line 1, field 2) of the ball map holds a blank: \"DQ 0\""},
    };
    for (const auto& c : cases) {
        BgaMatrix m;
        ASSERT_EQ(LoadBallMap(m, {"keep"}), "");
        EXPECT_EQ(LoadBallMap(m, c.lines), c.refusal);
        EXPECT_EQ(BgaIbisPinLines(m), std::vector<std::string>{"A1 keep kee_model"});
    }
    BgaMatrix m;
    ASSERT_EQ(LoadBallMap(m, {" VDD \t \t\fGND"}), "");
    EXPECT_EQ(BgaIbisPinLines(m), (std::vector<std::string>{"A1 VDD VDD_model", "A3 GND GND_model"}));
}

// A map of n lines, each holding one signal in column 1.
std::vector<std::string> TallMap(int n) {
    std::vector<std::string> lines;
    for (int i = 1; i <= n; ++i) lines.push_back("S" + std::to_string(i));
    return lines;
}

TEST(BallMap, SixtyFourLinesLoadAndSixtyFiveAreRefused) {
    BgaMatrix m;
    ASSERT_EQ(LoadBallMap(m, TallMap(64)), "");
    EXPECT_EQ(m.Rows, 64);
    const std::vector<std::string> pins = BgaIbisPinLines(m);
    ASSERT_EQ(pins.size(), 64u);
    EXPECT_EQ(pins[20], "AA1 S21 S21_model");  // no row Z: the 21st row is AA
    EXPECT_EQ(pins.back(), "CD1 S64 S64_model");

    BgaMatrix big;
    EXPECT_EQ(LoadBallMap(big, TallMap(65)), "Too many rows in the ball map: 65 (at most 64)");
    EXPECT_EQ(big.Rows, 1);
    EXPECT_EQ(big.At(1, 1), "");  // refused whole

    std::string wide = "x";
    for (int k = 2; k <= 65; ++k) wide += "\tx";
    EXPECT_EQ(LoadBallMap(big, {"a", wide}), "Too many columns in line 2 of the ball map: 65 (at most 64)");
    EXPECT_EQ(big.At(1, 1), "");
    EXPECT_EQ(LoadBallMap(big, {wide.substr(2)}), "");  // 64 fields
    EXPECT_EQ(big.Columns, 64);
}

TEST(BallMap, OutputNameTakesTheIbisExtension) {
    EXPECT_EQ(BgaIbisFileName("dir.v2/map.XY"), "dir.v2/map.ibs");
    EXPECT_EQ(BgaIbisFileName("dir.v2/map"), "dir.v2/map.ibs");
    EXPECT_EQ(BgaIbisFileName(std::string(300, 'a') + ".XY").size(), 255u);
}

TEST(BallMap, PinLinesLoadIntoTheIbisReaderAtTheirGridPlaces) {
    BgaMatrix m;
    // Empty cells, a line-ending TAB and three rows of three columns.
    ASSERT_EQ(LoadBallMap(m, {"VDD\t\tGND\t", "DQ0\tDQ1", "\tVSS\tDQ15"}), "");
    const std::vector<std::string> pins = BgaIbisPinLines(m);
    const std::vector<std::string> want = {"A1 VDD VDD_model", "B1 DQ0 DQ0_model", "B2 DQ1 DQ1_model",
                                           "C2 VSS VSS_model", "A3 GND GND_model", "C3 DQ15 DQ1_model"};
    ASSERT_EQ(pins, want);

    IbisDocument doc;
    doc.Lines = {"[IBIS Ver] 3.2", "[Component] BGA9", "[Package]", "R_pkg 0.1 0.1 0.1", "L_pkg 1n 1n 1n",
                 "C_pkg 1p 1p 1p", "[Pin] signal_name model_name"};
    doc.Lines.insert(doc.Lines.end(), pins.begin(), pins.end());
    doc.Lines.push_back("[End]");
    LoadIbis(doc);
    const IbisState& s = Ibis();
    EXPECT_EQ(s.PinCount, 6);
    EXPECT_EQ(s.PackageType, pfBga);
    // Ball "B2" is column 2 of row B (2).
    const std::pair<int, int> balls[] = {{1, 1}, {1, 2}, {2, 2}, {2, 3}, {3, 1}, {3, 3}};
    for (const auto& [column, row] : balls)
        EXPECT_NE(s.PinGrid.PinType(column, row, 1), pkEmpty) << column << "," << row;
    EXPECT_EQ(s.PinGrid.PinType(2, 1, 1), pkEmpty);
    EXPECT_EQ(s.PinGrid.Find(3, 3, 1)->SignalName, "DQ15");
    EXPECT_EQ(s.GridMaxColumn[1], 3);
    EXPECT_EQ(s.GridMaxRow[1], 3);
}

// Written and read back: every ball keeps its signal, its model and the
// package's R, L and C, whatever the fields held around their names.
TEST(BallMap, PinLinesReadBackWithTheirSignalsModelsAndValues) {
    BgaMatrix m;
    ASSERT_EQ(LoadBallMap(m, {"VDD\t DQ0 \tNC", "\tGND\t", "DQ15\v\tx;y\tA(1)"}), "");
    const std::vector<std::string> pins = BgaIbisPinLines(m);
    IbisDocument doc;
    doc.Lines = {"[Component] BGA9", "[Package]", "R_pkg 0.1 0.1 0.1", "L_pkg 1n 1n 1n", "C_pkg 1p 1p 1p",
                 "[Pin] signal_name model_name"};
    doc.Lines.insert(doc.Lines.end(), pins.begin(), pins.end());
    LoadIbis(doc);
    const std::vector<IbisPinRow> want = {
        {"A1", "VDD", "VDD_model", "0.1", "1n", "1p"},  {"C1", "DQ15", "DQ1_model", "0.1", "1n", "1p"},
        {"A2", "DQ0", "DQ0_model", "0.1", "1n", "1p"},  {"B2", "GND", "GND_model", "0.1", "1n", "1p"},
        {"C2", "x;y", "x;y_model", "0.1", "1n", "1p"},  {"A3", "NC", "<model>", "0.1", "1n", "1p"},
        {"C3", "A(1)", "A(1_model", "0.1", "1n", "1p"}};
    EXPECT_EQ(doc.PinRows, want);
}

}  // namespace
