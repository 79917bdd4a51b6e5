// The "AC Simulation Analysis" window on a hand-written listing: the refresh's curves, Y title, tables and colours, a
// transfer function against a constant, the saved file, a cancelled open dialog.
#include "common/test_folder.h"
#include "testkit/testkit.h"

#include "plot/Graph2D.h"
#include "util/clock.h"
#include "util/eng_number.h"
#include "viewers/D_AC.h"

#include <QScrollArea>
#include <QScrollBar>

#include <cmath>

namespace {

const std::string Listing =
    "                    rc\n   AC Analysis  Sun Dec 13 20:51:25  2026\n--------------------\n"
    "Index   frequency       v(in)      db(v(out))      mag(i(vcurrr1))\n--------------------\n"
    "0\t1.000000e+02\t1.000000e+00,\t0.000000e+00\t0.000000e+00\t2.500000e-03\t\n"
    "1\t1.000000e+03\t-1.000000e+00,\t0.000000e+00\t-2.000000e+01\t1.000000e-03\t\n";

class ACWindowTest : public testkit::WindowTest {
protected:
    void SetUp() override {
        w.resize(1100, 680);
        w.Show();
        SetNowDateTimeSource([] { return "13/12/2026 21:00:00"; });
    }
    void TearDown() override { SetNowDateTimeSource({}); }
    TestFolder folder{"rudevi_ac_window_"};
    TFormAC w;
};

TEST_F(ACWindowTest, RefreshPlotsEverySignalWithTitleTablesAndColours) {
    const std::string file = folder.Write("rc.txt", Listing);
    w.UpdateOptions(file);
    ASSERT_TRUE(w.DataLoadedAC());
    EXPECT_EQ(w.StatusAC->PanelText(0), file + " read: 3 signals found, 2 points found.");
    ASSERT_EQ(w.CurvesSimuAC().Count(), 3);
    EXPECT_EQ(w.GraphAC().LabelYAxis, "Voltage & Current (V & A)");
    const char* rows[3][4] = {{"v(in)", "Simu", "yes", "0x00FF"},
                              {"v(out)", "Simu", "yes", "0x8000"},
                              {"i(vcurrr1)", "Simu", "yes", "0xFF0000"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(w.StringGridDisplay->Cells(c, r + 1), rows[r][c]) << r << "," << c;
    EXPECT_EQ(w.StringGridDisplay->RowCount(), 5);
    const char* heads[4] = {"Freq (Hz)", "v(in)(V)", "v(out)(V)", "i(vcurrr1) (A)"};
    for (int c = 0; c < 4; ++c) EXPECT_EQ(w.StringSimuData->Cells(c, 0), heads[c]);
    EXPECT_EQ(w.StringSimuData->Cells(0, 2), FormatEngValue(1000, 3));
    EXPECT_EQ(w.StringSimuData->Cells(2, 2), FormatEngValue(0.1, 3));

    // Phase in degrees of v(in) = -1 at 1 kHz: 180; then out/in against K = 2 in dB.
    w.ClearAC();
    w.ComboBoxRepresentationSimu->UserSelect(1);
    EXPECT_EQ(w.ComboBoxFormatSimu->Text(), "Degree");
    w.ComboBoxChooseSignal->SetItemIndex(0);
    w.AddSimu();
    EXPECT_NEAR(w.GraphAC().ReturnPointSource("Simu", 1, 2).y, 180.0, 1e-9);
    EXPECT_EQ(w.GraphAC().LabelYAxis, "Voltage (\u00B0)");
    w.CheckBoxInConstant->SetChecked(true);
    w.EditInConstant->SetText("2");
    w.ComboBoxOutTF->SetItemIndex(1);
    w.ComboBoxFormatTF->SetItemIndex(1);
    w.sbAddTFClick();
    ASSERT_EQ(w.CurvesSimuAC().Count(), 2);
    EXPECT_EQ(w.CurvesSimuAC()[2].Name, "v(out)/2");
    EXPECT_NEAR(w.GraphAC().ReturnPointSource("Simu", 2, 1).y, -6.0206, 1e-4);
    EXPECT_EQ(w.GraphAC().LabelYAxis, "Voltage (dBV)");  // the last curve, a ratio in dB, beside a voltage

    // Removing curve 1 keeps the records in step with the plot's curves.
    w.SelectedRowAC = 1;
    w.sbRemoveCurveClick();
    ASSERT_EQ(w.CurvesSimuAC().Count(), 1);
    EXPECT_EQ(w.StringGridDisplay->Cells(0, 1), "v(out)/2");
    EXPECT_EQ(w.GraphAC().CourbesSimuProperties(1).Name, "v(out)/2");
    EXPECT_EQ(w.StringGridDisplay->Cells(3, 1), "0x8000");  // its own colour

    // The saved file, and the question before overwriting.
    const std::string saved = folder.Path() + "/out.txt";
    ui.dialogs.AnswerFile(folder.Path() + "/out.dat");
    w.SaveSimu();
    EXPECT_EQ(ReadTextFile(saved), "File created: 13/12/2026 21:00:00\nAC simulation results from: " + file +
                                       "\n|Frequency (Hz)\tv(out)/2\n100 -6.02059991327962\n1000 -26.0205999132796\n");
    ui.dialogs.AnswerFile(saved);
    ui.dialogs.AnswerMessage(IDCANCEL);
    WriteTextFileAtomic(saved, "old");
    w.SaveSimu();
    EXPECT_EQ(ReadTextFile(saved), "old");
    EXPECT_EQ(w.StatusAC->PanelText(0), "Warning: Simulation data cannot be saved !");
    EXPECT_EQ(ui.Messages().back(), "This file already exist. Will you overwrite it?");
}

TEST_F(ACWindowTest, CancelledOpenAndRefusedFilesNeverShowOldData) {
    const std::string file = folder.Write("rc.txt", Listing);
    w.UpdateOptions(file);
    ASSERT_TRUE(w.DataLoadedAC());
    ui.dialogs.CancelFile();
    w.sbDataSimuClick();
    EXPECT_TRUE(w.DataLoadedAC());
    EXPECT_EQ(w.Data().NbPoint(), 2);
    EXPECT_EQ(w.CurvesSimuAC().Count(), 3);
    EXPECT_EQ(w.StatusAC->PanelText(0), file + " not valid. No input data loaded !");

    // A listing that ends after its header: not valid, no point of the old file.
    const std::string header = folder.Write("header.txt", Listing.substr(0, Listing.find("0\t")));
    w.UpdateOptions(header);
    EXPECT_FALSE(w.DataLoadedAC());
    EXPECT_EQ(w.Data().NbPoint(), 0);
    EXPECT_EQ(w.StatusAC->PanelText(0), header + " not valid. No input data loaded !");
    w.AddSimu();
    EXPECT_EQ(w.StatusAC->PanelText(0), "No simulation data have been loaded !");
}

TEST_F(ACWindowTest, CurveTableVisibilityColourMemoAndClear) {
    w.UpdateOptions(folder.Write("rc.txt", Listing));
    ASSERT_EQ(w.CurvesSimuAC().Count(), 3);
    // "no" in the Visible column of row 2 hides that curve only.
    w.StringGridDisplaySelectCell(2, 2);
    w.SelNoClick();
    EXPECT_EQ(w.StringGridDisplay->Cells(2, 2), "no");
    EXPECT_FALSE(w.CurvesSimuAC()[2].Visible);
    EXPECT_FALSE(w.GraphAC().CourbesSimuProperties(2).CurveVisible);
    EXPECT_TRUE(w.GraphAC().CourbesSimuProperties(1).CurveVisible);
    // A colour chosen for row 1.
    ui.dialogs.AnswerColor(TColor(0x123456));
    w.StringGridDisplaySelectCell(3, 1);
    EXPECT_EQ(w.StringGridDisplay->Cells(3, 1), "0x123456");
    EXPECT_EQ(w.GraphAC().ReturnCurveColor("Simu", 1), TColor(0x123456));

    // Memo of row 3, then Clear: the memorised curve stays, named after the row.
    w.StringGridDisplaySelectCell(0, 3);
    w.sbMemo1Click();
    ASSERT_EQ(w.CurvesMemAC().Count(), 1);
    EXPECT_EQ(w.CurvesMemAC()[1].Name, "i(vcurrr1)");
    EXPECT_EQ(w.GraphAC().CourbesMemProperties(1).Name, "Mem-i(vcurrr1)");
    w.ClearAC();
    EXPECT_EQ(w.CurvesSimuAC().Count(), 0);
    EXPECT_EQ(w.StringGridDisplay->Cells(0, 1), "Mem-i(vcurrr1)");
    EXPECT_EQ(w.StringGridDisplay->Cells(1, 1), "Mem");
    EXPECT_EQ(w.GraphAC().ReturnNbPtCourbesSource("Mem", 1), 2);
    EXPECT_EQ(w.GraphAC().LabelYAxis, "Ratio");

    // The axis buttons and the "Show" boxes act on the plot.
    const auto down = [&](const char* name) { return w.findChild<plat::SpeedButton*>(name)->Down(); };
    EXPECT_TRUE(down("sbLogX") && down("sbLinY"));
    EXPECT_FALSE(down("sbLinX") || down("sbLogY"));
    w.findChild<plat::SpeedButton*>("sbLogY")->click();
    EXPECT_FALSE(w.GraphAC().Y_axis_Lin);
    EXPECT_TRUE(down("sbLogY"));
    EXPECT_FALSE(down("sbLinY"));
    EXPECT_TRUE(down("sbLogX"));
    w.CheckMemo1->click();
    EXPECT_FALSE(w.GraphAC().CourbesMemProperties(1).CurveVisible);
}

TEST_F(ACWindowTest, PlotDefaultsScaleZoomCursorPopupAndClose) {
    w.UpdateOptions(folder.Write("rc.txt", Listing));
    Graph2D& g = w.GraphAC();
    // The looks the window gives the plot, beyond the engine's own defaults.
    const struct {
        CourbeProperties& c;
        TColor color;
        const char* line;
        bool lineVisible;
    } looks[] = {{g.CourbesMeasProperties(1), 0x000080, "psSolid", true},
                 {g.CourbesMeasProperties(5), 0x400080, "psSolid", true},
                 {g.CourbesGabaritProperties(1), 0x400000, "psDot", false},
                 {g.CourbesGabaritProperties(3), 0x0AF0A808, "psDot", false}};
    for (const auto& l : looks) {
        EXPECT_EQ(l.c.Color, l.color);
        EXPECT_EQ(l.c.CurveForm, l.line);
        EXPECT_EQ(l.c.CurveVisible, l.lineVisible);
    }
    const struct {
        const PoliceText& p;
        int size;
        const char* style;
        OrientationText orientation;
    } fonts[] = {{g.PoliceLabelXAxis, 11, "fsBold", Horizontal}, {g.PoliceLabelYAxis, 11, "fsBold", Vertical},
                 {g.PoliceXAxis, 10, "fsNormal", Horizontal}, {g.PoliceLegend, 10, "fsBold", Horizontal}};
    for (const auto& f : fonts) {
        EXPECT_EQ(f.p.Size, f.size);
        EXPECT_EQ(f.p.Style, f.style);
        EXPECT_EQ(f.p.Orientation, f.orientation);
        EXPECT_TRUE(f.p.Visible);
    }
    EXPECT_EQ(g.BackgroundGraph, plat::clSilver);
    EXPECT_EQ(g.PositionCurveLegend, HautDroite);
    EXPECT_EQ(g.Curseur.PoliceCurseurX.FormatNb, "suffix_3");
    const std::pair<plat::Label*, const char*> labels[] = {{w.LabelYStart, "Ampl min (V)"},
                                                           {w.LabelYStop, "Ampl max (V)"},
                                                           {w.LabelCursorUnitX, "Hz"},
                                                           {w.LabelCursorUnitY, "V"}};
    for (const auto& [label, caption] : labels) EXPECT_EQ(label->Caption(), caption);

    // The scale buttons step one axis's maximum and show the bound now in force.
    const auto button = [&](const char* name) { return w.findChild<plat::SpeedButton*>(name); };
    const struct {
        const char* name;
        bool x, larger;
    } scales[] = {{"sbFScaleLarge", true, true},
                  {"sbFScaleSmall", true, false},
                  {"sbScaleBig", false, true},
                  {"sbScaleSmall", false, false}};
    for (const auto& c : scales) {
        const char* axis = c.x ? "X" : "Y";
        const double before = g.ReturnAxisBound(axis, "Max");
        ASSERT_NE(button(c.name), nullptr) << c.name;
        button(c.name)->click();
        const double after = g.ReturnAxisBound(axis, "Max");
        EXPECT_EQ(after > before, c.larger) << c.name << " " << before << " -> " << after;
        EXPECT_NE(after, before) << c.name;
        EXPECT_EQ((c.x ? w.EditXstop : w.EditYStop)->Text(),
                  c.x ? FormatEngValue(after, 3) : FormatFixed(after, 3))
            << c.name;
    }

    // A typed bound that is no number, or that would not keep the minimum below
    // the maximum, is refused by name in the status line; the axes stay.
    const double x0 = g.ReturnAxisBound("X", "Min"), x1 = g.ReturnAxisBound("X", "Max");
    const double y0 = g.ReturnAxisBound("Y", "Min"), y1 = g.ReturnAxisBound("Y", "Max");
    const struct {
        plat::Edit* edit;
        std::string text, status;
    } refused[] = {
        {w.EditXstart, "nan", "The field \"Freq min (Hz)\" needs a number: \"nan\" is not one."},
        {w.EditXstop, "", "The field \"Freq max (Hz)\" is empty: give it a number."},
        {w.EditYStop, "1 V", "The field \"Ampl max (V)\" needs a number: \"1 V\" is not one."},
        {w.EditYStart, "1e6", "The field \"Ampl min (V)\" needs a number below the axis's maximum (" +
                                  FloatToStrDot(y1) + "): \"1e6\" is not one."},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.text);
        c.edit->SetText(c.text);
        testkit::PressKey(c.edit, plat::VK_RETURN);
        EXPECT_EQ(w.StatusAC->PanelText(0), c.status);
        EXPECT_EQ(g.ReturnAxisBound("X", "Min"), x0);
        EXPECT_EQ(g.ReturnAxisBound("X", "Max"), x1);
        EXPECT_EQ(g.ReturnAxisBound("Y", "Min"), y0);
        EXPECT_EQ(g.ReturnAxisBound("Y", "Max"), y1);
        EXPECT_NE(c.edit->Text(), c.text);
        // The bound in force entered again: the refusal gives way to it.
        const std::string now = c.edit->Text();
        testkit::PressKey(c.edit, plat::VK_RETURN);
        EXPECT_EQ(w.StatusAC->PanelText(0), "The field \"" + c.status.substr(11, c.status.find('"', 11) - 11) +
                                                 "\" now holds " + now + ".");
    }
    EXPECT_TRUE(ui.Messages().empty());

    // The zoom buttons: one down at a time, its action running; up again stops it.
    const struct {
        plat::SpeedButton* b;
        const char* mode;
    } zooms[] = {{w.sbzoomin, "ZoomIn"}, {w.sbzoomout, "ZoomOut"}, {w.sbZoomCustom, "ZoomInCustom"}};
    for (const auto& z : zooms) {
        z.b->click();
        EXPECT_TRUE(z.b->Down());
        EXPECT_EQ(g.Curseur.ZoomMode, z.mode);
        for (const auto& other : zooms) EXPECT_EQ(other.b->Down(), other.b == z.b) << z.mode;
    }
    w.sbZoomCustom->click();
    EXPECT_FALSE(w.sbZoomCustom->Down());
    EXPECT_EQ(g.Curseur.ZoomMode, "ShiftY");
    w.sbzoomin->click();
    w.ClearAC();
    EXPECT_FALSE(w.sbzoomin->Down());
    EXPECT_EQ(g.Curseur.ZoomMode, "ShiftY");

    // The mouse over the plot fills the cursor read-out.
    w.UpdateOptions(folder.Path() + "/rc.txt");
    testkit::Pump();
    ASSERT_TRUE(testkit::WaitFor([&] { return g.Curve_Area_Width > 0; }));
    const Point2DType p = g.chgt_repere_CurveArea({1000.0, 0.5});
    w.PaintBoxAC->OnMouseMove(0, static_cast<int>(p.x), static_cast<int>(p.y));
    EXPECT_EQ(w.EditCursorX->Text(), g.Curseur.PositionTextX);
    EXPECT_EQ(w.EditCursorY->Text(), g.Curseur.PositionTextY);
    EXPECT_NE(w.EditCursorX->Text(), "0");
    EXPECT_NEAR(g.Curseur.Position.x, 1000.0, 50.0);

    // A cell of the "Visible" column opens the yes/no menu; other columns do not.
    int popups = 0;
    w.PopupMenuDisplay->OnPopup = [&] { ++popups; };
    w.StringGridDisplaySelectCell(0, 1);
    EXPECT_EQ(popups, 0);
    w.StringGridDisplaySelectCell(2, 1);
    EXPECT_EQ(popups, 1);
    w.StringGridDisplaySelectCell(2, 9);  // no curve on that row
    EXPECT_EQ(popups, 1);

    // Close releases the loaded data once; the memorised curves stay.
    w.StringGridDisplaySelectCell(0, 1);
    w.sbMemo1Click();
    w.sbCloseClick();
    EXPECT_TRUE(w.BuffersFreedAC());
    EXPECT_FALSE(w.DataLoadedAC());
    EXPECT_EQ(w.Data().NbPoint(), 0);
    EXPECT_EQ(w.CurvesSimuAC().Count(), 0);
    EXPECT_EQ(w.CurvesMemAC().Count(), 1);
    w.sbAddTFClick();
    EXPECT_EQ(w.StatusAC->PanelText(0), "No simulation data have been loaded !");
    // Reopened and closed by the title bar: released again.
    w.UpdateOptions(folder.Path() + "/rc.txt");
    EXPECT_FALSE(w.BuffersFreedAC());
    w.Show();
    w.Close();
    EXPECT_TRUE(w.BuffersFreedAC());
    EXPECT_EQ(w.Data().NbPoint(), 0);
}

// A refused result file is reported as an error, with the error icon and OK.
TEST_F(ACWindowTest, RefusedResultFileIsAnErrorBox) {
    const std::string file = folder.Write("tran.txt", "rc\n   Transient Analysis\n");
    w.UpdateOptions(file);
    EXPECT_FALSE(w.DataLoadedAC());
    ASSERT_EQ(ui.dialogs.shown.size(), 1u);
    EXPECT_EQ(ui.dialogs.shown[0].text, "This file does not contain AC simulation results !");
    EXPECT_EQ(ui.dialogs.shown[0].caption, "Error");
    EXPECT_EQ(ui.dialogs.shown[0].flags, MB_OK | MB_ICONERROR);
}

// A small window with a status of three lines: the status takes its room below
// the controls, which scroll; no control is covered by it or cut, "Memo curve"
// and those below it included. Back at full size, nothing scrolls.
TEST_F(ACWindowTest, ASmallWindowShowsItsStatusAndEveryControlWhole) {
    const std::string deep = std::string(60, 'd') + "/" + std::string(60, 'e') + "/" + std::string(60, 'f');
    const std::string file = folder.Write(deep + "/a_result_file_with_a_long_name_" + std::string(40, 'r') + ".txt", Listing);
    w.resize(640, 420);
    w.UpdateOptions(file);
    testkit::SelectTab(w.PageControlAC, 1);
    testkit::Pump();
    ASSERT_GE(w.StatusAC->height(), 3 * w.StatusAC->fontMetrics().lineSpacing());
    testkit::GrabToPng(&w, "ac_window_small");
    const QRect status(w.StatusAC->mapTo(&w, QPoint(0, 0)), w.StatusAC->size());
    QWidget* page = w.PageControlAC->currentWidget();
    const QWidget* memo = nullptr;
    for (QWidget* c : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const std::string name = c->objectName().toStdString();
        if (name.empty() || !c->isVisibleTo(page)) continue;
        if (name == "CheckMemo1") memo = c;
        // Scrolled into view where the controls scroll; then shown whole, clear of the status.
        for (QWidget* p = c->parentWidget(); p; p = p->parentWidget())
            if (auto* scroll = qobject_cast<QScrollArea*>(p)) {
                const QPoint centre = c->mapTo(scroll->widget(), c->rect().center());
                scroll->ensureVisible(centre.x(), centre.y(), c->width() / 2 + 1, c->height() / 2 + 1);
            }
        const QRect whole(c->mapTo(&w, QPoint(0, 0)), c->size());
        QRect shown = whole;
        for (QWidget* p = c->parentWidget(); p && p != &w; p = p->parentWidget())
            shown &= QRect(p->mapTo(&w, QPoint(0, 0)), p->size());
        EXPECT_EQ(shown, whole) << name;
        EXPECT_FALSE(whole.intersects(status)) << name;
    }
    ASSERT_NE(memo, nullptr);
    testkit::GrabToPng(&w, "ac_window_small_scrolled");
    // At full size the controls fit beside a one-line status: no scroll bar
    // takes room from the plot.
    w.resize(1100, 680);
    w.UpdateOptions(folder.Write("rc.txt", Listing));
    testkit::Pump();
    const QWidget* command = testkit::GetControl<QWidget>(&w, "PanelACcommand");
    EXPECT_EQ(command->width(), 360);
    for (const QScrollBar* bar : command->findChildren<QScrollBar*>()) EXPECT_FALSE(bar->isVisible());
    testkit::GrabToPng(&w, "ac_window_full_size");
}

}  // namespace
