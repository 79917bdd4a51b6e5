// The tools on the tabs of the symbol properties window: file choosers, the
// current source's "PWL in file " box, the I/O model reader, the temperature
// model edit, the inductor's coordinate group, orientation, pin list and
// exchange, the load presets and key rules, the dBm field, the focus field of
// each tab and the buttons whose window is not built.
#include "startup_fixture.h"

#include "../symbol_of_kind.h"

#include "mainwindow/D_Symbols.h"

#include <QRadioButton>

#include <fstream>

namespace {

// Tests drive the tools on the symbol properties tabs through one window that lives for each test.
// Symbols are added to the schematic, then opened in the window.
class SymbolPropsTools : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        InitSchematicUnit();
    }
    // Returns the schematic index of the new symbol.
    static int Add(SymbolKindType kind, const std::string& name = "X1") { return AddSymbolOfKind(kind, name); }
    // The edited index must be set before UpdateOptions, which loads the window from that symbol.
    // The reference returned lets a test change the stored properties.
    PlacedSymbol& Open(int index) {
        FrameGlobals().EditedSymbolIndex = index;
        props.UpdateOptions();
        return Sch().Symbols[index];
    }
    // Looks up a child control by its object name; the type defaults to a text field.
    template <class T = plat::Edit>
    T* Get(const std::string& name) {
        return testkit::GetControl<T>(&props, name);
    }
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = JoinPath(Dir(), name);
        // Binary mode writes the text byte for byte, with no line-ending translation.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    TFormSymProps props;
};

// A missing file and a cancelled dialog both leave the field untouched; only an existing chosen
// file replaces its text.
TEST_F(SymbolPropsTools, FileButtonsPutAnExistingChosenFileIntoTheirOwnField) {
    const std::string file = Write("wave.txt", "0 0\n1n 1\n");
    const struct {
        SymbolKindType kind;
        const char* page;  // P9 of the sources: the PWL page in front
        const char* button;
        const char* field;
    } cases[] = {
        {skVoltageSource, "3", "sbFileVPWL", "Edit965_Describedinfile"},
        {skCurrentSource, "2", "sbFileIPWL", "Edit960_Describedinfile"},
        // These two share the voltage source's dialog but fill the field beside their button.
        {skALine, "", "sbFileALine", "Edit992_Modeldescribedinfiledata"},
        {skAVSource, "4", "sbFileAVTable", "Edit995_Describedinfile"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        PlacedSymbol& s = Sch().Symbols[Add(c.kind)];
        s.Props[9] = c.page;
        s.Props[2] = c.page;  // the tabulated source's page
        Open(Sch().SymbolCount);
        plat::Edit* field = Get(c.field);
        field->SetText("before.txt");
        // A chosen file that does not exist must leave the field unchanged.
        ui.dialogs.AnswerFile(JoinPath(Dir(), "missing.txt"));
        Get<plat::Button>(c.button)->click();
        EXPECT_EQ(field->Text(), "before.txt");
        ui.dialogs.CancelFile();
        Get<plat::Button>(c.button)->click();
        EXPECT_EQ(field->Text(), "before.txt");
        ui.dialogs.AnswerFile(file);
        Get<plat::Button>(c.button)->click();
        EXPECT_EQ(field->Text(), file);
        ASSERT_FALSE(ui.dialogs.shown.empty());
        // The last dialog shown must be an open-file dialog, not a save dialog.
        EXPECT_EQ(ui.dialogs.shown.back().kind, plat::ScriptedDialogHost::Shown::Kind::OpenFile);
    }
    // Later cases use the voltage source's dialog, yet its own field still holds the file it was
    // given.
    EXPECT_EQ(Get("Edit965_Describedinfile")->Text(), file);
}

// The current source's PWL file field and its button are enabled only while "PWL in file " is
// ticked. Opening on the PWL page ticks the box.
TEST_F(SymbolPropsTools, PwlInFileBoxEnablesTheCurrentSourceFileAndIsTickedByItsPage) {
    plat::Edit* field = Get("Edit960_Describedinfile");
    auto* button = Get<plat::Button>("sbFileIPWL");
    // Before any opening, the field and the button are both disabled.
    EXPECT_FALSE(field->Enabled());
    EXPECT_FALSE(button->Enabled());
    PlacedSymbol& s = Sch().Symbols[Add(skCurrentSource)];
    s.Props[9] = "4";  // simple page
    Open(1);
    EXPECT_FALSE(props.CheckIPwl->Checked());
    ui.dialogs.AnswerFile(Write("i.txt", "0 0\n"));
    button->click();  // disabled: no dialog
    EXPECT_TRUE(ui.dialogs.shown.empty());
    props.CheckIPwl->SetChecked(true);
    EXPECT_TRUE(field->Enabled());
    EXPECT_TRUE(button->Enabled());
    props.CheckIPwl->SetChecked(false);
    // Unticking the box disables the field again.
    EXPECT_FALSE(field->Enabled());

    // Page "2" is the current source's PWL page, and Props[4] holds its file name.
    s.Props[9] = "2";
    s.Props[4] = "ramp.txt";
    Open(1);
    EXPECT_TRUE(props.CheckIPwl->Checked());
    EXPECT_TRUE(field->Enabled());
    // The file name is stored whether or not the box is ticked.
    props.CheckIPwl->SetChecked(false);
    props.OKBtnClick();
    EXPECT_EQ(s.Props[4], "ramp.txt");
    EXPECT_EQ(s.Props[9], "2");
}

// The model chooser puts the chosen path in the "I/O model:" field and copies the package values
// found in the file into their fields.
TEST_F(SymbolPropsTools, IOModelButtonTakesTheFileAndItsPackageValues) {
    // Rpck appears twice. The expected resistance is 0.3, so the later line is the one that
    // counts.
    const std::string model = Write("buf.sym",
                                    "SPI **PARAM Vt_high = 2.0\n"
                                    "SPI **PARAM Vt_low = 0.8\n"
                                    "SPI **PARAM Rpck = 0.25\n"
                                    "SPI **PARAM Lpck = 2n\n"
                                    "SPI **PARAM Cpck = 1p\n"
                                    "SPI **PARAM Rpck = 0.3\n");
    const struct {
        SymbolKindType kind;
        std::vector<std::pair<const char*, const char*>> fields;
    } cases[] = {
        {skBufferOut, {{"Resistance (ohms):", "0.3"}, {"Inductance (H):", "2n"}, {"Capacitance (F):", "1p"}}},
        {skBufferDiffIn,
         {{"High threshold (V):", "2.0"}, {"Low threshold (V):", "0.8"}, {"Resistance (ohms):", "0.3"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const int i = Add(c.kind);
        Open(i);
        ui.dialogs.AnswerFile(model);
        // Each buffer kind has its own chooser button, named by the kind's number.
        Get<plat::Button>("sbSelIOmodel" + std::to_string(c.kind))->click();
        EXPECT_EQ(ui.dialogs.shown.back().request.filter, ".sym|*.sym");
        EXPECT_EQ(props.Controls(c.kind, "I/O model:")->Field->Text(), model);
        for (const auto& [label, value] : c.fields) EXPECT_EQ(props.Controls(c.kind, label)->Field->Text(), value) << label;
        props.OKBtnClick();
        // A buffer output stores the model path in Props[1]; a differential input stores it in
        // Props[2].
        EXPECT_EQ(Sch().Symbols[i].Props[c.kind == skBufferOut ? 1 : 2], model);
    }
}

// The model name field is enabled only while the temperature box is ticked. Saving with the box
// ticked stores "1" in Props[2] and the model name in Props[3].
TEST_F(SymbolPropsTools, TemperatureModelEditFollowsItsCheckBox) {
    const struct {
        SymbolKindType kind;
        const char* field;
        const char* model;
    } cases[] = {{skResistor, "Edit920_modelname", "RMODEL"}, {skCapacitor, "Edit900_modelname", "CMODEL"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        PlacedSymbol& s = Sch().Symbols[Add(c.kind)];
        // "0" marks the symbol as not temperature dependent, so the box opens unticked.
        s.Props[2] = "0";
        Open(Sch().SymbolCount);
        plat::CheckBox* check = props.Controls(c.kind, "Temperature dependent using model ")->Check;
        plat::Edit* model = Get(c.field);
        EXPECT_FALSE(model->Enabled());
        // The field still shows its default model name while it is disabled.
        EXPECT_EQ(model->Text(), c.model);
        check->SetChecked(true);
        EXPECT_TRUE(model->Enabled());
        check->SetChecked(false);
        EXPECT_FALSE(model->Enabled());
        check->SetChecked(true);
        props.OKBtnClick();
        EXPECT_EQ(s.Props[2], "1");
        EXPECT_EQ(s.Props[3], c.model);
    }
}

// The coordinate group appears once its box is ticked. The Z choice switches between plane and
// vertical fields. The exchange button swaps the start and stop coordinates.
TEST_F(SymbolPropsTools, InductorCoordinatesOrientationAndExchange) {
    auto field = [&](const char* l) { return props.Controls(skInductor, l)->Field; };
    auto caption = [&](const char* l) { return props.Controls(skInductor, l)->Caption; };
    const int i = Add(skInductor, "L1");
    PlacedSymbol& s = Sch().Symbols[i];
    // The two pins at (5, 6) and (25, 6) supply the default coordinates, so X_Stop comes from pin
    // 2's X of 25.
    s.PinCount = 2;
    s.Pins[1].X = 5;
    s.Pins[1].Y = 6;
    s.Pins[2].X = 25;
    s.Pins[2].Y = 6;
    Open(i);
    EXPECT_FALSE(field("X_Start (mm) :")->Visible());
    EXPECT_FALSE(props.RadioGroupZInductance->Visible());
    // The land button stays disabled while no package pin is chosen.
    EXPECT_FALSE(props.sbUpdateLandXY->Enabled());
    EXPECT_EQ(field("X_Stop (mm) :")->Text(), "25");
    props.Controls(skInductor, "Assign [X,Y] coordinates for near-field scanning prediction")->Check->SetChecked(true);
    EXPECT_TRUE(field("X_Start (mm) :")->Visible());
    EXPECT_TRUE(props.RadioGroupZInductance->Visible());
    EXPECT_FALSE(field("Z_Stop (mm) :")->Visible());  // on the plane XY
    // A new element's height and width start at their defaults.
    EXPECT_EQ(field("Altitude (mm):")->Text(), "1");
    EXPECT_EQ(field("Width (mm) :")->Text(), "0.5");
    // Both choices are shown whole: each button as tall as it needs, inside
    // the frame below its title, and nothing laid over the frame.
    props.Show();
    props.ParaControl->SetActivePage(dynamic_cast<plat::TabSheet*>(props.RadioGroupZInductance->parentWidget()));
    testkit::Pump();
    plat::RadioGroup* z = props.RadioGroupZInductance;
    for (int k = 0; k < 2; ++k) {
        const QRadioButton* b = z->ItemButton(k);
        EXPECT_GE(b->height(), b->sizeHint().height()) << k;
        EXPECT_TRUE(z->contentsRect().contains(b->geometry())) << k;
    }
    EXPECT_GE(z->height(), z->minimumSizeHint().height());
    // The pin list must start below the bottom edge of the Z group.
    EXPECT_GE(props.ComboPins->y(), z->y() + z->height());
    testkit::GrabToPng(&props, "inductor_z_coordinates");

    // Opened with differing heights: vertical, with the opening's start label.
    s.Props[2] = "scan";
    for (int p = 3; p <= 9; ++p) s.Props[p] = std::to_string(p);
    s.Props[8] = "2";
    Open(i);
    EXPECT_EQ(props.RadioGroupZInductance->ItemIndex(), 1);
    EXPECT_EQ(caption("Altitude (mm):")->Caption(), "Z_start(mm):");
    EXPECT_TRUE(field("Z_Stop (mm) :")->Visible());
    props.RadioGroupZInductance->SetItemIndex(0);
    EXPECT_EQ(caption("Altitude (mm):")->Caption(), "Altitude (mm):");
    EXPECT_FALSE(field("Z_Stop (mm) :")->Visible());
    props.RadioGroupZInductance->SetItemIndex(1);
    // Switching back to vertical gives the caption "Z_Start (mm):", spelled unlike the opening's
    // "Z_start(mm):".
    EXPECT_EQ(caption("Altitude (mm):")->Caption(), "Z_Start (mm):");
    props.RadioGroupZInductance->SetItemIndex(0);

    // The fields opened as X_Start 3, Y_Start 4, X_Stop 5, Y_Stop 6, and the exchange swaps each
    // start with its stop.
    props.sbExchange->click();
    EXPECT_EQ(field("X_Start (mm) :")->Text(), "5");
    EXPECT_EQ(field("X_Stop (mm) :")->Text(), "3");
    EXPECT_EQ(field("Y_Start (mm) :")->Text(), "6");
    EXPECT_EQ(field("Y_Stop (mm) :")->Text(), "4");
    props.OKBtnClick();
    // On the plane XY the end height is stored as the start height.
    EXPECT_EQ(s.Props[7], "7");
    EXPECT_EQ(s.Props[8], "7");
    EXPECT_EQ(s.Props[3], "5");
    EXPECT_EQ(s.Props[5], "3");
}

// A stub stands for the package lookup. Choosing the land fills the name, the inductance and the
// coordinates from the pin's path.
TEST_F(SymbolPropsTools, InductorFromAPackagePin) {
    props.ComboPins->Items().Clear();
    props.ComboPins->Items().Add("VDD_A1");
    props.ComboPins->Items().Add("IO_B2");
    props.ComboPins->SetItemIndex(0);
    int asked = 0;
    // The stub records which pin number was asked for and returns a fixed path: end point (0.003,
    // 0.004), 1e-6 per unit length, lead altitude 0.0005.
    props.PackagePinOf = [&](int n) -> std::optional<PackagePinPath> {
        asked = n;
        PackagePinPath p;
        p.Xe = 0.003;
        p.Ye = 0.004;
        p.BondInductancePerLength = 1e-6;
        p.LeadAltitude = 0.0005;
        return p;
    };
    const int i = Add(skInductor, "LIO");
    Sch().Symbols[i].Props[2] = "scan";
    Open(i);
    EXPECT_EQ(props.ComboPins->Text(), "IO_B2");  // "L" + item begins with the symbol's name
    ASSERT_TRUE(props.sbUpdateLandXY->Enabled());
    props.sbUpdateLandXY->click();
    // IO_B2 is the second list item, and it is asked for as pin 2.
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(props.editName->Text(), "LIO_B2");
    // 5.00n equals the distance from (0, 0) to (0.003, 0.004), which is 0.005, times 1e-6.
    EXPECT_EQ(props.Controls(skInductor, "Value (Henry) :")->Field->Text(), "5.00n");
    // Xe 0.003 appears in millimetres as 3.0, with a leading space.
    EXPECT_EQ(props.Controls(skInductor, "X_Stop (mm) :")->Field->Text(), " 3.0");
    // The lead altitude of 0.0005 appears as 0.5 mm, written ".5".
    EXPECT_EQ(props.Controls(skInductor, "Altitude (mm):")->Field->Text(), ".5");

    testkit::SelectComboItem(props.ComboPins, 0);
    EXPECT_TRUE(props.sbUpdateLandXY->Enabled());
    props.ComboPins->Items().Clear();
    props.ComboPins->Items().Add("(no pin)");
    testkit::SelectComboItem(props.ComboPins, 0);
    // Once the only entry is "(no pin)", the land button is disabled.
    EXPECT_FALSE(props.sbUpdateLandXY->Enabled());
}

// Each preset button fills one value, sets the other to "0.0" and picks the matching radio button.
// Typing into a field follows the same rule. On opening, a non-zero C picks C.
TEST_F(SymbolPropsTools, LoadPresetsKeysAndOpeningChoice) {
    plat::Edit* r = props.Controls(skLoad, "User's R:")->Field;
    plat::Edit* c = props.Controls(skLoad, "User's C:")->Field;
    const int i = Add(skLoad);
    const struct {
        const char* button;
        const char* r;
        const char* c;
        bool resistor;
    } presets[] = {{"sbLoad1pF", "0.0", "1p", false},
                   {"sbLoad10pF", "0.0", "10p", false},
                   {"sbLoad50ohm", "50", "0.0", true},
                   {"sbLoad10K", "10K", "0.0", true}};
    Open(i);
    for (const auto& p : presets) {
        Get<plat::Button>(p.button)->click();
        EXPECT_EQ(r->Text(), p.r) << p.button;
        EXPECT_EQ(c->Text(), p.c) << p.button;
        EXPECT_EQ(props.RadioLoadR->Checked(), p.resistor) << p.button;
        EXPECT_EQ(props.RadioLoadC->Checked(), !p.resistor) << p.button;
    }

    // The typing runs inside the modal loop, so the keys reach the fields as key events.
    testkit::RunModal(props, [&](plat::Form&) {
        testkit::TypeText(c, "2");
        EXPECT_TRUE(props.RadioLoadC->Checked());
        EXPECT_EQ(r->Text(), "0.0");
        testkit::TypeText(r, "7");
        EXPECT_TRUE(props.RadioLoadR->Checked());
        EXPECT_EQ(c->Text(), "0.0");
        props.OKBtn->Click();
    });
    // Typing into R last set C to "0.0", and OK stores that value in Props[2].
    EXPECT_EQ(Sch().Symbols[i].Props[2], "0.0");

    const struct {
        const char* p1;
        const char* p2;
        bool resistor;
    } openings[] = {{"100", "0.0", true}, {"0.0", "1p", false}, {"100", "1p", false}};
    for (const auto& o : openings) {
        Sch().Symbols[i].Props[1] = o.p1;
        Sch().Symbols[i].Props[2] = o.p2;
        Open(i);
        EXPECT_EQ(props.RadioLoadR->Checked(), o.resistor) << o.p1 << " " << o.p2;
    }
}

// The dBm reference field is visible only while the probe option at index 2 is chosen.
TEST_F(SymbolPropsTools, DbmFieldShownOnlyForTheDbmItem) {
    plat::Edit* dbm = Get("Edit938_dBmreferenceresistance");
    EXPECT_FALSE(dbm->Visible());
    const int i = Add(skVoltageProbe);
    // "2" opens the probe on the dBm item.
    Sch().Symbols[i].Props[1] = "2";
    Open(i);
    EXPECT_TRUE(dbm->Visible());
    plat::RadioGroup* options = props.Controls(skVoltageProbe, "Probe Options")->Choice;
    for (int item : {0, 1, 2, 0}) {
        options->SetItemIndex(item);
        EXPECT_EQ(dbm->Visible(), item == 2) << item;
    }
    // On opening, the stored Props[1] decides visibility, not the item chosen before the opening.
    Sch().Symbols[i].Props[1] = "1";
    options->SetItemIndex(2);
    Open(i);
    EXPECT_FALSE(dbm->Visible());
}

// Each tab names a field that gets the focus when the window is shown. The ground symbol has none.
TEST_F(SymbolPropsTools, EachTabFocusesItsFieldWhenShown) {
    const struct {
        SymbolKindType kind;
        const char* field;
    } cases[] = {{skResistor, "Value (Ohm):"}, {skInductor, "Value (Henry) :"}, {skVoltageSource, "Value (V) :"},
                 {skLoad, "User's R:"},     {skInfo, "Authors :"},           {skCurrentSource, "I0 (A) :"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        const int i = Add(c.kind);
        Sch().Symbols[i].Props[9] = "1";  // the sources' pulse page
        Open(i);
        ASSERT_EQ(props.FocusFieldOf(c.kind), props.Controls(c.kind, c.field)->Field);
        testkit::RunModal(props, [&](plat::Form&) {
            // The focus arrives only after the window is shown, so the test waits for it before
            // checking.
            testkit::WaitFor([&] { return props.focusWidget() == props.FocusFieldOf(c.kind); });
            EXPECT_EQ(props.focusWidget(), props.FocusFieldOf(c.kind));  // the field the window gives the focus to
            props.CancelBtn->Click();
        });
    }
    EXPECT_EQ(props.FocusFieldOf(skGround), nullptr);
    // The current source off its pulse page refreshes its frequency label instead.
    const int i = Add(skCurrentSource);
    Sch().Symbols[i].Props[9] = "4";
    Open(i);
    // The label is cleared first, so the check below proves that showing the window rewrote it.
    props.LabelFrequency->SetCaption("");
    testkit::RunModal(props, [&](plat::Form&) { props.CancelBtn->Click(); });
    // rfind with position 0 tests only whether the caption begins with this text.
    EXPECT_EQ(props.LabelFrequency->Caption().rfind("Isource frequency :", 0), 0u);
}

// The B element's help is a read-only text giving both source forms. The update and compute
// buttons of the three line kinds are disabled.
TEST_F(SymbolPropsTools, HelpTextAndButtonsOfUnbuiltWindows) {
    Open(Add(skBElement));
    const std::string help = props.MemoBHelp->Text();
    EXPECT_NE(help.find("BXXXXXXX N+ N- V=EXPR"), std::string::npos);
    EXPECT_NE(help.find("BXXXXXXX N+ N- I=EXPR"), std::string::npos);
    EXPECT_TRUE(props.MemoBHelp->ReadOnly());
    for (SymbolKindType k : {skRlc, skInterco, skLossyInterco}) {
        EXPECT_FALSE(Get<plat::Button>("sbUpdateRlc" + std::to_string(k))->Enabled()) << k;
        EXPECT_FALSE(Get<plat::Button>("sbRlcCompute" + std::to_string(k))->Enabled()) << k;
    }
}

}  // namespace
