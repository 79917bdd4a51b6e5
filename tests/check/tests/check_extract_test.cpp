// Runs rudevi-check sch extract on small schematic files and compares what it prints.
#include <gtest/gtest.h>

#include "run_check.h"

#include <string>
#include <vector>

namespace {

class CheckExtract : public check_test::FolderTest {};

// A symbol block with its pins (each "x,y").
std::string Symbol(const std::string& name, int kind, const std::vector<std::string>& pins, const std::string& prop = "") {
    // Symbol("R1", 920, {"0,0","20,0"}) gives "SYM  #R1", the box, "MODEL 920", "PROP" followed by
    // spaces, "PIN(0,0,0,0)p", "PIN(20,0,0,0)p" and "FSYM".
    std::string text = "SYM  #" + name + "\nBB(0,0,10,10)\nMODEL " + std::to_string(kind) + "\nPROP   " + prop + " \n";
    for (const std::string& p : pins) text += "PIN(" + p + ",0,0)p\n";
    return text + "FSYM\n";
}

TEST_F(CheckExtract, PrintsNodesNamesAndChecks) {
    struct Case {
        const char* name;
        std::string body;
        std::string out;
    };
    // Each expected output is compared whole. Pins at one point share a node, and the ground
    // symbol's pin is node 0, vss. In the second case, the CNC contact at 50,20 joins the vertical
    // wire to the horizontal one, so P and Q share node 2 with the lower pins of R1 and R2. Labels
    // "net" and "NET" share node 1, named after the later label.
    const std::vector<Case> cases = {
        {"a grounded divider with a wire to nothing",
         Symbol("G", 0, {"0,0"}) + Symbol("R1", 920, {"0,0", "20,0"}) + Symbol("R2", 920, {"20,0", "40,0"}) +
             "LIG(40,0,60,0)\n",
         "1 1 0\n2 1 0\n2 2 1\n3 1 1\n3 2 2\n0 vss\n1 w1\n2 w2\n"
         "lines 1 code 13\nnodes 1\nground yes\n"
         "Warning : 1 line(s) floating. Warning : 1 node(s) floating.\n"},
        {"labels of one name (the last one names their node) and crossings with and without a contact",
         Symbol("A", 935, {"0,0"}, "net") + Symbol("B", 935, {"100,0"}, "NET") + Symbol("R1", 920, {"0,0", "0,20"}) +
             Symbol("R2", 920, {"100,0", "100,20"}) + "LIG(0,20,100,20)\nLIG(50,10,50,30)\nCNC(50 20)\n" +
             Symbol("P", 938, {"50,10"}) + Symbol("Q", 938, {"50,30"}),
         "1 1 1\n2 1 1\n3 1 1\n3 2 2\n4 1 1\n4 2 2\n5 1 2\n6 1 2\n0 vss\n1 NET\n2 w2\n"
         "lines 0 code 0\nnodes 0\nground no\n"
         "Verification completed. No floating line in this design. No floating node in this design. Warning : No "
         "ground node.\n"},
        {"an input port names its node", Symbol("in", 82, {"0,0"}) + Symbol("R", 920, {"0,0", "20,0"}) + Symbol("G", 0, {"20,0"}),
         "1 1 1\n2 1 1\n2 2 0\n3 1 0\n0 vss\n1 p\n"
         "lines 0 code 0\nnodes 0\nground yes\n"
         "Verification completed. No floating line in this design. No floating node in this design.\n"},
        {"no symbols", "LIG(0,0,10,0)\n", "0 vss\n"},
    };
    for (const Case& c : cases) {
        // Every case is wrapped in the same header, bounding box and closing FFIG line, and in.sch
        // is rewritten on each pass.
        const std::string in = Write("in.sch", "Rudevi 2.9\nBB(0,0,100,100)\n" + c.body + "FFIG in.sch\n");
        const check_test::DriverRun run = check_test::RunCheck({"sch", "extract", in});
        // Standard error is attached to a failure to show why the extraction stopped.
        EXPECT_EQ(run.code, 0) << c.name << "\n" << run.err;
        EXPECT_EQ(run.out, c.out) << c.name;
    }
}

TEST_F(CheckExtract, ReportsBadInput) {
    const std::string missing = Folder() + "/missing.sch";
    check_test::DriverRun run = check_test::RunCheck({"sch", "extract", missing});
    EXPECT_EQ(run.code, 1);
    // Only the first line of standard error is compared.
    EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1), "rudevi-check: Read error of " + missing + "\n");
    EXPECT_TRUE(run.out.empty());
    // Without a file argument the driver exits 2 with the exact usage text.
    run = check_test::RunCheck({"sch", "extract"});
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.err, "rudevi-check: usage: sch extract IN\n");
}

}  // namespace
