// The measured-curve analysis on curves the model computes: smoothing, the
// primary resonance, the secondary resonance pairs and the rational fit of the
// smoothed curve.
#include "passives/model/passive_impedance.h"
#include "passives/passive_values.h"

#include "util/ui_port.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A model whose impedance becomes the measurement of another object.
std::unique_ptr<Passive> Measured(ComposantType kind, ModeleComposantType model, int cells, int points) {
    auto p = CreatePassive(false);
    DistinctValues(*p);
    if (kind == ComposantType::Inductor) {
        // Primary resonance at 159 MHz; the cell's at 503 MHz (with C0) and 1.59 GHz.
        p->C0 = 1e-12, p->L0 = 1e-6, p->Rp0 = 1e5;
        p->C_n[1] = 1e-13, p->L_n[1] = 1e-7, p->Rp_n[1] = 1e5;
        p->C_n[2] = 1e-14, p->L_n[2] = 2e-8, p->Rp_n[2] = 1e5;
    }
    p->CompoType = kind;
    p->ModelCompoType = model;
    p->NbCellSecond = cells;
    p->NbFreq = points;
    p->FillFreqVector(1e5, 1e10, false);
    EXPECT_TRUE(p->LaunchCalculModele(1, points));
    for (int i = 1; i <= points; ++i) p->Zmes[i] = p->Zsimu[i];
    p->Meas_loaded = true;
    p->ComputeZModule("Meas", 2);
    return p;
}

// The sign changes of Im Z over the grid above a frequency: upward (resonance) and downward.
void Crossings(const Passive& p, const CourbeZ& y, double above, std::vector<double>& up, std::vector<double>& down) {
    for (int i = 2; i <= p.NbFreq; ++i) {
        const double a = y[i - 1], b = y[i];
        if (p.Freq[i] <= above) continue;
        const double f = p.Freq[i - 1] - a * (p.Freq[i] - p.Freq[i - 1]) / (b - a);
        if (a < 0 && b >= 0) up.push_back(f);
        if (a > 0 && b <= 0) down.push_back(f);
    }
}

TEST(PassiveAnalysis, PrimaryAndSecondaryResonancesOfModelCurves) {
    struct Case {
        ComposantType kind;
        bool capacitor;
    };
    for (const Case& c : {Case{ComposantType::CeramicCapa, true}, Case{ComposantType::Inductor, false}}) {
        auto p = Measured(c.kind, ModeleComposantType::MultiResonant, 2, 2001);
        ASSERT_TRUE(p->SmoothMeasResults(9));
        ASSERT_TRUE(p->FindPrimaryResonance(1, p->NbFreq, false));
        std::vector<double> up, down;
        Crossings(*p, p->Zliss_im, 0, up, down);
        const double primary = c.capacitor ? up.at(0) : down.at(0);
        EXPECT_NEAR(p->Fres0, primary, 1e-3 * primary);
        EXPECT_GT(p->Zliss_im[p->indRes] * (c.capacitor ? 1 : -1), 0);
        ASSERT_TRUE(p->FindResoAntiRes(false));
        up.clear();
        down.clear();
        Crossings(*p, p->Zmes_im, p->Freq[p->indRes + 8], up, down);
        // Capacitor cells open at an anti-resonance, the others at a resonance.
        const std::vector<double>& opens = c.capacitor ? down : up;
        const std::vector<double>& closes = c.capacitor ? up : down;
        ASSERT_EQ(p->NbCellSecond, static_cast<int>(opens.size()));
        ASSERT_GE(p->NbCellSecond, 1);
        for (int k = 1; k <= p->NbCellSecond; ++k) {
            const double open = c.capacitor ? p->Fanti_res_n[k] : p->Fres_n[k];
            EXPECT_NEAR(open, opens[static_cast<size_t>(k - 1)], 1e-3 * open) << k;
            if (static_cast<size_t>(k) <= closes.size()) {
                const double close = c.capacitor ? p->Fres_n[k] : p->Fanti_res_n[k];
                EXPECT_NEAR(close, closes[static_cast<size_t>(k - 1)], 1e-3 * close) << k;
            }
        }
        // The smoothed search finds the same events.
        const int cells = p->NbCellSecond;
        ASSERT_TRUE(p->FindResoAntiRes(true));
        EXPECT_EQ(p->NbCellSecond, cells);
    }
}

TEST(PassiveAnalysis, SearchesThatFail) {
    // An inductor capacitive from the first point: the index never moves.
    auto p = Measured(ComposantType::Inductor, ModeleComposantType::SimpleHF, 0, 50);
    for (int i = 1; i <= 50; ++i) p->Zmes[i] = MakeComplex(1, -1);
    p->SmoothMeasResults(9);
    EXPECT_FALSE(p->FindPrimaryResonance(1, 50, false));
    p->NbCellSecond = 3;
    EXPECT_FALSE(p->FindResoAntiRes(true));
    EXPECT_EQ(p->NbCellSecond, 3);  // kept
    // A capacitor inductive from the first point, searched from 1: k < 2.
    p->CompoType = ComposantType::CeramicCapa;
    for (int i = 1; i <= 50; ++i) p->Zmes[i] = MakeComplex(1, 1);
    p->SmoothMeasResults(9);
    EXPECT_FALSE(p->FindPrimaryResonance(1, 50, false));
    // A search range past the grid is kept within it.
    for (int i = 1; i <= 50; ++i) p->Zmes[i] = MakeComplex(1, -1);
    p->SmoothMeasResults(9);
    EXPECT_FALSE(p->FindPrimaryResonance(-5, 5000, false));
    // A primary resonance within the last 9 points: found, no secondary scan.
    p->Zmes[48] = p->Zmes[49] = p->Zmes[50] = MakeComplex(1, 1);
    p->SmoothMeasResults(9);
    ASSERT_TRUE(p->FindResoAntiRes(false));
    EXPECT_EQ(p->indRes, 48);
    EXPECT_EQ(p->NbCellSecond + p->NbResoSecond + p->NbAntiResoSecond, 0);
    p->Simu_Loaded = false;
    EXPECT_FALSE(p->FindPrimaryResonance(1, 50, false));
    EXPECT_EQ(Passive::MeanValueCurve(p->Zmes_abs, 3, 2), 0);
}

TEST(PassiveAnalysis, RationalFitOfTheSmoothedCurve) {
    auto p = Measured(ComposantType::Inductor, ModeleComposantType::SimpleHF, 0, 400);
    EXPECT_FALSE(p->FitPolyOnZsmmoth(2, 300));  // not smoothed yet
    p->SmoothMeasResults(9);
    // The curve itself, of orders 2 and 2, stands for the smoothed one.
    for (int i = 1; i <= 400; ++i) {
        p->Zliss_re[i] = p->Zmes[i].Re, p->Zliss_im[i] = p->Zmes[i].Im;
        p->Zliss_abs[i] = p->Zmes_abs[i];
        p->Zfit_re[i] = p->Zfit_im[i] = -7;
    }
    ASSERT_TRUE(p->FitPolyOnZsmmoth(2, 300));
    EXPECT_EQ(p->OrdreFitZ, 2);
    for (int i = 10; i <= 290; i += 20)
        EXPECT_NEAR(p->Zfit_abs[i], p->Zliss_abs[i], 1e-6 * p->Zliss_abs[i]) << p->Freq[i];
    EXPECT_EQ(p->Zfit_re[301], -7);  // above the range: kept, modulus refreshed
    EXPECT_DOUBLE_EQ(p->Zfit_abs[400], std::sqrt(98.0));
}

}  // namespace
