#include "platform/forms.h"

#include "platform/application.h"
#include "platform/controls.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <vector>

namespace plat {

namespace {
std::vector<QPointer<Form>>& ModalForms() {
    static std::vector<QPointer<Form>> forms;
    return forms;
}
bool AppTerminated() { return App() && App()->Terminated(); }

// The form whose modal run takes the input now: the last one started that is
// still up.
Form* RunningModalForm() {
    auto& forms = ModalForms();
    for (auto it = forms.rbegin(); it != forms.rend(); ++it)
        if (*it && (*it)->isVisible()) return *it;
    return nullptr;
}
}  // namespace

Form* FormOf(QWidget* w) { return w ? dynamic_cast<Form*>(w->window()) : nullptr; }

void EndAllModalLoops() {
    for (auto& f : ModalForms())
        if (f) f->SetModalResult(mrCancel);
}

Form::Form(QWidget* parent, const std::string& name) : QWidget(parent, Qt::Window), client_(new QWidget(this)) {
    setObjectName(ToQ(name));
    client_->setObjectName(QStringLiteral("qt_form_client"));
    client_->setAutoFillBackground(true);
    resize(400, 300);
    LayoutClient();
}

Form::~Form() {
    if (modalLoop_) modalLoop_->quit();
}

int Form::MenuHeight() const {
    if (!menuBar_ || menuBar_->isHidden()) return 0;
    return menuBar_->sizeHint().height();
}

void Form::LayoutClient() {
    const int mh = MenuHeight();
    if (menuBar_) menuBar_->setGeometry(0, 0, width(), mh);
    client_->setGeometry(0, mh, width(), std::max(0, height() - mh));
    Realign(client_);
}

void Form::SetMenuBar(QMenuBar* bar) {
    menuBar_ = bar;
    if (bar) {
        bar->setParent(this);
        bar->setNativeMenuBar(false);
        bar->show();
    }
    LayoutClient();
}

void Form::ResizeTo(int w, int h) {
    w = std::max(w, 0);
    h = std::max(h, 0);
    if (border_ == BorderStyle::Dialog || border_ == BorderStyle::Single || border_ == BorderStyle::ToolWindow)
        setFixedSize(w, h);
    else
        resize(w, h);
    LayoutClient();  // at once, also while hidden (no resize event then)
}

void Form::SetBounds(int left, int top, int w, int h) {
    move(left, top);
    ResizeTo(w, h);
}

int Form::ClientHeight() const { return std::max(0, height() - MenuHeight()); }

void Form::SetClientHeight(int h) { ResizeTo(width(), h + MenuHeight()); }

void Form::SetClientSize(int w, int h) { ResizeTo(w, h + MenuHeight()); }

void Form::SetBorderStyle(BorderStyle b) {
    border_ = b;
    Qt::WindowFlags f = Qt::Window;
    switch (b) {
    case BorderStyle::Dialog:
        f = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        break;
    case BorderStyle::Single:
        f = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
            Qt::WindowCloseButtonHint;
        break;
    case BorderStyle::ToolWindow:
        // A fixed-size tool window: title, close and minimise buttons, no maximise.
        f = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
            Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
        break;
    case BorderStyle::SizeToolWin: f = Qt::Tool; break;
    case BorderStyle::None: f = Qt::Window | Qt::FramelessWindowHint; break;
    case BorderStyle::Sizeable: break;
    }
    const bool onTop = windowFlags() & Qt::WindowStaysOnTopHint;
    if (onTop) f |= Qt::WindowStaysOnTopHint;
    setWindowFlags(f);
    if (b == BorderStyle::Sizeable || b == BorderStyle::SizeToolWin || b == BorderStyle::None) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    ResizeTo(width(), height());
}

void Form::SetWindowState(WindowState s) {
    state_ = s;
    if (!isVisible()) return;
    switch (s) {
    case WindowState::Maximized: showMaximized(); break;
    case WindowState::Minimized: showMinimized(); break;
    case WindowState::Normal: showNormal(); break;
    }
}

QRect Form::ShownFrame() const {
    if (state_ == WindowState::Maximized) {
        QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
        if (s) return s->availableGeometry();
    }
    return frameGeometry();
}

void Form::SetStayOnTop(bool on) { setWindowFlag(Qt::WindowStaysOnTopHint, on); }

TColor Form::Color() const { return FromQColor(client_->palette().color(QPalette::Window)); }

void Form::SetColor(TColor c) {
    QPalette p = client_->palette();
    p.setColor(QPalette::Window, ToQColor(c));
    client_->setPalette(p);
}

void Form::SetFontName(const std::string& family) {
    QFont f = font();
    f.setFamily(ToQ(family));
    setFont(f);
}

void Form::SetFontSize(int points) {
    QFont f = font();
    f.setPointSize(std::max(points, 1));
    setFont(f);
}

void Form::ApplyPosition() {
    if (position_ == FormPosition::BelowMainMenu) {
        Form* main = App() ? App()->MainForm() : nullptr;
        if (!main || main == this || !main->isVisible()) return;
        move(main->frameGeometry().left(), main->mapToGlobal(QPoint(0, main->MenuHeight())).y());
        return;
    }
    QRect area;
    if (position_ == FormPosition::MainFormCenter) {
        Form* main = App() ? App()->MainForm() : nullptr;
        if (main && main != this && main->isVisible()) area = main->frameGeometry();
    }
    if (area.isNull() && (position_ == FormPosition::ScreenCenter || position_ == FormPosition::MainFormCenter)) {
        if (QScreen* s = QGuiApplication::primaryScreen()) area = s->availableGeometry();
    }
    if (area.isNull()) return;
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

void Form::Show() {
    const bool wasVisible = isVisible();
    // Closed from inside its own modal run and shown again before that run has
    // returned (a window that hands over to another one which leads back): the
    // run goes on with the form up, instead of ending as the close asked.
    if (!wasVisible && modalLoop_) modalResult_ = mrNone;
    if (!wasVisible) ApplyPosition();
    // A window opened while another runs modally (a tool window of a modal
    // window, or a modal window of its own) belongs to that window: it comes up
    // in front of it and takes input, which the modal run would otherwise
    // refuse it until it ends.
    Form* modal = RunningModalForm();
    if (!wasVisible) owner_ = modal != this ? modal : nullptr;
    if (owner_) {
        create();
        if (windowHandle() && owner_->windowHandle()) windowHandle()->setTransientParent(owner_->windowHandle());
    }
    switch (state_) {
    case WindowState::Maximized: showMaximized(); break;
    case WindowState::Minimized: showMinimized(); break;
    case WindowState::Normal: show(); break;
    }
    shownWindow_ = windowHandle();
    if (wasVisible) raise();  // a new window comes up on top anyway
    activateWindow();
}

// Qt replaces the window system's window of a shown form when an OpenGL view
// first draws in it. The new window has the form's modality set, but Qt does
// not take it as a modal window: the modal window under it keeps the input and
// refuses it to this one. It has no owner either. Both are put back: the owner
// at once, the modality by showing the window again (the form's own show and
// hide handlers do not run for that, and its modal run goes on).
void Form::NativeWindowReplaced() {
    QWindow* now = windowHandle();
    if (!now || now == shownWindow_ || !isVisible()) return;
    shownWindow_ = now;
    if (owner_ && owner_->windowHandle()) now->setTransientParent(owner_->windowHandle());
    if (windowModality() == Qt::NonModal) return;
    reshowing_ = true;
    hide();
    show();
    reshowing_ = false;
    activateWindow();
}

void Form::SetModalResult(int r) {
    modalResult_ = r;
    if (r != mrNone && modalLoop_) modalLoop_->quit();
}

int Form::ShowModal() {
    if (modalLoop_) return mrNone;  // already running modally
    if (isVisible()) hide();        // a shown window becomes modal: show it again
    modalResult_ = mrNone;
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    modalLoop_ = &loop;
    ModalForms().push_back(this);
    QPointer<Form> self(this);
    Show();
    for (;;) {
        if (self && modalResult_ == mrNone && isVisible() && !AppTerminated()) loop.exec();
        if (!self) return mrCancel;
        if (AppTerminated()) {
            if (modalResult_ == mrNone) modalResult_ = mrCancel;
            break;
        }
        if (!isVisible()) {
            if (modalResult_ == mrNone) modalResult_ = mrCancel;
            break;
        }
        if (modalResult_ != mrNone) {
            if (RunCloseHandlers()) break;
            modalResult_ = mrNone;  // refused: the form stays
        }
    }
    modalLoop_ = nullptr;
    auto& stack = ModalForms();
    stack.erase(std::remove(stack.begin(), stack.end(), QPointer<Form>(this)), stack.end());
    // Windows it opened stay up on their own once it is gone.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == this) continue;
        if (auto* f = dynamic_cast<Form*>(w); f && f->owner_ == this) f->owner_ = nullptr;
        if (windowHandle() && w->windowHandle() && w->windowHandle()->transientParent() == windowHandle())
            w->windowHandle()->setTransientParent(nullptr);
    }
    hide();
    setWindowModality(Qt::NonModal);
    return modalResult_;
}

bool Form::RunCloseHandlers() {
    bool canClose = true;
    if (OnCloseQuery && !Guard([&] { OnCloseQuery(canClose); })) return false;
    if (!canClose) return false;
    CloseAction action = CloseAction::Hide;
    if (OnClose && !Guard([&] { OnClose(action); })) return false;
    if (action == CloseAction::None) return false;
    if (action == CloseAction::Minimize) {
        showMinimized();
        return false;
    }
    return true;
}

void Form::closeEvent(QCloseEvent* e) {
    if (!RunCloseHandlers()) {
        e->ignore();
        return;
    }
    e->accept();
    if (modalLoop_ && modalResult_ == mrNone) modalResult_ = mrCancel;
    if (App() && App()->MainForm() == this) App()->Terminate();
}

bool Form::event(QEvent* e) {
    // After the replacement has ended: the old window is gone by then.
    if (e->type() == QEvent::WinIdChange && windowHandle() && isVisible())
        QTimer::singleShot(0, this, [this] { NativeWindowReplaced(); });
    if (e->type() == QEvent::WindowActivate) Guard(OnActivate);
    if (e->type() == QEvent::WindowDeactivate) Guard(OnDeactivate);
    return QWidget::event(e);
}

void Form::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!e->spontaneous() && !reshowing_) {
        LayoutClient();
        Guard(OnShow);
    }
}

void Form::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    if (e->spontaneous() || reshowing_) return;
    Guard(OnHide);
    if (modalLoop_) modalLoop_->quit();
}

void Form::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    LayoutClient();
    Guard(OnResize);
}

bool Form::FireKeyDown(QKeyEvent* e) {
    if (!OnKeyDown) return false;
    int key = VirtualKeyFromQt(e->key(), e->modifiers());
    if (key == 0) return false;
    Guard([&] { OnKeyDown(key, ShiftFromQt(e->modifiers())); });
    return key == 0;
}

bool Form::FireKeyPress(QKeyEvent* e) {
    char ch = 0;
    if (!OnKeyPress || !KeyPressChar(*e, ch)) return false;
    Guard([&] { OnKeyPress(ch); });
    return ch == 0;
}

bool Form::PreviewKeyPress(QKeyEvent* e) {
    if (!KeyPreview) return false;
    return FireKeyDown(e) || FireKeyPress(e);
}

bool Form::ClickDialogButton(bool defaultButton) {
    for (Button* b : findChildren<Button*>()) {
        if (!(defaultButton ? b->Default() : b->Cancel)) continue;
        if (!b->isVisible() || !b->isEnabled()) continue;
        b->click();
        return true;
    }
    return false;
}

void Form::keyPressEvent(QKeyEvent* e) {
    // The form's own key (nothing else has the focus); with KeyPreview a key of
    // a control was already seen by the application's dispatch.
    if (OwnsKeyEvent(this) && (FireKeyDown(e) || FireKeyPress(e))) {
        e->accept();
        return;
    }
    const int k = e->key();
    if ((k == Qt::Key_Return || k == Qt::Key_Enter) && ClickDialogButton(true)) return;
    if (k == Qt::Key_Escape && ClickDialogButton(false)) return;
    QWidget::keyPressEvent(e);
}

void Form::keyReleaseEvent(QKeyEvent* e) {
    if (OnKeyUp && (OwnsKeyEvent(this) || KeyPreview)) {
        int key = VirtualKeyFromQt(e->key(), e->modifiers());
        if (key != 0) Guard([&] { OnKeyUp(key, ShiftFromQt(e->modifiers())); });
    }
    QWidget::keyReleaseEvent(e);
}

}  // namespace plat
