#pragma once
// The statistics of the ageing expert, frequency by frequency: mean, mean
// absolute deviation and sample standard deviation before and after ageing, the
// drift of each sample (after minus before), their summaries, the error
// probability against a margin or a limit, and the text reports.
#include "ageing/ageing_extraction.h"

#include <string>
#include <vector>

struct StatRecord {
    double Freq = 0;
    double MeanBefore = 0, MeanAfter = 0;
    double MadBefore = 0, MadAfter = 0;  // mean absolute deviation
    double SdBefore = 0, SdAfter = 0;    // sample standard deviation (n - 1)
};

// Mean, mean absolute deviation and sample standard deviation of values (not a
// number for an empty list; the deviation not a number for one value).
struct Spread {
    double Mean = 0, Mad = 0, Sd = 0;
};
Spread SpreadOf(const std::vector<double>& values);

// The two-sided 95 % coverage factor for n samples (the table the expert uses;
// no other confidence is asked for).
double StudentCoefficient(int n, int confidence = 95);

enum class MeasKind { Emission, Susceptibility };
// The probability that a normal level of mean m and deviation sigma lies beyond
// the limit (above it for emission, below for susceptibility), by midpoint
// integration of the density from m to the limit in steps of at most sigma/10.
// With sigma 0, or a limit more than 40 sigma away, the probability is a step: 1
// when m itself lies beyond the limit, else 0. A value that is not a number
// gives not a number.
double ErrorProbability(MeasKind kind, double limit, double sigma, double mean);

struct AgeingAnalysis {
    std::vector<StatRecord> Stats;
    int SampleCount = 0;  // the analysed samples
    bool HasAfter = false;
    // Drift[k][r]: the drift of list line k at point r (not a number for a sample
    // without after-ageing data); MeanDrift and SdDrift over the samples that have one.
    std::vector<std::vector<double>> Drift;
    std::vector<double> MeanDrift, SdDrift;
    // Summaries over all frequencies.
    double MadMean = 0, MadMax = 0;
    double DriftMean = 0, DriftMax = 0, DriftMin = 0, DriftSdMean = 0;
    std::vector<std::string> Notes;
};
AgeingAnalysis AnalyseAgeing(const AgeingCurves& curves);

struct RiskSettings {
    MeasKind Kind = MeasKind::Susceptibility;
    bool ConstantLimit = false;  // false: a margin around the mean before ageing
    double Margin = 3, Uncertainty = 3, Repeatability = 1;
    int Samples = 0;
};
struct ErrorProbabilities {
    bool Computed = false;
    std::vector<MeasPoint> Before, After;  // (frequency, probability)
    double SumBefore = 0, SumAfter = 0;
};
// sigma = sqrt(t s^2 + e^2 + u^2) per point, t the coverage factor.
double CombinedSigma(double t, double sd, double repeatability, double uncertainty);
ErrorProbabilities ComputeErrorProbabilities(const AgeingAnalysis& a, const RiskSettings& r);
// The mean probability of a set in percent, "0.#####" ("n/a" when not a number).
std::string ProbabilityPercentText(const std::vector<MeasPoint>& probabilities);

// The report of the analysis shown: 0 repeatability, 1 process dispersion,
// 2 drift, 3 error probability. `edits` holds the summary texts as shown
// (mean, max, min, SD) and for index 3 the repeatability and uncertainty texts.
struct ReportTexts {
    std::string Moy, Max, Min, SD, Repeat, Uncertainty;
};
std::string AgeingReportText(int analysis, const std::string& beforeFile, const AgeingAnalysis& a,
                             const ErrorProbabilities& p, const ReportTexts& edits);
