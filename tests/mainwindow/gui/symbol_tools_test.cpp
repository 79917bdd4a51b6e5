// The symbol palette, the symbol properties window and the analysis insertion
// window, used as a user does: an RC low-pass is built with the mouse alone and
// gives the same netlist as the same circuit drawn by the tables; pictures of
// the palette and of the properties window.
#include "startup_fixture.h"

#include "../../spice/rc_schematic.h"
#include "mainwindow/D_Palette.h"
#include "mainwindow/D_Symbols.h"
#include "mainwindow/Frame.h"
#include "schematic/extraction.h"
#include "schematic/messages.h"
#include "schematic/schematic_file.h"
#include "schematic/view.h"
#include "schematic/wire_merge.h"
#include "spice/D_InsertAnalysis.h"
#include "spice/netlist/netlist_options.h"
#include "spice/netlist/netlist_writer.h"
#include "spice/run/spice_globals.h"
#include "util/clock.h"

#include <filesystem>
#include <fstream>

namespace {

using plat::MouseButton;

class SymbolTools : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        Util().StartDir = Dir();
        InitSchematicUnit();
        ResetSpiceGlobals();
        SetNowDateTimeSource([] { return std::string("01/02/2024 10:20:30"); });
    }
    // The double-click's window, as start-up installs it, with a scripted action.
    void InstallPropertiesWindow() {
        FrameHooks().ShowSymbolProperties = [this] {
            props.UpdateOptions();
            testkit::RunModal(props, [this](plat::Form&) {
                ++dialogsShown;
                if (onDialog) onDialog();
                props.OKBtn->Click();
            });
        };
    }
    void TearDown() override {
        FrameHooks().ShowSymbolProperties = nullptr;
        StartupTest::TearDown();
    }
    static IntPoint Screen(IntPoint world) { return {WorldToScreenX(world.x), WorldToScreenY(world.y)}; }
    // Press then release a palette button, then click the canvas where the
    // symbol's box corner lands on `corner` (its far corner follows the click).
    void Place(Tmdiframe& frame, const char* button, IntPoint corner, IntPoint farCornerOffset) {
        plat::SpeedButton* b = palette.Button(button);
        ASSERT_NE(b, nullptr) << button;
        b->OnMouseDown(MouseButton::Left, plat::ssLeft, 2, 2);
        b->OnMouseUp(MouseButton::Left, 0, 2, 2);
        const IntPoint p = Screen({corner.x + farCornerOffset.x, corner.y + farCornerOffset.y});
        frame.FormMouseMove(0, p.x, p.y);
        frame.FormMouseDown(MouseButton::Left, plat::ssLeft, p.x, p.y);
        frame.FormMouseUp(MouseButton::Left, 0, p.x, p.y);
    }
    void Line(Tmdiframe& frame, IntPoint a, IntPoint b) {
        frame.mnuLineClick();
        const IntPoint p = Screen(a), q = Screen(b);
        frame.FormMouseDown(MouseButton::Left, plat::ssLeft, p.x, p.y);
        frame.FormMouseMove(plat::ssLeft, q.x, q.y);
        frame.FormMouseUp(MouseButton::Left, 0, q.x, q.y);
    }
    // The wire from pin to pin as the hand-drawn circuit has it: across, then down.
    void Wire(Tmdiframe& frame, IntPoint a, IntPoint b) {
        if (a.x != b.x && a.y != b.y) {
            Line(frame, a, {b.x, a.y});
            Line(frame, {b.x, a.y}, b);
        } else {
            Line(frame, a, b);
        }
    }
    // V1, R1, C1 and two grounds (symbols 1 to 5) placed from the palette and
    // wired from pin to pin. Far corners of the library boxes: vsource (15, 25),
    // res (20, 0), capa (10, 20), vss (10, 10); the click places the far corner.
    void DrawRcWithTheMouse(Tmdiframe& frame) {
        Place(frame, "sbVsource", {0, 0}, {15, 25});
        Place(frame, "sbRes", {30, -10}, {20, 0});
        Place(frame, "sbCapa", {70, 0}, {10, 20});
        Place(frame, "sbVss", {0, 45}, {10, 10});
        Place(frame, "sbVss", {70, 45}, {10, 10});
        const auto pin = [](int s, int p) { return rc::PinAt(s, p); };
        Wire(frame, pin(1, 1), pin(2, 1));
        Wire(frame, pin(2, 2), pin(3, 1));
        Wire(frame, pin(1, 2), pin(4, 1));
        Wire(frame, pin(3, 2), pin(5, 1));
    }
    void Edit(Tmdiframe& frame, int symbol, std::function<void()> action) {
        const IntRect box = Sch().Symbols[symbol].Box;
        const IntPoint p = Screen({(box.x1 + box.x2) / 2, (box.y1 + box.y2) / 2});
        frame.sbselectClick();
        frame.FormMouseMove(0, p.x, p.y);
        onDialog = std::move(action);
        frame.FormDblClick();
        onDialog = nullptr;
    }
    plat::Edit* Field(const std::string& name) { return testkit::GetControl<plat::Edit>(&props, name); }
    // The netlist of a schematic file, written as the simulation command writes it.
    std::string NetlistOf(const std::string& schematic) {
        ClearSchematic();
        ParseSchematicFile(schematic, rmOpen);
        SetCurrentFileName(JoinPath(Dir(), "rc.sch"));
        std::int32_t merged = 0;
        MergeOverlappingLines(merged);
        ExtractCircuit();
        RefreshSpiceOptions(0);
        Spice().NetlistName = JoinPath(Dir(), "rc.cir");
        WriteNetlistForSimulator(SimNgspice);
        std::ifstream in(Spice().NetlistName, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    TFormSymProps props;
    TFormLoglib palette;
    std::function<void()> onDialog;
    int dialogsShown = 0;
};

TEST_F(SymbolTools, RcCircuitBuiltWithTheMouseGivesTheHandDrawnNetlist) {
    rc::CopySymbolLibrary();
    Tmdiframe frame;
    InstallPropertiesWindow();
    palette.UpdatePictures();
    SetViewWindow(-20, -40, 130, 110);

    // The probe's far corner is (20, 0) from its box corner.
    DrawRcWithTheMouse(frame);
    ASSERT_EQ(Sch().SymbolCount, 5);
    const auto pin = [](int s, int p) { return rc::PinAt(s, p); };
    Place(frame, "sbProbeV", pin(3, 1), {20, 0});
    ASSERT_EQ(Sch().SymbolCount, 6);

    Edit(frame, 2, [this] {
        EXPECT_EQ(props.Caption(), "Symbol n\xC2\xB0" "2 R1 properties (920)");
        Field("Edit920_ValueOhm")->SetText("1k");
    });
    Edit(frame, 3, [this] { Field("Edit900_ValueF")->SetText("10p"); });
    Edit(frame, 1, [this] { EXPECT_EQ(Field("Edit965_ValueV")->Text(), "1.5"); });
    EXPECT_EQ(dialogsShown, 3);
    EXPECT_EQ(Sch().Symbols[2].Props[1], "1k");
    EXPECT_EQ(Sch().Symbols[3].Props[1], "10p");

    TFormInsertAnalysis insert;
    insert.UpdateOptions();
    EXPECT_EQ(insert.ComboBoxSource1->Text(), "V1");
    testkit::SelectTab(insert.AnalysisControl, 2);
    EXPECT_EQ(insert.RichEditLine->Text(), ".tran 1n 1u");
    testkit::Click(insert.sbInsertLine);
    ASSERT_EQ(Sch().TextCount, 1);
    // Letters in a numeric field of the AC tab: refused, nothing inserted.
    testkit::SelectTab(insert.AnalysisControl, 1);
    testkit::ReplaceText(insert.EditFstart, "abc");
    EXPECT_EQ(insert.RichEditLine->Text(), ".AC DEC 50 abc 1G");
    EXPECT_EQ(insert.LabelError->Caption(), "Start freq. is not valid");
    testkit::Click(insert.sbInsertLine);
    EXPECT_EQ(Sch().TextCount, 1);

    const std::string gui = JoinPath(Dir(), "gui.sch");
    ui.dialogs.AnswerFile(gui);
    frame.mnusaveClick();
    ASSERT_TRUE(FileExists(gui));

    ClearSchematic();
    rc::DrawRcLowPass("1k", "10p", ".tran 1n 1u");
    const std::string hand = JoinPath(Dir(), "hand.sch");
    WriteSchematicFile(hand);

    const std::string expected = NetlistOf(hand);
    ASSERT_NE(expected.find("R1 "), std::string::npos) << expected;
    ASSERT_NE(expected.find(".tran 1n 1u"), std::string::npos) << expected;
    EXPECT_EQ(NetlistOf(gui), expected);
}

// A new user's RC low-pass with a node arrow named "out" on the output wire: the
// arrow is joined, so nothing floats; the net view of the middle of the output
// wire and the netlist's node list both name the node "out".
TEST_F(SymbolTools, NodeArrowOnTheOutputWireNamesTheNode) {
    rc::CopySymbolLibrary();
    std::filesystem::copy_file(std::filesystem::path(RUDEVI_SOURCE_DIR) / "data/IEEE/arrow.sym",
                               std::filesystem::path(Dir()) / "IEEE/arrow.sym");
    Tmdiframe frame;
    InstallPropertiesWindow();
    SetViewWindow(-20, -40, 130, 110);
    DrawRcWithTheMouse(frame);
    const auto pin = [](int s, int p) { return rc::PinAt(s, p); };
    const IntPoint out = pin(3, 1);
    Place(frame, "sbArrow", {out.x + 20, out.y - 5}, {10, 10});  // arrow box (0,-5)-(10,5), pin at (0,0)
    ASSERT_EQ(Sch().SymbolCount, 6);
    const IntPoint arrow = pin(6, 1);
    ASSERT_EQ(arrow.y, out.y);
    Line(frame, out, arrow);
    Edit(frame, 6, [this] { Field("Edit935_Arrowname")->SetText("out"); });
    ASSERT_EQ(Sch().Symbols[6].Props[1], "out");

    frame.CheckFloatinglinesnodes1Click();
    EXPECT_EQ(frame.StatusBar1->PanelText(0),
              "Verification completed. No floating line in this design. No floating node in this design.");
    EXPECT_EQ(Sch().Symbols[6].Active, 1);

    // View Electrical Net, then a click in the middle of the arrow's wire.
    frame.DoViewNode(true);
    const IntPoint middle = Screen({(out.x + arrow.x) / 2, out.y});
    frame.FormMouseDown(MouseButton::Left, plat::ssLeft, middle.x, middle.y);
    frame.FormMouseUp(MouseButton::Left, 0, middle.x, middle.y);
    const std::string shown = frame.StatusBar1->PanelText(0);
    EXPECT_NE(shown.find(", name \"out\""), std::string::npos) << shown;
    EXPECT_EQ(Sch().Symbols[3].Pins[1].State, 3);  // C1's upper pin is on the net shown

    const std::string saved = JoinPath(Dir(), "arrow.sch");
    ui.dialogs.AnswerFile(saved);
    frame.mnusaveClick();
    Spice().Options.NodeList = true;
    const std::string netlist = NetlistOf(saved);
    EXPECT_NE(netlist.find("* \"out\" is node "), std::string::npos) << netlist;
}

TEST_F(SymbolTools, PicturesOfThePaletteAndOfTheWindowForThreeKinds) {
    rc::CopySymbolLibrary();
    std::filesystem::copy_file(std::filesystem::path(RUDEVI_SOURCE_DIR) / "data/IEEE/nmos.sym",
                               std::filesystem::path(Dir()) / "IEEE/nmos.sym");
    // The palette drawn from the whole library.
    const std::string libDir = Sch().SymbolLibDir;
    Sch().SymbolLibDir = JoinPath(RUDEVI_SOURCE_DIR, "data/IEEE");
    palette.UpdatePictures();
    Sch().SymbolLibDir = libDir;
    palette.Show();
    EXPECT_TRUE(testkit::WaitFor([&] { return palette.isVisible(); }));
    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&palette, "symbol_palette").empty());
    EXPECT_EQ(palette.Button("sbRes")->Hint(), "Resistance");

    const struct {
        SymbolKindType kind;
        const char* png;
    } kinds[] = {{skResistor, "symbol_props_resistor"}, {skVoltageSource, "symbol_props_vsource"},
                 {skNmos, "symbol_props_nmos"}};
    for (const auto& k : kinds) {
        const int i = rc::Put(k.kind, 20, 20);
        FrameGlobals().EditedSymbolIndex = i;
        props.UpdateOptions();
        testkit::RunModal(props, [&](plat::Form& f) {
            EXPECT_TRUE(testkit::WaitFor([&] { return f.isVisible(); }));
            testkit::Pump();
            EXPECT_FALSE(testkit::GrabToPng(&f, k.png).empty());
            props.CancelBtn->Click();
        });
    }
    // No SPICE library file: the MOS page still opens, with the fallback model alone.
    auto* list = testkit::GetControl<plat::ComboBox>(&props, "Edit901_Mosmodel");
    ASSERT_EQ(list->Items().Count(), 1);
    EXPECT_EQ(list->Items()[0], "MN");
    EXPECT_EQ(props.LabelModelInfo->Caption(), "0 MOS models found in \"lib/spice.lib\"");
}

TEST_F(SymbolTools, PaletteWarnsOfAMissingSymbolFile) {
    Sch().SymbolLibDir = JoinPath(Dir(), "empty");
    ui.dialogs.AnswerMessage(plat::mrOk);
    palette.Button("sbRes")->OnMouseDown(MouseButton::Left, plat::ssLeft, 1, 1);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0],
              "The symbol \"res.sym\" is not in this directory. Click \"File\" \"Properties\" to setup the directory");
    EXPECT_FALSE(FrameGlobals().PaletteDragging);
    palette.Button("sbRes")->OnMouseUp(MouseButton::Left, 0, 1, 1);
    EXPECT_EQ(Sch().EditMode, emPlaceSymbol);
}

}  // namespace
