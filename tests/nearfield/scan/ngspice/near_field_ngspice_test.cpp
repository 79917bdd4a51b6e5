// From schematic to near-field map: ngspice runs a schematic with two scan
// inductors and a radiating interconnect, the scan window loads the currents
// and charges it printed, "Simul. scan" computes the maps at the source's
// frequency, and the Hy and Etot maps are drawn with the dipoles. A track
// driven at two frequencies is mapped at each against Biot-Savart, and its far
// field against a short dipole over its image.
#include "../../../spice/netlist_fixture.h"
#include "common/ngspice_run.h"
#include "testkit/testkit.h"

#include "common/test_folder.h"
#include "nearfield/scan/D_Scan.h"
#include "nearfield/fields/dipole_model.h"
#include "nearfield/scan/scan_display.h"
#include "nearfield/scan/scan_store.h"
#include "platform/window_registry.h"
#include "schematic/symbol_kinds.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <sstream>

namespace {

class NearFieldNgspice : public NetlistTest {
protected:
    testkit::ScriptedUi ui;
};

// Pixels of the map that are neither white, black nor grey.
int ColouredPixels(const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            if (std::max({qRed(p), qGreen(p), qBlue(p)}) - std::min({qRed(p), qGreen(p), qBlue(p)}) > 60) ++n;
        }
    return n;
}

TEST_F(NearFieldNgspice, SimulatedScanDrawsTheHyAndEtotMaps) {
    // A 1 V sine at 156.25 MHz (line 64 of the 4096-point transform).
    Place({skVoltageSource, "V1", {1, 0},
           {{1, "0"}, {2, "0"}, {3, "0"}, {9, "2"}, {4, "0"}, {5, "1"}, {6, "156.25"}, {7, "0"}, {8, "0"}}});
    // L1 along x at (30..110, 50), L2 along y at (70, 80..130), both at 1 mm, 1 and 2 mm wide.
    PlaceAll({{skResistor, "R1", {1, 2}, {{1, "50"}}},
              {skInductor, "L1", {2, 0}, {{1, "10n"}, {2, "scan"}, {3, "30"}, {4, "50"}, {5, "110"}, {6, "50"}, {7, "1"}, {8, "1"}, {9, "1"}}},
              {skResistor, "R2", {1, 3}, {{1, "20"}}},
              {skInductor, "L2", {3, 0}, {{1, "40n"}, {2, "scan"}, {3, "70"}, {4, "80"}, {5, "70"}, {6, "130"}, {7, "1"}, {8, "1"}, {9, "2"}}},
              {skInterco, "IC1", {1, 4}, {{1, "0.1"}, {2, "1"}, {3, "2"}, {13, "0"}}},
              {skResistor, "R3", {4, 0}, {{1, "100"}}},
              {skVoltageProbe, "VP", {1}, {{1, "0"}, {2, "1"}}}});
    Sch().NodeCount = 4;
    PutText(0, 0, ".tran 0.01n 419.55n 0 0.01n");
    std::string log;
    const NetlistResult r = WriteAndRunNgspice(&log);
    ASSERT_TRUE(r.Written) << r.Refusal;

    TFormScan w;
    w.resize(1010, 720);
    w.Show();
    plat::Registry().Set("FormScan", &w);
    w.UpdateOptions();
    w.EditSimuFile->SetText(JoinPath(Dir(), "run.txt"));
    w.checkSimulateE->SetChecked(true);
    w.CheckBoxEsimuClick();
    w.EditFreqMin->SetText("156.25");
    w.EditFreqMax->SetText("156.25");
    w.UpDownFNb->SetPosition(1);
    w.checkDipoles->SetChecked(true);
    w.checkDipoleNames->SetChecked(true);
    w.sbSimul->SetDown(true);
    w.sbSimuClick();
    ASSERT_TRUE(Scan().CurrentsLoaded) << log;
    ASSERT_TRUE(Scan().ChargesLoaded);
    ASSERT_TRUE(Scan().ScanComputed);
    ASSERT_TRUE(SimulatedMaps().Computed[1]);
    EXPECT_TRUE(ui.Messages().empty());

    // Above L1's middle the field circles the x axis: Hy is the largest component.
    const ScanMaps& m = SimulatedMaps();
    EXPECT_GT(m[HyMap].At(70, 50, 1), 10 * m[HxMap].At(70, 50, 1));
    EXPECT_GT(m[EtotMap].At(70, 50, 1), 0);

    for (const auto& [item, name] : {std::pair{static_cast<int>(HyMap), "near_field_hy"},
                                     std::pair{static_cast<int>(EtotMap), "near_field_etot"}}) {
        w.ComboDisplay->SetItemIndex(item);
        w.ComboComputeChange();
        // The whole grid, the colours fitted to the map.
        ScanView().ZoomX = ScanView().ZoomY = 1;
        w.sbAutoFitColorClick();
        w.DrawScanData();
        EXPECT_GT(ColouredPixels(w.PaintScan->Picture().Image()), 5000) << name;
        EXPECT_FALSE(testkit::GrabToPng(&w, name).empty());
    }
    plat::Registry().Set("FormScan", nullptr);
}

// Column `col` (from 0) of the far-field table's row of one angle in its first plane.
double FarFieldValue(const std::string& table, int angle, int col) {
    std::istringstream in(table);
    std::string line;
    for (int n = 0; n < 4 && std::getline(in, line); ++n) {}
    while (std::getline(in, line) && line.rfind(std::to_string(angle) + ";", 0) != 0) {}
    std::istringstream row(line);
    std::string cell;
    for (int k = 0; k <= col; ++k) std::getline(row, cell, ';');
    return std::stod(cell);
}

// A 40 mm track 1 mm over the ground plane, driven by 1 V at 100 MHz and 0.5 V
// at 200 MHz through 100 ohm, 190 ns of samples (1901, between the lines of
// any power-of-two transform). Each frequency asked reads its own current, the
// map above the track's middle follows Biot-Savart of the track and its image,
// and the far-field table, at the frequency it names, a short dipole over its
// image.
TEST_F(NearFieldNgspice, TrackAtEachFrequencyAskedFollowsBiotSavart) {
    using cplx = std::complex<double>;
    constexpr double Pi = std::numbers::pi;
    const auto sine = [](const char* name, std::vector<int> nodes, const char* volts, const char* mhz) {
        Place({skVoltageSource, name, nodes,
               {{1, "0"}, {2, "0"}, {3, "0"}, {9, "2"}, {4, "0"}, {5, volts}, {6, mhz}, {7, "0"}, {8, "0"}}});
    };
    sine("V1", {1, 0}, "1", "100");
    sine("V2", {2, 1}, "0.5", "200");
    PlaceAll({{skResistor, "R1", {2, 3}, {{1, "100"}}},
              {skInductor, "L1", {3, 0}, {{1, "1n"}, {2, "scan"}, {3, "55"}, {4, "75"}, {5, "95"}, {6, "75"}, {7, "1"}, {8, "1"}, {9, "0.5"}}},
              {skVoltageProbe, "VP", {1}, {{1, "0"}, {2, "1"}}}});
    Sch().NodeCount = 3;
    PutText(0, 0, ".tran 0.01n 200n 0 0.01n");
    std::string log;
    const NetlistResult r = WriteAndRunNgspice(&log);
    ASSERT_TRUE(r.Written) << r.Refusal;

    TFormScan w;
    w.resize(1010, 720);
    plat::Registry().Set("FormScan", &w);
    w.UpdateOptions();
    w.EditSimuFile->SetText(JoinPath(Dir(), "run.txt"));
    w.EditScanAlt->SetText("3");
    w.EditFreqMin->SetText("100");
    w.EditFreqMax->SetText("200");
    w.UpDownFNb->SetPosition(2);
    w.sbSimul->SetDown(true);
    w.sbSimuClick();
    ASSERT_TRUE(Scan().ScanComputed) << log;
    ASSERT_EQ(Dipoles().CurrentSampleCount, 1901);

    const double h = 1e-3, z = 3e-3, half = 20e-3, D = 3;
    // Biot-Savart above the middle of a straight segment at distance rho.
    const auto segment = [half](double rho) { return 2 * half / (4 * Pi * rho * std::hypot(half, rho)); };
    const auto db = [](double v) { return 20 * std::log10(v); };
    const struct {
        int index;
        double f, volts;
        const char* item;
    } rows[] = {{1, 100e6, 1, "100.000"}, {2, 200e6, 0.5, "200.000"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.item);
        const double current = row.volts / std::abs(cplx(100, 2 * Pi * row.f * 1e-9));
        EXPECT_NEAR(db(Dipoles().CurrentSpectrum[0][static_cast<std::size_t>(row.index)].Amplitude), db(current), 0.1);
        // The image carries the opposite current 1 mm under the plane.
        const double biot = current * (segment(z - h) - segment(z + h));
        EXPECT_NEAR(db(SimulatedMaps()[HtotMap].At(75, 75, row.index)), db(biot), 0.5);

        ASSERT_EQ(w.ComboFreq->Items()[row.index - 1], row.item);
        w.ComboFreq->SetItemIndex(row.index - 1);
        const std::string file = JoinPath(Dir(), std::string("ff_") + row.item + ".txt");
        ui.dialogs.AnswerFile(file, 1);
        w.sbFarFieldClick();
        const std::string table = TestFolder::Read(file);
        EXPECT_EQ(table.substr(0, table.find('\n')),
                  "Far field at 3 m and at Freq = " + std::to_string(static_cast<int>(row.f / 1e6)) + " MHz.");
        // At the zenith: H of a 40 mm element at D - h less its image's at D + h.
        const double k = 2 * Pi * row.f / 3e8;
        const auto term = [k](double d) { return std::exp(cplx(0, -k * d)) * cplx(1 / (k * k * d * d), 1 / (k * d)); };
        const double hertz = current * 2 * half * k * k / (4 * Pi) * std::abs(term(D - h) - term(D + h));
        EXPECT_NEAR(FarFieldValue(table, 0, 5), db(hertz) + 120, 0.5);
    }
    EXPECT_TRUE(ui.Messages().empty());
    plat::Registry().Set("FormScan", nullptr);
}

}  // namespace
