// The "S Parameter Analysis" window with a measured two-port: the lists and
// conversion items a load gives, curves added in dB and renamed by the
// conversion, saved as Touchstone and read back, the Smith display with its
// read-out, the 37th curve refused, and a chart problem reported once, after
// the paint.
#include "sparam/viewer/D_SParam.h"

#include "common/test_folder.h"
#include "schematic/schematic_lifecycle.h"
#include "platform/window_registry.h"
#include "sparam/D_Windows.h"
#include "sparam/viewer/sparam_hidden.h"
#include "spice/D_Spice.h"
#include "sparam/touchstone/touchstone.h"
#include "testkit/testkit.h"
#include "util/eng_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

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
    // Nothing loaded: nothing to save, no dialog.
    testkit::Click(form.SpeedButton2);
    testkit::Click(form.sbSaveMeasure);
    EXPECT_TRUE(ui.dialogs.shown.empty());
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
    // Automatic bounds in the edits: 0 to 3 GHz, dB values on their step.
    EXPECT_EQ(form.EditXmin->Text(), "0");
    EXPECT_EQ(form.EditXmax->Text(), "3000");
    // A bound that is no number or empty, or a pair running downwards, is
    // refused by name at Enter: the edits show the bounds drawn, which stay.
    const std::string yMin = form.EditYmin->Text(), yMax = form.EditYmax->Text();
    const struct {
        plat::Edit* edit;
        std::string text, why;
    } bounds[] = {
        {form.EditXmin, "nan", "The field \"F min (MHz)\" needs a number: \"nan\" is not one."},
        {form.EditXmax, "", "The field \"F max (MHz)\" is empty: give it a number."},
        {form.EditYmin, "abc", "The field \"Y min\" needs a number: \"abc\" is not one."},
        {form.EditXmin, "20000", "The field \"F min (MHz)\" (20000) lies above the field \"F max (MHz)\" (3000): "
                                 "the start of a range must not lie above its stop."},
    };
    for (const auto& b : bounds) {
        SCOPED_TRACE(b.why);
        testkit::ReplaceText(b.edit, b.text);
        testkit::PressKey(b.edit, plat::VK_RETURN);
        EXPECT_EQ(form.StatusParamS->SimpleText(), b.why);
        EXPECT_FALSE(form.ManualBounds);
        EXPECT_EQ(form.EditXmin->Text(), "0");
        EXPECT_EQ(form.EditXmax->Text(), "3000");
        EXPECT_EQ(form.EditYmin->Text(), yMin);
        EXPECT_EQ(form.EditYmax->Text(), yMax);
    }
    testkit::Pump();
    EXPECT_TRUE(form.ReportedProblem().empty());
    EXPECT_TRUE(ui.Messages().empty());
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

TEST_F(SParamWindow, AxesFollowTheDataAndAValidBoundShowsItselfAfterARefusal) {
    // A W-band through line: |S21| = 1 written with round-off (1 +- 7.5e-8).
    std::string text = "! through\n# GHz S MA R 50\n";
    for (int i = 0; i <= 35; ++i) {
        const std::string s21 = i % 2 ? "0.999999925" : "1.000000075";
        text += FloatToStrDot(75 + i) + " 0.01 0 " + s21 + " " + FloatToStrDot(-10.0 * i) + " " + s21 + " " +
                FloatToStrDot(-10.0 * i) + " 0.01 0\n";
    }
    Load(dir.Write("through.s2p", text));
    AddMeas(2, 0);  // |S21|
    testkit::Pump();
    // The data's own range, and distinct round numbers on Y, each whole in its edit.
    EXPECT_EQ(form.EditXmin->Text(), "75000");
    EXPECT_EQ(form.EditXmax->Text(), "110000");
    EXPECT_EQ(form.EditYmin->Text(), "0");
    EXPECT_EQ(form.EditYmax->Text(), "2");
    EXPECT_FALSE(testkit::GrabToPng(&form, "sparam_window_w_band_through").empty());
    // F min 70000, then F max 50000 refused, then F max 120000: the status shows the bound now in force.
    const struct {
        plat::Edit* edit;
        std::string text, status;
    } steps[] = {
        {form.EditXmin, "70000", "The field \"F min (MHz)\" now holds 70000."},
        {form.EditXmax, "50000", "The field \"F min (MHz)\" (70000) lies above the field \"F max (MHz)\" (50000): "
                                 "the start of a range must not lie above its stop."},
        {form.EditXmax, "120000", "The field \"F max (MHz)\" now holds 120000."},
    };
    for (const auto& s : steps) {
        if (s.edit == form.EditXmax) testkit::ReplaceText(form.EditXmin, "70000");
        testkit::ReplaceText(s.edit, s.text);
        testkit::PressKey(s.edit, plat::VK_RETURN);
        EXPECT_EQ(form.StatusParamS->SimpleText(), s.status);
    }
    EXPECT_TRUE(form.ManualBounds);
    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&form, "sparam_window_w_band_typed").empty());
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

// "Add Simu" and "Add Meas" before any file is read say why in the window's
// status line: no dialog, no message box, no curve, no file.
TEST_F(SParamWindow, AddWithoutAFileSaysWhy) {
    ASSERT_EQ(form.ComboBoxChooseParam->Items().Count(), 0);
    const auto entries = [] {
        return std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator());
    };
    const auto before = entries();
    testkit::Click(form.sbAddSimu);
    EXPECT_EQ(form.StatusParamS->SimpleText(),
              "No simulated S parameters to add: choose a simulation result (.spc file) with \"...\" first.");
    testkit::Click(form.SpeedButtonAddMeas);
    EXPECT_EQ(form.StatusParamS->SimpleText(),
              "No measured S parameters to add: choose a measurement file (Touchstone .snp file) with \"...\" first.");
    EXPECT_TRUE(form.SimuCurves.empty());
    EXPECT_TRUE(form.MeasCurves.empty());
    EXPECT_TRUE(ui.dialogs.shown.empty());
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(entries(), before);
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&form, "sparam_add_without_file").empty());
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
    // A bound typed but not confirmed that is no number leaves the bounds drawn
    // (it is refused by name when confirmed): nothing new to say.
    testkit::ReplaceText(form.EditYmin, "x");
    form.PaintBoxParamS->Repaint();
    testkit::Pump();
    EXPECT_EQ(ui.Messages().size(), 1u);
    // Drawn once without a problem, the same problem is new again.
    testkit::ReplaceText(form.EditYmin, "0.5");
    form.PaintBoxParamS->Repaint();
    testkit::Pump();
    EXPECT_TRUE(form.ReportedProblem().empty());
    testkit::ReplaceText(form.EditYmin, "0");
    form.PaintBoxParamS->Repaint();
    ASSERT_TRUE(testkit::WaitFor([&] { return ui.Messages().size() == 2; }));
    EXPECT_EQ(ui.Messages()[1], "Log of a negative number");
    testkit::Click(form.sbRedrawS);
    EXPECT_FALSE(form.ManualBounds);
    EXPECT_TRUE(form.ReportedProblem().empty());
}

// An ngspice print table of one parameter.
std::string PrintTable(const SParamSet& s, int k) {
    std::string t = "  * circuit\n  AC Analysis  Sun Dec 13 2026\n-----\n"
                    "Index   frequency       mag((v(1)-50*i( 180/pi*phase(1e \n-----\n";
    for (int f = 1; f <= s.PointCount(); ++f)
        t += Str(f - 1) + "\t" + FloatToStrDot(s.At(k, f).freq) + "\t" + FloatToStrDot(s.At(k, f).mag) + "\t" +
             FloatToStrDot(s.At(k, f).phase) + "\t\n";
    return t;
}

// Hidden mode with a simulated resistive two-port of Z = [[60, 40], [40, 70]]
// found beside the schematic: "S diff" of a port pair, an immunity curve for a
// coupled voltage of 2 V and its export, curves kept by a conversion, and the
// export of every curve.
TEST_F(SParamWindow, HiddenModeQuantities) {
    SParamSet z, s;
    z.Resize(2, 3);
    const double values[] = {60, 40, 40, 70};
    for (int k = 1; k <= 4; ++k)
        for (int f = 1; f <= 3; ++f) z.At(k, f) = {f * 1e6, values[k - 1], 0};
    ConvertZToS(z, 50, s);
    std::string spc = "PortNumber(2)\nSimulator(Ngspice)\nPortName(In)\nPortName(Out)\nImpedance(50)\nImpedance(50)\n";
    const char* names[] = {"S11", "S12", "S21", "S22"};
    for (int k = 1; k <= 4; ++k) {
        dir.Write(std::string(names[k - 1]) + ".txt", PrintTable(s, k));
        spc += std::string(names[k - 1]) + "(" + names[k - 1] + ".txt)\n";
    }
    dir.Write("example.spc", spc);
    Lifecycle().HiddenSDiff = Lifecycle().HiddenImmunity = true;
    form.UpdateOptions();
    EXPECT_EQ(form.ComboBoxChooseParam->Items().ToVector(),
              (std::vector<std::string>{"S11", "S12", "S21", "S22", "S diff", "Vinj (V)", "Vinc (V)", "Pinc rms (mW)",
                                        "EMI Tranf Funct (V/W)"}));

    form.ComboBoxChooseParam->UserSelect(4);
    EXPECT_TRUE(form.ComboBoxPortDiffA->Visible());
    EXPECT_FALSE(form.EditCoupledVoltage->Visible());
    form.ComboBoxPortDiffA->UserSelect(1);
    EXPECT_EQ(form.ComboBoxPortDiffB->Items().ToVector(), (std::vector<std::string>{"1"}));
    testkit::Click(form.sbAddSimu);
    ASSERT_EQ(form.SimuCurves.size(), 1u);
    EXPECT_EQ(form.SimuCurves[0].Name, "S diff 2 1");
    ASSERT_EQ(form.SimuS.PointCount(), 3);
    ASSERT_EQ(form.SimuCurves[0].Points.size(), 3u);
    SType g, zd;
    ComputeDiffPair(form.SimuS, 2, 2, 1, g, zd);
    EXPECT_NEAR(form.SimuCurves[0].Points[1].y, g.mag, 1e-12);
    // The impedance between the terminals: Z11 - Z12 - Z21 + Z22.
    EXPECT_NEAR(zd.mag, 50, 1e-3);

    form.ComboBoxChooseParam->UserSelect(7);
    EXPECT_TRUE(form.EditCoupledVoltage->Visible());
    testkit::ReplaceText(form.EditCoupledVoltage, "2");
    testkit::PressKey(form.EditCoupledVoltage, plat::VK_RETURN);
    EXPECT_DOUBLE_EQ(form.CoupledVoltage, 2);
    form.ComboBoxChooseValue->SetItemIndex(1);
    testkit::Click(form.sbAddSimu);
    ASSERT_EQ(form.SimuCurves.size(), 2u);
    EXPECT_EQ(form.SimuCurves[1].Name, "Pinc rms (mW) Mag (dB)");
    EXPECT_NEAR(form.SimuCurves[1].Points[0].y, 10 * std::log10(4 * 22.5 + 1e-9), 1e-4);

    const std::string out = JoinPath(dir.Path(), "pinc.txt");
    ui.dialogs.AnswerFile(out);
    testkit::Click(form.SpeedButton2);
    const std::string text = TestFolder::Read(out);
    EXPECT_EQ(text.substr(0, text.find('\n', text.find('\n') + 1) + 1),
              "!Extracted from simulation file : " + form.EditDataSimu->Text() +
                  "\n# Immunity extraction from S parameter simulation\n");
    EXPECT_EQ(text.substr(text.find("\n1000000 ") + 1, 10), "1000000 19");

    // A conversion renames but keeps these curves' values.
    const double before = form.SimuCurves[0].Points[1].y;
    form.RadioGroupConversion->SetItemIndex(1);
    EXPECT_EQ(form.SimuCurves[0].Name, "Z diff 2 1");
    EXPECT_DOUBLE_EQ(form.SimuCurves[0].Points[1].y, before);

    // "Save all curves": each curve's points; after "Clear" no file is asked
    // for or written, and the status line says why.
    const std::string all = JoinPath(dir.Path(), "all.txt");
    ui.dialogs.AnswerFile(all);
    testkit::Click(form.sbSaveScreen);
    const std::string curves = TestFolder::Read(all);
    EXPECT_EQ(curves.substr(0, 20), "!!\n\nCurve simu n\xC2\xB0" "1\n");
    EXPECT_NE(curves.find("\nCurve simu n\xC2\xB0" "2\n\n1000000 19."), std::string::npos);
    testkit::Click(form.SpeedButtonClear);
    const std::size_t shown = ui.dialogs.shown.size();
    testkit::Click(form.sbSaveScreen);
    EXPECT_EQ(ui.dialogs.shown.size(), shown);
    EXPECT_EQ(form.StatusParamS->SimpleText(), "No curve is displayed: nothing to save.");
    EXPECT_EQ(TestFolder::Read(all), curves);
    Lifecycle().HiddenSDiff = Lifecycle().HiddenImmunity = false;
}

// The netlist window's "S Parameters" button opens the window as its
// registration says (refreshed, then shown modally: recorded here).
TEST_F(SParamWindow, NetlistWindowButtonOpensIt) {
    TFormSpice spice;
    plat::Registry().Set("FormSpice", &spice);
    int opened = 0;
    plat::Registry().Register(plat::WindowEntry{"FormParamS", {plat::StartupPlace::ParamS}, {}, [&](plat::Form& f) {
                                                    EXPECT_EQ(&f, &form);
                                                    ++opened;
                                                }});
    plat::Registry().Set("FormParamS", &form);
    ConnectSParamButton();
    spice.Show();
    ASSERT_TRUE(spice.sbSParam->isEnabled());
    testkit::Click(spice.sbSParam);
    EXPECT_EQ(opened, 1);
    plat::Registry().Set("FormSpice", nullptr);
    plat::Registry().Set("FormParamS", nullptr);
    plat::Registry().Unregister("FormParamS");
}

}  // namespace
