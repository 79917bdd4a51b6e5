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
    add(CommandKind::Item, "mnuRuled", "mnuTools", "Ruled")->action = [] {};
    layout.Add(Command{});  // an unnamed entry never merges with another one

    CommandTable subsystem;
    subsystem.BindWindow("mnuConverter", "FormConverter");
    subsystem.Bind("mnuRuled", [] {}).enabled = [] { return false; };
    Command extra;
    extra.id = "mnuNew";
    extra.parent = "mnuTools";
    extra.caption = "New tool";
    extra.window = "FormNew";
    subsystem.Add(extra);
    layout.Merge(subsystem);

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

class Probe : public Form {
public:
    Probe() : Form(nullptr, "Probe") {}
    int opened = 0;
};

TEST(WindowRegistry, StartupOrderFollowsPlacesAndOpenFollowsTheRegistration) {
    WindowRegistry r;
    r.Register<Probe>("FormParam", {StartupPlace::ParamFirst, StartupPlace::Param}, [](Probe& p) { ++p.opened; });
    r.Register<Probe>("FormSpice", {StartupPlace::Spice});
    r.Register<Probe>("mdiframe", {StartupPlace::MainWindow});
    std::vector<std::string> order;
    for (const auto& [place, name] : r.StartupOrder()) order.push_back(name);
    EXPECT_EQ(order, (std::vector<std::string>{"mdiframe", "FormSpice", "FormParam", "FormParam"}));

    Probe param, spice;
    r.Set("FormParam", &param);
    r.Set("FormSpice", &spice);
    r.Open("FormParam");
    EXPECT_EQ(param.opened, 1);
    EXPECT_FALSE(param.Visible());
    r.Open("FormSpice");  // no open function: shown
    EXPECT_TRUE(spice.Visible());
    r.Open("mdiframe");  // registered, not created: nothing
    EXPECT_EQ(r.Get<Probe>("mdiframe"), nullptr);
    r.Set("FormSpice", nullptr);
    EXPECT_EQ(r.Find("FormSpice"), nullptr);
}

}  // namespace
