// The "Eye Diagram" window on the hand-written 101-sample listing: the refresh,
// "Eye" with its plot window, status and table, the saved folded eye, "Clear",
// a second enabled probe, and a file without the probe's signal.
#include "common/test_folder.h"
#include "testkit/testkit.h"

#include "schematic/tables.h"
#include "spice/run/simulation_command.h"
#include "spice/run/simulator_config.h"
#include "util/eng_number.h"
#include "util/file_io.h"
#include "viewers/D_EyeDiag.h"

namespace {

// 101 rows of 1 s: data v(4) toggling every 10 samples, clock v(5) every 5.
std::string ToggleListing() {
    std::string t = "  eye\n  Transient Analysis\n----\nIndex   time            v(4)            v(5)            \n----\n";
    for (int i = 0; i <= 100; ++i)
        t += std::to_string(i) + "\t" + std::to_string(i) + "\t" + std::to_string((i / 10) % 2) + "\t" +
             std::to_string((i / 5) % 2) + "\t\n";
    return t;
}

class EyeWindowTest : public testkit::WindowTest {
protected:
    void SetUp() override {
        ResetSimulationRun();
        SimSettings().SimulatorName = SimNgspice;
        w.resize(1180, 713);
        w.Show();
    }
    TestFolder folder{"rudevi_eye_window_"};
    TFormEyeDiag w;
};

TEST_F(EyeWindowTest, ListingCaseFoldedPlottedMeasuredSavedAndCleared) {
    const std::string txt = folder.Write("eye.txt", ToggleListing());
    w.UpdateOptionsWithProbes(txt, {{"4", "5", "0"}});
    EXPECT_EQ(w.StatusEyeDiag->SimpleText(), txt + " read. 1 signals found");
    ASSERT_EQ(w.ComboBoxChooseSignal->Items().Count(), 1);
    EXPECT_EQ(w.ComboBoxChooseSignal->Text(), "V(4)");
    EXPECT_EQ(w.Samples().Count(), 101);
    // No eye yet: the window -1 .. 1 on both axes.
    EXPECT_EQ(w.Frame().Xmin, -1);
    EXPECT_EQ(w.Frame().Ymax, 1);

    testkit::Click(w.sbGenerateEye);
    EXPECT_TRUE(w.EyePresent());
    EXPECT_EQ(w.Fold().Points.size(), 140u);
    EXPECT_EQ(w.EditClk->Text(), " 0.0");
    EXPECT_EQ(w.Frame().Xmin, -6);
    EXPECT_EQ(w.Frame().Xmax, 14);
    EXPECT_EQ(w.Frame().Ymin, 0);
    EXPECT_EQ(w.Frame().Ymax, 1);
    EXPECT_EQ(w.EditYmax->Text(), "1.00");
    EXPECT_EQ(w.EditXmin->Text(), FormatEngValue(-6, 2));
    // Square data: the crossings sit on samples of equal time only in the first
    // set, so the table either measures or says why, never with "nan".
    for (int r = 1; r < 12; ++r)
        for (int c = 1; c < 5; ++c) EXPECT_EQ(w.StringGridSI->Cells(c, r).find("nan"), std::string::npos);
    EXPECT_EQ(w.StringGridSI->Cells(0, 3), "Eye ampl.");

    ui.dialogs.AnswerFile(folder.Path() + "/folded.dat");
    testkit::Click(w.sbSave);
    const std::string saved = folder.Path() + "/folded.txt";
    ASSERT_TRUE(FileExists(saved));
    const std::string text = ReadTextFile(saved);
    EXPECT_EQ(text.substr(0, text.find('\n')), "Eye Diagram Extracted from: " + Sch().CurrentFileName);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 142);
    EXPECT_EQ(w.StatusEyeDiag->SimpleText(), "Eye diagram data saved in " + saved);
    // Saving again asks first; Cancel keeps the file.
    WriteTextFileAtomic(saved, "kept");
    ui.dialogs.AnswerFile(saved);
    ui.dialogs.AnswerMessage(IDCANCEL);
    testkit::Click(w.sbSave);
    EXPECT_EQ(ReadTextFile(saved), "kept");
    EXPECT_EQ(ui.Messages().back(), "This file already exist. Will you overwrite it?");

    testkit::Click(w.SpeedButtonClear);
    EXPECT_FALSE(w.EyePresent());
    EXPECT_EQ(w.StringGridSI->Cells(1, 1), "");
    EXPECT_EQ(w.Frame().Xmax, 14);  // the plot keeps the last eye's window
}

TEST_F(EyeWindowTest, SecondProbeReportedAndMissingSignalRefused) {
    const std::string txt = folder.Write("eye.txt", ToggleListing());
    w.UpdateOptionsWithProbes(txt, {{"4", "5", "0"}, {"7", "8", "0"}});
    EXPECT_EQ(w.Samples().Count(), 101);  // the first probe is used
    EXPECT_NE(w.StatusEyeDiag->SimpleText().find("only the first one is used"), std::string::npos);

    w.UpdateOptionsWithProbes(txt, {{"9", "5", "0"}});
    EXPECT_EQ(w.StatusEyeDiag->SimpleText(),
              txt + " is not a valid .txt file or does not contain results of eye diagram analysis.");
    EXPECT_EQ(w.ComboBoxChooseSignal->Items().Count(), 0);
    testkit::Click(w.sbGenerateEye);
    EXPECT_EQ(w.StatusEyeDiag->SimpleText(), "No eye diagram signals found. Extraction aborted !");
    EXPECT_FALSE(w.EyePresent());
}

// A file chosen with "..." that holds no result leaves the signal list, the
// samples, the eye and the file field together as they were, and says so.
TEST_F(EyeWindowTest, ChosenFileThatIsNoResultKeepsTheEyeAndItsSignal) {
    const std::string txt = folder.Write("eye.txt", ToggleListing());
    w.UpdateOptionsWithProbes(txt, {{"4", "5", "0"}});
    testkit::Click(w.sbGenerateEye);
    ASSERT_TRUE(w.EyePresent());
    const std::string kept = " The signal of " + txt + " and its eye are kept.";
    const struct {
        std::string file, status;
    } cases[] = {
        {folder.Write("notes.txt", "Bench notes\nnothing simulated\n"),
         folder.Path() + "/notes.txt is not a valid .txt file or does not contain results of eye diagram analysis." +
             kept},
        {folder.Path() + "/gone.txt", folder.Path() + "/gone.txt not found." + kept},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ui.dialogs.AnswerFile(c.file);
        testkit::Click(w.sbDataSimu);
        EXPECT_EQ(w.StatusEyeDiag->SimpleText(), c.status);
        EXPECT_EQ(w.EditDataSimu->Text(), txt);
        ASSERT_EQ(w.ComboBoxChooseSignal->Items().Count(), 1);
        EXPECT_EQ(w.ComboBoxChooseSignal->Text(), "V(4)");
        EXPECT_EQ(w.Samples().Count(), 101);
        EXPECT_TRUE(w.EyePresent());
    }
    testkit::GrabToPng(&w, "eye_window_kept_after_bad_file");
    testkit::Click(w.sbGenerateEye);
    EXPECT_EQ(w.Fold().Points.size(), 140u);
}

TEST_F(EyeWindowTest, AxisEditsLadderShiftAndZooms) {
    w.UpdateOptionsWithProbes(folder.Write("eye.txt", ToggleListing()), {{"4", "5", "0"}});
    testkit::Click(w.sbGenerateEye);
    ASSERT_EQ(w.Frame().Xmax, 14);

    // A lower bound above the upper one is refused and the old text comes back.
    w.EditXmax->SetText("1n");
    w.EditXmin->SetText("2n");
    testkit::PressKey(w.EditXmin, 13);
    EXPECT_EQ(w.EditXmin->Text(), "-6");
    EXPECT_EQ(w.StatusEyeDiag->SimpleText(), "Invalid time.");
    EXPECT_EQ(w.Frame().Xmin, -6);
    w.EditXmin->SetText("0");
    testkit::PressKey(w.EditXmin, 13);
    w.EditXmax->SetText("10");
    testkit::PressKey(w.EditXmax, 13);
    EXPECT_EQ(w.Frame().Xmin, 0);
    EXPECT_EQ(w.Frame().Xmax, 10);

    // The ladder moves the upper bound only: 15, 18, 21.6 from a range of 10.
    for (double expected : {15.0, 18.0, 21.6}) {
        testkit::Click(w.sbTimeLarge);
        EXPECT_NEAR(w.Frame().Xmax, expected, 1e-12);
    }
    EXPECT_EQ(w.Frame().Xmin, 0);
    testkit::Click(w.sbShiftRight);
    EXPECT_NEAR(w.Frame().Xmin, 0.2 * 21.6, 1e-12);

    // Zoom in x2 around a click stays on until its button is released.
    testkit::Click(w.sbzoomin);
    EXPECT_EQ(w.StatusEyeDiag->SimpleText(), "Zoom x2 - Click on the graph where you want to zoom x2.");
    const double rangeX = w.Frame().Xmax - w.Frame().Xmin;
    w.PaintBoxEyeDiagMouseDown(300, 300);
    w.PaintBoxEyeDiagMouseUp(300, 300);
    EXPECT_NEAR(w.Frame().Xmax - w.Frame().Xmin, rangeX / 2, 1e-9);
    w.PaintBoxEyeDiagMouseDown(300, 300);
    EXPECT_NEAR(w.Frame().Xmax - w.Frame().Xmin, rangeX / 4, 1e-9);
    testkit::Click(w.sbzoomin);
    EXPECT_EQ(w.StatusEyeDiag->SimpleText(), "");

    // A custom zoom to two corners, then Auto Fit.
    testkit::Click(w.sbZoomCustom);
    const Point2DType a = OwnCanvasPixelToData(w.Frame(), {100, 100});
    const Point2DType b = OwnCanvasPixelToData(w.Frame(), {400, 300});
    w.PaintBoxEyeDiagMouseDown(100, 100);
    EXPECT_EQ(w.StatusEyeDiag->SimpleText(), "First point selected. Wait for the second point.");
    for (int i = 0; i < 8; ++i) w.PaintBoxEyeDiagMouseMove(200 + i, 200);
    w.PaintBoxEyeDiagMouseDown(400, 300);
    EXPECT_EQ(w.StatusEyeDiag->SimpleText(), "Zoom custom done !");
    EXPECT_NEAR(w.Frame().Xmin, a.x, 1e-9);
    EXPECT_NEAR(w.Frame().Xmax, b.x, 1e-9);
    EXPECT_NEAR(w.Frame().Ymax, a.y, 1e-9);
    EXPECT_FALSE(w.sbZoomCustom->Down());
    w.PaintBoxEyeDiagMouseUp(400, 300);  // measures nothing after the zoom
    // A press and a diagonal release: the marks are drawn on the plot.
    w.PaintBoxEyeDiagMouseDown(200, 200);
    w.PaintBoxEyeDiagMouseUp(300, 260);
    testkit::Click(w.sbAutoFit);
    EXPECT_EQ(w.Frame().Xmin, -6);
    EXPECT_EQ(w.Frame().Xmax, 14);
    const std::string png = testkit::GrabToPng(&w, "eye_diagram_window_listing");
    EXPECT_FALSE(png.empty());
}

}  // namespace
