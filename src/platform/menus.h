#pragma once
// Menus: a MainMenu on a form's menu bar and PopupMenus shown at the mouse, both
// made of MenuItems. A caption "-" makes a separator; '&' marks the accelerator.
// Clicking an item fires its OnClick; a checkable item is not toggled by the
// click (the handler sets Checked), and checking a RadioItem unchecks the other
// radio items of the same GroupIndex in its menu.
//
//   auto* menu = new plat::MainMenu(this);
//   auto* file = menu->Add("&File", "mnufile");
//   auto* open = file->Add("&Open", "mnuread", [this] { mnureadClick(); });
//   open->SetShortCut("F3");
#include "platform/control.h"

#include <QObject>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;

namespace plat {

class Form;

class MenuItem : public QObject {
public:
    ~MenuItem() override;

    std::string Name() const { return FromQ(objectName()); }
    // Adds an item at the end of this item's submenu.
    MenuItem* Add(const std::string& caption, const std::string& name = {}, NotifyEvent onClick = {});
    MenuItem* AddSeparator(const std::string& name = {}) { return Add("-", name); }
    int Count() const { return static_cast<int>(items_.size()); }
    MenuItem* Items(int i) const;
    // An item of this submenu or below, by name.
    MenuItem* Find(const std::string& name) const;
    MenuItem* Parent() const { return parent_; }

    std::string Caption() const;
    void SetCaption(const std::string& c);
    bool Checked() const { return checked_; }
    void SetChecked(bool c);
    bool RadioItem() const { return radio_; }
    void SetRadioItem(bool r);
    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int g) { groupIndex_ = g; }
    bool Enabled() const;
    void SetEnabled(bool e);
    bool Visible() const;
    void SetVisible(bool v);
    // "Ctrl+N", "F3", "Ctrl+Shift+S"; empty for none.
    void SetShortCut(const std::string& keys);
    std::string ShortCut() const;
    std::string Hint() const;
    void SetHint(const std::string& h);
    bool IsSeparator() const;

    // A click as the user makes it (disabled items do nothing).
    void Click();
    NotifyEvent OnClick;

    QAction* Action() const { return action_; }
    // The submenu (created with the first child).
    QMenu* SubMenu() const { return menu_; }

protected:
    friend class MainMenu;
    friend class PopupMenu;
    MenuItem(MenuItem* parent, QWidget* menuOwner, const std::string& caption, const std::string& name);
    // The widget this item's action goes into (the menu bar, or the parent's submenu).
    virtual QWidget* ActionHost();
    QMenu* EnsureSubMenu();

    MenuItem* parent_;
    QWidget* owner_;  // the widget owning the submenus (the form, or the popup's parent)
    QAction* action_ = nullptr;
    QMenu* menu_ = nullptr;
    std::vector<MenuItem*> items_;
    bool checked_ = false;
    bool radio_ = false;
    int groupIndex_ = 0;
};

// The form's main menu: its top-level items are the menu bar's menus.
class MainMenu : public MenuItem {
public:
    explicit MainMenu(Form* form, const std::string& name = {});
    QMenuBar* Bar() const { return bar_; }

protected:
    QWidget* ActionHost() override;

private:
    QMenuBar* bar_;
};

class PopupMenu : public MenuItem {
public:
    explicit PopupMenu(QWidget* parent, const std::string& name = {});
    // Shows the menu with its top-left corner at a point in screen coordinates
    // and returns at once; the chosen item's OnClick runs later.
    void Popup(int screenX, int screenY);
    // The same at the mouse position.
    void PopupAtMouse();
    NotifyEvent OnPopup;

protected:
    QWidget* ActionHost() override;
};

// The mouse position in screen coordinates (where popups open "at the mouse").
void MouseCursorPos(int& x, int& y);

}  // namespace plat
