/*
 * Extracts the immunity threshold from the simulator's result listings of a conducted-immunity
 * run. For each listing, ScanForFailure walks the data lines after the after-time and stops at the
 * first voltage that breaks the chosen criterion (upper, lower or both limits, or a loaded mask
 * through MaskFailTest). PowerAroundFailure then averages the two power columns over one RFI
 * period around that time. ManualPowerExtraction does this for the schematic's own result, and
 * AutoPowerExtraction for each result file a control file lists, storing forward powers in
 * Susceptibility(), which ForwardPowerPoints turns into plot points. The criterion, limits,
 * after-time and mask are shared state, so ReadLimits or LoadMaskFile must run before a scan.
 */
#include "spectrum/susceptibility/threshold_extraction.h"

#include "schematic/tables.h"
#include "simresults/sample_checks.h"
#include "spice/netlist/netlist_options.h"
#include "spice/netlist/netlist_writer.h"
#include "spice/run/spice_globals.h"
#include "util/eng_number.h"
#include "util/errors.h"
#include "util/file_io.h"
#include "util/rounding.h"
#include "util/scalar_math.h"

#include <algorithm>
#include <charconv>
#include <cmath>

// Converts dBm to watts as 10^(dBm/10) mW: 30 dBm gives 1 W, 0 dBm gives 0.001 W.
double DbmToWatt(double dbm) { return std::pow(10.0, dbm / 10) * 0.001; }

namespace {

std::string LimitedField(const std::string& line, std::size_t from, std::size_t end) {
    // A start past the line's length throws RangeError; a start equal to it gives an empty field.
    if (from > line.size()) throw RangeError();
    return line.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

// The numbers of a data line of a listing (line `lineNumber` of `file`),
// blank- or tab-separated; a word for a value that is not finite is refused.
std::vector<double> LineNumbers(const std::string& line, const std::string& file, std::size_t lineNumber) {
    std::vector<double> values;
    std::size_t at = 0;
    while ((at = line.find_first_not_of(" \t\r", at)) != std::string::npos) {
        const std::size_t end = std::min(line.find_first_of(" \t\r", at), line.size());
        double v = 0;
        const char* first = line.data() + at;
        const char* last = line.data() + end;
        RefuseNonFiniteWord(std::string_view(first, end - at), file, lineNumber);
        // The whole word must parse as a double, so "1.5V" or "1,5" throws ConversionError with
        // the word; from_chars reads '.' whatever the locale.
        const auto [ptr, ec] = std::from_chars(first, last, v);
        if (ec != std::errc() || ptr != last) throw ConversionError(line.substr(at, end - at));
        values.push_back(v);
        at = end;
    }
    return values;
}

// The data lines of a result listing: everything after its 5 header lines.
// The scans step forward through its times (the second number of a line):
// a listing whose time column TimeColumnRefusal refuses throws RudeviError
// with its text.
std::vector<std::vector<double>> DataRows(const std::string& resultFile) {
    const std::vector<std::string> lines = ReadTextLines(resultFile);
    std::vector<std::vector<double>> rows;
    std::vector<double> times;
    for (std::size_t k = 5; k < lines.size(); ++k) {
        rows.push_back(LineNumbers(lines[k], resultFile, k + 1));
        if (rows.back().size() > 1) times.push_back(rows.back()[1]);
    }
    if (const std::string refusal = TimeColumnRefusal(times, "\"" + resultFile + "\""); !refusal.empty())
        throw RudeviError(refusal + " No immunity threshold is extracted from it.");
    return rows;
}

std::string Fixed(double x, int width, int decimals) { return FixedDot(x, width, decimals); }

std::string PowerText(const char* name, double watts) {
    return std::string(name) + Fixed(WattToDbm(watts), 4, 3) + " dBm (" + Fixed(watts * 1000, 4, 3) + " mW)";
}

// The limits and after-time of the window's edits.
void ReadLimits(const RfiExtractionInputs& in, bool list, std::size_t k) {
    SusceptibilityState& st = Susceptibility();
    if (list) {
        // A list run takes the upper limit of frequency k from the list file's fifth column; the
        // lower limit keeps its last value.
        if (k >= st.RfiListVoltLimit.size()) throw RangeError();
        st.UpperVoltLimit = st.RfiListVoltLimit[k];
    } else {
        // A text that is not a number gives 1 V; values are held to -1000..1000 V.
        st.UpperVoltLimit = SpiceValue(in.UpperLimit, 1, 1000, -1000);
        st.LowerVoltLimit = SpiceValue(in.LowerLimit, 1, 1000, -1000);
    }
    bool ok = false;
    // The after-time is typed in ns and kept in seconds, so "10" gives 1e-8 s; a text that is not
    // a number within 0..1e9 leaves the previous after-time.
    const double after = SpiceValue(in.AfterTime, 0, 1e9, 0, &ok);
    if (ok) st.RfiAfterTime = after * 1e-9;
}

// One examined file: the scan, and after a failure the power pass and labels.
struct Examined {
    FailureScan Scan;
    PowerAtFailure Power;
};
// The power pass runs only after a failure, over one RFI period (seconds) around the failure time;
// otherwise e.Power stays default.
Examined Examine(const std::string& file, double period, ThresholdLabels& labels) {
    Examined e;
    e.Scan = ScanForFailure(file);
    labels.Failed = e.Scan.Failed;
    if (!e.Scan.Failed) {
        labels.Time = "Limit not reached";
        labels.Power = "Power unknown";
        labels.Voltage = "Voltage unknown";
        return e;
    }
    labels.Time = "T=" + Fixed(e.Scan.Time * 1e9, 4, 2) + " ns";
    labels.Voltage = "V=" + Fixed(e.Scan.Voltage, 4, 3) + " V";
    e.Power = PowerAroundFailure(file, e.Scan.Time, period);
    return e;
}

// The power labels and the last-extraction powers after a failure.
void SetPowers(ThresholdLabels& labels, double forward, double reflected) {
    SusceptibilityState& st = Susceptibility();
    st.RfiReflPowerLast = reflected;
    // Transmitted power is forward minus reflected: 0.01 W forward and 0.002 W reflected give
    // 0.008 W.
    st.RfiTransPowerLast = forward - reflected;
    labels.Power = PowerText("Pforw=", forward);
    labels.Reflected = PowerText("Prefl=", st.RfiReflPowerLast);
    labels.Transmitted = PowerText("Ptrans=", st.RfiTransPowerLast);
    st.RfiFwdPowerLast = forward;
}

// Puts the schematic's name back however the extraction ends.
class KeepCurrentFileName {
public:
    // The name is saved at construction and restored by the destructor, also when an exception
    // leaves the extraction loop.
    KeepCurrentFileName() : saved_(Sch().CurrentFileName) {}
    ~KeepCurrentFileName() { Sch().CurrentFileName = saved_; }
    KeepCurrentFileName(const KeepCurrentFileName&) = delete;
    KeepCurrentFileName& operator=(const KeepCurrentFileName&) = delete;

private:
    std::string saved_;
};

}  // namespace

std::string StepVoltLimit(const std::string& text, double step, double& limit) {
    // A text that is not a number gives 0.5 V, held to -100..100 V; "0.5" with step 0.1 returns
    // "0.60".
    limit = SpiceValue(text, 0.5, 100, -100) + step;
    return Fixed(limit, 3, 2);
}

std::string FailCriterionStatus(FailCriterionType criterion) {
    switch (criterion) {
    case fcUpperLimit: return "Power will be extracted at the time when the voltage passes over the defined limit";
    case fcLowerLimit: return "Power will be extracted at the time when the voltage passes under the defined limit";
    case fcBothLimits:
        return "Power will be extracted at the time when the voltage passes over or under the defined limits";
    case fcMaskFile: return "Power will be extracted at the time when the voltage goes outside a predefined mask";
    }
    return {};
}

void LoadMaskFile(const std::string& path) {
    SusceptibilityState& st = Susceptibility();
    // The flag is cleared first and set only at the end, so a malformed line that throws leaves no
    // mask in use, though the vectors may hold the points read before it.
    st.MaskLoaded = false;
    st.MaskTime.clear();
    st.MaskLower.clear();
    st.MaskUpper.clear();
    const std::vector<std::string> lines = ReadTextLines(path);
    // The first two lines are skipped, and reading stops at MaxMaskPoints points.
    for (std::size_t k = 2; k < lines.size() && st.MaskTime.size() < static_cast<std::size_t>(MaxMaskPoints); ++k) {
        const std::string& line = lines[k];
        // A point needs two separators: time, then lower limit, then the upper limit, which runs
        // to the end of the line; each field is read by ParseEngValue.
        const std::size_t s1 = line.find_first_of(" \t");
        if (s1 == std::string::npos) throw RangeError();
        const std::size_t s2 = line.find_first_of(" \t", s1 + 1);
        if (s2 == std::string::npos) throw RangeError();
        st.MaskTime.push_back(ParseEngValue(LimitedField(line, 0, s1)));
        st.MaskLower.push_back(ParseEngValue(LimitedField(line, s1 + 1, s2)));
        st.MaskUpper.push_back(ParseEngValue(LimitedField(line, s2 + 1, std::string::npos)));
    }
    st.MaskLoaded = true;
}

// maskIndex is 1-based and carried between calls of one scan, so the search only moves forward
// through the mask times.
bool MaskFailTest(double v, double t, int& maskIndex) {
    const SusceptibilityState& st = Susceptibility();
    const int count = static_cast<int>(st.MaskTime.size());
    const auto time = [&](int i) { return st.MaskTime[static_cast<std::size_t>(i - 1)]; };
    int i = maskIndex;
    if (i < 1 || i > count) return false;
    // Times before mask point maskIndex, and times at or after the last mask time (the loop runs
    // off the end), never fail.
    if (t < time(i)) return false;
    while (i <= count && t >= time(i)) ++i;
    if (i > count) return false;
    // The nearer of the two bracketing points is used. With mask times 0, 1 and 2 ns, t = 1.2 ns
    // and index 1, i stops at 3 (2 ns > t); 1 ns is nearer, so point 2's limits are tested and
    // maskIndex becomes 2.
    maskIndex = i > 1 && std::fabs(t - time(i - 1)) < std::fabs(t - time(i)) ? i - 1 : i;
    const std::size_t m = static_cast<std::size_t>(maskIndex - 1);
    return st.MaskLower[m] > v || v > st.MaskUpper[m];
}

FailureScan ScanForFailure(const std::string& resultFile) {
    const SusceptibilityState& st = Susceptibility();
    const std::vector<std::vector<double>> rows = DataRows(resultFile);
    FailureScan scan;
    double t = 0, v = 0;
    std::size_t pos = 0;  // the line read last; the first data line is never tested
    // Skips lines until the time reaches RfiAfterTime. With after-time 10 ns and times 0, 5, 10,
    // 15 ns, pos stops at the 10 ns line and testing starts at 15 ns, so the line that reaches the
    // after-time is not tested.
    while (st.RfiAfterTime > t && pos + 1 < rows.size()) {
        ++pos;
        if (rows[pos].size() > 1) t = rows[pos][1];
    }
    int maskIndex = 1;
    for (++pos; pos < rows.size(); ++pos) {
        const std::vector<double>& r = rows[pos];
        // A line with fewer numbers keeps the previous time or voltage.
        if (r.size() > 1) t = r[1];
        if (r.size() > 2) v = r[2];
        bool fails = false;
        switch (st.FailCriterion) {
        case fcUpperLimit: fails = v > st.UpperVoltLimit; break;
        case fcLowerLimit: fails = v < st.LowerVoltLimit; break;
        case fcBothLimits: fails = v > st.UpperVoltLimit || v < st.LowerVoltLimit; break;
        case fcMaskFile: fails = st.MaskLoaded && MaskFailTest(v, t, maskIndex); break;
        }
        if (fails) return {true, t, v};
    }
    return scan;
}

PowerAtFailure PowerAroundFailure(const std::string& resultFile, double tFail, double period) {
    const std::vector<std::vector<double>> rows = DataRows(resultFile);
    // The window is one period centred on the failure. The fourth and fifth numbers of each line
    // are integrated by trapezoids, and each average is halved.
    const double tLo = tFail - period / 2, tHi = tFail + period / 2;
    double ef = 0, er = 0;
    if (!rows.empty()) {
        const auto column = [](const std::vector<double>& r, std::size_t c) { return c < r.size() ? r[c] : 0.0; };
        double tPrev = column(rows[0], 1), aPrev = column(rows[0], 3), bPrev = column(rows[0], 4);
        bool started = false;
        for (std::size_t k = 1; k < rows.size(); ++k) {
            const std::vector<double>& r = rows[k];
            if (r.size() < 4) break;
            const double t = r[1], a = r[3], b = column(r, 4);
            if (started && t > tHi) break;
            // The first line at or after tLo also adds the step from the line before it, and the
            // first line past tHi ends the sum without being added. With lines every 1 ns, failure
            // at 10 ns and period 10 ns, steps from 4 to 15 ns are summed; a constant 2 gives 0.5
            // x 22e-9 / 10e-9 = 1.1.
            if (started || t >= tLo) {
                started = true;
                ef += (aPrev + a) / 2 * (t - tPrev);
                er += (bPrev + b) / 2 * (t - tPrev);
            }
            tPrev = t;
            aPrev = a;
            bPrev = b;
        }
    }
    return {0.5 * ef / (tHi - tLo), 0.5 * er / (tHi - tLo)};
}

ManualThreshold ManualPowerExtraction(const RfiExtractionInputs& in) {
    SusceptibilityState& st = Susceptibility();
    st.RfiPowerLimit = StrToVal(in.PowerLimit, kRfiStrToVal);
    ReadLimits(in, false, 0);
    FindCouplerSymbol();
    ManualThreshold out;
    // The frequency is in MHz: 100 when the text is not a number, held to 0.1..10000.
    const double f = SpiceValue(in.FreqRfi, 100, 10000, 0.1);
    out.Labels.Freq = "Frfi=" + ValToStr(f) + " MHz";
    const std::string file = ResultFilePath(Sch().CurrentFileName, "Ngspice");
    // Without the schematic's result or an active coupler, the labels hold only the frequency and
    // Examined stays false.
    if (!FileExists(file) || !st.CouplerPresent) return out;
    out.Examined = true;
    const Examined e = Examine(file, 1 / (f * 1e6), out.Labels);
    if (!e.Scan.Failed) {
        // With no failure, the threshold is the power limit: 40 dBm gives 10 W.
        st.RfiFwdPowerLast = DbmToWatt(st.RfiPowerLimit);
        return out;
    }
    if (st.FailCriterion == fcMaskFile) st.MaskFailVoltage = e.Scan.Voltage;
    double forward = e.Power.Forward, reflected = e.Power.Reflected;
    // A forward power above the limit sets both forward and reflected to the limit, so the
    // transmitted power shown is 0.
    if (WattToDbm(forward) > st.RfiPowerLimit) forward = reflected = DbmToWatt(st.RfiPowerLimit);
    SetPowers(out.Labels, forward, reflected);
    out.FailTime = e.Scan.Time;
    out.TimeMax = 1.2 * e.Scan.Time;
    out.YMin = -1.2 * std::fabs(st.LowerVoltLimit);
    out.YMax = 1.2 * std::fabs(st.UpperVoltLimit);
    return out;
}

std::vector<ThresholdLabels> AutoPowerExtraction(const std::string& controlFile, const RfiExtractionInputs& in) {
    SusceptibilityState& st = Susceptibility();
    std::vector<ThresholdLabels> found;
    st.RfiPowerLimit = StrToVal(in.PowerLimit, kRfiStrToVal);
    // Without the control file nothing is loaded, and the state keeps its last plan.
    if (!FileExists(controlFile)) return found;
    const RfiControlPlan plan = LoadRfiControlFile(controlFile);
    FindCouplerSymbol();
    st.RfiResultsFound = 0;
    // Counts the existing result files from the first on; the first missing file ends the count,
    // so existing files after it are not examined.
    while (static_cast<std::size_t>(st.RfiResultsFound) < plan.ResultFiles.size() &&
           FileExists(plan.ResultFiles[static_cast<std::size_t>(st.RfiResultsFound)]))
        ++st.RfiResultsFound;
    // RfiFwdPower is indexed by plan position and holds at least MaxRfiFrequencies entries; values
    // beyond the found results stay as they were.
    if (st.RfiFwdPower.size() < static_cast<std::size_t>(MaxRfiFrequencies))
        st.RfiFwdPower.resize(static_cast<std::size_t>(MaxRfiFrequencies), 0.0);
    const bool list = Spice().RfiSweepMode == "List";
    const double limit = DbmToWatt(st.RfiPowerLimit);
    KeepCurrentFileName keep;
    for (std::size_t k = 0; k < static_cast<std::size_t>(st.RfiResultsFound); ++k) {
        ReadLimits(in, list, k);
        // Making each result file the current name lets ResultFilePath give that run's Ngspice
        // output; keep restores the schematic's name afterwards.
        Sch().CurrentFileName = plan.ResultFiles[k];
        ThresholdLabels labels;
        const double f = plan.Freqs[k];
        // Shown in MHz with two decimals: 12345678 Hz gives 1234.5678, rounded to 1235, shown as
        // 12.35.
        labels.Freq = "Frfi=" + ValToStr(static_cast<double>(Round(f * 1e-6 * 100)) / 100) + " MHz";
        const std::string file = ResultFilePath(Sch().CurrentFileName, "Ngspice");
        // Such an entry gets no labels and keeps its old RfiFwdPower value, so found can hold
        // fewer entries than RfiResultsFound.
        if (!FileExists(file) || !st.CouplerPresent) continue;
        const Examined e = Examine(file, 1 / f, labels);
        if (e.Scan.Failed) {
            // The stored threshold is capped at the limit, while the labels show the measured
            // powers unchanged.
            st.RfiFwdPower[k] = WattToDbm(e.Power.Forward) > st.RfiPowerLimit ? limit : e.Power.Forward;
            SetPowers(labels, e.Power.Forward, e.Power.Reflected);
        } else {
            st.RfiFwdPower[k] = limit;
        }
        found.push_back(labels);
    }
    return found;
}

ForwardPowerPlot ForwardPowerPoints() {
    const SusceptibilityState& st = Susceptibility();
    const SpiceGlobals& g = Spice();
    ForwardPowerPlot plot;
    std::vector<std::pair<double, double>> points;  // Hz, W
    // A manual run plots its one frequency with the last forward power. A sweep plots each found
    // result against Spice().RfiFreqs and throws RangeError when either vector is shorter.
    if (g.RfiSweepMode == "Manual") {
        points.push_back({st.RfiFreqHz, st.RfiFwdPowerLast});
    } else {
        for (std::size_t k = 0; k < static_cast<std::size_t>(st.RfiResultsFound); ++k) {
            if (k >= g.RfiFreqs.size() || k >= st.RfiFwdPower.size()) throw RangeError();
            points.push_back({g.RfiFreqs[k], st.RfiFwdPower[k]});
        }
    }
    for (const auto& [f, p] : points)
        if (f > 0 && std::isfinite(f)) plot.Points.push_back({f * 1e-6, p});
    // stable_sort keeps equal frequencies in their plan order.
    std::stable_sort(plot.Points.begin(), plot.Points.end(),
                     [](const FftFreqPoint& a, const FftFreqPoint& b) { return a.freqMHz < b.freqMHz; });
    // The status names the first point as collected, before filtering and sorting, in W and MHz.
    if (!points.empty())
        plot.Status = "Add power " + Fixed(points[0].second, 5, 3) + " W at freq " + Fixed(points[0].first * 1e-6, 5, 0) +
                      " MHz";
    return plot;
}
