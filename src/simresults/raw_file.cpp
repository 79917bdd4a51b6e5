// The ASCII raw file of LTspice.
#include "simresults/reader_text.h"
#include "simresults/result_readers.h"

#include "simresults/sample_checks.h"

#include <algorithm>

using namespace simresults_detail;

namespace {

// The text after the leading blanks and TABs, the index and the blanks and TABs
// after it (the time of a point's first line).
std::string_view AfterIndex(std::string_view line) {
    const std::size_t p = SkipBlanks(line, ToBlank(line, SkipBlanks(line, 0)));
    return TrimBlanksView(line.substr(p));
}

}  // namespace

SimResult ReadTranRawSimuFile(const std::string& fileName, const ReadOptions& options) {
    bool found = false;
    const TextLines lines = ReadResultLines(fileName, found);
    if (!found) return FailedResult(ResultStatus::Missing, NoTransientResultMessage);
    const auto notValid = [] { return FailedResult(ResultStatus::NotValid, NoTransientResultMessage); };
    const std::size_t n = lines.size();

    // Title, plot name and the two counts on lines 1, 3, 5 and 6.
    if (n < 8 || !Begins(lines[0], "Title:") || !Begins(lines[2], "Plotname: Tran") ||
        !Begins(lines[4], "No. Variables: ") || !Begins(lines[5], "No. Points:"))
        return notValid();
    const int variables = CountValue(lines[4].substr(15));
    std::string points(lines[5].substr(11));
    std::erase(points, ' ');
    if (points.empty()) return notValid();
    const int pointCount = CountValue(points);

    // Two lines (offset, command), any "Backannota..." lines, "Variables:", one
    // line per variable, "Values:".
    std::size_t i = 8;
    while (i < n && Begins(lines[i], "Backannota")) ++i;
    if (i >= n || !Begins(lines[i], "Variables:") || variables < 1) return notValid();
    const std::size_t firstVariable = i + 1;
    const std::size_t valuesLine = firstVariable + static_cast<std::size_t>(variables);
    if (valuesLine >= n || !Begins(lines[valuesLine], "Values:")) return notValid();
    // Variable 0 is the time: "time" two characters after the line's first '0'.
    const std::string_view timeLine = lines[firstVariable];
    const std::size_t zero = timeLine.find('0');
    if (zero == std::string_view::npos || zero + 2 > timeLine.size() || timeLine.substr(zero + 2, 4) != "time") return notValid();

    SimResult r;
    r.Status = ResultStatus::Read;
    const int signalCount = std::clamp(variables - 1, 0, std::max(0, options.Limits.MaxSignals));
    for (int k = 1; k <= signalCount; ++k) {
        const std::string_view line = lines[firstVariable + static_cast<std::size_t>(k)];
        const std::size_t nameAt = SkipBlanks(line, ToBlank(line, SkipBlanks(line, 0)));
        const std::size_t nameEnd = ToBlank(line, nameAt);
        const std::string name(line.substr(nameAt, nameEnd - nameAt));
        const bool current = TrimBlanksView(line.substr(nameEnd)) == "device_current";
        r.Signals.push_back({name, name, current ? SignalKind::Current : SignalKind::Voltage, {}});
    }

    // Points: a line with the index and the time, then one line per variable
    // after the time. A point cut by the end of the file is not kept.
    const std::size_t perPoint = static_cast<std::size_t>(variables);
    const std::size_t wanted = static_cast<std::size_t>(std::clamp(pointCount, 0, std::max(0, options.Limits.MaxPoints)));
    const std::size_t held = (n - valuesLine - 1) / perPoint;
    const std::size_t count = std::min(wanted, held);
    r.PointsLeftOut = count < std::min(static_cast<std::size_t>(std::max(pointCount, 0)), held);
    r.Time.resize(count);
    for (ResultSignal& s : r.Signals) s.Values.resize(count);
    for (std::size_t p = 0, at = valuesLine + 1; p < count; ++p, at += perPoint) {
        r.Time[p] = ReadSampleValue(AfterIndex(lines[at]), fileName, at + 1);
        for (int k = 0; k < signalCount; ++k) {
            const std::size_t line = at + 1 + static_cast<std::size_t>(k);
            r.Signals[k].Values[p] =
                ReadSampleValue(TrimBlanksView(lines[line]), fileName, line + 1, options.Limits.MaxMagnitude);
        }
    }
    if (count == 0) return FailedResult(ResultStatus::NoData, NoTransientResultMessage);
    return r;
}
