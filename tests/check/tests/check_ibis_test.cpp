// Runs rudevi-check's ibis command on a small hand-written two-row file.
#include <gtest/gtest.h>

#include "run_check.h"

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

class CheckIbis : public check_test::FolderTest {};

// Splits a line at each tab. Two tabs in a row give an empty field, but a trailing tab adds none,
// because getline stops at the end of the text without extracting an empty field.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string f; std::getline(in, f, '\t');) fields.push_back(f);
    return fields;
}

TEST_F(CheckIbis, PrintsFamilyCountsAndEveryPinWithItsPackageValues) {
    const std::string path = Write("dil4.ibs",
                                   "[IBIS Ver] 3.2\n[Component] D4\n[Package Model] dil4\n"
                                   "|pack_width = 4m\n|pack_height = 4m\n|pack_pitch = 1m\n|pack_cavity = 2m\n"
                                   "|ic_width = 0.6m\n|ic_height = 0.6m\n|pack_rpul = 10\n|pack_lpul = 4e-7\n"
                                   "|pack_cpul = 1e-10\n"
                                   "[Pin] signal model\n1 S1 io\n2 VDD POWER\n3 GND GND\n4 N4 NC\n"
                                   "[Model] io\nModel_type Output\n[End]\n");
    // RunCheck runs the driver with these arguments and returns its exit code and what it wrote to
    // standard output and standard error.
    const auto run = check_test::RunCheck({"ibis", path});
    ASSERT_EQ(run.code, 0);
    std::istringstream out(run.out);
    std::vector<std::string> lines;
    for (std::string l; std::getline(out, l);) lines.push_back(l);
    // Seven lines: the three header lines, then one row for each of the four pins in the file.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "family dil");
    EXPECT_EQ(lines[1], "pins 4");
    EXPECT_EQ(lines[2], "models 1");
    // Pin 1 at (0, 1.5 mm): lead to the cavity edge, bond wire to the die edge;
    // pin 4, not connected, the mirror image with its lead only.
    const double lead = std::hypot(0.001, 0.00025), bond = std::hypot(0.0007, 0.0002);
    struct Pin {
        const char *name, *signal, *model;
        double length;
    };
    // Only pins 1 and 4 are checked field by field; the VDD and GND rows are counted by the line
    // total only.
    const Pin pins[] = {{"1", "S1", "io", lead + bond}, {"4", "N4", "NC", lead}};
    for (const Pin& p : pins) {
        const int n = std::stoi(p.name);
        // Pin n's row comes after the three header lines, so pin 1 is lines[3] and pin 4 is
        // lines[6].
        const std::vector<std::string> f = Fields(lines[static_cast<size_t>(2 + n)]);
        ASSERT_EQ(f.size(), 8u) << p.name;
        EXPECT_EQ(f[0], p.name);
        EXPECT_EQ(f[1], p.signal);
        EXPECT_EQ(f[2], p.model);
        EXPECT_EQ(f[3], "1");
        EXPECT_EQ(f[4], p.name);
        // Each value is the per-length value from the file times the pin's length. For pin 1 the
        // length is about 1.031 mm + 0.728 mm = 1.759 mm, so the resistance is about 0.0176 ohm;
        // each tolerance sits far below its value.
        EXPECT_NEAR(std::stod(f[5]), 10 * p.length, 1e-12) << p.name;
        EXPECT_NEAR(std::stod(f[6]), 4e-7 * p.length, 1e-18) << p.name;
        EXPECT_NEAR(std::stod(f[7]), 1e-10 * p.length, 1e-21) << p.name;
        // Shortest exact text: reading it back gives the number printed, with no padding.
        EXPECT_EQ(f[5].find(' '), std::string::npos);
    }
}

// An input that cannot be read gives exit code 1.
TEST_F(CheckIbis, AMissingFileFails) {
    const auto run = check_test::RunCheck({"ibis", Folder() + "/none.ibs"});
    EXPECT_EQ(run.code, 1);
}

}  // namespace
