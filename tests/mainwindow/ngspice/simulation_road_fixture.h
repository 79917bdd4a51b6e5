#pragma once
// The start-up state of a test that simulates through the main window with
// ngspice: skipped when ngspice is not installed; the symbol library's folder,
// the schematic tables and the simulation records fresh; the windows the test
// registers forgotten at the end.
#include "../gui/startup_fixture.h"

#include "mainwindow/Frame.h"
#include "platform/window_registry.h"
#include "schematic/tables.h"
#include "schematic/schematic_lifecycle.h"
#include "spice/run/simulation_command.h"
#include "spice/run/simulator_config.h"
#include "spice/run/spice_globals.h"
#include "util/file_io.h"
#include "util/globals.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <functional>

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
    // Opens the schematic with the main window's "Open" and simulates it with
    // ngspice through "Generate Spice file"; true once ngspice has ended.
    bool SimulateWithNgspice(Tmdiframe& frame, const std::string& schematic) {
        SimSettings() = {SimNgspice, "", "", Ngspice, lmBatch};
        ui.dialogs.AnswerFile(schematic);
        testkit::ClickMenuItem(frame.Item("mnuread"));
        if (Sch().CurrentFileName != schematic) return false;
        testkit::ClickMenuItem(frame.Item("mnuStartSpice"));
        return testkit::WaitFor([] { return !SimulationRun().Running; }, 60000);
    }
};

// Runs check once the window shows (inside its modal loop when it has one), then
// close, which closes it (also when a check failed).
inline void WhenShown(QTimer& poll, plat::Form& w, std::function<void()> check, std::function<void()> close) {
    poll.setInterval(20);
    QObject::disconnect(&poll, nullptr, nullptr, nullptr);
    QObject::connect(&poll, &QTimer::timeout, &w, [&poll, &w, check = std::move(check), close = std::move(close)] {
        if (!w.Visible()) return;
        poll.stop();
        check();
        close();
    });
    poll.start();
}
