#include "radiated/D_Windows.h"

#include "platform/command_table.h"
#include "platform/window_registry.h"
#include "radiated/emission/D_RadEmission.h"
#include "radiated/immunity/D_RadImmun.h"

void RegisterRadiatedWindows() {
    plat::WindowRegistry& r = plat::Registry();
    // "Radiated immunity" of the Tools menu refreshes the window and shows it modally.
    r.Register<TFormRI>("FormRI", {plat::StartupPlace::RI}, plat::RefreshAndShowModal<TFormRI>);
    plat::Commands().BindWindow("mnuRI", "FormRI");
    // "Radiated Emission" likewise.
    r.Register<TFormRE>("FormRE", {plat::StartupPlace::RE}, plat::RefreshAndShowModal<TFormRE>);
    plat::Commands().BindWindow("mnuRE", "FormRE");
}
