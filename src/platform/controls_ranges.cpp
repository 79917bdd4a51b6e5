// The controls of a position in a range: track bars, up-down buttons and gauges.
#include "platform/controls.h"

#include <QVBoxLayout>
#include <algorithm>
#include <charconv>

namespace plat {

// ---- TrackBar, UpDown, Gauge ---------------------------------------------

TrackBar::TrackBar(QWidget* parent, const std::string& name) : Control(parent, name) {
    clickFromMouse_ = false;
    setOrientation(Qt::Horizontal);
    // A range of 0 to 10 with a tick at each step.
    setRange(0, 10);
    setTickPosition(QSlider::TicksBelow);
    setTickInterval(1);
    // valueChanged also fires for values set in code.
    connect(this, &QSlider::valueChanged, this, [this](int) { Fire(OnChange); });
}

UpDown::UpDown(QWidget* parent, const std::string& name)
    : Control(parent, name), up_(new QToolButton(this)), down_(new QToolButton(this)) {
    clickFromMouse_ = false;
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    for (QToolButton* b : {up_, down_}) {
        b->setArrowType(b == up_ ? Qt::UpArrow : Qt::DownArrow);
        // The buttons take no focus, so focus stays with the associated edit while they are
        // clicked.
        b->setFocusPolicy(Qt::NoFocus);
        // A held button repeats its click.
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
    // Moving a limit past the position pulls the position into the new range.
    if (position_ < min_) SetPosition(min_);
}

void UpDown::SetMax(int v) {
    max_ = v;
    if (position_ > max_) SetPosition(max_);
}

void UpDown::SetPosition(int p) {
    // The limits are put in order first, since std::clamp needs low not above high.
    position_ = std::clamp(p, std::min(min_, max_), std::max(min_, max_));
    WritePosition();
}

void UpDown::WritePosition() {
    if (associate_) associate_->SetText(std::to_string(position_));
}

void UpDown::SetAssociate(Edit* e) {
    associate_ = e;
    if (!e) return;
    if (e->parentWidget() == parentWidget())
        SetBounds(e->x() + e->width(), e->y(), width(), e->height());
    WritePosition();
}

int UpDown::PositionFromAssociate() {
    if (associate_) {
        const std::string t = associate_->Text();
        int v = 0;
        auto r = std::from_chars(t.data(), t.data() + t.size(), v);
        // Only text that is a whole integer is taken: "12a" or an empty text keeps the last
        // position.
        if (r.ec == std::errc() && r.ptr == t.data() + t.size()) position_ = std::clamp(v, min_, std::max(min_, max_));
    }
    return position_;
}

void UpDown::ClickButton(UpDownButton b) {
    // The user may have typed a number into the edit: start from it.
    PositionFromAssociate();
    // Computed in long long, so position_ plus Increment cannot overflow int.
    const long long step = b == UpDownButton::Next ? Increment : -static_cast<long long>(Increment);
    long long next = position_ + step;
    // With min 0, max 10, Increment 3 and position 9, Next gives 12, which becomes 10, or 0 with
    // Wrap.
    if (next > max_) next = Wrap ? min_ : max_;
    if (next < min_) next = Wrap ? max_ : min_;
    position_ = static_cast<int>(next);
    WritePosition();
    // The handler gets the button clicked and runs inside Guard.
    if (OnClick) Guard([&] { OnClick(b); });
}

Gauge::Gauge(QWidget* parent, const std::string& name) : Control(parent, name) {
    setRange(0, 100);
    setValue(0);
}

// Values outside the range are clamped, with the bounds put in order.
void Gauge::SetProgress(int p) { setValue(std::clamp(p, minimum(), std::max(minimum(), maximum()))); }

}  // namespace plat
