// The 3-D package viewer on a real (virtual) X display: every IBIS file of the
// test data drawn and saved as a picture, the background of the first two
// frames, a located pin's colour read back, labels of chosen pins, one GLU
// quadric per frame, and frames drawn only into the viewer's own context.
#include "testkit/testkit.h"
#include "package/frame_pixels.h"

#include "ibis/views/D_View3d.h"
#include "ibis/reader/ibis_reader.h"
#include "ibis/reader/ibis_tables.h"
#include "ibis/reader/package_map_style.h"
#include "ibis/views/ui/view3d_gl.h"

#include <GL/gl.h>
#include <QApplication>
#include <QImage>
#include <QOpenGLContext>
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>
#include <string>

namespace {

class View3dGL : public testkit::WindowTest {
protected:
    TFormView3d w;

    void Open() {
        w.UpdateOptions();
        w.Show();
        QApplication::processEvents();
        ASSERT_TRUE(w.View->Available()) << QGuiApplication::platformName().toStdString();
    }
    QImage Frame(const std::string& name) {
        const QImage f = w.View->GrabFrame().convertToFormat(QImage::Format_RGB32);
        if (!name.empty()) f.save(QString::fromStdString(testkit::OutputDir() + "/" + name + ".png"));
        return f;
    }
    // A 4 x 4 ball grid with power in one corner.
    void SetUpGrid() {
        IbisDocument doc;
        doc.Lines = {"[Component] B16", "[Package Model] bga", "|pack_width = 6m", "|pack_height = 6m",
                     "|pack_pitch = 1m", "|pack_cavity = 3m", "[Pin] signal model"};
        const char* rows = "ABCD";
        for (int r = 0; r < 4; ++r)
            for (int c = 1; c <= 4; ++c)
                doc.Lines.push_back(std::string(1, rows[r]) + std::to_string(c) + " S" + std::to_string(r * 4 + c) +
                                    (r == 0 && c == 1 ? " POWER" : " io"));
        doc.Lines.insert(doc.Lines.end(), {"[Model] io", "Model_type I/O", "[End]"});
        LoadIbis(doc);
    }
};

bool White(QRgb p) { return qRed(p) > 250 && qGreen(p) > 250 && qBlue(p) > 250; }
bool Black(QRgb p) { return qRed(p) < 5 && qGreen(p) < 5 && qBlue(p) < 5; }
bool Purple(QRgb p) { return qRed(p) > 40 && std::abs(qRed(p) - qBlue(p)) < 20 && qGreen(p) < qRed(p) / 3; }
bool Reddish(QRgb p) { return qRed(p) > 150 && qGreen(p) < 90 && qBlue(p) < 90; }

TEST_F(View3dGL, EveryTestFileIsDrawn) {
    const std::string folder = std::string(RUDEVI_SOURCE_DIR) + "/tests/ibis/data";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".ibs") continue;
        ++files;
        IbisDocument doc;
        ASSERT_TRUE(ImportIbisCommand(entry.path().string(), doc)) << entry.path();
        Open();
        // Power pins pulse and carry their names.
        const IbisState& s = Ibis();
        w.ComboFamily->SetItemIndex(1);
        const std::string name = entry.path().stem().string();
        Frame("");
        const QImage f = Frame("view3d_" + name);
        const int drawn = Count(f, [](QRgb p) { return !White(p); });
        EXPECT_GT(drawn, 2000) << name;  // body, pins and lines on the white background
        EXPECT_TRUE(White(f.pixel(2, 2))) << name;
        EXPECT_GT(s.PinCount, 0) << name;
        w.Hide();
    }
    EXPECT_GE(files, 5);
}

TEST_F(View3dGL, FirstFrameIsClearedBlackLaterOnesWhite) {
    SetUpGrid();
    // Each frame's corner read back right after it is drawn.
    std::vector<QRgb> corners;
    const plat::NotifyEvent paint = w.View->OnPaint;
    w.View->OnPaint = [&] {
        paint();
        GLubyte p[4] = {0, 0, 0, 0};
        glReadPixels(2, 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        corners.push_back(qRgb(p[0], p[1], p[2]));
    };
    Open();
    Frame("");
    ASSERT_GE(corners.size(), 2u);
    EXPECT_TRUE(Black(corners[0])) << std::hex << corners[0];
    EXPECT_TRUE(White(corners[1])) << std::hex << corners[1];
}

TEST_F(View3dGL, LocatedPinIsPurpleAndLabelsAreDrawn) {
    SetUpGrid();
    View3d().RotationX = 90;  // looking straight down
    Open();
    Frame("");
    EXPECT_EQ(Count(Frame(""), Purple), 0);
    testkit::SelectComboItem(w.ComboPins, 5);
    w.AssignColorToPins();
    const QImage located = Frame("view3d_located");
    EXPECT_GT(Count(located, Purple), 20);

    // A typed name prefix labels its pins in red letters: S1 and S10 .. S16.
    const int redBefore = Count(located, Reddish);
    w.ComboFamily->SetText("S1");
    const QImage labelled = Frame("view3d_labelled");
    EXPECT_EQ(w.LabelSelect->Caption(), "Select pins (8)");
    EXPECT_GT(Count(labelled, Reddish), redBefore + 10);
}

TEST_F(View3dGL, OneQuadricPerFrame) {
    SetUpGrid();
    Open();
    const View3dQuadricTally before = View3dQuadrics();
    Frame("");
    Frame("");
    EXPECT_EQ(View3dQuadrics().created - before.created, 2);
    EXPECT_EQ(View3dQuadrics().deleted - before.deleted, 2);
}

TEST_F(View3dGL, TimerFramesDrawOnlyIntoTheViewersOwnContext) {
    SetUpGrid();
    Open();
    plat::GLView other(nullptr, "other");
    other.resize(100, 100);
    other.OnPaint = [] {
        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    };
    other.show();
    QApplication::processEvents();
    ASSERT_TRUE(other.MakeCurrent());
    QOpenGLContext* current = QOpenGLContext::currentContext();
    for (int i = 0; i < 3; ++i) w.Timer3dTimer();
    QApplication::processEvents();
    ASSERT_TRUE(other.MakeCurrent());
    EXPECT_EQ(QOpenGLContext::currentContext(), current);
    GLubyte pixel[4] = {0, 0, 0, 0};
    glReadPixels(50, 50, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[1], 0);
    other.DoneCurrent();
    EXPECT_GE(View3d().FramesDrawn, 2);
}

}  // namespace
