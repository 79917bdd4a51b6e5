#pragma once
// The common ground of every control of the window layer:
//  - Align: a control aligned top, bottom, left, right or client fills that side
//    of its container's client area, in the classic order (top, bottom, left,
//    right, then client), and follows every resize. Works for any QWidget, also
//    for controls that do not derive from Control<> (SetAlign).
//  - ClientParent: a control created on a form (or a scroll box) goes into its
//    client area, below the main menu.
//  - Control<Q>: the mixin that gives a Qt widget the classic API: name, bounds,
//    visibility, hint, colour, font, and the mouse and key events, each run
//    through plat::Guard.
//  - Drag and drop between controls (BeginDrag, DropTarget).
#include "platform/guard.h"
#include "platform/qt_convert.h"
#include "util/types.h"

#include <QAbstractScrollArea>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <functional>
#include <string>
#include <type_traits>

namespace plat {

class PopupMenu;
// Shows a popup menu at a point in screen coordinates (defined with the menus).
void PopupAt(PopupMenu* menu, int screenX, int screenY);

// ---- Align ---------------------------------------------------------------

enum class Align { None, Top, Bottom, Left, Right, Client };

void SetAlign(QWidget* w, Align a);
Align AlignOf(const QWidget* w);
// Lays out the aligned children of a container now (and of the containers
// inside it whose size changed). Called by the layer on every size change.
void Realign(QWidget* container);
// A control is "wanted visible" unless it was hidden explicitly; the classic
// Visible property reads this, whether or not its window is shown.
bool WantedVisible(const QWidget* w);
// True when a key event reaching this widget is its own: it has the focus (or an
// unnamed inner part of it has), rather than a child control passing the key up.
bool OwnsKeyEvent(const QWidget* w);

// A widget whose child controls live in an inner client widget (a form below
// its menu bar, a scroll box inside its viewport).
class ClientHost {
public:
    virtual ~ClientHost() = default;
    virtual QWidget* ClientArea() = 0;
};
// The widget that a control created with this parent really goes into.
QWidget* ClientParent(QWidget* parent);

// ---- Drag and drop -------------------------------------------------------

// Handlers of a drop target: OnDragOver decides whether a drop from the source
// is accepted at (x, y) (client coordinates of the target); OnDragDrop receives it.
struct DropHandlers {
    std::function<void(QWidget* source, int x, int y, bool& accept)> OnDragOver;
    std::function<void(QWidget* source, int x, int y)> OnDragDrop;
};
// The drop handlers of a widget (created on first use, dropped with the widget).
DropHandlers& DropTarget(QWidget* target);
// Starts a drag from a control whose mouse button is down: at once, or once the
// mouse has moved past the threshold (the platform's when negative). The release
// over a target whose OnDragOver accepts calls its OnDragDrop; the source then
// receives no mouse-up of that press.
void BeginDrag(QWidget* source, bool immediate = false, int threshold = -1);
bool Dragging();

// ---- The control mixin ---------------------------------------------------

template <class Q>
class Control : public Q {
public:
    explicit Control(QWidget* parent, const std::string& name = {}) : Q(ClientParent(parent)) {
        this->setObjectName(ToQ(name));
        this->setMouseTracking(true);
        if constexpr (std::is_base_of_v<QAbstractScrollArea, Q>) this->viewport()->setMouseTracking(true);
        // Controls are visible unless hidden, as in the classic framework.
        if (this->parentWidget()) this->setVisible(true);
    }

    std::string Name() const { return FromQ(this->objectName()); }

    // Geometry in pixels, relative to the parent's client area.
    int Left() const { return this->x(); }
    int Top() const { return this->y(); }
    int Width() const { return this->width(); }
    int Height() const { return this->height(); }
    int ClientWidth() const { return this->contentsRect().width(); }
    int ClientHeight() const { return this->contentsRect().height(); }
    void SetBounds(int left, int top, int width, int height) {
        this->setGeometry(left, top, width < 0 ? 0 : width, height < 0 ? 0 : height);
        AfterGeometryChange();
    }
    void SetLeft(int v) { SetBounds(v, Top(), Width(), Height()); }
    void SetTop(int v) { SetBounds(Left(), v, Width(), Height()); }
    void SetWidth(int v) { SetBounds(Left(), Top(), v, Height()); }
    void SetHeight(int v) { SetBounds(Left(), Top(), Width(), v); }

    Align GetAlign() const { return AlignOf(this); }
    void SetAlign(Align a) { plat::SetAlign(this, a); }

    bool Visible() const { return WantedVisible(this); }
    void SetVisible(bool v) {
        if (v == Visible()) return;
        this->setVisible(v);
        if (AlignOf(this) != Align::None) Realign(this->parentWidget());
    }
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool Enabled() const { return this->isEnabled(); }
    void SetEnabled(bool e) { this->setEnabled(e); }

    std::string Hint() const { return FromQ(this->toolTip()); }
    void SetHint(const std::string& h) { this->setToolTip(ToQ(h)); }

    // Background colour (the text background for edit-like controls).
    TColor Color() const { return FromQColor(this->palette().color(this->backgroundRole())); }
    void SetColor(TColor c) {
        QPalette p = this->palette();
        p.setColor(QPalette::Window, ToQColor(c));
        p.setColor(QPalette::Base, ToQColor(c));
        p.setColor(QPalette::Button, ToQColor(c));
        this->setPalette(p);
        this->setAutoFillBackground(true);
    }
    void SetFontName(const std::string& family) {
        QFont f = this->font();
        f.setFamily(ToQ(family));
        this->setFont(f);
    }
    void SetFontSize(int points) {
        QFont f = this->font();
        f.setPointSize(points > 0 ? points : 1);
        this->setFont(f);
    }
    void SetFontStyle(bool bold, bool italic = false, bool underline = false, bool strikeOut = false) {
        QFont f = this->font();
        f.setBold(bold);
        f.setItalic(italic);
        f.setUnderline(underline);
        f.setStrikeOut(strikeOut);
        this->setFont(f);
    }
    void SetFontColor(TColor c) {
        QPalette p = this->palette();
        p.setColor(QPalette::WindowText, ToQColor(c));
        p.setColor(QPalette::Text, ToQColor(c));
        p.setColor(QPalette::ButtonText, ToQColor(c));
        this->setPalette(p);
    }
    TColor FontColor() const { return FromQColor(this->palette().color(QPalette::WindowText)); }

    void SetFocus() { this->setFocus(Qt::OtherFocusReason); }
    bool Focused() const { return this->hasFocus(); }
    void Invalidate() { this->update(); }
    void Repaint() { this->repaint(); }
    void BringToFront() { this->raise(); }
    void SendToBack() { this->lower(); }

    // The menu a right click shows at the mouse.
    PopupMenu* GetPopupMenu() const { return popupMenu_; }
    void SetPopupMenu(PopupMenu* m) { popupMenu_ = m; }

    int Tag = 0;

    NotifyEvent OnClick;
    NotifyEvent OnDblClick;
    MouseEvent OnMouseDown;
    MouseEvent OnMouseUp;
    MouseMoveEvent OnMouseMove;
    KeyEvent OnKeyDown;
    KeyEvent OnKeyUp;
    KeyPressEvent OnKeyPress;
    NotifyEvent OnEnter;
    NotifyEvent OnExit;

protected:
    // Controls with a click of their own (buttons, check boxes, lists) turn the
    // click made of a press and release inside the control off.
    bool clickFromMouse_ = true;

    void Fire(const NotifyEvent& handler) {
        if (handler) Guard(handler);
    }
    void AfterGeometryChange() {
        Realign(this);
        if (AlignOf(this) != Align::None) Realign(this->parentWidget());
    }

    void mousePressEvent(QMouseEvent* e) override {
        pressedInside_ = e->button() == Qt::LeftButton;
        if (!inDoubleClick_ && OnMouseDown) {
            const ShiftState s = ShiftFromQt(e->modifiers(), e->buttons());
            const QPoint p = e->position().toPoint();
            Guard([&] { OnMouseDown(ButtonFromQt(e->button()), s, p.x(), p.y()); });
        }
        Q::mousePressEvent(e);
        e->accept();  // the press belongs to this control, not to its parent
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        const QPoint p = e->position().toPoint();
        const bool click = clickFromMouse_ && pressedInside_ && e->button() == Qt::LeftButton &&
                           this->rect().contains(p);
        pressedInside_ = false;
        Q::mouseReleaseEvent(e);
        e->accept();
        if (click) Fire(OnClick);
        if (OnMouseUp) {
            const ShiftState s = ShiftFromQt(e->modifiers(), e->buttons());
            Guard([&] { OnMouseUp(ButtonFromQt(e->button()), s, p.x(), p.y()); });
        }
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (OnMouseMove) {
            const ShiftState s = ShiftFromQt(e->modifiers(), e->buttons());
            const QPoint p = e->position().toPoint();
            Guard([&] { OnMouseMove(s, p.x(), p.y()); });
        }
        Q::mouseMoveEvent(e);
        e->accept();
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        Fire(OnDblClick);
        if (OnMouseDown) {
            const ShiftState s = ShiftFromQt(e->modifiers(), e->buttons()) | ssDouble;
            const QPoint p = e->position().toPoint();
            Guard([&] { OnMouseDown(ButtonFromQt(e->button()), s, p.x(), p.y()); });
        }
        inDoubleClick_ = true;
        Q::mouseDoubleClickEvent(e);  // may call mousePressEvent: no second OnMouseDown
        inDoubleClick_ = false;
        e->accept();
    }
    void keyPressEvent(QKeyEvent* e) override {
        if (!OwnsKeyEvent(this)) {  // passed up from a child control: not ours
            Q::keyPressEvent(e);
            return;
        }
        if (OnKeyDown) {
            int key = VirtualKeyFromQt(e->key(), e->modifiers());
            if (key != 0) {
                const ShiftState s = ShiftFromQt(e->modifiers());
                Guard([&] { OnKeyDown(key, s); });
                if (key == 0) {
                    e->accept();
                    return;
                }
            }
        }
        char ch = 0;
        if (OnKeyPress && KeyPressChar(*e, ch)) {
            const char before = ch;
            Guard([&] { OnKeyPress(ch); });
            if (ch == 0) {
                e->accept();
                return;
            }
            if (ch != before) {
                QKeyEvent changed(e->type(), ch == '\r' ? int(Qt::Key_Return) : int(QChar(ch).toUpper().unicode()),
                                  e->modifiers(), QString(QChar(ch)));
                Q::keyPressEvent(&changed);
                e->setAccepted(changed.isAccepted());
                return;
            }
        }
        Q::keyPressEvent(e);
    }
    void keyReleaseEvent(QKeyEvent* e) override {
        if (OnKeyUp && OwnsKeyEvent(this)) {
            int key = VirtualKeyFromQt(e->key(), e->modifiers());
            if (key != 0) {
                const ShiftState s = ShiftFromQt(e->modifiers());
                Guard([&] { OnKeyUp(key, s); });
                if (key == 0) {
                    e->accept();
                    return;
                }
            }
        }
        Q::keyReleaseEvent(e);
    }
    void focusInEvent(QFocusEvent* e) override {
        Q::focusInEvent(e);
        Fire(OnEnter);
    }
    void focusOutEvent(QFocusEvent* e) override {
        Q::focusOutEvent(e);
        // A popup (a combo's list, a menu) takes the focus for a moment: not an exit.
        if (e->reason() != Qt::PopupFocusReason) Fire(OnExit);
    }
    void contextMenuEvent(QContextMenuEvent* e) override {
        if (popupMenu_) {
            PopupAt(popupMenu_, e->globalPos().x(), e->globalPos().y());
            e->accept();
            return;
        }
        Q::contextMenuEvent(e);
    }

private:
    PopupMenu* popupMenu_ = nullptr;
    bool pressedInside_ = false;
    bool inDoubleClick_ = false;
};

}  // namespace plat
