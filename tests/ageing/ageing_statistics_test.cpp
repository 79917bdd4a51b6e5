// Statistics of the ageing expert: spreads, the coverage factors, the midpoint
// normal tail, drifts of many samples, samples without after-ageing data, and
// the reports.
#include "ageing/ageing_statistics.h"

#include "plot/own_canvas_interaction.h"
#include "util/eng_number.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Three values 10, 12, 14 give mean 12, mean absolute deviation (2 + 0 + 2) / 3 and sample
// deviation sqrt((4 + 0 + 4) / 2) = 2, which divides by n - 1; so one value has a NaN deviation,
// and no values give a NaN mean.
TEST(AgeingStatistics, SpreadOfValues) {
    const Spread s = SpreadOf({10, 12, 14});
    EXPECT_DOUBLE_EQ(s.Mean, 12);
    EXPECT_NEAR(s.Mad, 4.0 / 3, 1e-15);
    EXPECT_DOUBLE_EQ(s.Sd, 2);
    EXPECT_TRUE(std::isnan(SpreadOf({7}).Sd));
    EXPECT_DOUBLE_EQ(SpreadOf({7}).Mean, 7);
    EXPECT_TRUE(std::isnan(SpreadOf({}).Mean));
    // A value that is no number prints as "n/a", while 1 / 3 prints with three decimals.
    EXPECT_EQ(AgeingValueText(NAN), "n/a");
    EXPECT_EQ(AgeingValueText(1.0 / 3), "0.333");
}

// The factors against the published two-sided 95 % Student table: the factor
// for n samples is t with n - 1 degrees of freedom at the last n of its row.
TEST(AgeingStatistics, StudentFactorsMatchThePublishedTable) {
    struct Row {
        int n;
        double published;  // t(0.975, n - 1)
    } rows[] = {{2, 12.706}, {3, 4.303},  {4, 3.182},  {5, 2.776},  {6, 2.571},  {7, 2.447},
                {8, 2.365},  {9, 2.306},  {10, 2.262}, {12, 2.201}, {14, 2.160}, {16, 2.131},
                {18, 2.110}, {20, 2.093}, {30, 2.045}, {50, 2.010}, {100, 1.984}, {1000000, 1.960}};
    // Each factor must lie within 0.01 of its table row; the exact checks after it pin the values
    // returned for n = 1, 11 and 21 and the 1.96 returned for n = 0.
    for (const Row& r : rows) EXPECT_NEAR(StudentCoefficient(r.n), r.published, 0.01) << r.n;
    EXPECT_DOUBLE_EQ(StudentCoefficient(1), 12.7);
    EXPECT_DOUBLE_EQ(StudentCoefficient(11), 2.2);
    EXPECT_DOUBLE_EQ(StudentCoefficient(21), 2.04);
    EXPECT_DOUBLE_EQ(StudentCoefficient(0), 1.96);
    // The combined sigma adds, under one root, the factor 2.78 for five samples times a squared 1,
    // another squared 1 and a squared 3.
    EXPECT_NEAR(CombinedSigma(StudentCoefficient(5), 1, 1, 3), std::sqrt(2.78 + 1 + 9), 1e-12);
}

// Emission errs above the limit and susceptibility below it. A limit one sigma above (43 against
// 40, sigma 3) or one sigma below gives the same 0.1586 tail. A limit of 35, five thirds of a
// sigma below an emission mean, gives 0.9523.
TEST(AgeingStatistics, ErrorProbabilityCases) {
    struct Case {
        MeasKind kind;
        double limit, sigma, mean, p;
    } cases[] = {
        {MeasKind::Emission, 43, 3, 40, 0.158572},
        {MeasKind::Susceptibility, 37, 3, 40, 0.158572},
        {MeasKind::Emission, 35, 3, 40, 0.952276},
        // No spread: a step.
        {MeasKind::Emission, 43, 0, 40, 0},
        {MeasKind::Emission, 43, 0, 45, 1},
        {MeasKind::Susceptibility, 37, 0, 40, 0},
        {MeasKind::Susceptibility, 37, 0, 30, 1},
        // A deviation far below the distance to the limit: the step, at once.
        {MeasKind::Emission, 43, 1e-12, 40, 0},
        {MeasKind::Susceptibility, 43, 1e-12, 40, 1},
    };
    for (const Case& c : cases) EXPECT_NEAR(ErrorProbability(c.kind, c.limit, c.sigma, c.mean), c.p, 5e-7) << c.limit;
    // A deviation that is no number makes the probability NaN rather than a step.
    EXPECT_TRUE(std::isnan(ErrorProbability(MeasKind::Emission, 43, NAN, 40)));
    // The midpoint tail against the exact one from 0.5 to 3 standard deviations.
    for (double k = 0.5; k <= 3.0001; k += 0.05)
        EXPECT_NEAR(ErrorProbability(MeasKind::Emission, 40 + 3 * k, 3, 40), 0.5 * std::erfc(k / std::sqrt(2.0)), 1e-4)
            << k;
}

// Builds sample k with before[r] + k before ageing and after[r] + 2k after, at 1, 2, ... MHz, so
// its drift at point r is after[r] - before[r] + k. The sample numbered `missing` gets an empty
// after curve, and an empty `after` leaves HasAfter false.
AgeingCurves Table(int samples, const std::vector<double>& before, const std::vector<double>& after, int missing = -1) {
    AgeingCurves c;
    c.HasAfter = !after.empty();
    c.PointCount = static_cast<int>(before.size());
    for (std::size_t r = 0; r < before.size(); ++r) c.Freq.push_back(1e6 * (r + 1));
    for (int k = 0; k < samples; ++k) {
        c.Samples.push_back(k);
        c.Names.push_back("s" + std::to_string(k + 1));
        std::vector<MeasPoint> b, a;
        for (std::size_t r = 0; r < before.size(); ++r) {
            b.push_back({c.Freq[r], before[r] + k});
            if (c.HasAfter) a.push_back({c.Freq[r], after[r] + 2 * k});
        }
        c.Before.push_back(b);
        c.After.push_back(k == missing ? std::vector<MeasPoint>{} : a);
    }
    return c;
}

// More than 17 analysed samples with after-ageing data: a drift row for each.
TEST(AgeingStatistics, DriftOfTwentySamples) {
    // The drift of sample 19 at the second point is 25 + 38 - (20 + 19) = 24, the maximum. The
    // minimum 1 is sample 0 at the first point. The mean drift there is 1 plus the mean of k over
    // 0 to 19.
    const AgeingAnalysis a = AnalyseAgeing(Table(20, {10, 20}, {11, 25}));
    ASSERT_EQ(a.Drift.size(), 20u);
    EXPECT_DOUBLE_EQ(a.Drift[19][1], 25 + 38 - (20 + 19));
    EXPECT_DOUBLE_EQ(a.MeanDrift[0], 1 + 9.5);
    EXPECT_DOUBLE_EQ(a.DriftMin, 1);
    EXPECT_DOUBLE_EQ(a.DriftMax, 5 + 19);
    EXPECT_GT(a.DriftMin, 0);
    // An after value of 0 against before values 10, 11, 12 gives drifts -10, -9, -8, all below
    // zero, and a before spread of mean 11 and deviation 2 / 3.
    const AgeingAnalysis negative = AnalyseAgeing(Table(3, {10}, {0}));
    EXPECT_LT(negative.DriftMax, 0);
    EXPECT_DOUBLE_EQ(negative.Stats[0].MeanBefore, 11);
    EXPECT_NEAR(negative.Stats[0].MadBefore, 2.0 / 3, 1e-15);
}

TEST(AgeingStatistics, MissingAfterSampleAndSingleSample) {
    // Sample 1 has no after curve, so its drift is NaN and the means skip it: the after mean takes
    // 20 and 24, and the mean drift takes 10 and 12.
    const AgeingAnalysis a = AnalyseAgeing(Table(3, {10}, {20}, 1));
    EXPECT_TRUE(std::isnan(a.Drift[1][0]));
    EXPECT_DOUBLE_EQ(a.Stats[0].MeanAfter, (20 + 24) / 2.0);
    EXPECT_DOUBLE_EQ(a.MeanDrift[0], (10 + 12) / 2.0);
    // One sample leaves both deviations NaN; no sample at all leaves the means NaN too.
    const AgeingAnalysis one = AnalyseAgeing(Table(1, {10}, {12}));
    EXPECT_TRUE(std::isnan(one.Stats[0].SdBefore));
    EXPECT_TRUE(std::isnan(one.SdDrift[0]));
    const AgeingAnalysis none = AnalyseAgeing(Table(0, {10}, {}));
    EXPECT_TRUE(std::isnan(none.Stats[0].MeanBefore));
    EXPECT_TRUE(std::isnan(none.MadMean));
}

TEST(AgeingStatistics, ProbabilitiesAndReports) {
    // Before values 40, 41, 42 give mean 41 and deviation 1 at the first point; after values 52,
    // 54, 56 give mean 54 and deviation 2 at the second.
    const AgeingAnalysis a = AnalyseAgeing(Table(3, {40, 50}, {41, 52}));
    RiskSettings r;
    r.Kind = MeasKind::Emission;
    r.Samples = 3;
    r.Margin = 3;
    const ErrorProbabilities p = ComputeErrorProbabilities(a, r);
    ASSERT_EQ(p.Before.size(), 2u);
    ASSERT_EQ(p.After.size(), 2u);
    // sigma = sqrt(4.3 * 1 + 1 + 9) at both points, the limit 3 dB above the mean before.
    const double sigma = std::sqrt(4.3 + 1 + 9);
    // Both probabilities use the limit of mean before plus the 3 dB margin (44 and 54 here), and
    // the after sigma takes the after deviation squared, 4.
    EXPECT_DOUBLE_EQ(p.Before[0].y, ErrorProbability(MeasKind::Emission, 44, sigma, 41));
    EXPECT_DOUBLE_EQ(p.After[1].y, ErrorProbability(MeasKind::Emission, 54, std::sqrt(4.3 * 4 + 10), 54));
    // The percentage text is the mean over the two points times 100, trimmed to five decimals.
    const double meanBefore = p.SumBefore / 2;
    EXPECT_EQ(ProbabilityPercentText(p.Before), FormatTrimmedDecimals(meanBefore * 100, 5));

    // Kind 3 heads the report with the probability title, a repeatability of 1 dB, an uncertainty
    // of 3 dB and both mean probabilities, all before the "***" line.
    const ReportTexts edits{"0.67", "0.67", "1.00", "0.50", "1", "3"};
    const std::string proba = AgeingReportText(3, "b1.txt", a, p, edits);
    EXPECT_EQ(proba.substr(0, proba.find("***")),
              "Probability Error analysis - Files from b1.txt\nMeasurement repeatability estimated to: 1 dB\n"
              "Measurement uncertainties estimated to: 3 dB\nMean probability error before aging : " +
                  FloatToStrDot(meanBefore) + "\nMean probability error after aging : " + FloatToStrDot(p.SumAfter / 2) +
                  "\n");
    // Kind 0 gives the dispersion edits, then per frequency the means, the mean absolute
    // deviations (after values 41, 43, 45 give 4 / 3) and the deviations.
    EXPECT_EQ(AgeingReportText(0, "b1.txt", a, p, edits),
              "Repeatability analysis - Files from b1.txt\nMean dispersion above all frequencies : 0.67\n"
              "Max dispersion above all frequencies : 0.67\n***\n"
              "Freq; Mean Value Before Aging; Mean Value After Aging; Mean Difference Before Aging; Mean Difference "
              "After Aging; Standard Dev. Before Aging; Standard Dev. After Aging\n"
              "1E+6\t41\t43\t0.667\t1.333\t1\t2\n2E+6\t51\t54\t0.667\t1.333\t1\t2\n");
    // Kind 2 rows at 1 MHz hold the drifts 1, 2, 3 of the three samples, their mean 2 and their
    // deviation 1, then the two probabilities.
    const std::string drift = AgeingReportText(2, "b1.txt", a, p, edits);
    EXPECT_NE(drift.find("Standard Dev. of the drift; Error Proba before aging; Error Proba after aging\n1E+6\t1\t2\t3\t2\t1\t"),
              std::string::npos)
        << drift;
}

}  // namespace
