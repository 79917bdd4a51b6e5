// From schematic to near-field map: ngspice runs a schematic with two scan
// inductors and a radiating interconnect, the scan window loads the currents
// and charges it printed, "Simul. scan" computes the maps at the source's
// frequency, and the Hy and Etot maps are drawn with the dipoles.
#include "../../../spice/netlist_fixture.h"
#include "common/ngspice_run.h"
#include "testkit/testkit.h"

#include "nearfield/scan/D_Scan.h"
#include "nearfield/fields/dipole_model.h"
#include "nearfield/scan/scan_display.h"
#include "nearfield/scan/scan_store.h"
#include "platform/window_registry.h"
#include "schematic/symbol_kinds.h"

#include <QImage>

#include <algorithm>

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

}  // namespace
