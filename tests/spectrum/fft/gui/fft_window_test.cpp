// The "Fast Fourier Transform" window: opened by the main window's impedance
// command on an AC listing, and in the FFT mode with a pulse train, a limit line
// and marked harmonics, grabbed to a PNG; the mouse read-out over the retained
// picture; the button "FFT" from the waveform mode and in the other modes.
#include "common/test_folder.h"
#include "testkit/testkit.h"

#include "platform/command_table.h"
#include "platform/window_registry.h"
#include "schematic/tables.h"
#include "spectrum/fft/D_FFT.h"
#include "spectrum/D_Windows.h"
#include "util/eng_number.h"

#include <QImage>

#include <algorithm>

namespace {

// An AC print table as ngspice 39 writes it: the frequency one real word, the
// printed magnitude one word.
const std::string ZListing =
    "fft window test\nAC Analysis  Sun Dec 13 22:00:00  2026\n"
    "--------------------------------------------------------------------------------\n"
    "Index   frequency       mag(v(1)/i(vz))\n"
    "--------------------------------------------------------------------------------\n"
    "0\t1.220703e+06\t1.000000e+03\t\n1\t2.441406e+06\t5.000000e+02\t\n2\t1.000000e+07\t2.500000e+01\t\n";

// A transient print table of a 0/1 V square wave of a period (ns), rows every
// nanosecond over 2 us.
std::string SquareWave(int periodNs) {
    std::string t = "  square\n  Transient Analysis\n-----\nIndex   time   v(out)\n-----\n";
    for (int i = 0; i <= 2000; ++i)
        t += std::to_string(i) + "\t" + FloatToStrDot(i * 1e-9) + "\t" + (i % periodNs < periodNs / 2 ? "1" : "0") +
             "\t\n";
    return t;
}

// The frequency (MHz) of the highest bin of a plane.
double PeakFrequency(const FftData& d, int plane) {
    const auto& e = d.energy[plane];
    const auto top = std::max_element(e.begin() + 1, e.begin() + d.fftHalfSize + 1);
    return static_cast<double>(top - e.begin()) * d.freqBase;
}

class FftWindowTest : public testkit::WindowTest {
protected:
    void SetUp() override {
        w.resize(1200, 720);
        w.Show();
    }
    void TearDown() override {
        plat::Registry().Set("FormFFT", nullptr);
        plat::Registry().Unregister("FormFFT");
    }
    TestFolder folder{"rudevi_fft_window_"};
    TFormFFT w;
};

TEST_F(FftWindowTest, ImpedanceCommandOpensTheWindowInTheZMode) {
    folder.Write("rc.txt", ZListing);
    Sch().CurrentFileName = folder.Path() + "/rc.sch";
    RegisterSpectrumWindows();
    plat::Registry().Set("FormFFT", &w);
    const plat::Command* item = plat::Commands().Find("mnuImpedance");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->window, "FormFFT");
    ASSERT_NE(plat::Commands().Find("sbImpedance"), nullptr);
    plat::Registry().Open("FormFFT");

    EXPECT_EQ(w.displayMode, modeZ);
    EXPECT_EQ(w.Caption(), "Circuit rc.sch, Impedance Z(f)");
    EXPECT_EQ(w.StatusFFT->PanelText(0), "Impedance Z(f)");
    EXPECT_EQ(w.StatusFFT->PanelText(1), "Stored 8 points from \"" + folder.Path() + "/rc.txt\"");
    EXPECT_TRUE(w.TabZ->TabVisible());
    EXPECT_FALSE(w.TabFFT->TabVisible());
    const FftData& d = w.Data();
    EXPECT_EQ(d.energy[0][1], 1000);
    EXPECT_EQ(d.energy[0][2], 500);
    EXPECT_EQ(d.energy[0][8], 25);
    EXPECT_EQ(w.StringFFT->Cells(1, 0), "Ohm");
    EXPECT_EQ(w.StringFFT->Cells(1, 2), "500.000");
    EXPECT_EQ(w.OpenMeasure.FilterIndex, 5);
}

// A missing simulation file is reported and leaves the planes empty; "Add Meas."
// reads the file and kind the dialog gives into the measurement plane.
TEST_F(FftWindowTest, MissingSimulationFileThenAMeasurementFromTheDialog) {
    Sch().CurrentFileName = folder.Path() + "/rc.sch";
    w.displayMode = modeFFT;
    w.UpdateOptions(0);
    ASSERT_FALSE(ui.Messages().empty());
    EXPECT_EQ(ui.Messages().back(), "Simulation file \"rc.txt\" not found.");
    EXPECT_EQ(w.Data().pointNumber, 0);
    bool statusShown = false;
    for (const auto& [panel, text] : ui.status) statusShown |= text == "File \"" + folder.Path() + "/rc.txt\" not found...";
    EXPECT_TRUE(statusShown);

    const std::string measured = folder.Write("m.z", "h\nh\nh\n100e6 50\n");
    ui.dialogs.AnswerFile(measured, 2);
    testkit::Click(w.sbAddMeas);
    EXPECT_TRUE(w.CheckMeasure->Checked());
    EXPECT_EQ(w.Data().energy[1][82], 50);
    EXPECT_EQ(w.Data().activePlane, 1);
    EXPECT_EQ(w.ComboEnvelop->Items()[1], "Meas. m.z");
    EXPECT_EQ(w.ComboEnvelop->ItemIndex(), 1);
    EXPECT_EQ(w.StatusFFT->PanelText(1),
              "Loaded " + std::to_string(w.Data().measureNumber) + " points from \"" + measured + "\"");

    // In a power mode the file holds a forward and a reflected power; a new
    // measurement first clears the old one from its plane.
    w.displayMode = modeDbm;
    ui.dialogs.AnswerFile(folder.Write("p.z", "h\nh\nh\n200e6 7\n"), 2);
    testkit::Click(w.sbAddMeas);
    EXPECT_EQ(w.ComboEnvelop->Items()[1], "Meas. Fwd. p.z");
    EXPECT_EQ(w.ComboEnvelop->Items()[2], "Meas. Refl. p.z");
    EXPECT_EQ(w.Data().energy[1][82], NoBinValue);
}

// In the waveform mode "Add Meas." reads a measured ".tran" file whose numbers
// carry their units; a file that gives no sample is reported, not drawn empty.
TEST_F(FftWindowTest, MeasuredWaveformWithUnitLettersAndOneWithoutSamples) {
    w.displayMode = modeVofT;
    w.Data().displayMode = modeVofT;
    std::string rows;
    for (int i = 0; i <= 40; ++i) rows += FloatToStrDot(i * 0.1) + "s " + (i % 10 < 5 ? "1V" : "0V") + "\n";
    ui.dialogs.AnswerFile(folder.Write("scope.tran", "scope\n|t(ns) ch1 (V)\n" + rows), 7);
    testkit::Click(w.sbAddMeas);
    EXPECT_TRUE(ui.Messages().empty());
    ASSERT_NEAR(w.Data().point2Number, 41, 1);  // the last row falls on the sample clock or just before it
    EXPECT_EQ(w.Data().points2[0], 1);
    EXPECT_EQ(w.Data().points2[5], 0);

    ui.dialogs.AnswerFile(folder.Write("short.tran", "scope\n|t(ns) ch1 (V)\n0s 1V\n"), 7);
    testkit::Click(w.sbAddMeas);
    testkit::Pump();
    EXPECT_EQ(ui.Messages(), std::vector<std::string>{"No enough points in the input file to compute the FFT."});
    EXPECT_EQ(w.Data().point2Number, 0);
}

// A 10 MHz pulse train of 1 V and 30 % duty on a logarithmic frequency axis, the
// "(E5)" limit, its peaks above 10 mV and the harmonics of the first one marked.
TEST_F(FftWindowTest, SpectrumWithLimitAndHarmonicsIsDrawnOnceAndReadOutOverIt) {
    FftData& d = w.Data();
    w.displayMode = modeFFT;
    d.displayMode = modeFFT;
    for (int i = 0; i < 8192; ++i) d.points[i] = (i % 1000) < 300 ? 1.0 : 0.0;
    w.ComputeFFT(1, 0);
    w.sbLinX->SetDown(false);
    w.AxisSettings().linearX = false;
    w.AxisSettings().freqStart = 1;
    w.AxisSettings().freqStop = 5000;
    w.CheckSimu->SetChecked(true);
    w.CheckLimit->SetChecked(true);
    w.ComboLimit->SetText("(E5)");
    w.EditLimit->SetText("0.01");
    testkit::SelectTab(w.PageMode, w.TabPeaks->PageIndex());
    ASSERT_TRUE(w.CheckShowPeaks->Checked());
    ASSERT_EQ(w.StringPeaks->Cells(0, 1), "9.77");  // the fundamental, between bins 8 and 9
    w.StringPeaksClick(1);
    EXPECT_EQ(d.energyHarm[0][8], 1);
    EXPECT_GT(*std::max_element(d.energyHarm[0].begin(), d.energyHarm[0].end()), 5);

    const int drawn = w.DrawCount();
    const QImage before = w.PlotImage().copy();
    w.PaintFFTMouseMove(300, 200);
    w.PaintFFTMouseMove(310, 220);
    testkit::Pump(50);
    EXPECT_EQ(w.DrawCount(), drawn);  // the read-out draws over the retained picture
    EXPECT_EQ(w.PlotImage(), before);
    const std::string readOut = w.ReadOut();
    EXPECT_NE(readOut.find(" MHz, "), std::string::npos) << readOut;
    EXPECT_NEAR(std::stod(readOut), w.Scale().PixelToFreq(310), 0.1);

    // The red limit lines and the black curve with its filled maxima are in the picture.
    int red = 0, black = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x) {
            red += before.pixel(x, y) == qRgb(255, 0, 0);
            black += before.pixel(x, y) == qRgb(0, 0, 0);
        }
    EXPECT_GT(red, 500);
    EXPECT_GT(black, 3000);
    const std::string png = testkit::GrabToPng(&w, "fft_window_spectrum");
    EXPECT_FALSE(png.empty());
}

// The waveform mode (as a threshold extraction leaves it) with a measured
// waveform: "FFT" turns to the spectrum of the simulation; the measured
// waveform stays, its spectrum made again on the simulation's frequency step.
TEST_F(FftWindowTest, FftButtonTurnsTheWaveformIntoItsSpectrumKeepingTheMeasurement) {
    folder.Write("rc.txt", SquareWave(100));
    Sch().CurrentFileName = folder.Path() + "/rc.sch";
    w.displayMode = modeVofT;
    w.UpdateOptions(0);
    ASSERT_GT(w.Data().pointsTempNumber, 1000);
    std::string rows;
    for (int i = 0; i <= 300; ++i) rows += std::to_string(i) + "s " + (i % 50 < 25 ? "1V" : "-1V") + "\n";
    ui.dialogs.AnswerFile(folder.Write("scope.tran", "scope\n|t(ns) ch1 (V)\n" + rows), 7);
    testkit::Click(w.sbAddMeas);
    ASSERT_TRUE(w.measureIsWaveform);
    const FftData& d = w.Data();
    const std::vector<double> measured(d.points2.begin(), d.points2.begin() + d.point2Number);
    ASSERT_GT(measured.size(), 2900u);
    ASSERT_TRUE(w.sbFFT->Visible() && w.sbFFT->Enabled());

    testkit::Click(w.sbFFT);
    EXPECT_EQ(w.displayMode, modeFFT);
    EXPECT_EQ(d.displayMode, modeFFT);
    EXPECT_NE(w.Caption().find("Circuit rc.sch, FFT of signal "), std::string::npos) << w.Caption();
    EXPECT_TRUE(w.TabFFT->TabVisible());
    EXPECT_FALSE(w.sbFFT->Visible());
    EXPECT_TRUE(w.sbVofT->Visible());
    EXPECT_EQ(std::vector<double>(d.points2.begin(), d.points2.begin() + d.point2Number), measured);
    EXPECT_TRUE(w.CheckMeasure->Checked());
    // The measured 20 MHz square wave of +-1 V, 300 ns long: its spectrum was sized for
    // 3000 samples, and is at 20 MHz on the simulation's frequency step too.
    EXPECT_NEAR(PeakFrequency(d, 1), 20, 1);
    EXPECT_EQ(w.PageControl->ActivePage(), w.TabParameters);
    EXPECT_EQ(w.PageMode->ActivePage(), w.TabFFT);
    // The simulated 10 MHz square wave, sampled every 0.1 ns after the skip.
    EXPECT_GT(d.pointNumber, 10000);
    EXPECT_NEAR(PeakFrequency(d, 0), 10, d.freqBase);
    EXPECT_NE(w.StatusFFT->PanelText(1).find("Stored "), std::string::npos);
    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&w, "fft_window_after_fft_button").empty());
}

// In the other modes "FFT" reads the file again: the impedance mode stores the
// new magnitudes, the spectrum mode transforms the new samples.
TEST_F(FftWindowTest, FftButtonInTheOtherModesReloadsTheFileAndRecomputes) {
    Sch().CurrentFileName = folder.Path() + "/rc.sch";
    folder.Write("rc.txt", ZListing);
    w.displayMode = modeZ;
    w.UpdateOptions(0);
    EXPECT_EQ(w.Data().energy[0][1], 1000);
    std::string doubled = ZListing;
    doubled.replace(doubled.find("1.000000e+03"), 12, "2.000000e+03");
    folder.Write("rc.txt", doubled);
    w.sbFFTClick();
    EXPECT_EQ(w.displayMode, modeZ);
    EXPECT_EQ(w.Data().energy[0][1], 2000);
    EXPECT_EQ(w.StringFFT->Cells(1, 1), "2000.000");

    folder.Write("rc.txt", SquareWave(100));
    w.displayMode = modeFFT;
    w.UpdateOptions(0);
    EXPECT_NEAR(PeakFrequency(w.Data(), 0), 10, w.Data().freqBase);
    folder.Write("rc.txt", SquareWave(50));
    w.sbFFTClick();
    EXPECT_NEAR(PeakFrequency(w.Data(), 0), 20, w.Data().freqBase);
}

}  // namespace
