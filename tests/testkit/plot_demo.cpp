/*
 * Builds a window of three paint boxes side by side, each with a D_Graph2D and a Graph2D. Each
 * plot is filled with data generated for its mode, and only then attached to its D_Graph2D. The
 * destructor detaches every plot before the members are destroyed.
 */
#include "testkit/plot_demo.h"

#include "util/complex_math.h"

#include <cmath>
#include <numbers>

namespace testkit {

PlotDemo::PlotDemo() {
    window_.setWindowTitle("Plot engine");
    window_.resize(3 * BoxWidth + 40, BoxHeight + 20);
    for (int m = 0; m < 3; ++m) {
        // "TFS"[m] picks one letter per mode, so the boxes are named PlotBoxT, PlotBoxF and
        // PlotBoxS.
        boxes_[m] = new plat::PaintBox(&window_, std::string("PlotBox") + "TFS"[m]);
        boxes_[m]->setGeometry(10 + m * (BoxWidth + 10), 10, BoxWidth, BoxHeight);
        sides_[m] = std::make_unique<D_Graph2D>(*boxes_[m]);
        plots_[m] = std::make_unique<Graph2D>(sides_[m].get(), m == Smith ? 2 : 0);
    }
    FillTime(*plots_[Time]);
    FillFreq(*plots_[Freq]);
    FillSmith(*plots_[Smith]);
    for (int m = 0; m < 3; ++m) sides_[m]->Attach(plots_[m].get());
}

PlotDemo::~PlotDemo() {
    // plots_ is declared after sides_ and so is destroyed first; detaching here leaves no
    // D_Graph2D pointing at a destroyed Graph2D.
    for (auto& s : sides_) s->Attach(nullptr);
}

void PlotDemo::FillTime(Graph2D& g) {
    g.ModeDisplay = "Time";
    g.LabelXAxis = "Time (s)";
    g.LabelYAxis = "Voltage (V)";
    g.PoliceXAxis.FormatNb = "suffix_1";
    g.CreateCourbe("Simu");
    g.CreateCourbe("Simu");
    g.CourbesSimuProperties(1).Name = "V(in)";
    g.CourbesSimuProperties(2).Name = "V(out)";
    g.CourbesSimuProperties(2).CurveWidth = 2;
    const double tau = 0.8e-6;
    // 2001 points 5 ns apart cover 0 to 10 µs. The input is high for the first 2 µs of each 4 µs
    // period, phase is the time since the last edge, and each half period restarts from a full 0
    // or 1 level. For example, at t = 2.8 µs the input is low, phase is 0.8 µs = tau, and the
    // output is exp(-1) ≈ 0.37.
    for (int i = 0; i <= 2000; ++i) {
        const double t = i * 5e-9;
        const double in = (std::fmod(t, 4e-6) < 2e-6) ? 1.0 : 0.0;
        const double phase = std::fmod(t, 2e-6);
        const double out = in > 0 ? 1 - std::exp(-phase / tau) : std::exp(-phase / tau);  // an RC low pass
        g.AddPointSource({t, in}, "Simu", 1);
        g.AddPointSource({t, out}, "Simu", 2);
    }
    g.Curseur.ZoomModeMem = g.Curseur.ZoomMode = "DisplayPoint";
}

void PlotDemo::FillFreq(Graph2D& g) {
    g.ModeDisplay = "Freq";
    g.X_axis_Lin = false;
    g.LabelXAxis = "Frequency (Hz)";
    g.LabelYAxis = "Attenuation (dB)";
    g.PoliceXAxis.FormatNb = "suffix_0";
    g.PoliceYAxis.FormatNb = "%.0f";
    g.CreateCourbe("Simu");
    g.CourbesSimuProperties(1).Name = "|S21|";
    // 601 points spaced evenly in log frequency run from 1 MHz (i = 0) to 1 GHz (i = 600), 200 per
    // decade. With x = f / 80 MHz the curve is -3 dB at 80 MHz and near -40 dB at 800 MHz.
    for (int i = 0; i <= 600; ++i) {
        const double f = 1e6 * std::pow(10.0, i * 3.0 / 600);
        const double x = f / 80e6;
        g.AddPointSource({f, -10 * std::log10(1 + x * x * x * x)}, "Simu", 1);
    }
    g.CreateCourbe("Gab");
    g.CourbesGabaritProperties(1).Name = "limit";
    g.CourbesGabaritProperties(1).PointVisible = true;
    g.CourbesGabaritProperties(1).PointForm = "Carre";
    for (const Point2DType& p : {Point2DType{1e6, -3}, {100e6, -3}, {100e6, -20}, {1e9, -20}})
        g.AddPointSource(p, "Gab", 1);
    g.PositionCurveLegend = BasGauche;
}

void PlotDemo::FillSmith(Graph2D& g) {
    g.ModeDisplay = "Smith";
    g.CreateCourbe("Simu");
    g.CourbesSimuProperties(1).Name = "S11";
    // A series R-L-C load on 50 ohms, 10 MHz to 1 GHz.
    const complexe z0{50, 0};
    for (int i = 1; i <= 200; ++i) {
        // 200 log-spaced points run from 10 MHz (i = 1) to 1 GHz (i = 200). The 40 nH and 60 pF
        // reactances cancel near 103 MHz, where z is the 25 ohm resistance alone.
        const double f = 10e6 * std::pow(100.0, (i - 1) / 199.0);
        const double w = 2 * std::numbers::pi * f;
        const complexe z{25, w * 40e-9 - 1 / (w * 60e-12)};
        const complexe gamma = ReflectionFromImpedance(z, z0);
        g.AddPointSource({gamma.Re, gamma.Im}, "Simu", 1);
        g.ChangeFreqSmithSource(f, "Simu", 1, i);
    }
    for (int m = 1; m <= 5; ++m) g.TabMarker(m).MarkerTxtProp.FormatNb2 = "suffix_2";
    g.UpdateGraph();
    g.AddMarker();
    g.AddMarker();
    g.PlaceMarkerOnSelectedCurve(1, "Simu", 1, g.chgt_repere_Smith(g.ReturnPointSource("Simu", 1, 60)));
    g.PlaceMarkerOnSelectedCurve(2, "Simu", 1, g.chgt_repere_Smith(g.ReturnPointSource("Simu", 1, 150)));
}

}  // namespace testkit
