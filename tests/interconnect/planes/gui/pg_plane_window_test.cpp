// The power-ground plane window: its opening state and its board, port and load
// tables; adding a picked port and removing ports; the computation of the
// default plane with its progress and "Cancel"; result curves, the target line
// and the L/C extraction; the Touchstone and curve exports with their
// overwrite question; the Tools menu item; grabs of the board and of the plot.
#include "interconnect/planes/D_PGPlane.h"
#include "interconnect/D_Windows.h"

#include "common/refused_fields.h"
#include "common/test_folder.h"
#include "platform/command_table.h"
#include "platform/window_registry.h"
#include "plot/Graph2D.h"
#include "testkit/testkit.h"
#include "util/eng_number.h"
#include "util/file_io.h"
#include "util/text_words.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace {

std::vector<std::string> Row(plat::StringGrid* g, int r) {
    std::vector<std::string> v;
    for (int c = 0; c < g->ColCount(); ++c) v.push_back(g->Cells(c, r));
    return v;
}

std::vector<std::string> Items(plat::ComboBox* c) {
    std::vector<std::string> v;
    for (int i = 0; i < c->Items().Count(); ++i) v.push_back(c->Items()[i]);
    return v;
}

class PGPlaneWindow : public testkit::WindowTest {
protected:
    void SetUp() override {
        w.resize(1084, 665);
        w.UpdateOptions();
        w.Show();
        testkit::Pump();
    }
    void Enter(plat::Edit* e, const std::string& text) {
        e->SetText(text);
        testkit::PressKey(e, plat::VK_RETURN);
    }
    // Picks a point by typing it, as the board's click writes it or not.
    void AddPicked(const std::string& x, const std::string& y) {
        w.EditXpick->SetText(x);
        w.EditYpick->SetText(y);
        testkit::Click(w.ButtonAddPickPort);
    }
    void Compute() {
        testkit::Click(w.sbCompute);
        ASSERT_TRUE(testkit::WaitFor([&] { return !w.Computing; }, 60000));
    }
    void AddResult(int port1, int port2) {
        w.ComboBoxChoosePort1->SetItemIndex(port1);
        w.ComboBoxChoosePort2->SetItemIndex(port2);
        testkit::Click(w.sbAddResult);
    }
    TFormPGPlane w;
};

TEST_F(PGPlaneWindow, OpeningShowsTheDefaultsOfAFreshModel) {
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        EXPECT_EQ(w.Caption(), "PCB Power-Ground Pair Rectangular Plane Model");
        EXPECT_EQ(w.PageControlGUI->ActivePage(), w.TabSheetGeometry);
        const std::vector<std::string> board = {w.EditWidth->Text(), w.EditLength->Text(), w.EditThick->Text(),
                                                w.EditEpsr->Text(),  w.EditTanLoss->Text(), w.EditCond->Text()};
        EXPECT_EQ(board, (std::vector<std::string>{"100", "100", "0.4", "4.5", "0.01", "57000000"}));
        EXPECT_EQ(Row(w.StringGridPort, 0), (std::vector<std::string>{"Port nb", "Port name", "X (mm)", "Y (mm)", "Observ?"}));
        EXPECT_EQ(Row(w.StringGridPort, 1), (std::vector<std::string>{"1", "P1", "0.0000", "0.0000", "yes"}));
        EXPECT_EQ(w.StringGridPort->RowCount(), 2);
        const std::vector<std::string> range = {w.EditXminRangeRand->Text(), w.EditYminRangeRand->Text(),
                                                w.EditXmaxRangeRand->Text(), w.EditYmaxRangeRand->Text()};
        EXPECT_EQ(range, (std::vector<std::string>{"-50", "-50", "50", "50"}));
        EXPECT_EQ(w.UpDownPortNb->Position(), 1);
        EXPECT_EQ(w.LabelMaxPortNumber->Caption(), "Max port number = 20");
        EXPECT_EQ(w.LabelCursorXPaintBoxGeo->Caption(), "X=0mm");
        EXPECT_EQ(w.RadioGroupPortRandomPlace->ItemIndex(), 0);
        EXPECT_EQ(Row(w.StringGridLoad, 0),
                  (std::vector<std::string>{"Port nb", "Port name", "Load?", "Nb", "Load1", "Load2", "Load3"}));
        EXPECT_EQ(Row(w.StringGridLoad, 1), (std::vector<std::string>{"1", "P1", "no", "0", "none", "none", "none"}));
        EXPECT_EQ(w.RichEditLoadDetails->Text(), "Port #1: P1\n  No load.");
        EXPECT_EQ(w.LabelMaxLoadPerPort->Caption(), "Max load number per port  = 3");
        EXPECT_EQ(w.PageControlLoad->ActivePage(), w.TabSheetNoLoad);
        EXPECT_EQ(w.EditRs1->Text() + " " + w.EditLs1->Text() + " " + w.EditCs1->Text(), "0.01 0.5 100");
        // The solver page.
        EXPECT_EQ(w.RadioGroupFreqSweep->ItemIndex(), 1);
        EXPECT_EQ(w.LabelFNb->Caption(), "Nb Freq/Dec");
        EXPECT_EQ(w.EditFmin->Text() + " " + w.EditFmax->Text() + " " + w.EditFNb->Text(), "10 1000 20");
        EXPECT_EQ(w.EditOrderX->Text() + " " + w.EditOrderY->Text(), "50 50");
        EXPECT_EQ(w.LabelMaxOrder->Caption(), "Max order = 1000");
        EXPECT_EQ(w.LabelMaxFreq->Caption(), "Max freq. number = 500");
        EXPECT_TRUE(w.CheckBoxConsiderPortSize->Checked());
        EXPECT_EQ(w.EditPortSize->Text(), "0.5");
        EXPECT_FALSE(w.CheckBoxSimpleSum->Checked());
        EXPECT_FALSE(w.CheckBoxAdaptOrdreZ12->Checked());
        EXPECT_FALSE(w.CheckBoxIgnorePortLoads->Checked());
        // The results page: an empty plot on logarithmic axes, the template hidden.
        ASSERT_TRUE(w.GraphCreated);
        const Graph2D& g = *w.ResultGraph;
        EXPECT_EQ(g.ReturnNbCourbesSource("Simu"), 0);
        EXPECT_FALSE(g.X_axis_Lin);
        EXPECT_FALSE(g.Y_axis_Lin);
        EXPECT_EQ(g.Window_min_default_Log_Freq.x, 1e7);
        EXPECT_EQ(g.Window_max_default_Log_Freq.y, 1000);
        EXPECT_EQ(w.TargetProfile.count, 3);
        EXPECT_EQ(w.TargetProfile.F[1], 1e8);
        EXPECT_DOUBLE_EQ(w.TargetProfile.Z[2], 1.0);
        EXPECT_FALSE(w.CheckBoxZt->Checked());
        EXPECT_FALSE(g.CourbesGabaritProperties(1).CurveVisible);
        EXPECT_EQ(Row(w.StringGridDisplay, 0), (std::vector<std::string>{"Curves", "Type", "Visible", "Color"}));
        EXPECT_EQ(w.StringGridDisplay->RowCount(), 2);
        EXPECT_TRUE(w.CheckBoxExportTouchPGOnly->Checked());
        EXPECT_EQ(w.RadioGroupExportTouchstoneFormat->ItemIndex(), 0);
        EXPECT_EQ(w.LabelExtractLC->Caption(), "F");
        // A reopening starts again from the defaults, whatever was changed.
        AddPicked("10", "10");
        w.CheckBoxAdaptOrdreZ12->SetChecked(true);
        testkit::Click(w.CheckBoxZt);
        w.UpdateOptions();
    }
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(PGPlaneWindow, PickedPortsAreAddedWhereTypedAndRemovedPortsKeepTheCounter) {
    // A click on the board centre writes 0.000mm; the port is added there.
    const int cx = w.PaintBoxShowGeo->width() / 2, cy = w.PaintBoxShowGeo->height() / 2;
    w.PaintBoxShowGeo->OnMouseMove(0, cx + 10, cy);
    EXPECT_EQ(w.LabelCursorXPaintBoxGeo->Caption(), "X=" + FormatFixed(10 * 1000 / w.BoardScale, 3) + "mm");
    EXPECT_EQ(w.LabelCursorYPaintBoxGeo->Caption(), "Y=0.000mm");
    w.PaintBoxShowGeo->OnMouseDown(plat::MouseButton::Left, 0, cx, cy);
    EXPECT_EQ(w.EditXpick->Text(), "0.000mm");
    EXPECT_EQ(w.EditYpick->Text(), "0.000mm");
    testkit::Click(w.ButtonAddPickPort);
    EXPECT_EQ(Row(w.StringGridPort, 2), (std::vector<std::string>{"2", "P2", "0.0000", "0.0000", "yes"}));
    EXPECT_EQ(w.UpDownPortNb->Position(), 2);
    // Typed numbers without the unit are taken as they stand.
    AddPicked("12.5", "-3");
    EXPECT_EQ(Row(w.StringGridPort, 3), (std::vector<std::string>{"3", "P3", "12.5000", "-3.0000", "yes"}));
    AddPicked("-30mm", "40mm");
    EXPECT_EQ(Row(w.StringGridPort, 4), (std::vector<std::string>{"4", "P4", "-30.0000", "40.0000", "yes"}));
    // Off the board: nothing happens and nothing is said.
    AddPicked("60", "0");
    EXPECT_EQ(w.PGPlaneModel->NbPort, 4);
    EXPECT_EQ(w.UpDownPortNb->Position(), 4);

    // "Remove port" with no port selected removes nothing and keeps the count.
    ASSERT_EQ(w.SelectedPortRow, 0);
    testkit::Click(w.sbRemovePort);
    EXPECT_EQ(w.PGPlaneModel->NbPort, 4);
    EXPECT_EQ(w.UpDownPortNb->Position(), 4);
    // Removing P4 does not give its name back: the next port is P5.
    w.StringGridPortSelectCell(0, 4);
    testkit::Click(w.sbRemovePort);
    EXPECT_EQ(w.UpDownPortNb->Position(), 3);
    EXPECT_EQ(w.StringGridPort->RowCount(), 4);
    testkit::Click(w.sbRemovePort);  // the selection went with the port
    EXPECT_EQ(w.UpDownPortNb->Position(), 3);
    AddPicked("1", "1");
    EXPECT_EQ(w.StringGridPort->Cells(1, 4), "P5");
    // The up arrow adds a port at the centre, the down arrow removes the last.
    w.UpDownPortNb->ClickButton(plat::UpDownButton::Next);
    EXPECT_EQ(Row(w.StringGridPort, 5), (std::vector<std::string>{"5", "P6", "0.0000", "0.0000", "yes"}));
    w.UpDownPortNb->ClickButton(plat::UpDownButton::Prev);
    EXPECT_EQ(w.PGPlaneModel->NbPort, 4);
    // Random placement of all ports inside a range.
    w.EditXminRangeRand->SetText("10");
    w.EditXmaxRangeRand->SetText("20");
    w.EditYminRangeRand->SetText("-20");
    w.EditYmaxRangeRand->SetText("-10");
    w.RadioGroupPortRandomPlace->SetItemIndex(1);
    testkit::Click(w.sbPlacePortRandom);
    for (int p = 1; p <= w.PGPlaneModel->NbPort; ++p) {
        const Point2DType at = w.PGPlaneModel->GetPortPos(p);
        EXPECT_TRUE(at.x >= 0.01 && at.x <= 0.02 && at.y >= -0.02 && at.y <= -0.01) << p;
        EXPECT_EQ(w.StringGridPort->Cells(2, p), FormatFixed(at.x * 1000, 4));
    }
    // "Remove all", then the names start again from P1.
    testkit::Click(w.sbRemoveAllPort);
    EXPECT_EQ(w.UpDownPortNb->Position(), 0);
    EXPECT_EQ(w.StringGridPort->RowCount(), 1);
    AddPicked("0", "0");
    EXPECT_EQ(w.StringGridPort->Cells(1, 1), "P1");
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(PGPlaneWindow, PortTableEditsLoadsAndObservation) {
    AddPicked("20", "10");
    // A position beyond the board is refused and the cell written back.
    w.StringGridPortSelectCell(2, 2);
    w.StringGridPort->SetCells(2, 2, "70");
    w.StringGridPortEnter();
    EXPECT_EQ(ui.Messages(), (std::vector<std::string>{"The port must lie on the PG plane surface !"}));
    EXPECT_EQ(w.StringGridPort->Cells(2, 2), "20");
    EXPECT_DOUBLE_EQ(w.PGPlaneModel->GetPortPos(2).x, 0.02);
    w.StringGridPortSelectCell(1, 2);
    w.StringGridPort->SetCells(1, 2, "VDD");
    w.StringGridPortEnter();
    EXPECT_EQ(w.StringGridLoad->Cells(1, 2), "VDD");
    // The observation column's menu.
    w.StringGridPortSelectCell(4, 2);
    w.PopupMenuPortObserv->Find("SelNo")->Click();
    EXPECT_EQ(w.StringGridPort->Cells(4, 2), "no");
    EXPECT_FALSE(w.PGPlaneModel->IsPortObserv(2));

    // Loads of port 2: an RLC load, a second one set to nothing.
    w.StringGridLoadSelectCell(0, 2);
    EXPECT_EQ(w.EditSelPortLoad->Text(), "VDD");
    EXPECT_EQ(w.ComboBoxSelPortLoad->Items().Count(), 0);
    testkit::SelectTab(w.PageControlLoad, 0);
    testkit::Click(w.sbAddLoadPort);
    testkit::SelectTab(w.PageControlLoad, 2);
    testkit::Click(w.sbAddLoadPort);
    EXPECT_EQ(Row(w.StringGridLoad, 2), (std::vector<std::string>{"2", "VDD", "yes", "2", "RLC", "None", "none"}));
    EXPECT_EQ(Items(w.ComboBoxSelPortLoad), (std::vector<std::string>{"Load1", "Load2"}));
    // "Remove Load" leaves the first load alone; "Remove All Load" removes it.
    w.ComboBoxSelPortLoad->SetItemIndex(0);
    testkit::Click(w.sbRemoveLoadPort);
    EXPECT_EQ(w.PGPlaneModel->GetPortLoadNb(2), 2);
    w.ComboBoxSelPortLoad->SetItemIndex(1);
    testkit::Click(w.sbRemoveLoadPort);
    EXPECT_EQ(w.PGPlaneModel->GetPortLoadNb(2), 1);
    w.StringGridLoadSelectCell(0, 2);
    EXPECT_EQ(w.PageControlLoad->ActivePage(), w.TabSheetLoadRLC);
    EXPECT_EQ(w.RichEditLoadDetails->Lines()[4], "    Load1: R=0.01, L=0.5nH, C=100nF ");
    testkit::Click(w.RemoveAllLoadsOnePort);
    EXPECT_EQ(Row(w.StringGridLoad, 2), (std::vector<std::string>{"2", "VDD", "no", "0", "none", "none", "none"}));

    // A Touchstone load: a new load (RLC, the page shown), then a 1 ohm one-port
    // (0.02 normalised to 50 ohms) chosen with "..." set on it.
    TestFolder folder("pgload");
    const std::string file = folder.Write("shunt.s1p", "# MHZ Z RI R 50\n1 0.02 0\n10000 0.02 0\n");
    ui.dialogs.AnswerFile(file);
    testkit::Click(w.sbLoadTouchstone);
    EXPECT_EQ(w.EditLoadTouchstone->Text(), file);
    testkit::Click(w.sbAddLoadPort);
    EXPECT_EQ(Row(w.StringGridLoad, 2), (std::vector<std::string>{"2", "VDD", "yes", "1", "RLC", "none", "none"}));
    testkit::SelectTab(w.PageControlLoad, 1);
    testkit::Click(w.ButtonSetTouchstoneLoad);
    EXPECT_EQ(w.StringGridLoad->Cells(4, 2), "Touchstone");
    EXPECT_EQ(w.RichEditLoadDetails->Lines()[4], "    Load1: Touchstone model file = shunt.s1p");
    testkit::SelectTab(w.PageControlLoad, 2);
    w.StringGridLoadSelectCell(0, 2);
    EXPECT_EQ(w.PageControlLoad->ActivePage(), w.TabSheetSparamLoad);
    // The 1 ohm shunt holds the loaded self-impedance of VDD below 1 ohm.
    w.StringGridPortSelectCell(4, 2);
    w.PopupMenuPortObserv->Find("SelYes")->Click();
    Enter(w.EditOrderX, "10");
    Enter(w.EditOrderY, "10");
    testkit::Click(w.sbCompute);
    ASSERT_TRUE(w.ResultAvailable);
    for (int k = 1; k <= w.PGPlaneModel->GetFreqNb(); ++k) EXPECT_LT(w.PGPlaneModel->GetZPG_Obs_Module(2, 2, k, false), 1.0);
}

TEST_F(PGPlaneWindow, ComputeShowsThePlaneAndCanBeCancelled) {
    Compute();
    EXPECT_EQ(w.EditCplane->Text(), "996.096");
    EXPECT_EQ(w.EditLplane->Text(), "0.503");
    EXPECT_EQ(w.EditFantires->Text(), "706.618");
    EXPECT_EQ(w.LabelSolverStatus->Caption(), "Finish with success !");
    EXPECT_TRUE(w.ResultAvailable);
    EXPECT_EQ(w.RichEditErrorDetail->Lines().Count(), 2);
    EXPECT_EQ(w.RichEditErrorDetail->Lines()[0].rfind("Exec. Time = ", 0), 0u);
    EXPECT_EQ(Items(w.ComboBoxChoosePort1), std::vector<std::string>{"P1"});
    EXPECT_EQ(w.ComboBoxChoosePort2->ItemIndex(), 0);

    // A long run shows its progress; "Cancel" stops it without a result.
    Enter(w.EditOrderX, "1000");
    Enter(w.EditOrderY, "1000");
    bool shown = false;
    std::function<void()> cancel = [&] {
        if (!w.Computing) {
            QTimer::singleShot(5, cancel);
            return;
        }
        shown = w.GaugeCompute->Visible() && w.sbCancelCompute->Visible() && !w.TabSheetResults->isEnabled();
        testkit::Click(w.sbCancelCompute);
    };
    QTimer::singleShot(0, cancel);
    Compute();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(w.ResultAvailable);
    EXPECT_FALSE(w.GaugeCompute->Visible());
    EXPECT_TRUE(w.TabSheetResults->isEnabled());
    EXPECT_EQ(w.LabelSolverStatus->Caption(), "No result !");
    EXPECT_EQ(w.RichEditErrorDetail->Text(), "The computation has been cancelled !");

    // Closing the window during a run cancels it, then closes.
    std::function<void()> close = [&] {
        if (!w.Computing) {
            QTimer::singleShot(5, close);
            return;
        }
        w.Close();
    };
    QTimer::singleShot(0, close);
    Compute();
    EXPECT_FALSE(w.Visible());
    EXPECT_FALSE(w.ModelCreated);
    EXPECT_FALSE(w.GraphCreated);
    w.UpdateOptions();
    w.Show();

    // No observed port: said so, and the port lists stay.
    Compute();
    testkit::Click(w.sbSetNonObsPort);
    Compute();
    EXPECT_EQ(w.RichEditErrorDetail->Text(), "There is no active observation port !");
    EXPECT_EQ(w.LabelSolverStatus->Caption(), "No result !");
    EXPECT_EQ(Items(w.ComboBoxChoosePort1), std::vector<std::string>{"P1"});
}

// A field of the computation that is empty, no number, a count of 0 or a
// frequency range upside down is refused before the model changes: the
// results of the last computation stay and can still be plotted.
TEST_F(PGPlaneWindow, RefusedFieldKeepsTheLastResults) {
    Compute();
    ASSERT_TRUE(w.ResultAvailable);
    const int frequencies = w.PGPlaneModel->GetFreqNb();
    const struct {
        plat::Edit* edit;
        const char *text, *why;
    } cases[] = {
        {w.EditFNb, "0", "The field \"Nb Freq/Dec\" needs a whole number of 1 or more: \"0\" is not one."},
        {w.EditFNb, "", "The field \"Nb Freq/Dec\" is empty: give it a number."},
        {w.EditFmin, "nan", "The field \"Min freq (MHz)\" needs a number: \"nan\" is not one."},
        {w.EditFmin, "5000", "The field \"Min freq (MHz)\" (5000) lies above the field \"Max freq (MHz)\" (1000): the start of a range must not lie above its stop."},
        {w.EditWidth, "wide", "The field \"Width (mm)\" needs a number: \"wide\" is not one."},
        {w.EditOrderX, "", "The field \"Order m (X axis)\" is empty: give it a number."},
        {w.EditOrderY, "2.5", "The field \"Order n\" needs a whole number: \"2.5\" is not one."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const std::string before = c.edit->Text();
        c.edit->SetText(c.text);
        Compute();
        EXPECT_EQ(w.RichEditErrorDetail->Text(), c.why);
        EXPECT_EQ(w.LabelSolverStatus->Caption(), "No result !");
        EXPECT_TRUE(w.ResultAvailable);
        EXPECT_TRUE(w.PGPlaneModel->ResultsValid());
        EXPECT_EQ(w.PGPlaneModel->GetFreqNb(), frequencies);
        c.edit->SetText(before);
    }
    AddResult(0, 0);
    EXPECT_EQ(w.ResultGraph->ReturnNbCourbesSource("Simu"), 1);
    EXPECT_EQ(w.ResultGraph->ReturnNbPtCourbesSource("Simu", 1), frequencies);
}

// A field the model takes on Enter refuses a text that is no number by name in
// the status line and changes nothing.
TEST_F(PGPlaneWindow, FieldEnteredThatIsNoNumberChangesNothing) {
    const PGPlane& m = *w.PGPlaneModel;
    const std::vector<double> before{m.Wpcb, m.epsr, m.Fmin, m.PortSize, double(m.NbFreqPerDec), w.TargetZt0};
    const struct {
        plat::Edit* edit;
        const char *text, *why;
    } cases[] = {
        {w.EditWidth, "wide", "The field \"Width (mm)\" needs a number: \"wide\" is not one."},
        {w.EditEpsr, "nan", "The field \"epsr\" needs a number: \"nan\" is not one."},
        {w.EditFmin, "", "The field \"Min freq (MHz)\" is empty: give it a number."},
        {w.EditFNb, "0", "The field \"Nb Freq/Dec\" needs a whole number of 1 or more: \"0\" is not one."},
        {w.EditPortSize, "inf", "The field \"Port size (mm)\" needs a number: \"inf\" is not one."},
        {w.EditZt0, "abc", "The field \"Zt0 (ohms)\" needs a number: \"abc\" is not one."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Enter(c.edit, c.text);
        EXPECT_EQ(w.LabelStatus->Caption(), std::string(c.why) + " Nothing changed.");
        EXPECT_EQ(std::vector<double>({m.Wpcb, m.epsr, m.Fmin, m.PortSize, double(m.NbFreqPerDec), w.TargetZt0}), before);
    }
    EXPECT_TRUE(ui.Messages().empty()) << testing::PrintToString(ui.Messages());
}

// A valid entry after a refusal shows in the status line what it set, in the
// refusal's place: the board, sweep, port size, target and axis fields, and a
// port's position in the table.
TEST_F(PGPlaneWindow, ValidEntryAfterARefusalShowsWhatItSet) {
    ExpectRefusalGivesWay({{w.EditWidth, "wide", "80", "Width (mm)"},
                           {w.EditFmin, "nan", "20", "Min freq (MHz)"},
                           {w.EditFNb, "0", "30", "Nb Freq/Dec"},
                           {w.EditPortSize, "inf", "2", "Port size (mm)"},
                           {w.EditZt0, "abc", "0.5", "Zt0 (ohms)"},
                           {w.EditYStop, "1e999", "1e6", "Z max (ohm)"}},
                          [](plat::Edit* e) { testkit::PressKey(e, plat::VK_RETURN); },
                          [&] { return w.LabelStatus->Caption(); }, FieldNowHolds);
    const auto refusal = [](const std::string& caption) { return "The field \"" + caption + "\" "; };
    const PGPlane& m = *w.PGPlaneModel;
    EXPECT_DOUBLE_EQ(m.Wpcb, 0.08);
    EXPECT_DOUBLE_EQ(m.Fmin, 20e6);
    EXPECT_EQ(m.NbFreqPerDec, 30);
    EXPECT_DOUBLE_EQ(m.PortSize, 0.002);
    EXPECT_DOUBLE_EQ(w.TargetZt0, 0.5);
    EXPECT_EQ(w.ResultGraph->ReturnAxisBound("Y", "Max"), 1e6);

    w.StringGridPortSelectCell(2, 1);
    w.StringGridPort->SetCells(2, 1, "abc");
    w.StringGridPortEnter();
    ASSERT_EQ(w.LabelStatus->Caption().rfind(refusal("X (mm) of port P1"), 0), 0u) << w.LabelStatus->Caption();
    w.StringGridPort->SetCells(2, 1, "12.5");
    w.StringGridPortEnter();
    EXPECT_EQ(w.LabelStatus->Caption(), refusal("X (mm) of port P1") + "now holds 12.5.");
    EXPECT_DOUBLE_EQ(m.GetPortPos(1).x, 0.0125);
    EXPECT_TRUE(ui.Messages().empty()) << testing::PrintToString(ui.Messages());
    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&w, "pg_plane_port_entered").empty());
}

TEST_F(PGPlaneWindow, ResultCurvesTargetAndExtraction) {
    testkit::Click(w.sbAddResult);  // before a computation: nothing
    EXPECT_EQ(w.ResultGraph->ReturnNbCourbesSource("Simu"), 0);
    AddPicked("30", "20");
    Enter(w.EditOrderX, "20");
    Enter(w.EditOrderY, "20");
    Compute();
    EXPECT_EQ(Items(w.ComboBoxChoosePort2), (std::vector<std::string>{"P1", "P2"}));
    AddResult(0, 1);
    const Graph2D& g = *w.ResultGraph;
    ASSERT_EQ(g.ReturnNbCourbesSource("Simu"), 1);
    EXPECT_EQ(g.ReturnNbPtCourbesSource("Simu", 1), 41);
    EXPECT_EQ(g.ReturnPointSource("Simu", 1, 41).x, 1e9);
    EXPECT_DOUBLE_EQ(g.ReturnPointSource("Simu", 1, 1).y, w.PGPlaneModel->GetZPG_Obs_Module(1, 2, 1, false));
    EXPECT_EQ(Row(w.StringGridDisplay, 1), (std::vector<std::string>{"ZP1-P2", "Simu", "yes", "0x00FF"}));
    for (int k = 0; k < 5; ++k) AddResult(0, 0);
    EXPECT_EQ(g.ReturnNbCourbesSource("Simu"), 5);
    EXPECT_EQ(w.StringGridDisplay->Cells(0, 2), "ZP1-P1");
    testkit::Click(w.sbMemo1);  // the first row is selected
    EXPECT_EQ(Row(w.StringGridDisplay, 6), (std::vector<std::string>{"Mem-ZP1-P2", "Mem", "yes", PGCurveColorText(g.ReturnCurveColor("Mem", 1))}));
    // Hiding a curve from the "Visible" column.
    w.StringGridDisplaySelectCell(2, 2);
    w.PopupMenuDisplay->Find("MenuItem4")->Click();
    EXPECT_EQ(w.StringGridDisplay->Cells(2, 2), "no");
    EXPECT_FALSE(g.IsCurveVisible("Simu", 2));
    w.StringGridDisplaySelectCell(0, 3);
    testkit::Click(w.sbRemoveCurve);
    EXPECT_EQ(g.ReturnNbCourbesSource("Simu"), 4);
    testkit::Click(w.SpeedButtonClear);
    EXPECT_EQ(g.ReturnNbCourbesSource("Simu"), 0);
    EXPECT_EQ(g.ReturnNbCourbesSource("Mem"), 1);
    // A port marked after the computation: the model's results are gone and
    // nothing is plotted until the next computation.
    w.StringGridPortSelectCell(4, 2);
    w.PopupMenuPortObserv->Find("SelYes")->Click();
    AddResult(0, 0);
    EXPECT_EQ(g.ReturnNbCourbesSource("Simu"), 0);
    EXPECT_EQ(w.LabelStatus->Caption(), "The ports or loads changed after the computation: press \"Compute Model\" again.");
    EXPECT_FALSE(testkit::GrabToPng(&w, "pg_plane_status_line").empty());
    Compute();
    AddResult(0, 0);
    EXPECT_EQ(g.ReturnNbCourbesSource("Simu"), 1);
    EXPECT_EQ(w.LabelStatus->Caption(), "");

    // The template: a constant 0.05 ohm from 10 MHz to 1 GHz, shown by "Ztarget";
    // a text that is no number changes nothing.
    w.RadioGroupZt->SetItemIndex(0);
    Enter(w.EditZt0, "0.05");
    Enter(w.EditZt0, "abc");
    EXPECT_EQ(g.ReturnNbPtCourbesSource("Gab", 1), 2);
    EXPECT_EQ(g.ReturnPointSource("Gab", 1, 2).x, 1e9);
    EXPECT_EQ(g.ReturnPointSource("Gab", 1, 2).y, 0.05);
    EXPECT_FALSE(w.EditFT0->Visible());
    testkit::Click(w.CheckBoxZt);
    EXPECT_TRUE(g.CourbesGabaritProperties(1).CurveVisible);

    // Extraction at a cursor of 100 MHz and 1 ohm.
    testkit::Click(w.CheckBoxExtractLC);
    const struct {
        plat::SpeedButton* button;
        const char *value, *unit, *trend;
    } cases[] = {{w.sbGetCapa, "1.592n", "F", "Capa. trend"}, {w.sbGetInduc, "1.592n", "H", "Induc. trend"}};
    for (const auto& c : cases) {
        testkit::Click(c.button);
        EXPECT_EQ(w.LabelExtractLC->Caption(), c.unit);
        w.ResultGraph->Curseur.PositionTextX = "100.000M";
        w.ResultGraph->Curseur.PositionTextY = "1.000";
        w.PaintBoxGraphMouseDown(10, 10);
        EXPECT_EQ(w.EditExtractLC->Text(), c.value);
        EXPECT_EQ(g.ReturnNbPtCourbesSource("Gab", 2), 3);
        EXPECT_EQ(g.ReturnPointSource("Gab", 2, 2).x, 1e8);
        EXPECT_NEAR(g.ReturnPointSource("Gab", 2, 2).y, 1, 1e-3);
        EXPECT_EQ(g.CourbesGabaritProperties(2).Name, c.trend);
        EXPECT_TRUE(g.CourbesGabaritProperties(2).CurveVisible);
    }
    testkit::SelectTab(w.PageControlGUI, 3);
    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&w, "pg_plane_results").empty());
    // The axis buttons switch the plot and show its bounds.
    testkit::Click(w.sbLinY);
    EXPECT_TRUE(g.Y_axis_Lin);
    EXPECT_TRUE(w.sbLinY->Down());
    EXPECT_FALSE(w.sbLogY->Down());
    EXPECT_EQ(w.EditYStart->Text(), FormatFixed(g.ReturnAxisBound("Y", "Min"), 3));
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(PGPlaneWindow, ExportsAskAboutTheFileTheyWrite) {
    TestFolder folder("pgwin");
    const std::string chosen = folder.Path() + "/plane.txt", written = folder.Path() + "/plane.s3p";
    testkit::Click(w.sbSaveTouchstone);  // no result yet: no dialog
    EXPECT_TRUE(ui.dialogs.shown.empty());
    AddPicked("30", "20");
    AddPicked("-25", "-40");
    Enter(w.EditOrderX, "10");
    Enter(w.EditOrderY, "10");
    Compute();
    w.RadioGroupExportTouchstoneFormat->SetItemIndex(1);
    // The chosen name exists, the written one not yet: no question.
    WriteTextFileAtomic(chosen, "kept\n");
    ui.dialogs.AnswerFile(chosen);
    testkit::Click(w.sbSaveTouchstone);
    EXPECT_TRUE(ui.Messages().empty());
    ASSERT_TRUE(FileExists(written));
    EXPECT_EQ(ReadTextFile(chosen), "kept\n");
    const std::vector<std::string> lines = SplitTextLines(ReadTextFile(written));
    EXPECT_EQ(lines[1], "!Rectangulare Power-Ground Plane Pair Response Computation");
    EXPECT_EQ(lines[6], "!Number of ports: 3");
    EXPECT_EQ(lines[13], "!");
    EXPECT_EQ(lines[14], "# Hz Z MA R 50");
    // Now the written file exists: the question comes, and Cancel keeps it.
    WriteTextFileAtomic(written, "old\n");
    ui.dialogs.AnswerFile(chosen);
    ui.dialogs.AnswerMessage(IDCANCEL);
    testkit::Click(w.sbSaveTouchstone);
    EXPECT_EQ(ui.Messages(), std::vector<std::string>{"This file already exist. Will you overwrite it?"});
    EXPECT_EQ(ReadTextFile(written), "old\n");

    // Curves: chosen curves.dat, written curves.txt.
    AddResult(0, 1);
    AddResult(0, 0);
    const std::string dat = folder.Path() + "/curves.dat", txt = folder.Path() + "/curves.txt";
    WriteTextFileAtomic(dat, "kept\n");
    ui.dialogs.AnswerFile(dat);
    testkit::Click(w.sbSaveCurve);
    EXPECT_EQ(ui.Messages().size(), 1u);
    ASSERT_TRUE(FileExists(txt));
    EXPECT_NE(ReadTextFile(txt).find("\nFreq (Hz) ; ZP1-P2 ; ZP1-P1\n"), std::string::npos);
    ui.dialogs.AnswerFile(dat);
    ui.dialogs.AnswerMessage(IDOK);
    testkit::Click(w.sbSaveCurve);
    EXPECT_EQ(ui.Messages().size(), 2u);
}

TEST_F(PGPlaneWindow, ConfigurationPortFilesAndSubcircuit) {
    TestFolder folder("pgfiles");
    const std::string dir = folder.Path() + "/";
    AddPicked("30", "20");
    Enter(w.EditWidth, "120");
    w.StringGridLoadSelectCell(0, 2);
    testkit::SelectTab(w.PageControlLoad, 0);
    testkit::Click(w.sbAddLoadPort);
    w.RadioGroupFreqSweep->SetItemIndex(0);
    Enter(w.EditFNb, "50");
    // "board" is written board.pgconf; an existing "board" is no reason to ask.
    WriteTextFileAtomic(dir + "board", "kept\n");
    ui.dialogs.AnswerFile(dir + "board");
    testkit::Click(w.sbExportConfig);
    EXPECT_TRUE(ui.Messages().empty());
    ASSERT_TRUE(FileExists(dir + "board.pgconf"));
    // A fresh opening, then the import brings the board, ports, loads and sweep back.
    w.UpdateOptions();
    ui.dialogs.AnswerFile(dir + "board.pgconf");
    testkit::Click(w.sbImportConfig);
    EXPECT_EQ(w.EditWidth->Text(), "120");
    EXPECT_EQ(Row(w.StringGridPort, 2), (std::vector<std::string>{"2", "P2", "30.0000", "20.0000", "yes"}));
    EXPECT_EQ(Row(w.StringGridLoad, 2), (std::vector<std::string>{"2", "P2", "yes", "1", "RLC", "none", "none"}));
    EXPECT_EQ(w.RadioGroupFreqSweep->ItemIndex(), 0);
    EXPECT_EQ(w.LabelFNb->Caption(), "Nb Freq Total");
    EXPECT_EQ(w.EditFNb->Text(), "50");
    // A file that is no configuration: said so, the window unchanged.
    WriteTextFileAtomic(dir + "other.pgconf", "something else\n");
    ui.dialogs.AnswerFile(dir + "other.pgconf");
    testkit::Click(w.sbImportConfig);
    EXPECT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(w.PGPlaneModel->NbPort, 2);

    // Port coordinates: the list written under ports.txt, a placement table read.
    ui.dialogs.AnswerFile(dir + "ports.dat");
    testkit::Click(w.sbExportPortCoord);
    EXPECT_TRUE(FileExists(dir + "ports.txt"));
    WriteTextFileAtomic(dir + "place.txt", "P2;P1\n-0.01;0.02;0.005;0\n");
    ui.dialogs.AnswerFile(dir + "place.txt");
    testkit::Click(w.sbImportPortCoord);
    EXPECT_EQ(Row(w.StringGridPort, 1), (std::vector<std::string>{"1", "P1", "5.0000", "0.0000", "yes"}));
    EXPECT_EQ(Row(w.StringGridPort, 2), (std::vector<std::string>{"2", "P2", "-10.0000", "20.0000", "yes"}));

    // The sub-circuit: without a result the dialog comes and nothing is written.
    ui.dialogs.AnswerFile(dir + "plane.txt");
    testkit::Click(w.sbSaveSubSPICE);
    EXPECT_FALSE(FileExists(dir + "plane.sym"));
    Enter(w.EditOrderX, "4");
    Enter(w.EditOrderY, "4");
    Compute();
    ui.dialogs.AnswerFile(dir + "plane.txt");
    testkit::Click(w.sbSaveSubSPICE);
    ASSERT_TRUE(FileExists(dir + "plane.sym"));
    EXPECT_NE(ReadTextFile(dir + "plane.sym").find("SPI .subckt plane P1 Ref1 P2 Ref2"), std::string::npos);
    EXPECT_EQ(ui.Messages().size(), 1u);
}

TEST_F(PGPlaneWindow, BoardGrabbedWithObservedAndUnobservedPorts) {
    Enter(w.EditLength, "60");
    AddPicked("-40", "20");
    AddPicked("35", "-25");
    AddPicked("45", "28");
    w.StringGridPortSelectCell(4, 3);
    w.PopupMenuPortObserv->Find("SelNo")->Click();
    testkit::Pump();
    // 536 x 490 box, 100 x 60 mm board: the width limits.
    EXPECT_DOUBLE_EQ(w.BoardScale, 0.8 * 536 / 0.1);
    EXPECT_FALSE(testkit::GrabToPng(&w, "pg_plane_board").empty());
    // The loading page with an RLC load on P2, and the solver page.
    w.StringGridLoadSelectCell(0, 2);
    testkit::SelectTab(w.PageControlLoad, 0);
    testkit::Click(w.sbAddLoadPort);
    testkit::SelectTab(w.PageControlGUI, 1);
    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&w, "pg_plane_loading").empty());
    testkit::SelectTab(w.PageControlGUI, 2);
    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&w, "pg_plane_solver").empty());
}

TEST(PGPlaneMenu, ToolsMenuItemOpensTheWindow) {
    RegisterInterconnectWindows();
    const plat::Command* c = plat::Commands().Find("mnuCavity");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->window, "FormPGPlane");
    ASSERT_TRUE(plat::Registry().IsRegistered("FormPGPlane"));
    EXPECT_EQ(plat::Registry().Entry("FormPGPlane")->places, std::vector<plat::StartupPlace>{plat::StartupPlace::PGPlane});
    for (const char* name : {"FormPatch", "FormWavelength", "FormCavity", "FormPGPlane"}) plat::Registry().Unregister(name);
}

}  // namespace
