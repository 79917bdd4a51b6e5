// The "S Parameter Analysis" window with an ngspice S-parameter run of an LC
// low-pass two-port and scikit-rf's own two-port file as sources: S21 in dB
// against the circuit's exact S21, S11 on the Smith chart with two markers,
// noise drawn afresh for each curve, and the saved Touchstone file read back by
// scikit-rf.
#include "common/ngspice_run.h"
#include "sparam/python_peer.h"
#include "spice/control_run.h"
#include "spice/netlist_fixture.h"

#include "plot/Graph2D.h"
#include "schematic/tables.h"
#include "sparam/analysis/D_ParamS_2.h"
#include "testkit/testkit.h"
#include "util/eng_number.h"

#include <cmath>
#include <complex>
#include <filesystem>
#include <sstream>

namespace {

constexpr const char* PeerTwoPort = "/usr/lib/python3/dist-packages/skrf/data/ntwk1.s2p";
constexpr double L = 10e-9, C = 4e-12, Z0 = 50;

// S21 of the T of two series inductors around a shunt capacitor between 50 ohms.
std::complex<double> FilterS21(double f) {
    const std::complex<double> z(0, 2 * M_PI * f * L), y(0, 2 * M_PI * f * C);
    const std::complex<double> a = 1.0 + z * y, b = 2.0 * z + z * z * y;
    return 2.0 / (a + b / Z0 + y * Z0 + a);
}

class ParamS2Ngspice : public NetlistTest {
protected:
    // The run; the description file is "res dir/amp.spc".
    std::string RunLowPass() {
        const int p1 = Place({skSParamPort, "In", {1, 0}, {{1, "50"}, {3, "1"}, {4, "1"}}});
        const int p2 = Place({skSParamPort, "Out", {2, 0}, {{1, "50"}, {3, "1"}, {4, "2"}}});
        std::filesystem::create_directories(JoinPath(Dir(), "res dir"));
        NetlistRun run = ResistiveTwoPortRun(p1, p2, ".AC DEC 40 10MEG 3G");
        WriteFile("net.cir", ControlNetlistText(run, {"VPORT1 0 3 DC 0 AC 0", "RPORT1 3 1 50", "VPORT2 0 4 DC 0 AC 0",
                                                      "RPORT2 4 2 50", "L1 1 5 10n", "C1 5 0 4p", "L2 5 2 10n"}));
        return RunNgspiceBatch(Dir(), "net.cir");
    }
    void Add(plat::ComboBox* type, plat::ComboBox* format, plat::ComboBox* param, plat::SpeedButton* add, int t,
             int f, int p) {
        type->SetItemIndex(t);
        format->SetItemIndex(f);
        param->SetItemIndex(p);
        testkit::Click(add);
    }
    testkit::ScriptedUi ui;
};

TEST_F(ParamS2Ngspice, SimulatedAndPeerSourcesOnBothChartsAndSavedForThePeer) {
    if (!FileExists("/usr/bin/ngspice")) GTEST_SKIP() << "ngspice is not installed";
    if (!FileExists(PeerTwoPort) || !FileExists(PeerPython)) GTEST_SKIP() << "scikit-rf is not installed";
    const std::string log = RunLowPass();
    // Simulation source 1 is the run of the current schematic, read at refresh
    // in place of the file its edit names.
    Sch().CurrentFileName = JoinPath(Dir(), "res dir/amp.sch");
    TFormParamS2 form;
    form.EditFileSimuSource1->SetText(PeerTwoPort);
    form.UpdateOptions();
    form.Show();
    testkit::Pump();
    EXPECT_EQ(form.EditFileSimuSource1->Text(), JoinPath(Dir(), "res dir/amp.spc"));
    EXPECT_EQ(form.LabelErrorStatus->Caption(), "");
    ui.dialogs.AnswerFile(PeerTwoPort);
    testkit::Click(form.sbMeasSource1);
    ASSERT_TRUE(form.SourceLoaded("Simu", 1)) << form.RichEditErrorMessage->Text() << log;
    ASSERT_TRUE(form.SourceLoaded("Meas", 1)) << form.RichEditErrorMessage->Text();
    EXPECT_EQ(form.RichEditCommentSimu1->Lines().ToVector(),
              (std::vector<std::string>{"Nb ports:2", "Nb frequency:100", "Port_1: In - Zc = 50", "Port_2: Out - Zc = 50"}));

    // S21 in dB of both sources.
    Add(form.ComboBoxTypeSimu1, form.ComboBoxFormatSimu1, form.ComboBoxSelectParamSimu1, form.sbAddSimu1, 0, 1, 2);
    Add(form.ComboBoxTypeMeas1, form.ComboBoxFormatMeas1, form.ComboBoxSelectParamMeas1, form.sbAddMeas1, 0, 1, 2);
    Graph2D& g = form.GraphParamS();
    ASSERT_EQ(g.ReturnNbPtCourbesSource("Simu", 1), 100);
    for (int i : {1, 40, 80, 100}) {
        const Point2DType p = g.ReturnPointSource("Simu", 1, i);
        EXPECT_NEAR(p.y, 20 * std::log10(std::abs(FilterS21(p.x))), 0.05) << p.x;
    }
    EXPECT_LT(g.ReturnPointSource("Simu", 1, 100).y, -25);
    const Point2DType m1 = g.ReturnPointSource("Meas", 1, 1);  // 1 GHz: 0.926746562 - j0.170089428
    EXPECT_NEAR(m1.x, 1e9, 1);
    EXPECT_NEAR(m1.y, 20 * std::log10(std::hypot(0.926746562, 0.170089428)), 1e-9);
    EXPECT_EQ(form.StringGridDisplay->Cells(0, 2), "S21-Meas1-MagdB");
    // The legend to the bottom left, clear of the curves near 0 dB.
    testkit::SelectTab(form.PageControlParamS, 2);
    testkit::SelectComboItem(form.ComboBoxPosLegend, 3);
    EXPECT_EQ(g.PositionCurveLegend, BasGauche);
    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&form, "param_s2_cartesian").empty());

    // S11 of both on the Smith chart: row 1 removed twice leaves the list empty.
    for (int i = 0; i < 2; ++i) {
        form.StringGridDisplaySelectCell(0, 1);
        testkit::Click(form.sbRemoveCurve);
    }
    EXPECT_EQ(form.Curves().RowCount(), 0);
    Add(form.ComboBoxTypeSimu1, form.ComboBoxFormatSimu1, form.ComboBoxSelectParamSimu1, form.sbAddSimu1, 0, 0, 0);
    Add(form.ComboBoxTypeMeas1, form.ComboBoxFormatMeas1, form.ComboBoxSelectParamMeas1, form.sbAddMeas1, 0, 0, 0);
    testkit::SelectTab(form.PageControlParamS, 2);
    testkit::Click(form.sbSmith);
    ASSERT_EQ(g.ModeDisplay, "Smith");
    testkit::Pump();
    const SParamMatrix& simu = *form.Source("Simu", 1);
    const complexe s11 = simu.GetMatrixCoreComplex(70, 1, 1);
    EXPECT_DOUBLE_EQ(g.ReturnPointSource("Simu", 1, 70).x, s11.Re);
    EXPECT_DOUBLE_EQ(g.ReturnPointSource("Simu", 1, 70).y, s11.Im);
    const struct {
        const char* family;
        int point;
    } marks[] = {{"Simu", 70}, {"Meas", 60}};
    for (const auto& m : marks) {
        testkit::Click(form.sbAddMarker);
        EXPECT_EQ(form.RichEditErrorMessage->Text(), "Click on graph to place a marker.");
        const Point2DType pixel = g.chgt_repere_Smith(g.ReturnPointSource(m.family, 1, m.point));
        form.PaintBoxParamSMouseDown(static_cast<int>(std::lround(pixel.x)), static_cast<int>(std::lround(pixel.y)));
        form.PaintBoxParamSMouseUp(static_cast<int>(std::lround(pixel.x)), static_cast<int>(std::lround(pixel.y)));
    }
    ASSERT_EQ(g.GetNbMarker(), 2);
    EXPECT_EQ(form.ComboBoxMarker->Items().ToVector(), (std::vector<std::string>{"Marker1", "Marker2"}));
    EXPECT_EQ(g.TabMarker(1).OriginCurve, "Simu");
    EXPECT_EQ(g.TabMarker(2).OriginCurve, "Meas");
    const Point2DType cursor = g.chgt_repere_Smith({0.3, 0.3});
    form.PaintBoxParamSMouseMove(static_cast<int>(cursor.x), static_cast<int>(cursor.y));
    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&form, "param_s2_smith").empty());
    const complexe z = SmithImpedance(g.Curseur.Position, {50, 0});
    EXPECT_NEAR(ParseEngValue(form.EditZreSmith->Text()), z.Re, 0.01 * std::fabs(z.Re));

    // Noise on: each added S curve draws its own.
    testkit::Click(form.sbCartesian);
    testkit::Click(form.sbClear);
    EXPECT_EQ(g.GetNbMarker(), 0);
    testkit::ReplaceText(form.EditStdDevNoiseSimu1, "1e-3");
    testkit::Click(form.CheckBoxAddNoiseSimu1);
    for (int i = 0; i < 2; ++i)
        Add(form.ComboBoxTypeSimu1, form.ComboBoxFormatSimu1, form.ComboBoxSelectParamSimu1, form.sbAddSimu1, 0, 2, 2);
    int differ = 0;
    for (int i = 1; i <= 100; ++i) {
        const double a = g.ReturnPointSource("Simu", 1, i).y, b = g.ReturnPointSource("Simu", 2, i).y;
        EXPECT_NEAR(a, simu.GetMatrixCoreComplex(i, 2, 1).Re, 0.01);
        differ += a != b;
    }
    EXPECT_GT(differ, 90);

    // Saved and read back by scikit-rf: the core data, in Hz on 50 ohms.
    ui.dialogs.AnswerFile(JoinPath(Dir(), "low pass.s2p"));
    testkit::Click(form.sbSaveSimu1);
    EXPECT_EQ(form.LabelErrorStatus->Caption(), "");
    const std::string script = JoinPath(Dir(), "peer.py");
    WriteFile("peer.py", std::string(PeerPythonPrelude) + R"(n = skrf.Network(sys.argv[1])
print(len(n.f), repr(float(n.z0[0, 0].real)))
for i in range(len(n.f)):
    s = n.s[i]
    print(repr(float(n.f[i])), ' '.join('%r %r' % (v.real, v.imag) for v in s.flatten()))
)");
    const std::string printed = RunPeerPython(script, "'" + JoinPath(Dir(), "low pass.s2p") + "'");
    // scikit-rf may say first that it plots nothing (no matplotlib).
    std::istringstream out(printed.substr(std::min(printed.size(), printed.find_first_of("0123456789"))));
    int count = 0;
    double z0 = 0;
    ASSERT_TRUE(out >> count >> z0) << "scikit-rf did not read the file: " << printed << ReadTextFile(JoinPath(Dir(), "low pass.s2p")).substr(0, 400);
    ASSERT_EQ(count, 100);
    EXPECT_DOUBLE_EQ(z0, 50);
    for (int i = 1; i <= count; ++i) {
        double f = 0, v[8] = {};
        ASSERT_TRUE(out >> f >> v[0] >> v[1] >> v[2] >> v[3] >> v[4] >> v[5] >> v[6] >> v[7]);
        EXPECT_NEAR(f, simu.GetFreqPt(i), 1e-6 * f);
        for (int k = 0; k < 4; ++k) {
            const complexe want = simu.GetMatrixCoreComplex(i, k / 2 + 1, k % 2 + 1);
            EXPECT_NEAR(v[2 * k], want.Re, 1e-9) << i << " S" << k / 2 + 1 << k % 2 + 1;
            EXPECT_NEAR(v[2 * k + 1], want.Im, 1e-9) << i << " S" << k / 2 + 1 << k % 2 + 1;
        }
    }
}

}  // namespace
