// The judgement of an ended simulator run on texts and files written here: the
// error lines of a log, the print commands of a netlist, the printed tables and
// raw files, the columns a table lacks, and the faults of the result files.
#include "spice_fixture.h"

#include "spice/run/simulation_outcome.h"

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

using Lines = std::vector<std::string>;
using SimulationOutcomeTest = SpiceTest;

TEST(SimulationOutcome, ErrorLinesOfALog) {
    struct Case {
        const char* log;
        Lines errors;
    };
    const Case cases[] = {
        // A good run: notes, warnings and a title that holds the word are no errors.
        {"\nNote: No compatibility mode selected!\n\nCircuit: * error amplifier\n"
         "Warning: r1: resistance to low, set to 1 mOhm\nNo. of Data Rows : 59\n",
         {}},
        {"Note: v1: has no value, DC 0 assumed\nERROR: AC startfreq <= 0\n"
         "doAnalyses: parameter value out of range or the wrong type\n\nrun simulation(s) aborted\n"
         "Error: no such vector 2\n  in term: v(2)\n",
         {"ERROR: AC startfreq <= 0", "run simulation(s) aborted", "Error: no such vector 2"}},
        {"Netlist line no. 3:\r\nUndefined parameter [abc]\r\nNetlist line no. 3:\r\nCannot compute substitute\r\n\r\n"
         "ERROR: fatal error in ngspice, exit(1)\r\n",
         {"Undefined parameter [abc]", "ERROR: fatal error in ngspice, exit(1)"}},
        // A line that ends in ':' brings the two lines that say what is wrong.
        {"warning, can't find model 'nomodel' from line\nError on line 4 or its substitute:\n  d1 1 0 nomodel\n"
         "could not find a valid modelname\n    Simulation interrupted due to error!\n",
         {"Error on line 4 or its substitute:", "d1 1 0 nomodel", "could not find a valid modelname",
          "Simulation interrupted due to error!"}},
        {"Warning from checkvalid: vector nosuch is not available or has zero length.\n",
         {"Warning from checkvalid: vector nosuch is not available or has zero length."}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(LogErrorLines(c.log), c.errors) << c.log;
}

TEST(SimulationOutcome, PrintCommandsOfANetlist) {
    struct Case {
        Lines netlist;
        std::vector<std::tuple<std::string, Lines, bool>> prints;  // file, signals, append
    };
    const Case cases[] = {
        {{"* rc", "R1 1 2 1k", ".control", "run", "print V(1) V(2) >/w/rc.txt", "print V(1)", ".endc"},
         {{"/w/rc.txt", {"V(1)", "V(2)"}, false}}},
        // Expressions with inner blanks stay whole; an operator joins the words around it.
        {{".CONTROL", "  PRINT col v(1) - v(2) mag((V(3)-V(0))/I(VZ)) mag(v(2)) -v(1) V( 2 ) >> \"my out.txt\"",
          ".ENDC"},
         {{"my out.txt", {"v(1) - v(2)", "mag((V(3)-V(0))/I(VZ))", "mag(v(2)) -v(1)", "V( 2 )"}, true}}},
        // A print outside the control block or in a comment is not the simulator's.
        {{"print v(1) > a.txt", "* print v(1) > b.txt", ".control", "*print v(1) > c.txt", ".endc"}, {}},
        {{".control", "print v(out)>out.txt", "print db(abs(v(out))+1e-30) > 'x'", ".endc"},
         {{"out.txt", {"v(out)"}, false}, {"'x'", {"db(abs(v(out))+1e-30)"}, false}}},
    };
    for (const Case& c : cases) {
        const std::vector<PrintCommand> prints = NetlistPrintCommands(c.netlist);
        ASSERT_EQ(prints.size(), c.prints.size()) << c.netlist.back();
        for (size_t i = 0; i < prints.size(); ++i) {
            EXPECT_EQ(prints[i].File, std::get<0>(c.prints[i]));
            EXPECT_EQ(prints[i].Signals, std::get<1>(c.prints[i]));
            EXPECT_EQ(prints[i].Append, std::get<2>(c.prints[i]));
        }
    }
}

// Two blocks as ngspice writes a wide AC print: complex columns 32 wide, real
// ones 16 wide with their names cut to 15 characters.
const char* const WideAcTable =
    "\f                                 * names\n"
    "                                 AC Analysis  Sun Dec 13 17:10:05  2026\n"
    "--------------------------------------------------------------------------------\n"
    "Index   frequency       v(1) - v(2)                     db(abs(v(2))+1e mag(v(2)) -v(1) \n"
    "--------------------------------------------------------------------------------\n"
    "0\t1.000000e+03\t9.990049e-04,\t6.270638e-05\t-8.68157e-03\t-9.99003e-04\t\n"
    "1\t3.162278e+03\t9.990404e-04,\t1.982950e-04\t-8.68172e-03\t-9.99021e-04\t\n"
    "\f\n"
    "--------------------------------------------------------------------------------\n"
    "Index   frequency       i(vout_x)-i(v1)                 \n"
    "--------------------------------------------------------------------------------\n"
    "0\t1.000000e+03\t1.998006e-06,\t6.264367e-08\t\n"
    "1\t3.162278e+03\t1.998041e-06,\t1.980967e-07\t\n";

TEST(SimulationOutcome, PrintedTableInBlocks) {
    const PrintedTable t = ParsePrintedTable(WideAcTable);
    EXPECT_EQ(t.Rows, 4);
    ASSERT_EQ(t.Columns.size(), 4u);
    const std::pair<const char*, bool> expected[] = {
        {"v(1) - v(2)", false}, {"db(abs(v(2))+1e", true}, {"mag(v(2)) -v(1)", true}, {"i(vout_x)-i(v1)", false}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(t.Columns[i].Name, expected[i].first);
        EXPECT_EQ(t.Columns[i].Cut, expected[i].second);
    }
    // A header alone, or no table at all, has no data row.
    for (const char* none : {"", "Index   time            v(1)            \n------\n", "garbage\n12 34\n"})
        EXPECT_EQ(ParsePrintedTable(none).Rows, 0) << none;
}

TEST(SimulationOutcome, MissingColumnsOfAPrint) {
    const std::vector<PrintedColumn> columns = ParsePrintedTable(WideAcTable).Columns;
    struct Case {
        Lines printed;
        Lines missing;
    };
    const Case cases[] = {
        {{"V(1) - V(2)", "db(abs(V(2))+1e-30)", "mag(v(2)) -v(1)", "I(Vout_x)-I(V1)"}, {}},
        // ngspice dropped the logarithm of a negative value.
        {{"V(1)-V(2)", "dB(V(2)+1e-30)", "db(abs(V(2))+1e-30)"}, {"dB(V(2)+1e-30)"}},
        // A cut name shows one signal only; a short name is never taken for a longer one.
        {{"db(abs(v(2))+1e-30)", "db(abs(v(2))+1e-20)", "i(vout_x)-i(v1)+1"},
         {"db(abs(v(2))+1e-20)", "i(vout_x)-i(v1)+1"}},
        {{}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(MissingColumns(c.printed, columns), c.missing);
}

TEST(SimulationOutcome, RowsOfARawFile) {
    const std::string ascii =
        "Title: * rc\nVariables:\n\t0\ttime\ttime\n\t1\tV(out)\tvoltage\nValues:\n"
        "0\t0.000000000000000e+000\n\t0.000000000000000e+000\n"
        "1\t1.000000000000000e-009\n\t1.000000000000000e-001\n";
    std::string wide;
    for (char c : ascii) wide += std::string(1, c) + '\0';
    struct Case {
        std::string text;
        int rows;
    };
    const Case cases[] = {{ascii, 2},
                          {wide, 2},
                          {"Title: * rc\nValues:\n", 0},
                          {"Title: * rc\nBinary:\n\x01\x02\x03\x04\x05\x06\x07\x08", 1},
                          {"Title: * rc\nBinary:\n", 0},
                          {"", 0}};
    for (const Case& c : cases) EXPECT_EQ(RawFileRows(c.text), c.rows);
}

TEST(SimulationOutcome, LogBesideTheNetlist) {
    const std::pair<const char*, const char*> cases[] = {{"/w/RC Amp.cir", "/w/RC Amp.log"},
                                                         {"amp", "amp.log"},
                                                         {"/w/x.v1/amp.net", "/w/x.v1/amp.log"},
                                                         {"/w/amp.log", "/w/amp.log.log"}};
    for (const auto& [netlist, log] : cases) EXPECT_EQ(SimulatorLogName(netlist), log);
}

TEST_F(SimulationOutcomeTest, ResultFilesOfANetlistAndTheirFaults) {
    const std::string prints = "print V(1) > amp.txt\n"
                               "print V(1) V(2) > amp.txt\n"
                               "print V(3) >> amp.txt\n"
                               "print V(4) > " + Dir() + "/sub/q.txt\n"
                               "print V(5) > stale.txt\n"
                               "print V(6) > old.txt\n";
    const std::string netlist = WriteFile("amp.cir", "* amp\n.control\nrun\n" + prints + ".endc\n.END\n");
    WriteFile("stale.txt", "  earlier\n");
    WriteFile("old.txt", "  earlier\n");
    const std::vector<ExpectedResult> results = ExpectedResultsOf(netlist, Dir(), false);
    ASSERT_EQ(results.size(), 4u);
    // The second ">" print replaces the first; ">>" adds to it; relative targets are in the working folder.
    EXPECT_EQ(results[0].Path, Dir() + "/amp.txt");
    EXPECT_EQ(results[0].Signals, (Lines{"V(1)", "V(2)", "V(3)"}));
    EXPECT_FALSE(results[0].Existed);
    EXPECT_EQ(results[1].Path, Dir() + "/sub/q.txt");
    EXPECT_TRUE(results[2].Existed);

    const std::vector<ExpectedResult> raw = ExpectedResultsOf(netlist, Dir(), true);
    ASSERT_EQ(raw.size(), 1u);
    EXPECT_EQ(raw[0].Path, Dir() + "/amp.raw");
    EXPECT_TRUE(raw[0].Raw);

    // The run: amp.txt lacks V(2), q.txt is not written, stale.txt is left as it
    // was, old.txt is emptied.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    WriteFile("amp.txt",
              "Index   time            v(1)            v(3)            \n-----\n"
              "0\t0.000000e+00\t1.000000e+00\t2.000000e+00\t\n");
    WriteFile("old.txt", "");
    WriteFile("amp.log", "Error: argument out of range for db\n");
    const SimulationOutcome o = JudgeSimulation(Dir() + "/amp.log", results);
    EXPECT_FALSE(o.EndedWell());
    EXPECT_EQ(o.ErrorLines, Lines{"Error: argument out of range for db"});
    EXPECT_EQ(o.Faults,
              (Lines{"\"" + Dir() + "/amp.txt\" lacks the printed column V(2).",
                     "\"" + Dir() + "/sub/q.txt\" was not written.",
                     "\"" + Dir() + "/stale.txt\" was not written by this run: it holds an earlier result.",
                     "\"" + Dir() + "/old.txt\" holds no data row. The result it held before the run is lost."}));
    EXPECT_EQ(SimulationFailureStatus(o), "Simulation failed: see \"" + Dir() + "/amp.log\"");
    const std::string text = SimulationFailureText(o);
    EXPECT_EQ(text.rfind("The simulation failed.\n\nThe simulator reports:\nError: argument out of range for db\n", 0),
              0u)
        << text;
    for (const std::string& f : o.Faults) EXPECT_NE(text.find(f), std::string::npos);
    EXPECT_NE(text.find("The simulator's output is in \"" + Dir() + "/amp.log\"."), std::string::npos);

    // A clean log (or none) and a full table: ended well.
    WriteFile("amp.log", "Note: No compatibility mode selected!\n");
    const std::vector<ExpectedResult> first{results[0]};
    WriteFile("amp.txt",
              "Index   time            v(1)            v(2)            v(3)            \n"
              "0\t0.000000e+00\t1.000000e+00\t2.000000e+00\t3.000000e+00\t\n");
    EXPECT_TRUE(JudgeSimulation(Dir() + "/amp.log", first).EndedWell());
    EXPECT_TRUE(JudgeSimulation(Dir() + "/none.log", {}).EndedWell());
}

TEST(SimulationOutcome, FailureTextShowsTheFirstErrorLines) {
    SimulationOutcome o;
    o.LogFile = "/w/amp.log";
    for (int i = 1; i <= 10; ++i) o.ErrorLines.push_back("Error " + std::to_string(i));
    const std::string text = SimulationFailureText(o);
    EXPECT_NE(text.find("Error 8\n...\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("Error 9"), std::string::npos);
}

}  // namespace
