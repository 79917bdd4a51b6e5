// Sub-circuit symbols from SPICE libraries: reading libraries as makers publish
// them, the view rewrites, the symbol geometry, coupling statements and the exact
// symbol file.
#include "mainwindow/subckt_from_lib.h"

#include "../schematic/schematic_fixture.h"
#include "schematic/schematic_file.h"
#include "schematic/symbol_kinds.h"
#include "util/errors.h"
#include "util/text_words.h"

#include <sstream>

namespace {

std::vector<std::string> Lines(const std::string& text) { return SplitTextLines(text); }

// Ends every element with '|', so an empty list gives "" and every expected string carries a
// trailing '|'.
std::string Join(const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& l : v) s += l + "|";
    return s;
}

// A library as semiconductor makers write them: a banner of comments, mixed
// case keywords, parameters on the header line and on continuation lines,
// terminals continued on a "+" line, inline comments, a nested call with
// parameters, CRLF line ends and blank lines.
const char* const VendorLibrary =
    "*****************************************\r\n"
    "* ACME Semiconductor - SPICE models\r\n"
    "* Rev 3.1\r\n"
    "*****************************************\r\n"
    "\r\n"
    ".SUBCKT OPA1 inp inm out vcc vee PARAMS: GAIN=1E5\r\n"
    "Rin inp inm 1MEG ; input resistance\r\n"
    "E1 int 0 inp inm {GAIN}\r\n"
    "Xout int out vcc vee Stage2 PARAMS: ROUT=75\r\n"
    ".ENDS OPA1\r\n"
    ".subckt stage2 in out\r\n"
    "+ vp vn\r\n"
    "+ ROUT=50\r\n"
    "R1 in out {ROUT}\r\n"
    "Xc out vn clampd\r\n"
    ".ends\r\n"
    ".Subckt ClampD a k\r\n"
    "D1 a k DMOD\r\n"
    ".model DMOD D(IS=1e-14)\r\n"
    ".Ends ClampD\r\n";

TEST(SubcktFromLibTest, VendorLibraryGivesOneEntryPerSubcircuit) {
    const SpiceLibrary lib = ReadSpiceLibraryLines(Lines(VendorLibrary));
    ASSERT_EQ(lib.Subcircuits.size(), 3u);
    struct Expect {
        std::string name;
        int pads, params, firstLine, lineCount;
        std::string calls;
    };
    const Expect expect[] = {
        {"OPA1", 5, 1, 5, 5, "Stage2|"},
        {"stage2", 4, 1, 10, 6, "clampd|"},
        {"ClampD", 2, 0, 16, 4, ""},
    };
    // Subcircuits is indexed from 0, while the Return... accessors take k counted from 1.
    for (int k = 1; k <= 3; ++k) {
        const Expect& e = expect[k - 1];
        const SubModelFound& s = lib.Subcircuits[size_t(k - 1)];
        EXPECT_EQ(ReturnNameSubCircuit(lib, k), e.name);
        EXPECT_EQ(ReturnNbIOPadSubCircuit(lib, k), e.pads) << e.name;
        EXPECT_EQ(s.NbParamInSub, e.params) << e.name;
        EXPECT_EQ(s.FirstLine, e.firstLine) << e.name;
        EXPECT_EQ(s.LineCount, e.lineCount) << e.name;
        std::string calls;
        for (const ModelCalledType& c : s.ModelCalled) calls += c.Name + "|";
        EXPECT_EQ(calls, e.calls) << e.name;
    }
    // A pad number past the pad count gives an empty name, and a sub-circuit number past the count
    // gives 0 pads.
    EXPECT_EQ(ReturnNameIOPadSubCircuit(lib, 2, 4), "vn");
    EXPECT_EQ(ReturnNameIOPadSubCircuit(lib, 2, 5), "");
    EXPECT_EQ(ReturnNbIOPadSubCircuit(lib, 4), 0);
    EXPECT_EQ(lib.View[4], "*");  // a blank line is shown as "*"
    // The terminals continued on "+ vp vn", then the parameters with their keyword.
    EXPECT_EQ(lib.View[11], "+ vp vn PARAMS:");
    // Only parameters written on call lines reach the pile: ROUT=75 from the Xout call, but not
    // GAIN=1E5 or stage2's own ROUT=50.
    EXPECT_EQ(lib.ParamPile, std::vector<std::string>{"ROUT=75"});
    EXPECT_TRUE(lib.Reports.empty()) << Join(lib.Reports);
}

TEST(SubcktFromLibTest, ReaderRulesAndViewRewrites) {
    struct Case {
        const char* what;
        std::string text;
        std::string names;     // the sub-circuits found
        std::string view;      // the view, lines joined by '|'
        std::string pile;      // the parameter pile
    };
    const Case cases[] = {
        {"a header with a name only is no sub-circuit", ".SUBCKT lonely\nR1 a b 1\n.ENDS\n", "", ".SUBCKT lonely|R1 a b 1|.ENDS|", ""},
        {"an end line right before the next header", ".subckt a 1 2\n.ends\n.subckt b 1 2\n.ends\n", "a|b|",
         ".subckt a 1 2|.ends|.subckt b 1 2|.ends|", ""},
        {"parameters on the first continuation line get the keyword on the header line",
         ".SUBCKT p 1 2\n+ W=1 L=2\nR1 1 2 {W}\n.ENDS\n", "p|", ".SUBCKT p 1 2 PARAMS:|+ W=1 L=2|R1 1 2 {W}|.ENDS|", ""},
        {"a call with a braced parameter is split around the keyword",
         ".subckt t a b\nX1 a b mod {R}\n.ends\n", "t|", ".subckt t a b|X1 a b mod  PARAMS:|+{R} |.ends|", "{R}|"},
        {"a call ending with a plain name=value names the word before it",
         ".subckt t a b\nX1 a b mod R=5\n+ C=1\n.ends\n", "t|", ".subckt t a b|X1 a b mod  PARAMS:|+R=5 |+ C=1|.ends|",
         "R=5|C=1|"},
        {"a call with its keyword passes the words after it",
         ".subckt t a b\nX1 a b mod PARAMS: R=5\n.ends\n", "t|", ".subckt t a b|X1 a b mod PARAMS: R=5|.ends|", "R=5|"},
        {"CRLF, tabs and lower case", ".subckt\tq\ta b\r\nr1 a b 1\r\n.ends\r\n", "q|", ".subckt\tq\ta b|r1 a b 1|.ends|", ""},
    };
    // When a call's parameters lack the keyword, the view splits the line. The part up to the
    // called name gets " PARAMS:" after a double blank, and the parameters move to a "+" line of
    // their own. The pile takes every parameter word, including those on later "+" lines, such as
    // C=1.
    for (const Case& c : cases) {
        const SpiceLibrary lib = ReadSpiceLibraryLines(Lines(c.text));
        std::string names;
        for (const SubModelFound& s : lib.Subcircuits) names += s.Name + "|";
        EXPECT_EQ(names, c.names) << c.what;
        EXPECT_EQ(Join(lib.View), c.view) << c.what;
        EXPECT_EQ(Join(lib.ParamPile), c.pile) << c.what;
    }
    // Two call lines of different sub-circuits record both; a repeated one once.
    const SpiceLibrary two = ReadSpiceLibraryLines(Lines(".subckt t a b\nX1 a b m1\nX2 a b m2\nX3 b a m1\n.ends\n"));
    // The list keeps the order of first calls, so m2 stays at index 1 after the repeated m1 is
    // skipped.
    ASSERT_EQ(two.Subcircuits[0].ModelCalled.size(), 2u);
    EXPECT_EQ(two.Subcircuits[0].ModelCalled[1].Name, "m2");
    // A sub-circuit the file leaves unfinished is reported and left out.
    const SpiceLibrary cut = ReadSpiceLibraryLines(Lines(".subckt ok a b\n.ends\n.subckt cut a b\nR1 a b 1\n"));
    // The earlier "ok" is kept, so an unfinished sub-circuit costs only itself, and the single
    // report carries its name.
    EXPECT_EQ(cut.Subcircuits.size(), 1u);
    ASSERT_EQ(cut.Reports.size(), 1u);
    EXPECT_NE(cut.Reports[0].find("cut"), std::string::npos);
}

TEST(SubcktFromLibTest, CalledNameOfACallLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"X1 a b mod", "mod"},          {"X1 a b mod PARAMS:", "mod"}, {"x1 a b mod params", "mod"},
        {"X1 a b mod {R} {C}", "mod"},  {"X1 a b mod R=1", "mod"},     {"X1 {R}", ""},
        {"X1 a b mod ; comment", "mod"},
    };
    // The called name is the last plain word before any "PARAMS:" or "params" keyword, braced
    // value, name=value pair or ';' comment. "X1 {R}" has no such word and gives "".
    for (const auto& [line, name] : cases) EXPECT_EQ(ExtractSubCircuitModelFromXCall(line), name) << line;
}

TEST(SubcktFromLibTest, CouplingStatements) {
    struct Case {
        const char* in;
        bool represented;
        std::string out;
    };
    // n inductors give n(n-1)/2 pair statements named K1_1, K1_2 and so on, in the order L1-L2,
    // L1-L3, ..., so 4 give 6 and 3 give 3. Two inductors keep the statement as written, and one
    // inductor gives nothing.
    const Case cases[] = {
        {"K1 L1 L2 0.9", true, "K1 L1 L2 0.9|"},
        {"K1 L1 L2 L3 L4 0.9", true,
         "K1_1 L1 L2 0.9|K1_2 L1 L3 0.9|K1_3 L1 L4 0.9|K1_4 L2 L3 0.9|K1_5 L2 L4 0.9|K1_6 L3 L4 0.9|"},
        {"K2 La Lb Lc 1", true, "K2_1 La Lb 1|K2_2 La Lc 1|K2_3 Lb Lc 1|"},
        {"K3 L1 0.5", false, ""},
    };
    for (const Case& c : cases) {
        // The flag starts at the opposite of the expected value, so each case proves the function
        // sets it rather than leaving it alone.
        bool represented = !c.represented;
        EXPECT_EQ(Join(CorrectMultipleMutualCouplingLTSPICE(c.in, represented)), c.out) << c.in;
        EXPECT_EQ(represented, c.represented) << c.in;
    }
}

// Up to MaxCoupledInductors every pair is written; a coupling of more is left
// out and reported with the limit, so a statement naming thousands of inductors
// gives a symbol text of the library's own size.
TEST(SubcktFromLibTest, CouplingOfManyInductorsIsBounded) {
    // Builds "K1 L1 L2 ... Ln 0.9", a coupling of n inductors with factor 0.9.
    auto statement = [](int n) {
        std::string s = "K1";
        for (int i = 1; i <= n; ++i) s += " L" + std::to_string(i);
        return s + " 0.9";
    };
    bool represented = false;
    // At the limit every pair is written; one inductor more gives no lines at all and clears the
    // flag.
    EXPECT_EQ(CorrectMultipleMutualCouplingLTSPICE(statement(MaxCoupledInductors), represented).size(),
              static_cast<size_t>(MaxCoupledInductors * (MaxCoupledInductors - 1) / 2));
    EXPECT_TRUE(represented);
    EXPECT_TRUE(CorrectMultipleMutualCouplingLTSPICE(statement(MaxCoupledInductors + 1), represented).empty());
    EXPECT_FALSE(represented);

    // 3000 inductors would need 3000 × 2999 / 2 = 4,498,500 pair statements. A text that stays
    // under twice the library's size shows that none were written.
    std::string lib = ".SUBCKT T a b\n";
    for (int i = 1; i <= 3000; ++i) lib += "L" + std::to_string(i) + " a b 1u\n";
    lib += "K1";
    // Every tenth inductor starts a "+" continuation line, so K1 spans 301 lines. A report that
    // begins "K1 L1 L2 " shows the lines are joined into one statement before the count is taken.
    for (int i = 1; i <= 3000; ++i) lib += (i % 10 == 1 ? "\n+ L" : " L") + std::to_string(i);
    lib += " 0.99\n.ENDS\n";
    std::vector<std::string> reports;
    const std::string text = SubcircuitSymbolText(ReadSpiceLibraryLines(Lines(lib)), 1, 2, PadDesign::LeftRight, reports);
    EXPECT_LT(text.size(), 2 * lib.size());
    EXPECT_EQ(text.find("K1"), std::string::npos);
    ASSERT_EQ(reports.size(), 1u);
    // The report quotes the limit and the count, 64 and 3000. It also shows the statement cut
    // short, since the whole report stays under 200 characters.
    EXPECT_EQ(reports[0].rfind("coupling statement left out (more than 64 inductors: 3000): K1 L1 L2 ", 0), 0u)
        << reports[0];
    EXPECT_LT(reports[0].size(), 200u);
}

TEST(SubcktFromLibTest, SymbolGeometryOfTheThreeDesigns) {
    // One sub-circuit with five pads, a to e. The pad count passed to SymbolContourLines decides
    // how many pins are drawn.
    const SpiceLibrary lib = ReadSpiceLibraryLines(Lines(".subckt s a b c d e\n.ends\n"));
    // In the left-right design the left side takes the larger half: a and b at y 5 and 15, with c
    // on the right. Pins are 10 apart starting 5 in, leads are 5 long, and the body spans x 5 to
    // 25 over the full height.
    EXPECT_EQ(Join(SymbolContourLines(lib, 1, 3, PadDesign::LeftRight)),
              "BB(0,0,30,20)|TITLE 10 -2  #s|MODEL 3000|REC(5,5,30,10)|VIS 3|PIN(0,5,1.0,1.0)a|PIN(0,15,1.0,1.0)b|"
              "PIN(30,5,1.0,1.0)c|LIG(0,5,5,5)|LIG(0,15,5,15)|LIG(25,5,30,5)|LIG(5,0,5,20)|LIG(5,20,25,20)|"
              "LIG(25,0,25,20)|LIG(5,0,25,0)|");
    // The top-bottom design is the same drawing with x and y swapped: a and b along the top, c at
    // the bottom at y 30, and the body from y 5 to 25.
    EXPECT_EQ(Join(SymbolContourLines(lib, 1, 3, PadDesign::TopBottom)),
              "BB(0,0,20,30)|TITLE 10 -2  #s|MODEL 3000|REC(5,5,30,10)|VIS 3|PIN(5,0,1.0,1.0)a|PIN(15,0,1.0,1.0)b|"
              "PIN(5,30,1.0,1.0)c|LIG(5,0,5,5)|LIG(15,0,15,5)|LIG(5,25,5,30)|LIG(0,5,0,25)|LIG(0,25,20,25)|"
              "LIG(20,25,20,5)|LIG(20,5,0,5)|");
    // Five pads on four sides: two left, one bottom, one right, one top; a sixth has no name.
    EXPECT_EQ(Join(SymbolContourLines(lib, 1, 6, PadDesign::FourSides)),
              "BB(0,0,30,30)|TITLE 10 -2  #s|MODEL 3000|REC(5,5,30,10)|VIS 3|PIN(0,10,1.0,1.0)a|PIN(0,20,1.0,1.0)b|"
              "PIN(10,30,1.0,1.0)c|PIN(20,30,1.0,1.0)d|PIN(30,10,1.0,1.0)e|PIN(10,0,1.0,1.0)|LIG(0,10,5,10)|"
              "LIG(0,20,5,20)|LIG(10,25,10,30)|LIG(20,25,20,30)|LIG(25,10,30,10)|LIG(10,0,10,5)|LIG(5,5,5,25)|"
              "LIG(5,25,25,25)|LIG(25,25,25,5)|LIG(25,5,5,5)|");
    // Five pads on four sides fit a box 20 wide and 30 tall, where six pads needed 30 by 30.
    EXPECT_EQ(SymbolContourLines(lib, 1, 5, PadDesign::FourSides)[0], "BB(0,0,20,30)");
}

class SubcktSymbolFileTest : public SchematicTest {};

// The library sub-circuit with everything it calls, directly or through
// another sub-circuit, defined inside it; couplings split; a call the library
// does not define reported.
TEST_F(SubcktSymbolFileTest, LibrarySubcircuitGivesTheExactSymbolFile) {
    // The appended XFMR holds a three-inductor coupling whose factor sits on a "+" line, a
    // coupling that names a single inductor, and a call to a sub-circuit the file never defines.
    const std::string libFile = WriteFile("acme.lib", std::string(VendorLibrary) +
                                                          ".SUBCKT XFMR p1 p2 s1 s2\n"
                                                          "L1 p1 p2 1u\nL2 s1 s2 1u\nL3 s1 0 1u\n"
                                                          "K1 L1 L2 L3\n+ 0.99\n"
                                                          "K9 L1 0.5\n"
                                                          "Xm p1 0 missing\n"
                                                          ".ENDS\n");
    const SpiceLibrary lib = ReadLibFileAndExtractSubckt(libFile);
    ASSERT_EQ(lib.Subcircuits.size(), 4u);
    const std::string sym = JoinPath(Dir(), "opa1.sym");
    std::vector<std::string> reports;
    // Five pads in the left-right design put inp, inm and out on the left and vcc and vee on the
    // right, in a 30 by 30 box.
    WriteSubInSymFile(lib, 1, ReturnNbIOPadSubCircuit(lib, 1), PadDesign::LeftRight, sym, reports);
    // The SPI text copies OPA1 without its end line. It then adds each called sub-circuit after a
    // "*" line and a "*Definition of" line that uses the name as called. This includes clampd,
    // which is reached only through stage2. OPA1's ".ENDS" comes last, so all of them sit inside
    // it. Stage2's lines come from the rewritten view, with "PARAMS:" added.
    EXPECT_EQ(ReadBytes(sym),
              "USER SYMBOL by Rudevi 2.9\n"
              "DATE 01/02/2024 10:20:30\n"
              "SYM  #OPA1\n"
              "BB(0,0,30,30)\n"
              "TITLE 10 -2  #OPA1\n"
              "MODEL 3000\n"
              "REC(5,5,30,10)\n"
              "VIS 3\n"
              "PIN(0,5,1.0,1.0)inp\n"
              "PIN(0,15,1.0,1.0)inm\n"
              "PIN(0,25,1.0,1.0)out\n"
              "PIN(30,5,1.0,1.0)vcc\n"
              "PIN(30,15,1.0,1.0)vee\n"
              "LIG(0,5,5,5)\n"
              "LIG(0,15,5,15)\n"
              "LIG(0,25,5,25)\n"
              "LIG(25,5,30,5)\n"
              "LIG(25,15,30,15)\n"
              "LIG(5,0,5,30)\n"
              "LIG(5,30,25,30)\n"
              "LIG(25,0,25,30)\n"
              "LIG(5,0,25,0)\n"
              "SPI *\n"
              "SPI .SUBCKT OPA1 inp inm out vcc vee PARAMS: GAIN=1E5\n"
              "SPI Rin inp inm 1MEG ; input resistance\n"
              "SPI E1 int 0 inp inm {GAIN}\n"
              "SPI Xout int out vcc vee Stage2 PARAMS: ROUT=75\n"
              "SPI *\n"
              "SPI *Definition of Stage2\n"
              "SPI .subckt stage2 in out\n"
              "SPI + vp vn PARAMS:\n"
              "SPI + ROUT=50\n"
              "SPI R1 in out {ROUT}\n"
              "SPI Xc out vn clampd\n"
              "SPI .ends\n"
              "SPI *\n"
              "SPI *Definition of clampd\n"
              "SPI .Subckt ClampD a k\n"
              "SPI D1 a k DMOD\n"
              "SPI .model DMOD D(IS=1e-14)\n"
              "SPI .Ends ClampD\n"
              "SPI .ENDS OPA1\n"
              "FSYM\n");
    EXPECT_TRUE(reports.empty());

    // The transformer: three coupled inductors become three pairs; the coupling
    // naming one inductor and the undefined call are reported.
    const std::string xf = JoinPath(Dir(), "xfmr.sym");
    // The same reports vector is reused, and it was empty after the first call, so both entries
    // come from XFMR. The undefined call still gets its "*Definition of missing" line, with no
    // body before the end line.
    WriteSubInSymFile(lib, 4, 4, PadDesign::FourSides, xf, reports);
    const std::string text = ReadBytes(xf);
    EXPECT_NE(text.find("SPI K1_1 L1 L2 0.99\nSPI K1_2 L1 L3 0.99\nSPI K1_3 L2 L3 0.99\nSPI Xm p1 0 missing\n"
                        "SPI *\nSPI *Definition of missing\nSPI .ENDS\nFSYM\n"),
              std::string::npos)
        << text;
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_NE(reports[0].find("K9"), std::string::npos);
    EXPECT_NE(reports[1].find("missing"), std::string::npos);

    // The file reads back as a symbol of kind 3000 with its five pins.
    ParseSchematicFile(sym, rmOpen);
    // The read symbol is the only one in the schematic, so it is number 1.
    ASSERT_EQ(Sch().SymbolCount, 1);
    EXPECT_EQ(Sch().Symbols[1].Kind, skUserSubcircuit);
    EXPECT_EQ(Sch().Symbols[1].PinCount, 5);
    EXPECT_EQ(Sch().Symbols[1].Title, "OPA1");

    // A library file that does not exist throws InOutError instead of giving an empty library.
    EXPECT_THROW(ReadLibFileAndExtractSubckt(JoinPath(Dir(), "none.lib")), InOutError);
}

TEST_F(SubcktSymbolFileTest, LibraryReferenceAndTemporaryFile) {
    std::int32_t err = 0;
    AddText(0, 0, ".library x", err);
    AddText(0, 10, ".LIB models/acme.lib", err);
    AddText(0, 20, ".lib other.lib", err);
    // ".library" is not taken as a reference. The first ".lib" or ".LIB" text is, so
    // models/acme.lib wins over the later other.lib.
    EXPECT_EQ(FindLibReference(), "models/acme.lib");
    const std::string temp = TemporarySymbolFileName();
    EXPECT_EQ(ExtractDirPart(temp), ExtractDirPart(std::filesystem::temp_directory_path().string() + "/"));
}

}  // namespace
