#include "sparam/D_Windows.h"

#include "platform/command_table.h"
#include "platform/window_registry.h"
#include "sparam/blackbox/D_Fit.h"
#include "sparam/analysis/D_ParamS_2.h"
#include "sparam/viewer/D_SParam.h"
#include "sparam/deembed/D_deembed.h"
#include "spice/D_Spice.h"

// The netlist window's "S Parameters" button opens the S-parameter window.
void ConnectSParamButton() {
    if (auto* spice = plat::Registry().GetExisting<TFormSpice>("FormSpice")) {
        spice->ShowSParameters = [] { plat::Registry().Open("FormParamS"); };
        spice->EnableResultButtons();
    }
}

void RegisterSParamWindows() {
    plat::WindowRegistry& r = plat::Registry();
    // "S Parameter Deembedding": refreshed and shown modally.
    r.Register<TFormDeembed>("FormDeembed", {plat::StartupPlace::Deembed}, plat::RefreshAndShowModal<TFormDeembed>);
    plat::Commands().BindWindow("SParameterDeembedding1", "FormDeembed");
    r.Register<TFormParamS>("FormParamS", {plat::StartupPlace::ParamS}, plat::RefreshAndShowModal<TFormParamS>);
    r.WhenCreated("FormSpice", "sparam", ConnectSParamButton);
    // "S Parameter Analysis" of the four sources: the main window's "S parameters"
    // and its tool button.
    r.Register<TFormParamS2>("FormParamS2", {plat::StartupPlace::ParamS2}, plat::RefreshAndShowModal<TFormParamS2>);
    plat::Commands().BindWindow("mnuParamS", "FormParamS2");
    plat::Commands().BindWindow("sbParamS", "FormParamS2");
    // "Black Box Modeling": the hidden mode's "Polynomial Fit", refreshed and shown modally.
    r.Register<TFormFit>("FormFit", {plat::StartupPlace::Fit}, plat::RefreshAndShowModal<TFormFit>);
    plat::Commands().BindWindow("mnuPolyFit", "FormFit");
}
