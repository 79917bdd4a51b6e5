#pragma once
// An OpenGL 1.1 view: fixed-function OpenGL and GLU (lights, materials,
// quadrics, display lists) drawn by handlers in a compatibility context. Where
// the platform has no OpenGL (Qt's offscreen platform) the control shows a
// plain placeholder and never calls the handlers. The mouse events are those of
// every control (control.h).
#include "platform/canvas.h"
#include "platform/control.h"
#include "util/types.h"

#include <QWidget>

#include <functional>
#include <string>

class QLabel;
class QOpenGLWidget;

namespace plat {

class GLView : public Control<QWidget> {
    Q_OBJECT
public:
    explicit GLView(QWidget* parent, const std::string& name = {});
    ~GLView() override;

    // The context is ready (once); build display lists and set the state here.
    NotifyEvent OnInit;
    // The drawing surface has a new size in pixels (the viewport is already set).
    std::function<void(int width, int height)> OnResize;
    // Draws the frame: all OpenGL calls of a frame go here.
    NotifyEvent OnPaint;

    // False when the placeholder stands in for the OpenGL surface. The surface
    // (or the placeholder) is made when the view is first shown or asked for it.
    bool Available() const;
    // OnPaint runs again from the event loop.
    void Redraw();
    // Makes the view's context current outside the handlers; false when there is none yet.
    bool MakeCurrent();
    void DoneCurrent();
    // The frame as rendered (runs OnPaint); a null image without OpenGL.
    QImage GrabFrame();
    QOpenGLWidget* Surface() const;

    // The pixel format asked for, before the view is first shown: colour bits
    // (red, green and blue together), depth bits, double buffering. A context
    // that cannot be made reports "ChoosePixelFormat failed.", one made with
    // fewer colour or depth bits "SetPixelFormat failed.": once, in an error
    // box shown after the paint; the view draws on with what it got.
    void SetPixelFormat(int colorBits, int depthBits);
    // The failure text found, empty when the context is as asked.
    const std::string& PixelFormatFailure() const { return formatFailure_; }

    QSize sizeHint() const override;

    // The context's format against the one asked for (called when the context is ready).
    void CheckPixelFormat();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* e) override;

private:
    void Realise() const;
    void ApplyPixelFormat();
    void ReportPixelFormat(const std::string& text);
    int colorBits_ = 0, depthBits_ = 0;
    std::string formatFailure_;
    mutable bool realised_ = false;
    mutable QOpenGLWidget* surface_ = nullptr;
    mutable QLabel* placeholder_ = nullptr;
};

// True when OpenGL views can be created on this platform. The first call probes
// (it makes an OpenGL context, which loads the driver).
bool OpenGLAvailable();
// Whether that probe has run in this process.
bool OpenGLProbed();

// Like the classic bitmap-font lists: for the characters first .. first+count-1
// (Latin-1 codes), list listBase + i draws glyph i with glBitmap at the current
// raster position and advances it by the glyph's width, so glListBase(listBase -
// first) and glCallLists of a text print that text. height > 0 is the cell
// height in pixels, height < 0 the character height. Needs a current context;
// returns false without one.
bool UseFontBitmaps(const std::string& fontName, int height, TFontStyles style, int first, int count,
                    unsigned listBase);

}  // namespace plat
