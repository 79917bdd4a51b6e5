// The FFT window's loading on hand-written print tables: sample and hold on the
// window's 0.1 ns step, the skip, the second signal, the placeholder file.
#include "spectrum/fft/fft_loading.h"

#include "common/test_folder.h"

#include <gtest/gtest.h>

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

}  // namespace
