#include "platform/window_registry.h"

#include "util/global_state.h"

#include "platform/application.h"

#include <algorithm>

namespace plat {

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
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        return static_cast<int>(a.first) < static_cast<int>(b.first);
    });
    return order;
}

void WindowRegistry::CreateAll(Application& app) {
    ForgetWindows();
    for (const auto& [place, name] : StartupOrder()) {
        const WindowEntry* e = Entry(name);
        Form* form = e->create();
        windows_[name] = form;
        creationOrder_.push_back(form);
        app.AdoptForm(form);
    }
}

Form* WindowRegistry::Find(const std::string& name) const {
    const auto it = windows_.find(name);
    return it == windows_.end() ? nullptr : it->second;
}

void WindowRegistry::Set(const std::string& name, Form* form) {
    if (form)
        windows_[name] = form;
    else
        windows_.erase(name);
}

void WindowRegistry::Open(const std::string& name) const {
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
