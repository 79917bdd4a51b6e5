// Importing an IBIS file from disk and from a ".ibis" text of the schematic.
#include "common/test_folder.h"
#include "ibis/reader/ibis_reader.h"
#include "ibis/reader/ibis_tables.h"
#include "schematic/symbol_kinds.h"
#include "schematic/tables.h"
#include "util/ui_port.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace {

void AddText(const std::string& text) {
    SchematicState& s = Sch();
    auto item = std::make_unique<SchematicText>();
    item->Text = text;
    s.Texts.Put(++s.TextCount, std::move(item));
}

class IbisImport : public ::testing::Test {
protected:
    TestFolder folder_{"ibis_import", false};
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = folder_.Path() + "/" + name;
        std::ofstream(path) << text;
        return path;
    }
};

// The decoder reads the first 50000 lines; the import holds no more of the file
// than those (a file of many megabytes costs no more than they do).
TEST_F(IbisImport, OnlyTheLinesReadAreHeld) {
    RecordingUserPort port;
    UserPort* previous = SetUi(&port);
    std::string text = "[Pin]\n1 A io\n[Model] io\n";
    for (int i = 0; i < 60000; ++i) text += "| " + std::string(300, 'c') + "\n";
    IbisDocument doc;
    const bool read = ImportIbisCommand(Write("long.ibs", text), doc);
    SetUi(previous);
    ASSERT_TRUE(read);
    EXPECT_EQ(doc.Lines.size(), 50000u);
    for (const std::string& line : doc.Lines) ASSERT_LE(line.size(), 255u);
}

TEST_F(IbisImport, AFileIsReadAndNamedInTheCaption) {
    RecordingUserPort port;
    UserPort* previous = SetUi(&port);
    IbisDocument doc;
    const std::string path = Write("two.ibs", "[Pin]\n1 A io\n2 B GND\n[Model] io\n");
    const bool read = ImportIbisCommand(path, doc);
    SetUi(previous);
    ASSERT_TRUE(read);
    EXPECT_EQ(Ibis().FileName, "two.ibs");
    EXPECT_EQ(doc.Caption, "IBIS Interface - two.ibs");
    EXPECT_EQ(Ibis().PinCount, 2);
    EXPECT_EQ(port.status[0].back(), "Ibis file " + path + " loaded, (2 pins)");
}

TEST_F(IbisImport, AMissingFileChangesNothing) {
    RecordingUserPort port;
    UserPort* previous = SetUi(&port);
    Ibis().PinCount = 5;
    Sch().CoreErrorCode = 7;
    IbisDocument doc;
    const std::string path = folder_.Path() + "/none.ibs";
    const bool read = ImportIbisCommand(path, doc);
    SetUi(previous);
    EXPECT_FALSE(read);
    EXPECT_EQ(Ibis().PinCount, 5);
    EXPECT_EQ(Sch().CoreErrorCode, 0);
    EXPECT_EQ(port.status[0].back(), "Error reading " + path);
}

TEST_F(IbisImport, TheSchematicsIbisTextNamesAFileBesideIt) {
    Write("chip.ibs", "[Pin]\n1 A io\n2 B io\n3 C io\n");
    Sch().CurrentFileName = folder_.Path() + "/board.sch";
    AddText(".IBIS chip.ibs");
    AddText(".ibis");  // no name: marked, names nothing
    AddText("ibis other.ibs");
    IbisDocument doc;
    EXPECT_TRUE(ImportIbisFromSchematic(doc));
    EXPECT_EQ(Ibis().PinCount, 3);
    EXPECT_EQ(Sch().Texts[1].Command, 1);
    EXPECT_EQ(Sch().Texts[3].Command, 0);
}

TEST_F(IbisImport, AMissingNamedFileIsTheSchematicErrorEvenBesideAnUnsavedSchematic) {
    RecordingUserPort port;
    UserPort* previous = SetUi(&port);
    AddText(".ibis missing.ibs");  // the schematic is still "example.txt": no folder
    IbisDocument doc;
    const bool read = ImportIbisFromSchematic(doc);
    SetUi(previous);
    EXPECT_FALSE(read);
    EXPECT_EQ(Sch().LastErrorCode, ecIbisNotFound);
    ASSERT_FALSE(port.boxes.empty());
    EXPECT_EQ(port.boxes.back().text, "The ibis file \"missing.ibs\" not found.");
}

}  // namespace
