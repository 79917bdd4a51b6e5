// Known networks measured by ngspice's S-parameter analysis in a series-through
// or shunt-through set-up, written as .s2p files, read by the program's
// Touchstone reader, turned into the impedance and fitted back.
#include "common/ngspice_run.h"
#include "common/test_folder.h"
#include "passives/model/passive_model.h"

#include "sparam/touchstone/touchstone.h"
#include "util/file_io.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

namespace {

enum class Fixture { SeriesThrough, ShuntThrough };

// The measured part: `dut` is the network between nodes a and b (b
// goes to ground in the shunt set-up), `sweep` the arguments of ".sp".
std::unique_ptr<Passive> Measure(ComposantType kind, ModeleComposantType model, Fixture fixture,
                                 const std::string& dut, const std::string& sweep) {
    TestFolder folder("rudevi_passive_fit_", false);
    const bool series = fixture == Fixture::SeriesThrough;
    WriteTextFileAtomic(JoinPath(folder.Path(), "sp.cir"),
                        std::string("* measured part\n") + dut +
                            "V1 p1 0 dc 0 ac 1 portnum 1 z0 50\nV2 p2 0 dc 0 ac 0 portnum 2 z0 50\n" +
                            (series ? "Rin p1 a 1e-9\nRout b p2 1e-9\n" : "Rin p1 a 1e-9\nRout a p2 1e-9\nRgnd b 0 1e-9\n") +
                            ".sp " + sweep + "\n.control\nrun\nlet Rbase = 50\nwrs2p meas.s2p\n.endc\n.end\n");
    const std::string log = RunNgspiceBatch(folder.Path(), "sp.cir");
    const std::string file = JoinPath(folder.Path(), "meas.s2p");
    EXPECT_TRUE(FileExists(file)) << log;
    if (!FileExists(file)) return nullptr;
    const TouchstoneData data = ReadTouchstone(file, 2);
    const int n = data.Values.PointCount();
    EXPECT_GE(n, 100) << log;
    if (n < 100 || n > PassiveMaxPoints) return nullptr;

    auto p = CreatePassive(true);
    p->CompoType = kind;
    p->ModelCompoType = model;
    p->NbFreq = n;
    for (int i = 1; i <= n; ++i) {
        p->Freq[i] = data.Values.At(3, i).freq;
        const complexe s21 = ComplexOfPoint(data.Values.At(3, i));
        const complexe rest = ComplexSub(MakeComplex(1, 0), s21);
        // Series: Z = 2 Z0 (1 - S21) / S21; shunt: Z = (Z0 / 2) S21 / (1 - S21).
        p->Zmes[i] = series ? ComplexScale(ComplexDiv(rest, s21), 100) : ComplexScale(ComplexDiv(s21, rest), 25);
    }
    p->ComputePulsation();
    p->Meas_loaded = true;
    p->ComputeZModule("Meas", 2);
    EXPECT_TRUE(p->LaunchCalculModele(1, n));
    return p;
}

double Error(double got, double want) { return std::fabs(got / want - 1); }

// The cell of largest inductance among the R-L cells of a dispersion fit.
int DominantRL(const Passive& p) {
    int best = 1;
    for (int m = 2; m <= p.NbFerrite_RL_Cells; ++m)
        if (p.L_RLFerrite_n[m] > p.L_RLFerrite_n[best]) best = m;
    return best;
}

TEST(PassiveFitsNgspice, KnownNetworksComeBack) {
    if (!FileExists("/usr/bin/ngspice")) GTEST_SKIP() << "ngspice is not installed";
    struct Case {
        const char* what;
        ComposantType kind;
        ModeleComposantType model;
        Fixture fixture;
        std::string dut, sweep;
        std::function<bool(Passive&)> fit;
        std::vector<std::tuple<const char*, std::function<double(const Passive&)>, double>> checked;
        double tolerance;  // of the checked values
    };
    const std::vector<Case> cases = {
        {"MLCC", ComposantType::CeramicCapa, ModeleComposantType::SimpleHF, Fixture::ShuntThrough,
         "R1 a m1 0.012\nL1 m1 m2 0.8n\nC1 m2 b 100n\n", "dec 200 1e4 1e9",
         [](Passive& p) { return p.FitCeramicCapaModel_SimpleHF(); },
         {{"C0", [](const Passive& p) { return p.C0; }, 100e-9},
          {"ESL", [](const Passive& p) { return p.L0; }, 0.8e-9},
          {"ESR", [](const Passive& p) { return p.R0; }, 0.012}},
         0.02},
        {"Debye bead", ComposantType::FerriteBead, ModeleComposantType::SimpleHF_ur_disp, Fixture::SeriesThrough,
         "R0 a m 0.05\nRp m c 2\nC0 c b 1p\nR1 m b 500\nL1 m b 1u\n", "dec 200 1e5 3e9",
         [](Passive& p) { return p.FitFerriteModel_DispersionModel(); },
         {{"R", [](const Passive& p) { return p.R_RLFerrite_n[DominantRL(p)]; }, 500},
          {"L", [](const Passive& p) { return p.L_RLFerrite_n[DominantRL(p)]; }, 1e-6}},
         0.02},
        // Two series R-L-C branches in parallel with the main one: an anti-resonance
        // and a resonance for each.
        {"two-cell capacitor", ComposantType::CeramicCapa, ModeleComposantType::MultiResonant, Fixture::ShuntThrough,
         "R0 a m1 0.01\nL0 m1 m2 1n\nC0 m2 b 100n\n"
         "R1 a n1 0.05\nL1 n1 n2 0.2n\nC1 n2 b 1n\n"
         "R2 a q1 0.1\nL2 q1 q2 0.05n\nC2 q2 b 0.1n\n",
         "dec 200 1e4 5e9", [](Passive& p) { return p.FitCeramicCapaModel_MultiResonant() && p.NbCellSecond == 2; },
         {{"L1", [](const Passive& p) { return p.L_n[1]; }, 0.2e-9},
          {"C1", [](const Passive& p) { return p.C_n[1]; }, 1e-9},
          {"L2", [](const Passive& p) { return p.L_n[2]; }, 0.05e-9},
          {"C2", [](const Passive& p) { return p.C_n[2]; }, 0.1e-9}},
         0.05},
    };
    for (const Case& c : cases) {
        auto p = Measure(c.kind, c.model, c.fixture, c.dut, c.sweep);
        ASSERT_TRUE(p) << c.what;
        const bool fitted = c.fit(*p);
        ASSERT_TRUE(fitted) << c.what << ": " << p->MessageStatusFitting;
        for (const auto& [name, got, want] : c.checked)
            EXPECT_LT(Error(got(*p), want), c.tolerance) << c.what << " " << name << " " << got(*p);
        ASSERT_TRUE(p->LaunchCalculModele(1, p->NbFreq));
        EXPECT_LT(p->Erreur_RMS_rel, 0.01) << c.what;
    }
}

// The real part of the fitted circuit's impedance, and that of the aluminium
// capacitor below: 0.05 ohm in series with 0.5 ohm parallel to 1 mF.
double Esr(const Passive& p, double f) { return p.CircuitImpedance(2 * std::numbers::pi * f).Re; }
double KnownEsr(double f) {
    const double x = 2 * std::numbers::pi * f * 0.5 * 1e-3;
    return 0.05 + 0.5 / (1 + x * x);
}

// An aluminium capacitor whose loss cell R-C makes its ESR fall from 0.55 ohm
// to R0 = 0.05 ohm: the fit finds loss cells whose ESR falls with frequency
// down to R0. (Its capacitance comes from a plateau near the resonance, and the
// scan spends a cell on what that leaves at low frequency, so the ESR there is
// not the network's.)
TEST(PassiveFitsNgspice, AluminiumCapacitorFallingEsr) {
    if (!FileExists("/usr/bin/ngspice")) GTEST_SKIP() << "ngspice is not installed";
    auto p = Measure(ComposantType::AluCapa, ModeleComposantType::SimpleHF_ESR, Fixture::SeriesThrough,
                     "R0 a m1 0.05\nL0 m1 m2 12n\nC0 m2 m3 10u\nR1 m3 b 0.5\nC1 m3 b 1m\n", "dec 200 10 1e8");
    ASSERT_TRUE(p);
    // The measurement itself shows the falling ESR.
    EXPECT_NEAR(p->Zmes[p->GetIndiceFreq(100)].Re, KnownEsr(p->Freq[p->GetIndiceFreq(100)]), 0.01);
    ASSERT_TRUE(p->FitAluCapaModel_SimpleHF_ESR_R_RC()) << p->MessageStatusFitting;
    ASSERT_GE(p->NbESR_RC_Cells, 1);
    for (int m = 1; m <= p->NbESR_RC_Cells; ++m) EXPECT_GT(std::min(p->RCesr_n[m], p->Cesr_n[m]), 0) << m;
    EXPECT_LT(Error(p->R0, 0.05), 0.02) << p->R0;
    EXPECT_GT(Esr(*p, 100), Esr(*p, 1e3));
    EXPECT_GT(Esr(*p, 1e3), Esr(*p, 1e5));
    EXPECT_LT(Error(Esr(*p, 1e5), KnownEsr(1e5)), 0.02) << Esr(*p, 1e5);
    ASSERT_TRUE(p->LaunchCalculModele(1, p->NbFreq));
    EXPECT_LT(p->Erreur_RMS_rel, 0.01);
}

}  // namespace
