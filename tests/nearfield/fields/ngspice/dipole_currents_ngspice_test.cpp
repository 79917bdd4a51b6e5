// ngspice runs the netlist of a schematic with scan elements; the near-field
// scan reads the currents it printed into the scan files and finds, at the
// source's frequency, each dipole's phasor current and the interconnect's
// charging current.
#include "../../../spice/netlist_fixture.h"
#include "common/ngspice_run.h"

#include "nearfield/fields/dipole_currents.h"
#include "nearfield/fields/dipole_model.h"
#include "nearfield/scan/scan_store.h"
#include "schematic/scan_elements.h"
#include "schematic/symbol_kinds.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace {

using Complex = std::complex<double>;
constexpr double Pi = std::numbers::pi;
// Line 64 of a 4096-point transform of 0.1 ns samples.
constexpr double F = 156.25e6;
constexpr double W = 2 * Pi * F;

class DipoleCurrentsNgspice : public NetlistTest {
protected:
    // A 1 V sine at F on node 1 (sin: the phasor -j).
    static void PlaceSine() {
        Place({skVoltageSource, "V1", {1, 0},
               {{1, "0"}, {2, "0"}, {3, "0"}, {9, "2"}, {4, "0"}, {5, "1"}, {6, "156.25"}, {7, "0"}, {8, "0"}}});
    }
    // Writes and runs the netlist; 409.6 ns of samples from 10 ns.
    void Run() {
        PutText(0, 0, ".tran 0.01n 419.55n 0 0.01n");
        std::string log;
        const NetlistResult r = WriteAndRunNgspice(&log);
        ASSERT_TRUE(r.Written) << r.Refusal;
        netlist = r.Text;
        UpdateDipoleList();
        const DipoleLoad load = LoadCurrentsFromFileTxt(JoinPath(Dir(), "run.txt"));
        ASSERT_TRUE(load.Ok) << load.Status << "\n" << log;
        ASSERT_EQ(Dipoles().CurrentSampleCount, 4096);
        const DipoleLoad charges = LoadCurrentsDiffFromFile(JoinPath(Dir(), "run.txt"));
        ASSERT_TRUE(charges.Ok) << charges.Status;
        Scan().FreqMin = F;
        Scan().FreqStep = 0;
        Scan().FreqCount = 1;
        ASSERT_EQ(ComputeDipoleSpectra(), "");
    }
    // The line of a dipole against a phasor of the circuit: amplitude within 1 %,
    // phase (at the first sample, 10 ns) within 1 degree.
    static void ExpectLine(const DipoleLine& line, Complex phasor, const char* what) {
        SCOPED_TRACE(what);
        EXPECT_NEAR(line.Amplitude, std::abs(phasor), 0.01 * std::abs(phasor));
        const double expected = std::arg(phasor) + W * 10e-9;
        EXPECT_NEAR(std::remainder(line.Phase - expected, 2 * Pi) * 180 / Pi, 0, 1.0);
    }
    std::string netlist;
};

TEST_F(DipoleCurrentsNgspice, PhasorCurrentsOfInductorsAndInterconnect) {
    PlaceSine();
    PlaceAll({{skResistor, "R1", {1, 2}, {{1, "50"}}},
              {skInductor, "L1", {2, 0}, {{1, "10n"}, {2, "scan"}}},
              {skResistor, "R2", {1, 3}, {{1, "20"}}},
              {skInductor, "L2", {3, 0}, {{1, "40n"}, {2, "scan"}}},
              {skInterco, "IC1", {1, 4}, {{1, "0.1"}, {2, "1"}, {3, "2"}, {13, "0"}}},
              {skResistor, "R3", {4, 0}, {{1, "100"}}},
              {skVoltageProbe, "VP", {1}, {{1, "0"}, {2, "1"}}}});
    Sch().NodeCount = 4;
    ASSERT_NO_FATAL_FAILURE(Run());
    EXPECT_NE(netlist.find("print I(L1) I(L2) I(L_IC1)"), std::string::npos) << netlist;

    const Complex v(0, -1);
    const Complex jw(0, W);
    const auto& cur = Dipoles().CurrentSpectrum;
    ExpectLine(cur[0][1], v / (50.0 + jw * 10e-9), "L1");
    ExpectLine(cur[1][1], v / (20.0 + jw * 40e-9), "L2");
    // The interconnect: 1 pF at each end, 0.1 ohm and 1 nH between, 100 ohm load.
    const Complex yc = jw * 1e-12;
    const Complex load = 1.0 / (1.0 / 100.0 + yc);
    const Complex il = v / (0.1 + jw * 1e-9 + load);
    ExpectLine(cur[2][1], il, "IC1");
    // Its charging current, printed as the out-end current less the in-end one:
    // -jwC/2 (V + V_end).
    ExpectLine(Dipoles().ChargeSpectrum[2][1], -yc * (v + il * load), "IC1 charge");
    EXPECT_LT(Dipoles().ChargeSpectrum[0][1].Amplitude, 1e-9);
}

TEST_F(DipoleCurrentsNgspice, MoreThanThirtyElementsSpanTheCompanionFiles) {
    PlaceSine();
    for (int k = 1; k <= 31; ++k) {
        const std::string n = std::to_string(k);
        PlaceAll({{skInductor, "L" + n, {1, k + 1}, {{1, "5n"}, {2, "scan"}}},
                  {skResistor, "R" + n, {k + 1, 0}, {{1, std::to_string(10 * k)}}}});
    }
    Sch().NodeCount = 32;
    ASSERT_NO_FATAL_FAILURE(Run());
    EXPECT_TRUE(FileExists(JoinPath(Dir(), "run_I_1.txt")));
    EXPECT_TRUE(FileExists(JoinPath(Dir(), "run_Q_1.txt")));
    ASSERT_EQ(Dipoles().ChargeSamples.size(), 31u);
    for (int k : {1, 30, 31}) ExpectLine(Dipoles().CurrentSpectrum[k - 1][1], Complex(0, -1) / (10.0 * k + Complex(0, W * 5e-9)), ("L" + std::to_string(k)).c_str());
}

}  // namespace
