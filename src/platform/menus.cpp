/*
 * A tree of MenuItems built on Qt actions: each item below a root owns a QAction, and a QMenu for
 * its children is made only when the first child is added. ActionHost decides where a new child's
 * action goes: the parent item's submenu, the menu bar for a MainMenu, or the popup's own menu for
 * a PopupMenu. The check mark is kept in checked_ and put back on every trigger, so only
 * SetChecked changes it. Each item is a QObject child of its parent item, or of the owner widget
 * for a root, so the whole tree is deleted with that widget.
 */
#include "platform/menus.h"

#include "platform/forms.h"

#include <QAction>
#include <QCursor>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace plat {

// Giving a root the owner widget as QObject parent ties the tree's lifetime to the form or the
// popup's parent.
MenuItem::MenuItem(MenuItem* parent, QWidget* menuOwner, const std::string& caption, const std::string& name)
    : QObject(parent ? static_cast<QObject*>(parent) : static_cast<QObject*>(menuOwner)),
      parent_(parent),
      owner_(menuOwner) {
    setObjectName(ToQ(name));
    if (!parent) return;  // a main or popup menu has no action of its own
    action_ = new QAction(this);
    action_->setObjectName(ToQ(name));
    SetCaption(caption);
    // Qt toggles a checkable action before it emits triggered; restoring checked_ here undoes that
    // toggle.
    connect(action_, &QAction::triggered, this, [this] {
        // The click does not toggle the check mark: the handler decides.
        action_->setChecked(checked_);
        if (OnClick) Guard(OnClick);
    });
}

MenuItem::~MenuItem() = default;

QWidget* MenuItem::ActionHost() { return EnsureSubMenu(); }

// For an item with an action, the new menu becomes that action's submenu and takes its caption as
// title; a root has no action and keeps a bare menu.
QMenu* MenuItem::EnsureSubMenu() {
    if (!menu_) {
        menu_ = new QMenu(owner_);
        if (action_) {
            menu_->setTitle(action_->text());
            action_->setMenu(menu_);
        }
    }
    return menu_;
}

// ActionHost runs first so the host menu exists before the child's action goes into it:
// file->Add("&Open") creates file's QMenu, then adds Open's action to it.
MenuItem* MenuItem::Add(const std::string& caption, const std::string& name, NotifyEvent onClick) {
    QWidget* host = ActionHost();
    auto* item = new MenuItem(this, owner_, caption, name);
    item->OnClick = std::move(onClick);
    host->addAction(item->action_);
    items_.push_back(item);
    return item;
}

// Items(-1) or Items(Count()) give nullptr instead of reading past the vector.
MenuItem* MenuItem::Items(int i) const {
    return (i >= 0 && i < Count()) ? items_[static_cast<size_t>(i)] : nullptr;
}

// Depth first: a child is tested before its own descendants, and the first match wins; the item
// itself is never compared.
MenuItem* MenuItem::Find(const std::string& name) const {
    for (MenuItem* m : items_) {
        if (m->Name() == name) return m;
        if (MenuItem* found = m->Find(name)) return found;
    }
    return nullptr;
}

std::string MenuItem::Caption() const {
    if (!action_) return {};
    // A separator reports "-", so the caption round-trips through SetCaption.
    return action_->isSeparator() ? std::string("-") : FromQ(action_->text());
}

void MenuItem::SetCaption(const std::string& c) {
    if (!action_) return;
    // A separator carries no text: the style would draw a text as a labelled
    // section instead of a plain line.
    const bool separator = c == "-";
    action_->setSeparator(separator);
    action_->setText(separator ? QString() : ToQ(c));
    // Keeps an existing submenu's title in step with the renamed entry.
    if (menu_) menu_->setTitle(action_->text());
}

// checked_ is kept even for a root without action. Unchecking siblings calls SetChecked(false),
// which never recurses further because c is false.
void MenuItem::SetChecked(bool c) {
    checked_ = c;
    if (!action_) return;
    if (c) action_->setCheckable(true);
    action_->setChecked(c);
    if (c && radio_ && parent_) {
        for (MenuItem* sibling : parent_->items_)
            if (sibling != this && sibling->radio_ && sibling->groupIndex_ == groupIndex_) sibling->SetChecked(false);
    }
}

void MenuItem::SetRadioItem(bool r) {
    radio_ = r;
    if (action_ && r) action_->setCheckable(true);
}

bool MenuItem::Enabled() const { return action_ ? action_->isEnabled() : true; }
void MenuItem::SetEnabled(bool e) {
    if (action_) action_->setEnabled(e);
}
bool MenuItem::Visible() const { return action_ ? action_->isVisible() : true; }
void MenuItem::SetVisible(bool v) {
    if (action_) action_->setVisible(v);
}

// Adding the action to the owner widget as well keeps its shortcut active in that window. Empty
// keys give an empty sequence, which removes the shortcut.
void MenuItem::SetShortCut(const std::string& keys) {
    if (!action_) return;
    action_->setShortcut(QKeySequence(ToQ(keys)));
    // Menus of the bar belong to the form: their shortcuts work in the whole window.
    action_->setShortcutContext(Qt::WindowShortcut);
    if (owner_) owner_->addAction(action_);
}

std::string MenuItem::ShortCut() const {
    // PortableText yields the same "Ctrl+N" form SetShortCut accepts.
    return action_ ? FromQ(action_->shortcut().toString(QKeySequence::PortableText)) : std::string();
}

std::string MenuItem::Hint() const { return action_ ? FromQ(action_->statusTip()) : std::string(); }
void MenuItem::SetHint(const std::string& h) {
    if (action_) action_->setStatusTip(ToQ(h));
}

bool MenuItem::IsSeparator() const { return action_ && action_->isSeparator(); }

// trigger fires the connected lambda, so OnClick runs through Guard just as for a real click.
void MenuItem::Click() {
    if (action_ && action_->isEnabled() && !action_->isSeparator()) action_->trigger();
}

// The root has no action, so Add on a MainMenu puts its items straight onto the bar through
// ActionHost.
MainMenu::MainMenu(Form* form, const std::string& name)
    : MenuItem(nullptr, form, "", name), bar_(new QMenuBar(form)) {
    bar_->setObjectName(QStringLiteral("qt_form_menubar"));
    form->SetMenuBar(bar_);
}

QWidget* MainMenu::ActionHost() { return bar_; }

// The menu is made at once so that ActionHost and Popup never see a null menu_.
PopupMenu::PopupMenu(QWidget* parent, const std::string& name) : MenuItem(nullptr, parent, "", name) {
    EnsureSubMenu();
}

QWidget* PopupMenu::ActionHost() { return menu_; }

// OnPopup runs before the menu opens, so its handler can enable, check or hide items first.
void PopupMenu::Popup(int screenX, int screenY) {
    if (OnPopup) Guard(OnPopup);
    menu_->popup(QPoint(screenX, screenY));
}

void PopupMenu::PopupAtMouse() {
    int x = 0, y = 0;
    MouseCursorPos(x, y);
    Popup(x, y);
}

// A null menu is ignored.
void PopupAt(PopupMenu* menu, int screenX, int screenY) {
    if (menu) menu->Popup(screenX, screenY);
}

void MouseCursorPos(int& x, int& y) {
    const QPoint p = QCursor::pos();
    x = p.x();
    y = p.y();
}

}  // namespace plat
