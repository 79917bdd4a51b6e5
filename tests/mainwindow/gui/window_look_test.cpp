// What a user sees of the main window and its splash: the colour mode and the
// print view change the canvas and nothing else, the canvas shows the schematic
// and no marks besides (none from the palette's pictures, no outline left by a
// drag), menu separators are plain lines, the splash ends below its panel, and
// a printed page is the schematic drawn at the printer's resolution.
#include "startup_fixture.h"

#include "../../spice/rc_schematic.h"
#include "mainwindow/D_About.h"
#include "mainwindow/D_Palette.h"
#include "mainwindow/Frame.h"
#include "platform/window_registry.h"
#include "platform/printer.h"
#include "schematic/view.h"
#include "schematic/view_commands.h"

#include <QImage>
#include <QMenu>
#include <QPalette>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <fstream>
#include <functional>

namespace {

class WindowLook : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        Util().StartDir = Dir();
        InitSchematicUnit();
    }
    // The main window shown at a fixed size.
    static void ShowMain(Tmdiframe& frame) {
        frame.SetBounds(0, 0, 900, 600);
        frame.Show();
        testkit::Pump(50);
    }
    // The same with the RC low-pass in view.
    static void ShowWithRc(Tmdiframe& frame) {
        ShowMain(frame);
        rc::DrawRcLowPass("1k", "10p", ".tran 0.1n 60n");
        ZoomToFit();
    }
    // True when the canvas shows exactly what a fresh picture of the schematic shows.
    static ::testing::AssertionResult ShowsOnlyTheSchematic(plat::PaintBox* canvas) {
        const QImage shown = canvas->Picture().Image().copy();
        canvas->Repaint();
        const QImage fresh = canvas->Picture().Image();
        if (shown.size() != fresh.size()) return ::testing::AssertionFailure() << "the picture changed size";
        int differ = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (shown.pixel(x, y) != fresh.pixel(x, y) && differ++ == 0) {
                    firstX = x;
                    firstY = y;
                }
        if (differ == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << differ << " stray pixels, the first at (" << firstX << ", " << firstY
                                             << ")";
    }
    // Runs a tool with its arguments (no shell); its standard output.
    static std::string Run(const QString& program, const QStringList& arguments) {
        QProcess p;
        p.start(program, arguments);
        if (!p.waitForFinished(60000)) return {};
        return p.readAllStandardOutput().toStdString();
    }
};

TEST_F(WindowLook, ColourModeAndPrintViewChangeOnlyTheCanvas) {
    Tmdiframe frame;
    ShowWithRc(frame);
    TFormLoglib palette;  // the print view hides it
    plat::Registry().Set("FormLoglib", &palette);
    struct Forget {
        ~Forget() { plat::Registry().Set("FormLoglib", nullptr); }
    } forget;
    palette.Show();
    // The tool bar and the status bar as drawn: their colours and a pixel of each
    // away from any text.
    struct Bars {
        QColor panel, panelText, status, statusText;
        QRgb panelPixel, statusPixel;
        bool operator==(const Bars&) const = default;
    };
    auto bars = [&] {
        const QImage shot = frame.grab().toImage();
        const QPoint inPanel = frame.Panel1->mapTo(&frame, QPoint(frame.Panel1->width() - 4, 3));
        const QPoint inStatus = frame.StatusBar1->mapTo(&frame, QPoint(frame.StatusBar1->width() - 30, 3));
        const QPalette p = frame.Panel1->palette(), s = frame.StatusBar1->palette();
        return Bars{p.color(QPalette::Window), p.color(QPalette::WindowText), s.color(QPalette::Window),
                    s.color(QPalette::WindowText),   shot.pixel(inPanel),        shot.pixel(inStatus)};
    };
    const Bars before = bars();
    ASSERT_NE(before.panel, before.panelText);

    struct Step {
        const char* what;
        std::function<void()> act;
        TColor canvas;
    };
    const Step steps[] = {
        {"F5", [&] { testkit::ClickMenuItem(frame.Item("mnuMonochrom")); }, plat::clWhite},
        {"F5 again", [&] { testkit::ClickMenuItem(frame.Item("mnuMonochrom")); }, plat::clBlack},
        {"print view",
         [&] {
             frame.PrintDialog1 = [] { return false; };
             testkit::ClickMenuItem(frame.Item("mnuprn"));
         },
         plat::clWhite},
        {"a click leaves the print view",
         [&] {
             frame.FormMouseDown(plat::MouseButton::Left, 0, 5, 5);
             frame.FormMouseUp(plat::MouseButton::Left, 0, 5, 5);
         },
         plat::clBlack},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        testkit::Pump(20);
        EXPECT_EQ(frame.Canvas->Color(), step.canvas);
        const int w = frame.Canvas->Width(), h = frame.Canvas->Height();
        EXPECT_EQ(frame.Canvas->Canvas().Pixel(w - 3, h - 3), step.canvas);
        Bars now = bars();
        if (!frame.Panel1->isVisible()) now.panelPixel = before.panelPixel;  // hidden in the print view
        EXPECT_TRUE(now == before) << "tool bar or status bar recoloured";
        if (std::string(step.what) == "F5 again") testkit::GrabToPng(&frame, "main_window_after_f5_twice");
        if (std::string(step.what) == "print view") {
            EXPECT_FALSE(palette.Visible());
        }
    }
}

TEST_F(WindowLook, PalettePicturesLeaveNoMarkOnTheCanvas) {
    Tmdiframe frame;
    ShowMain(frame);
    Sch().SymbolLibDir = JoinPath(RUDEVI_SOURCE_DIR, "data/IEEE");
    TFormLoglib palette;
    palette.UpdatePictures();
    testkit::Pump(20);
    EXPECT_TRUE(ShowsOnlyTheSchematic(frame.Canvas));
    testkit::GrabToPng(frame.Canvas, "main_canvas_after_palette");
}

TEST_F(WindowLook, DragToTheTopEdgeLeavesNoOutline) {
    Tmdiframe frame;
    ShowWithRc(frame);
    ASSERT_TRUE(ShowsOnlyTheSchematic(frame.Canvas));
    // R1 dragged up until its outline runs over the canvas's top edge, and back
    // part of the way: every outline drawn is gone once the mouse is released.
    ASSERT_EQ(Sch().Symbols[2].SymbolName, "R1");
    const IntRect r1 = Sch().Symbols[2].Rect;
    const int x = WorldToScreenX((r1.x1 + r1.x2) / 2), y = WorldToScreenY((r1.y1 + r1.y2) / 2);
    ResetToSelectMode();
    frame.FormMouseDown(plat::MouseButton::Left, 0, x, y);
    ASSERT_EQ(Sch().EditMode, emDragSymbol);
    for (int to : {y - 20, 12, 3, 1, 6}) frame.FormMouseMove(0, x + 7, to);
    EXPECT_FALSE(FrameGlobals().ShapeErased);  // an outline is on the canvas
    frame.FormMouseUp(plat::MouseButton::Left, 0, x + 7, 6);
    EXPECT_EQ(Sch().EditMode, emSelect);
    EXPECT_LT(Sch().Symbols[2].Rect.y1, r1.y1);  // moved up
    EXPECT_TRUE(ShowsOnlyTheSchematic(frame.Canvas));
}

TEST_F(WindowLook, MenuSeparatorsArePlainLines) {
    Tmdiframe frame;
    int separators = 0;
    std::function<void(plat::MenuItem*)> visit = [&](plat::MenuItem* menu) {
        for (int i = 0; i < menu->Count(); ++i) {
            plat::MenuItem* item = menu->Items(i);
            if (item->IsSeparator()) {
                ++separators;
                // A separator with a text is drawn as a labelled section ("-").
                EXPECT_TRUE(item->Action()->text().isEmpty()) << item->Name();
                EXPECT_EQ(item->Caption(), "-");
            }
            visit(item);
        }
    };
    visit(frame.MainMenu1);
    EXPECT_GE(separators, 10);
    // A caption changed to "-" and back makes a separator and an item again.
    plat::MenuItem* last = frame.mnuLastSymbol;
    last->SetCaption("-");
    EXPECT_TRUE(last->IsSeparator() && last->Action()->text().isEmpty());
    last->SetCaption("C:/sym/amp.sym");
    EXPECT_FALSE(last->IsSeparator());
    EXPECT_EQ(last->Caption(), "C:/sym/amp.sym");

    QMenu* file = frame.Item("mnufile")->SubMenu();
    ASSERT_NE(file, nullptr);
    file->adjustSize();
    testkit::GrabToPng(file, "file_menu");
}

TEST_F(WindowLook, SplashEndsBelowItsPanelAndTheAboutBoxBelowItsButton) {
    TFormAbout about;
    // The space below the last thing shown equals the panel's margin at the left.
    auto spaceBelow = [&](const QWidget* last) { return about.ClientHeight() - (last->y() + last->height()); };
    int splashSpace = -1;
    bool okDuringSplash = true;
    QTimer::singleShot(300, [&] {
        splashSpace = spaceBelow(about.Panel1);
        okDuringSplash = about.sbOk->Visible();
        testkit::GrabToPng(&about, "about_splash");
    });
    about.FormCreate();  // the splash, until its timer closes it
    EXPECT_FALSE(okDuringSplash);
    EXPECT_EQ(splashSpace, about.Panel1->Left());

    ASSERT_TRUE(about.sbOk->Visible());
    EXPECT_GE(about.sbOk->Top(), about.Panel1->Top() + about.Panel1->Height());
    EXPECT_EQ(spaceBelow(about.sbOk), about.Panel1->Left());
    about.Show();
    testkit::Pump(50);
    EXPECT_TRUE(about.sbOk->isVisible());
    testkit::GrabToPng(&about, "about_box");
    about.Hide();
}

// The page is the schematic drawn, not a picture of the screen: its names and
// values are text, and its lines are whole at 300 dots per inch.
TEST_F(WindowLook, PrintDrawsTheSchematicFittedToThePage) {
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    ASSERT_FALSE(pdftoppm.isEmpty() || pdftotext.isEmpty()) << "poppler-utils is not installed";

    Tmdiframe frame;
    ShowWithRc(frame);
    const std::string pdf = JoinPath(Dir(), "page.pdf");
    frame.PrintDialog1 = [&] {
        plat::ThePrinter().SetOutputFile(pdf);
        plat::ThePrinter().SetResolution(300);
        return true;
    };
    const IntRect view = Sch().ViewWindow;
    testkit::ClickMenuItem(frame.Item("mnuprn"));
    plat::ThePrinter().SetOutputFile({});
    plat::ThePrinter().SetResolution(0);
    ASSERT_TRUE(FileExists(pdf));
    EXPECT_EQ(Sch().ViewWindow, view);  // the screen's view is kept
    EXPECT_EQ(Sch().EditMode, emPrint);

    std::ifstream in(pdf, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(bytes.find("/Subtype /Image"), std::string::npos) << "the page holds a raster picture";
    const std::string text = Run(pdftotext, {QString::fromStdString(pdf), "-"});
    for (const char* shown : {"R1", "C1", "V1", "1k", "10p", ".tran 0.1n 60n"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << " not on the page:\n" << text;

    const std::string stem = JoinPath(testkit::OutputDir(), "printed_page");
    Run(pdftoppm, {"-r", "300", "-png", "-singlefile", QString::fromStdString(pdf), QString::fromStdString(stem)});
    QImage page(QString::fromStdString(stem + ".png"));
    ASSERT_FALSE(page.isNull());
    EXPECT_NEAR(page.width(), 2480, 40);  // A4 at 300 dpi
    auto dark = [&](int x, int y) { return qGray(page.pixel(x, y)) < 128; };

    // Fitted: the drawing fills the page's width or its height, centred.
    int left = page.width(), right = -1, top = page.height(), bottom = -1;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (dark(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GT(right, left);
    EXPECT_TRUE(right - left > page.width() * 7 / 10 || bottom - top > page.height() * 7 / 10)
        << "drawing " << right - left << " x " << bottom - top;
    EXPECT_NEAR(left, page.width() - 1 - right, page.width() / 8);

    // C1's plates: two unbroken horizontal strokes of equal length, 4 units apart
    // for 10 units long, one above the other.
    struct Stroke {
        int y, x0, x1;
    };
    std::vector<Stroke> runs;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width();) {
            if (!dark(x, y)) {
                ++x;
                continue;
            }
            const int x0 = x;
            while (x < page.width() && dark(x, y)) ++x;
            if (x - x0 >= 60 && x - x0 <= 400) runs.push_back({y, x0, x - 1});
        }
    bool plates = false;
    for (const Stroke& a : runs)
        for (const Stroke& b : runs) {
            const int length = a.x1 - a.x0, gap = b.y - a.y;
            if (std::abs(a.x0 - b.x0) <= 3 && std::abs(a.x1 - b.x1) <= 3 && gap > length * 3 / 10 &&
                gap < length * 5 / 10)
                plates = true;
        }
    EXPECT_TRUE(plates) << runs.size() << " horizontal strokes found";
}

}  // namespace
