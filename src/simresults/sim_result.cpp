#include "simresults/sim_result.h"

#include "simresults/reader_text.h"
#include "util/ascii.h"

const char* SignalKindText(SignalKind kind) { return kind == SignalKind::Current ? "Current" : "Voltage"; }

ReadOptions TransientWindowOptions() { return ReadOptions{ResultLimits{5, 200000}, true}; }
ReadOptions SpectrumToolOptions() { return ReadOptions{ResultLimits{5, 262144, TransformSampleBound}, true}; }

std::string WithCutNote(const SimResult& r, std::string text) {
    if (r.Cut) text += " " + std::string(CutRowMessage);
    return text;
}

SimResult FailedResult(ResultStatus status, std::string_view message) {
    SimResult r;
    r.Status = status;
    r.Message = std::string(message);
    return r;
}

namespace {

// The word from `from` up to its first '#' (the whole rest when there is none).
std::string UpToHash(std::string_view word, std::size_t from) {
    if (from >= word.size()) return {};
    const std::string_view rest = word.substr(from);
    return std::string(rest.substr(0, rest.find('#')));
}

bool BeginsNoCase(std::string_view word, std::string_view prefix) {
    if (word.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (AsciiLower(word[i]) != prefix[i]) return false;
    return true;
}

}  // namespace

ColumnSignal PrintColumnSignal(std::string_view word, bool ngspiceNames) {
    const char c1 = word.empty() ? '\0' : word[0];
    const char c2 = word.size() < 2 ? '\0' : word[1];
    const bool hash = word.find('#') != std::string_view::npos;
    // ngspice writes every name in lower case: an inductor's branch "l1#branch",
    // a probe source's "vcurrr1#branch", a source's "v1#branch".
    if (c1 == 'L' || (ngspiceNames && c1 == 'l' && hash)) return {"I(" + UpToHash(word, 0) + ")", SignalKind::Current};
    if (c2 == 'C' || (ngspiceNames && BeginsNoCase(word, "vcurr"))) return {UpToHash(word, 5), SignalKind::Current};
    if (c1 == 'i' || c1 == 'I') return {std::string(word), SignalKind::Current};
    if (c2 == '_') return {UpToHash(word, 2), SignalKind::Current};
    if (ngspiceNames && word.find("#branch") != std::string_view::npos) return {std::string(word), SignalKind::Current};
    return {std::string(word), SignalKind::Voltage};
}

namespace simresults_detail {

TextLines ReadResultLines(const std::string& fileName, bool& found) {
    const std::string path = FindExistingFile(fileName);
    found = !path.empty();
    if (!found) return {};
    std::string text = ReadTextFile(path);
    // UTF-16 shows in the first characters already: a NUL after each ASCII one.
    if (std::string_view(text).substr(0, 64).find('\0') != std::string_view::npos) {
        std::erase(text, '\0');
        // A UTF-16 byte order mark, as the Latin-1 reading of its two bytes.
        if (text.rfind("\xC3\xBF\xC3\xBE", 0) == 0) text.erase(0, 4);
    }
    return TextLines(std::move(text));
}

}  // namespace simresults_detail
