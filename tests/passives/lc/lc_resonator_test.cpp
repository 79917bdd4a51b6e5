// The LC resonator and filter model: setters with their refusals and repairs,
// the sweep, the resonator impedances and filter insertion losses against an
// independent computation (element impedances, ABCD chains in std::complex),
// the cut-off estimates, and the report text.
#include "passives/lc/lc_resonator.h"

#include "util/eng_number.h"
#include "util/file_io.h"
#include "util/text_words.h"
#include "util/ui_port.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <functional>
#include <numbers>

namespace {

using cplx = std::complex<double>;
constexpr double TwoPi = 2 * std::numbers::pi;

cplx C(complexe z) { return {z.Re, z.Im}; }

// A sweep whose first point is exactly f.
void SweepFrom(LCObject& lc, double f) {
    // Two points with Fmax = 2f on a linear scale put Freq[0] exactly at f, so index 0 of any
    // table filled afterwards is the value at f. A failed ASSERT here returns only from this void
    // helper, not from the calling test.
    ASSERT_TRUE(lc.SetNbFreq(2));
    ASSERT_TRUE(lc.SetFminFmax(f, 2 * f));
    lc.SetLinLogScale(true);
}

// Swaps the global user port for a recorder while the object lives and puts the previous port back
// in the destructor, so a test can read the message boxes it caused without leaving the recorder
// installed for later tests.
struct RecordedUi {
    RecordingUserPort ui;
    // Members are initialised in declaration order, so ui is already constructed when its address
    // goes to SetUi.
    UserPort* saved = SetUi(&ui);
    ~RecordedUi() { SetUi(saved); }
};

// Each row runs one setter on a fresh object and checks the return value, StatusLC, the message
// and one field read back afterwards.
TEST(LCObject, SettersRefuseAndRepairAsTabled) {
    struct Case {
        const char* what;
        // Some rows first change another field or the resonator type, so the expected repair value
        // can be told apart from the value before the call.
        std::function<bool(LCObject&)> set;
        bool ok;
        const char* message;
        std::function<double(const LCObject&)> field;
        double after;
    };
    const auto nb = [](const LCObject& o) { return double(o.NbFreq); };
    const auto fmin = [](const LCObject& o) { return o.Fmin; };
    const auto fmax = [](const LCObject& o) { return o.Fmax; };
    const auto r1 = [](const LCObject& o) { return o.R1; };
    // A refused call leaves or restores the field shown, for example Fmin 1e4 and Fmax 1e8 for the
    // default sweep, and the default L2 of 1e-6. A count above 500 is refused but clamped to 500,
    // and reversed bounds are accepted and swapped.
    const std::vector<Case> cases = {
        {"1 point", [](LCObject& o) { return o.SetNbFreq(1); }, false,
         "The number of frequencies must be greater than 2 !", nb, 2},
        {"600 points", [](LCObject& o) { return o.SetNbFreq(600); }, false, nullptr, nb, 500},
        {"500 points", [](LCObject& o) { return o.SetNbFreq(500); }, true, nullptr, nb, 500},
        {"2 points", [](LCObject& o) { return o.SetNbFreq(2); }, true, nullptr, nb, 2},
        {"bounds reversed", [](LCObject& o) { return o.SetFminFmax(2e8, 3e3); }, true, nullptr, fmin, 3e3},
        {"bounds reversed, max", [](LCObject& o) { return o.SetFminFmax(2e8, 3e3); }, true, nullptr, fmax, 2e8},
        {"equal bounds", [](LCObject& o) { return o.SetFminFmax(5e5, 5e5); }, false,
         "The maximum and minimum frequencies must be different !", fmin, 1e4},
        {"zero minimum", [](LCObject& o) { return o.SetFminFmax(0, 5e5); }, false,
         "The minimum frequency must be greater than 0 !", fmax, 1e8},
        {"negative maximum", [](LCObject& o) { return o.SetFminFmax(1e3, -1); }, false,
         "The maximum frequency must be greater than 0 !", fmin, 1e4},
        {"zero L2", [](LCObject& o) { return o.SetInducResoFiltre(0, 2); }, false,
         "The inductance must be greater than 0 !", [](const LCObject& o) { return o.L2; }, 1e-6},
        {"L2", [](LCObject& o) { return o.SetInducResoFiltre(3e-9, 2); }, true, nullptr,
         [](const LCObject& o) { return o.L2 + o.L1; }, 3e-9 + 1e-6},
        {"L of number 7 is L1", [](LCObject& o) { return o.SetInducResoFiltre(3e-9, 7); }, true, nullptr,
         [](const LCObject& o) { return o.L1; }, 3e-9},
        {"negative C1", [](LCObject& o) { return o.SetCapaResoFiltre(-1e-9, 1); }, false,
         "The capacitance must be greater than 0 !", [](const LCObject& o) { return o.C1; }, 1e-7},
        {"C2", [](LCObject& o) { return o.SetCapaResoFiltre(4e-12, 2); }, true, nullptr,
         [](const LCObject& o) { return o.C2; }, 4e-12},
        {"zero R, series", [](LCObject& o) { o.R1 = 7; return o.SetResReso(0); }, false,
         "The resistance must be greater than 0 !", r1, 0.1},
        {"zero R, parallel",
         [](LCObject& o) {
             // After a refused resistance the expected R1 depends on the resonator type: 1000 for
             // Parallel, but 0.1 for Series and for TwoParallel.
             o.SetResoType(TypeResonateurLC::Parallel);
             return o.SetResReso(0);
         },
         false, "The resistance must be greater than 0 !", r1, 1000},
        {"zero R, two parallel",
         [](LCObject& o) {
             o.SetResoType(TypeResonateurLC::TwoParallel);
             return o.SetResReso(-3);
         },
         false, "The resistance must be greater than 0 !", r1, 0.1},
        {"zero load", [](LCObject& o) { o.Zload = 75; return o.SetZloadFiltre(0); }, false,
         "The load impedance must be greater than 0 !", [](const LCObject& o) { return o.Zload; }, 50},
        {"negative source", [](LCObject& o) { o.Zsource = 75; return o.SetZsourceFiltre(-1); }, false,
         "The source impedance must be greater than 0 !", [](const LCObject& o) { return o.Zsource; }, 50},
        {"source", [](LCObject& o) { return o.SetZsourceFiltre(600); }, true, nullptr,
         [](const LCObject& o) { return o.Zsource; }, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LCObject lc;
        // Seeding the message with a marker lets a refusal that passes no expected text still
        // prove that it wrote a new message.
        lc.MessageError = "earlier";
        EXPECT_EQ(c.set(lc), c.ok);
        // StatusLC is expected to mirror the setter's return value in every row.
        EXPECT_EQ(lc.StatusLC, c.ok);
        if (c.message) {
            EXPECT_EQ(lc.MessageError, c.message);
        }
        if (!c.ok) {
            EXPECT_NE(lc.MessageError, "earlier");
        }
        // Exact comparison works because every expected value is a literal the setter stores or
        // restores unchanged. The "L2" row reads L2 + L1 to show that L1 kept its default of 1e-6.
        EXPECT_DOUBLE_EQ(c.field(lc), c.after);
    }
}

TEST(LCObject, SweepsAreLinearOrLogarithmicBetweenTheBounds) {
    LCObject lc;
    // The default sweep is 500 logarithmic points from 1e4 to 1e8, and filling it is expected to
    // succeed.
    ASSERT_TRUE(lc.FillFreqCalcul());
    ASSERT_EQ(lc.Freq.size(), 500u);
    EXPECT_DOUBLE_EQ(lc.Freq.front(), 1e4);
    // The last point is compared to a relative 1e-12 instead of exactly.
    EXPECT_NEAR(lc.Freq.back(), 1e8, 1e8 * 1e-12);
    // On a logarithmic sweep, consecutive points keep a constant ratio, so the first and last
    // ratios agree.
    EXPECT_NEAR(lc.Freq[1] / lc.Freq[0], lc.Freq[499] / lc.Freq[498], 1e-12);
    // Puls holds the angular frequency 2πf of each point.
    EXPECT_DOUBLE_EQ(lc.Puls[7], TwoPi * lc.Freq[7]);

    // Passing true selects the linear scale.
    lc.SetLinLogScale(true);
    ASSERT_TRUE(lc.SetNbFreq(11));
    ASSERT_TRUE(lc.SetFminFmax(1e3, 2e3));
    ASSERT_TRUE(lc.FillFreqCalcul());
    ASSERT_EQ(lc.Freq.size(), 11u);
    // Eleven points from 1e3 to 2e3 give ten steps of (2e3 − 1e3) / 10 = 100.
    for (int i = 0; i < 11; ++i) EXPECT_NEAR(lc.Freq[i], 1e3 + 100.0 * i, 1e-9);
}

TEST(LCObject, FillAllTableReportsABrokenSweepInAnErrorBox) {
    RecordedUi r;
    LCObject lc;
    // Assigned directly because SetNbFreq refuses 1, so this reaches the sweep check inside
    // FillAllTable.
    lc.NbFreq = 1;  // past the setter
    EXPECT_FALSE(lc.FillAllTable());
    ASSERT_EQ(r.ui.boxes.size(), 1u);
    EXPECT_EQ(r.ui.boxes[0].text, "Problem with frequency definition !");
    EXPECT_EQ(r.ui.boxes[0].caption, "Error");
    EXPECT_EQ(r.ui.boxes[0].flags, MB_OKCANCEL | MB_ICONERROR);
    // A broken sweep leaves the impedance table unfilled.
    EXPECT_TRUE(lc.Zf.empty());

    lc.NbFreq = 500;
    lc.L1 = lc.C1 = 0;
    EXPECT_FALSE(lc.FillAllTable());
    // Zero L1 and C1 add two boxes, one from the resonator and one from the filter, taking the
    // total from 1 to 3.
    EXPECT_EQ(r.ui.boxes.size(), 3u);  // the resonator and the filter each say so
    EXPECT_EQ(r.ui.boxes[2].text, "The inductance or the capacitance of the LC resonator must be greater than 0 !");

    lc.L1 = 1e-6;
    // With L1 back at 1e-6 and C1 still zero, the fill is expected to succeed and add no box.
    EXPECT_TRUE(lc.FillAllTable());
    EXPECT_EQ(r.ui.boxes.size(), 3u);
    EXPECT_EQ(lc.ILf.size(), 500u);
}

TEST(LCObject, DefaultSeriesResonatorIsR1AtItsResonance) {
    LCObject lc;
    // f0 = 1 / (2π√(L1·C1)) with the defaults 1e-6 and 1e-7: √1e-13 = 3.162e-7, and 1 / (2π ·
    // 3.162e-7) ≈ 503292 Hz.
    const double f0 = lc.ComputeResonantFreqLC();
    EXPECT_NEAR(f0, 503292.1, 0.1);
    SweepFrom(lc, f0);
    ASSERT_TRUE(lc.FillAllTable());
    // At resonance the reactances cancel, so the series impedance reduces to R1, 0.1 by default,
    // and the L and C moduli are equal.
    EXPECT_NEAR(ComplexAbs(lc.Zf[0]), 0.1, 1e-9);
    EXPECT_NEAR(lc.Lf[0], lc.Cf[0], 1e-9);
    // 2π · 1e6 · 1e-6 = 6.283185 ohms for L1, and 1 / (2π · 1e6 · 1e-7) = 1.591549 ohms for C1.
    EXPECT_NEAR(lc.ComputeZ_Induc(1e6), 6.283185, 1e-6);
    EXPECT_NEAR(lc.ComputeZ_Capa(1e6), 1.591549, 1e-6);
}

TEST(LCObject, ResonatorImpedancesMatchTheirElements) {
    struct Case {
        TypeResonateurLC type;
        std::function<cplx(double w, const LCObject&)> expected;
    };
    // Element impedances jωL and −j/(ωC), built independently of the library.
    const auto zl = [](double L, double w) { return cplx(0, w * L); };
    const auto zc = [](double C, double w) { return cplx(0, -1 / (w * C)); };
    const std::vector<Case> cases = {
        {TypeResonateurLC::Series, [&](double w, const LCObject& o) { return o.R1 + zl(o.L1, w) + zc(o.C1, w); }},
        {TypeResonateurLC::Parallel,
         [&](double w, const LCObject& o) { return 1.0 / (1.0 / o.R1 + 1.0 / zl(o.L1, w) + 1.0 / zc(o.C1, w)); }},
        {TypeResonateurLC::TwoParallel,
         [&](double w, const LCObject& o) {
             // TwoParallel is expected to be two series R-L-C branches in parallel. Both branches
             // use R1, one with L1, C1 and the other with L2, C2.
             const cplx a = o.R1 + zl(o.L1, w) + zc(o.C1, w), b = o.R1 + zl(o.L2, w) + zc(o.C2, w);
             return a * b / (a + b);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        LCObject lc;
        lc.SetResoType(c.type);
        // Number 2 sets L2 and C2, so L1 and C1 keep their defaults. The Series and Parallel
        // expectations use only L1 and C1.
        ASSERT_TRUE(lc.SetResReso(330));
        ASSERT_TRUE(lc.SetInducResoFiltre(2.2e-6, 2));
        ASSERT_TRUE(lc.SetCapaResoFiltre(4.7e-9, 2));
        ASSERT_TRUE(lc.FillAllTable());
        // Every 37th point samples the 500-point sweep across its whole range.
        for (std::size_t i = 0; i < lc.Freq.size(); i += 37) {
            const cplx want = c.expected(TwoPi * lc.Freq[i], lc);
            // The tolerance is relative to |want|, since resonator impedances span many orders of
            // magnitude over the sweep.
            EXPECT_NEAR(std::abs(C(lc.Zf[i]) - want), 0.0, 1e-9 * std::abs(want)) << lc.Freq[i];
        }
    }
}

// The ratio of the load voltage without and with a filter whose chain matrix
// is m, between Zs and Zl.
cplx InsertionRatio(const std::array<cplx, 4>& m, double Zs, double Zl) {
    // With chain matrix [A B; C D], the load voltage is Vs·Zl / (A·Zl + B + C·Zs·Zl + D·Zs), and
    // without a filter it is Vs·Zl / (Zs + Zl). Their ratio is this expression. The identity
    // matrix gives 1.
    return (m[0] * Zl + m[1] + m[2] * Zs * Zl + m[3] * Zs) / (Zs + Zl);
}
std::array<cplx, 4> Chain(const std::vector<std::array<cplx, 4>>& parts) {
    // Matrices are stored row-major as {A, B, C, D}. Parts multiply left to right, so the first
    // part sits at the source.
    std::array<cplx, 4> m{1.0, 0.0, 0.0, 1.0};
    for (const auto& p : parts)
        m = {m[0] * p[0] + m[1] * p[2], m[0] * p[1] + m[1] * p[3], m[2] * p[0] + m[3] * p[2], m[2] * p[1] + m[3] * p[3]};
    return m;
}

TEST(LCObject, FilterInsertionLossMatchesItsChainMatrix) {
    const double L = 3.3e-6, Cv = 680e-12, Zs = 25, Zl = 150;
    // A series element is [1 Z; 0 1] with Z = jωL. A shunt element is [1 0; Y 1] with Y = jωC.
    const auto series = [&](double w) { return std::array<cplx, 4>{1.0, cplx(0, w * L), 0.0, 1.0}; };
    const auto shunt = [&](double w) { return std::array<cplx, 4>{1.0, 0.0, cplx(0, w * Cv), 1.0}; };
    struct Case {
        TypeFiltreLC type;
        std::function<std::vector<std::array<cplx, 4>>(double)> parts;  // from the source to the load
    };
    const std::vector<Case> cases = {
        {TypeFiltreLC::Ordre1_L, [&](double w) { return std::vector{series(w)}; }},
        {TypeFiltreLC::Ordre1_C, [&](double w) { return std::vector{shunt(w)}; }},
        {TypeFiltreLC::Ordre2_LC, [&](double w) { return std::vector{series(w), shunt(w)}; }},
        {TypeFiltreLC::Ordre2_CL, [&](double w) { return std::vector{shunt(w), series(w)}; }},
        {TypeFiltreLC::Ordre3_LCL, [&](double w) { return std::vector{series(w), shunt(w), series(w)}; }},
        {TypeFiltreLC::Ordre3_CLC, [&](double w) { return std::vector{shunt(w), series(w), shunt(w)}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        LCObject lc;
        lc.SetFiltreType(c.type);
        // Number 1 sets L1 and C1, the values every filter element uses here.
        ASSERT_TRUE(lc.SetInducResoFiltre(L, 1));
        ASSERT_TRUE(lc.SetCapaResoFiltre(Cv, 1));
        ASSERT_TRUE(lc.SetZsourceFiltre(Zs));
        ASSERT_TRUE(lc.SetZloadFiltre(Zl));
        // R1 is set to a large value to show that it has no effect on any filter's insertion loss.
        ASSERT_TRUE(lc.SetResReso(999));  // no part of a filter
        ASSERT_TRUE(lc.FillAllTable());
        // At 10 kHz, ωL ≈ 0.21 ohms and ωC·Zs·Zl ≈ 0.16, both small against Zs + Zl = 175, so the
        // ratio stays within 2e-3 of 1.
        EXPECT_NEAR(std::abs(C(lc.ILf[0])), 1.0, 2e-3);  // 10 kHz passes
        for (std::size_t i = 0; i < lc.Freq.size(); i += 23) {
            const cplx want = InsertionRatio(Chain(c.parts(TwoPi * lc.Freq[i])), Zs, Zl);
            EXPECT_NEAR(std::abs(C(lc.ILf[i]) - want), 0.0, 1e-9 * std::abs(want)) << lc.Freq[i];
        }
    }
}

TEST(LCObject, FirstOrderLIsThreeDecibelsDownAtItsCutOff) {
    LCObject lc;
    lc.SetFiltreType(TypeFiltreLC::Ordre1_L);
    const LCCutOff cut = ComputeLCCutOff(lc);
    // Default 50 ohms each side: ωL = Zs + Zl = 100 at f = 100 / (2π · 1e-6) ≈ 15.9 MHz. The
    // first-order estimates have no separate asymptote.
    EXPECT_NEAR(cut.F3dB, 100 / (TwoPi * 1e-6), 1e-3);
    EXPECT_DOUBLE_EQ(cut.Fasym, cut.F3dB);
    SweepFrom(lc, cut.F3dB);
    ASSERT_TRUE(lc.FillAllTable());
    // At that frequency the ratio is (100 + j100) / 100 = 1 + j, whose modulus is √2, about 3 dB.
    EXPECT_NEAR(ComplexAbs(lc.ILf[0]), std::sqrt(2.0), 1e-12);
}

TEST(LCObject, CutOffEstimatesWhereTheirTermsReachOne) {
    // Worked values with L1 = 1 uH, C1 = 100 nF and 50 ohms on each side.
    struct Case {
        TypeFiltreLC type;
        double f3dB, fasym;
    };
    // Ordre2_LC with Zs = Zl = 50 gives ratio (2 − ω²LC) / 2 + jω(L + 2500C) / 100. The real part
    // vanishes at ω² = 2 / (LC), giving 503292 · √2 ≈ 711763 Hz. The imaginary part reaches 1 at ω
    // = 100 / 2.51e-4, giving ≈ 63408 Hz.
    const std::vector<Case> cases = {
        {TypeFiltreLC::Ordre1_L, 15915494.3, 15915494.3},
        {TypeFiltreLC::Ordre1_C, 63661.98, 63661.98},
        {TypeFiltreLC::Ordre2_LC, 63408.34, 711762.54},
        {TypeFiltreLC::Ordre2_CL, 63408.34, 711762.54},
        {TypeFiltreLC::Ordre3_LCL, 1591549.4, 1591549.4},
        {TypeFiltreLC::Ordre3_CLC, 252642.72, 252642.72},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        LCObject lc;
        lc.SetFiltreType(c.type);
        const LCCutOff cut = ComputeLCCutOff(lc);
        EXPECT_NEAR(cut.F3dB, c.f3dB, c.f3dB * 1e-6);
        EXPECT_NEAR(cut.Fasym, c.fasym, c.fasym * 1e-6);
    }
    // The second-order LC: at Fasym the real part of the ratio is 0, at F3dB its
    // imaginary part is 1.
    LCObject lc;
    // The object keeps its default filter type. An unequal source shows that both estimates follow
    // Zs rather than assuming matched ends.
    lc.SetZsourceFiltre(10);
    SweepFrom(lc, ComputeLCCutOff(lc).Fasym);
    ASSERT_TRUE(lc.FillAllTable());
    // Each SweepFrom and FillAllTable pair rebuilds the tables, so index 0 is the value at that
    // estimate.
    EXPECT_NEAR(lc.ILf[0].Re, 0.0, 1e-12);
    SweepFrom(lc, ComputeLCCutOff(lc).F3dB);
    ASSERT_TRUE(lc.FillAllTable());
    EXPECT_NEAR(lc.ILf[0].Im, 1.0, 1e-12);
}

TEST(LCObject, CharacteristicImpedanceFallsBackAfterARefusal) {
    LCObject lc;
    ASSERT_TRUE(lc.SetInducResoFiltre(4e-6, 1));
    // With L1 = 4e-6 and the default C1 = 1e-7, √(L1/C1) = √40.
    EXPECT_NEAR(LCCharacteristicImpedance(lc), std::sqrt(40.0), 1e-12);
    EXPECT_FALSE(lc.SetZloadFiltre(0));
    // After the refused load, the result equals √(1e-6 / 1e-7) = √10, the value for the default
    // inductance.
    EXPECT_NEAR(LCCharacteristicImpedance(lc), std::sqrt(10.0), 1e-12);
}

TEST(LCObject, CurvesAreModuliOrTheirDecibels) {
    LCObject lc;
    ASSERT_TRUE(lc.FillAllTable());
    // The second argument picks filter or resonator, the third picks dB. The resonator gives three
    // moduli curves in the order total, L, C.
    const auto res = LCPlotCurves(lc, false, false);
    ASSERT_EQ(res.size(), 3u);
    EXPECT_EQ(res[0].Name, "Z_LC(f)");
    EXPECT_EQ(res[1].Name, "Z_L(f)");
    EXPECT_EQ(res[2].Name, "Z_C(f)");
    EXPECT_EQ(res[2].TypeData, "Impedance");
    EXPECT_DOUBLE_EQ(res[1].Values[100], lc.Lf[100]);
    const auto il = LCPlotCurves(lc, true, true);
    ASSERT_EQ(il.size(), 1u);
    EXPECT_EQ(il[0].Name, "IL(f)");
    EXPECT_EQ(il[0].TypeData, "Insertion Loss");
    ASSERT_EQ(il[0].Values.size(), 500u);
    // The dB curve is 20·log10 of the insertion-loss modulus at each point.
    EXPECT_NEAR(il[0].Values[300], 20 * std::log10(ComplexAbs(lc.ILf[300])), 1e-9);
    EXPECT_EQ(LCYAxisTitle(true, true), "Insertion loss (dB)");
    EXPECT_EQ(LCYAxisTitle(true, false), "Insertion loss");
    EXPECT_EQ(LCYAxisTitle(false, true), "Impedance (dBohms)");
    EXPECT_EQ(LCYAxisTitle(false, false), "Impedance (Ohms)");
}

TEST(LCObject, ReportHoldsItsHeaderAndOneLinePerPoint) {
    struct Case {
        bool filter, dB;
        TypeResonateurLC reso;
        std::vector<std::string> header;
    };
    const std::vector<Case> cases = {
        {true, true, TypeResonateurLC::Series,
         {"File created: 14/12/2026 01:02:03", "|Insertion loss of LC filter: 3rd order - CLC",
          "|L1 = 1uH, C1= 100nF", "|Zsource = 50ohms, Zload= 75 ohms", "|Frequency(Hz)  IL(dB)  Phase(degree)  "}},
        {true, false, TypeResonateurLC::Series,
         {"File created: 14/12/2026 01:02:03", "|Insertion loss of LC filter: 3rd order - CLC",
          "|L1 = 1uH, C1= 100nF", "|Zsource = 50ohms, Zload= 75 ohms", "|Frequency(Hz)  IL()  Phase(degree)  "}},
        {false, false, TypeResonateurLC::Parallel,
         {"File created: 14/12/2026 01:02:03", "|Impedance of Parallel LC resonator: ",
          "|L1 = 1uH, C1= 100nF, R1 = 1000ohms", "|Frequency(Hz)  MagZ(Ohms)  Phase(degree)  "}},
        {false, true, TypeResonateurLC::TwoParallel,
         {"File created: 14/12/2026 01:02:03", "|Impedance of Two Parallel LC resonator: ",
          "|L1 = 1uH, C1= 100nF, R1 = 1000ohms", "|L2 = 1000nH, C2= 10nF, R2 = 1000ohms",
          "|Frequency(Hz)  MagZ(dBOhms)  Phase(degree)  "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header[1]);
        LCObject lc;
        lc.SetResoType(c.reso);
        lc.SetFiltreType(TypeFiltreLC::Ordre3_CLC);
        ASSERT_TRUE(lc.FillAllTable());
        // The strings are pasted into the header as given, so the trailing space in "75 " shows up
        // before "ohms". The unit column reads "IL()" without dB.
        const LCReportFields f{c.filter, c.dB, "14/12/2026 01:02:03", "3rd order - CLC", "1u", "100n", "1000",
                               "1000n", "10n", "50", "75 "};
        const std::string text = LCReportText(lc, f);
        // Lines are expected to end without carriage returns.
        EXPECT_EQ(text.find('\r'), std::string::npos);
        const std::vector<std::string> lines = SplitTextLines(text);
        // Exactly one data line per sweep point follows the header.
        ASSERT_EQ(lines.size(), c.header.size() + 500);
        for (std::size_t k = 0; k < c.header.size(); ++k) EXPECT_EQ(lines[k], c.header[k]);
        const std::vector<double> curve = LCPlotCurves(lc, c.filter, c.dB)[0].Values;
        // The first, middle and last points are checked.
        for (std::size_t i : {0u, 250u, 499u}) {
            const std::string& l = lines[c.header.size() + i];
            // Each data line holds frequency, curve value and phase, separated by tabs. The curve
            // value is whatever LCPlotCurves gives for the same filter and dB choice.
            ASSERT_EQ(FieldCount(l, "\t"), 3) << l;
            EXPECT_NEAR(ParseEngValue(NthField(l, "\t", 1)), lc.Freq[i], lc.Freq[i] * 1e-14);
            EXPECT_NEAR(ParseEngValue(NthField(l, "\t", 2)), curve[i], std::abs(curve[i]) * 1e-14);
            const complexe z = c.filter ? lc.ILf[i] : lc.Zf[i];
            // The phase is written in degrees, from atan2 of the plotted complex value.
            EXPECT_NEAR(ParseEngValue(NthField(l, "\t", 3)), std::atan2(z.Im, z.Re) * 180 / std::numbers::pi, 1e-9);
            // No tab follows the last field.
            EXPECT_NE(l.back(), '\t');
        }
    }
}

}  // namespace

// The plot ranges that follow the values: a frequency range that holds its
// resonances half a decade inside stays; otherwise it grows by whole decades.
TEST(LCObject, FrequencyRangeGrowsToHoldTheResonances) {
    const struct {
        double L1, C1, L2, C2;
        TypeResonateurLC kind;
        double lo, hi;  // from 1e4 .. 1e8
    } cases[] = {
        {1e-6, 1e-7, 1e-6, 1e-7, TypeResonateurLC::Series, 1e4, 1e8},          // 503 kHz
        {1e-8, 1e-12, 1e-6, 1e-7, TypeResonateurLC::Series, 1e4, 1e10},        // 1.59 GHz
        {1e-3, 1e-5, 1e-6, 1e-7, TypeResonateurLC::Parallel, 1e2, 1e8},        // 1.59 kHz
        {1e-6, 1e-7, 1e-9, 1e-12, TypeResonateurLC::Series, 1e4, 1e8},         // L2, C2 not used
        {1e-6, 1e-7, 1e-9, 1e-12, TypeResonateurLC::TwoParallel, 1e4, 1e11},   // 5.03 GHz
        {1e-6, 2.5e-8, 1e-6, 1e-7, TypeResonateurLC::Series, 1e4, 1e8},        // 1.007 MHz
        {1e-6, 1e-13, 1e-6, 1e-7, TypeResonateurLC::Series, 1e4, 1e10},        // 503 MHz
        {1e-9, 2.9e-11, 1e-6, 1e-7, TypeResonateurLC::Series, 1e4, 1e10},      // 935 MHz
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.L1);
        LCObject lc;
        // Fields are assigned directly, so no setter refusal or repair changes them.
        lc.L1 = c.L1, lc.C1 = c.C1, lc.L2 = c.L2, lc.C2 = c.C2;
        lc.StructResoLC = c.kind;
        // Only the TwoParallel case uses L2 and C2. The other types leave them out, as the fourth
        // row shows.
        const LCRange r = LCRangeWithResonances(lc, {1e4, 1e8});
        EXPECT_DOUBLE_EQ(r.lo, c.lo);
        EXPECT_DOUBLE_EQ(r.hi, c.hi);
    }
}

// The value range holds every value with a margin: decades on a logarithmic
// axis (zero and negative values left out), tens on a linear one.
TEST(LCObject, ValueRangeHoldsTheWholeCurve) {
    const struct {
        std::vector<double> values;
        bool log;
        double lo, hi;
    } cases[] = {
        {{0.1, 5, 628}, true, 0.01, 1e4},
        {{0, -3, 2.5, 40}, true, 1, 100},
        {{-20, 3, 56}, false, -30, 60},
        {{0, 119.5}, false, -10, 130},
        {{0, -1}, true, 0, 0},
        {{}, false, 0, 0},
    };
    // An empty list, or a log axis with no positive value, gives the range 0 to 0.
    for (const auto& c : cases) {
        const LCRange r = LCValueRange(c.values, c.log);
        EXPECT_DOUBLE_EQ(r.lo, c.lo);
        EXPECT_DOUBLE_EQ(r.hi, c.hi);
    }
}
