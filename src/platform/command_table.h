#pragma once
// The table of the main window's commands: every menu item and tool button with
// its name, caption, hint, shortcut, enabled rule and action (a function, or the
// registered window it opens). The main window lays out its menus and tool bar
// from its table; a subsystem adds or binds entries in Commands() from its own
// files, and the main window merges them in when it builds its menus.
#include <functional>
#include <string>
#include <vector>

namespace plat {

enum class CommandKind { Item, Submenu, Separator, Tool };

struct Command {
    CommandKind kind = CommandKind::Item;
    std::string id;      // the menu item's or tool button's name
    std::string parent;  // the id of the menu it sits in ("" for the main menu's own menus and for tools)
    std::string caption;
    std::string hint;
    std::string shortcut;
    std::function<void()> action;
    std::string window;             // the registered window the command opens, when it has no action
    std::function<bool()> enabled;  // the enabled rule; none: enabled when it has an action or a window
    bool visible = true;
    bool group = false;  // a tool button of the select group

    // Whether the item is enabled: submenus and separators always are.
    bool Enabled() const;
    bool Runs() const { return static_cast<bool>(action) || !window.empty(); }
};

class CommandTable {
public:
    // Appends an entry; an entry with an id already present takes over that
    // entry's action, window, enabled rule and the texts it gives, in place.
    Command& Add(Command c);
    // Shorthands of Add for an item that runs a function or opens a window.
    Command& Bind(const std::string& id, std::function<void()> action);
    Command& BindWindow(const std::string& id, const std::string& window);
    // Adds every entry of another table as Add does.
    void Merge(const CommandTable& other);
    const Command* Find(const std::string& id) const;
    const std::vector<Command>& Entries() const { return entries_; }
    void Clear() { entries_.clear(); }

private:
    std::vector<Command> entries_;
};

// The entries the subsystems add to the main window's table.
CommandTable& Commands();

}  // namespace plat
