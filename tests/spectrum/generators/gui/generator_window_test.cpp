// The "Signal Generator" window: the equation of the refresh, a triangle
// generated, plotted and saved as the exact 4-line PWL file, the equation errors
// (a long equation reported whole), the relabelling of the operations, and the
// plot and point table kept over a second refresh. Grabbed to a PNG.
#include "common/test_folder.h"
#include "spectrum/triangle_pwl.h"
#include "testkit/testkit.h"

#include "plot/Graph2D.h"
#include "spectrum/generators/D_Generator.h"
#include "util/file_io.h"
#include "util/random.h"

namespace {

class GeneratorWindowTest : public testkit::WindowTest {
protected:
    void SetUp() override {
        w.SeedRandom = [] { SetRandomSeed(1); };
        w.Show();
        w.UpdateOptions();
    }
    void Select(int op) {
        w.ListOperator->SetItemIndex(op);
        w.ListOperatorClick();
    }
    TestFolder folder{"rudevi_generator_window_"};
    TFormGenerator w;
};

TEST_F(GeneratorWindowTest, TriangleGeneratedPlottedAndSaved) {
    EXPECT_EQ(w.ComboEquation->Text(), "1.0000*sin(2*pi*100.0000*1e6*t)");
    EXPECT_TRUE(w.ParamsValid);
    EXPECT_EQ(w.LabelT->Caption(), "Offset (V) :");
    Select(10);
    w.EditSample->SetText("16");
    EXPECT_EQ(w.ComboEquation->Text(), "1.0000*triangle(100.0000*1e6*t)");
    w.sbComputeClick();
    EXPECT_EQ(w.LabelDone->Caption(), "PWL signal generated (16 points).");
    EXPECT_FALSE(w.LabelError->isVisibleTo(&w));
    Graph2D& g = *w.GeneratorPlot();
    ASSERT_EQ(g.ReturnNbPtCourbesSource("Simu", 1), 17);
    EXPECT_NEAR(g.ReturnPointSource("Simu", 1, 6).y, 1.0, 1e-12);
    EXPECT_DOUBLE_EQ(g.ReturnPointSource("Simu", 1, 6).x, 5e-9);

    const std::string path = JoinPath(folder.Path(), "tri.txt");
    ui.dialogs.AnswerFile(path);
    w.SpeedButton2Click();
    EXPECT_EQ(ReadTextFile(path),
              TrianglePwlFile);
    EXPECT_EQ(w.LabelDone->Caption(), "Saved 16 points in \"" + path + "\"");
    EXPECT_EQ(w.EditFilename->Text(), path);
    ASSERT_FALSE(ui.dialogs.shown.empty());
    EXPECT_EQ(ui.dialogs.shown.back().request.filter, "Text File (*.txt)|*.txt|All files (*.*)|*.*");

    // A sine of 100 MHz sampled from its equation, for the picture.
    Select(0);
    w.EditSample->SetText("200");
    w.EditStep->SetText("0.1");
    w.sbComputeClick();
    ASSERT_EQ(g.ReturnNbPtCourbesSource("Simu", 1), 201);
    EXPECT_NEAR(g.ReturnPointSource("Simu", 1, 26).y, 1.0, 1e-9);  // t = 2.5 ns
    testkit::Pump();
    const std::string png = testkit::GrabToPng(&w, "generator_window");
    EXPECT_FALSE(png.empty());
}

TEST_F(GeneratorWindowTest, EquationErrorsStopTheRun) {
    const struct {
        std::string equation, message;
    } cases[] = {
        {"t^2", "Unknow character"},
        {"(t", "Incorrect parenthesis"},
        {"0.1*logic(0.01)", "Function or variable \"LOGIC\" unknown."},
        {"1" + std::string(140, '0'), "equation too long"},
    };
    for (const auto& c : cases) {
        w.ComboEquation->SetText(c.equation);
        w.sbComputeClick();
        EXPECT_EQ(w.LabelError->Caption(), c.message) << c.equation;
        EXPECT_TRUE(w.LabelError->isVisibleTo(&w));
        // The field keeps the whole text.
        EXPECT_EQ(w.ComboEquation->Text(), c.equation);
    }
    EXPECT_EQ(w.GeneratorPlot()->ReturnNbCourbesSource("Simu"), 0);  // nothing plotted
    // A field the equation was written from, refused while typed.
    w.EditFreq->SetText("abc");
    EXPECT_EQ(w.LabelError->Caption(), "Erroneous frequency value.");
    w.sbComputeClick();
    EXPECT_EQ(w.LabelError->Caption(), "Invalid Parameters");
}

// "Generate PWL" with a field that does not read, a count or step of 0, a
// generator frequency of 0 or a bit stream of no bit or too many: the error line
// names the field, nothing claims success, the samples and the plot stay, and
// valid fields generate again.
TEST_F(GeneratorWindowTest, RefusedFieldsNameTheFieldAndKeepTheSignal) {
    const struct {
        int op;
        plat::Edit* TFormGenerator::*field;
        const char* text;
        const char* says;
    } cases[] = {
        {9, &TFormGenerator::EditStep, "", "The field \"Step (ns)\" is empty: give it a number."},
        {0, &TFormGenerator::EditStep, "nan", "The field \"Step (ns)\" needs a number: \"nan\" is not one."},
        {0, &TFormGenerator::EditStep, "0", "The field \"Step (ns)\" needs a number above 0: \"0\" is not one."},
        {0, &TFormGenerator::EditSample, "1e999", "The field \"Samples\" holds \"1e999\", which is too large a number."},
        {0, &TFormGenerator::EditSample, "00", "The field \"Samples\" needs a whole number of 1 or more: \"00\" is not one."},
        {10, &TFormGenerator::EditFreq, "", "The field \"Frequency (MHz)\" is empty: give it a number."},
        {10, &TFormGenerator::EditFreq, "0", "The field \"Frequency (MHz)\" needs a number above 0: \"0\" is not one."},
        {12, &TFormGenerator::EditAmpl, "abc", "The field \"Amplitude (V)\" needs a number: \"abc\" is not one."},
        {14, &TFormGenerator::EditT, "inf", "The field \"T (ns)\" needs a number: \"inf\" is not one."},
        {11, &TFormGenerator::EditModIndex, "0", "The field \"Chirp duration (µs)\" needs a number above 0: \"0\" is not one."},
        {13, &TFormGenerator::EditFMod, "-1", "The field \"Modulating freq. (MHz)\" needs a number of 0 or more: \"-1\" is not one."},
        {9, &TFormGenerator::EditSample, "4", "\"Samples\" x \"Step (ns)\" x \"Frequency (MHz)\" gives 0 bits, not 1 to 1000."},
        {9, &TFormGenerator::EditSample, "50000", "\"Samples\" x \"Step (ns)\" x \"Frequency (MHz)\" gives 5000 bits, not 1 to 1000."},
    };
    const std::string after = " No PWL signal is generated.";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        Select(c.op);
        w.EditSample->SetText("16");
        w.sbComputeClick();
        ASSERT_EQ(w.LabelDone->Caption(), "PWL signal generated (16 points).");
        ASSERT_TRUE(w.LabelDone->isVisibleTo(&w));
        const Point2DType last = w.Signal().Points[16];
        plat::Edit* field = w.*c.field;
        const std::string kept = field->Text();
        field->SetText(c.text);
        w.sbComputeClick();
        EXPECT_EQ(w.LabelError->Caption(), c.says + after);
        EXPECT_TRUE(w.LabelError->isVisibleTo(&w));
        EXPECT_FALSE(w.LabelDone->isVisibleTo(&w));
        EXPECT_EQ(w.Signal().SampleCount, 16);
        EXPECT_EQ(w.Signal().Points[16].x, last.x);
        EXPECT_EQ(w.GeneratorPlot()->ReturnNbPtCourbesSource("Simu", 1), 17);
        if (c.op == 9) {
            testkit::Pump();
            EXPECT_FALSE(testkit::GrabToPng(&w, std::string("generator_window_refused_") + (*c.text ? "bits" : "step"))
                             .empty());
        }
        field->SetText(kept);
    }
    // Valid fields generate again, and the result line says so.
    w.EditSample->SetText("32");
    w.sbComputeClick();
    EXPECT_EQ(w.LabelDone->Caption(), "PWL signal generated (32 points).");
    EXPECT_FALSE(w.LabelError->isVisibleTo(&w));
    EXPECT_EQ(w.GeneratorPlot()->ReturnNbPtCourbesSource("Simu", 1), 33);
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(GeneratorWindowTest, OperationsRelabelTheFields) {
    Select(3);
    EXPECT_EQ(w.LabelT->Caption(), "T (ns) :");
    EXPECT_EQ(w.EditT->Text(), "100");
    Select(0);  // T keeps "100": the sine gets an offset of 100
    EXPECT_EQ(w.ComboEquation->Text(), "1.0000*sin(2*pi*100.0000*1e6*t)+100.0000");
    Select(9);
    EXPECT_EQ(w.LabelT->Caption(), "Low amplitude (V) :");
    EXPECT_EQ(w.LabelAmpl->Caption(), "High amplitude (V) :");
    EXPECT_EQ(w.ComboEquation->Text(), "01101010");
    Select(11);
    EXPECT_TRUE(w.GroupParamsFM->isVisibleTo(&w));
    EXPECT_FALSE(w.ComboBoxModulant->isVisibleTo(&w));
    EXPECT_EQ(w.Label2->Caption(), "Chirp rate (Hz/µs):");
    EXPECT_EQ(w.EditFMod->Text(), "100");
    Select(13);
    EXPECT_TRUE(w.ComboBoxModulant->isVisibleTo(&w));
    EXPECT_EQ(w.EditModIndex->Text(), "1");
}

TEST_F(GeneratorWindowTest, SecondRefreshReusesThePlotAndThePoints) {
    w.sbComputeClick();
    const Graph2D* plot = w.GeneratorPlot();
    const Point2DType* points = w.Signal().Points.data();
    w.UpdateOptions();
    w.sbComputeClick();
    EXPECT_EQ(w.GeneratorPlot(), plot);
    EXPECT_EQ(w.Signal().Points.data(), points);
    EXPECT_EQ(w.GeneratorPlot()->ReturnNbPtCourbesSource("Simu", 1), 1001);
    // Close releases the plot; the next refresh makes one again.
    w.sbCloseClick();
    EXPECT_EQ(w.GeneratorPlot(), nullptr);
    w.UpdateOptions();
    EXPECT_NE(w.GeneratorPlot(), nullptr);
}

}  // namespace
