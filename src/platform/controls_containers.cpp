// The controls that hold others: panels, group boxes, scroll boxes, splitters,
// and page controls with their tab sheets.
#include "platform/controls.h"

#include "platform/controls_text_align.h"
#include "util/errors.h"

#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <qdrawutil.h>
#include <algorithm>

namespace plat {

// ---- Panel ---------------------------------------------------------------

Panel::Panel(QWidget* parent, const std::string& name, const std::string& caption)
    : Control(parent, name), caption_(caption) {
    UpdateMargins();
}

void Panel::SetCaption(const std::string& c) {
    caption_ = c;
    update();
}

void Panel::SetBevelOuter(BevelCut b) {
    outer_ = b;
    UpdateMargins();
}

void Panel::SetBevelInner(BevelCut b) {
    inner_ = b;
    UpdateMargins();
}

void Panel::SetBorderWidth(int w) {
    borderWidth_ = std::max(0, w);
    UpdateMargins();
}

void Panel::SetCaptionAlignment(TextAlign a) {
    captionAlign_ = a;
    update();
}

void Panel::UpdateMargins() {
    // The margin equals the width painted: for example a raised outer bevel, border 2 and a
    // lowered inner bevel give 1+2+1 = 4 pixels on each side.
    const int m = (outer_ != BevelCut::None ? 1 : 0) + borderWidth_ + (inner_ != BevelCut::None ? 1 : 0);
    setContentsMargins(m, m, m, m);
    Realign(this);
    update();
}

void Panel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QRect r = rect();
    if (outer_ != BevelCut::None) {
        qDrawShadePanel(&p, r, palette(), outer_ == BevelCut::Lowered, 1);
        r.adjust(1, 1, -1, -1);
    }
    // Painting steps inward in the same order and by the same amounts as UpdateMargins.
    r.adjust(borderWidth_, borderWidth_, -borderWidth_, -borderWidth_);
    if (inner_ != BevelCut::None) {
        qDrawShadePanel(&p, r, palette(), inner_ == BevelCut::Lowered, 1);
        r.adjust(1, 1, -1, -1);
    }
    if (!caption_.empty()) {
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(r.adjusted(2, 0, -2, 0), int(QtAlign(captionAlign_)), ToQ(caption_));
    }
}

// ---- GroupBox ------------------------------------------------------------

namespace {
// The client area of a group box starts below its title.
void SetGroupMargins(QGroupBox* box) {
    // The top margin is the font's line height plus 2, so the client area starts below the title.
    box->setContentsMargins(2, box->fontMetrics().height() + 2, 2, 2);
    Realign(box);
}
}  // namespace

GroupBox::GroupBox(QWidget* parent, const std::string& name, const std::string& caption) : Control(parent, name) {
    setTitle(ToQ(caption));
    SetGroupMargins(this);
}

void GroupBox::changeEvent(QEvent* e) {
    Control::changeEvent(e);
    // The title's height follows the font, so the margins are worked out again when it changes.
    if (e->type() == QEvent::FontChange) SetGroupMargins(this);
}

// ---- ScrollBox -----------------------------------------------------------

ScrollBox::ScrollBox(QWidget* parent, const std::string& name) : Control(parent, name), inner_(new QWidget) {
    setWidget(inner_);
    // The inner area is not sized by the scroll area; UpdateExtent alone sizes it.
    setWidgetResizable(false);
}

void ScrollBox::UpdateExtent() {
    QSize extent(0, 0);
    for (QWidget* w : inner_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Hidden children and aligned children are skipped; aligned ones follow the inner area's
        // size, so they cannot set it.
        if (!WantedVisible(w) || AlignOf(w) != Align::None) continue;
        // QRect::right() is inclusive: a child at x 10 with width 50 has right() 59 and needs an
        // extent of 60.
        extent = extent.expandedTo(QSize(w->geometry().right() + 1, w->geometry().bottom() + 1));
    }
    // SetWidth triggers resizeEvent, which calls back here; widening_ stops that nested call from
    // resizing again.
    if (narrowWidth_ >= 0 && !widening_) {
        const bool scrolls = extent.height() > height() - 2 * frameWidth();
        // For example a narrow width of 200 and a 16-pixel scroll bar ask for 216 while the
        // children reach below the box.
        const int wanted = narrowWidth_ + (scrolls ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) : 0);
        if (width() != wanted) {
            widening_ = true;
            SetWidth(wanted);
            widening_ = false;
        }
    }
    // The inner area is never smaller than the viewport, so aligned children still fill the
    // visible part.
    inner_->resize(viewport()->size().expandedTo(extent));
    Realign(inner_);
}

void ScrollBox::SetVerticalOnly() {
    // The present width is taken as the width without a bar, so the box needs its final width
    // before this call.
    narrowWidth_ = width();
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    UpdateExtent();
}

void ScrollBox::resizeEvent(QResizeEvent* e) {
    Control::resizeEvent(e);
    UpdateExtent();
}

// ---- Splitter ------------------------------------------------------------

Splitter::Splitter(QWidget* parent, const std::string& name) : Control(parent, name) {
    resize(3, 100);
    plat::SetAlign(this, Align::Left);
}

// Finds the visible sibling with the same alignment whose near edge touches the splitter; for a
// left splitter that is the one whose x plus width equals the splitter's x.
QWidget* Splitter::Neighbour() const {
    const Align a = AlignOf(this);
    if (!parentWidget()) return nullptr;
    for (QWidget* w : parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w == this || AlignOf(w) != a || !WantedVisible(w)) continue;
        const QRect g = w->geometry();
        switch (a) {
        case Align::Left: if (g.x() + g.width() == x()) return w; break;
        case Align::Right: if (g.x() == x() + width()) return w; break;
        case Align::Top: if (g.y() + g.height() == y()) return w; break;
        case Align::Bottom: if (g.y() == y() + height()) return w; break;
        default: break;
        }
    }
    return nullptr;
}

void Splitter::mousePressEvent(QMouseEvent* e) {
    Control::mousePressEvent(e);
    // Only the left button starts a drag, and only when a neighbour is found.
    dragged_ = e->button() == Qt::LeftButton ? Neighbour() : nullptr;
    if (!dragged_) return;
    // Global positions keep the delta steady while re-aligning moves the splitter under the mouse.
    startPos_ = e->globalPosition().toPoint();
    const Align a = AlignOf(this);
    startSize_ = (a == Align::Left || a == Align::Right) ? dragged_->width() : dragged_->height();
}

void Splitter::mouseMoveEvent(QMouseEvent* e) {
    const Align a = AlignOf(this);
    const bool horizontal = a == Align::Left || a == Align::Right;
    setCursor(horizontal ? Qt::SplitHCursor : Qt::SplitVCursor);
    Control::mouseMoveEvent(e);
    if (!dragged_) return;
    const QPoint d = e->globalPosition().toPoint() - startPos_;
    int size = startSize_;
    switch (a) {
    case Align::Left: size += d.x(); break;
    // A right-aligned neighbour grows as the mouse moves left: dragging 20 pixels left gives d.x()
    // -20 and the size grows by 20.
    case Align::Right: size -= d.x(); break;
    case Align::Top: size += d.y(); break;
    case Align::Bottom: size -= d.y(); break;
    default: break;
    }
    // MinSize is the only bound; nothing caps the size from above.
    size = std::max(size, MinSize);
    if (horizontal)
        dragged_->resize(size, dragged_->height());
    else
        dragged_->resize(dragged_->width(), size);
    Realign(parentWidget());
}

void Splitter::mouseReleaseEvent(QMouseEvent* e) {
    Control::mouseReleaseEvent(e);
    // OnMoved fires only after a press that actually found a neighbour to drag.
    if (dragged_) {
        dragged_ = nullptr;
        Fire(OnMoved);
    }
}

void Splitter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
}

// ---- PageControl, TabSheet -----------------------------------------------

namespace {
// Runs a change made by code, with the flag telling the signal handlers so.
template <class F>
void InCode(bool& flag, F&& f) {
    // The previous value is restored rather than cleared, so nested InCode calls keep the flag set
    // until the outermost one ends.
    const bool before = flag;
    flag = true;
    f();
    flag = before;
}
}  // namespace

PageControl::PageControl(QWidget* parent, const std::string& name) : Control(parent, name) {
    clickFromMouse_ = false;
    connect(this, &QTabWidget::currentChanged, this, [this](int) {
        // Changes made through InCode fire nothing; tab changes made any other way, such as
        // UserSelect, fire OnChange.
        if (!inCode_) Fire(OnChange);
    });
}

TabSheet* PageControl::Pages(int i) const {
    if (i < 0 || i >= PageCount()) throw RangeError();
    return pages_[static_cast<size_t>(i)];
}

TabSheet* PageControl::ActivePage() const {
    const int i = currentIndex();
    // No current tab gives -1 and nullptr; a page that is not a TabSheet also gives nullptr.
    return i >= 0 ? dynamic_cast<TabSheet*>(widget(i)) : nullptr;
}

void PageControl::SetActivePage(TabSheet* page) {
    if (!page) return;
    InCode(inCode_, [&] { setCurrentWidget(page); });
}

int PageControl::ActivePageIndex() const { return currentIndex(); }

void PageControl::SetActivePageIndex(int i) {
    if (i < 0 || i >= PageCount()) throw RangeError();
    SetActivePage(pages_[static_cast<size_t>(i)]);
}

void PageControl::SetTabPosition(plat::TabPosition p) {
    // The table follows the order of TabPosition: Top, Bottom, Left, Right.
    static const QTabWidget::TabPosition map[] = {QTabWidget::North, QTabWidget::South, QTabWidget::West,
                                                  QTabWidget::East};
    setTabPosition(map[static_cast<int>(p)]);
}

void PageControl::UserSelect(int i) {
    // Hidden or disabled tabs and out-of-range indices are ignored; selecting the tab already
    // current emits no currentChanged, so OnChange does not run.
    if (i < 0 || i >= PageCount() || !isTabVisible(i) || !isTabEnabled(i)) return;
    setCurrentIndex(i);
}

void PageControl::AddSheet(TabSheet* sheet) {
    // Adding the first tab makes it current and emits currentChanged, which would otherwise fire
    // OnChange.
    InCode(inCode_, [&] { addTab(sheet, QString()); });
    pages_.push_back(sheet);
}

TabSheet::TabSheet(PageControl* owner, const std::string& name, const std::string& caption)
    : Control(nullptr, name), owner_(owner) {
    // The sheet must be registered before SetCaption, because the caption is stored as the owner's
    // tab text at PageIndex.
    owner_->AddSheet(this);
    SetCaption(caption);
}

std::string TabSheet::Caption() const { return FromQ(owner_->tabText(PageIndex())); }

void TabSheet::SetCaption(const std::string& c) { owner_->setTabText(PageIndex(), ToQ(c)); }

bool TabSheet::TabVisible() const { return owner_->isTabVisible(PageIndex()); }

void TabSheet::SetTabVisible(bool v) {
    // Hiding the current tab can move the current index, which must not fire OnChange.
    InCode(owner_->inCode_, [&] { owner_->setTabVisible(PageIndex(), v); });
}

// Gives -1 when the owner does not hold this sheet.
int TabSheet::PageIndex() const { return owner_->indexOf(const_cast<TabSheet*>(this)); }

}  // namespace plat
