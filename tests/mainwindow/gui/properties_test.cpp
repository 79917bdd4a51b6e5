// The "Properties" window: table fill levels of the schematic in force, options
// that count as soon as a box changes, and Browse taking the chosen folder.
#include "testkit/testkit.h"

#include "mainwindow/D_Properties.h"
#include "schematic/tables.h"
#include "schematic/wire_edit.h"
#include "util/globals.h"

namespace {

using testkit::Click;
using testkit::GetControl;

class PropertiesWindow : public testkit::WindowTest {
protected:
    void SetUp() override {
        ResetUtilGlobals();
        // Test 43 expects the Home box to show this folder after UpdateOptions, and the Browse
        // test expects it to move to the chosen folder.
        Util().StartDir = "/home/emc/rudevi";
        InitSchematicUnit();
    }
    // Browse writes Util().StartDir, so resetting here keeps that change out of later tests.
    void TearDown() override { ResetUtilGlobals(); }

    // Looks the label up by its object name, so a renamed control fails here rather than silently
    // passing.
    std::string LabelText(TFormProperties& f, const std::string& name) {
        return GetControl<plat::Label>(&f, name)->Caption();
    }
};

TEST_F(PropertiesWindow, ShowsTheFillOfEachTable) {
    TFormProperties form;
    form.UpdateOptions();
    const char* counts[] = {"labelSymbolNumber", "labelNodeNumber", "labelLineNumber", "LabelConnectNumber"};
    const char* fills[] = {"LabelFull", "LabelFull2", "LabelFull3", "LabelFull4"};
    const char* bars[] = {"ProgressSymbol", "ProgressNodes", "ProgressLines", "ProgressConnect"};
    // The node table already holds one entry after InitSchematicUnit, yet 1/2048 is about 0.05%
    // and still prints as "0.0% full".
    const char* empty[] = {"0/1024", "1/2048", "0/2500", "0/512"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(LabelText(form, counts[i]), empty[i]);
        EXPECT_EQ(LabelText(form, fills[i]), "0.0% full");
        EXPECT_EQ(GetControl<plat::Gauge>(&form, bars[i])->Progress(), 0);
    }
    EXPECT_EQ(form.Caption(), "Properties of example.txt");
    EXPECT_EQ(form.EditHome->Text(), "/home/emc/rudevi");

    std::int32_t err = 0;
    for (int i = 0; i < MaxSymbols; ++i) AddSymbol("X", err);
    // Five separate horizontal lines give 5/2500 = 0.2%: the label keeps one decimal while the bar
    // shows 0.
    for (int i = 0; i < 5; ++i) AddLine(0, 10 * i, 20, 10 * i, err);
    // 64/512 = 12.5%, and the bar reads 12, not 13.
    for (int i = 0; i < 64; ++i) AddContact(i, 0, err);
    // Checked once, after every add has run.
    ASSERT_EQ(err, 0);
    form.UpdateOptions();
    EXPECT_EQ(LabelText(form, "labelSymbolNumber"), "1024/1024");
    EXPECT_EQ(LabelText(form, "LabelFull"), "100.0% full");
    EXPECT_EQ(form.ProgressSymbol->Progress(), 100);
    EXPECT_EQ(LabelText(form, "LabelFull3"), "0.2% full");
    EXPECT_EQ(form.ProgressLines->Progress(), 0);
    EXPECT_EQ(LabelText(form, "LabelConnectNumber"), "64/512");
    EXPECT_EQ(LabelText(form, "LabelFull4"), "12.5% full");
    EXPECT_EQ(form.ProgressConnect->Progress(), 12);
    // The first tab is chosen before showing, so the first picture is of the table page.
    testkit::SelectTab(form.PageControl1, 0);
    form.show();
    // Grabbing before the window is mapped could give an empty or blank picture.
    EXPECT_TRUE(testkit::WaitFor([&] { return form.isVisible(); }));
    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&form, "properties_data_base").empty());
    testkit::SelectTab(form.PageControl1, 1);
    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&form, "properties_misc").empty());
}

// Each box writes its option when it is clicked, before any OK.
TEST_F(PropertiesWindow, OptionsCountAtOnce) {
    TFormProperties form;
    form.UpdateOptions();
    form.show();
    SchematicState& s = Sch();
    EXPECT_TRUE(form.CheckSmartEdit->Checked());
    EXPECT_TRUE(form.CheckNoPin->Checked());
    EXPECT_FALSE(form.CheckAnyAngle->Checked());

    const struct {
        const char* box;
        bool* option;
        bool after;
    } cases[] = {
        {"CheckAnyAngle", &s.AnyAngleAllowed, true},
        {"CheckSmartEdit", &s.SmartLineEditing, false},
        {"CheckEnlargeText", &s.EnlargeSymbolText, true},
        {"CheckBackup", &s.CreateBackupFile, true},
        {"CheckDebug", &s.DebugMode, true},
        {"CheckNoPin", &s.ShowPinRectangles, false},
        {"CheckSelf", &s.ShowFirstInductorNode, true},
    };
    // Order matters: each click is checked at once, and a later handler may rewrite an earlier
    // option.
    for (const auto& c : cases) {
        Click(GetControl<plat::CheckBox>(&form, c.box));
        EXPECT_EQ(*c.option, c.after) << c.box;
    }
    // The inductor box re-runs the pin-rectangle handler: still off.
    EXPECT_FALSE(s.ShowPinRectangles);
    // None of the clicks closes the window; each option takes effect with the window still open.
    EXPECT_TRUE(form.Visible());

    // Smart line editing off: a T junction is no longer cut.
    std::int32_t err = 0;
    // A horizontal wire and a vertical one starting at its middle, (10,0), form a T.
    AddLine(0, 0, 20, 0, err);
    AddLine(10, 0, 10, 10, err);
    // After the loop, smart editing is off, so the T stays as two wires.
    SmartEditLines();
    EXPECT_EQ(s.WireCount, 2);
    // This click turns smart editing back on; the horizontal wire is then cut at x=10, giving
    // three wires.
    Click(form.CheckSmartEdit);
    SmartEditLines();
    EXPECT_EQ(s.WireCount, 3);
}

// Browse opens a folder dialog on the typed folder and takes the folder chosen
// there; the library folder follows at OK.
TEST_F(PropertiesWindow, BrowseTakesTheChosenFolder) {
    TFormProperties form;
    form.UpdateOptions();
    // Captured so it can be shown that Browse alone leaves the library folder unchanged.
    const std::string lib = Sch().SymbolLibDir;
    // The trailing slash is typed on purpose: the dialog is expected to open on the folder without
    // it.
    form.EditHome->SetText("/home/emc/typed/");
    ui.dialogs.AnswerFile("/home/emc/chosen");
    Click(form.btnBrowse);
    ASSERT_EQ(ui.dialogs.shown.size(), 1u);
    EXPECT_EQ(ui.dialogs.shown[0].kind, plat::ScriptedDialogHost::Shown::Kind::Folder);
    EXPECT_EQ(ui.dialogs.shown[0].request.initialDir, "/home/emc/typed");
    EXPECT_EQ(form.EditHome->Text(), "/home/emc/chosen");
    EXPECT_EQ(Util().StartDir, "/home/emc/chosen");
    EXPECT_EQ(Sch().SymbolLibDir, lib);

    // A cancelled dialog leaves the typed folder as it was.
    ui.dialogs.CancelFile();
    Click(form.btnBrowse);
    EXPECT_EQ(form.EditHome->Text(), "/home/emc/chosen");

    // RunModal shows the form modally and clicks OK from inside the modal loop; its return is the
    // form's result.
    const int result = testkit::RunModal(form, [](plat::Form& f) {
        Click(GetControl<plat::Button>(&f, "btnOk"));
    });
    EXPECT_EQ(result, plat::mrOk);
    EXPECT_EQ(Util().StartDir, "/home/emc/chosen");
    EXPECT_EQ(Sch().SymbolLibDir, "/home/emc/chosen/IEEE");
}

}  // namespace
