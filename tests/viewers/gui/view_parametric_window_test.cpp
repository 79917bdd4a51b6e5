// The "Parametric Analysis" window on a sweep profile written by the sweep
// writer and hand-written result tables: parameter lists, curves and their
// legends, a missing combination, the 16-curve table, a measured table, the
// saved file, the logarithmic check and a grab of the plot.
#include "common/refused_fields.h"
#include "common/test_folder.h"
#include "../sweep_fixture.h"
#include "testkit/testkit.h"

#include "schematic/tables.h"
#include "spice/parametric/parametric_values.h"
#include "util/eng_number.h"
#include "util/file_io.h"
#include "viewers/D_ViewParametric.h"

#include <QFontMetrics>
#include <QImage>

#include <cmath>

namespace {

// A transient print table of v(in) and v(out) of an RC with time constant tau.
std::string RcTable(double tau) {
    std::string t = "  rc\n  Transient Analysis\n" + std::string(60, '-') + "\nIndex   time   v(in)   v(out)\n" +
                    std::string(60, '-') + "\n";
    for (int i = 0; i <= 200; ++i) {
        const double time = i * 5e-3 / 200;
        t += std::to_string(i) + "\t" + FloatToStrDot(time) + "\t1\t" + FloatToStrDot(1 - std::exp(-time / tau)) +
             "\t\n";
    }
    return t;
}

class ViewParametricTest : public testkit::WindowTest {
protected:
    void SetUp() override {
        Sch().CurrentFileName = folder.Path() + "/rc.sch";
        w.resize(1000, 640);
        w.Show();
    }
    // R1 over 1k, 2k, 3k (by count) and C1 over 100n, 1u, 10u (by decade); the
    // combinations of C1 = 10u are left out of the profile.
    void WriteSweep() {
        ParametricState st;
        st.ParamSweepCount = 2;
        SetSweepParameter(st, 1, "R1", "resistance", SweepLinNb, 1e3, 3e3, 3);
        SetSweepParameter(st, 2, "C1", "capacitance", SweepLogDec, 1e-7, 1e-5, 1);
        std::vector<std::string> kept;
        for (const std::string& l : ParFileLines(st, Sch().CurrentFileName, ".tran 25u 5m"))
            if (l.find("_C1_3.txt") == std::string::npos) kept.push_back(l);
        WriteTextLinesAtomic(folder.Path() + "/rc.par", kept);
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c <= 2; ++c)
                folder.Write("rc_R1_" + std::to_string(r) + "_C1_" + std::to_string(c) + ".txt",
                             RcTable(1e3 * r * 1e-7 * std::pow(10, c - 1)));
    }
    TestFolder folder{"rudevi_viewpar_"};
    TFormViewParametric w;
};

TEST_F(ViewParametricTest, CurvesOfChosenCombinationsWithLegendsAndRefusals) {
    WriteSweep();
    w.UpdateOptions();
    EXPECT_EQ(w.LabelParam[0]->Caption(), "R1 / resistance");
    EXPECT_EQ(w.LabelParam[1]->Caption(), "C1 / capacitance");
    EXPECT_FALSE(w.LabelParam[2]->isVisibleTo(&w));
    EXPECT_EQ(w.LabelXmin->Caption(), "Time min (s)");
    ASSERT_EQ(w.ComboBoxChooseParam[0]->Items().Count(), 3);
    ASSERT_EQ(w.ComboBoxChooseParam[1]->Items().Count(), 3);
    ASSERT_TRUE(w.SimuDataReady());
    ASSERT_EQ(w.ComboBoxChooseVariable->Items().Count(), 2);

    testkit::SelectComboItem(w.ComboBoxChooseVariable, 1);
    testkit::Click(w.ButtonAddSimu);
    testkit::SelectComboItem(w.ComboBoxChooseParam[0], 2);
    // A re-read lists the variables once and starts on the first.
    EXPECT_EQ(w.ComboBoxChooseVariable->Items().Count(), 2);
    EXPECT_EQ(w.ComboBoxChooseVariable->ItemIndex(), 0);
    testkit::SelectComboItem(w.ComboBoxChooseVariable, 1);
    testkit::Click(w.ButtonAddSimu);
    ASSERT_EQ(w.ParamCurves().size(), 2u);
    EXPECT_EQ(w.ParamCurves()[1].Name,
              "v(out) R1 / resistance=3000 C1 / capacitance=" + w.ComboBoxChooseParam[1]->Text() + " ");
    // Automatic bounds enclose the curves: 0 .. 5 ms, 0 .. 1.
    EXPECT_EQ(ParseEngValue(w.EditXmin->Text()), 0);
    EXPECT_NEAR(ParseEngValue(w.EditXmax->Text()), 5e-3, 1e-15);
    EXPECT_EQ(ParseEngValue(w.EditYmax->Text()), 1);
    // A bound that is no number or empty, or a minimum above its maximum, is
    // refused by name at Enter: the edits show the bounds drawn, which stay.
    const std::string drawn[] = {w.EditXmin->Text(), w.EditXmax->Text(), w.EditYmin->Text(), w.EditYmax->Text()};
    const struct {
        plat::Edit* edit;
        std::string text, why;
    } bounds[] = {
        {w.EditXmin, "nan", "The field \"Time min (s)\" needs a number: \"nan\" is not one."},
        {w.EditXmax, "abc", "The field \"Time max (s)\" needs a number: \"abc\" is not one."},
        {w.EditYmin, "", "The field \"Y min\" is empty: give it a number."},
        {w.EditYmin, "2", "The field \"Y min\" (2) lies above the field \"Y max\" (1): the start of a range must not lie "
                          "above its stop."},
    };
    for (const auto& b : bounds) {
        SCOPED_TRACE(b.why);
        testkit::ReplaceText(b.edit, b.text);
        testkit::PressKey(b.edit, plat::VK_RETURN);
        testkit::Pump();
        EXPECT_EQ(w.StatusParametric->SimpleText(), b.why);
        EXPECT_EQ((std::vector<std::string>{w.EditXmin->Text(), w.EditXmax->Text(), w.EditYmin->Text(),
                                            w.EditYmax->Text()}),
                  (std::vector<std::string>(std::begin(drawn), std::end(drawn))));
        EXPECT_TRUE(ui.Messages().empty());
    }
    // A valid bound then takes the refusal's place with what it set.
    ExpectRefusalGivesWay({{w.EditXmax, "abc", "4m", "Time max (s)"}, {w.EditYmin, "", "-0.5", "Y min"}},
                          [](plat::Edit* e) {
                              testkit::PressKey(e, plat::VK_RETURN);
                              testkit::Pump();
                          },
                          [&] { return w.StatusParametric->SimpleText(); }, FieldNowHolds);
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_FALSE(testkit::GrabToPng(&w, "parametric_bound_entered").empty());

    // The combination left out of the profile.
    testkit::SelectComboItem(w.ComboBoxChooseParam[1], 2);
    testkit::Pump();
    EXPECT_EQ(w.StatusParametric->SimpleText(), "Simulation file associated to parametric analysis not found !");
    EXPECT_EQ(ui.Messages(), std::vector<std::string>{"Simulation file not found"});
    EXPECT_FALSE(w.SimuDataReady());
    testkit::Click(w.ButtonAddSimu);
    EXPECT_EQ(w.StatusParametric->SimpleText(),
              "No curves can be added. Problem with parametric analysis or simulation results.");
    EXPECT_EQ(w.ParamCurves().size(), 2u);

    // The table holds 16 curves: the 17th is refused with a message.
    testkit::SelectComboItem(w.ComboBoxChooseParam[1], 1);
    ASSERT_TRUE(w.SimuDataReady());
    for (int i = 0; i < 15; ++i) testkit::Click(w.ButtonAddSimu);
    testkit::Pump();
    EXPECT_EQ(w.ParamCurves().size(), 16u);
    EXPECT_EQ(w.StatusParametric->SimpleText(), TooManyCurvesMessage);
    EXPECT_EQ(ui.Messages().back(), TooManyCurvesMessage);
    testkit::Click(w.SpeedButtonClear);
    EXPECT_TRUE(w.ParamCurves().empty());
}

TEST_F(ViewParametricTest, MeasuredTableSavedFileLogCheckAndPicture) {
    WriteSweep();
    w.UpdateOptions();
    testkit::SelectComboItem(w.ComboBoxChooseVariable, 1);
    for (int r = 0; r < 3; ++r) {
        testkit::SelectComboItem(w.ComboBoxChooseParam[0], r);
        testkit::SelectComboItem(w.ComboBoxChooseVariable, 1);
        testkit::Click(w.ButtonAddSimu);
    }
    // A measured table whose last line ends without a line break.
    const std::string tab = folder.Write("bench.tab", "time\tVout\n0\t0\n1e-3\t0.6\n2e-3\t0.85\n5e-3\t0.97");
    ui.dialogs.AnswerFile(tab);
    testkit::Click(w.sbDataMeas);
    EXPECT_EQ(w.StatusParametric->SimpleText(), tab + " read: 1 measurement 4 points loaded.");
    ASSERT_EQ(w.ComboBoxChooseParamMeas->Items().Count(), 1);
    testkit::Click(w.SpeedButtonAddMeas);
    ASSERT_EQ(w.MeasCurves().size(), 1u);
    EXPECT_EQ(w.MeasCurves()[0].Points.back().y, 0.97);

    const std::string png = testkit::GrabToPng(&w, "parametric_window_three_curves");
    EXPECT_FALSE(png.empty());
    const QImage plot = w.PaintBoxParametric->grab().toImage();
    int red = 0, blue = 0;
    for (int y = 0; y < plot.height(); ++y)
        for (int x = 0; x < plot.width(); ++x) {
            red += plot.pixel(x, y) == qRgb(255, 0, 0);
            blue += plot.pixel(x, y) == qRgb(0, 0, 255);
        }
    EXPECT_GT(red, 100);
    EXPECT_GT(blue, 100);

    // The saved family: the title lines and one row per point of the first curve.
    ui.dialogs.AnswerFile(folder.Path() + "/family.dat");
    testkit::Click(w.sbSave);
    const std::vector<std::string> lines = ReadTextLines(folder.Path() + "/family.txt");
    ASSERT_EQ(lines.size(), 3u + 201u);
    EXPECT_EQ(lines[0], "!Extracted from simulation file : " + Sch().CurrentFileName);
    EXPECT_EQ(lines[2], "Time; " + w.ParamCurves()[0].Name + "; " + w.ParamCurves()[1].Name + "; " +
                            w.ParamCurves()[2].Name);
    EXPECT_EQ(lines.back(), "0.005 " + FloatToStrDot(w.ParamCurves()[0].Points.back().y) + " " +
                                FloatToStrDot(w.ParamCurves()[1].Points.back().y) + " " +
                                FloatToStrDot(w.ParamCurves()[2].Points.back().y));
    // Saving over it asks first; Cancel keeps the file.
    ui.dialogs.AnswerFile(folder.Path() + "/family.txt");
    ui.dialogs.AnswerMessage(IDCANCEL);
    testkit::SelectComboItem(w.ComboBoxChooseParam[0], 0);
    testkit::Click(w.SpeedButtonClear);
    testkit::Click(w.sbSave);
    EXPECT_EQ(ReadTextLines(folder.Path() + "/family.txt").size(), lines.size());

    // A logarithmic X axis with a lower bound of 0 is refused.
    testkit::Click(w.CheckBoxXLog);
    EXPECT_EQ(ui.Messages().back(), "Log of a negative number");
}

// A picofarad sweep by decade from 2p to 200p, profile and result files
// written as a run leaves them: the window opens on the first combination's
// result, and every entry of the lists finds its file.
TEST_F(ViewParametricTest, OpensALogSweepOfPicofaradsOnItsFirstResult) {
    ParametricState st;
    st.ParamSweepCount = 2;
    SetSweepParameter(st, 1, "C1", "capacitance", SweepLogDec, 2e-12, 2e-10, 2);
    SetSweepParameter(st, 2, "R1", "resistance", SweepLinNb, 1e3, 2e3, 2);
    WriteTextLinesAtomic(folder.Path() + "/rc.par", ParFileLines(st, Sch().CurrentFileName, ".tran 25u 5m"));
    ForEachCombination(st, 2, [&](const std::array<int, MaxSweepParams + 1>& index) {
        folder.Write("rc_" + CombinationSuffix(st, 2, index) + ".txt", RcTable(1e-3 * index[1] + index[2] * 1e-4));
    });
    w.UpdateOptions();
    EXPECT_TRUE(w.SimuDataReady());
    const std::vector<std::string> capacitances = {"1E-12", FloatToStrDot(1e-12 * std::sqrt(10.0L)), "1E-11",
                                                   FloatToStrDot(1e-11 * std::sqrt(10.0L)), "1E-10",
                                                   FloatToStrDot(1e-10 * std::sqrt(10.0L)), "1E-9"};
    ASSERT_EQ(w.ComboBoxChooseParam[0]->Items().Count(), static_cast<int>(capacitances.size()));
    for (int i = 0; i < static_cast<int>(capacitances.size()); ++i) {
        SCOPED_TRACE(capacitances[i]);
        testkit::SelectComboItem(w.ComboBoxChooseParam[0], i);
        EXPECT_EQ(w.ComboBoxChooseParam[0]->Text(), capacitances[i]);
        for (int r = 0; r < 2; ++r) {
            testkit::SelectComboItem(w.ComboBoxChooseParam[1], r);
            EXPECT_TRUE(w.SimuDataReady()) << r;
            EXPECT_EQ(w.CurrentSimu().Time.size(), 201u);
        }
    }
    testkit::Pump();
    EXPECT_TRUE(ui.Messages().empty());
}

}  // namespace

namespace {

// A WinSPICE AC table (complex frequency pairs) named relative to the profile,
// drawn on a logarithmic frequency axis: the point circles stand a decade apart.
TEST_F(ViewParametricTest, AcResultOnALogarithmicAxis) {
    folder.Write("rc.par", "From\nAssoc\nNBPARAM(1)\nSIMU(.AC DEC 1 1 1k)\nPARAM(R1;resistance)\n"
                           "SWEEP(1000;1000;Lin Sweep - Nb;1)\nFILEPARAM(1000;ac.txt)\n");
    folder.Write("ac.txt", "  rc\n  AC Analysis\n----\nIndex   frequency   V(2)\n----\n"
                           "0\t1.0e+00,\t0.0e+00\t5.0e-01\t\n1\t1.0e+01,\t0.0e+00\t5.0e-01\t\n"
                           "2\t1.0e+02,\t0.0e+00\t5.0e-01\t\n3\t1.0e+03,\t0.0e+00\t5.0e-01");
    w.UpdateOptions();
    EXPECT_EQ(w.LabelXmin->Caption(), "Freq min (Hz)");
    ASSERT_TRUE(w.SimuDataReady());
    EXPECT_EQ(w.CurrentSimu().Time, (std::vector<double>{1, 10, 100, 1000}));
    testkit::Click(w.ButtonAddSimu);
    testkit::ReplaceText(w.EditXmin, "1");
    testkit::ReplaceText(w.EditXmax, "1k");
    testkit::ReplaceText(w.EditYmin, "0");
    testkit::ReplaceText(w.EditYmax, "1");
    testkit::Click(w.CheckBoxXLog);
    testkit::Pump();
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(w.ParamXmax, 1000);

    const QImage plot = w.PaintBoxParametric->grab().toImage();
    const int W = w.PaintBoxParametric->width(), H = w.PaintBoxParametric->height();
    const int row = H - 10 - (H - 20) / 2;
    auto circleAt = [&](int x) {  // red above or below the line, where only a circle draws
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy : {-2, 2})
                if (plot.pixel(x + dx, row + dy) == qRgb(255, 0, 0)) return true;
        return false;
    };
    for (int k = 1; k <= 2; ++k) EXPECT_TRUE(circleAt(10 + (W - 20) * k / 3)) << k;
    EXPECT_FALSE(circleAt(10 + (W - 20) / 6));
}

// A result of 200,001 rows to 10 us: the curves take its first 50,000 points,
// and the status says where they stop and where the file does.
TEST_F(ViewParametricTest, StatusSaysWhereTheCurvesOfALongFileStop) {
    WriteSweep();
    std::string t = "  rc\n  Transient Analysis\n" + std::string(60, '-') + "\nIndex   time   v(in)   v(out)\n" +
                    std::string(60, '-') + "\n";
    for (int i = 0; i <= 200000; ++i)
        t += std::to_string(i) + "\t" + FloatToStrDot(i * 5e-11) + "\t1\t" + FloatToStrDot(1 - std::exp(-i / 4e4)) +
             "\n";
    folder.Write("rc_R1_1_C1_1.txt", t);
    w.UpdateOptions();
    ASSERT_TRUE(w.SimuDataReady());
    const std::string status = w.StatusParametric->SimpleText();
    EXPECT_EQ(status.substr(status.find(" read")), " read to 2.5 us of 10 us: the first 50,000 points, 2 variables.");
    testkit::SelectComboItem(w.ComboBoxChooseVariable, 1);
    testkit::Click(w.ButtonAddSimu);
    ASSERT_EQ(w.ParamCurves().size(), 1u);
    ASSERT_EQ(w.ParamCurves()[0].Points.size(), 50000u);
    EXPECT_DOUBLE_EQ(w.ParamCurves()[0].Points.back().x, 49999 * 5e-11);
    EXPECT_EQ(w.StatusParametric->SimpleText(), status);
    EXPECT_FALSE(testkit::GrabToPng(&w, "parametric_long_file").empty());
}

// A status longer than the window is wide (a measured table of a long name)
// goes on over more lines of the status line, inside the window, instead of
// being cut at its edge.
TEST_F(ViewParametricTest, LongStatusWrapsInsideTheWindow) {
    const std::string tab = folder.Write("bench_" + std::string(150, 'm') + ".tab", "time\tVout\n0\t0\n1e-3\t0.6\n");
    ui.dialogs.AnswerFile(tab);
    testkit::Click(w.sbDataMeas);
    testkit::Pump();
    plat::StatusBar* status = w.StatusParametric;
    const std::string text = status->SimpleText();
    ASSERT_EQ(text, tab + " read: 1 measurement 2 points loaded.");
    const QFontMetrics metrics(status->font());
    ASSERT_GT(metrics.horizontalAdvance(QString::fromStdString(text)), status->width());
    EXPECT_GE(status->height(), 2 * metrics.lineSpacing());
    EXPECT_TRUE(w.ClientArea()->rect().contains(QRect(status->mapTo(w.ClientArea(), QPoint(0, 0)), status->size())));
    EXPECT_LE(w.PaintBoxParametric->geometry().bottom(), status->geometry().top());
    // The buttons at the foot of the commands stay whole.
    for (QWidget* b : std::initializer_list<QWidget*>{w.sbSave, w.sbRedraw, w.sbClose})
        EXPECT_TRUE(b->parentWidget()->rect().contains(b->geometry())) << b->objectName().toStdString();
    EXPECT_FALSE(testkit::GrabToPng(&w, "parametric_long_status").empty());
    // A short status takes one line again.
    testkit::Click(w.ButtonAddSimu);
    EXPECT_LT(status->height(), 2 * metrics.lineSpacing());
}

}  // namespace
