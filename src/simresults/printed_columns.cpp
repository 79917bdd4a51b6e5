// The columns and rows of a print table, laid out by its header's widths.
#include "simresults/printed_columns.h"

#include "simresults/reader_text.h"
#include "util/eng_number.h"
#include "util/file_io.h"
#include "util/text_words.h"

#include <algorithm>

using namespace simresults_detail;

namespace {

// The width of a header's index field and of its scale field; a signal's field
// is RealWidth wide, or ComplexWidth for a complex value (two TAB fields, the
// first ending in ',').
constexpr size_t IndexWidth = 8, RealWidth = 16, ComplexWidth = 32;

// The TAB-separated fields of a row, trimmed, empty ones left out.
std::vector<std::string> TabFields(std::string_view row) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t end = row.find('\t', start);
        const std::string_view f =
            TrimBlanksView(row.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (!f.empty()) fields.emplace_back(f);
        if (end == std::string_view::npos) return fields;
        start = end + 1;
    }
}

// A data row: the index (digits only) first, TAB-separated values after it.
bool IsDataRow(std::string_view line) {
    const std::vector<std::string_view> words = LineWords(line);
    return !words.empty() && IsAllDigits(std::string(words[0])) && line.find('\t') != std::string_view::npos;
}

// The signal columns of a block's header, by the widths its first row gives.
std::vector<PrintedColumn> HeaderColumns(const std::string& header, std::string_view firstRow) {
    std::vector<PrintedColumn> columns;
    const std::vector<std::string> fields = TabFields(firstRow);
    const size_t first = IndexWidth + RealWidth;
    const bool laidOut = header.size() > first && header[IndexWidth - 1] == ' ' && header[first - 1] == ' ';
    if (!laidOut) {
        // Not the layout ngspice writes: the words after the index and the scale.
        const std::vector<std::string_view> words = LineWords(header);
        for (size_t i = 2; i < words.size(); ++i) columns.push_back({std::string(words[i]), false});
        return columns;
    }
    size_t at = first;
    for (size_t f = 2; f < fields.size() && at < header.size(); ++f) {
        const bool complex = fields[f].back() == ',' && f + 1 < fields.size();
        if (complex) ++f;
        const size_t width = complex ? ComplexWidth : RealWidth;
        const std::string name(TrimBlanksView(std::string_view(header).substr(at, width - 1)));
        if (!name.empty()) columns.push_back({name, name.size() + 1 >= width - 1});
        at += width;
    }
    return columns;
}

}  // namespace

PrintedTable ParsePrintedTable(const std::string& text) {
    // ngspice begins each printed block with a form feed.
    std::string plain = text;
    plain.erase(std::remove(plain.begin(), plain.end(), '\f'), plain.end());
    PrintedTable table;
    std::string header;
    for (std::string_view line : SplitTextLineViews(plain)) {
        const std::vector<std::string_view> words = LineWords(line);
        if (!words.empty() && words[0] == "Index") {
            header = line;
            continue;
        }
        if (!IsDataRow(line)) continue;
        ++table.Rows;
        if (header.empty()) continue;
        for (PrintedColumn& c : HeaderColumns(header, line)) table.Columns.push_back(c);
        header.clear();
    }
    return table;
}
