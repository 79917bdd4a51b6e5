// The main window on its own: hidden-mode items, simulator items, Qt mouse and
// key events reaching the canvas state machine, the input box, and the
// confirmation window answering the save offer, New and Exit.
#include "startup_fixture.h"

#include "mainwindow/Frame.h"
#include "schematic/D_Confirm.h"
#include "schematic/messages.h"
#include "schematic/schematic_file.h"
#include "schematic/symbol_kinds.h"
#include "schematic/view.h"
#include "schematic/view_commands.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QElapsedTimer>
#include <QTimer>
#include <fstream>
#include <functional>

namespace {

class MainWindow : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        Util().StartDir = Dir();
        InitSchematicUnit();
    }
    // Runs the action on the modal window that the next call opens, as soon as
    // it is up (looked for each time the event loop runs, for at most 10 s).
    static void OnNextModal(std::function<void(QWidget*)> action) {
        auto* poll = new QTimer;
        auto* clock = new QElapsedTimer;
        clock->start();
        QObject::connect(poll, &QTimer::timeout, [poll, clock, action] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w && clock->elapsed() < 10000) return;
            poll->stop();
            poll->deleteLater();
            delete clock;
            ASSERT_NE(w, nullptr) << "no modal window";
            action(w);
        });
        poll->start(10);
    }
    static void DrawSomething() {
        std::int32_t err = 0;
        AddLine(0, 0, 20, 0, err);
        Sch().SchematicModified = true;
    }
    // A mouse event on the canvas at a canvas point, as Qt delivers it.
    static void Mouse(plat::PaintBox* canvas, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, at, canvas->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(canvas, &e);
    }
    static QPoint C(int wx, int wy) { return {WorldToScreenX(wx), WorldToScreenY(wy)}; }
    // Shows the main window, waits until its canvas has its size, and takes
    // the symbols from the program's own library.
    static void ShowOnItsCanvas(Tmdiframe& frame) {
        frame.SetBounds(0, 0, 900, 600);
        frame.Show();
        EXPECT_TRUE(testkit::WaitFor([&] { return Sch().CanvasRect.x2 == frame.Canvas->Width(); }));
        Sch().SymbolLibDir = JoinPath(RUDEVI_SOURCE_DIR, "data/IEEE");
    }
    static void WriteFile(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string ReadBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

TEST_F(MainWindow, HiddenModeSwitchShowsTheHiddenToolItems) {
    Tmdiframe frame;
    const char* hidden[] = {"mnuStackCoupling", "mnuPolyFit", "mnuSub", "mnuConvertBga"};
    const char* shown[] = {"mnuNearFieldImmunity", "mnuEMR", "mnuEyeDiag"};  // visible anyway
    for (const char* name : hidden) EXPECT_FALSE(frame.Item(name)->Visible()) << name;
    Lifecycle().CommandLine = {"-qorvyn"};
    OpenCommandLineFiles();
    for (const char* name : hidden) EXPECT_TRUE(frame.Item(name)->Visible()) << name;
    for (const char* name : shown) EXPECT_TRUE(frame.Item(name)->Visible()) << name;
    EXPECT_TRUE(Lifecycle().HiddenSDiff);
}

TEST_F(MainWindow, SimulatorItemsFollowTheConfiguration) {
    Tmdiframe frame;
    const char* names[] = {SimWinSpice, SimLTSpice, SimNgspice, "Spectre"};
    for (const char* name : names) {
        SimSettings().SimulatorName = name;
        SaveSimulatorConfig();
        ResetSimulatorSettings();
        ASSERT_TRUE(LoadSimulatorConfig());
        frame.CheckSimulatorItems();
        const std::string n = name;
        EXPECT_EQ(frame.mnuWinSPICE->Checked(), n == SimWinSpice) << n;
        EXPECT_EQ(frame.mnuLTSPICE->Checked(), n == SimLTSpice) << n;
        EXPECT_EQ(frame.mnuNgspice->Checked(), n == SimNgspice) << n;
    }
    // A choice in the menu is checked alone and kept in the configuration.
    frame.mnuLTSPICE->Click();
    EXPECT_TRUE(frame.mnuLTSPICE->Checked());
    EXPECT_FALSE(frame.mnuWinSPICE->Checked() || frame.mnuNgspice->Checked());
    ResetSimulatorSettings();
    LoadSimulatorConfig();
    EXPECT_EQ(SimSettings().SimulatorName, SimLTSpice);
}

TEST_F(MainWindow, QtEventsDriveTheCanvas) {
    Tmdiframe frame;
    frame.SetBounds(0, 0, 900, 600);
    frame.Show();
    plat::PaintBox* canvas = frame.Canvas;
    EXPECT_TRUE(testkit::WaitFor([&] { return Sch().CanvasRect.x2 == canvas->Width(); }));

    // A rubber band on the real canvas leaves the picture as it was once gone.
    testkit::Click(frame.Tool("sbDelete"));
    EXPECT_EQ(Sch().EditMode, emDelete);
    const QImage before = canvas->Picture().Image().copy();
    Mouse(canvas, QEvent::MouseButtonPress, C(0, 0), Qt::LeftButton);
    Mouse(canvas, QEvent::MouseMove, C(30, 20), Qt::LeftButton);
    EXPECT_NE(canvas->Picture().Image(), before);
    Mouse(canvas, QEvent::MouseMove, C(0, 0), Qt::LeftButton);
    EXPECT_EQ(canvas->Picture().Image(), before);
    Mouse(canvas, QEvent::MouseButtonRelease, C(0, 0), Qt::NoButton);
    EXPECT_EQ(Sch().EditMode, emSelect);

    // "Line" and a drag draw a wire; the mode stays.
    testkit::Click(frame.Tool("sbline"));
    EXPECT_TRUE(frame.Tool("sbline")->Down());
    EXPECT_FALSE(frame.Tool("sbselect")->Down());
    Mouse(canvas, QEvent::MouseButtonPress, C(0, 0), Qt::LeftButton);
    Mouse(canvas, QEvent::MouseMove, C(0, 20), Qt::LeftButton);
    Mouse(canvas, QEvent::MouseButtonRelease, C(0, 20), Qt::NoButton);
    ASSERT_EQ(Sch().WireCount, 1);
    EXPECT_EQ(Sch().Wires[1].Y2, 20);
    EXPECT_EQ(Sch().EditMode, emLine);

    // Esc reaches the canvas through the window, whatever has the focus.
    testkit::PressKey(frame.Tool("sbline"), plat::VK_ESCAPE);
    EXPECT_EQ(Sch().EditMode, emSelect);
    EXPECT_TRUE(frame.Tool("sbselect")->Down());

    // Text mode asks in an input box.
    frame.Item("mnuText")->Click();
    OnNextModal([](QWidget* w) {
        auto* edit = testkit::GetControl<plat::Edit>(w, "EditText");
        edit->SetText("note");
        testkit::Click(testkit::GetControl<plat::Button>(w, "btnOk"));
    });
    Mouse(canvas, QEvent::MouseButtonPress, C(10, 40), Qt::LeftButton);
    Mouse(canvas, QEvent::MouseButtonRelease, C(10, 40), Qt::NoButton);
    ASSERT_EQ(Sch().TextCount, 1);
    EXPECT_EQ(Sch().Texts[1].Text, "note");
    frame.Hide();
}

// A quick click: the release is already waiting when the press writes the status
// line (which dispatches pending events); it still ends the drag the press began.
TEST_F(MainWindow, AReleaseNeverOvertakesItsPress) {
    Tmdiframe frame;
    ShowOnItsCanvas(frame);
    Sch().SymbolInsertPoint = {20, 20};
    InsertSymbolOfKind(skResistor, rmInsertAtPoint);
    Sch().EditMode = emSelect;
    const QPoint at = C(30, 15);
    QApplication::postEvent(frame.Canvas, new QMouseEvent(QEvent::MouseButtonRelease, at, frame.Canvas->mapToGlobal(at),
                                                          Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    Mouse(frame.Canvas, QEvent::MouseButtonPress, at, Qt::LeftButton);
    testkit::Pump();  // whatever is still queued
    EXPECT_EQ(Sch().EditMode, emSelect);
    EXPECT_FALSE(Sch().DraggingSymbol);  // the symbol does not stick to the mouse
    frame.Hide();
}

// "Move" and a drag that starts on a symbol's outline move the symbol: the
// status line names no error and the canvas shows the drawing as a full redraw
// in select mode draws it, every name and value included.
TEST_F(MainWindow, MoveToolDragsASymbolAndShowsItWhole) {
    Tmdiframe frame;
    ShowOnItsCanvas(frame);
    for (const IntPoint at : {IntPoint{20, 20}, IntPoint{60, 40}}) {
        Sch().SymbolInsertPoint = at;
        InsertSymbolOfKind(skResistor, rmInsertAtPoint);
    }
    ZoomToFit();
    testkit::Click(frame.Tool("sbMove"));
    ASSERT_EQ(Sch().EditMode, emMove);
    Mouse(frame.Canvas, QEvent::MouseButtonPress, C(30, 12), Qt::LeftButton);
    for (const QPoint at : {C(34, 16), C(40, 22), C(45, 27)}) Mouse(frame.Canvas, QEvent::MouseMove, at, Qt::LeftButton);
    Mouse(frame.Canvas, QEvent::MouseButtonRelease, C(45, 27), Qt::NoButton);
    testkit::Pump();
    EXPECT_EQ(Sch().Symbols[1].Rect, (IntRect{35, 25, 55, 35}));
    EXPECT_EQ(Sch().EditMode, emSelect);
    EXPECT_EQ(frame.StatusBar1->PanelText(0).find("Error"), std::string::npos) << frame.StatusBar1->PanelText(0);
    const QImage shown = frame.Canvas->Picture().Image().copy();
    EXPECT_FALSE(testkit::GrabToPng(&frame, "move_tool_symbol_drag").empty());
    ResetToSelectMode();
    RedrawSchematic();
    EXPECT_TRUE(frame.Canvas->Picture().Image() == shown);
    frame.Hide();
}

// The save offer through the confirmation window: "Yes" on a never-saved
// schematic asks for a name; a name not given keeps the drawing; "Cancel", and the
// window closed without its buttons whatever the question before was answered,
// abandon the command and keep the drawing.
TEST_F(MainWindow, ConfirmationWindowAnswersTheSaveOffer) {
    TFormConfirm confirm;
    Tmdiframe frame;
    SetCurrentFileName(PlaceholderFileName);
    DrawSomething();

    std::vector<TColor> colours;
    OnNextModal([&](QWidget* w) {
        EXPECT_EQ(w, &confirm);
        EXPECT_EQ(confirm.Caption(), "Confirm");
        EXPECT_EQ(confirm.LabelConfirm->Caption(), "Warning: schematics modified.");
        EXPECT_EQ(confirm.LabelConfirm2->Caption(), "Save the schematics?");
        EXPECT_EQ(confirm.sbOk->Caption(), "Yes");
        EXPECT_EQ(confirm.btnCancel->Caption(), "No");
        EXPECT_EQ(confirm.btnAbandon->Caption(), "Cancel");
        EXPECT_TRUE(confirm.btnAbandon->Visible());
        EXPECT_TRUE(confirm.TimerConfirm->Enabled());
        EXPECT_FALSE(testkit::GrabToPng(&confirm, "confirm_save_offer").empty());
        colours.push_back(confirm.LabelConfirm2->FontColor());
        // The second line blinks.
        EXPECT_TRUE(testkit::WaitFor([&] { return confirm.LabelConfirm2->FontColor() != colours.front(); }));
        colours.push_back(confirm.LabelConfirm2->FontColor());
        testkit::Click(confirm.sbOk);
    });
    ui.dialogs.CancelFile();  // the name dialog is cancelled
    frame.mnunewClick();
    EXPECT_EQ(colours.size(), 2u);
    if (colours.size() == 2) {
        EXPECT_NE(colours[0], colours[1]);
    }
    EXPECT_FALSE(confirm.TimerConfirm->Enabled());
    ASSERT_EQ(ui.dialogs.shown.size(), 1u);
    EXPECT_EQ(ui.dialogs.shown[0].kind, plat::ScriptedDialogHost::Shown::Kind::SaveFile);
    EXPECT_EQ(Sch().WireCount, 1);  // kept
    EXPECT_TRUE(Sch().SchematicModified);
    EXPECT_FALSE(FileExists(JoinPath(Dir(), "example.SCH")));

    // "Yes" and a name: written there, then emptied.
    OnNextModal([&](QWidget*) { testkit::Click(confirm.sbOk); });
    ui.dialogs.AnswerFile(JoinPath(Dir(), "first.sch"));
    frame.mnunewClick();
    EXPECT_TRUE(FileExists(JoinPath(Dir(), "first.sch")));
    EXPECT_EQ(Sch().WireCount, 0);
    EXPECT_EQ(frame.Caption(), "rudevi - example.SCH");

    // "Cancel", and closed by its title bar after an earlier "Yes": nothing saved,
    // nothing emptied.
    DrawSomething();
    for (const std::function<void()>& abandon :
         {std::function<void()>([&] { testkit::Click(confirm.btnAbandon); }),
          std::function<void()>([&] { confirm.Close(); })}) {
        OnNextModal([&](QWidget*) { abandon(); });
        frame.mnunewClick();
        EXPECT_EQ(Sch().WireCount, 1);
        EXPECT_TRUE(Sch().SchematicModified);
        EXPECT_FALSE(Lifecycle().ConfirmAnswer);
        EXPECT_EQ(ui.dialogs.shown.size(), 2u);  // no further name dialog
    }
    // "No" gives the changes up.
    OnNextModal([&](QWidget*) { testkit::Click(confirm.btnCancel); });
    frame.mnunewClick();
    EXPECT_EQ(Sch().WireCount, 0);
    EXPECT_FALSE(FileExists(JoinPath(Dir(), "example.SCH")));
}

TEST_F(MainWindow, ExitAsksToLeave) {
    TFormConfirm confirm;
    Tmdiframe frame;
    frame.Show();
    // A modified, never-saved schematic whose name is not given: nothing is asked further.
    DrawSomething();
    OnNextModal([&](QWidget*) { testkit::Click(confirm.sbOk); });
    ui.dialogs.CancelFile();
    frame.QuitMe();
    EXPECT_TRUE(frame.Visible());
    EXPECT_FALSE(Sch().SchematicFreed);

    Sch().SchematicModified = false;
    OnNextModal([&](QWidget*) {
        EXPECT_EQ(confirm.LabelConfirm->Caption(), "Do you really want to leave me?");
        EXPECT_EQ(confirm.LabelConfirm2->Caption(), "");
        EXPECT_FALSE(confirm.btnAbandon->Visible());  // a plain yes/no question
        testkit::Click(confirm.btnCancel);
    });
    frame.QuitMe();
    EXPECT_TRUE(frame.Visible());

    OnNextModal([&](QWidget*) { testkit::Click(confirm.sbOk); });
    frame.QuitMe();
    EXPECT_TRUE(Sch().SchematicFreed);
    EXPECT_FALSE(frame.Visible());
}

// A file that is no schematic (a picture renamed ".sch", an empty file, a scan
// file) is reported and leaves the open drawing as it was, under its own name:
// neither Save nor the prompts of Exit answered "Yes" write over that file.
TEST_F(MainWindow, FailedOpenKeepsTheDrawingAndNeverWritesOverTheFile) {
    static const char head[] = "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x10\0\0\0\x10\x08\x02\0\0\0";
    const std::string png = std::string(head, sizeof head - 1) +
                            std::string(40, '\xA5') + "IEND\xAE\x42\x60\x82";
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {{"picture.sch", png},
                 {"empty.sch", ""},
                 {"scan.xml", "<?xml version=\"1.0\"?>\n<EmissionScan>\n</EmissionScan>\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFormConfirm confirm;
        Tmdiframe frame;
        frame.Show();
        // "Yes" to every question the confirmation window asks.
        QTimer yes;
        QObject::connect(&yes, &QTimer::timeout, [&] {
            if (QApplication::activeModalWidget() == &confirm) testkit::Click(confirm.sbOk);
        });
        yes.start(30);
        // A schematic of the user's is open and unchanged.
        DrawSomething();
        const std::string valid = JoinPath(Dir(), "valid.sch");
        WriteSchematicFile(valid);
        ui.dialogs.AnswerFile(valid);
        frame.mnureadClick();
        ASSERT_EQ(Sch().CurrentFileName, valid);
        const int wires = Sch().WireCount;
        ASSERT_GT(wires, 0);

        const std::string bad = JoinPath(Dir(), c.name);
        WriteFile(bad, c.bytes);
        ui.dialogs.AnswerFile(bad);
        frame.mnureadClick();
        EXPECT_EQ(ui.Messages().back(), "Format error in " + bad);
        EXPECT_EQ(Sch().CurrentFileName, valid);
        EXPECT_EQ(frame.Caption(), "rudevi - " + valid);
        EXPECT_EQ(Sch().WireCount, wires);
        EXPECT_FALSE(Sch().SchematicModified);

        // Save writes the drawing back to its own file, asking nothing.
        const size_t dialogs = ui.dialogs.shown.size();
        frame.mnuwriteClick();
        EXPECT_EQ(ui.dialogs.shown.size(), dialogs);

        frame.QuitMe();
        yes.stop();
        EXPECT_FALSE(frame.Visible());
        EXPECT_EQ(ReadBytes(bad), c.bytes);
        EXPECT_EQ(ReadBytes(valid).rfind(SchematicFileHeader, 0), 0u);
        InitSchematicUnit();
    }
}

// The save prompt of Exit, and of the window's own close button, closed by its
// title-bar button: nothing more is asked, the program stays and the drawing is
// as it was.
TEST_F(MainWindow, QuitPromptClosedByItsTitleBarKeepsTheProgramRunning) {
    TFormConfirm confirm;
    Tmdiframe frame;
    const std::string name = JoinPath(Dir(), "kept.sch");
    for (const bool fromMenu : {true, false}) {
        SCOPED_TRACE(fromMenu ? "Exit" : "close button");
        frame.Show();
        SetCurrentFileName(name);
        DrawSomething();
        // Every question is closed by the title bar.
        std::vector<std::string> questions;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (QApplication::activeModalWidget() != &confirm) return;
            questions.push_back(confirm.LabelConfirm->Caption());
            confirm.Close();
        });
        closer.start(30);
        if (fromMenu)
            testkit::ClickMenuItem(frame.Item("mnuquit"));
        else
            frame.Close();
        closer.stop();
        EXPECT_EQ(questions, std::vector<std::string>{"Warning: schematics modified."});
        EXPECT_TRUE(frame.Visible());
        EXPECT_FALSE(Sch().SchematicFreed);
        EXPECT_EQ(Sch().WireCount, 1);
        EXPECT_TRUE(Sch().SchematicModified);
        EXPECT_EQ(Sch().CurrentFileName, name);
        EXPECT_FALSE(FileExists(name));
        ClearSchematic();
    }
}

}  // namespace
