// The cut window opened by "2D Graph" while the scan window runs modally, on a
// real (virtual) X display: it comes up in front of the scan window and takes
// the user's clicks (made through the window system, which refuses them to a
// window that a modal one blocks), and the scan window takes them again once
// the cut window is closed.
#include "testkit/testkit.h"

#include "nearfield/scan/D_NF2D.h"
#include "nearfield/scan/D_Scan.h"
#include "platform/window_registry.h"

#include <QImage>

#include <cmath>

namespace {

class CutWindowFromModalScan : public testkit::WindowTest {
protected:
    void SetUp() override {
        w.resize(1010, 720);
        cut.resize(900, 560);
        plat::Registry().Set("FormScan", &w);
        plat::Registry().Set("FormNF2D", &cut);
        w.UpdateOptions();
        ScanMaps& m = SimulatedMaps();
        m.Computed[1] = true;
        for (int i = 0; i <= ScanGridLast; ++i)
            for (int j = 0; j <= ScanGridLast; ++j)
                for (int k = 0; k < ScanMapCount; ++k) m.Maps[k].At(i, j, 1) = 0.1 / (1 + std::hypot(i - 60, j - 80));
    }
    void TearDown() override {
        cut.Hide();
        plat::Registry().Set("FormScan", nullptr);
        plat::Registry().Set("FormNF2D", nullptr);
        SimulatedMaps().Computed = {};
    }
    TFormScan w;
    TFormNF2D cut;
};

TEST_F(CutWindowFromModalScan, OpensInFrontAndTakesClicks) {
    size_t curves = 0;
    bool scanClickable = false;
    QImage screen;
    testkit::RunModal(w, [&](plat::Form&) {
        w.ListCoordinates->SetItemIndex(80);
        testkit::SelectTab(w.PageControlScan, 2);  // "Save", where "2D Graph" is
        testkit::ClickThroughWindow(w.Button2D);
        ASSERT_TRUE(testkit::WaitFor([&] { return cut.isVisible(); }));
        testkit::ClickThroughWindow(cut.btnAddMeasure);
        testkit::ClickThroughWindow(cut.btnAddMeasure);
        curves = cut.Cuts().Curves.size();
        testkit::Pump(50);
        screen = testkit::GrabScreen();
        testkit::ClickThroughWindow(cut.sbClose);
        // Back to the scan window: its own buttons work again.
        testkit::ClickThroughWindow(w.Button2D);
        scanClickable = cut.isVisible();
        testkit::ClickThroughWindow(cut.sbClose);
        testkit::ClickThroughWindow(w.sbClose);
    });
    EXPECT_EQ(curves, 2u);
    EXPECT_TRUE(scanClickable);
    EXPECT_FALSE(w.Visible());
    ASSERT_FALSE(screen.isNull());
    // The cut window lies on top of the scan window.
    EXPECT_LT(testkit::HiddenShare(screen, &cut), 0.01);
    screen.save(QString::fromStdString(testkit::OutputDir() + "/nf_cut_window_over_scan.png"));
}

}  // namespace
