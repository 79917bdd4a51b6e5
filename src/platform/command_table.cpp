/*
 * Keeps the commands in order. A later Add with the same non-empty id updates the earlier entry in
 * place instead of appending, so a laid-out menu entry and a subsystem's binding become one item.
 * Bind, BindWindow and Merge all go through Add.
 */
#include "platform/command_table.h"

namespace plat {

bool Command::Enabled() const {
    if (kind == CommandKind::Submenu || kind == CommandKind::Separator) return true;
    // With no enabled rule, an item is enabled exactly when it has an action or a window to open.
    return enabled ? enabled() : Runs();
}

Command& CommandTable::Add(Command c) {
    for (Command& e : entries_) {
        // Empty ids never match, so separators and other unnamed entries are always appended.
        if (e.id.empty() || e.id != c.id) continue;
        // A binding of an entry already laid out: its texts stay unless given.
        if (c.action || !c.window.empty()) {
            // Action and window are replaced together, so a BindWindow after a Bind clears the
            // function, and a Bind after a BindWindow clears the window.
            e.action = std::move(c.action);
            e.window = std::move(c.window);
        }
        if (c.enabled) e.enabled = std::move(c.enabled);
        if (!c.caption.empty()) e.caption = std::move(c.caption);
        if (!c.hint.empty()) e.hint = std::move(c.hint);
        if (!c.shortcut.empty()) e.shortcut = std::move(c.shortcut);
        return e;
    }
    entries_.push_back(std::move(c));
    // The reference points into the vector, and a later Add may reallocate it and invalidate the
    // reference.
    return entries_.back();
}

Command& CommandTable::Bind(const std::string& id, std::function<void()> action) {
    Command c;
    c.id = id;
    c.action = std::move(action);
    return Add(std::move(c));
}

Command& CommandTable::BindWindow(const std::string& id, const std::string& window) {
    Command c;
    c.id = id;
    c.window = window;
    return Add(std::move(c));
}

void CommandTable::Merge(const CommandTable& other) {
    for (const Command& c : other.Entries()) Add(c);
}

// Returns the first entry whose id matches exactly, or nullptr.
const Command* CommandTable::Find(const std::string& id) const {
    for (const Command& e : entries_)
        if (e.id == id) return &e;
    return nullptr;
}

CommandTable& Commands() {
    static CommandTable table;
    return table;
}

}  // namespace plat
