#pragma once
// Test kit for window tests: find controls by name, act on them as a user
// would, script the answers of message boxes and file dialogs, run a modal form
// with a scripted action, and grab a widget to a PNG file.
#include "platform/application.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "platform/menus.h"
#include "util/ui_port.h"

#include <QImage>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace testkit {

// A control of a form (or any widget) by name; nullptr when there is none of that type.
template <class T>
T* FindControl(QWidget* root, const std::string& name) {
    if (!root) return nullptr;
    return root->findChild<T*>(plat::ToQ(name));
}

// The same, failing the test (and stopping it with an exception) when absent.
template <class T>
T* GetControl(QWidget* root, const std::string& name) {
    T* c = FindControl<T>(root, name);
    if (!c) {
        ADD_FAILURE() << "no control named " << name;
        throw std::runtime_error("missing control " + name);
    }
    return c;
}

// Dispatches pending events, for at least the given time.
void Pump(int milliseconds = 0);
// Dispatches events until the condition holds, for at most timeoutMs; returns
// whether it holds. Tests wait this way for the state they check, which comes
// late on a loaded machine, instead of for a fixed time.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 10000);

// A left click in the middle of the control, as the user makes it.
void Click(QWidget* control);
// The same click made through the window system: the window gets it as it
// gets the mouse, so a window that a modal one blocks ignores it.
void ClickThroughWindow(QWidget* control);
// Typed keys, one after the other, into the control (after giving it the focus).
void TypeText(QWidget* control, const std::string& text);
// Selects the whole text of an edit and types over it.
void ReplaceText(plat::Edit* edit, const std::string& text);
// A key (a virtual key code such as plat::VK_RETURN) pressed and released.
void PressKey(QWidget* control, int vk, plat::ShiftState shift = 0);
// Choices as the user makes them.
void SelectComboItem(plat::ComboBox* combo, int index);
void SelectTab(plat::PageControl* pages, int index);
void ClickCell(plat::StringGrid* grid, int col, int row);
void ClickMenuItem(plat::MenuItem* item);

// Shows the form modally and runs the action from inside its modal loop; the
// action usually clicks a button or sets a modal result. When the form is
// still open after the timeout, the test fails and the form is closed with
// mrAbort. Returns the result of ShowModal.
int RunModal(plat::Form& form, std::function<void(plat::Form&)> action, int timeoutMs = 10000);

// Answers the program's message boxes and dialogs from a script and records
// what was shown and written to the status bar, for the life of the object;
// restores what was installed before.
class ScriptedUi {
public:
    ScriptedUi();
    ~ScriptedUi();
    ScriptedUi(const ScriptedUi&) = delete;
    ScriptedUi& operator=(const ScriptedUi&) = delete;

    plat::ScriptedDialogHost dialogs;
    // Every status text written, with its panel.
    std::vector<std::pair<int, std::string>> status;
    std::vector<std::string> Messages() const { return dialogs.MessageTexts(); }

private:
    plat::DialogHost* previousHost_;
    UserPort* previousPort_;
    plat::StatusWriter previousWriter_;
};

// A test whose message boxes and dialogs are scripted.
class WindowTest : public ::testing::Test {
protected:
    ScriptedUi ui;
};

// The folder of test outputs.
inline std::string OutputDir() {
#ifdef RUDEVI_TEST_OUTPUT
    return RUDEVI_TEST_OUTPUT;
#else
    return ".";
#endif
}

// Saves what the widget shows into OutputDir()/name.png; returns the path, empty on failure.
std::string GrabToPngIn(QWidget* widget, const std::string& folder, const std::string& name);
inline std::string GrabToPng(QWidget* widget, const std::string& name) {
    return GrabToPngIn(widget, OutputDir(), name);
}

// The grey levels (0 black .. 255 white) of the darkest and the lightest pixel
// of an image: a text that reads shows both far apart.
std::pair<int, int> GrayRange(const QImage& image);

// What the screen shows: every window, in its stacking order.
QImage GrabScreen();
// The share of a shown window's pixels on the screen that a grab of the screen
// does not show as the window draws them: near 0 when nothing lies over it (a
// button under the mouse may be drawn highlighted in one grab only), near 1
// when another window covers it.
double HiddenShare(const QImage& screen, QWidget* window);

}  // namespace testkit
