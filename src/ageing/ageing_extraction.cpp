/*
 * Reduces spectra to harmonic points in two walks. HarmonicTargets lists candidate frequencies,
 * RetainedTargets walks the first before-ageing sample to keep those reaching the threshold, and
 * SampleHarmonics walks every sample against that kept list. ExtractHarmonics trims all rows to
 * the shortest and, when asked, takes each row's upper envelope. BuildAgeingCurves then lines up
 * raw points, harmonics or the shared envelope for the chosen samples, and HarmonicsFileText
 * writes them as a table.
 */
#include "ageing/ageing_extraction.h"

#include <algorithm>
#include <cmath>
#include <set>

// Zero is caught before s is looked at, so any s gives 1e-9. An exact power of ten drops a whole
// decade: 100 divides to 10 then 1 (i = 2), giving 10.
double DecadeBelow(int s, double x) {
    if (x == 0) return 1e-9;
    if (!std::isfinite(x)) return x;  // no decade to count towards
    if (s != 1 && s != -1) return 0;
    double b = std::fabs(x);
    int i = 0;
    // Values up to 1 count the tenfold steps that lift them above 1: 0.05 takes two (0.5, 5),
    // giving 0.01, or -0.1 for -0.05.
    if (b <= 1) {
        while (b <= 1) b *= 10, ++i;
        return s == 1 ? std::pow(10.0, -i) : -std::pow(10.0, 1 - i);
    }
    while (b > 1) b /= 10, ++i;
    return s == 1 ? std::pow(10.0, i - 1) : -std::pow(10.0, i);
}

// The small-value loop stops on reaching 1, and the large one stops at 1 too, so 100 gives 100 (i
// = 2) while 0.05 gives 0.1 (0.5, 5, i = 2) and 1 gives 10.
double DecadeAbove(int s, double x) {
    if (x == 0) return 0;
    if (!std::isfinite(x)) return x;
    if (s != 1 && s != -1) return 0;
    double b = std::fabs(x);
    int i = 0;
    if (b <= 1) {
        while (b < 1) b *= 10, ++i;
        return s == 1 ? std::pow(10.0, 1 - i) : -std::pow(10.0, -i);
    }
    while (b > 1) b /= 10, ++i;
    return s == 1 ? std::pow(10.0, i) : -std::pow(10.0, i - 1);
}

// Both series merge like two sorted lists, taking the smaller next multiple; an exact tie is
// emitted once and advances both. With f1 = 10, f2 = 15, n = 5: 10, 15, 20, 30, 40.
std::vector<double> HarmonicTargets(double f1, double f2, bool secondFundamental, int n) {
    std::vector<double> t;
    if (n < 1) return t;
    t.reserve(n);
    if (!secondFundamental || f1 == f2) {
        for (int k = 1; k <= n; ++k) t.push_back(k * f1);
        return t;
    }
    const double fa = std::min(f1, f2), fb = std::max(f1, f2);
    int i = 0, j = 0;
    for (int k = 1; k <= n; ++k) {
        const double a = (i + 1) * fa, b = (j + 1) * fb;
        if (a < b) {
            t.push_back(a), ++i;
        } else if (b < a) {
            t.push_back(b), ++j;
        } else {
            t.push_back(a), ++i, ++j;
        }
    }
    return t;
}

// Both ends are inclusive: relative 5 around 100e6 spans 95e6 to 105e6, absolute 5 spans the
// target ±5000.
bool HarmonicWindow::Contains(double target, double f) const {
    if (Relative) return (1 - Tolerance / 100) * target <= f && f <= (1 + Tolerance / 100) * target;
    return target - 1000 * Tolerance <= f && f <= target + 1000 * Tolerance;
}

namespace {

// The walk shared by the reference and the sample scans: `closed(target, best)`
// runs at each window's close with the target's index and the point of largest
// amplitude; it returns whether the walk goes on.
template <class Closed>
void WalkWindows(const std::vector<MeasPoint>& points, const std::vector<double>& targets, const HarmonicWindow& w,
                 Closed closed) {
    // best is reset only when a window opens, so each close reports that window's maximum alone.
    std::size_t c = 0;
    bool open = false;
    MeasPoint best{};
    for (const MeasPoint& p : points) {
        if (c >= targets.size()) return;
        const bool inside = w.Contains(targets[c], p.x);
        if (open) {
            if (inside) {
                if (p.y > best.y) best = p;
                continue;
            }
            open = false;
            if (!closed(c, best)) return;
            ++c;
        } else if (inside) {
            open = true;
            best = p;
        }
    }
}

}  // namespace

std::vector<double> RetainedTargets(const std::vector<MeasPoint>& points, const std::vector<double>& targets,
                                    const HarmonicWindow& w, double threshold, int wanted) {
    std::vector<double> kept;
    if (wanted <= 0) return kept;
    // Targets under the threshold still advance the walk but are not kept. Targets 10, 20, 30, 40
    // with maxima 5, -2, 7, 8, threshold 0 and wanted 3 keep 10, 30, 40, and the walk ends there.
    WalkWindows(points, targets, w, [&](std::size_t c, const MeasPoint& best) {
        if (best.y >= threshold) kept.push_back(targets[c]);
        return static_cast<int>(kept.size()) < wanted;
    });
    return kept;
}

std::vector<MeasPoint> SampleHarmonics(const std::vector<MeasPoint>& points, const std::vector<double>& targets,
                                       const HarmonicWindow& w) {
    std::vector<MeasPoint> found;
    // A sample whose walk stalls returns fewer points than targets, which lowers HarmonicCount in
    // ExtractHarmonics.
    WalkWindows(points, targets, w, [&](std::size_t, const MeasPoint& best) {
        found.push_back(best);
        return found.size() < targets.size();
    });
    return found;
}

std::vector<int> UpperEnvelopeIndices(const std::vector<MeasPoint>& h, int count) {
    std::vector<int> kept;
    count = std::min<int>(count, static_cast<int>(h.size()));
    for (int b = 0; b < count; ++b) {
        // An empty clipped range is never dominated, so the first and last of the count harmonics
        // are always kept.
        const auto dominated = [&](int from, int to) {
            for (int i = std::max(from, 0); i <= std::min(to, count - 1); ++i)
                if (h[i].y - h[b].y > EnvelopeExcess) return true;
            return false;
        };
        // Amplitudes 10, 3, 12: the middle one has neighbours 7 and 9 higher on both sides and is
        // dropped; indices 0 and 2 stay.
        if (!(dominated(b - EnvelopeNeighbourhood, b - 1) && dominated(b + 1, b + EnvelopeNeighbourhood)))
            kept.push_back(b);
    }
    return kept;
}

AgeingExtraction ExtractHarmonics(const AgeingSets& sets, const ExtractionParams& p) {
    AgeingExtraction e;
    e.UpperEnvelope = p.UpperEnvelope;
    // Without before-ageing samples the result keeps Done false.
    if (sets.Before.empty()) return e;
    const int n = std::max(p.N, 1);
    // Only the first before-ageing sample sets the targets; every other sample is walked against
    // the same list.
    const std::vector<double> targets =
        RetainedTargets(sets.Before[0].Points, HarmonicTargets(p.F1, p.F2, p.SecondFundamental, n), p.Window,
                        p.Threshold, n);
    int count = static_cast<int>(targets.size());
    for (const AgeingSample& s : sets.Before) {
        e.HarmonicsBefore.push_back(SampleHarmonics(s.Points, targets, p.Window));
        count = std::min<int>(count, static_cast<int>(e.HarmonicsBefore.back().size()));
    }
    if (sets.AfterLoaded)
        for (const AgeingSample& s : sets.After) {
            // A missing after-ageing sample keeps an empty row, so rows stay aligned with sample
            // indices without lowering count.
            e.HarmonicsAfter.push_back(s.Present ? SampleHarmonics(s.Points, targets, p.Window)
                                                 : std::vector<MeasPoint>{});
            if (s.Present) count = std::min<int>(count, static_cast<int>(e.HarmonicsAfter.back().size()));
        }
    e.HarmonicCount = count;
    // Envelopes are taken over the first count harmonics, a prefix every row has.
    if (p.UpperEnvelope) {
        for (const auto& h : e.HarmonicsBefore) {
            e.EnvelopeBefore.push_back(UpperEnvelopeIndices(h, count));
            e.EnvelopeCount += static_cast<int>(e.EnvelopeBefore.back().size());
        }
        for (const auto& h : e.HarmonicsAfter) e.EnvelopeAfter.push_back(UpperEnvelopeIndices(h, count));
    }
    e.Done = true;
    return e;
}

std::vector<MeasPoint> ExtractedCurve(const AgeingExtraction& ext, int sample, bool after) {
    const auto& rows = after ? ext.HarmonicsAfter : ext.HarmonicsBefore;
    // An index with no row gives an empty curve, as does an envelope sample with no envelope row.
    if (sample < 0 || sample >= static_cast<int>(rows.size())) return {};
    const auto& h = rows[sample];
    std::vector<MeasPoint> out;
    if (!ext.UpperEnvelope) {
        out.assign(h.begin(), h.begin() + std::min<int>(ext.HarmonicCount, static_cast<int>(h.size())));
        return out;
    }
    const auto& env = after ? ext.EnvelopeAfter : ext.EnvelopeBefore;
    if (sample < static_cast<int>(env.size()))
        for (int i : env[sample]) out.push_back(h[i]);
    return out;
}

AgeingCurves BuildAgeingCurves(const AgeingSets& sets, const AgeingExtraction& ext, AgeingSource source,
                               const std::vector<int>& samples) {
    AgeingCurves c;
    c.Samples = samples;
    c.HasAfter = sets.AfterLoaded;
    if (sets.Before.empty()) return c;
    // True only when after-ageing data was loaded and the sample exists and is marked present
    // there.
    const auto present = [&](int d) { return c.HasAfter && d < static_cast<int>(sets.After.size()) && sets.After[d].Present; };
    // The harmonic indices every point of the curves stands for.
    std::vector<int> rows;
    if (source == AgeingSource::Raw) {
        for (int k = 0; k < sets.PointCount(); ++k) rows.push_back(k);
    } else if (source == AgeingSource::Harmonics) {
        for (int k = 0; k < ext.HarmonicCount; ++k) rows.push_back(k);
    } else {
        // Only indices in every chosen row, before and present-after alike, are kept: envelopes
        // {0, 2, 5} and {0, 5, 7} keep 0 and 5, and 2 and 7 go to Notes by their frequency in the
        // first before-ageing sample. No chosen samples keep nothing.
        std::set<int> all, common;
        bool first = true;
        const auto take = [&](const std::vector<int>& env) {
            all.insert(env.begin(), env.end());
            std::set<int> mine(env.begin(), env.end());
            if (first) {
                common = mine;
                first = false;
            } else {
                std::set<int> both;
                for (int i : common)
                    if (mine.count(i)) both.insert(i);
                common = both;
            }
        };
        for (int d : samples) {
            if (d < static_cast<int>(ext.EnvelopeBefore.size())) take(ext.EnvelopeBefore[d]);
            if (present(d) && d < static_cast<int>(ext.EnvelopeAfter.size())) take(ext.EnvelopeAfter[d]);
        }
        rows.assign(common.begin(), common.end());
        std::string left;
        for (int i : all)
            if (!common.count(i) && !ext.HarmonicsBefore.empty() && i < static_cast<int>(ext.HarmonicsBefore[0].size()))
                left += (left.empty() ? "" : ", ") + AgeingFreqText(ext.HarmonicsBefore[0][i].x);
        if (!left.empty())
            c.Notes.push_back("Harmonics left out (not in the envelope of every chosen sample): " + left + " Hz");
    }
    const auto pick = [&](int d, bool after) {
        std::vector<MeasPoint> out;
        const std::vector<MeasPoint>* from = nullptr;
        if (source == AgeingSource::Raw) {
            from = after ? &sets.After[d].Points : &sets.Before[d].Points;
        } else {
            const auto& h = after ? ext.HarmonicsAfter : ext.HarmonicsBefore;
            if (d < static_cast<int>(h.size())) from = &h[d];
        }
        if (!from) return out;
        out.reserve(rows.size());
        // A row past a sample's end becomes a NaN point, which CurvesExtent skips.
        for (int r : rows) out.push_back(r < static_cast<int>(from->size()) ? (*from)[r] : MeasPoint{NAN, NAN});
        return out;
    };
    for (int d : samples) {
        c.Names.push_back(sets.Before[d].Name);
        c.Before.push_back(pick(d, false));
        c.After.push_back(present(d) ? pick(d, true) : std::vector<MeasPoint>{});
    }
    // Freq comes from sample 0 of the sets whatever was chosen; the early return on an empty
    // Before keeps that index valid.
    for (const MeasPoint& p : pick(0, false)) c.Freq.push_back(p.x);
    c.PointCount = static_cast<int>(rows.size());
    return c;
}

std::string HarmonicsFileText(const std::string& beforeFile, const AgeingCurves& c, bool beforeLoaded) {
    std::string t = "Envelop of emission spectrum for " + beforeFile + "\n***\n";
    for (const std::string& note : c.Notes) t += note + "\n";
    t += "Freq; Envelop for N samples before/after ageing\n";
    // Per row: the frequency, then for each chosen sample a tab and the before value when
    // beforeLoaded, and with after data a tab and the after value or n/a.
    for (int k = 0; k < c.PointCount; ++k) {
        t += AgeingFreqText(c.Freq[k]);
        for (std::size_t j = 0; j < c.Samples.size(); ++j) {
            if (beforeLoaded) t += "\t" + AgeingValueText(c.Before[j][k].y);
            if (c.HasAfter) t += "\t" + (c.After[j].empty() ? std::string("n/a") : AgeingValueText(c.After[j][k].y));
        }
        t += "\n";
    }
    return t;
}
