#include "mainwindow/D_Windows.h"

#include "mainwindow/D_About.h"
#include "mainwindow/D_CreateSub_FromLib.h"
#include "mainwindow/D_Palette.h"
#include "mainwindow/D_Properties.h"
#include "mainwindow/D_SchemaToSym.h"
#include "mainwindow/D_Symbols.h"
#include "mainwindow/Frame.h"
#include "mainwindow/schematic_to_symbol.h"
#include "platform/window_registry.h"
#include "spice/netlist/subcircuit_body.h"

void RegisterMainWindowWindows() {
    using plat::StartupPlace;
    plat::WindowRegistry& r = plat::Registry();
    r.Register<Tmdiframe>("mdiframe", {StartupPlace::MainWindow});
    r.Register<TFormAbout>("FormAbout", {StartupPlace::About});
    r.Register<TFormLoglib>("FormLoglib", {StartupPlace::Palette});
    r.Register<TFormProperties>("FormProperties", {StartupPlace::Properties},
                                plat::RefreshAndShowModal<TFormProperties>);
    r.Register<TFormSymProps>("FormSymProps", {StartupPlace::SymbolProperties},
                              plat::RefreshAndShowModal<TFormSymProps>);
    r.Register<TFormCreateSubFromLib>("FormCreateSubFromLib", {StartupPlace::CreateSubFromLib},
                                      plat::RefreshAndShowModal<TFormCreateSubFromLib>);
    r.Register<TFormSchToSym>("FormSchToSym", {StartupPlace::SchToSym});
    // The start-up shows the main window, the about box as its splash and the
    // symbol palette; the others are made when first opened.
    for (const char* name : {"mdiframe", "FormAbout", "FormLoglib"}) r.CreateAtStartUp(name);
    // Generating a sub-circuit writes its body also before the window exists.
    SymbolTools().WriteSubcircuitBody = WriteSubcircuitBodyFile;
}
