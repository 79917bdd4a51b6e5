// What the "Properties" window shows and stores: table fill levels, the file
// line, the home directory and the folder Browse starts in.
#include "mainwindow/database_properties.h"

#include "schematic/tables.h"
#include "util/globals.h"

#include <gtest/gtest.h>

namespace {

// Each case gives the progress value as the percentage rounded to a whole number: 12/1024 is
// 1.17%, so 1 and "1.2% full"; 64/512 is exactly 12.5%, so 12; 448/512 is 87.5%, so 88.
TEST(DatabaseProperties, FillLevels) {
    const struct {
        std::int32_t count, capacity;
        const char* countText;
        int progress;
        const char* fillText;
    } cases[] = {
        {0, 1024, "0/1024", 0, "0.0% full"},
        {1, 2048, "1/2048", 0, "0.0% full"},
        {12, 1024, "12/1024", 1, "1.2% full"},
        {5, 2500, "5/2500", 0, "0.2% full"},
        {64, 512, "64/512", 12, "12.5% full"},     // a half goes to the even neighbour
        {448, 512, "448/512", 88, "87.5% full"},   // and up when that is even
        {1024, 1024, "1024/1024", 100, "100.0% full"},
    };
    for (const auto& c : cases) {
        // The caption argument is passed but not checked here; only the three texts and the
        // progress are compared.
        const TableFill f = TableFillOf("Symbols : ", c.count, c.capacity);
        EXPECT_EQ(f.CountText, c.countText);
        // The count text is streamed into the failure message so that a failing row can be
        // identified.
        EXPECT_EQ(f.Progress, c.progress) << c.countText;
        EXPECT_EQ(f.FillText, c.fillText);
    }
}

TEST(DatabaseProperties, HomeDirectoryAndFileLine) {
    // Globals are reset on entry and again at the end, so the StartDir and symbol folder set here
    // do not leak into other tests.
    ResetUtilGlobals();
    Util().StartDir = "/tmp";
    // StartDir is set before the unit is initialised, and the checks below read the unit's fresh
    // state, which carries the placeholder name example.txt.
    InitSchematicUnit();
    EXPECT_EQ(PropertiesCaption(), "Properties of example.txt");
    EXPECT_EQ(EditingFileLine(), "\"example.txt\" edited by Rudevi 2.9 version 30 October 2026");
    const std::vector<TableFill> fills = SchematicTableFills();
    // Four tables are expected: index 1 holds the two supply entries, and index 3 is captioned
    // "Connectors:".
    ASSERT_EQ(fills.size(), 4u);
    EXPECT_EQ(fills[1].CountText, "1/2048");  // vss and vdd
    EXPECT_EQ(fills[3].Caption, "Connectors:");

    // StartDir is kept as typed, trailing slash included, and the symbol folder is that text with
    // "IEEE" appended directly: "/data/emc/" gives "/data/emc/IEEE".
    StoreHomeDirectory("/data/emc/");
    EXPECT_EQ(Util().StartDir, "/data/emc/");
    EXPECT_EQ(Sch().SymbolLibDir, "/data/emc/IEEE");
    // A 300-character directory is cut to 255 characters.
    StoreHomeDirectory(std::string(300, 'a'));
    EXPECT_EQ(Util().StartDir.size(), 255u);

    const struct {
        const char* typed;
        const char* start;
    } folders[] = {
        {"/data/emc/", "/data/emc"}, {"/data/emc", "/data/emc"}, {"C:\\emc\\", "C:\\emc"},
        {"C:\\", "C:\\"},            {"/", "/"},                 {"", ""},
    };
    // One trailing separator is dropped, except on a root such as "/" or "C:\", which is kept
    // whole; an empty entry stays empty.
    for (const auto& f : folders) EXPECT_EQ(BrowseStartFolder(f.typed), f.start) << f.typed;
    ResetUtilGlobals();
}

}  // namespace
