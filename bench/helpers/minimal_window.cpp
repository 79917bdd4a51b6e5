// The smallest Qt 6 window program, the yardstick of the start-up benchmark:
// one QMainWindow shown, watched as the program is under RUDEVI_STARTUP_PROBE.
#include "platform/startup_probe.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow w;
    w.resize(640, 480);
    new plat::StartupProbe(&w);
    w.show();
    return app.exec();
}
