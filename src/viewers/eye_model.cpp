/*
 * Builds the eye-diagram analysis from a transient result. The probe's data and clock columns are
 * found, the clock's period and rising edges extracted, and the data folded into overlaid traces
 * that start half a period before each edge. ReadEyeSamples feeds EyeSamplesOf, and
 * ExtractEyeClock feeds FoldEye, whose points go to FoldBounds and ComputeEyeIndicators.
 * BuildEyeHistogram supplies the levels, medians and spreads used throughout. EyeIndicatorTableOf
 * turns the indicators into text. The fold, bounds and period passed to the indicators must come
 * from the same run.
 */
#include "viewers/eye_model.h"

#include "plot/number_format.h"
#include "plot/own_canvas_interaction.h"
#include "simresults/result_readers.h"
#include "util/eng_number.h"
#include "util/text_words.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// An empty node name or "0" both count as ground.
bool IsGround(const std::string& node) { return node.empty() || node == "0"; }

// Min, max, count and mean of values fed one by one; the spread from a second
// pass over the same values.
struct Accumulator {
    double Sum = 0, Min = 0, Max = 0;
    int Count = 0;
    void Add(double v) {
        // Only the first value sets both ends; each later value can move at most one of them.
        if (Count == 0) Min = Max = v;
        else if (v < Min) Min = v;
        else if (v > Max) Max = v;
        Sum += v;
        ++Count;
    }
    // The mean of no values is 0.
    double Mean() const { return Count == 0 ? 0 : Sum / Count; }
};

}  // namespace

EyeProbeChoice ChooseEyeProbe(const std::vector<EyeProbe>& enabled) {
    EyeProbeChoice choice;
    if (enabled.empty()) return choice;
    choice.Found = true;
    // Only the first enabled probe is used; the warning gives the count, so three probes give "3
    // eye diagram probes are enabled…".
    choice.Probe = enabled.front();
    if (enabled.size() > 1)
        choice.Warning = std::to_string(enabled.size()) +
                         " eye diagram probes are enabled: only the first one is used.";
    return choice;
}

std::string EyeSignalText(const EyeProbe& probe) { return "V(" + probe.DataNode + ")"; }

bool EyeColumnMatches(const std::string& column, const std::string& node, const std::string& ref) {
    // An empty node name, for example a missing clock pin, matches no column.
    if (node.empty()) return false;
    const std::string col = Lower(column);
    // A data pin over a reference other than ground is printed as the difference.
    std::string name = "v(" + Lower(node) + ")";
    if (!IsGround(ref)) name += "-v(" + Lower(ref) + ")";
    // ngspice cuts header words to 15 characters.
    return col == name || (col.size() == 15 && name.size() > 15 && name.compare(0, 15, col) == 0);
}

EyeSamples EyeSamplesOf(const SimResult& result, const EyeProbe& probe) {
    EyeSamples s;
    s.Status = result.Status;
    // An unreadable result gives Found false, with only the status copied.
    if (!result.Read()) return s;
    int data = -1, clock = -1;
    // The first matching column is the data; the clock search then skips that column.
    for (int i = 0; i < result.NbSignals() && data < 0; ++i)
        if (EyeColumnMatches(result.Signals[i].Column, probe.DataNode, probe.RefNode)) data = i;
    if (data < 0) return s;
    for (int i = 0; i < result.NbSignals() && clock < 0; ++i)
        if (i != data && EyeColumnMatches(result.Signals[i].Column, probe.ClockNode, probe.RefNode)) clock = i;
    // Without a matching clock column, the column right after the data is taken. With data at
    // index 2 of 4 columns, index 3 is used; when the data is the last column, nothing is found.
    if (clock < 0 && data + 1 < result.NbSignals()) clock = data + 1;
    if (clock < 0) return s;
    // At most EyeMaxPoints samples are kept, and the time check runs over those only.
    const std::size_t n = std::min<std::size_t>(result.Time.size(), EyeMaxPoints);
    s.Refusal = TimeColumnRefusal(std::span(result.Time).first(n), "The waveform");
    // A refused time column leaves Found false, with the refusal text set.
    if (!s.Refusal.empty()) return s;
    s.Time.assign(result.Time.begin(), result.Time.begin() + n);
    s.Data.assign(result.Signals[data].Values.begin(), result.Signals[data].Values.begin() + n);
    s.Clock.assign(result.Signals[clock].Values.begin(), result.Signals[clock].Values.begin() + n);
    s.Found = true;
    return s;
}

EyeSamples ReadEyeSamples(const std::string& fileName, const EyeProbe& probe) {
    ReadOptions options = TransientWindowOptions();
    options.Limits.MaxSignals = std::numeric_limits<int>::max();
    options.Limits.MaxPoints = EyeMaxPoints;
    return EyeSamplesOf(ReadResultFile(fileName, options), probe);
}

EyeClock ExtractEyeClock(const std::vector<double>& t, const std::vector<double>& c) {
    EyeClock clk;
    const std::size_t n = std::min(t.size(), c.size());
    if (n == 0) return clk;
    const auto [lo, hi] = std::minmax_element(c.begin(), c.begin() + n);
    clk.Min = *lo;
    clk.Max = *hi;
    // The 50 % and 10 % levels of the clock; a clock from 0 to 1 V gives mid 0.5 and low 0.1.
    const double mid = (clk.Min + clk.Max) / 2;
    const double low = clk.Min + 0.1 * (clk.Max - clk.Min);
    const std::size_t last = n - 1;
    // The scan first reaches a sample below the 10 % level, which skips a clock that starts high.
    // It then takes the first rise through mid as t1. The next fall below mid and rise through it
    // end one period. No scan moves past the last index.
    std::size_t i = 0;
    while (i < last && c[i] >= low) ++i;
    while (i < last && c[i] < mid) ++i;
    const double t1 = t[i];
    while (i < last && c[i] >= mid) ++i;
    while (i < last && c[i] < mid) ++i;
    // Running out of samples gives no period, as does never leaving index 0. Here i > 0 and i <
    // last, which also keeps t[i - 1] and t[i + 1] in range.
    if (i >= last || i == 0) return clk;
    // d spans the two steps around the edge. A raw 1.02e-9 with d = 0.2e-9 gives nearbyint(5.1) =
    // 5 steps, so 1.0e-9.
    const double raw = t[i] - t1;
    const double d = t[i + 1] - t[i - 1];
    // The period is rounded to the time step around the edge; where the times
    // there are equal (ngspice prints steps finer than its digits as equal
    // times) it stays as measured.
    clk.Period = d > 0 ? d * std::nearbyint(raw / d) : raw;
    clk.HasPeriod = true;

    // Edge collection skips the first period. It stops once the scan passes two periods before the
    // last sample, or after EyeMaxClockEdges edges.
    i = 0;
    while (i < last && t[i] < clk.Period) ++i;
    while (static_cast<int>(clk.Edges.size()) < EyeMaxClockEdges && i < last && t[i] < t[last] - 2 * clk.Period) {
        // The clock must have been low (at or below its 10 % level) before an edge.
        while (i < last && c[i] > low) ++i;
        const std::size_t start = i;
        while (i < last && c[i] < mid) ++i;
        // The recorded edge time is that of the first sample at or above mid after the low
        // stretch; i > start means the scan actually passed through low samples.
        if (i > start) clk.Edges.push_back(t[i]);
        // Steps past the edge sample so that the next search starts after it.
        ++i;
    }
    return clk;
}

std::string EyeClockFrequencyText(double period) {
    // 1e-6 / period is the frequency in MHz, so 1e-9 s gives "1000.0". Texts shorter than 4
    // characters get leading blanks: 2e-6 s gives " 0.5".
    std::string s = FormatRealWithPattern("%.1f", 1e-6 / period);
    if (s.size() < 4) s.insert(0, 4 - s.size(), ' ');
    return s;
}

EyeFold FoldEye(const std::vector<double>& t, const std::vector<double>& d, const EyeClock& clock) {
    EyeFold fold;
    const std::size_t n = std::min(t.size(), d.size());
    // At least two edges are needed, because the last edge never starts a trace.
    if (n == 0 || clock.Edges.size() < 2) return fold;
    const double T = clock.Period;
    fold.Points.reserve(std::min<std::size_t>(EyeMaxPoints, n * 2));
    std::size_t s = 0;
    // Every edge but the last starts one trace, so 5 edges give 4 traces; the point total is
    // capped at EyeMaxPoints.
    for (std::size_t e = 0; e + 1 < clock.Edges.size() && fold.Points.size() < EyeMaxPoints; ++e) {
        const double te = clock.Edges[e];
        // The search resumes from the previous edge's position. s then keeps the first sample at
        // or after this edge for the next edge's search.
        std::size_t k = s;
        while (k < n - 1 && t[k] < te) ++k;
        s = k;
        while (k > 0 && t[k] > te - 0.5 * T) --k;
        // Each trace takes samples from about half a period before its edge to 1.5 periods after,
        // shifted so that the edge is at time 0. Neighbouring traces overlap, so one sample can
        // appear in two traces.
        while (k < n && t[k] < te + 1.5 * T && fold.Points.size() < EyeMaxPoints) {
            fold.Points.push_back({t[k] - te, d[k]});
            ++k;
        }
        ++fold.Traces;
    }
    return fold;
}

EyeBounds FoldBounds(const std::vector<Point2DType>& p) {
    EyeBounds b;
    if (!p.empty()) {
        // The X range comes only from the first and last points, that is the first trace's start
        // and the last trace's end; Y is scanned over every point.
        b.Min = {p.front().x, p.front().y};
        b.Max = {p.back().x, p.back().y};
        for (const Point2DType& q : p) {
            b.Min.y = std::min(b.Min.y, q.y);
            b.Max.y = std::max(b.Max.y, q.y);
        }
    }
    // A zero span is widened by 1 on each side so that the axis has a range; an empty fold gives
    // -1..1 on both axes.
    if (b.Min.x == b.Max.x) b.Min.x -= 1, b.Max.x += 1;
    if (b.Min.y == b.Max.y) b.Min.y -= 1, b.Max.y += 1;
    return b;
}

OwnCanvasStyle EyePlotStyle() {
    OwnCanvasStyle style;
    style.XTitle = "Time (s)";
    style.YTitle = "Amplitude (V)";
    style.FontSize = 0;
    style.Form = OwnCurveForm::FoldedTraces;
    style.YLinesAdjust = 1;
    return style;
}

std::string FoldedEyeFileText(const std::string& schematicFile, const EyeFold& fold) {
    std::string out = "Eye Diagram Extracted from: " + schematicFile + "\nNumber of period: " +
                      std::to_string(fold.Traces) + "\n";
    out.reserve(out.size() + fold.Points.size() * 40);
    for (const Point2DType& p : fold.Points) out += FloatToStrDot(p.x) + " " + FloatToStrDot(p.y) + "\n";
    return out;
}

// The extension that was chosen is dropped and ".txt" always put in its place.
std::string FoldedEyeFileName(const std::string& chosen) { return StripExtension(chosen) + ".txt"; }

// ---- Indicators -----------------------------------------------------------

EyeHistogram BuildEyeHistogram(const std::vector<Point2DType>& pts, EyeAxis axis) {
    EyeHistogram h;
    const int n = static_cast<int>(pts.size());
    auto v = [axis](const Point2DType& p) { return axis == EyeAxis::X ? p.x : p.y; };
    auto w = [axis](const Point2DType& p) { return axis == EyeAxis::X ? p.y : p.x; };
    if (n == 0) return h;
    h.Min = h.Max = v(pts.front());
    double sum = 0;
    for (const Point2DType& p : pts) {
        h.Min = std::min(h.Min, v(p));
        h.Max = std::max(h.Max, v(p));
        sum += v(p);
    }
    // Three times 1 + 3.3 log10 n, truncated, capped at EyeMaxClasses. n = 1000 gives int(10.9) =
    // 10, so 30 classes; n = 1 gives 3. n is rounded to float before the logarithm.
    const int classes =
        std::min(EyeMaxClasses, 3 * static_cast<int>(1 + 3.3 * std::log10(static_cast<double>(static_cast<float>(n)))));
    h.Classes.resize(classes);
    // When all values are equal, Width is 0 and no point is classified, so Stat alone carries
    // them.
    h.Width = (h.Max - h.Min) / classes;
    std::vector<int> which(n, -1);
    // sums collects the other coordinate. In an X histogram, each class (a time slice) thus gets
    // the mean voltage of its points.
    std::vector<double> sums(classes, 0.0);
    for (int i = 0; i < n; ++i) {
        const double x = v(pts[i]);
        if (!(h.Width > 0) || x < h.Min) continue;
        // The first class k (from 1) with x < Min + k * Width.
        int k = std::clamp(static_cast<int>(std::floor((x - h.Min) / h.Width)), 0, classes - 1);
        while (k > 0 && x < h.Min + k * h.Width) --k;
        while (k < classes && !(x < h.Min + (k + 1) * h.Width)) ++k;
        // A value that reaches no class bound, as the maximum can, is left out of every class and
        // counts only in Stat.
        if (k >= classes) continue;
        which[i] = k;
        ++h.Classes[k].Count;
        sums[k] += w(pts[i]);
    }
    for (int k = 0; k < classes; ++k)
        if (h.Classes[k].Count) h.Classes[k].Mean = sums[k] / h.Classes[k].Count;
    // A second pass over the classified points gives each class the population spread of the other
    // coordinate about its class mean.
    std::vector<double> sq(classes, 0.0);
    for (int i = 0; i < n; ++i)
        if (which[i] >= 0) {
            const double d = w(pts[i]) - h.Classes[which[i]].Mean;
            sq[which[i]] += d * d;
        }
    // The mode class is the first one with the highest count; later ties do not replace it.
    int modeClass = 0;
    for (int k = 0; k < classes; ++k) {
        EyeHistogramClass& c = h.Classes[k];
        if (c.Count) c.StdDev = std::sqrt(sq[k] / c.Count);
        c.Centre = h.Min + (k + 0.5) * h.Width;
        if (c.Count > h.Classes[modeClass].Count) modeClass = k;
    }
    EyeStatRecord& st = h.Stat;
    st.Count = n;
    st.Min = h.Min;
    st.Max = h.Max;
    st.Range = h.Max - h.Min;
    st.Mean = sum / n;
    double dev = 0;
    for (const Point2DType& p : pts) dev += (v(p) - st.Mean) * (v(p) - st.Mean);
    // Population standard deviation of the histogram coordinate, over all n points, classified or
    // not.
    st.StdDev = std::sqrt(dev / n);
    // Equal values have no spread, whatever the rounding of their sum says.
    if (h.Min == h.Max) st.Mean = h.Min, st.StdDev = 0;
    if (classes > 0) {
        st.Median = HistogramMedian(h);
        h.Mode = h.Classes[modeClass].Centre;
    }
    return h;
}

double HistogramMedian(const EyeHistogram& h) {
    const int n = h.Stat.Count;
    if (h.Classes.empty()) return NaN;
    // m is the middle position for odd n and one past the middle for even n: n = 5 gives 3, and n
    // = 4 gives 3.
    const int m = n % 2 ? (n + 1) / 2 : n / 2 + 1;
    int total = 0;
    for (int c = 0; c < h.ClassCount(); ++c) {
        total += h.Classes[c].Count;
        // When the running count passes m, that class's centre is the median. Landing exactly on m
        // averages it with the previous class's centre, taken as 0 before the first class. Counts
        // 2, 1, 2 with n = 5 give (centre 1 + centre 0) / 2.
        if (total > m) return h.Classes[c].Centre;
        if (total == m) return (h.Classes[c].Centre + (c > 0 ? h.Classes[c - 1].Centre : 0.0)) / 2;
    }
    // The classified points fall short of the median position (points at the
    // maximum, or all points equal): the middle of the classified range.
    return (h.Min + h.Max) / 2;
}

namespace {

// The crossing voltage of one crossing set: the mean voltage of the time slice
// with the smallest spread, within 20 % to 80 % of the provisional amplitude.
double CrossingVoltage(const std::vector<Point2DType>& set, double v0, double a) {
    // An X histogram of the set: each class is a time slice, and its StdDev is the spread of the
    // voltages in that slice.
    const EyeHistogram h = BuildEyeHistogram(set, EyeAxis::X);
    int best = -1;
    for (int k = 0; k < h.ClassCount(); ++k)
        if (h.Classes[k].Count >= 2 && (best < 0 || h.Classes[k].StdDev < h.Classes[best].StdDev)) best = k;
    if (best < 0) return NaN;
    const double o = h.Classes[best].Centre, w = h.Width;
    double sum = 0;
    int count = 0;
    for (const Point2DType& p : set)
        if (p.x >= o - w / 2 && p.x <= o + w / 2 && p.y >= v0 + 0.2 * a && p.y <= v0 + 0.8 * a) sum += p.y, ++count;
    return count ? sum / count : NaN;
}

EyeStatRecord RecordOf(const Accumulator& acc, const std::vector<double>& spreadValues) {
    EyeStatRecord r;
    r.Count = acc.Count;
    r.Min = acc.Min;
    r.Max = acc.Max;
    r.Range = acc.Max - acc.Min;
    r.Mean = acc.Mean();
    // Equal values take Min as their mean exactly. The spread is computed only from two values up.
    if (acc.Count && acc.Min == acc.Max) r.Mean = acc.Min;
    else if (acc.Count >= 2) {
        double s = 0;
        for (double v : spreadValues) s += (v - r.Mean) * (v - r.Mean);
        // The sum over spreadValues is divided by acc.Count, the count of all accepted values,
        // even when spreadValues holds fewer.
        r.StdDev = std::sqrt(s / acc.Count);
    }
    return r;
}

// The w at which u passes `at`, linearly between (u0, w0) and (u1, w1); w0 when
// u0 = u1.
double Between(double u0, double u1, double w0, double w1, double at) {
    if (u0 == u1) return w0;
    const double du = u1 - u0;
    // The weights add up to 1 when at lies between u0 and u1: u0 = 0, u1 = 2, at = 0.5 give 0.75
    // w0 + 0.25 w1.
    return std::fabs((u1 - at) / du) * w0 + std::fabs((u0 - at) / du) * w1;
}

// The values of the consecutive pairs (a, b) of a set that `take` accepts; the
// spread sums the values of all of them, or with growingOnly of the pairs where x
// grows (divided by the count of all).
template <class Take, class Value>
EyeStatRecord PairValues(const std::vector<Point2DType>& s, bool growingOnly, Take take, Value value) {
    Accumulator acc;
    std::vector<double> spread;
    for (std::size_t k = 1; k < s.size(); ++k) {
        const Point2DType a = s[k - 1], b = s[k];
        if (!take(a, b)) continue;
        const double v = value(a, b);
        acc.Add(v);
        if (!growingOnly || a.x < b.x) spread.push_back(v);
    }
    EyeStatRecord r = RecordOf(acc, spread);
    // Pair records carry no median; it is set to 0.
    r.Median = 0;
    return r;
}

// Times where consecutive points of one trace pass the level L; pairs of equal
// times count when equalTimesCount.
EyeStatRecord CrossingTimes(const std::vector<Point2DType>& s, double L, bool equalTimesCount) {
    return PairValues(
        s, true,
        [&](Point2DType a, Point2DType b) {
            // Requiring time to grow drops the jump from one trace's end back to the next trace's
            // start in the folded list. With equalTimesCount, a vertical pair also counts and
            // gives its shared time. L lies within the pair's values, bounds included.
            return (a.x < b.x || (equalTimesCount && a.x == b.x)) && std::min(a.y, b.y) <= L &&
                   L <= std::max(a.y, b.y);
        },
        [&](Point2DType a, Point2DType b) { return a.x == b.x ? a.x : Between(a.y, b.y, a.x, b.x, L); });
}

// Voltages of consecutive points of one trace at the time tc, near the level L.
EyeStatRecord CrossingVoltages(const std::vector<Point2DType>& s, double L, double tc, double a) {
    EyeStatRecord r = PairValues(
        s, false,
        [&](Point2DType p, Point2DType q) {
            // A pair must bracket the mean crossing time tc, and its second point must lie within
            // 15 % of a around L. The value is the voltage interpolated at tc.
            return p.x <= q.x && p.x <= tc && tc <= q.x && L - 0.15 * a < q.y && q.y < L + 0.15 * a;
        },
        [&](Point2DType p, Point2DType q) { return Between(p.x, q.x, p.y, q.y, tc); });
    r.Range = 0;
    return r;
}

// A transition starts at the first sample past the start threshold and ends at the first sample
// reaching the far threshold. A return past the start threshold first drops it, as `cancels` is
// tested before `ends`. A transition cut off by the end of the data is not counted.
template <class Start, class Cancel, class End>
EyeStatRecord TransitionTimes(const std::vector<double>& t, const std::vector<double>& v, Start outside,
                              Cancel cancels, End ends) {
    const std::size_t n = std::min(t.size(), v.size());
    Accumulator acc;
    std::vector<double> times;
    std::size_t i = 0;
    while (i < n) {
        while (i < n && !outside(v[i])) ++i;  // still on the level the transition leaves
        while (i < n && outside(v[i])) ++i;
        if (i >= n) break;
        // The first sample after the run beyond the start threshold, so just past it.
        const double start = t[i];
        std::size_t j = i;
        while (j < n && !cancels(v[j]) && !ends(v[j])) ++j;
        if (j >= n) break;
        if (ends(v[j])) {
            acc.Add(t[j] - start);
            times.push_back(t[j] - start);
        }
        // Resumes after the sample that ended or cancelled the transition.
        i = j + 1;
    }
    EyeStatRecord r = RecordOf(acc, times);
    r.Range = 0;
    return r;
}

}  // namespace

EyeStatRecord ComputeRiseTime(const std::vector<double>& t, const std::vector<double>& v, double low, double high) {
    // Samples 0, 0.2, 0.5 and 0.95 at times 0..3, with low 0.1 and high 0.9, start at t = 1 and
    // end at t = 3, a rise time of 2.
    return TransitionTimes(
        t, v, [low](double x) { return x < low; }, [low](double x) { return x < low; },
        [high](double x) { return x >= high; });
}

EyeStatRecord ComputeFallTime(const std::vector<double>& t, const std::vector<double>& v, double low, double high) {
    // The mirror of the rise: from the first sample at or below high after being above it, to the
    // first sample at or below low.
    return TransitionTimes(
        t, v, [high](double x) { return x > high; }, [high](double x) { return x > high; },
        [low](double x) { return x <= low; });
}

EyeIndicators ComputeEyeIndicators(const std::vector<Point2DType>& fold, double T, const EyeBounds& bounds,
                                   const std::vector<double>& time, const std::vector<double>& data) {
    EyeIndicators r;
    const double mid = (bounds.Max.y + bounds.Min.y) / 2, swing = bounds.Max.y - bounds.Min.y;
    std::vector<Point2DType> zero, one;
    for (const Point2DType& p : fold) {
        // Points below mid − 20 % of the swing form the zero set, and points above mid + 20 % the
        // one set; each set stops at 100000 points.
        if (p.y < mid - 0.2 * swing && zero.size() < 100000) zero.push_back(p);
        if (p.y > mid + 0.2 * swing && one.size() < 100000) one.push_back(p);
    }
    // An empty set has no level: without both levels no crossing can be found
    // (a flat eye).
    const double v1 = one.empty() ? NaN : BuildEyeHistogram(one, EyeAxis::Y).Stat.Median;
    const double v0 = zero.empty() ? NaN : BuildEyeHistogram(zero, EyeAxis::Y).Stat.Median;
    // a is NaN when either set is empty.
    const double a = v1 - v0;

    std::vector<Point2DType> s1, s2;
    for (const Point2DType& p : fold) {
        // s1 holds the crossing near the edge at 0 (−0.25 T to 0.5 T), and s2 the next crossing
        // near T (0.5 T to 1.25 T). Points exactly at 0.5 T fall in neither set.
        if (p.x > -0.25 * T && p.x < 0.5 * T) s1.push_back(p);
        if (p.x > 0.5 * T && p.x < 1.25 * T) s2.push_back(p);
    }
    const double l1 = CrossingVoltage(s1, v0, a), l2 = CrossingVoltage(s2, v0, a);
    r.CrossTime1 = CrossingTimes(s1, l1, true);
    // Only the first set counts vertical pairs.
    r.CrossTime2 = CrossingTimes(s2, l2, false);
    r.CrossLevel1 = CrossingVoltages(s1, l1, r.CrossTime1.Mean, a);
    r.CrossLevel2 = CrossingVoltages(s2, l2, r.CrossTime2.Mean, a);
    // The combined crossing level averages the two sets' mean, spread, minimum and maximum, but
    // adds their counts.
    r.CrossLevel.Mean = (r.CrossLevel1.Mean + r.CrossLevel2.Mean) / 2;
    r.CrossLevel.StdDev = (r.CrossLevel1.StdDev + r.CrossLevel2.StdDev) / 2;
    r.CrossLevel.Min = (r.CrossLevel1.Min + r.CrossLevel2.Min) / 2;
    r.CrossLevel.Max = (r.CrossLevel1.Max + r.CrossLevel2.Max) / 2;
    r.CrossLevel.Count = r.CrossLevel1.Count + r.CrossLevel2.Count;
    // Crossings must be found in both sets, with at least one crossing voltage.
    r.CrossingsFound = r.CrossTime1.Count && r.CrossTime2.Count && r.CrossLevel.Count;
    if (!r.CrossingsFound) return r;

    // Three spreads are trimmed from each crossing. Crossings at 0.1 ns ± 0.01 and 1.1 ns ± 0.02
    // give (1.1 − 0.06) − (0.1 + 0.03) = 0.91 ns.
    r.Width.Mean = (r.CrossTime2.Mean - 3 * r.CrossTime2.StdDev) - (r.CrossTime1.Mean + 3 * r.CrossTime1.StdDev);

    std::vector<Point2DType> ones, zeros;
    // Levels are read mid-eye, 0.4 T to 0.6 T after the first crossing. Points at or above the
    // crossing level count as ones.
    const double from = r.CrossTime1.Mean + 0.4 * T, to = r.CrossTime1.Mean + 0.6 * T;
    for (const Point2DType& p : fold)
        if (p.x >= from && p.x <= to) (p.y >= r.CrossLevel.Mean ? ones : zeros).push_back(p);
    r.Level1 = BuildEyeHistogram(ones, EyeAxis::Y).Stat;
    r.Level0 = BuildEyeHistogram(zeros, EyeAxis::Y).Stat;
    r.LevelsFound = r.Level1.Count && r.Level0.Count;
    if (!r.LevelsFound) return r;

    const double amp = r.Level1.Mean - r.Level0.Mean;
    r.Amplitude.Mean = amp;
    // The amplitude spread is the root of the sum of the squared level spreads; its minimum and
    // maximum are the worst cases of the two levels.
    r.Amplitude.StdDev = std::hypot(r.Level1.StdDev, r.Level0.StdDev);
    r.Amplitude.Min = r.Level1.Min - r.Level0.Max;
    r.Amplitude.Max = r.Level1.Max - r.Level0.Min;
    // Eye height trims three spreads from each level, just as eye width trims them from the
    // crossings.
    r.Height.Mean = (r.Level1.Mean - 3 * r.Level1.StdDev) - (r.Level0.Mean + 3 * r.Level0.StdDev);
    r.SNR.Mean = amp / (r.Level1.StdDev + r.Level0.StdDev);
    // Peak-to-peak jitter is the larger crossing-time range of the two sets.
    r.JitterPP.Mean = std::max(r.CrossTime1.Range, r.CrossTime2.Range);
    // Rise and fall times are measured on the unfolded data, between 10 % and 90 % of the
    // amplitude above the 0 level.
    const double low = r.Level0.Mean + 0.1 * amp, high = r.Level0.Mean + 0.9 * amp;
    r.RiseTime = ComputeRiseTime(time, data, low, high);
    r.FallTime = ComputeFallTime(time, data, low, high);
    return r;
}

std::string EyePatternText(const char* pattern, double v) {
    // NaN and infinities become words, so divisions by a zero amplitude or spread show "undefined"
    // or "infinite".
    if (std::isnan(v)) return "undefined";
    if (std::isinf(v)) return v > 0 ? "infinite" : "-infinite";
    // The pattern's length minus 2 gives the decimals: "0.##" gives 2.
    return FormatTrimmedDecimals(v, static_cast<int>(std::string(pattern).size()) - 2);  // "0.###" has 3
}

std::string EyeEngText(double v, int decimals) {
    if (std::isnan(v)) return "undefined";
    if (std::isinf(v)) return v > 0 ? "infinite" : "-infinite";
    return FormatEngValue(v, decimals);
}

EyeIndicatorTable EmptyEyeIndicatorTable() {
    EyeIndicatorTable t;
    const char* head[5] = {"Indicator", "Avg.", "Std dev.", "Min.", "Max."};
    // These labels fill rows 1 to 11 in this order, with the header in row 0 and labels in column
    // 0.
    const char* rows[11] = {"0 level",      "1 level", "Eye ampl.",  "Eye height", "Eye width", "Cross. level",
                            "Eye cross. %", "SNR",     "Jitter p-p", "Rise time",  "Fall time"};
    for (int c = 0; c < 5; ++c) t.Cells[0][c] = head[c];
    for (int r = 0; r < 11; ++r) t.Cells[r + 1][0] = rows[r];
    return t;
}

EyeIndicatorTable EyeIndicatorTableOf(const EyeIndicators& ind, double T) {
    EyeIndicatorTable t = EmptyEyeIndicatorTable();
    // Without crossings, only the header and labels remain, and the status says why.
    if (!ind.CrossingsFound) {
        t.Status = "Eye crossings have not been detected !";
        return t;
    }
    // Columns that are not given show "_".
    auto row = [&t](int r, std::string a, std::string b = "_", std::string c = "_", std::string d = "_") {
        t.Cells[r][1] = std::move(a);
        t.Cells[r][2] = std::move(b);
        t.Cells[r][3] = std::move(c);
        t.Cells[r][4] = std::move(d);
    };
    auto p3 = [](double v) { return EyePatternText("0.###", v); };
    auto p2 = [](double v) { return EyePatternText("0.##", v); };
    auto e3 = [](double v) { return EyeEngText(v, 3); };
    const EyeStatRecord& cl = ind.CrossLevel;
    // Crossing level (row 6) and eye width (row 5) need only crossings, so they are filled before
    // the level check; the width is also shown divided by T, in unit intervals.
    row(6, p3(cl.Mean), p3(cl.StdDev), p3(cl.Min), p3(cl.Max));
    row(5, EyeEngText(ind.Width.Mean, 2) + " (" + EyeEngText(ind.Width.Mean / T, 2) + "UI)");
    if (!ind.LevelsFound) {
        t.Status = "Zero and One levels have not been detected !";
        return t;
    }
    const EyeStatRecord &l0 = ind.Level0, &l1 = ind.Level1, &am = ind.Amplitude;
    row(1, p3(l0.Mean), e3(l0.StdDev), p3(l0.Min), p3(l0.Max));
    row(2, p3(l1.Mean), e3(l1.StdDev), p3(l1.Min), p3(l1.Max));
    row(3, p3(am.Mean), p3(am.StdDev), p3(am.Min), p3(am.Max));
    row(4, p3(ind.Height.Mean));
    const double a = am.Mean;
    // The crossing's place between the 0 level (0 %) and the 1 level (100 %); levels 0 and 1 V
    // with a crossing at 0.5 V give 50.
    row(7, p2((cl.Mean - l0.Mean) * 100 / a), p2(100 * cl.StdDev / a), p2((cl.Min - l0.Mean) * 100 / a),
        p2((cl.Max - l0.Mean) * 100 / a));
    row(8, p3(ind.SNR.Mean));
    row(9, e3(ind.JitterPP.Mean));
    // The rise and fall rows stay empty when no transition was measured.
    if (ind.RiseTime.Count)
        row(10, e3(ind.RiseTime.Mean), e3(ind.RiseTime.StdDev), e3(ind.RiseTime.Min), e3(ind.RiseTime.Max));
    if (ind.FallTime.Count)
        row(11, e3(ind.FallTime.Mean), e3(ind.FallTime.StdDev), e3(ind.FallTime.Min), e3(ind.FallTime.Max));
    return t;
}
