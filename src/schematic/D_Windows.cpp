#include "schematic/D_Windows.h"

#include "platform/window_registry.h"
#include "schematic/D_Confirm.h"

void RegisterSchematicWindows() {
    plat::Registry().Register<TFormConfirm>("FormConfirm", {plat::StartupPlace::Confirm});
    // Its creation installs the confirmation every save and close asks through.
    plat::Registry().CreateAtStartUp("FormConfirm");
}
