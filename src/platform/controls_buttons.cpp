// The button family: push buttons, speed buttons (grouped, with glyphs),
// check boxes, radio buttons and radio groups.
#include "platform/controls.h"

#include "platform/forms.h"
#include "util/errors.h"

#include <QBitmap>
#include <QGridLayout>
#include <QSignalBlocker>
#include <algorithm>

namespace plat {

// ---- Button --------------------------------------------------------------

Button::Button(QWidget* parent, const std::string& name, const std::string& caption) : Control(parent, name) {
    clickFromMouse_ = false;
    setText(ToQ(caption));
    // Qt's auto-default would let whichever button has focus take Enter in a dialog; turning it
    // off leaves Enter to the button made Default.
    setAutoDefault(false);
    // ModalResult is handed to the enclosing form before OnClick runs; mrNone leaves the form's
    // result alone, and a button outside any form only fires OnClick.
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
    // Clicking a speed button leaves keyboard focus where it was, for example in an edit being
    // typed into.
    setFocusPolicy(Qt::NoFocus);
    setText(ToQ(caption));
    UpdateStyle();
    connect(this, &QToolButton::clicked, this, [this] { Fire(OnClick); });
}

void SpeedButton::SetCaption(const std::string& c) {
    setText(ToQ(c));
    UpdateStyle();
}

// Picks the layout from what the button has: glyph and caption gives text beside icon, a glyph
// alone gives icon only, and anything else (caption alone or neither) gives text only.
void SpeedButton::UpdateStyle() {
    const bool hasIcon = !icon().isNull();
    const bool hasText = !text().isEmpty();
    setToolButtonStyle(hasIcon && hasText ? Qt::ToolButtonTextBesideIcon
                       : hasIcon          ? Qt::ToolButtonIconOnly
                                          : Qt::ToolButtonTextOnly);
}

// The result never holds this button, and it is empty for group 0 or a button without a parent;
// only direct children of the same parent with the same index count.
std::vector<SpeedButton*> SpeedButton::GroupMembers() const {
    std::vector<SpeedButton*> members;
    if (groupIndex_ == 0 || !parentWidget()) return members;
    for (SpeedButton* b : parentWidget()->findChildren<SpeedButton*>(Qt::FindDirectChildrenOnly))
        if (b != this && b->groupIndex_ == groupIndex_) members.push_back(b);
    return members;
}

void SpeedButton::ReleaseOthers() {
    for (SpeedButton* b : GroupMembers()) b->setChecked(false);
}

void SpeedButton::SetGroupIndex(int g) {
    // A negative index counts as 0, ungrouped.
    groupIndex_ = g < 0 ? 0 : g;
    // Only grouped buttons are checkable, which is why GroupIndex 0 buttons never stay down.
    setCheckable(groupIndex_ != 0);
    if (groupIndex_ == 0) {
        setChecked(false);
        return;
    }
    // A new member takes the group's AllowAllUp.
    const auto members = GroupMembers();
    // SetAllowAllUp writes every member, so the first member's value is the group's value.
    if (!members.empty()) allowAllUp_ = members.front()->allowAllUp_;
    // A button that is already down when it joins releases the others, so the group keeps at most
    // one button down.
    if (isChecked()) ReleaseOthers();
}

void SpeedButton::SetAllowAllUp(bool a) {
    allowAllUp_ = a;
    for (SpeedButton* b : GroupMembers()) b->allowAllUp_ = a;
}

void SpeedButton::SetDown(bool d) {
    if (groupIndex_ == 0 || d == isChecked()) return;
    if (!d && !allowAllUp_) return;  // a group without AllowAllUp keeps one button down
    setChecked(d);
    if (d) ReleaseOthers();
}

// Qt calls this instead of its own toggle; a down button in a group without AllowAllUp stays down,
// yet clicked() still follows and fires OnClick.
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
    // For example a 64-pixel-wide strip with numGlyphs 4 gives the first 16-pixel slice.
    if (numGlyphs > 1) first = image.copy(0, 0, image.width() / numGlyphs, image.height());
    QPixmap pm = QPixmap::fromImage(first);
    // The bottom-left pixel is read from the slice, not from the whole strip.
    const QColor transparent = first.pixelColor(0, first.height() - 1);
    pm.setMask(pm.createMaskFromColor(transparent, Qt::MaskInColor));
    setIcon(QIcon(pm));
    setIconSize(pm.size());
    UpdateStyle();
}

bool SpeedButton::LoadGlyph(const std::string& path, int numGlyphs) {
    QImage image;
    // A file that cannot be read leaves the present glyph in place.
    if (!image.load(ToQ(path))) return false;
    SetGlyph(image, numGlyphs);
    return true;
}

// ---- CheckBox, RadioButton -----------------------------------------------

CheckBox::CheckBox(QWidget* parent, const std::string& name, const std::string& caption) : Control(parent, name) {
    clickFromMouse_ = false;
    setText(ToQ(caption));
    // toggled() is emitted only on a real change, by user or code, so SetChecked with the present
    // state fires nothing.
    connect(this, &QCheckBox::toggled, this, [this](bool) { Fire(OnClick); });
}

RadioButton::RadioButton(QWidget* parent, const std::string& name, const std::string& caption)
    : Control(parent, name) {
    clickFromMouse_ = false;
    setText(ToQ(caption));
    // Only the button being turned on fires; the one switched off by exclusivity stays quiet.
    connect(this, &QRadioButton::toggled, this, [this](bool on) {
        if (on) Fire(OnClick);
    });
}

// ---- RadioGroup ----------------------------------------------------------

RadioGroup::RadioGroup(QWidget* parent, const std::string& name, const std::string& caption)
    : Control(parent, name) {
    clickFromMouse_ = false;
    setTitle(ToQ(caption));
    // The group box itself keeps its title and frame out of the contents rect,
    // so the grid adds only a small inset of its own: the rows get the whole
    // height below the title.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 0, 2, 0);
    grid->setSpacing(0);
    // Any change to Items deletes and rebuilds every button.
    items_.OnChange = [this] { Rebuild(); };
}

// Clearing the callback keeps anything done to items_ after this body from calling Rebuild on a
// group being destroyed.
RadioGroup::~RadioGroup() { items_.OnChange = nullptr; }

QRadioButton* RadioGroup::ItemButton(int i) const {
    return (i >= 0 && i < static_cast<int>(buttons_.size())) ? buttons_[static_cast<size_t>(i)] : nullptr;
}

void RadioGroup::Rebuild() {
    for (QRadioButton* b : buttons_) delete b;
    buttons_.clear();
    auto* grid = static_cast<QGridLayout*>(layout());
    const int n = items_.Count();
    const int cols = std::max(1, columns_);
    // For example 5 items in 2 columns: perCol is 3, items 0 to 2 fill column 0 and items 3 and 4
    // column 1.
    const int perCol = std::max(1, (n + cols - 1) / cols);
    for (int i = 0; i < n; ++i) {
        auto* b = new QRadioButton(ToQ(items_.Get(i)), this);
        buttons_.push_back(b);
        grid->addWidget(b, i % perCol, i / perCol);
        connect(b, &QRadioButton::toggled, this, [this, i](bool on) {
            if (!on) return;
            itemIndex_ = i;
            Fire(OnClick);
        });
    }
    // The grid's row count does not shrink, so rows left over from an earlier, longer build get no
    // stretch.
    for (int r = 0; r < grid->rowCount(); ++r) grid->setRowStretch(r, r < perCol ? 1 : 0);
    // The choice survives a rebuild while still in range; the signal blocker keeps the rebuild
    // from firing OnClick.
    if (itemIndex_ >= n) itemIndex_ = -1;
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
        for (QRadioButton* b : buttons_) {
            // An auto-exclusive button cannot be unchecked directly, so exclusivity is lifted for
            // the moment of unchecking; OnClick does not fire because the handler ignores turning
            // off.
            b->setAutoExclusive(false);
            b->setChecked(false);
            b->setAutoExclusive(true);
        }
        itemIndex_ = -1;
        return;
    }
    // The toggled handler also records itemIndex_.
    buttons_[static_cast<size_t>(i)]->setChecked(true);  // its toggled() fires OnClick
}

void RadioGroup::SetItemIndex(int i) {
    // Accepts -1 to Count-1 and throws RangeError otherwise; the present index is a no-op, so
    // OnClick fires only on a change.
    if (i < -1 || i >= static_cast<int>(buttons_.size())) throw RangeError();
    if (i == itemIndex_) return;
    Check(i);
}

void RadioGroup::SetColumns(int c) {
    columns_ = std::max(1, c);
    Rebuild();
}

}  // namespace plat
