// A real parametric sweep: ngspice runs an RC network with R1 over 1k, 2k and
// 3k; the set-up window's "Display Results" opens the parametric window, whose
// three curves each reach 63 % at their own time constant.
#include "../../spice/netlist_fixture.h"
#include "common/ngspice_run.h"
#include "testkit/testkit.h"

#include "platform/window_registry.h"
#include "spice/D_Parametric.h"
#include "spice/parametric/parametric_setup.h"
#include "spice/parametric/parametric_values.h"
#include "spice/run/spice_globals.h"
#include "viewers/D_ViewParametric.h"
#include "viewers/D_Windows.h"

#include <QTimer>

#include <cmath>

namespace {

// The value of a curve at x, linearly between its points.
double At(const std::vector<Point2DType>& pts, double x) {
    for (std::size_t i = 1; i < pts.size(); ++i)
        if (pts[i].x >= x) return pts[i - 1].y + (pts[i].y - pts[i - 1].y) * (x - pts[i - 1].x) / (pts[i].x - pts[i - 1].x);
    return NAN;
}

class ViewParametricNgspice : public NetlistTest {
protected:
    void SetUp() override {
        NetlistTest::SetUp();
        ResetParametricState();
        if (!FileExists("/usr/bin/ngspice")) GTEST_SKIP() << "ngspice is not installed";
        Sch().CurrentFileName = JoinPath(Dir(), "rc.sch");
    }
    void TearDown() override {
        ResetParametricState();
        plat::Registry().Set("FormViewParametric", nullptr);
        NetlistTest::TearDown();
    }
    testkit::ScriptedUi ui;
};

TEST_F(ViewParametricNgspice, DisplayResultsShowsThreeTimeConstants) {
    PlaceRcStep();
    PutText(0, 0, ".tran 10n 6u");
    PutText(0, 10, ".plot V(2)");
    BuildComponentList();
    ASSERT_EQ(FillSweepRecords({SweepRow(1, "R1", "resistance", "1k", "3k", "3")}), "");
    Spice().ParamSweepRequested = true;
    ParamSweep().ParamSweepAnalysis = ".tran 10n 6u";
    RefreshSpiceOptions(0);
    Spice().Options.Plot = false;
    Spice().NetlistName = JoinPath(Dir(), "rc.cir");
    const NetlistResult r = WriteSpiceNetlist(1);
    ASSERT_TRUE(r.Written) << r.Refusal;
    const std::string log = RunNgspiceBatch(Dir(), "rc.cir");
    WriteParFile(".tran 10n 6u");
    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(FileExists(JoinPath(Dir(), "rc_R1_" + std::to_string(i) + ".txt"))) << r.Text << log;

    TFormViewParametric view;
    view.resize(1000, 640);
    RegisterViewerWindows();
    plat::Registry().Set("FormViewParametric", &view);
    TFormParam setup;
    std::vector<std::vector<Point2DType>> curves;
    std::vector<std::string> legends;
    // Inside the window's modal loop: every value of R1, its v(2) added.
    QTimer::singleShot(0, &view, [&] {
        for (int k = 0; k < view.ComboBoxChooseParam[0]->Items().Count(); ++k) {
            testkit::SelectComboItem(view.ComboBoxChooseParam[0], k);
            testkit::Click(view.ButtonAddSimu);
        }
        for (const auto& cv : view.ParamCurves()) {
            curves.push_back(cv.Points);
            legends.push_back(cv.Name);
        }
        testkit::GrabToPng(&view, "parametric_window_ngspice_rc");
        view.sbCloseClick();
    });
    setup.sbDisplayClick();  // the button's handler, so that the timer fires inside the modal loop
    ASSERT_EQ(curves.size(), 3u) << view.StatusParametric->SimpleText();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(legends[i]);
        EXPECT_EQ(legends[i].substr(0, 4), "v(2)");
        EXPECT_NE(legends[i].find("=" + std::to_string(i + 1) + "000 "), std::string::npos);
        ASSERT_GT(curves[i].size(), 100u);
        EXPECT_NEAR(At(curves[i], 1e-6 * (i + 1)), 1 - std::exp(-1.0), 0.02);
    }
}

}  // namespace
