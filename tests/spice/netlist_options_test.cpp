/*
 * Checks how RefreshSpiceOptions reads the schematic's command texts and file name into the
 * netlist options, result file, netlist name and library path. Each case resets the schematic, the
 * SPICE globals and the technology, places texts or symbols, refreshes with argument 0, and
 * compares the stored options with the returned view. Argument 1 is checked to keep the analysis,
 * the netlist name and the text marks.
 */
#include "netlist_fixture.h"

#include "schematic/symbol_kinds.h"

namespace {

using SpiceOptionsRefresh = NetlistTest;

// The command texts of the schematic set the options; later texts win.
TEST_F(SpiceOptionsRefresh, CommandTextsSetTheOptions) {
    struct Case {
        const char* name;
        std::vector<std::string> texts;
        bool impedanceProbe;
        const char* analysis;
        const char* temperature;
        const char* supply;
        const char* options;
        std::vector<int> marked;  // 1-based text numbers with the command mark
    };
    // Without texts the defaults are a 0.1 ns to 500 ns transient, 25.0 degrees and a 1.50 V
    // supply. A read temperature is printed with two decimals, so 300 is clamped to 200.00 and an
    // unreadable one falls to 27.00; a supply of 0.01 is raised to 0.10 V.
    const std::vector<Case> cases = {
        {"no texts", {}, false, ".TRAN 0.1ns 500ns", "25.0", "Supply VDD:1.50V", "(none)", {}},
        {"the later analysis wins",
         {".tran 1n 100n", ".ac dec 10 1k 1G"},
         false,
         ".ac dec 10 1k 1G",
         "25.0",
         "Supply VDD:1.50V",
         "(none)",
         {1, 2}},
        {"an impedance probe without analysis text", {}, true, ".AC DEC 50 1MEG 10G", "25.0", "Supply VDD:1.50V",
         "(none)", {}},
        {"an analysis text overrides the probe's", {".DC VD 0 1 0.1"}, true, ".DC VD 0 1 0.1", "25.0",
         "Supply VDD:1.50V", "(none)", {1}},
        {"temperature clamped", {".TEMP 300"}, false, ".TRAN 0.1ns 500ns", "200.00", "Supply VDD:1.50V", "(none)", {1}},
        {"temperature unreadable", {".temp abc"}, false, ".TRAN 0.1ns 500ns", "27.00", "Supply VDD:1.50V", "(none)",
         {1}},
        {"supply clamped", {".vdd 0.01"}, false, ".TRAN 0.1ns 500ns", "25.0", "Supply VDD:0.10V", "(none)", {1}},
        {"supply", {".VDD 3.3"}, false, ".TRAN 0.1ns 500ns", "25.0", "Supply VDD:3.30V", "(none)", {1}},
        {"short texts and a lone keyword change nothing",
         {".temp", ".vdd", ".vdd   ", "tran 1n"},
         false,
         ".TRAN 0.1ns 500ns",
         "25.0",
         "Supply VDD:1.50V",
         "(none)",
         {}},
        {"options", {".options reltol=1e-4"}, false, ".TRAN 0.1ns 500ns", "25.0", "Supply VDD:1.50V",
         ".options reltol=1e-4", {1}},
        {"a library text is marked even without a name", {".lib   "}, false, ".TRAN 0.1ns 500ns", "25.0",
         "Supply VDD:1.50V", "(none)", {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InitSchematicUnit();
        ResetSpiceGlobals();
        ResetTechnology();
        // A stale value that a refresh without an options text must replace with (none).
        Spice().Options.Options = "left over";
        int y = 0;
        // Texts go at y 10, 20 and so on, numbered from 1 in the order placed, which is the
        // numbering that marked uses.
        for (const auto& t : c.texts) PutText(0, y += 10, t);
        // An impedance probe alone switches the analysis to .AC DEC 50 1MEG 10G, unless a text
        // sets another.
        if (c.impedanceProbe) Place({skImpedanceProbe, "Z", {1, 0}, {}});
        const SpiceRefreshView view = RefreshSpiceOptions(0);
        const NetlistOptions& o = Spice().Options;
        EXPECT_EQ(o.Analysis, c.analysis);
        EXPECT_EQ(o.Temperature, c.temperature);
        EXPECT_EQ(view.SupplyLabel, c.supply);
        EXPECT_EQ(o.Options, c.options);
        EXPECT_EQ(view.ImpedanceView, c.impedanceProbe);
        EXPECT_EQ(Spice().HasImpedanceProbe, c.impedanceProbe);
        // A text carries mark 1 when it is an accepted command or a .lib text; a keyword without a
        // value, or one without its dot, stays at 0.
        for (int i = 1; i <= Sch().TextCount; ++i) {
            const bool marked = std::find(c.marked.begin(), c.marked.end(), i) != c.marked.end();
            EXPECT_EQ(Sch().Texts[i].Command, marked ? 1 : 0) << i;
        }
    }
}

TEST_F(SpiceOptionsRefresh, PlainRefreshLeavesTheSchematicAlone) {
    PutText(0, 0, ".tran 1n 1u");
    Spice().SimulationTemperature = 5;
    Spice().Options.Analysis = "kept";
    Spice().NetlistName = "kept.cir";
    Sch().CurrentFileName = "/w/a b.sch";
    SimSettings().SimulatorName = "LTSPICE";
    // With argument 1 the refresh still formats the temperature from SimulationTemperature, with a
    // leading space for 5. It rebuilds the result file with the name's space made an underscore
    // and .raw for LTSPICE, but keeps the analysis and netlist name and marks no text.
    const SpiceRefreshView view = RefreshSpiceOptions(1);
    EXPECT_EQ(view.TabCaption, "LTSPICE");
    EXPECT_EQ(Spice().Options.Temperature, " 5.0");
    EXPECT_EQ(Spice().Options.Analysis, "kept");
    EXPECT_EQ(Spice().NetlistName, "kept.cir");
    EXPECT_EQ(Spice().Options.OutFile, "/w/a_b.raw");
    EXPECT_EQ(Spice().SavedCurrentFileName, "/w/a b.sch");
    EXPECT_EQ(Sch().Texts[1].Command, 0);
}

TEST_F(SpiceOptionsRefresh, ScriptTextChecksTheScript) {
    // .script sets both script flags and takes the rest of the text as the script file name.
    PutText(0, 0, ".script run.txt");
    RefreshSpiceOptions(0);
    EXPECT_TRUE(Spice().Options.Script);
    EXPECT_TRUE(Spice().Options.ScriptEnabled);
    EXPECT_EQ(Spice().ScriptFileName, "run.txt");
}

// The result file: folder + SPICE-safe name + the simulator's extension; every
// reader takes it from the one function.
TEST_F(SpiceOptionsRefresh, ResultFileAndNetlistNames) {
    struct Case {
        const char* schematic;
        const char* simulator;
        const char* tab;
        const char* result;
        const char* netlist;  // the simulation command's
        const char* update;   // "Update SPICE file"'s
    };
    // An unknown simulator is treated as WinSPICE, with a .txt result. The result and update names
    // use the SPICE-safe stem, so 2nd(a) loses its parentheses and gains a leading n for the
    // digit. The simulation command's netlist keeps the schematic's own stem and folder.
    const std::vector<Case> cases = {
        {"/work/my amp.sch", "WinSPICE", "WinSPICE", "/work/my_amp.txt", "/work/my amp.cir", "my_amp.cir"},
        {"/work/my amp.sch", "Ngspice", "Ngspice", "/work/my_amp.txt", "/work/my amp.cir", "my_amp.cir"},
        {"/work/my amp.sch", "LTSPICE", "LTSPICE", "/work/my_amp.raw", "/work/my amp.cir", "my_amp.cir"},
        {"/work/my amp.sch", "other", "WinSPICE", "/work/my_amp.txt", "/work/my amp.cir", "my_amp.cir"},
        {"example.txt", "Ngspice", "Ngspice", "example.txt", "example.cir", "example.cir"},
        {"/w/2nd(a).SCH", "Ngspice", "Ngspice", "/w/n2nda.txt", "/w/2nd(a).cir", "n2nda.cir"},
        {"/w/noext", "Ngspice", "Ngspice", "/w/noext.txt", "/w/noext.cir", "noext.cir"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.schematic) + " " + c.simulator);
        SimSettings().SimulatorName = c.simulator;
        Sch().CurrentFileName = c.schematic;
        EXPECT_EQ(ResultFilePath(c.schematic, c.simulator), c.result);
        const SpiceRefreshView view = RefreshSpiceOptions(0);
        EXPECT_EQ(view.TabCaption, c.tab);
        EXPECT_EQ(Spice().Options.OutFile, c.result);
        EXPECT_EQ(Spice().NetlistName, c.netlist);
        // NameNetlistForUpdate replaces the netlist name with the safe stem and .cir, without the
        // folder.
        NameNetlistForUpdate();
        EXPECT_EQ(Spice().NetlistName, c.update);
    }
}

TEST_F(SpiceOptionsRefresh, LibraryIsLookedForInTheSchematicFolderThenTheStartFolder) {
    WriteFile("sch/amp.sch", "");
    WriteFile("sch/models.lib", "* here");
    WriteFile("lib/start.lib", "* start");
    WriteFile("given/exact.lib", "* exact");
    Sch().CurrentFileName = JoinPath(Dir(), "sch/amp.sch");
    struct Case {
        const char* text;
        std::string expected;
    };
    // Only the last part of the .lib path is looked up, first in the schematic's folder, then in
    // lib under the test folder. given/exact.lib comes back as written, and a miss gives an empty
    // name.
    const std::vector<Case> cases = {
        {".lib sub/models.lib", JoinPath(Dir(), "sch/models.lib")},
        {".lib models.lib", JoinPath(Dir(), "sch/models.lib")},
        {".lib other/start.lib", JoinPath(Dir(), "lib/start.lib")},
        {".lib given/exact.lib", "given/exact.lib"},
        {".lib nowhere.lib", ""},
        {".LIB models.lib", ""},  // the look-up wants ".lib " in lower case
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case starts with no texts, so only the one .lib text is read.
        Sch().TextCount = 0;
        PutText(0, 0, c.text);
        // A marker that the refresh must overwrite, with an empty name when nothing is found.
        Spice().LibFileName = "before";
        RefreshSpiceOptions(0);
        EXPECT_EQ(Spice().LibFileName, c.expected);
    }
}

}  // namespace
