// The "Transient analysis" window on hand-written result files: the refresh,
// simulated and measured curves with their rows, a failed reload, the refusal of
// a wrong extension, and a grab of the plot with two simulated curves.
#include "common/test_folder.h"
#include "testkit/testkit.h"

#include "spice/run/simulation_command.h"
#include "spice/run/simulator_config.h"
#include "viewers/D_DDP.h"

#include <QImage>

#include <cmath>

namespace {

// An ngspice print table of v(in), a 1 V step at 10 ns, and v(out), the RC
// response with its ringing, over 100 ns.
std::string PrintTable(int rows) {
    std::string t = "  rc\n  Transient Analysis  Sun Dec 13 2026\n";
    t += std::string(70, '-') + "\nIndex   time            v(in)           v(out)          \n" +
         std::string(70, '-') + "\n";
    for (int i = 0; i < rows; ++i) {
        const double time = i * 100e-9 / (rows - 1);
        const double vin = time < 10e-9 ? 0 : 1;
        const double vout = time < 10e-9 ? 0 : 1 - std::exp(-(time - 10e-9) / 15e-9) * std::cos((time - 10e-9) / 4e-9);
        char row[120];
        std::snprintf(row, sizeof row, "%d\t%.6e\t%.6e\t%.6e\t\n", i, time, vin, vout);
        t += row;
    }
    return t;
}

class DDPWindowTest : public testkit::WindowTest {
protected:
    void SetUp() override {
        ResetSimulationRun();
        SimSettings().SimulatorName = SimNgspice;
        w.resize(1180, 720);
        w.Show();
    }
    TestFolder folder{"rudevi_ddp_"};
    TFormDDP w;
};

TEST_F(DDPWindowTest, TwoSimulatedCurvesAndAMeasuredOneTakeTheirRows) {
    const std::string txt = folder.Write("rc.txt", PrintTable(401));
    w.UpdateOptions(txt);
    // Two signals: nothing is plotted until the user adds one.
    EXPECT_EQ(w.StatusBarDDP->PanelText(0), txt + " read.");
    EXPECT_EQ(w.StatusBarDDP->PanelText(1), "2 curves found.");
    ASSERT_EQ(w.ComboBoxChooseNode->Items().Count(), 2);
    EXPECT_EQ(w.Model().Simu.NbDisplayed, 0);
    EXPECT_EQ(w.StringGridStat->Cells(5, 0), "Nb.");

    testkit::Click(w.sbAddSimu);
    testkit::SelectComboItem(w.ComboBoxChooseNode, 1);
    testkit::Click(w.sbAddSimu);
    EXPECT_EQ(w.StatusBarDDP->PanelText(0), "Select simulation signal: v(out)");
    EXPECT_EQ(w.StatusBarDDP->PanelText(1), "Store 401 Points.");
    EXPECT_EQ(w.StringGridDisplay->Cells(1, 1), "Sim. - v(in)");
    EXPECT_EQ(w.StringGridDisplay->Cells(0, 2), "2");
    EXPECT_EQ(w.StringGridDisplay->Cells(1, 2), "Sim. - v(out)");
    EXPECT_EQ(w.StringGridStat->Cells(0, 2), "Sim. - v(out)");
    // The window covers the curves: 0 .. 100 ns, and every sample is on the plot.
    EXPECT_EQ(w.EditXmin->Text(), "0");
    EXPECT_EQ(w.EditXmax->Text(), "100.00n");
    EXPECT_EQ(w.Model().Simu.Display->NbPt[1], 401);

    const std::string png = testkit::GrabToPng(&w, "transient_window_two_curves");
    ASSERT_FALSE(png.empty());
    // The plot holds both colours: red v(in) and green v(out).
    const QImage plot = w.PaintBoxDDP->grab().toImage();
    bool red = false, green = false;
    for (int y = 0; y < plot.height(); ++y)
        for (int x = 0; x < plot.width(); ++x) {
            const QRgb p = plot.pixel(x, y);
            red |= p == qRgb(255, 0, 0);
            green |= p == qRgb(0, 128, 0);
        }
    EXPECT_TRUE(red);
    EXPECT_TRUE(green);

    // A measured file: its curve takes row 3; loading a new simulation file then
    // leaves it alone in row 1.
    const std::string tran = folder.Write("bench.tran", "bench\n|t(ns) Vout (V)\n0 0\n50 0.5\n100 0.9\n");
    ui.dialogs.AnswerFile(tran);
    testkit::Click(w.sbDataMeas);
    EXPECT_EQ(w.StatusBarDDP->PanelText(1), "1 curves found.");
    testkit::Click(w.btnAddMeasure);
    EXPECT_EQ(w.StringGridDisplay->Cells(1, 3), "Meas. - Vout");
    ui.dialogs.AnswerFile(txt);
    testkit::Click(w.sbDataSimu);
    EXPECT_EQ(w.StringGridDisplay->Cells(1, 1), "Meas. - Vout");
    EXPECT_EQ(w.StringGridDisplay->Cells(1, 2), "");
    EXPECT_EQ(w.Model().Meas.NbDisplayed, 1);
}

TEST_F(DDPWindowTest, FailedReloadsAndMissingFilesLeaveAnEmptyUsableWindow) {
    const std::string txt = folder.Write("one.txt", PrintTable(50).substr(0, PrintTable(50).find("v(out)")) + "\n" +
                                                        std::string(70, '-') + "\n0\t0\t1\t\n1\t1e-9\t2\t\n");
    w.UpdateOptions(txt);
    // One signal goes on the plot at once.
    ASSERT_EQ(w.Model().Simu.NbDisplayed, 1);
    EXPECT_EQ(w.StringGridDisplay->Cells(1, 1), "Sim. - v(in)");

    // A mixed-case ending picks no reader; the failed read takes the curve off.
    const std::string bad = folder.Write("other.rAw", "x");
    ui.dialogs.AnswerFile(bad);
    testkit::Click(w.sbDataSimu);
    EXPECT_EQ(w.StatusBarDDP->PanelText(0), "No transient simulation result file (.txt) found!");
    EXPECT_EQ(w.Model().Simu.NbDisplayed, 0);
    EXPECT_EQ(w.StringGridDisplay->Cells(1, 1), "");
    EXPECT_EQ(w.ComboBoxChooseNode->Items().Count(), 0);
    testkit::Click(w.sbAddSimu);  // no signal selected: nothing
    EXPECT_EQ(w.Model().Simu.NbDisplayed, 0);

    w.UpdateOptions(folder.Path() + "/missing.txt");
    EXPECT_EQ(w.StatusBarDDP->PanelText(0), "No transient simulation result file (.txt) found!");
    const std::string tran = folder.Write("bad.tran", "no header\n");
    ui.dialogs.AnswerFile(tran);
    testkit::Click(w.sbDataMeas);
    EXPECT_EQ(w.StatusBarDDP->PanelText(0), "No transient measurement result file (.tran) found!");
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(DDPWindowTest, AResultTheSimulatorIsStillWritingIsNotRead) {
    const std::string txt = folder.Write("run.txt", PrintTable(20));
    SimulationRunState& run = SimulationRun();
    run.Running = true;
    run.Results.push_back({std::filesystem::canonical(txt).string(), true, std::filesystem::last_write_time(txt)});
    w.UpdateOptions(txt);
    EXPECT_NE(w.StatusBarDDP->PanelText(0).find("still running"), std::string::npos);
    EXPECT_EQ(w.Model().Simu.NbSignals, 0);
    run.Running = false;  // the run ended without writing the file: it holds an earlier run
    w.UpdateOptions(txt);
    EXPECT_NE(w.StatusBarDDP->PanelText(0).find("earlier run"), std::string::npos);
    EXPECT_EQ(w.Model().Simu.NbSignals, 0);
    ResetSimulationRun();
}

TEST_F(DDPWindowTest, CloseReleasesTheBuffersAndARefreshTakesThemAgain) {
    const std::string txt = folder.Write("rc.txt", PrintTable(30));
    w.UpdateOptions(txt);
    testkit::Click(w.sbClose);
    EXPECT_TRUE(w.Model().BuffersReleased);
    EXPECT_EQ(w.Model().Simu.Display, nullptr);
    w.Show();
    w.UpdateOptions(txt);
    EXPECT_FALSE(w.Model().BuffersReleased);
    EXPECT_EQ(w.Model().Simu.NbSignals, 2);
}

}  // namespace
