// The passive modelling window end to end: a shunt-thru two-port of a 100 nF
// capacitor with its ESR and ESL, made by ngspice, read, fitted, saved as a
// library entry and placed on the schematic with its test bench, which ngspice
// then simulates: the bench's impedance has the measured minimum.
#include "passives/passive_testbench_fixture.h"

#include "testkit/testkit.h"

#include "passives/windows/D_Passive.h"
#include "plot/Graph2D.h"
#include "schematic/extraction.h"
#include "sparam/viewer/sparam_data.h"
#include "util/file_io.h"
#include "util/text_words.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <filesystem>

namespace {

using PassiveWindowNgspice = PassiveTestbenchTest;

// ngspice's own S-parameter analysis of the capacitor in shunt between two
// 50-ohm ports on one node, written as a Touchstone file.
std::string MakeShuntThruFile(const std::string& dir) {
    WriteTextFileAtomic(JoinPath(dir, "dut.cir"),
                        "shunt-thru capacitor\n"
                        "V1 p 0 dc 0 ac 1 portnum 1 z0 50\n"
                        "V2 p 0 dc 0 ac 0 portnum 2 z0 50\n"
                        "Cdut p n1 100n\n"
                        "Ldut n1 n2 1n\n"
                        "Rdut n2 0 10m\n"
                        ".sp dec 100 100k 1G\n"
                        ".control\nrun\nlet Rbase = 50\nwrs2p dut.s2p\n.endc\n.end\n");
    const std::string log = RunNgspiceBatch(dir, "dut.cir", "dut.log");
    EXPECT_TRUE(FileExists(JoinPath(dir, "dut.s2p"))) << log;
    return JoinPath(dir, "dut.s2p");
}

TEST_F(PassiveWindowNgspice, ShuntThruCapacitorFittedSavedAndSimulated) {
    if (!FileExists("/usr/bin/ngspice")) GTEST_SKIP() << "ngspice is not installed";
    const std::string s2p = MakeShuntThruFile(Dir());
    testkit::ScriptedUi ui;
    TFormPassiveModel w;
    w.resize(1084, 661);
    w.UpdateOptions();
    w.Show();

    // Input: two terminals, shunt set-up, S21.
    testkit::SelectComboItem(w.ComboBoxMeasType, 2);
    ASSERT_TRUE(w.ComboBoxSelectMeas->Visible());
    testkit::SelectComboItem(w.ComboBoxSelectMeas, 1);
    w.EditInputData->SetText(s2p);
    testkit::Click(w.sbImportMeas);
    ASSERT_NE(w.Model(), nullptr);
    const Passive& p = *w.Model();
    ASSERT_EQ(p.NbFreq, 401);
    // At 100 kHz the capacitor dominates: 1 / (2 pi f C).
    EXPECT_NEAR(p.Zmes_abs[1], 1 / (2 * M_PI * 1e5 * 100e-9), 0.01);
    const double measuredMin = *std::min_element(&p.Zmes_abs[1], &p.Zmes_abs[1] + p.NbFreq);
    EXPECT_NEAR(measuredMin, 0.01, 0.002);
    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&w, "passive_window_measured").empty());

    // Model: the ceramic capacitor's simple model, fitted.
    testkit::SelectTab(w.PageControlModel, 1);
    ASSERT_EQ(w.ComboBoxSelectComponent->Text(), "Ceramic capacitor");
    testkit::Click(w.sbFitModel);
    ASSERT_EQ(w.LabelStatusFit->Caption(), "Fitting done.") << (ui.Messages().empty() ? "" : ui.Messages()[0]);
    EXPECT_NEAR(p.C0, 100e-9, 2e-9);
    EXPECT_NEAR(p.L0, 1e-9, 0.05e-9);
    EXPECT_NEAR(p.R0, 0.01, 0.001);
    EXPECT_NEAR(ParseEngValue(w.Fields["EditCeramicC0"]->Text()), 100, 2);
    EXPECT_EQ(w.Plot()->ReturnNbPtCourbesSource("Simu", 1), 401);
    EXPECT_EQ(w.EditSubcircuitName->Text(), p.GiveDefaultComponentName());
    EXPECT_LT(p.Erreur_RMS_rel, 0.05);
    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&w, "passive_window_fitted").empty());

    // Export: the library entry, then the circuit with its bench.
    testkit::SelectTab(w.PageControlModel, 2);
    w.EditSubcircuitName->SetText("CAP100N");
    ui.dialogs.AnswerFile(JoinPath(Dir(), "caps"), 2);
    testkit::Click(w.sbSaveLibFile);
    const std::string lib = ReadTextFile(JoinPath(Dir(), "caps.lib"));
    EXPECT_NE(lib.find(".SUBCKT CAP100N"), std::string::npos) << lib;
    w.CheckBoxIncludeTestSetup->SetChecked(true);
    testkit::Click(w.sbInsertSub);
    ASSERT_NE(Named("Port1"), nullptr);
    ASSERT_NE(TextStarting(".AC DEC 100 100.00k 1.00G"), nullptr);
    EXPECT_EQ(selectModeResets, 1);

    // The bench in ngspice: Z = 50 (1 + S11) / (1 - S11) at the port.
    ExtractCircuit();
    std::string log;
    const NetlistResult r = WriteAndRunNgspice(&log);
    ASSERT_TRUE(r.Written) << r.Refusal;
    std::string spc;
    for (const auto& e : std::filesystem::recursive_directory_iterator(Dir()))
        if (e.path().extension() == ".spc") spc = e.path().string();
    ASSERT_FALSE(spc.empty()) << log << r.Text;
    const SimulatedSParams sim = ReadSpcFile(spc);
    ASSERT_GT(sim.S.PointCount(), 300) << log;
    double simulatedMin = 1e300;
    for (int f = 1; f <= sim.S.PointCount(); ++f) {
        const std::complex<double> s = std::polar(sim.S.At(1, f).mag, sim.S.At(1, f).phase * M_PI / 180);
        simulatedMin = std::min(simulatedMin, std::abs(50.0 * (1.0 + s) / (1.0 - s)));
    }
    EXPECT_NEAR(simulatedMin, measuredMin, 0.02 * measuredMin) << r.Text;
    w.Close();
}

}  // namespace
