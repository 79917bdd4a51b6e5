// The I-V(t) window on a diode driven by a sine through a resistor, simulated by
// ngspice during the test: the current against the voltage is not a line.
#include "common/ngspice_run.h"
#include "common/test_folder.h"
#include "testkit/testkit.h"

#include "plot/Graph2D.h"
#include "viewers/D_IVt.h"

namespace {

TEST(IVtNgspice, DiodeCurrentAgainstVoltageIsNotALine) {
    if (!FileExists("/usr/bin/ngspice")) GTEST_SKIP() << "ngspice is not installed";
    testkit::ScriptedUi ui;
    TestFolder run("rudevi_ivt_run_", false);
    run.Write("d.cir", "diode\nV1 1 0 SIN(0 2 1Meg)\nR1 1 2 100\nVCurrD1 2 3 0\nD1 3 0 dmod\n.model dmod D(IS=1e-14)\n"
                       ".tran 5n 2u\n.control\nrun\nset nobreak\nset width=512\nprint i(vcurrd1) v(2) > d.txt\n"
                       ".endc\n.end\n");
    const std::string log = RunNgspiceBatch(run.Path(), "d.cir");
    TFormIVt w;
    w.Show();
    w.UpdateOptions(run.Path() + "/d.txt");
    ASSERT_TRUE(w.Data().Loaded) << w.StatusBarIVt->SimpleText() << "\n" << log;
    EXPECT_EQ(w.Data().Kind[0], "Current");
    EXPECT_EQ(w.Data().Kind[1], "Voltage");
    EXPECT_EQ(w.GraphVt().LabelYAxis, "Voltage (V)");
    EXPECT_EQ(w.GraphIt().LabelYAxis, "Current (A)");
    // Reverse biased the diode blocks (the current stays below a microampere);
    // forward it conducts up to about (2 - 0.7) V / 100 ohms, its voltage held
    // below a volt.
    double iMin = 0, iMax = 0, vAtMax = 0;
    const Graph2D& g = w.GraphIVt();
    for (int i = 1; i <= g.ReturnNbPtCourbesSource("Simu", 1); ++i) {
        const Point2DType p = g.ReturnPointSource("Simu", 1, i);
        if (p.y < iMin) iMin = p.y;
        if (p.y > iMax) {
            iMax = p.y;
            vAtMax = p.x;
        }
    }
    EXPECT_GT(iMin, -1e-6);
    EXPECT_GT(iMax, 8e-3);
    EXPECT_LT(vAtMax, 0.9);
    EXPECT_GT(vAtMax, 0.5);
    // The cursor at 1.25 us, on the second forward peak.
    testkit::Pump();
    ASSERT_TRUE(testkit::WaitFor([&] { return w.GraphVt().Curve_Area_Width > 0; }));
    const Point2DType at = w.GraphVt().chgt_repere_CurveArea({1.25e-6, 0.0});
    w.Gestion_curseur_Graphes(static_cast<int>(at.x), static_cast<int>(at.y));
    EXPECT_TRUE(w.LabelV_dIdt->isVisible());
    EXPECT_NE(w.LabelX_Vt->Caption().find("us"), std::string::npos) << w.LabelX_Vt->Caption();
    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&w, "ivt_window_diode").empty());
}

}  // namespace
