// The I-V(t) window on a hand-written listing: the curves of a Start/Stop window,
// the Y titles from the signals' kinds, a cancelled open dialog, and the cursor's
// read-outs.
#include "common/test_folder.h"
#include "testkit/testkit.h"

#include "plot/Graph2D.h"
#include "viewers/D_IVt.h"

#include <QImage>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Five samples at 0..4 ns: i(vcurrd1) = t mA, v(2) = t^2 V (t in ns).
const std::string Listing =
    "  t\n  Transient Analysis\n----\nIndex   time            i(vcurrd1)      v(2)            \n----\n"
    "0\t0.000000e+00\t0.000000e+00\t0.000000e+00\t\n1\t1.000000e-09\t1.000000e-03\t1.000000e+00\t\n"
    "2\t2.000000e-09\t2.000000e-03\t4.000000e+00\t\n3\t3.000000e-09\t3.000000e-03\t9.000000e+00\t\n"
    "4\t4.000000e-09\t4.000000e-03\t1.600000e+01\t\n";

class IVtWindowTest : public testkit::WindowTest {
protected:
    void SetUp() override {
        w.Show();
        file = folder.Write("d.txt", Listing);
        w.UpdateOptions(file);
    }
    // The times of the V(t) curve.
    std::vector<double> Plotted() {
        std::vector<double> t;
        for (int i = 1; i <= w.GraphVt().ReturnNbPtCourbesSource("Simu", 1); ++i)
            t.push_back(w.GraphVt().ReturnPointSource("Simu", 1, i).x);
        return t;
    }
    // V(t) meets I(t), and both plots on each side meet the status bar, on the
    // screen as laid out: no strip of the window's ground shows between them.
    void PlotsMeetTheStatus(const std::string& png) {
        testkit::Pump();
        EXPECT_EQ(w.PaintBox_Vt->geometry().bottom() + 1, w.PaintBox_It->y()) << png;
        for (const plat::PaintBox* box : {w.PaintBox_It, w.PaintBox_IVt})
            EXPECT_EQ(box->geometry().bottom() + 1, w.StatusBarIVt->y()) << png << " " << box->objectName().toStdString();
        // Each plot's ground reaches the bottom of its box: the bottom row has
        // the colour of the top one, not the box's white.
        for (plat::PaintBox* box : {w.PaintBox_Vt, w.PaintBox_It, w.PaintBox_IVt}) {
            const QImage shown = box->grab().toImage();
            EXPECT_EQ(shown.pixel(2, shown.height() - 1), shown.pixel(2, 0)) << png << " " << box->objectName().toStdString();
        }
        testkit::GrabToPng(&w, png);
    }
    TestFolder folder{"rudevi_ivt_window_"};
    std::string file;
    TFormIVt w;
};

TEST_F(IVtWindowTest, StartStopWindowsAndTitles) {
    ASSERT_TRUE(w.Data().Loaded);
    EXPECT_EQ(w.StatusBarIVt->SimpleText(), file + " read: 2 signals found, 5 points found.");
    EXPECT_EQ(w.EditSkipMax->Text(), "4");
    EXPECT_EQ(w.GraphVt().LabelYAxis, "Voltage (V)");
    EXPECT_EQ(w.GraphIt().LabelYAxis, "Current (A)");
    EXPECT_EQ(w.GraphIVt().LabelXAxis, "Voltage (V)");
    const struct {
        const char *start, *stop;
        std::vector<double> times;
    } cases[] = {{"0.5", "3.5", {1e-9, 2e-9, 3e-9}}, {"0", "4", {0, 1e-9, 2e-9, 3e-9, 4e-9}}};
    for (const auto& c : cases) {
        w.EditSkipMin->SetText(c.start);
        w.EditSkipMax->SetText(c.stop);
        w.AddSimuData();
        EXPECT_EQ(Plotted(), c.times) << c.start << " " << c.stop;
    }
    EXPECT_EQ(w.StatusBarIVt->SimpleText(), "5 of 5 points plotted.");
    // The I-V curve pairs the second signal with the first.
    EXPECT_EQ(w.GraphIVt().ReturnPointSource("Simu", 1, 3).x, 4.0);
    EXPECT_EQ(w.GraphIVt().ReturnPointSource("Simu", 1, 3).y, 2e-3);
}

// A Start after the Stop, as typed, is refused with the reason: the fields
// keep what the user typed and the plots the curves they had.
TEST_F(IVtWindowTest, StartAfterStopIsRefusedAndTheCurvesStay) {
    w.EditSkipMin->SetText("1.5");
    w.EditSkipMax->SetText("2.5");
    w.AddSimuData();
    ASSERT_EQ(Plotted(), std::vector<double>{2e-9});
    testkit::ReplaceText(w.EditSkipMin, "800");
    testkit::ReplaceText(w.EditSkipMax, "100");
    testkit::Click(testkit::GetControl<plat::SpeedButton>(&w, "sbPlot_IVt"));
    EXPECT_EQ(w.StatusBarIVt->SimpleText(),
              "The field \"Start (ns)\" (800) lies above the field \"Stop (ns)\" (100): the start of a range must not lie above its stop. The plots are left as they were.");
    EXPECT_EQ(Plotted(), std::vector<double>{2e-9});
    EXPECT_EQ(w.GraphIt().ReturnNbPtCourbesSource("Simu", 1), 1);
    EXPECT_EQ(w.EditSkipMin->Text(), "800");
    EXPECT_EQ(w.EditSkipMax->Text(), "100");
    testkit::GrabToPng(&w, "ivt_window_start_after_stop");
}

// Each time plot is titled with the kind of the signal it shows, and its
// read-out gives the same unit; the I-V plot takes the two titles.
TEST_F(IVtWindowTest, TitlesAndReadoutsGiveTheUnitOfWhatIsPlotted) {
    const struct {
        const char *first, *second;       // header words of the two signals
        const char *titleVt, *titleIt;    // Y titles of the V(t) and I(t) plots
        const char *unitVt, *unitIt;      // units of their read-outs
    } cases[] = {
        {"i(vcurrd1)", "v(2)", "Voltage (V)", "Current (A)", " V", " A"},
        {"v(1)", "v(2)", "Voltage (V)", "Voltage (V)", " V", " V"},
        {"v(1)", "i(vcurrr1)", "Current (A)", "Voltage (V)", " A", " V"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " " + c.second);
        const std::string header = "i(vcurrd1)      v(2)            ";
        std::string listing = Listing;
        const auto column = [](const char* word) { return word + std::string(16 - std::strlen(word), ' '); };
        listing.replace(listing.find(header), header.size(), column(c.first) + column(c.second));
        w.UpdateOptions(folder.Write("kinds.txt", listing));
        ASSERT_TRUE(w.Data().Loaded) << w.StatusBarIVt->SimpleText();
        EXPECT_EQ(w.GraphVt().LabelYAxis, c.titleVt);
        EXPECT_EQ(w.GraphIt().LabelYAxis, c.titleIt);
        EXPECT_EQ(w.GraphIVt().LabelXAxis, c.titleVt);
        EXPECT_EQ(w.GraphIVt().LabelYAxis, c.titleIt);
        testkit::Pump();
        Graph2D& g = w.GraphVt();
        ASSERT_TRUE(testkit::WaitFor([&] { return g.Curve_Area_Width > 0; }));
        const Point2DType p = g.chgt_repere_CurveArea({2e-9, 0.0});
        w.Gestion_curseur_Graphes(static_cast<int>(p.x), static_cast<int>(p.y));
        EXPECT_EQ(w.LabelY_Vt->Caption(), std::string("4.000") + c.unitVt);
        EXPECT_EQ(w.LabelY_It->Caption(), std::string("0.002") + c.unitIt);
        EXPECT_EQ(w.LabelX_IVt->Caption(), w.LabelY_Vt->Caption());
        EXPECT_EQ(w.LabelY_IVt->Caption(), w.LabelY_It->Caption());
    }
    testkit::Pump();
    testkit::GrabToPng(&w, "ivt_window_titles_and_readouts");
}

// A file of more samples than the window holds: the first IVtMaxPoints are
// read, and the status line says so after the read and after each plot.
TEST_F(IVtWindowTest, AFileLongerThanTheWindowHoldsIsSaidToBeCut) {
    const int samples = 20028;
    const double step = 400e-9 / (samples - 1);
    std::string listing = Listing.substr(0, Listing.find("0\t0.0"));
    char row[96];
    for (int i = 0; i < samples; ++i) {
        std::snprintf(row, sizeof row, "%d\t%.6e\t%.6e\t%.6e\t\n", i, i * step, i * 1e-6, i * 1e-3);
        listing += row;
    }
    const std::string big = folder.Write("big.txt", listing);
    w.UpdateOptions(big);
    ASSERT_TRUE(w.Data().Loaded);
    EXPECT_EQ(w.Data().PointCount(), IVtMaxPoints);
    const std::string note = "The file holds more samples: only its first 10000 (to 199.710ns) are read, the later ones are not.";
    EXPECT_EQ(w.StatusBarIVt->SimpleText(), big + " read: 2 signals found, 10000 points found. " + note);
    // The note wraps the status onto a second line, which takes its room from the plots.
    const int grown = w.StatusBarIVt->height();
    PlotsMeetTheStatus("ivt_window_file_cut");
    testkit::ReplaceText(w.EditSkipMax, "400");
    testkit::Click(testkit::GetControl<plat::SpeedButton>(&w, "sbPlot_IVt"));
    EXPECT_EQ(w.StatusBarIVt->SimpleText(), "10000 of 10000 points plotted. " + note);
    // Back on one line, the status gives its room back to the plots: no strip
    // is left between them.
    EXPECT_LT(w.StatusBarIVt->height(), grown);
    PlotsMeetTheStatus("ivt_window_file_cut_plotted");
    // A file within the bound says nothing of the kind.
    w.UpdateOptions(file);
    EXPECT_EQ(w.StatusBarIVt->SimpleText(), file + " read: 2 signals found, 5 points found.");
}

// A current ramp to 2.94 mA over 490 ns: the current axes write each 0.5 mA
// step as a number of its own (not "0.001" twice), and the time axis, too
// narrow for a number at each 50 ns, writes every other one all along (not
// "0, 50n, 150n, 250n").
TEST_F(IVtWindowTest, AxesWriteEachStepOnceAndThinEvenly) {
    std::string listing = Listing.substr(0, Listing.find("0\t0.0"));
    char row[96];
    for (int k = 0; k < 50; ++k) {
        std::snprintf(row, sizeof row, "%d\t%.6e\t%.6e\t%.6e\t\n", k, k * 10e-9, k * 0.06e-3, 0.6 + 0.002 * k);
        listing += row;
    }
    w.UpdateOptions(folder.Write("ramp.txt", listing));
    ASSERT_TRUE(w.Data().Loaded);
    testkit::Pump();
    for (Graph2D* g : {&w.GraphIt(), &w.GraphIVt()}) {
        g->UpdateGraph();
        ASSERT_DOUBLE_EQ(g->Window_max.y, 3e-3);
        std::vector<std::string> y;
        for (const auto& [v, text] : g->AxisLabels(false)) y.push_back(text);
        EXPECT_EQ(y, (std::vector<std::string>{"0.0000", "0.0005", "0.0010", "0.0015", "0.0020", "0.0025", "0.0030"}));
    }
    const auto x = w.GraphIt().AxisLabels(true);
    ASSERT_EQ(x.size(), 6u);  // every other one of the 11 steps of 50 ns
    EXPECT_EQ(x.front().second, "0");
    for (std::size_t k = 2; k < x.size(); ++k)
        EXPECT_NEAR(x[k].first - x[k - 1].first, x[1].first - x[0].first, 1e-15) << x[k].second;
    testkit::GrabToPng(&w, "ivt_window_axes");
}

TEST_F(IVtWindowTest, LongRunsDrawTheWholeLoopOnTheIVPlot) {
    // v = sin, i = 0.01 cos at 50 MHz in 20 ps steps: an ellipse, as many turns as the file holds.
    for (int samples : {10000, 20001}) {
        SCOPED_TRACE(samples);
        std::string listing = Listing.substr(0, Listing.find("0\t0.0"));
        char row[96];
        for (int k = 0; k < samples; ++k) {
            const double w50 = 2 * 3.14159265358979 * 50e6 * k * 20e-12;
            std::snprintf(row, sizeof row, "%d\t%.6e\t%.6e\t%.6e\t\n", k, k * 20e-12, 0.01 * std::cos(w50),
                          std::sin(w50));
            listing += row;
        }
        w.UpdateOptions(folder.Write("loop" + std::to_string(samples) + ".txt", listing));
        ASSERT_TRUE(w.Data().Loaded);
        // The status (the bound note of a cut file wraps onto a second line) is
        // never under the plots: they end where the grown bar begins.
        if (samples > 10000) {
            EXPECT_GT(w.StatusBarIVt->height(), 22);
        }
        PlotsMeetTheStatus("ivt_window_loop_" + std::to_string(samples));
        // The curve's colour in every quarter of the I-V plot, not only at the t = 0 dot.
        const QImage img = w.PaintBox_IVt->grab().toImage();
        const TColor c = w.GraphIVt().CourbesSimuProperties(1).Color;
        const QRgb curve = qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
        int quarter[2][2] = {{0, 0}, {0, 0}};
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if ((img.pixel(x, y) & 0xFFFFFF) == (curve & 0xFFFFFF)) ++quarter[2 * y / img.height()][2 * x / img.width()];
        for (const auto& half : quarter)
            for (int count : half) EXPECT_GT(count, 100);
    }
}

TEST_F(IVtWindowTest, CancelledOpenKeepsTheData) {
    ui.dialogs.CancelFile();
    w.sbDataSimuClick();
    EXPECT_TRUE(w.Data().Loaded);
    EXPECT_EQ(w.Data().PointCount(), 5);
    EXPECT_EQ(w.EditDataSimu->Text(), file);
    EXPECT_EQ(w.GraphVt().ReturnNbPtCourbesSource("Simu", 1), 5);
}

TEST_F(IVtWindowTest, CursorReadoutsAndSlopes) {
    testkit::Pump();
    Graph2D& g = w.GraphVt();
    ASSERT_TRUE(testkit::WaitFor([&] { return g.Curve_Area_Width > 0; }));
    const auto at = [&](double t) { return g.chgt_repere_CurveArea({t, 0.0}); };
    const Point2DType p2 = at(2e-9), p0 = at(0);
    w.Gestion_curseur_Graphes(static_cast<int>(p2.x), static_cast<int>(p2.y));
    EXPECT_EQ(w.IVtCursorIndex, 3);
    EXPECT_EQ(w.LabelY_Vt->Caption(), "4.000 V");
    EXPECT_EQ(w.LabelY_IVt->Caption(), "0.002 A");
    EXPECT_EQ(w.Label_dVdI->Caption(), "3.00kohms");  // (4 - 1) V / 1 mA
    w.Gestion_curseur_Graphes(static_cast<int>(p0.x), static_cast<int>(p0.y));
    EXPECT_EQ(w.IVtCursorIndex, 1);
    EXPECT_EQ(w.LabelV_dIdt->Caption(), "V/(di/dt) = _");
    EXPECT_EQ(w.LabelI_dVdt->Caption(), "I/(dv/dt) = _");
    EXPECT_EQ(w.Label_dVdI->Caption(), "dv/di = _");
}

// Pixels of the V(t) curve's colour in a small square around a point of the plot, as the window shows it.
int CurveColourPixelsAround(TFormIVt& w, Point2DType p) {
    const QImage image = w.PaintBox_Vt->grab().toImage();
    const TColor c = w.GraphVt().CourbesSimuProperties(1).Color;
    const QRgb want = qRgb(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
    int n = 0;
    for (int dx = -4; dx <= 4; ++dx)
        for (int dy = -4; dy <= 4; ++dy) {
            const int x = static_cast<int>(p.x) + dx, y = static_cast<int>(p.y) + dy;
            if (image.valid(x, y) && (image.pixel(x, y) & 0xFFFFFF) == (want & 0xFFFFFF)) ++n;
        }
    return n;
}

TEST_F(IVtWindowTest, CursorDotStaysOnTheVtPlot) {
    testkit::Pump();
    Graph2D& g = w.GraphVt();
    ASSERT_TRUE(testkit::WaitFor([&] { return g.Curve_Area_Width > 0; }));
    const Point2DType p = g.chgt_repere_CurveArea({2e-9, 4.0});
    const int bare = CurveColourPixelsAround(w, p);
    w.Gestion_curseur_Graphes(static_cast<int>(p.x), static_cast<int>(p.y));
    // The dot is drawn, and drawn again when the plot is repainted in full.
    for (int repaint = 0; repaint < 2; ++repaint) {
        testkit::Pump();
        EXPECT_GE(CurveColourPixelsAround(w, p), bare + 6) << repaint;
        w.PaintBox_Vt->Invalidate();
    }
    testkit::GrabToPng(&w, "ivt_window_cursor");
}

}  // namespace
