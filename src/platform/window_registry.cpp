/*
 * Keeps the window registrations, per-window connections and start-up steps, and the windows
 * created from them, by name. Windows are made only through Create, which refuses a constructor
 * that reaches its own name, records the form before adopting it, and then runs that name's
 * connections. CreateStartUpWindows walks the registrations in place order and interleaves the
 * start-up steps, while Find and Open create any other window on first lookup. ForgetWindows drops
 * the created windows but keeps every registration.
 */
#include "platform/window_registry.h"

#include "util/global_state.h"

#include "platform/application.h"

#include <algorithm>
#include <limits>

namespace plat {

// Replacing keeps the entry's original position, so its order among windows of the same place does
// not change.
void WindowRegistry::Register(WindowEntry entry) {
    for (WindowEntry& e : entries_)
        if (e.name == entry.name) {
            e = std::move(entry);
            return;
        }
    entries_.push_back(std::move(entry));
}

void WindowRegistry::Unregister(const std::string& name) {
    std::erase_if(entries_, [&](const WindowEntry& e) { return e.name == name; });
}

bool WindowRegistry::IsRegistered(const std::string& name) const { return Entry(name) != nullptr; }

const WindowEntry* WindowRegistry::Entry(const std::string& name) const {
    for (const WindowEntry& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

std::vector<std::pair<StartupPlace, std::string>> WindowRegistry::StartupOrder() const {
    std::vector<std::pair<StartupPlace, std::string>> order;
    for (const WindowEntry& e : entries_)
        for (StartupPlace p : e.places) order.emplace_back(p, e.name);
    // The stable sort keeps registration order among pairs with the same place.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        return static_cast<int>(a.first) < static_cast<int>(b.first);
    });
    return order;
}

void WindowRegistry::CreateAtStartUp(const std::string& name) {
    for (WindowEntry& e : entries_)
        if (e.name == name) e.atStartUp = true;
}

void WindowRegistry::WhenCreated(const std::string& name, const std::string& by,
                                 std::function<void()> connect) {
    connections_[name][by] = std::move(connect);
}

void WindowRegistry::AtStartUp(StartupPlace place, const std::string& by, std::function<void()> step) {
    startUpSteps_[by] = {place, std::move(step)};
}

void WindowRegistry::CreateStartUpWindows(Application& app) {
    ForgetWindows();
    std::vector<std::pair<StartupPlace, std::function<void()>>> steps;
    for (const auto& [by, step] : startUpSteps_) steps.push_back(step);
    // Steps come out of the map in order of `by`, and the stable sort keeps that order for steps
    // at the same place.
    std::stable_sort(steps.begin(), steps.end(), [](const auto& a, const auto& b) {
        return static_cast<int>(a.first) < static_cast<int>(b.first);
    });
    auto next = steps.begin();
    const auto runStepsBefore = [&](int place) {
        for (; next != steps.end() && static_cast<int>(next->first) <= place; ++next)
            if (next->second) next->second();
    };
    // A window looked up (and so made) by an earlier one's creation handler is
    // not made again at its own place.
    for (const auto& [place, name] : StartupOrder()) {
        // Runs the steps at places strictly before this window's, so a step follows the windows of
        // its own place: with windows at Palette (30), Properties (40) and Confirm (50) and a step
        // at Properties, the order is Palette, Properties, step, Confirm.
        runStepsBefore(static_cast<int>(place) - 1);
        if (const WindowEntry* e = Entry(name); e && e->atStartUp && !Existing(name)) Create(name, app);
    }
    runStepsBefore(std::numeric_limits<int>::max());
}

Form* WindowRegistry::Create(const std::string& name, Application& app) {
    const WindowEntry* e = Entry(name);
    // A constructor that looks its own window up finds none, as before it
    // existed, instead of building a second one.
    if (!e || !e->create || underConstruction_.count(name)) return nullptr;
    const std::function<Form*()> create = e->create;  // a registration made meanwhile may move it
    underConstruction_.insert(name);
    Form* form = nullptr;
    try {
        form = create();
    } catch (...) {
        // Clearing the mark before rethrowing lets a later lookup try the constructor again.
        underConstruction_.erase(name);
        throw;
    }
    underConstruction_.erase(name);
    // A factory that returns nullptr leaves nothing recorded, so a later lookup calls it again.
    if (!form) return nullptr;
    // The name is set before AdoptForm and the connections run, so both already find the window by
    // name.
    windows_[name] = form;
    creationOrder_.push_back(form);
    app.AdoptForm(form);
    if (const auto it = connections_.find(name); it != connections_.end()) {
        const auto connections = it->second;  // a connection may register others
        for (const auto& [by, connect] : connections)
            if (connect) connect();
    }
    return form;
}

Form* WindowRegistry::Existing(const std::string& name) const {
    const auto it = windows_.find(name);
    return it == windows_.end() ? nullptr : it->second;
}

Form* WindowRegistry::Find(const std::string& name) {
    if (Form* form = Existing(name)) return form;
    Application* app = App();
    return app ? Create(name, *app) : nullptr;
}

// Unlike Create, this neither adopts the form nor adds it to CreationOrder.
void WindowRegistry::Set(const std::string& name, Form* form) {
    if (form)
        windows_[name] = form;
    else
        windows_.erase(name);
}

void WindowRegistry::Open(const std::string& name) {
    Form* form = Find(name);
    if (!form) return;
    const WindowEntry* e = Entry(name);
    if (e && e->open)
        e->open(*form);
    else
        form->Show();
}

void WindowRegistry::ForgetWindows() {
    windows_.clear();
    creationOrder_.clear();
}

WindowRegistry& Registry() {
    static WindowRegistry registry;
    return registry;
}

namespace {
// The registrations stay (they are made once, at start-up); the windows a run
// created are forgotten.
const GlobalStateReset registryReset([] { Registry().ForgetWindows(); });
}  // namespace

}  // namespace plat
