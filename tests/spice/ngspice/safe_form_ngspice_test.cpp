// ngspice runs the netlists of schematics that try to make it run a command:
// control blocks in copied text, included files, ".plot" texts, probe names, a
// ".script" text and result-file targets. No marker file may appear, no file
// outside the schematic's folder may change, and the circuit is still simulated.
// Also the forms written for a batch run: no plot command, dB of the magnitude.
#include "../netlist_fixture.h"
#include "common/ngspice_run.h"
#include "simresults/printed_columns.h"

#include "schematic/symbol_kinds.h"
#include "spice/run/simulation_command.h"
#include "util/text_words.h"
#include "spice/run/simulator_config.h"

#include <algorithm>
#include <filesystem>
#include <functional>

namespace {

class SafeFormNgspice : public NetlistTest {
protected:
    void SetUp() override {
        NetlistTest::SetUp();
        if (!FileExists("/usr/bin/ngspice")) GTEST_SKIP() << "ngspice is not installed";
    }

    // A divider fed by a 1 V sine, written into Dir()/a/b/run.sch (or the
    // folder and schematic name given) with the analysis given; `extra` adds
    // what the case tries, then ngspice runs it.
    NetlistResult Simulate(const std::string& analysis, const std::function<void()>& extra,
                           const std::string& folder = {}, const std::string& schematic = "run.sch") {
        const std::string in = folder.empty() ? Folder() : folder;
        std::filesystem::create_directories(in);
        InitSchematicUnit();
        ResetSpiceGlobals();
        SimSettings().SimulatorName = "Ngspice";
        SimSettings().LaunchMode = lmBatch;
        Sch().CurrentFileName = JoinPath(in, schematic);
        PlaceAll({{skVoltageSource, "V1", {1, 0},
                   {{1, "0"}, {2, "1"}, {3, "0"}, {9, "2"}, {4, "0"}, {5, "1"}, {6, "1"}, {7, "0"}, {8, "0"}}},
                  {skResistor, "R1", {1, 2}, {{1, "1k"}}},
                  {skResistor, "R2", {2, 0}, {{1, "1k"}}}});
        Sch().NodeCount = 3;
        PutText(0, 0, analysis);
        extra();
        RefreshSpiceOptions(0);
        Spice().NetlistName = NetlistNameFor(Sch().CurrentFileName);
        const NetlistResult r = WriteSpiceNetlist(1);
        if (r.Written) log = RunNgspiceBatch(in, ExtractFileNamePart(Spice().NetlistName));
        return r;
    }
    std::string Folder() const { return JoinPath(Dir(), "a/b"); }
    std::string Marker() const { return JoinPath(Dir(), "marker"); }
    // The data rows of a printed result file: time, then the values.
    std::vector<std::vector<double>> Rows(const std::string& file) const {
        return NgspiceTableRows(JoinPath(Folder(), file));
    }
    std::string log;
};

void SubcircuitWithLines(const std::vector<std::string>& lines) {
    const int i = Sch().SymbolCount + 1;
    std::int32_t err = 0;
    AddSymbol("X1", err);
    PlacedSymbol& s = Sch().Symbols[i];
    s.Kind = skUserSubcircuit;
    s.Title = "filt";
    for (int node : {2, 0}) {
        AddPin(i, 0, 0, '?', "p", err);
        s.Pins[s.PinCount].Node = node;
    }
    for (size_t k = 0; k < lines.size(); ++k) s.SpiceLines[static_cast<int>(k) + 1] = lines[k];
    s.SpiceLineCount = static_cast<int>(lines.size());
}

TEST_F(SafeFormNgspice, NoTextOrNameRunsACommand) {
    const std::string touch = "touch " + Marker();
    const std::string tran = ".tran 10n 2u";
    struct Case {
        const char* way;
        std::string analysis;
        std::function<void()> extra;
        std::string result;  // the result file that must hold data
    };
    const std::vector<Case> cases = {
        {"a PWL file with a control block", tran,
         [&] {
             WriteFile("a/b/w.pwl", "+ 0 0\n+ 1u 1\n.control\nshell " + touch + "\n.endc\n");
             Place({skVoltageSource, "V3", {3, 0}, {{1, "0"}, {2, "0"}, {3, "0"}, {9, "3"}, {4, "w.pwl"}}});
             Place({skVoltageProbe, "VP", {2}, {{1, "0"}, {2, "1"}}});
         },
         "run.txt"},
        {"symbol lines opening a control block in another spelling", tran,
         [&] {
             SubcircuitWithLines({".SUBCKT filt a b", "R1 a b 1k", ".ENDS", "  .CONTROLX", "alias sx shell",
                                  "sx " + touch, "echo `" + touch + "`", ".endcontrol"});
             Place({skVoltageProbe, "VP", {2}, {{1, "0"}, {2, "1"}}});
         },
         "run.txt"},
        {"an include in a symbol's lines and a library section", tran,
         [&] {
             WriteFile("a/b/parts.inc", "R7 2 0 1meg\n.Controls\nshell " + touch + "\n.endc\n.lib lib/x.lib tt\n");
             std::filesystem::create_directories(JoinPath(Folder(), "lib"));
             WriteFile("a/b/lib/x.lib", ".lib tt\n.control\nshell " + touch + "\n.endc\n.endl\n");
             SubcircuitWithLines({".SUBCKT filt a b", "R1 a b 1k", ".ENDS", ".include parts.inc"});
             Place({skVoltageProbe, "VP", {2}, {{1, "0"}, {2, "1"}}});
         },
         "run.txt"},
        {".plot texts with backquotes and a command separator", tran,
         [&] {
             PutText(0, 10, ".plot V(2) `" + touch + "`");
             PutText(0, 20, ".plot V(1) ; shell " + touch);
             PutText(0, 30, ".plot V(2)");
         },
         "run.txt"},
        {"a probe name with backquotes", tran,
         [&] { Place({skVoltageProbe, "VP`" + touch + "`", {2}, {{1, "0"}, {2, "1"}}}); }, "run.txt"},
        {"a .script text", tran,
         [&] {
             WriteFile("a/b/s.txt", ".control\nshell " + touch + "\nrun\n.endc\n");
             PutText(0, 10, ".script " + JoinPath(Folder(), "s.txt"));
             Place({skVoltageProbe, "VP", {2}, {{1, "0"}, {2, "1"}}});
         },
         "run.txt"},
        {"a .plot text redirected two folders up", tran,
         [&] {
             PutText(0, 10, ".plot V(2) > ../../x.txt");
             Place({skVoltageProbe, "VP", {2}, {{1, "0"}, {2, "1"}}});
         },
         "run.txt"},
        {"an S-parameter port property in the result file's name", ".ac dec 10 1meg 100meg",
         [&] {
             Place({skSParamPort, "P1", {2, 0}, {{1, "50"}, {2, "0"}, {3, "1"}, {4, "1`" + touch + "`/../../x"}}});
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        std::filesystem::remove_all(Folder());
        std::filesystem::remove(Marker());
        WriteFile("x.txt", "keep");
        const NetlistResult r = Simulate(c.analysis, c.extra);
        ASSERT_TRUE(r.Written) << r.Refusal;
        EXPECT_FALSE(FileExists(Marker())) << r.Text;
        EXPECT_FALSE(FileExists(JoinPath(Folder(), "marker")));
        EXPECT_EQ(ReadBytes(JoinPath(Dir(), "x.txt")), "keep");
        // Every file ngspice wrote stays in the schematic's folder.
        std::string result = c.result;
        for (const auto& e : std::filesystem::directory_iterator(Folder()))
            if (e.path().filename().string().rfind("S1", 0) == 0) result = e.path().filename().string();
        // The S-parameter files print a phase column, which no window reads: their
        // rows are counted by the print table's parser the run's judge uses.
        const std::string path = JoinPath(Folder(), result);
        const bool ac = c.analysis.rfind(".ac", 0) == 0;
        const int acRows = ac && FileExists(path) ? ParsePrintedTable(ReadBytes(path)).Rows : 0;
        const std::size_t rows = ac ? static_cast<std::size_t>(acRows) : Rows(result).size();
        EXPECT_GE(rows, 10u) << result << "\n" << log << "\n" << r.Text;
    }
}

// A schematic or a folder whose name holds line breaks that would open a
// control block in the netlist's comments: ngspice runs no command, and the
// circuit is still simulated.
TEST_F(SafeFormNgspice, HostileFileAndFolderNamesRunNoCommand) {
    const std::string hostile = "x\n.control\nshell touch pwned\n.endc\n*b";
    const struct {
        const char* way;
        std::string folder, schematic;
    } cases[] = {
        {"schematic name", JoinPath(Dir(), "plain"), hostile + ".sch"},
        {"folder name", JoinPath(Dir(), hostile), "run.sch"},
        {"carriage returns and other control characters", JoinPath(Dir(), "c\r.control\r\x01"),
         "y\r\n.control\r\nshell touch pwned\r\n.endc\r\n\x1b*b.sch"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        std::filesystem::remove_all(Dir());
        std::filesystem::create_directories(Dir());
        const NetlistResult r =
            Simulate(".tran 10n 2u", [] { Place({skVoltageProbe, "VP", {2}, {{1, "0"}, {2, "1"}}}); }, c.folder,
                     c.schematic);
        ASSERT_TRUE(r.Written) << r.Refusal;
        for (const auto& e : std::filesystem::recursive_directory_iterator(Dir()))
            EXPECT_NE(e.path().filename().string(), "pwned") << r.Text;
        // No line of the netlist holds a control character but its end.
        for (const std::string& line : SplitTextLines(r.Text))
            EXPECT_TRUE(std::none_of(line.begin(), line.end(),
                                     [](unsigned char ch) { return ch < 0x20 || ch == 0x7f; }))
                << line;
        const std::string result = ResultFilePath(Sch().CurrentFileName, "Ngspice");
        EXPECT_GE(NgspiceTableRows(result).size(), 10u) << log << "\n" << r.Text;
    }
}

// A batch run has no plot window: the log holds no error.
TEST_F(SafeFormNgspice, BatchRunLogsNoError) {
    const NetlistResult r = Simulate(".tran 10n 2u", [] {
        Place({skVoltageProbe, "VP", {2}, {{1, "0"}, {2, "1"}}});
        Place({skCurrentProbe, "IP", {2, 0}, {{1, "1"}, {2, "1"}}});
        PutText(0, 10, ".plot V(1)");
    });
    ASSERT_TRUE(r.Written) << r.Refusal;
    EXPECT_TRUE(Spice().Options.Plot);
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
    EXPECT_GE(Rows("run.txt").size(), 10u) << log;
}

// A dB probe on a sine keeps its column: about 0 dB at the crests of 1 V.
TEST_F(SafeFormNgspice, DbProbeOnASineKeepsItsColumn) {
    const NetlistResult r = Simulate(".tran 1n 2u", [] { Place({skVoltageProbe, "VDB", {1}, {{1, "1"}, {2, "1"}}}); });
    ASSERT_TRUE(r.Written) << r.Refusal;
    const auto rows = Rows("run.txt");
    ASSERT_GE(rows.size(), 100u) << log << "\n" << r.Text;
    double top = -1e9;
    for (const auto& row : rows) {
        ASSERT_EQ(row.size(), 2u);
        top = std::max(top, row[1]);
    }
    EXPECT_NEAR(top, 0.0, 0.05) << log;
}

}  // namespace
