// The frequency planning window: its grids after Compute, Save with its
// questions and the file name it writes, Save before any Compute, and the main
// window's menu item that opens it.
#include "common/test_folder.h"
#include "testkit/testkit.h"

#include "platform/command_table.h"
#include "platform/window_registry.h"
#include "spectrum/converters/D_FreqPlan.h"
#include "spectrum/D_Windows.h"
#include "util/file_io.h"

#include <QTimer>
#include <filesystem>

namespace {

class FreqPlanWindowTest : public testkit::WindowTest {
protected:
    void SetUp() override { w.UpdateOptions(); }
    TestFolder folder{"rudevi_freq_plan_"};
    TFormFreqPlan w;
};

TEST_F(FreqPlanWindowTest, ComputeFillsTheArrayAndTheList) {
    EXPECT_EQ(w.EditF1->Text(), "200");
    EXPECT_EQ(w.ComboBoxUnit2->Text(), "MHz");
    EXPECT_EQ(w.EditOrder->Text(), "10");
    EXPECT_EQ(w.StringGridFreqArray->ColCount(), 22);
    EXPECT_EQ(w.StringGridFreqList->RowCount(), 11);

    w.Show();
    testkit::Click(w.sbCompute);
    ASSERT_TRUE(w.Plan().has_value());
    plat::StringGrid& array = *w.StringGridFreqArray;
    plat::StringGrid& list = *w.StringGridFreqList;
    EXPECT_EQ(array.RowCount(), 22);
    // Columns are m (multiples of f1), rows n (multiples of f2).
    EXPECT_EQ(array.Cells(1, 0), "-10");
    EXPECT_EQ(array.Cells(0, 21), "10");
    EXPECT_EQ(array.Cells(21, 1), "1.000G");   // 10 x 200 - 10 x 100 MHz
    EXPECT_EQ(array.Cells(1, 21), "-1.000G");  // -10 x 200 + 10 x 100 MHz
    EXPECT_EQ(array.Cells(11, 11), "0");
    ASSERT_EQ(list.RowCount(), 32);
    EXPECT_EQ(list.Cells(0, 0), "Index");
    EXPECT_EQ(list.Cells(1, 0), "Frequency");
    EXPECT_EQ(list.Cells(1, 1), "0");
    EXPECT_EQ(list.Cells(0, 31), "31");
    EXPECT_EQ(list.Cells(1, 31), "3.000G");
    testkit::GrabToPng(&w, "freq_plan_window");

    // A typed order and other units.
    testkit::ReplaceText(w.EditOrder, "1");
    testkit::SelectComboItem(w.ComboBoxUnit1, 1);  // KHz
    testkit::ReplaceText(w.EditF1, "3");
    testkit::SelectComboItem(w.ComboBoxUnit2, 0);  // Hz
    testkit::ReplaceText(w.EditF2, "500");
    testkit::Click(w.sbCompute);
    EXPECT_EQ(array.ColCount(), 4);
    EXPECT_EQ(array.Cells(3, 3), "3.500k");
    EXPECT_EQ(list.RowCount(), 6);  // 0, 500, 2500, 3000, 3500 Hz
    EXPECT_EQ(list.Cells(1, 3), "2.500k");

    // A refresh drops the results and sizes the grids for the order.
    w.UpdateOptions();
    EXPECT_FALSE(w.Plan().has_value());
    EXPECT_EQ(array.ColCount(), 4);
    EXPECT_EQ(list.RowCount(), 2);
    EXPECT_EQ(array.Cells(3, 3), "");
}

// Fields that do not read, an index of 0 or past 100, and products past what a
// number holds: the status line names the field, the grids and the plan that
// "Save" writes stay those of the last Compute, and valid fields compute again.
TEST_F(FreqPlanWindowTest, RefusedFieldsKeepTheLastPlan) {
    w.Show();
    testkit::ReplaceText(w.EditOrder, "1");
    testkit::Click(w.sbCompute);
    ASSERT_TRUE(w.Plan().has_value());
    const std::vector<double> list = w.Plan()->List;
    ASSERT_EQ(list.size(), 4u);  // 0, 100, 200 and 300 MHz
    const std::string after = " Nothing is computed.";
    const struct {
        plat::Edit* field;
        const char* text;
        std::string says;
    } cases[] = {
        {w.EditF1, "nan", "The field \"Frequency 1 (MHz)\" needs a number: \"nan\" is not one."},
        {w.EditF1, "", "The field \"Frequency 1 (MHz)\" is empty: give it a number."},
        {w.EditF2, "inf", "The field \"Frequency 2 (MHz)\" needs a number: \"inf\" is not one."},
        {w.EditF2, "1e999", "The field \"Frequency 2 (MHz)\" holds \"1e999\", which is too large a number."},
        {w.EditF2, "abc", "The field \"Frequency 2 (MHz)\" needs a number: \"abc\" is not one."},
        {w.EditOrder, "0", "The field \"Max. Harmonic Index\" needs a whole number from 1 to 100: \"0\" is not one."},
        {w.EditOrder, "101", "The field \"Max. Harmonic Index\" needs a whole number from 1 to 100: \"101\" is not "
                             "one."},
        {w.EditOrder, "x", "The field \"Max. Harmonic Index\" needs a number: \"x\" is not one."},
        {w.EditF1, "1e303", "The products of the two frequencies up to the index 1 are too large a number: give "
                            "smaller frequencies."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        const std::string kept = c.field->Text();
        testkit::ReplaceText(c.field, c.text);
        testkit::Click(w.sbCompute);
        EXPECT_EQ(w.StatusFreqPlan->SimpleText(), c.says + after);
        ASSERT_TRUE(w.Plan().has_value());
        EXPECT_EQ(w.Plan()->List, list);
        EXPECT_EQ(w.StringGridFreqList->RowCount(), 5);
        EXPECT_EQ(w.StringGridFreqList->Cells(1, 4), "300.000M");
        testkit::ReplaceText(c.field, kept);
    }
    testkit::ReplaceText(w.EditF1, "nan");
    testkit::Click(w.sbCompute);
    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&w, "freq_plan_window_refused").empty());
    testkit::ReplaceText(w.EditF1, "50");
    testkit::Click(w.sbCompute);
    EXPECT_EQ(w.StatusFreqPlan->SimpleText(), "");
    EXPECT_EQ(w.Plan()->List, (std::vector<double>{0, 50e6, 100e6, 150e6}));
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(FreqPlanWindowTest, SaveBeforeComputeWritesNothingAndSaysSo) {
    const std::string file = folder.Path() + "/plan.txt";
    ui.dialogs.AnswerFile(file);
    testkit::Click(w.sbSave);
    EXPECT_EQ(ui.Messages(), std::vector<std::string>{"Nothing to save: press \"Compute\" first."});
    EXPECT_FALSE(FileExists(file));
}

TEST_F(FreqPlanWindowTest, SaveAsksAboutTheChosenNameAndWritesTheTxtFile) {
    testkit::ReplaceText(w.EditOrder, "1");
    testkit::Click(w.sbCompute);
    const std::string csv = folder.Write("plan.csv", "kept");
    const std::string txt = folder.Write("plan.txt", "old");

    // The question about plan.csv, answered Cancel: nothing written.
    ui.dialogs.AnswerFile(csv);
    ui.dialogs.AnswerMessage(IDCANCEL);
    testkit::Click(w.sbSave);
    EXPECT_EQ(ui.Messages(), std::vector<std::string>{"This file already exist. Will you overwrite it?"});
    EXPECT_EQ(TestFolder::Read(txt), "old");

    // Answered OK: plan.txt replaced without a second question, plan.csv untouched.
    ui.dialogs.AnswerFile(csv);
    ui.dialogs.AnswerMessage(IDOK);
    testkit::Click(w.sbSave);
    EXPECT_EQ(ui.Messages().size(), 2u);
    EXPECT_EQ(TestFolder::Read(csv), "kept");
    EXPECT_EQ(TestFolder::Read(txt), FreqPlanFileText({"200", "MHz", "100", "MHz", "1"}, *w.Plan()));
    EXPECT_EQ(ui.dialogs.shown.back().kind, plat::ScriptedDialogHost::Shown::Kind::Message);
    EXPECT_EQ(ui.dialogs.shown[0].request.filter, "Fichier texte|*.txt");

    // A cancelled dialog writes nothing.
    std::filesystem::remove(txt);
    ui.dialogs.CancelFile();
    testkit::Click(w.sbSave);
    EXPECT_FALSE(FileExists(txt));
}

TEST_F(FreqPlanWindowTest, MenuItemRefreshesAndShowsTheWindowModally) {
    RegisterSpectrumWindows();
    const plat::Command* item = plat::Commands().Find("mnuFreqPlan");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->window, "FormFreqPlan");
    plat::Registry().Set("FormFreqPlan", &w);
    testkit::Click(w.sbCompute);
    bool modalAndFresh = false;
    QTimer::singleShot(0, &w, [&] {
        modalAndFresh = w.InModal() && !w.Plan().has_value();
        testkit::Click(w.sbClose);
    });
    plat::Registry().Open("FormFreqPlan");
    EXPECT_TRUE(modalAndFresh);
    EXPECT_FALSE(w.Visible());
    plat::Registry().Set("FormFreqPlan", nullptr);
    plat::Registry().Unregister("FormFreqPlan");
    plat::Commands().Clear();
}

}  // namespace
