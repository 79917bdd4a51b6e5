// The parametric sweeps: their counts and steps, the table file they write
// (read back as numbers) and the average and maximum kept for the plot.
#include "radiated/immunity/ri_sweep.h"
#include "../ri_fixture.h"
#include "util/clock.h"
#include "common/test_folder.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>

namespace {

// The count of intervals is span / step rounded half to even, and the step is then recomputed as
// span / intervals. For example, 0 to 350 by 100 gives 3.5, rounded to 4 intervals of 87.5 and 5
// values, and 0 to 250 by 100 gives 2.5, rounded to 2 intervals of 125. A zero step or a zero span
// gives a single value.
TEST(RISweepCounts, AngleSweepsRoundHalvesToEvenAndStepTowardsTheStop) {
    struct Case {
        double a, b, s;
        int count;
        double step;
    };
    const Case cases[] = {
        {0, 360, 90, 5, 90},    {0, 350, 100, 5, 87.5}, {0, 250, 100, 3, 125}, {0, 10, 30, 1, 0},
        {45, 45, 10, 1, 0},     {10, 90, 0, 1, 0},
        // A reverse sweep runs down to its stop instead of up past it.
        {90, 0, 30, 4, -30},    {90, 10, 40, 3, -40},
    };
    for (const Case& c : cases) {
        RISweep sw;
        ASSERT_TRUE(AngleSweep(c.a, c.b, c.s, sw)) << c.a << " " << c.b << " " << c.s;
        EXPECT_EQ(sw.count, c.count) << c.a << " " << c.b << " " << c.s;
        if (c.count > 1) {
            EXPECT_DOUBLE_EQ(sw.step, c.step) << c.a << " " << c.b << " " << c.s;
            // Value is indexed from 1, and because the step is recomputed the last value lands
            // exactly on the stop.
            EXPECT_DOUBLE_EQ(sw.Value(sw.count), c.b);
        }
    }
    RISweep sw;
    EXPECT_FALSE(AngleSweep(0, 360, 0.1, sw));    // 3601 values
    EXPECT_FALSE(AngleSweep(0, 360, 1e-300, sw));  // would overflow the count
    // 0 to 3498 by 1 gives 3499 values, the largest count accepted.
    EXPECT_TRUE(AngleSweep(0, 3498, 1, sw));
    EXPECT_EQ(sw.count, 3499);
}

TEST(RISweepCounts, PositionSweepsEndOnTheStopAndRefuseTheWrongSide) {
    struct Case {
        double a, b, s;
        RISweepCheck check;
        int count;
        double step;
    };
    // Rounding works as for angles: 0 to 10 by 3 gives 3 intervals of 10/3, and 0 to 5 by 2 gives
    // 2 intervals of 2.5. A stop behind the start is accepted only when it rounds to zero
    // intervals, as with −1 by 2 (−0.5 rounds to 0), and −5 by 2 is refused. 0 to 3499 by 1 would
    // give 3500 values, one more than the limit.
    const Case cases[] = {
        {0, 10, 3, RISweepCheck::Ok, 4, 10.0 / 3},  {0, 5, 2, RISweepCheck::Ok, 3, 2.5},
        {0, 7, 0, RISweepCheck::Ok, 1, 0},          {10, 0, -2, RISweepCheck::Ok, 6, -2},
        {0, -1, 2, RISweepCheck::Ok, 1, 0},         {0, -5, 2, RISweepCheck::WrongSide, 0, 0},
        {5, 10, -1, RISweepCheck::WrongSide, 0, 0}, {0, 1, 1e-300, RISweepCheck::TooMany, 0, 0},
        {0, 3499, 1, RISweepCheck::TooMany, 0, 0},
    };
    for (const Case& c : cases) {
        RISweep sw;
        ASSERT_EQ(PositionSweep(c.a, c.b, c.s, sw), c.check) << c.a << " " << c.b << " " << c.s;
        if (c.check != RISweepCheck::Ok) continue;
        EXPECT_EQ(sw.count, c.count) << c.a << " " << c.b << " " << c.s;
        EXPECT_DOUBLE_EQ(sw.step, c.step) << c.a << " " << c.b << " " << c.s;
    }
}

class RISweepRun : public RIFixture {
protected:
    TestFolder folder_{"ri_sweep", false};
    std::string path_ = JoinPath(folder_.Path(), "ri_sweep_test.txt");
    int asked_ = 0;
    // The result file is removed before each test. The clock source is fixed so the date line in
    // the header is known, and the file chooser always returns path_.
    void SetUp() override {
        RIFixture::SetUp();
        std::remove(path_.c_str());
        SetNowDateTimeSource([] { return std::string("14/12/2026 10:00:00"); });
        f_.ChooseResultFile = [this] {
            ++asked_;
            return path_;
        };
        f_.DisturbanceText = "Far-field parametric", f_.ModelText = "Exact";
        S().RIModel = 1;
    }
    void TearDown() override {
        // An empty function clears the fixed clock source.
        SetNowDateTimeSource({});
        std::remove(path_.c_str());
        RIFixture::TearDown();
    }
    // Kind 3 is the far-field sweep; kinds 4 and 5 are the near-field sweeps.
    RIRunResult Run(int kind) {
        S().RIDisturbance = kind;
        return Launch_RI_Computation(S(), f_, out_);
    }
    void ReadBack(std::vector<std::string>& header, std::vector<std::vector<double>>& rows) {
        std::ifstream in(path_);
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("|", 0) == 0) {
                // Unlike the result-file test, every leading bar is stripped, so header lines are
                // compared bare.
                header.push_back(line.substr(line.find_first_not_of('|')));
                continue;
            }
            std::istringstream words(line);
            std::vector<double> row;
            for (double v; words >> v;) row.push_back(v);
            if (!row.empty()) rows.push_back(row);
        }
    }
    // Each row's values after the frequency have the average and maximum the
    // plot keeps for wire 1.
    void ExpectStatisticsOfRows(const std::vector<std::vector<double>>& rows, std::size_t values) {
        ASSERT_EQ(static_cast<int>(rows.size()), S().RINbFreq);
        for (int i = 1; i <= S().RINbFreq; ++i) {
            const auto& row = rows[i - 1];
            ASSERT_EQ(row.size(), values + 1);
            EXPECT_NEAR(row[0], S().RIFreq[i], 1e-6 * S().RIFreq[i]);
            // The plot slot of wire 1 holds the average at load 1 and the maximum at load 2. The
            // tolerance scales with the maximum, which must be positive for that tolerance to mean
            // anything.
            const double sum = std::accumulate(row.begin() + 1, row.end(), 0.0);
            const double max = *std::max_element(row.begin() + 1, row.end());
            EXPECT_NEAR(S().RIVLoad1Mag[i][1], sum / values, 1e-6 * max);
            EXPECT_NEAR(S().RIVLoad2Mag[i][1], max, 1e-6 * max);
            EXPECT_GT(max, 0);
        }
    }
};

TEST_F(RISweepRun, FarFieldTableHoldsEveryCombinationOnANewFile) {
    Plan("Lin", "10", "100", "3");
    // Azimuth 0, 90 and 180, inclination 10, 50 and 90, and one polarization give 3 × 3 × 1 = 9
    // values per row.
    f_.AzSweep = {"0", "180", "90"}, f_.InclSweep = {"10", "90", "40"}, f_.PolarSweep = {"0", "0", "0"};
    // The file must not exist first, so the run has to create it.
    ASSERT_FALSE(std::filesystem::exists(path_));
    ASSERT_EQ(Run(3), RIRunResult::Done) << ::testing::PrintToString(Boxes());
    std::vector<std::string> header;
    std::vector<std::vector<double>> rows;
    ReadBack(header, rows);
    ASSERT_GE(header.size(), 5u);
    EXPECT_EQ(header[0], "Rudevi 2.9 - 30 October 2026");
    EXPECT_EQ(header[1], "File created: 14/12/2026 10:00:00");
    EXPECT_EQ(header[2], "Simulation of radiated coupling to an interconnect - Parametric analysis");
    const auto has = [&header](const std::string& line) {
        return std::find(header.begin(), header.end(), line) != header.end();
    };
    EXPECT_TRUE(has("Inclination sweep = from 10° to 90° by 40°"));
    EXPECT_TRUE(has("Total iteration nb = 3azimuth * 3elevation * 1polarization = 9 Iterations"));
    EXPECT_EQ(header.back(), "Frequency(Hz) List_of_Mag_V_Load1(V)");
    ExpectStatisticsOfRows(rows, 9);
    // The wire 2 slots are left at zero.
    EXPECT_DOUBLE_EQ(S().RIVLoad1Mag[1][2], 0);
    EXPECT_DOUBLE_EQ(S().RIVLoad2Mag[1][2], 0);
    // The last combination stays: azimuth 180, inclination 90.
    EXPECT_DOUBLE_EQ(S().RIAzimuth, 180);
    // An inclination of 90 stores an elevation of 0.
    EXPECT_DOUBLE_EQ(S().RIElevation, 0);
}

TEST_F(RISweepRun, FarFieldOneCombinationHasItsAverageEqualToItsMaximum) {
    Plan("Lin", "100", "100", "1");
    // Every step is 0, so each sweep keeps only its start value even where the stop differs.
    f_.AzSweep = {"30", "30", "0"}, f_.InclSweep = {"45", "80", "0"}, f_.PolarSweep = {"0", "90", "0"};
    ASSERT_EQ(Run(3), RIRunResult::Done) << ::testing::PrintToString(Boxes());
    std::vector<std::string> header;
    std::vector<std::vector<double>> rows;
    ReadBack(header, rows);
    ExpectStatisticsOfRows(rows, 1);
    EXPECT_DOUBLE_EQ(S().RIVLoad1Mag[1][1], S().RIVLoad2Mag[1][1]);
}

TEST_F(RISweepRun, ReverseInclinationSweepStopsAtItsStop) {
    Plan("Lin", "100", "100", "1");
    // 90, 50 and 10: the sweep runs down by 40 and ends on its stop.
    f_.AzSweep = {"0", "0", "0"}, f_.InclSweep = {"90", "10", "40"}, f_.PolarSweep = {"0", "0", "0"};
    ASSERT_EQ(Run(3), RIRunResult::Done) << ::testing::PrintToString(Boxes());
    EXPECT_DOUBLE_EQ(S().RIInclination, 10);
    EXPECT_DOUBLE_EQ(S().RIElevation, 80);
}

TEST_F(RISweepRun, RefusedInputsWriteNoFile) {
    Plan("Lin", "100", "100", "1");
    struct Case {
        RIFields::Sweep az, incl;
        const char* box;
    };
    // 0 to 360 by 0.1 gives 3601 azimuths, and 361 azimuths × 91 inclinations gives 32851
    // combinations, both beyond 3499. 10 to 95 by 5 ends above 90°. No file exists after any of
    // these refusals.
    const Case cases[] = {
        {{"0", "360", "0.1"}, {"90", "90", "0"}, "Too many combinations: at most 3499 are computed at each frequency !"},
        {{"0", "360", "1"}, {"0", "90", "1"}, "Too many combinations: at most 3499 are computed at each frequency !"},
        {{"0", "360", "1e-300"}, {"90", "90", "0"},
         "Too many combinations: at most 3499 are computed at each frequency !"},
        {{"0", "0", "0"}, {"10", "95", "5"}, "The inclination must range between 0° and 90° !"},
    };
    for (const Case& c : cases) {
        port_.Clear();
        f_.AzSweep = c.az, f_.InclSweep = c.incl;
        EXPECT_EQ(Run(3), RIRunResult::Failed);
        ASSERT_FALSE(Boxes().empty());
        EXPECT_EQ(Boxes().front(), std::string(c.box) + " [Error]");
        EXPECT_FALSE(std::filesystem::exists(path_)) << c.box;
    }
}

TEST_F(RISweepRun, NoResultFileMeansFailureForBothSweeps) {
    Plan("Lin", "100", "100", "1");
    // An empty path from the chooser is refused for all three sweep kinds, and the earlier value 7
    // in the plot slot survives each failure.
    f_.ChooseResultFile = [] { return std::string(); };
    for (int kind : {3, 4, 5}) {
        port_.Clear();
        S().RIVLoad1Mag[1][1] = 7;
        EXPECT_EQ(Run(kind), RIRunResult::Failed) << kind;
        ASSERT_FALSE(Boxes().empty());
        EXPECT_EQ(Boxes().front(), "A result .txt file must be selected ! [Error]");
        EXPECT_DOUBLE_EQ(S().RIVLoad1Mag[1][1], 7);
    }
}

TEST_F(RISweepRun, NearFieldPositionsAreNumberedXOutermost) {
    Plan("Lin", "100", "200", "2");
    f_.DisturbanceText = "NF mag. parametric";
    // X −20, 0 and 20 with Y 0 and 5 give 3 × 2 × 1 = 6 positions per row.
    f_.XSweepNF = {"-20", "20", "20"}, f_.YSweepNF = {"0", "5", "5"};
    f_.SweepNF = 3;
    ASSERT_EQ(Run(4), RIRunResult::Done) << ::testing::PrintToString(Boxes());
    std::vector<std::string> header;
    std::vector<std::vector<double>> xy;
    ReadBack(header, xy);
    EXPECT_NE(std::find(header.begin(), header.end(), "Total iteration nb = 3pts/X * 2pts/Y * 1pts/Z = 6 pts"),
              header.end());
    EXPECT_NE(std::find(header.begin(), header.end(), "X sweep = from -20mm to 20mm by 20mm"), header.end());
    ExpectStatisticsOfRows(xy, 6);

    // The x sweep at y = 5 mm gives the columns of jy = 2: m = (jx - 1) * 2 + 2.
    std::remove(path_.c_str());
    header.clear();
    f_.SweepNF = 0, f_.Param.Y = "5";
    ASSERT_EQ(Run(4), RIRunResult::Done) << ::testing::PrintToString(Boxes());
    std::vector<std::vector<double>> x;
    ReadBack(header, x);
    ASSERT_EQ(x.size(), 2u);
    // X is the outer index, so value m = (jx − 1) · 2 + jy. At y = 5 (jy = 2), jx = 1, 2 and 3 are
    // columns 2, 4 and 6; row[0] is the frequency.
    for (int i = 0; i < 2; ++i)
        for (int jx = 1; jx <= 3; ++jx) EXPECT_NEAR(x[i][jx], xy[i][(jx - 1) * 2 + 2], 1e-6 * x[i][jx]) << i << jx;
}

TEST_F(RISweepRun, NearFieldRefusesAStopOnTheWrongSide) {
    Plan("Lin", "100", "100", "1");
    // From 0 with a step of +2, the stop −10 lies behind the start, so the sweep is refused and no
    // file is written.
    f_.XSweepNF = {"0", "-10", "2"};
    EXPECT_EQ(Run(5), RIRunResult::Failed);
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().front(), "The stop position must lie on the side of the step from the start ! [Error]");
    EXPECT_FALSE(std::filesystem::exists(path_));
}

}  // namespace
