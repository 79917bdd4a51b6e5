#include "interconnect/cavity/cavity_display.h"
#include "interconnect/cavity/cavity_plot.h"
#include "util/recording_canvas.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

CavityResults TwoPortResults() {
    CavityTexts t;
    t.Fmax = "100";
    CavityResults r;
    ComputeCavity(ReadCavityParameters(t), {{0.025, 0.03, 0.001}, {0.07, 0.06, 0.002}}, r);
    return r;
}

// The grid: decades of a logarithmic frequency axis, the ladder step of a
// linear one, labelled in hertz "0.00E+0" inside the frame; values "0.###".
TEST(CavityDisplay, GridLabels) {
    const struct {
        bool xLog;
        double xMin, xMax;
        std::vector<std::string> want, absent;
    } cases[] = {
        {true, 1e7, 1e9, {"1.00E+7", "1.00E+8", "1.00E+9", "10", "40", "Frequency"}, {"2.00E+7"}},
        {false, 0, 1e9, {"0.00E+0", "1.00E+8", "9.00E+8", "20"}, {"1.00E+9"}},
        {false, 0, 2.5e8, {"2.50E+7", "2.25E+8"}, {"2.50E+8"}},
    };
    for (const auto& c : cases) {
        CavityCurves curves;
        curves.Simu.push_back({"Z11 Mag (linear)", 1, 0, {{c.xMax / 2, 5}, {c.xMax, 35}}});
        CavityPlot plot;
        plot.XLog = c.xLog;
        plot.Shown = {c.xMin, c.xMax, 0, 40};
        plot.Width = 600;
        plot.Height = 400;
        RecordingCanvas canvas;
        DrawCavityPlot(canvas, plot, curves);
        const std::vector<std::string> texts = canvas.Texts();
        for (const std::string& t : c.want) EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << t;
        for (const std::string& t : c.absent) EXPECT_EQ(std::find(texts.begin(), texts.end(), t), texts.end()) << t;
        for (const CanvasCall& t : canvas.Only("TextOut"))  // the frequency labels stay inside the frame
            if (t.Y1 == plot.Height - 25) {
                EXPECT_LE(t.X1 + canvas.TextWidth(t.Text), plot.Width - 10) << t.Text;
            }
    }
}

TEST(CavityDisplay, ParameterListsFollowTheTypeLetter) {
    EXPECT_EQ(CavitySimuParamNames('Z', 2), (std::vector<std::string>{"Z11", "Z12", "Z21", "Z22"}));
    EXPECT_EQ(CavitySimuParamNames('S', 2), (std::vector<std::string>{"S11", "S12", "S21", "S22"}));
    EXPECT_EQ(CavitySimuParamNames('Y', 1), (std::vector<std::string>{"Y11"}));
    // A measurement lists its cells in the column order of a Touchstone line.
    EXPECT_EQ(CavityMeasParamNames('Z', 2), (std::vector<std::string>{"Z11", "Z21", "Z12", "Z22"}));
}

// A curve added under "Y parameter" shows Y and keeps its Y values through a
// switch to Z and back; under Z it shows Z and is renamed.
TEST(CavityDisplay, ParameterTypeRecomputesAndRenamesCurves) {
    const CavityResults r = TwoPortResults();
    const CavityMeasurement none;
    CavityCurves curves;
    curves.SetParameterType('Y', r, none);
    ASSERT_TRUE(curves.AddSimu(r, 2, 0, "Y12", "Mag (linear)"));
    const CavityCurve first = curves.Simu[0];
    EXPECT_EQ(first.Name, "Y12 Mag (linear)");
    ASSERT_EQ(first.Points.size(), std::size_t(r.NbFreq));
    EXPECT_DOUBLE_EQ(first.Points[3].x, r.Z.At(1, 4).Freq);
    EXPECT_DOUBLE_EQ(first.Points[3].y, r.Y.At(2, 4).Mag);

    curves.SetParameterType('Z', r, none);
    EXPECT_EQ(curves.Simu[0].Name, "Z12 Mag (linear)");
    EXPECT_DOUBLE_EQ(curves.Simu[0].Points[3].y, r.Z.At(2, 4).Mag);
    curves.SetParameterType('Y', r, none);
    EXPECT_EQ(curves.Simu[0].Name, first.Name);
    for (std::size_t i = 0; i < first.Points.size(); ++i) EXPECT_EQ(curves.Simu[0].Points[i].y, first.Points[i].y);
}

TEST(CavityDisplay, AddRefusesWhatItCannotShow) {
    const CavityResults r = TwoPortResults();
    CavityCurves curves;
    EXPECT_FALSE(curves.AddSimu(r, 5, 0, "Z31", "Mag (linear)"));  // beyond the 4 cells
    EXPECT_FALSE(curves.AddSimu(CavityResults{}, 1, 0, "Z11", "Mag (linear)"));
    for (int i = 0; i < CavityMaxCurves; ++i) EXPECT_TRUE(curves.AddSimu(r, 1, i % 6, "Z11", CavityValueKinds[i % 6]));
    EXPECT_FALSE(curves.AddSimu(r, 1, 0, "Z11", "Mag (linear)"));
    EXPECT_EQ(curves.Simu.size(), std::size_t(CavityMaxCurves));
    curves.Clear();
    EXPECT_TRUE(curves.Simu.empty());
}

}  // namespace
