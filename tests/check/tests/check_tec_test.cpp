// Runs rudevi-check's tec command on small technology files.
#include <gtest/gtest.h>

#include "run_check.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

class CheckTec : public check_test::FolderTest {};

TEST_F(CheckTec, PrintsTheValuesAFileSetsThenTheMessages) {
    // The first line sets two values and ends in CR LF. VDD is set again later and that value,
    // 1.0, is printed. "MW =" with a space is still read, and EI and the unknown line add no value
    // line.
    const std::string path = Write("all.tec",
                                   "NA=\"cmos 90\"VDD=1.2\r\n"
                                   "TD=5e-11\nTC=2e-4\nCD=1.5e-15\nCS=1e-5\nGA=0.3\nIOC=2e-12\nISP=0.2\n"
                                   "LD=1e-9\nLC=5e-10\nML=\"0.09u\"\nMW =\"0.3u\"\nMWP=\"0.6u\"\n"
                                   "VDD=1.0\nEI=1\nunknown line\n");
    const auto run = check_test::RunCheck({"tec", path});
    EXPECT_EQ(run.code, 0);
    // Some values are printed in other units: CD 1.5e-15 as 1.5, CS 1e-5 as 10, IOC 2e-12 as 2,
    // and LD 1e-9 and LC 5e-10 as inductances 1 and 0.5 at indexes 1 and 6. The two message lines
    // come after the values.
    EXPECT_EQ(run.out,
              "TechnologyName=cmos 90\nSupplyVdd=1\nTechTypicalDelay=5E-11\nTechTypicalCurrent=0.0002\n"
              "TechGateCapacitance=1.5\nTechSurfaceCapacitance=10\nTechGateActivity=0.3\nIcemIoCapacitance=2\n"
              "IcemSwitchingFraction=0.2\nTechPackageInductance[1]=1\nTechPackageInductance[6]=0.5\n"
              "MosLength=0.09u\nMosWidthN=0.3u\nMosWidthP=0.6u\n"
              "status: Select foundry \"" + path + "\"\n"
              "right: cmos 90 from \"" + path + "\"\n");
}

// A missing file gives code 1. The status line is still printed, and the right line holds a
// warning in place of a technology name.
TEST_F(CheckTec, AMissingFileGivesTheWarningOnly) {
    const std::string path = Folder() + "/none.tec";
    const auto run = check_test::RunCheck({"tec", path});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, "status: Select foundry \"" + path + "\"\nright: Warning: no default technology (default.tec)\n");
}

}  // namespace
