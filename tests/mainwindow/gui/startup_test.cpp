// The program's start-up: the windows in their order with the about box as a
// splash that its timer closes, the main window's caption and status texts, the
// configuration created when missing, and a schematic opened from the command
// line, grabbed to a PNG.
#include "startup_fixture.h"

#include "mainwindow/D_About.h"
#include "mainwindow/Frame.h"
#include "mainwindow/FrameStartup.h"
#include "schematic/schematic_file.h"
#include "schematic/symbol_kinds.h"

#include <QElapsedTimer>
#include <QTimer>

namespace {

class Startup : public StartupTest {
protected:
    ProgramWindows& Start(const std::vector<std::string>& args) {
        InitProgramUnits();
        return CreateProgramWindows(*plat::App(), args);
    }
    void TearDown() override {
        for (plat::Form* f : Windows().CreationOrder) f->Hide();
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
        const ProgramWindows& w = Windows();
        if (!w.FormAbout || !w.FormAbout->Visible()) return;
        Seen s;
        s.aboutVisible = w.FormAbout && w.FormAbout->Visible();
        s.okVisible = w.FormAbout && w.FormAbout->sbOk->Visible() && w.FormAbout->sbOk->isVisible();
        s.windowsBefore = w.CreationOrder.size();
        s.caption = w.mdiframe ? w.mdiframe->Caption() : "";
        s.status = w.mdiframe ? w.mdiframe->StatusBar1->PanelText(0) : "";
        seen.push_back(s);
    };
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, look);
    poll.start(20);
    QElapsedTimer clock;
    clock.start();
    ProgramWindows& w = Start({});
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
    EXPECT_FALSE(w.FormAbout->Visible());
    EXPECT_TRUE(w.FormAbout->sbOk->Visible());
    EXPECT_FALSE(w.FormAbout->TimerAbout->Enabled());
    EXPECT_EQ(w.FormAbout->LabelTitle->Caption(), "Rudevi 2.9");
    EXPECT_EQ(w.FormAbout->LabelVersion->Caption(), "version 30 October 2026");

    std::vector<std::string> names;
    for (plat::Form* f : w.CreationOrder) names.push_back(f->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"mdiframe", "FormAbout", "FormLoglib", "FormProperties", "FormConfirm",
                                               "FormSymProps", "FormSpice", "FormCreateSubFromLib", "FormMultiFreq", "FormSchToSym",
                                               "FormParam", "FormLib", "FormInsertIC", "FormInsertNetlist", "FormInsertAnalysis",
                                               "FormSimuConfig", "FormEditNetlist", "FormParam"}));
    EXPECT_EQ(plat::App()->Title(), "rudevi");
    EXPECT_EQ(plat::App()->HelpFile, "main.hlp");

    // The main window: caption, status texts in their order, status bar panels.
    Tmdiframe& main = *w.mdiframe;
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
    ASSERT_TRUE(testkit::WaitFor([&] { return w.FormAbout->Visible(); }));
    EXPECT_FALSE(w.FormAbout->TimerAbout->Enabled());
    EXPECT_TRUE(w.FormAbout->sbOk->Visible());
    testkit::Click(w.FormAbout->sbOk);
    EXPECT_TRUE(testkit::WaitFor([&] { return !w.FormAbout->Visible(); }));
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
    ProgramWindows& w = Start({"amp"});
    Tmdiframe& main = *w.mdiframe;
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
