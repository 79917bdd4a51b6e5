#pragma once
// Form: the base class of every window of the program. A window class derives
// from Form, builds its controls in its constructor (parent: the form itself;
// they go into the client area below the main menu), sets its handlers, and is
// created once by Application::CreateForm; it lives for the whole run.
//
//   class TFormConverter : public plat::Form {
//   public:
//       TFormConverter() : Form(nullptr, "FormConverter") {
//           SetCaption("dB converter");
//           SetClientSize(400, 300);
//           SetPosition(plat::FormPosition::MainFormCenter);
//           EditValue = new plat::Edit(this, "EditValue");
//           EditValue->SetBounds(10, 10, 120, 21);
//           EditValue->OnKeyDown = [this](int& key, plat::ShiftState) { ... };
//           sbClose = new plat::Button(this, "sbClose", "Close");
//           sbClose->ModalResult = plat::mrOk;
//       }
//       plat::Edit* EditValue;
//       plat::Button* sbClose;
//   };
//
// ShowModal runs the form's own message loop until a button with a modal result
// is clicked, SetModalResult is called, or the form is closed or hidden; it
// returns the modal result (mrCancel when closed otherwise).
#include "platform/control.h"

#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <string>

class QEventLoop;
class QMenuBar;

namespace plat {

constexpr int mrNone = 0;
constexpr int mrOk = 1;
constexpr int mrCancel = 2;
constexpr int mrAbort = 3;
constexpr int mrRetry = 4;
constexpr int mrIgnore = 5;
constexpr int mrYes = 6;
constexpr int mrNo = 7;
constexpr int mrAll = 8;
constexpr int mrNoToAll = 9;
constexpr int mrYesToAll = 10;
constexpr int mrClose = 11;

// BelowMainMenu: at the main window's left, the top just below its menu bar, so
// that a tool window larger than the main window leaves the menus in reach.
enum class FormPosition { Designed, Default, ScreenCenter, MainFormCenter, BelowMainMenu };
enum class BorderStyle { Sizeable, Dialog, Single, ToolWindow, SizeToolWin, None };
enum class WindowState { Normal, Minimized, Maximized };
// What closing does: hide the form (default), refuse, or minimise it. Free
// hides too: windows live for the whole run.
enum class CloseAction { None, Hide, Free, Minimize };

class Form : public QWidget, public ClientHost {
public:
    explicit Form(QWidget* parent = nullptr, const std::string& name = {});
    ~Form() override;

    std::string Name() const { return FromQ(objectName()); }
    QWidget* ClientArea() override { return client_; }

    std::string Caption() const { return FromQ(windowTitle()); }
    void SetCaption(const std::string& c) { setWindowTitle(ToQ(c)); }

    // Outer position and size (the window frame's position, the window's size).
    int Left() const { return x(); }
    int Top() const { return y(); }
    int Width() const { return width(); }
    int Height() const { return height(); }
    void SetBounds(int left, int top, int width, int height);
    void SetLeft(int v) { move(v, y()); }
    void SetTop(int v) { move(x(), v); }
    void SetWidth(int v) { ResizeTo(v, height()); }
    void SetHeight(int v) { ResizeTo(width(), v); }
    // The client area: the window below its main menu.
    int ClientWidth() const { return width(); }
    int ClientHeight() const;
    void SetClientWidth(int w) { ResizeTo(w, height()); }
    void SetClientHeight(int h);
    void SetClientSize(int w, int h);

    FormPosition Position() const { return position_; }
    void SetPosition(FormPosition p) { position_ = p; }
    void SetBorderStyle(BorderStyle b);
    BorderStyle GetBorderStyle() const { return border_; }
    void SetWindowState(WindowState s);
    WindowState GetWindowState() const { return state_; }
    // Where the window is, or will be once shown: the available area of its
    // screen while it is (to be) maximised, else its frame.
    QRect ShownFrame() const;
    void SetStayOnTop(bool on);

    TColor Color() const;
    void SetColor(TColor c);
    void SetFontName(const std::string& family);
    void SetFontSize(int points);

    bool Visible() const { return isVisible(); }
    void SetVisible(bool v) { v ? Show() : Hide(); }
    // Shows the form; a form closed inside its own running ShowModal and shown
    // again before it returned stays up, and that ShowModal goes on.
    void Show();
    void Hide() { hide(); }
    // Closes as the title bar's close button does: OnCloseQuery, OnClose, then hides.
    void Close() { close(); }
    int ShowModal();
    bool InModal() const { return modalLoop_ != nullptr; }
    int ModalResult() const { return modalResult_; }
    // A non-zero result ends a running ShowModal (after the running handler).
    void SetModalResult(int r);

    bool KeyPreview = false;
    void SetActiveControl(QWidget* w) {
        if (w) w->setFocus(Qt::OtherFocusReason);
    }

    // The menu bar of the form's main menu (set by MainMenu).
    void SetMenuBar(QMenuBar* bar);
    QMenuBar* MenuBar() const { return menuBar_; }

    int Tag = 0;

    NotifyEvent OnCreate;  // run by Application::CreateForm after construction
    NotifyEvent OnShow;
    NotifyEvent OnHide;
    NotifyEvent OnActivate;
    NotifyEvent OnDeactivate;
    NotifyEvent OnResize;
    std::function<void(bool& canClose)> OnCloseQuery;
    std::function<void(CloseAction& action)> OnClose;
    KeyEvent OnKeyDown;
    KeyEvent OnKeyUp;
    KeyPressEvent OnKeyPress;

    // With KeyPreview the form sees a key before the focused control; returns
    // true when a handler swallowed it. Called by the application's dispatch.
    bool PreviewKeyPress(QKeyEvent* e);

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    void ResizeTo(int w, int h);
    void LayoutClient();
    int MenuHeight() const;
    void ApplyPosition();
    bool RunCloseHandlers();
    bool FireKeyDown(QKeyEvent* e);
    bool FireKeyPress(QKeyEvent* e);
    bool ClickDialogButton(bool defaultButton);
    void NativeWindowReplaced();

    QWidget* client_;
    QMenuBar* menuBar_ = nullptr;
    FormPosition position_ = FormPosition::Designed;
    BorderStyle border_ = BorderStyle::Sizeable;
    WindowState state_ = WindowState::Normal;
    QEventLoop* modalLoop_ = nullptr;
    int modalResult_ = mrNone;
    // The modal form that ran when this one was shown (it belongs to it), the
    // window system's window it was shown in, and a show again of that window.
    QPointer<Form> owner_;
    QPointer<QWindow> shownWindow_;
    bool reshowing_ = false;
};

// The form a widget belongs to (nullptr when none).
Form* FormOf(QWidget* w);
// Ends every running modal loop (the application is terminating).
void EndAllModalLoops();

}  // namespace plat
