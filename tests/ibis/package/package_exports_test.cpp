// The package exports of small components set up by hand: the IBIS package
// text, the SPICE sub-circuit's ports, nodes and element names, the package
// symbol and the hidden-keyword file read back by the IBIS reader.
#include "ibis/reader/ibis_reader.h"
#include "ibis/reader/ibis_tables.h"
#include "ibis/package/leadframe.h"
#include "ibis/package/package_exports.h"
#include "ibis/package/package_rlc.h"
#include "mainwindow/schematic_to_symbol.h"
#include "common/test_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

// The fixed timestamp handed to every exporter. The IBIS banner shows it with a comma in place of
// the space, while the subcircuit's first line and the symbol's DATE line keep it as given.
const std::string kDate = "14/12/2026 10:30:00";

// Peripheral pin n: signal, kind and package values, one bond-wire segment.
void Pin(int n, const std::string& name, const std::string& signal, int type, double r = 0.05, double l = 1.2e-9,
         double c = 0.3e-12) {
    // Peripheral pin n is the cell (1, n, 1) of the pin grid. Indexing the grid stores the cell,
    // which is how pins are created throughout these tests.
    IbisPinCell& p = Ibis().PinGrid(1, n, 1);
    p.PinName = name;
    p.SignalName = signal;
    p.ModelName = "IO33";
    p.PinType = type;
    // The pin's own R, L and C and its single segment (segments count from 1) hold the same
    // values, so a pin's [Pins] row and its [Pin Numbers] detail agree whichever they are read
    // from.
    p.PinR = r, p.PinL = l, p.PinC = c;
    p.SegmentCount = 1;
    p.SegmentKind = lsBondWire;
    p.SegR[1] = r, p.SegL[1] = l, p.SegC[1] = c;
}

void Dil(int pins) {
    IbisState& s = Ibis();
    s.FileName = "part.ibs";
    s.PackageType = pfDil;
    s.PinCount = pins;
    // Half the pin count goes in GridMaxRow[1], so Dil(4) gives 2. Callers may still change
    // PinCount afterwards, as the subcircuit test does.
    s.GridMaxRow[1] = pins / 2;
}

std::vector<std::string> Buffer() {
    const SymbolToolState& t = SymbolTools();
    return {t.SubcircuitLines.begin(), t.SubcircuitLines.begin() + t.SubcircuitLineCount};
}

TEST(PackageIbisText, ASmallComponent) {
    Dil(2);
    Pin(1, "1", "DQ0", pkSignal);
    Pin(2, "2", "GND", pkGround, 0.1, 2e-9, 0.5e-12);
    // Totals over the two pins take the mean as typical. R_pkg is (0.05 + 0.1) / 2 = 0.075 with
    // min 0.050 and max 0.100, and L_pkg is (1.2n + 2n) / 2 = 1.6n.
    ASSERT_TRUE(ComputePackageRLC());
    const std::vector<std::string> expected = {
        "|-------------------------(14/12/2026,10:30:00)-------------------------------",
        "| Generate Ibis file from part.ibs",
        "|",
        "[Package]",
        "|           typ min max",
        "R_pkg   0.075 0.050 0.100",
        "L_pkg   1.600n 1.200n 2.000n ",
        "C_pkg   0.400p 0.300p 0.500p ",
        "|",
        "|------------[Package Pins]---------------",
        "|",
        "[Pins]",
        "1    DQ0 IO33 0.05 1.200n 0.300p",
        "2    GND IO33 0.10 2.000n 0.500p",
        "|",
        "[Number Of Pins] 2",
        "|",
        "|",
        "|-------------[Package Details]---------------",
        "|",
        "[Pin Numbers]",
        "DQ0 Len=0 R=0.050 L=1.200n C=0.300p /",
        "GND Len=0 R=0.100 L=2.000n C=0.500p /",
    };
    // Default options list every pin. [Pins] rows print R with two decimals and L and C with n and
    // p suffixes, while [Pin Numbers] rows are keyed by signal name and end in " /".
    EXPECT_EQ(IbisPackageTextLines({}, kDate), expected);

    // "GND pins" only: the ground pin's lines, still the full pin count.
    PackageExportOptions gnd;
    gnd.RlcOf = 1;
    const auto lines = IbisPackageTextLines(gnd, kDate);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "1    DQ0 IO33 0.05 1.200n 0.300p"), 0);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "2    GND IO33 0.10 2.000n 0.500p"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "[Number Of Pins] 2"), 1);

    // A csp package stops after "[Pins]".
    Ibis().PackageType = pfCsp;
    EXPECT_EQ(IbisPackageTextLines({}, kDate).back(), "[Pins]");
}

TEST(PackageIbisText, CouplingTotalsAreCommentsNotAMatrix) {
    Dil(2);
    Pin(1, "1", "A", pkSignal);
    Pin(2, "2", "B", pkSignal);
    // The coupling totals sit on different pins: pin 1 has only mutual inductance and pin 2 only
    // mutual capacitance.
    Ibis().PinGrid(1, 1, 1).MutualL = 0.5e-9;
    Ibis().PinGrid(1, 2, 1).MutualC = 0.02e-12;
    PackageExportOptions o;
    o.LMatrix = o.CMatrix = true;
    const auto lines = IbisPackageTextLines(o, kDate);
    const auto section = std::find(lines.begin(), lines.end(), "|--------------[C, L Matrix]-------------------");
    ASSERT_NE(section, lines.end());
    // From the section header to the end of the text, every line starts with '|', so an IBIS
    // reader sees only comments and no matrix keyword.
    for (auto it = section; it != lines.end(); ++it) EXPECT_EQ(it->front(), '|') << *it;
    // Each total is printed with three decimals and a unit suffix: 0.5e-9 gives 0.500n and
    // 0.02e-12 gives 0.020p.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "| 1    A 0.500n"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "| 2    B 0.020p"), lines.end());
    // Unchecked: no section at all.
    const auto plain = IbisPackageTextLines({}, kDate);
    EXPECT_EQ(std::find(plain.begin(), plain.end(), "|--------------[C, L Matrix]-------------------"), plain.end());
}

TEST(PackageSubcircuit, PeripheralPortsAndPinBranches) {
    Dil(4);
    // PinCount, not the grid's row limit of 2, decides that three pins go into the subcircuit.
    Ibis().PinCount = 3;
    Pin(1, "1", "A", pkSignal);
    Pin(2, "2", "B", pkSignal);
    Pin(3, "3", "DQ0", pkSignal);
    std::string error;
    ASSERT_TRUE(BuildPackageSubcircuit({}, kDate, error)) << error;
    const std::vector<std::string> lines = Buffer();
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[0], "* " + kDate);
    EXPECT_EQ(lines[1], "* dil Subcircuit from IBIS file \"part.ibs\"");
    // The subcircuit is named after the file part.ibs, without its extension.
    EXPECT_EQ(lines[4], ".subckt part (");
    // Ports are the pins 1 to 3, then their outer nodes 1000 + n, then node 4, one past the pin
    // count, which every capacitor returns to.
    EXPECT_EQ(lines[6], "+1 2 3 1001 1002 1003  4)");
    // Worked for pin 3, signal DQ0: a name joins the kind letter, the signal and the pin number
    // (rDQ03). The resistor runs from 3 to inner node 2003, the capacitor from 2003 to node 4, and
    // the inductor from 2003 to outer node 1003.
    const std::vector<std::string> pin3 = {"* pin DQ0 in=3, out=1003", "rDQ03 3 2003 0.05", "cDQ03 2003 4 0.300p",
                                           "lDQ03 2003 1003 1.200n"};
    EXPECT_TRUE(std::search(lines.begin(), lines.end(), pin3.begin(), pin3.end()) != lines.end());
    // .ends is the second-to-last line, so exactly one more line follows it in the buffer.
    EXPECT_EQ(lines[lines.size() - 2], ".ends part");
    // The file name drops the folder, turns the space into an underscore and lowers the extension.
    EXPECT_EQ(PackageSubcircuitFileName("/some/folder/my part.CIR"), "my_part.cir");
}

TEST(PackageSubcircuit, SignalNamesAreMadeSafeAndNamesThatReadAlikeAreSeparated) {
    Dil(12);
    for (int n = 1; n <= 12; ++n) Pin(n, std::to_string(n), "P" + std::to_string(n), pkSignal);
    Ibis().PinGrid(1, 2, 1).SignalName = "s1";   // element "rs12" ...
    Ibis().PinGrid(1, 12, 1).SignalName = "S";   // ... and "rS12" read alike
    Ibis().PinGrid(1, 5, 1).SignalName = "D Q/0";
    std::string error;
    ASSERT_TRUE(BuildPackageSubcircuit({}, kDate, error)) << error;
    std::set<std::string> names;
    for (const std::string& l : Buffer()) {
        // Only element lines starting with r, c or l are checked. Upper-casing them makes the set
        // insertion fail on any two names that differ only in letter case.
        if (l.empty() || (l[0] != 'r' && l[0] != 'c' && l[0] != 'l')) continue;
        std::string name = l.substr(0, l.find(' '));
        std::transform(name.begin(), name.end(), name.begin(), ::toupper);
        EXPECT_TRUE(names.insert(name).second) << l;
    }
    const auto lines = Buffer();
    // Both colliding names get an underscore between signal and pin number: s1 with pin 2 becomes
    // rs1_2, and S with pin 12 becomes rS_12.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "rs1_2 2 2002 0.05"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "rS_12 12 2012 0.05"), lines.end());
    // In "D Q/0" the space becomes an underscore and the slash becomes 'b', giving rD_Qb0_5.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "rD_Qb0_5 5 2005 0.05"), lines.end());
}

TEST(PackageSubcircuit, GridPinsUseTheNodesTheirPortsName) {
    IbisState& s = Ibis();
    s.FileName = "grid.ibs";
    s.PackageType = pfBga;
    s.PinCount = 3;
    s.GridMaxColumn[1] = s.GridMaxRow[1] = 2;
    const char* signals[] = {"A", "B", "C"};
    for (int k = 0; k < 3; ++k) {
        IbisPinCell& c = s.PinGrid(1 + k / 2, 1 + k % 2, 1);
        c.PinType = pkSignal;
        c.SignalName = signals[k];
        c.PinR = 0.1;
    }
    s.PinGrid(2, 2, 1);  // stored, empty: no pin
    std::string error;
    ASSERT_TRUE(BuildPackageSubcircuit({}, kDate, error)) << error;
    const auto lines = Buffer();
    // Each grid pin takes three consecutive nodes from 2 upward: A uses 2, 3, 4, B 5, 6, 7 and C
    // 8, 9, 10. The port line lists the in and out nodes comma-separated, then common node 11.
    // Zero L and C still print as 0.000n and 0.000p.
    const std::vector<std::string> body = {"+2,4,5,7,8,10, 11)",
                                           "* Dump all R,L,C of all pins",
                                           "* pin A in=2, out=4",
                                           "rA2 2 3 0.10",
                                           "cA2 3 11 0.000p",
                                           "lA2 3 4 0.000n",
                                           "* pin B in=5, out=7",
                                           "rB5 5 6 0.10"};
    auto port = std::find(lines.begin(), lines.end(), body[0]);
    ASSERT_NE(port, lines.end());
    EXPECT_EQ(*(port - 1), "* Dump all R,L,C of all pins");
    EXPECT_TRUE(std::search(lines.begin(), lines.end(), body.begin() + 2, body.end()) != lines.end());
    // Pin C's inductor runs from its middle node 9 to its out node 10.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "lC8 9 10 0.000n"), lines.end());
}

TEST(PackageSubcircuit, WhatDoesNotFitIsRefusedWhole) {
    // 2500 grid pins need more than the 10000 lines of the buffer.
    IbisState& s = Ibis();
    s.PackageType = pfBga;
    s.GridMaxColumn[1] = s.GridMaxRow[1] = 50;
    for (int i = 1; i <= 50; ++i)
        for (int j = 1; j <= 50; ++j) s.PinGrid(i, j, 1).PinType = pkSignal;
    s.PinCount = 2500;
    // A line already in the buffer shows that the refusal empties it, rather than keeping the old
    // or a partial output.
    AddSpiTextLine("old");
    std::string error;
    EXPECT_FALSE(BuildPackageSubcircuit({}, kDate, error));
    EXPECT_EQ(error, SubcircuitTooLongText());
    EXPECT_EQ(SymbolTools().SubcircuitLineCount, 0);

    // More peripheral pins than a column holds: a message, no overrun.
    s = IbisState{};
    s.PackageType = pfQfp;
    s.PinCount = 257;
    EXPECT_FALSE(BuildPackageSubcircuit({}, kDate, error));
    EXPECT_EQ(error, TooManyPinsText(257));
    EXPECT_NO_THROW(IbisPackageTextLines({}, kDate));
}

TEST(PackageSymbol, PinsAndLeadframeLinesOfATwoRowPackage) {
    IbisState& s = Ibis();
    Dil(4);
    // The package has a 1 mm pitch, a 4 mm square body, a 2 mm cavity and a 0.6 mm die. The 80 by
    // 80 bounding box below means 20 units per millimetre.
    s.PackagePitch[1] = 0.001;
    s.PackageWidth = s.PackageHeight = 0.004;
    s.PackageCavity = 0.002;
    s.DieWidth[1] = s.DieHeight[1] = 0.0006;
    const int types[] = {pkSignal, pkPower, pkGround, pkNotConnected};
    for (int n = 1; n <= 4; ++n) {
        IbisPinCell& c = s.PinGrid(1, n, 1);
        c.PinType = types[n - 1];
        c.SignalName = "S" + std::to_string(n);
        c.PinName = std::to_string(n);
    }
    std::string text, error;
    ASSERT_TRUE(PackageSymbolText("pack", kDate, text, error)) << error;
    std::vector<std::string> lines;
    for (size_t a = 0, b; (b = text.find('\n', a)) != std::string::npos; a = b + 1) lines.push_back(text.substr(a, b - a));
    const std::vector<std::string> head = {"USER SYMBOL by Rudevi 2.9", "SYM  #pack",  "DATE " + kDate,
                                           "BB(0,0,80,80)",             "TITLE 0 0 #pack", "MODEL 3000",
                                           "VIS 2",                     "REC(0,0,0,0,g)", "LIG(0,0,80,0)"};
    EXPECT_TRUE(std::equal(head.begin(), head.end(), lines.begin()));
    // Pin 1 at (0, 1.5 mm) = (0, 30) units, a signal; its lead runs to the
    // cavity's left edge at (1, 1.75) mm, its bond wire on to the die.
    const std::vector<std::string> pin1 = {"PIN(0,30,1,20)S1", "LIG(0,30,20,35,S1_1)", "LIG(20,35,34,39,S1_1)"};
    // The bond wire ends at (34, 39), which is 1.7 mm from the left: the left edge of the 0.6 mm
    // die centred in the 4 mm body.
    EXPECT_TRUE(std::search(lines.begin(), lines.end(), pin1.begin(), pin1.end()) != lines.end());
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("PIN(", 0) == 0; }), 4);
    // Outline 4, leads 4, bond wires 3 (none for the not-connected pin).
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("LIG(", 0) == 0; }), 11);
    // Pin 4, the not-connected one, sits on the right edge at pin 1's height. Its last two fields
    // are 0 where pin 1 has 1 and 20.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "PIN(80,30,0,0)S4"), lines.end());
    EXPECT_EQ(lines.back(), "FSYM");

    TestFolder folder("pack_symbol");
    ASSERT_TRUE(WritePackageSymbolFile("pack.SYM", "pack", kDate, error));
    EXPECT_EQ(TestFolder::Read("pack.SYM"), text);
}

TEST(HiddenKeywords, WhatIsDumpedReadsBackAsWritten) {
    IbisState& s = Ibis();
    s.DieWidth[1] = 0.0021, s.DieHeight[1] = 0.0019, s.DieThickness[1] = 0.0003, s.DieXStart[1] = 0.0011;
    s.DieYStart[1] = 0.0012, s.DieAltitude[1] = 0.00005, s.LeadAltitude[1] = 0.0004, s.PackagePitch[1] = 0.0008;
    s.PackageCavity = 0.005, s.PackageWidth = 0.012, s.PackageHeight = 0.014, s.BallRadius[1] = 0.00025;
    const IbisState before = s;
    // There is one line per dimension, twelve in all, each value written with an engineering
    // suffix: a width of 0.012 prints as 12.000m.
    const std::vector<std::string> lines = HiddenKeywordLines();
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[9], "|pack_width = 12.000m");

    TestFolder folder("hidden_keywords");
    // The hidden lines go between [Package Model] and [Pin] of an otherwise minimal file with four
    // pins.
    std::string text = "[IBIS Ver] 3.2\n[Component] X\n[Package Model] qfp\n";
    for (const std::string& l : lines) text += l + "\n";
    text += "[Pin] signal model\n1 A io\n2 B io\n3 C io\n4 D io\n[Model] io\nModel_type I/O\n[End]\n";
    const std::string path = folder.Write("back.ibs", text);
    // Clearing the state means every value checked below can only have come from reading the file.
    s = IbisState{};
    IbisDocument doc;
    ResetIbisData(doc);
    ASSERT_TRUE(ImportIbisCommand(path, doc));
    const IbisState& a = Ibis();
    const double pairs[][2] = {{a.DieWidth[1], before.DieWidth[1]},       {a.DieHeight[1], before.DieHeight[1]},
                               {a.DieThickness[1], before.DieThickness[1]}, {a.DieXStart[1], before.DieXStart[1]},
                               {a.DieYStart[1], before.DieYStart[1]},     {a.DieAltitude[1], before.DieAltitude[1]},
                               {a.LeadAltitude[1], before.LeadAltitude[1]}, {a.PackagePitch[1], before.PackagePitch[1]},
                               {a.PackageCavity, before.PackageCavity},   {a.PackageWidth, before.PackageWidth},
                               {a.PackageHeight, before.PackageHeight},   {a.BallRadius[1], before.BallRadius[1]}};
    // The pairs follow the dump's line order, as index 9 with pack_width shows, so each failure
    // names the line that was read back.
    for (size_t k = 0; k < std::size(pairs); ++k) EXPECT_NEAR(pairs[k][0], pairs[k][1], 1e-12) << lines[k];
}

}  // namespace
