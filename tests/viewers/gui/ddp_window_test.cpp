// The "Transient analysis" window on hand-written result files: the refresh,
// simulated and measured curves with their rows, a failed reload, the refusal of
// a wrong extension, and a grab of the plot with two simulated curves.
#include "common/test_folder.h"
#include "testkit/testkit.h"

#include "spice/run/simulation_command.h"
#include "spice/run/simulator_config.h"
#include "plot/own_canvas_interaction.h"
#include "util/file_io.h"
#include "viewers/D_DDP.h"

#include <QImage>

#include <algorithm>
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

// A print table cut inside its last row (the simulator still writing it, or a
// cut copy) is read without that row, and the window says so.
TEST_F(DDPWindowTest, AFileEndedInsideARowIsReadWithoutItAndSaysSo) {
    const std::string txt = folder.Write("cut.txt", PrintTable(20) + "20\t1.1e-07\t1.0");
    w.UpdateOptions(txt);
    EXPECT_EQ(w.StatusBarDDP->PanelText(1), "2 curves found. The file ended inside a row: that row was left out.");
    EXPECT_EQ(w.Model().Simu.NbPt, 20);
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

// A print table of two square waves sampled every ns over 40 ns: v(a) of
// period 10 ns (rising at 5, 15, 25, 35 ns), v(b) of period 20 ns.
std::string TwoSquares() {
    std::string t = "  sq\n  Transient Analysis  Sun Dec 13 2026\n" + std::string(70, '-') +
                    "\nIndex   time            v(a)            v(b)            \n" + std::string(70, '-') + "\n";
    for (int i = 0; i <= 40; ++i) {
        char row[120];
        std::snprintf(row, sizeof row, "%d\t%.6e\t%d\t%d\t\n", i, i * 1e-9, (i % 10) >= 5 ? 1 : 0,
                      (i % 20) >= 10 ? 1 : 0);
        t += row;
    }
    return t;
}

// 1000 samples, one per ns: 50 at 0 V, 50 at 1 V.
std::string SquareTran() {
    std::string t = "square\n|t(ns) V (V)\n";
    for (int i = 0; i < 1000; ++i) t += std::to_string(i) + " " + ((i % 100) >= 50 ? "1" : "0") + "\n";
    return t;
}

TEST_F(DDPWindowTest, StatisticsGridFollowsTheQuantityAndEveryTableIsRefilled) {
    w.UpdateOptions(folder.Write("rc.txt", PrintTable(401)));
    testkit::Click(w.sbAddSimu);
    ui.dialogs.AnswerFile(folder.Write("square.tran", SquareTran()));
    testkit::Click(w.sbDataMeas);
    testkit::Click(w.btnAddMeasure);
    // Row 2 is the measured square wave: its amplitude statistics.
    const std::vector<std::string> amplitude = {"Meas. - V", "0.500", "0.500", "0", "1.000", "1000"};
    for (int c = 0; c < 6; ++c) EXPECT_EQ(w.StringGridStat->Cells(c, 2), amplitude[c]);
    EXPECT_EQ(w.StringGridStat->Cells(5, 1), "401");

    // The periods, then their histogram: the measured table too holds the one class.
    testkit::SelectComboItem(w.ComboBoxQuantity, 3);
    EXPECT_EQ(w.StringGridStat->Cells(1, 2), "100.000n");
    EXPECT_EQ(w.StringGridStat->Cells(5, 2), "9");
    EXPECT_EQ(w.Model().Meas.Display->NbPt[0], 9);
    w.RadioGroupModeDisplay->SetItemIndex(1);
    EXPECT_EQ(w.Model().DisplayModeName, "DDP");
    EXPECT_EQ(w.Model().Meas.Display->NbPt[0], 1);
    EXPECT_NEAR(w.Model().Meas.Display->dClass[0], 10e-9, 1e-18);

    // "Refresh" with typed levels: the thresholds come from them.
    testkit::SelectComboItem(w.ComboBoxQuantity, 0);
    EXPECT_EQ(w.Model().Meas.Display->NbPt[0], 30);
    w.EditLowLevel->SetText("0.2");
    w.EditHighLevel->SetText("0.8");
    testkit::Click(w.sbRefreshStat);
    EXPECT_NEAR(w.Model().Meas.Carac[0].Amplitude, 0.6, 1e-12);
    EXPECT_EQ(w.Model().Simu.NbDisplayed, 1);
    EXPECT_EQ(w.Model().Meas.NbDisplayed, 1);
    EXPECT_EQ(w.StringGridStat->Cells(5, 2), "1000");

    const std::string png = testkit::GrabToPng(&w, "transient_window_statistics_histogram");
    ASSERT_FALSE(png.empty());
    EXPECT_FALSE(w.sbFFT->isEnabled());
    EXPECT_FALSE(w.sbSpecgram->isEnabled());
}

TEST_F(DDPWindowTest, LadderZoomsEditsAndMeasurements) {
    w.UpdateOptions(folder.Write("rc.txt", PrintTable(401)));
    testkit::Click(w.sbAddSimu);
    TransientModel& m = w.Model();
    w.EditXmin->SetText("0");
    w.EditXmax->SetText("10");
    testkit::PressKey(w.EditXmax, 13);
    ASSERT_EQ(m.GraphXmax, 10);
    // An upper bound not above the lower one: the old text comes back.
    w.EditXmax->SetText("0");
    testkit::PressKey(w.EditXmax, 13);
    EXPECT_EQ(w.EditXmax->Text(), "10");
    EXPECT_EQ(w.StatusBarDDP->PanelText(1), "Invalid time.");
    EXPECT_EQ(m.GraphXmax, 10);

    for (double expected : {15.0, 18.0, 21.6}) {
        testkit::Click(w.sbTimeLarge);
        EXPECT_NEAR(m.GraphXmax, expected, 1e-12);
    }
    EXPECT_EQ(m.ScaleStepX, 1);
    w.EditXmax->SetText("10");
    testkit::PressKey(w.EditXmax, 13);
    for (double expected : {8.0, 6.4, 3.2}) {
        testkit::Click(w.sbTimeSmall);
        EXPECT_NEAR(m.GraphXmax, expected, 1e-12);
    }
    EXPECT_EQ(m.GraphXmin, 0);
    EXPECT_TRUE(m.UserChangeAxis);

    // Zoom x2 then x1/2 around the same click.
    testkit::Click(w.sbzoomin);
    EXPECT_EQ(w.StatusBarDDP->PanelText(0), "Zoom x2");
    const double rx = m.GraphXmax - m.GraphXmin, ry = m.GraphYmax - m.GraphYmin;
    const Point2DType c = OwnCanvasPixelToData(w.Frame(), {300, 200});
    w.PaintBoxDDPMouseDown(300, 200);
    EXPECT_NEAR(m.GraphXmin, c.x - rx / 4, 0.01 * rx);
    EXPECT_NEAR(m.GraphYmax, c.y + ry / 4, 0.01 * ry);
    EXPECT_EQ(w.StatusBarDDP->PanelText(0), "Zoom in x2");
    testkit::Click(w.sbzoomout);
    EXPECT_FALSE(w.sbzoomin->Down());
    w.PaintBoxDDPMouseDown(300, 200);
    EXPECT_NEAR(m.GraphXmax - m.GraphXmin, rx, 0.01 * rx);
    testkit::Click(w.sbzoomout);
    EXPECT_EQ(w.StatusBarDDP->PanelText(0), "");

    // Back to the curves' 0 .. 100 ns.
    testkit::Click(w.sbAutoFit);
    EXPECT_FALSE(m.UserChangeAxis);
    EXPECT_EQ(w.EditXmax->Text(), "100.00n");

    // Press and release: a click, a vertical and a horizontal leg, a diagonal.
    const struct {
        int dx, dy;
        size_t labels;
        const char* first;
    } drags[] = {{2, 2, 1, "("}, {2, 5, 1, "(dy = "}, {3, 2, 1, "(dx = "}, {40, 30, 2, "(dx = "}};
    for (const auto& d : drags) {
        w.PaintBoxDDPMouseDown(200, 200);
        w.PaintBoxDDPMouseUp(200 + d.dx, 200 + d.dy);
        ASSERT_EQ(w.MeasureLabels().size(), d.labels) << d.dx << " " << d.dy;
        EXPECT_EQ(w.MeasureLabels()[0].rfind(d.first, 0), 0u) << w.MeasureLabels()[0];
    }
    // The diagonal's horizontal leg carries a scale letter: the window spans ns.
    const OwnCanvasFrame f = w.Frame();
    const double dx = std::fabs(OwnCanvasPixelToData(f, {240, 230}).x - OwnCanvasPixelToData(f, {200, 200}).x);
    EXPECT_EQ(w.MeasureLabels()[0], OwnCanvasDxText(dx, true));
    EXPECT_EQ(w.MeasureLabels()[0].back(), ')');
    EXPECT_NE(w.MeasureLabels()[0].find_first_of("munpf"), std::string::npos);

}

TEST_F(DDPWindowTest, SaveWritesTheDisplayedTablesAndAsksBeforeOverwriting) {
    const std::string txt = folder.Write("sq.txt", TwoSquares());
    w.UpdateOptions(txt);
    // Nothing displayed: the status line says so before any file is asked for.
    const std::string chosen = folder.Path() + "/curves.dat";
    testkit::Click(w.sbSave);
    EXPECT_EQ(w.StatusBarDDP->PanelText(0), "No curves are displayed. Nothing to save !");
    EXPECT_TRUE(ui.dialogs.shown.empty());
    EXPECT_FALSE(FileExists(folder.Path() + "/curves.txt"));

    testkit::Click(w.sbAddSimu);
    testkit::SelectComboItem(w.ComboBoxChooseNode, 1);
    testkit::Click(w.sbAddSimu);
    testkit::SelectComboItem(w.ComboBoxQuantity, 1);  // rise times: 4 and 2 events, each stamped
    // with the start of its period, else of its fall, else of its rise
    ui.dialogs.AnswerFile(chosen);
    testkit::Click(w.sbSave);
    const std::string saved = folder.Path() + "/curves.txt";
    ASSERT_TRUE(FileExists(saved));
    const std::string header = "Simulated curves from file : " + txt + "\n";
    EXPECT_EQ(ReadTextFile(saved), header + header +
                                       "\n    Sim. - v(a)    Sim. - v(b)\n"
                                       "5E-9 ; 1E-9 ; 1E-8 ; 9.99999999999999E-10 ; \n"
                                       "1.5E-8 ; 1E-9 ; 3E-8 ; 1E-9 ; \n"
                                       "2.5E-8 ; 1E-9 ; _ ; _ ; \n"
                                       "3.5E-8 ; 9.99999999999996E-10 ; _ ; _ ; \n");
    // An existing file is replaced only on OK.
    WriteTextFileAtomic(saved, "kept");
    ui.dialogs.AnswerFile(saved);
    ui.dialogs.AnswerMessage(IDCANCEL);
    testkit::Click(w.sbSave);
    EXPECT_EQ(ReadTextFile(saved), "kept");
    EXPECT_EQ(ui.Messages().back(), "This file already exist. Will you overwrite it?");
}

// A print table of v(out) over the given (time, value) rows.
std::string OneSignal(const std::vector<std::pair<double, double>>& rows) {
    std::string t = "  one\n  Transient Analysis  Sun Dec 13 2026\n" + std::string(70, '-') +
                    "\nIndex   time            v(out)          \n" + std::string(70, '-') + "\n";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        char row[120];
        std::snprintf(row, sizeof row, "%zu\t%.6e\t%.6e\t\n", i, rows[i].first, rows[i].second);
        t += row;
    }
    return t;
}

// A result of one sample shows it as a red dot inside the plot, in a window of
// its own scale; a signal of 1 fV writes all its y numbers in one notation
// ("0.80f", not "8.00E-016" beside "1.00f"), left of the curve area, none over it.
TEST_F(DDPWindowTest, OneSampleIsADotAndTinySignalsKeepOneNotationClearOfThePlot) {
    w.UpdateOptions(folder.Write("one.txt", OneSignal({{5e-9, 0.7}})));
    ASSERT_EQ(w.Model().Simu.NbDisplayed, 1);
    EXPECT_EQ(w.StatusBarDDP->PanelText(1), "Store 1 Points.");
    testkit::Pump();
    EXPECT_EQ(w.EditXmin->Text(), "0");
    EXPECT_EQ(w.EditXmax->Text(), "10.00n");
    ASSERT_FALSE(testkit::GrabToPng(&w, "transient_window_one_sample").empty());
    // The dot (the legend's line and mark stand in the top 40 rows): 7 pixels
    // across at the sample's place, clear of the frame.
    const OwnCanvasFrame f = w.Frame();
    const Point2DType at = OwnCanvasDataToPixel(f, {5e-9, 0.7});
    const QImage plot = w.PaintBoxDDP->grab().toImage();
    int dot = 0;
    for (int y = 45; y < plot.height(); ++y)
        for (int x = 0; x < plot.width(); ++x)
            if (plot.pixel(x, y) == qRgb(255, 0, 0)) {
                ++dot;
                EXPECT_LE(std::abs(x - static_cast<int>(at.x)), 4);
                EXPECT_LE(std::abs(y - static_cast<int>(at.y)), 4);
            }
    EXPECT_GE(dot, 20);
    EXPECT_GT(at.x - 4, f.Left);
    EXPECT_LT(at.y + 4, f.Height - f.Bottom);

    std::vector<std::pair<double, double>> rows;
    for (int i = 0; i <= 100; ++i) rows.push_back({i * 1e-9, 0.9e-15 * std::sin(i * 0.2)});
    w.UpdateOptions(folder.Write("tiny.txt", OneSignal(rows)));
    testkit::Pump();
    ASSERT_FALSE(testkit::GrabToPng(&w, "transient_window_one_femtovolt").empty());
    const OwnCanvasFrame g = w.Frame();
    EXPECT_DOUBLE_EQ(g.Ymin, -1e-15);
    EXPECT_DOUBLE_EQ(g.Ymax, 1e-15);
    const auto labels = OwnCanvasAxisLabels(g, {w.Model().GridStepX, w.Model().GridStepY}, w.Model().PlotStyle(), false);
    ASSERT_EQ(labels.size(), 10u);
    for (const auto& [v, text] : labels) {
        SCOPED_TRACE(text);
        EXPECT_EQ(text.find('E'), std::string::npos);
        if (v != 0) EXPECT_EQ(text.back(), 'f');
    }
    // The curve area starts right of the widest number: no red of the curve
    // in the numbers' column.
    const QImage tiny = w.PaintBoxDDP->grab().toImage();
    for (int y = 45; y < tiny.height(); ++y)
        for (int x = 0; x < g.Left - 2; ++x) EXPECT_NE(tiny.pixel(x, y), qRgb(255, 0, 0)) << x << " " << y;
    EXPECT_GT(g.Left, 30);
}

}  // namespace
