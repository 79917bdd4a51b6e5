/*
 * Adds the generator and envelope-spectrum windows to the registry, each with its startup place
 * and plat::RefreshAndShowModal as its open action, and binds one main-window command name to
 * each.
 */
#include "spectrum/D_SignalWindows.h"

#include "platform/command_table.h"
#include "platform/window_registry.h"
#include "spectrum/D_EnvSpectr.h"
#include "spectrum/D_Generator.h"

void RegisterSignalWindows() {
    plat::WindowRegistry& r = plat::Registry();
    r.Register<TFormGenerator>("FormGenerator", {plat::StartupPlace::Generator},
                               plat::RefreshAndShowModal<TFormGenerator>);
    plat::Commands().BindWindow("mnuPwl", "FormGenerator");
    r.Register<TFormEnvSpectr>("FormEnvSpectr", {plat::StartupPlace::EnvSpectr},
                               plat::RefreshAndShowModal<TFormEnvSpectr>);
    plat::Commands().BindWindow("mnuSpectrEnvelop", "FormEnvSpectr");
}
