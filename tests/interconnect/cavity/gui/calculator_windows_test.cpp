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

namespace {

class CalculatorWindows : public testkit::WindowTest {};

TEST_F(CalculatorWindows, CavityResonanceGridOrderAndSavedTable) {
    TFormPatch form;
    form.UpdateOptions();
    form.Show();
    EXPECT_EQ(form.EditWidth->Text(), "20.00");
    EXPECT_EQ(form.EditOrder->Text(), " 5");
    EXPECT_FALSE(form.EditHeight->Enabled());
    EXPECT_EQ(form.StringFnm->Cells(0, 0), "n,m");
    EXPECT_EQ(form.StringFnm->Cells(9, 0), "8");

    testkit::Click(form.sbGenerate);
    EXPECT_EQ(form.StringFnm->Cells(2, 1), "3.80");
    EXPECT_EQ(form.StringFnm->Cells(1, 2), "5.06");
    EXPECT_EQ(form.StringFnm->Cells(1, 1), "0.00");
    EXPECT_EQ(form.StringFnm->Cells(6, 1), "");  // beyond the order

    // Three dimensions: p = 2 selected computes for p = 2, then the list is
    // refilled and shows "0".
    form.RadioCavityConfig->SetItemIndex(1);
    EXPECT_TRUE(form.EditHeight->Enabled());
    form.ComboBoxP->Items().Clear();
    for (const char* p : {"0", "1", "2"}) form.ComboBoxP->Items().Add(p);
    form.ComboBoxP->SetItemIndex(2);
    testkit::Click(form.sbGenerate);
    EXPECT_EQ(form.StringFnm->Cells(1, 1), ResonanceCellText(2 * ResonanceFactor(3.9) / 0.001 * 1e-9));
    EXPECT_EQ(form.ComboBoxP->Text(), "0");
    EXPECT_EQ(form.ComboBoxP->Items().Count(), 5);
    testkit::SelectComboItem(form.ComboBoxP, 1);
    EXPECT_EQ(form.StringFnm->Cells(1, 1), "75.90");

    // The order box: 12 becomes 9, "abc" becomes 0.
    testkit::ReplaceText(form.EditOrder, "12");
    EXPECT_EQ(form.EditOrder->Text(), "9");
    testkit::ReplaceText(form.EditOrder, "abc");
    EXPECT_EQ(form.EditOrder->Text(), "0");
    testkit::ReplaceText(form.EditOrder, "2");
    EXPECT_EQ(Patch().Order, 2);

    TestFolder folder("patch");
    form.RadioCavityConfig->SetItemIndex(0);
    ui.dialogs.AnswerFile(folder.Path() + "/modes.dat");
    testkit::Click(form.sbSave);
    const std::string saved = ReadTextFile(folder.Path() + "/modes.txt");
    EXPECT_EQ(saved, ResonanceFileText({"20.00", "15.00", " 1.00", "3.90", "2"}, false));
    EXPECT_NE(saved.find("m\n 0 1 \n0 0.00 3.80 \n"), std::string::npos);
    // An existing file and Cancel: nothing written.
    WriteTextFileAtomic(folder.Path() + "/modes.txt", "old");
    ui.dialogs.AnswerFile(folder.Path() + "/modes.txt");
    ui.dialogs.AnswerMessage(IDCANCEL);
    testkit::Click(form.sbSave);
    EXPECT_EQ(ReadTextFile(folder.Path() + "/modes.txt"), "old");
    EXPECT_EQ(ui.Messages(), std::vector<std::string>{"This file already exist. Will you overwrite it?"});

    testkit::ReplaceText(form.EditOrder, "9");
    testkit::Click(form.sbGenerate);
    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&form, "cavity_resonance_window").empty());
    testkit::Click(form.sbClose);
    EXPECT_FALSE(form.Visible());
}

TEST_F(CalculatorWindows, WavelengthConversionsAndPresets) {
    TFormWavelength form;
    form.UpdateOptions();
    form.Show();
    EXPECT_EQ(form.EditEpsr->Text(), "1.00");
    EXPECT_EQ(IntercoEpsr(), 1.0);
    EXPECT_EQ(form.LabelLambdaDiv4->Caption(), "Wavelength / 4 : not available   ");

    testkit::Click(form.sbFreqToWave);
    EXPECT_EQ(form.EditWavelength->Text(), "2.99900");
    EXPECT_EQ(form.LabelLambdaDiv4->Caption(), "Wavelength / 4 : 0.74975 m");

    testkit::Click(form.sbFr4);
    EXPECT_EQ(form.EditEpsr->Text(), "4.50");
    EXPECT_EQ(IntercoEpsr(), 4.5);
    EXPECT_EQ(form.EditWavelength->Text(), "2.99900");  // a preset converts nothing
    testkit::Click(form.sbFreqToWave);
    EXPECT_EQ(form.EditWavelength->Text(), "1.41374");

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

}  // namespace
