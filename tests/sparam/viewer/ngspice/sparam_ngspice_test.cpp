// The S-parameter run of a resistive two-port, written by the netlist writer and
// run by ngspice, read back through its port file and converted to Z.
#include "common/ngspice_run.h"
#include "spice/control_run.h"
#include "spice/netlist_fixture.h"

#include "sparam/data/sparam_convert.h"
#include "sparam/viewer/sparam_data.h"
#include "sparam/data/sparam_matrix.h"
#include "spice/tools/sparam_port_file.h"

#include "sparam/viewer/D_SParam.h"
#include "testkit/testkit.h"

#include <cmath>
#include <filesystem>

namespace {

class SParamNgspice : public NetlistTest {
protected:
    // Runs the S-parameter analysis of the resistive two-port; returns ngspice's
    // log. The port file is "res dir/amp.spc".
    std::string RunResistiveTwoPort() {
        // Both ports differ only in name, place and their fourth property, so the run sees port
        // numbers 1 and 2 at the ends of the same network.
        const int p1 = Place({skSParamPort, "In", {1, 0}, {{1, "50"}, {3, "1"}, {4, "1"}}});
        const int p2 = Place({skSParamPort, "Out", {2, 0}, {{1, "50"}, {3, "1"}, {4, "2"}}});
        // The directory is made before the run because the port file is expected inside it, at
        // "res dir/amp.spc".
        std::filesystem::create_directories(JoinPath(Dir(), "res dir"));
        // A decade sweep with 100 points per decade over two decades, 10 MHz to 1 GHz, gives 2 *
        // 100 + 1 = 201 points, the count checked below.
        NetlistRun run = ResistiveTwoPortRun(p1, p2, ".AC DEC 100 10MEG 1G");
        WriteFile("net.cir", ControlNetlistText(run, ResistiveTwoPortElements));
        return RunNgspiceBatch(Dir(), "net.cir");
    }
};

TEST_F(SParamNgspice, ResistiveTwoPortThroughItsPortFile) {
    // The test skips rather than fails when ngspice is not at this path, so the checks only run
    // where the simulator exists.
    if (!FileExists("/usr/bin/ngspice")) GTEST_SKIP() << "ngspice is not installed";
    const std::string log = RunResistiveTwoPort();

    const SimulatedSParams sim = ReadSpcFile(JoinPath(Dir(), "res dir/amp.spc"));
    ASSERT_EQ(sim.Names, (std::vector<std::string>{"S11", "S12", "S21", "S22"})) << log;
    ASSERT_EQ(sim.S.PointCount(), 201) << log;
    EXPECT_DOUBLE_EQ(sim.ReferenceImpedance, 50);
    EXPECT_NEAR(sim.S.At(1, 1).freq, 1e7, 1);
    EXPECT_NEAR(sim.S.At(1, 201).freq, 1e9, 1e3);
    for (int f = 1; f <= sim.S.PointCount(); ++f) {
        EXPECT_NEAR(sim.S.At(1, f).mag, 0.1448, 1e-3);
        // S11 of this network is a negative real number, so its phase may come out as +180 or
        // -180; fabs accepts either.
        EXPECT_NEAR(std::fabs(sim.S.At(1, f).phase), 180, 1e-3);
        EXPECT_NEAR(sim.S.At(3, f).mag, 0.2759, 1e-3);  // S21
    }
    // The resistors' own Z matrix: R1 || (R2 + R3), R3 || (R1 + R2), R1 R3 / (R1 + R2 + R3).
    SParamSet z;
    // Zero singular points means every frequency was converted, so z holds all 201 points.
    EXPECT_EQ(ConvertSToZ(sim.S, sim.ReferenceImpedance, z).SingularPoints, 0);
    // The formulas above give these numbers with R1 = 50, R2 = 100 and R3 = 1000: R1 + R2 + R3 =
    // 1150, so Z11 = 50 * 1100 / 1150 and Z22 = 1000 * 150 / 1150.
    const double want[] = {50.0 * 1100 / 1150, 50000.0 / 1150, 50000.0 / 1150, 1000.0 * 150 / 1150};
    for (int k = 1; k <= 4; ++k) {
        // The network is purely resistive, so any point would do; point 100 lies mid-sweep, and
        // its imaginary part must stay near zero.
        EXPECT_NEAR(z.At(k, 100).mag, want[k - 1], 0.05) << k;
        EXPECT_NEAR(ComplexOfPoint(z.At(k, 100)).Im, 0, 0.05) << k;
    }
}

// The same run loaded into the S-parameter window through its "..." button:
// |S11| and S21 as curves, the Z conversion of the resistors, mixed mode offered.
TEST_F(SParamNgspice, ResistiveTwoPortInTheWindow) {
    if (!FileExists("/usr/bin/ngspice")) GTEST_SKIP() << "ngspice is not installed";
    const std::string log = RunResistiveTwoPort();
    // This fixture is no window test, so it makes its own scripted UI to answer the file dialog
    // that sbDataSimu opens.
    testkit::ScriptedUi ui;
    TFormParamS form;
    form.resize(1016, 700);
    form.UpdateOptions();
    form.Show();
    const std::string spc = JoinPath(Dir(), "res dir/amp.spc");
    // The answer is queued before the click, so the "..." dialog returns the port file path
    // without user input.
    ui.dialogs.AnswerFile(spc);
    testkit::Click(form.sbDataSimu);
    ASSERT_EQ(form.StatusParamS->SimpleText(), spc + " read: 4 S parameters, 201 frequency points loaded.") << log;
    EXPECT_EQ(form.ComboBoxChooseParam->Items().ToVector(), (std::vector<std::string>{"S11", "S12", "S21", "S22"}));
    EXPECT_EQ(form.RadioGroupConversion->Items().Count(), 4);
    // Value 0 is the linear magnitude and value 1 is dB, so this adds |S11|, |S21| and S21 in dB
    // as curves 0, 1 and 2.
    for (const auto& [param, value] : {std::pair{0, 0}, std::pair{2, 0}, std::pair{2, 1}}) {
        form.ComboBoxChooseParam->SetItemIndex(param);
        form.ComboBoxChooseValue->SetItemIndex(value);
        testkit::Click(form.sbAddSimu);
    }
    ASSERT_EQ(form.SimuCurves.size(), 3u);
    EXPECT_EQ(form.SimuCurves[2].Name, "S21 Mag (dB)");
    // Only every 50th point is checked (0, 50, 100, 150, 200), which is enough because the values
    // do not change with frequency.
    for (int f = 0; f < 201; f += 50) {
        EXPECT_NEAR(form.SimuCurves[0].Points[static_cast<std::size_t>(f)].y, 0.1448, 1e-3);
        EXPECT_NEAR(form.SimuCurves[1].Points[static_cast<std::size_t>(f)].y, 0.2759, 1e-3);
        // 20 * log10(0.2759) is about -11.2 dB; the 0.05 dB tolerance covers the 1e-3 spread
        // allowed on the linear value.
        EXPECT_NEAR(form.SimuCurves[2].Points[static_cast<std::size_t>(f)].y, 20 * std::log10(0.2759), 0.05);
    }
    // Switching to Z recomputes the curves already shown, so the values checked next are the
    // resistor impedances from the first test.
    form.RadioGroupConversion->SetItemIndex(1);
    EXPECT_EQ(form.SimuCurves[0].Name, "Z11 Mag (linear)");
    EXPECT_NEAR(form.SimuCurves[0].Points[100].y, 50.0 * 1100 / 1150, 0.05);
    EXPECT_NEAR(form.SimuCurves[1].Points[100].y, 50000.0 / 1150, 0.05);
    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&form, "sparam_window_ngspice").empty());
    EXPECT_TRUE(ui.Messages().empty());
}

// A series 50 ohm resistor between two 50 ohm ports, loaded into the data model
// through its port file: S11 = S22 = 1/3, S21 = S12 = 2/3 at every frequency.
TEST_F(SParamNgspice, SeriesResistorLoadsIntoTheDataModel) {
    if (!FileExists("/usr/bin/ngspice")) GTEST_SKIP() << "ngspice is not installed";
    const int p1 = Place({skSParamPort, "In", {1, 0}, {{1, "50"}, {3, "1"}, {4, "1"}}});
    const int p2 = Place({skSParamPort, "Out", {2, 0}, {{1, "50"}, {3, "1"}, {4, "2"}}});
    std::filesystem::create_directories(JoinPath(Dir(), "res dir"));
    // Ten points per decade over two decades, 1 MHz to 100 MHz, gives 21 points.
    NetlistRun run = ResistiveTwoPortRun(p1, p2, ".AC DEC 10 1MEG 100MEG");
    WriteFile("net.cir", ControlNetlistText(run, {"VPORT1 0 3 DC 0 AC 0", "RPORT1 3 1 50", "VPORT2 0 4 DC 0 AC 0",
                                                  "RPORT2 4 2 50", "R1 1 2 50"}));
    const std::string log = RunNgspiceBatch(Dir(), "net.cir");

    SParamMatrix m(0);
    ASSERT_TRUE(m.readSPCFile(JoinPath(Dir(), "res dir/amp.spc"))) << m.GetErrorMessage() << log;
    ASSERT_EQ(m.GetPortNumber(), 2);
    ASSERT_EQ(m.GetFreqNb(), 21) << log;
    EXPECT_NEAR(m.GetFreqPt(1), 1e6, 1);
    EXPECT_EQ(m.GetPortName(1), "In");
    for (int f = 1; f <= m.GetFreqNb(); ++f) {
        // With R = 50 and Z0 = 50, S11 = R / (R + 2 Z0) = 50 / 150 = 1/3 and S21 = 2 Z0 / (R + 2
        // Z0) = 100 / 150 = 2/3.
        const double want[2][2] = {{1.0 / 3, 2.0 / 3}, {2.0 / 3, 1.0 / 3}};
        for (int i = 1; i <= 2; ++i)
            for (int j = 1; j <= 2; ++j) {
                // Frequency and port indices are 1-based, matching the loops.
                const complexe s = m.GetMatrixCoreComplex(f, i, j);
                EXPECT_NEAR(s.Re, want[i - 1][j - 1], 1e-5) << f << " S" << i << j;
                EXPECT_NEAR(s.Im, 0, 1e-5) << f << " S" << i << j;
            }
    }
}

// The LTspice form lists every port's name and impedance while its count says 2.
TEST_F(SParamNgspice, LtspicePortFileOfThreePorts) {
    std::vector<SPortEntry> ports;
    // The third port's impedance differs, so the expected reference impedance of 75 shows which
    // port's value the description keeps.
    const char* z[] = {"50", "50", "75"};
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        const int p = Place({skSParamPort, "P" + n, {i + 1, 0}, {{1, z[i]}, {3, "1"}, {4, n}}});
        ports.push_back({p, n, n, "0"});
    }
    NetlistOptions o;
    o.OutFile = JoinPath(Dir(), "lt.txt");
    // OutFile ends in .txt, yet the single entry read back below names lt.raw.
    NetlistRun run = MakeControlRun(NetlistDialect::LTspice, o);
    run.Tables.SPorts = ports;
    WriteFile("lt.spc", SParamConfigText(run, "LTSPICE"));
    const SpcDescription d = ReadSpcDescription(JoinPath(Dir(), "lt.spc"));
    EXPECT_EQ(d.Ports, 2);
    EXPECT_EQ(d.Simulator, "LTSPICE");
    EXPECT_DOUBLE_EQ(d.ReferenceImpedance, 75);
    ASSERT_EQ(d.Entries.size(), 1u);
    EXPECT_EQ(d.Entries[0].Name, "S11");
    EXPECT_EQ(ExtractFileNamePart(d.Entries[0].File), "lt.raw");
}

}  // namespace
