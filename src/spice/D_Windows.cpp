/*
 * Registers each SPICE window with the platform window registry under its form name and the
 * startup places where it is created. Most windows get RefreshAndShowModal as their show routine;
 * the netlist editor is shown modally without it, and the SPICE window is registered with no
 * routine at all.
 */
#include "spice/D_Windows.h"

#include "platform/window_registry.h"
#include "spice/D_EditNetlist.h"
#include "spice/D_InsertAnalysis.h"
#include "spice/D_InsertIC.h"
#include "spice/D_InsertNetlist.h"
#include "spice/D_Lib.h"
#include "spice/D_MultiFreq.h"
#include "spice/D_Parametric.h"
#include "spice/D_SimuConfig.h"
#include "spice/D_Spice.h"

void RegisterSpiceWindows() {
    using plat::RefreshAndShowModal;
    using plat::StartupPlace;
    plat::WindowRegistry& r = plat::Registry();
    // Registered with no show routine, unlike every other window here.
    r.Register<TFormSpice>("FormSpice", {StartupPlace::Spice});
    r.Register<TFormMultiFreq>("FormMultiFreq", {StartupPlace::MultiFreq}, RefreshAndShowModal<TFormMultiFreq>);
    // Created twice; its name refers to the second window.
    r.Register<TFormParam>("FormParam", {StartupPlace::ParamFirst, StartupPlace::Param},
                           RefreshAndShowModal<TFormParam>);
    r.Register<TFormLib>("FormLib", {StartupPlace::Lib}, RefreshAndShowModal<TFormLib>);
    r.Register<TFormInsertIC>("FormInsertIC", {StartupPlace::InsertIC}, RefreshAndShowModal<TFormInsertIC>);
    r.Register<TFormInsertNetlist>("FormInsertNetlist", {StartupPlace::InsertNetlist},
                                   RefreshAndShowModal<TFormInsertNetlist>);
    r.Register<TFormInsertAnalysis>("FormInsertAnalysis", {StartupPlace::InsertAnalysis},
                                    RefreshAndShowModal<TFormInsertAnalysis>);
    r.Register<TFormSimuConfig>("FormSimuConfig", {StartupPlace::SimuConfig}, RefreshAndShowModal<TFormSimuConfig>);
    // Shown modally without the refresh step the other windows get.
    r.Register<TFormEditNetlist>("FormEditNetlist", {StartupPlace::EditNetlist},
                                 [](TFormEditNetlist& w) { w.ShowModal(); });
}
