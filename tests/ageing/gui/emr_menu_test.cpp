// "EMR" of the hidden mode opens the ageing expert modally, refreshed: only the
// tab "Files Importation", the measurement type "Susceptibility", and the chosen
// series kept from an earlier opening though their edits are emptied.
#include "../../mainwindow/gui/startup_fixture.h"

#include "ageing/D_EMR.h"
#include "ageing/D_Windows.h"
#include "mainwindow/Frame.h"
#include "platform/window_registry.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace {

class EmrFromMainWindow : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        RegisterAgeingWindows();
        plat::Registry().Set("FormEMR", &w);
    }
    void TearDown() override {
        plat::Registry().Set("FormEMR", nullptr);
        StartupTest::TearDown();
    }
    TFormEMR w;
};

TEST_F(EmrFromMainWindow, HiddenMenuItemOpensTheRefreshedWindow) {
    Tmdiframe frame;
    frame.SetBounds(0, 0, 900, 600);
    frame.Show();
    frame.ShowHiddenMenuItems();
    ASSERT_NE(frame.Item("mnuEMR"), nullptr);
    ui.dialogs.AnswerFile(Dir() + "/dut1.txt");
    testkit::Click(w.SpeedButtonNameBefore);
    w.ComboBoxMeasType->UserSelect(0);
    bool looked = false;
    QTimer::singleShot(5, &w, [&] {
        testkit::WaitFor([&] { return w.InModal(); });
        looked = true;
        EXPECT_EQ(w.Caption(), "Ageing expert");
        EXPECT_EQ(w.PageControlEMR->ActivePage(), w.TabImport);
        EXPECT_FALSE(w.TabDisplay->TabVisible());
        EXPECT_FALSE(w.TabAnalysis->TabVisible());
        EXPECT_EQ(w.ComboBoxMeasType->Text(), "Susceptibility");
        EXPECT_EQ(w.MeasType, "susceptibility");
        EXPECT_TRUE(w.EditNameBefore->Text().empty());
        EXPECT_EQ(w.Sets().BeforeFile, Dir() + "/dut1.txt");
        testkit::Click(w.sbClose1);
    });
    testkit::ClickMenuItem(frame.Item("mnuEMR"));
    EXPECT_TRUE(looked);
    EXPECT_FALSE(w.Visible());
}

}  // namespace
