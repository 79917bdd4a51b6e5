/*
 * Implements the application object and the platform side of the logic's UserPort. The constructor
 * records the instance for App(), sets the look and the decimal separator, and installs
 * PlatformPort as Ui(). The destructor clears both only if they still point here. Forms are kept
 * in creation order, the first one becoming the main form, and are deleted in reverse order.
 * notify runs each event dispatch under Guard and first offers key presses to the preview of the
 * form that owns the widget. Status text passes through a single replaceable writer held in a
 * function-local static.
 */
#include "platform/application.h"

#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/guard.h"
#include "util/eng_number.h"

#include <QKeyEvent>
#include <QLocale>
#include <QPointer>
#include <QStyleFactory>
#include <algorithm>

namespace plat {

namespace {
Application* g_app = nullptr;

StatusWriter& Writer() {
    static StatusWriter writer;
    return writer;
}
}  // namespace

Application* App() { return g_app; }

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    g_app = this;
    setQuitOnLastWindowClosed(false);  // the run ends when the main form closes
    if (QStyle* s = QStyleFactory::create(QStringLiteral("Fusion"))) setStyle(s);
    // The windows were laid out for an 8-point sans-serif font.
    QFont f(QStringLiteral("Liberation Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSize(8);
    setFont(f);
    setApplicationName(QStringLiteral("rudevi"));
    InstallPlatformUserPort();
    ApplySystemDecimalSeparator();
}

Application::~Application() {
    // Windows live for the whole run: they go before the application does.
    for (auto it = forms_.rbegin(); it != forms_.rend(); ++it) delete *it;
    forms_.clear();
    // Ui() is cleared only if it still points to the platform port, so a port installed later is
    // left in place.
    if (&Ui() == &PlatformPort()) SetUi(nullptr);
    if (g_app == this) g_app = nullptr;
}

std::string Application::Title() const { return ApplicationTitle(); }

void Application::SetTitle(const std::string& t) {
    // Not Qt's display name: on X11 that is appended to every window's title,
    // which then reads "Symbols — rudevi" and is cut in a narrow tool window.
    SetApplicationTitle(t);
}

void Application::AdoptForm(Form* form) {
    if (!form) return;
    forms_.push_back(form);
    if (!mainForm_) mainForm_ = form;
    // OnCreate runs under Guard, just as event dispatch does.
    Guard(form->OnCreate);
}

int Application::Run() {
    // After Terminate, Run returns 0 without showing the main form or entering the loop.
    if (terminated_) return 0;
    if (mainForm_ && !mainForm_->isVisible()) mainForm_->Show();
    return exec();
}

void Application::Terminate() {
    terminated_ = true;
    EndAllModalLoops();
    quit();
}

bool Application::notify(QObject* receiver, QEvent* event) {
    bool result = false;
    Guard([&] {
        if (event->type() == QEvent::KeyPress && receiver->isWidgetType()) {
            auto* w = static_cast<QWidget*>(receiver);
            Form* form = FormOf(w);
            // A key press sent to a child widget goes first to its form when KeyPreview is set; if
            // PreviewKeyPress reports it handled, normal dispatch is skipped. Presses sent to the
            // form itself are excluded.
            if (form && form != w && form->KeyPreview && form->PreviewKeyPress(static_cast<QKeyEvent*>(event))) {
                result = true;
                return;
            }
        }
        result = QApplication::notify(receiver, event);
    });
    return result;
}

void ProcessMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

StatusWriter SetStatusWriter(StatusWriter writer) {
    StatusWriter previous = std::move(Writer());
    Writer() = std::move(writer);
    return previous;
}

void ConnectStatusBar(StatusBar* bar) {
    QPointer<StatusBar> p(bar);
    // The QPointer becomes null once the bar is destroyed, and the writer then drops the text.
    SetStatusWriter([p](int panel, const std::string& text) {
        if (!p) return;
        // A bar with no panels shows the text as its simple text and ignores the panel index.
        if (p->PanelCount() == 0)
            p->SetSimpleText(text);
        else
            p->SetPanelText(panel, text);
    });
}

int PlatformUserPort::MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
    return Dialogs().MessageBox(text, caption, flags);
}

void PlatformUserPort::ShowStatus(int panel, const std::string& text) {
    if (Writer()) Writer()(panel, text);
}

void PlatformUserPort::ProcessMessages() { plat::ProcessMessages(); }

PlatformUserPort& PlatformPort() {
    static PlatformUserPort port;
    return port;
}

void InstallPlatformUserPort() { SetUi(&PlatformPort()); }

char SystemDecimalSeparator() {
    const QString dp = QLocale::system().decimalPoint();
    // Any separator other than a comma is treated as '.'.
    return dp == QStringLiteral(",") ? ',' : '.';
}

void ApplySystemDecimalSeparator() { SetDecimalSeparator(SystemDecimalSeparator()); }

}  // namespace plat
