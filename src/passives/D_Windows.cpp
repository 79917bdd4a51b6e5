#include "passives/D_Windows.h"

#include "passives/lc/D_LC_v2.h"
#include "passives/windows/D_Passive.h"
#include "platform/command_table.h"
#include "platform/window_registry.h"

void RegisterPassiveWindows() {
    plat::WindowRegistry& r = plat::Registry();
    // "LC Resonator and Filter": refreshed and shown modally.
    r.Register<TFormLCv2>("FormLCv2", {plat::StartupPlace::LCv2}, plat::RefreshAndShowModal<TFormLCv2>);
    plat::Commands().BindWindow("LCResonantfrequency1", "FormLCv2");
    // "Passive device modeling": refreshed and shown modally.
    r.Register<TFormPassiveModel>("FormPassiveModel", {plat::StartupPlace::PassiveModel},
                                  plat::RefreshAndShowModal<TFormPassiveModel>);
    plat::Commands().BindWindow("mnuPassiveModel", "FormPassiveModel");
}
