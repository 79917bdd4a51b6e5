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
    // Imports a file, the port recording what the program shows meanwhile.
    static bool Import(const std::string& path, IbisDocument& doc, RecordingUserPort& port) {
        UserPort* previous = SetUi(&port);
        const bool read = ImportIbisCommand(path, doc);
        SetUi(previous);
        return read;
    }
};

// A vendor file runs past 100,000 lines: every model is decoded wherever it
// begins (here the second and third after line 60,000, beyond long comment
// lines), while the text view keeps the first 50,000 lines, each cut to 255
// characters.
TEST_F(IbisImport, EveryModelOfALongFileIsDecoded) {
    RecordingUserPort port;
    UserPort* previous = SetUi(&port);
    const auto model = [](const std::string& name, int milliamps) {
        return "[Model] " + name + "\nModel_type Output\n[Voltage Range] 3.3 3.0 3.6\n[Pulldown]\n0 0\n3.3 " +
               std::to_string(milliamps) + "m\n5.0 " + std::to_string(milliamps + 10) + "m\n";
    };
    std::string text = "[IBIS Ver] 3.2\n[Component] BIG\n[Pin] signal model\n1 A io1\n2 B io2\n3 C io3\n4 G GND\n";
    text += model("io1", 10);
    for (int i = 0; i < 60000; ++i) text += "| " + std::string(300, 'c') + "\n";
    text += model("io2", 20) + model("io3", 30) + "[End]\n";
    IbisDocument doc;
    const std::string path = Write("big.ibs", text);
    const bool read = ImportIbisCommand(path, doc);
    SetUi(previous);
    ASSERT_TRUE(read);
    const IbisState& s = Ibis();
    ASSERT_EQ(s.ModelCount, 3);
    for (int m = 1; m <= 3; ++m) {
        SCOPED_TRACE(m);
        const IbisModel& model = s.Models[static_cast<size_t>(m)];
        EXPECT_EQ(model.Name, "io" + std::to_string(m));
        ASSERT_EQ(model.Pulldown.Count, 3);
        EXPECT_DOUBLE_EQ(model.PulldownCurrent, 0.01 * m + 0.01);  // the first point above 3.3 V
        EXPECT_EQ(doc.ModelRows[static_cast<size_t>(m - 1)][10], "1");  // one pin calls it
    }
    EXPECT_EQ(doc.ModelItems, (std::vector<std::string>{"io1", "io2", "io3"}));
    EXPECT_EQ(s.PinCount, 4);
    EXPECT_EQ(port.status[0].back(), "Ibis file " + path + " loaded, (4 pins)");
    ASSERT_EQ(doc.Lines.size(), 50000u);
    EXPECT_EQ(doc.Lines[0], "[IBIS Ver] 3.2");
    for (const std::string& line : doc.Lines) ASSERT_LE(line.size(), 255u);
}

// A pin whose model the file never defines, or whose model is a [Model
// Selector] (not read), gets default values: each such model is named with its
// pins in the closing status and the memo; supply, ground and NC pins and pins
// of defined models are not.
TEST_F(IbisImport, PinsOfModelsTheFileDoesNotHoldAreNamed) {
    struct Case {
        const char* file;
        std::vector<std::string> notices;
    };
    const std::string hand = Write("hand.ibs",
                                   "[IBIS Ver] 3.2\n[Component] HAND\n[Pin] signal model\n1 A io\n2 B ghost\n"
                                   "3 C sel\n4 D sel\n5 E sel\n6 F sel\n7 G GND\n8 H POWER\n9 J NC\n"
                                   "[Model Selector] sel\nio  the only model\n[Model] io\nModel_type I/O\n[End]\n");
    const Case cases[] = {
        {"hand.ibs",
         {"Pin 2 (B): model \"ghost\" is not defined in the file; the pin gets default values.",
          "Pins 3 (C), 4 (D), 5 (E) and 1 more: model \"sel\" is a [Model Selector], which is not read; the pins get "
          "default values."}},
        {RUDEVI_SOURCE_DIR "/tests/ibis/data/ibis_v5_1.ibs",
         {"Pin B1 (A0): model \"AC\" is a [Model Selector], which is not read; the pin gets default values.",
          "Pin B2 (DQ0): model \"DQ\" is a [Model Selector], which is not read; the pin gets default values."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = c.file == std::string("hand.ibs") ? hand : c.file;
        RecordingUserPort port;
        IbisDocument doc;
        ASSERT_TRUE(Import(path, doc, port));
        EXPECT_EQ(doc.ModelNotices, c.notices);
        ASSERT_GE(doc.Memo.size(), 2u);
        EXPECT_EQ(std::vector<std::string>(doc.Memo.end() - 2, doc.Memo.end()), c.notices);
        EXPECT_EQ(port.status[0].back(), "Ibis file " + path + " loaded, (" + std::to_string(Ibis().PinCount) +
                                             " pins). " + c.notices[0] + " 1 more model is missing (see Infos).");
    }
}

// Pins of several missing models in turn: one notice per model in the order of
// its first pin, naming its first three pins; the memo writes a model's call
// again until the call stands from its fourth line on.
TEST_F(IbisImport, NoticesFollowTheFirstPinOfEachMissingModel) {
    const std::string path = Write("mix.ibs",
                                   "[IBIS Ver] 3.2\n[Component] MIX\n[Pin] signal model\n1 A bb\n2 B aa\n3 C bb\n"
                                   "4 D sel\n5 E aa\n6 F bb\n7 G bb\n8 H GND\n9 J aa\n10 K io\n"
                                   "[Model Selector] sel\nio  the only model\n[Model] io\nModel_type I/O\n[End]\n");
    RecordingUserPort port;
    IbisDocument doc;
    ASSERT_TRUE(Import(path, doc, port));
    EXPECT_EQ(doc.ModelNotices,
              (std::vector<std::string>{
                  "Pins 1 (A), 3 (C), 6 (F) and 1 more: model \"bb\" is not defined in the file; the pins get default "
                  "values.",
                  "Pins 2 (B), 5 (E) and 9 (J): model \"aa\" is not defined in the file; the pins get default values.",
                  "Pin 4 (D): model \"sel\" is a [Model Selector], which is not read; the pin gets default values."}));
    std::vector<std::string> calls;
    for (const std::string& line : doc.Memo)
        if (line.starts_with("[model call]")) calls.push_back(line.substr(13));
    EXPECT_EQ(calls, (std::vector<std::string>{"bb", "aa", "bb", "sel", "aa", "bb", "GND", "io"}));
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
