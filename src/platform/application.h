#pragma once
// The application object: title, the windows it takes for the whole run (the
// first becomes the main form), the message pump and the end of the run. It also
// installs the logic's UserPort (message boxes through the dialog host, status
// texts through the status writer, the message pump), and guards Qt's own event
// dispatch so that no exception escapes an event: it is shown in the error box.
//
//   int main(int argc, char** argv) {
//       plat::Application app(argc, argv);
//       app.SetTitle("rudevi");
//       app.CreateForm<Tmdiframe>();   // the first form is the main form
//       app.CreateForm<TFormAbout>();
//       ...
//       return app.Run();
//   }
#include "platform/forms.h"
#include "util/ui_port.h"

#include <QApplication>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace plat {

class StatusBar;

class Application : public QApplication {
public:
    // Sets the program's look (Fusion style, 8-point sans-serif font), installs
    // the platform UserPort and the system's decimal separator.
    Application(int& argc, char** argv);
    ~Application() override;

    std::string Title() const;
    void SetTitle(const std::string& t);
    std::string HelpFile;

    // Creates a form, takes it for the whole run (the first one becomes the main
    // form) and runs its OnCreate.
    template <class T, class... Args>
    T* CreateForm(Args&&... args) {
        T* form = new T(std::forward<Args>(args)...);
        AdoptForm(form);
        return form;
    }
    void AdoptForm(Form* form);
    Form* MainForm() const { return mainForm_; }
    const std::vector<Form*>& Forms() const { return forms_; }

    // Shows the main form and runs the message loop until it closes or Terminate.
    int Run();
    void Terminate();
    bool Terminated() const { return terminated_; }

    bool notify(QObject* receiver, QEvent* event) override;

private:
    std::vector<Form*> forms_;
    Form* mainForm_ = nullptr;
    bool terminated_ = false;
};

// The running application (nullptr before it exists).
Application* App();

// Dispatches every pending event (input, paint, timers) and returns.
void ProcessMessages();

// The status writer: ShowStatus of the logic's UserPort writes through it. The
// main window registers one; without one the text is dropped.
using StatusWriter = std::function<void(int panel, const std::string& text)>;
// Installs a writer; returns the previous one.
StatusWriter SetStatusWriter(StatusWriter writer);
// A writer to the panels of a status bar (cleared if the bar goes away).
void ConnectStatusBar(StatusBar* bar);

// The UserPort of the running program.
class PlatformUserPort : public UserPort {
public:
    int MessageBox(const std::string& text, const std::string& caption, unsigned flags) override;
    void ShowStatus(int panel, const std::string& text) override;
    void ProcessMessages() override;
};
PlatformUserPort& PlatformPort();
// Installs the platform port as the logic's Ui() (the Application does it).
void InstallPlatformUserPort();

// The system locale's decimal separator ('.' or ','), handed to the number
// writers of the utilities at start-up.
char SystemDecimalSeparator();
void ApplySystemDecimalSeparator();

}  // namespace plat
