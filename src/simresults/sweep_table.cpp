// The print tables of parametric runs and the tabulated measurements.
#include "simresults/reader_text.h"
#include "simresults/result_readers.h"

#include "simresults/sample_checks.h"

#include <algorithm>
#include <cmath>

using namespace simresults_detail;

namespace {

bool IsFieldEnd(char c) { return c == ' ' || c == '\t' || c == ','; }
bool IsFieldGap(char c) { return c == ' ' || c == '\t' || c == ',' || c == '\0'; }

// One field of a row: up to a blank, TAB or ','; `complex` tells whether a ','
// (after blanks) follows it, i.e. it is the real part of a pair.
struct RowCursor {
    std::string_view line;
    std::size_t p = 0;

    bool AtEnd() { return p >= line.size(); }
    std::string_view Field() {
        const std::size_t b = p;
        while (p < line.size() && !IsFieldEnd(line[p])) ++p;
        return line.substr(b, p - b);
    }
    bool CommaFollows() {
        std::size_t q = SkipBlanks(line, p);
        return q < line.size() && line[q] == ',';
    }
    void SkipGap() {
        while (p < line.size() && IsFieldGap(line[p])) ++p;
    }
};

}  // namespace

SimResult ReadSweepTxtSimuFile(const std::string& fileName, const ResultLimits& limits) {
    bool found = false;
    const TextLines lines = ReadResultLines(fileName, found);
    if (!found) return FailedResult(ResultStatus::Missing, NoTransientResultMessage);
    if (lines.size() < 4) return FailedResult(ResultStatus::NotValid, NoTransientResultMessage);
    SimResult r;
    r.Status = ResultStatus::Read;
    // Header: "Index", the sweep variable's title, then the names.
    const std::string_view header = lines[3];
    std::size_t p = SkipBlanks(header, std::min<std::size_t>(5, header.size()));
    p = SkipBlanks(header, ToBlank(header, p));
    const auto maxSignals = static_cast<std::size_t>(std::max(0, limits.MaxSignals));
    while (p < header.size() && r.Signals.size() < maxSignals) {
        const std::size_t end = ToBlank(header, p);
        const std::string word(header.substr(p, end - p));
        r.Signals.push_back({word, word, SignalKind::Voltage, {}});
        p = SkipBlanks(header, end);
    }
    const auto maxPoints = static_cast<std::size_t>(std::max(0, limits.MaxPoints));
    std::size_t i = 5;
    for (; i < lines.size() && r.Time.size() < maxPoints; ++i) {
        RowCursor row{lines[i]};
        if (row.line.empty() || !IsDigitChar(row.line[0])) continue;
        const std::string_view index = row.Field();
        if (index == "0" && !r.Time.empty()) break;  // a further block of columns
        row.SkipGap();
        const std::size_t lineNumber = i + 1;
        r.Time.push_back(ReadSampleValue(row.Field(), fileName, lineNumber));
        const bool complexSweep = row.CommaFollows();
        row.SkipGap();
        if (complexSweep) {
            row.Field();
            row.SkipGap();
        }
        for (ResultSignal& s : r.Signals) {
            double v = 0;
            if (!row.AtEnd()) {
                const std::string_view re = row.Field();
                v = ReadSampleValue(re, fileName, lineNumber, limits.MaxMagnitude);
                if (row.CommaFollows()) {
                    row.SkipGap();
                    const double im = row.AtEnd() ? 0.0 : ReadSampleValue(row.Field(), fileName, lineNumber);
                    v = CheckedSample(std::hypot(v, im), re, fileName, lineNumber, limits.MaxMagnitude);
                }
                row.SkipGap();
            }
            s.Values.push_back(v);
        }
    }
    // Rows of the first block past the bound: noted, with the sweep value of
    // the last of them, so the caller can say where the file ends.
    std::size_t last = 0;
    for (; i < lines.size(); ++i) {
        RowCursor row{lines[i]};
        if (row.line.empty() || !IsDigitChar(row.line[0])) continue;
        if (row.Field() == "0") break;
        last = i;
    }
    if (last > 0) {
        r.PointsLeftOut = true;
        RowCursor row{lines[last]};
        row.Field();
        row.SkipGap();
        // A last row still being written (cut after its index, or inside its
        // sweep value): where the file ends is not known.
        const std::string_view x = row.Field();
        try {
            if (!x.empty()) r.FileEndTime = ReadSampleValue(x, fileName, last + 1);
        } catch (const RudeviError&) {
        }
    }
    return r;
}

namespace {

bool IsTabDataLine(std::string_view line) { return !line.empty() && IsDigitChar(line[0]); }

// Fields separated by tabs, a run of tabs separating once.
std::vector<std::string_view> TabFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t p = 0;
    while (p < line.size()) {
        const std::size_t e = std::min(line.find('\t', p), line.size());
        fields.push_back(line.substr(p, e - p));
        p = e;
        while (p < line.size() && line[p] == '\t') ++p;
    }
    return fields;
}

}  // namespace

TabTable ReadTabFile(const std::string& fileName, const ResultLimits& limits) {
    TabTable t;
    bool found = false;
    const TextLines lines = ReadResultLines(fileName, found);
    t.Found = found;
    if (!found) return t;
    std::size_t i = 0;
    std::string_view header;
    while (i < lines.size() && !IsTabDataLine(lines[i])) header = lines[i++];
    if (i == lines.size()) return t;
    const auto maxCols = static_cast<std::size_t>(std::max(0, limits.MaxSignals));
    const auto maxRows = static_cast<std::size_t>(std::max(0, limits.MaxPoints));
    std::vector<std::string_view> titles = TabFields(header);
    t.Valid = true;
    for (; i < lines.size() && t.X.size() < maxRows; ++i) {
        const std::vector<std::string_view> f = TabFields(lines[i]);
        if (f.size() == 1) {
            t.Valid = false;
            break;
        }
        if (f.empty()) continue;  // an empty line among the rows sets nothing
        if (t.X.empty()) t.Columns.resize(std::min(f.size() - 1, maxCols));
        t.X.push_back(ReadSampleValue(f[0], fileName, i + 1));
        for (std::size_t c = 0; c < t.Columns.size(); ++c)
            t.Columns[c].push_back(c + 1 < f.size() ? ReadSampleValue(f[c + 1], fileName, i + 1, limits.MaxMagnitude)
                                                    : 0.0);
    }
    if (!t.Valid) {
        t.Columns.clear();
        t.X.clear();
        return t;
    }
    for (std::size_t c = 0; c < t.Columns.size(); ++c)
        t.Names.push_back(c + 1 < titles.size() ? std::string(titles[c + 1]) : "Meas_" + std::to_string(c + 1));
    return t;
}
