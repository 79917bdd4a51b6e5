#pragma once
// The start-up state of a test that simulates through the main window with
// ngspice: skipped when ngspice is not installed; the symbol library's folder,
// the schematic tables and the simulation records fresh; the windows the test
// registers forgotten at the end.
#include "../gui/startup_fixture.h"

#include "platform/window_registry.h"
#include "schematic/schematic_lifecycle.h"
#include "spice/run/simulation_command.h"
#include "spice/run/spice_globals.h"
#include "util/file_io.h"
#include "util/globals.h"

#include <gtest/gtest.h>

class SimulationRoadTest : public StartupTest {
protected:
    static constexpr const char* Ngspice = "/usr/bin/ngspice";
    void SetUp() override {
        StartupTest::SetUp();
        if (!FileExists(Ngspice)) GTEST_SKIP() << "ngspice is not installed";
        Util().StartDir = Dir();
        InitSchematicUnit();
        ResetSpiceGlobals();
        ResetSimulationRun();
    }
    void TearDown() override {
        plat::Registry().ForgetWindows();
        StartupTest::TearDown();
    }
};
