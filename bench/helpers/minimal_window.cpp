// The smallest Qt 6 window program, the yardstick of the start-up benchmark:
// one QMainWindow shown. Once it has painted itself it writes "shown" to the
// standard output, waits for a byte (or the end) on its standard input and
// ends at once, as the program does under RUDEVI_STARTUP_PROBE.
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

namespace {

class Window : public QMainWindow {
protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::Paint && !reported_) {
            reported_ = true;
            QTimer::singleShot(0, [] {
                std::fputs("shown\n", stdout);
                std::fflush(stdout);
                char byte = 0;
                while (::read(STDIN_FILENO, &byte, 1) < 0) {
                }
                std::_Exit(0);
            });
        }
        return QMainWindow::event(e);
    }

private:
    bool reported_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Window w;
    w.resize(640, 480);
    w.show();
    return app.exec();
}
