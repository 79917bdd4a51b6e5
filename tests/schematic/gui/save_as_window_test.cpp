// The main window's Save As on a name the file system refuses (a name under a
// plain file, refused to every user): the message says why after the file's
// name, and the drawing keeps its name and stays modified.
#include "mainwindow/gui/startup_fixture.h"

#include "mainwindow/Frame.h"
#include "schematic/schematic_file.h"
#include "schematic/tables.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

class SaveAsWindow : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        Util().StartDir = Dir();
        InitSchematicUnit();
    }
};

TEST_F(SaveAsWindow, ARefusedNameSaysWhyAndKeepsTheDrawingsName) {
    Tmdiframe frame;
    frame.Show();
    std::int32_t err = 0;
    AddLine(0, 0, 20, 0, err);
    const std::string saved = JoinPath(Dir(), "amp.sch");
    WriteSchematicFile(saved);
    AddLine(0, 0, 0, 20, err);
    Sch().SchematicModified = true;
    const std::string plain = JoinPath(Dir(), "plain.txt");
    std::ofstream(plain) << "kept";
    const std::string chosen = JoinPath(plain, "x.sch");
    ui.dialogs.AnswerFile(chosen);
    frame.mnusaveClick();
    ASSERT_FALSE(ui.Messages().empty());
    EXPECT_EQ(ui.Messages().back(), "Write error in " + chosen + ": \"" + plain + "\" is a file, not a folder");
    EXPECT_EQ(Sch().CurrentFileName, saved);
    EXPECT_EQ(frame.Caption(), "rudevi - " + saved);
    EXPECT_TRUE(Sch().SchematicModified);
    std::ifstream in(plain);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "kept");
}

}  // namespace
