// The equivalent-circuit impedance of every component and model kind against
// its closed form, the range and failure rules, and the error terms.
#include "passives/model/passive_impedance.h"

#include "util/ui_port.h"

#include "passives/passive_values.h"

#include <gtest/gtest.h>

#include <complex>
#include <functional>
#include <string>

namespace {

using cplx = std::complex<double>;
// The imaginary unit, shared by every closed form in this file.
const cplx j(0, 1);

// Two impedances in parallel as product over sum; the three-branch overload below sums reciprocals
// instead.
cplx Par(cplx a, cplx b) { return a * b / (a + b); }
cplx Par(cplx a, cplx b, cplx c) { return 1.0 / (1.0 / a + 1.0 / b + 1.0 / c); }

// Each test installs a RecordingUserPort as the UI, so warning boxes raised by the parameter
// checks land in ui.boxes instead of being shown. TearDown restores the previous port.
class PassiveImpedance : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = SetUi(&ui);
        Grid(*p);
    }
    void TearDown() override { SetUi(previous_); }
    // Seven log-spaced points from 1 kHz to 1 GHz make one point per decade (1e3, 1e4, …, 1e9), so
    // index 4 is 1 MHz.
    static void Grid(Passive& q) {
        q.NbFreq = 7;
        q.FillFreqVector(1e3, 1e9, false);
    }
    RecordingUserPort ui;
    std::unique_ptr<Passive> p = CreatePassive(false);

private:
    UserPort* previous_ = nullptr;
};

TEST_F(PassiveImpedance, EveryCircuitAgainstItsClosedForm) {
    using K = ComposantType;
    using M = ModeleComposantType;
    // cm is the expected main (or common-mode) impedance at pulsation w; dm is nullptr for every
    // non-choke case, which turns the differential-mode checks off.
    struct Case {
        const char* what;
        K kind;
        M model;
        std::function<void(Passive&)> setup;
        std::function<cplx(const Passive&, double)> cm;
        std::function<cplx(const Passive&, double)> dm;  // chokes only
    };
    // R0 in series with the parallel tank of C0, L0 and Rp0. The inductor, ferrite and choke cases
    // reuse it.
    auto inductor = [](const Passive& q, double w) { return q.R0 + Par(1.0 / (j * w * q.C0), j * w * q.L0, q.Rp0); };
    auto dmSimple = [](const Passive& q, double w) {
        return q.R0Dm + Par(1.0 / (j * w * q.C0DM), j * w * q.L0DM, cplx(q.Rp0DM));
    };
    // Two parallel RL cells plus one series-RC-in-parallel-with-L cell are summed, and the sum is
    // placed in parallel with the Rp0 + C0 branch before R0 is added. This matches the counts set
    // by two(2, 1).
    auto disp = [](const Passive& q, double w) {
        cplx d = Par(j * w * q.L_RLFerrite_n[1], q.R_RLFerrite_n[1]) + Par(j * w * q.L_RLFerrite_n[2], q.R_RLFerrite_n[2]) +
                 Par(q.R_RC_LFerrite_n[1] + 1.0 / (j * w * q.C_RC_LFerrite_n[1]), j * w * q.L_RC_LFerrite_n[1]);
        return q.R0 + Par(q.Rp0 + 1.0 / (j * w * q.C0), d);
    };
    // Builds a setup that sets the RL and RC-L ferrite cell counts; the comma operator keeps both
    // assignments in one statement.
    auto two = [](int rl, int rcl) {
        return [rl, rcl](Passive& q) { q.NbFerrite_RL_Cells = rl, q.NbFerrite_RC_L_Cells = rcl; };
    };
    auto none = [](Passive&) {};
    const Case cases[] = {
        {"resistor", K::Resistor, M::SimpleHF, none,
         [](const Passive& q, double w) { return Par(q.R0 + j * w * q.L0, 1.0 / (j * w * q.C0)); }, nullptr},
        {"resistor multi", K::Resistor, M::MultiResonant, none,
         [](const Passive& q, double w) { return Par(q.R0 + j * w * q.L0, 1.0 / (j * w * q.C0)); }, nullptr},
        {"ceramic", K::CeramicCapa, M::SimpleHF, none,
         [](const Passive& q, double w) { return q.R0 + j * w * q.L0 + 1.0 / (j * w * q.C0); }, nullptr},
        {"alu multi 2", K::AluCapa, M::MultiResonant, [](Passive& q) { q.NbCellSecond = 2; },
         [](const Passive& q, double w) {
             // The main series R0-L0-C0 branch is combined, cell by cell (k = 1, then 2), in
             // parallel with each secondary series RLC.
             cplx z = q.R0 + j * w * q.L0 + 1.0 / (j * w * q.C0);
             for (int k = 1; k <= 2; ++k) z = Par(q.R_n[k] + j * w * q.L_n[k] + 1.0 / (j * w * q.C_n[k]), z);
             return z;
         },
         nullptr},
        {"ceramic ESR", K::CeramicCapa, M::SimpleHF_ESR, [](Passive& q) { q.NbESR_RC_Cells = 2, q.NbESR_RL_Cells = 3; },
         [](const Passive& q, double w) {
             // ESR cells add in series: two RC cells (C parallel to R) and three RL cells (L
             // parallel to R). The RC count of 2 is set by this case's setup.
             cplx z = q.R0 + j * w * q.L0 + 1.0 / (j * w * q.C0);
             for (int k = 1; k <= 2; ++k) z += Par(1.0 / (j * w * q.Cesr_n[k]), q.RCesr_n[k]);
             for (int k = 1; k <= 3; ++k) z += Par(j * w * q.Lesr_n[k], q.RLesr_n[k]);
             return z;
         },
         nullptr},
        {"ceramic ESR ladders", K::CeramicCapa, M::SimpleHF_ESR,
         [](Passive& q) {
             q.NbESR_RC_Cells = 2, q.NbESR_RL_Cells = 3;
             q.Format_ESR_RC_Cells = q.Format_ESR_RL_Cells = FormatESRCells::ladder;
         },
         [](const Passive& q, double w) {
             // The ladder is built from the last RL cell inward. t3 is L3 + R3 in series; each
             // earlier level puts that in parallel with its own R and then adds its own L. The
             // expected value has no RC term.
             const cplx t3 = j * w * q.Lesr_n[3] + q.RLesr_n[3];
             const cplx t2 = Par(t3, q.RLesr_n[2]) + j * w * q.Lesr_n[2];
             const cplx t1 = Par(t2, q.RLesr_n[1]) + j * w * q.Lesr_n[1];
             return q.R0 + j * w * q.L0 + 1.0 / (j * w * q.C0) + t1;
         },
         nullptr},
        {"alu ESR, ladder ignored", K::AluCapa, M::SimpleHF_ESR,
         [](Passive& q) {
             q.NbESR_RC_Cells = 1, q.NbESR_RL_Cells = 2;
             q.Format_ESR_RC_Cells = q.Format_ESR_RL_Cells = FormatESRCells::ladder;
         },
         [](const Passive& q, double w) {
             return q.R0 + j * w * q.L0 + 1.0 / (j * w * q.C0) + Par(1.0 / (j * w * q.Cesr_n[1]), q.RCesr_n[1]) +
                    Par(j * w * q.Lesr_n[1], q.RLesr_n[1]) + Par(j * w * q.Lesr_n[2], q.RLesr_n[2]);
         },
         nullptr},
        {"inductor", K::Inductor, M::SimpleHF, none, inductor, nullptr},
        {"ferrite multi 2", K::FerriteBead, M::MultiResonant, [](Passive& q) { q.NbCellSecond = 2; },
         [&](const Passive& q, double w) {
             // Secondary parallel RLC cells sit in series with the inductor body, unlike the
             // capacitor cells, which go in parallel.
             cplx z = inductor(q, w);
             for (int k = 1; k <= 2; ++k) z += Par(1.0 / (j * w * q.C_n[k]), j * w * q.L_n[k], q.Rp_n[k]);
             return z;
         },
         nullptr},
        {"ferrite dispersion", K::FerriteBead, M::SimpleHF_ur_disp, two(2, 1), disp, nullptr},
        {"choke simple", K::CMC, M::SimpleHF, none, inductor, dmSimple},
        {"choke multi 2/1", K::CMC, M::MultiResonant, [](Passive& q) { q.NbCellSecond = 2, q.NbCellSecondDM = 1; },
         [&](const Passive& q, double w) {
             cplx z = inductor(q, w);
             for (int k = 1; k <= 2; ++k) z += Par(1.0 / (j * w * q.C_n[k]), j * w * q.L_n[k], q.Rp_n[k]);
             return z;
         },
         [&](const Passive& q, double w) {
             return dmSimple(q, w) + Par(1.0 / (j * w * q.C_n_DM[1]), j * w * q.L_n_DM[1], q.Rp_n_DM[1]);
         }},
        {"choke dispersion", K::CMC, M::SimpleHF_ur_disp, two(2, 1), disp, dmSimple},
    };
    for (const Case& c : cases) {
        // A fresh object per case, so cell counts and formats from the previous case cannot leak
        // into this one.
        p = CreatePassive(false);
        Grid(*p);
        DistinctValues(*p);
        p->CompoType = c.kind;
        p->ModelCompoType = c.model;
        c.setup(*p);
        // A measurement 10 % above the model, so the error terms are known.
        p->Meas_loaded = true;
        for (int i = 1; i <= p->NbFreq; ++i) {
            p->Zmes_abs[i] = 1.1 * std::abs(c.cm(*p, p->Puls[i]));
            if (c.dm) p->Zmes_dm_abs[i] = 0.8 * std::abs(c.dm(*p, p->Puls[i]));
        }
        // LaunchCalculModele fills Zsimu over the range and also sets the error terms checked
        // after the loop.
        ASSERT_TRUE(p->LaunchCalculModele(1, p->NbFreq)) << c.what;
        double maxAbs = 0, sumSq = 0;
        for (int i = 1; i <= p->NbFreq; ++i) {
            const cplx want = c.cm(*p, p->Puls[i]);
            const cplx got(p->Zsimu[i].Re, p->Zsimu[i].Im);
            EXPECT_LE(std::abs(got - want), 1e-12 * std::abs(want)) << c.what << " at " << p->Freq[i];
            EXPECT_NEAR(p->Zsimu_abs[i], std::abs(want), 1e-12 * std::abs(want));
            // maxAbs tracks the largest 0.1|Z|, and sumSq adds each squared absolute error
            // (0.1)^2|Z|^2.
            maxAbs = std::max(maxAbs, 0.1 * std::abs(want));
            sumSq += 0.01 * std::norm(want);
            if (c.dm) {
                const cplx dm = c.dm(*p, p->Puls[i]);
                EXPECT_LE(std::abs(cplx(p->Zsimu_dm[i].Re, p->Zsimu_dm[i].Im) - dm), 1e-12 * std::abs(dm)) << c.what;
            }
        }
        EXPECT_NEAR(p->Erreur_max_abs, maxAbs, 1e-9 * maxAbs) << c.what;
        EXPECT_NEAR(p->Erreur_max_rel, 0.1 / 1.1, 1e-9) << c.what;
        // Both RMS terms are the square root of the summed squares divided by N = 7. The relative
        // one sums seven copies of (0.1/1.1)^2 = 0.01/1.21.
        EXPECT_NEAR(p->Erreur_RMS_abs, std::sqrt(sumSq) / 7, 1e-9 * maxAbs) << c.what;
        EXPECT_NEAR(p->Erreur_RMS_rel, std::sqrt(7 * 0.01 / 1.21) / 7, 1e-9) << c.what;
        if (c.dm) {
            EXPECT_NEAR(p->Erreur_dm_max_rel, 0.25, 1e-9) << c.what;
        }
    }
}

TEST_F(PassiveImpedance, ShortsAndResonances) {
    using K = ComposantType;
    using M = ModeleComposantType;
    // The defaults' series resonance: 10 mohm at 1/(2 pi sqrt(LC)).
    p->CompoType = K::CeramicCapa;
    p->NbFreq = 3;
    // With the defaults L0 = 1 nH and C0 = 100 nF, fr is about 15.9 MHz. A linear three-point grid
    // from fr/2 to 1.5 fr puts point 2 exactly on fr, where the reactances cancel.
    const double fr = 1 / (2 * M_PI * std::sqrt(1e-9 * 1e-7));
    p->FillFreqVector(fr / 2, fr * 1.5, true);
    ASSERT_TRUE(p->LaunchCalculModele(1, 3));
    EXPECT_NEAR(p->Zsimu_abs[2], 0.01, 1e-12);
    EXPECT_GT(p->Zsimu_abs[1], 0.01);
    struct Case {
        K kind;
        M model;
        std::function<void(Passive&)> setup;
    };
    // Rp0 = 0 shorts the inductor's tank. The dispersion models with zero cell counts also reduce
    // to R0, so exact equality is expected.
    const Case shorted[] = {
        {K::Inductor, M::SimpleHF, [](Passive& q) { q.Rp0 = 0; }},
        {K::FerriteBead, M::SimpleHF_ur_disp, [](Passive&) {}},  // no dispersion cell
        {K::CMC, M::SimpleHF_ur_disp, [](Passive&) {}},
    };
    for (const Case& c : shorted) {
        p = CreatePassive(false);
        Grid(*p);
        p->CompoType = c.kind;
        p->ModelCompoType = c.model;
        p->R0 = 0.37;
        c.setup(*p);
        ASSERT_TRUE(p->LaunchCalculModele(1, p->NbFreq));
        for (int i = 1; i <= p->NbFreq; ++i) {
            EXPECT_EQ(p->Zsimu[i].Re, 0.37);
            EXPECT_EQ(p->Zsimu[i].Im, 0);
        }
    }
    // A resistor's zero capacitance becomes 1e-18 F: R0 + j w L0 to within that shunt.
    p = CreatePassive(false);
    Grid(*p);
    p->C0 = 0;
    ASSERT_TRUE(p->LaunchCalculModele(1, p->NbFreq));
    // At 1 MHz a 1e-18 F shunt is about 1.6e11 ohm, far beyond what the tolerances can see.
    EXPECT_EQ(p->C0, 1e-18);
    EXPECT_NEAR(p->Zsimu[4].Re, 0.01, 1e-9);
    EXPECT_NEAR(p->Zsimu[4].Im, p->Puls[4] * 1e-9, 1e-9);
}

TEST_F(PassiveImpedance, RangesAndRefusals) {
    p->NbFreq = 30;
    p->FillFreqVector(1e3, 1e6, false);
    p->CompoType = ComposantType::Inductor;
    // The sentinel -1 - 1j marks points that the call must not touch; its modulus is sqrt(2).
    for (int i = 1; i <= 30; ++i) p->Zsimu[i] = MakeComplex(-1, -1);
    // Only the range is computed, every modulus is refreshed.
    ASSERT_TRUE(p->LaunchCalculModele(10, 20));
    EXPECT_EQ(p->Zsimu[9].Re, -1);
    EXPECT_EQ(p->Zsimu[21].Re, -1);
    EXPECT_NE(p->Zsimu[10].Re, -1);
    EXPECT_EQ(p->Zsimu_abs[9], std::sqrt(2.0));
    // A reversed range is refused. Index 2002 lies past the grid's last valid index, 2001, so the
    // call below is refused too.
    EXPECT_FALSE(p->LaunchCalculModele(20, 10));
    EXPECT_FALSE(p->ComputeZsimuInductor(1, 2002));
    // A refused value: its message, the repair, nothing computed.
    p->L0 = -5;
    p->Zsimu[10] = MakeComplex(-1, -1);
    EXPECT_FALSE(p->LaunchCalculModele(1, 30));
    EXPECT_EQ(p->L0, 1e-9);
    EXPECT_EQ(p->Zsimu[10].Re, -1);
    ASSERT_EQ(ui.boxes.size(), 1u);
    // Tantalum and film capacitors have no circuit: success, Zsimu kept.
    p->CompoType = ComposantType::TantalumCapa;
    EXPECT_TRUE(p->LaunchCalculModele(1, 30));
    EXPECT_EQ(p->Zsimu[10].Re, -1);
    p->NbFreq = 0;
    // An empty grid is refused even for a one-point range.
    EXPECT_FALSE(p->LaunchCalculModele(1, 1));
}

TEST_F(PassiveImpedance, ErrorTerms) {
    p->NbFreq = 4;
    EXPECT_FALSE(p->ComputeErrorTerms(1, 4));  // no measurement, no simulation
    p->Meas_loaded = p->Simu_Loaded = true;
    // Every point differs by 1, so the squares sum to 4. The relative errors are 1/2, 0 (zero
    // measurement), 1/4 and 1/5.
    const double meas[] = {2, 0, 4, 5}, simu[] = {1, 1, 3, 6};
    for (int i = 1; i <= 4; ++i) p->Zmes_abs[i] = meas[i - 1], p->Zsimu_abs[i] = simu[i - 1];
    p->Erreur_dm_max_abs = 9;
    ASSERT_TRUE(p->ComputeErrorTerms(1, 4));
    EXPECT_DOUBLE_EQ(p->Erreur_RMS_abs, 0.5);  // sqrt(4) / 4, not sqrt(4 / 4)
    EXPECT_DOUBLE_EQ(p->Erreur_max_abs, 1);
    EXPECT_DOUBLE_EQ(p->Erreur_max_rel, 0.5);  // the point with no measured modulus counts 0
    EXPECT_DOUBLE_EQ(p->Erreur_RMS_rel, std::sqrt(0.25 + 0.0625 + 0.04) / 4);
    EXPECT_EQ(p->Erreur_dm_max_abs, 9);  // only a choke has differential-mode terms
    // Without a simulation the call fails and leaves the previous error terms as they were.
    p->Simu_Loaded = false;
    p->Erreur_max_abs = 3;
    EXPECT_FALSE(p->ComputeErrorTerms(1, 4));
    EXPECT_EQ(p->Erreur_max_abs, 3);
}

}  // namespace
