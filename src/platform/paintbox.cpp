#include "platform/paintbox.h"

#include "platform/guard.h"

#include <QImage>
#include <QPainter>
#include <QResizeEvent>

namespace plat {

PaintBox::PaintBox(QWidget* parent, const std::string& name) : Control<QWidget>(parent, name) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    picture_.Canvas().OnChange = [this] {
        if (!painting_) update();
    };
    // The picture takes its size when it is first drawn on, read or shown, not
    // while a hidden window is built.
    picture_.Canvas().OnPrepare = [this] { FitPicture(); };
}

PaintBox::~PaintBox() = default;

QSize PaintBox::sizeHint() const { return {100, 100}; }

void PaintBox::FitPicture() {
    if (picture_.Width() == width() && picture_.Height() == height()) return;
    picture_.SetSize(width(), height(), color_);
    needsPaint_ = true;
}

plat::Canvas& PaintBox::Canvas() { return picture_.Canvas(); }

plat::Bitmap& PaintBox::Picture() {
    FitPicture();
    // A box never shown whose drawing waits for its first paint draws now.
    if (!shown_ && needsPaint_ && clearFirst_ && OnPaint && !painting_) RunOnPaint();
    return picture_;
}

void PaintBox::SetColor(TColor c) {
    if (c == color_) return;
    color_ = c;
    if (shown_) {
        Invalidate();
    } else {
        // Not on the screen yet: nothing to repaint, and what code draws from
        // now until the first show stays.
        picture_.Fill(c);
    }
}

void PaintBox::RunOnPaint() {
    needsPaint_ = false;
    if (clearFirst_) picture_.Fill(color_);
    clearFirst_ = false;
    plat::Canvas& c = picture_.Canvas();
    c.Brush.Color = color_;
    c.Brush.Style = bsSolid;
    if (!OnPaint) return;
    painting_ = true;
    Guard(OnPaint);
    painting_ = false;
}

void PaintBox::Invalidate() {
    needsPaint_ = true;
    clearFirst_ = true;
    update();
}

void PaintBox::Repaint() {
    if (!shown_ && !isVisible() && OnPaint && !HasPicture()) {
        // Hidden and never shown: the picture is made at the first paint (or
        // when it is read), not now.
        Invalidate();
        return;
    }
    FitPicture();
    clearFirst_ = true;
    RunOnPaint();
    update();
}

void PaintBox::paintEvent(QPaintEvent*) {
    shown_ = true;
    FitPicture();
    if (needsPaint_) RunOnPaint();
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, picture_.Image());
}

void PaintBox::resizeEvent(QResizeEvent* e) {
    // A picture already made follows the size; none is made for a box never used.
    if (picture_.Width() > 0 || picture_.Height() > 0) FitPicture();
    QWidget::resizeEvent(e);
}

}  // namespace plat
