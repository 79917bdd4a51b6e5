// The whole program after a real simulation: the RC low-pass simulated with
// ngspice through the main window, once in the time domain and once in AC; after
// each run the "Generate Spice File" window offers a result button for every
// result window of the program.
#include "../../mainwindow/ngspice/simulation_road_fixture.h"
#include "../../spice/rc_schematic.h"

#include "app/program.h"
#include "mainwindow/Frame.h"
#include "platform/window_registry.h"
#include "spice/D_Spice.h"

#include <string>

namespace {

class ProgramRun : public SimulationRoadTest {
protected:
    void TearDown() override {
        for (plat::Form* f : plat::Registry().CreationOrder()) f->Hide();
        SimulationRoadTest::TearDown();
    }
};

TEST_F(ProgramRun, AfterATransientAndAnACRunEveryResultWindowHasItsButton) {
    CreateProgramWindows(*plat::App(), {});
    auto* main = plat::Registry().Get<Tmdiframe>("mdiframe");
    auto* spice = plat::Registry().Get<TFormSpice>("FormSpice");
    ASSERT_NE(main, nullptr);
    ASSERT_NE(spice, nullptr);
    const struct {
        const char* png;
        std::string schematic;
    } runs[] = {
        {"spice_window_after_transient", rc::SaveRcStepBench(Dir())},
        {"spice_window_after_ac",
         [&] {
             rc::DrawRcLowPass("1k", "10p", ".ac dec 10 1meg 1g");
             return rc::SaveAndClear(Dir(), "RcAC", "RC_AC.SCH");
         }()},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.png);
        ASSERT_TRUE(SimulateWithNgspice(*main, run.schematic)) << "ngspice did not end";
        ASSERT_TRUE(spice->Visible());
        EXPECT_FALSE(spice->RichSpice->Text().empty());
        // Every result window exists in the program.
        for (plat::SpeedButton* b :
             {spice->sbfft, spice->sbScan, spice->sbDbm, spice->sbTime, spice->sbImpedance, spice->sbSParam})
            EXPECT_TRUE(b->Enabled()) << b->Caption();
        EXPECT_FALSE(testkit::GrabToPng(spice, run.png).empty());
        spice->Hide();
    }
}

}  // namespace
