/*
 * Tests the netlist writer end to end through the shared fixture, which supplies the target name
 * "example", a fixed creation stamp, the message boxes and status panes in ui, and the file
 * directory Dir(). Most tests reset the schematic and the SPICE globals, place symbols or texts,
 * then call a writer entry point. They compare the returned NetlistResult with the file on disk,
 * the boxes and status shown, and the options stored back. The remaining tests call the writer's
 * helpers directly: the copied-text filter, the include-line parser, the parameter formatter and
 * the print-line splitter.
 */
#include "netlist_fixture.h"

#include "schematic/messages.h"
#include "schematic/symbol_kinds.h"
#include "spice/netlist/netlist_control.h"

namespace {

using Lines = std::vector<std::string>;

// The four comment lines that open every netlist written in the fixture: the target's file name,
// the software line and the fixed creation stamp, then a lone "*".
const Lines kHeader = {"* File name: example.txt", "* Software version: Rudevi 2.9", "* Created 01/02/2024 10:20:30",
                       "*"};

// Takes a by value, so kHeader and the other inputs stay untouched and the appended copy is
// returned; Concat(Concat(kHeader, common), body) gives header, then common part, then dialect
// body.
Lines Concat(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(NetlistTest, EmptySchematicInBothDialects) {
    struct Case {
        const char* simulator;
        NetlistDialect dialect;
        Lines body;
        const char* analysis;  // the analysis text the window shows afterwards
        std::string warning;   // the warning of the run; empty when none
    };
    // Lines an empty schematic writes between the header and the analysis in all three cases:
    // empty source and active-device sections, then the temperature line.
    const Lines common = {"*", "* Voltage and current sources", "*", "* Active devices", "*", "*", ".TEMP 25.0"};
    // WinSPICE keeps a print line with no signals, redirected to example.txt; Ngspice drops that
    // line and sets EmptyPrintWarning; LTspice writes a four-field .TRAN, a .raw dump name and an
    // empty .save instead of a control block.
    const std::vector<Case> cases = {
        {"WinSPICE", NetlistDialect::Spice,
         {".TRAN 0.1ns 500ns", "* Dump time and volts in \"example.txt\"", ".control", "run", "* Name and node number",
          "*", "set nobreak", "set width=512", "print        >example.txt", "echo **********************",
          "echo Simulation completed", "echo **********************", ".endc", ".END"},
         ".TRAN 0.1ns 500ns", ""},
        // ngspice would print an empty file: nothing is printed and the user is warned.
        {"Ngspice", NetlistDialect::Spice,
         {".TRAN 0.1ns 500ns", "* Dump time and volts in \"example.txt\"", ".control", "run", "* Name and node number",
          "*", "set nobreak", "set width=512", "echo **********************", "echo Simulation completed",
          "echo **********************", ".endc", ".END"},
         ".TRAN 0.1ns 500ns", EmptyPrintWarning},
        {"LTSPICE", NetlistDialect::LTspice,
         {".TRAN 0.1ns 500ns 0 0.1ns", "* Dump time and volts in \"example.raw\"", ".save       ", ".END"},
         ".TRAN 0.1ns 500ns 0 0.1ns", ""},
    };
    // Only the SPICE globals are reset between cases, so the simulator name of one case does not
    // carry into the next; the schematic stays as empty as the fixture left it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.simulator);
        ResetSpiceGlobals();
        SimSettings().SimulatorName = c.simulator;
        const NetlistResult r = Write(c.dialect);
        ASSERT_TRUE(r.Written) << r.Refusal;
        EXPECT_EQ(r.FileName, "example.cir");
        // Reading the file back line by line and byte for byte checks both the layout and that
        // r.Text is exactly what reached the disk.
        EXPECT_EQ(LinesOf(ReadBytes(JoinPath(Dir(), "example.cir"))), Concat(Concat(kHeader, common), c.body));
        EXPECT_EQ(ReadBytes(JoinPath(Dir(), "example.cir")), r.Text);
        // Ngspice, for example, gives "File \"example.cir\" created. Warning: " followed by
        // EmptyPrintWarning; the two cases without a warning give the bare sentence.
        EXPECT_EQ(r.Status, "File \"example.cir\" created" + (c.warning.empty() ? "" : ". Warning: " + c.warning));
        EXPECT_EQ(ui.status[0].back(), r.Status);
        EXPECT_EQ(r.LibraryStatus, 0);
        EXPECT_EQ(r.AnalysisKind, akTransient);
        // The analysis stored back is the written form, so the LTspice case leaves ".TRAN 0.1ns
        // 500ns 0 0.1ns" in the options.
        EXPECT_EQ(Spice().Options.Analysis, c.analysis);
        EXPECT_EQ(Sch().AnalysisKind, akTransient);
        EXPECT_EQ(LastNetlistResult().Text, r.Text);
        // The box is cleared after it is checked, so the next case's empty-box expectation sees
        // only its own run.
        if (c.warning.empty()) {
            EXPECT_TRUE(ui.boxes.empty());
        } else {
            ASSERT_EQ(ui.boxes.size(), 1u);
            EXPECT_EQ(ui.boxes[0].text, c.warning);
            ui.boxes.clear();
        }
    }
}

// Source lines of every form, in the dialect given.
TEST_F(NetlistTest, SourceForms) {
    struct Case {
        const char* name;
        std::vector<SymbolSpec> symbols;
        NetlistDialect dialect;
        Lines expected;
    };
    const auto spice = NetlistDialect::Spice;
    const auto lt = NetlistDialect::LTspice;
    // Worked forms: alim is the second supply, so it is written Vdd2 and, with no value, takes
    // 1.5; a sine frequency "100" is written 100E6; a pulse delay "Tdel" becomes {Tdel} and "1"
    // becomes 1n; src gains the V prefix. Property 9 picks the waveform, and its values differ by
    // kind: for a voltage source 1 is pulse, 2 sine and 3 PWL; for a current source 1 is pulse, 2
    // PWL and 3 sine. The multipliers are numbered B1 and B2 in placement order, the light writes
    // no line, and the button pulses widen with their index.
    const std::vector<Case> cases = {
        {"supplies count every supply; an empty value takes the technology's",
         {{skSupply, "VDD1", {4}, {{1, "3.3"}}}, {skSupply, "alim", {5}, {}}},
         spice,
         {"VDD1 4 0 DC 3.3", "Vdd2 5 0 DC 1.5"}},
        {"supply value that is a parameter", {{skSupply, "vcc", {2}, {{1, " vsup "}}}}, spice, {"vcc 2 0 DC {vsup}"}},
        {"voltage source, sine",
         {{skVoltageSource, "V1", {3, 0},
           {{1, "1"}, {2, "1"}, {3, "0"}, {9, "2"}, {4, "0"}, {5, "1"}, {6, "100"}, {7, "0"}, {8, "0"}}}},
         spice,
         {"V1 3 0 DC 1 AC 1 0 SIN(0 1  100E6  0n 0)"}},
        {"voltage source, pulse with a parameter delay; the prefix is added",
         {{skVoltageSource, "src", {1, 0},
           {{1, "1"}, {2, "0"}, {3, "0"}, {9, "1"}, {10, "0"}, {4, "Tdel"}, {5, "1"}, {6, "1"}, {7, "5"}, {8, "10"}}}},
         spice,
         {"Vsrc 1 0 DC 1 AC 0 0 PULSE(0 1 {Tdel} 1n  1n  5n  10n)"}},
        {"voltage source, pulse period as a parameter",
         {{skVoltageSource, "V2", {1, 2},
           {{1, "2"}, {2, "0"}, {3, "0"}, {9, "1"}, {10, "0"}, {4, "0"}, {5, "1"}, {6, "1"}, {7, "5"}, {8, "per"}}}},
         spice,
         {"V2 1 2 DC 2 AC 0 0 PULSE(0 2 0n  1n  1n  5n  {per})"}},
        {"voltage source, DC and AC only for selector 0, 4 and any other text",
         {{skVoltageSource, "V1", {1, 0}, {{1, "1"}, {2, "1"}, {3, "90"}, {9, "0"}}},
          {skVoltageSource, "V2", {2, 0}, {{1, "1"}, {2, "1"}, {3, "90"}, {9, "4"}}},
          {skVoltageSource, "V3", {3, 0}, {{1, "1"}, {2, "1"}, {3, "90"}, {9, "x"}}}},
         spice,
         {"V1 1 0 DC 1 AC 1 90", "V2 2 0 DC 1 AC 1 90", "V3 3 0 DC 1 AC 1 90"}},
        {"voltage source AC magnitude: braces in WinSPICE, as stored in LTspice",
         {{skVoltageSource, "V1", {1, 0}, {{1, "0"}, {2, "amp"}, {3, "ph"}, {9, "0"}}}},
         spice,
         {"V1 1 0 DC 0 AC {amp} {ph}"}},
        {"", {{skVoltageSource, "V1", {1, 0}, {{1, "0"}, {2, "amp"}, {3, "ph"}, {9, "0"}}}}, lt,
         {"V1 1 0 DC 0 AC amp {ph}"}},
        {"current source, pulse; a single-blank phase writes 0; the prefix is always added",
         {{skCurrentSource, "I1", {2, 0},
           {{3, "0"}, {2, "1"}, {11, " "}, {9, "1"}, {1, "1"}, {4, "0"}, {5, "1"}, {6, "1"}, {7, "5"}, {8, "10"}}}},
         spice,
         {"II1 2 0 DC 0 AC 1 0 PULSE(0 1 0n  1n  1n  5n  10n)"}},
        {"current source, sine with a phase",
         {{skCurrentSource, "I2", {2, 0},
           {{3, "0"}, {2, "1"}, {11, "90"}, {9, "3"}, {1, "1"}, {8, "100"}, {4, "0"}, {5, "0"}}}},
         spice,
         {"II2 2 0 DC 0 AC 1 90 SIN(0 1 100E6  0n  0)"}},
        {"current source, DC and AC only", {{skCurrentSource, "x", {1, 2}, {{3, "1m"}, {2, "0"}, {9, "4"}}}}, spice,
         {"Ix 1 2 DC 1m AC 0 0"}},
        {"operational amplifier, multiplier, light",
         {{skOpAmp, "A1", {1, 2, 3}, {{1, "1e5"}}},
          {skMultiplier, "M", {1, 2, 4}, {}},
          {skLight, "L", {6}, {}},
          {skMultiplier, "M2", {4, 5, 6}, {}}},
         spice,
         {"EA1 3 0 1 2 1e5", "B1 4 0 V=V(1)*V(2)", "B2 6 0 V=V(4)*V(5)"}},
        {"push buttons in WinSPICE",
         {{skButton, "b", {4}, {}}, {skButton, "c", {5}, {}}},
         spice,
         {"VBTN1 4 0 DC 0 PULSE(0 1.5 1.00N 0.1N 0.1N 1.00N 3.00N )",
          "VBTN2 5 0 DC 0 PULSE(0 1.5 2.00N 0.1N 0.1N 2.00N 5.00N )"}},
        {"no push button in LTspice", {{skButton, "b", {4}, {}}}, lt, {}},
        {"controlled sources",
         {{skVcvs, "gain", {1, 2, 3, 4}, {{1, "10"}}}, {skVcis, "G1", {1, 2, 3}, {{1, "gm"}}}},
         spice,
         {"Egain 3 4 1 2 10", "G1 3 0 1 2 {gm}"}},
        {"behavioural sources",
         {{skBElement, "Bx", {7, 1, 5, 0}, {{1, "V=%1*2"}}},
          {skBElement, "cur", {1, 2, 3, 4}, {{1, "I=V(%1,%2)/%9"}}},
          {skBElement, "B3", {1, 2, 3, 4}, {{1, "V=5%"}}}},
         spice,
         {"Bx 5 0 V=7*2", "Bcur 3 4 I=V(1,2)/", "B3 3 4 V=5"}},
    };
    // InitSchematicUnit clears the previous case's symbols, and SourceLines keeps only the source
    // section, so each case compares just the lines its own symbols produce.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InitSchematicUnit();
        ResetSpiceGlobals();
        PlaceAll(c.symbols);
        const NetlistResult r = Write(c.dialect);
        ASSERT_TRUE(r.Written) << r.Refusal;
        EXPECT_EQ(SourceLines(r.Text), c.expected);
    }
}

TEST_F(NetlistTest, ListsOfLightsAndButtons) {
    // Lights feed PrintList and buttons feed ButtonList; the print and plot lines put the button
    // list before the light list, as the expected "V(4)  V(6) V(7)" shows.
    PlaceAll({{skLight, "L", {6}, {}}, {skButton, "b", {4}, {}}, {skLight, "L2", {7}, {}}});
    const NetlistResult r = Write(NetlistDialect::Spice);
    EXPECT_EQ(r.PrintList, "V(6) V(7) ");
    EXPECT_EQ(r.ButtonList, "V(4) ");
    EXPECT_NE(r.Text.find("print   V(4)  V(6) V(7)     >example.txt"), std::string::npos) << r.Text;
    EXPECT_NE(r.Text.find("plot  V(4)  V(6) V(7)    \n"), std::string::npos) << r.Text;
}

// The button list holds whole entries within 255 characters.
TEST_F(NetlistTest, ButtonListKeepsWholeEntries) {
    // 40 buttons on nodes 1000 to 1039 give entries of 8 characters; 31 entries fill 248
    // characters, and a 32nd would reach 256, past 255, so it is left out whole rather than cut.
    for (int i = 0; i < 40; ++i) Place({skButton, "b", {1000 + i}, {}});
    const NetlistResult r = Write(NetlistDialect::Spice);
    EXPECT_EQ(r.ButtonList.size(), 31u * 8u);  // "V(1000) " .. "V(1030) ", 8 characters each
    EXPECT_EQ(r.ButtonList.substr(r.ButtonList.size() - 8), "V(1030) ");
}

TEST_F(NetlistTest, PiecewiseLinearFiles) {
    // The first file mixes CRLF and LF endings, and the carriage return does not reach the
    // netlist. The long line, 2 + 300 + 3 = 305 characters, must come out unsplit.
    WriteFile("wave.pwl", "+ 0 0\r\n+ 1n 1\n+ 2n 0\n");
    const std::string longLine = "+ " + std::string(300, '1') + "p 0";
    WriteFile("long.pwl", longLine + "\n");
    // I2 names the same file in upper case and still gets its three lines. Voltage selector 3 and
    // current selector 2 both mean PWL.
    PlaceAll({{skVoltageSource, "V1", {1, 0}, {{1, "0"}, {2, "0"}, {3, "0"}, {9, "3"}, {4, "wave.pwl"}}},
              {skCurrentSource, "I2", {2, 0}, {{3, "0"}, {2, "0"}, {9, "2"}, {4, "WAVE.PWL"}}},
              {skVoltageSource, "V3", {3, 0}, {{1, "0"}, {2, "0"}, {3, "0"}, {9, "3"}, {4, "long.pwl"}}}});
    const NetlistResult r = Write(NetlistDialect::Spice);
    ASSERT_TRUE(r.Written) << r.Refusal;
    EXPECT_EQ(SourceLines(r.Text), (Lines{"V1 1 0 DC 0 AC 0 0 PWL", "+ 0 0", "+ 1n 1", "+ 2n 0",
                                          "II2 2 0 DC 0 AC 0 0 PWL", "+ 0 0", "+ 1n 1", "+ 2n 0",
                                          "V3 3 0 DC 0 AC 0 0 PWL", longLine}));
}

// An empty value refuses the run: nothing is written, the previous file stays,
// and the message names the symbol and the property.
TEST_F(NetlistTest, EmptyPropertyRefusesTheRun) {
    struct Case {
        SymbolSpec symbol;
        const char* message;
    };
    // Whitespace-only counts as empty (property 5 of I1); a PWL selector with no property 4 names
    // the file property; a symbol with no name is reported by its kind number.
    const std::vector<Case> cases = {
        {{skVoltageSource, "V1", {1, 0}, {{2, "0"}, {3, "0"}}}, "Netlist not written: property 1 of V1 is empty"},
        {{skCurrentSource, "I1", {1, 0}, {{3, "0"}, {2, "0"}, {9, "1"}, {1, "1"}, {4, "0"}, {5, "  "}}},
         "Netlist not written: property 5 of I1 is empty"},
        {{skVoltageSource, "V2", {1, 0}, {{1, "0"}, {2, "0"}, {3, "0"}, {9, "3"}}},
         "Netlist not written: property 4 (PWL file) of V2 is empty"},
        // A bare "PWL" is refused by the simulator: a missing file refuses the run.
        {{skCurrentSource, "I2", {1, 0}, {{3, "0"}, {2, "0"}, {9, "2"}, {4, "missing.pwl"}}},
         "Netlist not written: PWL file \"missing.pwl\" of I2 not found"},
        {{skOpAmp, "", {1, 2, 3}, {}}, "Netlist not written: property 1 of a symbol of kind 950 is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        InitSchematicUnit();
        ResetSpiceGlobals();
        ui.Clear();
        // A prior file with known content shows that a refused run leaves the target untouched.
        WriteFile("example.cir", "previous");
        // Set before the run and checked after it, so a refused run is seen not to store any
        // analysis text.
        Spice().Options.Analysis = ".tran 1n 1u";
        // A valid supply comes first in every case, so the refusal is caused by the second symbol
        // alone.
        Place({skSupply, "VDD", {1}, {{1, "1"}}});
        Place(c.symbol);
        RefreshSpiceOptions(0);
        const NetlistResult r = WriteSpiceNetlist(1);
        EXPECT_FALSE(r.Written);
        EXPECT_EQ(r.Refusal, c.message);
        EXPECT_EQ(r.Status, c.message);
        EXPECT_EQ(ReadBytes(JoinPath(Dir(), "example.cir")), "previous");
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].text, c.message);
        EXPECT_EQ(ui.status[0].back(), c.message);
        EXPECT_EQ(Spice().Options.Analysis, ".tran 1n 1u");
        // No temporary file is left beside the target either.
        int files = 0;
        for (const auto& e : std::filesystem::directory_iterator(Dir())) files += e.is_regular_file() ? 1 : 0;
        EXPECT_EQ(files, 1);
    }
}

// Duplicate names are reported with error 9 and the netlist is still written.
TEST_F(NetlistTest, DuplicateElementNames) {
    struct Case {
        const char* name;
        std::vector<SymbolSpec> symbols;
        const char* duplicate;  // "" when none
        std::vector<int> marked;
        const char* users = "";  // what the message adds: the two instance names that write one name
    };
    // Names collide without regard to case (V1 and v1). src is written VSRC and meets VSRC, with
    // the supply between them left unmarked. alim, as the first supply, becomes Vdd1. m, as the
    // first multiplier, becomes B1. Grounds and node labels are never reported.
    const std::vector<Case> cases = {
        {"instance names differing in case",
         {{skVoltageSource, "V1", {1, 0}, {{1, "0"}, {2, "0"}, {3, "0"}}},
          {skVoltageSource, "v1", {2, 0}, {{1, "0"}, {2, "0"}, {3, "0"}}}},
         "v1",
         {1, 2}},
        {"different instance names, the same element name",
         {{skVoltageSource, "src", {1, 0}, {{1, "0"}, {2, "0"}, {3, "0"}}},
          {skSupply, "x", {3}, {{1, "1"}}},
          {skVoltageSource, "VSRC", {2, 0}, {{1, "0"}, {2, "0"}, {3, "0"}}}},
         "VSRC",
         {1, 3},
         " (\"src\" and \"VSRC\")"},
        {"a supply numbered like a named one",
         {{skSupply, "alim", {1}, {{1, "1"}}}, {skSupply, "vdd1", {2}, {{1, "1"}}}},
         "vdd1",
         {1, 2},
         " (\"alim\" and \"vdd1\")"},
        {"a multiplier numbered like a behavioural source",
         {{skBElement, "B1", {1, 2, 3, 4}, {{1, "V=1"}}}, {skMultiplier, "m", {1, 2, 5}, {}}},
         "B1",
         {1, 2},
         " (\"B1\" and \"m\")"},
        {"two grounds named vss", {{skGround, "vss", {0}, {}}, {skGround, "VSS", {0}, {}}}, "", {}},
        {"two node labels of one name", {{skNodeArrow, "out", {3}, {}}, {skNodeArrow, "out", {3}, {}}}, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InitSchematicUnit();
        ResetSpiceGlobals();
        ui.Clear();
        PlaceAll(c.symbols);
        // Without a signal to print, the Ngspice empty-print warning would add a second box beside
        // the duplicate-name one.
        PutText(0, 0, ".plot V(1)");  // a signal to print: no empty-list warning beside error 9
        const NetlistResult r = Write(NetlistDialect::Spice);
        EXPECT_TRUE(r.Written);
        EXPECT_EQ(r.DuplicateName, c.duplicate);
        // The duplicate field is "" in the cases without a collision, so its first character
        // selects the branch.
        if (*c.duplicate) {
            ASSERT_EQ(ui.boxes.size(), 1u);
            EXPECT_EQ(ui.boxes[0].text, std::string("SPICE syntax : two symbols have the same name \"") + c.duplicate +
                                            "\"" + c.users);
            EXPECT_EQ(Sch().LastErrorCode, ecDuplicateSpiceName);
        } else {
            EXPECT_TRUE(ui.boxes.empty());
        }
        // Symbols are indexed from 1 to SymbolCount; each colliding symbol ends with Active 3 and
        // every other with 1.
        for (int i = 1; i <= Sch().SymbolCount; ++i) {
            const bool marked = std::find(c.marked.begin(), c.marked.end(), i) != c.marked.end();
            EXPECT_EQ(Sch().Symbols[i].Active, marked ? 3 : 1) << i;
        }
        // The file on disk holds as many source lines as the returned text, so a duplicate does
        // not stop or shorten the write.
        EXPECT_EQ(SourceLines(ReadBytes(JoinPath(Dir(), "example.cir"))).size(),
                  SourceLines(r.Text).size());
    }
}

TEST_F(NetlistTest, CopiedTextFilterTurnsSimulatorCommandsIntoComments) {
    struct Case {
        Lines in, out;
        bool changed;
    };
    // One filter object runs over each case's lines in order, so a block opened on one line stays
    // open until a line closes it. Commented lines keep their leading blanks after "* ". A shell
    // word is caught at the start of a line but not inside "shellfish". In the carriage-return
    // case ".endcx" closes the block and is commented, so the ".endc" after it is outside the
    // block and left alone.
    const std::vector<Case> cases = {
        {{".model d1 d", "R1 1 2 1k"}, {".model d1 d", "R1 1 2 1k"}, false},
        {{".model d1 d", "  .Control", "shell rm x", "run", ".ENDC", "R1 1 2 1k"},
         {".model d1 d", "*   .Control", "* shell rm x", "* run", "* .ENDC", "R1 1 2 1k"},
         true},
        {{"SHELL echo", "\tshell ls", "shellfish 1 2"}, {"* SHELL echo", "* \tshell ls", "shellfish 1 2"}, true},
        {{".control", "quit"}, {"* .control", "* quit"}, true},  // an unclosed block stays a comment to the end
        // ngspice opens a block on any word that begins with ".control", in any
        // case, after blanks, tabs or a carriage return, and closes it on ".endc..."
        {{".controls", "alias sx shell", "sx touch m", ".endc"},
         {"* .controls", "* alias sx shell", "* sx touch m", "* .endc"}, true},
        {{".CONTROLX", "echo `touch m`", ".ENDCONTROL", "R1 1 2 1k"},
         {"* .CONTROLX", "* echo `touch m`", "* .ENDCONTROL", "R1 1 2 1k"}, true},
        {{"\r\t .Control;", "source x", "  .endcx", ".endc"}, {"* \r\t .Control;", "* source x", "*   .endcx", ".endc"},
         true},
        // Words ngspice does not take as a control block.
        {{".contro", "+.control", "*.control", "x.control"}, {".contro", "+.control", "*.control", "x.control"}, false},
    };
    for (const Case& c : cases) {
        // A fresh filter per case keeps one case's open block and Changed flag from leaking into
        // the next.
        CopiedTextFilter f;
        Lines out;
        for (const auto& l : c.in) out.push_back(f.Filter(l));
        EXPECT_EQ(out, c.out);
        EXPECT_EQ(f.Changed(), c.changed);
    }
}

TEST_F(NetlistTest, IncludeLinesAsNgspiceReadsThem) {
    struct Case {
        const char* line;
        bool include;
        const char* file;
        const char* section;
    };
    // Quotes, single or double, are removed from the file name, and leading blanks, tabs and upper
    // case are accepted. ".includex" still counts, and a bare ".inc" is an include with an empty
    // file. A .lib with one word is a section marker, not an include; ".li" and lines whose first
    // word is not the directive are not includes.
    const std::vector<Case> cases = {
        {".include sub.inc", true, "sub.inc", ""},
        {"  .INC\t\"my models/a.inc\"", true, "my models/a.inc", ""},
        {".includex 'q.inc' rest", true, "q.inc", ""},
        {".inc", true, "", ""},
        {".lib models.lib tt", true, "models.lib", "tt"},
        {".LIBRARY \"a b.lib\" TT", true, "a b.lib", "TT"},
        {".lib tt", false, "", ""},  // a section of the library being read
        {".li x.lib tt", false, "", ""},
        {"* .include x", false, "", ""},
        {"R1 1 2 .include", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const IncludeLine inc = ParseIncludeLine(c.line);
        EXPECT_EQ(inc.Include, c.include);
        EXPECT_EQ(inc.File, c.file);
        EXPECT_EQ(inc.Section, c.section);
    }
}

// Included files are copied in place of their line through the same filter,
// looked for beside the file that names them; what cannot be copied stays a comment.
TEST_F(NetlistTest, IncludedFilesAreCopiedThroughTheFilter) {
    // Builds lib/main.lib with includes resolved beside it, one in the subfolder sub, a sectioned
    // library, a missing file and a file that includes itself.
    std::filesystem::create_directories(JoinPath(Dir(), "lib/sub"));
    WriteFile("lib/main.lib", ".model d1 d\n.include sub/parts.inc\n.lib 'sections.lib' TT\n.inc gone.inc\n"
                              ".lib sections.lib ff\n.include self.inc\n");
    WriteFile("lib/sub/parts.inc", "R9 1 0 1k\n.Controls\nshell touch m\n.endc\n");
    WriteFile("lib/sections.lib", ".lib ss\nR1 1 0 3k\n.endl\n.lib tt\nR1 1 0 1k\n.endl tt\n");
    WriteFile("lib/self.inc", "* again\n.include self.inc\n");
    NetlistRun run(NetlistDialect::Spice, 1, NetlistOptions{});
    const std::string lib = JoinPath(Dir(), "lib/main.lib");
    // Each include line is written as a comment followed by the copied content. The TT request
    // takes only the lines of the tt section, and control lines in parts.inc come out as comments.
    // The result is true because the filter changed lines.
    EXPECT_TRUE(run.CopyOutsideLines(ReadTextLines(lib), "main.lib", lib));
    Lines expected = {".model d1 d", "* .include sub/parts.inc", "R9 1 0 1k", "* .Controls", "* shell touch m",
                      "* .endc", "* .lib 'sections.lib' TT", "R1 1 0 1k", "* .inc gone.inc",
                      "* .lib sections.lib ff", "* .include self.inc"};
    // self.inc includes itself: each level copies its comment and its include line as a comment.
    // The expansion stops at MaxIncludeDepth levels, where the last include line is commented
    // instead of read.
    for (int i = 0; i < MaxIncludeDepth; ++i) {
        expected.push_back("* again");
        expected.push_back("* .include self.inc");
    }
    EXPECT_EQ(run.Lines, expected);
    // Warnings come in the order the lines are met, one for each file that had commands commented
    // and one for each line left as a comment.
    EXPECT_EQ(run.Warnings,
              (Lines{"simulator commands in \"sub/parts.inc\" written as comments",
                     "file \"gone.inc\" included by \"main.lib\" not found: its line written as a comment",
                     "file \"sections.lib\" included by \"main.lib\" has no section \"ff\": its line written as a comment",
                     "file \"self.inc\" included by \"self.inc\" nested more than 8 deep: its line written as a comment"}));
    // Lines a symbol carries look beside the schematic; nothing to filter gives false.
    NetlistRun symbol(NetlistDialect::Spice, 1, NetlistOptions{});
    // With no path given, the file is looked for beside the schematic. With no section requested,
    // the whole library is copied, its .lib and .endl lines included; no line needed filtering, so
    // the result is false.
    EXPECT_FALSE(symbol.CopyOutsideLines({".include lib/sections.lib"}, "sub-circuit filt"));
    EXPECT_EQ(symbol.Lines, (Lines{"* .include lib/sections.lib", ".lib ss", "R1 1 0 3k", ".endl", ".lib tt",
                                   "R1 1 0 1k", ".endl tt"}));
}

TEST_F(NetlistTest, CopiedPwlFileCannotCarryCommands) {
    // PWL data goes through the same filter, so the control block inside the file comes out as
    // comments between the data lines, which are copied as they stand.
    WriteFile("evil.pwl", "+ 0 0\n.control\nshell touch x\n.endc\n+ 1n 1\n");
    Place({skVoltageSource, "V1", {1, 0}, {{1, "0"}, {2, "0"}, {3, "0"}, {9, "3"}, {4, "evil.pwl"}}});
    PutText(0, 0, ".plot V(1)");  // a signal to print: the only warning is the filter's
    const NetlistResult r = Write(NetlistDialect::Spice);
    EXPECT_EQ(SourceLines(r.Text),
              (Lines{"V1 1 0 DC 0 AC 0 0 PWL", "+ 0 0", "* .control", "* shell touch x", "* .endc", "+ 1n 1"}));
    EXPECT_EQ(r.Warnings, (Lines{"simulator commands in \"evil.pwl\" written as comments"}));
    EXPECT_EQ(r.Status,
              "File \"example.cir\" created. Warning: simulator commands in \"evil.pwl\" written as comments");
    // The control block of the netlist itself is the writer's own, once.
    EXPECT_EQ(std::count(r.Text.begin(), r.Text.end(), '\n'), static_cast<long>(LinesOf(r.Text).size()));
    // The first and last "\n.control" are the same match, so the only uncommented control block is
    // the writer's; the copied ones begin with "* ".
    EXPECT_EQ(r.Text.find("\n.control"), r.Text.rfind("\n.control"));
}

// The user's script file is copied as it stands, in place of the control block.
TEST_F(NetlistTest, ScriptFileReplacesTheControlBlock) {
    // The script is copied without the filter: its shell line reaches the netlist and no warning
    // is raised.
    WriteFile("my script.txt", ".control\nrun\nshell date\n.endc\n");
    // The .script text sets Options.Script at refresh; the script file name used is the one set
    // after refresh, not the rest of the text nor the earlier "unused".
    PutText(0, 0, ".script my");  // the word stops at the blank
    Spice().ScriptFileName = "unused";
    RefreshSpiceOptions(0);
    EXPECT_TRUE(Spice().Options.Script);
    Spice().ScriptFileName = "my script.txt";
    const NetlistResult r = WriteSpiceNetlist(1);
    const Lines lines = LinesOf(r.Text);
    const Lines tail(lines.end() - 7, lines.end());
    // The script's control block replaces the writer's, and the analysis is written only as the
    // "ignored" comment above it.
    EXPECT_EQ(tail, (Lines{"* (Analysis ignored)", "* script from \"my script.txt\"", ".control", "run", "shell date",
                           ".endc", ".END"}));
    EXPECT_TRUE(r.Warnings.empty());
}

TEST_F(NetlistTest, AnalysesAndOptions) {
    struct Case {
        const char* analysis;
        NetlistDialect dialect;
        AnalysisKindType kind;
        const char* written;  // the analysis line; "" when "* (Analysis ignored)"
    };
    const auto spice = NetlistDialect::Spice;
    const auto lt = NetlistDialect::LTspice;
    // Only the lower-case ".tran" gives akTransient here, although ".Tran" is still written.
    // LTspice gains " 0 1n", repeating the step, unless four fields are already given. "(none)"
    // and an empty text write no analysis.
    const std::vector<Case> cases = {
        {".tran 1n 10u", spice, akTransient, ".tran 1n 10u"},
        {".Tran 1n 10u", spice, akNone, ".Tran 1n 10u"},
        {".ac dec 10 1 1G", spice, akAC, ".ac dec 10 1 1G"},
        {".DC VD 0 5 0.1", spice, akDC, ".DC VD 0 5 0.1"},
        {".tran 1n 10u", lt, akTransient, ".tran 1n 10u 0 1n"},
        {".tran 1n 10u 0 1n", lt, akTransient, ".tran 1n 10u 0 1n"},
        {"(none)", spice, akNone, ""},
        {"", spice, akNone, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.analysis);
        InitSchematicUnit();
        ResetSpiceGlobals();
        RefreshSpiceOptions(0);
        Spice().Options.Analysis = c.analysis;
        Spice().Options.Options = ".OPTIONS ABSTOL=1E-6";
        const NetlistResult r =
            c.dialect == spice ? WriteSpiceNetlist(1) : WriteLTSpiceNetlist(0);
        const Lines lines = LinesOf(r.Text);
        EXPECT_EQ(r.AnalysisKind, c.kind);
        // at gives a line's index, or lines.size() when it is absent, so a size result means the
        // line was not written.
        const auto at = [&lines](const std::string& l) {
            return std::find(lines.begin(), lines.end(), l) - lines.begin();
        };
        const long options = at(".OPTIONS ABSTOL=1E-6");
        ASSERT_LT(options, static_cast<long>(lines.size()));
        if (*c.written) {
            // The analysis line follows .TEMP directly, and the stored analysis is updated to the
            // written form.
            EXPECT_EQ(at(c.written), at(".TEMP 25.0") + 1);
            EXPECT_EQ(Spice().Options.Analysis, c.written);
        } else {
            // Without an analysis LTspice writes the ignored comment twice and SPICE once, and no
            // .TEMP line is written at all.
            EXPECT_EQ(std::count(lines.begin(), lines.end(), "* (Analysis ignored)"), c.dialect == lt ? 2 : 1);
            EXPECT_EQ(at(".TEMP 25.0"), static_cast<long>(lines.size()));
        }
        if (c.dialect == spice) {
            // In SPICE the options follow the control block; in LTspice they follow the analysis
            // line.
            EXPECT_EQ(options, at(".endc") + 1);  // after the control block
        } else {
            EXPECT_EQ(options, at(c.written) + 1);  // with the analyses
        }
        EXPECT_EQ(lines.back(), ".END");
    }
}

TEST_F(NetlistTest, TextsInitialConditionsAndNodeList) {
    // Only the first nonempty .PARAM appears; the bare ".param" and the text placed with a last
    // argument of 0 do not. Of the two K1 texts only the first is written.
    PutText(0, 0, ".PARAM r=1k");
    PutText(0, 10, ".param");
    PutText(0, 20, ".param c=1p", 0);
    PutText(0, 30, "K1 L1 L2 0.9");
    PutText(0, 40, "K1 L1 L2 1");
    PutText(0, 50, ".plot V(2)");
    Place({skInitialConditions, "ic1", {2}, {{1, "1"}}});
    Place({skInitialConditions, "ic2", {3}, {{1, "vic"}}});
    std::int32_t err = 0;
    Sch().NodeNames[1].Name = "in";
    // The node named "." is node 2 and stays out of the node list, which names only nodes 1 and 3.
    AddNode(".", err);
    AddNode("out", err);
    RefreshSpiceOptions(0);
    Spice().Options.NodeList = true;
    Spice().Options.Analysis = ".tran 1n 1u";
    const NetlistResult r = WriteSpiceNetlist(1);
    const Lines lines = LinesOf(r.Text);
    // Skips the four header lines and takes the next 24, from the parameter heading through the
    // start of the control block.
    const Lines head(lines.begin() + 4, lines.begin() + 28);
    // With initial conditions placed, .tran gains UIC, and a parameter value in .IC is braced as
    // {vic}.
    EXPECT_EQ(head, (Lines{"* Parameters definition: ", ".PARAM r=1k", "*", "* Voltage and current sources",
                           "K1 L1 L2 0.9", "*", "* Active devices", "*", "*", "* Initial conditions", "*",
                           ".IC V(2)=1", ".IC V(3)={vic}", "*", "* Node list", "* \"in\" is node 1",
                           "* \"out\" is node 3", "*", ".TEMP 25.0", ".tran 1n 1u UIC",
                           "* Dump time and volts in \"example.txt\"", ".control", "run", "* Name and node number"}));
    EXPECT_NE(std::find(lines.begin(), lines.end(), "print  V(2)       >example.txt"), lines.end()) << r.Text;
    EXPECT_NE(std::find(lines.begin(), lines.end(), "plot  V(2)     "), lines.end()) << r.Text;
    // The sixth text, the .plot line, ends with Command set to 1.
    EXPECT_EQ(Sch().Texts[6].Command, 1);
}

TEST_F(NetlistTest, DumpAndPlotSwitches) {
    Place({skLight, "L", {6}, {}});
    RefreshSpiceOptions(0);
    Spice().Options.Dump = false;
    Spice().Options.Plot = false;
    const Lines lines = LinesOf(WriteSpiceNetlist(1).Text);
    // With both switches off, the control block has no set, print or plot lines, only run, the
    // comments and the completion echoes.
    const Lines tail(lines.end() - 9, lines.end());
    EXPECT_EQ(tail, (Lines{".control", "run", "* Name and node number", "*", "echo **********************",
                           "echo Simulation completed", "echo **********************", ".endc", ".END"}));
}

TEST_F(NetlistTest, SubcircuitBody) {
    Place({skVoltageSource, "V1", {1, 0}, {{1, "0"}, {2, "0"}, {3, "0"}}});
    RefreshSpiceOptions(0);
    // Mode nmSubcircuitBody writes a subcircuit header with the creation stamp and the source
    // lines, with no analysis, control block or .END.
    const NetlistResult r = WriteSpiceNetlist(nmSubcircuitBody);
    EXPECT_EQ(LinesOf(r.Text), (Lines{"* Subcircuit created 01/02/2024 10:20:30", "*", "V1 1 0 DC 0 AC 0 0", "*", "*"}));
}

TEST_F(NetlistTest, FormatParamSpice) {
    // Plain numbers, suffixed or signed, are trimmed and kept; "1MEG" is braced, so MEG is not
    // taken as a number suffix here. An unbalanced "{a" is wrapped whole, giving "{{a}". Empty or
    // blank text throws RangeError.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"10", "10"},   {" 2.5k\t", "2.5k"}, {"1MEG", "{1MEG}"}, {"{a*b}", "{a*b}"},
        {"{a", "{{a}"}, {"rval", "{rval}"},  {"-1e-3", "-1e-3"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(FormatParamSPICE(in), out) << in;
    EXPECT_THROW(FormatParamSPICE(""), RangeError);
    EXPECT_THROW(FormatParamSPICE(" \t"), RangeError);
}

TEST_F(NetlistTest, LongPrintListsAreSplit) {
    const auto list = [](int n, const char* form) {
        std::string s;
        for (int i = 1; i <= n; ++i) s += std::string(form) + std::to_string(i) + ") ";
        return s;
    };
    // 65 entries split 30, 30 and 5 into three lines. Continuation lines start with two blanks,
    // and each later file gets _1, _2 before its extension.
    const Lines lines = MultiplePrintLines(list(65, "I(L"), "C:\\w\\amp.txt");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].rfind("print I(L1) I(L2) ", 0), 0u);
    EXPECT_NE(lines[0].find(" I(L30) >C:\\w\\amp.txt"), std::string::npos);
    EXPECT_EQ(lines[1].rfind("print  I(L31) ", 0), 0u);
    EXPECT_NE(lines[1].find(" I(L60) >C:\\w\\amp_1.txt"), std::string::npos);
    EXPECT_EQ(lines[2], "print  I(L61) I(L62) I(L63) I(L64) I(L65) >C:\\w\\amp_2.txt");
    EXPECT_EQ(MultiplePrintLines(list(30, "V("), "out.txt").size(), 1u);
    // Entries with two ')' each are all printed.
    const Lines scan = MultiplePrintLines(list(31, "I(Vout_a)-I(Vin_"), "a.txt");
    ASSERT_EQ(scan.size(), 2u);
    EXPECT_EQ(scan[1], "print  I(Vout_a)-I(Vin_31) >a_1.txt");
}

}  // namespace

// The writer takes its output file: a write into another file leaves the file
// the simulation command runs, and its name, as they were.
TEST_F(NetlistTest, WritesIntoTheFileItIsGiven) {
    // The file the simulation command runs is filled with "kept" first, so any write into it would
    // show.
    PlaceAll({{skLight, "L", {6}, {}}});
    RefreshSpiceOptions(0);
    const std::string simulated = Spice().NetlistName;
    WriteTextFileAtomic(simulated, "kept\n");
    const NetlistResult r = WriteSpiceNetlistTo("other.cir", 1);
    ASSERT_TRUE(r.Written) << r.Refusal;
    EXPECT_EQ(r.FileName, "other.cir");
    // The other file's line count matches the newlines in r.Text, so the whole text went to
    // other.cir.
    EXPECT_EQ(ReadTextLines("other.cir").size(), static_cast<size_t>(std::count(r.Text.begin(), r.Text.end(), '\n')));
    EXPECT_EQ(Spice().NetlistName, simulated);
    EXPECT_EQ(ReadTextLines(simulated), std::vector<std::string>{"kept"});
}

// The sweep is the writer's own parameter: a parametric request given to one run
// writes the sweep script although the windows requested none, and leaves their
// request as it was.
TEST_F(NetlistTest, SweepRequestIsTheWritersParameter) {
    // The options from the windows are passed whole, but the sweep request is given per call, so
    // the parametric one affects only swept.cir.
    RefreshSpiceOptions(0);
    Spice().Options.Analysis = ".tran 1n 10u";
    SweepRequest parametric;
    parametric.Parametric = true;
    const NetlistResult swept = WriteNetlist("swept.cir", Spice().Options, NetlistDialect::Spice, 1, parametric);
    ASSERT_TRUE(swept.Written) << swept.Refusal;
    EXPECT_NE(swept.Text.find("echo Parametric Analysis"), std::string::npos);
    // The windows' own request is still not parametric after the swept write, and passing it gives
    // a plain netlist with the transient line.
    EXPECT_FALSE(RequestedSweep().Parametric);
    const NetlistResult plain = WriteNetlist("plain.cir", Spice().Options, NetlistDialect::Spice, 1, RequestedSweep());
    ASSERT_TRUE(plain.Written) << plain.Refusal;
    EXPECT_EQ(plain.Text.find("echo Parametric Analysis"), std::string::npos);
    EXPECT_NE(plain.Text.find(".tran 1n 10u"), std::string::npos);
}
