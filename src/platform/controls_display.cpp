// The controls that only show: labels, bevels, shapes, status bars and images.
#include "platform/controls.h"

#include "platform/controls_text_align.h"
#include "util/errors.h"
#include "util/file_io.h"

#include <QPainter>
#include <qdrawutil.h>
#include <algorithm>

namespace plat {

// ---- Label ---------------------------------------------------------------

Label::Label(QWidget* parent, const std::string& name, const std::string& caption) : Control(parent, name) {
    SetCaption(caption);
}

void Label::SetCaption(const std::string& c) {
    setText(ToQ(c));
    if (autoSize_) adjustSize();
}

void Label::SetAutoSize(bool a) {
    autoSize_ = a;
    if (a) adjustSize();
}

void Label::SetAlignment(TextAlign a) { setAlignment(QtAlign(a)); }

void Label::SetWordWrap(bool w) { setWordWrap(w); }

// ---- Bevel, Shape --------------------------------------------------------

Bevel::Bevel(QWidget* parent, const std::string& name) : Control(parent, name) {}

void Bevel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const bool sunken = style_ == BevelCut::Lowered;
    const QColor dark = palette().color(QPalette::Dark), light = palette().color(QPalette::Light);
    const QColor first = sunken ? dark : light, second = sunken ? light : dark;
    const QRect r = rect();
    auto line = [&](int x1, int y1, int x2, int y2, const QColor& c) {
        p.setPen(c);
        p.drawLine(x1, y1, x2, y2);
    };
    switch (shape_) {
    case BevelShape::Box: qDrawShadePanel(&p, r, palette(), sunken, 1); break;
    case BevelShape::Frame:
        qDrawShadeRect(&p, r, palette(), sunken, 1, 0);
        break;
    case BevelShape::TopLine:
        line(0, 0, r.right(), 0, first);
        line(0, 1, r.right(), 1, second);
        break;
    case BevelShape::BottomLine:
        line(0, r.bottom() - 1, r.right(), r.bottom() - 1, first);
        line(0, r.bottom(), r.right(), r.bottom(), second);
        break;
    case BevelShape::LeftLine:
        line(0, 0, 0, r.bottom(), first);
        line(1, 0, 1, r.bottom(), second);
        break;
    case BevelShape::RightLine:
        line(r.right() - 1, 0, r.right() - 1, r.bottom(), first);
        line(r.right(), 0, r.right(), r.bottom(), second);
        break;
    case BevelShape::Spacer: break;
    }
}

Shape::Shape(QWidget* parent, const std::string& name) : Control(parent, name) {}

void Shape::SetShape(ShapeType s) {
    shape_ = s;
    update();
}

void Shape::SetPen(TColor color, int width) {
    penColor_ = color;
    penWidth_ = std::max(0, width);
    update();
}

void Shape::SetBrush(TColor color, bool clear) {
    brushColor_ = color;
    brushClear_ = clear;
    update();
}

void Shape::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (penWidth_ > 0) {
        QPen pen(ToQColor(penColor_), penWidth_);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
    } else {
        p.setPen(Qt::NoPen);
    }
    p.setBrush(brushClear_ ? QBrush(Qt::NoBrush) : QBrush(ToQColor(brushColor_)));
    QRect r = rect();
    if (shape_ == ShapeType::Square || shape_ == ShapeType::RoundSquare || shape_ == ShapeType::Circle) {
        const int side = std::min(r.width(), r.height());
        r = QRect(r.x() + (r.width() - side) / 2, r.y() + (r.height() - side) / 2, side, side);
    }
    const int half = penWidth_ / 2;
    r.adjust(half, half, -half - 1, -half - 1);
    switch (shape_) {
    case ShapeType::Ellipse:
    case ShapeType::Circle: p.drawEllipse(r); break;
    case ShapeType::RoundRect:
    case ShapeType::RoundSquare: {
        const int radius = std::min(r.width(), r.height()) / 4;
        p.drawRoundedRect(r, radius, radius);
        break;
    }
    default: p.drawRect(r); break;
    }
}

// ---- StatusBar -----------------------------------------------------------

StatusBar::StatusBar(QWidget* parent, const std::string& name) : Control(parent, name) {
    resize(200, 19);
    plat::SetAlign(this, Align::Bottom);
}

int StatusBar::AddPanel(int width, const std::string& text) {
    panels_.push_back({width, text});
    update();
    return PanelCount() - 1;
}

std::string StatusBar::PanelText(int i) const {
    return (i >= 0 && i < PanelCount()) ? panels_[static_cast<size_t>(i)].text : std::string();
}

void StatusBar::SetPanelText(int i, const std::string& t) {
    if (i < 0 || i >= PanelCount()) return;
    panels_[static_cast<size_t>(i)].text = t;
    update();
}

int StatusBar::PanelWidth(int i) const {
    return (i >= 0 && i < PanelCount()) ? panels_[static_cast<size_t>(i)].width : 0;
}

void StatusBar::SetPanelWidth(int i, int w) {
    if (i < 0 || i >= PanelCount()) return;
    panels_[static_cast<size_t>(i)].width = w;
    update();
}

void StatusBar::SetSimplePanel(bool s) {
    simple_ = s;
    update();
}

void StatusBar::SetSimpleText(const std::string& t) {
    simpleText_ = t;
    update();
}

void StatusBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    p.setPen(palette().color(QPalette::WindowText));
    auto cell = [&](const QRect& r, const std::string& text) {
        qDrawShadePanel(&p, r, palette(), true, 1);
        const QRect inner = r.adjusted(3, 1, -3, -1);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter,
                   fontMetrics().elidedText(ToQ(text), Qt::ElideRight, inner.width()));
    };
    if (simple_ || panels_.empty()) {
        cell(rect().adjusted(0, 2, 0, 0), simpleText_);
        return;
    }
    int x = 0;
    for (size_t i = 0; i < panels_.size(); ++i) {
        // The last panel reaches the right edge.
        const int w = i + 1 == panels_.size() ? std::max(width() - x, 0) : panels_[i].width;
        cell(QRect(x, 2, w - 2, height() - 2), panels_[i].text);
        x += w;
    }
}

// ---- Image ---------------------------------------------------------------

Image::Image(QWidget* parent, const std::string& name) : Control(parent, name) {}

void Image::SetPicture(const QImage& image) {
    image_ = image;
    update();
}

void Image::LoadFromFile(const std::string& path) {
    if (!FileExists(path)) throw InOutError(2, path);
    QImage image;
    if (!image.load(ToQ(path))) throw InOutError(5, path);
    SetPicture(image);
}

void Image::paintEvent(QPaintEvent*) {
    if (image_.isNull()) return;
    QPainter p(this);
    QRect target(QPoint(0, 0), image_.size());
    if (Stretch) {
        target = rect();
        if (Proportional) {
            QSize s = image_.size().scaled(size(), Qt::KeepAspectRatio);
            target = QRect(QPoint(0, 0), s);
        }
    }
    if (Center) target.moveCenter(rect().center());
    p.drawImage(target, image_);
}

}  // namespace plat
