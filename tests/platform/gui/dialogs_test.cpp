// Message boxes, file and colour dialogs through the scripted host; the error
// box of the handler guard; the status writer behind the logic's UserPort.
#include "testkit/testkit.h"
#include "util/errors.h"
#include "util/file_io.h"
#include "common/test_folder.h"

#include <QCoreApplication>
#include <filesystem>
#include <memory>
#include <new>

using namespace plat;
using testkit::WindowTest;

namespace {

TEST_F(WindowTest, ScriptedMessageAnswerReachesTheLogicCaller) {
    // AnswerMessage scripts the answer for the next message box only, so the first MessageBox
    // returns IDNO and the second one falls back to the default.
    ui.dialogs.AnswerMessage(IDNO);
    EXPECT_EQ(Ui().MessageBox("Save changes?", "Warning", MB_YESNOCANCEL | MB_ICONQUESTION), IDNO);
    // Unscripted: the first button.
    EXPECT_EQ(Ui().MessageBox("Again?", "Warning", MB_YESNOCANCEL), IDYES);
    ShowMessage("Done");
    // ShowMessage is recorded by the same host, so there are three entries; its caption is the
    // application title, as entry 2 checks.
    ASSERT_EQ(ui.dialogs.shown.size(), 3u);
    EXPECT_EQ(ui.dialogs.shown[0].caption, "Warning");
    EXPECT_EQ(ui.dialogs.shown[0].flags, MB_YESNOCANCEL | MB_ICONQUESTION);
    EXPECT_EQ(ui.dialogs.shown[2].caption, ApplicationTitle());
    // Messages() gives only the texts, in the order the boxes were shown, whichever call made
    // them.
    EXPECT_EQ(ui.Messages(), (std::vector<std::string>{"Save changes?", "Again?", "Done"}));
}

TEST_F(WindowTest, StatusTextsOfTheLogicReachTheRegisteredWriter) {
    Ui().ShowStatus(0, "Editing \"a.sch\"");
    Ui().ShowStatus(1, "12 nodes");
    // With no writer connected yet, each ShowStatus is recorded as a (panel, text) pair, in call
    // order.
    ASSERT_EQ(ui.status.size(), 2u);
    EXPECT_EQ(ui.status[0], std::make_pair(0, std::string("Editing \"a.sch\"")));
    EXPECT_EQ(ui.status[1], std::make_pair(1, std::string("12 nodes")));

    // A status bar registered as the writer shows the texts in its panels.
    Form form;
    auto* bar = new StatusBar(&form, "StatusBar1");
    bar->AddPanel(620);
    bar->AddPanel(50);
    // Once the bar is connected, the panel index passed to ShowStatus picks the bar's panel: 0
    // goes to the 620-wide panel and 1 to the 50-wide one.
    ConnectStatusBar(bar);
    Ui().ShowStatus(0, "Welcome");
    Ui().ShowStatus(1, "right");
    EXPECT_EQ(bar->PanelText(0), "Welcome");
    EXPECT_EQ(bar->PanelText(1), "right");
}

// Each "description|patterns" pair becomes one Qt filter "description (patterns)". "*.*" becomes
// "*", patterns separated by "; " become separated by spaces, and a parenthesised part already in
// the description is replaced by the real pattern, so "*.SYM" gives way to "*.sym". An empty
// pattern gives "(*)", and an empty filter gives no filters.
TEST(FilterText, ClassicFiltersBecomeQtNameFilters) {
    const struct {
        const char* filter;
        std::vector<std::string> expected;
    } cases[] = {
        {".txt|*.txt|.raw|*.raw", {".txt (*.txt)", ".raw (*.raw)"}},
        {"Schematic Files (*.sch)|*.sch|All files (*.*)|*.*", {"Schematic Files (*.sch)", "All files (*)"}},
        {"Text|*.txt; *.lst", {"Text (*.txt *.lst)"}},
        {"Symbols (*.SYM)|*.sym", {"Symbols (*.sym)"}},
        {"Odd|", {"Odd (*)"}},
        {"", {}},
    };
    // Streaming c.filter into the failure message names the case that failed.
    for (const auto& c : cases) EXPECT_EQ(QtNameFilters(c.filter), c.expected) << c.filter;
}

// The extension is added only when the last path component has no dot: "/tmp/dir.v2/out" still
// gets ".cir" because its dot is in a folder name, on both slash styles. A leading dot in the
// extension is not doubled, and an empty extension or an empty name leaves the name as it was.
TEST(FilterText, DefaultExtensionOnlyForNamesWithoutOne) {
    const struct {
        const char* name;
        const char* ext;
        const char* expected;
    } cases[] = {
        {"/tmp/out", "cir", "/tmp/out.cir"},
        {"/tmp/out.net", "cir", "/tmp/out.net"},
        {"/tmp/dir.v2/out", "cir", "/tmp/dir.v2/out.cir"},
        {"C:\\dir.v2\\out", "sch", "C:\\dir.v2\\out.sch"},
        {"out", ".sch", "out.sch"},
        {"out", "", "out"},
        {"", "sch", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(AddDefaultExtension(c.name, c.ext), c.expected) << c.name;
}

// The save dialog moves the current directory, so SetUp saves it and TearDown restores it before
// the folder is removed, so the process is never left inside a deleted folder.
class FileDialogTest : public WindowTest {
protected:
    void SetUp() override {
        saved_ = CurrentDir();
        folder_ = std::make_unique<TestFolder>("rudevi_dlg_", false);
        dir_ = folder_->Path();
        // The "sub" folder exists so that the scripted answers name a real directory for the
        // dialog to move into.
        std::filesystem::create_directories(dir_ / "sub");
    }
    void TearDown() override {
        ChangeCurrentDir(saved_);
        folder_.reset();
    }
    std::string saved_;
    std::unique_ptr<TestFolder> folder_;
    std::filesystem::path dir_;
};

TEST_F(FileDialogTest, SaveDialogPassesItsSettingsAndTakesTheAnswer) {
    const std::string sub = (dir_ / "sub").string();
    SaveDialog dlg;
    dlg.Filter = "SCH file (*.sch)|*.sch|All files (*.*)|*.*";
    dlg.FilterIndex = 1;
    dlg.DefaultExt = "sch";
    dlg.Title = "Save as";
    dlg.FileName = "example.sch";
    dlg.Options = ofOverwritePrompt;

    // The scripted answer chooses filter 2 and a name without an extension, so DefaultExt turns
    // "circuit" into "circuit.sch".
    ui.dialogs.AnswerFile(sub + "/circuit", 2);
    ASSERT_TRUE(dlg.Execute());
    EXPECT_EQ(dlg.FileName, sub + "/circuit.sch");
    EXPECT_EQ(dlg.FilterIndex, 2);
    EXPECT_EQ(CurrentDir(), sub);  // the dialog moved the current directory

    // The recorded request holds the dialog's settings as they were before the answer: filter
    // index 1, the first file name, and overwritePrompt taken from ofOverwritePrompt.
    ASSERT_EQ(ui.dialogs.shown.size(), 1u);
    const FileDialogRequest& r = ui.dialogs.shown[0].request;
    EXPECT_EQ(ui.dialogs.shown[0].kind, ScriptedDialogHost::Shown::Kind::SaveFile);
    EXPECT_EQ(r.title, "Save as");
    EXPECT_EQ(r.filter, dlg.Filter);
    EXPECT_EQ(r.filterIndex, 1);
    EXPECT_EQ(r.fileName, "example.sch");
    EXPECT_TRUE(r.overwritePrompt);

    // Cancel changes nothing.
    ui.dialogs.CancelFile();
    // A cancelled dialog returns false and leaves FileName holding the answer of the earlier run.
    EXPECT_FALSE(dlg.Execute());
    EXPECT_EQ(dlg.FileName, sub + "/circuit.sch");
}

TEST_F(FileDialogTest, OpenDialogKeepsTheDirectoryWhenAsked) {
    ChangeCurrentDir(dir_.string());
    OpenDialog dlg;
    dlg.Filter = ".txt|*.txt|.raw|*.raw";
    // ofNoChangeDir keeps the current directory at dir_ even though the answer lies in "sub";
    // ofFileMustExist reaches the request as fileMustExist.
    dlg.Options = ofNoChangeDir | ofFileMustExist;
    ui.dialogs.AnswerFile((dir_ / "sub" / "x.raw").string());
    ASSERT_TRUE(dlg.Execute());
    EXPECT_EQ(dlg.FilterIndex, 1);  // the answer chose no filter: the request's stays
    EXPECT_EQ(CurrentDir(), dir_.string());
    EXPECT_TRUE(ui.dialogs.shown[0].request.fileMustExist);
}

TEST_F(WindowTest, ColorDialogTakesTheChosenColour) {
    ColorDialog dlg;
    dlg.Color = clRed;
    ui.dialogs.AnswerColor(clBlue);
    EXPECT_TRUE(dlg.Execute());
    EXPECT_EQ(dlg.Color, clBlue);
    EXPECT_FALSE(dlg.Execute());  // unscripted: cancelled
    EXPECT_EQ(dlg.Color, clBlue);
}

// A handler that throws shows the framework's error box with the application
// title as caption; the program goes on and the next handler runs.
TEST_F(WindowTest, ExceptionInAHandlerShowsTheErrorBoxAndTheProgramGoesOn) {
    // Each case pairs a thrown exception with the text its error box must show; std::bad_alloc is
    // shown with the text of OutOfMemoryError.
    const struct {
        std::function<void()> thrower;
        std::string text;
    } cases[] = {
        {[] { throw RangeError(); }, "Erreur de vérification d'étendue"},
        {[] { throw ConversionError("12x"); }, "'12x' n'est pas une valeur entière correcte"},
        {[] { throw std::bad_alloc(); }, OutOfMemoryError().what()},
        {[] { throw OverflowError(); }, "Débordement d'entier"},
    };
    Form form;
    auto* bad = new Button(&form, "ButtonBad", "Bad");
    auto* good = new Button(&form, "ButtonGood", "Good");
    int goodClicks = 0;
    good->OnClick = [&] { ++goodClicks; };
    form.Show();
    int n = 0;
    // The good button is clicked after each failing one to prove that handlers still run after a
    // failure. Each case adds exactly one box, so the shown count equals n and goodClicks equals
    // n.
    for (const auto& c : cases) {
        bad->OnClick = c.thrower;
        testkit::Click(bad);
        testkit::Click(good);
        ++n;
        ASSERT_EQ(ui.dialogs.shown.size(), static_cast<size_t>(n));
        EXPECT_EQ(ui.dialogs.shown.back().text, c.text);
        EXPECT_EQ(ui.dialogs.shown.back().caption, ApplicationTitle());
        EXPECT_EQ(ui.dialogs.shown.back().flags, MB_OK | MB_ICONERROR);
        EXPECT_EQ(goodClicks, n);
    }
}

// Qt's own dispatch is guarded too: an exception out of an event goes to the box.
TEST_F(WindowTest, ExceptionOutOfAnEventIsShownNotPropagated) {
    struct Thrower : QObject {
        bool event(QEvent* e) override {
            // Only QEvent::User throws; every other event goes on to QObject::event, so the object
            // still handles its ordinary events.
            if (e->type() == QEvent::User) throw RangeError();
            return QObject::event(e);
        }
    } obj;
    QEvent e(QEvent::User);
    // sendEvent returns normally, and the exception's text is recorded as a message instead of
    // being propagated.
    EXPECT_NO_THROW(QCoreApplication::sendEvent(&obj, &e));
    EXPECT_EQ(ui.Messages(), std::vector<std::string>{"Erreur de vérification d'étendue"});
}

}  // namespace
