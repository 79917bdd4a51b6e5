// The eye diagram on what ngspice writes: a pulse clock and a data source of a
// fixed bit pattern through an RC low-pass, printed as the eye probe's columns,
// read, folded and measured, and shown in the eye diagram window.
#include "common/ngspice_run.h"
#include "common/test_folder.h"

#include "testkit/testkit.h"

#include "spice/run/simulation_command.h"
#include "spice/run/simulator_config.h"
#include "util/eng_number.h"
#include "viewers/D_EyeDiag.h"
#include "viewers/eye_model.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr const char* Ngspice = "/usr/bin/ngspice";
const std::string Bits = "0110100111001011010011100101101001110010";

// The circuit: 1 V bits of 10 ns on node 1 (rise and fall 0.2 ns, changing with
// the clock's rising edges), R1 C1 (1 ns) to node 4, the 100 MHz clock on node 5.
std::string EyeCircuit() {
    std::string pwl = "0 0";
    for (std::size_t b = 1; b < Bits.size(); ++b) {
        const double t = b * 10e-9;
        const int before = Bits[b - 1] - '0', now = Bits[b] - '0';
        pwl += " " + FloatToStrDot(t) + " " + std::to_string(before) + " " + FloatToStrDot(t + 0.2e-9) + " " +
               std::to_string(now);
    }
    if (Bits[0] == '1') pwl = "0 1" + pwl.substr(3);
    return "eye test\nVD 1 0 PWL(" + pwl + ")\nR1 1 4 1k\nC1 4 0 1p\nVC 5 0 PULSE(0 1 0 0.2n 0.2n 4.8n 10n)\n"
           ".tran 0.05n " + FloatToStrDot(Bits.size() * 10e-9) + " 0 0.05n\n.control\nset nobreak\nset width=512\n"
           "run\nprint v(4) v(5) > eye.txt\n.endc\n.end\n";
}

TEST(EyeNgspice, OpenEyeWithTheSourceSwing) {
    if (!FileExists(Ngspice)) GTEST_SKIP() << "ngspice is not installed";
    TestFolder folder("rudevi_eye_ngspice_", false);
    folder.Write("eye.cir", EyeCircuit());
    const std::string log = RunNgspiceBatch(folder.Path(), "eye.cir");
    const EyeSamples s = ReadEyeSamples(folder.Path() + "/eye.txt", {"4", "5", ""});
    ASSERT_TRUE(s.Found) << log;
    ASSERT_GT(s.Count(), 4000) << log;

    const EyeClock clk = ExtractEyeClock(s.Time, s.Clock);
    EXPECT_NEAR(clk.Period, 10e-9, 0.1e-9);
    EXPECT_NEAR(clk.Min, 0, 1e-6);
    EXPECT_NEAR(clk.Max, 1, 1e-6);
    const EyeFold fold = FoldEye(s.Time, s.Data, clk);
    EXPECT_GT(fold.Traces, 30);
    const EyeIndicators ind = ComputeEyeIndicators(fold.Points, clk.Period, FoldBounds(fold.Points), s.Time, s.Data);
    ASSERT_TRUE(ind.CrossingsFound);
    ASSERT_TRUE(ind.LevelsFound);
    EXPECT_NEAR(ind.Amplitude.Mean, 1.0, 0.05);  // the source's swing
    EXPECT_GT(ind.Height.Mean, 0.9);              // an open eye
    EXPECT_NEAR(ind.CrossLevel.Mean, 0.5, 0.1);
    EXPECT_GT(ind.Width.Mean, 0.8 * clk.Period);
    // An RC of 1 ns rises from 10 % to 90 % in about 2.2 ns.
    ASSERT_GT(ind.RiseTime.Count, 5);
    EXPECT_NEAR(ind.RiseTime.Mean, 2.2e-9, 0.3e-9);
    EXPECT_NEAR(ind.FallTime.Mean, 2.2e-9, 0.3e-9);
}

}  // namespace

namespace {

class EyeNgspiceWindow : public testkit::WindowTest {};

TEST_F(EyeNgspiceWindow, WindowShowsTheOpenEyeAndItsTable) {
    if (!FileExists(Ngspice)) GTEST_SKIP() << "ngspice is not installed";
    TestFolder folder("rudevi_eye_window_ngspice_", false);
    folder.Write("eye.cir", EyeCircuit());
    const std::string log = RunNgspiceBatch(folder.Path(), "eye.cir");
    ResetSimulationRun();
    SimSettings().SimulatorName = SimNgspice;
    TFormEyeDiag w;
    w.resize(1180, 713);
    w.Show();
    w.UpdateOptionsWithProbes(folder.Path() + "/eye.txt", {{"4", "5", "0"}});
    ASSERT_EQ(w.ComboBoxChooseSignal->Items().Count(), 1) << w.StatusEyeDiag->SimpleText() << log;
    testkit::Click(w.sbGenerateEye);
    ASSERT_TRUE(w.EyePresent()) << w.StatusEyeDiag->SimpleText();
    EXPECT_NE(w.StatusEyeDiag->SimpleText().find("Eye diagram extraction succeeded: "), std::string::npos);
    EXPECT_EQ(w.EditClk->Text(), "100.0");
    EXPECT_NEAR(ParseEngValue(w.StringGridSI->Cells(1, 3)), 1.0, 0.05);  // eye amplitude
    EXPECT_GT(ParseEngValue(w.StringGridSI->Cells(1, 4)), 0.9);          // eye height: open
    EXPECT_NE(w.StringGridSI->Cells(1, 5).find("UI)"), std::string::npos);
    const std::string png = testkit::GrabToPng(&w, "eye_diagram_window_rc_bits");
    ASSERT_FALSE(png.empty());
}

}  // namespace
