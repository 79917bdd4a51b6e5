#include "mainwindow/FrameStartup.h"

#include "mainwindow/D_About.h"
#include "mainwindow/D_CreateSub_FromLib.h"
#include "mainwindow/D_Palette.h"
#include "mainwindow/D_Properties.h"
#include "mainwindow/D_SchemaToSym.h"
#include "mainwindow/D_Symbols.h"
#include "mainwindow/Frame.h"
#include "schematic/D_Confirm.h"
#include "schematic/schematic_lifecycle.h"
#include "schematic/tables.h"
#include "spice/D_EditNetlist.h"
#include "spice/D_InsertAnalysis.h"
#include "spice/D_InsertIC.h"
#include "spice/D_InsertNetlist.h"
#include "spice/D_Lib.h"
#include "spice/D_MultiFreq.h"
#include "spice/D_Parametric.h"
#include "spice/D_SimuConfig.h"
#include "spice/D_Spice.h"
#include "util/file_io.h"
#include "util/globals.h"

ProgramWindows& Windows() {
    static ProgramWindows windows;
    return windows;
}

void InitProgramUnits() {
    // Floating-point exceptions stay masked as the process starts (the default on
    // Linux), so overflow and division by zero give infinities and NaNs.
    std::string start = CurrentDir();
    while (start.size() > 1 && (start.back() == '/' || start.back() == '\\')) start.pop_back();
    Util().StartDir = start;
    InitSchematicUnit();  // view defaults, tables, SymbolLibDir = StartDir + "/IEEE"
}

namespace {

// Creates a window: its variable refers to it before its creation handler runs.
template <class T>
T* Create(plat::Application& app, T*& slot) {
    slot = new T();
    Windows().CreationOrder.push_back(slot);
    app.AdoptForm(slot);
    return slot;
}

}  // namespace

ProgramWindows& CreateProgramWindows(plat::Application& app, const std::vector<std::string>& args) {
    app.SetTitle("rudevi");
    app.HelpFile = "main.hlp";
    Lifecycle().CommandLine = args;
    ProgramWindows& w = Windows();
    w = ProgramWindows{};
    // The windows in their fixed order; each creation handler may use only the
    // windows created before it. The places of windows not yet part of the
    // program are marked where they fall.
    Create(app, w.mdiframe);
    Create(app, w.FormAbout);  // the splash: back here after 1.5 s
    Create(app, w.FormLoglib);  // the symbol palette, shown beside the main window
    Create(app, w.FormProperties);
    Create(app, w.FormConfirm);
    // TFormIbis
    Create(app, w.FormSymProps);
    Create(app, w.FormSpice);
    // TFormFFT
    Create(app, w.FormCreateSubFromLib);
    // TFormPassiveModel, TFormAC
    Create(app, w.FormMultiFreq);
    // TFormRE, TFormLoopCalc, TFormPGPlane, TFormParamS2, TFormEnvSpectr,
    // TFormCable, TformExpert
    Create(app, w.FormSchToSym);
    // TFormPatch, TFormScan,
    // TFormConverter, TFormWavelength, TFormPackageInfo, TFormSIP,
    // TFormGenerator, TFormView3d, TFormLoop, TFormMagZone, TFormRFI,
    // TFormSonagram, TFormBgaUtility, TFormEyeDiag, TFormNF2D, TFormDDP,
    Create(app, w.FormParam);
    // TFormViewParametric
    Create(app, w.FormLib);
    // TFormFreqPlan
    Create(app, w.FormInsertIC);
    // TFormMask
    Create(app, w.FormInsertNetlist);
    // TFormXml
    Create(app, w.FormInsertAnalysis);
    // TFormFourier, TFormScan2
    Create(app, w.FormSimuConfig);
    Create(app, w.FormEditNetlist);
    // TFormIVt, TFormRI, TFormFem, TFormLCv2, TFormPck, TFormBGAModel, TFormEMR,
    // TFormDeembed, TFormFit
    Create(app, w.FormParam);  // a second time: the variable refers to this one
    // TFormParamS, TFormCavity
    return w;
}

int RunProgram(int argc, char** argv) {
    InitProgramUnits();
    plat::Application app(argc, argv);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    CreateProgramWindows(app, args);
    return app.Run();
}
