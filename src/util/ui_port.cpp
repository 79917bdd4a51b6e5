/*
 * Chooses the port through which the logic reaches the user, and implements the recording port. Ui
 * gives the installed port, or a static recording port built on first use; SetUi returns the old
 * pointer so a caller can restore it. The recording port answers from its script, else with the
 * box's first button, and logs every box and status text.
 */
#include "util/ui_port.h"

int DefaultAnswer(unsigned flags) {
    switch (flags & MB_BUTTONS_MASK) {
    case MB_ABORTRETRYIGNORE: return IDABORT;
    case MB_YESNOCANCEL:
    case MB_YESNO: return IDYES;
    case MB_RETRYCANCEL: return IDRETRY;
    default: return IDOK;
    }
}

namespace {
RecordingUserPort& BuiltInPort() {
    static RecordingUserPort port;
    return port;
}
UserPort* g_port = nullptr;
}  // namespace

UserPort& Ui() { return g_port ? *g_port : BuiltInPort(); }

UserPort* SetUi(UserPort* port) {
    UserPort* previous = g_port;
    g_port = port;
    return previous;
}

int RecordingUserPort::MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
    int answer = DefaultAnswer(flags);
    if (!answers.empty()) {
        answer = answers.front();
        answers.pop_front();
    }
    boxes.push_back({text, caption, flags, answer});
    return answer;
}

void RecordingUserPort::ShowStatus(int panel, const std::string& text) {
    // Any panel but 1 is logged as the left one.
    status[panel == 1 ? 1 : 0].push_back(text);
}

void RecordingUserPort::Clear() {
    answers.clear();
    boxes.clear();
    status[0].clear();
    status[1].clear();
    pumps = 0;
}
