#pragma once
// What the start-up benchmark watches for, in the program (under
// RUDEVI_STARTUP_PROBE) and in the minimal Qt window program it is measured
// against: once the watched window has painted itself, "shown" goes to the
// standard output; the process then waits for a byte (or the end) on its
// standard input, so the benchmark can read its memory and mappings, and ends
// at once without tearing down. Header only: the minimal program uses nothing
// but Qt.
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

namespace plat {

class StartupProbe : public QObject {
public:
    explicit StartupProbe(QWidget* watched) : QObject(watched), watched_(watched) {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (object == watched_ && event->type() == QEvent::Paint) {
            watched_->removeEventFilter(this);
            QTimer::singleShot(0, [] {
                std::fputs("shown\n", stdout);
                std::fflush(stdout);
                char byte = 0;
                while (::read(STDIN_FILENO, &byte, 1) < 0) {
                }
                std::_Exit(0);
            });
        }
        return false;
    }

private:
    QWidget* watched_;
};

}  // namespace plat
