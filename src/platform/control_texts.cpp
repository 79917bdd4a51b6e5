/*
 * Collects the name, caption and hint of each button, speed button and tab sheet anywhere below a
 * window. It walks the whole QObject tree depth-first, so the results follow child order at every
 * level.
 */
#include "platform/control_texts.h"

#include "platform/controls.h"

namespace plat {

namespace {
template <class C>
ControlText TextOf(ControlKind kind, const C& control) {
    return {kind, control.Name(), control.Caption(), control.Hint()};
}

void Walk(const QObject& parent, std::vector<ControlText>& out) {
    for (const QObject* child : parent.children()) {
        // The first matching type wins, and other children add nothing but are still searched.
        if (const auto* b = dynamic_cast<const Button*>(child))
            out.push_back(TextOf(ControlKind::Button, *b));
        else if (const auto* s = dynamic_cast<const SpeedButton*>(child))
            out.push_back(TextOf(ControlKind::SpeedButton, *s));
        else if (const auto* t = dynamic_cast<const TabSheet*>(child))
            out.push_back(TextOf(ControlKind::Tab, *t));
        // Recursion covers every child, matched ones too, so buttons inside tab sheets are found.
        Walk(*child, out);
    }
}
}  // namespace

std::vector<ControlText> ControlTexts(const QWidget& window) {
    std::vector<ControlText> out;
    Walk(window, out);
    return out;
}

}  // namespace plat
