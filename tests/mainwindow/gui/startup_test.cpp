// The program's start-up: the windows in their order with the about box as a
// splash that its timer closes, the main window's caption and status texts, the
// configuration created when missing, and a schematic opened from the command
// line, grabbed to a PNG.
#include "startup_fixture.h"

#include "app/program.h"
#include "mainwindow/D_About.h"
#include "mainwindow/D_Palette.h"
#include "mainwindow/Frame.h"
#include "schematic/schematic_file.h"
#include "schematic/symbol_kinds.h"
#include "spice/D_Spice.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QTimer>

namespace {

// The program's windows by name, as the start-up made them (looking at them
// makes none of them).
struct ProgramWindows {
    plat::WindowRegistry& r = plat::Registry();
    const std::vector<plat::Form*>& CreationOrder = r.CreationOrder();
    TFormAbout* About() const { return r.GetExisting<TFormAbout>("FormAbout"); }
    Tmdiframe* Main() const { return r.GetExisting<Tmdiframe>("mdiframe"); }
    TFormLoglib* Palette() const { return r.GetExisting<TFormLoglib>("FormLoglib"); }
    TFormSpice* Spice() const { return r.Get<TFormSpice>("FormSpice"); }
};

class Startup : public StartupTest {
protected:
    ProgramWindows Start(const std::vector<std::string>& args) {
        InitProgramUnits();
        CreateProgramWindows(*plat::App(), args);
        return {};
    }
    void TearDown() override {
        for (plat::Form* f : plat::Registry().CreationOrder()) f->Hide();
        plat::Registry().ForgetWindows();
        StartupTest::TearDown();
    }
};

TEST_F(Startup, WindowsInOrderSplashCaptionStatusAndConfiguration) {
    // Looks at the program while the splash is up: the main window has finished
    // its creation handler, no later window exists yet, the OK button is hidden.
    struct Seen {
        bool aboutVisible = false, okVisible = true;
        size_t windowsBefore = 0;
        std::string caption, status;
    };
    std::vector<Seen> seen;
    // Looks each time the event loop runs while the splash is up, however late
    // it comes on a loaded machine.
    auto look = [&] {
        const ProgramWindows w;
        if (!w.About() || !w.About()->Visible()) return;
        Seen s;
        s.aboutVisible = w.About() && w.About()->Visible();
        s.okVisible = w.About() && w.About()->sbOk->Visible() && w.About()->sbOk->isVisible();
        s.windowsBefore = w.CreationOrder.size();
        s.caption = w.Main() ? w.Main()->Caption() : "";
        s.status = w.Main() ? w.Main()->StatusBar1->PanelText(0) : "";
        seen.push_back(s);
    };
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, look);
    poll.start(20);
    QElapsedTimer clock;
    clock.start();
    ProgramWindows w = Start({});
    const qint64 elapsed = clock.elapsed();
    poll.stop();

    ASSERT_FALSE(seen.empty());
    for (const Seen& s : seen) {
        EXPECT_TRUE(s.aboutVisible);
        EXPECT_FALSE(s.okVisible);
        EXPECT_EQ(s.windowsBefore, 2u);  // the main window and the about box
        EXPECT_EQ(s.caption, "rudevi - example.SCH");
        EXPECT_EQ(s.status, WelcomeText);
    }
    EXPECT_GE(elapsed, 1400);  // the splash stays its 1.5 s
    EXPECT_FALSE(w.About()->Visible());
    EXPECT_TRUE(w.About()->sbOk->Visible());
    EXPECT_FALSE(w.About()->TimerAbout->Enabled());
    EXPECT_EQ(w.About()->LabelTitle->Caption(), "Rudevi 2.9");
    EXPECT_EQ(w.About()->LabelVersion->Caption(), "version 30 October 2026");

    // The windows the start-up shows or needs, in their order; the others are
    // made when first opened.
    std::vector<std::string> names;
    for (plat::Form* f : w.CreationOrder) names.push_back(f->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"mdiframe", "FormAbout", "FormLoglib", "FormConfirm"}));
    EXPECT_EQ(plat::App()->Title(), "rudevi");
    EXPECT_EQ(plat::App()->HelpFile, "main.hlp");

    // The main window: caption, status texts in their order, status bar panels.
    Tmdiframe& main = *w.Main();
    EXPECT_EQ(main.Caption(), "rudevi - example.SCH");
    const long editing = StatusIndex(0, "Editing \"example.SCH\"");
    const long welcome = StatusIndex(0, WelcomeText);
    EXPECT_GE(editing, 0);
    EXPECT_GT(welcome, editing);
    EXPECT_EQ(main.StatusBar1->PanelText(0), WelcomeText);
    EXPECT_EQ(main.StatusBar1->PanelText(1), "Warning: no default technology (default.tec)");
    EXPECT_EQ(main.StatusBar1->Hint(), VersionHint);
    ASSERT_EQ(main.StatusBar1->PanelCount(), 2);
    EXPECT_EQ(main.StatusBar1->PanelWidth(0), 620);
    EXPECT_EQ(main.StatusBar1->PanelWidth(1), 50);

    // The editor starts idle with "Select" shown pressed, in the start folder.
    EXPECT_EQ(Sch().EditMode, emIdle);
    EXPECT_TRUE(main.Tool("sbselect")->Down());
    EXPECT_EQ(Util().StartDir, CurrentDir());
    EXPECT_EQ(Sch().SymbolLibDir, Util().StartDir + "/IEEE");
    EXPECT_EQ(Sch().CurrentFileName, "example.txt");

    // No configuration: the defaults are written to the configuration folder and
    // the menu shows the chosen simulator.
    EXPECT_TRUE(FileExists(ConfigPath()));
    const std::string& sim = SimSettings().SimulatorName;
    EXPECT_EQ(main.mnuWinSPICE->Checked(), sim == SimWinSpice);
    EXPECT_EQ(main.mnuLTSPICE->Checked(), sim == SimLTSpice);
    EXPECT_EQ(main.mnuNgspice->Checked(), sim == SimNgspice);
    EXPECT_TRUE(main.mnuWinSPICE->Checked() || main.mnuLTSPICE->Checked() || main.mnuNgspice->Checked());
    EXPECT_FALSE(main.Item("mnuPolyFit")->Visible());

    // "About Rudevi" shows the box without its timer (so nothing closes it but
    // OK), with its OK button.
    main.Item("mnuAbout")->Click();
    ASSERT_TRUE(testkit::WaitFor([&] { return w.About()->Visible(); }));
    EXPECT_FALSE(w.About()->TimerAbout->Enabled());
    EXPECT_TRUE(w.About()->sbOk->Visible());
    testkit::Click(w.About()->sbOk);
    EXPECT_TRUE(testkit::WaitFor([&] { return !w.About()->Visible(); }));
}

// The symbol palette opens along the right edge of the (maximised) main window,
// below its tool bar, clear of the about box in the middle of the screen, wide
// enough for its whole title beside the title bar's buttons.
TEST_F(Startup, PaletteBesideTheMainWindowsRightEdge) {
    std::filesystem::copy(std::filesystem::path(RUDEVI_SOURCE_DIR) / "data/IEEE", std::filesystem::path(Dir()) / "IEEE");
    ProgramWindows w = Start({});
    TFormLoglib& palette = *w.Palette();
    ASSERT_TRUE(palette.Visible());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect at = palette.frameGeometry();
    EXPECT_LE(at.right(), screen.right());
    EXPECT_GE(at.right(), screen.right() - 16);
    EXPECT_EQ(at.top(), screen.top() + 95);
    EXPECT_FALSE(at.intersects(w.About()->frameGeometry()));
    EXPECT_EQ(palette.Caption(), "Symbols");
    QFont title = palette.font();
    title.setBold(true);
    const int buttons = 4 * 24;  // a window menu, minimise, maximise and close
    EXPECT_GE(palette.width(), QFontMetrics(title).horizontalAdvance("Symbols") + buttons);

    // Where the main window is not maximised, the palette keeps to its right edge
    // and to the screen.
    const QSize size = palette.size();
    EXPECT_EQ(TFormLoglib::PlaceBeside({0, 0, 640, 480}, size, screen), QPoint(640 - size.width() - 8, 95));
    EXPECT_EQ(TFormLoglib::PlaceBeside({screen.right() - 100, 0, 640, 480}, size, screen).x(),
              screen.x() + screen.width() - size.width() - 8);
    EXPECT_EQ(TFormLoglib::PlaceBeside({0, screen.bottom() - 20, 640, 480}, size, screen).y(),
              screen.y() + screen.height() - size.height());

    // The palette over the main window at their places on the screen.
    w.Main()->Show();
    testkit::Pump(100);
    QPixmap shot(screen.size());
    shot.fill(Qt::darkGray);
    {
        QPainter painter(&shot);
        painter.drawPixmap(w.Main()->geometry().topLeft() - screen.topLeft(), w.Main()->grab());
        painter.drawPixmap(palette.geometry().topLeft() - screen.topLeft(), palette.grab());
    }
    EXPECT_TRUE(shot.save(plat::ToQ(testkit::OutputDir() + "/palette_beside_main_window.png"), "PNG"));
}

// The working folder as the run command lays it holds an example to open first:
// File > Open on it shows the RC low-pass with its probe and transient line.
TEST_F(Startup, TheShippedExampleOpensFromTheWorkingFolder) {
    std::filesystem::copy(std::filesystem::path(RUDEVI_SOURCE_DIR) / "data", Dir(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
    ProgramWindows w = Start({});
    Tmdiframe& main = *w.Main();
    ui.dialogs.AnswerFile(JoinPath(Dir(), "rc_lowpass.sch"));
    testkit::ClickMenuItem(main.Item("mnuread"));
    EXPECT_EQ(main.Caption(), "rudevi - " + JoinPath(Dir(), "rc_lowpass.sch"));
    EXPECT_EQ(Sch().SymbolCount, 6);
    int probes = 0, commands = 0;
    for (int i = 1; i <= Sch().SymbolCount; ++i) probes += Sch().Symbols[i].Kind == skVoltageProbe;
    for (int i = 1; i <= Sch().TextCount; ++i) commands += Sch().Texts[i].Command;
    EXPECT_EQ(probes, 1);
    EXPECT_EQ(commands, 1);
    EXPECT_EQ(Sch().AnalysisKind, akTransient);
    EXPECT_TRUE(ui.Messages().empty());
    main.SetWindowState(plat::WindowState::Normal);
    main.SetBounds(0, 0, 1000, 700);
    main.Show();
    EXPECT_FALSE(testkit::GrabToPng(&main, "example_rc_lowpass_opened").empty());
}

// Every text the windows show after start-up (captions, fields, hints, list
// items) names paths with '/' and programs by their Linux names.
TEST_F(Startup, WindowTextsUseLinuxPathsAndProgramNames) {
    ProgramWindows w = Start({});
    for (const auto& [place, name] : w.r.StartupOrder()) w.r.Find(name);  // every window, made now
    std::vector<std::string> bad;
    auto look = [&](const QWidget* widget, const QString& text) {
        if (text.contains('\\') || text.contains(".exe", Qt::CaseInsensitive))
            bad.push_back(widget->objectName().toStdString() + ": " + text.toStdString());
    };
    for (plat::Form* form : w.CreationOrder) {
        look(form, form->windowTitle());
        for (const QWidget* c : form->findChildren<QWidget*>()) {
            look(c, c->toolTip());
            if (auto* l = qobject_cast<const QLabel*>(c)) look(c, l->text());
            if (auto* e = qobject_cast<const QLineEdit*>(c)) look(c, e->text());
            if (auto* b = qobject_cast<const QAbstractButton*>(c)) look(c, b->text());
            if (auto* g = qobject_cast<const QGroupBox*>(c)) look(c, g->title());
            if (auto* t = qobject_cast<const QTextEdit*>(c)) look(c, t->toPlainText());
            if (auto* combo = qobject_cast<const QComboBox*>(c))
                for (int i = 0; i < combo->count(); ++i) look(c, combo->itemText(i));
        }
    }
    EXPECT_TRUE(bad.empty()) << ::testing::PrintToString(bad);
    EXPECT_EQ(w.Spice()->EditLibFile->Text(), "lib/spice.lib");
}

// A schematic drawn from the library symbols and saved by the program.
void WriteExampleSchematic(const std::string& path) {
    InitSchematicUnit();
    Sch().SymbolLibDir = JoinPath(RUDEVI_SOURCE_DIR, "data/IEEE");
    struct Placed {
        SymbolKindType kind;
        IntPoint at;
    };
    const Placed symbols[] = {
        {skVoltageSource, {0, 0}}, {skResistor, {25, -5}}, {skCapacitor, {60, -10}}, {skGround, {0, 35}}};
    for (const Placed& p : symbols) {
        Sch().SymbolInsertPoint = p.at;
        InsertSymbolOfKind(p.kind, rmInsertAtPoint);
    }
    const IntRect wires[] = {{5, 0, 5, -10}, {5, -10, 25, -10}, {45, -10, 65, -10},
                             {5, 25, 5, 35},  {65, 10, 65, 35},  {5, 35, 65, 35}};
    std::int32_t err = 0;
    for (const IntRect& w : wires) AddLine(w.x1, w.y1, w.x2, w.y2, err);
    AddContact(5, 35, err);
    AddText(0, 50, ".tran 0.1n 50n", err);
    AddText(20, -30, "RC low-pass", err);
    ASSERT_EQ(err, 0);
    WriteSchematicFile(path);
}

TEST_F(Startup, CommandLineOpensASchematic) {
    WriteExampleSchematic(JoinPath(Dir(), "amp.sch"));
    ProgramWindows w = Start({"amp"});
    Tmdiframe& main = *w.Main();
    EXPECT_EQ(main.Caption(), "rudevi - amp.sch");
    EXPECT_EQ(Sch().SymbolCount, 4);
    EXPECT_EQ(Sch().WireCount, 6);
    EXPECT_EQ(Sch().TextCount, 2);
    EXPECT_EQ(main.StatusBar1->PanelText(0), WelcomeText);

    // The window as a user first sees it, at a common laptop size.
    main.SetWindowState(plat::WindowState::Normal);
    main.SetBounds(0, 0, 1200, 720);
    main.Show();
    // The drawing is on the canvas: wires and symbols are not all black.
    auto lit = [&] {
        const QImage picture = main.Canvas->Picture().Image();
        int n = 0;
        for (int y = 0; y < picture.height(); y += 2)
            for (int x = 0; x < picture.width(); x += 2)
                if ((picture.pixel(x, y) & 0xFFFFFF) != 0) ++n;
        return n;
    };
    EXPECT_TRUE(testkit::WaitFor([&] { return Sch().CanvasRect.x2 == main.Canvas->Width() && lit() > 200; }));
    EXPECT_EQ(Sch().CanvasRect.x2, main.Canvas->Width());
    EXPECT_GT(lit(), 200);
    const std::string png = testkit::GrabToPng(&main, "main_window_startup");
    EXPECT_FALSE(png.empty());
}

}  // namespace
