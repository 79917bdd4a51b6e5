// The transient window at the end of a real simulation: the RC schematic is
// simulated with ngspice through the main window, "Voltage vs. time" opens the
// window on the table ngspice printed, and the capacitor's node is on the plot
// with every sample of the file. The netlist window's "Time window" button opens
// the same window.
#include "result_window_run.h"

#include "../../spice/rc_schematic.h"
#include "simresults/result_readers.h"
#include "viewers/D_DDP.h"

namespace {

using TransientWindowRun = ResultWindowRun;

TEST_F(TransientWindowRun, VoltageVsTimeShowsTheCapacitorsCurveWithTheSamplesOfTheFile) {
    TFormDDP ddp;
    plat::Registry().Set("FormDDP", &ddp);
    ConnectTimeWindowButton();

    ASSERT_NO_FATAL_FAILURE(OpenAndSimulate(rc::SaveRcStepBench(Dir())));
    const std::string folder = JoinPath(Dir(), "RcBench");

    const std::string result = JoinPath(folder, "RC_Filter.txt");
    const SimResult table = ReadTranTxtSimuFile(result);
    ASSERT_TRUE(table.Read()) << table.Message;
    ASSERT_EQ(table.NbSignals(), 1);
    ASSERT_GT(table.NbPt(), 100);
    ASSERT_LE(table.NbPt(), DDPMaxDisplayPoints);

    QTimer poll;
    bool checked = false;
    WhenOpen(poll, ddp, ddp.sbClose, [&] {
        checked = true;
        EXPECT_EQ(ddp.EditDataSimu->Text(), result);
        EXPECT_EQ(ddp.StatusBarDDP->PanelText(1), "Store " + std::to_string(table.NbPt()) + " Points.");
        // The file's one signal, the capacitor's node, is on the plot at once.
        const TransientModel& m = ddp.Model();
        ASSERT_EQ(m.Simu.NbDisplayed, 1);
        EXPECT_EQ(m.Simu.Curves[0].Name, "Sim. - " + table.Signals[0].Name);
        EXPECT_EQ(ddp.StringGridDisplay->Cells(1, 1), m.Simu.Curves[0].Name);
        // Every sample of the file, the last one included, is in the display table.
        ASSERT_EQ(m.Simu.Display->NbPt[0], table.NbPt());
        for (int i = 0; i < table.NbPt(); ++i) {
            EXPECT_EQ(m.Simu.Display->Pt[0][i].x, table.Time[i]) << i;
            EXPECT_EQ(m.Simu.Display->Pt[0][i].y, table.Signals[0].Values[i]) << i;
        }
        // The window covers the 60 ns of the run and the output's 0 .. 1 V.
        EXPECT_EQ(m.GraphXmin, 0);
        EXPECT_NEAR(m.GraphXmax, 60e-9, 1e-18);
        EXPECT_NEAR(m.GraphYmax, 1.0, 1e-12);
        EXPECT_FALSE(testkit::GrabToPng(&ddp, "transient_window_rc_ngspice").empty());
    });
    testkit::ClickMenuItem(frame().Item("mnuVofT"));
    EXPECT_TRUE(checked);
    EXPECT_TRUE(ddp.Model().BuffersReleased);

    // The netlist window's "Time window" button opens it on the same file.
    checked = false;
    WhenOpen(poll, ddp, ddp.sbClose, [&] {
        checked = true;
        EXPECT_EQ(ddp.Model().Simu.NbPt, table.NbPt());
    });
    testkit::Click(spice().sbTime);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(ui.Messages().empty()) << ui.Messages().front();
}

}  // namespace
