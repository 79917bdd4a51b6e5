/*
 * Tests reading and writing the simulator settings file, which holds one tagged line per setting:
 * the three paths, the simulator name and the launch mode. The fixture points XDG_CONFIG_HOME,
 * HOME, PATH and the working folder into a fresh temporary root, then restores them after each
 * test. The tests cover a byte-exact round trip, how a line is split into tag and value, and how
 * leniently the reader skips bad lines. They also cover where the file lives, the defaults written
 * at start-up, and the window and menu writing the same file.
 */
#include "spice/run/simulator_config.h"

#include "util/errors.h"
#include "util/file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>

// Lets a failed EXPECT_EQ on settings print all five fields between bars: the name, the three
// paths and the launch mode.
static void PrintTo(const SimulatorSettings& s, std::ostream* os) {
    *os << "{" << s.SimulatorName << "|" << s.WinSPICEPath << "|" << s.LTSPICEPath << "|" << s.NgspicePath << "|"
        << s.LaunchMode << "}";
}

namespace {

// A private folder holding the configuration home, a PATH folder and a working
// folder; XDG_CONFIG_HOME, HOME and PATH point into it while the test runs.
class SimulatorConfig : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        // Two random_device draws make the root name, so runs that happen at the same time do not
        // share a folder.
        root_ = (std::filesystem::temp_directory_path() / ("rudevi_cfg_" + std::to_string(rd()) + std::to_string(rd())))
                    .string();
        for (const char* d : {"xdg", "home", "bin", "work"}) std::filesystem::create_directories(JoinPath(root_, d));
        // A variable that was unset is saved as nullopt, so TearDown unsets it rather than leaving
        // it set to an empty string.
        for (const char* v : {"XDG_CONFIG_HOME", "HOME", "PATH"}) {
            const char* old = std::getenv(v);
            saved_.emplace_back(v, old ? std::optional<std::string>(old) : std::nullopt);
        }
        setenv("XDG_CONFIG_HOME", Path("xdg").c_str(), 1);
        setenv("HOME", Path("home").c_str(), 1);
        // PATH holds only the bin folder, so a search for a simulator sees only the files a test
        // puts there.
        setenv("PATH", Path("bin").c_str(), 1);
        previousDir_ = CurrentDir();
        // Tests end by checking that the work folder is empty, which proves nothing is written to
        // the current folder.
        ChangeCurrentDir(Path("work"));
        ResetSimulatorSettings();
    }
    // Undoes SetUp in reverse order. The error_code overload of remove_all keeps a failed removal
    // from throwing during teardown.
    void TearDown() override {
        ResetSimulatorSettings();
        ChangeCurrentDir(previousDir_);
        for (const auto& [name, value] : saved_) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    std::string Path(const std::string& rel) const { return JoinPath(root_, rel); }
    std::string ConfigPath() const { return Path("xdg/rudevi/rudevi_config.ini"); }
    // Creates any missing parent folders and writes in binary, so a "\r\n" given by a test reaches
    // the file unchanged. The mode set by chmod decides whether a file counts as executable, for
    // example 0755 against 0644.
    std::string Write(const std::string& rel, const std::string& bytes, unsigned mode = 0644) const {
        const std::string p = Path(rel);
        std::filesystem::create_directories(std::filesystem::path(p).parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
        chmod(p.c_str(), mode);
        return p;
    }
    // Binary read, so a comparison with SampleText also checks the exact line ends.
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool WorkFolderEmpty() const { return std::filesystem::is_empty(Path("work")); }

private:
    std::string root_;
    std::string previousDir_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Launch mode 5 is kept and written as given; the reader case "launch mode out of range" shows
// that no range is enforced.
const SimulatorSettings Sample{"LTSPICE", "C:\\Program Files (x86)\\WinSpice 1.05\\wspice3.exe",
                               "/opt/lt spice/XVIIx64.exe", "/usr/bin/ngspice", 5};

// The exact bytes written for Sample: the three paths, then the simulator, then the option, each
// line ending in a bare newline.
const char* SampleText =
    "<WinSPICEPath>C:\\Program Files (x86)\\WinSpice 1.05\\wspice3.exe</WinSPICEPath>\n"
    "<LTSPICEPath>/opt/lt spice/XVIIx64.exe</LTSPICEPath>\n"
    "<NgspicePath>/usr/bin/ngspice</NgspicePath>\n"
    "<Simulator>LTSPICE</Simulator>\n"
    "<Simulator_option>5</Simulator_option>\n";

// Writing must give SampleText byte for byte, and reading it after a reset must restore every
// field of Sample.
TEST_F(SimulatorConfig, WriterAndReaderRoundTrip) {
    SimSettings() = Sample;
    const std::string file = Path("any.ini");
    WriteConfigFile(file);
    EXPECT_EQ(Read(file), SampleText);
    ResetSimulatorSettings();
    ReadConfigFile(file);
    EXPECT_EQ(SimSettings(), Sample);
}

// The tag is the text between the first '<' and the first '>'. The value runs from that '>' to the
// next '<', so "<NgspicePath>/a>b</NgspicePath>" gives the value "/a>b". A value with no '<' after
// it, as in "<Simulator>", is nullopt.
TEST_F(SimulatorConfig, TagSplitters) {
    struct Case {
        const char* line;
        const char* tag;
        std::optional<std::string> value;
    };
    const Case cases[] = {
        {"<Simulator>Ngspice</Simulator>", "Simulator", "Ngspice"},
        {"<NgspicePath>/a>b</NgspicePath>", "NgspicePath", "/a>b"},
        {"<Simulator></Simulator>", "Simulator", ""},
        {"<Simulator>x<", "Simulator", "x"},
        {"<Simulator>", "Simulator", std::nullopt},
        {"<>", "", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ConfigTagName(c.line), c.tag) << c.line;
        EXPECT_EQ(ConfigTagValue(c.line), c.value) << c.line;
    }
}

// Files read over the settings {"old", "w", "l", "n", 1}.
TEST_F(SimulatorConfig, ReaderTakesWellFormedTaggedLinesOnly) {
    // Each case reads over these values. Whatever in the expected settings still equals start came
    // from no line of the file.
    const SimulatorSettings start{"old", "w", "l", "n", 1};
    struct Case {
        const char* name;
        const char* text;
        SimulatorSettings expected;
    };
    // Rules shown by the cases: the tag must open the line and nothing may follow the closing tag.
    // Tags are case-sensitive while values are stored as they stand. The launch mode must be a
    // whole integer that fits in 32 bits, and a negative one is accepted. A later line overrides
    // an earlier one, and a bad line is skipped without stopping the read.
    const Case cases[] = {
        {"only the simulator line", "<Simulator>Ngspice</Simulator>\n", {"Ngspice", "w", "l", "n", 1}},
        {"other case stored unchanged", "<Simulator>ngspice</Simulator>\n", {"ngspice", "w", "l", "n", 1}},
        {"CRLF", "<NgspicePath>/x/ngspice</NgspicePath>\r\n<Simulator_option>2</Simulator_option>\r\n",
         {"old", "w", "l", "/x/ngspice", 2}},
        {"launch mode out of range", "<Simulator_option>5</Simulator_option>", {"old", "w", "l", "n", 5}},
        {"negative launch mode", "<Simulator_option>-3</Simulator_option>", {"old", "w", "l", "n", -3}},
        {"blank before, blank after, lower-case tag, unknown tag, empty line",
         " <Simulator>A</Simulator>\n<Simulator>B</Simulator> \n<simulator>C</simulator>\n<Sim>D</Sim>\n\n",
         start},
        {"the later line wins", "<Simulator>A</Simulator>\n<Simulator>B</Simulator>\n", {"B", "w", "l", "n", 1}},
        {"the closing tag is not examined", "<LTSPICEPath>/lt</WinSPICEPath>\n", {"old", "w", "/lt", "n", 1}},
        // Malformed lines are skipped and the lines after them still count.
        {"launch mode not an integer",
         "<Simulator_option>abc</Simulator_option>\n<Simulator_option>2x</Simulator_option>\n"
         "<Simulator_option></Simulator_option>\n<Simulator>B</Simulator>\n",
         {"B", "w", "l", "n", 1}},
        {"launch mode beyond 32 bits", "<Simulator_option>4294967296</Simulator_option>\n", start},
        {"no value end", "<Simulator>\n<WinSPICEPath>/w2</WinSPICEPath>\n", {"old", "/w2", "l", "n", 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimSettings() = start;
        // Write returns the full path, so the same c.ini is overwritten by each case.
        ReadConfigFile(Write("c.ini", c.text));
        EXPECT_EQ(SimSettings(), c.expected);
    }
}

TEST_F(SimulatorConfig, ReadingAMissingFileIsAnInOutError) {
    SimSettings() = Sample;
    // A missing file throws InOutError before any setting changes.
    EXPECT_THROW(ReadConfigFile(Path("none.ini")), InOutError);
    EXPECT_EQ(SimSettings(), Sample);
}

// An absolute XDG_CONFIG_HOME gives the folder. An empty or relative value, or none at all, falls
// back to ".config" under HOME.
TEST_F(SimulatorConfig, LocationFollowsXdgConfigHomeElseHome) {
    EXPECT_EQ(SimulatorConfigPath(), ConfigPath());
    for (const char* xdg : {"", "relative/cfg"}) {
        setenv("XDG_CONFIG_HOME", xdg, 1);
        EXPECT_EQ(SimulatorConfigPath(), Path("home/.config/rudevi/rudevi_config.ini")) << xdg;
    }
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(SimulatorConfigPath(), Path("home/.config/rudevi/rudevi_config.ini"));
}

// With no configuration file, LoadSimulatorConfig returns false, sets defaults and writes them to
// the configuration path. An executable named ngspice on PATH gives that simulator in batch mode;
// otherwise the defaults are the other simulator with manual launch.
TEST_F(SimulatorConfig, StartUpWithoutConfigurationSetsLinuxDefaultsAndWritesThem) {
    struct Case {
        const char* name;
        const char* ngspiceFile;  // written into the PATH folder as "ngspice" when set
        unsigned mode;
        bool found;
    };
    const Case cases[] = {
        {"ngspice on the PATH", "#!/bin/sh\n", 0755, true},
        {"no ngspice", nullptr, 0, false},
        {"ngspice not executable", "#!/bin/sh\n", 0644, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing xdg makes sure no configuration exists, and bin is recreated empty for each
        // case.
        std::filesystem::remove_all(Path("xdg"));
        std::filesystem::remove_all(Path("bin"));
        std::filesystem::create_directories(Path("bin"));
        if (c.ngspiceFile) Write("bin/ngspice", c.ngspiceFile, c.mode);
        // A relative entry, a missing folder and an empty entry come before bin. The found path is
        // still the one in bin, since none of the earlier entries holds the file.
        setenv("PATH", ("relative:" + Path("empty") + "::" + Path("bin")).c_str(), 1);
        ResetSimulatorSettings();

        EXPECT_FALSE(LoadSimulatorConfig());
        const SimulatorSettings expected =
            c.found ? SimulatorSettings{"Ngspice", DefaultWinSPICEPath, DefaultLTSPICEPath, Path("bin/ngspice"), lmBatch}
                    : SimulatorSettings{"WinSPICE", DefaultWinSPICEPath, DefaultLTSPICEPath, DefaultNgspicePath,
                                        lmManual};
        EXPECT_EQ(SimSettings(), expected);
        EXPECT_EQ(Read(ConfigPath()), ConfigFileText());
        EXPECT_TRUE(WorkFolderEmpty());
    }
}

// The existing file wins over one in the working folder, and it is read without being rewritten.
TEST_F(SimulatorConfig, StartUpReadsAnExistingConfigurationAndNotTheWorkingFolder) {
    Write("xdg/rudevi/rudevi_config.ini", SampleText);
    Write("work/rudevi_config.ini", "<Simulator>Ngspice</Simulator>\n");
    EXPECT_TRUE(LoadSimulatorConfig());
    EXPECT_EQ(SimSettings(), Sample);
    EXPECT_EQ(Read(ConfigPath()), SampleText);
}

TEST_F(SimulatorConfig, SettingsWindowAndMenuUseTheSameFile) {
    // Opening the window without a file writes the present settings.
    SimSettings() = Sample;
    // With no file yet, opening writes the present settings.
    RefreshSimulatorConfig();
    EXPECT_EQ(Read(ConfigPath()), SampleText);

    // Changes made and then cancelled are undone by the next opening, wherever the
    // working folder has gone meanwhile.
    SimSettings().NgspicePath = "/picked/ngspice";
    SimSettings().LaunchMode = lmInteractive;
    ChangeCurrentDir(Path("home"));
    // The file path does not depend on the working folder, so changing it here still reads the
    // same file back.
    RefreshSimulatorConfig();
    EXPECT_EQ(SimSettings(), Sample);

    // OK keeps a path typed into a field as well as one picked with a browse button.
    AcceptSimulatorConfig("/typed/wspice3", Sample.LTSPICEPath, "/picked/ngspice", lmBatch);
    ResetSimulatorSettings();
    ReadConfigFile(ConfigPath());
    EXPECT_EQ(SimSettings(), (SimulatorSettings{"LTSPICE", "/typed/wspice3", Sample.LTSPICEPath, "/picked/ngspice",
                                                lmBatch}));

    // Choosing a simulator rewrites only the name; the WinSPICE path typed before is kept.
    ChooseSimulator(SimNgspice);
    ResetSimulatorSettings();
    ReadConfigFile(ConfigPath());
    EXPECT_EQ(SimSettings().SimulatorName, "Ngspice");
    EXPECT_EQ(SimSettings().WinSPICEPath, "/typed/wspice3");
    EXPECT_TRUE(WorkFolderEmpty());
}

TEST_F(SimulatorConfig, AConfigurationFolderThatCannotBeMadeIsAnInOutError) {
    // A plain file where the configuration folder must go makes both loading and choosing throw
    // InOutError.
    Write("blocked", "a file where the folder should be");
    setenv("XDG_CONFIG_HOME", Path("blocked").c_str(), 1);
    EXPECT_THROW(LoadSimulatorConfig(), InOutError);
    EXPECT_THROW(ChooseSimulator(SimLTSpice), InOutError);
}

}  // namespace
