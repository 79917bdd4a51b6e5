#pragma once
// The program block: the initialisation of the program's units, the application
// title and help file, the registration of every subsystem's windows, and the
// start-up: in start-up order it makes the windows it shows or needs (the main
// window first, the about box second, which shows itself as a splash until its
// timer closes it, then the symbol palette and the confirmation box) and runs the
// subsystems' start-up steps; then the message loop until the main window closes.
// Every other window is made when it is first looked up, in whatever order the
// user opens them; making one builds its controls and changes no shared state.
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
// Title, help file, the registrations, and the start-up windows and steps in their
// order; args are the program's arguments without its own name (read by the main
// window's creation handler).
plat::WindowRegistry& CreateProgramWindows(plat::Application& app, const std::vector<std::string>& args);
// The whole run: units, windows, message loop. Returns the exit code.
int RunProgram(int argc, char** argv);
