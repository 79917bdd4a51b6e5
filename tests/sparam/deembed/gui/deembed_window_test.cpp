// The "Deembedding" window: a measurement chosen and loaded in the dialog's
// format, the matched line computed and removed with a '.' delay whatever the
// separator, the axes automatic and given by the user, a fixture removed, the
// result saved (an existing file only after the question) and a failed load.
#include "sparam/deembed/D_deembed.h"

#include "common/test_folder.h"
#include "testkit/testkit.h"
#include "util/eng_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;

// A series R-L load (25 ohms, 5 nH) behind a matched line of 2.5 ns, from
// 1 MHz to 1 GHz, as an S11 Re/Im table.
std::string MeasuredLoad() {
    std::string text = "Bench measurement\n of the load\nFreq (Hz)   S11RE   S11IM\n";
    for (int i = 0; i <= 30; ++i) {
        const double f = 1e6 * std::pow(10.0, i / 10.0);
        const complexe g = ReflectionFromImpedance50({25, 2 * Pi * f * 5e-9});
        const complexe m = ComplexMul(g, {std::cos(-4 * Pi * f * 2.5e-9), std::sin(-4 * Pi * f * 2.5e-9)});
        text += FloatToStrDot(f) + "\t" + FloatToStrDot(m.Re) + "\t" + FloatToStrDot(m.Im) + "\n";
    }
    return text;
}

class DeembedWindow : public testkit::WindowTest {
protected:
    void SetUp() override {
        SetDecimalSeparator(',');
        form.resize(1000, 620);
        form.UpdateOptions();
        form.Show();
        testkit::Pump();
    }
    void TearDown() override { SetDecimalSeparator('.'); }
    void Load(const std::string& path, int fileType) {
        ui.dialogs.AnswerFile(path, fileType);
        testkit::Click(form.SpeedButtonFileIn);
        testkit::Click(form.sbLoad);
    }
    TestFolder dir{"deembed_window"};
    TFormDeembed form;
};

TEST_F(DeembedWindow, LoadsDeembedsDrawsAndSaves) {
    EXPECT_EQ(form.EditTd->Text(), "10");
    EXPECT_EQ(form.EditEpsr->Text(), "2.2");
    EXPECT_EQ(form.EditLength->Text(), "1");
    EXPECT_EQ(form.RadioGroupConversion->ItemIndex(), 1);
    EXPECT_EQ(form.PageControlDeembed->ActivePageIndex(), 0);
    EXPECT_EQ(form.Data().CurveCount, 0);

    // Nothing is de-embedded before a load; the fixture dialog does not even open.
    testkit::Click(form.ButtonDeembed);
    form.PageControlDeembed->SetActivePageIndex(1);
    testkit::Click(form.SpeedButtonFileMatrix);
    EXPECT_TRUE(ui.dialogs.shown.empty());
    form.PageControlDeembed->SetActivePageIndex(0);

    const std::string meas = dir.Write("load.s50", MeasuredLoad());
    Load(meas, 1);
    EXPECT_EQ(form.EditFileName->Text(), meas);
    ASSERT_EQ(form.Data().PointCount, 31);
    EXPECT_EQ(form.Data().CurveCount, 1);
    EXPECT_EQ(form.Data().Header1, "Bench measurement");
    // Automatic bounds in MHz and ohms: the linear X axis follows the data (1 MHz to 1 GHz).
    testkit::Pump();
    EXPECT_EQ(form.EditXmin->Text(), "0");
    EXPECT_EQ(form.EditXmax->Text(), "1000");
    EXPECT_DOUBLE_EQ(form.View().Axes.Xmin, 0);

    testkit::Click(form.ButtonTD);
    EXPECT_EQ(form.EditTd->Text(), "4.944");
    testkit::ReplaceText(form.EditTd, "2.5");
    testkit::Click(form.ButtonDeembed);
    ASSERT_EQ(form.Data().CurveCount, 2);
    for (int i : {0, 15, 30}) {
        const double f = form.Data().DeembZ11[i].Freq;
        EXPECT_NEAR(form.Data().DeembZ11[i].Re, 25, 1e-6) << f;
        EXPECT_NEAR(form.Data().DeembZ11[i].Im, 2 * Pi * f * 5e-9, 1e-6) << f;
    }
    // A refused field changes neither the delay nor the de-embedded curve.
    const std::vector<DeembedPoint> deembedded = form.Data().DeembS11;
    const struct {
        plat::Edit* edit;
        plat::Button* button;
        const char *text, *why;
    } refused[] = {
        {form.EditTd, form.ButtonDeembed, "", "The field \"Delay (ns)\" is empty: give it a number."},
        {form.EditTd, form.ButtonDeembed, "nan", "The field \"Delay (ns)\" needs a number: \"nan\" is not one."},
        {form.EditTd, form.ButtonDeembed, "1n",
         "The field \"Delay (ns)\" needs a decimal number with a '.': \"1n\" is not one."},
        {form.EditEpsr, form.ButtonTD, "", "The field \"Epsr\" is empty: give it a number."},
        {form.EditLength, form.ButtonTD, "inf", "The field \"Length (m)\" needs a number: \"inf\" is not one."},
    };
    for (const auto& r : refused) {
        const std::string before = r.edit->Text();
        testkit::ReplaceText(r.edit, r.text);
        testkit::Click(r.button);
        EXPECT_EQ(form.StatusBarDeembed->SimpleText(), r.why);
        if (r.edit != form.EditTd) {
            EXPECT_EQ(form.EditTd->Text(), "2.5");
        }
        testkit::ReplaceText(r.edit, before);
    }
    EXPECT_EQ(form.Data().DeembS11[30].Re, deembedded[30].Re);
    EXPECT_TRUE(ui.Messages().empty());

    // A bound that is no number or empty, or a pair running downwards, is
    // refused by name at Enter: the edits show the bounds drawn, which stay;
    // a valid pair holds until the conversion changes.
    const struct {
        plat::Edit* edit;
        std::string text, why;
    } bounds[] = {
        {form.EditXmax, "50", "The field \"F min (MHz)\" (100) lies above the field \"F max (MHz)\" (50): the start of a "
                              "range must not lie above its stop."},
        {form.EditXmin, "nan", "The field \"F min (MHz)\" needs a number: \"nan\" is not one."},
        {form.EditYmin, "", "The field \"Y min\" is empty: give it a number."},
        {form.EditYmax, "1x", "The field \"Y max\" needs a number: \"1x\" is not one."},
    };
    for (const auto& b : bounds) {
        SCOPED_TRACE(b.why);
        testkit::ReplaceText(form.EditXmin, "100");
        testkit::ReplaceText(b.edit, b.text);
        testkit::PressKey(b.edit, plat::VK_RETURN);
        EXPECT_EQ(form.StatusBarDeembed->SimpleText(), b.why);
        EXPECT_FALSE(form.Data().UserAxes);
        EXPECT_EQ(form.EditXmin->Text(), "0");
        EXPECT_DOUBLE_EQ(form.View().Axes.Xmin, 0);
    }
    EXPECT_TRUE(ui.Messages().empty());
    testkit::ReplaceText(form.EditXmin, "2");
    testkit::ReplaceText(form.EditXmax, "500");
    testkit::PressKey(form.EditXmax, plat::VK_RETURN);
    EXPECT_TRUE(form.Data().UserAxes);
    EXPECT_DOUBLE_EQ(form.View().Axes.Xmin, 2e6);
    EXPECT_DOUBLE_EQ(form.View().Axes.Xmax, 5e8);
    testkit::Click(form.RadioGroupConversion->ItemButton(0));
    EXPECT_EQ(form.RadioGroupConversion->ItemIndex(), 0);
    EXPECT_FALSE(form.Data().UserAxes);
    EXPECT_EQ(form.EditYmax->Text(), "0,5");  // the automatic window of |S11|, in whole steps
    testkit::Click(form.RadioGroupConversion->ItemButton(1));
    testkit::Click(form.CheckBoxXlog);
    EXPECT_TRUE(form.View().XLog);
    const QPoint click = form.PaintBoxDeembed->rect().center();
    form.PaintBoxDeembedMouseDown(click.x(), click.y());
    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&form, "deembed_window").empty());

    // Saved as .s50: a name without extension gets the file type's; an
    // existing file is overwritten only after OK.
    const std::string out = dir.Write("result.s50", "older\n");
    ui.dialogs.AnswerFile(dir.Path() + "/result", 2);
    ui.dialogs.AnswerMessage(IDOK);
    testkit::Click(form.sbSave);
    ASSERT_EQ(ui.Messages(), std::vector<std::string>{"This file already exist. Will you overwrite it?"});
    EXPECT_EQ(TestFolder::Read(out), DeembedFileText(form.Data(), DeembedSaveType::S50));
    EXPECT_EQ(TestFolder::Read(out).rfind("Bench measurement of the load\r\nDeembedding - Parameters : Zc (ohms) = "
                                          "50 , Td (ns) = 2.5\r\nFreq (Hz)",
                                          0),
              0u);
    ui.dialogs.AnswerFile(out, 3);
    ui.dialogs.AnswerMessage(IDCANCEL);
    testkit::Click(form.sbSave);
    EXPECT_EQ(ui.Messages().back(), "This file already exist. Will you overwrite it?");
    EXPECT_EQ(TestFolder::Read(out), DeembedFileText(form.Data(), DeembedSaveType::S50));

    // The matched line as a fixture file gives the same result.
    std::string fixture = "# MHZ S MA R 50\n";
    for (int i = 0; i < form.Data().PointCount; ++i) {
        const double f = form.Data().MeasS11[i].Freq;
        const double ph = -360 * f * 2.5e-9;
        fixture += FloatToStrDot(f / 1e6) + " 0 0 1 " + FloatToStrDot(ph) + " 1 " + FloatToStrDot(ph) + " 0 0\n";
    }
    const std::vector<DeembedPoint> before = form.Data().DeembS11;
    form.PageControlDeembed->SetActivePageIndex(1);
    ui.dialogs.AnswerFile(dir.Write("line.s2p", fixture));
    testkit::Click(form.SpeedButtonFileMatrix);
    EXPECT_EQ(form.EditFileMatrix->Text(), dir.Path() + "/line.s2p");
    for (int i : {0, 30}) {
        EXPECT_NEAR(form.Data().DeembS11[i].Re, before[i].Re, 1e-9);
        EXPECT_NEAR(form.Data().DeembS11[i].Im, before[i].Im, 1e-9);
    }

    // Saved under the name typed, "deemb.s1p", whatever the file type left in
    // the dialog, and its header states the fixture file used, not the line.
    ui.dialogs.AnswerFile(dir.Path() + "/deemb.s1p", 1);
    testkit::Click(form.sbSave);
    EXPECT_FALSE(FileExists(dir.Path() + "/deemb.z"));
    const std::string s1p = TestFolder::Read(dir.Path() + "/deemb.s1p");
    EXPECT_EQ(s1p.substr(0, s1p.find("\r\n")),
              "!Deembedding - Parameters : Fixture (Touchstone file) = " + dir.Path() + "/line.s2p");
    EXPECT_NE(s1p.find("\r\n# HZ S RI R 50\r\n"), std::string::npos);
    EXPECT_EQ(s1p.find("Td (ns)"), std::string::npos);

    // A measurement that does not read after that: the status names the file,
    // the line and the word; both curves and the measurement stay, and Save
    // still writes the result.
    const DeembedData kept = form.Data();
    const std::string bad = dir.Write("bad.s1p", "# GHz S RI R 50\n70.0 0.5 -0.5\n75.0 abc def\n");
    Load(bad, 5);
    EXPECT_EQ(form.StatusBarDeembed->SimpleText(),
              "Line 3 of \"" + bad + "\" holds \"abc\", which is not a number: the file is not read. The curves "
              "loaded before stay.");
    EXPECT_EQ(form.Data().CurveCount, 2);
    EXPECT_EQ(form.Data().PointCount, kept.PointCount);
    EXPECT_EQ(form.Data().MeasS11[30].Re, kept.MeasS11[30].Re);
    EXPECT_EQ(form.Data().DeembS11[30].Re, kept.DeembS11[30].Re);
    ui.dialogs.AnswerFile(dir.Path() + "/again.s1p", 3);
    testkit::Click(form.sbSave);
    EXPECT_EQ(TestFolder::Read(dir.Path() + "/again.s1p"), s1p);
    EXPECT_EQ(ui.Messages().size(), 2u);
    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&form, "deembed_window_refused_file_keeps_the_curves").empty());
}

// A one-port Touchstone file is read as one whatever file type the dialog was
// left on: its unit, the comment lines between its rows and its option line.
TEST_F(DeembedWindow, OnePortTouchstoneNamesLoadThroughTheTouchstoneReader) {
    for (int fileType : {1, 4, 5}) {
        SCOPED_TRACE(fileType);
        Load(dir.Write("short.S1P", "!Created with mwavepy.\n# GHz S RI R 50.0 \n!freq\tReS11\tImS11\t\n"
                                    "75.0\t0.5\t-0.5\t\n! Port Impedance\t50.0\t0.0\t\n110.0\t-1\t0\t\n"),
             fileType);
        EXPECT_TRUE(ui.Messages().empty());
        ASSERT_EQ(form.Data().PointCount, 2);
        EXPECT_EQ(form.Data().MeasS11[0].Freq, 75e9);
        EXPECT_EQ(form.Data().MeasS11[1].Freq, 110e9);
        EXPECT_EQ(form.Data().MeasS11[0].Im, -0.5);
        EXPECT_EQ(form.Data().MeasS11[1].Re, -1);
    }
}

TEST_F(DeembedWindow, AFailedLoadIsReportedAndDrawsNothing) {
    const std::string bad = dir.Write("bad.z", "a\nb\nc\n1e6\t50\t0\n2e6\t#50\t0\n");
    Load(bad, 3);
    const std::string refusal = "Line 5 of \"" + bad +
                                "\" holds \"#50\", which is not a number: the file is not read. The curves loaded "
                                "before stay.";
    EXPECT_EQ(form.StatusBarDeembed->SimpleText(), refusal);
    EXPECT_EQ(form.Data().PointCount, 0);
    EXPECT_EQ(form.Data().CurveCount, 0);
    EXPECT_FALSE(form.Data().MeasLoaded);
    // The commands that come next still say why nothing is loaded, until
    // another file is chosen.
    testkit::Click(form.ButtonDeembed);
    EXPECT_EQ(form.StatusBarDeembed->SimpleText(), refusal);
    testkit::Click(form.sbSave);
    EXPECT_EQ(form.StatusBarDeembed->SimpleText(), refusal);
    form.PageControlDeembed->SetActivePageIndex(1);
    const std::size_t dialogs = ui.dialogs.shown.size();
    testkit::Click(form.SpeedButtonFileMatrix);
    EXPECT_EQ(form.StatusBarDeembed->SimpleText(), refusal);
    EXPECT_EQ(ui.dialogs.shown.size(), dialogs);  // no fixture dialog without a measurement
    form.PageControlDeembed->SetActivePageIndex(0);
    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&form, "deembed_window_refusal_after_deembedding").empty());
    // A file that is gone: nothing is read and the status line says so.
    form.DeembedMeasFile = dir.Path() + "/gone.s1p";
    testkit::Click(form.sbLoad);
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(form.StatusBarDeembed->SimpleText(), dir.Path() + "/gone.s1p does not exist.");
    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&form, "deembed_window_empty").empty());
    // Another file chosen: the refusal that named the first one goes.
    ui.dialogs.AnswerFile(dir.Write("other.z", "a\nb\nc\n1e6\t50\t0\n"), 3);
    testkit::Click(form.SpeedButtonFileIn);
    testkit::Click(form.ButtonDeembed);
    EXPECT_EQ(form.StatusBarDeembed->SimpleText(),
              "No measurement loaded: choose a file with \"...\" and press \"Load raw meas.\" first.");
    // A refused fixture is named again by Save, which has nothing de-embedded to write.
    testkit::Click(form.sbLoad);
    ASSERT_EQ(form.Data().CurveCount, 1);
    form.PageControlDeembed->SetActivePageIndex(1);
    const std::string badFixture = dir.Write("bad.s2p", "# MHZ S MA R 50\n1 0 0 abc 0 1 0 0 0\n");
    ui.dialogs.AnswerFile(badFixture);
    testkit::Click(form.SpeedButtonFileMatrix);
    const std::string fixtureRefusal = form.StatusBarDeembed->SimpleText();
    EXPECT_NE(fixtureRefusal.find(badFixture), std::string::npos) << fixtureRefusal;
    testkit::Click(form.sbSave);
    EXPECT_EQ(form.StatusBarDeembed->SimpleText(), fixtureRefusal);
    form.PageControlDeembed->SetActivePageIndex(0);
}

// Bounds typed after an automatic draw (whose linear frequency axis starts at
// 0) are drawn as typed, each alone or with others, and stay drawn; a bound
// the axis cannot take is refused naming the field and why, and the automatic
// bounds stay drawn and written.
TEST_F(DeembedWindow, BoundsTypedAfterAnAutomaticDrawAreDrawnOrRefusedByName) {
    const std::string meas = dir.Write("load.s50", MeasuredLoad());
    ui.dialogs.AnswerFile(meas, 1);
    testkit::Click(form.SpeedButtonFileIn);
    const auto edit = [this](plat::Edit* TFormDeembed::*e) { return form.*e; };
    struct Case {
        const char* what;
        bool xLog, yLog;
        std::vector<std::pair<plat::Edit* TFormDeembed::*, const char*>> typed;  // Enter on the last
        std::string why;  // empty: drawn as typed
    };
    const Case cases[] = {
        {"Y min alone", false, false, {{&TFormDeembed::EditYmin, "10"}}, ""},
        {"Y max alone", false, false, {{&TFormDeembed::EditYmax, "35"}}, ""},
        {"F min 0 on a linear axis", false, false, {{&TFormDeembed::EditXmin, "0"}, {&TFormDeembed::EditXmax, "500"}}, ""},
        {"both Y bounds", false, false, {{&TFormDeembed::EditYmin, "20"}, {&TFormDeembed::EditYmax, "45"}}, ""},
        {"F max alone on a logarithmic axis", true, false, {{&TFormDeembed::EditXmax, "100"}}, ""},
        {"Y min 0 on a logarithmic axis", false, true, {{&TFormDeembed::EditYmin, "0"}},
         "The field \"Y min\" needs a number above 0 on a logarithmic axis: \"0\" is not one."},
        {"F min 0 on a logarithmic axis", true, false, {{&TFormDeembed::EditXmin, "0"}},
         "The field \"F min (MHz)\" needs a number above 0 on a logarithmic axis: \"0\" is not one."},
        {"a negative frequency", false, false, {{&TFormDeembed::EditXmin, "-10"}},
         "The field \"F min (MHz)\" needs a frequency of 0 or more: \"-10\" is not one."},
        {"Y min equal to Y max", false, false, {{&TFormDeembed::EditYmin, "30"}, {&TFormDeembed::EditYmax, "30"}},
         "The field \"Y min\" (30) equals the field \"Y max\": an axis needs its minimum below its maximum."},
        {"Y min above Y max", false, false, {{&TFormDeembed::EditYmin, "40"}, {&TFormDeembed::EditYmax, "30"}},
         "The field \"Y min\" (40) lies above the field \"Y max\" (30): the start of a range must not lie above its "
         "stop."},
        {"Y max no number", false, false, {{&TFormDeembed::EditYmax, "abc"}},
         "The field \"Y max\" needs a number: \"abc\" is not one."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (form.CheckBoxXlog->Checked() != c.xLog) testkit::Click(form.CheckBoxXlog);
        if (form.CheckBoxYlog->Checked() != c.yLog) testkit::Click(form.CheckBoxYlog);
        testkit::Click(form.sbLoad);  // an automatic draw
        testkit::Pump();
        ASSERT_FALSE(form.Data().UserAxes);
        const DeembedAxes automatic = form.View().Axes;
        const DeembedAxisTexts written{form.EditXmin->Text(), form.EditXmax->Text(), form.EditYmin->Text(),
                                       form.EditYmax->Text()};
        const std::string loaded = form.StatusBarDeembed->SimpleText();
        for (const auto& [e, text] : c.typed) testkit::ReplaceText(edit(e), text);
        testkit::PressKey(edit(c.typed.back().first), plat::VK_RETURN);
        testkit::Pump();
        form.PaintBoxDeembed->Repaint();  // a later draw keeps them
        DeembedAxes want = automatic;
        if (c.why.empty()) {
            EXPECT_EQ(form.StatusBarDeembed->SimpleText(), loaded);
            EXPECT_TRUE(form.Data().UserAxes);
            for (const auto& [e, text] : c.typed) {
                const double v = ParseEngValue(text);
                if (e == &TFormDeembed::EditXmin) want.Xmin = v * 1e6;
                if (e == &TFormDeembed::EditXmax) want.Xmax = v * 1e6;
                if (e == &TFormDeembed::EditYmin) want.Ymin = v;
                if (e == &TFormDeembed::EditYmax) want.Ymax = v;
                EXPECT_EQ(edit(e)->Text(), text);
            }
        } else {
            EXPECT_EQ(form.StatusBarDeembed->SimpleText(), c.why);
            EXPECT_FALSE(form.Data().UserAxes);
            EXPECT_EQ(form.EditXmin->Text(), written.Xmin);
            EXPECT_EQ(form.EditYmin->Text(), written.Ymin);
            EXPECT_EQ(form.EditYmax->Text(), written.Ymax);
        }
        EXPECT_DOUBLE_EQ(form.View().Axes.Xmin, want.Xmin);
        EXPECT_DOUBLE_EQ(form.View().Axes.Xmax, want.Xmax);
        EXPECT_DOUBLE_EQ(form.View().Axes.Ymin, want.Ymin);
        EXPECT_DOUBLE_EQ(form.View().Axes.Ymax, want.Ymax);
    }
    // A valid entry takes a refusal away. Bounds drawn as typed that a log box
    // ticked since cannot take are refused by name, and the automatic bounds
    // are drawn.
    testkit::ReplaceText(form.EditXmin, "0");
    testkit::PressKey(form.EditXmin, plat::VK_RETURN);
    EXPECT_TRUE(form.Data().UserAxes);
    EXPECT_EQ(form.StatusBarDeembed->SimpleText(), "");
    testkit::Click(form.CheckBoxXlog);
    EXPECT_FALSE(form.Data().UserAxes);
    EXPECT_EQ(form.StatusBarDeembed->SimpleText(),
              "The field \"F min (MHz)\" needs a number above 0 on a logarithmic axis: \"0\" is not one. The automatic "
              "bounds are drawn.");
    EXPECT_DOUBLE_EQ(form.View().Axes.Xmin, 1e5);
    testkit::Click(form.CheckBoxXlog);
    testkit::ReplaceText(form.EditYmin, "10");
    testkit::ReplaceText(form.EditYmax, "35");
    testkit::PressKey(form.EditYmin, plat::VK_RETURN);
    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&form, "deembed_window_typed_y_bounds").empty());
}

// A resistance rising from 0.05 ohm to 75 kohm over 1 MHz to 1 GHz: the
// linear Z axis spans whole steps of 10 kohm from 0 to 80 kohm (not 0.01 to
// 1E5, whose fifths read 80000.002), and its edits say so.
TEST_F(DeembedWindow, LinearAxisOfALargeImpedanceIsRound) {
    std::string text = "Rising resistance\n\nFreq (Hz)   S11RE   S11IM\n";
    for (int i = 0; i <= 30; ++i) {
        const double r = 0.05 * std::pow(1.5e6, i / 30.0);
        text += FloatToStrDot(1e6 * std::pow(10.0, i / 10.0)) + "\t" + FloatToStrDot((r - 50) / (r + 50)) + "\t0\n";
    }
    Load(dir.Write("rising.s50", text), 1);
    ASSERT_EQ(form.Data().PointCount, 31);
    testkit::Pump();
    EXPECT_DOUBLE_EQ(form.View().Axes.Ymin, 0);
    EXPECT_DOUBLE_EQ(form.View().Axes.Ymax, 80000);
    EXPECT_EQ(form.EditYmin->Text(), "0");
    EXPECT_EQ(form.EditYmax->Text(), "80000");
    EXPECT_FALSE(testkit::GrabToPng(&form, "deembed_window_large_impedance").empty());
}

}  // namespace
