// The reference manual shipped in data/: a well-formed document with an entry
// of its own (an element whose id is the command's or the control's name) for
// every menu item and tool button of the main window, a section for every
// window of the program and an entry for each of its buttons and tabs, each
// naming the caption and hint the program shows. "Reference Manual" finds the
// manual wherever the home folder is, hands it to the desktop's viewer, and
// shows it in a window of its own when no viewer opens it.
#include "startup_fixture.h"

#include "app/program.h"
#include "mainwindow/D_Manual.h"
#include "mainwindow/D_Properties.h"
#include "mainwindow/Frame.h"
#include "mainwindow/database_properties.h"
#include "mainwindow/reference_manual.h"
#include "platform/command_table.h"
#include "platform/control_texts.h"
#include "platform/shell.h"
#include "platform/window_registry.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QXmlStreamReader>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace {

std::string ShippedManualPath() {
    return (std::filesystem::path(RUDEVI_SOURCE_DIR) / "data" / ReferenceManualFile).string();
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The text shown inside each element that has an id, blanks made single.
struct ManualEntries {
    std::map<std::string, std::string> text;
    std::string error;  // the parser's complaint, with its line; empty when well formed
};

ManualEntries ReadEntries(const std::string& html) {
    ManualEntries out;
    QXmlStreamReader xml(QString::fromStdString(html));
    std::vector<std::pair<std::string, std::string>> open;  // (id, text so far) of the elements being read
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            open.emplace_back(xml.attributes().value("id").toString().toStdString(), "");
            break;
        case QXmlStreamReader::Characters: {
            const std::string chars = xml.text().toString().toStdString();
            for (auto& [id, text] : open) text += chars;
            break;
        }
        case QXmlStreamReader::EndElement: {
            auto [id, text] = open.back();
            open.pop_back();
            for (auto& outer : open) outer.second += " ";  // an element ends a word
            if (!id.empty()) {
                if (out.text.count(id)) out.error += "id \"" + id + "\" given twice; ";
                out.text[id] = std::regex_replace(text, std::regex("\\s+"), " ");
            }
            break;
        }
        default: break;
        }
    }
    if (xml.hasError())
        out.error += xml.errorString().toStdString() + " at line " + std::to_string(xml.lineNumber());
    return out;
}

// A caption as shown: a single '&' marks the accelerator and is not shown,
// "&&" shows one '&'.
std::string Shown(const std::string& caption) {
    std::string shown;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && ++i == caption.size()) break;
        shown += caption[i];
    }
    return shown;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class ReferenceManual : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        Util().StartDir = Dir();
        LaunchFolder() = Dir();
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

TEST_F(ReferenceManual, HasAnEntryForEveryCommandAndEveryButtonAndTabOfTheToolWindows) {
    const ManualEntries manual = ReadEntries(ReadFile(ShippedManualPath()));
    ASSERT_EQ(manual.error, "") << "data/" << ReferenceManualFile;

    RegisterProgramWindows();
    Tmdiframe frame;
    plat::CommandTable table = frame.CommandLayout();
    table.Merge(plat::Commands());
    for (const plat::Command& c : table.Entries()) {
        if (c.kind == plat::CommandKind::Separator) continue;
        const auto entry = manual.text.find(c.id);
        if (entry == manual.text.end()) {
            ADD_FAILURE() << "no entry with id \"" << c.id << "\" for \"" << Shown(c.caption) << "\"";
            continue;
        }
        EXPECT_TRUE(Contains(entry->second, Shown(c.caption))) << c.id << ": \"" << Shown(c.caption) << "\"";
        if (c.kind == plat::CommandKind::Tool) {
            EXPECT_TRUE(Contains(entry->second, c.hint)) << c.id << ": " << c.hint;
        }
    }

    // Every registered window, made as a menu item makes it, has its section
    // (an element whose id is the window's name, naming its title) and an entry
    // per button and tab, named <window>-<control>. The main window's buttons
    // are the tool bar's, whose entries carry the button's name alone, as the
    // commands do. A title naming the open schematic is written with <file>.
    std::set<std::string> seen;
    for (const auto& [place, name] : plat::Registry().StartupOrder()) {
        if (!seen.insert(name).second) continue;
        SCOPED_TRACE(name);
        plat::Form* window = plat::Registry().Find(name);
        ASSERT_NE(window, nullptr);
        const bool mainWindow = place == plat::StartupPlace::MainWindow;
        if (!mainWindow) {
            if (!manual.text.count(name)) {
                ADD_FAILURE() << "the manual has no section with id \"" << name << "\"";
                continue;
            }
            std::string title = window->Caption();
            const std::string& file = Sch().CurrentFileName;
            if (const size_t at = title.find(file); !file.empty() && at != std::string::npos)
                title.replace(at, file.size(), "<file>");
            EXPECT_TRUE(Contains(manual.text.at(name), title)) << "the section names \"" << title << "\"";
        }
        for (const plat::ControlText& c : plat::ControlTexts(*window)) {
            const std::string id = mainWindow ? c.name : name + "-" + c.name;
            const auto entry = manual.text.find(id);
            if (entry == manual.text.end()) {
                ADD_FAILURE() << "no entry with id \"" << id << "\" for \"" << Shown(c.caption) << "\" (" << c.hint << ")";
                continue;
            }
            EXPECT_TRUE(Contains(entry->second, Shown(c.caption))) << id << ": \"" << Shown(c.caption) << "\"";
            EXPECT_TRUE(Contains(entry->second, c.hint)) << id << ": hint \"" << c.hint << "\"";
        }
    }
}

// File > Properties moves the home folder away from the folder the program was
// started from: the manual is still found there. With no viewer for HTML, the
// program shows it in a window of its own; missing everywhere, the message
// lists where it was looked for.
TEST_F(ReferenceManual, IsFoundWhereverTheHomeFolderIsAndShownWhenNoViewerOpensIt) {
    const std::string manual = JoinPath(Dir(), ReferenceManualFile);
    std::filesystem::copy_file(ShippedManualPath(), manual);
    const std::string home = JoinPath(Dir(), "home");
    std::filesystem::create_directories(home);
    StoreHomeDirectory(home);
    Tmdiframe frame;
    plat::MenuItem* item = frame.Item("mnuContents");
    ASSERT_NE(item, nullptr);

    testkit::ClickMenuItem(item);
    EXPECT_EQ(shell.opened, std::vector<std::string>{"file://" + manual});
    EXPECT_TRUE(ui.Messages().empty()) << ::testing::PrintToString(ui.Messages());
    EXPECT_EQ(frame.ManualWindow(), nullptr);

    shell.result = false;  // no viewer for HTML documents
    testkit::ClickMenuItem(item);
    EXPECT_TRUE(ui.Messages().empty()) << ::testing::PrintToString(ui.Messages());
    TFormManual* window = frame.ManualWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->Visible());
    EXPECT_EQ(window->Caption(), "Rudevi reference manual");
    // Rendered, not shown as source: no tags in the text, and the sections are headings.
    const std::string text = window->ViewManual->ShownText();
    EXPECT_EQ(text.find("<h2"), std::string::npos);
    std::map<std::string, int> headings;
    for (QTextBlock b = window->ViewManual->document()->begin(); b.isValid(); b = b.next())
        if (b.blockFormat().headingLevel() > 0) headings[b.text().toStdString()] = b.blockFormat().headingLevel();
    EXPECT_EQ(headings["Tool windows"], 2);
    EXPECT_EQ(headings["Worked example: a 64-pin QFP"], 4);
    window->resize(900, 700);
    window->ViewManual->ScrollToAnchor("toolwindows");
    testkit::Pump(20);
    EXPECT_FALSE(testkit::GrabToPng(window, "reference_manual_window").empty());

    std::filesystem::remove(manual);
    shell.opened.clear();
    testkit::ClickMenuItem(item);
    EXPECT_TRUE(shell.opened.empty());
    ASSERT_EQ(ui.Messages().size(), 1u);
    for (const std::string& place : {JoinPath(home, ReferenceManualFile), manual})
        EXPECT_NE(ui.Messages().back().find("\n" + place + "\n"), std::string::npos) << place;
}

// The order of the places, and the build laying the manual into the data
// folder beside the program.
TEST(ReferenceManualPlaces, HomeThenStartFolderThenBesideTheProgram) {
    EXPECT_EQ(ReferenceManualPlaces("/w/home", "/w/start", "/opt/rudevi/bin"),
              (std::vector<std::string>{"/w/home/rudevi_manual.html", "/w/start/rudevi_manual.html",
                                        "/opt/rudevi/bin/data/rudevi_manual.html",
                                        "/opt/rudevi/share/rudevi/rudevi_manual.html"}));
    EXPECT_EQ(ReferenceManualPlaces("/w", "/w", ""), std::vector<std::string>{"/w/rudevi_manual.html"});
    const std::filesystem::path built =
        std::filesystem::path(RUDEVI_TEST_OUTPUT).parent_path() / "src/app/data" / ReferenceManualFile;
    EXPECT_EQ(ReadFile(built.string()), ReadFile(ShippedManualPath()));
}

}  // namespace
