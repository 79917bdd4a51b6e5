// The print table of WinSPICE and ngspice.
#include "simresults/reader_text.h"
#include "simresults/result_readers.h"

#include "simresults/sample_checks.h"

#include <algorithm>

using namespace simresults_detail;

namespace {

// The five lines that open a print table: title and analysis (each beginning
// with two blanks), dashes, the header "Index ...", dashes.
bool OpensPrintTable(const TextLines& lines) {
    return lines.size() >= 5 && Begins(lines[0], "  ") && Begins(lines[1], "  ") && Begins(lines[2], "-") &&
           Begins(lines[3], "Index") && Begins(lines[4], "-");
}

// The column words of a header after "Index" and the time column: the time
// column starts at the first 't' after "Index" and must read "time". False when
// it does not.
bool HeaderColumns(std::string_view header, std::vector<std::string_view>& words) {
    words.clear();
    const std::size_t t = header.find('t', 5);
    if (t == std::string_view::npos || header.substr(t, 4) != "time") return false;
    for (std::size_t p = SkipBlanks(header, t + 4); p < header.size(); p = SkipBlanks(header, p)) {
        const std::size_t end = ToBlank(header, p);
        words.push_back(header.substr(p, end - p));
        p = end;
    }
    return true;
}

class PrintTableReader {
public:
    PrintTableReader(const TextLines& lines, const std::string& fileName, const ReadOptions& options)
        : lines_(lines),
          fileName_(fileName),
          options_(options),
          maxSignals_(static_cast<std::size_t>(std::max(0, options.Limits.MaxSignals))),
          maxPoints_(static_cast<std::size_t>(std::max(0, options.Limits.MaxPoints))) {}

    SimResult Read() {
        if (!OpensPrintTable(lines_)) return FailedResult(ResultStatus::NotValid, NoTransientResultMessage);
        std::vector<std::string_view> words;
        if (!HeaderColumns(lines_[3], words)) return FailedResult(ResultStatus::NotValid, NoTransientResultMessage);
        result_.Status = ResultStatus::Read;
        // Every data row is a line: the tables of the first block get room for
        // the lines after the header, and are cut to the rows read.
        result_.Time.resize(std::min(lines_.size() - 5, maxPoints_));
        StartBlock(words);

        // The last line that holds anything: a row there that lacks values was
        // cut by the end of the file.
        std::size_t last = lines_.size();
        while (last > 5 && lines_[last - 1].find_first_not_of(" \t") == std::string_view::npos) --last;

        std::string_view pendingHeader;  // a header since the last data row
        for (std::size_t i = 5; i < lines_.size(); ++i) {
            const std::string_view line = lines_[i];
            if (line.empty()) continue;
            if (!IsDigitChar(line[0])) {
                if (Begins(line, "Index")) pendingHeader = line;
                continue;
            }
            // A block of further columns numbers its rows from 0 again.
            if (!pendingHeader.empty() && line.substr(0, ToBlank(line, 0)) == "0") {
                if (!HeaderColumns(pendingHeader, words) || !StartBlock(words)) break;
            }
            pendingHeader = {};
            if (!Row(line, i + 1, i + 1 == last)) break;
        }
        CutToRows();
        if (result_.Time.empty()) return FailedResult(ResultStatus::NoData, NoTransientResultMessage);
        return std::move(result_);
    }

private:
    // Maps the columns of a block to signals while the limit allows. False when
    // the block adds no signal and none can follow.
    bool StartBlock(const std::vector<std::string_view>& words) {
        if (first_) {
            first_ = false;
        } else {
            CutToRows();
            ++block_;
            row_ = 0;
        }
        target_.clear();
        bool added = false;
        for (std::string_view w : words) {
            if (result_.Signals.size() >= maxSignals_) {
                target_.push_back(-1);
                continue;
            }
            const ColumnSignal named = PrintColumnSignal(w, options_.NgspiceNames);
            target_.push_back(static_cast<int>(result_.Signals.size()));
            result_.Signals.push_back({named.Name, std::string(w), named.Kind, std::vector<double>(result_.Time.size())});
            added = true;
        }
        return added || result_.Signals.size() < maxSignals_;
    }

    void CutToRows() {
        if (block_ > 0) return;
        result_.Time.resize(rows_);
        for (ResultSignal& s : result_.Signals) s.Values.resize(rows_);
    }

    // One data row: the index, the time, then values each ended by a blank or
    // TAB (one that ends the line is not taken). The file's last row without a
    // value for every column was cut by the end of the file: the table ends
    // before it (in a later block of columns, the rows of the earlier blocks
    // from there on go too). False when nothing further can be taken from the
    // file. `lineNumber` (from 1) names the line in a refusal of its samples.
    bool Row(std::string_view line, std::size_t lineNumber, bool lastLine) {
        const std::size_t row = row_++;
        if (row >= result_.Time.size()) {
            if (block_ == 0 && row >= maxPoints_) result_.PointsLeftOut = true;
            return block_ > 0 || result_.Signals.size() < maxSignals_;
        }
        std::size_t p = SkipBlanks(line, ToBlank(line, 0));
        std::size_t end = ToBlank(line, p);
        const std::string_view timeWord = line.substr(p, end - p);
        values_.assign(target_.size(), 0.0);
        std::size_t taken = 0;
        for (; taken < target_.size(); ++taken) {
            p = SkipBlanks(line, end);
            end = ToBlank(line, p);
            if (end >= line.size()) break;  // no blank or TAB after it
            if (target_[taken] >= 0)
                values_[taken] = ReadSampleValue(line.substr(p, end - p), fileName_, lineNumber,
                                                 options_.Limits.MaxMagnitude);
        }
        if (lastLine && (taken < target_.size() || timeWord.empty())) {
            result_.Cut = true;
            CutTo(row);
            return false;
        }
        if (block_ == 0) {
            rows_ = row + 1;
            result_.Time[row] = ReadSampleValue(timeWord, fileName_, lineNumber);
        }
        for (std::size_t j = 0; j < taken; ++j)
            if (target_[j] >= 0) result_.Signals[target_[j]].Values[row] = values_[j];
        return true;
    }

    // The table ends before `row`, whichever block the row is in.
    void CutTo(std::size_t row) {
        if (block_ == 0) return;  // rows_ already counts the rows before it
        const std::size_t n = std::min(row, result_.Time.size());
        result_.Time.resize(n);
        for (ResultSignal& s : result_.Signals) s.Values.resize(n);
    }

    const TextLines& lines_;
    const std::string& fileName_;
    const ReadOptions& options_;
    const std::size_t maxSignals_, maxPoints_;
    SimResult result_;
    bool first_ = true;
    int block_ = 0;
    std::size_t row_ = 0;   // rows of the block so far
    std::size_t rows_ = 0;  // rows of the first block taken
    std::vector<int> target_;  // the signal of each column of the block, -1 for none
    std::vector<double> values_;  // the values of the row being read
};

}  // namespace

SimResult ReadTranTxtSimuFile(const std::string& fileName, const ReadOptions& options) {
    bool found = false;
    const TextLines lines = ReadResultLines(fileName, found);
    if (!found) return FailedResult(ResultStatus::Missing, NoTransientResultMessage);
    return PrintTableReader(lines, fileName, options).Read();
}
