// The program's windows and commands: the main window's menu table against the
// window registry, the start-up making only the windows it shows, a window that
// a subsystem registers with its menu entry made when that item first opens it,
// and every enabled tool button and result button of the whole program pressed
// as a user presses it.
#include "mainwindow/gui/startup_fixture.h"

#include "../../spice/rc_schematic.h"

#include "app/program.h"
#include "ibis/icem/icem_model.h"
#include "ibis/package/package_rlc.h"
#include "ibis/reader/ibis_tables.h"
#include "ibis/views/view3d_scene.h"
#include "interconnect/cavity/cavity_resonance.h"
#include "interconnect/lines/wavelength.h"
#include "nearfield/scan/scan_display.h"
#include "nearfield/scan/scan_store.h"
#include "package/extraction/extraction.h"
#include "package/model/geometry_model.h"
#include "spectrum/susceptibility/susceptibility_plan.h"
#include "spice/parametric/multifreq.h"
#include "spice/run/spice_globals.h"
#include "interconnect/lines/D_Wavelength.h"
#include "ibis/views/D_View3d.h"
#include "interconnect/D_Windows.h"
#include "mainwindow/Frame.h"
#include "platform/command_table.h"
#include "platform/glview.h"
#include "platform/paintbox.h"
#include "platform/window_registry.h"
#include "spectrum/emission/D_Fourier.h"
#include "spectrum/spectrogram/D_Sonagram.h"
#include "spice/D_Spice.h"
#include "viewers/D_AC.h"
#include "viewers/D_DDP.h"
#include "viewers/D_IVt.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLayout>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>
#include <set>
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
// wavelength converter and binds its menu item; the test binds an item that no
// command ever handles ("View Same"), laid out disabled until now, as well.
void RegisterWavelengthSubsystem() {
    RegisterInterconnectWindows();
    plat::Commands().BindWindow("mnuViewSame", "FormWavelength");
}

// Every window the program registers, made now where the start-up did not.
std::vector<plat::Form*> AllProgramWindows() {
    std::vector<plat::Form*> all;
    std::set<std::string> seen;
    for (const auto& [place, name] : plat::Registry().StartupOrder())
        if (seen.insert(name).second)
            if (plat::Form* f = plat::Registry().Find(name)) all.push_back(f);
    return all;
}

TEST_F(ProgramWindowsTest, SubsystemWindowIsMadeWhenItsMenuItemFirstOpensIt) {
    RegisterWavelengthSubsystem();
    struct Unregister {
        ~Unregister() {
            plat::Registry().Unregister("FormWavelength");
            plat::Commands().Clear();
        }
    } unregister;
    InitProgramUnits();
    CreateProgramWindows(*plat::App(), {});

    // The start-up makes the windows it shows (the main window, the splash, the
    // palette) and the confirmation every save asks through, in their order;
    // every other registered window is made when first opened.
    std::vector<std::string> names;
    for (plat::Form* f : plat::Registry().CreationOrder()) names.push_back(f->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"mdiframe", "FormAbout", "FormLoglib", "FormConfirm"}));
    for (const auto& [place, name] : plat::Registry().StartupOrder())
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            EXPECT_EQ(plat::Registry().Existing(name), nullptr) << name;
        }

    auto* main = plat::Registry().Get<Tmdiframe>("mdiframe");
    ASSERT_NE(main, nullptr);
    // The menu keeps its caption and place; the item and the tool button now open the window.
    plat::MenuItem* item = main->Item("mnuFreqWave");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Caption(), "Freq./Wavelength converter");
    EXPECT_TRUE(item->Enabled());
    EXPECT_TRUE(main->Item("mnuViewSame")->Enabled());
    EXPECT_TRUE(main->Item("mnuRI")->Enabled());
    EXPECT_TRUE(main->Item("mnuLoopCalc")->Enabled());
    EXPECT_TRUE(main->Item("mnuNearFieldImmunity")->Enabled());
    EXPECT_FALSE(main->Item("mnuSub")->Enabled());
    // The converter opens modally: it is closed from inside its modal loop once it shows.
    int shown = 0;
    TFormWavelength* wavelength = nullptr;
    const auto closeWhenShown = [&] {
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, [&shown, &wavelength, poll] {
            wavelength = plat::Registry().GetExisting<TFormWavelength>("FormWavelength");
            if (!wavelength || !wavelength->Visible() || QApplication::activeModalWidget() != wavelength) return;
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
    ASSERT_NE(wavelength, nullptr);
    EXPECT_EQ(plat::Registry().CreationOrder().back(), wavelength);
    EXPECT_FALSE(wavelength->Visible());
    closeWhenShown();
    main->Item("mnuViewSame")->Click();
    EXPECT_TRUE(testkit::WaitFor([&] { return shown == 2; }));
    EXPECT_EQ(plat::Registry().GetExisting<TFormWavelength>("FormWavelength"), wavelength);  // the same window again
}

// Presses a control and closes every window the press brings up (a modal one
// from inside its loop); returns the names of those windows.
std::set<std::string> PressAndCloseWhatOpens(QWidget* control) {
    std::set<plat::Form*> before;
    for (plat::Form* f : plat::Registry().CreationOrder())
        if (f->Visible()) before.insert(f);
    std::set<std::string> opened;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* f = dynamic_cast<plat::Form*>(QApplication::activeModalWidget())) {
            opened.insert(f->Name());
            f->Hide();
        }
    });
    poll.start(10);
    testkit::Click(control);
    testkit::Pump(20);
    poll.stop();
    for (plat::Form* f : plat::Registry().CreationOrder())
        if (f->Visible() && !before.count(f)) {
            opened.insert(f->Name());
            f->Hide();
        }
    return opened;
}

// Making a window changes no state that another window shows or holds: what
// the user set in each subsystem after the start-up is still there once every
// other window was made, in the reverse of the start-up order.
TEST_F(ProgramWindowsTest, MakingTheWindowsKeepsWhatEachSubsystemHolds) {
    InitProgramUnits();
    CreateProgramWindows(*plat::App(), {});
    for (plat::Form* f : plat::Registry().CreationOrder()) f->Hide();
    // The start-up set the IBIS tables up: the IC width a new user sees.
    EXPECT_DOUBLE_EQ(Ibis().DieWidth[1], 0.00285);

    const auto text = [](auto value) {
        std::ostringstream out;
        out.precision(17);
        out << value;
        return out.str();
    };
    const struct {
        const char* what;
        std::function<void()> set;
        std::function<std::string()> read;
    } held[] = {
        {"schematic", [] { rc::DrawRcLowPass("1k", "10p", ".AC DEC 50 1MEG 1G"); },
         [&] {
             const SchematicState& s = Sch();
             return text(s.SymbolCount) + " " + s.Texts[1].Text + " " + text(s.SchematicModified) + " " +
                    s.CurrentFileName;
         }},
        {"main window", [] { FrameGlobals().LastSymbolFile = "amp.sym"; },
         [] { return FrameGlobals().LastSymbolFile; }},
        {"netlist", [] {
             Spice().LibFileName = "models/diodes.lib";
             SimSettings().SimulatorName = SimNgspice;
         },
         [] { return Spice().LibFileName + " " + SimSettings().SimulatorName; }},
        {"comb generator", [] {
             MultiFreq().HarmonicCount = 7;
             MultiFreq().GeneratorValid = true;
         },
         [&] { return text(MultiFreq().HarmonicCount) + text(MultiFreq().GeneratorValid); }},
        {"susceptibility", [] { Susceptibility().RfiAmplMax = 3.5; },
         [&] { return text(Susceptibility().RfiAmplMax); }},
        {"IBIS tables", [] {
             IbisState& i = Ibis();
             i.DieWidth[1] = 0.0025;
             i.DieHeight[1] = 0.0021;
             i.DieThickness[1] = 0.0004;
             i.DieAltitude[1] = 0.0012;
             i.DieXStart[1] = 0.002;
             i.DieYStart[1] = 0.003;
             i.LeadAltitude[1] = 0.0011;
             i.Models[1].Vref = 1.8;
             i.PinCount = 12;
             SetPinListEntry(1, 1, 3, 4);
             i.SupplyMax = 3.3;
         },
         [&] {
             const IbisState& i = Ibis();
             return text(i.DieWidth[1]) + " " + text(i.DieHeight[1]) + " " + text(i.DieThickness[1]) + " " +
                    text(i.DieAltitude[1]) + " " + text(i.DieXStart[1]) + " " + text(i.DieYStart[1]) + " " +
                    text(i.LeadAltitude[1]) + " " + text(i.Models[1].Vref) + " " + text(i.PinCount) + " " +
                    text(PinListColumnOf(1, 1)) + " " + text(i.SupplyMax);
         }},
        {"package R, L, C", [] { PackageRlc().CouplingFilterK = 0.4; }, [&] { return text(PackageRlc().CouplingFilterK); }},
        {"3-D viewer", [] { View3d().Transparency = 0.8f; }, [&] { return text(View3d().Transparency); }},
        {"ICEM model", [] {
             Icem().Gates = 5000;
             Icem().SupplyPairs = 4;
             Icem().DefaultsPending = false;
         },
         [&] { return text(Icem().Gates) + " " + text(Icem().SupplyPairs) + " " + text(Icem().DefaultsPending); }},
        {"near-field scan", [] {
             Scan().Planes.At(10, 10, 1) = 3.5;
             Scan().DipoleAltitude = 0.002;
             ScanView().ZoomX = 2.5;
         },
         [&] { return text(Scan().Planes.At(10, 10, 1)) + " " + text(Scan().DipoleAltitude) + " " + text(ScanView().ZoomX); }},
        {"lines and cavities", [] {
             IntercoEpsr() = 3.3;
             Patch().Width = 30;
         },
         [&] { return text(IntercoEpsr()) + " " + text(Patch().Width); }},
        {"package extraction", [] {
             Package().PinCount = 64;
             Extraction().PackageEpsr = 3.9;
         },
         [&] { return text(Package().PinCount) + " " + text(Extraction().PackageEpsr); }},
    };
    std::vector<std::string> before;
    for (const auto& h : held) {
        h.set();
        before.push_back(h.read());
    }
    const std::vector<std::pair<plat::StartupPlace, std::string>> order = plat::Registry().StartupOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (plat::Form* f = plat::Registry().Find(it->second)) f->Hide();
    for (std::size_t k = 0; k < std::size(held); ++k) EXPECT_EQ(held[k].read(), before[k]) << held[k].what;
    EXPECT_DOUBLE_EQ(Ibis().DieWidth[1], 0.0025);
}

TEST_F(ProgramWindowsTest, EveryEnabledToolButtonAndResultButtonOpensWhatItsMenuItemOpens) {
    InitProgramUnits();
    CreateProgramWindows(*plat::App(), {});
    auto* main = plat::Registry().Get<Tmdiframe>("mdiframe");
    auto* spice = plat::Registry().Get<TFormSpice>("FormSpice");
    ASSERT_NE(main, nullptr);
    ASSERT_NE(spice, nullptr);
    for (plat::Form* f : plat::Registry().CreationOrder()) f->Hide();
    main->Show();

    // The result buttons of the tool bar and the windows they open, as their menu items do.
    const std::map<std::string, std::string> opens = {
        {"sbSpectrum", "FormFourier"}, {"sbVofT", "FormDDP"},       {"sbImpedance", "FormFFT"},
        {"sbParamS", "FormParamS2"},   {"sbAV", "FormAC"},          {"sbImmunity", "FormFFT"},
        {"sbParametric", "FormParam"}, {"sbLibFile", "FormLib"},    {"sbloglib", "FormLoglib"},
    };
    plat::CommandTable table = main->CommandLayout();
    table.Merge(plat::Commands());
    std::set<std::string> pressed;
    for (const plat::Command& c : table.Entries()) {
        if (c.kind != plat::CommandKind::Tool || !c.visible) continue;
        plat::SpeedButton* b = main->Tool(c.id);
        ASSERT_NE(b, nullptr) << c.id;
        if (opens.count(c.id)) {
            EXPECT_TRUE(b->Enabled()) << c.id << " \"" << c.caption << "\"";
        }
        if (!b->Enabled()) continue;
        SCOPED_TRACE(c.id);
        const std::set<std::string> opened = PressAndCloseWhatOpens(b);
        pressed.insert(c.id);
        if (const auto it = opens.find(c.id); it != opens.end()) {
            EXPECT_TRUE(opened.count(it->second)) << c.id << " opened " << opened.size() << " windows";
        }
    }
    for (const auto& [id, window] : opens) EXPECT_TRUE(pressed.count(id)) << id;

    // The netlist window's bottom row: a button for every result window that exists.
    spice->UpdateOptions(0);
    spice->Show();
    const struct {
        plat::SpeedButton* button;
        const char* window;  // empty: no such window in the program
    } row[] = {
        {spice->sbfft, "FormFourier"}, {spice->sbScan, "FormScan"}, {spice->sbDbm, "FormFFT"},
        {spice->sbTime, "FormDDP"},    {spice->sbImpedance, "FormFFT"}, {spice->sbSParam, "FormParamS"},
    };
    EXPECT_FALSE(testkit::GrabToPng(spice, "spice_window_in_the_program").empty());
    for (const auto& r : row) {
        SCOPED_TRACE(r.button->Caption());
        const bool exists = *r.window != 0;
        EXPECT_EQ(r.button->Enabled(), exists);
        if (!exists) continue;
        EXPECT_TRUE(PressAndCloseWhatOpens(r.button).count(r.window));
        spice->Show();
    }
}

// The netlist window's result buttons read enabled as soon as the window
// exists, before it is first shown ("Time window" read disabled until then).
TEST_F(ProgramWindowsTest, NetlistResultButtonsAreEnabledBeforeTheFirstShowing) {
    InitProgramUnits();
    CreateProgramWindows(*plat::App(), {});
    auto* spice = plat::Registry().Get<TFormSpice>("FormSpice");
    ASSERT_NE(spice, nullptr);
    ASSERT_FALSE(spice->Visible());
    for (plat::SpeedButton* b :
         {spice->sbfft, spice->sbScan, spice->sbDbm, spice->sbTime, spice->sbImpedance, spice->sbSParam})
        EXPECT_TRUE(b->Enabled()) << b->Caption();
}

// Every window of the program carries a caption of its own, not its internal name.
TEST_F(ProgramWindowsTest, EveryWindowHasACaptionOfItsOwn) {
    InitProgramUnits();
    CreateProgramWindows(*plat::App(), {});
    for (plat::Form* f : AllProgramWindows()) {
        SCOPED_TRACE(f->Name());
        EXPECT_FALSE(f->Caption().empty());
        EXPECT_NE(f->Caption(), f->Name());
    }
}

// Every choice in every group box of the program is shown whole: each radio
// button or check box of a radio group or group box is as tall and as wide as
// its caption needs and lies inside the frame below the group's title.
TEST_F(ProgramWindowsTest, NoGroupCutsItsChoicesInAnyWindow) {
    InitProgramUnits();
    CreateProgramWindows(*plat::App(), {});
    int items = 0;
    for (plat::Form* f : AllProgramWindows()) {
        for (QGroupBox* g : f->findChildren<QGroupBox*>()) {
            // Lay the group out as it is shown, also on a page not shown yet.
            if (g->layout()) {
                g->layout()->invalidate();
                g->layout()->activate();
            }
            const QRect inside = g->contentsRect();
            for (QAbstractButton* b : g->findChildren<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly)) {
                if (!qobject_cast<QRadioButton*>(b) && !qobject_cast<QCheckBox*>(b)) continue;
                if (!b->isVisibleTo(g)) continue;  // a choice this window hides
                ++items;
                const std::string where = f->Name() + " / " + g->objectName().toStdString() + " \"" +
                                          g->title().toStdString() + "\": \"" + b->text().toStdString() + "\"";
                EXPECT_GE(b->height(), b->sizeHint().height()) << where;
                EXPECT_GE(b->width(), b->sizeHint().width()) << where;
                EXPECT_TRUE(inside.contains(b->geometry())) << where;
            }
        }
    }
    EXPECT_GT(items, 0);
}

// A hidden window makes nothing it needs only when shown: after the start-up,
// with the main window on the screen and every other window made but hidden, no
// paint box of a hidden window holds a picture and OpenGL has not been probed
// (the probe makes a context and loads the driver); the 3-D viewer probes it
// when it is first shown.
TEST_F(ProgramWindowsTest, HiddenWindowsHoldNoPictureAndProbeNoOpenGLAtStartUp) {
    InitProgramUnits();
    CreateProgramWindows(*plat::App(), {});
    auto* main = plat::Registry().Get<Tmdiframe>("mdiframe");
    ASSERT_NE(main, nullptr);
    main->Show();
    QApplication::processEvents();
    int hiddenBoxes = 0;
    for (plat::Form* f : AllProgramWindows()) {
        if (f->isVisible()) continue;
        for (const plat::PaintBox* box : f->findChildren<plat::PaintBox*>()) {
            ++hiddenBoxes;
            EXPECT_FALSE(box->HasPicture()) << f->Name() << " " << box->objectName().toStdString();
        }
    }
    EXPECT_GT(hiddenBoxes, 0);
    EXPECT_FALSE(plat::OpenGLProbed());

    auto* view3d = plat::Registry().Get<TFormView3d>("FormView3d");
    ASSERT_NE(view3d, nullptr);
    view3d->Show();
    QApplication::processEvents();
    EXPECT_TRUE(plat::OpenGLProbed());
    EXPECT_FALSE(view3d->View->Available());  // offscreen: the placeholder stands in
}

// A new user's first drawing is not saved yet: each window that reads the
// simulation result names the "example" result as such and asks to save the
// schematic first, instead of reporting a file that is not found.
TEST_F(ProgramWindowsTest, ResultWindowsOfAnUnsavedDrawingAskToSaveItFirst) {
    InitProgramUnits();
    CreateProgramWindows(*plat::App(), {});
    auto* main = plat::Registry().Get<Tmdiframe>("mdiframe");
    ASSERT_NE(main, nullptr);
    for (plat::Form* f : plat::Registry().CreationOrder()) f->Hide();
    main->Show();
    ASSERT_EQ(Sch().CurrentFileName, "example.txt");
    plat::WindowRegistry& r = plat::Registry();
    const std::string says =
        "\"example.txt\" is the example result of an unsaved drawing: save the schematic first, then run the "
        "simulation.";
    const struct {
        const char* control;  // a tool button, else a menu item
        std::function<std::string()> shown;
    } cases[] = {
        {"sbVofT", [&] { return r.Get<TFormDDP>("FormDDP")->StatusBarDDP->PanelText(0); }},
        {"sbSpectrum", [&] { return r.Get<TFormFourier>("FormFourier")->StatusFourier->PanelText(0); }},
        {"sbAV", [&] { return r.Get<TFormAC>("FormAC")->StatusAC->PanelText(0); }},
        {"sbImpedance", [&] { return ui.Messages().empty() ? std::string() : ui.Messages().back(); }},
        {"mnuIVt", [&] { return r.Get<TFormIVt>("FormIVt")->StatusBarIVt->SimpleText(); }},
        {"mnuSonagram", [&] { return r.Get<TFormSonagram>("FormSonagram")->StatusBarSonagram->SimpleText(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        if (plat::SpeedButton* b = main->Tool(c.control)) {
            PressAndCloseWhatOpens(b);
        } else {
            plat::MenuItem* item = main->Item(c.control);
            ASSERT_NE(item, nullptr);
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, [] {
                if (auto* f = dynamic_cast<plat::Form*>(QApplication::activeModalWidget())) f->Hide();
            });
            poll.start(10);
            testkit::ClickMenuItem(item);
            poll.stop();
        }
        EXPECT_EQ(c.shown(), says);
    }
    // The same windows of a saved drawing without a result keep their own texts.
    Sch().CurrentFileName = JoinPath(Dir(), "amp.sch");
    PressAndCloseWhatOpens(main->Tool("sbVofT"));
    EXPECT_EQ(r.Get<TFormDDP>("FormDDP")->StatusBarDDP->PanelText(0), "No transient simulation result file (.txt) found!");
    PressAndCloseWhatOpens(main->Tool("sbAV"));
    EXPECT_EQ(r.Get<TFormAC>("FormAC")->StatusAC->PanelText(0),
              "The result file \"" + JoinPath(Dir(), "amp.txt") + "\" does not exist. Run the simulation first.");
}

}  // namespace
