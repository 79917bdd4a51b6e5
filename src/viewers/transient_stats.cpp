/*
 * Computes the statistics of every loaded signal of a source: an amplitude histogram, the low and
 * high levels, and timing events for rise and fall times, periods, frequencies, duty cycles and
 * three jitters. One histogram per timing quantity follows. ComputeCurveStatistics fixes the
 * order: the amplitude histogram feeds the level search, the levels drive the timing scans, and
 * the events feed the timing histograms. Every histogram uses ClassBounds and DDPClassOf, which
 * sort values into equal-width 1-based classes whose x is the class centre. StatGridRows and
 * DisplayedCurvesText turn the model's distributions and display tables into the texts of the
 * statistics grid and of a point listing.
 */
#include "viewers/transient_stats.h"

#include "util/eng_number.h"

#include <algorithm>
#include <cmath>

namespace {

// A distribution whose spread is below 1e-4 of its smallest value is flat; an
// undefined ratio (smallest value 0) is not.
bool IsFlat(double lo, double hi) {
    // Example: lo 1 and hi 1.00005 give r = 5e-5, which is flat. With lo 0 the ratio is infinite
    // or NaN, so the comparison is false.
    const double r = std::fabs((hi - lo) / lo);
    return r < 1e-4;
}

// 0.1 when every value is 0, a tenth of the value for a flat set, and otherwise the span split
// into nbClass classes.
double ClassWidth(double lo, double hi, int nbClass, bool flat) {
    if (lo == 0 && hi == 0) return 0.1;
    if (flat) return std::fabs(0.1 * lo);
    return (hi - lo) / nbClass;
}

int ClassCount(int values, int factor) {
    // Example: 1000 values give int(1 + 3.3 x 3) = 10, times the amplitude factor 3, so 30
    // classes. 200000 samples give 18 x 3 = 54 classes.
    const int k = factor * static_cast<int>(1 + 3.3 * std::log10(static_cast<double>(values)));
    return std::clamp(k, 1, DDPMaxClasses);
}

void SetPositions(DDPRecord& out, int c) {
    for (int k = 0; k < out.NbClass[c]; ++k) out.Pt[c][k].x = out.ClassMin[c] + (k + 0.5) * out.dClass[c];
}

// The bounds, class count and width of a set of values; classes cleared.
template <class ValueAt>
void ClassBounds(int count, ValueAt value, int factor, DDPRecord& out, int c) {
    // count must be at least 1, because value(0) seeds both bounds.
    double lo = value(0), hi = lo;
    for (int i = 1; i < count; ++i) {
        const double v = value(i);
        if (v < lo) lo = v;
        if (v > hi) hi = v;
    }
    const bool flat = IsFlat(lo, hi);
    out.ClassMin[c] = lo;
    out.ClassMax[c] = hi;
    out.NbClass[c] = flat ? 1 : ClassCount(count, factor);
    out.dClass[c] = ClassWidth(lo, hi, out.NbClass[c], flat);
    out.Pt[c].assign(out.NbClass[c], Point2DType{0, 0});
}

// Below a level, at it or above: the three crossing tests of the period and
// jitter scans.
struct Crossing {
    double Arm, Confirm, Abandon;
    bool Rising;
};

// Advances i through the samples until a crossing is confirmed; returns its
// arming time, i standing after the confirming sample.
std::optional<double> FindCrossing(const std::vector<Point2DType>& s, int n, int& i, const Crossing& c) {
    bool armed = false;
    double t = 0;
    for (; i < n; ++i) {
        const double y = s[i].y;
        // On each sample the checks run arm, confirm, abandon. Example, rising at 50/70/30 % of
        // 0..1 V: 0.2, then 0.55 arms, 0.4 stays armed, 0.25 abandons, 0.6 arms again and 0.8
        // confirms, so the result is the time of 0.6.
        if (!armed && (c.Rising ? y >= c.Arm : y <= c.Arm)) {
            t = s[i].x;
            armed = true;
        }
        if (armed && (c.Rising ? y >= c.Confirm : y <= c.Confirm)) {
            // i moves past the confirming sample, so the caller's next search starts after this
            // crossing.
            ++i;
            return t;
        }
        if (armed && (c.Rising ? y < c.Abandon : y > c.Abandon)) armed = false;
    }
    return std::nullopt;
}

// Rise (rising = true) or fall times between the levels lo and hi.
int EdgeAnalysis(const std::vector<Point2DType>& s, int n, int start, double lo, double hi, bool rising,
                 std::vector<TimeStatEvent>& ev) {
    // Rise times go to Value[0] and fall times to Value[1]. Both passes number their events from 0
    // in the same table.
    const int q = rising ? 1 : 2;
    // Rise: wait below lo, arm at lo, complete at hi, abandon below lo. Fall mirrored.
    const double from = rising ? lo : hi, to = rising ? hi : lo;
    auto beyondFrom = [&](double y) { return rising ? y >= from : y <= from; };
    auto reachedTo = [&](double y) { return rising ? y >= to : y <= to; };
    int count = 0, i = start;
    // Stops at DDPMaxEvents edges, the size TimingAnalysis gives ev.
    while (count < DDPMaxEvents && i < n) {
        while (i < n && beyondFrom(s[i].y)) ++i;
        while (i < n && !beyondFrom(s[i].y)) ++i;
        if (i >= n) break;
        const double d = s[i].x;
        for (++i; i < n; ++i) {
            const double y = s[i].y;
            // Falling back behind the start level abandons this edge, and the outer loop waits for
            // a new approach.
            if (!beyondFrom(y)) {
                ++i;
                break;
            }
            if (reachedTo(y)) {
                ev[count].Value[q - 1] = s[i].x - d;
                ev[count].EventTime = d;
                ++count;
                ++i;
                break;
            }
        }
    }
    return count;
}

}  // namespace

// Returns a 1-based class. Example: classMin 0, d 0.5, 4 classes: 1.2 gives t 2.4 and class 3,
// which spans 1.0 up to 1.5. The maximum 2.0 gives t 4 and stays in class 4 rather than a fifth.
int DDPClassOf(double v, double classMin, double d, int nbClass) {
    if (nbClass <= 1) return 1;
    const double t = (v - classMin) / d;
    if (!(t >= 0) || !(d > 0)) return nbClass;  // below the first class, NaN or no width
    int k = t >= nbClass ? nbClass : static_cast<int>(t) + 1;
    // The division may round across a boundary: settle on the comparisons.
    while (k > 1 && v < classMin + (k - 1) * d) --k;
    while (k < nbClass && !(v < classMin + k * d)) ++k;
    return k;
}

// Bounds and class count come from all n samples, but only samples at or after skipTime are
// counted, averaged and placed in classes.
void ExtractDDPAmpl(const std::vector<Point2DType>& samples, int n, double skipTime, DDPRecord& out, int c) {
    out.NbClass[c] = 0;
    out.Pt[c].clear();
    n = std::min(n, static_cast<int>(samples.size()));
    if (n <= 0) {
        out.Distrib[c] = {};
        return;
    }
    ClassBounds(n, [&](int i) { return samples[i].y; }, 3, out, c);
    const double lo = out.ClassMin[c], hi = out.ClassMax[c], d = out.dClass[c];
    const int nbClass = out.NbClass[c];
    std::vector<double> counts(nbClass, 0.0);
    int m = 0;
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        if (samples[i].x < skipTime) continue;
        ++m;
        sum += samples[i].y;
        counts[DDPClassOf(samples[i].y, lo, d, nbClass) - 1] += 1;
    }
    DistribStat& st = out.Distrib[c];
    // Count records all n samples, while the mean and deviation use only the m counted ones.
    st = {lo, hi, 0, hi - lo, 0, n};
    if (m == 0) {
        // Nothing at or after the skip time: no histogram, nothing counted.
        out.NbClass[c] = 0;
        out.Pt[c].clear();
        st.Count = 0;
        return;
    }
    st.Mean = sum / m;
    double sq = 0;
    for (int i = 0; i < n; ++i)
        if (samples[i].x >= skipTime) sq += (samples[i].y - st.Mean) * (samples[i].y - st.Mean);
    // Population deviation: divided by m, not m - 1.
    st.StdDev = std::sqrt(sq / m);
    for (int k = 0; k < nbClass; ++k)
        out.Pt[c][k].y = hi == lo ? 1.0 : nbClass * (counts[k] / m) / (hi - lo);
    SetPositions(out, c);
}

// Uses factor 1 and stores the fraction of events per class rather than a density. A q out of
// range or no event leaves out as it was.
void ExtractDDPTiming(const std::vector<TimeStatEvent>& events, int a, int q, DDPRecord& out, int c) {
    a = std::min(a, static_cast<int>(events.size()));
    if (a < 1 || q < 1 || q > 8) return;
    auto value = [&](int i) { return events[i].Value[q - 1]; };
    ClassBounds(a, value, 1, out, c);
    const double lo = out.ClassMin[c], hi = out.ClassMax[c], d = out.dClass[c];
    const int nbClass = out.NbClass[c];
    double sum = 0;
    for (int i = 0; i < a; ++i) {
        out.Pt[c][DDPClassOf(value(i), lo, d, nbClass) - 1].y += 1;
        sum += value(i);
    }
    for (int k = 0; k < nbClass; ++k) out.Pt[c][k].y /= a;
    DistribStat& st = out.Distrib[c];
    st = {lo, hi, sum / a, hi - lo, 0, a};
    double sq = 0;
    for (int i = 0; i < a; ++i) sq += (value(i) - st.Mean) * (value(i) - st.Mean);
    st.StdDev = std::sqrt(sq / a);
    SetPositions(out, c);
}

// Min and max cover every sample, including those before the skip time.
void RefreshAmplitudeSignal(const std::vector<Point2DType>& samples, int n, const DDPRecord& ampl, int c,
                            const std::optional<TypedLevels>& levels, SignalCarac& carac) {
    n = std::min(n, static_cast<int>(samples.size()));
    if (n <= 0) return;
    carac.MinValue = carac.MaxValue = samples[0].y;
    for (int i = 1; i < n; ++i) {
        if (samples[i].y < carac.MinValue) carac.MinValue = samples[i].y;
        if (samples[i].y > carac.MaxValue) carac.MaxValue = samples[i].y;
    }
    carac.PeakToPeak = carac.MaxValue - carac.MinValue;
    // Given levels take precedence. With a single class, both picks land on that class, so the
    // levels are equal and the amplitude is 0.
    if (levels) {
        carac.LowLevel = levels->Low;
        carac.HighLevel = levels->High;
    } else if (ampl.NbClass[c] > 0) {
        // The two most populated classes: the first largest, then the first
        // largest once that one is lowered to the smallest density.
        std::vector<double> dens(ampl.NbClass[c]);
        for (int k = 0; k < ampl.NbClass[c]; ++k) dens[k] = ampl.Pt[c][k].y;
        const auto k1 = std::max_element(dens.begin(), dens.end()) - dens.begin();
        const double p1 = ampl.Pt[c][k1].x;
        dens[k1] = *std::min_element(dens.begin(), dens.end());
        const auto k2 = std::max_element(dens.begin(), dens.end()) - dens.begin();
        const double p2 = ampl.Pt[c][k2].x;
        carac.LowLevel = std::min(p1, p2);
        carac.HighLevel = std::max(p1, p2);
    } else {
        carac.LowLevel = carac.MinValue;
        carac.HighLevel = carac.MaxValue;
    }
    carac.Amplitude = std::fabs(carac.HighLevel - carac.LowLevel);
}

// hi and lo are percentages of the amplitude above LowLevel. Example: LowLevel 0, Amplitude 2 V,
// 10/90 give edge levels 0.2 and 1.8 V, and 30/50/70 % give 0.6, 1 and 1.4 V.
void TimingAnalysis(const std::vector<Point2DType>& s, int n, double skipTime, double hi, double lo,
                    SignalCarac& carac, std::vector<TimeStatEvent>& ev) {
    n = std::min(n, static_cast<int>(s.size()));
    // The table starts with 2000 zeroed events, and each quantity writes its own Value index into
    // them.
    ev.assign(DDPMaxEvents, TimeStatEvent{});
    auto level = [&](double p) { return carac.LowLevel + p / 100 * carac.Amplitude; };
    int start = 0;
    while (start < n && s[start].x < skipTime) ++start;
    std::array<int, 8>& count = carac.NbValues;
    count = {};

    count[0] = EdgeAnalysis(s, n, start, level(lo), level(hi), true, ev);
    count[1] = EdgeAnalysis(s, n, start, level(lo), level(hi), false, ev);

    // Arming at 50 %, confirming at 70 % and abandoning below 30 % (mirrored for falling) keeps
    // noise around the middle from counting as an edge.
    const Crossing rising{level(50), level(70), level(30), true};
    const Crossing falling{level(50), level(30), level(70), false};
    // Periods, frequencies and duty cycles, edge to edge.
    int i = start, periods = 0;
    while (i < n && s[i].y >= level(30)) ++i;
    std::optional<double> d = FindCrossing(s, n, i, rising);
    double periodSum = 0;
    // Example: rising at 0, falling at 3 us and the next rising at 10 us give a period of 10 us,
    // 100 kHz and a 30 % duty cycle. The next period then starts at 10 us.
    while (d && periods < DDPMaxEvents && i < n) {
        const std::optional<double> f = FindCrossing(s, n, i, falling);
        if (!f) break;
        const std::optional<double> e = FindCrossing(s, n, i, rising);
        if (!e) break;
        TimeStatEvent& p = ev[periods++];
        const double t = *e - *d;
        p.Value[2] = t;
        p.Value[3] = t == 0 ? 0 : 1 / t;
        p.Value[4] = t == 0 ? 0 : (*f - *d) / t * 100;
        p.EventTime = *d;
        periodSum += t;
        d = e;
    }
    count[2] = count[3] = count[4] = periods;

    // Jitters against the mean measured period.
    const double T = periods > 0 ? periodSum / periods : 0;
    i = start;
    while (i < n - 1 && s[i].y > level(30)) ++i;
    const std::optional<double> t0 = FindCrossing(s, n, i, rising);
    int edges = 0;
    while (t0 && edges < DDPMaxEvents && i < n) {
        while (i < n && s[i].y > level(30)) ++i;
        if (i < n) ++i;
        const std::optional<double> tn = FindCrossing(s, n, i, rising);
        if (!tn) break;
        ++edges;
        ev[edges - 1].Value[5] = *tn - (*t0 + edges * T);
    }
    count[5] = edges;
    count[6] = std::max(count[5] - 1, 0);
    for (int k = 0; k < count[6]; ++k) ev[k].Value[6] = ev[k + 1].Value[5] - ev[k].Value[5];
    count[7] = std::max(count[6] - 1, 0);
    for (int k = 0; k < count[7]; ++k) ev[k].Value[7] = ev[k + 1].Value[6] - ev[k].Value[6];

    // A quantity without events holds one zero.
    for (int q = 0; q < 8; ++q) {
        if (count[q] > 0) continue;
        count[q] = 1;
        ev[0].Value[q] = 0;
        if (q < 2) ev[0].EventTime = 0;
    }
}

// The order is required: the amplitude histogram gives the levels, the levels drive the timing
// scan, and its events fill DDP[1..8]. Ratio2080 picks 20-80 % edges instead of 10-90 %.
void ComputeCurveStatistics(DDPSource& src, int c, const DDPStatSettings& s) {
    const std::vector<Point2DType>& samples = src.VT[c];
    SignalCarac& carac = src.Carac[c];
    ExtractDDPAmpl(samples, carac.NbPt, s.SkipTime, src.DDP[0], c);
    RefreshAmplitudeSignal(samples, carac.NbPt, src.DDP[0], c, s.Levels, carac);
    TimingAnalysis(samples, carac.NbPt, s.SkipTime, s.Ratio2080 ? 80 : 90, s.Ratio2080 ? 20 : 10, carac,
                   src.TimeStat[c]);
    for (int q = 1; q <= 8; ++q) ExtractDDPTiming(src.TimeStat[c], carac.NbValues[q - 1], q, src.DDP[q], c);
}

// Mean, deviation, minimum and maximum through FormatEngValue with 3, then the count.
std::array<std::string, 5> StatGridValues(const DistribStat& d) {
    return {FormatEngValue(d.Mean, 3), FormatEngValue(d.StdDev, 3), FormatEngValue(d.MinValue, 3),
            FormatEngValue(d.MaxValue, 3), std::to_string(d.Count)};
}

// One row per shown curve, at most 12, each giving the current quantity's distribution for the
// signal its row names. A Typ other than "Meas" reads the simulation.
std::vector<std::array<std::string, 5>> StatGridRows(const TransientModel& m) {
    std::vector<std::array<std::string, 5>> rows;
    const int q = std::clamp(m.Quantity, 0, DDPQuantities - 1);
    for (int r = 0; r < std::min(m.DisplayedRows(), DDPStatRows); ++r) {
        const StringGridStatInfo& info = m.StatRows[r];
        const DDPSource& src = m.Source(info.Typ == "Meas" ? DDPSourceKind::Meas : DDPSourceKind::Simu);
        const int c = std::clamp(info.numCourbe, 1, DDPMaxSignals) - 1;
        rows.push_back(StatGridValues(src.DDP[q].Distrib[c]));
    }
    return rows;
}

// Needs Load first, which sets NbSignals and NbPt; each signal's NbPt is copied before its
// statistics are computed.
void ComputeSourceStatistics(DDPSource& src, const DDPStatSettings& s) {
    for (int c = 0; c < src.NbSignals; ++c) {
        src.Carac[c].NbPt = src.NbPt;
        ComputeCurveStatistics(src, c, s);
    }
}

std::string DisplayedCurvesText(const TransientModel& m, const std::string& simuFile, const std::string& measFile) {
    std::string text, last;
    if (m.Simu.NbDisplayed > 0) {
        last = "Simulated curves from file : " + simuFile;
        text += last + "\n";
    }
    if (m.Meas.NbDisplayed > 0) {
        last = "Measured curves from file : " + measFile;
        text += last + "\n";
    }
    text += last + "\n\n";
    struct Table {
        const Point2DType* pt;
        int n;
    };
    std::vector<Table> tables;
    int rows = 0;
    for (const DDPSource* src : {&m.Simu, &m.Meas}) {
        for (int i = 0; i < src->NbDisplayed && src->Display; ++i) {
            text += "    " + src->Curves[i].Name;
            tables.push_back({src->Display->Pt[i].data(), src->Display->NbPt[i]});
            rows = std::max(rows, src->Display->NbPt[i]);
        }
    }
    text += "\n";
    for (int k = 0; k < rows; ++k) {
        for (const Table& t : tables)
            text += k < t.n ? FloatToStrDot(t.pt[k].x) + " ; " + FloatToStrDot(t.pt[k].y) + " ; " : "_ ; _ ; ";
        text += "\n";
    }
    return text;
}
