// The dedicated generators on small cases: triangle corners, PRBS bits and the
// samples after the last whole bit, the multi-level modulating signals, the
// two-valued square SSFM, random-height pulses and the chirp's restart.
#include "spectrum/generators/pwl_generators.h"

#include "util/errors.h"
#include "util/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

std::vector<double> Values(const PwlSignal& s) {
    std::vector<double> v;
    for (int k = 0; k <= s.SampleCount; ++k) v.push_back(s.Points[static_cast<std::size_t>(k)].y);
    return v;
}

TEST(PwlGenerators, TriangleAndHersheyKiss) {
    GeneratorFields f;  // A = 1, O = 0, 100 MHz, 1 ns steps
    PwlSignal s;
    s.SampleCount = 20;
    TrianglePoints(f, s);
    const std::vector<double> tri = Values(s);
    const struct {
        int k;
        double y;
    } corners[] = {{0, -1}, {3, 0.2}, {5, 1}, {8, -0.2}, {10, -1}, {15, 1}, {20, -1}};
    for (const auto& c : corners) EXPECT_NEAR(tri[static_cast<std::size_t>(c.k)], c.y, 1e-12) << c.k;
    EXPECT_DOUBLE_EQ(s.Points[5].x, 5e-9);
    f.T = "2";  // offset
    HersheyKissPoints(f, s);
    for (const auto& c : corners)
        EXPECT_NEAR(s.Points[static_cast<std::size_t>(c.k)].y, 2 + c.y * c.y * c.y, 1e-12) << c.k;
}

TEST(PwlGenerators, BitStreamFromPatternAndRandomBits) {
    SetRandomSeed(7);
    GeneratorFields f;  // 1000 samples of 1 ns at 100 Mbit/s: 100 bits of 10 samples
    f.Equation = "01101010";
    f.T = "-1";
    f.Ampl = "2";
    GeneratorState st;
    PrepareBitStream(f, st);
    ASSERT_EQ(st.BitCount, 100);
    PwlSignal s;
    s.SampleCount = 1000;
    BitStreamPoints(f, st, s);
    const std::vector<double> v = Values(s);
    for (int bit = 1; bit <= 8; ++bit)
        for (int k = (bit - 1) * 10; k < bit * 10; ++k)
            EXPECT_EQ(v[static_cast<std::size_t>(k)], f.Equation[static_cast<std::size_t>(bit - 1)] == '1' ? 2 : -1) << k;
    for (double y : v) EXPECT_TRUE(y == 2 || y == -1);
    // A pattern with another character is ignored whole.
    f.Equation = "0110 1010";
    int ones = 0;
    for (int round = 0; round < 20; ++round) {
        PrepareBitStream(f, st);
        ones += st.BitTable[2] + st.BitTable[3] + st.BitTable[5];
    }
    EXPECT_GT(ones, 10);
    EXPECT_LT(ones, 50);
    // No bit (frequency 0): the samples per bit are out of range.
    f.Freq = "0";
    EXPECT_THROW(BitStreamPoints(f, st, s), RangeError);
}

TEST(PwlGenerators, SamplesAfterTheLastWholeBitHoldTheLastBit) {
    // 10 samples of 1 ns at 300 Mbit/s: 3 bits of 3 samples, then samples 9 and 10.
    GeneratorFields f;
    f.Sample = "10";
    f.Freq = "300";
    f.T = "-1";
    f.Ampl = "2";
    GeneratorState st;
    PwlSignal s;
    s.SampleCount = 10;
    for (const char* pattern : {"000", "101"}) {
        f.Equation = pattern;
        PrepareBitStream(f, st);
        BitStreamPoints(f, st, s);
    }
    EXPECT_EQ(Values(s), (std::vector<double>{2, 2, 2, -1, -1, -1, 2, 2, 2, 2, 2}));
}

TEST(PwlGenerators, ModulatingLevels) {
    SetRandomSeed(3);
    GeneratorFields f;  // 1 MHz modulating frequency
    GeneratorState st;
    const struct {
        int modulant;
        std::set<double> levels;
    } cases[] = {{4, {-1, 1}}, {6, {-1, -0.5, 0, 0.5, 1}}};
    for (const auto& c : cases) {
        f.Modulant = c.modulant;
        std::set<double> seen;
        for (int i = 0; i < 400; ++i) {
            const double v = EvalModulantSSFM(i * 0.5e-6, f, st);
            seen.insert(v);
            // One level per modulating period.
            if (i % 2 == 1) {
                EXPECT_EQ(v, EvalModulantSSFM((i - 0.5) * 0.5e-6, f, st));
            }
        }
        EXPECT_EQ(seen, c.levels) << c.modulant;
    }
    f.Modulant = 5;
    for (int i = 0; i < 50; ++i) EXPECT_LE(std::fabs(EvalModulantSSFM(i * 1e-6, f, st)), 1.0);
    f.Modulant = 2;  // square: +1 in odd half periods
    EXPECT_EQ(EvalModulantSSFM(0.25e-6, f, st), 1);
    EXPECT_EQ(EvalModulantSSFM(0.75e-6, f, st), -1);
    f.Modulant = 9;
    EXPECT_EQ(EvalModulantSSFM(0.3e-6, f, st), 0);
}

TEST(PwlGenerators, SquareSsfmTakesTwoValues) {
    GeneratorFields f;
    f.T = "0.5";
    f.Porteuse = 1;
    f.Modulant = 1;
    f.ModIndex = "3";
    GeneratorState st;
    PwlSignal s;
    s.SampleCount = 2000;
    SSFMPoints(f, st, s);
    const std::vector<double> v = Values(s);
    EXPECT_EQ(std::set<double>(v.begin(), v.end()), (std::set<double>{-0.5, 1.5}));
}

TEST(PwlGenerators, RandomHeightPulsesOncePerPeriod) {
    SetRandomSeed(11);
    GeneratorFields f;  // 100 MHz: a period of 10 ns
    f.Step = "0.05";
    PwlSignal s;
    s.SampleCount = 2000;  // 10 periods
    RandomImpulsePoints(f, s);
    std::set<double> peaks;
    for (int p = 0; p < 10; ++p) {
        const auto at = [&](int k) { return s.Points[static_cast<std::size_t>(p * 200 + k)].y; };
        peaks.insert(at(9));               // 0.45 ns after the period's start
        EXPECT_NEAR(at(4), at(9) * 4 / 9, 1e-12);  // the rise
        EXPECT_EQ(at(100), 0);             // back at the offset
    }
    for (double h : peaks) EXPECT_TRUE(std::fabs(h - 0.00342) < 1e-12 || std::fabs(h - 0.01175) < 1e-12) << h;
}

TEST(PwlGenerators, ChirpRestartsEveryDuration) {
    GeneratorFields f;  // 100 MHz start, rate 100 Hz/us over 0.1 us
    f.FMod = "100";
    f.ModIndex = "0.1";
    f.T = "0.25";
    PwlSignal s;
    s.SampleCount = 300;
    LinearChirpPoints(f, s);
    EXPECT_DOUBLE_EQ(s.Points[0].y, 0.25);
    for (int k : {5, 37, 64}) EXPECT_NEAR(s.Points[static_cast<std::size_t>(k + 100)].y, s.Points[static_cast<std::size_t>(k)].y, 1e-9) << k;
}

TEST(PwlGenerators, IntegerFields) {
    EXPECT_EQ(IntegerFieldValue("00"), 0);
    EXPECT_EQ(IntegerFieldValue("60000"), 60000);
    for (const char* bad : {"1e3", "100.5", "", "99999999999"}) EXPECT_THROW(IntegerFieldValue(bad), ConversionError) << bad;
}

}  // namespace
