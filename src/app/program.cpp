/*
 * Drives one run of the program: RunProgram sets up the units before the application object
 * exists, then builds the windows, may attach a start-up probe, and hands control to the message
 * loop. InitProgramUnits fixes the start folder that the schematic unit and the manual lookup
 * read, so it runs before any window is made. CreateProgramWindows stores the arguments in the
 * lifecycle state before registering and making the start-up windows.
 */
#include "app/program.h"

#include "ageing/D_Windows.h"
#include "mainwindow/D_Windows.h"
#include "mainwindow/reference_manual.h"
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
#include "platform/startup_probe.h"
#include "viewers/D_Windows.h"

#include <cstdlib>

void InitProgramUnits() {
    // Floating-point exceptions stay masked as the process starts (the default on
    // Linux), so overflow and division by zero give infinities and NaNs.
    std::string start = CurrentDir();
    while (start.size() > 1 && (start.back() == '/' || start.back() == '\\')) start.pop_back();
    Util().StartDir = start;
    LaunchFolder() = start;  // where the reference manual is looked for after the home folder
    // Runs after StartDir is set, because the symbol library folder is built from it.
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
    // Stored before the start-up windows are made, so the main window's creation handler already
    // finds them.
    Lifecycle().CommandLine = args;
    RegisterProgramWindows();
    plat::WindowRegistry& registry = plat::Registry();
    registry.CreateStartUpWindows(app);
    return registry;
}

int RunProgram(int argc, char** argv) {
    InitProgramUnits();
    plat::Application app(argc, argv);
    std::vector<std::string> args;
    // Index 0, the program's own name, is skipped.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    CreateProgramWindows(app, args);
    // The probe is made only when the variable exists, whatever its value, and only if a main form
    // exists.
    if (std::getenv("RUDEVI_STARTUP_PROBE") && app.MainForm()) new plat::StartupProbe(app.MainForm());
    return app.Run();
}
