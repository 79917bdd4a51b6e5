#pragma once
// The program block: the initialisation of the program's units, the application
// title and help file, and the creation of every window in its fixed order (the
// main window first, the about box second, which shows itself as a splash until
// its timer closes it); then the message loop until the main window closes.
#include "platform/application.h"

#include <string>
#include <vector>

class Tmdiframe;
class TFormAbout;
class TFormConfirm;
class TFormProperties;
class TFormSimuConfig;
class TFormSpice;
class TFormMultiFreq;
class TFormLib;
class TFormInsertIC;
class TFormInsertNetlist;
class TFormEditNetlist;
class TFormCreateSubFromLib;
class TFormSchToSym;
class TFormLoglib;
class TFormSymProps;
class TFormInsertAnalysis;
class TFormParam;

// The windows of the run, each created once; a window whose unit is not part of
// the program yet keeps its place in the order and stays nullptr.
struct ProgramWindows {
    Tmdiframe* mdiframe = nullptr;
    TFormAbout* FormAbout = nullptr;
    TFormProperties* FormProperties = nullptr;
    TFormConfirm* FormConfirm = nullptr;
    TFormSpice* FormSpice = nullptr;
    TFormCreateSubFromLib* FormCreateSubFromLib = nullptr;
    TFormMultiFreq* FormMultiFreq = nullptr;
    TFormSchToSym* FormSchToSym = nullptr;
    TFormLoglib* FormLoglib = nullptr;
    TFormSymProps* FormSymProps = nullptr;
    TFormInsertAnalysis* FormInsertAnalysis = nullptr;
    TFormLib* FormLib = nullptr;
    TFormInsertIC* FormInsertIC = nullptr;
    TFormInsertNetlist* FormInsertNetlist = nullptr;
    TFormSimuConfig* FormSimuConfig = nullptr;
    TFormEditNetlist* FormEditNetlist = nullptr;
    TFormParam* FormParam = nullptr;  // the second of its two creations
    // Every window created, in creation order.
    std::vector<plat::Form*> CreationOrder;
};
ProgramWindows& Windows();

// Unit initialisations: the start folder is the working folder (without a trailing
// separator), the schematic's view defaults and tables, the symbol library folder
// StartDir + "/IEEE".
void InitProgramUnits();
// Title, help file and the windows in their order; args are the program's
// arguments without its own name (read by the main window's creation handler).
ProgramWindows& CreateProgramWindows(plat::Application& app, const std::vector<std::string>& args);
// The whole run: units, windows, message loop. Returns the exit code.
int RunProgram(int argc, char** argv);
