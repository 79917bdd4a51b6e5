#include "interconnect/D_Windows.h"

#include "interconnect/D_Cavity.h"
#include "interconnect/D_PGPlane.h"
#include "interconnect/D_Patch.h"
#include "interconnect/D_Wavelength.h"
#include "platform/command_table.h"
#include "platform/window_registry.h"

void RegisterInterconnectWindows() {
    plat::WindowRegistry& r = plat::Registry();
    // The two calculators of the Tools menu, each refreshed and shown modally.
    r.Register<TFormPatch>("FormPatch", {plat::StartupPlace::Patch}, plat::RefreshAndShowModal<TFormPatch>);
    plat::Commands().BindWindow("mnuPatch", "FormPatch");
    r.Register<TFormWavelength>("FormWavelength", {plat::StartupPlace::Wavelength},
                                plat::RefreshAndShowModal<TFormWavelength>);
    plat::Commands().BindWindow("mnuFreqWave", "FormWavelength");
    // "PG Plane Model" of the Tools menu refreshes the plane window and shows it modally.
    r.Register<TFormPGPlane>("FormPGPlane", {plat::StartupPlace::PGPlane}, plat::RefreshAndShowModal<TFormPGPlane>);
    plat::Commands().BindWindow("mnuCavity", "FormPGPlane");
    // The cavity model window is created with the others; no command shows it.
    r.Register<TFormCavity>("FormCavity", {plat::StartupPlace::Cavity});
}
