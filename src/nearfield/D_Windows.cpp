#include "nearfield/D_Windows.h"

#include "nearfield/loops/D_LoopCalc.h"
#include "nearfield/scan/D_NF2D.h"
#include "mainwindow/Frame.h"
#include "nearfield/scan/D_Scan.h"
#include "nearfield/loops/D_loop.h"
#include "platform/command_table.h"
#include "platform/window_registry.h"
#include "spice/D_Spice.h"

// The netlist window's "Near-Field Scan" button refreshes the scan window, loads
// the simulator's currents of its dipoles and shows it modally.
void ConnectScanButton() {
    if (auto* spice = plat::Registry().GetExisting<TFormSpice>("FormSpice")) {
        spice->ShowNearFieldScan = [] {
            if (auto* w = plat::Registry().Get<TFormScan>("FormScan")) {
                w->UpdateOptions();
                w->DirectLoadSimu();
                w->ShowModal();
            }
        };
        spice->EnableResultButtons();
    }
}

void RegisterNearFieldWindows() {
    // "Near Field Scan" and the tool button "Near field emission in 2D".
    plat::Registry().Register<TFormScan>("FormScan", {plat::StartupPlace::Scan}, plat::RefreshAndShowModal<TFormScan>);
    plat::Registry().WhenCreated("FormSpice", "nearfield", ConnectScanButton);
    plat::Commands().BindWindow("mnuScan", "FormScan");
    plat::Commands().BindWindow("sbScan", "FormScan");
    // "Loop Calculator" refreshes the calculator; "Near field Coupling Generator"
    // shows the loop model window as it was left.
    plat::Registry().Register<TFormLoopCalc>("FormLoopCalc", {plat::StartupPlace::LoopCalc},
                                             plat::RefreshAndShowModal<TFormLoopCalc>);
    plat::Commands().BindWindow("mnuLoopCalc", "FormLoopCalc");
    plat::Registry().Register<TFormLoop>("FormLoop", {plat::StartupPlace::Loop}, [](TFormLoop& w) { w.ShowModal(); });
    plat::Commands().BindWindow("mnuNearFieldImmunity", "FormLoop");
    // The cut window opens only from the scan window's "2D Graph".
    plat::Registry().Register<TFormNF2D>("FormNF2D", {plat::StartupPlace::NF2D}, [](TFormNF2D& w) { w.Show(); });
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
