// The AC analysis result readers.
#include "simresults/ac_file.h"

#include "simresults/reader_text.h"
#include "simresults/sample_checks.h"

#include <cmath>

using namespace simresults_detail;

namespace {

// Reads AC analysis results from a print table or an LTspice raw file into an AcResult of
// frequencies and complex signal values. The print table reader checks the five opening lines,
// turns each header column into a Column (a real and imaginary pair, or one magnitude word, with
// dB converted to a linear magnitude), then reads rows whose index and word count must match. The
// raw reader scans header lines up to "Values:", sizes the signal list from the variable count and
// names it from the variable lines, then reads fixed-size groups of lines per point. Refusals go
// through Failed with a message and caption, and a number that cannot be read throws from the
// sample reader.
AcResult Failed(std::string_view message, const char* caption = "Error") {
    AcResult r;
    r.Message = std::string(message);
    if (!message.empty()) r.Caption = caption;
    return r;
}

// Drops one trailing comma, so the real word "1.5e3," of a pair reads as a number.
std::string_view WithoutTrailingComma(std::string_view w) {
    if (!w.empty() && w.back() == ',') w.remove_suffix(1);
    return w;
}

std::string_view WithoutTrailingParen(std::string_view w) {
    if (!w.empty() && w.back() == ')') w.remove_suffix(1);
    return w;
}

// An empty word is refused, so an empty index never passes.
bool AllDigits(std::string_view w) {
    if (w.empty()) return false;
    for (char c : w)
        if (!IsDigitChar(c)) return false;
    return true;
}

// OR-ing 0x20 lowers ASCII capitals and leaves '(' as it is, so lowerPrefix must already be lower
// case: "I(x)" and "i(x)" both match "i(".
bool BeginsNoCase(std::string_view w, std::string_view lowerPrefix) {
    if (w.size() < lowerPrefix.size()) return false;
    for (std::size_t i = 0; i < lowerPrefix.size(); ++i)
        if ((w[i] | 0x20) != lowerPrefix[i]) return false;
    return true;
}

struct Column {
    std::string Name;
    std::string Kind;
    bool Module = false;  // one magnitude word (else a real and an imaginary word)
    bool dB = false;
};

// With oneWord, every column is one magnitude word named exactly as written, with no dB or mag
// stripping. Otherwise "db(v(out))" becomes the name "v(out)" with dB set, and the size checks
// keep the name non-empty.
Column HeaderColumn(std::string_view w, bool oneWord) {
    Column c;
    if (oneWord) {
        c.Module = true;
        c.Name = std::string(w);
    } else if (w.size() > 3 && (Begins(w, "dB(") || Begins(w, "db("))) {
        c.Module = c.dB = true;
        c.Name = std::string(WithoutTrailingParen(w.substr(3)));
    } else if (w.size() > 4 && Begins(w, "mag(")) {
        c.Module = true;
        c.Name = std::string(WithoutTrailingParen(w.substr(4)));
    } else {
        c.Name = std::string(w);
    }
    c.Kind = AcSignalKind(c.Name);
    return c;
}

}  // namespace

std::string AcSignalKind(std::string_view name) {
    const bool current = (name.size() >= 5 && (Begins(name, "Vcurr") || Begins(name, "vcurr"))) ||
                         (name.size() > 2 && BeginsNoCase(name, "i("));
    return current ? "Current" : "Voltage";
}

AcResult ReadACTxtSimuFile(const std::string& fileName, const AcLimits& limits) {
    bool found = false;
    const TextLines lines = ReadResultLines(fileName, found);
    if (!found) return Failed(AcFileMissingMessage);
    // Five lines are needed for the title, analysis, dashes, header and dashes that precede any
    // row.
    if (lines.size() < 5) return Failed(NoAcResultsMessage);
    const std::string_view analysis = TrimBlanksView(lines[1]);
    if (analysis.size() < 12 || !Begins(analysis, "AC Analysis")) return Failed(NoAcResultsMessage);
    for (std::size_t i : {2, 4})
        if (lines[i].size() < 2 || lines[i][0] != '-') return Failed(NoAcResultsMessage);
    const std::vector<std::string_view> header = LineWords(lines[3]);
    if (header.size() < 3 || header[0] != "Index" || header[1] != "frequency") return Failed(NoAcResultsMessage);
    // The signal count is the header size minus the index and frequency words. For example, 8
    // words give 6 signals, which is refused under the default limit of 5.
    if (static_cast<int>(header.size()) - 2 > limits.MaxSignals) return Failed(TooManyAcSignalsMessage);

    std::vector<Column> columns;
    std::size_t valueWords = 0;
    for (std::size_t i = 2; i < header.size(); ++i) {
        columns.push_back(HeaderColumn(header[i], limits.OneWordColumns));
        // valueWords counts the words per row after the index and frequency. Columns pair, db and
        // pair give 2+1+2 = 5, so a row needs 7 words, or 8 when the frequency is a pair.
        valueWords += columns.back().Module ? 1 : 2;
    }

    AcResult r;
    for (const Column& c : columns) r.Signals.push_back({c.Name, c.Kind, {}});
    const std::size_t rows = lines.size() - 5;
    // A negative MaxPoints clamps to 0, so no row is read and Ok ends false.
    const std::size_t maxPoints = static_cast<std::size_t>(std::max(0, limits.MaxPoints));
    r.Freq.reserve(std::min(rows, maxPoints));
    for (AcSignal& s : r.Signals) s.Values.reserve(std::min(rows, maxPoints));

    std::vector<std::string_view> words;
    for (std::size_t i = 5; i < lines.size() && r.Freq.size() < maxPoints; ++i) {
        words = LineWords(lines[i]);
        // One extra word means the frequency is written as a pair. Its imaginary word, words[2],
        // is skipped by starting the values at 3.
        const bool pairFrequency = words.size() == valueWords + 3;
        const std::size_t n = r.Freq.size();
        // The index must be the decimal count of rows already read, with no leading zero, so "05"
        // is refused. Words[0] is only read after the size check guarantees at least 3 words.
        if ((words.size() != valueWords + 2 && !pairFrequency) || !AllDigits(words[0]) ||
            words[0] != std::to_string(n)) {
            r.Message = std::string(ErroneousAcFileMessage);
            r.Caption = "Error";
            return r;
        }
        const auto sample = [&](std::string_view word) {
            return ReadSampleValue(WithoutTrailingComma(word), fileName, i + 1);
        };
        r.Freq.push_back(sample(words[1]));
        std::size_t w = pairFrequency ? 3 : 2;
        for (std::size_t s = 0; s < columns.size(); ++s) {
            const std::string_view firstWord = words[w++];
            const double first = sample(firstWord);
            complexe z{first, 0.0};
            if (!columns[s].Module)
                z.Im = sample(words[w++]);
            else if (columns[s].dB)
                z.Re = CheckedSample(std::pow(10.0, first / 20.0), firstWord, fileName, i + 1);
            r.Signals[s].Values.push_back(z);
        }
    }
    // A header with no row after it holds nothing to show.
    r.Ok = !r.Freq.empty();
    return r;
}

AcResult ReadACRawSimuFile(const std::string& fileName, const AcLimits& limits) {
    bool found = false;
    const TextLines lines = ReadResultLines(fileName, found);
    if (!found) return Failed(AcFileMissingMessage);

    // The count stays -1 until "No. Variables:" is seen, and then becomes the variable count minus
    // the frequency.
    int count = -1;
    bool inVariables = false, frequencyNamed = false;
    std::vector<AcSignal> signals;
    std::size_t i = 0;
    // The loop ends only at "Values:"; running out of lines or meeting an empty line refuses the
    // file.
    for (;; ++i) {
        if (i >= lines.size()) return Failed(NoAcResultsMessage);
        const std::vector<std::string_view> w = LineWords(lines[i]);
        if (w.empty()) return Failed(NoAcResultsMessage);
        if (w[0] == "Values:") break;
        if ((i == 0 && w[0] != "Title:") || (i == 1 && w[0] != "Date:") ||
            (i == 2 && (w[0] != "Plotname:" || w.size() < 3 || w[1] != "AC" || w[2] != "Analysis")))
            return Failed(NoAcResultsMessage);
        if (inVariables) {
            if (w.size() < 3) return Failed(NoAcResultsMessage);
            const int index = CountValue(w[0]);
            if (index == 0) {
                if (w[1] != "frequency") return Failed(NoAcResultsMessage);
                frequencyNamed = true;
                continue;
            }
            // Variable k (from 1) fills signals[k-1]. With count 2, only indices 1 and 2 are
            // accepted.
            if (index < 0 || index > count) return Failed(NoAcResultsMessage);
            AcSignal& s = signals[static_cast<std::size_t>(index - 1)];
            s.Name = std::string(w[1]);
            s.Kind = w[2] == "voltage" ? "Voltage" : w[2] == "device_current" ? "Current" : std::string(w[2]);
        } else if (w.size() >= 3 && w[0] == "No." && w[1] == "Variables:") {
            // "No. Variables: 0" makes the count negative and leaves signals empty; the later
            // "Variables:" line then refuses the file.
            count = CountValue(w[2]) - 1;
            if (count == 0) return Failed(NoAcSignalMessage, "Warning");
            if (count > limits.MaxSignals) return Failed(TooManyAcSignalsMessage);
            if (count > 0) signals.resize(static_cast<std::size_t>(count));
        } else if (w[0] == "Variables:") {
            if (count < 1) return Failed(NoAcResultsMessage);
            inVariables = true;
        }
    }
    if (!frequencyNamed) return Failed(NoAcResultsMessage);

    AcResult r;
    r.Signals = std::move(signals);
    // Each point has an index line plus one line per signal, so 2 signals take 3 lines per point.
    const std::size_t perPoint = r.Signals.size() + 1;
    const std::size_t maxPoints = static_cast<std::size_t>(std::max(0, limits.MaxPoints));
    ++i;
    // The loop stops when a whole group no longer fits, so a trailing partial point is dropped
    // without a message.
    for (; i + perPoint <= lines.size() && r.Freq.size() < maxPoints; i += perPoint) {
        const std::vector<std::string_view> w = LineWords(lines[i]);
        if (w.size() < 2 || CountValue(w[0]) != static_cast<int>(r.Freq.size())) {
            r.Message = std::string(ErroneousAcFileMessage);
            r.Caption = "Error";
            return r;
        }
        // Only the text before the first comma is kept, which drops a frequency's imaginary part.
        // When there is no comma, the whole word is kept.
        const std::string_view f = w[1].substr(0, w[1].find(','));
        r.Freq.push_back(ReadSampleValue(f, fileName, i + 1));
        for (std::size_t k = 0; k < r.Signals.size(); ++k) {
            // Line numbers are from 1, so lines[lineNumber - 1] is the (k+1)th line after the
            // index line.
            const std::size_t lineNumber = i + 2 + k;
            const std::string_view line = TrimBlanksView(lines[lineNumber - 1]);
            const std::size_t comma = line.find(',');
            const std::string_view re = TrimBlanksView(line.substr(0, comma));
            const std::string_view im =
                comma == std::string_view::npos ? std::string_view() : TrimBlanksView(line.substr(comma + 1));
            r.Signals[k].Values.push_back({ReadSampleValue(re, fileName, lineNumber),
                                           ReadSampleValue(im.substr(0, im.find(',')), fileName, lineNumber)});
        }
    }
    // Unlike the print table reader, a raw file with no point still sets Ok.
    r.Ok = true;
    return r;
}
