// The OpenGL view on a real (virtual) X display: fixed-function lighting with
// GLU quadrics, and text from bitmap-font display lists.
#include "platform/glview.h"

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstring>
#include <string>

using namespace plat;

namespace {

// A 200 by 200 window whose only content is the GL view, placed to fill it, so image pixel (100,
// 100) is the view's centre.
struct ShownView {
    QWidget window;
    GLView* view;
    ShownView() {
        window.resize(200, 200);
        view = new GLView(&window, "View3d");
        view->setGeometry(0, 0, 200, 200);
    }
    // Processing events after show lets the view's init, resize and paint callbacks run before the
    // frame is grabbed; converting to RGB32 gives pixels whose low 24 bits are the colour.
    QImage Show() {
        window.show();
        QApplication::processEvents();
        return view->GrabFrame().convertToFormat(QImage::Format_RGB32);
    }
};

// Sum of the three channels, from 0 to 765.
int Brightness(QRgb p) { return qRed(p) + qGreen(p) + qBlue(p); }

}  // namespace

TEST(GLViewRender, LitSphereIsShadedFromTheLightSide) {
    // Fails rather than skips when GL is missing, naming the Qt platform in use.
    ASSERT_TRUE(OpenGLAvailable()) << QGuiApplication::platformName().toStdString();
    ShownView s;
    bool inited = false;
    int resizedTo = 0;
    s.view->OnInit = [&] { inited = true; };
    s.view->OnResize = [&](int w, int) { resizedTo = w; };
    s.view->OnPaint = [] {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // With a near plane at 0.2 and a half-width of 0.1, the view at distance 4 spans 2 units
        // each side of centre, so the unit sphere covers the middle 100 of the 200 pixels and both
        // test points, 35 pixels off centre, fall on it.
        glFrustum(-0.1, 0.1, -0.1, 0.1, 0.2, 100);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glShadeModel(GL_SMOOTH);
        // A w of 0 makes the light directional, shining along this vector with no falloff.
        const GLfloat light[] = {-4, 4, 4, 0};  // from the upper left, in front
        glLightfv(GL_LIGHT0, GL_POSITION, light);
        const GLfloat red[] = {0.9f, 0.1f, 0.1f, 1}, ambient[] = {0.1f, 0.0f, 0.0f, 1};
        glMaterialfv(GL_FRONT, GL_DIFFUSE, red);
        glMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
        glTranslatef(0, 0, -4);
        GLUquadric* q = gluNewQuadric();
        gluSphere(q, 1.0, 32, 32);
        // The quadric is made and freed within each paint, so repeated paints keep none alive.
        gluDeleteQuadric(q);
    };
    const QImage frame = s.Show();
    ASSERT_FALSE(frame.isNull());
    EXPECT_TRUE(inited);
    // OnResize receives the view's width of 200.
    EXPECT_EQ(resizedTo, 200);
    frame.save(QStringLiteral(RUDEVI_TEST_OUTPUT "/glview_sphere.png"));
    const QRgb centre = frame.pixel(100, 100), upperLeft = frame.pixel(75, 75), lowerRight = frame.pixel(125, 125);
    EXPECT_GT(qRed(centre), 60);
    EXPECT_LT(qGreen(centre), qRed(centre) / 2);
    EXPECT_GT(Brightness(upperLeft), Brightness(lowerRight) + 30);  // shaded, not flat
    EXPECT_EQ(frame.pixel(5, 5) & 0xFFFFFF, 0u);                     // background untouched
}

TEST(GLViewRender, BitmapFontListsPrintText) {
    ShownView s;
    GLuint base = 0;
    bool built = false;
    s.view->OnInit = [&] {
        // Reserves 96 consecutive list names, one for each character code from 32 to 127, which
        // UseFontBitmaps then fills.
        base = glGenLists(96);
        built = UseFontBitmaps("Arial Narrow", 16, fsBold, 32, 96, base);
    };
    s.view->OnPaint = [&] {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, 200, 0, 200, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_LIGHTING);
        glColor3f(1, 1, 0);
        glRasterPos2i(20, 100);  // 100 pixels up from the bottom
        const char* text = "Pin 1 VDD";
        // Offsetting the base by 32 makes each byte c of the text call list base + c - 32, the
        // glyph built for character c.
        glListBase(base - 32);
        glCallLists(static_cast<GLsizei>(std::strlen(text)), GL_UNSIGNED_BYTE, text);
    };
    const QImage frame = s.Show();
    ASSERT_TRUE(built);
    // Releasing the context makes a further font build fail; MakeCurrent then restores the
    // context.
    s.view->DoneCurrent();
    EXPECT_FALSE(UseFontBitmaps("Arial", 16, 0, 32, 96, base)) << "no current context";
    EXPECT_TRUE(s.view->MakeCurrent());
    frame.save(QStringLiteral(RUDEVI_TEST_OUTPUT "/glview_text.png"));
    // Yellow pixels around the raster position, within one line of text, and
    // spread over a text's width.
    int yellow = 0, left = 200, right = 0, top = 200, bottom = 0;
    // Only exact yellow counts, so blended edge pixels of the glyphs are ignored.
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            if ((frame.pixel(x, y) & 0xFFFFFF) == 0xFFFF00) {
                ++yellow;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    EXPECT_GT(yellow, 40);
    // Allows one pixel of glyph bearing to the left of the raster x of 20.
    EXPECT_GE(left, 19);
    EXPECT_GT(right - left, 40);
    EXPECT_LE(bottom - top, 16);
    // glOrtho puts y 0 at the bottom of the 200-pixel view, so raster y 100 is image row 100:
    // glyphs rise up to 16 rows above that baseline and descend at most 5 rows below it.
    EXPECT_GE(top, 100 - 16);
    EXPECT_LE(bottom, 100 + 5);
}
