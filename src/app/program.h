#pragma once
// The program block: the initialisation of the program's units, the application
// title and help file, and the creation of every registered window in its fixed
// order (the main window first, the about box second, which shows itself as a
// splash until its timer closes it); then the message loop until the main window
// closes.
#include "platform/application.h"
#include "platform/window_registry.h"

#include <string>
#include <vector>

// Unit initialisations: the start folder is the working folder (without a trailing
// separator), the schematic's view defaults and tables, the symbol library folder
// StartDir + "/IEEE".
void InitProgramUnits();
// Every subsystem registers its windows and its commands here.
void RegisterProgramWindows();
// Title, help file and the windows in their order; args are the program's
// arguments without its own name (read by the main window's creation handler).
// Each window's creation handler may use only the windows created before it.
plat::WindowRegistry& CreateProgramWindows(plat::Application& app, const std::vector<std::string>& args);
// The whole run: units, windows, message loop. Returns the exit code.
int RunProgram(int argc, char** argv);
