// Runs rudevi-check's sch command on small schematic files and compares what it prints and writes.
#include <gtest/gtest.h>

#include "run_check.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {


std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// The driver's sch command with the arguments.
check_test::DriverRun Sch(std::vector<std::string> args) {
    args.insert(args.begin(), "sch");
    return check_test::RunCheck(args);
}

class CheckSch : public check_test::FolderTest {};

// Every line ends in CR LF. R1's properties hold "1k  x" with a double space, and V1's properties
// are empty.
const char* const kSchematic =
    "Rudevi 2.9\r\n"
    "VERSION 01/01/2020 00:00:00\r\n"
    "BB(0,0,100,60)\r\n"
    "SYM  #R1\r\n"
    "BB(10,20,30,40)\r\n"
    "TITLE 12 18  #res\r\n"
    "MODEL 920\r\n"
    "PROP   1k  x \r\n"
    "REC(15,25,10,10,r)\r\n"
    "VIS 7\r\n"
    "PIN(10,30,1,0)a\r\n"
    "PIN(30,30,1,50)b\r\n"
    "SPI R1 a b 1k\r\n"
    "FSYM\r\n"
    "SYM  #V1\r\n"
    "BB(50,20,60,40)\r\n"
    "TITLE 52 18  #vsource\r\n"
    "MODEL 965\r\n"
    "PROP   \r\n"
    "REC(0,0,0,0,g)\r\n"
    "VIS 5\r\n"
    "FSYM\r\n"
    "CNC(10 30)\r\n"
    "LIG(0,30,10,30)\r\n"
    "LIG(10,20,10,60)\r\n"
    "TEXT 0 50  #.tran 1n 10n\r\n"
    "FFIG old.sch\r\n";

TEST_F(CheckSch, InfoListsCountsAndSymbols) {
    const check_test::DriverRun run = Sch({"info", Write("in.sch", kSchematic)});
    EXPECT_EQ(run.code, 0) << run.err;
    // The double space leaves property 2 of R1 empty, so only 1=1k and 3=x are listed, and V1
    // lists none.
    EXPECT_EQ(LinesOf(run.out), (std::vector<std::string>{
                                    "symbols=2 wires=2 contacts=1 texts=1 nodes=1",
                                    "1 920 R1 res 1=1k 3=x",
                                    "2 965 V1 vsource",
                                }));
}

TEST_F(CheckSch, RoundtripWritesTheSameSchematic) {
    const std::string in = Write("in.sch", kSchematic);
    const std::string out = Folder() + "/out.sch";
    const check_test::DriverRun run = Sch({"roundtrip", in, out});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(LinesOf(run.out), (std::vector<std::string>{"Loaded " + in, out + " saved..."}));
    const std::string written = check_test::Slurp(out);
    // The written file uses LF alone.
    EXPECT_EQ(written.find('\r'), std::string::npos);
    std::vector<std::string> expected = LinesOf(kSchematic);
    // Every line of kSchematic ends in CR, so each expected line loses exactly that character.
    for (auto& l : expected) l.pop_back();  // the CR
    // Written PROP lines are padded with spaces: 131 characters after "PROP   " for R1 and 128 for
    // V1's empty properties.
    expected[7] = "PROP   1k  x " + std::string(125, ' ');
    expected[18] = "PROP   " + std::string(128, ' ');
    // The box is recomputed from what is drawn. x 0 comes from the wire at (0,30), y 20 from the
    // symbols' boxes, x 60 from V1's box, and y 60 from the wire up to (10,60).
    expected[2] = "BB(0,20,60,60)";  // the box of what is drawn
    // The FFIG line takes the output path.
    expected.back() = "FFIG " + out;
    std::vector<std::string> lines = LinesOf(written);
    ASSERT_EQ(lines.size(), expected.size());
    // The VERSION line carries the time of writing, so only its start is checked before it is set
    // to the expected line.
    EXPECT_EQ(lines[1].rfind("VERSION ", 0), 0u);
    lines[1] = expected[1];
    EXPECT_EQ(lines, expected);

    // Reading what was written gives the same schematic again.
    const check_test::DriverRun again = Sch({"info", out});
    EXPECT_EQ(again.out, Sch({"info", in}).out);
}

TEST_F(CheckSch, ReportsBadInput) {
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string err;
    };
    const std::string missing = Folder() + "/missing.sch";
    // No BB line, so reading fails with a format error rather than a read error.
    const std::string noBox = Write("nobox.sch", "Rudevi 2.9\nSYM  #R1\nFSYM\n");
    const std::vector<Case> cases = {
        {{"info", missing}, 1, "rudevi-check: Read error of " + missing + "\n"},
        {{"info", noBox}, 1, "rudevi-check: Format error in " + noBox + "\n"},
        {{"roundtrip", missing, Folder() + "/o.sch"}, 1, "rudevi-check: Read error of " + missing + "\n"},
        {{"info"}, 2, "rudevi-check: usage: sch roundtrip IN OUT | sch info IN\n"},
        {{"copy", "a", "b"}, 2, "rudevi-check: usage: sch roundtrip IN OUT | sch info IN\n"},
    };
    for (const Case& c : cases) {
        const check_test::DriverRun run = Sch(c.args);
        EXPECT_EQ(run.code, c.code) << c.args[0];
        // Only the first line of standard error is compared, newline included.
        EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1), c.err) << c.args[0];
        EXPECT_TRUE(run.out.empty()) << c.args[0];
    }
}

}  // namespace
