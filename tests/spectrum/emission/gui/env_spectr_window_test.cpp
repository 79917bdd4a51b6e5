// The "Spectrum Envelop" window on its start values: the waveform and the
// harmonics 1 .. 100, the report with its two corner frequencies, the hint on
// the two-sided levels, a unit change there and back, the harmonic count capped
// for an extreme maximum frequency, and the saved spectrum. Grabbed to a PNG.
#include "common/test_folder.h"
#include "testkit/testkit.h"

#include "plot/Graph2D.h"
#include "spectrum/emission/D_EnvSpectr.h"
#include "util/eng_number.h"
#include "util/file_io.h"
#include "util/text_words.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace {

class EnvSpectrWindowTest : public testkit::WindowTest {
protected:
    void SetUp() override {
        w.Show();
        w.UpdateOptions();
    }
    std::vector<double> Levels() {
        std::vector<double> y;
        for (int i = 1; i <= w.SpectrumPointCount; ++i) y.push_back(w.EnvGraphFreq().ReturnPointSource("Simu", 1, i).y);
        return y;
    }
    void Enter(plat::Edit* e, const std::string& text) {
        e->SetText(text);
        testkit::PressKey(e, plat::VK_RETURN);
    }
    TestFolder folder{"rudevi_env_window_"};
    TFormEnvSpectr w;
};

TEST_F(EnvSpectrWindowTest, StartValuesReportAndPicture) {
    EXPECT_EQ(w.EditPeriodTrapez->Text(), "100.0n");
    EXPECT_EQ(w.EditFmin->Text(), "10.0M");
    EXPECT_EQ(w.EditVmin->Text(), "1.00u");
    EXPECT_TRUE(w.TimeParamsValid);
    EXPECT_EQ(w.LabelErrorStatus->Caption(), "");
    EXPECT_EQ(w.EnvGraphTime().ReturnNbPtCourbesSource("Simu", 1), 999);
    ASSERT_EQ(w.SpectrumPointCount, 100);
    EXPECT_EQ(w.SpectrumUnit, "dBuV");
    EXPECT_DOUBLE_EQ(w.EnvGraphFreq().ReturnPointSource("Simu", 1, 100).x, 1e9);
    EXPECT_EQ(w.EnvGraphFreq().CourbesSimuProperties(1).Name, "Simu-Trapez.");
    EXPECT_EQ(w.LabelVF->Caption(), "Voltage (dBuV) =");
    EXPECT_EQ(w.EnvGraphFreq().LabelYAxis, "Voltage (dBuV)");
    EXPECT_EQ(w.RichEditSpectrumResult->Lines().ToVector(),
              (std::vector<std::string>{"Trapezoidal signal spectrum:", "----------------------------",
                                        "Fmax = 0.35/Tr = 70.00MHz", "Fmax = 1/Tr = 200.00MHz",
                                        "95% of avg power falls below f = 30.00MHz",
                                        "99% of avg power falls below f = 70.00MHz"}));
    EXPECT_NE(w.PaintBoxFreq->Hint().find("two-sided"), std::string::npos);
    EXPECT_NE(w.PaintBoxFreq->Hint().find("6 dB under the one-sided"), std::string::npos);
    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&w, "env_spectr_window").empty());
}

TEST_F(EnvSpectrWindowTest, UnitChangeThereAndBack) {
    const std::vector<double> dbuv = Levels();
    w.RadioGroupUnitSpectrum->SetItemIndex(0);
    EXPECT_EQ(w.SpectrumUnit, "V");
    EXPECT_NEAR(Levels()[0], std::pow(10, dbuv[0] / 20) * 1e-6, 1e-15);
    EXPECT_EQ(w.LabelVF->Caption(), "Voltage (V) =");
    w.RadioGroupUnitSpectrum->SetItemIndex(2);
    const std::vector<double> back = Levels();
    for (std::size_t i = 0; i < back.size(); ++i) EXPECT_NEAR(back[i], dbuv[i], 1e-9) << i;
}

TEST_F(EnvSpectrWindowTest, TrackBarsAndMemory) {
    w.sbMemo1Click();
    EXPECT_EQ(w.MemoSpectrumCount, 100);
    EXPECT_EQ(w.EnvGraphFreq().CourbesMemProperties(1).Name, "Mem-Trapez.");
    w.TrackBarAmplTrapez->SetPosition(10);  // a width of half the period
    EXPECT_EQ(w.EditWidthTrapez->Text(), "50.00n");
    EXPECT_DOUBLE_EQ(w.Params().PW, 5e-8);
    w.TrackBarAmplTrapez->SetPosition(20);  // the whole period leaves no room for the edges
    EXPECT_EQ(w.EditWidthTrapez->Text(), "50.00n");
    EXPECT_EQ(w.RichEditErrorMessage->Text(), "Wrong trapezoidal waveform definition (verify PW, Tr, Tf).");
    // The memorised spectrum follows a unit change.
    const double memo = w.EnvGraphFreq().ReturnPointSource("Mem", 1, 1).y;
    w.RadioGroupUnitSpectrum->SetItemIndex(1);
    EXPECT_NEAR(w.EnvGraphFreq().ReturnPointSource("Mem", 1, 1).y, memo - 120, 1e-9);
    EXPECT_EQ(w.EditUnitMem->Text(), "dBV");
    w.sbClearClick();
    EXPECT_EQ(w.EnvGraphFreq().ReturnNbCourbesSource("Mem"), 0);
}

TEST_F(EnvSpectrWindowTest, ExtremeMaximumFrequencyIsCapped) {
    Enter(w.EditFmax, "10000G");
    EXPECT_EQ(w.SpectrumPointCount, 200000);
    EXPECT_EQ(w.LabelErrorStatus->Caption(), "Error");
    EXPECT_EQ(w.RichEditErrorMessage->Text(),
              "The frequency range holds more than 200000 harmonics: the spectrum stops at f = 2.00THz.");
    Enter(w.EditFmax, "1.0G");
    EXPECT_EQ(w.SpectrumPointCount, 100);
    EXPECT_EQ(w.LabelErrorStatus->Caption(), "");
    Enter(w.EditWidthTrapez, "5n");
    EXPECT_EQ(w.RichEditErrorMessage->Text(), "Wrong trapezoidal waveform definition (verify PW, Tr, Tf).");
    EXPECT_EQ(w.SpectrumPointCount, 100);  // the plots keep the last valid curves
    // The error reads as dark text on a light ground, not grey on grey.
    testkit::Pump();
    const auto [darkest, lightest] = testkit::GrayRange(w.RichEditErrorMessage->viewport()->grab().toImage());
    EXPECT_LT(darkest, 80);
    EXPECT_GT(lightest, 230);
    EXPECT_FALSE(testkit::GrabToPng(&w, "env_spectr_window_error").empty());
}

// A typed plot bound that is no number, empty or past the other bound of its
// axis is refused in the error status by name; the axes stay as they were.
TEST_F(EnvSpectrWindowTest, TypedPlotBoundsRefusedByName) {
    Graph2D& g = w.EnvGraphFreq();
    const double y1 = g.ReturnAxisBound("Y", "Max");
    const double kept[] = {g.ReturnAxisBound("X", "Min"), g.ReturnAxisBound("X", "Max"), g.ReturnAxisBound("Y", "Min"),
                           y1};
    const struct {
        plat::Edit* edit;
        std::string text, message;
    } refused[] = {
        {w.EditXstart, "nan", "The field \"F min (Hz)\" needs a number: \"nan\" is not one."},
        {w.EditXstop, "abc", "The field \"F max (Hz)\" needs a number: \"abc\" is not one."},
        {w.EditYStop, "", "The field \"V max\" is empty: give it a number."},
        {w.EditYStart, "1e6", "The field \"V min\" needs a number below the axis's maximum (" + FloatToStrDot(y1) +
                                  "): \"1e6\" is not one."},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.text);
        Enter(c.edit, c.text);
        EXPECT_EQ(w.RichEditErrorMessage->Text(), c.message);
        EXPECT_EQ(w.LabelErrorStatus->Caption(), "Error");
        EXPECT_EQ(g.ReturnAxisBound("X", "Min"), kept[0]);
        EXPECT_EQ(g.ReturnAxisBound("X", "Max"), kept[1]);
        EXPECT_EQ(g.ReturnAxisBound("Y", "Min"), kept[2]);
        EXPECT_EQ(g.ReturnAxisBound("Y", "Max"), kept[3]);
        EXPECT_NE(c.edit->Text(), c.text);
        // The bound in force entered again: the refusal gives way to it.
        const std::string now = c.edit->Text();
        Enter(c.edit, now);
        EXPECT_EQ(w.LabelErrorStatus->Caption(), "");
        EXPECT_EQ(w.RichEditErrorMessage->Text(),
                  "The field \"" + c.message.substr(11, c.message.find('"', 11) - 11) + "\" now holds " + now + ".");
    }
    EXPECT_EQ(w.SpectrumPointCount, 100);
}

TEST_F(EnvSpectrWindowTest, SavedSpectrum) {
    const std::string chosen = JoinPath(folder.Path(), "spectrum.out.dat");
    ui.dialogs.AnswerFile(chosen);
    w.sbSaveSpectrumClick();
    const std::vector<std::string> lines = SplitTextLines(ReadTextFile(JoinPath(folder.Path(), "spectrum.txt")));
    ASSERT_EQ(lines.size(), 105u);
    EXPECT_EQ(lines[0], "|Spectrum of a trapezoidal signal");
    EXPECT_EQ(lines[1], "|Amplitude (V)=1 - Offset (V)=0");
    EXPECT_EQ(lines[3], "|Tr (s)=5.0n - Tf (s)=5.0n");
    EXPECT_EQ(lines[4], "|Freq (Hz)   Ampl (dBuV)");
    EXPECT_EQ(lines[5].substr(0, 10), "10000000  ");
    EXPECT_EQ(lines[9], "50000000  0");  // the fifth harmonic on the floor of 1 uV
}

}  // namespace
