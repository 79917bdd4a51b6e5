/*
 * Checks the export of the plane as a schematic symbol whose SPICE lines form a sub-circuit with
 * one resonator per mode, the static mode a capacitor alone. Each port couples to each mode
 * through a stage of controlled sources whose gain includes the port-size factors. Stages that
 * would couple nothing are left out, and the file is refused with nothing written when its lines
 * exceed MaxSpiceLines or the board has no thickness. The reported size matches the file, and the
 * schematic parser reads a full 20-port export back as a single symbol.
 */
#include "interconnect/planes/pg_plane_spice.h"

#include "common/test_folder.h"
#include "schematic/schematic_file.h"
#include "schematic/tables.h"
#include "util/clock.h"
#include "util/eng_number.h"
#include "util/file_io.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Lines(const std::string& path) { return SplitTextLines(TestFolder::Read(path)); }

// This matches a whole line exactly, not a part of one.
bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(PGPlaneSpice, OneCornerPortOrdersOneByOne) {
    TestFolder folder("pgspice");
    PGPlane pg(1);
    pg.SetPortPos(1, -0.05, -0.05);
    pg.SetModelOrderOnBothAxis(1, 1);
    // A fixed clock makes the DATE and comment lines predictable; the empty function restores the
    // normal clock.
    SetNowDateTimeSource([] { return std::string("14/12/2026 01:00:00"); });
    const PGSubcircuitExport r = ExportSPICESubcircuit(pg, folder.Path() + "/plane.txt");
    SetNowDateTimeSource({});
    ASSERT_TRUE(r.Written) << r.Message;
    // The .txt extension asked for is replaced by .sym.
    EXPECT_EQ(r.FileName, folder.Path() + "/plane.sym");
    const std::vector<std::string> l = Lines(r.FileName);
    const std::vector<std::string> head(l.begin(), l.begin() + 25);
    EXPECT_EQ(head, (std::vector<std::string>{
                        "", "DATE 14/12/2026 01:00:00", "SYM  #plane", "BB(0,0,40,40)", "TITLE 10 -2  #plane",
                        "MODEL 3000", "REC(5,5,30,30)", "VIS 3", "PIN(0,15,1.0,1.0)P1", "PIN(0,25,1.0,1.0)Ref1",
                        "LIG(0,15,5,15)", "LIG(0,25,5,25)", "LIG(5,5,5,35)", "LIG(5,5,35,5)", "LIG(35,5,35,35)",
                        "LIG(35,35,5,35)", "SPI .subckt plane P1 Ref1",
                        "SPI * Subcircuit created 14/12/2026 01:00:00", "SPI *", "SPI *Geometry:",
                        "SPI *w = 0.1m, l = 0.1m, t = 0.0004m, epsr = 4.5", "SPI *Port Position:",
                        "SPI *Port #1 =  P1: x(m) = -0.05 ; y(m) = -0.05", "SPI *Order max: 1 x 1", "SPI *"}));
    // Four resonators, the static one a capacitor alone; four stages on P1,
    // each of gain 1/K with K = 1, sqrt 2, sqrt 2, 2 times the port-size factors.
    const double c0 = 4.5 * 8.854187e-12 * 0.1 * 0.1 / 0.0004;
    EXPECT_EQ(l[25], "SPI C0_0 Node_0_0 0 " + FloatToStrDot(c0));
    EXPECT_EQ(l[26].rfind("SPI C0_1 Node_0_1 0 ", 0), 0u);
    EXPECT_EQ(l[27].rfind("SPI L0_1 Node_0_1 0 ", 0), 0u);
    EXPECT_EQ(l[28].rfind("SPI R0_1 Node_0_1 0 ", 0), 0u);
    // For mode (0,0) at port 1, the current source is controlled through the zero-volt source
    // V0_0_1_s, and the voltage source follows node N0_0_1 with gain 1.
    EXPECT_TRUE(Has(l, "SPI F0_0_1 N0_0_1 Ref1 V0_0_1_s 1"));
    EXPECT_TRUE(Has(l, "SPI E0_0_1 Node_0_0_1_s 0 N0_0_1 Ref1 1"));
    EXPECT_TRUE(Has(l, "SPI V0_0_1_s Node_0_0_1_s Node_0_0 DC 0"));
    // s is the port-size factor sin x / x with x = π · 0.0005 / 0.2. Mode (1,1) has K = 2 and one
    // such factor per axis, so its gain is 1 / (2 s²).
    const double s = std::sin(std::numbers::pi * 0.0005 / 0.2) / (std::numbers::pi * 0.0005 / 0.2);
    EXPECT_TRUE(Has(l, "SPI F1_1_1 P1 N1_0_1 V1_1_1_s " + FloatToStrDot(1 / (2 * s * s))));
    EXPECT_EQ(l.back(), "FSYM");
    EXPECT_EQ(r.Size.Stages, 4);
    EXPECT_EQ(r.Size.DroppedStages, 0);
    // The reported line count must equal the file's SPI lines, and the byte count its size.
    EXPECT_EQ(r.Size.SpiceLines, std::count_if(l.begin(), l.end(), [](const std::string& x) {
                                     return x.rfind("SPI ", 0) == 0;
                                 }));
    EXPECT_EQ(r.Size.Bytes, static_cast<std::int64_t>(TestFolder::Read(r.FileName).size()));
    EXPECT_NE(r.Message.find(std::to_string(r.Size.SpiceLines) + " SPICE lines"), std::string::npos);
}

// A port at the centre sits on the nodal lines of the odd modes: those stages
// couple nothing and are left out instead of written with gains near 1e16.
TEST(PGPlaneSpice, NegligibleCouplingsAreLeftOut) {
    TestFolder folder("pgspice");
    PGPlane pg(1);
    // Orders 2 × 1 give six modes, (0..2) × (0..1).
    pg.SetModelOrderOnBothAxis(2, 1);
    const PGSubcircuitExport r = ExportSPICESubcircuit(pg, folder.Path() + "/centre");
    ASSERT_TRUE(r.Written) << r.Message;
    EXPECT_EQ(r.Size.DroppedStages, 4);  // (0,1) (1,0) (1,1) (2,1)
    EXPECT_EQ(r.Size.Stages, 2);         // (0,0) and (2,0)
    const std::vector<std::string> l = Lines(r.FileName);
    EXPECT_TRUE(Has(l, "SPI F0_0_1 N0_0_1 Ref1 V0_0_1_s 1"));
    for (const std::string& line : l) {
        EXPECT_EQ(line.find("F1_0_1"), std::string::npos) << line;
        EXPECT_EQ(line.find("E2_1_1"), std::string::npos) << line;
    }
    // The last stage written is the one for mode (2,0), six lines before the end of the file.
    EXPECT_EQ(l[l.size() - 6].rfind("SPI F2_0_1 P1 N0_0_1 V2_0_1_s ", 0), 0u) << l[l.size() - 6];
}

TEST(PGPlaneSpice, PinsOfFourPortsAndTheSizeLimit) {
    TestFolder folder("pgspice");
    PGPlane pg(4);
    // With orders of 0 only the static mode remains, which keeps this check about pins and the
    // box.
    pg.SetModelOrderOnBothAxis(0, 0);
    const PGSubcircuitExport r = ExportSPICESubcircuit(pg, folder.Path() + "/four.sym");
    ASSERT_TRUE(r.Written);
    const std::vector<std::string> l = Lines(r.FileName);
    // Four ports stretch the box to 60 high: P3 sits on the left edge at y 35 and Ref4 on the
    // right edge at y 45.
    for (const char* line : {"BB(0,0,40,60)", "REC(5,5,30,50)", "PIN(0,35,1.0,1.0)P3", "PIN(40,45,1.0,1.0)Ref4",
                             "LIG(35,45,40,45)", "LIG(35,55,5,55)", "SPI .subckt four P1 Ref1 P2 Ref2 P3 Ref3 P4 Ref4"})
        EXPECT_TRUE(Has(l, line)) << line;

    // 20 ports and 131 x 131 modes need more SPICE lines than a symbol holds:
    // refused, nothing written.
    PGPlane big(20);
    big.PlaceRandomlyAllPorts({-0.05, -0.05}, {0.05, 0.05});
    big.SetModelOrderOnBothAxis(130, 130);
    const PGSubcircuitExport refused = ExportSPICESubcircuit(big, folder.Path() + "/big");
    EXPECT_FALSE(refused.Written);
    // PGSubcircuitCount reports the same line count without writing, and the message names the
    // limit.
    EXPECT_GT(refused.Size.SpiceLines, MaxSpiceLines);
    EXPECT_NE(refused.Message.find(std::to_string(MaxSpiceLines)), std::string::npos) << refused.Message;
    EXPECT_FALSE(FileExists(folder.Path() + "/big.sym"));
    EXPECT_EQ(PGSubcircuitCount(big).SpiceLines, refused.Size.SpiceLines);

    PGPlane flat(1);
    // A zero thickness leaves no board to export, so no file is written.
    flat.SetParamPGPlane("Tpcb", 0);
    const PGSubcircuitExport none = ExportSPICESubcircuit(flat, folder.Path() + "/flat");
    EXPECT_FALSE(none.Written);
    EXPECT_EQ(none.Message, PGSubcircuitBoardMessage);
    EXPECT_FALSE(FileExists(folder.Path() + "/flat.sym"));
}

// The default orders with 20 ports: about 160 000 SPICE lines, read back by
// the schematic reader as one user symbol holding every one of them.
TEST(PGPlaneSpice, FullSizeExportReadsBackAsOneSymbol) {
    TestFolder folder("pgspice");
    PGPlane pg(20);
    // The ports run diagonally, 2 mm apart in x and 1.5 mm apart in y, from (−0.019, −0.0285) to
    // (0.019, 0).
    for (int p = 1; p <= 20; ++p) pg.SetPortPos(p, 0.002 * p - 0.021, 0.0015 * p - 0.03);
    const PGSubcircuitExport r = ExportSPICESubcircuit(pg, folder.Path() + "/plane20.sym");
    ASSERT_TRUE(r.Written) << r.Message;
    EXPECT_GT(r.Size.SpiceLines, 150000);
    InitSchematicUnit();
    ASSERT_TRUE(ParseSchematicFile(r.FileName, rmOpen));
    ASSERT_EQ(Sch().SymbolCount, 1);
    // Symbols are numbered from 1. The kind 3000 matches the file's MODEL line, and 40 pins are a
    // P and a Ref for each of the 20 ports.
    const PlacedSymbol& symbol = Sch().Symbols[1];
    EXPECT_EQ(symbol.Kind, 3000);
    EXPECT_EQ(symbol.PinCount, 40);
    EXPECT_EQ(symbol.SpiceLineCount, r.Size.SpiceLines);
    EXPECT_EQ(symbol.SpiceLines[1].rfind(".subckt plane20 P1 Ref1 P2 Ref2", 0), 0u);
    // SPICE lines are numbered from 1 too, from .subckt through .ends.
    EXPECT_EQ(symbol.SpiceLines[symbol.SpiceLineCount], ".ends");
}

}  // namespace
