// The FFT window's measurement files, the eight kinds on small files written here,
// with 1 MHz bins.
#include "spectrum/fft/fft_measurement.h"

#include "common/test_folder.h"
#include "util/errors.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

struct Case {
    const char* what;
    int kind;
    std::string text;
    std::map<int, double> plane1;  // bins that hold a value, with it
    int measureNumber;
};

std::unique_ptr<FftData> MhzBins() {
    auto d = std::make_unique<FftData>();
    d->freqBase = 1.0;
    return d;
}

TEST(MeasurementFile, EveryKindFillsTheMeasurementPlane) {
    TestFolder folder("rudevi_fft_meas_");
    const Case cases[] = {
        {"tab: larger value per bin", mkTab, "title\nunit\nF\tA\n1e6\t40\n2e6\t50\n2.4e6\t45\n", {{1, 40}, {2, 50}}, 2},
        {"z: larger value per bin", mkZ, "h1\nh2\nh3\n1e6 100\n1.2e6 150\n0.9e6 120\n5e6 20\nlonely\n",
         {{1, 150}, {5, 20}}, 5},
        {"s: magnitude of re, im after four header lines", mkS, "h1\nh2\nh3\nF Re Im\n2e6 0.3 0.4\n3e6 x 1\n",
         {{2, 0.5}}, 1},
        {"s50: |Z| of the reflection", mkS50, "h1\nh2\nh3\n3e6 0 0\n4e6 0.2 0\n", {{3, 50}, {4, 75}}, 2},
        // Option words in lower case, blank lines and comments before and among
        // the rows; RI pairs are real and imaginary parts.
        {"s1p: lower-case RI", mkS1p, "! measured\n\n# mhz s ri r 50\n\n1 0.3 0.4\n\n2 0.6 0.8 ! note\n",
         {{1, 0.5}, {2, 1.0}}, 2},
        // No unit on the option line: GHz.
        {"s1p: default unit", mkS1p, "# s ma r 50\n0.001 0.25 45\n0.003 0.5 -30\n", {{1, 0.25}, {3, 0.5}}, 3},
        {"s1p: no option line", mkS1p, "0.004 0.5 10\n", {}, 0},
        // Of rows in one bin the nearest to its centre stays, whatever their order.
        {"s2p: dB, nearest row", mkS2p, "# MHz S DB R 50\n2.3 -20 0 1 0 1 0 0 0\n2.1 -6.0206 0 1 0 1 0 0 0\n"
                                        "1.6 0 0 1 0 1 0 0 0\n1.4 -40 0\n",
         {{1, 0.01}, {2, 0.5}}, 1},
        {"any other file", mkAny, "1e6 5\n", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto d = MhzBins();
        d->energy[1][7] = 99;  // cleared by every reading
        const MeasurementOutcome out = ReadMeasurementFile(*d, folder.Write("m.dat", c.text), c.kind);
        EXPECT_EQ(out.openingStatus, "Measurement : opening " + folder.Path() + "/m.dat...");
        EXPECT_TRUE(out.checkMeasure);
        EXPECT_EQ(d->activePlane, 1);
        EXPECT_EQ(d->measureNumber, c.measureNumber);
        for (int k = 0; k <= FftBinLast; ++k) {
            const auto it = c.plane1.find(k);
            if (it == c.plane1.end()) {
                ASSERT_EQ(d->energy[1][k], NoBinValue) << k;
            } else {
                EXPECT_NEAR(d->energy[1][k], it->second, 1e-4) << k;
            }
        }
    }
}

TEST(MeasurementFile, OptionLineWordsInAnyCaseAndOrder) {
    struct Options {
        const char* line;
        double factor;
        TouchstoneOptions::Format format;
        char parameter;
        double reference;
    };
    const Options cases[] = {
        {"#", 1e9, TouchstoneOptions::MA, 'S', 50},
        {"# hz z db r 75", 1, TouchstoneOptions::DB, 'Z', 75},
        {"# khz", 1e3, TouchstoneOptions::MA, 'S', 50},
        {"#RI S MHz", 1e6, TouchstoneOptions::RI, 'S', 50},
        {"# GHZ Y Ma R 25", 1e9, TouchstoneOptions::MA, 'Y', 25},
    };
    for (const Options& c : cases) {
        const TouchstoneOptions o = ReadTouchstoneOptions(c.line);
        EXPECT_EQ(o.freqFactor, c.factor) << c.line;
        EXPECT_EQ(o.format, c.format) << c.line;
        EXPECT_EQ(o.parameter, c.parameter) << c.line;
        EXPECT_EQ(o.reference, c.reference) << c.line;
    }
}

TEST(MeasurementFile, TabSecondColumnWaveformAndMissingFile) {
    TestFolder folder("rudevi_fft_meas_");
    auto d = MhzBins();
    MeasurementOutcome out =
        ReadMeasurementFile(*d, folder.Write("two.tab", "a\nb\nF\tA\tB\n1e6\t40\t30\n1.2e6\t45\t20\n"), mkTab);
    EXPECT_TRUE(out.checkMemo);
    EXPECT_EQ(d->energy[1][1], 45);
    EXPECT_EQ(d->energy[2][1], 30);
    EXPECT_TRUE(d->planeLinearY[1]);
    EXPECT_TRUE(d->planeLinearY[2]);

    // A waveform resampled on 0.1 ns: each target time takes the first row at or
    // after it.
    out = ReadMeasurementFile(*d, folder.Write("w.tran", "scope\n|t(ns) v (V)\n0 1\n0.25 2\n0.35 3\n"), mkTran);
    EXPECT_FALSE(d->planeLinearY[1]);
    EXPECT_EQ(d->point2Number, 4);
    EXPECT_EQ(d->measureNumber, 4);
    EXPECT_EQ((std::vector<double>(d->points2.begin(), d->points2.begin() + 5)), (std::vector<double>{1, 2, 2, 3, 0}));
    EXPECT_NEAR(d->lastSampleTime, 0.4e-9, 1e-15);

    // Times ending in 's' and voltages in 'V' give the same samples.
    const std::vector<double> plain(d->points2.begin(), d->points2.begin() + d->point2Number);
    ReadMeasurementFile(*d, folder.Write("u.tran", "scope\n|t(ns) v (V)\n0s 1V\n0.25s 2V\n0.35s 3V\n"), mkTran);
    EXPECT_EQ(std::vector<double>(d->points2.begin(), d->points2.begin() + d->point2Number), plain);

    d->energy[1][3] = 5;
    EXPECT_THROW(ReadMeasurementFile(*d, folder.Path() + "/none.z", mkZ), InOutError);
    EXPECT_EQ(d->energy[1][3], NoBinValue);
}

// A waveform file that gives no sample is refused with the reader's message;
// nothing of it is left to draw.
TEST(MeasurementFile, AWaveformWithoutSamplesIsRefusedWithItsMessage) {
    TestFolder folder("rudevi_fft_meas_");
    const struct {
        const char* what;
        const char* text;
        const char* message;
    } cases[] = {
        {"no header", "0 1\n1 2\n", "Invalid .tran file ! Verify its syntax."},
        {"one row", "|t(ns) v (V)\n0 1\n", "No enough points in the input file to compute the FFT."},
        {"every time before 0", "|t(ns) v (V)\n-2 1\n-1 2\n", "No enough points in the input file to compute the FFT."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto d = MhzBins();
        ReadMeasurementFile(*d, folder.Write("ok.tran", "|t(ns) v (V)\n0 1\n1 2\n"), mkTran);
        ASSERT_GT(d->point2Number, 0);
        try {
            ReadMeasurementFile(*d, folder.Write("w.tran", c.text), mkTran);
            ADD_FAILURE() << "accepted";
        } catch (const MeasurementFileError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_EQ(d->point2Number, 0);
    }
}

}  // namespace
