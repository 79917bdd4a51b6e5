#pragma once
// How the logic talks to the user without knowing about windows: message boxes,
// the main window's status bar and the message pump. The platform layer installs
// its own port at start-up; tests and the check driver install a recording port.
#include <deque>
#include <string>
#include <vector>

// Buttons and icon of a message box (the classic flag values).
constexpr unsigned MB_OK = 0x00;
constexpr unsigned MB_OKCANCEL = 0x01;
constexpr unsigned MB_ABORTRETRYIGNORE = 0x02;
constexpr unsigned MB_YESNOCANCEL = 0x03;
constexpr unsigned MB_YESNO = 0x04;
constexpr unsigned MB_RETRYCANCEL = 0x05;
constexpr unsigned MB_ICONERROR = 0x10;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONWARNING = 0x30;
constexpr unsigned MB_ICONINFORMATION = 0x40;
constexpr unsigned MB_BUTTONS_MASK = 0x0F;
constexpr unsigned MB_ICON_MASK = 0xF0;

// Answers of a message box.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// The answer a box gives when nobody chooses: its first button.
int DefaultAnswer(unsigned flags);
// A notice with OK and Cancel whose answer is not used: the error icon under the
// caption "Error", the question icon under any other caption.
inline unsigned OkCancelNoticeFlags(const std::string& caption) {
    return MB_OKCANCEL | (caption == "Error" ? MB_ICONERROR : MB_ICONQUESTION);
}

class UserPort {
public:
    virtual ~UserPort() = default;
    // Shows a modal message box and returns the answer (IDOK, IDCANCEL, ...).
    virtual int MessageBox(const std::string& text, const std::string& caption, unsigned flags) = 0;
    // Writes a panel of the main window's status bar (0 left, 1 right).
    virtual void ShowStatus(int panel, const std::string& text) = 0;
    // Dispatches every pending window message (paint and input alike).
    virtual void ProcessMessages() = 0;
};

// The port in force. Without an installed port a recording port answers.
UserPort& Ui();
// Installs a port (nullptr restores the built-in recording port). Returns the previous one.
UserPort* SetUi(UserPort* port);

// A port that records everything and answers from a script; used by tests, by
// the check driver and whenever no window layer is present.
class RecordingUserPort : public UserPort {
public:
    struct Box {
        std::string text;
        std::string caption;
        unsigned flags = 0;
        int answer = 0;
    };
    int MessageBox(const std::string& text, const std::string& caption, unsigned flags) override;
    void ShowStatus(int panel, const std::string& text) override;
    void ProcessMessages() override { ++pumps; }

    // Queues the answer of the next message box; unscripted boxes get DefaultAnswer.
    void Answer(int id) { answers.push_back(id); }
    void Clear();

    std::deque<int> answers;
    std::vector<Box> boxes;
    std::vector<std::string> status[2];  // every text written to each panel, in order
    int pumps = 0;
};
