#include "viewers/D_Windows.h"

#include "platform/command_table.h"
#include "platform/window_registry.h"
#include "spice/D_Spice.h"
#include "viewers/D_AC.h"
#include "viewers/D_DDP.h"
#include "viewers/D_EyeDiag.h"
#include "viewers/D_IVt.h"
#include "viewers/D_ViewParametric.h"

void RegisterViewerWindows() {
    plat::WindowRegistry& r = plat::Registry();
    r.Register<TFormDDP>("FormDDP", {plat::StartupPlace::DDP}, [](TFormDDP&) {
        OpenTransientWindow(TransientResultFile());
    });
    // "Voltage vs. time", its tool button and "Signal Analysis" of the main window.
    plat::Commands().BindWindow("mnuVofT", "FormDDP");
    plat::Commands().BindWindow("sbVofT", "FormDDP");
    plat::Commands().BindWindow("SignalAnalysis1", "FormDDP");
    r.Register<TFormEyeDiag>("FormEyeDiag", {plat::StartupPlace::EyeDiag}, [](TFormEyeDiag&) { OpenEyeDiagramWindow(); });
    plat::Commands().BindWindow("mnuEyeDiag", "FormEyeDiag");
    r.Register<TFormAC>("FormAC", {plat::StartupPlace::AC}, [](TFormAC&) { OpenACWindow(); });
    // "AC Analysis" and the tool button "AC simulation results".
    plat::Commands().BindWindow("mnuACAnalysis", "FormAC");
    plat::Commands().BindWindow("sbAV", "FormAC");
    r.Register<TFormIVt>("FormIVt", {plat::StartupPlace::IVt}, [](TFormIVt&) { OpenIVtWindow(); });
    plat::Commands().BindWindow("mnuIVt", "FormIVt");
    // Opened by the parametric set-up window's "Display Results".
    r.Register<TFormViewParametric>("FormViewParametric", {plat::StartupPlace::ViewParametric},
                                    plat::RefreshAndShowModal<TFormViewParametric>);
    r.WhenCreated("FormSpice", "viewers", ConnectTimeWindowButton);
}

// The netlist window's "Time window" button.
void ConnectTimeWindowButton() {
    if (auto* spice = plat::Registry().GetExisting<TFormSpice>("FormSpice")) {
        spice->ShowTimeWindow = [](const std::string& file) { OpenTransientWindow(file); };
        spice->EnableResultButtons();
    }
}
