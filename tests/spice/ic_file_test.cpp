/*
 * Tests the check of an initial-condition (.ic) file and the insertion of a text that refers to
 * it. ValidateICFile takes the path and a display field: it returns true and leaves the field
 * alone when the file passes, and otherwise returns false and puts a message in the field. A
 * header number it cannot parse throws instead of returning false.
 */
#include "spice_fixture.h"

#include "spice/tools/ic_file.h"
#include "util/errors.h"

namespace {

using ICFile = SpiceTest;

// The cases set the rules: lines before the first '#' line are skipped; that line must be exactly
// "#num_nodes " and a positive count; exactly that many lines must follow, empty ones included,
// with LF or CRLF endings.
TEST_F(ICFile, ValidationByContent) {
    struct Case {
        const char* name;
        const char* content;
        bool valid;
    };
    const Case cases[] = {
        {"three nodes, three lines", "#num_nodes 3\nv(1) 1\nv(2) 2\nv(3) 3\n", true},
        {"no final line end", "#num_nodes 2\na\nb", true},
        {"CRLF", "#num_nodes 2\r\na\r\nb\r\n", true},
        {"lines before the header are skipped", "* initial conditions\nsaved\n#num_nodes 1\nx\n", true},
        {"an empty line before the header is skipped", "\n#num_nodes 1\nx\n", true},
        {"blanks before the number", "#num_nodes  1\nx\n", true},
        {"an empty line after the header counts", "#num_nodes 2\na\n\n", true},
        {"two lines for three", "#num_nodes 3\na\nb\n", false},
        {"four lines for three", "#num_nodes 3\na\nb\nc\nd\n", false},
        {"zero nodes", "#num_nodes 0\n", false},
        {"negative count", "#num_nodes -2\na\n", false},
        {"nothing after the tag", "#num_nodes \na\n", false},
        {"tag without its blank", "#num_nodes\na\n", false},
        {"other first '#' line", "#nodes 1\n#num_nodes 1\nx\n", false},
        {"upper-case tag", "#NUM_NODES 1\nx\n", false},
        {"no header", "v(1) 1\nv(2) 2\n", false},
        {"empty file", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = WriteFile("c.ic", c.content);
        std::string field = path;
        EXPECT_EQ(ValidateICFile(path, field), c.valid);
        EXPECT_EQ(field, c.valid ? path : "No valid .ic file found");
    }
}

TEST_F(ICFile, MissingFileAndBadNumber) {
    std::string field = "x";
    EXPECT_FALSE(ValidateICFile(Dir() + "/none.ic", field));
    EXPECT_EQ(field, "No .ic file found");

    // A trailing letter, a trailing blank or a count too large to convert throws ConversionError,
    // unlike a count that is merely wrong.
    for (const char* header : {"#num_nodes 2x", "#num_nodes 2 ", "#num_nodes 99999999999"}) {
        SCOPED_TRACE(header);
        const std::string path = WriteFile("bad.ic", std::string(header) + "\na\nb\n");
        EXPECT_THROW(ValidateICFile(path, field), ConversionError);
    }
}

TEST_F(ICFile, InsertAddsTheTextWithoutCommandScan) {
    RecordHooks();
    InsertICReference("state.ic");
    ASSERT_EQ(Sch().TextCount, 1);
    EXPECT_EQ(Sch().Texts[1].Text, ".ic state.ic");
    EXPECT_EQ((IntPoint{Sch().Texts[1].X, Sch().Texts[1].Y}), (IntPoint{50, 75}));
    // Unlike a library insert, the ".ic" text is added without a command scan, so it is not marked
    // as a command.
    EXPECT_EQ(Sch().Texts[1].Command, 0);  // not a command text
    EXPECT_EQ((IntPoint{Sch().ViewWindow.x1, Sch().ViewWindow.y1}), (IntPoint{43, 68}));  // the view fitted
    EXPECT_EQ(selectModeResets, 1);
}

}  // namespace
