#include "ageing/D_Windows.h"

#include "ageing/D_EMR.h"
#include "platform/command_table.h"
#include "platform/window_registry.h"

void RegisterAgeingWindows() {
    // "EMR" of the hidden mode: refreshed, then shown modally.
    plat::Registry().Register<TFormEMR>("FormEMR", {plat::StartupPlace::EMR}, plat::RefreshAndShowModal<TFormEMR>);
    plat::Commands().BindWindow("mnuEMR", "FormEMR");
}
