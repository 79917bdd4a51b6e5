#pragma once
// A result window at the end of a real simulation: the main window and the
// netlist window registered, a schematic opened from the main window's menu and
// simulated with ngspice in batch mode, and checks run inside the result window's
// modal loop.
#include "../../mainwindow/ngspice/simulation_road_fixture.h"

#include "mainwindow/Frame.h"
#include "platform/controls.h"
#include "platform/forms.h"
#include "platform/window_registry.h"
#include "spice/D_Spice.h"
#include "spice/run/simulation_command.h"
#include "testkit/testkit.h"
#include "viewers/D_Windows.h"

#include <QTimer>

#include <functional>
#include <memory>
#include <string>

class ResultWindowRun : public SimulationRoadTest {
protected:
    void SetUp() override {
        SimulationRoadTest::SetUp();
        if (IsSkipped()) return;
        RegisterViewerWindows();
        // Made after the fresh start-up state, which their menus and buttons bind to.
        framePtr_ = std::make_unique<Tmdiframe>();
        spicePtr_ = std::make_unique<TFormSpice>();
        plat::Registry().Set("mdiframe", &frame());
        plat::Registry().Set("FormSpice", &spice());
        frame().resize(900, 650);
        frame().Show();
    }
    void TearDown() override {
        spicePtr_.reset();
        framePtr_.reset();
        SimulationRoadTest::TearDown();
    }

    // Opens the schematic with "Open" and simulates it with ngspice, as a user does.
    void OpenAndSimulate(const std::string& schematic) {
        ASSERT_TRUE(SimulateWithNgspice(frame(), schematic)) << "ngspice did not end";
        ASSERT_EQ(Sch().CurrentFileName, schematic);
    }

    Tmdiframe& frame() { return *framePtr_; }
    TFormSpice& spice() { return *spicePtr_; }

private:
    std::unique_ptr<Tmdiframe> framePtr_;
    std::unique_ptr<TFormSpice> spicePtr_;
};

// Runs check inside the window's modal loop once it shows, then closes it with
// its Close button (also when a check failed).
inline void WhenOpen(QTimer& poll, plat::Form& w, plat::SpeedButton* close, std::function<void()> check) {
    WhenShown(poll, w, std::move(check), [close] { testkit::Click(close); });
}
