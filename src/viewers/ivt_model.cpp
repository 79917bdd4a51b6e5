/*
 * Loads the first two signals of a transient result for the I-V(t) viewer, picks the samples lying
 * between the Start and Stop fields, and formats the cursor's values and slopes. ReadIVtFile gives
 * the time and signal vectors that FindSkipPts searches by time. The cursor read-out works on the
 * plotted curves, so its k counts from the window's first sample. IVtBoundNote reports a file that
 * was cut at IVtMaxPoints.
 */
#include "viewers/ivt_model.h"

#include "simresults/result_readers.h"
#include "util/eng_number.h"
#include "util/field_number.h"

IVtData ReadIVtFile(const std::string& fileName) {
    ReadOptions options = TransientWindowOptions();
    options.Limits = {2, IVtMaxPoints};
    SimResult r = ReadResultFile(fileName, options);
    IVtData d;
    // A failed read returns Loaded false with ReadError left empty; only the too-few-signals case
    // sets ReadError.
    if (!r.Read()) return d;
    if (r.NbSignals() < 2) {
        d.ReadError = std::string(IVtTooFewSignals);
        return d;
    }
    d.Loaded = true;
    for (int s = 0; s < 2; ++s) d.Kind[s] = SignalKindText(r.Signals[s].Kind);
    // The vectors are moved out of r, so nothing below may use r's time or values.
    d.Time = std::move(r.Time);
    d.First = std::move(r.Signals[0].Values);
    d.Second = std::move(r.Signals[1].Values);
    d.PointsLeftOut = r.PointsLeftOut;
    return d;
}

IVtWindow FindSkipPts(const std::vector<double>& time, const std::string& startText, const std::string& stopText) {
    IVtWindow w;
    const int n = static_cast<int>(time.size());
    if (n == 0) return w;
    // Stop is parsed only when Start parsed, so Fault names the first field that fails, and that
    // field's message is the one kept.
    const std::optional<double> start = ReadFieldNumber(startText, "Start (ns)", w.Fault);
    const std::optional<double> stop = start ? ReadFieldNumber(stopText, "Stop (ns)", w.Fault) : std::nullopt;
    if (!stop) return w;
    if (*stop < *start) {
        w.Fault = StartAboveStopMessage("Start (ns)", *start, "Stop (ns)", *stop);
        return w;
    }
    // The fields are in nanoseconds and the times in seconds: Start 5 and Stop 20 keep samples
    // with 5e-9 <= t <= 20e-9. The scans take the times as increasing: first is the first sample
    // not before a, last the last one not after b.
    const double a = *start * 1e-9, b = *stop * 1e-9;
    int first = 0;
    while (first < n && time[first] < a) ++first;
    int last = n - 1;
    while (last >= first && time[last] > b) --last;
    if (last < first) {
        w.Fault = "No sample lies between Start and Stop.";
        return w;
    }
    w.First = first;
    w.Count = last - first + 1;
    return w;
}

namespace {

// Replaces an exact zero divisor by 1e-6 so the slopes below stay finite.
double NonZero(double x) { return x == 0.0 ? 1e-6 : x; }

// The unit of a signal of this kind.
std::string KindUnit(const std::string& kind) { return kind == "Current" ? "A" : "V"; }

}  // namespace

std::string IVtBoundNote(const IVtData& d) {
    // Empty also when no sample was read, since the note needs the last time.
    if (!d.PointsLeftOut || d.Time.empty()) return {};
    return "The file holds more samples: only its first " + std::to_string(d.PointCount()) + " (to " +
           FormatEngValue(d.Time.back(), 3) + "s) are read, the later ones are not.";
}

IVtReadout IVtCursorReadout(const std::vector<double>& t, const std::vector<double>& v, const std::vector<double>& i,
                            int k, const std::string& vKind, const std::string& iKind) {
    const std::size_t s = static_cast<std::size_t>(k);
    const std::string vUnit = KindUnit(vKind), iUnit = KindUnit(iKind);
    IVtReadout r;
    r.XVt = r.XIt = FormatEngValue(t[s], 3) + "s";
    r.YVt = FormatFixed(v[s], 3) + " " + vUnit;
    r.YIt = FormatFixed(i[s], 3) + " " + iUnit;
    // Sample 0 has no earlier sample to take a difference with, so its three slopes show "_"; for
    // k >= 1 each slope uses the step from k-1 to k, which needs k within all three vectors.
    if (k == 0) {
        r.VdIdt = "V/(di/dt) = _";
        r.IdVdt = "I/(dv/dt) = _";
        r.dVdI = "dv/di = _";
        return r;
    }
    // Example: t goes from 1 ns to 2 ns, v from 1 V to 2 V, and i is unchanged; di/dt is 0 and
    // becomes 1e-6, so V/(di/dt) reads 2/1e-6 = 2e6, and dv/di divides 1 V by 1e-6.
    const double dt = NonZero(t[s] - t[s - 1]);
    const double didt = NonZero((i[s] - i[s - 1]) / dt);
    const double dvdt = NonZero((v[s] - v[s - 1]) / dt);
    r.VdIdt = FormatEngValue(v[s] / didt, 2) + vUnit + ".s/" + iUnit;
    r.IdVdt = FormatEngValue(i[s] / dvdt, 2) + iUnit + ".s/" + vUnit;
    // The unit reads "ohms" only for a voltage over a current; any other pair of kinds is written
    // as their units' quotient.
    r.dVdI = FormatEngValue((v[s] - v[s - 1]) / NonZero(i[s] - i[s - 1]), 2) +
             (vUnit == "V" && iUnit == "A" ? std::string("ohms") : vUnit + "/" + iUnit);
    return r;
}
