// The "S Parameter Analysis" window of four sources with measured files: the
// refresh without data, summaries and parameter lists, curves and their list
// rows kept in step with the plot after removals, type and format edits
// through the list, the Smith read-out on the port's own reference, and a
// saved source under a folder whose name holds a '.'.
#include "sparam/analysis/D_ParamS_2.h"

#include "common/test_folder.h"
#include "platform/command_table.h"
#include "platform/window_registry.h"
#include "plot/Graph2D.h"
#include "sparam/D_Windows.h"
#include "testkit/testkit.h"
#include "util/eng_number.h"
#include "util/file_io.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include <QScrollBar>
#include <QTextCursor>
#include <QTimer>

namespace {

// A two-port on a 75 ohm reference from 1 to 100 MHz: S11 = 0 (matched),
// S21 = S12 falling from 0.9 in magnitude and turning in phase, S22 = 0.2.
std::string MatchedTwoPort75() {
    std::string text = "! matched two-port\n# MHZ S MA R 75\n";
    for (int i = 1; i <= 10; ++i)
        text += FloatToStrDot(10.0 * i) + " 0 0 " + FloatToStrDot(0.9 - 0.05 * i) + " " + FloatToStrDot(-9.0 * i) +
                " " + FloatToStrDot(0.9 - 0.05 * i) + " " + FloatToStrDot(-9.0 * i) + " 0.2 45\n";
    return text;
}

std::string ThreePort() {
    std::string text = "# GHZ S RI R 50\n";
    for (int i = 1; i <= 3; ++i) {
        text += FloatToStrDot(i) + " 0.1 0 0.2 0 0.3 0\n";
        text += " 0.2 0 0.1 0 0.3 0\n 0.3 0 0.3 0 0.1 0\n";
    }
    return text;
}

class ParamS2Window : public testkit::WindowTest {
protected:
    void SetUp() override {
        form.UpdateOptions();
        form.Show();
        testkit::Pump();
    }
    void LoadMeas(int n, const std::string& path) {
        ui.dialogs.AnswerFile(path);
        testkit::Click(n == 1 ? form.sbMeasSource1 : form.sbMeasSource2);
    }
    void AddMeas1(int type, int format, int param) {
        testkit::SelectComboItem(form.ComboBoxTypeMeas1, type);
        form.ComboBoxFormatMeas1->SetItemIndex(format);
        form.ComboBoxSelectParamMeas1->SetItemIndex(param);
        testkit::Click(form.sbAddMeas1);
    }
    std::string Status() const { return form.LabelErrorStatus->Caption() + "|" + form.RichEditErrorMessage->Text(); }
    std::string Cell(int col, int row) const { return form.StringGridDisplay->Cells(col, row); }

    TestFolder dir{"param_s2"};
    TFormParamS2 form;
};

TEST_F(ParamS2Window, RefreshWithoutDataAndRefusedRequests) {
    EXPECT_EQ(form.Caption(), "S Parameter Analysis");
    // Nothing to read is said so, not reported as "OK".
    EXPECT_EQ(Status(), "|No simulation/measurement data have been loaded: simulate a schematic with S-parameter "
                        "ports (.spc) or choose a Touchstone file (\"...\" of the Meas Data page).");
    EXPECT_FALSE(form.VerifOneSourceLoaded());
    EXPECT_TRUE(form.ComboBoxSelectParamSimu1->Items().Empty());
    EXPECT_EQ(form.StringGridDisplay->RowCount(), 2);
    EXPECT_EQ(Cell(0, 0), "Curve");
    EXPECT_EQ(Cell(5, 0), "Color");
    testkit::Click(form.sbAddSimu1);
    EXPECT_EQ(Status(), "Error|No simulation data have been loaded");
    testkit::Click(form.sbSaveMeas2);
    EXPECT_EQ(Status(), "Error|No measurement data have been loaded");
    EXPECT_EQ(form.GraphParamS().ReturnNbCourbesSource("Simu"), 0);
    EXPECT_TRUE(ui.dialogs.shown.empty());  // no save dialog for a source without data

    // Noise: the box and Enter in the edit set the source; a refresh starts without.
    testkit::Click(form.CheckBoxAddNoiseSimu2);
    EXPECT_TRUE(form.Source("Simu", 2)->AddNoise);
    EXPECT_DOUBLE_EQ(form.Source("Simu", 2)->StdDevNoise, 1e-5);
    testkit::ReplaceText(form.EditStdDevNoiseSimu2, "2m");
    EXPECT_DOUBLE_EQ(form.Source("Simu", 2)->StdDevNoise, 1e-5);
    testkit::PressKey(form.EditStdDevNoiseSimu2, plat::VK_RETURN);
    EXPECT_DOUBLE_EQ(form.Source("Simu", 2)->StdDevNoise, 2e-3);
    form.UpdateOptions();
    EXPECT_TRUE(form.CheckBoxAddNoiseSimu2->Checked());
    EXPECT_FALSE(form.Source("Simu", 2)->AddNoise);
}

TEST_F(ParamS2Window, SourcesListsAndCurvesInStepWithThePlot) {
    LoadMeas(1, dir.Write("m.s2p", MatchedTwoPort75()));
    LoadMeas(2, dir.Write("t.s3p", ThreePort()));
    ASSERT_TRUE(form.SourceLoaded("Meas", 1)) << Status();
    ASSERT_TRUE(form.SourceLoaded("Meas", 2)) << Status();
    EXPECT_EQ(form.RichEditCommentMeas1->Lines().ToVector(),
              (std::vector<std::string>{"Nb ports:2", "Nb frequency:10", "# MHZ S MA R 75", "! matched two-port"}));
    EXPECT_EQ(form.ComboBoxSelectParamMeas1->Items().ToVector(), (std::vector<std::string>{"S11", "S12", "S21", "S22"}));
    EXPECT_EQ(form.ReturnNbPortSource("Meas", 2), 3);
    EXPECT_EQ(form.ReturnNbPortSource("Simu", 3), 0);
    testkit::SelectTab(form.PageControlParamS, 1);
    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&form, "param_s2_meas_page").empty());

    // ABCD: "C" of the two-port is element (2, 1); the three-port offers nothing and refuses.
    AddMeas1(3, 0, 2);
    EXPECT_EQ(Cell(0, 1), "C-Meas1-MagLin");
    testkit::SelectComboItem(form.ComboBoxTypeMeas2, 3);
    EXPECT_TRUE(form.ComboBoxSelectParamMeas2->Items().Empty());
    testkit::Click(form.sbAddMeasure2);
    EXPECT_EQ(Status(), "Error|ABCD valid only for 2 port matrix !");
    // No parameter chosen: a message, no curve.
    testkit::SelectComboItem(form.ComboBoxTypeMeas2, 0);
    form.ComboBoxSelectParamMeas2->SetItemIndex(-1);
    testkit::Click(form.sbAddMeasure2);
    EXPECT_EQ(form.LabelErrorStatus->Caption(), "Error");
    EXPECT_EQ(form.GraphParamS().ReturnNbCourbesSource("Meas"), 1);

    AddMeas1(0, 1, 2);  // S21 in dB
    AddMeas1(0, 4, 3);  // S22 in degrees
    Graph2D& g = form.GraphParamS();
    ASSERT_EQ(g.ReturnNbCourbesSource("Meas"), 3);
    EXPECT_EQ(Cell(0, 2), "S21-Meas1-MagdB");
    EXPECT_EQ(Cell(1, 2), "Meas1");
    EXPECT_EQ(Cell(3, 3), "PhDeg");
    EXPECT_NEAR(g.ReturnPointSource("Meas", 2, 1).y, 20 * std::log10(0.85), 1e-9);
    EXPECT_NEAR(g.ReturnPointSource("Meas", 2, 1).x, 1e7, 1e-3);
    const TColor s21Color = g.ReturnCurveColor("Meas", 2);

    // Removing row 1: the rows, the engine's points and the colours move up together.
    form.StringGridDisplaySelectCell(0, 1);
    testkit::Click(form.sbRemoveCurve);
    ASSERT_EQ(g.ReturnNbCourbesSource("Meas"), 2);
    EXPECT_EQ(Cell(0, 1), "S21-Meas1-MagdB");
    EXPECT_EQ(Cell(5, 1), CurveColorText(s21Color));
    EXPECT_EQ(g.ReturnCurveColor("Meas", 1), s21Color);
    EXPECT_NEAR(g.ReturnPointSource("Meas", 1, 1).y, 20 * std::log10(0.85), 1e-9);
    EXPECT_NEAR(g.ReturnPointSource("Meas", 2, 1).y, 45, 1e-9);
    EXPECT_EQ(Cell(0, 3), "");

    // The list's menus: the format and the type of row 1 recomputed from the source.
    form.SetSelectedFormat(TypeFormatSParam::MagLin);
    EXPECT_EQ(Cell(3, 1), "MagLin");
    EXPECT_NEAR(g.ReturnPointSource("Meas", 1, 1).y, 0.85, 1e-9);
    form.SetSelectedType(TypeSParam::Z);
    EXPECT_EQ(Cell(2, 1), "Z");
    SParamMatrix& m = *form.Source("Meas", 1);
    m.TransferCoreToBufferMatrix();
    m.ConvertBufferMatrix_SToZ();
    EXPECT_NEAR(g.ReturnPointSource("Meas", 1, 1).y, ConvertFormatParam(m.GetMatrixBufferComplex(1, 2, 1), TypeFormatSParam::MagLin), 1e-9);
    ui.dialogs.AnswerColor(0x123456);
    form.StringGridDisplaySelectCell(5, 1);
    EXPECT_EQ(Cell(5, 1), "0x123456");
    EXPECT_EQ(g.ReturnCurveColor("Meas", 1), 0x123456u);
    form.StringGridDisplaySelectCell(0, 1);
    form.SetSelectedVisible(false);
    EXPECT_EQ(Cell(4, 1), "no");
    EXPECT_FALSE(g.IsCurveVisible("Meas", 1));
    testkit::Click(form.CheckMeasure);
    testkit::Click(form.CheckMeasure);
    EXPECT_EQ(Cell(4, 1), "yes");
}

// The Smith read-out of a source on 75 ohms: the chart's centre is 75 ohms.
TEST_F(ParamS2Window, SmithReadOutOnThePortReference) {
    LoadMeas(1, dir.Write("m.s2p", MatchedTwoPort75()));
    AddMeas1(0, 1, 3);  // S22 in dB
    testkit::Click(form.sbSmith);
    Graph2D& g = form.GraphParamS();
    ASSERT_EQ(g.ModeDisplay, "Smith");
    EXPECT_NEAR(g.ReturnPointSource("Meas", 1, 1).x, 0.2 * std::cos(M_PI / 4), 1e-9);
    EXPECT_NEAR(g.ReturnFreqSmithSource("Meas", 1, 10), 1e8, 1e-3);
    form.PaintBoxParamSMouseMove(g.Xc_Smith, g.Yc_Smith);
    EXPECT_EQ(form.LabelUnitCursorX->Caption(), "Re(Γ)=");
    EXPECT_TRUE(form.EditZreSmith->isVisible());
    EXPECT_NEAR(ParseEngValue(form.EditZreSmith->Text()), 75, 1) << form.EditZreSmith->Text();
    EXPECT_NEAR(ParseEngValue(form.EditZimSmith->Text()), 0, 1) << form.EditZimSmith->Text();
    // The format menu does nothing on the chart; back on frequency the curve is its dB again.
    form.StringGridDisplaySelectCell(0, 1);
    form.SetSelectedFormat(TypeFormatSParam::PhDeg);
    EXPECT_EQ(Cell(3, 1), "MagdB");
    testkit::Click(form.sbCartesian);
    EXPECT_NEAR(g.ReturnPointSource("Meas", 1, 1).y, 20 * std::log10(0.2 + 1e-12), 1e-9);
    EXPECT_FALSE(form.EditZreSmith->isVisible());
    EXPECT_EQ(form.LabelUnitCursorY->Caption(), "val=");
}

// The axis edits act on Enter only; the lin/log pairs, the zoom group and
// "Redraw"; markers placed by a click, moved and put on the extremes.
TEST_F(ParamS2Window, AxesZoomAndMarkers) {
    LoadMeas(1, dir.Write("m.s2p", MatchedTwoPort75()));
    AddMeas1(0, 0, 2);  // |S21|, 0.85 at 10 MHz down to 0.4 at 100 MHz
    Graph2D& g = form.GraphParamS();
    testkit::ReplaceText(form.EditXstart, "1M");
    EXPECT_DOUBLE_EQ(g.ReturnAxisBound("X", "Min"), 1e7);  // not yet
    testkit::PressKey(form.EditXstart, 'A');
    EXPECT_DOUBLE_EQ(g.ReturnAxisBound("X", "Min"), 1e7);
    testkit::PressKey(form.EditXstart, plat::VK_RETURN);
    EXPECT_DOUBLE_EQ(g.ReturnAxisBound("X", "Min"), 1e6);
    EXPECT_EQ(form.EditXstart->Text(), FormatEngValue(1e6, 2));

    testkit::Click(form.sbLinX);
    EXPECT_TRUE(g.X_axis_Lin);
    EXPECT_TRUE(form.sbLinX->Down());
    EXPECT_FALSE(form.sbLogX->Down());
    testkit::Click(form.sbzoomin);
    EXPECT_EQ(g.Curseur.ZoomMode, "ZoomIn");
    testkit::Click(form.sbRedrawS);
    EXPECT_FALSE(form.sbzoomin->Down());
    EXPECT_NE(g.Curseur.ZoomMode, "ZoomIn");
    testkit::Click(form.sbPrintMode);
    EXPECT_TRUE(g.InPrintMode());
    testkit::Click(form.sbPrintMode);
    EXPECT_FALSE(g.InPrintMode());

    // Marker buttons without a marker do nothing.
    testkit::Click(form.sbPlaceMarkerOnMax);
    testkit::Click(form.sbMoveMarkerRight);
    EXPECT_EQ(g.GetNbMarker(), 0);
    testkit::Click(form.sbAddMarker);
    EXPECT_TRUE(g.MarkerAddMode);
    g.UpdateGraph();
    const Point2DType at = g.chgt_repere_CurveArea(g.ReturnPointSource("Meas", 1, 5));
    form.PaintBoxParamSMouseDown(static_cast<int>(at.x), static_cast<int>(at.y));
    ASSERT_EQ(g.GetNbMarker(), 1);
    EXPECT_EQ(form.ComboBoxMarker->Items().ToVector(), std::vector<std::string>{"Marker1"});
    EXPECT_EQ(form.ComboBoxMarker->ItemIndex(), 0);
    const int placed = g.TabMarker(1).OriginNumPt;
    testkit::Click(form.sbMoveMarkerRight);
    EXPECT_EQ(g.TabMarker(1).OriginNumPt, placed + 1);
    testkit::Click(form.sbPlaceMarkerOnMax);
    EXPECT_EQ(g.TabMarker(1).OriginNumPt, 1);
    testkit::Click(form.sbPlaceMarkerOnMin);
    EXPECT_EQ(g.TabMarker(1).OriginNumPt, 10);
    testkit::Click(form.sbClearMarker);
    EXPECT_EQ(g.GetNbMarker(), 0);
    EXPECT_TRUE(form.ComboBoxMarker->Items().Empty());
}

// scikit-rf's delay short, |S11| = 1 read with round-off from 75 to 110 GHz:
// the x axis opens on the data, not on 10 GHz to 1 THz, with a number at each
// 10 GHz line; the curve lies inside the y window, off its top frame.
TEST_F(ParamS2Window, AxesFitADelayShort) {
    const std::string file = "/usr/lib/python3/dist-packages/skrf/data/delay_short.s1p";
    ASSERT_TRUE(FileExists(file)) << "python3-scikit-rf is not installed";
    LoadMeas(1, file);
    ASSERT_TRUE(form.SourceLoaded("Meas", 1)) << Status();
    AddMeas1(0, 0, 0);  // |S11|
    Graph2D& g = form.GraphParamS();
    ASSERT_EQ(g.ReturnNbCourbesSource("Meas"), 1);
    testkit::Pump();
    g.UpdateGraph();
    EXPECT_DOUBLE_EQ(g.Window_min.x, 75e9);
    EXPECT_DOUBLE_EQ(g.Window_max.x, 110e9);
    EXPECT_EQ(g.Window_min.y, 0);
    EXPECT_EQ(g.Window_max.y, 2);
    std::vector<std::string> x;
    for (const auto& [v, text] : g.AxisLabels(true)) x.push_back(text);
    EXPECT_EQ(x, (std::vector<std::string>{"80.00G", "90.00G", "100.00G"}));
    EXPECT_EQ(g.AxisLabels(false).back().second, "2.00");
    EXPECT_FALSE(testkit::GrabToPng(&form, "param_s2_delay_short").empty());
}

// Saved under "run.v2/out": the file lands in run.v2, with the comment naming
// the measurement, frequencies in Hz and dB/angle pairs; an existing file asks first.
TEST_F(ParamS2Window, SavedMeasurementStaysInItsFolder) {
    const std::string source = dir.Write("m.s2p", MatchedTwoPort75());
    LoadMeas(1, source);
    std::filesystem::create_directories(JoinPath(dir.Path(), "run.v2"));
    ui.dialogs.AnswerFile(JoinPath(dir.Path(), "run.v2/out"));
    testkit::Click(form.sbSaveMeas1);
    EXPECT_EQ(form.LabelErrorStatus->Caption(), "");
    const std::string saved = JoinPath(dir.Path(), "run.v2/out.s2p");
    ASSERT_TRUE(FileExists(saved));
    EXPECT_FALSE(FileExists(JoinPath(dir.Path(), "run.s2p")));
    const std::string text = ReadTextFile(saved);
    EXPECT_NE(text.find("!Measurement from file: " + source + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("# Hz S DB R 75"), std::string::npos) << text;
    EXPECT_NE(text.find("\n10000000 "), std::string::npos) << text;

    ui.dialogs.AnswerFile(JoinPath(dir.Path(), "run.v2/out.s2p"));
    ui.dialogs.AnswerMessage(IDCANCEL);
    std::filesystem::remove(source);
    testkit::Click(form.sbSaveMeas1);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0], "This file already exist. Will you overwrite it?");
    EXPECT_EQ(ReadTextFile(saved), text);
}

// A refusal longer than the error box's three lines reads dark on a light
// ground, and the box scrolls to its last line, which it shows whole.
TEST_F(ParamS2Window, ALongRefusalReadsDarkAndWhole) {
    const std::string file =
        dir.Write(std::string(60, 'd') + "/" + std::string(60, 'e') + "/bad.s1p", "# MHZ S MA R 50\n1 0.5 zz\n");
    LoadMeas(1, file);
    testkit::Pump();
    EXPECT_EQ(form.LabelErrorStatus->Caption(), "Error");
    plat::RichEdit* box = form.RichEditErrorMessage;
    ASSERT_NE(box->Text().find(file), std::string::npos) << box->Text();
    const auto [darkest, lightest] = testkit::GrayRange(box->viewport()->grab().toImage());
    EXPECT_LT(darkest, 80);
    EXPECT_GT(lightest, 230);
    testkit::GrabToPng(&form, "param_s2_long_refusal");
    QTextCursor end(box->document());
    end.movePosition(QTextCursor::End);
    ASSERT_GT(box->cursorRect(end).bottom(), box->viewport()->height()) << "the text fits the box";
    QScrollBar* bar = box->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    bar->setValue(bar->maximum());
    testkit::Pump();
    EXPECT_GE(box->cursorRect(end).top(), 0);
    EXPECT_LT(box->cursorRect(end).bottom(), box->viewport()->height());
    testkit::GrabToPng(&form, "param_s2_long_refusal_scrolled");
}

// A refused file stays named by the requests that come next (Add and Save of
// its source, the post-processing Add buttons, a click on the plot, a refresh)
// instead of a general "no data" text, until another file is read into that
// source; a source never refused keeps the general text.
TEST_F(ParamS2Window, ARefusedFileStaysNamedUntilAnotherIsRead) {
    const std::string bad = dir.Write("bad.s1p", "# MHZ S MA R 50\n1 0.5 10\n2 0.5 10 7\n");
    LoadMeas(1, bad);
    ASSERT_FALSE(form.SourceLoaded("Meas", 1));
    const std::string refusal = Status();
    ASSERT_EQ(refusal.rfind("Error|Line 3 of \"" + bad + "\"", 0), 0u) << refusal;
    testkit::SelectTab(form.PageControlParamS, 1);
    const struct {
        const char* what;
        std::function<void()> act;
    } next[] = {
        {"Add", [&] { testkit::Click(form.sbAddMeas1); }},
        {"Save", [&] { testkit::Click(form.sbSaveMeas1); }},
        {"Add L/C", [&] { testkit::Click(form.sbAddLC); }},
        {"Add Zseries", [&] { testkit::Click(form.sbAddZSeries); }},
        {"a click on the plot", [&] { form.PaintBoxParamSMouseDown(100, 100); }},
        {"a refresh, then Add", [&] {
             form.UpdateOptions();
             EXPECT_EQ(Status(), "Error|Meas 1: " + refusal.substr(6));
             testkit::Click(form.sbAddMeas1);
         }},
    };
    for (const auto& n : next) {
        SCOPED_TRACE(n.what);
        n.act();
        EXPECT_EQ(Status(), refusal);
    }
    EXPECT_TRUE(ui.dialogs.shown.size() == 1u);  // no save dialog for the refused source
    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&form, "param_s2_refusal_after_add").empty());
    testkit::Click(form.sbAddMeasure2);
    EXPECT_EQ(Status(), "Error|No measurement data have been loaded");

    LoadMeas(1, dir.Write("m.s2p", MatchedTwoPort75()));
    ASSERT_TRUE(form.SourceLoaded("Meas", 1)) << Status();
    AddMeas1(0, 0, 2);
    EXPECT_EQ(form.GraphParamS().ReturnNbCourbesSource("Meas"), 1);
    EXPECT_EQ(Status(), "|");
}

// The main window's "S parameters" item shows this window modally, refreshed.
TEST_F(ParamS2Window, MenuItemRefreshesAndShowsTheWindowModally) {
    RegisterSParamWindows();
    const plat::Command* item = plat::Commands().Find("mnuParamS");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->window, "FormParamS2");
    plat::Registry().Set("FormParamS2", &form);
    LoadMeas(1, dir.Write("m.s2p", MatchedTwoPort75()));
    form.EditFileMeasSource1->SetText("");
    form.Hide();
    bool modalAndFresh = false;
    QTimer::singleShot(0, &form, [&] {
        modalAndFresh = form.InModal() && !form.SourceLoaded("Meas", 1) &&
                        form.RichEditErrorMessage->Text().rfind("No simulation/measurement data", 0) == 0;
        testkit::Click(form.sbClose);
    });
    plat::Registry().Open("FormParamS2");
    EXPECT_TRUE(modalAndFresh);
    EXPECT_FALSE(form.Visible());
    EXPECT_TRUE(form.ParamSClosed);
    plat::Registry().Set("FormParamS2", nullptr);
    plat::Registry().Unregister("FormParamS2");
    plat::Commands().Clear();
}

}  // namespace
