// The "S Parameter Analysis" window with a measured two-port: the lists and
// conversion items a load gives, curves added in dB and renamed by the
// conversion, saved as Touchstone and read back, the Smith display with its
// read-out, the 37th curve refused, and a chart problem reported once, after
// the paint.
#include "sparam/D_SParam.h"

#include "common/test_folder.h"
#include "sparam/touchstone.h"
#include "testkit/testkit.h"
#include "util/eng_number.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A two-port from 10 MHz to 3 GHz: a reflection turning with frequency and a
// transmission falling off.
std::string TwoPortFile() {
    std::string text = "! measured two-port\n# MHz S MA R 50\n";
    for (int i = 0; i <= 30; ++i) {
        const double f = 10 + i * 99.666;
        const double s11 = 0.2 + 0.6 * i / 30.0, s21 = 0.3 - 0.25 * i / 30.0;
        text += FloatToStrDot(f) + " " + FloatToStrDot(s11) + " " + FloatToStrDot(-6.0 * i) + " " + FloatToStrDot(s21) +
                " " + FloatToStrDot(-3.0 * i) + " " + FloatToStrDot(s21) + " " + FloatToStrDot(-3.0 * i) + " " +
                FloatToStrDot(s11) + " " + FloatToStrDot(-5.0 * i) + "\n";
    }
    return text;
}

class SParamWindow : public testkit::WindowTest {
protected:
    void SetUp() override {
        form.resize(1016, 700);
        form.UpdateOptions();
        form.Show();
        testkit::Pump();
    }
    void Load(const std::string& path) {
        ui.dialogs.AnswerFile(path);
        testkit::Click(form.sbDataMeas);
    }
    void AddMeas(int param, int value) {
        form.ComboBoxChooseParamMeas->SetItemIndex(param);
        form.ComboBoxChooseValueMeas->SetItemIndex(value);
        testkit::Click(form.SpeedButtonAddMeas);
    }
    TestFolder dir{"sparam_window"};
    TFormParamS form;
};

TEST_F(SParamWindow, MeasuredTwoPortCurvesConversionAndSave) {
    EXPECT_EQ(form.RadioGroupConversion->Items().ToVector(), (std::vector<std::string>{"S", "Z"}));
    const std::string path = dir.Write("amp.s2p", TwoPortFile());
    Load(path);
    EXPECT_EQ(form.StatusParamS->SimpleText(), path + " read: 4 S parameters, 31 frequency points loaded.");
    EXPECT_EQ(form.ComboBoxChooseParamMeas->Items().ToVector(), (std::vector<std::string>{"S11", "S12", "S21", "S22"}));
    EXPECT_EQ(form.RadioGroupConversion->Items().ToVector(),
              (std::vector<std::string>{"S", "Z", "Mixed-mode S", "Mixed-mode Z"}));

    AddMeas(2, 1);  // S21 in dB
    AddMeas(0, 0);  // S11 linear
    ASSERT_EQ(form.MeasCurves.size(), 2u);
    EXPECT_EQ(form.MeasCurves[0].Name, "S21 Mag (dB)");
    ASSERT_EQ(form.MeasCurves[0].Points.size(), 31u);
    EXPECT_DOUBLE_EQ(form.MeasCurves[0].Points[0].x, 10e6);
    EXPECT_NEAR(form.MeasCurves[0].Points[0].y, 20 * std::log10(0.3 + 1e-9), 1e-9);
    EXPECT_TRUE(form.ReportedProblem().empty());
    // Automatic bounds in the edits: 0 to 10 GHz, dB values on their step.
    EXPECT_EQ(form.EditXmin->Text(), "0");
    EXPECT_EQ(form.EditXmax->Text(), "10000");
    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&form, "sparam_window_db").empty());

    // Z renames and recomputes; mixed mode relabels the list; back to S.
    form.RadioGroupConversion->SetItemIndex(1);
    EXPECT_EQ(form.MeasCurves[0].Name, "Z21 Mag (dB)");
    EXPECT_NEAR(form.MeasCurves[0].Points[0].y, 20 * std::log10(form.MeasZ.At(3, 1).mag + 1e-9), 1e-9);
    form.RadioGroupConversion->SetItemIndex(2);
    EXPECT_EQ(form.ComboBoxChooseParamMeas->Items().ToVector(), (std::vector<std::string>{"Sdd", "Sdc", "Scd", "Scc"}));
    form.RadioGroupConversion->SetItemIndex(0);
    EXPECT_EQ(form.MeasCurves[0].Name, "S21 Mag (dB)");

    // Saved and read back: the same values at the same places.
    const std::string out = JoinPath(dir.Path(), "saved.txt");
    ui.dialogs.AnswerFile(out);
    testkit::Click(form.sbSaveMeasure);
    const std::string saved = JoinPath(dir.Path(), "saved.s2p");
    ASSERT_TRUE(FileExists(saved));
    const SParamSet before = form.MeasS;
    Load(saved);
    ASSERT_EQ(form.MeasS.PointCount(), before.PointCount());
    for (int k = 1; k <= 4; ++k)
        for (int f = 1; f <= before.PointCount(); ++f) {
            EXPECT_NEAR(form.MeasS.At(k, f).freq, before.At(k, f).freq, 1e-6);
            EXPECT_NEAR(form.MeasS.At(k, f).mag, before.At(k, f).mag, 1e-12) << k << " " << f;
            EXPECT_NEAR(form.MeasS.At(k, f).phase, before.At(k, f).phase, 1e-9) << k << " " << f;
        }
    EXPECT_TRUE(form.MeasCurves.empty());
    // An existing file is kept when the overwrite question is declined.
    const std::string older = TestFolder::Read(saved);
    ui.dialogs.AnswerFile(saved);
    ui.dialogs.AnswerMessage(IDCANCEL);
    form.RadioGroupConversion->SetItemIndex(1);
    testkit::Click(form.sbSaveMeasure);
    EXPECT_EQ(TestFolder::Read(saved), older);
    EXPECT_EQ(ui.Messages().back(), "This file already exist. Will you overwrite it?");
}

TEST_F(SParamWindow, SmithDisplayAndReadOut) {
    Load(dir.Write("amp.s2p", TwoPortFile()));
    AddMeas(2, 0);
    form.RadioGroupDisplay->SetItemIndex(1);
    EXPECT_EQ(form.DisplayMode, SParamDisplay::Smith);
    EXPECT_TRUE(form.MeasCurves.empty());
    AddMeas(0, 0);
    AddMeas(3, 0);
    ASSERT_EQ(form.MeasCurves.size(), 2u);
    // The reflection of Z11 of the two-port on the file's 50 ohms.
    const Point2DType first = SmithPoint(form.MeasZ.At(1, 1), 50);
    EXPECT_DOUBLE_EQ(form.MeasCurves[0].Points[0].x, first.x);
    EXPECT_DOUBLE_EQ(form.MeasCurves[0].Points[0].y, first.y);
    testkit::Pump();
    const auto at = form.Chart().SmithToScreen(first);
    ASSERT_TRUE(at);
    form.PaintBoxParamSMouseDown(at->x + 1, at->y + 1);
    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&form, "sparam_window_smith").empty());
    // The read-out shows the record of the curve's parameter: S11 at 10 MHz.
    EXPECT_EQ(form.LastReadOut, "(1.00E+7 ; 0.2 ; 0)");
    EXPECT_TRUE(form.ReportedProblem().empty());
}

// Mend: a curve beyond the 36 of a kind is refused with a message (the table
// stays at 36), and the colours cycle over the 20 of the table.
TEST_F(SParamWindow, ThirtySeventhCurveRefused) {
    Load(dir.Write("amp.s2p", TwoPortFile()));
    for (int i = 0; i < 36; ++i) AddMeas(i % 4, i % 6);
    ASSERT_EQ(form.MeasCurves.size(), 36u);
    EXPECT_TRUE(ui.Messages().empty());
    AddMeas(1, 0);
    EXPECT_EQ(form.MeasCurves.size(), 36u);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0], SParamCurveLimitMessage);
}

// Mend: a chart that cannot be drawn is reported once, after the paint, however
// often the box repaints; a new problem is reported again.
TEST_F(SParamWindow, ChartProblemReportedOnceAfterThePaint) {
    Load(dir.Write("amp.s2p", TwoPortFile()));
    AddMeas(0, 0);
    testkit::ReplaceText(form.EditYmin, "0");
    testkit::PressKey(form.EditYmin, plat::VK_RETURN);
    EXPECT_TRUE(form.ManualBounds);
    form.CheckBoxYlog->SetChecked(true);
    EXPECT_EQ(form.EditYmin->Text(), "0.1");  // the data's lower decade
    testkit::ReplaceText(form.EditYmin, "0");
    for (int i = 0; i < 3; ++i) form.PaintBoxParamS->Repaint();
    EXPECT_TRUE(ui.Messages().empty());  // nothing from inside the paints
    ASSERT_TRUE(testkit::WaitFor([&] { return !ui.Messages().empty(); }));
    testkit::Pump();
    EXPECT_EQ(ui.Messages(), (std::vector<std::string>{"Log of a negative number"}));
    testkit::ReplaceText(form.EditYmin, "x");
    form.PaintBoxParamS->Repaint();
    ASSERT_TRUE(testkit::WaitFor([&] { return ui.Messages().size() == 2; }));
    testkit::Click(form.sbRedrawS);
    EXPECT_FALSE(form.ManualBounds);
    EXPECT_TRUE(form.ReportedProblem().empty());
}

}  // namespace
