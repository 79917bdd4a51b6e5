#pragma once
// The texts a user reads on a window's buttons and tabs, walked in the order
// the controls were made: for checks that keep a description of the windows
// (the reference manual) in step with the windows themselves.
#include <string>
#include <vector>

class QWidget;

namespace plat {

enum class ControlKind { Button, SpeedButton, Tab };

struct ControlText {
    ControlKind kind;
    std::string name;     // the control's name
    std::string caption;  // as set, accelerator marks ('&') included
    std::string hint;
};

// Every button, speed button and tab sheet inside a window (shown or not).
std::vector<ControlText> ControlTexts(const QWidget& window);

}  // namespace plat
