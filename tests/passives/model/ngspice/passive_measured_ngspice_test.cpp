// Measurement-like files nobody typed: ngspice's S-parameter analysis of an
// exported model in series between two ports, written as a .s2p file, read by
// the program's Touchstone reader and turned into the series impedance; the
// resonances found on it are the ones found on the model's own curve.
#include "common/ngspice_run.h"
#include "common/test_folder.h"
#include "passives/model/passive_export.h"
#include "passives/passive_values.h"

#include "sparam/touchstone/touchstone.h"
#include "util/file_io.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Five decades at 200 points each give 1000 steps and so 1001 points. This matches `.sp dec 200
// 1e5 1e10`, so the file's grid and the model's grid match point by point.
constexpr int Points = 1001;  // 200 a decade from 100 kHz to 10 GHz

// The device under test: a multi-resonant model with two secondary cells (the inductor gets its
// own primary and first-cell values), computed on the shared grid. The grid must be filled before
// LaunchCalculModele.
std::unique_ptr<Passive> Model(ComposantType kind) {
    auto p = CreatePassive(false);
    DistinctValues(*p);
    p->CompoType = kind;
    p->ModelCompoType = ModeleComposantType::MultiResonant;
    p->NbCellSecond = 2;
    if (kind == ComposantType::Inductor) {
        p->C0 = 1e-12, p->L0 = 1e-6, p->Rp0 = 1e5;
        p->C_n[1] = 1e-13, p->L_n[1] = 1e-7, p->Rp_n[1] = 1e5;
    }
    p->Name = "DUT";
    p->NbFreq = Points;
    p->FillFreqVector(1e5, 1e10, false);
    EXPECT_TRUE(p->LaunchCalculModele(1, Points));
    return p;
}

// The same search for both curves: the modulus of the measurement, smoothing over 9 points, then
// the primary and secondary resonances. Meas_loaded is set first so the measured fields are used.
void Analyse(Passive& p) {
    p.Meas_loaded = true;
    p.ComputeZModule("Meas", 2);
    ASSERT_TRUE(p.SmoothMeasResults(9));
    ASSERT_TRUE(p.FindResoAntiRes(false));
}

TEST(PassiveMeasuredNgspice, ResonancesOfASeriesThroughMeasurement) {
    if (!FileExists("/usr/bin/ngspice")) GTEST_SKIP() << "ngspice is not installed";
    for (ComposantType kind : {ComposantType::CeramicCapa, ComposantType::Inductor}) {
        auto model = Model(kind);
        TestFolder folder("rudevi_passive_s2p_", false);
        ASSERT_TRUE(SaveModelInLibFile(*model, JoinPath(folder.Path(), "dut.lib"), false));
        // Two 50 Ω ports with the model in series between them. Rbase is set to 50 for wrs2p.
        WriteTextFileAtomic(JoinPath(folder.Path(), "sp.cir"),
                            "* series-through measurement\n.include dut.lib\n"
                            "V1 p1 0 dc 0 ac 1 portnum 1 z0 50\nV2 p2 0 dc 0 ac 0 portnum 2 z0 50\n"
                            "X1 p1 p2 DUT\n.sp dec 200 1e5 1e10\n"
                            ".control\nrun\nlet Rbase = 50\nwrs2p meas.s2p\n.endc\n.end\n");
        const std::string log = RunNgspiceBatch(folder.Path(), "sp.cir");
        const std::string file = JoinPath(folder.Path(), "meas.s2p");
        ASSERT_TRUE(FileExists(file)) << log;
        const TouchstoneData data = ReadTouchstone(file, 2);
        ASSERT_EQ(data.Values.PointCount(), Points) << log;

        // The measurement: Z = 2 R (1 - S21) / S21 on the file's grid.
        auto measured = CreatePassive(false);
        measured->CompoType = kind;
        measured->NbFreq = Points;
        // Freq and Zmes are 1-based, from 1 to Points.
        for (int i = 1; i <= Points; ++i) {
            measured->Freq[i] = data.Values.At(3, i).freq;
            const complexe s21 = ComplexOfPoint(data.Values.At(3, i));
            // Z = 2·50·(1 − S21)/S21. For example, S21 = 0.5 gives 100·0.5/0.5 = 100 Ω.
            measured->Zmes[i] = ComplexScale(ComplexDiv(ComplexSub(MakeComplex(1, 0), s21), s21), 100);
            EXPECT_NEAR(measured->Freq[i], model->Freq[i], 1e-5 * model->Freq[i]);
        }
        measured->ComputePulsation();
        // FindPrimaryResonance fails while Simu_Loaded is false, so it is set even for the object
        // built from the file.
        measured->Simu_Loaded = true;
        Analyse(*measured);
        // The model's own curve is copied into Zmes, so Analyse reads the same fields on both
        // objects.
        for (int i = 1; i <= Points; ++i) model->Zmes[i] = model->Zsimu[i];
        Analyse(*model);

        EXPECT_NEAR(measured->Fres0, model->Fres0, 5e-3 * model->Fres0);
        // The cell counts must match before the loop, so every index k is valid in both objects.
        ASSERT_EQ(measured->NbCellSecond, model->NbCellSecond);
        ASSERT_GE(model->NbCellSecond, 1);
        for (int k = 1; k <= model->NbCellSecond; ++k) {
            EXPECT_NEAR(measured->Fres_n[k], model->Fres_n[k], 1e-2 * model->Fres_n[k]) << k;
            EXPECT_NEAR(measured->Fanti_res_n[k], model->Fanti_res_n[k], 1e-2 * model->Fanti_res_n[k]) << k;
        }
    }
}

}  // namespace
