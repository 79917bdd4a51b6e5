#include "mainwindow/D_Windows.h"

#include "mainwindow/D_About.h"
#include "mainwindow/D_CreateSub_FromLib.h"
#include "mainwindow/D_Palette.h"
#include "mainwindow/D_Properties.h"
#include "mainwindow/D_SchemaToSym.h"
#include "mainwindow/D_Symbols.h"
#include "mainwindow/Frame.h"
#include "platform/window_registry.h"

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
}
