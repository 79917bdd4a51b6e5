/*
 * Computes statistics frequency by frequency over the sample curves, the drift of each sample,
 * error probabilities against a limit, and the text reports. AnalyseAgeing passes the values at
 * each point to SpreadOf and fills Stats, Drift and the summaries. ComputeErrorProbabilities reads
 * Stats to set a limit and a combined sigma per point, then calls ErrorProbability.
 * AgeingReportText formats the analysis and the probabilities for the index it is given.
 */
#include "ageing/ageing_statistics.h"

#include "util/eng_number.h"

#include <algorithm>
#include <cmath>

Spread SpreadOf(const std::vector<double>& v) {
    const double n = static_cast<double>(v.size());
    Spread s;
    double sum = 0;
    for (double x : v) sum += x;
    // An empty list divides by zero, which gives not a number for all three values.
    s.Mean = sum / n;
    double abs = 0, sq = 0;
    for (double x : v) {
        abs += std::fabs(x - s.Mean);
        sq += (x - s.Mean) * (x - s.Mean);
    }
    s.Mad = abs / n;
    // The n - 1 divisor makes a single value give 0/0, which is not a number.
    s.Sd = std::sqrt(sq / (n - 1));
    return s;
}

// The confidence argument is unused. Each row covers n up to its bound, so n = 1 gives 12.7, n =
// 11 gives 2.2 (first bound 12), and n above 100 or below 1 gives 1.96.
double StudentCoefficient(int n, int) {
    static constexpr struct {
        int upTo;
        double factor;
    } table[] = {{2, 12.7},  {3, 4.3},   {4, 3.18},  {5, 2.78},  {6, 2.57},  {7, 2.45},  {8, 2.37},
                 {9, 2.31},  {10, 2.26}, {12, 2.2},  {14, 2.16}, {16, 2.13}, {18, 2.11}, {20, 2.09},
                 {30, 2.04}, {50, 2.01}, {100, 1.98}};
    if (n < 1) return 1.96;
    for (const auto& row : table)
        if (n <= row.upTo) return row.factor;
    return 1.96;
}

double ErrorProbability(MeasKind kind, double limit, double sigma, double mean) {
    const bool emission = kind == MeasKind::Emission;
    if (std::isnan(limit) || std::isnan(sigma) || std::isnan(mean)) return NAN;
    double h = sigma / 10;
    // No spread, the level is the mean itself; a limit more than 40 deviations
    // away leaves a tail below the last digit of a double (and would ask for an
    // endless count of steps).
    if (h == 0 || std::fabs(limit - mean) > 40 * sigma) return (emission ? mean > limit : mean < limit) ? 1.0 : 0.0;
    // c steps keep each step at most sigma/10. Example: sigma 1 and distance 0.25: 0.25/0.1
    // truncates to 2, so c = 3 and the step becomes 0.0833.
    const long long c = static_cast<long long>(std::trunc(std::fabs(limit - mean) / h)) + 1;
    // The step is signed. For emission with the limit below the mean it is negative, the sum turns
    // negative and the result rises above 0.5; the same holds for susceptibility with the limit
    // above the mean.
    h = emission ? (limit - mean) / c : (mean - limit) / c;
    double S = 0;
    for (long long i = 1; i <= c; ++i) {
        const double z = h * (i - 0.5) / sigma;
        S += h * std::exp(-0.5 * z * z);
    }
    // S/(sigma·sqrt(2π)) is the normal probability between the mean and the limit, and subtracting
    // it from the half on that side leaves the tail beyond the limit. Example: emission with the
    // limit one sigma above the mean gives about 0.5 - 0.341 = 0.159.
    return 0.5 - S / (sigma * std::sqrt(6.283185307179586477));
}

AgeingAnalysis AnalyseAgeing(const AgeingCurves& c) {
    AgeingAnalysis a;
    a.HasAfter = c.HasAfter;
    a.Notes = c.Notes;
    a.SampleCount = static_cast<int>(c.Samples.size());
    const std::size_t n = c.Samples.size();
    const int points = c.PointCount;
    a.Stats.resize(points);
    // Drift rows exist only with after-ageing data and start as not a number. The loop overwrites
    // them only for samples whose After curve is not empty.
    if (a.HasAfter) a.Drift.assign(n, std::vector<double>(points, NAN));
    a.MeanDrift.assign(a.HasAfter ? points : 0, NAN);
    a.SdDrift.assign(a.HasAfter ? points : 0, NAN);
    std::vector<double> xs, ys, ds;
    for (int r = 0; r < points; ++r) {
        StatRecord& s = a.Stats[r];
        s.Freq = r < static_cast<int>(c.Freq.size()) ? c.Freq[r] : NAN;
        xs.clear();
        ys.clear();
        ds.clear();
        for (std::size_t k = 0; k < n; ++k) {
            xs.push_back(c.Before[k][r].y);
            // An empty After curve marks a sample without after-ageing data, which adds to the
            // before-ageing values only.
            if (a.HasAfter && !c.After[k].empty()) {
                ys.push_back(c.After[k][r].y);
                a.Drift[k][r] = c.After[k][r].y - c.Before[k][r].y;
                ds.push_back(a.Drift[k][r]);
            }
        }
        const Spread before = SpreadOf(xs);
        s.MeanBefore = before.Mean, s.MadBefore = before.Mad, s.SdBefore = before.Sd;
        if (a.HasAfter) {
            // With no after-ageing values at a point, SpreadOf gives not a number for these
            // fields.
            const Spread after = SpreadOf(ys), drift = SpreadOf(ds);
            s.MeanAfter = after.Mean, s.MadAfter = after.Mad, s.SdAfter = after.Sd;
            a.MeanDrift[r] = drift.Mean;
            a.SdDrift[r] = drift.Sd;
        }
    }
    // Summaries: the maximum starts from 0, the drift extremes from the first drift.
    const auto mean = [](const std::vector<double>& v) {
        double sum = 0;
        for (double x : v) sum += x;
        return sum / static_cast<double>(v.size());
    };
    std::vector<double> mad;
    for (const StatRecord& s : a.Stats) {
        mad.push_back(s.MadBefore);
        // MadMax starts at the default 0, so it is never negative. A deviation that is not a
        // number never exceeds it and is left out.
        if (s.MadBefore > a.MadMax) a.MadMax = s.MadBefore;
    }
    // MadMean is a plain mean, so one deviation that is not a number, or an empty Stats, makes it
    // not a number.
    a.MadMean = mean(mad);
    if (a.HasAfter) {
        a.DriftMean = mean(a.MeanDrift);
        a.DriftSdMean = mean(a.SdDrift);
        // Starting from not a number lets the first valid drift set both extremes; if there is
        // none, both stay not a number.
        a.DriftMax = a.DriftMin = NAN;
        for (const auto& row : a.Drift)
            for (double d : row) {
                if (std::isnan(d)) continue;
                if (std::isnan(a.DriftMax) || d > a.DriftMax) a.DriftMax = d;
                if (std::isnan(a.DriftMin) || d < a.DriftMin) a.DriftMin = d;
            }
    }
    return a;
}

// Example: t 2.26, sd 1, repeatability 1 and uncertainty 3 give sqrt(2.26 + 1 + 9) ≈ 3.50.
double CombinedSigma(double t, double sd, double e, double u) { return std::sqrt(t * sd * sd + e * e + u * u); }

ErrorProbabilities ComputeErrorProbabilities(const AgeingAnalysis& a, const RiskSettings& r) {
    ErrorProbabilities p;
    // The coverage factor comes from r.Samples, not from the analysed sample count.
    const double t = StudentCoefficient(r.Samples, 95);
    for (const StatRecord& s : a.Stats) {
        // A constant limit is the margin itself. Otherwise the limit lies the margin above the
        // before-ageing mean of that point for emission, or below it for susceptibility, and the
        // same limit serves after ageing.
        const double limit = r.ConstantLimit ? r.Margin
                             : r.Kind == MeasKind::Emission ? s.MeanBefore + r.Margin
                                                            : s.MeanBefore - r.Margin;
        const double pb =
            ErrorProbability(r.Kind, limit, CombinedSigma(t, s.SdBefore, r.Repeatability, r.Uncertainty), s.MeanBefore);
        p.Before.push_back({s.Freq, pb});
        // A probability that is not a number makes the sum not a number.
        p.SumBefore += pb;
        if (a.HasAfter) {
            const double pa = ErrorProbability(
                r.Kind, limit, CombinedSigma(t, s.SdAfter, r.Repeatability, r.Uncertainty), s.MeanAfter);
            p.After.push_back({s.Freq, pa});
            p.SumAfter += pa;
        }
    }
    p.Computed = true;
    return p;
}

std::string ProbabilityPercentText(const std::vector<MeasPoint>& probabilities) {
    double sum = 0;
    for (const MeasPoint& q : probabilities) sum += q.y;
    // An empty set divides by zero, and the result, not a number, prints as "n/a".
    return AgeingValueText(sum / static_cast<double>(probabilities.size()) * 100, 5);
}

namespace {

std::string ProbaText(double v) { return std::isnan(v) ? std::string("n/a") : FloatToStrDot(v); }

}  // namespace

std::string AgeingReportText(int analysis, const std::string& path, const AgeingAnalysis& a,
                             const ErrorProbabilities& p, const ReportTexts& e) {
    std::string t;
    const std::size_t points = a.Stats.size();
    if (analysis == 0 || analysis == 1) {
        // Indices 0 and 1 share one table and differ only in the title.
        t += std::string(analysis == 0 ? "Repeatability analysis - Files from " : "Process dispersion analysis - Files from ") + path + "\n";
        t += "Mean dispersion above all frequencies : " + e.Moy + "\n";
        t += "Max dispersion above all frequencies : " + e.Max + "\n***\n";
        t += "Freq; Mean Value Before Aging; Mean Value After Aging; Mean Difference Before Aging; Mean Difference "
             "After Aging; Standard Dev. Before Aging; Standard Dev. After Aging\n";
        for (const StatRecord& s : a.Stats) {
            t += AgeingFreqText(s.Freq);
            for (double v : {s.MeanBefore, s.MeanAfter, s.MadBefore, s.MadAfter, s.SdBefore, s.SdAfter})
                t += "\t" + AgeingValueText(v);
            t += "\n";
        }
    } else if (analysis == 2) {
        t += "Aging drift analysis - Files from " + path + "\n";
        t += "Mean aging drift above all frequencies : " + e.Moy + "\n";
        t += "Max aging drift above all frequencies : " + e.Max + "\n";
        t += "Min aging drift above all frequencies : " + e.Min + "\n";
        t += "Standard deviation of aging drift around mean drift above all frequencies : " + e.SD + "\n***\n";
        t += "Freq; Drift per sample (N samples); Mean drift for all samples; Standard Dev. of the drift";
        if (p.Computed) t += "; Error Proba before aging; Error Proba after aging";
        t += "\n";
        // Without after-ageing data the drift table has a header and no rows.
        for (std::size_t r = 0; r < points && a.HasAfter; ++r) {
            t += AgeingFreqText(a.Stats[r].Freq);
            for (const auto& row : a.Drift) t += "\t" + AgeingValueText(row[r]);
            t += "\t" + AgeingValueText(a.MeanDrift[r]) + "\t" + AgeingValueText(a.SdDrift[r]);
            // The header announces the probabilities: the rows carry them.
            if (p.Computed)
                t += "\t" + ProbaText(r < p.Before.size() ? p.Before[r].y : NAN) + "\t" +
                     ProbaText(r < p.After.size() ? p.After[r].y : NAN);
            t += "\n";
        }
    } else if (analysis == 3 && p.Computed) {
        // n counts the Stats rows, and the mean probabilities divide the sums by it.
        const double n = static_cast<double>(points);
        t += "Probability Error analysis - Files from " + path + "\n";
        t += "Measurement repeatability estimated to: " + e.Repeat + " dB\n";
        t += "Measurement uncertainties estimated to: " + e.Uncertainty + " dB\n";
        t += "Mean probability error before aging : " + ProbaText(p.SumBefore / n) + "\n";
        t += "Mean probability error after aging : " + (p.After.empty() ? std::string("n/a") : ProbaText(p.SumAfter / n)) + "\n***\n";
        // Rows read p.Before by the Stats index, so p must come from ComputeErrorProbabilities
        // over this same analysis.
        for (std::size_t r = 0; r < points; ++r)
            t += AgeingFreqText(p.Before[r].x) + "\t" + ProbaText(p.Before[r].y) + "\t" +
                 (r < p.After.size() ? ProbaText(p.After[r].y) : std::string("n/a")) + "\n";
    }
    // Any other index, or index 3 without computed probabilities, returns an empty text.
    return t;
}
