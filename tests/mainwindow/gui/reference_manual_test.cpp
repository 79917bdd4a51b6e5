// The reference manual shipped in data/: every caption of the main window's
// menus and tool bar (and each tool button's hint) is described in it, and
// "Reference Manual" hands the manual in the working folder to the desktop's
// viewer, or says where it is when no viewer opens it.
#include "startup_fixture.h"

#include "app/program.h"
#include "mainwindow/Frame.h"
#include "mainwindow/reference_manual.h"
#include "platform/command_table.h"
#include "platform/shell.h"
#include "platform/window_registry.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace {

// The manual's text as a browser shows it: tags dropped, entities decoded,
// runs of blanks made one blank.
std::string ShownText(const std::string& html) {
    std::string text = std::regex_replace(html, std::regex("<[^>]*>"), " ");
    const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&nbsp;", " "}, {"&amp;", "&"}};
    for (const auto& [entity, shown] : entities)
        for (size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
            text.replace(at, std::string(entity).size(), shown);
    return std::regex_replace(text, std::regex("\\s+"), " ");
}

std::string ShippedManual() {
    std::ifstream in(std::filesystem::path(RUDEVI_SOURCE_DIR) / "data" / ReferenceManualFile, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class ReferenceManual : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        Util().StartDir = Dir();
        InitSchematicUnit();
        previousShell = plat::SetShellBackend(&shell);
    }
    void TearDown() override {
        plat::SetShellBackend(previousShell);
        for (plat::Form* f : plat::Registry().CreationOrder()) f->Hide();
        plat::Registry().ForgetWindows();
        plat::Commands().Clear();
        StartupTest::TearDown();
    }
    plat::RecordingShellBackend shell;
    plat::ShellBackend* previousShell = nullptr;
};

TEST_F(ReferenceManual, DescribesEveryMenuItemAndToolButtonOfTheProgram) {
    const std::string shown = ShownText(ShippedManual());
    ASSERT_GT(shown.size(), 10000u) << "data/" << ReferenceManualFile;
    RegisterProgramWindows();
    Tmdiframe frame;
    plat::CommandTable table = frame.CommandLayout();
    table.Merge(plat::Commands());
    for (const plat::Command& c : table.Entries()) {
        if (c.kind == plat::CommandKind::Separator) continue;
        std::string caption = c.caption;
        std::erase(caption, '&');  // the accelerator's mark is not shown
        EXPECT_NE(shown.find(caption), std::string::npos) << c.id << ": \"" << caption << "\"";
        if (c.kind == plat::CommandKind::Tool) {
            EXPECT_NE(shown.find(c.hint), std::string::npos) << c.id << ": hint \"" << c.hint << "\"";
        }
    }
}

// The viewer answered by the test: it opens the manual of the working folder;
// when it cannot, or the manual is missing, a message gives the manual's path.
TEST_F(ReferenceManual, MenuItemAsksTheShellToOpenTheManualOfTheWorkingFolder) {
    const std::string manual = JoinPath(Dir(), ReferenceManualFile);
    std::filesystem::copy_file(std::filesystem::path(RUDEVI_SOURCE_DIR) / "data" / ReferenceManualFile, manual);
    Tmdiframe frame;
    plat::MenuItem* item = frame.Item("mnuContents");
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->Enabled());

    testkit::ClickMenuItem(item);
    EXPECT_EQ(shell.opened, std::vector<std::string>{"file://" + manual});
    EXPECT_TRUE(ui.Messages().empty());

    shell.result = false;  // no viewer for HTML documents
    testkit::ClickMenuItem(item);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages().back(),
              "No viewer could open the reference manual. Open \"" + manual + "\" in a web browser.");

    std::filesystem::remove(manual);
    shell.opened.clear();
    testkit::ClickMenuItem(item);
    EXPECT_TRUE(shell.opened.empty());
    ASSERT_EQ(ui.Messages().size(), 2u);
    EXPECT_NE(ui.Messages().back().find("\"" + manual + "\" is not in the working folder"), std::string::npos);
}

}  // namespace
