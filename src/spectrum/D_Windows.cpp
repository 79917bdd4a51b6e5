#include "spectrum/D_Windows.h"

#include "platform/command_table.h"
#include "platform/window_registry.h"
#include "spectrum/D_FFT.h"
#include "spectrum/D_Fourier.h"
#include "viewers/D_DDP.h"

void ConnectFFTButton() {
    if (auto* ddp = plat::Registry().Get<TFormDDP>("FormDDP"))
        ddp->ConnectEmissionWindow([] { OpenEmissionWindow(false); });
}

void RegisterSpectrumWindows() {
    RegisterFFTWindow();
    plat::WindowRegistry& r = plat::Registry();
    r.Register(plat::WindowEntry{"FormFourier",
                                 {plat::StartupPlace::Fourier},
                                 [] {
                                     auto* w = new TFormFourier();
                                     w->OnCreate = ConnectFFTButton;
                                     return static_cast<plat::Form*>(w);
                                 },
                                 [](plat::Form&) { OpenEmissionWindow(true); }});
    // "Emission vs. frequency" and the tool button "Emission vs. Frequency".
    plat::Commands().BindWindow("mnuEmission", "FormFourier");
    plat::Commands().BindWindow("sbSpectrum", "FormFourier");
}
