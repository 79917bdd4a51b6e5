/*
 * Checks, against one expected row per simulator, that every lookup of a simulator (by name, by
 * editor item and by the chosen setting) returns the same descriptor. It also checks that the
 * descriptor's dialect, result extension, configured path and launch arguments match that row.
 */
#include "spice/run/simulator.h"

#include <gtest/gtest.h>

namespace {

// Each simulator's name, editor item, dialect, results file, path and
// arguments come from its one descriptor; names are compared exactly.
TEST(Simulator, OneDescriptorPerSimulator) {
    // Starts from default settings, so paths or a chosen simulator left by an earlier test cannot
    // change the result. The three distinct paths then show that each descriptor reads its own
    // setting.
    ResetSimulatorSettings();
    SimSettings().WinSPICEPath = "/w";
    SimSettings().LTSPICEPath = "/l";
    SimSettings().NgspicePath = "/n";
    struct Case {
        const char* name;
        int item;
        NetlistDialect dialect;
        const char* extension;
        const char* path;
        std::vector<std::string> batchArgs;
    };
    const Case cases[] = {
        {"WinSPICE", nsWinSPICE, NetlistDialect::Spice, ".txt", "/w", {"-b", "a.cir"}},
        {"LTSPICE", nsLTSPICE, NetlistDialect::LTspice, ".raw", "/l", {"-b", "a.cir", "-ascii"}},
        {"Ngspice", nsNgspice, NetlistDialect::Spice, ".txt", "/n", {"-b", "a.cir"}},
    };
    for (const Case& c : cases) {
        const Simulator* s = FindSimulator(c.name);
        ASSERT_NE(s, nullptr) << c.name;
        EXPECT_EQ(SimulatorOfItem(c.item), s);
        EXPECT_EQ(s->Dialect, c.dialect);
        EXPECT_EQ(DialectOf(c.name), c.dialect);
        EXPECT_STREQ(ResultExtensionOf(c.name), c.extension);
        EXPECT_EQ(s->ConfiguredPath(), c.path);
        EXPECT_EQ(s->LaunchArguments(true, "a.cir"), c.batchArgs);
        EXPECT_EQ(s->LaunchArguments(false, "a.cir")[0], "-i");
        SimSettings().SimulatorName = c.name;
        EXPECT_EQ(ChosenSimulator(), s);
    }
    // An empty name, names that differ only in case, and an unlisted simulator all find nothing,
    // and fall back to the Spice dialect with a ".txt" result file.
    for (const char* other : {"", "ltspice", "NGSPICE", "PSpice"}) {
        EXPECT_EQ(FindSimulator(other), nullptr) << other;
        EXPECT_EQ(DialectOf(other), NetlistDialect::Spice) << other;
        EXPECT_STREQ(ResultExtensionOf(other), ".txt") << other;
    }
    EXPECT_EQ(SimulatorOfItem(-1), nullptr);
    EXPECT_EQ(SimulatorOfItem(3), nullptr);
    ResetSimulatorSettings();
}

}  // namespace
