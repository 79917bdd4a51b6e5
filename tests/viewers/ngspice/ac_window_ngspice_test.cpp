// The "AC Simulation Analysis" window on the listing of an RC low-pass that
// ngspice writes during the test, its output printed in dB; the window is grabbed.
#include "common/ngspice_run.h"
#include "common/test_folder.h"
#include "testkit/testkit.h"

#include "plot/Graph2D.h"
#include "viewers/D_AC.h"

#include <cmath>

namespace {

class ACWindowNgspice : public testkit::WindowTest {
protected:
    void SetUp() override {
        w.resize(1100, 680);
        w.Show();
    }
    TFormAC w;
};

TEST_F(ACWindowNgspice, LowPassInDecibelsIsThreeDecibelsDownAtItsCorner) {
    if (!FileExists("/usr/bin/ngspice")) GTEST_SKIP() << "ngspice is not installed";
    TestFolder run("rudevi_ac_run_", false);
    run.Write("rc.cir", "rc low-pass\nV1 1 0 AC 1\nR1 1 2 1k\nC1 2 0 159.1549430918953n\n.ac dec 50 1 100k\n"
                        ".control\nrun\nset nobreak\nset width=512\nprint db(v(2)) > rc.txt\n.endc\n.end\n");
    const std::string log = RunNgspiceBatch(run.Path(), "rc.cir");
    w.ComboBoxRepresentationSimu->UserSelect(0);
    w.ComboBoxFormatSimu->SetItemIndex(1);
    w.UpdateOptions(run.Path() + "/rc.txt");
    ASSERT_TRUE(w.DataLoadedAC()) << log;
    ASSERT_EQ(w.CurvesSimuAC().Count(), 1);
    Graph2D& g = w.GraphAC();
    EXPECT_EQ(g.LabelYAxis, "Voltage (dBV)");
    bool corner = false;
    for (int i = 1; i <= g.ReturnNbPtCourbesSource("Simu", 1); ++i) {
        const Point2DType p = g.ReturnPointSource("Simu", 1, i);
        if (std::abs(p.x - 1000) < 1e-3) {
            corner = true;
            EXPECT_NEAR(p.y, -3.01, 0.05);
        }
    }
    EXPECT_TRUE(corner);
    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&w, "ac_window_rc_lowpass").empty());
    // The "Display" tab with the cursor read at the corner.
    w.PageControlAC->SetActivePageIndex(1);
    const Point2DType corner1k = w.GraphAC().chgt_repere_CurveArea({1000.0, -3.0});
    w.PaintBoxAC->OnMouseMove(0, static_cast<int>(corner1k.x), static_cast<int>(corner1k.y));
    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&w, "ac_window_rc_lowpass_display").empty());
}

}  // namespace
