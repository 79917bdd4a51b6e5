#include "sparam/D_Windows.h"

#include "platform/command_table.h"
#include "platform/window_registry.h"
#include "sparam/D_Fit.h"
#include "sparam/D_deembed.h"

void RegisterSParamWindows() {
    plat::WindowRegistry& r = plat::Registry();
    // "S Parameter Deembedding": refreshed and shown modally.
    r.Register<TFormDeembed>("FormDeembed", {plat::StartupPlace::Deembed}, plat::RefreshAndShowModal<TFormDeembed>);
    plat::Commands().BindWindow("SParameterDeembedding1", "FormDeembed");
    // "Black Box Modeling": the hidden mode's "Polynomial Fit", refreshed and shown modally.
    r.Register<TFormFit>("FormFit", {plat::StartupPlace::Fit}, plat::RefreshAndShowModal<TFormFit>);
    plat::Commands().BindWindow("mnuPolyFit", "FormFit");
}
