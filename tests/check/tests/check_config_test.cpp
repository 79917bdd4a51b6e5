// Runs rudevi-check's config command: reading, writing and the round trip.
#include <gtest/gtest.h>

#include "run_check.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Each test gets its own folder, with an empty bin directory as the whole PATH, so the driver runs
// without any ngspice and falls back to its built-in defaults.
class CheckConfig : public check_test::FolderTest {
protected:
    void SetUp() override {
        FolderTest::SetUp();
        std::filesystem::create_directories(Folder() + "/bin");
        const char* path = std::getenv("PATH");
        // getenv returns null when PATH is unset; TearDown then restores it as an empty string.
        savedPath_ = path ? path : "";
        setenv("PATH", (Folder() + "/bin").c_str(), 1);  // no ngspice for the driver
    }
    void TearDown() override {
        // PATH is process-wide, so it is put back for the tests that run after this one.
        setenv("PATH", savedPath_.c_str(), 1);
        FolderTest::TearDown();
    }
    static std::string Read(const std::string& path) { return check_test::Slurp(path); }

private:
    std::string savedPath_;
};

TEST_F(CheckConfig, WriteThenReadRoundTrips) {
    const std::string file = Folder() + "/rudevi_config.ini";
    auto run = check_test::RunCheck({"config", "write", file, "SimulatorName=LTSPICE", "LTSPICEPath=/opt/lt spice/lt",
                                     "LaunchMode=1"});
    // The text is printed in a fixed order. Paths not given take their defaults, and the space
    // inside the LTSPICE path is kept as written.
    const std::string printed =
        "SimulatorName=LTSPICE\nWinSPICEPath=/usr/local/bin/wspice3\nLTSPICEPath=/opt/lt spice/lt\n"
        "NgspicePath=/usr/bin/ngspice\nLaunchMode=1\n";
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, printed);
    // The file uses tags with other names, Simulator and Simulator_option, and puts them after the
    // three paths.
    EXPECT_EQ(Read(file),
              "<WinSPICEPath>/usr/local/bin/wspice3</WinSPICEPath>\n<LTSPICEPath>/opt/lt spice/lt</LTSPICEPath>\n"
              "<NgspicePath>/usr/bin/ngspice</NgspicePath>\n<Simulator>LTSPICE</Simulator>\n"
              "<Simulator_option>1</Simulator_option>\n");
    // Reading the written file must print exactly what the write printed.
    run = check_test::RunCheck({"config", "read", file});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, printed);
}

TEST_F(CheckConfig, WriteWithoutNgspiceGivesTheManualDefaults) {
    const auto run = check_test::RunCheck({"config", "write", Folder() + "/d.ini"});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out,
              "SimulatorName=WinSPICE\nWinSPICEPath=/usr/local/bin/wspice3\nLTSPICEPath=/usr/local/bin/ltspice\n"
              "NgspicePath=/usr/bin/ngspice\nLaunchMode=0\n");
}

TEST_F(CheckConfig, ReadSkipsMalformedLinesAndReportsAMissingFile) {
    // CR LF endings are accepted. An unclosed tag, a non-numeric option and a line that starts
    // with a space are each skipped, leaving the read values empty and LaunchMode at 0.
    auto run = check_test::RunCheck(
        {"config", "read",
         Write("m.ini", "<Simulator>\r\n<Simulator_option>x</Simulator_option>\r\n <NgspicePath>/a</NgspicePath>\r\n"
                        "<Simulator>Ngspice</Simulator>\r\n")});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, "SimulatorName=Ngspice\nWinSPICEPath=\nLTSPICEPath=\nNgspicePath=\nLaunchMode=0\n");

    run = check_test::RunCheck({"config", "read", Folder() + "/none.ini"});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, "");
    // A missing file exits 1 with nothing on standard output; the error text carries I/O code 2.
    EXPECT_NE(run.err.find("Erreur E/S 2"), std::string::npos);
}

}  // namespace
