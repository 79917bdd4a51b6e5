#include "app/program.h"

#include "ageing/D_Windows.h"
#include "mainwindow/D_Windows.h"
#include "schematic/D_Windows.h"
#include "schematic/schematic_lifecycle.h"
#include "schematic/tables.h"
#include "interconnect/D_Windows.h"
#include "passives/D_Windows.h"
#include "ibis/D_Windows.h"
#include "package/D_Windows.h"
#include "nearfield/D_Windows.h"
#include "radiated/D_Windows.h"
#include "sparam/D_Windows.h"
#include "spectrum/D_Windows.h"
#include "spice/D_Windows.h"
#include "util/file_io.h"
#include "util/globals.h"
#include "viewers/D_Windows.h"

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

void InitProgramUnits() {
    // Floating-point exceptions stay masked as the process starts (the default on
    // Linux), so overflow and division by zero give infinities and NaNs.
    std::string start = CurrentDir();
    while (start.size() > 1 && (start.back() == '/' || start.back() == '\\')) start.pop_back();
    Util().StartDir = start;
    InitSchematicUnit();  // view defaults, tables, SymbolLibDir = StartDir + "/IEEE"
}

void RegisterProgramWindows() {
    RegisterMainWindowWindows();
    RegisterSchematicWindows();
    RegisterSpiceWindows();
    RegisterViewerWindows();
    RegisterSpectrumWindows();
    RegisterSParamWindows();
    RegisterInterconnectWindows();
    RegisterPassiveWindows();
    RegisterIbisWindows();
    RegisterPackageWindows();
    RegisterNearFieldWindows();
    RegisterAgeingWindows();
    RegisterRadiatedWindows();
}

plat::WindowRegistry& CreateProgramWindows(plat::Application& app, const std::vector<std::string>& args) {
    app.SetTitle("rudevi");
    app.HelpFile = "main.hlp";
    Lifecycle().CommandLine = args;
    RegisterProgramWindows();
    plat::WindowRegistry& registry = plat::Registry();
    registry.CreateStartUpWindows(app);
    return registry;
}

namespace {

// For the start-up benchmark (RUDEVI_STARTUP_PROBE set): once the main window
// has painted itself, "shown" goes to the standard output; the process then
// waits for a byte (or the end) on its standard input, so the benchmark can
// read its memory and mappings, and ends at once without tearing down.
class StartupProbe : public QObject {
public:
    explicit StartupProbe(QWidget* main) : QObject(main), main_(main) { main->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == main_ && event->type() == QEvent::Paint) {
            main_->removeEventFilter(this);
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
    QWidget* main_;
};

}  // namespace

int RunProgram(int argc, char** argv) {
    InitProgramUnits();
    plat::Application app(argc, argv);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    CreateProgramWindows(app, args);
    if (std::getenv("RUDEVI_STARTUP_PROBE") && app.MainForm()) new StartupProbe(app.MainForm());
    return app.Run();
}
