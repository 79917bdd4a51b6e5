#include "interconnect/D_Windows.h"

#include "interconnect/lines/D_Cable.h"
#include "interconnect/cavity/D_Cavity.h"
#include "interconnect/lines/D_Fem.h"
#include "interconnect/planes/D_PGPlane.h"
#include "interconnect/cavity/D_Patch.h"
#include "interconnect/lines/D_Wavelength.h"
#include "interconnect/lines/interco_listing.h"
#include "mainwindow/D_Symbols.h"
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
    // The interconnect parameters window, refreshed and shown modally by its menu
    // item; the symbol properties window gets its tools as it is made.
    r.Register<TFormFem>("FormFem", {plat::StartupPlace::Fem}, plat::RefreshAndShowModal<TFormFem>);
    r.WhenCreated("FormSymProps", "interconnect", ConnectInterconnectTools);
    plat::Commands().BindWindow("mnuInterco", "FormFem");
    r.Register<TFormCable>("FormCable", {plat::StartupPlace::Cable}, plat::RefreshAndShowModal<TFormCable>);
    plat::Commands().BindWindow("mnuCableAttenuation", "FormCable");
    // "PG Plane Model" of the Tools menu refreshes the plane window and shows it modally.
    r.Register<TFormPGPlane>("FormPGPlane", {plat::StartupPlace::PGPlane}, plat::RefreshAndShowModal<TFormPGPlane>);
    plat::Commands().BindWindow("mnuCavity", "FormPGPlane");
    // The cavity model window is created with the others; no command shows it.
    r.Register<TFormCavity>("FormCavity", {plat::StartupPlace::Cavity});
}

void ConnectInterconnectTools() {
    auto* props = plat::Registry().GetExisting<TFormSymProps>("FormSymProps");
    if (!props) return;
    const auto fem = [] { return plat::Registry().Get<TFormFem>("FormFem"); };
    props->SetInterconnectTools(
        [fem] {
            LineRlcPerMetre v;
            if (TFormFem* f = fem()) {
                f->UpdateOptions();
                f->GenerateGeometry();
                f->DelormeRLC();
                v = {Interco().Rpul, Interco().Lpul, Interco().Cpul};
            }
            return v;
        },
        [fem] {
            if (TFormFem* f = fem()) plat::RefreshAndShowModal(*f);
        });
}
