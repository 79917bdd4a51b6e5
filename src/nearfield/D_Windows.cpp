#include "nearfield/D_Windows.h"

#include "nearfield/D_LoopCalc.h"
#include "mainwindow/Frame.h"
#include "nearfield/D_Scan.h"
#include "nearfield/D_loop.h"
#include "platform/command_table.h"
#include "platform/window_registry.h"

void RegisterNearFieldWindows() {
    // "Near Field Scan" and the tool button "Near field emission in 2D".
    plat::Registry().Register<TFormScan>("FormScan", {plat::StartupPlace::Scan}, plat::RefreshAndShowModal<TFormScan>);
    plat::Commands().BindWindow("mnuScan", "FormScan");
    plat::Commands().BindWindow("sbScan", "FormScan");
    // "Loop Calculator" refreshes the calculator; "Near field Coupling Generator"
    // shows the loop model window as it was left.
    plat::Registry().Register<TFormLoopCalc>("FormLoopCalc", {plat::StartupPlace::LoopCalc},
                                             plat::RefreshAndShowModal<TFormLoopCalc>);
    plat::Commands().BindWindow("mnuLoopCalc", "FormLoopCalc");
    plat::Registry().Register<TFormLoop>("FormLoop", {plat::StartupPlace::Loop}, [](TFormLoop& w) { w.ShowModal(); });
    plat::Commands().BindWindow("mnuNearFieldImmunity", "FormLoop");
    // An ".izm" file chosen in the main window's open dialog.
    ScanFileOpener() = [](const std::string& path) {
        auto* w = dynamic_cast<TFormScan*>(plat::Registry().Find("FormScan"));
        if (!w) return;
        w->UpdateOptions();
        w->DirectLoadMeasurements(path);
        w->DrawScanData();
        w->ShowModal();
    };
}
