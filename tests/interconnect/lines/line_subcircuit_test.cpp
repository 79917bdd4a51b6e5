// The line as a user symbol: its cells, its drawing, and the lines it refuses.
#include "interconnect/lines/line_subcircuit.h"

#include "common/test_folder.h"
#include "schematic/schematic_file.h"
#include "schematic/tables.h"
#include "util/clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A line whose totals are set by hand: 1 GHz, effective and relative
// permittivity 4 (a wavelength of 0.15 m).
rlcgLine HandLine(LineName kind, double length) {
    rlcgLine line;
    line.LineType = kind;
    line.Freq = 1e9;
    line.eps_eff = 4;
    line.epsrDielec = 4;
    line.Length = length;
    line.R11DCTot = 0.1;
    line.L11Tot = 1.2e-9;
    line.C11Tot = 0.48e-12;
    line.C12tot = 0.2e-12;
    line.Coef_K = 0.25;
    return line;
}

// Two cells of R 0.05, L 0.6 and C 0.24 joined at node Ncell1.
TEST(LineSubcircuit, LosslessMicrostripInTwoCells) {
    SetNowDateTimeSource([] { return std::string("14/12/2026 10:20:30"); });
    std::string message;
    const std::vector<std::string> lines = SubcircuitSymbolLines(HandLine(Microstrip, 0.02), Microstrip, "ms", message);
    SetNowDateTimeSource({});
    const std::vector<std::string> expected = {
        "USER SYMBOL by Rudevi 2.9", "DATE 14/12/2026 10:20:30", "SYM  #ms", "BB(0,0,40,25)", "TITLE 10 -2  #ms",
        "MODEL 3000", "REC(5,5,30,10)", "VIS 3", "PIN(0,10,1.0,1.0)io1", "PIN(40,10,1.0,1.0)io2",
        "PIN(20,20,1.0,1.0)io_ref", "LIG(0,10,5,10)", "LIG(35,10,40,10)", "LIG(20,15,20,20)", "LIG(5,5,5,15)",
        "LIG(5,5,35,5)", "LIG(35,5,35,15)", "LIG(35,15,5,15)", "SPI * Microstrip line model",
        "SPI * Subcircuit terminals:", "SPI * io1 --> line terminal number 1", "SPI * io2 --> line terminal number 2",
        "SPI * io_ref --> line terminal reference", "SPI .subckt ms io1 io2 io_ref", "SPI *cell Cell1",
        "SPI C1_Cell1 io1 io_ref 0.12p", "SPI R_Cell1 io1 io1_int 0.05", "SPI L_Cell1 io1_int Ncell1 0.6n",
        "SPI C2_Cell1 Ncell1 io_ref 0.12p", "SPI *cell Cell2", "SPI C1_Cell2 Ncell1 io_ref 0.12p",
        "SPI R_Cell2 Ncell1 Ncell1_int 0.05", "SPI L_Cell2 Ncell1_int io2 0.6n", "SPI C2_Cell2 io2 io_ref 0.12p",
        "SPI *", "SPI .ends", "FSYM"};
    EXPECT_EQ(lines, expected);
}

// The file reads back through the schematic reader as one user sub-circuit
// symbol holding every SPICE line, losses included.
TEST(LineSubcircuit, FileReadsBackAsOneUserSubcircuitSymbol) {
    TestFolder folder("line_subcircuit");
    rlcgLine line;
    line.Freq = 1e9;
    line.Length = 0.05;
    line.IncludeConductorLossModel = true;
    ASSERT_TRUE(line.ExtractRLCGParam(Microstrip));
    std::string message;
    const std::string path = folder.Path() + "/ms.sym";
    ASSERT_TRUE(CreateSubcircuit(line, Microstrip, path, "ms", message)) << message;
    const std::vector<std::string> written = SubcircuitSymbolLines(line, Microstrip, "ms", message);
    InitSchematicUnit();
    ASSERT_TRUE(ParseSchematicFile(path, rmOpen));
    ASSERT_EQ(Sch().SymbolCount, 1);
    const PlacedSymbol& symbol = Sch().Symbols[1];
    EXPECT_EQ(symbol.Kind, 3000);
    EXPECT_EQ(symbol.PinCount, 3);
    std::vector<std::string> spice;
    for (const std::string& l : written)
        if (l.rfind("SPI ", 0) == 0) spice.push_back(l.substr(4));
    ASSERT_EQ(symbol.SpiceLineCount, static_cast<int>(spice.size()));
    for (int i = 1; i <= symbol.SpiceLineCount; ++i) EXPECT_EQ(symbol.SpiceLines[i], spice[i - 1]);
    EXPECT_TRUE(std::find(spice.begin(), spice.end(), ".SUBCKT Skin_loss N1 N2") != spice.end());
}

TEST(LineSubcircuit, CoupledPairOfOneCellJoinsTheEnds) {
    std::string message;
    const std::vector<std::string> lines =
        SubcircuitSymbolLines(HandLine(BifilarGnd, 0.01), BifilarGnd, "pair", message);
    for (const char* l : {"BB(0,0,40,35)", "PIN(0,20,1.0,1.0)io2_1", "PIN(20,30,1.0,1.0)io_ref",
                          "SPI .subckt pair io1_1 io1_2 io2_1 io2_2 io_ref", "SPI Cmut_in_1 io1_1 io2_1 0.1p",
                          "SPI Cmut_out_1 io1_2 io2_2 0.1p", "SPI K1 L_Cell1_1 L_Cell2_1 0.25",
                          "SPI L_Cell2_1 io2_1_int io2_2 1.2n"})
        EXPECT_TRUE(Has(lines, l)) << l;
}

// A via used to give a file with no symbol body, and the stripline without a
// model a sub-circuit of zeros; both are refused with a message and no file.
TEST(LineSubcircuit, RefusedLinesWriteNoFile) {
    TestFolder folder("line_subcircuit");
    rlcgLine lossy = HandLine(Microstrip, 0.02);
    lossy.IncludeConductorLossModel = true;
    lossy.Thick = 0;
    const struct {
        rlcgLine line;
        LineName kind;
        const char* message;
    } cases[] = {{HandLine(Via, 0.02), Via, "via"},
                 {HandLine(EdgeCoupledStrip, 0.02), EdgeCoupledStrip, "model not available"},
                 {lossy, Microstrip, "greater than zero"}};
    for (const auto& c : cases) {
        std::string message;
        const std::string path = folder.Path() + "/line.sym";
        EXPECT_FALSE(CreateSubcircuit(c.line, c.kind, path, "line", message));
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        EXPECT_FALSE(FileExists(path));
    }
}

// A symbol name with line breaks (it comes from the file name) stays on the
// lines that hold it: no line of the symbol begins with a simulator command.
TEST(LineSubcircuit, NameWithLineBreaksStaysOnItsLines) {
    std::string message;
    const std::vector<std::string> plain = SubcircuitSymbolLines(HandLine(Microstrip, 0.02), Microstrip, "ms", message);
    const std::vector<std::string> hostile = SubcircuitSymbolLines(
        HandLine(Microstrip, 0.02), Microstrip, "ms\n.control\nshell touch pwned\n.endc\n*b", message);
    ASSERT_EQ(hostile.size(), plain.size());
    for (const std::string& l : hostile) {
        EXPECT_EQ(l.find_first_of("\r\n"), std::string::npos) << l;
        EXPECT_FALSE(l.starts_with(".control") || l.starts_with("shell")) << l;
    }
    EXPECT_TRUE(Has(hostile, "SYM  #ms .control shell touch pwned .endc *b"));
}

}  // namespace
