// The window registry and the command table, as the start-up and the main
// window use them.
#include "platform/command_table.h"
#include "platform/window_registry.h"
#include "testkit/testkit.h"

#include <string>
#include <vector>

using namespace plat;

namespace {

TEST(CommandTable, BindingsTakeOverActionsInPlaceAndKeepTheLayout) {
    CommandTable layout;
    // Each call returns a pointer to the stored entry, so one line can also set its shortcut or
    // action.
    auto add = [&](CommandKind kind, const std::string& id, const std::string& parent, const std::string& caption) {
        Command c;
        c.kind = kind;
        c.id = id;
        c.parent = parent;
        c.caption = caption;
        return &layout.Add(std::move(c));
    };
    add(CommandKind::Submenu, "mnuTools", "", "Tools");
    add(CommandKind::Item, "mnuConverter", "mnuTools", "dB/Linear Unit Converter")->shortcut = "F9";
    add(CommandKind::Separator, "", "mnuTools", "-");
    add(CommandKind::Item, "mnuPatch", "mnuTools", "Cavity Resonant frequency");
    // mnuRuled already has an action; the binding below replaces it.
    add(CommandKind::Item, "mnuRuled", "mnuTools", "Ruled")->action = [] {};
    layout.Add(Command{});  // an unnamed entry never merges with another one

    CommandTable subsystem;
    // BindWindow gives mnuConverter a window; the entry keeps its place, caption and shortcut.
    subsystem.BindWindow("mnuConverter", "FormConverter");
    // Bind returns the entry, and its enabled predicate is set to always false.
    subsystem.Bind("mnuRuled", [] {}).enabled = [] { return false; };
    Command extra;
    extra.id = "mnuNew";
    extra.parent = "mnuTools";
    extra.caption = "New tool";
    extra.window = "FormNew";
    // mnuNew has no entry in layout, so merging appends it at the end.
    subsystem.Add(extra);
    layout.Merge(subsystem);

    // Expected entries in layout order: items with neither action nor window are disabled, the
    // submenu and the separator stay enabled, and the unnamed default entry is disabled.
    const struct {
        std::string id, caption, window, shortcut;
        bool enabled;
    } expected[] = {
        {"mnuTools", "Tools", "", "", true},
        {"mnuConverter", "dB/Linear Unit Converter", "FormConverter", "F9", true},
        {"", "-", "", "", true},
        {"mnuPatch", "Cavity Resonant frequency", "", "", false},
        {"mnuRuled", "Ruled", "", "", false},
        {"", "", "", "", false},
        {"mnuNew", "New tool", "FormNew", "", true},
    };
    ASSERT_EQ(layout.Entries().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const Command& c = layout.Entries()[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(c.id, expected[i].id);
        EXPECT_EQ(c.caption, expected[i].caption);
        EXPECT_EQ(c.window, expected[i].window);
        EXPECT_EQ(c.shortcut, expected[i].shortcut);
        EXPECT_EQ(c.Enabled(), expected[i].enabled);
    }
}

// A minimal Form whose opened counter records each call of an open function.
class Probe : public Form {
public:
    Probe() : Form(nullptr, "Probe") {}
    int opened = 0;
};

TEST(WindowRegistry, StartupOrderFollowsPlacesAndOpenFollowsTheRegistration) {
    WindowRegistry r;
    // FormParam is marked for two places, so it appears twice in the order, and its open function
    // counts calls.
    r.Register<Probe>("FormParam", {StartupPlace::ParamFirst, StartupPlace::Param}, [](Probe& p) { ++p.opened; });
    r.Register<Probe>("FormSpice", {StartupPlace::Spice});
    r.Register<Probe>("mdiframe", {StartupPlace::MainWindow});
    std::vector<std::string> order;
    for (const auto& [place, name] : r.StartupOrder()) order.push_back(name);
    // Sorted by place rather than by registration: MainWindow, then Spice, then ParamFirst and
    // Param.
    EXPECT_EQ(order, (std::vector<std::string>{"mdiframe", "FormSpice", "FormParam", "FormParam"}));

    Probe param, spice;
    // Set hands the registry windows that already exist, so Open acts on them without making new
    // ones.
    r.Set("FormParam", &param);
    r.Set("FormSpice", &spice);
    r.Open("FormParam");
    EXPECT_EQ(param.opened, 1);
    // The open function replaces showing: it ran, yet the window stays hidden.
    EXPECT_FALSE(param.Visible());
    r.Open("FormSpice");  // no open function: shown
    EXPECT_TRUE(spice.Visible());
    spice.Hide();
    r.Open("FormNobody");  // not registered: nothing
    EXPECT_EQ(r.Find("FormNobody"), nullptr);
    // Setting null makes the registry forget the window.
    r.Set("FormSpice", nullptr);
    EXPECT_EQ(r.Existing("FormSpice"), nullptr);
}

// A window that looks itself up while it is being built, as a constructor
// calling into shared code may.
class SelfLookup : public Form {
public:
    // Records what Find returns while construction is still running; the marker 1 shows whether
    // the call happened.
    explicit SelfLookup(WindowRegistry& r) : Form(nullptr, "SelfLookup") { foundWhileBuilt = r.Find("FormSelf"); }
    Form* foundWhileBuilt = reinterpret_cast<Form*>(1);
};

// The start-up makes only the windows marked for it, in place order; any other
// window is made once, when first looked up or opened, and the connections other
// subsystems made to it run after its own creation handler.
TEST(WindowRegistry, StartUpMakesMarkedWindowsAndAnyOtherIsMadeWhenFirstLookedUp) {
    WindowRegistry r;
    std::vector<std::string> events;
    // Each entry's maker builds a Probe whose OnCreate logs the name, so events show the order of
    // creation.
    const auto entry = [&](const std::string& name, StartupPlace place) {
        return WindowEntry{name, {place}, [&events, name] {
                               auto* p = new Probe();
                               p->OnCreate = [&events, name] { events.push_back("created " + name); };
                               return static_cast<Form*>(p);
                           },
                           {}};
    };
    r.Register(entry("FormSpice", StartupPlace::Spice));
    r.Register(entry("FormAbout", StartupPlace::About));
    r.Register(entry("mdiframe", StartupPlace::MainWindow));
    r.Register<Probe>("FormFFT", {StartupPlace::FFT}, [](Probe& p) { ++p.opened; });
    // FormSelf's maker builds a SelfLookup, whose constructor looks itself up in the registry.
    r.Register({"FormSelf", {StartupPlace::Cavity}, [&r] { return static_cast<Form*>(new SelfLookup(r)); }, {}});
    // Only FormAbout and mdiframe are marked for start-up; the others wait until first looked up.
    r.CreateAtStartUp("FormAbout");
    r.CreateAtStartUp("mdiframe");
    // Connections are keyed by name: the second b replaces the first, so a and then b again run
    // after FormSpice's own creation handler.
    r.WhenCreated("FormSpice", "a", [&] { events.push_back("connected a"); });
    r.WhenCreated("FormSpice", "b", [&] { events.push_back("connected b"); });
    r.WhenCreated("FormSpice", "b", [&] { events.push_back("connected b again"); });

    r.CreateStartUpWindows(*App());
    // mdiframe is made before FormAbout although it was marked after, so start-up follows place
    // order.
    EXPECT_EQ(events, (std::vector<std::string>{"created mdiframe", "created FormAbout"}));
    ASSERT_EQ(r.CreationOrder().size(), 2u);
    EXPECT_EQ(r.Existing("FormSpice"), nullptr);
    EXPECT_EQ(r.GetExisting<Probe>("FormFFT"), nullptr);

    Form* spice = r.Find("FormSpice");
    ASSERT_NE(spice, nullptr);
    // A second Find returns the same window instead of making another.
    EXPECT_EQ(r.Find("FormSpice"), spice);  // made once
    EXPECT_EQ(events, (std::vector<std::string>{"created mdiframe", "created FormAbout", "created FormSpice",
                                                "connected a", "connected b again"}));
    r.Open("FormFFT");
    auto* fft = r.GetExisting<Probe>("FormFFT");
    ASSERT_NE(fft, nullptr);
    EXPECT_EQ(fft->opened, 1);
    // Get makes FormSelf; its constructor's Find must return null rather than start making the
    // window again.
    auto* self = r.Get<SelfLookup>("FormSelf");
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(self->foundWhileBuilt, nullptr);
    // The creation order lists each window once, start-up ones first and then the ones made on
    // demand.
    EXPECT_EQ(r.CreationOrder(),
              (std::vector<Form*>{r.Existing("mdiframe"), r.Existing("FormAbout"), spice, fft, self}));

    // A new start forgets the windows made before and makes the marked ones anew.
    r.CreateStartUpWindows(*App());
    // Running start-up again clears the windows made before and remakes only the two marked ones.
    EXPECT_EQ(r.CreationOrder().size(), 2u);
    EXPECT_EQ(r.Existing("FormSpice"), nullptr);
}

}  // namespace
