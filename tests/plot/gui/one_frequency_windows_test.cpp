// A Touchstone file of one frequency in the two S-parameter windows: the
// "S Parameter Analysis" viewer's own chart and the analysis window's plot
// engine each show the lone point as a mark inside the plot, clear of its
// frame, with no scale problem and no number cut at the box's edge; both
// grabbed to PNG files.
#include "common/test_folder.h"
#include "platform/qt_convert.h"
#include "plot/Graph2D.h"
#include "sparam/analysis/D_ParamS_2.h"
#include "sparam/viewer/D_SParam.h"
#include "sparam/viewer/sparam_chart.h"
#include "testkit/testkit.h"
#include "util/recording_canvas.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// A two-port measured at 1 GHz only.
constexpr const char* OneFrequency = "! one point\n# GHz S MA R 50\n1 0.5 -30 0.8 -60 0.8 -60 0.4 -20\n";

// Where the pixels of one colour lie, below the legend's rows.
struct Spot {
    int count = 0, left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
};
Spot Find(const QImage& image, QRgb colour, int fromRow) {
    Spot s;
    for (int y = fromRow; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour) {
                ++s.count;
                s.left = std::min(s.left, x), s.right = std::max(s.right, x);
                s.top = std::min(s.top, y), s.bottom = std::max(s.bottom, y);
            }
    return s;
}

class OneFrequencyWindows : public testkit::WindowTest {
protected:
    TestFolder dir{"one_frequency"};
};

// The viewer: |S21| in dB and in magnitude, on linear and log axes: a red mark
// at the point, inside the chart's frame, and no "Scale Problem".
TEST_F(OneFrequencyWindows, ViewerChartMarksThePointInside) {
    TFormParamS form;
    form.resize(1016, 700);
    form.UpdateOptions();
    form.Show();
    testkit::Pump();
    ui.dialogs.AnswerFile(dir.Write("one.s2p", OneFrequency));
    testkit::Click(form.sbDataMeas);
    const struct {
        int value;  // 0 magnitude, 1 dB
        bool xLog, yLog;
        const char* png;
    } cases[] = {{1, false, false, "sparam_window_one_frequency_db"},
                 {0, true, false, "sparam_window_one_frequency_log_x"},
                 {0, true, true, "sparam_window_one_frequency_log_xy"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.png);
        testkit::Click(form.SpeedButtonClear);
        form.ComboBoxChooseParamMeas->SetItemIndex(2);
        form.ComboBoxChooseValueMeas->SetItemIndex(c.value);
        testkit::Click(form.SpeedButtonAddMeas);
        ASSERT_EQ(form.MeasCurves.size(), 1u);
        // The axes' kinds, then "Redraw": the automatic bounds on them.
        form.CheckBoxXLog->SetChecked(c.xLog);
        form.CheckBoxYlog->SetChecked(c.yLog);
        testkit::Click(form.sbRedrawS);
        EXPECT_FALSE(form.ManualBounds);
        testkit::Pump();
        EXPECT_TRUE(form.ReportedProblem().empty()) << form.ReportedProblem();
        EXPECT_FALSE(testkit::GrabToPng(&form, c.png).empty());
        const QImage chart = form.PaintBoxParamS->grab().toImage();
        const Spot mark = Find(chart, qRgb(255, 0, 0), 45);
        ASSERT_GT(mark.count, 0);
        const std::optional<PortPoint> at = form.Chart().PlotToScreen(form.MeasCurves[0].Points[0], c.xLog, c.yLog);
        ASSERT_TRUE(at);
        EXPECT_LE(std::abs((mark.left + mark.right) / 2 - at->x), 1);
        EXPECT_LE(std::abs((mark.top + mark.bottom) / 2 - at->y), 1);
        // Clear of the frame: a fifth of the chart or more from each edge.
        EXPECT_GT(at->x, chart.width() / 5);
        EXPECT_LT(at->x, chart.width() * 4 / 5);
        EXPECT_GT(at->y, chart.height() / 5);
        EXPECT_LT(at->y, chart.height() * 4 / 5);
        // The same chart on a recording canvas: every number stays whole inside
        // the box ("1E+10" at the right end of a log axis too, the lowest
        // decade's number at the bottom), print mode keeps the dot.
        for (const bool print : {false, true}) {
            SParamChart again = form.Chart();
            RecordingCanvas rc;
            SParamChartInput in;
            in.Meas = &form.MeasCurves;
            in.XLog = c.xLog;
            in.YLog = c.yLog;
            in.PrintMode = print;
            ASSERT_EQ(again.Draw(rc, in), ChartProblem::None);
            for (const CanvasCall& t : rc.Only("TextOut")) {
                EXPECT_GE(t.X1, 0) << t.Text;
                EXPECT_LE(t.X1 + rc.TextWidth(t.Text), chart.width()) << t.Text;
                EXPECT_GE(t.Y1, 0) << t.Text;
                EXPECT_LE(t.Y1 + rc.TextHeight(t.Text), chart.height()) << t.Text;
            }
            int dots = 0;
            for (const CanvasCall& e : rc.Only("Ellipse")) dots += e.Brush == SParamCurveColor(1);
            EXPECT_EQ(dots, 1) << "print mode " << print;
        }
    }
    EXPECT_TRUE(ui.Messages().empty());
}

// The analysis window's plot engine: |S21| of the lone frequency is a mark of
// the curve's colour at its place inside the curve area.
TEST_F(OneFrequencyWindows, AnalysisPlotMarksThePointInside) {
    TFormParamS2 form;
    form.UpdateOptions();
    form.Show();
    testkit::Pump();
    ui.dialogs.AnswerFile(dir.Write("one.s2p", OneFrequency));
    testkit::Click(form.sbMeasSource1);
    testkit::SelectComboItem(form.ComboBoxTypeMeas1, 0);
    form.ComboBoxFormatMeas1->SetItemIndex(0);
    form.ComboBoxSelectParamMeas1->SetItemIndex(2);
    testkit::Click(form.sbAddMeas1);
    Graph2D& g = form.GraphParamS();
    ASSERT_EQ(g.ReturnNbCourbesSource("Meas"), 1);
    testkit::Pump();
    g.UpdateGraph();
    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&form, "param_s2_one_frequency").empty());
    const Point2DType p = g.ReturnPointSource("Meas", 1, 1);
    EXPECT_GT(p.x, g.Window_min.x);
    EXPECT_LT(p.x, g.Window_max.x);
    const Point2DType at = g.chgt_repere_CurveArea(p);
    const QImage plot = form.PaintBoxParamS->grab().toImage();
    const QRgb colour = plat::ToQColor(g.GetColorCourbe("Meas", 1)).rgb();
    // The legend's line stands in its box at the top right; the mark at the point.
    int near = 0;
    for (int y = static_cast<int>(at.y) - 4; y <= static_cast<int>(at.y) + 4; ++y)
        for (int x = static_cast<int>(at.x) - 4; x <= static_cast<int>(at.x) + 4; ++x)
            if (plot.valid(x, y) && plot.pixel(x, y) == colour) ++near;
    EXPECT_GE(near, 8);
    EXPECT_TRUE(ui.Messages().empty());
}

}  // namespace
