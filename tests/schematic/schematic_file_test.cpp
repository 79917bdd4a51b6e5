/*
 * Tests of the schematic file reader and writer: a known table state written to exact lines and
 * read back, the number readers and pin-kind decoding, refusal of lines cut short or out of range,
 * truncated files, insertion modes, save and Save As failures, and byte-for-byte round trips. Most
 * tests write a file into the fixture's folder with WriteFile, read it with ParseSchematicFile in
 * one of the rm modes and then inspect the Sch() tables and the ui's status lines and boxes.
 * Table-driven tests call InitSchematicUnit and ui.Clear before each case so that no case sees
 * what the one before left.
 */
#include "schematic_fixture.h"

#include "common/ordinary_user.h"

#include "schematic/messages.h"
#include "schematic/schematic_file.h"
#include "schematic/spice_names.h"
#include "schematic/symbol_kinds.h"
#include "schematic/view.h"
#include "util/recording_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using SchematicFile = SchematicTest;

// A user symbol as the symbol tools write it.
const char* const kUserSymbol =
    "USER SYMBOL by Rudevi 2.9\n"
    "DATE 2024-05-01 12:00\n"
    "SYM  #sub1\n"
    "BB(10,20,30,40)\n"
    "TITLE 12 18  #mysub\n"
    "MODEL 3000\n"
    "REC(12,22,16,16)\n"
    "VIS 3\n"
    "PIN(10,30,1.0,1.0)in\n"
    "PIN(30,30,1.0,1.0)out\n"
    "LIG(10,30,12,30)\n"
    "SPI .subckt mysub in out\n"
    "SPI .ends\n"
    "FSYM\n";

// Splits on line breaks, so a written file can be compared with GoldenLines one line at a time.
std::vector<std::string> Lines(const std::string& text) { return SplitTextLines(text); }

bool Contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

// A table state that uses every line of the format, deleted items included.
void BuildKnownState() {
    std::int32_t err = 0;
    // Symbol R1 uses pin kinds '-', '+', 'u' and 'I' and a point-like figure line; GND uses '?',
    // 'O' and '3', so every pin-kind encoding appears in the golden file.
    AddSymbol("R1", err);
    PlacedSymbol& r = Sch().Symbols[1];
    r.Box = {10, 20, 30, 40};
    r.Title = "res";
    r.TitleX = 12;
    r.TitleY = 18;
    r.Kind = 920;
    r.Props[1] = "1k";
    r.Props[3] = "x";
    r.Rect = {15, 25, 25, 35};
    r.Colour = 'r';
    r.Vis = 7;
    AddPin(1, 10, 30, '-', "a", err);
    AddPin(1, 30, 30, '+', "b", err);
    AddPin(1, 20, 20, 'u', ".", err);
    AddPin(1, 20, 40, 'I', "in", err);
    AddFigureLine(1, 10, 30, 15, 30, err);
    AddFigureLine(1, 20, 20, 20, 20, err);
    r.SpiceLineCount = 2;
    r.SpiceLines[1] = "R1 a b 1k";
    r.SpiceLines[2] = "* comment";
    AddSymbol("GND", err);
    PlacedSymbol& g = Sch().Symbols[2];
    g.Box = {50, 50, 60, 60};
    AddPin(2, 55, 50, '?', "g", err);
    AddPin(2, 55, 60, 'O', "o", err);
    AddPin(2, 56, 60, '3', "t", err);
    AddSymbol("gone", err);
    // One symbol, contact, wire and text are marked deleted after being added, so the writer must
    // leave out items that still occupy table slots.
    Sch().Symbols[3].Active = 0;
    AddContact(10, 30, err);
    AddContact(30, 30, err);
    AddContact(99, 99, err);
    Sch().Contacts[3].State = 0;
    AddLine(0, 30, 10, 30, err);
    AddLine(30, 30, 80, 30, err);
    AddLine(0, 0, 5, 5, err);
    Sch().Wires[3].State = 0;
    AddLine(55, 60, 55, 90, err);
    AddLine(10, 20, 10, 40, err);  // T junctions: the merge before saving keeps both contacts
    AddLine(30, 20, 30, 40, err);
    AddText(100, 5, ".tran 1n 100n", err);
    AddText(200, 5, "deleted", err);
    Sch().Texts[2].Active = 0;
    // Every add must have fitted its table; a nonzero err would make the golden comparison
    // meaningless.
    ASSERT_EQ(err, 0);
}

// The exact lines the writer must give for BuildKnownState. The pin numbers show each kind's
// encoding ('-' as 1,0, '+' as 1,10, 'I' as 1,20, 'O' as 1,30, '3' as 1,40, 'u' as 1,50, '?' as
// 0,0), REC gives width and height (Rect {15,25,25,35} is written 15,25,10,10), and the deleted
// contact, wire, symbol and text do not appear.
std::vector<std::string> GoldenLines() {
    return {
        "Rudevi 2.9",
        "VERSION 01/02/2024 10:20:30",
        "BB(0,5,140,90)",
        "SYM  #R1",
        "BB(10,20,30,40)",
        "TITLE 12 18  #res",
        "MODEL 920",
        "PROP   1k  x " + std::string(125, ' '),
        "REC(15,25,10,10,r)",
        "VIS 7",
        "PIN(10,30,1,0)a",
        "PIN(30,30,1,10)b",
        "PIN(20,20,1,50).",
        "PIN(20,40,1,20)in",
        "LIG(10,30,15,30)",
        "LIG(20,20,20,20)",
        "SPI R1 a b 1k",
        "SPI * comment",
        "FSYM",
        "SYM  #GND",
        "BB(50,50,60,60)",
        "TITLE 0 0  #",
        "MODEL 0",
        "PROP   " + std::string(128, ' '),
        "REC(0,0,0,0,g)",
        "VIS 5",
        "PIN(55,50,0,0)g",
        "PIN(55,60,1,30)o",
        "PIN(56,60,1,40)t",
        "FSYM",
        "CNC(10 30)",
        "CNC(30 30)",
        "LIG(0,30,10,30)",
        "LIG(30,30,80,30)",
        "LIG(30,20,30,40)",  // the purge moved the last wire into the hole
        "LIG(55,60,55,90)",
        "LIG(10,20,10,40)",
        "TEXT 100 5  #.tran 1n 100n",
        "FFIG golden.sch",
    };
}

TEST_F(SchematicFile, WritesTheGoldenFileAndReadsItBackUnchanged) {
    BuildKnownState();
    Sch().SchematicModified = true;
    // A successful write clears the modified flag, takes the given name as the current file name
    // and reports on status panel 0.
    WriteSchematicFile("golden.sch");
    const std::string first = ReadBytes(JoinPath(Dir(), "golden.sch"));
    EXPECT_EQ(Lines(first), GoldenLines());
    EXPECT_EQ(first.back(), '\n');
    EXPECT_EQ(first.find('\r'), std::string::npos);
    EXPECT_FALSE(Sch().SchematicModified);
    EXPECT_EQ(Sch().CurrentFileName, "golden.sch");
    EXPECT_EQ(ui.status[0].back(), "golden.sch saved...");
    EXPECT_TRUE(Contains(ui.status[0], "Save \"golden.sch\"..."));

    // The tables are emptied and built again so that everything checked below comes from the file
    // alone.
    FreeSchematic();
    InitSchematicTables();
    ui.Clear();
    ParseSchematicFile("golden.sch", rmOpen);
    EXPECT_EQ(ui.status[0].back(), "Loaded golden.sch");
    EXPECT_TRUE(ui.boxes.empty());
    // Reading in open mode leaves the schematic marked modified; only the write above cleared the
    // flag.
    EXPECT_TRUE(Sch().SchematicModified);
    ASSERT_EQ(Sch().SymbolCount, 2);
    const PlacedSymbol& r = Sch().Symbols[1];
    EXPECT_EQ(r.Props[1], "1k");
    EXPECT_EQ(r.Props[2], "");  // an empty slot keeps its place
    EXPECT_EQ(r.Props[3], "x");
    EXPECT_EQ(r.Pins[3].PinKind, 'u');
    EXPECT_EQ(r.Pins[3].Name, ".");
    EXPECT_EQ(r.SpiceLines[2], "* comment");
    // Six wires, three contacts and two texts were added with one of each deleted, so five, two
    // and one come back.
    EXPECT_EQ(Sch().WireCount, 5);
    EXPECT_EQ(Sch().ContactCount, 2);
    EXPECT_EQ(Sch().TextCount, 1);

    // Writing the read tables again must give the first file's exact bytes, so reading loses
    // nothing the writer puts out.
    WriteSchematicFile("golden.sch");
    EXPECT_EQ(ReadBytes(JoinPath(Dir(), "golden.sch")), first);
}

// The first character after each kind's numbers decides the pin kind read back.
TEST_F(SchematicFile, DecodesPinKinds) {
    struct Case {
        const char* numbers;
        char kind;
    };
    // Values other than the ones the writer uses still decode: 1,25 and 2,19.5 read as 'I', 1,45
    // as '3', -1,-15 as '+', 0.5,0 and 0.4,99 as '?', and 1.5,0 as '-'.
    const std::vector<Case> cases = {
        {"1.0,1.0", '-'}, {"1,25", 'I'},  {"0,10", '?'},   {"1,10", '+'}, {"1,30", 'O'},
        {"1,45", '3'},    {"1,50", 'u'},  {"-1,-15", '+'}, {"0.5,0", '?'}, {"1.5,0", '-'},
        {".,0", '-'},     {"0.4,99", '?'}, {"2,19.5", 'I'},  // a malformed real reads as 1.0
    };
    std::string file = "BB(0,0,10,10)\nSYM  #S\n";
    // One PIN line per case, in order, so pin i + 1 of the only symbol belongs to case i.
    for (const Case& c : cases) file += std::string("PIN(1,2,") + c.numbers + ")p\n";
    ParseSchematicFile(WriteFile("pins.sch", file + "FSYM\n"), rmOpen);
    ASSERT_EQ(Sch().SymbolCount, 1);
    ASSERT_EQ(Sch().Symbols[1].PinCount, static_cast<int>(cases.size()));
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(Sch().Symbols[1].Pins[static_cast<int>(i) + 1].PinKind, cases[i].kind) << cases[i].numbers;
}

TEST(ReadFileInteger, ReadsWithoutWrapping) {
    struct Case {
        const char* text;
        std::int32_t value;
        std::int32_t err;
        size_t pos;
    };
    // A read leaves the cursor one character past the number's end when there is one ("12," ends
    // at 3, "-15 x" at 4). Text that is no number gives 0 without an error and moves one
    // character; a value outside the 32-bit range gives 0 with err 8 after all its digits are
    // passed, and a doubled sign like "+-3" reads as -3.
    const std::vector<Case> cases = {
        {"12,", 12, 0, 3},
        {"  +7)", 7, 0, 5},
        {"-15 x", -15, 0, 4},
        {"+-3,", -3, 0, 4},
        {"abc", 0, 0, 1},
        {"", 0, 0, 0},
        {"99999", 99999, 0, 5},
        {"123456", 123456, 0, 6},
        {"1234567)", 1234567, 0, 8},
        {"2147483647", 2147483647, 0, 10},
        {"-2147483648", -2147483647 - 1, 0, 11},
        {"2147483648,", 0, 8, 11},
        {"-2147483649", 0, 8, 11},
        {"99999999999999999999999", 0, 8, 23},
    };
    for (const Case& c : cases) {
        FileLineCursor line{c.text, 0};
        std::int32_t err = 0;
        EXPECT_EQ(ReadFileInteger(line, err), c.value) << c.text;
        EXPECT_EQ(err, c.err) << c.text;
        EXPECT_EQ(line.Pos, c.pos) << c.text;
    }
}

TEST(ReadFileReal, ReadsWithDefaultAndBounds) {
    struct Case {
        const char* text;
        double value;
    };
    // Unreadable text gives 1, values are held to 100000 in size ("200000" reads as 100000), and a
    // letter after the digits ends the number, so "4k" reads as 4.
    const std::vector<Case> cases = {
        {"1.0,", 1}, {" -2.5e1)", -25}, {"x", 1}, {"200000)", 100000}, {"-3E-1", -0.3}, {"4k", 4},
    };
    for (const Case& c : cases) {
        FileLineCursor line{c.text, 0};
        EXPECT_DOUBLE_EQ(ReadFileReal(line), c.value) << c.text;
    }
}

// Plain integers take a shorter way than ParseSpiceReal; the value (sign of a
// zero included) and the cursor after it are the same.
TEST(ReadFileReal, PlainIntegersReadAsParseSpiceRealReadsThem) {
    struct Case {
        const char* line;
        const char* number;  // the text ParseSpiceReal is given
        size_t pos;          // the cursor after the read
    };
    const std::vector<Case> cases = {
        {"12)", "12", 3},
        {" -0,", "-0", 4},
        {"+7", "+7", 2},
        {"0010 x", "0010", 5},
        {"100001,", "100001", 7},
        {"-100001)", "-100001", 8},
        {"99999.5)", "99999.5", 8},
        {"123456789012345678)", "123456789012345678", 19},
        {"1234567890123456789012)", "1234567890123456789012", 23},
        {"-)", "-", 2},
        {"5-3,", "5-3", 4},
    };
    for (const Case& c : cases) {
        FileLineCursor line{c.line, 0};
        const double got = ReadFileReal(line);
        // The reference reads the same text with the bounds and default ReadFileReal shows above:
        // from -100000 to 100000, and 1 when unreadable.
        const double want = SpiceRealOr(c.number, -100000.0, 100000.0, 1.0);
        EXPECT_EQ(got, want) << c.line;
        // EXPECT_EQ treats -0 and +0 as equal, so the sign is compared on its own for the "-0"
        // case.
        EXPECT_EQ(std::signbit(got), std::signbit(want)) << c.line;
        EXPECT_EQ(line.Pos, c.pos) << c.line;
    }
}

TEST_F(SchematicFile, ReadsCrLfLatin1AndKeywordsInAnyCase) {
    // Every line ends in CR LF, keywords come in lower and mixed case, and the byte 0xB5 is
    // Latin-1; the TEXT line after the ffig line must not be read.
    const std::string bytes =
        "Rudevi 2.9\r\nBB(0,0,50,50)\r\nsym  #X1\r\nbb(1,2,3,4)\r\nmodel 920\r\nvis 66\r\n"
        "rec(1,2,3,4)\r\nProp   10\xb5  z\r\nfsym\r\ntext 5 6  #100 \xb5V\r\ncnc(10 20)\r\nlig(0,0,0,9)\r\nffig x\r\n"
        "TEXT 7 7  #after the end\r\n";
    ParseSchematicFile(WriteFile("crlf.sch", bytes), rmOpen);
    ASSERT_EQ(Sch().SymbolCount, 1);
    const PlacedSymbol& p = Sch().Symbols[1];
    EXPECT_EQ(p.SymbolName, "X1");
    EXPECT_EQ(p.Box, (IntRect{1, 2, 3, 4}));
    EXPECT_EQ(p.Kind, 920);
    EXPECT_EQ(p.Vis, 66);
    // REC's last two numbers are width and height: (1,2) with 3 and 4 gives the rectangle
    // {1,2,4,6}.
    EXPECT_EQ(p.Rect, (IntRect{1, 2, 4, 6}));
    EXPECT_EQ(p.Colour, 'r');  // no colour letter after the fourth number
    // The Latin-1 byte 0xB5 comes back as its two UTF-8 bytes C2 B5, in properties and in texts
    // alike.
    EXPECT_EQ(p.Props[1], "10\xc2\xb5");
    EXPECT_EQ(p.Props[3], "z");
    // One text only: reading ends at the ffig line, so the TEXT line after it is never taken.
    ASSERT_EQ(Sch().TextCount, 1);
    EXPECT_EQ(Sch().Texts[1].Text, "100 \xc2\xb5V");
    ASSERT_EQ(Sch().ContactCount, 1);
    EXPECT_EQ(Sch().Contacts[1].Y, 20);
    EXPECT_EQ(Sch().WireCount, 1);
    EXPECT_EQ(Sch().SchematicBox, (IntRect{0, 0, 50, 50}));
}

TEST_F(SchematicFile, FailuresAreReported) {
    struct Case {
        const char* content;  // nullptr: no file
        const char* box;      // expected box text, {} for none; "F" stands for the file path
        const char* lastStatus;
        bool truncated = false;
    };
    // The missing file, a header with a short file, and coordinates out of range all give one box
    // and an error status; the two truncated cases also put the truncation line on the status
    // panel, the zero-box case without any box.
    const std::vector<Case> cases = {
        {nullptr, "Read error of F", "Error loading F"},
        {"Rudevi 2.9\nbb(0,0,1,1)\n", "Format error in F", "Error loading F"},
        {"BB(0,0,10,10)\nLIG(0,0,99999999999,5)\n", "Format error in F", "Error loading F"},
        // Coordinates beyond the range that editing can hold.
        {"BB(0,0,10,10)\nLIG(0,0,100000001,5)\n", "Format error in F", "Error loading F"},
        {"BB(0,-100000001,10,10)\n", "Format error in F", "Error loading F"},
        // A truncated file is never "Loaded".
        {"BB(0,0,0,0)\nLIG(0,0,10,0)\n", nullptr, "Error loading F", true},
        {"BB(0,0,10,10)\nSYM  #S\nPIN(2", "Format error in F", "Error loading F", true},
    };
    for (const Case& c : cases) {
        InitSchematicUnit();
        ui.Clear();
        const std::string path = c.content ? WriteFile("bad.sch", c.content) : JoinPath(Dir(), "missing.sch");
        // An expected text ending in 'F' has that letter replaced by the path of this case's file.
        auto subst = [&](std::string s) {
            if (s.back() == 'F') s.replace(s.size() - 1, 1, path);
            return s;
        };
        ParseSchematicFile(path, rmOpen);
        if (c.box) {
            ASSERT_EQ(ui.boxes.size(), 1u) << path;
            EXPECT_EQ(ui.boxes[0].text, subst(c.box));
        } else {
            EXPECT_TRUE(ui.boxes.empty());
        }
        EXPECT_EQ(ui.status[0].back(), subst(c.lastStatus));
        EXPECT_EQ(Contains(ui.status[0], "Wrong symbol format, file truncated "), c.truncated) << path;
        // Whatever failed, no wire of the file stays in the tables and the core error code is back
        // at 0.
        EXPECT_EQ(Sch().WireCount, 0);
        EXPECT_EQ(Sch().CoreErrorCode, 0);
        // The file is removed so that the next case starts without it.
        std::remove(path.c_str());
    }
}

// What a load left in the tables, in short.
std::string Footprint() {
    // Counts of wires, contacts and texts, then each symbol's name, kind, visibility, rectangle,
    // box, colour, title, pin count and figure-line count, so any change a line makes to the
    // tables shows in the string.
    const SchematicState& s = Sch();
    std::string f = std::to_string(s.WireCount) + " " + std::to_string(s.ContactCount) + " " +
                    std::to_string(s.TextCount);
    for (int i = 1; i <= s.SymbolCount; ++i) {
        const PlacedSymbol& p = s.Symbols[i];
        f += "|" + p.SymbolName + " " + std::to_string(p.Kind) + " " + std::to_string(p.Vis) + " " +
             ::testing::PrintToString(p.Rect) + ::testing::PrintToString(p.Box) + p.Colour + " " +
             std::to_string(p.TitleX) + p.Title + " " + std::to_string(p.PinCount) + " " +
             std::to_string(p.FigureLineCount);
    }
    return f;
}

// A line is taken only in its whole form: one cut short, or holding something
// else where a value belongs, or a coordinate beyond the range, is a format
// error and changes nothing; blanks between the values are accepted.
TEST_F(SchematicFile, LinesAreTakenOnlyInTheirWholeForm) {
    struct Case {
        const char* line;
        bool taken;
    };
    // Edges of the rules: a PIN line needs no name after its bracket, REC's colour may be a blank
    // but its bracket must close, and LIG takes coordinates of size 100000000 but refuses
    // 100000001.
    const std::vector<Case> cases = {
        {"PIN(2", false},
        {"PIN(1,2", false},
        {"PIN(1,2,1.0", false},
        {"PIN(1,2,1.0,1.0", false},
        {"PIN(1,2,x,0)p", false},
        {"PIN(1,,1,1)p", false},
        {"PIN(1,2,1.0,1.0)", true},
        {"LIG(0,0,10", false},
        {"LIG(0,0,10,10", false},
        {"LIG(0,0,10,10,)", false},
        {"LIG(0, 0, 10, 10 )", true},
        {"LIG(-100000000,0,100000000,0)", true},
        {"LIG(-100000001,0,0,0)", false},
        {"BB(1,2,3", false},
        {"BB(1,2,3,4)", true},
        {"CNC(10", false},
        {"CNC(10 20", false},
        {"CNC(0 -100000001)", false},
        {"CNC(10 20)", true},
        {"REC(1,2,3", false},
        {"REC(1,2,3,4,", false},
        {"REC(1,2,3,4,r", false},
        {"REC(1,2,3,4)", true},
        {"REC(1,2,3,4, )", true},
        {"TITLE 5", false},
        {"TITLE 5 6", false},
        {"TITLE 5 6  #t", true},
        {"TEXT 1", false},
        {"TEXT 1 2 t", false},
        {"TEXT 100000001 0  #t", false},
        {"TEXT 1 2  #t", true},
        {"MODEL", false},
        {"MODEL x", false},
        {"MODEL 920", true},
        {"VIS", false},
        {"VIS 3", true},
        {"SYM", false},
    };
    const std::string head = "BB(0,0,10,10)\nSYM  #S\n";
    // The symbol without the extra line gives the reference footprint; a line that was taken must
    // change it, and a refused one must leave it as it is.
    ParseSchematicFile(WriteFile("plain.sch", head + "FSYM\n"), rmOpen);
    const std::string plain = Footprint();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        InitSchematicUnit();
        ui.Clear();
        const std::string path = WriteFile("line.sch", head + c.line + "\nFSYM\n");
        ParseSchematicFile(path, rmOpen);
        // The changed footprint is printed on a mismatch to show what the line did to the tables.
        EXPECT_EQ(Footprint() != plain, c.taken) << Footprint();
        EXPECT_EQ(ui.boxes.size(), c.taken ? 0u : 1u);
        if (!c.taken && !ui.boxes.empty()) {
            EXPECT_EQ(ui.boxes[0].text, "Format error in " + path);
        }
        EXPECT_EQ(ui.status[0].back(), (c.taken ? "Loaded " : "Error loading ") + path);
    }
}

// A file that ends inside a symbol block, or that begins with the writer's header
// and ends without the end line the writer puts last, is truncated: the status
// line says so and the load is an error; the unfinished symbol is dropped.
TEST_F(SchematicFile, TruncatedFilesAreErrors) {
    struct Case {
        std::string content;
        bool truncated;
        int activeSymbols;
    };
    // A file with the writer's header but no FFIG line is truncated even when its symbols are
    // closed; a symbol left open is truncated and dropped, even when an FFIG line comes inside it;
    // a headerless file with no FFIG line is whole.
    const std::vector<Case> cases = {
        {"Rudevi 2.9\nBB(0,0,10,10)\nLIG(0,0,10,0)\n", true, 0},
        {"Rudevi 2.9\nBB(0,0,10,10)\nSYM  #S\nMODEL 920\nFSYM\n", true, 1},
        {"BB(0,0,10,10)\nSYM  #S\nMODEL 920\n", true, 0},
        {"BB(0,0,10,10)\nSYM  #S\nMODEL 920\nFFIG x.sch\n", true, 0},
        {"Rudevi 2.9\nBB(0,0,10,10)\nSYM  #S\nMODEL 920\nFSYM\nFFIG x.sch\n", false, 1},
        {kUserSymbol, false, 1},  // a user symbol has no end line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        InitSchematicUnit();
        ui.Clear();
        const std::string path = WriteFile("t.sch", c.content);
        ParseSchematicFile(path, rmOpen);
        EXPECT_EQ(Contains(ui.status[0], "Wrong symbol format, file truncated "), c.truncated);
        EXPECT_EQ(ui.status[0].back(), (c.truncated ? "Error loading " : "Loaded ") + path);
        EXPECT_TRUE(ui.boxes.empty());
        int active = 0;
        // Active symbols are counted, not SymbolCount, since a dropped symbol can still hold its
        // slot.
        for (int i = 1; i <= Sch().SymbolCount; ++i) active += Sch().Symbols[i].Active != 0;
        EXPECT_EQ(active, c.activeSymbols);
    }
}

// A symbol's SPICE text is kept whole, lines and their length; a text longer
// than a symbol holds refuses the symbol with a message instead of being cut.
TEST_F(SchematicFile, SpiceTextIsKeptWholeOrRefused) {
    const std::string longLine = ".param long=" + std::string(300, '1');
    // Two sizes: one that must fit whole and one line more than a symbol may hold, which must be
    // refused.
    for (const int lines : {10005, MaxSpiceLines + 1}) {
        InitSchematicUnit();
        ui.Clear();
        // The first SPICE line alone is 312 characters, so a reader that cuts lines to a fixed
        // length would fail the check below.
        std::string text = "USER SYMBOL by Rudevi 2.9\nSYM  #big\nBB(0,0,40,10)\nMODEL 3000\nSPI " + longLine + "\n";
        // About twelve bytes per "SPI * k" line are reserved up front, so the loop does not keep
        // growing the string.
        text.reserve(text.size() + 12 * static_cast<size_t>(lines));
        for (int k = 2; k <= lines; ++k) text += "SPI * " + std::to_string(k) + "\n";
        text += "FSYM\n";
        const bool fits = lines <= MaxSpiceLines;
        EXPECT_EQ(ParseSchematicFile(WriteFile("big.sym", text), rmOpen), fits) << lines;
        ASSERT_EQ(Sch().SymbolCount, 1);
        const PlacedSymbol& p = Sch().Symbols[1];
        if (fits) {
            EXPECT_EQ(p.SpiceLineCount, lines);
            EXPECT_EQ(p.SpiceLines[1], longLine);
            // The last two lines are checked as well as the first, so a loss at the end of a long
            // text shows.
            EXPECT_EQ(p.SpiceLines[lines - 1], "* " + std::to_string(lines - 1));
            EXPECT_EQ(p.SpiceLines[lines], "* " + std::to_string(lines));
            EXPECT_TRUE(ui.boxes.empty());
        } else {
            EXPECT_EQ(p.Active, 0);
            ASSERT_EQ(ui.boxes.size(), 1u);
            // A refused symbol stays in its slot, inactive, and the box text is the one
            // SpiceTextTooLongMessage builds from its name.
            EXPECT_EQ(ui.boxes[0].text, SpiceTextTooLongMessage(p.SymbolName));
            EXPECT_EQ(ui.boxes[0].caption, "Error");
        }
    }
}

TEST_F(SchematicFile, LargeCoordinatesAreKept) {
    // Unlike the 100000 bound on reals read by ReadFileReal, a wire's coordinates such as 1234567
    // and -200000 are kept as read.
    ParseSchematicFile(WriteFile("big.sch", "BB(0,0,10,10)\nLIG(123456,0,1234567,-200000)\n"), rmOpen);
    ASSERT_EQ(Sch().WireCount, 1);
    const SchematicWire& w = Sch().Wires[1];
    EXPECT_EQ((IntRect{w.X1, w.Y1, w.X2, w.Y2}), (IntRect{123456, 0, 1234567, -200000}));
}

TEST_F(SchematicFile, AZeroBoxInsideASymbolDropsThatSymbolOnly) {
    std::int32_t err = 0;
    AddSymbol("kept", err);
    // The file's symbol has a zero box; it stays in slot 2, inactive, while the symbol that was
    // there before is left active.
    ParseSchematicFile(WriteFile("z.sym", "BB(0,0,10,10)\nSYM  #bad\nBB(0,0,0,0)\nMODEL 5\nFSYM\n"),
                       rmInsertAtPoint);
    ASSERT_EQ(Sch().SymbolCount, 2);
    EXPECT_EQ(Sch().Symbols[1].Active, 1);
    EXPECT_EQ(Sch().Symbols[2].Active, 0);
    EXPECT_EQ(Sch().Symbols[2].Kind, 0);  // reading stopped at the box line
    EXPECT_TRUE(Contains(ui.status[0], "Wrong symbol format, file truncated "));
}

// The file box's first corner lands where each insertion mode puts it.
TEST_F(SchematicFile, InsertsASymbolFileAtItsPlace) {
    struct Case {
        int mode;
        IntRect box;
    };
    // The file's box starts at (10,20); at the insert point (100,200) it starts at (110,220). Each
    // case's shift dx, dy is the box corner less (10,20) and must move title, rectangle, pins and
    // figure lines alike.
    const std::vector<Case> cases = {
        {rmInsertAtPoint, {110, 220, 130, 240}},
        {rmInsertRight, {150, 0, 170, 20}},
        {rmInsertAtClick, {20, 0, 40, 20}},
        {rmOpen, {10, 20, 30, 40}},
    };
    const std::string path = WriteFile("sub.sym", kUserSymbol);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        InitSchematicUnit();
        std::int32_t err = 0;
        AddSymbol("before", err);
        Sch().Symbols[1].Info = "old";
        Sch().SymbolInsertPoint = {100, 200};
        Sch().SchematicBox = {0, 0, 100, 80};
        Sch().ClickPoint = {300, 200};  // world (42, 19)
        ParseSchematicFile(path, c.mode);
        ASSERT_EQ(Sch().SymbolCount, 2);
        const PlacedSymbol& p = Sch().Symbols[2];
        EXPECT_EQ(p.Box, c.box);
        const int dx = c.box.x1 - 10, dy = c.box.y1 - 20;
        EXPECT_EQ(p.TitleX, 12 + dx);
        EXPECT_EQ(p.TitleY, 18 + dy);
        EXPECT_EQ(p.Title, "mysub");
        // REC(12,22,16,16) means a corner with width and height, so the rectangle ends at (28,38)
        // before the shift.
        EXPECT_EQ(p.Rect, (IntRect{12 + dx, 22 + dy, 28 + dx, 38 + dy}));
        EXPECT_EQ(p.Colour, 'r');
        EXPECT_EQ(p.Kind, 3000);
        EXPECT_EQ(p.Vis, 3);
        ASSERT_EQ(p.PinCount, 2);
        EXPECT_EQ(p.Pins[2].X, 30 + dx);
        EXPECT_EQ(p.Pins[2].Y, 30 + dy);
        EXPECT_EQ(p.Pins[2].PinKind, '-');
        EXPECT_EQ(p.Pins[2].Name, "out");
        ASSERT_EQ(p.FigureLineCount, 1);
        EXPECT_EQ(p.FigureLines[1].X2, 12 + dx);
        ASSERT_EQ(p.SpiceLineCount, 2);
        EXPECT_EQ(p.SpiceLines[1], ".subckt mysub in out");
        // The date line before the symbol line belongs to the symbol read, not to the one before it.
        EXPECT_EQ(p.Info, "2024-05-01 12:00");
        EXPECT_EQ(Sch().Symbols[1].Info, "old");
        // Only insertion at the click is recorded as an added symbol; the other modes leave the
        // last action as none.
        EXPECT_EQ(Sch().LastActionKind, c.mode == rmInsertAtClick ? ukSymbolAdded : ukNone);
        EXPECT_TRUE(Sch().SchematicModified);
        EXPECT_FALSE(Sch().CircuitExtracted);
    }
}

TEST_F(SchematicFile, ReaderCallsTheEditorServices) {
    std::vector<std::string> calls;
    // Notes each figure line the reader draws, with the name its symbol has then.
    struct NotingCanvas : RecordingCanvas {
        std::vector<std::string>* calls = nullptr;
        void LineTo(int x, int y) override {
            RecordingCanvas::LineTo(x, y);
            calls->push_back("draw " + Sch().Symbols[Sch().SymbolCount].SymbolName);
        }
    } canvas;
    canvas.calls = &calls;
    DrawingCanvasScope drawing(&canvas);
    // The technology hook writes "tech" into property 1, which shows when the reader calls it.
    SchHooks().ApplyTechnologyDefaults = [&](int i) { Sch().Symbols[i].Props[1] = "tech"; };
    const std::string path = WriteFile(
        "h.sch", "BB(0,0,10,10)\nSYM  #Res\nMODEL 920\nPROP   5u\nLIG(0,0,10,0)\nFSYM\nFSYM\nMODEL 7\nTEXT 0 0  #.tran 1n\n");
    ParseSchematicFile(path, rmOpen);
    // One figure line is drawn, and by then the symbol already has its new name R1.
    EXPECT_EQ(calls, (std::vector<std::string>{"draw R1"}));  // named before it is drawn
    EXPECT_EQ(Sch().Symbols[1].SymbolName, "R1");
    // In open mode the technology hook is not applied, so the file's "5u" stays.
    EXPECT_EQ(Sch().Symbols[1].Props[1], "5u");
    EXPECT_EQ(Sch().Symbols[1].Kind, 7);  // a line after the block still names the symbol this file made
    EXPECT_EQ(Sch().Texts[1].Command, 1);  // the command texts were scanned
    EXPECT_EQ(Sch().AnalysisKind, 1);

    ParseSchematicFile(path, rmInsertAtClick);
    EXPECT_EQ(Sch().Symbols[2].SymbolName, "R2");
    // On insertion the technology defaults are applied, replacing the file's "5u".
    EXPECT_EQ(Sch().Symbols[2].Props[1], "tech");
    // Inserted symbols get a name no symbol has.
    ParseSchematicFile(WriteFile("m.sch", "BB(0,0,10,10)\nSYM  #R1\nMODEL 901\nFSYM\n"), rmInsertAtPoint);
    EXPECT_EQ(Sch().Symbols[3].SymbolName, "R3");
}

TEST_F(SchematicFile, LinesNeverChangeSymbolsThatWereThereBefore) {
    std::int32_t err = 0;
    AddSymbol("old", err);
    // The file has no SYM line, so its MODEL, VIS, DATE and PIN lines find no symbol of this load
    // to change.
    ParseSchematicFile(WriteFile("o.sch", "BB(0,0,10,10)\nMODEL 5\nVIS 0\nDATE x\nPIN(0,0,1,1)p\nFSYM\n"),
                       rmInsertAtPoint);
    const PlacedSymbol& p = Sch().Symbols[1];
    // Kind 0, visibility 5 and "no info" are what symbol "old" had from AddSymbol; the file
    // changed none of them.
    EXPECT_EQ(p.Kind, 0);
    EXPECT_EQ(p.Vis, 5);
    EXPECT_EQ(p.Info, "no info");
    EXPECT_EQ(p.PinCount, 0);
}

// A load that dropped items because a table was full says so, even when texts follow.
TEST_F(SchematicFile, FullTableDuringALoadIsReported) {
    std::int32_t err = 0;
    // The symbol table is full before the load, so the file's symbol cannot be added.
    for (int i = 0; i < MaxSymbols; ++i) AddSymbol("S", err);
    ParseSchematicFile(WriteFile("f.sch", "BB(0,0,10,10)\nSYM  #X\nMODEL 920\nPIN(0,0,1,1)p\nFSYM\nTEXT 1 1  #t\n"),
                       rmInsertAtPoint);
    // The dropped symbol makes the load an error without a message box, and the core error code is
    // reset afterwards.
    EXPECT_EQ(ui.status[0].back(), "Error loading " + JoinPath(Dir(), "f.sch"));
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(Sch().CoreErrorCode, 0);
    EXPECT_EQ(Sch().TextCount, 1);
    // The text after the refused symbol is still added, while its MODEL and PIN lines went to no
    // slot.
    EXPECT_EQ(Sch().Symbols[MaxSymbols].Kind, 0);  // the refused symbol's lines went nowhere
    EXPECT_EQ(Sch().Symbols[MaxSymbols].PinCount, 0);
}

TEST_F(SchematicFile, WriteFailureKeepsTheSchematicModified) {
    BuildKnownState();
    Sch().SchematicModified = true;
    const std::string target = JoinPath(Dir(), "no/such/folder/x.sch");
    // The folder path does not exist, so the write fails before any file is made.
    WriteSchematicFile(target);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text,
              "Write error in " + target + ": the folder \"" + JoinPath(Dir(), "no/such/folder") + "\" does not exist");
    EXPECT_TRUE(Sch().SchematicModified);
    // The current file name stays "example.txt", the name the fixture starts with.
    EXPECT_EQ(Sch().CurrentFileName, "example.txt");
    EXPECT_FALSE(FileExists(target));
}

TEST_F(SchematicFile, SaveAs) {
    struct Case {
        bool exists;
        int answer;
        bool written;
        const char* currentAfter;
    };
    // With no file of that name there is no question; with one, IDOK overwrites it and IDCANCEL
    // leaves the file and the current name as they were.
    const std::vector<Case> cases = {
        {false, 0, true, "chosen.sch"},
        {true, IDOK, true, "chosen.sch"},
        {true, IDCANCEL, false, "/before/amp.sch"},  // Cancel keeps the previous name
    };
    for (const Case& c : cases) {
        InitSchematicUnit();
        ui.Clear();
        std::error_code ec;
        std::filesystem::remove(JoinPath(Dir(), "chosen.sch"), ec);
        if (c.exists) WriteFile("chosen.sch", "old");
        Sch().CurrentFileName = "/before/amp.sch";
        std::vector<std::string> asked;
        // The dialog is given the title, the extension and the current file name, and answers with
        // a name relative to the working folder.
        SchHooks().AskSaveFileName = [&](const std::string& title, const std::string& ext, const std::string& name) {
            asked = {title, ext, name};
            return std::string("chosen.sch");
        };
        // The scripted answer is the one the overwrite question gets.
        if (c.answer) ui.Answer(c.answer);
        ChangeCurrentDir(JoinPath(Dir(), ".."));
        SaveSchematicAs();
        // SaveSchematicAs leaves the working folder at the test folder, which is also where the
        // relative name is written.
        EXPECT_EQ(CurrentDir(), Dir());
        EXPECT_EQ(asked, (std::vector<std::string>{"Save As", "sch", "/before/amp.sch"}));
        EXPECT_EQ(ui.boxes.size(), c.exists ? 1u : 0u);
        if (c.exists) {
            EXPECT_EQ(ui.boxes[0].text, "This file already exist. Will you overwrite it?");
        }
        // The file's content differs from "old" only when it was written.
        EXPECT_EQ(ReadBytes(JoinPath(Dir(), "chosen.sch")) != "old", c.written);
        EXPECT_EQ(Sch().CurrentFileName, c.currentAfter);
    }
}

// Save As where an ordinary user may not write says why after the file's
// name, and leaves the folder and the file as they were. Root writes there
// all the same, so the save runs as an ordinary user.
TEST_F(SchematicFile, SaveAsRefusalsSayWhy) {
    namespace fs = std::filesystem;
    // The test folder gets mode 755 and the locked folder 555, so only the owner may write in the
    // test folder and nobody may add files to the locked one.
    fs::permissions(Dir(), fs::perms(0755));
    const std::string locked = JoinPath(Dir(), "locked");
    fs::create_directories(locked);
    fs::permissions(locked, fs::perms(0555));
    const std::string readOnly = WriteFile("read-only.sch", "old");
    if (::geteuid() == 0) {
        // Under root the read-only file is handed to the ordinary user, so the save below, run as
        // that user, meets its mode 444.
        ASSERT_EQ(::chown(readOnly.c_str(), kOrdinaryUser, kOrdinaryUser), 0);
    }
    fs::permissions(readOnly, fs::perms(0444));
    const struct {
        std::string chosen;
        std::string why;
    } cases[] = {{JoinPath(locked, "x.sch"), "the folder \"" + locked + "\" cannot be written"},
                 {readOnly, "the file is read-only"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        SchHooks().AskSaveFileName = [&](const std::string&, const std::string&, const std::string&) {
            return c.chosen;
        };
        ui.Clear();
        // An existing file raises the overwrite question, answered OK so that the write is tried
        // and its refusal reported.
        if (FileExists(c.chosen)) ui.Answer(IDOK);  // replace it
        const std::string said = AsOrdinaryUser([&] {
            SaveSchematicAs();
            // The last box's text is returned from the ordinary-user run, or "no message" when the
            // save raised none.
            return ui.boxes.empty() ? std::string("no message") : ui.boxes.back().text;
        });
        EXPECT_EQ(said, "Write error in " + c.chosen + ": " + c.why);
    }
    // Neither refusal changed the read-only file, its mode or the locked folder.
    EXPECT_EQ(ReadBytes(readOnly), "old");
    EXPECT_EQ(fs::status(readOnly).permissions(), fs::perms(0444));
    EXPECT_TRUE(fs::is_empty(locked));
    fs::permissions(locked, fs::perms(0755));
}

TEST_F(SchematicFile, InsertSymbolOfKind) {
    WriteFile("IEEE/res.sym", kUserSymbol);  // the kind names res.SYM; the lower-case file is found
    const std::string elsewhere = JoinPath(Dir(), "elsewhere");
    std::filesystem::create_directories(elsewhere);
    struct Case {
        std::int32_t kind;
        int mode;
        int symbolsAfter;
        const char* box;  // nullptr: no message
    };
    // The resistor file is inserted by modes 3 and 0 but not by mode 2; the subcircuit kind
    // reports a decoding error, and the capacitor kind, whose file is absent, reports a read error
    // naming its path under IEEE.
    const std::vector<Case> cases = {
        {skResistor, 3, 1, nullptr},
        {skResistor, 0, 1, nullptr},
        {skResistor, 2, 0, nullptr},
        {skUserSubcircuit, 3, 0, "Error decoding the real value \"3000\""},
        {skCapacitor, 3, 0, "Symbol read error of F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind * 10 + c.mode);
        InitSchematicUnit();
        ui.Clear();
        Sch().SymbolInsertPoint = {100, 200};
        ChangeCurrentDir(elsewhere);
        InsertSymbolOfKind(c.kind, c.mode);
        EXPECT_EQ(CurrentDir(), elsewhere);  // every way out restores the working folder
        EXPECT_EQ(Sch().SymbolCount, c.symbolsAfter);
        if (c.box) {
            ASSERT_EQ(ui.boxes.size(), 1u);
            std::string expected = c.box;
            if (expected.back() == 'F') expected = "Symbol read error of " + Dir() + "/IEEE/capa.SYM";
            EXPECT_EQ(ui.boxes[0].text, expected);
        } else {
            EXPECT_TRUE(ui.boxes.empty());
        }
    }
    InitSchematicUnit();
    Sch().SymbolInsertPoint = {100, 200};
    InsertSymbolOfKind(skResistor, 3);
    // Mode 3 places the resistor's file box as rmInsertAtPoint does: the insert point (100,200)
    // plus the file's corner (10,20).
    EXPECT_EQ(Sch().Symbols[1].Box, (IntRect{110, 220, 130, 240}));
}

TEST_F(SchematicFile, ReadSymbolBoxSizesThePlacingOutline) {
    Sch().ViewWindow = {0, 0, 5, 5};  // 10 pixels a unit
    ComputeViewTransform();
    ReadSymbolBox(WriteFile("s.sym", kUserSymbol));
    // The symbol box is 20 by 20 units, which at 10 pixels a unit gives an outline of 200 by 200.
    EXPECT_EQ(Sch().PlacingOutlineSize, (IntPoint{200, 200}));
    ReadSymbolBox(JoinPath(Dir(), "none.sym"));
    // A missing file leaves the outline size as it was.
    EXPECT_EQ(Sch().PlacingOutlineSize, (IntPoint{200, 200}));
}

TEST_F(SchematicFile, SplitLineUnderSymbol) {
    struct Case {
        IntRect pins;  // pin 1 (x1, y1), pin 2 (x2, y2)
        std::vector<IntRect> wiresAfter;  // active wires in slot order
    };
    // Pins at y 40 and 60 on the wire from (0,100) to (0,0) cut out the piece between them: the
    // lower part stays in slot 1, running upward, and the upper part goes after wire 2. A pin at
    // an end of the wire leaves one piece, both pins at its ends remove it, and a pin off the wire
    // or pins that merely cross it leave the wire whole.
    const std::vector<Case> cases = {
        {{0, 40, 0, 60}, {{0, 0, 0, 40}, {50, 0, 50, 100}, {0, 60, 0, 100}}},
        {{0, 0, 0, 60}, {{50, 0, 50, 100}, {0, 60, 0, 100}}},
        {{0, 100, 0, 0}, {{50, 0, 50, 100}}},
        {{0, 40, 1, 60}, {{0, 100, 0, 0}, {50, 0, 50, 100}}},
        {{-10, 0, 10, 0}, {{0, 100, 0, 0}, {50, 0, 50, 100}}},
    };
    for (const Case& c : cases) {
        InitSchematicUnit();
        std::int32_t err = 0;
        AddLine(0, 100, 0, 0, err);
        AddLine(50, 0, 50, 100, err);
        AddSymbol("R", err);
        AddPin(1, c.pins.x1, c.pins.y1, '-', "a", err);
        AddPin(1, c.pins.x2, c.pins.y2, '-', "b", err);
        SplitLineUnderSymbol(1);
        std::vector<IntRect> wires;
        for (int i = 1; i <= Sch().WireCount; ++i) {
            const SchematicWire& w = Sch().Wires[i];
            // Deleted wires keep their slots, so only wires with a nonzero state are collected.
            if (w.State != 0) wires.push_back({w.X1, w.Y1, w.X2, w.Y2});
        }
        EXPECT_EQ(wires, c.wiresAfter) << ::testing::PrintToString(
            std::vector<int>{c.pins.x1, c.pins.y1, c.pins.x2, c.pins.y2});
    }
    // Symbol 5 does not exist, so the call must change nothing.
    SplitLineUnderSymbol(5);  // outside the table: nothing
}


// A schematic at the table limits in the writer's own form: 1,000 symbols with
// every kind of symbol line, 2,500 wires, contacts and texts.
std::string LargeSchematicText(const std::string& name) {
    std::string t = "Rudevi 2.9\nVERSION 01/02/2024 10:20:30\nBB(-40,-50,2400,1500)\n";
    const char* pinKinds[] = {"1,0", "1,10", "1,20", "1,30", "1,40", "1,50", "0,0"};
    // Symbols lie 40 to a row, 60 units apart. Each case puts odd values into every field: box and
    // rectangle numbers that are negative or far out, negative title positions, a UTF-8 µ, colours
    // r, g, b and x in turn, visibility up to 65535, one to three pins cycling through the seven
    // pin encodings, a figure line and a SPICE line.
    for (int i = 0; i < 1000; ++i) {
        const std::string x = std::to_string(i % 40 * 60), y = std::to_string(i / 40 * 60), n = std::to_string(i + 1);
        t += "SYM  #X" + n + "\nBB(" + x + "," + y + ",-7,2147)\n";
        t += "TITLE " + x + " " + std::to_string(-3 - i / 40 * 60) + "  #t" + n + " \xC2\xB5\n";
        t += "MODEL " + std::to_string(i % 7 * 100) + "\nPROP   " + n + "k  -1.5e-3 ";
        t += std::string(PropSlotCount - 3, ' ') + "\nREC(" + x + ",5,10,-20," + "rgbx"[i % 4] + ")\nVIS " +
             std::to_string(i % 65536) + "\n";
        for (int k = 0; k < 1 + i % 3; ++k)
            t += "PIN(" + x + "," + std::to_string(k * 10) + "," + pinKinds[(i + k) % 7] + ")p" + std::to_string(k) + "\n";
        t += "LIG(" + x + ",1," + y + ",2)\nSPI R" + n + " a b 1k ; note\nFSYM\n";
    }
    for (int i = 0; i < 500; ++i) t += "CNC(" + std::to_string(i) + " " + std::to_string(-i) + ")\n";
    // The wires fill the wire table to MaxWires, with ends that vary in length.
    for (int i = 0; i < MaxWires; ++i)
        t += "LIG(" + std::to_string(i) + ",0," + std::to_string(i) + "," + std::to_string(7 + i % 13) + ")\n";
    for (int i = 0; i < 200; ++i) t += "TEXT " + std::to_string(i) + " 9  #note " + std::to_string(i) + "\n";
    return t + "FFIG " + name + "\n";
}

// Reading a file and writing the tables again gives the same bytes: the large
// schematic in the writer's form as it stands, the symbol library after one pass.
TEST_F(SchematicFile, ReadingAndWritingKeepEveryByte) {
    const std::string text = LargeSchematicText("big.sch");
    WriteFile("big.sch", text);
    ASSERT_TRUE(ParseSchematicFile("big.sch", rmOpen));
    ASSERT_EQ(Sch().SymbolCount, 1000);
    // The large file is already in the writer's form, so it must come back byte for byte.
    EXPECT_EQ(SchematicFileText("big.sch"), text);

    // A library file need not be in the writer's form, so its first written text is the reference
    // and a second read and write must give that text again.
    for (const auto& entry : std::filesystem::directory_iterator(JoinPath(RUDEVI_SOURCE_DIR, "data/IEEE"))) {
        SCOPED_TRACE(entry.path().string());
        InitSchematicUnit();
        ParseSchematicFile(entry.path().string(), rmOpen);
        const std::string once = SchematicFileText("x.sym");
        WriteFile("x.sym", once);
        InitSchematicUnit();
        ParseSchematicFile("x.sym", rmOpen);
        EXPECT_EQ(SchematicFileText("x.sym"), once);
    }
}

}  // namespace
