/*
 * Adds the spectrum and immunity tool windows to the window registry and command table, and hooks
 * buttons of the transient, FFT and netlist windows to the emission and spectrogram windows.
 * RegisterSpectrumWindows adds each window with its startup place and open action, binds command
 * names to it, and installs creation hooks. Those hooks run ConnectFFTButton and
 * ConnectEmissionButton, which only touch windows that already exist, so the wiring is done
 * whichever window is made first.
 */
#include "spectrum/D_Windows.h"

#include "platform/command_table.h"
#include "platform/window_registry.h"
#include "spectrum/converters/D_Converter.h"
#include "spectrum/emission/D_EnvSpectr.h"
#include "spectrum/fft/D_FFT.h"
#include "spectrum/susceptibility/D_FFTSusceptibility.h"
#include "spectrum/emission/D_Fourier.h"
#include "spectrum/converters/D_FreqPlan.h"
#include "spectrum/generators/D_Generator.h"
#include "spectrum/susceptibility/D_Mask.h"
#include "spectrum/susceptibility/D_RFI.h"
#include "spectrum/spectrogram/D_Sonagram.h"
#include "spice/D_Spice.h"
#include "viewers/D_DDP.h"

void ConnectFFTButton() {
    // Both the transient and the FFT window run this hook when created, so whichever of the two is
    // made second finds the other and both get wired; a window not yet made is skipped here.
    if (auto* ddp = plat::Registry().GetExisting<TFormDDP>("FormDDP")) {
        ddp->ConnectEmissionWindow([] { OpenEmissionWindow(false); });
        ddp->ConnectSpectrogramWindow(OpenSpectrogramWindow);
    }
    if (auto* fft = plat::Registry().GetExisting<TFormFFT>("FormFFT")) fft->sbSpecgram->OnClick = OpenSpectrogramWindow;
}

void ConnectEmissionButton() {
    if (auto* spice = plat::Registry().GetExisting<TFormSpice>("FormSpice")) {
        spice->ShowEmissionWindow = [] { OpenEmissionWindow(true); };
        spice->EnableResultButtons();
    }
}

void RegisterSpectrumWindows() {
    plat::WindowRegistry& r = plat::Registry();
    // "Impedance vs . frequency" and its tool button.
    r.Register<TFormFFT>("FormFFT", {plat::StartupPlace::FFT}, OpenImpedanceWindow);
    plat::Commands().BindWindow("mnuImpedance", "FormFFT");
    plat::Commands().BindWindow("sbImpedance", "FormFFT");
    // The tool windows, each refreshed and shown modally by its menu item.
    r.Register<TFormFreqPlan>("FormFreqPlan", {plat::StartupPlace::FreqPlan}, plat::RefreshAndShowModal<TFormFreqPlan>);
    plat::Commands().BindWindow("mnuFreqPlan", "FormFreqPlan");
    r.Register<TFormConverter>("FormConverter", {plat::StartupPlace::Converter},
                               plat::RefreshAndShowModal<TFormConverter>);
    plat::Commands().BindWindow("mnuConverter", "FormConverter");
    r.Register<TFormSonagram>("FormSonagram", {plat::StartupPlace::Sonagram}, plat::RefreshAndShowModal<TFormSonagram>);
    plat::Commands().BindWindow("mnuSonagram", "FormSonagram");
    r.Register<TFormGenerator>("FormGenerator", {plat::StartupPlace::Generator},
                               plat::RefreshAndShowModal<TFormGenerator>);
    plat::Commands().BindWindow("mnuPwl", "FormGenerator");
    r.Register<TFormEnvSpectr>("FormEnvSpectr", {plat::StartupPlace::EnvSpectr},
                               plat::RefreshAndShowModal<TFormEnvSpectr>);
    plat::Commands().BindWindow("mnuSpectrEnvelop", "FormEnvSpectr");
    // The open action ignores the form it is handed and goes through OpenEmissionWindow, so the
    // menu path refreshes the window and shows it modally, the same as the netlist window's
    // button.
    r.Register<TFormFourier>("FormFourier", {plat::StartupPlace::Fourier},
                             [](TFormFourier&) { OpenEmissionWindow(true); });
    // The buttons of other windows that open the spectrum windows, wired as
    // each of those windows is made.
    r.WhenCreated("FormDDP", "spectrum", ConnectFFTButton);
    r.WhenCreated("FormFFT", "spectrum", ConnectFFTButton);
    r.WhenCreated("FormSpice", "spectrum", [] {
        ConnectEmissionButton();
        ConnectImpedanceButton();
    });
    // "Emission vs. frequency" and the tool button "Emission vs. Frequency".
    plat::Commands().BindWindow("mnuEmission", "FormFourier");
    plat::Commands().BindWindow("sbSpectrum", "FormFourier");
    // "RFI Control": refreshed and shown, not modally.
    r.Register(plat::WindowEntry{"FormRFI",
                                 {plat::StartupPlace::RFI},
                                 [] {
                                     // The factory builds the window and connects it to the FFT
                                     // window once, at creation, not at each opening.
                                     auto* w = new TFormRFI();
                                     ConnectRfiToFFT(*w);
                                     return static_cast<plat::Form*>(w);
                                 },
                                 [](plat::Form& f) {
                                     // The cast holds because this entry's own factory is what
                                     // made the form.
                                     auto& w = static_cast<TFormRFI&>(f);
                                     w.UpdateOptions();
                                     w.Show();
                                 }});
    plat::Commands().BindWindow("mnuViewRfi", "FormRFI");
    // "Susceptibility analysis": the FFT window's power display, and the set-up
    // window only when the schematic holds an RFI source; the same from its tool button.
    plat::Commands().Bind("mnuSusceptibility", SusceptibilityAnalysis);
    plat::Commands().Bind("sbImmunity", SusceptibilityAnalysis);
    r.Register<TFormMask>("FormMask", {plat::StartupPlace::Mask}, plat::RefreshAndShowModal<TFormMask>);
    plat::Commands().BindWindow("mnuMask", "FormMask");
}
