/*
 * Tests how the library in force is found, previewed and inserted. FindLibTextInSchematic scans
 * the schematic texts and sets Spice().LibFileName, falling back to lib/spice.lib in the start
 * folder. LoadLibPreview returns the library's lines and reports whether the file was found.
 * InsertLibReference adds a ".lib" text, scans the command texts and fits the view.
 */
#include "spice_fixture.h"

#include "spice/tools/library_reference.h"

namespace {

using LibraryReference = SpiceTest;

TEST_F(LibraryReference, TheLastLowerCaseLibTextNamesTheLibrary) {
    struct Text {
        const char* text;
        std::uint8_t active;
    };
    struct Case {
        const char* name;
        std::vector<Text> texts;
        // The name is set to "unchanged" before each scan, so a case that finds nothing shows that
        // the default is written, not the old value kept.
        const char* expected;  // nullptr: the default library in the start folder
    };
    const std::vector<Case> cases = {
        {"no text", {}, nullptr},
        {"upper case is not recognised", {{".LIB models.lib", 1}}, nullptr},
        {"no blank after the keyword", {{".lib", 1}, {".libmodels.lib", 1}}, nullptr},
        {"two blanks keep the second", {{".lib  two.lib", 1}}, " two.lib"},
        {"one text", {{".tran 1n 100n", 1}, {".lib a\\b.lib", 1}}, "a\\b.lib"},
        {"the later one wins", {{".lib first.lib", 1}, {".lib second.lib", 1}}, "second.lib"},
        {"a deleted text does not count", {{".lib first.lib", 1}, {".lib second.lib", 0}}, "first.lib"},
        {"a highlighted text counts", {{".lib first.lib", 1}, {".lib lit.lib", 3}}, "lit.lib"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InitSchematicUnit();
        Spice().LibFileName = "unchanged";
        int x = 0;
        // Texts go at x 10, 20 and so on, one after another.
        for (const Text& t : c.texts) PutText(x += 10, 0, t.text, t.active);
        FindLibTextInSchematic();
        EXPECT_EQ(Spice().LibFileName, c.expected ? std::string(c.expected) : Dir() + "/lib/spice.lib");
    }
}

TEST_F(LibraryReference, ALibTextIsCutAt255Characters) {
    // Of 300 characters after ".lib ", only the first 255 become the name.
    PutText(0, 0, ".lib " + std::string(300, 'y'));
    FindLibTextInSchematic();
    EXPECT_EQ(Spice().LibFileName, std::string(255, 'y'));
}

TEST_F(LibraryReference, PreviewShowsTheFileOrSaysItIsMissing) {
    // CRLF endings are removed from the previewed lines.
    WriteFile("lib/Models.LIB", ".model D1 D(IS=1n)\r\n.model D2 D(IS=2n)\r\n");
    bool found = false;
    EXPECT_EQ(LoadLibPreview(Dir() + "/lib/Models.LIB", found),
              (std::vector<std::string>{".model D1 D(IS=1n)", ".model D2 D(IS=2n)"}));
    EXPECT_TRUE(found);
    found = false;
    EXPECT_EQ(LoadLibPreview(Dir() + "\\lib\\models.lib", found).size(), 2u);  // case and separators differ
    EXPECT_TRUE(found);
    // A missing file gives the one not-found line and sets found to false.
    EXPECT_EQ(LoadLibPreview(Dir() + "/lib/none.lib", found), std::vector<std::string>{"No lib file found"});
    EXPECT_FALSE(found);
}

TEST_F(LibraryReference, InsertAddsTheTextAndBringsTheEditorBack) {
    RecordHooks();
    InsertLibReference("lib/models.lib");
    ASSERT_EQ(Sch().TextCount, 1);
    EXPECT_EQ(Sch().Texts[1].Text, ".lib lib/models.lib");
    EXPECT_EQ(Sch().Texts[1].X, 50);
    EXPECT_EQ(Sch().Texts[1].Y, 75);
    EXPECT_EQ(Spice().LibFileName, "lib/models.lib");
    // The insert scans the command texts, so the new text is marked as a command, unlike an ".ic"
    // insert.
    EXPECT_EQ(Sch().Texts[1].Command, 1);  // the command texts were scanned
    // The view fitted to the drawing: the new text 7 units from its top-left corner.
    EXPECT_EQ((IntPoint{Sch().ViewWindow.x1, Sch().ViewWindow.y1}), (IntPoint{43, 68}));
    EXPECT_EQ(selectModeResets, 1);
    // A later scan finds the inserted text, so the library in force stays the same.
    FindLibTextInSchematic();
    EXPECT_EQ(Spice().LibFileName, "lib/models.lib");

    // A text already at (50, 75) keeps its place; the library in force still changes.
    InsertLibReference("other.lib");
    EXPECT_EQ(Sch().TextCount, 1);
    EXPECT_EQ(Spice().LibFileName, "other.lib");
}

}  // namespace
