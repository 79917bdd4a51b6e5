// The dipole model in the near-field scan window: the refresh lists the scan
// elements in the "Dipole" grid and the inductance list, the file button loads
// the currents a run printed, "Simul. scan" finds their lines at the chosen
// frequencies (and refuses a frequency the samples cannot resolve), and the
// "Current" tab draws the chosen dipole's current and spectrum.
#include "common/test_folder.h"
#include "nearfield/dipole_fixture.h"
#include "testkit/testkit.h"

#include "nearfield/scan/D_Scan.h"
#include "nearfield/D_Windows.h"
#include "spice/D_Spice.h"
#include "nearfield/fields/dipole_currents.h"
#include "nearfield/fields/dipole_model.h"
#include "nearfield/scan/scan_store.h"
#include "platform/grid.h"
#include "platform/window_registry.h"
#include "schematic/scan_elements.h"
#include "spice/run/simulator_config.h"
#include "util/file_io.h"

#include <QImage>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace {

class DipoleTabsTest : public testkit::WindowTest {
protected:
    void SetUp() override {
        Sch().CurrentFileName = JoinPath(folder.Path(), "board.sch");
        SimSettings().SimulatorName = SimNgspice;
        w.resize(1010, 720);
        w.Show();
        plat::Registry().Set("FormScan", &w);
        Place(skInductor, "L1", {{2, "scan"}, {3, "0"}, {4, "0"}, {5, "10"}, {6, "0"}});
        Place(skInductor, "L2", {{2, "scan"}, {3, "0"}, {4, "5"}, {5, "0"}, {6, "15"}});
        Place(skInterco, "IC1", {{5, "4.2"}, {6, "2"}, {7, "12"}, {8, "8"}, {9, "8"}});
    }
    void TearDown() override { plat::Registry().Set("FormScan", nullptr); }

    // 100 MHz and 300 MHz cosines of 10, 20 and 30 mA from 0 to 419.55 ns (4096 samples from 10 ns), and
    // charging currents of 1, 2 and 3 mA, in the scan files of board.txt.
    void WriteRun() {
        std::vector<double> time;
        for (int i = 0; i <= 41955; ++i) time.push_back(i * 1e-11);
        std::vector<std::vector<double>> currents(3), charges(3);
        for (int d = 0; d < 3; ++d)
            for (double t : time) {
                const double wt = 2 * std::numbers::pi * 1e8 * t;
                currents[d].push_back(0.01 * (d + 1) * (std::cos(wt) + 0.5 * std::cos(3 * wt)));
                charges[d].push_back(0.001 * (d + 1) * std::sin(wt));
            }
        std::vector<std::string> names, qnames;
        for (const ScanElement& e : ScanElementList()) {
            names.push_back(ScanCurrentSignal(e));
            qnames.push_back(ScanChargeSignal(e));
        }
        folder.Write("board.txt", "");
        folder.Write("board_I.txt", PrintTable(names, time, currents));
        folder.Write("board_Q.txt", PrintTable(qnames, time, charges));
    }
    TestFolder folder{"rudevi_dipole_tabs_"};
    TFormScan w;
};

TEST_F(DipoleTabsTest, RefreshListsTheDipoles) {
    w.UpdateOptions();
    EXPECT_EQ(w.LabelInfoNbDipole->Caption(), "3 dipoles");
    EXPECT_EQ(w.StringDipole->Cells(1, 0), "i0(mA)");
    EXPECT_EQ(w.StringDipole->Cells(0, 3), "IC1");
    EXPECT_EQ(w.StringDipole->Cells(4, 2), "5.00");   // yb of L2
    EXPECT_EQ(w.StringDipole->Cells(5, 3), "12.00");  // xh of IC1
    EXPECT_EQ(w.ComboInductance->Items().Count(), 3);
    EXPECT_EQ(w.ComboInductance->Text(), "L1");
    EXPECT_EQ(w.EditEpsr->Text(), "4.2");
    EXPECT_TRUE(w.checkDipoles->Enabled());
    EXPECT_EQ(w.sbFile->Caption(), "...");
    EXPECT_FALSE(testkit::GrabToPng(w.PanelRight, "scan_parameters_page").empty());
}

TEST_F(DipoleTabsTest, FileButtonLoadsAndSimulatedScanFindsTheLines) {
    WriteRun();
    w.UpdateOptions();
    ui.dialogs.AnswerFile(JoinPath(folder.Path(), "board.txt"), 1);
    w.sbFileClick();
    ASSERT_TRUE(Scan().CurrentsLoaded);
    EXPECT_TRUE(Scan().ChargesLoaded);
    EXPECT_EQ(Dipoles().CurrentSampleCount, 4096);
    EXPECT_EQ(w.LabelCurrentInfo->Caption(), "4096 points loaded.");

    w.EditFreqMin->SetText("100");
    w.EditFreqMax->SetText("300");
    w.UpDownFNb->SetPosition(2);
    w.sbSimul->SetDown(true);
    w.sbSimuClick();
    ASSERT_EQ(w.ComboFreq->Items().Count(), 2);
    EXPECT_EQ(w.ComboFreq->Text(), "100.000");
    // 100 and 300 MHz fall near lines 41 and 123 of the 4096-point transform.
    const auto& s = Dipoles().CurrentSpectrum;
    for (int d = 0; d < 3; ++d) {
        EXPECT_NEAR(s[d][1].Amplitude, 0.01 * (d + 1), 0.0005 * (d + 1)) << d;
        EXPECT_NEAR(s[d][2].Amplitude, 0.005 * (d + 1), 0.00025 * (d + 1)) << d;
    }
    EXPECT_EQ(w.LabelInfo->Caption(), "At f=100.000 MHz");
    EXPECT_NE(w.StringDipole->Cells(1, 3), "0.00");

    // A frequency above what 0.1 ns samples resolve is refused with a message.
    w.EditFreqMax->SetText("6000");
    w.sbSimuClick();
    ASSERT_FALSE(ui.Messages().empty());
    EXPECT_NE(ui.Messages().back().find("6000.000 MHz"), std::string::npos) << ui.Messages().back();
    EXPECT_EQ(w.ComboFreq->Items().Count(), 2);

    w.PageControlScan->SetActivePage(w.TabDipole);
    EXPECT_FALSE(testkit::GrabToPng(w.PanelRight, "scan_dipole_tab").empty());
    w.PageControlScan->SetActivePage(w.TabCurrent);
    w.ComboInductance->SetItemIndex(2);
    w.DrawCurrent(true);
    const QImage plot = w.PaintCurrent->Picture().Image();
    int blue = 0, red = 0;
    for (int y = 0; y < plot.height(); ++y)
        for (int x = 0; x < plot.width(); ++x) {
            const QRgb p = plot.pixel(x, y);
            if (qBlue(p) > 200 && qRed(p) < 140 && qGreen(p) < 140) ++blue;
            if (qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60) ++red;
        }
    // Dipole 3 draws in green; the title in blue and the spectrum in red.
    EXPECT_GT(blue, 20);
    EXPECT_GT(red, 20);
    EXPECT_FALSE(testkit::GrabToPng(w.PanelRight, "scan_current_tab").empty());
}

// The netlist window's button refreshes the scan window, asks for the result
// file, loads its currents and shows the window.
TEST_F(DipoleTabsTest, NetlistWindowButtonLoadsTheCurrents) {
    WriteRun();
    TFormSpice spice;
    plat::Registry().Set("FormSpice", &spice);
    ConnectScanButton();
    spice.Show();
    ASSERT_TRUE(spice.sbScan->isEnabled());
    ui.dialogs.AnswerFile(JoinPath(folder.Path(), "board.txt"), 1);
    // Closed as soon as it shows (the load before may take long on a busy machine).
    bool shown = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (!w.isVisible()) return;
        shown = true;
        w.Close();
    });
    closer.start(20);
    testkit::Click(spice.sbScan);
    closer.stop();
    plat::Registry().Set("FormSpice", nullptr);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(Scan().CurrentsLoaded);
    EXPECT_EQ(w.LabelInfoNbDipole->Caption(), "3 dipoles");
    EXPECT_EQ(ui.dialogs.shown.at(0).request.filter, "Text files (*.txt)|*.txt|Raw files (*.raw)|*.raw");
}

TEST_F(DipoleTabsTest, MissingResultFileWarns) {
    w.UpdateOptions();
    ui.dialogs.AnswerFile(JoinPath(folder.Path(), "none.txt"), 1);
    w.sbFileClick();
    EXPECT_FALSE(Scan().CurrentsLoaded);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(w.EditSimuFile->Text(), JoinPath(folder.Path(), "none.txt"));
}

// "Simul. scan" computes the maps of each frequency; handlers entered through
// the status line's message pump while it runs find the store's commands
// disabled and change nothing, and Cancel leaves the frequency not computed.
class NearFieldRunTest : public DipoleTabsTest {
protected:
    // The run's currents loaded through the file button.
    void LoadCurrents() {
        WriteRun();
        w.UpdateOptions();
        ui.dialogs.AnswerFile(JoinPath(folder.Path(), "board.txt"), 1);
        w.sbFileClick();
        ASSERT_TRUE(Scan().CurrentsLoaded);
    }
    void Load() {
        ASSERT_NO_FATAL_FAILURE(LoadCurrents());
        w.EditFreqMin->SetText("100");
        w.EditFreqMax->SetText("100");
        w.UpDownFNb->SetPosition(1);
        w.sbSimul->SetDown(true);
    }
    // Runs `during` once, from the message pump, once the computation has
    // reached the E field (the H maps are then complete).
    void WhileComputing(std::function<void()> during) {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this, during] {
            if (!w.Computing() || ui.status.empty() || ui.status.back().second.rfind("Compute E field", 0) != 0)
                return;
            timer_.stop();
            during();
        });
        timer_.start();
    }
    std::vector<double> Sample(ScanMapId id) const {
        std::vector<double> out;
        for (int i = 0; i <= ScanGridLast; i += 5)
            for (int j = 0; j <= ScanGridLast; j += 5) out.push_back(SimulatedMaps()[id].At(i, j, 1));
        return out;
    }
    QTimer timer_;
};

TEST_F(NearFieldRunTest, HandlersDuringTheComputationLeaveTheMapsAlone) {
    ASSERT_NO_FATAL_FAILURE(Load());
    w.sbSimuClick();
    ASSERT_TRUE(Scan().ScanComputed);
    ASSERT_TRUE(SimulatedMaps().Computed[1]);
    const std::vector<double> hy = Sample(HyMap), etot = Sample(EtotMap);
    ASSERT_GT(*std::max_element(hy.begin(), hy.end()), 0);

    bool disabled = false, cancelShown = false;
    WhileComputing([&] {
        disabled = !w.sbSimul->isEnabled() && !w.ComboDisplay->isEnabled() && !w.ComboFreq->isEnabled() &&
                   !w.btnAddMeasure->isEnabled();
        cancelShown = w.btnCancelScan->isVisible() && !w.sbClose->isVisible();
        // Another altitude, then every handler that would compute or reload.
        w.EditScanAlt->SetText("6");
        w.ComboComputeChange();
        w.sbSimuClick();
        w.UpdateOptions();
        w.EditScanAlt->SetText("2");
    });
    w.sbSimuClick();
    EXPECT_TRUE(disabled);
    EXPECT_TRUE(cancelShown);
    EXPECT_TRUE(Scan().ScanComputed);
    EXPECT_EQ(Sample(HyMap), hy);
    EXPECT_EQ(Sample(EtotMap), etot);
    EXPECT_TRUE(w.sbSimul->isEnabled());
    EXPECT_TRUE(w.sbClose->isVisible());
}

TEST_F(NearFieldRunTest, CancelAndCloseStopTheComputation) {
    ASSERT_NO_FATAL_FAILURE(Load());
    WhileComputing([&] { testkit::Click(w.btnCancelScan); });
    w.sbSimuClick();
    EXPECT_FALSE(Scan().ScanComputed);
    EXPECT_FALSE(SimulatedMaps().Computed[1]);
    ASSERT_FALSE(ui.status.empty());
    EXPECT_EQ(ui.status.back().second, "Simulated scan cancelled");
    EXPECT_TRUE(ui.Messages().empty());

    // Closing the window while it computes cancels first, then closes.
    WhileComputing([&] { w.Close(); });
    w.sbSimuClick();
    EXPECT_FALSE(SimulatedMaps().Computed[1]);
    EXPECT_FALSE(w.isVisible());
}

// A plan of three frequencies typed into the fields: "Simul. scan" lists the
// three and each shows its own map.
TEST_F(NearFieldRunTest, EveryFrequencyOfThePlanGetsItsMap) {
    ASSERT_NO_FATAL_FAILURE(LoadCurrents());
    w.EditFreqMin->SetText("10");
    w.EditFreqMax->SetText("1000");
    w.EditFNb->SetText("3");
    testkit::Click(w.sbSimul);
    ASSERT_TRUE(ui.Messages().empty()) << ui.Messages()[0];
    ASSERT_EQ(w.ComboFreq->Items().Count(), 3);
    EXPECT_EQ(w.ComboFreq->Items()[1], "505.000");
    for (int k = 0; k < 3; ++k) {
        testkit::SelectComboItem(w.ComboFreq, k);
        EXPECT_TRUE(SimulatedMaps().Computed[static_cast<std::size_t>(k + 1)]) << k;
        int shown = 0;
        for (int i = 0; i <= ScanGridLast; i += 5)
            for (int j = 0; j <= ScanGridLast; j += 5)
                if (Scan().Planes.At(i, j, SimulatedPlane) > -199) ++shown;
        EXPECT_GT(shown, 100) << k;
    }
    testkit::SelectComboItem(w.ComboFreq, 2);
    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&w, "scan_three_frequencies").empty());
    ASSERT_TRUE(ui.Messages().empty()) << ui.Messages()[0];

    // One frequency more without a new simulation: its maps do not exist, and
    // "Save XML" says so rather than writing them.
    w.UpDownFNb->ClickButton(plat::UpDownButton::Next);
    EXPECT_EQ(Scan().FreqCount, 4);
    testkit::Click(w.btnSaveXML);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0], "The simulated scan is not computed at 1495.000 MHz: run \"Simul. scan\" before saving.");
}

TEST_F(NearFieldRunTest, EqualAltitudesAreRefusedWithAMessage) {
    ASSERT_NO_FATAL_FAILURE(Load());
    w.EditScanAlt->SetText("1");
    w.EditDipoleAlt->SetText("1");
    w.sbSimuClick();
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0], "The scan altitude equals the dipole altitude: no simulated scan");
    EXPECT_FALSE(Scan().ScanComputed);
}

// "Skip I(t) before (ns)" and "Nb Frequency:" holding no number, too large a
// number, nothing, a skip out of 0..1e6 ns or a count out of 1..10 are refused
// by name: "Simul. scan" keeps the currents, the frequency list and its maps,
// and the file button opens no dialog. Valid values then work again.
TEST_F(NearFieldRunTest, RefusedSkipOrCountKeepsTheScan) {
    ASSERT_NO_FATAL_FAILURE(Load());
    w.EditFreqMax->SetText("300");
    w.EditFNb->SetText("2");
    w.sbSimuClick();
    ASSERT_TRUE(ui.Messages().empty()) << ui.Messages()[0];
    ASSERT_EQ(w.ComboFreq->Items().Count(), 2);
    const double start = Scan().SampleStart;
    const std::vector<double> map = Sample(ScanMapId{});
    const std::string skip = "The field \"Skip I(t) before (ns)\" ", count = "The field \"Nb Frequency\" ";
    const struct {
        plat::Edit* edit;
        const char* text;
        std::string why;
    } cases[] = {
        {w.EditSkipTime, "abc", skip + "needs a number: \"abc\" is not one."},
        {w.EditSkipTime, "nan", skip + "needs a number: \"nan\" is not one."},
        {w.EditSkipTime, "inf", skip + "needs a number: \"inf\" is not one."},
        {w.EditSkipTime, "1e999", skip + "holds \"1e999\", which is too large a number."},
        {w.EditSkipTime, "", skip + "is empty: give it a number."},
        {w.EditSkipTime, "-1", skip + "needs a number from 0 to 1000000: \"-1\" is not one."},
        {w.EditFNb, "0", count + "needs a whole number from 1 to 10: \"0\" is not one."},
        {w.EditFNb, "11", count + "needs a whole number from 1 to 10: \"11\" is not one."},
        {w.EditFNb, "abc", count + "needs a number: \"abc\" is not one."},
        {w.EditFNb, "nan", count + "needs a number: \"nan\" is not one."},
        {w.EditFNb, "1e999", count + "holds \"1e999\", which is too large a number."},
        {w.EditFNb, "", count + "is empty: give it a number."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const std::string before = c.edit->Text();
        c.edit->SetText(c.text);
        const std::size_t said = ui.Messages().size();
        w.sbSimuClick();
        ASSERT_EQ(ui.Messages().size(), said + 1);
        EXPECT_EQ(ui.Messages().back(), c.why);
        EXPECT_EQ(w.StatusBarScan->SimpleText(), c.why);
        EXPECT_TRUE(Scan().CurrentsLoaded);
        EXPECT_EQ(Scan().SampleStart, start);
        EXPECT_EQ(Scan().FreqCount, 2);
        EXPECT_EQ(w.ComboFreq->Items().Count(), 2);
        EXPECT_TRUE(SimulatedMaps().Computed[1] && SimulatedMaps().Computed[2]);
        EXPECT_EQ(Sample(ScanMapId{}), map);
        if (c.edit == w.EditSkipTime) {
            // The file button reads the skip time before its dialog: the one
            // thing shown is the refusal.
            const std::size_t shown = ui.dialogs.shown.size(), said = ui.Messages().size();
            w.sbFileClick();
            EXPECT_EQ(ui.dialogs.shown.size(), shown + 1);
            EXPECT_EQ(ui.Messages().size(), said + 1);
            EXPECT_EQ(ui.Messages().back(), c.why);
            EXPECT_TRUE(Scan().CurrentsLoaded);
        }
        c.edit->SetText(before);
    }

    // Valid values work again: the skip time is taken by the next load and the
    // count by the next scan.
    w.EditSkipTime->SetText("20");
    ui.dialogs.AnswerFile(JoinPath(folder.Path(), "board.txt"), 1);
    w.sbFileClick();
    ASSERT_TRUE(Scan().CurrentsLoaded);
    EXPECT_DOUBLE_EQ(Scan().SampleStart, 2e-8);
    w.EditFNb->SetText("3");
    const std::size_t said = ui.Messages().size();
    w.sbSimuClick();
    EXPECT_EQ(ui.Messages().size(), said);
    EXPECT_EQ(Scan().FreqCount, 3);
    EXPECT_EQ(w.ComboFreq->Items().Count(), 3);
    EXPECT_TRUE(SimulatedMaps().Computed[3]);
    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&w, "scan_refused_count_then_three").empty());
}

// "Simul. scan" after a refused "Nb Frequency": a valid run puts its plan in
// the status at once (also with neither field simulated, when no progress
// follows), and on a schematic without near-field elements it says why, as it
// does without a result file. None of these presses raises a box.
TEST_F(NearFieldRunTest, SimulatedScanSaysWhatItDidInPlaceOfAnEarlierRefusal) {
    ASSERT_NO_FATAL_FAILURE(Load());
    testkit::Click(w.checkSimulateH);
    testkit::Click(w.checkSimulateE);
    ASSERT_FALSE(Scan().SimulateH || Scan().SimulateE);
    const auto refuseThenPress = [&](const std::function<void()>& between) {
        w.EditFNb->SetText("0");
        w.sbSimuClick();
        EXPECT_EQ(w.StatusBarScan->SimpleText(),
                  "The field \"Nb Frequency\" needs a whole number from 1 to 10: \"0\" is not one.");
        w.EditFNb->SetText("1");
        between();
        const std::size_t said = ui.Messages().size();
        w.sbSimuClick();
        EXPECT_EQ(ui.Messages().size(), said);
        return w.StatusBarScan->SimpleText();
    };
    EXPECT_EQ(refuseThenPress([] {}), "Simulated scan at 100.000 MHz");
    EXPECT_TRUE(SimulatedMaps().Computed[1]);

    // The schematic's scan elements switched off: no dipole is left.
    EXPECT_EQ(refuseThenPress([&] {
                  for (int i = 1; i <= Sch().SymbolCount; ++i) Sch().Symbols[i].Active = 0;
                  w.UpdateOptions();
                  ASSERT_EQ(Dipoles().DipoleCount(), 0);
              }),
              "No near-field element in the schematic: \"Simul. scan\" needs an inductor whose second property "
              "is \"scan\", or a radiating interconnect.");
    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&w, "scan_without_elements").empty());

    // The elements back, and a result file that is not there.
    for (int i = 1; i <= Sch().SymbolCount; ++i) Sch().Symbols[i].Active = 1;
    w.UpdateOptions();
    const std::string none = JoinPath(folder.Path(), "none.txt");
    w.EditSimuFile->SetText(none);
    const std::size_t said = ui.Messages().size();
    w.sbSimuClick();
    EXPECT_EQ(w.StatusBarScan->SimpleText(),
              "No currents are loaded from \"" + none + "\": run the simulation, or pick its result file with \"...\".");
    EXPECT_FALSE(Scan().CurrentsLoaded);
    EXPECT_EQ(ui.Messages().size(), said);
}

}  // namespace
