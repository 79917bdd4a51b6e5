// The measured side of black-box modelling: files read into S and Z, the
// conversions between them, the files refused, and the thinning of the points.
#include "sparam/blackbox/blackbox_input.h"

#include "common/test_folder.h"
#include "sparam/touchstone/touchstone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

struct ReadCase {
    const char* name;
    const char* text;
    int ports, points;
    int k, point;                 // the point checked
    double freq, sMag, zMag, zPhase;  // its frequency, |S|, |Z| and arg Z (degrees)
};

const ReadCase ReadCases[] = {
    // S = 1/3 is 100 ohms, S = 0 is 50 ohms; units and words in any case.
    {"a.s1p", "! c\n# mhz s ma r 50\n1 0.333333333333333 0\n2 0 0\n", 1, 2, 1, 1, 1e6, 1.0 / 3, 100, 0},
    {"b.s1p", "# kHz S dB\n5 -6.020599913279624 0\n", 1, 1, 1, 1, 5e3, 0.5, 150, 0},
    {"c.s1p", "#Hz S RI\n7 0 0.6\n", 1, 1, 1, 1, 7, 0.6, 50, 2 * std::atan(0.6) * 180 / 3.14159265358979323846},
    // Z data normalised to R: 2 x 75 = 150 ohms, S = 75 / 225 on R.
    {"d.s1p", "# GHZ Z MA R 75\n1 2 0\n", 1, 1, 1, 1, 1e9, 1.0 / 3, 150, 0},
    // A two-port Z file [[100, 20], [30, 60]] in the pair order 11, 21, 12, 22:
    // parameter 2 is Z21 = 30, parameter 3 is Z12 = 20.
    {"e.s2p", "# HZ Z RI R 50\n10 2 0 0.6 0 0.4 0 1.2 0\n", 2, 1, 2, 1, 10, -1, 30, 0},
    {"f.s2p", "# HZ Z RI R 50\n10 2 0 0.6 0 0.4 0 1.2 0\n", 2, 1, 3, 1, 10, -1, 20, 0},
    // S is on the file's R: 0.2 on 75 ohms is 75 x 1.2 / 0.8 = 112.5 ohms.
    {"g.s1p", "# HZ S RI R 75\n1 0.2 0\n", 1, 1, 1, 1, 1, 0.2, 112.5, 0},
    {"h.s2p", "# HZ S RI R 25\n1 0.2 0 0 0 0 0 0.2 0\n", 2, 1, 4, 1, 1, 0.2, 37.5, 0},
};

TEST(BlackBoxInput, ReadsOneAndTwoPortsIntoSAndZ) {
    TestFolder dir("bbin");
    for (const ReadCase& c : ReadCases) {
        SCOPED_TRACE(c.name);
        const BlackBoxMeasurement m = ReadTouchstoneMeas(dir.Write(c.name, c.text));
        ASSERT_EQ(m.Ports, c.ports);
        ASSERT_EQ(m.Points, c.points);
        ASSERT_EQ(static_cast<int>(m.S.size()), c.ports * c.ports);
        const SType& s = m.S[c.k - 1][c.point - 1];
        const SType& z = m.Z[c.k - 1][c.point - 1];
        EXPECT_DOUBLE_EQ(s.freq, c.freq);
        EXPECT_DOUBLE_EQ(z.freq, c.freq);
        if (c.sMag >= 0) {
            EXPECT_NEAR(s.mag, c.sMag, 1e-12);
        }
        EXPECT_NEAR(z.mag, c.zMag, 1e-9);
        EXPECT_NEAR(z.phase, c.zPhase, 1e-9);
    }
}

TEST(BlackBoxInput, TwoPortConversionsRoundTripInFileOrder) {
    TestFolder dir("bbin");
    const BlackBoxMeasurement m = ReadTouchstoneMeas(dir.Write("x.s2p", "# HZ Z RI R 50\n10 2 0.2 0.6 -0.1 0.4 0.3 1.2 0\n"));
    const BlackBoxParams z = ConvertBlackBox(m.S, 2, 'Z');
    const BlackBoxParams s = ConvertBlackBox(m.Z, 2, 'S');
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(z[k][0].mag, m.Z[k][0].mag, 1e-9);
        EXPECT_NEAR(z[k][0].phase, m.Z[k][0].phase, 1e-9);
        EXPECT_NEAR(s[k][0].mag, m.S[k][0].mag, 1e-12);
    }
}

std::string Points(int n) {
    std::string t = "# HZ S RI R 50\n";
    for (int i = 1; i <= n; ++i) t += std::to_string(i) + " 0.333333333333333 0\n";
    return t;
}

TEST(BlackBoxInput, ReadsUpTo10010PointsBeyondTheSetLimit) {
    TestFolder dir("bbin");
    const BlackBoxMeasurement m = ReadTouchstoneMeas(dir.Write("big.s1p", Points(BlackBoxMaxPoints)));
    ASSERT_EQ(m.Points, 10010);
    // Both slices of the conversion are filled.
    EXPECT_NEAR(m.Z[0][5000].mag, 100, 1e-9);
    EXPECT_NEAR(m.Z[0][10009].mag, 100, 1e-9);
    EXPECT_DOUBLE_EQ(m.Z[0][10009].freq, 10010);
}

TEST(BlackBoxInput, RefusesOtherPortCountsAndTooManyPoints) {
    TestFolder dir("bbin");
    const struct {
        const char* name;
        std::string text;
        const char* message;
    } cases[] = {
        {"three.s3p", "1" + std::string(18, ' ') + "\n", BlackBoxPortsMessage},
        {"four.s4p", "1 0 0\n", BlackBoxPortsMessage},
        {"huge.s1p", Points(BlackBoxMaxPoints + 1), BlackBoxPointsMessage},
        {"ykind.s1p", "# HZ Y MA\n1 1 0\n", TouchstoneParameterMessage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ReadTouchstoneMeas(dir.Write(c.name, c.text));
            ADD_FAILURE() << "read";
        } catch (const TouchstoneError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

std::vector<SType> Magnitudes(const std::vector<double>& mags) {
    std::vector<SType> z;
    for (std::size_t i = 0; i < mags.size(); ++i) z.push_back({1e6 * static_cast<double>(i + 1), mags[i], 0});
    return z;
}

TEST(BlackBoxInput, ThinningKeepsTheEndsOfEachRun) {
    const struct {
        std::vector<double> mags;
        double t;
        std::vector<double> keptFreqMHz;
    } cases[] = {
        {{10, 10, 10, 10, 10}, 0.5, {1, 5}},
        // A jump starts a new run; a run of one point gives that point once.
        {{10, 10, 10, 100, 100, 100}, 0.5, {1, 3, 4, 6}},
        {{10, 10, 10, 100}, 0.5, {1, 3, 4}},
        // A steady slope stays one run; a change of slope ends it.
        {{10, 11, 12, 13, 13, 13}, 0.5, {1, 4, 5, 6}},
        {{5}, 0.5, {1}},
    };
    for (const auto& c : cases) {
        std::vector<double> kept;
        for (const SType& p : PreconditionMeas(Magnitudes(c.mags), c.t)) kept.push_back(p.freq / 1e6);
        EXPECT_EQ(kept, c.keptFreqMHz);
    }
}

}  // namespace

namespace {

TEST(BlackBoxInput, CurveNamesAndValues) {
    EXPECT_EQ(MakeCurveName("S21", "Mag (dB)", true), "Z21 Mag (dB)");
    EXPECT_EQ(MakeCurveName("S11", "Mag (linear)", false), "S11 Mag (linear)");
    const std::vector<SType> meas = {{1e6, 100, 10}, {2e6, 0.1, -90}};
    const std::vector<SType> fit = {{1e6, 110, 12}, {2e6, 0.1, -80}};
    const struct {
        int kind;
        std::vector<double> y;
    } cases[] = {{0, {110, 0.1}}, {1, {20 * std::log10(110 + 1e-9), 20 * std::log10(0.1 + 1e-9)}},
                 {4, {12, -80}}, {6, {10, 0}}, {7, {2, 10}}};
    for (const auto& c : cases) {
        const std::vector<Point2DType> pts = BlackBoxCurvePoints(fit, meas, c.kind);
        ASSERT_EQ(pts.size(), 2u);
        EXPECT_DOUBLE_EQ(pts[1].x, 2e6);
        for (std::size_t i = 0; i < 2; ++i) EXPECT_NEAR(pts[i].y, c.y[i], 1e-9) << c.kind;
    }
}

}  // namespace
