// The system-in-package viewer on a real (virtual) X display: two exported
// package symbols stacked and drawn from above and from the side, power and
// ground leads in their colours, and a second opening that draws again.
#include "testkit/testkit.h"
#include "package/frame_pixels.h"

#include "common/test_folder.h"
#include "ibis/views/D_SIP.h"
#include "ibis/exported_symbol.h"

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <gtest/gtest.h>


namespace {

bool Red(QRgb p) { return qRed(p) > qGreen(p) + 60 && qRed(p) > qBlue(p) + 60; }
bool Blue(QRgb p) { return qBlue(p) > qRed(p) + 80 && qBlue(p) > qGreen(p) + 80; }

class SipViewerGL : public testkit::WindowTest {
protected:
    TestFolder folder{"sip_gl"};
    TFormSIP w;

    void Open() {
        w.updateOptions();
        w.Show();
        QApplication::processEvents();
        ASSERT_NE(w.PaintBox3d, nullptr);
        ASSERT_TRUE(w.PaintBox3d->Available()) << QGuiApplication::platformName().toStdString();
    }
    void Load(int index, const std::string& symbol) {
        ui.dialogs.AnswerFile(symbol);
        testkit::Click(w.Controls[static_cast<size_t>(index)].ButtonSel);
    }
    QImage Frame(const std::string& name, int angle1, int angle2) {
        w.TrackBar_angle1->SetPosition(angle1);
        w.TrackBar_angle2->SetPosition(angle2);
        QApplication::processEvents();
        const QImage frame = w.PaintBox3d->GrabFrame().convertToFormat(QImage::Format_RGB32);
        frame.save(QString::fromStdString(testkit::OutputDir() + "/" + name + ".png"));
        return frame;
    }
};

TEST_F(SipViewerGL, TwoStackedPackagesFromAboveAndFromTheSide) {
    Open();
    Load(0, ExportSymbol(folder, "ibis_v3_2.ibs"));
    Load(1, ExportSymbol(folder, "ibis_v5_1.ibs"));
    w.Controls[0].EditZ->SetText("1");
    w.Controls[1].EditZ->SetText("3");
    w.CheckBoxCaracPin->SetChecked(true);
    w.TrackBar_Z->SetPosition(60);  // 6 mm nearer

    const QImage top = Frame("sip_viewer_top", 0, -90);
    // Both packages have a power and a ground pin: red and blue leads.
    EXPECT_GT(Count(top, Red), 20);
    EXPECT_GT(Count(top, Blue), 20);
    const QImage side = Frame("sip_viewer_side", 30, -20);
    EXPECT_GT(Count(side, Red), 10);
    EXPECT_NE(top, side);

    // Without the pin colours the leads take their package's colours.
    w.CheckBoxCaracPin->SetChecked(false);
    const QImage plain = Frame("sip_viewer_plain", 0, -90);
    EXPECT_EQ(Count(plain, Red), 0);
}

TEST_F(SipViewerGL, EveryOpeningHasItsOwnContextAndTheTimerRunsOnlyWhileShown) {
    for (int opening = 0; opening < 2; ++opening) {
        Open();
        EXPECT_TRUE(w.Timer1->Enabled());
        EXPECT_FALSE(w.PaintBox3d->GrabFrame().isNull()) << "opening " << opening;
        testkit::Click(w.ButtonClose);
        QApplication::processEvents();
        EXPECT_EQ(w.PaintBox3d, nullptr);
        EXPECT_FALSE(w.Timer1->Enabled());
    }
}

// The window as the menu shows it, modally, and as the screen shows it: the
// drawing panel holds the ground grid and the axes once the window is up, then
// the package loaded from a plain symbol file, and a new frame after every
// control, at the first opening and after closing and opening anew.
TEST_F(SipViewerGL, TheScreenShowsTheSceneAtEveryControlAndEveryOpening) {
    const std::string symbol = std::string(RUDEVI_SOURCE_DIR) + "/data/IEEE/ic.sym";
    // The ground is blue-grey, the axes yellow-green; an empty panel is plain grey.
    const auto ground = [](QRgb p) { return qBlue(p) > qRed(p) + 8 && qBlue(p) > qGreen(p) + 8; };
    const auto axes = [](QRgb p) { return qGreen(p) > qBlue(p) + 20 && qRed(p) > qBlue(p) + 10; };
    QImage last;
    // What the screen shows in the panel once it shows a scene other than the
    // last one (the screen follows the view within a few seconds).
    const auto shown = [&](const std::string& name, bool withAxes = true) {
        QImage view;
        testkit::WaitFor([&] {
            const QImage screen = testkit::GrabScreen();
            const QRect panel(w.geometry().topLeft() + w.Panel3d->mapTo(&w, QPoint(0, 0)), w.Panel3d->size());
            view = screen.copy(panel.translated(-QGuiApplication::primaryScreen()->geometry().topLeft()))
                       .convertToFormat(QImage::Format_RGB32);
            return view != last && Count(view, ground) > view.width() * view.height() / 10 &&
                   (!withAxes || Count(view, axes) > 20);
        }, 4000);
        view.save(QString::fromStdString(testkit::OutputDir() + "/" + name + ".png"));
        const bool scene = view != last && Count(view, ground) > view.width() * view.height() / 10 &&
                           (!withAxes || Count(view, axes) > 20);
        const std::string seen = name + ": " + (view == last ? "unchanged, " : "") + std::to_string(Count(view, ground)) +
                                 " ground and " + std::to_string(Count(view, axes)) + " axis pixels";
        last = view;
        return scene ? std::string() : seen;
    };
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        w.updateOptions();
        w.TrackBar_angle2->SetPosition(0);
        w.TrackBar_X->SetPosition(-10);
        w.TrackBar_Z->SetPosition(1);
        last = QImage();
        testkit::RunModal(w, [&](plat::Form&) {
            EXPECT_EQ(shown("sip_screen_opened"), "");
            Load(0, symbol);
            w.Controls[0].EditZ->SetText("1");  // above the ground
            w.TrackBar_Z->SetPosition(80);
            EXPECT_EQ(shown("sip_screen_loaded"), "");
            w.TrackBar_angle2->SetPosition(-30);
            EXPECT_EQ(shown("sip_screen_angle"), "");
            w.TrackBar_X->SetPosition(5);
            EXPECT_EQ(shown("sip_screen_nearer", false), "");  // the origin is out of the picture
            testkit::ClickThroughWindow(w.ButtonClose);
        }, 30000);
        EXPECT_FALSE(w.isVisible());
    }
}

}  // namespace
