// The FFT window as the susceptibility tools and the netlist window use it: the
// main window's "Susceptibility analysis" (and the netlist window's button)
// showing the power display of the schematic's analysis; a manual extraction's
// waveform with the failure time marked; thresholds plotted in watts; the
// impedance mode chosen by the netlist window's refresh.
#include "spectrum/susceptibility/D_FFTSusceptibility.h"

#include "spectrum/rfi_bench.h"

#include "spectrum/fft/D_FFTTools.h"
#include "util/eng_number.h"
#include "common/test_folder.h"
#include "testkit/testkit.h"

#include "platform/command_table.h"
#include "platform/window_registry.h"
#include "schematic/schematic_lifecycle.h"
#include "schematic/symbol_kinds.h"
#include "schematic/tables.h"
#include "spectrum/D_Windows.h"
#include "spice/netlist/netlist_writer.h"
#include "spice/run/spice_globals.h"
#include "util/file_io.h"
#include "util/globals.h"

#include <QImage>

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace {

class FftSusceptibilityTest : public testkit::WindowTest {
protected:
    TestFolder dir{"fft_susceptibility"};
    TFormFFT fft;
    TFormRFI rfi;
    void SetUp() override {
        Util().StartDir = dir.Path();
        InitSchematicUnit();
        ResetSpiceGlobals();
        Susceptibility() = SusceptibilityState{};
        fft.resize(1200, 720);
        plat::Registry().Set("FormFFT", &fft);
        plat::Registry().Set("FormRFI", &rfi);
        ConnectRfiToFFT(rfi);
    }
    void TearDown() override {
        for (const char* name : {"FormFFT", "FormRFI", "FormSpice"}) plat::Registry().Set(name, nullptr);
        Susceptibility() = SusceptibilityState{};
    }
};

// The menu item and the netlist window's "Susceptibility" button: watts after a
// transient, dBm from an AC result; the set-up window only with an RFI source.
TEST_F(FftSusceptibilityTest, SusceptibilityAnalysisShowsThePowerDisplayOfTheAnalysis) {
    RegisterSpectrumWindows();
    const plat::Command* item = plat::Commands().Find("mnuSusceptibility");
    ASSERT_NE(item, nullptr);
    TFormSpice spice;
    plat::Registry().Set("FormSpice", &spice);
    ConnectSpiceToFFT(spice);
    ASSERT_TRUE(spice.sbDbm->isEnabled());
    struct Case {
        bool bench;
        std::uint8_t kind;
        FFTdisplayType mode;
        bool viaButton;
    } cases[] = {{true, 1, modeDbm, false}, {false, 2, modedBmAC, true}, {false, 0, modedBmAC, false}};
    for (const Case& c : cases) {
        ClearSchematic();
        if (c.bench) DrawRfiBench(JoinPath(dir.Path(), "amp.sch"), ".tran 0.05n 0.5u");
        Sch().AnalysisKind = c.kind;
        fft.Hide();
        if (c.viaButton)
            testkit::Click(spice.sbDbm);
        else
            item->action();
        EXPECT_EQ(fft.displayMode, c.mode) << int(c.kind);
        EXPECT_TRUE(fft.isVisible());
        EXPECT_EQ(fft.PageMode->ActivePage(), fft.TabDbm);
        EXPECT_NE(fft.Caption().find(", susceptibility of signal \"V(1)\""), std::string::npos) << fft.Caption();
        EXPECT_EQ(rfi.isVisible(), c.bench);
        // No sweep has run: the window says what it needs instead of "0 points".
        EXPECT_EQ(fft.StatusFFT->PanelText(1), "No susceptibility sweep result yet");
        EXPECT_TRUE(fft.LabelNoSweep->isVisibleTo(&fft));
        EXPECT_NE(fft.LabelNoSweep->Caption().find("\"Generate Spice\""), std::string::npos);
    }
    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&fft, "susceptibility_before_a_sweep").empty());
    // Another display takes the note away.
    fft.displayMode = modeZ;
    fft.UpdateOptions(0);
    EXPECT_FALSE(fft.LabelNoSweep->isVisibleTo(&fft));
}

// "Get Power" in manual mode on a result in which the watched voltage passes
// 0.5 V at 2.6 ns: the waveform mode over 1.2 x 2.6 ns and 1.2 x the limits,
// with the failure time marked in red. Without a result the window is still
// put in the waveform mode and shown.
TEST_F(FftSusceptibilityTest, ManualExtractionShowsTheWaveformWithTheFailureMarked) {
    DrawRfiBench(JoinPath(dir.Path(), "amp.sch"), ".tran 0.05n 0.5u");
    rfi.UpdateOptions();
    Spice().RfiSweepMode = "Manual";
    std::string listing = "  * amp\n  Transient Analysis\n-----\nIndex   time   v(4)   fwd   refl\n-----\n";
    for (int i = 0; i <= 50; ++i) {
        char line[160];
        std::snprintf(line, sizeof line, "%d\t%.6e\t%.6e\t%.6e\t%.6e\t\n", i, i * 1e-10, i <= 30 ? i / 50.0 : 0.6,
                      0.01, 0.001);
        listing += line;
    }
    dir.Write("amp.txt", listing);
    testkit::Click(rfi.sbMaskUp);
    testkit::ReplaceText(rfi.EditVrfi, "0.5");
    testkit::ReplaceText(rfi.EditVrfi2, "-0.4");
    testkit::ReplaceText(rfi.EditAfterTime, "0");
    testkit::ReplaceText(rfi.EditFreqRfi, "1000");
    testkit::Click(rfi.sbGetPower);
    ASSERT_EQ(rfi.LabelTime->Caption(), "T=2.60 ns");
    EXPECT_EQ(fft.displayMode, modeVofT);
    EXPECT_TRUE(fft.isVisible());
    EXPECT_TRUE(fft.CheckSimu->Checked());
    EXPECT_GT(fft.Data().pointsTempNumber, 40);
    EXPECT_NEAR(fft.View().timeMax, 1.2 * 2.6e-9, 1e-15);
    EXPECT_DOUBLE_EQ(fft.Scale().yMin, -1.2 * 0.4);
    EXPECT_DOUBLE_EQ(fft.Scale().yMax, 1.2 * 0.5);
    EXPECT_EQ(fft.EditYStop->Text(), "0.600");
    const QImage& image = fft.PlotImage();
    const int x = static_cast<int>(std::lround(2.6e-9 * image.width() / fft.View().timeMax));
    int red = 0;
    for (int y = 0; y < image.height(); ++y) red += image.pixelColor(x, y) == QColor(255, 0, 0);
    EXPECT_GT(red, image.height() / 4);
    EXPECT_FALSE(testkit::GrabToPng(&fft, "fft_susceptibility_waveform").empty());

    // A limit the waveform never reaches: the whole waveform, 0 to 0.6 V, with
    // the automatic fit's tenth of margin.
    testkit::ReplaceText(rfi.EditVrfi, "0.7");
    testkit::Click(rfi.sbGetPower);
    EXPECT_EQ(rfi.LabelTime->Caption(), "Limit not reached");
    EXPECT_NEAR(fft.Scale().yMin, -0.06, 1e-12);
    EXPECT_NEAR(fft.Scale().yMax, 0.66, 1e-12);

    std::filesystem::remove(JoinPath(dir.Path(), "amp.txt"));
    fft.displayMode = modeFFT;
    fft.Hide();
    testkit::Click(rfi.sbGetPower);
    EXPECT_EQ(fft.displayMode, modeVofT);
    EXPECT_TRUE(fft.isVisible());
    ASSERT_FALSE(ui.Messages().empty());
    EXPECT_EQ(ui.Messages().back(), "Simulation file \"amp.txt\" not found.");
}

// "Add Forward Power" after runs at 1, 3.16, 10 and 10.2 MHz (the last two
// within one line of the spectrum): each threshold at its own frequency on the
// page "Freq" and in the saved table, the status says what is shown (also after
// a refresh), and the frequency axis spans the curve.
TEST_F(FftSusceptibilityTest, ForwardPowerStaysAtTheFrequenciesRun) {
    Sch().CurrentFileName = JoinPath(dir.Path(), "amp.sch");
    Spice().RfiSweepMode = "Auto";
    Spice().RfiFreqs = {1e6, 3.16227766e6, 10e6, 10.2e6};
    Susceptibility().RfiFwdPower = {0.5, 0.25, 0.125, 0.07};
    Susceptibility().RfiResultsFound = 4;
    fft.Show();  // as opened, in its spectrum mode
    testkit::Click(rfi.sbAddPower);
    EXPECT_EQ(fft.displayMode, modeDbm);
    EXPECT_EQ(fft.PageControl->ActivePage(), fft.TabFreq);
    for (plat::TabSheet* t : {fft.TabFFT, fft.TabDbm, fft.TabPeaks}) EXPECT_FALSE(t->TabVisible());
    const char* freqs[] = {"1", "3.162278", "10", "10.2"};
    const char* watts[] = {"0.500", "0.250", "0.125", "0.070"};
    const auto expectTable = [&] {
        ASSERT_EQ(fft.StringFFT->RowCount(), 5);
        EXPECT_EQ(fft.StringFFT->Cells(1, 0), "Watt");
        EXPECT_EQ(fft.StringFFT->Cells(2, 0), "dBm");
        for (int row = 1; row <= 4; ++row) {
            EXPECT_EQ(fft.StringFFT->Cells(0, row), freqs[row - 1]) << row;
            EXPECT_EQ(fft.StringFFT->Cells(1, row), watts[row - 1]) << row;
        }
        EXPECT_EQ(fft.StringFFT->Cells(2, 1), "26.990");
        EXPECT_EQ(fft.StatusFFT->PanelText(1), "Forward power at threshold: 4 frequencies, 1 to 10.2 MHz");
        EXPECT_FALSE(fft.LabelNoSweep->isVisibleTo(&fft));
    };
    expectTable();
    // The axis: 1 and 10.2 MHz well inside the plot, apart from each other.
    EXPECT_FALSE(fft.Scale().linearX);
    EXPECT_FALSE(fft.sbLinX->Down());
    const int width = fft.PlotImage().width();
    EXPECT_GT(fft.Scale().FreqToPixel(1), width / 20);
    EXPECT_LT(fft.Scale().FreqToPixel(10.2), width - width / 20);
    EXPECT_GT(fft.Scale().FreqToPixel(10.2) - fft.Scale().FreqToPixel(10), 5);
    // Each threshold is drawn, marked at its own frequency and level.
    EXPECT_TRUE(fft.CheckSimu->Checked());
    const double mhz[] = {1, 3.16227766, 10, 10.2}, powers[] = {0.5, 0.25, 0.125, 0.07};
    for (int k = 0; k < 4; ++k) {
        const int x = fft.Scale().FreqToPixel(mhz[k]), y = fft.Scale().PlaneValueToPixel(false, powers[k]) + 1;
        EXPECT_EQ(fft.PlotImage().pixelColor(x, y), QColor(0, 0, 0)) << k;
    }
    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&fft, "fft_forward_power_at_the_frequencies_run").empty());

    // The saved table lists the frequencies run.
    const std::string saved = JoinPath(dir.Path(), "thresholds.tab");
    ui.dialogs.AnswerFile(saved, 3);
    testkit::Click(fft.Tools().sbSaveMeas);
    const std::string text = ReadTextFile(saved);
    for (const char* row : {"\n1000000\t26.9897", "\n3162277.66\t23.979", "\n10000000\t20.969", "\n10200000\t18.45"})
        EXPECT_NE(text.find(row), std::string::npos) << row << "\n" << text;

    // A refresh of the power display keeps the thresholds and says so.
    fft.UpdateOptions(0);
    expectTable();
}

// With a coupler, a horizontal drag on the waveform reads the incident wave at
// its end into the susceptibility window's labels; without one they stay.
TEST_F(FftSusceptibilityTest, TimeDragWithACouplerReadsTheIncidentWave) {
    fft.displayMode = modeVofT;
    fft.Show();
    FftData& d = fft.Data();
    d.pointNumber = 1000;
    for (std::size_t i = 0; i <= 1000; ++i) {
        d.points[i] = 1e-3 * static_cast<double>(i);
        d.points2[i] = 0.004;
    }
    fft.View().timeMin = 0;
    fft.View().timeMax = 100e-9;
    const int x = fft.PaintFFT->width() / 2;  // 50 ns: sample 500
    Susceptibility().CouplerPresent = false;
    rfi.LabelTime->SetCaption("before");
    fft.Tools().PaintFFTMouseDown(10, 100);
    fft.Tools().PaintFFTMouseUp(x, 102);
    EXPECT_EQ(rfi.LabelTime->Caption(), "before");
    Susceptibility().CouplerPresent = true;
    fft.Tools().PaintFFTMouseDown(10, 100);
    fft.Tools().PaintFFTMouseUp(x, 102);
    EXPECT_EQ(rfi.LabelTime->Caption(), "T=" + FixedDot(x * 100.0 / fft.PaintFFT->width(), 4, 2) + "ns");
    EXPECT_EQ(rfi.LabelVrfi->Caption(), "V=0.500 V");
    EXPECT_EQ(rfi.LabelPower->Caption(), "Pinc=0.021 dBm");
}

// The netlist window's refresh sets the impedance mode, without refreshing the
// FFT window, only when the schematic holds an impedance probe.
TEST_F(FftSusceptibilityTest, NetlistRefreshChoosesTheImpedanceModeForAnImpedanceProbe) {
    TFormSpice spice;
    ConnectSpiceToFFT(spice);
    for (bool probe : {false, true}) {
        ClearSchematic();
        Sch().CurrentFileName = JoinPath(dir.Path(), "z.sch");
        std::int32_t err = 0;
        AddSymbol("Z1", err);
        Sch().Symbols[Sch().SymbolCount].Kind = probe ? skImpedanceProbe : skResistor;
        fft.displayMode = modeFFT;
        const int draws = fft.DrawCount();
        spice.UpdateOptions(0);
        EXPECT_EQ(fft.displayMode, probe ? modeZ : modeFFT) << probe;
        EXPECT_EQ(fft.DrawCount(), draws);
    }
}

// The signals the FFT mode stores: the voltage probes the last netlist printed
// (at most two), one more with a coupler in the schematic.
TEST_F(FftSusceptibilityTest, SignalCountFollowsTheNetlistsProbesAndTheCoupler) {
    Sch().CurrentFileName = JoinPath(dir.Path(), "two.sch");
    std::string listing = "  * two\n  Transient Analysis\n-----\nIndex   time   v(1)   v(2)\n-----\n";
    for (int i = 0; i <= 400; ++i) {
        char line[120];
        std::snprintf(line, sizeof line, "%d\t%.6e\t%.6e\t%.6e\t\n", i, i * 1e-10, 0.25, 0.75);
        listing += line;
    }
    dir.Write("two.txt", listing);
    struct Case {
        int probes;
        bool coupler;
        bool second;
    } cases[] = {{0, false, false}, {1, false, false}, {2, false, true}, {3, false, true}, {1, true, true}};
    const NetlistResult kept = LastNetlistResult();
    for (const Case& c : cases) {
        NetlistResult r;
        r.ProbeCount = c.probes;
        KeepLastNetlistResult(r);
        Susceptibility().CouplerPresent = c.coupler;
        fft.CheckMemo->SetChecked(false);
        fft.displayMode = modeFFT;
        fft.UpdateOptions(0);
        EXPECT_GT(fft.Data().pointNumber, 0);
        EXPECT_EQ(fft.Data().point2Number > 0, c.second) << c.probes << c.coupler;
        EXPECT_EQ(fft.CheckMemo->Checked(), c.second) << c.probes << c.coupler;
        if (c.second) {
            EXPECT_EQ(fft.Data().points2[1], 0.75);
        }
    }
    KeepLastNetlistResult(kept);
}

}  // namespace
