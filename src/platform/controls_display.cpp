// The controls that only show: labels, bevels, shapes, status bars and images.
#include "platform/controls.h"

#include "platform/controls_text_align.h"
#include "util/errors.h"
#include "util/file_io.h"

#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QTextLayout>
#include <qdrawutil.h>
#include <algorithm>

namespace plat {

// ---- Label ---------------------------------------------------------------

Label::Label(QWidget* parent, const std::string& name, const std::string& caption) : Control(parent, name) {
    // Goes through SetCaption so that the first caption follows the same auto-size rule as later
    // ones.
    SetCaption(caption);
}

void Label::SetCaption(const std::string& c) {
    setText(ToQ(c));
    // With auto-size off the label keeps its size, and a longer text is clipped or wrapped by the
    // widget.
    if (autoSize_) adjustSize();
}

void Label::SetAutoSize(bool a) {
    autoSize_ = a;
    // Turning auto-size on fits the current text at once; turning it off leaves the present size
    // as it is.
    if (a) adjustSize();
}

void Label::SetAlignment(TextAlign a) { setAlignment(QtAlign(a)); }

void Label::SetWordWrap(bool w) { setWordWrap(w); }

// ---- Bevel, Shape --------------------------------------------------------

Bevel::Bevel(QWidget* parent, const std::string& name) : Control(parent, name) {}

void Bevel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Lowered swaps the two shades, so the outer line of a line shape is dark and the inner one
    // light; raised draws light first.
    const bool sunken = style_ == BevelCut::Lowered;
    const QColor dark = palette().color(QPalette::Dark), light = palette().color(QPalette::Light);
    const QColor first = sunken ? dark : light, second = sunken ? light : dark;
    const QRect r = rect();
    auto line = [&](int x1, int y1, int x2, int y2, const QColor& c) {
        p.setPen(c);
        p.drawLine(x1, y1, x2, y2);
    };
    switch (shape_) {
    // Box and Frame leave the shading to Qt's draw helpers with a one-pixel line; sunken picks the
    // inward look.
    case BevelShape::Box: qDrawShadePanel(&p, r, palette(), sunken, 1); break;
    case BevelShape::Frame:
        qDrawShadeRect(&p, r, palette(), sunken, 1, 0);
        break;
    // Each line shape draws two one-pixel lines on its edge, the outer in first and the inner in
    // second. On a 100x20 bevel, TopLine uses rows 0 and 1 from x 0 to 99, and BottomLine uses
    // rows 18 and 19.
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
    // Spacer takes up room but draws nothing.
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
    // A negative width becomes 0, which paintEvent draws with no pen at all.
    penWidth_ = std::max(0, width);
    update();
}

void Shape::SetBrush(TColor color, bool clear) {
    brushColor_ = color;
    // A clear brush draws the outline only; the colour is kept for when clear is turned off again.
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
    // The square shapes use the largest centred square: a 100x60 control gives QRect(20, 0, 60,
    // 60).
    if (shape_ == ShapeType::Square || shape_ == ShapeType::RoundSquare || shape_ == ShapeType::Circle) {
        const int side = std::min(r.width(), r.height());
        r = QRect(r.x() + (r.width() - side) / 2, r.y() + (r.height() - side) / 2, side, side);
    }
    // The pen is centred on the outline, so the rectangle moves in by half the pen width, and by
    // one more pixel at the right and bottom. With pen 4 the 60-pixel square above becomes x 22 to
    // 76, 55 pixels wide.
    const int half = penWidth_ / 2;
    r.adjust(half, half, -half - 1, -half - 1);
    switch (shape_) {
    case ShapeType::Ellipse:
    case ShapeType::Circle: p.drawEllipse(r); break;
    case ShapeType::RoundRect:
    case ShapeType::RoundSquare: {
        // The corner radius is a quarter of the shorter inset side, in pixels: 13 for the 55-pixel
        // square.
        const int radius = std::min(r.width(), r.height()) / 4;
        p.drawRoundedRect(r, radius, radius);
        break;
    }
    // Every other shape type, Square among them, is drawn as a plain rectangle.
    default: p.drawRect(r); break;
    }
}

// ---- StatusBar -----------------------------------------------------------

StatusBar::StatusBar(QWidget* parent, const std::string& name) : Control(parent, name) {
    // The default height is 19, and the bar docks to its parent's bottom edge.
    resize(200, 19);
    plat::SetAlign(this, Align::Bottom);
}

int StatusBar::AddPanel(int width, const std::string& text) {
    panels_.push_back({width, text});
    // New text may need more lines, so the bar is fitted again before it repaints; the returned
    // index is that of the new panel.
    Fit();
    update();
    return PanelCount() - 1;
}

std::string StatusBar::PanelText(int i) const {
    // An index out of range reads as an empty text; the setters below ignore it.
    return (i >= 0 && i < PanelCount()) ? panels_[static_cast<size_t>(i)].text : std::string();
}

void StatusBar::SetPanelText(int i, const std::string& t) {
    if (i < 0 || i >= PanelCount()) return;
    panels_[static_cast<size_t>(i)].text = t;
    Fit();
    update();
}

int StatusBar::PanelWidth(int i) const {
    // A panel out of range reads as width 0.
    return (i >= 0 && i < PanelCount()) ? panels_[static_cast<size_t>(i)].width : 0;
}

void StatusBar::SetPanelWidth(int i, int w) {
    if (i < 0 || i >= PanelCount()) return;
    panels_[static_cast<size_t>(i)].width = w;
    Fit();
    update();
}

void StatusBar::SetSimplePanel(bool s) {
    // Simple mode shows simpleText_ across the whole bar; the panels are kept for when it is
    // turned off.
    simple_ = s;
    Fit();
    update();
}

void StatusBar::SetSimpleText(const std::string& t) {
    simpleText_ = t;
    Fit();
    update();
}

// Each cell pairs a frame with a pointer into panels_ or simpleText_, so a cell list holds only
// until panels_ changes. For width 300 and panel widths 100, 250 and 50, the cells start at x 0,
// 100 and 300 with widths 98, 198 and 0, because each frame leaves a two-pixel gap.
std::vector<StatusBar::Cell> StatusBar::Cells() const {
    // Simple mode, or a bar with no panels, gives one cell over the whole bar below a two-pixel
    // top margin.
    if (simple_ || panels_.empty()) return {{rect().adjusted(0, 2, 0, 0), &simpleText_}};
    std::vector<Cell> cells;
    int x = 0;
    for (size_t i = 0; i < panels_.size(); ++i) {
        // The last panel reaches the right edge; none goes past it.
        const int rest = std::max(width() - x, 0);
        const int w = i + 1 == panels_.size() ? rest : std::min(panels_[i].width, rest);
        cells.push_back({QRect(x, 2, std::max(w - 2, 0), height() - 2), &panels_[i].text});
        x += w;
    }
    return cells;
}

QStringList StatusBar::Lines(const QRect& frame, const std::string& text) const {
    // Three pixels are kept free on each side, the same inset that paintEvent uses for the text.
    const int w = frame.width() - 6;
    const QString q = ToQ(text);
    // A cell narrower than 20 pixels, or a text that fits, gives one line unchanged.
    if (w < 20 || fontMetrics().horizontalAdvance(q) <= w) return {q};
    // Between words where it can, anywhere in a word longer than the cell.
    QTextLayout layout(q, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(w);
        // Only each line's text range is used, trimmed of the spaces left at the wrap points; the
        // layout positions are not needed.
        lines << q.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    // Past kMostLines lines, the first kMostLines - 1 are kept, and the rest are joined with
    // spaces and elided into the last line.
    if (lines.size() > kMostLines) {
        const QString rest = QStringList(lines.mid(kMostLines - 1)).join(' ');
        lines = lines.mid(0, kMostLines - 1);
        lines << fontMetrics().elidedText(rest, Qt::ElideRight, w);
    }
    return lines;
}

void StatusBar::Fit() {
    // givenHeight_ is the height set from outside, and fittedHeight_ the height Fit last chose. A
    // height that differs from the fitted one came from outside, so it becomes the new given
    // height.
    if (givenHeight_ < 0 || height() != fittedHeight_) givenHeight_ = height();
    qsizetype most = 1;
    for (const Cell& c : Cells()) most = std::max(most, Lines(c.frame, *c.text).size());
    // One line everywhere returns the bar to its given height. More lines need lineSpacing per
    // line plus 8, and never less than the given height: with spacing 16 and 3 lines, a 19-pixel
    // bar grows to 56.
    const int wanted = most == 1 ? givenHeight_
                                 : std::max(givenHeight_, static_cast<int>(most) * fontMetrics().lineSpacing() + 8);
    // Set before SetBounds, so the resizeEvent that SetBounds causes sees the fitted height and
    // keeps givenHeight_.
    fittedHeight_ = wanted;
    if (wanted == height()) return;
    // An aligned bar keeps to its side; one placed by hand keeps its bottom edge.
    const int top = AlignOf(this) == Align::None ? y() + height() - wanted : y();
    SetBounds(x(), top, width(), wanted);
    // Above its neighbours, so that no control placed by hand hides its lines.
    if (wanted > givenHeight_) raise();
    // OnFitted fires only when the height has really changed.
    Fire(OnFitted);
}

void StatusBar::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (height() != fittedHeight_) givenHeight_ = height();
    // A new width may wrap the texts otherwise; the bar is fitted once the
    // layout that resized it is done.
    if (e->size().width() != e->oldSize().width())
        QMetaObject::invokeMethod(this, [bar = QPointer<StatusBar>(this)] {
            if (bar) bar->Fit();
        }, Qt::QueuedConnection);
}

void StatusBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    const int spacing = fontMetrics().lineSpacing();
    for (const Cell& c : Cells()) {
        qDrawShadePanel(&p, c.frame, palette(), true, 1);
        // The text area is inset 3 pixels at the sides and 1 at top and bottom inside the sunken
        // frame.
        const QRect inner = c.frame.adjusted(3, 1, -3, -1);
        const QStringList lines = Lines(c.frame, *c.text);
        p.setPen(palette().color(QPalette::WindowText));
        // The lines as one block, centred in the cell's height.
        int y = inner.top() + std::max((inner.height() - static_cast<int>(lines.size()) * spacing) / 2, 0);
        for (const QString& line : lines) {
            p.drawText(QRect(inner.left(), y, inner.width(), spacing), Qt::AlignLeft | Qt::AlignVCenter,
                       fontMetrics().elidedText(line, Qt::ElideRight, inner.width()));
            y += spacing;
        }
    }
}

// ---- Image ---------------------------------------------------------------

Image::Image(QWidget* parent, const std::string& name) : Control(parent, name) {}

void Image::SetPicture(const QImage& image) {
    // The widget repaints with the new picture at once.
    image_ = image;
    update();
}

void Image::LoadFromFile(const std::string& path) {
    // A missing file throws code 2, and a file QImage cannot read throws code 5; in both cases the
    // current picture stays.
    if (!FileExists(path)) throw InOutError(2, path);
    QImage image;
    if (!image.load(ToQ(path))) throw InOutError(5, path);
    SetPicture(image);
}

void Image::paintEvent(QPaintEvent*) {
    // With no picture the widget paints nothing, not even a background.
    if (image_.isNull()) return;
    QPainter p(this);
    QRect target(QPoint(0, 0), image_.size());
    // Without Stretch the image is drawn at its own size from the top-left corner, and Stretch
    // fills the whole widget.
    if (Stretch) {
        target = rect();
        if (Proportional) {
            // Proportional scales to fit while keeping the aspect ratio, enlarging small images
            // too: a 200x100 image in a 100x100 control becomes 100x50.
            QSize s = image_.size().scaled(size(), Qt::KeepAspectRatio);
            target = QRect(QPoint(0, 0), s);
        }
    }
    // Center moves the target to the middle: the 100x50 image above then starts at y 25.
    if (Center) target.moveCenter(rect().center());
    p.drawImage(target, image_);
}

}  // namespace plat
