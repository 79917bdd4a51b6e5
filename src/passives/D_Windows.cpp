#include "passives/D_Windows.h"

#include "passives/D_LC_v2.h"
#include "platform/command_table.h"
#include "platform/window_registry.h"

void RegisterPassiveWindows() {
    plat::WindowRegistry& r = plat::Registry();
    // "LC Resonator and Filter": refreshed and shown modally.
    r.Register<TFormLCv2>("FormLCv2", {plat::StartupPlace::LCv2}, plat::RefreshAndShowModal<TFormLCv2>);
    plat::Commands().BindWindow("LCResonantfrequency1", "FormLCv2");
}
