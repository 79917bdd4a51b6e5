#include "nearfield/D_Windows.h"

#include "nearfield/D_Scan.h"
#include "platform/command_table.h"
#include "platform/window_registry.h"

void RegisterNearFieldWindows() {
    // "Near Field Scan" and the tool button "Near field emission in 2D".
    plat::Registry().Register<TFormScan>("FormScan", {plat::StartupPlace::Scan}, plat::RefreshAndShowModal<TFormScan>);
    plat::Commands().BindWindow("mnuScan", "FormScan");
    plat::Commands().BindWindow("sbScan", "FormScan");
}
