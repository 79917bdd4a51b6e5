// The loop calculator (two loops, placement messages, the sweep plotted and
// saved, the records and the plot after either way of closing) and the loop
// model window (its fields, the mesh number's bounds, a value that does not
// depend on the mesh); sizes that give no loop refused by name.
#include "common/test_folder.h"
#include "common/refused_fields.h"
#include "testkit/testkit.h"

#include "nearfield/loops/D_LoopCalc.h"
#include "nearfield/loops/D_loop.h"
#include "plot/Graph2D.h"
#include "util/eng_number.h"
#include "util/file_io.h"

#include <QImage>
#include <QTimer>

namespace {

class LoopCalcWindowTest : public testkit::WindowTest {
protected:
    void SetUp() override {
        w.Show();
        w.UpdateOptions();
    }
    TestFolder folder{"rudevi_loop_calc_"};
    TFormLoopCalc w;
};

TEST_F(LoopCalcWindowTest, ComputesTheTwoLoopsAndReportsPlacement) {
    testkit::Click(w.ButtonCompute);
    EXPECT_FALSE(w.LabelErrorGnd->Visible());
    EXPECT_EQ(w.EditL11->Text(), w.EditL22->Text());
    EXPECT_GT(ParseEngValue(w.EditTwoLoopMutual->Text()), 0);
    EXPECT_GT(ParseEngValue(w.EditL11->Text()), ParseEngValue(w.EditTwoLoopMutual->Text()));

    w.CheckBoxGnd->SetChecked(true);
    testkit::Click(w.ButtonCompute);
    EXPECT_TRUE(w.LabelErrorGnd->Visible());
    EXPECT_EQ(w.LabelErrorGnd->Caption(), "Loop1 is not above Gnd plane !");
    EXPECT_EQ(w.EditL11->Text(), FormatFixed(0, 3));
    EXPECT_FALSE(testkit::GrabToPng(&w, "loop_calculator_ground_error").empty());

    // A rectangle shows its height; the parameter list follows the shapes.
    testkit::SelectComboItem(w.ComboBoxShapeLoop1, 1);
    EXPECT_TRUE(w.EditHloop1->Visible());
    EXPECT_EQ(w.LabelWLoop1->Caption(), "Loop width");
    EXPECT_EQ(w.ComboBoxParamIn->Text(), "Loop2 Yc (mm)");
    // Unreadable text: the handler stops, the results stay.
    testkit::ReplaceText(w.EditZcLoop1, "5#");
    const std::string before = w.EditL11->Text();
    testkit::Click(w.ButtonCompute);
    EXPECT_EQ(w.EditL11->Text(), before);
    // A loop of size 0 has no inductance: refused by name, the results stay.
    testkit::ReplaceText(w.EditZcLoop1, "5");
    testkit::ReplaceText(w.EditWLoop1, "0");
    const std::size_t shown = ui.Messages().size();
    testkit::Click(w.ButtonCompute);
    ASSERT_EQ(ui.Messages().size(), shown + 1);
    EXPECT_EQ(ui.Messages().back(), "Loop1: the loop width must be greater than 0 !");
    EXPECT_EQ(w.EditL11->Text(), before);
}

TEST_F(LoopCalcWindowTest, SweepIsPlottedSavedAndRefusedBelowGround) {
    ASSERT_EQ(w.ComboBoxParamIn->Text(), "Loop2 Zc (mm)");
    testkit::Click(w.sbPlotParamAnalysis);
    ASSERT_EQ(w.Sweep().Np, 11);
    ASSERT_NE(w.Graph(), nullptr);
    EXPECT_EQ(w.Graph()->ReturnNbPtCourbesSource("Simu", 1), 11);
    EXPECT_EQ(w.Graph()->LabelYAxis, "M12 (nH)");
    EXPECT_FALSE(w.LabelErrorParam->Visible());
    w.PaintBoxGraph->Repaint();
    const std::string png = testkit::GrabToPng(&w, "loop_calculator_sweep");
    EXPECT_FALSE(png.empty());

    // Saved under a new name with ".txt"; over an existing file only after OK.
    const std::string chosen = JoinPath(folder.Path(), "sweep.dat");
    const std::string file = JoinPath(folder.Path(), "sweep.txt");
    ui.dialogs.AnswerFile(chosen, 1);
    testkit::Click(w.sbSaveParamAnalysis);
    const std::string text = ReadTextFile(file);
    EXPECT_EQ(text.substr(0, text.find('\n')), "|Loop2 Zc (mm) | M12 (nH)");
    EXPECT_EQ(text.substr(text.find('\n') + 1, 2), "5 ");
    WriteTextFileAtomic(file, "kept\n");
    ui.dialogs.AnswerFile(file, 1);
    ui.dialogs.AnswerMessage(IDCANCEL);
    testkit::Click(w.sbSaveParamAnalysis);
    EXPECT_EQ(ReadTextFile(file), "kept\n");
    EXPECT_EQ(ui.Messages().back(), "This file already exist. Will you overwrite it?");

    // With the ground plane and loop 1 on it: the error, the old curve, no save.
    w.CheckBoxGnd->SetChecked(true);
    testkit::Click(w.sbPlotParamAnalysis);
    EXPECT_TRUE(w.LabelErrorParam->Visible());
    EXPECT_EQ(w.LabelErrorParam->Caption(), "Error (loop below gnd)!");
    EXPECT_EQ(w.Graph()->ReturnNbPtCourbesSource("Simu", 1), 11);
    const std::size_t asked = ui.dialogs.fileAnswers.size();
    ui.dialogs.AnswerFile(JoinPath(folder.Path(), "refused.txt"), 1);
    testkit::Click(w.sbSaveParamAnalysis);
    EXPECT_FALSE(FileExists(JoinPath(folder.Path(), "refused.txt")));
    EXPECT_EQ(ui.dialogs.fileAnswers.size(), asked + 1);  // the dialog never opened
}

// A field the sweep cannot use is refused in the status line, naming it; the
// plot keeps its curve and "Save" the table it was drawn from.
TEST_F(LoopCalcWindowTest, SweepRefusesUnusableFieldsAndKeepsItsCurve) {
    // Nothing swept yet: "Save" says so and asks for no file.
    const std::size_t asked = ui.dialogs.shown.size();
    testkit::Click(w.sbSaveParamAnalysis);
    EXPECT_EQ(ui.dialogs.shown.size(), asked);
    EXPECT_NE(w.StatusBarLoop->SimpleText().find("Plot"), std::string::npos);

    testkit::Click(w.sbPlotParamAnalysis);
    ASSERT_EQ(w.Sweep().Np, 11);
    ExpectRefusedByName(
        {{w.EditParamNbPts, "0", "Nb of pts (<100)"},
         {w.EditParamNbPts, "-3", "Nb of pts (<100)"},
         {w.EditParamNbPts, "", "Nb of pts (<100)"},
         {w.EditParamMax, "nan", "Max. value"},
         {w.EditParamMin, "inf", "Min. value"},
         {w.EditParamMin, "20", "Min. value"},  // above the maximum
         {w.EditZcLoop2, "abc", "Loop2 Zc (mm)"},
         {w.EditWireDiamLoop1, "", "Loop1 Wire diam. (mm)"}},
        [&] { testkit::Click(w.sbPlotParamAnalysis); }, [&] { return w.StatusBarLoop->SimpleText(); },
        [&] {
            EXPECT_EQ(w.Sweep().Np, 11);
            EXPECT_EQ(w.Graph()->ReturnNbPtCourbesSource("Simu", 1), 11);
        });
    // "Compute" refuses the same way and keeps its results.
    testkit::Click(w.ButtonCompute);
    const std::string l11 = w.EditL11->Text();
    testkit::ReplaceText(w.EditThetaLoop1, "nan");
    testkit::Click(w.ButtonCompute);
    EXPECT_NE(w.StatusBarLoop->SimpleText().find("\"Loop1 Theta (\u00b0)\""), std::string::npos);
    EXPECT_EQ(w.EditL11->Text(), l11);
}

TEST_F(LoopCalcWindowTest, RecordsAndPlotAreBackAfterEitherClose) {
    testkit::Click(w.ButtonClose);
    EXPECT_FALSE(w.LoopsAllocated());
    EXPECT_EQ(w.Graph(), nullptr);
    w.UpdateOptions();
    ASSERT_TRUE(w.LoopsAllocated());
    ASSERT_NE(w.Graph(), nullptr);
    testkit::Click(w.ButtonCompute);
    EXPECT_FALSE(w.EditL11->Text().empty());
    testkit::Click(w.sbPlotParamAnalysis);
    EXPECT_EQ(w.Graph()->ReturnNbPtCourbesSource("Simu", 1), 11);
    // Closed by its title bar: nothing is released, and the next refresh starts a new plot.
    w.Close();
    w.UpdateOptions();
    EXPECT_EQ(w.Graph()->ReturnNbPtCourbesSource("Simu", 1), 0);
}

TEST(LoopModelWindow, DefaultsMeshBoundsAndRefusal) {
    testkit::ScriptedUi ui;
    TFormLoop w;
    w.Show();
    EXPECT_EQ(w.Caption(), "Loop Model");
    EXPECT_EQ(w.EditloopDiameter->Text(), "2");
    testkit::Click(w.ButtonCompute);
    EXPECT_EQ(w.LabelMeshLength->Caption().rfind("Mesh length (mm) = 0.12566", 0), 0u);
    const std::string L = w.EditInd->Text();
    EXPECT_GT(ParseEngValue(L), 0);
    EXPECT_EQ(L.size() - L.find_first_of(".,"), 4u);  // three decimals
    // ',' reads as the decimal mark whatever the process locale.
    testkit::ReplaceText(w.EditWireDiameter, "0,9");
    testkit::Click(w.ButtonCompute);
    EXPECT_EQ(w.EditInd->Text(), L);
    EXPECT_TRUE(testkit::GrabToPng(&w, "loop_model").size() > 0);

    // The inductance hardly moves from the default mesh to the largest.
    testkit::ReplaceText(w.EditMeshLoop, "2000");
    testkit::Click(w.ButtonCompute);
    EXPECT_EQ(w.SegmentCount(), 2000);
    EXPECT_NEAR(ParseEngValue(w.EditInd->Text()), ParseEngValue(L), 0.01 * ParseEngValue(L));
    // Outside 1..2000 segments, as the label says: refused with a message
    // naming the field, the result kept.
    const struct {
        const char* n;
        const char* message;
    } refused[] = {{"0", kLoopMeshNumberError}, {"-3", kLoopMeshNumberError}, {"2001", kLoopMeshNumberTooLarge},
                   {"5000", kLoopMeshNumberTooLarge}};
    for (const auto& c : refused) {
        const std::string kept = w.EditInd->Text();
        testkit::ReplaceText(w.EditMeshLoop, c.n);
        ui.dialogs.AnswerMessage(IDOK);
        testkit::Click(w.ButtonCompute);
        EXPECT_EQ(ui.Messages().back(), c.message);
        EXPECT_EQ(w.EditInd->Text(), kept);
        EXPECT_EQ(w.LabelMeshLength->Caption(), "Mesh length (mm) =");
    }
    // Texts that are no numbers are refused naming their field.
    for (const char* text : {"", "nan", "abc"}) {
        testkit::ReplaceText(w.EditloopDiameter, text);
        ui.dialogs.AnswerMessage(IDOK);
        testkit::Click(w.ButtonCompute);
        EXPECT_NE(ui.Messages().back().find("\"Loop Diameter (mm)\""), std::string::npos) << text;
    }
    testkit::Click(w.ButtonUpdateL);
    EXPECT_FALSE(w.Visible());
}

// A long sweep shows its progress and stops at "Cancel": the previous sweep and
// its plot stay, and the buttons come back.
TEST_F(LoopCalcWindowTest, LongSweepCanBeCancelled) {
    testkit::Click(w.sbPlotParamAnalysis);
    ASSERT_EQ(w.Sweep().Np, 11);
    // A hundred self inductances with their images: far longer than one
    // progress interval.
    testkit::ReplaceText(w.EditParamNbPts, "100");
    testkit::SelectComboItem(w.ComboBoxParamOut, 0);
    testkit::ReplaceText(w.EditZcLoop1, "5");
    w.CheckBoxGnd->SetChecked(true);
    bool clicked = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (clicked || !w.sbCancel->Visible()) return;
        clicked = true;
        testkit::Click(w.sbCancel);
    });
    poll.start(5);
    testkit::Click(w.sbPlotParamAnalysis);
    poll.stop();
    ASSERT_TRUE(clicked);
    EXPECT_EQ(w.Sweep().Np, 11);
    EXPECT_EQ(w.Graph()->ReturnNbPtCourbesSource("Simu", 1), 11);
    EXPECT_EQ(w.StatusBarLoop->SimpleText(), "Sweep: cancelled.");
    EXPECT_FALSE(w.sbCancel->Visible());
    EXPECT_TRUE(w.sbPlotParamAnalysis->Enabled());
}

}  // namespace
