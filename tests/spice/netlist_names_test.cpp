// Instance names through every route into a netlist: an element name is a
// SPICE name whatever the instance name holds, a hostile name leaves every line
// with the words the same schematic with a plain name gives, and every current,
// node and vector the control script prints names what the element lines
// define.
#include "hostile_names.h"

#include "schematic/scan_elements.h"
#include "schematic/spice_names.h"
#include "util/ascii.h"
#include "util/text_words.h"

#include <regex>
#include <set>

namespace {

using NetlistNames = NetlistNamesTest;

struct Deck {
    NetlistResult Result;
    std::vector<std::string> Elements;  // element lines (not comments, commands or the script)
    std::vector<std::string> Script;    // the control block's lines
};

Deck Split(const NetlistResult& r) {
    Deck d{r, {}, {}};
    bool script = false;
    for (const std::string& l : SplitTextLines(r.Text)) {
        if (l == ".control") script = true;
        if (script) d.Script.push_back(l);
        else if (!l.empty() && l[0] != '*' && l[0] != '.' && l[0] != ' ') d.Elements.push_back(l);
        if (l == ".endc") script = false;
    }
    return d;
}

TEST(NetlistNameText, WordCharactersOnlyAndTheRuleOfTheLetter) {
    const std::pair<std::string, std::string> names[] = {
        {"R3", "R3"},      {"a b", "a_b"},   {"a;b(c),d", "abcd"}, {"x=1+y", "xe1py"}, {"1net", "n1net"},
        {"a\nb", "a_b"},   {"a$b*c", "a_b_c"}, {"a-b.c:d#e", "a_b_c_d_e"}, {"b\xC3\xA9t\xC3\xBC", "bet__"},
        {"", "null"}};
    for (const auto& [name, want] : names) EXPECT_EQ(NetlistName(name), want) << name;
    EXPECT_EQ(CountedElementName('L', "Lx y", 4), "Lx_y");
    EXPECT_EQ(CountedElementName('L', "lout", 4), "lout");
    EXPECT_EQ(CountedElementName('L', "plainL", 4), "L4");
    EXPECT_EQ(CountedElementName('L', "", 2), "L2");
}

TEST_F(NetlistNames, HostileNamesKeepEveryLineAndNameWhatTheyPrint) {
    const std::regex element("[A-Za-z][A-Za-z0-9_]*");
    const std::regex current("[Ii]\\(([^()]*)\\)");
    const std::regex voltage("[Vv]\\(([^()]*)\\)");
    const std::regex let("LET ([^=]*)=");
    for (const char* simulator : {"Ngspice", "LTSPICE"}) {
        SCOPED_TRACE(simulator);
        const auto write = [&](const std::string& h) {
            PlaceEveryNameRoute(h);
            SimSettings().SimulatorName = simulator;
            Sch().CurrentFileName = JoinPath(Dir(), "run.sch");
            return Split(Write(std::string(simulator) == "Ngspice" ? NetlistDialect::Spice : NetlistDialect::LTspice));
        };
        const Deck plain = write("q");
        ASSERT_TRUE(plain.Result.Written) << plain.Result.Refusal;
        const std::vector<std::string> plainLines = SplitTextLines(plain.Result.Text);
        for (const std::string& h : HostileNameParts()) {
            SCOPED_TRACE(NetlistLineText(h));
            const Deck d = write(h);
            ASSERT_TRUE(d.Result.Written) << d.Result.Refusal;
            EXPECT_EQ(d.Result.DuplicateName, "");
            for (const std::string& w : d.Result.Warnings) EXPECT_EQ(w.find("left out"), std::string::npos) << w;
            // Line by line the words of the plain deck; a comment may hold more.
            const std::vector<std::string> lines = SplitTextLines(d.Result.Text);
            ASSERT_EQ(lines.size(), plainLines.size()) << d.Result.Text;
            for (std::size_t i = 0; i < lines.size(); ++i)
                if (plainLines[i].rfind("*", 0) != 0 && plainLines[i].rfind("echo", 0) != 0) {
                    EXPECT_EQ(WordCount(lines[i]), WordCount(plainLines[i])) << lines[i] << "\n" << plainLines[i];
                }
            // Element names and the nodes they define.
            std::set<std::string> names, words;
            for (const std::string& l : d.Elements) {
                EXPECT_TRUE(std::regex_match(FirstWord(l), element)) << l;
                names.insert(AsciiLowerCase(FirstWord(l)));
                for (int k = 2, n = WordCount(l); k <= n; ++k) words.insert(AsciiLowerCase(NthWord(l, k)));
            }
            // What the script prints: currents of elements, voltages of nodes, vectors it defines.
            std::set<std::string> vectors;
            for (const std::string& l : d.Script) {
                std::smatch m;
                if (std::regex_search(l, m, let)) vectors.insert(AsciiLowerCase(m[1].str()));
                for (auto it = std::sregex_iterator(l.begin(), l.end(), current); it != std::sregex_iterator(); ++it)
                    EXPECT_TRUE(names.count(AsciiLowerCase((*it)[1].str()))) << (*it)[1].str() << " in " << l;
                for (auto it = std::sregex_iterator(l.begin(), l.end(), voltage); it != std::sregex_iterator(); ++it)
                    EXPECT_TRUE(words.count(AsciiLowerCase((*it)[1].str()))) << (*it)[1].str() << " in " << l;
                if (l.rfind("print ", 0) != 0) continue;
                for (int k = 2, n = WordCount(l); k <= n && NthWord(l, k)[0] != '>'; ++k) {
                    const std::string signal = NthWord(l, k);
                    if (std::regex_match(signal, element)) {
                        EXPECT_TRUE(vectors.count(AsciiLowerCase(signal))) << signal;
                    }
                }
            }
            if (std::string(simulator) == "Ngspice") {
                // The voltage probes' vectors, and the currents of the three scan elements twice.
                EXPECT_EQ(vectors.size(), 3u);
                EXPECT_NE(d.Result.Text.find("I(L1)-I(L1)"), std::string::npos) << d.Result.Text;
            }
        }
    }
}

// An inductor not named with its letter is written and printed as L and its
// number among the inductors; one named with it, under its own name made safe.
TEST_F(NetlistNames, ScanInductorsArePrintedUnderTheirElementNames) {
    PlaceAll({{skVoltageSource, "V1", {1, 0}, {{1, "1"}, {2, "0"}, {3, "0"}}},
              {skResistor, "R1", {1, 2}, {{1, "1k"}}},
              {skInductor, "Lfilter", {2, 3}, {{1, "1n"}}},
              {skInductor, "plainL", {3, 0}, {{1, "1n"}, {2, "scan"}}},
              {skInductor, "L out", {3, 0}, {{1, "1n"}, {2, "scan"}}}});
    Sch().NodeCount = 3;
    Sch().CurrentFileName = JoinPath(Dir(), "run.sch");
    const NetlistResult r = Write(NetlistDialect::Spice);
    ASSERT_TRUE(r.Written) << r.Refusal;
    const std::vector<std::string> lines = SplitTextLines(r.Text);
    for (const char* line : {"L2 3 0 1n", "L_out 3 0 1n"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line << "\n" << r.Text;
    EXPECT_EQ(r.PrintList, "I(L2) I(L_out) ");
    EXPECT_EQ(r.ScanCurrentList, "I(L2)-I(L2) I(L_out)-I(L_out) ");
    std::vector<std::string> signals;
    for (const ScanElement& e : ScanElementList()) signals.push_back(ScanCurrentSignal(e));
    EXPECT_EQ(signals, (std::vector<std::string>{"I(L2)", "I(L_out)"}));
}

// Two symbols whose own names differ but write one name of the deck: a node
// two probes drive, a vector two LET lines define, a printed column, an
// element of the interconnect or scan routes, a sub-circuit definition. Each
// pair is reported with both user names and the written name, and both
// symbols are marked; the second renamed apart, the deck is clean.
TEST_F(NetlistNames, TwoSymbolsWritingOneDeckNameAreReported) {
    const std::map<int, std::string> gain1 = {{1, "1"}, {2, "1"}, {3, "1"}}, gain2 = {{1, "1"}, {2, "1"}, {3, "2"}};
    const std::map<int, std::string> voltage = {{1, "0"}, {2, "1"}};
    const std::map<int, std::string> line = {{1, "0.1"}, {2, "1"}, {3, "1"}, {13, "1"}};
    struct Case {
        const char* what;
        NetlistDialect dialect;
        SymbolSpec first, second;
        const char* written;    // the deck's name both write
        const char* distinct;   // a second name that writes another
    };
    const Case cases[] = {
        {"differential probes drive one node", NetlistDialect::Spice,
         {skDiffVoltageProbe, "p 1", {1, 0}, gain1}, {skDiffVoltageProbe, "p_1", {2, 0}, gain2}, "np_1", "p;2"},
        {"a common-mode and a differential probe drive one node", NetlistDialect::Spice,
         {skCommonModeVoltageProbe, "c(1)", {1, 2}, gain1}, {skDiffVoltageProbe, "c1", {2, 0}, gain1}, "nc1", "c 1"},
        {"a voltage and a differential probe print one column", NetlistDialect::Spice,
         {skVoltageProbe, "probe", {1}, voltage}, {skDiffVoltageProbe, "probe;", {2, 0}, gain1}, "probe", "probe;2"},
        {"a probe's vector overwrites another probe's node", NetlistDialect::Spice,
         {skDiffVoltageProbe, "x", {1, 0}, gain1}, {skVoltageProbe, "nx", {2}, voltage}, "nx", "n x2"},
        {"common-mode current probes share a node", NetlistDialect::LTspice,
         {skCommonModeCurrentProbe, "a", {1, 3, 2, 4}, gain1}, {skCommonModeCurrentProbe, "a 2", {2, 5, 1, 6}, gain1},
         "N_ICM_a_2", "a 3"},
        {"interconnects write one element", NetlistDialect::Spice,
         {skInterco, "ic 1", {1, 3}, line}, {skInterco, "ic*1", {2, 4}, line}, "Vin_ic_1", "ic*2"},
        {"scan inductors print one current", NetlistDialect::Spice,
         {skInductor, "Lx=1", {1, 0}, {{1, "1n"}, {2, "scan"}}}, {skInductor, "Lx;e1", {2, 0}, {{1, "1n"}, {2, "scan"}}},
         "Lxe1", "Lx e2"},
    };
    for (const Case& c : cases) {
        for (const bool apart : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (apart ? ", renamed apart" : ""));
            StartDivider(true);
            const int first = Place(c.first);
            SymbolSpec second = c.second;
            if (apart) second.name = c.distinct;
            const int other = Place(second);
            Sch().NodeCount = 6;
            PutText(0, 0, ".tran 1n 10n");
            const NetlistResult r = Write(c.dialect);
            ASSERT_TRUE(r.Written) << r.Refusal;
            if (apart) {
                EXPECT_EQ(r.DuplicateName, "") << r.Text;
                EXPECT_TRUE(ui.boxes.empty());
                continue;
            }
            EXPECT_EQ(r.DuplicateName, c.written) << r.Text;
            EXPECT_EQ(ui.boxes.size(), 1u) << r.Text;
            if (ui.boxes.empty()) continue;
            EXPECT_EQ(ui.boxes[0].text, std::string("SPICE syntax : two symbols have the same name \"") + c.written +
                                            "\" (\"" + c.first.name + "\" and \"" + c.second.name + "\")");
            EXPECT_EQ(Sch().Symbols[first].Active, 3);
            EXPECT_EQ(Sch().Symbols[other].Active, 3);
            EXPECT_EQ(Sch().Symbols[1].Active, 1);
        }
    }
}

// Two sub-circuit symbols whose titles differ only in letter case each write
// their definition: the simulator would see one name defined twice.
TEST_F(NetlistNames, SubcircuitDefinitionsOfOneNameAreReported) {
    PlaceAll({{skVoltageSource, "V1", {1, 0}, {{1, "1"}, {2, "0"}, {3, "0"}}}});
    for (const char* title : {"filt", "FILT"})
        PlaceResistorSubcircuit("X" + std::to_string(Sch().SymbolCount), title, 1);
    Sch().NodeCount = 1;
    PutText(0, 0, ".tran 1n 10n");
    PutText(0, 10, ".plot V(1)");  // a signal to print: no empty-list warning beside error 9
    const NetlistResult r = Write(NetlistDialect::Spice);
    ASSERT_TRUE(r.Written) << r.Refusal;
    EXPECT_EQ(r.DuplicateName, "FILT");
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "SPICE syntax : two symbols have the same name \"FILT\" (\"filt\" and \"FILT\")");
}

// The vectors that probes define by LET in the WinSPICE and ngspice control
// scripts may not take a name the simulator already holds there (ngspice's
// cases run in ngspice, with the names ngspice lists); WinSPICE's DC sweep
// scale is "sweep". An LTspice deck defines no vector under a probe's name.
TEST_F(NetlistNames, ProbeVectorsNamedLikeTheSimulatorsOwnAreReported) {
    const std::map<int, std::string> voltage = {{1, "0"}, {2, "1"}}, gain = {{1, "1"}, {2, "1"}, {3, "1"}};
    const struct {
        const char* simulator;
        NetlistDialect dialect;
        SymbolSpec probe;
        const char* message;  // empty: no clash
    } cases[] = {
        {"WinSPICE", NetlistDialect::Spice, {skVoltageProbe, "Sweep", {2}, voltage},
         "\"Sweep\" (\"Sweep\" clashes with the simulator's DC sweep axis)"},
        {"Ngspice", NetlistDialect::Spice, {skVoltageProbe, "Sweep", {2}, voltage}, ""},
        {"Ngspice", NetlistDialect::Spice, {skDiffVoltageProbe, "p(i", {1, 2}, gain},
         "\"pi\" (\"p(i\" clashes with one of the simulator's constants)"},
        {"WinSPICE", NetlistDialect::Spice, {skCommonModeVoltageProbe, "TIME", {1, 2}, gain},
         "\"TIME\" (\"TIME\" clashes with the simulator's time axis)"},
        {"LTSPICE", NetlistDialect::LTspice, {skVoltageProbe, "time", {2}, voltage}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.simulator) + " " + c.probe.name);
        StartDivider(true);
        SimSettings().SimulatorName = c.simulator;
        const int probe = Place(c.probe);
        Sch().NodeCount = 2;
        PutText(0, 0, ".tran 1n 10n");
        const NetlistResult r = Write(c.dialect);
        ASSERT_TRUE(r.Written) << r.Refusal;
        if (std::string(c.message).empty()) {
            EXPECT_EQ(r.DuplicateName, "") << r.Text;
            EXPECT_TRUE(ui.boxes.empty());
            continue;
        }
        ASSERT_EQ(ui.boxes.size(), 1u) << r.Text;
        EXPECT_EQ(ui.boxes[0].text, std::string("SPICE syntax : two symbols have the same name ") + c.message);
        EXPECT_EQ(Sch().Symbols[probe].Active, 3);
    }
}

// The sub-circuits and models the writer adds by itself are names of the deck:
// a user sub-circuit titled like one is reported (ngspice keeps the definition
// written first and ignores the other, so the alpha-power MOS called the
// user's), while the writer's own repetitions for several symbols are no clash.
TEST_F(NetlistNames, SubcircuitsTitledLikeTheWritersOwnAreReported) {
    const std::map<int, std::string> alpha = {{1, "10"}, {2, "1"}, {3, "0.4"}, {4, "1"},
                                              {5, "1.3"}, {6, "1"}, {7, "1e-4"}, {8, "0.05"}};
    const std::map<int, std::string> scope = {{1, "500"}, {2, "0"}, {3, "100"}, {4, "1"}};
    const struct {
        const char* what;
        std::vector<SymbolSpec> needing;  // the symbols whose lines need the writer's own
        const char* title;
        const char* message;
    } cases[] = {
        {"alpha-power NMOS", {{skNmosAlpha, "M1", {0, 1, 2}, alpha}, {skNmosAlpha, "M2", {0, 1, 2}, alpha}},
         "NMOSFET_ALPHA", "\"NMOSFET_ALPHA\" (\"NMOSFET_ALPHA\" and the sub-circuit the netlist writes for \"M1\")"},
        {"alpha-power PMOS", {{skPmosAlpha, "MP", {0, 1, 2}, alpha}},
         "nmosfet_alpha", "\"NMOSFET_ALPHA\" (\"nmosfet_alpha\" and the sub-circuit the netlist writes for \"MP\")"},
        {"digital oscilloscopes", {{skDigitalOscillo, "scope", {1, 2}, scope}, {skDigitalOscillo, "scope2", {2, 0}, scope}},
         "SWModel", "\"SWModel\" (the model the netlist writes for \"scope\" and \"SWModel\")"},
        {"switch", {{skSwitch, "S1", {2, 1, 0, 0}, {{1, "0.5"}, {3, "1"}, {4, "1MEG"}}}},
         "modelSwS1", "\"modelSwS1\" (\"modelSwS1\" and the model the netlist writes for \"S1\")"},
    };
    for (const auto& c : cases) {
        for (const bool apart : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (apart ? ", renamed apart" : ""));
            StartDivider(false);
            PlaceAll(c.needing);
            PlaceResistorSubcircuit("X1", apart ? "filt" : c.title);
            Sch().NodeCount = 2;
            PutText(0, 0, ".tran 1n 10n");
            PutText(0, 10, ".plot V(1)");
            const NetlistResult r = Write(NetlistDialect::Spice);
            ASSERT_TRUE(r.Written) << r.Refusal;
            if (apart) {
                EXPECT_EQ(r.DuplicateName, "") << r.Text;
                EXPECT_TRUE(ui.boxes.empty());
                continue;
            }
            ASSERT_EQ(ui.boxes.size(), 1u) << r.Text;
            EXPECT_EQ(ui.boxes[0].text, std::string("SPICE syntax : two symbols have the same name ") + c.message);
        }
    }
}

}  // namespace
