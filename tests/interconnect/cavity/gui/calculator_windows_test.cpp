// The cavity resonant frequency and the frequency/wavelength calculators: their
// start state, the grid, the order box, the saved table, the conversions and the
// presets.
#include "interconnect/cavity/D_Patch.h"
#include "interconnect/lines/D_Wavelength.h"
#include "interconnect/cavity/cavity_resonance.h"
#include "interconnect/lines/wavelength.h"

#include "common/test_folder.h"
#include "testkit/testkit.h"
#include "util/file_io.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The fixture adds nothing to testkit::WindowTest; the tests script file and message answers
// through ui.dialogs before each click that opens a dialog, and read the messages shown through
// ui.Messages().
class CalculatorWindows : public testkit::WindowTest {};

// Walks one window from its start state through a two-dimensional table, a three-dimensional one
// with a chosen p, the order box's limits, a saved table and a refused overwrite. Each step relies
// on the state left by the step before it.
TEST_F(CalculatorWindows, CavityResonanceGridOrderAndSavedTable) {
    TFormPatch form;
    form.UpdateOptions();
    form.Show();
    EXPECT_EQ(form.EditWidth->Text(), "20.00");
    // The leading space is part of the expected text, so any change to how the order box is
    // formatted fails here.
    EXPECT_EQ(form.EditOrder->Text(), " 5");
    EXPECT_FALSE(form.EditHeight->Enabled());
    EXPECT_EQ(form.StringFnm->Cells(0, 0), "n,m");
    // The header row puts index i - 1 in column i, so column 9 holds mode 8 and columns 1 to 9
    // cover 0 to 8.
    EXPECT_EQ(form.StringFnm->Cells(9, 0), "8");

    testkit::Click(form.sbGenerate);
    // With rows indexed the same way as columns, cell (2,1) is mode (1,0) and cell (1,2) is mode
    // (0,1). Cell (1,1) is the (0,0) mode, which reads 0.00.
    EXPECT_EQ(form.StringFnm->Cells(2, 1), "3.80");
    EXPECT_EQ(form.StringFnm->Cells(1, 2), "5.06");
    EXPECT_EQ(form.StringFnm->Cells(1, 1), "0.00");
    EXPECT_EQ(form.StringFnm->Cells(6, 1), "");  // beyond the order

    // Three dimensions: p = 2 selected computes for p = 2, then the list is
    // refilled and shows "0".
    form.RadioCavityConfig->SetItemIndex(1);
    EXPECT_TRUE(form.EditHeight->Enabled());
    // The list is filled by hand so that index 2 means p = 2 before the first three-dimensional
    // Generate.
    form.ComboBoxP->Items().Clear();
    for (const char* p : {"0", "1", "2"}) form.ComboBoxP->Items().Add(p);
    form.ComboBoxP->SetItemIndex(2);
    testkit::Click(form.sbGenerate);
    // The expected cell comes from ResonanceFactor, p = 2 and the 0.001 height scaled by 1e-9. The
    // check therefore follows that helper rather than a fixed text.
    EXPECT_EQ(form.StringFnm->Cells(1, 1), ResonanceCellText(2 * ResonanceFactor(3.9) / 0.001 * 1e-9));
    EXPECT_EQ(form.ComboBoxP->Text(), "0");
    EXPECT_EQ(form.ComboBoxP->Items().Count(), 5);
    // Picking from the refilled list recomputes the table without a Generate click, which is why
    // the (0,0) cell changes to 75.90.
    testkit::SelectComboItem(form.ComboBoxP, 1);
    EXPECT_EQ(form.StringFnm->Cells(1, 1), "75.90");

    // The order box: 12 becomes 9, "abc" becomes 0.
    testkit::ReplaceText(form.EditOrder, "12");
    EXPECT_EQ(form.EditOrder->Text(), "9");
    testkit::ReplaceText(form.EditOrder, "abc");
    EXPECT_EQ(form.EditOrder->Text(), "0");
    testkit::ReplaceText(form.EditOrder, "2");
    // The order box writes through to the stored values as it is typed; no Generate click is
    // needed.
    EXPECT_EQ(Patch().Order, 2);

    TestFolder folder("patch");
    form.RadioCavityConfig->SetItemIndex(0);
    // The dialog is answered with modes.dat, but the file read back is modes.txt, so the save
    // writes its own extension whatever the chosen name ends in.
    ui.dialogs.AnswerFile(folder.Path() + "/modes.dat");
    testkit::Click(form.sbSave);
    const std::string saved = ReadTextFile(folder.Path() + "/modes.txt");
    // The expected file is built from the same texts with the order set to 2, which is why the
    // header row below stops at mode 1.
    const PatchTexts texts{"20.00", "15.00", " 1.00", "3.90", "2"};
    EXPECT_EQ(saved, ResonanceFileText(texts, ReadPatchEntries(texts, false).Values, false));
    EXPECT_NE(saved.find("m\n 0 1 \n0 0.00 3.80 \n"), std::string::npos);
    // An existing file and Cancel: nothing written.
    WriteTextFileAtomic(folder.Path() + "/modes.txt", "old");
    ui.dialogs.AnswerFile(folder.Path() + "/modes.txt");
    ui.dialogs.AnswerMessage(IDCANCEL);
    testkit::Click(form.sbSave);
    EXPECT_EQ(ReadTextFile(folder.Path() + "/modes.txt"), "old");
    EXPECT_EQ(ui.Messages(), std::vector<std::string>{"This file already exist. Will you overwrite it?"});

    // Order 9 fills the whole grid before the screenshot. Pump lets the paint happen before the
    // grab.
    testkit::ReplaceText(form.EditOrder, "9");
    testkit::Click(form.sbGenerate);
    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&form, "cavity_resonance_window").empty());
    testkit::Click(form.sbClose);
    EXPECT_FALSE(form.Visible());
}

// Before any table "Save" says why and asks for no file. An entry that does not
// read is named in the status line by "Generate Freqs" and by "Save": the table,
// the stored values and the folder stay as they were; the valid entry brings the
// table back and clears the note.
TEST_F(CalculatorWindows, CavityEntriesThatDoNotReadKeepTheTableAndSayWhy) {
    TestFolder folder("patchbad");
    TFormPatch form;
    form.UpdateOptions();
    form.Show();
    // The count is cumulative over the whole test, so a 0 after each case shows that no case ever
    // opened a save dialog.
    const auto saveDialogs = [&] {
        int n = 0;
        for (const auto& shown : ui.dialogs.shown) n += shown.kind == plat::ScriptedDialogHost::Shown::Kind::SaveFile;
        return n;
    };
    testkit::Click(form.sbSave);
    EXPECT_EQ(form.LabelStatus->Caption(), PatchNothingToSaveMessage);
    EXPECT_EQ(saveDialogs(), 0);

    testkit::Click(form.sbGenerate);
    EXPECT_EQ(form.LabelStatus->Caption(), "");
    // Cells are gathered column by column from (1,1) to (9,9). Entry 1 is therefore cell (1,2),
    // mode (0,1), which reads 5.06.
    const auto grid = [&] {
        std::vector<std::string> cells;
        for (int i = 1; i < 10; ++i)
            for (int j = 1; j < 10; ++j) cells.push_back(form.StringFnm->Cells(i, j));
        return cells;
    };
    const std::vector<std::string> table = grid();
    ASSERT_EQ(table[1], "5.06");
    // threeD selects the configuration in which the edited box is enabled. Only the height case
    // needs it.
    const struct {
        plat::Edit* edit;
        const char* text;
        bool threeD;
        const char* named;
    } cases[] = {
        {form.EditWidth, "nan", false, "\"Width (mm)\" needs a number: \"nan\""},
        {form.EditLength, "1e999", false, "\"Length (mm)\" holds \"1e999\""},
        {form.EditEpsr, "", false, "\"Epsr\" is empty"},
        {form.EditEpsr, "abc", false, "\"Epsr\" needs a number: \"abc\""},
        {form.EditWidth, "0", false, "\"Width (mm)\" needs a number from 0.01 to 1000000: \"0\""},
        {form.EditOrder, "abc", false, "\"Max order (0..n)\" needs a whole number from 1 to 9: \"0\""},
        {form.EditHeight, "inf", true, "\"Height (mm)\" needs a number: \"inf\""},
    };
    // Each case ends by restoring its text, returning to two dimensions and regenerating, so every
    // case starts from the same table.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        form.RadioCavityConfig->SetItemIndex(c.threeD ? 1 : 0);
        const std::string kept = c.edit->Text();
        testkit::ReplaceText(c.edit, c.text);
        // (The order box turns "abc" into "0" as it is typed.)
        const PatchValues stored = Patch();
        testkit::Click(form.sbGenerate);
        EXPECT_NE(form.LabelStatus->Caption().find(c.named), std::string::npos) << form.LabelStatus->Caption();
        EXPECT_EQ(grid(), table);
        EXPECT_EQ(Patch().Width, stored.Width);
        EXPECT_EQ(Patch().Order, stored.Order);
        // The status line is cleared so that the next check proves Save itself reports the bad
        // entry.
        form.LabelStatus->SetCaption("");
        testkit::Click(form.sbSave);
        EXPECT_NE(form.LabelStatus->Caption().find(c.named), std::string::npos);
        EXPECT_EQ(saveDialogs(), 0);
        testkit::ReplaceText(c.edit, kept);
        form.RadioCavityConfig->SetItemIndex(0);
        testkit::Click(form.sbGenerate);
        EXPECT_EQ(form.LabelStatus->Caption(), "");
        EXPECT_EQ(grid(), table);
    }
    // No case wrote a file, because neither Generate nor Save reached a dialog.
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
    // A refused entry is left in place so the screenshot shows the status note.
    testkit::ReplaceText(form.EditWidth, "nan");
    testkit::Click(form.sbGenerate);
    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&form, "cavity_resonance_refused").empty());
}

TEST_F(CalculatorWindows, WavelengthConversionsAndPresets) {
    TFormWavelength form;
    form.UpdateOptions();
    form.Show();
    EXPECT_EQ(form.EditEpsr->Text(), "1.00");
    EXPECT_EQ(IntercoEpsr(), 1.0);
    EXPECT_EQ(form.LabelLambdaDiv4->Caption(), "Wavelength / 4 : not available   ");

    testkit::Click(form.sbFreqToWave);
    // The conversion uses 299.9 for the speed of light: at Epsr 1, 100 MHz gives 299.9 / 100 =
    // 2.999 m, and a quarter of that is 0.74975 m.
    EXPECT_EQ(form.EditWavelength->Text(), "2.99900");
    EXPECT_EQ(form.LabelLambdaDiv4->Caption(), "Wavelength / 4 : 0.74975 m");

    testkit::Click(form.sbFr4);
    EXPECT_EQ(form.EditEpsr->Text(), "4.50");
    EXPECT_EQ(IntercoEpsr(), 4.5);
    EXPECT_EQ(form.EditWavelength->Text(), "2.99900");  // a preset converts nothing
    testkit::Click(form.sbFreqToWave);
    // At Epsr 4.5 the result is 2.999 / sqrt(4.5) = 1.41374 m.
    EXPECT_EQ(form.EditWavelength->Text(), "1.41374");

    // SetText fills the boxes directly, and only the button click converts. With Epsr 1, 1 m gives
    // 299.9 MHz, and a quarter of 1 m is 0.25 m.
    form.EditWavelength->SetText("1");
    form.EditEpsr->SetText("1");
    testkit::Click(form.sbWavelengthToFreq);
    EXPECT_EQ(form.EditFreq->Text(), "299.90000");
    EXPECT_EQ(form.LabelLambdaDiv4->Caption(), "Wavelength / 4 : 0.25000 m");

    // Reopening shows the selected preset's value again.
    form.UpdateOptions();
    EXPECT_EQ(form.EditEpsr->Text(), "4.50");
    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&form, "wavelength_window").empty());
    testkit::Click(form.sbOk);
    EXPECT_FALSE(form.Visible());
}

// A box that does not read is named in the window's status line and converts
// nothing: the other box and the quarter wavelength keep the last result (0 MHz
// gave 299,900,000 m, "nan" 299.9 m, "1e999" 0 m). A valid value converts again
// and clears the note.
TEST_F(CalculatorWindows, WavelengthBoxesThatDoNotReadKeepTheResultAndSayWhy) {
    TFormWavelength form;
    form.UpdateOptions();
    form.Show();
    testkit::Click(form.sbFreqToWave);
    ASSERT_EQ(form.EditWavelength->Text(), "2.99900");
    // Each case pairs the box it spoils with the button that reads that box. The Epsr case uses
    // the frequency-to-wavelength button.
    const struct {
        plat::SpeedButton* button;
        plat::Edit* edit;
        const char* text;
        const char* named;
    } cases[] = {
        {form.sbFreqToWave, form.EditFreq, "0", "\"User frequency (MHz)\" needs a number from"},
        {form.sbFreqToWave, form.EditFreq, "nan", "\"User frequency (MHz)\" needs a number: \"nan\""},
        {form.sbFreqToWave, form.EditFreq, "1e999", "\"User frequency (MHz)\" holds \"1e999\""},
        {form.sbFreqToWave, form.EditFreq, "", "\"User frequency (MHz)\" is empty"},
        {form.sbFreqToWave, form.EditEpsr, "abc", "\"Dielectic perm\" needs a number: \"abc\""},
        {form.sbWavelengthToFreq, form.EditWavelength, "inf", "\"Wavelength (m)\" needs a number: \"inf\""},
        {form.sbWavelengthToFreq, form.EditWavelength, "0", "\"Wavelength (m)\" needs a number from"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        const std::string kept = c.edit->Text();
        // Both boxes and the quarter-wavelength label are captured before the change, to show that
        // a refused click leaves them untouched.
        const std::string freq = form.EditFreq->Text(), wave = form.EditWavelength->Text();
        const std::string quarter = form.LabelLambdaDiv4->Caption();
        testkit::ReplaceText(c.edit, c.text);
        testkit::Click(c.button);
        EXPECT_NE(form.LabelStatus->Caption().find(c.named), std::string::npos) << form.LabelStatus->Caption();
        // The spoiled box keeps the typed text, while the other box keeps the last result.
        EXPECT_EQ(form.EditWavelength->Text(), c.edit == form.EditWavelength ? c.text : wave);
        EXPECT_EQ(form.EditFreq->Text(), c.edit == form.EditFreq ? c.text : freq);
        EXPECT_EQ(form.LabelLambdaDiv4->Caption(), quarter);
        if (c.edit == form.EditFreq) {
            testkit::Pump();
            EXPECT_FALSE(testkit::GrabToPng(&form, "wavelength_refused").empty());
        }
        // Restoring the kept text and clicking again must clear the note. Either direction brings
        // back the 100 MHz / 2.999 m pair at Epsr 1.
        testkit::ReplaceText(c.edit, kept);
        testkit::Click(c.button);
        EXPECT_EQ(form.LabelStatus->Caption(), "");
        if (c.button == form.sbFreqToWave) EXPECT_EQ(form.EditWavelength->Text(), "2.99900");
        else EXPECT_EQ(form.EditFreq->Text(), "100.00000");
    }
}

}  // namespace
