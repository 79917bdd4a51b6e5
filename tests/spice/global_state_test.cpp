#include "schematic/tables.h"
#include "schematic/technology.h"
#include "spice/parametric/parametric_values.h"
#include "spice/run/simulator_config.h"
#include "spice/run/spice_globals.h"
#include "util/global_state.h"
#include "util/globals.h"

#include <gtest/gtest.h>

namespace {

// One call puts every state object of the utilities, the schematic and SPICE
// back to its start, hooks included.
TEST(GlobalState, OneResetReachesEveryStateObject) {
    Util().StartDir = "/somewhere";
    Sch().SymbolCount = 7;
    SchHooks().SetCaption = [](const std::string&) {};
    Tech().SupplyVdd = 5.0;
    Spice().NetlistName = "other.cir";
    SpiceHooks().ResetToSelectMode = [] {};
    SimSettings().SimulatorName = "LTSPICE";
    ParamSweep().ParamSweepCount = 3;

    ResetAllGlobalState();

    EXPECT_EQ(Util().StartDir, "");
    EXPECT_EQ(Sch().SymbolCount, 0);
    EXPECT_FALSE(SchHooks().SetCaption);
    EXPECT_EQ(Tech().SupplyVdd, 1.5);
    EXPECT_EQ(Spice().NetlistName, "out.cir");
    EXPECT_FALSE(SpiceHooks().ResetToSelectMode);
    EXPECT_EQ(SimSettings().SimulatorName, "");
    EXPECT_EQ(ParamSweep().ParamSweepCount, 0);
}

}  // namespace
