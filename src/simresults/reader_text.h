#pragma once
// Character tests and the file access the readers share.
#include "util/errors.h"
#include "util/file_io.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include <string>
#include <string_view>

namespace simresults_detail {

inline bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }
inline bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }
inline bool Begins(std::string_view line, std::string_view prefix) { return line.substr(0, prefix.size()) == prefix; }

// The position of the first character at or after `p` that is not a blank or TAB.
inline std::size_t SkipBlanks(std::string_view s, std::size_t p) {
    while (p < s.size() && IsBlankOrTab(s[p])) ++p;
    return p;
}
// The position of the first blank or TAB at or after `p` (the size when none).
inline std::size_t ToBlank(std::string_view s, std::size_t p) {
    while (p < s.size() && !IsBlankOrTab(s[p])) ++p;
    return p;
}
inline std::string_view TrimBlanksView(std::string_view s) {
    const std::size_t b = SkipBlanks(s, 0);
    std::size_t e = s.size();
    while (e > b && IsBlankOrTab(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// The text between the '(' at `open` and the next ')' (to the end when none);
// `next` is set after the ')'. Units in headers are written this way: "t(ns)".
inline std::string_view UnitText(std::string_view header, std::size_t open, std::size_t& next) {
    const std::size_t close = std::min(header.find(')', open + 1), header.size());
    next = std::min(close + 1, header.size());
    return header.substr(open + 1, close - open - 1);
}

// A decimal integer of 32 bits with an optional sign, blanks around it allowed;
// anything else throws the conversion error of an integer text.
inline int CountValue(std::string_view text) {
    const std::string_view t = TrimBlanksView(text);
    std::size_t i = !t.empty() && (t[0] == '+' || t[0] == '-') ? 1 : 0;
    if (i == t.size()) throw ConversionError(std::string(text));
    std::int64_t v = 0;
    for (; i < t.size(); ++i) {
        if (!IsDigitChar(t[i])) throw ConversionError(std::string(text));
        v = v * 10 + (t[i] - '0');
        if (v > std::numeric_limits<std::int32_t>::max()) throw ConversionError(std::string(text));
    }
    return static_cast<int>(t[0] == '-' ? -v : v);
}

// The words of a line, separated by blanks and TABs.
inline std::vector<std::string_view> LineWords(std::string_view line) {
    std::vector<std::string_view> words;
    for (std::size_t p = SkipBlanks(line, 0); p < line.size(); p = SkipBlanks(line, p)) {
        const std::size_t end = ToBlank(line, p);
        words.push_back(line.substr(p, end - p));
        p = end;
    }
    return words;
}

// The file's lines, read once, or no lines (found false) when there is no such
// file; a name missing as written is looked for with the case of letters ignored.
// NUL bytes are dropped first (a UTF-16 file of ASCII text reads as that text).
TextLines ReadResultLines(const std::string& fileName, bool& found);

}  // namespace simresults_detail
