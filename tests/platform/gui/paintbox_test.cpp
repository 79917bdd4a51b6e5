// The paint box keeps its picture: marks drawn outside OnPaint stay, OnPaint
// runs for a fresh picture only, handlers run through the guard. And the OpenGL
// view shows its placeholder on the offscreen platform.
#include "platform/dialogs.h"
#include "platform/glview.h"
#include "platform/paintbox.h"
#include "util/errors.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace plat;

namespace {

// The pixel is read from a grab of the widget, so the check sees what is rendered on screen, not
// only the canvas contents.
TColor ScreenPixel(QWidget& w, int x, int y) { return RgbToTColor(w.grab().toImage().pixel(x, y)); }

// ShownBox is a 200x150 window holding a white 120x80 paint box. Its OnPaint counts its runs and
// draws a blue line from (0,0) to (10,0). The constructor shows the window and processes events,
// so OnPaint has run once before any test step.
struct ShownBox {
    QWidget window;
    PaintBox* box;
    int paints = 0;
    ShownBox() {
        window.resize(200, 150);
        box = new PaintBox(&window, "PaintBoxTest");
        box->setGeometry(10, 10, 120, 80);
        box->SetColor(clWhite);
        box->OnPaint = [this] {
            ++paints;
            box->Canvas().Pen.Color = clBlue;
            box->Canvas().MoveTo(0, 0);
            box->Canvas().LineTo(10, 0);
        };
        window.show();
        QApplication::processEvents();
    }
};

}  // namespace

TEST(PaintBoxPicture, MarksDrawnOutsidePaintStayOnScreen) {
    ShownBox s;
    ASSERT_EQ(s.paints, 1);
    EXPECT_EQ(s.box->ClientWidth(), 120);
    Canvas& c = s.box->Canvas();
    c.Pen.Color = clRed;
    c.MoveTo(20, 40);
    c.LineTo(100, 40);
    // The window is repainted (an expose, a plain update): the picture is copied, not redrawn.
    s.window.update();
    s.box->update();
    QApplication::processEvents();
    s.window.repaint();
    EXPECT_EQ(s.paints, 1);
    // (50,40) lies on the red line from x 20 to 100, (5,0) on OnPaint's blue line, and (50,60) on
    // neither, so it keeps the box's white.
    EXPECT_EQ(ScreenPixel(*s.box, 50, 40), clRed);
    EXPECT_EQ(ScreenPixel(*s.box, 5, 0), clBlue);
    EXPECT_EQ(ScreenPixel(*s.box, 50, 60), clWhite);
    EXPECT_EQ(c.Pixel(50, 40), clRed);
    // What is saved is what is shown.
    QTemporaryDir dir;
    const std::string path = dir.filePath("box.bmp").toStdString();
    s.box->Picture().SaveToFile(path);
    // Both images are converted to RGB32, so a difference between the BMP's stored format and the
    // grab's format does not fail the comparison.
    EXPECT_EQ(QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32),
              s.box->grab().toImage().convertToFormat(QImage::Format_RGB32));
}

TEST(PaintBoxPicture, OnPaintRunsOnInvalidateRepaintAndResize) {
    ShownBox s;
    Canvas& c = s.box->Canvas();
    // The red pixel marks the old picture: if it turns back to white, the picture was cleared
    // before OnPaint ran.
    c.SetPixel(50, 50, clRed);

    s.box->Invalidate();  // later, from the event loop; the picture is cleared first
    EXPECT_EQ(s.paints, 1);
    QApplication::processEvents();
    EXPECT_EQ(s.paints, 2);
    EXPECT_EQ(s.box->Canvas().Pixel(50, 50), clWhite);
    EXPECT_EQ(s.box->Canvas().Pixel(5, 0), clBlue);

    s.box->Canvas().SetPixel(50, 50, clRed);
    // Repaint is synchronous: paints reaches 3 without the event loop running.
    s.box->Repaint();  // at once
    EXPECT_EQ(s.paints, 3);
    EXPECT_EQ(s.box->Canvas().Pixel(50, 50), clWhite);

    // A resize keeps the picture where it overlaps and fills the new part with the colour.
    s.box->Canvas().SetPixel(50, 50, clRed);
    // This OnPaint draws nothing, so a red pixel that survives the resize shows the picture was
    // kept, not redrawn.
    s.box->OnPaint = [&] { ++s.paints; };
    s.box->SetColor(clYellow);  // a new colour repaints too
    QApplication::processEvents();
    EXPECT_EQ(s.paints, 4);
    s.box->Canvas().SetPixel(50, 50, clRed);
    s.box->setGeometry(10, 10, 160, 100);
    QApplication::processEvents();
    EXPECT_EQ(s.paints, 5);
    // OnPaint did run for the resize (paints is 5), yet (50,50) stays red inside the old 120x80
    // area, while (150,95) lies in the new area and is filled with yellow.
    EXPECT_EQ(s.box->Canvas().Pixel(50, 50), clRed);
    EXPECT_EQ(s.box->Canvas().Pixel(150, 95), clYellow);
    EXPECT_EQ(ScreenPixel(*s.box, 150, 95), clYellow);
}

TEST(PaintBoxPicture, FollowsALayoutAndDrawsBeforeItIsShown) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* box = new PaintBox(&window, "InLayout");
    layout->addWidget(box);
    box->SetColor(clBlack);
    // This pixel is set before the layout gives the box its size, and it is still there after the
    // show, while the rest of the enlarged picture takes black.
    box->Canvas().SetPixel(0, 0, clRed);  // before the first show: kept
    window.resize(300, 200);
    window.show();
    QApplication::processEvents();
    EXPECT_GT(box->ClientWidth(), 250);
    EXPECT_EQ(box->Picture().Width(), box->ClientWidth());
    EXPECT_EQ(box->Canvas().Pixel(0, 0), clRed);
    EXPECT_EQ(box->Canvas().Pixel(box->ClientWidth() - 1, box->ClientHeight() - 1), clBlack);
}

TEST(PaintBoxEvents, MouseOrderAndAFailingHandlerShowsTheErrorBox) {
    ScriptedDialogHost host;
    // The scripted host records the error boxes, and the previous host is put back at the end of
    // the test.
    DialogHost* previous = SetDialogHost(&host);
    ShownBox s;
    std::string log;
    s.box->OnMouseDown = [&](MouseButton b, ShiftState sh, int x, int y) {
        log += "down" + std::to_string(x) + "," + std::to_string(y) + ((sh & ssDouble) ? "d " : " ");
        if (b == MouseButton::Right) throw RangeError();
    };
    s.box->OnMouseUp = [&](MouseButton, ShiftState, int, int) { log += "up "; };
    s.box->OnClick = [&] { log += "click "; };
    s.box->OnDblClick = [&] { log += "dbl "; };
    s.box->OnMouseMove = [&](ShiftState sh, int x, int) { log += "move" + std::to_string(x) + (sh & ssShift ? "s " : " "); };

    QTest::mouseClick(s.box, Qt::LeftButton, {}, QPoint(5, 6));
    // The order is down, click, then up: the click handler runs before the release handler.
    EXPECT_EQ(log, "down5,6 click up ");
    log.clear();
    QTest::mouseDClick(s.box, Qt::LeftButton, {}, QPoint(7, 8));
    // find is used because the double-click sequence also logs the first press and release; the
    // match checks that dbl comes before the second down, which carries ssDouble.
    EXPECT_NE(log.find("dbl down7,8d "), std::string::npos) << log;
    log.clear();
    QTest::mouseMove(s.box, QPoint(30, 9));
    // This move is sent by hand because it must carry the Shift modifier, which the handler logs
    // as "s" next to x 31.
    QMouseEvent move(QEvent::MouseMove, QPointF(31, 9), QPointF(31, 9), Qt::NoButton, Qt::NoButton, Qt::ShiftModifier);
    QApplication::sendEvent(s.box, &move);
    EXPECT_NE(log.find("move31s "), std::string::npos) << log;

    log.clear();
    QTest::mouseClick(s.box, Qt::RightButton, {}, QPoint(3, 3));
    ASSERT_EQ(host.MessageTexts().size(), 1u);
    EXPECT_EQ(host.MessageTexts()[0], RangeError().what());
    // The right-button down throws after logging, so the handler stops there; no click follows,
    // but the release handler still runs.
    EXPECT_EQ(log, "down3,3 up ");  // the handler was abandoned, the program goes on

    // A failing OnPaint is shown too, and the box still shows its picture.
    s.box->OnPaint = [] { throw OverflowError(); };
    // A throwing OnPaint during Repaint adds a second recorded box, with the overflow text.
    s.box->Repaint();
    ASSERT_EQ(host.MessageTexts().size(), 2u);
    EXPECT_EQ(host.MessageTexts()[1], OverflowError().what());
    SetDialogHost(previous);
}

TEST(GLViewOffscreen, ShowsThePlaceholderAndNeverCallsTheHandlers) {
    // The test only holds on the offscreen platform, where the view has no OpenGL: none of its
    // handlers run, MakeCurrent and GrabFrame fail, and a child QLabel shows the placeholder text
    // instead.
    ASSERT_EQ(QGuiApplication::platformName(), "offscreen");
    QWidget window;
    window.resize(200, 200);
    auto* view = new GLView(&window, "View3d");
    view->setGeometry(0, 0, 200, 200);
    int calls = 0;
    view->OnInit = view->OnPaint = [&] { ++calls; };
    view->OnResize = [&](int, int) { ++calls; };
    window.show();
    QApplication::processEvents();
    view->Redraw();
    QApplication::processEvents();
    EXPECT_FALSE(view->Available());
    EXPECT_FALSE(view->MakeCurrent());
    EXPECT_TRUE(view->GrabFrame().isNull());
    EXPECT_EQ(calls, 0);
    auto* label = view->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "OpenGL view not available");
    EXPECT_FALSE(window.grab().isNull());
}
