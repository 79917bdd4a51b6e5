#include "spectrum/D_Windows.h"

#include "platform/command_table.h"
#include "platform/window_registry.h"
#include "spectrum/D_Mask.h"
#include "spectrum/D_RFI.h"

void RegisterSpectrumWindows() {
    plat::WindowRegistry& r = plat::Registry();
    // "RFI Control": refreshed and shown, not modally.
    r.Register<TFormRFI>("FormRFI", {plat::StartupPlace::RFI}, [](TFormRFI& w) {
        w.UpdateOptions();
        w.Show();
    });
    plat::Commands().BindWindow("mnuViewRfi", "FormRFI");
    // "Susceptibility analysis": the set-up window only when the schematic holds an RFI source.
    plat::Commands().Bind("mnuSusceptibility", [] {
        auto* w = plat::Registry().Get<TFormRFI>("FormRFI");
        if (!w) return;
        w->UpdateOptions();
        w->SetVisible(Susceptibility().RfiPresent);
    });
    r.Register<TFormMask>("FormMask", {plat::StartupPlace::Mask}, plat::RefreshAndShowModal<TFormMask>);
    plat::Commands().BindWindow("mnuMask", "FormMask");
}
