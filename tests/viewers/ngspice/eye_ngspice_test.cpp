// The eye diagram at the end of a real simulation: a schematic drawn from the
// symbol library (a fixed bit pattern from a PWL file through an RC low-pass, a
// pulse clock, the eye probe on the filtered data and the clock) is simulated
// with ngspice through the main window, and "Eye Diagram" opens the window on
// the table ngspice printed: the folded eye is open, with the source's swing.
#include "result_window_run.h"

#include "../../spice/rc_schematic.h"
#include "util/eng_number.h"
#include "util/file_io.h"
#include "viewers/D_EyeDiag.h"

#include <filesystem>

namespace {

// 40 bits of 10 ns, 0 V / 1 V, changing with the clock's rising edges.
const std::string Bits = "0110100111001011010011100101101001110010";

// The bits as the PWL file's points: each change takes 0.2 ns.
std::string BitPoints() {
    std::string text = "+ 0 " + std::string(1, Bits[0]) + "\n";
    for (std::size_t b = 1; b < Bits.size(); ++b) {
        if (Bits[b] == Bits[b - 1]) continue;
        const std::string t = std::to_string(b * 10);
        text += "+ " + t + "n " + Bits[b - 1] + "\n+ " + t + ".2n " + Bits[b] + "\n";
    }
    return text;
}

// The bench: the RC low-pass (1k, 1p: 1 ns against the 10 ns bit) fed by the
// bits, the 100 MHz clock V2, and the eye probe with its data pin on C1, its
// clock pin on V2 and its reference at ground. Saved with its PWL file as
// <dir>/EyeBench/Eye_Bench.SCH, the tables cleared again; returns the file.
std::string SaveEyeBench(const std::string& dir) {
    rc::DrawRcLowPass("1k", "1p", ".tran 0.05n 400n 0 0.05n");
    rc::MakePwlSource(1, "bits.pwl");
    const int c1 = 3;  // after V1 and R1
    const int eye = rc::Put(skEyeDiagram, 200, 0);
    Sch().Symbols[eye].Props[2] = "1";  // the probe enabled
    // The data: from C1's upper pin straight across to pin a.
    rc::Wire(rc::PinAt(c1, 1), rc::PinAt(eye, 1));
    // The clock V2 under the data line: its upper pin level with pin b, its
    // lower pin on ground; the probe's reference on ground below it.
    const int clock = rc::Put(skVoltageSource, 140, 10);
    rc::Wire(rc::PinAt(clock, 1), rc::PinAt(eye, 2));
    const IntPoint low = rc::PinAt(clock, 2), ref = rc::PinAt(eye, 3);
    rc::Wire(low, rc::PinAt(rc::Put(skGround, low.x - 5, low.y + 20), 1));
    rc::Wire(ref, rc::PinAt(rc::Put(skGround, ref.x - 5, ref.y + 25), 1));
    rc::MakePulseSource(clock, {"0", "1", "0", "0.2", "0.2", "4.8", "10"});
    const std::string folder = JoinPath(dir, "EyeBench");
    std::filesystem::create_directories(folder);
    WriteTextFileAtomic(JoinPath(folder, "bits.pwl"), BitPoints());
    const std::string schematic = JoinPath(folder, "Eye_Bench.SCH");
    WriteSchematicFile(schematic);
    ClearSchematic();
    return schematic;
}

using EyeWindowRun = ResultWindowRun;

TEST_F(EyeWindowRun, EyeDiagramShowsTheOpenEyeOfTheFilteredBits) {
    TFormEyeDiag eye;
    plat::Registry().Set("FormEyeDiag", &eye);

    ASSERT_NO_FATAL_FAILURE(OpenAndSimulate(SaveEyeBench(Dir())));
    ASSERT_TRUE(ui.Messages().empty()) << ui.Messages().front();
    const std::string folder = JoinPath(Dir(), "EyeBench");
    const std::string result = JoinPath(folder, "Eye_Bench.txt"), log = ReadTextFile(JoinPath(folder, "Eye_Bench.log"));
    ASSERT_TRUE(FileExists(result)) << log;

    QTimer poll;
    bool checked = false;
    WhenOpen(poll, eye, eye.sbClose, [&] {
        checked = true;
        // The window opens on the run's table with the probe's signal chosen.
        EXPECT_EQ(eye.EditDataSimu->Text(), result);
        ASSERT_EQ(eye.ComboBoxChooseSignal->Items().Count(), 1) << eye.StatusEyeDiag->SimpleText() << log;
        ASSERT_GT(eye.Samples().Count(), 4000);
        testkit::Click(eye.sbGenerateEye);
        ASSERT_TRUE(eye.EyePresent()) << eye.StatusEyeDiag->SimpleText();
        EXPECT_NE(eye.StatusEyeDiag->SimpleText().find("Eye diagram extraction succeeded: "), std::string::npos);
        // The clock as V2 gives it: 0 V / 1 V every 10 ns.
        EXPECT_NEAR(eye.Clock().Period, 10e-9, 0.1e-9);
        EXPECT_NEAR(eye.Clock().Min, 0, 1e-6);
        EXPECT_NEAR(eye.Clock().Max, 1, 1e-6);
        EXPECT_EQ(eye.EditClk->Text(), "100.0");
        EXPECT_GT(eye.Fold().Traces, 30);
        // An open eye with the source's 1 V swing, crossing half way.
        const EyeIndicators& ind = eye.Indicators();
        ASSERT_TRUE(ind.CrossingsFound);
        ASSERT_TRUE(ind.LevelsFound);
        EXPECT_NEAR(ind.Amplitude.Mean, 1.0, 0.05);
        EXPECT_GT(ind.Height.Mean, 0.9);
        EXPECT_NEAR(ind.CrossLevel.Mean, 0.5, 0.1);
        EXPECT_GT(ind.Width.Mean, 0.8 * eye.Clock().Period);
        // The RC of 1 ns rises from 10 % to 90 % in about 2.2 ns.
        ASSERT_GT(ind.RiseTime.Count, 5);
        EXPECT_NEAR(ind.RiseTime.Mean, 2.2e-9, 0.3e-9);
        EXPECT_NEAR(ind.FallTime.Mean, 2.2e-9, 0.3e-9);
        // The table shows them.
        EXPECT_NEAR(ParseEngValue(eye.StringGridSI->Cells(1, 3)), 1.0, 0.05);  // eye amplitude
        EXPECT_GT(ParseEngValue(eye.StringGridSI->Cells(1, 4)), 0.9);          // eye height
        EXPECT_NE(eye.StringGridSI->Cells(1, 5).find("UI)"), std::string::npos);
        EXPECT_FALSE(testkit::GrabToPng(&eye, "eye_diagram_window_ngspice_rc_bits").empty());
    });
    testkit::ClickMenuItem(frame().Item("mnuEyeDiag"));
    EXPECT_TRUE(checked);
    EXPECT_TRUE(ui.Messages().empty()) << ui.Messages().front();
}

}  // namespace
