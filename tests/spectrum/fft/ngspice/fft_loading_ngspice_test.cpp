// The FFT window's loading on tables that ngspice writes during the test: a
// transient sine resampled and transformed, and the impedance of 1 kohm in
// series with 1 nF from an AC run.
#include "common/ngspice_run.h"
#include "common/test_folder.h"

#include "spectrum/fft/fft_loading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace {

class FftLoadingNgspice : public ::testing::Test {
protected:
    void SetUp() override {
        if (!FileExists(Ngspice)) GTEST_SKIP() << "ngspice is not installed: the real simulator runs are skipped";
    }
    // Runs ngspice on the circuit, printing `vectors` into `file`; returns its log.
    std::string Run(const std::string& circuit, const std::string& vectors, const std::string& file) {
        folder.Write("run.cir", "fft window test\n" + circuit + ".control\nrun\nset nobreak\nset width=512\nprint " +
                                    vectors + " > " + file + "\n.endc\n.end\n");
        return RunNgspiceBatch(folder.Path(), "run.cir");
    }
    TestFolder folder{"rudevi_fft_ngspice_", false};
};

// 97.65625 MHz falls on bin 10 of a 1024-point transform at 0.1 ns. 140 ns with
// 10 ns skipped give 1300 samples, so the loading picks 1024 points.
TEST_F(FftLoadingNgspice, TransientSineIsResampledFromTheSkipAndTransformed) {
    const std::string log =
        Run("V1 1 0 SIN(0 0.5 97.65625MEG)\nR1 1 0 1k\n.tran 10p 140n 0 10p\n", "V(1)", "tr.txt");
    const std::string file = folder.Path() + "/tr.txt";
    const SimResult table = ReadNgspiceTable(file);
    ASSERT_GT(table.NbPt(), 1000) << log;

    auto d = std::make_unique<FftData>();
    d->displayMode = modeFFT;
    d->comboWindow = 2;
    const FftLoadOutcome out = LoadDataFromFile(*d, {file, "10.0", 1, false});
    ASSERT_TRUE(out.found);
    EXPECT_NEAR(d->pointNumber, 1300, 2);
    EXPECT_EQ(out.status, "Stored " + std::to_string(d->pointNumber) + " points from \"" + file + "\"");
    EXPECT_EQ(out.envelopName, "Simu. tr.txt");
    EXPECT_EQ(d->fftSize, 1024);
    EXPECT_DOUBLE_EQ(d->freqBase, 9.765625);
    // The first sample is the first row at or after 10 ns.
    std::size_t first = 0;
    while (table.Time[first] < 10e-9) ++first;
    EXPECT_EQ(d->points[0], table.Signals[0].Values[first]);
    ComputeFFT(*d, 1, 0);
    EXPECT_NEAR(d->energy[0][10], 0.5, 0.005);
    EXPECT_LT(d->energy[0][20], 0.01);

    // The file's own step, from its time column: at most the 10 ps asked for.
    const double step = ReadFileTimeStep(file);
    EXPECT_GT(step, 0);
    EXPECT_LE(step, 10.001e-12);
    d->displayMode = modeVofT;
    LoadDataFromFile(*d, {file, "10.0", 1, false});
    EXPECT_EQ(d->dTime, step);
    EXPECT_EQ(d->pointsTemp[0], table.Signals[0].Values[0]);  // from 0 s in the waveform mode
}

TEST_F(FftLoadingNgspice, ImpedanceOfResistorInSeriesWithCapacitor) {
    const std::string log = Run("VZ 1 0 DC 0 AC 1 0\nR1 1 2 1k\nC1 2 0 1n\n.ac dec 10 1k 10MEG\n",
                                "mag(V(1)/I(VZ))", "z.txt");
    const std::string file = folder.Path() + "/z.txt";
    const AcCurves z = ReadAcCurves(file);
    ASSERT_EQ(z.freq.size(), 41u) << log;
    EXPECT_NEAR(z.freq.front(), 1e3, 1e-6);
    EXPECT_NEAR(z.first.front(), 1 / (2 * std::numbers::pi * 1e3 * 1e-9), 0.01 * 159155);
    EXPECT_NEAR(z.freq.back(), 1e7, 1e-3);
    EXPECT_NEAR(z.first.back(), 1000, 10);

    // In the window's plane with its default step of 1.22 MHz: 10 MHz is bin 8.
    auto d = std::make_unique<FftData>();
    d->freqBase = 1.220703125;
    d->displayMode = modeZ;
    const FftLoadOutcome out = LoadDataFromFile(*d, {file, "10.0", 1, false});
    ASSERT_TRUE(out.found);
    EXPECT_NEAR(d->energy[0][8], 1000, 10);
    EXPECT_EQ(d->pointNumber, 8);
    EXPECT_EQ(d->energy[0][9], NoBinValue);
}

}  // namespace
