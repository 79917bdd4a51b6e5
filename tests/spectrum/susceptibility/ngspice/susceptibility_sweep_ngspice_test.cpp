// A conducted-immunity sweep end to end: an RC input filter (1 kohm, 10 pF, a
// 50 ohm termination at its input) fed by an RFI source through a coupler,
// drawn from the symbol library; a reference run without interference, then a
// linear sweep over 5 frequencies through the simulation command, which starts
// ngspice as the main window does. The thresholds come from the result files
// that ngspice wrote, against a voltage limit and against a mask built around
// the reference.
#include "spectrum/susceptibility/D_FFTSusceptibility.h"
#include "spectrum/susceptibility/D_RFI.h"
#include "spectrum/susceptibility/mask_generation.h"
#include "spectrum/susceptibility/susceptibility_plan.h"
#include "spectrum/susceptibility/threshold_extraction.h"

#include "spectrum/rfi_bench.h"
#include "common/ngspice_run.h"
#include "common/test_folder.h"
#include "testkit/testkit.h"

#include "schematic/schematic_file.h"
#include "schematic/schematic_lifecycle.h"
#include "spice/D_EditNetlist.h"
#include "spice/run/simulation_command.h"
#include "spice/run/simulator_config.h"
#include "spice/run/spice_globals.h"
#include "platform/window_registry.h"
#include "util/eng_number.h"
#include "util/file_io.h"
#include "util/globals.h"

#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <complex>
#include <numbers>
#include <filesystem>

namespace {

class SusceptibilitySweep : public testkit::WindowTest {
protected:
    TestFolder dir{"rfi_sweep"};
    std::string bench;

    void SetUp() override {
        if (!FileExists(Ngspice)) GTEST_SKIP() << "ngspice is not installed";
        Util().StartDir = dir.Path();
        InitSchematicUnit();
        ResetSpiceGlobals();
        ResetSimulationRun();
        SimulationHooks().StartSimulator = LaunchSimulatorProcess;
        SimSettings() = {SimNgspice, "", "", Ngspice, lmBatch};
        bench = JoinPath(dir.Path(), "ImmunityBench");
        std::filesystem::create_directories(bench);
    }
    void TearDown() override { SimulationHooks() = SimulationCommandHooks{}; }

    // Waits (handling events) until the started simulator has ended and its end was judged.
    static bool WaitForTheEnd() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (SimulationRun().Running && std::chrono::steady_clock::now() < deadline) testkit::Pump(20);
        return !SimulationRun().Running;
    }

    void DrawBench() {
        DrawRfiBench(JoinPath(bench, "amp.sch"), ".tran 0.05n 0.5u");
        Spice().Options.Plot = false;  // no plot window in batch mode
    }

    // The threshold found at frequency f against a limit: the failure comes when
    // the output's envelope, the EMF A = 4 V/us x t through the source's 50 ohms,
    // the 50 ohm termination and the RC filter, has reached the limit, within a
    // period; the forward power is that of half the EMF A sin(2 pi f t) into
    // 50 ohms, averaged over the period around the failure.
    static void ExpectThreshold(const ThresholdLabels& labels, double power, double f, double limit) {
        SCOPED_TRACE(f);
        ASSERT_TRUE(labels.Failed);
        ASSERT_EQ(labels.Time.rfind("T=", 0), 0u);
        const double t = std::stod(labels.Time.substr(2)) * 1e-9, period = 1 / f;
        using C = std::complex<double>;
        const C zc = 1.0 / C(0, 2 * std::numbers::pi * f * 10e-12), zf = 1000.0 + zc;
        const C zin = 50.0 * zf / (50.0 + zf);
        const double gain = std::abs(zin / (50.0 + zin) * zc / zf);
        const double envelopeTime = limit / (gain * 4e6);
        EXPECT_GT(t, envelopeTime - 2e-9);
        EXPECT_LT(t, envelopeTime + period + 15e-9);
        double energy = 0;
        constexpr int steps = 4000;
        for (int j = 0; j < steps; ++j) {
            const double tau = t - period / 2 + (j + 0.5) * period / steps;
            const double emf = 4e6 * tau * std::sin(2 * std::numbers::pi * f * tau);
            energy += emf * emf / 200 * period / steps;
        }
        EXPECT_NEAR(WattToDbm(power), WattToDbm(energy / period), 0.05);
    }

    // The set-up window refreshed and shown with the plan of 10 to 210 MHz in 5
    // steps, the EMF ramping from 0 to 2 V over durationUs.
    static void TypePlan(TFormRFI& form, const std::string& durationUs) {
        form.UpdateOptions();
        form.Show();
        testkit::ReplaceText(form.EditFreqMin, "10");
        testkit::ReplaceText(form.EditFreqMax, "210");
        testkit::ReplaceText(form.EditFreqStep, "5");
        testkit::ReplaceText(form.EditAmplMin, "0");
        testkit::ReplaceText(form.EditAmplMax, "2");
        testkit::ReplaceText(form.EditDurationRfi, durationUs);
    }

    std::string Netlist() const { return TestFolder::Read(JoinPath(bench, "amp.cir")); }
};

TEST_F(SusceptibilitySweep, FiveFrequenciesGiveTheirResultFilesAndThresholds) {
    DrawBench();
    // The reference: the RFI source silent.
    RfiSetupInputs reference;
    reference.Mode = "Manual";
    reference.FreqRfi = "10";
    reference.V0 = "0";
    reference.V1 = "0";
    reference.Duration = "0.5";
    RfiSweepOutcome out = RunSusceptibilitySweep(reference);
    ASSERT_TRUE(out.Started) << Netlist();
    ASSERT_TRUE(WaitForTheEnd());
    EXPECT_TRUE(ui.Messages().empty()) << ui.Messages().front() << Netlist();
    EXPECT_EQ(out.ControlFile, "");
    const std::string referenceFile = JoinPath(bench, "amp.txt");
    std::vector<MaskPoint> ref;
    ASSERT_TRUE(ReadMaskReference(referenceFile, ref)) << Netlist();
    ASSERT_GT(ref.size(), 1000u);
    EXPECT_NEAR(ref.back().Time, 0.5e-6, 1e-12);
    for (const MaskPoint& p : ref) ASSERT_NEAR(p.Voltage, 0, 1e-6) << p.Time;
    MaskCurves mask;
    ASSERT_TRUE(BuildMask(ref, 10e-9, 1e-9, 0.12, mask));
    const std::string maskFile = JoinPath(bench, "mask.txt");
    WriteTextFileAtomic(maskFile, MaskFileText(referenceFile, ref, mask));

    // The sweep: 10, 60, 110, 160 and 210 MHz, the EMF ramping from 0 to 2 V in 0.5 us.
    RfiSetupInputs sweep;
    sweep.Mode = "Auto";
    sweep.FreqMin = "10";
    sweep.FreqMax = "210";
    sweep.FreqStep = "5";
    sweep.AmplMin = "0";
    sweep.AmplMax = "2";
    sweep.Duration = "0.5";
    out = RunSusceptibilitySweep(sweep);
    ASSERT_TRUE(out.Started) << Netlist();
    EXPECT_EQ(out.Message, "");
    const std::string ctl = JoinPath(bench, "RFIcontrol_amp.ctl");
    ASSERT_EQ(out.ControlFile, ctl);
    ASSERT_TRUE(WaitForTheEnd());
    EXPECT_TRUE(ui.Messages().empty()) << ui.Messages().front();
    std::string expected = "FreqNumber(5)\r\n";
    for (int i = 1; i <= 5; ++i)
        expected += "Freq(" + std::to_string(10 + 50 * (i - 1)) + "000000;" + bench + "/sweep_RFI_amp" +
                    std::to_string(i) + ".txt)\r\n";
    EXPECT_EQ(TestFolder::Read(ctl), expected);
    // Each file holds the watched voltage, the forward and the reflected power over 0.5 us.
    for (int i = 1; i <= 5; ++i) {
        const SimResult table = ReadNgspiceTable(JoinPath(bench, "sweep_RFI_amp" + std::to_string(i) + ".txt"));
        ASSERT_TRUE(table.Read()) << i << table.Message;
        ASSERT_EQ(table.NbSignals(), 3) << i;
        EXPECT_NEAR(table.Time.back(), 0.5e-6, 1e-12) << i;
    }

    // Against 0.2 V: the filter lets 10 and 60 MHz through, not the rest.
    RfiExtractionInputs limit;
    limit.UpperLimit = "0.2";
    limit.AfterTime = "10";
    const std::vector<ThresholdLabels> byLimit = AutoPowerExtraction(ctl, limit);
    ASSERT_EQ(byLimit.size(), 5u);
    EXPECT_EQ(Susceptibility().RfiResultsFound, 5);
    const std::vector<bool> failedByLimit = {true, true, false, false, false};
    for (std::size_t k = 0; k < 5; ++k) {
        EXPECT_EQ(byLimit[k].Failed, failedByLimit[k]) << k << " " << byLimit[k].Time;
        EXPECT_EQ(byLimit[k].Freq, "Frfi=" + std::to_string(10 + 50 * k) + " MHz");
    }
    const std::vector<double> fwd = Susceptibility().RfiFwdPower;
    for (std::size_t k = 0; k < 2; ++k) ExpectThreshold(byLimit[k], fwd[k], 10e6 + 50e6 * k, 0.2);
    for (std::size_t k = 2; k < 5; ++k) EXPECT_EQ(fwd[k], 10.0) << k;  // the power limit, 40 dBm
    // Plotted at the frequencies run.
    const ForwardPowerPlot plot = ForwardPowerPoints();
    ASSERT_EQ(plot.Points.size(), 5u);
    for (std::size_t k = 0; k < 5; ++k) {
        EXPECT_DOUBLE_EQ(plot.Points[k].freqMHz, 10 + 50.0 * k);
        EXPECT_EQ(plot.Points[k].value, fwd[k]);
    }

    // Against the mask of +-0.12 V around the silent reference: 110 MHz fails too,
    // and each threshold is lower than against 0.2 V.
    Susceptibility().FailCriterion = fcMaskFile;
    LoadMaskFile(maskFile);
    ASSERT_TRUE(Susceptibility().MaskLoaded);
    const std::vector<ThresholdLabels> byMask = AutoPowerExtraction(ctl, limit);
    ASSERT_EQ(byMask.size(), 5u);
    const std::vector<bool> failedByMask = {true, true, true, false, false};
    for (std::size_t k = 0; k < 5; ++k) EXPECT_EQ(byMask[k].Failed, failedByMask[k]) << k << " " << byMask[k].Time;
    const std::vector<double> fwdMask = Susceptibility().RfiFwdPower;
    for (std::size_t k = 0; k < 3; ++k) ExpectThreshold(byMask[k], fwdMask[k], 10e6 + 50e6 * k, 0.12);
    for (std::size_t k = 0; k < 2; ++k) EXPECT_LT(fwdMask[k], fwd[k]) << k;
}

// The same sweep from the set-up window: the window follows the run, counting
// the result files in the status line, and says how it ended; the thresholds
// then go to the spectrum through the FFT window's service.
TEST_F(SusceptibilitySweep, WindowFollowsTheSweepAndPlotsTheThresholds) {
    DrawBench();
    TFormRFI form;
    TypePlan(form, "0.5");
    testkit::Click(form.sbSpiceRfi);  // returns at the end of the run
    EXPECT_TRUE(ui.Messages().empty()) << ui.Messages().front();
    const std::string ctl = JoinPath(bench, "RFIcontrol_amp.ctl");
    EXPECT_EQ(form.EditSimuFile->Text(), ctl);
    std::vector<std::string> texts;
    for (const auto& [panel, text] : ui.status) texts.push_back(text);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Susceptibility simulation running: 0 of 5 result files written"),
              texts.end());
    EXPECT_EQ(texts.back(), "Susceptibility simulation completed: 5 of 5 result files written.");
    EXPECT_FALSE(form.sbCancel->isVisible());

    testkit::ReplaceText(form.EditVrfi, "0.2");
    testkit::Click(form.sbGetPower);
    EXPECT_EQ(ui.status.back().second, "5 frequency points found for immunity threshold extraction.");
    EXPECT_EQ(form.LabelFreq->Caption(), "Frfi=210 MHz");
    EXPECT_EQ(form.LabelTime->Caption(), "Limit not reached");
    ForwardPowerPlot plotted;
    form.AddForwardPower = [&plotted](const ForwardPowerPlot& p) { plotted = p; };
    testkit::Click(form.sbAddPower);
    ASSERT_EQ(plotted.Points.size(), 5u);
    EXPECT_LT(plotted.Points[0].value, 0.01);
    EXPECT_EQ(plotted.Points[4].freqMHz, 210);
    EXPECT_EQ(plotted.Points[4].value, 10.0);
    EXPECT_EQ(ui.status.back().second, plotted.Status);
    EXPECT_FALSE(testkit::GrabToPng(&form, "rfi_window_after_sweep").empty());

    // Through the FFT window itself: a row per frequency run, in watts; the
    // failing frequencies below the 40 dBm limit.
    TFormFFT fft;
    fft.resize(1200, 720);
    plat::Registry().Set("FormFFT", &fft);
    ConnectRfiToFFT(form);
    testkit::Click(form.sbAddPower);
    plat::Registry().Set("FormFFT", nullptr);
    EXPECT_EQ(fft.displayMode, modeDbm);
    EXPECT_TRUE(fft.isVisible());
    const std::vector<double> fwd = Susceptibility().RfiFwdPower;
    ASSERT_EQ(Spice().RfiFreqs.size(), 5u);
    ASSERT_EQ(fft.StringFFT->RowCount(), 6);
    int failing = 0;
    for (std::size_t k = 0; k < 5; ++k) {
        const int row = static_cast<int>(k) + 1;
        EXPECT_EQ(fft.StringFFT->Cells(0, row), std::to_string(10 + 50 * k)) << k;
        EXPECT_EQ(fft.StringFFT->Cells(1, row), FixedDot(fwd[k], 5, 3)) << k;
        failing += fwd[k] < 10.0;
    }
    EXPECT_GE(failing, 1);
    EXPECT_LT(fwd[0], 0.01);
    EXPECT_FALSE(testkit::GrabToPng(&fft, "fft_window_forward_power").empty());
}

TEST_F(SusceptibilitySweep, WindowCancelsARunningSweep) {
    DrawBench();
    TFormRFI form;
    TypePlan(form, "20");  // long enough to be stopped on the way
    QTimer cancel;
    QObject::connect(&cancel, &QTimer::timeout, [&form] {
        if (form.sbCancel->isVisible()) testkit::Click(form.sbCancel);
    });
    cancel.start(20);
    testkit::Click(form.sbSpiceRfi);
    cancel.stop();
    EXPECT_TRUE(ui.Messages().empty()) << ui.Messages().front();
    const std::string last = ui.status.back().second;
    EXPECT_EQ(last.rfind("Susceptibility simulation cancelled: ", 0), 0u) << last;
    EXPECT_NE(last.find(" of 5 result files written."), std::string::npos) << last;
    EXPECT_NE(last, "Susceptibility simulation cancelled: 5 of 5 result files written.");
    EXPECT_FALSE(form.sbCancel->isVisible());
    EXPECT_TRUE(form.sbSpiceRfi->isEnabled());
}

}  // namespace
