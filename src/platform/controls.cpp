/*
 * Implements the platform's controls as thin layers over Qt widgets. Each keeps a few properties
 * of its own and turns Qt signals into its handlers (OnClick, OnChange, OnMoved). Item lists
 * reached through StringList are adapters (MemoLines, ListItems, ComboItems) that read and write
 * straight into their Qt widget, so the widget holds the only copy of the items. Controls that
 * change their margins or the size of a neighbour call Realign on the affected widget afterwards.
 * Speed buttons form groups by a shared index among siblings, and a page control marks changes
 * made by code so that those do not fire OnChange.
 */
#include "platform/controls.h"

#include "platform/forms.h"
#include "util/errors.h"
#include "util/file_io.h"

#include <QBitmap>
#include <QGridLayout>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>
#include <qdrawutil.h>
#include <algorithm>
#include <charconv>

namespace plat {

namespace {
// Every result is vertically centred, and any value other than Right or Center falls to left
// alignment.
Qt::Alignment QtAlign(TextAlign a) {
    switch (a) {
    case TextAlign::Right: return Qt::AlignRight | Qt::AlignVCenter;
    case TextAlign::Center: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}
}  // namespace

// ---- Label ---------------------------------------------------------------

Label::Label(QWidget* parent, const std::string& name, const std::string& caption) : Control(parent, name) {
    // Going through SetCaption means the auto-size rule applies to the first caption as well.
    SetCaption(caption);
}

void Label::SetCaption(const std::string& c) {
    setText(ToQ(c));
    // Only an auto-size label resizes; otherwise it keeps its geometry whatever the text length.
    if (autoSize_) adjustSize();
}

void Label::SetAutoSize(bool a) {
    autoSize_ = a;
    // Turning auto-size on fits the current text at once; turning it off leaves the size as it is.
    if (a) adjustSize();
}

void Label::SetAlignment(TextAlign a) { setAlignment(QtAlign(a)); }

void Label::SetWordWrap(bool w) { setWordWrap(w); }

// ---- Button --------------------------------------------------------------

Button::Button(QWidget* parent, const std::string& name, const std::string& caption) : Control(parent, name) {
    clickFromMouse_ = false;
    setText(ToQ(caption));
    // Off so that a button does not become the default merely by taking focus; SetDefault is the
    // way to make one.
    setAutoDefault(false);
    // On each click a set modal result is handed to the enclosing form first, so OnClick runs
    // after the form's result is already set.
    connect(this, &QPushButton::clicked, this, [this] {
        if (ModalResult != mrNone)
            if (Form* f = FormOf(this)) f->SetModalResult(ModalResult);
        Fire(OnClick);
    });
}

void Button::SetDefault(bool d) {
    default_ = d;
    setDefault(d);
}

// ---- SpeedButton ---------------------------------------------------------

SpeedButton::SpeedButton(QWidget* parent, const std::string& name, const std::string& caption)
    : Control(parent, name) {
    clickFromMouse_ = false;
    // Speed buttons never take focus, so clicking one leaves keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setText(ToQ(caption));
    // No glyph is set yet, so this picks text only.
    UpdateStyle();
    connect(this, &QToolButton::clicked, this, [this] { Fire(OnClick); });
}

void SpeedButton::SetCaption(const std::string& c) {
    setText(ToQ(c));
    UpdateStyle();
}

// An icon and text go side by side, an icon alone is shown alone, and anything else, including
// neither, is text only. It must run after every change of icon or text, as SetCaption and
// SetGlyph do.
void SpeedButton::UpdateStyle() {
    const bool hasIcon = !icon().isNull();
    const bool hasText = !text().isEmpty();
    setToolButtonStyle(hasIcon && hasText ? Qt::ToolButtonTextBesideIcon
                       : hasIcon          ? Qt::ToolButtonIconOnly
                                          : Qt::ToolButtonTextOnly);
}

// Only direct children of the same parent with the same nonzero index count; the button itself is
// never included, and an ungrouped or parentless button has no members.
std::vector<SpeedButton*> SpeedButton::GroupMembers() const {
    std::vector<SpeedButton*> members;
    if (groupIndex_ == 0 || !parentWidget()) return members;
    for (SpeedButton* b : parentWidget()->findChildren<SpeedButton*>(Qt::FindDirectChildrenOnly))
        if (b != this && b->groupIndex_ == groupIndex_) members.push_back(b);
    return members;
}

// Unchecks each other member; the caller's own check state is left alone.
void SpeedButton::ReleaseOthers() {
    for (SpeedButton* b : GroupMembers()) b->setChecked(false);
}

void SpeedButton::SetGroupIndex(int g) {
    // Negative indexes are taken as 0, no group. Only grouped buttons are checkable, so leaving a
    // group also pops the button up.
    groupIndex_ = g < 0 ? 0 : g;
    setCheckable(groupIndex_ != 0);
    if (groupIndex_ == 0) {
        setChecked(false);
        return;
    }
    // A new member takes the group's AllowAllUp.
    const auto members = GroupMembers();
    // SetAllowAllUp writes one value to every member, so the first member found serves for the
    // group.
    if (!members.empty()) allowAllUp_ = members.front()->allowAllUp_;
    // A button that is already down when it joins stays down and pops up the others, so two never
    // stay down together.
    if (isChecked()) ReleaseOthers();
}

void SpeedButton::SetAllowAllUp(bool a) {
    allowAllUp_ = a;
    // Written to every current member so the group shares one setting.
    for (SpeedButton* b : GroupMembers()) b->allowAllUp_ = a;
}

void SpeedButton::SetDown(bool d) {
    // Ungrouped buttons cannot be put down, and asking for the current state again does nothing.
    if (groupIndex_ == 0 || d == isChecked()) return;
    if (!d && !allowAllUp_) return;  // a group without AllowAllUp keeps one button down
    setChecked(d);
    // Pressing one down releases the rest of its group.
    if (d) ReleaseOthers();
}

void SpeedButton::nextCheckState() {
    // Called for a user click of a grouped button, before clicked().
    if (!isChecked()) {
        setChecked(true);
        ReleaseOthers();
    } else if (allowAllUp_) {
        setChecked(false);
    }
}

void SpeedButton::SetGlyph(const QImage& image, int numGlyphs) {
    if (image.isNull()) {
        setIcon(QIcon());
        UpdateStyle();
        return;
    }
    QImage first = image;
    // A strip of numGlyphs images side by side is cut to its leftmost one; e.g. a 64x16 image with
    // numGlyphs 4 keeps the 16x16 area at x 0. Integer division drops any leftover columns.
    if (numGlyphs > 1) first = image.copy(0, 0, image.width() / numGlyphs, image.height());
    QPixmap pm = QPixmap::fromImage(first);
    // The bottom-left pixel's colour marks transparency: every pixel of that colour is masked out
    // of the icon.
    const QColor transparent = first.pixelColor(0, first.height() - 1);
    pm.setMask(pm.createMaskFromColor(transparent, Qt::MaskInColor));
    setIcon(QIcon(pm));
    // The icon size follows the glyph so it is drawn unscaled.
    setIconSize(pm.size());
    UpdateStyle();
}

bool SpeedButton::LoadGlyph(const std::string& path, int numGlyphs) {
    QImage image;
    // When the file cannot be read as an image it returns false and the old glyph stays.
    if (!image.load(ToQ(path))) return false;
    SetGlyph(image, numGlyphs);
    return true;
}

// ---- CheckBox, RadioButton -----------------------------------------------

CheckBox::CheckBox(QWidget* parent, const std::string& name, const std::string& caption) : Control(parent, name) {
    clickFromMouse_ = false;
    setText(ToQ(caption));
    // Fires OnClick on every toggle, on and off alike, and for changes made by code as well as by
    // the user.
    connect(this, &QCheckBox::toggled, this, [this](bool) { Fire(OnClick); });
}

RadioButton::RadioButton(QWidget* parent, const std::string& name, const std::string& caption)
    : Control(parent, name) {
    clickFromMouse_ = false;
    setText(ToQ(caption));
    connect(this, &QRadioButton::toggled, this, [this](bool on) {
        // Only the button turning on fires, so moving between two radio buttons fires once, not
        // twice.
        if (on) Fire(OnClick);
    });
}

// ---- Panel ---------------------------------------------------------------

Panel::Panel(QWidget* parent, const std::string& name, const std::string& caption)
    : Control(parent, name), caption_(caption) {
    // Sets the margins for the starting bevels and border width.
    UpdateMargins();
}

void Panel::SetCaption(const std::string& c) {
    caption_ = c;
    // The caption is drawn by paintEvent, so a repaint is all a change needs.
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
    // Each bevel takes one pixel and the border its width between them; e.g. both bevels on with
    // border 2 gives a 4-pixel margin on every side. Realign then runs with the new margins in
    // place.
    const int m = (outer_ != BevelCut::None ? 1 : 0) + borderWidth_ + (inner_ != BevelCut::None ? 1 : 0);
    setContentsMargins(m, m, m, m);
    Realign(this);
    update();
}

void Panel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QRect r = rect();
    // Draws in the same order the margins count them: outer bevel at the edge, the border gap,
    // then the inner bevel, shrinking r each time so the caption lands inside all of them.
    if (outer_ != BevelCut::None) {
        qDrawShadePanel(&p, r, palette(), outer_ == BevelCut::Lowered, 1);
        r.adjust(1, 1, -1, -1);
    }
    r.adjust(borderWidth_, borderWidth_, -borderWidth_, -borderWidth_);
    if (inner_ != BevelCut::None) {
        qDrawShadePanel(&p, r, palette(), inner_ == BevelCut::Lowered, 1);
        r.adjust(1, 1, -1, -1);
    }
    if (!caption_.empty()) {
        p.setPen(palette().color(QPalette::WindowText));
        // Two pixels of padding keep left- or right-aligned text off the bevel.
        p.drawText(r.adjusted(2, 0, -2, 0), int(QtAlign(captionAlign_)), ToQ(caption_));
    }
}

// ---- GroupBox ------------------------------------------------------------

namespace {
// The client area of a group box starts below its title.
void SetGroupMargins(QGroupBox* box) {
    // The top margin is the font height plus 2, so it has to be recomputed whenever the font
    // changes.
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
    // Base handling runs first, then the margins are refitted to the new font height.
    if (e->type() == QEvent::FontChange) SetGroupMargins(this);
}

// ---- RadioGroup ----------------------------------------------------------

RadioGroup::RadioGroup(QWidget* parent, const std::string& name, const std::string& caption)
    : Control(parent, name) {
    clickFromMouse_ = false;
    setTitle(ToQ(caption));
    // Rebuild fetches this layout back with a static cast, so it must stay a QGridLayout.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, fontMetrics().height() + 2, 4, 2);
    grid->setSpacing(0);
    // Every change to the item list rebuilds all the buttons.
    items_.OnChange = [this] { Rebuild(); };
}

// Detached before the members go away, so a change signalled while items_ is torn down cannot
// reach Rebuild on a half-destroyed group.
RadioGroup::~RadioGroup() { items_.OnChange = nullptr; }

QRadioButton* RadioGroup::ItemButton(int i) const {
    // Out-of-range indexes give null rather than throwing.
    return (i >= 0 && i < static_cast<int>(buttons_.size())) ? buttons_[static_cast<size_t>(i)] : nullptr;
}

void RadioGroup::Rebuild() {
    // Buttons are deleted and made afresh, so any pointer from ItemButton is invalid after a
    // change to items or columns.
    for (QRadioButton* b : buttons_) delete b;
    buttons_.clear();
    auto* grid = static_cast<QGridLayout*>(layout());
    const int n = items_.Count();
    const int cols = std::max(1, columns_);
    // Items fill columns top to bottom; rows per column is the item count divided by columns,
    // rounded up, at least 1. E.g. 5 items in 2 columns gives 3 rows: items 0-2 in column 0, items
    // 3-4 in column 1.
    const int perCol = std::max(1, (n + cols - 1) / cols);
    for (int i = 0; i < n; ++i) {
        auto* b = new QRadioButton(ToQ(items_.Get(i)), this);
        buttons_.push_back(b);
        grid->addWidget(b, i % perCol, i / perCol);
        // Each button captures its own index; turning on records it and fires OnClick.
        connect(b, &QRadioButton::toggled, this, [this, i](bool on) {
            if (!on) return;
            itemIndex_ = i;
            Fire(OnClick);
        });
    }
    // Only rows in use stretch; rows left over from an earlier layout with more rows take no
    // stretch.
    for (int r = 0; r < grid->rowCount(); ++r) grid->setRowStretch(r, r < perCol ? 1 : 0);
    // A selection past the new end of the list is dropped.
    if (itemIndex_ >= n) itemIndex_ = -1;
    // The kept button is checked with its signals blocked, so a rebuild fires no OnClick;
    // itemIndex_ is put back by hand because the blocked handler cannot set it.
    const int keep = itemIndex_;
    itemIndex_ = -1;
    if (keep >= 0) {
        QSignalBlocker block(buttons_[static_cast<size_t>(keep)]);
        buttons_[static_cast<size_t>(keep)]->setChecked(true);
        itemIndex_ = keep;
    }
}

void RadioGroup::Check(int i) {
    if (i < 0) {
        // Auto-exclusive radio buttons refuse to be unchecked, so exclusivity is switched off
        // around each uncheck.
        for (QRadioButton* b : buttons_) {
            b->setAutoExclusive(false);
            b->setChecked(false);
            b->setAutoExclusive(true);
        }
        itemIndex_ = -1;
        return;
    }
    // i must be a valid index, which SetItemIndex checks; the same toggled handler also records
    // itemIndex_.
    buttons_[static_cast<size_t>(i)]->setChecked(true);  // its toggled() fires OnClick
}

void RadioGroup::SetItemIndex(int i) {
    // -1 is allowed and means no item; any other value outside the buttons throws.
    if (i < -1 || i >= static_cast<int>(buttons_.size())) throw RangeError();
    // Choosing the current item again fires nothing.
    if (i == itemIndex_) return;
    Check(i);
}

void RadioGroup::SetColumns(int c) {
    // Fewer than one column is taken as one.
    columns_ = std::max(1, c);
    Rebuild();
}

// ---- ScrollBox -----------------------------------------------------------

ScrollBox::ScrollBox(QWidget* parent, const std::string& name) : Control(parent, name), inner_(new QWidget) {
    // The inner widget is a fixed-size canvas whose size UpdateExtent sets, not the scroll area.
    setWidget(inner_);
    setWidgetResizable(false);
}

void ScrollBox::UpdateExtent() {
    // Starts from the viewport size so the canvas always fills the visible area, then grows to
    // take in the bottom-right corner of each visible, unaligned child; e.g. a child at x 300 and
    // width 100 in a 250-wide viewport makes the canvas 400 wide.
    QSize s = viewport()->size();
    for (QWidget* w : inner_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!WantedVisible(w) || AlignOf(w) != Align::None) continue;
        s = s.expandedTo(QSize(w->geometry().right() + 1, w->geometry().bottom() + 1));
    }
    inner_->resize(s);
    // Runs after the resize so alignment works with the new canvas size.
    Realign(inner_);
}

void ScrollBox::resizeEvent(QResizeEvent* e) {
    Control::resizeEvent(e);
    // Recomputed on every resize because the viewport size is the canvas's lower bound.
    UpdateExtent();
}

// ---- Bevel, Shape --------------------------------------------------------

Bevel::Bevel(QWidget* parent, const std::string& name) : Control(parent, name) {}

void Bevel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const bool sunken = style_ == BevelCut::Lowered;
    const QColor dark = palette().color(QPalette::Dark), light = palette().color(QPalette::Light);
    // Sunken bevels draw dark then light, raised ones light then dark, which gives a two-pixel
    // line its etched or raised look.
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
        // In each line shape the first colour is always the upper or left line of the pair, the
        // second the lower or right one.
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
    // Spacer draws nothing and only takes up room.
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
    // Widths below zero count as zero, which draws no outline.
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
    // A clear brush leaves the inside unpainted.
    p.setBrush(brushClear_ ? QBrush(Qt::NoBrush) : QBrush(ToQColor(brushColor_)));
    QRect r = rect();
    // Square kinds use the largest square centred in the control; e.g. a 100x60 control gives a
    // 60x60 square at x 20.
    if (shape_ == ShapeType::Square || shape_ == ShapeType::RoundSquare || shape_ == ShapeType::Circle) {
        const int side = std::min(r.width(), r.height());
        r = QRect(r.x() + (r.width() - side) / 2, r.y() + (r.height() - side) / 2, side, side);
    }
    // Pulls the shape in by half the pen width so the stroke, centred on the edge, stays inside
    // the widget; right and bottom lose one pixel more because QRect's right and bottom are
    // inclusive. E.g. a 4-pixel pen insets 2 at top and left, 3 at right and bottom.
    const int half = penWidth_ / 2;
    r.adjust(half, half, -half - 1, -half - 1);
    switch (shape_) {
    case ShapeType::Ellipse:
    case ShapeType::Circle: p.drawEllipse(r); break;
    case ShapeType::RoundRect:
    case ShapeType::RoundSquare: {
        // The corner radius is a quarter of the shorter side.
        const int radius = std::min(r.width(), r.height()) / 4;
        p.drawRoundedRect(r, radius, radius);
        break;
    }
    default: p.drawRect(r); break;
    }
}

// ---- Splitter ------------------------------------------------------------

Splitter::Splitter(QWidget* parent, const std::string& name) : Control(parent, name) {
    // Starts as a 3-pixel bar aligned to the left.
    resize(3, 100);
    plat::SetAlign(this, Align::Left);
}

// The neighbour is the visible control with the same alignment whose edge touches this splitter on
// the side it is aligned towards: just left of a left-aligned splitter, just right of a
// right-aligned one, and so on. Null when none touches exactly, when the splitter is unaligned or
// when it has no parent.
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
    // Only a left press with a neighbour starts a drag; any other press clears dragged_, so later
    // moves resize nothing.
    dragged_ = e->button() == Qt::LeftButton ? Neighbour() : nullptr;
    if (!dragged_) return;
    // Global positions keep the delta right while realigning moves the splitter itself under the
    // cursor.
    startPos_ = e->globalPosition().toPoint();
    const Align a = AlignOf(this);
    startSize_ = (a == Align::Left || a == Align::Right) ? dragged_->width() : dragged_->height();
}

void Splitter::mouseMoveEvent(QMouseEvent* e) {
    const Align a = AlignOf(this);
    const bool horizontal = a == Align::Left || a == Align::Right;
    // The cursor is set on every move, so it follows a change of alignment.
    setCursor(horizontal ? Qt::SplitHCursor : Qt::SplitVCursor);
    Control::mouseMoveEvent(e);
    if (!dragged_) return;
    const QPoint d = e->globalPosition().toPoint() - startPos_;
    int size = startSize_;
    switch (a) {
    // For right and bottom splitters the neighbour lies past the splitter, so moving towards it
    // shrinks it; e.g. a right neighbour 150 wide dragged 20 pixels right becomes 130.
    case Align::Left: size += d.x(); break;
    case Align::Right: size -= d.x(); break;
    case Align::Top: size += d.y(); break;
    case Align::Bottom: size -= d.y(); break;
    default: break;
    }
    // MinSize is the lower bound; there is no upper bound here.
    size = std::max(size, MinSize);
    if (horizontal)
        dragged_->resize(size, dragged_->height());
    else
        dragged_->resize(dragged_->width(), size);
    // The parent is realigned after every step so the splitter and the other aligned controls
    // follow the new size.
    Realign(parentWidget());
}

void Splitter::mouseReleaseEvent(QMouseEvent* e) {
    Control::mouseReleaseEvent(e);
    if (dragged_) {
        dragged_ = nullptr;
        // OnMoved fires once per drag, on release, and only if a drag began.
        Fire(OnMoved);
    }
}

void Splitter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
}

// ---- Edit ----------------------------------------------------------------

Edit::Edit(QWidget* parent, const std::string& name, const std::string& text) : Control(parent, name) {
    setText(ToQ(text));
    // 32767 is the limit used whenever no length limit is set, the same as SetMaxLength(0).
    setMaxLength(32767);
    // textChanged covers setText too, so text set by code fires OnChange as well.
    connect(this, &QLineEdit::textChanged, this, [this](const QString&) { Fire(OnChange); });
}

void Edit::SetText(const std::string& t) { setText(ToQ(t)); }

void Edit::SetMaxLength(int n) {
    maxLength_ = std::max(0, n);
    // maxLength_ keeps 0 for no limit while Qt gets 32767; negative values count as 0.
    setMaxLength(maxLength_ == 0 ? 32767 : maxLength_);
}

void Edit::SetAlignment(TextAlign a) { setAlignment(QtAlign(a)); }

// ---- Memo ----------------------------------------------------------------

namespace {

QString StripCR(const std::string& s) {
    QString q = ToQ(s);
    // Memo text uses bare LF line ends: each CR is removed, so CRLF becomes LF and a lone CR
    // vanishes.
    q.remove(QChar('\r'));
    return q;
}

// The lines of a plain-text edit: its text blocks, where a final empty block
// (the text ends with a line end) is not a line.
class MemoLines : public StringList {
public:
    explicit MemoLines(QPlainTextEdit* edit) : edit_(edit) {}
    // E.g. "a\nb\n" has three blocks, the last empty, and counts 2 lines; "\n" counts 1. An empty
    // document counts 0 even though it still has one block.
    int Count() const override {
        QTextDocument* doc = edit_->document();
        if (doc->isEmpty()) return 0;
        int n = doc->blockCount();
        if (n > 1 && doc->lastBlock().text().isEmpty()) --n;
        return n;
    }
    std::string Get(int i) const override {
        // The bound is the line count, so a trailing empty block cannot be read as a line.
        CheckIndex(i, Count());
        return FromQ(edit_->document()->findBlockByNumber(i).text());
    }
    void Put(int i, const std::string& s) override {
        CheckIndex(i, Count());
        // Selects from the start of the line to its end, leaving the line end out, and replaces
        // it; a value holding line ends therefore splits into several lines.
        QTextCursor c(edit_->document()->findBlockByNumber(i));
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        c.insertText(StripCR(s));
    }
    void Insert(int i, const std::string& s) override {
        const int n = Count();
        CheckIndex(i, n + 1);
        QTextDocument* doc = edit_->document();
        // Inside the text, the value and a line end go in front of line i.
        if (i < n) {
            QTextCursor c(doc->findBlockByNumber(i));
            c.insertText(StripCR(s) + QChar('\n'));
            return;
        }
        QTextCursor c(doc);
        c.movePosition(QTextCursor::End);
        // At the end, text that is empty or already ends with a line end gets the value in its
        // last empty block; otherwise a line end goes first. No line end is added after it, so a
        // value without line ends raises Count by one: "a" and "a\n" both become "a\nb".
        if (doc->isEmpty() || doc->lastBlock().text().isEmpty())
            c.insertText(StripCR(s));
        else
            c.insertText(QChar('\n') + StripCR(s));
    }
    void Delete(int i) override {
        const int n = Count();
        CheckIndex(i, n);
        QTextDocument* doc = edit_->document();
        QTextBlock block = doc->findBlockByNumber(i);
        QTextCursor c(block);
        // A line with a block after it is removed together with its own line end.
        if (block.next().isValid()) {
            c.setPosition(block.next().position(), QTextCursor::KeepAnchor);
        } else if (i > 0) {
            c.setPosition(block.previous().position() + block.previous().length() - 1);
            c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        } else {
            // The only line: everything goes.
            c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        }
        c.removeSelectedText();
    }
    void Clear() override { edit_->clear(); }

protected:
    void AssignAll(const std::vector<std::string>& items) override {
        QString text;
        for (size_t k = 0; k < items.size(); ++k) {
            // Items are joined with line ends, with none after the last.
            if (k) text += QChar('\n');
            text += StripCR(items[k]);
        }
        edit_->setPlainText(text);
    }

private:
    QPlainTextEdit* edit_;
};

}  // namespace

Memo::Memo(QWidget* parent, const std::string& name)
    : Control(parent, name), lines_(std::make_unique<MemoLines>(this)) {
    // Starts without scroll bars, which also applies the word-wrap setting.
    SetScrollBars(ScrollStyle::None);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { Fire(OnChange); });
}

Memo::~Memo() = default;

void Memo::SetText(const std::string& t) { setPlainText(StripCR(t)); }

void Memo::SetScrollBars(ScrollStyle s) {
    scrollBars_ = s;
    const bool h = s == ScrollStyle::Horizontal || s == ScrollStyle::Both;
    const bool v = s == ScrollStyle::Vertical || s == ScrollStyle::Both;
    setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(v ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // Wrapping depends on the scroll bar setting, so it is applied again.
    SetWordWrap(wordWrap_);
}

void Memo::SetWordWrap(bool w) {
    wordWrap_ = w;
    const bool h = scrollBars_ == ScrollStyle::Horizontal || scrollBars_ == ScrollStyle::Both;
    // A horizontal scroll bar turns wrapping off.
    setLineWrapMode(w && !h ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

// ---- ListBox -------------------------------------------------------------

namespace {
class ListItems : public StringList {
public:
    explicit ListItems(QListWidget* list) : list_(list) {}
    int Count() const override { return list_->count(); }
    std::string Get(int i) const override {
        CheckIndex(i, Count());
        // Read straight from the list widget, which holds the only copy of the items.
        return FromQ(list_->item(i)->text());
    }
    void Put(int i, const std::string& s) override {
        CheckIndex(i, Count());
        list_->item(i)->setText(ToQ(s));
    }
    void Insert(int i, const std::string& s) override {
        CheckIndex(i, Count() + 1);
        list_->insertItem(i, ToQ(s));
    }
    void Delete(int i) override {
        CheckIndex(i, Count());
        // takeItem hands over the removed item, so it is deleted here.
        delete list_->takeItem(i);
    }
    void Clear() override { list_->clear(); }

private:
    QListWidget* list_;
};
}  // namespace

ListBox::ListBox(QWidget* parent, const std::string& name)
    : Control(parent, name), items_(std::make_unique<ListItems>(this)) {
    // Single selection by default; SetMultiSelect switches to extended selection.
    setSelectionMode(QAbstractItemView::SingleSelection);
}

ListBox::~ListBox() = default;

void ListBox::SetItemIndex(int i) {
    if (i < -1 || i >= count()) throw RangeError();
    // -1 clears the current row and the selection, meaning no item is chosen.
    setCurrentRow(i);
    if (i < 0) clearSelection();
}

void ListBox::SetMultiSelect(bool m) {
    setSelectionMode(m ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

bool ListBox::Selected(int i) const {
    if (i < 0 || i >= count()) throw RangeError();
    return item(i)->isSelected();
}

void ListBox::SetSelected(int i, bool s) {
    if (i < 0 || i >= count()) throw RangeError();
    item(i)->setSelected(s);
}

void ListBox::keyPressEvent(QKeyEvent* e) {
    const int before = currentRow();
    Control::keyPressEvent(e);
    // Keys that move the current row fire OnClick; keys that leave it in place do not.
    if (currentRow() != before) Fire(OnClick);  // a keyboard choice is a click too
}

// ---- ComboBox ------------------------------------------------------------

class ComboItems : public StringList {
public:
    explicit ComboItems(QComboBox* combo) : combo_(combo) {}
    int Count() const override { return combo_->count(); }
    std::string Get(int i) const override {
        CheckIndex(i, Count());
        return FromQ(combo_->itemText(i));
    }
    void Put(int i, const std::string& s) override {
        CheckIndex(i, Count());
        combo_->setItemText(i, ToQ(s));
    }
    void Insert(int i, const std::string& s) override {
        CheckIndex(i, Count() + 1);
        // Adding items selects none and keeps a drop-down's text, unlike Qt,
        // which selects the first item added to an empty box.
        const int index = combo_->currentIndex();
        // Both are saved before the insert, which can change the current item when the box was
        // empty.
        const QString text = combo_->currentText();
        combo_->insertItem(i, ToQ(s));
        // Restored only when nothing was selected before; an existing selection is left to Qt.
        if (index < 0) {
            combo_->setCurrentIndex(-1);
            if (combo_->isEditable()) combo_->setEditText(text);
        }
    }
    void Delete(int i) override {
        CheckIndex(i, Count());
        combo_->removeItem(i);
    }
    void Clear() override { combo_->clear(); }

protected:
    void AssignAll(const std::vector<std::string>& items) override {
        QStringList list;
        for (const std::string& s : items) list << ToQ(s);
        // The editable text survives the rebuild; the whole list is replaced at once and then no
        // item is selected.
        const QString text = combo_->currentText();
        combo_->clear();
        combo_->addItems(list);
        combo_->setCurrentIndex(-1);
        if (combo_->isEditable()) combo_->setEditText(text);
    }

private:
    QComboBox* combo_;
};

ComboBox::ComboBox(QWidget* parent, const std::string& name, ComboStyle style)
    : Control(parent, name), items_(std::make_unique<ComboItems>(this)) {
    clickFromMouse_ = false;
    SetStyle(style);
    // activated comes only from user choices and UserSelect, so setting the index by code fires no
    // OnChange.
    connect(this, &QComboBox::activated, this, [this](int) { Fire(OnChange); });
}

ComboBox::~ComboBox() = default;

void ComboBox::SetStyle(ComboStyle s) {
    // Keeps the current text across the switch between editable and fixed styles.
    const QString text = currentText();
    setEditable(s == ComboStyle::DropDown);
    if (QLineEdit* le = lineEdit()) {
        le->setText(text);
        // Typing in the field fires OnChange too; textEdited does not fire for text set by code.
        connect(le, &QLineEdit::textEdited, this, [this](const QString&) { Fire(OnChange); });
    }
}

void ComboBox::SetItemIndex(int i) {
    // -1 means no item selected.
    if (i < -1 || i >= count()) throw RangeError();
    setCurrentIndex(i);
}

void ComboBox::SetText(const std::string& t) {
    if (isEditable())
        setEditText(ToQ(t));
    else
        setCurrentIndex(findText(ToQ(t), Qt::MatchFixedString | Qt::MatchCaseSensitive));
}

void ComboBox::UserSelect(int i) {
    // Acts as a user choice: out-of-range indexes are ignored, a valid one becomes current and
    // activated is emitted, so OnChange fires as for a real pick.
    if (i < 0 || i >= count()) return;
    setCurrentIndex(i);
    emit activated(i);
}

// ---- PageControl, TabSheet -----------------------------------------------

namespace {
// Runs a change made by code, with the flag telling the signal handlers so.
template <class F>
void InCode(bool& flag, F&& f) {
    // The earlier value is put back rather than false, so a nested call leaves the flag set until
    // the outermost one ends.
    const bool before = flag;
    flag = true;
    f();
    flag = before;
}
}  // namespace

PageControl::PageControl(QWidget* parent, const std::string& name) : Control(parent, name) {
    clickFromMouse_ = false;
    connect(this, &QTabWidget::currentChanged, this, [this](int) {
        // Fires only for changes not made through InCode, such as tab clicks and UserSelect.
        if (!inCode_) Fire(OnChange);
    });
}

TabSheet* PageControl::Pages(int i) const {
    if (i < 0 || i >= PageCount()) throw RangeError();
    return pages_[static_cast<size_t>(i)];
}

TabSheet* PageControl::ActivePage() const {
    const int i = currentIndex();
    // Null when there are no pages.
    return i >= 0 ? dynamic_cast<TabSheet*>(widget(i)) : nullptr;
}

void PageControl::SetActivePage(TabSheet* page) {
    if (!page) return;
    // A null page is ignored.
    InCode(inCode_, [&] { setCurrentWidget(page); });
}

int PageControl::ActivePageIndex() const { return currentIndex(); }

void PageControl::SetActivePageIndex(int i) {
    if (i < 0 || i >= PageCount()) throw RangeError();
    SetActivePage(pages_[static_cast<size_t>(i)]);
}

void PageControl::SetTabPosition(plat::TabPosition p) {
    static const QTabWidget::TabPosition map[] = {QTabWidget::North, QTabWidget::South, QTabWidget::West,
                                                  QTabWidget::East};
    // Indexes the table by the enum's value, so the enum's order must match North, South, West,
    // East.
    setTabPosition(map[static_cast<int>(p)]);
}

void PageControl::UserSelect(int i) {
    // Hidden or disabled tabs cannot be chosen; a valid choice fires OnChange as a user's click
    // would.
    if (i < 0 || i >= PageCount() || !isTabVisible(i) || !isTabEnabled(i)) return;
    setCurrentIndex(i);
}

void PageControl::AddSheet(TabSheet* sheet) {
    // Added with an empty label, which TabSheet fills in afterwards; pages_ keeps the order of
    // adding.
    InCode(inCode_, [&] { addTab(sheet, QString()); });
    pages_.push_back(sheet);
}

TabSheet::TabSheet(PageControl* owner, const std::string& name, const std::string& caption)
    : Control(nullptr, name), owner_(owner) {
    // The sheet must be added before SetCaption, which finds its tab through PageIndex.
    owner_->AddSheet(this);
    SetCaption(caption);
}

std::string TabSheet::Caption() const { return FromQ(owner_->tabText(PageIndex())); }

void TabSheet::SetCaption(const std::string& c) { owner_->setTabText(PageIndex(), ToQ(c)); }

bool TabSheet::TabVisible() const { return owner_->isTabVisible(PageIndex()); }

void TabSheet::SetTabVisible(bool v) {
    // Hiding the current tab can move the current page; InCode keeps that from firing OnChange.
    InCode(owner_->inCode_, [&] { owner_->setTabVisible(PageIndex(), v); });
}

// Looked up in the tab widget on each call, so the index follows any reordering; -1 if the sheet
// is not in it.
int TabSheet::PageIndex() const { return owner_->indexOf(const_cast<TabSheet*>(this)); }

// ---- TrackBar, UpDown, Gauge ---------------------------------------------

TrackBar::TrackBar(QWidget* parent, const std::string& name) : Control(parent, name) {
    clickFromMouse_ = false;
    setOrientation(Qt::Horizontal);
    // Range 0 to 10 by default, with a tick below at each step.
    setRange(0, 10);
    setTickPosition(QSlider::TicksBelow);
    setTickInterval(1);
    // valueChanged covers changes made by code too.
    connect(this, &QSlider::valueChanged, this, [this](int) { Fire(OnChange); });
}

UpDown::UpDown(QWidget* parent, const std::string& name)
    : Control(parent, name), up_(new QToolButton(this)), down_(new QToolButton(this)) {
    clickFromMouse_ = false;
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    // Both arrows auto-repeat while held, each repeat counting as a click.
    for (QToolButton* b : {up_, down_}) {
        b->setArrowType(b == up_ ? Qt::UpArrow : Qt::DownArrow);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRepeat(true);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        box->addWidget(b);
    }
    connect(up_, &QToolButton::clicked, this, [this] { ClickButton(UpDownButton::Next); });
    connect(down_, &QToolButton::clicked, this, [this] { ClickButton(UpDownButton::Prev); });
    resize(16, 24);
}

void UpDown::SetMin(int v) {
    min_ = v;
    // Narrowing the range pulls the position inside it and writes it to the associate.
    if (position_ < min_) SetPosition(min_);
}

void UpDown::SetMax(int v) {
    max_ = v;
    if (position_ > max_) SetPosition(max_);
}

void UpDown::SetPosition(int p) {
    // Clamps to the range taken either way round, so a minimum above the maximum still works: min
    // 10, max 0, position 15 gives 10.
    position_ = std::clamp(p, std::min(min_, max_), std::max(min_, max_));
    WritePosition();
}

void UpDown::WritePosition() {
    // The associate shows the position as a decimal number; without one the position is only kept.
    if (associate_) associate_->SetText(std::to_string(position_));
}

void UpDown::SetAssociate(Edit* e) {
    associate_ = e;
    if (!e) return;
    // Only when both share a parent is the up-down moved to the edit's right edge, taking its
    // height and keeping its own width.
    if (e->parentWidget() == parentWidget())
        SetBounds(e->x() + e->width(), e->y(), width(), e->height());
    WritePosition();
}

int UpDown::PositionFromAssociate() {
    if (associate_) {
        const std::string t = associate_->Text();
        int v = 0;
        auto r = std::from_chars(t.data(), t.data() + t.size(), v);
        // Only text that is wholly a decimal integer within int is taken; anything else, e.g.
        // "12a" or empty text, keeps the old position.
        if (r.ec == std::errc() && r.ptr == t.data() + t.size()) position_ = std::clamp(v, min_, std::max(min_, max_));
    }
    return position_;
}

void UpDown::ClickButton(UpDownButton b) {
    // The user may have typed a number into the edit: start from it.
    PositionFromAssociate();
    // long long so adding the step cannot overflow int when the position or Increment is near its
    // limit.
    const long long step = b == UpDownButton::Next ? Increment : -static_cast<long long>(Increment);
    long long next = position_ + step;
    // Past the maximum it wraps to the minimum or stops at the maximum, and likewise below the
    // minimum; e.g. range 0 to 10, Increment 3, position 9: Next gives 12, which becomes 0 with
    // Wrap and 10 without.
    if (next > max_) next = Wrap ? min_ : max_;
    if (next < min_) next = Wrap ? max_ : min_;
    position_ = static_cast<int>(next);
    WritePosition();
    // OnClick gets the button pressed, after the new position has been written.
    if (OnClick) Guard([&] { OnClick(b); });
}

Gauge::Gauge(QWidget* parent, const std::string& name) : Control(parent, name) {
    setRange(0, 100);
    setValue(0);
}

// Clamped into the current range; a maximum below the minimum clamps to the minimum.
void Gauge::SetProgress(int p) { setValue(std::clamp(p, minimum(), std::max(minimum(), maximum()))); }

// ---- StatusBar -----------------------------------------------------------

StatusBar::StatusBar(QWidget* parent, const std::string& name) : Control(parent, name) {
    // 19 pixels high by default, aligned to the bottom.
    resize(200, 19);
    plat::SetAlign(this, Align::Bottom);
}

int StatusBar::AddPanel(int width, const std::string& text) {
    panels_.push_back({width, text});
    update();
    // Returns the new panel's index.
    return PanelCount() - 1;
}

std::string StatusBar::PanelText(int i) const {
    // Out-of-range indexes read as empty text and width 0; writes to them are ignored.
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
    // Simple mode, or having no panels, shows one cell across the whole bar with simpleText_.
    if (simple_ || panels_.empty()) {
        cell(rect().adjusted(0, 2, 0, 0), simpleText_);
        return;
    }
    int x = 0;
    for (size_t i = 0; i < panels_.size(); ++i) {
        // The last panel reaches the right edge.
        const int w = i + 1 == panels_.size() ? std::max(width() - x, 0) : panels_[i].width;
        // Each cell is 2 pixels narrower than its slot, leaving a gap; e.g. panels 100 and 50 wide
        // in a 300-wide bar give cells at x 0, 98 wide, and at x 100, 198 wide, since the last
        // panel's own width is not used.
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
    // A missing file and an unreadable image throw with different codes, 2 and 5; on either
    // failure the old picture stays.
    if (!FileExists(path)) throw InOutError(2, path);
    QImage image;
    if (!image.load(ToQ(path))) throw InOutError(5, path);
    SetPicture(image);
}

void Image::paintEvent(QPaintEvent*) {
    if (image_.isNull()) return;
    QPainter p(this);
    // Without Stretch the image is drawn at its own size from the top-left corner.
    QRect target(QPoint(0, 0), image_.size());
    if (Stretch) {
        target = rect();
        if (Proportional) {
            // Proportional gives the largest size inside the control with the image's aspect; e.g.
            // a 200x100 image in a 100x100 control is drawn 100x50.
            QSize s = image_.size().scaled(size(), Qt::KeepAspectRatio);
            target = QRect(QPoint(0, 0), s);
        }
    }
    // Center moves the target, stretched or not, to the middle of the control.
    if (Center) target.moveCenter(rect().center());
    p.drawImage(target, image_);
}

}  // namespace plat
