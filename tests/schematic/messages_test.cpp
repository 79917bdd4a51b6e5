/*
 * Tests of the status and message calls, of how the current file name is stored and shown, of path
 * shortening and of a case-blind prefix compare. The fixture's ui records what each call leaves:
 * status lines per panel, message boxes with caption and flags, and the count of message pumps.
 * The table-driven tests feed each case to one function and compare its result with the expected
 * value, printing the input on a mismatch.
 */
#include "schematic_fixture.h"

#include "schematic/messages.h"
#include "util/path_names.h"

#include <vector>

namespace {

using Messages = SchematicTest;

// Each status call pumps pending messages once, so two status lines give two pumps; each box
// records its caption, and a warning box is OK-only with the warning icon.
TEST_F(Messages, StatusPanelsDispatchPendingMessages) {
    ShowStatus("left");
    ShowStatusRight("right");
    EXPECT_EQ(ui.status[0], (std::vector<std::string>{"left"}));
    EXPECT_EQ(ui.status[1], (std::vector<std::string>{"right"}));
    EXPECT_EQ(ui.pumps, 2);
    ErrorBox("e");
    WarningBox("w");
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[0].caption, "Error");
    EXPECT_EQ(ui.boxes[1].caption, "Warning");
    EXPECT_EQ(ui.boxes[1].flags, MB_OK | MB_ICONWARNING);
}

// A schematic extension in any case is kept: on Linux amp.sch and amp.SCH are two files.
TEST_F(Messages, CurrentFileNameKeepsTheOpenedFile) {
    // A given name ending in .sch, in any case, is stored unchanged; any other name gets ".SCH" in
    // place of its extension or after it. A dot in a folder name is no extension: "/w.d/amp"
    // becomes "/w.d/amp.SCH", and ".schx" is replaced like ".sym".
    struct Case {
        const char* given;
        const char* stored;
    };
    const std::vector<Case> cases = {
        {"/w/amp.sch", "/w/amp.sch"},
        {"/w/amp.Sch", "/w/amp.Sch"},
        {"/w/amp.SCH", "/w/amp.SCH"},
        {"example.txt", "example.SCH"},
        {"/w/amp", "/w/amp.SCH"},
        {"/w.d/amp", "/w.d/amp.SCH"},
        {"C:\\w.d\\amp.sym", "C:\\w.d\\amp.SCH"},
        {"/w/amp.schx", "/w/amp.SCH"},
    };
    std::string caption;
    // The caption hook keeps the last title set, so each case checks the window title as well as
    // the status line.
    SchHooks().SetCaption = [&](const std::string& c) { caption = c; };
    for (const Case& c : cases) {
        SetCurrentFileName(c.given);
        EXPECT_EQ(Sch().CurrentFileName, c.stored) << c.given;
        EXPECT_EQ(ui.status[0].back(), std::string("Editing \"") + c.stored + "\"");
        EXPECT_EQ(caption, std::string("rudevi - ") + c.stored);
    }
}

TEST(AbbreviatePath, ShortensLongPaths) {
    struct Case {
        const char* path;
        const char* shown;
    };
    const std::vector<Case> cases = {
        {"C:\\abcdefghij\\abcdefghij\\abcdefgh.sch", "C:\\abcdefghij\\abcdefghij\\abcdefgh.sch"},
        {"C:\\Program Files\\tools\\designs\\2024\\filter\\lowpass.sch", "C:\\...ter\\lowpass.sch"},
        {"C:\\Users\\someone\\Documents\\projects\\emc\\boards\\filters\\lowpass\\lowpass_filter.sch",
         "C:\\...\\lowpass\\lowpass_filter.sch"},
        {"/home/someone/Documents/projects/emc/boards/filters/lowpass/lowpass_filter.sch",
         "/.../lowpass/lowpass_filter.sch"},
        // Without a separator the head is the first 39 characters and the tail starts at 40.
        {"abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrstuvwxyzabcdefghijklm/...nopqrstuvwxyz"},
    };
    // AbbreviatePath rewrites its argument in place; the first case, 39 characters, is short
    // enough to stay whole.
    for (const Case& c : cases) {
        std::string p = c.path;
        AbbreviatePath(p);
        EXPECT_EQ(p, c.shown) << c.path;
    }
}

TEST(SameFirstChars, ComparesPrefixesWithoutCase) {
    struct Case {
        const char* a;
        const char* b;
        int n;
        bool same;
    };
    // A count of -1 compares nothing and gives true even for "x" and "y"; the é cases show that
    // case is ignored for ASCII letters only, é and É differing.
    const std::vector<Case> cases = {
        {"Vdd", "VDD", 3, true}, {"Vd", "VDD", 3, false}, {"", "", 0, true},   {"x", "y", -1, true},
        {"ab", "AB", 2, true},   {"ab", "AC", 2, false},  {"é1", "é2", 1, true}, {"é1", "É1", 1, false},
    };
    for (const Case& c : cases) EXPECT_EQ(SameFirstChars(c.a, c.b, c.n), c.same) << c.a << " " << c.b << " " << c.n;
}

}  // namespace
