#include "ibis/D_Windows.h"

#include "ibis/views/D_BgaUtility.h"
#include "ibis/icem/D_Expert.h"
#include "ibis/reader/D_Ibis.h"
#include "ibis/package/D_PackageInfo.h"
#include "ibis/views/D_View3d.h"
#include "ibis/views/D_SIP.h"
#include "ibis/icem/D_Xml.h"
#include "ibis/reader/ibis_reader.h"
#include "ibis/reader/ibis_tables.h"
#include "mainwindow/D_Symbols.h"
#include "mainwindow/Frame.h"
#include "platform/command_table.h"
#include "platform/dialogs.h"
#include "platform/window_registry.h"
#include "util/text_words.h"

namespace {
TFormIbis* IbisWindow() { return plat::Registry().Get<TFormIbis>("FormIbis"); }
}  // namespace

void RegisterIbisWindows() {
    plat::Registry().Register<TFormIbis>("FormIbis", {plat::StartupPlace::Ibis},
                                         plat::RefreshAndShowModal<TFormIbis>);
    // The package window: "Advanced Spice and Ibis" and the IBIS window's
    // "Advanced SPICE and IBIS" button refresh it and show it modally.
    plat::Registry().Register<TFormPackageInfo>("FormPackageInfo", {plat::StartupPlace::PackageInfo},
                                                plat::RefreshAndShowModal<TFormPackageInfo>);
    plat::Commands().BindWindow("mnuAdvancedIbis", "FormPackageInfo");
    // The shared IBIS tables start at their reset values, taken where the IBIS
    // window's making used to set them: after the main window read the technology.
    plat::Registry().AtStartUp(plat::StartupPlace::Ibis, "ibis", ResetIbisTables);
    IbisEntryPoints& entries = IbisEntries();
    entries.Reset = [] {
        if (auto* w = plat::Registry().GetExisting<TFormIbis>("FormIbis"))
            w->ResetIbisData();
        else
            ResetIbisTables();
    };
    entries.Import = [](const std::string& path) {
        TFormIbis* w = IbisWindow();
        if (!w) return false;
        // A file that is no IBIS file is refused before the loaded component
        // is dropped.
        if (const std::string problem = IbisFileProblem(path); !problem.empty()) {
            plat::ShowMessage(problem);
            return false;
        }
        w->PageControlIbis->SetActivePage(w->TabIO);
        Ibis().FileName = ExtractFileNamePart(path);
        w->UpdateOptions();
        return w->ImportIbisCommand(path);
    };
    entries.Show = [] {
        if (TFormIbis* w = IbisWindow()) w->ShowModal();
    };
    entries.FromSchematic = [] {
        if (TFormIbis* w = IbisWindow()) w->ImportIbisFromSchematic();
    };
    entries.HasFile = [] { return !Ibis().FileName.empty(); };
    // "Export" of the File menu: the XML model export, refreshed and shown modally.
    plat::Registry().Register<TFormXml>("FormXml", {plat::StartupPlace::Xml}, plat::RefreshAndShowModal<TFormXml>);
    plat::Commands().BindWindow("mnuExport", "FormXml");
    // "ICEM Model Expert" of the Tools menu: refreshed, the model computed, shown modally.
    plat::Registry().Register<TformExpert>("FormExpert", {plat::StartupPlace::Expert}, [](TformExpert& w) {
        w.UpdateOptions();
        w.UpdateIcemModel();
        w.ShowModal();
    });
    plat::Commands().BindWindow("mnuExpert", "FormExpert");
    // The 3-D package viewer: the IBIS window's "3D Draw" shows the loaded
    // component; "3D Package Viewer" of the Tools menu first asks for an IBIS
    // file and imports it.
    plat::Registry().Register<TFormView3d>("FormView3d", {plat::StartupPlace::View3d}, [](TFormView3d& w) {
        w.UpdateOptions();
        w.ShowModal();
    });
    plat::Commands().Bind("mnu3dViewer", [] {
        auto* w = plat::Registry().Get<TFormView3d>("FormView3d");
        if (!w) return;
        // A file that cannot be read opens nothing: the message says why, and
        // the component loaded before stays.
        if (w->OpenIbis.Execute() && IbisEntries().Import && !IbisEntries().Import(w->OpenIbis.FileName)) return;
        plat::Registry().Open("FormView3d");
    });
    // "Convert BGA matrix to Ibis" (hidden mode): refreshed and shown modally.
    plat::Registry().Register<TFormBgaUtility>("FormBgaUtility", {plat::StartupPlace::BgaUtility},
                                               plat::RefreshAndShowModal<TFormBgaUtility>);
    plat::Commands().BindWindow("mnuConvertBga", "FormBgaUtility");
    // "IC stack Coupling Generator" (hidden mode): the system-in-package viewer.
    plat::Registry().Register<TFormSIP>("FormSIP", {plat::StartupPlace::SIP}, [](TFormSIP& w) {
        w.updateOptions();
        w.ShowModal();
    });
    plat::Commands().BindWindow("mnuStackCoupling", "FormSIP");
}
