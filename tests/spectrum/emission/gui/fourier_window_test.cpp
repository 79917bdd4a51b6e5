// The "Emission vs. Frequency" window on a print table written by the test: the
// created window's limit lists, the refresh's spectra, the volts/dBuV switch with
// the limit drawn again in the unit on display, memorised and removed curves,
// the limit list typed into, and the buffers held from a refresh to the close;
// receiver curves with the UNCAL warning and a cancelled sweep, spectra saved by
// "Save Simu" read back through "Add Meas", and measured waveforms whose curve
// records follow the plot after "Remove".
#include "common/test_folder.h"
#include "testkit/testkit.h"

#include "plot/Graph2D.h"
#include "schematic/tables.h"
#include "spectrum/emission/D_Fourier.h"
#include "spice/run/simulator_config.h"
#include "util/eng_number.h"
#include "viewers/D_DDP.h"

#include "util/file_io.h"

#include <QMetaObject>

#include <cmath>
#include <functional>

namespace {

// 1030 samples at 1 ns: v(a) a 1 V sine of 8 periods per 1024 samples (on a
// bin of the 1024-point FFT), and the current probe x1 at a tenth of it.
std::string SineTable() {
    std::string text = "  sine\n  Transient Analysis\n----\nIndex   time            v(a)    vcurrx1#branch\n----\n";
    for (int i = 0; i < 1030; ++i) {
        const double v = std::sin(2 * M_PI * 8 * i / 1024.0);
        text += std::to_string(i) + "\t" + FloatToStrDot(i * 1e-9) + "\t" + FloatToStrDot(v) + "\t" +
                FloatToStrDot(v / 10) + "\t\n";
    }
    return text;
}

class FourierWindowTest : public testkit::WindowTest {
protected:
    void SetUp() override {
        w.resize(1035, 662);
        w.Show();
        SimSettings().SimulatorName = SimNgspice;
        Sch().CurrentFileName = JoinPath(folder.Path(), "bench.sch");
    }
    void TearDown() override { SetDecimalSeparator('.'); }
    // Writes the table where the window looks for the schematic's result.
    void WriteResult() { folder.Write("bench.txt", SineTable()); }
    double Level(const char* family, int curve, int point) {
        return w.EmissionGraph().ReturnPointSource(family, curve, point).y;
    }
    int Points(const char* family, int curve) { return w.EmissionGraph().ReturnNbPtCourbesSource(family, curve); }
    std::string Panel0() { return w.StatusFourier->PanelText(0); }
    TestFolder folder{"rudevi_fourier_window_"};
    TFormFourier w;
};

TEST_F(FourierWindowTest, CreatedAndRefreshedWithoutAResult) {
    EXPECT_EQ(w.Caption(), "Emission vs. Frequency");
    EXPECT_EQ(w.ComboLimit->Text(), "IEC61967-4 - 1 ohm (BISS)");
    EXPECT_EQ(w.ComboLimit->Items().Count(), 8);
    EXPECT_EQ(w.ComboLimitCat->Text(), "Global-Class I");
    EXPECT_EQ(w.ComboLimitCat->Items().Count(), 6);
    EXPECT_FALSE(w.CheckLimit->Checked());
    EXPECT_EQ(w.EmissionGraph().ReturnNbCourbesSource("Gab"), 0);

    // Without the schematic's result the window says why it shows nothing.
    w.UpdateOptions();
    EXPECT_EQ(w.StatusFourier->PanelText(0), "The result file \"" + JoinPath(folder.Path(), "bench.txt") +
                                                 "\" does not exist. Run the simulation first.");
    EXPECT_EQ(w.StatusFourier->PanelText(1), "FFT mode.");
    EXPECT_EQ(w.EmissionGraph().ReturnNbCourbesSource("Simu"), 0);
    EXPECT_EQ(w.ComboBoxChooseReso->Items().Count(), 12);
    EXPECT_EQ(w.ComboBoxChooseReso->Text(), "262144");
    EXPECT_FALSE(w.Store().SimuLoaded);
    EXPECT_TRUE(w.sbSaveSimu->isEnabled());
    EXPECT_TRUE(w.sbAddMeas->isEnabled());
    EXPECT_TRUE(w.sbReceiver->isEnabled());
    EXPECT_FALSE(w.sbCancelReceiver->isVisible());
    // The receiver tells what its detector reads.
    EXPECT_EQ(w.sbReceiver->Hint(),
              "Peak of the envelope of the filtered signal (not a CISPR quasi-peak or average detector)");
    testkit::Click(w.sbAddSimu);
    EXPECT_EQ(w.StatusFourier->PanelText(0), "No simulation data have been loaded !");
}

TEST_F(FourierWindowTest, RefreshDrawsEverySignalAndTheUnitSwitchRedrawsTheLimit) {
    WriteResult();
    SetDecimalSeparator(',');
    w.UpdateOptions();
    const std::string file = JoinPath(folder.Path(), "bench.txt");
    ASSERT_TRUE(w.Store().SimuLoaded);
    ASSERT_EQ(w.SimuCurves().size(), 2u);
    // The last curve's transform is reported, its numbers with '.'.
    const std::string done = w.StatusFourier->PanelText(0);
    EXPECT_EQ(done.rfind("FFT done on 1024 points. Fmin = ", 0), 0u) << done;
    for (std::size_t c = done.find(','); c != std::string::npos; c = done.find(',', c + 1))
        EXPECT_EQ(done[c + 1], ' ') << done;
    EXPECT_NE(done.find("kHz, Fmax = 500.000MHz"), std::string::npos) << done;
    EXPECT_EQ(w.EditRecFMin->Text().find(','), std::string::npos);
    EXPECT_EQ(w.ComboBoxChooseReso->Text(), "1024");
    EXPECT_EQ(w.ComboBoxChooseSignal->ItemIndex(), 0);
    EXPECT_EQ(w.EmissionGraph().LabelYAxis, "Voltage & Current (dBuV & dB\u00B5A)");
    const char* rows[2][5] = {{"v(a)", "Simu", "yes", "no", "0x00FF"}, {"x1", "Simu", "yes", "no", "0x8000"}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 5; ++c) EXPECT_EQ(w.StringGridDisplay->Cells(c, r + 1), rows[r][c]) << r << "," << c;
    EXPECT_EQ(w.EmissionGraph().ReturnNbPtCourbesSource("Simu", 1), 511);
    SetDecimalSeparator('.');

    // Blackman gives the sine its level times 0.42 x 2.51; the rectangular
    // window the level itself: 120 dBuV and 100 dBuA at point 8.
    EXPECT_NEAR(Level("Simu", 1, 8), 120 + 20 * std::log10(0.42 * 2.51), 0.01);
    testkit::SelectComboItem(w.ComboWindow, 2);
    EXPECT_NEAR(Level("Simu", 1, 8), 120, 1e-6);
    EXPECT_NEAR(Level("Simu", 2, 8), 100, 1e-6);
    EXPECT_EQ(w.StatusFourier->PanelText(1), "FFT mode");
    // The data grid, written when its page is shown.
    testkit::SelectTab(w.PageControl, 3);
    EXPECT_EQ(w.StringSimuData->RowCount(), 512);
    EXPECT_EQ(w.StringSimuData->Cells(1, 0), "v(a)(dB\u00B5V)");
    EXPECT_EQ(w.StringSimuData->Cells(2, 0), "x1 (dB\u00B5A)");
    EXPECT_EQ(w.StringSimuData->Cells(0, 8), FormatEngValue(w.EmissionGraph().ReturnPointSource("Simu", 1, 8).x, 3));
    EXPECT_EQ(w.StringSimuData->Cells(1, 8), FormatEngValue(Level("Simu", 1, 8), 3));

    // The CISPR 25 class 3 limit, then volts: spectra and limit change unit together.
    w.ComboLimit->UserSelect(5);
    w.ComboLimitCat->UserSelect(2);
    testkit::Click(w.CheckLimit);
    ASSERT_EQ(w.EmissionGraph().ReturnNbPtCourbesSource("Gab", 1), 10);
    EXPECT_EQ(w.EmissionGraph().CourbesGabaritProperties(1).Name, "Class 3");
    EXPECT_EQ(w.LabelUnitLimit->Caption(), "Unit: dBuV");
    EXPECT_EQ(w.LabelReceiverLimit->Caption(), "Peak detector (9/120 kHz)");
    testkit::Click(w.sbdB);
    EXPECT_FALSE(w.DecibelMode);
    EXPECT_NEAR(Level("Simu", 1, 8), 1.0, 1e-6);
    EXPECT_NEAR(Level("Gab", 1, 1), 1e-6 * std::pow(10, 93 / 20.0), 1e-12);
    EXPECT_EQ(w.EmissionGraph().ReturnNbPtCourbesSource("Gab", 1), 10);
    EXPECT_EQ(w.LabelYStart->Caption(), "Ampl min (V)");
    EXPECT_EQ(w.EmissionGraph().LabelYAxis, "Voltage & Current (V & A)");
    testkit::Click(w.sbdB);
    EXPECT_TRUE(w.DecibelMode);
    EXPECT_NEAR(Level("Simu", 1, 8), 120, 1e-6);
    EXPECT_EQ(Level("Gab", 1, 1), 93);
    EXPECT_EQ(Level("Gab", 1, 10), 49);
    // The switch keeps the legend and the limit's look.
    EXPECT_EQ(w.EmissionGraph().CourbesSimuProperties(2).Name, "x1");
    EXPECT_EQ(w.EmissionGraph().CourbesGabaritProperties(1).Name, "Class 3");
    EXPECT_TRUE(w.EmissionGraph().CourbesGabaritProperties(1).CurveVisible);

    // Memo of the second row, then removal of the first: the records and the
    // looks follow the plot's renumbering; "Clear" keeps the memo and the limit.
    testkit::SelectTab(w.PageControl, 2);
    testkit::ClickCell(w.StringGridDisplay, 1, 2);
    testkit::Click(w.sbMemo1);
    ASSERT_EQ(w.MemCurves().size(), 1u);
    EXPECT_EQ(w.EmissionGraph().CourbesMemProperties(1).Name, "Mem-x1");
    EXPECT_EQ(w.MemCurves()[0].TypeData, "Current");
    EXPECT_EQ(w.StringGridDisplay->Cells(0, 3), "Mem-x1");
    EXPECT_EQ(w.StringGridDisplay->Cells(4, 3), "0x4B4B4B");
    testkit::ClickCell(w.StringGridDisplay, 1, 1);
    testkit::Click(w.sbRemoveCurve);
    ASSERT_EQ(w.SimuCurves().size(), 1u);
    EXPECT_EQ(w.SimuCurves()[0].Name, "x1");
    EXPECT_EQ(w.StringGridDisplay->Cells(4, 1), "0x8000");
    EXPECT_EQ(w.EmissionGraph().CourbesSimuProperties(1).Name, "x1");
    EXPECT_NEAR(Level("Simu", 1, 8), 100, 1e-6);
    EXPECT_EQ(w.EmissionGraph().LabelYAxis, "Current (dBuA)");
    EXPECT_FALSE(testkit::GrabToPng(&w, "emission_window_display_page").empty());
    testkit::SelectTab(w.PageControl, 0);
    EXPECT_FALSE(testkit::GrabToPng(&w, "emission_window_input_page").empty());
    testkit::SelectTab(w.PageControl, 1);
    EXPECT_FALSE(testkit::GrabToPng(&w, "emission_window_fft_page").empty());
    testkit::Click(w.sbClear);
    EXPECT_EQ(w.EmissionGraph().ReturnNbCourbesSource("Simu"), 0);
    EXPECT_EQ(w.EmissionGraph().ReturnNbCourbesSource("Mem"), 1);
    EXPECT_EQ(w.EmissionGraph().ReturnNbCourbesSource("Gab"), 1);
    EXPECT_TRUE(ui.Messages().empty());
}

// A free text typed into the limit list keeps the limit, its category list and
// the drawn limit as they were (no range error, no emptied category list).
TEST_F(FourierWindowTest, TextTypedIntoTheLimitListKeepsTheChoice) {
    w.UpdateOptions();
    w.ComboLimit->UserSelect(5);
    w.ComboLimitCat->UserSelect(2);
    testkit::Click(w.CheckLimit);
    ASSERT_EQ(w.EmissionGraph().ReturnNbPtCourbesSource("Gab", 1), 10);

    w.ComboLimit->lineEdit()->clear();
    testkit::TypeText(w.ComboLimit, "CISPR");
    EXPECT_EQ(w.Limit().Limit(), 6);
    EXPECT_EQ(w.ComboLimitCat->Items().Count(), 5);
    EXPECT_EQ(w.ComboLimitCat->Text(), "Class 3");
    EXPECT_EQ(w.EmissionGraph().ReturnNbPtCourbesSource("Gab", 1), 10);
    w.ComboLimitCat->lineEdit()->clear();
    testkit::TypeText(w.ComboLimitCat, "Class 9");
    EXPECT_EQ(w.Limit().Category(), 3);
    EXPECT_EQ(Level("Gab", 1, 1), 93);
    EXPECT_TRUE(ui.Messages().empty()) << ui.Messages().front();

    // The full name typed chooses that limit with its first category.
    w.ComboLimit->lineEdit()->clear();
    testkit::TypeText(w.ComboLimit, "CISPR25 (current method)");
    EXPECT_EQ(w.Limit().Limit(), 7);
    EXPECT_EQ(w.LabelUnitLimit->Caption(), "Unit: dBuA");
    EXPECT_EQ(w.ComboLimitCat->Text(), "Class 1");
    EXPECT_EQ(Level("Gab", 1, 1), 100);
}

TEST_F(FourierWindowTest, BuffersHeldFromARefreshToTheCloseAndReleasedOnce) {
    WriteResult();
    w.UpdateOptions();
    ASSERT_TRUE(w.Store().Held());
    EXPECT_FALSE(w.EmissionBuffersFreed);
    const double* kept = w.Store().Kept().Time.data();
    const double* grid = w.Store().Spectrum().ResampledTime().data();
    w.UpdateOptions();
    EXPECT_EQ(w.Store().Kept().Time.data(), kept);
    EXPECT_EQ(w.Store().Spectrum().ResampledTime().data(), grid);
    EXPECT_EQ(w.SimuCurves().size(), 2u);

    // A memorised curve, shown in volts when the window closes, survives the
    // close and comes back in dBuV with the next refresh, like the new spectra.
    testkit::Click(w.sbMemo1);
    testkit::Click(w.sbdB);
    const double dBuV = 120 + 20 * std::log10(0.42 * 2.51);
    EXPECT_NEAR(Level("Mem", 1, 8), std::pow(10, dBuV / 20) * 1e-6, 1e-6);
    w.Close();
    EXPECT_TRUE(w.EmissionBuffersFreed);
    EXPECT_FALSE(w.Store().Held());
    EXPECT_EQ(w.EmissionGraph().ReturnNbCourbesSource("Simu"), 0);
    w.Show();
    w.Close();
    EXPECT_TRUE(w.EmissionBuffersFreed);
    w.UpdateOptions();
    EXPECT_TRUE(w.DecibelMode);
    EXPECT_NEAR(Level("Mem", 1, 8), dBuV, 0.01);
    EXPECT_NEAR(Level("Simu", 1, 8), dBuV, 0.01);
}

TEST_F(FourierWindowTest, ReceiverCurvesUncalAndCancel) {
    WriteResult();
    w.UpdateOptions();
    ASSERT_EQ(w.SimuCurves().size(), 2u);
    EXPECT_EQ(w.EditNbFreqEMI->Text(), "100");
    testkit::SelectTab(w.PageControl, 1);
    testkit::SelectTab(w.PageControlFFT, 1);
    testkit::ReplaceText(w.EditNbFreqEMI, "2");
    testkit::ReplaceText(w.EditRecFMin, "7.8125");
    testkit::ReplaceText(w.EditRecFMax, "57.8125");

    // The RBW item changes: both FFT curves become receiver curves.
    testkit::SelectComboItem(w.ComboBoxRBW, 8);
    for (int k = 1; k <= 2; ++k) ASSERT_EQ(Points("Simu", k), 2) << k;
    EXPECT_EQ(w.EmissionGraph().ReturnPointSource("Simu", 1, 1).x, 7.8125e6);
    // Eight periods only: the filter's edges take a little of the weighted tone.
    EXPECT_NEAR(Level("Simu", 1, 1), 120, 0.2);
    EXPECT_NEAR(Level("Simu", 2, 1), 100, 0.2);
    EXPECT_LT(Level("Simu", 1, 2), 80);
    EXPECT_EQ(Panel0(), "Receiver display computation = 100%.");
    // Below 3 / T (T about 1 us): drawn, with the warning.
    testkit::SelectComboItem(w.ComboBoxRBW, 5);
    EXPECT_EQ(Panel0(), "UNCAL Receiver ! RBW is too smaller to ensure a validated result.");
    EXPECT_EQ(Points("Simu", 1), 2);

    // "Cancel" pressed while the sweep runs: the curves keep their points and
    // the window is usable again.
    testkit::ReplaceText(w.EditNbFreqEMI, "50");
    // Queued until the sweep serves the events.
    std::function<void()> pressCancel = [&] {
        if (w.Sweeping())
            testkit::Click(w.sbCancelReceiver);
        else
            QMetaObject::invokeMethod(&w, pressCancel, Qt::QueuedConnection);
    };
    QMetaObject::invokeMethod(&w, pressCancel, Qt::QueuedConnection);
    testkit::SelectTab(w.PageControl, 1);
    testkit::Click(w.sbReceiver);
    EXPECT_EQ(Panel0(), "EMI receiver computation cancelled.");
    EXPECT_EQ(Points("Simu", 1), 2);
    EXPECT_EQ(Points("Simu", 2), 2);
    EXPECT_FALSE(w.Sweeping());
    EXPECT_TRUE(w.PageControl->isEnabled());
    EXPECT_FALSE(w.sbCancelReceiver->isVisible());
    // The receiver tells what its detector reads.
    EXPECT_EQ(w.sbReceiver->Hint(),
              "Peak of the envelope of the filtered signal (not a CISPR quasi-peak or average detector)");
    EXPECT_TRUE(ui.Messages().empty());
    testkit::Click(w.sbReceiver);
    EXPECT_EQ(Points("Simu", 1), 50);
    EXPECT_EQ(Points("Simu", 2), 50);
    EXPECT_FALSE(testkit::GrabToPng(&w, "fourier_receiver").empty());
}

// A receiver field that does not read, a count of 0 or past the bound, and a
// sweep whose Fmin lies above its Fmax: the status bar names the field, the
// curves keep their points (on "Receiver" and on "Add Simu", which raises no
// box), and valid fields sweep again.
TEST_F(FourierWindowTest, ReceiverFieldsRefusedByNameKeepTheCurves) {
    WriteResult();
    w.UpdateOptions();
    ASSERT_EQ(w.SimuCurves().size(), 2u);
    testkit::SelectTab(w.PageControl, 1);
    testkit::SelectTab(w.PageControlFFT, 1);
    testkit::ReplaceText(w.EditNbFreqEMI, "3");
    testkit::ReplaceText(w.EditRecFMin, "5");
    testkit::ReplaceText(w.EditRecFMax, "50");
    testkit::Click(w.sbReceiver);
    ASSERT_EQ(Points("Simu", 1), 3);
    const double level = Level("Simu", 1, 2);
    const std::string after = " No receiver curve is computed.";
    const struct {
        plat::Edit* field;
        const char* text;
        std::string says;
    } cases[] = {
        {w.EditRecFMin, "nan", "The field \"Fmin (MHz)\" needs a number: \"nan\" is not one."},
        {w.EditRecFMin, "", "The field \"Fmin (MHz)\" is empty: give it a number."},
        {w.EditRecFMin, "1e999", "The field \"Fmin (MHz)\" holds \"1e999\", which is too large a number."},
        {w.EditRecFMin, "abc", "The field \"Fmin (MHz)\" needs a number: \"abc\" is not one."},
        {w.EditRecFMin, "0", "The field \"Fmin (MHz)\" needs a number above 0: \"0\" is not one."},
        {w.EditRecFMin, "80", "The field \"Fmin (MHz)\" (80) lies above the field \"Fmax (MHz)\" (50): the start "
                              "of a range must not lie above its stop."},
        {w.EditRecFMax, "inf", "The field \"Fmax (MHz)\" needs a number: \"inf\" is not one."},
        {w.EditRecFMax, "1e305", "The field \"Fmax (MHz)\" holds \"1e305\", which is too large a number."},
        {w.EditNbFreqEMI, "0", "The field \"Nb of swept points\" needs a whole number from 1 to 10000: \"0\" is not "
                               "one."},
        {w.EditNbFreqEMI, "10001", "The field \"Nb of swept points\" needs a whole number from 1 to 10000: "
                                   "\"10001\" is not one."},
        {w.EditNbFreqEMI, "ten", "The field \"Nb of swept points\" needs a number: \"ten\" is not one."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        const std::string kept = c.field->Text();
        testkit::ReplaceText(c.field, c.text);
        testkit::SelectTab(w.PageControl, 1);
        testkit::Click(w.sbReceiver);
        EXPECT_EQ(Panel0(), c.says + after);
        testkit::SelectTab(w.PageControl, 0);
        testkit::Click(w.sbAddSimu);
        EXPECT_EQ(Panel0(), c.says + after);
        EXPECT_EQ(w.SimuCurves().size(), 2u);
        for (int k = 1; k <= 2; ++k) EXPECT_EQ(Points("Simu", k), 3) << k;
        EXPECT_EQ(Level("Simu", 1, 2), level);
        testkit::ReplaceText(c.field, kept);
    }
    EXPECT_TRUE(ui.Messages().empty());
    // The longest refusal, the range's, wraps in its panel, and the status bar
    // grows to show it whole.
    testkit::ReplaceText(w.EditRecFMin, "80");
    testkit::SelectTab(w.PageControl, 1);
    testkit::Click(w.sbReceiver);
    testkit::Pump();
    EXPECT_GE(w.StatusFourier->height(), 2 * w.StatusFourier->fontMetrics().lineSpacing());
    EXPECT_FALSE(testkit::GrabToPng(&w, "fourier_receiver_field_refused").empty());
    // Valid fields sweep again, and the status bar tells of the new sweep.
    testkit::ReplaceText(w.EditRecFMin, "10");
    testkit::Click(w.sbReceiver);
    EXPECT_EQ(Panel0(), "Receiver display computation = 100%.");
    EXPECT_EQ(w.EmissionGraph().ReturnPointSource("Simu", 1, 1).x, 10e6);
    EXPECT_EQ(Points("Simu", 1), 3);
}

// After the refresh reads the schematic's record, the RBW offered is calibrated
// on it: the first receiver run shows no UNCAL warning.
TEST_F(FourierWindowTest, DefaultRBWIsCalibratedOnTheRecordRead) {
    w.UpdateOptions();
    EXPECT_EQ(w.ComboBoxRBW->ItemIndex(), 3);  // "50 kHz" before any record
    WriteResult();
    w.UpdateOptions();
    ASSERT_EQ(w.SimuCurves().size(), 2u);
    EXPECT_EQ(w.ComboBoxRBW->Text(), "3 MHz");  // 3 / T of the 1.03 us record is 2.9 MHz
    testkit::SelectTab(w.PageControl, 1);
    testkit::SelectTab(w.PageControlFFT, 1);
    testkit::ReplaceText(w.EditNbFreqEMI, "2");
    testkit::Click(w.sbReceiver);
    EXPECT_EQ(Panel0(), "Receiver display computation = 100%.");
    EXPECT_EQ(Points("Simu", 1), 2);
}

TEST_F(FourierWindowTest, SavedSimulatedSpectraReadBackAsMeasured) {
    WriteResult();
    w.UpdateOptions();
    testkit::Click(w.sbSaveMeas);
    EXPECT_EQ(Panel0(), "No measurement data have been loaded !");
    EXPECT_TRUE(ui.dialogs.shown.empty());

    const std::string saved = JoinPath(folder.Path(), "saved.tab");
    ui.dialogs.AnswerFile(saved, 1);
    testkit::Click(w.sbSaveSimu);
    const std::vector<std::string> lines = ReadTextLines(saved);
    ASSERT_EQ(lines.size(), 3u + 511u);
    EXPECT_EQ(lines[0].rfind("File created: ", 0), 0u);
    EXPECT_EQ(lines[1], "FFT of simulation results from: " + JoinPath(folder.Path(), "bench.txt"));
    EXPECT_EQ(lines[2], "|Frequency (Hz)\tv(a) (dBuV)\tx1 (dBuV)");

    ui.dialogs.AnswerFile(saved, 1);
    testkit::Click(w.sbDataMeas);
    EXPECT_EQ(Panel0(), saved + " read: 2 signals found, 511 points found.");
    EXPECT_TRUE(w.GroupBoxFFTParamMeas->isHidden());
    for (int s = 0; s < 2; ++s) {
        testkit::SelectComboItem(w.ComboBoxChooseSignalMeas, s);
        testkit::Click(w.sbAddMeas);
    }
    ASSERT_EQ(w.MeasCurves().size(), 2u);
    EXPECT_EQ(w.MeasCurves()[1].Name, "x1");
    for (int k = 1; k <= 2; ++k) {
        ASSERT_EQ(Points("Meas", k), 511);
        for (int i = 1; i <= 511; ++i) {
            const double f = w.EmissionGraph().ReturnPointSource("Simu", k, i).x;
            ASSERT_NEAR(w.EmissionGraph().ReturnPointSource("Meas", k, i).x, f, f * 1e-14);
            ASSERT_NEAR(Level("Meas", k, i), Level("Simu", k, i), 1e-9) << k << " " << i;
        }
    }
    EXPECT_EQ(w.StringGridDisplay->Cells(1, 3), "Meas");

    // Saving over the file asks first; "Cancel" keeps it.
    testkit::SelectComboItem(w.ComboWindow, 2);
    ui.dialogs.AnswerFile(saved, 1);
    ui.dialogs.AnswerMessage(IDCANCEL);
    testkit::Click(w.sbSaveSimu);
    EXPECT_EQ(ui.Messages().back(), "This file already exist. Will you overwrite it?");
    EXPECT_EQ(Panel0(), "Warning: Simulation data cannot be saved !");
    EXPECT_EQ(ReadTextLines(saved), lines);
    ui.dialogs.AnswerFile(saved, 1);
    ui.dialogs.AnswerMessage(IDOK);
    testkit::Click(w.sbSaveSimu);
    EXPECT_NE(ReadTextLines(saved)[4], lines[4]);
}

// A measured waveform: b is a tenth of a. After "Remove" of a's curve the
// records follow the plot, so "Compute FFT" computes b again into curve 1.
TEST_F(FourierWindowTest, MeasuredWaveformCurvesFollowRemove) {
    std::string text = "scope\n|t(ns) a (V) b (mV)\n";
    for (int i = 0; i < 1025; ++i) {
        const double v = std::sin(2 * M_PI * 8 * i / 1024.0);
        text += std::to_string(i) + " " + FloatToStrDot(v) + "\t" + FloatToStrDot(100 * v) + "\r\n";
    }
    const std::string tran = folder.Write("scope.tran", text);
    w.UpdateOptions();
    ui.dialogs.AnswerFile(tran, 2);
    testkit::Click(w.sbDataMeas);
    EXPECT_EQ(Panel0(), tran + " read: 2 signals found, 1025 points found. 0 ns skipped.");
    EXPECT_FALSE(w.GroupBoxFFTParamMeas->isHidden());
    EXPECT_EQ(w.ComboBoxChooseResoMeas->Text(), "1024");
    EXPECT_EQ(w.EditRecFminMeas->Text(), "0.9765625");  // 1 / 1024 ns
    EXPECT_EQ(w.LabelRBWminMeas->Caption(), "Min. RBW = 976.56kHz");
    EXPECT_FALSE(w.LabelRBWminMeas->isHidden());
    for (int s = 0; s < 2; ++s) {
        testkit::SelectComboItem(w.ComboBoxChooseSignalMeas, s);
        testkit::Click(w.sbAddMeas);
    }
    ASSERT_EQ(w.MeasCurves().size(), 2u);
    EXPECT_EQ(w.StatusFourier->PanelText(1), "FFT mode");
    const int peak = 8;
    EXPECT_NEAR(Level("Meas", 1, peak) - Level("Meas", 2, peak), 20, 1e-6);
    const double b = Level("Meas", 2, peak);

    testkit::SelectTab(w.PageControl, 2);
    testkit::ClickCell(w.StringGridDisplay, 1, 1);
    testkit::Click(w.sbRemoveCurve);
    ASSERT_EQ(w.MeasCurves().size(), 1u);
    EXPECT_EQ(w.MeasCurves()[0].Name, "b");
    EXPECT_EQ(w.MeasCurves()[0].Value, 2);
    testkit::SelectTab(w.PageControl, 1);
    testkit::Click(w.sbComputeFFT);
    EXPECT_NEAR(Level("Meas", 1, peak), b, 1e-9);

    // On the receiver page "Add Meas" sweeps.
    testkit::SelectTab(w.PageControlFFT, 1);
    testkit::ReplaceText(w.EditNbFreqEMIMeas, "3");
    testkit::SelectTab(w.PageControl, 0);
    testkit::SelectComboItem(w.ComboBoxChooseSignalMeas, 0);
    testkit::Click(w.sbAddMeas);
    ASSERT_EQ(w.MeasCurves().size(), 2u);
    EXPECT_EQ(Points("Meas", 2), 3);
    EXPECT_EQ(w.StatusFourier->PanelText(1), "EMI receiver mode");
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_FALSE(testkit::GrabToPng(&w, "fourier_measured").empty());

    // "Skip" of the measured group keeps from 500 ns on.
    testkit::ReplaceText(w.EditSkipMeas, "500");
    testkit::Click(w.sbSkipMeas);
    EXPECT_EQ(Panel0(), tran + " read: 2 signals found, 525 points found. 500 ns skipped.");
    EXPECT_EQ(w.ComboBoxChooseResoMeas->Text(), "512");
}

}  // namespace
