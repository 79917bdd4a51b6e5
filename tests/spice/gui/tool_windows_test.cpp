// The comb generator, library selection, initial-condition and netlist-insertion
// windows, driven as a user drives them.
#include "spice_window_fixture.h"

#include "schematic/symbol_kinds.h"
#include "spice/D_InsertIC.h"
#include "spice/D_InsertNetlist.h"
#include "spice/D_Lib.h"
#include "spice/D_MultiFreq.h"

using testkit::Click;
using testkit::ReplaceText;

namespace {

using ToolWindows = SpiceWindowTest;

// Walks the comb generator from its first opening through generation and library saving, then
// refused values and reopening.
TEST_F(ToolWindows, CombGeneratorFromOpeningValuesToLibrary) {
    TFormMultiFreq form;
    form.UpdateOptions();
    form.Show();
    EXPECT_EQ(form.Caption(), "Multifrequency generator modeling");
    EXPECT_EQ(form.EditNbHarmoComb->Text(), "");

    // Saving before a comb is generated only complains.
    ReplaceText(form.EditFileLib, Dir() + "/gen");
    Click(form.sbSaveLibFile);
    EXPECT_EQ(ui.Messages(), std::vector<std::string>{"The parameters of the multifrequency generator are not valid !"});

    ReplaceText(form.EditFmaxComb, "95");
    // A maximum of 95 comes back as 100 with 10 harmonics, so both fields are rewritten by
    // generation.
    Click(form.sbGenerateComb);
    EXPECT_EQ(form.EditNbHarmoComb->Text(), "10");
    EXPECT_EQ(form.EditFmaxComb->Text(), "100");

    // The output resistor option adds the "Rout" line after the sub-circuit header, a 50 ohm
    // resistor in series with the positive output.
    form.CheckBoxOutputRes->SetChecked(true);
    Click(form.sbSaveLibFile);
    const std::vector<std::string> lib = SplitTextLines(ReadBytes(Dir() + "/gen.lib"));
    ASSERT_EQ(lib.size(), 26u);
    EXPECT_EQ(lib[12], ".SUBCKT gen outP outM");
    EXPECT_EQ(lib[14], "Rout outP outR 50");

    // Invalid values: the message, and the fields stay as typed.
    ReplaceText(form.EditdFComb, "0");
    // A spacing of 0 is refused; the previous comb stays, so the harmonic count still shows 10.
    Click(form.sbGenerateComb);
    EXPECT_EQ(ui.Messages().back(), "The comb signal parameters are not valid !");
    EXPECT_EQ(form.EditNbHarmoComb->Text(), "10");
    ReplaceText(form.EditdFComb, "10");
    Click(form.sbGenerateComb);
    ASSERT_FALSE(testkit::GrabToPng(&form, "multifreq").empty());

    // A new opening forgets the comb but keeps the fields.
    form.UpdateOptions();
    Click(form.sbSaveLibFile);
    EXPECT_EQ(ui.Messages().back(), "The parameters of the multifrequency generator are not valid !");
    EXPECT_EQ(form.EditFmaxComb->Text(), "100");
}

TEST_F(ToolWindows, LibrarySelection) {
    TFormLib form;
    // With no library text in the schematic, the window proposes lib/spice.lib in the start folder
    // and, as it is missing, previews only the not-found line.
    form.UpdateOptions();
    EXPECT_EQ(form.EditNameLib->Text(), Dir() + "/lib/spice.lib");
    EXPECT_EQ(form.RichEditLib->Lines().ToVector(), std::vector<std::string>{"No lib file found"});

    const std::string lib = WriteFile("models/diodes.lib", ".model D1 D(IS=1n)\n");
    form.UpdateOptions();
    ui.dialogs.AnswerFile(lib);
    // The "..." button opens the file dialog, gets the queued path, and loads its preview.
    Click(form.sbNameLib);
    EXPECT_EQ(form.EditNameLib->Text(), lib);
    EXPECT_EQ(form.RichEditLib->Lines().ToVector(), std::vector<std::string>{".model D1 D(IS=1n)"});
    // OK adds a ".lib" text holding the path and records the path as the library in force.
    EXPECT_EQ(testkit::RunModal(form, [](plat::Form& f) { Click(static_cast<TFormLib&>(f).OKBtn); }), plat::mrOk);
    ASSERT_EQ(Sch().TextCount, 1);
    EXPECT_EQ(Sch().Texts[1].Text, ".lib " + lib);
    EXPECT_EQ(Spice().LibFileName, lib);

    // The next opening finds the reference; Cancel empties the preview and adds nothing.
    form.UpdateOptions();
    EXPECT_EQ(form.EditNameLib->Text(), lib);
    EXPECT_EQ(testkit::RunModal(form, [](plat::Form& f) { Click(static_cast<TFormLib&>(f).CancelBtn); }),
              plat::mrCancel);
    // Cancel clears the preview and leaves the schematic's one text untouched.
    EXPECT_TRUE(form.RichEditLib->Lines().Empty());
    EXPECT_EQ(Sch().TextCount, 1);
}

// "OK" takes the path as typed: a library that exists is inserted and previewed;
// otherwise the window stays open, adds nothing and says why.
TEST_F(ToolWindows, LibraryTypedPathIsInsertedOrRefusedWithItsReason) {
    // The existing file is the last case, so no earlier case can be hidden by a library text
    // already inserted.
    const std::string lib = WriteFile("models/typed.lib", ".model D2 D(IS=2n)\n");
    const std::string missing = Dir() + "/models/none.lib";
    const struct {
        std::string typed;
        std::string said;  // empty: inserted
    } cases[] = {
        {missing, "The library file \"" + missing + "\" does not exist: no library is inserted."},
        {Dir() + "/models", "The library path \"" + Dir() + "/models\" is a folder: give a library file in it, or "
                            "pick one with \"...\"."},
        {"  ", "No library file is given: type its path or pick one with \"...\"."},
        {lib, ""},
    };
    TFormLib form;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Every earlier case adds nothing, so each opening starts with a missing library and an
        // empty status label.
        form.UpdateOptions();  // the schematic's library is missing
        EXPECT_EQ(form.LabelLibStatus->Caption(), "");
        ReplaceText(form.EditNameLib, c.typed);
        bool stayed = false;
        std::string said;
        const int result = testkit::RunModal(form, [&](plat::Form& f) {
            Click(form.OKBtn);
            // A modal result still mrNone after OK means the window refused and stayed open;
            // Cancel then closes it.
            stayed = f.ModalResult() == plat::mrNone;
            said = form.LabelLibStatus->Caption();
            if (stayed) {
                EXPECT_FALSE(testkit::GrabToPng(&form, "library_refused").empty());
                Click(form.CancelBtn);
            }
        });
        EXPECT_EQ(said, c.said);
        if (!c.said.empty()) {
            EXPECT_TRUE(stayed);
            EXPECT_EQ(result, plat::mrCancel);
            EXPECT_EQ(Sch().TextCount, 0);
            continue;
        }
        EXPECT_EQ(result, plat::mrOk);
        ASSERT_EQ(Sch().TextCount, 1);
        EXPECT_EQ(Sch().Texts[1].Text, ".lib " + lib);
        EXPECT_EQ(Spice().LibFileName, lib);
        EXPECT_EQ(form.RichEditLib->Lines().ToVector(), std::vector<std::string>{".model D2 D(IS=2n)"});
    }
}

TEST_F(ToolWindows, InitialConditionInsertion) {
    TFormInsertIC form;
    form.UpdateOptions();
    form.Show();
    // The header says 2 nodes but only one line follows, so the check fails.
    const std::string bad = WriteFile("bad.ic", "#num_nodes 2\nv(1) 1\n");
    ui.dialogs.AnswerFile(bad);
    Click(form.sbInsertIC);
    EXPECT_EQ(form.EditInsertIC->Text(), "No valid .ic file found");
    // With no valid file, the insert button adds no text and the window stays open.
    Click(form.ButtonInsertIC);
    EXPECT_EQ(Sch().TextCount, 0);
    EXPECT_TRUE(form.Visible());

    const std::string good = WriteFile("good.ic", "#num_nodes 2\nv(1) 1\nv(2) 0\n");
    ui.dialogs.AnswerFile(good);
    Click(form.sbInsertIC);
    EXPECT_EQ(form.EditInsertIC->Text(), good);
    // A valid file adds a ".ic" text with its path and hides the window.
    Click(form.ButtonInsertIC);
    ASSERT_EQ(Sch().TextCount, 1);
    EXPECT_EQ(Sch().Texts[1].Text, ".ic " + good);
    EXPECT_FALSE(form.Visible());
}

TEST_F(ToolWindows, NetlistInsertion) {
    // A resistor symbol file in the start folder's IEEE folder lets the typed "R" lines become
    // resistors.
    WriteFile("IEEE/res.SYM", "SYM  #R\nBB(0,-5,20,5)\nMODEL 920\nPROP   1k\nPIN(0,0,1,1)a\nPIN(20,0,1,1)b\nFSYM\n");
    TFormInsertNetlist form;
    form.Show();
    // The memo starts with 4 lines of its own; the two element lines are added after them.
    EXPECT_EQ(form.MemoNetlist->Lines().Count(), 4);
    form.MemoNetlist->Lines().Add("R1 in out 2k2");
    form.MemoNetlist->Lines().Add("r2 out 0 330");
    Click(form.sbInsertNetlist);
    ASSERT_EQ(Sch().SymbolCount, 2);
    EXPECT_EQ(Sch().Symbols[1].Kind, skResistor);
    EXPECT_EQ(Sch().Symbols[1].Props[1], "2k2");
    // A lower-case "r" line also becomes a resistor and keeps its name; its second pin, on node 0,
    // is named "p0".
    EXPECT_EQ(Sch().Symbols[2].SymbolName, "r2");
    EXPECT_EQ(Sch().Symbols[2].Pins[2].Name, "p0");
    Click(form.sbClose);
    EXPECT_FALSE(form.Visible());
}

}  // namespace
