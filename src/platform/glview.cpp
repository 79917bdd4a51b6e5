/*
 * Hosts fixed-function OpenGL drawing in a control. On its first show or first query, a GLView
 * builds either a QOpenGLWidget surface, which passes its initialise, resize and paint steps to
 * the view's handlers under Guard, or a centred label when no OpenGL context can be made. The
 * platform probe runs once per process and its answer is cached. A requested pixel format is
 * applied before the surface has a context and checked once the context exists; the first
 * shortfall is shown in a box posted to the event loop. UseFontBitmaps turns Qt glyphs into
 * display lists for text.
 */
#include "platform/glview.h"

#include "platform/dialogs.h"
#include "platform/guard.h"
#include "util/ui_port.h"

#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QPainter>
#include <QShowEvent>
#include <QSurfaceFormat>
#include <QTimer>
#include <QVBoxLayout>

#include <GL/gl.h>

#include <vector>

namespace plat {

namespace {

// The surface that OpenGL draws on; it hands every step to the view's handlers.
class GLSurface : public QOpenGLWidget {
public:
    // ApplyPixelFormat starts from this format and replaces its channel and depth sizes, so a
    // request of 0 depth bits drops the 24 asked for here.
    explicit GLSurface(GLView* view) : QOpenGLWidget(view), view_(view) {
        QSurfaceFormat fmt;
        fmt.setVersion(2, 1);
        fmt.setProfile(QSurfaceFormat::CompatibilityProfile);
        fmt.setDepthBufferSize(24);
        fmt.setRenderableType(QSurfaceFormat::OpenGL);
        setFormat(fmt);
        // The view receives the mouse.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    // The format check runs before OnInit, so a shortfall is recorded before any lists are built.
    // An exception from OnInit is shown by Guard and the surface goes on.
    void initializeGL() override {
        view_->CheckPixelFormat();
        if (view_->OnInit) Guard(view_->OnInit);
    }
    void resizeGL(int w, int h) override {
        if (view_->OnResize) Guard([&] { view_->OnResize(w, h); });
    }
    void paintGL() override {
        if (view_->OnPaint) Guard(view_->OnPaint);
    }

private:
    GLView* view_;
};

}  // namespace

namespace {
bool probed = false;
}  // namespace

bool OpenGLProbed() { return probed; }

bool OpenGLAvailable() {
    // The static's initialiser runs the probe once. Later calls from any view return the cached
    // answer, and probed stays true from then on.
    static const bool available = [] {
        probed = true;
        const QString platform = QGuiApplication::platformName();
        // Qt's offscreen and minimal platforms cannot show an OpenGL widget.
        if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return false;
        QOpenGLContext probe;
        QSurfaceFormat fmt;
        fmt.setVersion(2, 1);
        fmt.setProfile(QSurfaceFormat::CompatibilityProfile);
        probe.setFormat(fmt);
        return probe.create();
    }();
    return available;
}

GLView::GLView(QWidget* parent, const std::string& name) : Control<QWidget>(parent, name) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

// Const so that the const accessors can build the children on demand. realised_ is set first, so
// the work happens once whichever path calls it.
void GLView::Realise() const {
    if (realised_) return;
    realised_ = true;
    // Probing OpenGL makes a context and loads the driver: only once a view is
    // shown or asked about its surface, never while a hidden window is built.
    auto* self = const_cast<GLView*>(this);
    if (OpenGLAvailable()) {
        surface_ = new GLSurface(self);
        surface_->setMouseTracking(true);
        self->layout()->addWidget(surface_);
        // With both counts still zero, the surface keeps the constructor's format and no event
        // filter is installed, so the first-paint check never runs.
        if (colorBits_ > 0 || depthBits_ > 0) self->ApplyPixelFormat();
    } else {
        placeholder_ = new QLabel(QStringLiteral("OpenGL view not available"), self);
        placeholder_->setAlignment(Qt::AlignCenter);
        placeholder_->setAttribute(Qt::WA_TransparentForMouseEvents);
        self->layout()->addWidget(placeholder_);
    }
    if (isVisible()) {
        if (surface_) surface_->show();
        if (placeholder_) placeholder_->show();
    }
}

void GLView::showEvent(QShowEvent* e) {
    Realise();
    Control<QWidget>::showEvent(e);
}

bool GLView::Available() const {
    Realise();
    return surface_ != nullptr;
}

QOpenGLWidget* GLView::Surface() const {
    Realise();
    return surface_;
}

GLView::~GLView() = default;

QSize GLView::sizeHint() const { return {200, 200}; }

void GLView::Redraw() {
    // A view not yet shown draws when it is shown.
    if (surface_) surface_->update();
}

// Can return false even after Realise: the surface gets its context only when it is first
// initialised, so a view never shown has none.
bool GLView::MakeCurrent() {
    Realise();
    if (!surface_ || !surface_->context()) return false;
    surface_->makeCurrent();
    return true;
}

void GLView::DoneCurrent() {
    if (surface_ && surface_->context()) surface_->doneCurrent();
}

void GLView::SetPixelFormat(int colorBits, int depthBits) {
    colorBits_ = colorBits;
    depthBits_ = depthBits;
    if (surface_) ApplyPixelFormat();
}

// Colour bits are spread over three channels, rounding up: 24 gives 8 each, while 16 gives (16 +
// 2) / 3 = 6 each, 18 in all, which CheckPixelFormat then accepts against 16.
void GLView::ApplyPixelFormat() {
    QSurfaceFormat fmt = surface_->format();
    const int channel = (colorBits_ + 2) / 3;
    fmt.setRedBufferSize(channel);
    fmt.setGreenBufferSize(channel);
    fmt.setBlueBufferSize(channel);
    fmt.setDepthBufferSize(depthBits_);
    fmt.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    surface_->setFormat(fmt);
    surface_->installEventFilter(this);
}

void GLView::CheckPixelFormat() {
    if (!surface_ || !surface_->context() || !surface_->context()->isValid()) {
        ReportPixelFormat("ChoosePixelFormat failed.");
        return;
    }
    const QSurfaceFormat got = surface_->context()->format();
    const int color = got.redBufferSize() + got.greenBufferSize() + got.blueBufferSize();
    if (got.depthBufferSize() < depthBits_ || color < colorBits_) ReportPixelFormat("SetPixelFormat failed.");
}

bool GLView::eventFilter(QObject* watched, QEvent* event) {
    // A context that could not be made never reaches the surface's set-up: after
    // the first paint of the surface, look whether it has one.
    if (watched == surface_ && event->type() == QEvent::Paint && formatFailure_.empty()) {
        surface_->removeEventFilter(this);
        // A zero-time timer lets the paint finish first; isValid then tells whether the surface
        // ever got a context.
        QTimer::singleShot(0, this, [this] {
            if (!surface_->isValid()) CheckPixelFormat();
        });
    }
    return Control<QWidget>::eventFilter(watched, event);
}

// Only the first failure is kept and shown. The text is captured by value, so the later box does
// not read the view.
void GLView::ReportPixelFormat(const std::string& text) {
    if (!formatFailure_.empty()) return;
    formatFailure_ = text;
    // Never from inside the paint: the box waits for the event loop.
    QTimer::singleShot(0, this, [text] { Guard([&] { MessageBox(text, "Error", MB_OK | MB_ICONERROR); }); });
}

QImage GLView::GrabFrame() { return Surface() ? surface_->grabFramebuffer() : QImage(); }

bool UseFontBitmaps(const std::string& fontName, int height, TFontStyles style, int first, int count,
                    unsigned listBase) {
    if (!QOpenGLContext::currentContext() || count <= 0 || first < 0) return false;
    TFont f;
    f.Name = fontName;
    f.Style = style;
    QFont font;
    // A negative height is the font size itself; a positive one is the cell, and 0 means 16. The
    // size then shrinks by one until the line height fits: for a cell of 16 whose font measures 19
    // high at 16, it tries 15, 14 and so on, down to 1.
    if (height < 0) {
        font = MakeQtFont(f, -height);
    } else {
        // The largest character size whose cell fits in the height asked for.
        const int cell = height > 0 ? height : 16;
        int px = cell;
        font = MakeQtFont(f, px);
        while (px > 1 && QFontMetrics(font).height() > cell) font = MakeQtFont(f, --px);
    }
    const QFontMetrics fm(font);
    const int h = std::max(1, fm.height());
    const int descent = fm.descent();

    // The caller's unpack alignment is restored at the end. 1 is needed because bitmap rows are
    // packed into (w + 7) / 8 bytes without padding.
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    std::vector<GLubyte> bits;
    for (int i = 0; i < count; ++i) {
        const QString ch(QChar(static_cast<char16_t>(first + i)));
        const int advance = std::max(0, fm.horizontalAdvance(ch));
        const int w = std::max(1, advance);
        QImage glyph(w, h, QImage::Format_ARGB32);
        glyph.fill(0);
        {
            QPainter p(&glyph);
            p.setFont(font);
            p.setPen(Qt::white);
            // Drawn on a baseline at the ascent; glBitmap's y origin of descent then places that
            // baseline on the raster position.
            p.drawText(QPoint(0, fm.ascent()), ch);
        }
        // glBitmap rows run bottom to top, the leftmost pixel in the high bit.
        const int rowBytes = (w + 7) / 8;
        bits.assign(static_cast<std::size_t>(rowBytes) * h, 0);
        for (int row = 0; row < h; ++row) {
            // A pixel is set at alpha 128 or more; pixel x = 10 of a row sets bit 0x80 >> 2 = 0x20
            // of byte 1.
            const auto* line = reinterpret_cast<const QRgb*>(glyph.constScanLine(h - 1 - row));
            for (int x = 0; x < w; ++x)
                if (qAlpha(line[x]) >= 128) bits[static_cast<std::size_t>(row) * rowBytes + x / 8] |= 0x80 >> (x % 8);
        }
        glNewList(listBase + static_cast<unsigned>(i), GL_COMPILE);
        glBitmap(w, h, 0.0f, static_cast<GLfloat>(descent), static_cast<GLfloat>(advance), 0.0f, bits.data());
        glEndList();
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    return true;
}

}  // namespace plat
