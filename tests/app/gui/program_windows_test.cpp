// The program's windows and commands: the main window's menu table against the
// window registry, and a window that a subsystem registers with its menu entry
// taking its place in the start-up order.
#include "mainwindow/gui/startup_fixture.h"

#include "app/program.h"
#include "interconnect/lines/D_Wavelength.h"
#include "interconnect/D_Windows.h"
#include "mainwindow/Frame.h"
#include "platform/command_table.h"
#include "platform/window_registry.h"

#include <QApplication>
#include <QTimer>

#include <string>
#include <vector>

namespace {

class ProgramWindowsTest : public StartupTest {
protected:
    void TearDown() override {
        for (plat::Form* f : plat::Registry().CreationOrder()) f->Hide();
        plat::Registry().ForgetWindows();
        StartupTest::TearDown();
    }
};

TEST_F(ProgramWindowsTest, EveryEnabledCommandOpensARegisteredWindowOrRunsAnAction) {
    RegisterProgramWindows();
    Tmdiframe frame;
    plat::CommandTable table = frame.CommandLayout();
    table.Merge(plat::Commands());
    const plat::WindowRegistry& registry = plat::Registry();
    int opensWindow = 0;
    for (const plat::Command& c : table.Entries()) {
        SCOPED_TRACE(c.id);
        if (c.kind == plat::CommandKind::Separator || c.kind == plat::CommandKind::Submenu) continue;
        if (!c.window.empty()) {
            EXPECT_TRUE(registry.IsRegistered(c.window)) << c.window;
            ++opensWindow;
        }
        if (c.Enabled()) {
            EXPECT_TRUE(c.action || registry.IsRegistered(c.window));
        }
        // The built menu item or tool button is enabled exactly as the table
        // says (a hidden item reads as disabled).
        if (!c.visible) continue;
        if (c.kind == plat::CommandKind::Tool) {
            ASSERT_NE(frame.Tool(c.id), nullptr);
            EXPECT_EQ(frame.Tool(c.id)->Enabled(), c.Enabled());
        } else {
            ASSERT_NE(frame.Item(c.id), nullptr);
            EXPECT_EQ(frame.Item(c.id)->Enabled(), c.Enabled());
        }
    }
    EXPECT_GT(opensWindow, 0);
}

// A window of a later subsystem: the interconnect subsystem registers the
// wavelength converter and binds its menu item; the test binds a tool button laid
// out disabled until now as well.
void RegisterWavelengthSubsystem() {
    RegisterInterconnectWindows();
    plat::Commands().BindWindow("sbScan", "FormWavelength");
}

TEST_F(ProgramWindowsTest, SubsystemWindowTakesItsStartupPlaceAndItsMenuItemOpensIt) {
    RegisterWavelengthSubsystem();
    struct Unregister {
        ~Unregister() {
            plat::Registry().Unregister("FormWavelength");
            plat::Commands().Clear();
        }
    } unregister;
    InitProgramUnits();
    CreateProgramWindows(*plat::App(), {});

    std::vector<std::string> names;
    for (plat::Form* f : plat::Registry().CreationOrder()) names.push_back(f->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"mdiframe", "FormAbout", "FormLoglib", "FormProperties", "FormConfirm",
                                               "FormSymProps", "FormSpice", "FormFFT", "FormCreateSubFromLib", "FormPassiveModel", "FormAC", "FormMultiFreq", "FormPGPlane", "FormParamS2", "FormEnvSpectr", "FormCable",
                                               "FormSchToSym", "FormPatch", "FormConverter", "FormWavelength", "FormGenerator", "FormRFI", "FormSonagram", "FormEyeDiag", "FormDDP", "FormParam", "FormViewParametric", "FormLib", "FormFreqPlan", "FormInsertIC", "FormMask",
                                               "FormInsertNetlist", "FormInsertAnalysis", "FormFourier", "FormSimuConfig",
                                               "FormEditNetlist", "FormIVt", "FormFem", "FormLCv2", "FormDeembed", "FormFit", "FormParam", "FormParamS", "FormCavity"}));

    auto* main = plat::Registry().Get<Tmdiframe>("mdiframe");
    auto* wavelength = plat::Registry().Get<TFormWavelength>("FormWavelength");
    ASSERT_NE(main, nullptr);
    ASSERT_NE(wavelength, nullptr);
    // The menu keeps its caption and place; the item and the tool button now open the window.
    plat::MenuItem* item = main->Item("mnuFreqWave");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Caption(), "Freq./Wavelength converter");
    EXPECT_TRUE(item->Enabled());
    EXPECT_TRUE(main->Tool("sbScan")->Enabled());
    EXPECT_FALSE(main->Item("mnuScan")->Enabled());
    // The converter opens modally: it is closed from inside its modal loop once it shows.
    int shown = 0;
    const auto closeWhenShown = [&] {
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, [&shown, poll, wavelength] {
            if (!wavelength->Visible() || QApplication::activeModalWidget() != wavelength) return;
            poll->stop();
            poll->deleteLater();
            ++shown;
            testkit::Click(wavelength->sbOk);
        });
        poll->start(10);
    };
    closeWhenShown();
    item->Click();
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(wavelength->Visible());
    closeWhenShown();
    testkit::Click(main->Tool("sbScan"));
    EXPECT_TRUE(testkit::WaitFor([&] { return shown == 2; }));
}

}  // namespace
