// The analysis window's pages "Trends", "Post-Processing" and "Mixed-Mode":
// the trend's defaults, a 1 nH trend and a lossy line; a series impedance and
// an inductance extracted from measured two-ports, kept right across a display
// switch and saved with the source they came from; the mixed mode of a
// four-port coupled pair and the refusals of bad terminals; derived curves
// following a format chosen in the curve list.
#include "sparam/analysis/D_ParamS_2.h"

#include "common/refused_fields.h"
#include "common/test_folder.h"
#include "plot/Graph2D.h"
#include "sparam/data/network_conversion.h"
#include "sparam/analysis/sparam_analysis_curves.h"
#include "sparam/analysis/sparam_extraction.h"
#include "sparam/touchstone/touchstone.h"
#include "testkit/testkit.h"
#include "util/eng_number.h"
#include "util/file_io.h"
#include "util/text_words.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <filesystem>
#include <functional>

namespace {

using cplx = std::complex<double>;
constexpr double Pi = 3.14159265358979323846;

// A Touchstone file (Hz, RI, R 50) of `ports` ports at 10, 20 .. 10 x points
// MHz, element (i, j) of point f given by s(f, i, j).
std::string TouchstoneOf(int ports, int points, const std::function<cplx(double, int, int)>& s) {
    std::string text = "! written by the test\n# HZ S RI R 50\n";
    for (int k = 1; k <= points; ++k) {
        const double f = 1e7 * k;
        text += FloatToStrDot(f);
        // Two-ports list 11, 21, 12, 22; others row by row.
        for (int a = 1; a <= ports; ++a)
            for (int b = 1; b <= ports; ++b) {
                const cplx v = ports == 2 ? s(f, b, a) : s(f, a, b);
                text += " " + FloatToStrDot(v.real()) + " " + FloatToStrDot(v.imag());
            }
        text += "\n";
    }
    return text;
}

constexpr double SeriesL = 10e-9, ShuntL = 2.5e-9;

// A 10 nH inductance in series between the two ports.
cplx SeriesInductor(double f, int i, int j) {
    const cplx z(0, 2 * Pi * f * SeriesL);
    return i == j ? z / (z + 100.0) : 100.0 / (z + 100.0);
}

// A tee of 5 ohm arms and a 2.5 nH shunt: Z12 = j w 2.5 nH.
cplx Tee(double f, int i, int j) {
    const cplx zs(0, 2 * Pi * f * ShuntL), za = 5;
    // S = (Z - 50)(Z + 50)^-1 of the symmetric Z = [[za + zs, zs], [zs, za + zs]]:
    // the even and odd halves are za + 2 zs and za.
    const cplx even = (za + 2.0 * zs - 50.0) / (za + 2.0 * zs + 50.0), odd = (za - 50.0) / (za + 50.0);
    return i == j ? (even + odd) / 2.0 : (even - odd) / 2.0;
}

// Two 25 ohm lines (ports 1 -> 2 and 3 -> 4) with 100 ohm across their far
// ends, from their nodal admittances.
cplx CoupledPair(double, int i, int j) {
    const double g = 1.0 / 25, gx = 1.0 / 100;
    const double y[4][4] = {{g, -g, 0, 0}, {-g, g + gx, 0, -gx}, {0, 0, g, -g}, {0, -gx, -g, g + gx}};
    PortMatrix ym(4), s(4);
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 4; ++c) ym(r, c) = MakeComplex(y[r - 1][c - 1], 0);
    ConvertNetwork(NetworkKind::Y, NetworkKind::S, ym, PortReferences(4, MakeComplex(50, 0)), s);
    return {s(i, j).Re, s(i, j).Im};
}

class ParamS2Pages : public testkit::WindowTest {
protected:
    void SetUp() override {
        form.resize(934, 661);
        form.UpdateOptions();
        form.Show();
        testkit::Pump();
    }
    void LoadMeas(int n, const std::string& name, const std::string& text) {
        ui.dialogs.AnswerFile(dir.Write(name, text));
        testkit::Click(n == 1 ? form.sbMeasSource1 : form.sbMeasSource2);
    }
    void Enter(plat::Edit* edit, const std::string& text) {
        edit->SetText(text);
        testkit::PressKey(edit, plat::VK_RETURN);
    }
    Graph2D& G() { return form.GraphParamS(); }
    int Points(const std::string& family, int k) { return G().ReturnNbPtCourbesSource(family, k); }
    Point2DType At(const std::string& family, int k, int i) { return G().ReturnPointSource(family, k, i); }
    // The status box's one line.
    std::string Status() {
        const std::vector<std::string> lines = form.RichEditErrorMessage->Lines().ToVector();
        return lines.empty() ? std::string() : lines.front();
    }

    TestFolder dir{"param_s2_pages"};
    TFormParamS2 form;
};

// A valid entry after a refusal shows in the status, unmarked, what it set in
// the refusal's place: an axis bound the bound in force, a sweep field the
// trend drawn.
TEST_F(ParamS2Pages, ValidEntryAfterARefusalShowsWhatItSet) {
    testkit::SelectTab(form.PageControlParamS, 4);
    testkit::Click(form.CheckBoxActiveTrend1);
    ASSERT_EQ(Points("TrendSimu", 1), 100);
    // The status box's mark, then its line.
    const auto said = [this] { return form.LabelErrorStatus->Caption() + "|" + Status(); };
    const auto trend = [](const char* points) {
        return "|Trend 1 drawn at " + std::string(points) + " frequencies from 10 to 1000 MHz.";
    };
    ExpectRefusalGivesWay({{form.EditFminTrend1, "1e999", "10", "Fmin (MHz)"},
                           {form.EditNbFTrend1, "0", "20", "Nb Pts"},
                           {form.EditXstop, "abc", "2G", "F max (Hz)"},
                           {form.EditYStart, "nan", "-5", "Y min"}},
                          [](plat::Edit* e) { testkit::PressKey(e, plat::VK_RETURN); }, said,
                          [&](const MendedField& c) {
                              return c.Edit == form.EditFminTrend1  ? trend("100")
                                     : c.Edit == form.EditNbFTrend1 ? trend("20")
                                                                    : "|" + FieldNowHolds(c);
                          });
    EXPECT_EQ(G().ReturnAxisBound("X", "Max"), 2e9);
    EXPECT_EQ(G().ReturnAxisBound("Y", "Min"), -5);
    EXPECT_EQ(Points("TrendSimu", 1), 20);
    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&form, "param_s2_valid_after_refusal").empty());
}

TEST_F(ParamS2Pages, TrendModels) {
    testkit::SelectTab(form.PageControlParamS, 4);
    // Defaults: R = 50 ohm as Z, 100 logarithmic points from 1 to 1000 MHz.
    testkit::Click(form.CheckBoxActiveTrend1);
    ASSERT_EQ(Points("TrendSimu", 1), 100);
    EXPECT_DOUBLE_EQ(At("TrendSimu", 1, 1).x, 1e6);
    EXPECT_NEAR(At("TrendSimu", 1, 100).x, 1e9, 1);
    for (int i = 1; i <= 100; ++i) EXPECT_DOUBLE_EQ(At("TrendSimu", 1, i).y, 50);
    EXPECT_EQ(G().Properties(CurveFamily::TrendSimu, 1)->Name, "Z11-Trend1-MagLin");
    EXPECT_TRUE(G().Properties(CurveFamily::TrendSimu, 1)->CurveVisible);

    // 1 nH in series: |Z| = 2 pi f 1e-9; only Ls is open to the user.
    testkit::SelectComboItem(form.ComboBoxLoadTrend1, 1);
    EXPECT_TRUE(form.EditLsTrend1->isEnabled());
    EXPECT_FALSE(form.EditRsTrend1->isEnabled());
    EXPECT_FALSE(form.ComboBoxParamTrend1->isVisible());
    Enter(form.EditLsTrend1, "1n");
    testkit::GrabToPng(&form, "param_s2_trend");
    for (int i = 1; i <= 100; i += 11) {
        const Point2DType p = At("TrendSimu", 1, i);
        EXPECT_NEAR(p.y, 2 * Pi * p.x * 1e-9, 1e-12 * p.y) << i;
    }

    // More than 4000 points: the limit is said and kept.
    Enter(form.EditNbFTrend1, "5000");
    EXPECT_EQ(Points("TrendSimu", 1), 4000);
    EXPECT_EQ(form.LabelErrorStatus->Caption(), "Error");
    EXPECT_NE(Status().find("The number of frequency for is limited to 4000 points."), std::string::npos);
    Enter(form.EditNbFTrend1, "50");
    ASSERT_EQ(Points("TrendSimu", 1), 50);

    // A refused sweep field is named and the trend drawn stays.
    const struct {
        plat::Edit* edit;
        const char *text, *why;
    } refused[] = {
        {form.EditNbFTrend1, "0", "The field \"Nb Pts\" needs a whole number of 1 or more: \"0\" is not one."},
        {form.EditNbFTrend1, "", "The field \"Nb Pts\" is empty: give it a number."},
        {form.EditFminTrend1, "nan", "The field \"Fmin (MHz)\" needs a number: \"nan\" is not one."},
        {form.EditFminTrend1, "2000", "The field \"Fmin (MHz)\" (2000) lies above the field \"Fmax (MHz)\" (1000): the start of a range must not lie above its stop."},
    };
    for (const auto& r : refused) {
        const std::string before = r.edit->Text();
        Enter(r.edit, r.text);
        EXPECT_EQ(form.LabelErrorStatus->Caption(), "Error");
        EXPECT_EQ(Status(), r.why);
        EXPECT_EQ(Points("TrendSimu", 1), 50);
        r.edit->SetText(before);
    }

    // A lossy matched line of 10 dB/m given by its delay: S21 is -10 dB at
    // every frequency (the attenuation over 1 m).
    testkit::SelectComboItem(form.ComboBoxLoadTrend1, TrendIdealLineModel);
    EXPECT_TRUE(form.ComboBoxParamTrend1->isVisible());
    EXPECT_EQ(form.PageControlLoadTrend1->ActivePageIndex(), 1);
    testkit::SelectComboItem(form.ComboBoxTypeTrend1, 0);
    testkit::SelectComboItem(form.ComboBoxFormatTrend1, 1);
    testkit::SelectComboItem(form.ComboBoxParamTrend1, 2);
    form.RadioGroupLossTrend1->SetItemIndex(1);
    Enter(form.EditAttenTrend1, "10");
    ASSERT_EQ(Points("TrendSimu", 1), 50);
    for (int i = 1; i <= 50; i += 7) EXPECT_NEAR(At("TrendSimu", 1, i).y, -10, 1e-9) << i;
    EXPECT_EQ(G().Properties(CurveFamily::TrendSimu, 1)->Name, "S11-Trend1-MagdB");

    // The propagation given as velocity and length: 0.1 m / 5 ns = 2e7 m/s.
    testkit::SelectComboItem(form.ComboBoxDefinePropagTimeTrend1, 1);
    EXPECT_EQ(form.EditTdVpTrend1->Text(), "20000000");
    EXPECT_EQ(form.LabelTdVpTrend1->Caption(), "Vp (m/s)");
    EXPECT_TRUE(form.EditLenTrend1->isVisible());

    // On the Smith chart the trend is the line's S11; back, S21 in dB again,
    // from the line values last read; Enter reads the new length.
    testkit::Click(form.sbSmith);
    EXPECT_EQ(G().Properties(CurveFamily::TrendSimu, 1)->Name, "S11-Trend1");
    EXPECT_NEAR(std::hypot(At("TrendSimu", 1, 3).x, At("TrendSimu", 1, 3).y), 0, 1e-12);
    testkit::Click(form.sbCartesian);
    EXPECT_NEAR(At("TrendSimu", 1, 3).y, -10, 1e-9);
    Enter(form.EditLenTrend1, "0.1");
    EXPECT_NEAR(At("TrendSimu", 1, 3).y, -1, 1e-9);  // 0.1 m at 10 dB/m

    // Unchecked: hidden and emptied.
    testkit::Click(form.CheckBoxActiveTrend1);
    EXPECT_FALSE(G().Properties(CurveFamily::TrendSimu, 1)->CurveVisible);
    EXPECT_EQ(Points("TrendSimu", 1), 0);
}

TEST_F(ParamS2Pages, ImpedanceExtraction) {
    LoadMeas(1, "series.s2p", TouchstoneOf(2, 50, SeriesInductor));
    LoadMeas(2, "tee.s2p", TouchstoneOf(2, 50, Tee));
    testkit::SelectTab(form.PageControlParamS, 3);
    EXPECT_EQ(form.ComboBoxSourceZseries->Items().ToVector(), (std::vector<std::string>{"Meas1", "Meas2"}));

    testkit::Click(form.sbAddZSeries);
    ASSERT_EQ(form.Curves().Count("Meas"), 1);
    EXPECT_EQ(form.Curves().At("Meas", 1).Name, "Zseries-Meas1-MagLin");
    const auto expectSeries = [&] {
        ASSERT_EQ(Points("Meas", 1), 50);
        for (int i = 1; i <= 50; i += 7) {
            const Point2DType p = At("Meas", 1, i);
            EXPECT_NEAR(p.y, 2 * Pi * p.x * SeriesL, 0.01 * p.y) << i;
        }
    };
    expectSeries();

    // L of the tee's element 12, in nH.
    form.ComboBoxSourceLC->UserSelect(1);
    EXPECT_EQ(form.ComboBoxParamLC->Items().ToVector(), (std::vector<std::string>{"S11", "S12", "S21", "S22"}));
    form.ComboBoxParamLC->SetItemIndex(1);
    testkit::Click(form.sbAddLC);
    ASSERT_EQ(form.Curves().Count("Meas"), 2);
    EXPECT_EQ(form.Curves().At("Meas", 2).Name, "L-Meas2-nH");
    const auto expectL = [&] {
        ASSERT_EQ(Points("Meas", 2), 50);
        for (int i = 1; i <= 50; i += 7) EXPECT_NEAR(At("Meas", 2, i).y, 2.5, 0.025) << i;
    };
    expectL();

    // Both stay what they are across a trip to the Smith chart and back.
    testkit::Click(form.sbSmith);
    testkit::Click(form.sbCartesian);
    expectSeries();
    expectL();
    testkit::GrabToPng(&form, "param_s2_extraction");

    // Saved, each names its measurement.
    const std::string chosen = JoinPath(dir.Path(), "zs.s2p");
    ui.dialogs.AnswerFile(chosen);
    testkit::Click(form.sbSaveZeries);
    const std::vector<std::string> zs = SplitTextLines(ReadTextFile(JoinPath(dir.Path(), "zs.s1p")));
    ASSERT_FALSE(zs.empty());
    EXPECT_EQ(zs[0], "!Measurement from file: " + JoinPath(dir.Path(), "series.s2p"));
    ui.dialogs.AnswerFile(JoinPath(dir.Path(), "l.v1/tee"));
    std::filesystem::create_directories(JoinPath(dir.Path(), "l.v1"));
    testkit::Click(form.sbSaveLC);
    const std::vector<std::string> table = SplitTextLines(ReadTextFile(JoinPath(dir.Path(), "l.v1/tee.txt")));
    ASSERT_EQ(table.size(), 53u);
    EXPECT_EQ(table[0], "Measurement from file: " + JoinPath(dir.Path(), "tee.s2p"));
    EXPECT_EQ(table[1], "Extraction of inductance based on S12");
}

TEST_F(ParamS2Pages, ExtractionRefusals) {
    LoadMeas(1, "one.s1p", "# HZ S RI R 50\n1e7 0.5 0\n2e7 0.5 0\n");
    testkit::SelectTab(form.PageControlParamS, 3);
    testkit::Click(form.sbAddZSeries);
    EXPECT_EQ(Status(), "Zseries can be computed if the simu/meas source has at least 2 ports !");
    testkit::Click(form.sbAddZparallel);
    EXPECT_EQ(Status(), "Zparallel can be computed if the simu/meas source has at least 2 ports !");
    EXPECT_EQ(form.Curves().Count("Meas"), 0);
    EXPECT_FALSE(form.TabSheetMixed2port->TabVisible());
    EXPECT_FALSE(form.TabSheetMixed4Ports->TabVisible());
}

TEST_F(ParamS2Pages, MixedModeOfACoupledPair) {
    LoadMeas(2, "pair.s4p", TouchstoneOf(4, 5, CoupledPair));
    EXPECT_TRUE(form.TabSheetMixed4Ports->TabVisible());
    EXPECT_FALSE(form.TabSheetMixed2port->TabVisible());
    EXPECT_EQ(form.ComboBoxSourceMM4ports->Items().ToVector(), std::vector<std::string>{"Meas2"});
    testkit::SelectTab(form.PageControlParamS, 5);

    form.ComboBoxSelectParamMM4->SetItemIndex(4);  // Sdd21
    testkit::Click(form.sbAddMM4port);
    ASSERT_EQ(form.Curves().Count("Meas"), 1);
    EXPECT_EQ(form.Curves().At("Meas", 1).Name, "Sdd21-Meas2-MagLin");
    for (int i = 1; i <= 5; ++i) EXPECT_NEAR(At("Meas", 1, i).y, 0.5, 1e-9);
    form.ComboBoxSelectParamMM4->SetItemIndex(14);  // Scc21
    testkit::Click(form.sbAddMM4port);
    for (int i = 1; i <= 5; ++i) EXPECT_NEAR(At("Meas", 2, i).y, 0.8, 1e-9);
    // On the Smith chart a mixed-mode curve shows its mixed-mode S.
    testkit::Click(form.sbSmith);
    EXPECT_NEAR(At("Meas", 1, 2).x, 0.5, 1e-9);
    testkit::Click(form.sbCartesian);
    EXPECT_NEAR(At("Meas", 1, 2).y, 0.5, 1e-9);

    // Refusals: the empty last item, and terminals used twice.
    form.ComboBoxSelectParamMM4->SetItemIndex(16);
    testkit::Click(form.sbAddMM4port);
    EXPECT_EQ(form.LabelErrorStatus->Caption(), "Error");
    form.ComboBoxSelectParamMM4->SetItemIndex(0);
    form.ComboBoxMM4Term2Plus->SetItemIndex(2);  // (1, 3) and (3, 4)
    testkit::Click(form.sbAddMM4port);
    EXPECT_EQ(Status(), "The mixed port 2 is not correctly defined.");
    form.ComboBoxMM4Term1Plus->SetItemIndex(2);
    testkit::Click(form.sbAddMM4port);
    EXPECT_EQ(Status(), "The mixed port 1 is not correctly defined.");
    EXPECT_EQ(form.Curves().Count("Meas"), 2);

    testkit::GrabToPng(&form, "param_s2_mixed_mode");
    // The mixed-mode set saved.
    form.ComboBoxMM4Term1Plus->SetItemIndex(0);
    form.ComboBoxMM4Term2Plus->SetItemIndex(1);
    ui.dialogs.AnswerFile(JoinPath(dir.Path(), "mm.s4p"));
    testkit::Click(form.sbSaveMM4port);
    const std::vector<std::string> lines = SplitTextLines(ReadTextFile(JoinPath(dir.Path(), "mm.s4p")));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "!Simulation or Measurement result from file: " + JoinPath(dir.Path(), "pair.s4p"));
    EXPECT_EQ(lines[1], "!Parameters expressed in mixed-mode.");
}

// A format chosen in the curve list recomputes a series impedance and a
// mixed-mode curve from their source's core data, whatever the other curve
// left in the source's buffer.
TEST_F(ParamS2Pages, DerivedCurvesFollowTheListFormat) {
    LoadMeas(1, "series.s2p", TouchstoneOf(2, 20, SeriesInductor));
    testkit::SelectTab(form.PageControlParamS, 3);
    testkit::Click(form.sbAddZSeries);
    testkit::SelectTab(form.PageControlParamS, 5);
    form.ComboBoxSelectParamMM->SetItemIndex(3);  // Scc
    testkit::Click(form.sbAddMM2port);
    ASSERT_EQ(form.Curves().Count("Meas"), 2);

    DerivedCurve zseries, mixed;
    mixed.Mode = TypeMode::Mixed;
    mixed.Type = TypeSParam::S;
    mixed.Row = mixed.Col = 2;
    const struct {
        int row;
        const char* item;
        TypeFormatSParam format;
        const DerivedCurve& curve;
    } changes[] = {{1, "SelMagdB", TypeFormatSParam::MagdB, zseries},
                   {2, "SelPhaseDeg", TypeFormatSParam::PhDeg, mixed},
                   {1, "SelIm", TypeFormatSParam::Im, zseries}};
    for (const auto& c : changes) {
        form.StringGridDisplaySelectCell(3, c.row);
        testkit::ClickMenuItem(form.PopupMenuFormat->Find(c.item));
        EXPECT_EQ(form.StringGridDisplay->Cells(3, c.row), ConvertSFormatToString(c.format)) << c.item;
        const std::vector<complexe> expected = DerivedCurveValues(*form.Source("Meas", 1), c.curve);
        ASSERT_EQ(Points("Meas", c.row), 20) << c.item;
        for (int i = 1; i <= 20; i += 3)
            EXPECT_NEAR(At("Meas", c.row, i).y, ConvertFormatParam(expected[static_cast<std::size_t>(i - 1)], c.format),
                        1e-9)
                << c.item << " " << i;
    }
    // The mixed-mode curve keeps its phase after the other one's recomputation.
    const std::vector<complexe> scc = DerivedCurveValues(*form.Source("Meas", 1), mixed);
    EXPECT_NEAR(At("Meas", 2, 5).y, ConvertFormatParam(scc[4], TypeFormatSParam::PhDeg), 1e-9);
}

}  // namespace
