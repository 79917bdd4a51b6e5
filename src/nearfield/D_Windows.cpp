#include "nearfield/D_Windows.h"

#include "mainwindow/Frame.h"
#include "nearfield/D_Scan.h"
#include "platform/command_table.h"
#include "platform/window_registry.h"

void RegisterNearFieldWindows() {
    // "Near Field Scan" and the tool button "Near field emission in 2D".
    plat::Registry().Register<TFormScan>("FormScan", {plat::StartupPlace::Scan}, plat::RefreshAndShowModal<TFormScan>);
    plat::Commands().BindWindow("mnuScan", "FormScan");
    plat::Commands().BindWindow("sbScan", "FormScan");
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
