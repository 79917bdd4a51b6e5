/*
 * Registers the package extraction window, shown modally after a refresh, and the BGA model
 * window, each with its startup place, and binds the "AdvancedPackageModel1" command to the first.
 */
#include "package/D_Windows.h"

#include "package/bga/D_BGAModel.h"
#include "package/extraction/D_Pck.h"
#include "platform/command_table.h"
#include "platform/window_registry.h"

void RegisterPackageWindows() {
    plat::Registry().Register<TFormPck>("FormPck", {plat::StartupPlace::Pck}, plat::RefreshAndShowModal<TFormPck>);
    plat::Commands().BindWindow("AdvancedPackageModel1", "FormPck");
    plat::Registry().Register<TFormBGAModel>("FormBGAModel", {plat::StartupPlace::BGAModel});
}
