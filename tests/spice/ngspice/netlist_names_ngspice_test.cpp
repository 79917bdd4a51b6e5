// ngspice runs netlists whose instance names hold what would break a line or
// a name: a scan inductor named without its letter fills the result file and
// the scan print files with its current, and a deck with a hostile name on
// every route simulates without an error and runs no command.
#include "../hostile_names.h"
#include "common/ngspice_run.h"

#include "schematic/scan_elements.h"
#include "spice/run/simulator_config.h"
#include "util/ascii.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>

namespace {

class NetlistNamesNgspice : public NetlistNamesTest {
protected:
    void SetUp() override {
        NetlistNamesTest::SetUp();
        if (!FileExists(Ngspice)) GTEST_SKIP() << "ngspice is not installed";
        SimSettings().LaunchMode = lmBatch;
    }
    std::string File(const std::string& name) const { return JoinPath(Dir(), name); }
};

// The names of ngspice's constants, as ngspice itself lists them.
std::vector<std::string> NgspiceConstants(const std::string& dir) {
    WriteTextFileAtomic(JoinPath(dir, "const.cir"), "* constants\nR1 1 0 1\n.control\nsetplot const\ndisplay\n.endc\n.end\n");
    std::istringstream log(RunNgspiceBatch(dir, "const.cir", "const.log"));
    const std::regex vector(R"(^\s+(\S+)\s+: notype,)");
    std::vector<std::string> names;
    std::smatch m;
    for (std::string l; std::getline(log, l);)
        if (std::regex_search(l, m, vector)) names.push_back(m[1]);
    return names;
}

// The column titles of a print table (its "Index" line) and the words of its
// first row, a complex value's two parts as two words.
struct PrintTable {
    std::vector<std::string> Titles, FirstRow;
};
PrintTable ReadPrintTable(const std::string& path) {
    PrintTable t;
    std::istringstream in(FileExists(path) ? ReadTextFile(path) : std::string());
    for (std::string l; std::getline(in, l);) {
        std::istringstream words(l);
        std::vector<std::string> w;
        for (std::string x; words >> x;) w.push_back(x);
        if (t.Titles.empty() && !w.empty() && w[0] == "Index") t.Titles = w;
        else if (!t.Titles.empty() && !w.empty() && w[0] == "0") {
            t.FirstRow = w;
            break;
        }
    }
    return t;
}

TEST_F(NetlistNamesNgspice, ScanInductorNamedWithoutItsLetterFillsTheResultFiles) {
    // A 1 V, 100 MHz sine through 50 ohm into 10 nH: 1 / |50 + j 6.283| = 19.85 mA peak.
    PlaceAll({{skVoltageSource, "V1", {1, 0},
               {{1, "0"}, {2, "0"}, {3, "0"}, {9, "2"}, {4, "0"}, {5, "1"}, {6, "100"}, {7, "0"}, {8, "0"}}},
              {skResistor, "R1", {1, 2}, {{1, "50"}}},
              {skInductor, "plainL", {2, 0}, {{1, "10n"}, {2, "scan"}}}});
    Sch().NodeCount = 2;
    PutText(0, 0, ".tran 0.01n 50n");
    std::string log;
    const NetlistResult r = WriteAndRunNgspice(&log);
    ASSERT_TRUE(r.Written) << r.Refusal;
    const std::vector<ScanElement> list = ScanElementList();
    ASSERT_EQ(list.size(), 1u);
    for (const char* file : {"run.txt", "run_I.txt", "run_Q.txt"}) {
        SCOPED_TRACE(file);
        const SimResult table = ReadNgspiceTable(File(file));
        ASSERT_EQ(table.Signals.size(), 1u) << log << "\n" << r.Text;
        ASSERT_GE(table.Time.size(), 100u);
        const std::vector<double>& v = table.Signals[0].Values;
        const double peak = std::fabs(*std::max_element(v.begin(), v.end(), [](double a, double b) {
            return std::fabs(a) < std::fabs(b);
        }));
        if (std::string(file) == "run_Q.txt") {
            EXPECT_EQ(peak, 0.0);  // an inductor charges nothing
            continue;
        }
        EXPECT_NEAR(peak, 1 / std::hypot(50.0, 2 * M_PI * 1e8 * 10e-9), 2e-4);
        // The column is titled as the scan reads it.
        if (std::string(file) == "run_I.txt") {
            EXPECT_EQ(AsciiLowerCase(table.Signals[0].Column), AsciiLowerCase(ScanCurrentSignal(list[0])));
        }
    }
}

TEST_F(NetlistNamesNgspice, HostileNamesOnEveryRouteSimulate) {
    for (const std::string& h : HostileNameParts()) {
        SCOPED_TRACE(NetlistLineText(h));
        PlaceEveryNameRoute(h);
        SimSettings().LaunchMode = lmBatch;
        std::filesystem::remove(File("marker"));
        std::filesystem::remove(File("run_I.txt"));
        std::string log;
        const NetlistResult r = WriteAndRunNgspice(&log);
        ASSERT_TRUE(r.Written) << r.Refusal;
        EXPECT_FALSE(FileExists(File("marker")));
        EXPECT_EQ(log.find("rror"), std::string::npos) << log << "\n" << r.Text;
        EXPECT_GE(NgspiceTableRows(File("run.txt")).size(), 100u) << log;
        // Both scan inductors and the interconnect.
        const SimResult currents = ReadNgspiceTable(File("run_I.txt"));
        EXPECT_EQ(currents.Signals.size(), 3u) << log;
        EXPECT_GE(currents.Time.size(), 100u);
    }
}

// Probes whose names write one node or one vector are reported before any run
// (ngspice stopped with "Transient op failed", or printed the second probe's
// values in both columns); renamed apart, even with characters that are no
// SPICE name, ngspice prints both columns with each probe's own values.
TEST_F(NetlistNamesNgspice, ProbesOfDistinctDeckNamesKeepBothColumns) {
    const std::map<int, std::string> voltage = {{1, "0"}, {2, "1"}};
    const auto diff = [](const char* gain) { return std::map<int, std::string>{{1, "1"}, {2, "1"}, {3, gain}}; };
    struct Probe {
        SymbolSpec spec;
        const char* column;  // as printed
        double value;        // V(1) is 1 V, V(2) 0.5 V
    };
    const struct {
        Probe first, second;
        const char* colliding;  // the second probe's name that writes the first's
    } cases[] = {
        {{{skDiffVoltageProbe, "p 1", {1, 0}, diff("1")}, "p_1", 1.0},
         {{skDiffVoltageProbe, "p;2", {2, 0}, diff("3")}, "p2", 1.5},
         "p_1"},
        {{{skVoltageProbe, "probe", {2}, voltage}, "probe", 0.5},
         {{skDiffVoltageProbe, "probe;2", {1, 0}, diff("2")}, "probe2", 2.0},
         "probe;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colliding);
        for (const bool collide : {true, false}) {
            InitSchematicUnit();
            ResetSpiceGlobals();
            ui.Clear();
            PlaceAll({{skVoltageSource, "V1", {1, 0}, {{1, "1"}, {2, "0"}, {3, "0"}}},
                      {skResistor, "R1", {1, 2}, {{1, "1k"}}},
                      {skResistor, "R2", {2, 0}, {{1, "1k"}}},
                      c.first.spec});
            SymbolSpec second = c.second.spec;
            if (collide) second.name = c.colliding;
            Place(second);
            Sch().NodeCount = 2;
            PutText(0, 0, ".tran 1n 10n");
            std::filesystem::remove(File("run.txt"));
            if (collide) {
                const NetlistResult r = Write(NetlistDialect::Spice);
                EXPECT_NE(r.DuplicateName, "");
                ASSERT_EQ(ui.boxes.size(), 1u);
                EXPECT_NE(ui.boxes[0].text.find(std::string("\" and \"") + c.colliding + "\")"), std::string::npos)
                    << ui.boxes[0].text;
                continue;
            }
            std::string log;
            const NetlistResult r = WriteAndRunNgspice(&log);
            ASSERT_TRUE(r.Written) << r.Refusal;
            EXPECT_EQ(r.DuplicateName, "");
            const SimResult table = ReadNgspiceTable(File("run.txt"));
            ASSERT_EQ(table.Signals.size(), 2u) << log << "\n" << r.Text;
            ASSERT_GE(table.Time.size(), 10u);
            for (const Probe* p : {&c.first, &c.second}) {
                SCOPED_TRACE(p->column);
                const auto column = std::find_if(table.Signals.begin(), table.Signals.end(), [&](const auto& signal) {
                    return AsciiLowerCase(signal.Column) == p->column;
                });
                ASSERT_NE(column, table.Signals.end()) << r.Text;
                EXPECT_NEAR(column->Values.back(), p->value, 1e-6);
            }
        }
    }
}

// A voltage probe named like a vector ngspice already holds where the control
// script runs: each of its constants, the scale of a transient and of an AC
// analysis, the print command's own words and the expression operators. The
// deck ngspice was given kept either the probe's curve or the axis, never both,
// without an error: the writer refuses each such name with error 9, naming it
// and what ngspice means by it, and the deck as written shows why. Every other
// name, close as it may be, gives the axis and the probe's column with its
// 0.5 V.
TEST_F(NetlistNamesNgspice, ProbesNamedLikeTheSimulatorsOwnVectorsAreRefusedOrKeepCurveAndAxis) {
    const std::vector<std::string> constants = NgspiceConstants(Dir());
    ASSERT_GE(constants.size(), 12u);
    struct Case {
        std::string name, analysis;
        bool refused;
    };
    std::vector<Case> cases;
    for (const std::string& c : constants) cases.push_back({c, ".tran 1n 10n", true});
    cases.push_back({"time", ".tran 1n 10n", true});
    cases.push_back({"Frequency", ".ac dec 2 1k 10k", true});
    for (const char* w : {"all", "col", "line", "and", "or", "not", "eq", "ne", "gt", "lt", "ge", "le"})
        cases.push_back({w, ".tran 1n 10n", true});
    for (const char* free : {"timer", "frequency2", "pie", "sweep", "e1", "or_"})
        cases.push_back({free, ".tran 1n 10n", false});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " in " + c.analysis);
        InitSchematicUnit();
        ResetSpiceGlobals();
        ui.Clear();
        SimSettings().LaunchMode = lmBatch;
        PlaceAll({{skVoltageSource, "V1", {1, 0}, {{1, "1"}, {2, "1"}, {3, "0"}}},
                  {skResistor, "R1", {1, 2}, {{1, "1k"}}},
                  {skResistor, "R2", {2, 0}, {{1, "1k"}}},
                  {skVoltageProbe, c.name, {2}, {{1, "0"}, {2, "1"}}}});
        Sch().NodeCount = 2;
        PutText(0, 0, c.analysis);
        std::string log;
        const NetlistResult r = WriteAndRunNgspice(&log);
        ASSERT_TRUE(r.Written) << r.Refusal;
        const PrintTable table = ReadPrintTable(File("run.txt"));
        const std::string axis = c.analysis[1] == 't' ? "time" : "frequency";
        const bool kept = table.Titles.size() == 3 && table.Titles[1] == axis &&
                          table.Titles[2] == AsciiLowerCase(c.name) && table.FirstRow.size() >= 3 &&
                          std::fabs(std::strtod(table.FirstRow[2].c_str(), nullptr) - 0.5) < 1e-9;
        if (!c.refused) {
            EXPECT_EQ(r.DuplicateName, "");
            EXPECT_TRUE(kept) << log << "\n" << r.Text;
            continue;
        }
        EXPECT_EQ(r.DuplicateName, c.name);
        ASSERT_EQ(ui.boxes.size(), 1u) << r.Text;
        EXPECT_NE(ui.boxes[0].text.find("same name \"" + c.name + "\" (\"" + c.name + "\" clashes with "),
                  std::string::npos)
            << ui.boxes[0].text;
        EXPECT_FALSE(kept) << "ngspice kept both: no need to refuse";
    }
}

}  // namespace
