// The "Black Box Modeling" window: a measured one-port loaded, shown as Z,
// thinned, fitted and saved as a symbol; bounds written with '.' whatever the
// separator; a log axis refused on non-positive bounds; a two-port load.
#include "sparam/blackbox/D_Fit.h"

#include "common/test_folder.h"
#include "sparam/blackbox_ladder.h"
#include "testkit/testkit.h"
#include "util/eng_number.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// S11 (RI, 50 ohms) of an RC ladder from 1 MHz to 10 GHz, 200 points.
std::string LadderFile() {
    // The header gives frequency in Hz, S as real and imaginary parts, and a 50-ohm reference,
    // which matches the reflection formula below.
    std::string text = "! ladder\n# HZ S RI R 50\n";
    for (int i = 0; i < 200; ++i) {
        // The points are log-spaced: i = 0 gives 1e6 Hz and i = 199 gives 1e6 * 1e4 = 1e10 Hz.
        const double f = 1e6 * std::pow(1e4, i / 199.0);
        const complexe z = LadderZ({50, 20, 10}, {2e-12, 5e-12}, f);
        // S = (Z - 50) / (Z + 50) is the reflection of the ladder's impedance on the 50-ohm
        // reference that the header declares.
        const complexe s = ComplexDiv(ComplexSub(z, {50, 0}), ComplexAdd(z, {50, 0}));
        // FloatToStrDot writes '.' whatever the separator, so the file reads the same although
        // SetUp has switched to ','.
        text += FloatToStrDot(f) + " " + FloatToStrDot(s.Re) + " " + FloatToStrDot(s.Im) + "\n";
    }
    return text;
}

class FitWindow : public testkit::WindowTest {
protected:
    void SetUp() override {
        // The separator is set to ',' so the tests can check that bound edits are still written
        // with '.'; TearDown puts '.' back so that later tests start from the usual separator.
        SetDecimalSeparator(',');
        form.resize(1000, 760);
        form.UpdateOptions();
        form.Show();
        testkit::Pump();
    }
    void TearDown() override { SetDecimalSeparator('.'); }
    // The file answer is given before the click on sbDataMeas, which asks for the file, and Pump
    // lets the load settle before the caller checks the form.
    void Load(const std::string& path) {
        ui.dialogs.AnswerFile(path, 1);
        testkit::Click(form.sbDataMeas);
        testkit::Pump();
    }
    TestFolder dir{"fit_window"};
    TFormFit form;
};

TEST_F(FitWindow, LoadsFitsAndSavesAOnePort) {
    EXPECT_EQ(form.Caption(), "Black Box Modeling");
    // The measured view offers 6 value kinds and the fit view offers 8; the eighth is the phase
    // error.
    EXPECT_EQ(form.ComboBoxChooseValue->Items().Count(), 6);
    EXPECT_EQ(form.ComboBoxChooseValueFit->Items().Count(), 8);
    EXPECT_EQ(form.ComboBoxChooseValueFit->Items()[7], "Error Phase (degree)");
    EXPECT_EQ(form.RadioGroupConversion->ItemIndex(), 0);
    EXPECT_EQ(form.UpDownOrderMin->Position(), 1);
    EXPECT_EQ(form.UpDownOrderMax->Position(), 10);
    // Nothing to save before a fit: no dialog.
    testkit::Click(form.sbSaveSub);
    EXPECT_TRUE(ui.dialogs.shown.empty());

    Load(dir.Write("ladder.s1p", LadderFile()));
    ASSERT_EQ(form.Measurement().Points, 200);
    EXPECT_EQ(form.ComboBoxChooseParam->Items().Count(), 1);
    EXPECT_EQ(form.ComboBoxChooseParam->Text(), "S11");
    EXPECT_EQ(form.StatusBarFit->SimpleText(), "Measurement data loaded: 200 points.");

    // Conversion item 1 shows the measurement as Z, which is why the preconditioning status below
    // names Z11.
    testkit::Click(form.RadioGroupConversion->ItemButton(1));
    testkit::Click(form.ButtonAddMeas);
    testkit::Pump();
    // 1 MHz .. 10 GHz: 0.1 .. 10000 MHz, written with '.' although the separator is ','.
    EXPECT_EQ(form.EditXmin->Text(), "0.1");
    EXPECT_EQ(form.EditXmax->Text(), "10000");
    EXPECT_TRUE(form.Frame().Drawable);
    // A bound that is no number or empty, or a pair running downwards, is
    // refused by name at Enter: the edits show the bounds drawn, which stay.
    const struct {
        plat::Edit* edit;
        std::string text, why;
    } bounds[] = {
        {form.EditXmin, "nan", "The field \"F min (MHz)\" needs a number: \"nan\" is not one."},
        {form.EditYmax, "abc", "The field \"Y max\" needs a number: \"abc\" is not one."},
        {form.EditYmin, "", "The field \"Y min\" is empty: give it a number."},
        {form.EditXmin, "50000", "The field \"F min (MHz)\" (50000) lies above the field \"F max (MHz)\" (10000): the "
                                 "start of a range must not lie above its stop."},
    };
    // For each refusal, the status bar names the field, while the edits and the frame keep the
    // bounds already drawn: 0.1 MHz is 1e5 Hz and 10000 MHz is 1e10 Hz.
    for (const auto& b : bounds) {
        SCOPED_TRACE(b.why);
        testkit::ReplaceText(b.edit, b.text);
        testkit::PressKey(b.edit, plat::VK_RETURN);
        testkit::Pump();
        EXPECT_EQ(form.StatusBarFit->SimpleText(), b.why);
        EXPECT_EQ(form.EditXmin->Text(), "0.1");
        EXPECT_EQ(form.EditXmax->Text(), "10000");
        EXPECT_TRUE(form.Frame().Drawable);
        EXPECT_DOUBLE_EQ(form.Frame().Axes.Xmin, 1e5);
        EXPECT_DOUBLE_EQ(form.Frame().Axes.Xmax, 1e10);
    }
    // Refused bounds go only to the status bar and never to a message box.
    EXPECT_TRUE(ui.Messages().empty());

    form.UpDownOrderMin->SetPosition(1);
    testkit::ReplaceText(form.EditErrorMagTarget, "0.5");
    testkit::ReplaceText(form.EditErrorPhaseTarget, "0.5");
    // With 0.5 % targets on magnitude and phase and orders from 1, the search is expected to stop
    // at order 2 for this ladder.
    testkit::Click(form.ButtonComputePoly);
    ASSERT_TRUE(form.FitDone());
    EXPECT_EQ(form.EditOrderFound->Text(), "2");
    EXPECT_EQ(form.StatusBarFit->SimpleText().rfind("S11 - Order found = 2: error on magnitude = ", 0), 0u)
        << form.StatusBarFit->SimpleText();
    // A refused target or order range fits nothing: the fit found stays.
    const struct {
        const char *mag, *phase;
        int minOrder, maxOrder;
        const char* why;
    } refused[] = {
        {"", "0.5", 1, 10, "The field \"Mag. error target (%)\" is empty: give it a number."},
        {"nan", "0.5", 1, 10, "The field \"Mag. error target (%)\" needs a number: \"nan\" is not one."},
        {"0.5", "x", 1, 10, "The field \"Phase error target (\xC2\xB0)\" needs a number: \"x\" is not one."},
        {"0.5", "0.5", 5, 3, "The field \"Min. order\" (5) lies above the field \"Max. order\" (3): the start of a range must not lie above its stop."},
    };
    // Each row is refused at its first bad field, in the order mag, phase, then order range;
    // FitDone stays true and the order found stays 2.
    for (const auto& r : refused) {
        testkit::ReplaceText(form.EditErrorMagTarget, r.mag);
        testkit::ReplaceText(form.EditErrorPhaseTarget, r.phase);
        form.UpDownOrderMin->SetPosition(r.minOrder);
        form.UpDownOrderMax->SetPosition(r.maxOrder);
        testkit::Click(form.ButtonComputePoly);
        EXPECT_EQ(form.StatusBarFit->SimpleText(), r.why);
        EXPECT_TRUE(form.FitDone());
        EXPECT_EQ(form.EditOrderFound->Text(), "2");
    }
    // The order range is restored to 1..10 so that nothing later is refused by the 5..3 pair left
    // by the last row.
    form.UpDownOrderMin->SetPosition(1);
    form.UpDownOrderMax->SetPosition(10);
    // Two fit curves are added, item 6 and then item 0, so that the frame holds fit curves as well
    // as the measured one.
    form.ComboBoxChooseValueFit->SetItemIndex(6);
    testkit::Click(form.SpeedButtonAddFit);
    form.ComboBoxChooseValueFit->SetItemIndex(0);
    testkit::Click(form.SpeedButtonAddFit);

    // Thinning runs on enabling; the edit and the status bar both report the points kept for the
    // first parameter out of the 200 loaded.
    testkit::Click(form.CheckBoxEnablePrec);
    ASSERT_TRUE(form.PrecActive());
    const std::string kept = Str(static_cast<int>(form.Preconditioned()[0].size()));
    EXPECT_EQ(form.EditFreqPrec->Text(), kept + " / 200");
    EXPECT_EQ(form.StatusBarFit->SimpleText(), "Z11 measured preconditioned: " + kept + " points on 200 remaining.");
    testkit::Click(form.CheckBoxShowPrec);
    // The log x axis is accepted here because the bounds drawn, 1e5 and 1e10 Hz, are positive.
    testkit::Click(form.CheckBoxXLog);
    const QPoint click = form.PaintBoxParamS->rect().center();
    // A mouse-down at the paint box centre is sent directly, before the window is grabbed as an
    // image.
    form.PaintBoxParamSMouseDown(click.x(), click.y());
    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&form, "blackbox_window").empty());

    const std::string sym = dir.Path() + "/model.sym";
    ui.dialogs.AnswerFile(sym);
    // The symbol text starts with the USER SYMBOL header and defines a sub-circuit named after the
    // file stem, model, with pins in and ref.
    testkit::Click(form.sbSaveSub);
    ASSERT_TRUE(FileExists(sym));
    const std::string text = TestFolder::Read(sym);
    EXPECT_EQ(text.rfind("USER SYMBOL by Rudevi 2.0.20\n", 0), 0u);
    EXPECT_NE(text.find("SPI .subckt model in ref\n"), std::string::npos);
    EXPECT_EQ(form.StatusBarFit->SimpleText(), "Equivalent circuit saved in " + sym + ".");
    // An existing file is kept when the question is cancelled.
    ui.dialogs.AnswerFile(sym);
    ui.dialogs.AnswerMessage(IDCANCEL);
    testkit::Click(form.sbSaveSub);
    EXPECT_EQ(ui.Messages().back(), "This file already exist. Will you overwrite it?");
}

TEST_F(FitWindow, LogAxisOnNonPositiveBoundsAndATwoPortLoad) {
    // With Ymin at -1, ticking the Y log box gives exactly one message box, even though no
    // measurement has been loaded yet.
    testkit::ReplaceText(form.EditYmin, "-1");
    testkit::Click(form.CheckBoxYlog);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0], "Log of a negative number");

    // The two-port file is in MHz as magnitude and angle; the fit parameter list follows the
    // file's pair order, so its second item is S21.
    Load(dir.Write("two.s2p", "# MHZ S MA R 50\n1 0.5 10 0.2 -20 0.2 -20 0.4 30\n2 0.5 12 0.2 -22 0.2 -22 0.4 33\n"));
    EXPECT_EQ(form.Measurement().Ports, 2);
    EXPECT_EQ(form.ComboBoxChooseParamFit->Items().Count(), 4);
    EXPECT_EQ(form.ComboBoxChooseParamFit->Items()[1], "S21");
    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&form, "blackbox_window_two_port").empty());
}

}  // namespace
