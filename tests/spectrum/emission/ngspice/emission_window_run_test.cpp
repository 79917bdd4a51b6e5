// "Emission vs. frequency" at the end of a real simulation: a 10 MHz trapezoid
// drives an RC low-pass drawn as a user draws it, with a probe on the source and
// one on the capacitor; ngspice runs through the main window, the window opens
// from the main window's item with one spectrum per probe, and the fundamental
// at the capacitor has the level of the trapezoid's Fourier series through the
// RC. The CISPR 25 class 3 limit is laid over the spectra; the transient
// window's "FFT" button opens the same window.
#include "mainwindow/ngspice/simulation_road_fixture.h"

#include "spice/rc_schematic.h"
#include "mainwindow/Frame.h"
#include "platform/window_registry.h"
#include "plot/Graph2D.h"
#include "schematic/schematic_file.h"
#include "simresults/result_readers.h"
#include "spectrum/emission/D_Fourier.h"
#include "spectrum/D_Windows.h"
#include "spice/D_Spice.h"
#include "spice/run/simulation_command.h"
#include "spice/run/spice_globals.h"
#include "viewers/D_DDP.h"
#include "viewers/D_Windows.h"

#include <QTimer>

#include <cmath>
#include <numbers>

namespace {

// The trapezoid: 0 to 1 V, period 100 ns, rise and fall 10 ns, 40 ns at the top
// (50 ns wide at half height); the RC: 1 kOhm and 10 pF.
constexpr double Amplitude = 1, Period = 100e-9, Edge = 10e-9, Top = 40e-9, R = 1e3, C = 10e-12;

double Sinc(double x) { return x == 0 ? 1 : std::sin(x) / x; }

// The peak amplitude of the trapezoid's fundamental, from its Fourier series.
double TrapezoidFundamental() {
    const double width = Top + Edge;  // at half height
    return 2 * Amplitude * width / Period * std::abs(Sinc(std::numbers::pi * width / Period)) *
           std::abs(Sinc(std::numbers::pi * Edge / Period));
}

// |H| of the RC low-pass at f.
double RcGain(double f) {
    const double wrc = 2 * std::numbers::pi * f * R * C;
    return 1 / std::sqrt(1 + wrc * wrc);
}

// The bench: the RC low-pass, the source a trapezoid, a second probe on the
// source's node; 2.2 us with a time step of 100 ns / 128, so that 2048 samples
// after the skip span 16 periods. Saved as <dir>/Trapeze/Trapeze.SCH.
std::string SaveTrapezoidBench(const std::string& dir) {
    rc::DrawRcLowPass("1k", "10p", ".tran 0.78125n 2.2u");
    const std::pair<int, const char*> pulse[] = {{1, "1"}, {2, "0"},  {3, "0"},  {9, "1"},  {10, "0"},
                                                 {4, "0"}, {5, "10"}, {6, "10"}, {7, "40"}, {8, "100"}};
    for (const auto& [k, v] : pulse) Sch().Symbols[1].Props[k] = v;
    const IntPoint in = rc::PinAt(1, 1);
    rc::Put(skVoltageProbe, in.x, in.y);
    return rc::SaveAndClear(dir, "Trapeze", "Trapeze.SCH");
}

class EmissionWindowRun : public SimulationRoadTest {
protected:
    void SetUp() override {
        SimulationRoadTest::SetUp();
        if (IsSkipped()) return;
        RegisterViewerWindows();
        RegisterSpectrumWindows();
    }
};

TEST_F(EmissionWindowRun, FundamentalOfTheTrapezoidThroughTheRcAndTheCispr25Limit) {
    Tmdiframe frame;
    TFormSpice spice;
    TFormDDP ddp;
    TFormFourier fourier;
    plat::Registry().Set("mdiframe", &frame);
    plat::Registry().Set("FormSpice", &spice);
    plat::Registry().Set("FormDDP", &ddp);
    plat::Registry().Set("FormFourier", &fourier);
    ConnectFFTButton();
    frame.resize(900, 650);
    frame.Show();

    const std::string schematic = SaveTrapezoidBench(Dir());
    ASSERT_TRUE(SimulateWithNgspice(frame, schematic)) << "ngspice did not end";

    const std::string result = JoinPath(JoinPath(Dir(), "Trapeze"), "Trapeze.txt");
    const SimResult table = ReadTranTxtSimuFile(result, SpectrumToolOptions());
    ASSERT_TRUE(table.Read()) << table.Message;
    ASSERT_EQ(table.NbSignals(), 2);
    // The probes are listed as placed: the capacitor's first, then the source's.
    EXPECT_EQ(table.Signals[0].Name, "probe");
    EXPECT_EQ(table.Signals[1].Name, "probe1");

    const double atSource = 20 * std::log10(TrapezoidFundamental()) + 120;
    const double atCapacitor = 20 * std::log10(TrapezoidFundamental() * RcGain(1e7)) + 120;
    // The level of a curve at the point nearest 10 MHz.
    const auto fundamental = [&fourier](int curve) {
        Graph2D& g = fourier.EmissionGraph();
        const double df = g.ReturnPointSource("Simu", curve, 1).x;
        const Point2DType p = g.ReturnPointSource("Simu", curve, static_cast<int>(std::lround(1e7 / df)));
        EXPECT_NEAR(p.x, 1e7, df / 2);
        return p.y;
    };
    QTimer poll;
    bool checked = false;
    WhenShown(
        poll, fourier,
        [&] {
            checked = true;
            EXPECT_EQ(fourier.EditDataSimu->Text(), result);
            ASSERT_EQ(fourier.SimuCurves().size(), 2u);
            EXPECT_EQ(fourier.SimuCurves()[0].Name, "probe");
            // The start of the RC's response is skipped; the 2048 samples kept
            // for the transform span whole periods, seen through the rectangular window.
            fourier.EditSkip->SetText("200");
            testkit::Click(fourier.sbSkip);
            EXPECT_EQ(fourier.ComboBoxChooseReso->Text(), "2048");
            testkit::SelectComboItem(fourier.ComboWindow, 2);
            EXPECT_NEAR(fundamental(1), atCapacitor, 0.5);
            EXPECT_NEAR(fundamental(2), atSource, 0.5);

            // The CISPR 25 class 3 limit, drawn with its ten points.
            testkit::SelectTab(fourier.PageControl, 5);
            testkit::SelectComboItem(fourier.ComboLimit, 5);
            testkit::SelectComboItem(fourier.ComboLimitCat, 2);
            testkit::Click(fourier.CheckLimit);
            Graph2D& g = fourier.EmissionGraph();
            const std::vector<Point2DType> limit = BuiltInLimits().Points(6, 3);
            ASSERT_EQ(g.ReturnNbPtCourbesSource("Gab", 1), 10);
            for (int i = 1; i <= 10; ++i) {
                EXPECT_EQ(g.ReturnPointSource("Gab", 1, i).x, limit[i - 1].x);
                EXPECT_EQ(g.ReturnPointSource("Gab", 1, i).y, limit[i - 1].y);
            }
            EXPECT_EQ(g.CourbesGabaritProperties(1).Name, "Class 3");
            EXPECT_TRUE(g.CourbesGabaritProperties(1).CurveVisible);
            EXPECT_EQ(limit.front().y, 93);
            EXPECT_EQ(limit.back().y, 49);
            // The picture with the default window, as the user first sees the spectra.
            testkit::SelectComboItem(fourier.ComboWindow, 0);
            EXPECT_EQ(g.ReturnNbCourbesSource("Simu"), 2);
            EXPECT_FALSE(testkit::GrabToPng(&fourier, "emission_window_trapezoid_ngspice").empty());
        },
        [&] { testkit::Click(fourier.sbClose); });
    testkit::ClickMenuItem(frame.Item("mnuEmission"));
    EXPECT_TRUE(checked);
    EXPECT_TRUE(fourier.EmissionBuffersFreed);

    // The transient window's "FFT" closes it and shows the emission window on
    // the same result, not modally.
    ASSERT_TRUE(ddp.sbFFT->isEnabled());
    WhenShown(poll, ddp, [] {}, [&] { testkit::Click(ddp.sbFFT); });
    testkit::ClickMenuItem(frame.Item("mnuVofT"));
    ASSERT_TRUE(testkit::WaitFor([&] { return fourier.Visible(); }));
    EXPECT_FALSE(ddp.Visible());
    EXPECT_FALSE(fourier.InModal());
    EXPECT_EQ(fourier.SimuCurves().size(), 2u);
    EXPECT_NEAR(fundamental(1), atCapacitor + 20 * std::log10(0.42 * 2.51), 0.5);
    testkit::Click(fourier.sbClose);
    EXPECT_FALSE(fourier.Visible());
    EXPECT_TRUE(checked);
    EXPECT_TRUE(ui.Messages().empty()) << ui.Messages().front();
}

}  // namespace
