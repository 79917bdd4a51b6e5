// The "Model Viewer" tab on a real (virtual) X display: generated QFP and DIL
// packages drawn at a few track-bar settings and transparencies, the frames
// saved as pictures and read back pixel by pixel; one GLU quadric per frame.
#include "testkit/testkit.h"
#include "package/frame_pixels.h"

#include "package/extraction/D_Pck.h"
#include "package/model/lead_generators.h"
#include "package/model/ui/pck_gl.h"

#include <QApplication>
#include <QImage>
#include <gtest/gtest.h>

#include <string>

namespace {

class ModelViewerGL : public testkit::WindowTest {
protected:
    TFormPck w;

    void Open(const std::string& type, int pins) {
        PackageDescription d;
        d.PackageType = type;
        d.PinCount = pins;
        GeneratePackageModel(d, "d", Package());
        w.UpdateOptions();
        w.TabViewer->SetTabVisible(true);
        w.PageControlPck->SetActivePage(w.TabViewer);
        w.Show();
        QApplication::processEvents();
        ASSERT_TRUE(w.PaintBox3d->Available()) << QGuiApplication::platformName().toStdString();
    }
    // Moves the bars as a user would (each move draws) and grabs the frame.
    QImage Frame(const std::string& name, int x, int z, int angle1, int angle2, int transparency) {
        w.TrackBar_X->SetPosition(x);
        w.TrackBar_Z->SetPosition(z);
        w.TrackBar_angle1->SetPosition(angle1);
        w.TrackBar_angle2->SetPosition(angle2);
        w.TrackBarTransp->SetPosition(transparency);
        QApplication::processEvents();
        const QImage frame = w.PaintBox3d->GrabFrame().convertToFormat(QImage::Format_RGB32);
        frame.save(QString::fromStdString(testkit::OutputDir() + "/" + name + ".png"));
        return frame;
    }
};

bool Greenish(QRgb p) { return qGreen(p) > qRed(p) + 30 && qGreen(p) > qBlue(p) + 30; }
bool Dark(QRgb p) { return qRed(p) + qGreen(p) + qBlue(p) < 150; }
bool Background(QRgb p) { return std::abs(qRed(p) - 179) < 4 && qRed(p) == qGreen(p) && qGreen(p) == qBlue(p); }

TEST_F(ModelViewerGL, DefaultQfpFromAboveShowsFourRowsOfLeadsWiresAndTheDieThroughTheBody) {
    Open("QFP", 64);
    EXPECT_EQ(w.LabelXPos->Caption(), "-10");
    // Looking straight down from 15 mm (angle -90 about the y axis), the body nearly clear.
    const QImage top = Frame("pck_viewer_qfp_top", -5, 0, 0, -90, 10);
    ASSERT_EQ(top.size(), QSize(500, 500));
    EXPECT_EQ(w.PckView.PckViewX, -5);
    EXPECT_EQ(w.PckView.PckAngle2, -90);
    EXPECT_EQ(w.LabelAngle2Pos->Caption(), "-90");
    EXPECT_TRUE(Background(top.pixel(3, 3)));
    // The package (12 mm across with its leads) fills the middle of the 15 mm wide
    // view: green leads in four bands around the centre, none at the centre.
    const int band = 500 * 6 / 15;  // pixels per 6 mm
    const QRect sides[] = {{250 - band, 150, 60, 200}, {250 + band - 60, 150, 60, 200},
                           {150, 250 - band, 200, 60}, {150, 250 + band - 60, 200, 60}};
    for (const QRect& r : sides) EXPECT_GT(Count(top, Greenish, r), 400) << r.x() << "," << r.y();
    EXPECT_EQ(Count(top, Greenish, {230, 230, 40, 40}), 0);
    // Bonding wires between the cavity edge and the die.
    EXPECT_GT(Count(top, Dark, {170, 170, 160, 160}), 100);
    // The die shows through the body: bluer than the body's grey around it.
    const QRgb die = top.pixel(250, 250), body = top.pixel(250, 250 - band + 90);
    EXPECT_GT(qBlue(die) - qRed(die), qBlue(body) - qRed(body) + 30)
        << std::hex << die << " " << body;

    // The opaque body hides the die and the inner leads.
    const QImage opaque = Frame("pck_viewer_qfp_opaque", -5, 0, 0, -90, 100);
    EXPECT_NE(opaque.pixel(250, 250), top.pixel(250, 250));
    EXPECT_EQ(Count(opaque, Dark, {200, 200, 100, 100}), 0);
    EXPECT_LT(Count(opaque, Greenish), Count(top, Greenish));

    // A turned, tilted view still shows leads and the see-through body.
    const QImage tilted = Frame("pck_viewer_qfp_tilted", -8, 20, 30, -50, 30);
    EXPECT_GT(Count(tilted, Greenish), 2000);
    EXPECT_GT(Count(tilted, Background), 50000);
    EXPECT_EQ(w.LabelTransPos->Caption(), "30");
    EXPECT_DOUBLE_EQ(w.PckTransparency, 0.3);
    EXPECT_FALSE(testkit::GrabToPngIn(&w, testkit::OutputDir(), "pck_viewer_window_gl").empty());
    EXPECT_EQ(w.PaintBox3d->PixelFormatFailure(), "");
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(ModelViewerGL, SixteenPinDilShowsTwoRows) {
    Open("DIL", 16);
    const QImage top = Frame("pck_viewer_dil16_top", -5, 0, 0, -90, 20);
    // Screen up is model +x; the two rows run across the picture above and below the centre.
    const int band = 500 * 6 / 15;
    EXPECT_GT(Count(top, Greenish, {100, 250 - band, 300, 40}), 300);
    EXPECT_GT(Count(top, Greenish, {100, 250 + band - 40, 300, 40}), 300);
    EXPECT_EQ(Count(top, Greenish, {0, 0, 80, 500}), 0);  // nothing beyond the row ends
    EXPECT_GT(Count(top, Dark, {180, 180, 140, 140}), 30);
    const QImage side = Frame("pck_viewer_dil16_side", -10, 0, 90, -20, 50);
    EXPECT_GT(Count(side, Greenish), 500);
}

TEST_F(ModelViewerGL, OneQuadricPerFrameReleasedAfterIt) {
    // A small BGA: four balls and a via per pin.
    Package() = PackageState{};
    PackageState& p = Package();
    p.PackageType = "BGA";
    p.PackageWidth = p.PackageLength = 400;
    p.PackageThickness = 100;
    p.BallDiameter = 300;
    p.Leads.resize(5);
    p.LeadCount = 4;
    for (int i = 1; i <= 4; ++i) {
        LeadType& pin = p.Leads[i];
        pin.nb_tronc = 2;
        pin.tronc_tab[1].typ = Ball;
        pin.tronc_tab[1].P1 = {i - 2.5, 0, 0.15};
        pin.tronc_tab[1].w = 0.3;
        pin.tronc_tab[2].typ = Via;
        pin.tronc_tab[2].P1 = {i - 2.5, 1, 0.3};
        pin.tronc_tab[2].P2 = {i - 2.5, 1, 0.6};
        pin.tronc_tab[2].w = 0.1;
    }
    w.UpdateOptions();
    w.TabViewer->SetTabVisible(true);
    w.PageControlPck->SetActivePage(w.TabViewer);
    w.Show();
    QApplication::processEvents();
    ASSERT_TRUE(w.PaintBox3d->Available());
    const QuadricTally before = PckQuadricTally();
    QImage frame;
    for (int k = 0; k < 3; ++k) frame = w.PaintBox3d->GrabFrame().convertToFormat(QImage::Format_RGB32);
    const QuadricTally after = PckQuadricTally();
    EXPECT_EQ(after.created - before.created, 3);  // not one per ball and via
    EXPECT_EQ(after.deleted, after.created);
    frame.save(QString::fromStdString(testkit::OutputDir() + "/pck_viewer_bga_balls.png"));
}

TEST_F(ModelViewerGL, AFormatShortOfWhatWasAskedIsReportedAfterThePaint) {
    QWidget window;
    window.resize(100, 100);
    auto* view = new plat::GLView(&window, "View3d");
    view->setGeometry(0, 0, 100, 100);
    view->SetPixelFormat(16, 64);  // no display has 64 depth bits
    int paints = 0;
    std::size_t boxesAtFirstPaint = 99;
    view->OnPaint = [&] {
        if (paints++ == 0) boxesAtFirstPaint = ui.Messages().size();
    };
    window.show();
    for (int k = 0; k < 5 && ui.Messages().empty(); ++k) QApplication::processEvents();
    view->GrabFrame();
    QApplication::processEvents();
    EXPECT_GT(paints, 0) << "the view draws on";
    EXPECT_EQ(boxesAtFirstPaint, 0u) << "the box comes after the paint";
    ASSERT_EQ(ui.dialogs.shown.size(), 1u);
    EXPECT_EQ(ui.dialogs.shown[0].text, "SetPixelFormat failed.");
    EXPECT_EQ(ui.dialogs.shown[0].caption, "Error");
    EXPECT_EQ(view->PixelFormatFailure(), "SetPixelFormat failed.");
}

}  // namespace
