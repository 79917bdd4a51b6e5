// The measured waveform file (".tran").
#include "simresults/reader_text.h"
#include "simresults/result_readers.h"

#include "util/ascii.h"
#include "simresults/sample_checks.h"

#include <algorithm>
#include <utility>

using namespace simresults_detail;

namespace {

using Unit = std::pair<std::string_view, double>;

// "µ" is the micro sign in UTF-8; a file in the 8-bit code page has it as the
// byte 0xB5, which the text reading decodes to the same.
constexpr Unit TimeUnits[] = {{"", 1},     {"s", 1},     {"S", 1},      {"m", 1e-3},   {"ms", 1e-3},
                              {"u", 1e-6}, {"us", 1e-6}, {"µ", 1e-6},   {"µs", 1e-6},  {"n", 1e-9},
                              {"ns", 1e-9}, {"p", 1e-12}, {"ps", 1e-12}, {"f", 1e-15}, {"fs", 1e-15}};
constexpr Unit SignalUnits[] = {{"", 1},      {"v", 1},      {"V", 1},      {"m", 1e-3},   {"mv", 1e-3},
                                {"mV", 1e-3}, {"u", 1e-6},   {"uv", 1e-6},  {"uV", 1e-6},  {"µ", 1e-6},
                                {"µv", 1e-6}, {"µV", 1e-6},  {"n", 1e-9},   {"nv", 1e-9},  {"nV", 1e-9},
                                {"p", 1e-12}, {"pv", 1e-12}, {"pV", 1e-12}, {"f", 1e-15}, {"fv", 1e-15},
                                {"fV", 1e-15}};

// The factor of a unit, false when the table does not hold it. A file whose lines
// mix UTF-8 and the code page is decoded byte by byte: its UTF-8 micro sign then
// reads as "Âµ", taken as "µ".
template <std::size_t N>
bool Factor(const Unit (&table)[N], std::string_view unit, double& factor) {
    std::string text(TrimBlanksView(unit));
    if (const std::size_t at = text.find("Âµ"); at != std::string::npos) text.erase(at, 2);
    for (const auto& [name, value] : table)
        if (name == text) {
            factor = value;
            return true;
        }
    return false;
}

// A number of a row (line `line` of `file`); a unit letter written after it (a
// final 's' or 'S' on a time, 'v' or 'V' on a value: "1e-9s 0.5V") is not part
// of the number.
double RowNumber(std::string_view token, std::string_view units, const std::string& file, std::size_t line) {
    if (token.size() > 1 && units.find(token.back()) != std::string_view::npos) token.remove_suffix(1);
    return ReadSampleValue(token, file, line);
}

}  // namespace

SimResult ReadTranFile(const std::string& fileName, const ResultLimits& limits) {
    bool found = false;
    const TextLines lines = ReadResultLines(fileName, found);
    if (!found) return FailedResult(ResultStatus::Missing, "");
    const auto invalid = [] { return FailedResult(ResultStatus::NotValid, InvalidTranFileMessage); };

    std::size_t i = 0;
    while (i < lines.size() && !Begins(lines[i], "|")) ++i;
    if (i == lines.size()) return invalid();

    // "|label(unit)", then per signal: blanks, the name up to a blank, its unit in
    // the next parentheses, wherever they are.
    const std::string_view header = lines[i].substr(1);
    const std::size_t timeOpen = header.find('(');
    double timeFactor = 1;
    std::size_t p = 0;
    if (timeOpen == std::string_view::npos || !Factor(TimeUnits, UnitText(header, timeOpen, p), timeFactor))
        return invalid();
    SimResult r;
    std::vector<double> factors;
    const std::size_t maxSignals = static_cast<std::size_t>(std::max(0, limits.MaxSignals));
    while (r.Signals.size() < maxSignals) {
        p = SkipBlanks(header, p);
        if (p >= header.size()) break;
        const std::size_t nameEnd = ToBlank(header, p);
        const std::string name(header.substr(p, nameEnd - p));
        const std::size_t open = header.find('(', nameEnd);
        double factor = 1;
        if (open == std::string_view::npos) {
            p = header.size();
        } else if (!Factor(SignalUnits, UnitText(header, open, p), factor)) {
            return invalid();
        }
        r.Signals.push_back({name, name, SignalKind::Voltage, {}});
        factors.push_back(factor);
    }
    if (r.Signals.empty()) return invalid();

    // Rows to the end of the file; empty lines are skipped. Values a row lacks are 0.
    const std::size_t maxPoints = static_cast<std::size_t>(std::max(0, limits.MaxPoints));
    for (++i; i < lines.size() && r.Time.size() < maxPoints; ++i) {
        const std::string_view line = lines[i];
        std::size_t at = SkipBlanks(line, 0);
        if (at >= line.size()) continue;
        std::size_t end = ToBlank(line, at);
        r.Time.push_back(RowNumber(line.substr(at, end - at), "sS", fileName, i + 1) * timeFactor);
        for (std::size_t j = 0; j < r.Signals.size(); ++j) {
            at = SkipBlanks(line, end);
            end = ToBlank(line, at);
            const std::string_view word = line.substr(at, end - at);
            r.Signals[j].Values.push_back(
                at < line.size()
                    ? CheckedSample(RowNumber(word, "vV", fileName, i + 1) * factors[j], word, fileName, i + 1,
                                    limits.MaxMagnitude)
                    : 0.0);
        }
    }
    if (r.Time.size() < 2) return FailedResult(ResultStatus::TooFewPoints, TooFewTranPointsMessage);
    r.Status = ResultStatus::Read;
    return r;
}

SimResult ReadResultFile(const std::string& fileName, const ReadOptions& options) {
    const std::size_t dot = fileName.rfind('.');
    const std::string ext = AsciiLowerCase(dot == std::string::npos ? std::string() : fileName.substr(dot));
    if (ext == ".raw") return ReadTranRawSimuFile(fileName, options);
    if (ext == ".tran") return ReadTranFile(fileName, options.Limits);
    return ReadTranTxtSimuFile(fileName, options);
}
