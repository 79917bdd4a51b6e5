// The FFT window's loading on hand-written print tables: sample and hold on the
// window's 0.1 ns step, the skip, the second signal, the placeholder file.
#include "spectrum/fft/fft_loading.h"
#include "spectrum/fft/fft_measurement.h"

#include "common/test_folder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A transient print table with rows every 1 ns: v(1) = the row number, v(2) = 10 times it.
std::string Table(int rows) {
    std::string t = "  test\n  Transient Analysis\n----\nIndex   time            v(1)            v(2)\n----\n";
    for (int i = 0; i < rows; ++i)
        t += std::to_string(i) + "\t" + std::to_string(i) + ".000000e-09\t" + std::to_string(i) + "\t" +
             std::to_string(10 * i) + "\t\n";
    return t;
}

TEST(FftLoading, SampleAndHoldOnTheStepFromTheSkipWithTheSecondSignal) {
    TestFolder folder("rudevi_fft_loading_");
    const std::string file = folder.Write("run.txt", Table(4));
    struct Case {
        std::string skip;
        int probes;
        bool coupler;
        std::vector<double> first;  // the first samples of points
        int count;
        bool second;
    };
    const Case cases[] = {
        // Row 0 at 0 s, then each later row ten times (the targets 0.1 .. 1.0 ns
        // take row 1, and so on); the last row of the file is taken once.
        {"0", 1, false, {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2}, 22, false},
        // From 2 ns: row 2, then the last row.
        {"2", 3, false, {2, 3, 0}, 2, true},
        {"2", 1, true, {2, 3, 0}, 2, true},
        {"not a number", 1, false, {0, 1}, 22, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skip);
        auto d = std::make_unique<FftData>();
        d->displayMode = modeFFT;
        const FftLoadOutcome out = LoadDataFromFile(*d, {file, c.skip, c.probes, c.coupler});
        EXPECT_TRUE(out.found);
        EXPECT_EQ(out.checkMemo, c.second);
        EXPECT_NEAR(d->pointNumber, c.count, 1);
        for (std::size_t i = 0; i < c.first.size(); ++i) EXPECT_EQ(d->points[i], c.first[i]) << i;
        EXPECT_EQ(d->points2[0], c.second ? 10 * c.first[0] : 0);
        EXPECT_EQ(d->fftSize, 256);  // the size for so few samples
    }
    // The placeholder and a missing file read nothing.
    auto d = std::make_unique<FftData>();
    for (const std::string& name : {folder.Write("example.txt", Table(4)), folder.Path() + "/none.txt"}) {
        const FftLoadOutcome out = LoadDataFromFile(*d, {name, "0", 1, false});
        EXPECT_FALSE(out.found);
        EXPECT_EQ(out.status, "File \"" + name + "\" not found...");
        EXPECT_EQ(d->pointNumber, 0);
    }
    EXPECT_EQ(ReadFileTimeStep(file), 1e-9);
    EXPECT_EQ(ReadFileTimeStep(folder.Path() + "/none.txt"), 1e-10);
}

// A file of a few rows spanning seconds would give some 3e10 targets on the
// 0.1 ns step: the resampling stops when the buffer is full, its last samples
// holding the last row.
TEST(FftLoading, AFewRowsSpanningSecondsFillTheBufferAndStop) {
    TestFolder folder("rudevi_fft_loading_");
    const std::string table = folder.Write(
        "long.txt",
        "  t\n  Transient Analysis\n----\nIndex   time            v(1)\n----\n0\t0\t1\t\n1\t1e-9\t2\t\n2\t3\t3\t\n3\t4\t4\t\n");
    const std::string tran = folder.Write("long.tran", "scope\n|t(s) v (V)\n0 1\n1e-9 2\n3 3\n4 4\n");
    ASSERT_LT(ReadTextFile(tran).size(), 60u);
    const struct {
        const char* what;
        std::function<void(FftData&)> load;
        std::function<const std::vector<double>&(const FftData&)> buffer;
        std::function<int(const FftData&)> count;
    } cases[] = {
        {"simulation, FFT mode",
         [&](FftData& d) {
             d.displayMode = modeFFT;
             LoadDataFromFile(d, {table, "0", 1, false});
         },
         [](const FftData& d) -> const std::vector<double>& { return d.points; },
         [](const FftData& d) { return d.pointNumber; }},
        {"measured waveform", [&](FftData& d) { ReadMeasurementFile(d, tran, mkTran); },
         [](const FftData& d) -> const std::vector<double>& { return d.points2; },
         [](const FftData& d) { return d.point2Number; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto d = std::make_unique<FftData>();
        c.load(*d);
        ASSERT_EQ(c.count(*d), FftSampleLast);
        EXPECT_EQ(c.buffer(*d)[0], 1);
        EXPECT_EQ(c.buffer(*d)[5], 2);
        EXPECT_EQ(c.buffer(*d)[FftSampleLast - 1], 3);
        EXPECT_NEAR(d->lastSampleTime, FftSampleLast * 1e-10, 1e-12);
    }
}

}  // namespace
