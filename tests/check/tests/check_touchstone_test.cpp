// Runs rudevi-check touchstone on files the test writes: what the one reader
// holds of them, their refusals, and what its writer writes of them.
#include <gtest/gtest.h>

#include "run_check.h"

#include <string>

namespace {

using check_test::DriverRun;
using check_test::RunCheck;

class CheckTouchstone : public check_test::FolderTest {};

// Two ports with a reference each, a name with a dot before its extension.
const char* const TwoPort = "! bench\n# MHz S MA R 50 75\n1.5 0.5 0 0.25 0 0.125 0 1 0\n2 0.5 0 0.25 0 0.125 0 1 0\n";
const char* const TwoPortOut =
    "ports 2\npoints 2\nR 50 75\nfreq 1500000\nS 1 1 0.5 0\nS 1 2 0.125 0\nS 2 1 0.25 0\nS 2 2 1 0\n";

TEST_F(CheckTouchstone, PrintsWhatTheReaderHolds) {
    const struct {
        const char* name;
        const char* text;
        const char* out;
    } cases[] = {
        {"board_v1.5.s2p", TwoPort, TwoPortOut},
        // Z normalised to 75 ohms: 3 is 225 ohms, S 0.5 on 75 ohms.
        {"z.s1p", "# HZ Z MA R 75\n100 3 0\n", "ports 1\npoints 1\nR 75\nfreq 100\nS 1 1 0.5 0\n"},
        // No unit is GHz; 0.1 is kept to its last digit.
        {"g.s1p", "0.1 0.1 0\n", "ports 1\npoints 1\nR 50\nfreq 1e+08\nS 1 1 0.1 0\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DriverRun r = RunCheck({"touchstone", Write(c.name, c.text)});
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out, c.out);
    }
}

TEST_F(CheckTouchstone, RefusalsGiveTheReadersMessageAndExitOne) {
    using namespace std::string_literals;
    const struct {
        const char* name;
        std::string text;
        std::string message;  // "@" stands for the file's path
    } cases[] = {
        {"empty.s2p", "", "This Touchstone file is empty."},
        {"image.s2p", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"s, "This file is not a Touchstone file: it holds binary data, not text."},
        {"notes.txt", "1 0.5 0\n", "The Touchstone file is not valid !"},
        {"cut.s1p", "# HZ S MA\n1 0.5 0\n2 0.5\n",
         "Line 3 of \"@\" holds 2 values where a frequency point of a 1-port file takes 3 (the frequency and 1 pair): "
         "the file is not read."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write(c.name, c.text);
        std::string message = c.message;
        if (const std::size_t at = message.find('@'); at != std::string::npos) message.replace(at, 1, path);
        const DriverRun r = RunCheck({"touchstone", path});
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.out, "error: " + message + "\n");
        EXPECT_EQ(r.err, "rudevi-check: " + message + "\n");
    }
}

TEST_F(CheckTouchstone, WritesWhatItReadThroughTheWriter) {
    const std::string out = Folder() + "/again.v2.s2p";
    const DriverRun r = RunCheck({"touchstone", Write("board_v1.5.s2p", TwoPort), out});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, TwoPortOut);
    EXPECT_EQ(check_test::Slurp(out),
              "! bench\n# MHz S MA R 50 75\n1.5 0.5 0 0.25 0 0.125 0 1 0\n2 0.5 0 0.25 0 0.125 0 1 0\n");
    EXPECT_EQ(RunCheck({"touchstone", out}).out, TwoPortOut);
}

}  // namespace
