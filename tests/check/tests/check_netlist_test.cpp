// Runs rudevi-check's netlist command on small schematics and compares what it prints and writes.
#include <gtest/gtest.h>

#include "run_check.h"

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Splits text into lines without their newlines. A last line with no newline is still kept, and an
// empty text gives no lines.
Lines LinesOf(const std::string& text) {
    Lines lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// A voltage source from a wire to a ground symbol, with its properties as given,
// and the analysis text.
std::string Schematic(const std::string& props) {
    // The text in props follows "PROP   " as given, so a caller can leave the first property
    // empty. The source's pin p at (10,30) starts the wire to (40,30), and its pin m shares
    // (10,50) with the ground pin.
    return "Rudevi 2.9\nVERSION 01/01/2020 00:00:00\nBB(0,0,100,60)\n"
           "SYM  #V1\nBB(5,25,15,55)\nTITLE 12 18  #vsource\nMODEL 965\nPROP   " +
           props +
           "\nREC(5,25,10,30,g)\nVIS 5\nPIN(10,30,0,0)p\nPIN(10,50,0,0)m\nFSYM\n"
           "SYM  #G1\nBB(5,50,15,60)\nTITLE 12 58  #gnd\nMODEL 0\nPROP   \nREC(5,50,10,10,g)\nVIS 5\n"
           "PIN(10,50,0,0)g\nFSYM\nLIG(10,30,40,30)\nTEXT 0 70  #.tran 1n 10n\nFFIG x.sch\n";
}

class CheckNetlist : public check_test::FolderTest {};

TEST_F(CheckNetlist, WritesBothDialects) {
    // extra is appended after IN and OUT; emptyPrintWarning says whether the "created" message
    // ends with the empty-result warning.
    struct Case {
        std::vector<std::string> extra;
        Lines tail;  // after the header and the sources
        bool emptyPrintWarning;
    };
    // The lines that the WinSPICE and ngspice netlists share, from the line after the source
    // onward.
    const Lines control = {"*", "* Active devices", "*", "*", ".TEMP 25.0", ".tran 1n 10n",
                           "* Dump time and volts in \"RESULT.txt\"", ".control", "run", "* Name and node number", "*",
                           "set nobreak", "set width=512"};
    const Lines end = {"echo **********************", "echo Simulation completed", "echo **********************",
                       ".endc", ".END"};
    // The two dialects differ only in the print line before the closing block.
    Lines winspice = control, ngspice = control;
    winspice.push_back("print        >RESULT.txt");  // nothing to print: ngspice would write an empty file
    winspice.insert(winspice.end(), end.begin(), end.end());
    ngspice.insert(ngspice.end(), end.begin(), end.end());
    // The first case passes no --simulator, so it checks the default output: the ngspice text with
    // the warning.
    const std::vector<Case> cases = {
        {{}, ngspice, true},
        {{"--simulator", "WinSPICE"}, winspice, false},
        {{"--simulator", "LTSPICE"},
         {"*", "* Active devices", "*", "*", ".TEMP 25.0", ".tran 1n 10n 0 1n",
          "* Dump time and volts in \"RESULT.raw\"", ".save       ", ".END"},
         false},
    };
    // The input name holds a space; the result stem expected in the netlist is the same name with
    // an underscore, "my amp" becoming "my_amp".
    const std::string in = Write("my amp.sch", Schematic("1 0 0 "));
    const std::string stem = Folder() + "/my_amp";
    for (const Case& c : cases) {
        // Each case writes the same output path; the file is removed at the end of the loop, so no
        // case reads a file that an earlier case wrote.
        const std::string out = Folder() + "/out.cir";
        std::vector<std::string> args{"netlist", in, out};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const check_test::DriverRun run = check_test::RunCheck(args);
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.out, "File \"" + out + "\" created" +
                               (c.emptyPrintWarning ? ". Warning: No signal to print: the result file would be empty. Add a probe or a "
                                                      ".plot text to the schematic."
                                                    : "") + "\n");
        const Lines lines = LinesOf(check_test::Slurp(out));
        // Seven lines at least: three header lines, two "*" lines, the section title and the
        // source line, all checked below before the tail.
        ASSERT_GE(lines.size(), 7u);
        EXPECT_EQ(Lines(lines.begin(), lines.begin() + 2),
                  (Lines{"* File name: " + in, "* Software version: Rudevi 2.9"}));
        // The creation line's text after "* Created " changes from run to run, so only its start
        // is compared.
        EXPECT_EQ(lines[2].rfind("* Created ", 0), 0u);
        EXPECT_EQ(Lines(lines.begin() + 3, lines.begin() + 7),
                  (Lines{"*", "*", "* Voltage and current sources", "V1 1 0 DC 1 AC 0 0"}));
        Lines tail = c.tail;
        // Replaces the first "RESULT" in each line (six characters) with the folder and stem; for
        // example, "RESULT.txt" becomes "<folder>/my_amp.txt".
        for (auto& l : tail)
            if (const auto p = l.find("RESULT"); p != std::string::npos) l.replace(p, 6, stem);
        EXPECT_EQ(Lines(lines.begin() + 7, lines.end()), tail);
        std::filesystem::remove(out);
    }
}

TEST_F(CheckNetlist, RefusalWritesNothingAndFails) {
    // " 0 0 " leaves property 1 empty, which the driver refuses before it writes anything.
    const std::string in = Write("a.sch", Schematic(" 0 0 "));
    const std::string out = Folder() + "/a.cir";
    const check_test::DriverRun run = check_test::RunCheck({"netlist", in, out});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, "Netlist not written: property 1 of V1 is empty\n");
    EXPECT_FALSE(std::filesystem::exists(out));
}

// Two voltage probes on the source's wire whose names write one vector: the
// netlist is written, the message names both probes and the vector, and the
// check fails as it does for two elements of one name.
TEST_F(CheckNetlist, TwoSymbolsWritingOneNameAreReportedAndFail) {
    // A probe symbol with the given name whose only pin, at (40,30), lies on the end of the
    // source's wire.
    const auto probe = [](const std::string& name) {
        return "SYM  #" + name + "\nBB(35,20,45,30)\nTITLE 40 18  #probe\nMODEL 938\nPROP   0 1 50 \n"
               "REC(35,20,10,10,g)\nVIS 5\nPIN(40,30,0,0)p\nFSYM\n";
    };
    // "p-1" and "p_1" both give the name p_1, and the message then quotes both written names. "p1"
    // and "P1" differ only in case, and the message names P1 alone.
    const struct {
        const char *first, *second, *message;
    } cases[] = {
        {"p-1", "p_1", "SPICE syntax : two symbols have the same name \"p_1\" (\"p-1\" and \"p_1\")"},
        {"p1", "P1", "SPICE syntax : two symbols have the same name \"P1\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.second);
        std::string text = Schematic("1 0 0 ");
        // The probes go just before the first wire line, so they follow the ground symbol among
        // the symbols.
        text.insert(text.find("LIG("), probe(c.first) + probe(c.second));
        const std::string in = Write("probes.sch", text), out = Folder() + "/probes.cir";
        const check_test::DriverRun run = check_test::RunCheck({"netlist", in, out});
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(run.err, std::string("rudevi-check: ") + c.message + "\n");
        // Unlike a refusal, this error still leaves the netlist written, even though the exit code
        // is 1.
        EXPECT_TRUE(std::filesystem::exists(out));
    }
}

TEST_F(CheckNetlist, BadArguments) {
    const std::string in = Write("a.sch", Schematic("1 0 0 "));
    // No output path, an unknown simulator name, and an option written as --sim: each must give a
    // nonzero code and the usage text.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"netlist", in}, {"netlist", in, "o.cir", "--simulator", "spice3"},
          {"netlist", in, "o.cir", "--sim", "Ngspice"}}) {
        const check_test::DriverRun run = check_test::RunCheck(args);
        EXPECT_NE(run.code, 0);
        EXPECT_NE(run.err.find("usage: netlist IN.sch OUT.cir"), std::string::npos) << run.err;
    }
    // A missing input is a read failure with code 1, not a usage error.
    EXPECT_EQ(check_test::RunCheck({"netlist", Folder() + "/none.sch", Folder() + "/o.cir"}).code, 1);
}

}  // namespace
