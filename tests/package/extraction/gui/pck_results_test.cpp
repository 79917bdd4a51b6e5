// The results half of the "Compute Parasitics" tab: a C, L and R computation of
// three bars, two curves added and pictured, the click read-out, "Save" with its
// overwrite question and the table read back, Cancel during a long computation,
// and the refusal to plot more leads than the curve buffer holds.
#include "../../bar_model.h"
#include "common/test_folder.h"
#include "testkit/testkit.h"

#include "package/extraction/D_Pck.h"
#include "package/extraction/extraction.h"
#include "package/extraction/extraction_memory.h"
#include "package/extraction/extraction_results.h"
#include "plot/own_canvas_plot.h"
#include "util/eng_number.h"
#include "util/file_io.h"
#include "util/ui_port.h"

#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

class PckResultsTest : public testkit::WindowTest {
protected:
    TFormPck w;
    void Open() {
        w.UpdateOptions();
        w.TabCompute->SetTabVisible(true);
        w.Show();
        testkit::SelectTab(w.PageControlPck, 2);
    }
};

// Three parallel bars of different lengths, 0.5 mm apart.
void ThreeBars(const std::string& geo) {
    PackageState& p = Package();
    ResetLeads(p, 3);
    p.CurrentGeoFile = geo;
    for (int i = 1; i <= 3; ++i) AddBar(p, i, {0, 0.5 * i, 0.7}, {1.0 + i, 0.5 * i, 0.7}, 0.2, 0.1);
    p.Leads[2].name = "VDD";
}

TEST_F(PckResultsTest, ComputeAddSaveAndReadOut) {
    SetDecimalSeparator('.');
    TestFolder dir("pckres");
    ThreeBars(dir.Path() + "/bars.geo");
    Open();
    for (plat::CheckBox* b : {w.CheckBox_computeC, w.CheckBox_computeL, w.CheckBox_ComputeR}) b->SetChecked(true);
    testkit::Click(w.sbCompute);
    EXPECT_EQ(w.StatusAdvPack->SimpleText(), "Resistances computed. Results saved in " + dir.Path() + "/bars.R");
    for (const char* ext : {"C", "L", "R"}) EXPECT_TRUE(FileExists(dir.Path() + "/bars." + ext)) << ext;
    for (int row = 1; row <= 3; ++row) EXPECT_NE(w.StringGridMinTypMax->Cells(2, row), "") << row;
    ASSERT_EQ(w.ComboBoxTypeCoupl->Items().Count(), 5);
    EXPECT_EQ(w.ComboBoxTypeCoupl->Text(), "L11");
    ASSERT_EQ(w.ComboBoxpin->Items().Count(), 3);
    EXPECT_EQ(w.ComboBoxpin->Items()[1], "2 . VDD");
    EXPECT_FALSE(plat::WantedVisible(w.sbCancel));

    // Self and mutual capacitance of pin 2.
    testkit::SelectComboItem(w.ComboBoxTypeCoupl, 3);
    testkit::Click(w.sbAddCurve);
    testkit::SelectComboItem(w.ComboBoxpin, 1);
    w.ComboBoxTypeCoupl->SetItemIndex(4);  // C12, without the change that starts a new plot
    testkit::Click(w.sbAddCurve);
    ASSERT_EQ(Results().CurveCount, 2);
    EXPECT_EQ(Results().Names[2], "C12 with  pin 2 ");
    const ExtractionState& x = Extraction();
    EXPECT_DOUBLE_EQ(Results().At(2, 1).y, std::fabs(x.CapacitanceMatrix[2][1]) * 1e12);
    testkit::Pump();
    testkit::GrabToPng(&w, "pck_results_two_curves");

    // The read-out of the point nearest a click on the middle pin's self value.
    const Point2DType p = OwnCanvasDataToPixel({600, 600, Results().AxisMin.x, Results().AxisMax.x,
                                                Results().AxisMin.y, Results().AxisMax.y},
                                               Results().At(1, 2));
    QTest::mouseClick(w.PaintBoxRes, Qt::LeftButton, {}, QPoint(static_cast<int>(p.x) + 2, static_cast<int>(p.y) - 2));
    testkit::GrabToPng(w.PaintBoxRes, "pck_results_readout");

    // Save: ".txt" added, then the overwrite question (Cancel keeps the file, OK rewrites it).
    ui.dialogs.AnswerFile(dir.Path() + "/curves");
    testkit::Click(w.ButtonSave);
    const std::string table = dir.Path() + "/curves.txt";
    EXPECT_EQ(w.StatusAdvPack->SimpleText(), "Curves saved in " + table);
    const std::string text = ReadTextFile(table);
    EXPECT_EQ(text.rfind("Extracted R,L or C values from " + dir.Path() + "/bars.geo\n"
                         "Pin Number\tC11 (pF)\tC12 with  pin 2  (pF)\t\n\n1\t",
                         0),
              0u)
        << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 6);
    EXPECT_NE(text.find("\n2\t" + FormatFixed(Results().At(1, 2).y, 3) + "\t" + FormatFixed(Results().At(2, 2).y, 3) +
                        "\t\n"),
              std::string::npos);
    WriteTextFileAtomic(table, "kept");
    ui.dialogs.AnswerFile(table);
    ui.dialogs.AnswerMessage(IDCANCEL);
    testkit::Click(w.ButtonSave);
    EXPECT_EQ(ReadTextFile(table), "kept");
    ASSERT_FALSE(ui.Messages().empty());
    EXPECT_EQ(ui.Messages().back(), "This file already exist. Will you overwrite it?");
    ui.dialogs.AnswerFile(table);
    ui.dialogs.AnswerMessage(IDOK);
    testkit::Click(w.ButtonSave);
    EXPECT_EQ(ReadTextFile(table), text);

    // A change of the coupling type starts a new plot; Clear empties it.
    testkit::SelectComboItem(w.ComboBoxTypeCoupl, 0);
    EXPECT_EQ(Results().CurveCount, 0);
    testkit::Click(w.sbAddCurve);
    EXPECT_EQ(Results().CurveCount, 1);
    testkit::Click(w.sbClear);
    EXPECT_EQ(Results().CurveCount, 0);
}

// Cancel during the inductance pairs: the gauge and Cancel are shown while it
// runs, no inductance file is written and no curve can be added.
TEST_F(PckResultsTest, CancelLeavesNoPartialFile) {
    TestFolder dir("pckres");
    PackageState& p = Package();
    ResetLeads(p, 40);
    p.CurrentGeoFile = dir.Path() + "/bonds.geo";
    for (int i = 1; i <= 40; ++i) AddBond(p, i, {0, 0.1 * i, 0.7}, {12, 0.1 * i, 0.7}, 0.025);
    Open();
    w.CheckBox_computeL->SetChecked(true);
    // Cancel is pressed as soon as the running computation shows it.
    bool liveWhileRunning = false;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, &w, [&] {
        if (!plat::WantedVisible(w.sbCancel)) return;
        watch.stop();
        liveWhileRunning = plat::WantedVisible(w.GaugeCompute) && !w.sbCompute->Enabled();
        testkit::GrabToPng(&w, "pck_results_running");
        testkit::Click(w.sbCancel);
    });
    watch.start();
    testkit::Click(w.sbCompute);
    EXPECT_TRUE(liveWhileRunning);
    EXPECT_EQ(w.StatusAdvPack->SimpleText(), "Computation cancelled");
    EXPECT_FALSE(FileExists(dir.Path() + "/bonds.L"));
    EXPECT_FALSE(plat::WantedVisible(w.GaugeCompute));
    EXPECT_FALSE(plat::WantedVisible(w.sbCancel));
    EXPECT_TRUE(w.sbCompute->Enabled());
    testkit::Click(w.sbAddCurve);
    EXPECT_EQ(Results().CurveCount, 0);
}

// "Compute" with no extraction ticked says so and keeps the results shown (it
// did nothing, silently).
TEST_F(PckResultsTest, ComputeWithNothingTickedSaysSo) {
    TestFolder dir("pckres");
    ThreeBars(dir.Path() + "/bars.geo");
    Open();
    w.CheckBox_ComputeR->SetChecked(true);
    testkit::Click(w.sbCompute);
    const std::string typical = w.StringGridMinTypMax->Cells(2, 1);
    ASSERT_NE(typical, "");
    w.CheckBox_ComputeR->SetChecked(false);
    testkit::Click(w.sbCompute);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0],
              "Nothing to compute: tick \"Extract L matrix\", \"Extract C matrix\" or \"Extract R matrix\"");
    EXPECT_EQ(w.StringGridMinTypMax->Cells(2, 1), typical);
    EXPECT_TRUE(w.sbCompute->Enabled());
}

// An extraction beyond half the machine's memory is refused with its need
// named before any gauge runs; the window stays ready (10,000 leads ran the
// machine out of memory).
TEST_F(PckResultsTest, ExtractionTooLargeForTheMachineIsRefused) {
    TestFolder dir("pckres");
    PackageState& p = Package();
    ResetLeads(p, 10000);
    p.CurrentGeoFile = dir.Path() + "/large.geo";
    for (int i = 1; i <= 10000; ++i) AddBar(p, i, {0, 0.5 * i, 0.7}, {3, 0.5 * i, 0.7}, 0.2, 0.1);
    ExtractionSettings c;
    c.computeC = true;
    ASSERT_GT(EstimateExtractionMemory(p, c, 4.5).Bytes, ExtractionMemoryLimit()) << "a machine this large takes it";
    Open();
    w.CheckBox_computeC->SetChecked(true);
    testkit::Click(w.sbCompute);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].rfind("The extraction needs about ", 0), 0u) << ui.Messages()[0];
    EXPECT_FALSE(FileExists(dir.Path() + "/large.C"));
    EXPECT_FALSE(plat::WantedVisible(w.GaugeCompute));
    EXPECT_FALSE(plat::WantedVisible(w.sbCancel));
    EXPECT_TRUE(w.sbCompute->Enabled());
}

TEST_F(PckResultsTest, MoreLeadsThanTheCurveBufferAreRefused) {
    TestFolder dir("pckres");
    PackageState& p = Package();
    const int n = MaxResultPoints + 1;
    ResetLeads(p, n);
    p.CurrentGeoFile = dir.Path() + "/many.geo";
    for (int i = 1; i <= n; ++i) AddBar(p, i, {0, 0.5 * i, 0.7}, {1, 0.5 * i, 0.7}, 0.2, 0.1);
    Open();
    w.CheckBox_ComputeR->SetChecked(true);
    testkit::Click(w.sbCompute);
    ASSERT_TRUE(FileExists(dir.Path() + "/many.R"));
    testkit::Click(w.sbAddCurve);
    EXPECT_EQ(Results().CurveCount, 0);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0], "Too many leads to plot: at most 500");
}

}  // namespace
